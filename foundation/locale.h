// Locales: a reference-counted wrapper of an ICU locale that caches its name
// texts and one break iterator per kind. Not a foundation value.
#pragma once

#include "foundation/string.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// "en_US", made at foundation start-up.
extern TQLocaleRef kTQDefaultLocale;

[[nodiscard]] bool TQLocaleCreateWithName(TQStringRef name, TQLocaleRef &r_locale);
// From a Windows locale identifier, through ICU's table.
[[nodiscard]] bool TQLocaleCreateWithLCID(uint32_t lcid, TQLocaleRef &r_locale);
TQLocaleRef TQLocaleRetain(TQLocaleRef locale);
void TQLocaleRelease(TQLocaleRef locale);

// Lent to the caller; lives as long as the locale.
const U_ICU_NAMESPACE::Locale *TQLocaleGetICULocale(TQLocaleRef locale);

// Cached texts (not retained for the caller).
TQStringRef TQLocaleGetName(TQLocaleRef locale);
TQStringRef TQLocaleGetLanguage(TQLocaleRef locale);
TQStringRef TQLocaleGetCountry(TQLocaleRef locale);
TQStringRef TQLocaleGetScript(TQLocaleRef locale);

// Names of the locale in the language of the display locale, as new strings.
[[nodiscard]] bool TQLocaleCopyDisplayName(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name);
[[nodiscard]] bool TQLocaleCopyDisplayLanguage(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name);
[[nodiscard]] bool TQLocaleCopyDisplayCountry(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name);
[[nodiscard]] bool TQLocaleCopyDisplayScript(TQLocaleRef locale, TQLocaleRef display_locale, TQStringRef &r_name);

// ICU's layout types (ULayoutType: 0 left to right, 1 right to left, 2 top to
// bottom, 3 bottom to top, 4 unknown).
uint32_t TQLocaleGetLineOrientation(TQLocaleRef locale);
uint32_t TQLocaleGetCharacterOrientation(TQLocaleRef locale);

// Break iteration. All wrappers of one kind on one locale share the locale's
// ICU iterator, and with it its text and position.
enum TQBreakIteratorType : uint32_t
{
    kTQBreakIteratorTypeCharacter = 0,
    kTQBreakIteratorTypeWord = 1,
    kTQBreakIteratorTypeLine = 2,
    kTQBreakIteratorTypeSentence = 3,
    kTQBreakIteratorTypeTitle = 4,
};

struct TQLocaleBreakIterator;
typedef TQLocaleBreakIterator *TQLocaleBreakIteratorRef;

[[nodiscard]] bool TQLocaleBreakIteratorCreate(TQLocaleRef locale, TQBreakIteratorType type, TQLocaleBreakIteratorRef &r_iterator);
void TQLocaleBreakIteratorRelease(TQLocaleBreakIteratorRef iterator);
[[nodiscard]] bool TQLocaleBreakIteratorSetText(TQLocaleBreakIteratorRef iterator, TQStringRef text);
// Boundary offsets in UTF-16 units; -1 when there is none.
index_t TQLocaleBreakIteratorFirst(TQLocaleBreakIteratorRef iterator);
index_t TQLocaleBreakIteratorNext(TQLocaleBreakIteratorRef iterator);
index_t TQLocaleBreakIteratorNextBy(TQLocaleBreakIteratorRef iterator, int32_t count);
index_t TQLocaleBreakIteratorPreceding(TQLocaleBreakIteratorRef iterator, uindex_t offset);
index_t TQLocaleBreakIteratorFollowing(TQLocaleBreakIteratorRef iterator, uindex_t offset);
[[nodiscard]] bool TQLocaleBreakIteratorIsBoundary(TQLocaleBreakIteratorRef iterator, uindex_t offset);

// The next word after x_range (segments without a letter or digit are
// skipped); false when the text has no further word. The iterator holds the
// string's text and is positioned by the caller.
[[nodiscard]] bool TQLocaleWordBreakIteratorAdvance(TQStringRef string, TQLocaleBreakIteratorRef iterator, TQRange &x_range);

// Unsigned 32-bit numbers as text in a base (2 to 36), and back.
[[nodiscard]] bool TQStringFormatUnsignedInBase(uint32_t value, bool negative, uint32_t base, TQStringRef &r_string);
[[nodiscard]] bool TQStringParseUnsignedInBase(TQStringRef string, uint32_t base, bool &r_negative, uint32_t &r_value, bool &r_error);
