// Text in the Windows program's windows: fields and buttons show their text
// where they are and nowhere else, widths agree with the Linux program's, and
// fonts list and load as scripts see them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/support/stack-scripts.h"
#include "tests/support/windows-child.h"

namespace
{

using namespace windows_desktop;
using stack_scripts::kAnnounceLine;

// The right and bottom edges are left out, so a box covers exactly (right - left) × (bottom - top)
// pixels. Box{40, 30, 160, 70} covers 120 × 40 = 4800, and boxes that touch share no pixel.
struct Box
{
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The screen under the window's client area, 0xRRGGBB a pixel.
std::vector<uint32_t> Capture(HWND window, int width, int height)
{
    // The pixels start as black and stay so when no bitmap can be made. CountDark then finds
    // nothing light, and AwaitText keeps trying until the time is up.
    std::vector<uint32_t> t_pixels(size_t(width) * size_t(height), 0);
    HDC t_screen = GetDC(nullptr);
    HDC t_memory = CreateCompatibleDC(t_screen);
    BITMAPINFO t_info = {};
    t_info.bmiHeader.biSize = sizeof t_info.bmiHeader;
    t_info.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down, so the pixel at x, y is number y * width
    // + x, as CountDark reckons. A positive height would turn the picture upside down.
    t_info.bmiHeader.biHeight = -height;
    t_info.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel the rows need no padding, and the bitmap can be read as one plain
    // array.
    t_info.bmiHeader.biBitCount = 32;
    void *t_bits = nullptr;
    HBITMAP t_bitmap = CreateDIBSection(t_memory, &t_info, DIB_RGB_COLORS, &t_bits, nullptr, 0);
    if (t_bitmap != nullptr)
    {
        HGDIOBJ t_old = SelectObject(t_memory, t_bitmap);
        // The copy is taken from the screen at the place where the client area lies, so it also
        // holds anything that covers the window there.
        POINT t_origin = ScreenPoint(window, 0, 0);
        BitBlt(t_memory, 0, 0, width, height, t_screen, t_origin.x, t_origin.y, SRCCOPY);
        // GDI may hold drawing calls back in a batch. They have to be finished before the bitmap's
        // memory is read directly.
        GdiFlush();
        const uint32_t *t_source = static_cast<const uint32_t *>(t_bits);
        // The top byte of a 32-bit pixel carries no colour and can hold anything, so it is masked
        // off.
        for (size_t i = 0; i < t_pixels.size(); i++)
            t_pixels[i] = t_source[i] & 0xFFFFFF;
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(t_memory, t_old);
        DeleteObject(t_bitmap);
    }
    // The two contexts end differently: one that was created is deleted, one that was got from the
    // system is released.
    DeleteDC(t_memory);
    ReleaseDC(nullptr, t_screen);
    return t_pixels;
}

// All three channels have to be under 96, so 0x5F5F5F is dark and 0x606060 is not. A strong colour
// such as 0xFF0000 is not dark either.
bool IsDark(uint32_t pixel)
{
    return (pixel >> 16 & 0xFF) < 96 && (pixel >> 8 & 0xFF) < 96 && (pixel & 0xFF) < 96;
}

// The three counts need not add up to the number of pixels: middle tones, such as the smoothed
// edges of letters, are in none of them, nor are light pixels outside the box.
struct DarkCount
{
    int inside = 0;
    int outside = 0;
    // Of the pixels inside, those that are light.
    int light = 0;
};

// The pixel's place follows from its index. At width 200, number 6040 is x = 6040 % 200 = 40 and y
// = 6040 / 200 = 30, the first pixel of Box{40, 30, 160, 70}. Light means every channel above 160.
DarkCount CountDark(const std::vector<uint32_t> &pixels, int width, const Box &box)
{
    DarkCount t_count;
    for (size_t i = 0; i < pixels.size(); i++)
    {
        bool t_inside = box.holds(int(i % size_t(width)), int(i / size_t(width)));
        if (IsDark(pixels[i]))
            (t_inside ? t_count.inside : t_count.outside)++;
        else if (t_inside && (pixels[i] >> 16 & 0xFF) > 160 && (pixels[i] >> 8 & 0xFF) > 160 && (pixels[i] & 0xFF) > 160)
            t_count.light++;
    }
    return t_count;
}

// The window's dark pixels (over its first width × height) once text shows
// inside the box, or the run's time is up: the window paints in the
// program's own time. Text is dark marks on a mostly light ground.
DarkCount AwaitText(DesktopRun &run, HWND window, const Box &box, int width = 200, int height = 100)
{
    DarkCount t_count;
    // The window is looked at once at least, even with no time left. After a timeout the last
    // count is returned as it is, and the caller's expectations report the numbers.
    do
    {
        t_count = CountDark(Capture(window, width, height), width, box);
        // Dark pixels alone are not enough, as an area that is still black has plenty of them. At
        // least half the box has to be light too: for 120 × 40 pixels, light * 2 >= 4800.
        if (t_count.inside >= 20 && t_count.light * 2 >= (box.right - box.left) * (box.bottom - box.top))
            break;
        Sleep(20);
    } while (run.timeLeft());
    return t_count;
}

// The stack's rect makes it 300 - 100 = 200 wide and 200 - 100 = 100 high, the same area AwaitText
// looks at by default. The card is white so that a dark pixel can only come from something drawn
// on it.
const char kWhiteCard[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                          "  set the defaultStack to \"Quiz\"\n"
                          "  set the backColor of card 1 of stack \"Quiz\" to \"255,255,255\"\n";

TEST(WindowsText, AFieldsTextIsDrawnInsideTheFieldAndNowhereElse)
{
    // The field has no border, which would leave dark marks of its own, so the dark pixels counted
    // inside it stand for its text.
    std::string t_file = MakeStack(std::string(kWhiteCard) +
                                       "  create field \"Words\"\n"
                                       "  set the rect of field \"Words\" to 40,30,160,70\n"
                                       "  set the showBorder of field \"Words\" to false\n"
                                       "  set the lockText of field \"Words\" to true\n"
                                       "  set the traversalOn of field \"Words\" to false\n"
                                       "  set the textFont of field \"Words\" to \"DejaVu Sans\"\n"
                                       "  set the textSize of field \"Words\" to 20\n"
                                       "  put \"Hello\" into field \"Words\"\n",
                                   stack_scripts::kAnnounce);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    // Nothing can be captured without a window, so the test stops here and shows what the program
    // wrote as errors.
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    DarkCount t_count = AwaitText(t_run, t_window, Box{40, 30, 160, 70});
    EXPECT_GE(t_count.inside, 20);
    // Half of the field's 120 × 40 pixels, the same share AwaitText waits for.
    EXPECT_GE(t_count.light, 2400);
    // One dark pixel anywhere else in the 200 × 100 area fails the test, which catches text drawn
    // at a wrong place or running over the field's edge.
    EXPECT_EQ(t_count.outside, 0);
}

TEST(WindowsText, AButtonShowsItsName)
{
    std::string t_file = MakeStack(std::string(kWhiteCard) +
                                       "  create button \"Go on\"\n"
                                       "  set the rect of button \"Go on\" to 40,30,160,70\n"
                                       "  set the textSize of button \"Go on\" to 18\n",
                                   stack_scripts::kAnnounce);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The label, away from the button's frame.
    DarkCount t_count = AwaitText(t_run, t_window, Box{50, 38, 150, 62});
    // The count outside is left unchecked here, because the button's frame lies there and may be
    // dark.
    EXPECT_GE(t_count.inside, 20);
    // Half of the smaller box, 100 × 24 = 2400 pixels.
    EXPECT_GE(t_count.light, 1200);
}

// Each wide character is cut down to one byte, which is right for plain ASCII paths only. The
// slashes are turned because the path is put into script text.
std::string NarrowPath(const std::wstring &path)
{
    std::string t_path(path.begin(), path.end());
    for (char &c : t_path)
        if (c == '\\')
            c = '/';
    return t_path;
}

// Lines a headless run of the script's statements prints.
std::string RunHeadless(const std::string &statements)
{
    std::string t_file = ScratchFolder() + "/run.kwxs";
    // A fatal assertion needs a function that returns nothing, so a failed write is only recorded
    // and the run goes on. The quit 0 added after the statements ends the program with the code
    // expected below.
    EXPECT_TRUE(WriteFile(t_file, "script \"run\"\non startUp\n" + statements + "  quit 0\nend startUp\n"));
    // The quotes keep a path with spaces together as one argument.
    windows_child::Child t_child(Program() + L" -ui \"" + Wide(t_file) + L"\"");
    EXPECT_EQ(t_child.finish(), 0) << t_child.error();
    return t_child.out();
}

TEST(WindowsText, WidthsAgreeWithTheLinuxProgramsWithinTheFontsDifferences)
{
    std::string t_out = RunHeadless("  create stack \"Measure\"\n"
                                    "  set the defaultStack to \"Measure\"\n"
                                    "  create field \"Words\"\n"
                                    "  set the rect of field \"Words\" to 0,0,600,100\n"
                                    "  set the dontWrap of field \"Words\" to true\n"
                                    "  set the textFont of field \"Words\" to \"DejaVu Sans\"\n"
                                    "  set the textSize of field \"Words\" to 20\n"
                                    "  put \"Hello, world\" into field \"Words\"\n"
                                    "  write the formattedWidth of field \"Words\" & return to stdout\n"
                                    "  put \"Hello, world   \" into field \"Words\"\n"
                                    "  write the formattedWidth of field \"Words\" & return to stdout\n");
    // The second number measures the same text with three spaces added, and has to be more than 10
    // pixels larger.
    int t_width = 0, t_spaced = 0;
    // The line break in the format matches any run of white space, so the program may end its
    // lines in either style. With fewer than two numbers there is nothing to compare.
    ASSERT_EQ(sscanf(t_out.c_str(), "%d\n%d", &t_width, &t_spaced), 2) << t_out;
    // The Linux program measures 134 for the first text (118 and the
    // field's margins).
    EXPECT_GE(t_width, 134 - 4);
    // Together with the line above this lets 130 to 138 pass.
    EXPECT_LE(t_width, 134 + 4);
    // Trailing spaces count.
    EXPECT_GT(t_spaced, t_width + 10);
}

// The whole output is compared, so one font family too many would fail it. The list ends with a
// line break of its own and the script writes another, hence the empty line after "(System)".
TEST(WindowsText, FontNamesListTheFamiliesOnlyWithWindows)
{
    // Headless: the names of the interface fonts, and no families, sizes or
    // styles.
    EXPECT_EQ(RunHeadless("  write the fontNames & return to stdout\n"
                          "  write \"[\" & the fontSizes of \"DejaVu Sans\" & \"][\" & fontStyles(\"DejaVu Sans\", 12) "
                          "& \"]\" & return to stdout\n"),
              "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)\n\n[][]\n");
}

// The stack's script loads the font and writes a labelled line after each step, and the test reads
// the lines in that order. The announcing line comes last in openStack, when the font is already
// loaded and set for the field.
TEST(WindowsText, APrivateFontIsListedAndDrawsText)
{
    // The font file lies next to the test program.
    std::string t_font = NarrowPath(windows_child::ProgramFolder() + L"\\runvane-test-sans.ttf");
    std::string t_file =
        MakeStack(std::string(kWhiteCard) +
                      "  create field \"Words\"\n"
                      "  set the rect of field \"Words\" to 40,30,160,70\n"
                      "  set the showBorder of field \"Words\" to false\n"
                      "  set the lockText of field \"Words\" to true\n"
                      "  set the traversalOn of field \"Words\" to false\n"
                      "  set the textSize of field \"Words\" to 20\n"
                      "  put \"Hello\" into field \"Words\"\n",
                  std::string("on openStack\n"
                              "  write \"system \" & (\"DejaVu Sans\" is among the lines of the fontNames) & return "
                              "to stdout\n"
                              "  put fontStyles(\"DejaVu Sans\", 12) into tStyles\n"
                              "  replace return with \",\" in tStyles\n"
                              "  write \"sizes \" & the fontSizes of \"DejaVu Sans\" & \" styles \" & tStyles & return "
                              "to stdout\n"
                              "  write \"before \" & (\"Runvane Test Sans\" is among the lines of the fontNames) & "
                              "return to stdout\n"
                              "  start using font file \"") +
                      t_font +
                      "\"\n"
                      "  write \"loaded \" & the result & return to stdout\n"
                      "  write \"after \" & (\"Runvane Test Sans\" is among the lines of the fontNames) & return "
                      "to stdout\n"
                      "  set the textFont of field \"Words\" to \"Runvane Test Sans\"\n"
                      "  write \"width \" & the formattedWidth of field \"Words\" & return to stdout\n" +
                      kAnnounceLine + "end openStack\n"
                      "on mouseUp\n"
                      "  stop using font file \"" + t_font + "\"\n"
                      "  write \"stopped \" & the result & (\"Runvane Test Sans\" is among the lines of the fontNames) "
                      "& return to stdout\n"
                      "end mouseUp\n");
    DesktopRun t_run(t_file);
    EXPECT_EQ(t_run.awaitLine("system "), "true") << t_run.errors();
    // The script joins the styles with commas because awaitLine hands back a single line.
    EXPECT_EQ(t_run.awaitLine("sizes "), "0 styles plain,bold,italic,bold-italic");
    // The family must be missing at first, or finding it later would not show that the file
    // supplied it.
    EXPECT_EQ(t_run.awaitLine("before "), "false");
    // An empty result means that loading the font reported no error.
    EXPECT_EQ(t_run.awaitLine("loaded "), "");
    EXPECT_EQ(t_run.awaitLine("after "), "true");
    std::optional<std::string> t_width = t_run.awaitLine("width ");
    // The value is read through the optional next, so a missing line has to stop the test here.
    ASSERT_TRUE(t_width.has_value());
    EXPECT_GT(std::stoi(*t_width), 40);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    DarkCount t_count = AwaitText(t_run, t_window, Box{40, 30, 160, 70});
    EXPECT_GE(t_count.inside, 20);
    EXPECT_GE(t_count.light, 2400);
    EXPECT_EQ(t_count.outside, 0);
    // Stopped, the family is gone again.
    BringToFront(t_window);
    // The point is inside the 200 × 100 window but left of and below the field, which begins at x
    // = 40 and ends at y = 70. The click therefore meets the card, and the stack's mouseUp handler
    // runs.
    ClickAt(t_window, 10, 90);
    // The script writes the result directly before the true or false, so an error text from
    // stopping the font would spoil the match as well.
    EXPECT_EQ(t_run.awaitLine("stopped "), "false");
}

TEST(WindowsText, TheTrainersStackOpenedFromItsFileShowsItsText)
{
    // The trainer's stack as its build makes it, by this program.
    std::string t_stack = ScratchFolder() + "/Kopfrechentrainer.kwx";
    // Under wine, drive Z: is the root of the host's file system, which makes the Unix source path
    // usable here.
    std::string t_builder = std::string("Z:") + RUNVANE_SOURCE_DIR + "/app/build-stack.kwxs";
    windows_child::Child t_build(Program() + L" -ui \"" + Wide(t_builder) + L"\" \"" + Wide(t_stack) + L"\"");
    // Without a finished build there is no stack to open, so the test ends here with the builder's
    // errors.
    ASSERT_EQ(t_build.finish(), 0) << t_build.error();

    DesktopRun t_run(t_stack);
    HWND t_window = nullptr;
    // The window is found by its title. If the time runs out first, the pointer is still null and
    // the assertion below reports it.
    while (t_run.timeLeft() && (t_window = FindWindowW(nullptr, L"Kopfrechentrainer")) == nullptr)
        Sleep(20);
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The start card's row names, "Addition" to "Zahlenjagd", dark on the
    // card's light ground.
    DarkCount t_count = AwaitText(t_run, t_window, Box{24, 96, 160, 350}, 640, 480);
    EXPECT_GE(t_count.inside, 200);
    // Half of the box again, 160 - 24 = 136 by 350 - 96 = 254 pixels.
    EXPECT_GE(t_count.light, 136 * 254 / 2);
    PostMessageW(t_window, WM_CLOSE, 0, 0);
}

}  // namespace
