/*
 * Checks the arithmetic behind the movie player's controller, its popups and its callback list,
 * without a window. Most controller tests build a state with Bar, ask for the rectangle of a part
 * and derive the expected place of other parts from the well's rectangle. The hit tests then use
 * points inside those rectangles, where overlapping parts are decided by their order. The callback
 * tests share a fixture that parses text into one list, reads the entries back as strings and
 * clears the list after each test.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-player-logic.h"

#include "foundation/foundation.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <string>
#include <vector>

namespace
{

// Marks a start or finish time that has not been set. Zero would not do, as it is a real time at
// which a selection can start.
constexpr uint64_t kUnset = 0xFFFFFFFFu;

// The bar's top is at y = 100, which leaves room above it for the volume slider, whose rectangle
// lies at y 32 to 90.
TQWin32ControllerState Bar(uint16_t width, uint64_t duration = 0, uint64_t current = 0)
{
    TQWin32ControllerState t_state{};
    t_state.bar = TQRectangle{0, 100, width, 26};
    t_state.has_movie_player = true;
    t_state.loudness = 100;
    t_state.duration = duration;
    t_state.current_time = current;
    t_state.start_time = kUnset;
    t_state.finish_time = kUnset;
    return t_state;
}

std::string Show(const TQRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

TEST(Win32PlayerController, StepButtonsAndWellFollowTheWidth)
{
    struct Case
    {
        uint16_t width;
        bool steps;
        uint16_t well;
    };
    // Each button is 26 wide. Volume and play take 52, so a width of 155 leaves a well of 103;
    // from 156 on the two step buttons take another 52 and leave 52. A well that would be narrower
    // than 26 is dropped: 78 leaves 26, but 77 would leave 25 and gives 0.
    for (const Case &t_case : {Case{150, false, 98}, Case{155, false, 103}, Case{156, true, 52}, Case{78, false, 26},
                               Case{77, false, 0}})
    {
        TQWin32ControllerState t_state = Bar(t_case.width);
        EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartBackStep).width != 0, t_case.steps)
            << t_case.width;
        EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartForwardStep).width != 0, t_case.steps)
            << t_case.width;
        EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartWell).width, t_case.well) << t_case.width;
    }
    TQWin32ControllerState t_wide = Bar(156);
    // The step buttons are placed from the right end: 156 - 52 = 104 and 156 - 26 = 130.
    EXPECT_EQ(Show(TQWin32ControllerPartRect(t_wide, kTQPlayerControllerPartBackStep)), "104,100,26,26");
    EXPECT_EQ(Show(TQWin32ControllerPartRect(t_wide, kTQPlayerControllerPartForwardStep)), "130,100,26,26");
    EXPECT_EQ(Show(TQWin32ControllerPartRect(t_wide, kTQPlayerControllerPartPlay)), "26,100,26,26");
    // The slider is centred over the 26 wide volume button, (26 - 6) / 2 = 10, and ends at 32 + 58
    // = 90, ten above the bar.
    EXPECT_EQ(Show(TQWin32ControllerPartRect(t_wide, kTQPlayerControllerPartVolumeBar)), "10,32,6,58");
}

TEST(Win32PlayerController, AZeroDurationPutsTheHandlesAtTheEndsAndEmptiesTheAreas)
{
    // A duration of zero must not be divided by, even though the loaded time set below is greater
    // than it.
    TQWin32ControllerState t_state = Bar(200, 0, 0);
    t_state.start_time = 0;
    t_state.finish_time = 0;
    t_state.loaded_time = 5;
    TQRectangle t_well = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartWell);
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartThumb).x, t_well.x + 2);
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartStartHandle).x, t_well.x);
    // The finish handle goes to the far end although its time is 0 like the start's, so the two
    // handles do not lie on top of each other. The 13 is the handle's width, which keeps it inside
    // the well.
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartFinishHandle).x, t_well.x + t_well.width - 13);
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartPlayedArea).width, 0);
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartLoadedArea).width, 0);
}

TEST(Win32PlayerController, TheThumbAndAreasScaleWithTheTime)
{
    // A well of 196 - 13 = 183 units of travel.
    TQWin32ControllerState t_state = Bar(300, 10000000, 5000000);
    t_state.loaded_time = 10000000;
    TQRectangle t_well = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartWell);
    ASSERT_EQ(t_well.width, 196);
    // Half of the travel is 91.5, and the fraction is cut off, not rounded.
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartThumb).x, t_well.x + 2 + 91);
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartPlayedArea).width, 91);
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartLoadedArea).width, 183);
    // A time past the end stays at the end.
    t_state.current_time = 30000000;
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartThumb).x, t_well.x + 2 + 183);
    // The played area runs inside a shown selection.
    t_state.show_selection = true;
    t_state.start_time = 2000000;
    t_state.finish_time = 6000000;
    TQRectangle t_played = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartPlayedArea);
    // The start at 2/10 of the duration gives 183 * 0.2 = 36.6, cut to 36, and the finish at 6/10
    // gives 109.8, cut to 109. The current time is still past the end here, so the played area
    // stops at the finish of the selection.
    EXPECT_EQ(t_played.x, t_well.x + 6 + 36);
    EXPECT_EQ(t_played.width, 109 - 36);
    // Without a movie player there is no thumb and no thumb width.
    t_state.has_movie_player = false;
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartThumb).width, 0);
    // With no thumb to make room for, the whole well of 196 is travel and the inset of 6 is gone:
    // 196 * 0.2 = 39.2, cut to 39.
    EXPECT_EQ(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartSelectedArea).x, t_well.x + 39);
}

TEST(Win32PlayerController, HitTestingFollowsThePartOrder)
{
    // At a width of 300 the buttons cover x 0 to 52 and 248 to 300, with the well between them. A
    // current time of 0 puts the thumb at the left end of the well.
    TQWin32ControllerState t_state = Bar(300, 10000000, 0);
    TQRectangle t_well = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartWell);
    struct Case
    {
        int32_t x, y;
        TQPlayerControllerPart part;
    };
    // The volume parts lie inside one another, so the smallest has to be tested first: (12, 35) is
    // in the thumb, the bar and the area alike. The point at y = 99 is one above the bar and hits
    // nothing.
    for (const Case &t_case :
         {Case{5, 110, kTQPlayerControllerPartVolumeButton}, Case{30, 110, kTQPlayerControllerPartPlay},
          Case{250, 110, kTQPlayerControllerPartBackStep}, Case{280, 110, kTQPlayerControllerPartForwardStep},
          Case{t_well.x + 5, 110, kTQPlayerControllerPartThumb}, Case{t_well.x + 100, 110, kTQPlayerControllerPartWell},
          Case{12, 50, kTQPlayerControllerPartVolumeBar}, Case{2, 30, kTQPlayerControllerPartVolumeArea},
          Case{12, 35, kTQPlayerControllerPartVolumeThumb}, Case{150, 99, kTQPlayerControllerPartNone}})
        EXPECT_EQ(TQWin32ControllerHitTest(t_state, t_case.x, t_case.y), t_case.part) << t_case.x << "," << t_case.y;
    // Over a shown selection's start handle the thumb keeps only its grip.
    t_state.show_selection = true;
    t_state.start_time = 0;
    t_state.finish_time = 5000000;
    // Both points have the same x, and only the height decides between them: the top row of the
    // bar belongs to the handle, the middle to the thumb's grip.
    EXPECT_EQ(TQWin32ControllerHitTest(t_state, t_well.x + 4, 100), kTQPlayerControllerPartStartHandle);
    EXPECT_EQ(TQWin32ControllerHitTest(t_state, t_well.x + 4, 110), kTQPlayerControllerPartThumb);
    // The handle's place is taken while the selection is shown, so that the last check can try the
    // very same point with the selection hidden.
    int32_t t_finish = TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartFinishHandle).x;
    EXPECT_EQ(TQWin32ControllerHitTest(t_state, t_finish + 3, 110), kTQPlayerControllerPartFinishHandle);
    // Handles of a selection that is not shown are not caught.
    t_state.show_selection = false;
    EXPECT_EQ(TQWin32ControllerHitTest(t_state, t_finish + 3, 110), kTQPlayerControllerPartWell);
}

TEST(Win32PlayerController, LoudnessStepsAndTheVolumeBar)
{
    struct Case
    {
        uint16_t loudness;
        uint32_t waves;
    };
    // The pairs sit on either side of each step: the number of waves goes up just above 30, 60 and
    // 95.
    for (const Case &t_case : {Case{30, 0}, Case{31, 1}, Case{60, 1}, Case{61, 2}, Case{95, 2}, Case{96, 3}})
        EXPECT_EQ(TQWin32ControllerSoundWaves(t_case.loudness), t_case.waves) << t_case.loudness;
    TQRectangle t_bar{10, 32, 6, 58};
    EXPECT_EQ(TQWin32ControllerLoudnessAt(t_bar, 90), 0);
    // Loudness counts from the bottom at 32 + 58 = 90 upwards: (90 - 61) / 58 is one half, so 50.
    // Points beyond either end are held at 0 or 100.
    EXPECT_EQ(TQWin32ControllerLoudnessAt(t_bar, 61), 50);
    EXPECT_EQ(TQWin32ControllerLoudnessAt(t_bar, 32), 100);
    EXPECT_EQ(TQWin32ControllerLoudnessAt(t_bar, 0), 100);
    EXPECT_EQ(TQWin32ControllerLoudnessAt(t_bar, 200), 0);
    TQWin32ControllerState t_state = Bar(200);
    t_state.loudness = 0;
    // The thumb stays within the bar, so its lowest top is 32 + 58 - 13 = 77.
    EXPECT_EQ(Show(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartVolumeThumb)), "6,77,13,13");
    t_state.loudness = 100;
    EXPECT_EQ(Show(TQWin32ControllerPartRect(t_state, kTQPlayerControllerPartVolumeThumb)), "6,32,13,13");
}

TEST(Win32PlayerController, TheTimeUnderAPointOfTheWell)
{
    TQRectangle t_well{52, 0, 100, 26};
    EXPECT_EQ(TQWin32ControllerTimeAt(t_well, 1000, 52), 0u);
    // The point is 102 - 52 = 50 into a well of 100, which is half of the duration. Points left or
    // right of the well give 0 or the full duration.
    EXPECT_EQ(TQWin32ControllerTimeAt(t_well, 1000, 102), 500u);
    EXPECT_EQ(TQWin32ControllerTimeAt(t_well, 1000, 400), 1000u);
    EXPECT_EQ(TQWin32ControllerTimeAt(t_well, 1000, -5), 0u);
    // Hours of 100-nanosecond units do not overflow.
    EXPECT_EQ(TQWin32ControllerTimeAt(t_well, 0xFFFFFFFFFFFFFF00ull, 102), 0x7FFFFFFFFFFFFF80ull);
}

TEST(Win32PlayerPopups, VolumeAndRateGeometry)
{
    TQRectangle t_volume{0, 0, 26, 80};
    EXPECT_EQ(Show(TQWin32VolumePopupBar(t_volume)), "10,10,5,60");
    EXPECT_EQ(Show(TQWin32VolumePopupThumb(t_volume, 100)), "6,10,13,13");
    // The same nesting as in the controller applies: thumb, then bar, then area, and nothing
    // outside the popup.
    EXPECT_EQ(TQWin32VolumePopupHitTest(t_volume, 100, 12, 15), kTQPlayerControllerPartVolumeThumb);
    EXPECT_EQ(TQWin32VolumePopupHitTest(t_volume, 100, 12, 50), kTQPlayerControllerPartVolumeBar);
    EXPECT_EQ(TQWin32VolumePopupHitTest(t_volume, 100, 2, 50), kTQPlayerControllerPartVolumeArea);
    EXPECT_EQ(TQWin32VolumePopupHitTest(t_volume, 100, 30, 50), kTQPlayerControllerPartNone);
    TQRectangle t_rate{0, 0, 52, 26};
    EXPECT_EQ(Show(TQWin32RatePopupWell(t_rate)), "5,10,42,6");
    // The middle of the well is 5 + 42 / 2 = 26, so the rate 0 lies there and 3 at its right end,
    // 47. Points outside the well are held at the nearest end.
    EXPECT_EQ(TQWin32RatePopupRateAt(t_rate, 26), 0.0);
    EXPECT_EQ(TQWin32RatePopupRateAt(t_rate, 47), 3.0);
    EXPECT_EQ(TQWin32RatePopupRateAt(t_rate, 0), -3.0);
    EXPECT_EQ(TQWin32RatePopupThumb(t_rate, 0.0).x, 20);
    // A rate beyond 3 does not push the thumb out of the popup.
    EXPECT_EQ(TQWin32RatePopupThumb(t_rate, 9.0).x, 38);
    TQRectangle t_bar{10, 200, 300, 26};
    // The volume popup stands above the bar with a gap of one, 200 - 80 - 1 = 119; the rate popup
    // covers the bar's right end, 10 + 300 - 52 = 258.
    EXPECT_EQ(Show(TQWin32VolumePopupPlace(t_bar)), "10,119,26,80");
    EXPECT_EQ(Show(TQWin32RatePopupPlace(t_bar)), "258,200,52,26");
}

TEST(Win32PlayerGeometry, TheMovieAreaAndTheSizeAroundAMovie)
{
    TQRectangle t_player{100, 100, 200, 200};
    EXPECT_EQ(Show(TQWin32PlayerMovieArea(t_player, true, 0)), "100,100,200,174");
    // The border is taken off on both sides and the controller's 26 once: 200 - 4 - 26 = 170.
    EXPECT_EQ(Show(TQWin32PlayerMovieArea(t_player, true, 2)), "102,102,196,170");
    EXPECT_EQ(Show(TQWin32ControllerBar(t_player, 2)), "102,272,196,26");
    // The new size is the movie plus controller and borders, centred on the old player: the height
    // is 120 + 26 = 146, and the middle at 200 gives y = 200 - 73 = 127.
    EXPECT_EQ(Show(TQWin32PlayerFitToMovie(t_player, 160, 120, true, 0)), "120,127,160,146");
    EXPECT_EQ(Show(TQWin32PlayerFitToMovie(t_player, 160, 120, false, 1)), "119,139,162,122");
    // A movie without a size leaves the place and width alone and shrinks the height to the
    // controller.
    EXPECT_EQ(Show(TQWin32PlayerFitToMovie(t_player, 0, 0, true, 0)), "100,100,200,26");
}

TEST(Win32PlayerGeometry, StatusFromLoadedTimeAndPause)
{
    // Loading is reported only while paused; the last case plays with nothing loaded and still
    // counts as playing.
    EXPECT_EQ(TQWin32PlayerStatusFor(5, 10, true), kTQWin32PlayerStatusLoading);
    EXPECT_EQ(TQWin32PlayerStatusFor(10, 10, true), kTQWin32PlayerStatusPaused);
    EXPECT_EQ(TQWin32PlayerStatusFor(0, 10, false), kTQWin32PlayerStatusPlaying);
}

// The list is a member that TearDown clears, so the names held by its entries are given back even
// when a check has failed.
class Win32PlayerCallbacks : public ::testing::Test
{
protected:
    // Another suite of this program may have started the foundation.
    static void SetUpTestSuite()
    {
        // The empty string exists once the foundation is up, so a null here means that it still
        // has to be started. The fixture does not shut it down again.
        if (kTQEmptyString == nullptr)
        {
            ASSERT_TRUE(TQFoundationInitialize());
        }
    }
    void TearDown() override { TQWin32PlayerClearCallbacks(m_list); }

    // Copies the name's text into a std::string and frees the converted buffer, which belongs to
    // the caller. A failed conversion gives an empty text, as a std::string must not be built from
    // null.
    static std::string Text(TQNameRef name)
    {
        char *t_utf8 = nullptr;
        EXPECT_TRUE(TQStringConvertToUTF8String(TQNameGetString(name), t_utf8));
        std::string t_text = t_utf8 != nullptr ? t_utf8 : "";
        TQMemoryDeallocate(t_utf8);
        return t_text;
    }

    // Parses into the fixture's list. The tests call it repeatedly without clearing and expect the
    // entries of the last text only, so a parse has to replace what was there.
    bool Parse(const char *text)
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(text, t_text));
        bool t_ok = TQWin32PlayerParseCallbacks(t_text, m_list);
        TQValueRelease(t_text);
        return t_ok;
    }

    std::string Entry(uint32_t i) const
    {
        return std::to_string(m_list.entries[i].time) + "|" + Text(m_list.entries[i].message) + "|" +
               Text(m_list.entries[i].parameter);
    }

    TQWin32PlayerCallbackList m_list;
};

TEST_F(Win32PlayerCallbacks, LinesBecomeEntries)
{
    struct Case
    {
        const char *text;
        bool ok;
        std::vector<std::string> entries;
    };
    // A line is time, comma, message and optional words. Without words the parameter is the text
    // before the comma as written, so "-4" survives there although its time becomes 0. Blanks
    // after the comma are skipped, but the one before the words is kept. A line without a comma
    // fails the parse and ends it: the entry before it stays, the one after it is not read. The
    // large time is above the signed 64-bit range but fits the unsigned one.
    for (const Case &t_case : {
             Case{"10,atTen", true, {"10|atTen|10"}},
             Case{"10, atTen\n20,atTwenty with some words", true, {"10|atTen|10", "20|atTwenty| with some words"}},
             Case{"5,first\n5,second\n", true, {"5|first|5", "5|second|5"}},
             Case{"10,one\nno comma here\n30,three", false, {"10|one|10"}},
             Case{"x,notANumber", true, {"0|notANumber|x"}},
             Case{"-4,negative", true, {"0|negative|-4"}},
             Case{"10000000000000000000,big", true, {"10000000000000000000|big|10000000000000000000"}},
             Case{"", true, {}},
         })
    {
        EXPECT_EQ(Parse(t_case.text), t_case.ok) << t_case.text;
        // This has to stop the test on a mismatch, since the loop below indexes the expected
        // entries by the list's count.
        ASSERT_EQ(m_list.count, t_case.entries.size()) << t_case.text;
        for (uint32_t i = 0; i < m_list.count; i++)
            EXPECT_EQ(Entry(i), t_case.entries[i]) << t_case.text;
    }
}

TEST_F(Win32PlayerCallbacks, NamesWithASchemeAreAddresses)
{
    // The scheme is matched without regard to case and needs no slashes after its colon.
    for (const char *t_name : {"HTTP://host/a.avi", "rtsp:x", "file:/c/a.wav", "ftp://h/f", "https://h"})
    {
        TQStringRef t_string = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_name, t_string));
        EXPECT_TRUE(TQWin32PlayerIsAddress(t_string)) << t_name;
        TQValueRelease(t_string);
    }
    TQStringRef t_path = nullptr;
    // A drive letter also ends in a colon, and "http" occurs later in the path; neither makes it
    // an address.
    ASSERT_TRUE(TQStringCreateWithCString("C:/movies/http.avi", t_path));
    EXPECT_FALSE(TQWin32PlayerIsAddress(t_path));
    TQValueRelease(t_path);
}

}  // namespace
