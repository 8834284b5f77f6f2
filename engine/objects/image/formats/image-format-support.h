// What the format readers and writers share: pixel words from channels, the
// size rule every size read from a file passes, frame arrays of one frame,
// and small stream helpers.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/ui-driver.h"

#include <cstdint>

namespace image_format
{

inline uint32_t Pixel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 255)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}
inline uint32_t RedOf(uint32_t pixel)
{
    return (pixel >> 16) & 0xFF;
}
inline uint32_t GreenOf(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
}
inline uint32_t BlueOf(uint32_t pixel)
{
    return pixel & 0xFF;
}
inline uint32_t AlphaOf(uint32_t pixel)
{
    return pixel >> 24;
}

inline uint32_t *RowOf(TQImageBitmap *bitmap, uint32_t y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride);
}
inline const uint32_t *RowOf(const TQImageBitmap *bitmap, uint32_t y)
{
    return reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(bitmap->pixels) +
                                              size_t(y) * bitmap->stride);
}

// Sizes read from a file: neither side 0 (nor negative, for signed fields),
// and the bitmap within the size rule.
[[nodiscard]] inline bool SizeIsAcceptable(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && TQImageSizeIsAcceptable(uint64_t(width), uint64_t(height));
}

// One frame holding the bitmap, duration 0, scales 1.0; the bitmap is freed
// when no array can be made.
[[nodiscard]] bool MakeSingleFrame(TQImageBitmap *bitmap, TQImageBitmapFrame *&r_frames, uint32_t &r_count);

[[nodiscard]] inline bool ReadExact(TQFileHandle *stream, void *buffer, uindex_t count)
{
    return TQFileHandleReadExact(buffer, count, stream) == kTQStreamStatusSuccess;
}
[[nodiscard]] inline bool Write(TQFileHandle *stream, const void *bytes, uindex_t count)
{
    return TQFileHandleWrite(bytes, 1, count, stream) == kTQStreamStatusSuccess;
}

// The bytes left between the position and the end of the stream.
uint64_t BytesLeft(TQFileHandle *stream);

// A line of at most size - 1 characters, cut at a line feed (dropped); the
// stream moves to just after that line feed. False when nothing was read.
[[nodiscard]] bool ReadLine(TQFileHandle *stream, char *buffer, uint32_t size);

// Colour management through the UI driver; without a driver nothing is made
// and nothing is applied.
[[nodiscard]] TQColorTransform *CreateColorTransform(const TQColorSpaceInfo &info);
[[nodiscard]] bool TQImageBitmapApplyColorTransform(TQColorTransform *transform, TQImageBitmap *bitmap);
void ReleaseColorTransform(TQColorTransform *transform);

// Little- and big-endian fields.
[[nodiscard]] bool ReadLE16(TQFileHandle *stream, uint16_t &r_value);
[[nodiscard]] bool ReadLE32(TQFileHandle *stream, uint32_t &r_value);
[[nodiscard]] bool ReadBE32(TQFileHandle *stream, uint32_t &r_value);
void PutLE16(uint8_t *bytes, uint16_t value);
void PutLE32(uint8_t *bytes, uint32_t value);

}  // namespace image_format
