// Host names to IPv4 addresses and back, and the "host:port" texts of socket
// commands.
//
// The system resolver blocks, so every lookup runs on a detached thread of
// its own and hands its answer to the main thread through the notification
// queue. A caller either waits for the answer (the main thread keeps running
// the UI driver's wait meanwhile, without dispatching) or receives it later
// through its callback. Every callback runs on the main thread.
#pragma once

#include "engine/runtime/notify.h"
#include "engine/runtime/platform-seam.h"
#include "foundation/value.h"

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>

// Runs on the detached thread; touches no foundation value.
typedef void (*TQThreadWorkCallback)(void *context);

// Runs work(context) on a new detached thread, then pushes
// completion(context) to the main thread as an ordinary notification. False
// when the thread cannot be started; nothing runs then.
[[nodiscard]] bool TQThreadRunDetached(TQThreadWorkCallback work, TQNotifyCallback completion, void *context);

// host is null on failure.
typedef void (*TQResolveAddressCallback)(void *context, bool success, const char *host);

// The reverse lookup of an address into a host name, as TQResolveHostName
// looks up names.
[[nodiscard]] bool TQResolveAddress(const struct sockaddr *address, socklen_t address_length, bool wait,
                      TQResolveAddressCallback callback, void *context);

// The machine's IPv4 interface addresses, one per line.
[[nodiscard]] bool TQListInterfaceAddresses(TQStringRef &r_text);

// Whether the socket layer can be used; always on this platform.
[[nodiscard]] bool TQSocketsAvailable();

// The implementations behind the engine's name-resolution seam: each does
// what the engine function of the same name without "Posix" promises.
[[nodiscard]] bool TQPosixResolveHostName(const char *host, const char *service, int socket_type, bool wait,
                            TQResolveHostCallback callback, void *context);
[[nodiscard]] bool TQPosixAddressToString(const struct sockaddr *address, socklen_t address_length, bool lookup_name,
                            TQStringRef &r_text);
[[nodiscard]] bool TQPosixParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port);
[[nodiscard]] bool TQPosixParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address);
[[nodiscard]] bool TQPosixResolveSocketAddress(TQStringRef text, struct sockaddr_in &x_address, TQResolveHostCallback callback,
                                 void *context);
[[nodiscard]] bool TQPosixResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address);
