/*
 * Checks UUID creation, formatting, parsing and byte order against known values. Text is the
 * common ground: Parse and Format wrap the library calls, and most tests compare the 36-character
 * form or the separate fields. The name-based versions must be repeatable, while random ones are
 * checked for their marker bits and for being different. Failed parses must leave the destination
 * as it was.
 */
#include "foundation/uuid.h"

#include "foundation/error.h"
#include "foundation/string.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// The well-known namespace UUID for DNS names, used both as the hashing namespace and as a sample
// whose bytes are mostly distinct.
const char kDNSNamespace[] = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";

// The buffer is 36 characters plus the terminator. Filling it with X first means that a zero at
// index 36 can come from TQUUIDFormat alone.
std::string Format(const TQUUID &uuid)
{
    char t_text[37];
    memset(t_text, 'X', sizeof(t_text));
    TQUUIDFormat(uuid, t_text);
    EXPECT_EQ(t_text[36], '\0');
    return t_text;
}

// The record starts zeroed, so a failed parse returns a defined value after the failure has been
// recorded.
TQUUID Parse(const char *text)
{
    TQUUID t_uuid{};
    EXPECT_TRUE(TQUUIDParse(text, t_uuid)) << text;
    return t_uuid;
}

// Compares field by field, so the result does not depend on how the structure is laid out or
// padded.
bool SameRecord(const TQUUID &a, const TQUUID &b)
{
    return a.timeLow == b.timeLow && a.timeMid == b.timeMid && a.timeHiAndVersion == b.timeHiAndVersion &&
           a.clockSeqHiAndReserved == b.clockSeqHiAndReserved && a.clockSeqLow == b.clockSeqLow &&
           memcmp(a.node, b.node, 6) == 0;
}

// Expected results for one name: v3 is the MD5-based UUID and v5 the SHA-1-based one, under the
// same namespace.
struct NameCase
{
    const char *label;
    std::u16string name;
    const char *v3;
    const char *v5;
};

TEST(UUID, NameBasedVersions)
{
    const NameCase kCases[] = {
        {"abc", u"abc", "5bd670ce-29c8-3369-a8a1-10ce44c7259e", "6cb8e707-0fc5-5f55-88d4-d4fed43e64a8"},
        {"host name", u"www.example.com", "5df41881-3aed-3515-88a7-2f4a814cf09e", "2ed6657d-e927-568b-95e1-2665a8aea6a2"},
        // The name is digested as its native (Latin-1) characters.
        {"native name", u"caf\u00E9", "86a70564-d794-309d-b95c-03b1827ce83e", "35458c3d-2495-59d1-a8be-24be6f13ee69"},
    };
    TQUUID t_namespace = Parse(kDNSNamespace);
    for (const NameCase &t_case : kCases)
    {
        TQStringRef t_name = nullptr;
        ASSERT_TRUE(TQStringCreateWithChars(t_case.name.data(), uindex_t(t_case.name.size()), t_name));
        // The second pass shows that the result depends on namespace and name alone, with no state
        // carried over between calls.
        for (int t_repeat = 0; t_repeat < 2; t_repeat++)
        {
            TQUUID t_uuid;
            TQUUIDMakeFromNameMD5(t_namespace, t_name, t_uuid);
            EXPECT_EQ(Format(t_uuid), t_case.v3) << t_case.label;
            TQUUIDMakeFromNameSHA1(t_namespace, t_name, t_uuid);
            EXPECT_EQ(Format(t_uuid), t_case.v5) << t_case.label;
        }
        TQValueRelease(t_name);
    }
}

TEST(UUID, RandomVersionAndVariant)
{
    TQErrorReset();
    TQUUID t_first, t_second;
    ASSERT_TRUE(TQUUIDMakeRandom(t_first));
    ASSERT_TRUE(TQUUIDMakeRandom(t_second));
    for (const TQUUID &t_uuid : {t_first, t_second})
    {
        std::string t_text = Format(t_uuid);
        // Index 14 opens the third group (8 + 1 + 4 + 1) and holds the version digit. Index 19
        // opens the fourth and holds the variant, whose top bits 10 leave 8, 9, a or b as the
        // possible digits.
        EXPECT_EQ(t_text[14], '4') << t_text;
        EXPECT_NE(std::string("89ab").find(t_text[19]), std::string::npos) << t_text;
        EXPECT_EQ(t_uuid.timeHiAndVersion >> 12, 4);
        EXPECT_EQ(t_uuid.clockSeqHiAndReserved >> 6, 2);
    }
    EXPECT_NE(Format(t_first), Format(t_second));
}

TEST(UUID, FormatIsFixedWidthLowerCase)
{
    // Small values in each field show the zero padding: 0x0A prints as 0000000a, and 0x0D with
    // 0x0E as 0d0e.
    TQUUID t_uuid{0x0000000Au, 0x00B0, 0x0C00, 0x0D, 0x0E, {0x01, 0x02, 0x03, 0xFA, 0xFB, 0xFC}};
    EXPECT_EQ(Format(t_uuid), "0000000a-00b0-0c00-0d0e-010203fafbfc");
    TQUUID t_high{0xFFFFFFFFu, 0xFFFF, 0xFFFF, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    EXPECT_EQ(Format(t_high), "ffffffff-ffff-ffff-ffff-ffffffffffff");
}

TEST(UUID, ParseAndFormatRoundTrip)
{
    const char *kTexts[] = {
        kDNSNamespace,
        "00000000-0000-0000-0000-000000000000",
        "ffffffff-ffff-ffff-ffff-ffffffffffff",
        "0123abcd-4567-89ef-fedc-ba9876543210",
        // Any version and variant parse as written.
        "12345678-9abc-7def-1234-56789abcdef0",
    };
    for (const char *t_text : kTexts)
    {
        TQUUID t_uuid = Parse(t_text);
        EXPECT_EQ(Format(t_uuid), t_text);
        EXPECT_TRUE(SameRecord(Parse(Format(t_uuid).c_str()), t_uuid)) << t_text;
    }

    // Upper-case digits are accepted on input, but the case is not kept: formatting gives lower
    // case again.
    TQUUID t_upper = Parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_TRUE(SameRecord(t_upper, Parse(kDNSNamespace)));
    EXPECT_EQ(Format(t_upper), kDNSNamespace);

    TQUUID t_fields = Parse(kDNSNamespace);
    // Fields hold the number as read from the text, so these checks do not depend on the byte
    // order of the machine.
    EXPECT_EQ(t_fields.timeLow, 0x6ba7b810u);
    EXPECT_EQ(t_fields.timeMid, 0x9dad);
    EXPECT_EQ(t_fields.timeHiAndVersion, 0x11d1);
    EXPECT_EQ(t_fields.clockSeqHiAndReserved, 0x80);
    EXPECT_EQ(t_fields.clockSeqLow, 0xb4);
    EXPECT_EQ(t_fields.node[0], 0x00);
    EXPECT_EQ(t_fields.node[5], 0xc8);
}

TEST(UUID, ParseRefusesMisshapenText)
{
    // Several rows are exactly 36 bytes long, so a length check alone would let them through: the
    // braces replace digits, and the two-byte character stands in for the last two digits. Hyphens
    // are accepted in their four places and nowhere else.
    const char *kTexts[] = {
        "",
        "6ba7b810-9dad-11d1-80b4-00c04fd430c",    // 35
        "6ba7b810-9dad-11d1-80b4-00c04fd430c80",  // 37
        "6ba7b81-09dad-11d1-80b4-00c04fd430c8",   // hyphen moved back
        "6ba7b8109-dad-11d1-80b4-00c04fd430c8",   // hyphen moved on
        "6ba7b810-9dad-11d1-80b400-c04fd430c8",
        "6ba7b810 9dad-11d1-80b4-00c04fd430c8",
        "6ba7b810-9dad-11d1-80b4-00c04fd430c ",
        "6ba7b810-9dad-11g1-80b4-00c04fd430c8",
        "{6ba7b810-9dad-11d1-80b4-00c04fd430c8}",
        "{ba7b810-9dad-11d1-80b4-00c04fd430c}",
        "6ba7b810-9dad-11d1-80b4-00c04fd430\xC3\xA9",
        "6ba7b810-9dad-11d1-80b4+00c04fd430c8",
        "6ba7b810-9dad-11d1-80b4-00c04fd43-c8",
    };
    for (const char *t_text : kTexts)
    {
        // Non-zero filler in each field reveals a parser that stores fields before it has accepted
        // the whole text.
        TQUUID t_uuid{0x11111111u, 0x2222, 0x3333, 0x44, 0x55, {6, 6, 6, 6, 6, 6}};
        TQUUID t_before = t_uuid;
        EXPECT_FALSE(TQUUIDParse(t_text, t_uuid)) << '"' << t_text << '"';
        EXPECT_TRUE(SameRecord(t_uuid, t_before)) << t_text;
    }
}

TEST(UUID, NetworkBytes)
{
    TQUUID t_uuid = Parse(kDNSNamespace);
    uint8_t t_bytes[16];
    TQUUIDToNetworkBytes(t_uuid, t_bytes);
    // Multi-byte fields go out most significant byte first, so timeLow 0x6ba7b810 becomes 6b a7 b8
    // 10. The bytes follow the order of the digits in the text form.
    const uint8_t kExpected[16] = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                   0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
    EXPECT_EQ(memcmp(t_bytes, kExpected, 16), 0);

    TQUUID t_back{};
    TQUUIDFromNetworkBytes(t_bytes, t_back);
    EXPECT_TRUE(SameRecord(t_back, t_uuid));
}

} // namespace
