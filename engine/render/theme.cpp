/*
 * Holds the one current theme and supplies the base theme whose methods decline or return zero.
 * Loading creates a platform theme, and only a successful load replaces the current one; replacing
 * and dropping both end in the same unload and delete.
 */
#include "engine/render/theme.h"

#include "engine/render/render-platform.h"

namespace
{
// Owned here: a pointer obtained from the getter dangles once another theme is loaded or the
// current one is dropped.
TQTheme *s_current = nullptr;

// The base destructor does not unload, so unload is called first, while the derived object is
// still whole. Null is accepted, which covers the first load and a drop without a theme.
void Destroy(TQTheme *theme)
{
    if (theme == nullptr)
        return;
    theme->unload();
    delete theme;
}
}  // namespace

TQTheme::~TQTheme() = default;

bool TQTheme::load()
{
    return false;
}

void TQTheme::unload() {}

uint16_t TQTheme::getThemeId()
{
    return 0;
}

uint16_t TQTheme::getThemeFamily()
{
    return 0;
}

uint16_t TQTheme::getMetric(uint32_t)
{
    return 0;
}

bool TQTheme::isWidgetSupported(uint32_t)
{
    return false;
}

int32_t TQTheme::getInteger()
{
    return 0;
}

void TQTheme::getWidgetRect(const TQThemeWidgetInfo &, int32_t, const TQRectangle &, TQRectangle &) {}

bool TQTheme::drawWidget(TQDrawContext *, const TQThemeWidgetInfo &, const TQRectangle &)
{
    return false;
}

int32_t TQTheme::getWidgetPartAt(const TQThemeWidgetInfo &, int16_t, int16_t, const TQRectangle &)
{
    return 0;
}

bool TQTheme::getThemePropBool(uint32_t)
{
    return false;
}

TQStringRef TQTheme::getThemeColor(const TQThemeWidgetInfo &, uint32_t)
{
    // Retained because the caller receives a reference it has to release, as with a colour from an
    // overriding theme.
    return TQValueRetain(kTQEmptyString);
}

uint32_t TQTheme::getDrawDataSize()
{
    return 0;
}

void TQTheme::shapeTooltipWindow(TQWindowId, const TQRectangle &) {}

bool TQTheme::drawTooltipBackground(TQDrawContext *, const TQRectangle &)
{
    return false;
}

bool TQTheme::setTooltipTextColor(TQDrawContext *)
{
    return false;
}

uint16_t TQTheme::getTooltipExtraHeight()
{
    return 0;
}

bool TQTheme::drawMenuBackground(TQDrawContext *, const TQRectangle &, const TQRectangle &, bool)
{
    return false;
}

bool TQTheme::drawMenuSeparator(TQDrawContext *, const TQRectangle &, const TQRectangle &, bool)
{
    return false;
}

bool TQTheme::drawMenuItem(TQDrawContext *, const TQRectangle &, TQObject *)
{
    return false;
}

bool TQTheme::drawMenuButtonPart(TQDrawContext *, const TQRectangle &, TQObject *)
{
    return false;
}

bool TQTheme::drawFocusBorder(TQDrawContext *, const TQRectangle &, const TQRectangle &)
{
    return false;
}

bool TQTheme::drawBackground(TQObject *, TQDrawContext *, const TQRectangle &, bool)
{
    return false;
}

TQTheme *TQThemeGetCurrent()
{
    return s_current;
}

bool TQThemeLoadCurrent(uint16_t &r_family)
{
    r_family = 0;
    TQTheme *t_theme = TQThemeCreate();
    if (t_theme == nullptr)
        return false;
    if (!t_theme->load())
    {
        // The family is read before the delete. Unload is not called here, so a load that fails
        // has to clean up after itself or leave that to its destructor.
        r_family = t_theme->getThemeFamily();
        delete t_theme;
        return false;
    }
    TQTheme *t_previous = s_current;
    // The new theme is in place before the old one is unloaded, so code reached from that unload
    // finds no dying theme as current.
    s_current = t_theme;
    Destroy(t_previous);
    r_family = t_theme->getThemeFamily();
    return true;
}

void TQThemeDropCurrent()
{
    TQTheme *t_theme = s_current;
    s_current = nullptr;
    Destroy(t_theme);
}

bool TQThemeCurrentIsNative()
{
    if (s_current == nullptr)
        return false;
    uint16_t t_id = s_current->getThemeId();
    return t_id >= 6 && t_id <= 8;
}
