// The movie back end a player drives, made by the maker the platform
// registers.
#include "engine/objects/media/platform-player.h"

namespace
{
const TQPlatformPlayerSeam *s_seam = nullptr;
}

void TQPlatformPlayerSetSeam(const TQPlatformPlayerSeam *seam)
{
    s_seam = seam;
}

TQPlatformPlayer *TQPlatformPlayerCreate()
{
    return s_seam != nullptr && s_seam->create != nullptr ? s_seam->create() : nullptr;
}

bool TQPlatformPlayerHasRecentWindow()
{
    return s_seam != nullptr && s_seam->has_recent_window != nullptr && s_seam->has_recent_window();
}

void TQPlatformPlayerDestroyRecentWindow()
{
    if (s_seam != nullptr && s_seam->destroy_recent_window != nullptr)
        s_seam->destroy_recent_window();
}
