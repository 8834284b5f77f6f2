// The path store: verbs, points and conic weights in growable arrays, with
// the subpath rules of the library's original rasteriser (a segment without a
// current subpath starts one at the last subpath's start, or at (0, 0)).
// Shapes without rotation keep exact conic arcs; rotated and endpoint arcs
// are cubic pieces of at most a quarter turn.

#include "graphics/path.h"

#include "foundation/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Verbs are stored one byte each, in drawing order. A new verb needs an entry in PointsForVerb and
// a case in both TQGPathAppendToCairo and TQGPathIterate, whose default branch treats whatever is
// left as a cubic.
enum Verb : uint8_t
{
    kVerbMove,
    kVerbLine,
    kVerbQuad,
    kVerbConic,
    kVerbCubic,
    kVerbClose,
};

constexpr double kPi = 3.14159265358979323846;
// The single-precision full and quarter turns that bound arc pieces.
constexpr float kFullTurn = 6.2831855f;
// As a float this lies slightly above pi/2, and four of them make exactly kFullTurn, so a clamped
// full turn splits into four pieces with nothing left over.
constexpr float kQuarterTurn = 1.5707964f;
// The cosine of 45 degrees, which is the conic weight of an exact quarter of an ellipse.
constexpr float kRootTwoOverTwo = 0.707106781f;
// Points closer than this count as one where an arc joins a subpath.
constexpr float kNearlyZero = 1.0f / 4096.0f;

}  // namespace

// The three arrays are parallel streams: each verb takes the next PointsForVerb points, and each
// conic also takes the next weight. No index leads from a verb to its points, so a reader must
// walk from the first verb.
struct TQGPath
{
    uint8_t *verbs;
    uint32_t verb_count;
    uint32_t verb_capacity;
    TQGPoint *points;
    uint32_t point_count;
    uint32_t point_capacity;
    float *weights;
    uint32_t weight_count;
    uint32_t weight_capacity;
    // The point index of the current subpath's start; after a close it is
    // stored complemented (negative), meaning the next segment needs a move.
    int32_t last_move_index;
    // Cleared by a failed allocation or a refused edit and never set again, so one failure in a
    // long run of edits can be checked once at the end.
    bool valid;
    // An existing path only ever goes from mutable to immutable, which is what lets TQGPathCopy
    // share it.
    bool is_mutable;
    int32_t references;
};

namespace
{

// Makes room for extra more items without changing the count. Capacity at least doubles, with a
// floor of 16: with 15 of 16 used and 3 wanted, 18 are needed and 32 are allocated. On failure the
// caller's pointer and capacity keep their old values.
template <typename T>
bool Reserve(T *&x_items, uint32_t count, uint32_t &x_capacity, uint32_t extra)
{
    // Subtracting avoids the 32-bit wrap that count + extra could have; it relies on count never
    // exceeding the capacity.
    if (extra <= x_capacity - count)
        return true;
    uint64_t t_needed = uint64_t(count) + extra;
    uint64_t t_capacity = std::max<uint64_t>(t_needed, std::max<uint64_t>(16, uint64_t(x_capacity) * 2));
    // Near the 4 GB limit doubling gives way to an exact fit. For 4-byte floats, doubling 2^29
    // items would reach 2^32 bytes, so only the needed count is requested.
    if (t_capacity * sizeof(T) > UINT32_MAX)
        t_capacity = t_needed;
    if (t_capacity * sizeof(T) > UINT32_MAX)
        return false;
    T *t_items = nullptr;
    if (!TQMemoryReallocate(x_items, size_t(t_capacity) * sizeof(T), t_items))
        return false;
    x_items = t_items;
    x_capacity = uint32_t(t_capacity);
    return true;
}

// A segment's starting point is not counted, because it is the last point of the verb before it. A
// close stores no points at all.
uint32_t PointsForVerb(uint8_t verb)
{
    switch (verb)
    {
    case kVerbMove:
    case kVerbLine:
        return 1;
    case kVerbQuad:
    case kVerbConic:
        return 2;
    case kVerbCubic:
        return 3;
    default:
        return 0;
    }
}

// The raw editing steps below assume the caller has passed the mutator gate;
// an allocation failure clears valid and every later step does nothing.
bool Append(TQGPathRef path, uint8_t verb, const TQGPoint *points, uint32_t point_count, float weight = 1.0f)
{
    if (!path->valid)
        return false;
    // All room is reserved before anything is written, so a failure part-way leaves the three
    // counts in step. Since the point array may move here, the points argument must not point into
    // it; the callers pass local copies.
    if (!Reserve(path->verbs, path->verb_count, path->verb_capacity, 1) ||
        !Reserve(path->points, path->point_count, path->point_capacity, point_count) ||
        (verb == kVerbConic && !Reserve(path->weights, path->weight_count, path->weight_capacity, 1)))
    {
        path->valid = false;
        return false;
    }
    path->verbs[path->verb_count++] = verb;
    for (uint32_t i = 0; i < point_count; i++)
        path->points[path->point_count++] = points[i];
    if (verb == kVerbConic)
        path->weights[path->weight_count++] = weight;
    return true;
}

void RawMoveTo(TQGPathRef path, TQGPoint point)
{
    // Taken before the append, when the count is still the index the new point will get. It is
    // recorded only if the append succeeds.
    int32_t t_index = int32_t(path->point_count);
    if (Append(path, kVerbMove, &point, 1))
        path->last_move_index = t_index;
}

// Gives a segment after a close its own subpath. After a move to (5, 5), a line and a close,
// last_move_index is ~0, or -1, so the next line first gets a move to point 0, (5, 5).
// Complementing rather than negating keeps index 0 distinguishable.
void InjectMoveIfNeeded(TQGPathRef path)
{
    if (path->last_move_index >= 0)
        return;
    TQGPoint t_start{0.0f, 0.0f};
    // An empty path also holds ~0 but has no point 0 to read, so it falls back to the origin.
    if (path->verb_count != 0)
        t_start = path->points[~path->last_move_index];
    RawMoveTo(path, t_start);
}

void RawLineTo(TQGPathRef path, TQGPoint point)
{
    InjectMoveIfNeeded(path);
    Append(path, kVerbLine, &point, 1);
}

void RawQuadTo(TQGPathRef path, TQGPoint control, TQGPoint end)
{
    InjectMoveIfNeeded(path);
    const TQGPoint t_points[2] = {control, end};
    Append(path, kVerbQuad, t_points, 2);
}

void RawConicTo(TQGPathRef path, TQGPoint control, TQGPoint end, float weight)
{
    // A conic of weight 1 is a parabola, so the quadratic form is exact and needs no stored
    // weight.
    if (weight == 1.0f)
        return RawQuadTo(path, control, end);
    // Written as a negation so that NaN lands here as well as zero and negative weights. At weight
    // zero the control point has no pull and the curve is its chord.
    if (!(weight > 0.0f))
        return RawLineTo(path, end);
    // Only positive infinity gets this far. The curve is then pulled fully into its control point,
    // leaving two straight legs.
    if (!std::isfinite(weight))
    {
        RawLineTo(path, control);
        return RawLineTo(path, end);
    }
    InjectMoveIfNeeded(path);
    const TQGPoint t_points[2] = {control, end};
    Append(path, kVerbConic, t_points, 2, weight);
}

void RawCubicTo(TQGPathRef path, TQGPoint control_1, TQGPoint control_2, TQGPoint end)
{
    InjectMoveIfNeeded(path);
    const TQGPoint t_points[3] = {control_1, control_2, end};
    Append(path, kVerbCubic, t_points, 3);
}

void RawClose(TQGPathRef path)
{
    // A repeated close is not recorded, and an empty path stays empty.
    if (path->verb_count != 0 && path->verbs[path->verb_count - 1] != kVerbClose)
        Append(path, kVerbClose, nullptr, 0);
    // The test keeps a second close from complementing the index back to a non-negative value,
    // which would make the subpath look open again.
    if (path->last_move_index >= 0)
        path->last_move_index = ~path->last_move_index;
}

// The mutator rule: valid follows mutable, and only a mutable path is edited.
bool BeginEdit(TQGPathRef path)
{
    if (path == nullptr || !path->valid)
        return false;
    // Trying to edit an immutable path therefore marks it invalid for good, and later copies of it
    // fail.
    path->valid = path->is_mutable;
    return path->is_mutable;
}

// Joins the raw arrays without replaying verbs, so conics and closes carry over unchanged. It
// checks neither validity nor mutability; the callers do that first.
bool AppendPathData(TQGPathRef path, TQGPathRef source)
{
    if (source->verb_count == 0)
        return true;
    // Counts first: source may be path itself, whose arrays may move.
    uint32_t t_verbs = source->verb_count, t_points = source->point_count, t_weights = source->weight_count;
    int32_t t_source_move = source->last_move_index;
    if (!Reserve(path->verbs, path->verb_count, path->verb_capacity, t_verbs) ||
        !Reserve(path->points, path->point_count, path->point_capacity, t_points) ||
        !Reserve(path->weights, path->weight_count, path->weight_capacity, t_weights))
    {
        path->valid = false;
        return false;
    }
    uint32_t t_base = path->point_count;
    // The source pointers are read only after the reservations, so appending a path to itself sees
    // the moved arrays. The copy then lands just past the old end and cannot overlap what it
    // reads.
    memcpy(path->verbs + path->verb_count, source->verbs, t_verbs);
    memcpy(path->points + path->point_count, source->points, t_points * sizeof(TQGPoint));
    // A source without conics may have no weight array. Verbs and points are both present here,
    // because the first verb of a path is a move.
    if (t_weights != 0)
        memcpy(path->weights + path->weight_count, source->weights, t_weights * sizeof(float));
    path->verb_count += t_verbs;
    path->point_count += t_points;
    path->weight_count += t_weights;
    // Shifts the source's subpath start by the points already held, keeping the open or closed
    // state. With 4 points here and a closed source starting at its point 0, the result is ~4, so
    // the next segment starts from point 4.
    if (t_source_move >= 0)
        path->last_move_index = int32_t(t_base) + t_source_move;
    else
        path->last_move_index = ~(int32_t(t_base) + ~t_source_move);
    return true;
}

// Ignores the reference count, so it is only for a count that has reached zero or a path that was
// never handed out.
void FreePath(TQGPathRef path)
{
    TQMemoryDeallocate(path->verbs);
    TQMemoryDeallocate(path->points);
    TQMemoryDeallocate(path->weights);
    TQMemoryDelete(path);
}

// The arrays, counts and capacities are not set here, so this depends on TQMemoryNew returning
// zeroed memory. The new path belongs to the caller with one reference.
bool NewPath(TQGPathRef &r_path)
{
    TQGPath *t_path = nullptr;
    if (!TQMemoryNew(sizeof(TQGPath), t_path))
        return false;
    // Marks that a move is needed, so a segment added to an empty path starts at the origin.
    t_path->last_move_index = ~0;
    t_path->valid = true;
    t_path->is_mutable = true;
    t_path->references = 1;
    r_path = t_path;
    return true;
}

// Builds an independent copy and writes r_path only on success. The copy starts out valid whatever
// the source's state, so callers must refuse an invalid source beforehand.
bool NewPathWithData(TQGPathRef source, bool is_mutable, TQGPathRef &r_path)
{
    TQGPathRef t_path = nullptr;
    if (!NewPath(t_path))
        return false;
    if (!AppendPathData(t_path, source))
    {
        FreePath(t_path);
        return false;
    }
    t_path->is_mutable = is_mutable;
    r_path = t_path;
    return true;
}

// With y downwards, growing angles run clockwise on screen. The angle is the ellipse's parameter,
// which matches the true direction from the centre only on the axes or when both radii are equal.
TQGPoint PointAt(double cx, double cy, double rx, double ry, double angle)
{
    return TQGPoint{float(cx + rx * std::cos(angle)), float(cy + ry * std::sin(angle))};
}

bool NearlyEqual(TQGPoint p, TQGPoint q)
{
    return std::fabs(p.x - q.x) <= kNearlyZero && std::fabs(p.y - q.y) <= kNearlyZero;
}

// The oval's points from angle 0 clockwise: right, bottom, left, top; the
// corners between them: bottom-right, bottom-left, top-left, top-right.
void AddOval(TQGPathRef path, float left, float top, float right, float bottom, bool clockwise, uint32_t start)
{
    float t_cx = (left + right) / 2, t_cy = (top + bottom) / 2;
    const TQGPoint t_ends[4] = {{right, t_cy}, {t_cx, bottom}, {left, t_cy}, {t_cx, top}};
    const TQGPoint t_corners[4] = {{right, bottom}, {left, bottom}, {left, top}, {right, top}};
    // start counts like the rasteriser's: 0 top, 1 right, 2 bottom, 3 left.
    uint32_t t_index = (start + 3) % 4;
    // Start 1 gives index 0, the right-hand point; adding 3 instead of subtracting 1 keeps the
    // unsigned value from wrapping at start 0.
    RawMoveTo(path, t_ends[t_index]);
    for (int i = 0; i < 4; i++)
    {
        // Corner i lies between end i and end i + 1. From the right-hand point, clockwise uses
        // corner 0 (bottom-right) to reach the bottom, and anticlockwise uses corner 3 (top-right)
        // to reach the top.
        uint32_t t_corner = clockwise ? t_index : (t_index + 3) % 4;
        t_index = clockwise ? (t_index + 1) % 4 : (t_index + 3) % 4;
        RawConicTo(path, t_corners[t_corner], t_ends[t_index], kRootTwoOverTwo);
    }
    RawClose(path);
}

// Clockwise from corner start: 0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left.
void AddRectFromCorner(TQGPathRef path, float left, float top, float right, float bottom, uint32_t start)
{
    const TQGPoint t_corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    RawMoveTo(path, t_corners[start % 4]);
    // Only three sides are added as lines; the close draws the fourth.
    for (uint32_t i = 1; i < 4; i++)
        RawLineTo(path, t_corners[(start + i) % 4]);
    RawClose(path);
}

// Joins the arc's first point to the path: a move when asked or when the
// path is empty, else a line unless the pen is already there.
void AddArcStart(TQGPathRef path, TQGPoint point, bool force_move)
{
    if (force_move)
        return RawMoveTo(path, point);
    if (path->point_count == 0 || !NearlyEqual(path->points[path->point_count - 1], point))
        RawLineTo(path, point);
}

// An arc of the oval box as exact conics: whole quarter turns from the start,
// then the rest. Angles in degrees, y downwards.
void ConicArcTo(TQGPathRef path, float left, float top, float right, float bottom, float start, float sweep,
                bool force_move)
{
    // Rejects reversed boxes and non-finite angles before anything is added, so such a call leaves
    // the path as it was.
    if (right < left || bottom < top || !std::isfinite(start) || !(std::isfinite(sweep)))
        return;
    // Without this, the joining line on an empty path would be drawn from an injected move at the
    // origin.
    if (path->verb_count == 0)
        force_move = true;
    double t_cx = (double(left) + right) / 2, t_cy = (double(top) + bottom) / 2;
    double t_rx = (double(right) - left) / 2, t_ry = (double(bottom) - top) / 2;
    double t_start = std::fmod(double(start), 360.0) * kPi / 180.0;
    double t_sweep = std::clamp(double(sweep), -360.0, 360.0);
    // A zero sweep or a box shrunk to a point still joins the arc's start to the path but adds no
    // curve.
    if (t_sweep == 0.0 || (t_rx == 0.0 && t_ry == 0.0))
        return AddArcStart(path, PointAt(t_cx, t_cy, t_rx, t_ry, t_start), force_move);

    AddArcStart(path, PointAt(t_cx, t_cy, t_rx, t_ry, t_start), force_move);
    double t_left_degrees = std::fabs(t_sweep);
    double t_direction = t_sweep > 0 ? 1.0 : -1.0;
    double t_angle = t_start;
    // Takes quarter turns until the rest is negligible: a sweep of 200 degrees gives 90, 90 and
    // 20. The small tolerance stops rounding residue from adding a sliver.
    while (t_left_degrees > 1e-4)
    {
        double t_piece = std::min(t_left_degrees, 90.0) * kPi / 180.0;
        double t_half = t_piece / 2;
        // The weight is the cosine of half the piece, and the control point sits at the radius
        // divided by it, where the end tangents meet. For a quarter circle of radius 10 that is
        // 14.14 out at 45 degrees, the corner (10, 10) of the box. Pieces of at most 90 degrees
        // keep the weight at 0.707 or more.
        double t_weight = std::cos(t_half);
        double t_middle = t_angle + t_direction * t_half;
        TQGPoint t_control = PointAt(t_cx, t_cy, t_rx / t_weight, t_ry / t_weight, t_middle);
        t_angle += t_direction * t_piece;
        RawConicTo(path, t_control, PointAt(t_cx, t_cy, t_rx, t_ry, t_angle), float(t_weight));
        t_left_degrees -= std::min(t_left_degrees, 90.0);
    }
}

// How the first cubic piece connects to the path. AppendArcPieces falls back to none after that
// piece, so later pieces simply continue from the previous end.
enum LeadIn
{
    kLeadInNone = 0,
    kLeadInMove = 1,
    kLeadInLine = 2,
};

// One cubic piece of at most a quarter turn of the ellipse about (cx, cy)
// with radii (rx, ry) rotated by phi, from angle a over sweep s (radians).
void TQGPathAppendArcPiece(TQGPathRef path, int lead_in, double cx, double cy, double rx, double ry, double a,
                           double s, double phi)
{
    // Length of the control handles relative to the radius, about 0.5523 for a quarter turn. It
    // takes the sign of s, so a negative sweep turns both handles round without a separate case.
    double t_kappa = (4.0 / 3.0) * std::tan(s / 4);
    double t_kx = t_kappa * rx, t_ky = t_kappa * ry;
    double t_cos_a = std::cos(a), t_sin_a = std::sin(a);
    double t_cos_e = std::cos(a + s), t_sin_e = std::sin(a + s);
    // These are relative to the centre and before rotation; the loop below turns them by phi and
    // then shifts them to (cx, cy).
    const double t_points[4][2] = {
        {rx * t_cos_a, ry * t_sin_a},
        {rx * t_cos_a - t_kx * t_sin_a, ry * t_sin_a + t_ky * t_cos_a},
        {rx * t_cos_e + t_kx * t_sin_e, ry * t_sin_e - t_ky * t_cos_e},
        {rx * t_cos_e, ry * t_sin_e},
    };
    double t_cos_phi = std::cos(phi), t_sin_phi = std::sin(phi);
    TQGPoint t_mapped[4];
    for (int i = 0; i < 4; i++)
        t_mapped[i] = TQGPoint{float(cx + t_points[i][0] * t_cos_phi - t_points[i][1] * t_sin_phi),
                               float(cy + t_points[i][0] * t_sin_phi + t_points[i][1] * t_cos_phi)};
    if (lead_in == kLeadInMove)
        RawMoveTo(path, t_mapped[0]);
    else if (lead_in == kLeadInLine)
        RawLineTo(path, t_mapped[0]);
    RawCubicTo(path, t_mapped[1], t_mapped[2], t_mapped[3]);
}

// A sweep beyond a full turn only retraces the ellipse (and a huge one would
// never finish), so it is held to one turn.
void AppendArcPieces(TQGPathRef path, int lead_in, double cx, double cy, double rx, double ry, double start,
                     double sweep, double phi)
{
    // Nothing is added in these cases, not even the requested lead-in move or line.
    if (sweep == 0.0 || !std::isfinite(sweep) || !std::isfinite(start))
        return;
    sweep = std::clamp(sweep, -double(kFullTurn), double(kFullTurn));
    double t_angle = std::fmod(start, double(kFullTurn));
    double t_remaining = sweep;
    // The test follows the sign of the sweep, so a negative one counts up to zero.
    while (sweep > 0 ? t_remaining > 0 : t_remaining < 0)
    {
        // A sweep of 3 radians becomes 1.5708 and 1.4292. A rest between kPi / 2 and the slightly
        // larger kQuarterTurn takes a whole quarter, overshooting by under a ten-millionth of a
        // radian, and ends the loop.
        double t_piece = std::fabs(t_remaining) < kPi / 2 ? t_remaining : std::copysign(double(kQuarterTurn), t_remaining);
        TQGPathAppendArcPiece(path, lead_in, cx, cy, rx, ry, t_angle, t_piece, phi);
        lead_in = kLeadInNone;
        t_angle += t_piece;
        t_remaining -= t_piece;
    }
}

// The product is formed in single precision and only then widened, so the result carries float
// rounding even though later arithmetic is double.
double Radians(float degrees)
{
    return double(degrees * float(kPi / 180.0));
}

// The signed angle from u to v, between -pi and pi. With y downwards positive means clockwise: (1,
// 0) to (0, 1) gives +pi/2. Exactly opposite vectors give +pi.
double VectorAngle(double ux, double uy, double vx, double vy)
{
    double t_sign = ux * vy - vx * uy < 0 ? -1.0 : 1.0;
    double t_cos = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    // Rounding can push the cosine just past 1, where acos would return NaN. A NaN from a
    // zero-length vector is left alone and reaches the caller.
    if (t_cos == t_cos)
        t_cos = std::clamp(t_cos, -1.0, 1.0);
    return t_sign * std::acos(t_cos);
}

TQGPoint LastPointOrOrigin(TQGPathRef path)
{
    return path->point_count == 0 ? TQGPoint{0.0f, 0.0f} : path->points[path->point_count - 1];
}

// The endpoint arc after the gate. best_fit replaces the flags by the centre
// that continues the previous segment most smoothly.
void EndpointArc(TQGPathRef path, TQGSize radii, float rotation, bool large_arc, bool sweep, TQGPoint end,
                 bool best_fit)
{
    // An ellipse with a zero radius has no curve to follow, so the arc becomes its chord.
    if (radii.width == 0.0f || radii.height == 0.0f)
        return RawLineTo(path, end);
    TQGPoint t_p1 = LastPointOrOrigin(path);
    // Coincident endpoints do not fix an ellipse, so nothing is added.
    if (t_p1.x == end.x && t_p1.y == end.y)
        return;

    double t_phi = Radians(rotation);
    double t_cos = std::cos(t_phi), t_sin = std::sin(t_phi);
    double t_mx = (double(t_p1.x) + end.x) / 2, t_my = (double(t_p1.y) + end.y) / 2;
    double t_dx = t_p1.x - t_mx, t_dy = t_p1.y - t_my;
    // Moves the origin to the chord's midpoint and undoes the rotation. In this frame the start is
    // (t_x1, t_y1) and the end is its exact negative, which the later steps rely on.
    double t_x1 = t_dx * t_cos + t_dy * t_sin;
    double t_y1 = -t_dx * t_sin + t_dy * t_cos;

    double t_rx = std::fabs(double(radii.width)), t_ry = std::fabs(double(radii.height));
    // Above 1 the radii are too small to span the chord. For a chord of 20 and radii of 5 it is
    // 100 / 25 = 4, so both radii are scaled by 2 and the centre stays at the midpoint.
    double t_lambda = (t_x1 * t_x1) / (t_rx * t_rx) + (t_y1 * t_y1) / (t_ry * t_ry);
    double t_cx = 0.0, t_cy = 0.0;
    if (t_lambda > 1.0)
    {
        double t_scale = std::sqrt(t_lambda);
        t_rx *= t_scale;
        t_ry *= t_scale;
    }
    else
    {
        double t_rx2 = t_rx * t_rx, t_ry2 = t_ry * t_ry;
        double t_denominator = t_rx2 * t_y1 * t_y1 + t_ry2 * t_x1 * t_x1;
        double t_numerator = t_rx2 * t_ry2 - t_denominator;
        // Distance factor of the centre from the midpoint. For a chord from (0, 0) to (10, 0) with
        // radii 10 it is sqrt(7500 / 2500) = 1.732, which puts the centre at (5, 8.66). The max
        // guards the root against a slightly negative numerator from rounding.
        double t_f = t_denominator > 0.0 ? std::sqrt(std::max(0.0, t_numerator) / t_denominator) : 0.0;
        // Two ellipses of this size pass through both points, with centres mirrored about the
        // midpoint. The sign picks one from the flags; best fit tries both, so it can start from
        // either.
        if (!best_fit && large_arc == sweep)
            t_f = -t_f;
        t_cx = t_f * t_rx * t_y1 / t_ry;
        t_cy = -t_f * t_ry * t_x1 / t_rx;
    }

    if (best_fit)
    {
        // After a curve this is its last control point and after a line the line's start, so the
        // step from it to the current point is the incoming direction.
        TQGPoint t_q = path->point_count >= 2 ? path->points[path->point_count - 2] : TQGPoint{0.0f, 0.0f};
        // Coinciding points give no incoming direction, so the first centre is kept with a
        // clockwise sweep.
        if (t_q.x == t_p1.x && t_q.y == t_p1.y)
            sweep = true;
        else
        {
            double t_qx = (t_q.x - t_mx) * t_cos + (t_q.y - t_my) * t_sin;
            double t_qy = -(t_q.x - t_mx) * t_sin + (t_q.y - t_my) * t_cos;
            double t_incoming_x = t_x1 - t_qx, t_incoming_y = t_y1 - t_qy;
            // The angle between the incoming direction and the ellipse's anticlockwise tangent at
            // the start, for a given centre. Near 0 the arc continues smoothly anticlockwise, near
            // pi it continues smoothly clockwise.
            auto t_tangent_angle = [&](double ux, double uy) {
                double t_n = (t_x1 - ux) / t_rx, t_o = (t_y1 - uy) / t_ry;
                return std::fabs(VectorAngle(t_incoming_x, t_incoming_y, t_rx * t_o, -t_ry * t_n));
            };
            double t_s = t_tangent_angle(t_cx, t_cy);
            double t_u = t_tangent_angle(-t_cx, -t_cy);
            // The smaller of an angle and its supplement measures the kink whichever way the arc
            // runs. The centre with the smaller kink wins, a tie keeps the first, and the sweep
            // then follows the better direction.
            if (std::min(t_u, kPi - t_u) >= std::min(t_s, kPi - t_s))
                sweep = t_s > kPi - t_s;
            else
            {
                t_cx = -t_cx;
                t_cy = -t_cy;
                sweep = t_u > kPi - t_u;
            }
        }
    }

    // Rotates the centre back and moves it from the midpoint frame to path coordinates.
    double t_centre_x = t_cx * t_cos - t_cy * t_sin + t_mx;
    double t_centre_y = t_cx * t_sin + t_cy * t_cos + t_my;
    // Dividing by the radii maps both endpoints onto the unit circle, where plain vector angles
    // give the ellipse parameters that AppendArcPieces expects.
    double t_u1x = (t_x1 - t_cx) / t_rx, t_u1y = (t_y1 - t_cy) / t_ry;
    double t_u2x = (-t_x1 - t_cx) / t_rx, t_u2y = (-t_y1 - t_cy) / t_ry;
    double t_theta = VectorAngle(1.0, 0.0, t_u1x, t_u1y);
    double t_delta = std::fmod(VectorAngle(t_u1x, t_u1y, t_u2x, t_u2y), double(kFullTurn));
    // VectorAngle gives the shorter way round, so when its sign disagrees with the sweep flag the
    // other way is taken: -60 degrees with sweep set becomes 300.
    if (sweep && t_delta < 0)
        t_delta += 2 * kPi;
    else if (!sweep && t_delta > 0)
        t_delta -= 2 * kPi;
    // No lead-in is needed, because the arc's start was taken from the path's last point.
    AppendArcPieces(path, kLeadInNone, t_centre_x, t_centre_y, t_rx, t_ry, t_theta, t_delta, t_phi);
}

enum ShapeKind
{
    kShapeArc,
    kShapeSegment,
    kShapeSector,
};

// Without rotation the work is done in degrees with exact conics, with rotation in radians with
// cubics. The gate comes first, so even an arc that would add nothing invalidates an immutable
// path.
void AddCentredArc(TQGPathRef path, ShapeKind kind, TQGPoint centre, TQGSize radii, float rotation, float start,
                   float end)
{
    if (!BeginEdit(path))
        return;
    float t_sweep_degrees = end - start;
    if (rotation == 0.0f)
    {
        float t_left = centre.x - radii.width, t_top = centre.y - radii.height;
        float t_right = centre.x + radii.width, t_bottom = centre.y + radii.height;
        switch (kind)
        {
        case kShapeArc:
            // The negated comparison also turns away NaN bounds. A plain arc with an empty box or
            // no sweep leaves the path unchanged.
            if (!(t_left < t_right && t_top < t_bottom) || t_sweep_degrees == 0.0f)
                return;
            if (std::fabs(t_sweep_degrees) >= 360.0f)
            {
                // A full turn from a quarter point is the closed oval.
                float t_quarters = start / 90.0f;
                // Start angles within 1/4096 of a quarter turn count as exact, since AddOval can
                // begin only at the four axis points.
                float t_rounded = std::round(t_quarters);
                if (std::fabs(t_quarters - t_rounded) <= kNearlyZero)
                {
                    // AddOval counts from the top while angles count from the right, hence the
                    // added 1: -90 degrees gives -1 + 1 = 0, the top. fmod keeps the sign, so -180
                    // gives -1, which is lifted to 3, the left.
                    float t_index = std::fmod(t_rounded + 1.0f, 4.0f);
                    if (t_index < 0)
                        t_index += 4.0f;
                    return AddOval(path, t_left, t_top, t_right, t_bottom, t_sweep_degrees > 0, uint32_t(t_index));
                }
            }
            return ConicArcTo(path, t_left, t_top, t_right, t_bottom, start, t_sweep_degrees, true);
        case kShapeSegment:
            // A line joins an open subpath; after a close the segment starts
            // its own rather than reaching back to the closed one's start.
            ConicArcTo(path, t_left, t_top, t_right, t_bottom, start, t_sweep_degrees, path->last_move_index < 0);
            return RawClose(path);
        case kShapeSector:
            RawMoveTo(path, centre);
            // Passing false makes AddArcStart draw the first radius from the centre to the arc;
            // the close draws the second.
            ConicArcTo(path, t_left, t_top, t_right, t_bottom, start, t_sweep_degrees, false);
            return RawClose(path);
        }
        return;
    }

    double t_phi = Radians(rotation), t_start = Radians(start);
    double t_sweep = Radians(end) - t_start;
    switch (kind)
    {
    case kShapeArc:
        return AppendArcPieces(path, kLeadInMove, centre.x, centre.y, radii.width, radii.height, t_start, t_sweep, t_phi);
    case kShapeSegment:
        AppendArcPieces(path, kLeadInMove, centre.x, centre.y, radii.width, radii.height, t_start, t_sweep, t_phi);
        return RawClose(path);
    case kShapeSector:
        RawMoveTo(path, centre);
        AppendArcPieces(path, kLeadInLine, centre.x, centre.y, radii.width, radii.height, t_start, t_sweep, t_phi);
        return RawClose(path);
    }
}

// Cubic control points standing for a conic. For circular arcs (weight
// cos(θ/2)) this is the usual 4/3·tan(θ/4) construction.
void ConicToCubic(TQGPoint from, TQGPoint control, TQGPoint end, float weight, TQGPoint r_controls[2])
{
    // At weight 1 this is 2/3, the exact quadratic elevation; at 0.7071 it is 0.5523, the same
    // handle length as a quarter-turn cubic piece. For other conics the cubic is an approximation.
    float t_k = 4.0f * weight / (3.0f * (1.0f + weight));
    r_controls[0] = TQGPoint{from.x + t_k * (control.x - from.x), from.y + t_k * (control.y - from.y)};
    r_controls[1] = TQGPoint{end.x + t_k * (control.x - end.x), end.y + t_k * (control.y - end.y)};
}

// An exact comparison in which -0 equals 0 and NaN equals nothing, so a path holding NaN differs
// from its own copy.
bool SamePoint(TQGPoint p, TQGPoint q)
{
    return p.x == q.x && p.y == q.y;
}

struct SubpathCollector
{
    TQGPathRef target;
    int32_t first;
    int32_t last;
    // Index of the subpath being visited. It starts at -1, so the first move makes it 0.
    int32_t count;
    // Marks a deliberate stop past the last wanted subpath. TQGPathIterate returns false for that
    // just as for a failure, and this tells them apart.
    bool done;
};

bool CollectSubpaths(void *context, TQGPathCommand command, const TQGPoint *points, uint32_t)
{
    SubpathCollector &t_collector = *static_cast<SubpathCollector *>(context);
    // The mutators return nothing, so when the walk reaches its end the target's valid flag shows
    // whether the copying worked.
    if (command == kTQGPathCommandEnd)
        return TQGPathIsValid(t_collector.target);
    if (command == kTQGPathCommandMoveTo)
    {
        t_collector.count++;
        // With first and last both 1, move 0 is passed over, move 1 starts the copying and move 2
        // ends the walk. TQGPathIterate leaves out moves that draw nothing, so those do not use up
        // an index.
        if (t_collector.count > t_collector.last)
        {
            t_collector.done = true;
            return false;
        }
    }
    if (t_collector.count < t_collector.first || t_collector.count > t_collector.last)
        return true;
    switch (command)
    {
    case kTQGPathCommandMoveTo:
        TQGPathMoveTo(t_collector.target, points[0]);
        break;
    case kTQGPathCommandLineTo:
        TQGPathLineTo(t_collector.target, points[0]);
        break;
    case kTQGPathCommandQuadCurveTo:
        TQGPathQuadraticTo(t_collector.target, points[0], points[1]);
        break;
    case kTQGPathCommandCubicCurveTo:
        TQGPathCubicTo(t_collector.target, points[0], points[1], points[2]);
        break;
    case kTQGPathCommandCloseSubpath:
        TQGPathCloseSubpath(t_collector.target);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace

bool TQGPathCreateMutable(TQGPathRef &r_path)
{
    TQGPathRef t_path = nullptr;
    if (!NewPath(t_path))
    {
        r_path = nullptr;
        return false;
    }
    r_path = t_path;
    return true;
}

TQGPathRef TQGPathRetain(TQGPathRef path)
{
    if (path != nullptr)
        path->references++;
    return path;
}

void TQGPathRelease(TQGPathRef path)
{
    if (path == nullptr)
        return;
    if (--path->references == 0)
        FreePath(path);
}

bool TQGPathIsValid(TQGPathRef path)
{
    return path != nullptr && path->valid;
}

bool TQGPathIsMutable(TQGPathRef path)
{
    return path != nullptr && path->is_mutable;
}

// Null counts as empty, but a path holding just a move does not.
bool TQGPathIsEmpty(TQGPathRef path)
{
    return path == nullptr || path->verb_count == 0;
}

// Compares geometry only: mutability, validity and spare capacity play no part. Two null paths are
// not equal.
bool TQGPathIsEqual(TQGPathRef path, TQGPathRef other)
{
    if (path == nullptr || other == nullptr)
        return false;
    if (path == other)
        return true;
    // Equal counts are needed first, since the comparisons below use the first path's counts to
    // index both.
    if (path->verb_count != other->verb_count || path->point_count != other->point_count ||
        path->weight_count != other->weight_count)
        return false;
    if (path->verb_count != 0 && memcmp(path->verbs, other->verbs, path->verb_count) != 0)
        return false;
    for (uint32_t i = 0; i < path->point_count; i++)
        if (!SamePoint(path->points[i], other->points[i]))
            return false;
    for (uint32_t i = 0; i < path->weight_count; i++)
        if (path->weights[i] != other->weights[i])
            return false;
    return true;
}

bool TQGPathCopy(TQGPathRef path, TQGPathRef &r_copy)
{
    r_copy = nullptr;
    if (!TQGPathIsValid(path))
        return false;
    // An immutable path's arrays can no longer be edited, so another reference serves as the copy.
    if (!path->is_mutable)
    {
        r_copy = TQGPathRetain(path);
        return true;
    }
    return NewPathWithData(path, false, r_copy);
}

// On success the caller's reference to path is used up, and r_copy carries one in its place. On
// failure the caller still owns path and must release it.
bool TQGPathCopyAndRelease(TQGPathRef path, TQGPathRef &r_copy)
{
    r_copy = nullptr;
    if (!TQGPathIsValid(path))
        return false;
    if (!path->is_mutable)
    {
        r_copy = path;
        return true;
    }
    // With no other holder, freezing the path in place gives the same result as copying it and
    // releasing the original.
    if (path->references == 1)
    {
        path->is_mutable = false;
        r_copy = path;
        return true;
    }
    if (!NewPathWithData(path, false, r_copy))
        return false;
    TQGPathRelease(path);
    return true;
}

// Duplicates even an immutable path, because the result must be editable without affecting other
// holders.
bool TQGPathMutableCopy(TQGPathRef path, TQGPathRef &r_copy)
{
    r_copy = nullptr;
    if (!TQGPathIsValid(path))
        return false;
    return NewPathWithData(path, true, r_copy);
}

bool TQGPathMutableCopyAndRelease(TQGPathRef path, TQGPathRef &r_copy)
{
    if (!TQGPathMutableCopy(path, r_copy))
        return false;
    TQGPathRelease(path);
    return true;
}

// Both bounds are inclusive and count from 0; a range past the end gives an empty path. The result
// is mutable and owned by the caller, and its conics have become cubics because it is built from
// TQGPathIterate's commands. r_subpaths is left untouched on failure.
bool TQGPathGetSubpaths(TQGPathRef path, int32_t first, int32_t last, TQGPathRef &r_subpaths)
{
    if (!TQGPathIsValid(path))
        return false;
    SubpathCollector t_collector{nullptr, first, last, -1, false};
    if (!TQGPathCreateMutable(t_collector.target))
        return false;
    if (!TQGPathIterate(path, CollectSubpaths, &t_collector) && !t_collector.done)
    {
        TQGPathRelease(t_collector.target);
        return false;
    }
    r_subpaths = t_collector.target;
    return true;
}

void TQGPathMoveTo(TQGPathRef path, TQGPoint point)
{
    if (BeginEdit(path))
        RawMoveTo(path, point);
}

void TQGPathLineTo(TQGPathRef path, TQGPoint point)
{
    if (BeginEdit(path))
        RawLineTo(path, point);
}

void TQGPathQuadraticTo(TQGPathRef path, TQGPoint control, TQGPoint end)
{
    if (BeginEdit(path))
        RawQuadTo(path, control, end);
}

void TQGPathCubicTo(TQGPathRef path, TQGPoint control_1, TQGPoint control_2, TQGPoint end)
{
    if (BeginEdit(path))
        RawCubicTo(path, control_1, control_2, end);
}

void TQGPathCloseSubpath(TQGPathRef path)
{
    if (BeginEdit(path))
        RawClose(path);
}

void TQGPathAddLine(TQGPathRef path, TQGPoint from, TQGPoint to)
{
    if (!BeginEdit(path))
        return;
    RawMoveTo(path, from);
    RawLineTo(path, to);
}

// The sides are used as given, so a single negative size reverses the winding, unlike in the
// rounded form, which sorts its edges first.
void TQGPathAddRectangle(TQGPathRef path, TQGRectangle rect)
{
    if (BeginEdit(path))
        AddRectFromCorner(path, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0);
}

void TQGPathAddRoundedRectangle(TQGPathRef path, TQGRectangle rect, TQGSize corner_radii)
{
    if (!BeginEdit(path))
        return;
    float t_rx = corner_radii.width, t_ry = corner_radii.height;
    if (t_rx < 0.0f || t_ry < 0.0f)
        return;
    float t_left = std::min(rect.x, rect.x + rect.width), t_right = std::max(rect.x, rect.x + rect.width);
    float t_top = std::min(rect.y, rect.y + rect.height), t_bottom = std::max(rect.y, rect.y + rect.height);
    float t_width = t_right - t_left, t_height = t_bottom - t_top;
    // NaN passes the negative test above and is caught here with infinity, giving square corners.
    if (!std::isfinite(t_rx) || !std::isfinite(t_ry))
        t_rx = t_ry = 0.0f;
    // Both radii shrink by one factor, which keeps the corner's proportions. A 100 by 20 box with
    // radii of 20 takes min(2.5, 0.5), so both become 10.
    if (t_width < t_rx + t_rx || t_height < t_ry + t_ry)
    {
        float t_scale = std::min(t_width / (t_rx + t_rx), t_height / (t_ry + t_ry));
        t_rx *= t_scale;
        t_ry *= t_scale;
    }
    // The rounded outline starts at the bottom of the left edge; the
    // degenerate forms start from the same side.
    if (!(t_width > 0.0f && t_height > 0.0f) || !(t_rx > 0.0f) || !(t_ry > 0.0f))
        return AddRectFromCorner(path, t_left, t_top, t_right, t_bottom, 3);
    // When the radii meet on both axes there are no straight sides left, so the oval avoids four
    // zero-length lines.
    if (t_rx >= t_width / 2 && t_ry >= t_height / 2)
        return AddOval(path, t_left, t_top, t_right, t_bottom, true, 3);

    const TQGPoint t_points[8] = {
        {t_left + t_rx, t_top},     {t_right - t_rx, t_top},    {t_right, t_top + t_ry},
        {t_right, t_bottom - t_ry}, {t_right - t_rx, t_bottom}, {t_left + t_rx, t_bottom},
        {t_left, t_bottom - t_ry},  {t_left, t_top + t_ry},
    };
    const TQGPoint t_corners[4] = {{t_left, t_top}, {t_right, t_top}, {t_right, t_bottom}, {t_left, t_bottom}};
    RawMoveTo(path, t_points[6]);
    for (uint32_t i = 0; i < 4; i++)
    {
        // Each round draws one side and then its corner. Round 0 goes up the left edge to point 7
        // and round the top-left corner to point 0; round 3 goes along the bottom to point 5 and
        // back to the starting point 6.
        RawLineTo(path, t_points[(7 + 2 * i) % 8]);
        RawConicTo(path, t_corners[i], t_points[(8 + 2 * i) % 8], kRootTwoOverTwo);
    }
    RawClose(path);
}

namespace
{

void AddPoly(TQGPathRef path, const TQGPoint *points, uint32_t count, bool close)
{
    // The gate is tested before the count, so an empty list still invalidates an immutable path.
    if (!BeginEdit(path) || count == 0)
        return;
    if (points == nullptr)
    {
        path->valid = false;
        return;
    }
    RawMoveTo(path, points[0]);
    for (uint32_t i = 1; i < count; i++)
        RawLineTo(path, points[i]);
    if (close)
        RawClose(path);
}

}  // namespace

void TQGPathAddPolygon(TQGPathRef path, const TQGPoint *points, uint32_t count)
{
    AddPoly(path, points, count, true);
}

void TQGPathAddPolyline(TQGPathRef path, const TQGPoint *points, uint32_t count)
{
    AddPoly(path, points, count, false);
}

void TQGPathAddPath(TQGPathRef path, TQGPathRef other)
{
    if (!BeginEdit(path))
        return;
    // A null or invalid source invalidates the destination too, so the missing part shows up when
    // the result is checked.
    if (!TQGPathIsValid(other))
    {
        path->valid = false;
        return;
    }
    AppendPathData(path, other);
}

void TQGPathAddEllipse(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation)
{
    if (!BeginEdit(path))
        return;
    // Start 1 is the right-hand point, matching the angle 0 at which the rotated form begins.
    if (rotation == 0.0f)
        return AddOval(path, centre.x - radii.width, centre.y - radii.height, centre.x + radii.width,
                       centre.y + radii.height, true, 1);
    AppendArcPieces(path, kLeadInMove, centre.x, centre.y, radii.width, radii.height, 0.0, 2 * kPi, Radians(rotation));
    RawClose(path);
}

// The angles are degrees, and the sweep is end - start with its sign and no wrapping: 350 to 10
// sweeps -340, anticlockwise, not 20 clockwise.
void TQGPathAddArc(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation, float start, float end)
{
    AddCentredArc(path, kShapeArc, centre, radii, rotation, start, end);
}

void TQGPathAddSegment(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation, float start, float end)
{
    AddCentredArc(path, kShapeSegment, centre, radii, rotation, start, end);
}

void TQGPathAddSector(TQGPathRef path, TQGPoint centre, TQGSize radii, float rotation, float start, float end)
{
    AddCentredArc(path, kShapeSector, centre, radii, rotation, start, end);
}

void TQGPathArcTo(TQGPathRef path, TQGSize radii, float rotation, bool large_arc, bool sweep, TQGPoint end)
{
    if (BeginEdit(path))
        EndpointArc(path, radii, rotation, large_arc, sweep, end, false);
}

// The two false flags are placeholders, since best fit ignores large_arc and works out its own
// sweep.
void TQGPathArcToBestFit(TQGPathRef path, TQGSize radii, float rotation, TQGPoint end)
{
    if (BeginEdit(path))
        EndpointArc(path, radii, rotation, false, false, end, true);
}

void TQGPathTangentArcTo(TQGPathRef path, TQGPoint corner, TQGPoint end, float radius)
{
    // Checked without BeginEdit, so calling this on an immutable path does nothing and leaves it
    // valid.
    if (!TQGPathIsValid(path) || !path->is_mutable)
        return;
    TQGPoint t_p0 = LastPointOrOrigin(path);
    double t_ax = double(t_p0.x) - corner.x, t_ay = double(t_p0.y) - corner.y;
    double t_bx = double(end.x) - corner.x, t_by = double(end.y) - corner.y;
    double t_h = VectorAngle(t_ax, t_ay, t_bx, t_by);
    // Distance from the corner to each tangent point. From (0, 0) round corner (10, 0) to (10, 10)
    // with radius 4 it is 4, giving tangent points (6, 0) and (10, 4).
    double t_m = std::fabs(radius / std::tan(t_h / 2));
    double t_a_length = std::hypot(t_ax, t_ay), t_b_length = std::hypot(t_bx, t_by);
    TQGPoint t_t1 = t_p0, t_t2 = end;
    // A leg no longer than that distance has no room for its tangent point, so its outer end is
    // used instead.
    if (t_a_length > t_m)
        t_t1 = TQGPoint{float(corner.x + t_m * t_ax / t_a_length), float(corner.y + t_m * t_ay / t_a_length)};
    if (t_b_length > t_m)
        t_t2 = TQGPoint{float(corner.x + t_m * t_bx / t_b_length), float(corner.y + t_m * t_by / t_b_length)};
    TQGPathLineTo(path, t_t1);
    // In the example above the angle from the first leg to the second is -90 degrees while the
    // path itself turns clockwise, hence the sweep for negative values.
    TQGPathArcTo(path, TQGSize{radius, radius}, 0.0f, false, t_h < 0, t_t2);
    TQGPathLineTo(path, end);
}

// Mapping the stored points is enough, because an affine map carries each curve to the curve of
// its mapped points, conics included with the same weights. A refusal returns false without
// marking the path invalid.
bool TQGPathTransform(TQGPathRef path, const TQGAffineTransform &transform)
{
    if (!TQGPathIsValid(path) || !path->is_mutable)
        return false;
    for (uint32_t i = 0; i < path->point_count; i++)
        path->points[i] = TQGPointApplyAffineTransform(path->points[i], transform);
    return true;
}

// Bounds the control points as well as the curves, so the box can be larger than the drawing: a
// quadratic through (0, 0), (5, 10), (10, 0) reaches only y = 5 but gives a height of 10. An empty
// path gives a zero rectangle and succeeds.
bool TQGPathGetBoundingBox(TQGPathRef path, TQGRectangle &r_bounds)
{
    if (!TQGPathIsValid(path))
        return false;
    if (path->point_count == 0)
    {
        r_bounds = TQGRectangle{0.0f, 0.0f, 0.0f, 0.0f};
        return true;
    }
    float t_left = path->points[0].x, t_right = t_left;
    float t_top = path->points[0].y, t_bottom = t_top;
    for (uint32_t i = 1; i < path->point_count; i++)
    {
        t_left = std::min(t_left, path->points[i].x);
        t_right = std::max(t_right, path->points[i].x);
        t_top = std::min(t_top, path->points[i].y);
        t_bottom = std::max(t_bottom, path->points[i].y);
    }
    r_bounds = TQGRectangle{t_left, t_top, t_right - t_left, t_bottom - t_top};
    return true;
}

// Returns the last stored point. A close stores none, so after one this is still the end of the
// last segment.
bool TQGPathGetCurrentPoint(TQGPathRef path, TQGPoint &r_point)
{
    if (path == nullptr || path->point_count == 0)
        return false;
    r_point = path->points[path->point_count - 1];
    return true;
}

// After a curve this is its final control point, the same point TQGPathArcToBestFit uses to find
// the incoming direction.
bool TQGPathGetPreviousPoint(TQGPathRef path, TQGPoint &r_point)
{
    if (path == nullptr || path->point_count < 2)
        return false;
    r_point = path->points[path->point_count - 2];
    return true;
}

bool TQGPathIterate(TQGPathRef path, TQGPathIterateCallback callback, void *context)
{
    if (!TQGPathIsValid(path))
        return false;
    // A move is held back until a segment that draws something follows it;
    // a close counts only after such a segment.
    TQGPoint t_last{0.0f, 0.0f}, t_start{0.0f, 0.0f};
    bool t_move_pending = false, t_contour_drawn = false;
    uint32_t t_point = 0, t_weight = 0;
    for (uint32_t i = 0; i < path->verb_count; i++)
    {
        uint8_t t_verb = path->verbs[i];
        const TQGPoint *t_points = path->points + t_point;
        t_point += PointsForVerb(t_verb);
        if (t_verb == kVerbMove)
        {
            // Several moves in a row overwrite one another here, so only the last can be reported.
            t_start = t_last = t_points[0];
            t_move_pending = true;
            t_contour_drawn = false;
            continue;
        }
        if (t_verb == kVerbClose)
        {
            if (!t_contour_drawn)
                continue;
            t_contour_drawn = false;
            t_last = t_start;
            if (!callback(context, kTQGPathCommandCloseSubpath, nullptr, 0))
                return false;
            continue;
        }

        uint32_t t_count = PointsForVerb(t_verb);
        // The weight must be consumed before the degenerate test can skip the conic, or every
        // later conic would read the wrong one.
        float t_conic_weight = t_verb == kVerbConic ? path->weights[t_weight++] : 1.0f;
        bool t_degenerate = true;
        // A segment is dropped only if all its points equal the current one; a curve that returns
        // to its start through a distant control point is kept. A pending move stays pending
        // across the skip.
        for (uint32_t k = 0; k < t_count; k++)
            t_degenerate = t_degenerate && SamePoint(t_points[k], t_last);
        if (t_degenerate)
            continue;
        if (t_move_pending)
        {
            t_move_pending = false;
            if (!callback(context, kTQGPathCommandMoveTo, &t_start, 1))
                return false;
        }
        t_contour_drawn = true;
        bool t_continue;
        switch (t_verb)
        {
        case kVerbLine:
            t_continue = callback(context, kTQGPathCommandLineTo, t_points, 1);
            break;
        case kVerbQuad:
            t_continue = callback(context, kTQGPathCommandQuadCurveTo, t_points, 2);
            break;
        case kVerbConic:
        {
            TQGPoint t_cubic[3];
            // Callbacks have no conic command, so they receive the cubic form and never see a
            // weight.
            ConicToCubic(t_last, t_points[0], t_points[1], t_conic_weight, t_cubic);
            t_cubic[2] = t_points[1];
            t_continue = callback(context, kTQGPathCommandCubicCurveTo, t_cubic, 3);
            break;
        }
        default:
            t_continue = callback(context, kTQGPathCommandCubicCurveTo, t_points, 3);
            break;
        }
        if (!t_continue)
            return false;
        t_last = t_points[t_count - 1];
    }
    // The callback's answer to the end command becomes the result, so a consumer can report its
    // own failure there. An empty path gets this command alone.
    return callback(context, kTQGPathCommandEnd, nullptr, 0);
}

// Adds to the context's current path without starting a new one or drawing it. Unlike
// TQGPathIterate it passes on every verb, including lone moves and zero-length segments.
void TQGPathAppendToCairo(TQGPathRef path, cairo_t *cr)
{
    if (path == nullptr || cr == nullptr)
        return;
    TQGPoint t_last{0.0f, 0.0f}, t_start{0.0f, 0.0f};
    uint32_t t_point = 0, t_weight = 0;
    for (uint32_t i = 0; i < path->verb_count; i++)
    {
        const TQGPoint *p = path->points + t_point;
        switch (path->verbs[i])
        {
        case kVerbMove:
            cairo_move_to(cr, p[0].x, p[0].y);
            t_start = t_last = p[0];
            break;
        case kVerbLine:
            cairo_line_to(cr, p[0].x, p[0].y);
            t_last = p[0];
            break;
        // Cairo has only cubic curves, so the quadratic's single control point is split into two,
        // using the tracked t_last as the segment's start.
        case kVerbQuad:
        {
            // Degree elevation is exact in double precision.
            double t_c1x = t_last.x + 2.0 / 3.0 * (double(p[0].x) - t_last.x);
            double t_c1y = t_last.y + 2.0 / 3.0 * (double(p[0].y) - t_last.y);
            double t_c2x = p[1].x + 2.0 / 3.0 * (double(p[0].x) - p[1].x);
            double t_c2y = p[1].y + 2.0 / 3.0 * (double(p[0].y) - p[1].y);
            cairo_curve_to(cr, t_c1x, t_c1y, t_c2x, t_c2y, p[1].x, p[1].y);
            t_last = p[1];
            break;
        }
        case kVerbConic:
        {
            TQGPoint t_controls[2];
            ConicToCubic(t_last, p[0], p[1], path->weights[t_weight++], t_controls);
            cairo_curve_to(cr, t_controls[0].x, t_controls[0].y, t_controls[1].x, t_controls[1].y, p[1].x, p[1].y);
            t_last = p[1];
            break;
        }
        case kVerbCubic:
            cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            t_last = p[2];
            break;
        case kVerbClose:
            cairo_close_path(cr);
            // The pen is back at the subpath's start after a close, and a following curve must be
            // converted from there.
            t_last = t_start;
            break;
        }
        t_point += PointsForVerb(path->verbs[i]);
    }
}
