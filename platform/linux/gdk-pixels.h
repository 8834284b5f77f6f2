// Pixels between GDK and the engine. A GdkPixbuf holds bytes red, green,
// blue (and alpha) per pixel, not premultiplied; the engine's bitmaps and
// rasters hold Cairo's ARGB32 word. Every crossing converts pixel by pixel.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "graphics/image.h"
#include "platform/linux/desktop-libraries.h"

#include <cstdint>

struct TQPattern;

// The display pixmaps are made on, and the depth of the driver's visual.
struct TQGdkPixmapTarget
{
    GdkDisplay *display;
    int visual_depth;
};

// A pixbuf with alpha, 8 bits a sample; with clear every byte of its pixels
// is fill. Null when none can be made.
GdkPixbuf *TQGdkCreatePixbuf(int32_t width, int32_t height, bool clear, uint8_t fill);
void TQGdkReleasePixbuf(GdkPixbuf *pixbuf);
// On the root window of the target's default screen; depth 0 or 32 is 24 over
// a 24-bit visual, else 32.
GdkPixmap *TQGdkCreatePixmap(const TQGdkPixmapTarget &target, int32_t width, int32_t height, int32_t depth);
// The pixbuf's pixels from (source x, source y) replace the rectangle of the
// drawable at (x, y). Nothing without a drawable or a pixbuf.
void TQGdkDrawPixbuf(GdkDrawable *drawable, GdkPixbuf *pixbuf, int32_t source_x, int32_t source_y, int32_t x,
                     int32_t y, int32_t width, int32_t height);

// An opaque bitmap of a 3- or 4-channel pixbuf of 8-bit samples; the
// pixbuf's alpha is dropped.
[[nodiscard]] bool TQGdkPixbufToBitmap(GdkPixbuf *pixbuf, TQImageBitmap *&r_bitmap);
// A new pixbuf of an image's raster, alpha straightened.
[[nodiscard]] bool TQGImageToGdkPixbuf(TQGImageRef image, GdkPixbuf *&r_pixbuf);
// A new pixmap of depth 32 (see TQGdkCreatePixmap) holding the pixbuf.
[[nodiscard]] bool TQGdkPixbufToPixmap(const TQGdkPixmapTarget &target, GdkPixbuf *pixbuf, GdkPixmap *&r_pixmap);
[[nodiscard]] bool TQGImageToGdkPixmap(const TQGdkPixmapTarget &target, TQGImageRef image, GdkPixmap *&r_pixmap);
// One tile of the pattern over opaque black, as a pixmap: the window
// backdrop's.
[[nodiscard]] bool TQPatternToGdkPixmap(const TQGdkPixmapTarget &target, TQPattern *pattern, GdkPixmap *&r_pixmap);

// The alpha of a window shape: one byte a pixel, rows of stride bytes.
struct TQWindowShapeMask
{
    uint32_t width;
    uint32_t height;
    uint8_t flags;
    // The width rounded up to a multiple of 4.
    uint32_t stride;
    uint8_t *pixels;
};

// The mask of a bitmap with transparency; null for an opaque bitmap (the
// window keeps its rectangle) or when memory runs out.
TQWindowShapeMask *TQWindowShapeMaskCreate(const TQImageBitmap *bitmap);
void TQWindowShapeMaskDestroy(TQWindowShapeMask *mask);

void TQGdkWindowSetTransientFor(GdkWindow *window, GdkWindow *parent);
