// The controller bar the Windows player draws along its bottom edge, the
// mouse on it, and its volume and rate pop-ups.
#include "platform/windows/win32-player-controller.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/name.h"
#include "platform/windows/logic/win32-movie-player.h"
#include "platform/windows/win32-player.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace
{

constexpr uint32_t kKeyStateShift = 1;
constexpr uint32_t kKeyStateControl = 2;
constexpr uint32_t kKeyStateAlt = 4;
constexpr uint32_t kKeyEscape = 0xFF1B;

// One pop-up of each kind serves all players. It is made at the first use and kept after closing;
// its m_player handle tells which player it works for at the moment.
TQPlayerPopup *s_volume_popup = nullptr;
TQPlayerPopup *s_rate_popup = nullptr;

constexpr TQColor Grey(uint8_t level)
{
    // Multiplying by 257 repeats the byte in both halves of the 16-bit level: 0x22 becomes 0x2222,
    // and 255 becomes exactly 65535.
    return TQColor{uint16_t(level * 257), uint16_t(level * 257), uint16_t(level * 257)};
}

constexpr TQColor kBarBackground = Grey(0x22);
constexpr TQColor kLineGrey = Grey(56);
constexpr TQColor kThumbGrey = Grey(183);
// 62/257 of full scale.
constexpr TQColor kLoadedGrey = TQColor{62 * 255, 62 * 255, 62 * 255};

// A colour set on the player at this index wins; the fallback serves when getColor reports none.
// The three functions below fix which index colours which part of the bar.
TQColor ObjectColor(const TQWin32Player *player, uint16_t index, const TQColor &fallback)
{
    TQObjectColor t_color{};
    if (player->getColor(index, t_color))
        return TQColor{t_color.red, t_color.green, t_color.blue};
    return fallback;
}

TQColor IconColor(const TQWin32Player *player)
{
    return ObjectColor(player, 1, TQColor{0xFFFF, 0xFFFF, 0xFFFF});
}

TQColor HiliteColor(const TQWin32Player *player)
{
    return ObjectColor(player, 2, TQColor{g_default_hilite.red, g_default_hilite.green, g_default_hilite.blue});
}

TQColor SelectedColor(const TQWin32Player *player)
{
    return ObjectColor(player, 0, TQColor{0, 0, 0});
}

// Places a point by fractions of the rectangle, so the icons scale with their button. The offset
// is cut to whole pixels: 0.28 of a width of 20 is 5.6 and gives 5.
TQPoint At(const TQRectangle &r, double fx, double fy)
{
    return TQPoint{int16_t(r.x + int32_t(r.width * fx)), int16_t(r.y + int32_t(r.height * fy))};
}

// Points are fractions of the rectangle, as in At. The buffer holds eight; further points are
// dropped, so a shape with more corners needs a larger array.
void Polygon(TQDrawContext *context, const TQRectangle &r, std::initializer_list<std::pair<double, double>> points)
{
    TQPoint t_points[8];
    uint16_t t_count = 0;
    for (const auto &t_point : points)
        if (t_count < 8)
            t_points[t_count++] = At(r, t_point.first, t_point.second);
    context->fillPolygon(t_points, t_count);
}

// An upright bar beginning at the fraction fx, 15 percent of the width and 40 percent of the
// height. A button 30 wide gets a bar of 4 pixels, 4.5 cut down.
void Bar(TQDrawContext *context, const TQRectangle &r, double fx)
{
    TQPoint t_top = At(r, fx, 0.3);
    context->fillRect(TQRectangle{t_top.x, t_top.y, uint16_t(r.width * 0.15), uint16_t(r.height * 0.4)}, false);
}

void Thumb(TQDrawContext *context, const TQRectangle &zone)
{
    // The grey-white-grey gradient is drawn flat in its middle grey.
    context->setForeground(kThumbGrey);
    context->fillArc(zone, 0, 360, false);
}

// Moves the origin by x and y and adds w and h to the size, so negative w and h shrink it. The
// size stops at 0, because a negative value cast to uint16_t would become a huge one: a width of 8
// with w of -10 gives 0, not 65534.
TQRectangle Outset(const TQRectangle &r, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return TQRectangle{int16_t(r.x + x), int16_t(r.y + y), uint16_t(std::max<int32_t>(r.width + w, 0)),
                       uint16_t(std::max<int32_t>(r.height + h, 0))};
}

// Right and bottom edges lie outside: a part at x 10 and 20 wide holds 10 to 29. A width of 0
// stands for a part that is not there.
bool Contains(const TQRectangle &r, int32_t x, int32_t y)
{
    return r.width != 0 && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Makes the pop-up of the kind asked for if there is none yet, then opens it for the player at the
// card rectangle turned into screen coordinates. Null means that nothing was opened; a pop-up made
// on the way stays in its slot for the next try.
TQPlayerPopup *OpenPopup(TQWin32Player *player, bool volume, const TQRectangle &card_rect)
{
    // A reference to the static slot, so the assignment further down fills the shared pointer
    // itself.
    TQPlayerPopup *&t_slot = volume ? s_volume_popup : s_rate_popup;
    if (t_slot == nullptr)
    {
        TQPlayerPopup *t_made = volume ? static_cast<TQPlayerPopup *>(new (std::nothrow) TQPlayerVolumePopup)
                                       : static_cast<TQPlayerPopup *>(new (std::nothrow) TQPlayerRatePopup);
        // A pop-up without a current card was not built fully; it is deleted before it reaches the
        // slot, and the next call tries again.
        if (t_made == nullptr || t_made->getCurrentCard() == nullptr)
        {
            delete t_made;
            return nullptr;
        }
        if (g_dispatch != nullptr)
        {
            t_made->setOwner(g_dispatch);
            g_dispatch->appendTransientStack(t_made);
        }
        t_slot = t_made;
    }
    TQStack *t_stack = player->getStackObject();
    if (t_stack == nullptr)
        return nullptr;
    if (!t_slot->openFor(player, t_stack->cardRectToGlobalRect(card_rect)))
        return nullptr;
    return t_slot;
}

}  // namespace

// ---- the bar's geometry ----

TQWin32ControllerState TQWin32Player::getControllerState()
{
    // Gathers what the part geometry depends on into one value. Code that takes several rectangles
    // should keep one such state, so that the parts agree with each other even while the movie
    // plays on.
    bool t_border = (getFlags() & kTQObjectFlagShowBorder) != 0;
    TQWin32ControllerState t_state{};
    // The border width counts only while the border is shown; otherwise the bar is placed as if
    // the width were 0.
    t_state.bar = TQWin32ControllerBar(getRect(), t_border ? getBorderWidth() : 0);
    t_state.has_movie_player = getMoviePlayer() != nullptr;
    t_state.show_selection = (getFlags() & kTQPlayerFlagShowSelection) != 0;
    t_state.loudness = getStoredLoudness();
    t_state.duration = getDuration();
    t_state.current_time = getCurrentTime();
    t_state.start_time = getStartTime();
    t_state.finish_time = getEndTime();
    t_state.loaded_time = getLoadedTime();
    return t_state;
}

TQRectangle TQWin32Player::getControllerPartRect(TQPlayerControllerPart part)
{
    return TQWin32ControllerPartRect(getControllerState(), part);
}

TQPlayerControllerPart TQWin32Player::controllerHitTest(int32_t x, int32_t y)
{
    if ((getFlags() & kTQPlayerFlagShowController) == 0)
        return kTQPlayerControllerPartNone;
    return TQWin32ControllerHitTest(getControllerState(), x, y);
}

void TQWin32Player::redrawController()
{
    // With the bar hidden or the player not open there is nothing on screen to refresh.
    if ((getFlags() & kTQPlayerFlagShowController) == 0 || getOpenCount() == 0)
        return;
    TQRectangle t_bar = getControllerState().bar;
    // The extra pixel at the left and top matches the clip in drawController, which begins one
    // pixel outside the bar. The right and bottom edges stay where they are.
    layerRedrawRect(Outset(t_bar, -1, -1, 1, 1));
}

// ---- drawing ----

void TQWin32Player::drawController(TQDrawContext *context)
{
    // Paints back to front from one state: background, volume and play buttons, the well with its
    // loaded and selected strips, step buttons, then the played strip, handles and thumb. Later
    // parts cover earlier ones, so the order decides what is seen where they overlap.
    TQWin32ControllerState t_state = getControllerState();
    const TQRectangle &b = t_state.bar;
    TQColor t_icon = IconColor(this), t_hilite = HiliteColor(this);
    context->save();
    TQRectangle t_clip = TQRectangle{int16_t(b.x - 1), int16_t(b.y - 1), uint16_t(b.width + 1), 27};
    context->clipToRect(t_clip);
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    context->setForeground(kBarBackground);
    context->fillRect(t_clip, false);

    // Volume button and its sound waves.
    TQRectangle t_volume = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartVolumeButton);
    // The button is highlighted as long as the open flag is set; volumePopupClosed clears the flag
    // when the pop-up goes.
    if ((m_controller_state & kTQWin32ControllerVolumeOpen) != 0)
    {
        context->setForeground(t_hilite);
        context->fillRect(t_volume, false);
    }
    context->setForeground(t_icon);
    Polygon(context, t_volume, {{0.28, 0.4}, {0.28, 0.6}, {0.4, 0.6}, {0.5, 0.7}, {0.5, 0.3}, {0.4, 0.4}});
    // The waves get thicker with the button, but integer division gives 0 below a height of 20,
    // hence the minimum of 1.
    context->setLineAttributes(uint16_t(std::max(1, t_volume.height / 20)), 0, 0, 0);
    uint32_t t_waves = TQWin32ControllerSoundWaves(t_state.loudness);
    // Each row is one wave: its x fraction, then its top and bottom. There are three rows, so the
    // wave count must not exceed 3; a further wave needs a further row.
    const double kWaves[3][3] = {{0.6, 0.4, 0.6}, {0.7, 0.35, 0.65}, {0.8, 0.3, 0.7}};
    for (uint32_t i = 0; i < t_waves; i++)
    {
        TQPoint t_from = At(t_volume, kWaves[i][0], kWaves[i][1]);
        TQPoint t_to = At(t_volume, kWaves[i][0], kWaves[i][2]);
        context->drawLine(t_from.x, t_from.y, t_to.x, t_to.y);
    }

    // Play button.
    TQRectangle t_play = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartPlay);
    // The button shows what a click will do: the triangle while paused, two bars while playing.
    if (isPaused())
        Polygon(context, t_play, {{0.35, 0.3}, {0.35, 0.7}, {0.68, 0.5}});
    else
    {
        Bar(context, t_play, 0.3);
        Bar(context, t_play, 0.55);
    }

    // The well, the loaded and the selected areas.
    TQRectangle t_well = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartWell);
    bool t_selection = TQWin32ControllerShowsSelection(t_state);
    // A width of 0 means that the bar has no well, and then none of its strips are drawn.
    if (t_well.width != 0)
    {
        context->setForeground(context->getBlack());
        // The black groove takes rows 10 to 14 of the well, and the grey line below takes rows 13
        // and 14 inside it. The loaded, selected and played strips share rows 11 to 13.
        context->fillRoundRect(Outset(TQRectangle{t_well.x, t_well.y, t_well.width, 0}, 4, 10, -10, 5), 10, false);
        context->setForeground(kLineGrey);
        context->fillRoundRect(Outset(TQRectangle{t_well.x, t_well.y, t_well.width, 0}, 5, 13, -12, 2), 10, false);
        TQRectangle t_loaded = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartLoadedArea);
        if (t_loaded.width != 0)
        {
            context->setForeground(kLoadedGrey);
            context->fillRoundRect(TQRectangle{int16_t(t_loaded.x - 1), int16_t(t_loaded.y + 11), t_loaded.width, 3},
                                   30, false);
        }
        if (t_selection)
        {
            TQRectangle t_selected = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartSelectedArea);
            context->setForeground(SelectedColor(this));
            context->fillRect(TQRectangle{t_selected.x, int16_t(t_selected.y + 11), t_selected.width, 3}, false);
        }
    }

    // Step buttons.
    for (TQPlayerControllerPart t_part : {kTQPlayerControllerPartForwardStep, kTQPlayerControllerPartBackStep})
    {
        TQRectangle t_button = TQWin32ControllerPartRect(t_state, t_part);
        if (t_button.width == 0)
            continue;
        // The flag set by controllerMouseDown for this button; it stays until controllerMouseUp,
        // even when the pointer slides off.
        uint8_t t_held = t_part == kTQPlayerControllerPartForwardStep ? kTQWin32ControllerForwardHeld
                                                                      : kTQWin32ControllerBackHeld;
        if ((m_controller_state & t_held) != 0)
        {
            context->setForeground(t_hilite);
            context->fillRect(t_button, false);
        }
        context->setForeground(t_icon);
        if (t_part == kTQPlayerControllerPartForwardStep)
        {
            Bar(context, t_button, 0.3);
            Polygon(context, t_button, {{0.55, 0.3}, {0.55, 0.7}, {0.75, 0.5}});
        }
        else
        {
            Polygon(context, t_button, {{0.2, 0.5}, {0.4, 0.3}, {0.4, 0.7}});
            Bar(context, t_button, 0.5);
        }
    }

    // A second pass over the well: the played strip uses the same rows as the loaded and selected
    // ones and covers them where they meet. The handles and the thumb follow, so that no strip
    // hides them.
    if (t_well.width != 0)
    {
        TQRectangle t_played = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartPlayedArea);
        if (t_played.width != 0)
        {
            context->setForeground(t_hilite);
            context->fillRoundRect(TQRectangle{int16_t(t_played.x - 1), int16_t(t_played.y + 11), t_played.width, 3},
                                   30, false);
        }
        if (t_selection)
        {
            context->setForeground(t_icon);
            for (TQPlayerControllerPart t_part :
                 {kTQPlayerControllerPartStartHandle, kTQPlayerControllerPartFinishHandle})
            {
                TQRectangle t_handle = TQWin32ControllerPartRect(t_state, t_part);
                // A handle is two five-cornered marks, one pointing down from the top edge and one
                // pointing up from the bottom, with a gap between them.
                Polygon(context, t_handle, {{0.3, 0.05}, {0.7, 0.05}, {0.7, 0.1}, {0.5, 0.25}, {0.3, 0.1}});
                Polygon(context, t_handle, {{0.3, 0.93}, {0.7, 0.93}, {0.7, 0.88}, {0.5, 0.73}, {0.3, 0.88}});
            }
        }
        TQRectangle t_thumb = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartThumb);
        if (t_thumb.width != 0)
        {
            // The ellipse of 9.6 by 8.8 centred in the zone (x, y + 7, 8, 11).
            TQRectangle t_zone{t_thumb.x, int16_t(t_thumb.y + 7), 8, 11};
            Thumb(context, TQRectangle{int16_t(t_zone.x - 1), int16_t(t_zone.y + 1), 10, 9});
        }
    }
    // Undoes the clip and the colours set since save, so the caller's drawing state is unchanged.
    context->restore();
}

// ---- the mouse ----

void TQWin32Player::startSelectionRecording()
{
    // Begins a selection at the current time and plays, so that the selection can grow with
    // playback. controllerMouseDownShift calls this for the play button when the selection is
    // shown.
    m_controller_state |= kTQWin32ControllerRecording;
    uint64_t t_now = getCurrentTime();
    // A missing or empty selection restarts as an empty one at the current time; a real one keeps
    // its ends. With start and end both 500 and the movie at 2000, both become 2000.
    if (getStartTime() == kTQPlayerTimeNone || getEndTime() == kTQPlayerTimeNone || getStartTime() == getEndTime())
    {
        setStartTime(t_now);
        setEndTime(t_now);
    }
    if (getFileName() == nullptr || TQStringIsEmpty(getFileName()))
        return;
    playFromController();
    // Starting may have ended the recording (a pause, a closed movie).
    m_controller_state |= kTQWin32ControllerRecording;
    redrawController();
    // If the movie is paused after the start call, the end is taken from the current time at once.
    if (isPaused())
        setEndTime(getCurrentTime());
    applySelection(true);
}

void TQWin32Player::volumePopupClosed()
{
    // Either pop-up calls this when it closes; the flag test leaves the bar alone when the volume
    // button is not down.
    if ((m_controller_state & kTQWin32ControllerVolumeOpen) == 0)
        return;
    m_controller_state &= uint8_t(~kTQWin32ControllerVolumeOpen);
    redrawAll();
}

// Acts on the part under the pointer. Thumbs, handles and held step buttons are remembered in
// m_pressed_part, which controllerMouseMove, controllerRepeatTick and controllerMouseUp then go
// by; other parts do their whole work here.
void TQWin32Player::controllerMouseDown(int32_t x, int32_t y)
{
    if ((getFlags() & kTQPlayerFlagShowController) == 0)
        return;
    // Set at the press so that a held step button runs at once; controllerMouseMove clears it when
    // the pointer leaves the button.
    m_controller_state |= kTQWin32ControllerPointerInside;
    TQWin32ControllerState t_state = getControllerState();
    TQPlayerControllerPart t_part = TQWin32ControllerHitTest(t_state, x, y);
    bool t_named = getFileName() != nullptr && !TQStringIsEmpty(getFileName());
    switch (t_part)
    {
    case kTQPlayerControllerPartVolumeButton:
        // Toggles the flag first and takes it back if the pop-up cannot open, so the button is not
        // left highlighted with nothing above it.
        m_controller_state ^= kTQWin32ControllerVolumeOpen;
        if ((m_controller_state & kTQWin32ControllerVolumeOpen) != 0 &&
            OpenPopup(this, true, TQWin32VolumePopupPlace(t_state.bar)) == nullptr)
            m_controller_state &= uint8_t(~kTQWin32ControllerVolumeOpen);
        redrawAll();
        break;
    case kTQPlayerControllerPartVolumeArea:
    case kTQPlayerControllerPartVolumeBar:
        // These parts react only while the volume control is open.
        if ((m_controller_state & kTQWin32ControllerVolumeOpen) == 0)
            break;
        // The new value is stored first, and setLoudness is called after it without an argument.
        setStoredLoudness(TQWin32ControllerLoudnessAt(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartVolumeBar), y));
        setLoudness();
        redrawAll();
        break;
    case kTQPlayerControllerPartPlay:
        playFromController();
        redrawController();
        break;
    case kTQPlayerControllerPartBackStep:
    case kTQPlayerControllerPartForwardStep:
    {
        bool t_back = t_part == kTQPlayerControllerPartBackStep;
        // Kept for controllerMouseUp, because the repeat ticks change the rate while the button is
        // held.
        if (getMoviePlayer() != nullptr)
            m_saved_rate = getPlatformRate();
        // With Control the movie is set to the plain rate of 1 or -1. The case leaves before
        // m_pressed_part is set, so the release does not bring the saved rate back. Alt, below,
        // jumps to an end of the movie in the same way.
        if ((g_modifier_state & kKeyStateControl) != 0 && t_named)
        {
            setPlatformRate(t_back ? -1.0 : 1.0);
            break;
        }
        if ((g_modifier_state & kKeyStateAlt) != 0 && t_named)
        {
            setCurrentTime(t_back ? 0 : getDuration(), true);
            break;
        }
        m_controller_state |= t_back ? kTQWin32ControllerBackHeld : kTQWin32ControllerForwardHeld;
        // Read before the step, so that the release restores the state from before the press,
        // whatever the step does to it.
        bool t_paused = isPaused();
        if (t_paused)
            m_controller_state |= kTQWin32ControllerSavedPaused;
        else
            m_controller_state &= uint8_t(~kTQWin32ControllerSavedPaused);
        if (t_back)
            stepBackward();
        else
            stepForward();
        // A playing movie is paused while the button is down; controllerMouseUp resumes it because
        // the saved-paused flag is clear.
        if (!t_paused)
            (void)setPause(true);
        m_pressed_part = t_part;
        redrawController();
        break;
    }
    case kTQPlayerControllerPartWell:
    {
        // A plain click in the well drops the selection by moving its end onto its start.
        setEndTime(getStartTime());
        applySelection(true);
        uint64_t t_time = TQWin32ControllerTimeAt(TQWin32ControllerPartRect(t_state, t_part), t_state.duration, x);
        // While only the selection plays, a click before its start is moved to the start: with a
        // start of 2000, a click at 1500 gives 2000. A start of kTQPlayerTimeNone is no time and
        // is left out of the comparison.
        if (!isPaused() && (getFlags() & kTQPlayerFlagPlaySelection) != 0 && getStartTime() != kTQPlayerTimeNone &&
            t_time < getStartTime())
            t_time = getStartTime();
        setCurrentTime(t_time, true);
        redrawAll();
        break;
    }
    case kTQPlayerControllerPartVolumeThumb:
    case kTQPlayerControllerPartThumb:
    case kTQPlayerControllerPartStartHandle:
    case kTQPlayerControllerPartFinishHandle:
        // Nothing changes yet: the drag does its work in controllerMouseMove.
        m_pressed_part = t_part;
        break;
    default:
        break;
    }
}

// The press with Shift edits the selection: it starts a recording, opens the rate pop-up or moves
// an end of the selection. Where the selection is not shown, the play button, thumb and well act
// as for a plain press.
void TQWin32Player::controllerMouseDownShift(int32_t x, int32_t y)
{
    if ((getFlags() & kTQPlayerFlagShowController) == 0)
        return;
    TQWin32ControllerState t_state = getControllerState();
    TQPlayerControllerPart t_part = TQWin32ControllerHitTest(t_state, x, y);
    bool t_show_selection = (getFlags() & kTQPlayerFlagShowSelection) != 0;
    switch (t_part)
    {
    case kTQPlayerControllerPartPlay:
        if (t_show_selection)
            startSelectionRecording();
        else
            controllerMouseDown(x, y);
        return;
    case kTQPlayerControllerPartBackStep:
    case kTQPlayerControllerPartForwardStep:
        (void)OpenPopup(this, false, TQWin32RatePopupPlace(t_state.bar));
        return;
    case kTQPlayerControllerPartThumb:
    case kTQPlayerControllerPartWell:
    case kTQPlayerControllerPartStartHandle:
    case kTQPlayerControllerPartFinishHandle:
        break;
    default:
        return;
    }
    if (!t_show_selection && (t_part == kTQPlayerControllerPartThumb || t_part == kTQPlayerControllerPartWell))
    {
        controllerMouseDown(x, y);
        return;
    }
    uint64_t t_now = getCurrentTime();
    bool t_empty =
        getStartTime() == kTQPlayerTimeNone || getEndTime() == kTQPlayerTimeNone || getStartTime() == getEndTime();
    // An absent or empty selection first becomes an empty one at the current time, so the code
    // below has two real times to work with.
    if (t_empty)
    {
        setStartTime(t_now);
        setEndTime(t_now);
    }
    if (t_part == kTQPlayerControllerPartThumb)
    {
        TQRectangle t_thumb = TQWin32ControllerPartRect(t_state, t_part);
        // The half of the thumb that was hit picks the end to drag: with x 100 and a width of 8,
        // 103 takes the start and 104 the finish.
        m_pressed_part = x < t_thumb.x + t_thumb.width / 2 ? kTQPlayerControllerPartStartHandle
                                                           : kTQPlayerControllerPartFinishHandle;
    }
    else if (t_part == kTQPlayerControllerPartWell)
    {
        uint64_t t_time =
            TQWin32ControllerTimeAt(TQWin32ControllerPartRect(t_state, t_part), t_state.duration, x);
        // The click moves the nearer end. With a selection from 1000 to 3000 the middle is 2000,
        // so 1500 moves the start and 2500 the end. Halving the difference rather than the sum
        // keeps the calculation from overflowing.
        uint64_t t_middle = getStartTime() + (getEndTime() - getStartTime()) / 2;
        if (t_time <= t_middle)
        {
            setStartTime(t_time);
            m_pressed_part = kTQPlayerControllerPartStartHandle;
        }
        else
        {
            setEndTime(t_time);
            m_pressed_part = kTQPlayerControllerPartFinishHandle;
        }
        // A new selection spans the click and the current time: at 500, a click at 300 selects 300
        // to 500 and one at 800 selects 500 to 800.
        if (t_empty)
        {
            if (m_pressed_part == kTQPlayerControllerPartStartHandle)
                setEndTime(t_now);
            else
                setStartTime(t_now);
        }
    }
    else
        m_pressed_part = t_part;
    // The selection times are kept in either case, but they are applied only once a movie is
    // loaded.
    if (isLoaded())
        applySelection(true);
    redrawController();
}

void TQWin32Player::controllerMouseMove(int32_t x, int32_t y)
{
    // The part pressed earlier decides, not the one under the pointer, so a drag goes on when the
    // pointer leaves the bar. With nothing pressed no case applies.
    TQWin32ControllerState t_state = getControllerState();
    TQRectangle t_well = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartWell);
    switch (m_pressed_part)
    {
    case kTQPlayerControllerPartVolumeThumb:
        setStoredLoudness(
            TQWin32ControllerLoudnessAt(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartVolumeBar), y));
        setLoudness();
        redrawAll();
        break;
    case kTQPlayerControllerPartBackStep:
    case kTQPlayerControllerPartForwardStep:
        // Leaving the button does not end the press; it only clears the flag, and
        // controllerRepeatTick then holds the movie at rate 0 until the pointer returns.
        if (Contains(TQWin32ControllerPartRect(t_state, TQPlayerControllerPart(m_pressed_part)), x, y))
            m_controller_state |= kTQWin32ControllerPointerInside;
        else
            m_controller_state &= uint8_t(~kTQWin32ControllerPointerInside);
        break;
    case kTQPlayerControllerPartThumb:
        setCurrentTime(TQWin32ControllerTimeAt(t_well, t_state.duration, x), true);
        redrawAll();
        break;
    case kTQPlayerControllerPartStartHandle:
    case kTQPlayerControllerPartFinishHandle:
    {
        uint64_t t_time = std::min(TQWin32ControllerTimeAt(t_well, t_state.duration, x), t_state.duration);
        // The handles cannot cross: with the end at 3000, dragging the start to 3500 leaves it at
        // 3000. The finish handle is held at the start in the same way. An unset other end sets no
        // limit.
        if (m_pressed_part == kTQPlayerControllerPartStartHandle)
            setStartTime(getEndTime() != kTQPlayerTimeNone ? std::min(t_time, getEndTime()) : t_time);
        else
            setEndTime(getStartTime() != kTQPlayerTimeNone ? std::max(t_time, getStartTime()) : t_time);
        applySelection(true);
        break;
    }
    default:
        break;
    }
}

void TQWin32Player::controllerMouseUp()
{
    switch (m_pressed_part)
    {
    case kTQPlayerControllerPartBackStep:
    case kTQPlayerControllerPartForwardStep:
        // The rate from before the press comes back first, then the pause state saved with it, so
        // a movie that was playing goes on at its old rate.
        if (getFileName() != nullptr && getMoviePlayer() != nullptr)
            setPlatformRate(m_saved_rate);
        m_controller_state &= uint8_t(~(kTQWin32ControllerBackHeld | kTQWin32ControllerForwardHeld));
        (void)setPause((m_controller_state & kTQWin32ControllerSavedPaused) != 0);
        redrawAll();
        break;
    case kTQPlayerControllerPartStartHandle:
    case kTQPlayerControllerPartFinishHandle:
        applySelection(true);
        redrawController();
        break;
    default:
        break;
    }
    // Ends the press for each part; later moves and ticks find nothing to do.
    m_pressed_part = 0;
}

void TQWin32Player::controllerRepeatTick()
{
    // Works only while a step button is held and a named movie has its player. The movie then runs
    // at double rate, backward at -2 or forward at 2.
    if (m_pressed_part != kTQPlayerControllerPartBackStep && m_pressed_part != kTQPlayerControllerPartForwardStep)
        return;
    if (getFileName() == nullptr || TQStringIsEmpty(getFileName()) || getMoviePlayer() == nullptr)
        return;
    double t_rate = m_pressed_part == kTQPlayerControllerPartBackStep ? -2.0 : 2.0;
    setPlatformRate((m_controller_state & kTQWin32ControllerPointerInside) != 0 ? t_rate : 0.0);
}

// ---- the pop-ups ----

TQPlayerPopup::TQPlayerPopup(const char *name, bool volume) : m_volume(volume)
{
    becomePrivate(TQNAME(name));
}

TQWin32Player *TQPlayerPopup::getPlayer()
{
    // The handle may no longer lead to an object, so callers must expect null. The type is checked
    // before the cast.
    TQObject *t_object = m_player != nullptr ? m_player->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypePlayer ? static_cast<TQWin32Player *>(t_object)
                                                                            : nullptr;
}

bool TQPlayerPopup::openFor(TQWin32Player *player, const TQRectangle &screen_rect)
{
    // The handle is set before the window opens, so that drawing and mouse calls during opening
    // already find the player.
    TQObjectHandleAssign(m_player, player);
    // The pop-up's own rectangle begins at 0, 0; the drawing and hit tests below work in these
    // coordinates, and only openInMode gets the screen position.
    setRect(TQRectangle{0, 0, screen_rect.width, screen_rect.height});
    // -1 means that no press has reached the pop-up since it opened. mouseUp then takes the
    // release for that of the opening click and sends no message.
    m_drag = -1;
    return openInMode(screen_rect, kTQWindowModePopup, nullptr, 1, 0);
}

void TQPlayerPopup::close()
{
    // The stack closes first and the player hears of it afterwards, so the button loses its
    // highlight however the pop-up was closed.
    TQStack::close();
    TQWin32Player *t_player = getPlayer();
    if (t_player != nullptr)
        t_player->volumePopupClosed();
    m_drag = 0;
}

bool TQPlayerPopup::keyDown(TQStringRef, uint32_t key)
{
    if (key == kKeyEscape)
        close();
    // Every key counts as handled, so none is passed on from an open pop-up.
    return true;
}

// Sets the value under the point: the height chooses the loudness in one pop-up, the horizontal
// position the rate in the other. Then both the player and the pop-up are redrawn, since both show
// the value.
void TQPlayerPopup::pressAt(int32_t x, int32_t y)
{
    TQWin32Player *t_player = getPlayer();
    if (t_player == nullptr)
        return;
    TQRectangle t_rect{0, 0, getRect().width, getRect().height};
    if (m_volume)
    {
        t_player->setLoudnessValue(TQWin32ControllerLoudnessAt(TQWin32VolumePopupBar(t_rect), y));
        t_player->setLoudness();
    }
    else
    {
        t_player->setRate(TQWin32RatePopupRateAt(t_rect, x));
        t_player->setPlayRate();
    }
    t_player->layerRedrawAll();
    invalidateWindowRect(t_rect);
}

bool TQPlayerPopup::mouseDown(uint16_t)
{
    TQWin32Player *t_player = getPlayer();
    TQRectangle t_rect{0, 0, getRect().width, getRect().height};
    int32_t x = g_mouse_x, y = g_mouse_y;
    // The thumb's place depends on the current value, so the hit test needs it; without a player 0
    // stands in.
    TQPlayerControllerPart t_part =
        m_volume ? TQWin32VolumePopupHitTest(t_rect, t_player != nullptr ? t_player->getStoredLoudness() : 0, x, y)
                 : TQWin32RatePopupHitTest(t_rect, t_player != nullptr ? t_player->getRate() : 0.0, x, y);
    // A press beside the parts closes the volume pop-up but leaves the rate pop-up open.
    if (t_part == kTQPlayerControllerPartNone)
    {
        if (m_volume)
            close();
        return true;
    }
    // Taking hold of a thumb changes nothing until the mouse moves. A press elsewhere on the
    // control sets the value at once and starts no drag, so moves after it are ignored.
    if (t_part == kTQPlayerControllerPartVolumeThumb || t_part == kTQPlayerControllerPartRateThumb)
        m_drag = int32_t(t_part);
    else
    {
        m_drag = 0;
        pressAt(x, y);
    }
    return true;
}

bool TQPlayerPopup::mouseMove(int16_t x, int16_t y)
{
    if (m_drag == kTQPlayerControllerPartVolumeThumb || m_drag == kTQPlayerControllerPartRateThumb)
        pressAt(x, y);
    return true;
}

bool TQPlayerPopup::mouseUp(uint16_t, bool)
{
    // The message goes out on release, not on each move, so a long drag of the rate reports once.
    if (!m_volume && m_drag != -1)
        if (TQWin32Player *t_player = getPlayer())
            t_player->timer(TQNAME("playRateChanged"), nullptr);
    m_drag = 0;
    return true;
}

void TQPlayerPopup::render(TQDrawContext *context, const TQRectangle &)
{
    TQWin32Player *t_player = getPlayer();
    TQRectangle t_rect{0, 0, getRect().width, getRect().height};
    // The pop-up can still be drawn after its player is gone; it then uses a fixed colour and,
    // further down, a value of 0.
    TQColor t_hilite = t_player != nullptr ? HiliteColor(t_player) : TQColor{0, 0, 0x8000};
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    if (m_volume)
    {
        uint16_t t_loudness = t_player != nullptr ? t_player->getStoredLoudness() : 0;
        context->setForeground(kBarBackground);
        context->fillRect(t_rect, false);
        TQRectangle t_bar = TQWin32VolumePopupBar(t_rect);
        context->setForeground(context->getBlack());
        context->fillRoundRect(t_bar, 30, false);
        context->setForeground(kLineGrey);
        context->fillRoundRect(TQRectangle{int16_t(t_bar.x + 3), int16_t(t_bar.y + 1), 2, uint16_t(t_bar.height - 2)},
                               10, false);
        TQRectangle t_thumb = TQWin32VolumePopupThumb(t_rect, t_loudness);
        // The level runs from just below the thumb's top to two pixels above the bar's end. With
        // the bar at 10, 80 high, and the thumb at 50, the height is 36, from 52 to 88. The test
        // keeps zero and negative heights out of the unsigned cast.
        int32_t t_level_height = t_bar.height + t_bar.y - t_thumb.y - 4;
        if (t_level_height > 0)
        {
            context->setForeground(t_hilite);
            context->fillRoundRect(TQRectangle{int16_t(t_bar.x + 1), int16_t(t_thumb.y + 2), uint16_t(t_bar.width - 2),
                                               uint16_t(t_level_height)},
                                   30, false);
        }
        // Draws the knob two pixels inside its zone on each side: a zone 12 wide gives a knob 8
        // wide.
        Thumb(context, Outset(t_thumb, 2, 2, -4, -4));
    }
    else
    {
        context->setForeground(t_hilite);
        context->fillRect(t_rect, false);
        TQRectangle t_well = TQWin32RatePopupWell(t_rect);
        context->setForeground(context->getBlack());
        context->fillRoundRect(t_well, 30, false);
        context->setForeground(kLineGrey);
        context->fillRoundRect(TQRectangle{int16_t(t_well.x + 1), int16_t(t_well.y + t_well.height - 2),
                                           uint16_t(t_well.width - 2), 2},
                               10, false);
        Thumb(context, Outset(TQWin32RatePopupThumb(t_rect, t_player != nullptr ? t_player->getRate() : 0.0), 2, 2,
                              -4, -4));
    }
}

void TQWin32PlayerClosePopups(TQWin32Player *player)
{
    // The pop-ups are shared, so one that is open for another player is left alone. Closing keeps
    // the object in its slot for later use.
    for (TQPlayerPopup *t_popup : {s_volume_popup, s_rate_popup})
        if (t_popup != nullptr && t_popup->getOpenCount() != 0 && t_popup->getPlayer() == player)
            t_popup->close();
}
