// Paint values: solid paints (a colour), patterns (an image under a
// transform) and gradients (a ramp of stops laid out by a transform), all of
// the abstract type Paint, with the gradient stops they are made of. A canvas
// turns its current paint into a graphics-library paint when it draws.
#pragma once

#include "engine/extensions/canvas/canvas-images.h"
#include "engine/extensions/canvas/canvas-transforms.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "graphics/context.h"
#include "graphics/paint.h"

#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasPaintTypeInfo;
extern TQTypeInfoRef kTQCanvasSolidPaintTypeInfo;
extern TQTypeInfoRef kTQCanvasPatternTypeInfo;
extern TQTypeInfoRef kTQCanvasGradientTypeInfo;
extern TQTypeInfoRef kTQCanvasGradientStopTypeInfo;
extern TQTypeInfoRef kTQCanvasGradientInvalidRampErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasGradientStopRangeErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasGradientStopOrderErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasGradientTypeErrorTypeInfo;

// Every type and error type of transforms, images, paints and stops (and
// the geometry types they use), made on first use; false with the failure
// pending.
[[nodiscard]] bool TQCanvasPaintTypesEnsure();
void TQCanvasPaintTypesFinalize();

TQTypeInfoRef TQCanvasPaintTypeInfo();
TQTypeInfoRef TQCanvasSolidPaintTypeInfo();
TQTypeInfoRef TQCanvasPatternTypeInfo();
TQTypeInfoRef TQCanvasGradientTypeInfo();
TQTypeInfoRef TQCanvasGradientStopTypeInfo();

enum : int32_t
{
    kTQCanvasGradientTypeLinear = 0,
    kTQCanvasGradientTypeRadial = 1,
    kTQCanvasGradientTypeConical = 2,
    kTQCanvasGradientTypeDiamond = 3,
    kTQCanvasGradientTypeSpiral = 4,
    kTQCanvasGradientTypeXY = 5,
    kTQCanvasGradientTypeSqrtXY = 6,
};

enum : uint8_t
{
    kTQCanvasGradientFlagMirror = 1 << 0,
    kTQCanvasGradientFlagWrap = 1 << 1,
};

struct TQCanvasGradientRecord
{
    int32_t type;
    // A proper list of gradient stops in non-decreasing offset order.
    TQProperListRef ramp;
    uint8_t flags;
    int32_t repeats;
    TQValueRef transform;
    // An image resize quality.
    int32_t filter;
};

// ---- internal constructors and accessors ----
[[nodiscard]] bool TQCanvasSolidPaintCreateWithColor(TQValueRef color, TQValueRef &r_paint);
// Borrowed.
TQValueRef TQCanvasSolidPaintGetColorValue(TQValueRef paint);
[[nodiscard]] bool TQCanvasPatternCreateWithImage(TQValueRef image, TQValueRef transform, TQValueRef &r_pattern);
[[nodiscard]] bool TQCanvasGradientStopCreate(float offset, TQValueRef color, TQValueRef &r_stop);
// The value retains the ramp and the transform of the record.
[[nodiscard]] bool TQCanvasGradientCreate(const TQCanvasGradientRecord &record, TQValueRef &r_gradient);
// Borrowed fields.
const TQCanvasGradientRecord &TQCanvasGradientGetRecord(TQValueRef gradient);

bool TQCanvasPaintIsSolidPaint(TQValueRef paint);
bool TQCanvasPaintIsPattern(TQValueRef paint);
bool TQCanvasPaintIsGradient(TQValueRef paint);

// The graphics-library paint of a paint value as a canvas draws it into
// context: a pattern's image is chosen at the scale of the context's device
// transform in force and sampled with image_filter (an image resize
// quality). False with nothing made when a graphics paint cannot be built
// (the failure is the graphics library's; nothing is thrown).
[[nodiscard]] bool TQCanvasPaintRealize(TQValueRef paint, TQGContext *context, int32_t image_filter,
                                        TQGPaint *&r_paint);
// The realised paint becomes the context's fill and stroke paint, with the
// stippled flag as their style.
void TQCanvasPaintApplyToContext(TQGContext *context, TQGPaint *paint, bool stippled);

// Ramp checks: true for a valid ramp (an empty one included); false with
// GradientStopRangeError or GradientStopOrderError thrown, or the generic
// error when an element is no gradient stop.
[[nodiscard]] bool TQCanvasGradientValidateRamp(TQProperListRef ramp);

// ---- natives ----
void TQCanvasSolidPaintMakeWithColor(TQValueRef p_color, TQValueRef *r_paint);
void TQCanvasSolidPaintGetColor(TQValueRef p_paint, TQValueRef *r_color);
void TQCanvasSolidPaintSetColor(TQValueRef p_color, TQValueRef *x_paint);

void TQCanvasPatternMakeWithImage(TQValueRef p_image, TQValueRef *r_pattern);
void TQCanvasPatternMakeWithTransformedImage(TQValueRef p_image, TQValueRef p_transform, TQValueRef *r_pattern);
// For native callers: the transform as a matrix.
void TQCanvasPatternMakeWithTransformedImage(TQValueRef p_image, const TQGAffineTransform &p_transform,
                                             TQValueRef *r_pattern);
void TQCanvasPatternMakeWithScaledImage(TQValueRef p_image, float p_sx, float p_sy, TQValueRef *r_pattern);
void TQCanvasPatternMakeWithImageScaledWithList(TQValueRef p_image, TQProperListRef p_list, TQValueRef *r_pattern);
void TQCanvasPatternMakeWithRotatedImage(TQValueRef p_image, float p_degrees, TQValueRef *r_pattern);
void TQCanvasPatternMakeWithTranslatedImage(TQValueRef p_image, float p_x, float p_y, TQValueRef *r_pattern);
void TQCanvasPatternMakeWithImageTranslatedWithList(TQValueRef p_image, TQProperListRef p_list,
                                                    TQValueRef *r_pattern);
void TQCanvasPatternGetImage(TQValueRef p_pattern, TQValueRef *r_image);
void TQCanvasPatternGetTransform(TQValueRef p_pattern, TQValueRef *r_transform);
void TQCanvasPatternSetImage(TQValueRef p_image, TQValueRef *x_pattern);
void TQCanvasPatternSetTransform(TQValueRef p_transform, TQValueRef *x_pattern);
void TQCanvasPatternTransform(TQValueRef *x_pattern, TQValueRef p_transform);
void TQCanvasPatternScale(TQValueRef *x_pattern, float p_sx, float p_sy);
void TQCanvasPatternScaleWithList(TQValueRef *x_pattern, TQProperListRef p_list);
void TQCanvasPatternRotate(TQValueRef *x_pattern, float p_degrees);
void TQCanvasPatternTranslate(TQValueRef *x_pattern, float p_x, float p_y);
void TQCanvasPatternTranslateWithList(TQValueRef *x_pattern, TQProperListRef p_list);

void TQCanvasGradientStopMake(float p_offset, TQValueRef p_color, TQValueRef *r_stop);
void TQCanvasGradientStopGetOffset(TQValueRef p_stop, float *r_offset);
void TQCanvasGradientStopGetColor(TQValueRef p_stop, TQValueRef *r_color);
void TQCanvasGradientStopSetOffset(float p_offset, TQValueRef *x_stop);
void TQCanvasGradientStopSetColor(TQValueRef p_color, TQValueRef *x_stop);

void TQCanvasGradientEvaluateType(int32_t p_type, int32_t *r_type);
void TQCanvasGradientMakeWithRamp(int32_t p_type, TQProperListRef p_ramp, TQValueRef *r_gradient);
void TQCanvasGradientGetRamp(TQValueRef p_gradient, TQProperListRef *r_ramp);
void TQCanvasGradientSetRamp(TQProperListRef p_ramp, TQValueRef *x_gradient);
void TQCanvasGradientGetTypeAsString(TQValueRef p_gradient, TQStringRef *r_type);
void TQCanvasGradientSetTypeAsString(TQStringRef p_type, TQValueRef *x_gradient);
void TQCanvasGradientGetRepeat(TQValueRef p_gradient, int32_t *r_repeats);
void TQCanvasGradientSetRepeat(int32_t p_repeats, TQValueRef *x_gradient);
void TQCanvasGradientGetWrap(TQValueRef p_gradient, bool *r_wrap);
void TQCanvasGradientSetWrap(bool p_wrap, TQValueRef *x_gradient);
void TQCanvasGradientGetMirror(TQValueRef p_gradient, bool *r_mirror);
void TQCanvasGradientSetMirror(bool p_mirror, TQValueRef *x_gradient);
void TQCanvasGradientGetFrom(TQValueRef p_gradient, TQValueRef *r_point);
void TQCanvasGradientGetTo(TQValueRef p_gradient, TQValueRef *r_point);
void TQCanvasGradientGetVia(TQValueRef p_gradient, TQValueRef *r_point);
void TQCanvasGradientSetFrom(TQValueRef p_point, TQValueRef *x_gradient);
void TQCanvasGradientSetTo(TQValueRef p_point, TQValueRef *x_gradient);
void TQCanvasGradientSetVia(TQValueRef p_point, TQValueRef *x_gradient);
void TQCanvasGradientGetTransform(TQValueRef p_gradient, TQValueRef *r_transform);
void TQCanvasGradientSetTransform(TQValueRef p_transform, TQValueRef *x_gradient);
void TQCanvasGradientAddStop(TQValueRef p_stop, TQValueRef *x_gradient);
void TQCanvasGradientTransform(TQValueRef *x_gradient, TQValueRef p_transform);
void TQCanvasGradientScale(TQValueRef *x_gradient, float p_sx, float p_sy);
void TQCanvasGradientScaleWithList(TQValueRef *x_gradient, TQProperListRef p_list);
void TQCanvasGradientRotate(TQValueRef *x_gradient, float p_degrees);
void TQCanvasGradientTranslate(TQValueRef *x_gradient, float p_x, float p_y);
void TQCanvasGradientTranslateWithList(TQValueRef *x_gradient, TQProperListRef p_list);
