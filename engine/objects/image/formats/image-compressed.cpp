// The run-length streams, the layouts that use them, compression and
// expansion of bitmaps, and the import of image file streams.

#include "engine/objects/image/formats/image-compressed.h"

#include "engine/objects/image/formats/image-loader.h"
#include "engine/runtime/colour.h"
#include "engine/runtime/file-handles.h"
#include "foundation/memory.h"

#include <cmath>
#include <cstring>

namespace
{

// Owns a block for one scope unless released.
template <typename T>
struct Block
{
    // Passed straight to allocators as their result. Copying a Block would leave two owners that
    // both free p.
    T *p = nullptr;
    ~Block() { TQMemoryDeallocate(p); }
    // Clears p so that the destructor no longer frees the block, which becomes the caller's.
    T *release()
    {
        T *t = p;
        p = nullptr;
        return t;
    }
};

// An empty size succeeds with a null block, so bitmaps without pixels need no special path, but
// callers must not hand that null to memset. The zeros matter: the plane and mask builders only
// ever set bits.
bool AllocateZeroed(size_t size, uint8_t *&r_block)
{
    if (size == 0)
    {
        r_block = nullptr;
        return true;
    }
    return TQMemoryNew(size, r_block);
}

// Gives the unused tail of an encoder's worst-case buffer back.
void ShrinkTo(uint8_t *&x_block, uint32_t length)
{
    // A separate result keeps x_block valid when reallocation fails; the larger buffer is then
    // simply kept. Length 0 also keeps it, so encoding no input yields a non-null stream of length
    // 0.
    uint8_t *t_block = nullptr;
    if (length != 0 && TQMemoryReallocate(x_block, length, t_block))
        x_block = t_block;
}

// The stride counts bytes, so the step to a row is made on a byte pointer.
inline uint32_t *RowOf(const TQImageBitmap *bitmap, uint32_t y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride);
}

// Padding bits beyond the width are inverted too, so an inverted mask has them set.
void InvertBytes(uint8_t *bytes, size_t count)
{
    for (size_t i = 0; i < count; i++)
        bytes[i] = uint8_t(~bytes[i]);
}

// Keeps the high byte of each 16-bit channel: 0x80FF becomes 0x80.
uint32_t OpaqueWordOf(const TQColor &colour)
{
    return 0xFF000000u | uint32_t(colour.red >> 8) << 16 | uint32_t(colour.green >> 8) << 8 |
           uint32_t(colour.blue >> 8);
}

// The word stream's byte order: alpha, red, green, blue.
inline void PutWord(uint8_t *out, uint32_t word)
{
    out[0] = uint8_t(word >> 24);
    out[1] = uint8_t(word >> 16);
    out[2] = uint8_t(word >> 8);
    out[3] = uint8_t(word);
}

inline uint32_t GetWord(const uint8_t *in)
{
    return uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | uint32_t(in[3]);
}

}  // namespace

// False means that the format has no compressed kind; TQImageImportFromStream then decodes the
// stream instead of storing its bytes.
bool TQImageFormatToCompressionKind(uint32_t format, uint32_t &r_kind)
{
    switch (format)
    {
    case kTQImageFormatGIF:
        r_kind = kTQImageCompressionGIF;
        return true;
    case kTQImageFormatPNG:
        r_kind = kTQImageCompressionPNG;
        return true;
    case kTQImageFormatJPEG:
        r_kind = kTQImageCompressionJPEG;
        return true;
    case kTQImageFormatVector:
        r_kind = kTQImageCompressionVector;
        return true;
    default:
        return false;
    }
}

// The record starts zeroed, which lets TQImageCompressedFree take one that was only partly filled.
bool TQImageCompressedCreate(uint32_t kind, TQImageCompressed *&r_record)
{
    if (!TQMemoryNew(sizeof(TQImageCompressed), r_record))
        return false;
    r_record->kind = kind;
    return true;
}

void TQImageCompressedFree(TQImageCompressed *record)
{
    if (record == nullptr)
        return;
    TQMemoryDeallocate(record->data);
    // colorCount is also the length of the plane array here, so code that changes it must first
    // empty the slots it cuts off, or their planes leak.
    if (record->planes != nullptr)
        for (uint32_t i = 0; i < record->colorCount; i++)
            TQMemoryDeallocate(record->planes[i]);
    TQMemoryFreeArray(record->planes);
    TQMemoryFreeArray(record->planeSizes);
    TQMemoryFreeArray(record->colors);
    TQMemoryDeallocate(record->mask);
    TQMemoryDelete(record);
}

bool TQImageCompressedCopy(const TQImageCompressed *record, TQImageCompressed *&r_copy)
{
    TQImageCompressed *t_copy = nullptr;
    if (!TQImageCompressedCreate(record->kind, t_copy))
        return false;
    t_copy->width = record->width;
    t_copy->height = record->height;
    t_copy->depth = record->depth;
    t_copy->size = record->size;
    t_copy->maskSize = record->maskSize;
    // Set before the planes are copied, so that a failure halfway frees those already made; the
    // slots not reached are null.
    t_copy->colorCount = record->colorCount;
    bool t_ok = true;
    // Empty blocks are not copied and stay null in the copy, with their size of 0.
    if (record->data != nullptr && record->size != 0)
        t_ok = TQMemoryAllocateCopy(record->data, record->size, reinterpret_cast<void *&>(t_copy->data));
    if (t_ok && record->mask != nullptr && record->maskSize != 0)
        t_ok = TQMemoryAllocateCopy(record->mask, record->maskSize, reinterpret_cast<void *&>(t_copy->mask));
    if (t_ok && record->colors != nullptr && record->colorCount != 0)
        t_ok = TQMemoryAllocateZeroedArray(record->colorCount, t_copy->colors);
    if (t_ok && t_copy->colors != nullptr)
        memcpy(t_copy->colors, record->colors, record->colorCount * sizeof(TQColor));
    if (t_ok && record->planes != nullptr && record->planeSizes != nullptr && record->colorCount != 0)
    {
        t_ok = TQMemoryAllocateZeroedArray(record->colorCount, t_copy->planes) &&
               TQMemoryAllocateZeroedArray(record->colorCount, t_copy->planeSizes);
        for (uint32_t i = 0; t_ok && i < record->colorCount; i++)
        {
            t_copy->planeSizes[i] = record->planeSizes[i];
            if (record->planes[i] != nullptr && record->planeSizes[i] != 0)
                t_ok = TQMemoryAllocateCopy(record->planes[i], record->planeSizes[i],
                                            reinterpret_cast<void *&>(t_copy->planes[i]));
        }
    }
    if (!t_ok)
    {
        TQImageCompressedFree(t_copy);
        return false;
    }
    r_copy = t_copy;
    return true;
}

// One bit per pixel, rounded up to bytes and then to a multiple of 4: width 32 gives 4, width 33
// gives 5 and then 8. Being a multiple of 4, it lets plane rows go through the row coders without
// padding.
uint32_t TQImagePlaneStride(uint32_t width)
{
    return ((width + 7) / 8 + 3) & ~3u;
}

// ---- streams ----

bool TQRLEEncodeBytes(const uint8_t *bytes, size_t length, uint8_t *&r_stream, uint32_t &r_length)
{
    // Worst case: one-byte literals between two-byte runs, 4 bytes for 3.
    uint64_t t_capacity = uint64_t(length) / 3 * 4 + 8;
    if (t_capacity > UINT32_MAX)
        return false;
    uint8_t *t_out = nullptr;
    if (!TQMemoryAllocate(size_t(t_capacity), t_out))
        return false;
    size_t t_written = 0;
    size_t p = 0;
    while (p < length)
    {
        // A packet is a control byte with a 7-bit count, hence the limit of 127. With the high bit
        // set one value follows, to be repeated; otherwise that many literal bytes follow. 5 5 5 7
        // 8 8 becomes 83 05 01 07 82 08.
        if (p + 1 < length && bytes[p] == bytes[p + 1])
        {
            size_t t_count = 2;
            while (t_count < 127 && p + t_count < length && bytes[p + t_count] == bytes[p])
                t_count++;
            t_out[t_written++] = uint8_t(0x80 | t_count);
            t_out[t_written++] = bytes[p];
            p += t_count;
            continue;
        }
        size_t t_count = 1;
        for (size_t r = p + 1; r < length && t_count < 127; r++)
        {
            // Stops before the next equal pair, so that it starts a run of its own. The last byte
            // has no neighbour to compare and joins the literal.
            if (r + 1 < length && bytes[r] == bytes[r + 1])
                break;
            t_count++;
        }
        t_out[t_written++] = uint8_t(t_count);
        memcpy(t_out + t_written, bytes + p, t_count);
        t_written += t_count;
        p += t_count;
    }
    ShrinkTo(t_out, uint32_t(t_written));
    r_stream = t_out;
    r_length = uint32_t(t_written);
    return true;
}

bool TQRLEEncodeByteRows(const uint8_t *bytes, uint32_t row_length, uint32_t row_count, uint8_t *&r_stream,
                         uint32_t &r_length)
{
    // Streams always hold rows of a multiple of 4 bytes. Others are padded with zeros first: three
    // rows of 5 bytes are encoded as 24 bytes, and the decoder must be given the same row length
    // to drop the padding.
    if (row_length % 4 == 0)
        return TQRLEEncodeBytes(bytes, size_t(row_length) * row_count, r_stream, r_length);
    size_t t_stride = (size_t(row_length) + 3) & ~size_t(3);
    Block<uint8_t> t_padded;
    if (!AllocateZeroed(t_stride * row_count, t_padded.p))
        return false;
    for (uint32_t y = 0; y < row_count; y++)
        memcpy(t_padded.p + y * t_stride, bytes + size_t(y) * row_length, row_length);
    return TQRLEEncodeBytes(t_padded.p, t_stride * row_count, r_stream, r_length);
}

bool TQRLEEncodeWords(const uint32_t *words, size_t byte_length, uint8_t *&r_stream, uint32_t &r_length)
{
    // Bytes beyond the last whole word are not encoded.
    size_t t_words = byte_length / 4;
    // Worst case: a one-word literal before every two-word run, plus the ends.
    uint64_t t_capacity = uint64_t(t_words) * 4 + t_words / 2 + 16;
    if (t_capacity > UINT32_MAX)
        return false;
    uint8_t *t_out = nullptr;
    if (!TQMemoryAllocate(size_t(t_capacity), t_out))
        return false;
    size_t t_written = 0;
    size_t p = 0;
    // Wraps when there are no words, but the loop is not entered then.
    size_t t_last = t_words - 1;
    while (p < t_words)
    {
        if (p < t_last && words[p] == words[p + 1])
        {
            size_t t_count = 2;
            while (t_count < 127 && p + t_count < t_words && words[p + t_count] == words[p])
                t_count++;
            t_out[t_written++] = uint8_t(0x80 | t_count);
            PutWord(t_out + t_written, words[p]);
            t_written += 4;
            p += t_count;
            continue;
        }
        size_t t_count;
        // The first two tests keep words[p + 2] inside the input. The third leaves an equal pair
        // after this word to the next packet.
        if (p == t_last || p + 1 == t_last || words[p + 1] == words[p + 2])
            t_count = 1;
        else
        {
            // The last word never joins a literal of two or more.
            t_count = 2;
            // For A B C D D this counts A, B and C and stops at the pair. For A B C it stops at
            // two, and C gets a packet of its own.
            for (size_t r = p + 2; r < t_last && words[r] != words[r + 1] && t_count < 127; r++)
                t_count++;
        }
        t_out[t_written++] = uint8_t(t_count);
        for (size_t i = 0; i < t_count; i++, t_written += 4)
            PutWord(t_out + t_written, words[p + i]);
        p += t_count;
    }
    ShrinkTo(t_out, uint32_t(t_written));
    r_stream = t_out;
    r_length = uint32_t(t_written);
    return true;
}

bool TQRLEDecodeBytes(const uint8_t *stream, size_t stream_length, uint8_t *out, size_t capacity)
{
    size_t t_in = 0, t_out = 0;
    while (t_in < stream_length)
    {
        uint8_t t_control = stream[t_in++];
        size_t t_count = t_control & 0x7F;
        // t_out never exceeds the capacity, so the difference cannot wrap, whereas adding the
        // count to the position would need its own overflow test.
        if (t_count > capacity - t_out)
            return false;
        if (t_control & 0x80)
        {
            if (t_in >= stream_length)
                return false;
            uint8_t t_value = stream[t_in++];
            // Count 0 packets may come with no output buffer at all.
            if (t_count != 0)
                memset(out + t_out, t_value, t_count);
        }
        else
        {
            // A truncated literal is refused before anything is copied, though packets decoded
            // earlier have already reached the output.
            if (t_count > stream_length - t_in)
                return false;
            if (t_count != 0)
                memcpy(out + t_out, stream + t_in, t_count);
            t_in += t_count;
        }
        t_out += t_count;
    }
    // A stream that fills less than the capacity also succeeds and leaves the rest of the output
    // as it was. Callers that need defined contents clear it beforehand.
    return true;
}

bool TQRLEDecodeByteRows(const uint8_t *stream, size_t stream_length, uint16_t row_length, uint32_t row_count,
                         uint8_t *out, size_t capacity)
{
    // Without padding the output is decoded directly, and the capacity alone limits it; row_count
    // plays no part.
    if (row_length % 4 == 0)
        return TQRLEDecodeBytes(stream, stream_length, out, capacity);
    size_t t_stride = (size_t(row_length) + 3) & ~size_t(3);
    Block<uint8_t> t_padded;
    if (!AllocateZeroed(t_stride * row_count, t_padded.p))
        return false;
    bool t_ok = TQRLEDecodeBytes(stream, stream_length, t_padded.p, t_stride * row_count);
    // Only whole rows that fit the output are copied.
    for (uint32_t y = 0; y < row_count && size_t(y + 1) * row_length <= capacity; y++)
        memcpy(out + size_t(y) * row_length, t_padded.p + y * t_stride, row_length);
    // The rows have been copied even when decoding failed, so the output may hold partial data
    // along with a false result.
    return t_ok;
}

bool TQRLEDecodeByteRowsChecked(const uint8_t *stream, size_t stream_length, uint16_t row_length, uint32_t row_count,
                                uint8_t *out, size_t capacity)
{
    // Unlike TQRLEDecodeByteRows, which drops rows that don't fit, this refuses an output too
    // small for all of them.
    if (capacity < size_t(row_length) * row_count)
        return false;
    return TQRLEDecodeByteRows(stream, stream_length, row_length, row_count, out, capacity);
}

bool TQRLEDecodeWords(const uint8_t *stream, size_t stream_length, uint32_t *out, size_t capacity_bytes)
{
    // Counts in this stream are words, so the capacity is turned into words before any comparison.
    size_t t_capacity = capacity_bytes / 4;
    size_t t_in = 0, t_out = 0;
    while (t_in < stream_length)
    {
        uint8_t t_control = stream[t_in++];
        size_t t_count = t_control & 0x7F;
        if (t_count > t_capacity - t_out)
            return false;
        if (t_control & 0x80)
        {
            // The value follows even a count of 0, so its 4 bytes are required and skipped in any
            // case.
            if (stream_length - t_in < 4)
                return false;
            uint32_t t_word = GetWord(stream + t_in);
            t_in += 4;
            for (size_t i = 0; i < t_count; i++)
                out[t_out + i] = t_word;
        }
        else
        {
            // Dividing the bytes left, rather than multiplying the count, tests for whole words:
            // 11 bytes left allow at most 2.
            if (t_count > (stream_length - t_in) / 4)
                return false;
            for (size_t i = 0; i < t_count; i++, t_in += 4)
                out[t_out + i] = GetWord(stream + t_in);
        }
        t_out += t_count;
    }
    return true;
}

// ---- planes ----

bool TQImageIndexedSplitPlanes(const TQImageIndexed *raster, uint32_t first_index, uint32_t count,
                               uint8_t *&r_planes)
{
    size_t t_stride = TQImagePlaneStride(raster->width);
    // The planes lie one after another in a single block that the caller frees as a whole; plane i
    // belongs to index first_index + i.
    size_t t_plane = t_stride * raster->height;
    uint8_t *t_planes = nullptr;
    if (!AllocateZeroed(t_plane * count, t_planes))
        return false;
    for (uint32_t y = 0; y < raster->height; y++)
    {
        const uint8_t *t_row = raster->pixels + size_t(y) * raster->stride;
        for (uint32_t x = 0; x < raster->width; x++)
        {
            uint32_t t_index = t_row[x];
            // Indices outside the requested range set no bit. Bits run from the highest down: with
            // width 10, the pixel at x = 9, y = 1 is at byte 1 * 4 + 1 of its plane, bit 0x40.
            if (t_index >= first_index && t_index - first_index < count)
                t_planes[(t_index - first_index) * t_plane + y * t_stride + (x >> 3)] |= uint8_t(0x80 >> (x & 7));
        }
    }
    r_planes = t_planes;
    return true;
}

// Clear bits leave the pixel alone, so planes can be painted over one another. Where two planes
// overlap the later one wins, and a pixel in no plane keeps what it had.
void TQImageBitmapFillFromBits(TQImageBitmap *bitmap, const uint8_t *bits, uint32_t bits_stride, uint32_t value)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *t_row = RowOf(bitmap, y);
        const uint8_t *t_bits = bits + size_t(y) * bits_stride;
        for (uint32_t x = 0; x < bitmap->width; x++)
            if (t_bits[x >> 3] & (0x80 >> (x & 7)))
                t_row[x] = value;
    }
}

// ---- compression ----

bool TQImageCompressRLE(const TQImageBitmap *bitmap, TQImageCompressed *&r_record)
{
    // An exact palette gives the more compact layouts of TQImageCompressIndexedRLE; only when the
    // conversion declines are whole 32-bit words encoded.
    TQImageIndexed *t_raster = nullptr;
    if (TQImageBitmapToIndexedExact(bitmap, t_raster))
    {
        bool t_ok = TQImageCompressIndexedRLE(t_raster, r_record);
        TQImageIndexedFree(t_raster);
        return t_ok;
    }

    TQImageCompressed *t_record = nullptr;
    if (!TQImageCompressedCreate(kTQImageCompressionRLE, t_record))
        return false;
    t_record->width = bitmap->width;
    t_record->height = bitmap->height;
    t_record->depth = 32;
    bool t_ok;
    // The encoder sees one unbroken array of words and knows no stride, so rows with gaps between
    // them are packed by a copy first.
    if (bitmap->stride == bitmap->width * 4)
        t_ok = TQRLEEncodeWords(bitmap->pixels, size_t(bitmap->stride) * bitmap->height, t_record->data,
                                t_record->size);
    else
    {
        TQImageBitmap *t_packed = nullptr;
        t_ok = TQImageBitmapCopy(bitmap, t_packed) &&
               TQRLEEncodeWords(t_packed->pixels, size_t(t_packed->stride) * t_packed->height, t_record->data,
                                t_record->size);
        TQImageBitmapDestroy(t_packed);
    }
    if (t_ok && bitmap->hasTransparency)
    {
        uint32_t t_stride = TQImagePlaneStride(bitmap->width);
        Block<uint8_t> t_mask;
        t_ok = AllocateZeroed(size_t(t_stride) * bitmap->height, t_mask.p);
        for (uint32_t y = 0; t_ok && y < bitmap->height; y++)
        {
            const uint32_t *t_row = RowOf(bitmap, y);
            // The mask has one bit per pixel, so partly transparent pixels are marked like opaque
            // ones.
            for (uint32_t x = 0; x < bitmap->width; x++)
                if ((t_row[x] >> 24) != 0)
                    t_mask.p[size_t(y) * t_stride + (x >> 3)] |= uint8_t(0x80 >> (x & 7));
        }
        t_ok = t_ok && TQRLEEncodeBytes(t_mask.p, size_t(t_stride) * bitmap->height, t_record->mask,
                                        t_record->maskSize);
    }
    if (!t_ok)
    {
        TQImageCompressedFree(t_record);
        return false;
    }
    r_record = t_record;
    return true;
}

// Picks the layout by n, the number of colours without the transparent one: up to 8 get a bit
// plane each, 9 to 16 are packed as nibbles and more take a byte per pixel. The transparent colour
// is moved to the end, so that the first n entries are the ones in use; TQImageDecompressRLE tells
// the layouts apart by colorCount alone.
bool TQImageCompressIndexedRLE(const TQImageIndexed *raster, TQImageCompressed *&r_record)
{
    uint32_t v = raster->colorCount;
    uint32_t T = raster->transparentIndex;
    // An index at or past the colour count means that the raster has no transparent colour.
    bool t_transparent = T < v;
    uint32_t n = t_transparent ? v - 1 : v;
    size_t t_plane_stride = TQImagePlaneStride(raster->width);
    size_t t_plane_size = t_plane_stride * raster->height;

    TQImageCompressed *t_record = nullptr;
    if (!TQImageCompressedCreate(kTQImageCompressionRLE, t_record))
        return false;
    t_record->width = raster->width;
    t_record->height = raster->height;
    t_record->depth = 8;

    bool t_ok = true;
    if (n == 0 && t_transparent)
    {
        // Every pixel transparent: one plane, the same stream as the mask.
        Block<uint8_t> t_zero;
        t_ok = AllocateZeroed(t_plane_size, t_zero.p) &&
               TQRLEEncodeBytes(t_zero.p, t_plane_size, t_record->mask, t_record->maskSize) &&
               TQMemoryAllocateZeroedArray(1, t_record->planes) &&
               TQMemoryAllocateZeroedArray(1, t_record->planeSizes);
        if (t_ok && t_record->maskSize != 0)
            t_ok = TQMemoryAllocateCopy(t_record->mask, t_record->maskSize,
                                        reinterpret_cast<void *&>(t_record->planes[0]));
        if (t_ok)
        {
            // colorCount is 1, not 0, because 0 would make the decoder read the data as 32-bit
            // words.
            t_record->planeSizes[0] = t_record->maskSize;
            t_record->colorCount = 1;
        }
    }
    else if (n >= 1 && n <= 8)
    {
        Block<uint8_t> t_planes;
        t_ok = TQImageIndexedSplitPlanes(raster, 0, v, t_planes.p) &&
               TQMemoryAllocateZeroedArray(v, t_record->planes) && TQMemoryAllocateZeroedArray(v, t_record->planeSizes);
        // Until the planes are in their slots the record frees all v of them.
        t_record->colorCount = v;
        // Plane T has its bits set where pixels are transparent, but masks set them where pixels
        // are opaque.
        if (t_ok && t_transparent)
            InvertBytes(t_planes.p + T * t_plane_size, t_plane_size);
        for (uint32_t i = 0; t_ok && i < v; i++)
            t_ok = TQRLEEncodeBytes(t_planes.p + i * t_plane_size, t_plane_size, t_record->planes[i],
                                    t_record->planeSizes[i]);
        if (t_ok && t_transparent)
        {
            // Moves the ownership of plane T to the mask and fills the hole with the last plane.
            // With v = 5 and T = 1, plane 1 becomes the mask and plane 4 moves to slot 1. The
            // emptied slots must be null, or the record would free a block twice.
            t_record->mask = t_record->planes[T];
            t_record->maskSize = t_record->planeSizes[T];
            t_record->planes[T] = nullptr;
            t_record->planeSizes[T] = 0;
            if (T != n)
            {
                t_record->planes[T] = t_record->planes[n];
                t_record->planeSizes[T] = t_record->planeSizes[n];
                t_record->planes[n] = nullptr;
                t_record->planeSizes[n] = 0;
            }
        }
    }
    else if (n > 8)
    {
        bool t_nibbles = n <= 16;
        // An odd width still needs a byte for its last pixel: 5 pixels take 3 bytes.
        size_t t_row_bytes = t_nibbles ? (size_t(raster->width) + 1) / 2 : raster->width;
        Block<uint8_t> t_rows;
        t_ok = AllocateZeroed(t_row_bytes * raster->height, t_rows.p);
        for (uint32_t y = 0; t_ok && y < raster->height; y++)
        {
            const uint8_t *t_in = raster->pixels + size_t(y) * raster->stride;
            uint8_t *t_out = t_rows.p + y * t_row_bytes;
            for (uint32_t x = 0; x < raster->width; x++)
            {
                uint32_t t_index = t_in[x];
                // Follows the colour swap below, which puts the last colour at T. If the
                // transparent colour is itself the last, its pixels become 0 instead, because n
                // may not fit: with n = 16 the index 16 has no nibble. Transparent pixels may hold
                // any valid index, since the mask clears them.
                if (t_transparent && t_index == n)
                    t_index = T == n ? 0 : T;
                // The even pixel goes in the low nibble, as the decoder expects; BMP rows have it
                // the other way round.
                if (t_nibbles)
                    t_out[x / 2] |= uint8_t((t_index & 0x0F) << ((x & 1) * 4));
                else
                    t_out[x] = uint8_t(t_index);
            }
        }
        t_ok = t_ok && TQRLEEncodeBytes(t_rows.p, t_row_bytes * raster->height, t_record->data, t_record->size);
        if (t_ok && t_transparent)
        {
            Block<uint8_t> t_mask;
            t_ok = TQImageIndexedSplitPlanes(raster, T, 1, t_mask.p);
            if (t_ok)
                InvertBytes(t_mask.p, t_plane_size);
            t_ok = t_ok && TQRLEEncodeBytes(t_mask.p, t_plane_size, t_record->mask, t_record->maskSize);
        }
    }
    if (t_ok && v != 0)
    {
        TQColor *t_colors = nullptr;
        t_ok = TQMemoryAllocateZeroedArray(v, t_colors);
        if (t_ok)
        {
            memcpy(t_colors, raster->colors, v * sizeof(TQColor));
            // Must make the same exchange as the planes or indices above, or the pixels would take
            // the wrong colours. The transparent colour stays in the array behind the n that are
            // counted.
            if (t_transparent && T != n)
            {
                TQColor t_swap = t_colors[T];
                t_colors[T] = t_colors[v - 1];
                t_colors[v - 1] = t_swap;
            }
            t_record->colors = t_colors;
        }
        // A fully transparent raster keeps its one plane and colour.
        if (t_ok && !(n == 0 && t_transparent))
            t_record->colorCount = n;
    }
    if (!t_ok)
    {
        TQImageCompressedFree(t_record);
        return false;
    }
    r_record = t_record;
    return true;
}

bool TQImageDecompressRLE(const TQImageCompressed *record, TQImageBitmap *&r_bitmap)
{
    // The colour count selects the layout: 0 for words, 1 to 8 for planes, 9 to 256 for packed or
    // whole-byte indices.
    uint32_t t_colors = record->colorCount;
    // Stack files fill these records: nothing in them is trusted.
    if (t_colors > 256 || (t_colors != 0 && record->colors == nullptr) ||
        (t_colors >= 1 && t_colors <= 8 && (record->planes == nullptr || record->planeSizes == nullptr)) ||
        (record->data == nullptr && record->size != 0) || (record->mask == nullptr && record->maskSize != 0) ||
        !TQImageSizeIsAcceptable(record->width, record->height))
        return false;
    // The null test of the plane arrays above must have passed before their entries are looked at.
    if (t_colors >= 1 && t_colors <= 8)
        for (uint32_t i = 0; i < t_colors; i++)
            if (record->planes[i] == nullptr && record->planeSizes[i] != 0)
                return false;

    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreateCleared(record->width, record->height, t_bitmap))
        return false;
    size_t t_pixels = size_t(record->width) * record->height;
    uint32_t t_plane_stride = TQImagePlaneStride(record->width);
    size_t t_plane_size = size_t(t_plane_stride) * record->height;

    bool t_ok = true;
    // Decoding straight into the pixels works because bitmaps made here have no gaps between rows.
    if (t_colors == 0)
        t_ok = TQRLEDecodeWords(record->data, record->size, t_bitmap->pixels, size_t(t_bitmap->stride) * record->height);
    else if (t_colors >= 9)
    {
        size_t t_row_bytes = t_colors <= 16 ? (size_t(record->width) + 1) / 2 : record->width;
        Block<uint8_t> t_indices;
        // Room for a byte per pixel even when nibbles are decoded, since they are spread out in
        // the same block. The decoder is held to the packed size, so excess data fails.
        t_ok = AllocateZeroed(t_pixels, t_indices.p) &&
               TQRLEDecodeBytes(record->data, record->size, t_indices.p, t_row_bytes * record->height);
        if (t_ok && t_colors <= 16)
            // In place, bottom row first, so that no packed byte is overwritten before it is read.
            for (uint32_t y = record->height; y-- > 0;)
                for (uint32_t x = record->width; x-- > 0;)
                {
                    uint8_t t_pair = t_indices.p[y * t_row_bytes + x / 2];
                    t_indices.p[size_t(y) * record->width + x] = (x & 1) ? t_pair >> 4 : t_pair & 0x0F;
                }
        if (t_ok)
        {
            // All 256 entries exist whatever the colour count, so each index byte finds one; those
            // past the colours give 0.
            uint32_t t_words[256] = {};
            for (uint32_t i = 0; i < t_colors; i++)
                t_words[i] = OpaqueWordOf(record->colors[i]);
            for (size_t i = 0; i < t_pixels; i++)
                t_bitmap->pixels[i] = t_words[t_indices.p[i]];
        }
    }
    else
    {
        Block<uint8_t> t_plane;
        t_ok = AllocateZeroed(t_plane_size, t_plane.p);
        for (uint32_t i = 0; t_ok && i < t_colors; i++)
        {
            // The block serves every plane in turn, and a stream may end early, so bits of the
            // plane before would otherwise show up in this colour.
            if (t_plane_size != 0)
                memset(t_plane.p, 0, t_plane_size);
            // The size check limits the width to 32767, so the stride is at most 4096 and fits 16
            // bits.
            t_ok = TQRLEDecodeByteRows(record->planes[i], record->planeSizes[i], uint16_t(t_plane_stride),
                                       record->height, t_plane.p, t_plane_size);
            if (t_ok)
                TQImageBitmapFillFromBits(t_bitmap, t_plane.p, t_plane_stride, OpaqueWordOf(record->colors[i]));
        }
    }

    if (t_ok && record->mask == nullptr)
    {
        // Without a mask everything is opaque: pixels that no plane covered turn from 0 to black,
        // and any alpha in stored words is overwritten.
        for (size_t i = 0; i < t_pixels; i++)
            t_bitmap->pixels[i] |= 0xFF000000u;
        t_bitmap->hasTransparency = false;
        t_bitmap->hasPartialAlpha = false;
    }
    else if (t_ok)
    {
        Block<uint8_t> t_mask;
        // Starts all clear, so pixels that a short mask stream does not reach come out
        // transparent.
        t_ok = AllocateZeroed(t_plane_size, t_mask.p) &&
               TQRLEDecodeByteRows(record->mask, record->maskSize, uint16_t(t_plane_stride), record->height,
                                   t_mask.p, t_plane_size);
        if (t_ok)
        {
            TQImageBitmapMergeMask(t_bitmap, t_mask.p, t_plane_stride);
            // Clear mask bits make the whole pixel 0.
            for (size_t i = 0; i < t_pixels; i++)
                if ((t_bitmap->pixels[i] >> 24) == 0)
                    t_bitmap->pixels[i] = 0;
            TQImageBitmapCheckTransparency(t_bitmap);
        }
    }
    if (!t_ok)
    {
        TQImageBitmapDestroy(t_bitmap);
        return false;
    }
    r_bitmap = t_bitmap;
    return true;
}

// ---- import ----

bool TQImageVectorReadHeader(TQFileHandle *stream, uint32_t &r_width, uint32_t &r_height)
{
    uint8_t t_header[12];
    uint64_t t_start = TQFileHandleTell(stream);
    uindex_t t_read = 0;
    bool t_ok = stream->read(t_header, 12, t_read) && t_read == 12;
    // The header is only peeked at. The position goes back before the tests below, so that the
    // import then stores the header along with the rest.
    if (!stream->seek(int64_t(t_start), 1))
        return false;
    if (!t_ok || memcmp(t_header, "KXD\0", 4) != 0)
        return false;
    float t_width, t_height;
    memcpy(&t_width, t_header + 4, 4);
    memcpy(&t_height, t_header + 8, 4);
    // Fractional sizes round up, so 100.2 becomes 101.
    double t_w = std::ceil(double(t_width)), t_h = std::ceil(double(t_height));
    // Sizes no bitmap can have (and not-a-number) are no header.
    if (!(t_w >= 0 && t_w <= UINT32_MAX && t_h >= 0 && t_h <= UINT32_MAX))
        return false;
    r_width = uint32_t(t_w);
    r_height = uint32_t(t_h);
    return true;
}

bool TQStreamReadRemaining(TQFileHandle *stream, uint8_t *&r_bytes, uint32_t &r_length)
{
    uint64_t t_size = TQFileHandleGetSize(stream), t_position = TQFileHandleTell(stream);
    // The first test keeps the subtraction from wrapping when the position lies beyond the end.
    if (t_position > t_size || t_size - t_position > UINT32_MAX)
        return false;
    uint32_t t_length = uint32_t(t_size - t_position);
    uint8_t *t_bytes = nullptr;
    if (!AllocateZeroed(t_length, t_bytes))
        return false;
    // Anything less than the full length fails. At the end of the stream nothing is read, and the
    // result is a null block of length 0.
    if (t_length != 0 && TQFileHandleReadExact(t_bytes, t_length, stream) != kTQStreamStatusSuccess)
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    r_bytes = t_bytes;
    r_length = t_length;
    return true;
}

// Only opaque white in the mask keeps a pixel; any other value clears its alpha but not its
// colour. The transparency flags are not updated, so the caller must run
// TQImageBitmapCheckTransparency afterwards. Images of different sizes are refused before a pixel
// is changed.
bool TQImageBitmapApplyMaskImage(TQImageBitmap *image, const TQImageBitmap *mask_image)
{
    if (image->width != mask_image->width || image->height != mask_image->height)
        return false;
    for (uint32_t y = 0; y < image->height; y++)
    {
        uint32_t *t_row = RowOf(image, y);
        const uint32_t *t_mask = RowOf(mask_image, y);
        for (uint32_t x = 0; x < image->width; x++)
            if (t_mask[x] != 0xFFFFFFFFu)
                t_row[x] &= 0x00FFFFFFu;
    }
    return true;
}

bool TQImageImportFromStream(TQFileHandle *stream, TQFileHandle *mask_stream, int32_t &r_hot_x, int32_t &r_hot_y,
                             TQStringRef &r_name, TQImageCompressed *&r_record, TQImageBitmap *&r_bitmap)
{
    // The name holds a reference from the start, so the caller has one to release even on failure.
    // On success exactly one of r_record and r_bitmap is set, and the compressed path leaves the
    // hot spot as the caller had it.
    r_name = TQValueRetain(kTQEmptyString);
    uint32_t t_format = 0;
    if (!TQImageSniffFormat(stream, t_format))
        return false;

    uint32_t t_kind = 0;
    if (TQImageFormatToCompressionKind(t_format, t_kind))
    {
        TQImageCompressed *t_record = nullptr;
        if (!TQImageCompressedCreate(t_kind, t_record))
            return false;
        bool t_ok = true;
        // Only vector records get their size here; for the other kinds width and height stay 0.
        if (t_kind == kTQImageCompressionVector)
            t_ok = TQImageVectorReadHeader(stream, t_record->width, t_record->height);
        t_ok = t_ok && TQStreamReadRemaining(stream, t_record->data, t_record->size);
        if (!t_ok)
        {
            TQImageCompressedFree(t_record);
            return false;
        }
        r_record = t_record;
        return true;
    }

    TQImageLoader *t_loader = nullptr;
    if (!TQImageLoaderCreateForFormat(stream, t_format, t_loader))
        return false;
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    TQStringRef t_name = nullptr;
    bool t_ok = t_loader->getHotSpot(r_hot_x, r_hot_y) && t_loader->getName(t_name) &&
                t_loader->takeFrames(t_frames, t_count) && t_count != 0;
    // Asked for now because the loader is deleted before the mask is dealt with.
    bool t_netpbm = t_loader->getFormat() == kTQImageFormatNetPBM;
    delete t_loader;

    // A mask stream is used only for NetPBM images and is otherwise left unread.
    if (t_ok && mask_stream != nullptr && t_netpbm)
    {
        TQImageLoader *t_mask_loader = nullptr;
        TQImageBitmapFrame *t_mask_frames = nullptr;
        uint32_t t_mask_count = 0;
        // Each step relies on the one before, and a mask that cannot be read or has another size
        // fails the whole import. The results start null and 0, so the cleanup below runs the same
        // after a failure at any step.
        t_ok = TQImageLoaderCreateNetPBM(mask_stream, t_mask_loader) &&
               t_mask_loader->takeFrames(t_mask_frames, t_mask_count) && t_mask_count != 0 &&
               TQImageBitmapApplyMaskImage(t_frames[0].bitmap, t_mask_frames[0].bitmap);
        delete t_mask_loader;
        TQImageBitmapFramesFree(t_mask_frames, t_mask_count);
        if (t_ok)
            TQImageBitmapCheckTransparency(t_frames[0].bitmap);
    }
    if (!t_ok)
    {
        TQValueRelease(t_name);
        TQImageBitmapFramesFree(t_frames, t_count);
        return false;
    }
    r_bitmap = t_frames[0].bitmap;
    // Only the first frame is kept. Taking its bitmap out of the array lets the other frames be
    // freed without it.
    t_frames[0].bitmap = nullptr;
    TQImageBitmapFramesFree(t_frames, t_count);
    // The empty string set at the start is given up only now, when its replacement is certain;
    // t_name passes its reference on to the caller.
    TQValueRelease(r_name);
    r_name = t_name;
    return true;
}
