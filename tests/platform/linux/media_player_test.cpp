// The movie back end against a fake mplayer: a shell script that logs its
// arguments and every command line, and answers from a table (lower-case
// prefixes, noise, the failure line, silence, and an end of the movie).

#include "platform/linux/media-player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Windows that exist only as ids.
class FakeHost : public TQMediaWindowHost
{
public:
    // The window is only a token: the address of the counter, which is not null. The id 77 turns
    // up again as the child's "-wid" argument. A refusal returns before either output is set.
    bool create(TQStack *, const TQRectangle &rect, void *&r_window, unsigned long &r_xid) override
    {
        if (refuse)
            return false;
        made++;
        last_rect = rect;
        r_window = &made;
        r_xid = 77;
        return true;
    }
    void moveResize(void *, const TQRectangle &rect) override { last_rect = rect; }
    void destroy(void *) override { destroyed++; }
    bool refuse = false;
    int made = 0;
    int destroyed = 0;
    TQRectangle last_rect{};
};

// The answers of the fake for each property, as shell commands.
const char *const kAnswers = "    *'get_property stream_length')\n"
                             "      printf 'Playing x.\\nans_stream_length=5000\\n' ;;\n"
                             "    *'get_property length') printf 'ANS_length=%s\\n' \"$LENGTH\" ;;\n"
                             "    *'get_property volume')\n"
                             "      volume=$((volume + 10)); printf 'ANS_volume=%d\\n' $volume ;;\n"
                             "    *'get_property stream_pos')\n"
                             "      printf 'Failed to get value of property\\nANS_stream_pos=9\\n' ;;\n";

// Each test lets the real back end start the script written here as its child. What the child was
// given and told is then read back from the log the script appends to, so the tests compare the
// actual traffic and not only the answers.
class MediaPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_dir = testing::TempDir() + "media_player_test_" + std::to_string(getpid());
        mkdir(m_dir.c_str(), 0700);
        m_log = m_dir + "/log";
        m_program = m_dir + "/mplayer";
        WriteFake("2");
        TQMediaPlayerSetProgramForTests(m_program.c_str());
    }
    void TearDown() override
    {
        TQMediaPlayerSetProgramForTests(nullptr);
        // rmdir removes only an empty folder, so both files go first.
        std::remove(m_log.c_str());
        std::remove(m_program.c_str());
        rmdir(m_dir.c_str());
    }
    // A fake whose "length" answer is the text given (empty: silence).
    void WriteFake(const std::string &length)
    {
        std::ofstream t_script(m_program);
        // The volume rises by 10 with each question, which tells a cached answer from a new one.
        // Each property pattern starts with "*", so it matches with or without "pausing_keep". For
        // an empty length a silent branch goes in before the answers, because the shell takes the
        // first pattern that matches. "frame_step" leaves with a status of its own, as if the
        // movie had run out.
        t_script << "#!/bin/sh\n"
                 << "LENGTH='" << length << "'\n"
                 << "log='" << m_log << "'\n"
                 << "volume=0\n"
                 << "for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> \"$log\"; done\n"
                 << "while IFS= read -r line; do\n"
                 << "  printf 'cmd:%s\\n' \"$line\" >> \"$log\"\n"
                 << "  case \"$line\" in\n"
                 << "    quit) exit 0 ;;\n"
                 << "    frame_step) exit 3 ;;\n"
                 << (length.empty() ? "    *'get_property length') ;;\n" : "") << kAnswers
                 << "  esac\n"
                 << "done\n";
        // Closing writes the script out; a file still open for writing could not be run.
        t_script.close();
        chmod(m_program.c_str(), 0700);
    }
    std::string Log()
    {
        std::ifstream t_file(m_log);
        std::stringstream t_text;
        t_text << t_file.rdbuf();
        return t_text.str();
    }
    std::string Commands()
    {
        // The arguments are dropped and the commands joined with "|", so one string shows both
        // their order and their number.
        std::string t_log = Log(), t_commands, t_line;
        std::istringstream t_lines(t_log);
        while (std::getline(t_lines, t_line))
            if (t_line.rfind("cmd:", 0) == 0)
                t_commands += t_line.substr(4) + "|";
        return t_commands;
    }

    std::string m_dir, m_log, m_program;
    FakeHost m_host;
    const TQRectangle m_rect{10, 20, 160, 120};
};

TEST(MediaAnswers, LinesAndPrefixes)
{
    TQMediaAnswerReader t_reader;
    // The piece ends in the middle of an answer. nextLine gives out whole lines only, so "ANS_len"
    // waits inside the reader until the next piece completes it.
    t_reader.feed("noise\nANS_len", 13);
    std::string t_line, t_value;
    ASSERT_TRUE(t_reader.nextLine(t_line));
    EXPECT_EQ(t_line, "noise");
    EXPECT_FALSE(t_reader.nextLine(t_line));
    t_reader.feed("gth=2.5\n", 8);
    ASSERT_TRUE(t_reader.nextLine(t_line));
    EXPECT_EQ(t_line, "ANS_length=2.5");

    struct Case
    {
        const char *line;
        TQMediaAnswerKind kind;
        const char *value;
    };
    // Letter case does not matter, and a matching prefix with nothing after it is still a value,
    // an empty one. An answer for another property or a prefix cut short is merely other output,
    // on which a wait should not end. The failure is recognised by how the line begins, whatever
    // follows.
    const Case kCases[] = {
        {"ANS_length=2.5", kTQMediaAnswerValue, "2.5"},
        {"ans_LENGTH=7", kTQMediaAnswerValue, "7"},
        {"ANS_length=", kTQMediaAnswerValue, ""},
        {"ANS_volume=3", kTQMediaAnswerOther, ""},
        {"FAILED TO GET VALUE OF PROPERTY", kTQMediaAnswerFailed, ""},
        {"Failed to get value of property 'length'.", kTQMediaAnswerFailed, ""},
        {"ANS_ERROR=PROPERTY_UNAVAILABLE", kTQMediaAnswerFailed, ""},
        {"ANS_len", kTQMediaAnswerOther, ""},
    };
    for (const Case &t_case : kCases)
    {
        std::string t_got;
        EXPECT_EQ(TQMediaAnswerMatch(t_case.line, "ANS_length=", t_got), t_case.kind) << t_case.line;
        if (t_case.kind == kTQMediaAnswerValue)
        {
            EXPECT_EQ(t_got, t_case.value) << t_case.line;
        }
    }
}

TEST_F(MediaPlayerTest, WithoutAChildEveryQueryFallsBackAndCaches)
{
    TQMediaPlayer t_player(&m_host);
    EXPECT_EQ(t_player.getDuration(), 0u);
    EXPECT_EQ(t_player.getTimeScale(), 1u);
    EXPECT_EQ(t_player.getVolume(), 0);
    EXPECT_EQ(t_player.getCurrentPosition(), 0u);
    // With no child there is nothing to pause, so the player goes on answering that it plays.
    t_player.setPlaying(false);
    EXPECT_TRUE(t_player.isPlaying());
    // A stack without an open window: no window, no child.
    m_host.refuse = true;
    EXPECT_FALSE(t_player.open("/movies/a.mpg", nullptr, m_rect));
    EXPECT_EQ(t_player.getProcessId(), -1);
    // The script logs its arguments as it starts, so an empty log shows that no child was run.
    EXPECT_EQ(Log(), "");
}

TEST_F(MediaPlayerTest, OpensPausedAsksAndQuits)
{
    {
        // The inner block ends the player's life before the log is read; the "quit" at the end of
        // the expected commands is sent by its destructor.
        TQMediaPlayer t_player(&m_host);
        ASSERT_TRUE(t_player.open("/movies/a b.mpg", nullptr, m_rect));
        EXPECT_GT(t_player.getProcessId(), 0);
        EXPECT_FALSE(t_player.isPlaying());
        // The lower-case prefix after a noise line; cached afterwards.
        EXPECT_EQ(t_player.getDuration(), 5000u);
        EXPECT_EQ(t_player.getDuration(), 5000u);
        // The stream length divided by the length: 5000 / 2 = 2500.
        EXPECT_EQ(t_player.getTimeScale(), 2500u);
        EXPECT_EQ(t_player.getVolume(), 10);
        EXPECT_EQ(t_player.getVolume(), 10);
        // Setting the volume drops the cached value, so the next question goes to the child. It
        // answers 20, its second step, and not the 40 just set.
        t_player.setVolume(40);
        EXPECT_EQ(t_player.getVolume(), 20);
        // The failure line ends the wait before the value after it.
        EXPECT_EQ(t_player.getCurrentPosition(), 0u);
        t_player.setPlaying(true);
        // Already playing, so this sends nothing. The command is a toggle, and a second "pause"
        // would stop the movie again.
        t_player.setPlaying(true);
        t_player.setSpeed(1.5);
        t_player.setLooping(true);
        t_player.setLooping(false);
        t_player.seekBy(-5);
        // The new rectangle goes to the window's host; the child gets no command for it.
        t_player.setRect(TQRectangle{1, 2, 3, 4});
        EXPECT_EQ(m_host.last_rect.width, 3);
        EXPECT_EQ(t_player.getVolume(), 20);
    }
    // Destroying the back end quit the child and reaped it.
    EXPECT_EQ(m_host.destroyed, 1);
    std::string t_log = Log();
    // Everything before the first command is the argument list. The path with a space in it
    // arrives as one argument.
    EXPECT_EQ(t_log.substr(0, t_log.find("cmd:")),
              "arg:-vo\narg:x11\narg:-sws\narg:3\narg:-zoom\narg:-nokeepaspect\narg:-osdlevel\narg:0\n"
              "arg:-noconsolecontrols\narg:-msglevel\narg:all=4\narg:-nomouseinput\narg:-quiet\narg:-slave\n"
              "arg:-wid\narg:77\narg:/movies/a b.mpg\n");
    // The first "pause" belongs to opening. Each length is asked for once although the duration is
    // read twice and the time scale needs both. Looping on is sent as 0 and off as -1.
    EXPECT_EQ(Commands(), "pause|pausing_keep get_property stream_length|pausing_keep get_property length|"
                          "pausing_keep get_property volume|pausing_keep set_property volume 40|"
                          "pausing_keep get_property volume|pausing_keep get_property stream_pos|pause|"
                          "set_property speed 1.500000|set_property looping 0|set_property looping -1|"
                          "seek -5 0|quit|");
}

TEST_F(MediaPlayerTest, ALengthOfZeroGivesTimeScaleZero)
{
    WriteFake("0");
    TQMediaPlayer t_player(&m_host);
    ASSERT_TRUE(t_player.open("/m.mpg", nullptr, m_rect));
    // A length of "0" is an answer, unlike silence, and must not be divided by: the time scale is
    // 0 and not the fallback of 1.
    EXPECT_EQ(t_player.getTimeScale(), 0u);
}

TEST_F(MediaPlayerTest, SilenceEndsTheWaitWithTheFallback)
{
    WriteFake("");
    TQMediaPlayer t_player(&m_host);
    ASSERT_TRUE(t_player.open("/m.mpg", nullptr, m_rect));
    // No length answer within the bound: the time scale falls back to 1.
    EXPECT_EQ(t_player.getTimeScale(), 1u);
    // The wait that ran out has not spoiled the connection, and the duration still gets its
    // answer.
    EXPECT_EQ(t_player.getDuration(), 5000u);
}

TEST_F(MediaPlayerTest, AfterTheMovieEndedPlayingStartsItAgain)
{
    TQMediaPlayer t_player(&m_host);
    ASSERT_TRUE(t_player.open("/movies/end.mpg", nullptr, m_rect));
    EXPECT_EQ(t_player.getDuration(), 5000u);
    int32_t t_first = t_player.getProcessId();
    // The fake ends on frame_step, as a movie ends on its own.
    t_player.stepFrame();
    // The test collects the child itself, so the process has surely ended before the player is
    // told so.
    ASSERT_EQ(waitpid(pid_t(t_first), nullptr, 0), pid_t(t_first));
    t_player.processEnded();
    EXPECT_EQ(t_player.getProcessId(), -1);
    EXPECT_FALSE(t_player.hasWindow());
    // Asked again once the child is back.
    t_player.setPlaying(true);
    // Playing after the end opens the same movie again, with a new window and a new child.
    ASSERT_TRUE(t_player.hasWindow());
    EXPECT_NE(t_player.getProcessId(), t_first);
    EXPECT_TRUE(t_player.isPlaying());
    EXPECT_EQ(t_player.getDuration(), 5000u);
    EXPECT_EQ(m_host.made, 2);
    // Playing, the question goes without "pausing_keep".
    EXPECT_EQ(Commands(), "pause|pausing_keep get_property stream_length|frame_step|"
                          "pause|pause|get_property stream_length|");
    std::string t_log = Log();
    // Both children append to the same log. Searching from "frame_step" on finds the path only if
    // the second child was given it too.
    EXPECT_NE(t_log.find("arg:/movies/end.mpg", t_log.find("frame_step")), std::string::npos);
}

}  // namespace
