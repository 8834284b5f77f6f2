// Helpers shared by the format readers and writers.

#include "engine/objects/image/formats/image-format-support.h"

#include "engine/runtime/globals.h"
#include "foundation/memory.h"

#include <cstring>

namespace image_format
{

// Takes over the bitmap in either case: on success the new array holds it, and on failure it is
// already destroyed, so a caller must not free it after a false answer.
bool MakeSingleFrame(TQImageBitmap *bitmap, TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    TQImageBitmapFrame *t_frames = nullptr;
    if (!TQMemoryAllocateZeroedArray(1, t_frames))
    {
        TQImageBitmapDestroy(bitmap);
        return false;
    }
    t_frames[0].bitmap = bitmap;
    t_frames[0].duration = 0;
    t_frames[0].xScale = 1.0f;
    t_frames[0].yScale = 1.0f;
    r_frames = t_frames;
    r_count = 1;
    return true;
}

uint64_t BytesLeft(TQFileHandle *stream)
{
    uint64_t t_size = TQFileHandleGetSize(stream);
    uint64_t t_position = TQFileHandleTell(stream);
    // A position at or past the end gives 0, since the unsigned subtraction would otherwise wrap
    // to a huge count.
    return t_position < t_size ? t_size - t_position : 0;
}

bool ReadLine(TQFileHandle *stream, char *buffer, uint32_t size)
{
    if (size == 0)
        return false;
    // Reads one byte less than the buffer holds, which keeps room for the terminating zero. A
    // short read near the end of the stream is accepted; only an error or no bytes at all fails.
    uindex_t t_read = 0;
    uint32_t t_status = TQFileHandleRead(buffer, size - 1, stream, t_read);
    if (t_status == kTQStreamStatusError || t_read == 0)
        return false;
    buffer[t_read] = '\0';
    char *t_feed = static_cast<char *>(memchr(buffer, '\n', t_read));
    if (t_feed == nullptr)
        return true;
    *t_feed = '\0';
    // Bytes read beyond the line feed are handed back by seeking. With size 8 and "ab\ncdef" read,
    // the feed is at offset 2, so 7 - 3 = 4 bytes are returned and the next read starts at "c".
    // The stream must therefore be seekable.
    int64_t t_back = int64_t(t_read) - int64_t(t_feed - buffer + 1);
    return t_back == 0 || TQFileHandleSeekCurrent(stream, -t_back) == kTQStreamStatusSuccess;
}

TQColorTransform *CreateColorTransform(const TQColorSpaceInfo &info)
{
    return g_ui_driver != nullptr ? g_ui_driver->createColorTransform(info) : nullptr;
}

bool TQImageBitmapApplyColorTransform(TQColorTransform *transform, TQImageBitmap *bitmap)
{
    return g_ui_driver != nullptr && transform != nullptr && g_ui_driver->transformImageColors(transform, bitmap);
}

void ReleaseColorTransform(TQColorTransform *transform)
{
    if (g_ui_driver != nullptr && transform != nullptr)
        g_ui_driver->freeColorTransform(transform);
}

bool ReadLE16(TQFileHandle *stream, uint16_t &r_value)
{
    uint8_t t_bytes[2];
    if (!ReadExact(stream, t_bytes, 2))
        return false;
    r_value = uint16_t(t_bytes[0] | t_bytes[1] << 8);
    return true;
}

bool ReadLE32(TQFileHandle *stream, uint32_t &r_value)
{
    uint8_t t_bytes[4];
    if (!ReadExact(stream, t_bytes, 4))
        return false;
    // Each byte is widened before its shift, because a byte promoted to int and shifted by 24
    // could overflow the sign bit. Bytes 78 56 34 12 give 0x12345678.
    r_value = uint32_t(t_bytes[0]) | uint32_t(t_bytes[1]) << 8 | uint32_t(t_bytes[2]) << 16 |
              uint32_t(t_bytes[3]) << 24;
    return true;
}

bool ReadBE32(TQFileHandle *stream, uint32_t &r_value)
{
    uint8_t t_bytes[4];
    if (!ReadExact(stream, t_bytes, 4))
        return false;
    r_value = uint32_t(t_bytes[3]) | uint32_t(t_bytes[2]) << 8 | uint32_t(t_bytes[1]) << 16 |
              uint32_t(t_bytes[0]) << 24;
    return true;
}

void PutLE16(uint8_t *bytes, uint16_t value)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
}

void PutLE32(uint8_t *bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8_t(value >> (8 * i));
}

}  // namespace image_format
