// Working areas from the window manager's properties, as X hands them: items
// of C longs, written by other clients.

#include "platform/linux/gdk-driver-screens.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Checks the rectangle arithmetic behind working areas and window placement on plain numbers,
// without an X server. Results are turned into "x,y,width,height" text, so a table row holds its
// expected answer as a string and a failure prints it readably. The first two tests narrow areas
// by what other clients have set, where bad values must leave the area as it was. The third moves
// window rectangles into bounds, which may change their position but not their size.
std::string Text(TQRectangle rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

TEST(GdkScreens, WorkareaPropertyOverlapsTheViewport)
{
    const TQRectangle t_viewport = {0, 0, 1024, 768};
    struct Case
    {
        long items[4];
        // The overlap of both rectangles: x -10 with width 2000 ends at 1990 and is cut to 0 to
        // 1024. An empty overlap gives the whole viewport. The last row's width would shrink to
        // 100 in 16 bits; here it is cut to 1024.
        const char *workarea;
    } const t_cases[] = {
        {{0, 24, 1024, 744}, "0,24,1024,744"},
        {{-10, 0, 2000, 700}, "0,0,1024,700"},
        {{100, 50, 500, 400}, "100,50,500,400"},
        // Malformed: the viewport stays.
        {{0, 0, -1024, 768}, "0,0,1024,768"},
        {{0, 0, 0, 0}, "0,0,1024,768"},
        {{2000, 0, 100, 100}, "0,0,1024,768"},
        // In 16 bits x would wrap to 10 and overlap.
        {{65546, 0, 500, 500}, "0,0,1024,768"},
        {{0, 0, 65536 + 100, 500}, "0,0,1024,500"},
    };
    for (const Case &t_case : t_cases)
    {
        // These rows have no name, so a failure is traced by its four numbers.
        SCOPED_TRACE(testing::Message() << t_case.items[0] << "," << t_case.items[1] << "," << t_case.items[2] << ","
                                        << t_case.items[3]);
        EXPECT_EQ(Text(TQGdkWorkareaFromProperty(t_case.items, t_viewport)), t_case.workarea);
    }
}

TEST(GdkScreens, StrutsNarrowTheDisplaysTheirBandReaches)
{
    // left, right, top, bottom, left y from, to, right y from, to, top x from,
    // to, bottom x from, to
    struct Case
    {
        const char *what;
        bool stacked;  // else side by side
        // Thickness is measured from the edges of the whole screen, not of one display: a right
        // strut of 60 on a width of 2048 starts at 1988 and leaves the second display 1988 - 1024
        // = 964. Bands include their end, so 0 to 1023 misses the display starting at 1024. A band
        // running past the screen is dropped, not cut.
        long strut[12];
        const char *first;
        const char *second;
    } const t_cases[] = {
        {"left panel over both", false, {50, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}, "50,0,974,768", "1024,0,1024,768"},
        {"left panel of the upper monitor only", true, {40, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}, "40,0,984,768",
         "0,768,1024,768"},
        {"top panel of the left monitor", false, {0, 0, 30, 0, 0, 0, 0, 0, 0, 1023, 0, 0}, "0,30,1024,738",
         "1024,0,1024,768"},
        {"bottom panel across", false, {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 2047}, "0,0,1024,728", "1024,0,1024,728"},
        {"right panel", false, {0, 60, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0}, "0,0,1024,768", "1024,0,964,768"},
        {"only the first thickness counts", false, {0, 60, 30, 0, 0, 0, 0, 767, 0, 2047, 0, 0}, "0,0,1024,768",
         "1024,0,964,768"},
        // Strut values from other clients that reach nothing.
        {"band ending before it starts", false, {50, 0, 0, 0, 500, 100, 0, 0, 0, 0, 0, 0}, "0,0,1024,768",
         "1024,0,1024,768"},
        {"band beyond the screen", false, {50, 0, 0, 0, 0, 5000, 0, 0, 0, 0, 0, 0}, "0,0,1024,768",
         "1024,0,1024,768"},
        {"negative thickness", false, {-50, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}, "0,0,1024,768", "1024,0,1024,768"},
        {"thickness beyond the screen", false, {70000, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}, "0,0,1024,768",
         "1024,0,1024,768"},
        {"no strut", false, {0, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}, "0,0,1024,768", "1024,0,1024,768"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        std::vector<TQDisplay> t_displays(2);
        // The working area starts as the full display, so any difference afterwards is the strut's
        // doing. The list is rebuilt per row because the call narrows it in place.
        t_displays[0] = {0, {0, 0, 1024, 768}, {0, 0, 1024, 768}, 1.0f};
        TQRectangle t_second = t_case.stacked ? TQRectangle{0, 768, 1024, 768} : TQRectangle{1024, 0, 1024, 768};
        t_displays[1] = {1, t_second, t_second, 1.0f};
        // The size of the whole screen spanning both displays, against which edges and bands are
        // measured.
        int32_t t_width = t_case.stacked ? 1024 : 2048, t_height = t_case.stacked ? 1536 : 768;
        TQGdkApplyStrut(t_case.strut, t_width, t_height, t_displays.data(), 2);
        EXPECT_EQ(Text(t_displays[0].workarea), t_case.first);
        EXPECT_EQ(Text(t_displays[1].workarea), t_case.second);
    }
}

}  // namespace

namespace
{

// With a title bar the top limit is 16 pixels lower, 30 + 16 = 46, leaving room for the bar above
// the rectangle. The right limit puts x at 1024 - 200 = 824. For a window larger than the bounds
// the right and bottom limits win: 1024 - 2000 = -976 and 768 - 1000 = -232.
TEST(GdkScreens, BoundRectMovesWindowsIntoTheirBoundsWithoutResizing)
{
    // The engine's screen rectangle leaves a 30-pixel panel at the top of a
    // 1024 x 768 screen.
    const TQRectangle t_screen_rect = {0, 30, 1024, 738};
    struct Case
    {
        const char *what;
        TQRectangle rect;
        bool title;
        // With 1 the window is held in the screen rectangle; with 5 in the full width and height,
        // so a titled palette may go up to 0 + 16 = 16.
        uint32_t mode;
        const char *bound;
    } const t_cases[] = {
        {"inside", {100, 100, 200, 100}, true, 1, "100,100,200,100"},
        {"left of the screen", {-50, 100, 200, 100}, true, 1, "0,100,200,100"},
        {"beyond the right", {900, 100, 200, 100}, true, 1, "824,100,200,100"},
        {"title bar below the top", {100, 20, 200, 100}, true, 1, "100,46,200,100"},
        {"no title bar", {100, 20, 200, 100}, false, 1, "100,30,200,100"},
        {"beyond the bottom", {100, 700, 200, 100}, false, 1, "100,668,200,100"},
        {"larger than the bounds", {-10, -10, 2000, 1000}, true, 1, "-976,-232,2000,1000"},
        {"palettes use the whole screen", {100, 5, 200, 100}, true, 5, "100,16,200,100"},
        {"palette beyond the bottom", {100, 700, 200, 100}, false, 5, "100,668,200,100"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // A copy, as the call moves the rectangle it is given.
        TQRectangle t_rect = t_case.rect;
        TQGdkBoundRect(t_rect, t_case.title, t_case.mode, t_screen_rect, 1024, 768);
        EXPECT_EQ(Text(t_rect), t_case.bound);
    }
}

}  // namespace
