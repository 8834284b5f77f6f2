// The movie back end a player drives. The desktop platform registers a
// maker at start-up; without one (headless, or a platform without movies)
// no back end exists, and a player never prepares.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

class TQStack;

// All times are the back end's own units: the Linux back end counts bytes of
// the media stream, and its time scale is bytes per second.
class TQPlatformPlayer
{
public:
    virtual ~TQPlatformPlayer() = default;

    // Shows the movie (native text) paused in a window over the rectangle of
    // the stack's window; false when the stack has no window or the child
    // cannot start. A movie already open is closed first.
    [[nodiscard]] virtual bool open(const char *path, TQStack *owner, const TQRectangle &rect) = 0;
    virtual void setRect(const TQRectangle &rect) = 0;
    // Plays or pauses; playing after the child ended opens the movie again.
    virtual void setPlaying(bool play) = 0;
    virtual void pause() = 0;
    virtual void seekBy(int32_t seconds) = 0;
    virtual void stepFrame() = 0;
    virtual uint32_t getDuration() = 0;
    virtual uint32_t getTimeScale() = 0;
    virtual uint32_t getCurrentPosition() = 0;
    virtual void setSpeed(double rate) = 0;
    virtual void setLooping(bool looping) = 0;
    virtual void setVolume(int32_t loudness) = 0;
    virtual int32_t getVolume() = 0;
    // The child was reaped: its window and pipes go; the movie stays known.
    virtual void processEnded() = 0;
    // -1 while no child runs.
    virtual int32_t getProcessId() const = 0;
    virtual bool isPlaying() const = 0;
};

struct TQPlatformPlayerSeam
{
    TQPlatformPlayer *(*create)();
    // The most recently made movie window still exists.
    bool (*has_recent_window)();
    // Hides and destroys that window.
    void (*destroy_recent_window)();
};

// Null removes the back end.
void TQPlatformPlayerSetSeam(const TQPlatformPlayerSeam *seam);
// Null without a registered back end, or out of memory.
TQPlatformPlayer *TQPlatformPlayerCreate();
bool TQPlatformPlayerHasRecentWindow();
void TQPlatformPlayerDestroyRecentWindow();
