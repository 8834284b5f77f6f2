// The library's own shaders, for what Cairo's gradients cannot draw: the
// generalized gradient (diamond, spiral, xy, sqrtxy, any kind with the
// supersampling filter) and the sweep gradient. A shader hands Cairo a
// raster-source pattern locked to device space; when a draw samples it a
// per-draw context shades the draw's device area a row at a time.
#pragma once

#include "graphics/paint.h"

#include <cairo.h>

#include <cstdint>

// One draw's worth of shading state.
class TQGShaderContext
{
public:
    virtual ~TQGShaderContext();
    // Writes count premultiplied ARGB pixels of device row y starting at
    // device column x.
    virtual void ShadeSpan(int32_t x, int32_t y, uint32_t *destination, int32_t count) = 0;
};

class TQGShader : public TQGRefCounted
{
public:
    // The context for drawing under device_transform (user space to device
    // pixels); false when none can be made.
    [[nodiscard]] virtual bool CreateContext(const TQGAffineTransform &device_transform, TQGShaderContext *&r_context) const = 0;
};

// A pattern that shades device_area (device pixels) and is transparent
// elsewhere: it must become the source while cr's matrix is
// device_transform. Shading happens when Cairo first samples the pattern in
// a draw. The pattern holds a reference to the shader for as long as Cairo
// keeps it or any copy.
[[nodiscard]] bool TQGShaderCreatePattern(TQGShader *shader, const TQGAffineTransform &device_transform,
                            const TQGIntegerRectangle &device_area, cairo_pattern_t *&r_pattern);

class TQGGeneralizedGradientShader : public TQGShader
{
public:
    // Retains the paint.
    explicit TQGGeneralizedGradientShader(const TQGGeneralizedGradientPaint *paint);
    ~TQGGeneralizedGradientShader() override;
    [[nodiscard]] bool CreateContext(const TQGAffineTransform &device_transform, TQGShaderContext *&r_context) const override;
    const TQGGeneralizedGradientPaint *GetPaint() const { return m_paint; }

private:
    const TQGGeneralizedGradientPaint *m_paint;
};

enum : uint8_t
{
    kTQGGradientFlagMirror = 1 << 0,
    kTQGGradientFlagWrap = 1 << 1,
    kTQGGradientFlagFilter = 1 << 2,
};

// One stop of the colour table: its position in units of 65535 per ramp, its
// colour (ARGB, which is also the order the span functions write), and the
// slope 0xFF000000 / (next position − position) that turns a distance into
// the segment into a weight 0..255 (0xFF00 for an empty or the last segment).
struct TQGGradientTableEntry
{
    int32_t position;
    uint32_t color;
    uint32_t output_color;
    uint32_t slope;
};

class TQGGeneralizedGradientContext : public TQGShaderContext
{
public:
    typedef void (*SpanFunction)(TQGGeneralizedGradientContext &context, int32_t x0, int32_t x1);

    ~TQGGeneralizedGradientContext() override;

    // The combined transform is device_transform after the paint's; the
    // span function stays null when the table cannot be made or the kind is
    // unknown, and nothing is drawn then.
    bool Setup(const TQGGeneralizedGradientPaint &paint, const TQGAffineTransform &device_transform);
    void ShadeSpan(int32_t x, int32_t y, uint32_t *destination, int32_t count) override;

    // Gradient parameter (0 = start of the ramp, 65535 = its end) to an
    // unpremultiplied colour, stepping the carried segment index.
    uint32_t ColorAt(int64_t t, uindex_t &x_segment) const;
    // The mirror, wrap and repeat options applied to a kind's raw parameter.
    int64_t ApplyOptions(int64_t c) const;

    TQGGradientTableEntry *table = nullptr;
    uint32_t *output_base = nullptr;
    SpanFunction span_function = nullptr;
    uindex_t table_count = 0;
    uindex_t scratch_capacity = 0;
    uint32_t *scratch = nullptr;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t repeats = 0;
    // The integer inverse transform, 65535 per gradient unit: gradient u of
    // device pixel (X, Y) is du_dx·X + du_dy·Y + u_offset.
    int32_t du_dx = 0;
    int32_t du_dy = 0;
    int32_t dv_dx = 0;
    int32_t dv_dy = 0;
    int64_t u_offset = 0;
    int64_t v_offset = 0;
    // Gradient coordinates at x = 0 of the last row shaded.
    int64_t row_u = 0;
    int64_t row_v = 0;
    int32_t last_y = 0;
    uint8_t flags = 0;
};

// The colour table of a ramp; false when it cannot be allocated.
[[nodiscard]] bool TQGGradientTableCreate(const TQGColorRamp &ramp, TQGGradientTableEntry *&r_table);

class TQGSweepGradientShader : public TQGShader
{
public:
    // Retains the paint.
    explicit TQGSweepGradientShader(const TQGSweepGradientPaint *paint);
    ~TQGSweepGradientShader() override;
    [[nodiscard]] bool CreateContext(const TQGAffineTransform &device_transform, TQGShaderContext *&r_context) const override;

private:
    const TQGSweepGradientPaint *m_paint;
};

// Interpolates a ramp at t (0..1, clamped) unpremultiplied, then
// premultiplies: the colour a native gradient gives at that parameter.
uint32_t TQGColorRampEvaluate(const TQGColorRamp &ramp, double t);
