/*
 * Checks date arithmetic, formatting, parsing and the conversions that scripts reach through an
 * execution context. The lower-level tests call the record functions directly, through Format and
 * Parse, with the English locale record; the higher-level ones pass text through Convert, which
 * wraps it in a string and hands it to ConvertValue and the context. The fixture sets the zone,
 * the English record and the twelve-hour flag before each test, and undoes them afterwards because
 * they are shared by the whole process. Expected second counts and weekdays therefore hold for a
 * zone one hour east of UTC unless a test switches zone.
 */
#include "engine/runtime/date-time.h"

#include "engine/runtime/date-services.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include "tests/engine/date-test-support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{

// Keeps one byte of each character, which is enough for ASCII only. The test with an accented
// month name compares characters directly instead.
std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetCharAtIndex(string, i));
    return t_text;
}

// The caller owns the returned string and must release it.
TQStringRef Str(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
    return t_string;
}

// Every test runs one hour east of UTC without daylight saving, whatever the
// machine's zone, with the English record built as start-up builds it.
class DateTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_zone.emplace("<+01>-1");
        ASSERT_TRUE(TQDateLocaleCreateEnglish(g_english_date_locale));
        // The flag is a global that some tests switch off, so its earlier value is saved here for
        // TearDown to put back.
        m_twelve_hour = g_twelvehourtime;
        g_twelvehourtime = true;
    }

    void TearDown() override
    {
        g_twelvehourtime = m_twelve_hour;
        TQDateLocaleRelease(g_english_date_locale);
        // The global is nulled after the release so that it does not go on pointing at a record
        // that may be gone.
        g_english_date_locale = nullptr;
        m_zone.reset();
    }

    // Lets a test change zone part-way through, while the scope held in m_zone stays in place
    // until TearDown.
    static void UseZone(const char *zone) { tq_test::ZoneScope::Use(zone); }

    // The output pointer starts as null, so a failed format shows up as "<failed>" in the
    // comparison as well as in the failed expectation.
    std::string Format(const char *pattern, const TQDateTime &record)
    {
        TQStringRef t_pattern = Str(pattern);
        TQStringRef t_output = nullptr;
        EXPECT_TRUE(TQDateTimeFormat(g_english_date_locale, t_pattern, record, t_output));
        std::string t_text = t_output != nullptr ? Text(t_output) : "<failed>";
        TQValueRelease(t_output);
        TQValueRelease(t_pattern);
        return t_text;
    }

    // Converts text to a form, giving "<failed>" when the conversion fails.
    std::string Convert(const char *text, int32_t from, int32_t second_from, int32_t to, int32_t second_to = 0)
    {
        TQStringRef t_text = Str(text);
        std::string t_result = ConvertValue(t_text, from, second_from, to, second_to);
        TQValueRelease(t_text);
        return t_result;
    }

    // The output may be a number or a string, so it is turned into a string before comparison. A
    // failed conversion returns before that step, which lets tests expect "<failed>" without
    // recording an error. A second form of 0 means that only one form is given.
    std::string ConvertValue(TQValueRef value, int32_t from, int32_t second_from, int32_t to, int32_t second_to = 0)
    {
        TQValueRef t_output = nullptr;
        if (!m_ctxt.convertDateTime(value, from, second_from, to, second_to, t_output))
            return "<failed>";
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(m_ctxt.convertToString(t_output, t_string));
        std::string t_result = Text(t_string);
        TQValueRelease(t_string);
        TQValueRelease(t_output);
        return t_result;
    }

    // Each test gets a fresh context, since the framework builds a new fixture object for each
    // one. Its century_cutoff is also passed to the direct time parses.
    TQExecContext m_ctxt;

private:
    std::optional<tq_test::ZoneScope> m_zone;
    bool m_twelve_hour = false;
};

using tq_test::ExpectFields;

TEST_F(DateTimeTest, NormaliseCarriesEveryField)
{
    struct Case
    {
        TQDateTime in;
        TQDateTime out;
    };
    // One second too many at the end of 2023 must ripple through every field up to the year, while
    // the zone, 7, passes through untouched. Month 0 is the December before, and day 0 is the last
    // day of the previous month, so day 0 of March is the 29th in 2024 but the 28th in 2023. The
    // Gregorian calendar repeats every 400 years, or 146097 days, so three cycles lead from 2000
    // to 3200 and one cycle back leads to 1600.
    const Case kCases[] = {
        {{2023, 12, 31, 23, 59, 60, 7}, {2024, 1, 1, 0, 0, 0, 7}},
        {{2024, 0, 15, 10, 0, 0, 0}, {2023, 12, 15, 10, 0, 0, 0}},
        {{2024, 3, 0, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0, 0}},
        {{2023, 3, 0, 0, 0, 0, 0}, {2023, 2, 28, 0, 0, 0, 0}},
        {{2024, 1, 32, 0, 0, 0, 0}, {2024, 2, 1, 0, 0, 0, 0}},
        {{2024, 1, 1, 0, 0, -1, 0}, {2023, 12, 31, 23, 59, 59, 0}},
        // The 25th month of 2024 is January 2026; 61 minutes back from its
        // midnight is 22:59 the day before.
        {{2024, 25, 1, 0, -61, 0, 0}, {2025, 12, 31, 22, 59, 0, 0}},
        {{2000, 1, 146097 * 3 + 1, 0, 0, 0, 0}, {3200, 1, 1, 0, 0, 0, 0}},
        {{2000, 1, -146097 + 1, 0, 0, 0, 0}, {1600, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case &t_case : kCases)
    {
        TQDateTime t_record = t_case.in;
        TQDateTimeNormalize(t_record);
        const TQDateTime &t_want = t_case.out;
        EXPECT_EQ(t_record.year, t_want.year) << t_case.in.year << "-" << t_case.in.month << "-" << t_case.in.day;
        EXPECT_EQ(t_record.month, t_want.month);
        EXPECT_EQ(t_record.day, t_want.day);
        EXPECT_EQ(t_record.hour, t_want.hour);
        EXPECT_EQ(t_record.minute, t_want.minute);
        EXPECT_EQ(t_record.second, t_want.second);
        EXPECT_EQ(t_record.zone, t_want.zone);
    }
}

TEST_F(DateTimeTest, NormaliseOfExtremeFieldsStaysInRange)
{
    // The month alone would add about 178956970 years to a year that is already the largest
    // possible. The year must stop at the limit rather than wrap, and the other fields must still
    // form a real date.
    TQDateTime t_record = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0};
    TQDateTimeNormalize(t_record);
    EXPECT_EQ(t_record.year, INT32_MAX);
    EXPECT_GE(t_record.month, 1);
    EXPECT_LE(t_record.month, 12);
    EXPECT_GE(t_record.day, 1);
    // The day is measured against the month of the final year, because the length of February
    // depends on it.
    EXPECT_LE(t_record.day, TQDateTimeMonthLength(t_record.year, t_record.month));
    EXPECT_LT(t_record.hour, 24);

    // The same holds downwards: the year stays at the lowest value and negative fields are still
    // brought into range.
    t_record = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0};
    TQDateTimeNormalize(t_record);
    EXPECT_EQ(t_record.year, INT32_MIN);
    EXPECT_GE(t_record.day, 1);
    EXPECT_GE(t_record.second, 0);
}

TEST_F(DateTimeTest, LocalAndUniversalConvertBothWays)
{
    // The record's zone is 0 and yet an hour is taken off, so the conversion uses the process zone
    // and not the zone field. Half past midnight on 1 January becomes 23:30 on 31 December, and
    // the way back writes 60 into the zone.
    TQDateTime t_record = {2024, 1, 1, 0, 30, 0, 0};
    ASSERT_TRUE(t_record.localToUniversal());
    ExpectFields(t_record, 2023, 12, 31, 23, 30, 0, 0);
    ASSERT_TRUE(t_record.universalToLocal());
    ExpectFields(t_record, 2024, 1, 1, 0, 30, 0, 60);

    // Daylight saving is the C library's to decide.
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // In July this zone is two hours ahead of UTC, so noon becomes 10:00 and the zone reads 120 on
    // the way back.
    t_record = {2024, 7, 1, 12, 0, 0, 0};
    ASSERT_TRUE(t_record.localToUniversal());
    ExpectFields(t_record, 2024, 7, 1, 10, 0, 0, 0);
    ASSERT_TRUE(t_record.universalToLocal());
    EXPECT_EQ(t_record.zone, 120);
    EXPECT_EQ(t_record.hour, 12);
}

TEST_F(DateTimeTest, TheLastSecondOf1969IsATime)
{
    // The C library's failure value is also this second.
    UseZone("UTC0");
    // This is one second before the epoch, so the right answer is -1. Success has to be judged by
    // the return value and not by the number of seconds.
    TQDateTime t_record = {1969, 12, 31, 23, 59, 59, 0};
    double t_seconds = 0;
    ASSERT_TRUE(t_record.universalToSeconds(t_seconds));
    EXPECT_EQ(t_seconds, -1.0);
    ASSERT_TRUE(t_record.localToUniversal());
    ExpectFields(t_record, 1969, 12, 31, 23, 59, 59, 0);

    // Years the C library's fields cannot hold, or a record cannot, fail.
    TQDateTime t_huge = {INT32_MIN, 1, 1, 0, 0, 0, 0};
    // The C library counts years from 1900, and the lowest 32-bit year minus 1900 does not fit in
    // its int field.
    EXPECT_FALSE(t_huge.universalToSeconds(t_seconds));
    UseZone("<+01>-1");
    t_huge = {INT32_MAX, 12, 31, 23, 59, 59, 0};
    // One hour east of UTC, the last second of the highest year falls in the next year, which a
    // 32-bit field cannot hold.
    EXPECT_FALSE(t_huge.universalToLocal());
    t_huge = {INT32_MIN, 1, 1, 0, 0, 0, 0};
    EXPECT_FALSE(t_huge.localToUniversal());
}

TEST_F(DateTimeTest, FormatsEveryDirective)
{
    const TQDateTime t_afternoon = {2024, 3, 5, 14, 7, 9, 0};
    struct Case
    {
        const char *pattern;
        const char *output;
    };
    // The leading "^" and "!" are marks for parsing and write nothing. "#" drops the zero padding,
    // so month 03 is written as 3. %w counts from Sunday as 1, which makes this Tuesday 3. An
    // unknown directive such as %Q and a lone "%" at the end also write nothing, which leaves
    // "100% " in the last case.
    const Case kCases[] = {
        {"^%#m/%#d/%y", "3/5/24"},
        {"%a, %b %#d, %#Y", "Tue, Mar 5, 2024"},
        {"%A, %B %#d, %#Y", "Tuesday, March 5, 2024"},
        {"!%#I:%M %p", "2:07 PM"},
        {"!%#I:%M:%S %p", "2:07:09 PM"},
        {"!%H:%M", "14:07"},
        {"!%H:%M:%S", "14:07:09"},
        {"%d.%m.%Y %I %J %w", "05.03.2024 02 02 3"},
        {"100%% %Q%", "100% "},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Format(t_case.pattern, t_afternoon), t_case.output) << t_case.pattern;

    EXPECT_EQ(Format("%I %p|%#J", TQDateTime{2024, 1, 1, 0, 30, 0, 0}), "12 AM|0");
    EXPECT_EQ(Format("%w", TQDateTime{2024, 1, 1, 0, 0, 0, 0}), "2");
    EXPECT_EQ(Format("%Y", TQDateTime{33, 1, 1, 0, 0, 0, 0}), "0033");
    // A month outside the year names nothing rather than reading past the names.
    EXPECT_EQ(Format("[%B%b]", TQDateTime{2024, 13, 1, 0, 0, 0, 0}), "[]");

    // The sign has to be split off before dividing: -90 is minus (1 hour 30 minutes), written
    // -0130. Rounding the hours down instead would give -2.
    const int32_t kZones[] = {330, -90, 0, -330};
    const char *const kZoneTexts[] = {"+0530", "-0130", "+0000", "-0530"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(Format("%z", TQDateTime{2024, 1, 1, 0, 0, 0, kZones[i]}), kZoneTexts[i]);
}

TEST_F(DateTimeTest, WeekdayFollowsTheCalendar)
{
    // Here Sunday is 0, so Monday is 1 and Thursday is 4. The %w directive and the date items give
    // one more than this.
    EXPECT_EQ(TQDateTimeWeekday(2024, 1, 1), 1);
    EXPECT_EQ(TQDateTimeWeekday(2024, 2, 29), 4);
    EXPECT_EQ(TQDateTimeWeekday(1970, 1, 1), 4);
    EXPECT_EQ(TQDateTimeWeekday(2000, 3, 1), 3);
}

struct ParseResult
{
    bool ok;
    TQDateTime record;
    uindex_t position;
    uint32_t fields;
};

// The record starts as all -1, the position as 0 and the fields as 64, so a test can tell what a
// parse wrote and what it left alone. The default cutoff of 35 is the one the century test relies
// on.
ParseResult Parse(const char *pattern, const char *text, bool lenient, int32_t cutoff = 35)
{
    TQStringRef t_pattern = Str(pattern);
    TQStringRef t_text = Str(text);
    ParseResult t_result{false, {-1, -1, -1, -1, -1, -1, -1}, 0, 64};
    t_result.ok = TQDateTimeParse(g_english_date_locale, cutoff, lenient, t_pattern, t_text, t_result.position,
                                  t_result.record, t_result.fields);
    TQValueRelease(t_text);
    TQValueRelease(t_pattern);
    return t_result;
}

TEST_F(DateTimeTest, TwoDigitYearsFollowTheCenturyCutoff)
{
    struct Case
    {
        const char *text;
        int32_t year;
    };
    // With a cutoff of 35, one or two digits below it belong to the 2000s and the rest to the
    // 1900s, so 34 gives 2034 and 35 gives 1935. The number of digits matters, not the value:
    // "099" has three and is taken as the year 99.
    const Case kCases[] = {{"1/2/34", 2034}, {"1/2/35", 1935}, {"1/2/2034", 2034}, {"1/2/5", 2005}, {"1/2/099", 99}};
    for (const Case &t_case : kCases)
    {
        ParseResult t_result = Parse("^%#m/%#d/%y", t_case.text, true);
        ASSERT_TRUE(t_result.ok) << t_case.text;
        EXPECT_EQ(t_result.record.year, t_case.year) << t_case.text;
        EXPECT_EQ(t_result.record.month, 1);
        EXPECT_EQ(t_result.record.day, 2);
        // The bits of the fields read are added to what the caller passed in, so the 64 survives.
        EXPECT_EQ(t_result.fields, 64u | kTQDateFieldYear | kTQDateFieldMonth | kTQDateFieldDay);
        // Fields not read keep their values; the zone is always written.
        EXPECT_EQ(t_result.record.hour, -1);
        EXPECT_EQ(t_result.record.zone, 0);
    }
}

TEST_F(DateTimeTest, FailedParseChangesNothing)
{
    // The lenient argument is true for each row, so these inputs fail even when unmatched fields
    // may be skipped. A leading "!" makes the parse exact in spite of that argument.
    const char *const kFailures[][2] = {
        {"!%H:%M", "14-07"},          // literal mismatch in an exact parse
        {"%H", "14"},                 // an hour without a minute
        {"%M", "14"},                 // a minute without an hour
        {"%#m/%#Y", "3/2024"},        // a month without a day
        {"%d %Y", "3 2024"},          // a year and day without a month
        {"%H:%M:%S", "1:2:x"},        // a number directive needs a digit
        {"%B %d", "Smarch 5"},        // a month name that matches nothing
        {"!%a %H:%M", "Someday 1:2"}, // an unknown weekday in an exact parse
        {"%H:%M %Q", "1:2 x"},        // an unknown directive
        {"^%#m/%#d/%y", "3-5-24"},    // "^": more than one directive left
        {"%H:%M", "99999999999:1"},   // beyond 32 bits
        {"%H:%M %p", "1:15 XM"},
    };
    for (const auto &t_case : kFailures)
    {
        ParseResult t_result = Parse(t_case[0], t_case[1], true);
        EXPECT_FALSE(t_result.ok) << t_case[0] << " on " << t_case[1];
        // Several rows fail only after some numbers have been read, so results must not reach the
        // caller before the whole pattern has succeeded.
        EXPECT_EQ(t_result.position, 0u);
        EXPECT_EQ(t_result.fields, 64u);
        EXPECT_EQ(t_result.record.year, -1);
        EXPECT_EQ(t_result.record.zone, -1);
    }
}

TEST_F(DateTimeTest, LenientParseSkipsUnmatchedFields)
{
    // An unknown weekday is passed over up to the next white space.
    ParseResult t_result = Parse("%A, %B %#d, %#Y", "Someday, march 5, 2024", true);
    ASSERT_TRUE(t_result.ok);
    EXPECT_EQ(t_result.record.month, 3);
    EXPECT_EQ(t_result.record.day, 5);
    EXPECT_EQ(t_result.record.year, 2024);
    // The text is 22 characters long, so the position shows that all of it was used.
    EXPECT_EQ(t_result.position, 22u);
    EXPECT_FALSE(Parse("%A, %B %#d, %#Y", "Someday, march 5, 2024", false).ok);

    // Abbreviations stand for full names and the other way round.
    t_result = Parse("%A, %B %#d, %#Y", "tue, MAR 5, 2024", true);
    ASSERT_TRUE(t_result.ok);
    EXPECT_EQ(t_result.record.month, 3);
    EXPECT_FALSE(Parse("%A, %B %#d, %#Y", "tue, MAR 5, 2024", false).ok);

    // Pattern white space matches any run, including none; spaces before a
    // directive are skipped.
    t_result = Parse("%H:%M  %S", "1:02\t\t   03 rest", false);
    ASSERT_TRUE(t_result.ok);
    EXPECT_EQ(t_result.record.second, 3);
    // The parse stops after "03", at offset 11, and still succeeds. It is left to the caller to
    // decide whether the remaining " rest" matters.
    EXPECT_EQ(t_result.position, 11u);

    t_result = Parse("!%a, %#d %b %Y %H:%M:%S %z", "Tue, 5 Jan 2021 13:45:00 -0130", false);
    ASSERT_TRUE(t_result.ok);
    // The sign covers both parts of the offset: -0130 is -(1 * 60 + 30), or -90 minutes.
    EXPECT_EQ(t_result.record.zone, -90);
}

TEST_F(DateTimeTest, TwelveHourTimesAndMarkers)
{
    struct Case
    {
        const char *text;
        int32_t hour;
        int32_t minute;
    };
    // Twelve needs care with a marker: 12:30 PM stays 12, 12:30 AM becomes 0, and 1:15 pm becomes
    // 13. The times without a marker are read as 24-hour times.
    const Case kCases[] = {{"12:30 PM", 12, 30}, {"12:30 AM", 0, 30}, {"1:15 pm", 13, 15},
                           {"11:59:58 am", 11, 59}, {"14:07", 14, 7}, {"0:00:01", 0, 0}};
    for (const Case &t_case : kCases)
    {
        TQStringRef t_text = Str(t_case.text);
        TQDateTime t_record = {};
        uindex_t t_position = 0;
        uint32_t t_fields = 0;
        ASSERT_TRUE(TQDateTimeParseTime(m_ctxt.century_cutoff, g_english_date_locale, t_text, t_position, t_record, t_fields))
            << t_case.text;
        EXPECT_EQ(t_record.hour, t_case.hour) << t_case.text;
        EXPECT_EQ(t_record.minute, t_case.minute) << t_case.text;
        // The position must reach the end of the text. Otherwise a pattern without seconds could
        // take "0:00" from "0:00:01" and leave ":01" behind.
        EXPECT_EQ(t_position, TQStringGetLength(t_text)) << t_case.text;
        TQValueRelease(t_text);
    }
}

TEST_F(DateTimeTest, AnotherLocaleKeepsTheEnglishTimesAsAFallback)
{
    // A record of another language: non-native month names and its own
    // time patterns.
    TQDateLocale t_locale;
    // The record takes its own reference to each entry. An entry that is replaced below is
    // released first, so the loop at the end can release each slot exactly once.
    for (uint32_t i = 0; i < kTQDateLocaleEntryCount; i++)
        t_locale.entries[i] = TQValueRetain(g_english_date_locale->entries[i]);
    const unichar_t kMaerz[] = {u'M', u'\u00E4', u'r', u'z'};
    TQValueRelease(t_locale.entries[kTQDateLocaleMonthNames + 2]);
    ASSERT_TRUE(TQStringCreateWithChars(kMaerz, 4, t_locale.entries[kTQDateLocaleMonthNames + 2]));
    TQValueRelease(t_locale.entries[kTQDateLocaleShortTime24]);
    t_locale.entries[kTQDateLocaleShortTime24] = Str("!%H.%M");
    TQValueRelease(t_locale.entries[kTQDateLocaleShortTime12]);
    // An empty twelve-hour pattern stands for a language that does not use such times.
    t_locale.entries[kTQDateLocaleShortTime12] = TQValueRetain(kTQEmptyString);

    TQStringRef t_pattern = Str("%#d. %B %Y");
    TQStringRef t_output = nullptr;
    ASSERT_TRUE(TQDateTimeFormat(&t_locale, t_pattern, TQDateTime{2024, 3, 5, 0, 0, 0, 0}, t_output));
    EXPECT_EQ(TQStringGetLength(t_output), 12u);
    EXPECT_EQ(TQStringGetCharAtIndex(t_output, 4), u'\u00E4');
    TQDateTime t_record = {};
    uindex_t t_position = 0;
    uint32_t t_fields = 0;
    // The same pattern reads the text back, so the changed month name must be matched as well as
    // written.
    ASSERT_TRUE(TQDateTimeParse(&t_locale, 35, true, t_pattern, t_output, t_position, t_record, t_fields));
    EXPECT_EQ(t_record.month, 3);
    EXPECT_EQ(t_position, 12u);
    TQValueRelease(t_output);
    TQValueRelease(t_pattern);

    // The first text fits the record's own short pattern with a dot. The other two use the English
    // forms, which must still be tried although this record's short patterns no longer contain
    // them.
    const char *const kTimes[] = {"14.07", "2:07 PM", "14:07"};
    for (const char *t_time : kTimes)
    {
        TQStringRef t_text = Str(t_time);
        t_record = {};
        // The parse starts at the position passed in, so it has to go back to 0 for each text.
        t_position = 0;
        EXPECT_TRUE(TQDateTimeParseTime(m_ctxt.century_cutoff, &t_locale, t_text, t_position, t_record, t_fields)) << t_time;
        EXPECT_EQ(t_record.hour, 14) << t_time;
        EXPECT_EQ(t_record.minute, 7) << t_time;
        TQValueRelease(t_text);
    }
    for (TQStringRef t_entry : t_locale.entries)
        TQValueRelease(t_entry);
}

TEST_F(DateTimeTest, ReadsInternetDatesIntoUtc)
{
    TQStringRef t_text = Str("Tue, 5 Jan 2021 13:45:00 +0100");
    TQDateTime t_record;
    ASSERT_TRUE(m_ctxt.parseDateTime(t_text, kTQDateFormInternetDate, 0, t_record));
    // The offset in the text is taken off: 13:45 at +0100 is 12:45 UTC, and the zone becomes 0.
    EXPECT_EQ(t_record.hour, 12);
    EXPECT_EQ(t_record.minute, 45);
    EXPECT_EQ(t_record.day, 5);
    EXPECT_EQ(t_record.zone, 0);
    TQValueRelease(t_text);

    // Fields out of range and trailing text are refused.
    EXPECT_EQ(Convert("Tue, 30 Feb 2021 13:45:00 +0100", kTQDateFormInternetDate, 0, kTQDateFormSeconds), "<failed>");
    EXPECT_EQ(Convert("Tue, 5 Jan 2021 13:45:00 +0100 x", kTQDateFormInternetDate, 0, kTQDateFormSeconds),
              "<failed>");
    // With no form given, the same text is still recognised as an internet date.
    EXPECT_EQ(Convert("Tue, 5 Jan 2021 13:45:00 +0100", kTQDateFormNone, 0, kTQDateFormSeconds), "1609850700");
}

TEST_F(DateTimeTest, SecondsConvertInTheLocalZone)
{
    // The items are year, month, day, hour, minute, second and weekday. The epoch is 01:00 local
    // time on a Thursday, which counts as 5 with Sunday as 1.
    EXPECT_EQ(Convert("0", kTQDateFormSeconds, 0, kTQDateFormDateItems), "1970,1,1,1,0,0,5");
    EXPECT_EQ(Convert("0", kTQDateFormNone, 0, kTQDateFormInternetDate), "Thu, 1 Jan 1970 01:00:00 +0100");
    EXPECT_EQ(Convert("0", kTQDateFormNone, 0, kTQDateFormLongDate, kTQDateFormLongTime),
              "Thursday, January 1, 1970 1:00:00 AM");

    // Without a form, a number is seconds only up to the end of the year 3000.
    EXPECT_EQ(Convert("32535244799", kTQDateFormNone, 0, kTQDateFormSeconds), "32535244799");
    EXPECT_EQ(Convert("32535244800", kTQDateFormNone, 0, kTQDateFormSeconds), "<failed>");
    EXPECT_EQ(Convert("-1", kTQDateFormNone, 0, kTQDateFormSeconds), "<failed>");
    // The range applies only when the form has to be guessed; with the seconds form named, the
    // same number is accepted.
    EXPECT_EQ(Convert("32535244800", kTQDateFormSeconds, 0, kTQDateFormSeconds), "32535244800");

    TQNumberRef t_number;
    // 86399.4 rounds to 86399, which is 23:59:59 UTC, so it is already 00:59:59 on 2 January in
    // the local zone, a Friday.
    ASSERT_TRUE(TQNumberCreateWithReal(86399.4, t_number));
    EXPECT_EQ(ConvertValue(t_number, kTQDateFormNone, 0, kTQDateFormDateItems), "1970,1,2,0,59,59,6");
    TQValueRelease(t_number);
}

TEST_F(DateTimeTest, DateItemsNeedSevenItemsAndCarryOutOfRangeFields)
{
    // Six items are too few, whether the form is guessed or named.
    EXPECT_EQ(Convert("2024,1,5,13,45,0,6", kTQDateFormNone, 0, kTQDateFormDateItems), "2024,1,5,13,45,0,6");
    EXPECT_EQ(Convert("2024,1,5,13,45,0", kTQDateFormNone, 0, kTQDateFormDateItems), "<failed>");
    EXPECT_EQ(Convert("2024,1,5,13,45,0", kTQDateFormDateItems, 0, kTQDateFormDateItems), "<failed>");
    // The weekday item is read and ignored; the fields carry.
    EXPECT_EQ(Convert("2024,1,32,0,0,0,0", kTQDateFormNone, 0, kTQDateFormDateItems), "2024,2,1,0,0,0,5");
    // 32 January carries to 1 February, and local midnight there is 23:00 UTC on 31 January, hence
    // 1706742000.
    EXPECT_EQ(Convert("2024,1,32,0,0,0,0", kTQDateFormNone, 0, kTQDateFormSeconds), "1706742000");
    // Month 13 leads to January 2025 and hour 24 to the following day. The weekday 1 that was
    // passed in is replaced by the real one, 5 for Thursday.
    EXPECT_EQ(Convert("2024,13,1,24,0,0,1", kTQDateFormDateItems, 0, kTQDateFormDateItems), "2025,1,2,0,0,0,5");
}

TEST_F(DateTimeTest, ReadsDatesAndTimesInEitherOrder)
{
    const char *const kTexts[] = {"3/5/24 2:07 PM", "2:07 PM 3/5/24", "Tuesday, March 5, 2024 14:07",
                                  "tue, mar 5, 2024 2:07 pm", "  3/5/24   14:07"};
    // All five texts name 5 March 2024 at 14:07 local time, which is 13:07 UTC. Names match in any
    // letter case, and extra spaces around the parts are ignored.
    for (const char *t_text : kTexts)
        EXPECT_EQ(Convert(t_text, kTQDateFormNone, 0, kTQDateFormSeconds), "1709644020") << t_text;

    // A date alone is midnight local time.
    EXPECT_EQ(Convert("3/5/24", kTQDateFormNone, 0, kTQDateFormDateItems), "2024,3,5,0,0,0,3");
    // Two dates, leftover text and days that do not exist are not dates.
    const char *const kFailures[] = {"3/5/24 3/6/24", "3/5/24 2:07 PM x", "2/30/24", "3/5/24 24:00", "3/5/24 9:60",
                                     "bananas"};
    // Unlike date items, written dates do not carry: "2/30/24" is refused rather than becoming 1
    // March, and so are hour 24 and minute 60.
    for (const char *t_text : kFailures)
        EXPECT_EQ(Convert(t_text, kTQDateFormNone, 0, kTQDateFormSeconds), "<failed>") << t_text;
}

TEST_F(DateTimeTest, ReadsAndWritesTheNamedForms)
{
    EXPECT_EQ(Convert("Tuesday, March 5, 2024", kTQDateFormLongDate, 0, kTQDateFormShortDate), "3/5/24");
    EXPECT_EQ(Convert("3/5/24", kTQDateFormShortDate, 0, kTQDateFormAbbreviatedDate), "Tue, Mar 5, 2024");
    EXPECT_EQ(Convert("3/5/24 2:07 PM", kTQDateFormShortDate, kTQDateFormShortTime, kTQDateFormLongDate,
                      kTQDateFormLongTime),
              "Tuesday, March 5, 2024 2:07:00 PM");
    // The whole text must be used by the forms given.
    EXPECT_EQ(Convert("3/5/24 2:07 PM", kTQDateFormShortDate, 0, kTQDateFormShortDate), "<failed>");
    EXPECT_EQ(Convert("3/5/24", kTQDateFormShortTime, 0, kTQDateFormShortDate), "<failed>");

    // The flag decides how a time is written, not what can be read: "2:07 PM" is still understood
    // and comes out as 14:07:00.
    g_twelvehourtime = false;
    EXPECT_EQ(Convert("3/5/24 2:07 PM", kTQDateFormNone, 0, kTQDateFormLongTime), "14:07:00");
    // A second form that is date items, or a first that is internet, is not added.
    EXPECT_EQ(Convert("3/5/24", kTQDateFormNone, 0, kTQDateFormShortDate, kTQDateFormDateItems), "3/5/24");
    EXPECT_EQ(Convert("3/5/24", kTQDateFormNone, 0, kTQDateFormInternetDate, kTQDateFormShortTime),
              "Tue, 5 Mar 2024 00:00:00 +0100");

    TQValueRef t_empty = kTQEmptyString;
    TQDateTime t_record;
    // An empty string and a null value are both refused, even when a form is named for the null
    // one.
    EXPECT_FALSE(m_ctxt.parseDateTime(t_empty, kTQDateFormNone, 0, t_record));
    EXPECT_FALSE(m_ctxt.parseDateTime(nullptr, kTQDateFormSeconds, 0, t_record));
}

TEST_F(DateTimeTest, NameListsAndFormatStrings)
{
    TQStringRef t_list = nullptr;
    // The short form has no names to give, so it lists the month numbers, separated by line feeds.
    ASSERT_TRUE(m_ctxt.evalMonthNames(kTQDateFormShort, t_list));
    EXPECT_EQ(Text(t_list), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    TQValueRelease(t_list);
    // The English request is added to the form as a number, so one argument carries both choices.
    ASSERT_TRUE(m_ctxt.evalMonthNames(kTQDateFormAbbreviated + kTQDateFormEnglish, t_list));
    EXPECT_EQ(Text(t_list), "Jan\nFeb\nMar\nApr\nMay\nJun\nJul\nAug\nSep\nOct\nNov\nDec");
    TQValueRelease(t_list);
    ASSERT_TRUE(m_ctxt.evalWeekdayNames(kTQDateFormNone, t_list));
    EXPECT_EQ(Text(t_list), "Sunday\nMonday\nTuesday\nWednesday\nThursday\nFriday\nSaturday");
    TQValueRelease(t_list);

    struct Case
    {
        int32_t form;
        const char *pattern;
    };
    // The strings come back without a leading "^" or "!" mark. 1001 and 1005 give the same short
    // date pattern.
    const Case kCases[] = {{1001, "%#m/%#d/%y"}, {1002, "%a, %b %#d, %#Y"}, {3003, "%A, %B %#d, %#Y"},
                           {1005, "%#m/%#d/%y"}};
    for (const Case &t_case : kCases)
    {
        TQStringRef t_pattern = nullptr;
        ASSERT_TRUE(TQDateFormatString(t_case.form, t_pattern));
        EXPECT_EQ(Text(t_pattern), t_case.pattern) << t_case.form;
        TQValueRelease(t_pattern);
    }
}

TEST_F(DateTimeTest, CurrentDateReadsBack)
{
    // The internet form of now reads back to within a few seconds of the clock.
    TQStringRef t_now = nullptr;
    ASSERT_TRUE(m_ctxt.evalDate(kTQDateFormInternet, t_now));
    // The text is written in local time with its offset, and parsing turns it back into UTC, so
    // the seconds below can be compared with the clock directly.
    EXPECT_TRUE(Text(t_now).find("+0100") != std::string::npos) << Text(t_now);
    TQDateTime t_record;
    ASSERT_TRUE(m_ctxt.parseDateTime(t_now, kTQDateFormInternetDate, 0, t_record));
    double t_seconds = 0;
    ASSERT_TRUE(t_record.universalToSeconds(t_seconds));
    // The tolerance allows for the whole seconds in the text and for the time that passes between
    // the two clock readings.
    EXPECT_LT(std::abs(t_seconds - double(time(nullptr))), 5.0);
    TQValueRelease(t_now);

    g_twelvehourtime = false;
    ASSERT_TRUE(m_ctxt.evalTime(kTQDateFormLong, t_now));
    // A 24-hour time with padded parts, such as 14:07:09, has eight characters at any time of day,
    // so its length can be checked without knowing the time.
    EXPECT_EQ(Text(t_now).size(), 8u) << Text(t_now);
    TQValueRelease(t_now);
    ASSERT_TRUE(m_ctxt.evalDate(kTQDateFormShort, t_now));
    EXPECT_NE(Convert(Text(t_now).c_str(), kTQDateFormShortDate, 0, kTQDateFormSeconds), "<failed>");
    TQValueRelease(t_now);
}

}  // namespace
