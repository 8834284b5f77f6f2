/*
 * Checks rounding of seconds into date fields, the local clock's zone, twelve-hour patterns and
 * the building of locale records. Each test runs in a fixture that sets a fixed zone first and
 * drops it afterwards, so the fields do not depend on the machine's zone. Strings that come back
 * are turned into std::string by Text for comparison, and the tests release the patterns and the
 * created locale records themselves.
 */
#include "engine/runtime/date-services.h"

#include "foundation/string.h"

#include "tests/engine/date-test-support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{

// Narrows each character to one byte, so it suits the plain ASCII text compared here and not
// accented names.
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
        m_zone.emplace("<+01>-1");
    }

    void TearDown() override
    {
        m_zone.reset();
    }

    static void UseZone(const char *zone) { tq_test::ZoneScope::Use(zone); }

private:
    std::optional<tq_test::ZoneScope> m_zone;
};

using tq_test::ExpectFields;

TEST_F(DateServicesTest, SecondsRoundToTheNearestSecond)
{
    TQDateTime t_record;
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(0.5, t_record));
    ExpectFields(t_record, 1970, 1, 1, 0, 0, 1, 0);
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(86399.4, t_record));
    ExpectFields(t_record, 1970, 1, 1, 23, 59, 59, 0);
    // Nearest holds below the epoch too: -0.7 is one second before it.
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(-0.7, t_record));
    ExpectFields(t_record, 1969, 12, 31, 23, 59, 59, 0);
    // Past 2^52 adding a half is no longer exact: a whole second stays itself.
    const double t_whole = 4503599627370497.0;
    // The value is 2^52 + 1. Adding 0.5 lands halfway to the next double and rounds to the even
    // neighbour, 4503599627370498, so flooring that sum would gain a second.
    ASSERT_TRUE(TQDateTimeFieldsFromSeconds(t_whole, t_record));
    double t_back = 0;
    ASSERT_TRUE(t_record.universalToSeconds(t_back));
    EXPECT_EQ(t_back, t_whole);

    // A different value in each field shows that a refused input, be it not a number, too large or
    // infinite, leaves the whole record as it was.
    t_record = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(TQDateTimeFieldsFromSeconds(std::nan(""), t_record));
    EXPECT_FALSE(TQDateTimeFieldsFromSeconds(1e300, t_record));
    EXPECT_FALSE(TQDateTimeFieldsFromSeconds(-INFINITY, t_record));
    ExpectFields(t_record, 1, 2, 3, 4, 5, 6, 7);
}

TEST_F(DateServicesTest, LocalNowCarriesTheZone)
{
    TQDateTime t_now;
    TQDateTimeFieldsGetLocalNow(t_now);
    // The zone counts minutes east of UTC, so one hour gives 60.
    EXPECT_EQ(t_now.zone, 60);
    EXPECT_GE(t_now.year, 2024);
}

TEST_F(DateServicesTest, TwelveHourPatternsComeFromTheAmPmFormat)
{
    struct Case
    {
        const char *format;
        const char *short_pattern;
        const char *long_pattern;
    };
    // The short pattern loses the seconds with the colon before them and gains a leading "!"; the
    // long one keeps the seconds and has no mark. A format without seconds gives a long pattern
    // without them too.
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
    // The name is copied because a later setlocale call may overwrite the string that the C
    // library returned.
    std::string t_before = setlocale(LC_TIME, nullptr);
    TQDateLocale *t_locale = nullptr;
    ASSERT_TRUE(TQDateTimeCreateLocaleFromTimeLocale("C", t_locale));
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleWeekdayNames]), "Sunday");
    // Names are stored in runs from a base index, so December lies eleven past the first month.
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleAbbreviatedMonthNames + 11]), "Dec");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleShortDate]), "^%m/%d/%y");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleAbbreviatedDate]), "%a, %b %#d, %#Y");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleShortTime12]), "!%I:%M %p");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleLongTime24]), "!%H:%M:%S");
    EXPECT_EQ(Text(t_locale->entries[kTQDateLocaleAfternoon]), "PM");
    TQDateLocaleRelease(t_locale);
    EXPECT_EQ(setlocale(LC_TIME, nullptr), t_before);

    // An unknown name must fail and still leave the process-wide LC_TIME setting as it was found.
    EXPECT_FALSE(TQDateTimeCreateLocaleFromTimeLocale("xx_NOWHERE.UTF-8", t_locale));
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
    // The second call must return the same pointer: the record is shared, so the test does not
    // release it.
    EXPECT_EQ(TQDateTimeGetSystemLocale(), t_first);
    EXPECT_EQ(Text(t_first->entries[kTQDateLocaleLongTime24]), "!%H:%M:%S");
    EXPECT_EQ(TQStringGetCharAtIndex(t_first->entries[kTQDateLocaleShortDate], 0), u'^');
}

}  // namespace
