/*
 * Plays movies by running mplayer as a child process that draws into a child window of the stack.
 * Commands go down one pipe as text lines, and answers come back on another, where they are cut
 * into lines and matched by prefix. open() makes the window, starts the child and leaves it
 * paused; setPlaying, pause and the property calls then talk to it, and need m_window as well as
 * the pipes. processEnded ends a run but keeps the path, so setPlaying(true) can start it again.
 */
#include "platform/linux/media-player.h"

#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "platform/linux/gdk-driver.h"
// Xlib's macros: the desktop last.
#include "platform/linux/desktop-libraries.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const char *const kDefaultProgram = "/usr/bin/mplayer";
const char *s_program = kDefaultProgram;
// How long an answer, and the end of a child told to quit, are waited for.
constexpr int kAnswerWaitMs = 2000;
constexpr int kQuitWaitMs = 2000;

// The most recently made movie window and the host that made it.
void *s_recent_window = nullptr;
// Kept beside the window because DestroyRecentWindow has no player to ask; the two are set and
// cleared together.
TQMediaWindowHost *s_recent_host = nullptr;

// The monotonic clock keeps the two-second waits right when the system time is changed.
double NowMs()
{
    timespec t_now;
    clock_gettime(CLOCK_MONOTONIC, &t_now);
    return double(t_now.tv_sec) * 1000.0 + double(t_now.tv_nsec) / 1.0e6;
}

void CloseFd(int &x_fd)
{
    if (x_fd >= 0)
        close(x_fd);
    // With -1 stored, a second call cannot close a number the system has since given to another
    // file.
    x_fd = -1;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool BeginsCaseless(const std::string &line, const std::string &prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); i++)
        if (Lower(line[i]) != Lower(prefix[i]))
            return false;
    return true;
}

// ---- the stacks' GDK windows ----

class GdkHost : public TQMediaWindowHost
{
public:
    bool create(TQStack *owner, const TQRectangle &rect, void *&r_window, unsigned long &r_xid) override
    {
        if (owner == nullptr || g_no_ui || g_ui_driver == nullptr || owner->getOpenCount() == 0 ||
            !owner->hasWindow())
            return false;
        TQGdkUIDriver *t_driver = static_cast<TQGdkUIDriver *>(g_ui_driver);
        if (t_driver->getDisplay() == nullptr)
            return false;
        GdkWindow *t_parent = reinterpret_cast<GdkWindow *>(owner->getWindow());
        GdkWindowAttr t_attributes{};
        t_attributes.x = rect.x;
        t_attributes.y = rect.y;
        // X refuses a window without width or height, so an empty rectangle still gets one pixel;
        // moveResize does the same.
        t_attributes.width = rect.width > 0 ? rect.width : 1;
        t_attributes.height = rect.height > 0 ? rect.height : 1;
        t_attributes.wclass = GDK_INPUT_OUTPUT;
        t_attributes.window_type = GDK_WINDOW_CHILD;
        t_attributes.event_mask = 0;
        t_attributes.visual = t_driver->getVisual();
        GdkWindow *t_window =
            g_gdk.gdk_window_new(t_parent, &t_attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
        if (t_window == nullptr)
            return false;
        g_gdk.gdk_window_set_decorations(t_window, GdkWMDecoration(0));
        g_gdk.gdk_window_set_transient_for(t_window, t_parent);
        g_gdk.gdk_window_show_unraised(t_window);
        r_window = t_window;
        r_xid = (unsigned long)g_gdk.gdk_x11_drawable_get_xid(t_window);
        return true;
    }
    void moveResize(void *window, const TQRectangle &rect) override
    {
        g_gdk.gdk_window_move_resize(static_cast<GdkWindow *>(window), rect.x, rect.y, rect.width > 0 ? rect.width : 1,
                                     rect.height > 0 ? rect.height : 1);
    }
    void destroy(void *window) override
    {
        g_gdk.gdk_window_hide(static_cast<GdkWindow *>(window));
        g_gdk.gdk_window_destroy(static_cast<GdkWindow *>(window));
    }
};

GdkHost s_gdk_host;

TQPlatformPlayer *CreatePlayer()
{
    return new (std::nothrow) TQMediaPlayer(nullptr);
}

bool HasRecentWindow()
{
    return s_recent_window != nullptr;
}

void DestroyRecentWindow()
{
    if (s_recent_window != nullptr && s_recent_host != nullptr)
        s_recent_host->destroy(s_recent_window);
    s_recent_window = nullptr;
    s_recent_host = nullptr;
}

const TQPlatformPlayerSeam kSeam = {CreatePlayer, HasRecentWindow, DestroyRecentWindow};

}  // namespace

const TQPlatformPlayerSeam &TQLinuxPlatformPlayerSeam()
{
    return kSeam;
}

void TQMediaPlayerSetProgramForTests(const char *path)
{
    s_program = path != nullptr ? path : kDefaultProgram;
}

// ---- answer lines ----

bool TQMediaAnswerReader::nextLine(std::string &r_line)
{
    size_t t_end = m_pending.find('\n');
    if (t_end == std::string::npos)
        return false;
    // Text after the last newline stays for the next feed: "ANS_leng" followed by "th=12.5" and a
    // newline comes out as one line.
    r_line.assign(m_pending, 0, t_end);
    m_pending.erase(0, t_end + 1);
    return true;
}

TQMediaAnswerKind TQMediaAnswerMatch(const std::string &line, const std::string &prefix, std::string &r_value)
{
    // mplayer names the property after the failure text and follows it
    // with an error answer; either ends the wait.
    static const std::string s_failed = "Failed to get value of property";
    static const std::string s_error = "ANS_ERROR=";
    if (BeginsCaseless(line, s_failed) || BeginsCaseless(line, s_error))
        return kTQMediaAnswerFailed;
    if (!BeginsCaseless(line, prefix))
        return kTQMediaAnswerOther;
    // For the prefix "ANS_length=" the line "ANS_length=12.5" leaves "12.5". r_value is written on
    // a match alone.
    r_value.assign(line, prefix.size(), std::string::npos);
    return kTQMediaAnswerValue;
}

// ---- the back end ----

TQMediaPlayer::TQMediaPlayer(TQMediaWindowHost *host) : m_host(host != nullptr ? host : &s_gdk_host)
{
    // Another player's window is forgotten here, not destroyed; that player still holds it and
    // destroys it itself.
    s_recent_window = nullptr;
    s_recent_host = nullptr;
}

TQMediaPlayer::~TQMediaPlayer()
{
    // The child is told to quit while the window still exists, because sendCommand drops text once
    // m_window is null.
    if (m_pid > 0 && m_window != nullptr)
        quitChild();
    else if (m_pid > 0)
    {
        // A child without a window is never talked to; it still must not be
        // left behind.
        ::kill(pid_t(m_pid), SIGKILL);
        (void)waitpid(pid_t(m_pid), nullptr, 0);
    }
    destroyWindow();
    closePipes();
    m_pid = -1;
    TQMemoryDeallocate(m_path);
}

void TQMediaPlayer::destroyWindow()
{
    if (m_window == nullptr)
        return;
    m_host->destroy(m_window);
    if (s_recent_window == m_window)
    {
        s_recent_window = nullptr;
        s_recent_host = nullptr;
    }
    m_window = nullptr;
}

void TQMediaPlayer::closePipes()
{
    CloseFd(m_command_fd);
    CloseFd(m_answer_fd);
    // Half a line from the old child must not be joined to the first output of the next.
    m_reader.clear();
}

void TQMediaPlayer::quitChild()
{
    sendCommand("quit");
    double t_deadline = NowMs() + kQuitWaitMs;
    for (;;)
    {
        // Asks without blocking about every 10 ms for up to two seconds, then kills. An error
        // other than EINTR, such as ECHILD for a child already reaped, also ends the wait.
        pid_t t_done = waitpid(pid_t(m_pid), nullptr, WNOHANG);
        if (t_done == pid_t(m_pid) || (t_done < 0 && errno != EINTR))
            break;
        if (NowMs() >= t_deadline)
        {
            ::kill(pid_t(m_pid), SIGKILL);
            (void)waitpid(pid_t(m_pid), nullptr, 0);
            break;
        }
        // The child's end arrives as SIGCHLD, which interrupts the poll.
        (void)poll(nullptr, 0, 10);
    }
    // The system may reuse the number once the child is reaped, so it must not be signalled again.
    m_pid = -1;
}

bool TQMediaPlayer::launchProcess(unsigned long xid)
{
    int t_command[2], t_answer[2];
    // Close-on-exec keeps these ends out of other programs the engine starts; the copies dup2
    // makes below do not carry the flag, so the player keeps its own.
    if (pipe2(t_command, O_CLOEXEC) != 0)
        return false;
    if (pipe2(t_answer, O_CLOEXEC) != 0)
    {
        close(t_command[0]);
        close(t_command[1]);
        return false;
    }
    char t_xid[24];
    snprintf(t_xid, sizeof t_xid, "%lu", xid);
    // Built before the fork, so the child has just descriptor calls and execv left to do. -slave
    // makes mplayer read commands from its standard input.
    const char *t_argv[] = {s_program,   "-vo",      "x11",    "-sws",   "3",      "-zoom",
                            "-nokeepaspect",         "-osdlevel",      "0",      "-noconsolecontrols",
                            "-msglevel", "all=4",    "-nomouseinput",  "-quiet", "-slave",
                            "-wid",      t_xid,      m_path,   nullptr};
    pid_t t_pid = fork();
    if (t_pid < 0)
    {
        for (int t_fd : {t_answer[0], t_answer[1], t_command[0], t_command[1]})
            close(t_fd);
        return false;
    }
    if (t_pid == 0)
    {
        close(t_command[1]);
        dup2(t_command[0], 0);
        close(t_command[0]);
        // Both outputs go to the answer pipe, as failure texts and answers may come on either.
        dup2(t_answer[1], 2);
        dup2(t_answer[1], 1);
        close(t_answer[0]);
        close(t_answer[1]);
        execv(s_program, const_cast<char *const *>(t_argv));
        // Nothing of the engine may run in the child.
        _exit(255);
    }
    m_pid = int32_t(t_pid);
    // The child's ends are closed here; with the write end still open in this process, a read
    // would never report that the child had gone.
    close(t_command[0]);
    close(t_answer[1]);
    m_command_fd = t_command[1];
    m_answer_fd = t_answer[0];
    m_reader.clear();
    return true;
}

bool TQMediaPlayer::open(const char *path, TQStack *owner, const TQRectangle &rect)
{
    // A running movie is ended first, and its path dropped so that the new one is copied below. -1
    // in the cached values means not asked yet.
    if (m_window != nullptr && m_path != nullptr && m_pid >= 0)
    {
        quitChild();
        destroyWindow();
        closePipes();
        m_stream_length = m_time_scale = m_volume = -1;
        TQMemoryDeallocate(m_path);
        m_path = nullptr;
    }
    void *t_window = nullptr;
    unsigned long t_xid = 0;
    if (!m_host->create(owner, rect, t_window, t_xid))
        return false;
    m_window = t_window;
    s_recent_window = t_window;
    s_recent_host = m_host;
    if (m_path == nullptr && path != nullptr)
    {
        size_t t_length = strlen(path);
        if (!TQMemoryAllocate(t_length + 1, m_path))
        {
            destroyWindow();
            return false;
        }
        memcpy(m_path, path, t_length + 1);
    }
    m_rect = rect;
    m_owner = owner;
    if (m_path == nullptr || !launchProcess(t_xid))
    {
        destroyWindow();
        return false;
    }
    // mplayer starts by playing. Saying so first makes setPlaying(false) send its "pause", so an
    // opened movie waits on pause.
    m_playing = true;
    setPlaying(false);
    return true;
}

void TQMediaPlayer::setRect(const TQRectangle &rect)
{
    if (m_window == nullptr)
        return;
    m_host->moveResize(m_window, rect);
    m_rect = rect;
}

void TQMediaPlayer::setPlaying(bool play)
{
    if (m_window != nullptr)
    {
        // mplayer's "pause" is a toggle: sent when the state already agrees, it would do the
        // opposite.
        if (m_playing == play)
            return;
        sendCommand("pause");
        m_playing = !m_playing;
        return;
    }
    if (!play || m_path == nullptr)
        return;
    // The child ended (or never started): the movie starts again.
    char *t_path = m_path;
    // open() copies its argument when m_path is null, so the old text is taken out and lent to it.
    // Afterwards it is freed if a copy was made, else put back for another try.
    m_path = nullptr;
    bool t_opened = open(t_path, m_owner, m_rect);
    if (m_path == nullptr)
        m_path = t_path;
    else
        TQMemoryDeallocate(t_path);
    // The movie is open but paused now, so this call takes the window branch above and goes no
    // deeper.
    if (t_opened)
        setPlaying(true);
}

void TQMediaPlayer::pause()
{
    if (m_window != nullptr && m_playing)
    {
        sendCommand("pause");
        m_playing = false;
    }
}

void TQMediaPlayer::seekBy(int32_t seconds)
{
    char t_command[64];
    // The closing 0 asks for a seek relative to the present position; -5 while paused gives
    // "pausing_keep seek -5 0".
    snprintf(t_command, sizeof t_command, "%sseek %d 0", keepPausing(), int(seconds));
    sendCommand(t_command);
}

void TQMediaPlayer::stepFrame()
{
    sendCommand("frame_step");
}

void TQMediaPlayer::setSpeed(double rate)
{
    char t_command[96];
    snprintf(t_command, sizeof t_command, "%sset_property %s %f", keepPausing(), "speed", rate);
    sendCommand(t_command);
}

void TQMediaPlayer::setLooping(bool looping)
{
    char t_command[64];
    // For mplayer 0 loops without end and -1 turns looping off.
    snprintf(t_command, sizeof t_command, "%sset_property %s %s", keepPausing(), "looping", looping ? "0" : "-1");
    sendCommand(t_command);
}

void TQMediaPlayer::setVolume(int32_t loudness)
{
    char t_command[64];
    snprintf(t_command, sizeof t_command, "%sset_property %s %d", keepPausing(), "volume", int(loudness));
    sendCommand(t_command);
    // Forgotten rather than stored, so that getVolume asks mplayer what it really set.
    m_volume = -1;
}

const char *TQMediaPlayer::keepPausing() const
{
    // mplayer takes "pausing_keep" as the state it was in when the line
    // arrived: sent right after a "pause" that resumed it, it pauses the
    // movie again. While playing the command goes without it.
    return m_playing ? "" : "pausing_keep ";
}

void TQMediaPlayer::sendCommand(const char *text)
{
    if (m_window == nullptr || m_command_fd < 0)
        return;
    std::string t_line(text);
    // The newline ends a command; write may take part of the line, so the loop goes on with the
    // rest.
    t_line.push_back('\n');
    const char *t_at = t_line.data();
    size_t t_left = t_line.size();
    // A child that has gone makes the write fail; that is not examined.
    while (t_left > 0)
    {
        ssize_t t_written = write(m_command_fd, t_at, t_left);
        if (t_written < 0 && errno == EINTR)
            continue;
        if (t_written <= 0)
            return;
        t_at += t_written;
        t_left -= size_t(t_written);
    }
}

bool TQMediaAnswerNumber(const std::string &value, int kind, double &r_value)
{
    const char_t *t_chars = reinterpret_cast<const char_t *>(value.data());
    // Kind 1 must be a whole integer, with nothing left over: "12" passes and "12.5" fails. Other
    // kinds are read as a real.
    if (kind == 1)
    {
        int32_t t_integer;
        uindex_t t_remaining = 0;
        if (!TQTypeConvertNativeCharsToInteger(t_chars, uindex_t(value.size()), false, t_integer, t_remaining) ||
            t_remaining != 0)
            return false;
        r_value = t_integer;
        return true;
    }
    return TQTypeConvertNativeCharsToReal(t_chars, uindex_t(value.size()), false, r_value);
}

// Stream units per second, rounded down: 1000000 over 90.5 seconds gives 11049. Zero seconds, a
// negative or NaN quotient and one of 2147483647 or more give 0.
int32_t TQMediaTimeScale(int32_t stream_length, double seconds)
{
    double t_scale = seconds == 0 ? 0 : std::floor(double(stream_length) / seconds);
    return t_scale >= 2147483647.0 || !(t_scale >= 0) ? 0 : int32_t(t_scale);
}

bool TQMediaPlayer::readAnswer(const std::string &prefix, std::string &r_value)
{
    if (m_window == nullptr || m_answer_fd < 0)
        return false;
    // One deadline covers the whole wait, so a stream of other lines cannot extend it.
    double t_deadline = NowMs() + kAnswerWaitMs;
    std::string t_line;
    for (;;)
    {
        while (m_reader.nextLine(t_line))
        {
            TQMediaAnswerKind t_kind = TQMediaAnswerMatch(t_line, prefix, r_value);
            if (t_kind != kTQMediaAnswerOther)
                return t_kind == kTQMediaAnswerValue;
        }
        double t_left = t_deadline - NowMs();
        if (t_left <= 0)
            return false;
        pollfd t_poll{m_answer_fd, POLLIN, 0};
        // The fraction is rounded up: 0.4 ms left polls for 1 ms instead of spinning with 0.
        int t_ready = poll(&t_poll, 1, int(t_left) + 1);
        if (t_ready < 0 && errno == EINTR)
            continue;
        if (t_ready <= 0)
            return false;
        char t_bytes[512];
        ssize_t t_count = read(m_answer_fd, t_bytes, sizeof t_bytes);
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
            return false;
        m_reader.feed(t_bytes, size_t(t_count));
    }
}

bool TQMediaPlayer::getProperty(const char *name, int kind, double &r_value)
{
    if (m_window == nullptr || m_answer_fd < 0)
        return false;
    // Output that came before the question cannot be its answer.
    m_reader.clear();
    for (;;)
    {
        // A timeout of 0 and the POLLIN test keep the read from blocking when nothing waits.
        pollfd t_poll{m_answer_fd, POLLIN, 0};
        if (poll(&t_poll, 1, 0) <= 0 || (t_poll.revents & POLLIN) == 0)
            break;
        char t_bytes[512];
        if (read(m_answer_fd, t_bytes, sizeof t_bytes) <= 0)
            break;
    }
    char t_command[96];
    snprintf(t_command, sizeof t_command, "%sget_property %s", keepPausing(), name);
    sendCommand(t_command);
    std::string t_value;
    if (!readAnswer(std::string("ANS_") + name + "=", t_value))
        return false;
    return TQMediaAnswerNumber(t_value, kind, r_value);
}

bool TQMediaPlayer::getIntegerProperty(const char *name, int32_t &r_value)
{
    double t_value;
    if (!getProperty(name, 1, t_value))
        return false;
    r_value = int32_t(t_value);
    return true;
}

uint32_t TQMediaPlayer::getDuration()
{
    if (m_stream_length != -1)
        return uint32_t(m_stream_length);
    int32_t t_length = 0;
    if (!getIntegerProperty("stream_length", t_length))
        t_length = 0;
    // A failed question is kept as 0 too, so it does not cost the two-second wait on every call.
    m_stream_length = t_length;
    return uint32_t(t_length);
}

uint32_t TQMediaPlayer::getCurrentPosition()
{
    int32_t t_position = 0;
    return getIntegerProperty("stream_pos", t_position) ? uint32_t(t_position) : 0;
}

uint32_t TQMediaPlayer::getTimeScale()
{
    if (m_time_scale != -1)
        return uint32_t(m_time_scale);
    double t_seconds = 0;
    if (m_window == nullptr || !getProperty("length", 2, t_seconds))
    {
        // Without a known length in seconds the scale is 1, and stays so until open or
        // processEnded clears it.
        m_time_scale = 1;
        return 1;
    }
    if (m_stream_length == -1)
    {
        int32_t t_length = 0;
        m_stream_length = getIntegerProperty("stream_length", t_length) ? t_length : 0;
    }
    m_time_scale = TQMediaTimeScale(m_stream_length, t_seconds);
    return uint32_t(m_time_scale);
}

int32_t TQMediaPlayer::getVolume()
{
    if (m_volume != -1)
        return m_volume;
    int32_t t_volume = 0;
    if (!getIntegerProperty("volume", t_volume))
        t_volume = 0;
    m_volume = t_volume;
    return t_volume;
}

// For a child that has already ended: nothing is sent or waited for. Path, owner and rectangle
// stay, which is what setPlaying(true) needs to open the movie again.
void TQMediaPlayer::processEnded()
{
    destroyWindow();
    closePipes();
    m_pid = -1;
    m_stream_length = m_time_scale = m_volume = -1;
}
