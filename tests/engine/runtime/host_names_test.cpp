/*
 * Tests the socket name helpers: the machine's own name, the splitting of host:port|id names, and
 * lookups between host names and addresses. A lookup given an empty message name waits and hands
 * back the addresses. One given a message name returns empty text and later sends that message to
 * the object. The fixture supplies the objects in handles, the result variable and the record of
 * sent messages.
 */
#include "socket_fixture.h"

#include "engine/runtime/host-names.h"

namespace
{

class HostNamesTest : public SocketFixture
{
};

// Takes over the caller's reference, so the string must not be used after this call.
std::string Lines(TQStringRef text)
{
    std::string t_text = SocketText(text);
    TQValueRelease(text);
    return t_text;
}

TEST_F(HostNamesTest, MachineNameIsNotEmpty)
{
    TQStringRef t_name = nullptr;
    ASSERT_TRUE(TQSocketGetHostName(t_name));
    // gethostname is offered only 64 of the 65 bytes, so the last zero still ends the text if the
    // name fills the rest.
    char t_expected[65] = {};
    gethostname(t_expected, 64);
    EXPECT_EQ(Lines(t_name), t_expected);
}

TEST_F(HostNamesTest, SocketNamesSplitIntoHostPortAndId)
{
    const struct
    {
        // The first | starts the id and everything after it belongs to the id, so
        // example.com|a:b|c has no port and its id is a:b|c.
        const char *name;
        const char *host;
        const char *port;
        const char *id;
    } t_cases[] = {
        {"example.com", "example.com", "", ""},
        {"example.com:80", "example.com", "80", ""},
        {"example.com:80|one", "example.com", "80", "one"},
        {"example.com|a:b|c", "example.com", "", "a:b|c"},
        {":8080", "", "8080", ""},
        {"", "", "", ""},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_host = nullptr, t_port = nullptr, t_id = nullptr;
        ASSERT_TRUE(TQSocketNameGetHost(TQSTR(t_case.name), t_host, t_port, t_id));
        EXPECT_EQ(Lines(t_host), t_case.host);
        EXPECT_EQ(Lines(t_port), t_case.port);
        EXPECT_EQ(Lines(t_id), t_case.id);
    }
}

TEST_F(HostNamesTest, WaitedLookupUsesTheHostPartOnly)
{
    TQStringRef t_addresses = nullptr;
    // Planted so that the last check shows a successful lookup clearing an old result.
    ASSERT_TRUE(result->setCString("stale"));
    ASSERT_TRUE(TQSocketHostNameToAddress(TQSTR("127.0.0.1:80|someid"), handles[0], kTQEmptyName, t_addresses));
    EXPECT_EQ(Lines(t_addresses), "127.0.0.1");
    EXPECT_EQ(Result(), "<none>");
}

TEST_F(HostNamesTest, BackgroundLookupPostsItsAnswer)
{
    TQStringRef t_addresses = nullptr;
    ASSERT_TRUE(TQSocketHostNameToAddress(TQSTR("localhost"), handles[1], TQNAME("resolved"), t_addresses));
    EXPECT_EQ(Lines(t_addresses), "");
    ASSERT_TRUE(AwaitMessage("resolved"));
    const Sent *t_sent = Find("resolved");
    EXPECT_EQ(t_sent->target, "B");
    ASSERT_EQ(t_sent->parameters.size(), 2u);
    EXPECT_EQ(t_sent->parameters[0], "localhost");
    // Searched for rather than compared whole, since localhost may have further addresses.
    EXPECT_NE(t_sent->parameters[1].find("127.0.0.1"), std::string::npos);
    EXPECT_NE(t_sent->parameters[1].back(), '\n');
}

TEST_F(HostNamesTest, BackgroundLookupForADeletedObjectEndsSilently)
{
    TQStringRef t_addresses = nullptr;
    ASSERT_TRUE(TQSocketHostNameToAddress(TQSTR("127.0.0.1"), handles[2], TQNAME("resolved"), t_addresses));
    TQValueRelease(t_addresses);
    // The object goes away after its lookup was started, so the answer has no target left.
    handles[2]->clear();
    // A waited lookup behind it proves the first one has ended.
    ASSERT_TRUE(TQSocketHostNameToAddress(TQSTR("127.0.0.1"), handles[0], TQNAME("later"), t_addresses));
    TQValueRelease(t_addresses);
    ASSERT_TRUE(AwaitMessage("later"));
    // The condition never holds, so this just gives a stray message time to arrive.
    RunUntil([] { return false; }, 0.1);
    EXPECT_FALSE(HasMessage("resolved"));
}

TEST_F(HostNamesTest, AddressToNameAndBack)
{
    TQStringRef t_name = nullptr;
    ASSERT_TRUE(TQSocketHostAddressToName(TQSTR("127.0.0.1:80"), t_name));
    EXPECT_NE(Lines(t_name), "");
    EXPECT_EQ(Result(), "<none>");

    // A missing host is not a failed call: the name comes back empty and the reason goes to the
    // result.
    ASSERT_TRUE(TQSocketHostAddressToName(TQSTR(":80"), t_name));
    EXPECT_EQ(Lines(t_name), "");
    EXPECT_EQ(Result(), "invalid host address");

    TQStringRef t_address = nullptr;
    ASSERT_TRUE(TQSocketAddressText(TQSTR("127.0.0.1:8080|x"), t_address));
    EXPECT_EQ(Lines(t_address), "127.0.0.1");
}

}  // namespace
