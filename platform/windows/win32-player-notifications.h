// What a platform movie player reports while it plays. Each finds the player
// object that holds the given playback object (nothing when none does) and
// lets it queue its script messages. Called on the main thread.
#pragma once

#include <cstdint>

class TQPlatformMoviePlayer;

// A marker at this time (in time-scale units) has been passed.
void TQPlayerNotifyMarkerChanged(TQPlatformMoviePlayer *player, uint64_t time);
// The current time has moved (every tick while running).
void TQPlayerNotifyCurrentTimeChanged(TQPlatformMoviePlayer *player);
// The movie reached its end and does not loop.
void TQPlayerNotifyFinished(TQPlatformMoviePlayer *player);
