// Paints, colour ramps, dashes, blend modes, the stipple mask and the
// library's shared default paint.

#include "graphics/paint.h"

#include "foundation/memory.h"
#include "graphics/gradient-shader.h"
#include "graphics/platform-text.h"
#include "graphics/text-cache.h"

#include <cmath>
#include <initializer_list>
#include <new>

namespace
{

// Turns paint objects into what Cairo draws with: a creator builds a reference-counted paint, and
// its Apply later fills a TQGRenderPaint with either a plain colour or a Cairo pattern, which
// TQGRenderPaintSetSource then puts on a context. Gradient paints share a counted colour ramp,
// whose stops are put in order once, when the ramp is made. Patterns are checked against the
// device transform before they are accepted, because an error on a Cairo context cannot be undone.
// The default fill paint is the state shared here: TQGraphicsInitialize sets it and
// TQGraphicsFinalize drops it.
TQGPaint *s_default_fill_paint = nullptr;

// Indexed by blend mode 0-27.
const cairo_operator_t kBlendOperators[28] = {
    CAIRO_OPERATOR_CLEAR,         CAIRO_OPERATOR_OVER,          CAIRO_OPERATOR_OVER,
    CAIRO_OPERATOR_IN,            CAIRO_OPERATOR_OUT,           CAIRO_OPERATOR_ATOP,
    CAIRO_OPERATOR_DEST_OVER,     CAIRO_OPERATOR_DEST_IN,       CAIRO_OPERATOR_DEST_OUT,
    CAIRO_OPERATOR_DEST_ATOP,     CAIRO_OPERATOR_XOR,           CAIRO_OPERATOR_ADD,
    CAIRO_OPERATOR_ADD,           CAIRO_OPERATOR_MULTIPLY,      CAIRO_OPERATOR_SCREEN,
    CAIRO_OPERATOR_OVERLAY,       CAIRO_OPERATOR_DARKEN,        CAIRO_OPERATOR_LIGHTEN,
    CAIRO_OPERATOR_COLOR_DODGE,   CAIRO_OPERATOR_COLOR_BURN,    CAIRO_OPERATOR_SOFT_LIGHT,
    CAIRO_OPERATOR_HARD_LIGHT,    CAIRO_OPERATOR_DIFFERENCE,    CAIRO_OPERATOR_EXCLUSION,
    CAIRO_OPERATOR_HSL_HUE,       CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
    CAIRO_OPERATOR_HSL_LUMINOSITY,
};

// Maps 0..1 to a byte by truncation, not rounding: 0.5 gives 127.5 and so 127. Values out of range
// are clamped.
uint8_t PackChannel(float value)
{
    float t_scaled = value * 255.0f;
    // NaN must be caught before the cast, since converting it to an integer is undefined; it
    // counts as full, like anything from 1.0 up.
    if (std::isnan(t_scaled) || t_scaled >= 255.0f)
        return 255;
    if (t_scaled <= 0.0f)
        return 0;
    return uint8_t(t_scaled);
}

cairo_extend_t TileToExtend(int32_t tile)
{
    switch (tile)
    {
    case kTQGGradientTileModeMirror:
        return CAIRO_EXTEND_REFLECT;
    case kTQGGradientTileModeRepeat:
        return CAIRO_EXTEND_REPEAT;
    // Clamp and unknown tile values both hold the end colours outwards.
    default:
        return CAIRO_EXTEND_PAD;
    }
}

// Pixman samples a pattern through its device-to-pattern matrix in 16.16
// fixed point. Cairo turns a matrix beyond that range into an error on the
// drawing that can never be cleared, so such a pattern must not be drawn.
bool FitsPixman(const cairo_matrix_t &pattern_matrix, const TQGAffineTransform &device_transform)
{
    // Builds the whole device-to-pattern matrix: the inverted device transform takes pixels to
    // user space, then pattern_matrix takes those to pattern space. A singular device transform
    // has no such matrix, so it fails.
    cairo_matrix_t t_total = TQGAffineTransformToCairoMatrix(device_transform);
    if (cairo_matrix_invert(&t_total) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_matrix_multiply(&t_total, &t_total, &pattern_matrix);
    // A whole-pixel shift is handed to pixman as an offset instead.
    if (t_total.xx == 1.0 && t_total.yx == 0.0 && t_total.xy == 0.0 && t_total.yy == 1.0 &&
        t_total.x0 == std::floor(t_total.x0) && t_total.y0 == std::floor(t_total.y0))
        return std::fabs(t_total.x0) < 1e9 && std::fabs(t_total.y0) < 1e9;
    // Each entry must lie within the signed 16-bit integer part. With unit scale, a shift of 40000
    // passes the whole-pixel test above, while 40000.5 reaches this loop and is refused. The
    // negated comparison also refuses NaN.
    const double kLimit = 32767.0;
    for (double t_value : {t_total.xx, t_total.yx, t_total.xy, t_total.yy, t_total.x0, t_total.y0})
        if (!(std::fabs(t_value) < kLimit))
            return false;
    return true;
}

// Cairo's pattern matrix maps user space to pattern space: the inverse of a
// transform that maps the pattern's own space to user space.
bool SetInverseMatrix(cairo_pattern_t *pattern, const TQGAffineTransform &transform,
                      const TQGAffineTransform &device_transform)
{
    cairo_matrix_t t_matrix = TQGAffineTransformToCairoMatrix(transform);
    // A transform that scales by 2 becomes a pattern matrix that scales by 0.5. On false the
    // pattern still belongs to the caller, who must destroy it.
    if (cairo_matrix_invert(&t_matrix) != CAIRO_STATUS_SUCCESS || !FitsPixman(t_matrix, device_transform))
        return false;
    cairo_pattern_set_matrix(pattern, &t_matrix);
    return cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
}

// Takes over the caller's reference to pattern, which may be null, and drops the one held before.
// Passing the pattern already held, without an extra reference, would destroy it before it is
// stored again.
void SetRenderPattern(TQGRenderPaint &x_paint, cairo_pattern_t *pattern)
{
    if (x_paint.pattern != nullptr)
        cairo_pattern_destroy(x_paint.pattern);
    x_paint.pattern = pattern;
}

// Consumes the shader reference it is given. A null shader is the result of a failed nothrow
// allocation in the caller, so it is reported as an ordinary failure, and x_paint then keeps its
// old pattern.
bool ApplyShader(TQGShader *shader, TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                 const TQGIntegerRectangle &device_area)
{
    if (shader == nullptr)
        return false;
    cairo_pattern_t *t_pattern = nullptr;
    bool t_success = TQGShaderCreatePattern(shader, device_transform, device_area, t_pattern);
    // Released before the result is looked at, so that the failing path does not leak the shader.
    shader->Release();
    if (!t_success)
        return false;
    SetRenderPattern(x_paint, t_pattern);
    return true;
}

// Gives the creators one way to report a failed nothrow new: false, with r_paint left untouched.
template <typename T>
bool Deliver(T *paint, TQGPaint *&r_paint)
{
    if (paint == nullptr)
        return false;
    r_paint = paint;
    return true;
}

}  // namespace

cairo_operator_t TQGBlendModeToCairoOperator(uint32_t mode)
{
    // Guards the table index. Since mode is unsigned, a negative value converted to it becomes
    // huge and also falls back to OVER.
    if (mode > kTQGBlendModeLuminosity)
        return CAIRO_OPERATOR_OVER;
    return kBlendOperators[mode];
}

// True for operators that change the target even where the source has no coverage, so a drawing
// with one of them reaches the whole clip. CLEAR is not among them, because Cairo keeps it within
// the drawn shape.
bool TQGBlendModeIsUnbounded(uint32_t mode)
{
    switch (TQGBlendModeToCairoOperator(mode))
    {
    case CAIRO_OPERATOR_IN:
    case CAIRO_OPERATOR_OUT:
    case CAIRO_OPERATOR_DEST_IN:
    case CAIRO_OPERATOR_DEST_ATOP:
        return true;
    default:
        return false;
    }
}

cairo_filter_t TQGImageFilterToCairoFilter(int32_t filter)
{
    switch (filter)
    {
    case kTQGImageFilterLow:
        return CAIRO_FILTER_BILINEAR;
    case kTQGImageFilterMedium:
        return CAIRO_FILTER_GOOD;
    case kTQGImageFilterHigh:
        return CAIRO_FILTER_BEST;
    // No filtering and unknown values both take the nearest pixel.
    default:
        return CAIRO_FILTER_NEAREST;
    }
}

// Back to opaque black with no pattern, dropping the pattern reference. The struct must already be
// initialised, as its old pattern pointer is read.
void TQGRenderPaintReset(TQGRenderPaint &x_paint)
{
    SetRenderPattern(x_paint, nullptr);
    x_paint.color = 0xff000000;
    x_paint.filter = kTQGImageFilterNone;
}

// Returns the alpha the caller still has to apply when drawing. A pattern cannot carry the paint
// colour's alpha, so it is handed back: 0x80000000 gives 128/255, about 0.5. A plain colour
// already has its alpha in the source, so the answer is 1.0; returning it again would apply it
// twice.
double TQGRenderPaintSetSource(const TQGRenderPaint &paint, cairo_t *cr)
{
    double t_alpha = double(paint.color >> 24) / 255.0;
    if (paint.pattern != nullptr)
    {
        cairo_set_source(cr, paint.pattern);
        return t_alpha;
    }
    cairo_set_source_rgba(cr, double((paint.color >> 16) & 0xff) / 255.0, double((paint.color >> 8) & 0xff) / 255.0,
                          double(paint.color & 0xff) / 255.0, t_alpha);
    return 1.0;
}

// Reference counting

TQGRefCounted::~TQGRefCounted() = default;

TQGRefCounted *TQGRefCounted::Retain()
{
    m_references += 1;
    return this;
}

// Deletes the object on the last release, so it must have come from new and must not be touched by
// the caller afterwards.
void TQGRefCounted::Release()
{
    m_references -= 1;
    if (m_references == 0)
        delete this;
}

// Paints

bool TQGSolidPaint::Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &, const TQGIntegerRectangle &) const
{
    // The old pattern has to go, because TQGRenderPaintSetSource prefers a pattern to the colour.
    SetRenderPattern(x_paint, nullptr);
    x_paint.color = m_color;
    return true;
}

// The image is not checked here; an invalid one makes Apply fail instead.
TQGPatternPaint::TQGPatternPaint(TQGImageRef image, const TQGAffineTransform &transform, int32_t filter)
    : m_image(TQGImageRetain(image)), m_transform(transform), m_filter(filter)
{
}

TQGPatternPaint::~TQGPatternPaint()
{
    TQGImageRelease(m_image);
}

// Tiles the image in both directions. The paint colour is left alone, so its alpha still fades the
// pattern. x_paint is changed only after the last check that can fail.
bool TQGPatternPaint::Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                            const TQGIntegerRectangle &) const
{
    if (!TQGImageIsValid(m_image))
        return false;
    cairo_surface_t *t_surface = TQGImageGetSurface(m_image);
    if (t_surface == nullptr)
        return false;
    // The pattern takes its own reference to the surface. If Cairo runs out of memory it returns a
    // pattern in an error state, which the status check in SetInverseMatrix catches.
    cairo_pattern_t *t_pattern = cairo_pattern_create_for_surface(t_surface);
    cairo_pattern_set_extend(t_pattern, CAIRO_EXTEND_REPEAT);
    if (!SetInverseMatrix(t_pattern, m_transform, device_transform))
    {
        cairo_pattern_destroy(t_pattern);
        return false;
    }
    // A filter outside the known range leaves the one already in x_paint, and the next line uses
    // whichever results.
    if (m_filter >= kTQGImageFilterNone && m_filter <= kTQGImageFilterHigh)
        x_paint.filter = m_filter;
    cairo_pattern_set_filter(t_pattern, TQGImageFilterToCairoFilter(x_paint.filter));
    SetRenderPattern(x_paint, t_pattern);
    return true;
}

// Colour ramps

TQGColorRamp::~TQGColorRamp()
{
    TQMemoryFreeArray(m_positions);
    TQMemoryFreeArray(m_colors);
}

// Copies the stops, so the caller's arrays may go afterwards. Null positions spread the colours
// evenly. The caller owns the reference returned in r_ramp.
bool TQGColorRampCreate(const float *positions, const uint32_t *colors, uindex_t count, TQGColorRamp *&r_ramp)
{
    // A ramp without stops has no colour to give at any parameter.
    if (count == 0 || colors == nullptr)
        return false;
    TQGColorRamp *t_ramp = new (std::nothrow) TQGColorRamp;
    if (t_ramp == nullptr)
        return false;
    if (!TQMemoryAllocateZeroedArray(count, t_ramp->m_positions) || !TQMemoryAllocateZeroedArray(count, t_ramp->m_colors))
    {
        delete t_ramp;
        return false;
    }
    t_ramp->m_count = count;
    // Positions are held the way every gradient reads them: within 0..1 and
    // non-decreasing, so that no segment runs backwards.
    float t_previous = 0.0f;
    for (uindex_t i = 0; i < count; i++)
    {
        // Five colours without positions land at 0, 0.25, 0.5, 0.75 and 1. A single one goes to 0,
        // which avoids dividing by zero.
        float t_position = positions != nullptr ? positions[i] : count > 1 ? float(i) / float(count - 1) : 0.0f;
        // Written as a negated test so that NaN also takes the previous position. Positions 0.2,
        // 0.1, 1.5 are stored as 0.2, 0.2, 1.0, and a negative first position becomes 0.
        if (!(t_position >= t_previous))
            t_position = t_previous;
        if (t_position > 1.0f)
            t_position = 1.0f;
        t_ramp->m_positions[i] = t_position;
        t_previous = t_position;
        t_ramp->m_colors[i] = colors[i];
    }
    r_ramp = t_ramp;
    return true;
}

// Takes four floats per colour, in the order red, green, blue, alpha, and packs them into a
// temporary array for TQGColorRampCreate.
bool TQGColorRampCreateWithFloatColors(const float *positions, const float *colors, uindex_t count, TQGColorRamp *&r_ramp)
{
    if (count == 0 || colors == nullptr)
        return false;
    uint32_t *t_packed = nullptr;
    if (!TQMemoryAllocateZeroedArray(count, t_packed))
        return false;
    for (uindex_t i = 0; i < count; i++)
    {
        const float *t_color = colors + size_t(i) * 4;
        t_packed[i] = TQGColorPack(t_color[0], t_color[1], t_color[2], t_color[3]);
    }
    bool t_success = TQGColorRampCreate(positions, t_packed, count, r_ramp);
    // Freed whatever the outcome, since the ramp holds its own copy.
    TQMemoryFreeArray(t_packed);
    return t_success;
}

// Gradient paints

TQGGradientPaint::TQGGradientPaint(TQGColorRamp *ramp, int32_t tile, const TQGAffineTransform &transform)
    : m_ramp(ramp), m_tile(tile), m_transform(transform)
{
    // Dereferences the ramp unchecked, which is why the creators refuse a null one first. The
    // caller keeps its own reference and must still release it.
    m_ramp->Retain();
}

TQGGradientPaint::~TQGGradientPaint()
{
    m_ramp->Release();
}

// Consumes pattern: it is either handed to x_paint or destroyed, so callers can pass a freshly
// made one and forget it. The first check also covers a pattern Cairo failed to create.
bool TQGGradientPaint::FinishPattern(cairo_pattern_t *pattern, const TQGAffineTransform &device_transform,
                                     TQGRenderPaint &x_paint) const
{
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS ||
        !SetInverseMatrix(pattern, m_transform, device_transform))
    {
        cairo_pattern_destroy(pattern);
        return false;
    }

    // The end colours are held out to 0 and 1, so that tiling repeats the
    // ramp as given rather than blending its last stop into its first.
    const float *t_positions = m_ramp->GetPositions();
    const uint32_t *t_colors = m_ramp->GetColors();
    uindex_t t_count = m_ramp->GetCount();
    for (uindex_t i = 0; i < t_count; i++)
    {
        double t_position = t_positions[i];
        uint32_t t_color = t_colors[i];
        auto t_add = [&](double offset) {
            cairo_pattern_add_color_stop_rgba(pattern, offset, double((t_color >> 16) & 0xff) / 255.0,
                                              double((t_color >> 8) & 0xff) / 255.0, double(t_color & 0xff) / 255.0,
                                              double(t_color >> 24) / 255.0);
        };
        // A ramp with stops at 0.25 and 0.75 gives Cairo stops at 0, 0.25, 0.75 and 1, the outer
        // two repeating the end colours. A ramp with a single stop passes both tests when it lies
        // strictly between 0 and 1.
        if (i == 0 && t_position > 0.0)
            t_add(0.0);
        t_add(t_position);
        if (i + 1 == t_count && t_position < 1.0)
            t_add(1.0);
    }
    cairo_pattern_set_extend(pattern, TileToExtend(m_tile));
    // Checked again because adding stops can run out of memory, which Cairo records on the
    // pattern.
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS)
    {
        cairo_pattern_destroy(pattern);
        return false;
    }
    SetRenderPattern(x_paint, pattern);
    return true;
}

bool TQGLinearGradientPaint::Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                                   const TQGIntegerRectangle &) const
{
    return FinishPattern(cairo_pattern_create_linear(m_start.x, m_start.y, m_end.x, m_end.y), device_transform,
                         x_paint);
}

bool TQGRadialGradientPaint::Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                                   const TQGIntegerRectangle &) const
{
    // Refuses zero, negative, NaN and infinite radii.
    if (!(m_radius > 0.0f) || !std::isfinite(m_radius))
        return false;
    return FinishPattern(cairo_pattern_create_radial(m_centre.x, m_centre.y, 0.0, m_centre.x, m_centre.y, m_radius),
                         device_transform, x_paint);
}

bool TQGTwoPointConicalGradientPaint::Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                                            const TQGIntegerRectangle &) const
{
    // Unlike the plain radial gradient, a zero radius is accepted here; negative and NaN radii are
    // not.
    if (!(m_start_radius >= 0.0f) || !(m_end_radius >= 0.0f))
        return false;
    return FinishPattern(cairo_pattern_create_radial(m_start_centre.x, m_start_centre.y, m_start_radius, m_end_centre.x,
                                                     m_end_centre.y, m_end_radius),
                         device_transform, x_paint);
}

bool TQGSweepGradientPaint::Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                                  const TQGIntegerRectangle &device_area) const
{
    // Cairo has no sweep pattern to create directly, so a shader makes one. It is given the device
    // area, which the linear and radial paints ignore.
    return ApplyShader(new (std::nothrow) TQGSweepGradientShader(this), x_paint, device_transform, device_area);
}

bool TQGGeneralizedGradientPaint::Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                                  const TQGIntegerRectangle &device_area) const
{
    return ApplyShader(new (std::nothrow) TQGGeneralizedGradientShader(this), x_paint, device_transform, device_area);
}

// Creators

uint32_t TQGColorPack(float red, float green, float blue, float alpha)
{
    // Each byte is widened to 32 unsigned bits before the shift; a plain uint8_t would promote to
    // int, and 255 << 24 overflows that. Red at half alpha packs to 0x7fff0000.
    return uint32_t(PackChannel(alpha)) << 24 | uint32_t(PackChannel(red)) << 16 | uint32_t(PackChannel(green)) << 8 |
           uint32_t(PackChannel(blue));
}

bool TQGPaintCreateWithNone(TQGPaint *&r_paint)
{
    // No paint is a null pointer and counts as success, so a true result does not promise an
    // object. TQGPaintRetain and TQGPaintRelease accept null for this reason.
    r_paint = nullptr;
    return true;
}

bool TQGPaintCreateWithColor(float red, float green, float blue, float alpha, TQGPaint *&r_paint)
{
    return Deliver(new (std::nothrow) TQGSolidPaint(TQGColorPack(red, green, blue, alpha)), r_paint);
}

bool TQGPaintCreateWithPattern(TQGImageRef image, const TQGAffineTransform &transform, int32_t filter, TQGPaint *&r_paint)
{
    return Deliver(new (std::nothrow) TQGPatternPaint(image, transform, filter), r_paint);
}

TQGPaint *TQGPaintRetain(TQGPaint *paint)
{
    if (paint != nullptr)
        paint->Retain();
    return paint;
}

void TQGPaintRelease(TQGPaint *paint)
{
    if (paint != nullptr)
        paint->Release();
}

bool TQGLinearGradientCreate(float start_x, float start_y, float end_x, float end_y, TQGColorRamp *ramp, int32_t tile,
                             const TQGAffineTransform &transform, TQGPaint *&r_paint)
{
    if (ramp == nullptr)
        return false;
    return Deliver(new (std::nothrow) TQGLinearGradientPaint({start_x, start_y}, {end_x, end_y}, ramp, tile, transform), r_paint);
}

bool TQGRadialGradientCreate(float centre_x, float centre_y, float radius, TQGColorRamp *ramp, int32_t tile,
                             const TQGAffineTransform &transform, TQGPaint *&r_paint)
{
    if (ramp == nullptr)
        return false;
    return Deliver(new (std::nothrow) TQGRadialGradientPaint({centre_x, centre_y}, radius, ramp, tile, transform), r_paint);
}

bool TQGTwoPointConicalGradientCreate(float start_x, float start_y, float start_radius, float end_x, float end_y,
                                      float end_radius, TQGColorRamp *ramp, int32_t tile,
                                      const TQGAffineTransform &transform, TQGPaint *&r_paint)
{
    if (ramp == nullptr)
        return false;
    return Deliver(new (std::nothrow) TQGTwoPointConicalGradientPaint({start_x, start_y}, start_radius, {end_x, end_y},
                                                                      end_radius, ramp, tile, transform),
                   r_paint);
}

bool TQGSweepGradientCreate(float centre_x, float centre_y, TQGColorRamp *ramp, int32_t tile,
                            const TQGAffineTransform &transform, TQGPaint *&r_paint)
{
    if (ramp == nullptr)
        return false;
    return Deliver(new (std::nothrow) TQGSweepGradientPaint({centre_x, centre_y}, ramp, tile, transform), r_paint);
}

bool TQGGeneralizedGradientCreate(int32_t function, TQGColorRamp *ramp, bool mirror, bool wrap, int32_t repeats,
                                  const TQGAffineTransform &transform, int32_t filter, TQGPaint *&r_paint)
{
    if (ramp == nullptr)
        return false;
    return Deliver(new (std::nothrow) TQGGeneralizedGradientPaint(function, ramp, mirror, wrap, repeats, transform, filter),
                   r_paint);
}

// Picks the simplest paint that can draw the request. Mirroring and repeats are unrolled into a
// longer ramp, so that a linear, radial or sweep gradient can draw them with ordinary tiling.
bool TQGGradientCreate(int32_t function, const float *positions, const uint32_t *colors, uindex_t count, bool mirror,
                       bool wrap, int32_t repeats, const TQGAffineTransform &transform, int32_t filter, TQGPaint *&r_paint)
{
    if (function < 0)
    {
        r_paint = nullptr;
        return true;
    }

    TQGColorRamp *t_ramp = nullptr;
    if (!TQGColorRampCreate(positions, colors, count, t_ramp))
        return false;

    // These cases go to the generalized paint, which receives mirror, wrap and repeats as given,
    // with no unrolling.
    if (function > kTQGGradientFunctionConical || filter != 0)
    {
        bool t_success = TQGGeneralizedGradientCreate(function, t_ramp, mirror, wrap, repeats, transform, filter, r_paint);
        t_ramp->Release();
        return t_success;
    }

    int32_t t_tile = wrap ? kTQGGradientTileModeRepeat : kTQGGradientTileModeClamp;
    // A negative repeat count would ask for a negative number of copies: it
    // draws like no repeats.
    int32_t t_copies = repeats > 0 ? repeats : 1;
    // The stretch of gradient space that one pass over the final ramp covers.
    float t_length = 1.0f;
    if (mirror || t_copies > 1)
    {
        int32_t t_multiple = t_copies;
        // With wrapping, one forward and one reversed copy are enough, as tiling supplies the
        // rest. Four repeats give a length of 2/4 = 0.5, so the pair fits twice into 0..1 and
        // makes four passes. The conical function is left out because a sweep takes no length: its
        // copies must all fit in one turn.
        if (wrap && mirror && function != kTQGGradientFunctionConical)
        {
            t_multiple = 2;
            t_length = 2.0f / float(t_copies);
        }

        // Multiplied in 64 bits so that a huge repeat count is caught by the UINT32_MAX test
        // rather than wrapping to a small allocation.
        uint64_t t_total = uint64_t(count) * uint64_t(t_multiple);
        float *t_positions = nullptr;
        uint32_t *t_colors = nullptr;
        uindex_t t_position_count = 0;
        uindex_t t_color_count = 0;
        bool t_success = t_total <= UINT32_MAX &&
                         TQMemoryResizeZeroedArray(uindex_t(t_total), t_positions, t_position_count) &&
                         TQMemoryResizeZeroedArray(uindex_t(t_total), t_colors, t_color_count);
        if (t_success)
        {
            // Read from the ramp, not from the arguments: positions may be null or out of order
            // there.
            const float *t_p = t_ramp->GetPositions();
            const uint32_t *t_c = t_ramp->GetColors();
            float t_g = 1.0f / float(t_multiple);
            for (int32_t i = 0; i < t_multiple; i++)
            {
                for (uindex_t j = 0; j < count; j++)
                {
                    size_t t_index = size_t(i) * count + j;
                    // Odd copies run backwards, in colour and in spacing. With two copies and
                    // stops at 0, 0.25 and 1, the second copy lands at 0.5, 0.875 and 1. Reading
                    // the source from its end keeps the positions rising.
                    if (mirror && (i & 1) != 0)
                    {
                        t_colors[t_index] = t_c[count - 1 - j];
                        t_positions[t_index] = float(i) * t_g + t_g * (1.0f - t_p[count - 1 - j]);
                    }
                    else
                    {
                        t_colors[t_index] = t_c[j];
                        t_positions[t_index] = float(i) * t_g + t_g * t_p[j];
                    }
                }
            }
            TQGColorRamp *t_expanded = nullptr;
            // Going through the creator again also clamps any rounding that pushes a position past
            // 1 or behind its neighbour.
            t_success = TQGColorRampCreate(t_positions, t_colors, uindex_t(t_total), t_expanded);
            if (t_success)
            {
                // The old ramp is let go only once the new one exists, so t_ramp stays valid for
                // the release on failure.
                t_ramp->Release();
                t_ramp = t_expanded;
            }
        }
        TQMemoryFreeArray(t_positions);
        TQMemoryFreeArray(t_colors);
        if (!t_success)
        {
            t_ramp->Release();
            return false;
        }
    }

    bool t_success;
    switch (function)
    {
    case kTQGGradientFunctionLinear:
        t_success = TQGLinearGradientCreate(0.0f, 0.0f, t_length, 0.0f, t_ramp, t_tile, transform, r_paint);
        break;
    case kTQGGradientFunctionRadial:
        t_success = TQGRadialGradientCreate(0.0f, 0.0f, t_length, t_ramp, t_tile, transform, r_paint);
        break;
    default:
        t_success = TQGSweepGradientCreate(0.0f, 0.0f, t_ramp, t_tile, transform, r_paint);
        break;
    }
    // The paint holds its own reference by now, so this drops only the local one; if creation
    // failed, it frees the ramp.
    t_ramp->Release();
    return t_success;
}

// Dashes

bool TQGDashesCreate(float phase, const float *lengths, uindex_t count, TQGDashes *&r_dashes)
{
    TQGDashes *t_dashes = nullptr;
    if (!TQMemoryNew(sizeof(TQGDashes), t_dashes))
        return false;
    if (count != 0)
    {
        // Null lengths are acceptable only with a count of 0, which stands for an unbroken line.
        if (lengths == nullptr || !TQMemoryAllocateZeroedArray(count, t_dashes->lengths))
        {
            TQMemoryDelete(t_dashes);
            return false;
        }
        for (uindex_t i = 0; i < count; i++)
            t_dashes->lengths[i] = lengths[i];
    }
    t_dashes->phase = phase;
    t_dashes->count = count;
    t_dashes->references = 1;
    r_dashes = t_dashes;
    return true;
}

TQGDashes *TQGDashesRetain(TQGDashes *dashes)
{
    if (dashes != nullptr)
        dashes->references += 1;
    return dashes;
}

void TQGDashesRelease(TQGDashes *dashes)
{
    if (dashes == nullptr)
        return;
    dashes->references -= 1;
    if (dashes->references != 0)
        return;
    TQMemoryFreeArray(dashes->lengths);
    TQMemoryDelete(dashes);
}

// Reads the old intervals pointer, so the effect must have been initialised before the first call.
void TQGDashEffectClear(TQGDashEffect &x_effect)
{
    TQMemoryFreeArray(x_effect.intervals);
    x_effect.intervals = nullptr;
    x_effect.count = 0;
    x_effect.offset = 0.0;
}

// Turns a dash list into one Cairo accepts. No dashes succeeds with an empty effect. On failure
// x_effect keeps its earlier contents, since it is replaced only at the end.
bool TQGDashesToCairoEffect(const TQGDashes *dashes, TQGDashEffect &x_effect)
{
    if (dashes == nullptr || dashes->count == 0)
    {
        TQGDashEffectClear(x_effect);
        return true;
    }

    uint64_t t_count = dashes->count;
    // An odd list swaps dashes and gaps on each pass, so its true period is two passes: 3, 1, 2
    // becomes 3, 1, 2, 3, 1, 2 with period 12. Reducing the phase by 6 instead would exchange
    // dashes and gaps.
    if ((t_count & 1) != 0)
        t_count *= 2;
    if (t_count > UINT32_MAX)
        return false;
    double *t_intervals = nullptr;
    if (!TQMemoryAllocateZeroedArray(uindex_t(t_count), t_intervals))
        return false;

    // Cairo puts the whole context into an error state on a dash it cannot
    // draw, so such a list is refused here instead.
    double t_total = 0.0;
    bool t_valid = std::isfinite(dashes->phase);
    for (uindex_t i = 0; i < t_count; i++)
    {
        double t_length = dashes->lengths[i % dashes->count];
        if (!(t_length >= 0.0) || !std::isfinite(t_length))
            t_valid = false;
        t_intervals[i] = t_length;
        t_total += t_length;
    }
    // Single zero lengths are allowed, but a total of zero is not: Cairo rejects it, and the fmod
    // below would divide by it.
    if (!t_valid || !(t_total > 0.0) || !std::isfinite(t_total))
    {
        TQMemoryFreeArray(t_intervals);
        return false;
    }

    // A phase outside one period is brought into it; a negative phase counts
    // backwards from the period's end.
    double t_phase = dashes->phase;
    if (t_phase < 0.0)
    {
        t_phase = -t_phase;
        if (t_phase > t_total)
            t_phase = std::fmod(t_phase, t_total);
        // With a period of 12, a phase of -5 becomes 7. A phase of -24 is reduced to 0 above and
        // gives 12 here, a whole period, which the next test turns into 0.
        t_phase = t_total - t_phase;
        if (t_phase == t_total)
            t_phase = 0.0;
    }
    else if (t_phase >= t_total)
        t_phase = std::fmod(t_phase, t_total);

    TQGDashEffectClear(x_effect);
    x_effect.intervals = t_intervals;
    x_effect.count = uindex_t(t_count);
    x_effect.offset = t_phase;
    return true;
}

void TQGDashEffectApply(const TQGDashEffect &effect, cairo_t *cr)
{
    // An empty effect passes a count of 0, which switches dashing off in Cairo, so applying it
    // also clears dashes set earlier.
    cairo_set_dash(cr, effect.intervals, int(effect.count), effect.offset);
}

// Stipple

bool TQGStippleMask(const TQGMask &source, TQGMask &r_result)
{
    // Reads one byte per pixel, so other mask formats are refused.
    if (source.format != kTQGMaskFormatEightBit)
        return false;
    // Widened first, because the difference of two 32-bit edges can overflow 32 bits. Inverted
    // bounds then count as empty.
    int64_t t_width = int64_t(source.right) - source.left;
    int64_t t_height = int64_t(source.bottom) - source.top;
    if (t_width < 0)
        t_width = 0;
    if (t_height < 0)
        t_height = 0;

    TQGMask t_result = source;
    t_result.image = nullptr;
    // Result rows are packed without padding, whatever the source's row_bytes.
    t_result.row_bytes = uint32_t(t_width);
    t_result.format = kTQGMaskFormatEightBit;
    // A mask without pixels succeeds with just its bounds and format, even when it is empty.
    if (source.image == nullptr)
    {
        r_result = t_result;
        return true;
    }

    uint64_t t_size = uint64_t(t_width) * uint64_t(t_height);
    // With pixels present, by contrast, an empty mask fails, as does one whose size exceeds 32
    // bits.
    if (t_size == 0 || t_size > UINT32_MAX || !TQGMaskAllocateImage(size_t(t_size), t_result.image))
        return false;
    for (int64_t i = 0; i < t_height; i++)
    {
        const uint8_t *t_source_row = source.image + size_t(i) * source.row_bytes;
        uint8_t *t_row = t_result.image + size_t(i) * size_t(t_width);
        // Keeps a checkerboard counted from the mask's own top-left corner, whose pixel is always
        // cleared. Source rows 9, 9, 0, 9 give 0, 255, 0, 255 in row 0 and 255, 0, 0, 0 in row 1.
        // Partial coverage becomes full.
        for (int64_t j = 0; j < t_width; j++)
            t_row[j] = (t_source_row[j] != 0 && ((i + j) & 1) != 0) ? 255 : 0;
    }
    r_result = t_result;
    return true;
}

// Library start and end

bool TQGraphicsInitialize()
{
    TQGPlatformTextInitialize();
    // Seeds the C random generator too.
    TQGTextCacheInitialize();
    TQGPaint *t_paint = new (std::nothrow) TQGSolidPaint(0xff000000);
    if (t_paint == nullptr)
        return false;
    // The new paint is made before the old one is released, so a repeated call replaces it without
    // a leak and a failed one keeps the old paint.
    TQGPaintRelease(s_default_fill_paint);
    s_default_fill_paint = t_paint;
    return true;
}

void TQGraphicsFinalize()
{
    TQGPaintRelease(s_default_fill_paint);
    // Cleared so that a later TQGraphicsInitialize or a second finalize does not release the same
    // paint again.
    s_default_fill_paint = nullptr;
    TQGPlatformTextFinalize();
    TQGTextCacheFinalize();
}

void TQGraphicsCompact()
{
    TQGTextCacheFlush();
}

// Borrowed: no reference is added, so a caller keeping it past TQGraphicsFinalize must retain it.
// Null before a successful start and after the end.
TQGPaint *TQGraphicsGetDefaultFillPaint()
{
    return s_default_fill_paint;
}
