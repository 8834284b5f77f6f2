#include "foundation/locale.h"
#include "foundation/string-chars.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"
#include "foundation/unicode.h"
#include "foundation/value-private.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

using icu::BreakIterator;
using icu::Locale;
using icu::UnicodeString;

constexpr uint32_t kTQBreakIteratorTypeCount = 5;

struct TQLocale
{
    uint32_t references;
    Locale *icu_locale;
    TQStringRef name;
    TQStringRef language;
    TQStringRef country;
    TQStringRef script;
    BreakIterator *iterators[kTQBreakIteratorTypeCount];
    // The wrapper whose text each iterator currently holds, so that releasing
    // it can detach the iterator from text that is about to go.
    TQLocaleBreakIterator *text_owners[kTQBreakIteratorTypeCount];
};

struct TQLocaleBreakIterator
{
    BreakIterator *iterator;
    UnicodeString *text;
    TQLocaleRef locale;
    uint32_t type;
};

TQLocaleRef kTQDefaultLocale = nullptr;

////////////////////////////////////////////////////////////////////////////////
// Locale objects

static bool CreateWithCName(const char *name, TQLocaleRef &r_locale)
{
    TQLocaleRef t_locale;
    if (!TQMemoryAllocate(sizeof(TQLocale), t_locale))
        return false;

    // ICU objects allocate through ICU, which answers null when memory runs out.
    t_locale->icu_locale = new Locale(name);
    if (t_locale->icu_locale == nullptr)
    {
        TQMemoryDeallocate(t_locale);
        return TQErrorThrowOutOfMemory();
    }

    t_locale->references = 1;
    t_locale->name = TQValueRetain(kTQEmptyString);
    t_locale->language = TQValueRetain(kTQEmptyString);
    t_locale->country = TQValueRetain(kTQEmptyString);
    t_locale->script = TQValueRetain(kTQEmptyString);
    for (uint32_t i = 0; i < kTQBreakIteratorTypeCount; i++)
    {
        t_locale->iterators[i] = nullptr;
        t_locale->text_owners[i] = nullptr;
    }

    r_locale = t_locale;
    return true;
}

bool TQLocaleCreateWithName(TQStringRef name, TQLocaleRef &r_locale)
{
    // ICU takes the name as a C text of native characters.
    uindex_t t_length = TQStringGetLength(name);
    char *t_cname;
    if (!TQMemoryAllocate(size_t(t_length) + 1, t_cname))
        return false;
    TQStringGetNativeChars(name, TQRangeMake(0, t_length), reinterpret_cast<char_t *>(t_cname));
    t_cname[t_length] = '\0';

    bool t_success = CreateWithCName(t_cname, r_locale);
    TQMemoryDeallocate(t_cname);
    return t_success;
}

bool TQLocaleCreateWithLCID(uint32_t lcid, TQLocaleRef &r_locale)
{
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = uloc_getLocaleForLCID(lcid, nullptr, 0, &t_status);
    if (U_FAILURE(t_status) && t_status != U_BUFFER_OVERFLOW_ERROR)
        return false;

    char *t_cname;
    if (!TQMemoryAllocate(size_t(t_length) + 1, t_cname))
        return false;
    t_status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(lcid, t_cname, t_length + 1, &t_status);
    if (U_FAILURE(t_status))
    {
        TQMemoryDeallocate(t_cname);
        return false;
    }
    t_cname[t_length] = '\0';

    bool t_success = CreateWithCName(t_cname, r_locale);
    TQMemoryDeallocate(t_cname);
    return t_success;
}

TQLocaleRef TQLocaleRetain(TQLocaleRef locale)
{
    locale->references += 1;
    return locale;
}

void TQLocaleRelease(TQLocaleRef locale)
{
    if (locale == nullptr)
        return;
    locale->references -= 1;
    if (locale->references != 0)
        return;

    delete locale->icu_locale;
    TQValueRelease(locale->name);
    TQValueRelease(locale->language);
    TQValueRelease(locale->country);
    TQValueRelease(locale->script);
    for (uint32_t i = 0; i < kTQBreakIteratorTypeCount; i++)
        delete locale->iterators[i];
    TQMemoryDeallocate(locale);
}

const Locale *TQLocaleGetICULocale(TQLocaleRef locale)
{
    return locale->icu_locale;
}

// Fills a cached text on first use; it stays empty when it cannot be made.
static TQStringRef GetCachedText(TQStringRef &x_cache, const char *value)
{
    if (TQStringIsEmpty(x_cache) && value != nullptr && *value != '\0')
    {
        TQStringRef t_text;
        if (TQStringCreateWithCString(value, t_text))
        {
            TQValueRelease(x_cache);
            x_cache = t_text;
        }
    }
    return x_cache;
}

TQStringRef TQLocaleGetName(TQLocaleRef locale)
{
    return GetCachedText(locale->name, locale->icu_locale->getName());
}

TQStringRef TQLocaleGetLanguage(TQLocaleRef locale)
{
    return GetCachedText(locale->language, locale->icu_locale->getLanguage());
}

TQStringRef TQLocaleGetCountry(TQLocaleRef locale)
{
    return GetCachedText(locale->country, locale->icu_locale->getCountry());
}

TQStringRef TQLocaleGetScript(TQLocaleRef locale)
{
    return GetCachedText(locale->script, locale->icu_locale->getScript());
}

static bool CopyICUString(const UnicodeString &text, TQStringRef &r_string)
{
    if (text.isBogus())
        return false;
    return TQStringCreateWithChars(text.getBuffer(), uindex_t(text.length()), r_string);
}

bool TQLocaleCopyDisplayName(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name)
{
    UnicodeString t_text;
    return CopyICUString(locale->icu_locale->getDisplayName(*display_locale->icu_locale, t_text), r_name);
}

bool TQLocaleCopyDisplayLanguage(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name)
{
    UnicodeString t_text;
    return CopyICUString(locale->icu_locale->getDisplayLanguage(*display_locale->icu_locale, t_text), r_name);
}

bool TQLocaleCopyDisplayCountry(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name)
{
    UnicodeString t_text;
    return CopyICUString(locale->icu_locale->getDisplayCountry(*display_locale->icu_locale, t_text), r_name);
}

bool TQLocaleCopyDisplayScript(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name)
{
    UnicodeString t_text;
    return CopyICUString(locale->icu_locale->getDisplayScript(*display_locale->icu_locale, t_text), r_name);
}

uint32_t TQLocaleGetLineOrientation(TQLocaleRef locale)
{
    UErrorCode t_status = U_ZERO_ERROR;
    return uint32_t(uloc_getLineOrientation(locale->icu_locale->getName(), &t_status));
}

uint32_t TQLocaleGetCharacterOrientation(TQLocaleRef locale)
{
    UErrorCode t_status = U_ZERO_ERROR;
    return uint32_t(uloc_getCharacterOrientation(locale->icu_locale->getName(), &t_status));
}

////////////////////////////////////////////////////////////////////////////////
// Break iterators

bool TQLocaleBreakIteratorCreate(TQLocaleRef locale, TQBreakIteratorType type, TQLocaleBreakIteratorRef &r_iterator)
{
    BreakIterator *t_iterator = nullptr;
    if (type < kTQBreakIteratorTypeCount)
    {
        // Creating an ICU iterator is expensive: each locale makes each kind once.
        if (locale->iterators[type] == nullptr)
        {
            UErrorCode t_status = U_ZERO_ERROR;
            const Locale &t_locale = *locale->icu_locale;
            switch (type)
            {
                case kTQBreakIteratorTypeCharacter:
                    locale->iterators[type] = BreakIterator::createCharacterInstance(t_locale, t_status);
                    break;
                case kTQBreakIteratorTypeWord:
                    locale->iterators[type] = BreakIterator::createWordInstance(t_locale, t_status);
                    break;
                case kTQBreakIteratorTypeLine:
                    locale->iterators[type] = BreakIterator::createLineInstance(t_locale, t_status);
                    break;
                case kTQBreakIteratorTypeSentence:
                    locale->iterators[type] = BreakIterator::createSentenceInstance(t_locale, t_status);
                    break;
                case kTQBreakIteratorTypeTitle:
                    locale->iterators[type] = BreakIterator::createTitleInstance(t_locale, t_status);
                    break;
            }
            if (U_FAILURE(t_status) || locale->iterators[type] == nullptr)
                return false;
        }
        t_iterator = locale->iterators[type];
    }

    TQLocaleBreakIteratorRef t_wrapper;
    if (!TQMemoryAllocate(sizeof(TQLocaleBreakIterator), t_wrapper))
        return false;
    t_wrapper->iterator = t_iterator;
    t_wrapper->text = nullptr;
    t_wrapper->locale = locale;
    t_wrapper->type = type;
    r_iterator = t_wrapper;
    return true;
}

void TQLocaleBreakIteratorRelease(TQLocaleBreakIteratorRef iterator)
{
    if (iterator == nullptr)
        return;

    if (iterator->iterator != nullptr && iterator->locale->text_owners[iterator->type] == iterator)
    {
        // The shared iterator must not go on reading text that is freed here.
        static const UChar kEmpty[1] = {0};
        UErrorCode t_status = U_ZERO_ERROR;
        UText t_empty = UTEXT_INITIALIZER;
        utext_openUChars(&t_empty, kEmpty, 0, &t_status);
        iterator->iterator->setText(&t_empty, t_status);
        utext_close(&t_empty);
        iterator->locale->text_owners[iterator->type] = nullptr;
    }

    delete iterator->text;
    TQMemoryDeallocate(iterator);
}

bool TQLocaleBreakIteratorSetText(TQLocaleBreakIteratorRef iterator, TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    UnicodeString *t_text = new UnicodeString();
    if (t_text == nullptr)
        return TQErrorThrowOutOfMemory();
    UChar *t_buffer = t_text->getBuffer(int32_t(t_length));
    if (t_buffer == nullptr)
    {
        delete t_text;
        return TQErrorThrowOutOfMemory();
    }
    TQStringGetChars(text, TQRangeMake(0, t_length), t_buffer);
    t_text->releaseBuffer(int32_t(t_length));

    if (iterator->iterator != nullptr)
    {
        iterator->iterator->setText(*t_text);
        iterator->locale->text_owners[iterator->type] = iterator;
    }
    delete iterator->text;
    iterator->text = t_text;
    return true;
}

static index_t Offset(int32_t boundary)
{
    return boundary == BreakIterator::DONE ? -1 : index_t(boundary);
}

index_t TQLocaleBreakIteratorFirst(TQLocaleBreakIteratorRef iterator)
{
    if (iterator->iterator == nullptr)
        return -1;
    return Offset(iterator->iterator->first());
}

index_t TQLocaleBreakIteratorNext(TQLocaleBreakIteratorRef iterator)
{
    if (iterator->iterator == nullptr)
        return -1;
    return Offset(iterator->iterator->next());
}

index_t TQLocaleBreakIteratorNextBy(TQLocaleBreakIteratorRef iterator, int32_t count)
{
    if (iterator->iterator == nullptr)
        return -1;
    return Offset(iterator->iterator->next(count));
}

index_t TQLocaleBreakIteratorPreceding(TQLocaleBreakIteratorRef iterator, uindex_t offset)
{
    if (iterator->iterator == nullptr)
        return -1;
    return Offset(iterator->iterator->preceding(int32_t(offset)));
}

index_t TQLocaleBreakIteratorFollowing(TQLocaleBreakIteratorRef iterator, uindex_t offset)
{
    if (iterator->iterator == nullptr)
        return -1;
    return Offset(iterator->iterator->following(int32_t(offset)));
}

bool TQLocaleBreakIteratorIsBoundary(TQLocaleBreakIteratorRef iterator, uindex_t offset)
{
    if (iterator->iterator == nullptr)
        return false;
    return iterator->iterator->isBoundary(int32_t(offset)) != 0;
}

bool TQLocaleWordBreakIteratorAdvance(TQStringRef string, TQLocaleBreakIteratorRef iterator, TQRange &x_range)
{
    uindex_t t_start = x_range.start + x_range.count;
    for (;;)
    {
        index_t t_boundary = TQLocaleBreakIteratorNext(iterator);
        if (t_boundary < 0)
            return false;

        uindex_t t_end = uindex_t(t_boundary);
        for (uindex_t i = t_start; i < t_end;)
        {
            codepoint_t t_codepoint = TQStringGetCodepointAtIndex(string, i);
            if (TQStringCodepointIsWordPart(t_codepoint))
            {
                x_range = TQRangeMake(t_start, t_end - t_start);
                return true;
            }
            i += t_codepoint > 0xFFFF ? 2 : 1;
        }
        t_start = t_end;
    }
}

////////////////////////////////////////////////////////////////////////////////
// Numbers in a base

bool TQStringFormatUnsignedInBase(uint32_t value, bool negative, uint32_t base, TQStringRef &r_string)
{
    // 32 binary digits and a sign at most, written from the end.
    char_t t_digits[33];
    uindex_t t_start = sizeof(t_digits);
    do
    {
        uint32_t t_digit = value % base;
        t_digits[--t_start] = char_t(t_digit < 10 ? '0' + t_digit : 'A' + (t_digit - 10));
        value /= base;
    } while (value != 0);
    if (negative)
        t_digits[--t_start] = '-';
    return TQStringCreateWithNativeChars(t_digits + t_start, uindex_t(sizeof(t_digits)) - t_start, r_string);
}

bool TQStringParseUnsignedInBase(TQStringRef string, uint32_t base, bool &r_negative, uint32_t &r_value, bool &r_error)
{
    r_error = false;
    uindex_t t_length = TQStringGetLength(string);
    if (t_length == 0)
    {
        r_error = true;
        return false;
    }

    char_t *t_chars;
    if (!TQMemoryAllocate(t_length, t_chars))
        return false;
    TQStringGetNativeChars(string, TQRangeMake(0, t_length), t_chars);

    uindex_t i = 0;
    bool t_negative = false;
    if (t_chars[0] == '+' || t_chars[0] == '-')
    {
        t_negative = t_chars[0] == '-';
        i = 1;
    }

    uint32_t t_value = 0;
    for (; i < t_length; i++)
    {
        char_t t_char = kTQNativeUppercaseTable[t_chars[i]];
        uint32_t t_digit;
        if (t_char >= '0' && t_char <= '9')
            t_digit = uint32_t(t_char - '0');
        else if (t_char >= 'A' && t_char <= 'Z')
            t_digit = uint32_t(t_char - 'A') + 10;
        else
            t_digit = base;
        if (t_digit >= base)
        {
            TQMemoryDeallocate(t_chars);
            r_error = true;
            return false;
        }
        t_value = t_value * base + t_digit;
    }
    TQMemoryDeallocate(t_chars);

    r_negative = t_negative;
    r_value = t_value;
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Start-up

bool TQLocaleInitialize()
{
    return CreateWithCName("en_US", kTQDefaultLocale);
}

void TQLocaleFinalize()
{
    TQLocaleRelease(kTQDefaultLocale);
    kTQDefaultLocale = nullptr;
}
