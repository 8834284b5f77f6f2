// The two array forms of stack files older than the typed values.
#include "engine/objects/object/stackfile-arrays.h"

#include "engine/runtime/number-format.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>
#include <new>
#include <string>

namespace
{

// Saves arrays to and loads them from two byte layouts, and measures arrays and joins their keys.
// The legacy layout is a header word followed by key and value texts; it has no place for a
// value's kind, so everything comes back as a string. The typed layout is a count, records that
// each open with a kind byte, and an end byte; SaveTyped and LoadTyped recurse for nested arrays.
// RecordLength and TQArrayMeasureTyped call each other to predict what SaveTyped writes, so the
// three must change together. A load that fails leaves the entries already stored in the array.
constexpr uint32_t kLegacyWideValues = 0x40000000;
// The header holds the entry count in its low 30 bits and the width flag above them: 0x40000003
// announces three entries whose value lengths take 4 bytes each.
constexpr uint32_t kLegacyCountMask = 0x3FFFFFFF;

// The kind bytes are part of the stored layout, so their values must stay. LoadTyped refuses
// anything above kKindArray, so a new kind with a higher value needs that check widened too.
constexpr uint8_t kKindEnd = 0;
constexpr uint8_t kKindEmpty = 1;
constexpr uint8_t kKindText = 2;
constexpr uint8_t kKindNumber = 3;
// Read exactly as kKindNumber; SaveTyped does not write it.
constexpr uint8_t kKindOldNumber = 4;
constexpr uint8_t kKindArray = 5;

bool IsArray(TQValueRef value)
{
    return TQValueGetTypeCode(value) == kTQValueTypeCodeArray;
}

// An empty array does not count as nested here: SaveTyped writes it as a text of length 0, and it
// loads back as an empty string.
bool IsNestedArray(TQValueRef value)
{
    return IsArray(value) && !TQArrayIsEmpty(static_cast<TQArrayRef>(value));
}

// The native bytes of a string (lossy for characters beyond the native set).
bool NativeBytes(TQStringRef string, std::string &r_bytes)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToBytes(string, kTQStringEncodingNative, false, t_bytes, t_count))
        return false;
    r_bytes.assign(reinterpret_cast<const char *>(t_bytes), t_count);
    // The converter allocated the buffer, and it is freed here once the bytes are copied, so
    // callers own nothing but the std::string.
    TQMemoryDeallocate(t_bytes);
    return true;
}

// A value as the legacy form's text; false for kinds without one.
bool ValueText(TQValueRef value, std::string &r_text)
{
    // Both layouts use this text, but the typed one stores numbers, nulls and non-empty arrays in
    // their own way, so those cases matter to the legacy form or to a key's neighbours only there.
    // Booleans have no kind of their own and become the words "true" and "false" in both.
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        r_text.clear();
        return true;
    case kTQValueTypeCodeBoolean:
        r_text = value == kTQTrue ? "true" : "false";
        return true;
    case kTQValueTypeCodeNumber:
    {
        TQStringRef t_string;
        if (!TQRealFormat(TQNumberFetchAsReal(static_cast<TQNumberRef>(value)), 8, 6, 0, t_string))
            return false;
        bool t_ok = NativeBytes(t_string, r_text);
        TQValueRelease(t_string);
        return t_ok;
    }
    case kTQValueTypeCodeName:
        return NativeBytes(TQNameGetString(static_cast<TQNameRef>(value)), r_text);
    case kTQValueTypeCodeString:
        return NativeBytes(static_cast<TQStringRef>(value), r_text);
    case kTQValueTypeCodeData:
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        // Data goes out byte for byte, without the native conversion that strings and names pass
        // through.
        r_text.assign(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
        return true;
    }
    case kTQValueTypeCodeArray:
        // Only empty arrays reach here (as text) in the typed form.
        r_text.clear();
        return true;
    default:
        return false;
    }
}

bool KeyBytes(TQNameRef key, std::string &r_bytes)
{
    return NativeBytes(TQNameGetString(key), r_bytes);
}

// Stores the bytes as a string under the key. The string made here is released whether or not the
// store worked; the key stays the caller's to release.
uint32_t StoreNative(TQArrayRef array, TQNameRef key, const char *bytes, uindex_t count)
{
    TQStringRef t_string;
    if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(bytes), count, t_string))
        return kTQStreamStatusError;
    bool t_ok = TQArrayStoreValue(array, true, key, t_string);
    TQValueRelease(t_string);
    return t_ok ? kTQStreamStatusSuccess : kTQStreamStatusError;
}

}  // namespace

// ---- the legacy form ----

uint32_t TQArraySaveLegacy(TQArrayRef array, TQFileHandle *handle)
{
    // The first pass only gathers what the header must say before any entry is written: the number
    // of entries and whether one needs a wide length. Both passes must skip the same elements, or
    // the count would not match the entries that follow.
    uint32_t t_count = 0;
    bool t_wide = false;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        if (IsArray(t_value))
            continue;
        t_count++;
        TQValueTypeCode t_code = TQValueGetTypeCode(t_value);
        // One long value switches every entry to 4-byte lengths. A length of 65535 still fits the
        // 2-byte form; 65536 does not.
        if ((t_code == kTQValueTypeCodeString && TQStringGetLength(static_cast<TQStringRef>(t_value)) > 0xFFFF) ||
            (t_code == kTQValueTypeCodeData && TQDataGetLength(static_cast<TQDataRef>(t_value)) > 0xFFFF))
            t_wide = true;
    }
    uint32_t t_status = TQFileHandleWriteUInt32((t_count & kLegacyCountMask) | (t_wide ? kLegacyWideValues : 0), handle);
    t_cursor = 0;
    while (t_status == kTQStreamStatusSuccess && TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        if (IsArray(t_value))
            continue;
        std::string t_key_bytes, t_text;
        if (!KeyBytes(t_key, t_key_bytes) || !ValueText(t_value, t_text))
            return kTQStreamStatusError;
        // The length byte counts the closing zero as well, so 254 key bytes give 255, the largest
        // value it can hold. A key of 300 bytes is cut to its first 254.
        if (t_key_bytes.size() > 254)
            t_key_bytes.resize(254);
        t_status = TQFileHandleWriteUInt8(uint8_t(t_key_bytes.size() + 1), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWrite(t_key_bytes.data(), 1, uindex_t(t_key_bytes.size()), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt8(0, handle);
        if (t_status != kTQStreamStatusSuccess)
            break;
        // Strings of native text are measured in characters, which are bytes.
        if (!t_wide && t_text.size() > 0xFFFF)
            return kTQStreamStatusError;
        // The value has a length but no closing zero, unlike the key: with narrow lengths, "hi" is
        // written as a 16-bit 2 and two bytes.
        t_status = t_wide ? TQFileHandleWriteUInt32(uint32_t(t_text.size()), handle)
                          : TQFileHandleWriteUInt16(uint16_t(t_text.size()), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWrite(t_text.data(), 1, uindex_t(t_text.size()), handle);
    }
    // A failure of any sort is reported as the one error status; whatever was written before it
    // stays in the file.
    return t_status == kTQStreamStatusSuccess ? t_status : kTQStreamStatusError;
}

uint32_t TQArrayLoadLegacy(TQArrayRef array, TQFileHandle *handle)
{
    uint32_t t_header;
    if (TQFileHandleReadUInt32(t_header, handle) != kTQStreamStatusSuccess)
        return kTQStreamStatusError;
    // The size in bytes of the length in front of each value, the same for all entries of the
    // array.
    uint32_t t_width = (t_header & kLegacyWideValues) != 0 ? 4 : 2;
    // The count is not trusted for anything but the loop: each entry is read
    // on its own and a false count ends at the end of the input.
    for (uint32_t i = t_header & kLegacyCountMask; i > 0; i--)
    {
        char *t_key_bytes = nullptr;
        uindex_t t_key_length = 0;
        // The key's length byte includes its closing zero, the value's length does not, which is
        // why the two reads pass different flags.
        if (TQFileHandleReadCStringBytes(1, true, true, t_key_bytes, t_key_length, handle) != kTQStreamStatusSuccess)
            return kTQStreamStatusError;
        TQNameRef t_key;
        bool t_ok = TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_key_bytes), t_key_length, t_key);
        delete[] t_key_bytes;
        if (!t_ok)
            return kTQStreamStatusError;
        char *t_value_bytes = nullptr;
        uindex_t t_value_length = 0;
        uint32_t t_status = TQFileHandleReadCStringBytes(t_width, false, false, t_value_bytes, t_value_length, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = StoreNative(array, t_key, t_value_bytes, t_value_length);
        // Buffer and key are given up before the status is looked at, so a failed read or store
        // leaks neither. The pointer starts as null, which delete[] accepts.
        delete[] t_value_bytes;
        TQValueRelease(t_key);
        if (t_status != kTQStreamStatusSuccess)
            return kTQStreamStatusError;
    }
    return kTQStreamStatusSuccess;
}

// ---- the typed form ----

namespace
{

// The length stored in a record: its own 4 bytes, the key, the closing zero and the payload, but
// not the kind byte before it. Key "a" with the text "hi" gives 4 + 1 + 1 + 4 + 2 = 12; with a
// number it gives 4 + 1 + 1 + 8 = 14. r_ok is only ever set to false, so the caller must start it
// as true.
uint32_t RecordLength(TQNameRef key, TQValueRef value, bool &r_ok)
{
    std::string t_key;
    if (!KeyBytes(key, t_key))
        r_ok = false;
    uint32_t t_length = 4 + uint32_t(t_key.size()) + 1;
    // A nested array's payload is a complete typed array with its own count and end byte, measured
    // with all its elements.
    if (IsNestedArray(value))
        return t_length + TQArrayMeasureTyped(static_cast<TQArrayRef>(value), false);
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        return t_length;
    case kTQValueTypeCodeNumber:
        return t_length + 8;
    default:
    {
        std::string t_text;
        if (!ValueText(value, t_text))
            r_ok = false;
        return t_length + 4 + uint32_t(t_text.size());
    }
    }
}

uint32_t SaveTyped(TQArrayRef array, bool arrays_only, TQObjectOutputStream &stream)
{
    // The count covers all elements, including those arrays_only leaves out below. LoadTyped reads
    // past it and relies on the end byte instead.
    uint32_t t_status = stream.writeU32(TQArrayGetCount(array));
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (t_status == kTQStreamStatusSuccess && TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        bool t_nested = IsNestedArray(t_value);
        if (arrays_only && !IsArray(t_value))
            continue;
        bool t_ok = true;
        // The length comes ahead of the key and payload, and so has to be worked out before they
        // are written. Conversion failures show up here, before any byte of this record is out.
        uint32_t t_length = RecordLength(t_key, t_value, t_ok);
        if (!t_ok)
            return kTQStreamStatusError;
        TQValueTypeCode t_code = TQValueGetTypeCode(t_value);
        // The order of the tests matters: a non-empty array must be caught first, since kKindText
        // takes everything left over, including booleans, names, data and empty arrays.
        uint8_t t_kind = t_nested ? kKindArray
                         : t_code == kTQValueTypeCodeNull ? kKindEmpty
                         : t_code == kTQValueTypeCodeNumber ? kKindNumber
                                                            : kKindText;
        std::string t_key_bytes;
        (void)KeyBytes(t_key, t_key_bytes);
        t_status = stream.writeU8(t_kind);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU32(t_length);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeBytes(t_key_bytes.data(), uint32_t(t_key_bytes.size()));
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU8(0);
        if (t_status != kTQStreamStatusSuccess)
            break;
        switch (t_kind)
        {
        case kKindArray:
            // The arrays_only filter applies to the outermost array alone; a nested array is saved
            // with all its elements.
            t_status = SaveTyped(static_cast<TQArrayRef>(t_value), false, stream);
            break;
        case kKindNumber:
            t_status = stream.writeReal64(TQNumberFetchAsReal(static_cast<TQNumberRef>(t_value)));
            break;
        case kKindText:
        {
            std::string t_text;
            if (!ValueText(t_value, t_text))
                return kTQStreamStatusError;
            t_status = stream.writeU32(uint32_t(t_text.size()));
            if (t_status == kTQStreamStatusSuccess)
                t_status = stream.writeBytes(t_text.data(), uint32_t(t_text.size()));
            break;
        }
        default:
            break;
        }
    }
    // The end byte is what stops LoadTyped, so it is written even for an array without records.
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.writeU8(kKindEnd);
    return t_status;
}

uint32_t LoadTyped(TQArrayRef array, TQObjectInputStream &stream, uint32_t depth)
{
    // The depth starts at 0 and grows by one per nested array, so input cannot drive the recursion
    // past the limit.
    if (depth >= kTQStreamValueDepthLimit)
        return kTQStreamStatusError;
    uint32_t t_count;
    if (stream.readU32(t_count) != kTQStreamStatusSuccess)
        return kTQStreamStatusError;
    for (;;)
    {
        uint8_t t_kind;
        uint32_t t_length;
        if (stream.readU8(&t_kind) != kTQStreamStatusSuccess)
            return kTQStreamStatusError;
        if (t_kind == kKindEnd)
            return kTQStreamStatusSuccess;
        // The record length is read to move past it and is not used otherwise; the kind alone
        // decides how the payload is read.
        if (t_kind > kKindArray || stream.readU32(t_length) != kTQStreamStatusSuccess)
            return kTQStreamStatusError;
        TQNameRef t_key;
        if (stream.readNameRef(t_key, false) != kTQStreamStatusSuccess)
            return kTQStreamStatusError;
        uint32_t t_status = kTQStreamStatusSuccess;
        TQValueRef t_value = nullptr;
        switch (t_kind)
        {
        case kKindEmpty:
            // A null value is saved as this kind and therefore comes back as the empty string, not
            // as null.
            t_value = TQValueRetain(kTQEmptyString);
            break;
        case kKindText:
        {
            uint32_t t_bytes;
            t_status = stream.readU32(t_bytes);
            // A count the block cannot hold is false; refuse it first.
            if (t_status == kTQStreamStatusSuccess && t_bytes > stream.available())
                t_status = kTQStreamStatusError;
            char_t *t_chars = nullptr;
            if (t_status == kTQStreamStatusSuccess)
            {
                // At least one element is allocated, so a text of length 0 takes the same path as
                // the others.
                t_chars = new (std::nothrow) char_t[t_bytes != 0 ? t_bytes : 1];
                if (t_chars == nullptr)
                    t_status = kTQStreamStatusError;
            }
            if (t_status == kTQStreamStatusSuccess)
                t_status = stream.readBytes(t_chars, t_bytes);
            TQStringRef t_string;
            if (t_status == kTQStreamStatusSuccess)
            {
                if (TQStringCreateWithNativeChars(t_chars, t_bytes, t_string))
                    t_value = t_string;
                else
                    t_status = kTQStreamStatusError;
            }
            delete[] t_chars;
            break;
        }
        case kKindNumber:
        case kKindOldNumber:
        {
            double t_real;
            t_status = stream.readReal64(t_real);
            TQNumberRef t_number;
            if (t_status == kTQStreamStatusSuccess)
            {
                if (TQNumberCreateWithReal(t_real, t_number))
                    t_value = t_number;
                else
                    t_status = kTQStreamStatusError;
            }
            break;
        }
        case kKindArray:
        {
            TQArrayRef t_nested;
            if (!TQArrayCreateMutable(t_nested))
            {
                t_status = kTQStreamStatusError;
                break;
            }
            // Handed to t_value before the recursion so that the shared release below frees the
            // nested array even when loading it fails. It is stored in its parent only once it is
            // complete.
            t_value = t_nested;
            t_status = LoadTyped(t_nested, stream, depth + 1);
            break;
        }
        default:
            t_status = kTQStreamStatusError;
            break;
        }
        if (t_status == kTQStreamStatusSuccess && !TQArrayStoreValue(array, true, t_key, t_value))
            t_status = kTQStreamStatusError;
        // The reference made above is dropped on success and failure alike; t_value is still null
        // when the payload failed before a value was made.
        if (t_value != nullptr)
            TQValueRelease(t_value);
        TQValueRelease(t_key);
        if (t_status != kTQStreamStatusSuccess)
            return kTQStreamStatusError;
    }
}

}  // namespace

uint32_t TQArraySaveTyped(TQArrayRef array, bool arrays_only, TQObjectOutputStream &stream)
{
    uint32_t t_status = SaveTyped(array, arrays_only, stream);
    // Any other failure status of the stream is turned into the error status here.
    return t_status == kTQStreamStatusSuccess ? t_status : kTQStreamStatusError;
}

uint32_t TQArrayLoadTyped(TQArrayRef array, TQObjectInputStream &stream)
{
    return LoadTyped(array, stream, 0);
}

uint32_t TQArrayMeasureTyped(TQArrayRef array, bool arrays_only)
{
    // The 0 means that there is nothing worth saving, not a size: TQArraySaveTyped would still
    // write the count and the end byte for such an array.
    if (arrays_only && !TQArrayHasNestedArrays(array))
        return 0;
    // Four bytes of count and one end byte, so an empty array measures 5. An array holding only
    // "a" with the text "hi" measures 5 + 1 + 12 = 18.
    uint32_t t_size = 5;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        if (arrays_only && !IsArray(t_value))
            continue;
        bool t_ok = true;
        // The extra 1 is the kind byte, which RecordLength leaves out.
        t_size += 1 + RecordLength(t_key, t_value, t_ok);
    }
    return t_size;
}

bool TQArrayHasNestedArrays(TQArrayRef array)
{
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
        if (IsArray(t_value))
            return true;
    return false;
}

bool TQArrayJoinKeys(TQArrayRef array, char_t delimiter, TQStringRef &r_string)
{
    TQStringRef t_text;
    if (!TQStringCreateMutable(0, t_text))
        return false;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    bool t_first = true;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        // The delimiter goes in front of each key but the first, so keys a and b with a comma give
        // "a,b" and an empty array gives an empty string.
        if ((!t_first && !TQStringAppendNativeChar(t_text, delimiter)) ||
            !TQStringAppend(t_text, TQNameGetString(t_key)))
        {
            TQValueRelease(t_text);
            return false;
        }
        t_first = false;
    }
    if (!TQStringCopyAndRelease(t_text, r_string))
    {
        // On failure the mutable text still belongs to this method and must be released; on
        // success the call has taken it.
        TQValueRelease(t_text);
        return false;
    }
    return true;
}
