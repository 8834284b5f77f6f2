// Players: preparing, playing and stopping through the platform's back end,
// the pointer by tool, the placeholder drawing, the record and the list of
// players whose back end runs a child.
#include "engine/objects/media/player.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/media/platform-player.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/ui-driver.h"
#include "engine/runtime/url-path-helpers.h"
#include "engine/script/exec-context.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/real-integer.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cmath>
#include <initializer_list>
#include <new>

TQPlayer *g_template_player = nullptr;

namespace
{

// mouseDown and mouseUp compare these tool numbers with the answer of getStackTool.
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolEdit = 22;
// The next two are bits tested against getState.
constexpr uint32_t kStateRefusesMessages = 0x1;
constexpr uint32_t kStateHandlesMouse = 0x80000000;
constexpr uint16_t kLookMotif = 2;

// Head of a list threaded through each player's m_next, the one linked last coming first. Every
// link, this one included, owns one reference to the handle it names: linkFirst takes it and
// unlink gives it back.
TQObjectHandle *s_first_player = nullptr;
TQPlayerFactory s_factory = nullptr;

// Answers null for a null handle, for one whose object is gone and for an object of another type.
// A list walk therefore ends at the first such handle.
TQPlayer *PlayerOf(TQObjectHandle *handle)
{
    TQObject *t_object = handle != nullptr ? handle->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypePlayer ? static_cast<TQPlayer *>(t_object)
                                                                            : nullptr;
}

// Takes the variable by reference and nulls it, so a second call on it does nothing and a new
// value can be stored over it.
void ReleaseIf(TQStringRef &x_string)
{
    if (x_string != nullptr)
        TQValueRelease(x_string);
    x_string = nullptr;
}


bool HasUrlPrefix(TQStringRef name)
{
    for (const char *t_prefix : {"http://", "https://", "ftp://", "file://"})
        if (TQStringBeginsWithCString(name, t_prefix, kTQStringCompareCaseless))
            return true;
    return false;
}

}  // namespace

int32_t TQPlayerRateToRecord(double rate)
{
    // Scales rates from -10 to 10 over the range of a 32-bit integer: 1.0 becomes 214748364.7 and
    // is truncated to 214748364.
    return TQRealTruncateToInteger(rate / 10.0 * 2147483647.0);
}

double TQPlayerRateFromRecord(int32_t value)
{
    // The inverse of TQPlayerRateToRecord, short of what truncation lost: 214748364 comes back as
    // about 0.999999997, so do not compare a loaded rate with 1.0 exactly.
    return value * 10.0 / 2147483647.0;
}

void TQPlayerSetFactory(TQPlayerFactory factory)
{
    // Null brings back plain TQPlayer objects, which TQPlayerCreate makes when no factory is set.
    s_factory = factory;
}

TQPlayer *TQPlayerCreate()
{
    // May answer null: the nothrow form of new reports lack of memory that way instead of by an
    // exception.
    return s_factory != nullptr ? s_factory() : new (std::nothrow) TQPlayer;
}

// ---- life ----

TQPlayer::TQPlayer()
{
    // Lets mouseDown give the player the keyboard focus.
    setFlag(true, kTQObjectFlagTraversalOn);
    TQRectangle t_rect = getRect();
    t_rect.width = 128;
    t_rect.height = 128;
    // Calls the TQObject version directly: a new player has no back end whose window would need to
    // follow.
    TQObject::setRect(t_rect);
}

// The strings are retained, not duplicated, so both players share them and each releases its own
// reference.
TQPlayer::TQPlayer(const TQPlayer &source)
    : TQControl(source),
      TQPlayerOperations(),
      m_file_name(source.m_file_name != nullptr ? TQValueRetain(source.m_file_name) : nullptr),
      m_rate(source.m_rate),
      m_start_time(source.m_start_time),
      m_end_time(source.m_end_time),
      m_callbacks(source.m_callbacks != nullptr ? TQValueRetain(source.m_callbacks) : nullptr),
      m_loudness(source.m_loudness)
{
    // The copy has opened no movie. If the prepared bit came over from the source, prepare would
    // return at once and the copy's movie would not be opened.
    setState(false, kTQPlayerStatePrepared | kTQPlayerStatePaused);
}

TQPlayer::~TQPlayer()
{
    // Must come first: a list walk ends at a handle whose object is gone, so an entry left behind
    // would hide all players after it.
    unlink();
    if (m_print_frame != nullptr)
        TQGImageRelease(m_print_frame);
    // Deleting the back end also covers a player that was not closed before; a null pointer is
    // allowed here.
    delete m_back_end;
    ReleaseIf(m_file_name);
    ReleaseIf(m_callbacks);
}

TQControl *TQPlayer::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQPlayer *t_copy = new (std::nothrow) TQPlayer(*this);
    // Null means out of memory, and the caller has to check for it.
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

void TQPlayer::setupForPlayCommand(TQStringRef name, TQStringRef file_name, bool delete_file)
{
    TQNameRef t_name = nullptr;
    // A null or empty name, or one that cannot be made, falls through to the empty name, so the
    // player does not keep an earlier one.
    if (name != nullptr && !TQStringIsEmpty(name) && TQNameCreate(name, t_name))
    {
        setName(t_name);
        TQValueRelease(t_name);
    }
    else
        setName(kTQEmptyName);
    ReleaseIf(m_file_name);
    m_file_name = file_name != nullptr ? TQValueRetain(file_name) : nullptr;
    // This mark changes the player's end: stop sends its message to the card and then deletes the
    // player, and saveRecord writes nothing for it. With delete_file set, stopping also deletes
    // the file.
    m_play_command = true;
    m_delete_file = delete_file;
}

// Only stores the name. setFileNameProperty is the one that stops the old movie and prepares the
// new one.
void TQPlayer::setFileNameStored(TQStringRef name)
{
    ReleaseIf(m_file_name);
    m_file_name = name != nullptr ? TQValueRetain(name) : nullptr;
}

void TQPlayer::setCallbacks(TQStringRef callbacks)
{
    ReleaseIf(m_callbacks);
    m_callbacks = callbacks != nullptr ? TQValueRetain(callbacks) : nullptr;
}

// ---- the list ----

void TQPlayer::unlink()
{
    // Without a handle the player cannot be on the list, as linkFirst refuses such players.
    TQObjectHandle *t_own = getHandle();
    if (t_own == nullptr)
        return;
    if (s_first_player == t_own)
    {
        // The head takes over the reference that m_next owned, so only the player's own is
        // released. Nulling m_next keeps that reference from having two owners.
        s_first_player = m_next;
        m_next = nullptr;
        t_own->release();
        return;
    }
    // The list runs one way, so the player in front is found by walking from the head. A player
    // that is not listed falls through with nothing changed, which makes calling this twice
    // harmless.
    for (TQPlayer *t_player = PlayerOf(s_first_player); t_player != nullptr; t_player = PlayerOf(t_player->m_next))
        if (t_player->m_next != nullptr && t_player->m_next == t_own)
        {
            t_player->m_next = m_next;
            m_next = nullptr;
            t_own->release();
            return;
        }
}

void TQPlayer::linkFirst()
{
    if (getHandle() == nullptr)
        return;
    // Taking the player out first keeps it on the list once; preparing it again moves it to the
    // front.
    unlink();
    // The old head's reference moves into m_next unchanged; the one new reference is for the
    // player's own handle.
    m_next = s_first_player;
    s_first_player = getHandle()->retain();
}

TQPlayer *TQPlayerListFirst()
{
    return PlayerOf(s_first_player);
}

TQPlayer *TQPlayerListNext(TQPlayer *player)
{
    // unlink nulls the next handle, so a walk that goes on from a player just removed ends there.
    return PlayerOf(player->getNextHandle());
}

void TQPlayerListUpdateForStack(TQStack *stack, TQDrawContext *context)
{
    // A null stack means the players of all stacks.
    for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
        if (stack == nullptr || t_player->getStackObject() == stack)
            t_player->syncWithStack(context);
}

void TQPlayer::syncWithStack(TQDrawContext *context)
{
    // The old picture goes in every case, so a call with a null context does nothing but drop it.
    if (m_print_frame != nullptr)
        TQGImageRelease(m_print_frame);
    m_print_frame = nullptr;
    TQStack *t_stack = getStackObject();
    // A picture is taken only while a child runs, since otherwise there is no movie on the screen
    // to copy.
    if (context == nullptr || t_stack == nullptr || getProcessId() <= 0 || g_ui_driver == nullptr)
        return;
    // The child draws the movie into its window, out of the engine's reach:
    // the screen holds the only picture of it.
    TQImageBitmap *t_shot = g_ui_driver->snapshot(t_stack->cardRectToGlobalRect(getRect()), 0);
    if (t_shot == nullptr)
        return;
    // The image is a copy, which is why the bitmap can be destroyed right after. On failure
    // m_print_frame stays null and draw fills the rectangle instead.
    if (!TQImageBitmapCopyAsImage(t_shot, true, m_print_frame))
        m_print_frame = nullptr;
    TQImageBitmapDestroy(t_shot);
}

TQPlayer *TQPlayerFindByName(TQStringRef name)
{
    // Searches only listed players and ignores case. When two share a name, the one linked last is
    // found.
    for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
        if (t_player->getName() != nullptr &&
            TQStringIsEqualTo(TQNameGetString(t_player->getName()), name, kTQStringCompareCaseless))
            return t_player;
    return nullptr;
}

TQPlayer *TQPlayerFindById(uint32_t id)
{
    // Only the low 16 bits of the id count: 65538 finds the player whose alternate id is 2.
    for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
        if (t_player->getAltId() == (id & 0xFFFF))
            return t_player;
    return nullptr;
}

void TQPlayerListSetLoudness(uint16_t loudness)
{
    for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
        t_player->setGlobalLoudness(loudness);
}

void TQPlayerListCloseForStack(TQStack *stack)
{
    // Closing may stop a player, which leaves the list: the walk starts over
    // after each one that goes.
    bool t_again = true;
    while (t_again)
    {
        t_again = false;
        // The open count is part of the test because a closed player may still be listed; without
        // it the outer loop could go on for ever.
        for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
            if (t_player->getStackObject() == stack && t_player->getOpenCount() != 0)
            {
                t_player->close();
                t_again = true;
                break;
            }
    }
}

void TQPlayerChildEnded(TQPlayer *player)
{
    // Stopping a player of the play command may delete it, so the handle is kept by a reference of
    // its own and the player is not used afterwards.
    TQObjectHandle *t_handle = player->getHandle() != nullptr ? player->getHandle()->retain() : nullptr;
    // The child is gone before anything else runs, so that nothing talks to
    // it while the messages are handled.
    player->releaseProcess();
    // A player of the play command is stopped on the spot. For any other the message is queued for
    // the current time, and timer handles it when it arrives.
    if (player->isPlayCommandPlayer())
        (void)player->stop();
    else if (g_ui_driver != nullptr && t_handle != nullptr)
        (void)g_ui_driver->addMessage(t_handle, kTQPlayStoppedName, TQEngineClockNow(), nullptr);
    if (t_handle != nullptr)
        t_handle->release();
}

int32_t TQPlayer::getProcessId() const
{
    if (m_back_end == nullptr)
        return 0;
    // The back end's -1 and the lack of a back end both become 0, so callers need to test only for
    // a positive number.
    int32_t t_pid = m_back_end->getProcessId();
    return t_pid > 0 ? t_pid : 0;
}

void TQPlayer::releaseProcess()
{
    if (m_back_end != nullptr)
        m_back_end->processEnded();
}

// ---- preparing and playing ----

bool TQPlayer::resolveFilePath(TQStringRef name, TQStringRef &r_path)
{
    // On true the caller owns a reference in r_path; on false r_path is left alone.
    if (name == nullptr || TQStringIsEmpty(name))
        return false;
    // Absolute paths and URLs are accepted as they stand, without a look at whether anything
    // exists there.
    if (TQPathIsAbsolute(name) || HasUrlPrefix(name))
    {
        r_path = TQValueRetain(name);
        return true;
    }
    TQStack *t_stack = getStackObject();
    TQStringRef t_path = nullptr;
    // The stack's own lookup comes before the current folder, so a file found by both is taken
    // from the stack's. Either result counts only if it exists.
    if (t_stack != nullptr && t_stack->resolveFilePath(name, t_path))
    {
        if (TQSystemFileOrFolderExists(t_path, true))
        {
            r_path = t_path;
            return true;
        }
        // Released and nulled before the second lookup writes to the same variable.
        ReleaseIf(t_path);
    }
    if (t_stack != nullptr && t_stack->resolveFilePathFromCurrentFolder(name, t_path))
    {
        if (TQSystemFileOrFolderExists(t_path, true))
        {
            r_path = t_path;
            return true;
        }
        ReleaseIf(t_path);
    }
    return false;
}

bool TQPlayer::prepare()
{
    if ((getState() & kTQPlayerStatePrepared) != 0)
        return true;
    // No file is not a failure, but the prepared bit stays clear. start then goes on to setPause,
    // which answers false.
    if (m_file_name == nullptr || TQStringIsEmpty(m_file_name))
        return true;
    // A closed player opens no movie, so a file name set on it is only remembered.
    if (getOpenCount() == 0)
        return false;
    // Made when first needed and kept after stop, so preparing again reuses it. close is what
    // deletes it.
    if (m_back_end == nullptr)
        m_back_end = TQPlatformPlayerCreate();
    TQStack *t_stack = getStackObject();
    if (m_back_end == nullptr || t_stack == nullptr)
        return false;
    TQStringRef t_resolved = t_stack->resolveExistingFilePath(m_file_name);
    char *t_native = nullptr;
    uindex_t t_length = 0;
    // Each step runs only if the one before it worked, so open is not reached with a null path.
    bool t_opened = t_resolved != nullptr && TQStringConvertToSysString(t_resolved, t_native, t_length) &&
                    m_back_end->open(t_native, t_stack, getRect());
    // The path is gone once open has returned, so a back end that needs it later must hold a copy.
    TQMemoryDeallocate(t_native);
    ReleaseIf(t_resolved);
    if (!t_opened)
        return false;
    // Both bits are set together because open shows the movie paused.
    setState(true, kTQPlayerStatePrepared | kTQPlayerStatePaused);
    // Joins the list only when a movie window exists; stop takes the player off again.
    if (TQPlatformPlayerHasRecentWindow())
        linkFirst();
    return true;
}

bool TQPlayer::start()
{
    if (!prepare())
        return false;
    // The movie opens paused, so starting it is the same as lifting the pause.
    return setPause(false);
}

bool TQPlayer::setPause(bool pause)
{
    // Fails on a player that is not prepared; start is the call that prepares first.
    if ((getState() & kTQPlayerStatePrepared) == 0)
        return false;
    if (m_back_end != nullptr)
        m_back_end->setPlaying(!pause);
    setState(pause, kTQPlayerStatePaused);
    return true;
}

bool TQPlayer::isPaused()
{
    // Follows the back end and not the state bit, so a movie that ended by itself counts as paused
    // once the back end no longer plays it.
    return m_back_end != nullptr && !m_back_end->isPlaying();
}

void TQPlayer::stepForward()
{
    if ((getState() & kTQPlayerStatePrepared) != 0 && m_back_end != nullptr)
        m_back_end->stepFrame();
}

void TQPlayer::stepBackward()
{
    // The back end has no call for a single frame backwards, so this jumps back five seconds while
    // stepForward moves one frame.
    if ((getState() & kTQPlayerStatePrepared) != 0 && m_back_end != nullptr)
        m_back_end->seekBy(-5);
}

bool TQPlayer::stop()
{
    // Also guards against nested calls: the bit is cleared below before any message goes out, so a
    // handler that calls stop again gets false.
    if ((getState() & kTQPlayerStatePrepared) == 0)
        return false;
    setState(false, kTQPlayerStatePrepared | kTQPlayerStatePaused);
    m_current_time = 0;
    // The back end is paused but kept, so its window remains until close deletes it.
    if (m_back_end != nullptr)
        m_back_end->pause();
    removeTemporaryFile();
    unlink();
    TQStringRef t_name = getName() != nullptr ? TQNameGetString(getName()) : kTQEmptyString;
    if (!m_play_command)
    {
        (void)TQObjectSendMessageWithString(this, kTQPlayStoppedName, t_name);
        // Nothing of the player is touched after the message, since the handler may have deleted
        // it.
        return true;
    }
    TQObject *t_card = getStackCurrentCard();
    // The string belongs to the player's name, which a handler might change, so it is held while
    // the message is handled.
    TQStringRef t_kept = TQValueRetain(t_name);
    if (t_card != nullptr)
        (void)TQObjectSendMessageWithString(t_card, kTQPlayStoppedName, t_kept);
    TQValueRelease(t_kept);
    // The deletion pool frees it once nothing runs on it any more.
    if (deleteObject(false))
        scheduleDeletion(false);
    return true;
}

void TQPlayer::removeTemporaryFile()
{
    // Does something only when setupForPlayCommand was told to delete the file.
    if (!m_delete_file || m_file_name == nullptr)
        return;
    (void)TQSystemDeleteFile(m_file_name);
    // The name goes with the file, so a later prepare does not try to open what has been deleted.
    ReleaseIf(m_file_name);
    m_delete_file = false;
}

uint64_t TQPlayer::getDuration()
{
    return m_back_end != nullptr ? m_back_end->getDuration() : 0;
}

uint64_t TQPlayer::getTimeScale()
{
    return m_back_end != nullptr ? m_back_end->getTimeScale() : 0;
}

uint64_t TQPlayer::getCurrentTime()
{
    return m_back_end != nullptr ? m_back_end->getCurrentPosition() : 0;
}

void TQPlayer::setCurrentTime(uint64_t time, bool)
{
    // The back end cannot seek to a byte position: the time is kept only.
    m_current_time = time;
}

void TQPlayer::setLooping(bool looping)
{
    if (m_back_end != nullptr)
        m_back_end->setLooping(looping);
}

void TQPlayer::setPlayRate()
{
    if (m_back_end != nullptr)
        m_back_end->setSpeed(m_rate);
    // A rate of 0 counts as paused and any other rate clears the bit, whether or not a back end
    // took the speed.
    setState(m_rate == 0.0, kTQPlayerStatePaused);
}

uint16_t TQPlayer::getLoudness()
{
    // Before the movie is prepared the stored value is the answer. Afterwards the back end is
    // asked and its answer stored, so reading the loudness can change m_loudness.
    if ((getState() & kTQPlayerStatePrepared) == 0)
        return m_loudness;
    if (m_back_end == nullptr)
        return 100;
    int32_t t_volume = m_back_end->getVolume();
    // Clamped before the cast, as a negative number would wrap round to a large one: -1 becomes 0
    // and 130 becomes 100.
    m_loudness = uint16_t(t_volume < 0 ? 0 : t_volume > 100 ? 100 : t_volume);
    return m_loudness;
}

void TQPlayer::setLoudness()
{
    if ((getState() & kTQPlayerStatePrepared) != 0 && m_back_end != nullptr)
        m_back_end->setVolume(m_loudness);
}

void TQPlayer::redrawIfOpen()
{
    if (getOpenCount() != 0 && (getFlags() & kTQObjectFlagVisible) != 0)
        layerRedrawAll();
}

void TQPlayer::setFileNameProperty(TQStringRef name)
{
    TQStringRef t_resolved = nullptr;
    // Only the yes or no matters here; prepare looks the path up again.
    bool t_resolves = resolveFilePath(name, t_resolved);
    ReleaseIf(t_resolved);
    // Setting the same name again is ignored only if it cannot be found. If it can, the movie is
    // reopened and its start and end times are lost.
    if (!t_resolves && m_file_name != nullptr && !TQStringIsEmpty(name) &&
        TQStringIsEqualTo(name, m_file_name, kTQStringCompareExact))
        return;
    (void)stop();
    // The times were positions in the old movie and mean nothing in the new one.
    m_start_time = kTQPlayerTimeNone;
    m_end_time = kTQPlayerTimeNone;
    ReleaseIf(m_file_name);
    m_file_name = name != nullptr ? TQValueRetain(name) : nullptr;
    (void)prepare();
    redrawIfOpen();
}

// ---- object operations ----

void TQPlayer::open()
{
    TQControl::open();
    // Runs after the base class has opened the control, since prepare refuses a player whose open
    // count is 0.
    if ((getFlags() & kTQPlayerFlagAlwaysBuffer) != 0)
        (void)prepare();
}

void TQPlayer::close()
{
    TQControl::close();
    // A control may be open more than once; only the last close stops the movie.
    if (getOpenCount() != 0)
        return;
    (void)stop();
    // Stopped, the movie would stay on the screen over whatever the window
    // shows next: its window and child go with the back end.
    delete m_back_end;
    // Nulled so that prepare makes a new back end when the player is opened again.
    m_back_end = nullptr;
}

void TQPlayer::removeReferences()
{
    // Each close lowers the open count, so the loop ends with the player fully closed.
    while (getOpenCount() != 0)
        close();
    (void)stop();
    TQControl::removeReferences();
}

void TQPlayer::setRect(const TQRectangle &rect)
{
    TQControl::setRect(rect);
    // The movie has a window of its own, which has to be moved along with the control.
    if (m_back_end != nullptr)
        m_back_end->setRect(rect);
}

void TQPlayer::setShowBorderProperty(TQExecContext &ctxt, const bool &on)
{
    TQControl::setShowBorderProperty(ctxt, on);
    // Passes the unchanged rectangle through setRect once more, so that the base class and the
    // back end both hear of the new border.
    setRect(getRect());
    redrawIfOpen();
}

void TQPlayer::setBorderWidthProperty(TQExecContext &ctxt, const uint16_t &width)
{
    TQControl::setBorderWidthProperty(ctxt, width);
    setRect(getRect());
    redrawIfOpen();
}

void TQPlayer::setVisibleProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    uint32_t t_before = getFlags();
    TQControl::setVisibleProperty(ctxt, part_id, on);
    // Comparing the flags before and after keeps hiding an already hidden player from stopping
    // anything. Showing it again does not restart the movie.
    if (getFlags() != t_before && !on)
        (void)stop();
}

bool TQPlayer::keyDown(TQStringRef text, uint32_t key)
{
    if ((getState() & kStateRefusesMessages) != 0)
        return false;
    return TQControl::keyDown(text, key);
}

bool TQPlayer::mouseMove(int16_t x, int16_t y)
{
    TQStack *t_stack = getStackObject();
    bool t_shown = (getFlags() & kTQObjectFlagVisible) != 0 || (t_stack != nullptr && t_stack->getShowInvisibles());
    // A disabled player ignores the pointer only under the browse tool; editing tools still reach
    // it.
    if (!t_shown || ((getFlags() & kTQObjectFlagDisabled) != 0 && getStackTool() == kTQToolBrowse))
        return false;
    return TQControl::mouseMove(x, y);
}

void TQPlayer::mouseLeave()
{
    TQStack *t_stack = getStackObject();
    if (t_stack != nullptr)
        t_stack->resetCursor(true);
    TQControl::mouseLeave();
}

bool TQPlayer::mouseDown(uint16_t button)
{
    // A second button pressed while one is held is refused until mouseUp clears the pressed bit.
    if ((getState() & kTQControlStatePressed) != 0 || (getFlags() & kTQObjectFlagDisabled) != 0)
        return false;
    // Leaves before the pressed bit is set, so in this state the base class handles the click
    // alone.
    if ((getState() & kStateHandlesMouse) != 0)
        return TQObject::mouseDown(button);
    setState(true, kTQControlStatePressed);
    TQStack *t_stack = getStackObject();
    // Focus is taken before mouseDown is sent, so the handler already finds the player focused.
    if ((getFlags() & kTQObjectFlagTraversalOn) != 0 && (getState() & kTQObjectStateFocused) == 0 &&
        t_stack != nullptr)
        t_stack->setKeyboardFocus(this);
    if (button == 2 || button == 3)
    {
        (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR(button == 2 ? "2" : "3"));
        return true;
    }
    if (button != 1)
        return true;
    uint32_t t_tool = getStackTool();
    if (t_tool == kTQToolBrowse)
    {
        pressWithBrowseTool();
        (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1"));
    }
    else if (t_tool == kTQToolPointer || t_tool == kToolEdit)
    {
        (void)startEditDrag(true);
        (void)setPause(true);
    }
    else if (t_tool != kToolHelp)
        return false;
    return true;
}

bool TQPlayer::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQControlStatePressed) == 0)
        return false;
    if ((getState() & kStateHandlesMouse) != 0)
        return TQObject::mouseUp(button, release);
    setState(false, kTQControlStatePressed);
    // A drag that grabbed the player ends here, without a mouseUp or mouseRelease message.
    if ((getState() & kTQControlStateGrabbed) != 0)
    {
        endGrab(button);
        return true;
    }
    // Decides between the two messages below: mouseUp for a release over the player, mouseRelease
    // for one outside it or when release is set.
    bool t_inside = !release && TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
    if (button == 1)
    {
        uint32_t t_tool = getStackTool();
        if (t_tool == kTQToolBrowse)
        {
            // The handle outlives the player, so asking it after the message tells whether the
            // player still exists.
            TQObjectHandle *t_handle = getHandle() != nullptr ? getHandle()->retain() : nullptr;
            (void)TQObjectSendMessageWithString(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName, TQSTR("1"));
            // The handler may have deleted the player.
            bool t_alive = t_handle != nullptr && t_handle->get() != nullptr;
            if (t_handle != nullptr)
                t_handle->release();
            if (t_alive)
                releaseWithBrowseTool();
        }
        else if (t_tool == kToolHelp)
            handleHelpKey();
        else if (t_tool == kTQToolPointer || t_tool == kToolEdit)
            endEditDrag(true, release);
        else
            return false;
        return true;
    }
    if (button == 2 || button == 3)
        (void)TQObjectSendMessageWithInteger(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName, button);
    return true;
}

void TQPlayer::timer(TQNameRef message, TQParameter *parameters)
{
    if (TQNameIsEqualToCaseless(message, kTQPlayStoppedName))
    {
        setState(true, kTQPlayerStatePaused);
        // The message ends with stop, which may delete the player, so it is not passed on to the
        // base class.
        if (m_play_command)
        {
            (void)stop();
            return;
        }
    }
    else if (TQNameIsEqualToCaseless(message, TQNAME("playPaused")))
        setState(true, kTQPlayerStatePaused);
    TQControl::timer(message, parameters);
}

void TQPlayer::draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite)
{
    // An isolated draw uses the context as it is. Otherwise a layer is begun, and the endLayer at
    // the bottom must match it, so do not return in between.
    if (!isolated && !beginDrawLayer(context, sprite, getRect(), false))
        return;
    if (g_lookandfeel == kLookMotif && (getState() & kTQObjectStateFocused) != 0 && (getOptionBits() & 4) == 0)
        drawFocusBorder(context, dirty);
    setDrawColor(context, 1, false, false, false);
    context->setBackground(context->getWhite());
    // The picture taken by syncWithStack stands in for the movie; without one the area is filled
    // with the white background.
    if (m_print_frame != nullptr)
    {
        TQImageDescriptor t_frame{};
        t_frame.transform = TQGAffineTransformMakeIdentity();
        t_frame.image = m_print_frame;
        context->drawImage(t_frame, 0, 0, getRect().width, getRect().height, getRect().x, getRect().y);
    }
    else
        context->fillRect(getRect(), false);
    context->setBackground(context->getBlack());
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    // Drawn last, so the border lies over the picture.
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
    {
        if ((getFlags() & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, getRect(), 2, getBorderWidth());
        else
            drawBorder(context, getRect(), getBorderWidth());
    }
    if (!isolated)
        context->endLayer();
}

// ---- the record ----

uint32_t TQPlayer::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // A player of the play command is never saved.
    if (m_play_command)
        return kTQStreamStatusSuccess;
    // The version picks the string format, and loadRecord must use the same limit or it would
    // misread the strings.
    bool t_unicode = version >= 7000;
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagPlayer, handle);
    // The order from here on is the file format: object part, file name, start, end, rate,
    // callbacks, custom properties. loadRecord reads the same order. After the first failure the
    // remaining steps are skipped and that status is returned.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status =
            TQFileHandleWriteString(m_file_name != nullptr ? m_file_name : kTQEmptyString, t_unicode, 2, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(uint32_t(m_start_time & 0xFFFFFFFFu), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(uint32_t(m_end_time & 0xFFFFFFFFu), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteInt32(TQPlayerRateToRecord(m_rate), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status =
            TQFileHandleWriteString(m_callbacks != nullptr ? m_callbacks : kTQEmptyString, t_unicode, 2, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

uint32_t TQPlayer::loadRecord(TQFileHandle *handle, uint32_t version)
{
    // Starts with the object part and does not read the tag that saveRecord writes first, so the
    // caller must have consumed it.
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    bool t_unicode = version >= 7000;
    // Read into locals first, so a record that breaks off leaves the player's own fields as they
    // were.
    TQStringRef t_file = nullptr, t_callbacks = nullptr;
    uint32_t t_start = 0, t_end = 0;
    int32_t t_rate = 0;
    t_status = TQFileHandleReadString(t_unicode, 2, t_file, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt32(t_start, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt32(t_end, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadInt32(t_rate, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadString(t_unicode, 2, t_callbacks, handle);
    if (t_status != kTQStreamStatusSuccess)
    {
        // Either string may have been read before the failure; ReleaseIf passes over one that was
        // not.
        ReleaseIf(t_file);
        ReleaseIf(t_callbacks);
        return t_status;
    }
    ReleaseIf(m_file_name);
    ReleaseIf(m_callbacks);
    // The references made by reading move into the members, so there is no retain here and no
    // release of the locals.
    m_file_name = t_file;
    m_callbacks = t_callbacks;
    m_start_time = t_start;
    m_end_time = t_end;
    m_rate = TQPlayerRateFromRecord(t_rate);
    return loadCustomPropertySets(handle, version);
}
