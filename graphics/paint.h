// Paints (what a context fills and strokes with), the colour ramps of
// gradients, dash patterns, blend modes and their Cairo operators, the stipple
// mask, and the library's start and end with its shared default fill paint.
//
// Every paint is immutable after creation and reference counted with a plain
// integer (main thread only). Creators answer bool and hand a new object with
// one reference through their last argument; retain and release accept null.
#pragma once

#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/image.h"

#include <cairo.h>

#include <cstdint>

// Image sampling quality.
enum TQGImageFilter : int32_t
{
    kTQGImageFilterNone = 0,
    kTQGImageFilterLow = 1,
    kTQGImageFilterMedium = 2,
    kTQGImageFilterHigh = 3,
};

// Tiling of the native gradient paints.
enum TQGGradientTileMode : int32_t
{
    kTQGGradientTileModeClamp = 0,
    kTQGGradientTileModeMirror = 1,
    kTQGGradientTileModeRepeat = 2,
};

enum TQGGradientFunction : int32_t
{
    kTQGGradientFunctionLinear = 0,
    kTQGGradientFunctionRadial = 1,
    // Colour by angle about the centre.
    kTQGGradientFunctionConical = 2,
    kTQGGradientFunctionDiamond = 3,
    kTQGGradientFunctionSpiral = 4,
    kTQGGradientFunctionXY = 5,
    kTQGGradientFunctionSqrtXY = 6,
};

// 28 to 53 are the engine's legacy inks, drawn as source-over here.
enum TQGBlendMode : int32_t
{
    kTQGBlendModeClear = 0,
    kTQGBlendModeCopy = 1,
    kTQGBlendModeSourceOver = 2,
    kTQGBlendModeSourceIn = 3,
    kTQGBlendModeSourceOut = 4,
    kTQGBlendModeSourceAtop = 5,
    kTQGBlendModeDestinationOver = 6,
    kTQGBlendModeDestinationIn = 7,
    kTQGBlendModeDestinationOut = 8,
    kTQGBlendModeDestinationAtop = 9,
    kTQGBlendModeXor = 10,
    kTQGBlendModePlusDarker = 11,
    kTQGBlendModePlusLighter = 12,
    kTQGBlendModeMultiply = 13,
    kTQGBlendModeScreen = 14,
    kTQGBlendModeOverlay = 15,
    kTQGBlendModeDarken = 16,
    kTQGBlendModeLighten = 17,
    kTQGBlendModeColorDodge = 18,
    kTQGBlendModeColorBurn = 19,
    kTQGBlendModeSoftLight = 20,
    kTQGBlendModeHardLight = 21,
    kTQGBlendModeDifference = 22,
    kTQGBlendModeExclusion = 23,
    kTQGBlendModeHue = 24,
    kTQGBlendModeSaturation = 25,
    kTQGBlendModeColor = 26,
    kTQGBlendModeLuminosity = 27,
};

// The Cairo operator a blend mode is drawn with; any value above 27 (as
// unsigned) gives source-over.
cairo_operator_t TQGBlendModeToCairoOperator(uint32_t mode);
// True when the mode's Cairo operator changes pixels outside the drawn shape
// (within the clip): such modes must be drawn through the shape as clip or
// mask so that only covered pixels change.
[[nodiscard]] bool TQGBlendModeIsUnbounded(uint32_t mode);

// The Cairo sampling filter of an image filter (values outside 0-3 sample
// like 0).
cairo_filter_t TQGImageFilterToCairoFilter(int32_t filter);

// What a paint configures for one fill or stroke: Cairo's counterpart of a
// drawing paint. When pattern is set it is the source and the alpha byte of
// color scales it; otherwise color (ARGB, unpremultiplied) is the source.
struct TQGRenderPaint
{
    uint32_t color = 0xff000000;
    // One reference held; released by TQGRenderPaintReset.
    cairo_pattern_t *pattern = nullptr;
    // The sampling filter of image patterns; the pattern paint sets it.
    int32_t filter = kTQGImageFilterNone;
};

void TQGRenderPaintReset(TQGRenderPaint &x_paint);
// Makes the paint the source of cr; answers the alpha (0..1) still to be
// applied to the source (1 for a plain colour, whose alpha is in the source).
// Patterns are locked to cr's present user space, so the matrix must be the
// one the paint was applied for.
double TQGRenderPaintSetSource(const TQGRenderPaint &paint, cairo_t *cr);

class TQGRefCounted
{
public:
    TQGRefCounted() = default;
    TQGRefCounted(const TQGRefCounted &) = delete;
    TQGRefCounted &operator=(const TQGRefCounted &) = delete;
    virtual ~TQGRefCounted();

    TQGRefCounted *Retain();
    // Deletes the object when the last reference goes.
    void Release();
    int32_t GetReferences() const { return m_references; }

private:
    int32_t m_references = 1;
};

class TQGPaint : public TQGRefCounted
{
public:
    // Configures x_paint's colour or pattern for drawing under
    // device_transform (the context's total matrix at draw time, which Cairo
    // also has as its matrix when the source is set) into device_area (the
    // device pixels the draw can reach: clip bounds and shape bounds
    // intersected; the library's own shaders shade only these). False when
    // no pattern can be made (for example a gradient that cannot be drawn).
    [[nodiscard]] virtual bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const = 0;
};

class TQGSolidPaint : public TQGPaint
{
public:
    explicit TQGSolidPaint(uint32_t color) : m_color(color) {}
    [[nodiscard]] bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const override;
    uint32_t GetColor() const { return m_color; }

private:
    uint32_t m_color;
};

class TQGPatternPaint : public TQGPaint
{
public:
    // Retains the image.
    TQGPatternPaint(TQGImageRef image, const TQGAffineTransform &transform, int32_t filter);
    ~TQGPatternPaint() override;
    [[nodiscard]] bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const override;
    TQGImageRef GetImage() const { return m_image; }
    const TQGAffineTransform &GetTransform() const { return m_transform; }
    int32_t GetFilter() const { return m_filter; }

private:
    TQGImageRef m_image;
    TQGAffineTransform m_transform;
    int32_t m_filter;
};

// Stop positions (floats 0..1, in order) and unpremultiplied ARGB colours. A
// ramp always has at least one stop.
class TQGColorRamp : public TQGRefCounted
{
public:
    ~TQGColorRamp() override;
    const float *GetPositions() const { return m_positions; }
    const uint32_t *GetColors() const { return m_colors; }
    uindex_t GetCount() const { return m_count; }

private:
    friend bool TQGColorRampCreate(const float *, const uint32_t *, uindex_t, TQGColorRamp *&);
    TQGColorRamp() = default;
    float *m_positions = nullptr;
    uint32_t *m_colors = nullptr;
    uindex_t m_count = 0;
};

// Copies both arrays, the positions held within 0..1 and non-decreasing (a
// stop before its predecessor moves up to it); null positions spread the
// stops evenly. False for no stops (count 0) or null colours.
[[nodiscard]] bool TQGColorRampCreate(const float *positions, const uint32_t *colors, uindex_t count, TQGColorRamp *&r_ramp);
// colors holds count quadruples red, green, blue, alpha (0..1), packed like
// solid colours.
[[nodiscard]] bool TQGColorRampCreateWithFloatColors(const float *positions, const float *colors, uindex_t count, TQGColorRamp *&r_ramp);

class TQGGradientPaint : public TQGPaint
{
public:
    ~TQGGradientPaint() override;
    TQGColorRamp *GetRamp() const { return m_ramp; }
    int32_t GetTile() const { return m_tile; }
    // Maps the gradient's own space to user space.
    const TQGAffineTransform &GetTransform() const { return m_transform; }

protected:
    // Retains the ramp.
    TQGGradientPaint(TQGColorRamp *ramp, int32_t tile, const TQGAffineTransform &transform);
    // Sets up a Cairo gradient pattern with the ramp's stops, the tile mode
    // and the inverse of the transform; false when it cannot be drawn.
    // The pattern must be drawable under device_transform (the context's
    // total matrix at draw time).
    bool FinishPattern(cairo_pattern_t *pattern, const TQGAffineTransform &device_transform,
                       TQGRenderPaint &x_paint) const;

private:
    TQGColorRamp *m_ramp;
    int32_t m_tile;
    TQGAffineTransform m_transform;
};

class TQGLinearGradientPaint : public TQGGradientPaint
{
public:
    TQGLinearGradientPaint(TQGPoint start, TQGPoint end, TQGColorRamp *ramp, int32_t tile, const TQGAffineTransform &transform)
        : TQGGradientPaint(ramp, tile, transform), m_start(start), m_end(end) {}
    [[nodiscard]] bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const override;
    TQGPoint GetStart() const { return m_start; }
    TQGPoint GetEnd() const { return m_end; }

private:
    TQGPoint m_start;
    TQGPoint m_end;
};

class TQGRadialGradientPaint : public TQGGradientPaint
{
public:
    TQGRadialGradientPaint(TQGPoint centre, float radius, TQGColorRamp *ramp, int32_t tile, const TQGAffineTransform &transform)
        : TQGGradientPaint(ramp, tile, transform), m_centre(centre), m_radius(radius) {}
    [[nodiscard]] bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const override;
    TQGPoint GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }

private:
    TQGPoint m_centre;
    float m_radius;
};

class TQGTwoPointConicalGradientPaint : public TQGGradientPaint
{
public:
    TQGTwoPointConicalGradientPaint(TQGPoint start_centre, float start_radius, TQGPoint end_centre, float end_radius,
                                    TQGColorRamp *ramp, int32_t tile, const TQGAffineTransform &transform)
        : TQGGradientPaint(ramp, tile, transform), m_start_centre(start_centre), m_start_radius(start_radius),
          m_end_centre(end_centre), m_end_radius(end_radius) {}
    [[nodiscard]] bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const override;

private:
    TQGPoint m_start_centre;
    float m_start_radius;
    TQGPoint m_end_centre;
    float m_end_radius;
};

// Colour by angle about the centre, clockwise from the positive x axis (y
// down); drawn by the library's own shader, the tile is not used.
class TQGSweepGradientPaint : public TQGGradientPaint
{
public:
    TQGSweepGradientPaint(TQGPoint centre, TQGColorRamp *ramp, int32_t tile, const TQGAffineTransform &transform)
        : TQGGradientPaint(ramp, tile, transform), m_centre(centre) {}
    [[nodiscard]] bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const override;
    TQGPoint GetCentre() const { return m_centre; }

private:
    TQGPoint m_centre;
};

// Drawn by TQGGeneralizedGradientShader; its tile is not used.
class TQGGeneralizedGradientPaint : public TQGGradientPaint
{
public:
    TQGGeneralizedGradientPaint(int32_t function, TQGColorRamp *ramp, bool mirror, bool wrap, int32_t repeats,
                                const TQGAffineTransform &transform, int32_t filter)
        : TQGGradientPaint(ramp, kTQGGradientTileModeClamp, transform), m_function(function), m_repeats(repeats),
          m_filter(filter), m_mirror(mirror), m_wrap(wrap) {}
    [[nodiscard]] bool Apply(TQGRenderPaint &x_paint, const TQGAffineTransform &device_transform,
                       const TQGIntegerRectangle &device_area) const override;
    int32_t GetFunction() const { return m_function; }
    int32_t GetRepeats() const { return m_repeats; }
    int32_t GetFilter() const { return m_filter; }
    bool GetMirror() const { return m_mirror; }
    bool GetWrap() const { return m_wrap; }

private:
    int32_t m_function;
    int32_t m_repeats;
    int32_t m_filter;
    bool m_mirror;
    bool m_wrap;
};

// Packs channels 0..1 into ARGB: 255 at or above 1 and for NaN, 0 at or
// below 0, else v · 255 truncated.
uint32_t TQGColorPack(float red, float green, float blue, float alpha);

// Writes null (the empty paint) and answers true.
[[nodiscard]] bool TQGPaintCreateWithNone(TQGPaint *&r_paint);
[[nodiscard]] bool TQGPaintCreateWithColor(float red, float green, float blue, float alpha, TQGPaint *&r_paint);
// Retains the image; the pattern repeats in both directions.
[[nodiscard]] bool TQGPaintCreateWithPattern(TQGImageRef image, const TQGAffineTransform &transform, int32_t filter, TQGPaint *&r_paint);
// A generalized paint when the function is above 2 or the filter is not 0,
// otherwise a native one whose ramp is expanded for mirror and repeats. A
// negative function answers true with a null paint; no stops answers false.
[[nodiscard]] bool TQGGradientCreate(int32_t function, const float *positions, const uint32_t *colors, uindex_t count, bool mirror,
                       bool wrap, int32_t repeats, const TQGAffineTransform &transform, int32_t filter, TQGPaint *&r_paint);
TQGPaint *TQGPaintRetain(TQGPaint *paint);
void TQGPaintRelease(TQGPaint *paint);

// Each retains the ramp; the caller keeps its own reference.
[[nodiscard]] bool TQGLinearGradientCreate(float start_x, float start_y, float end_x, float end_y, TQGColorRamp *ramp, int32_t tile,
                             const TQGAffineTransform &transform, TQGPaint *&r_paint);
[[nodiscard]] bool TQGRadialGradientCreate(float centre_x, float centre_y, float radius, TQGColorRamp *ramp, int32_t tile,
                             const TQGAffineTransform &transform, TQGPaint *&r_paint);
[[nodiscard]] bool TQGTwoPointConicalGradientCreate(float start_x, float start_y, float start_radius, float end_x, float end_y,
                                      float end_radius, TQGColorRamp *ramp, int32_t tile,
                                      const TQGAffineTransform &transform, TQGPaint *&r_paint);
[[nodiscard]] bool TQGSweepGradientCreate(float centre_x, float centre_y, TQGColorRamp *ramp, int32_t tile,
                            const TQGAffineTransform &transform, TQGPaint *&r_paint);
[[nodiscard]] bool TQGGeneralizedGradientCreate(int32_t function, TQGColorRamp *ramp, bool mirror, bool wrap, int32_t repeats,
                                  const TQGAffineTransform &transform, int32_t filter, TQGPaint *&r_paint);

// A shared dash pattern (not a paint), counted with a plain integer.
struct TQGDashes
{
    float phase;
    float *lengths;
    uindex_t count;
    int32_t references;
};

// Copies the lengths; references 1.
[[nodiscard]] bool TQGDashesCreate(float phase, const float *lengths, uindex_t count, TQGDashes *&r_dashes);
TQGDashes *TQGDashesRetain(TQGDashes *dashes);
void TQGDashesRelease(TQGDashes *dashes);

// Cairo's dash setting of a stroke; no intervals means a solid line.
struct TQGDashEffect
{
    double *intervals = nullptr;
    uindex_t count = 0;
    double offset = 0.0;
};

// Replaces x_effect by the dashes' intervals (an odd list repeated once) and
// phase; no lengths clears it. False, leaving x_effect as it was, when the
// intervals cannot make a dash (a negative or non-finite length, or a total
// of 0) or memory runs out.
[[nodiscard]] bool TQGDashesToCairoEffect(const TQGDashes *dashes, TQGDashEffect &x_effect);
void TQGDashEffectClear(TQGDashEffect &x_effect);
void TQGDashEffectApply(const TQGDashEffect &effect, cairo_t *cr);

// The stipple of stippled fills and strokes over an 8-bit coverage mask: a
// covered pixel becomes 255 where its row plus column (from the mask's own
// top-left corner) is odd, else 0. The result has the source's bounds and
// row bytes = width; with no source image it has no image either. False
// unless the source is 8-bit, or when the image cannot be allocated.
[[nodiscard]] bool TQGStippleMask(const TQGMask &source, TQGMask &r_result);

// Start and end of the library: the shared default fill paint (opaque black)
// lives between them.
[[nodiscard]] bool TQGraphicsInitialize();
void TQGraphicsFinalize();
void TQGraphicsCompact();
// Borrowed; null outside initialize and finalize.
TQGPaint *TQGraphicsGetDefaultFillPaint();
