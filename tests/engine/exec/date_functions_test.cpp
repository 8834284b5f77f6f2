/*
 * Checks date conversion, date names and formats, and the clock functions against fixed expected
 * text. The fixture pins the time zone, makes sure the English date table exists and swaps in its
 * own TQresult, because conversion depends on the zone and reports bad dates through that
 * variable. Table rows are run one after another in the same fixture, so each row also shows that
 * nothing lingers from the row before.
 */
#include "engine/exec/date-functions.h"
#include "engine/runtime/date-time.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "tests/engine/date-test-support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace
{

// Converts in a context of its own, so a failure here leaves the tested context alone and yields a
// marker that no expectation matches. The value stays the caller's to release. Each character is
// narrowed to one char, which suits the ASCII text expected here.
std::string Text(TQValueRef value)
{
    TQExecContext t_ctxt;
    TQStringRef t_string;
    if (!t_ctxt.convertToString(value, t_string))
        return "<no text>";
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(t_string); i++)
        t_text += char(TQStringGetCharAtIndex(t_string, i));
    TQValueRelease(t_string);
    return t_text;
}

// In a fixed zone, with the English table and a result variable of its own.
class DateFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In this notation the sign counts westward, so -1 means one hour ahead of UTC: 1700000000
        // is 22:13:20 UTC and reads as 23:13:20.
        m_zone.emplace("<+01>-1");
        // Created once and kept: TearDown leaves it in place, and later tests find it already
        // there.
        if (g_english_date_locale == nullptr)
        {
            ASSERT_TRUE(TQDateLocaleCreateEnglish(g_english_date_locale));
        }
        m_saved_result = TQresult;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    }
    void TearDown() override
    {
        TQresult->destroy();
        TQresult = m_saved_result;
        m_zone.reset();
    }

    // Optional so that the zone scope opens in SetUp and closes in TearDown, not with the fixture
    // object itself.
    std::optional<tq_test::ZoneScope> m_zone;
    TQVariable *m_saved_result = nullptr;
};

TEST_F(DateFunctions, ConvertTable)
{
    // The last date item is the weekday counted from Sunday as 1, so Tuesday 14 November 2023
    // gives 3. A bare number is taken as seconds even when no form is named. Two-digit years split
    // between 34, read as 2034, and 35, read as 1935. February 29 passes in 2024 but not in 2023,
    // and a rejected text comes back unchanged.
    const struct
    {
        const char *text;
        int32_t from;
        int32_t to;
        const char *converted;
        const char *result;
    } kCases[] = {
        {"1700000000", kTQDateFormSeconds, kTQDateFormDateItems, "2023,11,14,23,13,20,3", ""},
        {"1700000000", kTQDateFormNone, kTQDateFormDateItems, "2023,11,14,23,13,20,3", ""},
        {"2/29/2024", kTQDateFormNone, kTQDateFormDateItems, "2024,2,29,0,0,0,5", ""},
        {"2/29/2023", kTQDateFormNone, kTQDateFormDateItems, "2/29/2023", "invalid date"},
        {"1/1/34", kTQDateFormNone, kTQDateFormDateItems, "2034,1,1,0,0,0,1", ""},
        {"1/1/35", kTQDateFormNone, kTQDateFormDateItems, "1935,1,1,0,0,0,3", ""},
        {"abc", kTQDateFormNone, kTQDateFormDateItems, "abc", "invalid date"},
        {"", kTQDateFormNone, kTQDateFormSeconds, "", "invalid date"},
    };
    for (const auto &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQValueRef t_converted = nullptr;
        TQDateTimeExecConvert(t_ctxt, TQSTR(t_case.text), t_case.from, kTQDateFormNone, t_case.to, kTQDateFormNone,
                              t_converted);
        ASSERT_NE(t_converted, nullptr) << t_case.text;
        EXPECT_EQ(Text(t_converted), t_case.converted) << t_case.text;
        // A success must clear the variable: "1/1/34" expects it empty right after "2/29/2023"
        // left "invalid date" there.
        EXPECT_EQ(Text(TQresult->getValue()), t_case.result) << t_case.text;
        // A bad date is reported only through the result; the context does not fail, so a script
        // would carry on.
        EXPECT_FALSE(t_ctxt.isFailed());
        TQValueRelease(t_converted);

        // The yes-or-no check must agree with the conversion: true exactly for the rows whose
        // result is empty.
        bool t_is_date = false;
        TQDateTimeEvalIsADate(t_ctxt, TQSTR(t_case.text), t_is_date);
        EXPECT_EQ(t_is_date, t_case.result[0] == '\0') << t_case.text;
    }
}

// The same instants read in other zones, one with summer time.
TEST_F(DateFunctions, ConvertFollowsTheZone)
{
    // At +5:30, 22:13:20 UTC passes midnight, so both the day and the weekday move on. With summer
    // time, midnight on July 1 is 04:00 UTC and on January 1 is 05:00 UTC, so the offset must come
    // from the date being converted and not from the present one.
    const struct
    {
        const char *zone;
        const char *text;
        int32_t from;
        int32_t to;
        const char *converted;
    } kCases[] = {
        {"UTC0", "1700000000", kTQDateFormSeconds, kTQDateFormDateItems, "2023,11,14,22,13,20,3"},
        {"<-05>5", "1700000000", kTQDateFormSeconds, kTQDateFormDateItems, "2023,11,14,17,13,20,3"},
        {"<+0530>-5:30", "1700000000", kTQDateFormSeconds, kTQDateFormDateItems, "2023,11,15,3,43,20,4"},
        {"EST5EDT,M3.2.0,M11.1.0", "1700000000", kTQDateFormSeconds, kTQDateFormDateItems,
         "2023,11,14,17,13,20,3"},
        {"EST5EDT,M3.2.0,M11.1.0", "7/1/2023", kTQDateFormNone, kTQDateFormSeconds, "1688184000"},
        {"EST5EDT,M3.2.0,M11.1.0", "1/1/2023", kTQDateFormNone, kTQDateFormSeconds, "1672549200"},
        {"<+0530>-5:30", "2/29/2023", kTQDateFormNone, kTQDateFormSeconds, "2/29/2023"},
    };
    for (const auto &t_case : kCases)
    {
        // Switches the zone within the fixture's open scope; it holds until the next row changes
        // it or TearDown ends the scope.
        tq_test::ZoneScope::Use(t_case.zone);
        TQExecContext t_ctxt;
        TQValueRef t_converted = nullptr;
        TQDateTimeExecConvert(t_ctxt, TQSTR(t_case.text), t_case.from, kTQDateFormNone, t_case.to, kTQDateFormNone,
                              t_converted);
        ASSERT_NE(t_converted, nullptr) << t_case.zone << " " << t_case.text;
        EXPECT_EQ(Text(t_converted), t_case.converted) << t_case.zone << " " << t_case.text;
        TQValueRelease(t_converted);
    }
}

TEST_F(DateFunctions, NamesFormsAndClocks)
{
    TQExecContext t_ctxt;
    TQStringRef t_text = nullptr;
    TQDateTimeEvalMonthNamesInForm(t_ctxt, kTQDateFormShort, t_text);
    EXPECT_EQ(Text(t_text), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    // Each call below stores a new string in the same variable, so the old one is released first.
    TQValueRelease(t_text);
    // Forms combine by addition: a base such as English plus a length such as abbreviated.
    TQDateTimeEvalWeekdayNamesInForm(t_ctxt, kTQDateFormEnglish + kTQDateFormAbbreviated, t_text);
    EXPECT_EQ(Text(t_text), "Sun\nMon\nTue\nWed\nThu\nFri\nSat");
    TQValueRelease(t_text);
    TQDateTimeEvalDateFormatInForm(t_ctxt, kTQDateFormEnglish + kTQDateFormLong, t_text);
    EXPECT_EQ(Text(t_text), "%A, %B %#d, %#Y");
    TQValueRelease(t_text);

    double t_seconds = 0, t_long = 0;
    // Whole seconds are read first. In the other order a second could tick over between the calls,
    // and 10.9 followed by 11 would break the comparison below.
    TQDateTimeEvalSeconds(t_ctxt, t_seconds);
    TQDateTimeEvalLongSeconds(t_ctxt, t_long);
    EXPECT_EQ(t_seconds, std::floor(t_seconds));
    EXPECT_GE(t_long, t_seconds);
    EXPECT_FALSE(t_ctxt.isFailed());

    bool t_twelve = false;
    TQDateTimeSetTwelveHourTime(t_ctxt, false);
    TQDateTimeGetTwelveHourTime(t_ctxt, t_twelve);
    EXPECT_FALSE(t_twelve);
    TQDateTimeSetTwelveHourTime(t_ctxt, true);
}

}  // namespace
