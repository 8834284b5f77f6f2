#if defined(_WIN32)

#include "platform/windows/win32-ui-driver.h"

#include "engine/objects/messages/deletion-pool.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"

#include <limits>
#include <new>

namespace
{

TQWin32PumpState s_idle_state = {};
TQWin32PumpState *s_pump_state = nullptr;

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

}  // namespace

TQWin32PumpState &TQWin32CurrentPumpState()
{
    return s_pump_state != nullptr ? *s_pump_state : s_idle_state;
}

double TQWin32MessageTimeToEngineTime(double now, uint32_t tick_now, uint32_t message_time)
{
    // The tick count wraps after 49.7 days: the age is taken modulo 2^32,
    // so a message from before the wrap is still a moment ago.
    uint32_t t_age = tick_now - message_time;
    // A message stamped after the tick was read is now.
    if (t_age > 0x80000000u)
        t_age = 0;
    return now - t_age / 1000.0;
}

// ---- messages from other threads ----

struct TQWin32UIDriver::HandedMessage
{
    HandedMessage *next;
    TQObjectHandle *target;
    TQNameRef message;
    double due_time;
    TQParameter *parameters;
};

bool TQWin32UIDriver::addMessage(TQObjectHandle *target, TQNameRef message, double due_time,
                                 TQParameter *parameters)
{
    if (m_main_thread == 0 || GetCurrentThreadId() == m_main_thread)
        return TQUIDriver::addMessage(target, message, due_time, parameters);

    // The pending list belongs to the main thread: another thread's record
    // waits in the hand-over list, which only ever changes under the lock,
    // until the main thread's next wait pass moves it in.
    HandedMessage *t_record = new (std::nothrow) HandedMessage;
    if (t_record == nullptr)
    {
        TQParameterFreeChain(parameters);
        return false;
    }
    t_record->next = nullptr;
    t_record->target = target != nullptr ? target->retain() : nullptr;
    t_record->message = message != nullptr ? TQValueRetain(message) : nullptr;
    t_record->due_time = due_time;
    t_record->parameters = parameters;
    TQSLockAcquire(m_message_lock);
    HandedMessage **t_end = &m_handed_messages;
    while (*t_end != nullptr)
        t_end = &(*t_end)->next;
    *t_end = t_record;
    TQSLockRelease(m_message_lock);
    TQNotifyWake();
    return true;
}

void TQWin32UIDriver::takeHandedMessages()
{
    if (m_message_lock == nullptr)
        return;
    TQSLockAcquire(m_message_lock);
    HandedMessage *t_records = m_handed_messages;
    m_handed_messages = nullptr;
    TQSLockRelease(m_message_lock);
    while (t_records != nullptr)
    {
        HandedMessage *t_record = t_records;
        t_records = t_record->next;
        // The parameters are the list's now, or freed when it cannot grow.
        (void)TQUIDriver::addMessage(t_record->target, t_record->message, t_record->due_time, t_record->parameters);
        if (t_record->target != nullptr)
            t_record->target->release();
        TQValueRelease(t_record->message);
        delete t_record;
    }
}

void TQWin32UIDriver::wake()
{
    TQNotifyWake();
}

// ---- the wait ----

bool TQWin32UIDriver::wait(double duration, bool dispatch, bool any_event)
{
    if (m_open_count == 0)
        return TQUIDriver::wait(duration, dispatch, any_event);

    TQDeletionPoolPush(dispatch);
    g_wait_depth++;
    double t_now = TQEngineClockNow();
    double t_deadline = t_now + (duration > 0.0 ? duration : 0.0);
    bool t_result = false;

    for (;;)
    {
        runRunloopActions();
        takeHandedMessages();
        if (TQNotifyDispatch(dispatch) && any_event)
            break;

        double t_next_due = getPendingMessageCount() > 0 ? getPendingMessage(0).due_time : t_deadline;
        double t_next_message = std::numeric_limits<double>::max();
        MSG t_peeked;
        if (PeekMessageA(&t_peeked, nullptr, 0, 0, PM_NOREMOVE))
            t_next_message = TQWin32MessageTimeToEngineTime(t_now, GetTickCount(), uint32_t(t_peeked.time));

        bool t_handled_pending = false;
        double t_sleep;
        if (t_next_message > t_next_due)
        {
            double t_wake_time = t_deadline;
            t_handled_pending = dispatchPendingMessages(t_now, t_wake_time, dispatch);
            t_sleep = t_handled_pending ? 0.0 : t_wake_time - t_now;
        }
        else
            t_sleep = t_next_due - t_now;
        dispatchUserSignals();
        TQAudioClipPollPlaying();
        // Run-loop actions are called at least every hundredth of a second.
        if (hasRunloopActions() && t_sleep > 0.01)
            t_sleep = 0.01;
        if (t_sleep < 0.0)
            t_sleep = 0.0;

        if (g_quit)
        {
            t_result = true;
            break;
        }

        bool t_abort = false;
        if (dispatch && TQEventQueueDispatchOne())
        {
            if (any_event)
                break;
        }
        else
        {
            bool t_text_handled = false;
            bool t_handled = pumpMessages(t_sleep, dispatch, any_event, t_abort, t_text_handled);
            if ((t_handled || t_handled_pending) && any_event)
                break;
        }
        if (t_abort || g_quit)
        {
            t_result = true;
            break;
        }
        if ((g_pending_actions & 1) != 0)
            TQEngineDoPendingActions(1);

        t_now = TQEngineClockNow();
        if (t_now >= t_deadline)
            break;
    }

    g_wait_depth--;
    if ((g_pending_actions & 1) != 0)
        TQEngineDoPendingActions(1);
    TQDeletionPoolPop(dispatch);
    return t_result;
}

bool TQWin32UIDriver::pumpMessages(double sleep, bool dispatch, bool, bool &r_abort, bool &r_text_handled)
{
    TQWin32PumpState *t_saved = s_pump_state;
    TQWin32PumpState t_state = {uint8_t(dispatch ? 1 : 0), 0, 0, 0, 1, 2, 0};
    s_pump_state = &t_state;

    MSG t_message = {};
    bool t_have = false;
    if (!dispatch || m_queued_messages == nullptr)
    {
        t_have = PeekMessageW(&t_message, nullptr, 0, 0, PM_REMOVE) != FALSE;
        if (!t_have && sleep > 0.0)
        {
            HANDLE t_wake = TQNotifyGetWakeDescriptor();
            double t_milliseconds = sleep * 1000.0;
            DWORD t_timeout = t_milliseconds >= double(INFINITE - 1) ? INFINITE - 1 : DWORD(t_milliseconds);
            // Anything but the time-out is a wake-up: look once more.
            if (MsgWaitForMultipleObjects(t_wake != nullptr ? 1 : 0, &t_wake, FALSE, t_timeout, QS_ALLINPUT) !=
                WAIT_TIMEOUT)
                t_have = PeekMessageW(&t_message, nullptr, 0, 0, PM_REMOVE) != FALSE;
        }
    }
    else
    {
        TQWin32QueuedMessage *t_stored =
            static_cast<TQWin32QueuedMessage *>(m_queued_messages->removeFromList(m_queued_messages));
        t_state.live = 0;
        g_modifier_state = t_stored->modifiers;
        t_message.hwnd = t_stored->window;
        t_message.message = t_stored->message;
        t_message.wParam = WPARAM(t_stored->wparam);
        t_message.lParam = LPARAM(t_stored->lparam);
        t_message.time = t_stored->time;
        delete t_stored;
        t_have = true;
    }

    if (t_have)
    {
        g_event_time = uint32_t(t_message.time);
        bool t_key = IsKeyMessage(t_message.message);
        if (t_key)
        {
            t_state.key_code = TQWin32TranslateKey(this, t_message.wParam, t_message.lParam);
            t_state.key_transition = t_message.message == WM_KEYUP || t_message.message == WM_SYSKEYUP ? 1 : 0;
        }
        TQStack *t_stack = TQWin32FindStackByWindow(t_message.hwnd);
        if (t_key)
        {
            TranslateMessage(&t_message);
            if (t_stack != nullptr)
            {
                bool t_system = t_message.message == WM_SYSKEYDOWN || t_message.message == WM_SYSKEYUP;
                MSG t_character;
                if (PeekMessageW(&t_character, nullptr, t_system ? WM_SYSCHAR : WM_CHAR,
                                 t_system ? WM_SYSDEADCHAR : WM_DEADCHAR, PM_REMOVE))
                    t_message = t_character;
            }
        }
        if (dispatch && t_stack != nullptr)
            TQWin32WindowProc(t_message.hwnd, t_message.message, t_message.wParam, t_message.lParam);
        else
            DispatchMessageW(&t_message);
    }

    r_abort = t_state.abort != 0;
    r_text_handled = t_state.text_handled != 0;
    bool t_handled = t_state.handled != 0;
    s_pump_state = t_saved;
    return t_handled;
}

void TQWin32UIDriver::queueNativeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         uint32_t key_code)
{
    TQWin32QueuedMessage *t_stored = new (std::nothrow) TQWin32QueuedMessage;
    if (t_stored == nullptr)
        return;
    t_stored->window = window;
    t_stored->message = message;
    t_stored->wparam = uint64_t(wparam);
    t_stored->lparam = uint64_t(lparam);
    t_stored->modifiers = uint16_t(g_modifier_state);
    t_stored->time = g_event_time;
    t_stored->key_code = key_code;
    t_stored->appendToList(m_queued_messages);
}

bool TQWin32FlushKindMatches(uint32_t kind, UINT message)
{
    switch (kind)
    {
    case 0:
        return true;
    case 1:
        return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
               message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
    case 2:
        return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    case 3:
        return message == WM_KEYDOWN || message == WM_CHAR;
    case 4:
        return message == WM_KEYUP;
    case 5:
    case 6:
        return message == WM_NULL;
    case 7:
        return message == WM_SETFOCUS;
    default:
        return false;
    }
}

void TQWin32UIDriver::flushEvents(uint32_t mask)
{
    // Paint and timer messages are made by Windows while they are asked
    // for, so they would never run out: the flush stops at the first.
    MSG t_peeked;
    while (PeekMessageA(&t_peeked, nullptr, 0, 0, PM_NOREMOVE) && t_peeked.message != WM_PAINT &&
           t_peeked.message != WM_TIMER)
    {
        bool t_abort = false, t_text = false;
        (void)pumpMessages(0.0, false, false, t_abort, t_text);
    }
    if (m_queued_messages == nullptr)
        return;
    TQWin32QueuedMessage *t_node = m_queued_messages;
    TQWin32QueuedMessage *t_last = static_cast<TQWin32QueuedMessage *>(m_queued_messages->prev());
    for (;;)
    {
        TQWin32QueuedMessage *t_next = t_node->nextMessage();
        bool t_at_end = t_node == t_last;
        if (TQWin32FlushKindMatches(mask, t_node->message))
        {
            t_node->removeFromList(m_queued_messages);
            delete t_node;
        }
        if (t_at_end || m_queued_messages == nullptr)
            break;
        t_node = t_next;
    }
}

#endif
