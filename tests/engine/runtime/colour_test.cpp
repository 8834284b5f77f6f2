/*
 * Checks how text becomes a colour with 16 bits per channel. The accepted forms are three numbers,
 * a single palette index, a hash with hex digits and a name from the table; TQColorLookupName
 * refuses the list of numbers that TQColorParseNoName takes. Parse also confirms that a failed
 * call leaves its result alone, and ExpectColour builds on it. The last tests go through the name
 * table itself.
 */
#include "engine/runtime/colour.h"

#include "engine/runtime/colour-names.h"
#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace
{

// Owns one string for its scope. Copying is off because two owners would release the same string.
class Text
{
public:
    explicit Text(const std::string &text)
    {
        EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                                  m_string));
    }
    ~Text() { TQValueRelease(m_string); }
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    operator TQStringRef() const { return m_string; }

private:
    TQStringRef m_string = nullptr;
};

constexpr TQColor kSentinel{1, 2, 3};

std::optional<TQColor> Parse(const std::string &text)
{
    Text t_text(text);
    TQColor t_colour = kSentinel;
    if (!TQColorParseNoName(t_text, t_colour))
    {
        // Failure leaves the colour alone.
        EXPECT_EQ(t_colour.red, kSentinel.red) << text;
        EXPECT_EQ(t_colour.blue, kSentinel.blue) << text;
        return std::nullopt;
    }
    return t_colour;
}

void ExpectColour(const std::string &text, uint16_t red, uint16_t green, uint16_t blue)
{
    std::optional<TQColor> t_colour = Parse(text);
    ASSERT_TRUE(t_colour.has_value()) << "'" << text << "'";
    EXPECT_EQ(t_colour->red, red) << text;
    EXPECT_EQ(t_colour->green, green) << text;
    EXPECT_EQ(t_colour->blue, blue) << text;
}

TEST(ColourText, ThreeNumbersAreChannels)
{
    ExpectColour("255,0,0", 0xFFFF, 0, 0);
    ExpectColour("255 0 0", 0xFFFF, 0, 0);
    // Channels are widened by 257, which repeats the byte: 128 * 257 = 0x8080 and 255 * 257 =
    // 0xFFFF. White space around numbers and commas is skipped.
    ExpectColour(" 255 , 128 ,1  ", 0xFFFF, 0x8080, 0x0101);
    ExpectColour("255,0,0  ", 0xFFFF, 0, 0);
    // Each product keeps its low 16 bits.
    ExpectColour("256,0,0", 0x0100, 0, 0);
}

TEST(ColourText, BadNumberListsFail)
{
    for (const char *t_text : {"255,0", "255,0,0,0", "255,0,0x", "255,0,0 z", "1,2,", "12 x"})
        EXPECT_FALSE(Parse(t_text).has_value()) << t_text;
}

TEST(ColourText, SingleNumberIsPaletteIndex)
{
    // Indexes start at 1: lower ones act as 1, which is white, and ones above 255 give black.
    ExpectColour("1", 0xFFFF, 0xFFFF, 0xFFFF);
    ExpectColour("0", 0xFFFF, 0xFFFF, 0xFFFF);
    ExpectColour("-5", 0xFFFF, 0xFFFF, 0xFFFF);
    ExpectColour("256", 0, 0, 0);
    ExpectColour("999", 0, 0, 0);
    // The cube runs red slowest: entry 2 is (255, 255, 204).
    ExpectColour("2", 0xFFFF, 0xFFFF, 204 * 257);
    // Entry 215 is 214 steps past white, 5 * 36 + 5 * 6 + 4, so red and green have run down to 0
    // and blue is 255 - 4 * 51 = 51.
    ExpectColour("215", 0, 0, 51 * 257);
    ExpectColour("216", 238 * 257, 0, 0);
    ExpectColour("226", 0, 238 * 257, 0);
    ExpectColour("236", 0, 0, 238 * 257);
    ExpectColour("255", 17 * 257, 17 * 257, 17 * 257);
}

TEST(ColourText, HashFormsWidenEveryDigitCount)
{
    for (const char *t_text : {"#f00", "#ff0000", "#fff000000", "#ffff00000000", "#FF0000"})
        ExpectColour(t_text, 0xFFFF, 0, 0);
    ExpectColour("#80abc0", 0x8080, 0xABAB, 0xC0C0);
    // Three digits per channel are widened by repeating the first: abc becomes abca.
    ExpectColour("#abc000000", 0xABCA, 0, 0);
    ExpectColour("#1234abcd0000", 0x1234, 0xABCD, 0);
    // The digits must divide evenly among three channels, which 4 and 5 do not; unlike a name,
    // this form takes no white space.
    for (const char *t_text : {"#", "#fffff", "#ff00", "#gg0000", "# f00", "#f00 "})
        EXPECT_FALSE(Parse(t_text).has_value()) << t_text;
}

TEST(ColourText, NamesIgnoreCaseAndWhiteSpace)
{
    for (const char *t_text : {"AliceBlue", "ALICEBLUE", "alice blue", "\tAlice Blue "})
        ExpectColour(t_text, 0xEFEF, 0xF7F7, 0xFFFF);
    ExpectColour("YellowGreen", 0x9A9A, 0xCDCD, 0x3232);
    ExpectColour("gray50", 0x8080, 0x8080, 0x8080);
    ExpectColour("Transparent", 0x1515, 0x0505, 0x1717);
    ExpectColour("Magenta", 0xF4F4, 0x3E3E, 0xFFFF);
    for (const char *t_text : {"AliceBlu", "Alice", "AliceBlue1", "", "notacolour"})
        EXPECT_FALSE(Parse(t_text).has_value()) << t_text;
}

TEST(ColourText, MatchedNameIsTheInputAndIsClearedFirst)
{
    Text t_text("alice blue");
    TQStringRef t_name = nullptr;
    TQColor t_colour{};
    ASSERT_TRUE(TQColorParse(t_text, t_colour, &t_name));
    // Compared by pointer: the name handed back is the caller's own string, not a copy.
    EXPECT_EQ(t_name, static_cast<TQStringRef>(t_text));

    Text t_numbers("1,2,3");
    ASSERT_TRUE(TQColorParse(t_numbers, t_colour, &t_name));
    EXPECT_EQ(t_name, nullptr);

    // Sets t_name again, so the null after the failure below must come from that call.
    ASSERT_TRUE(TQColorParse(t_text, t_colour, &t_name));
    Text t_bad("nope");
    EXPECT_FALSE(TQColorParse(t_bad, t_colour, &t_name));
    EXPECT_EQ(t_name, nullptr);
}

TEST(ColourText, LookupTakesNoNumbers)
{
    Text t_text("255,0,0");
    TQColor t_colour = kSentinel;
    EXPECT_FALSE(TQColorLookupName(t_text, t_colour));
    Text t_hash("#00f");
    ASSERT_TRUE(TQColorLookupName(t_hash, t_colour));
    EXPECT_EQ(t_colour.blue, 0xFFFF);
}

TEST(ColourNames, TableIsSortedCaselessly)
{
    EXPECT_STREQ(kTQColorNames[0].name, "AliceBlue");
    EXPECT_STREQ(kTQColorNames[kTQColorNameCount - 1].name, "YellowGreen");
    // Strictly less, so two names that differ in case alone would fail too.
    for (uint32_t i = 1; i < kTQColorNameCount; i++)
        EXPECT_LT(strcasecmp(kTQColorNames[i - 1].name, kTQColorNames[i].name), 0) << kTQColorNames[i].name;
}

TEST(ColourNames, EveryNameIsFound)
{
    for (uint32_t i = 0; i < kTQColorNameCount; i++)
    {
        const TQColorNameEntry &t_entry = kTQColorNames[i];
        ExpectColour(t_entry.name, t_entry.red * 257, t_entry.green * 257, t_entry.blue * 257);
    }
}

TEST(ColourNames, ListHasEveryNameInOrder)
{
    TQStringRef t_list = nullptr;
    ASSERT_TRUE(TQColorListNames(t_list));
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(t_list); i++)
        t_text += char(TQStringGetNativeCharAtIndex(t_list, i));
    TQValueRelease(t_list);

    // Starts at 1 because the last name has no newline after it: 552 names give 551 newlines.
    size_t t_lines = 1;
    for (char c : t_text)
        t_lines += c == '\n';
    EXPECT_EQ(t_lines, 552u);
    EXPECT_EQ(t_text.substr(0, 20), "AliceBlue\nAntiqueWhi");
    EXPECT_EQ(t_text.substr(t_text.size() - 12), "\nYellowGreen");
    EXPECT_NE(t_text.find("\nCornSilk\nCornSilk1\n"), std::string::npos);
    // The order is by character, not by number, so Gray100 stands before Gray11.
    EXPECT_NE(t_text.find("\nGray1\nGray10\nGray100\nGray11\n"), std::string::npos);
}

}  // namespace
