/*
 * Routes the creation of font tables and themes through one swappable table of functions; the
 * built-in table returns null for both, so the pointer in use is never null.
 */
#include "engine/render/render-platform.h"

namespace
{

TQFontTable *NoFontTable()
{
    return nullptr;
}

TQTheme *NoTheme()
{
    return nullptr;
}

const TQRenderPlatformSeam kNoPlatform = {NoFontTable, NoTheme};
const TQRenderPlatformSeam *s_seam = &kNoPlatform;

}  // namespace

void TQRenderSetPlatformSeam(const TQRenderPlatformSeam *seam)
{
    s_seam = seam != nullptr ? seam : &kNoPlatform;
}

bool TQRenderPlatformSeamIsInstalled()
{
    return s_seam != &kNoPlatform;
}

TQFontTable *TQFontTableCreate()
{
    return s_seam->create_font_table();
}

TQTheme *TQThemeCreate()
{
    return s_seam->create_theme();
}
