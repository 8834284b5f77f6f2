// Pixel and geometry arithmetic of the GDI helpers, apart from GDI: pixels
// flattened onto white for GDI, alpha recovered from drawings over black and
// white, placeable metafile extents, and the radials of arcs and pies.
#pragma once

#include <cstddef>
#include <cstdint>

// Premultiplied pixels with partial alpha flattened onto white, in place:
// alpha 0 becomes white, other alphas below 255 add 255 - alpha to each
// channel, opaque pixels stay.
void TQWin32FlattenOntoWhite(uint32_t *pixels, size_t count);

// The alpha of pixels drawn once over black and once over white: the result
// takes the colour over black and the alpha the two reds' difference
// leaves. Answers through the flags whether some alpha is not 255 and
// whether some is neither 0 nor 255.
void TQWin32AlphaFromBlackAndWhite(const uint32_t *over_black, const uint32_t *over_white, uint32_t *r_result,
                                   size_t count, bool &r_has_transparency, bool &r_has_partial_alpha);

// Scans alphas for the two transparency flags; stops at the first partial
// one.
void TQWin32ScanAlpha(const uint32_t *pixels, uint32_t width, uint32_t height, uint32_t stride,
                      bool &r_has_transparency, bool &r_has_partial_alpha);

enum class TQWin32MetafileKind
{
    kUnknown,
    // A Windows metafile behind a 22-byte placeable header.
    kPlaceable,
    kEnhanced,
};

struct TQWin32MetafileInfo
{
    TQWin32MetafileKind kind;
    // Placeable: the picture's extents in hundredths of a millimetre, and
    // where the metafile bits begin.
    int32_t extent_x;
    int32_t extent_y;
    size_t bits_offset;
};

// What the data holds; unknown also for a placeable header whose units per
// inch are 0 or whose data is shorter than its header.
TQWin32MetafileInfo TQWin32ReadMetafileInfo(const uint8_t *data, size_t size);

struct TQWin32ArcPoints
{
    // False: equal angles, nothing is drawn.
    bool draws;
    int32_t left, top, right, bottom;
    int32_t start_x, start_y;
    int32_t end_x, end_y;
};

// The bounds GDI is given and the radial points of an arc or pie, angles in
// degrees, counter-clockwise.
TQWin32ArcPoints TQWin32ComputeArc(bool pie, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   double start_angle, double end_angle);
