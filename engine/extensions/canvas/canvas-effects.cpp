/*
 * Makes the canvas's effect values, which are colour overlays, inner and outer shadows and glows,
 * and turns them into the settings of a bitmap layer. An effect is a custom value around a record,
 * and is not changed once made: a setter copies the record, changes the copy and puts a new effect
 * into the caller's slot. TypeHas decides which properties a type has, and the getters, setters,
 * comparison, hash and defaults all go by it. The type infos are globals that
 * TQCanvasEffectTypesEnsure must have built before an effect is made. Failures are thrown as
 * errors, and the result slot then stays as it was.
 */
#include "engine/extensions/canvas/canvas-effects.h"

#include "engine/extensions/canvas/canvas-fonts.h"
#include "engine/extensions/canvas/canvas-names.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>

// Null until TQCanvasEffectTypesEnsure has run through, and null again after the finalizing. This
// one is created last, so that its being set stands for the error types too.
TQTypeInfoRef kTQCanvasEffectTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasEffectInvalidPropertyErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasEffectPropertyNotAvailableErrorTypeInfo = nullptr;
TQTypeInfoRef kTQCanvasEffectPropertyInvalidValueErrorTypeInfo = nullptr;

namespace
{

// Property numbers, in the order of the name table.
enum Property : int32_t
{
    kPropertyColor = 0,
    kPropertyBlendMode = 1,
    // Size, spread, distance and angle must stay next to each other in this order, as ApplyEntry
    // picks the field by its offset from size.
    kPropertySize = 2,
    kPropertySpread = 3,
    kPropertyDistance = 4,
    kPropertyAngle = 5,
    kPropertyKnockout = 6,
    kPropertySource = 7,
};

// Colour and blend mode belong to every effect, whatever its number.
bool TypeHas(int32_t type, int32_t property)
{
    // The single place that says which type has what. A new property needs a case here, and also a
    // test in EffectsEqual and EffectHash.
    switch (property)
    {
    case kPropertyColor:
    case kPropertyBlendMode:
        return true;
    case kPropertySize:
    case kPropertySpread:
        // A range test, which relies on the shadow and glow types being numbered in one run from
        // inner shadow to outer glow.
        return type >= kTQCanvasEffectTypeInnerShadow && type <= kTQCanvasEffectTypeOuterGlow;
    case kPropertyDistance:
    case kPropertyAngle:
        return type == kTQCanvasEffectTypeInnerShadow || type == kTQCanvasEffectTypeOuterShadow;
    case kPropertyKnockout:
        return type == kTQCanvasEffectTypeOuterShadow;
    case kPropertySource:
        return type == kTQCanvasEffectTypeInnerGlow;
    default:
        return false;
    }
}

const TQCanvasEffectRecord &RecordOf(TQValueRef effect)
{
    // The type is not checked, so the caller must be sure that the value is an effect. The
    // reference points into the value and is good only as long as the value lives.
    return *static_cast<const TQCanvasEffectRecord *>(TQValueGetCustomBody(effect));
}

// Takes only property numbers that are in the name table, as the name is used without a test.
TQStringRef PropertyName(int32_t property)
{
    return TQNameGetString(TQCanvasEnumGetName(kTQCanvasEffectPropertyNames, property));
}

// False always. An effect of a type without a name has nothing to say, so
// the operation just ends.
bool ThrowNotAvailable(int32_t type, int32_t property)
{
    TQNameRef t_type = TQCanvasEnumGetName(kTQCanvasEffectTypeNames, type);
    if (t_type == nullptr)
        return false;
    // The arguments are pairs of key and value, ended by a null; the keys are those that stand in
    // the message given in TQCanvasEffectTypesEnsure.
    return TQErrorCreateAndThrow(kTQCanvasEffectPropertyNotAvailableErrorTypeInfo, "property", PropertyName(property),
                                 "type", TQNameGetString(t_type), nullptr);
}

bool ThrowInvalidValue(int32_t property, TQValueRef value)
{
    return TQErrorCreateAndThrow(kTQCanvasEffectPropertyInvalidValueErrorTypeInfo, "property", PropertyName(property),
                                 "value", value, nullptr);
}

void DestroyEffect(TQValueRef value)
{
    // Gives back the reference that TQCanvasEffectCreate took for the effect.
    TQValueRelease(RecordOf(value).color);
}

// Only the fields that the type has take part, so that equal effects hash
// alike whatever the fields the type lacks hold.
bool EffectsEqual(TQValueRef value, TQValueRef other)
{
    // The other value may be of any type, and its body may be read as a record only after this
    // test.
    if (TQValueGetTypeInfo(other) != kTQCanvasEffectTypeInfo)
        return false;
    const TQCanvasEffectRecord &a = RecordOf(value);
    const TQCanvasEffectRecord &b = RecordOf(other);
    // Colours are compared by their value, so two separate but equal colour values do not make the
    // effects differ.
    if (a.type != b.type || a.blend_mode != b.blend_mode || !TQValueIsEqualTo(a.color, b.color))
        return false;
    if (TypeHas(a.type, kPropertySize) && (a.size != b.size || a.spread != b.spread))
        return false;
    if (TypeHas(a.type, kPropertyDistance) && (a.distance != b.distance || a.angle != b.angle))
        return false;
    if (TypeHas(a.type, kPropertyKnockout) && a.knockout != b.knockout)
        return false;
    return !TypeHas(a.type, kPropertySource) || a.source == b.source;
}

// Adding 0 makes -0 hash as 0, which compares equal to it.
uint32_t HashFloat(float value)
{
    return TQHashDouble(double(value) + 0.0);
}

uint32_t EffectHash(TQValueRef value)
{
    const TQCanvasEffectRecord &r = RecordOf(value);
    // Must read no field that EffectsEqual passes over, or equal effects could get different
    // hashes.
    uint32_t t_hash = TQHashInteger(r.type) ^ TQHashInteger(r.blend_mode) ^ TQValueHash(r.color);
    // The factors keep fields apart that would otherwise cancel or swap under exclusive or:
    // without them size 5 with spread 0 would hash like size 0 with spread 5, and equal size and
    // spread would vanish.
    if (TypeHas(r.type, kPropertySize))
        t_hash ^= HashFloat(r.size) ^ (HashFloat(r.spread) * 31u);
    if (TypeHas(r.type, kPropertyDistance))
        t_hash ^= (HashFloat(r.distance) * 17u) ^ (HashFloat(r.angle) * 13u);
    if (TypeHas(r.type, kPropertyKnockout))
        t_hash ^= TQHashInteger(r.knockout ? 1 : 0) * 7u;
    if (TypeHas(r.type, kPropertySource))
        t_hash ^= TQHashInteger(r.source) * 5u;
    return t_hash;
}

const TQValueCustomCallbacks kEffectCallbacks = {
    0,       DestroyEffect, TQCanvasValueCopyImmutable, EffectsEqual, EffectHash, TQCanvasValueDescribeNothing,
    nullptr, nullptr};

bool CreateError(const char *name, const char *message, TQTypeInfoRef &r_type)
{
    // A type that exists already counts as a success, so that a second run after a partial failure
    // creates only what is still lacking.
    return r_type != nullptr ||
           TQNamedErrorTypeInfoCreate(TQNAME(name), TQNAME("canvas"), TQSTR(message), r_type);
}

// The defaults of the type; the colour is a new reference.
bool DefaultRecord(int32_t type, TQCanvasEffectRecord &r_record)
{
    r_record = {};
    r_record.type = type;
    r_record.blend_mode = 2;
    // On false the record holds no colour to give back, so callers may simply return; on true they
    // must release it.
    if (!TQCanvasColorCreateWithRGBA(0, 0, 0, 1, r_record.color))
        return false;
    // Fields that the type lacks keep the values of a fresh record. An outer shadow takes all
    // three of the steps below, a glow only this one.
    if (TypeHas(type, kPropertySize))
        r_record.size = 5;
    if (TypeHas(type, kPropertyDistance))
    {
        r_record.distance = 5;
        r_record.angle = 60;
    }
    if (TypeHas(type, kPropertyKnockout))
        r_record.knockout = true;
    return true;
}

void MakeFromRecord(const TQCanvasEffectRecord &record, TQValueRef *r_effect)
{
    TQValueRef t_effect = nullptr;
    // The new effect takes its own reference to the colour, so the record's remains the caller's
    // to release.
    if (TQCanvasEffectCreate(record, t_effect))
        *r_effect = t_effect;
}

// The effect with one property changed, stored into the slot; an effect
// whose type lacks the property is left as it is.
template <typename Change>
void SetProperty(TQValueRef *x_effect, int32_t property, Change change)
{
    if (!TQCanvasEffectTypesEnsure())
        return;
    // A plain copy, in which the colour is borrowed from the old effect. A change may therefore
    // overwrite it without releasing it, and nothing is released at the end.
    TQCanvasEffectRecord t_record = RecordOf(*x_effect);
    if (!TypeHas(t_record.type, property))
    {
        ThrowNotAvailable(t_record.type, property);
        return;
    }
    // The change has reported its own error by now; the caller's effect stays as it was.
    if (!change(t_record))
        return;
    TQValueRef t_effect = nullptr;
    // The order matters: the new effect has retained the colour before the old one, which lent it,
    // is replaced in the slot.
    if (TQCanvasEffectCreate(t_record, t_effect))
        TQCanvasValueStoreInOut(t_effect, x_effect);
}

// The property of the effect, or false after the not-available error.
bool HasProperty(TQValueRef effect, int32_t property)
{
    if (!TQCanvasEffectTypesEnsure())
        return false;
    int32_t t_type = RecordOf(effect).type;
    if (TypeHas(t_type, property))
        return true;
    return ThrowNotAvailable(t_type, property);
}

// The field is named by a member pointer, so that one body serves size, spread, distance and
// angle. When the type lacks the property the caller's variable is not written.
void GetFloat(TQValueRef effect, int32_t property, float TQCanvasEffectRecord::*field, float *r_value)
{
    if (HasProperty(effect, property))
        *r_value = RecordOf(effect).*field;
}

void SetFloat(float value, int32_t property, float TQCanvasEffectRecord::*field, TQValueRef *x_effect)
{
    // Any number is taken, even a spread outside 0 to 1; limits are applied only when a layer is
    // filled.
    SetProperty(x_effect, property, [&](TQCanvasEffectRecord &x_record) {
        x_record.*field = value;
        return true;
    });
}

// One entry of a property array applied to the record; false with an error
// pending, or with nothing when the effect's type has no name.
bool ApplyEntry(TQNameRef key, TQValueRef value, TQCanvasEffectRecord &x_record)
{
    int32_t t_property = 0;
    // A key that names no property fails the whole array; it is not skipped.
    if (!TQCanvasEnumLookup(kTQCanvasEffectPropertyNames, TQNameGetString(key), t_property))
        return TQErrorCreateAndThrow(kTQCanvasEffectInvalidPropertyErrorTypeInfo, "property", TQNameGetString(key),
                                     nullptr);
    // The kind of the value is tested before the type of the effect. A string given as knockout
    // for a glow is thus reported as an invalid value, not as a property that is not available.
    TQTypeInfoRef t_kind = TQValueGetTypeInfo(value);
    switch (t_property)
    {
    case kPropertyColor:
    {
        if (t_kind != kTQCanvasColorTypeInfo)
            return ThrowInvalidValue(t_property, value);
        // Here, unlike in SetProperty, the record owns its colour, so the old one is released and
        // the new one retained. The array still holds the value, so releasing first does no harm
        // even if both are the same colour.
        TQValueRelease(x_record.color);
        x_record.color = TQValueRetain(value);
        return true;
    }
    case kPropertyBlendMode:
        if (t_kind != kTQStringTypeInfo ||
            !TQCanvasEnumLookup(kTQCanvasBlendModeNames, static_cast<TQStringRef>(value), x_record.blend_mode))
            return ThrowInvalidValue(t_property, value);
        return true;
    case kPropertySize:
    case kPropertySpread:
    case kPropertyDistance:
    case kPropertyAngle:
    {
        if (t_kind != kTQNumberTypeInfo)
            return ThrowInvalidValue(t_property, value);
        if (!TypeHas(x_record.type, t_property))
            return ThrowNotAvailable(x_record.type, t_property);
        float t_number = float(TQNumberFetchAsReal(static_cast<TQNumberRef>(value)));
        // Listed in the order of the property numbers: distance is 4, and 4 - 2 = 2 picks the
        // third entry.
        float *const t_fields[] = {&x_record.size, &x_record.spread, &x_record.distance, &x_record.angle};
        *t_fields[t_property - kPropertySize] = t_number;
        return true;
    }
    case kPropertyKnockout:
        if (t_kind != kTQBooleanTypeInfo)
            return ThrowInvalidValue(t_property, value);
        if (!TypeHas(x_record.type, t_property))
            return ThrowNotAvailable(x_record.type, t_property);
        // There is one value for true, so comparing the pointers is enough once the kind is known
        // to be boolean.
        x_record.knockout = value == kTQTrue;
        return true;
    // Only the source is left, as the lookup gives no numbers outside the name table.
    default:
        if (t_kind != kTQStringTypeInfo)
            return ThrowInvalidValue(t_property, value);
        if (!TypeHas(x_record.type, t_property))
            return ThrowNotAvailable(x_record.type, t_property);
        if (!TQCanvasEnumLookup(kTQCanvasGlowSourceNames, static_cast<TQStringRef>(value), x_record.source))
            return ThrowInvalidValue(t_property, value);
        return true;
    }
}

// The spread comes in by itself, because the caller has limited it to what a layer takes while the
// record still holds the raw number.
TQGGlowEffect GlowOf(const TQCanvasEffectRecord &record, uint32_t color, float spread)
{
    return {color, record.blend_mode, record.size, spread, record.source == kTQCanvasEffectSourceEdge};
}

TQGShadowEffect ShadowOf(const TQCanvasEffectRecord &record, uint32_t color, float spread)
{
    // The angle is in degrees and the offset is distance along it. With the defaults, distance 5
    // and angle 60, x is 5 * 0.5 = 2.5 and y about 4.33.
    double t_radians = double(record.angle) * std::numbers::pi / 180.0;
    return {color,
            record.blend_mode,
            record.size,
            spread,
            float(double(record.distance) * std::cos(t_radians)),
            float(double(record.distance) * std::sin(t_radians)),
            record.knockout};
}

}  // namespace

bool TQCanvasEffectTypesEnsure()
{
    // Cheap to call again, which is why the functions that create or change effects can each begin
    // with it.
    if (kTQCanvasEffectTypeInfo != nullptr)
        return true;
    TQCanvasEnumNamesEnsure();
    // The chain stops at the first failure with the effect type still null, so the next call tries
    // again.
    if (!TQCanvasGeometryTypesEnsure() ||
        !CreateError("com.kestrix.canvas.EffectInvalidPropertyError",
                     "Unrecognised effect property \"%{property}\".", kTQCanvasEffectInvalidPropertyErrorTypeInfo) ||
        !CreateError("com.kestrix.canvas.EffectPropertyNotAvailableError",
                     "Property \"%{property}\" not valid for effect type %{type}",
                     kTQCanvasEffectPropertyNotAvailableErrorTypeInfo) ||
        !CreateError("com.kestrix.canvas.EffectPropertyInvalidValueError",
                     "Invalid value for effect property \"%{property}\" - %{value}",
                     kTQCanvasEffectPropertyInvalidValueErrorTypeInfo))
        return false;
    // The font type first: the effect type being set is what says both exist.
    return TQCanvasFontTypeCreate() &&
           TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Effect"), kTQNullTypeInfo, &kEffectCallbacks,
                                       kTQCanvasEffectTypeInfo);
}

// Setting the globals back to null is what lets TQCanvasEffectTypesEnsure build the types afresh
// later, instead of handing out released ones.
void TQCanvasEffectTypesFinalize()
{
    TQCanvasFontTypeFinalize();
    for (TQTypeInfoRef *t_type :
         {&kTQCanvasEffectTypeInfo, &kTQCanvasEffectInvalidPropertyErrorTypeInfo,
          &kTQCanvasEffectPropertyNotAvailableErrorTypeInfo, &kTQCanvasEffectPropertyInvalidValueErrorTypeInfo})
    {
        TQValueRelease(*t_type);
        *t_type = nullptr;
    }
}

TQTypeInfoRef TQCanvasEffectTypeInfo()
{
    return TQCanvasEffectTypesEnsure() ? kTQCanvasEffectTypeInfo : nullptr;
}

// Copies the record into a new value. The record's colour must be set; it stays the caller's, as
// the effect retains it for itself.
bool TQCanvasEffectCreate(const TQCanvasEffectRecord &record, TQValueRef &r_effect)
{
    TQValueRef t_effect = nullptr;
    if (!TQCanvasEffectTypesEnsure() ||
        !TQValueCreateCustom(kTQCanvasEffectTypeInfo, sizeof(TQCanvasEffectRecord), t_effect))
        return false;
    auto *t_record = static_cast<TQCanvasEffectRecord *>(TQValueGetCustomBody(t_effect));
    *t_record = record;
    t_record->color = TQValueRetain(record.color);
    // Interning goes by EffectsEqual and EffectHash, so the result may be an equal effect made
    // earlier, and the pointer just filled must not be used after this.
    return TQValueInterAndRelease(t_effect, r_effect);
}

const TQCanvasEffectRecord &TQCanvasEffectGetRecord(TQValueRef effect)
{
    return RecordOf(effect);
}

// Adds the one effect to the set and leaves the rest of it alone, so the caller has to clear the
// set beforehand. A spread of 1.5 is passed on as 1, and -0.2 as 0; NaN fails both comparisons and
// also becomes 0.
void TQCanvasEffectFillLayerEffects(TQValueRef effect, TQGBitmapEffects &x_effects)
{
    const TQCanvasEffectRecord &t_record = RecordOf(effect);
    uint32_t t_color = TQCanvasColorGetARGB(t_record.color);
    // The layer takes spreads in 0..1 only; the effect keeps what it was given.
    float t_spread = t_record.spread > 1 ? 1 : (t_record.spread >= 0 ? t_record.spread : 0);
    switch (t_record.type)
    {
    case kTQCanvasEffectTypeColorOverlay:
        x_effects.color_overlay = {t_color, t_record.blend_mode};
        x_effects.has_color_overlay = true;
        break;
    case kTQCanvasEffectTypeInnerShadow:
        x_effects.inner_shadow = ShadowOf(t_record, t_color, t_spread);
        x_effects.has_inner_shadow = true;
        break;
    case kTQCanvasEffectTypeOuterShadow:
        x_effects.drop_shadow = ShadowOf(t_record, t_color, t_spread);
        x_effects.has_drop_shadow = true;
        break;
    case kTQCanvasEffectTypeInnerGlow:
        x_effects.inner_glow = GlowOf(t_record, t_color, t_spread);
        x_effects.has_inner_glow = true;
        break;
    case kTQCanvasEffectTypeOuterGlow:
        x_effects.outer_glow = GlowOf(t_record, t_color, t_spread);
        x_effects.has_outer_glow = true;
        break;
    // A type with no case sets no flag, so the layer gets no effect from it.
    default:
        break;
    }
}

// ---- natives ----

void TQCanvasEffectEvaluateType(int32_t p_type, int32_t *r_type)
{
    *r_type = p_type;
}

// The number of the type is not checked: an unknown one makes an effect with just a colour and a
// blend mode.
void TQCanvasEffectMake(int32_t p_type, TQValueRef *r_effect)
{
    TQCanvasEffectRecord t_record;
    if (!TQCanvasEffectTypesEnsure() || !DefaultRecord(p_type, t_record))
        return;
    MakeFromRecord(t_record, r_effect);
    // The effect has its own reference, so the one from DefaultRecord has to go, whether or not
    // the effect was made.
    TQValueRelease(t_record.color);
}

// Entries are laid over the defaults of the type, so properties that the array does not name keep
// their default.
void TQCanvasEffectMakeWithPropertyArray(int32_t p_type, TQArrayRef p_properties, TQValueRef *r_effect)
{
    TQCanvasEffectRecord t_record;
    if (!TQCanvasEffectTypesEnsure() || !DefaultRecord(p_type, t_record))
        return;
    uindex_t t_cursor = 0;
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    bool t_success = true;
    // Stops at the first bad entry, whose error is the one reported; no effect is made from the
    // entries before it.
    while (t_success && TQArrayIterate(p_properties, t_cursor, t_key, t_value))
        t_success = ApplyEntry(t_key, t_value, t_record);
    if (t_success)
        MakeFromRecord(t_record, r_effect);
    // Reached on success and on failure alike. It releases whichever colour the record holds by
    // now, the default or the one that ApplyEntry put in its place.
    TQValueRelease(t_record.color);
}

void TQCanvasEffectGetTypeAsString(TQValueRef p_effect, TQStringRef *r_string)
{
    TQStringRef t_name = nullptr;
    // A type without a name leaves the slot as it is.
    if (TQCanvasEnumCopyName(kTQCanvasEffectTypeNames, RecordOf(p_effect).type, t_name))
        *r_string = t_name;
}

// Needs no test of the type, as every effect has a colour. The caller gets a reference of its own
// to release.
void TQCanvasEffectGetColor(TQValueRef p_effect, TQValueRef *r_color)
{
    *r_color = TQValueRetain(RecordOf(p_effect).color);
}

void TQCanvasEffectSetColor(TQValueRef p_color, TQValueRef *x_effect)
{
    SetProperty(x_effect, kPropertyColor, [&](TQCanvasEffectRecord &x_record) {
        // The record's colour is borrowed: the new value retains its own.
        x_record.color = p_color;
        return true;
    });
}

void TQCanvasEffectGetBlendModeAsString(TQValueRef p_effect, TQStringRef *r_string)
{
    TQStringRef t_name = nullptr;
    if (TQCanvasEnumCopyName(kTQCanvasBlendModeNames, RecordOf(p_effect).blend_mode, t_name))
        *r_string = t_name;
}

void TQCanvasEffectSetBlendModeAsString(TQStringRef p_string, TQValueRef *x_effect)
{
    SetProperty(x_effect, kPropertyBlendMode, [&](TQCanvasEffectRecord &x_record) {
        // The throw gives false, which makes SetProperty stop before a new effect is made.
        return TQCanvasEnumLookup(kTQCanvasBlendModeNames, p_string, x_record.blend_mode) ||
               ThrowInvalidValue(kPropertyBlendMode, p_string);
    });
}

void TQCanvasEffectGetSize(TQValueRef p_effect, float *r_value)
{
    GetFloat(p_effect, kPropertySize, &TQCanvasEffectRecord::size, r_value);
}

void TQCanvasEffectSetSize(float p_value, TQValueRef *x_effect)
{
    SetFloat(p_value, kPropertySize, &TQCanvasEffectRecord::size, x_effect);
}

// Gives the spread as it was set, which may lie outside the 0 to 1 that reaches the layer.
void TQCanvasEffectGetSpread(TQValueRef p_effect, float *r_value)
{
    GetFloat(p_effect, kPropertySpread, &TQCanvasEffectRecord::spread, r_value);
}

void TQCanvasEffectSetSpread(float p_value, TQValueRef *x_effect)
{
    SetFloat(p_value, kPropertySpread, &TQCanvasEffectRecord::spread, x_effect);
}

void TQCanvasEffectGetDistance(TQValueRef p_effect, float *r_value)
{
    GetFloat(p_effect, kPropertyDistance, &TQCanvasEffectRecord::distance, r_value);
}

void TQCanvasEffectSetDistance(float p_value, TQValueRef *x_effect)
{
    SetFloat(p_value, kPropertyDistance, &TQCanvasEffectRecord::distance, x_effect);
}

void TQCanvasEffectGetAngle(TQValueRef p_effect, float *r_value)
{
    GetFloat(p_effect, kPropertyAngle, &TQCanvasEffectRecord::angle, r_value);
}

// The angle is kept as given, in degrees and without being brought into one turn; cosine and sine
// in ShadowOf make 420 act like 60, yet the two effects do not compare equal.
void TQCanvasEffectSetAngle(float p_value, TQValueRef *x_effect)
{
    SetFloat(p_value, kPropertyAngle, &TQCanvasEffectRecord::angle, x_effect);
}

void TQCanvasEffectGetKnockOut(TQValueRef p_effect, bool *r_value)
{
    if (HasProperty(p_effect, kPropertyKnockout))
        *r_value = RecordOf(p_effect).knockout;
}

void TQCanvasEffectSetKnockOut(bool p_value, TQValueRef *x_effect)
{
    SetProperty(x_effect, kPropertyKnockout, [&](TQCanvasEffectRecord &x_record) {
        x_record.knockout = p_value;
        return true;
    });
}

void TQCanvasEffectGetSourceAsString(TQValueRef p_effect, TQStringRef *r_string)
{
    TQStringRef t_name = nullptr;
    // The type is tested first, so that an effect other than an inner glow reports an error
    // instead of the name of a source it does not use.
    if (HasProperty(p_effect, kPropertySource) &&
        TQCanvasEnumCopyName(kTQCanvasGlowSourceNames, RecordOf(p_effect).source, t_name))
        *r_string = t_name;
}

void TQCanvasEffectSetSourceAsString(TQStringRef p_string, TQValueRef *x_effect)
{
    // An effect without a source is turned away before the string is looked at, so on an outer
    // glow even a wrong name gives the not-available error.
    SetProperty(x_effect, kPropertySource, [&](TQCanvasEffectRecord &x_record) {
        return TQCanvasEnumLookup(kTQCanvasGlowSourceNames, p_string, x_record.source) ||
               ThrowInvalidValue(kPropertySource, p_string);
    });
}
