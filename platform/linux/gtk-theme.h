// The desktop's GTK 2 theme: which controls draw natively, their sizes and
// parts, hit tests, and drawing by handing widget records to the drawing
// context, which paints them through the GTK painters.
#pragma once

#include "engine/render/theme.h"

class TQGtkTheme : public TQTheme
{
public:
    bool load() override;
    void unload() override;
    uint16_t getThemeId() override { return 8; }
    uint16_t getThemeFamily() override { return 5; }
    uint16_t getMetric(uint32_t metric) override;
    bool isWidgetSupported(uint32_t widget_type) override;
    void getWidgetRect(const TQThemeWidgetInfo &info, int32_t query, const TQRectangle &rect,
                       TQRectangle &r_rect) override;
    bool drawWidget(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect) override;
    int32_t getWidgetPartAt(const TQThemeWidgetInfo &info, int16_t x, int16_t y, const TQRectangle &rect) override;
    bool getThemePropBool(uint32_t property) override { return property == 0 || property == 1; }
    uint32_t getDrawDataSize() override;

private:
    bool drawRange(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect);
    void drawTextFieldFrame(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect);

    bool m_loaded = false;
    // A GObject reference handed along in every record; nothing sets it yet.
    void *m_drawing_handle = nullptr;
};

// A new theme, not loaded; null without memory.
TQTheme *TQGtkThemeCreate();

// What the UI driver calls when its display opens (after GTK was loaded) and
// before it closes: the theme image cache is made and destroyed, and an
// already current GTK theme is loaded again now that GTK can use the display.
void TQGtkThemeDisplayOpened();
void TQGtkThemeDisplayClosing();
// The GTK theme changed: a fresh image cache, the current GTK theme loaded
// again and every stack redrawn. Answers true, as a GTK handler.
bool TQGtkThemeNameChanged();
