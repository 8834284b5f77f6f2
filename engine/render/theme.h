// The platform theme: measures and draws native-looking widgets for controls,
// tooltips, menus and recorded drawings. The base declines everything, so a
// platform implements any subset and callers fall back to the engine's own
// drawing. The engine holds at most one current theme.
#pragma once

#include "engine/runtime/ui-driver.h"
#include "foundation/value.h"

#include <cstdint>

class TQDrawContext;
class TQObject;
// Filled by the controls: widget type, part, state flags and the widget's
// own values.
struct TQThemeWidgetInfo;

class TQTheme
{
public:
    TQTheme() = default;
    TQTheme(const TQTheme &) = delete;
    TQTheme &operator=(const TQTheme &) = delete;
    virtual ~TQTheme();

    // False: the caller deletes the theme and keeps its look and feel.
    [[nodiscard]] virtual bool load();
    virtual void unload();
    virtual uint16_t getThemeId();
    virtual uint16_t getThemeFamily();
    virtual uint16_t getMetric(uint32_t metric);
    virtual bool isWidgetSupported(uint32_t widget_type);
    // The style the theme's lists take; 4 draws them flat. 0 without one.
    virtual int32_t getInteger();
    // The caller's default in r_rect stays when the part is not computed.
    virtual void getWidgetRect(const TQThemeWidgetInfo &info, int32_t part, const TQRectangle &bounds,
                               TQRectangle &r_rect);
    virtual bool drawWidget(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect);
    virtual int32_t getWidgetPartAt(const TQThemeWidgetInfo &info, int16_t x, int16_t y, const TQRectangle &bounds);
    virtual bool getThemePropBool(uint32_t property);
    // The colour as text, retained; the empty string when the theme has none.
    virtual TQStringRef getThemeColor(const TQThemeWidgetInfo &info, uint32_t index);
    // Bytes of the draw record the theme hands to the drawing context.
    virtual uint32_t getDrawDataSize();
    virtual void shapeTooltipWindow(TQWindowId window, const TQRectangle &rect);
    virtual bool drawTooltipBackground(TQDrawContext *context, const TQRectangle &rect);
    // Asked only after the background was drawn.
    virtual bool setTooltipTextColor(TQDrawContext *context);
    virtual uint16_t getTooltipExtraHeight();
    virtual bool drawMenuBackground(TQDrawContext *context, const TQRectangle &dirty, const TQRectangle &rect,
                                    bool gutter);
    virtual bool drawMenuSeparator(TQDrawContext *context, const TQRectangle &dirty, const TQRectangle &rect,
                                   bool flag);
    virtual bool drawMenuItem(TQDrawContext *context, const TQRectangle &dirty, TQObject *button);
    virtual bool drawMenuButtonPart(TQDrawContext *context, const TQRectangle &rect, TQObject *button);
    virtual bool drawFocusBorder(TQDrawContext *context, const TQRectangle &dirty, const TQRectangle &rect);
    virtual bool drawBackground(TQObject *object, TQDrawContext *context, const TQRectangle &rect, bool flag);
};

// The current theme, or null.
TQTheme *TQThemeGetCurrent();
// A new platform theme, loaded, becomes current: the previous one is unloaded
// and deleted. False (and the current theme kept) when the platform has no
// theme or it does not load. r_family is the new theme's family, loaded or
// not (0 without a theme).
[[nodiscard]] bool TQThemeLoadCurrent(uint16_t &r_family);
// Makes the engine run without a theme: the current one is unloaded and
// deleted.
void TQThemeDropCurrent();
// Whether the current theme is a native one (ids 6, 7 and 8), which choosing
// the native look keeps.
[[nodiscard]] bool TQThemeCurrentIsNative();
