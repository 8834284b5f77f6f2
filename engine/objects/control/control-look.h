// The look and feel controls draw in, and the questions their drawing asks
// of the current theme.
#pragma once

#include "engine/objects/object/interface-values.h"
#include "engine/render/draw-context.h"
#include "engine/render/theme.h"

#include <cstdint>

constexpr uint16_t kTQLookAndFeelAppearanceManager = 1;
constexpr uint16_t kTQLookAndFeelMotif = 2;
constexpr uint16_t kTQLookAndFeelMacintosh = 4;
constexpr uint16_t kTQLookAndFeelWindows95 = 5;

// Theme ids the drawing tells apart.
constexpr uint16_t kTQThemeIdMacAppearance = 6;
constexpr uint16_t kTQThemeIdWindowsStyles = 7;
constexpr uint16_t kTQThemeIdGtk = 8;
// The themed-look variants of the Windows styles theme and the theme version
// word are never set in this build; the drawing keeps their questions.
constexpr bool kTQThemedLook = false;
constexpr uint32_t kTQThemeVersion = 0;

inline bool TQThemeSupports(TQTheme *theme, uint32_t widget_type)
{
    return theme != nullptr && theme->isWidgetSupported(widget_type);
}

inline uint16_t TQThemeIdOf(TQTheme *theme)
{
    return theme != nullptr ? theme->getThemeId() : 0;
}

// Look 4, or a theme of the Macintosh family.
inline bool TQLookIsMacintosh(TQTheme *theme)
{
    return g_lookandfeel == kTQLookAndFeelMacintosh || (theme != nullptr && theme->getThemeFamily() == 4);
}

// The small helpers of the controls' own drawing: a point from computed
// coordinates, and a solid colour of the context's own.
inline TQPoint TQControlPoint(int32_t x, int32_t y)
{
    return TQPoint{int16_t(x), int16_t(y)};
}

inline void TQControlSetSolid(TQDrawContext *context, const TQColor &color)
{
    context->setForeground(color);
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
}
