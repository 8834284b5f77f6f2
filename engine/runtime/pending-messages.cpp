// The UI driver's list of delayed messages, the base wait (the whole wait of
// the headless driver) and the delivery of user signals.
//
// The list is one array kept sorted by due time, so the earliest due time is
// always the first record and a wait computes its sleep from it alone.

#include "engine/runtime/pending-messages.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/object-moves.h"  // object moves: stepped by the wait
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-outcome.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "foundation/memory.h"

#include <cstdio>
#include <cstring>

volatile uint16_t g_user_signal_counts[2] = {0, 0};
uint32_t g_wait_depth = 0;

namespace
{

// ---- object seam defaults: no object layer, so nothing is ever handled ----

TQMessageStatus DefaultDeliverTimer(TQObjectHandle *, TQNameRef, TQParameter *)
{
    return kTQMessageStatusNotHandled;
}

TQMessageStatus DefaultSend(TQObjectHandle *, TQNameRef, TQParameter *)
{
    return kTQMessageStatusNotHandled;
}

bool DefaultCopyLongId(TQObjectHandle *, TQStringRef &)
{
    return false;
}

bool DefaultHasOpenStacks()
{
    return false;
}

void DefaultDeletionPoolFrame(bool) {}

void DefaultDestroy() {}

bool DefaultCopyDefaultStackFile(TQStringRef &)
{
    return false;
}

const TQEngineObjectSeam kDefaultObjectSeam = {
    DefaultDeliverTimer,
    DefaultSend,
    DefaultCopyLongId,
    DefaultHasOpenStacks,
    DefaultDeletionPoolFrame,
    DefaultDeletionPoolFrame,
    DefaultDestroy,
    DefaultDestroy,
    DefaultCopyDefaultStackFile,
};
TQEngineObjectSeam s_object_seam = kDefaultObjectSeam;

template <typename Entry>
void FillDefault(Entry &x_entry, Entry fallback)
{
    if (x_entry == nullptr)
        x_entry = fallback;
}

// ---- clock defaults: the system interface ----

double SystemNow(void *)
{
    if (g_system_interface == nullptr)
        return 0.0;
    return g_system_interface->getCurrentTime();
}

bool SystemWaitForEvent(void *, double seconds)
{
    if (g_system_interface == nullptr)
        return false;
    // The headless wait has no display connection to watch; the system's own
    // descriptors (the notification pipe among them) are always watched.
    return g_system_interface->waitForEvent(seconds, -1);
}

const TQEngineClock kSystemClock = {SystemNow, SystemWaitForEvent, nullptr};
TQEngineClock s_clock = kSystemClock;

// Sums of times go through memory to round them to a double: the x87 unit
// would otherwise keep them wider than the stored times they are compared
// with.
double RoundedSum(double time, double seconds)
{
    volatile double t_sum = time + seconds;
    return t_sum;
}

double DueAfter(double now, uint32_t delay)
{
    return RoundedSum(now, delay / 1000.0);
}

// ---- the list's array ----

bool DefaultResize(void *block, size_t size, void *&r_block)
{
    return TQMemoryReallocate(block, size, r_block);
}

TQPendingResize s_resize = DefaultResize;

constexpr uindex_t kInitialPendingCapacity = 8;
// The array's size in bytes stays a 32-bit quantity.
constexpr uindex_t kMaximumPendingCapacity = uindex_t(UINT32_MAX / sizeof(TQPendingMessage));

// Moves the count live records at first down to the start of the array.
void SlideDown(TQPendingMessage *records, uindex_t &x_first, uindex_t count)
{
    memmove(records, records + x_first, sizeof(TQPendingMessage) * count);
    x_first = 0;
}

bool TargetExists(TQObjectHandle *target)
{
    return target != nullptr && target->isValid();
}

bool SameTarget(TQObjectHandle *target, TQObjectHandle *object)
{
    if (target == object)
        return true;
    return target != nullptr && object != nullptr && target->get() != nullptr && target->get() == object->get();
}

}  // namespace

void TQEngineSetObjectSeam(const TQEngineObjectSeam *seam)
{
    s_object_seam = seam != nullptr ? *seam : kDefaultObjectSeam;
    FillDefault(s_object_seam.deliver_timer, kDefaultObjectSeam.deliver_timer);
    FillDefault(s_object_seam.send, kDefaultObjectSeam.send);
    FillDefault(s_object_seam.copy_long_id, kDefaultObjectSeam.copy_long_id);
    FillDefault(s_object_seam.has_open_stacks, kDefaultObjectSeam.has_open_stacks);
    FillDefault(s_object_seam.deletion_pool_push, kDefaultObjectSeam.deletion_pool_push);
    FillDefault(s_object_seam.deletion_pool_pop, kDefaultObjectSeam.deletion_pool_pop);
    FillDefault(s_object_seam.deletion_pool_drain, kDefaultObjectSeam.deletion_pool_drain);
    FillDefault(s_object_seam.destroy_marked_stacks, kDefaultObjectSeam.destroy_marked_stacks);
    FillDefault(s_object_seam.copy_default_stack_file, kDefaultObjectSeam.copy_default_stack_file);
}

const TQEngineObjectSeam &TQEngineGetObjectSeam()
{
    return s_object_seam;
}

bool TQEngineObjectSeamIsInstalled()
{
    const TQEngineObjectSeam &s = s_object_seam;
    const TQEngineObjectSeam &d = kDefaultObjectSeam;
    return s.deliver_timer != d.deliver_timer && s.send != d.send && s.copy_long_id != d.copy_long_id &&
           s.has_open_stacks != d.has_open_stacks && s.deletion_pool_push != d.deletion_pool_push &&
           s.deletion_pool_pop != d.deletion_pool_pop && s.deletion_pool_drain != d.deletion_pool_drain &&
           s.destroy_marked_stacks != d.destroy_marked_stacks &&
           s.copy_default_stack_file != d.copy_default_stack_file;
}

void TQEngineSetClock(const TQEngineClock *clock)
{
    s_clock = clock != nullptr ? *clock : kSystemClock;
}

double TQEngineClockNow()
{
    return s_clock.now(s_clock.context);
}

bool TQEngineClockWaitForEvent(double seconds)
{
    return s_clock.wait_for_event(s_clock.context, seconds);
}

void TQPendingMessageFreeFields(TQPendingMessage &x_record)
{
    if (x_record.target != nullptr)
        x_record.target->release();
    if (x_record.message != nullptr)
        TQValueRelease(x_record.message);
    TQParameterFreeChain(x_record.parameters);
    x_record.target = nullptr;
    x_record.message = nullptr;
    x_record.parameters = nullptr;
}

// ---- the list ----

void TQEngineSetPendingResize(TQPendingResize resize)
{
    s_resize = resize != nullptr ? resize : DefaultResize;
}

void TQUIDriver::freePendingMessages()
{
    while (m_pending_count > 0)
        TQPendingMessageFreeFields(pendingAt(--m_pending_count));
    TQMemoryDeallocate(m_pending_messages);
    m_pending_messages = nullptr;
    m_pending_capacity = 0;
    m_pending_first = 0;
}

bool TQUIDriver::reservePendingSlot()
{
    if (m_pending_capacity - m_pending_first > m_pending_count)
        return true;

    // Deliveries leave room at the front. Sliding the records down once that
    // room holds half as many as are live costs at most two moves per
    // delivery, and a list of steady length stops growing.
    if (m_pending_first > 0 && m_pending_first >= m_pending_count / 2)
    {
        SlideDown(m_pending_messages, m_pending_first, m_pending_count);
        return true;
    }

    // Doubling keeps a long run of posts linear in the records posted.
    uindex_t t_capacity =
        m_pending_capacity <= kMaximumPendingCapacity / 2 ? m_pending_capacity * 2 : kMaximumPendingCapacity;
    if (t_capacity < kInitialPendingCapacity)
        t_capacity = kInitialPendingCapacity;
    void *t_grown;
    if (t_capacity > m_pending_capacity &&
        s_resize(m_pending_messages, size_t(t_capacity) * sizeof(TQPendingMessage), t_grown))
    {
        m_pending_messages = static_cast<TQPendingMessage *>(t_grown);
        m_pending_capacity = t_capacity;
        return true;
    }

    // Out of memory (or of 32-bit sizes): what room the front has still serves.
    if (m_pending_first > 0)
    {
        SlideDown(m_pending_messages, m_pending_first, m_pending_count);
        return true;
    }
    return false;
}

bool TQUIDriver::insertPendingMessage(TQObjectHandle *target, TQNameRef message, double due_time,
                                      TQParameter *parameters, uint32_t id)
{
    // After every record due no later, so equal times keep insertion order.
    // Most records are due after all the others: that is checked first.
    uindex_t t_low = 0;
    uindex_t t_high = m_pending_count;
    if (t_high > 0 && !(pendingAt(t_high - 1).due_time > due_time))
        t_low = t_high;
    while (t_low < t_high)
    {
        uindex_t t_middle = t_low + (t_high - t_low) / 2;
        if (pendingAt(t_middle).due_time > due_time)
            t_high = t_middle;
        else
            t_low = t_middle + 1;
    }
    const uindex_t t_index = t_low;

    // The shorter side moves: the records before the new one go down into
    // the room at the front, or those after it go up.
    if (m_pending_first > 0 && t_index < m_pending_count - t_index)
    {
        m_pending_first--;
        TQPendingMessage *t_records = m_pending_messages + m_pending_first;
        memmove(t_records, t_records + 1, sizeof(TQPendingMessage) * t_index);
    }
    else
    {
        if (!reservePendingSlot())
        {
            TQParameterFreeChain(parameters);
            return false;
        }
        TQPendingMessage *t_records = m_pending_messages + m_pending_first;
        memmove(t_records + t_index + 1, t_records + t_index, sizeof(TQPendingMessage) * (m_pending_count - t_index));
    }

    TQPendingMessage &t_record = pendingAt(t_index);
    t_record.target = target != nullptr ? target->retain() : nullptr;
    t_record.message = message != nullptr ? TQValueRetain(message) : nullptr;
    t_record.due_time = due_time;
    t_record.parameters = parameters;
    t_record.id = id;
    m_pending_count++;
    return true;
}

void TQUIDriver::takePendingMessage(uindex_t index)
{
    TQPendingMessage *t_records = m_pending_messages + m_pending_first;
    if (index < m_pending_count - index - 1)
    {
        memmove(t_records + 1, t_records, sizeof(TQPendingMessage) * index);
        m_pending_first++;
    }
    else
        memmove(t_records + index, t_records + index + 1, sizeof(TQPendingMessage) * (m_pending_count - index - 1));
    m_pending_count--;
    if (m_pending_count == 0)
        m_pending_first = 0;
}

void TQUIDriver::removePendingMessage(uindex_t index)
{
    TQPendingMessageFreeFields(pendingAt(index));
    takePendingMessage(index);
}

bool TQUIDriver::addMessage(TQObjectHandle *target, TQNameRef message, double due_time, TQParameter *parameters)
{
    return insertPendingMessage(target, message, due_time, parameters, nextMessageId());
}

bool TQUIDriver::postMessage(TQObjectHandle *target, TQNameRef message, TQStringRef first, TQStringRef second)
{
    TQParameter *t_parameters = nullptr;
    if (first != nullptr)
    {
        if (!TQParameterCreate(first, t_parameters))
            return false;
        if (second != nullptr && !TQParameterCreate(second, t_parameters->next))
        {
            TQParameterFreeChain(t_parameters);
            return false;
        }
    }
    return insertPendingMessage(target, message, TQEngineClockNow(), t_parameters, nextMessageId());
}

bool TQUIDriver::scheduleMessage(TQObjectHandle *target, TQNameRef message, double due_time,
                                 TQParameter *parameters)
{
    if (m_pending_count >= kTQPendingMessageLimit)
    {
        TQParameterFreeChain(parameters);
        return false;
    }
    // A platform driver's own addMessage gives the id as well.
    if (!addMessage(target, message, due_time, parameters))
        return false;

    char t_id[16];
    snprintf(t_id, sizeof(t_id), "%u", m_message_id);
    const TQScriptOutcomeSeam &t_outcome = TQScriptGetOutcomeSeam();
    if (!t_outcome.set_result_text(t_id))
        t_outcome.clear_result();  // no id rather than a stale one
    return true;
}

bool TQUIDriver::addTimer(TQObjectHandle *target, TQNameRef message, uint32_t delay)
{
    cancelMessage(target, message, nullptr);
    return insertPendingMessage(target, message, DueAfter(TQEngineClockNow(), delay), nullptr, 0);
}

bool TQUIDriver::sendMessageAfter(TQObjectHandle *target, TQValueRef parameter, TQNameRef message, uint32_t delay)
{
    cancelMessage(target, message, parameter);
    TQParameter *t_parameters;
    if (!TQParameterCreate(parameter, t_parameters))
        return false;
    return insertPendingMessage(target, message, DueAfter(TQEngineClockNow(), delay), t_parameters, 0);
}

void TQUIDriver::cancelMessage(TQObjectHandle *target, TQNameRef message, TQValueRef parameter)
{
    for (uindex_t i = m_pending_count; i-- > 0;)
    {
        const TQPendingMessage &t_record = pendingAt(i);
        bool t_remove;
        if (!TargetExists(t_record.target))
            t_remove = true;
        else
        {
            t_remove = SameTarget(t_record.target, target);
            if (t_remove && message != nullptr)
                t_remove = t_record.message != nullptr && TQNameIsEqualToCaseless(t_record.message, message);
            if (t_remove && parameter != nullptr)
                t_remove = t_record.parameters != nullptr && t_record.parameters->value != nullptr &&
                           TQValueIsEqualTo(t_record.parameters->value, parameter);
        }
        if (t_remove)
            removePendingMessage(i);
    }
}

void TQUIDriver::cancelMessageId(uint32_t id)
{
    for (uindex_t i = 0; i < m_pending_count; i++)
        if (pendingAt(i).id == id)
        {
            removePendingMessage(i);
            return;
        }
}

bool TQUIDriver::listPendingMessages(const TQNumberFormat &format, TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;

    bool t_success = true;
    bool t_first = true;
    for (uindex_t i = 0; t_success && i < m_pending_count; i++)
    {
        const TQPendingMessage &t_record = pendingAt(i);
        if (t_record.id == 0 || !TargetExists(t_record.target))
            continue;

        TQStringRef t_due = nullptr;
        TQStringRef t_long_id = nullptr;
        t_success = TQRealFormat(t_record.due_time, format, t_due) &&
                    s_object_seam.copy_long_id(t_record.target, t_long_id) &&
                    TQStringAppendFormat(t_list, t_first ? "%u,%@,%@,%@" : "\n%u,%@,%@,%@", t_record.id, t_due,
                                         t_record.message, t_long_id);
        t_first = false;
        if (t_due != nullptr)
            TQValueRelease(t_due);
        if (t_long_id != nullptr)
            TQValueRelease(t_long_id);
    }

    if (t_success && TQStringCopyAndRelease(t_list, r_list))
        return true;
    TQValueRelease(t_list);
    return false;
}

// ---- delivery ----

bool TQUIDriver::dispatchPendingMessages(double &x_now, double &x_wake_time, bool dispatch)
{
    bool t_delivered = false;

    // Each record is looked at once: a re-armed "idle" record may land where
    // the walk has yet to go.
    uindex_t t_remaining = m_pending_count;
    uindex_t i = 0;
    while (i < m_pending_count && t_remaining > 0)
    {
        t_remaining--;
        TQPendingMessage &t_record = pendingAt(i);
        if (t_record.due_time > x_now)
            break;

        if (!dispatch)
        {
            if (t_record.id == 0 && t_record.message != nullptr &&
                TQNameIsEqualToCaseless(t_record.message, kTQIdleName))
            {
                // Not delivered in a wait that does not dispatch: moved to
                // the next idle time instead, behind its equals.
                TQPendingMessage t_idle = t_record;
                t_idle.due_time = DueAfter(x_now, g_idlerate);
                uindex_t t_to = i;
                while (t_to + 1 < m_pending_count && pendingAt(t_to + 1).due_time <= t_idle.due_time)
                {
                    pendingAt(t_to) = pendingAt(t_to + 1);
                    t_to++;
                }
                pendingAt(t_to) = t_idle;
                if (t_to == i)
                    i++;
                continue;
            }
            if (t_record.id != 0)
            {
                i++;
                continue;
            }
        }

        // Off the list first: the handler may add, cancel or wait.
        TQPendingMessage t_taken = t_record;
        takePendingMessage(i);

        if (TargetExists(t_taken.target))
        {
            TQScriptState t_state;
            TQScriptStateSave(t_state);
            TQEngineResetScriptState(false);
            s_object_seam.deliver_timer(t_taken.target, t_taken.message, t_taken.parameters);
            TQScriptStateRestore(t_state);
        }
        TQPendingMessageFreeFields(t_taken);
        x_now = TQEngineClockNow();
        t_delivered = true;
        break;
    }

    // ---- object moves: advanced here, and their next step lowers the wake time ----
    TQMovesStepUnlessLocked(x_now, x_wake_time);
    // ---- end of object moves ----

    // Socket time-outs fire here, and the next one lowers the wake time. A
    // deadline already passed belongs to a blocking read or write, which
    // notices it itself once this wait returns.
    double t_socket_wake = TQSocketTableSweep(x_now);
    if (t_socket_wake > x_now && t_socket_wake < x_wake_time)
        x_wake_time = t_socket_wake;

    if (m_pending_count > 0)
    {
        const TQPendingMessage &t_first = pendingAt(0);
        if ((dispatch || t_first.id == 0) && t_first.due_time < x_wake_time)
            x_wake_time = t_first.due_time;
    }
    return t_delivered;
}

void TQUIDriver::dispatchUserSignals()
{
    static const char *const kSignalTexts[2] = {"1", "2"};
    for (uindex_t t_kind = 0; t_kind < 2; t_kind++)
        while (g_user_signal_counts[t_kind] != 0)
        {
            g_user_signal_counts[t_kind] = uint16_t(g_user_signal_counts[t_kind] - 1);
            TQStringRef t_text;
            if (!TQStringCreateWithCString(kSignalTexts[t_kind], t_text))
                continue;
            TQParameter *t_parameter;
            if (TQParameterCreate(t_text, t_parameter))
            {
                s_object_seam.send(nullptr, kTQSignalName, t_parameter);
                TQParameterFreeChain(t_parameter);
            }
            TQValueRelease(t_text);
        }
}

// ---- the wait ----

bool TQUIDriver::wait(double duration, bool dispatch, bool any_event)
{
    // Objects deleted by handlers run from a dispatching wait go to a deletion
    // pool frame closed on return, by the pool that opened it.
    g_wait_depth++;
    void (*t_pop)(bool) = s_object_seam.deletion_pool_pop;
    s_object_seam.deletion_pool_push(dispatch);

    double t_now = TQEngineClockNow();
    double t_deadline = RoundedSum(t_now, duration > 0.0 ? duration : 0.0);

    for (;;)
    {
        runRunloopActions();

        double t_wake_time = t_deadline;
        bool t_handled = dispatchPendingMessages(t_now, t_wake_time, dispatch);
        if (!t_handled && dispatch)
            t_handled = TQEventQueueDispatchOne();

        dispatchUserSignals();
        bool t_notified = TQNotifyDispatch(dispatch);
        TQAudioClipPollPlaying();

        if (any_event && (t_handled || t_notified))
            break;
        if (g_quit)
            break;

        // Notifications may have posted messages due now (a socket's, a
        // lookup's): the wake time was reckoned before them, so the next
        // cycle comes at once instead of at the old wake time.
        // Run-loop actions are called at least every hundredth of a second.
        if (hasRunloopActions() && t_wake_time > t_now + 0.01)
            t_wake_time = t_now + 0.01;
        bool t_arrived = false;
        if (t_wake_time > t_now)
            t_arrived = TQEngineClockWaitForEvent(t_handled || t_notified ? 0.0 : t_wake_time - t_now);
        t_now = TQEngineClockNow();

        if (t_now >= t_deadline)
            break;
        if (any_event && !t_handled && t_arrived)
            break;
    }

    t_pop(dispatch);
    g_wait_depth--;
    return g_quit;
}
