// Reads outside text as "host:port" and socket names, and outside bytes as a
// socket address. Names are never looked up: a socket name goes to the
// resolving functions only when its host part is a numeric address (checked
// with the resolver's numeric-only mode first), so the waited lookups below
// answer from the text alone.
//
// The first byte selects: bit 0 reads the rest as UTF-8 (else native), bit 1
// reads it as a socket address instead, bit 2 resolves numeric socket names.
#include "engine/runtime/globals.h"
#include "engine/runtime/host-names.h"
#include "engine/runtime/notify.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "foundation/string-encoding.h"
#include "fuzz/fuzz-support.h"
#include "platform/linux/name-resolution.h"
#include "platform/linux/seams.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace
{

using fuzz::Check;

TQVariable *s_result = nullptr;

bool Start()
{
    // Host texts reach the platform's resolver through the engine's seam.
    TQPlatformRegisterSeams();
    if (!TQNotifyInitialize() || !TQVariableCreate(TQNAME("TQresult"), s_result))
        return false;
    TQresult = s_result;
    TQScriptInstallOutcomeSeam();
    return true;
}

bool ResultIs(const char *text)
{
    TQValueRef t_value = s_result->getValue();
    return t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeString &&
           TQStringIsEqualToCString(static_cast<TQStringRef>(t_value), text, kTQStringCompareExact);
}

bool SameUnits(TQStringRef string, TQStringRef text, uindex_t start, uindex_t count)
{
    if (TQStringGetLength(string) != count)
        return false;
    for (uindex_t i = 0; i < count; i++)
        if (TQStringGetCharAtIndex(string, i) != TQStringGetCharAtIndex(text, start + i))
            return false;
    return true;
}

// Host before the first colon, port after it: a number or a service name
// below 65,536.
void CheckHostPort(TQStringRef text)
{
    s_result->clear();
    TQStringRef t_host = nullptr;
    int32_t t_port = -2;
    uindex_t t_colon;
    bool t_has_colon = TQStringFirstIndexOfChar(text, ':', 0, kTQStringCompareExact, t_colon);
    if (!t_has_colon)
        t_colon = TQStringGetLength(text);
    if (!TQParseHostPort(text, t_host, t_port))
    {
        Check(t_has_colon, "a text without a port was refused");
        Check(ResultIs("not a valid port") || ResultIs("not a valid host:port string"), "refusal not worded");
        return;
    }
    Check(t_has_colon ? t_port >= 0 && t_port < 65536 : t_port == -1, "port out of range");
    Check(t_colon == 0 ? t_host == nullptr : t_host != nullptr && SameUnits(t_host, text, 0, t_colon),
          "host is not the text before the colon");
    if (t_host != nullptr)
        TQValueRelease(t_host);
}

// Whether the host, as the resolving functions hand it to the resolver (a C
// string of its native characters), is a numeric IPv4 address, which the
// resolver answers without a lookup; its dotted form in r_numeric.
bool IsNumericHost(TQStringRef host, char (&r_numeric)[INET_ADDRSTRLEN])
{
    char *t_cstring = nullptr;
    Check(TQStringConvertToCString(host, t_cstring), "host text not made");
    struct addrinfo t_hints;
    memset(&t_hints, 0, sizeof(t_hints));
    t_hints.ai_family = AF_INET;
    t_hints.ai_flags = AI_NUMERICHOST;
    struct addrinfo *t_found = nullptr;
    bool t_numeric = t_cstring[0] != '\0' && getaddrinfo(t_cstring, nullptr, &t_hints, &t_found) == 0;
    TQMemoryDeallocate(t_cstring);
    if (!t_numeric)
        return false;
    const struct sockaddr_in *t_address = reinterpret_cast<const struct sockaddr_in *>(t_found->ai_addr);
    Check(inet_ntop(AF_INET, &t_address->sin_addr, r_numeric, INET_ADDRSTRLEN) != nullptr, "address not written");
    freeaddrinfo(t_found);
    return true;
}

// The host part of a socket name: before the first colon that comes before
// any vertical bar.
bool NumericHost(TQStringRef text, char (&r_numeric)[INET_ADDRSTRLEN])
{
    uindex_t t_end = TQStringGetLength(text);
    uindex_t t_index;
    if (TQStringFirstIndexOfChar(text, '|', 0, kTQStringCompareExact, t_index))
        t_end = t_index;
    if (TQStringFirstIndexOfCharInRange(text, ':', TQRange{0, t_end}, kTQStringCompareExact, t_index))
        t_end = t_index;
    TQStringRef t_host = nullptr;
    Check(TQStringCopySubstring(text, TQRange{0, t_end}, t_host), "host part not made");
    bool t_numeric = IsNumericHost(t_host, r_numeric);
    TQValueRelease(t_host);
    return t_numeric;
}

void CheckResolving(TQStringRef text)
{
    char t_numeric[INET_ADDRSTRLEN];
    if (!NumericHost(text, t_numeric))
        return;

    // The port may still be refused.
    TQStringRef t_address = nullptr;
    if (TQSocketAddressText(text, t_address))
    {
        Check(TQStringIsEqualToCString(t_address, t_numeric, kTQStringCompareExact), "socket name resolved wrongly");
        TQValueRelease(t_address);
    }

    // The same name split and resolved waiting, as a socket opens it.
    struct sockaddr_in t_socket_address;
    memset(&t_socket_address, 0, sizeof(t_socket_address));
    if (TQResolveSocketAddress(text, t_socket_address, nullptr, nullptr))
    {
        char t_text[INET_ADDRSTRLEN];
        Check(t_socket_address.sin_family == AF_INET &&
                  inet_ntop(AF_INET, &t_socket_address.sin_addr, t_text, sizeof(t_text)) != nullptr &&
                  strcmp(t_text, t_numeric) == 0,
              "socket address resolved wrongly");
    }

    // The host and port of "host:port" resolved together.
    TQStringRef t_host = nullptr;
    int32_t t_port = -1;
    char t_host_numeric[INET_ADDRSTRLEN];
    if (TQParseHostPort(text, t_host, t_port) && t_host != nullptr && IsNumericHost(t_host, t_host_numeric))
    {
        struct sockaddr_in t_host_address;
        bool t_resolved = TQResolveHostPort(t_host, t_port, t_host_address);
        Check(t_resolved == (t_port >= 0), "a numeric host and port resolved wrongly");
        if (t_resolved)
            Check(t_host_address.sin_port == htons(uint16_t(t_port)), "port not in the address");
    }
    if (t_host != nullptr)
        TQValueRelease(t_host);

    Check(s_result->setCString("stale"), "result not set");
    TQStringRef t_lines = nullptr;
    Check(TQSocketHostNameToAddress(text, nullptr, nullptr, t_lines), "numeric host not looked up");
    Check(TQStringIsEqualToCString(t_lines, t_numeric, kTQStringCompareExact), "host resolved wrongly");
    TQValueRef t_result = s_result->getValue();
    Check(t_result == nullptr || TQValueGetTypeCode(t_result) == kTQValueTypeCodeNull ||
              (TQValueGetTypeCode(t_result) == kTQValueTypeCodeString &&
               TQStringIsEmpty(static_cast<TQStringRef>(t_result))),
          "a lookup left the result set");
    TQValueRelease(t_lines);
}

// The bytes as a socket address of the family the first two choose.
void CheckAddressText(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    static const sa_family_t kFamilies[] = {AF_INET, AF_INET6, AF_UNIX, AF_UNSPEC};
    sa_family_t t_family = kFamilies[data[0] & 3];
    // The length the caller claims, at most what the bytes hold.
    size_t t_length = data[1] % (sizeof(struct sockaddr_storage) + 1);
    data += 2;
    size -= 2;

    struct sockaddr_storage t_storage;
    memset(&t_storage, 0, sizeof(t_storage));
    memcpy(&t_storage, data, size < sizeof(t_storage) ? size : sizeof(t_storage));
    t_storage.ss_family = t_family;
    // An exact-size copy, so that a read past the claimed length is seen.
    std::vector<uint8_t> t_bytes(reinterpret_cast<uint8_t *>(&t_storage),
                                 reinterpret_cast<uint8_t *>(&t_storage) + t_length);
    TQStringRef t_text = nullptr;
    bool t_made = t_length > 0 && TQAddressToString(reinterpret_cast<const struct sockaddr *>(t_bytes.data()),
                                                   socklen_t(t_length), false, t_text);
    if (!t_made)
        return;
    Check(!TQStringIsEmpty(t_text), "an address gave an empty text");
    if (t_family == AF_INET && t_length >= sizeof(struct sockaddr_in))
    {
        char t_expected[INET_ADDRSTRLEN];
        const struct sockaddr_in *t_address = reinterpret_cast<const struct sockaddr_in *>(&t_storage);
        Check(inet_ntop(AF_INET, &t_address->sin_addr, t_expected, sizeof(t_expected)) != nullptr &&
                  TQStringIsEqualToCString(t_text, t_expected, kTQStringCompareExact),
              "IPv4 address written wrongly");
    }
    TQValueRelease(t_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("host_port_fuzz", size, 1024) || size < 1)
        return 0;
    static const bool s_ready = Start();
    Check(s_ready, "notification queue not started");

    uint8_t t_selector = data[0];
    data++;
    size--;
    if ((t_selector & 2) != 0)
    {
        CheckAddressText(data, size);
        return fuzz::Finish();
    }

    TQStringRef t_text = nullptr;
    if ((t_selector & 1) != 0)
        Check(TQStringCreateWithBytes(data, uindex_t(size), kTQStringEncodingUTF8, false, t_text),
              "UTF-8 text not made");
    else
        t_text = fuzz::NativeText(data, size);
    CheckHostPort(t_text);
    if ((t_selector & 4) != 0)
        CheckResolving(t_text);
    TQValueRelease(t_text);
    // A result kept into the next input would count as a leak of this one.
    s_result->clear();
    return fuzz::Finish();
}
