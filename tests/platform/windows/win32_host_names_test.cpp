/*
 * Exercises the Windows name lookup and socket code, mostly on the machine's own loopback address.
 * The fixture installs the Windows lookup as the platform behind the shared lookup functions, and
 * the tests then call those functions to split texts into host and port, resolve them and turn
 * addresses back into text. Host name lookups report through a callback that writes into a record
 * on the test's stack, either before the call returns or later from the notification queue. The
 * last test starts WinSock and passes bytes between two plain sockets.
 */
#include "platform/windows/win32-host-names.h"

#include "win32-system-fixture.h"

#include "platform/windows/win32-sockets.h"

#include <vector>

namespace
{

using namespace tq_win32_test;

class Win32HostNamesTest : public Win32SystemTest
{
protected:
    void SetUp() override
    {
        Win32SystemTest::SetUp();
        // The base set-up runs first and is undone last; the lookup platform is shared by the
        // whole process, so TearDown clears it before the base goes.
        TQNameLookupSetPlatform(&TQWin32NameLookupPlatform());
    }

    void TearDown() override
    {
        TQNameLookupSetPlatform(nullptr);
        Win32SystemTest::TearDown();
    }
};

std::string Numeric(const struct sockaddr_in &address)
{
    char t_text[64] = {};
    inet_ntop(AF_INET, &address.sin_addr, t_text, sizeof t_text);
    return t_text;
}

TEST_F(Win32HostNamesTest, HostPortTexts)
{
    struct Case
    {
        const char *text;
        bool parses;
        const char *host;
        int32_t port;
        const char *result;
    };
    // A port may be a service name or a number. No colon gives -1, an empty host gives a null
    // string, service names are case-sensitive, and 70000 is refused because ports end at 65535.
    const Case kCases[] = {
        {"example.org:http", true, "example.org", 80, ""},
        {"example.org", true, "example.org", -1, ""},
        {":21", true, "<null>", 21, ""},
        {"example.org:HTTP", false, "", 0, "not a valid port"},
        {"example.org:70000", false, "", 0, "not a valid port"},
        {"example.org:12.5", false, "", 0, "not a valid port"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        m_result->clear();
        TQStringRef t_host = nullptr;
        int32_t t_port = 0;
        ASSERT_EQ(TQNameLookupParseHostPort(TQSTR(t_case.text), t_host, t_port), t_case.parses);
        EXPECT_EQ(Result(), t_case.result);
        if (!t_case.parses)
            continue;
        EXPECT_EQ(Take(t_host), t_case.host);
        EXPECT_EQ(t_port, t_case.port);
    }
}

TEST_F(Win32HostNamesTest, SocketNamesResolveTheTextBeforeTheBar)
{
    struct Case
    {
        const char *text;
        uint16_t port;
    };
    const Case kCases[] = {{"localhost", 80}, {"localhost:8080|id", 8080}, {"127.0.0.1:ftp", 21}};
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        struct sockaddr_in t_address = {};
        ASSERT_TRUE(TQNameLookupParseSocketAddress(TQSTR(t_case.text), t_address));
        EXPECT_EQ(t_address.sin_family, AF_INET);
        EXPECT_EQ(ntohs(t_address.sin_port), t_case.port);
        EXPECT_EQ(Numeric(t_address), "127.0.0.1");
    }
    struct sockaddr_in t_address = {};
    EXPECT_FALSE(TQNameLookupParseSocketAddress(TQSTR(":80"), t_address));
    // A port of -1, which the parser gives for a text without one, names nothing to connect to and
    // is refused.
    EXPECT_FALSE(TQNameLookupResolveHostPort(TQSTR("localhost"), -1, t_address));
    ASSERT_TRUE(TQNameLookupResolveHostPort(TQSTR("localhost"), 443, t_address));
    EXPECT_EQ(ntohs(t_address.sin_port), 443);
}

struct Answers
{
    std::vector<std::string> addresses;
    bool last_seen = false;
    bool failed = false;
    DWORD thread = 0;
};

// Runs once per answer. On failure the address is not read and only the outcome is noted; a
// success adds one address. The last flag is what tells a waiting test that no more answers will
// come.
bool Record(void *context, bool success, bool last, const struct sockaddr *address, socklen_t length)
{
    Answers *t_answers = static_cast<Answers *>(context);
    t_answers->thread = GetCurrentThreadId();
    if (!success)
    {
        t_answers->failed = true;
        t_answers->last_seen = last;
        return false;
    }
    EXPECT_GE(length, int(sizeof(struct sockaddr_in)));
    t_answers->addresses.push_back(Numeric(*reinterpret_cast<const struct sockaddr_in *>(address)));
    t_answers->last_seen = last;
    return true;
}

// A lookup that does not wait answers later, on the main thread, through the
// notification queue.
TEST_F(Win32HostNamesTest, BackgroundLookupsAnswerOnTheMainThread)
{
    Answers t_answers;
    ASSERT_TRUE(TQNameLookupResolveHostName("localhost", nullptr, SOCK_STREAM, false, Record, &t_answers));
    // Answers arrive only while the queue is being run, so the test waits in slices of 0.01
    // seconds, at most 1000 of them or about 10 seconds, until the last answer is seen.
    for (int t_try = 0; t_try < 1000 && !t_answers.last_seen; t_try++)
        (void)TQWin32WaitSlice(0.01);
    ASSERT_TRUE(t_answers.last_seen);
    EXPECT_FALSE(t_answers.failed);
    EXPECT_EQ(t_answers.thread, GetCurrentThreadId());
    ASSERT_FALSE(t_answers.addresses.empty());
    EXPECT_EQ(t_answers.addresses.front(), "127.0.0.1");

    Answers t_unknown;
    // This lookup waits, so the failure is already recorded when the call returns. The .invalid
    // domain is reserved and never resolves.
    EXPECT_FALSE(TQNameLookupResolveHostName("no-such-host.invalid", nullptr, SOCK_STREAM, true, Record, &t_unknown));
    EXPECT_TRUE(t_unknown.failed);
    EXPECT_TRUE(t_unknown.last_seen);
}

TEST_F(Win32HostNamesTest, AddressTexts)
{
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQNameLookupAddressToString(reinterpret_cast<const struct sockaddr *>(&t_address), sizeof t_address, false,
                                       t_text));
    EXPECT_EQ(Take(t_text), "127.0.0.1");
    // A reverse lookup answers a name, or the numeric form when none is known.
    ASSERT_TRUE(TQNameLookupAddressToString(reinterpret_cast<const struct sockaddr *>(&t_address), sizeof t_address, true,
                                       t_text));
    // The name depends on the machine, so the test asks just for some text.
    EXPECT_NE(Take(t_text), "");
    EXPECT_FALSE(TQNameLookupAddressToString(nullptr, 0, false, t_text));
}

// WinSock, once started, carries bytes between two sockets of this machine.
TEST_F(Win32HostNamesTest, LoopbackSockets)
{
    ASSERT_TRUE(TQWin32SocketsStart());
    SOCKET t_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(t_listener, INVALID_SOCKET);
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname writes it back into t_address for
    // the client to connect to.
    ASSERT_EQ(bind(t_listener, reinterpret_cast<struct sockaddr *>(&t_address), sizeof t_address), 0);
    ASSERT_EQ(listen(t_listener, 1), 0);
    int t_length = sizeof t_address;
    ASSERT_EQ(getsockname(t_listener, reinterpret_cast<struct sockaddr *>(&t_address), &t_length), 0);

    SOCKET t_client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The listen queue completes the connection before accept is called, which is why one thread
    // can play both ends.
    ASSERT_EQ(connect(t_client, reinterpret_cast<struct sockaddr *>(&t_address), sizeof t_address), 0);
    SOCKET t_server = accept(t_listener, nullptr, nullptr);
    ASSERT_NE(t_server, INVALID_SOCKET);
    ASSERT_EQ(send(t_client, "ping", 4, 0), 4);
    char t_buffer[8] = {};
    ASSERT_EQ(recv(t_server, t_buffer, sizeof t_buffer, 0), 4);
    EXPECT_EQ(std::string(t_buffer, 4), "ping");
    closesocket(t_client);
    closesocket(t_server);
    closesocket(t_listener);

    TQStringRef t_interfaces = nullptr;
    ASSERT_TRUE(TQWin32ListInterfaceAddresses(t_interfaces));
    TQValueRelease(t_interfaces);
}

}  // namespace
