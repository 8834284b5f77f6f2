// The stored run-length form of pictures against outside bytes: decoders
// into buffers of exactly the capacity the input names, records cut from the
// input expanded, and bitmaps made from the input compressed and expanded
// back unchanged.
//
// Input: byte 0 picks the check (modulo 3).
//   0 decoders: capacity (2 bytes, little-endian), row length (1 byte), then
//     the stream.
//   1 record: width, height (1 byte each), colour count (2 bytes,
//     little-endian, may exceed 256), flags (bit 0 a mask, bit 1 a colour
//     table, bit 2 planes), then chunks of a length byte and that many bytes:
//     data, mask, then one plane per colour.
//   2 round trip: width, height (1 byte each, 0 becomes 1), colours (1 byte:
//     0 takes 4 bytes a pixel, else each pixel is one byte modulo the
//     colours), then the pixels; a pixel byte of 0 is transparent.
#include "fuzz/fuzz-support.h"

#include "engine/objects/image/formats/image-compressed.h"
#include "engine/runtime/colour.h"
#include "foundation/memory.h"

#include <cstring>
#include <memory>
#include <vector>

using fuzz::Check;

namespace
{

void Decoders(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    size_t t_capacity = size_t(data[0]) | size_t(data[1]) << 8;
    uint16_t t_row_length = data[2];
    const uint8_t *t_stream = data + 3;
    size_t t_length = size - 3;

    // Exactly the capacity, so that any write past it is caught.
    std::unique_ptr<uint8_t[]> t_out(new uint8_t[t_capacity + 1]);
    (void)TQRLEDecodeBytes(t_stream, t_length, t_out.get(), t_capacity);
    std::unique_ptr<uint32_t[]> t_words(new uint32_t[t_capacity / 4 + 1]);
    (void)TQRLEDecodeWords(t_stream, t_length, t_words.get(), t_capacity & ~size_t(3));
    uint32_t t_rows = t_row_length == 0 ? 0 : uint32_t(t_capacity / t_row_length);
    (void)TQRLEDecodeByteRows(t_stream, t_length, t_row_length, t_rows, t_out.get(), t_capacity);
    (void)TQRLEDecodeByteRowsChecked(t_stream, t_length, t_row_length, t_rows + 1, t_out.get(), t_capacity);

    // The encoders give every input back.
    uint8_t *t_encoded = nullptr;
    uint32_t t_encoded_length = 0;
    Check(TQRLEEncodeBytes(t_stream, t_length, t_encoded, t_encoded_length), "bytes not encoded");
    std::vector<uint8_t> t_back(t_length + 1);
    Check(TQRLEDecodeBytes(t_encoded, t_encoded_length, t_back.data(), t_length), "bytes not decoded");
    Check(t_length == 0 || memcmp(t_back.data(), t_stream, t_length) == 0, "bytes changed");
    TQMemoryDeallocate(t_encoded);

    size_t t_word_count = t_length / 4;
    std::vector<uint32_t> t_input(t_word_count + 1);
    if (t_word_count != 0)
        memcpy(t_input.data(), t_stream, t_word_count * 4);
    Check(TQRLEEncodeWords(t_input.data(), t_word_count * 4, t_encoded, t_encoded_length), "words not encoded");
    std::vector<uint32_t> t_words_back(t_word_count + 1);
    Check(TQRLEDecodeWords(t_encoded, t_encoded_length, t_words_back.data(), t_word_count * 4),
          "words not decoded");
    Check(t_word_count == 0 || memcmp(t_words_back.data(), t_input.data(), t_word_count * 4) == 0, "words changed");
    TQMemoryDeallocate(t_encoded);
}

// The next chunk, or nothing once the input is used up.
bool NextChunk(const uint8_t *&x_data, size_t &x_size, std::vector<uint8_t> &r_chunk)
{
    if (x_size == 0)
        return false;
    size_t t_length = std::min<size_t>(x_data[0], x_size - 1);
    r_chunk.assign(x_data + 1, x_data + 1 + t_length);
    x_data += 1 + t_length;
    x_size -= 1 + t_length;
    return true;
}

void Record(const uint8_t *data, size_t size)
{
    if (size < 5)
        return;
    TQImageCompressed t_record = {};
    t_record.width = data[0];
    t_record.height = data[1];
    t_record.colorCount = uint32_t(data[2]) | uint32_t(data[3]) << 8;
    uint8_t t_flags = data[4];
    data += 5;
    size -= 5;

    std::vector<uint8_t> t_data, t_mask;
    std::vector<std::vector<uint8_t>> t_planes;
    bool t_has_data = NextChunk(data, size, t_data);
    bool t_has_mask = NextChunk(data, size, t_mask) && (t_flags & 1) != 0;
    std::vector<uint8_t> t_chunk;
    while (t_planes.size() < 8 && NextChunk(data, size, t_chunk))
        t_planes.push_back(t_chunk);

    // Pointers at vectors' storage: empty ones still point somewhere valid.
    t_data.reserve(1);
    t_mask.reserve(1);
    t_record.data = t_has_data ? t_data.data() : nullptr;
    t_record.size = t_has_data ? uint32_t(t_data.size()) : 0;
    t_record.mask = t_has_mask ? t_mask.data() : nullptr;
    t_record.maskSize = t_has_mask ? uint32_t(t_mask.size()) : 0;

    std::vector<TQColor> t_colours(256);
    for (uint32_t i = 0; i < 256; i++)
        t_colours[i] = TQColor{uint16_t(i * 257), uint16_t((255 - i) * 257), uint16_t((i * 7 % 256) * 257)};
    if (t_flags & 2)
        t_record.colors = t_colours.data();

    // Only as many planes as the record's colours (up to 8) are looked at.
    std::vector<uint8_t *> t_plane_pointers(8, nullptr);
    std::vector<uint32_t> t_plane_sizes(8, 0);
    for (size_t i = 0; i < t_planes.size(); i++)
    {
        t_planes[i].reserve(1);
        t_plane_pointers[i] = t_planes[i].data();
        t_plane_sizes[i] = uint32_t(t_planes[i].size());
    }
    if ((t_flags & 4) != 0 && t_record.colorCount <= 8)
    {
        t_record.planes = t_plane_pointers.data();
        t_record.planeSizes = t_plane_sizes.data();
    }

    TQImageBitmap *t_bitmap = nullptr;
    if (TQImageDecompressRLE(&t_record, t_bitmap))
    {
        Check(t_bitmap->width == t_record.width && t_bitmap->height == t_record.height, "size changed");
        TQImageBitmapDestroy(t_bitmap);
    }
}

void RoundTrip(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    uint32_t t_width = data[0] == 0 ? 1 : data[0] % 64 + 1;
    uint32_t t_height = data[1] == 0 ? 1 : data[1] % 64 + 1;
    uint32_t t_colours = data[2];
    data += 3;
    size -= 3;

    std::vector<uint32_t> t_pixels(size_t(t_width) * t_height, 0);
    size_t t_step = t_colours == 0 ? 4 : 1;
    for (size_t i = 0; i < t_pixels.size() && (i + 1) * t_step <= size; i++)
    {
        uint32_t t_pixel;
        if (t_colours == 0)
            t_pixel = uint32_t(data[i * 4]) << 16 | uint32_t(data[i * 4 + 1]) << 8 | uint32_t(data[i * 4 + 2]) |
                      (data[i * 4 + 3] < 128 ? 0u : 0xFF000000u);
        else
        {
            uint32_t t_index = data[i] % t_colours;
            t_pixel = t_index == 0 ? 0 : 0xFF000000u | (t_index * 0x00A3C5E7u) % 0x01000000u;
        }
        // Transparent pixels come back as 0.
        t_pixels[i] = (t_pixel >> 24) == 0 ? 0 : t_pixel;
    }

    TQImageBitmap *t_bitmap = nullptr;
    Check(TQImageBitmapCreate(t_width, t_height, t_bitmap), "bitmap not made");
    memcpy(t_bitmap->pixels, t_pixels.data(), t_pixels.size() * 4);
    TQImageBitmapCheckTransparency(t_bitmap);

    TQImageCompressed *t_record = nullptr;
    Check(TQImageCompressRLE(t_bitmap, t_record), "bitmap not compressed");
    TQImageBitmap *t_back = nullptr;
    Check(TQImageDecompressRLE(t_record, t_back), "record not expanded");
    Check(t_back->width == t_width && t_back->height == t_height, "size changed");
    Check(memcmp(t_back->pixels, t_pixels.data(), t_pixels.size() * 4) == 0, "pixels changed");
    Check(t_back->hasTransparency == t_bitmap->hasTransparency, "transparency changed");

    TQImageCompressed *t_copy = nullptr;
    Check(TQImageCompressedCopy(t_record, t_copy), "record not copied");
    TQImageCompressedFree(t_copy);
    TQImageBitmapDestroy(t_back);
    TQImageCompressedFree(t_record);
    TQImageBitmapDestroy(t_bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("image_record_fuzz", size, 1u << 16))
        return 0;
    // Small pictures only: a hostile header cannot ask for more.
    TQImageSetDecodeLimit(1u << 14);
    if (size == 0)
        return fuzz::Finish();
    switch (data[0] % 3)
    {
    case 0:
        Decoders(data + 1, size - 1);
        break;
    case 1:
        Record(data + 1, size - 1);
        break;
    default:
        RoundTrip(data + 1, size - 1);
        break;
    }
    return fuzz::Finish();
}
