// The socket polling thread: the engine never blocks on a socket. One
// background thread waits in poll() on every descriptor the socket layer
// wants watched and on a wake-up pipe of its own, and hands each batch of
// ready descriptors to the main thread as a blocking notification, so at most
// one batch is outstanding and the main thread accepts, reads and writes.
//
// The thread never reads the socket table: the main thread publishes what is
// to be watched (under the socket-list mutex) whenever it wakes the thread and
// after every batch it handled, and the thread polls a copy of that list.
// This unit touches no foundation value.
#pragma once

#include <cstdint>

struct TQSocketPollWatch
{
    int32_t descriptor;
    bool read;
    bool write;
};

// What poll() found for one watched descriptor: read covers input, hang-up
// and error conditions, write covers output and error conditions, error is
// urgent data (the conditions a select() exception set reports).
struct TQSocketPollReady
{
    int32_t descriptor;
    bool read;
    bool write;
    bool error;
};

struct TQSocketPollClient
{
    // Main thread, socket-list mutex held: writes up to capacity watches and
    // returns how many there are (more than capacity asks for a larger list).
    uint32_t (*build)(TQSocketPollWatch *watches, uint32_t capacity);
    // Main thread: one batch of ready descriptors, sorted by descriptor.
    void (*handle)(const TQSocketPollReady *ready, uint32_t count);
};

// Main thread, before the first wake. A null client watches nothing.
void TQSocketPollSetClient(const TQSocketPollClient *client);

// Main thread: publishes the current watch list, then wakes the thread with
// one byte, starting it (with the mutex and the pipe) when it does not run.
void TQSocketPollWake();

// Engine initialisation: forgets a thread of an earlier run.
void TQSocketPollReset();

// Engine close: stops and joins the thread. The pipe stays open.
void TQSocketPollStop();

// Whether the thread runs.
[[nodiscard]] bool TQSocketPollIsRunning();

// The socket-list mutex. Lock and unlock do nothing while no thread exists.
void TQSocketListLock();
void TQSocketListUnlock();
