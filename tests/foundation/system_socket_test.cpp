#include "foundation/system-socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{

// The cap only keeps a broken build from hanging.
constexpr int kWaitMs = 10000;

struct Socket
{
    explicit Socket(int32_t descriptor) : fd(descriptor) {}
    ~Socket()
    {
        if (fd > 0)
            TQSSocketClose(fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int32_t fd;
};

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in t_address;
    memset(&t_address, 0, sizeof(t_address));
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    t_address.sin_port = htons(port);
    return t_address;
}

// Binds to a port the system chooses and answers it.
uint16_t BindLoopback(int32_t socket)
{
    sockaddr_in t_address = Loopback(0);
    if (bind(socket, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)) != 0)
        return 0;
    socklen_t t_length = sizeof(t_address);
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&t_address), &t_length) != 0)
        return 0;
    return ntohs(t_address.sin_port);
}

bool WaitFor(int32_t socket, short events, int timeout_ms = kWaitMs)
{
    pollfd t_entry = TQSSocketPollEntry(socket, events);
    return TQSSocketPoll(&t_entry, 1, timeout_ms) == 1 && (t_entry.revents & (events | POLLERR | POLLHUP)) != 0;
}

TEST(SystemSocketTest, LoopbackStreamCarriesBytesBothWaysAndShowsTheEnd)
{
    ASSERT_TRUE(TQSSocketsStart());
    Socket t_listener(TQSSocketCreate(AF_INET, SOCK_STREAM));
    ASSERT_GT(t_listener.fd, 0);
    uint16_t t_port = BindLoopback(t_listener.fd);
    ASSERT_NE(t_port, 0);
    ASSERT_EQ(listen(t_listener.fd, 4), 0);

    // Nothing waits to be accepted yet: a non-blocking listener says so.
    sockaddr_in t_peer;
    socklen_t t_peer_length = sizeof(t_peer);
    EXPECT_EQ(TQSSocketAccept(t_listener.fd, reinterpret_cast<sockaddr *>(&t_peer), &t_peer_length), -1);
    EXPECT_EQ(errno, EAGAIN);

    Socket t_client(TQSSocketCreate(AF_INET, SOCK_STREAM));
    ASSERT_GT(t_client.fd, 0);
    sockaddr_in t_server = Loopback(t_port);
    int t_connected = TQSSocketConnect(t_client.fd, reinterpret_cast<sockaddr *>(&t_server), sizeof(t_server));
    if (t_connected != 0)
    {
        EXPECT_EQ(errno, EINPROGRESS);
    }
    ASSERT_TRUE(WaitFor(t_client.fd, POLLOUT));
    int t_error = -1;
    ASSERT_TRUE(TQSSocketGetError(t_client.fd, t_error));
    EXPECT_EQ(t_error, 0);

    ASSERT_TRUE(WaitFor(t_listener.fd, POLLIN));
    t_peer_length = sizeof(t_peer);
    Socket t_served(TQSSocketAccept(t_listener.fd, reinterpret_cast<sockaddr *>(&t_peer), &t_peer_length));
    ASSERT_GT(t_served.fd, 0);

    // The accepted socket does not block either.
    char t_buffer[16];
    EXPECT_EQ(TQSSocketReceive(t_served.fd, t_buffer, sizeof(t_buffer)), -1);
    EXPECT_EQ(errno, EAGAIN);

    ASSERT_EQ(TQSSocketSend(t_client.fd, "hello", 5), 5);
    ASSERT_TRUE(WaitFor(t_served.fd, POLLIN));
    uint32_t t_pending = 0;
    ASSERT_TRUE(TQSSocketGetPendingCount(t_served.fd, t_pending));
    EXPECT_EQ(t_pending, 5u);
    ASSERT_EQ(TQSSocketReceive(t_served.fd, t_buffer, sizeof(t_buffer)), 5);
    EXPECT_EQ(std::string(t_buffer, 5), "hello");

    ASSERT_EQ(TQSSocketSend(t_served.fd, "back", 4), 4);
    ASSERT_TRUE(WaitFor(t_client.fd, POLLIN));
    ASSERT_EQ(TQSSocketReceive(t_client.fd, t_buffer, sizeof(t_buffer)), 4);
    EXPECT_EQ(std::string(t_buffer, 4), "back");

    // The client's end reads as the end of the stream.
    TQSSocketClose(t_client.fd);
    t_client.fd = 0;
    ASSERT_TRUE(WaitFor(t_served.fd, POLLIN));
    EXPECT_EQ(TQSSocketReceive(t_served.fd, t_buffer, sizeof(t_buffer)), 0);
}

TEST(SystemSocketTest, ConnectionToAClosedPortFailsThroughItsSocketError)
{
    ASSERT_TRUE(TQSSocketsStart());
    // A port that was just bound and closed has no listener.
    uint16_t t_port;
    {
        Socket t_probe(TQSSocketCreate(AF_INET, SOCK_STREAM));
        ASSERT_GT(t_probe.fd, 0);
        t_port = BindLoopback(t_probe.fd);
        ASSERT_NE(t_port, 0);
    }
    Socket t_client(TQSSocketCreate(AF_INET, SOCK_STREAM));
    ASSERT_GT(t_client.fd, 0);
    sockaddr_in t_server = Loopback(t_port);
    int t_connected = TQSSocketConnect(t_client.fd, reinterpret_cast<sockaddr *>(&t_server), sizeof(t_server));
    int t_error = errno;
    if (t_connected == 0 || t_error == EINPROGRESS)
    {
        ASSERT_TRUE(WaitFor(t_client.fd, POLLOUT));
        ASSERT_TRUE(TQSSocketGetError(t_client.fd, t_error));
    }
    EXPECT_EQ(t_error, ECONNREFUSED);
}

TEST(SystemSocketTest, DatagramsNameTheirSender)
{
    ASSERT_TRUE(TQSSocketsStart());
    Socket t_receiver(TQSSocketCreate(AF_INET, SOCK_DGRAM));
    Socket t_sender(TQSSocketCreate(AF_INET, SOCK_DGRAM));
    ASSERT_GT(t_receiver.fd, 0);
    ASSERT_GT(t_sender.fd, 0);
    uint16_t t_port = BindLoopback(t_receiver.fd);
    uint16_t t_sender_port = BindLoopback(t_sender.fd);
    ASSERT_NE(t_port, 0);
    ASSERT_NE(t_sender_port, 0);

    sockaddr_in t_to = Loopback(t_port);
    ASSERT_EQ(TQSSocketSendTo(t_sender.fd, "ping", 4, reinterpret_cast<sockaddr *>(&t_to), sizeof(t_to)), 4);
    ASSERT_TRUE(WaitFor(t_receiver.fd, POLLIN));
    char t_buffer[16];
    sockaddr_in t_from;
    socklen_t t_from_length = sizeof(t_from);
    ASSERT_EQ(TQSSocketReceiveFrom(t_receiver.fd, t_buffer, sizeof(t_buffer), reinterpret_cast<sockaddr *>(&t_from),
                                   &t_from_length),
              4);
    EXPECT_EQ(std::string(t_buffer, 4), "ping");
    EXPECT_EQ(ntohs(t_from.sin_port), t_sender_port);
    EXPECT_EQ(TQSSocketSetOption(t_sender.fd, SOL_SOCKET, SO_BROADCAST, 1), 0);
}

TEST(SystemSocketTest, WakeChannelIsReadableFromSignalUntilDrained)
{
    TQSWakeChannel t_channel;
    ASSERT_TRUE(TQSWakeChannelCreate(t_channel));
    EXPECT_FALSE(WaitFor(t_channel.read_end, POLLIN, 0));

    TQSWakeChannelSignal(t_channel);
    TQSWakeChannelSignal(t_channel);
    EXPECT_TRUE(WaitFor(t_channel.read_end, POLLIN));
    // Every signal is a wake of its own.
    TQSWakeChannelDrain(t_channel);
    EXPECT_TRUE(WaitFor(t_channel.read_end, POLLIN));
    TQSWakeChannelDrain(t_channel);
    EXPECT_FALSE(WaitFor(t_channel.read_end, POLLIN, 0));

    // The channel serves a poll of several entries, as the socket thread's.
    Socket t_other(TQSSocketCreate(AF_INET, SOCK_DGRAM));
    ASSERT_GT(t_other.fd, 0);
    ASSERT_NE(BindLoopback(t_other.fd), 0);
    pollfd t_entries[2] = {TQSSocketPollEntry(t_other.fd, POLLIN | POLLPRI),
                           TQSSocketPollEntry(t_channel.read_end, POLLIN)};
    TQSWakeChannelSignal(t_channel);
    ASSERT_EQ(TQSSocketPoll(t_entries, 2, kWaitMs), 1);
    EXPECT_EQ(t_entries[0].revents, 0);
    EXPECT_NE(t_entries[1].revents & POLLIN, 0);
    TQSWakeChannelDrain(t_channel);

    TQSSocketClose(t_channel.read_end);
    if (t_channel.write_end != t_channel.read_end)
        TQSSocketClose(t_channel.write_end);
}

}  // namespace
