/*
 * Checks the time conversions, locale texts, stack query, path resolution and random bytes offered
 * by the system-C-library layer, against fixed values or against the platform's own answer. The
 * time tests convert in both directions, so the same pairs, such as 951827415 and 29 February 2000
 * 12:30:15, appear as input in one test and as result in another. The daylight-time test changes
 * the process-wide TZ variable outside Windows and puts it back at its end, because the other
 * local-time test reads whatever zone is in force.
 */
#include "foundation/system-c-library.h"

#include "foundation/memory.h"
#include "tests/support/process_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif
#include <string>

namespace
{

TEST(SystemCLibraryTest, UniversalFieldsAreReadWithoutTheLocalZone)
{
    struct Case
    {
        int year, month, day, hour, minute, second;
        time_t expected;
    };
    // Month 13 of 1969 is passed as tm_mon 12, one past December, and has to carry into January
    // 1970, which gives 0. The result -1 is a real time here, one second before 1970, and not a
    // sign of failure.
    const Case kCases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {2000, 2, 29, 12, 30, 15, 951827415},
        // Out-of-range fields are normalised: 24:00 is the next day.
        {2024, 12, 31, 24, 0, 0, 1735689600},
        // Before 1970, which the Windows C run-time refuses.
        {1969, 12, 31, 23, 59, 59, -1},
        {1969, 13, 1, 0, 0, 0, 0},
        {1901, 3, 15, 10, 30, 0, -2171107800},
        {1600, 2, 29, 0, 0, 0, -11670998400},
    };
    for (const Case &t_case : kCases)
    {
        struct tm t_fields = {};
        // struct tm counts years from 1900 and months from 0, so 29 February 1600 goes in as
        // tm_year -300 and tm_mon 1.
        t_fields.tm_year = t_case.year - 1900;
        t_fields.tm_mon = t_case.month - 1;
        t_fields.tm_mday = t_case.day;
        t_fields.tm_hour = t_case.hour;
        t_fields.tm_min = t_case.minute;
        t_fields.tm_sec = t_case.second;
        EXPECT_EQ(TQSTimeFromUniversalFields(t_fields), t_case.expected) << t_case.year;
    }
}

TEST(SystemCLibraryTest, UniversalFieldsOfATimeCarryTheirWeekdayAndDayOfTheYear)
{
    struct Case
    {
        time_t time;
        int year, month, day, hour, minute, second, weekday, day_of_year;
    };
    // Weekdays count from Sunday as 0 and days of the year from 0. 1 January 1970 was a Thursday,
    // hence 4 and 0; 15 March 1901 is 31 + 28 + 14 = 73.
    const Case kCases[] = {
        {0, 1970, 1, 1, 0, 0, 0, 4, 0},
        {-1, 1969, 12, 31, 23, 59, 59, 3, 364},
        {-2171107800, 1901, 3, 15, 10, 30, 0, 5, 73},
        {-11670998400, 1600, 2, 29, 0, 0, 0, 2, 59},
        {951827415, 2000, 2, 29, 12, 30, 15, 2, 59},
    };
    for (const Case &t_case : kCases)
    {
        struct tm t_fields;
        // The fields start uninitialised, so a failed conversion must end the test before they are
        // read.
        ASSERT_TRUE(TQSTimeToUniversalFields(t_case.time, t_fields)) << t_case.time;
        EXPECT_EQ(t_fields.tm_year + 1900, t_case.year) << t_case.time;
        EXPECT_EQ(t_fields.tm_mon + 1, t_case.month) << t_case.time;
        EXPECT_EQ(t_fields.tm_mday, t_case.day) << t_case.time;
        EXPECT_EQ(t_fields.tm_hour * 3600 + t_fields.tm_min * 60 + t_fields.tm_sec,
                  t_case.hour * 3600 + t_case.minute * 60 + t_case.second)
            << t_case.time;
        EXPECT_EQ(t_fields.tm_wday, t_case.weekday) << t_case.time;
        EXPECT_EQ(t_fields.tm_yday, t_case.day_of_year) << t_case.time;
    }
}

TEST(SystemCLibraryTest, LocalFieldsReadBackAsTheTimeLessTheirOffset)
{
    const time_t kTimes[] = {86400 * 10, 1700000000, 1720000000, -1, -315619200, -2171107800};
    for (time_t t_time : kTimes)
    {
        struct tm t_local;
        // Starts at 1 so that an offset left unwritten is noticed even in a zone that equals
        // universal time, where a start value of 0 would pass.
        long t_offset = 1;
        ASSERT_TRUE(TQSTimeToLocalFields(t_time, t_local, t_offset)) << t_time;
        EXPECT_LT(t_offset < 0 ? -t_offset : t_offset, 15 * 3600L);
        struct tm t_fields = t_local;
        // Local fields read as universal ones give the time plus the offset. At two hours east,
        // 1711846800 shows as 03:00, which reads as 1711854000; taking off 7200 gives the time
        // back.
        EXPECT_EQ(TQSTimeFromUniversalFields(t_fields) - t_offset, t_time);
        // Read as local time, the fields name the time again.
        t_fields = t_local;
        // A negative tm_isdst says that daylight time is unknown, so the conversion has to work it
        // out from the zone's rules.
        t_fields.tm_isdst = -1;
        EXPECT_EQ(TQSTimeFromLocalFields(t_fields), t_time) << t_time;
    }
}

// Central European time: an hour east in winter, two in summer. The C library
// takes the zone from TZ, set here; the Windows program takes the system's,
// which its run of this test is started in.
TEST(SystemCLibraryTest, LocalFieldsFollowTheZonesDaylightTime)
{
#if defined(_WIN32)
    TIME_ZONE_INFORMATION t_zone;
    // Windows gives the bias in minutes to be added to local time to reach universal time, so an
    // hour east is -60.
    if (GetTimeZoneInformation(&t_zone) == TIME_ZONE_ID_INVALID || t_zone.Bias != -60)
        GTEST_SKIP() << "the system's zone is not Central European time";
#else
    const char *t_saved = getenv("TZ");
    // The text is copied because changing TZ may invalidate what getenv returned. From here on
    // t_saved only tells whether the variable was set at all.
    std::string t_saved_zone = t_saved != nullptr ? t_saved : "";
    // In POSIX notation the sign counts westward, so -1 is an hour east. Daylight time runs from
    // the last Sunday of March at 02:00, the default hour, to the last Sunday of October at 03:00.
    testsupport::SetProcessVariable("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
#endif
    struct Case
    {
        time_t time;
        long offset;
        int hour;
        bool daylight;
    };
    const Case kCases[] = {
        {-2176200000, 3600, 13, false},
        {-315619200, 3600, 1, false},
        {1719964800, 7200, 2, true},
        // The spring change: 01:59:59 is followed by 03:00:00.
        {1711846799, 3600, 1, false},
        {1711846800, 7200, 3, true},
    };
    for (const Case &t_case : kCases)
    {
        struct tm t_local;
        long t_offset = 0;
        ASSERT_TRUE(TQSTimeToLocalFields(t_case.time, t_local, t_offset)) << t_case.time;
        EXPECT_EQ(t_offset, t_case.offset) << t_case.time;
        EXPECT_EQ(t_local.tm_hour, t_case.hour) << t_case.time;
        EXPECT_EQ(t_local.tm_isdst > 0, t_case.daylight) << t_case.time;
        t_local.tm_isdst = -1;
        EXPECT_EQ(TQSTimeFromLocalFields(t_local), t_case.time) << t_case.time;
    }
#if !defined(_WIN32)
    // An unset TZ and an empty one can mean different zones, so a variable that was not set is
    // removed again and not set to an empty text.
    if (t_saved != nullptr)
        testsupport::SetProcessVariable("TZ", t_saved_zone.c_str());
    else
        testsupport::UnsetProcessVariable("TZ");
    tzset();
#endif
}

TEST(SystemCLibraryTest, PortableTimeLocaleHasTheEnglishTexts)
{
    TQSTimeLocale *t_locale = nullptr;
    ASSERT_TRUE(TQSTimeLocaleOpen("C", t_locale));
    EXPECT_STREQ(TQSTimeLocaleGetText(t_locale, kTQSTimeLocaleDay1), "Sunday");
    // The items of a group follow one another, days from Sunday and months from January, so adding
    // 6 to the first day reaches Saturday.
    EXPECT_STREQ(TQSTimeLocaleGetText(t_locale, kTQSTimeLocaleAbbreviatedDay1 + 6), "Sat");
    EXPECT_STREQ(TQSTimeLocaleGetText(t_locale, kTQSTimeLocaleMonth1 + 11), "December");
    EXPECT_STREQ(TQSTimeLocaleGetText(t_locale, kTQSTimeLocaleAbbreviatedMonth1), "Jan");
    EXPECT_STREQ(TQSTimeLocaleGetText(t_locale, kTQSTimeLocaleDateFormat), "%m/%d/%y");
    EXPECT_STREQ(TQSTimeLocaleGetText(t_locale, kTQSTimeLocaleTwelveHourFormat), "%I:%M:%S %p");
    // The item count lies one past the last item; asking for it must give an empty text and not a
    // null pointer.
    EXPECT_STREQ(TQSTimeLocaleGetText(t_locale, kTQSTimeLocaleItemCount), "");
    TQSTimeLocaleClose(t_locale);

    EXPECT_FALSE(TQSTimeLocaleOpen("no_SUCH.locale", t_locale));
}

TEST(SystemCLibraryTest, ThreadStackHoldsTheCallersFrame)
{
    uintptr_t t_low = 0;
    uintptr_t t_size = 0;
    ASSERT_TRUE(TQSThreadGetStack(t_low, t_size));
    char t_marker = 0;
    // The address of a local variable lies in the running thread's stack, so it must fall in the
    // range from t_low up to, but not including, t_low + t_size.
    uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
    EXPECT_GE(t_here, t_low);
    EXPECT_LT(t_here, t_low + t_size);
    EXPECT_GE(t_size, uintptr_t(64 * 1024));
}

#if !defined(_WIN32)
// The main thread's stack is worked out without the C library's query; both
// must agree, on the main thread and on another.
TEST(SystemCLibraryTest, ThreadStackIsWhatTheCLibrarySays)
{
    // Captures nothing, so it converts to the plain function pointer that pthread_create takes. It
    // uses EXPECT checks throughout because a failed ASSERT returns without a value, which does
    // not compile in a function returning a pointer.
    auto t_compare = [](void *) -> void * {
        pthread_attr_t t_attributes;
        void *t_address = nullptr;
        size_t t_bytes = 0;
        EXPECT_EQ(pthread_getattr_np(pthread_self(), &t_attributes), 0);
        EXPECT_EQ(pthread_attr_getstack(&t_attributes, &t_address, &t_bytes), 0);
        pthread_attr_destroy(&t_attributes);
        uintptr_t t_low = 0;
        uintptr_t t_size = 0;
        EXPECT_TRUE(TQSThreadGetStack(t_low, t_size));
        EXPECT_EQ(t_low, reinterpret_cast<uintptr_t>(t_address));
        EXPECT_EQ(t_size, uintptr_t(t_bytes));
        return nullptr;
    };
    // On Linux the process id equals the thread id on the main thread alone, so this makes sure
    // that the direct call below covers that case.
    ASSERT_EQ(getpid(), gettid()) << "the test runs on the main thread";
    t_compare(nullptr);
    pthread_t t_thread;
    ASSERT_EQ(pthread_create(&t_thread, nullptr, t_compare, nullptr), 0);
    pthread_join(t_thread, nullptr);
}
#endif

TEST(SystemCLibraryTest, ResolvedPathsAreAbsoluteAndNeedTheFile)
{
    testsupport::TempFolder t_folder("rv-clib");
    ASSERT_FALSE(t_folder.path.empty());
    testsupport::WriteFile(t_folder / "file.txt", "x");

    char *t_resolved = nullptr;
    ASSERT_TRUE(TQSFileResolveNativePath((t_folder.path + "/./file.txt").c_str(), t_resolved));
    std::string t_text = t_resolved;
    // The caller owns the resolved path and frees it with the library's deallocator, after copying
    // the text.
    TQMemoryDeallocate(t_resolved);
    EXPECT_EQ(t_text.find("/./"), std::string::npos) << t_text;
    EXPECT_EQ(t_text.find("\\.\\"), std::string::npos) << t_text;
    ASSERT_GE(t_text.size(), 9u);
    // The name file.txt has 8 characters, so the ninth from the end must be a separator of either
    // kind; position 0 means that this one character matched.
    EXPECT_EQ(t_text.substr(t_text.size() - 9, 1).find_first_of("/\\"), 0u) << t_text;
    EXPECT_EQ(t_text.substr(t_text.size() - 8), "file.txt");

    EXPECT_FALSE(TQSFileResolveNativePath((t_folder.path + "/missing").c_str(), t_resolved));
}

TEST(SystemCLibraryTest, RandomBytesDifferBetweenDraws)
{
    uint8_t t_first[32] = {};
    uint8_t t_second[32] = {};
    ASSERT_TRUE(TQSRandomBytes(t_first, sizeof(t_first)));
    ASSERT_TRUE(TQSRandomBytes(t_second, sizeof(t_second)));
    // Both buffers start as zeros, so a call that reports success without writing anything would
    // leave them equal and fail here. Two real draws of 32 bytes agree with a chance of 1 in 2 to
    // the power 256.
    EXPECT_NE(memcmp(t_first, t_second, sizeof(t_first)), 0);
}

}  // namespace
