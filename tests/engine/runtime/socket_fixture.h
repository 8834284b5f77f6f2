// Real sockets on the loopback interface, driven by a headless UI driver on
// the real clock. Every message the socket layer sends is recorded, and tests
// run the wait until what they expect has arrived; the cap on those waits only
// keeps a broken build from hanging and is never asserted on.
#pragma once

#include "engine/boot/engine-life.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include "foundation/system-socket.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#if !defined(_WIN32)
#include <fcntl.h>
#endif

// Renders a value as text for the log and for comparisons. Names are unwrapped to their string,
// and whatever is not null, data or a name is cast to a string, so callers must pass one of these
// four.
inline std::string SocketText(TQValueRef value)
{
    // A variable without a value reads as the null value.
    if (value == nullptr || TQValueGetTypeCode(value) == kTQValueTypeCodeNull)
        return "<none>";
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        // Built from pointer and length, so zero bytes in received data are kept.
        return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
    }
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        value = TQNameGetString(static_cast<TQNameRef>(value));
    TQStringRef t_string = static_cast<TQStringRef>(value);
    uindex_t t_length = TQStringGetLength(t_string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// Tests derive from this and work in three steps: open sockets, run the wait until a message is
// there, then inspect the recorded messages.
class SocketFixture : public ::testing::Test
{
public:
    // One recorded message as plain text. The target is the letter of its handle, A to C, or "?"
    // for a handle the fixture did not make.
    struct Sent
    {
        std::string target;
        std::string message;
        std::vector<std::string> parameters;
    };

protected:
    void SetUp() override
    {
        // Set first because the static callback Record reaches the fixture through it.
        s_fixture = this;
        ASSERT_TRUE(TQNotifyInitialize());
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineClock t_clock = {ClockNow, ClockWait, nullptr};
        TQEngineSetClock(&t_clock);
        TQEngineObjectSeam t_seam{};  // null entries take the defaults
        // Both routes lead to Record, so timer deliveries and direct sends share one log in order
        // of arrival.
        t_seam.deliver_timer = Record;
        t_seam.send = Record;
        TQEngineSetObjectSeam(&t_seam);
        // The settings the program starts with ("sockettimeoutinterval"...).
        TQEngineInitializeGlobals();
        driver = new TQUIDriver;
        g_ui_driver = driver;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), result));
        TQresult = result;
        for (uindex_t i = 0; i < 3; i++)
            handles[i] = TQObjectHandle::create(reinterpret_cast<TQObject *>(&objects[i]));
        // Handle A is the current object and also owns the listeners; sockets made by Open belong
        // to B by default, so the target tells the two ends apart.
        context.object = handles[0];
    }

    void TearDown() override
    {
        // Goes first, while the driver, the names and the owners' handles still exist.
        TQSocketTableCloseAll();
        // Cleared before the driver is deleted, so the global never points at a dead one; TQresult
        // is treated the same way below.
        g_ui_driver = nullptr;
        delete driver;
        TQresult = nullptr;
        result->destroy();
        for (TQObjectHandle *t_handle : handles)
            t_handle->release();
        TQEngineSetObjectSeam(nullptr);
        TQEngineSetClock(nullptr);
        TQPredefinedNamesRelease();
        TQNotifyFinalize();
        for (int t_fd : plain)
            TQSSocketClose(t_fd);
        // Closing the sockets stopped the polling thread, which this resets.
        TQEngineInitializeGlobals();
        s_fixture = nullptr;
    }

    // Runs dispatching waits (and the socket sweep the run loop's wait folds
    // in) until the predicate holds; false when it never did.
    bool RunUntil(const std::function<bool()> &done, double cap = 20.0)
    {
        double t_end = Now() + cap;
        // The predicate is tested before the cap, so something that has already happened succeeds
        // without waiting.
        while (!done())
        {
            if (Now() > t_end)
                return false;
            TQSocketTableSweep(TQEngineClockNow());
            // A short wait, so that the predicate and the sweep get their turn again soon even if
            // nothing arrives.
            driver->wait(0.02, true, false);
        }
        return true;
    }

    bool HasMessage(const std::string &message) const
    {
        for (const Sent &t_sent : sent)
            if (t_sent.message == message)
                return true;
        return false;
    }

    // Returns at once if such a message was recorded earlier. To wait for a further one, use
    // RunUntil with Count.
    bool AwaitMessage(const std::string &message) { return RunUntil([&] { return HasMessage(message); }); }

    // nth counts from zero and goes down only on a matching name: with nth 1 the first match is
    // passed over and the second returned. The pointer refers into sent, so it is good only until
    // another message is recorded.
    const Sent *Find(const std::string &message, size_t nth = 0) const
    {
        for (const Sent &t_sent : sent)
            if (t_sent.message == message && nth-- == 0)
                return &t_sent;
        return nullptr;
    }

    size_t Count(const std::string &message) const
    {
        size_t t_count = 0;
        for (const Sent &t_sent : sent)
            t_count += t_sent.message == message;
        return t_count;
    }

    std::string Result() const { return SocketText(result->getValue()); }

    static TQNameRef Name(const std::string &text) { return TQNAME(text.c_str()); }

    // Null means the table has no socket of that name.
    TQSocket *Lookup(const std::string &name)
    {
        uindex_t t_index;
        if (!TQSocketTableFind(Name(name), t_index))
            return nullptr;
        return TQSocketTableGet(t_index);
    }

    // A listener made and added as the script command does.
    TQSocket *Listen(bool datagram, const char *message, uint16_t port = 0)
    {
        TQSocket *t_socket = TQSocketListen(port, handles[0], message != nullptr ? TQNAME(message) : nullptr,
                                            datagram, false);
        // Null therefore covers both a socket that could not be made and one that could not be
        // added.
        if (t_socket != nullptr && !TQSocketListAdd(t_socket))
            return nullptr;
        return t_socket;
    }

    TQSocket *Open(const std::string &name, bool datagram, const char *message, TQObjectHandle *owner = nullptr,
                   TQStringRef local = nullptr)
    {
        // Without an owner the socket belongs to B; a null message passes no message name.
        TQSocket *t_socket = TQSocketOpen(Name(name), local, datagram, owner != nullptr ? owner : handles[1],
                                          message != nullptr ? TQNAME(message) : nullptr, false, false, nullptr);
        if (t_socket != nullptr && !TQSocketListAdd(t_socket))
            return nullptr;
        return t_socket;
    }

    // A listener's name is its port as text, which is how a test that asked for port 0 learns
    // where to connect.
    static std::string PortOf(TQSocket *listener) { return SocketText(listener->name); }

    // A plain blocking TCP listener on loopback; its port in r_port.
    int PlainListener(uint16_t &r_port, bool listening = true)
    {
        // Socket calls need the platform's socket library started first, and this may be the first
        // one in a test.
        EXPECT_TRUE(TQSSocketsStart());
        int t_fd = int(socket(AF_INET, SOCK_STREAM, 0));
        // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back
        // below.
        sockaddr_in t_address = {};
        t_address.sin_family = AF_INET;
        t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(t_fd, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)), 0);
        // Without listening the port is taken but accepts nobody, which gives a test an address
        // where connecting fails.
        if (listening)
        {
            EXPECT_EQ(listen(t_fd, 8), 0);
        }
        socklen_t t_length = sizeof(t_address);
        getsockname(t_fd, reinterpret_cast<sockaddr *>(&t_address), &t_length);
        r_port = ntohs(t_address.sin_port);
        // From here on TearDown closes the descriptor.
        plain.push_back(t_fd);
        return t_fd;
    }

    // Accepts on a plain listener while the engine keeps running.
    int PlainAccept(int listener)
    {
        // Stays -1 if nobody connected before the cap ran out.
        int t_fd = -1;
        RunUntil([&] {
            pollfd t_poll = TQSSocketPollEntry(listener, POLLIN);
            // A poll without waiting tells whether a connection is ready, so accept does not block
            // the thread that also has to run the engine.
            if (TQSSocketPoll(&t_poll, 1, 0) == 1)
                t_fd = int(accept(listener, nullptr, nullptr));
            return t_fd >= 0;
        });
        if (t_fd >= 0)
            plain.push_back(t_fd);
        return t_fd;
    }

    // A client connected to a plain peer: the socket and the peer's end.
    TQSocket *ConnectedPair(int &r_peer, const char *connect_message = "connected")
    {
        uint16_t t_port;
        int t_listener = PlainListener(t_port);
        TQSocket *t_socket = Open("127.0.0.1:" + std::to_string(t_port), false, connect_message);
        if (t_socket == nullptr)
            return nullptr;
        // Accepting comes after Open, which starts the connection, and runs the engine so that it
        // can complete.
        r_peer = PlainAccept(t_listener);
        // On return the connect message is normally already in the log; with a null message there
        // is nothing to wait for.
        if (connect_message != nullptr)
            AwaitMessage(connect_message);
        return t_socket;
    }

    // A plain peer that no longer blocks.
    static bool MakeNonBlocking(int fd)
    {
#if defined(_WIN32)
        u_long t_non_blocking = 1;
        return ioctlsocket(SOCKET(fd), FIONBIO, &t_non_blocking) == 0;
#else
        return fcntl(fd, F_SETFL, O_NONBLOCK) == 0;
#endif
    }

    // Wall-clock seconds with a fraction. The engine's clock and the cap in RunUntil both use it,
    // so they measure the same time.
    static double Now()
    {
        timespec t_time;
        clock_gettime(CLOCK_REALTIME, &t_time);
        return double(t_time.tv_sec) + double(t_time.tv_nsec) / 1e9;
    }

    TQUIDriver *driver = nullptr;
    TQVariable *result = nullptr;
    // Only the addresses count; they give the three handles distinct objects.
    char objects[3] = {0, 0, 0};
    TQObjectHandle *handles[3] = {nullptr, nullptr, nullptr};
    TQExecContext context;
    std::vector<Sent> sent;
    // Descriptors the fixture owns, both listeners and accepted ends.
    std::vector<int> plain;

private:
    // Compares the handle pointers themselves, not the objects behind them.
    std::string Tag(TQObjectHandle *handle) const
    {
        for (uindex_t i = 0; i < 3; i++)
            if (handle == handles[i])
                return std::string(1, char('A' + i));
        return "?";
    }

    // Turns target, name and parameters into text during the call, so the log does not depend on
    // how long the engine keeps its values.
    static TQMessageStatus Record(TQObjectHandle *target, TQNameRef message, TQParameter *parameters)
    {
        Sent t_sent;
        t_sent.target = s_fixture->Tag(target);
        t_sent.message = SocketText(message);
        for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
            t_sent.parameters.push_back(SocketText(t_parameter->value));
        s_fixture->sent.push_back(t_sent);
        return kTQMessageStatusHandled;
    }

    static double ClockNow(void *) { return Now(); }

    // The platform's wait: sleeps until the notification queue holds
    // something, whatever the system wakes it with.
    static bool ClockWait(void *, double seconds)
    {
        // Rounds up to at least one millisecond for a positive wait: 0.02 seconds becomes 21,
        // while zero or less only looks at the queue once.
        int t_timeout = seconds <= 0.0 ? 0 : int(seconds * 1000.0) + 1;
        // Longer waits return after about a tenth of a second, and the caller's loop goes round
        // again.
        if (t_timeout > 100)
            t_timeout = 100;
        for (int t_waited = 0;; t_waited++)
        {
            // Checked before the time limit, so a pending notification is reported even when the
            // wait is zero.
            if (TQNotifyHasPending())
                return true;
            if (t_waited >= t_timeout)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The fixture whose test is running; the callbacks are plain functions and have no other way
    // to reach it.
    static inline SocketFixture *s_fixture = nullptr;
};
