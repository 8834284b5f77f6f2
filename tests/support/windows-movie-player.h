// Reading and setting a platform movie player's properties in the Windows
// tests, and running this thread's messages while it plays.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "foundation/string.h"
#include "foundation/value.h"
#include "platform/windows/logic/win32-movie-player.h"

namespace windows_movie
{

constexpr uint64_t kSecond = 10000000;

// A folder of this process's own for the movies it makes.
inline std::string MovieFolder()
{
    char t_folder[MAX_PATH];
    GetTempPathA(MAX_PATH, t_folder);
    return std::string(t_folder) + "runvane-movie-" + std::to_string(GetCurrentProcessId());
}

// Dispatches this thread's messages (the player's graph events and ticks)
// until the condition holds; false after 30 seconds. The observer sees
// each message before it goes to its window.
inline bool PumpUntil(const std::function<bool()> &condition,
                      const std::function<void(const MSG &)> &observer = nullptr)
{
    DWORD t_start = GetTickCount();
    while (!condition())
    {
        if (GetTickCount() - t_start > 30000)
            return false;
        // One message at a time: a player may raise them as fast as they go.
        MSG t_message;
        if (PeekMessageA(&t_message, nullptr, 0, 0, PM_REMOVE))
        {
            if (observer)
                observer(t_message);
            TranslateMessage(&t_message);
            DispatchMessageA(&t_message);
        }
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

inline uint64_t Time(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property)
{
    uint64_t t_value = 0;
    TQPlatformMoviePlayerGetProperty(player, property, kTQPlatformPropertyTypeUInt64, &t_value);
    return t_value;
}

inline void SetTime(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property, uint64_t value)
{
    TQPlatformMoviePlayerSetProperty(player, property, kTQPlatformPropertyTypeUInt64, &value);
}

inline bool Flag(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property)
{
    bool t_value = false;
    TQPlatformMoviePlayerGetProperty(player, property, kTQPlatformPropertyTypeBool, &t_value);
    return t_value;
}

inline void SetFlag(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property, bool value)
{
    TQPlatformMoviePlayerSetProperty(player, property, kTQPlatformPropertyTypeBool, &value);
}

inline uint32_t MediaTypes(TQPlatformMoviePlayer *player)
{
    uint32_t t_types = 0xFF;
    TQPlatformMoviePlayerGetProperty(player, kTQPlatformMoviePlayerPropertyMediaTypes,
                                     kTQPlatformPropertyTypeMediaTypes, &t_types);
    return t_types;
}

inline TQRectangle MovieRect(TQPlatformMoviePlayer *player)
{
    // Filled, so that a rectangle left alone shows.
    TQRectangle t_rect{7, 7, 7, 7};
    TQPlatformMoviePlayerGetProperty(player, kTQPlatformMoviePlayerPropertyMovieRect,
                                     kTQPlatformPropertyTypeRectangle, &t_rect);
    return t_rect;
}

inline bool SetFileName(TQPlatformMoviePlayer *player, const std::string &path)
{
    TQStringRef t_name = nullptr;
    if (!TQStringCreateWithCString(path.c_str(), t_name))
        return false;
    TQPlatformMoviePlayerSetProperty(player, kTQPlatformMoviePlayerPropertyFilename, kTQPlatformPropertyTypeString,
                                     &t_name);
    TQValueRelease(t_name);
    return true;
}

} // namespace windows_movie
