// The platform font table: the fonts the desktop offers, the platform fonts
// the engine draws with, and shaped glyph runs for printing. The root
// dispatch owns one, made by the platform on first use.
#pragma once

#include "engine/render/font.h"
#include "foundation/value.h"

#include <cstdint>

// One glyph of a shaped run: its id and its pen position in pixels.
struct TQFontGlyph
{
    uint32_t glyph;
    double x;
    double y;
};

// The face file a run's glyph ids index, for printers that embed the face:
// the path, the face within the file, and the emboldening and slant the
// platform synthesises. The path is null when the platform cannot tell.
struct TQFontFaceFile
{
    const char *path;
    int32_t index;
    bool embolden;
    bool oblique;
};

// A run of glyphs in one platform font. The cluster map holds, per UTF-16
// unit, the index of the first glyph of the unit's cluster.
struct TQFontGlyphRun
{
    const unichar_t *chars;
    const uint16_t *clusters;
    uindex_t char_count;
    const TQFontGlyph *glyphs;
    uindex_t glyph_count;
    void *platform_font;
    TQFontFaceFile face;
};

typedef void (*TQFontShapeCallback)(void *context, const TQFontGlyphRun &run);

class TQFontTable
{
public:
    virtual ~TQFontTable() = default;
    // Destroys the table (nothing for a null pointer).
    static void release(TQFontTable *table) { delete table; }

    // The platform font for the request, kept by the table until it is
    // destroyed; null when there is none. The size is only read.
    virtual TQPlatformFont *createFont(TQNameRef name, uint16_t &x_size, uint16_t style, bool printer) = 0;
    // One name a line.
    [[nodiscard]] virtual bool listFamilies(TQNameRef type, TQStringRef &r_list) = 0;
    [[nodiscard]] virtual bool listSizes(TQStringRef family, TQStringRef &r_list) = 0;
    [[nodiscard]] virtual bool listStyles(TQStringRef family, uint16_t size, TQStringRef &r_list) = 0;
    [[nodiscard]] virtual bool describeFont(TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style, bool &r_printer,
                                            TQPlatformFont *font) = 0;
    // The name is borrowed.
    virtual void getFontAttributes(TQPlatformFont *font, TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) = 0;
    // Width in pixels; native 8-bit characters unless utf16.
    virtual int32_t measureText(TQPlatformFont *font, const void *chars, uint32_t byte_length, bool utf16) = 0;
    [[nodiscard]] virtual bool shapeText(const unichar_t *chars, uindex_t count, TQPlatformFont *font,
                                         TQFontShapeCallback callback, void *context) = 0;
    [[nodiscard]] virtual bool initialize() = 0;
};
