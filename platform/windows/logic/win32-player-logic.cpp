/*
 * Works out rectangles, hits and values from its arguments alone, keeping no state between calls.
 * The hit test of the bar asks for the same part rectangles that the part lookup gives out, so a
 * change to a part's geometry moves its hit area with it. Times become pixels through one scaling
 * helper over the well less the thumb, while a click becomes a time over the whole well. The
 * callbacks parser fills a list that owns its names until it is cleared, and clears it itself
 * before reading.
 */
#include "platform/windows/logic/win32-player-logic.h"

#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <algorithm>
#include <initializer_list>

namespace
{

constexpr uint64_t kTimeUnset = 0xFFFFFFFFu;
constexpr uint16_t kThumbWidth = 13;

// Sizes below zero become 0, so callers may subtract borders and margins without checking first;
// Contains then finds no point in the result.
TQRectangle Rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return TQRectangle{int16_t(x), int16_t(y), uint16_t(std::max(w, 0)), uint16_t(std::max(h, 0))};
}

// The left and top edges are inside, the right and bottom ones are not: a part at x 0 and 26 wide
// holds 0 to 25, so neighbouring buttons never both claim a pixel.
bool Contains(const TQRectangle &r, int32_t x, int32_t y)
{
    return r.width != 0 && r.height != 0 && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// span × time / duration on 64 bits; 0 for a zero duration.
int32_t Scale(uint32_t span, uint64_t time, uint64_t duration)
{
    if (duration == 0)
        return 0;
    // A time past the duration counts as the duration, which keeps the result within span. The
    // division truncates: span 187, time 50 of 100 gives 93.
    return int32_t(uint64_t(span) * std::min(time, duration) / duration);
}

uint32_t ThumbSpan(const TQWin32ControllerState &state)
{
    return state.has_movie_player ? kThumbWidth : 0;
}

// The left 52 pixels belong to the volume and play buttons. From 156 pixels on, another 52 at the
// right go to the two step buttons, so a bar of 155 has a well of 103 and one of 156 a well of 52.
// Below 78 not even 26 pixels would remain, and there is no well. The limit of 156 must agree with
// the step buttons in TQWin32ControllerPartRect.
TQRectangle Well(const TQWin32ControllerState &state)
{
    const TQRectangle &b = state.bar;
    if (b.width < 78)
        return Rect(0, 0, 0, 0);
    return Rect(b.x + 52, b.y, b.width > 155 ? b.width - 104 : b.width - 52, kTQWin32ControllerHeight);
}

TQRectangle Handle(const TQWin32ControllerState &state, uint64_t time, bool finish)
{
    TQRectangle t_well = Well(state);
    if (t_well.width == 0)
        return t_well;
    uint32_t t_span = t_well.width > ThumbSpan(state) ? t_well.width - ThumbSpan(state) : 0;
    // Without a duration no time can be placed, so the start handle goes to the left end and the
    // finish handle to the right end.
    int32_t t_offset = state.duration == 0 ? (finish ? int32_t(t_span) : 0) : Scale(t_span, time, state.duration);
    return Rect(t_well.x + t_offset, state.bar.y, kThumbWidth, kTQWin32ControllerHeight);
}

// An area of the well between two times, on the scale of the selection.
TQRectangle Span(const TQWin32ControllerState &state, uint64_t from, uint64_t to)
{
    TQRectangle t_well = Well(state);
    uint32_t t_k = ThumbSpan(state);
    uint32_t t_span = t_well.width > t_k ? t_well.width - t_k : 0;
    int32_t t_left = Scale(t_span, from, state.duration);
    int32_t t_right = Scale(t_span, to, state.duration);
    // Shifted by half a thumb (6 pixels) so that the area's edges fall near the middle of a
    // handle. For a well at 52, 200 wide, with a movie player, times 0 to 500 of 1000 give x 58
    // and width 93. A from later than to gives zero width.
    return Rect(t_well.x + int32_t(t_k / 2) + t_left, t_well.y, t_right - t_left, t_well.height);
}

uint16_t Clamp100(int32_t value)
{
    return uint16_t(std::clamp(value, 0, 100));
}

}  // namespace

TQRectangle TQWin32ControllerBar(const TQRectangle &player, uint16_t border_width)
{
    // The bar is measured up from the bottom border: a player at y 100, 200 tall with a border of
    // 2, has its bar at y 272.
    int32_t t_bottom = player.y + player.height - border_width;
    return Rect(player.x + border_width, t_bottom - kTQWin32ControllerHeight, player.width - 2 * border_width,
                kTQWin32ControllerHeight);
}

bool TQWin32ControllerShowsSelection(const TQWin32ControllerState &state)
{
    // Equal times make an empty selection, which is not shown. A start later than the finish still
    // counts.
    return state.show_selection && state.start_time != kTimeUnset && state.finish_time != kTimeUnset &&
           state.start_time != state.finish_time;
}

TQRectangle TQWin32ControllerPartRect(const TQWin32ControllerState &state, TQPlayerControllerPart part)
{
    const TQRectangle &b = state.bar;
    switch (part)
    {
    case kTQPlayerControllerPartVolumeButton:
        return Rect(b.x, b.y, 26, 26);
    case kTQPlayerControllerPartVolumeArea:
        return Rect(b.x, b.y - 78, 26, 78);
    case kTQPlayerControllerPartVolumeBar:
        return Rect(b.x + 10, b.y - 68, 6, 58);
    case kTQPlayerControllerPartVolumeThumb:
    {
        TQRectangle t_bar = Rect(b.x + 10, b.y - 68, 6, 58);
        int32_t t_loudness = std::min<int32_t>(state.loudness, 100);
        // The thumb travels the bar's 58 rows less its own 13, so 45: loudness 0 rests it on the
        // bar's bottom, 100 brings it to the top, and 50 raises it by 22 rows.
        return Rect(b.x + 6, t_bar.y + t_bar.height - (t_bar.height - 13) * t_loudness / 100 - 13, 13, 13);
    }
    case kTQPlayerControllerPartPlay:
        return Rect(b.x + 26, b.y, 26, 26);
    case kTQPlayerControllerPartBackStep:
        return b.width > 155 ? Rect(b.x + b.width - 52, b.y, 26, 26) : Rect(0, 0, 0, 0);
    case kTQPlayerControllerPartForwardStep:
        return b.width >= 156 ? Rect(b.x + b.width - 26, b.y, 26, 26) : Rect(0, 0, 0, 0);
    case kTQPlayerControllerPartWell:
        return Well(state);
    case kTQPlayerControllerPartThumb:
    {
        TQRectangle t_well = Well(state);
        if (!state.has_movie_player || t_well.width == 0)
            return Rect(0, 0, 0, 0);
        uint32_t t_span = t_well.width > kThumbWidth ? t_well.width - kThumbWidth : 0;
        return Rect(t_well.x + 2 + Scale(t_span, state.current_time, state.duration), t_well.y, kThumbWidth,
                    t_well.height);
    }
    case kTQPlayerControllerPartStartHandle:
        return Handle(state, state.start_time, false);
    case kTQPlayerControllerPartFinishHandle:
        return Handle(state, state.finish_time, true);
    case kTQPlayerControllerPartSelectedArea:
    {
        // Span would collapse to zero width here, as Scale gives 0 without a duration; the whole
        // well between the half thumbs counts as selected instead.
        if (state.duration == 0)
        {
            TQRectangle t_well = Well(state);
            uint32_t t_k = ThumbSpan(state);
            return Rect(t_well.x + int32_t(t_k / 2), t_well.y, int32_t(t_well.width) - int32_t(t_k),
                        t_well.height);
        }
        return Span(state, state.start_time, state.finish_time);
    }
    case kTQPlayerControllerPartPlayedArea:
    {
        bool t_selection = TQWin32ControllerShowsSelection(state);
        // Ordering the two times is required, since std::clamp needs its lower bound not above its
        // upper one. With a selection of 200 to 600, a current time of 400 fills 200 to 400 and
        // one of 100 fills nothing.
        uint64_t t_from = t_selection ? std::min(state.start_time, state.finish_time) : 0;
        uint64_t t_to = t_selection ? std::max(state.start_time, state.finish_time) : state.duration;
        return Span(state, t_from, std::clamp(state.current_time, t_from, t_to));
    }
    case kTQPlayerControllerPartLoadedArea:
        return Span(state, 0, state.loaded_time);
    default:
        return Rect(0, 0, 0, 0);
    }
}

TQPlayerControllerPart TQWin32ControllerHitTest(const TQWin32ControllerState &state, int32_t x, int32_t y)
{
    TQRectangle t_thumb = TQWin32ControllerPartRect(state, kTQPlayerControllerPartThumb);
    // Handles of a selection not drawn are not there to be caught.
    bool t_handles = TQWin32ControllerShowsSelection(state);
    // Where the thumb lies over a handle, only a patch of 8 by 11 pixels, 7 rows below the thumb's
    // top, still catches the thumb; the other shared pixels go to the handle. Otherwise a handle
    // under the thumb could not be grabbed, because the loop below tries the thumb first.
    if (t_handles && Contains(t_thumb, x, y))
        for (TQPlayerControllerPart t_handle : {kTQPlayerControllerPartStartHandle, kTQPlayerControllerPartFinishHandle})
            if (Contains(TQWin32ControllerPartRect(state, t_handle), x, y))
                return Contains(Rect(t_thumb.x, t_thumb.y + 7, 8, 11), x, y) ? kTQPlayerControllerPartThumb
                                                                             : t_handle;
    // The first match wins, so a part lying on another comes before it: the thumb and handles
    // before the well, and the volume thumb before its bar and then the area around it. The
    // selected, played and loaded areas are never hits.
    for (TQPlayerControllerPart t_part :
         {kTQPlayerControllerPartPlay, kTQPlayerControllerPartVolumeButton, kTQPlayerControllerPartBackStep,
          kTQPlayerControllerPartForwardStep, kTQPlayerControllerPartThumb, kTQPlayerControllerPartStartHandle,
          kTQPlayerControllerPartFinishHandle, kTQPlayerControllerPartWell, kTQPlayerControllerPartVolumeThumb,
          kTQPlayerControllerPartVolumeBar, kTQPlayerControllerPartVolumeArea})
    {
        // The handles have rectangles even for unset times, which Scale holds to the end of the
        // well, so they must be passed over explicitly.
        if (!t_handles &&
            (t_part == kTQPlayerControllerPartStartHandle || t_part == kTQPlayerControllerPartFinishHandle))
            continue;
        if (Contains(TQWin32ControllerPartRect(state, t_part), x, y))
            return t_part;
    }
    return kTQPlayerControllerPartNone;
}

uint32_t TQWin32ControllerSoundWaves(uint16_t loudness)
{
    // The steps fall just above 30 and 60 but at 96 itself: 30 gives 0, 31 gives 1, 61 gives 2 and
    // 96 gives 3.
    return loudness >= 96 ? 3 : loudness > 60 ? 2 : loudness > 30 ? 1 : 0;
}

uint16_t TQWin32ControllerLoudnessAt(const TQRectangle &bar, int32_t y)
{
    if (bar.height == 0)
        return 0;
    // Points below the bar come out negative and are held to 0. On a bar at y 10, 58 tall, y 39
    // gives 29 * 100 / 58 = 50.
    return Clamp100((bar.y + bar.height - y) * 100 / int32_t(bar.height));
}

uint64_t TQWin32ControllerTimeAt(const TQRectangle &well, uint64_t duration, int32_t x)
{
    if (well.width == 0)
        return 0;
    int32_t t_offset = std::clamp(x - well.x, 0, int32_t(well.width));
    // Split so that long movies do not overflow the product.
    return duration / well.width * uint64_t(t_offset) + duration % well.width * uint64_t(t_offset) / well.width;
}

TQRectangle TQWin32VolumePopupBar(const TQRectangle &popup)
{
    // The margin that centres the 5 pixel bar across the popup is also kept above and below it: a
    // popup of 26 by 80 has a margin of 10 and a bar 60 tall.
    int32_t a = (int32_t(popup.width) - 5) / 2;
    return Rect(popup.x + a, popup.y + a, 5, int32_t(popup.height) - 2 * a);
}

TQRectangle TQWin32VolumePopupThumb(const TQRectangle &popup, uint16_t loudness)
{
    TQRectangle t_bar = TQWin32VolumePopupBar(popup);
    int32_t t_half = popup.width / 2;
    int32_t t_loudness = std::min<int32_t>(loudness, 100);
    // The thumb is a square of half the popup's width and stays within the bar: at loudness 100
    // its top meets the bar's top, at 0 its bottom meets the bar's bottom.
    return Rect(popup.x + popup.width / 4, t_bar.y + t_bar.height - t_loudness * (t_bar.height - t_half) / 100 - t_half,
                t_half, t_half);
}

TQPlayerControllerPart TQWin32VolumePopupHitTest(const TQRectangle &popup, uint16_t loudness, int32_t x, int32_t y)
{
    if (Contains(TQWin32VolumePopupThumb(popup, loudness), x, y))
        return kTQPlayerControllerPartVolumeThumb;
    if (Contains(TQWin32VolumePopupBar(popup), x, y))
        return kTQPlayerControllerPartVolumeBar;
    return Contains(popup, x, y) ? kTQPlayerControllerPartVolumeArea : kTQPlayerControllerPartNone;
}

TQRectangle TQWin32RatePopupWell(const TQRectangle &popup)
{
    return Rect(popup.x + 5, popup.y + 10, int32_t(popup.width) - 10, int32_t(popup.height) - 20);
}

TQRectangle TQWin32RatePopupThumb(const TQRectangle &popup, double rate)
{
    TQRectangle t_well = TQWin32RatePopupWell(popup);
    double t_rate = std::clamp(rate, -3.0, 3.0);
    // At rate 0 the thumb is centred on the well; the travel to each side is half the well less an
    // eighth of the popup's height. For a popup of 52 by 26 at 0 the thumb's x is 20, and runs
    // from 2 at rate -3 to 38 at rate 3.
    int32_t t_x = t_well.x + t_well.width / 2 - popup.height / 4 +
                  int32_t((t_well.width / 2 - popup.height / 8) * t_rate / 3.0);
    // The row comes from the height alone, without popup.y, so the popup has to be given with its
    // top at 0.
    return Rect(t_x, popup.height / 4, popup.height / 2, popup.height / 2);
}

TQPlayerControllerPart TQWin32RatePopupHitTest(const TQRectangle &popup, double rate, int32_t x, int32_t y)
{
    if (Contains(TQWin32RatePopupThumb(popup, rate), x, y))
        return kTQPlayerControllerPartRateThumb;
    if (Contains(TQWin32RatePopupWell(popup), x, y))
        return kTQPlayerControllerPartRateWell;
    return Contains(popup, x, y) ? kTQPlayerControllerPartRateArea : kTQPlayerControllerPartNone;
}

double TQWin32RatePopupRateAt(const TQRectangle &popup, int32_t x)
{
    // Half the well's width; a popup of 11 pixels or less leaves nothing to divide by and gives
    // rate 0. For a popup 52 wide at x 0, x 26 gives 0 and x 47 gives 3.
    int32_t t_half = popup.width / 2 - 5;
    if (t_half <= 0)
        return 0.0;
    double t_rate = double(x - (int32_t(popup.width) - 10) / 2 - (popup.x + 5)) * 3.0 / t_half;
    return std::clamp(t_rate, -3.0, 3.0);
}

TQRectangle TQWin32VolumePopupPlace(const TQRectangle &bar)
{
    // For a bar of 26 rows this starts 81 rows above the bar and is 80 tall, leaving one row free
    // between them.
    return Rect(bar.x, bar.y + bar.height - 107, 26, 80);
}

TQRectangle TQWin32RatePopupPlace(const TQRectangle &bar)
{
    // The popup takes exactly the place of the two step buttons.
    return Rect(bar.x + bar.width - 52, bar.y, 52, 26);
}

TQRectangle TQWin32PlayerMovieArea(const TQRectangle &player, bool show_controller, uint16_t border_width)
{
    int32_t t_height = int32_t(player.height) - (show_controller ? kTQWin32ControllerHeight : 0);
    return Rect(player.x + border_width, player.y + border_width, int32_t(player.width) - 2 * border_width,
                t_height - 2 * border_width);
}

TQRectangle TQWin32PlayerFitToMovie(const TQRectangle &player, uint16_t movie_width, uint16_t movie_height,
                                    bool show_controller, uint16_t border_width)
{
    // Here the height is one bar whatever show_controller and the border say.
    if (movie_height == 0)
        return Rect(player.x, player.y, player.width, kTQWin32ControllerHeight);
    int32_t t_width = movie_width + 2 * border_width;
    int32_t t_height = movie_height + (show_controller ? kTQWin32ControllerHeight : 0) + 2 * border_width;
    int32_t t_centre_x = player.x + player.width / 2;
    int32_t t_centre_y = player.y + player.height / 2;
    return Rect(t_centre_x - t_width / 2, t_centre_y - t_height / 2, t_width, t_height);
}

TQWin32PlayerStatus TQWin32PlayerStatusFor(uint64_t loaded_time, uint64_t duration, bool paused)
{
    // Loading takes precedence over paused. A loaded time of 0 does not count as loading, so the
    // paused flag decides then.
    if (loaded_time != 0 && loaded_time < duration)
        return kTQWin32PlayerStatusLoading;
    return paused ? kTQWin32PlayerStatusPaused : kTQWin32PlayerStatusPlaying;
}

bool TQWin32PlayerIsAddress(TQStringRef name)
{
    for (const char *t_scheme : {"https:", "http:", "ftp:", "file:", "rtsp:"})
        if (TQStringBeginsWithCString(name, t_scheme, kTQStringCompareCaseless))
            return true;
    return false;
}

// ---- the callbacks text ----

namespace
{

uint64_t TimeOf(TQStringRef text, uindex_t start, uindex_t count)
{
    TQNumberRef t_number = nullptr;
    // A time that cannot be read becomes 0 and does not stop the parsing.
    if (count == 0 || !TQNumberParseOffset(text, start, count, t_number))
        return 0;
    double t_value = TQNumberFetchAsReal(t_number);
    TQValueRelease(t_number);
    // Below zero (and not a number) there is no time; at 2^64 and above the
    // unsigned range ends.
    if (!(t_value > 0.0))
        return 0;
    // As a double the literal is 2^64 itself, and converting a value that large to uint64_t would
    // be undefined.
    if (t_value >= 18446744073709551615.0)
        return UINT64_MAX;
    return uint64_t(t_value);
}

bool NameOf(TQStringRef text, TQRange range, TQNameRef &r_name)
{
    TQStringRef t_part = nullptr;
    if (!TQStringCopySubstring(text, range, t_part))
        return false;
    bool t_made = TQNameCreate(t_part, r_name);
    TQValueRelease(t_part);
    return t_made;
}

bool Append(TQWin32PlayerCallbackList &x_list)
{
    uindex_t t_count = x_list.count;
    if (!TQMemoryResizeZeroedArray(t_count + 1, x_list.entries, t_count))
        return false;
    // The count grows only once the array has, so after a failure the list still describes its old
    // entries.
    x_list.count = t_count;
    return true;
}

}  // namespace

void TQWin32PlayerClearCallbacks(TQWin32PlayerCallbackList &x_list)
{
    for (uint32_t i = 0; i < x_list.count; i++)
    {
        // An entry may be half made: when a name could not be created the parser stops and leaves
        // the entry in the list.
        if (x_list.entries[i].message != nullptr)
            TQValueRelease(x_list.entries[i].message);
        if (x_list.entries[i].parameter != nullptr)
            TQValueRelease(x_list.entries[i].parameter);
    }
    TQMemoryFreeArray(x_list.entries);
    x_list.entries = nullptr;
    x_list.count = 0;
}

bool TQWin32PlayerParseCallbacks(TQStringRef text, TQWin32PlayerCallbackList &x_list)
{
    TQWin32PlayerClearCallbacks(x_list);
    uindex_t t_length = text != nullptr ? TQStringGetLength(text) : 0;
    uindex_t i = 0;
    while (i < t_length)
    {
        uindex_t t_comma = 0;
        if (!TQStringFirstIndexOfChar(text, ',', i, kTQStringCompareExact, t_comma))
            return false;
        // A comma of a later line does not belong to this one.
        uindex_t t_break = 0;
        if (TQStringFirstIndexOfCharInRange(text, '\n', TQRangeMake(i, t_comma - i), kTQStringCompareExact, t_break))
            return false;
        uindex_t t_end = 0;
        if (!TQStringFirstIndexOfChar(text, '\n', t_comma, kTQStringCompareExact, t_end))
            t_end = t_length;
        if (!Append(x_list))
            return false;
        // Taken only after Append, since resizing may move the array. The entry is already
        // counted, so whatever names it gets are released by the clearing.
        TQWin32PlayerCallback &t_entry = x_list.entries[x_list.count - 1];
        t_entry.time = TimeOf(text, i, t_comma - i);
        uindex_t t_start = t_comma + 1;
        while (t_start < t_end && TQUnicodeIsWhitespace(TQStringGetCharAtIndex(text, t_start)))
            t_start++;
        uindex_t t_space = t_start;
        while (t_space < t_end && !TQUnicodeIsWhitespace(TQStringGetCharAtIndex(text, t_space)))
            t_space++;
        if (!NameOf(text, TQRangeMake(t_start, t_space - t_start), t_entry.message))
            return false;
        // Without a parameter of its own, a line passes its time text.
        TQRange t_parameter =
            t_space < t_end ? TQRangeMake(t_space, t_end - t_space) : TQRangeMake(i, t_comma - i);
        if (!NameOf(text, t_parameter, t_entry.parameter))
            return false;
        // Steps over the line break. After a last line without one, i passes t_length and the loop
        // ends; a break at the very end of the text adds no entry.
        i = t_end + 1;
    }
    return true;
}
