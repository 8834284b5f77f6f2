// What the drawing services need of the desktop platform layer, which sits
// above the engine: its font table and its theme. The platform registers its
// table at start-up. Without one there is no font table (no platform font is
// found) and no theme (callers draw for themselves).
#pragma once

class TQFontTable;
class TQTheme;

struct TQRenderPlatformSeam
{
    // A new table, initialised; the platform's table of no fonts when its
    // text layout cannot be set up.
    TQFontTable *(*create_font_table)();
    // A new theme, not yet loaded; null when the platform has none.
    TQTheme *(*create_theme)();
};

// Null restores the table without a platform.
void TQRenderSetPlatformSeam(const TQRenderPlatformSeam *seam);
[[nodiscard]] bool TQRenderPlatformSeamIsInstalled();

[[nodiscard]] TQFontTable *TQFontTableCreate();
[[nodiscard]] TQTheme *TQThemeCreate();
