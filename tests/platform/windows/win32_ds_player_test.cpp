// The DirectShow player in this process, over wine's DirectShow, with a
// WAVE tone made by the test and played into ALSA's null device. (Video
// needs a display: the desktop tests play an AVI.)

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "foundation/value.h"
#include "platform/windows/logic/win32-movie-player.h"
#include "tests/support/windows-media-files.h"
#include "tests/support/windows-movie-player.h"

namespace
{

using windows_media::AlsaConfiguration;
using windows_media::WriteFile;
using namespace windows_movie;

class DirectShowPlayer : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Wine's sound driver reads its device once a process: the null
        // device stays for the whole run.
        s_alsa = new AlsaConfiguration("pcm.!default { type null }\n");
    }
    static void TearDownTestSuite()
    {
        delete s_alsa;
        s_alsa = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_alsa->ready()) << "ALSA_CONFIG_PATH names no file to write";
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_folder = MovieFolder();
        CreateDirectoryA(m_folder.c_str(), nullptr);
        ASSERT_TRUE(TQPlatformMoviePlayerCreate(false, m_player));
        ASSERT_NE(m_player, nullptr);
    }
    void TearDown() override
    {
        if (m_player != nullptr)
            TQPlatformMoviePlayerRelease(m_player);
        for (const std::string &t_file : m_files)
            DeleteFileA(t_file.c_str());
        RemoveDirectoryA(m_folder.c_str());
        CoUninitialize();
    }

    // Writes the file and sets it as the player's file name.
    void open(const std::string &name, const std::string &bytes)
    {
        std::string t_path = m_folder + "\\" + name;
        ASSERT_TRUE(WriteFile(t_path, bytes));
        m_files.push_back(t_path);
        ASSERT_TRUE(SetFileName(m_player, t_path));
    }

    static AlsaConfiguration *s_alsa;
    std::string m_folder;
    std::vector<std::string> m_files;
    TQPlatformMoviePlayer *m_player = nullptr;
};

AlsaConfiguration *DirectShowPlayer::s_alsa = nullptr;

TEST_F(DirectShowPlayer, ASoundFileHasItsDurationAndNoPicture)
{
    open("tone.wav", windows_media::ToneWave(4000));
    ASSERT_FALSE(Flag(m_player, kTQPlatformMoviePlayerPropertyInvalidFilename));
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyDuration), kSecond / 2);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyTimeScale), kSecond);
    // The renderer went with the video it did not get.
    EXPECT_EQ(MediaTypes(m_player), kTQPlatformMoviePlayerMediaTypeAudio);
    TQRectangle t_rect = MovieRect(m_player);
    EXPECT_EQ(t_rect.width, 0);
    EXPECT_EQ(t_rect.height, 0);
    EXPECT_EQ(TQPlatformMoviePlayerGetNativeView(m_player), nullptr);
    EXPECT_FALSE(TQPlatformMoviePlayerIsPlaying(m_player));

    uint16_t t_volume = 50;
    TQPlatformMoviePlayerSetProperty(m_player, kTQPlatformMoviePlayerPropertyVolume, kTQPlatformPropertyTypeUInt16,
                                     &t_volume);
    t_volume = 0;
    TQPlatformMoviePlayerGetProperty(m_player, kTQPlatformMoviePlayerPropertyVolume, kTQPlatformPropertyTypeUInt16,
                                     &t_volume);
    EXPECT_EQ(t_volume, 50);
}

TEST_F(DirectShowPlayer, PlayingRunsToTheEndAndStops)
{
    open("tone.wav", windows_media::ToneWave(2400));
    ASSERT_FALSE(Flag(m_player, kTQPlatformMoviePlayerPropertyInvalidFilename));
    TQPlatformMoviePlayerStart(m_player, 1.0);
    ASSERT_TRUE(TQPlatformMoviePlayerIsPlaying(m_player));
    double t_rate = 0;
    TQPlatformMoviePlayerGetProperty(m_player, kTQPlatformMoviePlayerPropertyPlayRate, kTQPlatformPropertyTypeDouble,
                                     &t_rate);
    EXPECT_EQ(t_rate, 1.0);
    // The end of the movie comes as a graph event.
    EXPECT_TRUE(PumpUntil([this] { return !TQPlatformMoviePlayerIsPlaying(m_player); }));

    // From the stopped state a run starts over.
    TQPlatformMoviePlayerStart(m_player, 1.0);
    EXPECT_TRUE(TQPlatformMoviePlayerIsPlaying(m_player));
    TQPlatformMoviePlayerStop(m_player);
    EXPECT_FALSE(TQPlatformMoviePlayerIsPlaying(m_player));
}

TEST_F(DirectShowPlayer, ALoopingMovieRunsAgainAtItsEnd)
{
    open("tone.wav", windows_media::ToneWave(800));
    SetFlag(m_player, kTQPlatformMoviePlayerPropertyLoop, true);
    EXPECT_TRUE(Flag(m_player, kTQPlatformMoviePlayerPropertyLoop));
    TQPlatformMoviePlayerStart(m_player, 1.0);
    // Each run ends with events of the graph's, posted to the player's event
    // window; a movie that did not loop would stop after the first run's.
    // (The position does not show it: wine's reader answers the end.)
    int t_graph_messages = 0;
    EXPECT_TRUE(PumpUntil([&] { return t_graph_messages >= 8 || !TQPlatformMoviePlayerIsPlaying(m_player); },
                          [&](const MSG &message) {
                              if (message.message == 0x8001)
                                  t_graph_messages += 1;
                          }));
    EXPECT_TRUE(TQPlatformMoviePlayerIsPlaying(m_player));
    TQPlatformMoviePlayerStop(m_player);
}

TEST_F(DirectShowPlayer, SeekingAndTheSelectionMoveThePosition)
{
    open("tone.wav", windows_media::ToneWave(8000));
    ASSERT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyDuration), kSecond);
    SetTime(m_player, kTQPlatformMoviePlayerPropertyCurrentTime, kSecond / 4);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyCurrentTime), kSecond / 4);
    EXPECT_FALSE(TQPlatformMoviePlayerIsPlaying(m_player));

    // A selection ahead of the position moves it to the selection's start.
    SetTime(m_player, kTQPlatformMoviePlayerPropertyStartTime, kSecond / 2);
    SetTime(m_player, kTQPlatformMoviePlayerPropertyFinishTime, kSecond * 3 / 4);
    SetFlag(m_player, kTQPlatformMoviePlayerPropertyOnlyPlaySelection, true);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyStartTime), kSecond / 2);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyFinishTime), kSecond * 3 / 4);
    EXPECT_TRUE(Flag(m_player, kTQPlatformMoviePlayerPropertyOnlyPlaySelection));
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyCurrentTime), kSecond / 2);

    // Playing the selection ends at its finish.
    TQPlatformMoviePlayerStart(m_player, 1.0);
    EXPECT_TRUE(PumpUntil([this] { return !TQPlatformMoviePlayerIsPlaying(m_player); }));
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyCurrentTime), kSecond * 3 / 4);
}

TEST_F(DirectShowPlayer, AFileThatIsNoMovieFailsToLoad)
{
    open("nothing.avi", "This is not a movie at all, only words.");
    EXPECT_TRUE(Flag(m_player, kTQPlatformMoviePlayerPropertyInvalidFilename));
    EXPECT_EQ(MediaTypes(m_player), 0u);
    // Nothing to read: the storage stays as it was.
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyDuration), 0u);
    TQPlatformMoviePlayerStart(m_player, 1.0);
    EXPECT_FALSE(TQPlatformMoviePlayerIsPlaying(m_player));
    // Mirroring without a graph leaves the flag.
    SetFlag(m_player, kTQPlatformMoviePlayerPropertyMirrored, true);
    EXPECT_FALSE(Flag(m_player, kTQPlatformMoviePlayerPropertyMirrored));
}

// Wine's mixing renderer draws through the display, and no other renderer
// takes the video without one: the load fails as any other.
TEST_F(DirectShowPlayer, WithoutADisplayAMovieWithVideoDoesNotLoad)
{
    if (getenv("DISPLAY") != nullptr)
        GTEST_SKIP() << "a display is open; the desktop tests play video";
    open("film.avi", windows_media::UncompressedAvi(32, 24, 4, 4));
    EXPECT_TRUE(Flag(m_player, kTQPlatformMoviePlayerPropertyInvalidFilename));
    EXPECT_EQ(MediaTypes(m_player), 0u);
}

TEST_F(DirectShowPlayer, AValueOfAnotherFormIsNotRead)
{
    open("tone.wav", windows_media::ToneWave(4000));
    double t_wrong = 123.0;
    TQPlatformMoviePlayerGetProperty(m_player, kTQPlatformMoviePlayerPropertyDuration, kTQPlatformPropertyTypeDouble,
                                     &t_wrong);
    EXPECT_EQ(t_wrong, 123.0);
    uint32_t t_narrow = 9;
    TQPlatformMoviePlayerSetProperty(m_player, kTQPlatformMoviePlayerPropertyCurrentTime,
                                     kTQPlatformPropertyTypeUInt32, &t_narrow);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyCurrentTime), 0u);
}

} // namespace
