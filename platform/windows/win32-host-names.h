// Host names to IPv4 addresses and back on Windows, and the "host:port" texts
// of socket commands. The resolver blocks, so each lookup runs on a worker
// thread of its own, whose answer reaches the main thread through the
// notification queue; every callback runs on the main thread. A blocking
// caller keeps the engine's wait running meanwhile, without script messages.
#pragma once

#include "foundation/value.h"

#include <winsock2.h>
#include <ws2tcpip.h>

// Once per address in the resolver's order, last set for the final one;
// false stops the walk. A failed lookup calls it once with (context, false,
// true, null, 0).
typedef bool (*TQWin32LookupCallback)(void *context, bool success, bool last, const struct sockaddr *address,
                                      int address_length);
// The name is null on failure.
typedef void (*TQWin32NameCallback)(void *context, bool success, const char *name);

// "host:port" at the first colon; r_host null for an empty host, r_port -1
// without a port. A fault goes into the script's result and answers false.
[[nodiscard]] bool TQWin32ParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port);

// A forward lookup (IPv4). Blocking: the lookup's success, the callback having
// run. Not blocking: whether the lookup started.
[[nodiscard]] bool TQWin32LookupName(const char *host, const char *service, int socket_type, bool blocking,
                                     TQWin32LookupCallback callback, void *context);

// With lookup_name a reverse lookup on a worker thread (the numeric form when
// no name is known); without, the numeric text at once. The callback runs
// before a blocking call returns.
[[nodiscard]] bool TQWin32AddressToName(const struct sockaddr *address, int length, bool lookup_name, bool blocking,
                                        TQWin32NameCallback callback, void *context);
// The blocking form of TQWin32AddressToName as a string.
[[nodiscard]] bool TQWin32AddressToString(const struct sockaddr *address, int length, bool lookup_name,
                                          TQStringRef &r_text);

// The text before any "|" as host and port (80 when none). With a callback
// the lookup runs in the background: x_address holds the family and the port
// and the callback receives the addresses. Without one it waits and fills
// x_address with the first address found.
[[nodiscard]] bool TQWin32NameToAddress(TQStringRef text, struct sockaddr_in &x_address,
                                        TQWin32LookupCallback callback, void *context);
// The same, always waiting; r_address is set only on success.
[[nodiscard]] bool TQWin32ParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address);
// A host (null or empty: false) and a port (negative: false), waited for.
[[nodiscard]] bool TQWin32ResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address);
