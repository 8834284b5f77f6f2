// What the engine needs of the desktop platform layer, which sits above it:
// the platform's UI driver and its name resolver. The platform registers its
// table at start-up, before engine initialisation. Without one there is no
// desktop driver and no resolver: the operations fail and say so in the
// result.
#pragma once

#include "foundation/system-socket.h"
#include "foundation/value.h"

#include <cstdint>

class TQUIDriver;

// Once per address in the resolver's order, last set for the final one;
// returning false stops the walk. A failed lookup calls it once with
// (context, false, true, null, 0).
typedef bool (*TQResolveHostCallback)(void *context, bool success, bool last, const struct sockaddr *address,
                                      socklen_t address_length);

struct TQPlatformSeam
{
    // The desktop UI driver, not yet opened; null (with the reason in the
    // result) when there is none.
    TQUIDriver *(*create_ui_driver)();
    bool (*resolve_host_name)(const char *host, const char *service, int socket_type, bool wait,
                              TQResolveHostCallback callback, void *context);
    bool (*address_to_string)(const struct sockaddr *address, socklen_t address_length, bool lookup_name,
                              TQStringRef &r_text);
    bool (*parse_host_port)(TQStringRef text, TQStringRef &r_host, int32_t &r_port);
    bool (*parse_socket_address)(TQStringRef text, struct sockaddr_in &r_address);
    bool (*resolve_socket_address)(TQStringRef text, struct sockaddr_in &x_address, TQResolveHostCallback callback,
                                   void *context);
    bool (*resolve_host_port)(TQStringRef host, int32_t port, struct sockaddr_in &r_address);
};

// Null restores the table without a platform.
void TQEngineSetPlatformSeam(const TQPlatformSeam *seam);
[[nodiscard]] bool TQEnginePlatformSeamIsInstalled();
const TQPlatformSeam &TQEngineGetPlatformSeam();

// The platform's UI driver, not yet opened; null when it cannot be made.
[[nodiscard]] TQUIDriver *TQUIDriverCreate();

// ---- Name resolution, through the seam ----

// IPv4 only. Not waiting: true when the lookup was started; the callback runs
// later. Waiting: the lookup's success, the callback having run before the
// return. The context must stay valid until the callback has run.
[[nodiscard]] bool TQResolveHostName(const char *host, const char *service, int socket_type, bool wait,
                       TQResolveHostCallback callback, void *context);
// The numeric text of the address, or with lookup_name its host name (a
// waited reverse lookup). False when no text results.
[[nodiscard]] bool TQAddressToString(const struct sockaddr *address, socklen_t address_length, bool lookup_name,
                       TQStringRef &r_text);
// Splits "host:port" at the first colon. r_host is null when the host is
// empty, r_port -1 when there is no port. A port is a number or a service
// name of the built-in table, below 65,536. On failure the script's result
// names the fault and nothing is handed out.
[[nodiscard]] bool TQParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port);
// The text before any "|" as host and port (80 when none), resolved waiting
// into the first address found.
[[nodiscard]] bool TQParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address);
// As TQParseSocketAddress. With a callback the lookup runs in the background:
// x_address holds the family and the port parsed from the text, the callback
// receives the addresses, and the result tells whether the lookup started.
// Without one it waits and fills x_address with the first address.
[[nodiscard]] bool TQResolveSocketAddress(TQStringRef text, struct sockaddr_in &x_address, TQResolveHostCallback callback,
                            void *context);
// A host (null or empty: false) and a port (negative: false) resolved waiting.
[[nodiscard]] bool TQResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address);
