/*
 * Takes engine sockets through opening, accepting, connecting, data, timeouts, failure and
 * closing, for streams and datagrams. A test starts an operation, runs the engine until a named
 * message has been recorded or a condition holds, and then checks who was told and with which
 * parameters. The objects behind handles[0], handles[1] and handles[2] show up as the targets "A",
 * "B" and "C", so giving sockets different owners proves where a message went. The outside party
 * is often a plain descriptor, and those a test makes itself are mostly put on the shared list
 * `plain`.
 */
#include "socket_fixture.h"

#include "engine/runtime/host-names.h"

#include <fcntl.h>
#include <sys/resource.h>

namespace
{

class SocketsTest : public SocketFixture
{
};

TEST_F(SocketsTest, EchoesBetweenAListenerAndAClient)
{
    TQSocket *t_listener = Listen(false, "newConnection");
    ASSERT_NE(t_listener, nullptr);
    // The listener is named after the port the system chose.
    std::string t_port = PortOf(t_listener);
    // A name still holding port 0 would show the port asked for instead of the one in use.
    ASSERT_NE(t_port, "0");

    std::string t_client_name = "127.0.0.1:" + t_port;
    TQSocket *t_client = Open(t_client_name, false, "connected");
    ASSERT_NE(t_client, nullptr);
    ASSERT_TRUE(AwaitMessage("newConnection"));
    ASSERT_TRUE(AwaitMessage("connected"));
    const Sent *t_accepted = Find("newConnection");
    ASSERT_EQ(t_accepted->parameters.size(), 2u);
    EXPECT_EQ(t_accepted->target, "A");
    EXPECT_EQ(t_accepted->parameters[1], t_port);
    EXPECT_EQ(Find("connected")->parameters, std::vector<std::string>{t_client_name});
    EXPECT_EQ(Find("connected")->target, "B");

    // Copied into a string of its own, because it is compared long after more messages have been
    // recorded.
    std::string t_server_name = t_accepted->parameters[0];
    // Searching backwards from position 0 is a test for a prefix. Only the address can be
    // foreseen, as the client's port is picked by the system.
    EXPECT_EQ(t_server_name.rfind("127.0.0.1:", 0), 0u);
    TQSocket *t_server = Lookup(t_server_name);
    ASSERT_NE(t_server, nullptr);

    // The read is queued before the client writes, so the line is delivered by message as soon as
    // its newline is in.
    EXPECT_EQ(TQSocketRead(t_server, context.object, 0, "\n", TQNAME("gotLine")), nullptr);
    TQSocketWrite(TQSTR("hello\n"), t_client, handles[1], TQNAME("sent"));
    ASSERT_TRUE(AwaitMessage("gotLine"));
    ASSERT_TRUE(AwaitMessage("sent"));
    EXPECT_EQ(Find("gotLine")->parameters, (std::vector<std::string>{t_server_name, "hello\n"}));
    EXPECT_EQ(Find("gotLine")->target, "A");
    EXPECT_EQ(Find("sent")->parameters, std::vector<std::string>{t_client_name});

    TQSocketWrite(TQSTR("HELLO\n"), t_server, handles[0], nullptr);
    EXPECT_EQ(Result(), "<none>");
    // Six is the exact length of "HELLO\n", so the read needs neither a terminator nor the end of
    // the stream.
    TQDataRef t_echo = TQSocketRead(t_client, context.object, 6, nullptr, nullptr);
    ASSERT_NE(t_echo, nullptr);
    EXPECT_EQ(SocketText(t_echo), "HELLO\n");
    TQValueRelease(t_echo);

    // The client's close ends the stream: the server's owner hears of it.
    t_client->close();
    ASSERT_TRUE(AwaitMessage("socketClosed"));
    EXPECT_EQ(Find("socketClosed")->parameters, std::vector<std::string>{t_server_name});
    EXPECT_FALSE(HasMessage("socketError"));
}

TEST_F(SocketsTest, FindsNamesCaselessly)
{
    uint16_t t_port;
    PlainListener(t_port);
    TQSocket *t_socket = Open("LocalHost:" + std::to_string(t_port) + "|Id", false, nullptr);
    ASSERT_NE(t_socket, nullptr);
    // The part after the bar belongs to the name: it is matched without regard to case too, and
    // the name without it finds nothing.
    EXPECT_EQ(Lookup("localhost:" + std::to_string(t_port) + "|id"), t_socket);
    EXPECT_EQ(Lookup("localhost:" + std::to_string(t_port)), nullptr);
}

TEST_F(SocketsTest, SynchronousOpenThatCannotBindReportsTwice)
{
    uint16_t t_target, t_taken;
    PlainListener(t_target);
    PlainListener(t_taken);
    TQStringRef t_local = nullptr;
    // The local address to bind to is one that another listener already holds, which makes the
    // bind fail while the target itself would accept.
    ASSERT_TRUE(TQStringFormat(t_local, "127.0.0.1:%d", int(t_taken)));
    std::string t_name = "127.0.0.1:" + std::to_string(t_target);
    // The failure shows at once, as a null socket and a result text, and once more as a
    // "socketError" message with the same text.
    EXPECT_EQ(Open(t_name, false, nullptr, handles[1], t_local), nullptr);
    TQValueRelease(t_local);
    EXPECT_EQ(Result(), "can't bind to local host and port");
    ASSERT_TRUE(AwaitMessage("socketError"));
    EXPECT_EQ(Find("socketError")->parameters,
              (std::vector<std::string>{t_name, "can't bind to local host and port"}));
    // A socket that failed to open must not stay in the table, where it would keep its name taken.
    EXPECT_EQ(TQSocketTableCount(), 0u);
}

TEST_F(SocketsTest, ListenerOnABusyPortCannotBind)
{
    uint16_t t_port;
    PlainListener(t_port);
    EXPECT_EQ(Listen(false, "accept", t_port), nullptr);
    EXPECT_EQ(Result(), "Error binding socket");
}

TEST_F(SocketsTest, RefusedConnectionIsAnErrorNotAConnection)
{
    uint16_t t_port;
    // Bound but not listening: connections to it are refused.
    PlainListener(t_port, false);
    std::string t_name = "127.0.0.1:" + std::to_string(t_port);
    // Opening succeeds even though nobody listens: the refusal is learned only when the engine
    // carries on with the connection, and then arrives as a message.
    ASSERT_NE(Open(t_name, false, "connected"), nullptr);
    ASSERT_TRUE(AwaitMessage("socketError"));
    EXPECT_EQ(Find("socketError")->parameters, (std::vector<std::string>{t_name, "can't connect to host"}));
    EXPECT_FALSE(HasMessage("connected"));
}

TEST_F(SocketsTest, ClosingWithPendingWritesFinishesThemSilently)
{
    uint16_t t_port;
    int t_listener = PlainListener(t_port);
    std::string t_name = "127.0.0.1:" + std::to_string(t_port);
    TQSocket *t_socket = Open(t_name, false, nullptr);
    ASSERT_NE(t_socket, nullptr);
    int t_peer = PlainAccept(t_listener);
    ASSERT_GE(t_peer, 0);

    // Not connected yet: the write waits for writability, the close for the write.
    TQSocketWrite(TQSTR("last words"), t_socket, handles[1], TQNAME("written"));
    t_socket->close();
    // Both must have happened: the write reported and the socket gone from the table. Either one
    // alone could come while the other is still outstanding.
    ASSERT_TRUE(RunUntil([&] { return Lookup(t_name) == nullptr && HasMessage("written"); }));

    std::string t_received;
    char t_chunk[64];
    ssize_t t_read;
    // The loop ends only when the read meets the end of the stream or an error, so it also depends
    // on the engine having closed its descriptor after the last bytes.
    while ((t_read = read(t_peer, t_chunk, sizeof(t_chunk))) > 0)
        t_received.append(t_chunk, size_t(t_read));
    EXPECT_EQ(t_received, "last words");
    EXPECT_TRUE(HasMessage("written"));
    // A close asked for by the script itself is not announced as one made by the peer.
    EXPECT_FALSE(HasMessage("socketClosed"));
    EXPECT_FALSE(HasMessage("socketError"));

    // The name is free again.
    EXPECT_NE(Open(t_name, false, nullptr), nullptr);
}

TEST_F(SocketsTest, SilentPeerTimesOutOncePerInterval)
{
    g_sockettimeoutinterval = 0.2;
    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 5, nullptr, TQNAME("gotData")), nullptr);
    // A second timeout shows that the first one neither cancelled the read nor stopped the clock.
    ASSERT_TRUE(RunUntil([&] { return Count("socketTimeout") >= 2; }));
    EXPECT_EQ(Find("socketTimeout")->parameters, std::vector<std::string>{SocketText(t_socket->name)});
    EXPECT_EQ(Find("socketTimeout")->target, "B");
    EXPECT_FALSE(HasMessage("gotData"));

    // The read is still queued and completes once the bytes come.
    ASSERT_EQ(write(t_peer, "12345", 5), 5);
    ASSERT_TRUE(AwaitMessage("gotData"));
    EXPECT_EQ(Find("gotData")->parameters[1], "12345");
}

TEST_F(SocketsTest, DatagramListenerKeepsOnePeerPerSender)
{
    TQSocket *t_listener = Listen(true, "gotDatagram");
    ASSERT_NE(t_listener, nullptr);
    std::string t_address = "127.0.0.1:" + PortOf(t_listener);
    TQSocket *t_first = Open(t_address, true, nullptr, handles[1]);
    // Both clients go to the same address, so the second needs the part after the bar to have a
    // name of its own.
    TQSocket *t_second = Open(t_address + "|two", true, nullptr, handles[2]);
    ASSERT_NE(t_first, nullptr);
    ASSERT_NE(t_second, nullptr);

    TQSocketWrite(TQSTR("ping"), t_first, handles[1], TQNAME("sentDatagram"));
    EXPECT_EQ(Result(), "<none>");
    ASSERT_TRUE(AwaitMessage("gotDatagram"));
    const Sent *t_got = Find("gotDatagram");
    ASSERT_EQ(t_got->parameters.size(), 3u);
    EXPECT_EQ(t_got->parameters[1], "ping");
    EXPECT_EQ(t_got->parameters[2], PortOf(t_listener));
    EXPECT_EQ(t_got->target, "A");
    std::string t_first_peer = t_got->parameters[0];
    EXPECT_TRUE(HasMessage("sentDatagram"));

    TQSocketWrite(TQSTR("ping"), t_second, handles[2], nullptr);
    // Both datagrams carry the same message name, so the wait goes by count. The second one is
    // then picked with index 1, counted from 0.
    ASSERT_TRUE(RunUntil([&] { return Count("gotDatagram") == 2; }));
    std::string t_second_peer = Find("gotDatagram", 1)->parameters[0];
    EXPECT_NE(t_first_peer, t_second_peer);
    // The listener, the two clients and one peer socket for each sender make five.
    EXPECT_EQ(TQSocketTableCount(), 5u);

    // A write to a peer socket goes to that sender only.
    TQExecContext t_first_context, t_second_context;
    t_first_context.object = handles[1];
    t_second_context.object = handles[2];
    EXPECT_EQ(TQSocketRead(t_first, t_first_context.object, 0, nullptr, TQNAME("gotReply")), nullptr);
    EXPECT_EQ(TQSocketRead(t_second, t_second_context.object, 0, nullptr, TQNAME("gotReply")), nullptr);
    TQSocket *t_peer = Lookup(t_second_peer);
    ASSERT_NE(t_peer, nullptr);
    // The peer has no descriptor of its own. It sends through the listener's, with the sender's
    // address as the destination.
    EXPECT_TRUE(t_peer->shared_descriptor);
    TQSocketWrite(TQSTR("pong"), t_peer, handles[0], nullptr);
    ASSERT_TRUE(AwaitMessage("gotReply"));
    const Sent *t_reply = Find("gotReply");
    EXPECT_EQ(t_reply->target, "C");
    // The third parameter is the receiving socket's full name, which tells the two clients apart
    // although the address in the first is the same for both.
    EXPECT_EQ(t_reply->parameters, (std::vector<std::string>{t_address, "pong", t_address + "|two"}));
}

// A peer socket lives on the listener's descriptor: once the listener is
// closed the peer must not write through whatever file takes that number.
TEST_F(SocketsTest, PeersOfAClosedDatagramListenerLoseItsDescriptor)
{
    TQSocket *t_listener = Listen(true, "gotDatagram");
    ASSERT_NE(t_listener, nullptr);
    std::string t_address = "127.0.0.1:" + PortOf(t_listener);
    TQSocket *t_sender = Open(t_address, true, nullptr, handles[1]);
    ASSERT_NE(t_sender, nullptr);
    TQSocketWrite(TQSTR("ping"), t_sender, handles[1], nullptr);
    ASSERT_TRUE(AwaitMessage("gotDatagram"));
    std::string t_peer_name = Find("gotDatagram")->parameters[0];
    TQSocket *t_peer = Lookup(t_peer_name);
    ASSERT_NE(t_peer, nullptr);

    // Noted before the close, since a closed socket's descriptor field no longer holds the number.
    int t_number = t_listener->descriptor;
    t_listener->close();
    // Another socket takes the number.
    int t_other = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(t_other, 0);
    // Placing another socket on exactly that number makes the reuse certain instead of leaving it
    // to the system's choice.
    ASSERT_EQ(dup2(t_other, t_number), t_number);
    close(t_other);
    plain.push_back(t_number);

    result->clear();
    TQSocketWrite(TQSTR("pong"), t_peer, handles[0], nullptr);
    // The write has to fail. Success would mean that the datagram went out through the unrelated
    // socket now behind the number.
    EXPECT_EQ(Result(), "error sending datagram");
    EXPECT_EQ(Lookup(t_peer_name), nullptr);
}

// A readiness report can be stale: polled for an earlier socket whose
// descriptor number a new, still connecting client took over.
TEST_F(SocketsTest, StaleWritabilityDoesNotConnectAClient)
{
    uint16_t t_port;
    int t_listener = PlainListener(t_port, false);
    // A full accept queue drops further attempts: the client stays connecting.
    ASSERT_EQ(listen(t_listener, 0), 0);
    // This plain connection takes up the place in the accept queue, so the engine's client behind
    // it gets no answer.
    int t_filler = socket(AF_INET, SOCK_STREAM, 0);
    plain.push_back(t_filler);
    sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    t_address.sin_port = htons(t_port);
    ASSERT_EQ(connect(t_filler, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)), 0);

    TQSocket *t_socket = Open("127.0.0.1:" + std::to_string(t_port), false, "connected");
    ASSERT_NE(t_socket, nullptr);
    // Still resolving, then connecting.
    t_socket->writePending();
    EXPECT_FALSE(t_socket->connected);
    ASSERT_TRUE(RunUntil([&] { return t_socket->state == kTQSocketStateConnecting; }));
    t_socket->writePending();
    EXPECT_FALSE(t_socket->connected);
    EXPECT_FALSE(HasMessage("connected"));
    EXPECT_FALSE(HasMessage("socketError"));

    // Room in the queue: the connection is made and announced.
    int t_first = accept(t_listener, nullptr, nullptr);
    ASSERT_GE(t_first, 0);
    plain.push_back(t_first);
    ASSERT_TRUE(AwaitMessage("connected"));
    EXPECT_TRUE(t_socket->connected);
}

TEST_F(SocketsTest, DeletingAnObjectEndsItsSockets)
{
    uint16_t t_port;
    PlainListener(t_port);
    std::string t_name = "127.0.0.1:" + std::to_string(t_port);
    TQSocket *t_kept = Open(t_name + "|kept", false, nullptr, handles[2]);
    TQSocket *t_ended = Open(t_name + "|ended", false, nullptr, handles[1]);
    ASSERT_NE(t_kept, nullptr);
    ASSERT_NE(t_ended, nullptr);
    // Only sockets owned by this object are to end: of two alike in address, the one belonging to
    // handles[2] keeps its descriptor.
    TQSocketTableCloseForObject(reinterpret_cast<TQObject *>(&objects[1]));
    // The descriptor goes at once, while the message comes later. The field is checked before the
    // engine runs again, as a closed socket may then be removed.
    EXPECT_EQ(t_ended->descriptor, 0);
    EXPECT_NE(t_kept->descriptor, 0);
    ASSERT_TRUE(AwaitMessage("socketClosed"));
    EXPECT_EQ(Find("socketClosed")->target, "B");
    EXPECT_EQ(Find("socketClosed")->parameters, std::vector<std::string>{t_name + "|ended"});
}

TEST_F(SocketsTest, ListenerCannotBeRead)
{
    TQSocket *t_listener = Listen(false, "accept");
    ASSERT_NE(t_listener, nullptr);
    EXPECT_EQ(TQSocketRead(t_listener, context.object, 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(Result(), "can't read from this socket");
    // The refusal comes before anything is queued, so no request is left on a socket that could
    // never serve it.
    EXPECT_EQ(t_listener->read_requests, nullptr);
}

TEST_F(SocketsTest, ServesDescriptorsAboveTheSelectLimit)
{
    // Push the sockets' descriptors past 1,024, where a select() set ends.
    rlimit t_limit;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &t_limit), 0);
    if (t_limit.rlim_max < 1200)
        GTEST_SKIP() << "descriptor limit too low";
    rlimit t_raised = t_limit;
    // Raises the soft limit only, to 4,096 or to the hard limit if that is lower. A process may do
    // this without special rights.
    t_raised.rlim_cur = std::min<rlim_t>(t_limit.rlim_max, 4096);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &t_raised), 0);
    std::vector<int> t_fillers;
    int t_null = open("/dev/null", O_RDONLY);
    // A duplicate takes the lowest free number, so repeating this fills every gap. Once 1,100 is
    // reached no lower number is free, and the sockets opened next must lie above it.
    while (t_null >= 0 && t_null < 1100)
    {
        t_fillers.push_back(t_null);
        t_null = dup(t_null);
    }
    if (t_null >= 0)
        t_fillers.push_back(t_null);

    int t_peer;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    EXPECT_GT(t_socket->descriptor, 1024);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "!", TQNAME("gotData")), nullptr);
    ASSERT_EQ(write(t_peer, "far away!", 9), 9);
    ASSERT_TRUE(AwaitMessage("gotData"));
    EXPECT_EQ(Find("gotData")->parameters[1], "far away!");

    for (int t_fd : t_fillers)
        close(t_fd);
    // The old limit returns after the fillers are closed, so tests that follow find the process as
    // it was.
    setrlimit(RLIMIT_NOFILE, &t_limit);
}

TEST_F(SocketsTest, LocalAndPeerAddresses)
{
    TQSocket *t_listener = Listen(false, "accept");
    ASSERT_NE(t_listener, nullptr);
    TQStringRef t_text = nullptr;
    // A listener has no peer, so the call returns false. It still hands back a text, an empty one,
    // which has to be released like any other.
    EXPECT_FALSE(TQSocketGetPeerAddress(t_listener, t_text));
    EXPECT_EQ(SocketText(t_text), "");
    TQValueRelease(t_text);
    ASSERT_TRUE(TQSocketGetLocalAddress(t_listener, t_text));
    // The all-interfaces address shows that the listener is not bound to loopback alone, although
    // the tests reach it that way.
    EXPECT_EQ(SocketText(t_text), "0.0.0.0");
    TQValueRelease(t_text);

    int t_peer;
    TQSocket *t_client = ConnectedPair(t_peer);
    ASSERT_NE(t_client, nullptr);
    ASSERT_TRUE(TQSocketGetPeerAddress(t_client, t_text));
    EXPECT_EQ(SocketText(t_text), "127.0.0.1");
    TQValueRelease(t_text);
}

}  // namespace
