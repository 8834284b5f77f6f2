// The system's text layer. On Linux, Pango and its FreeType back end, loaded
// at run time by soname on first use: without those libraries text draws
// nothing and measures 0, and the rest of the graphics library works. On
// Windows, DirectWrite.
#pragma once

#include "graphics/geometry.h"

#include <cstdint>

struct TQGContext;

// The font of every platform text call, built by the engine's font code.
struct TQGFont
{
    void *platform_font;  // a PangoFontDescription (an HFONT on Windows), not owned
    uint16_t size;
    uint16_t fixed_advance;  // non-zero when every glyph advances alike
    float ascent;
    float descent;
    float leading;
    bool flag;
};

void TQGPlatformTextInitialize();
void TQGPlatformTextFinalize();
[[nodiscard]] bool TQGPlatformTextIsAvailable();

// Advance width in whole pixels of the first line, laid out under the linear
// part of transform; 0 when the layer is not available.
float TQGContextMeasurePlatformTextUncached(TQGContext *context, const void *text, uint32_t byte_length,
                                           const TQGFont &font, const TQGAffineTransform &transform);
// Untransformed ink bounds of the first line.
[[nodiscard]] bool TQGContextMeasurePlatformTextBounds(TQGContext *context, const void *text, uint32_t byte_length,
                                         const TQGFont &font, const TQGAffineTransform &transform,
                                         TQGRectangle &r_bounds);
// The cached measure: runs up to 0xFFFF bytes go through the text cache.
float TQGContextMeasurePlatformText(TQGContext *context, const void *text, uint32_t byte_length,
                                    const TQGFont &font, const TQGAffineTransform &transform);

// For drawing: lays the run out under matrix (Pango's xx, xy, yx, yy, x0, y0
// are a, c, b, d, tx, ty) and answers the union of its first line's logical
// and ink extents in pixels; false when the layer is unavailable or the text
// has no line.
[[nodiscard]] bool TQGPlatformTextLayoutLine(const void *text, uint32_t byte_length, const TQGFont &font,
                               const TQGAffineTransform &matrix, TQGRectangle &r_extents);
// Renders the line laid out last into an 8-bit grey buffer of width × height
// (pitch = width) under matrix.
void TQGPlatformTextRenderLine(const TQGAffineTransform &matrix, uint8_t *grey, int32_t width, int32_t height);
