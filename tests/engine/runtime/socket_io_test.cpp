/*
 * Drives reads and writes on an engine socket whose far end is a bare descriptor that the test
 * sends on, half-closes or resets by hand. A read with a null message blocks: its bytes come back
 * as the return value and its outcome through Result(). A read with a message name returns null
 * and is queued, and the test then runs the engine until that message is recorded. Tests that need
 * a short timeout or a small read limit set the global before they start the read or write that
 * depends on it.
 */
#include "socket_fixture.h"

#include <algorithm>
#include <cerrno>
#include <string>

namespace
{

// The read limit is a process-wide global, and tests here lower it to as little as 16 bytes.
// Saving and restoring it around each test keeps that from leaking into the next one.
class SocketIOTest : public SocketFixture
{
protected:
    void SetUp() override
    {
        SocketFixture::SetUp();
        m_read_limit = g_socket_read_limit;
    }
    void TearDown() override
    {
        g_socket_read_limit = m_read_limit;
        SocketFixture::TearDown();
    }

private:
    uint32_t m_read_limit = 0;
};

struct BlockingReadCase
{
    const char *sent;
    // Ends the sending direction only, after the bytes are out, so the read meets the end of the
    // stream behind the data.
    bool peer_closes;
    uint32_t count;
    const char *terminator;
    const char *data;
    const char *result;
};

TEST_F(SocketIOTest, BlockingReadsCompleteByTheirRule)
{
    // A terminator outranks a count: "a--b--" gives "a--" for a count of 0 and of 99 alike. With
    // neither, the read takes whatever has arrived, so "hello" completes while the peer is still
    // open. "short" asked for with a count of 10 hands over its five bytes and reports "eof",
    // because the stream ends first.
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
        // The length comes from strlen, so a case's text cannot hold a zero byte.
        size_t t_length = strlen(t_case.sent);
        ASSERT_EQ(TQSSocketSend(t_peer, t_case.sent, t_length), ssize_t(t_length));
        if (t_case.peer_closes)
            shutdown(t_peer, SHUT_WR);
        // An "eof" left by the case before would otherwise pass for this one's outcome.
        result->clear();
        TQDataRef t_data = TQSocketRead(t_socket, context.object, t_case.count, t_case.terminator, nullptr);
        EXPECT_EQ(SocketText(t_data), t_case.data);
        EXPECT_EQ(Result(), t_case.result);
        if (t_data != nullptr)
            TQValueRelease(t_data);
        t_socket->close();
    }
}

TEST_F(SocketIOTest, BlockingReadEndsWithEofOrTimeout)
{
    // Kept short so that the wait for the first read's timeout hardly slows the test.
    g_sockettimeoutinterval = 0.2;
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer, nullptr);
    ASSERT_NE(t_socket, nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 3, nullptr, nullptr), nullptr);
    EXPECT_EQ(Result(), "timeout");
    // A read that timed out leaves no request behind. One left in the list would stand ahead of
    // the read made further down.
    EXPECT_EQ(t_socket->read_requests, nullptr);

    shutdown(t_peer, SHUT_WR);
    result->clear();
    // With the stream ended and nothing buffered the outcome is null data and "eof", not an empty
    // value.
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Result(), "eof");
}

TEST_F(SocketIOTest, QueuedReadsAreServedInOrder)
{
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    // Both reads are queued before a byte exists. The six bytes then come in one send: the count
    // of 3 takes "abc", and the read without a count takes what is left, "def".
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 3, nullptr, TQNAME("first")), nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, nullptr, TQNAME("second")), nullptr);
    ASSERT_EQ(TQSSocketSend(t_peer, "abcdef", 6), 6);
    ASSERT_TRUE(AwaitMessage("second"));
    std::string t_name = SocketText(t_socket->name);
    EXPECT_EQ(Find("first")->parameters, (std::vector<std::string>{t_name, "abc"}));
    EXPECT_EQ(Find("second")->parameters, (std::vector<std::string>{t_name, "def"}));
    EXPECT_EQ(Find("first")->target, "A");

    // The peer's end comes once nothing is left to deliver.
    TQSSocketClose(t_peer);
    ASSERT_TRUE(AwaitMessage("socketClosed"));
    EXPECT_EQ(Find("socketClosed")->parameters, std::vector<std::string>{t_name});
}

TEST_F(SocketIOTest, WriteWhileConnectingWaitsForTheConnection)
{
    uint16_t t_port;
    int t_listener = PlainListener(t_port);
    TQSocket *t_socket = Open("localhost:" + std::to_string(t_port), false, "connected");
    ASSERT_NE(t_socket, nullptr);
    // The write names handles[2] as its object, so "written" must reach "C" and not the object
    // that opened the socket.
    TQSocketWrite(TQSTR("early"), t_socket, handles[2], TQNAME("written"));
    int t_peer = PlainAccept(t_listener);
    ASSERT_GE(t_peer, 0);
    ASSERT_TRUE(AwaitMessage("written"));
    ASSERT_TRUE(HasMessage("connected"));
    // Zero is also a valid index, so the comparison means something only because both messages
    // were asserted to be present above.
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
    // Eight zeroed bytes leave a terminating zero behind the five received, which the string
    // comparison needs.
    char t_buffer[8] = {};
    ASSERT_EQ(TQSSocketReceive(t_peer, t_buffer, sizeof(t_buffer)), 5);
    EXPECT_STREQ(t_buffer, "early");
}

TEST_F(SocketIOTest, BlockingWriteToAPeerThatDoesNotReadTimesOut)
{
    g_sockettimeoutinterval = 0.3;
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    // 32 shifted by 20 is 33,554,432 bytes, far more than the socket buffers of both ends normally
    // take, so the write cannot finish while the peer does not read.
    std::string t_big(32u << 20, 'x');
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_big.data()),
                                              uindex_t(t_big.size()), t_text));
    TQSocketWrite(t_text, t_socket, handles[1], nullptr);
    TQValueRelease(t_text);
    EXPECT_EQ(Result(), "timeout");
    // Giving up must also take the request off the list and clear the busy mark, or the socket
    // would stay blocked for later writes.
    EXPECT_EQ(t_socket->write_requests, nullptr);
    EXPECT_FALSE(t_socket->busy);
}

TEST_F(SocketIOTest, PeerResetIsAReadError)
{
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    // A queued read must not swallow the reset, which the system reports once.
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 1, nullptr, TQNAME("gotData")), nullptr);
    // Lingering switched on with a time of zero makes the close send a reset instead of an orderly
    // end of stream.
    linger t_linger = {1, 0};
    setsockopt(t_peer, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&t_linger), sizeof(t_linger));
    TQSSocketClose(t_peer);
    // The descriptor was closed by hand, so it comes off the list: its number may soon belong to
    // another file.
    plain.erase(std::find(plain.begin(), plain.end(), t_peer));
    // The sweep removes a failed socket once drained: only its name is kept.
    std::string t_name = SocketText(t_socket->name);
    ASSERT_TRUE(AwaitMessage("socketError"));
    EXPECT_EQ(Find("socketError")->parameters,
              (std::vector<std::string>{t_name, "Error " + std::to_string(ECONNRESET) + " reading socket"}));
    EXPECT_FALSE(HasMessage("socketClosed"));
    EXPECT_FALSE(HasMessage("gotData"));
    EXPECT_EQ(Lookup(t_name), nullptr);
}

// An empty terminator completes at once, even before anything has arrived.
TEST_F(SocketIOTest, EmptyTerminatorCompletesAtOnce)
{
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    // An empty terminator is a different request from a null one, which with a count of 0 waits
    // for bytes to arrive.
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "", TQNAME("gotNothing")), nullptr);
    ASSERT_TRUE(AwaitMessage("gotNothing"));
    EXPECT_EQ(Find("gotNothing")->parameters, (std::vector<std::string>{SocketText(t_socket->name), ""}));
}

// A peer sending an endless line fails the socket once it has sent more than
// the read limit; the line delivered before it stays delivered.
TEST_F(SocketIOTest, EndlessLineFailsAtTheReadLimit)
{
    // 65,536 bytes, small enough to be overrun quickly by pieces of 4,096.
    g_socket_read_limit = 64 * 1024;
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    std::string t_name = SocketText(t_socket->name);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "\n", TQNAME("line")), nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "\n", TQNAME("endless")), nullptr);
    ASSERT_EQ(TQSSocketSend(t_peer, "hello\n", 6), 6);
    // The sends happen inside the wait that also runs the engine, so a full buffer must make them
    // return rather than block.
    ASSERT_TRUE(MakeNonBlocking(t_peer));
    const std::string t_piece(4096, 'x');
    size_t t_sent = 0;
    ASSERT_TRUE(RunUntil([&] {
        ssize_t t_count = TQSSocketSend(t_peer, t_piece.data(), t_piece.size());
        // A send that fails counts for nothing, whether the buffer is full or the engine has
        // already closed its end.
        if (t_count > 0)
            t_sent += size_t(t_count);
        return HasMessage("socketError");
    }));
    EXPECT_EQ(Find("line")->parameters, (std::vector<std::string>{t_name, "hello\n"}));
    EXPECT_EQ(Find("socketError")->parameters, (std::vector<std::string>{t_name, kTQSocketReadLimitText}));
    EXPECT_FALSE(HasMessage("endless"));
    EXPECT_FALSE(HasMessage("socketClosed"));
    // It stopped one byte past the limit.
    EXPECT_EQ(t_socket->buffered, g_socket_read_limit + 1);
    EXPECT_GT(t_sent, size_t(g_socket_read_limit));
    // Zero marks a socket without a descriptor: the engine has closed its end.
    EXPECT_EQ(t_socket->descriptor, 0);
}

struct ReadLimitCase
{
    const char *name;
    std::string sent;
    bool peer_closes;
    uint32_t count;
    const char *terminator;
    const char *data;
    const char *result;
};

// Blocking reads against a limit of 16 bytes: a read of the limit is served,
// one byte more is not; bytes past the limit wait while a read can take what
// comes before them.
TEST_F(SocketIOTest, BlockingReadsAtTheReadLimit)
{
    const std::string t_full(16, 'x');
    // Lengths decide these cases. Fifteen x and a newline make 16 bytes and are served; sixteen x
    // and a newline make 17 and fail. "abc\n" with 32 bytes behind it is 36 in all, yet its line
    // ends at byte 4, so it is delivered and the rest does no harm.
    const ReadLimitCase kCases[] = {
        {"count of the limit", t_full, false, 16, nullptr, "xxxxxxxxxxxxxxxx", "<none>"},
        {"count past the limit", t_full + "x", false, 17, nullptr, "<none>", kTQSocketReadLimitText},
        {"to the end, the limit", t_full, true, 0, "\x04", "xxxxxxxxxxxxxxxx", "eof"},
        {"to the end, past the limit", t_full + "x", true, 0, "\x04", "<none>", kTQSocketReadLimitText},
        {"line within, more behind", "abc\n" + t_full + t_full, false, 0, "\n", "abc\n", "<none>"},
        {"line of the limit", t_full.substr(1) + "\n", false, 0, "\n", "xxxxxxxxxxxxxxx\n", "<none>"},
        {"line past the limit", t_full + "\n", false, 0, "\n", "<none>", kTQSocketReadLimitText},
    };
    g_socket_read_limit = 16;
    for (const ReadLimitCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        int t_peer;
        TQSocket *t_socket = ConnectedPair(t_peer, nullptr);
        ASSERT_NE(t_socket, nullptr);
        ASSERT_GE(t_peer, 0);
        ASSERT_EQ(TQSSocketSend(t_peer, t_case.sent.data(), t_case.sent.size()), ssize_t(t_case.sent.size()));
        if (t_case.peer_closes)
            shutdown(t_peer, SHUT_WR);
        result->clear();
        TQDataRef t_data = TQSocketRead(t_socket, context.object, t_case.count, t_case.terminator, nullptr);
        EXPECT_EQ(SocketText(t_data), t_case.data);
        EXPECT_EQ(Result(), t_case.result);
        // At most 17 bytes are held: the one past the limit is enough to tell that it was
        // exceeded.
        EXPECT_LE(t_socket->buffered, g_socket_read_limit + 1);
        if (t_data != nullptr)
            TQValueRelease(t_data);
        t_socket->close();
    }
}

// A line arriving in pieces is found however it is cut, the terminator
// included.
TEST_F(SocketIOTest, TerminatorSplitAcrossPiecesIsFound)
{
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "--END--", TQNAME("gotBlock")), nullptr);
    // Joined, the pieces read "abc--END-x--END--tail". The first "--END-" is a false start broken
    // by the x, so the search must go on to the second one without losing its place.
    const char *const kPieces[] = {"abc-", "-EN", "D-", "x-", "-E", "ND", "--tail"};
    for (const char *t_piece : kPieces)
    {
        ASSERT_EQ(TQSSocketSend(t_peer, t_piece, strlen(t_piece)), ssize_t(strlen(t_piece)));
        size_t t_length = strlen(t_piece);
        // Each piece is buffered before the next is sent.
        uint32_t t_before = t_socket->buffered;
        // The message has to be an alternative for the last piece. It would bring the buffer from
        // 15 to 21 bytes, but delivery takes out 17, so the count drops to 4 and never shows the
        // 21.
        ASSERT_TRUE(RunUntil([&] { return HasMessage("gotBlock") || t_socket->buffered >= t_before + t_length; }));
    }
    ASSERT_TRUE(AwaitMessage("gotBlock"));
    EXPECT_EQ(Find("gotBlock")->parameters[1], "abc--END-x--END--");
    EXPECT_EQ(t_socket->buffered, 4u);
}

}  // namespace
