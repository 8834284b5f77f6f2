/*
 * Computes digests of "abc" by name, and of empty data through the fixed MD5 and SHA-1 entries,
 * and compares their hex text with known values. The table for lookups by name also holds
 * spellings that must be refused, marked by a null hex.
 */
#include "engine/script/exec-context.h"
#include "foundation/digest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Hex(TQDataRef data)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string t_hex;
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    for (uindex_t i = 0; i < TQDataGetLength(data); i++)
    {
        // High nibble first, so the byte 0x90 becomes "90".
        t_hex += kDigits[t_bytes[i] >> 4];
        t_hex += kDigits[t_bytes[i] & 15];
    }
    return t_hex;
}

// The caller owns the returned data and releases it.
TQDataRef Abc()
{
    TQDataRef t_data;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>("abc"), 3, t_data));
    return t_data;
}

TEST(DigestEntriesTest, ByNameFindsTableSpellingsCaselessly)
{
    struct Case
    {
        const char *name;
        const char *hex;  // null: no digest
    };
    const Case t_cases[] = {
        {"md5", "900150983cd24fb0d6963f7d28e17f72"},
        {"MD5", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha-1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha-256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"SHA-256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha256", nullptr},
        {"sha1", nullptr},
        {" md5", nullptr},
        {"whirlpool", nullptr},
    };
    TQDataRef t_data = Abc();
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, since a refused name leaves the status at error.
        TQExecContext t_ctxt;
        // Preset so that a refused name can be seen to leave the output alone; only a digest that
        // was really made is released.
        TQDataRef t_digest = kTQEmptyData;
        bool t_found = TQDigestEvalByName(t_ctxt, t_data, TQNAME(c.name), t_digest);
        EXPECT_EQ(t_found, c.hex != nullptr);
        if (c.hex != nullptr)
        {
            EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
            EXPECT_EQ(Hex(t_digest), c.hex);
            TQValueRelease(t_digest);
        }
        else
        {
            EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
            EXPECT_EQ(t_digest, kTQEmptyData);
        }
    }
    TQValueRelease(t_data);
}

TEST(DigestEntriesTest, FixedEntriesGiveFullSizeDigests)
{
    // Empty data is valid input and still gives a digest of full length: 32 hex digits for MD5, 40
    // for SHA-1.
    TQDataRef t_empty = kTQEmptyData;
    TQExecContext t_ctxt;
    TQDataRef t_md5, t_sha1;
    ASSERT_TRUE(TQDigestEvalMD5(t_ctxt, t_empty, t_md5));
    ASSERT_TRUE(TQDigestEvalSHA1(t_ctxt, t_empty, t_sha1));
    EXPECT_EQ(Hex(t_md5), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(t_sha1), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
    TQValueRelease(t_md5);
    TQValueRelease(t_sha1);
}

} // namespace
