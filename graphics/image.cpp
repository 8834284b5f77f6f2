// Raster import into Cairo image surfaces, shared images and coverage masks.

#include "graphics/image.h"

#include "foundation/memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

// Turns caller pixel rasters into Cairo image surfaces, holds such surfaces in reference-counted
// images, and builds coverage masks. A raster is first checked for format, size and stride; the
// import mode then picks drawing on the caller's pixels, copying into a block tied to the surface,
// or copying into Cairo's own pixels. Image creators either run through that path, take over the
// caller's block, or share a ready surface. An image holds one surface reference, given up by its
// last release. The pixel readers go through one accessor that flushes Cairo first, so they see
// finished drawing.
struct TQGImage
{
    cairo_surface_t *surface;
    bool valid;
    // Starts at 1 for the creator, so each creation needs one release of its own.
    std::atomic<int32_t> references;
};

namespace
{

// Ties a copied pixel block's life to the surface drawing on it.
const cairo_user_data_key_t s_pixel_block_key = {};

// Cairo calls this with the user data pointer once the surface carrying it is destroyed, so the
// block must have come from the TQMemory allocator.
void FreePixelBlock(void *block)
{
    TQMemoryDeallocate(block);
}

cairo_format_t CairoFormatForRaster(int32_t format)
{
    // Premultiplied and unpremultiplied rasters both end as ARGB32, which Cairo reads as
    // premultiplied; the importers therefore have to premultiply the second kind themselves.
    switch (format)
    {
    case kTQGRasterFormatOpaque:
        return CAIRO_FORMAT_RGB24;
    case kTQGRasterFormatAlphaOnly:
        return CAIRO_FORMAT_A8;
    default:
        return CAIRO_FORMAT_ARGB32;
    }
}

uint32_t BytesPerPixel(int32_t format)
{
    return format == kTQGRasterFormatAlphaOnly ? 1 : 4;
}

// Cairo refuses image surfaces wider or taller than this; checked before any
// pixel is read.
constexpr uint32_t kCairoMaximumSide = 32767;

// After this passes, width, height and stride all fit a signed int, which the casts in the
// importers rely on.
bool IsRasterUsable(const TQGRaster &raster)
{
    if (raster.format < kTQGRasterFormatOpaque || raster.format > kTQGRasterFormatAlphaOnly)
        return false;
    if (raster.width > kCairoMaximumSide || raster.height > kCairoMaximumSide || raster.stride > INT32_MAX)
        return false;
    if (raster.width == 0 || raster.height == 0)
        return true;
    if (raster.pixels == nullptr)
        return false;
    // Widened to 64 bits before multiplying. A premultiplied raster 10 wide needs a stride of at
    // least 40; an alpha-only one needs 10.
    return uint64_t(raster.width) * BytesPerPixel(raster.format) <= raster.stride;
}

bool CanWrapInPlace(const TQGRaster &raster, cairo_format_t format)
{
    if (raster.stride % 4 != 0)
        return false;
    // Cairo pads rows to its own alignment, so the shortest stride it accepts can exceed the pixel
    // bytes: an alpha-only row 5 wide holds 5 bytes, but Cairo wants 8. A negative result means
    // Cairo rejects the width or format.
    int t_minimum = cairo_format_stride_for_width(format, int(raster.width));
    if (t_minimum < 0 || raster.stride < uint32_t(t_minimum))
        return false;
    // 32-bit pixels are read as whole words, so their address must be word-aligned; single bytes
    // may start anywhere.
    return BytesPerPixel(raster.format) == 1 || reinterpret_cast<uintptr_t>(raster.pixels) % alignof(uint32_t) == 0;
}

// Cairo's create calls report failure through the returned surface's status, not through null. A
// failed surface is destroyed here and r_surface is left as it was.
bool TakeSurface(cairo_surface_t *surface, cairo_surface_t *&r_surface)
{
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return false;
    }
    r_surface = surface;
    return true;
}

// Copies only the pixel bytes of each row, not the padding between rows, because source and target
// strides may differ.
void CopyRows(const TQGRaster &raster, uint8_t *target, size_t target_stride)
{
    size_t t_row_bytes = size_t(raster.width) * BytesPerPixel(raster.format);
    const uint8_t *t_source = static_cast<const uint8_t *>(raster.pixels);
    for (uint32_t t_row = 0; t_row < raster.height; t_row++)
        memcpy(target + t_row * target_stride, t_source + size_t(t_row) * raster.stride, t_row_bytes);
}

void PremultiplyRows(uint8_t *pixels, size_t stride, uint32_t width, uint32_t height)
{
    for (uint32_t t_row = 0; t_row < height; t_row++)
        TQGRasterPremultiplyPixels(reinterpret_cast<uint32_t *>(pixels + t_row * stride), width);
}

bool SurfaceWrapping(const TQGRaster &raster, cairo_format_t format, cairo_surface_t *&r_surface)
{
    if (!CanWrapInPlace(raster, format))
        return false;
    return TakeSurface(cairo_image_surface_create_for_data(static_cast<unsigned char *>(raster.pixels), format,
                                                           int(raster.width), int(raster.height), int(raster.stride)),
                       r_surface);
}

// Allocates a block, fills and premultiplies it, and only then lets a surface draw on it. Once the
// free callback is attached, the block belongs to the surface and goes with its last reference.
bool SurfaceCopyingIntoBlock(const TQGRaster &raster, cairo_format_t format, cairo_surface_t *&r_surface)
{
    // The raster's own stride where Cairo can use it, else Cairo's.
    size_t t_stride = raster.stride;
    int t_minimum = cairo_format_stride_for_width(format, int(raster.width));
    if (t_minimum < 0)
        return false;
    // An alpha-only raster 5 wide with stride 5 gets Cairo's 8; with stride 12 it keeps 12.
    if (t_stride % 4 != 0 || t_stride < size_t(t_minimum))
        t_stride = size_t(t_minimum);
    uint64_t t_size = uint64_t(t_stride) * raster.height;
    if (t_size > SIZE_MAX)
        return false;

    uint8_t *t_block = nullptr;
    if (!TQMemoryAllocate(size_t(t_size), t_block))
        return false;
    CopyRows(raster, t_block, t_stride);
    if (raster.format == kTQGRasterFormatUnpremultiplied)
        PremultiplyRows(t_block, t_stride, raster.width, raster.height);

    cairo_surface_t *t_surface =
        cairo_image_surface_create_for_data(t_block, format, int(raster.width), int(raster.height), int(t_stride));
    // If either step fails the callback is not attached, so destroying the surface does not free
    // the block. It is freed by hand, after the surface that points into it is gone.
    if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(t_surface, &s_pixel_block_key, t_block, FreePixelBlock) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(t_surface);
        TQMemoryDeallocate(t_block);
        return false;
    }
    r_surface = t_surface;
    return true;
}

bool SurfaceCopyingIntoOwnPixels(const TQGRaster &raster, cairo_format_t format, cairo_surface_t *&r_surface)
{
    cairo_surface_t *t_surface = nullptr;
    if (!TakeSurface(cairo_image_surface_create(format, int(raster.width), int(raster.height)), t_surface))
        return false;
    // Cairo requires a flush before its pixels are touched directly, and a mark as dirty
    // afterwards so that it does not go on using older cached contents.
    cairo_surface_flush(t_surface);
    uint8_t *t_pixels = cairo_image_surface_get_data(t_surface);
    size_t t_stride = size_t(cairo_image_surface_get_stride(t_surface));
    if (t_pixels != nullptr)
    {
        CopyRows(raster, t_pixels, t_stride);
        if (raster.format == kTQGRasterFormatUnpremultiplied)
            PremultiplyRows(t_pixels, t_stride, raster.width, raster.height);
    }
    cairo_surface_mark_dirty(t_surface);
    r_surface = t_surface;
    return true;
}

// Admits only the formats that TQGImageGetRaster can describe; any other Cairo format would be
// reported there as alpha-only.
bool IsImageSurfaceOfOurFormats(cairo_surface_t *surface)
{
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_format_t t_format = cairo_image_surface_get_format(surface);
    return t_format == CAIRO_FORMAT_ARGB32 || t_format == CAIRO_FORMAT_RGB24 || t_format == CAIRO_FORMAT_A8;
}

// Takes over the caller's reference on surface, even on failure.
bool ImageWithSurface(cairo_surface_t *surface, TQGImageRef &r_image)
{
    TQGImage *t_image = new (std::nothrow) TQGImage{surface, true, {1}};
    if (t_image == nullptr)
    {
        cairo_surface_destroy(surface);
        return false;
    }
    r_image = t_image;
    return true;
}

}  // namespace

// Scales each colour by alpha, rounding to the nearest without a division: add 128, add the high
// byte, keep the high byte. For alpha 128 and a channel of 255, 255 * 128 + 128 = 32768, plus
// 32768 >> 8 = 128 gives 32896, and 32896 >> 8 = 128. Running it twice on the same pixels darkens
// translucent ones again, so a buffer must pass through once only.
void TQGRasterPremultiplyPixels(uint32_t *x_pixels, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        uint32_t t_pixel = x_pixels[i];
        uint32_t t_alpha = t_pixel >> 24;
        // Red and blue share one word, each in its own 16-bit lane.
        uint32_t t_rb = (t_pixel & 0x00ff00ffu) * t_alpha + 0x00800080u;
        // A lane holds at most 255 * 255 + 128 = 65153, and 65407 after adding its high byte. That
        // is below 65536, so blue never carries into red.
        t_rb = ((t_rb + ((t_rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t t_g = ((t_pixel >> 8) & 0xffu) * t_alpha + 0x80u;
        t_g = ((t_g + (t_g >> 8)) >> 8) & 0xffu;
        x_pixels[i] = (t_pixel & 0xff000000u) | t_rb | (t_g << 8);
    }
}

bool TQGRasterToCairoSurface(const TQGRaster &raster, int32_t mode, cairo_surface_t *&r_surface)
{
    if (!IsRasterUsable(raster))
        return false;
    cairo_format_t t_format = CairoFormatForRaster(raster.format);
    // Unpremultiplied pixels are never drawn on in place.
    if (mode == kTQGRasterImportModeWrap && raster.format == kTQGRasterFormatUnpremultiplied)
        mode = kTQGRasterImportModeAllocateAndCopy;
    switch (mode)
    {
    case kTQGRasterImportModeWrap:
        return SurfaceWrapping(raster, t_format, r_surface);
    case kTQGRasterImportModeCopyIntoData:
        return SurfaceCopyingIntoBlock(raster, t_format, r_surface);
    case kTQGRasterImportModeAllocateAndCopy:
        return SurfaceCopyingIntoOwnPixels(raster, t_format, r_surface);
    default:
        return false;
    }
}

bool TQGImageCreateWithRaster(const TQGRaster &raster, TQGImageRef &r_image)
{
    return TQGImageCreateWithRasterInMode(raster, kTQGRasterImportModeCopyIntoData, r_image);
}

bool TQGImageCreateWithRasterNoCopy(const TQGRaster &raster, TQGImageRef &r_image)
{
    return TQGImageCreateWithRasterInMode(raster, kTQGRasterImportModeWrap, r_image);
}

bool TQGImageCreateWithRasterCopy(const TQGRaster &raster, TQGImageRef &r_image)
{
    return TQGImageCreateWithRasterInMode(raster, kTQGRasterImportModeAllocateAndCopy, r_image);
}

// Only the wrap mode gets a second try. The retry repeats the raster check, so an unusable raster
// still fails.
bool TQGImageCreateWithRasterInMode(const TQGRaster &raster, int32_t mode, TQGImageRef &r_image)
{
    cairo_surface_t *t_surface = nullptr;
    if (!TQGRasterToCairoSurface(raster, mode, t_surface))
    {
        // An image only reads its pixels, so a copy serves where Cairo
        // cannot address the caller's in place.
        if (mode != kTQGRasterImportModeWrap ||
            !TQGRasterToCairoSurface(raster, kTQGRasterImportModeAllocateAndCopy, t_surface))
            return false;
    }
    return ImageWithSurface(t_surface, r_image);
}

// Everything able to fail comes before the first change to the pixels: the checks, the image
// record, the surface, the callback. Premultiplying in place comes last, so after a failure the
// caller still has its original pixels.
bool TQGImageCreateWithRasterTakingPixels(const TQGRaster &raster, TQGImageRef &r_image)
{
    if (!IsRasterUsable(raster) || raster.width == 0 || raster.height == 0)
        return false;
    cairo_format_t t_format = CairoFormatForRaster(raster.format);
    if (!CanWrapInPlace(raster, t_format))
        return false;
    // Made first: once the surface owns the pixels nothing may fail.
    TQGImage *t_image = new (std::nothrow) TQGImage{nullptr, true, {1}};
    if (t_image == nullptr)
        return false;
    cairo_surface_t *t_surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char *>(raster.pixels), t_format, int(raster.width), int(raster.height), int(raster.stride));
    if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(t_surface, &s_pixel_block_key, raster.pixels, FreePixelBlock) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(t_surface);
        delete t_image;
        return false;
    }
    if (raster.format == kTQGRasterFormatUnpremultiplied)
        PremultiplyRows(static_cast<uint8_t *>(raster.pixels), raster.stride, raster.width, raster.height);
    t_image->surface = t_surface;
    r_image = t_image;
    return true;
}

bool TQGImageCreateWithSurface(cairo_surface_t *surface, TQGImageRef &r_image)
{
    if (!IsImageSurfaceOfOurFormats(surface))
        return false;
    // The image takes a reference of its own, so the caller still has to release the one it holds.
    // Later drawing on the surface shows in the image.
    return ImageWithSurface(cairo_surface_reference(surface), r_image);
}

TQGImageRef TQGImageRetain(TQGImageRef image)
{
    // Relaxed order is enough: the caller already holds a reference, and raising the count
    // publishes nothing to other threads.
    if (image != nullptr)
        image->references.fetch_add(1, std::memory_order_relaxed);
    return image;
}

void TQGImageRelease(TQGImageRef image)
{
    if (image == nullptr)
        return;
    // fetch_sub returns the count before the drop, so 1 marks the last holder. The acquire and
    // release order makes what other threads did with the image visible before it is destroyed.
    if (image->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    cairo_surface_destroy(image->surface);
    delete image;
}

bool TQGImageIsValid(TQGImageRef image)
{
    return image != nullptr && image->valid;
}

uint32_t TQGImageGetWidth(TQGImageRef image)
{
    return image == nullptr ? 0 : uint32_t(cairo_image_surface_get_width(image->surface));
}

uint32_t TQGImageGetHeight(TQGImageRef image)
{
    return image == nullptr ? 0 : uint32_t(cairo_image_surface_get_height(image->surface));
}

TQGSize TQGImageGetSize(TQGImageRef image)
{
    if (!TQGImageIsValid(image))
        return TQGSize{0.0f, 0.0f};
    return TQGSize{float(TQGImageGetWidth(image)), float(TQGImageGetHeight(image))};
}

bool TQGImageIsOpaque(TQGImageRef image)
{
    // Judged by format alone: an ARGB32 image whose pixels all have alpha 255 still counts as not
    // opaque.
    return image != nullptr && cairo_image_surface_get_format(image->surface) == CAIRO_FORMAT_RGB24;
}

// The raster borrows the image's pixels: no copy is made and no reference is taken, so the pointer
// is good only while the surface lives.
bool TQGImageGetRaster(TQGImageRef image, TQGRaster &r_raster)
{
    if (!TQGImageIsValid(image) || image->surface == nullptr)
        return false;
    // Drawing through Cairo may still be pending on a shared surface.
    cairo_surface_flush(image->surface);
    int32_t t_format;
    switch (cairo_image_surface_get_format(image->surface))
    {
    case CAIRO_FORMAT_ARGB32:
        t_format = kTQGRasterFormatPremultiplied;
        break;
    case CAIRO_FORMAT_RGB24:
        t_format = kTQGRasterFormatOpaque;
        break;
    default:
        t_format = kTQGRasterFormatAlphaOnly;
        break;
    }
    r_raster = TQGRaster{t_format, TQGImageGetWidth(image), TQGImageGetHeight(image),
                         uint32_t(cairo_image_surface_get_stride(image->surface)),
                         cairo_image_surface_get_data(image->surface)};
    return true;
}

bool TQGImageGetPixel(TQGImageRef image, uint32_t x, uint32_t y, uint32_t &r_pixel)
{
    TQGRaster t_raster;
    if (!TQGImageGetRaster(image, t_raster))
        return false;
    if (x >= t_raster.width || y >= t_raster.height)
        return false;
    const uint8_t *t_row = static_cast<const uint8_t *>(t_raster.pixels) + size_t(y) * t_raster.stride;
    // An alpha byte of 0x80 comes back as 0x00000080, not shifted into the alpha bits of a word.
    // For RGB24 the top byte is one Cairo leaves unused, so it must not be read as alpha.
    if (t_raster.format == kTQGRasterFormatAlphaOnly)
        r_pixel = t_row[x];
    else
        memcpy(&r_pixel, t_row + size_t(x) * 4, 4);
    return true;
}

bool TQGImageHasPartialTransparency(TQGImageRef image)
{
    TQGRaster t_raster;
    if (!TQGImageGetRaster(image, t_raster) || t_raster.format == kTQGRasterFormatOpaque)
        return false;
    if (t_raster.format == kTQGRasterFormatAlphaOnly)
        return true;
    for (uint32_t t_row = 0; t_row < t_raster.height; t_row++)
    {
        const uint32_t *t_pixels = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_raster.pixels) +
                                                                      size_t(t_row) * t_raster.stride);
        for (uint32_t x = 0; x < t_raster.width; x++)
        {
            uint32_t t_alpha = t_pixels[x] >> 24;
            if (t_alpha != 0 && t_alpha != 255)
                return true;
        }
    }
    return false;
}

cairo_surface_t *TQGImageGetSurface(TQGImageRef image)
{
    return image == nullptr ? nullptr : image->surface;
}

bool TQGMaskAllocateImage(size_t size, uint8_t *&r_image)
{
    return TQMemoryAllocate(size, r_image);
}

void TQGMaskFreeImage(uint8_t *image)
{
    TQMemoryDeallocate(image);
}

bool TQGMaskCreate(const TQGMaskInfo &info, TQGMask *&r_mask)
{
    TQGMask *t_mask = nullptr;
    if (!TQMemoryNew(sizeof(TQGMask), t_mask))
        return false;
    t_mask->image = static_cast<uint8_t *>(info.data);
    t_mask->left = info.x;
    t_mask->top = info.y;
    // Negative sizes count as 0, and the sum is taken in 64 bits and then capped: x = 2147483640
    // with width 100 gives right = 2147483647 instead of wrapping to a negative edge.
    t_mask->right = int32_t(std::min<int64_t>(int64_t(info.x) + std::max(info.width, 0), INT32_MAX));
    t_mask->bottom = int32_t(std::min<int64_t>(int64_t(info.y) + std::max(info.height, 0), INT32_MAX));
    uint32_t t_width = uint32_t(std::max(info.width, 0));
    switch (info.format)
    {
    case kTQGMaskFormatOneBit:
        t_mask->format = kTQGMaskFormatOneBit;
        // Rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2.
        t_mask->row_bytes = uint32_t((uint64_t(t_width) + 7) / 8);
        break;
    case kTQGMaskFormatEightBit:
        t_mask->format = kTQGMaskFormatEightBit;
        t_mask->row_bytes = t_width;
        break;
    default:
        t_mask->format = kTQGMaskFormatOneBit;
        t_mask->row_bytes = 0;
        break;
    }
    r_mask = t_mask;
    return true;
}

void TQGMaskRelease(TQGMask *mask)
{
    if (mask == nullptr)
        return;
    TQGMaskFreeImage(mask->image);
    TQMemoryDelete(mask);
}

TQGRectangle TQGMaskGetBounds(const TQGMask *mask)
{
    if (mask == nullptr)
        return TQGRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    // The differences are taken in 64 bits, since left = -2000000000 and right = 2000000000 would
    // overflow 32.
    return TQGRectangle{float(mask->left), float(mask->top), float(int64_t(mask->right) - mask->left),
                        float(int64_t(mask->bottom) - mask->top)};
}
