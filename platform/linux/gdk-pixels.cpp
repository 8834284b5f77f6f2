/*
 * Turns pixels between GDK's pixbufs and pixmaps and the engine's bitmaps, images and patterns,
 * and cuts window shape masks out of bitmap alpha. Engine words reach a pixbuf through LoadWord
 * and WordToBytes, which undo the premultiplied alpha; a pixmap is then painted from that pixbuf
 * with Cairo. The image and pattern routes to a pixmap therefore both build a temporary pixbuf,
 * end in TQGdkPixbufToPixmap and release the pixbuf themselves. The converters that return bool
 * set their result only on success, and the caller then owns it.
 */
#include "platform/linux/gdk-pixels.h"

#include "engine/render/pattern.h"
#include "graphics/context.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// A pixbuf the conversions can read: 8-bit samples, 3 or 4 channels.
bool IsReadable(GdkPixbuf *pixbuf)
{
    // The null test must come first, since the sample size is asked of the pixbuf itself.
    if (pixbuf == nullptr || g_gdk_pixbuf.gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
        return false;
    int t_channels = g_gdk_pixbuf.gdk_pixbuf_get_n_channels(pixbuf);
    return t_channels == 3 || t_channels == 4;
}

// Divides the alpha back out, rounding to nearest through the added half: channel 64 at alpha 128
// gives (16320 + 64) / 128 = 128. Alpha must not be zero, and the channel must not exceed it, or
// the result no longer fits a byte.
uint8_t Straighten(uint32_t channel, uint32_t alpha)
{
    return static_cast<uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// One Cairo word as pixbuf bytes.
void WordToBytes(uint32_t word, int32_t format, uint8_t *r_bytes)
{
    // An opaque raster's top byte is not read at all; alpha is taken as 255, so the colours pass
    // through unchanged. The word 0x80400000 in a format with alpha becomes the bytes 128, 0, 0,
    // 128.
    uint32_t t_alpha = format == kTQGRasterFormatOpaque ? 255 : word >> 24;
    uint32_t t_red = (word >> 16) & 0xFF, t_green = (word >> 8) & 0xFF, t_blue = word & 0xFF;
    // Alpha 0 has to be caught before Straighten, which divides by it; a fully transparent pixel
    // is written as four zero bytes.
    if (t_alpha == 0)
        t_red = t_green = t_blue = 0;
    else if (t_alpha < 255)
    {
        t_red = Straighten(t_red, t_alpha);
        t_green = Straighten(t_green, t_alpha);
        t_blue = Straighten(t_blue, t_alpha);
    }
    r_bytes[0] = static_cast<uint8_t>(t_red);
    r_bytes[1] = static_cast<uint8_t>(t_green);
    r_bytes[2] = static_cast<uint8_t>(t_blue);
    r_bytes[3] = static_cast<uint8_t>(t_alpha);
}

uint32_t LoadWord(const uint8_t *bytes)
{
    // Copying the bytes avoids reading a uint32_t through a byte pointer, with its alignment and
    // aliasing rules. The word comes out in the machine's own byte order, as Cairo stores it.
    uint32_t t_word;
    std::memcpy(&t_word, bytes, sizeof t_word);
    return t_word;
}

}  // namespace

GdkPixbuf *TQGdkCreatePixbuf(int32_t width, int32_t height, bool clear, uint8_t fill)
{
    // With alpha a pixel takes four bytes, which the writers below count on when they step by x *
    // 4. Without clear the pixels are uninitialised, so the caller has to write each of them.
    GdkPixbuf *t_pixbuf = g_gdk_pixbuf.gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    if (t_pixbuf != nullptr && clear)
        std::memset(g_gdk_pixbuf.gdk_pixbuf_get_pixels(t_pixbuf), fill,
                    size_t(g_gdk_pixbuf.gdk_pixbuf_get_rowstride(t_pixbuf)) * size_t(height));
    return t_pixbuf;
}

void TQGdkReleasePixbuf(GdkPixbuf *pixbuf)
{
    if (pixbuf != nullptr)
        g_gobject.g_object_unref(pixbuf);
}

GdkPixmap *TQGdkCreatePixmap(const TQGdkPixmapTarget &target, int32_t width, int32_t height, int32_t depth)
{
    // Other depths, such as 1 for a mask, go to GDK as they are.
    if (depth == 0 || depth == 32)
        depth = target.visual_depth == 24 ? 24 : 32;
    // The root window only tells GDK which screen the pixmap belongs to; nothing is drawn on it.
    GdkScreen *t_screen = g_gdk.gdk_display_get_default_screen(target.display);
    return g_gdk.gdk_pixmap_new(g_gdk.gdk_screen_get_root_window(t_screen), width, height, depth);
}

void TQGdkDrawPixbuf(GdkDrawable *drawable, GdkPixbuf *pixbuf, int32_t source_x, int32_t source_y, int32_t x,
                     int32_t y, int32_t width, int32_t height)
{
    if (drawable == nullptr || pixbuf == nullptr)
        return;
    cairo_t *t_cairo = g_gdk.gdk_cairo_create(drawable);
    // SOURCE replaces the destination, alpha included, where Cairo's default operator would blend
    // translucent pixels with what the drawable held.
    cairo_set_operator(t_cairo, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(t_cairo, x, y, width, height);
    // The clip confines the paint to the rectangle. Parts of the rectangle that the pixbuf does
    // not cover are cleared, because SOURCE writes transparent pixels there too.
    cairo_clip(t_cairo);
    // The pixbuf's origin is shifted so that the source point lands on (x, y): with source_x 10
    // and x 50 the origin is at 40, and the pixbuf's column 10 falls on column 50.
    g_gdk.gdk_cairo_set_source_pixbuf(t_cairo, pixbuf, x - source_x, y - source_y);
    cairo_paint(t_cairo);
    cairo_destroy(t_cairo);
}

bool TQGdkPixbufToBitmap(GdkPixbuf *pixbuf, TQImageBitmap *&r_bitmap)
{
    if (!IsReadable(pixbuf))
        return false;
    int t_width = g_gdk_pixbuf.gdk_pixbuf_get_width(pixbuf);
    int t_height = g_gdk_pixbuf.gdk_pixbuf_get_height(pixbuf);
    TQImageBitmap *t_bitmap;
    if (!TQImageBitmapCreate(uint32_t(t_width), uint32_t(t_height), t_bitmap))
        return false;
    // Three or four bytes a pixel, so the input steps by the channel count. A fourth byte is
    // stepped over and never read.
    int t_channels = g_gdk_pixbuf.gdk_pixbuf_get_n_channels(pixbuf);
    size_t t_row_stride = size_t(g_gdk_pixbuf.gdk_pixbuf_get_rowstride(pixbuf));
    const uint8_t *t_row = g_gdk_pixbuf.gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < t_height; y++, t_row += t_row_stride)
    {
        // The bitmap's stride is in bytes while pixels points to words, hence the division by 4.
        uint32_t *t_out = t_bitmap->pixels + size_t(y) * (t_bitmap->stride / 4);
        const uint8_t *t_in = t_row;
        // The bytes 0x10, 0x20, 0x30 become the word 0xFF102030; the alpha bits are forced on,
        // which is what lets both transparency flags be false below.
        for (int x = 0; x < t_width; x++, t_in += t_channels)
            t_out[x] = 0xFF000000u | uint32_t(t_in[0]) << 16 | uint32_t(t_in[1]) << 8 | t_in[2];
    }
    t_bitmap->hasTransparency = false;
    t_bitmap->hasPartialAlpha = false;
    r_bitmap = t_bitmap;
    return true;
}

bool TQGImageToGdkPixbuf(TQGImageRef image, GdkPixbuf *&r_pixbuf)
{
    TQGRaster t_raster;
    if (image == nullptr || !TQGImageGetRaster(image, t_raster))
        return false;
    // No clearing is needed, as the loops below write all four bytes of each pixel.
    GdkPixbuf *t_pixbuf = TQGdkCreatePixbuf(int32_t(t_raster.width), int32_t(t_raster.height), false, 0);
    if (t_pixbuf == nullptr)
        return false;
    size_t t_out_stride = size_t(g_gdk_pixbuf.gdk_pixbuf_get_rowstride(t_pixbuf));
    uint8_t *t_out_row = g_gdk_pixbuf.gdk_pixbuf_get_pixels(t_pixbuf);
    const uint8_t *t_in_row = static_cast<const uint8_t *>(t_raster.pixels);
    // The two strides are kept apart because either side may pad its rows.
    for (uint32_t y = 0; y < t_raster.height; y++, t_out_row += t_out_stride, t_in_row += t_raster.stride)
    {
        for (uint32_t x = 0; x < t_raster.width; x++)
        {
            uint8_t *t_out = t_out_row + size_t(x) * 4;
            if (t_raster.format == kTQGRasterFormatAlphaOnly)
            {
                // An alpha-only raster has one byte a pixel, so it is indexed by x and not by x *
                // 4; it becomes black with that byte as its alpha.
                t_out[0] = t_out[1] = t_out[2] = 0;
                t_out[3] = t_in_row[x];
            }
            else
                WordToBytes(LoadWord(t_in_row + size_t(x) * 4), t_raster.format, t_out);
        }
    }
    r_pixbuf = t_pixbuf;
    return true;
}

bool TQGdkPixbufToPixmap(const TQGdkPixmapTarget &target, GdkPixbuf *pixbuf, GdkPixmap *&r_pixmap)
{
    if (pixbuf == nullptr)
        return false;
    int t_width = g_gdk_pixbuf.gdk_pixbuf_get_width(pixbuf);
    int t_height = g_gdk_pixbuf.gdk_pixbuf_get_height(pixbuf);
    // Asking for 32 lets TQGdkCreatePixmap settle on 24 when the visual has that depth.
    GdkPixmap *t_pixmap = TQGdkCreatePixmap(target, t_width, t_height, 32);
    if (t_pixmap == nullptr)
        return false;
    TQGdkDrawPixbuf(t_pixmap, pixbuf, 0, 0, 0, 0, t_width, t_height);
    r_pixmap = t_pixmap;
    return true;
}

bool TQGImageToGdkPixmap(const TQGdkPixmapTarget &target, TQGImageRef image, GdkPixmap *&r_pixmap)
{
    GdkPixbuf *t_pixbuf;
    if (!TQGImageToGdkPixbuf(image, t_pixbuf))
        return false;
    bool t_success = TQGdkPixbufToPixmap(target, t_pixbuf, r_pixmap);
    // The pixbuf is only a step on the way and is released whether or not the pixmap was made;
    // r_pixmap is untouched on failure.
    TQGdkReleasePixbuf(t_pixbuf);
    return t_success;
}

bool TQPatternToGdkPixmap(const TQGdkPixmapTarget &target, TQPattern *pattern, GdkPixmap *&r_pixmap)
{
    uint32_t t_width, t_height;
    // An empty tile is refused here, before any pixbuf or context is made for it.
    if (pattern == nullptr || !TQPatternGetGeometry(pattern, t_width, t_height) || t_width == 0 || t_height == 0)
        return false;
    GdkPixbuf *t_pixbuf = TQGdkCreatePixbuf(int32_t(t_width), int32_t(t_height), false, 0);
    if (t_pixbuf == nullptr)
        return false;
    int t_stride = g_gdk_pixbuf.gdk_pixbuf_get_rowstride(t_pixbuf);
    uint8_t *t_pixels = g_gdk_pixbuf.gdk_pixbuf_get_pixels(t_pixbuf);

    bool t_success = false;
    TQGContext *t_context = nullptr;
    TQGImageRef t_image = nullptr;
    TQGAffineTransform t_transform;
    bool t_locked = false;
    // The context draws straight into the pixbuf's memory, so the pixbuf must outlive it. The
    // pattern is locked only once there is a context, and t_locked records whether an unlock is
    // owed.
    if (TQGContextCreateWithPixels(int32_t(t_width), int32_t(t_height), t_stride, t_pixels, false, t_context))
        t_locked = TQPatternLock(pattern, TQGAffineTransformMakeIdentity(), t_image, t_transform);
    if (t_context != nullptr && t_locked)
    {
        // The black goes down before the pattern's transform is applied, so it covers the whole
        // tile whatever that transform is; translucent pattern pixels then blend with it.
        TQGContextSetFillRGBAColor(t_context, 0, 0, 0, 1);
        TQGContextAddRectangle(t_context, TQGRectangleMake(0, 0, float(t_width), float(t_height)));
        TQGContextFill(t_context);
        TQGContextConcatCTM(t_context, t_transform);
        TQGContextDrawImage(t_context, t_image,
                            TQGRectangleMake(0, 0, float(TQGImageGetWidth(t_image)), float(TQGImageGetHeight(t_image))),
                            3);
        // The context is finished with before its pixels are rewritten. Clearing the pointer keeps
        // the clean-up at the end, which serves the path where the lock failed, from releasing it
        // a second time.
        TQGContextRelease(t_context);
        t_context = nullptr;
        // The context drew Cairo words; the pixbuf wants bytes.
        for (uint32_t y = 0; y < t_height; y++)
        {
            uint8_t *t_row = t_pixels + size_t(y) * size_t(t_stride);
            // Conversion in place works because a word and a pixbuf pixel both take four bytes and
            // LoadWord has copied the word before WordToBytes overwrites it.
            for (uint32_t x = 0; x < t_width; x++)
                WordToBytes(LoadWord(t_row + size_t(x) * 4), kTQGRasterFormatOpaque, t_row + size_t(x) * 4);
        }
        t_success = TQGdkPixbufToPixmap(target, t_pixbuf, r_pixmap);
    }
    // The image comes from the lock, so it is handed back only after the drawing is done.
    if (t_locked)
        TQPatternUnlock(pattern, t_image);
    if (t_context != nullptr)
        TQGContextRelease(t_context);
    TQGdkReleasePixbuf(t_pixbuf);
    return t_success;
}

TQWindowShapeMask *TQWindowShapeMaskCreate(const TQImageBitmap *bitmap)
{
    if (bitmap == nullptr || !bitmap->hasTransparency)
        return nullptr;
    TQWindowShapeMask *t_mask = new (std::nothrow) TQWindowShapeMask;
    if (t_mask == nullptr)
        return nullptr;
    t_mask->width = bitmap->width;
    t_mask->height = bitmap->height;
    t_mask->flags = 0;
    // Rounds up to a multiple of 4: width 5 gives 8, width 8 stays 8.
    t_mask->stride = (bitmap->width + 3) & ~3u;
    // The extra byte keeps the request above zero for a bitmap without rows or columns, so a null
    // result means that memory ran out. Zeroing also gives the padding at the end of each row a
    // defined value.
    t_mask->pixels = static_cast<uint8_t *>(std::calloc(size_t(t_mask->stride) * bitmap->height + 1, 1));
    if (t_mask->pixels == nullptr)
    {
        delete t_mask;
        return nullptr;
    }
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *t_in = bitmap->pixels + size_t(y) * (bitmap->stride / 4);
        uint8_t *t_out = t_mask->pixels + size_t(y) * t_mask->stride;
        for (uint32_t x = 0; x < bitmap->width; x++)
            t_out[x] = static_cast<uint8_t>(t_in[x] >> 24);
    }
    return t_mask;
}

void TQWindowShapeMaskDestroy(TQWindowShapeMask *mask)
{
    if (mask == nullptr)
        return;
    // The pixels come from calloc and the struct from new, so each is freed in its own way, the
    // pixels first while the struct can still be read.
    std::free(mask->pixels);
    delete mask;
}

void TQGdkWindowSetTransientFor(GdkWindow *window, GdkWindow *parent)
{
    g_gdk.gdk_window_set_transient_for(window, parent);
}
