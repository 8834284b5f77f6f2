/*
 * Wraps graphics paths as path values and provides the natives that make, query and change them. A
 * new shape is drawn into an empty mutable path, while a change is made on a mutable copy of the
 * old value's path; both then go through TQCanvasPathCreateWithPath, which rejects an invalid path
 * and stores its own copy in a value. Values are therefore never edited in place and can be shared
 * freely. The natives return nothing: on failure the output is left as it was, with an error
 * pending in some cases. The types and the shared empty path are made on first need and dropped by
 * the finaliser.
 */
#include "engine/extensions/canvas/canvas-paths.h"

#include "engine/extensions/canvas/canvas-path-data.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"

#include <initializer_list>

TQTypeInfoRef kTQCanvasPathTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasRadiiListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasPathPointListFormatErrorTypeInfo = nullptr;

namespace
{

// Made last by TQCanvasPathTypesEnsure, so a non-null value also means that all the types exist.
TQValueRef s_empty_path = nullptr;

// Borrowed: the reference belongs to the value. The value must be a path, as its body is read
// without a check.
TQGPathRef PathOf(TQValueRef value)
{
    return *static_cast<TQGPathRef *>(TQValueGetCustomBody(value));
}

void DestroyPath(TQValueRef value)
{
    // Gives back the reference that was stored in the body when the value was made.
    TQGPathRelease(PathOf(value));
}

bool CopyPath(TQValueRef value, bool release, TQValueRef &r_copy)
{
    // Path values don't change once made, so a copy is the same value. With release set, the
    // caller's reference is passed on and the count stays as it is.
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool PathsEqual(TQValueRef value, TQValueRef other)
{
    // The types are compared first, because PathOf must not read the body of another kind of
    // value.
    return TQValueGetTypeInfo(value) == TQValueGetTypeInfo(other) && TQGPathIsEqual(PathOf(value), PathOf(other));
}

bool HashSegment(void *context, TQGPathCommand command, const TQGPoint *points, uint32_t point_count)
{
    if (command == kTQGPathCommandEnd)
        return true;
    uint32_t &t_hash = *static_cast<uint32_t *>(context);
    // Mixes in exactly what a segment consists of, its command and coordinates, so equal paths
    // hash alike. XOR ignores order, so the same segments in another order share a hash and are
    // told apart by the equality callback.
    t_hash ^= TQHashInteger(int32_t(command));
    for (uint32_t i = 0; i < point_count; i++)
        t_hash ^= TQHashDouble(points[i].x) ^ TQHashDouble(points[i].y);
    return true;
}

uint32_t HashPath(TQValueRef value)
{
    uint32_t t_hash = 0;
    (void)TQGPathIterate(PathOf(value), HashSegment, &t_hash);
    return t_hash;
}

// Paths have no description; failing without an error says so.
bool DescribePath(TQValueRef, TQStringRef &)
{
    return false;
}

const TQValueCustomCallbacks kPathCallbacks = {0,        DestroyPath,  CopyPath, PathsEqual,
                                               HashPath, DescribePath, nullptr,  nullptr};

bool CreateError(const char *name, const char *message, TQTypeInfoRef &x_type)
{
    // A type that already exists counts as success, so setup can be run again after it failed
    // halfway.
    return x_type != nullptr ||
           TQNamedErrorTypeInfoCreate(TQNAME(name), TQNAME("canvas"), TQSTR(message), x_type);
}

// Hands the new value to the in-out slot; the old one goes only when it
// differs, so an unchanged path keeps its very reference.
void StoreInOut(TQValueRef value, TQValueRef *x_slot)
{
    // An equal result can come back as the very value in the slot, with one more reference.
    // Scaling a path by 1, for example, needs no store, only the release of that extra reference.
    if (value == *x_slot)
    {
        TQValueRelease(value);
        return;
    }
    TQValueRelease(*x_slot);
    *x_slot = value;
}

// The value of a path being built, released in every case; the output is
// set only when the path ended valid.
void ProducePath(TQGPathRef path, TQValueRef *r_path)
{
    // A local receives the value so that a failure leaves the caller's output untouched.
    TQValueRef t_value = nullptr;
    if (TQCanvasPathCreateWithPath(path, t_value))
        *r_path = t_value;
    TQGPathRelease(path);
}

// A new path of the shape that build adds to an empty mutable path.
template <typename Build>
void MakeShape(TQValueRef *r_path, Build build)
{
    TQGPathRef t_path = nullptr;
    // The types come first, so that a failure there leaves no path to release.
    if (!TQCanvasPathTypesEnsure() || !TQGPathCreateMutable(t_path))
        return;
    // build reports nothing back. A drawing step that fails marks the path invalid, and that is
    // caught when the value is made.
    build(t_path);
    ProducePath(t_path, r_path);
}

// The in-out path replaced by a copy that alter changed; alter answers
// false to leave it as it was.
template <typename Alter>
void AlterPath(TQValueRef *x_path, Alter alter)
{
    TQGPathRef t_copy = nullptr;
    // The value may be shared with other holders, so the change is made on a copy and they keep
    // the old path.
    if (!TQGPathMutableCopy(PathOf(*x_path), t_copy))
        return;
    TQValueRef t_value = nullptr;
    // The slot is written only when both the change and the new value succeed; the working copy is
    // released below in either case.
    if (alter(t_copy) && TQCanvasPathCreateWithPath(t_copy, t_value))
        StoreInOut(t_value, x_path);
    TQGPathRelease(t_copy);
}

void TransformPath(TQValueRef *x_path, const TQGAffineTransform &transform)
{
    AlterPath(x_path, [&](TQGPathRef path) { return TQGPathTransform(path, transform); });
}

// Two numbers of the list as radii; false with RadiiListFormatError thrown.
bool FetchRadii(TQProperListRef list, TQGSize &r_radii)
{
    double t_rx = 0, t_ry = 0;
    if (!TQCanvasPathTypesEnsure())
        return false;
    // The length is tested before the elements are read, so a list such as [10] or [10, 20, 30] is
    // refused outright. [10, 20] gives a width radius of 10 and a height radius of 20.
    if (TQProperListGetLength(list) != 2 || !TQCanvasListFetchNumber(list, 0, t_rx) ||
        !TQCanvasListFetchNumber(list, 1, t_ry))
        return TQCanvasThrowError(kTQCanvasRadiiListFormatErrorTypeInfo);
    r_radii = TQGSize{float(t_rx), float(t_ry)};
    return true;
}

// How the ends of an arc are joined: not at all, through the centre as in a pie slice, or by a
// straight chord.
enum class ArcShape
{
    kArc,
    kSector,
    kSegment,
};

void MakeArcShape(ArcShape shape, TQValueRef centre, TQGSize radii, float start, float end, TQValueRef *r_path)
{
    TQGPoint t_centre = TQCanvasPointGetPoint(centre);
    // The arc is drawn first in each case. A sector then gets a line from the arc's end to the
    // centre, and closing runs from there back to the arc's start; a segment is closed straight
    // away, so its closing line is the chord.
    MakeShape(r_path, [&](TQGPathRef path) {
        TQGPathAddArc(path, t_centre, radii, 0, start, end);
        if (shape == ArcShape::kSector)
            TQGPathLineTo(path, t_centre);
        if (shape != ArcShape::kArc)
            TQGPathCloseSubpath(path);
    });
}

void MakeArcShapeWithList(ArcShape shape, TQValueRef centre, TQProperListRef list, float start, float end,
                          TQValueRef *r_path)
{
    TQGSize t_radii;
    // A bad list leaves its error pending and no path is made.
    if (FetchRadii(list, t_radii))
        MakeArcShape(shape, centre, t_radii, start, end, r_path);
}

}  // namespace

bool TQCanvasPathTypesEnsure()
{
    if (s_empty_path != nullptr)
        return true;
    // Each step tolerates having been done before, so a call after a partial failure picks up
    // where the last one stopped.
    if (!TQCanvasGeometryTypesEnsure() || !TQCanvasPathDataInitialize() ||
        !CreateError("com.kestrix.canvas.RadiiListFormatError", "Radii parameter must be a list of 2 numbers.",
                     kTQCanvasRadiiListFormatErrorTypeInfo) ||
        !CreateError("com.kestrix.canvas.PathPointListFormatError", "Invalid value in list of points.",
                     kTQCanvasPathPointListFormatErrorTypeInfo))
        return false;
    // This type must exist before the empty path is made below: TQCanvasPathCreateWithPath calls
    // back into this function when it is missing, which would recurse.
    if (kTQCanvasPathTypeInfo == nullptr &&
        !TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Path"), kTQNullTypeInfo, &kPathCallbacks,
                                     kTQCanvasPathTypeInfo))
        return false;
    TQGPathRef t_empty = nullptr;
    if (!TQGPathCreateMutable(t_empty))
        return false;
    bool t_made = TQCanvasPathCreateWithPath(t_empty, s_empty_path);
    // The value holds its own copy, so the mutable original can go whether or not the value was
    // made.
    TQGPathRelease(t_empty);
    return t_made;
}

void TQCanvasPathTypesFinalize()
{
    // The empty path goes before its type. Clearing the pointer also makes the next ensure call
    // run the whole setup again.
    TQValueRelease(s_empty_path);
    s_empty_path = nullptr;
    for (TQTypeInfoRef *t_type :
         {&kTQCanvasPathTypeInfo, &kTQCanvasRadiiListFormatErrorTypeInfo, &kTQCanvasPathPointListFormatErrorTypeInfo})
    {
        TQValueRelease(*t_type);
        *t_type = nullptr;
    }
    TQCanvasPathDataFinalize();
}

// Null when setup failed.
TQTypeInfoRef TQCanvasPathTypeInfo()
{
    return TQCanvasPathTypesEnsure() ? kTQCanvasPathTypeInfo : nullptr;
}

bool TQCanvasPathCreateWithPath(TQGPathRef path, TQValueRef &r_path)
{
    // The one gate for every path value: whatever went wrong while drawing shows here, and no
    // value is made.
    if (!TQGPathIsValid(path))
        return false;
    // The empty path constant is made here, so only the type is needed.
    if (kTQCanvasPathTypeInfo == nullptr && !TQCanvasPathTypesEnsure())
        return false;
    TQGPathRef t_copy = nullptr;
    // The value gets a copy of its own, so the caller keeps its path and must still release it.
    if (!TQGPathCopy(path, t_copy))
        return false;
    TQValueRef t_value = nullptr;
    // Until the body is filled in, nothing else owns the copy, so a failure here has to release it
    // by hand.
    if (!TQValueCreateCustom(kTQCanvasPathTypeInfo, sizeof(TQGPathRef), t_value))
    {
        TQGPathRelease(t_copy);
        return false;
    }
    *static_cast<TQGPathRef *>(TQValueGetCustomBody(t_value)) = t_copy;
    // Passes on the new value's reference and may answer with an existing equal value instead,
    // which is why StoreInOut compares references.
    return TQValueInterAndRelease(t_value, r_path);
}

// Borrowed: valid for as long as the value is held.
TQGPathRef TQCanvasPathGetPath(TQValueRef path)
{
    return PathOf(path);
}

// ---- constructors ----

void TQCanvasPathMakeEmpty(TQValueRef *r_path)
{
    // Every caller gets the same constant, with a reference of its own.
    if (TQCanvasPathTypesEnsure())
        *r_path = TQValueRetain(s_empty_path);
}

void TQCanvasPathMakeWithInstructionsAsString(TQStringRef p_string, TQValueRef *r_path)
{
    TQGPathRef t_path = nullptr;
    // Text that can't be parsed leaves the parse error pending and no path to release. On success
    // ProducePath takes over the built path and releases it.
    if (TQCanvasPathTypesEnsure() && TQCanvasPathCreateWithInstructions(p_string, t_path))
        ProducePath(t_path, r_path);
}

void TQCanvasPathMakeWithRectangle(TQValueRef p_rectangle, TQValueRef *r_path)
{
    TQGRectangle t_rect = TQCanvasRectangleGetRect(p_rectangle);
    MakeShape(r_path, [&](TQGPathRef path) { TQGPathAddRectangle(path, t_rect); });
}

void TQCanvasPathMakeWithRoundedRectangleWithRadii(TQValueRef p_rectangle, float p_rx, float p_ry, TQValueRef *r_path)
{
    TQGRectangle t_rect = TQCanvasRectangleGetRect(p_rectangle);
    // The radii are passed on unchecked; limits on them are left to the graphics library.
    MakeShape(r_path, [&](TQGPathRef path) { TQGPathAddRoundedRectangle(path, t_rect, TQGSize{p_rx, p_ry}); });
}

void TQCanvasPathMakeWithRoundedRectangle(TQValueRef p_rectangle, float p_radius, TQValueRef *r_path)
{
    TQCanvasPathMakeWithRoundedRectangleWithRadii(p_rectangle, p_radius, p_radius, r_path);
}

void TQCanvasPathMakeWithRoundedRectangleWithRadiiAsList(TQValueRef p_rectangle, TQProperListRef p_list,
                                                         TQValueRef *r_path)
{
    TQGSize t_radii;
    // The list [5, 10] rounds the corners with a horizontal radius of 5 and a vertical one of 10.
    // Any other length throws before a path is begun.
    if (FetchRadii(p_list, t_radii))
        TQCanvasPathMakeWithRoundedRectangleWithRadii(p_rectangle, t_radii.width, t_radii.height, r_path);
}

void TQCanvasPathMakeWithEllipse(TQValueRef p_centre, float p_rx, float p_ry, TQValueRef *r_path)
{
    TQGPoint t_centre = TQCanvasPointGetPoint(p_centre);
    // The last argument is the rotation, so this ellipse has its axes along x and y.
    MakeShape(r_path, [&](TQGPathRef path) { TQGPathAddEllipse(path, t_centre, TQGSize{p_rx, p_ry}, 0); });
}

void TQCanvasPathMakeWithCircle(TQValueRef p_centre, float p_radius, TQValueRef *r_path)
{
    TQCanvasPathMakeWithEllipse(p_centre, p_radius, p_radius, r_path);
}

void TQCanvasPathMakeWithEllipseWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, TQValueRef *r_path)
{
    TQGSize t_radii;
    if (FetchRadii(p_list, t_radii))
        TQCanvasPathMakeWithEllipse(p_centre, t_radii.width, t_radii.height, r_path);
}

void TQCanvasPathMakeWithLine(TQValueRef p_start, TQValueRef p_end, TQValueRef *r_path)
{
    TQGPoint t_start = TQCanvasPointGetPoint(p_start), t_end = TQCanvasPointGetPoint(p_end);
    MakeShape(r_path, [&](TQGPathRef path) { TQGPathAddLine(path, t_start, t_end); });
}

void TQCanvasPathMakeWithPoints(bool p_close, TQProperListRef p_points, TQValueRef *r_path)
{
    // Needed before the loop, not just in MakeShape: the elements are compared with the point
    // type, which must exist by then.
    if (!TQCanvasPathTypesEnsure())
        return;
    uindex_t t_count = TQProperListGetLength(p_points);
    TQGPoint *t_points = nullptr;
    // An empty list allocates nothing, and the shape is built from a null array with a count of 0.
    if (t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_points))
        return;
    for (uindex_t i = 0; i < t_count; i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(p_points, i);
        // Checked before the point is read, since a list can hold values of any type.
        if (TQValueGetTypeInfo(t_element) != kTQCanvasPointTypeInfo)
        {
            // The array is freed before leaving, as no path has been started and nothing else
            // would release it.
            TQMemoryFreeArray(t_points);
            TQCanvasThrowError(kTQCanvasPathPointListFormatErrorTypeInfo);
            return;
        }
        t_points[i] = TQCanvasPointGetPoint(t_element);
    }
    // Closed points become a polygon and open ones a polyline. The build step runs inside this
    // call, so the array it refers to can be freed straight after.
    MakeShape(r_path, [&](TQGPathRef path) {
        if (p_close)
            TQGPathAddPolygon(path, t_points, uint32_t(t_count));
        else
            TQGPathAddPolyline(path, t_points, uint32_t(t_count));
    });
    TQMemoryFreeArray(t_points);
}

void TQCanvasPathMakeWithArcWithRadius(TQValueRef p_centre, float p_radius, float p_start, float p_end,
                                       TQValueRef *r_path)
{
    // One radius serves for both axes, so the arc is part of a circle.
    MakeArcShape(ArcShape::kArc, p_centre, TQGSize{p_radius, p_radius}, p_start, p_end, r_path);
}

void TQCanvasPathMakeWithArcWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, float p_start, float p_end,
                                            TQValueRef *r_path)
{
    MakeArcShapeWithList(ArcShape::kArc, p_centre, p_list, p_start, p_end, r_path);
}

void TQCanvasPathMakeWithSectorWithRadius(TQValueRef p_centre, float p_radius, float p_start, float p_end,
                                          TQValueRef *r_path)
{
    MakeArcShape(ArcShape::kSector, p_centre, TQGSize{p_radius, p_radius}, p_start, p_end, r_path);
}

void TQCanvasPathMakeWithSectorWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, float p_start,
                                               float p_end, TQValueRef *r_path)
{
    MakeArcShapeWithList(ArcShape::kSector, p_centre, p_list, p_start, p_end, r_path);
}

void TQCanvasPathMakeWithSegmentWithRadius(TQValueRef p_centre, float p_radius, float p_start, float p_end,
                                           TQValueRef *r_path)
{
    MakeArcShape(ArcShape::kSegment, p_centre, TQGSize{p_radius, p_radius}, p_start, p_end, r_path);
}

void TQCanvasPathMakeWithSegmentWithRadiiAsList(TQValueRef p_centre, TQProperListRef p_list, float p_start,
                                                float p_end, TQValueRef *r_path)
{
    MakeArcShapeWithList(ArcShape::kSegment, p_centre, p_list, p_start, p_end, r_path);
}

// ---- properties ----

void TQCanvasPathGetSubpaths(int32_t p_first, int32_t p_last, TQValueRef p_path, TQValueRef *r_path)
{
    TQGPathRef t_subpaths = nullptr;
    // On failure nothing was handed over, so there is nothing to release.
    if (!TQGPathGetSubpaths(PathOf(p_path), p_first, p_last, t_subpaths))
        return;
    // A range that holds no subpath copies nothing: no path comes of it.
    if (TQGPathIsEmpty(t_subpaths))
    {
        TQGPathRelease(t_subpaths);
        return;
    }
    // Takes over the subpaths' reference and releases it once the value has been made.
    ProducePath(t_subpaths, r_path);
}

void TQCanvasPathGetSubpath(int32_t p_index, TQValueRef p_path, TQValueRef *r_path)
{
    // A range that starts and ends at the same index selects a single subpath.
    TQCanvasPathGetSubpaths(p_index, p_index, p_path, r_path);
}

void TQCanvasPathGetBoundingBox(TQValueRef p_path, TQValueRef *r_rectangle)
{
    TQGRectangle t_bounds;
    TQValueRef t_rectangle = nullptr;
    // The rectangle is made only from bounds that were actually computed; otherwise the output
    // keeps what it held.
    if (TQGPathGetBoundingBox(PathOf(p_path), t_bounds) && TQCanvasRectangleCreateWithRect(t_bounds, t_rectangle))
        *r_rectangle = t_rectangle;
}

void TQCanvasPathGetInstructionsAsString(TQValueRef p_path, TQStringRef *r_string)
{
    TQStringRef t_string = nullptr;
    // An empty path gives an empty string. A path that can't be written leaves the output as it
    // was.
    if (TQCanvasPathCopyInstructions(PathOf(p_path), t_string))
        *r_string = t_string;
}

// ---- operations ----

void TQCanvasPathScale(TQValueRef *x_path, float p_sx, float p_sy)
{
    // Scaling is about the origin, not the path's own centre: by 2 and 2, a point at (10, 10)
    // moves to (20, 20), so a shape away from the origin shifts as well as grows.
    TransformPath(x_path, TQGAffineTransformMakeScale(p_sx, p_sy));
}

void TQCanvasPathRotate(TQValueRef *x_path, float p_degrees)
{
    // Turns about the origin too. To turn a shape about its centre, translate the centre to the
    // origin, rotate, and translate back.
    TransformPath(x_path, TQGAffineTransformMakeRotation(p_degrees));
}

void TQCanvasPathTranslate(TQValueRef *x_path, float p_x, float p_y)
{
    TransformPath(x_path, TQGAffineTransformMakeTranslation(p_x, p_y));
}

// The segment operations answer the copy's valid flag: a failed step leaves
// the path as it was.

void TQCanvasPathAddPath(TQValueRef p_source, TQValueRef *x_path)
{
    AlterPath(x_path, [&](TQGPathRef path) {
        // The source may be the very path being changed: it is read from the old value while the
        // segments are added to the copy.
        TQGPathAddPath(path, PathOf(p_source));
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathMoveTo(TQValueRef p_point, TQValueRef *x_path)
{
    AlterPath(x_path, [&](TQGPathRef path) {
        TQGPathMoveTo(path, TQCanvasPointGetPoint(p_point));
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathLineTo(TQValueRef p_point, TQValueRef *x_path)
{
    AlterPath(x_path, [&](TQGPathRef path) {
        TQGPathLineTo(path, TQCanvasPointGetPoint(p_point));
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathCurveThroughPoint(TQValueRef p_through, TQValueRef p_to, TQValueRef *x_path)
{
    AlterPath(x_path, [&](TQGPathRef path) {
        // The through point is the control point, which pulls the curve without generally lying on
        // it. From (0, 0) through (10, 20) to (20, 0), the curve's middle is at (10, 10).
        TQGPathQuadraticTo(path, TQCanvasPointGetPoint(p_through), TQCanvasPointGetPoint(p_to));
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathCurveThroughPoints(TQValueRef p_through_a, TQValueRef p_through_b, TQValueRef p_to,
                                    TQValueRef *x_path)
{
    AlterPath(x_path, [&](TQGPathRef path) {
        // Both through points act as controls: the first sets the direction in which the curve
        // leaves, the second the direction in which it arrives.
        TQGPathCubicTo(path, TQCanvasPointGetPoint(p_through_a), TQCanvasPointGetPoint(p_through_b),
                       TQCanvasPointGetPoint(p_to));
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathArcTo(TQValueRef p_through, TQValueRef p_to, float p_radius, TQValueRef *x_path)
{
    AlterPath(x_path, [&](TQGPathRef path) {
        // Takes a single radius, unlike the elliptic arcs below, which take a list of two.
        TQGPathTangentArcTo(path, TQCanvasPointGetPoint(p_through), TQCanvasPointGetPoint(p_to), p_radius);
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathEllipticArcToWithRadiiAsList(TQValueRef p_to, TQProperListRef p_radii, float p_rotation,
                                              TQValueRef *x_path)
{
    TQGSize t_radii;
    // The radii are read before the path is copied, so a bad list throws and the path stays
    // unchanged.
    if (!FetchRadii(p_radii, t_radii))
        return;
    AlterPath(x_path, [&](TQGPathRef path) {
        // No flags are given here, so which arc joins the two ends is left to the graphics
        // library.
        TQGPathArcToBestFit(path, t_radii, p_rotation, TQCanvasPointGetPoint(p_to));
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathEllipticArcToWithFlagsWithRadiiAsList(TQValueRef p_to, TQProperListRef p_radii, float p_rotation,
                                                       bool p_largest, bool p_clockwise, TQValueRef *x_path)
{
    TQGSize t_radii;
    if (!FetchRadii(p_radii, t_radii))
        return;
    AlterPath(x_path, [&](TQGPathRef path) {
        // The caller picks the arc by its size and direction. This is the same call that the arc
        // command of path data makes, with its two flags in the same order.
        TQGPathArcTo(path, t_radii, p_rotation, p_largest, p_clockwise, TQCanvasPointGetPoint(p_to));
        return TQGPathIsValid(path);
    });
}

void TQCanvasPathClosePath(TQValueRef *x_path)
{
    // Closing adds a segment like any other step, so it too works on a copy and is dropped if the
    // copy ends invalid.
    AlterPath(x_path, [](TQGPathRef path) {
        TQGPathCloseSubpath(path);
        return TQGPathIsValid(path);
    });
}
