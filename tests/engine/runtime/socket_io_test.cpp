#include "socket_fixture.h"

#include <algorithm>
#include <string>

namespace
{

class SocketIOTest : public SocketFixture
{
};

struct BlockingReadCase
{
    const char *sent;
    bool peer_closes;
    uint32_t count;
    const char *terminator;
    const char *data;
    const char *result;
};

TEST_F(SocketIOTest, BlockingReadsCompleteByTheirRule)
{
    const BlockingReadCase kCases[] = {
        {"abc\n", false, 0, "\n", "abc\n", "<none>"},
        // A line cut short by the end of the stream loses its carriage return.
        {"abc\r", true, 0, "\n", "abc", "eof"},
        {"abcdef", false, 4, nullptr, "abcd", "<none>"},
        {"hello", false, 0, nullptr, "hello", "<none>"},
        {"a--b--", false, 0, "--", "a--", "<none>"},
        {"a--b--", false, 99, "--", "a--", "<none>"},
        // Byte 4 waits for the end of the stream.
        {"xy\x04z", true, 0, "\x04", "xy\x04z", "eof"},
        {"short", true, 10, nullptr, "short", "eof"},
    };
    for (const BlockingReadCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.sent);
        int t_peer;
        TQSocket *t_socket = ConnectedPair(t_peer, nullptr);
        ASSERT_NE(t_socket, nullptr);
        ASSERT_GE(t_peer, 0);
        size_t t_length = strlen(t_case.sent);
        ASSERT_EQ(write(t_peer, t_case.sent, t_length), ssize_t(t_length));
        if (t_case.peer_closes)
            shutdown(t_peer, SHUT_WR);
        result->clear();
        TQDataRef t_data = TQSocketRead(t_socket, context, t_case.count, t_case.terminator, nullptr);
        EXPECT_EQ(SocketText(t_data), t_case.data);
        EXPECT_EQ(Result(), t_case.result);
        if (t_data != nullptr)
            TQValueRelease(t_data);
        t_socket->close();
    }
}

TEST_F(SocketIOTest, BlockingReadEndsWithEofOrTimeout)
{
    g_sockettimeoutinterval = 0.2;
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer, nullptr);
    ASSERT_NE(t_socket, nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context, 3, nullptr, nullptr), nullptr);
    EXPECT_EQ(Result(), "timeout");
    EXPECT_EQ(t_socket->read_requests, nullptr);

    shutdown(t_peer, SHUT_WR);
    result->clear();
    EXPECT_EQ(TQSocketRead(t_socket, context, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Result(), "eof");
}

TEST_F(SocketIOTest, QueuedReadsAreServedInOrder)
{
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context, 3, nullptr, TQNAME("first")), nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context, 0, nullptr, TQNAME("second")), nullptr);
    ASSERT_EQ(write(t_peer, "abcdef", 6), 6);
    ASSERT_TRUE(AwaitMessage("second"));
    std::string t_name = SocketText(t_socket->name);
    EXPECT_EQ(Find("first")->parameters, (std::vector<std::string>{t_name, "abc"}));
    EXPECT_EQ(Find("second")->parameters, (std::vector<std::string>{t_name, "def"}));
    EXPECT_EQ(Find("first")->target, "A");

    // The peer's end comes once nothing is left to deliver.
    close(t_peer);
    ASSERT_TRUE(AwaitMessage("socketClosed"));
    EXPECT_EQ(Find("socketClosed")->parameters, std::vector<std::string>{t_name});
}

TEST_F(SocketIOTest, WriteWhileConnectingWaitsForTheConnection)
{
    uint16_t t_port;
    int t_listener = PlainListener(t_port);
    TQSocket *t_socket = Open("localhost:" + std::to_string(t_port), false, "connected");
    ASSERT_NE(t_socket, nullptr);
    TQSocketWrite(TQSTR("early"), t_socket, handles[2], TQNAME("written"));
    int t_peer = PlainAccept(t_listener);
    ASSERT_GE(t_peer, 0);
    ASSERT_TRUE(AwaitMessage("written"));
    ASSERT_TRUE(HasMessage("connected"));
    size_t t_connected = 0, t_written = 0;
    for (size_t i = 0; i < sent.size(); i++)
    {
        if (sent[i].message == "connected")
            t_connected = i;
        if (sent[i].message == "written")
            t_written = i;
    }
    EXPECT_LT(t_connected, t_written);
    EXPECT_EQ(Find("written")->target, "C");
    char t_buffer[8] = {};
    ASSERT_EQ(read(t_peer, t_buffer, sizeof(t_buffer)), 5);
    EXPECT_STREQ(t_buffer, "early");
}

TEST_F(SocketIOTest, BlockingWriteToAPeerThatDoesNotReadTimesOut)
{
    g_sockettimeoutinterval = 0.3;
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    std::string t_big(32u << 20, 'x');
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_big.data()),
                                              uindex_t(t_big.size()), t_text));
    TQSocketWrite(t_text, t_socket, handles[1], nullptr);
    TQValueRelease(t_text);
    EXPECT_EQ(Result(), "timeout");
    EXPECT_EQ(t_socket->write_requests, nullptr);
    EXPECT_FALSE(t_socket->busy);
}

TEST_F(SocketIOTest, PeerResetIsAReadError)
{
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    // A queued read must not swallow the reset, which the system reports once.
    EXPECT_EQ(TQSocketRead(t_socket, context, 1, nullptr, TQNAME("gotData")), nullptr);
    linger t_linger = {1, 0};
    setsockopt(t_peer, SOL_SOCKET, SO_LINGER, &t_linger, sizeof(t_linger));
    close(t_peer);
    plain.erase(std::find(plain.begin(), plain.end(), t_peer));
    // The sweep removes a failed socket once drained: only its name is kept.
    std::string t_name = SocketText(t_socket->name);
    ASSERT_TRUE(AwaitMessage("socketError"));
    EXPECT_EQ(Find("socketError")->parameters, (std::vector<std::string>{t_name, "Error 104 reading socket"}));
    EXPECT_FALSE(HasMessage("socketClosed"));
    EXPECT_FALSE(HasMessage("gotData"));
    EXPECT_EQ(Lookup(t_name), nullptr);
}

}  // namespace
