// The library's own shaders behind Cairo raster-source patterns: the
// generalized gradient with its fourteen span functions (seven kinds, each
// plain and supersampled) and the sweep gradient.

#include "graphics/gradient-shader.h"

#include "foundation/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

namespace
{

// A raster-source pattern's callback data: the shader, the device transform
// it draws under and the device area it shades, whose top-left corner is the
// pattern's origin. Cairo copies patterns and finishes each copy, so the
// holder is counted.
struct ShaderPatternData
{
    TQGShader *shader;
    TQGAffineTransform device_transform;
    TQGIntegerRectangle device_area;
    // Starts at 1 for the pattern made by TQGShaderCreatePattern; CopyShaderPattern adds one and
    // FinishShaderPattern takes one away, and the holder dies at 0.
    int32_t references;
};

// Cairo's image back end asks for the pattern's whole extent (the device
// area); other back ends may ask for part of it.
cairo_surface_t *AcquireShaderSurface(cairo_pattern_t *, void *callback_data, cairo_surface_t *,
                                      const cairo_rectangle_int_t *extents)
{
    auto *t_data = static_cast<ShaderPatternData *>(callback_data);
    // The image covers just the requested extents and starts out fully transparent, so rows that
    // are not shaded need no clearing.
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, extents->width, extents->height);
    if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
        return t_surface;

    // A context that cannot be made leaves the area transparent.
    TQGShaderContext *t_context = nullptr;
    // The context lives for this one call, so row state and scratch memory are never shared
    // between two acquisitions.
    if (t_data->shader->CreateContext(t_data->device_transform, t_context))
    {
        // Cairo requires a flush before its pixels are written directly, and the mark_dirty below
        // before it reads them again.
        cairo_surface_flush(t_surface);
        unsigned char *t_pixels = cairo_image_surface_get_data(t_surface);
        int t_stride = cairo_image_surface_get_stride(t_surface);
        // Extents are in pattern space, so the area's corner is added to get device pixels: with
        // device_area.x = 100 and extents->x = 5 the first column shaded is 105.
        for (int y = 0; y < extents->height; y++)
            t_context->ShadeSpan(t_data->device_area.x + extents->x, t_data->device_area.y + extents->y + y,
                                 reinterpret_cast<uint32_t *>(t_pixels + size_t(y) * size_t(t_stride)), extents->width);
        delete t_context;
        cairo_surface_mark_dirty(t_surface);
    }
    // Puts the image back at its place in pattern space: with extents->x = 5, pattern column 5
    // falls on image column 0.
    cairo_surface_set_device_offset(t_surface, -extents->x, -extents->y);
    return t_surface;
}

// Gives up the reference that AcquireShaderSurface handed to Cairo with its returned surface.
void ReleaseShaderSurface(cairo_pattern_t *, void *, cairo_surface_t *surface)
{
    cairo_surface_destroy(surface);
}

// The copy carries the same callback_data pointer, so counting it is enough; the holder itself is
// shared and not duplicated.
cairo_status_t CopyShaderPattern(cairo_pattern_t *, void *callback_data, const cairo_pattern_t *)
{
    static_cast<ShaderPatternData *>(callback_data)->references += 1;
    return CAIRO_STATUS_SUCCESS;
}

void FinishShaderPattern(cairo_pattern_t *, void *callback_data)
{
    auto *t_data = static_cast<ShaderPatternData *>(callback_data);
    t_data->references -= 1;
    if (t_data->references != 0)
        return;
    // The last pattern is gone: this balances the Retain in TQGShaderCreatePattern, and must come
    // before the holder that stores the pointer is deleted.
    t_data->shader->Release();
    delete t_data;
}

// x / 255 with the library's rounding, two channels (bits 0-15 and 16-31) at
// once; each channel's product must be at most 255 · 255.
inline uint32_t DivideBy255Pair(uint32_t x)
{
    // Adds 128 to both channels for rounding, then approximates the division by two shifts: 65025
    // becomes 65153, plus its own high byte 254 is 65407, and the top byte is 255. A larger
    // product could carry out of the low channel into the high one.
    x += 0x00800080;
    return ((x + ((x >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// Red and blue are scaled together, green by itself, because alpha shares green's pair and must
// pass through unscaled. For example 0x80FF0000 becomes 0x80800000.
inline uint32_t Premultiply(uint32_t color)
{
    uint32_t t_alpha = color >> 24;
    uint32_t t_rb = DivideBy255Pair((color & 0x00FF00FF) * t_alpha);
    uint32_t t_g = DivideBy255Pair(((color >> 8) & 0xFF) * t_alpha);
    return t_alpha << 24 | t_rb | t_g << 8;
}

// Blends four channels as two pairs. weight must be 0..255: the two weights then add up to 255,
// which keeps each sum within DivideBy255Pair's limit, and 255 - weight cannot wrap. From 0 to 255
// at weight 51 gives 51.
inline uint32_t Interpolate(uint32_t from, uint32_t to, uint32_t weight)
{
    uint32_t t_rb = DivideBy255Pair((to & 0x00FF00FF) * weight + (from & 0x00FF00FF) * (255 - weight));
    uint32_t t_ag = DivideBy255Pair(((to >> 8) & 0x00FF00FF) * weight + ((from >> 8) & 0x00FF00FF) * (255 - weight));
    return t_ag << 8 | t_rb;
}

// Coordinates stay within 32 bits so that every product below fits in 64.
inline int64_t ClampCoordinate(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    // The lower bound is -INT32_MAX, not INT32_MIN, so the range is symmetric and a clamped value
    // can be negated without leaving it.
    if (value < -INT32_MAX)
        return -INT32_MAX;
    return value;
}

inline int32_t ClampToInt32(int64_t value)
{
    return int32_t(ClampCoordinate(value));
}

// The combined transform's entries, truncated; large enough for any drawing
// yet small enough that the inverse's products cannot overflow 64 bits.
int64_t TruncateEntry(float value)
{
    // With entries up to 2^22, d·tx - ty·c in Setup stays within 2^45, and multiplying by 65535
    // keeps it below 2^61.
    constexpr float kLimit = 4194304.0f;
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return int64_t(kLimit);
    if (value <= -kLimit)
        return -int64_t(kLimit);
    // Drops the fraction towards zero, so 1.9 becomes 1 and 0.9 becomes 0. NaN and infinities were
    // dealt with above, since converting them would be undefined.
    return int64_t(value);
}

// A triangle wave with a period of 0x20000: bit 16 tells whether the value is on a backward run.
// 40000 stays 40000, while 70000 has the bit set and a low part of 4464, giving 61071.
inline int64_t Fold(int64_t n)
{
    if ((n & 0x10000) != 0)
        return 0xFFFF - (n & 0xFFFF);
    return n & 0x1FFFF;
}

inline int64_t AbsoluteValue(int64_t value)
{
    return value < 0 ? -value : value;
}

// Angle in 1/256 radian, about -803..804, so a full turn is close to 1608 steps. The cast
// truncates towards zero. At the centre atan2(0, 0) is 0, so no special case is needed.
inline int64_t ConicalAngle(int64_t u, int64_t v)
{
    return int64_t(std::atan2(double(v), double(u)) * 256.0 + 0.5);
}

// The raw parameter of each kind, 65535 per gradient unit.
template <int Kind>
inline int64_t Parameter(int64_t u, int64_t v, bool wrap)
{
    if constexpr (Kind == kTQGGradientFunctionLinear)
    {
        (void)v;
        (void)wrap;
        return u;
    }
    else if constexpr (Kind == kTQGGradientFunctionRadial)
    {
        double t_square = double(u) * double(u) + double(v) * double(v);
        // 4294836225 is 65535 squared. Past the end without wrap the exact distance makes no
        // difference to the colour, so the square root is skipped; with wrap the real distance is
        // needed.
        if (!wrap && t_square > 4294836225.0)
            return 65536;
        return int64_t(std::sqrt(t_square) + 0.5);
    }
    else if constexpr (Kind == kTQGGradientFunctionConical)
    {
        (void)wrap;
        int64_t t_angle = ConicalAngle(u, v);
        if (t_angle < 0)
            t_angle += 1608;
        // Scales 1608 steps to nearly 65535: a quarter turn is 402, and 402 · 10433 >> 8 is 16383.
        // Negative angles were first moved up by a turn so the result is not negative.
        return (t_angle * 10433) >> 8;
    }
    else if constexpr (Kind == kTQGGradientFunctionDiamond)
    {
        (void)wrap;
        return std::max(AbsoluteValue(u), AbsoluteValue(v));
    }
    else if constexpr (Kind == kTQGGradientFunctionSpiral)
    {
        (void)wrap;
        int64_t t_angle = ConicalAngle(u, v);
        // Shifts positive angles down a turn so that the angle is never above 0 and subtracting it
        // adds to the distance. A quarter turn, 402, becomes -1206 and contributes 49150; at
        // distance 20000 the sum 69150 leaves 3615 after the remainder.
        if (t_angle >= 1)
            t_angle -= 1608;
        int64_t t_distance = int64_t(std::sqrt(double(u) * double(u) + double(v) * double(v)) + 0.5);
        return (t_distance - ((t_angle * 10433) >> 8)) % 65535;
    }
    else if constexpr (Kind == kTQGGradientFunctionXY)
    {
        (void)wrap;
        // Dividing once by 65535 brings the product back to one unit per 65535: u = v = 13107
        // (0.2) gives 2621 (0.04). The clamped inputs keep the product below 2^62.
        return (AbsoluteValue(u) * AbsoluteValue(v)) / 65535;
    }
    else
    {
        (void)wrap;
        // The geometric mean of the two distances, which needs no rescaling because the root of a
        // product of two 65535-based values is itself 65535-based.
        return int64_t(std::sqrt(double(AbsoluteValue(u)) * double(AbsoluteValue(v))) + 0.5);
    }
}

// Shades one sample per pixel. Kind is a template argument so that Parameter's choice is settled
// at compile time, not in the pixel loop.
template <int Kind>
void SpanPlain(TQGGeneralizedGradientContext &context, int32_t x0, int32_t x1)
{
    bool t_wrap = (context.flags & kTQGGradientFlagWrap) != 0;
    uindex_t t_segment = 0;
    uint32_t *t_output = context.output_base;
    for (int32_t x = x0; x < x1; x++)
    {
        // Computed afresh from the device column, not accumulated: row_u belongs to x = 0, so a
        // span may start at any column.
        int64_t u = ClampCoordinate(int64_t(context.du_dx) * x + context.row_u);
        int64_t v = ClampCoordinate(int64_t(context.dv_dx) * x + context.row_v);
        int64_t t = context.ApplyOptions(Parameter<Kind>(u, v, t_wrap));
        // Blending between stops is done on unpremultiplied colours, so premultiplying has to come
        // last.
        t_output[x - x0] = Premultiply(context.ColorAt(t, t_segment));
    }
}

// Writes 2 · (x1 - x0) unpremultiplied samples in half-pixel steps: device column 10 gives sample
// columns 20 and 21, each advancing by half of du_dx and dv_dx.
template <int Kind>
void SampleRow(TQGGeneralizedGradientContext &context, int32_t x0, int32_t x1, int64_t row_u, int64_t row_v,
               uint32_t *r_samples)
{
    bool t_wrap = (context.flags & kTQGGradientFlagWrap) != 0;
    int64_t t_du_dx = context.du_dx / 2;
    int64_t t_dv_dx = context.dv_dx / 2;
    uindex_t t_segment = 0;
    for (int64_t x = int64_t(x0) * 2; x < int64_t(x1) * 2; x++)
    {
        int64_t u = ClampCoordinate(t_du_dx * x + row_u);
        int64_t v = ClampCoordinate(t_dv_dx * x + row_v);
        *r_samples++ = context.ColorAt(context.ApplyOptions(Parameter<Kind>(u, v, t_wrap)), t_segment);
    }
}

// Four samples a pixel (two rows of two), averaged unpremultiplied.
template <int Kind>
void SpanFiltered(TQGGeneralizedGradientContext &context, int32_t x0, int32_t x1)
{
    int32_t t_width = x1 - x0;
    // scratch must hold four entries per pixel, which ShadeSpan ensures before the call: the upper
    // sample row fills the first half, the row half a pixel below it the second.
    uint32_t *t_first = context.scratch;
    uint32_t *t_second = context.scratch + size_t(t_width) * 2;
    SampleRow<Kind>(context, x0, x1, context.row_u, context.row_v, t_first);
    SampleRow<Kind>(context, x0, x1, context.row_u + context.du_dy / 2, context.row_v + context.dv_dy / 2, t_second);
    for (int32_t i = 0; i < t_width; i++)
    {
        uint32_t t_samples[4] = {t_first[2 * i], t_first[2 * i + 1], t_second[2 * i], t_second[2 * i + 1]};
        uint32_t t_rb = 0;
        uint32_t t_ag = 0;
        for (uint32_t t_sample : t_samples)
        {
            t_rb += t_sample & 0x00FF00FF;
            t_ag += (t_sample >> 8) & 0x00FF00FF;
        }
        // Four 8-bit values add up to at most 1020, which fits a 16-bit lane. After the shift the
        // mask removes the bits that slid down from the upper lane.
        uint32_t t_average = ((t_ag >> 2) & 0x00FF00FF) << 8 | ((t_rb >> 2) & 0x00FF00FF);
        context.output_base[i] = Premultiply(t_average);
    }
}

// Indexed by the paint's function number, so the order must follow the kTQGGradientFunction
// constants that Parameter tests; Setup checks the range first.
const TQGGeneralizedGradientContext::SpanFunction kPlainSpans[7] = {
    SpanPlain<0>, SpanPlain<1>, SpanPlain<2>, SpanPlain<3>, SpanPlain<4>, SpanPlain<5>, SpanPlain<6>,
};

// Must keep the same order as kPlainSpans, since Setup uses one index for both.
const TQGGeneralizedGradientContext::SpanFunction kFilteredSpans[7] = {
    SpanFiltered<0>, SpanFiltered<1>, SpanFiltered<2>, SpanFiltered<3>,
    SpanFiltered<4>, SpanFiltered<5>, SpanFiltered<6>,
};

bool IsInvertible(const TQGAffineTransform &transform)
{
    // Worked out in double to avoid float overflow; the finiteness test also turns away NaN, which
    // would pass the comparison with zero.
    double t_determinant = double(transform.a) * transform.d - double(transform.b) * transform.c;
    return t_determinant != 0.0 && std::isfinite(t_determinant);
}

// Shades by mapping pixels back to gradient space and turning their angle into a ramp position. It
// carries no state between rows. The paint is held by plain reference, so the shader that retains
// it must outlive the context.
class SweepGradientContext : public TQGShaderContext
{
public:
    SweepGradientContext(const TQGSweepGradientPaint &paint, const cairo_matrix_t &inverse)
        : m_paint(paint), m_inverse(inverse) {}

    void ShadeSpan(int32_t x, int32_t y, uint32_t *destination, int32_t count) override
    {
        const TQGColorRamp &t_ramp = *m_paint.GetRamp();
        TQGPoint t_centre = m_paint.GetCentre();
        for (int32_t i = 0; i < count; i++)
        {
            // Half a pixel is added so that the colour is taken at the pixel's centre.
            double t_x = double(x + i) + 0.5;
            double t_y = double(y) + 0.5;
            cairo_matrix_transform_point(&m_inverse, &t_x, &t_y);
            // atan2 gives -0.5..0.5 of a turn, and adding 1 to negative values yields 0..1. A
            // point at offset (0, -1) gives -0.25 and so 0.75.
            double t_turns = std::atan2(t_y - t_centre.y, t_x - t_centre.x) / (2.0 * std::numbers::pi);
            if (t_turns < 0.0)
                t_turns += 1.0;
            destination[i] = TQGColorRampEvaluate(t_ramp, t_turns);
        }
    }

private:
    const TQGSweepGradientPaint &m_paint;
    cairo_matrix_t m_inverse;
};

}  // namespace

TQGShaderContext::~TQGShaderContext() = default;

bool TQGShaderCreatePattern(TQGShader *shader, const TQGAffineTransform &device_transform,
                            const TQGIntegerRectangle &device_area, cairo_pattern_t *&r_pattern)
{
    if (shader == nullptr)
        return false;
    auto *t_data = new (std::nothrow) ShaderPatternData{shader, device_transform, device_area, 1};
    if (t_data == nullptr)
        return false;
    // The pattern's own reference to the shader, given back by FinishShaderPattern or by the
    // failure path below.
    shader->Retain();

    cairo_pattern_t *t_pattern = cairo_pattern_create_raster_source(t_data, CAIRO_CONTENT_COLOR_ALPHA,
                                                                    std::max(device_area.width, 0),
                                                                    std::max(device_area.height, 0));
    if (cairo_pattern_status(t_pattern) != CAIRO_STATUS_SUCCESS)
    {
        // The finish callback is not installed yet, so destroying the pattern does not free the
        // holder; the reference and the memory are undone by hand.
        cairo_pattern_destroy(t_pattern);
        shader->Release();
        delete t_data;
        return false;
    }
    cairo_raster_source_pattern_set_acquire(t_pattern, AcquireShaderSurface, ReleaseShaderSurface);
    cairo_raster_source_pattern_set_copy(t_pattern, CopyShaderPattern);
    // From here the holder belongs to the pattern: destroying the pattern runs
    // FinishShaderPattern, so it must not be deleted directly any more.
    cairo_raster_source_pattern_set_finish(t_pattern, FinishShaderPattern);
    // Pattern space is device space moved so that the area starts at its
    // origin. A singular device transform draws no area, so any matrix serves.
    if (IsInvertible(device_transform))
    {
        cairo_matrix_t t_matrix = TQGAffineTransformToCairoMatrix(device_transform);
        // The shift is applied after the device transform, hence straight to the translation: with
        // device_area.x = 100, device column 105 reads pattern column 5.
        t_matrix.x0 -= device_area.x;
        t_matrix.y0 -= device_area.y;
        cairo_pattern_set_matrix(t_pattern, &t_matrix);
    }
    // Pattern pixels coincide with device pixels, so nearest sampling passes the shaded values
    // through without blending neighbours.
    cairo_pattern_set_filter(t_pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(t_pattern, CAIRO_EXTEND_NONE);
    r_pattern = t_pattern;
    return true;
}

// Generalized gradient

TQGGeneralizedGradientShader::TQGGeneralizedGradientShader(const TQGGeneralizedGradientPaint *paint) : m_paint(paint)
{
    // Counting needs a non-const pointer; the cast is used for Retain and Release, and the paint
    // is otherwise read through the const one.
    const_cast<TQGGeneralizedGradientPaint *>(m_paint)->Retain();
}

TQGGeneralizedGradientShader::~TQGGeneralizedGradientShader()
{
    const_cast<TQGGeneralizedGradientPaint *>(m_paint)->Release();
}

// False means just that the allocation failed. On success the caller owns the context and must
// delete it.
bool TQGGeneralizedGradientShader::CreateContext(const TQGAffineTransform &device_transform,
                                                 TQGShaderContext *&r_context) const
{
    auto *t_context = new (std::nothrow) TQGGeneralizedGradientContext;
    if (t_context == nullptr)
        return false;
    // A failed set-up still answers the context: it draws nothing.
    t_context->Setup(*m_paint, device_transform);
    r_context = t_context;
    return true;
}

// Builds the table in two passes because a slope needs the next stop's position. An empty ramp is
// refused, which ColorAt relies on. On success the caller owns the array; on failure r_table is
// left alone.
bool TQGGradientTableCreate(const TQGColorRamp &ramp, TQGGradientTableEntry *&r_table)
{
    uindex_t t_count = ramp.GetCount();
    if (t_count == 0)
        return false;
    TQGGradientTableEntry *t_table = nullptr;
    if (!TQMemoryAllocateZeroedArray(t_count, t_table))
        return false;
    // The ramp keeps its positions within 0..1 and in order, so every
    // weight stays within 0..255.
    for (uindex_t i = 0; i < t_count; i++)
    {
        // Truncated to an integer: a stop at 0.5 lands on 32767. Stops that are very close
        // together can therefore end up at the same position.
        t_table[i].position = int32_t(ramp.GetPositions()[i] * 65535.0f);
        t_table[i].color = ramp.GetColors()[i];
        t_table[i].output_color = t_table[i].color;
    }
    for (uindex_t i = 0; i < t_count; i++)
    {
        // Equal positions would divide by zero. The fallback slope has no effect on colour, since
        // ColorAt can meet an empty segment only at distance 0. For stops at 0 and 32767 the slope
        // is 130563.
        if (i + 1 < t_count && t_table[i + 1].position != t_table[i].position)
            t_table[i].slope = 0xFF000000u / uint32_t(t_table[i + 1].position - t_table[i].position);
        else
            t_table[i].slope = 0xFF00;
    }
    r_table = t_table;
    return true;
}

TQGGeneralizedGradientContext::~TQGGeneralizedGradientContext()
{
    // The context owns these two arrays; output_base points into the caller's pixels and is not
    // freed.
    TQMemoryFreeArray(scratch);
    TQMemoryFreeArray(table);
}

// Derives the integer inverse transform, the row start and the span function. span_function is set
// last, so an early return leaves it null and ShadeSpan does nothing.
bool TQGGeneralizedGradientContext::Setup(const TQGGeneralizedGradientPaint &paint,
                                          const TQGAffineTransform &device_transform)
{
    TQGAffineTransform t_combined = TQGAffineTransformConcat(device_transform, paint.GetTransform());
    int64_t a = TruncateEntry(t_combined.a);
    int64_t b = TruncateEntry(t_combined.b);
    int64_t c = TruncateEntry(t_combined.c);
    int64_t d = TruncateEntry(t_combined.d);
    int64_t tx = TruncateEntry(t_combined.tx);
    int64_t ty = TruncateEntry(t_combined.ty);

    if (!TQGGradientTableCreate(*paint.GetRamp(), table))
        return false;
    table_count = paint.GetRamp()->GetCount();

    flags = 0;
    if (paint.GetMirror())
        flags |= kTQGGradientFlagMirror;
    if (paint.GetWrap())
        flags |= kTQGGradientFlagWrap;
    if (paint.GetFilter() != 0)
        flags |= kTQGGradientFlagFilter;
    repeats = paint.GetRepeats();
    origin_x = int32_t(tx);
    origin_y = int32_t(ty);

    // In 64 bits: a scale above 32767 would overflow 32-bit products.
    int64_t t_determinant = b * c - a * d;
    // No inverse exists, also when truncation has reduced the entries to zero. With u and v at 0
    // everywhere, the whole area takes the first stop's colour.
    if (t_determinant == 0)
    {
        du_dx = du_dy = dv_dx = dv_dy = 0;
        u_offset = v_offset = 0;
    }
    else
    {
        // The determinant has the opposite sign to the usual a·d - b·c, which explains the minus
        // signs. With a = d = 100, b = c = 0 and tx = 50 it is -10000, du_dx is 655 and u_offset
        // is -32767, so u is near 0 at column 50 and near 65535 at column 150.
        du_dx = ClampToInt32(-(d * 65535) / t_determinant);
        du_dy = ClampToInt32(c * 65535 / t_determinant);
        dv_dx = ClampToInt32(b * 65535 / t_determinant);
        dv_dy = ClampToInt32(-(a * 65535) / t_determinant);
        u_offset = ((d * tx - ty * c) * 65535) / t_determinant;
        v_offset = -(((tx * b - a * ty) * 65535) / t_determinant);
    }

    // Sample at pixel centres, or at the first of four sub-samples.
    int32_t t_shift = (flags & kTQGGradientFlagFilter) != 0 ? 2 : 1;
    // With du_dx = 400 and du_dy = 0 a plain span starts 200 in, the pixel's middle. A filtered
    // one starts 100 in, and SampleRow's half step puts its second sample at 300.
    u_offset += (int64_t(du_dx) + du_dy) >> t_shift;
    v_offset += (int64_t(dv_dx) + dv_dy) >> t_shift;
    row_u = u_offset;
    row_v = v_offset;
    // row_u and row_v now describe row 0, so last_y must be 0 for ShadeSpan's first step to be
    // right.
    last_y = 0;

    int32_t t_kind = paint.GetFunction();
    // Guards the index into the seven-entry span tables.
    if (t_kind < 0 || t_kind > kTQGGradientFunctionSqrtXY)
        return false;
    span_function = (flags & kTQGGradientFlagFilter) != 0 ? kFilteredSpans[t_kind] : kPlainSpans[t_kind];
    return true;
}

int64_t TQGGeneralizedGradientContext::ApplyOptions(int64_t c) const
{
    int64_t g = repeats;
    bool t_wrap = (flags & kTQGGradientFlagWrap) != 0;
    if ((flags & kTQGGradientFlagMirror) == 0)
    {
        // The mask wraps negative values as well: -1 becomes 0xFFFF. Repeats then apply strictly
        // inside the ramp, so both ends keep their colours: three repeats of 30000 give 90000,
        // which wraps to 24464.
        int64_t t = t_wrap ? (c & 0xFFFF) : c;
        if (t >= 1 && t <= 0xFFFE && g >= 2)
            t = (g * t) & 0xFFFF;
        return t;
    }
    // Outside the ramp just the side matters, because ColorAt clamps to an end stop: returning -c
    // selects the first stop, returning c the last.
    if (!t_wrap)
    {
        // Beyond the end the last copy ran forwards (odd count, and a single
        // copy) or backwards (even count).
        if (c > 0xFFFE)
            return (g >= 2 && (g & 1) == 0) ? -c : c;
        if (c <= 0 || g < 2)
            return c;
        // With two repeats, 40000 becomes 80000, which lies on the backward run and folds to
        // 51071.
        return Fold(g * c);
    }
    // Only the low 17 bits of the product matter, and those survive the
    // wrap-around of unsigned arithmetic.
    return g < 2 ? Fold(c) : Fold(int64_t(uint64_t(g) * uint64_t(c)));
}

uint32_t TQGGeneralizedGradientContext::ColorAt(int64_t t, uindex_t &x_segment) const
{
    const TQGGradientTableEntry *t_table = table;
    // Relies on table_count being at least 1. With a single stop one of the two tests below is
    // bound to return.
    uindex_t t_last = table_count - 1;
    if (t <= t_table[0].position)
        return t_table[0].output_color;
    if (t >= t_table[t_last].position)
        return t_table[t_last].output_color;
    // Here there are at least two stops and position[0] < t < position[last].
    uindex_t i = x_segment < t_last ? x_segment : t_last - 1;
    // Walks from the segment the previous pixel used, backwards and then forwards, so neighbouring
    // pixels seldom need more than a step or two. A stale index costs time but does not change the
    // result.
    while (i > 0 && t < t_table[i].position)
        i -= 1;
    while (i + 1 < t_last && t > t_table[i + 1].position)
        i += 1;
    x_segment = i;
    // The product is taken in 64 bits and its top byte is the weight: 16383 into a segment of
    // slope 130563 gives 127. The cap keeps to the range that Interpolate requires.
    uint32_t t_weight = uint32_t((uint64_t(t - t_table[i].position) * t_table[i].slope) >> 24);
    if (t_weight > 255)
        t_weight = 255;
    return Interpolate(t_table[i].output_color, t_table[i + 1].output_color, t_weight);
}

// Moves the row start by the difference from the last row, so rows may come in any order, even
// backwards. For first row 40 the step is 40 · du_dy.
void TQGGeneralizedGradientContext::ShadeSpan(int32_t x, int32_t y, uint32_t *destination, int32_t count)
{
    if (span_function == nullptr || count <= 0)
        return;
    int64_t t_dy = int64_t(y) - last_y;
    last_y = y;
    row_u += t_dy * du_dy;
    row_v += t_dy * dv_dy;
    // Cleared first, so the span stays transparent if the scratch memory cannot be had.
    std::memset(destination, 0, size_t(count) * sizeof(uint32_t));
    output_base = destination;
    if ((flags & kTQGGradientFlagFilter) != 0 && scratch_capacity < uindex_t(count) * 2)
    {
        // scratch_capacity counts the samples of one sub-row, while the array holds two: 100
        // pixels need a capacity of 200 and 400 entries. It is updated after the resize succeeds,
        // and the buffer never shrinks.
        uindex_t t_allocated = scratch_capacity * 2;
        if (!TQMemoryResizeZeroedArray(uindex_t(count) * 4, scratch, t_allocated))
            return;
        scratch_capacity = uindex_t(count) * 2;
    }
    span_function(*this, x, x + count);
}

// Sweep gradient

TQGSweepGradientShader::TQGSweepGradientShader(const TQGSweepGradientPaint *paint) : m_paint(paint)
{
    const_cast<TQGSweepGradientPaint *>(m_paint)->Retain();
}

TQGSweepGradientShader::~TQGSweepGradientShader()
{
    const_cast<TQGSweepGradientPaint *>(m_paint)->Release();
}

bool TQGSweepGradientShader::CreateContext(const TQGAffineTransform &device_transform, TQGShaderContext *&r_context) const
{
    TQGAffineTransform t_combined = TQGAffineTransformConcat(device_transform, m_paint->GetTransform());
    cairo_matrix_t t_inverse = TQGAffineTransformToCairoMatrix(t_combined);
    // A singular transform has no inverse; returning false makes AcquireShaderSurface leave the
    // area transparent.
    if (cairo_matrix_invert(&t_inverse) != CAIRO_STATUS_SUCCESS)
        return false;
    auto *t_context = new (std::nothrow) SweepGradientContext(*m_paint, t_inverse);
    if (t_context == nullptr)
        return false;
    r_context = t_context;
    return true;
}

uint32_t TQGColorRampEvaluate(const TQGColorRamp &ramp, double t)
{
    const float *t_positions = ramp.GetPositions();
    const uint32_t *t_colors = ramp.GetColors();
    uindex_t t_count = ramp.GetCount();
    // Written as a negated test so that NaN also becomes 0.
    if (!(t > 0.0))
        t = 0.0;
    if (t > 1.0)
        t = 1.0;

    double t_previous = 0.0;
    // The ramp must have at least one stop. This first colour also serves for t before the first
    // position.
    uint32_t t_color = t_colors[0];
    for (uindex_t i = 0; i < t_count; i++)
    {
        double t_position = t_positions[i];
        // The strict comparison lets the later of two stops at the same position win when t equals
        // it. It also means t_previous <= t < t_position, so the division below cannot be by zero.
        if (t < t_position)
        {
            if (i == 0)
                break;
            double t_fraction = (t - t_previous) / (t_position - t_previous);
            uint32_t t_from = t_colors[i - 1];
            uint32_t t_to = t_colors[i];
            uint32_t t_mixed = 0;
            for (int t_shift = 0; t_shift < 32; t_shift += 8)
            {
                double t_a = double((t_from >> t_shift) & 0xff);
                double t_b = double((t_to >> t_shift) & 0xff);
                // Rounds each channel to nearest; the blend lies between two bytes, so it cannot
                // spill into the next channel. With stops at 0.2 and 0.6, t = 0.5 gives a fraction
                // of 0.75, and a channel going from 0 to 200 becomes 150.
                t_mixed |= uint32_t(t_a + (t_b - t_a) * t_fraction + 0.5) << t_shift;
            }
            t_color = t_mixed;
            break;
        }
        t_color = t_colors[i];
        t_previous = t_position;
    }
    return Premultiply(t_color);
}
