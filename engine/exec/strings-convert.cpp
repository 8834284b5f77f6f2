#include "engine/exec/strings-convert.h"

#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/number.h"
#include "foundation/string-chars.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <cstring>

namespace
{

constexpr uint16_t kErrorByteToNum = 667;
constexpr uint16_t kErrorTextDecodeName = 833;
constexpr uint16_t kErrorTextDecodeBytes = 834;
constexpr uint16_t kErrorTextEncodeName = 836;
constexpr uint16_t kErrorTextEncodeText = 837;
constexpr uint16_t kErrorNormalizeForm = 838;

// Searched in this order; the first equal reduced name wins.
const struct
{
    const char *name;
    TQStringEncoding encoding;
} kEncodingNames[] = {
    {"ascii", kTQStringEncodingASCII},     {"iso88591", kTQStringEncodingISO8859_1},
    {"macroman", kTQStringEncodingMacRoman}, {"native", kTQStringEncodingNative},
    {"utf16", kTQStringEncodingUTF16},     {"utf16be", kTQStringEncodingUTF16BE},
    {"utf16le", kTQStringEncodingUTF16LE}, {"utf32", kTQStringEncodingUTF32},
    {"utf32be", kTQStringEncodingUTF32BE}, {"utf32le", kTQStringEncodingUTF32LE},
    {"utf8", kTQStringEncodingUTF8},       {"cp1252", kTQStringEncodingWindows1252},
};

// The longest table name; a reduced name beyond it matches nothing.
constexpr size_t kReducedNameLimit = 16;

void Fail(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

// The one-unit string, or failure status.
bool MakeUnitString(TQExecContext &ctxt, const unichar_t *units, uindex_t count, TQStringRef &r_result)
{
    if (TQStringCreateWithChars(units, count, r_result))
        return true;
    Fail(ctxt);
    return false;
}

// The native code of a text that is one character: a single unit, or one
// that composes to a single unit.
bool SingleNativeChar(TQStringRef text, char_t &r_char)
{
    uindex_t t_length = TQStringGetLength(text);
    if (t_length == 1)
    {
        r_char = TQUnicodeNativeCharFromUnit(TQStringGetCharAtIndex(text, 0));
        return true;
    }
    if (t_length == 0)
        return false;
    TQStringRef t_composed;
    if (!TQStringNormalizedCopyNFC(text, t_composed))
        return false;
    bool t_single = TQStringGetLength(t_composed) == 1;
    if (t_single)
        r_char = TQUnicodeNativeCharFromUnit(TQStringGetCharAtIndex(t_composed, 0));
    TQValueRelease(t_composed);
    return t_single;
}

void MapCase(TQExecContext &ctxt, TQStringRef text, bool upper, TQStringRef &r_result)
{
    TQStringRef t_copy;
    if (!TQStringMutableCopy(text, t_copy))
    {
        Fail(ctxt);
        return;
    }
    bool t_done = upper ? TQStringUppercase(t_copy, g_text_locales[0]) : TQStringLowercase(t_copy, g_text_locales[0]);
    if (!t_done || !TQStringCopyAndRelease(t_copy, r_result))
    {
        if (!t_done)
            TQValueRelease(t_copy);
        Fail(ctxt);
    }
}

}  // namespace

bool TQStringsLookupEncoding(TQStringRef name, TQStringEncoding &r_encoding)
{
    char t_reduced[kReducedNameLimit + 1];
    size_t t_length = 0;
    bool t_in_digits = false;
    uindex_t t_count = TQStringGetLength(name);
    for (uindex_t i = 0; i < t_count; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(name, i);
        char t_keep = 0;
        if (t_unit >= 129)
            t_in_digits = false;
        else if ((t_unit >= 'a' && t_unit <= 'z') || (t_unit >= 'A' && t_unit <= 'Z'))
        {
            t_keep = char(t_unit | 0x20);
            t_in_digits = false;
        }
        else if (t_unit >= '1' && t_unit <= '9')
        {
            t_keep = char(t_unit);
            t_in_digits = true;
        }
        else if (t_unit == '0' && t_in_digits)
            t_keep = '0';
        if (t_keep == 0)
            continue;
        if (t_length == kReducedNameLimit)
            return false;
        t_reduced[t_length++] = t_keep;
    }
    t_reduced[t_length] = 0;
    for (const auto &t_entry : kEncodingNames)
        if (std::strcmp(t_entry.name, t_reduced) == 0)
        {
            r_encoding = t_entry.encoding;
            return true;
        }
    return false;
}

void TQStringsEvalToLower(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result)
{
    MapCase(ctxt, text, false, r_result);
}

void TQStringsEvalToUpper(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result)
{
    MapCase(ctxt, text, true, r_result);
}

void TQStringsEvalNumToChar(TQExecContext &ctxt, uint32_t number, TQValueRef &r_result)
{
    if (ctxt.getUseUnicode())
    {
        uint16_t t_unit = uint16_t(number);
        uint8_t t_bytes[2];
        std::memcpy(t_bytes, &t_unit, 2);
        TQDataRef t_data;
        if (!TQDataCreateWithBytes(t_bytes, 2, t_data))
            return Fail(ctxt);
        r_result = t_data;
        return;
    }
    char_t t_char = char_t(number & 0xFF);
    TQStringRef t_string;
    if (!TQStringCreateWithNativeChars(&t_char, 1, t_string))
        return Fail(ctxt);
    r_result = t_string;
}

void TQStringsEvalNumToNativeChar(TQExecContext &ctxt, uint32_t number, TQStringRef &r_result)
{
    char_t t_char = number >= 256 ? char_t('?') : char_t(number);
    if (!TQStringCreateWithNativeChars(&t_char, 1, r_result))
        Fail(ctxt);
}

void TQStringsEvalNumToCodepoint(TQExecContext &ctxt, uint32_t number, TQStringRef &r_result)
{
    unichar_t t_units[2];
    uindex_t t_count = 1;
    if (number > 0x10FFFF)
        t_units[0] = 0xFFFD;
    else if (number < 0x10000)
        t_units[0] = unichar_t(number);
    else
    {
        t_units[0] = unichar_t((number >> 10) + 0xD7C0);
        t_units[1] = unichar_t((number & 0x3FF) | 0xDC00);
        t_count = 2;
    }
    MakeUnitString(ctxt, t_units, t_count, r_result);
}

void TQStringsEvalCharToNum(TQExecContext &ctxt, TQValueRef value, TQValueRef &r_result)
{
    TQDataRef t_data;
    if (!ctxt.convertToData(value, t_data))
        return Fail(ctxt);
    uindex_t t_length = TQDataGetLength(t_data);
    const uint8_t *t_bytes = TQDataGetBytePtr(t_data);
    if (t_length == 0)
    {
        TQValueRelease(t_data);
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    uint32_t t_number;
    if (!ctxt.getUseUnicode())
        t_number = t_bytes[0];
    else if (t_length < 2)
        t_number = UINT32_MAX;
    else
    {
        uint16_t t_unit;
        std::memcpy(&t_unit, t_bytes, 2);
        t_number = t_unit;
    }
    TQValueRelease(t_data);
    TQNumberRef t_result;
    if (!TQNumberCreateWithUnsignedInteger(t_number, t_result))
        return Fail(ctxt);
    r_result = t_result;
}

void TQStringsEvalNativeCharToNum(TQExecContext &ctxt, TQStringRef text, uint32_t &r_result)
{
    if (TQStringIsEmpty(text))
    {
        r_result = 0;
        return;
    }
    char_t t_char;
    if (!SingleNativeChar(text, t_char))
        return Fail(ctxt);
    r_result = t_char;
}

void TQStringsEvalCodepointToNum(TQExecContext &ctxt, TQStringRef text, uint32_t &r_result)
{
    uindex_t t_length = TQStringGetLength(text);
    if (t_length == 0)
        r_result = 0;
    else if (t_length == 1)
        r_result = TQStringGetCharAtIndex(text, 0);
    else if (t_length == 2 && TQStringIsValidSurrogatePair(text, 0))
        r_result = TQStringGetCodepointAtIndex(text, 0);
    else
        Fail(ctxt);
}

void TQStringsEvalNumToByte(TQExecContext &ctxt, int32_t number, TQDataRef &r_result)
{
    uint8_t t_byte = uint8_t(uint32_t(number) & 0xFF);
    if (!TQDataCreateWithBytes(&t_byte, 1, r_result))
        Fail(ctxt);
}

void TQStringsEvalByteToNum(TQExecContext &ctxt, TQStringRef text, int32_t &r_result)
{
    if (TQStringIsEmpty(text))
    {
        r_result = 0;
        return;
    }
    char_t t_char;
    if (!SingleNativeChar(text, t_char))
        return ctxt.throwError(kErrorByteToNum);
    r_result = t_char;
}

void TQStringsEvalTextDecode(TQExecContext &ctxt, TQStringRef encoding_name, TQDataRef data, TQStringRef &r_result)
{
    TQStringEncoding t_encoding;
    if (!TQStringsLookupEncoding(encoding_name, t_encoding))
        return ctxt.throwError(kErrorTextDecodeName);
    if (!TQStringDecode(data, t_encoding, false, r_result))
        ctxt.throwError(kErrorTextDecodeBytes);
}

void TQStringsEvalTextEncode(TQExecContext &ctxt, TQStringRef encoding_name, TQStringRef text, TQDataRef &r_result)
{
    TQStringEncoding t_encoding;
    if (!TQStringsLookupEncoding(encoding_name, t_encoding))
        return ctxt.throwError(kErrorTextEncodeName);
    if (!TQStringEncode(text, t_encoding, false, r_result))
        ctxt.throwError(kErrorTextEncodeText);
}

void TQStringsEvalNormalizeText(TQExecContext &ctxt, TQStringRef text, TQStringRef form, TQStringRef &r_result)
{
    static const char *const kForms[] = {"NFC", "NFD", "NFKC", "NFKD"};
    static bool (*const kNormalize[])(TQStringRef, TQStringRef &) = {
        TQStringNormalizedCopyNFC, TQStringNormalizedCopyNFD, TQStringNormalizedCopyNFKC,
        TQStringNormalizedCopyNFKD};
    for (size_t i = 0; i < 4; i++)
        if (TQStringIsEqualToCString(form, kForms[i], kTQStringCompareCaselessNormalized))
        {
            if (!kNormalize[i](text, r_result))
                Fail(ctxt);
            return;
        }
    ctxt.throwError(kErrorNormalizeForm);
}

void TQStringsEvalBidiDirection(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result)
{
    if (!TQStringCopy(TQSTR(TQStringResolvesLeftToRight(text) ? "ltr" : "rtl"), r_result))
        Fail(ctxt);
}
