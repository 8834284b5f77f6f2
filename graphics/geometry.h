// The graphics library's value geometry: float points, sizes and rectangles,
// integer rectangles and affine transforms. Angles are degrees.
#pragma once

#include <cairo.h>

#include <cstdint>

struct TQGPoint
{
    float x;
    float y;
};

struct TQGSize
{
    float width;
    float height;
};

// Origin plus size; a width or height of 0 counts as empty where an
// operation says so.
struct TQGRectangle
{
    float x;
    float y;
    float width;
    float height;
};

struct TQGIntegerRectangle
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A point maps to (a·x + c·y + tx, b·x + d·y + ty).
struct TQGAffineTransform
{
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;
};

inline TQGPoint TQGPointMake(float x, float y)
{
    return TQGPoint{x, y};
}

inline TQGSize TQGSizeMake(float width, float height)
{
    return TQGSize{width, height};
}

inline TQGRectangle TQGRectangleMake(float x, float y, float width, float height)
{
    return TQGRectangle{x, y, width, height};
}

inline TQGIntegerRectangle TQGIntegerRectangleMake(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return TQGIntegerRectangle{x, y, width, height};
}

TQGPoint TQGPointApplyAffineTransform(TQGPoint point, const TQGAffineTransform &transform);
// The linear part only.
TQGSize TQGSizeApplyAffineTransform(TQGSize size, const TQGAffineTransform &transform);
// Without rotation or skew the origin and size map directly (a flip gives a
// negative size); otherwise the bounds of the four mapped corners.
TQGRectangle TQGRectApplyAffineTransform(TQGRectangle rect, const TQGAffineTransform &transform);
// An empty overlap keeps its origin at the larger x and y.
TQGRectangle TQGRectIntersect(TQGRectangle r1, TQGRectangle r2);
// An operand with a zero width or height does not count.
TQGRectangle TQGRectUnion(TQGRectangle r1, TQGRectangle r2);
TQGIntegerRectangle TQGIntegerRectIntersect(TQGIntegerRectangle r1, TQGIntegerRectangle r2);
// Pixels touched by rect; a zero width or height gives an empty bound at the
// floored origin.
TQGIntegerRectangle TQGRectGetIntegerBound(TQGRectangle rect);
TQGIntegerRectangle TQGIntegerRectGetTransformedBound(TQGIntegerRectangle rect, const TQGAffineTransform &transform);

TQGAffineTransform TQGAffineTransformMakeIdentity();
TQGAffineTransform TQGAffineTransformMakeRotation(float degrees);
TQGAffineTransform TQGAffineTransformMakeTranslation(float x, float y);
TQGAffineTransform TQGAffineTransformMakeScale(float sx, float sy);
TQGAffineTransform TQGAffineTransformMakeSkew(float kx, float ky);
// p × q: q is applied first, then p.
TQGAffineTransform TQGAffineTransformConcat(const TQGAffineTransform &p, const TQGAffineTransform &q);
// Post: the new step applies after the transform; Pre: before it.
TQGAffineTransform TQGAffineTransformPostRotate(const TQGAffineTransform &transform, float degrees);
TQGAffineTransform TQGAffineTransformPreRotate(const TQGAffineTransform &transform, float degrees);
TQGAffineTransform TQGAffineTransformPostTranslate(const TQGAffineTransform &transform, float x, float y);
TQGAffineTransform TQGAffineTransformPreTranslate(const TQGAffineTransform &transform, float x, float y);
TQGAffineTransform TQGAffineTransformPostScale(const TQGAffineTransform &transform, float sx, float sy);
TQGAffineTransform TQGAffineTransformPreScale(const TQGAffineTransform &transform, float sx, float sy);
TQGAffineTransform TQGAffineTransformPostSkew(const TQGAffineTransform &transform, float kx, float ky);
TQGAffineTransform TQGAffineTransformPreSkew(const TQGAffineTransform &transform, float kx, float ky);
// A singular transform gives non-finite entries: callers must not pass one.
TQGAffineTransform TQGAffineTransformInvert(const TQGAffineTransform &transform);
// src must have a non-zero width and height.
TQGAffineTransform TQGAffineTransformMakeRectToRect(TQGRectangle src, TQGRectangle dst);
// The transform taking each source point to its destination; false when the
// source points are collinear or the three points disagree on the translation.
[[nodiscard]] bool TQGAffineTransformFromPoints(const TQGPoint source[3], const TQGPoint destination[3], TQGAffineTransform &r_transform);
// Solves u·a[0] + v·a[1] + a[2] = 0 and u·b[0] + v·b[1] + b[2] = 0.
[[nodiscard]] bool TQGSolveLinearPair(const float a[3], const float b[3], float &r_u, float &r_v);

// Cairo's matrix holds the same six coefficients.
cairo_matrix_t TQGAffineTransformToCairoMatrix(const TQGAffineTransform &transform);
TQGAffineTransform TQGAffineTransformFromCairoMatrix(const cairo_matrix_t &matrix);
