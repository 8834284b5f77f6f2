// Each request record is touched by its thread only before the push of its
// completion, and by the main thread only after it: the notification queue
// orders the hand-over.

#include "engine/runtime/name-lookups.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/script-outcome.h"
#include "engine/runtime/service-ports.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>
#include <new>

namespace
{

bool NoThread(TQThreadWorkCallback, TQNotifyCallback, void *)
{
    return false;
}

void NoWait()
{
}

bool NoSockets()
{
    TQScriptOutcomePutResult("no name resolver");
    return false;
}

const TQNameLookupPlatform kNoPlatform = {NoThread, NoWait, NoSockets};
TQNameLookupPlatform s_platform = kNoPlatform;

void PutResult(const char *text)
{
    TQScriptOutcomePutResult(text);
}

void WaitSlice()
{
    s_platform.wait_slice();
}

// ---- forward lookups ----

struct HostRequest
{
    char *host;
    char *service;
    int socket_type;
    bool success;
    struct addrinfo *addresses;
    bool waiting;
    bool done;
    TQResolveHostCallback callback;
    void *context;
};

void FreeHostRequest(HostRequest *request)
{
    delete[] request->host;
    delete[] request->service;
    delete request;
}

void HostWork(void *context)
{
    HostRequest *t_request = static_cast<HostRequest *>(context);
    struct addrinfo t_hints;
    memset(&t_hints, 0, sizeof(t_hints));
    t_hints.ai_family = AF_INET;
    t_hints.ai_socktype = t_request->socket_type;
    t_request->addresses = nullptr;
    t_request->success = getaddrinfo(t_request->host, t_request->service, &t_hints, &t_request->addresses) == 0;
}

void HostCompletion(void *context)
{
    HostRequest *t_request = static_cast<HostRequest *>(context);
    if (t_request->success)
    {
        for (struct addrinfo *t_entry = t_request->addresses; t_entry != nullptr; t_entry = t_entry->ai_next)
            if (!t_request->callback(t_request->context, true, t_entry->ai_next == nullptr, t_entry->ai_addr,
                                     t_entry->ai_addrlen))
                break;
        freeaddrinfo(t_request->addresses);
        t_request->addresses = nullptr;
    }
    else
        t_request->callback(t_request->context, false, true, nullptr, 0);

    if (t_request->waiting)
        t_request->done = true;
    else
        FreeHostRequest(t_request);
}

// ---- reverse lookups ----

struct AddressRequest
{
    struct sockaddr_storage address;
    socklen_t address_length;
    bool success;
    char *host;
    bool waiting;
    bool done;
    TQResolveAddressCallback callback;
    void *context;
};

void AddressWork(void *context)
{
    AddressRequest *t_request = static_cast<AddressRequest *>(context);
    t_request->host = new (std::nothrow) char[64];
    t_request->success = t_request->host != nullptr &&
                         getnameinfo(reinterpret_cast<const struct sockaddr *>(&t_request->address),
                                     t_request->address_length, t_request->host, 64, nullptr, 0, 0) == 0;
    if (!t_request->success)
    {
        delete[] t_request->host;
        t_request->host = nullptr;
    }
}

void AddressCompletion(void *context)
{
    AddressRequest *t_request = static_cast<AddressRequest *>(context);
    t_request->callback(t_request->context, t_request->success, t_request->host);
    if (t_request->waiting)
        t_request->done = true;
    else
    {
        delete[] t_request->host;
        delete t_request;
    }
}

// ---- callbacks of the waited helpers ----

bool CopyFirstAddress(void *context, bool success, bool, const struct sockaddr *address, socklen_t length)
{
    if (success && address != nullptr && length >= socklen_t(sizeof(struct sockaddr_in)) &&
        address->sa_family == AF_INET)
        static_cast<struct sockaddr_in *>(context)->sin_addr =
            reinterpret_cast<const struct sockaddr_in *>(address)->sin_addr;
    return false;
}

void CopyHostName(void *context, bool success, const char *host)
{
    // A failure leaves the name null, which the caller takes as failure.
    if (success && host != nullptr)
        (void)TQStringCreateWithCString(host, *static_cast<TQStringRef *>(context));
}

// The text before the first "|", or the whole text.
bool TextBeforeBar(TQStringRef text, TQStringRef &r_part)
{
    uindex_t t_bar;
    if (!TQStringFirstIndexOfChar(text, '|', 0, kTQStringCompareExact, t_bar))
        t_bar = TQStringGetLength(text);
    return TQStringCopySubstring(text, TQRange{0, t_bar}, r_part);
}

// Host and port of a socket name, port 80 when none; false for an empty host.
bool SplitSocketName(TQStringRef text, char *&r_host, int32_t &r_port)
{
    if (!s_platform.sockets_available())
        return false;
    TQStringRef t_part = nullptr;
    if (!TextBeforeBar(text, t_part))
        return false;
    TQStringRef t_host = nullptr;
    int32_t t_port = -1;
    bool t_parsed = TQNameLookupParseHostPort(t_part, t_host, t_port);
    TQValueRelease(t_part);
    if (!t_parsed)
        return false;
    if (t_port < 0)
        t_port = 80;
    bool t_success = t_host != nullptr && TQStringConvertToCString(t_host, r_host);
    if (t_host != nullptr)
        TQValueRelease(t_host);
    r_port = t_port;
    return t_success;
}

void FillAddress(struct sockaddr_in &r_address, int32_t port)
{
    memset(&r_address, 0, sizeof(r_address));
    r_address.sin_family = AF_INET;
    r_address.sin_port = htons(uint16_t(port));
    r_address.sin_addr.s_addr = 0;
}

// Resolves host into x_address waiting; the address part stays 0 when nothing is found.
bool ResolveInto(const char *host, struct sockaddr_in &x_address)
{
    return TQNameLookupResolveHostName(host, nullptr, SOCK_STREAM, true, CopyFirstAddress, &x_address);
}

// The address of the host and port, waiting; r_address is left alone on a
// failure. The host is freed.
bool ResolveAndFree(char *host, int32_t port, struct sockaddr_in &r_address)
{
    struct sockaddr_in t_address;
    FillAddress(t_address, port);
    bool t_success = ResolveInto(host, t_address);
    TQMemoryDeallocate(host);
    if (t_success)
        r_address = t_address;
    return t_success;
}

}  // namespace

void TQNameLookupSetPlatform(const TQNameLookupPlatform *platform)
{
    s_platform = platform != nullptr ? *platform : kNoPlatform;
}

bool TQNameLookupResolveHostName(const char *host, const char *service, int socket_type, bool wait,
                                 TQResolveHostCallback callback, void *context)
{
    if (host == nullptr || !s_platform.sockets_available())
        return false;
    HostRequest *t_request = new (std::nothrow) HostRequest;
    if (t_request == nullptr)
        return false;
    t_request->host = TQCStringDuplicate(host);
    t_request->service = service != nullptr ? TQCStringDuplicate(service) : nullptr;
    t_request->socket_type = socket_type;
    t_request->success = false;
    t_request->addresses = nullptr;
    t_request->waiting = wait;
    t_request->done = false;
    t_request->callback = callback;
    t_request->context = context;
    if (t_request->host == nullptr || (service != nullptr && t_request->service == nullptr) ||
        !s_platform.run_detached(HostWork, HostCompletion, t_request))
    {
        FreeHostRequest(t_request);
        return false;
    }
    if (!wait)
        return true;
    while (!t_request->done)
        WaitSlice();
    bool t_success = t_request->success;
    FreeHostRequest(t_request);
    return t_success;
}

bool TQNameLookupResolveAddress(const struct sockaddr *address, socklen_t address_length, bool wait,
                                TQResolveAddressCallback callback, void *context)
{
    if (address == nullptr || address_length <= 0 || size_t(address_length) > sizeof(struct sockaddr_storage) ||
        !s_platform.sockets_available())
        return false;
    AddressRequest *t_request = new (std::nothrow) AddressRequest;
    if (t_request == nullptr)
        return false;
    memset(&t_request->address, 0, sizeof(t_request->address));
    memcpy(&t_request->address, address, address_length);
    t_request->address_length = address_length;
    t_request->success = false;
    t_request->host = nullptr;
    t_request->waiting = wait;
    t_request->done = false;
    t_request->callback = callback;
    t_request->context = context;
    if (!s_platform.run_detached(AddressWork, AddressCompletion, t_request))
    {
        delete t_request;
        return false;
    }
    if (!wait)
        return true;
    while (!t_request->done)
        WaitSlice();
    bool t_success = t_request->success;
    delete[] t_request->host;
    delete t_request;
    return t_success;
}

bool TQNameLookupAddressToString(const struct sockaddr *address, socklen_t address_length, bool lookup_name,
                                 TQStringRef &r_text)
{
    if (lookup_name)
    {
        TQStringRef t_text = nullptr;
        if (!TQNameLookupResolveAddress(address, address_length, true, CopyHostName, &t_text) || t_text == nullptr)
        {
            if (t_text != nullptr)
                TQValueRelease(t_text);
            return false;
        }
        r_text = t_text;
        return true;
    }
    char t_host[64];
    if (address == nullptr || !s_platform.sockets_available() ||
        getnameinfo(address, address_length, t_host, sizeof(t_host), nullptr, 0, NI_NUMERICHOST) != 0)
        return false;
    return TQStringCreateWithCString(t_host, r_text);
}

bool TQNameLookupParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port)
{
    const char *t_fault = TQSplitHostPort(text, r_host, r_port);
    if (t_fault != nullptr)
        PutResult(t_fault);
    return t_fault == nullptr;
}

bool TQNameLookupParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address)
{
    char *t_host = nullptr;
    int32_t t_port;
    if (!SplitSocketName(text, t_host, t_port))
        return false;
    return ResolveAndFree(t_host, t_port, r_address);
}

bool TQNameLookupResolveSocketAddress(TQStringRef text, struct sockaddr_in &x_address, TQResolveHostCallback callback,
                                      void *context)
{
    char *t_host = nullptr;
    int32_t t_port;
    if (!SplitSocketName(text, t_host, t_port))
        return false;
    FillAddress(x_address, t_port);
    bool t_success = callback != nullptr
                         ? TQNameLookupResolveHostName(t_host, nullptr, SOCK_STREAM, false, callback, context)
                         : ResolveInto(t_host, x_address);
    TQMemoryDeallocate(t_host);
    return t_success;
}

bool TQNameLookupResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address)
{
    if (host == nullptr || TQStringIsEmpty(host) || port < 0)
        return false;
    char *t_host = nullptr;
    if (!TQStringConvertToCString(host, t_host))
        return false;
    return ResolveAndFree(t_host, port, r_address);
}

