/*
 * Checks how host and port texts become socket addresses and how addresses become texts again. The
 * fixture starts the notification queue and points the global TQresult at its own variable, so
 * parser complaints can be read back as strings. Parsing and direct resolving are checked on
 * return, while the background lookup needs the test to act as the main thread, waiting on the
 * wake descriptor and dispatching until the callback has run.
 */
#include "platform/linux/name-resolution.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "system-test-support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <string>

namespace
{

using tq_sysif_test::Text;

// Lookups answer through the notification queue; the script's result takes
// the parser's complaints.
class NameResolutionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQNotifyInitialize());
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), m_result));
        TQresult = m_result;
    }

    void TearDown() override
    {
        // The global is cleared before its variable is destroyed, so it never points at a dead
        // one.
        TQresult = nullptr;
        m_result->destroy();
        TQNotifyFinalize();
    }

    std::string Result() const
    {
        // An undefined result reads as "", which is how the table rows state that nothing was
        // reported.
        return m_result->isUndefined() ? "" : Text(static_cast<TQStringRef>(m_result->getValue()));
    }

    TQVariable *m_result = nullptr;
};

struct HostPortCase
{
    const char *text;
    bool parses;
    const char *host;  // "<null>" when none
    int32_t port;
    const char *result;
};

TEST_F(NameResolutionTest, ParsesHostAndPort)
{
    // A port of -1 marks text without a colon. Service names match by case: "http" gives 80,
    // "HTTP" is refused. Numbers stop at 65535, the largest 16-bit port.
    const HostPortCase kCases[] = {
        {"example.org", true, "example.org", -1, ""},
        {"example.org:8080", true, "example.org", 8080, ""},
        {"example.org:http", true, "example.org", 80, ""},
        // The first of the two "echo" rows wins.
        {"example.org:echo", true, "example.org", 7, ""},
        {":443", true, "<null>", 443, ""},
        {"h:65535", true, "h", 65535, ""},
        {"h:65536", false, "", 0, "not a valid port"},
        {"h:nosuchservice", false, "", 0, "not a valid port"},
        {"h:HTTP", false, "", 0, "not a valid port"},
        {"h:", false, "", 0, "not a valid port"},
        {"h:12.5", false, "", 0, "not a valid port"},
    };
    for (const HostPortCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        // Without this, a complaint from one row would still be there for the next.
        m_result->clear();
        TQStringRef t_host = nullptr;
        int32_t t_port = 0;
        TQStringRef t_text = TQSTR(t_case.text);
        ASSERT_EQ(TQParseHostPort(t_text, t_host, t_port), t_case.parses);
        EXPECT_EQ(Result(), t_case.result);
        // Refused rows end here, so their host and port columns are not compared.
        if (!t_case.parses)
            continue;
        EXPECT_EQ(Text(t_host), t_case.host);
        EXPECT_EQ(t_port, t_case.port);
        if (t_host != nullptr)
            TQValueRelease(t_host);
    }
}

TEST_F(NameResolutionTest, SocketAddressesResolveTheTextBeforeTheBar)
{
    sockaddr_in t_address = {};
    // The bar ends the address, so the port is 81 and the later ":99" plays no part.
    ASSERT_TRUE(TQParseSocketAddress(TQSTR("127.0.0.1:81|my id:99"), t_address));
    EXPECT_EQ(t_address.sin_family, AF_INET);
    EXPECT_EQ(ntohs(t_address.sin_port), 81);
    EXPECT_EQ(ntohl(t_address.sin_addr.s_addr), INADDR_LOOPBACK);

    // Text without a port gets 80, whereas the explicit 0 given below is kept.
    ASSERT_TRUE(TQParseSocketAddress(TQSTR("localhost"), t_address));
    EXPECT_EQ(ntohs(t_address.sin_port), 80);

    EXPECT_FALSE(TQParseSocketAddress(TQSTR(":80"), t_address));
    EXPECT_FALSE(TQResolveHostPort(nullptr, 80, t_address));
    ASSERT_TRUE(TQResolveHostPort(TQSTR("127.0.0.1"), 0, t_address));
    EXPECT_EQ(ntohs(t_address.sin_port), 0);
}

TEST_F(NameResolutionTest, BackgroundLookupAnswersOnTheMainThread)
{
    struct Answer
    {
        bool called = false;
        bool success = false;
        std::string address;
    } t_answer;
    sockaddr_in t_address = {};
    // Captures nothing, so it can serve as a plain function pointer; the answer travels through
    // the context.
    auto t_callback = [](void *context, bool success, bool, const sockaddr *address, socklen_t) {
        Answer *t_answer = static_cast<Answer *>(context);
        t_answer->called = true;
        t_answer->success = success;
        if (success)
            t_answer->address = inet_ntoa(reinterpret_cast<const sockaddr_in *>(address)->sin_addr);
        return false;
    };
    // The port is filled in on return, before the lookup has answered.
    ASSERT_TRUE(TQResolveSocketAddress(TQSTR("127.0.0.2:7"), t_address, t_callback, &t_answer));
    EXPECT_EQ(ntohs(t_address.sin_port), 7);
    // Nothing runs until the main thread serves its queue.
    EXPECT_FALSE(t_answer.called);
    // A wake need not bring the answer, hence the loop. Twenty seconds without one makes poll
    // return 0 and fails the test instead of hanging it.
    while (!t_answer.called)
    {
        pollfd t_poll = {TQNotifyGetWakeDescriptor(), POLLIN, 0};
        ASSERT_EQ(poll(&t_poll, 1, 20000), 1);
        char t_byte;
        ASSERT_EQ(read(t_poll.fd, &t_byte, 1), 1);
        TQNotifyDispatch(false);
    }
    EXPECT_TRUE(t_answer.success);
    EXPECT_EQ(t_answer.address, "127.0.0.2");
}

TEST_F(NameResolutionTest, AddressTexts)
{
    sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    // One byte per part: 0A, 00, 01, 02 reads 10.0.1.2.
    t_address.sin_addr.s_addr = htonl(0x0A000102);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQAddressToString(reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address), false, t_text));
    EXPECT_EQ(Text(t_text), "10.0.1.2");
    TQValueRelease(t_text);

    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_TRUE(TQAddressToString(reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address), true, t_text));
    EXPECT_NE(Text(t_text), "");
    TQValueRelease(t_text);

    ASSERT_TRUE(TQListInterfaceAddresses(t_text));
    std::string t_lines = Text(t_text);
    TQValueRelease(t_text);
    EXPECT_NE(("\n" + t_lines + "\n").find("\n127.0.0.1\n"), std::string::npos);
}

}  // namespace
