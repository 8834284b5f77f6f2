// The wait for input, the interval alarm and sleeping. The alarm must not fire
// while the thread sleeps here, so the sleeping operations suspend it and arm
// it again on the way out.

#include "platform/linux/posix-system.h"

#include "platform/linux/posix-processes.h"

#include "engine/runtime/notify.h"
#include "foundation/memory.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <sys/select.h>
#include <sys/time.h>
#include <unistd.h>

TQPosixMainContext g_posix_main_context = {nullptr, nullptr, nullptr, nullptr};

namespace
{

// GLib's poll condition bits and its highest priority value.
enum : unsigned short
{
    kPollIn = 1,
    kPollPri = 2,
    kPollOut = 4,
    kPollErr = 8,
    kPollHup = 16,
};
const int kMaxPriority = INT_MAX;

// The interval currently set (0 when none) and whether the timer runs.
double s_alarm_interval = 0.0;
bool s_alarm_armed = false;

// Whole seconds plus the fraction in microseconds, truncated.
struct timeval TimevalOf(double seconds)
{
    struct timeval t_time = {0, 0};
    if (!(seconds > 0.0))
        return t_time;
    double t_whole = std::floor(seconds);
    if (t_whole > double(INT_MAX))
        t_whole = double(INT_MAX);
    t_time.tv_sec = time_t(t_whole);
    t_time.tv_usec = suseconds_t((seconds - t_whole) * 1000000.0);
    if (t_time.tv_usec > 999999)
        t_time.tv_usec = 999999;
    return t_time;
}

void Watch(int descriptor, fd_set &x_set, int &x_highest)
{
    if (descriptor < 0 || descriptor >= FD_SETSIZE)
        return;
    FD_SET(descriptor, &x_set);
    if (descriptor > x_highest)
        x_highest = descriptor;
}

bool IsReady(int descriptor, const fd_set &set)
{
    return descriptor >= 0 && descriptor < FD_SETSIZE && FD_ISSET(descriptor, &set);
}

bool HasMainContext()
{
    const TQPosixMainContext &t_glib = g_posix_main_context;
    return t_glib.context_default != nullptr && t_glib.prepare != nullptr && t_glib.query != nullptr &&
           t_glib.check != nullptr;
}

}  // namespace

double TQPosixAlarmGetInterval()
{
    return s_alarm_interval;
}

bool TQPosixAlarmIsArmed()
{
    return s_alarm_armed;
}

void TQPosixSystemInterface::alarm(double seconds)
{
    if (g_posix_engine_state.headless)
        return;
    if (seconds != s_alarm_interval)
    {
        struct itimerval t_timer;
        t_timer.it_value = TimevalOf(seconds);
        t_timer.it_interval = t_timer.it_value;
        setitimer(ITIMER_REAL, &t_timer, nullptr);
        s_alarm_interval = seconds;
    }
    s_alarm_armed = seconds != 0.0;
}

void TQPosixSystemInterface::sleep(double seconds)
{
    bool t_was_armed = s_alarm_armed;
    if (t_was_armed)
        alarm(0.0);

    // A signal ends the sleep early; it is not resumed.
    struct timeval t_timeout = TimevalOf(seconds);
    select(0, nullptr, nullptr, nullptr, &t_timeout);

    if (t_was_armed)
        alarm(0.5);
}

bool TQPosixSystemInterface::waitForEvent(double seconds, int32_t descriptor)
{
    bool t_was_armed = s_alarm_armed;
    if (t_was_armed)
        alarm(0.0);

    fd_set t_read, t_write, t_error;
    FD_ZERO(&t_read);
    FD_ZERO(&t_write);
    FD_ZERO(&t_error);
    int t_highest = -1;

    if (!g_posix_engine_state.headless)
        Watch(descriptor, t_read, t_highest);
    int t_sync_descriptor = g_posix_engine_state.synchronous_read_descriptor;
    Watch(t_sync_descriptor, t_read, t_highest);
    int t_wake_descriptor = TQNotifyGetWakeDescriptor();
    Watch(t_wake_descriptor, t_read, t_highest);
    // TERM and CHLD wake the wait; their work runs before it returns.
    Watch(TQPosixSignalWorkDescriptor(), t_read, t_highest);

    double t_timeout_seconds = seconds;
    bool t_result_on_timeout = false;

    void *t_context = nullptr;
    TQPosixPollFD *t_fds = nullptr;
    int t_fd_count = 0;
    if (HasMainContext())
    {
        t_context = g_posix_main_context.context_default();
        int t_priority;
        if (g_posix_main_context.prepare(t_context, &t_priority))
        {
            t_timeout_seconds = 0.0;
            t_result_on_timeout = true;
        }

        // GLib's own time-out is not used: the caller's bound wins.
        int t_glib_timeout;
        int t_needed = g_posix_main_context.query(t_context, kMaxPriority, &t_glib_timeout, nullptr, 0);
        if (t_needed > 0 && TQMemoryAllocateZeroedArray(uindex_t(t_needed), t_fds))
        {
            t_fd_count = g_posix_main_context.query(t_context, kMaxPriority, &t_glib_timeout, t_fds, t_needed);
            if (t_fd_count > t_needed)
                t_fd_count = t_needed;
        }
        for (int i = 0; i < t_fd_count; i++)
        {
            const TQPosixPollFD &t_fd = t_fds[i];
            if ((t_fd.events & (kPollIn | kPollPri)) != 0)
                Watch(t_fd.fd, t_read, t_highest);
            if ((t_fd.events & kPollOut) != 0)
                Watch(t_fd.fd, t_write, t_highest);
            if ((t_fd.events & (kPollErr | kPollHup)) != 0)
                Watch(t_fd.fd, t_error, t_highest);
        }
    }

    struct timeval t_timeout = TimevalOf(t_timeout_seconds);
    int t_ready = select(t_highest + 1, &t_read, &t_write, &t_error, &t_timeout);
    // Also after an interrupted select: the signal's byte is already there.
    TQPosixRunSignalWork();

    bool t_result = t_result_on_timeout;
    if (t_ready > 0)
    {
        t_result = true;
        // A synchronous read wants its data at once: nothing else is looked at
        // and the alarm stays off until its reader is done.
        if (IsReady(t_sync_descriptor, t_read))
        {
            TQMemoryFreeArray(t_fds);
            return true;
        }

        if (t_context != nullptr)
        {
            for (int i = 0; i < t_fd_count; i++)
            {
                TQPosixPollFD &t_fd = t_fds[i];
                if (IsReady(t_fd.fd, t_read))
                    t_fd.revents |= kPollIn;
                if (IsReady(t_fd.fd, t_write))
                    t_fd.revents |= kPollOut;
                if (IsReady(t_fd.fd, t_error))
                    t_fd.revents |= kPollErr;
            }
            // Dispatching the sources that are ready is the caller's business.
            g_posix_main_context.check(t_context, kMaxPriority, t_fds, t_fd_count);
        }

        if (IsReady(t_wake_descriptor, t_read))
        {
            char t_byte;
            ssize_t t_count;
            do
                t_count = read(t_wake_descriptor, &t_byte, 1);
            while (t_count == -1 && errno == EINTR);
        }

        if (t_was_armed)
            alarm(0.5);
    }

    TQMemoryFreeArray(t_fds);
    return t_result;
}
