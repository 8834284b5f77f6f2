// Sockets on POSIX systems.

#include "foundation/system-socket.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

// 0 is never handed out: callers keep it for "no descriptor".
int32_t AvoidZero(int t_fd)
{
    if (t_fd != 0)
        return t_fd;
    // The duplicate takes the lowest free descriptor from 1 up. It shares the non-blocking mode of
    // the original, but close-on-exec belongs to each descriptor and is asked for again. If
    // duplicating fails, the caller gets -1, the same as for a failed socket.
    int t_other = fcntl(t_fd, F_DUPFD_CLOEXEC, 1);
    ::close(t_fd);
    return t_other;
}

}  // namespace

bool TQSSocketsStart()
{
    return true;
}

int32_t TQSSocketCreate(int family, int type)
{
    // Setting both modes in the call itself leaves no moment in which another thread could start a
    // child that inherits the socket.
    int t_fd = socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return t_fd < 0 ? -1 : AvoidZero(t_fd);
}

int32_t TQSSocketAccept(int32_t listener, struct sockaddr *r_address, socklen_t *x_length)
{
    // An accepted socket does not inherit the listener's non-blocking mode on Linux, so it is
    // requested here.
    int t_fd = accept4(listener, r_address, x_length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return t_fd < 0 ? -1 : AvoidZero(t_fd);
}

int TQSSocketConnect(int32_t socket, const struct sockaddr *address, socklen_t length)
{
    // On a non-blocking socket a connection still under way shows as -1 with errno EINPROGRESS;
    // its outcome is read later through TQSSocketGetError.
    return connect(socket, address, length);
}

void TQSSocketClose(int32_t socket)
{
    ::close(socket);
}

intptr_t TQSSocketReceive(int32_t socket, void *r_buffer, size_t size)
{
    return read(socket, r_buffer, size);
}

intptr_t TQSSocketReceiveFrom(int32_t socket, void *r_buffer, size_t size, struct sockaddr *r_from,
                              socklen_t *x_length)
{
    return recvfrom(socket, r_buffer, size, 0, r_from, x_length);
}

intptr_t TQSSocketSend(int32_t socket, const void *buffer, size_t size)
{
    // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which ends the
    // process by default; with it the call fails with EPIPE.
    return send(socket, buffer, size, MSG_NOSIGNAL);
}

intptr_t TQSSocketSendTo(int32_t socket, const void *buffer, size_t size, const struct sockaddr *to,
                         socklen_t length)
{
    return sendto(socket, buffer, size, MSG_NOSIGNAL, to, length);
}

bool TQSSocketGetPendingCount(int32_t socket, uint32_t &r_count)
{
    int t_pending = 0;
    if (ioctl(socket, FIONREAD, &t_pending) != 0 || t_pending < 0)
        return false;
    r_count = uint32_t(t_pending);
    return true;
}

int TQSSocketSetOption(int32_t socket, int level, int name, int value)
{
    return setsockopt(socket, level, name, &value, sizeof(value));
}

bool TQSSocketGetError(int32_t socket, int &r_error)
{
    int t_error = 0;
    socklen_t t_length = sizeof(t_error);
    // Reading SO_ERROR also clears it, so a second call no longer sees the same error.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &t_error, &t_length) != 0)
        return false;
    r_error = t_error;
    return true;
}

bool TQSSocketAllowAddressReuse(int32_t socket)
{
    // The address option must succeed, while a system that does not know SO_REUSEPORT is accepted.
    // errno is meaningful there because it is read only after that call has failed.
    return TQSSocketSetOption(socket, SOL_SOCKET, SO_REUSEADDR, 1) == 0 &&
           (TQSSocketSetOption(socket, SOL_SOCKET, SO_REUSEPORT, 1) == 0 || errno == ENOPROTOOPT);
}

int TQSSocketPoll(struct pollfd *x_entries, uint32_t count, int timeout_ms)
{
    // A negative timeout waits without limit and 0 returns at once.
    return poll(x_entries, nfds_t(count), timeout_ms);
}

bool TQSWakeChannelCreate(TQSWakeChannel &r_channel)
{
    int t_pipe[2];
    if (pipe2(t_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    r_channel.read_end = t_pipe[0];
    r_channel.write_end = t_pipe[1];
    return true;
}

void TQSWakeChannelSignal(const TQSWakeChannel &channel)
{
    // The result can be ignored when the pipe is full, as its read end is then readable already.
    ssize_t t_written = write(channel.write_end, "1", 1);
    (void)t_written;
}

void TQSWakeChannelDrain(const TQSWakeChannel &channel)
{
    char t_byte;
    ssize_t t_read = read(channel.read_end, &t_byte, 1);
    (void)t_read;
}
