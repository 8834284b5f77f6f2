/*
 * Checks the table that pairs each predefined text with the global that holds its name.
 * TQPredefinedNamesCreate fills the globals through the table, and TQPredefinedNamesRelease gives
 * the names back and sets the globals to null. The fixture calls both around each of its tests;
 * the last test calls them itself, because it looks at the globals after the release. Names are
 * interned, so most checks here compare names by pointer.
 */
#include "engine/runtime/predefined-names.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

namespace
{

// Makes the names for each test and releases them after, as engine start-up
// and close do.
class PredefinedNamesTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running with unfilled globals.
    void SetUp() override { ASSERT_TRUE(TQPredefinedNamesCreate()); }
    void TearDown() override { TQPredefinedNamesRelease(); }
};

// Null is ruled out first, so a global that was never filled gives a plain failure. The comparison
// is exact, so a wrong case fails too.
bool HasText(TQNameRef name, const char *text)
{
    return name != nullptr && TQStringIsEqualToCString(TQNameGetString(name), text, kTQStringCompareExact);
}

}  // namespace

TEST_F(PredefinedNamesTest, TableOrderAndEnds)
{
    // Adding or removing an entry changes this count and shifts the entries after it, so the
    // indexes below must change with it.
    ASSERT_EQ(std::size(kTQPredefinedNames), 315u);
    struct Case
    {
        size_t index;
        const char *text;
        // The address of the global, so the test can tell which variable the entry fills and not
        // just what it holds.
        TQNameRef *global;
    };
    const Case t_cases[] = {
        {0, "msg", &kTQMsgName},
        {1, "each", &kTQEachName},
        {6, kTQEngineVersionText, &kTQEngineVersionName},
        {12, "empty", &kTQEmptyWordName},
        {68, "*", &kTQAsteriskName},
        {207, "_mainStacksChanged", &kTQUnderscoreMainStacksChangedName},
        {221, "mouseUp", &kTQMouseUpName},
        {307, "newVideoclip", &kTQNewVideoclipName},
        {308, "(Default)", &kTQParenDefaultName},
        {314, "(System)", &kTQParenSystemName},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_STREQ(kTQPredefinedNames[t_case.index].text, t_case.text);
        EXPECT_EQ(kTQPredefinedNames[t_case.index].global, t_case.global) << t_case.text;
        EXPECT_TRUE(HasText(*t_case.global, t_case.text)) << t_case.text;
    }
    // Entry 6 is compared with this same constant and would pass whatever it said, so the text
    // itself is checked here.
    EXPECT_STREQ(kTQEngineVersionText, "8.1.0");
}

TEST_F(PredefinedNamesTest, EveryGlobalHoldsItsOwnDistinctName)
{
    std::set<TQNameRef> t_names;
    std::set<TQNameRef *> t_globals;
    for (const TQPredefinedName &t_entry : kTQPredefinedNames)
    {
        EXPECT_TRUE(HasText(*t_entry.global, t_entry.text)) << t_entry.text;
        t_names.insert(*t_entry.global);
        t_globals.insert(t_entry.global);
    }
    // A set drops duplicates. Two entries with the same text would share one interned name, and
    // two entries with the same global would overwrite each other; either makes a set smaller than
    // the table.
    EXPECT_EQ(t_names.size(), std::size(kTQPredefinedNames));
    EXPECT_EQ(t_globals.size(), std::size(kTQPredefinedNames));
}

TEST_F(PredefinedNamesTest, NamesAreTheInternedOnes)
{
    // A caseless lookup finds the name the global holds; "mouseUp" is the
    // first of its caseless group.
    TQStringRef t_probe;
    ASSERT_TRUE(TQStringCreateWithCString("mouseup", t_probe));
    EXPECT_EQ(TQNameLookupCaseless(t_probe), kTQMouseUpName);
    TQValueRelease(t_probe);

    TQNameRef t_again;
    ASSERT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("openCard"), 8, t_again));
    // Creating a name from the same text gives back the very same object, with a reference of its
    // own that has to be released.
    EXPECT_EQ(t_again, kTQOpenCardName);
    TQValueRelease(t_again);

    EXPECT_TRUE(HasText(kTQWindowsEnhancedMetafileName, "windows enhanced metafile"));
    EXPECT_TRUE(HasText(kTQParenStyledTextName, "(Styled Text)"));
    EXPECT_TRUE(HasText(kTQWName, "w"));
    EXPECT_TRUE(HasText(kTQBoldItalicName, "bold-italic"));
    EXPECT_TRUE(HasText(kTQTextName, "text"));
    EXPECT_TRUE(HasText(kTQParenTextName, "(Text)"));
}

TEST_F(PredefinedNamesTest, CreatingAgainGivesTheSameNames)
{
    TQNameRef t_first[std::size(kTQPredefinedNames)];
    for (size_t i = 0; i < std::size(kTQPredefinedNames); i++)
        t_first[i] = *kTQPredefinedNames[i].global;

    // Fills the globals a second time and takes a second reference to each name. The pointers were
    // saved first, so the loop can compare them and release the extra references.
    ASSERT_TRUE(TQPredefinedNamesCreate());
    for (size_t i = 0; i < std::size(kTQPredefinedNames); i++)
    {
        EXPECT_EQ(*kTQPredefinedNames[i].global, t_first[i]) << kTQPredefinedNames[i].text;
        // The second creation's reference; the fixture releases the first.
        TQValueRelease(t_first[i]);
    }
}

// A plain TEST, because the fixture would release the names a second time in its TearDown.
TEST(PredefinedNamesLifeTest, ReleaseClearsEveryGlobal)
{
    ASSERT_TRUE(TQPredefinedNamesCreate());
    TQPredefinedNamesRelease();
    for (const TQPredefinedName &t_entry : kTQPredefinedNames)
        EXPECT_EQ(*t_entry.global, nullptr) << t_entry.text;
}
