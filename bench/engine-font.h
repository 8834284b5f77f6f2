// DejaVu Sans at 13 pixels as an engine font, beside the Pango description
// it stands on, for benchmarks that measure text both ways.
#pragma once

#include "engine/render/font-table.h"
#include "engine/render/font.h"
#include "graphics/paint.h"
#include "graphics/platform-text.h"
#include "graphics/text-cache.h"
#include "platform/linux/font-table.h"

#include <pango/pangoft2.h>

#include <cstdlib>

namespace bench
{

struct EngineFont
{
    EngineFont()
    {
        if (!TQGraphicsInitialize())
            abort();
        TQFontInitialize();
        description = pango_font_description_from_string("DejaVu Sans 13px");
        platform_font = TQPlatformFont{0, 13, 12, 3, 0, 7, description};
        if (!TQFontCreateWithPlatformFont(TQNAME("DejaVu Sans"), 0, 13, &platform_font, font))
            abort();
    }
    PangoFontDescription *description = nullptr;
    TQPlatformFont platform_font{};
    TQFontRef font = nullptr;
};

// Objects find their fonts through the Linux font table, as in the program.
inline void StartObjectFonts()
{
    static TQFontTable *s_fonts = nullptr;
    TQFontInitialize();
    TQGPlatformTextInitialize();
    TQGTextCacheInitialize();
    s_fonts = TQLinuxFontTableCreate();
    static const TQFontObjectSeam kSeam = {
        [](TQNameRef name, uint16_t &x_size, uint16_t style, bool inheritable) {
            return s_fonts->createFont(name, x_size, style, inheritable);
        },
        [] {}, [] {}};
    TQFontSetObjectSeam(&kSeam);
}

}  // namespace bench
