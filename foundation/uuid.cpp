// UUIDs after RFC 4122.

#include "foundation/uuid.h"

#include "foundation/data.h"
#include "foundation/digest.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system.h"

#include <cstdio>
#include <cstring>

// Builds, prints and parses UUID records and converts them to and from 16 big-endian bytes. The
// random path copies system bytes straight into the record, while the name-based path hashes the
// namespace's network bytes followed by the name and reads the digest back as a record. Both
// finish by stamping the version and variant over bits already filled in. No state is kept between
// calls.
static_assert(sizeof(TQUUID) == 16, "random bytes are laid over the record as they come");

namespace
{

// Overwrites six bits and keeps the other 122, so it must run after the record is filled. With
// version 4, a timeHiAndVersion of 0xABCD becomes 0x4BCD, and a clockSeqHiAndReserved of 0xFF
// becomes 0xBF. The version must fit in four bits.
void SetVersionAndVariant(TQUUID &x_uuid, uint16_t version)
{
    x_uuid.timeHiAndVersion = uint16_t((x_uuid.timeHiAndVersion & 0x0FFF) | (version << 12));
    x_uuid.clockSeqHiAndReserved = uint8_t((x_uuid.clockSeqHiAndReserved & 0x3F) | 0x80);
}

// The name's native characters, released by the caller; null when no copy
// can be made (out of memory, pending error set).
TQStringRef NativeName(TQStringRef name, const uint8_t *&r_bytes, uint32_t &r_length)
{
    TQStringRef t_native = nullptr;
    if (!TQStringNativeCopy(name, t_native))
    {
        r_bytes = nullptr;
        r_length = 0;
        return nullptr;
    }
    uindex_t t_length = 0;
    r_bytes = TQStringGetNativeCharPtrAndLength(t_native, t_length);
    r_length = t_length;
    return t_native;
}

// The digest's context and functions are template arguments, so MD5 and SHA-1 share one body.
template <typename Context, void (*Init)(Context &), void (*Append)(Context &, const uint8_t *, uint32_t),
          void (*Finish)(Context &, uint8_t *)>
void MakeFromName(const TQUUID &namespace_id, TQStringRef name, uint16_t version, TQUUID &r_uuid)
{
    Context t_context;
    Init(t_context);

    uint8_t t_namespace[16];
    // Hashing the network form rather than the record in memory gives the same UUID on hosts of
    // either byte order. The namespace is read in full before r_uuid is written, so both may be
    // the same record.
    TQUUIDToNetworkBytes(namespace_id, t_namespace);
    Append(t_context, t_namespace, 16);

    const uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    TQStringRef t_native = NativeName(name, t_bytes, t_length);
    Append(t_context, t_bytes, t_length);

    // SHA-1 gives 20 bytes, of which the first 16 are kept.
    uint8_t t_digest[20];
    // MD5 fills only the first 16 bytes; the other four are never read.
    Finish(t_context, t_digest);

    TQUUIDFromNetworkBytes(t_digest, r_uuid);
    // Must follow the conversion, which overwrites every field.
    SetVersionAndVariant(r_uuid, version);

    // Held until here because t_bytes was obtained from this string and Append reads through it.
    if (t_native != nullptr)
        TQValueRelease(t_native);
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The caller must have checked the digits: a -1 from HexDigitValue would set every bit of the
// result. At most eight digits fit; "01aF" gives 0x1AF.
uint32_t HexValue(const char *text, int count)
{
    uint32_t t_value = 0;
    for (int i = 0; i < count; i++)
        t_value = (t_value << 4) | uint32_t(HexDigitValue(text[i]));
    return t_value;
}

} // namespace

bool TQUUIDMakeRandom(TQUUID &r_uuid)
{
    TQDataRef t_random = nullptr;
    if (!TQSRandomData(16, t_random))
        return false;
    // The copy below reads exactly 16 bytes, so any other length is refused first.
    if (TQDataGetLength(t_random) != 16)
    {
        TQValueRelease(t_random);
        return false;
    }

    TQUUID t_uuid;
    memcpy(&t_uuid, TQDataGetBytePtr(t_random), 16);
    TQValueRelease(t_random);

    SetVersionAndVariant(t_uuid, 4);
    r_uuid = t_uuid;
    return true;
}

void TQUUIDMakeFromNameMD5(const TQUUID &namespace_id, TQStringRef name, TQUUID &r_uuid)
{
    MakeFromName<TQMD5Context, TQMD5Init, TQMD5Append, TQMD5Finish>(namespace_id, name, 3, r_uuid);
}

void TQUUIDMakeFromNameSHA1(const TQUUID &namespace_id, TQStringRef name, TQUUID &r_uuid)
{
    MakeFromName<TQSHA1Context, TQSHA1Init, TQSHA1Append, TQSHA1Finish>(namespace_id, name, 5, r_uuid);
}

void TQUUIDFormat(const TQUUID &uuid, char *r_text)
{
    // 32 digits, four hyphens and the terminating zero make 37. The cast to unsigned long matches
    // %lx whatever type uint32_t is.
    snprintf(r_text, 37, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
             static_cast<unsigned long>(uuid.timeLow), unsigned(uuid.timeMid), unsigned(uuid.timeHiAndVersion),
             unsigned(uuid.clockSeqHiAndReserved), unsigned(uuid.clockSeqLow),
             unsigned(uuid.node[0]), unsigned(uuid.node[1]), unsigned(uuid.node[2]),
             unsigned(uuid.node[3]), unsigned(uuid.node[4]), unsigned(uuid.node[5]));
}

bool TQUUIDParse(const char *text, TQUUID &r_uuid)
{
    // Looking at no more than 37 characters is enough to tell 36 from anything longer. Text must
    // not be null.
    if (strnlen(text, 37) != 36)
        return false;

    // Every position is checked before any is converted, as HexValue relies on it. The version and
    // variant digits may have any value.
    for (int i = 0; i < 36; i++)
    {
        bool t_hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (t_hyphen_place ? text[i] != '-' : HexDigitValue(text[i]) < 0)
            return false;
    }

    TQUUID t_uuid;
    t_uuid.timeLow = HexValue(text, 8);
    t_uuid.timeMid = uint16_t(HexValue(text + 9, 4));
    t_uuid.timeHiAndVersion = uint16_t(HexValue(text + 14, 4));
    // The fourth group covers two one-byte fields: "a1b2" gives 0xA1 and 0xB2.
    uint32_t t_clock_seq = HexValue(text + 19, 4);
    t_uuid.clockSeqHiAndReserved = uint8_t(t_clock_seq >> 8);
    t_uuid.clockSeqLow = uint8_t(t_clock_seq);
    for (int i = 0; i < 6; i++)
        t_uuid.node[i] = uint8_t(HexValue(text + 24 + 2 * i, 2));

    r_uuid = t_uuid;
    return true;
}

// Shifts work on values, not on memory, so a timeLow of 0x01020304 gives 01 02 03 04 on any host.
// r_bytes needs room for 16 bytes.
void TQUUIDToNetworkBytes(const TQUUID &uuid, uint8_t *r_bytes)
{
    r_bytes[0] = uint8_t(uuid.timeLow >> 24);
    r_bytes[1] = uint8_t(uuid.timeLow >> 16);
    r_bytes[2] = uint8_t(uuid.timeLow >> 8);
    r_bytes[3] = uint8_t(uuid.timeLow);
    r_bytes[4] = uint8_t(uuid.timeMid >> 8);
    r_bytes[5] = uint8_t(uuid.timeMid);
    r_bytes[6] = uint8_t(uuid.timeHiAndVersion >> 8);
    r_bytes[7] = uint8_t(uuid.timeHiAndVersion);
    r_bytes[8] = uuid.clockSeqHiAndReserved;
    r_bytes[9] = uuid.clockSeqLow;
    memcpy(r_bytes + 10, uuid.node, 6);
}

void TQUUIDFromNetworkBytes(const uint8_t *bytes, TQUUID &r_uuid)
{
    // Each byte is widened before shifting, since a plain uint8_t promotes to int, where 0x80 <<
    // 24 does not fit.
    r_uuid.timeLow = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
    r_uuid.timeMid = uint16_t(bytes[4] << 8 | bytes[5]);
    r_uuid.timeHiAndVersion = uint16_t(bytes[6] << 8 | bytes[7]);
    r_uuid.clockSeqHiAndReserved = bytes[8];
    r_uuid.clockSeqLow = bytes[9];
    memcpy(r_uuid.node, bytes + 10, 6);
}
