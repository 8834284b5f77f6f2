// The Windows player's life, its movie and its input: preparing, playing,
// pausing and closing through the platform movie player, the keyboard and
// the mouse by tool, and the two properties only this program has.
#include "platform/windows/win32-player.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/windows/logic/win32-movie-player.h"
#include "platform/windows/win32-player-controller.h"

#include <new>

namespace
{

// Drives one platform movie player per player object through its life. open() and a new file name
// lead to prepare(), which creates the playback object, hands it the resolved name and copies the
// object's settings to it; start() and setPause() then run it, stop() ends the prepared state, and
// the last close() releases it. Two conditions guard most calls: isLoaded() needs a playback
// object and a file name, while isPrepared() also needs prepare() to have finished. Play and pause
// messages pass through timer(), which updates the paused state before the base class gets them.
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kKeyStateShift = 1;

// The cast is unchecked. It relies on the players in the list having been made by the factory
// registered below, or cloned from such a player.
TQWin32Player *WindowsPlayer(TQPlayer *player)
{
    return static_cast<TQWin32Player *>(player);
}

TQPlayer *MakePlayer()
{
    return new (std::nothrow) TQWin32Player;
}

void SetResult(const char *text)
{
    if (TQresult != nullptr)
        (void)TQresult->setValue(TQSTR(text));
}

// Clearing the variable lets the same string be passed again without a second release.
void ReleaseIf(TQStringRef &x_string)
{
    if (x_string != nullptr)
        TQValueRelease(x_string);
    x_string = nullptr;
}

bool Empty(TQStringRef string)
{
    return string == nullptr || TQStringIsEmpty(string);
}

TQPlatformMoviePlayerProperty Property(uint32_t id)
{
    return TQPlatformMoviePlayerProperty(id);
}

}  // namespace

void TQWin32PlayerRegister()
{
    TQPlayerSetFactory(MakePlayer);
}

// ---- life ----

TQWin32Player::TQWin32Player()
{
    // Set before prepare() can run, because the value is passed on when the playback object is
    // created.
    setDontUseQT(false);
    linkFirst();
}

// The playback object is not taken over from the source. Each destructor releases the one it
// holds, so a shared pointer would be released twice. The copy makes its own when it is prepared.
// The resolved name is shared, with a reference of its own.
TQWin32Player::TQWin32Player(const TQWin32Player &source)
    : TQPlayer(source),
      m_resolved_file_name(source.m_resolved_file_name != nullptr ? TQValueRetain(source.m_resolved_file_name)
                                                                  : nullptr),
      m_last_time(source.m_last_time),
      m_left_balance(source.m_left_balance),
      m_right_balance(source.m_right_balance),
      m_audio_pan(source.m_audio_pan),
      m_controller_state(kTQWin32ControllerSavedPaused)
{
    setDontUseQT(source.getDontUseQT());
    linkFirst();
}

TQWin32Player::~TQWin32Player()
{
    releaseMoviePlayer();
    TQWin32PlayerClearCallbacks(m_callback_list);
    ReleaseIf(m_resolved_file_name);
}

TQControl *TQWin32Player::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQWin32Player *t_copy = new (std::nothrow) TQWin32Player(*this);
    if (t_copy == nullptr)
        return nullptr;
    // An unplaced copy is returned as it is, and placing it is then up to the caller. A failed
    // allocation gives null.
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

void TQWin32Player::releaseMoviePlayer()
{
    if (m_movie_player == nullptr)
        return;
    TQPlatformMoviePlayer *t_player = m_movie_player;
    // The member is cleared before the release, so a report that comes in meanwhile no longer
    // finds this player, and a second call does nothing.
    m_movie_player = nullptr;
    TQPlatformMoviePlayerRelease(t_player);
}

void TQWin32Player::adoptMoviePlayer(TQPlatformMoviePlayer *movie_player)
{
    // Takes over the caller's reference without adding one. The object passed must not be the one
    // already held, since that one is released first.
    releaseMoviePlayer();
    m_movie_player = movie_player;
}

TQWin32Player *TQWin32Player::getNextWindowsPlayer()
{
    return WindowsPlayer(TQPlayerListNext(this));
}

TQWin32Player *TQPlayerFindByPlatformPlayer(TQPlatformMoviePlayer *movie_player)
{
    // Players without a movie hold a null pointer, so looking for null would match the first of
    // them.
    if (movie_player == nullptr)
        return nullptr;
    for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
        if (WindowsPlayer(t_player)->getMoviePlayer() == movie_player)
            return WindowsPlayer(t_player);
    return nullptr;
}

bool TQWin32Player::isLoaded() const
{
    // True as soon as the playback object and a name exist, which is already the case while
    // prepare() is still copying settings. The setters that test this therefore work there, before
    // the prepared state is set.
    return m_movie_player != nullptr && !Empty(getFileName());
}

// ---- the movie player's values ----

void TQWin32Player::setPlatformTime(uint32_t property, uint64_t time)
{
    // This and the other platform helpers below do not test the playback object. Callers check
    // isLoaded() or the pointer first.
    TQPlatformMoviePlayerSetProperty(m_movie_player, Property(property), kTQPlatformPropertyTypeUInt64, &time);
}

uint64_t TQWin32Player::getPlatformTime(uint32_t property)
{
    uint64_t t_time = 0;
    TQPlatformMoviePlayerGetProperty(m_movie_player, Property(property), kTQPlatformPropertyTypeUInt64, &t_time);
    return t_time;
}

void TQWin32Player::setPlatformBool(uint32_t property, bool value)
{
    TQPlatformMoviePlayerSetProperty(m_movie_player, Property(property), kTQPlatformPropertyTypeBool, &value);
}

void TQWin32Player::setPlatformRate(double rate)
{
    TQPlatformMoviePlayerSetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyPlayRate,
                                     kTQPlatformPropertyTypeDouble, &rate);
}

double TQWin32Player::getPlatformRate()
{
    double t_rate = 0.0;
    TQPlatformMoviePlayerGetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyPlayRate,
                                     kTQPlatformPropertyTypeDouble, &t_rate);
    return t_rate;
}

void TQWin32Player::sendNow(const char *message)
{
    // Calls timer() directly instead of queueing, so the state change and any handler have run by
    // the time this returns. Callers must expect the player's state to be different afterwards.
    timer(TQNAME(message), nullptr);
}

void TQWin32Player::redrawAll()
{
    if (getOpenCount() != 0)
        layerRedrawAll();
}

uint64_t TQWin32Player::getDuration()
{
    return isLoaded() ? getPlatformTime(kTQPlatformMoviePlayerPropertyDuration) : 0;
}

uint64_t TQWin32Player::getTimeScale()
{
    return isLoaded() ? getPlatformTime(kTQPlatformMoviePlayerPropertyTimeScale) : 0;
}

uint64_t TQWin32Player::getCurrentTime()
{
    return isLoaded() ? getPlatformTime(kTQPlatformMoviePlayerPropertyCurrentTime) : 0;
}

uint64_t TQWin32Player::getLoadedTime()
{
    return isLoaded() ? getPlatformTime(kTQPlatformMoviePlayerPropertyLoadedTime) : 0;
}

void TQWin32Player::setCurrentTime(uint64_t time, bool notify)
{
    uint64_t t_duration = getDuration();
    // The time is held to the duration: with a duration of 5000, asking for 7000 gives 5000. The
    // result is also kept in m_last_time, which prepare() uses as the starting position.
    m_last_time = time < t_duration ? time : t_duration;
    if (isLoaded())
        setPlatformTime(kTQPlatformMoviePlayerPropertyCurrentTime, m_last_time);
    if (notify)
        handleCurrentTimeChanged();
}

void TQWin32Player::applySelection(bool notify)
{
    if (isLoaded())
    {
        uint64_t t_start = getPlatformTime(kTQPlatformMoviePlayerPropertyStartTime);
        uint64_t t_finish = getPlatformTime(kTQPlatformMoviePlayerPropertyFinishTime);
        uint64_t t_our_start = getStartTime(), t_our_finish = getEndTime();
        // A selection with one end missing counts as none. A start of 2000 with no end is sent as
        // 0 and 0.
        if (t_our_start == kTQPlayerTimeNone || t_our_finish == kTQPlayerTimeNone)
            t_our_start = t_our_finish = 0;
        // Writing and notifying only on a difference keeps repeated calls, such as those made on
        // each time change while recording, from sending selectionChanged when nothing moved.
        if (t_start != t_our_start || t_finish != t_our_finish)
        {
            setPlatformTime(kTQPlatformMoviePlayerPropertyFinishTime, t_our_finish);
            setPlatformTime(kTQPlatformMoviePlayerPropertyStartTime, t_our_start);
            if (notify)
                sendNow("selectionChanged");
        }
        redrawController();
    }
    // While a selection is being recorded, playing only the selection must stay off, or playback
    // would be confined to the range being extended. The flag is applied again once recording has
    // ended.
    if (!isRecordingSelection())
        setPlaySelection((getFlags() & kTQPlayerFlagPlaySelection) != 0);
}

void TQWin32Player::setLooping(bool looping)
{
    if (isLoaded())
        setPlatformBool(kTQPlatformMoviePlayerPropertyLoop, looping);
}

void TQWin32Player::setShowSelection(bool on)
{
    if (isLoaded())
        setPlatformBool(kTQPlatformMoviePlayerPropertyShowSelection, on);
    redrawController();
}

void TQWin32Player::setPlaySelection(bool on)
{
    if (isLoaded())
        setPlatformBool(kTQPlatformMoviePlayerPropertyOnlyPlaySelection, on);
}

void TQWin32Player::setShowController(bool shown)
{
    if (m_movie_player == nullptr)
        return;
    // The object grows or shrinks by the bar's height, so the movie area keeps its size. The
    // height is unsigned, so an object no taller than the bar goes to 0 instead of wrapping round
    // to a huge value.
    TQRectangle t_rect = getRect();
    if (shown)
        t_rect.height = uint16_t(t_rect.height + kTQWin32ControllerHeight);
    else
        t_rect.height = t_rect.height > kTQWin32ControllerHeight ? uint16_t(t_rect.height - kTQWin32ControllerHeight)
                                                                 : 0;
    layerSetRect(t_rect, true);
}

void TQWin32Player::setPlayRate()
{
    double t_rate = getRate();
    if (isLoaded())
    {
        // Any rate other than 0 counts as playing, negative ones included.
        if (t_rate != 0.0)
        {
            setPlatformRate(t_rate);
            TQPlatformMoviePlayerStart(m_movie_player, t_rate);
        }
        else
            TQPlatformMoviePlayerStop(m_movie_player);
    }
    // The message depends on the paused state, not on the old rate. Setting 2.0 on a paused player
    // sends playStarted, and timer() then clears the paused state; a later change to 3.0 sends
    // nothing.
    bool t_paused = (getState() & kTQPlayerStatePaused) != 0;
    if (t_rate != 0.0 && t_paused)
        sendNow("playStarted");
    else if (t_rate == 0.0 && !t_paused)
        sendNow("playPaused");
    redrawController();
}

bool TQWin32Player::isPaused()
{
    // A player with nothing loaded counts as paused. The answer comes from the playback object,
    // not from the object's own paused state, so the two can differ until a message has been
    // handled.
    return !isLoaded() || !TQPlatformMoviePlayerIsPlaying(m_movie_player);
}

TQRectangle TQWin32Player::getPreferredRect()
{
    // Before preparing, the size remembered by resizeToMovie() is used, without bar or border.
    // stop() sets it back to 0 by 0.
    if (!isPrepared())
        return TQRectangle{0, 0, m_natural_width, m_natural_height};
    TQRectangle t_rect{0, 0, 0, 0};
    if (m_movie_player != nullptr)
        TQPlatformMoviePlayerGetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyMovieRect,
                                         kTQPlatformPropertyTypeRectangle, &t_rect);
    if ((getFlags() & kTQPlayerFlagShowController) != 0)
        t_rect.height = uint16_t(t_rect.height + kTQWin32ControllerHeight);
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
    {
        // The border counts on both sides. A 320 by 240 movie with a border of 3 gives 326 by 246,
        // plus the bar's height when the controller is shown.
        t_rect.width = uint16_t(t_rect.width + 2 * getBorderWidth());
        t_rect.height = uint16_t(t_rect.height + 2 * getBorderWidth());
    }
    return t_rect;
}

uint16_t TQWin32Player::getLoudness()
{
    if (isPrepared() && m_movie_player != nullptr)
    {
        // Starts from the stored value, so that value stands if the platform writes nothing. What
        // is read is stored again, which keeps it available after the movie is closed.
        uint16_t t_volume = getStoredLoudness();
        TQPlatformMoviePlayerGetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyVolume,
                                         kTQPlatformPropertyTypeUInt16, &t_volume);
        setStoredLoudness(t_volume);
    }
    return getStoredLoudness();
}

void TQWin32Player::setLoudness()
{
    if (!isPrepared() || m_movie_player == nullptr)
        return;
    uint16_t t_volume = getStoredLoudness();
    TQPlatformMoviePlayerSetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyVolume,
                                     kTQPlatformPropertyTypeUInt16, &t_volume);
}

namespace
{

double Balance(TQPlatformMoviePlayer *player, bool prepared, uint32_t property, double stored)
{
    // The parameter is a local copy that serves as both default and result. Without a prepared
    // movie it comes back as it was passed in.
    if (prepared && player != nullptr)
        TQPlatformMoviePlayerGetProperty(player, Property(property), kTQPlatformPropertyTypeDouble, &stored);
    return stored;
}

void SetBalance(TQPlatformMoviePlayer *player, bool prepared, uint32_t property, double value)
{
    if (prepared && player != nullptr)
        TQPlatformMoviePlayerSetProperty(player, Property(property), kTQPlatformPropertyTypeDouble, &value);
}

}  // namespace

double TQWin32Player::getLeftBalance()
{
    m_left_balance = Balance(m_movie_player, isPrepared(), kTQPlatformMoviePlayerPropertyLeftBalance, m_left_balance);
    return m_left_balance;
}

void TQWin32Player::setLeftBalance(double value)
{
    // Kept in the member as well, so the value can be set and read back while no movie is
    // prepared.
    m_left_balance = value;
    SetBalance(m_movie_player, isPrepared(), kTQPlatformMoviePlayerPropertyLeftBalance, value);
}

double TQWin32Player::getRightBalance()
{
    m_right_balance =
        Balance(m_movie_player, isPrepared(), kTQPlatformMoviePlayerPropertyRightBalance, m_right_balance);
    return m_right_balance;
}

void TQWin32Player::setRightBalance(double value)
{
    m_right_balance = value;
    SetBalance(m_movie_player, isPrepared(), kTQPlatformMoviePlayerPropertyRightBalance, value);
}

double TQWin32Player::getAudioPan()
{
    m_audio_pan = Balance(m_movie_player, isPrepared(), kTQPlatformMoviePlayerPropertyAudioPan, m_audio_pan);
    return m_audio_pan;
}

void TQWin32Player::setAudioPan(double value)
{
    m_audio_pan = value;
    SetBalance(m_movie_player, isPrepared(), kTQPlatformMoviePlayerPropertyAudioPan, value);
}

bool TQWin32Player::isInvalidFileName()
{
    bool t_invalid = false;
    if (m_movie_player != nullptr)
        TQPlatformMoviePlayerGetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyInvalidFilename,
                                         kTQPlatformPropertyTypeBool, &t_invalid);
    return t_invalid;
}

void TQWin32Player::setMirrored(bool on)
{
    if (setFlag(on, kTQWin32PlayerFlagMirrored) && isLoaded())
        setPlatformBool(kTQPlatformMoviePlayerPropertyMirrored, on);
}

void TQWin32Player::setCallbacks(TQStringRef callbacks)
{
    TQPlayer::setCallbacks(callbacks);
    // The list is parsed again at once, so the markers follow the new text. Without a playback
    // object parseCallbacks returns early, and prepare() calls it later.
    parseCallbacks();
}

// ---- the native view ----

void TQWin32Player::attachNativeView()
{
    // Does nothing when a layer is already attached, so open(), start() and a change of file name
    // can all call it. A player that is always buffered gets no native view.
    if (m_movie_player == nullptr || (getFlags() & kTQPlayerFlagAlwaysBuffer) != 0 || getNativeLayer() != nullptr)
        return;
    void *t_view = TQPlatformMoviePlayerGetNativeView(m_movie_player);
    if (t_view != nullptr)
        (void)setNativeLayer(t_view);
}

void TQWin32Player::detachNativeView()
{
    if (m_movie_player != nullptr)
        (void)setNativeLayer(nullptr);
}

TQRectangle TQWin32Player::mapRectToView(const TQRectangle &rect) const
{
    bool t_border = (getFlags() & kTQObjectFlagShowBorder) != 0;
    return TQWin32PlayerMovieArea(rect, (getFlags() & kTQPlayerFlagShowController) != 0,
                                  t_border ? getBorderWidth() : 0);
}

void TQWin32Player::setRect(const TQRectangle &rect)
{
    TQControl::setRect(rect);
}

// ---- preparing ----

void TQWin32Player::resizeToMovie()
{
    TQRectangle t_movie{0, 0, 0, 0};
    TQPlatformMoviePlayerGetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyMovieRect,
                                     kTQPlatformPropertyTypeRectangle, &t_movie);
    // The natural size is recorded before the lock is tested, so a locked player learns it too but
    // keeps its rectangle.
    m_natural_width = t_movie.width;
    m_natural_height = t_movie.height;
    if ((getFlags() & kTQControlFlagLockLocation) != 0)
        return;
    bool t_border = (getFlags() & kTQObjectFlagShowBorder) != 0;
    TQRectangle t_old = getRect();
    TQRectangle t_new = TQWin32PlayerFitToMovie(t_old, t_movie.width, t_movie.height,
                                                (getFlags() & kTQPlayerFlagShowController) != 0,
                                                t_border ? getBorderWidth() : 0);
    if (t_new.x != t_old.x || t_new.y != t_old.y || t_new.width != t_old.width || t_new.height != t_old.height)
    {
        // An open object is resized through its layer, a closed one by setting the rectangle
        // alone.
        if (getOpenCount() != 0)
            layerSetRect(t_new, true);
        else
            TQControl::setRect(t_new);
        geometryChanged(getRect());
    }
}

bool TQWin32Player::prepare()
{
    // A second call costs nothing, so every path that needs the movie may call this. A player that
    // is not open cannot be prepared, because the movie needs the stack's window as its parent.
    if (isPrepared())
        return true;
    if (getOpenCount() == 0)
        return false;
    TQStack *t_stack = getStackObject();
    // A playback object left from an earlier attempt is used again; only a missing one is created.
    if (m_movie_player == nullptr &&
        (!TQPlatformMoviePlayerCreate(getDontUseQT(), m_movie_player) || m_movie_player == nullptr))
    {
        m_movie_player = nullptr;
        return false;
    }
    if (t_stack == nullptr ||
        !TQPlatformMoviePlayerSetNativeParentView(m_movie_player, reinterpret_cast<void *>(t_stack->getWindow())))
        return false;
    ReleaseIf(m_resolved_file_name);
    TQStringRef t_resolved = nullptr;
    bool t_resolves = !Empty(getFileName()) && resolveFilePath(getFileName(), t_resolved);
    // Either way the member ends up owning one reference, the resolved string's or one added to
    // the shared empty string, so ReleaseIf can treat both alike.
    m_resolved_file_name = t_resolves ? t_resolved : TQValueRetain(kTQEmptyString);
    TQStringRef t_name = m_resolved_file_name;
    TQPlatformMoviePlayerSetProperty(m_movie_player,
                                     TQWin32PlayerIsAddress(t_name) ? kTQPlatformMoviePlayerPropertyURL
                                                                    : kTQPlatformMoviePlayerPropertyFilename,
                                     kTQPlatformPropertyTypeString, &t_name);
    // An empty name is a success, but the prepared state stays off. That is why start() tests the
    // name again after calling this.
    if (Empty(getFileName()))
        return true;
    TQRectangle t_movie{0, 0, 0, 0};
    TQPlatformMoviePlayerGetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyMovieRect,
                                     kTQPlatformPropertyTypeRectangle, &t_movie);
    if (isInvalidFileName() || !t_resolves)
    {
        // The failure is reported through the result, as callers such as open() ignore the return
        // value. The prepared state stays off, so a later call tries again.
        SetResult("could not create movie reference");
        return false;
    }
    resizeToMovie();
    setPlatformTime(kTQPlatformMoviePlayerPropertyCurrentTime, m_last_time);
    setPlatformBool(kTQPlatformMoviePlayerPropertyLoop, (getFlags() & kTQPlayerFlagLooping) != 0);
    setPlatformBool(kTQPlatformMoviePlayerPropertyShowSelection, (getFlags() & kTQPlayerFlagShowSelection) != 0);
    setPlatformBool(kTQPlatformMoviePlayerPropertyMirrored, getMirrored());
    setRate(0.0);
    // Passing false keeps selectionChanged from being sent while the movie is only being set up.
    applySelection(false);
    setPlatformBool(kTQPlatformMoviePlayerPropertyOnlyPlaySelection, (getFlags() & kTQPlayerFlagPlaySelection) != 0);
    parseCallbacks();
    setPlatformBool(kTQPlatformMoviePlayerPropertyOffscreen, (getFlags() & kTQPlayerFlagAlwaysBuffer) != 0);
    redrawAll();
    // This has to come before setLoudness(), which does nothing until the prepared state is set.
    // The movie starts out paused, so the first setPause(false) sends playStarted.
    setState(true, kTQPlayerStatePrepared | kTQPlayerStatePaused);
    setLoudness();
    SetResult("");
    return true;
}

bool TQWin32Player::start()
{
    if (!prepare() || Empty(getFileName()))
        return false;
    attachNativeView();
    (void)setPause(false);
    return true;
}

bool TQWin32Player::setPause(bool pause)
{
    if (!isPrepared())
        return false;
    // Done before the playback object is tested, so pausing ends a recording in any case.
    if (pause)
        stopSelectionRecording();
    if (m_movie_player == nullptr)
        return false;
    if (!pause)
    {
        setPlaySelection((getFlags() & kTQPlayerFlagPlaySelection) != 0 && !isRecordingSelection());
        // The rate is taken from the platform, so a rate set while paused is the one playback
        // starts with.
        setRate(getPlatformRate());
        TQPlatformMoviePlayerStart(m_movie_player, getRate());
    }
    else
    {
        TQPlatformMoviePlayerStop(m_movie_player);
        setRate(0.0);
    }
    // A message is sent only when the state changes: pausing twice sends playPaused once.
    bool t_was_paused = (getState() & kTQPlayerStatePaused) != 0;
    if (t_was_paused && !pause)
        sendNow("playStarted");
    else if (!t_was_paused && pause)
        sendNow("playPaused");
    // The message may have closed the movie.
    if (isPrepared())
        setState(pause, kTQPlayerStatePaused);
    redrawController();
    return true;
}

void TQWin32Player::playFromController()
{
    // A paused movie starts again at the normal rate.
    if (!isPrepared() || isPaused())
    {
        setRate(1.0);
        if (m_movie_player != nullptr)
            setPlatformRate(1.0);
    }
    // A paused movie gives setPause(false) and plays, a playing one gives setPause(true) and
    // pauses. One that is not prepared goes through start(), which prepares it first.
    if (isPrepared())
        (void)setPause(!isPaused());
    else
        (void)start();
}

void TQWin32Player::stepForward()
{
    if (isPrepared() && m_movie_player != nullptr)
        TQPlatformMoviePlayerStep(m_movie_player, 1);
}

void TQWin32Player::stepBackward()
{
    if (isPrepared() && m_movie_player != nullptr)
        TQPlatformMoviePlayerStep(m_movie_player, -1);
}

bool TQWin32Player::stop()
{
    // The remembered size is dropped even when the player was not prepared and nothing else is
    // done.
    m_natural_width = 0;
    m_natural_height = 0;
    if (!isPrepared())
        return false;
    stopSelectionRecording();
    // Cleared before the playback object is stopped, so setPause() and the other calls that need a
    // prepared player refuse from here on.
    setState(false, kTQPlayerStatePrepared | kTQPlayerStatePaused);
    // The next prepare() therefore begins at the start of the movie.
    m_last_time = 0;
    if (m_movie_player != nullptr)
    {
        TQPlatformMoviePlayerStop(m_movie_player);
        (void)setNativeLayer(nullptr);
    }
    redrawController();
    removeTemporaryFile();
    // A player made by the play command goes away with its movie. This comes last, since the
    // object may not outlive it; close() checks for that.
    if (isPlayCommandPlayer() && deleteObject(false))
        scheduleDeletion(false);
    return true;
}

bool TQWin32Player::refusesFileName(TQStringRef name)
{
    TQStringRef t_resolved = nullptr;
    bool t_resolves = !Empty(name) && resolveFilePath(name, t_resolved);
    ReleaseIf(t_resolved);
    // Refuses only the name already in place, and only when it cannot be resolved. If "a.mov" is
    // set and missing, setting "a.mov" again is refused, but a missing "b.mov" is accepted and
    // prepare() then reports the failure. Case counts, so "A.mov" is a different name.
    return !Empty(getFileName()) && !Empty(name) && !t_resolves &&
           TQStringIsEqualTo(name, getFileName(), kTQStringCompareExact);
}

void TQWin32Player::setFileNameProperty(TQStringRef name)
{
    if (refusesFileName(name))
        return;
    (void)stop();
    // The old selection is in the old movie's times, so it is dropped before the new name is
    // stored and prepared.
    setStartTime(kTQPlayerTimeNone);
    setEndTime(kTQPlayerTimeNone);
    TQPlayer::setFileNameStored(Empty(name) ? nullptr : name);
    (void)prepare();
    attachNativeView();
    redrawIfOpen();
}

// ---- object operations ----

void TQWin32Player::open()
{
    TQControl::open();
    (void)prepare();
    attachNativeView();
}

void TQWin32Player::close()
{
    TQControl::close();
    if ((m_controller_state & kTQWin32ControllerVolumeOpen) != 0)
        TQWin32PlayerClosePopups(this);
    // The object can be open more than once. The movie is kept until the last close.
    if (getOpenCount() != 0)
        return;
    setState(true, kTQWin32PlayerStateClosing);
    // stop() may delete this object. The retained handle outlives it and shows whether it is still
    // there.
    TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    (void)stop();
    bool t_alive = t_handle == nullptr || t_handle->get() != nullptr;
    if (t_handle != nullptr)
        t_handle->release();
    // No member may be touched past this point once the object is gone.
    if (!t_alive)
        return;
    setState(false, kTQWin32PlayerStateClosing);
    (void)setNativeLayer(nullptr);
    // The native view comes from the movie player, so it is taken out of the layer before the
    // player is released.
    releaseMoviePlayer();
}

void TQWin32Player::select()
{
    TQControl::select();
    // Offscreen makes draw() fill the movie area in black, so a selected player is painted with
    // the other objects. deselect() turns it off again only in the browse tool and without the
    // always-buffer flag.
    if (m_movie_player != nullptr)
        setPlatformBool(kTQPlatformMoviePlayerPropertyOffscreen, true);
}

void TQWin32Player::deselect()
{
    TQControl::deselect();
    if (m_movie_player != nullptr)
        setPlatformBool(kTQPlatformMoviePlayerPropertyOffscreen,
                        (getFlags() & kTQPlayerFlagAlwaysBuffer) != 0 || getStackTool() != kTQToolBrowse);
}

void TQWin32Player::toolChanged(uint32_t tool)
{
    // Every tool except browse and help pauses the movie, and this is done before the base class
    // handles the change.
    if (tool != kTQToolBrowse && tool != kToolHelp)
        (void)setPause(true);
    TQControl::toolChanged(tool);
}

bool TQWin32Player::keyDown(TQStringRef text, uint32_t key)
{
    bool t_shift = (g_modifier_state & kKeyStateShift) != 0;
    if (isPrepared())
    {
        if (t_shift)
        {
            // Shift and space start recording a selection. It goes on until Shift is seen to be up
            // at a time change, or until the player pauses.
            if (key == ' ')
                startSelectionRecording();
        }
        else if (key == ' ' || key == kTQKeyReturn)
            (void)setPause(!isPaused());
        else if (key == kTQKeyLeft || key == kTQKeyRight)
        {
            // The step is made first and a playing movie is paused after it, so an arrow key
            // leaves the movie standing.
            if (key == kTQKeyLeft)
                stepBackward();
            else
                stepForward();
            if (!isPaused())
                (void)setPause(true);
        }
        redrawController();
    }
    // The base class gets the key after the player has acted on it, but not while Shift is held or
    // messages are refused. The key counts as handled in every case.
    if (!t_shift && (getState() & kTQObjectStateRefuseMessages) == 0)
        (void)TQControl::keyDown(text, key);
    return true;
}

bool TQWin32Player::mouseMove(int16_t x, int16_t y)
{
    if (!TQPlayer::mouseMove(x, y))
        return false;
    // The controller follows the mouse only while the button is held.
    if ((getState() & kTQControlStatePressed) != 0)
        controllerMouseMove(x, y);
    return true;
}

void TQWin32Player::pressWithBrowseTool()
{
    if ((g_modifier_state & kKeyStateShift) != 0)
        controllerMouseDownShift(getLastMouseX(), getLastMouseY());
    else
        controllerMouseDown(getLastMouseX(), getLastMouseY());
    // Starts the repeat tick for a held button. timer() sets it again after each tick until
    // releaseWithBrowseTool() cancels it.
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), TQNAME("internal"), g_blinkrate);
}

void TQWin32Player::releaseWithBrowseTool()
{
    // Cancelled before the release is handled, so no further tick acts on a part that has been let
    // go.
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        g_ui_driver->cancelMessage(getHandle(), TQNAME("internal"), nullptr);
    controllerMouseUp();
}

bool TQWin32Player::mouseDoubleDown(uint16_t button)
{
    // Only a double click on the controller bar is treated here, its second press acting as one
    // more press. In the pointer tool it goes to the base class, and in other tools it is
    // swallowed.
    if (controllerHitTest(getLastMouseX(), getLastMouseY()) == kTQPlayerControllerPartNone)
        return TQControl::mouseDoubleDown(button);
    uint32_t t_tool = getStackTool();
    if (button == 1 && t_tool == kTQToolBrowse)
    {
        if ((g_modifier_state & kKeyStateShift) != 0)
            controllerMouseDownShift(getLastMouseX(), getLastMouseY());
        else
            controllerMouseDown(getLastMouseX(), getLastMouseY());
    }
    else if (t_tool == kTQToolPointer)
        return TQControl::mouseDoubleDown(button);
    return true;
}

bool TQWin32Player::mouseDoubleUp(uint16_t button)
{
    if (controllerHitTest(getLastMouseX(), getLastMouseY()) == kTQPlayerControllerPartNone)
        return TQControl::mouseDoubleUp(button);
    uint32_t t_tool = getStackTool();
    if (button == 1 && t_tool == kTQToolBrowse)
        controllerMouseUp();
    else if (t_tool == kTQToolPointer)
        return TQControl::mouseDoubleUp(button);
    return true;
}

void TQWin32Player::timer(TQNameRef message, TQParameter *parameters)
{
    if (TQNameIsEqualToCaseless(message, TQNAME("playStarted")))
    {
        setState(false, kTQPlayerStatePaused);
        redrawController();
    }
    else if (TQNameIsEqualToCaseless(message, kTQPlayStoppedName))
    {
        // The end of the movie reaches the paused state here, since handleFinished() only posts
        // the message.
        setState(true, kTQPlayerStatePaused);
        redrawController();
        stopSelectionRecording();
        if (isPlayCommandPlayer())
        {
            (void)stop();
            // stop() may have deleted this player, so the base class is not called.
            return;
        }
    }
    else if (TQNameIsEqualToCaseless(message, TQNAME("playPaused")))
    {
        setState(true, kTQPlayerStatePaused);
        redrawController();
        stopSelectionRecording();
    }
    else if (TQNameIsEqualToCaseless(message, TQNAME("currentTimeChanged")))
    {
        if (parameters != nullptr)
        {
            // Clearing the mark lets the next time change be queued. The parameter is filled again
            // with the time now, so a message that waited reports the current position, not the
            // one it was queued with.
            setState(false, kTQWin32PlayerStateTimePending);
            (void)parameters->setReal(double(getCurrentTime()));
        }
    }
    else if (TQNameIsEqualToCaseless(message, TQNAME("internal")))
    {
        controllerRepeatTick();
        if (g_ui_driver != nullptr && getHandle() != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), TQNAME("internal"), g_blinkrate);
    }
    TQControl::timer(message, parameters);
}

// ---- drawing ----

void TQWin32Player::draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite)
{
    // When the layer cannot be begun, nothing is drawn and no layer is ended. An isolated draw
    // neither begins nor ends one.
    if (!isolated && !beginDrawLayer(context, sprite, getRect(), false))
        return;
    if (isLoaded())
    {
        bool t_offscreen = false;
        TQPlatformMoviePlayerGetProperty(m_movie_player, kTQPlatformMoviePlayerPropertyOffscreen,
                                         kTQPlatformPropertyTypeBool, &t_offscreen);
        if (t_offscreen)
        {
            // Frames are not handed out by the Windows movie player: the
            // movie area is black in their place.
            context->setForeground(context->getBlack());
            context->fillRect(mapRectToView(getRect()), false);
        }
    }
    if ((getFlags() & kTQPlayerFlagShowController) != 0)
        drawController(context);
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
    {
        if ((getFlags() & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, getRect(), 2, getBorderWidth());
        else
            drawBorder(context, getRect(), getBorderWidth());
    }
    (void)dirty;
    if (!isolated)
        context->endLayer();
}

// ---- the properties only this program has ----

namespace
{

TQWin32Player *PlayerOf(const TQPropertyTarget &target)
{
    return static_cast<TQWin32Player *>(target.object);
}

void SetFileName(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_name = *static_cast<const TQStringRef *>(native);
    // setFileNameProperty() makes the same test but returns silently, so it is made here first to
    // raise the script error.
    if (PlayerOf(target)->refusesFileName(t_name))
    {
        ctxt.throwUserError(TQSTR("could not create movie reference"));
        return;
    }
    PlayerOf(target)->setFileNameProperty(t_name);
}

void SetCurrentTime(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQWin32Player *t_player = PlayerOf(target);
    // Passing false means that setting the property sends no currentTimeChanged. The redraw that
    // would have come with it is done below.
    t_player->setCurrentTime(TQPlayerTimeFromNumber(*static_cast<const double *>(native)), false);
    if (t_player->getOpenCount() == 0)
        return;
    // Without a native view the object draws the movie area itself, so all of it is redrawn; with
    // one, the bar is enough.
    if (t_player->isLoaded() && t_player->getNativeLayer() == nullptr)
        t_player->layerRedrawAll();
    else
        t_player->redrawController();
}

void GetCurrentTime(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = double(PlayerOf(target)->getCurrentTime());
}

void GetLoadedTime(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = double(PlayerOf(target)->getLoadedTime());
}

void GetMediaTypes(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // Without a playback object the set is empty.
    uint32_t t_types = 0;
    TQWin32Player *t_player = PlayerOf(target);
    if (t_player->getMoviePlayer() != nullptr)
        TQPlatformMoviePlayerGetProperty(t_player->getMoviePlayer(), kTQPlatformMoviePlayerPropertyMediaTypes,
                                         kTQPlatformPropertyTypeMediaTypes, &t_types);
    *static_cast<uint32_t *>(r_native) = t_types;
}

void GetStatus(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQWin32Player *t_player = PlayerOf(target);
    *static_cast<int32_t *>(r_native) =
        TQWin32PlayerStatusFor(t_player->getLoadedTime(), t_player->getDuration(), t_player->isPaused());
}

void GetMirrored(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = PlayerOf(target)->getMirrored();
}

void SetMirrored(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    PlayerOf(target)->setMirrored(*static_cast<const bool *>(native));
}

// The number beside a name is the value GetStatus returns for it, so 2 reads as "playing". The
// count in kStatusType must match the number of rows.
const TQEnumPropertyTypeEntry kStatusNames[] = {
    {"", 0, 0}, {"loading", 1, 0}, {"playing", 2, 0}, {"paused", 3, 0}};
const TQEnumPropertyType kStatusType = {"Multimedia.Status", 4, kStatusNames};

using tq_property_entries::Entry;

void GetFileName(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // The caller receives a reference of its own, also for the shared empty string that stands in
    // for a missing name.
    TQStringRef t_name = PlayerOf(target)->getFileName();
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_name != nullptr ? t_name : kTQEmptyString);
}

// Entries without a setter can only be read: loadedTime, mediaTypes and status come from the
// movie.
const TQPropertyInfo kWindowsEntries[] = {
    Entry(kTQPropertyFileName, kTQPropertyTypeString, GetFileName, SetFileName),
    Entry(kTQPropertyCurrentTime, kTQPropertyTypeDouble, GetCurrentTime, SetCurrentTime),
    Entry(kTQPropertyLoadedTime, kTQPropertyTypeDouble, GetLoadedTime),
    Entry(kTQPropertyMediaTypes, kTQPropertyTypeSet, GetMediaTypes, nullptr, &kTQPlayerMediaTypesType),
    Entry(kTQPropertyStatus, kTQPropertyTypeEnum, GetStatus, nullptr, &kStatusType),
    Entry(kTQPropertyMirrored, kTQPropertyTypeBool, GetMirrored, SetMirrored),
};

// Links to the general player table, so only what differs on Windows is listed. The count is
// worked out from the array and follows when an entry is added.
const TQPropertyTable kWindowsPlayerTable = {&kTQPlayerPropertyTable,
                                             uint32_t(sizeof(kWindowsEntries) / sizeof(kWindowsEntries[0])),
                                             kWindowsEntries};

}  // namespace

const TQPropertyTable *TQWin32Player::getPropertyTable() const
{
    return &kWindowsPlayerTable;
}
