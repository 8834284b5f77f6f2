// Datagram sockets reading outside datagrams over the loopback interface: a
// listener that makes a peer socket for every new sender, and a client
// connected to one sender. Senders bound to several loopback addresses send
// the datagrams the input holds (empty ones too); the sockets read them when
// the input says. Every message names the datagram's true sender and brings
// its bytes whole and in order; the listener makes exactly one peer per
// sender; the client's peer address is its sender's; a peer made by the
// listener has none.
//
// Input: operations, each a byte (low two bits the operation, the rest its
// sender or socket) and its operands.
#include "fuzz/socket-fuzz.h"

#include "engine/runtime/host-names.h"
#include "engine/runtime/sockets.h"
#include "platform/linux/seams.h"

#include <arpa/inet.h>
#include <deque>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using fuzz::Check;

namespace
{

constexpr int kSenders = 4;

struct Datagram
{
    std::string sender;
    std::string bytes;
};

// A UDP socket bound to a loopback address; its name as the engine writes it.
int BoundSocket(const char *address, std::string &r_name)
{
    int t_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (t_fd <= 0)
        return -1;
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    inet_pton(AF_INET, address, &t_address.sin_addr);
    socklen_t t_length = sizeof(t_address);
    if (bind(t_fd, reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address)) != 0 ||
        getsockname(t_fd, reinterpret_cast<struct sockaddr *>(&t_address), &t_length) != 0)
    {
        close(t_fd);
        return -1;
    }
    r_name = std::string(address) + ":" + std::to_string(ntohs(t_address.sin_port));
    return t_fd;
}

struct sockaddr_in AddressOf(int descriptor)
{
    struct sockaddr_in t_address = {};
    socklen_t t_length = sizeof(t_address);
    Check(getsockname(descriptor, reinterpret_cast<struct sockaddr *>(&t_address), &t_length) == 0, "no address");
    return t_address;
}

int s_senders[kSenders];
std::string s_sender_names[kSenders];
TQObjectHandle *s_owner = nullptr;

// What each receiving socket is still to be given, by its name.
std::map<std::string, std::deque<Datagram>> s_expected;

class Events : public fuzz::SocketEvents
{
public:
    void Scheduled(TQNameRef message, TQParameter *parameters) override
    {
        Check(message == TQNAME("gotDatagram"), "unexpected scheduled message");
        Check(parameters != nullptr && parameters->next != nullptr && parameters->next->next != nullptr,
              "a datagram message lacks parameters");
        std::string t_receiver = fuzz::ValueText(parameters->next->next->value);
        std::deque<Datagram> &t_queue = s_expected[t_receiver];
        Check(!t_queue.empty(), "a datagram nobody sent");
        Check(fuzz::ValueText(parameters->value) == t_queue.front().sender, "a datagram names the wrong sender");
        Check(fuzz::DataText(parameters->next->value) == t_queue.front().bytes, "a datagram's bytes changed");
        t_queue.pop_front();
    }

    void Posted(const std::string &message, TQStringRef, TQStringRef) override
    {
        Check(message == "socketError" || message == "socketClosed", "unexpected posted message");
    }
};

bool Start()
{
    TQPlatformRegisterSeams();
    s_owner = fuzz::StartSocketEngine();
    static Events s_events;
    fuzz::g_socket_events = &s_events;
    static const char *const kAddresses[kSenders] = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.1"};
    for (int i = 0; i < kSenders; i++)
        if ((s_senders[i] = BoundSocket(kAddresses[i], s_sender_names[i])) < 0)
            return false;
    return s_owner != nullptr;
}

TQSocket *MakeSocket(int descriptor, const std::string &name, bool accepting)
{
    TQSocket *t_socket = new TQSocket;
    Check(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(name.data()), uindex_t(name.size()),
                                      t_socket->name),
          "no name");
    t_socket->end_host = static_cast<TQNameRef>(TQValueRetain(kTQEmptyName));
    t_socket->message = static_cast<TQNameRef>(TQValueRetain(TQNAME("gotDatagram")));
    t_socket->owner = s_owner->retain();
    t_socket->descriptor = descriptor;
    t_socket->datagram = true;
    t_socket->accepting = accepting;
    t_socket->connected = !accepting;
    t_socket->deadline = fuzz::g_socket_now + g_sockettimeoutinterval;
    return t_socket;
}

bool Readable(int descriptor)
{
    struct pollfd t_poll = {descriptor, POLLIN, 0};
    return poll(&t_poll, 1, 0) == 1;
}

// Reads until nothing is left, as the polling thread's readiness would.
void Drain(TQSocket *socket, int limit)
{
    for (int i = 0; i < limit && socket->descriptor != 0 && Readable(socket->descriptor); i++)
        socket->readAvailable();
}

// The peer sockets the listener made, by name.
std::map<std::string, int> PeerCounts(const TQSocket *listener)
{
    std::map<std::string, int> t_counts;
    for (uindex_t i = 0; i < TQSocketTableCount(); i++)
    {
        TQSocket *t_peer = TQSocketTableGet(i);
        Check(t_peer->shared_descriptor && t_peer->descriptor == listener->descriptor,
              "a peer does not share the listener's descriptor");
        t_counts[fuzz::ValueText(t_peer->name)]++;
        TQStringRef t_address = nullptr;
        // An unconnected datagram socket has no peer of its own.
        Check(!TQSocketGetPeerAddress(t_peer, t_address) && TQStringIsEmpty(t_address), "a made peer has an address");
        TQValueRelease(t_address);
    }
    return t_counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("datagram_fuzz", size, 1 << 16))
        return 0;
    static const bool s_started = Start();
    Check(s_started, "start-up failed");

    std::string t_listener_name, t_client_name;
    int t_listener_fd = BoundSocket("127.0.0.1", t_listener_name);
    int t_client_fd = BoundSocket("127.0.0.1", t_client_name);
    Check(t_listener_fd > 0 && t_client_fd > 0, "sockets not made");
    // The client talks to the first sender only.
    struct sockaddr_in t_first = AddressOf(s_senders[0]);
    Check(connect(t_client_fd, reinterpret_cast<struct sockaddr *>(&t_first), sizeof(t_first)) == 0,
          "client not connected");
    TQSocket *t_listener = MakeSocket(t_listener_fd, t_listener_name, true);
    TQSocket *t_client = MakeSocket(t_client_fd, t_client_name, false);
    struct sockaddr_in t_targets[2] = {AddressOf(t_listener_fd), AddressOf(t_client_fd)};
    const std::string *t_target_names[2] = {&t_listener_name, &t_client_name};

    fuzz::Input t_input(data, size);
    while (t_input.Left() > 0)
    {
        uint8_t t_op = t_input.Byte();
        int t_sender = (t_op >> 2) % kSenders;
        switch (t_op & 3)
        {
        case 0:
        {
            // Only the first sender reaches the client: its connection drops
            // the others.
            int t_target = (t_op & 0x80) != 0 && t_sender == 0 ? 1 : 0;
            size_t t_length = size_t(t_input.Byte()) * 8 + t_input.Byte() % 8;
            std::string t_bytes = t_input.Take(t_length);
            // The system drops datagrams a full receive queue has no room
            // for: the receiver takes what waits before it fills.
            TQSocket *t_receiver = t_target == 0 ? t_listener : t_client;
            if (s_expected[*t_target_names[t_target]].size() >= 64)
                Drain(t_receiver, 1 << 20);
            ssize_t t_sent = sendto(s_senders[t_sender], t_bytes.data(), t_bytes.size(), 0,
                                    reinterpret_cast<const struct sockaddr *>(&t_targets[t_target]),
                                    sizeof(t_targets[t_target]));
            if (t_sent == ssize_t(t_bytes.size()))
                s_expected[*t_target_names[t_target]].push_back({s_sender_names[t_sender], t_bytes});
            break;
        }
        case 1:
            Drain(t_listener, 1 + (t_op >> 2));
            break;
        case 2:
            Drain(t_client, 1 + (t_op >> 2));
            break;
        default:
        {
            TQStringRef t_address = nullptr;
            Check(TQSocketGetPeerAddress(t_client, t_address), "the client has no peer address");
            // The address alone, without the port.
            Check(fuzz::ValueText(t_address) == s_sender_names[0].substr(0, s_sender_names[0].find(':')),
                  "the client's peer address is not its sender's");
            TQValueRelease(t_address);
            break;
        }
        }
    }
    Drain(t_listener, 1 << 20);
    Drain(t_client, 1 << 20);
    for (const auto &t_entry : s_expected)
        Check(t_entry.second.empty(), "a datagram sent was never delivered");
    for (const auto &t_count : PeerCounts(t_listener))
        Check(t_count.second == 1, "two peers for one sender");

    // The peers go one by one, so that the polling thread lives on for the
    // next input.
    while (TQSocketTableCount() > 0)
        TQSocketListDelete(TQSocketTableCount() - 1);
    delete t_listener;
    delete t_client;
    s_expected.clear();
    fuzz::g_socket_result->clear();
    return fuzz::Finish();
}
