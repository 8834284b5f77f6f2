// The graphics context: a counted record owning a stack of drawing states, a
// stack of layers (each a canvas over its own pixels, the bottom one over the
// context's target), the path being built and a valid flag.
//
// Nothing reports text: a failing step clears the valid flag, and from then on
// every operation does nothing and answers false. Release still frees
// everything. Used from one thread at a time; counts are plain integers.
#pragma once

#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/image.h"
#include "graphics/layer.h"
#include "graphics/paint.h"
#include "graphics/path.h"
#include "graphics/platform-text.h"
#include "graphics/region.h"

#include <cairo.h>

#include <cstdint>

enum TQGFillRule : int32_t
{
    kTQGFillRuleNonZero = 0,
    // Any other value fills even-odd.
    kTQGFillRuleEvenOdd = 1,
};

enum TQGPaintStyle : int32_t
{
    kTQGPaintStylePlain = 0,
    // Drawn through the stipple mask: every other device pixel of the shape.
    kTQGPaintStyleStippled = 1,
};

enum TQGJoinStyle : int32_t
{
    kTQGJoinStyleBevel = 0,
    kTQGJoinStyleRound = 1,
    kTQGJoinStyleMiter = 2,
};

enum TQGCapStyle : int32_t
{
    kTQGCapStyleButt = 0,
    kTQGCapStyleRound = 1,
    kTQGCapStyleSquare = 2,
};

// The most work one dashed stroke may give Cairo: its dash segments times its
// width in device pixels (at least 1). A stroke past it is drawn solid.
constexpr double kTQGDashWorkLimit = 1e7;

// One saved level of drawing state.
struct TQGContextState
{
    // The device transform in force when this state was pushed.
    TQGAffineTransform base_transform;
    // Changed by the CTM operations; the canvas matrix is always base after user.
    TQGAffineTransform user_transform;
    // Of the layer composite, and the alpha of colour images.
    float opacity;
    int32_t blend_mode;
    // Kept and copied only.
    float flatness;
    bool antialias;
    // One reference held; may be null (no fill).
    TQGPaint *fill_paint;
    float fill_opacity;
    int32_t fill_rule;
    int32_t fill_style;
    // One reference held; may be null (no stroke).
    TQGPaint *stroke_paint;
    float stroke_opacity;
    // 0 is a one-device-pixel hairline.
    float stroke_width;
    int32_t join_style;
    int32_t cap_style;
    float miter_limit;
    // One reference held; null is a solid line.
    TQGDashes *dashes;
    int32_t stroke_style;
    // Set on the state that was current when a transparency layer began:
    // restore never pops down past the state above it.
    bool opened_layer;
    TQGContextState *next;
};

struct TQGContext
{
    TQGContextState *state;
    TQGContextLayer *layer;
    // Null when no path is open.
    TQGPathRef path;
    bool valid;
    int32_t references;
    // Dash segments of the strokes handed to Cairo so far, as estimated
    // before each stroke; read by tests.
    uint64_t dash_segments;
};

// Creators answer true and store a new context with one reference, or answer
// false and store nothing.

// New pixels, cleared to 0: premultiplied ARGB32 with has_alpha, else opaque.
[[nodiscard]] bool TQGContextCreate(int32_t width, int32_t height, bool has_alpha, TQGContext *&r_context);
// Draws straight into the caller's 32-bit pixels, which must outlive the
// context; the stride must be one Cairo can address (a multiple of 4, at
// least 4 × width) and the pixels 4-byte aligned.
[[nodiscard]] bool TQGContextCreateWithPixels(int32_t width, int32_t height, int32_t stride, void *pixels, bool has_alpha,
                                TQGContext *&r_context);
// Opaque, premultiplied and alpha-only rasters are drawn in place;
// unpremultiplied ones through a private premultiplied copy.
[[nodiscard]] bool TQGContextCreateWithRaster(const TQGRaster &raster, TQGContext *&r_context);
// Over an image surface (ARGB32, RGB24 or A8), which the context retains.
[[nodiscard]] bool TQGContextCreateWithBitmap(cairo_surface_t *bitmap, TQGContext *&r_context);
TQGContext *TQGContextRetain(TQGContext *context);
void TQGContextRelease(TQGContext *context);
[[nodiscard]] bool TQGContextIsValid(TQGContext *context);
[[nodiscard]] bool TQGContextIsOpaque(TQGContext *context);
// The base layer's pixels; the context must not be null.
void *TQGContextGetPixels(TQGContext *context);
uint32_t TQGContextGetWidth(TQGContext *context);
uint32_t TQGContextGetHeight(TQGContext *context);
// Bytes a row of the base layer's pixels.
uint32_t TQGContextGetStride(TQGContext *context);

// Saving, restoring, path building and painting keep a failure in the
// valid flag, so their answers may go unread.
bool TQGContextSave(TQGContext *context);
// Pops the current state, never below the floor of the current layer; with
// no older state the context becomes invalid.
bool TQGContextRestore(TQGContext *context);

// Setters of the current state: nothing on a null or invalid context.
void TQGContextSetFlatness(TQGContext *context, float flatness);
void TQGContextSetShouldAntialias(TQGContext *context, bool antialias);
// Opacities are clamped into 0..1; NaN gives 1.
void TQGContextSetOpacity(TQGContext *context, float opacity);
void TQGContextSetBlendMode(TQGContext *context, int32_t mode);
void TQGContextSetFillRule(TQGContext *context, int32_t rule);
void TQGContextSetFillOpacity(TQGContext *context, float opacity);
void TQGContextSetFillStyle(TQGContext *context, int32_t style);
void TQGContextSetStrokeOpacity(TQGContext *context, float opacity);
void TQGContextSetStrokeWidth(TQGContext *context, float width);
void TQGContextSetStrokeMiterLimit(TQGContext *context, float limit);
void TQGContextSetStrokeJoinStyle(TQGContext *context, int32_t style);
void TQGContextSetStrokeCapStyle(TQGContext *context, int32_t style);
void TQGContextSetStrokeStyle(TQGContext *context, int32_t style);
// The context takes its own reference.
void TQGContextSetFillPaint(TQGContext *context, TQGPaint *paint);
void TQGContextSetStrokePaint(TQGContext *context, TQGPaint *paint);
void TQGContextSetFillNone(TQGContext *context);
void TQGContextSetStrokeNone(TQGContext *context);
// Channels 0..1.
void TQGContextSetFillRGBAColor(TQGContext *context, float red, float green, float blue, float alpha);
void TQGContextSetStrokeRGBAColor(TQGContext *context, float red, float green, float blue, float alpha);
void TQGContextSetFillPattern(TQGContext *context, TQGImageRef image, const TQGAffineTransform &transform, int32_t filter);
void TQGContextSetStrokePattern(TQGContext *context, TQGImageRef image, const TQGAffineTransform &transform, int32_t filter);
// As TQGGradientCreate: stop positions, unpremultiplied ARGB stop colours.
void TQGContextSetFillGradient(TQGContext *context, int32_t function, const float *stops, const uint32_t *colors,
                               uindex_t count, bool mirror, bool wrap, int32_t repeats,
                               const TQGAffineTransform &transform, int32_t filter);
void TQGContextSetStrokeGradient(TQGContext *context, int32_t function, const float *stops, const uint32_t *colors,
                                 uindex_t count, bool mirror, bool wrap, int32_t repeats,
                                 const TQGAffineTransform &transform, int32_t filter);
bool TQGContextSetStrokeDashes(TQGContext *context, float phase, const float *lengths, uindex_t count);
// New dashes with this phase and the current lengths (none without dashes).
void TQGContextSetStrokeDashPhase(TQGContext *context, float phase);
// New dashes with these lengths and the current phase (0 without dashes).
void TQGContextSetStrokeDashArray(TQGContext *context, const float *lengths, uindex_t count);

// Clipping; the antialias flag is the current state's.
void TQGContextSetClipToRect(TQGContext *context, TQGRectangle rect);
void TQGContextClipToRect(TQGContext *context, TQGRectangle rect);
// Non-zero winding; an invalid path changes nothing.
void TQGContextClipToPath(TQGContext *context, TQGPathRef path);
// The current path with the state's fill rule, then discards the path.
void TQGContextClip(TQGContext *context);
// Regions in device pixels; a null region does nothing.
void TQGContextSetClipToDeviceRegion(TQGContext *context, TQGRegionRef region);
void TQGContextClipToDeviceRegion(TQGContext *context, TQGRegionRef region);
// The region in user space, mapped through the device transform.
void TQGContextClipToRegion(TQGContext *context, TQGRegionRef region);
// Not tested for validity; the context must not be null. The user-space
// bounds are empty when the transform cannot be inverted.
TQGRectangle TQGContextGetClipBounds(TQGContext *context);
TQGRectangle TQGContextGetDeviceClipBounds(TQGContext *context);

// The user transform of the current state; the canvas gets base after user.
void TQGContextSetCTM(TQGContext *context, const TQGAffineTransform &transform);
void TQGContextConcatCTM(TQGContext *context, const TQGAffineTransform &transform);
void TQGContextRotateCTM(TQGContext *context, float degrees);
void TQGContextTranslateCTM(TQGContext *context, float dx, float dy);
void TQGContextScaleCTM(TQGContext *context, float sx, float sy);
// Back to the transform in force at the last save; the context becomes valid.
void TQGContextResetCTM(TQGContext *context);
// The canvas's total matrix; the context must not be null.
TQGAffineTransform TQGContextGetDeviceTransform(TQGContext *context);

// Path building on the current path, created on first use; the valid flag
// becomes the path's validity, which the answering operations answer.
void TQGContextBeginPath(TQGContext *context);
bool TQGContextMoveTo(TQGContext *context, TQGPoint point);
bool TQGContextLineTo(TQGContext *context, TQGPoint point);
bool TQGContextQuadraticTo(TQGContext *context, TQGPoint control, TQGPoint end);
bool TQGContextCubicTo(TQGContext *context, TQGPoint control_1, TQGPoint control_2, TQGPoint end);
bool TQGContextArcTo(TQGContext *context, TQGSize radii, float rotation, bool large_arc, bool sweep, TQGPoint end);
bool TQGContextCloseSubpath(TQGContext *context);
bool TQGContextAddRectangle(TQGContext *context, TQGRectangle rect);
bool TQGContextAddRoundedRectangle(TQGContext *context, TQGRectangle rect, TQGSize corner_radii);
bool TQGContextAddEllipse(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation);
bool TQGContextAddArc(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation, float start, float end);
bool TQGContextAddSector(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation, float start, float end);
bool TQGContextAddSegment(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation, float start, float end);
bool TQGContextAddLine(TQGContext *context, TQGPoint from, TQGPoint to);
bool TQGContextAddPolygon(TQGContext *context, const TQGPoint *points, uint32_t count);
bool TQGContextAddPolyline(TQGContext *context, const TQGPoint *points, uint32_t count);
// A 0.25 × 0.25 rectangle at the point.
bool TQGContextAddDot(TQGContext *context, TQGPoint point);
bool TQGContextAddPath(TQGContext *context, TQGPathRef path);
// An immutable copy of the current path.
[[nodiscard]] bool TQGContextCopyPath(TQGContext *context, TQGPathRef &r_path);

// Painting the current path, which is then discarded (kept when the paint
// cannot be set up, and the context becomes invalid).
bool TQGContextFill(TQGContext *context);
bool TQGContextStroke(TQGContext *context);
void TQGContextFillAndStroke(TQGContext *context);

// Images: an invalid image draws nothing and leaves the flag alone; otherwise
// the flag becomes the drawing's result, which is answered.
bool TQGContextDrawImage(TQGContext *context, TQGImageRef image, TQGRectangle destination, int32_t filter);
// The source in image pixels.
bool TQGContextDrawRectOfImage(TQGContext *context, TQGImageRef image, TQGRectangle source, TQGRectangle destination,
                               int32_t filter);
// Nine-part stretch: the corners keep their size, the edges stretch along
// them and the centre both ways.
bool TQGContextDrawImageWithCenter(TQGContext *context, TQGImageRef image, TQGRectangle centre,
                                   TQGRectangle destination, int32_t filter);
bool TQGContextDrawPixels(TQGContext *context, const TQGRaster &raster, TQGRectangle destination, int32_t filter);

// An image sharing the current layer's pixels: later drawing shows in it.
[[nodiscard]] bool TQGContextCopyImage(TQGContext *context, TQGImageRef &r_image);

// Draws the run (UTF-16, byte_length bytes) with its baseline origin at
// (x, y) in user space, coloured by the fill paint. right_to_left has no
// effect on this platform.
void TQGContextDrawPlatformText(TQGContext *context, const void *text, uint32_t byte_length, float x, float y,
                                const TQGFont &font, bool right_to_left);

// Transparency layers. Begins and ends must pair; nothing on a null or
// invalid context.

// A plain layer over the device clip bounds, composited at the end with the
// opacity and blend mode in force now; without force, normal full-opacity
// drawing opens none (the call is only counted), as does an empty clip.
void TQGContextBeginLayer(TQGContext *context, bool force);
// A layer for the shape (user space) and the effects, sized to the part of
// the shape whose effects can reach the clip; the effects are rendered from
// the layer's alpha when it ends.
void TQGContextBeginLayerWithEffects(TQGContext *context, TQGRectangle shape, const TQGBitmapEffects &effects);
// Closes the innermost layer (or counts down an absorbed begin) and
// composites it onto the layer below; nothing on the base layer.
void TQGContextEndLayer(TQGContext *context);

// For the library's own drawing code (layers, text, vector drawings).

// The current layer's canvas; the context must not be null.
TQGCanvas *TQGContextGetCanvas(TQGContext *context);
// Drops the current path unpainted, whatever the valid flag; null-safe.
void TQGContextDiscardPath(TQGContext *context);
// Pushes a copy of the current state (paints and dashes shared) whose base
// transform is base and user transform the identity; no canvas save. On
// failure the context becomes invalid.
[[nodiscard]] bool TQGContextPushState(TQGContext *context, const TQGAffineTransform &base);
// Releases the state's paints and dashes and frees it (not the older ones).
void TQGContextStateDestroy(TQGContextState *state);
// Draws the fill paint (stroke paint when stroke is set) through an 8-bit
// coverage mask whose top-left pixel is at (left, top) in device pixels, with
// the state's opacity of that paint, blend mode and stipple. The mask's bytes
// may be changed. False when the paint cannot be set up; no paint draws
// nothing and answers true.
[[nodiscard]] bool TQGContextDrawCoverage(TQGContext *context, bool stroke, cairo_surface_t *mask, int32_t left, int32_t top);
// As TQGContextDrawCoverage with a solid colour (ARGB, unpremultiplied) and a
// blend mode in place of the state's paint.
[[nodiscard]] bool TQGContextDrawCoverageWithColor(TQGContext *context, uint32_t color, int32_t blend_mode, cairo_surface_t *mask,
                                     int32_t left, int32_t top);
