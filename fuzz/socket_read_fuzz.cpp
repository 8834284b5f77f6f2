// Drives a stream socket's read machinery with outside bytes over a plain
// socket pair (see socket-read-harness.h for the checks and the input).
#include "fuzz/socket-read-harness.h"

namespace
{

class PlainPeer : public fuzz::StreamPeer
{
public:
    explicit PlainPeer(int descriptor) : m_descriptor(descriptor) {}

    void Send(const std::string &bytes, std::string &x_sent) override
    {
        ssize_t t_sent = send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (t_sent > 0)
            x_sent.append(bytes, 0, size_t(t_sent));
    }

    void End(bool) override { shutdown(m_descriptor, SHUT_WR); }

private:
    int m_descriptor;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("socket_read_fuzz", size, 4096) || size < 1)
        return 0;
    int t_pair[2];
    fuzz::Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, t_pair) == 0, "socket pair not made");
    // Descriptor 0 means none to the socket layer.
    fuzz::Check(t_pair[0] != 0 && t_pair[1] != 0, "socket pair took descriptor 0");
    fcntl(t_pair[0], F_SETFL, O_NONBLOCK);
    fcntl(t_pair[1], F_SETFL, O_NONBLOCK);
    PlainPeer t_peer(t_pair[1]);
    fuzz::RunSocketReads(data, size, t_pair, t_peer, false);
    close(t_pair[1]);
    return fuzz::Finish();
}
