// Reads outside text as a UUID and outside bytes as a namespace and a name.
// Parsing accepts exactly the 36-character form (hyphens at 8, 13, 18 and 23,
// hexadecimal digits of either case elsewhere), writes nothing when it
// refuses, and what it accepts formats back as the same text in lower case;
// name-based UUIDs carry their version and variant whatever the name.
#include "foundation/uuid.h"
#include "fuzz/fuzz-support.h"

#include <cctype>
#include <cstring>

namespace
{

using fuzz::Check;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool ModelAccepts(const char *text)
{
    if (strlen(text) != 36)
        return false;
    for (size_t i = 0; i < 36; i++)
    {
        bool t_hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (t_hyphen ? text[i] != '-' : !IsHexDigit(text[i]))
            return false;
    }
    return true;
}

bool SameUUID(const TQUUID &a, const TQUUID &b)
{
    return a.timeLow == b.timeLow && a.timeMid == b.timeMid && a.timeHiAndVersion == b.timeHiAndVersion &&
           a.clockSeqHiAndReserved == b.clockSeqHiAndReserved && a.clockSeqLow == b.clockSeqLow &&
           memcmp(a.node, b.node, sizeof(a.node)) == 0;
}

void CheckNameBased(const uint8_t *data, size_t size)
{
    uint8_t t_bytes[16] = {};
    memcpy(t_bytes, data, size < 16 ? size : 16);
    TQUUID t_namespace;
    TQUUIDFromNetworkBytes(t_bytes, t_namespace);
    uint8_t t_back[16];
    TQUUIDToNetworkBytes(t_namespace, t_back);
    Check(memcmp(t_bytes, t_back, 16) == 0, "network bytes changed on the way through");

    TQStringRef t_name = fuzz::NativeText(data, size);
    TQUUID t_md5, t_sha1, t_again;
    TQUUIDMakeFromNameMD5(t_namespace, t_name, t_md5);
    TQUUIDMakeFromNameSHA1(t_namespace, t_name, t_sha1);
    Check(t_md5.timeHiAndVersion >> 12 == 3 && t_sha1.timeHiAndVersion >> 12 == 5, "wrong version");
    Check((t_md5.clockSeqHiAndReserved & 0xC0) == 0x80 && (t_sha1.clockSeqHiAndReserved & 0xC0) == 0x80,
          "wrong variant");
    TQUUIDMakeFromNameMD5(t_namespace, t_name, t_again);
    Check(SameUUID(t_md5, t_again), "the same name gave another UUID");
    TQValueRelease(t_name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("uuid_fuzz", size, 256))
        return 0;

    char t_text[64] = {};
    memcpy(t_text, data, size < sizeof(t_text) - 1 ? size : sizeof(t_text) - 1);
    TQUUID t_uuid;
    memset(&t_uuid, 0xA5, sizeof(t_uuid));
    const TQUUID t_sentinel = t_uuid;
    bool t_parsed = TQUUIDParse(t_text, t_uuid);
    Check(t_parsed == ModelAccepts(t_text), "parse differs from its rule");
    if (t_parsed)
    {
        char t_formatted[37];
        TQUUIDFormat(t_uuid, t_formatted);
        for (size_t i = 0; i < 36; i++)
            Check(t_formatted[i] == char(tolower(static_cast<unsigned char>(t_text[i]))),
                  "format differs from the text");
        Check(t_formatted[36] == '\0', "format not terminated");
        uint8_t t_bytes[16];
        TQUUIDToNetworkBytes(t_uuid, t_bytes);
        TQUUID t_back;
        TQUUIDFromNetworkBytes(t_bytes, t_back);
        Check(SameUUID(t_uuid, t_back), "network form changed the UUID");
    }
    else
        Check(memcmp(&t_uuid, &t_sentinel, sizeof(t_uuid)) == 0, "a refused parse wrote the record");

    CheckNameBased(data, size);
    return fuzz::Finish();
}
