#pragma once
// Sockets: the system's socket headers, and the calls whose form differs
// between POSIX sockets and WinSock. A descriptor is an int32_t on both (a
// WinSock handle is a kernel handle, whose significant bits fit in 32); -1 is
// none, and 0 is never handed out, so callers may keep 0 for "closed".
// Failed calls leave the reason in errno in the POSIX numbering (EAGAIN,
// EINPROGRESS, EINTR, EPIPE, ECONNRESET ...) on every system.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#if !defined(WIN32_LEAN_AND_MEAN)
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
// POSIX's names for the halves of a connection that shutdown() ends.
#define SHUT_RD SD_RECEIVE
#define SHUT_WR SD_SEND
#define SHUT_RDWR SD_BOTH
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#endif

// Starts the system's socket library once per process (WinSock); true when
// it runs. Every call below starts it too.
[[nodiscard]] bool TQSSocketsStart();

// A new socket of the family and type (SOCK_STREAM, SOCK_DGRAM), non-blocking
// and not inherited by child processes; -1 on failure.
[[nodiscard]] int32_t TQSSocketCreate(int family, int type);
// The next connection of a listener as a socket like those of
// TQSSocketCreate; -1 when there is none.
[[nodiscard]] int32_t TQSSocketAccept(int32_t listener, struct sockaddr *r_address, socklen_t *x_length);
// 0 once connected; -1 with errno EINPROGRESS while the connection is made
// in the background.
int TQSSocketConnect(int32_t socket, const struct sockaddr *address, socklen_t length);
void TQSSocketClose(int32_t socket);

// The calls never raise a signal for a peer that has gone (EPIPE instead).
intptr_t TQSSocketReceive(int32_t socket, void *r_buffer, size_t size);
intptr_t TQSSocketReceiveFrom(int32_t socket, void *r_buffer, size_t size, struct sockaddr *r_from,
                              socklen_t *x_length);
intptr_t TQSSocketSend(int32_t socket, const void *buffer, size_t size);
intptr_t TQSSocketSendTo(int32_t socket, const void *buffer, size_t size, const struct sockaddr *to,
                         socklen_t length);

// The bytes (for a datagram socket: of the next datagram, or more) that a
// read takes without waiting.
[[nodiscard]] bool TQSSocketGetPendingCount(int32_t socket, uint32_t &r_count);
// 0 on success, as setsockopt.
int TQSSocketSetOption(int32_t socket, int level, int name, int value);
// The failure of a connection made in the background (SO_ERROR); 0 when none.
[[nodiscard]] bool TQSSocketGetError(int32_t socket, int &r_error);
// Lets a socket bind to a local address that a closed one still holds. On
// Windows, where SO_REUSEADDR would let another program take over a port in
// use, a port being closed is free to bind anyway, so nothing is set there.
[[nodiscard]] bool TQSSocketAllowAddressReuse(int32_t socket);

// poll() over sockets (WSAPoll on Windows, which knows no urgent-data
// condition: POLLPRI is never reported there).
int TQSSocketPoll(struct pollfd *x_entries, uint32_t count, int timeout_ms);
inline struct pollfd TQSSocketPollEntry(int32_t descriptor, short events)
{
    struct pollfd t_entry;
    t_entry.fd = descriptor;
    t_entry.events = events;
    t_entry.revents = 0;
    return t_entry;
}

// A wake channel: signalling it makes its descriptor readable for
// TQSSocketPoll until it is drained. A pipe on POSIX; on Windows, whose
// poll takes sockets only, a loopback datagram socket that sends to itself.
struct TQSWakeChannel
{
    int32_t read_end = -1;
    int32_t write_end = -1;
};
[[nodiscard]] bool TQSWakeChannelCreate(TQSWakeChannel &r_channel);
// A channel that is already full holds a wake.
void TQSWakeChannelSignal(const TQSWakeChannel &channel);
// Takes one wake.
void TQSWakeChannelDrain(const TQSWakeChannel &channel);
