// Which shown stacks a modal stack, a window attached to one and a sheet
// block as windows are shown and hidden: a blocked stack carries the blocked
// bit and its window takes no input, until what blocked it goes.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/runtime/event-queue.h"

#include <map>
#include <string>
#include <vector>

namespace
{

class StackModality : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        s_input.clear();
        m_saved_driver = g_ui_driver;
        g_ui_driver = &m_driver;
        g_no_ui = false;
        s_seam.create_window = [](TQStack *stack) {
            stack->setWindow(TQWindowId(++s_windows));
            return true;
        };
        s_seam.show_window = [](TQStack *, const TQWindowStyle &, TQWindowId) {};
        s_seam.set_window_input_enabled = [](TQStack *stack, bool enabled) { s_input[stack] = enabled; };
        s_seam.destroy_window = [](TQStack *stack) { stack->setWindow(0); };
        TQStackSetPlatformSeam(&s_seam);
    }
    void TearDown() override
    {
        for (TQStack *t_stack : m_opened)
            if (t_stack->getOpenCount() != 0)
                t_stack->close();
        g_mouse_stack = nullptr;
        TQStackSetPlatformSeam(nullptr);
        g_ui_driver = m_saved_driver;
        CardFixture::TearDown();
    }

    // Opened in front of the others. Modal stacks and sheets get their mode
    // from their style as their window is made again, so that no modal wait
    // runs here; a sheet hangs from its parent as a drawer first.
    TQStack *Open(const char *name, int32_t mode, TQStack *parent = nullptr)
    {
        TQStack *t_stack = NewStack(name, name);
        NewCard(t_stack, "card");
        t_stack->setRect(TQRectangleMake(10, 10, 200, 100));
        t_stack->setFlag(true, kTQObjectFlagVisible);
        m_opened.push_back(t_stack);
        int32_t t_first = parent != nullptr ? kTQWindowModeDrawer : kTQWindowModeToplevel;
        EXPECT_TRUE(t_stack->openInMode(t_stack->getRect(), t_first, parent, 0, 0));
        if (mode == kTQWindowModeModal || mode == kTQWindowModeSheet)
        {
            // The style word's modal and sheet settings.
            t_stack->setFlag(true, mode == kTQWindowModeModal ? 3 : 4);
            t_stack->recreateWindow();
        }
        EXPECT_EQ(t_stack->getWindowMode(), mode);
        return t_stack;
    }

    // The blocked stacks, in the order they were opened; each one's window
    // input agrees with its bit.
    std::string Blocked()
    {
        std::string t_names;
        for (TQStack *t_stack : m_opened)
        {
            if (t_stack->getOpenCount() == 0)
                continue;
            bool t_blocked = (t_stack->getStackFlags() & kTQStackFlag2Blocked) != 0;
            EXPECT_EQ(s_input.count(t_stack) != 0 && !s_input[t_stack], t_blocked) << tags[t_stack];
            if (t_blocked)
                t_names += (t_names.empty() ? "" : " ") + tags[t_stack];
        }
        return t_names;
    }

    static inline TQStackPlatformSeam s_seam{};
    static inline uintptr_t s_windows = 0;
    static inline std::map<TQStack *, bool> s_input;
    TQUIDriver m_driver;
    TQUIDriver *m_saved_driver = nullptr;
    std::vector<TQStack *> m_opened;
};

TEST_F(StackModality, AModalStackBlocksTheStacksBehindItUntilItCloses)
{
    Open("A", kTQWindowModeToplevel);
    Open("B", kTQWindowModeToplevel);
    EXPECT_EQ(Blocked(), "");
    TQStack *t_modal = Open("M", kTQWindowModeModal);
    EXPECT_EQ(Blocked(), "A B");
    // A stack opened in front of the modal one is not behind it.
    TQStack *t_front = Open("C", kTQWindowModeToplevel);
    EXPECT_EQ(Blocked(), "A B");
    t_front->close();
    // Closing: the window being hidden no longer blocks.
    t_modal->close();
    EXPECT_EQ(Blocked(), "");
}

TEST_F(StackModality, AWindowAttachedToAModalStackBlocksLikeIt)
{
    Open("A", kTQWindowModeToplevel);
    TQStack *t_modal = Open("M", kTQWindowModeModal);
    TQStack *t_drawer = Open("D", kTQWindowModeDrawer, t_modal);
    // Not the modal stack it hangs from: the two are one dialog.
    EXPECT_EQ(Blocked(), "A");
    // Nor does the modal stack, in front again, block its drawer.
    g_open_stacks.bringToTop(t_modal);
    g_open_stacks.updateModality(t_modal->getWindow(), false);
    EXPECT_EQ(Blocked(), "A");
    t_drawer->close();
    EXPECT_EQ(Blocked(), "A");
}

// Blocked, a window hears the pointer no more: its stack is left, so that no
// control keeps a hover look it could not lose.
TEST_F(StackModality, TheStackUnderThePointerIsLeftWhenItIsBlocked)
{
    TQStack *t_behind = Open("A", kTQWindowModeToplevel);
    g_mouse_stack = t_behind;
    Open("M", kTQWindowModeModal);
    EXPECT_EQ(Blocked(), "A");
    EXPECT_EQ(g_mouse_stack, nullptr);
}

TEST_F(StackModality, ASheetBlocksOnlyTheWindowsItHangsFrom)
{
    TQStack *t_a = Open("A", kTQWindowModeToplevel);
    Open("B", kTQWindowModeToplevel);
    TQStack *t_drawer = Open("D", kTQWindowModeDrawer, t_a);
    Open("S", kTQWindowModeSheet, t_drawer);
    // The chain from the sheet: its drawer, then the drawer's stack.
    EXPECT_EQ(Blocked(), "A D");
}

}  // namespace
