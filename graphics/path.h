// Reference-counted paths: moves, lines, quadratic, conic and cubic curves
// and closes in single-precision user space, with shape builders. Angles are
// degrees. Every operation accepts a null path.
//
// A building operation on a null or invalid path does nothing; on an
// immutable one it adds nothing and clears the valid flag, as does any failure
// to allocate. Valid never comes back: callers test TQGPathIsValid after
// building.
#pragma once

#include "graphics/geometry.h"

#include <cairo.h>

#include <cstdint>

typedef struct TQGPath *TQGPathRef;

enum TQGPathCommand : int32_t
{
    kTQGPathCommandEnd = 0,
    kTQGPathCommandMoveTo = 1,
    kTQGPathCommandLineTo = 2,
    kTQGPathCommandCubicCurveTo = 3,
    kTQGPathCommandQuadCurveTo = 4,
    kTQGPathCommandCloseSubpath = 5,
};

// Points: move and line 1, cubic 3 (controls, end), quadratic 2 (control,
// end), close and end none (null). Return false to stop the walk.
typedef bool (*TQGPathIterateCallback)(void *context, TQGPathCommand command, const TQGPoint *points, uint32_t point_count);

[[nodiscard]] bool TQGPathCreateMutable(TQGPathRef &r_path);
TQGPathRef TQGPathRetain(TQGPathRef path);
void TQGPathRelease(TQGPathRef path);
[[nodiscard]] bool TQGPathIsValid(TQGPathRef path);
[[nodiscard]] bool TQGPathIsMutable(TQGPathRef path);
// No segments at all; null counts as empty.
[[nodiscard]] bool TQGPathIsEmpty(TQGPathRef path);
// The same segment kinds, points and conic weights; false when either is null.
[[nodiscard]] bool TQGPathIsEqual(TQGPathRef path, TQGPathRef other);

// Copies answer whether r_copy holds a path; it is null otherwise.
// An immutable path is its own copy (retained); a mutable one is frozen into
// a new immutable path.
[[nodiscard]] bool TQGPathCopy(TQGPathRef path, TQGPathRef &r_copy);
// Consumes the caller's reference; a sole owner's mutable path is frozen in
// place. On failure the caller keeps its reference.
[[nodiscard]] bool TQGPathCopyAndRelease(TQGPathRef path, TQGPathRef &r_copy);
[[nodiscard]] bool TQGPathMutableCopy(TQGPathRef path, TQGPathRef &r_copy);
[[nodiscard]] bool TQGPathMutableCopyAndRelease(TQGPathRef path, TQGPathRef &r_copy);
// A new mutable path of the subpaths first to last, counted from 0; a range
// past the end gives an empty path.
[[nodiscard]] bool TQGPathGetSubpaths(TQGPathRef path, int32_t first, int32_t last, TQGPathRef &r_subpaths);

void TQGPathMoveTo(TQGPathRef path, TQGPoint point);
void TQGPathLineTo(TQGPathRef path, TQGPoint point);
void TQGPathQuadraticTo(TQGPathRef path, TQGPoint control, TQGPoint end);
void TQGPathCubicTo(TQGPathRef path, TQGPoint control_1, TQGPoint control_2, TQGPoint end);
// Nothing after a close or on an empty path.
void TQGPathCloseSubpath(TQGPathRef path);
void TQGPathAddLine(TQGPathRef path, TQGPoint from, TQGPoint to);
// Clockwise from the top-left corner, closed.
void TQGPathAddRectangle(TQGPathRef path, TQGRectangle rect);
// Radii too large for the box shrink in proportion; a zero radius gives the
// plain rectangle; a negative one adds nothing.
void TQGPathAddRoundedRectangle(TQGPathRef path, TQGRectangle rect, TQGSize corner_radii);
void TQGPathAddPolygon(TQGPathRef path, const TQGPoint *points, uint32_t count);
void TQGPathAddPolyline(TQGPathRef path, const TQGPoint *points, uint32_t count);
// A null or invalid other clears the target's valid flag.
void TQGPathAddPath(TQGPathRef path, TQGPathRef other);
// Closed, starting at angle 0 and running clockwise on screen (y down).
void TQGPathAddEllipse(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation);
// Open arc in a new subpath; start = end adds nothing.
void TQGPathAddArc(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation, float start, float end);
// The arc closed by its chord.
void TQGPathAddSegment(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation, float start, float end);
// Pie: the centre, a line to the arc, the arc, closed.
void TQGPathAddSector(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation, float start, float end);
// Elliptical arc from the current point ((0, 0) on an empty path) to end,
// in the endpoint form with large-arc and sweep flags; a zero radius draws a
// line; radii too small for the chord grow until the ellipse fits.
void TQGPathArcTo(TQGPathRef path, TQGSize radii, float rotation, bool large_arc, bool sweep, TQGPoint end);
// As TQGPathArcTo, the flags chosen to continue the previous segment smoothly.
void TQGPathArcToBestFit(TQGPathRef path, TQGSize radii, float rotation, TQGPoint end);
// A corner rounded with radius between the lines current point - corner and
// corner - end, then a line to end. Leaves an immutable path untouched.
void TQGPathTangentArcTo(TQGPathRef path, TQGPoint corner, TQGPoint end, float radius);
// Maps every point in place; false (and valid untouched) when the path is
// null, invalid or immutable.
[[nodiscard]] bool TQGPathTransform(TQGPathRef path, const TQGAffineTransform &transform);

// Bounds of every point, control points included; answers the valid flag.
[[nodiscard]] bool TQGPathGetBoundingBox(TQGPathRef path, TQGRectangle &r_bounds);
[[nodiscard]] bool TQGPathGetCurrentPoint(TQGPathRef path, TQGPoint &r_point);
[[nodiscard]] bool TQGPathGetPreviousPoint(TQGPathRef path, TQGPoint &r_point);
// Reports every segment that does something (zero-length segments and lone
// moves are skipped; conics come as cubics), then the end command, whose
// callback result is the walk's. False at once for a null or invalid path.
[[nodiscard]] bool TQGPathIterate(TQGPathRef path, TQGPathIterateCallback callback, void *context);

// Appends the path to cr's current path in cr's user space; quadratics and
// conics become cubics.
void TQGPathAppendToCairo(TQGPathRef path, cairo_t *cr);
