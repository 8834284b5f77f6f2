// Players and video clips without a display: their records, the property
// rules, and preparing, playing and stopping through a recording back end.

#include "engine/objects/media/platform-player.h"
#include "engine/objects/media/player.h"
#include "engine/objects/media/video-clip.h"

#include "tests/engine/objects/stack_fixture.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/system-interface.h"
#include "tests/support/platform-fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace stacktest;
using Bytes = std::vector<uint8_t>;

// What the player asked of its back end, one word a call.
struct BackEndLog
{
    // Each call appends its word and a trailing space, so a test that compares the whole string
    // checks the order and number of calls as well as their arguments.
    std::string calls;
    bool open_answer = true;
    bool playing = true;
    int32_t pid = 4242;
};
// Global because the seam makes back ends through a plain function that takes no arguments, so a
// test has no other way to reach what the player was given. SetUp replaces it, which keeps one
// test's calls out of the next.
BackEndLog s_back_end;

// Stands in for a real player: requests go into the log and questions get fixed answers, so a
// value seen through a property can be traced back to here.
class RecordingBackEnd : public TQPlatformPlayer
{
public:
    bool open(const char *path, TQStack *, const TQRectangle &) override
    {
        s_back_end.calls += std::string("open:") + path + " ";
        // Opening leaves the clip still until setPlaying(true); the paused property is expected to
        // read "true" straight after a prepare.
        s_back_end.playing = false;
        return s_back_end.open_answer;
    }
    void setRect(const TQRectangle &) override { s_back_end.calls += "rect "; }
    void setPlaying(bool play) override
    {
        s_back_end.calls += play ? "play " : "pause ";
        s_back_end.playing = play;
    }
    void pause() override
    {
        // Logged under another word than setPlaying(false), which writes "pause ", so the log
        // tells the two apart. A search for "pause" matches both.
        s_back_end.calls += "stop-pause ";
        s_back_end.playing = false;
    }
    void seekBy(int32_t seconds) override { s_back_end.calls += "seek" + std::to_string(seconds) + " "; }
    void stepFrame() override { s_back_end.calls += "step "; }
    uint32_t getDuration() override { return 1000; }
    uint32_t getTimeScale() override { return 100; }
    uint32_t getCurrentPosition() override { return 7; }
    // The rate is logged in tenths, cut to a whole number: 2.5 becomes "speed25".
    void setSpeed(double rate) override { s_back_end.calls += "speed" + std::to_string(int(rate * 10)) + " "; }
    void setLooping(bool) override { s_back_end.calls += "loop "; }
    void setVolume(int32_t loudness) override { s_back_end.calls += "volume" + std::to_string(loudness) + " "; }
    // Stays 33 whatever setVolume was given, so a loudness that reads 33 must have come from the
    // back end and not from a value kept in the player.
    int32_t getVolume() override { return 33; }
    void processEnded() override { s_back_end.calls += "ended "; }
    int32_t getProcessId() const override { return s_back_end.pid; }
    bool isPlaying() const override { return s_back_end.playing; }
};

TQPlatformPlayer *CreateRecording()
{
    // Ownership passes to the caller; nothing in these tests deletes a back end.
    return new RecordingBackEnd;
}
bool RecentWindow()
{
    return true;
}
void NoWindow() {}
// Lives at namespace scope so that the address given to TQPlatformPlayerSetSeam stays valid for
// the whole run. The entries are matched by position, so their order must follow the struct.
const TQPlatformPlayerSeam kRecordingSeam = {CreateRecording, RecentWindow, NoWindow};

// A player that reports what the balance and pan setters were handed.
class PanPlayer : public TQPlayer
{
public:
    // Storing the value instead of acting on it shows what the property code passes on after it
    // has limited the input: -300 arrives as -100.
    void setAudioPan(double value) override { pan = value; }
    void setLeftBalance(double value) override { left = value; }
    double pan = 0, left = 0;
};

// Copies the bytes out, so the result can outlive the handle, which in Save is a local.
Bytes Written(TQMemoryFileHandle &handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle.getNativeHandle());
    return Bytes(t_bytes, t_bytes + handle.getSize());
}

// Puts four bytes together, highest first: 1F FF FF FF gives 536870911. The cast comes before the
// shift because a byte of 0x80 or more, promoted to int, would overflow when shifted by 24. The
// caller must make sure that at + 3 is inside the vector.
uint32_t BE32At(const Bytes &bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

constexpr uint32_t kPropFileName = 310, kPropPlayRate = 416, kPropStartTime = 421, kPropEndTime = 422;
constexpr uint32_t kPropPlayLoudness = 41, kPropAudioPan = 443, kPropLeftBalance = 441, kPropShowBadge = 417;
constexpr uint32_t kPropAlwaysBuffer = 344, kPropPaused = 426, kPropDuration = 413, kPropFormattedWidth = 561;
constexpr uint32_t kPropCurrentTime = 412, kPropTrackCount = 430, kPropTracks = 431, kPropConstraints = 439;
constexpr uint32_t kPropScale = 449, kPropFrameRate = 410, kPropSize = 355, kPropText = 572;

class PlayerTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        // A global switch for the stream code, on while these tests compare record bytes with the
        // highest byte first. TearDown turns it off again for other fixtures.
        TQStreamByteSwap = true;
        s_back_end = BackEndLog{};
        // Saved before it is replaced, so TearDown can put back whatever the base fixture left in
        // place.
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
    }
    void TearDown() override
    {
        // A message armed the real interrupt alarm: it must not go off in a later test.
        m_system.alarm(0.0);
        // m_system is a member and dies with the fixture, so the global must stop pointing at it
        // here, and only after the alarm has been cleared through it.
        g_system_interface = m_saved_system;
        TQPlatformPlayerSetSeam(nullptr);
        TQStreamByteSwap = false;
        StackFixture::TearDown();
    }
    // Returns the whole record, tag byte first, or an empty vector when the object writes nothing.
    // It uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    template <typename T> static Bytes Save(T &object)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(object.saveRecord(&t_handle, nullptr, false, 8100), 0u);
        return Written(t_handle);
    }
    // Without the tag, as the stack reader hands it over.
    template <typename T> static uint32_t Load(T &object, const Bytes &record)
    {
        // Skips the tag byte. The record must hold at least that byte, or the size minus one would
        // wrap round to a huge count.
        TQMemoryFileHandle t_handle(record.data() + 1, uint32_t(record.size() - 1));
        return object.loadRecord(&t_handle, 8100);
    }
    // A player on an open card of an open stack.
    TQPlayer *OpenPlayer(const char *name, const char *script = nullptr, const char *file = nullptr)
    {
        TQStack *t_stack = MainStack("Movies");
        Card *t_card = AddCard(t_stack, "one");
        TQPlayer *t_player = new TQPlayer;
        t_player->setName(TQNAME(name));
        if (script != nullptr)
            t_player->setScript(TQSTR(script));
        // The player is tied to its card and stack before open() is called, since a player that is
        // not open refuses to prepare.
        t_player->setOwner(t_card);
        t_player->setId(t_stack->allocateObjectId());
        t_stack->appendControl(t_player);
        t_card->addObject(t_player);
        if (file != nullptr)
        {
            // The name is set while the player is still closed, so this alone opens nothing in the
            // back end. With the always-buffer flag added, the open() below does the preparing.
            EXPECT_TRUE(SetPropertyText(*t_player, kPropFileName, file));
            t_player->setFlag(true, kTQPlayerFlagAlwaysBuffer);
        }
        t_player->open();
        return t_player;
    }

    testsupport::PlatformSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
};

TEST_F(PlayerTest, ANewPlayerIsTraversableAndSquare)
{
    TQPlayer t_player;
    EXPECT_EQ(t_player.getRect().width, 128);
    EXPECT_EQ(t_player.getRect().height, 128);
    EXPECT_NE(t_player.getFlags() & kTQObjectFlagTraversalOn, 0u);
    EXPECT_EQ(PropertyText(t_player, kPropFileName), "");
    // Nothing to prepare: true, yet not prepared.
    EXPECT_TRUE(t_player.prepare());
    EXPECT_EQ(t_player.getState() & kTQPlayerStatePrepared, 0u);
    // Stopping a player that was never prepared reports false.
    EXPECT_FALSE(t_player.stop());
}

TEST_F(PlayerTest, RecordKeepsTheRateTimesAndTexts)
{
    TQPlayer t_player;
    t_player.setName(TQNAME("Film"));
    ASSERT_TRUE(SetPropertyText(t_player, kPropFileName, "clip.mpg"));
    ASSERT_TRUE(SetPropertyText(t_player, kPropPlayRate, "2.5"));
    t_player.setCallbacks(TQSTR("10,tick"));
    Bytes t_record = Save(t_player);
    ASSERT_EQ(t_record[0], kTQRecordTagPlayer);
    // The tail: the rate, start and end before the callbacks.
    TQMemoryFileHandle t_probe;
    // Encodes the same callback text on its own to learn how many bytes it takes at the end of the
    // record. The fixed fields can then be found by counting back from the end, whatever comes
    // before them.
    ASSERT_EQ(TQFileHandleWriteString(TQSTR("10,tick"), true, 2, &t_probe), 0u);
    size_t t_texts = Written(t_probe).size();
    size_t t_rate_at = t_record.size() - t_texts - 4;
    // The rate is stored as a fraction of 10 over the 32-bit range: 2.5 / 10 * 2147483647 is
    // 536870911.75, cut to 536870911.
    EXPECT_EQ(BE32At(t_record, t_rate_at), 536870911u);
    // An unset time is stored with all bits set. It loads as kTQPlayerTimeNone and reads as empty
    // text, not as 0.
    EXPECT_EQ(BE32At(t_record, t_rate_at - 4), 0xFFFFFFFFu);
    EXPECT_EQ(BE32At(t_record, t_rate_at - 8), 0xFFFFFFFFu);

    TQPlayer t_read;
    ASSERT_EQ(Load(t_read, t_record), 0u);
    // The cut fraction is lost for good: 536870911 * 10 / 2147483647 falls just short of 2.5. The
    // comparison is exact, so a change in the order of the arithmetic may show up here.
    EXPECT_EQ(t_read.getRate(), 2.4999999965075403);
    EXPECT_EQ(t_read.getStartTime(), kTQPlayerTimeNone);
    EXPECT_EQ(PropertyText(t_read, kPropStartTime), "");
    EXPECT_EQ(Text(t_read.getFileName()), "clip.mpg");
    EXPECT_EQ(Text(t_read.getCallbacks()), "10,tick");
    // Saving the loaded player must give the same bytes, so the rounding happens once and does not
    // creep further down with each save.
    EXPECT_EQ(Save(t_read), t_record);

    // Cuts the record from the first of the two times onwards. Steps of two land inside the
    // four-byte fields as well as between them, and each cut must make the load fail instead of
    // leaving later fields at their defaults.
    for (size_t t_cut = t_rate_at - 8; t_cut < t_record.size(); t_cut += 2)
    {
        TQPlayer t_short;
        EXPECT_NE(Load(t_short, Bytes(t_record.begin(), t_record.begin() + long(t_cut))), 0u) << t_cut;
    }
}

TEST_F(PlayerTest, RatesAndScalesStayInsideThirtyTwoBits)
{
    // Shared by both tables; in the second one the field named rate holds a scale.
    struct Case
    {
        double rate;
        int32_t record;
    };
    // Fractions are cut towards zero, so -2.5 gives -536870911. Values past the range stop at its
    // ends and NaN becomes 0; converting such doubles straight to an integer would be undefined in
    // C++.
    const Case kRates[] = {{2.5, 536870911},   {-2.5, -536870911}, {10.0, INT32_MAX}, {1.0e12, INT32_MAX},
                           {-1.0e12, INT32_MIN}, {0.0, 0},         {std::nan(""), 0}};
    for (const Case &t_case : kRates)
        EXPECT_EQ(TQPlayerRateToRecord(t_case.rate), t_case.record) << t_case.rate;
    // A scale is stored in units of 1/65535: 0.5 * 65535 is 32767.5, cut to 32767. Infinity stops
    // at the upper end like any other value that is too large.
    const Case kScales[] = {{0.5, 32767}, {1.0, 65535}, {-0.5, -32767}, {1.0e9, INT32_MAX}, {-1.0e9, INT32_MIN},
                            {std::numeric_limits<double>::infinity(), INT32_MAX}, {std::nan(""), 0}};
    for (const Case &t_case : kScales)
        EXPECT_EQ(TQVideoClipScaleToRecord(t_case.rate), t_case.record) << t_case.rate;
}

TEST_F(PlayerTest, PropertyRules)
{
    PanPlayer t_player;
    EXPECT_EQ(PropertyText(t_player, kPropStartTime), "");
    EXPECT_EQ(PropertyText(t_player, kPropEndTime), "");
    // Without a back end the duration is 0: a start sets the end to it, and
    // an end beyond it becomes it.
    ASSERT_TRUE(SetPropertyText(t_player, kPropStartTime, "10"));
    EXPECT_EQ(PropertyText(t_player, kPropStartTime) + "/" + PropertyText(t_player, kPropEndTime), "10/0");
    ASSERT_TRUE(SetPropertyText(t_player, kPropEndTime, "500"));
    // The end of 500 is brought down to the duration, 0, and the start of 10 would then lie beyond
    // it, so the start drops to 0 too.
    EXPECT_EQ(PropertyText(t_player, kPropStartTime) + "/" + PropertyText(t_player, kPropEndTime), "0/0");
    ASSERT_TRUE(SetPropertyText(t_player, kPropStartTime, ""));
    // Clearing the start clears the end with it, so both read empty.
    EXPECT_EQ(PropertyText(t_player, kPropStartTime) + "/" + PropertyText(t_player, kPropEndTime), "/");

    ASSERT_TRUE(SetPropertyText(t_player, kPropPlayLoudness, "150"));
    EXPECT_EQ(PropertyText(t_player, kPropPlayLoudness), "100");
    ASSERT_TRUE(SetPropertyText(t_player, kPropAudioPan, "-300"));
    EXPECT_EQ(t_player.pan, -100);
    ASSERT_TRUE(SetPropertyText(t_player, kPropLeftBalance, "120"));
    EXPECT_EQ(t_player.left, 100);
    ASSERT_TRUE(SetPropertyText(t_player, kPropPlayRate, "0"));
    // A rate of 0 counts as paused, and the next rate other than 0 lifts that state again.
    EXPECT_NE(t_player.getState() & kTQPlayerStatePaused, 0u);
    ASSERT_TRUE(SetPropertyText(t_player, kPropPlayRate, "1"));
    EXPECT_EQ(t_player.getState() & kTQPlayerStatePaused, 0u);

    ASSERT_TRUE(SetPropertyText(t_player, kPropAlwaysBuffer, "true"));
    ASSERT_TRUE(SetPropertyText(t_player, kPropShowBadge, "true"));
    // With always-buffer already on, setting the badge succeeds but it still reads false.
    EXPECT_EQ(PropertyText(t_player, kPropShowBadge), "false");

    const std::pair<uint32_t, const char *> kConstants[] = {
        {kPropDuration, "0"}, {kPropFormattedWidth, "0"}, {kPropTrackCount, "0"}, {kPropTracks, ""},
        {kPropPaused, "false"}, {kPropCurrentTime, "0"}, {kPropConstraints, "0.000000,0.000000\n0.000000,0.000000\n0.000000,0.000000"}};
    for (const auto &t_constant : kConstants)
        EXPECT_EQ(PropertyText(t_player, t_constant.first), t_constant.second) << t_constant.first;
    // The duration can be read but not set: the set itself reports failure instead of being
    // ignored.
    EXPECT_FALSE(SetPropertyText(t_player, kPropDuration, "3"));
}

TEST_F(PlayerTest, PreparesPlaysAndStopsThroughTheBackEnd)
{
    TQPlatformPlayerSetSeam(&kRecordingSeam);
    TQPlayer t_closed;
    ASSERT_TRUE(SetPropertyText(t_closed, kPropFileName, "/movies/a.mpg"));
    // A closed player does not prepare.
    EXPECT_FALSE(t_closed.prepare());
    EXPECT_EQ(s_back_end.calls, "");

    // The handler writes to the fixture's log, which makes the playStopped message and its
    // argument visible to the checks further down.
    TQPlayer *t_player = OpenPlayer("Film", "on playStopped p\n  note \"stopped\", p\nend playStopped\n");
    // On an open player, setting the file name prepares at once, without a call to prepare() or
    // start().
    ASSERT_TRUE(SetPropertyText(*t_player, kPropFileName, "/movies/a.mpg"));
    EXPECT_EQ(s_back_end.calls, "open:/movies/a.mpg ");
    EXPECT_EQ(t_player->getState() & (kTQPlayerStatePrepared | kTQPlayerStatePaused),
              kTQPlayerStatePrepared | kTQPlayerStatePaused);
    EXPECT_EQ(TQPlayerListFirst(), t_player);
    // Lookup by name ignores case: the player is called "Film".
    EXPECT_EQ(TQPlayerFindByName(TQSTR("FILM")), t_player);
    EXPECT_EQ(PropertyText(*t_player, kPropPaused), "true");
    EXPECT_EQ(PropertyText(*t_player, kPropDuration) + " " + PropertyText(*t_player, kPropPlayLoudness), "1000 33");

    s_back_end.calls.clear();
    ASSERT_TRUE(t_player->start());
    ASSERT_TRUE(SetPropertyText(*t_player, kPropPlayLoudness, "40"));
    t_player->stepForward();
    t_player->stepBackward();
    // The two steps are not mirror images: forward asks for a single frame, backward seeks by -5
    // seconds.
    EXPECT_EQ(s_back_end.calls, "play volume40 step seek-5 ");
    EXPECT_EQ(PropertyText(*t_player, kPropPaused), "false");

    // A click with the pointer tool pauses it.
    s_back_end.calls.clear();
    // The tool is global, so it is set back to browse right after the click, before anything else
    // can depend on it.
    g_tool = kTQToolPointer;
    EXPECT_TRUE(t_player->mouseDown(1));
    g_tool = kTQToolBrowse;
    EXPECT_NE(s_back_end.calls.find("pause"), std::string::npos);
    (void)t_player->mouseUp(1, true);

    log.clear();
    EXPECT_TRUE(t_player->stop());
    EXPECT_EQ(log, "stopped,Film|");
    EXPECT_EQ(TQPlayerListFirst(), nullptr);
    EXPECT_EQ(t_player->getState() & kTQPlayerStatePrepared, 0u);
    log.clear();
    // A second stop finds nothing prepared: it reports false and sends no second message.
    EXPECT_FALSE(t_player->stop());
    EXPECT_EQ(log, "");

    // The same name that resolves to nothing changes nothing the second
    // time; an absolute one always prepares again.
    s_back_end.calls.clear();
    ASSERT_TRUE(SetPropertyText(*t_player, kPropFileName, "nowhere.mpg"));
    ASSERT_TRUE(SetPropertyText(*t_player, kPropFileName, "nowhere.mpg"));
    EXPECT_EQ(s_back_end.calls, "open:nowhere.mpg ");
}

TEST_F(PlayerTest, OpeningAnAlwaysBufferedPlayerPreparesIt)
{
    TQPlatformPlayerSetSeam(&kRecordingSeam);
    // Passing a file makes the helper set the always-buffer flag before opening, so the one open
    // call in the log comes from open() itself.
    TQPlayer *t_player = OpenPlayer("Film", nullptr, "/movies/b.mpg");
    EXPECT_EQ(s_back_end.calls, "open:/movies/b.mpg ");
    EXPECT_NE(t_player->getState() & kTQPlayerStatePrepared, 0u);
    // Closing stops it.
    t_player->close();
    EXPECT_EQ(t_player->getState() & kTQPlayerStatePrepared, 0u);
    EXPECT_EQ(TQPlayerListFirst(), nullptr);
}

TEST_F(PlayerTest, AChildThatEndsStopsAPlayCommandPlayerAndItsFile)
{
    TQPlatformPlayerSetSeam(&kRecordingSeam);
    std::string t_path = testing::TempDir() + "player_test_movie.y4m";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the player is given its name.
    std::ofstream(t_path) << "YUV4MPEG2";
    TQPlayer *t_player = OpenPlayer("Ignored");
    TQStringRef t_file = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString(t_path.c_str(), t_file));
    t_player->setupForPlayCommand(TQSTR("clip"), t_file, true);
    TQValueRelease(t_file);
    ASSERT_TRUE(t_player->start());
    EXPECT_EQ(t_player->getProcessId(), 4242);
    // Saving writes nothing of it.
    EXPECT_EQ(Save(*t_player), Bytes{});

    // Reports the end of the child process by hand. The player must leave the list, its back end
    // must be told, and the file must be deleted. The checks that follow go by the list, the log
    // and the disk, not through t_player.
    TQPlayerChildEnded(t_player);
    EXPECT_EQ(TQPlayerListFirst(), nullptr);
    EXPECT_NE(s_back_end.calls.find("ended"), std::string::npos);
    std::ifstream t_gone(t_path);
    EXPECT_FALSE(t_gone.good());
}

TEST_F(PlayerTest, VideoClipRecordAndProperties)
{
    TQVideoClip t_clip;
    t_clip.setName(TQNAME("intro"));
    EXPECT_EQ(PropertyText(t_clip, kPropScale), "1");
    EXPECT_EQ(PropertyText(t_clip, kPropFrameRate), "");
    Bytes t_plain = Save(t_clip);
    ASSERT_EQ(t_plain[0], kTQRecordTagVideoClip);
    // No data: size 0, then no data, rate, scale or property sets.
    EXPECT_EQ(Bytes(t_plain.end() - 4, t_plain.end()), (Bytes{0, 0, 0, 0}));
    TQStringRef t_none = nullptr;
    EXPECT_FALSE(t_clip.writeTempFile(t_none));

    ASSERT_TRUE(SetPropertyText(t_clip, kPropText, "ABC"));
    ASSERT_TRUE(SetPropertyText(t_clip, kPropScale, "0.5"));
    ASSERT_TRUE(SetPropertyText(t_clip, kPropFrameRate, "25"));
    EXPECT_EQ(PropertyText(t_clip, kPropSize), "3");
    Bytes t_record = Save(t_clip);
    // Four bytes of size, the three data bytes, two for the frame rate and four for the scale: 0.5
    // becomes 32767, which is 00 00 7F FF. Together they are the last 13 bytes.
    EXPECT_EQ(Bytes(t_record.end() - 13, t_record.end()),
              (Bytes{0, 0, 0, 3, 'A', 'B', 'C', 0, 25, 0, 0, 0x7F, 0xFF}));

    TQVideoClip t_read;
    ASSERT_EQ(Load(t_read, t_record), 0u);
    // The scale comes back as the stored whole number over 65535, slightly under 0.5, and must
    // still save to the same bytes.
    EXPECT_EQ(t_read.getScale(), 32767 / 65535.0);
    EXPECT_EQ(PropertyText(t_read, kPropFrameRate), "25");
    EXPECT_EQ(PropertyText(t_read, kPropText), "ABC");
    EXPECT_EQ(Save(t_read), t_record);

    ASSERT_TRUE(SetPropertyText(t_read, kPropFrameRate, ""));
    EXPECT_EQ(PropertyText(t_read, kPropFrameRate), "");
    // An unset frame rate takes no room in the record, so clearing it makes the record exactly two
    // bytes shorter.
    EXPECT_EQ(Save(t_read).size(), t_record.size() - 2);

    // A size beyond the stream fails before allocating.
    Bytes t_bad = t_record;
    size_t t_size_at = t_record.size() - 13;
    // Changes the top byte of the size, turning 3 into 0x7F000003, over two thousand million,
    // while only nine bytes follow it. The load must fail and leave the clip empty.
    t_bad[t_size_at] = 0x7F;
    TQVideoClip t_bad_read;
    EXPECT_NE(Load(t_bad_read, t_bad), 0u);
    EXPECT_EQ(t_bad_read.getSize(), 0u);

    // The temporary file holds the bytes.
    TQStringRef t_path = nullptr;
    // The call creates both the file and the path string; the caller deletes the one and releases
    // the other, as done below.
    ASSERT_TRUE(t_clip.writeTempFile(t_path));
    std::string t_native = Text(t_path);
    std::ifstream t_file(t_native);
    // The extra parentheses around the first iterator matter: without them this line would declare
    // a function instead of reading the file.
    std::string t_content((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(t_content, "ABC");
    EXPECT_TRUE(TQSystemDeleteFile(t_path));
    TQValueRelease(t_path);
}

TEST_F(PlayerTest, StackFileKeepsPlayersAndVideoClips)
{
    MainStack("Application");
    TQStack *t_stack = MainStack("Cinema");
    Card *t_card = AddCard(t_stack, "one");
    TQPlayer *t_player = new TQPlayer;
    t_player->setName(TQNAME("Screen"));
    t_player->setOwner(t_card);
    t_player->setId(t_stack->allocateObjectId());
    t_stack->appendControl(t_player);
    t_card->addObject(t_player);
    ASSERT_TRUE(SetPropertyText(*t_player, kPropPlayRate, "2.5"));
    TQVideoClip *t_clip = new TQVideoClip;
    // The length is given explicitly, so the five letters are stored without the terminating zero.
    ASSERT_TRUE(t_clip->setData(reinterpret_cast<const uint8_t *>("movie"), 5));
    t_clip->setName(TQNAME("trailer"));
    t_clip->setScale(0.5);
    t_stack->appendVideoClip(t_clip);

    std::string t_first = testing::TempDir() + "player_stack_1.kwx", t_second = testing::TempDir() + "player_stack_2.kwx";
    TQStringRef t_file = nullptr, t_file2 = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString(t_first.c_str(), t_file));
    ASSERT_TRUE(TQStringCreateWithCString(t_second.c_str(), t_file2));
    ASSERT_EQ(root->writeStackFile(t_stack, t_file, 8100), 0u);
    // The stack goes away before its file is loaded, so what is found afterwards must come from
    // the file. t_player and t_clip are not used past this point.
    root->destroyStack(t_stack, false);
    TQStack *t_read = nullptr;
    ASSERT_EQ(root->loadStackFile(t_file, t_read), 0u);
    ASSERT_NE(t_read, nullptr);
    TQObject *t_found = t_read->findObjectByName(kTQObjectTypePlayer, TQSTR("Screen"));
    ASSERT_NE(t_found, nullptr);
    // The same shortened rate as in the record test, here after a trip through a whole stack file.
    EXPECT_EQ(static_cast<TQPlayer *>(t_found)->getRate(), 2.4999999965075403);
    TQObject *t_found_clip = t_read->findObjectByName(kTQObjectTypeVideoClip, TQSTR("trailer"));
    ASSERT_NE(t_found_clip, nullptr);
    EXPECT_EQ(static_cast<TQVideoClip *>(t_found_clip)->getSize(), 5u);
    // Writing the loaded stack to a second file and comparing the bytes also covers fields that no
    // check above names.
    ASSERT_EQ(root->writeStackFile(t_read, t_file2, 8100), 0u);
    std::ifstream t_a(t_first, std::ios::binary), t_b(t_second, std::ios::binary);
    std::string t_bytes_a((std::istreambuf_iterator<char>(t_a)), std::istreambuf_iterator<char>());
    std::string t_bytes_b((std::istreambuf_iterator<char>(t_b)), std::istreambuf_iterator<char>());
    EXPECT_EQ(t_bytes_a, t_bytes_b);
    TQValueRelease(t_file);
    TQValueRelease(t_file2);
    std::remove(t_first.c_str());
    std::remove(t_second.c_str());
}

}  // namespace
