// The desktop's defaults for objects that set no colour or font of their
// own: the GTK 2 style of an off-screen widget of the matching control kind,
// made on the first question about that kind and kept.
#pragma once

#include "engine/render/font.h"
#include "engine/runtime/colour.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

// Colour roles the object code asks for.
enum : int32_t
{
    kTQControlColorText = 1,
    kTQControlColorBackground = 3,
    kTQControlColorShadow = 5,
    kTQControlColorBorder = 6,
    kTQControlColorFocus = 7,
    kTQControlColorTop = 8,
    kTQControlColorBottom = 9,
};

// Besides the object's state bits, hilite colours ask with this one.
constexpr uint32_t kTQControlStateSelected = 0x100;

// The selector is the object's second theme word; it is not read. False
// without a style for the kind, or for a role the style has no colour for.
[[nodiscard]] bool TQPlatformGetControlThemeColor(int32_t kind, int32_t selector, int32_t state, int32_t role,
                                                  TQColor &r_color);
// Without a style "Helvetica" at 12; a negative state asks for that too.
// False for a flag other than 0 or when the font cannot be made.
[[nodiscard]] bool TQPlatformGetControlThemeFont(int32_t kind, int32_t selector, int32_t state, int32_t flag,
                                                 TQFontRef &r_font);
// The family of the kind's style font, a new string.
[[nodiscard]] bool TQPlatformGetControlThemeFontName(int32_t kind, int32_t selector, int32_t state, int32_t flag,
                                                     TQStringRef &r_name);
// Property 2 only: the style font's size in pixels.
[[nodiscard]] bool TQPlatformGetControlThemeMetric(int32_t kind, int32_t selector, int32_t state, int32_t property,
                                                   int32_t &r_value);
