// Each lookup's request record is touched by its worker only until the worker
// queues the completion, and by the main thread only after it: the
// notification queue orders the hand-over.

#include "platform/windows/win32-host-names.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/service-ports.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "platform/windows/win32-sockets.h"
#include "platform/windows/win32-system.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace
{

void PutResult(const char *text)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString(text);
}

struct WorkerJob
{
    void (*work)(void *context);
    TQNotifyCallback completion;
    void *context;
};

DWORD WINAPI WorkerMain(void *argument)
{
    WorkerJob *t_job = static_cast<WorkerJob *>(argument);
    t_job->work(t_job->context);
    // When the queue is closed (the engine is finishing) the completion is
    // lost with its request.
    (void)TQNotifyPush(t_job->completion, t_job->context, false, false, false);
    delete t_job;
    return 0;
}

bool RunOnWorker(void (*work)(void *), TQNotifyCallback completion, void *context)
{
    WorkerJob *t_job = new (std::nothrow) WorkerJob{work, completion, context};
    if (t_job == nullptr)
        return false;
    HANDLE t_thread = CreateThread(nullptr, 0, WorkerMain, t_job, 0, nullptr);
    if (t_thread == nullptr)
    {
        delete t_job;
        return false;
    }
    CloseHandle(t_thread);
    return true;
}

// A blocking caller's wait for its request, in slices of the socket time-out.
void WaitUntil(const volatile bool &done)
{
    double t_slice = g_sockettimeoutinterval > 0.0 ? g_sockettimeoutinterval : 10.0;
    while (!done)
        (void)TQWin32WaitSlice(t_slice > 0.25 ? 0.25 : t_slice);
}

// ---- forward lookups ----

struct NameRequest
{
    char *host;
    char *service;
    int socket_type;
    bool success;
    struct addrinfo *addresses;
    bool blocking;
    volatile bool done;
    TQWin32LookupCallback callback;
    void *context;
};

void FreeNameRequest(NameRequest *request)
{
    delete[] request->host;
    delete[] request->service;
    delete request;
}

void NameWork(void *context)
{
    NameRequest *t_request = static_cast<NameRequest *>(context);
    struct addrinfo t_hints;
    memset(&t_hints, 0, sizeof t_hints);
    t_hints.ai_family = AF_INET;
    t_hints.ai_socktype = t_request->socket_type;
    t_request->addresses = nullptr;
    t_request->success = getaddrinfo(t_request->host, t_request->service, &t_hints, &t_request->addresses) == 0;
}

void NameCompletion(void *context)
{
    NameRequest *t_request = static_cast<NameRequest *>(context);
    if (t_request->success)
    {
        for (struct addrinfo *t_entry = t_request->addresses; t_entry != nullptr; t_entry = t_entry->ai_next)
            if (!t_request->callback(t_request->context, true, t_entry->ai_next == nullptr, t_entry->ai_addr,
                                     int(t_entry->ai_addrlen)))
                break;
        freeaddrinfo(t_request->addresses);
        t_request->addresses = nullptr;
    }
    else
        t_request->callback(t_request->context, false, true, nullptr, 0);
    if (t_request->blocking)
        t_request->done = true;
    else
        FreeNameRequest(t_request);
}

// ---- reverse lookups ----

struct AddressRequest
{
    struct sockaddr_storage address;
    int length;
    bool success;
    char name[64];
    bool blocking;
    volatile bool done;
    TQWin32NameCallback callback;
    void *context;
};

void AddressWork(void *context)
{
    AddressRequest *t_request = static_cast<AddressRequest *>(context);
    t_request->success = getnameinfo(reinterpret_cast<const struct sockaddr *>(&t_request->address),
                                     t_request->length, t_request->name, sizeof t_request->name, nullptr, 0, 0) == 0;
}

void AddressCompletion(void *context)
{
    AddressRequest *t_request = static_cast<AddressRequest *>(context);
    t_request->callback(t_request->context, t_request->success, t_request->success ? t_request->name : nullptr);
    if (t_request->blocking)
        t_request->done = true;
    else
        delete t_request;
}

// ---- the built-in callbacks ----

bool CopyFirstAddress(void *context, bool success, bool, const struct sockaddr *address, int length)
{
    if (success && address != nullptr && length >= int(sizeof(struct sockaddr_in)) && address->sa_family == AF_INET)
        static_cast<struct sockaddr_in *>(context)->sin_addr =
            reinterpret_cast<const struct sockaddr_in *>(address)->sin_addr;
    return false;
}

void CopyName(void *context, bool success, const char *name)
{
    if (success && name != nullptr)
        (void)TQStringCreateWithCString(name, *static_cast<TQStringRef *>(context));
}

void FillAddress(struct sockaddr_in &r_address, int32_t port)
{
    memset(&r_address, 0, sizeof r_address);
    r_address.sin_family = AF_INET;
    r_address.sin_port = htons(uint16_t(port));
}

// Host and port of a socket name, port 80 when none; false for an empty host
// or when WinSock cannot start.
bool SplitSocketName(TQStringRef text, char *&r_host, int32_t &r_port)
{
    if (!TQWin32SocketsStart())
        return false;
    uindex_t t_bar;
    if (!TQStringFirstIndexOfChar(text, '|', 0, kTQStringCompareExact, t_bar))
        t_bar = TQStringGetLength(text);
    TQStringRef t_part = nullptr;
    if (!TQStringCopySubstring(text, TQRange{0, t_bar}, t_part))
        return false;
    TQStringRef t_host = nullptr;
    int32_t t_port = -1;
    bool t_parsed = TQWin32ParseHostPort(t_part, t_host, t_port);
    TQValueRelease(t_part);
    if (!t_parsed)
        return false;
    bool t_made = t_host != nullptr && TQStringConvertToCString(t_host, r_host);
    TQValueRelease(t_host);
    r_port = t_port < 0 ? 80 : t_port;
    return t_made;
}

bool ResolveInto(const char *host, struct sockaddr_in &x_address)
{
    return TQWin32LookupName(host, nullptr, SOCK_STREAM, true, CopyFirstAddress, &x_address);
}

}  // namespace

bool TQWin32ParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port)
{
    const char *t_fault = TQSplitHostPort(text, r_host, r_port);
    if (t_fault != nullptr)
        PutResult(t_fault);
    return t_fault == nullptr;
}

bool TQWin32LookupName(const char *host, const char *service, int socket_type, bool blocking,
                       TQWin32LookupCallback callback, void *context)
{
    if (host == nullptr || !TQWin32SocketsStart())
        return false;
    NameRequest *t_request = new (std::nothrow) NameRequest{};
    if (t_request == nullptr)
        return false;
    t_request->host = TQCStringDuplicate(host);
    t_request->service = service != nullptr ? TQCStringDuplicate(service) : nullptr;
    t_request->socket_type = socket_type;
    t_request->blocking = blocking;
    t_request->callback = callback;
    t_request->context = context;
    if (t_request->host == nullptr || (service != nullptr && t_request->service == nullptr) ||
        !RunOnWorker(NameWork, NameCompletion, t_request))
    {
        FreeNameRequest(t_request);
        return false;
    }
    if (!blocking)
        return true;
    WaitUntil(t_request->done);
    bool t_success = t_request->success;
    FreeNameRequest(t_request);
    return t_success;
}

bool TQWin32AddressToName(const struct sockaddr *address, int length, bool lookup_name, bool blocking,
                          TQWin32NameCallback callback, void *context)
{
    if (address == nullptr || length <= 0 || size_t(length) > sizeof(struct sockaddr_storage) ||
        !TQWin32SocketsStart())
        return false;
    if (!lookup_name)
    {
        char t_numeric[64];
        bool t_success = getnameinfo(address, length, t_numeric, sizeof t_numeric, nullptr, 0, NI_NUMERICHOST) == 0;
        callback(context, t_success, t_success ? t_numeric : nullptr);
        return t_success;
    }
    AddressRequest *t_request = new (std::nothrow) AddressRequest{};
    if (t_request == nullptr)
        return false;
    memcpy(&t_request->address, address, size_t(length));
    t_request->length = length;
    t_request->blocking = blocking;
    t_request->callback = callback;
    t_request->context = context;
    if (!RunOnWorker(AddressWork, AddressCompletion, t_request))
    {
        delete t_request;
        return false;
    }
    if (!blocking)
        return true;
    WaitUntil(t_request->done);
    bool t_success = t_request->success;
    delete t_request;
    return t_success;
}

bool TQWin32AddressToString(const struct sockaddr *address, int length, bool lookup_name, TQStringRef &r_text)
{
    TQStringRef t_text = nullptr;
    if (!TQWin32AddressToName(address, length, lookup_name, true, CopyName, &t_text) || t_text == nullptr)
    {
        TQValueRelease(t_text);
        return false;
    }
    r_text = t_text;
    return true;
}

bool TQWin32NameToAddress(TQStringRef text, struct sockaddr_in &x_address, TQWin32LookupCallback callback,
                          void *context)
{
    char *t_host = nullptr;
    int32_t t_port;
    if (!SplitSocketName(text, t_host, t_port))
        return false;
    FillAddress(x_address, t_port);
    bool t_success = callback != nullptr ? TQWin32LookupName(t_host, nullptr, SOCK_STREAM, false, callback, context)
                                         : ResolveInto(t_host, x_address);
    TQMemoryDeallocate(t_host);
    return t_success;
}

bool TQWin32ParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address)
{
    struct sockaddr_in t_address;
    if (!TQWin32NameToAddress(text, t_address, nullptr, nullptr))
        return false;
    r_address = t_address;
    return true;
}

bool TQWin32ResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address)
{
    if (host == nullptr || TQStringIsEmpty(host) || port < 0)
        return false;
    char *t_host = nullptr;
    if (!TQStringConvertToCString(host, t_host))
        return false;
    struct sockaddr_in t_address;
    FillAddress(t_address, port);
    bool t_success = ResolveInto(t_host, t_address);
    TQMemoryDeallocate(t_host);
    if (t_success)
        r_address = t_address;
    return t_success;
}
