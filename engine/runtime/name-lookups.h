// Host names to IPv4 addresses and back, and the "host:port" texts of socket
// commands, for every platform's name-resolution seam.
//
// The system resolver blocks, so every lookup runs on a detached thread of its
// own and hands its answer to the main thread through the notification queue.
// A caller either waits for the answer (the main thread keeps running the
// platform's wait meanwhile, without dispatching) or receives it later through
// its callback. Every callback runs on the main thread.
#pragma once

#include "engine/runtime/notify.h"
#include "engine/runtime/platform-seam.h"
#include "foundation/system-socket.h"
#include "foundation/value.h"

#include <cstdint>

// Runs on the detached thread; touches no foundation value.
typedef void (*TQThreadWorkCallback)(void *context);

// What the platform supplies.
struct TQNameLookupPlatform
{
    // Runs work(context) on a new detached thread, then pushes
    // completion(context) to the main thread as an ordinary notification.
    // False, with nothing run, when the thread cannot be started or the
    // queue that would carry the completion is not open.
    bool (*run_detached)(TQThreadWorkCallback work, TQNotifyCallback completion, void *context);
    // One slice of a waiting caller's wait, in which notifications run.
    void (*wait_slice)();
    // Whether sockets can be used now; when not, the result says why.
    bool (*sockets_available)();
};

// The platform registers its hooks at start-up; without them nothing is
// looked up.
void TQNameLookupSetPlatform(const TQNameLookupPlatform *platform);

// host is null on failure.
typedef void (*TQResolveAddressCallback)(void *context, bool success, const char *host);

// The reverse lookup of an address into a host name (the numeric form when no
// name is known), as TQNameLookupResolveHostName looks up names.
[[nodiscard]] bool TQNameLookupResolveAddress(const struct sockaddr *address, socklen_t address_length, bool wait,
                                              TQResolveAddressCallback callback, void *context);

// The implementations behind the engine's name-resolution seam: each does what
// the engine function of the same name without "NameLookup" promises.
[[nodiscard]] bool TQNameLookupResolveHostName(const char *host, const char *service, int socket_type, bool wait,
                                               TQResolveHostCallback callback, void *context);
[[nodiscard]] bool TQNameLookupAddressToString(const struct sockaddr *address, socklen_t address_length,
                                               bool lookup_name, TQStringRef &r_text);
[[nodiscard]] bool TQNameLookupParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port);
[[nodiscard]] bool TQNameLookupParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address);
[[nodiscard]] bool TQNameLookupResolveSocketAddress(TQStringRef text, struct sockaddr_in &x_address,
                                                    TQResolveHostCallback callback, void *context);
[[nodiscard]] bool TQNameLookupResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address);
