// The arithmetic of the Windows player: the parts of its controller bar and
// of the two pop-ups, the time under a point of the well, the player's size
// around a movie, its status and the callbacks text as a list of markers.
#pragma once

#include "engine/runtime/geometry.h"
#include "foundation/value.h"

#include <cstdint>

constexpr uint16_t kTQWin32ControllerHeight = 26;

enum TQPlayerControllerPart : uint32_t
{
    kTQPlayerControllerPartNone = 0,
    kTQPlayerControllerPartVolumeButton = 1,
    kTQPlayerControllerPartVolumeArea = 2,
    kTQPlayerControllerPartVolumeBar = 3,
    kTQPlayerControllerPartVolumeThumb = 4,
    kTQPlayerControllerPartRateWell = 5,
    kTQPlayerControllerPartRateArea = 6,
    kTQPlayerControllerPartRateThumb = 7,
    kTQPlayerControllerPartPlay = 8,
    kTQPlayerControllerPartBackStep = 9,
    kTQPlayerControllerPartForwardStep = 10,
    kTQPlayerControllerPartThumb = 11,
    kTQPlayerControllerPartWell = 12,
    kTQPlayerControllerPartStartHandle = 13,
    kTQPlayerControllerPartFinishHandle = 14,
    kTQPlayerControllerPartSelectedArea = 15,
    kTQPlayerControllerPartPlayedArea = 17,
    kTQPlayerControllerPartLoadedArea = 18,
};

// What the bar's parts depend on. Times are in the movie's units; a start
// or finish of 4294967295 is unset.
struct TQWin32ControllerState
{
    // The bar: the player's rectangle inside its border, its bottom 26 rows.
    TQRectangle bar;
    bool has_movie_player;
    bool show_selection;
    uint16_t loudness;
    uint64_t duration;
    uint64_t current_time;
    uint64_t start_time;
    uint64_t finish_time;
    uint64_t loaded_time;
};

// The bar of a player's rectangle (inset by the border when it shows one).
TQRectangle TQWin32ControllerBar(const TQRectangle &player, uint16_t border_width);
// A part's rectangle; zero sized when the bar has no such part.
TQRectangle TQWin32ControllerPartRect(const TQWin32ControllerState &state, TQPlayerControllerPart part);
// The part under the point (0 when none).
TQPlayerControllerPart TQWin32ControllerHitTest(const TQWin32ControllerState &state, int32_t x, int32_t y);
// The speaker's sound waves for a loudness: 0 to 3.
uint32_t TQWin32ControllerSoundWaves(uint16_t loudness);
// The loudness a point at y sets on a vertical bar: 0 at its bottom, 100 at
// its top and above.
uint16_t TQWin32ControllerLoudnessAt(const TQRectangle &bar, int32_t y);
// The time under x on the well: duration × (x - well.x) / well.w, x held to
// the well.
uint64_t TQWin32ControllerTimeAt(const TQRectangle &well, uint64_t duration, int32_t x);
// Whether the selection is drawn and counts for the played area.
bool TQWin32ControllerShowsSelection(const TQWin32ControllerState &state);

// ---- the pop-ups, each in its own rectangle P at (0, 0) ----
TQRectangle TQWin32VolumePopupBar(const TQRectangle &popup);
TQRectangle TQWin32VolumePopupThumb(const TQRectangle &popup, uint16_t loudness);
TQPlayerControllerPart TQWin32VolumePopupHitTest(const TQRectangle &popup, uint16_t loudness, int32_t x, int32_t y);
TQRectangle TQWin32RatePopupWell(const TQRectangle &popup);
TQRectangle TQWin32RatePopupThumb(const TQRectangle &popup, double rate);
TQPlayerControllerPart TQWin32RatePopupHitTest(const TQRectangle &popup, double rate, int32_t x, int32_t y);
// The play rate a point at x sets: -3 to 3, 0 at the middle of the well.
double TQWin32RatePopupRateAt(const TQRectangle &popup, int32_t x);
// Where a pop-up opens, in the player's card coordinates.
TQRectangle TQWin32VolumePopupPlace(const TQRectangle &bar);
TQRectangle TQWin32RatePopupPlace(const TQRectangle &bar);

// ---- the player ----

// The movie area: the rectangle less the bar, inside the border.
TQRectangle TQWin32PlayerMovieArea(const TQRectangle &player, bool show_controller, uint16_t border_width);
// The player's rectangle around a movie of this size: the movie, the bar and
// the border, centred on the old rectangle; a movie without height (sound
// only) keeps the position and width and is one bar tall.
TQRectangle TQWin32PlayerFitToMovie(const TQRectangle &player, uint16_t movie_width, uint16_t movie_height,
                                    bool show_controller, uint16_t border_width);

enum TQWin32PlayerStatus : int32_t
{
    kTQWin32PlayerStatusNone = 0,
    kTQWin32PlayerStatusLoading = 1,
    kTQWin32PlayerStatusPlaying = 2,
    kTQWin32PlayerStatusPaused = 3,
};
TQWin32PlayerStatus TQWin32PlayerStatusFor(uint64_t loaded_time, uint64_t duration, bool paused);

// Whether a name is passed to the movie player as an address.
bool TQWin32PlayerIsAddress(TQStringRef name);

// ---- the callbacks text ----

struct TQWin32PlayerCallback
{
    TQNameRef message;
    TQNameRef parameter;
    uint64_t time;
};

struct TQWin32PlayerCallbackList
{
    TQWin32PlayerCallback *entries = nullptr;
    uint32_t count = 0;
};

// Reads "time,message [parameter]" lines into the list (its old entries go
// first). False when a line without a comma ended the reading or memory ran
// out: the entries made so far stay, but are not to become markers.
bool TQWin32PlayerParseCallbacks(TQStringRef text, TQWin32PlayerCallbackList &x_list);
void TQWin32PlayerClearCallbacks(TQWin32PlayerCallbackList &x_list);
