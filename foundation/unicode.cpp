#include "foundation/unicode.h"

#include "foundation/memory.h"

#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/unorm2.h>

static const UNormalizer2 *s_nfc_normalizer = nullptr;

bool TQUnicodeInitialize()
{
    // The system's ICU data library is linked in, so ICU finds its data
    // itself; u_init only has to load it and say whether that worked.
    UErrorCode t_status = U_ZERO_ERROR;
    u_init(&t_status);
    if (U_FAILURE(t_status))
        return false;

    s_nfc_normalizer = unorm2_getNFCInstance(&t_status);
    if (U_FAILURE(t_status) || s_nfc_normalizer == nullptr)
        return false;

    return true;
}

void TQUnicodeFinalize()
{
    // ICU's caches live until the process ends; the NFC instance belongs to ICU.
}

bool TQUnicodeHasBinaryProperty(codepoint_t codepoint, TQUnicodeProperty property)
{
    if (property > kTQUnicodePropertyLastBinary)
        return false;
    return u_hasBinaryProperty(static_cast<UChar32>(codepoint), static_cast<UProperty>(property)) != 0;
}

codepoint_t TQUnicodeMapCodepoint(codepoint_t codepoint, TQUnicodeProperty property)
{
    UChar32 t_char = static_cast<UChar32>(codepoint);
    switch (property)
    {
        case kTQUnicodePropertyBidiMirroringGlyph:
            return static_cast<codepoint_t>(u_charMirror(t_char));
        case kTQUnicodePropertySimpleCaseFolding:
            return static_cast<codepoint_t>(u_foldCase(t_char, U_FOLD_CASE_DEFAULT));
        case kTQUnicodePropertySimpleLowercaseMapping:
            return static_cast<codepoint_t>(u_tolower(t_char));
        case kTQUnicodePropertySimpleTitlecaseMapping:
            return static_cast<codepoint_t>(u_totitle(t_char));
        case kTQUnicodePropertySimpleUppercaseMapping:
            return static_cast<codepoint_t>(u_toupper(t_char));
        case kTQUnicodePropertyBidiPairedBracket:
            return static_cast<codepoint_t>(u_getBidiPairedBracket(t_char));
        default:
            return kTQUnicodeNoCodepoint;
    }
}

bool TQUnicodeIsWhitespace(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyWhiteSpace);
}

static bool IsHangulClass(int32_t gcb)
{
    return gcb == U_GCB_L || gcb == U_GCB_V || gcb == U_GCB_T || gcb == U_GCB_LV || gcb == U_GCB_LVT;
}

static bool IsBreakingControl(int32_t gcb)
{
    return gcb == U_GCB_CONTROL || gcb == U_GCB_CR || gcb == U_GCB_LF;
}

bool TQUnicodeIsGraphemeClusterBoundary(codepoint_t before, codepoint_t after)
{
    int32_t p = u_getIntPropertyValue(static_cast<UChar32>(before), UCHAR_GRAPHEME_CLUSTER_BREAK);
    int32_t q = u_getIntPropertyValue(static_cast<UChar32>(after), UCHAR_GRAPHEME_CLUSTER_BREAK);

    // Controls break on both sides; CR LF is deliberately not joined.
    if (IsBreakingControl(p) || IsBreakingControl(q))
        return true;

    if (IsHangulClass(p) && IsHangulClass(q))
    {
        if (p == U_GCB_L && (q == U_GCB_L || q == U_GCB_V || q == U_GCB_LV || q == U_GCB_LVT))
            return false;
        if ((p == U_GCB_LV || p == U_GCB_V) && (q == U_GCB_V || q == U_GCB_T))
            return false;
        if ((p == U_GCB_LVT || p == U_GCB_T) && q == U_GCB_T)
            return false;
    }

    // Regional indicators join pairwise without counting; no emoji rules.
    if (q == U_GCB_EXTEND || q == U_GCB_SPACING_MARK || p == U_GCB_PREPEND)
        return false;
    if (p == U_GCB_REGIONAL_INDICATOR && q == U_GCB_REGIONAL_INDICATOR)
        return false;

    return true;
}

bool TQUnicodeNormalizeToNFCInBuffer(const unichar_t *chars, uindex_t count, unichar_t *r_buffer, uindex_t capacity, uindex_t &r_count)
{
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = unorm2_normalize(s_nfc_normalizer, chars, static_cast<int32_t>(count), r_buffer, static_cast<int32_t>(capacity), &t_status);
    if (U_FAILURE(t_status))
        return false;
    r_count = static_cast<uindex_t>(t_length);
    return true;
}

bool TQUnicodeNormalizeToNFC(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    // Measure first: NFC may lengthen as well as shorten the text.
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = unorm2_normalize(s_nfc_normalizer, chars, static_cast<int32_t>(count), nullptr, 0, &t_status);
    if (t_status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(t_status))
        return false;

    unichar_t *t_buffer;
    if (!TQMemoryAllocate((static_cast<size_t>(t_length) + 1) * sizeof(unichar_t), t_buffer))
        return false;

    t_status = U_ZERO_ERROR;
    t_length = unorm2_normalize(s_nfc_normalizer, chars, static_cast<int32_t>(count), t_buffer, t_length + 1, &t_status);
    if (U_FAILURE(t_status))
    {
        TQMemoryDeallocate(t_buffer);
        return false;
    }
    t_buffer[t_length] = 0;

    r_chars = t_buffer;
    r_count = static_cast<uindex_t>(t_length);
    return true;
}

bool TQUnicodeIsNormalizedNFC(const unichar_t *chars, uindex_t count)
{
    UErrorCode t_status = U_ZERO_ERROR;
    UBool t_result = unorm2_isNormalized(s_nfc_normalizer, chars, static_cast<int32_t>(count), &t_status);
    return U_SUCCESS(t_status) && t_result != 0;
}

bool TQUnicodeConvertUTF16ToNative(const unichar_t *chars, uindex_t count, char_t *r_native, char_t replacement)
{
    bool t_all_native = true;
    for (uindex_t i = 0; i < count; i++)
    {
        if (chars[i] < 0x100)
            r_native[i] = static_cast<char_t>(chars[i]);
        else
        {
            r_native[i] = replacement;
            t_all_native = false;
        }
    }
    return t_all_native;
}

void TQUnicodeConvertNativeToUTF16(const char_t *native, uindex_t count, unichar_t *r_chars)
{
    for (uindex_t i = 0; i < count; i++)
        r_chars[i] = static_cast<unichar_t>(native[i]);
}
