// Lookups run on detached threads; their answers come back through the
// notification queue, which also orders the hand-over of each request record
// (the thread touches it only before the push, the main thread only after).

#include "platform/linux/name-resolution.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/service-ports.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/variable.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace
{

struct ThreadJob
{
    TQThreadWorkCallback work;
    TQNotifyCallback completion;
    void *context;
};

void *ThreadMain(void *argument)
{
    ThreadJob *t_job = static_cast<ThreadJob *>(argument);
    t_job->work(t_job->context);
    // When the queue is closed (the engine is finishing) or memory runs out,
    // the completion is lost.
    (void)TQNotifyPush(t_job->completion, t_job->context, false, false, false);
    delete t_job;
    return nullptr;
}

void PutResult(const char *text)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString(text);  // best effort: only a message
}

// One slice of a waited lookup: the UI driver's wait, or, before the engine
// has one, the notification queue's own wake-up.
void WaitSlice()
{
    double t_slice = g_sockettimeoutinterval > 0.0 ? g_sockettimeoutinterval : 10.0;
    if (g_ui_driver != nullptr)
    {
        g_ui_driver->wait(t_slice, false, true);
        return;
    }
    if (TQNotifyDispatch(false))
        return;
    struct pollfd t_poll = {TQNotifyGetWakeDescriptor(), POLLIN, 0};
    int t_timeout = int(std::fmin(t_slice * 1000.0, 60000.0));
    if (poll(&t_poll, 1, t_timeout) > 0)
    {
        char t_byte;
        ssize_t t_read = read(t_poll.fd, &t_byte, 1);
        (void)t_read;
    }
    TQNotifyDispatch(false);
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
    if (!TQSocketsAvailable())
        return false;
    TQStringRef t_part = nullptr;
    if (!TextBeforeBar(text, t_part))
        return false;
    TQStringRef t_host = nullptr;
    int32_t t_port = -1;
    bool t_parsed = TQPosixParseHostPort(t_part, t_host, t_port);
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
    return TQPosixResolveHostName(host, nullptr, SOCK_STREAM, true, CopyFirstAddress, &x_address);
}

}  // namespace

bool TQSocketsAvailable()
{
    return true;
}

bool TQThreadRunDetached(TQThreadWorkCallback work, TQNotifyCallback completion, void *context)
{
    ThreadJob *t_job = new (std::nothrow) ThreadJob{work, completion, context};
    if (t_job == nullptr)
        return false;
    pthread_attr_t t_attributes;
    if (pthread_attr_init(&t_attributes) != 0)
    {
        delete t_job;
        return false;
    }
    pthread_attr_setdetachstate(&t_attributes, PTHREAD_CREATE_DETACHED);
    pthread_t t_thread;
    bool t_started = pthread_create(&t_thread, &t_attributes, ThreadMain, t_job) == 0;
    pthread_attr_destroy(&t_attributes);
    if (!t_started)
        delete t_job;
    return t_started;
}

bool TQPosixResolveHostName(const char *host, const char *service, int socket_type, bool wait,
                       TQResolveHostCallback callback, void *context)
{
    // Without the queue the answer could never come back.
    if (TQNotifyGetWakeDescriptor() < 0 || host == nullptr)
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
        !TQThreadRunDetached(HostWork, HostCompletion, t_request))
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

bool TQResolveAddress(const struct sockaddr *address, socklen_t address_length, bool wait,
                      TQResolveAddressCallback callback, void *context)
{
    if (TQNotifyGetWakeDescriptor() < 0 || address == nullptr || address_length == 0 ||
        size_t(address_length) > sizeof(struct sockaddr_storage))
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
    if (!TQThreadRunDetached(AddressWork, AddressCompletion, t_request))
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

bool TQPosixAddressToString(const struct sockaddr *address, socklen_t address_length, bool lookup_name,
                       TQStringRef &r_text)
{
    if (lookup_name)
    {
        TQStringRef t_text = nullptr;
        if (!TQResolveAddress(address, address_length, true, CopyHostName, &t_text) || t_text == nullptr)
        {
            if (t_text != nullptr)
                TQValueRelease(t_text);
            return false;
        }
        r_text = t_text;
        return true;
    }
    char t_host[64];
    if (address == nullptr ||
        getnameinfo(address, address_length, t_host, sizeof(t_host), nullptr, 0, NI_NUMERICHOST) != 0)
        return false;
    return TQStringCreateWithCString(t_host, r_text);
}

bool TQPosixParseHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port)
{
    const char *t_fault = TQSplitHostPort(text, r_host, r_port);
    if (t_fault != nullptr)
        PutResult(t_fault);
    return t_fault == nullptr;
}

bool TQPosixParseSocketAddress(TQStringRef text, struct sockaddr_in &r_address)
{
    char *t_host = nullptr;
    int32_t t_port;
    if (!SplitSocketName(text, t_host, t_port))
        return false;
    struct sockaddr_in t_address;
    FillAddress(t_address, t_port);
    bool t_success = ResolveInto(t_host, t_address);
    TQMemoryDeallocate(t_host);
    if (t_success)
        r_address = t_address;
    return t_success;
}

bool TQPosixResolveSocketAddress(TQStringRef text, struct sockaddr_in &x_address, TQResolveHostCallback callback,
                            void *context)
{
    char *t_host = nullptr;
    int32_t t_port;
    if (!SplitSocketName(text, t_host, t_port))
        return false;
    FillAddress(x_address, t_port);
    bool t_success = callback != nullptr
                         ? TQPosixResolveHostName(t_host, nullptr, SOCK_STREAM, false, callback, context)
                         : ResolveInto(t_host, x_address);
    TQMemoryDeallocate(t_host);
    return t_success;
}

bool TQPosixResolveHostPort(TQStringRef host, int32_t port, struct sockaddr_in &r_address)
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

bool TQListInterfaceAddresses(TQStringRef &r_text)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    struct ifaddrs *t_interfaces = nullptr;
    bool t_success = true;
    if (getifaddrs(&t_interfaces) == 0)
    {
        for (struct ifaddrs *t_entry = t_interfaces; t_entry != nullptr && t_success; t_entry = t_entry->ifa_next)
        {
            if (t_entry->ifa_addr == nullptr || t_entry->ifa_addr->sa_family != AF_INET)
                continue;
            char t_text[INET_ADDRSTRLEN];
            const struct sockaddr_in *t_address = reinterpret_cast<const struct sockaddr_in *>(t_entry->ifa_addr);
            if (inet_ntop(AF_INET, &t_address->sin_addr, t_text, sizeof(t_text)) != nullptr)
                t_success = TQListAppendNativeChars(t_list, reinterpret_cast<const char_t *>(t_text),
                                                    uindex_t(strlen(t_text)));
        }
        freeifaddrs(t_interfaces);
    }
    if (!t_success)
    {
        TQValueRelease(t_list);
        return false;
    }
    return TQListCopyAsStringAndRelease(t_list, r_text);
}
