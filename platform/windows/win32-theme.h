// The Windows theme: controls, tooltips and menus measured and drawn with
// the visual-styles library (UxTheme.dll), loaded at run time. A widget is
// drawn by handing a draw record to the drawing context, which renders it
// into a bitmap over black and over white so that its transparency
// survives. Without the library, or without a "Button" theme, the theme
// does not load and controls draw with the engine's own look.
#pragma once
#if defined(_WIN32)

#include "engine/render/font.h"
#include "engine/render/theme.h"
#include "engine/runtime/colour.h"
#include "platform/windows/logic/win32-theme-logic.h"

#include <windows.h>

#include <uxtheme.h>

struct TQGContext;

// What the theme hands to the drawing context: one part in one state,
// where it goes, and a rectangle left unpainted. Display lists copy it byte
// for byte; the theme handle stays valid until the theme unloads.
struct TQThemeDrawInfo
{
    void *theme;
    int32_t part_id;
    int32_t state_id;
    TQRectangle part_rect;
    TQRectangle clip_rect;
    uint8_t exclude;
    TQRectangle exclusion;
};

class TQWin32Theme : public TQTheme
{
public:
    ~TQWin32Theme() override;

    bool load() override;
    void unload() override;
    uint16_t getThemeId() override { return 6; }
    uint16_t getThemeFamily() override { return 5; }
    uint16_t getMetric(uint32_t metric) override { return TQWin32ThemeMetric(metric); }
    bool isWidgetSupported(uint32_t widget_type) override;
    void getWidgetRect(const TQThemeWidgetInfo &info, int32_t which, const TQRectangle &rect,
                       TQRectangle &r_rect) override;
    bool drawWidget(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect) override;
    int32_t getWidgetPartAt(const TQThemeWidgetInfo &info, int16_t x, int16_t y, const TQRectangle &rect) override;
    bool getThemePropBool(uint32_t property) override { return property == 0; }
    TQStringRef getThemeColor(const TQThemeWidgetInfo &info, uint32_t index) override;
    uint32_t getDrawDataSize() override { return sizeof(TQThemeDrawInfo); }
    void shapeTooltipWindow(TQWindowId window, const TQRectangle &rect) override;
    bool drawTooltipBackground(TQDrawContext *context, const TQRectangle &rect) override;
    bool setTooltipTextColor(TQDrawContext *context) override;
    // The slot holds the Windows theme level.
    uint16_t getTooltipExtraHeight() override;
    bool drawMenuBackground(TQDrawContext *context, const TQRectangle &dirty, const TQRectangle &rect,
                            bool gutter) override;
    // The slot draws the menu bar's background; the flag is its being
    // active.
    bool drawMenuSeparator(TQDrawContext *context, const TQRectangle &dirty, const TQRectangle &rect,
                           bool active) override;
    bool drawMenuItem(TQDrawContext *context, const TQRectangle &dirty, TQObject *button) override;
    // A button of the menu bar.
    bool drawMenuButtonPart(TQDrawContext *context, const TQRectangle &rect, TQObject *button) override;

    // The class's theme, opened on first use; null when it does not open.
    HTHEME getHandle(TQWin32ThemeClass theme_class);

private:
    // The part's size of the kind (7 true, 8 draw, other minimum) or its
    // content rectangle (9); false when it cannot be had.
    bool measure(uint32_t type, uint32_t state, uint32_t subpart, int32_t which, const TQRectangle &rect,
                 TQRectangle &r_rect);
    // One part handed to the context; false when the type has no theme or
    // part.
    bool drawPart(TQDrawContext *context, uint32_t type, uint32_t state, uint32_t subpart, const TQRectangle &rect,
                  const TQRectangle &clip, const TQRectangle *exclusion);
    bool drawRange(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect);
    bool drawMenuPart(TQDrawContext *context, const TQRectangle &clip, int32_t part, int32_t state,
                      const TQRectangle &rect);
    TQWin32RangeLayout layoutRange(const TQThemeWidgetInfo &info, const TQRectangle &rect);

    HMODULE m_library = nullptr;
    HTHEME m_handles[kTQWin32ThemeClassCount] = {};
    // The registry's menu colours as "r,g,b"; null when absent.
    TQStringRef m_colors[4] = {};
};

// A new theme, not loaded; null without memory.
TQTheme *TQWin32ThemeCreate();

// The drawing context's theme painter: the record rendered through the
// visual-styles library with its alpha, into the device pixels the
// context's transform maps it to.
void TQWin32DrawThemePart(TQGContext *context, int32_t kind, TQThemeDrawInfo *info);

// The default colour and font of a control of the object theme class;
// false when the role (or flag) has none.
[[nodiscard]] bool TQPlatformGetControlThemeColor(int32_t theme_class, int32_t part, int32_t state, int32_t role,
                                                  TQColor &r_color);
[[nodiscard]] bool TQPlatformGetControlThemeFont(int32_t theme_class, int32_t part, int32_t state, int32_t flag,
                                                 TQFontRef &r_font);

#endif
