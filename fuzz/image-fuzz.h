// What the image format targets share: outside bytes decoded through one
// loader under a lowered decode limit, every frame checked against the
// header, and pictures that decoded written and read back.
#pragma once

#include "fuzz/fuzz-support.h"

#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/runtime/file-handles.h"
#include "foundation/memory.h"

#include <cstring>

namespace fuzz
{

// Small enough that every header's claim is cheap to honour.
constexpr uint64_t kImageDecodeLimit = 1 << 18;

typedef bool (*ImageLoaderCreator)(TQFileHandle *stream, TQImageLoader *&r_loader);

inline void BeginImages()
{
    TQImageSetDecodeLimit(kImageDecodeLimit);
}

// The frames of the bytes, or none; the caller frees them.
inline bool DecodeImage(const uint8_t *data, size_t size, ImageLoaderCreator create, TQImageBitmapFrame *&r_frames,
                        uint32_t &r_count)
{
    r_frames = nullptr;
    r_count = 0;
    TQFileHandle *t_stream = nullptr;
    Check((t_stream = TQMemoryFileHandleCreateWithData(data, uint32_t(size))) != nullptr, "stream not made");
    TQImageLoader *t_loader = nullptr;
    bool t_ok = create(t_stream, t_loader);
    if (t_ok)
    {
        uint32_t t_width = 0, t_height = 0;
        t_ok = t_loader->getGeometry(t_width, t_height) && t_loader->takeFrames(r_frames, r_count);
        if (t_ok)
        {
            Check(r_count != 0, "success without frames");
            Check(uint64_t(t_width) * t_height * r_count <= kImageDecodeLimit, "frames beyond the decode limit");
            for (uint32_t i = 0; i < r_count; i++)
            {
                const TQImageBitmap *t_bitmap = r_frames[i].bitmap;
                Check(t_bitmap != nullptr && t_bitmap->width == t_width && t_bitmap->height == t_height,
                      "frame size differs from the header");
            }
        }
        delete t_loader;
    }
    t_stream->close();
    return t_ok;
}

// Writes with the writer into memory and hands the bytes over.
template <typename Writer>
inline bool WriteImage(Writer writer, uint8_t *&r_bytes, uint32_t &r_length)
{
    TQFileHandle *t_stream = nullptr;
    Check((t_stream = TQMemoryFileHandleCreate()) != nullptr, "stream not made");
    uint32_t t_count = 0;
    void *t_buffer = nullptr;
    uindex_t t_length = 0;
    bool t_ok = writer(t_stream, t_count) && t_stream->takeBuffer(t_buffer, t_length);
    t_stream->close();
    if (!t_ok)
        return false;
    Check(t_count == t_length, "byte count differs from the bytes written");
    r_bytes = static_cast<uint8_t *>(t_buffer);
    r_length = uint32_t(t_length);
    return true;
}

// A decoded picture written as PNG reads back with the same pixels (fully
// transparent ones only by their alpha).
inline void CheckPNGRoundTrip(const TQImageBitmap *bitmap)
{
    uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    Check(WriteImage([&](TQFileHandle *s, uint32_t &c) { return TQImagePNGWrite(bitmap, nullptr, s, c); },
                     t_bytes, t_length),
          "PNG not written");
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    Check(DecodeImage(t_bytes, t_length, TQImageLoaderCreatePNG, t_frames, t_count), "written PNG not read");
    const TQImageBitmap *t_back = t_frames[0].bitmap;
    for (uint32_t y = 0; y < bitmap->height; y++)
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t a = TQImageBitmapGetPixel(bitmap, x, y), b = TQImageBitmapGetPixel(t_back, x, y);
            Check(a == b || (a >> 24 == 0 && b >> 24 == 0), "PNG round trip changed a pixel");
        }
    TQImageBitmapFramesFree(t_frames, t_count);
    TQMemoryDeallocate(t_bytes);
}

}  // namespace fuzz
