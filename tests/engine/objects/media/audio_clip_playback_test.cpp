// Playing audio clips through an output that takes what the test says: the
// converted samples and their layout reach it, partial writes continue at the
// next step, a missing sound library keeps the clip playing until it is
// stopped, and "playStopped" reaches the card of the stack that was the
// default stack.

#include "engine/objects/media/audio-clip.h"

#include "tests/engine/objects/stack_fixture.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "tests/engine/objects/fake_audio_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace stacktest;
using Bytes = std::vector<uint8_t>;

// Fixture in which the card's handler turns a playStopped into "stopped,name|" in the log, so a
// test can read from one string whether the message came, for which clip and how often.
class AudioClipPlaybackTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        // The fake goes in before a test can play anything. A unique_ptr holds it so that a test
        // can take the output away early.
        fake = std::make_unique<fake_audio::Installed>();
        stack = MainStack("Klang");
        AddCard(stack, "eins", "on playStopped pName\n note \"stopped\", pName\nend playStopped\n");
        stack->open();
        TQObjectHandleAssign(g_default_stack, stack);
    }
    void TearDown() override
    {
        // A test may end with a clip still playing, as the one with "erst" and "dann" does. The
        // stop comes first, while the fake, the default stack and its card are still there for
        // what stopping sets off.
        TQAudioClipStopPlaying();
        TQObjectHandleAssign(g_default_stack, nullptr);
        // Does nothing when the test has already reset the fake itself.
        fake.reset();
        StackFixture::TearDown();
    }
    // A clip of the stack holding the samples.
    TQAudioClip *Clip(const char *name, const Bytes &data, int16_t format, uint16_t rate = 8000,
                      uint16_t channels = 1)
    {
        // The stack keeps the clip from the append on. A test that deletes it must take it out of
        // the stack first.
        TQAudioClip *t_clip = new TQAudioClip;
        TQAudioSamples t_samples;
        EXPECT_TRUE(TQMemoryAllocate(data.size(), t_samples.data));
        memcpy(t_samples.data, data.data(), data.size());
        t_samples.size = uint32_t(data.size());
        t_samples.format = format;
        t_samples.rate = rate;
        // sample_size is left at its default, which the first test sees at the output as 1 byte.
        t_samples.channels = channels;
        t_clip->setSamples(t_samples);
        t_clip->setName(TQNAME(name));
        stack->appendAudioClip(t_clip);
        return t_clip;
    }
    // As the "sound" function sees it.
    std::string Sound()
    {
        // Polling is what carries a partly written clip on, so a call of Sound() is also one step
        // of playing. Asking twice can give two different answers.
        TQAudioClipPollPlaying();
        TQAudioClip *t_clip = TQAudioClipGetPlaying();
        if (t_clip == nullptr)
            return "done";
        return t_clip->getName() != nullptr ? Text(TQNameGetString(t_clip->getName())) : "";
    }

    std::unique_ptr<fake_audio::Installed> fake;
    // Goes through the pointer, so it must not be called once fake has been reset.
    fake_audio::OutputLog &output() { return fake->log; }
    TQStack *stack = nullptr;
};

TEST_F(AudioClipPlaybackTest, AClipTakenWholeStopsAtOnceWithItsSamplesConverted)
{
    TQAudioClip *t_clip = Clip("ding", {0xFF, 0x00, 0x80}, kTQAudioFormatMuLaw);
    log.clear();
    // No takes are set, so the fake accepts the write whole. The clip has ended before the call
    // returns, which is why the result is null and the message is already in the log.
    EXPECT_EQ(TQAudioClipStartPlaying(t_clip, false), nullptr);
    ASSERT_EQ(output().writes.size(), 1u);
    // Worked for the second byte: µ-law 0x00 stands for -32124, whose top byte is 0x82, and moving
    // it by 0x80 to unsigned gives 0x02. 0xFF is zero and lands on the middle, 0x80.
    EXPECT_EQ(output().writes[0].bytes, (Bytes{0x80, 0x02, 0xFD}));
    EXPECT_EQ(output().writes[0].rate, 8000u);
    EXPECT_EQ(output().channels, 1);
    EXPECT_EQ(output().sample_size, 1);
    EXPECT_EQ(log, "stopped,ding|");
    EXPECT_EQ(Sound(), "done");
    // The clip stays in its stack and keeps its µ-law bytes for saving.
    EXPECT_TRUE(t_clip->hasUnconverted());
}

TEST_F(AudioClipPlaybackTest, PartialWritesGoOnFromWhereTheyStopped)
{
    // takes holds the fake's answer to each write in turn. written holds what each write offered,
    // not what was accepted. steps_playing counts the start as the first step.
    struct Case
    {
        const char *name;
        std::vector<int64_t> takes;
        std::vector<Bytes> written;
        size_t steps_playing;
    };
    // In the first case 2 of 6 bytes go at the start, the next step offers the remaining 4 and the
    // last one 2. In the second case -1 and 0 both leave the position at the start, so the same
    // six bytes are offered three times.
    const Case kCases[] = {
        {"two bytes a time", {2, 2, 2}, {{1, 2, 3, 4, 5, 6}, {3, 4, 5, 6}, {5, 6}}, 2},
        {"a refused write is tried again", {-1, 0, 6}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}, 2},
    };
    for (const Case &t_case : kCases)
    {
        // One fake serves both cases, so its record and its answers are set anew before the clip
        // starts.
        output().writes.clear();
        output().takes = t_case.takes;
        log.clear();
        // Unsigned 8-bit samples go out as they are.
        TQAudioClip *t_clip = Clip("teil", {1, 2, 3, 4, 5, 6}, kTQAudioFormatUnsigned);
        EXPECT_EQ(TQAudioClipStartPlaying(t_clip, false), t_clip) << t_case.name;
        // Counts from 1 because the start above was the first step. With steps_playing 2 this
        // polls once, and the poll after the loop makes the final write.
        for (size_t i = 1; i < t_case.steps_playing; i++)
            EXPECT_EQ(Sound(), "teil") << t_case.name;
        EXPECT_EQ(Sound(), "done") << t_case.name;
        // Must hold before the loop below indexes writes.
        ASSERT_EQ(output().writes.size(), t_case.written.size()) << t_case.name;
        for (size_t i = 0; i < t_case.written.size(); i++)
            EXPECT_EQ(output().writes[i].bytes, t_case.written[i]) << t_case.name << " write " << i;
        EXPECT_EQ(log, "stopped,teil|") << t_case.name;
    }
}

TEST_F(AudioClipPlaybackTest, LoopingEndsWhenTheRemainderIsTakenInOneWrite)
{
    TQAudioClip *t_clip = Clip("schleife", {1, 2, 3}, kTQAudioFormatUnsigned);
    // The loop flag is set, yet the write that takes the three bytes ends the clip: the result is
    // null and no second write follows.
    EXPECT_EQ(TQAudioClipStartPlaying(t_clip, true), nullptr);
    EXPECT_EQ(output().writes.size(), 1u);
}

TEST_F(AudioClipPlaybackTest, WithoutTheLibraryTheClipPlaysUntilStopped)
{
    output().available = false;
    TQAudioClip *t_clip = Clip("still", {1, 2, 3}, kTQAudioFormatUnsigned);
    log.clear();
    EXPECT_EQ(TQAudioClipStartPlaying(t_clip, false), t_clip);
    // Repeated polls neither write nor end the clip, so here its end comes from the explicit stop
    // below.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Sound(), "still");
    EXPECT_TRUE(output().writes.empty());
    EXPECT_EQ(log, "");
    TQAudioClipStopPlaying();
    EXPECT_EQ(Sound(), "done");
    EXPECT_EQ(log, "stopped,still|");
}

TEST_F(AudioClipPlaybackTest, ANewClipStopsTheOneThatPlays)
{
    // Keeps the first clip playing. With a working output its single byte would be taken at once
    // and nothing would be left to stop.
    output().available = false;
    TQAudioClip *t_first = Clip("erst", {1}, kTQAudioFormatUnsigned);
    TQAudioClip *t_second = Clip("dann", {2}, kTQAudioFormatUnsigned);
    log.clear();
    (void)TQAudioClipStartPlaying(t_first, false);
    (void)TQAudioClipStartPlaying(t_second, false);
    // The first clip's message is sent while the second one starts, and the second has none yet.
    EXPECT_EQ(log, "stopped,erst|");
    EXPECT_EQ(Sound(), "dann");
}

TEST_F(AudioClipPlaybackTest, ADisposableClipGoesWhenItStops)
{
    TQAudioClip *t_clip = new TQAudioClip;
    TQAudioSamples t_samples;
    ASSERT_TRUE(TQMemoryAllocate(2, t_samples.data));
    t_samples.size = 2;
    t_clip->setSamples(t_samples);
    t_clip->setDisposable(true);
    // The retained handle outlives the clip, so it can still be asked after the deletion. The
    // pointer t_clip can't.
    TQObjectHandle *t_handle = t_clip->getHandle()->retain();
    EXPECT_EQ(TQAudioClipStartPlaying(t_clip, false), nullptr);
    // The clip was never given to a stack, so its disposable flag is what gets it deleted. The
    // deletion waits in the pool until this call.
    TQDeletionPoolDrain();
    EXPECT_FALSE(t_handle->isValid());
    t_handle->release();
}

TEST_F(AudioClipPlaybackTest, AClipDeletedWhilePlayingLetsGoOfTheEngine)
{
    output().available = false;
    TQAudioClip *t_clip = Clip("weg", {1, 2}, kTQAudioFormatUnsigned);
    (void)TQAudioClipStartPlaying(t_clip, false);
    // Comes before the delete so that the stack is not left holding a pointer to a deleted clip.
    stack->removeAudioClip(t_clip);
    delete t_clip;
    // Looked at directly and before Sound(), because polling works on the playing clip.
    EXPECT_EQ(g_playing_clip, nullptr);
    EXPECT_EQ(Sound(), "done");
}

TEST_F(AudioClipPlaybackTest, DurationGuardsAgainstZeroInTheLayout)
{
    struct Case
    {
        uint16_t rate, channels;
        double seconds;
    };
    // Seconds are bytes divided by rate, channels and sample size: 8000 / (4000 * 2 * 1) is 1. A
    // zero rate or channel count gives 0 instead of a division by zero.
    const Case kCases[] = {{8000, 1, 1.0}, {4000, 2, 1.0}, {0, 1, 0}, {8000, 0, 0}};
    for (const Case &t_case : kCases)
    {
        TQAudioClip *t_clip = Clip("lang", Bytes(8000, 0x80), kTQAudioFormatUnsigned, t_case.rate, t_case.channels);
        EXPECT_DOUBLE_EQ(t_clip->getDuration(), t_case.seconds) << t_case.rate << "/" << t_case.channels;
        // Taking 100 of the 8000 bytes leaves the clip playing, so the start has to deal with a
        // remainder in this layout.
        output().takes.assign(1, 100);
        output().writes.clear();
        // A partial write with rate 0 sets no end time that is not a number.
        EXPECT_EQ(TQAudioClipStartPlaying(t_clip, false), t_clip);
        TQAudioClipStopPlaying();
    }
}

TEST_F(AudioClipPlaybackTest, WithoutAnOutputPlayStoppedIsPostedForWhenTheClipWouldEnd)
{
    TQUIDriver t_driver;
    TQUIDriver *t_saved = g_ui_driver;
    g_ui_driver = &t_driver;
    // Unlike available = false, this removes the output altogether. The clip then doesn't stay the
    // playing one: the start returns null and leaves a timed message behind.
    fake.reset();
    // One second of samples; the clip has no output to prepare.
    TQAudioClip *t_clip = Clip("stumm", Bytes(8000, 0x80), kTQAudioFormatUnsigned);
    log.clear();
    double t_before = TQEngineClockNow();
    EXPECT_EQ(TQAudioClipStartPlaying(t_clip, false), nullptr);
    // The message is posted to the driver, not sent, so the handler has not run.
    EXPECT_EQ(log, "");
    ASSERT_EQ(t_driver.getPendingMessageCount(), 1u);
    const TQPendingMessage &t_message = t_driver.getPendingMessage(0);
    EXPECT_TRUE(TQNameIsEqualToCaseless(t_message.message, TQNAME("playStopped")));
    EXPECT_EQ(t_message.target->get(), stack->getCurrentCard());
    // The start reads the clock somewhere between t_before and now, so the due time must lie
    // between those two readings, each plus the clip's one second.
    EXPECT_GE(t_message.due_time, t_before + 1.0);
    EXPECT_LE(t_message.due_time, TQEngineClockNow() + 1.0);
    ASSERT_NE(t_message.parameters, nullptr);
    EXPECT_EQ(Text(t_message.parameters->value), "stumm");
    // t_driver is local to the test, so the global must stop pointing at it before it goes.
    g_ui_driver = t_saved;
}

}  // namespace
