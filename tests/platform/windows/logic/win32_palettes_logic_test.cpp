/*
 * Runs the palette pass for application activation over a fake ring of stacks and compares the log
 * of calls it makes. The pass reads mode, visibility and window from the ring, then calls back to
 * show or hide windows and to post frame states, each of which adds to one string. Comparing that
 * string checks the order of the calls as well as their number, so it is cleared between two
 * passes on the same ring.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-palettes-logic.h"

#include <deque>
#include <string>
#include <vector>

namespace
{

struct Stack
{
    std::string name;
    // In these tests the pass acts on stacks of mode 4, while those of mode 1 and 5 get no calls.
    int32_t mode;
    bool visible;
    bool window;
};

// A ring of stacks that notes what is done to their windows; a stack may
// open another when its window is first shown or hidden.
class Ring : public TQWin32PaletteRing
{
public:
    explicit Ring(const std::vector<Stack> &stacks) : m_stacks(stacks.begin(), stacks.end()) {}

    uint32_t count() override { return uint32_t(m_stacks.size()); }
    const void *stackAt(uint32_t index) override { return index < m_stacks.size() ? &m_stacks[index] : nullptr; }
    int32_t modeOf(const void *stack) override { return At(stack).mode; }
    bool isVisible(const void *stack) override { return At(stack).visible; }
    bool hasWindow(const void *stack) override { return At(stack).window; }
    // The stack's visible flag stays as it was, so a palette hidden by one pass still counts as
    // visible and is shown again by the next.
    void showWindow(const void *stack, bool show) override
    {
        log += (show ? "show " : "hide ") + At(stack).name + ";";
        if (!m_opener.empty() && At(stack).name == m_opener)
        {
            // Cleared before the push so that the repeated show of the same stack does not open
            // yet another one.
            m_opener.clear();
            // At the front, where the ring's order puts a new stack; the
            // stacks already there stay where they are in memory.
            m_stacks.push_front(Stack{"new", 1, true, true});
        }
    }
    void postFrameActive(const void *stack, bool active) override
    {
        log += "frame " + At(stack).name + (active ? " active;" : " inactive;");
    }

    void openOnFirstShow(const std::string &name) { m_opener = name; }

    std::string log;

private:
    // The pointer must be one that stackAt gave out and not its null for an index past the end.
    const Stack &At(const void *stack) { return *static_cast<const Stack *>(stack); }

    // A deque keeps its elements' addresses through push_front; a vector would move them and leave
    // the pass with a dangling stack pointer.
    std::deque<Stack> m_stacks;
    std::string m_opener;
};

std::vector<Stack> Desk()
{
    return {{"doc", 1, true, true}, {"tools", 4, true, true}, {"hidden", 4, false, true},
            {"modal", 5, true, true}, {"colours", 4, true, true}};
}

TEST(Win32Palettes, TitleBarsFollowTheApplicationWithHidePalettesOff)
{
    Ring t_ring(Desk());
    TQWin32UpdatePalettesForActivation(t_ring, true, false);
    // Only visible palettes are touched: "hidden" has mode 4 too but gets no message.
    EXPECT_EQ(t_ring.log, "frame tools inactive;frame colours inactive;");
    t_ring.log.clear();
    TQWin32UpdatePalettesForActivation(t_ring, false, false);
    EXPECT_EQ(t_ring.log, "frame tools active;frame colours active;");
}

TEST(Win32Palettes, HidePalettesHidesAndShowsVisiblePalettesWithActiveFrames)
{
    Ring t_ring(Desk());
    TQWin32UpdatePalettesForActivation(t_ring, true, true);
    // Each window call comes before the frame message of the same stack, and the frame stays
    // active even while hiding.
    EXPECT_EQ(t_ring.log, "hide tools;frame tools active;hide colours;frame colours active;");
    t_ring.log.clear();
    TQWin32UpdatePalettesForActivation(t_ring, false, true);
    EXPECT_EQ(t_ring.log, "show tools;frame tools active;show colours;frame colours active;");
}

TEST(Win32Palettes, OnlyPalettesOpenAreLeftAlone)
{
    // With no stack of another mode in the ring the pass does nothing, whatever its two flags are.
    Ring t_ring({{"tools", 4, true, true}, {"modal", 5, true, true}});
    TQWin32UpdatePalettesForActivation(t_ring, true, true);
    TQWin32UpdatePalettesForActivation(t_ring, true, false);
    EXPECT_EQ(t_ring.log, "");
    Ring t_empty({});
    TQWin32UpdatePalettesForActivation(t_empty, false, true);
    EXPECT_EQ(t_empty.log, "");
}

TEST(Win32Palettes, AChangedRingStartsThePassAgain)
{
    Ring t_ring(Desk());
    t_ring.openOnFirstShow("tools");
    TQWin32UpdatePalettesForActivation(t_ring, false, true);
    // The new stack is noticed after the frame message for tools, so both calls for tools appear
    // twice; colours is reached only in the second round.
    EXPECT_EQ(t_ring.log, "show tools;frame tools active;show tools;frame tools active;show colours;frame colours "
                          "active;");
}

}  // namespace
