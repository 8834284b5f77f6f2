// The one interface through which every engine object draws. The graphics
// context turns each operation into pixels; the display list records it for
// printing. Slot order is fixed: implementations and recorders rely on it.
#pragma once

#include "engine/runtime/colour.h"
#include "engine/runtime/geometry.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/image.h"

#include <cstdint>

struct TQGContext;
struct TQBitmapEffects;
struct TQPattern;
struct TQFixedPath;
struct TQFont;
// Laid out by the theme code; passed on untouched.
struct TQThemeDrawInfo;
// The stack's window shape as the snapshot hands it over.
struct TQWindowShape;

struct TQSegment
{
    int16_t x1;
    int16_t y1;
    int16_t x2;
    int16_t y2;
};

enum : uint8_t
{
    kTQImageDescriptorHasTransform = 1 << 0,
    kTQImageDescriptorHasCentre = 1 << 1,
};

// What drawImage draws. The image is lent, not retained; the compressed
// encoding is never read when drawing, only offered to printers.
struct TQImageDescriptor
{
    uint8_t flags;
    TQGAffineTransform transform;
    TQGRectangle centre;
    int32_t filter;
    // Image pixels per user unit; 0 reads as 1.
    float x_scale;
    float y_scale;
    TQGImageRef image;
    uint32_t compressed_type;
    const void *compressed_data;
    uint32_t compressed_size;
};

struct TQGradientRampEntry
{
    // 0..65535 along the ramp.
    uint16_t offset;
    // ARGB, alpha in the top byte.
    uint32_t color;
};

enum : uint8_t
{
    kTQGradientKindNone = 0,
    kTQGradientKindLinear = 3,
    kTQGradientKindRadial = 4,
    kTQGradientKindConical = 5,
    kTQGradientKindDiamond = 6,
    kTQGradientKindSpiral = 7,
    kTQGradientKindXY = 8,
    kTQGradientKindSqrtXY = 9,
};

// An object's gradient, owned by the object.
struct TQGradientFill
{
    // Bits 0-3 kind, 4-5 quality, 6 mirror, 7 wrap.
    uint8_t kind;
    uint8_t repeat;
    uint8_t ramp_length;
    TQPoint origin;
    TQPoint primary;
    TQPoint secondary;
    TQGradientRampEntry *ramp;
};

enum TQDrawContextType : int32_t
{
    kTQDrawContextTypeGraphics = 0,
    kTQDrawContextTypeSnapshot = 1,
    kTQDrawContextTypeDisplayList = 2,
};

enum : int16_t
{
    kTQLineStyleSolid = 0,
    kTQLineStyleDashed = 1,
};

enum : int16_t
{
    kTQCapButt = 1,
    kTQCapRound = 2,
    kTQCapProjecting = 3,
};

enum : int16_t
{
    kTQJoinRound = 0,
    kTQJoinMiter = 1,
    kTQJoinBevel = 2,
};

enum : int16_t
{
    kTQFillSolid = 0,
    kTQFillTiled = 1,
    kTQFillStippled = 2,
    kTQFillOpaqueStippled = 3,
};

class TQDrawContext
{
public:
    virtual ~TQDrawContext() = default;

    virtual void beginLayer(bool force) = 0;
    // Answers false when the layer could not be opened; endLayer still follows.
    virtual bool beginLayerWithEffects(const TQBitmapEffects &effects, const TQRectangle &shape) = 0;
    virtual void endLayer() = 0;

    virtual TQDrawContextType getType() = 0;
    // Answers the previous setting.
    virtual bool setOpaqueBackdrop(bool opaque) = 0;
    virtual void setPrintMode() = 0;

    virtual void save() = 0;
    virtual void restore() = 0;

    virtual void clipToRect(const TQRectangle &rect) = 0;
    virtual void setClip(const TQRectangle &rect) = 0;
    virtual TQRectangle getClip() = 0;
    virtual void clearClip() = 0;
    virtual void setOrigin(int16_t x, int16_t y) = 0;
    virtual void clearOrigin() = 0;
    // 1 is smooth (antialiased), anything else plain.
    virtual void setQuality(int32_t quality) = 0;

    virtual void setInk(uint8_t ink) = 0;
    virtual uint8_t getInk() = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual uint8_t getOpacity() = 0;
    virtual void setForeground(const TQColor &color) = 0;
    virtual void setBackground(const TQColor &color) = 0;
    virtual void setDashes(uint16_t offset, const uint8_t *dashes, uint16_t count) = 0;
    virtual void setFillStyle(int16_t style, TQPattern *pattern, int16_t x, int16_t y) = 0;
    virtual void getFillStyle(int16_t &r_style, TQPattern *&r_pattern, int16_t &r_x, int16_t &r_y) = 0;
    // Width 0 is a hairline.
    virtual void setLineAttributes(uint16_t width, int16_t style, int16_t cap, int16_t join) = 0;
    virtual void getLineAttributes(uint16_t &r_width, int16_t &r_style, int16_t &r_cap, int16_t &r_join) = 0;
    virtual void setMiterLimit(double limit) = 0;
    virtual void getMiterLimit(double &r_limit) = 0;
    virtual void setGradient(const TQGradientFill *gradient) = 0;

    virtual void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
    virtual void drawLines(const TQPoint *points, uint16_t count, bool closed) = 0;
    virtual void drawSegments(const TQSegment *segments, uint16_t count) = 0;
    virtual void drawText(float x, int16_t y, TQStringRef text, TQFont *font, bool opaque, bool force_direction,
                          bool right_to_left) = 0;
    virtual void drawTextSubstring(float x, int16_t y, TQStringRef text, uint32_t start, uint32_t length, TQFont *font,
                                   bool opaque, bool force_direction, bool right_to_left) = 0;
    virtual void drawRect(const TQRectangle &rect, bool inside) = 0;
    virtual void fillRect(const TQRectangle &rect, bool inside) = 0;
    virtual void fillRects(const TQRectangle *rects, uint16_t count) = 0;
    virtual void fillPolygon(const TQPoint *points, uint16_t count) = 0;
    virtual void drawRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside) = 0;
    virtual void fillRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside) = 0;
    // Degrees, counter-clockwise from 3 o'clock.
    virtual void drawArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) = 0;
    virtual void drawSegment(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) = 0;
    virtual void fillArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) = 0;
    virtual void drawPath(const TQFixedPath *path) = 0;
    virtual void fillPath(const TQFixedPath *path, bool even_odd) = 0;
    virtual void drawPicture(const uint8_t *data, uint32_t length, bool copy, const TQRectangle *first,
                             const TQRectangle *second) = 0;
    // Holds its place in the table; nothing calls it.
    virtual void reserved() = 0;
    virtual void drawImage(const TQImageDescriptor &image, int16_t sx, int16_t sy, uint16_t width, uint16_t height,
                           int16_t dx, int16_t dy) = 0;
    virtual void drawLink(TQStringRef target, const TQRectangle &area) = 0;
    virtual void applyWindowShape(TQWindowShape *mask, int16_t x, int16_t y) = 0;
    virtual void drawTheme(int32_t part_type, TQThemeDrawInfo *info) = 0;

    virtual bool lockGContext(TQGContext *&r_context) = 0;
    virtual void unlockGContext(TQGContext *context) = 0;
    virtual TQGAffineTransform getDeviceTransform() = 0;
    virtual uintptr_t getRasterHandle() = 0;
    virtual void setRasterHandle(uintptr_t handle) = 0;

    virtual int32_t getDepth() = 0;
    virtual const TQColor &getBlack() = 0;
    virtual const TQColor &getWhite() = 0;
    virtual const TQColor &getGray() = 0;
    virtual const TQColor &getBackgroundGray() = 0;
};
