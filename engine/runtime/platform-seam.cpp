/*
 * Forwards driver creation and name resolution through one shared table of functions. The table
 * starts out holding fallbacks that fail, and setting another copies it whole over the current
 * one. Each public operation passes its arguments unchanged to the matching entry and returns the
 * answer as it is, so argument checks and output values are up to that entry.
 */
#include "engine/runtime/platform-seam.h"

#include "engine/runtime/script-outcome.h"

namespace
{

void SayNoPlatform(const char *what)
{
    TQScriptOutcomePutResult(what);
}

TQUIDriver *NoDriver()
{
    SayNoPlatform("no desktop user interface in this build (start with -u)");
    return nullptr;
}

// The callback never runs here, so false and the result text are all the caller gets.
bool NoHostName(const char *, const char *, int, bool, TQResolveHostCallback, void *)
{
    SayNoPlatform("no name resolver");
    return false;
}

// Unlike the other fallbacks, this one leaves the script's result alone; r_text is not written
// either.
bool NoAddressText(const struct sockaddr *, socklen_t, bool, TQStringRef &)
{
    return false;
}

bool NoHostPort(TQStringRef, TQStringRef &, int32_t &)
{
    SayNoPlatform("no name resolver");
    return false;
}

bool NoSocketAddress(TQStringRef, struct sockaddr_in &)
{
    SayNoPlatform("no name resolver");
    return false;
}

bool NoAsyncSocketAddress(TQStringRef, struct sockaddr_in &, TQResolveHostCallback, void *)
{
    SayNoPlatform("no name resolver");
    return false;
}

bool NoHostAndPort(TQStringRef, int32_t, struct sockaddr_in &)
{
    SayNoPlatform("no name resolver");
    return false;
}

// Filled by position, so the order must match the fields of TQPlatformSeam.
const TQPlatformSeam kNoPlatform = {NoDriver,          NoHostName,           NoAddressText, NoHostPort,
                                    NoSocketAddress,   NoAsyncSocketAddress, NoHostAndPort};
TQPlatformSeam s_platform = kNoPlatform;
bool s_platform_installed = false;

}  // namespace

void TQEngineSetPlatformSeam(const TQPlatformSeam *seam)
{
    // A copy, so the caller's table need not outlive the call. Every entry must be set: the
    // operations below call them without a null check.
    s_platform = seam != nullptr ? *seam : kNoPlatform;
    s_platform_installed = seam != nullptr;
}

bool TQEnginePlatformSeamIsInstalled()
{
    return s_platform_installed;
}

// Refers to the live table: a reference kept across a later set sees the new entries.
const TQPlatformSeam &TQEngineGetPlatformSeam()
{
    return s_platform;
}

TQUIDriver *TQUIDriverCreate()
{
    return s_platform.create_ui_driver();
}

bool TQResolveHostName(const char *host, const char *service, int socket_type, bool wait,
                       TQResolveHostCallback callback, void *context)
{
    return s_platform.resolve_host_name(host, service, socket_type, wait, callback, context);
}

bool TQAddressToString(const struct sockaddr *address, socklen_t address_length, bool lookup_name,
                       TQStringRef &r_text)
{
    return s_platform.address_to_string(address, address_length, lookup_name, r_text);
}

bool TQParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port)
{
    return s_platform.parse_host_port(text, r_host, r_port);
}

bool TQParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address)
{
    return s_platform.parse_socket_address(text, r_address);
}

bool TQResolveSocketAddress(TQStringRef text, struct sockaddr_in &x_address, TQResolveHostCallback callback,
                            void *context)
{
    return s_platform.resolve_socket_address(text, x_address, callback, context);
}

bool TQResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address)
{
    return s_platform.resolve_host_port(host, port, r_address);
}
