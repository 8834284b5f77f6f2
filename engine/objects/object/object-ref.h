// A card's reference to one of the controls shown on it. The stack owns the
// control; the reference names it by id and caches a weak handle, so a
// control deleted meanwhile answers nothing instead of a dangling object.
#pragma once

#include "engine/runtime/dllist.h"
#include "engine/runtime/object-handle.h"

#include <cstdint>

class TQObject;
class TQObjectVisitor;

class TQObjectRef : public TQDLList
{
public:
    TQObjectRef() = default;
    // The same id, bound to no card and with nothing cached.
    TQObjectRef(const TQObjectRef &source) : TQDLList(source), m_id(source.m_id) {}
    TQObjectRef &operator=(const TQObjectRef &) = delete;
    ~TQObjectRef() override;

    TQObjectRef *nextRef() const { return static_cast<TQObjectRef *>(next()); }
    TQObjectRef *prevRef() const { return static_cast<TQObjectRef *>(prev()); }

    // Binds the reference to the card whose stack the id is looked up in;
    // null drops the card. A cached control is looked up again.
    void resolve(TQObject *card);
    // Caches the control and takes its id; null only drops the cache.
    void bind(TQObject *control);
    // The cached handle, finding the control by id through the card's stack
    // when nothing is cached. Not retained; null when there is no control.
    TQObjectHandle *getHandle();
    TQObject *getObject();
    void dropHandle();
    bool hasCachedHandle() const { return m_control != nullptr; }
    uint32_t getId() const { return m_id; }
    // The cached handle goes: the next use finds the control by the new id.
    void setId(uint32_t id);
    TQObject *getCard() const { return m_card != nullptr ? m_card->get() : nullptr; }
    // A reference that cannot reach its object answers "continue".
    bool visit(uint32_t options, uint32_t part, TQObjectVisitor *visitor);

private:
    uint32_t m_id = 0;
    TQObjectHandle *m_control = nullptr;
    TQObjectHandle *m_card = nullptr;
};
