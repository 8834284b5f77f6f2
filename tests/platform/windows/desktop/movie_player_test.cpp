// An uncompressed AVI made by the test, played by the DirectShow player in
// this process through wine's mixing renderer into a window on the display.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/windows/logic/win32-movie-player.h"
#include "tests/support/windows-media-files.h"
#include "tests/support/windows-movie-player.h"

namespace
{

using namespace windows_movie;

class WindowsMovie : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_folder = MovieFolder();
        CreateDirectoryA(m_folder.c_str(), nullptr);
        m_path = m_folder + "\\film.avi";
        // Ten frames of 32 x 24 at 4 a second: 2.5 seconds.
        ASSERT_TRUE(windows_media::WriteFile(m_path, windows_media::UncompressedAvi(32, 24, 10, 4)));
        m_parent = CreateWindowExA(0, "STATIC", "Stack", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        ASSERT_TRUE(TQPlatformMoviePlayerCreate(false, m_player));
    }
    void TearDown() override
    {
        if (m_player != nullptr)
            TQPlatformMoviePlayerRelease(m_player);
        if (m_parent != nullptr)
            DestroyWindow(m_parent);
        DeleteFileA(m_path.c_str());
        RemoveDirectoryA(m_folder.c_str());
        CoUninitialize();
    }

    std::string m_folder;
    std::string m_path;
    HWND m_parent = nullptr;
    TQPlatformMoviePlayer *m_player = nullptr;
};

TEST_F(WindowsMovie, AnUncompressedAviPlaysInAChildOfTheStacksWindow)
{
    ASSERT_TRUE(TQPlatformMoviePlayerSetNativeParentView(m_player, m_parent));
    HWND t_view = static_cast<HWND>(TQPlatformMoviePlayerGetNativeView(m_player));
    ASSERT_NE(t_view, nullptr);
    EXPECT_EQ(GetParent(t_view), m_parent);

    ASSERT_TRUE(SetFileName(m_player, m_path));
    ASSERT_FALSE(Flag(m_player, kTQPlatformMoviePlayerPropertyInvalidFilename));
    EXPECT_EQ(MediaTypes(m_player), kTQPlatformMoviePlayerMediaTypeVideo);
    TQRectangle t_rect = MovieRect(m_player);
    EXPECT_EQ(t_rect.x, 0);
    EXPECT_EQ(t_rect.y, 0);
    EXPECT_EQ(t_rect.width, 32);
    EXPECT_EQ(t_rect.height, 24);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyDuration), kSecond * 5 / 2);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyTimeScale), kSecond);
    // The renderer's own window went into the view and follows its size.
    HWND t_renderer = GetWindow(t_view, GW_CHILD);
    ASSERT_NE(t_renderer, nullptr);
    ASSERT_TRUE(MoveWindow(t_view, 10, 10, 64, 48, TRUE));
    RECT t_client{};
    ASSERT_TRUE(GetWindowRect(t_renderer, &t_client));
    EXPECT_EQ(t_client.right - t_client.left, 64);
    EXPECT_EQ(t_client.bottom - t_client.top, 48);

    // A step is one frame of the file's frame rate, either way.
    TQPlatformMoviePlayerStep(m_player, 2);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyCurrentTime), kSecond / 2);
    TQPlatformMoviePlayerStep(m_player, -1);
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyCurrentTime), kSecond / 4);
    EXPECT_FALSE(TQPlatformMoviePlayerIsPlaying(m_player));

    // Played from there to the end, where it stops by itself.
    TQPlatformMoviePlayerStart(m_player, 1.0);
    EXPECT_TRUE(TQPlatformMoviePlayerIsPlaying(m_player));
    EXPECT_TRUE(PumpUntil([this] { return !TQPlatformMoviePlayerIsPlaying(m_player); }));
    EXPECT_EQ(Time(m_player, kTQPlatformMoviePlayerPropertyCurrentTime), kSecond * 5 / 2);
}

// Wine's mixing renderer has no output rectangles (E_NOTIMPL), so a movie
// is never mirrored there and the flag stays.
TEST_F(WindowsMovie, MirroringNeedsTheMixersOutputRectangle)
{
    ASSERT_TRUE(TQPlatformMoviePlayerSetNativeParentView(m_player, m_parent));
    ASSERT_TRUE(SetFileName(m_player, m_path));
    ASSERT_FALSE(Flag(m_player, kTQPlatformMoviePlayerPropertyInvalidFilename));
    SetFlag(m_player, kTQPlatformMoviePlayerPropertyMirrored, true);
    EXPECT_FALSE(Flag(m_player, kTQPlatformMoviePlayerPropertyMirrored));
}

} // namespace
