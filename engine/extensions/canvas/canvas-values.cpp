/*
 * Stores rectangles, points and colours as short runs of floats inside interned custom values, and
 * gives natives to make, read and change them. Constructors make sure the types exist, then pass
 * their floats through one shared maker that copies them into a new value and interns it. Getters
 * read the body directly, while setters copy the floats, change one and swap the resulting value
 * into the caller's slot. The type globals are shared state, filled on first use and cleared by
 * the finalizer. Helpers for reading number lists, throwing errors and creating or storing values
 * work on any custom type passed to them.
 */
#include "engine/extensions/canvas/canvas-values.h"

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cstring>
#include <initializer_list>

// Null until TQCanvasGeometryTypesEnsure fills them, so code that passes one of these on, even
// just to throw a list format error, has to ensure the types first.
TQTypeInfoRef kTQCanvasRectangleTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasPointTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasColorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasRectangleListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasPointListFormatErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasColorListFormatErrorTypeInfo = nullptr;

namespace
{

// The three bodies are runs of floats: rectangle x, y, width, height; point
// x, y; colour red, green, blue, alpha.
constexpr size_t kRectangleFloats = 4;
constexpr size_t kPointFloats = 2;
constexpr size_t kColorFloats = 4;

// The pointer is borrowed from the value's body, so it must not be used after the value is
// released. The value's type is not checked here.
const float *FloatsOf(TQValueRef value)
{
    return static_cast<const float *>(TQValueGetCustomBody(value));
}

// Only points are told apart; any other type counts as four floats, which fits both rectangles and
// colours. A new type with another body size would need its own case here, since equality, hashing
// and replacement all depend on this count.
size_t FloatCountOf(TQValueRef value)
{
    return TQValueGetTypeInfo(value) == kTQCanvasPointTypeInfo ? kPointFloats : kRectangleFloats;
}

// The type is compared first because a rectangle and a colour may hold the same four floats. The
// bytes are compared, not the numbers: 0 and -0 are different values, and a NaN equals another
// with the same bits.
bool FloatsEqual(TQValueRef value, TQValueRef other)
{
    return TQValueGetTypeInfo(value) == TQValueGetTypeInfo(other) &&
           std::memcmp(FloatsOf(value), FloatsOf(other), FloatCountOf(value) * sizeof(float)) == 0;
}

// Hashes the same bytes that FloatsEqual compares, so equal values have equal hashes, which
// interning needs. Changing one of the two means changing the other.
uint32_t FloatsHash(TQValueRef value)
{
    return TQHashBytes(FloatsOf(value), FloatCountOf(value) * sizeof(float));
}

// Shows the two corners, not the stored size: a body of 10, 20, 100, 50 reads "<rectangle (10, 20)
// - (110, 70)>".
bool DescribeRectangle(TQValueRef value, TQStringRef &r_description)
{
    const float *f = FloatsOf(value);
    return TQStringFormat(r_description, "<rectangle (%g, %g) - (%g, %g)>", double(f[0]), double(f[1]),
                          double(f[0] + f[2]), double(f[1] + f[3]));
}

bool DescribePoint(TQValueRef value, TQStringRef &r_description)
{
    const float *f = FloatsOf(value);
    return TQStringFormat(r_description, "(%g, %g)", double(f[0]), double(f[1]));
}

bool DescribeColor(TQValueRef value, TQStringRef &r_description)
{
    const float *f = FloatsOf(value);
    // Alpha is left out of the text when the colour is fully opaque.
    if (f[3] >= 1)
        return TQStringFormat(r_description, "<color: %g, %g, %g>", double(f[0]), double(f[1]), double(f[2]));
    return TQStringFormat(r_description, "<color: %g, %g, %g, %g>", double(f[0]), double(f[1]), double(f[2]),
                          double(f[3]));
}

// The three tables differ only in how they describe a value. The bodies are plain floats that hold
// no references, so copying, equality and hashing can be shared.
const TQValueCustomCallbacks kRectangleCallbacks = {
    0, nullptr, TQCanvasValueCopyImmutable, FloatsEqual, FloatsHash, DescribeRectangle, nullptr, nullptr};
const TQValueCustomCallbacks kPointCallbacks = {
    0, nullptr, TQCanvasValueCopyImmutable, FloatsEqual, FloatsHash, DescribePoint, nullptr, nullptr};
const TQValueCustomCallbacks kColorCallbacks = {
    0, nullptr, TQCanvasValueCopyImmutable, FloatsEqual, FloatsHash, DescribeColor, nullptr, nullptr};

bool CreateError(const char *name, const char *message, TQTypeInfoRef &r_type)
{
    return TQNamedErrorTypeInfoCreate(TQNAME(name), TQNAME("canvas"), TQSTR(message), r_type);
}

// A new interned value of the type with the floats as its body.
bool MakeFloats(TQTypeInfoRef type, const float *values, size_t count, TQValueRef &r_value)
{
    return TQCanvasValueCreate(type, values, count * sizeof(float), nullptr, r_value);
}

// The value with one float replaced, stored into the slot.
void ReplaceFloat(TQValueRef *x_slot, size_t index, float number)
{
    // The buffer has room for the largest body, four floats; a point uses just the first two.
    float t_floats[kRectangleFloats];
    size_t t_count = FloatCountOf(*x_slot);
    std::memcpy(t_floats, FloatsOf(*x_slot), t_count * sizeof(float));
    t_floats[index] = number;
    TQValueRef t_value = nullptr;
    // The new value is complete before the old one is let go, so when making it fails the slot
    // still holds its old value.
    if (MakeFloats(TQValueGetTypeInfo(*x_slot), t_floats, t_count, t_value))
        TQCanvasValueStoreInOut(t_value, x_slot);
}

void MakeRectangleLTRB(float left, float top, float right, float bottom, TQValueRef *r_rectangle)
{
    if (!TQCanvasGeometryTypesEnsure())
        return;
    // Edges become origin and size: 10, 20, 110, 70 is stored as 10, 20, 100, 50. The edges are
    // not put in order, so a right edge below the left one gives a negative width.
    const float t_floats[kRectangleFloats] = {left, top, right - left, bottom - top};
    TQValueRef t_value = nullptr;
    if (MakeFloats(kTQCanvasRectangleTypeInfo, t_floats, kRectangleFloats, t_value))
        *r_rectangle = t_value;
}

void MakeColor(const float *components, TQValueRef *r_color)
{
    TQValueRef t_value = nullptr;
    if (TQCanvasColorCreateWithRGBA(components[0], components[1], components[2], components[3], t_value))
        *r_color = t_value;
}

// A colour setter does nothing when the component is already that number
// (a NaN on either side counts as different).
void SetColorComponent(float number, size_t index, TQValueRef *x_color)
{
    // This compares numbers, not bytes, so setting -0 over 0 also leaves the slot alone.
    if (FloatsOf(*x_color)[index] == number)
        return;
    ReplaceFloat(x_color, index, number);
}

}  // namespace

bool TQCanvasGeometryTypesEnsure()
{
    // The colour type is made last, so once it is set all the others are too, and this single test
    // covers them. A type added later must be created before it.
    if (kTQCanvasColorTypeInfo != nullptr)
        return true;
    static const TQCanvasErrorTypeSpec kErrors[] = {
        {&kTQCanvasRectangleListFormatErrorTypeInfo, "com.kestrix.canvas.RectangleListFormatError",
         "Rectangle parameter must be a list of 4 numbers."},
        {&kTQCanvasPointListFormatErrorTypeInfo, "com.kestrix.canvas.PointListFormatError",
         "Point parameter must be a list of 2 numbers."},
        {&kTQCanvasColorListFormatErrorTypeInfo, "com.kestrix.canvas.ColorListFormatError",
         "Color parameter must be a list of 3 or 4 numbers between 0 and 1."},
    };
    // Error types that already exist are skipped, as are the rectangle and point types below, so a
    // call after a partial failure resumes with what is still null and does not make a type twice.
    if (!TQCanvasErrorTypesCreate(kErrors, sizeof(kErrors) / sizeof(kErrors[0])))
        return false;
    if (kTQCanvasRectangleTypeInfo == nullptr &&
        !TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Rectangle"), kTQNullTypeInfo, &kRectangleCallbacks,
                                     kTQCanvasRectangleTypeInfo))
        return false;
    if (kTQCanvasPointTypeInfo == nullptr &&
        !TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Point"), kTQNullTypeInfo, &kPointCallbacks,
                                     kTQCanvasPointTypeInfo))
        return false;
    return TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Color"), kTQNullTypeInfo, &kColorCallbacks,
                                       kTQCanvasColorTypeInfo);
}

void TQCanvasGeometryTypesFinalize()
{
    // Clearing each global after its release lets a later TQCanvasGeometryTypesEnsure build the
    // types again instead of returning released ones.
    for (TQTypeInfoRef *t_type : {&kTQCanvasRectangleTypeInfo, &kTQCanvasPointTypeInfo, &kTQCanvasColorTypeInfo,
                                  &kTQCanvasRectangleListFormatErrorTypeInfo, &kTQCanvasPointListFormatErrorTypeInfo,
                                  &kTQCanvasColorListFormatErrorTypeInfo})
    {
        TQValueRelease(*t_type);
        *t_type = nullptr;
    }
}

// Null means the types could not be made, with that failure left pending. The point and colour
// accessors behave the same way.
TQTypeInfoRef TQCanvasRectangleTypeInfo()
{
    return TQCanvasGeometryTypesEnsure() ? kTQCanvasRectangleTypeInfo : nullptr;
}

TQTypeInfoRef TQCanvasPointTypeInfo()
{
    return TQCanvasGeometryTypesEnsure() ? kTQCanvasPointTypeInfo : nullptr;
}

TQTypeInfoRef TQCanvasColorTypeInfo()
{
    return TQCanvasGeometryTypesEnsure() ? kTQCanvasColorTypeInfo : nullptr;
}

bool TQCanvasRectangleCreateWithRect(const TQGRectangle &rect, TQValueRef &r_rectangle)
{
    const float t_floats[kRectangleFloats] = {rect.x, rect.y, rect.width, rect.height};
    return TQCanvasGeometryTypesEnsure() &&
           MakeFloats(kTQCanvasRectangleTypeInfo, t_floats, kRectangleFloats, r_rectangle);
}

TQGRectangle TQCanvasRectangleGetRect(TQValueRef rectangle)
{
    const float *f = FloatsOf(rectangle);
    return {f[0], f[1], f[2], f[3]};
}

// TQErrorReset clears the failure left by the constructor, so the caller sees only an unfilled
// slot.
void TQCanvasRectangleOutput(const TQGRectangle &rect, TQValueRef *r_rectangle)
{
    TQValueRef t_rectangle = nullptr;
    if (TQCanvasRectangleCreateWithRect(rect, t_rectangle))
        *r_rectangle = t_rectangle;
    else
        TQErrorReset();
}

bool TQCanvasPointCreateWithPoint(const TQGPoint &point, TQValueRef &r_point)
{
    const float t_floats[kPointFloats] = {point.x, point.y};
    return TQCanvasGeometryTypesEnsure() && MakeFloats(kTQCanvasPointTypeInfo, t_floats, kPointFloats, r_point);
}

TQGPoint TQCanvasPointGetPoint(TQValueRef point)
{
    const float *f = FloatsOf(point);
    return {f[0], f[1]};
}

bool TQCanvasColorCreateWithRGBA(float red, float green, float blue, float alpha, TQValueRef &r_color)
{
    const float t_floats[kColorFloats] = {red, green, blue, alpha};
    return TQCanvasGeometryTypesEnsure() && MakeFloats(kTQCanvasColorTypeInfo, t_floats, kColorFloats, r_color);
}

uint32_t TQCanvasColorGetARGB(TQValueRef color)
{
    const float *f = FloatsOf(color);
    // Scales to 0..255 and cuts off the fraction: 0.5 gives 127.5, stored as 127. The limits are
    // applied before the cast, because converting a float outside the integer's range is
    // undefined.
    auto t_channel = [](float component) -> uint32_t {
        float t_product = component * 255;
        if (t_product >= 255)
            return 255;
        // Written as a negated test so that a NaN, which fails every comparison, also ends up as
        // 0.
        if (!(t_product > 0))
            return 0;
        return uint32_t(t_product);
    };
    // Alpha is last in the body but goes in the top byte, so opaque red, 1, 0, 0, 1, becomes
    // 0xFFFF0000.
    return t_channel(f[3]) << 24 | t_channel(f[0]) << 16 | t_channel(f[1]) << 8 | t_channel(f[2]);
}

bool TQCanvasListFetchNumber(TQProperListRef list, uindex_t index, double &r_number)
{
    if (index >= TQProperListGetLength(list))
        return false;
    TQValueRef t_element = TQProperListFetchElementAtIndex(list, index);
    TQTypeInfoRef t_type = TQValueGetTypeInfo(t_element);
    // Plain numbers are read directly; only other types need the resolving and importing below.
    if (t_type == kTQNumberTypeInfo)
    {
        r_number = TQNumberFetchAsReal(static_cast<TQNumberRef>(t_element));
        return true;
    }
    TQResolvedTypeInfo t_resolved;
    if (!TQTypeInfoResolve(t_type, t_resolved))
    {
        // The caller is promised that false leaves nothing pending, so the failure to resolve is
        // dropped here, and likewise the import failure below.
        TQErrorReset();
        return false;
    }
    if (!TQTypeInfoIsForeign(t_resolved.type) || !TQTypeInfoConforms(t_resolved.type, kTQNumberTypeInfo))
        return false;
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_resolved.type);
    TQValueRef t_number = nullptr;
    // A foreign type without an import operation cannot be turned into a number, so it counts as
    // no number at all.
    if (t_descriptor->import_value == nullptr ||
        !t_descriptor->import_value(t_descriptor, TQForeignValueGetContentsPtr(t_element), false, t_number))
    {
        TQErrorReset();
        return false;
    }
    // Conforming to the number type does not settle what the import returned, so the result's own
    // type is checked before it is read. The imported value is released on either outcome.
    bool t_is_number = TQValueGetTypeInfo(t_number) == kTQNumberTypeInfo;
    if (t_is_number)
        r_number = TQNumberFetchAsReal(static_cast<TQNumberRef>(t_number));
    TQValueRelease(t_number);
    return t_is_number;
}

bool TQCanvasThrowError(TQTypeInfoRef error_type)
{
    return TQErrorCreateAndThrow(error_type, nullptr);
}

// With release set, the caller's reference passes straight to the copy; otherwise a new one is
// taken. Sharing is possible because the body never changes after creation.
bool TQCanvasValueCopyImmutable(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool TQCanvasErrorTypesCreate(const TQCanvasErrorTypeSpec *specs, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (*specs[i].global == nullptr && !CreateError(specs[i].name, specs[i].message, *specs[i].global))
            return false;
    return true;
}

// The body is copied byte by byte, so it must be plain data. References inside it are retained on
// the copy before interning, which takes over t_value; nothing is left to release here.
bool TQCanvasValueCreate(TQTypeInfoRef type, const void *body, size_t size, void (*retain)(void *body),
                         TQValueRef &r_value)
{
    TQValueRef t_value = nullptr;
    if (!TQValueCreateCustom(type, size, t_value))
        return false;
    void *t_body = TQValueGetCustomBody(t_value);
    std::memcpy(t_body, body, size);
    if (retain != nullptr)
        retain(t_body);
    return TQValueInterAndRelease(t_value, r_value);
}

bool TQCanvasValueDescribeNothing(TQValueRef, TQStringRef &)
{
    return false;
}

void TQCanvasValueStoreInOut(TQValueRef value, TQValueRef *x_slot)
{
    // Interning often returns the very value already in the slot. The caller's extra reference is
    // then dropped, and the slot keeps the one it had.
    if (value == *x_slot)
    {
        TQValueRelease(value);
        return;
    }
    TQValueRelease(*x_slot);
    *x_slot = value;
}

// When an element fails, the floats before it have already been written, so callers must not use
// the array after false. Each double is narrowed to a float.
bool TQCanvasListFetchFloats(TQProperListRef list, size_t count, float *r_floats)
{
    if (TQProperListGetLength(list) != count)
        return false;
    for (size_t i = 0; i < count; i++)
    {
        double t_number = 0;
        if (!TQCanvasListFetchNumber(list, uindex_t(i), t_number))
            return false;
        r_floats[i] = float(t_number);
    }
    return true;
}

// ---- rectangles ----

void TQCanvasRectangleMakeWithLTRB(float p_left, float p_top, float p_right, float p_bottom, TQValueRef *r_rectangle)
{
    MakeRectangleLTRB(p_left, p_top, p_right, p_bottom, r_rectangle);
}

void TQCanvasRectangleMakeWithList(TQProperListRef p_list, TQValueRef *r_rectangle)
{
    // Ensured before the list is read, since a malformed list throws an error type that would
    // otherwise still be null.
    if (!TQCanvasGeometryTypesEnsure())
        return;
    float t_ltrb[4];
    if (!TQCanvasListFetchFloats(p_list, 4, t_ltrb))
    {
        TQCanvasThrowError(kTQCanvasRectangleListFormatErrorTypeInfo);
        return;
    }
    MakeRectangleLTRB(t_ltrb[0], t_ltrb[1], t_ltrb[2], t_ltrb[3], r_rectangle);
}

void TQCanvasRectangleGetLeft(TQValueRef p_rectangle, float *r_value)
{
    *r_value = FloatsOf(p_rectangle)[0];
}

void TQCanvasRectangleGetTop(TQValueRef p_rectangle, float *r_value)
{
    *r_value = FloatsOf(p_rectangle)[1];
}

// The right edge is not stored but worked out as x plus width, so it follows any change to either.
void TQCanvasRectangleGetRight(TQValueRef p_rectangle, float *r_value)
{
    *r_value = FloatsOf(p_rectangle)[0] + FloatsOf(p_rectangle)[2];
}

void TQCanvasRectangleGetBottom(TQValueRef p_rectangle, float *r_value)
{
    *r_value = FloatsOf(p_rectangle)[1] + FloatsOf(p_rectangle)[3];
}

void TQCanvasRectangleGetWidth(TQValueRef p_rectangle, float *r_value)
{
    *r_value = FloatsOf(p_rectangle)[2];
}

void TQCanvasRectangleGetHeight(TQValueRef p_rectangle, float *r_value)
{
    *r_value = FloatsOf(p_rectangle)[3];
}

// Only x changes and the width stays, so the right edge moves along: 10, 20, 100, 50 with left set
// to 30 then ends at 130. Setting the top works the same way.
void TQCanvasRectangleSetLeft(float p_value, TQValueRef *x_rectangle)
{
    ReplaceFloat(x_rectangle, 0, p_value);
}

void TQCanvasRectangleSetTop(float p_value, TQValueRef *x_rectangle)
{
    ReplaceFloat(x_rectangle, 1, p_value);
}

// Right and bottom move the rectangle: its size is kept.
void TQCanvasRectangleSetRight(float p_value, TQValueRef *x_rectangle)
{
    // For 10, 20, 100, 50, a right edge of 200 gives x = 200 - 100 = 100, with the width still
    // 100.
    ReplaceFloat(x_rectangle, 0, p_value - FloatsOf(*x_rectangle)[2]);
}

void TQCanvasRectangleSetBottom(float p_value, TQValueRef *x_rectangle)
{
    ReplaceFloat(x_rectangle, 1, p_value - FloatsOf(*x_rectangle)[3]);
}

// The origin stays put, so a new width moves the right edge, as a new height moves the bottom one.
void TQCanvasRectangleSetWidth(float p_value, TQValueRef *x_rectangle)
{
    ReplaceFloat(x_rectangle, 2, p_value);
}

void TQCanvasRectangleSetHeight(float p_value, TQValueRef *x_rectangle)
{
    ReplaceFloat(x_rectangle, 3, p_value);
}

// ---- points ----

void TQCanvasPointMake(float p_x, float p_y, TQValueRef *r_point)
{
    TQValueRef t_value = nullptr;
    if (TQCanvasPointCreateWithPoint({p_x, p_y}, t_value))
        *r_point = t_value;
}

void TQCanvasPointMakeWithList(TQProperListRef p_list, TQValueRef *r_point)
{
    if (!TQCanvasGeometryTypesEnsure())
        return;
    float t_xy[kPointFloats];
    if (!TQCanvasListFetchFloats(p_list, kPointFloats, t_xy))
    {
        TQCanvasThrowError(kTQCanvasPointListFormatErrorTypeInfo);
        return;
    }
    TQCanvasPointMake(t_xy[0], t_xy[1], r_point);
}

void TQCanvasPointGetX(TQValueRef p_point, float *r_value)
{
    *r_value = FloatsOf(p_point)[0];
}

void TQCanvasPointGetY(TQValueRef p_point, float *r_value)
{
    *r_value = FloatsOf(p_point)[1];
}

void TQCanvasPointSetX(float p_value, TQValueRef *x_point)
{
    ReplaceFloat(x_point, 0, p_value);
}

void TQCanvasPointSetY(float p_value, TQValueRef *x_point)
{
    ReplaceFloat(x_point, 1, p_value);
}

// ---- colours ----

void TQCanvasColorMakeRGBA(float p_red, float p_green, float p_blue, float p_alpha, TQValueRef *r_color)
{
    // Components are kept as given, even outside 0 to 1; limits apply only when
    // TQCanvasColorGetARGB packs them.
    const float t_components[kColorFloats] = {p_red, p_green, p_blue, p_alpha};
    MakeColor(t_components, r_color);
}

void TQCanvasColorMakeWithList(TQProperListRef p_list, TQValueRef *r_color)
{
    if (!TQCanvasGeometryTypesEnsure())
        return;
    // Three numbers leave alpha opaque.
    float t_components[kColorFloats] = {0, 0, 0, 1};
    uindex_t t_length = TQProperListGetLength(p_list);
    // The list's own length is passed as the count, so a list of three writes only the first three
    // floats and the preset alpha of 1 survives.
    if ((t_length != 3 && t_length != 4) || !TQCanvasListFetchFloats(p_list, t_length, t_components))
    {
        TQCanvasThrowError(kTQCanvasColorListFormatErrorTypeInfo);
        return;
    }
    MakeColor(t_components, r_color);
}

void TQCanvasColorGetRed(TQValueRef p_color, float *r_value)
{
    *r_value = FloatsOf(p_color)[0];
}

void TQCanvasColorGetGreen(TQValueRef p_color, float *r_value)
{
    *r_value = FloatsOf(p_color)[1];
}

void TQCanvasColorGetBlue(TQValueRef p_color, float *r_value)
{
    *r_value = FloatsOf(p_color)[2];
}

void TQCanvasColorGetAlpha(TQValueRef p_color, float *r_value)
{
    *r_value = FloatsOf(p_color)[3];
}

// The index follows the body order red, green, blue, alpha. The replacement takes its type from
// the existing colour, so the setters need not ensure the types.
void TQCanvasColorSetRed(float p_value, TQValueRef *x_color)
{
    SetColorComponent(p_value, 0, x_color);
}

void TQCanvasColorSetGreen(float p_value, TQValueRef *x_color)
{
    SetColorComponent(p_value, 1, x_color);
}

void TQCanvasColorSetBlue(float p_value, TQValueRef *x_color)
{
    SetColorComponent(p_value, 2, x_color);
}

void TQCanvasColorSetAlpha(float p_value, TQValueRef *x_color)
{
    SetColorComponent(p_value, 3, x_color);
}
