// A stack window's small services: the title text, the tool's cursor, the
// window opacity, the keyboard focus moving between controls, and the
// menu-bar group.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/runtime/script-state.h"

#include <vector>

namespace
{

class StackFocusTest : public CardFixture
{
protected:
    void TearDown() override
    {
        g_tool = kTQToolBrowse;
        g_ibeam_count = 0;
        g_busy = false;
        TQGlobalReleaseHandle(g_menubar);
        TQGlobalReleaseHandle(g_defaultmenubar);
        CardFixture::TearDown();
    }
    std::string Title()
    {
        TQStringRef t_title = nullptr;
        if (!stack->composeWindowTitle(t_title))
            return "<fail>";
        std::string t_text = NativeText(t_title);
        TQValueRelease(t_title);
        return t_text;
    }
};

TEST_F(StackFocusTest, TitlesShowTheLabelOrTheNameWithTheCardAndTheEditableMark)
{
    struct Case
    {
        const char *label;
        int cards;
        int current;
        int32_t mode;
        const char *title;
    } const kCases[] = {
        {"", 3, 2, 1, "Quiz (2) *"},
        {"", 3, 2, 2, "Quiz (2)"},
        {"", 1, 1, 1, "Quiz *"},
        {"", 1, 1, 2, "Quiz"},
        {"", 3, 3, 4, "Quiz"},
        {"", 3, 1, 5, "Quiz"},
        {"Rechnen", 3, 2, 1, "Rechnen"},
        {"Rechnen", 3, 2, 2, "Rechnen"},
    };
    for (const Case &t_case : kCases)
    {
        TQStack *t_stack = NewStack("Quiz");
        std::vector<TQCard *> t_cards;
        for (int i = 0; i < t_case.cards; i++)
            t_cards.push_back(NewCard(t_stack, "card"));
        ASSERT_TRUE(t_stack->setCurrentCard(t_cards[size_t(t_case.current - 1)], false, false));
        TQStringRef t_label = MakeString(t_case.label);
        t_stack->setLabel(t_label);
        TQValueRelease(t_label);
        ASSERT_TRUE(t_stack->openInMode(t_case.mode));
        std::swap(stack, t_stack);
        EXPECT_EQ(Title(), t_case.title) << t_case.label << " " << t_case.mode;
        std::swap(stack, t_stack);
        root->removeStack(t_stack);
        delete t_stack;
    }
}

TEST_F(StackFocusTest, TheTitleNamesTheBackgroundBeingEdited)
{
    TQCard *t_card = NewCard(stack, "card");
    NewCard(stack, "card2");
    ASSERT_TRUE(stack->setCurrentCard(t_card, false, false));
    TQGroup *t_group = Background(t_card, "bg");
    t_group->setName(TQNAME("Navigation"));
    ASSERT_TRUE(stack->openInMode(1));
    stack->startEditingBackground(t_group);
    ASSERT_TRUE(stack->isEditingBackground());
    EXPECT_EQ(Title(), "Main (background \"Navigation\")");
    stack->stopEditingBackground();
    EXPECT_EQ(Title(), "Main (1) *");
}

TEST_F(StackFocusTest, WindowOpacityComesFromTheStoredOpacity)
{
    struct Case
    {
        uint8_t stored, byte;
    } const kCases[] = {{100, 255}, {50, 127}, {0, 0}, {1, 2}, {99, 252}, {200, 255}};
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQStackGetWindowOpacityByte(t_case.stored), t_case.byte) << int(t_case.stored);

    // The update pass hands a changed blendLevel to the window once.
    static std::vector<int> s_applied;
    s_applied.clear();
    TQStackPlatformSeam t_seam{};
    t_seam.set_window_opacity = [](TQStack *, uint8_t opacity) { s_applied.push_back(opacity); };
    TQStackSetPlatformSeam(&t_seam);
    NewCard(stack, "card");
    ASSERT_TRUE(stack->openInMode(1));
    stack->applyPendingWindowChanges();
    TQExecContext t_ctxt;
    stack->setBlendLevelProperty(t_ctxt, 50);
    stack->applyPendingWindowChanges();
    stack->applyPendingWindowChanges();
    stack->setBlendLevelProperty(t_ctxt, 0);
    stack->applyPendingWindowChanges();
    TQStackSetPlatformSeam(nullptr);
    EXPECT_EQ(s_applied, (std::vector<int>{127, 255}));
}

TEST_F(StackFocusTest, TheCursorFollowsTheToolTheModeAndTheIBeam)
{
    struct Case
    {
        uint32_t tool;
        int32_t mode;
        uint32_t ibeam;
        bool cant_select;
        uint32_t cursor;
    } const kCases[] = {
        {16, 1, 0, false, 1},  {16, 2, 0, false, 8},  {16, 2, 1, false, 9}, {16, 1, 0, true, 8},
        {10, 2, 0, false, 15}, {1, 1, 0, false, 8},   {1, 1, 2, false, 9},  {23, 1, 0, false, 8},
        {2, 1, 0, false, 2},   {3, 1, 0, false, 5},   {6, 1, 0, false, 12}, {7, 1, 0, false, 4},
        {15, 1, 0, false, 11}, {25, 1, 0, false, 3},  {4, 1, 0, false, 13}, {26, 1, 0, false, 13},
        {2, 2, 0, false, 8},
    };
    NewCard(stack, "card");
    ASSERT_TRUE(stack->openInMode(1));
    for (const Case &t_case : kCases)
    {
        ASSERT_TRUE(stack->openInMode(t_case.mode));
        g_tool = t_case.tool;
        g_ibeam_count = t_case.ibeam;
        stack->setOptionBits(t_case.cant_select, 0x1);
        EXPECT_EQ(stack->chooseToolCursor(), t_case.cursor) << t_case.tool << " in mode " << t_case.mode;
    }
    // The I-beam count never goes below zero.
    g_ibeam_count = 0;
    stack->endIBeamCursor();
    EXPECT_EQ(g_ibeam_count, 0u);
    stack->beginIBeamCursor();
    EXPECT_EQ(g_ibeam_count, 1u);
    EXPECT_EQ(stack->getWindowCursor(), 9u);
    // Without a window nothing is set; busy wins once there is one.
    g_busy = true;
    stack->resetCursor(true);
    EXPECT_EQ(stack->getWindowCursor(), 9u);
    stack->endIBeamCursor();
    EXPECT_EQ(stack->getWindowCursor(), 14u);
    TQStackForgetStandardCursor(stack);
    EXPECT_EQ(stack->getWindowCursor(), kTQStackNoCursor);
}

TEST_F(StackFocusTest, FocusMovesToTheControlAskedFor)
{
    TQCard *t_card = NewCard(stack, "card");
    HiliteControl *a = Place(new HiliteControl, t_card, "a");
    HiliteControl *b = Place(new HiliteControl, t_card, "b");
    for (HiliteControl *t_control : {a, b})
        t_control->setFlag(true, kTQObjectFlagTraversalOn);
    // A closed stack moves no focus.
    stack->setKeyboardFocus(a);
    EXPECT_EQ(t_card->getKeyFocusedControl(), nullptr);

    OpenInWindow();
    log.clear();
    stack->setKeyboardFocus(a);
    EXPECT_EQ(t_card->getKeyFocusedControl(), a);
    stack->setKeyboardFocus(b);
    EXPECT_EQ(t_card->getKeyFocusedControl(), b);
    // The control losing the focus hears of it before the one gaining it.
    EXPECT_EQ(log, "a:focusIn|card:focusIn|stack:focusIn|a:focusOut|card:focusOut|stack:focusOut|b:focusIn|card:"
                   "focusIn|stack:focusIn|");
}

TEST_F(StackFocusTest, TheMenubarNamesTheCurrentMenuBarGroup)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "menu");
    t_group->setName(TQNAME("Menu"));
    TQGroup *t_default = Place(new TQGroup, t_card, "default");
    stack->setMenubar(TQNAME("Menu"));
    OpenInWindow();
    // Only the stack with the focus chooses the menu bar.
    stack->updateMenubar();
    EXPECT_EQ(g_menubar, nullptr);
    stack->setState(true, kTQStackStateHasFocus);
    stack->updateMenubar();
    ASSERT_NE(g_menubar, nullptr);
    EXPECT_EQ(g_menubar->get(), t_group);

    // Under the help tool the default menu bar stands in.
    TQObjectHandleAssign(g_defaultmenubar, t_default);
    g_tool = 10;
    stack->updateMenubar();
    EXPECT_EQ(g_menubar, nullptr);
    // So it does in an editable stack under a tool other than browse.
    g_tool = 16;
    stack->updateMenubar();
    EXPECT_EQ(g_menubar, nullptr);
    g_tool = kTQToolBrowse;
    stack->updateMenubar();
    ASSERT_NE(g_menubar, nullptr);
    // Without a name, or with a name that finds nothing, none is current.
    stack->setMenubar(TQNAME("Nothing"));
    stack->updateMenubar();
    EXPECT_EQ(g_menubar, nullptr);
    stack->setState(false, kTQStackStateHasFocus);
}

}  // namespace
