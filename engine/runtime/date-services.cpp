#include "engine/runtime/date-services.h"

#include "foundation/string-encoding.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <new>

namespace
{

TQDateLocale *s_system_locale = nullptr;

void SetEntry(TQDateLocale &x_locale, uint32_t index, TQStringRef string)
{
    TQValueRelease(x_locale.entries[index]);
    x_locale.entries[index] = string;
}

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
    if (localtime_r(&t_now, &t_tm) == nullptr || !TQDateTimeFromTm(t_tm, int32_t(t_tm.tm_gmtoff / 60), r_record))
        r_record = TQDateTime{1970, 1, 1, 0, 0, 0, 0};
}

bool TQDateTimeFieldsFromSeconds(double seconds, TQDateTime &r_record)
{
    // Nearest second, halves upwards, for negative values too. The fraction
    // is taken apart rather than a half added: past 2^52 that sum rounds.
    double t_rounded = std::floor(seconds);
    if (seconds - t_rounded >= 0.5)
        t_rounded += 1;
    // Beyond this the C library's year no longer fits anyway; the bound keeps
    // the conversion to time_t defined.
    if (!std::isfinite(t_rounded) || std::fabs(t_rounded) > 1e17)
        return false;
    time_t t_time = time_t(t_rounded);
    struct tm t_tm;
    if (gmtime_r(&t_time, &t_tm) == nullptr)
        return false;
    TQDateTime t_record;
    if (!TQDateTimeFromTm(t_tm, 0, t_record))
        return false;
    r_record = t_record;
    return true;
}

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
    t_success = t_success && TQStringCopy(t_short, t_short_copy) && TQStringCopy(t_long, t_long_copy);
    if (t_short != nullptr)
        TQValueRelease(t_short);
    if (t_long != nullptr)
        TQValueRelease(t_long);
    if (!t_success)
    {
        if (t_short_copy != nullptr)
            TQValueRelease(t_short_copy);
        return false;
    }
    r_short = t_short_copy;
    r_long = t_long_copy;
    return true;
}

bool TQDateTimeCreateLocaleFromTimeLocale(const char *locale_name, TQDateLocale *&r_locale)
{
    // A locale object of its own: the process's time locale is never switched,
    // so threads formatting meanwhile see no change.
    locale_t t_time_locale = newlocale(LC_TIME_MASK, locale_name, locale_t(0));
    if (t_time_locale == locale_t(0))
    {
        // An environment naming a missing locale leaves the portable one.
        if (*locale_name != '\0')
            return false;
        t_time_locale = newlocale(LC_TIME_MASK, "C", locale_t(0));
        if (t_time_locale == locale_t(0))
            return false;
    }

    TQDateLocale *t_locale = new (std::nothrow) TQDateLocale;
    if (t_locale != nullptr)
    {
        for (TQStringRef &t_entry : t_locale->entries)
            t_entry = TQValueRetain(kTQEmptyString);

        static const nl_item kDays[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
        static const nl_item kAbDays[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
        static const nl_item kMonths[12] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                                            MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
        static const nl_item kAbMonths[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4, ABMON_5, ABMON_6,
                                              ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
        for (uint32_t i = 0; i < 7; i++)
        {
            SetEntryFromSys(*t_locale, kTQDateLocaleWeekdayNames + i, nullptr, nl_langinfo_l(kDays[i], t_time_locale));
            SetEntryFromSys(*t_locale, kTQDateLocaleAbbreviatedWeekdayNames + i, nullptr,
                            nl_langinfo_l(kAbDays[i], t_time_locale));
        }
        for (uint32_t i = 0; i < 12; i++)
        {
            SetEntryFromSys(*t_locale, kTQDateLocaleMonthNames + i, nullptr, nl_langinfo_l(kMonths[i], t_time_locale));
            SetEntryFromSys(*t_locale, kTQDateLocaleAbbreviatedMonthNames + i, nullptr,
                            nl_langinfo_l(kAbMonths[i], t_time_locale));
        }
        SetEntryFromSys(*t_locale, kTQDateLocaleShortDate, "^", nl_langinfo_l(D_FMT, t_time_locale));
        SetEntryFromCString(*t_locale, kTQDateLocaleAbbreviatedDate, "%a, %b %#d, %#Y");
        SetEntryFromCString(*t_locale, kTQDateLocaleLongDate, "%A, %B %#d, %#Y");
        TQStringRef t_short, t_long;
        if (TQDateTimeTwelveHourPatterns(nl_langinfo_l(T_FMT_AMPM, t_time_locale), t_short, t_long))
        {
            SetEntry(*t_locale, kTQDateLocaleShortTime12, t_short);
            SetEntry(*t_locale, kTQDateLocaleLongTime12, t_long);
        }
        SetEntryFromCString(*t_locale, kTQDateLocaleShortTime24, "!%H:%M");
        SetEntryFromCString(*t_locale, kTQDateLocaleLongTime24, "!%H:%M:%S");
        SetEntryFromCString(*t_locale, kTQDateLocaleMorning, "AM");
        SetEntryFromCString(*t_locale, kTQDateLocaleAfternoon, "PM");
    }

    freelocale(t_time_locale);
    if (t_locale == nullptr)
        return false;
    r_locale = t_locale;
    return true;
}

const TQDateLocale *TQDateTimeGetSystemLocale()
{
    if (s_system_locale != nullptr)
        return s_system_locale;
    TQDateLocale *t_locale;
    if (TQDateTimeCreateLocaleFromTimeLocale("", t_locale))
        s_system_locale = t_locale;
    return s_system_locale;
}
