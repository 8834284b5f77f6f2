// The engine's colour, and colours named as text: "r,g,b", a palette index,
// "#" hexadecimal forms and the colour-name table. These are what the UI driver's parseColor,
// parseColorNoName, lookupColorName and listColorNames do; no platform
// changes them.
#pragma once

#include "foundation/string.h"

#include <cstdint>

// Engine colour: 16 bits per channel; an 8-bit value v is stored as v * 257.
struct TQColor
{
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// The engine-wide default colour: what a drawing puts back as the
// background after a passage in a colour of its own. White.
extern TQColor g_default_color;

// Failure leaves x_colour unchanged and nothing pending. When x_name is given,
// its string is released and cleared first; a match through the name or "#"
// forms sets it to the input text.
[[nodiscard]] bool TQColorParse(TQStringRef text, TQColor &x_colour, TQStringRef *x_name);
[[nodiscard]] bool TQColorParseNoName(TQStringRef text, TQColor &x_colour);
// Only the "#" forms and the names.
[[nodiscard]] bool TQColorLookupName(TQStringRef text, TQColor &x_colour);
// The table's names in its order, one a line.
[[nodiscard]] bool TQColorListNames(TQStringRef &r_names);

// Entry 1 to 256 of the palette that a single number names; indexes outside
// are clamped into that range.
TQColor TQColorIndexPaletteEntry(int32_t index);
