// The arithmetic of the DirectShow player: graph volumes, the time scale, the
// selection's positions, frame steps, the frame duration in a video format
// block and the marker passed at a tick. Graph times are in 100-nanosecond
// units, compared as unsigned.
#pragma once

#include <cstdint>

// Graph volumes are hundredths of a decibel, -7000 (silence as far as the
// player goes) to 0 (full).
int32_t TQWin32DSVolumeToGraph(uint32_t volume);
uint16_t TQWin32DSVolumeFromGraph(int32_t graph_volume);

// Units a second, given the length of one unit of the graph's time format in
// 100-nanosecond media time; false for a length that gives none.
[[nodiscard]] bool TQWin32DSTimeScale(int64_t unit_length, uint64_t &r_time_scale);

// Where a run from the stopped state begins: the selection's start when
// playback is limited to a selection that is not empty, else 0.
uint64_t TQWin32DSRunStartTime(bool only_play_selection, uint64_t start_time, uint64_t finish_time);

// The positions the selection sets: the start only when there is one and the
// current position is below it, the stop always.
struct TQWin32DSSelectionPositions
{
    bool set_start;
    uint64_t start;
    uint64_t stop;
};
TQWin32DSSelectionPositions TQWin32DSSelectionFor(bool only_play_selection, uint64_t start_time,
                                                  uint64_t finish_time, uint64_t duration, uint64_t current);

// The position n frames on; with no frame duration, the position itself.
// Positions before the start pass to the graph unchanged.
int64_t TQWin32DSStepPosition(int64_t current, int32_t frames, int64_t frame_duration);

// A video format block's average time per frame: the 64-bit value at byte
// 40 of a video-info header (at least 88 bytes) or a video-info-2 header (at
// least 112 bytes). False for other blocks and shorter ones.
enum class TQWin32DSFormatKind
{
    kOther,
    kVideoInfo,
    kVideoInfo2,
};
[[nodiscard]] bool TQWin32DSFrameDuration(TQWin32DSFormatKind kind, const uint8_t *block, uint32_t size,
                                          int64_t &r_frame_duration);

// One tick's look at the markers (ascending times) at position current:
// moves the last marker index back past markers the position is below again,
// then forward to the last marker at or before it. True when it moved
// forward: r_time is then the time of the marker reached.
[[nodiscard]] bool TQWin32DSMarkerPassed(const uint64_t *markers, uint32_t count, int32_t &x_last_index,
                                         uint64_t current, uint64_t &r_time);
