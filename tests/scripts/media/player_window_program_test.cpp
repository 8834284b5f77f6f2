// Players in a real window on a private X server, with Debian's mplayer as
// the back end's child: a movie the test writes (one-colour YUV4MPEG2
// frames) shows inside the player's rectangle, and its end arrives as
// "playStopped", while other children keep their exit codes. A video clip
// plays from a temporary file that is gone once its player stopped.

#include "tests/scripts/printing/pdf-probe-support.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;

struct Rgb
{
    int red = -1, green = -1, blue = -1;
};

Rgb ParsePixel(const std::string &text)
{
    Rgb t_rgb;
    if (std::sscanf(text.c_str(), "srgb(%d,%d,%d)", &t_rgb.red, &t_rgb.green, &t_rgb.blue) != 3)
        return Rgb{};
    return t_rgb;
}

bool Near(const Rgb &a, const Rgb &b, int tolerance)
{
    return a.red >= 0 && std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// Frames of one colour (Y, Cb, Cr) at 5 frames a second.
void WriteMovie(const std::string &path, int frames, uint8_t y, uint8_t cb, uint8_t cr)
{
    const int kWidth = 64, kHeight = 48;
    std::ofstream t_file(path, std::ios::binary);
    t_file << "YUV4MPEG2 W" << kWidth << " H" << kHeight << " F5:1 Ip A1:1 C420jpeg\n";
    for (int i = 0; i < frames; i++)
    {
        t_file << "FRAME\n";
        t_file << std::string(size_t(kWidth * kHeight), char(y));
        t_file << std::string(size_t(kWidth * kHeight / 4), char(cb));
        t_file << std::string(size_t(kWidth * kHeight / 4), char(cr));
    }
}

// "Quiz" at (100, 100) of the screen, its white card showing the movie in
// player "Film" at (40, 30)-(200, 150).
std::string FilmOnQuiz(const std::string &movie)
{
    return "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
           "  set the defaultStack to \"Quiz\"\n"
           "  set the backColor of card 1 to \"255,255,255\"\n"
           "  create player \"Film\"\n"
           "  set the rect of player \"Film\" to 40,30,200,150\n"
           "  set the showBorder of player \"Film\" to false\n"
           "  set the fileName of player \"Film\" to \"" + movie + "\"\n";
}

// Stack "Quiz" with the film of a red movie (Y 81, Cb 90, Cr 240) of forty
// frames, eight seconds. On opening the stack announces its window, starts
// the player paused, then runs on_open; handlers follow.
std::string RedFilmStack(const std::string &folder, const std::string &on_open, const std::string &handlers)
{
    std::string t_movie = folder + "/red.y4m";
    WriteMovie(t_movie, 40, 81, 90, 240);
    return MakeStack(folder, FilmOnQuiz(t_movie),
                     std::string("on openStack\n") + kAnnounceLine +
                         "  start player \"Film\"\n"
                         "  set the paused of player \"Film\" to true\n" + on_open + "end openStack\n" + handlers);
}

class PlayerWindowProgram : public desktop_run::ProgramTest
{
protected:
    void SetUp() override
    {
        desktop_run::ProgramTest::SetUp();
        if (access("/usr/bin/mplayer", X_OK) != 0)
            GTEST_SKIP() << "mplayer is not installed (tools/install-deps)";
    }
    std::string PixelNear(DesktopRun &run, const std::string &window, int x, int y, Rgb wanted, int tolerance)
    {
        std::string t_command = "import -display " + m_server.display() + " -window " + window +
                                " png:- 2>/dev/null | convert png:- -format '%[pixel:p{" + std::to_string(x) + "," +
                                std::to_string(y) + "}]' info: 2>/dev/null";
        std::string t_seen = AwaitOutput(run, t_command, [&](const std::string &pixel) {
            return Near(ParsePixel(pixel), wanted, tolerance);
        });
        return Near(ParsePixel(t_seen), wanted, tolerance) ? "near" : t_seen;
    }
};

TEST_F(PlayerWindowProgram, AMovieShowsInThePlayerAndItsEndStopsIt)
{
    std::string t_file = RedFilmStack(m_folder.path,
                                      "  put the paused of player \"Film\" into tPaused\n"
                                      "  set the paused of player \"Film\" to false\n"
                                      // A child of the shell ends while the player's runs: its
                                      // exit code is the shell's own, not lost to the player.
                                      "  get shell(\"exit 3\")\n"
                                      "  put the result into tShell\n"
                                      "  write \"playing \" & tPaused && the paused of player \"Film\" && "
                                      "(the duration of player \"Film\" > 0) && tShell & return to stdout\n",
                                      "on playStopped\n"
                                      "  write \"stopped \" & the short name of the target & return to stdout\n"
                                      "end playStopped\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    EXPECT_EQ(t_run.awaitLine("playing ").value_or(""), "true false true 3");
    // Inside the rectangle the movie's red, beside it the card's white.
    EXPECT_EQ(PixelNear(t_run, t_window, 120, 90, Rgb{255, 0, 0}, 48), "near");
    EXPECT_EQ(PixelNear(t_run, t_window, 20, 20, Rgb{255, 255, 255}, 8), "near");
    EXPECT_EQ(t_run.awaitLine("stopped ").value_or(""), "Film");
}

// Another stack taking over the window closes the players shown there
// before it opens: the movie stops and the new stack's card shows where it
// played.
TEST_F(PlayerWindowProgram, AStackTakingOverTheWindowClosesItsPlayers)
{
    std::string t_movie = m_folder.path + "/red.y4m";
    WriteMovie(t_movie, 40, 81, 90, 240);
    std::string t_file = MakeStack(m_folder.path,
                                   "  create stack \"Other\"\n"
                                   "  set the rect of stack \"Other\" to 100,100,400,300\n"
                                   "  set the mainStack of stack \"Other\" to \"Quiz\"\n"
                                   "  set the backColor of card 1 of stack \"Other\" to \"0,0,255\"\n"
                                   "  set the script of stack \"Other\" to \"on openStack\" & return & "
                                   "\"write \" & quote & \"other open\" & quote & \" & return to stdout\" & return & "
                                   "\"end openStack\"\n" +
                                       FilmOnQuiz(t_movie),
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "  start player \"Film\"\n"
                                       "  write \"playing\" & return to stdout\n"
                                       "end openStack\n"
                                       "on mouseUp\n"
                                       "  go stack \"Other\" in window \"Quiz\"\n"
                                       "end mouseUp\n"
                                       "on playStopped\n"
                                       "  write \"stopped \" & the short name of the target & return to stdout\n"
                                       "end playStopped\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    ASSERT_TRUE(t_run.awaitLine("playing").has_value());
    ASSERT_EQ(PixelNear(t_run, t_window, 120, 90, Rgb{255, 0, 0}, 48), "near");
    xdotool("mousemove 350 280 click 1");
    // Before the new stack opens, while messages still reach the old one.
    EXPECT_EQ(t_run.awaitLine("stopped "), "Film");
    ASSERT_TRUE(t_run.awaitLine("other open").has_value());
    EXPECT_EQ(PixelNear(t_run, t_window, 120, 90, Rgb{0, 0, 255}, 8), "near");
    EXPECT_EQ(PixelNear(t_run, t_window, 20, 20, Rgb{0, 0, 255}, 8), "near");
}

// The movie plays in a window of its own, so a printed card would show the
// player's empty face without its picture: the print shows the movie.
TEST_F(PlayerWindowProgram, APrintedCardShowsTheMovieInThePlayer)
{
    std::string t_pdf = m_folder.path + "/card.pdf";
    std::string t_file = RedFilmStack(m_folder.path, "",
                                      "on mouseUp\n"
                                      "  set the printerOutput to \"file:" + t_pdf + "\"\n"
                                      "  print this card\n"
                                      "  write \"printed [\" & the result & \"]\" & return to stdout\n"
                                      "end mouseUp\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    ASSERT_EQ(PixelNear(t_run, t_window, 120, 90, Rgb{255, 0, 0}, 48), "near");
    script_run::CommandOutput("xdotool mousemove 370 270 click 1");
    ASSERT_EQ(t_run.awaitLine("printed ").value_or(""), "[]");
    Rgb t_printed;
    std::string t_main = pdf_probe::MainColourOfPage(t_pdf, 1);
    ASSERT_EQ(std::sscanf(t_main.c_str(), "%d,%d,%d", &t_printed.red, &t_printed.green, &t_printed.blue), 3)
        << t_main;
    EXPECT_TRUE(Near(t_printed, Rgb{255, 0, 0}, 48)) << t_main;
}

TEST_F(PlayerWindowProgram, AStoredVideoClipLeavesNoTemporaryFile)
{
    std::string t_movie = m_folder.path + "/green.y4m";
    WriteMovie(t_movie, 5, 145, 54, 34);
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  import videoclip from file \"" + t_movie + "\"\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "  global gFile\n"
                                       "  play videoclip \"green.y4m\" at 150,100\n"
                                       "  put the fileName of player 1 into gFile\n"
                                       "  write \"temp \" & (there is a file gFile) && the result & return to stdout\n"
                                       "end openStack\n"
                                       "on playStopped pName\n"
                                       "  global gFile\n"
                                       "  write \"stopped \" & pName && (there is a file gFile) & return to stdout\n"
                                       "end playStopped\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    EXPECT_EQ(t_run.awaitLine("temp ").value_or(""), "true ");
    EXPECT_EQ(t_run.awaitLine("stopped ").value_or(""), "green.y4m false");
}

TEST_F(PlayerWindowProgram, PlayStopEndsTheNewestVideoClipAtOnce)
{
    // Forty frames: eight seconds, far longer than the test waits.
    std::string t_movie = m_folder.path + "/long.y4m";
    WriteMovie(t_movie, 40, 145, 54, 34);
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the defaultStack to \"Quiz\"\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "  global gFile\n"
                                       "  play videoclip \"" + t_movie + "\"\n"
                                       "  put the fileName of player 1 into gFile\n"
                                       "  play pause videoclip gFile\n"
                                       "  write \"paused \" & the paused of player 1 & return to stdout\n"
                                       // The clip that plays answers to its name as a video clip.
                                       "  write \"named \" & (the long id of videoclip gFile is "
                                       "the long id of player 1) & return to stdout\n"
                                       "  play stop videoclip\n"
                                       "  write \"after \" & the number of players && the result & return to stdout\n"
                                       "end openStack\n"
                                       "on playStopped pName\n"
                                       "  global gFile\n"
                                       "  write \"stopped \" & (pName is gFile) && (there is a file gFile) & "
                                       "return to stdout\n"
                                       "end playStopped\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    EXPECT_EQ(t_run.awaitLine("paused ").value_or(""), "true");
    EXPECT_EQ(t_run.awaitLine("named ").value_or(""), "true");
    // A movie file of its own is not the play command's to delete.
    EXPECT_EQ(t_run.awaitLine("stopped ").value_or(""), "true true");
    EXPECT_EQ(t_run.awaitLine("after ").value_or(""), "0 ");
}

}  // namespace
