// DejaVu Sans at 13 pixels as an engine font, beside the Pango description
// it stands on, for benchmarks that measure text both ways.
#pragma once

#include "engine/render/font.h"
#include "graphics/paint.h"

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

}  // namespace bench
