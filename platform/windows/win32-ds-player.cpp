#include "platform/windows/logic/win32-movie-player.h"

// The DirectShow player is not built yet: no playback object is made.
bool TQPlatformMoviePlayerCreate(bool, TQPlatformMoviePlayer *&r_player)
{
    r_player = nullptr;
    return false;
}
