// The Windows program's player: the movie plays in a platform movie player
// (the DirectShow player), whose video window becomes the player's native
// layer, and the player draws its own controller bar along its bottom edge.
// The shared player's record and property layer stay; its operations are
// the Windows ones. Nothing here includes windows.h.
#pragma once

#include "engine/objects/media/player.h"
#include "platform/windows/logic/win32-player-logic.h"

#include <cstdint>

class TQPlatformMoviePlayer;

// Flag-word bits of the Windows player beyond the shared ones.
constexpr uint32_t kTQWin32PlayerFlagMirrored = 0x800000;
// State-word bits.
constexpr uint32_t kTQWin32PlayerStateClosing = 0x10000;
constexpr uint32_t kTQWin32PlayerStateTimePending = 0x40000;

// The controller's state bits.
constexpr uint8_t kTQWin32ControllerSavedPaused = 0x01;
constexpr uint8_t kTQWin32ControllerPointerInside = 0x02;
constexpr uint8_t kTQWin32ControllerVolumeOpen = 0x04;
constexpr uint8_t kTQWin32ControllerBackHeld = 0x08;
constexpr uint8_t kTQWin32ControllerForwardHeld = 0x10;
constexpr uint8_t kTQWin32ControllerRecording = 0x20;

class TQWin32Player : public TQPlayer
{
public:
    TQWin32Player();
    TQWin32Player(const TQWin32Player &source);
    ~TQWin32Player() override;

    const TQPropertyTable *getPropertyTable() const override;
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;

    // ---- object operations ----
    void open() override;
    void close() override;
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    void timer(TQNameRef message, TQParameter *parameters) override;
    void select() override;
    void deselect() override;
    void toolChanged(uint32_t tool) override;
    void setRect(const TQRectangle &rect) override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    // The video window covers the movie area, not the bar.
    TQRectangle mapRectToView(const TQRectangle &rect) const override;

    // ---- player operations ----
    const char *getVersionText() const override { return "0.0"; }
    uint64_t getDuration() override;
    uint64_t getTimeScale() override;
    uint64_t getCurrentTime() override;
    // The time is held to the duration; notify runs the current-time handler.
    void setCurrentTime(uint64_t time, bool notify) override;
    void updateSelection() override { applySelection(false); }
    void setLooping(bool looping) override;
    void setPlayRate() override;
    void setShowBadge(bool) override {}
    void setShowController(bool shown) override;
    void setShowSelection(bool on) override;
    void setPlaySelection(bool on) override;
    bool isPaused() override;
    TQRectangle getPreferredRect() override;
    uint16_t getLoudness() override;
    void setLoudness() override;
    double getLeftBalance() override;
    void setLeftBalance(double value) override;
    double getRightBalance() override;
    void setRightBalance(double value) override;
    double getAudioPan() override;
    void setAudioPan(double value) override;
    [[nodiscard]] bool prepare() override;
    [[nodiscard]] bool start() override;
    bool setPause(bool pause) override;
    void stepForward() override;
    void stepBackward() override;
    // Closes the movie; a temporary player then deletes itself.
    bool stop() override;
    void setGlobalLoudness(uint16_t) override {}
    void syncWithStack(TQDrawContext *) override {}
    void setFileNameProperty(TQStringRef name) override;
    // The same name again, when it cannot be resolved, is refused.
    bool refusesFileName(TQStringRef name);
    void setCallbacks(TQStringRef callbacks) override;

    // ---- the Windows player's own ----
    void applySelection(bool notify);
    uint64_t getLoadedTime();
    bool getMirrored() const { return (getFlags() & kTQWin32PlayerFlagMirrored) != 0; }
    void setMirrored(bool on);
    bool isInvalidFileName();
    void attachNativeView();
    void detachNativeView();
    // Stores the loudness without applying it.
    void setLoudnessValue(uint16_t loudness) { setStoredLoudness(loudness); }
    TQPlatformMoviePlayer *getMoviePlayer() const { return m_movie_player; }
    // Takes over the reference: the movie player the first prepare would
    // otherwise make.
    void adoptMoviePlayer(TQPlatformMoviePlayer *movie_player);
    // A platform movie player exists and the file name is not empty.
    bool isLoaded() const;
    bool isPrepared() const { return (getState() & kTQPlayerStatePrepared) != 0; }
    TQWin32Player *getNextWindowsPlayer();

    // ---- what the movie player reports (win32-player-notifications.cpp) ----
    void handleMarker(uint64_t time);
    void handleCurrentTimeChanged();
    void handleFinished();
    // Reads the callbacks text into markers and sends them to the movie.
    void parseCallbacks();

    // ---- the controller bar (win32-player-controller.cpp) ----
    TQWin32ControllerState getControllerState();
    TQRectangle getControllerPartRect(TQPlayerControllerPart part);
    void drawController(TQDrawContext *context);
    TQPlayerControllerPart controllerHitTest(int32_t x, int32_t y);
    void controllerMouseDown(int32_t x, int32_t y);
    void controllerMouseDownShift(int32_t x, int32_t y);
    void controllerMouseMove(int32_t x, int32_t y);
    void controllerMouseUp();
    void controllerRepeatTick();
    void redrawController();
    void startSelectionRecording();
    void stopSelectionRecording() { m_controller_state &= uint8_t(~kTQWin32ControllerRecording); }
    bool isRecordingSelection() const { return (m_controller_state & kTQWin32ControllerRecording) != 0; }
    uint8_t getControllerStateBits() const { return m_controller_state; }
    uint32_t getPressedPart() const { return m_pressed_part; }
    // The volume pop-up closed (its bit clears).
    void volumePopupClosed();

protected:
    void pressWithBrowseTool() override;
    void releaseWithBrowseTool() override;

private:
    // Plays a paused or unprepared movie at rate 1, pauses a playing one.
    void playFromController();
    void resizeToMovie();
    void setPlatformTime(uint32_t property, uint64_t time);
    uint64_t getPlatformTime(uint32_t property);
    void setPlatformBool(uint32_t property, bool value);
    void setPlatformRate(double rate);
    double getPlatformRate();
    // Sends the message through the timer entry at once.
    void sendNow(const char *message);
    void redrawAll();
    void releaseMoviePlayer();

    TQStringRef m_resolved_file_name = nullptr;
    uint64_t m_last_time = 0;
    uint16_t m_natural_width = 0;
    uint16_t m_natural_height = 0;
    double m_left_balance = 100.0;
    double m_right_balance = 100.0;
    double m_audio_pan = 0.0;
    TQPlatformMoviePlayer *m_movie_player = nullptr;
    TQWin32PlayerCallbackList m_callback_list;
    uint8_t m_controller_state = kTQWin32ControllerSavedPaused;
    uint32_t m_pressed_part = 0;
    double m_saved_rate = 0.0;
};

// Makes players of this class from then on (the engine's player factory).
void TQWin32PlayerRegister();
// The player holding the movie player, or null.
TQWin32Player *TQPlayerFindByPlatformPlayer(TQPlatformMoviePlayer *movie_player);
