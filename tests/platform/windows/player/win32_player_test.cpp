// The Windows player against a movie player of the test's own: preparing,
// playing and pausing, the controller bar's buttons, the notifications and
// the properties only this program has, with no DirectShow involved.

#include "platform/windows/win32-player.h"

#include "engine/objects/media/player.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/property-ids.h"
#include "platform/windows/logic/win32-movie-player.h"
#include "platform/windows/win32-player-notifications.h"
#include "tests/engine/objects/stack_fixture.h"
#include "tests/support/script_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace stacktest;

::testing::Environment *const s_environment = testsupport::AddScriptEnvironment();

// What the player asked of its movie player, one word a call, and the
// values it holds.
struct FakeState
{
    std::string calls;
    bool playing = false;
    bool invalid = false;
    TQRectangle movie_rect{0, 0, 0, 0};
    uint32_t media_types = kTQPlatformMoviePlayerMediaTypeAudio;
    std::map<uint32_t, uint64_t> times;
    std::map<uint32_t, bool> flags;
    double rate = 1.0;
    uint16_t volume = 100;
    std::string file;
    std::vector<uint64_t> markers;
    bool destroyed = false;
};

class FakeMoviePlayer : public TQPlatformMoviePlayer
{
public:
    explicit FakeMoviePlayer(FakeState &state) : m_state(state) {}
    ~FakeMoviePlayer() override { m_state.destroyed = true; }

    bool getNativeView(void *&r_view) override
    {
        r_view = nullptr;
        return false;
    }
    bool setNativeParentView(void *) override { return true; }
    bool isPlaying() override { return m_state.playing; }
    void start(double rate) override
    {
        m_state.calls += "start" + std::to_string(int(rate * 10)) + " ";
        m_state.playing = true;
    }
    void stop() override
    {
        m_state.calls += "stop ";
        m_state.playing = false;
    }
    void step(int32_t frames) override { m_state.calls += "step" + std::to_string(frames) + " "; }
    bool lockBitmap(TQRectangle, TQImageBitmap *&r_bitmap) override
    {
        r_bitmap = nullptr;
        return false;
    }
    void unlockBitmap(TQImageBitmap *) override {}
    void setProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *value) override
    {
        switch (type)
        {
        case kTQPlatformPropertyTypeString:
        {
            TQStringRef t_name = *static_cast<TQStringRef *>(value);
            m_state.file = Text(t_name);
            m_state.calls += property == kTQPlatformMoviePlayerPropertyURL ? "url " : "file ";
            break;
        }
        case kTQPlatformPropertyTypeUInt64:
            m_state.times[property] = *static_cast<uint64_t *>(value);
            break;
        case kTQPlatformPropertyTypeBool:
            m_state.flags[property] = *static_cast<bool *>(value);
            if (property == kTQPlatformMoviePlayerPropertyMirrored)
                m_state.calls += "mirrored ";
            break;
        case kTQPlatformPropertyTypeDouble:
            if (property == kTQPlatformMoviePlayerPropertyPlayRate)
            {
                m_state.rate = *static_cast<double *>(value);
                m_state.calls += "rate" + std::to_string(int(m_state.rate * 10)) + " ";
            }
            break;
        case kTQPlatformPropertyTypeUInt16:
            if (property == kTQPlatformMoviePlayerPropertyVolume)
                m_state.volume = *static_cast<uint16_t *>(value);
            break;
        case kTQPlatformPropertyTypeMarkerList:
        {
            const TQPlatformMoviePlayerMarkerList *t_list = static_cast<TQPlatformMoviePlayerMarkerList *>(value);
            m_state.markers.assign(t_list->times, t_list->times + t_list->count);
            break;
        }
        default:
            break;
        }
    }
    void getProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *r_value) override
    {
        switch (property)
        {
        case kTQPlatformMoviePlayerPropertyInvalidFilename:
            *static_cast<bool *>(r_value) = m_state.invalid;
            return;
        case kTQPlatformMoviePlayerPropertyMovieRect:
            *static_cast<TQRectangle *>(r_value) = m_state.movie_rect;
            return;
        case kTQPlatformMoviePlayerPropertyMediaTypes:
            *static_cast<uint32_t *>(r_value) = m_state.media_types;
            return;
        case kTQPlatformMoviePlayerPropertyPlayRate:
            *static_cast<double *>(r_value) = m_state.rate;
            return;
        case kTQPlatformMoviePlayerPropertyVolume:
            *static_cast<uint16_t *>(r_value) = m_state.volume;
            return;
        default:
            break;
        }
        if (type == kTQPlatformPropertyTypeUInt64 && m_state.times.count(property) != 0)
            *static_cast<uint64_t *>(r_value) = m_state.times[property];
        else if (type == kTQPlatformPropertyTypeBool && m_state.flags.count(property) != 0)
            *static_cast<bool *>(r_value) = m_state.flags[property];
    }
    void countTracks(uint32_t &r_count) override { r_count = 0; }
    bool findTrackWithId(uint32_t, uint32_t &) override { return false; }
    void setTrackProperty(uint32_t, TQPlatformMoviePlayerTrackProperty, TQPlatformPropertyType, void *) override {}
    void getTrackProperty(uint32_t, TQPlatformMoviePlayerTrackProperty, TQPlatformPropertyType, void *) override {}

private:
    FakeState &m_state;
};

constexpr uint64_t kSecond = 10000000;

// Hands what is queued to its targets' timer entries, as the event loop
// would.
class QueueDriver : public TQUIDriver
{
public:
    void deliverAll()
    {
        while (getPendingMessageCount() != 0)
        {
            TQPendingMessage t_record = getPendingMessage(0);
            takePendingMessage(0);
            TQObject *t_target = t_record.target != nullptr ? t_record.target->get() : nullptr;
            if (t_target != nullptr)
                t_target->timer(t_record.message, t_record.parameters);
            TQPendingMessageFreeFields(t_record);
        }
    }
};

class Win32PlayerTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        m_saved_driver = g_ui_driver;
        g_ui_driver = &m_driver;
        TQWin32PlayerRegister();
        m_file = m_folder / "sound.wav";
        std::FILE *t_file = std::fopen(m_file.c_str(), "wb");
        ASSERT_NE(t_file, nullptr);
        std::fputs("RIFF", t_file);
        std::fclose(t_file);
        m_state.times[kTQPlatformMoviePlayerPropertyDuration] = 5 * kSecond;
        m_state.times[kTQPlatformMoviePlayerPropertyTimeScale] = kSecond;
        m_state.times[kTQPlatformMoviePlayerPropertyLoadedTime] = 5 * kSecond;
    }
    void TearDown() override
    {
        TQPlayerSetFactory(nullptr);
        g_ui_driver = m_saved_driver;
        StackFixture::TearDown();
    }


    // A player with the fake, named after a file that exists, on an open
    // card, with the controller shown.
    TQWin32Player *OpenPlayer(const char *script = nullptr, uint32_t flags = 0)
    {
        TQStack *t_stack = MainStack("Movies");
        Card *t_card = AddCard(t_stack, "one");
        TQPlayer *t_made = TQPlayerCreate();
        TQWin32Player *t_player = static_cast<TQWin32Player *>(t_made);
        t_player->setName(TQNAME("movie"));
        if (script != nullptr)
            t_player->setScript(TQSTR(script));
        t_player->setOwner(t_card);
        t_player->setId(t_stack->allocateObjectId());
        t_player->setRect(TQRectangle{10, 10, 200, 150});
        t_player->setFlag(true, kTQPlayerFlagShowController | flags);
        t_stack->appendControl(t_player);
        t_card->addObject(t_player);
        t_player->adoptMoviePlayer(new FakeMoviePlayer(m_state));
        TQStringRef t_name = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(m_file.c_str(), t_name));
        t_player->setFileNameProperty(t_name);
        TQValueRelease(t_name);
        t_player->open();
        return t_player;
    }

    void Deliver() { m_driver.deliverAll(); }

    uint32_t Pending(const char *message)
    {
        uint32_t t_count = 0;
        for (uint32_t i = 0; i < m_driver.getPendingMessageCount(); i++)
            if (TQNameIsEqualToCaseless(m_driver.getPendingMessage(i).message, TQNAME(message)))
                t_count++;
        return t_count;
    }

    void Press(TQWin32Player *player, TQPlayerControllerPart part)
    {
        TQRectangle t_rect = player->getControllerPartRect(part);
        player->controllerMouseDown(t_rect.x + t_rect.width / 2, t_rect.y + t_rect.height / 2);
    }

    FakeState m_state;
    QueueDriver m_driver;
    TQUIDriver *m_saved_driver = nullptr;
    testsupport::TempFolder m_folder{"win32-player"};
    std::string m_file;
};

TEST_F(Win32PlayerTest, ANewPlayerHasTheWindowsStartValues)
{
    TQPlayer *t_made = TQPlayerCreate();
    ASSERT_NE(dynamic_cast<TQWin32Player *>(t_made), nullptr);
    EXPECT_EQ(t_made->getRect().width, 128);
    EXPECT_EQ(t_made->getRect().height, 128);
    EXPECT_NE(t_made->getFlags() & kTQObjectFlagTraversalOn, 0u);
    EXPECT_STREQ(t_made->getVersionText(), "0.0");
    EXPECT_EQ(PropertyText(*t_made, kTQPropertyPlayRate), "1");
    EXPECT_EQ(PropertyText(*t_made, kTQPropertyPlayLoudness), "100");
    EXPECT_EQ(PropertyText(*t_made, kTQPropertyStartTime), "");
    EXPECT_EQ(PropertyText(*t_made, kTQPropertyEndTime), "");
    EXPECT_EQ(PropertyText(*t_made, kTQPropertyStatus), "paused");
    delete t_made;
}

TEST_F(Win32PlayerTest, AnAudioOnlyFileMakesTheBarTallPlayerPreparedAndPaused)
{
    TQWin32Player *t_player = OpenPlayer();
    EXPECT_TRUE(t_player->isPrepared());
    EXPECT_EQ(m_state.file, m_file);
    EXPECT_NE(m_state.calls.find("file "), std::string::npos);
    EXPECT_EQ(t_player->getRect().height, 26);
    EXPECT_EQ(t_player->getRect().width, 200);
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyMediaTypes), "audio");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyDuration), "50000000");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyTimeScale), "10000000");
    // Preparing leaves the rate at 0 until playback starts.
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyPlayRate), "0");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyStatus), "paused");
}

TEST_F(Win32PlayerTest, AVideoIsCentredWithItsBarAndALockedPlayerKeepsItsPlace)
{
    m_state.movie_rect = TQRectangle{0, 0, 160, 120};
    m_state.media_types = kTQPlatformMoviePlayerMediaTypeVideo | kTQPlatformMoviePlayerMediaTypeAudio;
    TQWin32Player *t_player = OpenPlayer();
    // The movie, the bar and the border of 2 on each side.
    TQRectangle t_rect = t_player->getRect();
    EXPECT_EQ(t_rect.width, 164);
    EXPECT_EQ(t_rect.height, 150);
    EXPECT_EQ(t_rect.x, 10 + 100 - 82);
    EXPECT_EQ(t_rect.y, 10 + 75 - 75);
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyFormattedHeight), "150");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyMediaTypes), "video,audio");
    // Its video window would cover the movie area only.
    TQRectangle t_area = t_player->mapRectToView(t_rect);
    EXPECT_EQ(t_area.height, 120);

    m_state = FakeState{};
    m_state.movie_rect = TQRectangle{0, 0, 160, 120};
    TQWin32Player *t_locked = OpenPlayer(nullptr, kTQControlFlagLockLocation);
    EXPECT_EQ(t_locked->getRect().width, 200);
    EXPECT_EQ(t_locked->getRect().height, 150);
}

TEST_F(Win32PlayerTest, AFileThePlayerCannotOpenLeavesItUnprepared)
{
    m_state.invalid = true;
    TQWin32Player *t_player = OpenPlayer();
    EXPECT_FALSE(t_player->isPrepared());
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyStatus), "paused");
    // A name that cannot be found is taken once; the same name again is an
    // error that changes nothing.
    m_state.invalid = false;
    EXPECT_TRUE(SetPropertyText(*t_player, kTQPropertyFileName, "missing-sound.wav"));
    EXPECT_FALSE(t_player->isPrepared());
    EXPECT_FALSE(SetPropertyText(*t_player, kTQPropertyFileName, "missing-sound.wav"));
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyFileName), "missing-sound.wav");
    EXPECT_TRUE(SetPropertyText(*t_player, kTQPropertyFileName, m_file.c_str()));
    EXPECT_TRUE(t_player->isPrepared());
}

TEST_F(Win32PlayerTest, ThePlayButtonPlaysAtRateOneAndTheScriptHearsIt)
{
    TQWin32Player *t_player = OpenPlayer("on playStarted\n note \"started\"\nend playStarted\n"
                                         "on playPaused\n note \"paused\"\nend playPaused");
    m_state.rate = 0.0;
    m_state.calls.clear();
    Press(t_player, kTQPlayerControllerPartPlay);
    EXPECT_EQ(m_state.calls, "rate10 start10 ");
    EXPECT_EQ(log, "started|");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyPlayRate), "1");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyStatus), "playing");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyPaused), "false");
    Press(t_player, kTQPlayerControllerPartPlay);
    EXPECT_EQ(log, "started|paused|");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyPlayRate), "0");
    EXPECT_FALSE(m_state.playing);
}

TEST_F(Win32PlayerTest, HoldingTheBackStepButtonStepsScansAndRestores)
{
    TQWin32Player *t_player = OpenPlayer();
    // Wide enough for the step buttons; a sound player is one bar tall.
    ASSERT_NE(t_player->getControllerPartRect(kTQPlayerControllerPartBackStep).width, 0);
    m_state.rate = 1.0;
    (void)t_player->setPause(false);
    m_state.calls.clear();
    Press(t_player, kTQPlayerControllerPartBackStep);
    EXPECT_EQ(m_state.calls, "step-1 stop ");
    t_player->controllerRepeatTick();
    EXPECT_EQ(m_state.rate, -2.0);
    t_player->controllerMouseMove(0, 0);
    t_player->controllerRepeatTick();
    EXPECT_EQ(m_state.rate, 0.0);
    m_state.calls.clear();
    t_player->controllerMouseUp();
    EXPECT_EQ(m_state.rate, 1.0);
    EXPECT_TRUE(m_state.playing);
    EXPECT_EQ(t_player->getPressedPart(), 0u);
}

TEST_F(Win32PlayerTest, AltClickOnBackStepJumpsToTheStartAndTellsTheTime)
{
    TQWin32Player *t_player = OpenPlayer();
    m_state.times[kTQPlatformMoviePlayerPropertyCurrentTime] = 3 * kSecond;
    uint32_t t_saved = g_modifier_state;
    g_modifier_state = 4;
    Press(t_player, kTQPlayerControllerPartBackStep);
    g_modifier_state = t_saved;
    EXPECT_EQ(m_state.times[kTQPlatformMoviePlayerPropertyCurrentTime], 0u);
    EXPECT_EQ(Pending("currentTimeChanged"), 1u);
    EXPECT_EQ(m_state.calls.find("step"), std::string::npos);
}

TEST_F(Win32PlayerTest, OnlyOneCurrentTimeMessageWaitsAndItCarriesTheTimeAtDelivery)
{
    TQWin32Player *t_player =
        OpenPlayer("on currentTimeChanged t\n note t\nend currentTimeChanged\non playStopped\n note \"stopped\"\n"
                   "end playStopped");
    TQPlatformMoviePlayer *t_movie = t_player->getMoviePlayer();
    m_state.times[kTQPlatformMoviePlayerPropertyCurrentTime] = 100;
    TQPlayerNotifyCurrentTimeChanged(t_movie);
    m_state.times[kTQPlatformMoviePlayerPropertyCurrentTime] = 200;
    TQPlayerNotifyCurrentTimeChanged(t_movie);
    TQPlayerNotifyCurrentTimeChanged(t_movie);
    EXPECT_EQ(Pending("currentTimeChanged"), 1u);
    m_state.times[kTQPlatformMoviePlayerPropertyCurrentTime] = 300;
    Deliver();
    EXPECT_EQ(log, "300|");
    // Once delivered, the next tick queues again.
    TQPlayerNotifyCurrentTimeChanged(t_movie);
    EXPECT_EQ(Pending("currentTimeChanged"), 1u);
    Deliver();
    log.clear();
    // The end: the rate reads 0 and the script gets "playStopped".
    (void)t_player->setPause(false);
    TQPlayerNotifyFinished(t_movie);
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyPlayRate), "0");
    Deliver();
    EXPECT_EQ(log, "stopped|");
    // A movie player no player holds reports to nobody.
    FakeState t_other;
    FakeMoviePlayer *t_stray = new FakeMoviePlayer(t_other);
    TQPlayerNotifyFinished(t_stray);
    EXPECT_EQ(m_driver.getPendingMessageCount(), 0u);
    t_stray->release();
}

TEST_F(Win32PlayerTest, CallbacksBecomeMarkersAndPassingOneSendsItsMessages)
{
    TQWin32Player *t_player = OpenPlayer("on atTen p\n note \"ten\",p\nend atTen\n"
                                         "on alsoTen p\n note \"also\",p\nend alsoTen\n"
                                         "on atTwenty p\n note \"twenty\",p\nend atTwenty");
    ASSERT_TRUE(SetPropertyText(*t_player, kTQPropertyCallbacks, "10,atTen\n10,alsoTen\n20,atTwenty some words"));
    EXPECT_EQ(m_state.markers, (std::vector<uint64_t>{10, 10, 20}));
    TQPlayerNotifyMarkerChanged(t_player->getMoviePlayer(), 10);
    Deliver();
    EXPECT_EQ(log, "ten,10|also,10|");
    log.clear();
    TQPlayerNotifyMarkerChanged(t_player->getMoviePlayer(), 20);
    Deliver();
    EXPECT_EQ(log, "twenty, some words|");
    // A line without a comma ends the list there: no markers are sent.
    m_state.markers.clear();
    ASSERT_TRUE(SetPropertyText(*t_player, kTQPropertyCallbacks, "10,atTen\nno comma\n30,atTwenty"));
    EXPECT_TRUE(m_state.markers.empty());
}

TEST_F(Win32PlayerTest, MirroredLoudnessAndStatusReachTheMoviePlayer)
{
    TQWin32Player *t_player = OpenPlayer();
    m_state.calls.clear();
    ASSERT_TRUE(SetPropertyText(*t_player, kTQPropertyMirrored, "true"));
    ASSERT_TRUE(SetPropertyText(*t_player, kTQPropertyMirrored, "true"));
    EXPECT_EQ(m_state.calls, "mirrored ");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyMirrored), "true");
    ASSERT_TRUE(SetPropertyText(*t_player, kTQPropertyPlayLoudness, "50"));
    EXPECT_EQ(m_state.volume, 50);
    m_state.volume = 30;
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyPlayLoudness), "30");
    m_state.times[kTQPlatformMoviePlayerPropertyLoadedTime] = kSecond;
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyStatus), "loading");
    EXPECT_EQ(PropertyText(*t_player, kTQPropertyLoadedTime), "10000000");
}

TEST_F(Win32PlayerTest, SpaceTogglesPlayAndShiftSpaceRecordsWithoutTheControlsKeyHandling)
{
    // A control's own handling of Space is a click.
    TQWin32Player *t_player = OpenPlayer("on mouseUp\n note \"up\"\nend mouseUp");
    EXPECT_TRUE(t_player->keyDown(TQSTR(" "), ' '));
    EXPECT_TRUE(m_state.playing);
    EXPECT_EQ(log, "up|");
    log.clear();
    uint32_t t_saved = g_modifier_state;
    g_modifier_state = 1;
    EXPECT_TRUE(t_player->keyDown(TQSTR(" "), ' '));
    g_modifier_state = t_saved;
    EXPECT_EQ(log, "");
    EXPECT_TRUE(t_player->isRecordingSelection());
}

TEST_F(Win32PlayerTest, ClosingTheLastOpenReleasesTheMoviePlayer)
{
    TQWin32Player *t_player = OpenPlayer();
    (void)t_player->setPause(false);
    m_state.calls.clear();
    t_player->close();
    EXPECT_EQ(m_state.calls, "stop ");
    EXPECT_FALSE(t_player->isPrepared());
    EXPECT_EQ(t_player->getMoviePlayer(), nullptr);
    EXPECT_TRUE(m_state.destroyed);
}

}  // namespace
