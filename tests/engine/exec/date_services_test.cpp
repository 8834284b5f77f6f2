/*
 * Checks conversions between seconds, universal and local date records, the derivation of
 * twelve-hour patterns, and the locale record built from a C library time locale. The fixture sets
 * TZ to a fixed zone before each test and puts the old value back afterwards, so the expected
 * fields do not depend on the machine. A test that needs another zone calls UseZone part-way,
 * which the same tear-down undoes. The locale tests also check that the process-wide LC_TIME
 * setting is left as it was found.
 */
#include "engine/exec/date-services.h"

#include "foundation/string.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{

// Narrows each UTF-16 unit to one char, so the text is only faithful for ASCII, which is all that
// is compared here.
std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetCharAtIndex(string, i));
    return t_text;
}

// Runs each test in a zone given in POSIX form, never the machine's.
class DateServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *t_zone = getenv("TZ");
        m_had_zone = t_zone != nullptr;
        // The text is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (m_had_zone)
            m_saved_zone = t_zone;
        // POSIX offsets count westwards, so "-1" is one hour ahead of UTC, or 60 in a record's
        // zone field, with no daylight saving.
        UseZone("<+01>-1");
    }

    void TearDown() override
    {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed again.
        if (m_had_zone)
            setenv("TZ", m_saved_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static void UseZone(const char *zone)
    {
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ at once; not every conversion function has to
        // reread it.
        tzset();
    }

private:
    bool m_had_zone = false;
    std::string m_saved_zone;
};

void ExpectFields(const TQDateTime &record, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                  int32_t second, int32_t zone)
{
    EXPECT_EQ(record.year, year);
    EXPECT_EQ(record.month, month);
    EXPECT_EQ(record.day, day);
    EXPECT_EQ(record.hour, hour);
    EXPECT_EQ(record.minute, minute);
    EXPECT_EQ(record.second, second);
    EXPECT_EQ(record.zone, zone);
}

TEST_F(DateServicesTest, SecondsRoundToTheNearestSecond)
{
    TQDateTime t_record;
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(0.5, t_record));
    ExpectFields(t_record, 1970, 1, 1, 0, 0, 1, 0);
    // 86399.4 lies less than half a second past the day's last second, so it must not carry into 2
    // January.
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(86399.4, t_record));
    ExpectFields(t_record, 1970, 1, 1, 23, 59, 59, 0);
    // Nearest holds below the epoch too: -0.7 is one second before it.
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(-0.7, t_record));
    ExpectFields(t_record, 1969, 12, 31, 23, 59, 59, 0);
    // Past 2^52 adding a half is no longer exact: a whole second stays itself.
    const double t_whole = 4503599627370497.0;
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(t_whole, t_record));
    double t_back = 0;
    ASSERT_TRUE(t_record.universalToSeconds(t_back));
    EXPECT_EQ(t_back, t_whole);

    // A different value in each field shows that a refused conversion leaves the whole record
    // untouched.
    t_record = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(TQDateTimeFieldsFromSeconds(std::nan(""), t_record));
    EXPECT_FALSE(TQDateTimeFieldsFromSeconds(1e300, t_record));
    EXPECT_FALSE(TQDateTimeFieldsFromSeconds(-INFINITY, t_record));
    ExpectFields(t_record, 1, 2, 3, 4, 5, 6, 7);
}

TEST_F(DateServicesTest, LocalAndUniversalConvertBothWays)
{
    // Half past midnight, one hour ahead of UTC, is 23:30 the day before, so the borrow runs
    // through day, month and year.
    TQDateTime t_record = {2024, 1, 1, 0, 30, 0, 0};
    ASSERT_TRUE(t_record.localToUniversal());
    ExpectFields(t_record, 2023, 12, 31, 23, 30, 0, 0);
    ASSERT_TRUE(t_record.universalToLocal());
    ExpectFields(t_record, 2024, 1, 1, 0, 30, 0, 60);

    // Daylight saving is the C library's to decide.
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // July falls between the rule's March and October changes, so local time is two hours ahead:
    // 12:00 becomes 10:00, and the zone comes back as 120.
    t_record = {2024, 7, 1, 12, 0, 0, 0};
    ASSERT_TRUE(t_record.localToUniversal());
    ExpectFields(t_record, 2024, 7, 1, 10, 0, 0, 0);
    ASSERT_TRUE(t_record.universalToLocal());
    EXPECT_EQ(t_record.zone, 120);
    EXPECT_EQ(t_record.hour, 12);
}

TEST_F(DateServicesTest, TheLastSecondOf1969IsATime)
{
    // The C library's failure value is also this second.
    UseZone("UTC0");
    TQDateTime t_record = {1969, 12, 31, 23, 59, 59, 0};
    double t_seconds = 0;
    ASSERT_TRUE(t_record.universalToSeconds(t_seconds));
    // The return value tells success and the seconds come out separately, so -1 can be a proper
    // answer.
    EXPECT_EQ(t_seconds, -1.0);
    ASSERT_TRUE(t_record.localToUniversal());
    ExpectFields(t_record, 1969, 12, 31, 23, 59, 59, 0);

    // Years the C library's fields cannot hold, or a record cannot, fail.
    TQDateTime t_huge = {INT32_MIN, 1, 1, 0, 0, 0, 0};
    // The C library stores the year less 1900, which for INT32_MIN falls below the range of an
    // int.
    EXPECT_FALSE(t_huge.universalToSeconds(t_seconds));
    UseZone("<+01>-1");
    // One hour later is already the next year, which the record's 32-bit year cannot hold.
    t_huge = {INT32_MAX, 12, 31, 23, 59, 59, 0};
    EXPECT_FALSE(t_huge.universalToLocal());
    t_huge = {INT32_MIN, 1, 1, 0, 0, 0, 0};
    EXPECT_FALSE(t_huge.localToUniversal());
}

TEST_F(DateServicesTest, LocalNowCarriesTheZone)
{
    TQDateTime t_now;
    TQDateTimeFieldsGetLocalNow(t_now);
    EXPECT_EQ(t_now.zone, 60);
    // The clock is the real one, so only a lower bound can be checked.
    EXPECT_GE(t_now.year, 2024);
}

TEST_F(DateServicesTest, TwelveHourPatternsComeFromTheAmPmFormat)
{
    struct Case
    {
        const char *format;
        // The short pattern drops the seconds with their colon and gains a leading "!"; the long
        // one keeps the seconds and has no mark. An empty format stays empty in both, without the
        // "!".
        const char *short_pattern;
        const char *long_pattern;
    };
    const Case kCases[] = {
        {"%I:%M:%S %p", "!%I:%M %p", "%I:%M:%S %p"},
        // The C library's unpadded hour and lower-case marker map onto the
        // directives that exist; literal letters stay.
        {"%l:%M:%S %P lp", "!%I:%M %p lp", "%I:%M:%S %p lp"},
        {"%p %I:%M", "!%p %I:%M", "%p %I:%M"},
        {"", "", ""},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_short = nullptr;
        TQStringRef t_long = nullptr;
        ASSERT_TRUE(TQDateTimeTwelveHourPatterns(t_case.format, t_short, t_long));
        EXPECT_EQ(Text(t_short), t_case.short_pattern) << t_case.format;
        EXPECT_EQ(Text(t_long), t_case.long_pattern) << t_case.format;
        TQValueRelease(t_short);
        TQValueRelease(t_long);
    }
}

TEST_F(DateServicesTest, LocaleRecordFromATimeLocale)
{
    // Copied, since later setlocale calls may overwrite the text behind the returned pointer.
    std::string t_before = setlocale(LC_TIME, nullptr);
    TQDateLocale *t_locale = nullptr;
    ASSERT_TRUE(TQDateTimeCreateLocaleFromTimeLocale("C", t_locale));
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleWeekdayNames]), "Sunday");
    // Month names lie in consecutive entries from January, so an offset of 11 is December.
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleAbbreviatedMonthNames + 11]), "Dec");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleShortDate]), "^%m/%d/%y");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleAbbreviatedDate]), "%a, %b %#d, %#Y");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleShortTime12]), "!%I:%M %p");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleLongTime24]), "!%H:%M:%S");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleAfternoon]), "PM");
    TQDateLocaleRelease(t_locale);
    EXPECT_EQ(setlocale(LC_TIME, nullptr), t_before);

    EXPECT_FALSE(TQDateTimeCreateLocaleFromTimeLocale("xx_NOWHERE.UTF-8", t_locale));
    // A failed request must put LC_TIME back just as a successful one does.
    EXPECT_EQ(setlocale(LC_TIME, nullptr), t_before);

    // A locale without twelve-hour times leaves those patterns empty.
    if (!TQDateTimeCreateLocaleFromTimeLocale("de_DE.UTF-8", t_locale))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleShortDate]), "^%d.%m.%Y");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleWeekdayNames]), "Sonntag");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleShortTime12]), "");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleLongTime12]), "");
    TQDateLocaleRelease(t_locale);
    EXPECT_EQ(setlocale(LC_TIME, nullptr), t_before);
}

TEST_F(DateServicesTest, SystemLocaleIsBuiltOnce)
{
    const TQDateLocale *t_first = TQDateTimeGetSystemLocale();
    ASSERT_NE(t_first, nullptr);
    EXPECT_EQ(TQDateTimeGetSystemLocale(), t_first);
    // The machine's locale is not known here, so the checks keep to this pattern and the leading
    // mark.
    EXPECT_EQ(Text(t_first->entries[kTQDateLocaleLongTime24]), "!%H:%M:%S");
    EXPECT_EQ(TQStringGetCharAtIndex(t_first->entries[kTQDateLocaleShortDate], 0), u'^');
}

}  // namespace
