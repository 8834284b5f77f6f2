// What the message path asks of a stack: the tool in force for an object,
// the script text to parse, the legacy addressing flag and its id counter.
// The stack's own life (cards, windows, files) grows here later.
#pragma once

#include "engine/objects/object.h"

// Bits of the stack's second flag word.
// Its objects refer to behaviours that start-up resolves once more.
constexpr uint32_t kTQStackFlagBehaviorsPending = 0x40000;
// One of its objects is the bound behaviour of others.
constexpr uint32_t kTQStackFlagBehaviorSource = 0x800000;

class TQStack : public TQObject
{
public:
    TQStack();
    ~TQStack() override;

    int32_t getType() const override { return kTQObjectTypeStack; }
    const char *getTypeName() const override { return "stack"; }
    TQObjectHandle *getStack() override { return getHandle() != nullptr ? getHandle()->retain() : nullptr; }

    // The tool in force for the object: the engine's tool.
    uint32_t getEffectiveTool(TQObject *object) const;
    // The next object id, never reused.
    uint32_t allocateObjectId() { return m_next_id++; }
    // The object's script as the parser reads it (retained).
    TQStringRef copyScriptForParsing(TQObject *object) const;
    bool getLegacyAddressing() const { return m_legacy_addressing; }
    void setLegacyAddressing(bool on) { m_legacy_addressing = on; }
    TQStringRef getFileName() const { return m_file_name; }
    void setFileName(TQStringRef name);

    uint32_t getStackFlags() const { return m_stack_flags; }
    // Sets or clears the bits; false when nothing changed.
    bool setStackFlag(bool on, uint32_t bits);
    // Every object of the stack resolves its behaviour reference; false at
    // the first failure.
    bool resolveBehaviors();

private:
    uint32_t m_next_id = 1002;
    bool m_legacy_addressing = false;
    TQStringRef m_file_name;
    uint32_t m_stack_flags = 0;
};
