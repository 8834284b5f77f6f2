#include "platform/linux/network-interfaces.h"

#include "foundation/list.h"
#include "foundation/string.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool TQPlatformGetNetworkInterfaces(TQStringRef &r_addresses)
{
    struct ifaddrs *t_interfaces = nullptr;
    if (getifaddrs(&t_interfaces) != 0)
        return false;
    TQListRef t_list = nullptr;
    bool t_made = TQListCreateMutableWithDelimiterChar('\n', t_list);
    for (struct ifaddrs *t_entry = t_interfaces; t_made && t_entry != nullptr; t_entry = t_entry->ifa_next)
    {
        // Sockets here are IPv4 only, so other families are left out.
        if (t_entry->ifa_addr == nullptr || t_entry->ifa_addr->sa_family != AF_INET)
            continue;
        char t_text[INET_ADDRSTRLEN];
        const struct sockaddr_in *t_address = reinterpret_cast<const struct sockaddr_in *>(t_entry->ifa_addr);
        if (inet_ntop(AF_INET, &t_address->sin_addr, t_text, sizeof(t_text)) == nullptr)
            continue;
        TQStringRef t_string = nullptr;
        t_made = TQStringCreateWithCString(t_text, t_string) && TQListAppend(t_list, t_string);
        TQValueRelease(t_string);
    }
    freeifaddrs(t_interfaces);
    t_made = t_made && TQListCopyAsString(t_list, r_addresses);
    TQValueRelease(t_list);
    return t_made;
}
