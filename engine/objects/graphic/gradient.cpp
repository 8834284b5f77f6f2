// Gradients of graphics: defaults, copies, the stored form, the ramp text and
// the nine script keys.

#include "engine/objects/graphic/gradient.h"

#include "engine/objects/object/object-stream.h"
#include "engine/objects/object/property-types.h"
#include "engine/runtime/c-text.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Names map to the codes held in the low four bits of the kind byte. Code 0 has two names; NameOf
// takes the first match, so a gradient set with "0" reads back as "none". Keep "none" ahead of
// "0".
const TQEnumPropertyTypeEntry kKindNames[] = {
    {"linear", 3, 0}, {"radial", 4, 0}, {"conical", 5, 0}, {"diamond", 6, 0}, {"spiral", 7, 0},
    {"xy", 8, 0},     {"sqrtxy", 9, 0}, {"none", 0, 0},    {"0", 0, 0},
};
const TQEnumPropertyTypeEntry kQualityNames[] = {{"normal", 0, 0}, {"good", 1, 0}};

// The counts 9 and 2 are written by hand and bound the search in NameOf, so they have to change
// together with the tables above.
const TQEnumPropertyType kKindType = {"Interface.GradientFillKind", 9, kKindNames};
const TQEnumPropertyType kQualityType = {"Interface.GradientFillQuality", 2, kQualityNames};

// The values index kKeyNames, so both lists need the same order. The array forms walk them from
// the last to the first, which makes this order the reverse of the order in which keys are
// applied.
enum Key : int32_t
{
    kKeyType,
    kKeyRamp,
    kKeyFrom,
    kKeyTo,
    kKeyVia,
    kKeyQuality,
    kKeyMirror,
    kKeyRepeat,
    kKeyWrap,
    kKeyCount
};

const char *const kKeyNames[kKeyCount] = {"type", "ramp", "from", "to", "via", "quality", "mirror", "repeat", "wrap"};

// Compares without regard to case, so "Ramp" and "ramp" give the same index. Returns -1 for an
// unknown key, which callers test before using the result as an index.
int32_t FindKey(TQNameRef key)
{
    for (int32_t i = 0; i < kKeyCount; i++)
        if (TQStringIsEqualToCString(TQNameGetString(key), kKeyNames[i], kTQStringCompareCaseless))
            return i;
    return -1;
}

bool IsEmptyKey(TQNameRef key)
{
    return key == nullptr || TQNameIsEmpty(key);
}

// Returns null for a code the table lacks. That can happen with stored data: TQGradientFillRead
// accepts any four-bit kind and any two-bit quality, while the tables name kinds 0 and 3 to 9 and
// qualities 0 and 1.
const char *NameOf(const TQEnumPropertyType &type, int32_t value)
{
    for (uint32_t i = 0; i < type.count; i++)
        if (type.entries[i].value == value)
            return type.entries[i].name;
    return nullptr;
}

// Error recording is off while the array forms walk their keys.
class ErrorLock
{
public:
    ErrorLock() { TQErrorLockCount++; }
    ~ErrorLock() { TQErrorLockCount--; }
    ErrorLock(const ErrorLock &) = delete;
    ErrorLock &operator=(const ErrorLock &) = delete;
};

// Limits a colour component to a byte: -4 becomes 0 and 300 becomes 255.
uint8_t ClampComponent(int32_t value)
{
    return value < 0 ? 0 : value > 254 ? 255 : uint8_t(value);
}

// Writes a point as "x,y", the form ValueToPoint reads back. On success the caller owns the new
// string; on failure r_value is left alone.
bool FormatPoint(TQPoint point, TQValueRef &r_value)
{
    TQStringRef t_text = nullptr;
    if (!TQStringFormat(t_text, "%d,%d", point.x, point.y))
        return false;
    r_value = t_text;
    return true;
}

// The value of one key as a script value; false for a kind or quality
// without a name.
bool GetKey(TQExecContext &ctxt, const TQGraphicGradient &gradient, int32_t key, TQValueRef &r_value)
{
    switch (key)
    {
    case kKeyType:
    case kKeyQuality:
    {
        const char *t_name = key == kKeyType ? NameOf(kKindType, TQGradientFillGetKind(gradient))
                                             : NameOf(kQualityType, TQGradientFillGetQuality(gradient));
        if (t_name == nullptr)
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        // The name is retained because the caller takes over one reference whichever key it asked
        // for, just as it does for the new strings and numbers of the other cases.
        r_value = TQValueRetain(TQSTR(t_name));
        return true;
    }
    case kKeyRamp:
    {
        TQStringRef t_text = nullptr;
        if (!TQGradientFillFormatRamp(gradient.fill.ramp, gradient.fill.ramp_length, t_text))
            return false;
        r_value = t_text;
        return true;
    }
    case kKeyFrom:
        return FormatPoint(gradient.fill.origin, r_value);
    case kKeyTo:
        return FormatPoint(gradient.fill.primary, r_value);
    case kKeyVia:
        return FormatPoint(gradient.fill.secondary, r_value);
    case kKeyMirror:
        r_value = TQValueRetain((gradient.fill.kind & kTQGradientMirrorBit) != 0 ? kTQTrue : kTQFalse);
        return true;
    case kKeyWrap:
        r_value = TQValueRetain((gradient.fill.kind & kTQGradientWrapBit) != 0 ? kTQTrue : kTQFalse);
        return true;
    case kKeyRepeat:
    {
        TQNumberRef t_number = nullptr;
        if (!TQNumberCreateWithUnsignedInteger(gradient.fill.repeat, t_number))
            return false;
        r_value = t_number;
        return true;
    }
    default:
        return false;
    }
}

bool ValueToBoolean(TQExecContext &ctxt, TQValueRef value, bool &r_value)
{
    TQBooleanRef t_boolean = nullptr;
    if (!ctxt.convertToBoolean(value, t_boolean))
    {
        ctxt.throwError(kTQExecErrorNumberOutOfRange);
        return false;
    }
    // The result is taken by identity with kTQTrue before the reference is given up.
    r_value = t_boolean == kTQTrue;
    TQValueRelease(t_boolean);
    return true;
}

bool ValueToPoint(TQExecContext &ctxt, TQValueRef value, TQPoint &r_point)
{
    TQStringRef t_text = nullptr;
    // The second step runs only if the first gave a string. A failure of either ends in the same
    // "not a point" error, and the string is released in both outcomes.
    bool t_ok = ctxt.convertToString(value, t_text) && TQStringToPointCoordinates(t_text, r_point.x, r_point.y);
    if (t_text != nullptr)
        TQValueRelease(t_text);
    if (!t_ok)
        ctxt.throwError(kTQExecErrorNotAPoint);
    return t_ok;
}

bool ValueToEnum(TQExecContext &ctxt, const TQEnumPropertyType &type, TQValueRef value, int32_t &r_value)
{
    TQExecValue t_value = TQExecValueMakeNone();
    // The exec value gets a reference of its own, so the one held by the caller of SetKey still
    // counts after the conversion.
    TQExecValueSetValueRef(t_value, TQValueRetain(value));
    return TQExecValueToEnum(ctxt, &type, t_value, r_value);
}

// Sets one key. False when the value does not convert (the key unchanged) or
// when the ramp text did not parse.
bool SetKey(TQExecContext &ctxt, TQGraphicGradient &x_gradient, int32_t key, TQValueRef value, bool &x_changed)
{
    TQGradientFill &t_fill = x_gradient.fill;
    switch (key)
    {
    case kKeyType:
    case kKeyQuality:
    {
        int32_t t_code = 0;
        if (!ValueToEnum(ctxt, key == kKeyType ? kKindType : kQualityType, value, t_code))
            return false;
        // One byte holds four settings: the kind in bits 0 to 3, the quality in bits 4 and 5, and
        // the mirror and wrap bits. Each branch clears just its own field first. For example 0x13,
        // linear with good quality, becomes 0x14 when the type is set to radial.
        uint8_t t_kind = key == kKeyType ? uint8_t((t_fill.kind & ~15) | (t_code & 15))
                                         : uint8_t((t_fill.kind & ~0x30) | ((t_code & 3) << 4));
        // Setting the value already held is a success but not a change, so x_changed keeps what
        // earlier keys left in it.
        if (t_kind != t_fill.kind)
        {
            t_fill.kind = t_kind;
            x_changed = true;
        }
        return true;
    }
    case kKeyRamp:
    {
        TQStringRef t_text = nullptr;
        if (!ctxt.convertToString(value, t_text))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        bool t_parsed = TQGradientFillParseRamp(t_text, t_fill.ramp, t_fill.ramp_length);
        TQValueRelease(t_text);
        if (!t_parsed)
        {
            ctxt.throwError(kTQExecErrorGradientBadRamp);
            return false;
        }
        // The new stops are not compared with the old ones, so a ramp that parses counts as a
        // change even when it is the same.
        x_changed = true;
        return true;
    }
    case kKeyMirror:
    case kKeyWrap:
    {
        bool t_on = false;
        if (!ValueToBoolean(ctxt, value, t_on))
            return false;
        uint8_t t_bit = key == kKeyMirror ? kTQGradientMirrorBit : kTQGradientWrapBit;
        uint8_t t_kind = uint8_t(t_on ? t_fill.kind | t_bit : t_fill.kind & ~t_bit);
        if (t_kind != t_fill.kind)
        {
            t_fill.kind = t_kind;
            x_changed = true;
        }
        return true;
    }
    case kKeyRepeat:
    {
        uint32_t t_repeat = 0;
        if (!ctxt.convertToUnsigned(value, t_repeat))
        {
            ctxt.throwError(kTQExecErrorNumberOutOfRange);
            return false;
        }
        // The count is kept in one byte and is at least 1: 0 becomes 1 and 300 becomes 255.
        // Without the upper limit 256 would wrap to 0 in the cast below.
        t_repeat = t_repeat > 255 ? 255 : t_repeat == 0 ? 1 : t_repeat;
        if (t_repeat != t_fill.repeat)
        {
            t_fill.repeat = uint8_t(t_repeat);
            x_changed = true;
        }
        return true;
    }
    case kKeyFrom:
    case kKeyTo:
    case kKeyVia:
    {
        // Converted into a local first, so a value that is not a point leaves the stored one as it
        // was.
        TQPoint t_point;
        if (!ValueToPoint(ctxt, value, t_point))
            return false;
        TQPoint &t_slot = key == kKeyFrom ? t_fill.origin : key == kKeyTo ? t_fill.primary : t_fill.secondary;
        t_slot = t_point;
        // TQGradientFillFitToRect recomputes the three points from their relative copies while
        // those are valid. Without this call the next resize would overwrite the new point with
        // one derived from the old position.
        TQGradientFillInvalidateRelative(x_gradient);
        x_changed = true;
        return true;
    }
    default:
        return false;
    }
}

// Decides whether a whole-gradient value means "no gradient". No value, null, an array without
// elements and text of length 0 count as empty. A value that is not a reference, such as a plain
// number, and one that cannot become a string do not.
bool IsEmptyExecValue(TQExecContext &ctxt, const TQExecValue &value)
{
    if (value.type == kTQExecTypeNone)
        return true;
    if (!TQExecValueTypeIsValueRef(value.type))
        return false;
    TQValueRef t_value = value.payload.valueref;
    if (t_value == nullptr || t_value == kTQNull)
        return true;
    // Arrays are settled by their element count and must not reach the string conversion below.
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
        return TQArrayIsEmpty(static_cast<TQArrayRef>(t_value));
    TQStringRef t_text = nullptr;
    if (!ctxt.convertToString(t_value, t_text))
        return false;
    bool t_empty = TQStringGetLength(t_text) == 0;
    TQValueRelease(t_text);
    return t_empty;
}

}  // namespace

// Makes a linear gradient from opaque white to opaque black, placed by the rectangle: origin at
// the centre, primary at 7/8 of the width, secondary at 7/8 of the height. A rectangle at 0,0 of
// 80 by 40 gives 40,20, then 70,20 and 40,35. The caller owns the result and frees it with
// TQGradientFillRelease; r_gradient is not set on failure.
bool TQGradientFillCreateDefault(TQGraphicGradient *&r_gradient, TQRectangle rect)
{
    TQGraphicGradient *t_gradient = nullptr;
    if (!TQMemoryNew(sizeof(TQGraphicGradient), t_gradient))
        return false;
    TQGradientRampEntry *t_ramp = nullptr;
    if (!TQMemoryAllocateZeroedArray(2, t_ramp))
    {
        TQMemoryDeallocate(t_gradient);
        return false;
    }
    t_ramp[0] = TQGradientRampEntry{0, 0xFFFFFFFFu};
    t_ramp[1] = TQGradientRampEntry{65535, 0xFF000000u};
    int32_t t_x = rect.x, t_y = rect.y, t_w = rect.width, t_h = rect.height;
    t_gradient->fill.kind = kTQGradientKindLinear;
    t_gradient->fill.repeat = 1;
    t_gradient->fill.ramp_length = 2;
    t_gradient->fill.ramp = t_ramp;
    t_gradient->fill.origin = TQPoint{int16_t(t_x + t_w / 2), int16_t(t_y + t_h / 2)};
    t_gradient->fill.primary = TQPoint{int16_t(t_x + 7 * t_w / 8), int16_t(t_y + t_h / 2)};
    t_gradient->fill.secondary = TQPoint{int16_t(t_x + t_w / 2), int16_t(t_y + 7 * t_h / 8)};
    TQGradientFillInvalidateRelative(*t_gradient);
    r_gradient = t_gradient;
    return true;
}

// A null source is a success with a null copy, so false means that memory ran out. The copy has a
// ramp of its own and can be changed or released independently.
bool TQGradientFillCopy(const TQGraphicGradient *gradient, TQGraphicGradient *&r_copy)
{
    r_copy = nullptr;
    if (gradient == nullptr)
        return true;
    TQGraphicGradient *t_copy = nullptr;
    if (!TQMemoryNew(sizeof(TQGraphicGradient), t_copy))
        return false;
    *t_copy = *gradient;
    // The assignment above also copied the ramp pointer. It is cleared so that both gradients do
    // not end up freeing the same array, and so that a source without stops gives a null ramp.
    t_copy->fill.ramp = nullptr;
    if (gradient->fill.ramp_length != 0)
    {
        if (!TQMemoryAllocateZeroedArray(gradient->fill.ramp_length, t_copy->fill.ramp))
        {
            TQMemoryDeallocate(t_copy);
            return false;
        }
        std::copy(gradient->fill.ramp, gradient->fill.ramp + gradient->fill.ramp_length, t_copy->fill.ramp);
    }
    // The copy may be fitted to another rectangle than its source, so its relative points are
    // measured afresh at its first resize.
    TQGradientFillInvalidateRelative(*t_copy);
    r_copy = t_copy;
    return true;
}

void TQGradientFillRelease(TQGraphicGradient *gradient)
{
    if (gradient == nullptr)
        return;
    // The ramp goes first, since its pointer is read from the gradient itself.
    TQMemoryDeallocate(gradient->fill.ramp);
    TQMemoryDeallocate(gradient);
}

// Must match what TQGradientFillWrite puts out: 3 single bytes and 6 coordinates of 2 bytes make
// 15, and each stop adds a 2-byte offset and a 4-byte colour. The default gradient with 2 stops
// takes 27 bytes.
uint32_t TQGradientFillGetRecordSize(const TQGraphicGradient &gradient)
{
    return 15 + 6 * uint32_t(gradient.fill.ramp_length);
}

uint32_t TQGradientFillWrite(const TQGraphicGradient &gradient, TQObjectOutputStream &stream)
{
    const TQGradientFill &t_fill = gradient.fill;
    // The stored byte is laid out differently from the kind byte in memory: wrap in bit 0, mirror
    // in bit 1, quality in bits 2 and 3, kind in bits 4 to 7. Linear (3) with good quality (1) and
    // mirror on gives 48 + 4 + 2 = 54. TQGradientFillRead undoes this, so the two must change
    // together.
    uint8_t t_bits = uint8_t(((t_fill.kind & kTQGradientWrapBit) != 0 ? 1 : 0) |
                             ((t_fill.kind & kTQGradientMirrorBit) != 0 ? 2 : 0) | (((t_fill.kind >> 4) & 3) << 2) |
                             ((t_fill.kind & 15) << 4));
    uint32_t t_status = stream.writeU8(t_bits);
    // Each write depends on the status so far, so nothing more is written after a failure and the
    // first error is the one returned.
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.writeU8(t_fill.repeat);
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.writeU8(t_fill.ramp_length);
    const TQPoint t_points[3] = {t_fill.origin, t_fill.primary, t_fill.secondary};
    for (const TQPoint &t_point : t_points)
    {
        // Coordinates are signed but written through an unsigned call: -1 goes out as 65535, and
        // the signed read gets -1 back.
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(uint16_t(t_point.x));
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(uint16_t(t_point.y));
    }
    for (uint32_t i = 0; t_status == kTQStreamStatusSuccess && i < t_fill.ramp_length; i++)
    {
        t_status = stream.writeU16(t_fill.ramp[i].offset);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU32(t_fill.ramp[i].color);
    }
    return t_status;
}

// Reads the whole record into locals and touches the gradient only after the last stop has
// arrived, so a short or failing stream leaves it unchanged. The fill must be initialised
// beforehand, because its old ramp is freed here.
uint32_t TQGradientFillRead(TQGraphicGradient &x_gradient, TQObjectInputStream &stream)
{
    uint8_t t_bits = 0, t_repeat = 0, t_count = 0;
    uint32_t t_status = stream.readU8(&t_bits);
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.readU8(&t_repeat);
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.readU8(&t_count);
    // The order is that of the writer: x and y of the origin, then of the primary and the
    // secondary point.
    int16_t t_coordinates[6] = {};
    for (int16_t &t_coordinate : t_coordinates)
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readS16(t_coordinate);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    TQGradientRampEntry *t_ramp = nullptr;
    // A record with no stops is valid and leaves a null ramp with length 0.
    if (t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_ramp))
        return kTQStreamStatusError;
    for (uint32_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
    {
        t_status = stream.readU16(t_ramp[i].offset);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readU32(t_ramp[i].color);
    }
    if (t_status != kTQStreamStatusSuccess)
    {
        // The new ramp does not belong to the gradient yet, so it has to be freed here.
        TQMemoryDeallocate(t_ramp);
        return t_status;
    }
    TQGradientFill &t_fill = x_gradient.fill;
    TQMemoryDeallocate(t_fill.ramp);
    t_fill.ramp = t_ramp;
    t_fill.ramp_length = t_count;
    t_fill.kind = uint8_t(((t_bits >> 4) & 15) | (((t_bits >> 2) & 3) << 4) |
                          ((t_bits & 2) != 0 ? kTQGradientMirrorBit : 0) | ((t_bits & 1) != 0 ? kTQGradientWrapBit : 0));
    t_fill.repeat = t_repeat;
    t_fill.origin = TQPoint{t_coordinates[0], t_coordinates[1]};
    t_fill.primary = TQPoint{t_coordinates[2], t_coordinates[3]};
    t_fill.secondary = TQPoint{t_coordinates[4], t_coordinates[5]};
    return kTQStreamStatusSuccess;
}

// Reads stops of the form position,red,green,blue with an optional alpha, one per line, as
// TQGradientFillFormatRamp writes them. The stops are gathered on the stack, sorted if needed and
// then copied to an array of the exact size that replaces x_ramp, so the caller must own the old
// one.
bool TQGradientFillParseRamp(TQStringRef text, TQGradientRampEntry *&x_ramp, uint8_t &x_count)
{
    char_t *t_chars = nullptr;
    uindex_t t_length = 0;
    if (!TQStringConvertToNative(text, t_chars, t_length))
        return false;
    TQGradientRampEntry t_stops[kTQGradientStopLimit];
    uint32_t t_count = 0;
    bool t_ok = true;
    bool t_sorted = true;
    const char *t_start = reinterpret_cast<const char *>(t_chars);
    TQCharSpan t_cursor{t_start, t_length};
    // Text after the last permitted stop is ignored. The limit guards t_stops and has to stay
    // within 255, as the count is handed back in one byte.
    while (t_cursor.length > 0 && t_count < kTQGradientStopLimit)
    {
        bool t_found = false;
        // A position from 0 to 1 is scaled to 0 to 65535, and values outside are limited to the
        // ends. 0.5 gives 32767.8, cut to 32767. Just below 1 the small addend gives at most about
        // 65535.3, which still fits 16 bits after the cut.
        double t_position = TQNumberScanReal(t_cursor, ',', t_found);
        t_ok = t_ok && t_found;
        // The float constant, widened, as stored ramps were made with it.
        uint16_t t_offset = t_position < 0   ? 0
                            : t_position < 1 ? uint16_t((t_position + double(0.000005f)) * 65535)
                                             : 65535;
        // Alpha starts at 255, so a stop with just three components is opaque.
        int32_t t_components[4] = {0, 0, 0, 255};
        for (int32_t i = 0; i < 3; i++)
        {
            t_components[i] = ClampComponent(TQNumberScanWithDelimiter(t_cursor, ',', t_found, false));
            t_ok = t_ok && t_found;
        }
        // The character before the cursor tells whether the line went on after blue. A newline
        // there means that the next number starts another stop, so alpha keeps its default. The
        // test against t_start keeps the index -1 inside the buffer.
        if (t_cursor.length > 0 && t_cursor.chars > t_start && t_cursor.chars[-1] != '\n')
        {
            t_components[3] = ClampComponent(TQNumberScanWithDelimiter(t_cursor, ',', t_found, false));
            t_ok = t_ok && t_found;
        }
        // Skips separators and stray characters up to the next digit or sign, so each later stop
        // has to begin with one of these.
        while (t_cursor.length > 0 && !(t_cursor.chars[0] >= '0' && t_cursor.chars[0] <= '9') &&
               t_cursor.chars[0] != '+' && t_cursor.chars[0] != '-')
        {
            t_cursor.chars++;
            t_cursor.length--;
        }
        // Remembers whether a stop lies before its predecessor, so that text already in order
        // skips the sort. Equal offsets count as ordered and then keep their order in the text;
        // once the sort does run, their order among themselves is not guaranteed.
        if (t_count > 0 && t_offset < t_stops[t_count - 1].offset)
            t_sorted = false;
        // The colour is packed with alpha in the top byte, then red, green and blue: 255,0,0
        // without alpha gives 0xFFFF0000.
        t_stops[t_count++] = TQGradientRampEntry{
            t_offset, uint32_t(t_components[3]) << 24 | uint32_t(t_components[0]) << 16 |
                          uint32_t(t_components[1]) << 8 | uint32_t(t_components[2])};
    }
    // The cursor points into this buffer, so it can be freed only after the loop.
    TQMemoryDeallocate(t_chars);
    if (!t_sorted)
        std::sort(t_stops, t_stops + t_count,
                  [](const TQGradientRampEntry &a, const TQGradientRampEntry &b) { return a.offset < b.offset; });
    TQGradientRampEntry *t_ramp = nullptr;
    if (t_count != 0)
    {
        // The old ramp is still in place here, so running out of memory does not lose it.
        if (!TQMemoryAllocateZeroedArray(t_count, t_ramp))
            return false;
        std::copy(t_stops, t_stops + t_count, t_ramp);
    }
    TQMemoryDeallocate(x_ramp);
    x_ramp = t_ramp;
    x_count = uint8_t(t_count);
    return t_ok;
}

// Gives one line per stop with no newline at the end, and an empty string for a count of 0. The
// caller owns r_text, which is set only on success.
bool TQGradientFillFormatRamp(const TQGradientRampEntry *ramp, uint8_t count, TQStringRef &r_text)
{
    TQStringRef t_text = nullptr;
    if (!TQStringCreateMutable(0, t_text))
        return false;
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t t_color = ramp[i].color;
        uint32_t t_alpha = t_color >> 24;
        // The addend offsets the cut made in parsing. 0.5 is stored as 32767, which is 0.49999 and
        // a bit; with the addend it prints as 0.50000 and parses to 32767 again. The ends still
        // print as 0.00000 and 1.00000.
        double t_position = double(ramp[i].offset) / 65535 + double(0.000005f);
        char t_line[80];
        // Alpha is written only when it is not 255, so opaque stops keep the short form. The
        // longest line, with newline and alpha, is 24 characters, well within the buffer.
        int t_length = t_alpha == 255
                           ? snprintf(t_line, sizeof t_line, "%s%.5f,%u,%u,%u", i > 0 ? "\n" : "", t_position,
                                      (t_color >> 16) & 255, (t_color >> 8) & 255, t_color & 255)
                           : snprintf(t_line, sizeof t_line, "%s%.5f,%u,%u,%u,%u", i > 0 ? "\n" : "", t_position,
                                      (t_color >> 16) & 255, (t_color >> 8) & 255, t_color & 255, t_alpha);
        if (t_length < 0 || !TQStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>(t_line),
                                                       uindex_t(t_length)))
        {
            TQValueRelease(t_text);
            return false;
        }
    }
    r_text = t_text;
    return true;
}

// With a key this gives one setting, with an empty key an array of them all. Without a gradient, a
// known key gives the empty string and the empty key an empty array.
bool TQGradientFillGetProperty(TQExecContext &ctxt, const TQGraphicGradient *gradient, TQNameRef key,
                               TQExecValue &r_value)
{
    r_value = TQExecValueMakeNone();
    if (!IsEmptyKey(key))
    {
        // Looked up before the null test, so an unknown key is an error even when there is no
        // gradient.
        int32_t t_key = FindKey(key);
        if (t_key < 0)
        {
            ctxt.throwError(kTQExecErrorGradientUnknownKey, TQNameGetString(key));
            return false;
        }
        if (gradient == nullptr)
        {
            TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
            return true;
        }
        TQValueRef t_value = nullptr;
        if (!GetKey(ctxt, *gradient, t_key, t_value))
            return false;
        TQExecValueSetValueRef(r_value, t_value);
        return true;
    }
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
        return false;
    if (gradient != nullptr)
    {
        // Ends with this block, also on the early return, so the error count is balanced on each
        // path.
        ErrorLock t_lock;
        for (int32_t i = kKeyCount - 1; i >= 0; i--)
        {
            TQValueRef t_value = nullptr;
            bool t_stored = GetKey(ctxt, *gradient, i, t_value) && TQArrayStoreValue(t_array, false, TQNAME(kKeyNames[i]), t_value);
            // GetKey handed over a reference, which is given up here whether or not the array took
            // the value.
            if (t_value != nullptr)
                TQValueRelease(t_value);
            if (!t_stored)
            {
                // One setting that cannot be read, such as a kind without a name, discards the
                // whole array instead of returning it with a gap.
                TQValueRelease(t_array);
                ctxt.status = kTQExecStatusError;
                return false;
            }
        }
    }
    TQExecValueSetValueRef(r_value, t_array);
    return true;
}

// With a key this changes one setting; without one it applies an array or removes the gradient.
// x_value is used up on each path, so the caller must not free it again. rect matters only when
// x_slot is null and a default gradient has to be made.
bool TQGradientFillSetProperty(TQExecContext &ctxt, TQGraphicGradient *&x_slot, TQNameRef key, TQRectangle rect,
                               TQExecValue &x_value, bool &r_changed)
{
    r_changed = false;
    bool t_keyed = !IsEmptyKey(key);
    int32_t t_key = -1;
    if (t_keyed)
    {
        t_key = FindKey(key);
        if (t_key < 0)
        {
            TQExecValueFree(x_value);
            ctxt.throwError(kTQExecErrorGradientUnknownKey, TQNameGetString(key));
            return false;
        }
    }
    else if (IsEmptyExecValue(ctxt, x_value) || !TQExecValueTypeIsValueRef(x_value.type) ||
             TQValueGetTypeCode(x_value.payload.valueref) != kTQValueTypeCodeArray)
    {
        // Empty, or anything but an array, removes the gradient.
        TQExecValueFree(x_value);
        // Removing a gradient that is not there succeeds without reporting a change.
        if (x_slot != nullptr)
        {
            TQGradientFillRelease(x_slot);
            x_slot = nullptr;
            r_changed = true;
        }
        return true;
    }

    // A converted value is needed before x_value is freed, since the payload belongs to it. From
    // here on t_value has to be released on each way out.
    TQValueRef t_value = nullptr;
    bool t_made = ctxt.convertExecValueToValue(x_value.type, x_value.payload, t_value);
    TQExecValueFree(x_value);
    if (!t_made)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }

    // Work goes on in the existing gradient or in a new one that x_slot does not know yet. From
    // here t_gradient != x_slot means a new gradient that still has to be stored or released.
    TQGraphicGradient *t_gradient = x_slot;
    bool t_changed = false;
    if (t_gradient == nullptr)
    {
        if (!TQGradientFillCreateDefault(t_gradient, rect))
        {
            TQValueRelease(t_value);
            ctxt.throwError(kTQExecErrorNoMemoryForList);
            return false;
        }
        t_changed = true;
    }

    bool t_result = true;
    if (t_keyed)
    {
        if (!SetKey(ctxt, *t_gradient, t_key, t_value, t_changed))
        {
            // The statement fails with the graphic as it was: a gradient
            // made for this key goes again.
            if (t_gradient != x_slot)
                TQGradientFillRelease(t_gradient);
            TQValueRelease(t_value);
            // Some failures of SetKey may come back without an error raised; this makes sure that
            // the statement fails then too.
            if (!ctxt.isFailed())
                ctxt.status = kTQExecStatusError;
            return false;
        }
    }
    else
    {
        ErrorLock t_lock;
        // The cast holds because values other than arrays have already returned from the branch
        // for the empty key.
        TQArrayRef t_array = static_cast<TQArrayRef>(t_value);
        // Type comes last and wrap first. A key missing from the array leaves its setting alone,
        // so an array with just "type" changes nothing else; a new gradient keeps the defaults for
        // the rest.
        for (int32_t i = kKeyCount - 1; i >= 0; i--)
        {
            TQValueRef t_element = nullptr;
            if (!TQArrayFetchValue(t_array, false, TQNAME(kKeyNames[i]), t_element))
                continue;
            (void)SetKey(ctxt, *t_gradient, i, t_element, t_changed);
            // A value that does not convert is passed over. The status is reset so that it neither
            // fails the statement nor affects the next key.
            ctxt.status = kTQExecStatusNormal;
        }
    }
    TQValueRelease(t_value);

    if (t_gradient != x_slot)
    {
        if (t_changed)
            x_slot = t_gradient;
        else
            TQGradientFillRelease(t_gradient);
    }
    r_changed = t_changed;
    return t_result;
}

// Moves or scales the three points with the graphic. The plain rectangles tell a move from a
// resize and give the distance of a move; the points rectangles are the frame for scaling.
void TQGradientFillFitToRect(TQGraphicGradient &x_gradient, TQRectangle old_rect, TQRectangle old_points_rect,
                             TQRectangle new_rect, TQRectangle new_points_rect)
{
    TQGradientFill &t_fill = x_gradient.fill;
    // In a pure move the points shift by the same distance as the rectangle. The relative copies
    // are offsets from a corner, so they need no update.
    if (old_rect.width == new_rect.width && old_rect.height == new_rect.height)
    {
        int16_t t_dx = int16_t(new_rect.x - old_rect.x), t_dy = int16_t(new_rect.y - old_rect.y);
        for (TQPoint *t_point : {&t_fill.origin, &t_fill.primary, &t_fill.secondary})
        {
            t_point->x = int16_t(t_point->x + t_dx);
            t_point->y = int16_t(t_point->y + t_dy);
        }
        return;
    }
    if (!TQGradientFillHasValidRelative(x_gradient))
    {
        // The points are measured from the corner of the old rectangle, which becomes the
        // reference size. While this stays valid, later resizes start from it and not from rounded
        // results: shrinking a width of 100 to 3 takes a relative x of 50 to 1, but going back to
        // 100 gives 50 again, not 33.
        x_gradient.reference = old_points_rect;
        TQPoint *t_absolute[3] = {&t_fill.origin, &t_fill.primary, &t_fill.secondary};
        TQPoint *t_relative[3] = {&x_gradient.relative_from, &x_gradient.relative_to, &x_gradient.relative_via};
        for (int i = 0; i < 3; i++)
            *t_relative[i] = TQPoint{int16_t(t_absolute[i]->x - old_points_rect.x),
                                     int16_t(t_absolute[i]->y - old_points_rect.y)};
    }
    const TQRectangle &t_reference = x_gradient.reference;
    const TQPoint *t_relative[3] = {&x_gradient.relative_from, &x_gradient.relative_to, &x_gradient.relative_via};
    TQPoint *t_absolute[3] = {&t_fill.origin, &t_fill.primary, &t_fill.secondary};
    for (int i = 0; i < 3; i++)
    {
        // A reference without width cannot be divided by, so x stays as it is; height and y are
        // handled separately in the same way. Multiplying before dividing keeps the fraction:
        // relative x 50 of width 100, fitted to x 10 and width 200, gives 10 + 200 * 50 / 100 =
        // 110.
        if (t_reference.width != 0)
            t_absolute[i]->x =
                int16_t(new_points_rect.x + int32_t(new_points_rect.width) * t_relative[i]->x / int32_t(t_reference.width));
        if (t_reference.height != 0)
            t_absolute[i]->y = int16_t(new_points_rect.y +
                                       int32_t(new_points_rect.height) * t_relative[i]->y / int32_t(t_reference.height));
    }
}
