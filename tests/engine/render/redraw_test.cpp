/*
 * Checks when a requested redraw pass may run. A request sets a bit in the main loop's pending
 * actions unless the screen is locked or updates are suspended; the loop, or a direct call, then
 * runs the pass through a table of callbacks, and the request is forgotten once the pass
 * completes. The lock count, the suspension, the request and the pending bits are all
 * process-wide, so the fixture brings them back to a known state around each test.
 */
#include "engine/render/redraw.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The callback table takes plain functions, so the fake pass counts its calls here and gets its
// result from s_pass_completes.
int s_passes = 0;
bool s_pass_completes = true;

bool CountPass()
{
    s_passes++;
    return s_pass_completes;
}

int s_resets = 0;

void CountReset()
{
    s_resets++;
}

const TQRedrawObjectSeam kSeam = {CountPass, CountReset};

class Redraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: a left-over request can only be used up once the callbacks are
        // installed, the lock is cleared and updates are resumed. The pending bits and the pass
        // counter are cleared last, since those steps may have touched them.
        TQRedrawSetObjectSeam(&kSeam);
        TQRedrawResetScreenLock();
        TQRedrawResumeUpdates();
        TQRedrawDoUpdates();  // forgets an earlier test's request
        g_pending_actions = 0;
        s_passes = 0;
        s_pass_completes = true;
    }
    void TearDown() override
    {
        TQRedrawSetObjectSeam(nullptr);
        TQRedrawResetScreenLock();
        g_pending_actions = 0;
    }

    // True once the pass has been asked for; it says nothing about whether the pass has run.
    static bool Woken() { return (g_pending_actions & kTQPendingActionWindowUpdates) != 0; }
};

TEST_F(Redraw, LockRules)
{
    enum Step
    {
        kLock,
        kUnlock,
        kRequest,
        kSuspend,
        kResume,
    };
    const struct
    {
        const char *name;
        std::vector<Step> steps;
        // Both results are read after the last step. Suspension does not count as a lock, so the
        // suspended cases expect locked to be false.
        bool locked;
        bool woken;
    } t_cases[] = {
        {"a request wakes the pass", {kRequest}, false, true},
        {"a locked screen holds it", {kLock, kRequest}, true, false},
        {"two locks, one unlock", {kLock, kLock, kRequest, kUnlock}, true, false},
        {"the last unlock wakes", {kLock, kLock, kRequest, kUnlock, kUnlock}, false, true},
        {"unlocking an unlocked screen", {kUnlock, kUnlock}, false, false},
        {"unlocking without a request", {kLock, kUnlock}, false, false},
        {"suspended updates hold it", {kSuspend, kRequest}, false, false},
        {"resuming wakes", {kSuspend, kRequest, kResume}, false, true},
        {"resuming under a lock", {kSuspend, kLock, kRequest, kResume}, true, false},
    };
    for (const auto &t_case : t_cases)
    {
        // Cases share the process-wide state, so it is reset for each one; otherwise a lock left
        // by one case would hold back the next.
        SetUp();
        for (Step t_step : t_case.steps)
            switch (t_step)
            {
            case kLock:
                TQRedrawLockScreen();
                break;
            case kUnlock:
                TQRedrawUnlockScreen();
                break;
            case kRequest:
                TQRedrawRequestUpdate();
                break;
            case kSuspend:
                TQRedrawSuspendUpdates();
                break;
            case kResume:
                TQRedrawResumeUpdates();
                break;
            }
        EXPECT_EQ(TQRedrawIsScreenLocked(), t_case.locked) << t_case.name;
        EXPECT_EQ(Woken(), t_case.woken) << t_case.name;
        // TearDown clears the lock but not a suspension, so a case that ended suspended is undone
        // here.
        TQRedrawResumeUpdates();
    }
}

TEST_F(Redraw, TheLockCountSaturatesInsteadOfWrapping)
{
    // One more than a 16-bit count can hold. If it wrapped, the 65536th lock would bring it to 0
    // and the screen would appear unlocked.
    for (int i = 0; i < 65536; i++)
        TQRedrawLockScreen();
    EXPECT_TRUE(TQRedrawIsScreenLocked());
    // Saving reads the count without giving up the lock: the request that follows is still held
    // back.
    EXPECT_EQ(TQRedrawSaveScreenLock(), 65535);
    TQRedrawRequestUpdate();
    EXPECT_FALSE(Woken());
    // Restoring a count of 0 acts like the last unlock and wakes the pass for the waiting request.
    TQRedrawRestoreScreenLock(0);
    EXPECT_TRUE(Woken());
}

TEST_F(Redraw, TheMainLoopRunsThePassOnce)
{
    TQRedrawRequestUpdate();
    ASSERT_TRUE(Woken());
    // The loop clears the pending bit as well as running the pass, so the same wake-up is not
    // served twice.
    TQEngineDoPendingActions(kTQPendingActionWindowUpdates);
    EXPECT_FALSE(Woken());
    EXPECT_EQ(s_passes, 1);
    EXPECT_FALSE(TQRedrawIsUpdateRequested());
    // Nothing is requested any more.
    TQRedrawDoUpdates();
    EXPECT_EQ(s_passes, 1);
}

TEST_F(Redraw, APassThatEndsEarlyKeepsTheRequest)
{
    TQRedrawRequestUpdate();
    // A pass that returns false has not finished, so the request must stay for the next attempt.
    // Both attempts count, hence 2.
    s_pass_completes = false;
    TQRedrawDoUpdates();
    EXPECT_TRUE(TQRedrawIsUpdateRequested());
    s_pass_completes = true;
    TQRedrawDoUpdates();
    EXPECT_FALSE(TQRedrawIsUpdateRequested());
    EXPECT_EQ(s_passes, 2);
}

TEST_F(Redraw, NothingRunsWhileLockedOrSuspended)
{
    TQRedrawRequestUpdate();
    TQRedrawLockScreen();
    TQRedrawDoUpdates();
    // Unlocking only wakes the pass and does not run it, so the count is still 0 after this line.
    TQRedrawUnlockScreen();
    TQRedrawSuspendUpdates();
    TQRedrawDoUpdates();
    EXPECT_EQ(s_passes, 0);
    EXPECT_TRUE(TQRedrawIsUpdateRequested());
    EXPECT_FALSE(TQRedrawCanUpdate());
    TQRedrawResumeUpdates();
    EXPECT_TRUE(TQRedrawCanUpdate());
    TQRedrawDoUpdates();
    EXPECT_EQ(s_passes, 1);
}

}  // namespace

namespace
{

TEST_F(Redraw, ResettingAllLayersAsksEveryOpenStack)
{
    s_resets = 0;
    TQRedrawResetAllStackLayers();
    EXPECT_EQ(s_resets, 1);
    // Without stacks there is nothing to ask.
    TQRedrawSetObjectSeam(nullptr);
    TQRedrawResetAllStackLayers();
    EXPECT_EQ(s_resets, 1);
}

}  // namespace
