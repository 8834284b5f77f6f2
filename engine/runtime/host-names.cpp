// Host names and socket addresses over the platform's resolver, which runs
// every lookup on a thread of its own and answers on the main thread.

#include "engine/runtime/host-names.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "engine/runtime/platform-seam.h"

#include <cstring>
#include <new>

namespace
{

// The host part of a socket name.
bool HostPart(TQStringRef text, TQStringRef &r_host)
{
    TQStringRef t_port = nullptr, t_id = nullptr;
    if (!TQSocketNameGetHost(text, r_host, t_port, t_id))
        return false;
    TQValueRelease(t_port);
    TQValueRelease(t_id);
    return true;
}

struct AddressCollector
{
    TQObjectHandle *object;
    TQStringRef host;
    TQNameRef message;
    TQListRef list;
    bool failed;  // an address could not be kept
};

void FreeCollector(AddressCollector *collector)
{
    if (collector->object != nullptr)
        collector->object->release();
    if (collector->host != nullptr)
        TQValueRelease(collector->host);
    if (collector->message != nullptr)
        TQValueRelease(collector->message);
    if (collector->list != nullptr)
        TQValueRelease(collector->list);
    delete collector;
}

// False when an address with a text form could not be added.
bool AppendAddress(TQListRef list, const struct sockaddr *address, socklen_t length)
{
    TQStringRef t_text = nullptr;
    // An address without a text form is left out.
    if (!TQAddressToString(address, length, false, t_text))
        return true;
    bool t_appended = TQListAppend(list, t_text);
    TQValueRelease(t_text);
    return t_appended;
}

struct WaitingCollector
{
    TQListRef list;
    bool failed;
};

bool CollectWaiting(void *context, bool success, bool, const struct sockaddr *address, socklen_t length)
{
    WaitingCollector *t_collector = static_cast<WaitingCollector *>(context);
    if (success && address != nullptr && !AppendAddress(t_collector->list, address, length))
        t_collector->failed = true;
    return true;
}

bool CollectInBackground(void *context, bool success, bool last, const struct sockaddr *address,
                         socklen_t length)
{
    AddressCollector *t_collector = static_cast<AddressCollector *>(context);
    if (success && address != nullptr && !AppendAddress(t_collector->list, address, length))
        t_collector->failed = true;
    if (!last)
        return true;
    if (t_collector->object != nullptr && t_collector->object->isValid())
    {
        // A list that lost an address is not sent: none, as for a failed lookup.
        TQStringRef t_lines = nullptr;
        if (t_collector->failed)
            t_lines = TQValueRetain(kTQEmptyString);
        if (t_lines != nullptr || TQListCopyAsString(t_collector->list, t_lines))
        {
            TQSocketPost(t_collector->object, t_collector->message, t_collector->host, t_lines);
            TQValueRelease(t_lines);
        }
    }
    FreeCollector(t_collector);
    return false;
}

bool EndAddress(TQSocket *socket, bool peer, TQStringRef &r_address)
{
    struct sockaddr_storage t_address;
    socklen_t t_length = sizeof(t_address);
    int t_result = -1;
    if (socket != nullptr && socket->descriptor != 0)
        t_result = peer ? getpeername(socket->descriptor, reinterpret_cast<struct sockaddr *>(&t_address), &t_length)
                        : getsockname(socket->descriptor, reinterpret_cast<struct sockaddr *>(&t_address), &t_length);
    if (t_result != 0)
        return false;
    return TQAddressToString(reinterpret_cast<struct sockaddr *>(&t_address), t_length, false, r_address);
}

}  // namespace

bool TQSocketNameGetHost(TQStringRef name, TQStringRef &r_host, TQStringRef &r_port, TQStringRef &r_id)
{
    uindex_t t_length = TQStringGetLength(name);
    uindex_t t_bar;
    if (!TQStringFirstIndexOfChar(name, '|', 0, kTQStringCompareExact, t_bar))
        t_bar = t_length;
    uindex_t t_colon;
    bool t_has_port = TQStringFirstIndexOfCharInRange(name, ':', TQRange{0, t_bar}, kTQStringCompareExact, t_colon);
    if (!t_has_port)
        t_colon = t_bar;
    uindex_t t_port_start = t_has_port ? t_colon + 1 : t_bar;
    uindex_t t_id_start = t_bar < t_length ? t_bar + 1 : t_length;
    TQStringRef t_host = nullptr, t_port = nullptr, t_id = nullptr;
    if (!TQStringCopySubstring(name, TQRange{0, t_colon}, t_host) ||
        !TQStringCopySubstring(name, TQRange{t_port_start, t_bar - t_port_start}, t_port) ||
        !TQStringCopySubstring(name, TQRange{t_id_start, t_length - t_id_start}, t_id))
    {
        TQValueRelease(t_host);
        TQValueRelease(t_port);
        return false;
    }
    r_host = t_host;
    r_port = t_port;
    r_id = t_id;
    return true;
}

bool TQSocketGetHostName(TQStringRef &r_name)
{
    char t_name[65];
    memset(t_name, 0, sizeof(t_name));
    if (!TQSSocketsStart() || gethostname(t_name, 64) != 0)
        return false;
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)), r_name);
}

bool TQSocketGetLocalAddress(TQSocket *socket, TQStringRef &r_address)
{
    return EndAddress(socket, false, r_address);
}

bool TQSocketGetPeerAddress(TQSocket *socket, TQStringRef &r_address)
{
    if (EndAddress(socket, true, r_address))
        return true;
    r_address = TQValueRetain(kTQEmptyString);
    return false;
}

bool TQSocketAddressText(TQStringRef text, TQStringRef &r_address)
{
    struct sockaddr_in t_address;
    if (!TQParseSocketAddress(text, t_address))
        return false;
    return TQAddressToString(reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address), false, r_address);
}

bool TQSocketHostAddressToName(TQStringRef text, TQStringRef &r_name)
{
    TQStringRef t_host = nullptr;
    if (!HostPart(text, t_host))
        return false;
    struct sockaddr_in t_address;
    TQStringRef t_name = nullptr;
    bool t_found = TQResolveHostPort(t_host, 0, t_address) &&
                   TQAddressToString(reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address), true, t_name);
    TQValueRelease(t_host);
    if (!t_found)
    {
        TQSocketPutResult("invalid host address");
        r_name = TQValueRetain(kTQEmptyString);
        return true;
    }
    TQSocketClearResult();
    r_name = t_name;
    return true;
}

bool TQSocketHostNameToAddress(TQStringRef text, TQObjectHandle *object, TQNameRef message, TQStringRef &r_addresses)
{
    TQStringRef t_host = nullptr;
    if (!HostPart(text, t_host))
        return false;
    char *t_host_text = nullptr;
    TQListRef t_list = nullptr;
    if (!TQStringConvertToCString(t_host, t_host_text) || !TQListCreateMutableWithDelimiterChar('\n', t_list))
    {
        TQMemoryDeallocate(t_host_text);
        TQValueRelease(t_host);
        return false;
    }

    bool t_started;
    if (message == nullptr || TQNameIsEmpty(message))
    {
        WaitingCollector t_waiting = {t_list, false};
        t_started = TQResolveHostName(t_host_text, nullptr, SOCK_STREAM, true, CollectWaiting, &t_waiting) &&
                    !t_waiting.failed;
        if (t_started)
        {
            TQSocketClearResult();
            t_started = TQListCopyAsString(t_list, r_addresses);
        }
        TQValueRelease(t_list);
        TQValueRelease(t_host);
    }
    else
    {
        AddressCollector *t_collector = new (std::nothrow) AddressCollector{nullptr, t_host, nullptr, t_list, false};
        if (t_collector == nullptr)
        {
            TQValueRelease(t_list);
            TQValueRelease(t_host);
            t_started = false;
        }
        else
        {
            t_collector->object = object != nullptr ? object->retain() : nullptr;
            t_collector->message = static_cast<TQNameRef>(TQValueRetain(message));
            t_started = TQListCopyAsString(t_list, r_addresses);
            if (t_started)
            {
                t_started = TQResolveHostName(t_host_text, nullptr, SOCK_STREAM, false, CollectInBackground, t_collector);
                if (!t_started)
                {
                    TQValueRelease(r_addresses);
                    r_addresses = nullptr;
                }
            }
            if (!t_started)
                FreeCollector(t_collector);
            else
                TQSocketClearResult();
        }
    }
    TQMemoryDeallocate(t_host_text);
    if (!t_started)
        TQSocketPutResult("invalid host address");
    return t_started;
}

bool TQSocketDNSServers(TQStringRef &r_servers)
{
    r_servers = TQValueRetain(kTQEmptyString);
    return true;
}

bool TQSocketNetworkAvailable()
{
    return true;
}
