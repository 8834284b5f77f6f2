// Lookups run on detached threads; their answers come back through the
// notification queue, which also orders the hand-over of each request record
// (the thread touches it only before the push, the main thread only after).

#include "platform/linux/name-resolution.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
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

// Service names to TCP ports; searched in order, the first match wins.
struct PortName
{
    const char *name;
    uint16_t port;
};

const PortName kPortNames[] = {
    {"tcpmux", 1},
    {"echo", 7},
    {"discard", 9},
    {"sink", 9},
    {"null", 9},
    {"systat", 11},
    {"users", 11},
    {"daytime", 13},
    {"netstat", 15},
    {"qotd", 17},
    {"quote", 17},
    {"msp", 18},
    {"chargen", 19},
    {"ftp-data", 20},
    {"ftp", 21},
    {"fsp", 21},
    {"fspd", 21},
    {"ssh", 22},
    {"telnet", 23},
    {"private", 24},
    {"smtp", 25},
    {"mail", 25},
    {"unassigned", 26},
    {"timserver", 37},
    {"time", 37},
    {"rlp", 39},
    {"nameserver", 42},
    {"name", 42},
    {"whois", 43},
    {"re-mail-ck", 50},
    {"domain", 53},
    {"mtp", 57},
    {"bootps", 67},
    {"bootpc", 68},
    {"tftp", 69},
    {"gopher", 70},
    {"rje", 77},
    {"finger", 79},
    {"http", 80},
    {"www", 80},
    {"link", 87},
    {"ttylink", 87},
    {"kerberos", 88},
    {"kerberos5", 88},
    {"krb5", 88},
    {"supdup", 95},
    {"reserved", 100},
    {"hostnames", 101},
    {"hostname", 101},
    {"iso-tsap", 102},
    {"tsap", 102},
    {"csnet-ns", 105},
    {"3com-tsmux", 106},
    {"poppassd", 106},
    {"rtelnet", 107},
    {"pop-2", 109},
    {"postoffice", 109},
    {"pop-3", 110},
    {"portmapper", 111},
    {"sunrpc", 111},
    {"authentication", 113},
    {"auth", 113},
    {"tap", 113},
    {"sftp", 115},
    {"uucp-path", 117},
    {"nntp", 119},
    {"readnews", 119},
    {"ntp", 123},
    {"netbios-ns", 137},
    {"netbios-dgm", 138},
    {"netbios-ssn", 139},
    {"imap", 143},
    {"imap2", 143},
    {"snmp", 161},
    {"snmp-trap", 162},
    {"snmptrap", 162},
    {"cmip-man", 163},
    {"cmip-agent", 164},
    {"xdmcp", 177},
    {"nextstep", 178},
    {"bgp", 179},
    {"prospero", 191},
    {"irc", 194},
    {"smux", 199},
    {"at-rtmp", 201},
    {"at-nbp", 202},
    {"at-echo", 204},
    {"at-zis", 206},
    {"qmtp", 209},
    {"wais", 210},
    {"z3950", 210},
    {"ipx", 213},
    {"imap3", 220},
    {"rpc2portmap", 369},
    {"codaauth2", 370},
    {"ulistserv", 372},
    {"https", 443},
    {"snpp", 444},
    {"saft", 487},
    {"npmp-local", 610},
    {"npmp-gui", 611},
    {"hmmp-ind", 612},
    {"exec", 512},
    {"biff", 512},
    {"login", 513},
    {"who", 513},
    {"shell", 514},
    {"syslog", 514},
    {"printer", 515},
    {"talk", 517},
    {"ntalk", 518},
    {"route", 520},
    {"router", 520},
    {"routerd", 520},
    {"timed", 525},
    {"timeserver", 525},
    {"tempo", 526},
    {"newdate", 526},
    {"courier", 530},
    {"rpc", 530},
    {"conference", 531},
    {"chat", 531},
    {"netnews", 532},
    {"netwall", 533},
    {"uucp", 540},
    {"uucpd", 540},
    {"afpovertcp", 548},
    {"remotefs", 556},
    {"klogin", 543},
    {"kshell", 544},
    {"krcmd", 544},
    {"kerberos-adm", 749},
    {"webster", 765},
    {"ingreslock", 1524},
    {"prospero-np", 1525},
    {"datametrics", 1645},
    {"sa-msg-port", 1646},
    {"radius", 1812},
    {"radacct", 1813},
    {"cvspserver", 2401},
    {"venus", 2430},
    {"venus-se", 2431},
    {"codasrv", 2432},
    {"codasrv-se", 2433},
    {"mysql", 3306},
    {"rfe", 5002},
    {"cfengine", 5308},
    {"bbs", 7000},
    {"kerberos4", 750},
    {"kerberos_master", 751},
    {"passwd_server", 752},
    {"krb_prop", 754},
    {"krbupdate", 760},
    {"kpasswd", 761},
    {"kpop", 1109},
    {"knetd", 2053},
    {"zephyr-srv", 2102},
    {"zephyr-clt", 2103},
    {"zephyr-hm", 2104},
    {"eklogin", 2105},
    {"supfilesrv", 871},
    {"supfiledbg", 1127},
    {"rtmp", 1},
    {"nbp", 2},
    {"echo", 4},
    {"zip", 6},
    {"mailq", 174},
    {"ssmtp", 465},
    {"gdomap", 538},
    {"snews", 563},
    {"ssl-ldap", 636},
    {"omirr", 808},
    {"rsync", 873},
    {"simap", 993},
    {"spop3", 995},
    {"socks", 1080},
    {"rmtcfg", 1236},
    {"xtel", 1313},
    {"support", 1529},
    {"cfinger", 2003},
    {"ninstall", 2150},
    {"afbackup", 2988},
    {"icp", 3130},
    {"postgres", 5432},
    {"fax", 4557},
    {"hylafax", 4559},
    {"noclog", 5354},
    {"hostmon", 5355},
    {"ircd", 6667},
    {"webcache", 8080},
    {"tproxy", 8081},
    {"mandelspawn", 9359},
    {"amanda", 10080},
    {"kamanda", 10081},
    {"amandaidx", 10082},
    {"amidxtape", 10083},
    {"isdnlog", 20011},
    {"vboxd", 20012},
    {"binkp", 24554},
    {"asp", 27374},
    {"tfido", 60177},
    {"fido", 60179},
    {"linuxconf", 98},
    {"swat", 901},
};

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

bool PortFromText(TQStringRef text, int32_t &r_port)
{
    double t_number;
    if (TQTypeConvertStringToReal(text, t_number, false))
    {
        if (t_number != std::floor(t_number) || t_number < 0.0 || t_number >= 65536.0)
            return false;
        r_port = int32_t(t_number);
        return true;
    }
    for (const PortName &t_row : kPortNames)
        if (TQStringIsEqualToCString(text, t_row.name, kTQStringCompareExact))
        {
            r_port = t_row.port;
            return true;
        }
    return false;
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
    uindex_t t_colon;
    TQStringRef t_host = nullptr;
    int32_t t_port = -1;
    if (!TQStringFirstIndexOfChar(text, ':', 0, kTQStringCompareExact, t_colon))
        t_host = TQValueRetain(text);
    else
    {
        TQStringRef t_port_text = nullptr;
        if (!TQStringCopySubstring(text, TQRange{0, t_colon}, t_host) ||
            !TQStringCopySubstring(text, TQRange{t_colon + 1, UINT32_MAX}, t_port_text))
        {
            if (t_host != nullptr)
                TQValueRelease(t_host);
            PutResult("not a valid host:port string");
            return false;
        }
        bool t_valid = PortFromText(t_port_text, t_port);
        TQValueRelease(t_port_text);
        if (!t_valid)
        {
            TQValueRelease(t_host);
            PutResult("not a valid port");
            return false;
        }
    }
    if (TQStringIsEmpty(t_host))
    {
        TQValueRelease(t_host);
        t_host = nullptr;
    }
    r_host = t_host;
    r_port = t_port;
    return true;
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
