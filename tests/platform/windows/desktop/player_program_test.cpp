// A player on a card of the Windows program, in a window: it opens its sound
// file through the movie player and reports the duration, draws its
// controller bar, and a click on the bar's play button starts it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <windows.h>

#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/support/stack-scripts.h"
#include "tests/support/windows-media-files.h"

namespace
{

using namespace windows_desktop;
using stack_scripts::kAnnounceLine;

// The movie player's sound goes to an ALSA device that drops it.
class WindowsPlayer : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_alsa.ready()) << "ALSA_CONFIG_PATH names no file to write"; }

    windows_media::AlsaConfiguration m_alsa{"pcm.!default { type null }\n"};
};

// The bar of a player at (20, 20), 200 wide and one bar tall: the play
// button is (46, 20, 26, 26), the well from x 72.
constexpr int kPlayX = 20 + 26 + 12, kPlayY = 20 + 13;
constexpr int kWellX = 20 + 52 + 40, kWellY = 20 + 22;
constexpr uint32_t kBarGrey = 0x222222, kWhite = 0xFFFFFF;

std::string PlayerStack(const std::string &sound)
{
    return MakeStack("  set the rect of stack \"Quiz\" to 100,100,340,200\n"
                     "  set the defaultStack to \"Quiz\"\n"
                     "  create player \"P\"\n"
                     "  set the showBorder of player \"P\" to false\n"
                     "  set the showController of player \"P\" to true\n"
                     "  set the rect of player \"P\" to 20,20,220,46\n"
                     "  set the fileName of player \"P\" to \"" +
                         sound + "\"\n",
                     "on openStack\n"
                     "  write \"duration \" & the duration of player \"P\" && the timeScale of player \"P\" && "
                     "the mediaTypes of player \"P\" && the height of player \"P\" & return to stdout\n" +
                         std::string(kAnnounceLine) +
                         "end openStack\n"
                         "on playStarted\n"
                         "  write \"started \" & the playRate of player \"P\" && the status of player \"P\" & "
                         "return to stdout\n"
                         "end playStarted\n");
}

TEST_F(WindowsPlayer, ASoundFileReportsItsDurationAndTheBarsPlayButtonStartsIt)
{
    std::string t_folder = ScratchFolder();
    std::string t_sound = t_folder + "/tone.wav";
    // Two seconds.
    ASSERT_TRUE(WriteFile(t_sound, windows_media::ToneWave(16000)));
    DesktopRun t_run(PlayerStack(t_sound));
    // In 100-nanosecond units; sound only, so one bar tall.
    EXPECT_EQ(t_run.awaitLine("duration "), "20000000 10000000 audio 26") << t_run.errors();
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    // The bar in its grey, the play button's triangle in white.
    EXPECT_EQ(AwaitPixel(t_run, t_window, kWellX, kWellY, kBarGrey), kBarGrey);
    EXPECT_EQ(AwaitPixel(t_run, t_window, kPlayX, kPlayY, kWhite), kWhite);
    ClickAt(t_window, kPlayX, kPlayY);
    EXPECT_EQ(t_run.awaitLine("started "), "1 playing") << t_run.errors();
    // Playing, the button shows two bars with the bar's grey between them.
    EXPECT_EQ(AwaitPixel(t_run, t_window, kPlayX, kPlayY, kBarGrey), kBarGrey);
}

TEST_F(WindowsPlayer, AFileThatIsNoMovieLeavesThePlayerUnprepared)
{
    std::string t_folder = ScratchFolder();
    std::string t_file = t_folder + "/notes.wav";
    ASSERT_TRUE(WriteFile(t_file, "these are not samples"));
    DesktopRun t_run(PlayerStack(t_file));
    std::optional<std::string> t_line = t_run.awaitLine("duration ");
    ASSERT_TRUE(t_line.has_value()) << t_run.errors();
    EXPECT_EQ(t_line->substr(0, 2), "0 ") << *t_line;
    EXPECT_EQ(t_line->substr(t_line->size() - 3), " 26") << *t_line;
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The bar is drawn all the same.
    EXPECT_EQ(AwaitPixel(t_run, t_window, kWellX, kWellY, kBarGrey), kBarGrey);
}

}  // namespace
