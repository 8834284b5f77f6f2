// Loopback TCP through the engine's socket layer (the polling thread, the
// notification queue, the UI driver's wait, the request queues) against a
// plain blocking socket pair doing the same: bulk throughput, and line
// round trips (messages per second) to an echoing peer.
#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "bench/bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "platform/linux/seams.h"

namespace
{

// Size of one write in the throughput runs and of the buffer that Sink reads into.
constexpr size_t kChunk = 64 * 1024;
// 32 MiB, which is 512 chunks. It has to stay a multiple of kChunk: the sending loops write whole
// chunks, and the byte counts reported assume exactly this many.
constexpr size_t kBulkBytes = 32u << 20;
constexpr int kRoundTrips = 2000;

// Seconds since the epoch with the nanoseconds as a fraction: 1 s and 500,000,000 ns give 1.5. The
// context argument is the null set in the clock record and is not used.
double Now(void *)
{
    timespec t_time;
    clock_gettime(CLOCK_REALTIME, &t_time);
    return double(t_time.tv_sec) + double(t_time.tv_nsec) / 1e9;
}

// Waits until the notification queue's wake descriptor can be read or the time is up. True means
// that a wake byte was taken.
bool WaitForEvent(void *, double seconds)
{
    // Rounded up to whole milliseconds, so 0.0004 s waits 1 ms rather than 0, which would turn
    // short waits into a busy loop. Zero or less polls without waiting.
    int t_timeout = seconds <= 0.0 ? 0 : int(seconds * 1000.0) + 1;
    pollfd t_poll = {TQNotifyGetWakeDescriptor(), POLLIN, 0};
    // A timeout gives 0 and an interrupted or failed poll gives -1; both are reported as no event.
    if (poll(&t_poll, 1, t_timeout) != 1)
        return false;
    char t_byte;
    // Reading takes the byte out, so the descriptor does not stay readable for a wake already
    // seen. One byte goes per call; if more are waiting, the next poll returns at once.
    return read(t_poll.fd, &t_byte, 1) == 1;
}

// Reports each message as handled without looking at it. It fills both the timer and the send
// entries of the object seam.
TQMessageStatus Ignore(TQObjectHandle *, TQNameRef, TQParameter *)
{
    return kTQMessageStatusHandled;
}

// What the socket layer runs on, made once for the program.
struct Engine
{
    TQObjectHandle *owner = nullptr;
    // Only the address of this byte is used, to give the owner handle something to point at. There
    // is no real object behind it, so nothing may read it as a TQObject; that is why messages go
    // to Ignore.
    char object = 0;

    Engine()
    {
        // Socket names reach addresses through the platform's resolver.
        TQPlatformRegisterSeams();
        if (!TQNotifyInitialize() || !TQPredefinedNamesCreate())
            abort();
        TQEngineInitializeGlobals();
        // The null is the context that is passed back as the first argument of Now and
        // WaitForEvent.
        TQEngineClock t_clock = {Now, WaitForEvent, nullptr};
        TQEngineSetClock(&t_clock);
        TQEngineObjectSeam t_seam{};  // null entries take the defaults
        t_seam.deliver_timer = Ignore;
        t_seam.send = Ignore;
        TQEngineSetObjectSeam(&t_seam);
        g_sockettimeoutinterval = 30.0;
        g_maximum_wait = 60.0;
        g_ui_driver = new TQUIDriver;
        if (!TQVariableCreate(TQNAME("TQresult"), TQresult))
            abort();
        TQScriptInstallOutcomeSeam();
        owner = TQObjectHandle::create(reinterpret_cast<TQObject *>(&object));
    }
};

Engine &TheEngine()
{
    // Made on the first call, from whichever engine benchmark runs first, and shared by later
    // ones. The plain benchmarks do not call this and so do not start the engine.
    static Engine s_engine;
    return s_engine;
}

// A plain listener on loopback; the port in r_port.
int Listener(uint16_t &r_port)
{
    int t_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t t_length = sizeof(t_address);
    // The port was left at 0, so bind picks a free one and getsockname reads it back. Since listen
    // has succeeded before the port is handed out, a client may connect before the peer thread
    // reaches accept; the connection waits in the queue.
    if (bind(t_fd, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)) != 0 || listen(t_fd, 4) != 0 ||
        getsockname(t_fd, reinterpret_cast<sockaddr *>(&t_address), &t_length) != 0)
        abort();
    r_port = ntohs(t_address.sin_port);
    // The caller owns the descriptor. EnginePair closes it in the peer thread once the client is
    // accepted, the plain benchmarks at their end.
    return t_fd;
}

// A blocking client of the loopback port.
int PlainConnect(uint16_t port)
{
    int t_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_port = htons(port);
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket is blocking, so on return the connection is made and writing can start.
    if (connect(t_fd, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)) != 0)
        abort();
    return t_fd;
}

// Turns off Nagle's algorithm, which can hold back a small write until earlier data is
// acknowledged. The round trips send five bytes at a time and would measure that delay instead.
// The result is ignored, as a failure costs only speed.
void NoDelay(int fd)
{
    int t_on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &t_on, sizeof(t_on));
}

// Reads and drops until the stream ends.
void Sink(int fd)
{
    char t_buffer[kChunk];
    // A read of 0 is the peer's close and -1 an error; either ends the loop. The thread therefore
    // runs until the client closes its side.
    while (read(fd, t_buffer, sizeof(t_buffer)) > 0)
    {
    }
}

// Sends every line back until the stream ends.
void Echo(int fd)
{
    NoDelay(fd);
    char t_buffer[4096];
    ssize_t t_read;
    // Sends back bytes as they arrive, not lines: a line split over two reads returns in two
    // pieces, and the reader at the other end looks for the line feed. A short write aborts, since
    // the lost rest would leave that reader waiting.
    while ((t_read = read(fd, t_buffer, sizeof(t_buffer))) > 0)
        if (write(fd, t_buffer, size_t(t_read)) != t_read)
            abort();
}

// The engine's client to a plain peer thread running body.
struct EnginePair
{
    TQSocket *socket = nullptr;
    // Has to be joined before it is destroyed, or the program terminates; the destructor does so.
    std::thread peer;

    template <typename Body>
    explicit EnginePair(Body body)
    {
        // Fetched first so that the engine is set up before a socket is opened.
        Engine &t_engine = TheEngine();
        uint16_t t_port;
        int t_listener = Listener(t_port);
        // Captures by value, because the thread goes on after the constructor's locals are gone.
        peer = std::thread([t_listener, body] {
            int t_fd = accept(t_listener, nullptr, nullptr);
            // A pair needs one connection, so the listener can go as soon as it has been accepted.
            close(t_listener);
            body(t_fd);
            close(t_fd);
        });
        std::string t_name = "127.0.0.1:" + std::to_string(t_port);
        socket = TQSocketOpen(TQNAME(t_name.c_str()), nullptr, false, t_engine.owner, nullptr, false, false, nullptr);
        if (socket == nullptr || !TQSocketListAdd(socket))
            abort();
        NoDelay(socket->descriptor);
    }

    ~EnginePair()
    {
        // Closing comes before joining: both Sink and Echo return when the stream ends, and a join
        // first would wait for ever.
        socket->close();
        peer.join();
        // The sweep retires the closed socket.
        uindex_t t_index;
        (void)TQSocketTableFind(TQNAME("-"), t_index);  // for its sweep only
    }
};

void BM_EngineSocketThroughput(benchmark::State &state)
{
    std::string t_chunk(kChunk, 'x');
    TQStringRef t_text = bench::MakeString(t_chunk);
    EnginePair t_pair(Sink);
    // 512 writes a round, all of the same text value, so building the text is not part of the
    // timing.
    for (auto _ : state)
        for (size_t t_sent = 0; t_sent < kBulkBytes; t_sent += kChunk)
            TQSocketWrite(t_text, t_pair.socket, TheEngine().owner, nullptr);
    TQValueRelease(t_text);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBulkBytes));
}
BENCHMARK(BM_EngineSocketThroughput)->Unit(benchmark::kMillisecond);

void BM_PlainSocketThroughput(benchmark::State &state)
{
    uint16_t t_port;
    int t_listener = Listener(t_port);
    std::thread t_peer([t_listener] {
        int t_fd = accept(t_listener, nullptr, nullptr);
        Sink(t_fd);
        close(t_fd);
    });
    int t_fd = PlainConnect(t_port);
    std::string t_chunk(kChunk, 'x');
    // A blocking write normally takes the whole chunk. Anything less aborts, which keeps the
    // reported byte count exact. The time covers handing over the data, not the peer reading the
    // last of it.
    for (auto _ : state)
        for (size_t t_sent = 0; t_sent < kBulkBytes; t_sent += kChunk)
            if (write(t_fd, t_chunk.data(), kChunk) != ssize_t(kChunk))
                abort();
    // Ends the stream so that Sink returns and the join below can finish.
    close(t_fd);
    t_peer.join();
    close(t_listener);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBulkBytes));
}
BENCHMARK(BM_PlainSocketThroughput)->Unit(benchmark::kMillisecond);

void BM_EngineSocketRoundTrips(benchmark::State &state)
{
    TQStringRef t_line = bench::MakeString("ping\n");
    TQExecContext t_context;
    t_context.object = TheEngine().owner;
    EnginePair t_pair(Echo);
    // One line is under way at a time: the next is written after the reply to the last has been
    // read, so this measures latency rather than bandwidth.
    for (auto _ : state)
        for (int i = 0; i < kRoundTrips; i++)
        {
            TQSocketWrite(t_line, t_pair.socket, TheEngine().owner, nullptr);
            TQDataRef t_reply = TQSocketRead(t_pair.socket, t_context.object, 0, "\n", nullptr);
            // No reply means the exchange broke down, and counting it as a round trip would
            // falsify the rate.
            if (t_reply == nullptr)
                abort();
            TQValueRelease(t_reply);
        }
    TQValueRelease(t_line);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRoundTrips);
}
BENCHMARK(BM_EngineSocketRoundTrips)->Unit(benchmark::kMillisecond);

void BM_PlainSocketRoundTrips(benchmark::State &state)
{
    uint16_t t_port;
    int t_listener = Listener(t_port);
    std::thread t_peer([t_listener] {
        int t_fd = accept(t_listener, nullptr, nullptr);
        Echo(t_fd);
        close(t_fd);
    });
    int t_fd = PlainConnect(t_port);
    // Echo does the same for its end, so neither direction holds back the short lines.
    NoDelay(t_fd);
    for (auto _ : state)
        for (int i = 0; i < kRoundTrips; i++)
        {
            if (write(t_fd, "ping\n", 5) != 5)
                abort();
            // A line reader's read: up to the line feed.
            std::string t_line;
            char t_byte;
            // Emptiness is tested first because back() on an empty string is undefined. Reading
            // byte by byte costs five read calls per reply but takes nothing beyond the line feed.
            while (t_line.empty() || t_line.back() != '\n')
            {
                if (read(t_fd, &t_byte, 1) != 1)
                    abort();
                t_line.push_back(t_byte);
            }
        }
    // As in the throughput run, the close lets the echoing thread finish before it is joined.
    close(t_fd);
    t_peer.join();
    close(t_listener);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRoundTrips);
}
BENCHMARK(BM_PlainSocketRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace
