#if defined(_WIN32)

#include "platform/windows/win32-gdi-bitmaps.h"

#include "engine/objects/image/formats/image-bitmap.h"

#include <cstring>

namespace
{

// Kept for the life of the process.
HDC s_memory_dc = nullptr;

// The two DIB sections a drawing goes into and the context they share.
struct AlphaPass
{
    HBITMAP bitmap = nullptr;
    void *pixels = nullptr;
};

void FillWith(HDC dc, int32_t width, int32_t height, int stock_brush)
{
    RECT t_rect{0, 0, width, height};
    FillRect(dc, &t_rect, static_cast<HBRUSH>(GetStockObject(stock_brush)));
}

}  // namespace

HDC TQWin32MemoryDC()
{
    if (s_memory_dc == nullptr)
        s_memory_dc = CreateCompatibleDC(nullptr);
    return s_memory_dc;
}

bool TQWin32CreateDIBSection32(HDC dc, int32_t width, int32_t height, HBITMAP &r_bitmap, void *&r_pixels)
{
    if (width <= 0 || height <= 0)
        return false;
    BITMAPV4HEADER t_header{};
    t_header.bV4Size = sizeof(BITMAPV4HEADER);
    t_header.bV4Width = width;
    // Negative: rows top-down.
    t_header.bV4Height = -height;
    t_header.bV4Planes = 1;
    t_header.bV4BitCount = 32;
    t_header.bV4V4Compression = BI_RGB;
    t_header.bV4SizeImage = DWORD(width) * DWORD(height) * 4;
    t_header.bV4RedMask = 0xFF0000;
    t_header.bV4GreenMask = 0xFF00;
    t_header.bV4BlueMask = 0xFF;
    t_header.bV4AlphaMask = 0xFF000000;
    void *t_pixels = nullptr;
    HBITMAP t_bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO *>(&t_header), DIB_RGB_COLORS, &t_pixels,
                                        nullptr, 0);
    if (t_bitmap == nullptr || t_pixels == nullptr)
    {
        if (t_bitmap != nullptr)
            DeleteObject(t_bitmap);
        return false;
    }
    r_bitmap = t_bitmap;
    r_pixels = t_pixels;
    return true;
}

bool TQWin32RasterToDIB(HDC dc, const TQImageBitmap &bitmap, HBITMAP &r_bitmap)
{
    HBITMAP t_bitmap = nullptr;
    void *t_pixels = nullptr;
    if (bitmap.pixels == nullptr || bitmap.stride < bitmap.width * 4 ||
        !TQWin32CreateDIBSection32(dc, int32_t(bitmap.width), int32_t(bitmap.height), t_bitmap, t_pixels))
        return false;
    // The section's rows are packed; the bitmap's may be wider.
    uint8_t *t_out = static_cast<uint8_t *>(t_pixels);
    const uint8_t *t_in = reinterpret_cast<const uint8_t *>(bitmap.pixels);
    const size_t t_row = size_t(bitmap.width) * 4;
    for (uint32_t y = 0; y < bitmap.height; y++)
        std::memcpy(t_out + y * t_row, t_in + size_t(y) * bitmap.stride, t_row);
    if (bitmap.hasPartialAlpha)
        TQWin32FlattenOntoWhite(static_cast<uint32_t *>(t_pixels), size_t(bitmap.width) * bitmap.height);
    r_bitmap = t_bitmap;
    return true;
}

namespace
{

bool ImageToDIB(HDC dc, TQGImageRef image, bool flatten_all, HBITMAP &r_bitmap)
{
    TQGRaster t_raster{};
    if (image == nullptr || !TQGImageGetRaster(image, t_raster) || t_raster.pixels == nullptr)
        return false;
    // An alpha-only picture has no colour to give GDI.
    if (t_raster.format == kTQGRasterFormatAlphaOnly)
        return false;
    TQImageBitmap t_bitmap{t_raster.width, t_raster.height, t_raster.stride,
                           static_cast<uint32_t *>(t_raster.pixels), false, false};
    // An opaque picture's top bytes are not alpha.
    if (t_raster.format != kTQGRasterFormatOpaque)
        TQWin32ScanAlpha(t_bitmap.pixels, t_bitmap.width, t_bitmap.height, t_bitmap.stride, t_bitmap.hasTransparency,
                         t_bitmap.hasPartialAlpha);
    // Flattening takes alpha 0 to white as well.
    if (flatten_all && t_bitmap.hasTransparency)
        t_bitmap.hasPartialAlpha = true;
    return TQWin32RasterToDIB(dc, t_bitmap, r_bitmap);
}

}  // namespace

bool TQWin32ImageToDIB(HDC dc, TQGImageRef image, HBITMAP &r_bitmap)
{
    return ImageToDIB(dc, image, false, r_bitmap);
}

bool TQWin32ImageToOpaqueDIB(HDC dc, TQGImageRef image, HBITMAP &r_bitmap)
{
    return ImageToDIB(dc, image, true, r_bitmap);
}

void TQWin32DrawMetafile(HDC dc, const void *data, size_t size, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(data);
    TQWin32MetafileInfo t_info = TQWin32ReadMetafileInfo(t_bytes, size);
    if (size > 0xFFFFFFFFu)
        return;
    HENHMETAFILE t_metafile = nullptr;
    switch (t_info.kind)
    {
    case TQWin32MetafileKind::kPlaceable:
    {
        METAFILEPICT t_picture{MM_ANISOTROPIC, t_info.extent_x, t_info.extent_y, nullptr};
        t_metafile = SetWinMetaFileBits(UINT(size - t_info.bits_offset), t_bytes + t_info.bits_offset, nullptr,
                                        &t_picture);
        break;
    }
    case TQWin32MetafileKind::kEnhanced:
        t_metafile = SetEnhMetaFileBits(UINT(size), t_bytes);
        break;
    case TQWin32MetafileKind::kUnknown:
        return;
    }
    if (t_metafile == nullptr)
        return;
    RECT t_rect{x, y, x + width, y + height};
    PlayEnhMetaFile(dc, t_metafile, &t_rect);
    DeleteEnhMetaFile(t_metafile);
}

void TQWin32DrawArc(HDC dc, bool pie, int32_t left, int32_t top, int32_t right, int32_t bottom, double start_angle,
                    double end_angle)
{
    TQWin32ArcPoints t_points = TQWin32ComputeArc(pie, left, top, right, bottom, start_angle, end_angle);
    if (!t_points.draws)
        return;
    if (pie)
        Pie(dc, t_points.left, t_points.top, t_points.right, t_points.bottom, t_points.start_x, t_points.start_y,
            t_points.end_x, t_points.end_y);
    else
        Arc(dc, t_points.left, t_points.top, t_points.right, t_points.bottom, t_points.start_x, t_points.start_y,
            t_points.end_x, t_points.end_y);
}

bool TQWin32RenderWithAlpha(int32_t width, int32_t height, TQWin32DrawCallback callback, void *context,
                            TQImageBitmap *&r_bitmap)
{
    HDC t_dc = TQWin32MemoryDC();
    if (t_dc == nullptr || callback == nullptr)
        return false;
    AlphaPass t_black, t_white;
    TQImageBitmap *t_result = nullptr;
    bool t_ok = TQWin32CreateDIBSection32(t_dc, width, height, t_black.bitmap, t_black.pixels) &&
                TQWin32CreateDIBSection32(t_dc, width, height, t_white.bitmap, t_white.pixels) &&
                TQImageBitmapCreate(uint32_t(width), uint32_t(height), t_result);
    if (t_ok)
    {
        HGDIOBJ t_old = SelectObject(t_dc, t_black.bitmap);
        FillWith(t_dc, width, height, BLACK_BRUSH);
        callback(t_dc, context);
        SelectObject(t_dc, t_white.bitmap);
        FillWith(t_dc, width, height, WHITE_BRUSH);
        callback(t_dc, context);
        SelectObject(t_dc, t_old);
        GdiFlush();
        // Both sections' rows are packed, and so are the bitmap's here.
        const size_t t_count = size_t(width) * size_t(height);
        TQWin32AlphaFromBlackAndWhite(static_cast<const uint32_t *>(t_black.pixels),
                                      static_cast<const uint32_t *>(t_white.pixels), t_result->pixels, t_count,
                                      t_result->hasTransparency, t_result->hasPartialAlpha);
    }
    else if (t_result != nullptr)
    {
        TQImageBitmapDestroy(t_result);
        t_result = nullptr;
    }
    if (t_black.bitmap != nullptr)
        DeleteObject(t_black.bitmap);
    if (t_white.bitmap != nullptr)
        DeleteObject(t_white.bitmap);
    if (!t_ok)
        return false;
    r_bitmap = t_result;
    return true;
}

#endif
