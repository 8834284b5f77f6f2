#include "engine/objects/dispatch.h"

#include "engine/objects/stack.h"
#include "engine/runtime/globals.h"
#include "engine/script/variable.h"

#include <new>

namespace
{

uint32_t Fail(const char *reason)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString(reason);  // best effort: only a message
    return 1;
}

}  // namespace

TQDispatch *TQDispatch::create()
{
    return new (std::nothrow) TQDispatch;
}

void TQDispatch::open()
{
}

void TQDispatch::close()
{
}

void TQDispatch::destroy()
{
    delete this;
}

uint32_t TQDispatch::startup(const TQStringRef *script_arguments, uindex_t count)
{
    (void)script_arguments;
    // No capsule is carried yet, so the first argument names the stack file.
    if (count == 0)
        return Fail("no stackfile to run");
    // The stack-file reader does not exist yet: no file can be read.
    return Fail("failed to read stackfile");
}

void TQDispatch::appendStack(TQStack *stack)
{
    stack->appendToList(m_stacks);
}

void TQDispatch::removeStack(TQStack *stack)
{
    if (m_stacks == nullptr)
        return;
    TQStack *t_stack = m_stacks;
    do
    {
        if (t_stack == stack)
        {
            stack->removeFromList(m_stacks);
            return;
        }
        t_stack = static_cast<TQStack *>(t_stack->next());
    } while (t_stack != m_stacks);
}

void TQDispatch::resolvePendingBehaviours()
{
    TQStack *t_stack = m_stacks;
    if (t_stack == nullptr)
        return;
    do
    {
        // A failure leaves that stack's objects without their chains; the
        // others still resolve.
        if ((t_stack->getStackFlags() & kTQStackFlagBehaviorsPending) != 0)
            (void)t_stack->resolveBehaviors();
        t_stack = static_cast<TQStack *>(t_stack->next());
    } while (t_stack != m_stacks);
}
