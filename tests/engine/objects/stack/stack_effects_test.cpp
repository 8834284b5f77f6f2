// Visual effects: durations, the frame geometry of each kind against a
// surface that records what is composited, and whole plays of the queue on
// a stack whose window updates reach that surface, under a clock the test
// drives.

#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/fake_audio_output.h"

#include "engine/objects/media/audio-clip.h"
#include "engine/objects/stack/stack-effects.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/render/stack-surface.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/secure-mode.h"
#include "foundation/memory.h"
#include "graphics/image.h"
#include "tests/support/platform-fixture.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// One recorded composite call with its arguments unchanged. The picture is kept as a bare
// reference that the tests only compare, so a value that points to no image works too.
struct Composite
{
    TQGRectangle destination;
    TQGImageRef picture;
    TQGRectangle source;
    float opacity;
    int32_t blend;
};

// Records what effects draw. Only composite does any work; every request for pixels, a graphics
// context or a target is refused, so whatever a frame shows must come through composite, and calls
// holds it in drawing order, bottom layer first. Nothing is clipped here, so recorded rectangles
// may reach beyond the area.
class RecordingSurface : public TQStackSurface
{
public:
    bool lockGraphics(const TQGIntegerRectangle &, TQGContext *&, TQGRaster &) override { return false; }
    void unlockGraphics(const TQGIntegerRectangle &, TQGContext *, const TQGRaster &) override {}
    bool lockPixels(const TQGIntegerRectangle &, TQGRaster &, TQGIntegerRectangle &) override { return false; }
    void unlockPixels(const TQGIntegerRectangle &, const TQGRaster &) override {}
    bool lockTarget(int32_t, void *&) override { return false; }
    void unlockTarget() override {}
    bool composite(const TQGRectangle &destination, TQGImageRef picture, const TQGRectangle &source, float opacity,
                   int32_t blend_mode) override
    {
        calls.push_back(Composite{destination, picture, source, opacity, blend_mode});
        return true;
    }
    bool lockSurface() override { return true; }
    void unlockSurface() override {}

    std::vector<Composite> calls;
};

// Two distinct pictures stand for the start and the end.
TQGImageRef const kStart = reinterpret_cast<TQGImageRef>(0x1000);
// Neither address may be dereferenced. The recorder stores the reference and Describe compares it
// with kStart, calling any other picture E.
TQGImageRef const kEnd = reinterpret_cast<TQGImageRef>(0x2000);

// One composite as "S x,y,w,h<-x,y,w,h" (E for the end picture).
std::string Describe(const Composite &c)
{
    char t_text[160];
    // %g prints whole numbers without a decimal point, so 65535 reads exactly so, but it keeps six
    // significant digits: expected strings with larger numbers would need another format.
    std::snprintf(t_text, sizeof t_text, "%s %g,%g,%g,%g<-%g,%g,%g,%g", c.picture == kStart ? "S" : "E",
                  double(c.destination.x), double(c.destination.y), double(c.destination.width),
                  double(c.destination.height), double(c.source.x), double(c.source.y), double(c.source.width),
                  double(c.source.height));
    return t_text;
}

// Draws a single frame at the given elapsed time, without queue, clock or stack, and returns its
// composites as text. The area sits at 10,20, so that offset shows in every destination while
// sources count from the picture's own corner. r_drawn, if given, receives what the draw function
// returned.
std::vector<std::string> Frame(uint32_t kind, uint32_t direction, uint32_t elapsed, uint32_t duration = 1000,
                               uint16_t width = 200, uint16_t height = 100, bool *r_drawn = nullptr)
{
    TQVisualEffect t_effect{};
    t_effect.kind = kind;
    t_effect.direction = direction;
    RecordingSurface t_surface;
    TQStackEffectFrame t_frame{kStart, kEnd, &t_effect, 10, 20, width, height, elapsed, duration};
    bool t_drawn = TQStackDrawEffectFrame(&t_surface, t_frame);
    if (r_drawn != nullptr)
        *r_drawn = t_drawn;
    std::vector<std::string> t_calls;
    for (const Composite &t_call : t_surface.calls)
        t_calls.push_back(Describe(t_call));
    return t_calls;
}

using Calls = std::vector<std::string>;

// The rate is the very slow duration in milliseconds; the other speeds divide it by 2, 3, 4 and 5,
// dropping the fraction: 2000 / 3 gives 666. Dissolve doubles the result after the division, hence
// 1332 and not 1333.
TEST(StackEffects, DurationsBySpeedWithNormalForUnknownCodesAndAOneMillisecondFloor)
{
    // The one millisecond floor comes before the doubling: a very fast dissolve at rate 3 has 3 /
    // 5 = 0, raised to 1, then doubled to 2. The last row passes 16 bits, so durations need a
    // wider type than that.
    const struct
    {
        uint32_t kind, speed, rate, duration;
    } t_cases[] = {
        {kTQEffectWipe, kTQEffectVerySlow, 2000, 2000},
        {kTQEffectWipe, kTQEffectSlow, 2000, 1000},
        {kTQEffectWipe, kTQEffectNormal, 2000, 666},
        {kTQEffectWipe, kTQEffectFast, 2000, 500},
        {kTQEffectWipe, kTQEffectVeryFast, 2000, 400},
        {kTQEffectDissolve, kTQEffectNormal, 2000, 1332},
        // "very" alone, and no speed at all, are normal.
        {kTQEffectWipe, 29, 2000, 666},
        {kTQEffectWipe, 0, 2000, 666},
        {kTQEffectWipe, 35, 2000, 666},
        {kTQEffectWipe, kTQEffectFast, 0, 1},
        {kTQEffectDissolve, kTQEffectVeryFast, 3, 2},
        {kTQEffectDissolve, kTQEffectVerySlow, 65535, 131070},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TQStackEffectDuration(t_case.kind, t_case.speed, t_case.rate), t_case.duration)
            << t_case.kind << " " << t_case.speed << " " << t_case.rate;
}

// The expected calls are compared in order, because the later composite covers the earlier one.
// Sizes are the area's side times elapsed / 1000, and centred pieces split what remains: a barn
// door open for 250 shows 200 * 250 / 1000 = 50 of E, starting (200 - 50) / 2 = 75 into the
// picture and so at 85 in the window.
TEST(StackEffects, FrameGeometryOfEachKind)
{
    // Odd remainders lose their half: at 750 the zoomed-in S is 25 high, (100 - 25) / 2 is 37, and
    // the top lands at 57. Blinds repeat every 64, so the second starts at 20 + 64 = 84.
    // Checkerboard squares keep their full 64 even where they pass the area's edge, as at y -44.
    const struct
    {
        uint32_t kind, direction, elapsed;
        Calls calls;
    } t_cases[] = {
        // The strip of S has no width at the end.
        {kTQEffectBarnDoor, kTQEffectClose, 1000, {"E 10,20,200,100<-0,0,200,100", "S 110,20,0,100<-100,0,0,100"}},
        {kTQEffectBarnDoor, kTQEffectOpen, 250, {"S 10,20,200,100<-0,0,200,100", "E 85,20,50,100<-75,0,50,100"}},
        // At the start the opening shows nothing of E.
        {kTQEffectIris, kTQEffectOpen, 0, {"S 10,20,200,100<-0,0,200,100", "E 110,70,0,0<-100,50,0,0"}},
        {kTQEffectIris, kTQEffectClose, 500, {"E 10,20,200,100<-0,0,200,100", "S 60,45,100,50<-50,25,100,50"}},
        {kTQEffectPush, kTQEffectLeft, 500, {"S -90,20,200,100<-0,0,200,100", "E 110,20,200,100<-0,0,200,100"}},
        {kTQEffectPush, kTQEffectDown, 250, {"S 10,45,200,100<-0,0,200,100", "E 10,-55,200,100<-0,0,200,100"}},
        {kTQEffectReveal, kTQEffectUp, 250, {"S 10,-5,200,100<-0,0,200,100", "E 10,95,200,25<-0,75,200,25"}},
        {kTQEffectReveal, kTQEffectRight, 500, {"S 110,20,200,100<-0,0,200,100", "E 10,20,100,100<-0,0,100,100"}},
        {kTQEffectScroll, kTQEffectRight, 250, {"S 10,20,200,100<-0,0,200,100", "E -140,20,200,100<-0,0,200,100"}},
        {kTQEffectWipe, kTQEffectDown, 250, {"S 10,45,200,75<-0,25,200,75", "E 10,20,200,25<-0,0,200,25"}},
        {kTQEffectWipe, kTQEffectLeft, 500, {"S 10,20,100,100<-0,0,100,100", "E 110,20,100,100<-100,0,100,100"}},
        {kTQEffectShrink, kTQEffectCenter, 500,
         {"S 10,45,200,50<-0,0,200,100", "E 10,20,200,25<-0,0,200,25", "E 10,95,200,25<-0,75,200,25"}},
        {kTQEffectShrink, 0, 250, {"S 10,45,200,75<-0,0,200,100", "E 10,20,200,25<-0,0,200,25"}},
        {kTQEffectStretch, kTQEffectCenter, 500, {"S 10,20,200,100<-0,0,200,100", "E 10,45,200,50<-0,0,200,100"}},
        {kTQEffectStretch, kTQEffectTop, 250, {"S 10,20,200,100<-0,0,200,100", "E 10,20,200,25<-0,0,200,100"}},
        {kTQEffectZoom, kTQEffectOpen, 500, {"S 10,20,200,100<-0,0,200,100", "E 60,45,100,50<-0,0,200,100"}},
        {kTQEffectZoom, kTQEffectIn, 750, {"E 10,20,200,100<-0,0,200,100", "S 85,57,50,25<-0,0,200,100"}},
        {kTQEffectVenetianBlinds, 0, 500, {"S 10,20,200,100<-0,0,200,100", "E 10,20,200,32<-0,0,200,32",
                                           "E 10,84,200,32<-0,64,200,32"}},
        // Squares of 64 in columns, every other column shifted up by 64.
        {kTQEffectCheckerboard, 0, 500,
         {"S 10,20,200,100<-0,0,200,100", "E 10,20,64,64<-0,0,64,64", "E 74,-44,64,64<-64,-64,64,64",
          "E 74,84,64,64<-64,64,64,64", "E 138,20,64,64<-128,0,64,64", "E 202,-44,64,64<-192,-64,64,64",
          "E 202,84,64,64<-192,64,64,64"}},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Frame(t_case.kind, t_case.direction, t_case.elapsed), t_case.calls)
            << t_case.kind << " " << t_case.direction << " " << t_case.elapsed;
}

// The start picture is drawn opaque and the end picture over it with elapsed / duration as its
// opacity, here 333 / 1332 = 0.25. Both use blend mode 2, which the play tests rely on to find
// where a dissolve begins.
TEST(StackEffects, DissolveFadesTheEndPictureInOverTheStart)
{
    TQVisualEffect t_effect{};
    t_effect.kind = kTQEffectDissolve;
    RecordingSurface t_surface;
    TQStackEffectFrame t_frame{kStart, kEnd, &t_effect, 0, 0, 50, 40, 333, 1332};
    ASSERT_TRUE(TQStackDrawEffectFrame(&t_surface, t_frame));
    ASSERT_EQ(t_surface.calls.size(), 2u);
    EXPECT_EQ(t_surface.calls[0].picture, kStart);
    EXPECT_EQ(t_surface.calls[0].opacity, 1);
    EXPECT_EQ(t_surface.calls[0].blend, 2);
    EXPECT_EQ(t_surface.calls[1].picture, kEnd);
    EXPECT_NEAR(t_surface.calls[1].opacity, 0.25, 1e-6);
    EXPECT_EQ(t_surface.calls[1].blend, 2);
    // Every other kind composites in mode 1.
    RecordingSurface t_wipe;
    // The frame holds a pointer to this effect, so changing the kind here changes what the same
    // t_frame draws next.
    t_effect.kind = kTQEffectWipe;
    t_effect.direction = kTQEffectLeft;
    ASSERT_TRUE(TQStackDrawEffectFrame(&t_wipe, t_frame));
    for (const Composite &t_call : t_wipe.calls)
        EXPECT_EQ(t_call.blend, 1);
}

// Directions that steer other kinds must give the same strips as direction 0.
TEST(StackEffects, VenetianBlindsIgnoreTheDirection)
{
    Calls t_plain = Frame(kTQEffectVenetianBlinds, 0, 300);
    for (uint32_t t_direction : {kTQEffectDown, kTQEffectLeft, kTQEffectOpen, kTQEffectCenter})
        EXPECT_EQ(Frame(kTQEffectVenetianBlinds, t_direction, 300), t_plain) << t_direction;
}

// A known kind with a direction it has no geometry for counts the same as an unknown kind such as
// 99. Before the end nothing is composited; once elapsed reaches the duration the end picture
// covers the whole area. The result is false both times, so it tells whether the kind has
// geometry, not whether something was drawn.
TEST(StackEffects, KindsWithoutGeometryDrawNothingUntilTheyEndOnTheDestination)
{
    const struct
    {
        uint32_t kind, direction;
    } t_cases[] = {
        {kTQEffectPlain, 0}, {kTQEffectCurl, 0},         {kTQEffectFlip, kTQEffectLeft},
        {99, 0},             {kTQEffectPush, 0},         {kTQEffectWipe, kTQEffectOpen},
        {kTQEffectScroll, kTQEffectCenter}, {kTQEffectReveal, 0},
    };
    for (const auto &t_case : t_cases)
    {
        // Starts as true so that the false checked below can only have come from the draw
        // function.
        bool t_drawn = true;
        EXPECT_EQ(Frame(t_case.kind, t_case.direction, 400, 1000, 200, 100, &t_drawn), Calls{}) << t_case.kind;
        EXPECT_FALSE(t_drawn);
        EXPECT_EQ(Frame(t_case.kind, t_case.direction, 1000, 1000, 200, 100, &t_drawn),
                  Calls{"E 10,20,200,100<-0,0,200,100"})
            << t_case.kind;
        EXPECT_FALSE(t_drawn);
    }
}

// The duration is the longest in the table of durations, a very slow dissolve at rate 65535. The
// product of side and elapsed time must be formed in a wider type before it is divided.
TEST(StackEffects, LargeRectanglesAndLongDurationsDoNotOverflowTheFrame)
{
    // 65535 x 131070 does not fit 32 bits.
    Calls t_calls = Frame(kTQEffectBarnDoor, kTQEffectOpen, 131070, 131070, 65535, 10);
    ASSERT_EQ(t_calls.size(), 2u);
    EXPECT_EQ(t_calls[1], "E 10,20,65535,10<-0,0,65535,10");
    // Half the duration gives 65535 * 65535 / 131070 = 32767.5, cut to 32767.
    t_calls = Frame(kTQEffectWipe, kTQEffectRight, 65535, 131070, 65535, 10);
    ASSERT_EQ(t_calls.size(), 2u);
    EXPECT_EQ(t_calls[1], "E 10,20,32767,10<-0,0,32767,10");
}

// Levels run from 0 to 100 and are interpolated over the duration, then scaled to 255 with the
// fraction dropped: halfway from 50 to 100 is 75, and 75 * 255 / 100 = 191.25 gives 191. Time past
// the end stays at the final level, and a duration of 0 must not divide.
TEST(StackEffects, OpacityBytesFollowTheStoredLevels)
{
    const struct
    {
        uint32_t from, to, elapsed, duration;
        uint8_t byte;
    } t_cases[] = {
        {100, 50, 0, 1000, 255}, {100, 50, 1000, 1000, 127}, {50, 100, 500, 1000, 191},
        {100, 0, 1000, 1000, 0}, {0, 100, 2000, 1000, 255},  {100, 100, 10, 0, 255},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TQStackEffectOpacity(t_case.from, t_case.to, t_case.elapsed, t_case.duration), t_case.byte)
            << t_case.from << "->" << t_case.to << " at " << t_case.elapsed;
}

// A null or empty name has no sound. With no stack to search for a clip, any other name is taken
// for a file, unless the mask holds the disk bit.
TEST(StackEffects, SoundFilesAreLeftAloneWhileSecureModeForbidsTheDisk)
{
    EXPECT_EQ(TQStackFindEffectSound(nullptr, nullptr), TQStackEffectSoundSource::kNone);
    EXPECT_EQ(TQStackFindEffectSound(nullptr, TQSTR("")), TQStackEffectSoundSource::kNone);
    // The mask is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    uint32_t t_mask = g_secure_mode_mask;
    g_secure_mode_mask = 0;
    EXPECT_EQ(TQStackFindEffectSound(nullptr, TQSTR("bell.wav")), TQStackEffectSoundSource::kFile);
    g_secure_mode_mask = kTQSecurityDisk;
    EXPECT_EQ(TQStackFindEffectSound(nullptr, TQSTR("bell.wav")), TQStackEffectSoundSource::kNone);
    g_secure_mode_mask = t_mask;
}

// ---- whole plays ----

double s_now = 100;
// While set, the clock's first wait raises g_quit. These variables are global because the clock
// and seam callbacks are plain functions that cannot reach the fixture; SetUp resets them for each
// test.
bool s_quit_on_wait = false;
RecordingSurface *s_surface = nullptr;
std::vector<int> s_opacities;

// Runs the drawing callback at once on the recorder, so by the time a window update returns its
// composites are in calls. The stack is ignored: updates of any stack land in the same list.
void UpdateWithCallback(TQStack *, TQRegionRef region, TQStackSurfaceCallback callback, void *context)
{
    callback(s_surface, region, context);
}

void SetOpacity(TQStack *, uint8_t opacity)
{
    s_opacities.push_back(opacity);
}

// Runs whole plays without real waiting. The stack draws through the seam into the recorder, and
// its waits move s_now forward, so elapsed time depends only on what the player asks to wait.
// Tests queue effects, take a snapshot, run the queue, then read the recorded calls.
class EffectPlay : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        s_now = 100;
        s_quit_on_wait = false;
        s_opacities.clear();
        surface = std::make_unique<RecordingSurface>();
        s_surface = surface.get();
        // Static because the clock is installed by address. The lambdas capture nothing and use
        // only the globals, so the one object serves every test.
        static const TQEngineClock s_clock = {
            [](void *) { return s_now; },
            [](void *, double seconds) {
                if (s_quit_on_wait)
                    g_quit = true;
                // Time moves only here, by exactly the wait asked for; a play that never waited
                // would never end.
                s_now += seconds;
                return false;
            },
            nullptr};
        TQEngineSetClock(&s_clock);
        TQStackPlatformSeam t_seam{};
        t_seam.update_with_callback = UpdateWithCallback;
        t_seam.set_window_opacity = SetOpacity;
        // The seam is installed by address too, so it lives in the fixture until TearDown takes it
        // out.
        seam = t_seam;
        TQStackSetPlatformSeam(&seam);
        driver = std::make_unique<TQUIDriver>();
        g_ui_driver = driver.get();
        // At this rate a very fast effect lasts 400 ms and a very fast dissolve 800.
        g_effectrate = 2000;
        first = NewCard(stack, "first");
        second = NewCard(stack, "second");
        OpenInWindow(TQRectangleMake(0, 0, 400, 300));
    }
    void TearDown() override
    {
        // The queue and g_quit outlive a test, so both are reset. The driver, seam and clock are
        // taken out before the base class closes its stacks, and before the fixture's members that
        // they point to are destroyed.
        TQVisualEffectsClear();
        g_quit = false;
        g_ui_driver = nullptr;
        TQStackSetPlatformSeam(nullptr);
        TQEngineSetClock(nullptr);
        s_surface = nullptr;
        CardFixture::TearDown();
    }

    // Appends to the end of the engine-wide queue, which gets the raw pointer; nothing here
    // deletes it. Members not set stay zero, so the effect has no sound unless a test gives it
    // one.
    void Queue(uint32_t kind, uint32_t direction, uint32_t speed, uint32_t target)
    {
        TQVisualEffect *t_effect = new TQVisualEffect{};
        t_effect->kind = kind;
        t_effect->direction = direction;
        t_effect->speed = speed;
        t_effect->destination = target;
        TQVisualEffectsAppend(t_effect);
    }

    std::unique_ptr<RecordingSurface> surface;
    std::unique_ptr<TQUIDriver> driver;
    TQStackPlatformSeam seam{};
    TQCard *first = nullptr, *second = nullptr;
};

TEST_F(EffectPlay, TwoQueuedEffectsPlayInOrderTheSecondFromTheFirstsLastPicture)
{
    Queue(kTQEffectWipe, kTQEffectLeft, kTQEffectVeryFast, 0);
    Queue(kTQEffectDissolve, 0, kTQEffectVeryFast, kTQEffectToBlack);
    // Must come before the run, since a run without a snapshot drops the queue. A result of 0
    // means success.
    ASSERT_EQ(stack->takeEffectSnapshot(stack->getCardRect()), 0u);
    TQGImageRef t_snapshot = stack->getEffectSnapshot();
    ASSERT_NE(t_snapshot, nullptr);
    double t_began = s_now;

    // Starts as the opposite of the expected value, so the run has to write it.
    bool t_aborted = true;
    stack->runVisualEffects(stack->getCardRect(), t_aborted);
    EXPECT_FALSE(t_aborted);
    EXPECT_EQ(g_visual_effects, nullptr);
    EXPECT_FALSE(g_lockmessages);
    EXPECT_FALSE(TQRedrawIsScreenLocked());
    EXPECT_EQ(stack->getState() & kTQStackStateEffectRunning, 0u);
    // Wipe for 400 ms, then dissolve for 800: each takes at least its time.
    EXPECT_GE(s_now - t_began, 1.2 - 1e-9);

    // The first call shows the snapshot over the whole area.
    const std::vector<Composite> &t_calls = surface->calls;
    ASSERT_FALSE(t_calls.empty());
    EXPECT_EQ(t_calls[0].picture, t_snapshot);
    EXPECT_EQ(t_calls[0].destination.width, 400);
    EXPECT_EQ(t_calls[0].destination.height, 300);
    // The wipe's end picture, then the dissolve starting from it.
    TQGImageRef t_wipe_end = nullptr;
    // 0 means not found; the search starts at 1, so no real match can have that index.
    size_t t_dissolve_start = 0;
    for (size_t i = 1; i < t_calls.size(); i++)
    {
        // Wipe frames use mode 1, so the first call in mode 2 is the dissolve's first frame. Until
        // then t_wipe_end is overwritten by each picture other than the snapshot and ends as the
        // last one shown.
        if (t_calls[i].blend == 2)
        {
            t_dissolve_start = i;
            break;
        }
        if (t_calls[i].picture != t_snapshot)
            t_wipe_end = t_calls[i].picture;
    }
    ASSERT_NE(t_wipe_end, nullptr);
    ASSERT_NE(t_dissolve_start, 0u);
    // The dissolve's start draw comes just before its first frame.
    EXPECT_EQ(t_calls[t_dissolve_start - 1].picture, t_wipe_end);
    EXPECT_EQ(t_calls[t_dissolve_start].picture, t_wipe_end);
    EXPECT_NE(t_calls[t_dissolve_start].picture, t_snapshot);
    // The last frame shows the end fully; the stack keeps that picture.
    const Composite &t_last = t_calls.back();
    EXPECT_EQ(t_last.opacity, 1);
    EXPECT_EQ(t_last.picture, stack->getEffectSnapshot());
    // An effect to black ends black.
    uint32_t t_pixel = 1;
    // Samples the middle of the 400 by 300 area and ignores the top byte of the pixel.
    ASSERT_TRUE(TQGImageGetPixel(stack->getEffectSnapshot(), 200, 150, t_pixel));
    EXPECT_EQ(t_pixel & 0xffffffu, 0u);
}

// 20 / 3 gives 6 ms, so the wipe grows by 300 / 6 = 50 pixels per millisecond. Strictly rising
// heights therefore also show that no moment is drawn twice.
TEST_F(EffectPlay, FramesFollowTheClockFromZeroToTheDuration)
{
    g_effectrate = 20;
    Queue(kTQEffectWipe, kTQEffectDown, kTQEffectNormal, 0);
    (void)stack->takeEffectSnapshot(stack->getCardRect());
    bool t_aborted = true;
    stack->runVisualEffects(stack->getCardRect(), t_aborted);
    EXPECT_FALSE(t_aborted);
    // 6 ms: the start, then one frame per millisecond the clock moves on.
    std::vector<float> t_heights;
    // Call 0 is the start picture alone; after it each wipe frame is a pair, S and then E. The
    // height of E is the progress of the wipe.
    for (size_t i = 1; i < surface->calls.size(); i += 2)
        t_heights.push_back(surface->calls[i + 1].destination.height);
    ASSERT_GE(t_heights.size(), 2u);
    EXPECT_EQ(t_heights.front(), 0);
    EXPECT_EQ(t_heights.back(), 300);
    for (size_t i = 1; i < t_heights.size(); i++)
        EXPECT_GT(t_heights[i], t_heights[i - 1]);
}

// The quit comes at the first wait of the first effect and stays set, yet the second effect still
// plays in its short form and the queue ends empty.
TEST_F(EffectPlay, AQuitDuringTheFramesJumpsToTheLastFrameAndReportsIt)
{
    g_effectrate = 1000;
    Queue(kTQEffectWipe, kTQEffectDown, kTQEffectNormal, 0);
    Queue(kTQEffectWipe, kTQEffectUp, kTQEffectNormal, 0);
    (void)stack->takeEffectSnapshot(stack->getCardRect());
    s_quit_on_wait = true;
    bool t_aborted = false;
    stack->runVisualEffects(stack->getCardRect(), t_aborted);
    EXPECT_TRUE(t_aborted);
    EXPECT_EQ(g_visual_effects, nullptr);
    // Each effect: the start, the first frame, then the last one at once.
    ASSERT_EQ(surface->calls.size(), 10u);
    // Per effect there is 1 start call and 2 frames of 2 calls, so 5 in all: index 4 is the last E
    // of the first wipe and index 9 that of the second.
    EXPECT_EQ(surface->calls[4].destination.height, 300);
    EXPECT_EQ(surface->calls[9].destination.height, 300);
}

// The window goes from level 100 to 50, so from 255 to 50 * 255 / 100 = 127.5, cut to 127.
// Afterwards the new level is remembered as the previous one, from which a later play would start.
TEST_F(EffectPlay, TheWindowOpacityMovesToTheNewBlendLevel)
{
    stack->setOpacity(50);
    Queue(kTQEffectPlain, 0, kTQEffectVeryFast, 0);
    (void)stack->takeEffectSnapshot(stack->getCardRect());
    bool t_aborted = true;
    stack->runVisualEffects(stack->getCardRect(), t_aborted);
    ASSERT_GE(s_opacities.size(), 2u);
    EXPECT_EQ(s_opacities.front(), 255);
    EXPECT_EQ(s_opacities.back(), 127);
    EXPECT_EQ(stack->getPreviousBlend(), 50);
    // Plain draws no frame of its own.
    EXPECT_EQ(surface->calls.size(), 1u);
}

// The first stack is open but has no snapshot; the second was never opened. Either way the queue
// must be emptied, because it is shared and would otherwise play at the next run of any stack.
TEST_F(EffectPlay, AStackNotShownOrWithoutASnapshotDropsTheQueue)
{
    Queue(kTQEffectDissolve, 0, kTQEffectNormal, 0);
    bool t_aborted = true;
    stack->runVisualEffects(stack->getCardRect(), t_aborted);
    EXPECT_FALSE(t_aborted);
    EXPECT_EQ(g_visual_effects, nullptr);
    EXPECT_TRUE(surface->calls.empty());
    // Exact comparison works because no wait has touched the clock.
    EXPECT_EQ(s_now, 100);

    TQStack *t_closed = NewStack("Closed");
    NewCard(t_closed, "card");
    Queue(kTQEffectDissolve, 0, kTQEffectNormal, 0);
    t_closed->runVisualEffects(t_closed->getCardRect(), t_aborted);
    EXPECT_EQ(g_visual_effects, nullptr);
    EXPECT_TRUE(surface->calls.empty());
}

// setCurrentCard takes the snapshot and runs the queue by itself, so the test does neither. At
// least 3 calls means the start picture and one full frame of two.
TEST_F(EffectPlay, GoingToACardPlaysTheQueueFromThePictureOfTheOldCard)
{
    Queue(kTQEffectPush, kTQEffectLeft, kTQEffectVeryFast, kTQEffectToCard);
    ASSERT_TRUE(stack->setCurrentCard(second, false, false));
    EXPECT_EQ(stack->getCurrentCard(), second);
    EXPECT_EQ(g_visual_effects, nullptr);
    ASSERT_GE(surface->calls.size(), 3u);
    EXPECT_EQ(surface->calls[0].destination.width, 400);
    EXPECT_GE(s_now - 100, 0.4 - 1e-9);
    // Under a locked screen the queue goes unplayed.
    surface->calls.clear();
    Queue(kTQEffectPush, kTQEffectLeft, kTQEffectVeryFast, kTQEffectToCard);
    // The card still changes under the lock; only the effect is dropped.
    TQRedrawLockScreen();
    ASSERT_TRUE(stack->setCurrentCard(first, false, false));
    TQRedrawUnlockScreen();
    EXPECT_EQ(g_visual_effects, nullptr);
    EXPECT_TRUE(surface->calls.empty());
}

// A sound name is matched against the stack's clips and otherwise opened as a file. The clip's
// unsigned samples reach the output unchanged, while the file's signed bytes move up by 0x80: 0x00
// and 0x10 become 0x80 and 0x90.
TEST_F(EffectPlay, AnEffectSoundsAClipOfTheStackOrASoundFile)
{
    fake_audio::Installed t_fake;
    testsupport::PlatformSystemInterface t_system;
    TQSystemInterface *t_saved_system = g_system_interface;
    g_system_interface = &t_system;
    TQAudioClip *t_clip = new TQAudioClip;
    TQAudioSamples t_samples;
    ASSERT_TRUE(TQMemoryAllocate(3, t_samples.data));
    t_samples.data[0] = 1, t_samples.data[1] = 2, t_samples.data[2] = 3;
    t_samples.size = 3;
    t_samples.format = kTQAudioFormatUnsigned;
    t_clip->setSamples(t_samples);
    t_clip->setName(TQNAME("glocke"));
    stack->appendAudioClip(t_clip);
    // A file without a header: signed 8-bit samples, made unsigned for the
    // output.
    char t_path[] = "/tmp/runvane-effect-sound-XXXXXX";
    // mkstemp writes the final name into t_path, which is why the path is a writable array.
    int t_descriptor = mkstemp(t_path);
    ASSERT_GE(t_descriptor, 0);
    ASSERT_EQ(write(t_descriptor, "\x00\x10", 2), 2);
    close(t_descriptor);

    // The cast gives both elements the type const char *; a braced list of differing types would
    // not compile in this loop.
    for (const char *t_sound : {"glocke", static_cast<const char *>(t_path)})
    {
        Queue(kTQEffectPlain, 0, kTQEffectVeryFast, 0);
        // The run empties the queue each time round, so the head is the effect just queued.
        ASSERT_TRUE(TQStringCreateWithCString(t_sound, g_visual_effects->sound));
        (void)stack->takeEffectSnapshot(stack->getCardRect());
        bool t_aborted = true;
        stack->runVisualEffects(stack->getCardRect(), t_aborted);
        EXPECT_FALSE(t_aborted) << t_sound;
    }
    unlink(t_path);
    // A message armed the real interrupt alarm: it must not go off in a later test.
    t_system.alarm(0.0);
    // t_system is local, so the global must stop pointing to it before the function returns.
    g_system_interface = t_saved_system;
    ASSERT_EQ(t_fake.log.writes.size(), 2u);
    EXPECT_EQ(t_fake.log.writes[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(t_fake.log.writes[1].bytes, (std::vector<uint8_t>{0x80, 0x90}));
    EXPECT_EQ(t_fake.log.writes[1].rate, 11000u);
    // The clip made from the file was for that playback only.
    uint32_t t_count = 0;
    // Only the clip appended above may be counted.
    ASSERT_TRUE(stack->countObjects(kTQObjectTypeAudioClip, nullptr, t_count));
    EXPECT_EQ(t_count, 1u);
}

}  // namespace
