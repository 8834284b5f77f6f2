// Transform values: immutable affine transforms, made from basic matrices or
// lists of numbers, composed, and read or rewritten as the scale, rotation,
// skew and translation of their decomposition. Rotations are degrees at the
// natives.
#pragma once

#include "graphics/geometry.h"

#include "foundation/properlist.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasTransformTypeInfo;
extern TQTypeInfoRef kTQCanvasScaleListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasTranslationListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasSkewListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasTransformMatrixListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasTransformDecomposeErrorTypeInfo;

TQTypeInfoRef TQCanvasTransformTypeInfo();
// The transform type, its error types and the identity constant, for
// TQCanvasPaintTypesEnsure; false with the failure pending.
[[nodiscard]] bool TQCanvasTransformTypesCreate();
void TQCanvasTransformTypesFinalize();

// ---- internal constructors and accessors ----
[[nodiscard]] bool TQCanvasTransformCreateWithAffineTransform(const TQGAffineTransform &transform,
                                                              TQValueRef &r_transform);
TQGAffineTransform TQCanvasTransformGetAffineTransform(TQValueRef transform);
// The module's identity transform, borrowed; null until the types exist.
TQValueRef TQCanvasTransformGetIdentity();

// A scale list is 1 number (both axes) or 2, a translation or skew list 2;
// false with the list's format error thrown otherwise.
[[nodiscard]] bool TQCanvasScaleListFetch(TQProperListRef list, float &r_x, float &r_y);
[[nodiscard]] bool TQCanvasTranslationListFetch(TQProperListRef list, float &r_x, float &r_y);
[[nodiscard]] bool TQCanvasSkewListFetch(TQProperListRef list, float &r_x, float &r_y);
// The list forms of the operations every transformable value has: the list
// read (its format error thrown when malformed), then concat of the in-out
// value with that matrix, which applies first in the value's own space.
using TQCanvasConcatFunction = void (*)(TQValueRef *x_value, const TQGAffineTransform &first);
void TQCanvasConcatScaleList(TQValueRef *x_value, TQProperListRef list, TQCanvasConcatFunction concat);
void TQCanvasConcatTranslationList(TQValueRef *x_value, TQProperListRef list, TQCanvasConcatFunction concat);
void TQCanvasConcatSkewList(TQValueRef *x_value, TQProperListRef list, TQCanvasConcatFunction concat);
// An immutable list of number values.
[[nodiscard]] bool TQCanvasNumbersCopyAsList(const float *numbers, uindex_t count, TQProperListRef &r_list);

// The decomposition: rotation in radians. False when the linear part has no
// scale to divide by.
struct TQCanvasTransformComponents
{
    TQGPoint scale;
    float rotation;
    TQGPoint skew;
    TQGPoint translation;
};
[[nodiscard]] bool TQCanvasTransformDecompose(const TQGAffineTransform &transform,
                                              TQCanvasTransformComponents &r_components);
TQGAffineTransform TQCanvasTransformCompose(const TQCanvasTransformComponents &components);

// ---- natives ----
void TQCanvasTransformMakeIdentity(TQValueRef *r_transform);
void TQCanvasTransformMakeScale(float p_sx, float p_sy, TQValueRef *r_transform);
void TQCanvasTransformMakeScaleWithList(TQProperListRef p_list, TQValueRef *r_transform);
void TQCanvasTransformMakeSkew(float p_kx, float p_ky, TQValueRef *r_transform);
void TQCanvasTransformMakeSkewWithList(TQProperListRef p_list, TQValueRef *r_transform);
void TQCanvasTransformMakeRotation(float p_degrees, TQValueRef *r_transform);
void TQCanvasTransformMakeTranslation(float p_x, float p_y, TQValueRef *r_transform);
void TQCanvasTransformMakeTranslationWithList(TQProperListRef p_list, TQValueRef *r_transform);
void TQCanvasTransformMakeWithMatrixValues(float p_a, float p_b, float p_c, float p_d, float p_tx, float p_ty,
                                           TQValueRef *r_transform);
void TQCanvasTransformMakeWithMatrixAsList(TQProperListRef p_list, TQValueRef *r_transform);
void TQCanvasTransformGetMatrixAsList(TQValueRef p_transform, TQProperListRef *r_list);
void TQCanvasTransformSetMatrixAsList(TQProperListRef p_list, TQValueRef *x_transform);
void TQCanvasTransformGetInverse(TQValueRef p_transform, TQValueRef *r_transform);
void TQCanvasTransformGetScaleAsList(TQValueRef p_transform, TQProperListRef *r_list);
void TQCanvasTransformSetScaleAsList(TQProperListRef p_list, TQValueRef *x_transform);
void TQCanvasTransformGetRotation(TQValueRef p_transform, float *r_degrees);
void TQCanvasTransformSetRotation(float p_degrees, TQValueRef *x_transform);
void TQCanvasTransformGetSkewAsList(TQValueRef p_transform, TQProperListRef *r_list);
void TQCanvasTransformSetSkewAsList(TQProperListRef p_list, TQValueRef *x_transform);
void TQCanvasTransformGetTranslationAsList(TQValueRef p_transform, TQProperListRef *r_list);
void TQCanvasTransformSetTranslationAsList(TQProperListRef p_list, TQValueRef *x_transform);
void TQCanvasTransformConcat(TQValueRef *x_transform_a, TQValueRef p_transform_b);
void TQCanvasTransformScale(TQValueRef *x_transform, float p_sx, float p_sy);
void TQCanvasTransformScaleWithList(TQValueRef *x_transform, TQProperListRef p_list);
void TQCanvasTransformSkew(TQValueRef *x_transform, float p_kx, float p_ky);
void TQCanvasTransformSkewWithList(TQValueRef *x_transform, TQProperListRef p_list);
void TQCanvasTransformRotate(TQValueRef *x_transform, float p_degrees);
void TQCanvasTransformTranslate(TQValueRef *x_transform, float p_x, float p_y);
void TQCanvasTransformTranslateWithList(TQValueRef *x_transform, TQProperListRef p_list);
void TQCanvasTransformMultiply(TQValueRef p_a, TQValueRef p_b, TQValueRef *r_transform);
