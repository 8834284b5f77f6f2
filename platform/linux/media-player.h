// The movie back end of players on Linux: mplayer runs as a child in its
// slave mode and draws into a child window over the player's rectangle. The
// engine writes one command a line to the child's standard input and reads
// "ANS_<property>=<value>" lines from its output.
//
// Commands that must not start a paused movie carry "pausing_keep" while
// it is paused. Every answer is waited for at most two seconds (the query then gives its
// fallback), lines left over from earlier output are dropped before each
// query, and a child told to quit is waited for a bounded time, then killed
// and reaped.
#pragma once

#include "engine/objects/media/platform-player.h"

#include <cstdint>
#include <string>

// ---- answer lines ----

// Collects the child's output into lines.
class TQMediaAnswerReader
{
public:
    void feed(const char *bytes, size_t count) { m_pending.append(bytes, count); }
    // The next whole line (without its line feed); false when none is whole.
    bool nextLine(std::string &r_line);
    void clear() { m_pending.clear(); }

private:
    std::string m_pending;
};

enum TQMediaAnswerKind
{
    kTQMediaAnswerOther = 0,
    kTQMediaAnswerValue = 1,
    kTQMediaAnswerFailed = 2,
};

// What one line says for the expected prefix (compared caselessly): the
// value after the prefix, the child's failure line, or something else.
TQMediaAnswerKind TQMediaAnswerMatch(const std::string &line, const std::string &prefix, std::string &r_value);

// An answer's value as a number: kind 1 a whole integer (nothing may
// follow it), else a real. False when it is none.
bool TQMediaAnswerNumber(const std::string &value, int kind, double &r_value);
// Time units per second of a stream of the length that lasts the seconds:
// 0 for no length of time, or a scale beyond the 32-bit range or negative.
int32_t TQMediaTimeScale(int32_t stream_length, double seconds);

// ---- the window the movie is drawn into ----

class TQMediaWindowHost
{
public:
    virtual ~TQMediaWindowHost() = default;
    // A child window of the owner's open window over the rectangle, and its
    // X id; false when the owner has no open window.
    virtual bool create(TQStack *owner, const TQRectangle &rect, void *&r_window, unsigned long &r_xid) = 0;
    virtual void moveResize(void *window, const TQRectangle &rect) = 0;
    virtual void destroy(void *window) = 0;
};

// ---- the back end ----

class TQMediaPlayer : public TQPlatformPlayer
{
public:
    // The host stays the caller's; null uses the GDK windows of stacks.
    explicit TQMediaPlayer(TQMediaWindowHost *host = nullptr);
    ~TQMediaPlayer() override;

    bool open(const char *path, TQStack *owner, const TQRectangle &rect) override;
    void setRect(const TQRectangle &rect) override;
    void setPlaying(bool play) override;
    void pause() override;
    void seekBy(int32_t seconds) override;
    void stepFrame() override;
    uint32_t getDuration() override;
    uint32_t getTimeScale() override;
    uint32_t getCurrentPosition() override;
    void setSpeed(double rate) override;
    void setLooping(bool looping) override;
    void setVolume(int32_t loudness) override;
    int32_t getVolume() override;
    void processEnded() override;
    int32_t getProcessId() const override { return m_pid; }
    bool isPlaying() const override { return m_playing; }

    bool hasWindow() const { return m_window != nullptr; }

private:
    bool launchProcess(unsigned long xid);
    void sendCommand(const char *text);
    // The prefix that keeps a paused movie paused; none while it plays.
    const char *keepPausing() const;
    bool readAnswer(const std::string &prefix, std::string &r_value);
    // Kind 1 integer, 2 real.
    bool getProperty(const char *name, int kind, double &r_value);
    bool getIntegerProperty(const char *name, int32_t &r_value);
    // Sends "quit", waits a bounded time, then kills; reaps the child.
    void quitChild();
    void destroyWindow();
    void closePipes();

    TQMediaWindowHost *m_host;
    bool m_playing = true;
    char *m_path = nullptr;
    TQStack *m_owner = nullptr;
    void *m_window = nullptr;
    TQRectangle m_rect{};
    int m_command_fd = -1;
    int m_answer_fd = -1;
    int32_t m_pid = -1;
    int32_t m_stream_length = -1;
    int32_t m_time_scale = -1;
    int32_t m_volume = -1;
    TQMediaAnswerReader m_reader;
};

// The seam the engine reaches the back end through.
const TQPlatformPlayerSeam &TQLinuxPlatformPlayerSeam();

// Tests only: the program started instead of "/usr/bin/mplayer" (null
// restores it). Nothing a script or the environment sets reaches it.
void TQMediaPlayerSetProgramForTests(const char *path);
