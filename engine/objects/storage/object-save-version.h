// Which stack-file format an object tree needs: every object answers the
// oldest format its record fits, and the tree needs the newest of those.
#pragma once

#include "engine/objects/object/object.h"

#include <cstdint>

// Keeps the highest minimum save version seen, from 2400; the walk stops
// once nothing newer than 8100 could be asked for.
class TQMinimumSaveVersionVisitor : public TQObjectVisitor
{
public:
    bool onObject(TQObject *object) override;
    // Substacks first, then the stack itself.
    bool onStack(TQObject *object) override;
    uint32_t getVersion() const { return m_version; }

private:
    uint32_t m_version = 2400;
};

// The largest minimum save version of the object and everything in it
// (2400 when nothing asks for more).
uint32_t TQObjectGetMinimumSaveVersion(TQObject *object);
