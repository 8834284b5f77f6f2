// A button's hover look: while the pointer rests on it, a button with a
// hover icon or under a theme that tracks hover draws itself hovered, and a
// tabbed button lights the tab under the pointer.

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/render/theme.h"

int32_t TQButton::s_hovered_tab = -1;

namespace
{

// The theme's own answer to whether it draws hover.
constexpr uint32_t kThemePropertyTracksHover = 0;
constexpr uint32_t kThemeWidgetTab = 15;
constexpr uint32_t kThemeMetricFirstTabOffset = 4;

}  // namespace

bool TQButton::showsHover() const
{
    if (getIconId(kTQButtonIconHover) != 0)
        return true;
    TQTheme *t_theme = TQThemeGetCurrent();
    return t_theme != nullptr && t_theme->getThemePropBool(kThemePropertyTracksHover);
}

void TQButton::trackHover(int16_t x, int16_t y, bool inside)
{
    if (!inside || (g_dispatch != nullptr && g_dispatch->isDragTarget()) || !showsHover())
        return;
    bool t_tabbed = isMenuKind() && getMenuMode() == kTQMenuModeTabbed;
    if (m_mouse_within && !t_tabbed)
        return;
    bool t_entering = !m_mouse_within;
    m_mouse_within = true;
    TQTheme *t_theme = TQThemeGetCurrent();
    if (t_tabbed && TQThemeSupports(t_theme, kThemeWidgetTab))
    {
        int32_t t_tab =
            hitTestTab(int16_t(getRect().x + int16_t(t_theme->getMetric(kThemeMetricFirstTabOffset))), x, y);
        if (t_tab != s_hovered_tab)
        {
            s_hovered_tab = t_tab;
            redrawIfOpenControl();
        }
    }
    else if (t_entering)
        redrawIfOpenControl();
}

void TQButton::endHover()
{
    if (!m_mouse_within)
        return;
    m_mouse_within = false;
    s_hovered_tab = -1;
    redrawIfOpenControl();
}
