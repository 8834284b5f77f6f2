#include "platform/windows/logic/win32-ds-player-logic.h"

#include <cstring>

namespace
{
constexpr int32_t kSilence = -7000;
constexpr int64_t kUnitsPerSecond = 10000000;
} // namespace

int32_t TQWin32DSVolumeToGraph(uint32_t volume)
{
    if (volume >= 100)
        return 0;
    // 0 falls on -7000 with the rest.
    return int32_t(volume) * 70 + kSilence;
}

uint16_t TQWin32DSVolumeFromGraph(int32_t graph_volume)
{
    int64_t t_volume = (int64_t(graph_volume) - kSilence) * 100 / -kSilence;
    if (t_volume < 0)
        return 0;
    if (t_volume > 100)
        return 100;
    return uint16_t(t_volume);
}

bool TQWin32DSTimeScale(int64_t unit_length, uint64_t &r_time_scale)
{
    // A time format whose unit is longer than a second, or none at all (a
    // length of 0 would divide by zero), gives no scale.
    if (unit_length <= 0 || unit_length > kUnitsPerSecond)
        return false;
    r_time_scale = uint64_t(kUnitsPerSecond / unit_length);
    return true;
}

uint64_t TQWin32DSRunStartTime(bool only_play_selection, uint64_t start_time, uint64_t finish_time)
{
    return only_play_selection && start_time < finish_time ? start_time : 0;
}

TQWin32DSSelectionPositions TQWin32DSSelectionFor(bool only_play_selection, uint64_t start_time,
                                                  uint64_t finish_time, uint64_t duration, uint64_t current)
{
    uint64_t t_end = finish_time < duration ? finish_time : duration;
    TQWin32DSSelectionPositions t_positions{false, 0, duration};
    if (only_play_selection && start_time < t_end)
    {
        t_positions.stop = t_end;
        t_positions.set_start = current < start_time;
        t_positions.start = start_time;
    }
    return t_positions;
}

int64_t TQWin32DSStepPosition(int64_t current, int32_t frames, int64_t frame_duration)
{
    // A frame duration read from the file may be anything: wrap rather than
    // overflow.
    return int64_t(uint64_t(current) + uint64_t(int64_t(frames)) * uint64_t(frame_duration));
}

bool TQWin32DSFrameDuration(TQWin32DSFormatKind kind, const uint8_t *block, uint32_t size,
                            int64_t &r_frame_duration)
{
    uint32_t t_least;
    switch (kind)
    {
    case TQWin32DSFormatKind::kVideoInfo:
        t_least = 88;
        break;
    case TQWin32DSFormatKind::kVideoInfo2:
        t_least = 112;
        break;
    default:
        return false;
    }
    if (block == nullptr || size < t_least)
        return false;
    memcpy(&r_frame_duration, block + 40, sizeof r_frame_duration);
    return true;
}

bool TQWin32DSMarkerPassed(const uint64_t *markers, uint32_t count, int32_t &x_last_index, uint64_t current,
                           uint64_t &r_time)
{
    if (count == 0)
        return false;
    // An index from a longer list than this one starts from its end.
    if (x_last_index >= int32_t(count))
        x_last_index = int32_t(count) - 1;
    while (x_last_index >= 0 && current < markers[x_last_index])
        x_last_index -= 1;
    int32_t t_reached = -1;
    while (uint32_t(t_reached + 1) < count && markers[t_reached + 1] <= current)
        t_reached += 1;
    if (x_last_index >= t_reached)
        return false;
    x_last_index = t_reached;
    r_time = markers[t_reached];
    return true;
}
