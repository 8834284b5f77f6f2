// The browser widget in the Windows program under wine, over the page model:
// a page by url tells the card its loads in order, `do` in the widget gives
// the script's value, a page set as htmlText calls a card handler, and the
// widget shows that there is no web engine where the page would be.

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/support/stack-scripts.h"

namespace
{

using namespace windows_desktop;

const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the backgroundColor of stack \"Quiz\" to \"0,255,0\"\n";

const char kUrl[] = "data:text/html,<title>Hi</title><p>page</p>";

TEST(WindowsBrowser, ThePageTellsTheCardItsLoadsAndAnswersScripts)
{
    std::string t_file = MakeStack(
        kSetup,
        std::string("on openStack\n"
                    "  create widget \"B\" as \"com.kestrix.widget.browser\"\n"
                    "  set the rect of widget \"B\" to 20,20,280,180\n"
                    "  set the javaScriptHandlers of widget \"B\" to \"loaded\"\n"
                    "  set the url of widget \"B\" to \"") +
            kUrl + "\"\n" + stack_scripts::kAnnounceLine +
            "end openStack\n"
            "on browserNavigateBegin pUrl\n  write \"event navigateBegin\" && pUrl & return to stdout\n"
            "end browserNavigateBegin\n"
            "on browserDocumentLoadBegin pUrl\n  write \"event documentLoadBegin\" && pUrl & return to stdout\n"
            "end browserDocumentLoadBegin\n"
            "on browserDocumentLoadComplete pUrl\n"
            "  write \"event documentLoadComplete\" && pUrl & return to stdout\n"
            "end browserDocumentLoadComplete\n"
            "on browserNavigateComplete pUrl\n"
            "  write \"event navigateComplete\" && pUrl & return to stdout\n"
            "  do \"6*7\" in widget \"B\"\n"
            "  put the result into tResult\n"
            "  write \"javascript \" & tResult & return to stdout\n"
            "  do \"document.title\" in widget \"B\"\n"
            "  put the result into tResult\n"
            "  write \"title \" & tResult & return to stdout\n"
            "  set the htmlText of widget \"B\" to \"<p id='p'>made here</p><script>loaded('x', 2)</script>\"\n"
            "end browserNavigateComplete\n"
            "on loaded pText, pNumber\n"
            "  write \"loaded\" && pText && pNumber & return to stdout\n"
            "  do \"document.getElementById('p').textContent\" in widget \"B\"\n"
            "  put the result into tResult\n"
            "  write \"text \" & tResult & return to stdout\n"
            "end loaded\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    EXPECT_EQ(t_run.awaitLine("event "), std::string("navigateBegin ") + kUrl);
    EXPECT_EQ(t_run.awaitLine("event "), std::string("documentLoadBegin ") + kUrl);
    EXPECT_EQ(t_run.awaitLine("event "), std::string("documentLoadComplete ") + kUrl);
    EXPECT_EQ(t_run.awaitLine("event "), std::string("navigateComplete ") + kUrl);
    EXPECT_EQ(t_run.awaitLine("javascript "), "42");
    EXPECT_EQ(t_run.awaitLine("title "), "Hi");
    EXPECT_EQ(t_run.awaitLine("loaded "), "x 2");
    EXPECT_EQ(t_run.awaitLine("text "), "made here");

    // The widget's rectangle is white where the card around it is green, with
    // the notice's dark text across its middle.
    EXPECT_EQ(AwaitPixel(t_run, t_window, 30, 30, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(ScreenPixel(ScreenPoint(t_window, 10, 10)), 0x00FF00u);
    bool t_dark = false;
    for (int y = 92; y <= 108 && !t_dark; y++)
        for (int x = 100; x <= 200 && !t_dark; x++)
        {
            uint32_t t_pixel = ScreenPixel(ScreenPoint(t_window, x, y));
            t_dark = (t_pixel >> 16) < 128 && ((t_pixel >> 8) & 0xFF) < 128 && (t_pixel & 0xFF) < 128;
        }
    EXPECT_TRUE(t_dark);
    // Text loaded as htmlText tells the card nothing.
    size_t t_events = 0;
    for (const std::string &t_line : t_run.lines())
        t_events += t_line.rfind("event ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(t_events, 4u);
}

}  // namespace
