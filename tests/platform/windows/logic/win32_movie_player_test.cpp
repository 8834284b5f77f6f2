#include <gtest/gtest.h>

#include "platform/windows/logic/win32-movie-player.h"

namespace
{

// Records what reaches it, so that the forwarders are seen passing their
// arguments unchanged.
class FakeMoviePlayer : public TQPlatformMoviePlayer
{
public:
    explicit FakeMoviePlayer(bool *destroyed) : m_destroyed(destroyed) {}
    ~FakeMoviePlayer() override { *m_destroyed = true; }

    bool getNativeView(void *&r_view) override
    {
        if (view == nullptr)
            return false;
        r_view = view;
        return true;
    }
    bool setNativeParentView(void *parent_view) override
    {
        parent = parent_view;
        return true;
    }
    bool isPlaying() override { return rate != 0; }
    void start(double p_rate) override { rate = p_rate; }
    void stop() override { rate = 0; }
    void step(int32_t frames) override { stepped += frames; }
    bool lockBitmap(TQRectangle, TQImageBitmap *&) override { return false; }
    void unlockBitmap(TQImageBitmap *) override {}
    void setProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *value) override
    {
        if (property == kTQPlatformMoviePlayerPropertyCurrentTime && type == kTQPlatformPropertyTypeUInt64)
            current_time = *static_cast<uint64_t *>(value);
    }
    void getProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *r_value) override
    {
        if (property == kTQPlatformMoviePlayerPropertyCurrentTime && type == kTQPlatformPropertyTypeUInt64)
            *static_cast<uint64_t *>(r_value) = current_time;
    }
    void countTracks(uint32_t &r_count) override { r_count = 0; }
    bool findTrackWithId(uint32_t, uint32_t &) override { return false; }
    void setTrackProperty(uint32_t, TQPlatformMoviePlayerTrackProperty, TQPlatformPropertyType, void *) override {}
    void getTrackProperty(uint32_t, TQPlatformMoviePlayerTrackProperty, TQPlatformPropertyType, void *) override {}

    void *view = nullptr;
    void *parent = nullptr;
    double rate = 0;
    int32_t stepped = 0;
    uint64_t current_time = 0;

private:
    bool *m_destroyed;
};

} // namespace

TEST(PlatformMoviePlayer, TheLastReleaseDestroysIt)
{
    bool t_destroyed = false;
    auto *t_player = new FakeMoviePlayer(&t_destroyed);
    TQPlatformMoviePlayerRetain(t_player);
    TQPlatformMoviePlayerRelease(t_player);
    EXPECT_FALSE(t_destroyed);
    TQPlatformMoviePlayerRelease(t_player);
    EXPECT_TRUE(t_destroyed);
}

TEST(PlatformMoviePlayer, ForwardersPassArgumentsAndResults)
{
    bool t_destroyed = false;
    auto *t_player = new FakeMoviePlayer(&t_destroyed);
    EXPECT_EQ(TQPlatformMoviePlayerGetNativeView(t_player), nullptr);
    int t_window = 0;
    t_player->view = &t_window;
    EXPECT_EQ(TQPlatformMoviePlayerGetNativeView(t_player), &t_window);
    EXPECT_TRUE(TQPlatformMoviePlayerSetNativeParentView(t_player, &t_destroyed));
    EXPECT_EQ(t_player->parent, &t_destroyed);

    TQPlatformMoviePlayerStart(t_player, 1.5);
    EXPECT_TRUE(TQPlatformMoviePlayerIsPlaying(t_player));
    TQPlatformMoviePlayerStop(t_player);
    EXPECT_FALSE(TQPlatformMoviePlayerIsPlaying(t_player));
    TQPlatformMoviePlayerStep(t_player, -3);
    EXPECT_EQ(t_player->stepped, -3);

    uint64_t t_time = 12345678901ull;
    TQPlatformMoviePlayerSetProperty(t_player, kTQPlatformMoviePlayerPropertyCurrentTime,
                                     kTQPlatformPropertyTypeUInt64, &t_time);
    uint64_t t_read = 0;
    TQPlatformMoviePlayerGetProperty(t_player, kTQPlatformMoviePlayerPropertyCurrentTime,
                                     kTQPlatformPropertyTypeUInt64, &t_read);
    EXPECT_EQ(t_read, t_time);
    TQPlatformMoviePlayerRelease(t_player);
}
