/*
 * Sets entries by four-letter tag, writes the store to one blob and reads it back, comparing the
 * bytes with ones built by hand. Blob puts a header around a chosen body, so a test can give a
 * faulty body a correct checksum and reach the entry checks behind it. The fixture turns the
 * store's pointer-and-length results into vectors and strings. A store must be initialised before
 * use and released once it holds entries.
 */
#include "engine/runtime/chunk-store.h"

#include "foundation/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// A store that is released however the test ends.
class ChunkStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { TQChunkStoreInit(m_store); }
    // The error check covers each test, so a refused blob has to come back as a plain false with
    // no error left pending.
    void TearDown() override
    {
        TQChunkStoreRelease(m_store);
        EXPECT_FALSE(TQErrorIsPending());
    }

    std::vector<uint8_t> Write(const TQChunkStore &store)
    {
        // Starting from null and 0 gives an empty vector if a failed write sets nothing. The
        // buffer belongs to the caller, who frees it once the bytes are copied.
        uint8_t *t_blob = nullptr;
        uint32_t t_size = 0;
        EXPECT_TRUE(TQChunkStoreWrite(store, t_blob, t_size));
        std::vector<uint8_t> t_bytes(t_blob, t_blob + t_size);
        free(t_blob);
        return t_bytes;
    }

    std::string Get(const TQChunkStore &store, const char (&tag)[5])
    {
        const uint8_t *t_bytes = nullptr;
        uint32_t t_length = 0;
        if (!TQChunkStoreGet(store, TQChunkStoreMakeTag(tag), t_bytes, t_length))
            return "<none>";
        return std::string(reinterpret_cast<const char *>(t_bytes), t_length);
    }

    bool Read(TQChunkStore &store, const std::vector<uint8_t> &blob)
    {
        return TQChunkStoreRead(store, blob.data(), uint32_t(blob.size()));
    }

    TQChunkStore m_store;
};

// Header "QDCT", the size and the checksum for the bytes after the header.
std::vector<uint8_t> Blob(const std::vector<uint8_t> &body, uint32_t checksum)
{
    // The size counts the 12 header bytes too, and both words go out high byte first: a body of 28
    // bytes gives 40, stored as 0, 0, 0, 40.
    uint32_t t_size = uint32_t(12 + body.size());
    std::vector<uint8_t> t_blob = {'Q', 'D', 'C', 'T'};
    for (uint32_t t_word : {t_size, checksum})
        for (int t_shift = 24; t_shift >= 0; t_shift -= 8)
            t_blob.push_back(uint8_t(t_word >> t_shift));
    t_blob.insert(t_blob.end(), body.begin(), body.end());
    return t_blob;
}

}  // namespace

TEST_F(ChunkStoreTest, EmptyStoreIsTheBareHeader)
{
    std::vector<uint8_t> t_blob = Write(m_store);
    // With no bytes to sum, Adler-32 stays at its start values a = 1 and b = 0, so the checksum
    // word is 1.
    EXPECT_EQ(t_blob, (std::vector<uint8_t>{'Q', 'D', 'C', 'T', 0, 0, 0, 12, 0, 0, 0, 1}));
    EXPECT_TRUE(Read(m_store, t_blob));
    EXPECT_EQ(m_store.entries, nullptr);

    // A bare header with any other checksum is refused.
    t_blob[11] = 0;
    EXPECT_FALSE(Read(m_store, t_blob));
}

TEST_F(ChunkStoreTest, WritesEntriesNewestFirstAndPadded)
{
    ASSERT_TRUE(TQChunkStoreSet(m_store, TQChunkStoreMakeTag("NMEA"), "hello", 5));
    ASSERT_TRUE(TQChunkStoreSet(m_store, TQChunkStoreMakeTag("ABCD"), "wxyz", 4));

    const std::vector<uint8_t> t_body = {
        'A', 'B', 'C', 'D', 0, 0, 0, 4, 'w', 'x', 'y', 'z',
        // Five data bytes take sixteen in all.
        'N', 'M', 'E', 'A', 0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o', 0, 0, 0,
    };
    // Adler-32 of the body, worked by hand: a = 1 + sum of the bytes, b = sum of the running a's.
    uint32_t t_a = 1, t_b = 0;
    for (uint8_t t_byte : t_body)
    {
        t_a = (t_a + t_byte) % 65521;
        t_b = (t_b + t_a) % 65521;
    }
    EXPECT_EQ(Write(m_store), Blob(t_body, t_b << 16 | t_a));
}

TEST_F(ChunkStoreTest, SetReplacesAndReadRestores)
{
    // The lengths count the closing NUL, so "laser" takes 6 bytes and must come back with all 6.
    // Reading it as "NMEA" also pins the constant to that tag.
    ASSERT_TRUE(TQChunkStoreSet(m_store, kTQChunkStoreTagPrinterName, "lp0", 4));
    ASSERT_TRUE(TQChunkStoreSet(m_store, TQChunkStoreMakeTag("XTRA"), "", 0));
    ASSERT_TRUE(TQChunkStoreSet(m_store, kTQChunkStoreTagPrinterName, "laser", 6));
    EXPECT_EQ(Get(m_store, "NMEA"), std::string("laser", 6));
    EXPECT_EQ(Get(m_store, "XTRA"), "");
    EXPECT_EQ(Get(m_store, "NONE"), "<none>");

    std::vector<uint8_t> t_blob = Write(m_store);

    TQChunkStore t_other;
    TQChunkStoreInit(t_other);
    // One tag is also in the blob and one is not, which shows that reading merges: "old" is
    // replaced, KEEP survives and XTRA is added.
    ASSERT_TRUE(TQChunkStoreSet(t_other, kTQChunkStoreTagPrinterName, "old", 3));
    ASSERT_TRUE(TQChunkStoreSet(t_other, TQChunkStoreMakeTag("KEEP"), "k", 1));
    EXPECT_TRUE(Read(t_other, t_blob));
    EXPECT_EQ(Get(t_other, "NMEA"), std::string("laser", 6));
    EXPECT_EQ(Get(t_other, "XTRA"), "");
    EXPECT_EQ(Get(t_other, "KEEP"), "k");

    // The replaced entry is not duplicated.
    int t_count = 0;
    for (TQChunkStoreEntry *t_entry = t_other.entries; t_entry != nullptr; t_entry = t_entry->next)
        t_count++;
    EXPECT_EQ(t_count, 3);
    TQChunkStoreRelease(t_other);
    EXPECT_EQ(t_other.entries, nullptr);
}

TEST_F(ChunkStoreTest, DamagedBlobsAreRefused)
{
    ASSERT_TRUE(TQChunkStoreSet(m_store, TQChunkStoreMakeTag("NMEA"), "printer", 8));
    const std::vector<uint8_t> t_good = Write(m_store);

    // Any changed byte after the header breaks the checksum.
    for (size_t i = 12; i < t_good.size(); i++)
    {
        std::vector<uint8_t> t_bad = t_good;
        t_bad[i] ^= 0x40;
        TQChunkStore t_store;
        TQChunkStoreInit(t_store);
        EXPECT_FALSE(Read(t_store, t_bad)) << i;
        EXPECT_EQ(t_store.entries, nullptr) << i;
    }

    TQChunkStore t_store;
    TQChunkStoreInit(t_store);
    std::vector<uint8_t> t_magic = t_good;
    t_magic[0] = 'X';
    EXPECT_FALSE(Read(t_store, t_magic));
    // A size field other than the length given.
    EXPECT_FALSE(TQChunkStoreRead(t_store, t_good.data(), uint32_t(t_good.size() - 4)));
    std::vector<uint8_t> t_longer = t_good;
    // The size field still says 28 while 32 bytes are given; extra bytes at the end are refused,
    // not ignored.
    t_longer.insert(t_longer.end(), {0, 0, 0, 0});
    EXPECT_FALSE(Read(t_store, t_longer));
    EXPECT_FALSE(TQChunkStoreRead(t_store, t_good.data(), 11));
    EXPECT_EQ(t_store.entries, nullptr);
}

TEST_F(ChunkStoreTest, EntriesMustFitTheBlobExactly)
{
    struct Case
    {
        const char *what;
        std::vector<uint8_t> body;
        bool ok;
        // What TAG1 must hold afterwards, or null when the store must have stayed empty; "" means
        // TAG1 was read with no data.
        const char *first_entry;
    };
    // Each body gets its right checksum below, so a refusal comes from the entries themselves. The
    // length 0xFFFFFFFC plus the 8-byte entry header would wrap to 4 in 32 bits and seem to fit.
    // In the padding case TAG2 has its three data bytes but not the fourth that rounds them up.
    const Case t_cases[] = {
        {"length beyond the end", {'T', 'A', 'G', '1', 0, 0, 0, 9, 'a', 'b', 'c', 'd'}, false, nullptr},
        {"length near 2^32", {'T', 'A', 'G', '1', 0xFF, 0xFF, 0xFF, 0xFC, 'a', 'b', 'c', 'd'}, false, nullptr},
        {"a partial entry header", {'T', 'A', 'G', '1', 0, 0, 0, 0, 'T', 'A', 'G', '2'}, false, ""},
        {"padding missing at the end",
         {'T', 'A', 'G', '1', 0, 0, 0, 1, 'x', 0, 0, 0, 'T', 'A', 'G', '2', 0, 0, 0, 3, 'a', 'b', 'c'},
         false,
         "x"},
        {"two entries", {'T', 'A', 'G', '1', 0, 0, 0, 1, 'x', 0, 0, 0, 'T', 'A', 'G', '2', 0, 0, 0, 0}, true, "x"},
    };
    for (const Case &t_case : t_cases)
    {
        uint32_t t_a = 1, t_b = 0;
        for (uint8_t t_byte : t_case.body)
        {
            t_a = (t_a + t_byte) % 65521;
            t_b = (t_b + t_a) % 65521;
        }
        TQChunkStore t_store;
        TQChunkStoreInit(t_store);
        EXPECT_EQ(Read(t_store, Blob(t_case.body, t_b << 16 | t_a)), t_case.ok) << t_case.what;
        // Entries read before the failure stay.
        if (t_case.first_entry != nullptr)
        {
            EXPECT_EQ(Get(t_store, "TAG1"), t_case.first_entry) << t_case.what;
        }
        else
        {
            EXPECT_EQ(t_store.entries, nullptr) << t_case.what;
        }
        TQChunkStoreRelease(t_store);
    }
}
