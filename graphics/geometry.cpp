// Geometry values and affine transform arithmetic, in single precision.

#include "graphics/geometry.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979323846f;

float DegreesToRadians(float degrees)
{
    return degrees * (kPi / 180.0f);
}

// Saturates instead of overflowing the conversion.
int32_t ClampToInt32(double value)
{
    // Written as a negated test so that NaN, which fails any ordered comparison, also lands here:
    // it becomes 0, while values below the range become INT32_MIN.
    if (!(value >= double(INT32_MIN)))
        return value != value ? 0 : INT32_MIN;
    if (value >= double(INT32_MAX))
        return INT32_MAX;
    // In range by now, so the cast is defined. It truncates toward zero, so a caller wanting floor
    // or ceil rounds first.
    return int32_t(value);
}

}  // namespace

TQGPoint TQGPointApplyAffineTransform(TQGPoint point, const TQGAffineTransform &transform)
{
    return TQGPoint{transform.a * point.x + transform.c * point.y + transform.tx,
                    transform.b * point.x + transform.d * point.y + transform.ty};
}

TQGSize TQGSizeApplyAffineTransform(TQGSize size, const TQGAffineTransform &transform)
{
    // A size is a difference between two points, so tx and ty cancel out and are left off.
    return TQGSize{transform.a * size.width + transform.c * size.height,
                   transform.b * size.width + transform.d * size.height};
}

TQGRectangle TQGRectApplyAffineTransform(TQGRectangle rect, const TQGAffineTransform &transform)
{
    // With b and c both 0 the axes stay parallel to themselves, so mapping one corner and the size
    // is enough.
    if (transform.b == 0.0f && transform.c == 0.0f)
    {
        TQGPoint t_origin = TQGPointApplyAffineTransform(TQGPoint{rect.x, rect.y}, transform);
        TQGSize t_size = TQGSizeApplyAffineTransform(TQGSize{rect.width, rect.height}, transform);
        return TQGRectangle{t_origin.x, t_origin.y, t_size.width, t_size.height};
    }

    // Under rotation or skew the image is a parallelogram. The result is the upright box around
    // its four mapped corners, which is usually larger than the shape itself.
    const TQGPoint t_corners[4] = {
        TQGPointApplyAffineTransform(TQGPoint{rect.x, rect.y}, transform),
        TQGPointApplyAffineTransform(TQGPoint{rect.x + rect.width, rect.y}, transform),
        TQGPointApplyAffineTransform(TQGPoint{rect.x, rect.y + rect.height}, transform),
        TQGPointApplyAffineTransform(TQGPoint{rect.x + rect.width, rect.y + rect.height}, transform),
    };
    float t_left = t_corners[0].x, t_right = t_corners[0].x;
    float t_top = t_corners[0].y, t_bottom = t_corners[0].y;
    for (const TQGPoint &t_corner : t_corners)
    {
        t_left = std::min(t_left, t_corner.x);
        t_right = std::max(t_right, t_corner.x);
        t_top = std::min(t_top, t_corner.y);
        t_bottom = std::max(t_bottom, t_corner.y);
    }
    return TQGRectangle{t_left, t_top, t_right - t_left, t_bottom - t_top};
}

TQGRectangle TQGRectIntersect(TQGRectangle r1, TQGRectangle r2)
{
    float t_x = std::max(r1.x, r2.x);
    float t_y = std::max(r1.y, r2.y);
    float t_right = std::min(r1.x + r1.width, r2.x + r2.width);
    float t_bottom = std::min(r1.y + r1.height, r2.y + r2.height);
    // Rectangles that do not overlap give size 0 rather than a negative one: spans 0..10 and
    // 20..30 give x = 20, right = 10 and so width 0.
    return TQGRectangle{t_x, t_y, std::max(0.0f, t_right - t_x), std::max(0.0f, t_bottom - t_y)};
}

TQGRectangle TQGRectUnion(TQGRectangle r1, TQGRectangle r2)
{
    // A rectangle with no area is ignored, so its position cannot stretch the union. When both
    // have none, r2 is the answer.
    if (r1.width == 0.0f || r1.height == 0.0f)
        return r2;
    if (r2.width == 0.0f || r2.height == 0.0f)
        return r1;
    float t_x = std::min(r1.x, r2.x);
    float t_y = std::min(r1.y, r2.y);
    float t_right = std::max(r1.x + r1.width, r2.x + r2.width);
    float t_bottom = std::max(r1.y + r1.height, r2.y + r2.height);
    return TQGRectangle{t_x, t_y, t_right - t_x, t_bottom - t_y};
}

TQGIntegerRectangle TQGIntegerRectIntersect(TQGIntegerRectangle r1, TQGIntegerRectangle r2)
{
    // Edges in 64 bits: x + width may pass the 32-bit range.
    int64_t t_x = std::max(r1.x, r2.x);
    int64_t t_y = std::max(r1.y, r2.y);
    int64_t t_right = std::min(int64_t(r1.x) + r1.width, int64_t(r2.x) + r2.width);
    int64_t t_bottom = std::min(int64_t(r1.y) + r1.height, int64_t(r2.y) + r2.height);
    // The origin casts back without loss because it is one of the two input coordinates.
    return TQGIntegerRectangle{int32_t(t_x), int32_t(t_y),
                               ClampToInt32(double(std::max<int64_t>(0, t_right - t_x))),
                               ClampToInt32(double(std::max<int64_t>(0, t_bottom - t_y)))};
}

// The smallest whole-pixel rectangle covering rect: the near edges round down and the far edges
// round up. For x = 1.5 and width = 2.25 the far edge 3.75 becomes 4, giving x = 1 and width 3. A
// zero width or height gives the floored origin with size 0.
TQGIntegerRectangle TQGRectGetIntegerBound(TQGRectangle rect)
{
    double t_x0 = std::floor(double(rect.x));
    double t_y0 = std::floor(double(rect.y));
    TQGIntegerRectangle t_bound{ClampToInt32(t_x0), ClampToInt32(t_y0), 0, 0};
    if (rect.width == 0.0f || rect.height == 0.0f)
        return t_bound;
    // The sum is taken in double because float can lose the width: 16777216 + 1 is still 16777216
    // in float. The clamped origin is subtracted, not t_x0, so that the size belongs to the origin
    // actually stored.
    t_bound.width = ClampToInt32(std::ceil(double(rect.x) + double(rect.width)) - double(t_bound.x));
    t_bound.height = ClampToInt32(std::ceil(double(rect.y) + double(rect.height)) - double(t_bound.y));
    return t_bound;
}

TQGIntegerRectangle TQGIntegerRectGetTransformedBound(TQGIntegerRectangle rect, const TQGAffineTransform &transform)
{
    // Float holds every integer exactly only up to 16777216 in magnitude; larger coordinates are
    // rounded before they are transformed.
    TQGRectangle t_rect{float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
    return TQGRectGetIntegerBound(TQGRectApplyAffineTransform(t_rect, transform));
}

TQGAffineTransform TQGAffineTransformMakeIdentity()
{
    return TQGAffineTransform{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
}

TQGAffineTransform TQGAffineTransformMakeRotation(float degrees)
{
    float t_radians = DegreesToRadians(degrees);
    float t_cos = std::cos(t_radians);
    float t_sin = std::sin(t_radians);
    // Positive angles turn the x axis toward the y axis: at 90 degrees (1, 0) goes to about (0,
    // 1). Since π is not exact in float, 180 degrees leaves tiny nonzero b and c, and
    // TQGRectApplyAffineTransform then takes its four-corner route.
    return TQGAffineTransform{t_cos, t_sin, -t_sin, t_cos, 0.0f, 0.0f};
}

TQGAffineTransform TQGAffineTransformMakeTranslation(float x, float y)
{
    return TQGAffineTransform{1.0f, 0.0f, 0.0f, 1.0f, x, y};
}

TQGAffineTransform TQGAffineTransformMakeScale(float sx, float sy)
{
    return TQGAffineTransform{sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}

TQGAffineTransform TQGAffineTransformMakeSkew(float kx, float ky)
{
    // The factors are slopes, not angles: x gains kx times y, and y gains ky times x.
    return TQGAffineTransform{1.0f, ky, kx, 1.0f, 0.0f, 0.0f};
}

// The result applies q first and then p, so the order matters. With p a scale by 2 and q a
// translation by 3 in x, tx is 2 × 3 = 6; swapped, it is 3.
TQGAffineTransform TQGAffineTransformConcat(const TQGAffineTransform &p, const TQGAffineTransform &q)
{
    return TQGAffineTransform{p.a * q.a + p.c * q.b,
                              p.b * q.a + p.d * q.b,
                              p.a * q.c + p.c * q.d,
                              p.b * q.c + p.d * q.d,
                              p.a * q.tx + p.c * q.ty + p.tx,
                              p.b * q.tx + p.d * q.ty + p.ty};
}

TQGAffineTransform TQGAffineTransformPostRotate(const TQGAffineTransform &transform, float degrees)
{
    // In these helpers Post means applied after the existing transform, which makes the new matrix
    // the left operand; Pre means applied before it, as the right operand.
    return TQGAffineTransformConcat(TQGAffineTransformMakeRotation(degrees), transform);
}

TQGAffineTransform TQGAffineTransformPreRotate(const TQGAffineTransform &transform, float degrees)
{
    return TQGAffineTransformConcat(transform, TQGAffineTransformMakeRotation(degrees));
}

TQGAffineTransform TQGAffineTransformPostTranslate(const TQGAffineTransform &transform, float x, float y)
{
    TQGAffineTransform t_result = transform;
    // A shift after the transform simply adds to the translation, whatever the scale or rotation.
    t_result.tx += x;
    t_result.ty += y;
    return t_result;
}

TQGAffineTransform TQGAffineTransformPreTranslate(const TQGAffineTransform &transform, float x, float y)
{
    TQGAffineTransform t_result = transform;
    // A shift before the transform passes through its linear part: under a scale by 2, x = 3 moves
    // tx by 6, where the Post form moves it by 3.
    t_result.tx += transform.a * x + transform.c * y;
    t_result.ty += transform.b * x + transform.d * y;
    return t_result;
}

TQGAffineTransform TQGAffineTransformPostScale(const TQGAffineTransform &transform, float sx, float sy)
{
    // Scaling the output multiplies everything feeding x (a, c, tx) by sx and everything feeding y
    // (b, d, ty) by sy.
    return TQGAffineTransform{sx * transform.a, sy * transform.b, sx * transform.c,
                              sy * transform.d, sx * transform.tx, sy * transform.ty};
}

TQGAffineTransform TQGAffineTransformPreScale(const TQGAffineTransform &transform, float sx, float sy)
{
    // Scaling the input multiplies what x contributes (a, b) by sx and what y contributes (c, d)
    // by sy. The translation is added later, so it stays.
    return TQGAffineTransform{sx * transform.a, sx * transform.b, sy * transform.c,
                              sy * transform.d, transform.tx, transform.ty};
}

TQGAffineTransform TQGAffineTransformPostSkew(const TQGAffineTransform &transform, float kx, float ky)
{
    const TQGAffineTransform &m = transform;
    // Equal to concatenating the skew on the left, so the translation is skewed too; in the Pre
    // form below it is unchanged.
    return TQGAffineTransform{m.a + kx * m.b, m.b + ky * m.a, m.c + kx * m.d,
                              m.d + ky * m.c, m.tx + kx * m.ty, m.ty + ky * m.tx};
}

TQGAffineTransform TQGAffineTransformPreSkew(const TQGAffineTransform &transform, float kx, float ky)
{
    const TQGAffineTransform &m = transform;
    return TQGAffineTransform{m.a + ky * m.c, m.b + ky * m.d, m.c + kx * m.a, m.d + kx * m.b, m.tx, m.ty};
}

TQGAffineTransform TQGAffineTransformInvert(const TQGAffineTransform &transform)
{
    const TQGAffineTransform &m = transform;
    // The determinant is not tested. For a singular matrix, such as a scale by 0, the divisions
    // yield infinities or NaN, so invertibility is the caller's concern.
    float t_det = m.a * m.d - m.b * m.c;
    // The translation is the negated original one sent through the inverted linear part: a scale
    // by 2 with tx = 6 inverts to a scale by 0.5 with tx = -3.
    return TQGAffineTransform{m.d / t_det, -m.b / t_det, -m.c / t_det, m.a / t_det,
                              (m.c * m.ty - m.d * m.tx) / t_det, (m.b * m.tx - m.a * m.ty) / t_det};
}

TQGAffineTransform TQGAffineTransformMakeRectToRect(TQGRectangle src, TQGRectangle dst)
{
    // Both source dimensions must be nonzero. Mapping x = 10, width 20 onto x = 100, width 40
    // gives scale 2 and offset 100 - 2 × 10 = 80, so 10 goes to 100 and 30 to 140.
    float t_a = dst.width / src.width;
    float t_d = dst.height / src.height;
    return TQGAffineTransform{t_a, 0.0f, 0.0f, t_d, dst.x - t_a * src.x, dst.y - t_d * src.y};
}

// Solves u·a[0] + v·a[1] + a[2] = 0 and the same for b by Cramer's rule; the constants sit on the
// left-hand side. For a = (1, 0, -2) and b = (0, 1, -3) it gives u = 2, v = 3. False can mean
// parallel equations or a rounded solution that misses exact 0; the outputs are then untouched.
bool TQGSolveLinearPair(const float a[3], const float b[3], float &r_u, float &r_v)
{
    float t_det = a[0] * b[1] - a[1] * b[0];
    if (t_det == 0.0f)
        return false;
    float t_u = (a[1] * b[2] - a[2] * b[1]) / t_det;
    float t_v = (a[2] * b[0] - a[0] * b[2]) / t_det;
    // The elimination is only trusted when it satisfies both equations exactly.
    if (t_u * a[0] + t_v * a[1] + a[2] != 0.0f || t_u * b[0] + t_v * b[1] + b[2] != 0.0f)
        return false;
    r_u = t_u;
    r_v = t_v;
    return true;
}

namespace
{

// Solves p·dx1 + q·dy1 = e1 and p·dx2 + q·dy2 = e2 by elimination on the first
// equation's pivot (or the second's when that one is 0).
bool EliminatePair(float dx1, float dy1, float e1, float dx2, float dy2, float e2, float &r_p, float &r_q)
{
    if (dx1 * dy2 - dy1 * dx2 == 0.0f)
        return false;
    // The determinant is nonzero, so when dx1 is 0 dx2 is not, and swapping the equations gives a
    // usable pivot. For 2q = 6 and 4p = 8 the swap makes the factor 0 and the pivot 2, so q = 3
    // and p = 2.
    if (dx1 == 0.0f)
    {
        std::swap(dx1, dx2);
        std::swap(dy1, dy2);
        std::swap(e1, e2);
    }
    float t_factor = dx2 / dx1;
    float t_pivot = dy2 - t_factor * dy1;
    // Rounding here differs from that of the determinant test above, so the pivot is checked again
    // before the division.
    if (t_pivot == 0.0f || dx1 == 0.0f)
        return false;
    float t_q = (e2 - t_factor * e1) / t_pivot;
    r_q = t_q;
    r_p = (e1 - t_q * dy1) / dx1;
    return true;
}

}  // namespace

bool TQGAffineTransformFromPoints(const TQGPoint source[3], const TQGPoint destination[3], TQGAffineTransform &r_transform)
{
    // Subtracting points pairwise cancels the translation, leaving two equations for a and c from
    // the x coordinates and two for b and d from the y coordinates. Collinear or coincident source
    // points make them unsolvable.
    float t_dx1 = source[0].x - source[1].x, t_dy1 = source[0].y - source[1].y;
    float t_dx2 = source[0].x - source[2].x, t_dy2 = source[0].y - source[2].y;

    float t_a, t_c, t_b, t_d;
    if (!EliminatePair(t_dx1, t_dy1, destination[0].x - destination[1].x, t_dx2, t_dy2,
                       destination[0].x - destination[2].x, t_a, t_c))
        return false;
    if (!EliminatePair(t_dx1, t_dy1, destination[0].y - destination[1].y, t_dx2, t_dy2,
                       destination[0].y - destination[2].y, t_b, t_d))
        return false;

    // Each point pair yields its own translation, and all three must agree exactly, so rounding
    // alone can make the answer false. Sending (0,0), (1,0), (0,1) to (5,5), (7,5), (5,8) gives a
    // = 2, d = 3 and a translation of (5, 5) from every pair.
    float t_tx[3], t_ty[3];
    for (int i = 0; i < 3; i++)
    {
        t_tx[i] = destination[i].x - t_a * source[i].x - t_c * source[i].y;
        t_ty[i] = destination[i].y - t_b * source[i].x - t_d * source[i].y;
    }
    if (t_tx[0] != t_tx[1] || t_tx[0] != t_tx[2] || t_ty[0] != t_ty[1] || t_ty[0] != t_ty[2])
        return false;

    r_transform = TQGAffineTransform{t_a, t_b, t_c, t_d, t_tx[0], t_ty[0]};
    return true;
}

cairo_matrix_t TQGAffineTransformToCairoMatrix(const TQGAffineTransform &transform)
{
    cairo_matrix_t t_matrix;
    // Cairo takes xx, yx, xy, yy, x0, y0, which is the same column order as a, b, c, d, tx, ty.
    cairo_matrix_init(&t_matrix, transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty);
    return t_matrix;
}

TQGAffineTransform TQGAffineTransformFromCairoMatrix(const cairo_matrix_t &matrix)
{
    // Cairo stores doubles, so components are rounded to float here; values that came from a float
    // transform return unchanged.
    return TQGAffineTransform{float(matrix.xx), float(matrix.yx), float(matrix.xy),
                              float(matrix.yy), float(matrix.x0), float(matrix.y0)};
}
