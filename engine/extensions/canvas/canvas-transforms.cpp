/*
 * Builds immutable 2D affine transform values, takes them apart into scale, rotation, skew and
 * translation, and puts them together again for the canvas natives. Each value's body is one
 * TQGAffineTransform, so a change computes a new matrix, wraps it in a new value and stores that
 * over the old one. List arguments go through fetch helpers that throw a format error of their
 * own, and a failure on the way leaves the out or in-out slot as it was. The types and the shared
 * identity value must exist first, which is why creation and fetching start with
 * TQCanvasPaintTypesEnsure.
 */
#include "engine/extensions/canvas/canvas-transforms.h"

#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>

// These are null until TQCanvasTransformTypesCreate fills them, and null again after
// TQCanvasTransformTypesFinalize.
TQTypeInfoRef kTQCanvasTransformTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasScaleListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasTranslationListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasSkewListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasTransformMatrixListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasTransformDecomposeErrorTypeInfo = nullptr;

namespace
{

// About 57.3. Decomposed rotations are held in radians while the natives and the
// TQGAffineTransform rotation calls work in degrees, so the factor is needed at each crossing.
constexpr float kDegreesPerRadian = float(180.0 / std::numbers::pi);

// The reference points into the value's own body, so it must not be used once the value is
// released. The cast is unchecked: the caller must already know that the value is a transform.
const TQGAffineTransform &MatrixOf(TQValueRef transform)
{
    return *static_cast<const TQGAffineTransform *>(TQValueGetCustomBody(transform));
}

// A new transform value into the out slot.
void Deliver(const TQGAffineTransform &transform, TQValueRef *r_transform)
{
    // The slot is written only on success, so a failed creation leaves the caller's variable
    // untouched.
    TQValueRef t_value = nullptr;
    if (TQCanvasTransformCreateWithAffineTransform(transform, t_value))
        *r_transform = t_value;
}

// The in-out transform replaced.
void Replace(const TQGAffineTransform &transform, TQValueRef *x_transform)
{
    // The new value is complete before the store, so if creation fails the old transform stays in
    // place.
    TQValueRef t_value = nullptr;
    if (TQCanvasTransformCreateWithAffineTransform(transform, t_value))
        TQCanvasValueStoreInOut(t_value, x_transform);
}

// The current matrix is the left argument and the new one the right; swapping them changes the
// result, since matrix products depend on order. The argument may lie inside the value being
// replaced, as when a transform is concatenated with itself, because the new value is built before
// the old one is given up. The signature fits TQCanvasConcatFunction, so the list variants can
// pass this function on.
void ConcatInOut(TQValueRef *x_transform, const TQGAffineTransform &first)
{
    Replace(TQGAffineTransformConcat(MatrixOf(*x_transform), first), x_transform);
}

bool FetchPair(TQProperListRef list, TQTypeInfoRef error, float &r_x, float &r_y)
{
    // Reading into a local buffer means r_x and r_y change only when both numbers were fetched.
    float t_pair[2];
    if (!TQCanvasPaintTypesEnsure())
        return false;
    if (!TQCanvasListFetchFloats(list, 2, t_pair))
        return TQCanvasThrowError(error);
    r_x = t_pair[0];
    r_y = t_pair[1];
    return true;
}

void DeliverList(const float *numbers, uindex_t count, TQProperListRef *r_list)
{
    TQProperListRef t_list = nullptr;
    if (TQCanvasNumbersCopyAsList(numbers, count, t_list))
        *r_list = t_list;
}

// The decomposition, or false with TransformDecomposeError thrown.
bool Decompose(TQValueRef transform, TQCanvasTransformComponents &r_components)
{
    // The types are ensured before the attempt so that the error type exists by the time it may
    // have to be thrown.
    if (!TQCanvasPaintTypesEnsure())
        return false;
    if (!TQCanvasTransformDecompose(MatrixOf(transform), r_components))
        return TQCanvasThrowError(kTQCanvasTransformDecomposeErrorTypeInfo);
    return true;
}

}  // namespace

namespace
{

// Holds one reference of its own from type creation until finalization; borrowers must retain it
// to keep it.
TQValueRef s_identity = nullptr;

bool TransformEqual(TQValueRef value, TQValueRef other)
{
    // The type test comes first so that MatrixOf is not applied to a foreign body. Comparing bytes
    // agrees with TransformHash, which hashes the same bytes: equal values get equal hashes, and
    // 0.0 and -0.0 count as different.
    return TQValueGetTypeInfo(value) == TQValueGetTypeInfo(other) &&
           std::memcmp(&MatrixOf(value), &MatrixOf(other), sizeof(TQGAffineTransform)) == 0;
}

uint32_t TransformHash(TQValueRef value)
{
    return TQHashBytes(&MatrixOf(value), sizeof(TQGAffineTransform));
}

bool TransformDescribe(TQValueRef value, TQStringRef &r_description)
{
    const TQGAffineTransform &m = MatrixOf(value);
    return TQStringFormat(r_description, "<transform: %g, %g, %g, %g, %g, %g>", double(m.a), double(m.b),
                          double(m.c), double(m.d), double(m.tx), double(m.ty));
}

const TQValueCustomCallbacks kTransformCallbacks = {
    0, nullptr, TQCanvasValueCopyImmutable, TransformEqual, TransformHash, TransformDescribe, nullptr, nullptr};

}  // namespace

bool TQCanvasTransformTypesCreate()
{
    // Each row carries the address of a global, not its value, so that creation can fill the
    // global in.
    static const TQCanvasErrorTypeSpec kErrors[] = {
        {&kTQCanvasScaleListFormatErrorTypeInfo, "com.kestrix.canvas.ScaleListFormatError",
         "Scale parameter must be a list of 1 or 2 numbers."},
        {&kTQCanvasTranslationListFormatErrorTypeInfo, "com.kestrix.canvas.TranslationListFormatError",
         "Translation parameter must be a list of 2 numbers."},
        {&kTQCanvasSkewListFormatErrorTypeInfo, "com.kestrix.canvas.SkewListFormatError",
         "Skew parameter must be a list of 2 numbers."},
        {&kTQCanvasTransformMatrixListFormatErrorTypeInfo, "com.kestrix.canvas.TransformMatrixListFormatError",
         "transform matrix parameter must be a list of 6 numbers."},
        {&kTQCanvasTransformDecomposeErrorTypeInfo, "com.kestrix.canvas.TransformDecomposeError",
         "Unable to decompose transform matrix."},
    };
    if (!TQCanvasErrorTypesCreate(kErrors, sizeof(kErrors) / sizeof(kErrors[0])))
        return false;
    // The null tests here and on s_identity let a call after a partial failure carry on without
    // making the same object twice.
    if (kTQCanvasTransformTypeInfo == nullptr &&
        !TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Transform"), kTQNullTypeInfo, &kTransformCallbacks,
                                     kTQCanvasTransformTypeInfo))
        return false;
    // The identity needs the type info made just above. It is built with TQCanvasValueCreate
    // directly because TQCanvasTransformCreateWithAffineTransform would call
    // TQCanvasPaintTypesEnsure in the middle of type creation.
    const TQGAffineTransform t_identity = TQGAffineTransformMakeIdentity();
    return s_identity != nullptr || TQCanvasValueCreate(kTQCanvasTransformTypeInfo, &t_identity, sizeof(t_identity),
                                                        nullptr, s_identity);
}

void TQCanvasTransformTypesFinalize()
{
    // The identity goes before the type info it was created with. Clearing every pointer lets
    // TQCanvasTransformTypesCreate build everything afresh.
    TQValueRelease(s_identity);
    s_identity = nullptr;
    for (TQTypeInfoRef *t_type : {&kTQCanvasTransformTypeInfo, &kTQCanvasScaleListFormatErrorTypeInfo,
                                  &kTQCanvasTranslationListFormatErrorTypeInfo, &kTQCanvasSkewListFormatErrorTypeInfo,
                                  &kTQCanvasTransformMatrixListFormatErrorTypeInfo,
                                  &kTQCanvasTransformDecomposeErrorTypeInfo})
    {
        TQValueRelease(*t_type);
        *t_type = nullptr;
    }
}

// The result is borrowed, and null when the types could not be made.
TQValueRef TQCanvasTransformGetIdentity()
{
    return TQCanvasPaintTypesEnsure() ? s_identity : nullptr;
}

TQTypeInfoRef TQCanvasTransformTypeInfo()
{
    return TQCanvasPaintTypesEnsure() ? kTQCanvasTransformTypeInfo : nullptr;
}

bool TQCanvasTransformCreateWithAffineTransform(const TQGAffineTransform &transform, TQValueRef &r_transform)
{
    return TQCanvasPaintTypesEnsure() &&
           TQCanvasValueCreate(kTQCanvasTransformTypeInfo, &transform, sizeof(transform), nullptr, r_transform);
}

// Returns a copy, so unlike the reference from MatrixOf it stays usable after the value is
// released.
TQGAffineTransform TQCanvasTransformGetAffineTransform(TQValueRef transform)
{
    return MatrixOf(transform);
}

bool TQCanvasScaleListFetch(TQProperListRef list, float &r_x, float &r_y)
{
    if (!TQCanvasPaintTypesEnsure())
        return false;
    float t_scale[2];
    uindex_t t_length = TQProperListGetLength(list);
    // The length is tested before the fetch, which keeps the read within the two-element buffer
    // and rejects an empty list.
    if ((t_length != 1 && t_length != 2) || !TQCanvasListFetchFloats(list, t_length, t_scale))
        return TQCanvasThrowError(kTQCanvasScaleListFormatErrorTypeInfo);
    r_x = t_scale[0];
    // A single number scales both axes: a list of 3 gives 3 and 3, a list of 3 and 4 gives 3 and
    // 4.
    r_y = t_length == 2 ? t_scale[1] : t_scale[0];
    return true;
}

bool TQCanvasTranslationListFetch(TQProperListRef list, float &r_x, float &r_y)
{
    return FetchPair(list, kTQCanvasTranslationListFormatErrorTypeInfo, r_x, r_y);
}

bool TQCanvasSkewListFetch(TQProperListRef list, float &r_x, float &r_y)
{
    return FetchPair(list, kTQCanvasSkewListFormatErrorTypeInfo, r_x, r_y);
}

bool TQCanvasNumbersCopyAsList(const float *numbers, uindex_t count, TQProperListRef &r_list)
{
    TQProperListRef t_list = nullptr;
    if (!TQProperListCreateMutable(t_list))
        return false;
    for (uindex_t i = 0; i < count; i++)
    {
        TQNumberRef t_number = nullptr;
        bool t_added = TQNumberCreateWithReal(double(numbers[i]), t_number) &&
                       TQProperListPushElementOntoBack(t_list, t_number);
        // The local reference is dropped whether or not the push succeeded; the list keeps the
        // number alive by itself.
        TQValueRelease(t_number);
        if (!t_added)
        {
            TQValueRelease(t_list);
            return false;
        }
    }
    // On success the mutable list is consumed by the call; on failure it still belongs to this
    // function and has to be released below.
    if (TQProperListCopyAndRelease(t_list, r_list))
        return true;
    TQValueRelease(t_list);
    return false;
}

// Splits the matrix so that TQCanvasTransformCompose can rebuild it. The angle is that of the
// vector (a, b), so a, b, c, d of 0, 2, -3, 0 gives a quarter turn, scale 2 and 3, and no skew. A
// mirror on x cannot show as a negative x scale: scale -1, 1 comes back as a half turn with scale
// 1, -1.
bool TQCanvasTransformDecompose(const TQGAffineTransform &transform, TQCanvasTransformComponents &r_components)
{
    TQGAffineTransform t_linear = transform;
    t_linear.tx = 0;
    t_linear.ty = 0;
    float t_rotation = std::atan2(t_linear.b, t_linear.a);
    // Undoing the rotation leaves scale and skew.
    TQGAffineTransform t_rest = TQGAffineTransformPostRotate(t_linear, -t_rotation * kDegreesPerRadian);
    // Both values are divisors below. A zero means the matrix flattens the plane, so no scale and
    // skew can be told apart.
    if (t_rest.a == 0 || t_rest.d == 0)
        return false;
    r_components.scale = {t_rest.a, t_rest.d};
    r_components.rotation = t_rotation;
    // Skewing after scaling multiplies c by the y scale and b by the x scale, so each is divided
    // out again. Since the rotation has already absorbed b, the y skew comes out as about zero.
    r_components.skew = {t_rest.c / t_rest.d, t_rest.b / t_rest.a};
    // Translation is the last step when composing, so the original offsets are the component as
    // they stand.
    r_components.translation = {transform.tx, transform.ty};
    return true;
}

TQGAffineTransform TQCanvasTransformCompose(const TQCanvasTransformComponents &components)
{
    // The order of scale, skew, rotation, translation is the one that decomposition undoes;
    // changing it here alone would make every component setter disturb the other components.
    TQGAffineTransform t_transform = TQGAffineTransformMakeScale(components.scale.x, components.scale.y);
    t_transform = TQGAffineTransformPostSkew(t_transform, components.skew.x, components.skew.y);
    t_transform = TQGAffineTransformPostRotate(t_transform, components.rotation * kDegreesPerRadian);
    return TQGAffineTransformPostTranslate(t_transform, components.translation.x, components.translation.y);
}

// ---- constructors ----

void TQCanvasTransformMakeIdentity(TQValueRef *r_transform)
{
    TQValueRef t_identity = TQCanvasTransformGetIdentity();
    // The caller receives a reference of its own to the shared identity, so no new value is
    // allocated.
    if (t_identity != nullptr)
        *r_transform = TQValueRetain(t_identity);
}

// A zero factor is accepted here, but reading or setting components of the resulting transform
// then throws the decompose error.
void TQCanvasTransformMakeScale(float p_sx, float p_sy, TQValueRef *r_transform)
{
    Deliver(TQGAffineTransformMakeScale(p_sx, p_sy), r_transform);
}

void TQCanvasTransformMakeScaleWithList(TQProperListRef p_list, TQValueRef *r_transform)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasScaleListFetch(p_list, t_x, t_y))
        TQCanvasTransformMakeScale(t_x, t_y, r_transform);
}

void TQCanvasTransformMakeSkew(float p_kx, float p_ky, TQValueRef *r_transform)
{
    Deliver(TQGAffineTransformMakeSkew(p_kx, p_ky), r_transform);
}

void TQCanvasTransformMakeSkewWithList(TQProperListRef p_list, TQValueRef *r_transform)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasSkewListFetch(p_list, t_x, t_y))
        TQCanvasTransformMakeSkew(t_x, t_y, r_transform);
}

void TQCanvasTransformMakeRotation(float p_degrees, TQValueRef *r_transform)
{
    Deliver(TQGAffineTransformMakeRotation(p_degrees), r_transform);
}

void TQCanvasTransformMakeTranslation(float p_x, float p_y, TQValueRef *r_transform)
{
    Deliver(TQGAffineTransformMakeTranslation(p_x, p_y), r_transform);
}

void TQCanvasTransformMakeTranslationWithList(TQProperListRef p_list, TQValueRef *r_transform)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasTranslationListFetch(p_list, t_x, t_y))
        TQCanvasTransformMakeTranslation(t_x, t_y, r_transform);
}

void TQCanvasTransformMakeWithMatrixValues(float p_a, float p_b, float p_c, float p_d, float p_tx, float p_ty,
                                           TQValueRef *r_transform)
{
    Deliver({p_a, p_b, p_c, p_d, p_tx, p_ty}, r_transform);
}

namespace
{

// The order is a, b, c, d, tx, ty, the same as TQCanvasTransformGetMatrixAsList writes, so a list
// read from one transform can be set on another unchanged.
bool FetchMatrix(TQProperListRef list, TQGAffineTransform &r_matrix)
{
    float t_values[6];
    if (!TQCanvasPaintTypesEnsure())
        return false;
    if (!TQCanvasListFetchFloats(list, 6, t_values))
        return TQCanvasThrowError(kTQCanvasTransformMatrixListFormatErrorTypeInfo);
    r_matrix = {t_values[0], t_values[1], t_values[2], t_values[3], t_values[4], t_values[5]};
    return true;
}

}  // namespace

void TQCanvasTransformMakeWithMatrixAsList(TQProperListRef p_list, TQValueRef *r_transform)
{
    TQGAffineTransform t_matrix;
    if (FetchMatrix(p_list, t_matrix))
        Deliver(t_matrix, r_transform);
}

// ---- properties ----

void TQCanvasTransformGetMatrixAsList(TQValueRef p_transform, TQProperListRef *r_list)
{
    const TQGAffineTransform &m = MatrixOf(p_transform);
    const float t_values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    DeliverList(t_values, 6, r_list);
}

void TQCanvasTransformSetMatrixAsList(TQProperListRef p_list, TQValueRef *x_transform)
{
    // Left uninitialized on purpose of the fetch below: it is read only after FetchMatrix has
    // returned true.
    TQGAffineTransform t_matrix;
    if (FetchMatrix(p_list, t_matrix))
        Replace(t_matrix, x_transform);
}

void TQCanvasTransformGetInverse(TQValueRef p_transform, TQValueRef *r_transform)
{
    Deliver(TQGAffineTransformInvert(MatrixOf(p_transform)), r_transform);
}

namespace
{

using PointComponent = TQGPoint TQCanvasTransformComponents::*;
using PairFetch = bool (*)(TQProperListRef list, float &r_x, float &r_y);

// The member pointer picks which pair of the decomposition to deliver, so scale, skew and
// translation share this code. Two numbers are delivered even where the scale was set from a list
// of one.
void GetComponentList(TQValueRef transform, PointComponent component, TQProperListRef *r_list)
{
    TQCanvasTransformComponents t_parts;
    if (!Decompose(transform, t_parts))
        return;
    const TQGPoint &t_pair = t_parts.*component;
    const float t_values[2] = {t_pair.x, t_pair.y};
    DeliverList(t_values, 2, r_list);
}

// Decomposes first: a transform that cannot be decomposed reports that,
// whatever its argument.
void SetComponentList(TQProperListRef list, PairFetch fetch, PointComponent component, TQValueRef *x_transform)
{
    TQCanvasTransformComponents t_parts;
    // The reference is bound before the parts are filled but used only after Decompose succeeds.
    // The fetch writes through it straight into t_parts, so composing sees the new pair beside the
    // other, unchanged components.
    TQGPoint &t_pair = t_parts.*component;
    if (Decompose(*x_transform, t_parts) && fetch(list, t_pair.x, t_pair.y))
        Replace(TQCanvasTransformCompose(t_parts), x_transform);
}

}  // namespace

void TQCanvasTransformGetScaleAsList(TQValueRef p_transform, TQProperListRef *r_list)
{
    GetComponentList(p_transform, &TQCanvasTransformComponents::scale, r_list);
}

void TQCanvasTransformSetScaleAsList(TQProperListRef p_list, TQValueRef *x_transform)
{
    SetComponentList(p_list, TQCanvasScaleListFetch, &TQCanvasTransformComponents::scale, x_transform);
}

void TQCanvasTransformGetRotation(TQValueRef p_transform, float *r_degrees)
{
    TQCanvasTransformComponents t_parts;
    if (Decompose(p_transform, t_parts))
        *r_degrees = t_parts.rotation * kDegreesPerRadian;
}

void TQCanvasTransformSetRotation(float p_degrees, TQValueRef *x_transform)
{
    TQCanvasTransformComponents t_parts;
    if (!Decompose(*x_transform, t_parts))
        return;
    // Components hold radians, and TQCanvasTransformCompose multiplies by the same factor to get
    // back to degrees.
    t_parts.rotation = p_degrees / kDegreesPerRadian;
    Replace(TQCanvasTransformCompose(t_parts), x_transform);
}

void TQCanvasTransformGetSkewAsList(TQValueRef p_transform, TQProperListRef *r_list)
{
    GetComponentList(p_transform, &TQCanvasTransformComponents::skew, r_list);
}

void TQCanvasTransformSetSkewAsList(TQProperListRef p_list, TQValueRef *x_transform)
{
    SetComponentList(p_list, TQCanvasSkewListFetch, &TQCanvasTransformComponents::skew, x_transform);
}

void TQCanvasTransformGetTranslationAsList(TQValueRef p_transform, TQProperListRef *r_list)
{
    GetComponentList(p_transform, &TQCanvasTransformComponents::translation, r_list);
}

void TQCanvasTransformSetTranslationAsList(TQProperListRef p_list, TQValueRef *x_transform)
{
    SetComponentList(p_list, TQCanvasTranslationListFetch, &TQCanvasTransformComponents::translation, x_transform);
}

// ---- operations ----

void TQCanvasConcatScaleList(TQValueRef *x_value, TQProperListRef list, TQCanvasConcatFunction concat)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasScaleListFetch(list, t_x, t_y))
        concat(x_value, TQGAffineTransformMakeScale(t_x, t_y));
}

void TQCanvasConcatTranslationList(TQValueRef *x_value, TQProperListRef list, TQCanvasConcatFunction concat)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasTranslationListFetch(list, t_x, t_y))
        concat(x_value, TQGAffineTransformMakeTranslation(t_x, t_y));
}

void TQCanvasConcatSkewList(TQValueRef *x_value, TQProperListRef list, TQCanvasConcatFunction concat)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasSkewListFetch(list, t_x, t_y))
        concat(x_value, TQGAffineTransformMakeSkew(t_x, t_y));
}

// Gives the same matrix as TQCanvasTransformMultiply with the same operands in the same order, but
// stores it back into the first.
void TQCanvasTransformConcat(TQValueRef *x_transform_a, TQValueRef p_transform_b)
{
    ConcatInOut(x_transform_a, MatrixOf(p_transform_b));
}

void TQCanvasTransformScale(TQValueRef *x_transform, float p_sx, float p_sy)
{
    ConcatInOut(x_transform, TQGAffineTransformMakeScale(p_sx, p_sy));
}

void TQCanvasTransformScaleWithList(TQValueRef *x_transform, TQProperListRef p_list)
{
    TQCanvasConcatScaleList(x_transform, p_list, ConcatInOut);
}

void TQCanvasTransformSkew(TQValueRef *x_transform, float p_kx, float p_ky)
{
    ConcatInOut(x_transform, TQGAffineTransformMakeSkew(p_kx, p_ky));
}

void TQCanvasTransformSkewWithList(TQValueRef *x_transform, TQProperListRef p_list)
{
    TQCanvasConcatSkewList(x_transform, p_list, ConcatInOut);
}

// Works on the whole matrix and needs no decomposition, so unlike TQCanvasTransformSetRotation it
// adds to the existing rotation and also accepts a matrix that cannot be decomposed.
void TQCanvasTransformRotate(TQValueRef *x_transform, float p_degrees)
{
    ConcatInOut(x_transform, TQGAffineTransformMakeRotation(p_degrees));
}

void TQCanvasTransformTranslate(TQValueRef *x_transform, float p_x, float p_y)
{
    ConcatInOut(x_transform, TQGAffineTransformMakeTranslation(p_x, p_y));
}

void TQCanvasTransformTranslateWithList(TQValueRef *x_transform, TQProperListRef p_list)
{
    TQCanvasConcatTranslationList(x_transform, p_list, ConcatInOut);
}

void TQCanvasTransformMultiply(TQValueRef p_a, TQValueRef p_b, TQValueRef *r_transform)
{
    Deliver(TQGAffineTransformConcat(MatrixOf(p_a), MatrixOf(p_b)), r_transform);
}
