#include "engine/objects/stack.h"

#include "engine/runtime/globals.h"

TQStack::TQStack() : m_file_name(TQValueRetain(kTQEmptyString))
{
}

TQStack::~TQStack()
{
    TQValueRelease(m_file_name);
}

uint32_t TQStack::getEffectiveTool(TQObject *object) const
{
    (void)object;
    return g_tool;
}

TQStringRef TQStack::copyScriptForParsing(TQObject *object) const
{
    return TQValueRetain(object->getScript());
}

void TQStack::setFileName(TQStringRef name)
{
    TQStringRef t_old = m_file_name;
    m_file_name = TQValueRetain(name);
    TQValueRelease(t_old);
}

bool TQStack::setStackFlag(bool on, uint32_t bits)
{
    uint32_t t_new = on ? m_stack_flags | bits : m_stack_flags & ~bits;
    if (t_new == m_stack_flags)
        return false;
    m_stack_flags = t_new;
    return true;
}

namespace
{

class ResolveVisitor : public TQObjectVisitor
{
public:
    bool onObject(TQObject *object) override { return object->resolveBehavior(); }
};

}  // namespace

bool TQStack::resolveBehaviors()
{
    // The stack first, then what its visit reaches: cards, controls and
    // substacks as the stack comes to hold them.
    ResolveVisitor t_visitor;
    return visit(0, 0, &t_visitor);
}
