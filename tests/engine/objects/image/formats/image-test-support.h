// Small bitmaps made from pixel lists, and owners that free what a test got.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-compressed.h"
#include "engine/objects/image/formats/image-raster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The pointer is public so that it can be passed as an output argument to the calls that create
// bitmaps. Copying is deleted to keep a bitmap from being destroyed twice.
struct BitmapOwner
{
    TQImageBitmap *bitmap = nullptr;
    BitmapOwner() = default;
    explicit BitmapOwner(TQImageBitmap *b) : bitmap(b) {}
    BitmapOwner(const BitmapOwner &) = delete;
    ~BitmapOwner() { TQImageBitmapDestroy(bitmap); }
    TQImageBitmap *operator->() const { return bitmap; }
};

struct RecordOwner
{
    TQImageCompressed *record = nullptr;
    ~RecordOwner() { TQImageCompressedFree(record); }
    TQImageCompressed *operator->() const { return record; }
};

struct RasterOwner
{
    TQImageIndexed *raster = nullptr;
    ~RasterOwner() { TQImageIndexedFree(raster); }
    TQImageIndexed *operator->() const { return raster; }
};

// Row after row; the flags are computed from the pixels.
inline TQImageBitmap *MakeBitmap(uint32_t width, uint32_t height, const std::vector<uint32_t> &pixels)
{
    TQImageBitmap *t_bitmap = nullptr;
    EXPECT_TRUE(TQImageBitmapCreate(width, height, t_bitmap));
    // One copy covers all rows, which relies on a stride of exactly width * 4. The list must not
    // hold more than width * height pixels; with an empty list the pixels stay as they were
    // created.
    if (t_bitmap != nullptr && !pixels.empty())
        memcpy(t_bitmap->pixels, pixels.data(), pixels.size() * 4);
    // Must follow the copy, since the flags describe the pixels present at the time of the check.
    if (t_bitmap != nullptr)
        TQImageBitmapCheckTransparency(t_bitmap);
    // The caller owns the result and usually hands it to a BitmapOwner.
    return t_bitmap;
}

// Reads through the pixel getter, so the result doesn't depend on the stride.
inline std::vector<uint32_t> PixelsOf(const TQImageBitmap *bitmap)
{
    std::vector<uint32_t> t_pixels;
    for (uint32_t y = 0; y < bitmap->height; y++)
        for (uint32_t x = 0; x < bitmap->width; x++)
            t_pixels.push_back(TQImageBitmapGetPixel(bitmap, x, y));
    return t_pixels;
}

inline std::vector<uint8_t> BytesOf(const uint8_t *bytes, uint32_t length)
{
    // A null pointer gives an empty vector whatever the length says.
    return bytes == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + length);
}
