// Text laid out for printers as positioned glyph runs through Uniscribe,
// with its font fallback and the system's font links.
#pragma once

#include "engine/render/font-table.h"

struct TQWin32PlatformFont;

// Calls the callback once per visual run; false when a Uniscribe call fails
// or memory runs out.
[[nodiscard]] bool TQWin32LayoutText(const unichar_t *chars, uindex_t count, const TQWin32PlatformFont &font,
                                     TQFontShapeCallback callback, void *context);
// Frees the font-link table (read again by the next layout) and the layout
// fonts.
void TQWin32FontLinkUnload();
