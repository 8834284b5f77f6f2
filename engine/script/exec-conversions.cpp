// How values change form under the script language's rules: numbers to text
// by the numberFormat, text to numbers (with the string's numeric cache),
// booleans, names, arrays, and the exec value conversions between every pair
// of exec types.

#include "engine/script/exec-context.h"

#include "engine/runtime/colour.h"
#include "foundation/array.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/number.h"
#include "foundation/real-integer.h"
#include "foundation/string-encoding.h"
#include "foundation/text-utilities.h"

#include <cfloat>
#include <cmath>

namespace
{

// Adds a reference and hands back the same pointer under its own type. The conversions use it
// wherever the answer is an existing value, so their callers own one reference whether the result
// was made or shared.
template <typename T>
T *Retain(T *value)
{
    return static_cast<T *>(TQValueRetain(value));
}

// An integer's text ignores the numberFormat; only reals go through it. Failing to store the
// numeric value is not an error, since that only costs a later parse.
bool NumberToString(TQNumberRef number, const TQNumberFormat &format, TQStringRef &r_string)
{
    if (TQNumberIsInteger(number))
    {
        int32_t t_value = TQNumberFetchAsInteger(number);
        if (!TQStringCreateWithInteger(t_value, r_string))
            return false;
        // The text remembers the number it came from, so reading it back
        // parses nothing.
        (void)TQStringSetNumericValue(r_string, double(t_value));
        return true;
    }
    return TQRealFormat(TQNumberFetchAsReal(number), format, r_string);
}

// The bytes become native characters one for one, with no decoding. convertToBoolean decodes data
// as ISO 8859-1 instead.
bool DataToString(TQDataRef data, TQStringRef &r_string)
{
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(TQDataGetBytePtr(data)),
                                         TQDataGetLength(data), r_string);
}

// A string's number: the cache when it has one, else a parse that fills the
// cache while octals are off (with them on the answer depends on the flag).
bool StringToReal(TQStringRef string, bool convert_octals, double &r_real)
{
    if (TQStringGetNumericValue(string, r_real))
        return true;
    // Empty text counts as 0 and is neither parsed nor cached.
    if (TQStringIsEmpty(string))
    {
        r_real = 0;
        return true;
    }
    if (!TQTypeConvertStringToReal(string, r_real, convert_octals))
        return false;
    // With octals on, "010" may read as 8; storing that would hand 8 to a later reader that has
    // them off and expects 10.
    if (!convert_octals)
        (void)TQStringSetNumericValue(string, r_real);
    return true;
}

// Beyond the float range a real becomes an infinity of its sign, by rule
// rather than by an undefined conversion.
float RealToFloat(double real)
{
    if (real > double(FLT_MAX))
        return HUGE_VALF;
    if (real < -double(FLT_MAX))
        return -HUGE_VALF;
    // A NaN also gets here, because it fails both comparisons above, and it stays a NaN. 1e39 does
    // not: it has already become infinity.
    return float(real);
}

// The number as an unsigned, signed or real exec payload.
void RealToNumeric(double real, uint32_t to_type, TQExecPayload &r_to)
{
    // Clears the payload through its bits first, so that a narrow result such as a 32-bit integer
    // leaves nothing of the former content beside it.
    r_to.bits = 0;
    switch (to_type)
    {
    case kTQExecTypeUInt:
        r_to.uint = TQRealToUnsignedInteger(real);
        break;
    case kTQExecTypeInt:
        r_to.sint = TQRealToInteger(real);
        break;
    case kTQExecTypeFloat:
        r_to.single = RealToFloat(real);
        break;
    // Any type not named above is stored as a real, not just double, so callers must pass a
    // numeric exec type.
    default:
        r_to.real = real;
        break;
    }
}

// The counterpart of RealToNumeric for a value that is already a number: integers come from the
// number's own integer fetches instead of being rounded from a double here.
void NumberToNumeric(TQNumberRef number, uint32_t to_type, TQExecPayload &r_to)
{
    r_to.bits = 0;
    switch (to_type)
    {
    case kTQExecTypeUInt:
        r_to.uint = TQNumberFetchAsUnsignedInteger(number);
        break;
    case kTQExecTypeInt:
        r_to.sint = TQNumberFetchAsInteger(number);
        break;
    case kTQExecTypeFloat:
        r_to.single = RealToFloat(TQNumberFetchAsReal(number));
        break;
    default:
        r_to.real = TQNumberFetchAsReal(number);
        break;
    }
}

}  // namespace

// On success the caller owns a reference to r_string, even where it is an existing string. Null
// and arrays give the empty string rather than failing, so success does not prove that the value
// had text of its own; convertToData, for instance, turns an array into empty data.
bool TQValueConvertToStringWithNumberFormat(TQValueRef value, const TQNumberFormat &format, TQStringRef &r_string)
{
    if (value == nullptr)
        return TQStringCopy(kTQEmptyString, r_string);
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
    case kTQValueTypeCodeArray:
        return TQStringCopy(kTQEmptyString, r_string);
    case kTQValueTypeCodeBoolean:
        // Booleans are compared by identity with the shared constant, here and in the rest of
        // these conversions.
        return TQStringCopy(value == kTQTrue ? kTQTrueString : kTQFalseString, r_string);
    case kTQValueTypeCodeNumber:
        return NumberToString(static_cast<TQNumberRef>(value), format, r_string);
    case kTQValueTypeCodeName:
        return TQStringCopy(TQNameGetString(static_cast<TQNameRef>(value)), r_string);
    case kTQValueTypeCodeString:
        return TQStringCopy(static_cast<TQStringRef>(value), r_string);
    case kTQValueTypeCodeData:
        return DataToString(static_cast<TQDataRef>(value), r_string);
    case kTQValueTypeCodeList:
        return TQListCopyAsString(static_cast<TQListRef>(value), r_string);
    default:
        return false;
    }
}

bool TQExecContext::convertToString(TQValueRef value, TQStringRef &r_string)
{
    return TQValueConvertToStringWithNumberFormat(value, number_format, r_string);
}

bool TQExecContext::formatReal(double real, TQStringRef &r_string)
{
    return TQRealFormat(real, number_format, r_string);
}

// The real value of anything convertToNumber accepts, without making a
// number: the hot path of every numeric conversion.
bool TQExecContext::convertToReal(TQValueRef value, double &r_real)
{
    if (value == nullptr)
    {
        r_real = 0;
        return true;
    }
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        r_real = 0;
        return true;
    case kTQValueTypeCodeNumber:
        r_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        return true;
    // The name lends its string, so nothing is released here. The number found is cached on that
    // string, and a name used again in arithmetic need not be parsed again.
    case kTQValueTypeCodeName:
        return StringToReal(TQNameGetString(static_cast<TQNameRef>(value)), getConvertOctals(), r_real);
    case kTQValueTypeCodeString:
        return StringToReal(static_cast<TQStringRef>(value), getConvertOctals(), r_real);
    case kTQValueTypeCodeData:
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        // Empty data is 0, like empty text. Other data is parsed on every call, as it does not go
        // through the cache that StringToReal uses.
        if (TQDataGetLength(t_data) == 0)
        {
            r_real = 0;
            return true;
        }
        return TQTypeConvertDataToReal(t_data, r_real, getConvertOctals());
    }
    // Booleans, lists and arrays have no real value. convertExecValueToReal depends on arrays
    // failing here: if they read as 0 through their empty text, it would never reach the step that
    // keeps them as arrays.
    default:
        return false;
    }
}

bool TQExecContext::convertToNumber(TQValueRef value, TQNumberRef &r_number)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
    {
        r_number = Retain(static_cast<TQNumberRef>(value));
        return true;
    }
    double t_real;
    if (!convertToReal(value, t_real))
        return false;
    // Plain zero shares one constant. Negative zero compares equal to 0, so the sign bit is tested
    // as well, and -0.0 gets a number of its own that keeps the sign.
    if (t_real == 0 && !std::signbit(t_real))
    {
        r_number = Retain(kTQZero);
        return true;
    }
    return TQNumberCreateWithReal(t_real, r_number);
}

// Integers of number values are exact as reals, so one rounding rule serves
// every kind.
bool TQExecContext::convertToInteger(TQValueRef value, int32_t &r_integer)
{
    double t_real;
    if (!convertToReal(value, t_real))
        return false;
    r_integer = TQRealToInteger(t_real);
    return true;
}

// Null and empty text give 0. Going through a double loses nothing for integers, as 4294967295,
// the largest result, is still exact in one; only fractions and values out of range depend on the
// rounding function.
bool TQExecContext::convertToUnsigned(TQValueRef value, uint32_t &r_unsigned)
{
    double t_real;
    if (!convertToReal(value, t_real))
        return false;
    r_unsigned = TQRealToUnsignedInteger(t_real);
    return true;
}

// Accepts only booleans and text that reads as a boolean. Numbers fail, so 1 is not true, and null
// fails too, although the number and text conversions accept it.
bool TQExecContext::convertToBoolean(TQValueRef value, TQBooleanRef &r_boolean)
{
    if (value == nullptr)
        return false;
    TQStringRef t_text = nullptr;
    bool t_release = false;
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeBoolean:
        r_boolean = Retain(static_cast<TQBooleanRef>(value));
        return true;
    case kTQValueTypeCodeString:
        t_text = static_cast<TQStringRef>(value);
        break;
    case kTQValueTypeCodeName:
        t_text = TQNameGetString(static_cast<TQNameRef>(value));
        break;
    case kTQValueTypeCodeData:
        // Decoding makes a new string that must be released after the test, while the string and
        // name cases only borrow theirs; t_release tells the two apart.
        if (!TQStringDecode(static_cast<TQDataRef>(value), kTQStringEncodingISO8859_1, false, t_text))
            return false;
        t_release = true;
        break;
    default:
        return false;
    }
    bool t_bool;
    bool t_found = TQTypeConvertStringToBool(t_text, t_bool);
    if (t_release)
        TQValueRelease(t_text);
    if (!t_found)
        return false;
    // Hands out one of the two shared constants, which is what lets callers test the result with
    // == kTQTrue.
    r_boolean = Retain(t_bool ? kTQTrue : kTQFalse);
    return true;
}

bool TQExecContext::convertToData(TQValueRef value, TQDataRef &r_data)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        r_data = Retain(static_cast<TQDataRef>(value));
        return true;
    }
    TQStringRef t_string;
    if (!convertToString(value, t_string))
        return false;
    // Binary conversion takes the native 8-bit form of the text.
    uindex_t t_length = TQStringGetLength(t_string);
    uint8_t *t_bytes;
    // The extra byte keeps the request above zero for empty text. Only t_length bytes go into the
    // data.
    bool t_success = TQMemoryAllocate(size_t(t_length) + 1, t_bytes);
    if (t_success)
    {
        TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_bytes));
        t_success = TQDataCreateWithBytes(t_bytes, t_length, r_data);
        TQMemoryDeallocate(t_bytes);
    }
    TQValueRelease(t_string);
    return t_success;
}

bool TQExecContext::convertToName(TQValueRef value, TQNameRef &r_name)
{
    if (value != nullptr)
    {
        switch (TQValueGetTypeCode(value))
        {
        case kTQValueTypeCodeName:
            r_name = Retain(static_cast<TQNameRef>(value));
            return true;
        case kTQValueTypeCodeString:
            return TQNameCreate(static_cast<TQStringRef>(value), r_name);
        case kTQValueTypeCodeNumber:
        {
            // Integral numbers name their digits whatever the numberFormat.
            TQNumberRef t_number = static_cast<TQNumberRef>(value);
            if (TQNumberIsInteger(t_number))
                return TQNameCreateWithIndex(TQNumberFetchAsInteger(t_number), r_name);
            double t_real = TQNumberFetchAsReal(t_number);
            int64_t t_whole;
            // The range is checked before narrowing to an index. 3.0 is named "3" even if the
            // numberFormat would show decimals, while 2.5 and 3000000000.0 (above INT32_MAX) leave
            // the switch and are named by their formatted text.
            if (TQRealIsWhole(t_real, t_whole) && t_whole >= INT32_MIN && t_whole <= INT32_MAX)
                return TQNameCreateWithIndex(index_t(t_whole), r_name);
            break;
        }
        default:
            break;
        }
    }
    TQStringRef t_string;
    if (!convertToString(value, t_string))
        return false;
    bool t_success = TQNameCreate(t_string, r_name);
    TQValueRelease(t_string);
    return t_success;
}

bool TQExecContext::convertToArray(TQValueRef value, bool strict, TQArrayRef &r_array)
{
    // This test has to come first: it takes care of null, so the type code below is read from a
    // real value.
    if (TQValueIsEmpty(value))
    {
        r_array = Retain(kTQEmptyArray);
        return true;
    }
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeArray)
    {
        r_array = Retain(static_cast<TQArrayRef>(value));
        return true;
    }
    if (strict)
        return false;
    // The text is made only to learn whether the value has one, then dropped. "abc" therefore
    // gives the empty array here, but false under strict.
    TQStringRef t_string;
    if (!convertToString(value, t_string))
        return false;
    TQValueRelease(t_string);
    r_array = Retain(kTQEmptyArray);
    return true;
}

// Changes x_value in place and frees the old payload only once its replacement is in hand. When it
// answers false, x_value is unchanged and still owned by the caller. The string "12" becomes the
// double 12; "abc" is neither number nor array and fails.
bool TQExecContext::convertExecValueToReal(TQExecValue &x_value)
{
    TQExecPayload t_to;
    t_to.bits = 0;
    switch (x_value.type)
    {
    case kTQExecTypeNone:
        TQExecValueFree(x_value);
        t_to.real = 0;
        break;
    case kTQExecTypeUInt:
        t_to.real = double(x_value.payload.uint);
        break;
    case kTQExecTypeInt:
        t_to.real = double(x_value.payload.sint);
        break;
    case kTQExecTypeFloat:
        t_to.real = double(x_value.payload.single);
        break;
    case kTQExecTypeDouble:
        return true;
    case kTQExecTypeValue:
    case kTQExecTypeBoolean:
    case kTQExecTypeString:
    case kTQExecTypeName:
    case kTQExecTypeData:
    case kTQExecTypeArray:
    case kTQExecTypeNumber:
    {
        TQNumberRef t_number;
        if (convertToNumber(x_value.payload.valueref, t_number))
        {
            t_to.real = TQNumberFetchAsReal(t_number);
            TQValueRelease(t_number);
            TQExecValueFree(x_value);
            break;
        }
        // Arrays stay arrays: arithmetic then works element by element.
        TQArrayRef t_array;
        if (!convertToArray(x_value.payload.valueref, true, t_array))
            return false;
        // convertToArray has already taken its own reference, so freeing the old payload cannot
        // destroy the array about to be stored.
        TQExecValueFree(x_value);
        x_value.payload.arrayref = t_array;
        x_value.type = kTQExecTypeArray;
        return true;
    }
    default:
        return false;
    }
    x_value.payload = t_to;
    x_value.type = kTQExecTypeDouble;
    return true;
}

// ---- try forms ----

bool TQExecContext::tryConvertToUnsigned(TQValueRef value, bool &r_found, uint32_t &r_unsigned)
{
    // Works from the value's text, not the value: a real is first written by the numberFormat and
    // then read back, and null, whose text is empty, is found as 0. The status is not touched,
    // since not converting is an ordinary answer here.
    TQStringRef t_string;
    r_found = false;
    if (!convertToString(value, t_string))
        return true;
    r_found = convertToUnsigned(t_string, r_unsigned);
    TQValueRelease(t_string);
    return true;
}

bool TQExecContext::tryConvertToReal(TQValueRef value, bool &r_found, double &r_real)
{
    TQStringRef t_string;
    r_found = false;
    if (!convertToString(value, t_string))
        return true;
    r_found = convertToReal(t_string, r_real);
    TQValueRelease(t_string);
    return true;
}

// Colour names are not looked up; a name counts as not found.
bool TQExecContext::tryConvertToColor(TQValueRef value, bool &r_found, TQColor &r_color)
{
    TQStringRef t_string;
    r_found = false;
    if (!convertToString(value, t_string))
        return true;
    r_found = TQColorParseNoName(t_string, r_color);
    TQValueRelease(t_string);
    return true;
}

bool TQExecContext::tryConvertToPoint(TQValueRef value, bool &r_found, TQPoint &r_point)
{
    TQStringRef t_string;
    r_found = false;
    if (!convertToString(value, t_string))
        return true;
    r_found = TQStringToPointCoordinates(t_string, r_point.x, r_point.y);
    TQValueRelease(t_string);
    return true;
}

bool TQExecContext::tryConvertToRectangle(TQValueRef value, bool &r_found, TQRectangle &r_rectangle)
{
    TQStringRef t_string;
    r_found = false;
    if (!convertToString(value, t_string))
        return true;
    int16_t t_left, t_top, t_right, t_bottom;
    r_found = TQStringToRectangleCoordinates(t_string, t_left, t_top, t_right, t_bottom);
    TQValueRelease(t_string);
    // The text holds edges, the record a corner and a size: "10,20,110,70" becomes x 10, y 20,
    // width 100, height 50. r_rectangle is written only when the text parsed.
    if (r_found)
        r_rectangle = TQRectangle{t_left, t_top, uint16_t(t_right - t_left), uint16_t(t_bottom - t_top)};
    return true;
}

// ---- array element fetches ----

namespace
{

// A null array counts as one without the key. The element stays the array's own: none of the
// callers releases it, so they use it at once and keep only what they convert from it.
bool FetchElement(TQArrayRef array, TQNameRef key, bool case_sensitive, TQValueRef &r_value)
{
    return array != nullptr && TQArrayFetchValue(array, case_sensitive, key, r_value);
}

}  // namespace

bool TQArrayFetchBoolean(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive, bool &r_value)
{
    TQValueRef t_element;
    TQBooleanRef t_boolean;
    // The order matters: t_element is set only when the fetch succeeds, and the conversion is
    // skipped otherwise. On failure r_value keeps what the caller put there, so it can hold a
    // default.
    if (!FetchElement(array, key, case_sensitive, t_element) || !ctxt.convertToBoolean(t_element, t_boolean))
        return false;
    r_value = t_boolean == kTQTrue;
    TQValueRelease(t_boolean);
    return true;
}

bool TQArrayFetchString(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                        TQStringRef &r_value)
{
    TQValueRef t_element;
    // The caller owns the string and must release it. An element that is itself an array gives the
    // empty string and true.
    return FetchElement(array, key, case_sensitive, t_element) && ctxt.convertToString(t_element, r_value);
}

bool TQArrayFetchInteger(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                         int32_t &r_value)
{
    TQValueRef t_element;
    // A present but empty element gives 0 and true, a missing key false, so the answer tells the
    // two apart.
    return FetchElement(array, key, case_sensitive, t_element) && ctxt.convertToInteger(t_element, r_value);
}

bool TQArrayFetchUnsigned(TQExecContext &ctxt, TQArrayRef array, TQNameRef key, bool case_sensitive,
                          uint32_t &r_value)
{
    TQValueRef t_element;
    return FetchElement(array, key, case_sensitive, t_element) && ctxt.convertToUnsigned(t_element, r_value);
}

// ---- exec values ----

void TQExecContext::convertNumericExecValue(uint32_t from_type, const TQExecPayload &from, uint32_t to_type,
                                            TQExecPayload &r_to)
{
    // The result is built in a local, so r_to may be the same payload as from.
    TQExecPayload t_to;
    t_to.bits = 0;
    switch (from_type)
    {
    case kTQExecTypeUInt:
        // Between the two integer types nothing is rounded or limited: unsigned 4294967295 becomes
        // -1, and -1 becomes 4294967295 in the case below. The other pairs go through a double and
        // follow the rounding rules of RealToNumeric.
        if (to_type == kTQExecTypeInt || to_type == kTQExecTypeUInt)
            t_to.uint = from.uint;  // the 32 bits carry over unchanged
        else
            RealToNumeric(double(from.uint), to_type, t_to);
        break;
    case kTQExecTypeInt:
        if (to_type == kTQExecTypeInt || to_type == kTQExecTypeUInt)
            t_to.sint = from.sint;
        else
            RealToNumeric(double(from.sint), to_type, t_to);
        break;
    case kTQExecTypeFloat:
        RealToNumeric(double(from.single), to_type, t_to);
        break;
    default:
        RealToNumeric(from.real, to_type, t_to);
        break;
    }
    r_to = t_to;
}

// Reads the cache and never parses. The text's reference stays with the caller, whereas
// convertTextToNumeric gives it up.
bool TQExecCachedTextToNumeric(TQStringRef text, uint32_t to_type, TQExecPayload &r_to)
{
    double t_real;
    if (!TQStringGetNumericValue(text, t_real))
        return false;
    RealToNumeric(t_real, to_type, r_to);
    return true;
}

bool TQExecContext::convertTextToNumeric(TQStringRef string, uint32_t to_type, TQExecPayload &r_to)
{
    // The string's numeric cache first; a parse fills it (octals off).
    double t_real;
    // The argument comes from an exec payload and may be null or another kind of value; those take
    // the general route, where null is 0.
    bool t_found = string != nullptr && TQValueGetTypeCode(string) == kTQValueTypeCodeString
                       ? StringToReal(string, getConvertOctals(), t_real)
                       : convertToReal(string, t_real);
    if (t_found)
        RealToNumeric(t_real, to_type, r_to);
    // The reference was handed over by the caller, so it is dropped whether or not a number was
    // found. A failure sets the status but records no error code.
    TQValueRelease(string);
    if (!t_found)
        status = kTQExecStatusError;
    return t_found;
}

// Adds only the failed status to TQExecValueMakeValue, which needs no context and can be used
// without one.
bool TQExecContext::convertExecValueToValue(uint32_t type, const TQExecPayload &payload, TQValueRef &r_value)
{
    if (TQExecValueMakeValue(type, payload, r_value))
        return true;
    status = kTQExecStatusError;
    return false;
}

// Borrows the payload: references gain one count and plain data becomes a new value, so the caller
// owns r_value and still owns the payload.
bool TQExecValueMakeValue(uint32_t type, const TQExecPayload &payload, TQValueRef &r_value)
{
    bool t_success;
    switch (type)
    {
    case kTQExecTypeNone:
        r_value = TQValueRetain(kTQNull);
        return true;
    case kTQExecTypeValue:
    case kTQExecTypeBoolean:
    case kTQExecTypeString:
    case kTQExecTypeName:
    case kTQExecTypeData:
    case kTQExecTypeArray:
    case kTQExecTypeNumber:
        // A null reference becomes kTQNull, so a successful result is never a null pointer.
        r_value = TQValueRetain(payload.valueref != nullptr ? payload.valueref : kTQNull);
        return true;
    case kTQExecTypeUInt:
    {
        TQNumberRef t_number;
        t_success = TQNumberCreateWithUnsignedInteger(payload.uint, t_number);
        r_value = t_success ? t_number : nullptr;
        break;
    }
    case kTQExecTypeInt:
    {
        TQNumberRef t_number;
        t_success = TQNumberCreateWithInteger(payload.sint, t_number);
        r_value = t_success ? t_number : nullptr;
        break;
    }
    case kTQExecTypeBool:
        r_value = TQValueRetain(payload.nbool ? kTQTrue : kTQFalse);
        return true;
    case kTQExecTypeDouble:
    case kTQExecTypeFloat:
    {
        TQNumberRef t_number;
        t_success = TQNumberCreateWithReal(type == kTQExecTypeDouble ? payload.real : double(payload.single),
                                           t_number);
        r_value = t_success ? t_number : nullptr;
        break;
    }
    case kTQExecTypeChar:
    {
        TQStringRef t_string;
        t_success = TQStringCreateWithNativeChars(&payload.nchar, 1, t_string);
        r_value = t_success ? t_string : nullptr;
        break;
    }
    case kTQExecTypePoint:
    {
        TQStringRef t_string;
        // Points, colours and rectangles become the comma-separated text that
        // convertValueToExecValue parses for the same types.
        t_success = TQStringFormat(t_string, "%d,%d", payload.point.x, payload.point.y);
        r_value = t_success ? t_string : nullptr;
        break;
    }
    case kTQExecTypeColor:
    {
        TQStringRef t_string;
        // Keeps the high byte of each component: 65535 is written as 255 and 32768 as 128.
        t_success = TQStringFormat(t_string, "%d,%d,%d", payload.color.red >> 8, payload.color.green >> 8,
                                   payload.color.blue >> 8);
        r_value = t_success ? t_string : nullptr;
        break;
    }
    case kTQExecTypeRectangle:
    {
        const TQRectangle &t_rect = payload.rectangle;
        TQStringRef t_string;
        // Writes edges, not a size: x 10, y 20, width 100, height 50 gives "10,20,110,70".
        t_success = TQStringFormat(t_string, "%d,%d,%d,%d", t_rect.x, t_rect.y, t_rect.x + t_rect.width,
                                   t_rect.y + t_rect.height);
        r_value = t_success ? t_string : nullptr;
        break;
    }
    default:
        t_success = false;
        break;
    }
    return t_success;
}

bool TQExecContext::convertValueToExecValue(TQValueRef value, uint32_t to_type, TQExecPayload &r_to)
{
    TQExecPayload t_to;
    t_to.bits = 0;
    bool t_success = false;
    switch (to_type)
    {
    case kTQExecTypeNone:
    case kTQExecTypeValue:
        // Nothing to convert; a none target keeps the value as it is too.
        t_to.valueref = value;
        // The caller's reference moves into r_to, so this path must return before the release at
        // the end of the method.
        r_to = t_to;
        return true;
    case kTQExecTypeBoolean:
        t_success = convertToBoolean(value, t_to.booleanref);
        break;
    case kTQExecTypeString:
        t_success = convertToString(value, t_to.stringref);
        break;
    case kTQExecTypeName:
        t_success = convertToName(value, t_to.nameref);
        break;
    case kTQExecTypeData:
        t_success = convertToData(value, t_to.dataref);
        break;
    case kTQExecTypeArray:
        // Not strict, so a value with text but no elements becomes the empty array instead of
        // failing.
        t_success = convertToArray(value, false, t_to.arrayref);
        break;
    case kTQExecTypeNumber:
        t_success = convertToNumber(value, t_to.numberref);
        break;
    case kTQExecTypeUInt:
    case kTQExecTypeInt:
    case kTQExecTypeDouble:
    case kTQExecTypeFloat:
    {
        // Numbers keep their integer exactly; everything else goes by its real.
        if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
        {
            NumberToNumeric(static_cast<TQNumberRef>(value), to_type, t_to);
            t_success = true;
            break;
        }
        double t_real;
        t_success = convertToReal(value, t_real);
        if (t_success)
            RealToNumeric(t_real, to_type, t_to);
        break;
    }
    case kTQExecTypeBool:
    {
        // kTQTrue is answered without a conversion. The break still leads to the release below,
        // which the consumed value needs.
        if (value == kTQTrue)
        {
            t_to.nbool = true;
            t_success = true;
            break;
        }
        TQBooleanRef t_boolean;
        t_success = convertToBoolean(value, t_boolean);
        if (t_success)
        {
            t_to.nbool = t_boolean == kTQTrue;
            TQValueRelease(t_boolean);
        }
        break;
    }
    case kTQExecTypeChar:
    case kTQExecTypePoint:
    case kTQExecTypeColor:
    case kTQExecTypeRectangle:
    {
        TQStringRef t_string;
        // Leaving here keeps t_success false, so the value is still released and the status set
        // below.
        if (!convertToString(value, t_string))
            break;
        if (to_type == kTQExecTypeChar)
        {
            uindex_t t_length = TQStringGetLength(t_string);
            // One character at most: "ab" fails, and empty text gives character 0.
            t_success = t_length <= 1;
            if (t_success)
                t_to.nchar = t_length == 0 ? char_t(0) : TQStringGetNativeCharAtIndex(t_string, 0);
        }
        else if (to_type == kTQExecTypePoint)
            t_success = TQStringToPointCoordinates(t_string, t_to.point.x, t_to.point.y);
        else if (to_type == kTQExecTypeColor)
            t_success = TQColorParseNoName(t_string, t_to.color);
        else
        {
            int16_t t_left, t_top, t_right, t_bottom;
            t_success = TQStringToRectangleCoordinates(t_string, t_left, t_top, t_right, t_bottom);
            // Sides are at least 1 here, unlike in tryConvertToRectangle: "10,10,5,40" gives width
            // 1 and height 30.
            if (t_success)
                t_to.rectangle = TQRectangle{t_left, t_top,
                                             uint16_t(t_right > t_left ? t_right - t_left : 1),
                                             uint16_t(t_bottom > t_top ? t_bottom - t_top : 1)};
        }
        TQValueRelease(t_string);
        break;
    }
    default:
        break;
    }
    // The result holds its own reference by now, so the consumed value can go, on failure too.
    // r_to is written only on success.
    if (value != nullptr)
        TQValueRelease(value);
    if (!t_success)
    {
        status = kTQExecStatusError;
        return false;
    }
    r_to = t_to;
    return true;
}

bool TQExecContext::convertExecValue(uint32_t from_type, TQExecPayload &x_from, uint32_t to_type,
                                     TQExecPayload &r_to)
{
    // With equal types the payload moves without any count changing. Clearing x_from keeps its
    // holder from releasing the same reference again. A none payload may still carry a value,
    // which is released and replaced by kTQNull.
    if (from_type == to_type)
    {
        if (from_type == kTQExecTypeNone)
        {
            if (x_from.valueref != nullptr)
                TQValueRelease(x_from.valueref);
            r_to.bits = 0;
            r_to.valueref = TQValueRetain(kTQNull);
        }
        else
            r_to = x_from;
        x_from.bits = 0;
        return true;
    }

    // A name's text is the string it holds (literals are names).
    if (from_type == kTQExecTypeName && to_type == kTQExecTypeString)
    {
        TQNameRef t_name = x_from.nameref;
        x_from.bits = 0;
        r_to.bits = 0;
        if (t_name == nullptr)
        {
            r_to.stringref = TQValueRetain(kTQEmptyString);
            return true;
        }
        // The string is retained before the name is released, as the name may hold its last
        // reference.
        r_to.stringref = TQValueRetain(TQNameGetString(t_name));
        TQValueRelease(t_name);
        return true;
    }

    // A real's text, as its number value would give it, without making one.
    if (from_type == kTQExecTypeDouble && to_type == kTQExecTypeString)
    {
        double t_real = x_from.real;
        x_from.bits = 0;
        r_to.bits = 0;
        if (formatReal(t_real, r_to.stringref))
            return true;
        status = kTQExecStatusError;
        return false;
    }

    if (TQExecValueTypeIsNumber(to_type))
    {
        if (TQExecValueTypeIsNumber(from_type))
        {
            // Numeric payloads own nothing, so x_from needs no release.
            convertNumericExecValue(from_type, x_from, to_type, r_to);
            return true;
        }
        if (from_type == kTQExecTypeString || from_type == kTQExecTypeName)
        {
            // convertTextToNumeric consumes a string, so a name's borrowed string is retained
            // first, and only then is the name released.
            TQStringRef t_string = from_type == kTQExecTypeString
                                       ? x_from.stringref
                                       : static_cast<TQStringRef>(TQValueRetain(TQNameGetString(x_from.nameref)));
            if (from_type == kTQExecTypeName)
                TQValueRelease(x_from.nameref);
            x_from.bits = 0;
            return convertTextToNumeric(t_string, to_type, r_to);
        }
    }

    // Every remaining pair goes by way of a value. An unsigned 5 to a string becomes the number 5,
    // then "5"; a point 3,4 to a number becomes the text "3,4" and is then parsed.
    TQValueRef t_value;
    bool t_made = convertExecValueToValue(from_type, x_from, t_value);
    // The types up to kTQExecTypeNumber are the ones that hold references. The value made above
    // has its own count, so the source's count is dropped here, even if nothing was made.
    if (from_type <= kTQExecTypeNumber && x_from.valueref != nullptr)
        TQValueRelease(x_from.valueref);
    x_from.bits = 0;
    // A context that had already failed stops here too, although the value was made; that is why
    // it may need releasing. A status such as not handled becomes error.
    if (!t_made || isFailed())
    {
        if (t_made)
            TQValueRelease(t_value);
        status = kTQExecStatusError;
        return false;
    }
    // The reference to t_value passes on to this call, which releases it or moves it into r_to.
    return convertValueToExecValue(t_value, to_type, r_to);
}
