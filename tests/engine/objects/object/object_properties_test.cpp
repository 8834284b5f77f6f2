// Object-wide properties read and set by id on a stack, cards, a group and
// buttons built in code: name and id forms, colours and patterns, text
// attributes, geometry and custom property sets.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/property-table.h"
#include "engine/render/redraw.h"
#include "foundation/array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Reads and sets object properties by numeric id through the general getProperty and setProperty
// calls and compares the results as text. A fresh stack, card, group and button are built for each
// test; Set hands the setter a string, so the setter's own parsing is under test, and Get turns
// whatever comes back into text. Refusals are checked by the error code left in the shared error
// text, and messages sent by a change by the fixture's log. Where a test needs an array or a part
// number, it calls the two entry points directly.
constexpr uint32_t kName = 217, kShortName = 218, kAbbrevName = 219, kLongName = 220;
constexpr uint32_t kId = 221, kAbbrevId = 223, kLongId = 224;
constexpr uint32_t kOwner = 357, kLongOwner = 360;
constexpr uint32_t kForeColor = 239, kBackColor = 240, kBackPattern = 249, kBackPixel = 232;
constexpr uint32_t kTextStyle = 661, kTextSize = 300, kTextHeight = 299, kTextFont = 298;
constexpr uint32_t kWidth = 274, kLeft = 258, kTop = 269, kBottom = 228, kLoc = 259, kRect = 264;
constexpr uint32_t kLockLoc = 260, kBlendLevel = 520, kShadowOffset = 267, kBorderWidth = 275, kShadow = 266;
constexpr uint32_t kVisible = 273, kCustomKeys = 651, kCustomProperties = 652, kCustomPropertySets = 364;
constexpr uint32_t kCustomPropertySet = 363, kProperties = 365, kScript = 319, kInk = 292;

class ObjectPropertiesTest : public CardFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it makes the stack that the card is added to.
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        // The group goes on before the button: the layer test counts on the group being layer 1
        // and the button layer 2.
        group = Place(new TQGroup, card, "group");
        // The last argument is the label used in the log, as in "btn:nameChanged", and not the
        // object's name: the name tests find the button still unnamed.
        button = Place(new HiliteControl, card, "btn");
        // This takes x, y, width and height, while the rect property reads as left, top, right,
        // bottom: 10,10,100,50 here is "10,10,110,60" there.
        button->setRect(TQRectangleMake(10, 10, 100, 50));
        // Tests compare the whole log, so anything recorded while building is dropped.
        log.clear();
    }

    std::string Get(TQObject *object, uint32_t id, bool effective = false, const char *key = nullptr)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        TQNameRef t_key = key != nullptr ? TQNAME(key) : nullptr;
        // The 0 is the part argument, which only the layer test fills with something else.
        if (!object->getProperty(t_ctxt, 0, id, t_key, effective, t_value))
            return "<fail>";
        TQValueRef t_ref = nullptr;
        bool t_converted = t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref);
        // Freed before the result of the conversion is looked at, so that the early return below
        // does not skip it.
        TQExecValueFree(t_value);
        if (!t_converted)
            return "<none>";
        TQStringRef t_text = nullptr;
        bool t_ok = t_ctxt.convertToString(t_ref, t_text);
        // Released before the test of t_ok for the same reason: both ways out have to give it up.
        TQValueRelease(t_ref);
        if (!t_ok)
            return "<none>";
        std::string t_native = NativeText(t_text);
        TQValueRelease(t_text);
        return t_native;
    }

    // Passes the text as it stands, so "50", "true" or "1,2,3,4" must be parsed by the property's
    // setter. A set counts as done only if the call returns true and the context was not marked as
    // failed, since either can report the refusal.
    bool Set(TQObject *object, uint32_t id, const char *text, bool effective = false, const char *key = nullptr)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        t_value.type = kTQExecTypeValue;
        t_value.payload.valueref = MakeString(text);
        TQNameRef t_key = key != nullptr ? TQNAME(key) : nullptr;
        return object->setProperty(t_ctxt, 0, id, t_key, effective, t_value) && !t_ctxt.isFailed();
    }

    // The lines in order, for key lists whose order is the array's.
    static std::string Sorted(std::string text)
    {
        std::vector<std::string> t_lines;
        size_t t_start = 0;
        // The comparison includes the end, so empty text gives one empty line and comes back as
        // empty text. After the last line t_start is size + 1, which ends the loop.
        while (t_start <= text.size())
        {
            size_t t_end = text.find('\n', t_start);
            if (t_end == std::string::npos)
                t_end = text.size();
            t_lines.push_back(text.substr(t_start, t_end - t_start));
            t_start = t_end + 1;
        }
        std::sort(t_lines.begin(), t_lines.end());
        std::string t_joined;
        // The separator depends on the joined text and not on the position. Empty lines sort first
        // and add nothing, so "b\na\n" becomes "a\nb".
        for (const std::string &t_line : t_lines)
            t_joined += (t_joined.empty() ? "" : "\n") + t_line;
        return t_joined;
    }

    // The comma ends the number, so that looking for 34 does not match "346,".
    bool HasError(uint16_t code) { return ErrorText().find(std::to_string(code) + ",") != std::string::npos; }

    TQCard *card = nullptr;
    TQGroup *group = nullptr;
    HiliteControl *button = nullptr;
};

// ---- names and ids ----

TEST_F(ObjectPropertiesTest, NameFormsComeFromTheObjectsFormatter)
{
    // Ids are read from the objects, so the expected text does not depend on how many objects were
    // made before them.
    std::string t_id = std::to_string(button->getId());
    std::string t_card = "card id " + std::to_string(card->getId());
    // Unnamed: every name form falls back to the abbreviated id.
    EXPECT_EQ(Get(button, kName), "button id " + t_id);
    EXPECT_EQ(Get(button, kShortName), "button id " + t_id);
    EXPECT_EQ(Get(button, kAbbrevId), "button id " + t_id);
    // The plain id is the bare number; the abbreviated one above puts the object's type in front.
    EXPECT_EQ(Get(button, kId), t_id);

    // Once there is a name, the short form is the name alone and the others quote it after the
    // type. The long forms go on through the owners, where the card, still unnamed, appears by its
    // id.
    ASSERT_TRUE(Set(button, kName, "OK"));
    struct
    {
        uint32_t property;
        std::string expected;
    } t_cases[] = {
        {kName, "button \"OK\""},
        {kAbbrevName, "button \"OK\""},
        {kShortName, "OK"},
        {kLongId, "button id " + t_id + " of " + t_card + " of stack \"Main\""},
        {kLongName, "button \"OK\" of " + t_card + " of stack \"Main\""},
        {kOwner, t_card},
        {kLongOwner, t_card + " of stack \"Main\""},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Get(button, t_case.property), t_case.expected) << t_case.property;
    // A stack's owner is the engine, which has no name.
    EXPECT_EQ(Get(stack, kOwner), "");
}

TEST_F(ObjectPropertiesTest, SettingTheNameReplacesLineEndsAndSendsNameChangedOnce)
{
    // The line end is stored as an underscore, so the text read back differs from the text set.
    ASSERT_TRUE(Set(button, kName, "two\nlines"));
    EXPECT_EQ(Get(button, kShortName), "two_lines");
    // Nothing handles it, so it goes up the path.
    const char *t_sent = "btn:nameChanged|card:nameChanged|stack:nameChanged|";
    EXPECT_EQ(log, t_sent);
    // This is the name as stored, so nothing changes and the log must stay as it was.
    ASSERT_TRUE(Set(button, kName, "two_lines"));
    EXPECT_EQ(log, t_sent);
}

TEST_F(ObjectPropertiesTest, AnIdInUseIsRefusedAndAHigherOneRaisesTheStacksCounter)
{
    uint32_t t_old = button->getId();
    // The card already has this id on the same stack. The refusal must name the id, leave the
    // button's own id alone and send no idChanged.
    EXPECT_FALSE(Set(button, kId, std::to_string(card->getId()).c_str()));
    EXPECT_TRUE(HasError(257));
    EXPECT_NE(ErrorText().find(std::to_string(card->getId())), std::string::npos);
    EXPECT_EQ(button->getId(), t_old);
    EXPECT_EQ(log, "");

    ASSERT_TRUE(Set(button, kId, "5000"));
    EXPECT_EQ(button->getId(), 5000u);
    // The stack's own id serves as its counter, so giving a control a higher id raises it as well.
    EXPECT_EQ(stack->getId(), 5000u);
    EXPECT_EQ(log, "btn:idChanged|card:idChanged|stack:idChanged|");
    // The card's reference follows the new id.
    EXPECT_EQ(card->findObjectEntry(button)->getId(), 5000u);
}

// ---- colours and patterns ----

TEST_F(ObjectPropertiesTest, APatternReplacesTheColourOfItsSlot)
{
    // Index 1 is the background slot, holding either a colour or a pattern. The test sets the
    // colour first to see the pattern push it out.
    ASSERT_TRUE(Set(button, kBackColor, "red"));
    EXPECT_EQ(Get(button, kBackColor), "red");
    ASSERT_TRUE(Set(button, kBackPattern, "12"));
    EXPECT_EQ(Get(button, kBackColor), "");
    EXPECT_EQ(Get(button, kBackPattern), "12");
    uint32_t t_stored = 0;
    ASSERT_TRUE(button->getPatternId(1, t_stored));
    // A small pattern number is stored 136 higher, 12 as 148, and reading takes the difference off
    // again.
    EXPECT_EQ(t_stored, 148u);
    // An image id is kept as it is.
    ASSERT_TRUE(Set(button, kBackPattern, "2000"));
    EXPECT_EQ(Get(button, kBackPattern), "2000");
}

TEST_F(ObjectPropertiesTest, PixelsSetChannelsWithoutAName)
{
    EXPECT_EQ(Get(button, kBackPixel), "0");
    // Red is the low byte of a pixel, so 255 is full red. Each 8-bit channel is widened to 16
    // bits: 255 * 257 = 65535.
    ASSERT_TRUE(Set(button, kBackPixel, "255"));
    TQObjectColor t_color{};
    ASSERT_TRUE(button->getColor(1, t_color));
    EXPECT_EQ(t_color.red, 65535);
    EXPECT_EQ(t_color.green, 0);
    EXPECT_EQ(t_color.blue, 0);
    // With no name stored, the colour reads as its channels, "255,0,0", although setting the same
    // colour as "red" reads back "red".
    EXPECT_EQ(button->getColorName(1), nullptr);
    EXPECT_EQ(Get(button, kBackColor), "255,0,0");
}

TEST_F(ObjectPropertiesTest, EffectiveColoursComeFromOwnersElseBlackAndWhite)
{
    // Neither the button nor its owners have a colour yet, so the effective values are the last
    // fallback.
    EXPECT_EQ(Get(button, kForeColor, true), "black");
    EXPECT_EQ(Get(button, kBackColor, true), "white");
    ASSERT_TRUE(Set(stack, kBackColor, "blue"));
    // The plain read shows only what the button itself holds; the stack's blue appears only in the
    // effective one, reached through the card.
    EXPECT_EQ(Get(button, kBackColor), "");
    EXPECT_EQ(Get(button, kBackColor, true), "blue");
    EXPECT_FALSE(Set(button, kBackColor, "nocolour"));
    EXPECT_TRUE(HasError(415));
}

// ---- text attributes ----

TEST_F(ObjectPropertiesTest, TextStyleNamesAreParsedInTurn)
{
    // Names apply from left to right. "plain" clears what came before it, so "bold,
    // plain,underline" leaves underline, and of box and threedbox the later one wins. Reading uses
    // a fixed order, which is why "condensed,oblique" comes back as "oblique,condensed".
    struct
    {
        const char *set;
        const char *read;
    } t_cases[] = {
        {"bold,italic", "bold,italic"},
        {"bold,  plain,underline", "underline"},
        {"box,threedbox", "threedbox"},
        {"threedbox,box", "box"},
        {"condensed,oblique", "oblique,condensed"},
        {"plain", "plain"},
    };
    for (const auto &t_case : t_cases)
    {
        ASSERT_TRUE(Set(button, kTextStyle, t_case.set)) << t_case.set;
        EXPECT_EQ(Get(button, kTextStyle), t_case.read) << t_case.set;
    }
    // The table ended at plain, so a known style is set before reading single styles by key.
    ASSERT_TRUE(Set(button, kTextStyle, "bold,italic"));
    EXPECT_EQ(Get(button, kTextStyle, false, "italic"), "true");
    EXPECT_EQ(Get(button, kTextStyle, false, "underline"), "false");

    // One unknown name refuses the whole list: the bold before it is not applied, and the earlier
    // style stays.
    EXPECT_FALSE(Set(button, kTextStyle, "bold,fat"));
    EXPECT_TRUE(HasError(346));
    EXPECT_EQ(Get(button, kTextStyle), "bold,italic");
    EXPECT_EQ(Get(button, kTextStyle, false, "fat"), "<fail>");
}

TEST_F(ObjectPropertiesTest, IndexedTextStyleStartsFromPlainAndEffectiveStyleEndsAtPlain)
{
    // An unset style is not the same as plain: it reads as empty, and only the effective style
    // resolves to "plain".
    EXPECT_EQ(Get(button, kTextStyle), "");
    EXPECT_EQ(Get(button, kTextStyle, true), "plain");
    // Changing one style of an unset list starts from plain, so even turning bold off leaves an
    // explicit "plain" behind.
    ASSERT_TRUE(Set(button, kTextStyle, "false", false, "bold"));
    EXPECT_EQ(Get(button, kTextStyle), "plain");
    ASSERT_TRUE(Set(button, kTextStyle, "true", false, "bold"));
    EXPECT_EQ(Get(button, kTextStyle), "bold");
}

TEST_F(ObjectPropertiesTest, TextSizeClearsAFixedTextHeight)
{
    ASSERT_TRUE(Set(button, kTextHeight, "20"));
    EXPECT_EQ(Get(button, kTextHeight, true), "20");
    ASSERT_TRUE(Set(button, kTextSize, "18"));
    EXPECT_EQ(Get(button, kTextHeight), "");
    // With the fixed height gone, the effective height follows from the text size: 24 for size 18,
    // no longer the 20 set before.
    EXPECT_EQ(Get(button, kTextHeight, true), "24");
    EXPECT_EQ(Get(button, kTextSize), "18");
    // Fonts end at the engine's default; only the name before a comma counts.
    EXPECT_EQ(Get(card, kTextFont), "");
    EXPECT_EQ(Get(card, kTextFont, true), "Helvetica");
    EXPECT_EQ(Get(card, kTextSize, true), "14");
    ASSERT_TRUE(Set(card, kTextFont, "Courier,bold"));
    EXPECT_EQ(Get(button, kTextFont, true), "Courier");
    // An empty font removes the card's setting, so the button inherits the default again.
    ASSERT_TRUE(Set(card, kTextFont, ""));
    EXPECT_EQ(Get(button, kTextFont, true), "Helvetica");
}

// ---- geometry and appearance ----

TEST_F(ObjectPropertiesTest, GeometrySettersKeepTheCentreOrTheSize)
{
    // Each case starts from 10,10,110,60, centred at 60,35. Width 50 keeps the centre when
    // unlocked, 60 - 25 = 35 to 85, and the left edge when locked, 10 to 60. Width 0 is raised to
    // 1, giving a right edge of 11. Setting one edge moves the object without resizing it.
    struct
    {
        uint32_t property;
        const char *value;
        bool lock;
        const char *rect;
    } t_cases[] = {
        {kWidth, "50", false, "35,10,85,60"},
        {kWidth, "50", true, "10,10,60,60"},
        {kWidth, "0", true, "10,10,11,60"},
        {kLoc, "100,100", false, "50,75,150,125"},
        {kLeft, "-5", false, "-5,10,95,60"},
        {kBottom, "200", false, "10,150,110,200"},
        {kRect, "1,2,3,4", false, "1,2,3,4"},
    };
    for (const auto &t_case : t_cases)
    {
        // Both the rectangle and the lock are set anew, because each case leaves its own behind.
        button->setRect(TQRectangleMake(10, 10, 100, 50));
        ASSERT_TRUE(Set(button, kLockLoc, t_case.lock ? "true" : "false"));
        ASSERT_TRUE(Set(button, t_case.property, t_case.value)) << t_case.value;
        EXPECT_EQ(Get(button, kRect), t_case.rect) << t_case.property << " " << t_case.value;
    }
    EXPECT_EQ(Get(button, kLockLoc), "false");
}

TEST_F(ObjectPropertiesTest, MovingATallObjectFarUpClampsItsTopInsteadOfWrapping)
{
    button->setRect(TQRectangleMake(0, 0, 100, 1000));
    // A bottom of -32768 with height 1000 puts the top at -33768, below the 16-bit range. Wrapped,
    // it would be 31768, far down instead of up; the top must stop at -32768.
    ASSERT_TRUE(Set(button, kBottom, "-32768"));
    EXPECT_EQ(button->getRect().y, -32768);
    EXPECT_EQ(Get(button, kTop), "-32768");
    button->setRect(TQRectangleMake(32000, 0, 1000, 10));
    EXPECT_EQ(Get(button, kLoc), "32500,5");
    ASSERT_TRUE(Set(button, kLoc, "32767,5"));
    // 32767 less half the width, 500, is 32267. The left edge fits in 16 bits, so it is not
    // clamped, even though the right edge passes 32767.
    EXPECT_EQ(button->getRect().x, 32267);
}

TEST_F(ObjectPropertiesTest, AppearanceValuesAreStoredInTheirFieldWidths)
{
    // Out-of-range values are treated differently by property: blend level 150 is limited to 100,
    // while shadow offset and border width keep only the low byte, so 300 reads as 300 - 256 = 44
    // and 256 as 0.
    struct
    {
        uint32_t property;
        const char *value;
        const char *read;
    } t_cases[] = {
        {kBlendLevel, "150", "100"},  {kBlendLevel, "30", "30"},     {kShadowOffset, "300", "44"},
        {kBorderWidth, "256", "0"},   {kBorderWidth, "3", "3"},      {kShadow, "false", "false"},
        {kInk, "blendMultiply", "blendMultiply"}, {kInk, "srcCopy", "srcCopy"},
    };
    for (const auto &t_case : t_cases)
    {
        ASSERT_TRUE(Set(button, t_case.property, t_case.value)) << t_case.value;
        EXPECT_EQ(Get(button, t_case.property), t_case.read) << t_case.property << " " << t_case.value;
    }
    // The shadow property takes either a boolean or a number; a number turns the shadow on and
    // becomes its offset.
    ASSERT_TRUE(Set(button, kShadow, "7"));
    EXPECT_EQ(Get(button, kShadow), "true");
    EXPECT_EQ(Get(button, kShadowOffset), "7");
    EXPECT_FALSE(Set(button, kShadow, "deep"));
    EXPECT_TRUE(HasError(352));
    // 40000 is past the signed 16-bit range and is refused with 453, where 300 above was accepted
    // and cut.
    EXPECT_FALSE(Set(button, kShadowOffset, "40000"));
    EXPECT_TRUE(HasError(453));
}

TEST_F(ObjectPropertiesTest, AControlInAHiddenGroupIsVisibleButNotEffectivelySo)
{
    button->setOwner(group);
    ASSERT_TRUE(Set(group, kVisible, "false"));
    // Hiding the group leaves the button's own flag as it was; only the effective read takes the
    // owner into account.
    EXPECT_EQ(Get(button, kVisible), "true");
    EXPECT_EQ(Get(button, kVisible, true), "false");
}

TEST_F(ObjectPropertiesTest, OnlyOpenControlsAskForARedraw)
{
    OpenInWindow();
    // Only the button is closed again, so what follows depends on its own open count and not on
    // the window being shut.
    button->close();
    ASSERT_EQ(button->getOpenCount(), 0u);
    EXPECT_FALSE(Redrawn());
    ASSERT_TRUE(Set(button, kBackColor, "red"));
    EXPECT_FALSE(Redrawn());
    ASSERT_TRUE(Set(card, kBackColor, "red"));
}

TEST_F(ObjectPropertiesTest, MissingAndReadOnlyPropertiesAreRefused)
{
    // An id found in no table fails with 348. The long id below is found but cannot be set, which
    // is a different error, 361.
    EXPECT_EQ(Get(button, 9999), "<fail>");
    EXPECT_TRUE(HasError(348));
    EXPECT_FALSE(Set(button, kLongId, "x"));
    EXPECT_TRUE(HasError(361));
}

// ---- script and custom properties ----

TEST_F(ObjectPropertiesTest, AScriptGetsAFinalLineEnd)
{
    ASSERT_TRUE(Set(button, kScript, "on mouseUp\nend mouseUp"));
    EXPECT_EQ(Get(button, kScript), "on mouseUp\nend mouseUp\n");
    ASSERT_TRUE(Set(button, kScript, ""));
    // Empty text stays empty: the line end is added only to a script that has some text.
    EXPECT_EQ(Get(button, kScript), "");
}

TEST_F(ObjectPropertiesTest, CustomKeysKeepExactlyTheListedKeys)
{
    EXPECT_EQ(Get(button, kCustomKeys), "");
    ASSERT_TRUE(Set(button, kCustomKeys, "alpha\nbeta"));
    EXPECT_EQ(Sorted(Get(button, kCustomKeys)), "alpha\nbeta");
    // The list is the complete new set of keys: beta stays, gamma is added and alpha, not listed,
    // is removed.
    ASSERT_TRUE(Set(button, kCustomKeys, "beta\ngamma"));
    EXPECT_EQ(Sorted(Get(button, kCustomKeys)), "beta\ngamma");
    // A named set, made behind the current one.
    ASSERT_TRUE(Set(button, kCustomKeys, "x", false, "extra"));
    EXPECT_EQ(Get(button, kCustomKeys, false, "extra"), "x");
    EXPECT_EQ(Sorted(Get(button, kCustomKeys)), "beta\ngamma");
    // Making the set "extra" by key must not select it: the current set is still the default one,
    // whose name is empty.
    EXPECT_EQ(Get(button, kCustomPropertySet), "");
    ASSERT_TRUE(Set(button, kCustomKeys, ""));
    EXPECT_EQ(Get(button, kCustomKeys), "");
}

TEST_F(ObjectPropertiesTest, SettingThePropertySetsReordersKeepsAndDrops)
{
    ASSERT_TRUE(Set(button, kCustomKeys, "k", false, "b"));
    ASSERT_TRUE(Set(button, kCustomKeys, "k", false, "gone"));
    // No set has this name yet; choosing it creates it and makes it current.
    ASSERT_TRUE(Set(button, kCustomPropertySet, "current"));
    EXPECT_EQ(Get(button, kCustomPropertySet), "current");
    // The new list makes "a", keeps "b", found without regard to case and still spelled as before,
    // and drops "gone" and "current".
    ASSERT_TRUE(Set(button, kCustomPropertySets, "a\nB"));
    EXPECT_EQ(Get(button, kCustomPropertySets), "a\nb");
    // The current set was among those dropped, so the default set is current again.
    EXPECT_EQ(Get(button, kCustomPropertySet), "");
    // The kept set kept its keys; the default set is first.
    EXPECT_EQ(Get(button, kCustomKeys, false, "b"), "k");
    // Asking for the keys of a set that no longer exists gives empty text and not a failure.
    EXPECT_EQ(Get(button, kCustomKeys, false, "gone"), "");
    // The default set heads the list although the names read above leave it out.
    ASSERT_NE(button->getCustomPropertySets(), nullptr);
    EXPECT_TRUE(TQNameIsEmpty(button->getCustomPropertySets()->name));
}

TEST_F(ObjectPropertiesTest, ThePropertiesOfACardHoldTheShortName)
{
    ASSERT_TRUE(Set(card, kName, "Home"));
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    // Called directly because Get would turn the result into text, and the array itself is needed
    // here and for setting it back.
    ASSERT_TRUE(card->getProperty(t_ctxt, 0, kProperties, nullptr, false, t_value));
    TQValueRef t_ref = nullptr;
    ASSERT_TRUE(t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref));
    // The exec value can go already: the array is used through t_ref from here on.
    TQExecValueFree(t_value);
    ASSERT_EQ(TQValueGetTypeCode(t_ref), kTQValueTypeCodeArray);
    TQArrayRef t_array = static_cast<TQArrayRef>(t_ref);
    EXPECT_LE(TQArrayGetCount(t_array), 34u);
    EXPECT_GT(TQArrayGetCount(t_array), 10u);
    TQValueRef t_name = nullptr;
    ASSERT_TRUE(TQArrayFetchValue(t_array, false, TQNAME("name"), t_name));
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(t_ctxt.convertToString(t_name, t_text));
    EXPECT_EQ(NativeText(t_text), "Home");
    TQValueRelease(t_text);

    // Setting them back onto another card applies what it can.
    TQCard *t_other = NewCard(stack, "other");
    TQExecValue t_array_value = TQExecValueMakeNone();
    t_array_value.type = kTQExecTypeValue;
    t_array_value.payload.valueref = t_ref;
    ASSERT_TRUE(t_other->setProperty(t_ctxt, 0, kProperties, nullptr, false, t_array_value));
    EXPECT_EQ(Get(t_other, kShortName), "Home");
    // The array is applied without giving the second card the first one's id, since two objects of
    // a stack may not share one.
    EXPECT_NE(t_other->getId(), card->getId());
}

TEST_F(ObjectPropertiesTest, TheCustomPropertiesArrayReplacesASet)
{
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    TQStringRef t_one = MakeString("1");
    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("one"), t_one));
    TQValueRelease(t_one);
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    t_value.type = kTQExecTypeValue;
    t_value.payload.valueref = t_array;
    // With no key the array replaces the current set, so its one key is then the whole key list.
    ASSERT_TRUE(button->setProperty(t_ctxt, 0, kCustomProperties, nullptr, false, t_value));
    EXPECT_EQ(Get(button, kCustomKeys), "one");
    // Text that is not an array is accepted as an empty set: the call succeeds and the key "one"
    // is gone.
    ASSERT_TRUE(Set(button, kCustomProperties, "not an array"));
    EXPECT_EQ(Get(button, kCustomKeys), "");
}

}  // namespace

namespace
{

constexpr uint32_t kMargins = 491, kLeftMargin = 492, kTooltip = 366, kLayerMode = 624, kLayerClipRect = 747;
constexpr uint32_t kDropShadow = 656;

TEST_F(ObjectPropertiesTest, OneMarginOrFour)
{
    // A single number sets the four margins, and they read back as one number while they are
    // equal. The order of four is left, top, right, bottom, so changing the left one gives
    // "4,8,8,8".
    ASSERT_TRUE(Set(button, kMargins, "8"));
    EXPECT_EQ(Get(button, kMargins), "8");
    ASSERT_TRUE(Set(button, kLeftMargin, "4"));
    EXPECT_EQ(Get(button, kMargins), "4,8,8,8");
    ASSERT_TRUE(Set(button, kMargins, "1,2,3,4"));
    EXPECT_EQ(button->getRightMargin(), 3);
    EXPECT_EQ(button->getBottomMargin(), 4);
    // Two numbers are neither form; the margins must not be partly changed.
    EXPECT_FALSE(Set(button, kMargins, "1,2"));
    EXPECT_EQ(Get(button, kMargins), "1,2,3,4");
    // White space may stand between the four; fractions round half up; what
    // is neither one number nor four is refused with the margins error.
    const struct
    {
        const char *text, *read;
    } t_cases[] = {
        {"1, 2 ,3,  4", "1,2,3,4"}, {"2.5", "3"}, {"0.5,1.4,2.5,3", "1,1,3,3"},
        {"1,2", nullptr},           {"x", nullptr}, {"1,2,3,4,5", nullptr}, {"", nullptr},
    };
    for (const auto &t_case : t_cases)
    {
        // A known margin of 7 first, so that a refused text shows as 7 and not as the result of
        // the case before.
        ASSERT_TRUE(Set(button, kMargins, "7"));
        // The error list is shared between calls, so a 351 from an earlier refusal could otherwise
        // be taken for one from this case.
        TQExecErrors->clear();
        EXPECT_EQ(Set(button, kMargins, t_case.text), t_case.read != nullptr) << t_case.text;
        EXPECT_EQ(Get(button, kMargins), t_case.read != nullptr ? t_case.read : "7") << t_case.text;
        EXPECT_EQ(HasError(351), t_case.read == nullptr) << t_case.text;
    }
    // Cards have no control table.
    EXPECT_EQ(Get(card, kMargins), "<fail>");
}

TEST_F(ObjectPropertiesTest, ControlPropertiesAndEffectsReadBack)
{
    ASSERT_TRUE(Set(button, kTooltip, "Press me"));
    EXPECT_EQ(Get(button, kTooltip), "Press me");
    EXPECT_EQ(Get(button, kLayerMode), "static");
    ASSERT_TRUE(Set(button, kLayerMode, "dynamic"));
    EXPECT_EQ(Get(button, kLayerMode), "dynamic");
    // Setting the mode changes what is asked for, not what is in effect: the effective mode still
    // reads static.
    EXPECT_EQ(Get(button, kLayerMode, true), "static");
    EXPECT_FALSE(Set(button, kLayerMode, "floating"));
    EXPECT_EQ(Get(button, kLayerClipRect), "");
    ASSERT_TRUE(Set(button, kLayerClipRect, "0,0,10,10"));
    EXPECT_EQ(Get(button, kLayerClipRect), "0,0,10,10");
    EXPECT_EQ(Get(button, kDropShadow), "");
    // Setting one key of an effect the button does not have yet creates the effect. A bad value
    // for the same key is then refused and leaves the size at 7.
    ASSERT_TRUE(Set(button, kDropShadow, "7", false, "size"));
    EXPECT_EQ(Get(button, kDropShadow, false, "size"), "7");
    EXPECT_FALSE(Set(button, kDropShadow, "x", false, "size"));
    EXPECT_EQ(Get(button, kDropShadow, false, "size"), "7");
}

TEST_F(ObjectPropertiesTest, AnOpenControlRedrawsOnlyWhenItsLookChanges)
{
    OpenInWindow();
    ASSERT_NE(button->getOpenCount(), 0u);
    // Opening must leave no redraw pending, or the first check after a change would prove nothing.
    EXPECT_FALSE(Redrawn());
    ASSERT_TRUE(Set(button, kBackColor, "red"));
    EXPECT_TRUE(Redrawn());

    // The rows run in order on the same button, so the order matters: the second "0,0,10,10" and
    // the second "dynamic" repeat what the row before set and must not redraw. The rectangle in
    // the last row is the one given in SetUp.
    struct
    {
        uint32_t property;
        const char *value;
        bool redraws;
    } t_cases[] = {
        {kLayerClipRect, "0,0,10,10", true}, {kLayerClipRect, "0,0,10,10", false},
        {kLayerClipRect, "", true},          {kLayerClipRect, "", false},
        {kLayerMode, "dynamic", true},       {kLayerMode, "dynamic", false},
        {kInk, "srcCopy", false},            {kInk, "blend", true},
        {kBlendLevel, "0", false},           {kRect, "10,10,110,60", false},
    };
    for (const auto &t_case : t_cases)
    {
        ASSERT_TRUE(Set(button, t_case.property, t_case.value)) << t_case.property << " " << t_case.value;
        // Called exactly once for each row, because asking also resets the answer: a row expecting
        // false may follow one expecting true.
        EXPECT_EQ(Redrawn(), t_case.redraws)
            << t_case.property << " " << t_case.value;
    }
    button->close();
}

}  // namespace

namespace
{

constexpr uint32_t kLayer = 459, kNumber = 226;

TEST_F(ObjectPropertiesTest, LayerAndNumberCountOnTheCardOfThePart)
{
    // Get passes part 0, which names no card, so layers are counted on the current card; that has
    // to be the one holding these controls.
    ASSERT_EQ(stack->getCurrentCard(), card);
    HiliteControl *t_second = Place(new HiliteControl, card, "btn2");
    EXPECT_EQ(Get(group, kLayer), "1");
    EXPECT_EQ(Get(button, kLayer), "2");
    EXPECT_EQ(Get(t_second, kLayer), "3");
    // A layer counts the controls of different types together, a number only those of the same
    // type: the second button is layer 3 but button 2.
    EXPECT_EQ(Get(t_second, kNumber), "2");
    EXPECT_EQ(Get(group, kNumber), "1");
    TQCard *t_other = NewCard(stack, "other");
    EXPECT_EQ(Get(t_other, kNumber), "2");
    // A card answers from its own table: its layer is its number.
    EXPECT_EQ(Get(card, kLayer), "1");

    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    // No card has this part id, so there is nothing to count on and the read fails with 88.
    EXPECT_FALSE(button->getProperty(t_ctxt, 99999, kLayer, nullptr, false, t_value));
    EXPECT_TRUE(HasError(88));
    // A closed card does not change layers.
    EXPECT_FALSE(Set(button, kLayer, "top"));
    EXPECT_TRUE(HasError(345));
    // "middle" is no layer at all and gives 349 although the card is closed too, so the value is
    // checked before the card's state, which gave 345 for "top".
    EXPECT_FALSE(Set(button, kLayer, "middle"));
    EXPECT_TRUE(HasError(349));
}

}  // namespace
