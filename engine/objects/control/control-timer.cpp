// The periodic messages of a control: one "idle" timer message comes round
// every idlerate milliseconds while the pointer rests on the control, a
// mouse button is held on it or its script handles "idle", and becomes
// "mouseWithin", "mouseStillDown" and "idle" as each applies.

#include "engine/objects/control/control.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"

namespace
{

// Holds a handle across a message that may delete the control.
class HandleGuard
{
public:
    explicit HandleGuard(TQObject *object)
        : m_handle(object->getHandle() != nullptr ? object->getHandle()->retain() : nullptr)
    {
    }
    ~HandleGuard()
    {
        if (m_handle != nullptr)
            m_handle->release();
    }
    HandleGuard(const HandleGuard &) = delete;
    HandleGuard &operator=(const HandleGuard &) = delete;
    bool alive() const { return m_handle != nullptr && m_handle->isValid(); }

private:
    TQObjectHandle *m_handle;
};

// Errors stop the message from renewing the timer; a control the handler
// deleted or closed renews nothing either.
enum class Round
{
    kSent,
    kFailed,
    kGone,
};

Round Outcome(TQObject *object, const HandleGuard &guard, TQMessageStatus status)
{
    if (!guard.alive() || object->getOpenCount() == 0)
        return Round::kGone;
    if (status != kTQMessageStatusError)
        return Round::kSent;
    object->reportExecutionError();
    return Round::kFailed;
}

}  // namespace

void TQControl::armIdleTimer()
{
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), kTQIdleName, g_idlerate);
}

bool TQControl::wantsPointerTimer()
{
    return handlesMessage(kTQMouseWithinName) && !handlesMessage(kTQIdleName);
}

void TQControl::armStillDownTimer()
{
    // A group passes the press to the child the pointer entered.
    TQControl *t_target = this;
    if (getType() == kTQObjectTypeGroup && g_mouse_control != nullptr && g_mouse_control->isValid() &&
        g_mouse_control->get()->isControl())
        t_target = static_cast<TQControl *>(g_mouse_control->get());
    if (t_target->getType() != kTQObjectTypeGroup && t_target->handlesMessage(kTQMouseStillDownName))
        t_target->armIdleTimer();
}

void TQControl::timer(TQNameRef message, TQParameter *parameters)
{
    if (!TQNameIsEqualToCaseless(message, kTQIdleName))
    {
        TQObject::timer(message, parameters);
        return;
    }
    if (getOpenCount() == 0 || getStackObject() == nullptr || getStackTool() != kTQToolBrowse)
        return;
    HandleGuard t_guard(this);
    bool t_again = false;
    if (hitTest(TQRectangleMake(getLastMouseX(), getLastMouseY(), 1, 1)))
    {
        Round t_round = Outcome(
            this, t_guard, TQObjectSendMessageIfHandled(this, kTQObjectHandlerMouseWithin, kTQMouseWithinName));
        if (t_round == Round::kGone)
            return;
        t_again = t_round == Round::kSent;
    }
    bool t_has_idle = handlesMessage(kTQIdleName);
    if ((getState() & kTQControlStatePressed) != 0)
    {
        Round t_round = Outcome(
            this, t_guard,
            TQObjectSendMessageIfHandled(this, kTQObjectHandlerMouseStillDown, kTQMouseStillDownName));
        if (t_round == Round::kGone)
            return;
        if (t_round == Round::kSent)
        {
            t_again = true;
            if (!t_has_idle)
            {
                armIdleTimer();
                return;
            }
        }
    }
    if (t_has_idle)
    {
        Round t_round = Outcome(this, t_guard, TQObjectSendMessage(this, kTQIdleName, parameters, true, true, false));
        if (t_round == Round::kGone)
            return;
        if (t_round == Round::kSent)
            t_again = true;
    }
    if (t_again)
        armIdleTimer();
}
