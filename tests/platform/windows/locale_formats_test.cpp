/*
 * Feeds Windows date and time pictures to the converters and compares the percent codes they
 * return, then on Windows builds locale records and reads their strings back. The converter tests
 * need no system locale, so they stand outside the _WIN32 block. In a record the short date
 * carries a leading ^ and the times a leading !, marks that the converters' own answers do not
 * have.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/locale-formats.h"

namespace
{

// Cuts each UTF-16 unit to one char, which is exact only for ASCII such as these pictures and
// codes.
std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

TEST(LocaleFormatsTest, DatePicturesBecomePercentCodes)
{
    // A run of letters with no matching code vanishes: yyy-MM leaves "-%m". Quoted text is copied,
    // an empty pair of quotes adds nothing, and an unclosed quote runs to the end, so its d stays
    // a letter.
    const std::pair<const char16_t *, const char *> kCases[] = {
        {u"dd.MM.yyyy", "%d.%m.%Y"},
        {u"dddd, d. MMMM yyyy", "%A, %#d. %B %Y"},
        {u"M/d/yy", "%#m/%#d/%y"},
        {u"ddd MMM y", "%a %b %#y"},
        {u"d 'de' MMMM", "%#d de %B"},
        {u"yyy-MM", "-%m"},
        {u"ddddd.MM", ".%m"},
        {u"dd''MM", "%d%m"},
        {u"'unclosed d", "unclosed d"},
    };
    for (const auto &[t_picture, t_expected] : kCases)
        EXPECT_EQ(Narrow(TQWin32ConvertDatePicture(t_picture)), t_expected) << Narrow(t_picture);
}

TEST(LocaleFormatsTest, TimePicturesBecomePercentCodes)
{
    // HHH has no code and drops out, while t and tt both give %p.
    const std::pair<const char16_t *, const char *> kCases[] = {
        {u"HH:mm:ss", "%H:%M:%S"},
        {u"h:mm tt", "%#I:%M %p"},
        {u"H:m:s t", "%#H:%#M:%#S %p"},
        {u"HHH:mm", ":%M"},
        {u"HH 'h' mm", "%H h %M"},
        {u"tt hh", "%p %I"},
    };
    for (const auto &[t_picture, t_expected] : kCases)
        EXPECT_EQ(Narrow(TQWin32ConvertTimePicture(t_picture)), t_expected) << Narrow(t_picture);
}

#if defined(_WIN32)

std::u16string TextOf(TQStringRef string)
{
    std::u16string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text.push_back(char16_t(TQStringGetCharAtIndex(string, i)));
    return t_text;
}

TEST(LocaleFormatsTest, GermanRecordFromTheSystem)
{
    TQDateTimeLocale t_locale = {};
    ASSERT_TRUE(TQWin32DateTimeLocaleBuild(L"de-DE", t_locale));
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleWeekdays]), u"Sonntag");
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleWeekdays + 1]), u"Montag");
    // Month names count from zero, so March is at offset 2.
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleMonths + 2]), u"M\u00E4rz");
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleMonths + 11]), u"Dezember");
    // Windows pictures it dd.MM.yyyy, wine d.M.yyyy.
    std::u16string t_short = TextOf(t_locale.strings[kTQDateTimeLocaleShortDate]);
    EXPECT_TRUE(t_short == u"^%d.%m.%Y" || t_short == u"^%#d.%#m.%Y");
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleLongDate]), u"%A, %#d. %B %Y");
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleAbbreviatedDate]), u"%a, %#d. %b %Y");
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleLongTime]), u"!%H:%M:%S");
    EXPECT_EQ(TextOf(t_locale.strings[kTQDateTimeLocaleShortTime]), u"!%H:%M");
    TQWin32DateTimeLocaleClear(t_locale);
}

TEST(LocaleFormatsTest, TheUserRecordIsBuiltOnce)
{
    const TQDateTimeLocale *t_first = TQPlatformGetSystemDateTimeLocale();
    ASSERT_NE(t_first, nullptr);
    // Compares addresses, not contents: a second call must hand back the same record.
    EXPECT_EQ(TQPlatformGetSystemDateTimeLocale(), t_first);
    for (TQStringRef t_string : t_first->strings)
        EXPECT_NE(t_string, nullptr);
    EXPECT_EQ(TextOf(t_first->strings[kTQDateTimeLocaleShortDate]).substr(0, 1), u"^");
    EXPECT_EQ(TextOf(t_first->strings[kTQDateTimeLocaleLongTime]).substr(0, 1), u"!");
}

#endif

}  // namespace
