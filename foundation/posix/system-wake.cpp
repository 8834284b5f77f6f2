// Waking and waiting on POSIX systems: pthread mutexes and conditions, and a
// non-blocking pipe as the wake.

#include "foundation/system-wake.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <unistd.h>

struct __TQSLock
{
    pthread_mutex_t mutex;
};

struct __TQSEvent
{
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    bool signalled;
};

struct __TQSWake
{
    int read_end;
    int write_end;
};

bool TQSLockCreate(TQSLockRef &r_lock)
{
    TQSLockRef t_lock = new (std::nothrow) __TQSLock;
    if (t_lock == nullptr)
        return false;
    if (pthread_mutex_init(&t_lock->mutex, nullptr) != 0)
    {
        delete t_lock;
        return false;
    }
    r_lock = t_lock;
    return true;
}

void TQSLockDestroy(TQSLockRef lock)
{
    if (lock == nullptr)
        return;
    pthread_mutex_destroy(&lock->mutex);
    delete lock;
}

void TQSLockAcquire(TQSLockRef lock)
{
    pthread_mutex_lock(&lock->mutex);
}

void TQSLockRelease(TQSLockRef lock)
{
    pthread_mutex_unlock(&lock->mutex);
}

bool TQSEventCreate(TQSEventRef &r_event)
{
    TQSEventRef t_event = new (std::nothrow) __TQSEvent;
    if (t_event == nullptr)
        return false;
    t_event->signalled = false;
    if (pthread_mutex_init(&t_event->mutex, nullptr) != 0)
    {
        delete t_event;
        return false;
    }
    if (pthread_cond_init(&t_event->condition, nullptr) != 0)
    {
        pthread_mutex_destroy(&t_event->mutex);
        delete t_event;
        return false;
    }
    r_event = t_event;
    return true;
}

void TQSEventDestroy(TQSEventRef event)
{
    if (event == nullptr)
        return;
    pthread_cond_destroy(&event->condition);
    pthread_mutex_destroy(&event->mutex);
    delete event;
}

// Once the event's mutex is released the waiter may destroy the event: nothing
// here touches it after that.
void TQSEventSignal(TQSEventRef event)
{
    pthread_mutex_lock(&event->mutex);
    event->signalled = true;
    pthread_cond_signal(&event->condition);
    pthread_mutex_unlock(&event->mutex);
}

void TQSEventWait(TQSEventRef event)
{
    pthread_mutex_lock(&event->mutex);
    while (!event->signalled)
        pthread_cond_wait(&event->condition, &event->mutex);
    event->signalled = false;
    pthread_mutex_unlock(&event->mutex);
}

void TQSEventReset(TQSEventRef event)
{
    pthread_mutex_lock(&event->mutex);
    event->signalled = false;
    pthread_mutex_unlock(&event->mutex);
}

// Non-blocking, so that a full pipe never stalls a raiser, and closed on exec,
// so that no started child inherits it.
bool TQSWakeCreate(TQSWakeRef &r_wake)
{
    int t_pipe[2];
    if (pipe2(t_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    TQSWakeRef t_wake = new (std::nothrow) __TQSWake{t_pipe[0], t_pipe[1]};
    if (t_wake == nullptr)
    {
        close(t_pipe[0]);
        close(t_pipe[1]);
        return false;
    }
    r_wake = t_wake;
    return true;
}

void TQSWakeDestroy(TQSWakeRef wake)
{
    if (wake == nullptr)
        return;
    close(wake->read_end);
    close(wake->write_end);
    delete wake;
}

// A full pipe is already readable, so a refused write loses nothing.
void TQSWakeRaise(TQSWakeRef wake)
{
    const uint8_t t_byte = 1;
    while (write(wake->write_end, &t_byte, 1) < 0 && errno == EINTR)
    {
    }
}

// The wait that the byte woke reads it itself.
void TQSWakeClear(TQSWakeRef)
{
}

TQSWakeHandle TQSWakeGetHandle(TQSWakeRef wake)
{
    return wake->read_end;
}
