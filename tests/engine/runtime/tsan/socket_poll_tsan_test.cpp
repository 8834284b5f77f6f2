// The socket polling thread under ThreadSanitizer: writer threads feed socket
// pairs while the main thread serves the batches the polling thread hands
// over, changes what is watched (adding, dropping and closing descriptors,
// asking for writability) and finally stops the thread while it may be
// blocked handing over a batch; then starts and stops it once more. One
// descriptor sits above 1,024, where a select() set would end. Built without
// GoogleTest: a plain program whose exit status is the verdict.

#include "engine/runtime/notify.h"
#include "engine/runtime/socket-poll.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

int g_failures = 0;

void Check(bool condition, const char *what)
{
    if (!condition)
    {
        fprintf(stderr, "socket_poll_tsan: FAILED: %s\n", what);
        g_failures++;
    }
}

constexpr int kPairs = 6;
constexpr int kBytesPerPair = 20000;

// Main-thread state: the table the client publishes from.
struct Channel
{
    int engine_end = -1;
    int peer_end = -1;
    bool watched = true;
    bool wants_write = false;
    long received = 0;
    int writes_done = 0;
};

std::vector<Channel> g_channels;
int g_batches = 0;

uint32_t Build(TQSocketPollWatch *watches, uint32_t capacity)
{
    uint32_t t_count = 0;
    for (const Channel &t_channel : g_channels)
    {
        if (!t_channel.watched || t_channel.engine_end < 0)
            continue;
        if (t_count < capacity)
            watches[t_count] = {t_channel.engine_end, true, t_channel.wants_write};
        t_count++;
    }
    return t_count;
}

void Handle(const TQSocketPollReady *ready, uint32_t count)
{
    g_batches++;
    for (uint32_t i = 1; i < count; i++)
        Check(ready[i - 1].descriptor <= ready[i].descriptor, "batch sorted by descriptor");
    for (uint32_t i = 0; i < count; i++)
        for (Channel &t_channel : g_channels)
        {
            if (t_channel.engine_end != ready[i].descriptor)
                continue;
            if (ready[i].read)
            {
                char t_buffer[4096];
                ssize_t t_read;
                while ((t_read = read(t_channel.engine_end, t_buffer, sizeof(t_buffer))) > 0)
                    t_channel.received += t_read;
            }
            if (ready[i].write && t_channel.wants_write)
            {
                t_channel.wants_write = false;
                t_channel.writes_done++;
            }
        }
}

const TQSocketPollClient kClient = {Build, Handle};

// One round of the main thread's wait: sleep on the queue's descriptor, then
// run what arrived.
void ServeOnce()
{
    pollfd t_poll = {TQNotifyGetWakeDescriptor(), POLLIN, 0};
    if (poll(&t_poll, 1, 100) == 1)
    {
        char t_byte;
        ssize_t t_read = read(t_poll.fd, &t_byte, 1);
        (void)t_read;
    }
    TQNotifyDispatch(false);
}

long TotalReceived()
{
    long t_total = 0;
    for (const Channel &t_channel : g_channels)
        t_total += t_channel.received;
    return t_total;
}

void Writer(int fd, std::atomic<bool> *stop)
{
    char t_chunk[500];
    for (char &t_byte : t_chunk)
        t_byte = 'x';
    int t_sent = 0;
    while (t_sent < kBytesPerPair && !stop->load())
    {
        ssize_t t_written = write(fd, t_chunk, sizeof(t_chunk));
        if (t_written > 0)
            t_sent += int(t_written);
        else
            usleep(200);
    }
}

int HighDescriptor(int fd)
{
    rlimit t_limit;
    if (getrlimit(RLIMIT_NOFILE, &t_limit) != 0 || t_limit.rlim_max < 1200)
        return fd;
    if (t_limit.rlim_cur < 1200)
    {
        t_limit.rlim_cur = 1200;
        if (setrlimit(RLIMIT_NOFILE, &t_limit) != 0)
            return fd;
    }
    int t_high = fcntl(fd, F_DUPFD_CLOEXEC, 1100);
    if (t_high < 0)
        return fd;
    close(fd);
    return t_high;
}

}  // namespace

int main()
{
    Check(TQNotifyInitialize(), "initialise the queue");
    TQSocketPollSetClient(&kClient);

    g_channels.resize(kPairs);
    for (int i = 0; i < kPairs; i++)
    {
        int t_pair[2];
        Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, t_pair) == 0, "socketpair");
        g_channels[i].engine_end = i == 0 ? HighDescriptor(t_pair[0]) : t_pair[0];
        g_channels[i].peer_end = t_pair[1];
    }
    rlimit t_limit;
    if (getrlimit(RLIMIT_NOFILE, &t_limit) == 0 && t_limit.rlim_max >= 1200)
        Check(g_channels[0].engine_end >= 1024, "a descriptor above the select() limit");

    g_channels[4].wants_write = true;
    TQSocketPollWake();
    Check(TQSocketPollIsRunning(), "the first wake starts the thread");

    std::atomic<bool> t_stop{false};
    std::vector<std::thread> t_writers;
    for (int i = 0; i < kPairs; i++)
        t_writers.emplace_back(Writer, g_channels[i].peer_end, &t_stop);

    // Serve while changing the watch list: drop and restore a channel, ask
    // for writability, and take the list lock as the table's owner does.
    int t_round = 0;
    while (TotalReceived() < long(kPairs) * kBytesPerPair && t_round < 20000)
    {
        ServeOnce();
        t_round++;
        if (t_round % 7 == 0)
        {
            Channel &t_channel = g_channels[size_t(t_round / 7) % kPairs];
            TQSocketListLock();
            t_channel.watched = !t_channel.watched;
            t_channel.wants_write = true;
            TQSocketListUnlock();
            TQSocketPollWake();
        }
        if (t_round % 13 == 0)
        {
            for (Channel &t_channel : g_channels)
                t_channel.watched = true;
            TQSocketPollWake();
        }
    }
    for (Channel &t_channel : g_channels)
        t_channel.watched = true;
    TQSocketPollWake();
    while (TotalReceived() < long(kPairs) * kBytesPerPair && t_round < 40000)
    {
        ServeOnce();
        t_round++;
    }
    for (std::thread &t_writer : t_writers)
        t_writer.join();
    Check(TotalReceived() == long(kPairs) * kBytesPerPair, "every byte reached the main thread");
    Check(g_batches > 0, "batches were handed over");
    int t_writes = 0;
    for (const Channel &t_channel : g_channels)
        t_writes += t_channel.writes_done;
    Check(t_writes > 0, "writability was reported");

    // A descriptor closed behind the thread's back must not wedge it.
    close(g_channels[1].engine_end);
    g_channels[1].engine_end = -1;
    char t_byte = 'y';
    Check(write(g_channels[2].peer_end, &t_byte, 1) == 1, "write after a close");
    long t_before = g_channels[2].received;
    for (int i = 0; i < 2000 && g_channels[2].received == t_before; i++)
        ServeOnce();
    Check(g_channels[2].received == t_before + 1, "served after a stale descriptor");

    // Stop while data keeps the thread handing over batches.
    t_stop.store(false);
    std::thread t_flood(Writer, g_channels[3].peer_end, &t_stop);
    for (int i = 0; i < 5; i++)
        ServeOnce();
    TQSocketPollStop();
    Check(!TQSocketPollIsRunning(), "stopped");
    t_stop.store(true);
    t_flood.join();

    // A later wake starts a new thread, which stops again.
    TQSocketPollWake();
    Check(TQSocketPollIsRunning(), "restarted");
    for (int i = 0; i < 5; i++)
        ServeOnce();
    TQSocketPollStop();
    Check(!TQSocketPollIsRunning(), "stopped again");

    for (Channel &t_channel : g_channels)
    {
        if (t_channel.engine_end >= 0)
            close(t_channel.engine_end);
        close(t_channel.peer_end);
    }
    TQNotifyFinalize();
    if (g_failures == 0)
        printf("socket_poll_tsan: passed\n");
    return g_failures == 0 ? 0 : 1;
}
