// Stack properties through the stack's table: what a closed stack stores for
// its window reads back in the property's own form, the decorations text
// and its box properties agree, and the refusals carry their codes.

#include "engine/objects/stack/stack-properties.h"

#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/object/interface-values.h"
#include "engine/render/redraw.h"
#include "engine/script/error-list.h"
#include "foundation/data.h"
#include "tests/support/redraw_counter.h"

#include <string>
#include <vector>

namespace
{

using namespace stacktest;

constexpr uint32_t kPropDecorations = 354;
constexpr uint32_t kPropCloseBox = 320;
constexpr uint32_t kPropCollapseBox = 378;
constexpr uint32_t kPropDraggable = 321;
constexpr uint32_t kPropStyle = 460;
constexpr uint32_t kPropMinWidth = 324;
constexpr uint32_t kPropMaxWidth = 326;
constexpr uint32_t kPropMinHeight = 325;
constexpr uint32_t kPropMaxHeight = 327;
constexpr uint32_t kPropLabel = 497;
constexpr uint32_t kPropShadow = 266;
constexpr uint32_t kPropSize = 355;
constexpr uint32_t kPropShowBorder = 227;
constexpr uint32_t kPropFileName = 310;
constexpr uint32_t kPropSubstacks = 333;
constexpr uint32_t kPropMainStack = 332;
constexpr uint32_t kPropNumber = 226;
constexpr uint32_t kPropCardNames = 337;
constexpr uint32_t kPropCardIds = 336;
constexpr uint32_t kPropCurrentCard = 383;
constexpr uint32_t kPropCantDelete = 315;
constexpr uint32_t kPropShowInvisibles = 159;
constexpr uint32_t kPropIcon = 474;
constexpr uint32_t kPropLiveResizing = 375;
constexpr uint32_t kPropUnicodeLabel = 399;

class StackPropertiesTest : public StackFixture
{
protected:
    std::string Get(TQStack *stack, uint32_t id, bool effective = false)
    {
        return PropertyText(*stack, id, effective);
    }
    bool Set(TQStack *stack, uint32_t id, const char *text)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        EXPECT_TRUE(TQStringCreateWithCString(text, t_value.payload.stringref));
        // Empty text arrives as a value, as a script's empty does.
        t_value.type = *text == '\0' ? kTQExecTypeValue : kTQExecTypeString;
        return stack->setProperty(t_ctxt, 0, id, nullptr, false, t_value);
    }
};

struct SetCase
{
    uint32_t id;
    const char *value;
    uint32_t read_id;
    const char *expected;
};

TEST_F(StackPropertiesTest, StoredValuesReadBackInTheirOwnForm)
{
    const SetCase kCases[] = {
        {kPropDecorations, "menu", kPropDecorations, "title,menu"},
        {kPropDecorations, "maximize, close", kPropDecorations, "title,maximize,close"},
        {kPropDecorations, "7", kPropDecorations, "7"},
        {kPropDecorations, "DEFAULT", kPropDecorations, "default"},
        {kPropDecorations, "default", kPropCloseBox, "false"},
        // A box cleared on default decorations leaves the other four set.
        {kPropCloseBox, "false", kPropDecorations, "title,menu,minimize,maximize"},
        {kPropCollapseBox, "false", kPropCollapseBox, "false"},
        {kPropDraggable, "false", kPropDecorations, "title,menu,minimize,maximize,close"},
        {kPropShadow, "false", kPropDecorations, "title,menu,minimize,maximize,close,noshadow"},
        {kPropStyle, "sheet", kPropStyle, "modal"},
        {kPropStyle, "Palette", kPropStyle, "palette"},
        {kPropStyle, "toplevel", kPropStyle, "toplevel"},
        {kPropLabel, "Rechnen", kPropLabel, "Rechnen"},
        {kPropCantDelete, "true", kPropCantDelete, "true"},
        {kPropShowInvisibles, "false", kPropShowInvisibles, "false"},
        {kPropShowInvisibles, "", kPropShowInvisibles, ""},
        {307, "LetterBox", 307, "letterbox"},
        {307, "", 307, ""},
        {308, "2.5", 308, "2.5"},
        {386, "1000", 386, ""},
        // A closed stack keeps its icon.
        {kPropIcon, "200", kPropIcon, "0"},
    };
    for (const SetCase &t_case : kCases)
    {
        TQStack *t_stack = MainStack("Main");
        ASSERT_TRUE(Set(t_stack, t_case.id, t_case.value)) << t_case.value << " " << ErrorText();
        EXPECT_EQ(Get(t_stack, t_case.read_id), t_case.expected) << t_case.id << " " << t_case.value;
    }
}

TEST_F(StackPropertiesTest, SizeLimitsKeepMinimumBelowMaximum)
{
    TQStack *t_stack = MainStack("Main");
    ASSERT_TRUE(Set(t_stack, kPropMaxWidth, "400"));
    ASSERT_TRUE(Set(t_stack, kPropMinWidth, "500"));
    EXPECT_EQ(Get(t_stack, kPropMaxWidth), "500");
    ASSERT_TRUE(Set(t_stack, kPropMinHeight, "300"));
    ASSERT_TRUE(Set(t_stack, kPropMaxHeight, "100"));
    EXPECT_EQ(Get(t_stack, kPropMinHeight), "100");
    EXPECT_EQ(Get(t_stack, kPropSize), "10000");

    // The label read back as UTF-16 and set from it.
    ASSERT_TRUE(Set(t_stack, kPropLabel, "Ab"));
    EXPECT_EQ(Get(t_stack, kPropUnicodeLabel), std::string("A\0b\0", 4));
    TQExecContext t_ctxt;
    const unichar_t kChars[] = {'X', 0x00FC};
    TQExecValue t_value = TQExecValueMakeNone();
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(kChars), 4, t_value.payload.dataref));
    t_value.type = kTQExecTypeData;
    ASSERT_TRUE(t_stack->setProperty(t_ctxt, 0, kPropUnicodeLabel, nullptr, false, t_value));
    EXPECT_EQ(TQStringGetLength(t_stack->getLabel()), 2u);
    EXPECT_EQ(TQStringGetCharAtIndex(t_stack->getLabel(), 1), 0x00FC);
}

struct RefusalCase
{
    uint32_t id;
    const char *value;  // null: read
    const char *errors;
};

TEST_F(StackPropertiesTest, RefusalsRecordTheirCodes)
{
    TQStack *t_main = MainStack("Main");
    TQStack *t_sub = Substack(t_main, "Sub");
    const RefusalCase kCases[] = {
        {kPropDecorations, "title,wings", "556,0,0"},
        {kPropStyle, "drawer", "855,0,0"},
        {kPropShowBorder, nullptr, "348,0,0"},
        {kPropShowBorder, "true", "361,0,0"},
        {kPropMainStack, "Nowhere", "565,0,0"},
        {308, "0", "802,0,0"},
        {385, "opengl", "746,0,0"},
        {385, "CoreGraphics", "746,0,0"},
        {387, "", "354,0,0"},
    };
    for (const RefusalCase &t_case : kCases)
    {
        TQExecErrors->clear();
        if (t_case.value == nullptr)
            EXPECT_EQ(Get(t_main, t_case.id), "<error>");
        else
            EXPECT_FALSE(Set(t_main, t_case.id, t_case.value));
        EXPECT_EQ(ErrorText(), t_case.errors) << t_case.id;
    }
    TQExecErrors->clear();
    EXPECT_FALSE(Set(t_sub, kPropFileName, "/tmp/x"));
    EXPECT_EQ(ErrorText(), "566,0,0");
    // The failed decorations left the stored ones in force.
    EXPECT_EQ(Get(t_main, kPropDecorations), "title,menu,minimize,maximize,close");

    // From default decorations a box starts from the five window boxes,
    // without live resizing.
    ASSERT_TRUE(Set(t_main, kPropDecorations, "default"));
    EXPECT_EQ(Get(t_main, kPropLiveResizing), "false");
    ASSERT_TRUE(Set(t_main, kPropCloseBox, "false"));
    EXPECT_EQ(Get(t_main, kPropDecorations), "title,menu,minimize,maximize");
    EXPECT_EQ(Get(t_main, kPropLiveResizing), "false");
}

// The stack's own setters: names without commas, never empty; ids only
// upwards; what its objects inherit redraws every stack.
TEST_F(StackPropertiesTest, NameIdAndInheritedLookSetters)
{
    constexpr uint32_t kPropName = 217;
    constexpr uint32_t kPropShortName = 218;
    constexpr uint32_t kPropId = 221;
    constexpr uint32_t kPropBackColor = 240;
    constexpr uint32_t kPropTextFont = 298;
    constexpr uint32_t kPropTextSize = 300;
    TQStack *t_stack = MainStack("Main");
    const SetCase kNames[] = {
        {kPropName, "a,b,,c", kPropShortName, "a_b__c"},
        {kPropName, "", kPropShortName, "Untitled"},
        {kPropName, "Main", kPropShortName, "Main"},
    };
    for (const SetCase &t_case : kNames)
    {
        ASSERT_TRUE(Set(t_stack, t_case.id, t_case.value)) << ErrorText();
        EXPECT_EQ(Get(t_stack, t_case.read_id), t_case.expected) << t_case.value;
    }

    uint32_t t_id = t_stack->getId();
    TQExecErrors->clear();
    EXPECT_FALSE(Set(t_stack, kPropId, "0"));
    EXPECT_EQ(ErrorText(), "557,0,0");
    EXPECT_EQ(t_stack->getId(), t_id);
    ASSERT_TRUE(Set(t_stack, kPropId, std::to_string(t_id).c_str()));
    ASSERT_TRUE(Set(t_stack, kPropId, "90000"));
    EXPECT_EQ(Get(t_stack, kPropId), "90000");
    // New objects take ids above the one set.
    EXPECT_EQ(t_stack->allocateObjectId(), 90001u);

    const struct
    {
        uint32_t id;
        const char *value;
        uint32_t redraws;
    } kLooks[] = {
        {kPropBackColor, "red", 1},
        {kPropTextSize, "14", 1},
        {kPropTextFont, "Sans", 1},
        {kPropLabel, "Kopf", 0},
    };
    for (const auto &t_case : kLooks)
    {
        RedrawCounter t_stacks;
        ASSERT_TRUE(Set(t_stack, t_case.id, t_case.value)) << t_case.id << " " << ErrorText();
        EXPECT_EQ(t_stacks.resets(), t_case.redraws) << t_case.id;
    }
}

TEST_F(StackPropertiesTest, PlaceAmongStacksAndCardLists)
{
    TQStack *t_main = MainStack("Main");
    TQStack *t_other = MainStack("Other");
    Substack(t_main, "A");
    TQStack *t_b = Substack(t_main, "B");
    AddCard(t_main, "one");
    AddCard(t_main, "two");

    EXPECT_EQ(Get(t_main, kPropSubstacks), "A\nB");
    EXPECT_EQ(Get(t_b, kPropMainStack), "Main");
    EXPECT_EQ(Get(t_b, kPropNumber), "2");
    EXPECT_EQ(Get(t_main, kPropNumber), "0");
    EXPECT_EQ(Get(t_main, kPropCardNames), "one\ntwo");
    EXPECT_EQ(Get(t_main, kPropCardIds), "1002\n1003");
    EXPECT_EQ(Get(t_main, kPropCurrentCard), "two");
    ASSERT_TRUE(Set(t_main, kPropCurrentCard, "one"));
    EXPECT_EQ(Get(t_main, kPropCurrentCard), "one");
    ASSERT_TRUE(Set(t_main, kPropCurrentCard, "nine"));
    EXPECT_EQ(Get(t_main, kPropCurrentCard), "one");

    // B moves to Other, which is held open for it; Main keeps A.
    ASSERT_TRUE(Set(t_b, kPropMainStack, "Other")) << ErrorText();
    EXPECT_EQ(Get(t_main, kPropSubstacks), "A");
    EXPECT_EQ(Get(t_other, kPropSubstacks), "B");
    EXPECT_EQ(Get(t_b, kPropMainStack), "Other");

    // Dropping A from the list deletes it.
    ASSERT_TRUE(Set(t_main, kPropSubstacks, ""));
    EXPECT_EQ(Get(t_main, kPropSubstacks), "");
}

TEST_F(StackPropertiesTest, LinkColoursFallBackToTheEngineDefaults)
{
    TQStack *t_stack = MainStack("Main");
    g_linkcolor = TQColor{0, 0, 0xEEEE};
    constexpr uint32_t kPropLinkColor = 174;
    constexpr uint32_t kPropLinkHiliteColor = 175;
    constexpr uint32_t kPropUnderlineLinks = 177;
    g_underlinelinks = true;
    EXPECT_EQ(Get(t_stack, kPropLinkColor), "");
    EXPECT_EQ(Get(t_stack, kPropLinkColor, true), "0,0,238");
    EXPECT_EQ(Get(t_stack, kPropUnderlineLinks), "");

    // One colour set: the record starts from the defaults.
    ASSERT_TRUE(Set(t_stack, kPropLinkHiliteColor, "red")) << ErrorText();
    EXPECT_EQ(Get(t_stack, kPropLinkHiliteColor), "red");
    EXPECT_EQ(Get(t_stack, kPropLinkColor), "0,0,238");
    EXPECT_EQ(Get(t_stack, kPropUnderlineLinks), "true");
    ASSERT_TRUE(Set(t_stack, kPropUnderlineLinks, "false"));
    EXPECT_EQ(Get(t_stack, kPropUnderlineLinks, true), "false");

    // Empty drops the whole record.
    ASSERT_TRUE(Set(t_stack, kPropLinkColor, ""));
    EXPECT_EQ(Get(t_stack, kPropLinkHiliteColor), "");
    EXPECT_EQ(Get(t_stack, kPropUnderlineLinks, true), "true");
    g_underlinelinks = false;
    g_linkcolor = TQColor{0, 0, 0};
}

TEST(StackMinimumVersion, FormatsMajorMinorAndPatch)
{
    const std::pair<uint32_t, const char *> kCases[] = {
        {2400, "7.0"}, {5500, "7.0"}, {7000, "7.0"}, {8100, "8.1"}, {8150, "8.1.5"},
    };
    for (const auto &[t_version, t_expected] : kCases)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStackFormatMinimumVersion(t_version, t_text));
        EXPECT_EQ(Text(t_text), t_expected);
        TQValueRelease(t_text);
    }
}

}  // namespace
