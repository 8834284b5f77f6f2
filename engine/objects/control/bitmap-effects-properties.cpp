// Scripts' view of a control's bitmap effects: one array per effect, or one
// parameter through its key; and the effects block of the object record.

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/object/property-types.h"
#include "engine/render/bitmap-effects.h"
#include "engine/runtime/colour.h"
#include "engine/script/exec-context.h"
#include "engine/script/exec-value.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <vector>

namespace
{

// Translates between script values and the packed record of a control's bitmap effects. Reading
// turns a stored field into an exec value, and the whole effect into an array with one element for
// each key that serves its kind; writing converts a script value, changes a copy of the effect and
// stores it only if something differs. The record exists only while at least one effect is set:
// the first effect allocates it and removing the last one destroys it. Saving and loading move the
// same record through the object stream as one block.
struct EnumName
{
    const char *name;
    uint8_t value;
};

const EnumName kFilterNames[] = {{"gaussian", 0}, {"box1pass", 1}, {"box2pass", 2}, {"box3pass", 3}};
// The values are the stored ones and are not consecutive, so they are written out instead of being
// taken from the position.
const EnumName kBlendModeNames[] = {{"normal", 0}, {"multiply", 1}, {"colordodge", 6}};
const EnumName kSourceNames[] = {{"edge", 0}, {"center", 1}};

// Returns null for a value that has no name in the table.
template <size_t N>
const char *NameOf(const EnumName (&names)[N], uint8_t value)
{
    for (const EnumName &t_entry : names)
        if (t_entry.value == value)
            return t_entry.name;
    return nullptr;
}

// The reverse lookup, ignoring case. r_value is written only on a match; an unknown name is thrown
// as the hint of the error, which is why the text is released after the throw.
template <size_t N>
bool ValueOf(TQExecContext &ctxt, const EnumName (&names)[N], TQValueRef value, uint8_t &r_value)
{
    TQStringRef t_text = nullptr;
    if (!ctxt.convertToString(value, t_text))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_found = false;
    for (const EnumName &t_entry : names)
        if (TQStringIsEqualToCString(t_text, t_entry.name, kTQStringCompareCaseless))
        {
            r_value = t_entry.value;
            t_found = true;
            break;
        }
    if (!t_found)
        ctxt.throwError(kTQExecErrorBadEnumName, t_text);
    TQValueRelease(t_text);
    return t_found;
}

// Adds the error to the conversion, so callers only need to return when it fails.
bool UnsignedOf(TQExecContext &ctxt, TQValueRef value, uint32_t &r_value)
{
    if (ctxt.convertToUnsigned(value, r_value))
        return true;
    ctxt.throwError(kTQExecErrorResultNotANumber);
    return false;
}

// A linear search ignoring case; null means that no effect has such a key.
const TQBitmapEffectKey *FindKey(TQNameRef key)
{
    for (const TQBitmapEffectKey &t_key : kTQBitmapEffectKeys)
        if (TQStringIsEqualToCString(TQNameGetString(key), t_key.name, kTQStringCompareCaseless))
            return &t_key;
    return nullptr;
}

// The key's entry when it exists and serves the kind; else the error, with
// the key as hint.
const TQBitmapEffectKey *CheckKey(TQExecContext &ctxt, TQNameRef key, uint32_t kind)
{
    const TQBitmapEffectKey *t_key = FindKey(key);
    if (t_key == nullptr)
        ctxt.throwError(kTQExecErrorBitmapEffectUnknownKey, key);
    else if ((t_key->kinds & (1u << kind)) == 0)
    {
        ctxt.throwError(kTQExecErrorBitmapEffectKeyNotForKind, key);
        t_key = nullptr;
    }
    return t_key;
}

// Range and source have no fields of their own here; both are packed into angle, so comparing
// angle covers them.
bool SameEffect(const TQBitmapEffect &a, const TQBitmapEffect &b)
{
    return a.color == b.color && a.blend_mode == b.blend_mode && a.filter == b.filter && a.size == b.size &&
           a.spread == b.spread && a.angle == b.angle && a.distance == b.distance && a.knockout == b.knockout;
}

// Stores one parameter from a script value (borrowed); the effect is left
// as it was when the value does not convert.
void SetParameterFromValue(TQExecContext &ctxt, TQBitmapEffect &x_effect, uint32_t parameter, TQValueRef value,
                           bool &r_changed)
{
    // All changes go to this copy, so an early return after a failed conversion leaves the
    // caller's effect whole.
    TQBitmapEffect t_effect = x_effect;
    uint32_t t_number = 0;
    switch (parameter)
    {
    case kTQBitmapEffectParamColor:
    {
        TQStringRef t_text = nullptr;
        if (!ctxt.convertToString(value, t_text))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        TQColor t_color = {0, 0, 0};
        TQStringRef t_name = nullptr;
        bool t_parsed = TQColorParse(t_text, t_color, &t_name);
        TQValueRelease(t_text);
        // The parser can hand back a name besides the colour; it is not needed here and is
        // released whether or not the parse worked.
        if (t_name != nullptr)
            TQValueRelease(t_name);
        if (!t_parsed)
        {
            ctxt.throwError(kTQExecErrorBadColor);
            return;
        }
        // Only the low 24 bits are replaced and the opacity in the top byte stays. Script colours
        // have 16 bits a channel, so the upper 8 are kept: red 0xffff becomes 0xff at bits 16 to
        // 23.
        t_effect.color = (t_effect.color & 0xff000000u) | (uint32_t(t_color.red >> 8) << 16) |
                         (uint32_t(t_color.green >> 8) << 8) | uint32_t(t_color.blue >> 8);
        break;
    }
    case kTQBitmapEffectParamOpacity:
        if (!UnsignedOf(ctxt, value, t_number))
            return;
        // Opacity is the top byte of the colour. Values above 255 are cut, so 300 is stored as
        // 255, and the colour bits stay.
        t_effect.color = (t_effect.color & 0x00ffffffu) | (uint32_t(t_number > 255 ? 255 : t_number) << 24);
        break;
    case kTQBitmapEffectParamBlendMode:
        if (!ValueOf(ctxt, kBlendModeNames, value, t_effect.blend_mode))
            return;
        break;
    case kTQBitmapEffectParamFilter:
        if (!ValueOf(ctxt, kFilterNames, value, t_effect.filter))
            return;
        break;
    case kTQBitmapEffectParamSize:
    case kTQBitmapEffectParamSpread:
    case kTQBitmapEffectParamRange:
        if (!UnsignedOf(ctxt, value, t_number))
            return;
        // All three are stored in eight bits, so they are limited before narrowing. The range goes
        // into the low byte of angle, and bit 8, which holds the source, is preserved.
        t_number = t_number > 255 ? 255 : t_number;
        if (parameter == kTQBitmapEffectParamSize)
            t_effect.size = uint8_t(t_number);
        else if (parameter == kTQBitmapEffectParamSpread)
            t_effect.spread = uint8_t(t_number);
        else
            t_effect.angle = uint16_t((t_effect.angle & 0x100) | t_number);
        break;
    case kTQBitmapEffectParamKnockout:
    {
        TQBooleanRef t_boolean = nullptr;
        if (!ctxt.convertToBoolean(value, t_boolean))
        {
            ctxt.throwError(kTQExecErrorNotABoolean);
            return;
        }
        t_effect.knockout = t_boolean == kTQTrue;
        TQValueRelease(t_boolean);
        break;
    }
    case kTQBitmapEffectParamDistance:
        if (!UnsignedOf(ctxt, value, t_number))
            return;
        // Limited to 32767, although the field is unsigned.
        t_effect.distance = uint16_t(t_number > 32767 ? 32767 : t_number);
        break;
    case kTQBitmapEffectParamAngle:
        if (!UnsignedOf(ctxt, value, t_number))
            return;
        // An angle wraps instead of being limited: 400 is stored as 40.
        t_effect.angle = uint16_t(t_number % 360);
        break;
    case kTQBitmapEffectParamSource:
    {
        uint8_t t_source = 0;
        if (!ValueOf(ctxt, kSourceNames, value, t_source))
            return;
        // The source is bit 8 of angle. With range 20, "center" gives 256 + 20 = 276 and "edge"
        // gives 20.
        t_effect.angle = uint16_t((t_effect.angle & 0xff) | (uint32_t(t_source) << 8));
        break;
    }
    default:
        return;
    }
    // r_changed is only ever raised here, never cleared, so a caller can collect the result of
    // several parameters in one flag.
    if (!SameEffect(t_effect, x_effect))
    {
        x_effect = t_effect;
        r_changed = true;
    }
}

// The exec value as a script value, one new reference.
bool MakeValue(TQExecContext &ctxt, TQExecValue &x_value, TQValueRef &r_value)
{
    bool t_made = ctxt.convertExecValueToValue(x_value.type, x_value.payload, r_value);
    // The exec value is used up even when the conversion failed, so callers must not free it
    // again.
    TQExecValueFree(x_value);
    return t_made;
}

// Decides whether a script value means no effect: none, null, an empty array or anything whose
// text is empty. Numbers and other plain types count as filled, and so does a value that cannot be
// turned into text.
bool IsEmptyValue(TQExecContext &ctxt, const TQExecValue &value)
{
    if (value.type == kTQExecTypeNone)
        return true;
    if (!TQExecValueTypeIsValueRef(value.type))
        return false;
    TQValueRef t_value = value.payload.valueref;
    if (t_value == nullptr || t_value == kTQNull)
        return true;
    TQStringRef t_text = nullptr;
    // Arrays are tested before the text conversion, because for them emptiness is a matter of
    // elements.
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
        return TQArrayIsEmpty(static_cast<TQArrayRef>(t_value));
    if (!ctxt.convertToString(t_value, t_text))
        return false;
    bool t_empty = TQStringGetLength(t_text) == 0;
    TQValueRelease(t_text);
    return t_empty;
}

} // namespace

// Reads one field as an exec value. A missing effect gives the empty string for whichever
// parameter is asked.
void TQBitmapEffects::getParameter(TQExecContext &, const TQBitmapEffect *effect, uint32_t parameter,
                                   TQExecValue &r_value)
{
    r_value = TQExecValueMakeNone();
    if (effect == nullptr)
    {
        TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
        return;
    }
    const char *t_name = nullptr;
    switch (parameter)
    {
    case kTQBitmapEffectParamColor:
        r_value.type = kTQExecTypeColor;
        // Multiplying by 257 spreads 8 bits over 16, so 0x80 becomes 0x8080 and 255 becomes 65535.
        // Taking the upper byte on the way back gives the same number again.
        r_value.payload.color = TQColor{uint16_t(((effect->color >> 16) & 255) * 257),
                                        uint16_t(((effect->color >> 8) & 255) * 257),
                                        uint16_t((effect->color & 255) * 257)};
        return;
    case kTQBitmapEffectParamOpacity:
        r_value.type = kTQExecTypeUInt;
        r_value.payload.uint = effect->color >> 24;
        return;
    case kTQBitmapEffectParamSize:
    case kTQBitmapEffectParamSpread:
    case kTQBitmapEffectParamRange:
    case kTQBitmapEffectParamDistance:
    case kTQBitmapEffectParamAngle:
        r_value.type = kTQExecTypeUInt;
        r_value.payload.uint = parameter == kTQBitmapEffectParamSize     ? effect->size
                               : parameter == kTQBitmapEffectParamSpread ? effect->spread
                               : parameter == kTQBitmapEffectParamRange  ? TQBitmapEffectGetRange(*effect)
                               : parameter == kTQBitmapEffectParamDistance ? effect->distance
                                                                         : effect->angle;
        return;
    case kTQBitmapEffectParamKnockout:
        r_value.type = kTQExecTypeBool;
        r_value.payload.nbool = effect->knockout;
        return;
    case kTQBitmapEffectParamBlendMode:
        t_name = NameOf(kBlendModeNames, effect->blend_mode);
        break;
    case kTQBitmapEffectParamFilter:
        t_name = NameOf(kFilterNames, effect->filter);
        break;
    case kTQBitmapEffectParamSource:
        t_name = NameOf(kSourceNames, TQBitmapEffectGetSource(*effect));
        break;
    default:
        break;
    }
    // A stored value without a name gives nothing.
    if (t_name != nullptr)
        TQExecValueSetValueRef(r_value, TQValueRetain(TQSTR(t_name)));
}

// Takes the exec value over: MakeValue frees it, and the script value made from it is released
// here after use.
void TQBitmapEffects::setParameter(TQExecContext &ctxt, TQBitmapEffect &x_effect, uint32_t parameter,
                                   TQExecValue &value, bool &r_changed)
{
    TQValueRef t_value = nullptr;
    if (!MakeValue(ctxt, value, t_value))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    SetParameterFromValue(ctxt, x_effect, parameter, t_value, r_changed);
    TQValueRelease(t_value);
}

// With a key it returns that one parameter, without one the whole effect as an array. The key is
// checked even when the effect is missing, so a wrong key is an error in either case.
bool TQBitmapEffects::getProperty(TQExecContext &ctxt, const TQBitmapEffects *record, TQNameRef key, uint32_t kind,
                                  TQExecValue &r_value)
{
    r_value = TQExecValueMakeNone();
    const TQBitmapEffect *t_effect = hasKind(record, kind) ? &record->effects[kind] : nullptr;
    if (key != nullptr && !TQNameIsEmpty(key))
    {
        const TQBitmapEffectKey *t_key = CheckKey(ctxt, key, kind);
        if (t_key == nullptr)
            return false;
        getParameter(ctxt, t_effect, t_key->parameter, r_value);
        return true;
    }
    // A missing effect reads as empty, which is also what setProperty accepts to remove one.
    if (t_effect == nullptr)
    {
        TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
        return true;
    }
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
    {
        ctxt.throwError(kTQExecErrorNoMemoryForList);
        return false;
    }
    for (const TQBitmapEffectKey &t_key : kTQBitmapEffectKeys)
    {
        // Keys for other kinds are left out, so the array holds only what this kind can take back.
        if ((t_key.kinds & (1u << kind)) == 0)
            continue;
        TQExecValue t_element;
        getParameter(ctxt, t_effect, t_key.parameter, t_element);
        TQValueRef t_value = nullptr;
        // If either step fails, the element and the half-filled array are released and r_value
        // remains none.
        if (!MakeValue(ctxt, t_element, t_value) || !TQArrayStoreValue(t_array, false, TQNAME(t_key.name), t_value))
        {
            if (t_value != nullptr)
                TQValueRelease(t_value);
            TQValueRelease(t_array);
            ctxt.status = kTQExecStatusError;
            return false;
        }
        TQValueRelease(t_value);
    }
    // The array's only reference moves into the result, so it is not released here.
    TQExecValueSetValueRef(r_value, t_array);
    return true;
}

// Takes the value over on every path. A key changes one parameter; without a key, an array changes
// the parameters it contains and keeps the others, while anything else removes the effect.
bool TQBitmapEffects::setProperty(TQExecContext &ctxt, TQBitmapEffects *&x_record, TQNameRef key, uint32_t kind,
                                  TQExecValue &value, bool &r_changed)
{
    r_changed = false;
    bool t_keyed = key != nullptr && !TQNameIsEmpty(key);
    TQValueRef t_value = nullptr;
    // Without a key only a non-empty array can describe an effect, so text or a number clears it
    // just as an empty value does.
    if (!t_keyed && (IsEmptyValue(ctxt, value) || !TQExecValueTypeIsValueRef(value.type) ||
                     value.payload.valueref == nullptr ||
                     TQValueGetTypeCode(value.payload.valueref) != kTQValueTypeCodeArray))
    {
        TQExecValueFree(value);
        if (hasKind(x_record, kind))
        {
            // Clearing the kind's bit is enough to remove the effect. When no bits are left the
            // record goes too, and the caller's pointer becomes null.
            x_record->kinds &= ~(1u << kind);
            r_changed = true;
            if (x_record->kinds == 0)
            {
                destroy(x_record);
                x_record = nullptr;
            }
        }
        return true;
    }

    const TQBitmapEffectKey *t_key = nullptr;
    if (t_keyed)
    {
        t_key = CheckKey(ctxt, key, kind);
        if (t_key == nullptr)
        {
            // MakeValue has not run yet, so the value has to be freed here.
            TQExecValueFree(value);
            return false;
        }
    }
    if (!MakeValue(ctxt, value, t_value))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }

    // An effect that was not there starts from the defaults of its kind and counts as changed from
    // the outset, even if the values given equal those defaults.
    bool t_changed = !hasKind(x_record, kind);
    TQBitmapEffect t_effect = t_changed ? makeDefault(kind) : x_record->effects[kind];
    if (t_key != nullptr)
        SetParameterFromValue(ctxt, t_effect, t_key->parameter, t_value, t_changed);
    else
    {
        TQArrayRef t_array = static_cast<TQArrayRef>(t_value);
        // Goes through the key table, not the array, so elements are applied in table order. Keys
        // unknown to the table or meant for other kinds are passed over without an error, unlike
        // on the keyed path.
        for (const TQBitmapEffectKey &t_entry : kTQBitmapEffectKeys)
        {
            if ((t_entry.kinds & (1u << kind)) == 0)
                continue;
            TQValueRef t_element = nullptr;
            if (TQArrayFetchValue(t_array, false, TQNAME(t_entry.name), t_element))
                SetParameterFromValue(ctxt, t_effect, t_entry.parameter, t_element, t_changed);
        }
    }
    TQValueRelease(t_value);

    if (t_changed)
    {
        // The record is made only when there is something to store. Its kinds start at 0, so no
        // other effect appears to be set.
        if (x_record == nullptr)
        {
            TQBitmapEffects *t_new = nullptr;
            if (!TQMemoryNew(sizeof(TQBitmapEffects), t_new))
            {
                ctxt.throwError(kTQExecErrorNoMemoryForList);
                return false;
            }
            x_record = t_new;
            x_record->kinds = 0;
        }
        x_record->kinds |= 1u << kind;
        x_record->effects[kind] = t_effect;
    }
    // Tells the caller whether anything differs from before; setting the same values again reports
    // false.
    r_changed = t_changed;
    return true;
}

// Without a record nothing at all is written, not even a length. Otherwise the buffer is sized by
// computeSavedSize, which has to agree with what pack writes.
uint32_t TQBitmapEffects::save(const TQBitmapEffects *record, TQObjectOutputStream &stream)
{
    if (record == nullptr)
        return kTQStreamStatusSuccess;
    std::vector<uint8_t> t_bytes(computeSavedSize(record));
    pack(*record, t_bytes.data());
    return stream.writeBytes(t_bytes.data(), uint32_t(t_bytes.size()));
}

// Reads a block and replaces the record only once everything has succeeded; on any failure
// x_record is as it was.
uint32_t TQBitmapEffects::load(TQBitmapEffects *&x_record, TQObjectInputStream &stream)
{
    uint16_t t_length = 0;
    uint32_t t_status = stream.readU16(t_length);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The length counts itself; what the kinds need is checked against it so
    // that a short block never reads into the next record.
    if (t_length < 4)
        return kTQStreamStatusError;
    // The two bytes of the length are already read, so a length of 30 leaves 28 to fetch.
    std::vector<uint8_t> t_bytes(t_length - 2u);
    t_status = stream.readBytes(t_bytes.data(), uint32_t(t_bytes.size()));
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Unpacking goes into a local record first, so a malformed block costs no allocation and
    // touches nothing.
    TQBitmapEffects t_record{};
    if (!unpack(t_bytes.data(), uint32_t(t_bytes.size()), t_record))
        return kTQStreamStatusError;
    TQBitmapEffects *t_new = nullptr;
    if (!TQMemoryNew(sizeof(TQBitmapEffects), t_new))
        return kTQStreamStatusError;
    *t_new = t_record;
    // The old record is given up only now, with its replacement complete.
    destroy(x_record);
    x_record = t_new;
    return kTQStreamStatusSuccess;
}
