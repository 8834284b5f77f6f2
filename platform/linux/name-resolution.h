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
#include "foundation/value.h"

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>

// Runs on the detached thread; touches no foundation value.
typedef void (*TQThreadWorkCallback)(void *context);

// Runs work(context) on a new detached thread, then pushes
// completion(context) to the main thread as an ordinary notification. False
// when the thread cannot be started; nothing runs then.
bool TQThreadRunDetached(TQThreadWorkCallback work, TQNotifyCallback completion, void *context);

// Once per address in the resolver's order, last set for the final one;
// returning false stops the walk. A failed lookup calls it once with
// (context, false, true, null, 0).
typedef bool (*TQResolveHostCallback)(void *context, bool success, bool last, const struct sockaddr *address,
                                      socklen_t address_length);
// host is null on failure.
typedef void (*TQResolveAddressCallback)(void *context, bool success, const char *host);

// IPv4 only. Not waiting: true when the lookup was started; the callback runs
// later. Waiting: the lookup's success, the callback having run before the
// return. The context must stay valid until the callback has run.
bool TQResolveHostName(const char *host, const char *service, int socket_type, bool wait,
                       TQResolveHostCallback callback, void *context);
// The reverse lookup of an address into a host name, in the same manner.
bool TQResolveAddress(const struct sockaddr *address, socklen_t address_length, bool wait,
                      TQResolveAddressCallback callback, void *context);

// The numeric text of the address, or with lookup_name its host name (a
// waited reverse lookup). False when no text results.
bool TQAddressToString(const struct sockaddr *address, socklen_t address_length, bool lookup_name,
                       TQStringRef &r_text);

// Splits "host:port" at the first colon. r_host is null when the host is
// empty, r_port -1 when there is no port. A port is a number or a service
// name of the built-in table, below 65,536. On failure the script's result
// names the fault and nothing is handed out.
bool TQParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port);

// The text before any "|" as host and port (80 when none), resolved waiting
// into the first address found.
bool TQParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address);

// As TQParseSocketAddress. With a callback the lookup runs in the background:
// x_address holds the family and the port parsed from the text, the callback
// receives the addresses, and the result tells whether the lookup started.
// Without one it waits and fills x_address with the first address.
bool TQResolveSocketAddress(TQStringRef text, struct sockaddr_in &x_address, TQResolveHostCallback callback,
                            void *context);

// A host (null or empty: false) and a port (negative: false) resolved waiting.
bool TQResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address);

// The machine's IPv4 interface addresses, one per line.
bool TQListInterfaceAddresses(TQStringRef &r_text);

// Whether the socket layer can be used; always on this platform.
bool TQSocketsAvailable();
