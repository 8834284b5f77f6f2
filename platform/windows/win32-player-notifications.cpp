// What the movie player reports, on its way to the player's script: markers
// passed, the time moved and the end reached, each queued as a message that
// the player's timer entry takes in.
#include "platform/windows/win32-player-notifications.h"

#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "platform/windows/logic/win32-movie-player.h"
#include "platform/windows/win32-player.h"

namespace
{

// Carries playback reports from the movie player to the player object and on to its script. A
// report names only the playback object, so the owning player is looked up first, and the report
// is dropped when no player holds it. Markers and time changes become queued messages through
// Queue, while the end of the movie is posted directly. parseCallbacks supplies the list that
// handleMarker later searches, so it has to run again when the callbacks or the movie change.
constexpr uint32_t kKeyStateShift = 1;

// Whether the message was queued.
bool Queue(TQWin32Player *player, TQNameRef message, TQParameter *parameters)
{
    // The parameters are used up whatever the outcome: they go with the message or are freed.
    // Callers must not touch or free them afterwards, which is why handleMarker can ignore the
    // result.
    if (g_ui_driver == nullptr || player->getHandle() == nullptr)
    {
        TQParameterFreeChain(parameters);
        return false;
    }
    // A message that cannot be queued has its parameters freed.
    if (!g_ui_driver->addMessage(player->getHandle(), message, TQEngineClockNow(), parameters))
        return false;
    g_ui_driver->wake();
    return true;
}

TQParameter *NumberParameter(double value)
{
    TQParameter *t_parameter = nullptr;
    if (!TQParameterCreate(nullptr, t_parameter))
        return nullptr;
    if (!t_parameter->setReal(value))
    {
        TQParameterFreeChain(t_parameter);
        return nullptr;
    }
    return t_parameter;
}

}  // namespace

void TQPlayerNotifyMarkerChanged(TQPlatformMoviePlayer *player, uint64_t time)
{
    if (TQWin32Player *t_player = TQPlayerFindByPlatformPlayer(player))
        t_player->handleMarker(time);
}

void TQPlayerNotifyCurrentTimeChanged(TQPlatformMoviePlayer *player)
{
    if (TQWin32Player *t_player = TQPlayerFindByPlatformPlayer(player))
        t_player->handleCurrentTimeChanged();
}

void TQPlayerNotifyFinished(TQPlatformMoviePlayer *player)
{
    if (TQWin32Player *t_player = TQPlayerFindByPlatformPlayer(player))
        t_player->handleFinished();
}

void TQWin32Player::parseCallbacks()
{
    if (getMoviePlayer() == nullptr)
        return;
    bool t_complete = TQWin32PlayerParseCallbacks(getCallbacks(), m_callback_list);
    if (!t_complete || getFileName() == nullptr || TQStringIsEmpty(getFileName()))
        return;
    uint64_t *t_times = nullptr;
    if (m_callback_list.count != 0 && !TQMemoryAllocateZeroedArray(m_callback_list.count, t_times))
        return;
    // With no callbacks the array stays null and an empty list is still handed over below.
    for (uint32_t i = 0; i < m_callback_list.count; i++)
        t_times[i] = m_callback_list.entries[i].time;
    TQPlatformMoviePlayerMarkerList t_markers{t_times, m_callback_list.count};
    TQPlatformMoviePlayerSetProperty(getMoviePlayer(), kTQPlatformMoviePlayerPropertyMarkers,
                                     kTQPlatformPropertyTypeMarkerList, &t_markers);
    TQMemoryFreeArray(t_times);
}

void TQWin32Player::handleMarker(uint64_t time)
{
    // Times must match exactly, and the search goes on after a hit. With entries at 100, 200 and
    // 200, a marker at 200 queues two messages in list order.
    for (uint32_t i = 0; i < m_callback_list.count; i++)
    {
        const TQWin32PlayerCallback &t_entry = m_callback_list.entries[i];
        if (t_entry.time != time)
            continue;
        TQParameter *t_parameter = nullptr;
        if (!TQParameterCreate(TQNameGetString(t_entry.parameter), t_parameter))
            continue;
        Queue(this, t_entry.message, t_parameter);
    }
}

void TQWin32Player::handleCurrentTimeChanged()
{
    if (isRecordingSelection())
    {
        // Recording lasts while Shift is held. Once it is up, pausing also ends the recording, but
        // this last time is still taken into the selection below.
        if ((g_modifier_state & kKeyStateShift) == 0)
            (void)setPause(true);
        uint64_t t_now = getCurrentTime();
        // With a selection of 1000 to 5000, a time of 3000 moves the start to 3000 and a time of
        // 6000 moves the end to 6000.
        if (t_now < getEndTime() && t_now > getStartTime())
            setStartTime(t_now);
        if (t_now > getEndTime())
            setEndTime(t_now);
        applySelection(true);
    }
    redrawController();
    if ((getState() & kTQWin32PlayerStateTimePending) != 0)
        return;
    // Only a queued message clears the mark when it is delivered: one that
    // was never queued must not hold back every later one.
    TQParameter *t_time = NumberParameter(double(getCurrentTime()));
    if (t_time != nullptr && Queue(this, TQNAME("currentTimeChanged"), t_time))
        setState(true, kTQWin32PlayerStateTimePending);
}

void TQWin32Player::handleFinished()
{
    if (g_ui_driver != nullptr)
        g_ui_driver->wake();
    if (getOpenCount() != 0)
        layerRedrawAll();
    // The paused state is not set here. It follows in timer() when the posted message arrives.
    setRate(0.0);
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        (void)g_ui_driver->postMessage(getHandle(), kTQPlayStoppedName, nullptr, nullptr);
}
