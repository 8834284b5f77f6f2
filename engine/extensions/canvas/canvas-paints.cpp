/*
 * Builds the values a canvas draws with (solid paints, patterns, gradients and gradient stops) and
 * turns the paints into TQGPaint objects. Each value holds a small body of retained references,
 * and a setter never writes into that body: it builds a replacement and stores it through the
 * caller's slot. The public calls go through the Deliver and Replace helpers to the Create
 * functions, which first run TQCanvasPaintTypesEnsure so that the shared type globals are filled.
 * At drawing time TQCanvasPaintRealize picks a route by type, and TQCanvasPaintApplyToContext
 * installs the result.
 */
#include "engine/extensions/canvas/canvas-paints.h"

#include "engine/extensions/canvas/canvas-names.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// These globals are null until TQCanvasPaintTypesEnsure succeeds and become null again after
// TQCanvasPaintTypesFinalize. Type tests in this code compare against them by pointer.
TQTypeInfoRef kTQCanvasPaintTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasSolidPaintTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasPatternTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasGradientTypeInfo = nullptr;
// Created last, so TQCanvasPaintTypesEnsure uses it as the sign that the whole set is ready.
TQTypeInfoRef kTQCanvasGradientStopTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasGradientInvalidRampErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasGradientStopRangeErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasGradientStopOrderErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasGradientTypeErrorTypeInfo = nullptr;

namespace
{

struct SolidPaintBody
{
    // Held reference: SolidRetain takes it and SolidDestroy gives it back.
    TQValueRef color;
};

struct PatternBody
{
    // Both references are retained together in PatternRetain and released together in
    // PatternDestroy. A field added here needs a matching step in both, and in equality.
    TQValueRef image;
    TQValueRef transform;
};

struct GradientStopBody
{
    // Kept within 0 to 1 by the ramp checks rather than by the stop itself; a stop can be created
    // with another offset and is turned down only when it is put in a gradient.
    float offset;
    TQValueRef color;
};

// Views a value's body as T without testing the type, so the caller must already know what the
// value is. The reference points into the value and is good only while that value is alive.
template <typename T>
const T &BodyOf(TQValueRef value)
{
    return *static_cast<const T *>(TQValueGetCustomBody(value));
}

// Compares type pointers exactly. The equality callbacks call it first, because BodyOf would
// otherwise read the other value with the wrong layout.
bool SameType(TQValueRef value, TQValueRef other)
{
    return TQValueGetTypeInfo(value) == TQValueGetTypeInfo(other);
}

// The description of a value held in another.
bool DescribeWith(TQStringRef &r_description, const char *format, TQValueRef inner)
{
    // The inner description is a temporary owned here: it is released whether or not the
    // formatting succeeds, and the result of the formatting is what the caller sees.
    TQStringRef t_inner = nullptr;
    if (!TQValueCopyDescription(inner, t_inner))
        return false;
    bool t_made = TQStringFormat(r_description, format, t_inner);
    TQValueRelease(t_inner);
    return t_made;
}

// ---- solid paints ----

void SolidRetain(void *body)
{
    TQValueRetain(static_cast<SolidPaintBody *>(body)->color);
}

// Undoes SolidRetain. The retain side is given a bare body, while the destroy side is given the
// finished value and has to fetch its body.
void SolidDestroy(TQValueRef value)
{
    TQValueRelease(BodyOf<SolidPaintBody>(value).color);
}

bool SolidEqual(TQValueRef value, TQValueRef other)
{
    return SameType(value, other) &&
           TQValueIsEqualTo(BodyOf<SolidPaintBody>(value).color, BodyOf<SolidPaintBody>(other).color);
}

// The type is not mixed in, so a solid paint hashes the same as its colour; SolidEqual is what
// tells different types apart.
uint32_t SolidHash(TQValueRef value)
{
    return TQValueHash(BodyOf<SolidPaintBody>(value).color);
}

bool SolidDescribe(TQValueRef value, TQStringRef &r_description)
{
    return DescribeWith(r_description, "<solid paint: %@>", BodyOf<SolidPaintBody>(value).color);
}

// ---- patterns ----

void PatternRetain(void *body)
{
    // Takes one reference to each part, so the creator may release its own afterwards, as the
    // transform helpers below do.
    PatternBody *t_body = static_cast<PatternBody *>(body);
    TQValueRetain(t_body->image);
    TQValueRetain(t_body->transform);
}

void PatternDestroy(TQValueRef value)
{
    TQValueRelease(BodyOf<PatternBody>(value).image);
    TQValueRelease(BodyOf<PatternBody>(value).transform);
}

// Two patterns are equal when both image and transform are equal by value; they need not share the
// same objects.
bool PatternEqual(TQValueRef value, TQValueRef other)
{
    if (!SameType(value, other))
        return false;
    const PatternBody &t_a = BodyOf<PatternBody>(value);
    const PatternBody &t_b = BodyOf<PatternBody>(other);
    return TQValueIsEqualTo(t_a.image, t_b.image) && TQValueIsEqualTo(t_a.transform, t_b.transform);
}

// Covers the same two fields as PatternEqual, so equal patterns hash alike.
uint32_t PatternHash(TQValueRef value)
{
    return TQValueHash(BodyOf<PatternBody>(value).image) ^ TQValueHash(BodyOf<PatternBody>(value).transform);
}

// Names the image only; patterns that differ just in their transform are described identically.
bool PatternDescribe(TQValueRef value, TQStringRef &r_description)
{
    return DescribeWith(r_description, "<pattern: %@>", BodyOf<PatternBody>(value).image);
}

// ---- gradients ----

void GradientRetain(void *body)
{
    // The ramp and the transform are the record's only counted references here; type, flags,
    // repeats and filter are plain numbers copied with the body.
    TQCanvasGradientRecord *t_record = static_cast<TQCanvasGradientRecord *>(body);
    TQValueRetain(t_record->ramp);
    TQValueRetain(t_record->transform);
}

void GradientDestroy(TQValueRef value)
{
    TQValueRelease(BodyOf<TQCanvasGradientRecord>(value).ramp);
    TQValueRelease(BodyOf<TQCanvasGradientRecord>(value).transform);
}

// Only the mirror and wrap bits of the flags count.
constexpr uint8_t kGradientFlagsCompared = kTQCanvasGradientFlagMirror | kTQCanvasGradientFlagWrap;

// Compares every drawing setting, with the flags masked first, so gradients that differ only in
// some other flag bit are still equal.
bool GradientEqual(TQValueRef value, TQValueRef other)
{
    if (!SameType(value, other))
        return false;
    const TQCanvasGradientRecord &t_a = BodyOf<TQCanvasGradientRecord>(value);
    const TQCanvasGradientRecord &t_b = BodyOf<TQCanvasGradientRecord>(other);
    return t_a.type == t_b.type && TQValueIsEqualTo(t_a.ramp, t_b.ramp) &&
           (t_a.flags & kGradientFlagsCompared) == (t_b.flags & kGradientFlagsCompared) &&
           t_a.repeats == t_b.repeats && TQValueIsEqualTo(t_a.transform, t_b.transform) && t_a.filter == t_b.filter;
}

// Must use the same fields and the same flag mask as GradientEqual. Hashing the unmasked flags
// would let two equal gradients get different hashes and be missed in hashed lookups.
uint32_t GradientHash(TQValueRef value)
{
    const TQCanvasGradientRecord &t_record = BodyOf<TQCanvasGradientRecord>(value);
    return TQHashInteger(t_record.type) ^ TQValueHash(t_record.ramp) ^
           TQHashInteger(t_record.flags & kGradientFlagsCompared) ^ TQHashInteger(t_record.repeats) ^
           TQValueHash(t_record.transform) ^ TQHashInteger(t_record.filter);
}

bool GradientDescribe(TQValueRef value, TQStringRef &r_description)
{
    const TQCanvasGradientRecord &t_record = BodyOf<TQCanvasGradientRecord>(value);
    TQNameRef t_name = TQCanvasEnumGetName(kTQCanvasGradientTypeNames, t_record.type);
    // A type number with no entry in the name table is printed as a number, so describing a
    // gradient does not depend on its type being a known one.
    if (t_name == nullptr)
        return TQStringFormat(r_description, "<gradient %d: %u stops>", int(t_record.type),
                              unsigned(TQProperListGetLength(t_record.ramp)));
    return TQStringFormat(r_description, "<gradient %@: %u stops>", TQNameGetString(t_name),
                          unsigned(TQProperListGetLength(t_record.ramp)));
}

// ---- stops ----

void StopRetain(void *body)
{
    TQValueRetain(static_cast<GradientStopBody *>(body)->color);
}

void StopDestroy(TQValueRef value)
{
    TQValueRelease(BodyOf<GradientStopBody>(value).color);
}

// Offsets are compared exactly, with no tolerance: 0.5 and 0.5001 make different stops.
bool StopEqual(TQValueRef value, TQValueRef other)
{
    return SameType(value, other) && BodyOf<GradientStopBody>(value).offset == BodyOf<GradientStopBody>(other).offset &&
           TQValueIsEqualTo(BodyOf<GradientStopBody>(value).color, BodyOf<GradientStopBody>(other).color);
}

// The offset is widened from float to double for hashing, which is exact, so equal nonzero offsets
// give equal input to the hash.
uint32_t StopHash(TQValueRef value)
{
    return TQValueHash(BodyOf<GradientStopBody>(value).color) ^
           TQHashDouble(double(BodyOf<GradientStopBody>(value).offset));
}

bool StopDescribe(TQValueRef value, TQStringRef &r_description)
{
    // DescribeWith takes a single inserted value, so the stop, which prints its offset as well,
    // does the same copy, format and release by hand.
    TQStringRef t_color = nullptr;
    if (!TQValueCopyDescription(BodyOf<GradientStopBody>(value).color, t_color))
        return false;
    bool t_made = TQStringFormat(r_description, "<gradient stop %g: %@>",
                                 double(BodyOf<GradientStopBody>(value).offset), t_color);
    TQValueRelease(t_color);
    return t_made;
}

// Paint is abstract: no value is of it, so it needs no operations.
const TQValueCustomCallbacks kPaintCallbacks = {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// The entries are positional: destroy, copy, equal, hash and describe follow the leading 0. The
// four concrete types share one copy callback, which fits values whose bodies are not changed once
// made.
const TQValueCustomCallbacks kSolidPaintCallbacks = {
    0, SolidDestroy, TQCanvasValueCopyImmutable, SolidEqual, SolidHash, SolidDescribe, nullptr, nullptr};
const TQValueCustomCallbacks kPatternCallbacks = {
    0, PatternDestroy, TQCanvasValueCopyImmutable, PatternEqual, PatternHash, PatternDescribe, nullptr, nullptr};
const TQValueCustomCallbacks kGradientCallbacks = {
    0, GradientDestroy, TQCanvasValueCopyImmutable, GradientEqual, GradientHash, GradientDescribe, nullptr, nullptr};
const TQValueCustomCallbacks kGradientStopCallbacks = {
    0, StopDestroy, TQCanvasValueCopyImmutable, StopEqual, StopHash, StopDescribe, nullptr, nullptr};

// A type that already exists counts as success. This lets TQCanvasPaintTypesEnsure run again after
// stopping partway without creating the earlier types twice.
bool CreateType(const char *name, TQTypeInfoRef base, const TQValueCustomCallbacks *callbacks, TQTypeInfoRef &x_type)
{
    return x_type != nullptr || TQNamedCustomTypeInfoCreate(TQNAME(name), base, callbacks, x_type);
}

// ---- making values into slots ----

void DeliverSolid(TQValueRef color, TQValueRef *r_paint)
{
    // Builds into a local first, so the caller's output is written only on success and stays as it
    // was on failure.
    TQValueRef t_paint = nullptr;
    if (TQCanvasSolidPaintCreateWithColor(color, t_paint))
        *r_paint = t_paint;
}

// Passes both references on without releasing them; the caller keeps its own, and the pattern
// retains what it needs.
void DeliverPattern(TQValueRef image, TQValueRef transform, TQValueRef *r_pattern)
{
    TQValueRef t_pattern = nullptr;
    if (TQCanvasPatternCreateWithImage(image, transform, t_pattern))
        *r_pattern = t_pattern;
}

// Order matters here: image or transform may be borrowed from the very pattern in the slot. The
// replacement is built, with its own references, before the store touches the old value. If
// building fails, the slot keeps the old pattern.
void ReplacePattern(TQValueRef image, TQValueRef transform, TQValueRef *x_pattern)
{
    TQValueRef t_pattern = nullptr;
    if (TQCanvasPatternCreateWithImage(image, transform, t_pattern))
        TQCanvasValueStoreInOut(t_pattern, x_pattern);
}

void ReplaceStop(float offset, TQValueRef color, TQValueRef *x_stop)
{
    TQValueRef t_stop = nullptr;
    // The new stop is handed to the store and not released here. A failed creation leaves the slot
    // alone.
    if (TQCanvasGradientStopCreate(offset, color, t_stop))
        TQCanvasValueStoreInOut(t_stop, x_stop);
}

// The common end of every gradient setter. The record's ramp and transform are usually borrowed
// from the gradient in the slot, so the new gradient has to exist before the old one is replaced.
void ReplaceGradient(const TQCanvasGradientRecord &record, TQValueRef *x_gradient)
{
    TQValueRef t_gradient = nullptr;
    if (TQCanvasGradientCreate(record, t_gradient))
        TQCanvasValueStoreInOut(t_gradient, x_gradient);
}

// The paint's transform followed by first (first applies in the paint's own
// space); false with the failure pending.
bool ConcatTransform(TQValueRef transform, const TQGAffineTransform &first, TQValueRef &r_transform)
{
    // The existing transform is the outer one. For example, with a paint already scaled by 2,
    // concatenating a translation of (10, 0) sends the origin to (10, 0) and then to (20, 0), so
    // the offset grows with the scale. Swapping the arguments would give (10, 0).
    return TQCanvasTransformCreateWithAffineTransform(
        TQGAffineTransformConcat(TQCanvasTransformGetAffineTransform(transform), first), r_transform);
}

// Shared by all the pattern transform calls, and its signature is what the list helpers expect as
// a callback. On failure the pattern in the slot is unchanged.
void PatternConcat(TQValueRef *x_pattern, const TQGAffineTransform &first)
{
    // A view into the pattern being replaced, so it must not be used after ReplacePattern returns.
    const PatternBody &t_body = BodyOf<PatternBody>(*x_pattern);
    TQValueRef t_transform = nullptr;
    if (!ConcatTransform(t_body.transform, first, t_transform))
        return;
    ReplacePattern(t_body.image, t_transform, x_pattern);
    // Drops the reference made by ConcatTransform; a pattern that was built has retained its own.
    TQValueRelease(t_transform);
}

void GradientWithTransform(TQValueRef *x_gradient, TQValueRef transform)
{
    // Copying the record copies its pointers without retaining them. They stay good because the
    // gradient in the slot still holds them until the store.
    TQCanvasGradientRecord t_record = TQCanvasGradientGetRecord(*x_gradient);
    t_record.transform = transform;
    ReplaceGradient(t_record, x_gradient);
}

// The gradient counterpart of PatternConcat, with the same order of application and the same
// callback signature.
void GradientConcat(TQValueRef *x_gradient, const TQGAffineTransform &first)
{
    TQValueRef t_transform = nullptr;
    if (!ConcatTransform(TQCanvasGradientGetRecord(*x_gradient).transform, first, t_transform))
        return;
    GradientWithTransform(x_gradient, t_transform);
    TQValueRelease(t_transform);
}

void GradientWithFlag(TQValueRef *x_gradient, uint8_t flag, bool set)
{
    TQCanvasGradientRecord t_record = TQCanvasGradientGetRecord(*x_gradient);
    // The other bits are kept. With flags 0101 and flag 0100 in binary, setting gives 0101 and
    // clearing gives 0001. The arithmetic is done in int, hence the cast back to eight bits.
    t_record.flags = uint8_t(set ? t_record.flags | flag : t_record.flags & ~flag);
    ReplaceGradient(t_record, x_gradient);
}

// The gradient's layout points: where (0, 0), (1, 0) and (0, 1) land.
enum GradientPoint
{
    // The enumerators double as indexes into the three-element point arrays below, so they must
    // stay 0, 1 and 2.
    kGradientFrom,
    kGradientTo,
    kGradientVia,
};

// The points are not stored anywhere; they are worked out from the transform each time. Changing
// the transform therefore moves all three.
void GradientGetPoints(TQValueRef gradient, TQGPoint r_points[3])
{
    TQGAffineTransform t_transform = TQCanvasTransformGetAffineTransform(TQCanvasGradientGetRecord(gradient).transform);
    r_points[kGradientFrom] = TQGPointApplyAffineTransform({0, 0}, t_transform);
    r_points[kGradientTo] = TQGPointApplyAffineTransform({1, 0}, t_transform);
    r_points[kGradientVia] = TQGPointApplyAffineTransform({0, 1}, t_transform);
}

void GradientGetPoint(TQValueRef gradient, GradientPoint which, TQValueRef *r_point)
{
    TQGPoint t_points[3];
    GradientGetPoints(gradient, t_points);
    TQValueRef t_point = nullptr;
    if (TQCanvasPointCreateWithPoint(t_points[which], t_point))
        *r_point = t_point;
}

// Moves one point and keeps the other two where they are, by rebuilding the transform from all
// three. Only the forward transform is ever used, so the points can still be read back and moved
// when two of them coincide.
void GradientSetPoint(TQValueRef point, GradientPoint which, TQValueRef *x_gradient)
{
    TQGPoint t_points[3];
    GradientGetPoints(*x_gradient, t_points);
    t_points[which] = TQCanvasPointGetPoint(point);
    const TQGPoint &t_from = t_points[kGradientFrom];
    const TQGPoint &t_to = t_points[kGradientTo];
    const TQGPoint &t_via = t_points[kGradientVia];
    TQValueRef t_transform = nullptr;
    // The first two pairs are the vectors from "from" to "to" and from "from" to "via", and the
    // last pair is the origin. With from (10, 20), to (110, 20) and via (10, 70) this gives {100,
    // 0, 0, 50, 10, 20}: (1, 0) lands on (110, 20) and (0, 1) on (10, 70). Moving "from" changes
    // all six numbers, since both vectors start there.
    if (!TQCanvasTransformCreateWithAffineTransform({t_to.x - t_from.x, t_to.y - t_from.y, t_via.x - t_from.x,
                                                     t_via.y - t_from.y, t_from.x, t_from.y},
                                                    t_transform))
        return;
    GradientWithTransform(x_gradient, t_transform);
    TQValueRelease(t_transform);
}

bool IsStop(TQValueRef value)
{
    return TQValueGetTypeInfo(value) == kTQCanvasGradientStopTypeInfo;
}

// Both ends are allowed. A NaN offset fails the first comparison and so counts as out of range.
bool OffsetInRange(float offset)
{
    return offset >= 0 && offset <= 1;
}

}  // namespace

// ---- types ----

bool TQCanvasPaintTypesEnsure()
{
    // The stop type is the last link of the chain below, so if it exists everything before it does
    // too. A type added after it would break this test.
    if (kTQCanvasGradientStopTypeInfo != nullptr)
        return true;
    if (!TQCanvasGeometryTypesEnsure() || !TQCanvasTransformTypesCreate() || !TQCanvasImageTypesCreate())
        return false;
    // Each row names the global to fill, the error's type name and its message.
    static const TQCanvasErrorTypeSpec kErrors[] = {
        {&kTQCanvasGradientInvalidRampErrorTypeInfo, "com.kestrix.canvas.GradientInvalidRampError",
         "Gradient ramps must have at least one stop."},
        {&kTQCanvasGradientStopRangeErrorTypeInfo, "com.kestrix.canvas.GradientStopRangeError",
         "Gradient stop offset must be between 0 and 1."},
        {&kTQCanvasGradientStopOrderErrorTypeInfo, "com.kestrix.canvas.GradientStopOrderError",
         "Gradient stops must be provided in order of increasing offset."},
        {&kTQCanvasGradientTypeErrorTypeInfo, "com.kestrix.canvas.GradientTypeError", "Unrecognised gradient type."},
    };
    // The chain stops at the first failure and a later call can pick it up again. Paint has to
    // come before the solid paint, pattern and gradient types, which are given it as their base,
    // and the stop type has to stay at the end.
    return TQCanvasErrorTypesCreate(kErrors, sizeof(kErrors) / sizeof(kErrors[0])) &&
           CreateType("com.kestrix.canvas.Paint", kTQNullTypeInfo, &kPaintCallbacks, kTQCanvasPaintTypeInfo) &&
           CreateType("com.kestrix.canvas.SolidPaint", kTQCanvasPaintTypeInfo, &kSolidPaintCallbacks,
                      kTQCanvasSolidPaintTypeInfo) &&
           CreateType("com.kestrix.canvas.Pattern", kTQCanvasPaintTypeInfo, &kPatternCallbacks,
                      kTQCanvasPatternTypeInfo) &&
           CreateType("com.kestrix.canvas.Gradient", kTQCanvasPaintTypeInfo, &kGradientCallbacks,
                      kTQCanvasGradientTypeInfo) &&
           CreateType("com.kestrix.canvas.GradientStop", kTQNullTypeInfo, &kGradientStopCallbacks,
                      kTQCanvasGradientStopTypeInfo);
}

void TQCanvasPaintTypesFinalize()
{
    // The types go before the base they were made from. Setting each global to null is what makes
    // a later TQCanvasPaintTypesEnsure build the set afresh.
    for (TQTypeInfoRef *t_type :
         {&kTQCanvasGradientStopTypeInfo, &kTQCanvasGradientTypeInfo, &kTQCanvasPatternTypeInfo,
          &kTQCanvasSolidPaintTypeInfo, &kTQCanvasPaintTypeInfo, &kTQCanvasGradientInvalidRampErrorTypeInfo,
          &kTQCanvasGradientStopRangeErrorTypeInfo, &kTQCanvasGradientStopOrderErrorTypeInfo,
          &kTQCanvasGradientTypeErrorTypeInfo})
    {
        TQValueRelease(*t_type);
        *t_type = nullptr;
    }
    TQCanvasImageTypesFinalize();
    TQCanvasTransformTypesFinalize();
}

// Creates the types on first use, so callers need no setup call; null means the creation failed.
// The four accessors that follow work the same way.
TQTypeInfoRef TQCanvasPaintTypeInfo()
{
    return TQCanvasPaintTypesEnsure() ? kTQCanvasPaintTypeInfo : nullptr;
}

TQTypeInfoRef TQCanvasSolidPaintTypeInfo()
{
    return TQCanvasPaintTypesEnsure() ? kTQCanvasSolidPaintTypeInfo : nullptr;
}

TQTypeInfoRef TQCanvasPatternTypeInfo()
{
    return TQCanvasPaintTypesEnsure() ? kTQCanvasPatternTypeInfo : nullptr;
}

TQTypeInfoRef TQCanvasGradientTypeInfo()
{
    return TQCanvasPaintTypesEnsure() ? kTQCanvasGradientTypeInfo : nullptr;
}

TQTypeInfoRef TQCanvasGradientStopTypeInfo()
{
    return TQCanvasPaintTypesEnsure() ? kTQCanvasGradientStopTypeInfo : nullptr;
}

// ---- internal constructors and accessors ----

bool TQCanvasSolidPaintCreateWithColor(TQValueRef color, TQValueRef &r_paint)
{
    const SolidPaintBody t_body = {color};
    // The type global is read only after TQCanvasPaintTypesEnsure has succeeded, as && fixes the
    // order; reading it earlier could pass null. The other Create functions rely on the same
    // order.
    return TQCanvasPaintTypesEnsure() &&
           TQCanvasValueCreate(kTQCanvasSolidPaintTypeInfo, &t_body, sizeof(t_body), SolidRetain, r_paint);
}

// Returns a borrowed reference, unlike TQCanvasSolidPaintGetColor, which retains it for the
// caller.
TQValueRef TQCanvasSolidPaintGetColorValue(TQValueRef paint)
{
    return BodyOf<SolidPaintBody>(paint).color;
}

bool TQCanvasPatternCreateWithImage(TQValueRef image, TQValueRef transform, TQValueRef &r_pattern)
{
    const PatternBody t_body = {image, transform};
    return TQCanvasPaintTypesEnsure() &&
           TQCanvasValueCreate(kTQCanvasPatternTypeInfo, &t_body, sizeof(t_body), PatternRetain, r_pattern);
}

// Does not check the offset; TQCanvasGradientValidateRamp and TQCanvasGradientAddStop do that when
// the stop is used.
bool TQCanvasGradientStopCreate(float offset, TQValueRef color, TQValueRef &r_stop)
{
    GradientStopBody t_body{};
    t_body.offset = offset;
    t_body.color = color;
    return TQCanvasPaintTypesEnsure() &&
           TQCanvasValueCreate(kTQCanvasGradientStopTypeInfo, &t_body, sizeof(t_body), StopRetain, r_stop);
}

// Takes the record as given, so the callers are the ones who validate the ramp and look up the
// type.
bool TQCanvasGradientCreate(const TQCanvasGradientRecord &record, TQValueRef &r_gradient)
{
    return TQCanvasPaintTypesEnsure() &&
           TQCanvasValueCreate(kTQCanvasGradientTypeInfo, &record, sizeof(record), GradientRetain, r_gradient);
}

// The reference points into the gradient. Setters copy the record before changing a field and
// leave the shared body alone.
const TQCanvasGradientRecord &TQCanvasGradientGetRecord(TQValueRef gradient)
{
    return BodyOf<TQCanvasGradientRecord>(gradient);
}

bool TQCanvasPaintIsSolidPaint(TQValueRef paint)
{
    return TQValueGetTypeInfo(paint) == kTQCanvasSolidPaintTypeInfo;
}

bool TQCanvasPaintIsPattern(TQValueRef paint)
{
    return TQValueGetTypeInfo(paint) == kTQCanvasPatternTypeInfo;
}

bool TQCanvasPaintIsGradient(TQValueRef paint)
{
    return TQValueGetTypeInfo(paint) == kTQCanvasGradientTypeInfo;
}

// Checks element type, then range, then order, and reports the first problem met. Equal neighbours
// are allowed: 0, 0.5, 0.5, 1 passes, while 0, 0.6, 0.5 throws the order error at its third stop.
// An empty ramp passes because the loop does not run, so a caller that needs at least one stop has
// to test for that itself.
bool TQCanvasGradientValidateRamp(TQProperListRef ramp)
{
    // IsStop and the throws below read type globals, which are null until this has succeeded.
    if (!TQCanvasPaintTypesEnsure())
        return false;
    float t_previous = 0;
    uindex_t t_length = TQProperListGetLength(ramp);
    for (uindex_t i = 0; i < t_length; i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(ramp, i);
        // Failing silently would leave the caller's output unset with
        // nothing to say why.
        if (!IsStop(t_element))
            return TQErrorThrowGeneric(TQSTR("gradient ramp elements must be gradient stops"));
        float t_offset = BodyOf<GradientStopBody>(t_element).offset;
        if (!OffsetInRange(t_offset))
            return TQCanvasThrowError(kTQCanvasGradientStopRangeErrorTypeInfo);
        if (i != 0 && t_offset < t_previous)
            return TQCanvasThrowError(kTQCanvasGradientStopOrderErrorTypeInfo);
        t_previous = t_offset;
    }
    return true;
}

// ---- realising ----

namespace
{

bool RealizePattern(TQValueRef pattern, TQGContext *context, int32_t image_filter, TQGPaint *&r_paint)
{
    const PatternBody &t_body = BodyOf<PatternBody>(pattern);
    TQGAffineTransform t_transform = TQCanvasTransformGetAffineTransform(t_body.transform);
    // The image is wanted at the scale it reaches the device with: the
    // pattern's placement first, then the context's transform.
    TQGAffineTransform t_total = TQGAffineTransformConcat(TQGContextGetDeviceTransform(context), t_transform);
    // Takes the larger of the two axis extents of the combined transform, so the frame is chosen
    // for the more demanding direction. Plain scales of 2 and 3 give 3; a 45 degree rotation
    // without scaling gives about 0.707 + 0.707 = 1.414.
    float t_scale = std::max(std::fabs(t_total.a) + std::fabs(t_total.c), std::fabs(t_total.d) + std::fabs(t_total.b));
    TQImageRep *t_rep = TQCanvasImageGetImageRep(t_body.image);
    TQImageFrame t_frame{};
    // Nothing was locked on this route, so there is nothing to unlock.
    if (!TQImageRepLockImageFrame(t_rep, 0, t_scale, t_frame))
        return false;
    // Frames that keep scales of 0 are drawn at 1.
    float t_x_scale = t_frame.xScale != 0 ? t_frame.xScale : 1.0f;
    // Also keeps the divisions below away from zero.
    float t_y_scale = t_frame.yScale != 0 ? t_frame.yScale : 1.0f;
    // The frame's own scale is undone first, then the pattern's placement applies. A frame with a
    // scale of 2 that is 200 pixels wide is shrunk by 0.5 and covers 100 units in the pattern's
    // space.
    bool t_made = TQGPaintCreateWithPattern(
        t_frame.image,
        TQGAffineTransformConcat(t_transform, TQGAffineTransformMakeScale(1.0f / t_x_scale, 1.0f / t_y_scale)),
        image_filter, r_paint);
    // The unlock comes after the paint is made, because the frame's image is used there, and it
    // runs whether or not that worked.
    TQImageRepUnlockImageFrame(t_rep, 0, t_frame);
    return t_made;
}

bool RealizeGradient(TQValueRef gradient, TQGPaint *&r_paint)
{
    const TQCanvasGradientRecord &t_record = BodyOf<TQCanvasGradientRecord>(gradient);
    uindex_t t_count = TQProperListGetLength(t_record.ramp);
    // A ramp can be empty here, as TQCanvasGradientSetRamp accepts one; such a gradient yields no
    // paint.
    if (t_count == 0)
        return false;
    // Both pointers start as null because the frees at the end run on every outcome, even when an
    // allocation failed and the second was not tried.
    float *t_offsets = nullptr;
    uint32_t *t_colors = nullptr;
    bool t_made = TQMemoryAllocateZeroedArray(t_count, t_offsets) && TQMemoryAllocateZeroedArray(t_count, t_colors);
    if (t_made)
    {
        for (uindex_t i = 0; i < t_count; i++)
        {
            // Elements are read as stops without a test, relying on the ramp having been checked
            // when it was put in the gradient.
            const GradientStopBody &t_stop =
                BodyOf<GradientStopBody>(TQProperListFetchElementAtIndex(t_record.ramp, i));
            t_offsets[i] = t_stop.offset;
            t_colors[i] = TQCanvasColorGetARGB(t_stop.color);
        }
        // The two arrays run in parallel, one entry per stop in ramp order. The filter comes from
        // the gradient's record and not from the caller.
        t_made = TQGGradientCreate(t_record.type, t_offsets, t_colors, t_count,
                                   (t_record.flags & kTQCanvasGradientFlagMirror) != 0,
                                   (t_record.flags & kTQCanvasGradientFlagWrap) != 0, t_record.repeats,
                                   TQCanvasTransformGetAffineTransform(t_record.transform), t_record.filter, r_paint);
    }
    TQMemoryFreeArray(t_offsets);
    TQMemoryFreeArray(t_colors);
    return t_made;
}

}  // namespace

// Only patterns use the context and image_filter. A pattern's frame is picked for the context's
// current device transform, so the paint should be realised after that transform is set. A value
// of any other type returns false with r_paint untouched.
bool TQCanvasPaintRealize(TQValueRef paint, TQGContext *context, int32_t image_filter, TQGPaint *&r_paint)
{
    if (TQCanvasPaintIsSolidPaint(paint))
    {
        // Solid colours are passed as four separate components in red, green, blue, alpha order,
        // whereas gradient stops use a single packed ARGB number.
        float t_rgba[4];
        TQValueRef t_color = BodyOf<SolidPaintBody>(paint).color;
        TQCanvasColorGetRed(t_color, &t_rgba[0]);
        TQCanvasColorGetGreen(t_color, &t_rgba[1]);
        TQCanvasColorGetBlue(t_color, &t_rgba[2]);
        TQCanvasColorGetAlpha(t_color, &t_rgba[3]);
        return TQGPaintCreateWithColor(t_rgba[0], t_rgba[1], t_rgba[2], t_rgba[3], r_paint);
    }
    if (TQCanvasPaintIsPattern(paint))
        return RealizePattern(paint, context, image_filter, r_paint);
    if (TQCanvasPaintIsGradient(paint))
        return RealizeGradient(paint, r_paint);
    return false;
}

// Fill and stroke receive the same paint and style. The style is written in both cases, so a
// stippled setting left from an earlier call does not carry over.
void TQCanvasPaintApplyToContext(TQGContext *context, TQGPaint *paint, bool stippled)
{
    TQGContextSetFillPaint(context, paint);
    TQGContextSetStrokePaint(context, paint);
    TQGContextSetFillStyle(context, stippled ? 1 : 0);
    TQGContextSetStrokeStyle(context, stippled ? 1 : 0);
}

// ---- solid paints ----

void TQCanvasSolidPaintMakeWithColor(TQValueRef p_color, TQValueRef *r_paint)
{
    DeliverSolid(p_color, r_paint);
}

// The caller receives its own reference and must release it; the other getters that return a held
// value do the same.
void TQCanvasSolidPaintGetColor(TQValueRef p_paint, TQValueRef *r_color)
{
    *r_color = TQValueRetain(BodyOf<SolidPaintBody>(p_paint).color);
}

// Replaces the whole paint, so another holder of the old paint still sees the old colour.
void TQCanvasSolidPaintSetColor(TQValueRef p_color, TQValueRef *x_paint)
{
    TQValueRef t_paint = nullptr;
    if (TQCanvasSolidPaintCreateWithColor(p_color, t_paint))
        TQCanvasValueStoreInOut(t_paint, x_paint);
}

// ---- patterns ----

void TQCanvasPatternMakeWithImage(TQValueRef p_image, TQValueRef *r_pattern)
{
    // The identity is borrowed, so it is not released here. If it cannot be had, the output is
    // left unset.
    TQValueRef t_identity = TQCanvasTransformGetIdentity();
    if (t_identity != nullptr)
        DeliverPattern(p_image, t_identity, r_pattern);
}

void TQCanvasPatternMakeWithTransformedImage(TQValueRef p_image, TQValueRef p_transform, TQValueRef *r_pattern)
{
    DeliverPattern(p_image, p_transform, r_pattern);
}

// Wraps a plain matrix in a transform value for the overload above. The scaled, rotated and
// translated makers all come through here.
void TQCanvasPatternMakeWithTransformedImage(TQValueRef p_image, const TQGAffineTransform &p_transform,
                                             TQValueRef *r_pattern)
{
    TQValueRef t_transform = nullptr;
    if (!TQCanvasTransformCreateWithAffineTransform(p_transform, t_transform))
        return;
    DeliverPattern(p_image, t_transform, r_pattern);
    // The pattern holds its own reference by now, so the temporary one is dropped whether or not a
    // pattern was made.
    TQValueRelease(t_transform);
}

void TQCanvasPatternMakeWithScaledImage(TQValueRef p_image, float p_sx, float p_sy, TQValueRef *r_pattern)
{
    TQCanvasPatternMakeWithTransformedImage(p_image, TQGAffineTransformMakeScale(p_sx, p_sy), r_pattern);
}

void TQCanvasPatternMakeWithImageScaledWithList(TQValueRef p_image, TQProperListRef p_list, TQValueRef *r_pattern)
{
    float t_x = 0, t_y = 0;
    // If the list cannot be read as a scale, no pattern is made and the output stays unset.
    if (TQCanvasScaleListFetch(p_list, t_x, t_y))
        TQCanvasPatternMakeWithScaledImage(p_image, t_x, t_y, r_pattern);
}

void TQCanvasPatternMakeWithRotatedImage(TQValueRef p_image, float p_degrees, TQValueRef *r_pattern)
{
    TQCanvasPatternMakeWithTransformedImage(p_image, TQGAffineTransformMakeRotation(p_degrees), r_pattern);
}

void TQCanvasPatternMakeWithTranslatedImage(TQValueRef p_image, float p_x, float p_y, TQValueRef *r_pattern)
{
    TQCanvasPatternMakeWithTransformedImage(p_image, TQGAffineTransformMakeTranslation(p_x, p_y), r_pattern);
}

void TQCanvasPatternMakeWithImageTranslatedWithList(TQValueRef p_image, TQProperListRef p_list,
                                                    TQValueRef *r_pattern)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasTranslationListFetch(p_list, t_x, t_y))
        TQCanvasPatternMakeWithTranslatedImage(p_image, t_x, t_y, r_pattern);
}

void TQCanvasPatternGetImage(TQValueRef p_pattern, TQValueRef *r_image)
{
    *r_image = TQValueRetain(BodyOf<PatternBody>(p_pattern).image);
}

void TQCanvasPatternGetTransform(TQValueRef p_pattern, TQValueRef *r_transform)
{
    *r_transform = TQValueRetain(BodyOf<PatternBody>(p_pattern).transform);
}

void TQCanvasPatternSetImage(TQValueRef p_image, TQValueRef *x_pattern)
{
    // The transform is borrowed from the pattern about to be replaced, which works because
    // ReplacePattern builds before it stores.
    ReplacePattern(p_image, BodyOf<PatternBody>(*x_pattern).transform, x_pattern);
}

void TQCanvasPatternSetTransform(TQValueRef p_transform, TQValueRef *x_pattern)
{
    ReplacePattern(BodyOf<PatternBody>(*x_pattern).image, p_transform, x_pattern);
}

// Adds to the current transform, applied in the pattern's own space, whereas
// TQCanvasPatternSetTransform discards the current one.
void TQCanvasPatternTransform(TQValueRef *x_pattern, TQValueRef p_transform)
{
    PatternConcat(x_pattern, TQCanvasTransformGetAffineTransform(p_transform));
}

void TQCanvasPatternScale(TQValueRef *x_pattern, float p_sx, float p_sy)
{
    PatternConcat(x_pattern, TQGAffineTransformMakeScale(p_sx, p_sy));
}

void TQCanvasPatternScaleWithList(TQValueRef *x_pattern, TQProperListRef p_list)
{
    // Hands over PatternConcat so that a scale given as a list ends in the same step as one given
    // as two numbers.
    TQCanvasConcatScaleList(x_pattern, p_list, PatternConcat);
}

void TQCanvasPatternRotate(TQValueRef *x_pattern, float p_degrees)
{
    PatternConcat(x_pattern, TQGAffineTransformMakeRotation(p_degrees));
}

// The distance is in the pattern's own space, so a pattern already scaled by 2 moves twice as far
// as p_x and p_y say.
void TQCanvasPatternTranslate(TQValueRef *x_pattern, float p_x, float p_y)
{
    PatternConcat(x_pattern, TQGAffineTransformMakeTranslation(p_x, p_y));
}

void TQCanvasPatternTranslateWithList(TQValueRef *x_pattern, TQProperListRef p_list)
{
    TQCanvasConcatTranslationList(x_pattern, p_list, PatternConcat);
}

// ---- gradient stops ----

void TQCanvasGradientStopMake(float p_offset, TQValueRef p_color, TQValueRef *r_stop)
{
    TQValueRef t_stop = nullptr;
    if (TQCanvasGradientStopCreate(p_offset, p_color, t_stop))
        *r_stop = t_stop;
}

void TQCanvasGradientStopGetOffset(TQValueRef p_stop, float *r_offset)
{
    *r_offset = BodyOf<GradientStopBody>(p_stop).offset;
}

void TQCanvasGradientStopGetColor(TQValueRef p_stop, TQValueRef *r_color)
{
    *r_color = TQValueRetain(BodyOf<GradientStopBody>(p_stop).color);
}

// The offset is stored unchecked. Gradients that already hold the old stop are not affected, since
// the slot receives a new one.
void TQCanvasGradientStopSetOffset(float p_offset, TQValueRef *x_stop)
{
    ReplaceStop(p_offset, BodyOf<GradientStopBody>(*x_stop).color, x_stop);
}

void TQCanvasGradientStopSetColor(TQValueRef p_color, TQValueRef *x_stop)
{
    ReplaceStop(BodyOf<GradientStopBody>(*x_stop).offset, p_color, x_stop);
}

// ---- gradients ----

void TQCanvasGradientEvaluateType(int32_t p_type, int32_t *r_type)
{
    *r_type = p_type;
}

void TQCanvasGradientMakeWithRamp(int32_t p_type, TQProperListRef p_ramp, TQValueRef *r_gradient)
{
    // Needed before the empty check, because the error type thrown there is null until the types
    // exist.
    if (!TQCanvasPaintTypesEnsure())
        return;
    // Tested separately because TQCanvasGradientValidateRamp lets an empty ramp through.
    if (TQProperListIsEmpty(p_ramp))
    {
        TQCanvasThrowError(kTQCanvasGradientInvalidRampErrorTypeInfo);
        return;
    }
    TQProperListRef t_ramp = nullptr;
    // Validation runs first, so a refused ramp is never copied. The copy is owned by this function
    // until the release at the end.
    if (!TQCanvasGradientValidateRamp(p_ramp) || !TQProperListCopy(p_ramp, t_ramp))
        return;
    TQCanvasGradientRecord t_record{};
    t_record.type = p_type;
    t_record.ramp = t_ramp;
    t_record.flags = 0;
    // A new gradient starts with no flags, one repeat, the identity transform and filter 0. Its
    // layout points are therefore (0, 0), (1, 0) and (0, 1).
    t_record.repeats = 1;
    t_record.transform = TQCanvasTransformGetIdentity();
    t_record.filter = 0;
    TQValueRef t_gradient = nullptr;
    if (TQCanvasGradientCreate(t_record, t_gradient))
        *r_gradient = t_gradient;
    TQValueRelease(t_ramp);
}

void TQCanvasGradientGetRamp(TQValueRef p_gradient, TQProperListRef *r_ramp)
{
    *r_ramp = static_cast<TQProperListRef>(TQValueRetain(TQCanvasGradientGetRecord(p_gradient).ramp));
}

// Swaps the stops and keeps type, flags, repeats, transform and filter. An invalid ramp raises an
// error and leaves the gradient as it was.
void TQCanvasGradientSetRamp(TQProperListRef p_ramp, TQValueRef *x_gradient)
{
    TQProperListRef t_ramp = nullptr;
    if (!TQCanvasGradientValidateRamp(p_ramp) || !TQProperListCopy(p_ramp, t_ramp))
        return;
    TQCanvasGradientRecord t_record = TQCanvasGradientGetRecord(*x_gradient);
    t_record.ramp = t_ramp;
    ReplaceGradient(t_record, x_gradient);
    TQValueRelease(t_ramp);
}

void TQCanvasGradientGetTypeAsString(TQValueRef p_gradient, TQStringRef *r_type)
{
    TQStringRef t_name = nullptr;
    if (TQCanvasEnumCopyName(kTQCanvasGradientTypeNames, TQCanvasGradientGetRecord(p_gradient).type, t_name))
        *r_type = t_name;
}

void TQCanvasGradientSetTypeAsString(TQStringRef p_type, TQValueRef *x_gradient)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    int32_t t_type = 0;
    // The lookup happens before the gradient is read or changed, so an unknown name raises the
    // type error and leaves the old type in place.
    if (!TQCanvasEnumLookup(kTQCanvasGradientTypeNames, p_type, t_type))
    {
        TQCanvasThrowError(kTQCanvasGradientTypeErrorTypeInfo);
        return;
    }
    TQCanvasGradientRecord t_record = TQCanvasGradientGetRecord(*x_gradient);
    t_record.type = t_type;
    ReplaceGradient(t_record, x_gradient);
}

void TQCanvasGradientGetRepeat(TQValueRef p_gradient, int32_t *r_repeats)
{
    *r_repeats = TQCanvasGradientGetRecord(p_gradient).repeats;
}

void TQCanvasGradientSetRepeat(int32_t p_repeats, TQValueRef *x_gradient)
{
    // The same pattern as the other field setters: copy the record, change one field, replace the
    // gradient.
    TQCanvasGradientRecord t_record = TQCanvasGradientGetRecord(*x_gradient);
    t_record.repeats = p_repeats;
    ReplaceGradient(t_record, x_gradient);
}

void TQCanvasGradientGetWrap(TQValueRef p_gradient, bool *r_wrap)
{
    *r_wrap = (TQCanvasGradientGetRecord(p_gradient).flags & kTQCanvasGradientFlagWrap) != 0;
}

void TQCanvasGradientSetWrap(bool p_wrap, TQValueRef *x_gradient)
{
    // Goes through GradientWithFlag so that the mirror bit survives a change of wrap, and the
    // reverse in TQCanvasGradientSetMirror.
    GradientWithFlag(x_gradient, kTQCanvasGradientFlagWrap, p_wrap);
}

void TQCanvasGradientGetMirror(TQValueRef p_gradient, bool *r_mirror)
{
    *r_mirror = (TQCanvasGradientGetRecord(p_gradient).flags & kTQCanvasGradientFlagMirror) != 0;
}

void TQCanvasGradientSetMirror(bool p_mirror, TQValueRef *x_gradient)
{
    GradientWithFlag(x_gradient, kTQCanvasGradientFlagMirror, p_mirror);
}

void TQCanvasGradientGetFrom(TQValueRef p_gradient, TQValueRef *r_point)
{
    GradientGetPoint(p_gradient, kGradientFrom, r_point);
}

void TQCanvasGradientGetTo(TQValueRef p_gradient, TQValueRef *r_point)
{
    GradientGetPoint(p_gradient, kGradientTo, r_point);
}

void TQCanvasGradientGetVia(TQValueRef p_gradient, TQValueRef *r_point)
{
    GradientGetPoint(p_gradient, kGradientVia, r_point);
}

// The "to" and "via" points stay put. Starting from the identity, moving "from" to (0.5, 0) gives
// the transform {0.5, 0, -0.5, 1, 0.5, 0}, which still sends (1, 0) to (1, 0) and (0, 1) to (0,
// 1).
void TQCanvasGradientSetFrom(TQValueRef p_point, TQValueRef *x_gradient)
{
    GradientSetPoint(p_point, kGradientFrom, x_gradient);
}

void TQCanvasGradientSetTo(TQValueRef p_point, TQValueRef *x_gradient)
{
    GradientSetPoint(p_point, kGradientTo, x_gradient);
}

void TQCanvasGradientSetVia(TQValueRef p_point, TQValueRef *x_gradient)
{
    GradientSetPoint(p_point, kGradientVia, x_gradient);
}

void TQCanvasGradientGetTransform(TQValueRef p_gradient, TQValueRef *r_transform)
{
    *r_transform = TQValueRetain(TQCanvasGradientGetRecord(p_gradient).transform);
}

// Replaces the transform outright and so moves all three layout points at once.
void TQCanvasGradientSetTransform(TQValueRef p_transform, TQValueRef *x_gradient)
{
    GradientWithTransform(x_gradient, p_transform);
}

// Inserts the stop at the place that keeps the ramp in offset order, so the whole ramp need not be
// validated again.
void TQCanvasGradientAddStop(TQValueRef p_stop, TQValueRef *x_gradient)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    float t_offset = BodyOf<GradientStopBody>(p_stop).offset;
    if (!OffsetInRange(t_offset))
    {
        TQCanvasThrowError(kTQCanvasGradientStopRangeErrorTypeInfo);
        return;
    }
    // Borrowed from the gradient in the slot, which stays in place until ReplaceGradient at the
    // end.
    TQProperListRef t_ramp = TQCanvasGradientGetRecord(*x_gradient).ramp;
    uindex_t t_length = TQProperListGetLength(t_ramp);
    // After every stop of an equal offset.
    uindex_t t_index = t_length;
    for (uindex_t i = 0; i < t_length; i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(t_ramp, i);
        if (!IsStop(t_element))
            return;
        // While t_index equals t_length no place has been found, so only the first larger offset
        // counts. Adding 0.5 to 0, 0.5, 0.5, 1 gives index 3, just before the 1; adding 1 finds
        // nothing larger and goes at the end.
        if (t_index == t_length && BodyOf<GradientStopBody>(t_element).offset > t_offset)
            t_index = i;
    }
    TQProperListRef t_mutable = nullptr;
    TQProperListRef t_new_ramp = nullptr;
    // The gradient's ramp may be shared with other holders, so the insertion is done on a mutable
    // copy.
    if (!TQProperListMutableCopy(t_ramp, t_mutable))
        return;
    if (!TQProperListInsertElement(t_mutable, p_stop, t_index) ||
        !TQProperListCopyAndRelease(t_mutable, t_new_ramp))
    {
        TQValueRelease(t_mutable);
        return;
    }
    TQCanvasGradientRecord t_record = TQCanvasGradientGetRecord(*x_gradient);
    t_record.ramp = t_new_ramp;
    ReplaceGradient(t_record, x_gradient);
    // The new gradient has its own reference to the ramp, so the one made here is dropped.
    TQValueRelease(t_new_ramp);
}

// Applied before the gradient's current transform, so the layout points move by an amount that
// depends on the current scale and rotation.
void TQCanvasGradientTransform(TQValueRef *x_gradient, TQValueRef p_transform)
{
    GradientConcat(x_gradient, TQCanvasTransformGetAffineTransform(p_transform));
}

void TQCanvasGradientScale(TQValueRef *x_gradient, float p_sx, float p_sy)
{
    GradientConcat(x_gradient, TQGAffineTransformMakeScale(p_sx, p_sy));
}

void TQCanvasGradientScaleWithList(TQValueRef *x_gradient, TQProperListRef p_list)
{
    // GradientConcat is the step the helper finishes with, as PatternConcat is for patterns.
    TQCanvasConcatScaleList(x_gradient, p_list, GradientConcat);
}

void TQCanvasGradientRotate(TQValueRef *x_gradient, float p_degrees)
{
    GradientConcat(x_gradient, TQGAffineTransformMakeRotation(p_degrees));
}

// Measured in gradient units: when "from" is (10, 20) and "to" is (110, 20), a p_x of 0.5 shifts
// the gradient by 50 along that line.
void TQCanvasGradientTranslate(TQValueRef *x_gradient, float p_x, float p_y)
{
    GradientConcat(x_gradient, TQGAffineTransformMakeTranslation(p_x, p_y));
}

void TQCanvasGradientTranslateWithList(TQValueRef *x_gradient, TQProperListRef p_list)
{
    TQCanvasConcatTranslationList(x_gradient, p_list, GradientConcat);
}
