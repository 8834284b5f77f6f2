/*
 * Ends a movie player's life when its last reference goes, and forwards plain function calls to
 * the player's virtual methods, so callers never depend on a concrete implementation. A player
 * starts with one reference, owned by whoever created it; each further retain needs its own
 * release. The forwarders use the pointer unchecked, so it must be a live player.
 */
#include "platform/windows/logic/win32-movie-player.h"

// Virtual in the class, so the `delete this` in release() also runs the implementation's
// destructor.
TQPlatformMoviePlayer::~TQPlatformMoviePlayer() = default;

void TQPlatformMoviePlayer::release()
{
    // A plain integer, not an atomic one: retains and releases of one player must not run at the
    // same time on different threads.
    m_references -= 1;
    if (m_references == 0)
        delete this;
}

void TQPlatformMoviePlayerRetain(TQPlatformMoviePlayer *player)
{
    player->retain();
}

void TQPlatformMoviePlayerRelease(TQPlatformMoviePlayer *player)
{
    // The pointer may dangle after this call, unless the caller holds another reference.
    player->release();
}

void *TQPlatformMoviePlayerGetNativeView(TQPlatformMoviePlayer *player)
{
    void *t_view = nullptr;
    // On failure null is returned, even if the implementation had already written to t_view.
    if (!player->getNativeView(t_view))
        return nullptr;
    return t_view;
}

bool TQPlatformMoviePlayerSetNativeParentView(TQPlatformMoviePlayer *player, void *parent_view)
{
    return player->setNativeParentView(parent_view);
}

bool TQPlatformMoviePlayerIsPlaying(TQPlatformMoviePlayer *player)
{
    return player->isPlaying();
}

void TQPlatformMoviePlayerStart(TQPlatformMoviePlayer *player, double rate)
{
    player->start(rate);
}

void TQPlatformMoviePlayerStop(TQPlatformMoviePlayer *player)
{
    player->stop();
}

void TQPlatformMoviePlayerStep(TQPlatformMoviePlayer *player, int32_t frames)
{
    player->step(frames);
}

bool TQPlatformMoviePlayerLockBitmap(TQPlatformMoviePlayer *player, TQRectangle wanted_size,
                                     TQImageBitmap *&r_bitmap)
{
    return player->lockBitmap(wanted_size, r_bitmap);
}

void TQPlatformMoviePlayerUnlockBitmap(TQPlatformMoviePlayer *player, TQImageBitmap *bitmap)
{
    player->unlockBitmap(bitmap);
}

void TQPlatformMoviePlayerSetProperty(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property,
                                      TQPlatformPropertyType type, void *value)
{
    // Nothing compares `type` with the storage behind `value`; the caller must keep the two in
    // step.
    player->setProperty(property, type, value);
}

void TQPlatformMoviePlayerGetProperty(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property,
                                      TQPlatformPropertyType type, void *r_value)
{
    player->getProperty(property, type, r_value);
}

void TQPlatformMoviePlayerCountTracks(TQPlatformMoviePlayer *player, uint32_t &r_count)
{
    player->countTracks(r_count);
}

bool TQPlatformMoviePlayerFindTrackWithId(TQPlatformMoviePlayer *player, uint32_t id, uint32_t &r_index)
{
    // The track property calls take the index found here, not the id.
    return player->findTrackWithId(id, r_index);
}

void TQPlatformMoviePlayerSetTrackProperty(TQPlatformMoviePlayer *player, uint32_t index,
                                           TQPlatformMoviePlayerTrackProperty property, TQPlatformPropertyType type,
                                           void *value)
{
    player->setTrackProperty(index, property, type, value);
}

void TQPlatformMoviePlayerGetTrackProperty(TQPlatformMoviePlayer *player, uint32_t index,
                                           TQPlatformMoviePlayerTrackProperty property, TQPlatformPropertyType type,
                                           void *r_value)
{
    player->getTrackProperty(index, property, type, r_value);
}
