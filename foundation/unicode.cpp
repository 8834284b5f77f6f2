#include "foundation/unicode.h"

#include "foundation/locale.h"
#include "foundation/memory.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cmath>
#include <cstring>
#include <limits>

using icu::Collator;
using icu::Locale;
using icu::UnicodeString;

static const UNormalizer2 *s_nfc_normalizer = nullptr;
static const UNormalizer2 *s_nfkc_normalizer = nullptr;
static const UNormalizer2 *s_nfd_normalizer = nullptr;
static const UNormalizer2 *s_nfkd_normalizer = nullptr;

// The answer of the last TQUnicodeGetStringProperty call.
static unichar_t *s_string_property = nullptr;

bool TQUnicodeInitialize()
{
    // The system's ICU data library is linked in, so ICU finds its data
    // itself; u_init only has to load it and say whether that worked.
    UErrorCode t_status = U_ZERO_ERROR;
    u_init(&t_status);
    if (U_FAILURE(t_status))
        return false;

    s_nfc_normalizer = unorm2_getNFCInstance(&t_status);
    s_nfkc_normalizer = unorm2_getNFKCInstance(&t_status);
    s_nfd_normalizer = unorm2_getNFDInstance(&t_status);
    s_nfkd_normalizer = unorm2_getNFKDInstance(&t_status);
    return U_SUCCESS(t_status);
}

void TQUnicodeFinalize()
{
    // ICU's caches live until the process ends; the normaliser instances
    // belong to ICU.
    TQMemoryDeallocate(s_string_property);
    s_string_property = nullptr;
}

// The code point at a unit offset and its width: a valid pair is one code
// point over two units; anything else is one unit.
static inline UChar32 CodepointAt(const unichar_t *chars, uindex_t count, uindex_t offset, uindex_t &r_width)
{
    if (U16_IS_LEAD(chars[offset]) && offset + 1 < count && U16_IS_TRAIL(chars[offset + 1]))
    {
        r_width = 2;
        return U16_GET_SUPPLEMENTARY(chars[offset], chars[offset + 1]);
    }
    r_width = 1;
    return chars[offset];
}

////////////////////////////////////////////////////////////////////////////////
// Properties

static UProperty MapProperty(TQUnicodeProperty property)
{
    static const uint16_t kMappings[] = {
        UCHAR_BIDI_MIRRORING_GLYPH, UCHAR_SIMPLE_CASE_FOLDING, UCHAR_SIMPLE_LOWERCASE_MAPPING,
        UCHAR_SIMPLE_TITLECASE_MAPPING, UCHAR_SIMPLE_UPPERCASE_MAPPING, UCHAR_BIDI_PAIRED_BRACKET,
        UCHAR_AGE, UCHAR_CASE_FOLDING, UCHAR_ISO_COMMENT, UCHAR_LOWERCASE_MAPPING, UCHAR_NAME,
        UCHAR_TITLECASE_MAPPING, UCHAR_UNICODE_1_NAME, UCHAR_UPPERCASE_MAPPING,
    };
    if (property <= kTQUnicodePropertyLastBinary)
        return UProperty(property);
    if (property <= kTQUnicodePropertyBidiPairedBracketType)
        return UProperty(UCHAR_INT_START + (property - kTQUnicodePropertyBidiClass));
    if (property == kTQUnicodePropertyGeneralCategoryMask)
        return UCHAR_GENERAL_CATEGORY_MASK;
    if (property == kTQUnicodePropertyNumericValue)
        return UCHAR_NUMERIC_VALUE;
    if (property <= kTQUnicodePropertyLast)
        return UProperty(kMappings[property - kTQUnicodePropertyBidiMirroringGlyph]);
    return UCHAR_INVALID_CODE;
}

bool TQUnicodeHasBinaryProperty(codepoint_t codepoint, TQUnicodeProperty property)
{
    if (property > kTQUnicodePropertyLastBinary)
        return false;
    return u_hasBinaryProperty(UChar32(codepoint), MapProperty(property)) != 0;
}

int32_t TQUnicodeGetIntegerProperty(codepoint_t codepoint, TQUnicodeProperty property)
{
    return u_getIntPropertyValue(UChar32(codepoint), MapProperty(property));
}

double TQUnicodeGetNumericValue(codepoint_t codepoint, TQUnicodeProperty property)
{
    if (property != kTQUnicodePropertyNumericValue)
        return std::numeric_limits<double>::quiet_NaN();
    return u_getNumericValue(UChar32(codepoint));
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

const unichar_t *TQUnicodeGetStringProperty(codepoint_t codepoint, TQUnicodeProperty property)
{
    TQMemoryDeallocate(s_string_property);
    s_string_property = nullptr;

    // Full case mappings of one code point never exceed 16 units; names
    // never exceed 255 characters.
    constexpr int32_t kMappingCapacity = 16;
    constexpr int32_t kNameCapacity = 256;

    UErrorCode t_status = U_ZERO_ERROR;
    switch (property)
    {
        case kTQUnicodePropertyCaseFolding:
        case kTQUnicodePropertyLowercaseMapping:
        case kTQUnicodePropertyUppercaseMapping:
        {
            if (codepoint > 0x10FFFF)
                return nullptr;
            UChar t_source[2];
            int32_t t_source_length = 0;
            U16_APPEND_UNSAFE(t_source, t_source_length, UChar32(codepoint));

            unichar_t *t_buffer;
            if (!TQMemoryAllocate((kMappingCapacity + 1) * sizeof(unichar_t), t_buffer))
                return nullptr;
            int32_t t_length;
            if (property == kTQUnicodePropertyCaseFolding)
                t_length = u_strFoldCase(t_buffer, kMappingCapacity + 1, t_source, t_source_length, U_FOLD_CASE_DEFAULT, &t_status);
            else if (property == kTQUnicodePropertyLowercaseMapping)
                t_length = u_strToLower(t_buffer, kMappingCapacity + 1, t_source, t_source_length, "", &t_status);
            else
                t_length = u_strToUpper(t_buffer, kMappingCapacity + 1, t_source, t_source_length, "", &t_status);
            if (U_FAILURE(t_status) || t_length > kMappingCapacity)
            {
                TQMemoryDeallocate(t_buffer);
                return nullptr;
            }
            t_buffer[t_length] = 0;
            s_string_property = t_buffer;
            return s_string_property;
        }

        case kTQUnicodePropertyName:
        case kTQUnicodePropertyUnicode1Name:
        {
            char t_name[kNameCapacity];
            int32_t t_length = u_charName(UChar32(codepoint), property == kTQUnicodePropertyName ? U_UNICODE_CHAR_NAME : U_UNICODE_10_CHAR_NAME,
                                          t_name, kNameCapacity, &t_status);
            if (U_FAILURE(t_status) || t_length >= kNameCapacity)
                return nullptr;
            unichar_t *t_buffer;
            if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_buffer))
                return nullptr;
            for (int32_t i = 0; i < t_length; i++)
                t_buffer[i] = static_cast<unsigned char>(t_name[i]);
            t_buffer[t_length] = 0;
            s_string_property = t_buffer;
            return s_string_property;
        }

        default:
            return nullptr;
    }
}

const char *TQUnicodeGetPropertyValueName(TQUnicodeProperty property, int32_t value)
{
    return u_getPropertyValueName(MapProperty(property), value, U_LONG_PROPERTY_NAME);
}

bool TQUnicodeGetPropertyOfChars(const unichar_t *chars, uindex_t count, TQUnicodeProperty property, TQUnicodePropertyElementKind kind, void *r_elements)
{
    if (kind > kTQUnicodePropertyElementCodepoint)
        return false;

    UProperty t_property = MapProperty(property);
    uindex_t i = 0;
    while (i < count)
    {
        uindex_t t_width;
        codepoint_t t_codepoint = codepoint_t(CodepointAt(chars, count, i, t_width));

        for (uindex_t j = i; j < i + t_width; j++)
        {
            switch (kind)
            {
                case kTQUnicodePropertyElementBool:
                    static_cast<uint8_t *>(r_elements)[j] = TQUnicodeHasBinaryProperty(t_codepoint, property) ? 1 : 0;
                    break;
                case kTQUnicodePropertyElementUInt8:
                case kTQUnicodePropertyElementUInt16:
                case kTQUnicodePropertyElementInt32:
                {
                    int32_t t_value = u_getIntPropertyValue(UChar32(t_codepoint), t_property);
                    if (t_value < 0)
                        return false;
                    if (kind == kTQUnicodePropertyElementUInt8)
                    {
                        if (t_value > 0xFF)
                            return false;
                        static_cast<uint8_t *>(r_elements)[j] = uint8_t(t_value);
                    }
                    else if (kind == kTQUnicodePropertyElementUInt16)
                    {
                        if (t_value > 0xFFFF)
                            return false;
                        static_cast<uint16_t *>(r_elements)[j] = uint16_t(t_value);
                    }
                    else
                        static_cast<int32_t *>(r_elements)[j] = t_value;
                    break;
                }
                case kTQUnicodePropertyElementFloat:
                    static_cast<float *>(r_elements)[j] = float(TQUnicodeGetNumericValue(t_codepoint, property));
                    break;
                case kTQUnicodePropertyElementDouble:
                    static_cast<double *>(r_elements)[j] = TQUnicodeGetNumericValue(t_codepoint, property);
                    break;
                case kTQUnicodePropertyElementCodepoint:
                    static_cast<codepoint_t *>(r_elements)[j] = TQUnicodeMapCodepoint(t_codepoint, property);
                    break;
            }
        }
        i += t_width;
    }
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Predicates

bool TQUnicodeIsAlphabetic(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyAlphabetic);
}

bool TQUnicodeIsLowercase(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyLowercase);
}

bool TQUnicodeIsUppercase(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyUppercase);
}

bool TQUnicodeIsTitlecase(codepoint_t codepoint)
{
    return u_istitle(UChar32(codepoint)) != 0;
}

bool TQUnicodeIsWhitespace(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyWhiteSpace);
}

bool TQUnicodeIsPunctuation(codepoint_t codepoint)
{
    return u_ispunct(UChar32(codepoint)) != 0;
}

bool TQUnicodeIsDigit(codepoint_t codepoint)
{
    return u_charType(UChar32(codepoint)) == U_DECIMAL_DIGIT_NUMBER;
}

bool TQUnicodeIsHexDigit(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyPosixXDigit);
}

bool TQUnicodeIsAlphanumeric(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyPosixAlnum);
}

bool TQUnicodeIsBlank(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyPosixBlank);
}

bool TQUnicodeIsControl(codepoint_t codepoint)
{
    return u_charType(UChar32(codepoint)) == U_CONTROL_CHAR;
}

bool TQUnicodeIsGraphic(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyPosixGraph);
}

bool TQUnicodeIsPrintable(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyPosixPrint);
}

bool TQUnicodeIsIdentifierStart(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyIdStart);
}

bool TQUnicodeIsIdentifierContinue(codepoint_t codepoint)
{
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyIdContinue);
}

////////////////////////////////////////////////////////////////////////////////
// Grapheme boundaries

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

////////////////////////////////////////////////////////////////////////////////
// Normalisation

static bool Normalize(const UNormalizer2 *normalizer, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    // Measure first: normalisation may lengthen as well as shorten the text.
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = unorm2_normalize(normalizer, chars, static_cast<int32_t>(count), nullptr, 0, &t_status);
    if (t_status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(t_status))
        return false;

    unichar_t *t_buffer;
    if (!TQMemoryAllocate((static_cast<size_t>(t_length) + 1) * sizeof(unichar_t), t_buffer))
        return false;

    t_status = U_ZERO_ERROR;
    t_length = unorm2_normalize(normalizer, chars, static_cast<int32_t>(count), t_buffer, t_length + 1, &t_status);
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

static bool IsNormalized(const UNormalizer2 *normalizer, const unichar_t *chars, uindex_t count)
{
    UErrorCode t_status = U_ZERO_ERROR;
    UBool t_result = unorm2_isNormalized(normalizer, chars, static_cast<int32_t>(count), &t_status);
    return U_SUCCESS(t_status) && t_result != 0;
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

// Each form's conversion and check, over the form's normaliser.
bool TQUnicodeNormalizeToNFC(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    return Normalize(s_nfc_normalizer, chars, count, r_chars, r_count);
}

bool TQUnicodeNormalizeToNFKC(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    return Normalize(s_nfkc_normalizer, chars, count, r_chars, r_count);
}

bool TQUnicodeNormalizeToNFD(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    return Normalize(s_nfd_normalizer, chars, count, r_chars, r_count);
}

bool TQUnicodeNormalizeToNFKD(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    return Normalize(s_nfkd_normalizer, chars, count, r_chars, r_count);
}

bool TQUnicodeIsNormalizedNFC(const unichar_t *chars, uindex_t count)
{
    return IsNormalized(s_nfc_normalizer, chars, count);
}

bool TQUnicodeIsNormalizedNFKC(const unichar_t *chars, uindex_t count)
{
    return IsNormalized(s_nfkc_normalizer, chars, count);
}

bool TQUnicodeIsNormalizedNFD(const unichar_t *chars, uindex_t count)
{
    return IsNormalized(s_nfd_normalizer, chars, count);
}

bool TQUnicodeIsNormalizedNFKD(const unichar_t *chars, uindex_t count)
{
    return IsNormalized(s_nfkd_normalizer, chars, count);
}

////////////////////////////////////////////////////////////////////////////////
// Case mapping

static const Locale &ICULocaleOf(TQLocaleRef locale)
{
    if (locale == nullptr)
        locale = kTQDefaultLocale;
    if (locale == nullptr)
        return Locale::getUS();
    return *TQLocaleGetICULocale(locale);
}

// Hands out a copy of the ICU string's units in a new buffer.
static bool CopyOut(const UnicodeString &text, unichar_t *&r_chars, uindex_t &r_count)
{
    if (text.isBogus())
        return false;
    int32_t t_length = text.length();
    unichar_t *t_buffer;
    if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_buffer))
        return false;
    if (t_length > 0)
        std::memcpy(t_buffer, text.getBuffer(), size_t(t_length) * sizeof(unichar_t));
    t_buffer[t_length] = 0;
    r_chars = t_buffer;
    r_count = uindex_t(t_length);
    return true;
}

bool TQUnicodeLowercase(TQLocaleRef locale, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    UnicodeString t_text(chars, int32_t(count));
    t_text.toLower(ICULocaleOf(locale));
    return CopyOut(t_text, r_chars, r_count);
}

bool TQUnicodeUppercase(TQLocaleRef locale, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    UnicodeString t_text(chars, int32_t(count));
    t_text.toUpper(ICULocaleOf(locale));
    return CopyOut(t_text, r_chars, r_count);
}

bool TQUnicodeTitlecase(TQLocaleRef locale, const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    UnicodeString t_text(chars, int32_t(count));
    t_text.toTitle(nullptr, ICULocaleOf(locale));
    return CopyOut(t_text, r_chars, r_count);
}

bool TQUnicodeFold(const unichar_t *chars, uindex_t count, unichar_t *&r_chars, uindex_t &r_count)
{
    // Simple mappings can change a code point's width, so write as we go into
    // a buffer of the worst case (every unit becoming a pair).
    unichar_t *t_buffer;
    if (!TQMemoryAllocate((size_t(count) * 2 + 1) * sizeof(unichar_t), t_buffer))
        return false;

    uindex_t t_out = 0;
    uindex_t i = 0;
    while (i < count)
    {
        uindex_t t_width;
        UChar32 t_char = CodepointAt(chars, count, i, t_width);
        // Lone surrogates pass through untouched.
        UChar32 t_lower = U_IS_SURROGATE(t_char) ? t_char : u_tolower(t_char);
        if (t_lower > 0xFFFF)
        {
            t_buffer[t_out++] = U16_LEAD(t_lower);
            t_buffer[t_out++] = U16_TRAIL(t_lower);
        }
        else
            t_buffer[t_out++] = unichar_t(t_lower);
        i += t_width;
    }
    t_buffer[t_out] = 0;

    r_chars = t_buffer;
    r_count = t_out;
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Collation

static void ConfigureCollator(Collator *collator, uint32_t flags)
{
    UErrorCode t_status = U_ZERO_ERROR;
    switch (flags & kTQUnicodeCollateStrengthMask)
    {
        case kTQUnicodeCollateStrengthPrimary:
            collator->setStrength(Collator::PRIMARY);
            break;
        case kTQUnicodeCollateStrengthSecondary:
            collator->setStrength(Collator::SECONDARY);
            break;
        case kTQUnicodeCollateStrengthTertiary:
            collator->setStrength(Collator::TERTIARY);
            break;
        case kTQUnicodeCollateStrengthQuaternary:
            collator->setStrength(Collator::QUATERNARY);
            break;
        case kTQUnicodeCollateStrengthIdentical:
            collator->setStrength(Collator::IDENTICAL);
            break;
        default:
            break;
    }
    if ((flags & kTQUnicodeCollateNormalize) != 0)
        collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, t_status);
    if ((flags & kTQUnicodeCollateNumeric) != 0)
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, t_status);
    if ((flags & kTQUnicodeCollateShifted) != 0)
        collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, t_status);
}

bool TQUnicodeCreateCollator(TQLocaleRef locale, uint32_t flags, TQUnicodeCollatorRef &r_collator)
{
    UErrorCode t_status = U_ZERO_ERROR;
    Collator *t_collator = Collator::createInstance(ICULocaleOf(locale), t_status);
    if (U_FAILURE(t_status) || t_collator == nullptr)
    {
        delete t_collator;
        t_status = U_ZERO_ERROR;
        t_collator = Collator::createInstance(t_status);
        if (U_FAILURE(t_status) || t_collator == nullptr)
        {
            delete t_collator;
            return false;
        }
    }
    ConfigureCollator(t_collator, flags);
    r_collator = t_collator;
    return true;
}

void TQUnicodeDestroyCollator(TQUnicodeCollatorRef collator)
{
    delete collator;
}

int32_t TQUnicodeCollateWithCollator(TQUnicodeCollatorRef collator, const unichar_t *left, uindex_t left_count, const unichar_t *right, uindex_t right_count)
{
    UErrorCode t_status = U_ZERO_ERROR;
    UCollationResult t_result = collator->compare(left, int32_t(left_count), right, int32_t(right_count), t_status);
    if (U_FAILURE(t_status))
        return 0;
    return t_result == UCOL_LESS ? -1 : (t_result == UCOL_GREATER ? 1 : 0);
}

int32_t TQUnicodeCollate(TQLocaleRef locale, uint32_t flags, const unichar_t *left, uindex_t left_count, const unichar_t *right, uindex_t right_count)
{
    TQUnicodeCollatorRef t_collator;
    if (!TQUnicodeCreateCollator(locale, flags, t_collator))
        return 0;
    int32_t t_result = TQUnicodeCollateWithCollator(t_collator, left, left_count, right, right_count);
    TQUnicodeDestroyCollator(t_collator);
    return t_result;
}

bool TQUnicodeCreateSortKeyWithCollator(TQUnicodeCollatorRef collator, const unichar_t *chars, uindex_t count, uint8_t *&r_key, uindex_t &r_length)
{
    // Asked once for the size, then filled.
    int32_t t_length = collator->getSortKey(chars, int32_t(count), nullptr, 0);
    if (t_length <= 0)
        return false;
    uint8_t *t_key;
    if (!TQMemoryAllocate(size_t(t_length), t_key))
        return false;
    if (collator->getSortKey(chars, int32_t(count), t_key, t_length) != t_length)
    {
        TQMemoryDeallocate(t_key);
        return false;
    }
    r_key = t_key;
    r_length = uindex_t(t_length);
    return true;
}

bool TQUnicodeCreateSortKey(TQLocaleRef locale, uint32_t flags, const unichar_t *chars, uindex_t count, uint8_t *&r_key, uindex_t &r_length)
{
    TQUnicodeCollatorRef t_collator;
    if (!TQUnicodeCreateCollator(locale, flags, t_collator))
        return false;
    bool t_success = TQUnicodeCreateSortKeyWithCollator(t_collator, chars, count, r_key, r_length);
    TQUnicodeDestroyCollator(t_collator);
    return t_success;
}

uint32_t TQUnicodeCollateFlagsForOption(TQStringCompareOption option)
{
    switch (option)
    {
        case kTQStringCompareExact:
            return kTQUnicodeCollateStrengthIdentical;
        case kTQStringCompareNormalized:
            return kTQUnicodeCollateStrengthIdentical | kTQUnicodeCollateNormalize;
        case kTQStringCompareCaseless:
            return kTQUnicodeCollateStrengthTertiary;
        case kTQStringCompareCaselessNormalized:
            return kTQUnicodeCollateStrengthSecondary | kTQUnicodeCollateNormalize;
    }
    return kTQUnicodeCollateStrengthIdentical;
}

////////////////////////////////////////////////////////////////////////////////
// Transcoding

uindex_t TQUnicodeConvertUTF16ToUTF8(const unichar_t *chars, uindex_t count, uint8_t *r_bytes, uindex_t capacity)
{
    uindex_t t_out = 0;
    uindex_t i = 0;
    while (i < count)
    {
        uindex_t t_width;
        uint32_t t_char = uint32_t(CodepointAt(chars, count, i, t_width));

        // Lone surrogates are written in their three-byte form.
        uint8_t t_sequence[4];
        uindex_t t_length;
        if (t_char < 0x80)
        {
            t_sequence[0] = uint8_t(t_char);
            t_length = 1;
        }
        else if (t_char < 0x800)
        {
            t_sequence[0] = uint8_t(0xC0 | (t_char >> 6));
            t_sequence[1] = uint8_t(0x80 | (t_char & 0x3F));
            t_length = 2;
        }
        else if (t_char < 0x10000)
        {
            t_sequence[0] = uint8_t(0xE0 | (t_char >> 12));
            t_sequence[1] = uint8_t(0x80 | ((t_char >> 6) & 0x3F));
            t_sequence[2] = uint8_t(0x80 | (t_char & 0x3F));
            t_length = 3;
        }
        else
        {
            t_sequence[0] = uint8_t(0xF0 | (t_char >> 18));
            t_sequence[1] = uint8_t(0x80 | ((t_char >> 12) & 0x3F));
            t_sequence[2] = uint8_t(0x80 | ((t_char >> 6) & 0x3F));
            t_sequence[3] = uint8_t(0x80 | (t_char & 0x3F));
            t_length = 4;
        }

        if (capacity != 0)
        {
            if (capacity - t_out < t_length)
                break;
            std::memcpy(r_bytes + t_out, t_sequence, t_length);
        }
        t_out += t_length;
        i += t_width;
    }
    return t_out;
}

uindex_t TQUnicodeConvertUTF8ToUTF16(const uint8_t *bytes, uindex_t count, unichar_t *r_chars, uindex_t capacity)
{
    uindex_t t_out = 0;
    uindex_t i = 0;
    while (i < count)
    {
        uint8_t t_lead = bytes[i];
        uindex_t t_continuations;
        uint32_t t_char;
        if (t_lead < 0x80)
        {
            t_continuations = 0;
            t_char = t_lead;
        }
        else if ((t_lead & 0xE0) == 0xC0)
        {
            t_continuations = 1;
            t_char = t_lead & 0x1F;
        }
        else if ((t_lead & 0xF0) == 0xE0)
        {
            t_continuations = 2;
            t_char = t_lead & 0x0F;
        }
        else if ((t_lead & 0xF8) == 0xF0)
        {
            t_continuations = 3;
            t_char = t_lead & 0x07;
        }
        else
        {
            // Starts no sequence: dropped.
            i += 1;
            continue;
        }

        bool t_complete = count - i - 1 >= t_continuations;
        for (uindex_t j = 1; t_complete && j <= t_continuations; j++)
        {
            if ((bytes[i + j] & 0xC0) != 0x80)
                t_complete = false;
            else
                t_char = (t_char << 6) | (bytes[i + j] & 0x3F);
        }
        if (!t_complete)
        {
            i += 1;
            continue;
        }

        // Overlong forms, surrogate values and anything beyond the code space
        // are malformed: a longer form than needed could smuggle a character
        // past a check made on the bytes.
        static const uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        if (t_char < kLeast[t_continuations] || t_char > 0x10FFFF || (t_char >= 0xD800 && t_char <= 0xDFFF))
        {
            i += 1;
            continue;
        }
        uindex_t t_units = t_char > 0xFFFF ? 2 : 1;
        if (capacity != 0)
        {
            if (capacity - t_out < t_units)
                break;
            if (t_units == 2)
            {
                r_chars[t_out] = U16_LEAD(t_char);
                r_chars[t_out + 1] = U16_TRAIL(t_char);
            }
            else
                r_chars[t_out] = unichar_t(t_char);
        }
        t_out += t_units;
        i += 1 + t_continuations;
    }
    return t_out;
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
