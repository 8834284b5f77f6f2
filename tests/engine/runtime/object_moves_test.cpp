/*
 * Checks how object moves are timed, stepped, replaced, locked and stopped, with three plain
 * rectangles in place of real objects. The fixture installs a pair of static functions through
 * which the moves read an object's rectangle and write its position. A test starts a move, sets
 * the clock and steps with StepAt, then looks at rects and at the messages in sent or in the
 * pending list. The seam has to be installed before a move can start, and the rates, the message
 * lock and the seam are globals shared between tests.
 */
#include "driver_fixture.h"

#include "engine/runtime/object-moves.h"
#include "engine/runtime/script-state.h"

#include <string>
#include <vector>

namespace
{

// Objects are 10 by 10, so a move puts an object's corner 5 up and left of
// the path.
class ObjectMovesTest : public DriverFixture
{
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        // Set before the seam is installed, because both seam functions reach the rectangles
        // through it.
        s_test = this;
        for (TQRectangle &t_rect : rects)
            t_rect = TQRectangle{0, 0, 10, 10};
        TQMoveObjectSeam t_seam = {GetRect, SetPosition};
        TQMovesSetObjectSeam(&t_seam);
        // The tests' own rates: a step every 0.1 s, 200 pixels a second.
        g_syncrate = 100;
        g_movespeed = 200;
    }

    // Clears the moves while the seam and s_test still stand, then takes the seam away before
    // s_test becomes null, so that no call can reach a null fixture.
    void TearDown() override
    {
        TQMovesClear();
        TQMovesSetObjectSeam(nullptr);
        g_lockmessages = false;
        s_test = nullptr;
        DriverFixture::TearDown();
    }

    // x_duration goes in as the seconds asked for and comes back as the seconds the move will
    // take; the two differ when zero is given.
    bool Start(uindex_t object, std::vector<TQPoint> points, double &x_duration, bool silent = false)
    {
        return TQMoveStart(handles[object], points.data(), uindex_t(points.size()), x_duration, silent);
    }

    // Steps at the time given and answers the wake time asked for.
    double StepAt(double time)
    {
        now = time;
        // Starts far ahead, so a test can tell a wake time that was brought forward from one that
        // was left alone.
        double t_wake = time + 100.0;
        TQMovesStepUnlessLocked(time, t_wake);
        return t_wake;
    }

    std::string Moving()
    {
        TQStringRef t_list;
        EXPECT_TRUE(TQMovesList(t_list));
        std::string t_text = NativeText(t_list);
        TQValueRelease(t_list);
        return t_text;
    }

    // Indexed as handles is: rects[i] belongs to handles[i].
    TQRectangle rects[3];

private:
    static bool GetRect(TQObjectHandle *object, TQRectangle &r_rect)
    {
        for (uindex_t i = 0; i < 3; i++)
            if (s_test->handles[i] == object)
            {
                r_rect = s_test->rects[i];
                return true;
            }
        return false;
    }

    // Changes only the corner. The size stays 10 by 10, so the offset of 5 holds for the whole
    // test.
    static void SetPosition(TQObjectHandle *object, int16_t x, int16_t y)
    {
        for (uindex_t i = 0; i < 3; i++)
            if (s_test->handles[i] == object)
            {
                s_test->rects[i].x = x;
                s_test->rects[i].y = y;
            }
    }

    // The seam takes plain functions with no context argument, so they find the running test here.
    static inline ObjectMovesTest *s_test = nullptr;
};

TEST_F(ObjectMovesTest, PositionFollowsTheElapsedTime)
{
    double t_duration = 2.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {200, 0}}, t_duration));
    EXPECT_EQ(t_duration, 2.0);
    // Centred on the first point at once.
    EXPECT_EQ(rects[0].x, -5);
    EXPECT_EQ(rects[0].y, -5);

    struct Case
    {
        double elapsed;
        int16_t x;
    };
    // 100 pixels per second.
    const Case kCases[] = {{0.5, 45}, {1.0, 95}, {1.75, 170}, {2.5, 195}};
    for (const Case &t_case : kCases)
    {
        StepAt(1000.0 + t_case.elapsed);
        EXPECT_EQ(rects[0].x, t_case.x) << t_case.elapsed;
        EXPECT_EQ(rects[0].y, -5);
    }
    EXPECT_FALSE(TQMovesInProgress());
    EXPECT_EQ(sent, (std::vector<Sent>{{"A", "moveStopped", "", "", false}}));
}

TEST_F(ObjectMovesTest, ZeroDurationMovesAtMovespeedAndTellsTheDuration)
{
    double t_duration = 0.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {120, 160}}, t_duration));
    // The path is 200 pixels long (120 and 160 are the sides of a right angle), which takes 1 s at
    // 200 pixels a second. Halfway is (60, 80), so the corner is at (55, 75).
    EXPECT_EQ(t_duration, 1.0);
    StepAt(1000.5);
    EXPECT_EQ(rects[0].x, 55);
    EXPECT_EQ(rects[0].y, 75);
}

TEST_F(ObjectMovesTest, StartFailsWithoutARectangleOrAPath)
{
    double t_duration = 1.0;
    // A single point makes no path; the second attempt has a path but no seam to ask for the
    // rectangle.
    EXPECT_FALSE(Start(0, {{0, 0}}, t_duration));
    TQMovesSetObjectSeam(nullptr);
    EXPECT_FALSE(Start(0, {{0, 0}, {10, 0}}, t_duration));
    EXPECT_FALSE(TQMovesInProgress());
}

TEST_F(ObjectMovesTest, OversleepingLandsInTheRightSegment)
{
    // 10 pixels per second over segments of 10, 10 and 80 pixels.
    double t_duration = 10.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {10, 0}, {20, 0}, {100, 0}}, t_duration));
    StepAt(1002.5);
    // A second step at the same time must not carry the object further. 2.5 s is 25 pixels: 10, 10
    // and then 5 into the third segment, so the corner is at 20.
    StepAt(1002.5);
    // Half a second into the third segment.
    EXPECT_EQ(rects[0].x, 20);
    StepAt(1006.0);
    EXPECT_EQ(rects[0].x, 55);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ObjectMovesTest, WaitsStepMovesAndAskToWakeAtTheSyncRate)
{
    double t_duration = 1.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {100, 0}}, t_duration));
    EXPECT_EQ(StepAt(1000.0), 1000.0 + 0.1);

    driver->wait(2.0, true, false);
    EXPECT_EQ(rects[0].x, 95);
    EXPECT_EQ(sent, (std::vector<Sent>{{"A", "moveStopped", "", "", false}}));
    // Woken for every step until the move ended, then slept to the deadline.
    ASSERT_GT(sleeps.size(), 2u);
    // Near rather than equal: the sleep is a difference of times around 1000, which loses the last
    // bits of 0.1.
    EXPECT_NEAR(sleeps[0], 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(now, 1002.0);

    // Nothing moving: the wake time is left alone.
    EXPECT_EQ(StepAt(1003.0), 1003.0 + 100.0);
}

TEST_F(ObjectMovesTest, SilentMovesAndReplacedMovesSendNothing)
{
    double t_duration = 1.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {100, 0}}, t_duration));
    ASSERT_TRUE(Start(1, {{0, 0}, {100, 0}}, t_duration, true));
    // A second move of A replaces the first.
    ASSERT_TRUE(Start(0, {{0, 50}, {100, 50}}, t_duration));
    // The replacement joins at the end, so A is now listed after B.
    EXPECT_EQ(Moving(), "button \"B\"\nbutton \"A\"");

    StepAt(1001.0);
    // Three moves were started, but one was replaced and one is silent, which leaves a single
    // message. The y of 45 below shows that A followed its second path.
    EXPECT_EQ(sent, (std::vector<Sent>{{"A", "moveStopped", "", "", false}}));
    EXPECT_EQ(rects[0].y, 45);
    EXPECT_EQ(rects[1].x, 95);
}

TEST_F(ObjectMovesTest, WhileMessagesAreLockedMoveStoppedIsPosted)
{
    double t_duration = 1.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {100, 0}}, t_duration));
    g_lockmessages = true;
    StepAt(1001.0);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(PendingNames(), (std::vector<std::string>{"moveStopped"}));
    EXPECT_EQ(driver->getPendingMessage(0).target, handles[0]);
    // The posted message is due at the time of the step that ended the move, so it can be
    // delivered as soon as messages are handled again.
    EXPECT_EQ(driver->getPendingMessage(0).due_time, 1001.0);
}

TEST_F(ObjectMovesTest, LockedTimeDoesNotCount)
{
    double t_duration = 1.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {100, 0}}, t_duration));
    StepAt(1000.5);
    ASSERT_EQ(rects[0].x, 45);

    TQMovesSetLocked(true);
    StepAt(1002.0);
    EXPECT_EQ(rects[0].x, 45);
    // TQMovesSetLocked is given no time, so the clock must be moved before unlocking. The lock
    // lasted from 1000.5 to 1003.5, and those 3 s are left out: at 1003.75 the move is 0.75 s old,
    // at 75 - 5 = 70.
    now = 1003.5;
    TQMovesSetLocked(false);
    // Three seconds behind, with no jump.
    StepAt(1003.5);
    EXPECT_EQ(rects[0].x, 45);
    StepAt(1003.75);
    EXPECT_EQ(rects[0].x, 70);
}

TEST_F(ObjectMovesTest, StopFinishesOrAbandonsAndDeletedObjectsAreDropped)
{
    double t_duration = 1.0;
    ASSERT_TRUE(Start(0, {{0, 0}, {100, 0}, {100, 100}}, t_duration));
    ASSERT_TRUE(Start(1, {{0, 0}, {100, 0}}, t_duration));
    ASSERT_TRUE(Start(2, {{0, 0}, {100, 0}}, t_duration));

    // Finishing goes to the last point of the path, (100, 100), not to the end of the current
    // segment. Abandoning, below, leaves the object where it last was.
    TQMoveStop(handles[0], true);
    EXPECT_EQ(rects[0].x, 95);
    EXPECT_EQ(rects[0].y, 95);
    TQMoveStop(handles[1], false);
    EXPECT_EQ(rects[1].x, -5);
    // Not moving: nothing happens.
    TQMoveStop(handles[1], true);
    EXPECT_EQ(rects[1].x, -5);

    handles[2]->clear();
    // A deleted object is left out of the list at once, before any step has run. Neither the stops
    // nor the deletion send moveStopped.
    EXPECT_EQ(Moving(), "");
    StepAt(1002.0);
    EXPECT_FALSE(TQMovesInProgress());
    EXPECT_TRUE(sent.empty());
}

}  // namespace
