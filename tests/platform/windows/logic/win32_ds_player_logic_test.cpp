#include <gtest/gtest.h>

#include "platform/windows/logic/win32-ds-player-logic.h"

#include <cstring>
#include <vector>

TEST(DirectShowPlayerLogic, VolumeMapsOntoHundredthsOfADecibelAndBack)
{
    struct Case
    {
        uint32_t volume;
        int32_t graph;
    };
    for (const Case &t_case : {Case{0, -7000}, Case{1, -6930}, Case{50, -3500}, Case{99, -70}, Case{100, 0},
                               Case{250, 0}})
        EXPECT_EQ(TQWin32DSVolumeToGraph(t_case.volume), t_case.graph) << t_case.volume;

    struct Back
    {
        int32_t graph;
        uint16_t volume;
    };
    // Integer division rounds towards 0; what lies outside the range clamps.
    for (const Back &t_case : {Back{-3500, 50}, Back{-7000, 0}, Back{0, 100}, Back{-6931, 0}, Back{-69, 99},
                               Back{-10000, 0}, Back{600, 100}, Back{INT32_MIN, 0}})
        EXPECT_EQ(TQWin32DSVolumeFromGraph(t_case.graph), t_case.volume) << t_case.graph;
}

TEST(DirectShowPlayerLogic, TheTimeScaleIsUnitsASecondOfTheTimeFormat)
{
    uint64_t t_scale = 7;
    EXPECT_TRUE(TQWin32DSTimeScale(1, t_scale));
    EXPECT_EQ(t_scale, 10000000u);
    EXPECT_TRUE(TQWin32DSTimeScale(400000, t_scale));
    EXPECT_EQ(t_scale, 25u);
    // No unit, or one longer than a second, gives no scale rather than a
    // division by zero or a scale of 0.
    t_scale = 7;
    EXPECT_FALSE(TQWin32DSTimeScale(0, t_scale));
    EXPECT_FALSE(TQWin32DSTimeScale(-5, t_scale));
    EXPECT_FALSE(TQWin32DSTimeScale(20000001, t_scale));
    EXPECT_EQ(t_scale, 7u);
}

TEST(DirectShowPlayerLogic, TheSelectionSetsItsStartOnlyAheadOfThePosition)
{
    struct Case
    {
        bool only;
        uint64_t start, finish, duration, current;
        bool set_start;
        uint64_t start_position, stop;
    };
    for (const Case &t_case : {
             // Not limited: no start, the stop at the end.
             Case{false, 10, 20, 100, 0, false, 0, 100},
             // Limited, the position before the start: both.
             Case{true, 10, 20, 100, 0, true, 10, 20},
             // Limited, the position inside: the position stays.
             Case{true, 10, 20, 100, 15, false, 10, 20},
             // A finish after the end stops at the end.
             Case{true, 10, 500, 100, 0, true, 10, 100},
             // An empty or reversed selection plays the whole movie.
             Case{true, 20, 20, 100, 0, false, 0, 100},
             Case{true, 30, 20, 100, 0, false, 0, 100},
             // Compared as unsigned.
             Case{true, 10, UINT64_MAX, UINT64_MAX - 1, 0, true, 10, UINT64_MAX - 1},
         })
    {
        TQWin32DSSelectionPositions t_positions =
            TQWin32DSSelectionFor(t_case.only, t_case.start, t_case.finish, t_case.duration, t_case.current);
        EXPECT_EQ(t_positions.set_start, t_case.set_start) << t_case.start << "-" << t_case.finish;
        if (t_positions.set_start)
        {
            EXPECT_EQ(t_positions.start, t_case.start_position);
        }
        EXPECT_EQ(t_positions.stop, t_case.stop) << t_case.start << "-" << t_case.finish;
    }
    EXPECT_EQ(TQWin32DSRunStartTime(true, 10, 20), 10u);
    EXPECT_EQ(TQWin32DSRunStartTime(false, 10, 20), 0u);
    EXPECT_EQ(TQWin32DSRunStartTime(true, 20, 10), 0u);
}

TEST(DirectShowPlayerLogic, AStepMovesByWholeFrames)
{
    EXPECT_EQ(TQWin32DSStepPosition(1000000, 1, 400000), 1400000);
    EXPECT_EQ(TQWin32DSStepPosition(1000000, -2, 400000), 200000);
    // Before the start goes to the graph as it is.
    EXPECT_EQ(TQWin32DSStepPosition(0, -1, 400000), -400000);
    // No video: the position itself.
    EXPECT_EQ(TQWin32DSStepPosition(1234, 5, 0), 1234);
    // A frame duration from a file does not overflow.
    EXPECT_EQ(TQWin32DSStepPosition(0, 2, INT64_MAX), -2);
}

TEST(DirectShowPlayerLogic, TheFrameDurationComesFromLongEnoughVideoHeaders)
{
    std::vector<uint8_t> t_block(112, 0);
    const int64_t t_duration = 666666;
    memcpy(t_block.data() + 40, &t_duration, sizeof t_duration);
    struct Case
    {
        TQWin32DSFormatKind kind;
        uint32_t size;
        bool found;
    };
    for (const Case &t_case : {Case{TQWin32DSFormatKind::kVideoInfo, 88, true},
                               Case{TQWin32DSFormatKind::kVideoInfo, 87, false},
                               Case{TQWin32DSFormatKind::kVideoInfo2, 112, true},
                               Case{TQWin32DSFormatKind::kVideoInfo2, 88, false},
                               Case{TQWin32DSFormatKind::kOther, 112, false}})
    {
        int64_t t_read = -1;
        EXPECT_EQ(TQWin32DSFrameDuration(t_case.kind, t_block.data(), t_case.size, t_read), t_case.found)
            << t_case.size;
        EXPECT_EQ(t_read, t_case.found ? t_duration : -1);
    }
    int64_t t_read = -1;
    EXPECT_FALSE(TQWin32DSFrameDuration(TQWin32DSFormatKind::kVideoInfo, nullptr, 200, t_read));
}

TEST(DirectShowPlayerLogic, EachMarkerIsReportedOnceAsPlaybackPassesIt)
{
    const uint64_t t_markers[] = {10, 20};
    int32_t t_last = -1;
    uint64_t t_time = 0;
    std::vector<uint64_t> t_reported;
    // Ticks of a playback that passes both, is sought back below the first
    // and plays again.
    for (uint64_t t_position : {0, 5, 10, 12, 19, 25, 30, 3, 11, 15})
        if (TQWin32DSMarkerPassed(t_markers, 2, t_last, t_position, t_time))
            t_reported.push_back(t_time);
    EXPECT_EQ(t_reported, (std::vector<uint64_t>{10, 20, 10}));

    // A jump over both reports the later one alone.
    t_last = -1;
    EXPECT_TRUE(TQWin32DSMarkerPassed(t_markers, 2, t_last, 50, t_time));
    EXPECT_EQ(t_time, 20u);
    EXPECT_EQ(t_last, 1);
    EXPECT_FALSE(TQWin32DSMarkerPassed(t_markers, 0, t_last, 50, t_time));
}
