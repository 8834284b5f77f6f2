// Canvas path values: immutable graphics paths built from shapes, point
// lists, path-data text or segment by segment, transformed and split into
// subpaths. An operation that leaves the graphics path invalid produces
// nothing and throws nothing; list errors are thrown as the module's errors.
#pragma once

#include "graphics/path.h"

#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasPathTypeInfo;
extern TQTypeInfoRef kTQCanvasRadiiListFormatErrorTypeInfo;
extern TQTypeInfoRef kTQCanvasPathPointListFormatErrorTypeInfo;

// The path type, its errors and the empty path, made on first use; false
// with the failure pending.
[[nodiscard]] bool TQCanvasPathTypesEnsure();
void TQCanvasPathTypesFinalize();

TQTypeInfoRef TQCanvasPathTypeInfo();

// ---- internal constructors and accessors ----
// A value holding an immutable copy of the path; false with nothing pending
// when the path is invalid, with the failure pending when memory runs out.
[[nodiscard]] bool TQCanvasPathCreateWithPath(TQGPathRef path, TQValueRef &r_path);
// The value's immutable graphics path, not retained: what the canvas fills,
// strokes and clips with.
TQGPathRef TQCanvasPathGetPath(TQValueRef path);

// ---- natives ----
void TQCanvasPathMakeEmpty(TQValueRef *r_path);
void TQCanvasPathMakeWithInstructionsAsString(TQStringRef p_string, TQValueRef *r_path);
void TQCanvasPathMakeWithRectangle(TQValueRef p_rectangle, TQValueRef *r_path);
void TQCanvasPathMakeWithRoundedRectangleWithRadii(TQValueRef p_rectangle, float p_rx, float p_ry, TQValueRef *r_path);
void TQCanvasPathMakeWithRoundedRectangle(TQValueRef p_rectangle, float p_radius, TQValueRef *r_path);
void TQCanvasPathMakeWithRoundedRectangleWithRadiiAsList(TQValueRef p_rectangle, TQProperListRef p_list,
                                                         TQValueRef *r_path);
void TQCanvasPathMakeWithEllipse(TQValueRef p_centre, float p_rx, float p_ry, TQValueRef *r_path);
void TQCanvasPathMakeWithCircle(TQValueRef p_centre, float p_radius, TQValueRef *r_path);
void TQCanvasPathMakeWithEllipseWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, TQValueRef *r_path);
void TQCanvasPathMakeWithLine(TQValueRef p_start, TQValueRef p_end, TQValueRef *r_path);
void TQCanvasPathMakeWithPoints(bool p_close, TQProperListRef p_points, TQValueRef *r_path);
void TQCanvasPathMakeWithArcWithRadius(TQValueRef p_centre, float p_radius, float p_start, float p_end,
                                       TQValueRef *r_path);
void TQCanvasPathMakeWithArcWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, float p_start, float p_end,
                                            TQValueRef *r_path);
void TQCanvasPathMakeWithSectorWithRadius(TQValueRef p_centre, float p_radius, float p_start, float p_end,
                                          TQValueRef *r_path);
void TQCanvasPathMakeWithSectorWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, float p_start,
                                               float p_end, TQValueRef *r_path);
void TQCanvasPathMakeWithSegmentWithRadius(TQValueRef p_centre, float p_radius, float p_start, float p_end,
                                           TQValueRef *r_path);
void TQCanvasPathMakeWithSegmentWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, float p_start,
                                                float p_end, TQValueRef *r_path);
void TQCanvasPathGetSubpaths(int32_t p_first, int32_t p_last, TQValueRef p_path, TQValueRef *r_path);
void TQCanvasPathGetSubpath(int32_t p_index, TQValueRef p_path, TQValueRef *r_path);
void TQCanvasPathGetBoundingBox(TQValueRef p_path, TQValueRef *r_rectangle);
void TQCanvasPathGetInstructionsAsString(TQValueRef p_path, TQStringRef *r_string);
void TQCanvasPathTransform(TQValueRef *x_path, TQValueRef p_transform);
void TQCanvasPathScale(TQValueRef *x_path, float p_sx, float p_sy);
void TQCanvasPathScaleWithList(TQValueRef *x_path, TQProperListRef p_list);
void TQCanvasPathRotate(TQValueRef *x_path, float p_degrees);
void TQCanvasPathTranslate(TQValueRef *x_path, float p_x, float p_y);
void TQCanvasPathTranslateWithList(TQValueRef *x_path, TQProperListRef p_list);
void TQCanvasPathAddPath(TQValueRef p_source, TQValueRef *x_path);
void TQCanvasPathMoveTo(TQValueRef p_point, TQValueRef *x_path);
void TQCanvasPathLineTo(TQValueRef p_point, TQValueRef *x_path);
void TQCanvasPathCurveThroughPoint(TQValueRef p_through, TQValueRef p_to, TQValueRef *x_path);
void TQCanvasPathCurveThroughPoints(TQValueRef p_through_a, TQValueRef p_through_b, TQValueRef p_to,
                                    TQValueRef *x_path);
void TQCanvasPathArcTo(TQValueRef p_through, TQValueRef p_to, float p_radius, TQValueRef *x_path);
void TQCanvasPathEllipticArcToWithRadiiAsList(TQValueRef p_to, TQProperListRef p_radii, float p_rotation,
                                              TQValueRef *x_path);
void TQCanvasPathEllipticArcToWithFlagsWithRadiiAsList(TQValueRef p_to, TQProperListRef p_radii, float p_rotation,
                                                       bool p_largest, bool p_clockwise, TQValueRef *x_path);
void TQCanvasPathClosePath(TQValueRef *x_path);
