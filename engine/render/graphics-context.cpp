/*
 * Draws for the engine through a platform graphics context, turning 16-bit integer geometry,
 * fixed-point paths and engine styles into platform paths, paints and layers. Setters push state
 * into the context at once and also keep what the getters, the dash handling and the rectangle
 * insets need later. Draw calls add geometry to the context's current path and then stroke or fill
 * it, so the state must be set before the draw. Outlines pass through one inset calculation that
 * depends on the line width, and round shapes are built on a grid of half pixels. Text and theme
 * parts go to hooks shared by all contexts, and nothing is painted for them until the hooks are
 * installed.
 */
#include "engine/render/graphics-context.h"

#include "engine/render/bitmap-effects.h"
#include "engine/render/fixed-path.h"
#include "engine/render/inks.h"
#include "engine/render/pattern.h"
#include "foundation/memory.h"
#include "graphics/layer.h"

#include <cmath>
#include <vector>

namespace
{

// A fraction of 65536: 36195 / 65536 is about 0.5523, the same value that 4/3 * tan(angle / 4) in
// addArc gives for 90 degrees. Multiplying a radius by it gives the distance from a quarter
// curve's end point to its control point.
constexpr int32_t kQuarterCurve = 36195;

// Kept as a bare pointer, so the struct behind it must stay alive for as long as it is installed.
const TQGraphicsContextTextDrawer *s_text_drawer = nullptr;
TQGraphicsContextThemePainter s_theme_painter = nullptr;

const TQColor kBlack = {0, 0, 0};
const TQColor kWhite = {0xffff, 0xffff, 0xffff};
const TQColor kGray = {0x8080, 0x8080, 0x8080};
// The Linux driver's background grey.
const TQColor kBackgroundGray = {0xdcdc, 0xdcdc, 0xdcdc};
// Can be changed at run time, unlike the constants above. The getters return a reference to this
// variable, so a reference held by a caller shows later changes too.
TQColor s_background_gray = kBackgroundGray;

// Keeps the high byte and drops the low one: 0x8080 becomes 128 / 255, about 0.502, and 0xffff
// becomes exactly 1.
float Channel(uint16_t value)
{
    return float(value >> 8) / 255.0f;
}

TQGRectangle FloatRect(const TQRectangle &rect)
{
    return TQGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

// Through the device transform, widened to whole device pixels, and back.
TQGRectangle WidenToDevicePixels(TQGContext *context, TQGRectangle rect)
{
    // Under a scale of 1.5, a span from 1 to 4 maps to 1.5 to 6, widens to 1 to 6, and comes back
    // as about 0.67 to 4. The result can therefore be larger than the rectangle passed in, and may
    // have fractional edges in user space.
    TQGAffineTransform t_device = TQGContextGetDeviceTransform(context);
    TQGRectangle t_mapped = TQGRectApplyAffineTransform(rect, t_device);
    float t_left = floorf(t_mapped.x), t_top = floorf(t_mapped.y);
    float t_right = ceilf(t_mapped.x + t_mapped.width), t_bottom = ceilf(t_mapped.y + t_mapped.height);
    return TQGRectApplyAffineTransform(TQGRectangle{t_left, t_top, t_right - t_left, t_bottom - t_top},
                                       TQGAffineTransformInvert(t_device));
}

int16_t ClampPosition(int32_t value)
{
    return value > 32767 ? int16_t(32767) : (value < -32768 ? int16_t(-32768) : int16_t(value));
}

// A negative size maps to the maximum, not to 0, just as one that is too large does.
uint16_t ClampSize(int32_t value)
{
    return value > 65535 || value < 0 ? uint16_t(65535) : uint16_t(value);
}

// Doubled-grid coordinates, truncated, handed over halved.
TQGPoint Half(double x, double y)
{
    // The cast drops the fraction towards zero: 41.9 on the doubled grid becomes 41 and is handed
    // over as 20.5.
    return TQGPoint{float(int32_t(x)) / 2.0f, float(int32_t(y)) / 2.0f};
}

} // namespace

// Passing null removes the drawer, after which drawTextSubstring returns without painting, even
// for opaque text.
void TQGraphicsContextSetTextDrawer(const TQGraphicsContextTextDrawer *drawer)
{
    s_text_drawer = drawer;
}

void TQGraphicsContextSetThemePainter(TQGraphicsContextThemePainter painter)
{
    s_theme_painter = painter;
}

// Walks the command bytes up to the end marker while a second cursor moves through the
// coordinates. On success the caller owns r_path and must release it; on failure r_path is left
// untouched and nothing is left to release.
bool TQGraphicsContextConvertPath(const TQFixedPath *path, TQGPathRef &r_path)
{
    TQGPathRef t_path = nullptr;
    if (path == nullptr || !TQGPathCreateMutable(t_path))
        return false;
    // 24.8 rounded down to a half pixel.
    auto Point = [](const int32_t *p) { return TQGPoint{float(p[0] >> 7) / 2.0f, float(p[1] >> 7) / 2.0f}; };
    // Each command takes its own number of coordinates: two for a move or line, four for a
    // quadratic, six for a cubic and none for a close. The cursor must advance by exactly that
    // much, or every later point is read from the wrong place. As an example of the conversion,
    // 448 stands for 1.75; 448 >> 7 is 3, which gives 1.5.
    const int32_t *t_points = path->points;
    for (const uint8_t *t_command = path->commands; *t_command != kTQFixedPathEnd; t_command++)
    {
        switch (*t_command)
        {
        case kTQFixedPathMoveTo:
            TQGPathMoveTo(t_path, Point(t_points));
            t_points += 2;
            break;
        case kTQFixedPathLineTo:
            TQGPathLineTo(t_path, Point(t_points));
            t_points += 2;
            break;
        case kTQFixedPathCubicTo:
            TQGPathCubicTo(t_path, Point(t_points), Point(t_points + 2), Point(t_points + 4));
            t_points += 6;
            break;
        case kTQFixedPathQuadraticTo:
            TQGPathQuadraticTo(t_path, Point(t_points), Point(t_points + 2));
            t_points += 4;
            break;
        case kTQFixedPathClose:
            TQGPathCloseSubpath(t_path);
            break;
        // An unknown command is skipped and takes no coordinates.
        default:
            break;
        }
    }
    // Checked once after the whole walk, not after each segment, so the half-built path has to be
    // released here.
    if (!TQGPathIsValid(t_path))
    {
        TQGPathRelease(t_path);
        return false;
    }
    r_path = t_path;
    return true;
}

// Shares the caller's context: the reference taken here is the one the destructor gives back.
TQGraphicsContext::TQGraphicsContext(TQGContext *context) : m_context(TQGContextRetain(context))
{
    initialize();
}

// If creation fails, the object still exists with a null m_context; getClip then answers an empty
// rectangle, getDeviceTransform the identity, and lockGContext false.
TQGraphicsContext::TQGraphicsContext(int32_t width, int32_t height, bool has_alpha) : m_context(nullptr)
{
    if (!TQGContextCreate(width, height, has_alpha, m_context))
        m_context = nullptr;
    initialize();
}

TQGraphicsContext::TQGraphicsContext(int32_t width, int32_t height, int32_t stride, void *pixels, bool has_alpha)
    : m_context(nullptr)
{
    if (!TQGContextCreateWithPixels(width, height, stride, pixels, has_alpha, m_context))
        m_context = nullptr;
    initialize();
}

// Gives back what the setters and constructors took: the pattern reference from setFillStyle, the
// dash array from setDashes and the context reference.
TQGraphicsContext::~TQGraphicsContext()
{
    TQPatternRelease(m_pattern);
    if (m_dash_lengths != nullptr)
        TQMemoryDeallocate(m_dash_lengths);
    TQGContextRelease(m_context);
}

// A scaled or fractionally placed context always draws smoothly.
void TQGraphicsContext::initialize()
{
    // Set before the null check, so the background colour is defined even without a context.
    m_background = getBlack();
    if (m_context == nullptr)
        return;
    TQGContextSetFlatness(m_context, 0.0625f);
    TQGAffineTransform t = TQGContextGetDeviceTransform(m_context);
    // One coefficient with a fractional part is enough to set the lock: a scale of 1.5 or an
    // offset of 0.5 does, while a scale of 2 with whole offsets does not. Once locked, setQuality
    // no longer changes antialiasing.
    for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
        if (v != floorf(v))
            m_antialias_locked = true;
    if (m_antialias_locked)
        TQGContextSetShouldAntialias(m_context, true);
}

void TQGraphicsContext::beginLayer(bool force)
{
    TQGContextBeginLayer(m_context, force);
}

// Translates the engine's effect table into the platform's effect struct and opens a layer with
// it; endLayer closes the layer. The effects apply to the given shape rectangle, which is passed
// on without an inset.
bool TQGraphicsContext::beginLayerWithEffects(const TQBitmapEffects &effects, const TQRectangle &shape)
{
    // Zeroed first, so an effect that is absent keeps its has_ flag false and its fields are never
    // filled in.
    TQGBitmapEffects t_effects{};
    auto Has = [&](uint32_t kind) { return TQBitmapEffects::hasKind(&effects, kind); };
    if (Has(kTQBitmapEffectColorOverlay))
    {
        const TQBitmapEffect &e = effects.effects[kTQBitmapEffectColorOverlay];
        t_effects.has_color_overlay = true;
        t_effects.color_overlay = TQGColorEffect{e.color, TQBitmapEffectGetGraphicsBlendMode(e.blend_mode)};
    }
    for (uint32_t t_kind : {kTQBitmapEffectInnerGlow, kTQBitmapEffectOuterGlow})
    {
        if (!Has(t_kind))
            continue;
        const TQBitmapEffect &e = effects.effects[t_kind];
        // Size is passed on unscaled, while spread goes from 0..255 to 0..1: 51 becomes 0.2.
        TQGGlowEffect t_glow{e.color, TQBitmapEffectGetGraphicsBlendMode(e.blend_mode), float(e.size),
                             float(e.spread) / 255.0f, false};
        if (t_kind == kTQBitmapEffectInnerGlow)
        {
            // Set for the inner glow alone; an outer glow keeps the false given above.
            t_glow.edge_source = TQBitmapEffectGetSource(e) == 0;
            t_effects.inner_glow = t_glow;
            t_effects.has_inner_glow = true;
        }
        else
        {
            t_effects.outer_glow = t_glow;
            t_effects.has_outer_glow = true;
        }
    }
    for (uint32_t t_kind : {kTQBitmapEffectInnerShadow, kTQBitmapEffectDropShadow})
    {
        if (!Has(t_kind))
            continue;
        const TQBitmapEffect &e = effects.effects[t_kind];
        int32_t t_dx, t_dy;
        // The platform takes a shadow's displacement as x and y, so the effect's own form is
        // converted first.
        TQBitmapEffects::computeOffset(e, t_dx, t_dy);
        TQGShadowEffect t_shadow{e.color, TQBitmapEffectGetGraphicsBlendMode(e.blend_mode), float(e.size),
                                 float(e.spread) / 255.0f, float(t_dx), float(t_dy), false};
        if (t_kind == kTQBitmapEffectDropShadow)
        {
            // Knockout is carried over for the drop shadow alone; an inner shadow keeps false.
            t_shadow.knockout = e.knockout;
            t_effects.drop_shadow = t_shadow;
            t_effects.has_drop_shadow = true;
        }
        else
        {
            t_effects.inner_shadow = t_shadow;
            t_effects.has_inner_shadow = true;
        }
    }
    TQGContextBeginLayerWithEffects(m_context, FloatRect(shape), t_effects);
    return true;
}

void TQGraphicsContext::endLayer()
{
    TQGContextEndLayer(m_context);
}

// Ignores its argument and reports success; no state changes.
bool TQGraphicsContext::setOpaqueBackdrop(bool)
{
    return true;
}

void TQGraphicsContext::save()
{
    TQGContextSave(m_context);
}

void TQGraphicsContext::restore()
{
    TQGContextRestore(m_context);
}

void TQGraphicsContext::clipToRect(const TQRectangle &rect)
{
    TQGContextClipToRect(m_context, FloatRect(rect));
}

// Differs from clipToRect in widening the rectangle to whole device pixels first, so under a
// fractional scale the clip edges do not cut through a pixel.
void TQGraphicsContext::setClip(const TQRectangle &rect)
{
    if (m_context == nullptr)
        return;
    TQGContextSetClipToRect(m_context, WidenToDevicePixels(m_context, FloatRect(rect)));
}

// The bounds are rounded to integers and then squeezed into 16 bits, so the answer may not equal
// the rectangle given to setClip. A left edge of -40000 comes back as -32768, and a width of 70000
// as 65535.
TQRectangle TQGraphicsContext::getClip()
{
    if (m_context == nullptr)
        return TQRectangle{0, 0, 0, 0};
    TQGIntegerRectangle t_bounds = TQGRectGetIntegerBound(TQGContextGetClipBounds(m_context));
    return TQRectangle{ClampPosition(t_bounds.x), ClampPosition(t_bounds.y), ClampSize(t_bounds.width),
                       ClampSize(t_bounds.height)};
}

// Adds to the current transform rather than replacing it: calls with x of 10 and then 5 leave the
// origin at 15. Call clearOrigin first to place it absolutely.
void TQGraphicsContext::setOrigin(int16_t x, int16_t y)
{
    TQGContextTranslateCTM(m_context, float(x), float(y));
}

void TQGraphicsContext::clearOrigin()
{
    TQGContextResetCTM(m_context);
}

// Only the value 1 turns antialiasing on; any other turns it off. The call has no effect on a
// context that initialize locked.
void TQGraphicsContext::setQuality(int32_t quality)
{
    if (!m_antialias_locked)
        TQGContextSetShouldAntialias(m_context, quality == 1);
}

// Old inks draw here as source over; the tile cache composites them exactly.
void TQGraphicsContext::setInk(uint8_t ink)
{
    m_ink = ink;
    TQGContextSetBlendMode(m_context, TQInkGetBlendMode(ink));
}

void TQGraphicsContext::setOpacity(uint8_t opacity)
{
    m_opacity = opacity;
    TQGContextSetOpacity(m_context, float(opacity) / 255.0f);
}

// Sets the fill and stroke colours together, so outlines and filled shapes drawn afterwards share
// one opaque colour.
void TQGraphicsContext::setForeground(const TQColor &color)
{
    TQGContextSetFillRGBAColor(m_context, Channel(color.red), Channel(color.green), Channel(color.blue), 1.0f);
    TQGContextSetStrokeRGBAColor(m_context, Channel(color.red), Channel(color.green), Channel(color.blue), 1.0f);
}

// Keeps a private float copy of the pattern, so the caller's bytes are not needed after the call.
// It can be called before or after setLineAttributes: here the dashes reach the context if the
// style is not solid, and there they are sent when the style becomes dashed.
void TQGraphicsContext::setDashes(uint16_t offset, const uint8_t *dashes, uint16_t count)
{
    if (m_dash_lengths != nullptr)
        TQMemoryDeallocate(m_dash_lengths);
    // Cleared before the allocation, so that a zero count or a failed allocation leaves a
    // consistent empty pattern and the destructor does not free the old array again.
    m_dash_lengths = nullptr;
    m_dash_count = 0;
    m_dash_offset = float(offset);
    if (count > 0)
    {
        float *t_lengths = nullptr;
        if (TQMemoryAllocate(sizeof(float) * count, t_lengths))
        {
            // A zero-length dash still counts.
            for (uint16_t i = 0; i < count; i++)
                t_lengths[i] = dashes[i] == 0 ? 0.01f : float(dashes[i]);
            m_dash_lengths = t_lengths;
            m_dash_count = count;
        }
    }
    if (m_line_style != kTQLineStyleSolid)
        (void)TQGContextSetStrokeDashes(m_context, m_dash_offset, m_dash_lengths, uindex_t(m_dash_count));
}

// Records the style and sets the matching paint for both fill and stroke. The object holds its own
// reference to a tiled pattern until the next call or its destruction.
void TQGraphicsContext::setFillStyle(int16_t style, TQPattern *pattern, int16_t x, int16_t y)
{
    TQPatternRelease(m_pattern);
    m_pattern = nullptr;
    m_fill_style = style;
    // A tiled style without a pattern also lands here and gets the plain paint, although
    // getFillStyle still reports it as tiled. The stored pattern offset is not changed on this
    // path.
    if (style != kTQFillTiled || pattern == nullptr)
    {
        int32_t t_paint = style == kTQFillStippled || style == kTQFillOpaqueStippled ? kTQGPaintStyleStippled
                                                                                     : kTQGPaintStylePlain;
        TQGContextSetFillStyle(m_context, t_paint);
        TQGContextSetStrokeStyle(m_context, t_paint);
        return;
    }
    TQGImageRef t_image = nullptr;
    TQGAffineTransform t_transform;
    // The pattern picks its image for the current device transform. The lock must span both paint
    // calls, as they use the locked image, and is released only after them.
    if (TQPatternLock(pattern, getDeviceTransform(), t_image, t_transform))
    {
        // Moves the tile grid so that it starts at x, y.
        t_transform = TQGAffineTransformPostTranslate(t_transform, float(x), float(y));
        // Stays 0 if the pattern supplies no filter, since the result of the query is ignored.
        int32_t t_filter = 0;
        (void)TQPatternGetFilter(pattern, t_filter);
        TQGContextSetFillPattern(m_context, t_image, t_transform, t_filter);
        TQGContextSetStrokePattern(m_context, t_image, t_transform, t_filter);
        TQPatternUnlock(pattern, t_image);
    }
    m_pattern = TQPatternRetain(pattern);
    m_pattern_x = x;
    m_pattern_y = y;
}

// The pattern is lent without a new reference: it must be retained by a caller who wants to keep
// it past the next setFillStyle or the life of this object.
void TQGraphicsContext::getFillStyle(int16_t &r_style, TQPattern *&r_pattern, int16_t &r_x, int16_t &r_y)
{
    r_style = m_fill_style;
    r_pattern = m_pattern;
    r_x = int16_t(m_pattern_x);
    r_y = int16_t(m_pattern_y);
}

void TQGraphicsContext::setLineAttributes(uint16_t width, int16_t style, int16_t cap, int16_t join)
{
    // Clears the bits worth 4 and 8 before the comparisons below, so a cap of 6 is treated as 2.
    // The masked value is also what getLineAttributes returns.
    cap = int16_t(cap & ~12);
    m_line_width = width;
    m_line_style = style;
    m_cap = cap;
    m_join = join;
    // The same width also sets the inset in adjustRect, so it influences later fills made with
    // inside set, not just strokes.
    TQGContextSetStrokeWidth(m_context, float(width));
    if (cap == kTQCapButt)
        TQGContextSetStrokeCapStyle(m_context, kTQGCapStyleButt);
    else if (cap == kTQCapRound)
        TQGContextSetStrokeCapStyle(m_context, kTQGCapStyleRound);
    else if (cap == kTQCapProjecting)
        TQGContextSetStrokeCapStyle(m_context, kTQGCapStyleSquare);
    // A solid line clears the context's dashes but keeps the stored ones, so a later switch to the
    // dashed style brings them back without another setDashes.
    if (style == kTQLineStyleSolid)
        (void)TQGContextSetStrokeDashes(m_context, 0.0f, nullptr, 0);
    else if (style == kTQLineStyleDashed)
        (void)TQGContextSetStrokeDashes(m_context, m_dash_offset, m_dash_lengths, uindex_t(m_dash_count));
    if (join == kTQJoinRound)
        TQGContextSetStrokeJoinStyle(m_context, kTQGJoinStyleRound);
    else if (join == kTQJoinMiter)
        TQGContextSetStrokeJoinStyle(m_context, kTQGJoinStyleMiter);
    else if (join == kTQJoinBevel)
        TQGContextSetStrokeJoinStyle(m_context, kTQGJoinStyleBevel);
}

void TQGraphicsContext::getLineAttributes(uint16_t &r_width, int16_t &r_style, int16_t &r_cap, int16_t &r_join)
{
    r_width = m_line_width;
    r_style = m_line_style;
    r_cap = m_cap;
    r_join = m_join;
}

void TQGraphicsContext::setMiterLimit(double limit)
{
    m_miter_limit = limit;
    TQGContextSetStrokeMiterLimit(m_context, float(limit));
}

// An absent, empty or kindless gradient leaves the present paints as they are. Otherwise the ramp
// is copied into local arrays and set as both fill and stroke paint.
void TQGraphicsContext::setGradient(const TQGradientFill *gradient)
{
    if (gradient == nullptr || (gradient->kind & 15) == kTQGradientKindNone || gradient->ramp_length == 0 ||
        gradient->ramp == nullptr)
        return;
    // The kind packs several settings. The low four bits choose the function, where 4 to 9 become
    // 1 to 6 and the rest 0; the next two choose the filter; 0x40 mirrors and 0x80 wraps. For 0x56
    // this gives function 3, filter 2 and mirroring without wrapping.
    uint32_t t_kind = gradient->kind & 15;
    int32_t t_function = t_kind >= 4 && t_kind <= 9 ? int32_t(t_kind) - 3 : 0;
    int32_t t_filter = ((gradient->kind >> 4) & 3) == 1 ? 2 : 0;
    std::vector<float> t_stops(gradient->ramp_length);
    std::vector<uint32_t> t_colors(gradient->ramp_length);
    for (uint32_t i = 0; i < gradient->ramp_length; i++)
    {
        // Offsets use the full 16-bit range, so 65535 becomes exactly 1.
        t_stops[i] = float(gradient->ramp[i].offset) / 65535.0f;
        t_colors[i] = gradient->ramp[i].color;
    }
    // Maps the unit square onto the gradient's three points: (0, 0) goes to origin, (1, 0) to
    // primary and (0, 1) to secondary. With origin (10, 10), primary (110, 10) and secondary (10,
    // 60) the matrix is 100, 0, 0, 50, 10, 10.
    TQGAffineTransform t_transform = {float(gradient->primary.x - gradient->origin.x),
                                      float(gradient->primary.y - gradient->origin.y),
                                      float(gradient->secondary.x - gradient->origin.x),
                                      float(gradient->secondary.y - gradient->origin.y),
                                      float(gradient->origin.x),
                                      float(gradient->origin.y)};
    bool t_mirror = (gradient->kind & 0x40) != 0, t_wrap = (gradient->kind & 0x80) != 0;
    TQGContextSetFillGradient(m_context, t_function, t_stops.data(), t_colors.data(), t_stops.size(), t_mirror,
                              t_wrap, gradient->repeat, t_transform, t_filter);
    TQGContextSetStrokeGradient(m_context, t_function, t_stops.data(), t_colors.data(), t_stops.size(), t_mirror,
                                t_wrap, gradient->repeat, t_transform, t_filter);
}

// Thin strokes fall on pixel centres.
void TQGraphicsContext::drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    TQGContextAddLine(m_context, TQGPoint{x1 + 0.5f, y1 + 0.5f}, TQGPoint{x2 + 0.5f, y2 + 0.5f});
    TQGContextStroke(m_context);
}

void TQGraphicsContext::drawLines(const TQPoint *points, uint16_t count, bool closed)
{
    // A single point has no direction to stroke, so it is drawn as a dot with fixed join, cap and
    // miter limit. The save and restore keep these from replacing the caller's line settings, and
    // the stroke has to come before the restore.
    if (count == 1)
    {
        TQGContextSave(m_context);
        TQGContextSetStrokeJoinStyle(m_context, kTQGJoinStyleMiter);
        TQGContextSetStrokeCapStyle(m_context, kTQGCapStyleButt);
        TQGContextSetStrokeMiterLimit(m_context, 4.0f);
        TQGContextAddDot(m_context, TQGPoint{points[0].x + 0.5f, points[0].y + 0.5f});
        TQGContextStroke(m_context);
        TQGContextRestore(m_context);
        return;
    }
    if (count > 1)
    {
        std::vector<TQGPoint> t_points(count);
        for (uint16_t i = 0; i < count; i++)
            t_points[i] = TQGPoint{points[i].x + 0.5f, points[i].y + 0.5f};
        if (closed)
            TQGContextAddPolygon(m_context, t_points.data(), count);
        else
            TQGContextAddPolyline(m_context, t_points.data(), count);
    }
    TQGContextStroke(m_context);
}

// Each segment is a separate subpath, and all are stroked in one go. Unlike drawLine and
// drawLines, the end points are used as given, without the half-pixel shift.
void TQGraphicsContext::drawSegments(const TQSegment *segments, uint16_t count)
{
    TQGContextBeginPath(m_context);
    for (uint16_t i = 0; i < count; i++)
    {
        TQGContextMoveTo(m_context, TQGPoint{float(segments[i].x1), float(segments[i].y1)});
        TQGContextLineTo(m_context, TQGPoint{float(segments[i].x2), float(segments[i].y2)});
    }
    TQGContextStroke(m_context);
}

void TQGraphicsContext::drawText(float x, int16_t y, TQStringRef text, TQFont *font, bool opaque,
                                 bool force_direction, bool right_to_left)
{
    drawTextSubstring(x, y, text, 0, uint32_t(TQStringGetLength(text)), font, opaque, force_direction,
                      right_to_left);
}

// The y coordinate is the baseline. With opaque set, a box in the background colour is filled
// first and the text is drawn over it.
void TQGraphicsContext::drawTextSubstring(float x, int16_t y, TQStringRef text, uint32_t start, uint32_t length,
                                          TQFont *font, bool opaque, bool force_direction, bool right_to_left)
{
    if (s_text_drawer == nullptr)
        return;
    if (opaque)
    {
        // The width is rounded up so the box does not end short of the text, while ascent and
        // descent lose their fractions. With y at 100, an ascent of 12.8 and a descent of 3.2, the
        // box starts at 88 and is 15 high.
        float t_width = ceilf(s_text_drawer->measure(font, text, start, length, getDeviceTransform()));
        int32_t t_ascent = int32_t(s_text_drawer->get_ascent(font));
        int32_t t_descent = int32_t(s_text_drawer->get_descent(font));
        // The background colour replaces both paints just for the box; without the restore the
        // text below would be drawn in it.
        TQGContextSave(m_context);
        TQGContextSetFillRGBAColor(m_context, Channel(m_background.red), Channel(m_background.green),
                                   Channel(m_background.blue), 1.0f);
        TQGContextSetStrokeRGBAColor(m_context, Channel(m_background.red), Channel(m_background.green),
                                     Channel(m_background.blue), 1.0f);
        fillRect(TQRectangle{int16_t(x), int16_t(y - t_ascent), uint16_t(int32_t(t_width)),
                             uint16_t(t_ascent + t_descent)},
                 false);
        TQGContextRestore(m_context);
    }
    // The two direction flags are passed in the opposite order to this method's own parameters.
    s_text_drawer->draw(m_context, x, y, text, start, length, font, right_to_left, force_direction);
}

// Works out how far a shape moves in so that its outline stays within the rectangle. For (10, 10,
// 20, 20) with inside set and a line width of 4, the result is (12, 12, 16, 16), and the stroke's
// outer edge lies on the original rectangle. The offset and shrink are also returned, for addArc.
TQGRectangle TQGraphicsContext::adjustRect(const TQRectangle &rect, bool stroked, bool inside, float &r_offset,
                                           float &r_shrink)
{
    float w = float(m_line_width);
    // A stroke of width 0 is inset by half a pixel whether or not inside is set, giving (10.5,
    // 10.5, 19, 19) for the rectangle above; a fill gets this inset only with inside.
    if (stroked ? m_line_width == 0 : (inside && m_line_width == 0))
        r_offset = 0.5f, r_shrink = 1.0f;
    else if (inside)
        r_offset = w / 2.0f, r_shrink = w;
    else
        r_offset = 0.0f, r_shrink = 0.0f;
    float t_width = float(rect.width) - r_shrink, t_height = float(rect.height) - r_shrink;
    // A rectangle smaller than the line width collapses to size 0 instead of turning negative.
    return TQGRectangle{rect.x + r_offset, rect.y + r_offset, t_width < 0 ? 0.0f : t_width,
                        t_height < 0 ? 0.0f : t_height};
}

void TQGraphicsContext::drawRect(const TQRectangle &rect, bool inside)
{
    float o, s;
    TQGContextAddRectangle(m_context, adjustRect(rect, true, inside, o, s));
    TQGContextStroke(m_context);
}

void TQGraphicsContext::fillRect(const TQRectangle &rect, bool inside)
{
    float o, s;
    TQGContextAddRectangle(m_context, adjustRect(rect, false, inside, o, s));
    TQGContextFill(m_context);
}

void TQGraphicsContext::fillRects(const TQRectangle *rects, uint16_t count)
{
    for (uint16_t i = 0; i < count; i++)
        TQGContextAddRectangle(m_context, FloatRect(rects[i]));
    TQGContextFill(m_context);
}

// Points move by a quarter pixel here, not by the half used for outlines in drawLines: (3, 4)
// becomes (3.25, 4.25).
void TQGraphicsContext::fillPolygon(const TQPoint *points, uint16_t count)
{
    std::vector<TQGPoint> t_points(count);
    for (uint16_t i = 0; i < count; i++)
        t_points[i] = TQGPoint{points[i].x + 0.25f, points[i].y + 0.25f};
    TQGContextAddPolygon(m_context, t_points.data(), count);
    TQGContextFill(m_context);
}

// On the half-pixel grid: four quarter curves joined by the edges, clockwise
// from the top edge.
void TQGraphicsContext::addRoundRect(const TQGRectangle &rect, uint16_t diameter)
{
    // All values are doubled so that half pixels become whole numbers; insets from adjustRect are
    // multiples of a half and survive the cast exactly.
    int32_t X = int32_t(2 * rect.x), Y = int32_t(2 * rect.y);
    int32_t W = int32_t(2 * rect.width), H = int32_t(2 * rect.height);
    int32_t R = int32_t(2 * (diameter / 2.0f));
    // The diameter in pixels equals the radius on the doubled grid. Each axis is limited to half
    // the side on its own, so a large diameter gives elliptical ends. For a 40 by 20 rectangle, W
    // is 80 and H is 40: a diameter of 12 gives 12 and 12, or 6 pixels each, and a diameter of 100
    // gives 40 and 20.
    int32_t rx = W / 2 < R ? W / 2 : R, ry = R < H / 2 ? R : H / 2;
    int32_t kx = rx * kQuarterCurve / 65536, ky = ry * kQuarterCurve / 65536;
    auto P = [](int32_t x, int32_t y) { return TQGPoint{x / 2.0f, y / 2.0f}; };
    TQGContextMoveTo(m_context, P(X + W - rx, Y));
    TQGContextCubicTo(m_context, P(X + W - rx + kx, Y), P(X + W, Y + ry - ky), P(X + W, Y + ry));
    TQGContextLineTo(m_context, P(X + W, Y + H - ry));
    TQGContextCubicTo(m_context, P(X + W, Y + H - ry + ky), P(X + W - rx + kx, Y + H), P(X + W - rx, Y + H));
    TQGContextLineTo(m_context, P(X + rx, Y + H));
    TQGContextCubicTo(m_context, P(X + rx - kx, Y + H), P(X, Y + H - ry + ky), P(X, Y + H - ry));
    TQGContextLineTo(m_context, P(X, Y + ry));
    TQGContextCubicTo(m_context, P(X, Y + ry - ky), P(X + rx - kx, Y), P(X + rx, Y));
    TQGContextCloseSubpath(m_context);
}

void TQGraphicsContext::drawRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside)
{
    float o, s;
    addRoundRect(adjustRect(rect, true, inside, o, s), diameter);
    TQGContextStroke(m_context);
}

void TQGraphicsContext::fillRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside)
{
    float o, s;
    addRoundRect(adjustRect(rect, false, inside, o, s), diameter);
    TQGContextFill(m_context);
}

// Adds an elliptical arc to the current path, with angles in degrees, 0 at the right and growing
// counterclockwise on screen. With segment set it becomes a wedge closed through the centre.
// Returns false, adding nothing, if the angle is 0 or the inset leaves no size.
bool TQGraphicsContext::addArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool stroked, bool inside,
                               bool segment)
{
    float o, s;
    (void)adjustRect(rect, stroked, inside, o, s);
    double Wd = double(rect.width) - s, Hd = double(rect.height) - s;
    if (Wd <= 0 || Hd <= 0 || angle == 0)
        return false;
    // Centre and radii are on the doubled grid, so the radius there equals the width in pixels. A
    // stroked (10, 10, 20, 20) with line width 0 has Wd 19 and cx 19 + 21 = 40, which is a centre
    // at 20 and a radius of 9.5 pixels.
    double cx = double(int32_t(Wd + 2 * (rect.x + o))), cy = double(int32_t(Hd + 2 * (rect.y + o)));
    double rx = double(int32_t(Wd)), ry = double(int32_t(Hd));
    auto P = [&](double degrees, double &r_x, double &r_y) {
        double t = degrees * M_PI / 180.0;
        r_x = cx + rx * cos(t);
        // Subtracted because y grows downwards, which puts 90 degrees at the top.
        r_y = cy - ry * sin(t);
    };
    int32_t t_span = angle > 360 ? 360 : angle;
    int32_t t_angle = start % 360;
    double x0, y0;
    P(t_angle, x0, y0);
    TQGContextMoveTo(m_context, Half(x0, y0));
    int32_t t_left = t_span;
    while (t_left > 0)
    {
        // Pieces end at multiples of 90 degrees, so one cubic never spans more than a quarter. A
        // start of 30 with an angle of 100 gives 30 to 90 and then 90 to 130.
        int32_t t_to_quarter = 90 - t_angle % 90;
        int32_t t_piece = t_left < t_to_quarter ? t_left : t_to_quarter;
        double kx, ky;
        if (t_piece == 90)
        {
            kx = double(int64_t(rx) * kQuarterCurve / 65536);
            ky = double(int64_t(ry) * kQuarterCurve / 65536);
        }
        else
        {
            // Control distance for a partial piece: for 60 degrees the factor is 4/3 * tan(15
            // degrees), about 0.357, so a radius of 100 gives 35 after truncation.
            double t_factor = 4.0 / 3.0 * tan(t_piece * M_PI / 180.0 / 4.0);
            kx = double(int64_t(t_factor * rx));
            ky = double(int64_t(t_factor * ry));
        }
        double a0 = t_angle * M_PI / 180.0, a1 = (t_angle + t_piece) * M_PI / 180.0;
        double x1, y1;
        // Both ends are computed afresh from whole degrees, so rounding does not build up from
        // piece to piece. The control points lie along the tangents, forwards from the start and
        // backwards from the end.
        P(t_angle, x0, y0);
        P(t_angle + t_piece, x1, y1);
        TQGContextCubicTo(m_context, Half(x0 - kx * sin(a0), y0 - ky * cos(a0)),
                          Half(x1 + kx * sin(a1), y1 + ky * cos(a1)), Half(x1, y1));
        t_angle += t_piece;
        t_left -= t_piece;
    }
    // Tested before the full-turn case, so a wedge of 360 degrees also runs to the centre. An open
    // arc is closed only when it makes a full turn.
    if (segment)
    {
        TQGContextLineTo(m_context, TQGPoint{float(cx / 2), float(cy / 2)});
        TQGContextCloseSubpath(m_context);
    }
    else if (t_span == 360)
        TQGContextCloseSubpath(m_context);
    return true;
}

void TQGraphicsContext::drawArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside)
{
    (void)addArc(rect, start, angle, true, inside, false);
    TQGContextStroke(m_context);
}

void TQGraphicsContext::drawSegment(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside)
{
    (void)addArc(rect, start, angle, true, inside, true);
    TQGContextStroke(m_context);
}

// Fills the wedge that drawSegment outlines, not the area between the arc and its chord.
void TQGraphicsContext::fillArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside)
{
    (void)addArc(rect, start, angle, false, inside, true);
    TQGContextFill(m_context);
}

// A path that is null or cannot be converted draws nothing. The converted copy belongs to this
// call and is released after the stroke.
void TQGraphicsContext::drawPath(const TQFixedPath *path)
{
    TQGPathRef t_path = nullptr;
    if (!TQGraphicsContextConvertPath(path, t_path))
        return;
    TQGContextAddPath(m_context, t_path);
    TQGContextStroke(m_context);
    TQGPathRelease(t_path);
}

void TQGraphicsContext::fillPath(const TQFixedPath *path, bool even_odd)
{
    TQGPathRef t_path = nullptr;
    if (!TQGraphicsContextConvertPath(path, t_path))
        return;
    // The fill rule is changed inside the save, so an even-odd fill does not affect later ones.
    TQGContextSave(m_context);
    if (even_odd)
        TQGContextSetFillRule(m_context, kTQGFillRuleEvenOdd);
    TQGContextAddPath(m_context, t_path);
    TQGContextFill(m_context);
    TQGContextRestore(m_context);
    TQGPathRelease(t_path);
}

// Places the whole image so that its point (sx, sy) falls on (dx, dy). Images with a centre
// rectangle are drawn in nine parts, unless their transform rotates or skews; those and all others
// are drawn in one piece.
void TQGraphicsContext::drawImage(const TQImageDescriptor &image, int16_t sx, int16_t sy, uint16_t width,
                                  uint16_t height, int16_t dx, int16_t dy)
{
    if (m_context == nullptr || image.image == nullptr)
        return;
    float ox = float(dx - sx), oy = float(dy - sy);
    float W = float(TQGImageGetWidth(image.image)), H = float(TQGImageGetHeight(image.image));
    // A scale of 0 counts as 1, which also keeps the divisions in Unscale defined.
    float xs = image.x_scale == 0 ? 1.0f : image.x_scale, ys = image.y_scale == 0 ? 1.0f : image.y_scale;
    bool t_transformed = (image.flags & kTQImageDescriptorHasTransform) != 0;
    const TQGAffineTransform &M = image.transform;
    // Shrinks the coordinate system about the image's top left corner, so one unit becomes one
    // image pixel. With a scale of 2, an image 200 pixels wide covers 100 units and its corner
    // stays put.
    auto Unscale = [&]() {
        if (xs != 1.0f || ys != 1.0f)
        {
            TQGContextTranslateCTM(m_context, ox, oy);
            TQGContextScaleCTM(m_context, 1.0f / xs, 1.0f / ys);
            TQGContextTranslateCTM(m_context, -ox, -oy);
        }
    };

    if ((image.flags & kTQImageDescriptorHasCentre) == 0 || (t_transformed && (M.b != 0 || M.c != 0)))
    {
        TQGContextSave(m_context);
        // Width and height matter only for this clip, which hides the parts of the image outside
        // the requested piece. It has to be set before the transform and scale change the
        // coordinates.
        if (sx != 0 || sy != 0)
            clipToRect(TQRectangle{dx, dy, width, height});
        if (t_transformed)
        {
            // Applies the transform about the image's top left corner instead of the context's
            // origin, so a plain scale leaves that corner in place.
            TQGAffineTransform t_about = TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(ox, oy), M);
            TQGContextConcatCTM(m_context, TQGAffineTransformPreTranslate(t_about, -ox, -oy));
        }
        Unscale();
        TQGContextDrawImage(m_context, image.image, TQGRectangle{ox, oy, W, H}, image.filter);
        TQGContextRestore(m_context);
        return;
    }

    // Nine parts: corners keep their size, edges stretch one way, the centre both.
    TQGContextSave(m_context);
    // The scale goes into the target size rather than the context's transform; otherwise the
    // corners would be stretched along with the rest.
    float a = t_transformed ? M.a : 1.0f, d = t_transformed ? M.d : 1.0f;
    float DW = a * W, DH = d * H;
    TQGRectangle t_centre = image.centre;
    if (xs != 1.0f || ys != 1.0f)
    {
        Unscale();
        // The centre is given in unscaled units and must follow the change made by Unscale: with a
        // scale of 2, (10, 10, 30, 30) becomes (20, 20, 60, 60) image pixels.
        t_centre = TQGRectangle{t_centre.x * xs, t_centre.y * ys, t_centre.width * xs, t_centre.height * ys};
    }
    // Rounded outwards to whole image pixels: a centre from 10.5 to 15.5 becomes 10 to 16.
    float cx = floorf(t_centre.x), cy = floorf(t_centre.y);
    float cw = ceilf(t_centre.x + t_centre.width) - cx, ch = ceilf(t_centre.y + t_centre.height) - cy;
    float L = cx > 0 ? cx : 0, T = cy > 0 ? cy : 0;
    float R = W - (cx + cw) > 0 ? W - (cx + cw) : 0, B = H - (cy + ch) > 0 ? H - (cy + ch) : 0;
    // Just the centre's target is aligned to device pixels. Its edges are the inner edges of the
    // neighbouring parts too, so the seams fall on pixel boundaries, and a margin may differ
    // slightly from its source size.
    TQGRectangle t_dest =
        WidenToDevicePixels(m_context, TQGRectangle{ox + L, oy + T, DW - L - R, DH - T - B});
    float X = t_dest.x, Y = t_dest.y, CW = t_dest.width, CH = t_dest.height;
    // For a 100 pixel wide image with a centre from 20 to 80 and a horizontal scale of 2, the
    // source columns break at 0, 20, 80 and 100, and the target columns at 0, 20, 180 and 200 from
    // ox. Neighbouring cells share a break, so they leave no gap.
    const float t_src_x[4] = {0, L, L + cw, L + cw + R};
    const float t_src_y[4] = {0, T, T + ch, T + ch + B};
    const float t_dst_x[4] = {ox, X, X + CW, ox + DW};
    const float t_dst_y[4] = {oy, Y, Y + CH, oy + DH};
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++)
        {
            TQGRectangle t_source = {t_src_x[column], t_src_y[row], t_src_x[column + 1] - t_src_x[column],
                                     t_src_y[row + 1] - t_src_y[row]};
            TQGRectangle t_target = {t_dst_x[column], t_dst_y[row], t_dst_x[column + 1] - t_dst_x[column],
                                     t_dst_y[row + 1] - t_dst_y[row]};
            // A centre that touches an edge of the image leaves no margin there, and its empty
            // cells are passed over.
            if (t_source.width <= 0 || t_source.height <= 0 || t_target.width <= 0 || t_target.height <= 0)
                continue;
            TQGContextDrawRectOfImage(m_context, image.image, t_source, t_target, image.filter);
        }
    TQGContextRestore(m_context);
}

void TQGraphicsContext::drawTheme(int32_t part_type, TQThemeDrawInfo *info)
{
    if (s_theme_painter != nullptr)
        s_theme_painter(m_context, part_type, info);
}

// Lends the platform context for direct drawing, without adding a reference. Each successful lock
// needs one unlockGContext, which undoes the state changes made in between; after a false answer
// there is nothing to unlock.
bool TQGraphicsContext::lockGContext(TQGContext *&r_context)
{
    if (m_context == nullptr)
        return false;
    TQGContextSave(m_context);
    r_context = m_context;
    return true;
}

// Restores this object's own context and ignores the argument.
void TQGraphicsContext::unlockGContext(TQGContext *)
{
    TQGContextRestore(m_context);
}

TQGAffineTransform TQGraphicsContext::getDeviceTransform()
{
    if (m_context == nullptr)
        return TQGAffineTransformMakeIdentity();
    return TQGContextGetDeviceTransform(m_context);
}

const TQColor &TQGraphicsContext::getBlack()
{
    return kBlack;
}

const TQColor &TQGraphicsContext::getWhite()
{
    return kWhite;
}

const TQColor &TQGraphicsContext::getGray()
{
    return kGray;
}

const TQColor &TQGraphicsContext::getBackgroundGray()
{
    return s_background_gray;
}

// Applies to every context, since they all read the one shared value; nothing already drawn is
// repainted.
void TQGraphicsContextSetBackgroundGray(const TQColor &color)
{
    s_background_gray = color;
}

const TQColor &TQGraphicsContextGetBackgroundGray()
{
    return s_background_gray;
}
