// The drawing context that draws: every operation becomes calls on a
// graphics-library context. Windows, tiles, snapshots, visual effects and
// print rasters draw through it, one object per drawing pass.
#pragma once

#include "engine/render/draw-context.h"
#include "graphics/context.h"
#include "graphics/path.h"

// Text and themed parts are drawn by the font and theme code, which install
// these at start-up. Until then text and themed parts draw nothing.
struct TQGraphicsContextTextDrawer
{
    // The advance of the text under the device transform.
    float (*measure)(TQFont *font, TQStringRef text, uint32_t start, uint32_t length,
                     const TQGAffineTransform &transform);
    float (*get_ascent)(TQFont *font);
    float (*get_descent)(TQFont *font);
    void (*draw)(TQGContext *context, float x, int16_t y, TQStringRef text, uint32_t start, uint32_t length,
                 TQFont *font, bool right_to_left, bool force_direction);
};
typedef void (*TQGraphicsContextThemePainter)(TQGContext *context, int32_t part_type, TQThemeDrawInfo *info);

void TQGraphicsContextSetTextDrawer(const TQGraphicsContextTextDrawer *drawer);
void TQGraphicsContextSetThemePainter(TQGraphicsContextThemePainter painter);
// The screen background every graphics context reports; the desktop theme
// sets it when it loads.
void TQGraphicsContextSetBackgroundGray(const TQColor &color);
const TQColor &TQGraphicsContextGetBackgroundGray();

// A new graphics-library path from a fixed-point one; false when it cannot be
// made.
[[nodiscard]] bool TQGraphicsContextConvertPath(const TQFixedPath *path, TQGPathRef &r_path);

class TQGraphicsContext : public TQDrawContext
{
public:
    // Holds its own reference to the context.
    explicit TQGraphicsContext(TQGContext *context);
    // Over a new bitmap, or over caller pixels; an invalid context draws nothing.
    TQGraphicsContext(int32_t width, int32_t height, bool has_alpha);
    TQGraphicsContext(int32_t width, int32_t height, int32_t stride, void *pixels, bool has_alpha);
    ~TQGraphicsContext() override;

    TQGraphicsContext(const TQGraphicsContext &) = delete;
    TQGraphicsContext &operator=(const TQGraphicsContext &) = delete;

    TQGContext *getGContext() const { return m_context; }

    void beginLayer(bool force) override;
    bool beginLayerWithEffects(const TQBitmapEffects &effects, const TQRectangle &shape) override;
    void endLayer() override;
    TQDrawContextType getType() override { return kTQDrawContextTypeGraphics; }
    bool setOpaqueBackdrop(bool opaque) override;
    void setPrintMode() override {}
    void save() override;
    void restore() override;
    void clipToRect(const TQRectangle &rect) override;
    void setClip(const TQRectangle &rect) override;
    TQRectangle getClip() override;
    void clearClip() override {}
    void setOrigin(int16_t x, int16_t y) override;
    void clearOrigin() override;
    void setQuality(int32_t quality) override;
    void setInk(uint8_t ink) override;
    uint8_t getInk() override { return m_ink; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() override { return m_opacity; }
    void setForeground(const TQColor &color) override;
    void setBackground(const TQColor &color) override { m_background = color; }
    void setDashes(uint16_t offset, const uint8_t *dashes, uint16_t count) override;
    void setFillStyle(int16_t style, TQPattern *pattern, int16_t x, int16_t y) override;
    void getFillStyle(int16_t &r_style, TQPattern *&r_pattern, int16_t &r_x, int16_t &r_y) override;
    void setLineAttributes(uint16_t width, int16_t style, int16_t cap, int16_t join) override;
    void getLineAttributes(uint16_t &r_width, int16_t &r_style, int16_t &r_cap, int16_t &r_join) override;
    void setMiterLimit(double limit) override;
    void getMiterLimit(double &r_limit) override { r_limit = m_miter_limit; }
    void setGradient(const TQGradientFill *gradient) override;
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
    void drawLines(const TQPoint *points, uint16_t count, bool closed) override;
    void drawSegments(const TQSegment *segments, uint16_t count) override;
    void drawText(float x, int16_t y, TQStringRef text, TQFont *font, bool opaque, bool force_direction,
                  bool right_to_left) override;
    void drawTextSubstring(float x, int16_t y, TQStringRef text, uint32_t start, uint32_t length, TQFont *font,
                           bool opaque, bool force_direction, bool right_to_left) override;
    void drawRect(const TQRectangle &rect, bool inside) override;
    void fillRect(const TQRectangle &rect, bool inside) override;
    void fillRects(const TQRectangle *rects, uint16_t count) override;
    void fillPolygon(const TQPoint *points, uint16_t count) override;
    void drawRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside) override;
    void fillRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside) override;
    void drawArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void drawSegment(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void fillArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void drawPath(const TQFixedPath *path) override;
    void fillPath(const TQFixedPath *path, bool even_odd) override;
    void drawPicture(const uint8_t *, uint32_t, bool, const TQRectangle *, const TQRectangle *) override {}
    void reserved() override {}
    void drawImage(const TQImageDescriptor &image, int16_t sx, int16_t sy, uint16_t width, uint16_t height,
                   int16_t dx, int16_t dy) override;
    void drawLink(TQStringRef, const TQRectangle &) override {}
    void applyWindowShape(TQWindowShape *, int16_t, int16_t) override {}
    void drawTheme(int32_t part_type, TQThemeDrawInfo *info) override;
    bool lockGContext(TQGContext *&r_context) override;
    void unlockGContext(TQGContext *context) override;
    TQGAffineTransform getDeviceTransform() override;
    uintptr_t getRasterHandle() override { return 0; }
    void setRasterHandle(uintptr_t) override {}
    int32_t getDepth() override { return 32; }
    const TQColor &getBlack() override;
    const TQColor &getWhite() override;
    const TQColor &getGray() override;
    const TQColor &getBackgroundGray() override;

private:
    void initialize();
    // The rectangle a stroked or filled shape works on, by line width and
    // the inside flag.
    TQGRectangle adjustRect(const TQRectangle &rect, bool stroked, bool inside, float &r_offset, float &r_shrink);
    void addRoundRect(const TQGRectangle &rect, uint16_t diameter);
    // False when nothing is to be added: the shape then stays empty.
    bool addArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool stroked, bool inside, bool segment);

    TQGContext *m_context;
    TQColor m_background;
    uint8_t m_ink = 0;
    uint8_t m_opacity = 255;
    int32_t m_pattern_x = 0;
    int32_t m_pattern_y = 0;
    TQPattern *m_pattern = nullptr;
    int16_t m_fill_style = 0;
    uint16_t m_line_width = 0;
    int16_t m_line_style = 0;
    int16_t m_cap = 1;
    int16_t m_join = 2;
    double m_miter_limit = 0.0;
    float m_dash_offset = 0.0f;
    float *m_dash_lengths = nullptr;
    int32_t m_dash_count = 0;
    bool m_antialias_locked = false;
};

// The same drawing; only the type it answers differs (object snapshots).
class TQSnapshotGraphicsContext : public TQGraphicsContext
{
public:
    using TQGraphicsContext::TQGraphicsContext;
    TQDrawContextType getType() override { return kTQDrawContextTypeSnapshot; }
};
