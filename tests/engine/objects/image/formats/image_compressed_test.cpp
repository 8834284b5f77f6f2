// Compressed images: run-length packets and their planes.
#include "engine/objects/image/formats/image-compressed.h"

#include "engine/runtime/colour.h"
#include "engine/runtime/file-handles.h"
#include "foundation/memory.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// The encoder allocates the stream and the caller frees it, so the bytes are copied out before
// TQMemoryDeallocate.
Bytes EncodeBytes(const Bytes &input)
{
    uint8_t *t_stream = nullptr;
    uint32_t t_length = 0;
    EXPECT_TRUE(TQRLEEncodeBytes(input.data(), input.size(), t_stream, t_length));
    Bytes t_result = BytesOf(t_stream, t_length);
    TQMemoryDeallocate(t_stream);
    return t_result;
}

// Sizes are passed in bytes, hence the factor of 4, although the packets count words. The stream
// is again freed here after copying.
Bytes EncodeWords(const std::vector<uint32_t> &words)
{
    uint8_t *t_stream = nullptr;
    uint32_t t_length = 0;
    EXPECT_TRUE(TQRLEEncodeWords(words.data(), words.size() * 4, t_stream, t_length));
    Bytes t_result = BytesOf(t_stream, t_length);
    TQMemoryDeallocate(t_stream);
    return t_result;
}

// A packet starts with a count in its low seven bits. With the top bit set, the next byte is
// repeated that often; with it clear, that many literal bytes follow. One packet thus covers at
// most 127 bytes.
TEST(ImageRunLength, BytePacketsAndTheirDecoding)
{
    Bytes t_distinct(128);
    for (size_t i = 0; i < 128; i++)
        t_distinct[i] = uint8_t(i);
    // 128 different bytes exceed one literal packet by one: 127 followed by the values 0 to 126,
    // then a packet of 1 holding the value 127.
    Bytes t_distinct_stream = {127};
    t_distinct_stream.insert(t_distinct_stream.end(), t_distinct.begin(), t_distinct.begin() + 127);
    t_distinct_stream.push_back(1);
    t_distinct_stream.push_back(127);

    struct Case
    {
        // A pair is enough to end a literal and start a run. 130 equal bytes split into 0xFF for
        // 127 and 0x83 for the remaining 3.
        Bytes input, stream;
    } const t_cases[] = {
        {{0x41}, {0x01, 0x41}},
        {{0x41, 0x41}, {0x82, 0x41}},
        {Bytes(130, 0x41), {0xFF, 0x41, 0x83, 0x41}},
        {{0x41, 0x42, 0x42}, {0x01, 0x41, 0x82, 0x42}},
        {{0x41, 0x42, 0x43, 0x43, 0x44}, {0x02, 0x41, 0x42, 0x82, 0x43, 0x01, 0x44}},
        {t_distinct, t_distinct_stream},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_EQ(EncodeBytes(t_case.input), t_case.stream);
        // The output has exactly the input's size, so the decoder has to accept a buffer with no
        // spare room.
        Bytes t_out(t_case.input.size());
        EXPECT_TRUE(TQRLEDecodeBytes(t_case.stream.data(), t_case.stream.size(), t_out.data(), t_out.size()));
        EXPECT_EQ(t_out, t_case.input);
    }
}

// The same packet headers, but each unit is a four-byte word written from alpha down to blue: 0x82
// is followed by four bytes and stands for eight.
TEST(ImageRunLength, WordPacketsStoreAlphaRedGreenBlue)
{
    // The last word gets a packet of its own even after literals. Byte streams differ: six
    // distinct bytes stay in one packet in the nibble test below.
    EXPECT_EQ(EncodeWords({1, 2, 3}),
              (Bytes{0x02, 0, 0, 0, 1, 0, 0, 0, 2, 0x01, 0, 0, 0, 3}));
    // Alpha 0x80, red 0xFF, green 0x40, blue 0x20 whatever the build.
    EXPECT_EQ(EncodeWords({0x80FF4020u, 0x80FF4020u}), (Bytes{0x82, 0x80, 0xFF, 0x40, 0x20}));
    // A single word before a run, the last word alone.
    EXPECT_EQ(EncodeWords({5, 6, 6, 7}),
              (Bytes{0x01, 0, 0, 0, 5, 0x82, 0, 0, 0, 6, 0x01, 0, 0, 0, 7}));

    // Mixes a literal pair, a run and a final single word. Alpha values of 0, 0x11 and 0xAA have
    // to survive, since this layer does not interpret the words.
    std::vector<uint32_t> t_words = {0xFF102030u, 0x00000000u, 0x11223344u, 0x11223344u, 0xAABBCCDDu};
    Bytes t_stream = EncodeWords(t_words);
    std::vector<uint32_t> t_out(t_words.size());
    EXPECT_TRUE(TQRLEDecodeWords(t_stream.data(), t_stream.size(), t_out.data(), t_out.size() * 4));
    EXPECT_EQ(t_out, t_words);
}

TEST(ImageRunLength, DecodersStopAtTheEndsOfTheirBuffers)
{
    // A guard after four bytes of output shows any write past it.
    uint8_t t_out[8];
    memset(t_out, 0xEE, sizeof t_out);
    // The run of 2 fits, but the run of 5 does not fit the two bytes left. It has to be refused
    // before it writes anything, so t_out[2] keeps its guard value too.
    const uint8_t t_long_run[] = {0x82, 0x41, 0x85, 0x42};
    EXPECT_FALSE(TQRLEDecodeBytes(t_long_run, sizeof t_long_run, t_out, 4));
    EXPECT_EQ(t_out[0], 0x41);
    EXPECT_EQ(t_out[1], 0x41);
    EXPECT_EQ(t_out[2], 0xEE);
    EXPECT_EQ(t_out[4], 0xEE);

    // Announces three literals and supplies two.
    const uint8_t t_cut_literal[] = {0x03, 0x41, 0x42};
    EXPECT_FALSE(TQRLEDecodeBytes(t_cut_literal, sizeof t_cut_literal, t_out, 8));
    // A run header with no value byte after it.
    const uint8_t t_cut_run[] = {0x83};
    EXPECT_FALSE(TQRLEDecodeBytes(t_cut_run, sizeof t_cut_run, t_out, 8));
    // Count 0 packets are accepted and write nothing.
    const uint8_t t_empty[] = {0x80, 0x41, 0x00};
    EXPECT_TRUE(TQRLEDecodeBytes(t_empty, sizeof t_empty, t_out, 0));

    // The output size is given as 4 bytes, so the second word is a guard against the run of two.
    uint32_t t_words[2] = {0, 0xEEEEEEEEu};
    const uint8_t t_word_run[] = {0x82, 1, 2, 3, 4};
    EXPECT_FALSE(TQRLEDecodeWords(t_word_run, sizeof t_word_run, t_words, 4));
    EXPECT_EQ(t_words[1], 0xEEEEEEEEu);
    // A single literal word with only three of its four bytes.
    const uint8_t t_word_cut[] = {0x01, 1, 2, 3};
    EXPECT_FALSE(TQRLEDecodeWords(t_word_cut, sizeof t_word_cut, t_words, 8));

    uint8_t t_rows[6];
    // Eight encoded bytes for two rows of three pixels: each row is padded to four, and the
    // padding is dropped from the output. Six bytes are therefore enough, and five are refused.
    const uint8_t t_padded[] = {0x88, 0x41};
    EXPECT_FALSE(TQRLEDecodeByteRowsChecked(t_padded, sizeof t_padded, 3, 2, t_rows, 5));
    EXPECT_TRUE(TQRLEDecodeByteRowsChecked(t_padded, sizeof t_padded, 3, 2, t_rows, 6));
    EXPECT_EQ(Bytes(t_rows, t_rows + 6), Bytes(6, 0x41));
}

// Colours as the record keeps them: 16-bit channels from a pixel word.
TQColor ColourOf(uint32_t pixel)
{
    // Multiplying by 257 repeats the byte in both halves: 0x11 becomes 0x1111 and 0xFF becomes
    // 0xFFFF. Alpha is ignored.
    return TQColor{uint16_t(((pixel >> 16) & 0xFF) * 257), uint16_t(((pixel >> 8) & 0xFF) * 257),
                   uint16_t((pixel & 0xFF) * 257)};
}

bool SameColour(const TQColor &a, const TQColor &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Usable only when pixels are fully opaque or fully transparent, because partial alpha does not
// survive the record. A failed ASSERT leaves this helper only, and the calling test goes on.
void ExpectRoundTrip(const TQImageBitmap *bitmap, const TQImageCompressed *record)
{
    BitmapOwner t_back;
    ASSERT_TRUE(TQImageDecompressRLE(record, t_back.bitmap));
    EXPECT_EQ(PixelsOf(t_back.bitmap), PixelsOf(bitmap));
    EXPECT_EQ(t_back->hasTransparency, bitmap->hasTransparency);
}

// With few colours, each gets a one-bit plane whose set bits mark its pixels, leftmost pixel in
// the top bit.
TEST(ImageCompressed, ThreeColoursMakeThreePlanes)
{
    const uint32_t A = 0xFF112233u, B = 0xFF445566u, C = 0xFF778899u;
    BitmapOwner t_bitmap(MakeBitmap(4, 1, {A, B, C, A}));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    EXPECT_EQ(t_record->kind, kTQImageCompressionRLE);
    EXPECT_EQ(t_record->depth, 8u);
    EXPECT_EQ(t_record->colorCount, 3u);
    EXPECT_EQ(t_record->mask, nullptr);
    EXPECT_EQ(t_record->data, nullptr);
    // A is at pixels 0 and 3, binary 1001 0000 = 0x90; B at 1 gives 0x40 and C at 2 gives 0x20.
    // Rows are padded to four bytes, hence the run of three zeros after each.
    const Bytes t_planes[] = {{0x01, 0x90, 0x83, 0x00}, {0x01, 0x40, 0x83, 0x00}, {0x01, 0x20, 0x83, 0x00}};
    for (uint32_t i = 0; i < 3; i++)
        EXPECT_EQ(BytesOf(t_record->planes[i], t_record->planeSizes[i]), t_planes[i]) << i;
    // Colours are numbered by first appearance, so A has slot 0 and C slot 2.
    EXPECT_TRUE(SameColour(t_record->colors[0], ColourOf(A)));
    EXPECT_TRUE(SameColour(t_record->colors[2], ColourOf(C)));
    ExpectRoundTrip(t_bitmap.bitmap, t_record.record);
}

TEST(ImageCompressed, EightColoursAndTransparencyMoveTheLastPlane)
{
    // The transparent pixel comes first and so takes slot 0, pushing the eight colours to slots 1
    // to 8. The last one is then moved into slot 0, which leaves slots 0 to 7 in use.
    std::vector<uint32_t> t_pixels = {0};
    for (uint32_t i = 0; i < 8; i++)
        t_pixels.push_back(0xFF000000u | (i * 0x111111u));
    BitmapOwner t_bitmap(MakeBitmap(9, 1, t_pixels));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    // The transparent slot is not counted.
    EXPECT_EQ(t_record->colorCount, 8u);
    // The transparent pixel's plane, inverted, is the mask.
    EXPECT_EQ(BytesOf(t_record->mask, t_record->maskSize), (Bytes{0x01, 0x7F, 0x83, 0xFF}));
    // The last colour's plane and colour take the transparent slot.
    EXPECT_EQ(BytesOf(t_record->planes[0], t_record->planeSizes[0]), (Bytes{0x02, 0x00, 0x80, 0x82, 0x00}));
    EXPECT_TRUE(SameColour(t_record->colors[0], ColourOf(t_pixels[8])));
    // The vacated slot 8 is left white.
    EXPECT_TRUE(SameColour(t_record->colors[8], TQColor{65535, 65535, 65535}));
    ExpectRoundTrip(t_bitmap.bitmap, t_record.record);
}

TEST(ImageCompressed, TwelveColoursArePackedAsNibbles)
{
    std::vector<uint32_t> t_pixels;
    for (uint32_t i = 0; i < 12; i++)
        t_pixels.push_back(0xFF000000u | (i * 0x010203u));
    BitmapOwner t_bitmap(MakeBitmap(12, 1, t_pixels));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    EXPECT_EQ(t_record->colorCount, 12u);
    EXPECT_EQ(t_record->planes, nullptr);
    // Each byte holds two indices, the left pixel in the low nibble: indices 0 and 1 make 0x10.
    // Twelve pixels give six bytes, with no row padding to four here.
    EXPECT_EQ(BytesOf(t_record->data, t_record->size), (Bytes{0x06, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA}));
    ExpectRoundTrip(t_bitmap.bitmap, t_record.record);
}

TEST(ImageCompressed, ThreeHundredColoursUseThePixelWordLayout)
{
    std::vector<uint32_t> t_pixels;
    for (uint32_t i = 0; i < 300; i++)
        t_pixels.push_back(0xFF000000u | i);
    BitmapOwner t_bitmap(MakeBitmap(300, 1, t_pixels));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    // A count of 0 goes with the layout that stores whole pixel words instead of indices.
    EXPECT_EQ(t_record->colorCount, 0u);
    EXPECT_EQ(t_record->depth, 32u);
    EXPECT_EQ(t_record->mask, nullptr);
    // Literals of 127, 127 and 45 words, then the last word alone.
    ASSERT_EQ(t_record->size, 4u + 300u * 4u);
    EXPECT_EQ(t_record->data[0], 127);
    EXPECT_EQ(t_record->data[1 + 127 * 4], 127);
    EXPECT_EQ(t_record->data[2 + 254 * 4], 45);
    EXPECT_EQ(t_record->data[3 + 299 * 4], 1);
    // The final word is pixel 299, which is 0x12B.
    EXPECT_EQ(Bytes(t_record->data + 4 + 299 * 4, t_record->data + t_record->size), (Bytes{0xFF, 0x00, 0x01, 0x2B}));
    ExpectRoundTrip(t_bitmap.bitmap, t_record.record);
}

TEST(ImageCompressed, PartialAlphaBecomesOpaqueThroughTheMask)
{
    // Two values alone would fit in planes, but partial alpha makes the record use pixel words.
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0x80FF0000u, 0x00000000u}));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    EXPECT_EQ(t_record->colorCount, 0u);
    // The data keeps alpha 0x80, while the mask has only one bit per pixel. Decoding takes opacity
    // from the mask, so the pixel returns as 0xFFFF0000.
    EXPECT_EQ(BytesOf(t_record->data, t_record->size),
              (Bytes{0x01, 0x80, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(BytesOf(t_record->mask, t_record->maskSize), (Bytes{0x01, 0x80, 0x83, 0x00}));
    BitmapOwner t_back;
    ASSERT_TRUE(TQImageDecompressRLE(t_record.record, t_back.bitmap));
    EXPECT_EQ(PixelsOf(t_back.bitmap), (std::vector<uint32_t>{0xFFFF0000u, 0x00000000u}));
    EXPECT_TRUE(t_back->hasTransparency);
    EXPECT_FALSE(t_back->hasPartialAlpha);
}

TEST(ImageCompressed, FullyTransparentRasterKeepsOneColour)
{
    BitmapOwner t_bitmap(MakeBitmap(3, 2, std::vector<uint32_t>(6, 0)));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    // The count is 1 and not 0, because 0 would mean pixel words. The one plane is empty; two rows
    // of four bytes make the run of 8.
    EXPECT_EQ(t_record->colorCount, 1u);
    EXPECT_EQ(BytesOf(t_record->mask, t_record->maskSize), (Bytes{0x88, 0x00}));
    EXPECT_EQ(BytesOf(t_record->planes[0], t_record->planeSizes[0]), (Bytes{0x88, 0x00}));
    ExpectRoundTrip(t_bitmap.bitmap, t_record.record);
}

// The counts sit around the points where the layout may change, with transparency adding one more
// value: 16 becomes 17 and 256 becomes 257.
TEST(ImageCompressed, RoundTripsEveryLayoutWithTransparency)
{
    struct Case
    {
        uint32_t colours;
        bool transparent_last;
    } const t_cases[] = {{1, false}, {5, false}, {9, true}, {16, false}, {17, true}, {40, false}, {256, true}, {500, false}};
    for (const Case &t_case : t_cases)
    {
        // 37 is odd and no multiple of 8, so bit rows and nibble pairs end partway through a byte.
        // The 407 pixels also cap the 500-colour case.
        const uint32_t t_width = 37, t_height = 11;
        std::vector<uint32_t> t_pixels(t_width * t_height);
        // 7919 is prime and shares no factor with the counts, so the remainders run through all
        // colours before repeating. The modulo by 0x01000000 applies after the multiplication and
        // keeps large products out of the alpha byte.
        for (uint32_t i = 0; i < t_pixels.size(); i++)
            t_pixels[i] = 0xFF000000u | ((i * 7919u) % t_case.colours) * 0x00030507u % 0x01000000u;
        // Transparency appearing late puts the transparent index last.
        if (t_case.transparent_last)
            t_pixels[t_pixels.size() - 1] = t_pixels[t_pixels.size() - 5] = 0;
        else
            t_pixels[3] = 0;
        BitmapOwner t_bitmap(MakeBitmap(t_width, t_height, t_pixels));
        RecordOwner t_record;
        ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record)) << t_case.colours;
        ASSERT_NE(t_record->mask, nullptr);
        ExpectRoundTrip(t_bitmap.bitmap, t_record.record);

        RecordOwner t_copy;
        ASSERT_TRUE(TQImageCompressedCopy(t_record.record, t_copy.record));
        ExpectRoundTrip(t_bitmap.bitmap, t_copy.record);
    }
}

TEST(ImageCompressed, RefusesRecordsThatCannotBeSound)
{
    const uint32_t A = 0xFF112233u, B = 0xFF445566u;
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {A, B}));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    // A shallow copy whose pointers still belong to t_record, so neither t_good nor t_bad may be
    // freed. Resetting t_bad before each change leaves one defect at a time.
    TQImageCompressed t_good = *t_record.record;
    TQImageBitmap *t_none = nullptr;

    TQImageCompressed t_bad = t_good;
    t_bad.colorCount = 300;
    EXPECT_FALSE(TQImageDecompressRLE(&t_bad, t_none));
    t_bad = t_good;
    t_bad.colors = nullptr;
    EXPECT_FALSE(TQImageDecompressRLE(&t_bad, t_none));
    t_bad = t_good;
    t_bad.planes = nullptr;
    EXPECT_FALSE(TQImageDecompressRLE(&t_bad, t_none));
    t_bad = t_good;
    t_bad.planeSizes = nullptr;
    EXPECT_FALSE(TQImageDecompressRLE(&t_bad, t_none));
    t_bad = t_good;
    t_bad.width = 40000;
    EXPECT_FALSE(TQImageDecompressRLE(&t_bad, t_none));
    // Within the sides but above the decode limit.
    t_bad = t_good;
    // The limit is shared state and has to be restored for later tests. The check in between is an
    // EXPECT, so a failure there still reaches the restoring call. 40 by 40 is 1600 pixels against
    // 1000.
    TQImageSetDecodeLimit(1000);
    t_bad.width = t_bad.height = 40;
    EXPECT_FALSE(TQImageDecompressRLE(&t_bad, t_none));
    TQImageSetDecodeLimit(kTQImageDefaultDecodeLimit);
    // Refused records leave the output pointer null, so there is no bitmap to free.
    EXPECT_EQ(t_none, nullptr);

    // A plane whose stream covers more than its rows fails the expansion.
    t_bad = t_good;
    // Five bytes for a plane that has one four-byte row. The replacement arrays have two entries
    // to match the record's two colours.
    const uint8_t t_long[] = {0x85, 0xFF};
    uint8_t *t_planes[2] = {const_cast<uint8_t *>(t_long), t_good.planes[1]};
    uint32_t t_sizes[2] = {2, t_good.planeSizes[1]};
    t_bad.planes = t_planes;
    t_bad.planeSizes = t_sizes;
    EXPECT_FALSE(TQImageDecompressRLE(&t_bad, t_none));
}

// Accepted files are kept byte for byte along with their kind. The sizes stay 0 for GIF, PNG and
// JPEG; the vector header supplies its own.
TEST(ImageCompressed, ImportKeepsFileBytesAndVectorHeaders)
{
    struct Case
    {
        Bytes bytes;
        bool ok;
        uint32_t kind, width, height;
    };
    Bytes t_vector = {'K', 'X', 'D', 0};
    // Stored straight after the four-byte tag. The width 10.2 is expected as 11, so fractions
    // round up, and 3.0 stays 3.
    float t_sizes[2] = {10.2f, 3.0f};
    t_vector.insert(t_vector.end(), reinterpret_cast<uint8_t *>(t_sizes), reinterpret_cast<uint8_t *>(t_sizes) + 8);
    t_vector.push_back(0x42);
    const Case t_cases[] = {
        {{'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}, true, kTQImageCompressionGIF, 0, 0},
        {{0x89, 'P', 'N', 'G', 0, 0, 0, 0}, true, kTQImageCompressionPNG, 0, 0},
        {{0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 0, 0}, true, kTQImageCompressionJPEG, 0, 0},
        {t_vector, true, kTQImageCompressionVector, 11, 3},
        // No reader decodes these yet.
        {{'B', 'M', 0, 0, 0, 0, 0, 0}, false, 0, 0, 0},
        {{'P', '7', 0, 0, 0, 0, 0, 0}, false, 0, 0, 0},
        {{'G', 'I', 'F'}, false, 0, 0, 0},
    };
    for (const Case &t_case : t_cases)
    {
        TQFileHandle *t_stream = TQMemoryFileHandleCreateWithData(t_case.bytes.data(), uint32_t(t_case.bytes.size()));
        ASSERT_NE(t_stream, nullptr);
        int32_t t_x = 0, t_y = 0;
        TQStringRef t_name = nullptr;
        RecordOwner t_record;
        BitmapOwner t_bitmap;
        EXPECT_EQ(TQImageImportFromStream(t_stream, nullptr, t_x, t_y, t_name, t_record.record, t_bitmap.bitmap),
                  t_case.ok);
        t_stream->close();
        // A name comes back even when the import fails, so it is checked and released before
        // refused cases leave the loop body.
        ASSERT_NE(t_name, nullptr);
        EXPECT_TRUE(TQStringIsEmpty(t_name));
        TQValueRelease(t_name);
        if (!t_case.ok)
            continue;
        ASSERT_NE(t_record.record, nullptr);
        EXPECT_EQ(t_record->kind, t_case.kind);
        EXPECT_EQ(t_record->width, t_case.width);
        EXPECT_EQ(t_record->height, t_case.height);
        EXPECT_EQ(BytesOf(t_record->data, t_record->size), t_case.bytes);
    }
}

}  // namespace
