// Dates and times: the date-time record and its normalisation, the locale
// record of names and patterns, the pattern language shared by formatting and
// parsing, and the conversions scripts ask for between every date form.
#pragma once

#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

struct tm;

// Calendar fields; records read from text hold local time until converted,
// records handed out for output are turned into local time first.
struct TQDateTime
{
    int32_t year;    // full, e.g. 2024
    int32_t month;   // 1-12
    int32_t day;     // 1-31
    int32_t hour;    // 0-23
    int32_t minute;
    int32_t second;
    int32_t zone;    // minutes east of UTC

    // The C library's conversions. False when the time cannot be represented.
    [[nodiscard]] bool localToUniversal();
    [[nodiscard]] bool universalToLocal();
    [[nodiscard]] bool universalToSeconds(double &r_seconds) const;
};

// The fields of a C library calendar time, with the zone given; false when
// the year is beyond the record's range.
bool TQDateTimeFromTm(const struct tm &tm, int32_t zone, TQDateTime &r_record);

// Entry indices of a date locale.
constexpr uint32_t kTQDateLocaleWeekdayNames = 0;
constexpr uint32_t kTQDateLocaleAbbreviatedWeekdayNames = 7;
constexpr uint32_t kTQDateLocaleMonthNames = 14;
constexpr uint32_t kTQDateLocaleAbbreviatedMonthNames = 26;
constexpr uint32_t kTQDateLocaleShortDate = 38;
constexpr uint32_t kTQDateLocaleAbbreviatedDate = 39;
constexpr uint32_t kTQDateLocaleLongDate = 40;
constexpr uint32_t kTQDateLocaleShortTime12 = 41;
constexpr uint32_t kTQDateLocaleLongTime12 = 42;
constexpr uint32_t kTQDateLocaleShortTime24 = 43;
constexpr uint32_t kTQDateLocaleLongTime24 = 44;
constexpr uint32_t kTQDateLocaleMorning = 45;
constexpr uint32_t kTQDateLocaleAfternoon = 46;
constexpr uint32_t kTQDateLocaleEntryCount = 47;

// Names and patterns, every entry a string owned by the record.
struct TQDateLocale
{
    TQStringRef entries[kTQDateLocaleEntryCount];
};

// Field flags of a parse.
constexpr uint32_t kTQDateFieldYear = 1;
constexpr uint32_t kTQDateFieldMonth = 2;
constexpr uint32_t kTQDateFieldDay = 4;
constexpr uint32_t kTQDateFieldHour = 8;
constexpr uint32_t kTQDateFieldMinute = 16;
constexpr uint32_t kTQDateFieldSecond = 32;

// Form codes; 1000 added asks for the English record, 2000 for the system one.
enum TQDateForm : int32_t
{
    kTQDateFormNone = 0,
    kTQDateFormShort = 1,
    kTQDateFormAbbreviated = 2,
    kTQDateFormLong = 3,
    kTQDateFormInternet = 4,
    kTQDateFormSeconds = 5,
    kTQDateFormDateItems = 6,
    kTQDateFormTime = 7,
    kTQDateFormShortTime = 8,
    kTQDateFormAbbreviatedTime = 9,
    kTQDateFormLongTime = 10,
    kTQDateFormDate = 11,
    kTQDateFormShortDate = 12,
    kTQDateFormAbbreviatedDate = 13,
    kTQDateFormLongDate = 14,
    kTQDateFormInternetDate = 15,
    kTQDateFormEnglish = 1000,
    kTQDateFormSystem = 2000,
};

extern const char *const kTQDateInternetPattern;
extern const char *const kTQDateItemsPattern;

// The English record: built at engine start-up, released at close.
extern TQDateLocale *g_english_date_locale;

[[nodiscard]] bool TQDateLocaleCreateEnglish(TQDateLocale *&r_locale);
// Releases every entry and the record; null does nothing.
void TQDateLocaleRelease(TQDateLocale *locale);

// Carries out-of-range fields into the next larger ones; the zone is kept.
// A year carried beyond the 32-bit range stays at its limit.
void TQDateTimeNormalize(TQDateTime &x_record);
// 0 is Sunday.
int32_t TQDateTimeWeekday(int32_t year, int32_t month, int32_t day);
[[nodiscard]] bool TQDateTimeIsLeapYear(int64_t year);
int32_t TQDateTimeMonthLength(int64_t year, int32_t month);

// False only when the output cannot be made.
[[nodiscard]] bool TQDateTimeFormat(const TQDateLocale *locale, TQStringRef pattern, const TQDateTime &record, TQStringRef &r_string);
// Reads text from x_position against the pattern. On success the fields read
// (and the zone) go into x_record, x_position moves past what was consumed and
// the fields' flags are added to x_fields; on failure nothing changes.
[[nodiscard]] bool TQDateTimeParse(const TQDateLocale *locale, int32_t century_cutoff, bool lenient, TQStringRef pattern,
                     TQStringRef text, uindex_t &x_position, TQDateTime &x_record, uint32_t &x_fields);
// Tries the time patterns (the English ones first for another locale); two-digit
// years read against the century cutoff (the context's "centuryCutoff").
[[nodiscard]] bool TQDateTimeParseTime(int32_t century_cutoff, const TQDateLocale *locale, TQStringRef text,
                                       uindex_t &x_position, TQDateTime &x_record, uint32_t &x_fields);
// The locale and pattern (not retained) of a form; true for a time form. A
// form without its own offset takes the system record when use_system_date
// (the context's "useSystemDate") is set.
bool TQDateFormatSelect(bool use_system_date, int32_t form, const TQDateLocale *&r_locale, TQStringRef &r_pattern);
// The date pattern of a form as scripts see it, without its marker.
[[nodiscard]] bool TQDateFormatString(int32_t form, TQStringRef &r_string);

// ---- What the context's date operations build on ----
// The operations themselves are members of the language core's execution
// context, which passes its settings in.

// The largest number of seconds a date given without a form may be (the last
// second of the year 3000).
constexpr double kTQDateMaximumFormlessSeconds = 32535244799.0;

// The form without its English or system offset.
int32_t TQDateFormBase(int32_t form);
// The record a form asks for by its offset, else by use_system_date (the
// context's "usesystemdate"); null when the system record cannot be made.
const TQDateLocale *TQDateFormLocale(bool use_system_date, int32_t form);
// The entry of the short or long time pattern, twelve-hour or 24-hour as the
// engine's "twelvehourtime" says.
uint32_t TQDateLocaleTimeEntry(bool long_form);
// The record formatted with one of the locale's patterns; false without a
// locale.
bool TQDateTimeFormatEntry(const TQDateLocale *locale, uint32_t index, const TQDateTime &record,
                           TQStringRef &r_string);
// Lines joined by line feeds: the numbers 1 to count for the short form,
// otherwise count names from the abbreviated or the full first entry.
bool TQDateFormatNameList(bool use_system_date, int32_t form, uint32_t count, uint32_t full_first,
                          uint32_t abbreviated_first, TQStringRef &r_string);
// The whole text read as a date, time or both in the given forms (none: any
// form the engine knows) into a UTC record; false when it is not one. The
// century cutoff and use_system_date are the context's settings.
bool TQDateTimeParseText(int32_t century_cutoff, bool use_system_date, TQStringRef text, int32_t from_form,
                         int32_t second_from_form, TQDateTime &r_record);
