// Menus built from menu text: items, marks, accelerator texts, cascades and
// the layout of each level.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button-menu-builder.h"
#include "engine/objects/button/button.h"

#include <string>

namespace
{

constexpr int32_t kCharWidth = 7;
constexpr uint16_t kTextHeight = 16;
constexpr int32_t kItemHeight = kTextHeight + 4;

// Every character measures kCharWidth, so widths follow from the texts.
class FixedWidthBuilder : public TQMenuBuilder
{
public:
    using TQMenuBuilder::TQMenuBuilder;

protected:
    int32_t measure(TQStringRef text) override { return int32_t(TQStringGetLength(text)) * kCharWidth; }
};

std::string NameOf(TQButton *button)
{
    return NativeText(TQNameGetString(button->getName()));
}

class MenuBuilderTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
    }

    TQButton *MenuButton(const char *text, uint8_t mode)
    {
        TQButton *t_button = Place(new TQButton, card, "menu");
        t_button->setStyle(kTQButtonStyleMenu);
        t_button->setMenuMode(mode);
        t_button->setTextHeight(kTextHeight);
        TQStringRef t_text = MakeString(text);
        t_button->setMenuText(t_text);
        TQValueRelease(t_text);
        return t_button;
    }

    std::unique_ptr<TQBuiltMenu> Build(TQButton *button, const TQMenuAppearance &appearance = {})
    {
        std::unique_ptr<TQBuiltMenu> t_menu;
        FixedWidthBuilder t_builder(button, appearance);
        EXPECT_TRUE(t_builder.build(t_menu));
        return t_menu;
    }

    TQCard *card = nullptr;
};

TEST_F(MenuBuilderTest, SeparatorSitsBetweenItemsWithItsGaps)
{
    TQButton *t_button = MenuButton("A\n-\nB", kTQMenuModePulldown);
    std::unique_ptr<TQBuiltMenu> t_menu = Build(t_button);
    ASSERT_NE(t_menu, nullptr);
    TQBuiltMenuLevel *t_top = t_menu->getTopLevel();
    ASSERT_NE(t_top, nullptr);
    EXPECT_EQ(t_top->owner, t_button);
    ASSERT_EQ(t_top->items.size(), 3u);
    TQButton *t_separator = t_top->items[1];
    EXPECT_EQ(t_separator->getItemKind(), kTQMenuItemKindSeparator);
    EXPECT_NE(t_separator->getFlags() & kTQObjectFlagDisabled, 0u);
    EXPECT_EQ(t_separator->getRect().height, 2);
    EXPECT_EQ(t_top->items[0]->getItemKind(), kTQMenuItemKindItem);
    EXPECT_EQ(t_top->items[0]->getFlags(), kTQMenuItemRectangleFlags | kTQButtonFlagHasLabel);
    EXPECT_EQ(t_top->items[0]->getThemeClass(), kTQMenuItemThemeClass);
    EXPECT_EQ(t_top->height, 2 + kItemHeight + 6 + kItemHeight + 2);
    EXPECT_EQ(t_top->items[0]->getRect().y, 2);
    EXPECT_EQ(t_separator->getRect().y, 2 + kItemHeight + 2);
    EXPECT_EQ(t_top->items[2]->getRect().y, 2 + kItemHeight + 6);
    // One character wide labels, no accelerators, the margins of the button.
    int32_t t_width = kCharWidth + 12 + t_button->getLeftMargin() + t_button->getRightMargin();
    for (TQButton *t_item : t_top->items)
    {
        EXPECT_EQ(t_item->getRect().x, 2);
        EXPECT_EQ(t_item->getRect().width, t_width);
        EXPECT_TRUE(t_item->getPicksUseNames());
    }
    EXPECT_EQ(t_top->width, t_width + 4);
}

TEST_F(MenuBuilderTest, NativeWindowsThemeLaysOutThinSeparators)
{
    struct Case
    {
        uint32_t version;
        int32_t separator_y, separator_height, height;
    };
    const Case t_cases[] = {
        {500, 3 + kItemHeight + 4, 1, 3 + kItemHeight + 9 + kItemHeight + 3},
        {600, 3 + kItemHeight + 2 + 1, 6, 3 + (kItemHeight + 2) + 10 + (kItemHeight + 2) + 3},
    };
    for (const Case &t_case : t_cases)
    {
        TQMenuAppearance t_look;
        t_look.look = TQMenuLook::kWindows95;
        t_look.themed = true;
        t_look.theme_id = kTQThemeIdNativeWindows;
        t_look.system_version = t_case.version;
        std::unique_ptr<TQBuiltMenu> t_menu = Build(MenuButton("A\n-\nB", kTQMenuModePopup), t_look);
        ASSERT_NE(t_menu, nullptr);
        TQBuiltMenuLevel *t_top = t_menu->getTopLevel();
        ASSERT_EQ(t_top->items.size(), 3u);
        EXPECT_EQ(t_top->items[1]->getRect().y, t_case.separator_y) << t_case.version;
        EXPECT_EQ(t_top->items[1]->getRect().height, t_case.separator_height) << t_case.version;
        EXPECT_EQ(t_top->items[1]->getFlags() & kTQObjectFlagThreeD, 0u) << t_case.version;
        EXPECT_EQ(t_top->height, t_case.height) << t_case.version;
    }
}

TEST_F(MenuBuilderTest, IndentedLineMakesCascade)
{
    TQButton *t_button = MenuButton("Top\n\tSub\nNext", kTQMenuModePulldown);
    std::unique_ptr<TQBuiltMenu> t_menu = Build(t_button);
    ASSERT_NE(t_menu, nullptr);
    TQBuiltMenuLevel *t_top = t_menu->getTopLevel();
    ASSERT_EQ(t_top->items.size(), 2u);
    TQButton *t_cascade = t_top->items[0];
    EXPECT_EQ(NameOf(t_cascade), "Top");
    EXPECT_EQ(t_cascade->getMenuMode(), kTQMenuModeCascade);
    EXPECT_EQ(t_cascade->getFlags() & kTQButtonKindMask, kTQButtonKindMenu);
    EXPECT_EQ(t_menu->getSubmenu(t_top->items[1]), nullptr);
    TQBuiltMenuLevel *t_sub = t_menu->getSubmenu(t_cascade);
    ASSERT_NE(t_sub, nullptr);
    EXPECT_EQ(t_sub->owner, t_cascade);
    ASSERT_EQ(t_sub->items.size(), 1u);
    EXPECT_EQ(NameOf(t_sub->items[0]), "Sub");
    EXPECT_TRUE(t_sub->items[0]->getPicksUseNames());
    // The level holding Top is at least as wide as its name + 16.
    int32_t t_margins = t_button->getLeftMargin() + t_button->getRightMargin();
    EXPECT_EQ(t_cascade->getRect().width, 3 * kCharWidth + 16 + 12 + t_margins);
    EXPECT_EQ(t_menu->getLevels().back().get(), t_top);
}

TEST_F(MenuBuilderTest, SeparatorStartsNewRadioFamily)
{
    std::unique_ptr<TQBuiltMenu> t_menu = Build(MenuButton("!rOne\n-\n!uTwo\nPlain", kTQMenuModePopup));
    ASSERT_NE(t_menu, nullptr);
    const std::vector<TQButton *> &t_items = t_menu->getTopLevel()->items;
    ASSERT_EQ(t_items.size(), 4u);
    EXPECT_EQ(t_items[0]->getFlags() & kTQButtonKindMask, kTQButtonKindRadio);
    EXPECT_EQ(t_items[2]->getFlags() & kTQButtonKindMask, kTQButtonKindRadio);
    EXPECT_NE(t_items[0]->getFamily(), t_items[2]->getFamily());
    EXPECT_EQ(t_items[0]->getCardHilite(0), 1);
    EXPECT_EQ(t_items[2]->getCardHilite(0), 0);
    // A marked line makes every item a check box that leaves room for a mark.
    EXPECT_EQ(t_items[3]->getFlags() & kTQButtonKindMask, kTQButtonKindCheckbox);
}

TEST_F(MenuBuilderTest, AcceleratorTextsOnlyInPulldowns)
{
    struct Case
    {
        const char *line;
        uint8_t mode;
        const char *text;
        uint16_t key;
    };
    const Case t_cases[] = {
        {"Quit/q", kTQMenuModePulldown, "Ctrl+q", 'q'},
        {"Quit/x", kTQMenuModePulldown, "Ctrl+x", 'x'},
        {"Quit/q", kTQMenuModePopup, "", 0},
        {"Quit/q", kTQMenuModeCascade, "", 0},
        {"Quit", kTQMenuModePulldown, "", 0},
    };
    for (const Case &t_case : t_cases)
    {
        std::unique_ptr<TQBuiltMenu> t_menu = Build(MenuButton(t_case.line, t_case.mode));
        ASSERT_NE(t_menu, nullptr);
        ASSERT_EQ(t_menu->getTopLevel()->items.size(), 1u);
        TQButton *t_item = t_menu->getTopLevel()->items[0];
        EXPECT_EQ(NativeText(t_item->getAcceleratorText()), t_case.text) << t_case.line << int(t_case.mode);
        EXPECT_EQ(t_item->getAcceleratorKey(), t_case.key) << t_case.line << int(t_case.mode);
    }
}

TEST_F(MenuBuilderTest, AcceleratorWidensItems)
{
    TQButton *t_button = MenuButton("Quit/q\nA", kTQMenuModePulldown);
    std::unique_ptr<TQBuiltMenu> t_menu = Build(t_button);
    ASSERT_NE(t_menu, nullptr);
    int32_t t_sum = 4 * kCharWidth + 6 * kCharWidth;
    EXPECT_EQ(t_menu->getTopLevel()->items[1]->getRect().width,
              t_sum + 12 + t_button->getLeftMargin() + t_button->getRightMargin());
}

TEST_F(MenuBuilderTest, TagNamesItemsAndPicks)
{
    TQButton *t_button = MenuButton("Copy/C|copyCmd\nPaste", kTQMenuModePulldown);
    std::unique_ptr<TQBuiltMenu> t_menu = Build(t_button);
    ASSERT_NE(t_menu, nullptr);
    const std::vector<TQButton *> &t_items = t_menu->getTopLevel()->items;
    ASSERT_EQ(t_items.size(), 2u);
    EXPECT_EQ(NameOf(t_items[0]), "copyCmd");
    EXPECT_EQ(NativeText(t_items[0]->getLabelField()), "Copy");
    EXPECT_EQ(NameOf(t_items[1]), "Paste");
    EXPECT_TRUE(t_button->getPicksUseNames());
}

TEST_F(MenuBuilderTest, DisabledButtonDisablesItems)
{
    TQButton *t_button = MenuButton("A\n(B", kTQMenuModePopup);
    std::unique_ptr<TQBuiltMenu> t_menu = Build(t_button);
    ASSERT_NE(t_menu, nullptr);
    EXPECT_EQ(t_menu->getTopLevel()->items[0]->getFlags() & kTQObjectFlagDisabled, 0u);
    EXPECT_NE(t_menu->getTopLevel()->items[1]->getFlags() & kTQObjectFlagDisabled, 0u);

    (void)t_button->setFlag(true, kTQObjectFlagDisabled);
    t_menu = Build(t_button);
    ASSERT_NE(t_menu, nullptr);
    EXPECT_NE(t_menu->getTopLevel()->items[0]->getFlags() & kTQObjectFlagDisabled, 0u);
}

TEST_F(MenuBuilderTest, DepthStopsAtLevelThirty)
{
    std::string t_text;
    for (int i = 0; i < 40; i++)
        t_text += std::string(size_t(i), '\t') + "L" + std::to_string(i) + "\n";
    std::unique_ptr<TQBuiltMenu> t_menu = Build(MenuButton(t_text.c_str(), kTQMenuModePulldown));
    ASSERT_NE(t_menu, nullptr);
    ASSERT_EQ(t_menu->getLevels().size(), size_t(kTQBuiltMenuLevelLimit));
    // Finished deepest first: the first level is the deepest.
    const TQBuiltMenuLevel *t_deepest = t_menu->getLevels().front().get();
    ASSERT_EQ(t_deepest->items.size(), 10u);
    EXPECT_EQ(NameOf(t_deepest->items[0]), "L30");
    EXPECT_EQ(NameOf(t_deepest->items[9]), "L39");
    // Walk the cascades from the top: 30 of them.
    const TQBuiltMenuLevel *t_level = t_menu->getTopLevel();
    int t_cascades = 0;
    while (TQBuiltMenuLevel *t_next = t_menu->getSubmenu(t_level->items[0]))
    {
        t_level = t_next;
        t_cascades++;
    }
    EXPECT_EQ(t_cascades, 30);
    EXPECT_EQ(t_level, t_deepest);
}

TEST_F(MenuBuilderTest, JumpOfSeveralTabsOpensOneLevelPerLine)
{
    std::unique_ptr<TQBuiltMenu> t_menu = Build(MenuButton("A\n\t\t\tB\n\t\t\tC\nD", kTQMenuModePulldown));
    ASSERT_NE(t_menu, nullptr);
    ASSERT_EQ(t_menu->getLevels().size(), 3u);
    EXPECT_EQ(t_menu->getTopLevel()->items.size(), 2u);
    TQBuiltMenuLevel *t_sub = t_menu->getSubmenu(t_menu->getTopLevel()->items[0]);
    ASSERT_NE(t_sub, nullptr);
    ASSERT_EQ(t_sub->items.size(), 1u);
    EXPECT_EQ(NameOf(t_sub->items[0]), "B");
    TQBuiltMenuLevel *t_deeper = t_menu->getSubmenu(t_sub->items[0]);
    ASSERT_NE(t_deeper, nullptr);
    ASSERT_EQ(t_deeper->items.size(), 1u);
    EXPECT_EQ(NameOf(t_deeper->items[0]), "C");
}

} // namespace
