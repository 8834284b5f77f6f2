/*
 * Converts times to date fields and builds the table of locale strings, such as day names and date
 * and time patterns. Locale entries start as empty strings and are replaced one by one, so a text
 * that cannot be made leaves its entry empty instead of failing the whole locale. The system
 * locale is made on first request, from a registered source if that succeeds, else from the C
 * library's environment locale, and is then kept and handed out to later callers.
 */
#include "engine/runtime/date-services.h"

#include "foundation/string-encoding.h"
#include "foundation/system-c-library.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace
{

// Null until a system locale has been made; after that it is not replaced.
TQDateLocale *s_system_locale = nullptr;
TQSystemDateLocaleSource s_system_locale_source = nullptr;

// Takes over the caller's reference to the string. The old entry is released, so each entry must
// hold a valid reference before the first call.
void SetEntry(TQDateLocale &x_locale, uint32_t index, TQStringRef string)
{
    TQValueRelease(x_locale.entries[index]);
    x_locale.entries[index] = string;
}

// On failure the entry keeps what it had. The prefix, when given, goes in front of the converted
// text.
void SetEntryFromSys(TQDateLocale &x_locale, uint32_t index, const char *prefix, const char *sys_text)
{
    TQStringRef t_string;
    if (!TQStringCreateWithSysString(sys_text, t_string))
        return;
    if (prefix != nullptr)
    {
        TQStringRef t_mutable;
        bool t_made = TQStringMutableCopyAndRelease(t_string, t_mutable);
        if (!t_made)
        {
            // The copy takes over the source's reference only when it succeeds, so on failure that
            // reference still has to be released here. The same holds for the mutable string
            // below.
            TQValueRelease(t_string);
            return;
        }
        if (!TQStringPrependNativeChars(t_mutable, reinterpret_cast<const char_t *>(prefix), uindex_t(strlen(prefix))) ||
            !TQStringCopyAndRelease(t_mutable, t_string))
        {
            TQValueRelease(t_mutable);
            return;
        }
    }
    SetEntry(x_locale, index, t_string);
}

void SetEntryFromCString(TQDateLocale &x_locale, uint32_t index, const char *text)
{
    TQStringRef t_string;
    if (TQStringCreateWithCString(text, t_string))
        SetEntry(x_locale, index, t_string);
}

}  // namespace

void TQDateTimeFieldsGetLocalNow(TQDateTime &r_record)
{
    time_t t_now = time(nullptr);
    struct tm t_tm;
    long t_offset = 0;
    // The offset is divided by 60 for the record: 3600 is passed as 60 and -12600 as -210. If
    // either step fails the record becomes midnight on 1 January 1970 with offset 0, so the caller
    // gets a usable value in any case.
    if (!TQSTimeToLocalFields(t_now, t_tm, t_offset) || !TQDateTimeFromTm(t_tm, int32_t(t_offset / 60), r_record))
        r_record = TQDateTime{1970, 1, 1, 0, 0, 0, 0};
}

bool TQDateTimeFieldsFromSeconds(double seconds, TQDateTime &r_record)
{
    // Nearest second, halves upwards, for negative values too. The fraction
    // is taken apart rather than a half added: past 2^52 that sum rounds.
    double t_rounded = std::floor(seconds);
    // With -1.5 the floor is -2 and the difference 0.5, so the result is -1; 2.5 gives 3. NaN and
    // the infinities fail this comparison and are turned away by the next test.
    if (seconds - t_rounded >= 0.5)
        t_rounded += 1;
    // Beyond this the C library's year no longer fits anyway; the bound keeps
    // the conversion to time_t defined.
    if (!std::isfinite(t_rounded) || std::fabs(t_rounded) > 1e17)
        return false;
    time_t t_time = time_t(t_rounded);
    struct tm t_tm;
    if (!TQSTimeToUniversalFields(t_time, t_tm))
        return false;
    // Filled separately so that a failed conversion leaves the caller's record unchanged.
    TQDateTime t_record;
    if (!TQDateTimeFromTm(t_tm, 0, t_record))
        return false;
    r_record = t_record;
    return true;
}

// Derives both twelve-hour patterns from the C library's one. "%l:%M:%S %P" gives the long form
// "%I:%M:%S %p" and the short form "!%I:%M %p". A null or empty format succeeds with two empty
// strings. On success the caller owns a reference to each; on failure neither is set.
bool TQDateTimeTwelveHourPatterns(const char *am_pm_format, TQStringRef &r_short, TQStringRef &r_long)
{
    if (am_pm_format == nullptr || *am_pm_format == '\0')
    {
        r_short = TQValueRetain(kTQEmptyString);
        r_long = TQValueRetain(kTQEmptyString);
        return true;
    }

    TQStringRef t_format;
    if (!TQStringCreateWithSysString(am_pm_format, t_format))
        return false;
    TQStringRef t_long = nullptr;
    TQStringRef t_short = nullptr;
    bool t_success = TQStringCreateMutable(0, t_long) && TQStringCreateMutable(0, t_short) &&
                     TQStringAppendNativeChar(t_short, '!');

    // The C library's unpadded twelve-hour hour and its lower-case marker have
    // no directives of their own here: they become %I and %p. Only directive
    // letters change, so literal text keeps its letters. The short form drops
    // the first ":%S".
    uindex_t t_length = TQStringGetLength(t_format);
    bool t_seconds_dropped = false;
    for (uindex_t i = 0; t_success && i < t_length; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(t_format, i);
        // A per cent sign is consumed together with the character after it, so in "%%l" the "l"
        // stays literal text. A lone one at the end has no letter and is copied as it stands.
        if (t_unit == '%' && i + 1 < t_length)
        {
            unichar_t t_letter = TQStringGetCharAtIndex(t_format, ++i);
            if (t_letter == 'l')
                t_letter = 'I';
            else if (t_letter == 'P')
                t_letter = 'p';
            unichar_t t_directive[2] = {u'%', t_letter};
            t_success = TQStringAppendChars(t_long, t_directive, 2) && TQStringAppendChars(t_short, t_directive, 2);
            continue;
        }
        t_success = TQStringAppendChar(t_long, t_unit);
        // The colon is already in the long form by now, so only "%S" is added there and the short
        // form gets nothing. Later seconds directives stay in both, and seconds not preceded by a
        // colon are kept too.
        if (!t_seconds_dropped && t_unit == ':' && i + 2 < t_length && TQStringGetCharAtIndex(t_format, i + 1) == '%' &&
            TQStringGetCharAtIndex(t_format, i + 2) == 'S')
        {
            t_seconds_dropped = true;
            t_success = t_success && TQStringAppendChars(t_long, u"%S", 2);
            i += 2;
            continue;
        }
        t_success = t_success && TQStringAppendChar(t_short, t_unit);
    }
    TQValueRelease(t_format);

    TQStringRef t_short_copy = nullptr;
    TQStringRef t_long_copy = nullptr;
    // The results are fixed copies, so the mutable working strings can be released whatever
    // happened above.
    t_success = t_success && TQStringCopy(t_short, t_short_copy) && TQStringCopy(t_long, t_long_copy);
    if (t_short != nullptr)
        TQValueRelease(t_short);
    if (t_long != nullptr)
        TQValueRelease(t_long);
    if (!t_success)
    {
        // The long copy is made last, so when anything has failed only the short one can exist.
        if (t_short_copy != nullptr)
            TQValueRelease(t_short_copy);
        return false;
    }
    r_short = t_short_copy;
    r_long = t_long_copy;
    return true;
}

// The caller owns the locale it gets. Only an empty name falls back to "C"; a locale asked for by
// name that cannot be opened is a failure, and r_locale is then left alone.
bool TQDateTimeCreateLocaleFromTimeLocale(const char *locale_name, TQDateLocale *&r_locale)
{
    TQSTimeLocale *t_time_locale = nullptr;
    if (!TQSTimeLocaleOpen(locale_name, t_time_locale))
    {
        // An environment naming a missing locale leaves the portable one.
        if (*locale_name != '\0' || !TQSTimeLocaleOpen("C", t_time_locale))
            return false;
    }

    TQDateLocale *t_locale = new (std::nothrow) TQDateLocale;
    if (t_locale != nullptr)
    {
        // Must come before any SetEntry, which releases the entry it replaces.
        for (TQStringRef &t_entry : t_locale->entries)
            t_entry = TQValueRetain(kTQEmptyString);

        for (uint32_t i = 0; i < 7; i++)
        {
            SetEntryFromSys(*t_locale, kTQDateLocaleWeekdayNames + i, nullptr,
                            TQSTimeLocaleGetText(t_time_locale, kTQSTimeLocaleDay1 + i));
            SetEntryFromSys(*t_locale, kTQDateLocaleAbbreviatedWeekdayNames + i, nullptr,
                            TQSTimeLocaleGetText(t_time_locale, kTQSTimeLocaleAbbreviatedDay1 + i));
        }
        for (uint32_t i = 0; i < 12; i++)
        {
            SetEntryFromSys(*t_locale, kTQDateLocaleMonthNames + i, nullptr,
                            TQSTimeLocaleGetText(t_time_locale, kTQSTimeLocaleMonth1 + i));
            SetEntryFromSys(*t_locale, kTQDateLocaleAbbreviatedMonthNames + i, nullptr,
                            TQSTimeLocaleGetText(t_time_locale, kTQSTimeLocaleAbbreviatedMonth1 + i));
        }
        SetEntryFromSys(*t_locale, kTQDateLocaleShortDate, "^",
                        TQSTimeLocaleGetText(t_time_locale, kTQSTimeLocaleDateFormat));
        // These two patterns, the 24-hour ones and the AM and PM markers are the same for every
        // locale; the names, the short date and the twelve-hour patterns come from the C library.
        SetEntryFromCString(*t_locale, kTQDateLocaleAbbreviatedDate, "%a, %b %#d, %#Y");
        SetEntryFromCString(*t_locale, kTQDateLocaleLongDate, "%A, %B %#d, %#Y");
        TQStringRef t_short, t_long;
        if (TQDateTimeTwelveHourPatterns(TQSTimeLocaleGetText(t_time_locale, kTQSTimeLocaleTwelveHourFormat), t_short,
                                         t_long))
        {
            // The entries take over both references, so neither is released here. If the patterns
            // could not be made, both entries stay empty.
            SetEntry(*t_locale, kTQDateLocaleShortTime12, t_short);
            SetEntry(*t_locale, kTQDateLocaleLongTime12, t_long);
        }
        SetEntryFromCString(*t_locale, kTQDateLocaleShortTime24, "!%H:%M");
        SetEntryFromCString(*t_locale, kTQDateLocaleLongTime24, "!%H:%M:%S");
        SetEntryFromCString(*t_locale, kTQDateLocaleMorning, "AM");
        SetEntryFromCString(*t_locale, kTQDateLocaleAfternoon, "PM");
    }

    // Reached when the allocation failed as well, so the C library's locale is closed on either
    // path.
    TQSTimeLocaleClose(t_time_locale);
    if (t_locale == nullptr)
        return false;
    r_locale = t_locale;
    return true;
}

// Has to be called before the system locale is first made; once one is kept, a new source is no
// longer consulted.
void TQDateTimeSetSystemLocaleSource(TQSystemDateLocaleSource source)
{
    s_system_locale_source = source;
}

// The result is borrowed and shared, so callers must not free it. It is null when no locale could
// be made; nothing is kept in that case and the next call tries again.
const TQDateLocale *TQDateTimeGetSystemLocale()
{
    if (s_system_locale != nullptr)
        return s_system_locale;
    if (s_system_locale_source != nullptr)
    {
        TQDateLocale *t_locale = new (std::nothrow) TQDateLocale;
        if (t_locale != nullptr)
        {
            // The source is handed a complete table, so it may set just some entries and leave the
            // others empty.
            for (TQStringRef &t_entry : t_locale->entries)
                t_entry = TQValueRetain(kTQEmptyString);
            if (s_system_locale_source(*t_locale))
                return s_system_locale = t_locale;
            // A source that fails may already have replaced some entries. Each one is released
            // whatever it now holds, so a source must leave a valid reference in every entry even
            // when it fails.
            for (TQStringRef &t_entry : t_locale->entries)
                TQValueRelease(t_entry);
            delete t_locale;
        }
    }
    TQDateLocale *t_locale;
    if (TQDateTimeCreateLocaleFromTimeLocale("", t_locale))
        s_system_locale = t_locale;
    return s_system_locale;
}
