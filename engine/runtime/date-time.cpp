/*
 * Turns date text into date-time records and back by walking small percent-directive patterns, and
 * moves records between local time, UTC and seconds through the C library. The same patterns serve
 * both directions: one walker writes a record out, the other reads text and notes in a bit mask
 * which fields it found. Reading starts by choosing patterns from the requested form, may merge a
 * date and a time read one after the other, fills the gaps from today's date and ends in UTC with
 * zone 0. The fixed patterns are read with the shared English locale record, so that global has to
 * be set before they can succeed. Parsers write their results only on success, and the fallback
 * chains depend on this to try one pattern after another from the same starting point.
 */
#include "engine/runtime/date-time.h"

#include "engine/runtime/date-services.h"
#include "engine/runtime/globals.h"
#include "foundation/error.h"
#include "foundation/system-c-library.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

// The leading "!" forces a strict parse. The "#" only drops zero padding when writing; the parser
// steps over it.
const char *const kTQDateInternetPattern = "!%a, %#d %b %Y %H:%M:%S %z";
// The last item, the weekday, is written as 1 for Sunday to 7 for Saturday. On reading it must be
// a number, but its value is dropped and the date alone counts.
const char *const kTQDateItemsPattern = "!%#Y,%#m,%#d,%#H,%#M,%#S,%#w";

// While this is null, date items and internet dates cannot be read, and English forms have no
// patterns.
TQDateLocale *g_english_date_locale = nullptr;

namespace
{

// The position of each string is its meaning, since names are found by adding a weekday or month
// offset to the first index of a group. The order is full and abbreviated weekdays from Sunday,
// full and abbreviated months, short, abbreviated and long date, short and long twelve-hour time,
// short and long 24-hour time, then the two day-half markers. Moving one entry shifts the lookups
// after it.
const char *const kEnglishEntries[kTQDateLocaleEntryCount] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
    "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December", "Jan", "Feb",
    "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
    "Oct", "Nov", "Dec", "^%#m/%#d/%y", "%a, %b %#d, %#Y", "%A, %B %#d, %#Y", "!%#I:%M %p",
    "!%#I:%M:%S %p", "!%H:%M", "!%H:%M:%S", "AM", "PM",
};

// C++ division rounds toward zero, which would lose a borrow: -1 / 60 is 0, but one second before
// the minute belongs to minute -1. The correction applies only when there is a remainder and the
// signs differ.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t t_quotient = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        t_quotient -= 1;
    return t_quotient;
}

// For a positive b the result lies in 0 to b - 1, so FloorMod(-1, 60) is 59 and pairs with the -1
// from FloorDiv.
int64_t FloorMod(int64_t a, int64_t b)
{
    return a - FloorDiv(a, b) * b;
}

// Only these six characters count as white space, so a no-break space in a locale's pattern is
// handled as an ordinary literal.
bool IsWhite(unichar_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(unichar_t c)
{
    return c >= '0' && c <= '9';
}

// The width counts the sign too and is ignored for unpadded output. The buffer holds any 64-bit
// value at the small widths used here.
bool AppendNumber(TQStringRef string, int64_t value, bool unpadded, int width)
{
    char t_buffer[32];
    int t_length = unpadded ? snprintf(t_buffer, sizeof(t_buffer), "%" PRId64, value)
                            : snprintf(t_buffer, sizeof(t_buffer), "%0*" PRId64, width, value);
    return TQStringAppendNativeChars(string, reinterpret_cast<const char_t *>(t_buffer), uindex_t(t_length));
}

// A bad index or a missing entry appends nothing and still reports success, so an incomplete
// locale leaves a gap in the output instead of failing it. False means that the append itself
// failed.
bool AppendEntry(TQStringRef string, const TQDateLocale *locale, int64_t index)
{
    if (locale == nullptr || index < 0 || index >= int64_t(kTQDateLocaleEntryCount) ||
        locale->entries[index] == nullptr)
        return true;
    return TQStringAppend(string, locale->entries[index]);
}

// The locale must not be null; callers test that first.
bool EntryIsEmpty(const TQDateLocale *locale, uint32_t index)
{
    return locale->entries[index] == nullptr || TQStringIsEmpty(locale->entries[index]);
}

// The text being parsed and the position reached in it.
struct Reader
{
    TQStringRef text;
    uindex_t length;
    // Failed reads leave this where it was, so a caller can try another reading at the same place.
    // It must not exceed length, because matches subtracts one from the other without a sign.
    uindex_t position;

    bool atEnd() const { return position >= length; }
    // Gives 0 past the end, which no digit, space or sign equals. A zero character in the text
    // looks the same, so atEnd decides where that matters.
    unichar_t peek(uindex_t offset = 0) const
    {
        return position + offset < length ? TQStringGetCharAtIndex(text, position + offset) : 0;
    }

    // An optional sign, then at least one digit; values beyond 32 bits fail.
    bool readNumber(int32_t &r_value, uindex_t &r_char_count)
    {
        uindex_t t_index = position;
        bool t_negative = false;
        unichar_t t_first = peek();
        if (t_first == '+' || t_first == '-')
        {
            t_negative = t_first == '-';
            t_index++;
        }
        if (t_index >= length || !IsDigit(TQStringGetCharAtIndex(text, t_index)))
            return false;
        int64_t t_value = 0;
        while (t_index < length)
        {
            unichar_t t_unit = TQStringGetCharAtIndex(text, t_index);
            if (!IsDigit(t_unit))
                break;
            t_value = t_value * 10 + (t_unit - '0');
            // Testing after each digit keeps the 64-bit sum from overflowing on long digit runs.
            // The limit is on the magnitude, so -2147483647 is the lowest value accepted.
            if (t_value > INT32_MAX)
                return false;
            t_index++;
        }
        r_value = int32_t(t_negative ? -t_value : t_value);
        // The count includes the sign, so "+05" counts as three characters. The two-digit year
        // rule depends on this count.
        r_char_count = t_index - position;
        position = t_index;
        return true;
    }

    // Compares without moving the position, and sets r_length only on a match. An empty word never
    // matches, so a blank locale entry cannot be taken for a name.
    bool matches(TQStringRef word, uindex_t &r_length) const
    {
        uindex_t t_length = TQStringGetLength(word);
        if (t_length == 0 || t_length > length - position)
            return false;
        if (!TQStringSubstringIsEqualTo(text, TQRangeMake(position, t_length), word, kTQStringCompareCaseless))
            return false;
        r_length = t_length;
        return true;
    }

    // The first of count entries from first that stands here, caselessly.
    bool matchEntry(const TQDateLocale *locale, uint32_t first, uint32_t count, uint32_t &r_which)
    {
        // List order decides, not length: the first entry that fits wins even if a later one would
        // cover more text.
        for (uint32_t i = 0; i < count; i++)
        {
            TQStringRef t_entry = locale->entries[first + i];
            uindex_t t_length;
            if (t_entry != nullptr && matches(t_entry, t_length))
            {
                position += t_length;
                r_which = i;
                return true;
            }
        }
        return false;
    }
};

// Directives of the pattern from index on.
uint32_t CountDirectives(TQStringRef pattern, uindex_t index)
{
    // An escaped "%%" is skipped as a pair because it stands for a literal. From the first slash
    // of "%#m/%#d/%y" the count is 2, from the second it is 1.
    uindex_t t_length = TQStringGetLength(pattern);
    uint32_t t_count = 0;
    for (uindex_t i = index; i < t_length; i++)
    {
        if (TQStringGetCharAtIndex(pattern, i) != '%')
            continue;
        if (i + 1 < t_length && TQStringGetCharAtIndex(pattern, i + 1) == '%')
        {
            i++;
            continue;
        }
        t_count++;
    }
    return t_count;
}

// The day limit depends on the year, so 29 February passes only in leap years. Second 60 is
// refused, and the year itself has no limit here.
bool FieldsInRange(const TQDateTime &record)
{
    return record.month >= 1 && record.month <= 12 && record.day >= 1 &&
           record.day <= TQDateTimeMonthLength(record.year, record.month) && record.hour >= 0 && record.hour <= 23 &&
           record.minute >= 0 && record.minute <= 59 && record.second >= 0 && record.second <= 59;
}

// The whole text against a fixed "!" pattern of the English record.
bool ParseWhole(int32_t century_cutoff, const char *pattern, TQStringRef text, TQDateTime &r_record)
{
    if (g_english_date_locale == nullptr)
        return false;
    TQStringRef t_pattern = TQSTR(pattern);
    if (t_pattern == nullptr)
        return false;
    uindex_t t_position = 0;
    // The mask is not handed back: a strict pattern succeeds only when each of its directives was
    // read, so callers have nothing to fill in.
    uint32_t t_fields = 0;
    TQDateTime t_record{};
    // The end check matters because the parser succeeds as soon as the pattern is used up,
    // whatever text remains.
    if (!TQDateTimeParse(g_english_date_locale, century_cutoff, false, t_pattern, text, t_position, t_record,
                         t_fields) ||
        t_position != TQStringGetLength(text))
        return false;
    r_record = t_record;
    return true;
}

// Date items: out-of-range fields carry over; the items are local time.
bool ReadDateItems(int32_t century_cutoff, TQStringRef text, TQDateTime &r_record)
{
    TQDateTime t_record;
    if (!ParseWhole(century_cutoff, kTQDateItemsPattern, text, t_record))
        return false;
    // Carrying must come before the conversion, whose check for the time value -1 compares fields
    // one by one and would not recognise uncarried ones. Month 14 of 2023 becomes February 2024.
    TQDateTimeNormalize(t_record);
    if (!t_record.localToUniversal())
        return false;
    r_record = t_record;
    return true;
}

bool ReadInternetDate(int32_t century_cutoff, TQStringRef text, TQDateTime &r_record)
{
    TQDateTime t_record;
    if (!ParseWhole(century_cutoff, kTQDateInternetPattern, text, t_record) || !FieldsInRange(t_record))
        return false;
    // %z gives at most 0.6 of a 32-bit value either way, so the difference
    // stays inside 32 bits.
    t_record.minute = int32_t(int64_t(t_record.minute) - t_record.zone);
    t_record.zone = 0;
    // Subtracting the offset can push the minute far outside 0 to 59. For 10:00 +0200 the zone is
    // 120, the minute becomes -120 and the carry gives 08:00 UTC; it may also change the day,
    // month or year.
    TQDateTimeNormalize(t_record);
    r_record = t_record;
    return true;
}

// Fills in what the text did not give, checks the fields and turns the local
// time into UTC.
bool CompleteParsedDate(TQDateTime &x_record, uint32_t fields)
{
    constexpr uint32_t kWholeDate = kTQDateFieldYear | kTQDateFieldMonth | kTQDateFieldDay;
    if ((fields & kWholeDate) != kWholeDate)
    {
        // The clock is read only when part of the date is missing. A time alone gets today's date,
        // and a month and day without a year get the current year.
        TQDateTime t_now;
        TQDateTimeFieldsGetLocalNow(t_now);
        if ((fields & kTQDateFieldYear) == 0)
            x_record.year = t_now.year;
        if ((fields & kTQDateFieldMonth) == 0)
            x_record.month = t_now.month;
        if ((fields & kTQDateFieldDay) == 0)
            x_record.day = t_now.day;
    }
    // The parser accepts an hour only together with a minute, so the second is all that can be
    // missing here. Without an hour the time becomes local midnight.
    if ((fields & kTQDateFieldHour) != 0)
    {
        if ((fields & kTQDateFieldSecond) == 0)
            x_record.second = 0;
    }
    else
    {
        x_record.hour = 0;
        x_record.minute = 0;
        x_record.second = 0;
        x_record.zone = 0;
    }
    // Unlike date items, these fields are not carried over: 30 February is refused, and so is
    // "2/29" without a year when the current year is not a leap year.
    if (!FieldsInRange(x_record))
        return false;
    // The conversion uses the system's local zone and replaces any zone the text gave.
    return x_record.localToUniversal();
}

bool ReadWithForm(int32_t century_cutoff, bool use_system_date, int32_t form, TQStringRef text, uindex_t &x_position,
                  TQDateTime &x_record, uint32_t &x_fields)
{
    const TQDateLocale *t_locale;
    TQStringRef t_pattern;
    // True means a time form. The selected pattern is then ignored and all the time patterns are
    // tried, so a short time form also reads a text with seconds.
    if (TQDateFormatSelect(use_system_date, form, t_locale, t_pattern))
        return TQDateTimeParseTime(century_cutoff, t_locale, text, x_position, x_record, x_fields);
    return TQDateTimeParse(t_locale, century_cutoff, true, t_pattern, text, x_position, x_record, x_fields);
}

// At most one date and one time, in either order, using up the text.
bool ReadAnyForm(int32_t century_cutoff, bool use_system_date, TQStringRef text, TQDateTime &r_record)
{
    // A plain text gives no hint of its language, so the setting alone picks the locale; without a
    // record nothing can be read.
    const TQDateLocale *t_locale = use_system_date ? TQDateTimeGetSystemLocale() : g_english_date_locale;
    if (t_locale == nullptr)
        return false;
    static const uint32_t kDateEntries[] = {kTQDateLocaleLongDate, kTQDateLocaleAbbreviatedDate,
                                            kTQDateLocaleShortDate};
    TQDateTime t_record{};
    uint32_t t_fields = 0;
    uindex_t t_position = 0;
    uindex_t t_length = TQStringGetLength(text);
    bool t_have_date = false;
    bool t_have_time = false;
    // Each pass sets one of the two flags or returns, so the loop ends after at most two
    // successful reads, even if a read consumes no text. A second date or a second time therefore
    // fails the whole text.
    while (t_position < t_length)
    {
        bool t_read = false;
        if (!t_have_date)
            for (uint32_t t_entry : kDateEntries)
                if (!EntryIsEmpty(t_locale, t_entry) &&
                    TQDateTimeParse(t_locale, century_cutoff, true, t_locale->entries[t_entry], text, t_position,
                                    t_record, t_fields))
                {
                    t_have_date = t_read = true;
                    break;
                }
        // The time is tried only after the date patterns have failed at this position; those
        // failures left the position, record and mask as they were.
        if (!t_read && !t_have_time &&
            TQDateTimeParseTime(century_cutoff, t_locale, text, t_position, t_record, t_fields))
            t_have_time = t_read = true;
        if (!t_read)
            return false;
    }
    // An empty text skips the loop and arrives with no fields set, which gives today at local
    // midnight.
    if (!CompleteParsedDate(t_record, t_fields))
        return false;
    r_record = t_record;
    return true;
}

}  // namespace

// ---- Locale records ----

bool TQDateLocaleCreateEnglish(TQDateLocale *&r_locale)
{
    // Value initialisation nulls the entries, so releasing a half-filled record does not touch
    // stray pointers.
    TQDateLocale *t_locale = new (std::nothrow) TQDateLocale{};
    if (t_locale == nullptr)
        return TQErrorThrowOutOfMemory();
    for (uint32_t i = 0; i < kTQDateLocaleEntryCount; i++)
        if (!TQStringCreateWithCString(kEnglishEntries[i], t_locale->entries[i]))
        {
            TQDateLocaleRelease(t_locale);
            return false;
        }
    // The caller owns the record from here and gives it back through TQDateLocaleRelease. On
    // failure r_locale is left unchanged.
    r_locale = t_locale;
    return true;
}

void TQDateLocaleRelease(TQDateLocale *locale)
{
    if (locale == nullptr)
        return;
    for (TQStringRef t_entry : locale->entries)
        TQValueRelease(t_entry);
    delete locale;
}

// ---- Calendar ----

bool TQDateTimeIsLeapYear(int64_t year)
{
    // Century years count only when divisible by 400: 1900 is not a leap year, 2000 is. The 64-bit
    // year lets TQDateTimeNormalize ask about years it has not clamped yet.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t TQDateTimeMonthLength(int64_t year, int32_t month)
{
    static const int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A length of 0 means that no day fits a month outside 1 to 12.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && TQDateTimeIsLeapYear(year))
        return 29;
    return kLengths[month - 1];
}

void TQDateTimeNormalize(TQDateTime &x_record)
{
    // Carries are done by division rather than one step at a time, so fields
    // anywhere in 32 bits cost no more than ordinary ones.
    int64_t t_second = x_record.second;
    // Units are carried from the smallest up, because each carry can push the next unit out of
    // range. Second -1 on 1 March 2024 at 00:00 gives 59 seconds, minute 59, hour 23 and day 0,
    // which the loop below turns into 29 February.
    int64_t t_minute = int64_t(x_record.minute) + FloorDiv(t_second, 60);
    t_second = FloorMod(t_second, 60);
    int64_t t_hour = int64_t(x_record.hour) + FloorDiv(t_minute, 60);
    t_minute = FloorMod(t_minute, 60);
    int64_t t_day = int64_t(x_record.day) + FloorDiv(t_hour, 24);
    t_hour = FloorMod(t_hour, 24);
    // Months are shifted to count from 0 for the division and back afterwards: month 0 becomes
    // December of the year before, month 13 January of the year after.
    int64_t t_year = int64_t(x_record.year) + FloorDiv(int64_t(x_record.month) - 1, 12);
    int32_t t_month = int32_t(FloorMod(int64_t(x_record.month) - 1, 12) + 1);

    // The calendar repeats every 400 years (146,097 days), so whole cycles of
    // days move the year alone.
    constexpr int64_t kCycleDays = 146097;
    if (t_day > kCycleDays || t_day < -kCycleDays)
    {
        // This division rounds toward zero, so a remainder of either sign is left for the two
        // loops, which then take about 4,800 month steps at most.
        int64_t t_cycles = t_day / kCycleDays;
        t_year += 400 * t_cycles;
        t_day -= t_cycles * kCycleDays;
    }
    // Stepping back comes before adding, because day 0 means the last day of the previous month:
    // day 0 of March 2024 becomes 0 + 29 in February. The length is looked up again at each step
    // since the year may have changed.
    while (t_day <= 0)
    {
        if (--t_month == 0)
        {
            t_month = 12;
            t_year -= 1;
        }
        t_day += TQDateTimeMonthLength(t_year, t_month);
    }
    while (t_day > TQDateTimeMonthLength(t_year, t_month))
    {
        t_day -= TQDateTimeMonthLength(t_year, t_month);
        if (++t_month == 13)
        {
            t_month = 1;
            t_year += 1;
        }
    }

    // Only the year is clamped. The month, day and time keep their carried values, and the zone is
    // not touched anywhere in this method.
    if (t_year > INT32_MAX)
        t_year = INT32_MAX;
    else if (t_year < INT32_MIN)
        t_year = INT32_MIN;
    x_record.year = int32_t(t_year);
    x_record.month = t_month;
    x_record.day = int32_t(t_day);
    x_record.hour = int32_t(t_hour);
    x_record.minute = int32_t(t_minute);
    x_record.second = int32_t(t_second);
}

// Gives 0 for Sunday to 6 for Saturday, the order of the weekday names in the locale entries. The
// fields should already be a real date.
int32_t TQDateTimeWeekday(int32_t year, int32_t month, int32_t day)
{
    int64_t t_year = year;
    int64_t t_month = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. 1 January 2000 is worked out as month 13 of 1999: the sum is
    // 2519, and 2519 % 7 is 6, a Saturday.
    if (month == 1 || month == 2)
    {
        t_year -= 1;
        t_month += 12;
    }
    int64_t t_weekday = (day + t_year + 2 * t_month + t_year / 4 + t_year / 400 + (6 * t_month + 6) / 10 -
                         t_year / 100 + 1) % 7;
    // The remainder takes the sign of the sum, which is negative for years well below zero.
    if (t_weekday < 0)
        t_weekday += 7;
    return int32_t(t_weekday);
}

// ---- The C library's conversions ----

namespace
{

bool FillTm(const TQDateTime &record, struct tm &r_tm)
{
    // The subtraction is done in 64 bits because the lowest 32-bit years would overflow once 1900
    // is taken off.
    int64_t t_year = int64_t(record.year) - 1900;
    if (t_year < INT32_MIN || t_year > INT32_MAX)
        return false;
    // This also sets tm_isdst to 0, which localToUniversal has to replace.
    memset(&r_tm, 0, sizeof(r_tm));
    r_tm.tm_year = int(t_year);
    r_tm.tm_mon = record.month - 1;
    r_tm.tm_mday = record.day;
    r_tm.tm_hour = record.hour;
    r_tm.tm_min = record.minute;
    r_tm.tm_sec = record.second;
    return true;
}

// Only the six fields that FillTm sets from the record are compared; the weekday, day of the year
// and daylight flag are filled in by the library.
bool SameFields(const struct tm &a, const struct tm &b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// The C library answers -1 both for failure and for the last second of 1969:
// the fields of -1 tell the two apart.
bool IsValidMinusOne(const struct tm &requested, bool local)
{
    struct tm t_tm;
    long t_offset = 0;
    if (!(local ? TQSTimeToLocalFields(-1, t_tm, t_offset) : TQSTimeToUniversalFields(-1, t_tm)))
        return false;
    // The fields must agree exactly. 31 December 1969 at 23:59:59 UTC passes as universal time,
    // while 1 January 1970 with second -1 names the same instant but counts as a failure.
    return SameFields(requested, t_tm);
}

// The record's fields read as universal time.
bool UniversalTime(const TQDateTime &record, time_t &r_time)
{
    struct tm t_tm;
    if (!FillTm(record, t_tm))
        return false;
    // The conversion may rewrite t_tm into normal form, so the fields as asked for are copied
    // first for the -1 check.
    struct tm t_requested = t_tm;
    time_t t_time = TQSTimeFromUniversalFields(t_tm);
    if (t_time == time_t(-1) && !IsValidMinusOne(t_requested, false))
        return false;
    r_time = t_time;
    return true;
}

}  // namespace

bool TQDateTimeFromTm(const struct tm &tm, int32_t zone, TQDateTime &r_record)
{
    int64_t t_year = int64_t(tm.tm_year) + 1900;
    // Only the upper end needs a test: adding 1900 cannot take a 32-bit value below the lowest
    // year.
    if (t_year > INT32_MAX)
        return false;
    r_record.year = int32_t(t_year);
    r_record.month = tm.tm_mon + 1;
    r_record.day = tm.tm_mday;
    r_record.hour = tm.tm_hour;
    r_record.minute = tm.tm_min;
    r_record.second = tm.tm_sec;
    r_record.zone = zone;
    return true;
}

// Reads the fields as local time whatever zone the record holds, and leaves zone 0. The record is
// written only in the last step, so a failure leaves the local fields in place.
bool TQDateTime::localToUniversal()
{
    struct tm t_tm;
    if (!FillTm(*this, t_tm))
        return false;
    struct tm t_requested = t_tm;
    // -1 asks the C library to work out whether daylight saving applies on that date. With 0 it
    // would take the time as standard time, and summer dates would be off by the daylight shift.
    t_tm.tm_isdst = -1;
    time_t t_time = TQSTimeFromLocalFields(t_tm);
    if (t_time == time_t(-1) && !IsValidMinusOne(t_requested, true))
        return false;
    struct tm t_utc;
    if (!TQSTimeToUniversalFields(t_time, t_utc))
        return false;
    return TQDateTimeFromTm(t_utc, 0, *this);
}

// Takes the fields as UTC without looking at the zone, so a record that is already local would be
// shifted again.
bool TQDateTime::universalToLocal()
{
    time_t t_time;
    if (!UniversalTime(*this, t_time))
        return false;
    struct tm t_local;
    long t_offset = 0;
    if (!TQSTimeToLocalFields(t_time, t_local, t_offset))
        return false;
    // The offset comes in seconds and the record keeps minutes: 19800 becomes 330.
    return TQDateTimeFromTm(t_local, int32_t(t_offset / 60), *this);
}

// Also takes the fields as UTC and ignores the zone, so a local record needs localToUniversal
// first.
bool TQDateTime::universalToSeconds(double &r_seconds) const
{
    time_t t_time;
    if (!UniversalTime(*this, t_time))
        return false;
    r_seconds = double(t_time);
    return true;
}

// ---- Patterns ----

bool TQDateTimeFormat(const TQDateLocale *locale, TQStringRef pattern, const TQDateTime &record, TQStringRef &r_string)
{
    if (locale == nullptr || pattern == nullptr)
        return false;
    TQStringRef t_output;
    if (!TQStringCreateMutable(0, t_output))
        return false;

    uindex_t t_length = TQStringGetLength(pattern);
    uindex_t i = 0;
    // The leading marker only steers parsing and is not part of the output.
    if (t_length > 0 && (TQStringGetCharAtIndex(pattern, 0) == '!' || TQStringGetCharAtIndex(pattern, 0) == '^'))
        i = 1;
    bool t_success = true;
    for (; t_success && i < t_length; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(pattern, i);
        if (t_unit != '%')
        {
            t_success = TQStringAppendChar(t_output, t_unit);
            continue;
        }
        // A "%" or "%#" that ends the pattern is dropped and the text built so far is kept,
        // whereas the parser refuses such a pattern.
        if (++i >= t_length)
            break;
        bool t_unpadded = false;
        if (TQStringGetCharAtIndex(pattern, i) == '#')
        {
            t_unpadded = true;
            if (++i >= t_length)
                break;
        }
        int64_t t_hour = record.hour;
        switch (TQStringGetCharAtIndex(pattern, i))
        {
        case '%':
            t_success = TQStringAppendChar(t_output, '%');
            break;
        case 'A':
            t_success = AppendEntry(t_output, locale, kTQDateLocaleWeekdayNames +
                                                          TQDateTimeWeekday(record.year, record.month, record.day));
            break;
        case 'a':
            t_success = AppendEntry(t_output, locale, kTQDateLocaleAbbreviatedWeekdayNames +
                                                          TQDateTimeWeekday(record.year, record.month, record.day));
            break;
        case 'B':
            // A month outside 1 to 12 writes no name; without this test the index could land on an
            // entry of another group.
            if (record.month >= 1 && record.month <= 12)
                t_success = AppendEntry(t_output, locale, kTQDateLocaleMonthNames + record.month - 1);
            break;
        case 'b':
            if (record.month >= 1 && record.month <= 12)
                t_success = AppendEntry(t_output, locale, kTQDateLocaleAbbreviatedMonthNames + record.month - 1);
            break;
        case 'd':
            t_success = AppendNumber(t_output, record.day, t_unpadded, 2);
            break;
        case 'm':
            t_success = AppendNumber(t_output, record.month, t_unpadded, 2);
            break;
        case 'Y':
            t_success = AppendNumber(t_output, record.year, t_unpadded, 4);
            break;
        case 'y':
            t_success = AppendNumber(t_output, record.year % 100, t_unpadded, 2);
            break;
        case 'H':
            t_success = AppendNumber(t_output, t_hour, t_unpadded, 2);
            break;
        case 'I':
            // Hours 0 and 12 both show as 12, and 13 shows as 1. The "J" directive below keeps 0,
            // so it runs from 0 to 11.
            t_success = AppendNumber(t_output, t_hour % 12 == 0 ? 12 : t_hour % 12, t_unpadded, 2);
            break;
        case 'J':
            t_success = AppendNumber(t_output, t_hour % 12, t_unpadded, 2);
            break;
        case 'M':
            t_success = AppendNumber(t_output, record.minute, t_unpadded, 2);
            break;
        case 'S':
            t_success = AppendNumber(t_output, record.second, t_unpadded, 2);
            break;
        case 'p':
            t_success = AppendEntry(t_output, locale, t_hour < 12 ? kTQDateLocaleMorning : kTQDateLocaleAfternoon);
            break;
        case 'w':
            t_success = AppendNumber(t_output, TQDateTimeWeekday(record.year, record.month, record.day) + 1, true, 0);
            break;
        case 'z':
        {
            // Minutes as sign and HHMM.
            int64_t t_zone = record.zone;
            char t_buffer[32];
            // Adding 40 for each whole hour turns 60-minute hours into hundreds: 330 + 5 * 40 is
            // 530, written "+0530", and -90 - 40 is -130, written "-0130". The width of 5 includes
            // the sign.
            int t_count = snprintf(t_buffer, sizeof(t_buffer), "%+05" PRId64, t_zone + (t_zone / 60) * 40);
            t_success = TQStringAppendNativeChars(t_output, reinterpret_cast<const char_t *>(t_buffer),
                                                  uindex_t(t_count));
            break;
        }
        default:
            break;
        }
    }

    // A successful copy uses up the mutable string; after any failure it is still owned here and
    // has to be released.
    if (!t_success || !TQStringCopyAndRelease(t_output, r_string))
    {
        TQValueRelease(t_output);
        return false;
    }
    return true;
}

// Reads from x_position and may stop before the end of the text, so a caller that needs the whole
// text must compare the position afterwards. On failure the position, record and mask are
// unchanged.
bool TQDateTimeParse(const TQDateLocale *locale, int32_t century_cutoff, bool lenient, TQStringRef pattern,
                     TQStringRef text, uindex_t &x_position, TQDateTime &x_record, uint32_t &x_fields)
{
    if (locale == nullptr || pattern == nullptr || text == nullptr)
        return false;

    uindex_t t_pattern_length = TQStringGetLength(pattern);
    uindex_t p = 0;
    bool t_short_form = false;
    if (t_pattern_length > 0)
    {
        unichar_t t_marker = TQStringGetCharAtIndex(pattern, 0);
        // The marker overrides the caller's lenient argument, so a "!" entry is strict even when
        // the caller passes true.
        if (t_marker == '!')
        {
            lenient = false;
            p = 1;
        }
        else if (t_marker == '^')
        {
            // In this form a missing literal fails while more than one directive is still ahead.
            // With "^%#m/%#d/%y", "5" alone is refused at the first slash, but "3/4" passes
            // because only the year is left.
            t_short_form = true;
            p = 1;
        }
    }

    Reader t_text{text, TQStringGetLength(text), x_position};
    if (t_text.position > t_text.length)
        return false;

    // Values are gathered in locals so that a pattern failing halfway leaves the caller's record
    // clean for the next one.
    int32_t t_year = 0, t_month = 0, t_day = 0, t_hour = 0, t_minute = 0, t_second = 0, t_zone = 0;
    uint32_t t_fields = 0;
    bool t_afternoon = false;

    // An unmatched field in a lenient parse: the pattern up to its next
    // directive, the text up to its next white space.
    auto skip_field = [&]() {
        while (p < t_pattern_length && TQStringGetCharAtIndex(pattern, p) != '%')
            p++;
        while (!t_text.atEnd() && !IsWhite(t_text.peek()))
            t_text.position++;
    };

    while (p < t_pattern_length)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(pattern, p);
        if (t_unit == '%')
        {
            // Spaces before a directive are skipped even in a strict parse, but tabs and line ends
            // are not.
            while (t_text.peek() == ' ' && !t_text.atEnd())
                t_text.position++;
            if (++p < t_pattern_length && TQStringGetCharAtIndex(pattern, p) == '#')
                p++;
            if (p >= t_pattern_length)
                return false;
            // The pattern index moves past the directive before the field is read, so skip_field
            // starts at the literals that follow it.
            unichar_t t_directive = TQStringGetCharAtIndex(pattern, p++);

            int32_t t_number;
            uindex_t t_digits;
            uint32_t t_which;
            switch (t_directive)
            {
            case '%':
                if (t_text.atEnd() || t_text.peek() != '%')
                    return false;
                t_text.position++;
                break;
            case 'A':
            case 'a':
            {
                uint32_t t_first = t_directive == 'A' ? kTQDateLocaleWeekdayNames : kTQDateLocaleAbbreviatedWeekdayNames;
                uint32_t t_other = t_directive == 'A' ? kTQDateLocaleAbbreviatedWeekdayNames : kTQDateLocaleWeekdayNames;
                // The weekday is matched and then dropped; it is not compared with the date. A
                // lenient parse accepts the full name for the abbreviated one and the reverse.
                if (t_text.matchEntry(locale, t_first, 7, t_which) ||
                    (lenient && t_text.matchEntry(locale, t_other, 7, t_which)))
                    break;
                if (!lenient)
                    return false;
                // An unknown weekday is passed over together with its punctuation: in "Xyz, March
                // 4, 2024" the text moves past "Xyz," and the pattern past its comma, and the
                // month is read next.
                skip_field();
                break;
            }
            case 'B':
            case 'b':
            {
                uint32_t t_first = t_directive == 'B' ? kTQDateLocaleMonthNames : kTQDateLocaleAbbreviatedMonthNames;
                uint32_t t_other = t_directive == 'B' ? kTQDateLocaleAbbreviatedMonthNames : kTQDateLocaleMonthNames;
                // A month name is required even in a lenient parse, unlike the weekday and the
                // year.
                if (!t_text.matchEntry(locale, t_first, 12, t_which) &&
                    !(lenient && t_text.matchEntry(locale, t_other, 12, t_which)))
                    return false;
                t_month = int32_t(t_which) + 1;
                t_fields |= kTQDateFieldMonth;
                break;
            }
            case 'Y':
            case 'y':
                if (!t_text.readNumber(t_number, t_digits))
                {
                    if (!lenient)
                        return false;
                    skip_field();
                    break;
                }
                // One or two characters mean a year within a century, for "Y" as well as "y". With
                // a cutoff of 35, 34 becomes 2034 and 35 becomes 1935, while "005" has three
                // characters and stays year 5.
                if (t_digits <= 2 && t_number >= 0 && t_number < 100)
                    t_number += t_number < century_cutoff ? 2000 : 1900;
                t_year = t_number;
                t_fields |= kTQDateFieldYear;
                break;
            case 'd':
            case 'm':
            case 'H':
            case 'I':
            case 'J':
            case 'M':
            case 'S':
            case 'w':
            case 'z':
                // These numbers cannot be skipped, even in a lenient parse. Their ranges are left
                // to the callers, since date items allow values that carry over.
                if (!t_text.readNumber(t_number, t_digits))
                    return false;
                switch (t_directive)
                {
                case 'd':
                    t_day = t_number;
                    t_fields |= kTQDateFieldDay;
                    break;
                case 'm':
                    t_month = t_number;
                    t_fields |= kTQDateFieldMonth;
                    break;
                case 'I':
                    // On the twelve-hour clock 12 stands for 0, and the afternoon marker adds 12
                    // later: 12 AM gives 0 and 12 PM gives 12.
                    if (t_number == 12)
                        t_number = 0;
                    [[fallthrough]];
                case 'H':
                case 'J':
                    t_hour = t_number;
                    t_fields |= kTQDateFieldHour;
                    break;
                case 'M':
                    t_minute = t_number;
                    t_fields |= kTQDateFieldMinute;
                    break;
                case 'S':
                    t_second = t_number;
                    t_fields |= kTQDateFieldSecond;
                    break;
                case 'z':
                    // Undoes the HHMM form: 530 - 5 * 40 is 330 minutes, and -130 + 40 is -90.
                    t_zone = t_number - (t_number / 100) * 40;
                    break;
                default:
                    break;
                }
                break;
            case 'p':
            {
                // An empty morning marker stands everywhere and consumes nothing.
                uindex_t t_length = 0;
                // The afternoon marker has to be tried first, because an empty morning marker
                // accepts whatever stands here. When both are empty the directive reads nothing
                // and the hour stays as given.
                if (!EntryIsEmpty(locale, kTQDateLocaleAfternoon) &&
                    t_text.matches(locale->entries[kTQDateLocaleAfternoon], t_length))
                    t_afternoon = true;
                else if (!EntryIsEmpty(locale, kTQDateLocaleMorning) &&
                         !t_text.matches(locale->entries[kTQDateLocaleMorning], t_length))
                    return false;
                t_text.position += t_length;
                break;
            }
            default:
                return false;
            }
        }
        else if (IsWhite(t_unit))
        {
            // A run of white space in the pattern accepts a run of any length in the text,
            // including none, even in a strict parse.
            while (p < t_pattern_length && IsWhite(TQStringGetCharAtIndex(pattern, p)))
                p++;
            while (!t_text.atEnd() && IsWhite(t_text.peek()))
                t_text.position++;
        }
        else if (!t_text.atEnd() && t_text.peek() == t_unit)
        {
            t_text.position++;
            p++;
        }
        else if (!lenient || (t_short_form && CountDirectives(pattern, p) > 1))
            return false;
        else
            skip_field();
    }

    // These four tests keep half-given dates and times out: a year needs a month, month and day
    // come together, a second needs a minute, and hour and minute come together.
    // CompleteParsedDate relies on this, so today's day is not combined with a month from the
    // text.
    if ((t_fields & kTQDateFieldYear) != 0 && (t_fields & kTQDateFieldMonth) == 0)
        return false;
    if (((t_fields & kTQDateFieldMonth) != 0) != ((t_fields & kTQDateFieldDay) != 0))
        return false;
    if ((t_fields & kTQDateFieldSecond) != 0 && (t_fields & kTQDateFieldMinute) == 0)
        return false;
    if (((t_fields & kTQDateFieldHour) != 0) != ((t_fields & kTQDateFieldMinute) != 0))
        return false;

    // Only fields that were read are stored, which lets a date and a time from two calls build up
    // in one record.
    if ((t_fields & kTQDateFieldYear) != 0)
        x_record.year = t_year;
    if ((t_fields & kTQDateFieldMonth) != 0)
        x_record.month = t_month;
    if ((t_fields & kTQDateFieldDay) != 0)
        x_record.day = t_day;
    // The afternoon shift waits until the end because the marker may stand before or after the
    // hour. Hour 13 with an afternoon marker becomes 25, which the later range check refuses; the
    // limit keeps the addition from overflowing.
    if ((t_fields & kTQDateFieldHour) != 0)
        x_record.hour = t_afternoon && t_hour <= INT32_MAX - 12 ? t_hour + 12 : t_hour;
    if ((t_fields & kTQDateFieldMinute) != 0)
        x_record.minute = t_minute;
    if ((t_fields & kTQDateFieldSecond) != 0)
        x_record.second = t_second;
    // The zone is stored even when the pattern has no "z", so each successful parse resets it to
    // its own value or to 0.
    x_record.zone = t_zone;
    x_position = t_text.position;
    x_fields |= t_fields;
    return true;
}

bool TQDateTimeParseTime(int32_t century_cutoff, const TQDateLocale *locale, TQStringRef text, uindex_t &x_position,
                         TQDateTime &x_record, uint32_t &x_fields)
{
    // Long patterns come before short ones and twelve-hour before 24-hour, because a parse stops
    // at the end of its pattern. Against "10:30:15 PM", the short 24-hour pattern would succeed on
    // "10:30" and leave the rest unread.
    static const uint32_t kTimeEntries[] = {kTQDateLocaleLongTime12, kTQDateLocaleShortTime12,
                                            kTQDateLocaleLongTime24, kTQDateLocaleShortTime24};
    // An empty slot (a locale without twelve-hour times) is no pattern: it
    // would read nothing and succeed.
    if (g_english_date_locale != nullptr && locale != g_english_date_locale)
        for (uint32_t t_entry : kTimeEntries)
            if (!EntryIsEmpty(g_english_date_locale, t_entry) &&
                TQDateTimeParse(g_english_date_locale, century_cutoff, true,
                                g_english_date_locale->entries[t_entry], text, x_position, x_record, x_fields))
                return true;
    // The English patterns above are skipped when the locale is the English record itself, so this
    // loop then tries them for the first time.
    if (locale != nullptr)
        for (uint32_t t_entry : kTimeEntries)
            if (!EntryIsEmpty(locale, t_entry) &&
                TQDateTimeParse(locale, century_cutoff, true, locale->entries[t_entry], text, x_position,
                                x_record, x_fields))
                return true;
    return false;
}

// The result tells whether the form is a time, not whether the selection worked; success shows in
// r_locale and r_pattern, which may both be null.
bool TQDateFormatSelect(bool use_system_date, int32_t form, const TQDateLocale *&r_locale, TQStringRef &r_pattern)
{
    const TQDateLocale *t_locale = TQDateFormLocale(use_system_date, form);
    r_locale = t_locale;
    r_pattern = nullptr;
    bool t_is_time = false;
    uint32_t t_entry = kTQDateLocaleShortDate;
    switch (TQDateFormBase(form))
    {
    // These patterns do not depend on the locale, but r_locale still follows the form, so names
    // are written in that locale's language.
    case kTQDateFormInternet:
    case kTQDateFormInternetDate:
        r_pattern = TQSTR(kTQDateInternetPattern);
        return false;
    case kTQDateFormDateItems:
        r_pattern = TQSTR(kTQDateItemsPattern);
        return false;
    case kTQDateFormTime:
    case kTQDateFormShortTime:
    case kTQDateFormAbbreviatedTime:
        t_entry = TQDateLocaleTimeEntry(false);
        t_is_time = true;
        break;
    case kTQDateFormLongTime:
        t_entry = TQDateLocaleTimeEntry(true);
        t_is_time = true;
        break;
    case kTQDateFormAbbreviated:
    case kTQDateFormAbbreviatedDate:
        t_entry = kTQDateLocaleAbbreviatedDate;
        break;
    case kTQDateFormLong:
    case kTQDateFormLongDate:
        t_entry = kTQDateLocaleLongDate;
        break;
    default:
        // Plain and short dates, and anything without a pattern of its own.
        break;
    }
    // Without a locale the pattern stays null, which TQDateTimeFormat and TQDateTimeParse both
    // answer with false.
    if (t_locale != nullptr)
        r_pattern = t_locale->entries[t_entry];
    return t_is_time;
}

bool TQDateFormatString(int32_t form, TQStringRef &r_string)
{
    if (form >= kTQDateFormSystem)
        form -= kTQDateFormSystem;
    const TQDateLocale *t_locale;
    // A form without an offset means the system locale here, whereas TQDateFormLocale lets
    // use_system_date decide.
    if (form < kTQDateFormEnglish)
        t_locale = TQDateTimeGetSystemLocale();
    else
    {
        t_locale = g_english_date_locale;
        form -= kTQDateFormEnglish;
    }
    if (t_locale == nullptr)
        return false;
    // The arithmetic needs the short, abbreviated and long forms to count up from 1 in the same
    // order as the three date entries. Other forms fall back to the short date.
    uint32_t t_entry = form >= kTQDateFormShort && form <= kTQDateFormLong ? kTQDateLocaleShortDate + uint32_t(form - 1)
                                                                          : kTQDateLocaleShortDate;
    TQStringRef t_pattern = t_locale->entries[t_entry];
    uindex_t t_start = 0;
    // The marker is cut off because it only steers the parser: the English short date comes out as
    // "%#m/%#d/%y".
    if (TQStringGetLength(t_pattern) > 0 &&
        (TQStringGetCharAtIndex(t_pattern, 0) == '!' || TQStringGetCharAtIndex(t_pattern, 0) == '^'))
        t_start = 1;
    return TQStringCopySubstring(t_pattern, TQRangeMake(t_start, UINT32_MAX), r_string);
}

// ---- What the context's date operations build on ----

int32_t TQDateFormBase(int32_t form)
{
    // The system offset is the higher one and must be tested first, or a system form would pass
    // the English test and keep part of its offset.
    if (form >= kTQDateFormSystem)
        return form - kTQDateFormSystem;
    if (form >= kTQDateFormEnglish)
        return form - kTQDateFormEnglish;
    return form;
}

// An offset in the form outranks use_system_date, which decides only for plain forms. The result
// may be null.
const TQDateLocale *TQDateFormLocale(bool use_system_date, int32_t form)
{
    if (form >= kTQDateFormSystem)
        return TQDateTimeGetSystemLocale();
    if (form >= kTQDateFormEnglish)
        return g_english_date_locale;
    return use_system_date ? TQDateTimeGetSystemLocale() : g_english_date_locale;
}

uint32_t TQDateLocaleTimeEntry(bool long_form)
{
    // The setting is read at each call, so a change shows in the next format. It does not narrow
    // reading, which tries the patterns of both clocks.
    if (g_twelvehourtime)
        return long_form ? kTQDateLocaleLongTime12 : kTQDateLocaleShortTime12;
    return long_form ? kTQDateLocaleLongTime24 : kTQDateLocaleShortTime24;
}

// The index is not checked and must be below kTQDateLocaleEntryCount. A null entry makes
// TQDateTimeFormat return false.
bool TQDateTimeFormatEntry(const TQDateLocale *locale, uint32_t index, const TQDateTime &record, TQStringRef &r_string)
{
    if (locale == nullptr)
        return false;
    return TQDateTimeFormat(locale, locale->entries[index], record, r_string);
}

bool TQDateFormatNameList(bool use_system_date, int32_t form, uint32_t count, uint32_t full_first,
                          uint32_t abbreviated_first, TQStringRef &r_string)
{
    int32_t t_form = TQDateFormBase(form);
    const TQDateLocale *t_locale = TQDateFormLocale(use_system_date, form);
    // The short form lists numbers from 1 and needs no names, so it works without a locale.
    if (t_form != kTQDateFormShort && t_locale == nullptr)
        return false;
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_success = true;
    for (uint32_t i = 0; t_success && i < count; i++)
    {
        // The separator goes before each item but the first, so the list has no trailing line end.
        // A missing name still keeps its line, and later names stay at their positions.
        if (i > 0)
            t_success = TQStringAppendChar(t_list, '\n');
        if (!t_success)
            break;
        if (t_form == kTQDateFormShort)
            t_success = AppendNumber(t_list, i + 1, true, 0);
        else if (t_form == kTQDateFormAbbreviated)
            t_success = AppendEntry(t_list, t_locale, abbreviated_first + i);
        else
            t_success = AppendEntry(t_list, t_locale, full_first + i);
    }
    if (!t_success || !TQStringCopyAndRelease(t_list, r_string))
    {
        TQValueRelease(t_list);
        return false;
    }
    return true;
}

bool TQDateTimeParseText(int32_t century_cutoff, bool use_system_date, TQStringRef text, int32_t from_form,
                         int32_t second_from_form, TQDateTime &r_record)
{
    int32_t t_form = TQDateFormBase(from_form);
    // Date items and internet dates must use up the whole text, so second_from_form is not looked
    // at for them.
    if (t_form == kTQDateFormDateItems)
        return ReadDateItems(century_cutoff, text, r_record);
    if (t_form == kTQDateFormInternetDate)
        return ReadInternetDate(century_cutoff, text, r_record);
    // The strict fixed patterns go first and the lenient search last. Each reader leaves r_record
    // alone when it fails, so the next starts fresh from the same text.
    if (t_form == kTQDateFormNone)
        return ReadDateItems(century_cutoff, text, r_record) || ReadInternetDate(century_cutoff, text, r_record) ||
               ReadAnyForm(century_cutoff, use_system_date, text, r_record);

    TQDateTime t_record{};
    uint32_t t_fields = 0;
    uindex_t t_position = 0;
    // Both reads share the position, record and mask: the second begins where the first stopped
    // and adds its fields. Missing parts are filled in only after both, and only when no text is
    // left over.
    bool t_success =
        ReadWithForm(century_cutoff, use_system_date, from_form, text, t_position, t_record, t_fields) &&
        (second_from_form == kTQDateFormNone ||
         ReadWithForm(century_cutoff, use_system_date, second_from_form, text, t_position, t_record, t_fields)) &&
        t_position == TQStringGetLength(text) && CompleteParsedDate(t_record, t_fields);
    if (t_success)
        r_record = t_record;
    return t_success;
}
