// The seeds of image_record_fuzz are made here, from records the encoders
// write, so that they follow the stored form. With RUNVANE_WRITE_SEEDS set
// the test writes them into fuzz/corpus/image_record_fuzz/; otherwise it
// checks that the committed seeds are the ones made here.
#include "engine/objects/image/formats/image-compressed.h"

#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Builds seed inputs for the record decoder and holds the committed files to them byte for byte.
// The first byte picks one of three layouts: 0 for hand-typed decoder input, 1 for a compressed
// record laid out by RecordSeed(), 2 for raw round-trip pixels. CompressedSeed() compresses a
// bitmap and hands the record on. AddChunk() writes each variable part as a length byte and at
// most 255 bytes, using zeros when the pointer is null.
void AddChunk(Bytes &x_seed, const uint8_t *bytes, uint32_t length)
{
    uint32_t t_length = length > 255 ? 255 : length;
    x_seed.push_back(uint8_t(t_length));
    if (bytes != nullptr)
        x_seed.insert(x_seed.end(), bytes, bytes + t_length);
    else
        x_seed.insert(x_seed.end(), t_length, 0);
}

// A record in the target's layout (check 1).
Bytes RecordSeed(const TQImageCompressed *record, uint32_t colour_count, uint8_t flags)
{
    // Width and height get one byte each, so they must stay below 256. The colour count is stored
    // low byte first: 300 becomes 44, 1.
    Bytes t_seed = {1, uint8_t(record->width), uint8_t(record->height), uint8_t(colour_count),
                    uint8_t(colour_count >> 8), flags};
    AddChunk(t_seed, record->data, record->size);
    AddChunk(t_seed, record->mask, record->maskSize);
    // Chunks carry no tag, so their order is fixed: data, mask, then at most eight planes.
    if (record->planes != nullptr)
        for (uint32_t i = 0; i < record->colorCount && i < 8; i++)
            AddChunk(t_seed, record->planes[i], record->planeSizes[i]);
    return t_seed;
}

Bytes CompressedSeed(uint32_t width, uint32_t height, const std::vector<uint32_t> &pixels, uint8_t flags,
                     int32_t colour_count = -1)
{
    BitmapOwner t_bitmap(MakeBitmap(width, height, pixels));
    RecordOwner t_record;
    EXPECT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    // EXPECT lets the run go on, so a null record has to be caught here; the empty seed then fails
    // the test's own assertion.
    if (t_record.record == nullptr)
        return {};
    uint8_t t_flags = uint8_t(flags | (t_record->mask != nullptr ? 1 : 0));
    return RecordSeed(t_record.record, colour_count < 0 ? t_record->colorCount : uint32_t(colour_count), t_flags);
}

std::vector<uint32_t> Palette(uint32_t colours, uint32_t count, bool transparent)
{
    std::vector<uint32_t> t_pixels;
    // 31 shares no factor with the colour counts used here, so every index turns up. With 12
    // colours, i = 1, 2, 3 give 7, 2, 9, and index 7 becomes 0xFF071531.
    for (uint32_t i = 0; i < count; i++)
        t_pixels.push_back(0xFF000000u | ((i * 31 % colours) * 0x00010307u));
    if (transparent)
        t_pixels[count / 2] = 0;
    return t_pixels;
}

std::map<std::string, Bytes> Seeds()
{
    std::map<std::string, Bytes> t_seeds;
    t_seeds["decode-packets"] = {0, 130, 0, 4, 0xFF, 0x41, 0x83, 0x41, 0x02, 0x41, 0x42, 0x80, 0x00, 0x00};
    t_seeds["decode-run-past-the-end"] = {0, 4, 0, 3, 0x82, 0x41, 0x85, 0x42};
    t_seeds["decode-cut-literal"] = {0, 16, 0, 5, 0x05, 0x41, 0x42};
    // Rows of length 5 over a capacity too small for one: count-0 packets into no buffer.
    t_seeds["decode-empty-rows"] = {0, 0x82, 0, 0x83, 0, 0, 0, 5, 0x80, 0, 0, 0x3B, 0xB5};
    t_seeds["decode-words"] = {0, 12, 0, 4, 0x82, 0xFF, 0x11, 0x22, 0x33, 0x01, 0x80, 0x00, 0x00, 0x00};

    t_seeds["record-planes"] = CompressedSeed(9, 3, Palette(5, 27, true), 2 | 4);
    t_seeds["record-nibbles"] = CompressedSeed(7, 5, Palette(12, 35, true), 2);
    t_seeds["record-bytes"] = CompressedSeed(20, 3, Palette(40, 60, false), 2);
    t_seeds["record-words"] = CompressedSeed(4, 2, {0x80FF0000u, 0, 1, 2, 3, 3, 3, 0xFF000000u}, 0);
    // The count of 300 replaces the record's own, so it no longer matches the 12 colours in the
    // pixels.
    t_seeds["record-too-many-colours"] = CompressedSeed(7, 5, Palette(12, 35, false), 2, 300);
    t_seeds["record-planes-missing"] = CompressedSeed(9, 3, Palette(5, 27, false), 2);
    t_seeds["record-no-table"] = CompressedSeed(9, 3, Palette(5, 27, false), 4);

    Bytes t_raw = {2, 5, 3, 0};
    for (uint32_t i = 0; i < 15; i++)
        t_raw.insert(t_raw.end(), {uint8_t(i * 17), uint8_t(i * 5), uint8_t(i), uint8_t(i % 3 == 0 ? 0 : 200)});
    t_seeds["round-trip-words"] = t_raw;
    for (uint8_t t_colours : {3, 9, 17, 255})
    {
        Bytes t_seed = {2, 12, 6, t_colours};
        // One byte a pixel for 12 x 6, not reduced to the colour count: i = 1 gives 7 even with 3
        // colours.
        for (uint32_t i = 0; i < 72; i++)
            t_seed.push_back(uint8_t(i * 7 + i / 5));
        t_seeds["round-trip-" + std::to_string(t_colours) + "-colours"] = t_seed;
    }
    return t_seeds;
}

TEST(ImageFuzzSeeds, CommittedSeedsAreTheOnesMadeHere)
{
    std::string t_folder = std::string(RUNVANE_SOURCE_DIR) + "/fuzz/corpus/image_record_fuzz/";
    bool t_write = std::getenv("RUNVANE_WRITE_SEEDS") != nullptr;
    for (const auto &[t_name, t_bytes] : Seeds())
    {
        ASSERT_FALSE(t_bytes.empty()) << t_name;
        if (t_write)
        {
            // An output stream does not create folders, so the target's folder must exist before a
            // writing run.
            std::ofstream t_file(t_folder + t_name, std::ios::binary);
            t_file.write(reinterpret_cast<const char *>(t_bytes.data()), std::streamsize(t_bytes.size()));
            ASSERT_TRUE(t_file.good()) << t_name;
            continue;
        }
        std::ifstream t_file(t_folder + t_name, std::ios::binary);
        ASSERT_TRUE(t_file.good()) << t_name;
        Bytes t_committed((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(t_committed, t_bytes) << t_name;
    }
}

}  // namespace
