// The typed property fetch and store: one switch over the property value
// type codes between an accessor's native value and a script value.

#include "engine/objects/object/property-types.h"

#include "engine/runtime/geometry.h"
#include "engine/runtime/number-format.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/properlist.h"
#include "foundation/text-utilities.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// The native value of every non-counted code.
union Native
{
    // The members overlap, so the value type code alone tells which one is live, and reading
    // another gives meaningless bits. Accessors receive the address of the whole union, which is
    // also the address of each member.
    TQValueRef ref;
    TQStringRef string;
    TQDataRef data;
    TQArrayRef array;
    TQNameRef name;
    TQProperListRef proper_list;
    bool boolean;
    uint8_t u8;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    uint32_t u32;
    double real;
    char_t character;
    TQColor color;
    TQRectangle rectangle;
    TQRectangle32 rectangle32;
    TQPoint point;
    TQPoint32 point32;
    TQQuad32 quad;
};

// The calling form of a getter, which decides which member of info.getter may be called. Setters
// need fewer forms: the store calls only plain, counted or typed.
enum class Shape
{
    kPlain,
    kLocal,
    // The getter receives a pointer by reference and may set it to null, which reads as "no value"
    // and becomes the empty text.
    kOptional,
    // The getter hands over a count and an allocated array, which the fetch frees after joining
    // the elements.
    kCounted,
    // The getter also reports a flag that the values differ across the target. The fetch result is
    // then the word "mixed" in place of a value.
    kMixed,
    // The accessor works on the TQExecValue itself, so no conversion happens here.
    kTyped,
    kNone,
};

// A bad code is a mistake in a property table, not in a script, so the process ends instead of
// reporting through the context's status.
[[noreturn]] void Stop(const char *what)
{
    fprintf(stderr, "ERROR: property table uses %s\n", what);
    abort();
}

// The codes 6, 7, 19, 40 and 45 lie inside the range but have no shape. They fall to kNone, and a
// fetch or store with one of them stops the program.
constexpr Shape ShapeOfCode(uint32_t code)
{
    switch (code)
    {
    case 0: case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 11: case 12: case 13:
    case 14: case 16: case 36:
        return Shape::kPlain;
    case 15: case 17: case 18: case 20: case 21: case 22: case 23: case 24: case 31: case 37: case 43:
        return Shape::kLocal;
    case 25: case 26: case 27: case 28: case 29: case 30: case 32: case 33: case 34: case 35:
        return Shape::kOptional;
    case 38: case 39: case 41: case 42: case 44: case 46: case 66:
        return Shape::kCounted;
    case 65:
        return Shape::kTyped;
    default:
        // This range test is reached only after the listed cases, so a new code between 47 and 64
        // counts as mixed unless it gets a case of its own.
        if (code >= 47 && code <= 64)
            return Shape::kMixed;
        return Shape::kNone;
    }
}

// What every property read and write asks of its code is looked up in a
// table, not worked out by a switch behind a call.
template <typename T, typename Rule>
constexpr std::array<T, kTQPropertyTypeLast + 1> CodeTable(Rule rule)
{
    // The array has one slot more than the highest code because the loop includes
    // kTQPropertyTypeLast itself. The rule must therefore give a result for the gaps between codes
    // too.
    std::array<T, kTQPropertyTypeLast + 1> t_table{};
    for (uint32_t i = 0; i <= kTQPropertyTypeLast; i++)
        t_table[i] = T(rule(i));
    return t_table;
}

// Being constexpr, the table is filled at compile time, so a lookup can't run before it is ready.
constexpr auto kShapes = CodeTable<Shape>(ShapeOfCode);

inline Shape ShapeOf(uint32_t code)
{
    // The bound is tested before the index, so a code beyond the table gives kNone and not a read
    // past its end.
    return code <= kTQPropertyTypeLast ? kShapes[code] : Shape::kNone;
}

// These are asked of the raw code, before any mapping to a plain code: 54 shares the form of 3 and
// 64 that of 39, yet 3 and 39 can be stored.
bool IsFetchOnly(uint32_t code)
{
    return code == 4 || code == 37 || code == 43 || code == 49 || code == 51 || code == 54 || code == 64;
}

// The code whose native form a mixed or optional code shares.
constexpr uint32_t PlainCodeOfCode(uint32_t code)
{
    // For example, codes 35, 60 and 61 all map to 23 and so share one enumeration conversion.
    // Codes 26 and 55 are not mapped here: 55 comes back as 55, and both the fetch and the store
    // turn it into 26 themselves.
    switch (code)
    {
    case 25: case 47: case 52: return 1;
    case 27: case 48: case 53: return 2;
    case 54: return 3;
    case 49: case 51: return 4;
    case 28: case 50: case 56: return 5;
    case 29: case 57: return 8;
    case 30: return 9;
    case 34: return 13;
    case 32: return 14;
    case 33: return 16;
    case 58: return 31;
    case 59: return 24;
    case 35: case 60: case 61: return 23;
    case 62: return 44;
    case 63: return 46;
    case 64: return 39;
    default: return code;
    }
}

static_assert(kTQPropertyTypeLast <= UINT8_MAX, "a plain code fits its table's byte");
constexpr auto kPlainCodes = CodeTable<uint8_t>(PlainCodeOfCode);

inline uint32_t PlainCodeOf(uint32_t code)
{
    return code <= kTQPropertyTypeLast ? kPlainCodes[code] : code;
}

// Tells whether a null pointer stands for "no value". Code 31 sits inside the range but is a local
// string, and the codes from 52 on are mixed ones that can also be absent.
bool IsOptionalCode(uint32_t code)
{
    return (code >= 25 && code <= 35 && code != 31) || code == 52 || code == 53 || code == 54 || code == 55 ||
           code == 56 || code == 57 || code == 58 || code == 61;
}

bool IsCountedCode(uint32_t code)
{
    // Mapping first makes the mixed codes 62, 63 and 64 count as arrays, through 44, 46 and 39.
    return ShapeOf(PlainCodeOf(code)) == Shape::kCounted;
}

// Takes over the caller's reference without retaining it, so the caller must not release the text
// afterwards.
void SetText(TQExecValue &r_value, TQStringRef text)
{
    r_value.payload.bits = 0;
    r_value.payload.stringref = text;
    r_value.type = kTQExecTypeString;
}

void SetEmpty(TQExecValue &r_value)
{
    // The shared empty string is retained because whoever frees the result releases one reference,
    // just as for a newly made string.
    SetText(r_value, static_cast<TQStringRef>(TQValueRetain(kTQEmptyString)));
}

// On failure r_value is left alone and the error goes into the status, which is why callers here
// can ignore the returned flag.
bool SetFormat(TQExecContext &ctxt, TQExecValue &r_value, const char *format, ...)
{
    va_list t_args;
    va_start(t_args, format);
    TQStringRef t_string;
    bool t_success = TQStringFormatV(t_string, format, t_args);
    va_end(t_args);
    if (!t_success)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    SetText(r_value, t_string);
    return true;
}

// 32-bit sums and differences that wrap instead of overflowing.
int32_t Wrap(int32_t a, int32_t b)
{
    // Signed overflow is undefined in C++, so the sum is made on unsigned values: 2147483647 plus
    // 1 gives -2147483648.
    return int32_t(uint32_t(a) + uint32_t(b));
}

int32_t Difference(int32_t a, int32_t b)
{
    // Undoes Wrap: a right edge of 110 and a left edge of 10 give the width 100, and 10 plus 100
    // gives 110 again, also where the steps wrap.
    return int32_t(uint32_t(a) - uint32_t(b));
}

// The list's text as the fetch result; the list is released either way.
void FinishList(TQExecStatus &r_status, TQListRef list, bool success, TQExecValue &r_value)
{
    // A false success skips the copy and goes straight to the error status. The list may be null
    // when its creation failed, so callers start it at null.
    TQStringRef t_text;
    if (success && TQListCopyAsString(list, t_text))
        SetText(r_value, t_text);
    else
        r_status = kTQExecStatusError;
    if (list != nullptr)
        TQValueRelease(list);
}

const TQEnumPropertyType *EnumOf(const TQPropertyInfo &info)
{
    // The cast is unchecked. It holds only for codes whose plain code is 23, and SetOf and
    // CustomOf depend in the same way on 22 and 24.
    return static_cast<const TQEnumPropertyType *>(info.type_info);
}

const TQSetPropertyType *SetOf(const TQPropertyInfo &info)
{
    return static_cast<const TQSetPropertyType *>(info.type_info);
}

const TQCustomPropertyType *CustomOf(const TQPropertyInfo &info)
{
    return static_cast<const TQCustomPropertyType *>(info.type_info);
}

// The native value of a plain or local code as the fetch result.
void NativeToExecValue(TQExecContext &ctxt, const TQPropertyInfo &info, uint32_t code, Native &native,
                       void *custom, TQExecValue &r_value)
{
    // Clearing the whole payload first keeps old bits out of the part that a narrower member does
    // not cover. References in the native value move into the result without another retain.
    r_value.payload.bits = 0;
    switch (code)
    {
    case 0:
        // A getter that left the reference null yields the empty string, so the result holds a
        // usable reference either way.
        r_value.payload.valueref = native.ref != nullptr ? native.ref : TQValueRetain(kTQEmptyString);
        r_value.type = kTQExecTypeValue;
        break;
    case 1:
        r_value.payload.nbool = native.boolean;
        r_value.type = kTQExecTypeBool;
        break;
    case 2:
        r_value.payload.sint = native.i16;
        r_value.type = kTQExecTypeInt;
        break;
    case 3:
        r_value.payload.sint = native.i32;
        r_value.type = kTQExecTypeInt;
        break;
    case 4:
    case 8:
        r_value.payload.uint = native.u32;
        r_value.type = kTQExecTypeUInt;
        break;
    case 5:
        r_value.payload.uint = native.u16;
        r_value.type = kTQExecTypeUInt;
        break;
    // Stands for the 8-bit number of both 26 and 55, since the fetch passes 26 for either.
    case 26:
        r_value.payload.uint = native.u8;
        r_value.type = kTQExecTypeUInt;
        break;
    case 9:
        r_value.payload.real = native.real;
        r_value.type = kTQExecTypeDouble;
        break;
    case 10:
        r_value.payload.nchar = native.character;
        r_value.type = kTQExecTypeChar;
        break;
    case 11:
    case 31:
        if (native.string == nullptr)
            SetEmpty(r_value);
        else
            SetText(r_value, native.string);
        break;
    case 12:
        r_value.payload.dataref =
            native.data != nullptr ? native.data : static_cast<TQDataRef>(TQValueRetain(kTQEmptyData));
        r_value.type = kTQExecTypeData;
        break;
    case 13:
        r_value.payload.color = native.color;
        r_value.type = kTQExecTypeColor;
        break;
    case 14:
        r_value.payload.rectangle = native.rectangle;
        r_value.type = kTQExecTypeRectangle;
        break;
    case 15:
    {
        // The native form is a corner and a size, but the text gives two corners: left 10, top 20,
        // width 100 and height 50 read as "10,20,110,70".
        const TQRectangle32 &t_rect = native.rectangle32;
        SetFormat(ctxt, r_value, "%d,%d,%d,%d", t_rect.left, t_rect.top, Wrap(t_rect.left, t_rect.width),
                  Wrap(t_rect.top, t_rect.height));
        break;
    }
    case 16:
        r_value.payload.point = native.point;
        r_value.type = kTQExecTypePoint;
        break;
    case 17:
        SetFormat(ctxt, r_value, "%d,%d", native.point32.x, native.point32.y);
        break;
    case 18:
    case 20:
        // The four numbers are written as they stand, with no size added to a corner as code 15
        // does.
        SetFormat(ctxt, r_value, "%d,%d,%d,%d", native.quad.values[0], native.quad.values[1], native.quad.values[2],
                  native.quad.values[3]);
        break;
    case 21:
        if (native.array == nullptr)
            SetEmpty(r_value);
        else
        {
            r_value.payload.arrayref = native.array;
            r_value.type = kTQExecTypeArray;
        }
        break;
    case 22:
        TQEnumTableNamesOfSet(ctxt.status, SetOf(info), native.u32, r_value);
        break;
    case 23:
    {
        // An unknown value is empty.
        TQExecStatus t_before = ctxt.status;
        // The lookup returns false both for an unknown value and for a name it could not build.
        // Only the second changes the status, so comparing with the earlier status keeps that
        // error from being covered by an empty result.
        if (!TQEnumTableNameOfValue(ctxt, EnumOf(info), native.i32, r_value) && ctxt.status == t_before)
            SetEmpty(r_value);
        break;
    }
    case 24:
    {
        const TQCustomPropertyType *t_custom = CustomOf(info);
        TQStringRef t_text;
        // A formatter may fail without setting a status, so a general error is filled in, while an
        // error it did set is kept.
        if (t_custom->format(ctxt, custom, t_text))
            SetText(r_value, t_text);
        else if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        // Frees what the value holds, whether or not it could be formatted. The block it lies in
        // belongs to TQPropertyFetchTyped, which gives it back afterwards.
        t_custom->free(ctxt, custom);
        break;
    }
    case 36:
        r_value.payload.nameref = native.name;
        r_value.type = kTQExecTypeName;
        break;
    case 37:
    case 43:
    {
        TQListRef t_list = nullptr;
        bool t_success = TQListCreateMutableWithDelimiterChar(code == 37 ? '\n' : ',', t_list);
        // A null list counts as having no elements and gives the empty text, not an error.
        uindex_t t_length = native.proper_list != nullptr ? TQProperListGetLength(native.proper_list) : 0;
        for (uindex_t i = 0; t_success && i < t_length; i++)
            t_success = TQListAppend(t_list, TQProperListFetchElementAtIndex(native.proper_list, i));
        FinishList(ctxt.status, t_list, t_success, r_value);
        // The getter's reference to the list ends here, also when joining failed.
        if (native.proper_list != nullptr)
            TQValueRelease(native.proper_list);
        break;
    }
    default:
        Stop("a code without a value form");
    }
}

// A getter's counted array, its strings released.
void FreeCounted(uint32_t plain_code, uindex_t count, void *array)
{
    if (array == nullptr)
        return;
    // Only codes 38 and 46 have strings as elements. The other arrays hold numbers or points,
    // whose bits must not be treated as references, so plain_code has to be the mapped code.
    if (plain_code == 38 || plain_code == 46)
        for (uindex_t i = 0; i < count; i++)
            if (static_cast<TQStringRef *>(array)[i] != nullptr)
                TQValueRelease(static_cast<TQStringRef *>(array)[i]);
    TQMemoryDeallocate(array);
}

// Joins a counted array and frees it (strings released). The element kind is
// that of plain_code; the delimiter that of code.
void CountedToExecValue(TQExecContext &ctxt, uint32_t code, uint32_t plain_code, uindex_t count, void *array,
                        TQExecValue &r_value)
{
    bool t_commas = code == 44 || code == 62 || code == 63;
    TQListRef t_list = nullptr;
    bool t_success = TQListCreateMutableWithDelimiterChar(t_commas ? ',' : '\n', t_list);
    for (uindex_t i = 0; t_success && i < count; i++)
    {
        // The element type follows the plain code, so a mixed code is read like its single
        // counterpart: 62 as the 32-bit integers of 44, for instance.
        switch (plain_code)
        {
        case 38:
        case 46:
            t_success = TQListAppend(t_list, static_cast<TQStringRef *>(array)[i]);
            break;
        case 39:
        case 44:
            t_success = TQListAppendFormat(t_list, "%d", static_cast<int32_t *>(array)[i]);
            break;
        case 41:
            t_success = TQListAppendFormat(t_list, "%f", static_cast<double *>(array)[i]);
            break;
        default:
        {
            const TQPoint &t_point = static_cast<TQPoint *>(array)[i];
            // A point with both coordinates at kTQPointBreak separates two runs and appears as an
            // empty line: 1,2 then a break then 3,4 gives the lines "1,2", "" and "3,4".
            // StorePoints turns the empty line back into a break.
            if (t_point.x == kTQPointBreak && t_point.y == kTQPointBreak)
                t_success = TQListAppendNativeChars(t_list, nullptr, 0);
            else
                t_success = TQListAppendFormat(t_list, "%d,%d", t_point.x, t_point.y);
            break;
        }
        }
    }
    // Runs after a failed append too, so the array and its strings are given back on both paths.
    FreeCounted(plain_code, count, array);
    FinishList(ctxt.status, t_list, t_success, r_value);
}

}  // namespace

// ---- enumerations ----

bool TQEnumTableNameOfValue(TQExecContext &ctxt, const TQEnumPropertyType *table, int32_t value,
                            TQExecValue &r_value)
{
    // The first entry with the value wins. Fetch-only entries are not skipped here, so a value can
    // be shown by a name that TQExecValueToEnum refuses.
    for (uint32_t i = 0; i < table->count; i++)
        if (table->entries[i].value == value)
        {
            TQStringRef t_text;
            if (!TQStringCreateWithCString(table->entries[i].name, t_text))
            {
                ctxt.status = kTQExecStatusError;
                return false;
            }
            SetText(r_value, t_text);
            return true;
        }
    // An unknown value leaves both r_value and the status as they were, and the caller chooses
    // what to show.
    return false;
}

void TQEnumTableNamesOfSet(TQExecStatus &r_status, const TQSetPropertyType *table, uint32_t mask,
                           TQExecValue &r_value)
{
    TQListRef t_list = nullptr;
    bool t_success = TQListCreateMutableWithDelimiterChar(',', t_list);
    // The loop walks the table and not the mask, so names come out in table order and mask bits
    // without an entry are dropped. With entries for bits 0 and 2, the mask 5 gives both names.
    for (uint32_t i = 0; t_success && i < table->count; i++)
    {
        int32_t t_bit = table->entries[i].bit;
        // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such
        // entries are passed over before the shift.
        if (t_bit >= 0 && t_bit < 32 && (mask & (1u << t_bit)) != 0)
            t_success = TQListAppendNativeChars(t_list, reinterpret_cast<const char_t *>(table->entries[i].name),
                                                uindex_t(strlen(table->entries[i].name)));
    }
    FinishList(r_status, t_list, t_success, r_value);
}

// Uses up x_value on every path, so the caller must not free it. On a false return r_value is not
// written.
bool TQExecValueToEnum(TQExecContext &ctxt, const TQEnumPropertyType *type, TQExecValue &x_value, int32_t &r_value)
{
    TQExecPayload t_text;
    if (!ctxt.convertExecValue(x_value.type, x_value.payload, kTQExecTypeString, t_text))
    {
        x_value = TQExecValueMakeNone();
        return false;
    }
    // The conversion has taken over the old payload, so the value is only marked as none and not
    // freed a second time.
    x_value = TQExecValueMakeNone();
    bool t_found = false;
    for (uint32_t i = 0; !t_found && i < type->count; i++)
    {
        // A fetch-only name is treated as if it were not in the table and ends in the bad-name
        // error, unless another entry matches.
        if (type->entries[i].fetch_only != 0)
            continue;
        if (TQStringIsEqualToCString(t_text.stringref, type->entries[i].name, kTQStringCompareCaselessNormalized))
        {
            r_value = type->entries[i].value;
            t_found = true;
        }
    }
    TQValueRelease(t_text.stringref);
    if (!t_found)
        ctxt.throwError(kTQExecErrorBadEnumName);
    return t_found;
}

bool TQArrayFetchEnum(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                      const TQEnumPropertyType *type, int32_t &r_value)
{
    TQValueRef t_element;
    // A null array or a missing key returns false with no error thrown, while an element that is
    // no valid name does throw. Callers can tell the two apart by the context's status.
    if (array == nullptr || !TQArrayFetchValue(array, case_sensitive, key, t_element))
        return false;
    TQExecValue t_value;
    // The array keeps its own reference to the element, and TQExecValueToEnum uses up the one it
    // gets, so an extra reference is taken for it.
    TQExecValueSetValueRef(t_value, TQValueRetain(t_element));
    return TQExecValueToEnum(ctxt, type, t_value, r_value);
}

// ---- fetch ----

void TQPropertyFetchTyped(TQExecContext &ctxt, const TQPropertyInfo &info, const TQPropertyTarget &target,
                          TQExecValue &r_value)
{
    uint32_t t_code = info.type;
    Shape t_shape = t_code <= kTQPropertyTypeLast ? ShapeOf(t_code) : Shape::kNone;
    if (t_shape == Shape::kNone)
        Stop("a property value type code that does not exist");

    if (t_shape == Shape::kTyped)
    {
        info.getter.typed(ctxt, target, r_value);
        return;
    }

    Native t_native;
    // Zeroed so that a getter that writes nothing leaves null references, which the conversion
    // turns into empty values, and zero numbers.
    memset(&t_native, 0, sizeof(t_native));
    // A single value in its own form, the commonest rows, converts at once.
    if ((t_shape == Shape::kPlain || t_shape == Shape::kLocal) && t_code != 24)
    {
        // Code 24 stays out of this branch because its value has a size of its own, given by
        // value_size, and need not fit in the union.
        if (t_shape == Shape::kPlain)
            info.getter.plain(ctxt, target, &t_native);
        else
            info.getter.local(ctxt, target, &t_native);
        // After a failed getter the native value is not looked at and r_value is left unwritten.
        if (!ctxt.isFailed())
            NativeToExecValue(ctxt, info, t_code, t_native, nullptr, r_value);
        return;
    }
    if (t_shape == Shape::kOptional)
    {
        // The pointer starts at the local storage. Left in place it means the value was written
        // there, and null means there is none.
        void *t_given = &t_native;
        info.getter.optional(ctxt, target, t_given);
        if (ctxt.isFailed())
            return;
        if (t_given == nullptr)
            SetEmpty(r_value);
        else
            NativeToExecValue(ctxt, info, PlainCodeOf(t_code), t_native, nullptr, r_value);
        return;
    }
    // What gets this far is the single custom value (24), the counted codes and the mixed ones.
    uint32_t t_plain = PlainCodeOf(t_code);
    void *t_custom = nullptr;
    // A small custom value lives on the stack for the read.
    alignas(8) unsigned char t_custom_local[64];
    if (t_plain == 24)
    {
        size_t t_size = CustomOf(info)->value_size;
        // Values of up to 64 bytes use the stack buffer and larger ones the heap. Each exit below
        // compares the pointer with the buffer, as only a heap block may be deallocated.
        if (t_size <= sizeof(t_custom_local))
            t_custom = t_custom_local;
        else if (!TQMemoryAllocate(t_size, t_custom))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        // The getter, and later the type's format and free functions, thus start from a zeroed
        // value even if nothing is written.
        memset(t_custom, 0, t_size);
    }
    void *t_storage = t_plain == 24 ? t_custom : static_cast<void *>(&t_native);
    void *t_pointer = t_storage;
    bool t_mixed = false;
    uindex_t t_count = 0;
    void *t_array = nullptr;

    switch (t_shape)
    {
    case Shape::kPlain:
        info.getter.plain(ctxt, target, t_storage);
        break;
    case Shape::kLocal:
        info.getter.local(ctxt, target, t_storage);
        break;
    case Shape::kOptional:
        info.getter.optional(ctxt, target, t_pointer);
        break;
    case Shape::kCounted:
        info.getter.counted(ctxt, target, t_count, t_array);
        break;
    default:
        if (IsCountedCode(t_code))
        {
            // An array getter must start from null: were the address of t_native left in the
            // pointer, FreeCounted would try to deallocate stack memory. Null with a count of 0
            // reads as an empty list.
            t_pointer = nullptr;
            info.getter.mixed(ctxt, target, t_mixed, t_pointer, t_count);
            t_array = t_pointer;
        }
        else
            info.getter.mixed(ctxt, target, t_mixed, t_pointer, t_count);
        break;
    }

    if (ctxt.isFailed())
    {
        if (t_custom != nullptr && t_custom != t_custom_local)
            TQMemoryDeallocate(t_custom);
        return;
    }

    if (t_mixed)
    {
        // A getter may have handed over an array before reporting the mix. For the other codes
        // t_array is null and the call does nothing.
        FreeCounted(t_plain, t_count, t_array);
        if (t_custom != nullptr && t_custom != t_custom_local)
            TQMemoryDeallocate(t_custom);
        TQStringRef t_text;
        if (TQStringCreateWithCString("mixed", t_text))
            SetText(r_value, t_text);
        else
            ctxt.status = kTQExecStatusError;
        return;
    }

    // Counted codes are tested first, because for them a null pointer means an empty list. For
    // codes that are not optional the pointer is not examined, and the storage is converted as it
    // is.
    if (IsCountedCode(t_code))
        CountedToExecValue(ctxt, t_code, t_plain, t_count, t_array, r_value);
    else if (IsOptionalCode(t_code) && t_pointer == nullptr)
        SetEmpty(r_value);
    else
        NativeToExecValue(ctxt, info, t_code == 26 || t_code == 55 ? 26 : t_plain, t_native, t_custom, r_value);

    // This has to come last, as formatting and freeing the custom value still work inside the
    // block.
    if (t_custom != nullptr && t_custom != t_custom_local)
        TQMemoryDeallocate(t_custom);
}

// ---- store ----

namespace
{

// Converts the value to the exec type; false (status 0) when it has no such form.
bool ConvertTo(TQExecContext &ctxt, TQExecValue &x_value, TQExecType type, TQExecPayload &r_payload)
{
    // Cleared so that a payload nobody fills reads as null or zero. Code 0 looks at its reference
    // even after a failed conversion.
    r_payload.bits = 0;
    // A number given as text that was read before (a literal set again and
    // again) takes no conversion's round.
    if (TQExecValueTypeIsNumber(type) && (x_value.type == kTQExecTypeString || x_value.type == kTQExecTypeName) &&
        x_value.payload.valueref != nullptr &&
        TQExecCachedTextToNumeric(x_value.type == kTQExecTypeString ? x_value.payload.stringref
                                                                    : TQNameGetString(x_value.payload.nameref),
                                  type, r_payload))
    {
        // The cached path does not hand the value to convertExecValue, so it must free it here.
        // The path below only marks it as none, the conversion having used it up.
        TQExecValueFree(x_value);
        return true;
    }
    bool t_success = ctxt.convertExecValue(x_value.type, x_value.payload, type, r_payload);
    x_value = TQExecValueMakeNone();
    return t_success;
}

bool Fail(TQExecContext &ctxt, uint16_t error)
{
    ctxt.throwError(error);
    return false;
}

// The text cut at every delimiter, each piece a new string; the empty text
// gives no piece. With trailing set, a final delimiter adds an empty piece.
bool SplitText(TQStringRef text, char_t delimiter, bool trailing, TQStringRef *&r_pieces, uindex_t &r_count)
{
    // Set before anything can fail, so the caller can pass both to FreePieces whatever the result.
    // After a false return they describe the pieces made so far.
    r_pieces = nullptr;
    r_count = 0;
    uindex_t t_length = TQStringGetLength(text);
    if (t_length == 0)
        return true;
    uindex_t t_start = 0;
    for (;;)
    {
        uindex_t t_end;
        bool t_more = TQStringFirstIndexOfChar(text, delimiter, t_start, kTQStringCompareExact, t_end);
        if (!t_more)
            t_end = t_length;
        // Reached with the start at the end of the text only after a final delimiter. "a,b," gives
        // "a" and "b" here, and a third, empty piece with trailing set. Only one final delimiter
        // is dropped: "a,," still gives "a" and "".
        if (!t_more && t_start == t_length && !trailing && r_count != 0)
            break;
        TQStringRef t_piece;
        void *t_grown;
        if (!TQMemoryReallocate(r_pieces, sizeof(TQStringRef) * (size_t(r_count) + 1), t_grown))
            return false;
        // The new block is taken over only once the reallocation succeeded, so a failure leaves
        // the old array in r_pieces for the caller to free.
        r_pieces = static_cast<TQStringRef *>(t_grown);
        if (!TQStringCopySubstring(text, TQRange{t_start, t_end - t_start}, t_piece))
            return false;
        // The count rises only after the piece exists, so FreePieces does not touch a slot that
        // was allocated but not filled.
        r_pieces[r_count++] = t_piece;
        if (!t_more)
            break;
        t_start = t_end + 1;
    }
    return true;
}

void FreePieces(TQStringRef *pieces, uindex_t count)
{
    for (uindex_t i = 0; i < count; i++)
        TQValueRelease(pieces[i]);
    if (pieces != nullptr)
        TQMemoryDeallocate(pieces);
}

// Takes the pending library error and drops it, so that the script error thrown next by the caller
// is the one that stands.
void CatchMemoryError()
{
    TQErrorRef t_error;
    if (TQErrorCatch(t_error))
        TQValueRelease(t_error);
}

// Codes 38, 39, 41, 44, 46, 62, 63: the text split into the setter's array.
void StoreList(TQExecContext &ctxt, const TQPropertyInfo &info, const TQPropertyTarget &target, uint32_t code,
               TQStringRef text)
{
    // Doubles as the trailing flag of SplitText: a final delimiter adds an empty string to a
    // string list but no extra zero to a number list.
    bool t_strings = code == 38 || code == 46;
    char_t t_delimiter = code == 38 || code == 39 || code == 41 ? '\n' : ',';
    TQStringRef *t_pieces;
    uindex_t t_count;
    if (!SplitText(text, t_delimiter, t_strings, t_pieces, t_count))
    {
        CatchMemoryError();
        FreePieces(t_pieces, t_count);
        Fail(ctxt, t_strings ? kTQExecErrorNoMemoryForList : kTQExecErrorNumberOutOfRange);
        return;
    }
    if (t_strings)
    {
        // The pieces are released right after the call, so a setter that keeps a string or the
        // array must take its own reference or copy.
        info.setter.counted(ctxt, target, t_count, t_count != 0 ? t_pieces : nullptr);
        FreePieces(t_pieces, t_count);
        return;
    }
    size_t t_size = code == 41 ? sizeof(double) : sizeof(int32_t);
    // Empty text leaves this null with a count of 0, and the setter is still called, which lets it
    // clear the list.
    void *t_array = nullptr;
    if (t_count != 0 && !TQMemoryAllocate(t_size * t_count, t_array))
    {
        CatchMemoryError();
        FreePieces(t_pieces, t_count);
        Fail(ctxt, kTQExecErrorNumberOutOfRange);
        return;
    }
    bool t_success = true;
    for (uindex_t i = 0; t_success && i < t_count; i++)
    {
        if (code == 41)
        {
            double &t_real = static_cast<double *>(t_array)[i];
            t_real = 0.0;
            if (!TQStringIsEmpty(t_pieces[i]))
                t_success = TQTypeConvertStringToReal(t_pieces[i], t_real, false);
        }
        else
        {
            int32_t &t_integer = static_cast<int32_t *>(t_array)[i];
            // An empty piece counts as zero and is not an error: "1,,3" under code 44 stores 1, 0
            // and 3. Code 41 treats its real numbers the same way.
            t_integer = 0;
            if (!TQStringIsEmpty(t_pieces[i]))
                t_success = TQStringToInteger(t_pieces[i], t_integer);
        }
    }
    FreePieces(t_pieces, t_count);
    // The list is stored whole or not at all: one piece that is no number ends the loop and the
    // setter is not called.
    if (t_success)
        info.setter.counted(ctxt, target, t_count, t_array);
    else
        Fail(ctxt, kTQExecErrorNumberOutOfRange);
    if (t_array != nullptr)
        TQMemoryDeallocate(t_array);
}

// Code 42: one point a line, an empty line the break point.
void StorePoints(TQExecContext &ctxt, const TQPropertyInfo &info, const TQPropertyTarget &target, TQStringRef text)
{
    TQStringRef *t_pieces;
    uindex_t t_count;
    TQPoint *t_points = nullptr;
    bool t_success = SplitText(text, '\n', false, t_pieces, t_count);
    // Empty text gives no pieces and no allocation, and the setter then receives a count of 0 and
    // a null array.
    if (t_success && t_count != 0)
        t_success = TQMemoryAllocate(sizeof(TQPoint) * t_count, t_points);
    for (uindex_t i = 0; t_success && i < t_count; i++)
    {
        TQPoint &t_point = t_points[i];
        if (TQStringIsEmpty(t_pieces[i]))
            t_point = TQPoint{kTQPointBreak, kTQPointBreak};
        else
        {
            // The parser's result is ignored, so a line that is no point does not refuse the list.
            // The point is set to 0,0 beforehand so it isn't left uninitialised.
            t_point = TQPoint{0, 0};
            (void)TQStringToPointCoordinates(t_pieces[i], t_point.x, t_point.y);
        }
    }
    FreePieces(t_pieces, t_count);
    if (t_success)
        info.setter.counted(ctxt, target, t_count, t_points);
    else
    {
        CatchMemoryError();
        Fail(ctxt, kTQExecErrorNoMemoryForList);
    }
    if (t_points != nullptr)
        TQMemoryDeallocate(t_points);
}

// Code 22: names matched exactly; unknown names are ignored.
uint32_t ParseSet(const TQSetPropertyType *type, TQStringRef text, bool &r_ok)
{
    TQStringRef *t_pieces;
    uindex_t t_count;
    uint32_t t_bits = 0;
    r_ok = SplitText(text, ',', true, t_pieces, t_count);
    // Empty text gives no pieces and so the mask 0. A name given twice sets the same bit again and
    // changes nothing.
    for (uindex_t i = 0; r_ok && i < t_count; i++)
        for (uint32_t j = 0; j < type->count; j++)
            if (TQStringIsEqualToCString(t_pieces[i], type->entries[j].name, kTQStringCompareExact))
            {
                int32_t t_bit = type->entries[j].bit;
                // The same range test as in TQEnumTableNamesOfSet: an entry whose bit lies outside
                // 0 to 31 is recognised but adds nothing.
                if (t_bit >= 0 && t_bit < 32)
                    t_bits |= 1u << t_bit;
                break;
            }
    FreePieces(t_pieces, t_count);
    return t_bits;
}

}  // namespace

void TQPropertyStoreTyped(TQExecContext &ctxt, const TQPropertyInfo &info, const TQPropertyTarget &target,
                          TQExecValue &x_value)
{
    uint32_t t_code = info.type;
    Shape t_shape = t_code <= kTQPropertyTypeLast ? ShapeOf(t_code) : Shape::kNone;
    if (t_shape == Shape::kNone)
        Stop("a property value type code that does not exist");
    // Tested before x_value is touched and before mapping, since the plain code no longer shows
    // that the property is fetch-only.
    if (IsFetchOnly(t_code))
        Stop("store with a fetch-only code");

    if (t_shape == Shape::kTyped)
    {
        // The setter receives the script value itself and deals with it from here on.
        info.setter.typed(ctxt, target, x_value);
        return;
    }

    // Empty text means "no value", whichever form the script's value took.
    bool t_text = x_value.type == kTQExecTypeValue || x_value.type == kTQExecTypeString ||
                  x_value.type == kTQExecTypeName;
    // A range's custom value (a colour, a style, tab alignments) is
    // removed by the empty text as well.
    if ((IsOptionalCode(t_code) || t_code == 59) && t_code != 58 && t_text && TQValueIsEmpty(x_value.payload.valueref))
    {
        // No conversion will use up the value on this path, so it is freed here. Code 58 is left
        // out of the test and stores the empty string as an ordinary value.
        TQExecValueFree(x_value);
        // A null pointer tells the setter to remove the value, where a pointer to a native value
        // sets it. Setters of these codes must accept both.
        info.setter.plain(ctxt, target, nullptr);
        return;
    }

    uint32_t t_plain = PlainCodeOf(t_code);
    // PlainCodeOf returns 55 unchanged, so both 8-bit codes are brought to 26 by hand.
    if (t_code == 26 || t_code == 55)
        t_plain = 26;
    TQExecPayload t_payload;
    Native t_native;
    memset(&t_native, 0, sizeof(t_native));

    switch (t_plain)
    {
    case 0:
        // The setter decides; it is called whatever the status.
        ConvertTo(ctxt, x_value, kTQExecTypeValue, t_payload);
        // The setter gets the address of the reference, which may hold null when the conversion
        // failed. The reference is released below, so the setter must retain what it keeps.
        info.setter.plain(ctxt, target, &t_payload.valueref);
        if (t_payload.valueref != nullptr)
            TQValueRelease(t_payload.valueref);
        return;
    case 1:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeBool, t_payload))
            return;
        t_native.boolean = t_payload.nbool;
        break;
    case 2:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeInt, t_payload))
            return;
        // Checked before narrowing, because the cast would wrap: 40000 would otherwise be stored
        // as -25536.
        if (t_payload.sint < -32768 || t_payload.sint > 32767)
        {
            Fail(ctxt, kTQExecErrorNumberOutOfRange);
            return;
        }
        t_native.i16 = int16_t(t_payload.sint);
        break;
    case 3:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeInt, t_payload))
            return;
        t_native.i32 = t_payload.sint;
        break;
    case 5:
    case 26:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeUInt, t_payload))
            return;
        // One test serves both widths. Under code 26 the value 300 is refused, where the bare cast
        // would have kept 44.
        if (t_payload.uint > (t_plain == 5 ? 65535u : 255u))
        {
            Fail(ctxt, kTQExecErrorNumberOutOfRange);
            return;
        }
        if (t_plain == 5)
            t_native.u16 = uint16_t(t_payload.uint);
        else
            t_native.u8 = uint8_t(t_payload.uint);
        break;
    case 8:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeUInt, t_payload))
            return;
        t_native.u32 = t_payload.uint;
        break;
    case 9:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeDouble, t_payload))
            return;
        t_native.real = t_payload.real;
        break;
    case 10:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeChar, t_payload))
            return;
        t_native.character = t_payload.nchar;
        break;
    case 11:
    case 31:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeString, t_payload))
            return;
        // The status is checked even after a successful conversion, and the release below runs
        // whether or not the setter was called. Codes 12, 21 and 36 follow the same pattern.
        if (!ctxt.isFailed())
            info.setter.plain(ctxt, target, &t_payload.stringref);
        TQValueRelease(t_payload.stringref);
        return;
    case 12:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeData, t_payload))
            return;
        if (!ctxt.isFailed())
            info.setter.plain(ctxt, target, &t_payload.dataref);
        TQValueRelease(t_payload.dataref);
        return;
    case 13:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeColor, t_payload))
            return;
        t_native.color = t_payload.color;
        break;
    case 14:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeRectangle, t_payload))
            return;
        t_native.rectangle = t_payload.rectangle;
        break;
    case 16:
        if (!ConvertTo(ctxt, x_value, kTQExecTypePoint, t_payload))
            return;
        t_native.point = t_payload.point;
        break;
    case 21:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeArray, t_payload))
            return;
        if (!ctxt.isFailed())
            info.setter.plain(ctxt, target, &t_payload.arrayref);
        TQValueRelease(t_payload.arrayref);
        return;
    case 23:
        // An unknown or fetch-only name has already thrown its error in there, so returning is
        // enough.
        if (!TQExecValueToEnum(ctxt, EnumOf(info), x_value, t_native.i32))
            return;
        break;
    case 36:
        if (!ConvertTo(ctxt, x_value, kTQExecTypeName, t_payload))
            return;
        if (!ctxt.isFailed())
            info.setter.plain(ctxt, target, &t_payload.nameref);
        TQValueRelease(t_payload.nameref);
        return;
    default:
    {
        // The codes read from text.
        if (!ConvertTo(ctxt, x_value, kTQExecTypeString, t_payload))
            return;
        // The text is owned from here on. Each case must either break to the shared release below
        // or release the text itself before it returns.
        TQStringRef t_text = t_payload.stringref;
        switch (t_plain)
        {
        case 15:
        case 20:
        {
            int32_t t_left, t_top, t_right, t_bottom;
            // The text gives two corners: "10,20,110,70" becomes left 10, top 20, width 100 and
            // height 50 for code 15, while code 20 keeps the four numbers as given.
            if (!TQStringToRectangleCoordinates32(t_text, t_left, t_top, t_right, t_bottom))
                Fail(ctxt, kTQExecErrorNotARectangle);
            else if (t_plain == 15)
                t_native.rectangle32 = TQRectangle32{t_left, t_top, Difference(t_right, t_left),
                                                     Difference(t_bottom, t_top)};
            else
                t_native.quad = TQQuad32{{t_left, t_top, t_right, t_bottom}};
            break;
        }
        case 17:
        {
            // The text is read as 16-bit coordinates and then widened to the 32-bit point.
            int16_t t_x, t_y;
            if (!TQStringToPointCoordinates(t_text, t_x, t_y))
                Fail(ctxt, kTQExecErrorNotAPoint);
            else
                t_native.point32 = TQPoint32{t_x, t_y};
            break;
        }
        case 18:
        {
            // Differs from code 20 in reading the corners as 16-bit numbers, though the native
            // form is the same four 32-bit values.
            int16_t t_left, t_top, t_right, t_bottom;
            if (!TQStringToRectangleCoordinates(t_text, t_left, t_top, t_right, t_bottom))
                Fail(ctxt, kTQExecErrorNotARectangle);
            else
                t_native.quad = TQQuad32{{t_left, t_top, t_right, t_bottom}};
            break;
        }
        case 22:
        {
            bool t_ok;
            t_native.u32 = ParseSet(SetOf(info), t_text, t_ok);
            // False means that the text could not be split, not that a name was unknown. A mask of
            // 0 is a valid result.
            if (!t_ok)
            {
                CatchMemoryError();
                Fail(ctxt, kTQExecErrorNoMemoryForList);
            }
            break;
        }
        case 24:
        {
            const TQCustomPropertyType *t_custom = CustomOf(info);
            void *t_parsed;
            // A custom type of size 0 still gets one byte, so parse and the setter receive a real
            // address.
            if (!TQMemoryAllocate(t_custom->value_size != 0 ? t_custom->value_size : 1, t_parsed))
            {
                CatchMemoryError();
                ctxt.status = kTQExecStatusError;
                break;
            }
            memset(t_parsed, 0, t_custom->value_size);
            if (t_custom->parse(ctxt, t_text, t_parsed))
            {
                if (!ctxt.isFailed())
                    info.setter.plain(ctxt, target, t_parsed);
                // Runs only after a successful parse, so a parse function that returns false must
                // itself give up whatever it had put into the value.
                t_custom->free(ctxt, t_parsed);
            }
            else if (!ctxt.isFailed())
                ctxt.status = kTQExecStatusError;
            // The block goes back after every outcome, so the setter must copy what it wants to
            // keep from it.
            TQMemoryDeallocate(t_parsed);
            TQValueRelease(t_text);
            return;
        }
        case 38:
        case 39:
        case 41:
        case 44:
        case 46:
            // The plain code is passed on, so 62 and 63 arrive as 44 and 46.
            StoreList(ctxt, info, target, t_plain, t_text);
            TQValueRelease(t_text);
            return;
        case 42:
            StorePoints(ctxt, info, target, t_text);
            TQValueRelease(t_text);
            return;
        case 66:
        {
            TQPoint *t_points = nullptr;
            // The count has 16 bits, so the parser reports through the flag when the text holds
            // more points than it can return.
            uint16_t t_count = 0;
            bool t_too_many = false;
            (void)TQStringToPointList(t_points, t_count, t_text, &t_too_many);
            // The list would be cut short: refused, and the points stay as they were.
            if (t_too_many)
                Fail(ctxt, kTQExecErrorGraphicTooManyPoints);
            else if (!ctxt.isFailed())
                info.setter.counted(ctxt, target, t_count, t_points);
            // The parser may have allocated points even when the list was refused, so the array is
            // freed on each path.
            if (t_points != nullptr)
                TQMemoryDeallocate(t_points);
            TQValueRelease(t_text);
            return;
        }
        default:
            TQValueRelease(t_text);
            Stop("a code that cannot be stored");
        }
        TQValueRelease(t_text);
        break;
    }
    }

    // The shared end of the cases that fill t_native. A parse that failed above broke out of its
    // case with the status set, and this test keeps the zeroed value from being stored.
    if (!ctxt.isFailed())
        info.setter.plain(ctxt, target, &t_native);
}
