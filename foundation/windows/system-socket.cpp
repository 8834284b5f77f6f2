// Sockets on Windows: WinSock, started once, with its errors given to errno
// in the POSIX numbering the engine tests for.

#include "foundation/system-socket.h"

#include <atomic>
#include <cerrno>
#include <mutex>

namespace
{

// Gives the engine POSIX-like socket calls over WinSock, with sockets passed as int32_t and
// reported failures returned as -1 or false with the reason in errno. TQSSocketCreate starts
// WinSock on first use, and it and TQSSocketAccept send new handles through Prepare, which makes
// them non-blocking. Later calls widen the number again with Handle and translate errors through
// Failed and PosixError. Failed reads the thread's last WinSock error, so it must run before
// another WinSock call. A wake channel is a datagram socket connected to itself, which a signal
// makes readable.
std::once_flag s_started_once;
std::atomic<bool> s_started{false};

void StartWinSock()
{
    WSADATA t_data;
    // The outcome is stored and not tried again: after a failed start, TQSSocketsStart returns
    // false for the rest of the process.
    s_started.store(WSAStartup(MAKEWORD(2, 2), &t_data) == 0);
}

// Several codes share one POSIX number, so the mapping cannot be turned back: WSAECONNRESET and
// WSAECONNABORTED both give ECONNRESET, WSAESHUTDOWN and WSAENOTCONN both give EPIPE.
int PosixError(int wsa_error)
{
    switch (wsa_error)
    {
        case WSAEWOULDBLOCK:
            return EAGAIN;
        case WSAEINPROGRESS:
        case WSAEALREADY:
            return EINPROGRESS;
        case WSAEINTR:
            return EINTR;
        case WSAENOPROTOOPT:
            return ENOPROTOOPT;
        case WSAECONNRESET:
        case WSAECONNABORTED:
            return ECONNRESET;
        case WSAESHUTDOWN:
        case WSAENOTCONN:
            return EPIPE;
        case WSAECONNREFUSED:
            return ECONNREFUSED;
        case WSAETIMEDOUT:
            return ETIMEDOUT;
        case WSAEADDRINUSE:
            return EADDRINUSE;
        case WSAEADDRNOTAVAIL:
            return EADDRNOTAVAIL;
        case WSAENETUNREACH:
            return ENETUNREACH;
        case WSAEHOSTUNREACH:
            return EHOSTUNREACH;
        case WSAEMSGSIZE:
            return EMSGSIZE;
        case WSAENOTSOCK:
            return EBADF;
        case WSAEINVAL:
            return EINVAL;
        case WSAENOBUFS:
            return ENOBUFS;
        case WSAEMFILE:
            return EMFILE;
        default:
            // Anything else keeps WinSock's own number, so its text can still
            // be looked up.
            return wsa_error;
    }
}

// -1, with WinSock's reason in errno.
int Failed()
{
    errno = PosixError(WSAGetLastError());
    return -1;
}

// Takes over a new handle: it is returned on success and closed on failure, so callers have
// nothing to clean up. INVALID_SOCKET is reported with the error of the call that made it, so no
// WinSock call may come between the two.
int32_t Prepare(SOCKET socket)
{
    if (socket == INVALID_SOCKET)
        return Failed();
    // Best effort: a layered provider's handle may refuse the flag, and the
    // socket works either way.
    (void)SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    u_long t_non_blocking = 1;
    if (ioctlsocket(socket, FIONBIO, &t_non_blocking) != 0)
    {
        // The error is read first, since closesocket may replace it; t_error itself is just -1.
        int t_error = Failed();
        closesocket(socket);
        return t_error;
    }
    return int32_t(socket);
}

// Goes through uint32_t so that a negative number is not sign-extended into a 64-bit SOCKET: -16
// becomes 0xFFFFFFF0.
inline SOCKET Handle(int32_t socket)
{
    return SOCKET(uint32_t(socket));
}

// A stream socket whose connection is still being made, or was refused,
// answers recv with 0 under wine and with "not connected" on Windows, where
// POSIX answers "would block" or the connection's error. Neither is the
// peer's end of the stream.
bool ConnectionNotMade(SOCKET socket)
{
    int t_type = 0;
    int t_length = sizeof(t_type);
    // Datagram sockets leave here: they need no connection, and for them a receive of 0 is an
    // empty datagram.
    if (getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char *>(&t_type), &t_length) != 0 ||
        t_type != SOCK_STREAM)
        return false;
    struct sockaddr_storage t_peer;
    int t_peer_length = sizeof(t_peer);
    return getpeername(socket, reinterpret_cast<struct sockaddr *>(&t_peer), &t_peer_length) != 0 &&
           WSAGetLastError() == WSAENOTCONN;
}

// -1 with the connection's error, or "would block" while it is under way.
int ConnectionState(SOCKET socket)
{
    int t_error = 0;
    int t_length = sizeof(t_error);
    // Reading SO_ERROR also clears it, so the caller should keep the error it gets from this call.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&t_error), &t_length) != 0)
        return Failed();
    errno = t_error != 0 ? PosixError(t_error) : EAGAIN;
    return -1;
}

}  // namespace

bool TQSSocketsStart()
{
    std::call_once(s_started_once, StartWinSock);
    return s_started.load();
}

int32_t TQSSocketCreate(int family, int type)
{
    if (!TQSSocketsStart())
    {
        // Set by hand because there is no socket call whose error could be translated.
        errno = ENOSYS;
        return -1;
    }
    return Prepare(WSASocketW(family, type, 0, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT));
}

int32_t TQSSocketAccept(int32_t listener, struct sockaddr *r_address, socklen_t *x_length)
{
    return Prepare(accept(Handle(listener), r_address, x_length));
}

int TQSSocketConnect(int32_t socket, const struct sockaddr *address, socklen_t length)
{
    if (connect(Handle(socket), address, length) == 0)
        return 0;
    // A non-blocking connection under way is "would block" to WinSock.
    int t_error = WSAGetLastError();
    // Elsewhere WSAEWOULDBLOCK means try again and maps to EAGAIN; here it means that the
    // connection has begun, which POSIX reports as EINPROGRESS.
    errno = t_error == WSAEWOULDBLOCK ? EINPROGRESS : PosixError(t_error);
    return -1;
}

void TQSSocketClose(int32_t socket)
{
    closesocket(Handle(socket));
}

intptr_t TQSSocketReceive(int32_t socket, void *r_buffer, size_t size)
{
    // recv takes an int, so a larger size is capped at INT32_MAX and the caller gets at most that
    // much in one call.
    int t_count = recv(Handle(socket), static_cast<char *>(r_buffer), int(size > INT32_MAX ? INT32_MAX : size), 0);
    if (t_count > 0)
        return t_count;
    // Kept now, because ConnectionNotMade makes WinSock calls that may replace the last error.
    int t_error = t_count == 0 ? 0 : WSAGetLastError();
    // A connection under way gives -1 with EAGAIN and a refused one -1 with ECONNREFUSED. The
    // plain 0 below is left for the end of a stream or an empty datagram.
    if ((t_error == 0 || t_error == WSAENOTCONN) && ConnectionNotMade(Handle(socket)))
        return ConnectionState(Handle(socket));
    if (t_count == 0)
        return 0;
    errno = PosixError(t_error);
    return -1;
}

intptr_t TQSSocketReceiveFrom(int32_t socket, void *r_buffer, size_t size, struct sockaddr *r_from,
                              socklen_t *x_length)
{
    // An empty datagram gives 0, which is a success. One longer than the buffer fails with
    // EMSGSIZE.
    int t_count = recvfrom(Handle(socket), static_cast<char *>(r_buffer), int(size > INT32_MAX ? INT32_MAX : size),
                           0, r_from, x_length);
    return t_count == SOCKET_ERROR ? Failed() : t_count;
}

intptr_t TQSSocketSend(int32_t socket, const void *buffer, size_t size)
{
    // A non-blocking stream may take fewer bytes than asked, so the caller must go on from the
    // returned count.
    int t_count = send(Handle(socket), static_cast<const char *>(buffer), int(size > INT32_MAX ? INT32_MAX : size), 0);
    return t_count == SOCKET_ERROR ? Failed() : t_count;
}

intptr_t TQSSocketSendTo(int32_t socket, const void *buffer, size_t size, const struct sockaddr *to,
                         socklen_t length)
{
    int t_count = sendto(Handle(socket), static_cast<const char *>(buffer), int(size > INT32_MAX ? INT32_MAX : size),
                         0, to, length);
    return t_count == SOCKET_ERROR ? Failed() : t_count;
}

bool TQSSocketGetPendingCount(int32_t socket, uint32_t &r_count)
{
    u_long t_pending = 0;
    if (ioctlsocket(Handle(socket), FIONREAD, &t_pending) != 0)
    {
        Failed();
        return false;
    }
    r_count = uint32_t(t_pending);
    return true;
}

int TQSSocketSetOption(int32_t socket, int level, int name, int value)
{
    if (setsockopt(Handle(socket), level, name, reinterpret_cast<const char *>(&value), sizeof(value)) != 0)
        return Failed();
    return 0;
}

// Keeps two errors apart: false with errno set means that the query failed, while true gives the
// socket's own pending error in r_error, 0 for none.
bool TQSSocketGetError(int32_t socket, int &r_error)
{
    int t_error = 0;
    int t_length = sizeof(t_error);
    if (getsockopt(Handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&t_error), &t_length) != 0)
    {
        Failed();
        return false;
    }
    r_error = t_error == 0 ? 0 : PosixError(t_error);
    return true;
}

// Sets nothing and reports success. On Windows, SO_REUSEADDR would let a second socket bind a port
// in live use.
bool TQSSocketAllowAddressReuse(int32_t)
{
    return true;
}

// Changes the caller's entries: the urgent bits stay cleared in events after the call. The result
// is the number of entries with something to report, or 0 on timeout.
int TQSSocketPoll(struct pollfd *x_entries, uint32_t count, int timeout_ms)
{
    // WSAPoll refuses the whole call when an entry asks for urgent data.
    for (uint32_t i = 0; i < count; i++)
        x_entries[i].events &= short(~(POLLPRI | POLLRDBAND));
    int t_result = WSAPoll(x_entries, ULONG(count), timeout_ms);
    return t_result == SOCKET_ERROR ? Failed() : t_result;
}

bool TQSWakeChannelCreate(TQSWakeChannel &r_channel)
{
    int32_t t_socket = TQSSocketCreate(AF_INET, SOCK_DGRAM);
    if (t_socket < 0)
        return false;
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int t_length = sizeof(t_address);
    SOCKET t_handle = Handle(t_socket);
    // The order matters. Binding with port 0 lets the system pick a free port, getsockname reads
    // that port back into t_address, and only then can connect aim the socket at its own address.
    if (bind(t_handle, reinterpret_cast<struct sockaddr *>(&t_address), t_length) != 0 ||
        getsockname(t_handle, reinterpret_cast<struct sockaddr *>(&t_address), &t_length) != 0 ||
        connect(t_handle, reinterpret_cast<struct sockaddr *>(&t_address), t_length) != 0)
    {
        Failed();
        closesocket(t_handle);
        return false;
    }
    // Both ends are the same socket, so it must be closed only once.
    r_channel.read_end = t_socket;
    r_channel.write_end = t_socket;
    return true;
}

// The byte's value has no meaning; its arrival makes the read end readable. The result is ignored:
// if the buffer is full the send fails, but then datagrams are already waiting.
void TQSWakeChannelSignal(const TQSWakeChannel &channel)
{
    send(Handle(channel.write_end), "1", 1, 0);
}

// Takes one datagram, so two signals need two calls. With nothing waiting, the non-blocking recv
// returns at once.
void TQSWakeChannelDrain(const TQSWakeChannel &channel)
{
    char t_byte;
    recv(Handle(channel.read_end), &t_byte, 1, 0);
}
