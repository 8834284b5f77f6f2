// A scrollbar drawn by the platform theme: which native widget it is, what
// the theme is told about it, and the parts the theme finds under a point.
#include "engine/objects/control/control-look.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/render/theme-widget.h"

#include <algorithm>

namespace
{

constexpr uint32_t kWidgetSpinArrows = 19;
constexpr uint32_t kWidgetScrollbar = 24;
constexpr uint32_t kWidgetProgressBar = 44;
constexpr uint32_t kWidgetSlider = 49;
constexpr uint32_t kThemeStateHoverKept = 0x40;
constexpr uint32_t kThemeAttributeShowValue = 0x2000;

// The values every fill writes; the theme reads the first four.
struct ScrollbarThemeData
{
    TQThemeScrollbarData values;
    double page_increment;
    double line_increment;
};
ScrollbarThemeData s_theme_data{};

}  // namespace

uint32_t TQScrollbar::getThemeWidgetType() const
{
    switch (getStyle())
    {
    case kTQScrollbarStyleProgress:
        return kWidgetProgressBar;
    case kTQScrollbarStyleScale:
        return kWidgetSlider;
    default:
        break;
    }
    TQTheme *t_theme = TQThemeGetCurrent();
    int32_t m = 10;
    if (TQThemeIdOf(t_theme) == kTQThemeIdWindowsStyles)
        m = 14;
    else if (TQThemeIdOf(t_theme) == kTQThemeIdGtk)
        m = std::min(int32_t(t_theme->getMetric(11)) - 5, 10);
    int32_t w = getRect().width, h = getRect().height;
    bool t_small = (h < w && h < m) || (w < h && (w == 0 || h / w < 3)) || w < m;
    return t_small ? kWidgetSpinArrows : kWidgetScrollbar;
}

bool TQScrollbar::isThemed() const
{
    return TQThemeSupports(TQThemeGetCurrent(), getThemeWidgetType());
}

void TQScrollbar::getWidgetInfo(TQThemeWidgetInfo &x_info)
{
    fillThemeInfo(x_info, m_thumb_position);
}

void TQScrollbar::fillThemeInfo(TQThemeWidgetInfo &x_info, double position)
{
    TQControl::getWidgetInfo(x_info);
    x_info.type = getThemeWidgetType();
    uint32_t t_state = getState();
    bool t_selected = (t_state & kTQObjectStateSelected) != 0;

    uint32_t t_part = m_hover_part;
    if ((t_state & kTQScrollbarStateDragging) != 0)
        t_part = kTQThemePartThumb;
    else if ((t_state & kTQScrollbarStatePressed) != 0)
        switch (getTrackingMode())
        {
        case kTQScrollbarTrackLineDec:
            t_part = kTQThemePartStartArrow;
            break;
        case kTQScrollbarTrackLineInc:
            t_part = kTQThemePartEndArrow;
            break;
        case kTQScrollbarTrackPageDec:
            t_part = kTQThemePartTrackBefore;
            break;
        case kTQScrollbarTrackPageInc:
            t_part = kTQThemePartTrackAfter;
            break;
        default:
            break;
        }
    x_info.part = t_part;

    uint32_t t_theme_state = 0;
    if (isThumbFull())
        t_theme_state |= kTQThemeStateDisabled;
    if ((t_state & kTQScrollbarStatePressed) != 0 && !t_selected)
        t_theme_state |= kTQThemeStatePressed;
    if ((t_state & kTQObjectStateFocused) != 0)
        t_theme_state |= kTQThemeStateFocused;
    if ((t_state & kTQObjectStateHighlighted) != 0)
        t_theme_state |= kTQThemeStateChecked;
    if (t_part != kTQThemePartNone)
        t_theme_state |= kTQThemeStateHover;
    if (m_hover_part != kTQThemePartNone && !t_selected)
        t_theme_state |= kThemeStateHoverKept;
    x_info.state = t_theme_state;

    x_info.attributes = 0;
    if (getRect().height > getRect().width)
        x_info.attributes |= kTQThemeAttributeVertical;
    if ((getFlags() & kTQScrollbarFlagShowValue) != 0)
        x_info.attributes |= kThemeAttributeShowValue;

    s_theme_data.values = TQThemeScrollbarData{m_start_value, position, m_end_value, m_thumb_size};
    s_theme_data.page_increment = m_page_increment;
    s_theme_data.line_increment = m_line_increment;
    x_info.dataKind = kTQThemeDataScrollbar;
    x_info.data = &s_theme_data;
}

uint32_t TQScrollbar::themePartAt(int16_t x, int16_t y)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    TQThemeWidgetInfo t_info{};
    fillThemeInfo(t_info, m_thumb_position);
    return uint32_t(t_theme->getWidgetPartAt(t_info, x, y, getRect()));
}

void TQScrollbar::mouseLeave()
{
    TQTheme *t_theme = TQThemeGetCurrent();
    if (t_theme != nullptr && t_theme->getThemePropBool(0) && m_hover_part != kTQThemePartNone)
    {
        m_hover_part = kTQThemePartNone;
        redrawThumb();
    }
    TQControl::mouseLeave();
}

void TQScrollbar::trackHoverPart(int16_t x, int16_t y, bool dragging_into_engine)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    if (dragging_into_engine || t_theme == nullptr || !t_theme->getThemePropBool(0) ||
        !TQRectangleContainsPoint(getRect(), x, y) ||
        (getState() & (kTQScrollbarStatePressed | kTQObjectStateSelected)) != 0 || !isThemed())
        return;
    uint32_t t_part = themePartAt(x, y);
    if (t_part == m_hover_part)
        return;
    m_hover_part = uint8_t(t_part);
    redrawThumb();
}
