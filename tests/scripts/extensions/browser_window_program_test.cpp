// The browser widget in real windows on a private X server, over the web
// runtime and its page process: pages by url and by htmlText, JavaScript
// run from a script, page JavaScript calling a script handler, navigation
// events in order, back and forward, popups, and the page process dying in
// the middle of a request.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n";

// Card handlers that tell the test each event: "event <name> <url>".
const char kEventHandlers[] =
    "on browserNavigateBegin pUrl\n  write \"event navigateBegin\" && pUrl & return to stdout\nend browserNavigateBegin\n"
    "on browserDocumentLoadBegin pUrl\n  write \"event documentLoadBegin\" && pUrl & return to stdout\n"
    "end browserDocumentLoadBegin\n"
    "on browserDocumentLoadComplete pUrl\n  write \"event documentLoadComplete\" && pUrl & return to stdout\n"
    "end browserDocumentLoadComplete\n"
    "on browserNavigateFailed pUrl, pError\n  write \"event navigateFailed\" && pUrl & return to stdout\n"
    "end browserNavigateFailed\n";

class BrowserWindowProgram : public desktop_run::ProgramTest
{
protected:
    std::string page(const std::string &name, const std::string &body)
    {
        std::string t_path = m_folder.path + "/" + name;
        std::ofstream(t_path) << "<html><body style=\"margin:0;background:#00ff00\">" << body << "</body></html>";
        return "file://" + t_path;
    }
    // A stack whose openStack makes widget "B" over the card and runs
    // `opening`, then tells the window id; `handlers` go beside it.
    std::string stack(const std::string &opening, const std::string &handlers)
    {
        return MakeStack(m_folder.path, kSetup,
                         "on openStack\n"
                         "  create widget \"B\" as \"com.kestrix.widget.browser\"\n"
                         "  set the rect of widget \"B\" to 20,20,280,180\n" +
                             opening + desktop_run::kAnnounceLine + "end openStack\n" + handlers);
    }
    // The page process: the program's child of that name.
    static pid_t pageProcess(pid_t p_parent)
    {
        DIR *t_proc = opendir("/proc");
        pid_t t_found = 0;
        while (dirent *t_entry = t_proc != nullptr ? readdir(t_proc) : nullptr)
        {
            std::ifstream t_stat(std::string("/proc/") + t_entry->d_name + "/stat");
            std::string t_pid, t_name, t_state;
            long t_ppid = 0;
            if (t_stat >> t_pid >> t_name >> t_state >> t_ppid && t_ppid == p_parent &&
                t_name.find("libbrowser") != std::string::npos)
                t_found = pid_t(std::atol(t_pid.c_str()));
        }
        if (t_proc != nullptr)
            closedir(t_proc);
        return t_found;
    }
};

// The stack's window lies at (100, 100) of the screen and the widget at
// (20, 20, 280, 180) of its card: the page's green fills (120, 120, 380,
// 280) of the screen, over the stack window.
TEST_F(BrowserWindowProgram, ALocalPageShowsInTheWidgetsRectangle)
{
    std::string t_url = page("green.html", "");
    std::string t_stack = stack("  set the url of widget \"B\" to \"" + t_url + "\"\n", "");
    DesktopRun t_run(t_stack);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    const std::string t_green = "srgb(0,255,0)";
    EXPECT_EQ(desktop_run::PixelOf(t_run, m_server.display(), "root", 250, 200, t_green), t_green);
    EXPECT_EQ(desktop_run::PixelOf(t_run, m_server.display(), "root", 122, 122, t_green), t_green);
    EXPECT_EQ(desktop_run::PixelOf(t_run, m_server.display(), "root", 377, 277, t_green), t_green);
    std::string t_outside = script_run::CommandOutput("import -display " + m_server.display() +
                                                      " -window root png:- 2>/dev/null | convert png:- -format "
                                                      "'%[pixel:p{110,110}] %[pixel:p{390,290}]' info: 2>/dev/null");
    EXPECT_EQ(t_outside.find(t_green), std::string::npos) << t_outside;
}

TEST_F(BrowserWindowProgram, APageLoadsWithItsEventsInOrderAndJavaScriptAnswers)
{
    std::string t_url = page("first.html", "<p>first</p>");
    std::string t_stack = stack("  set the url of widget \"B\" to \"" + t_url + "\"\n",
                                std::string(kEventHandlers) +
                                    "on browserNavigateComplete pUrl\n"
                                    "  write \"event navigateComplete\" && pUrl & return to stdout\n"
                                    "  do \"6*7\" in widget \"B\"\n"
                                    "  put the result into tValue\n"
                                    "  write \"javascript \" & tValue & return to stdout\n"
                                    "  put the url of widget \"B\" into tUrl\n"
                                    "  write \"url \" & tUrl & return to stdout\n"
                                    "end browserNavigateComplete\n");
    DesktopRun t_run(t_stack);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    EXPECT_EQ(t_run.awaitLine("event "), "navigateBegin " + t_url);
    EXPECT_EQ(t_run.awaitLine("event "), "documentLoadBegin " + t_url);
    EXPECT_EQ(t_run.awaitLine("event "), "documentLoadComplete " + t_url);
    EXPECT_EQ(t_run.awaitLine("event "), "navigateComplete " + t_url);
    EXPECT_EQ(t_run.awaitLine("javascript "), "42");
    EXPECT_EQ(t_run.awaitLine("url "), t_url);
}

// The page tells the card it has loaded through a script handler.
TEST_F(BrowserWindowProgram, HtmlTextLoadsWithoutEventsAndTheUrlStaysEmpty)
{
    std::string t_stack = stack(
        "  set the javaScriptHandlers of widget \"B\" to \"loaded\"\n"
        "  set the htmlText of widget \"B\" to \"<html><body><p id='p'>made here</p>"
        "<script>loaded()</script></body></html>\"\n",
        std::string(kEventHandlers) +
            "on loaded\n"
            "  do \"document.getElementById('p').textContent\" in widget \"B\"\n"
            "  put the result into tText\n"
            "  write \"text \" & tText & return to stdout\n"
            "  put the url of widget \"B\" into tUrl\n"
            "  write \"url [\" & tUrl & \"]\" & return to stdout\n"
            "  put the htmlText of widget \"B\" into tSource\n"
            "  write \"source \" & (\"made here\" is in tSource) & return to stdout\n"
            "end loaded\n");
    DesktopRun t_run(t_stack);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    EXPECT_EQ(t_run.awaitLine("text "), "made here");
    EXPECT_EQ(t_run.awaitLine("url "), "[]");
    EXPECT_EQ(t_run.awaitLine("source "), "true");
    for (const std::string &t_line : t_run.lines())
        EXPECT_EQ(t_line.rfind("event ", 0), std::string::npos) << t_line;
}

TEST_F(BrowserWindowProgram, PageJavaScriptCallsAScriptHandlerWithItsArguments)
{
    std::string t_url = page("calls.html", "<script>function go() { greet('hello', 42, true, [1, 'x']); }</script>");
    std::string t_stack = stack("  set the javaScriptHandlers of widget \"B\" to \"greet\" & return & \"other\"\n"
                                "  set the url of widget \"B\" to \"" + t_url + "\"\n",
                                "on browserNavigateComplete\n"
                                "  put the javaScriptHandlers of widget \"B\" into tList\n"
                                "  replace return with \",\" in tList\n"
                                "  write \"handlers \" & tList & return to stdout\n"
                                "  do \"go(); 1\" in widget \"B\"\n"
                                "end browserNavigateComplete\n"
                                "on greet pText, pNumber, pFlag, pList\n"
                                "  write \"greet \" & pText && pNumber && pFlag && pList[1] && pList[2] & return to stdout\n"
                                "end greet\n");
    DesktopRun t_run(t_stack);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    EXPECT_EQ(t_run.awaitLine("handlers "), "greet,other");
    EXPECT_EQ(t_run.awaitLine("greet "), "hello 42 true 1 x");
}

TEST_F(BrowserWindowProgram, BackAndForwardReturnToTheVisitedPages)
{
    std::string t_first = page("one.html", "<p>one</p>");
    std::string t_second = page("two.html", "<p>two</p>");
    std::string t_stack = stack("  set the url of widget \"B\" to \"" + t_first + "\"\n",
                                "on browserNavigateComplete pUrl\n"
                                "  global gStep\n"
                                "  add 1 to gStep\n"
                                "  write \"page \" & gStep && pUrl & return to stdout\n"
                                "  if gStep is 1 then set the url of widget \"B\" to \"" + t_second + "\"\n"
                                "  if gStep is 2 then go back in widget \"B\"\n"
                                "  if gStep is 3 then go forward in widget \"B\"\n"
                                "end browserNavigateComplete\n");
    DesktopRun t_run(t_stack);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    EXPECT_EQ(t_run.awaitLine("page "), "1 " + t_first);
    EXPECT_EQ(t_run.awaitLine("page "), "2 " + t_second);
    EXPECT_EQ(t_run.awaitLine("page "), "3 " + t_first);
    EXPECT_EQ(t_run.awaitLine("page "), "4 " + t_second);
}

// A page's popup becomes the owner's page only for the web's schemes (and
// the opener's own): a file: popup of a web page must not make the
// embedding browser open a local file, while an http popup does navigate.
TEST_F(BrowserWindowProgram, APopupOfAFileUrlDoesNotNavigateTheOwner)
{
    std::string t_secret = page("secret.html", "<p>secret</p>");
    // Text loaded as htmlText has a web base: the opener is a web page.
    std::string t_stack = stack("  set the javaScriptHandlers of widget \"B\" to \"loaded\"\n"
                                "  set the htmlText of widget \"B\" to \"<p>opener</p><script>loaded()</script>\"\n",
                                std::string(kEventHandlers) +
                                    "on loaded\n"
                                    "  do \"window.open('" + t_secret + "'); 1\" in widget \"B\"\n"
                                    "  do \"1\" in widget \"B\"\n"
                                    // Time for a wrongly followed popup to show.
                                    "  wait 500 milliseconds with messages\n"
                                    "  write \"waited\" & return to stdout\n"
                                    "  do \"window.open('http://127.0.0.1:9/web.html'); 1\" in widget \"B\"\n"
                                    "  write \"opened\" & return to stdout\n"
                                    "end loaded\n");
    DesktopRun t_run(t_stack);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    ASSERT_TRUE(t_run.awaitLine("waited").has_value());
    for (const std::string &t_line : t_run.lines())
        EXPECT_EQ(t_line.rfind("event ", 0), std::string::npos) << t_line;
    ASSERT_TRUE(t_run.awaitLine("opened").has_value());
    // The owner goes to the http popup's page (nothing listens there, so the
    // page stays blank); the file one was dropped with its popup.
    EXPECT_TRUE(t_run.awaitLine("event documentLoadComplete ").has_value());
    for (const std::string &t_line : t_run.lines())
        EXPECT_EQ(t_line.find("secret.html"), std::string::npos) << t_line;
}

// A request waiting for the page process ends, failed (no value), when the
// process dies; a second request made meanwhile is refused at once.
TEST_F(BrowserWindowProgram, KillingThePageProcessMidRequestEndsTheWaitWithFalse)
{
    std::string t_url = page("busy.html", "<p>busy</p>");
    std::string t_stack = stack("  set the url of widget \"B\" to \"" + t_url + "\"\n",
                                "on browserNavigateComplete\n"
                                "  send \"nested\" to me in 0 seconds\n"
                                "  write \"evaluating\" & return to stdout\n"
                                "  do \"while (true) {} 'answered'\" in widget \"B\"\n"
                                "  put the result into tOutcome\n"
                                "  write \"outcome [\" & tOutcome & \"]\" & return to stdout\n"
                                "end browserNavigateComplete\n"
                                "on nested\n"
                                "  do \"'answered'\" in widget \"B\"\n"
                                "  put the result into tOutcome\n"
                                "  write \"nested [\" & tOutcome & \"]\" & return to stdout\n"
                                "end nested\n");
    DesktopRun t_run(t_stack);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    ASSERT_TRUE(t_run.awaitLine("evaluating").has_value());
    EXPECT_EQ(t_run.awaitLine("nested "), "[]");
    pid_t t_page = pageProcess(t_run.pid());
    ASSERT_GT(t_page, 0);
    kill(t_page, SIGKILL);
    EXPECT_EQ(t_run.awaitLine("outcome "), "[]");
}

// A copy of the program in a folder without the web runtime: the widget
// keeps its url and stays empty, and running JavaScript in it is an
// execution error (the widget's "no web engine").
TEST_F(BrowserWindowProgram, WithoutTheWebRuntimeTheWidgetSaysThereIsNoWebEngine)
{
    std::string t_program = m_folder.path + "/runvane";
    ASSERT_EQ(script_run::CommandOutput("cp " + script_run::ProgramPath() + " " + t_program + " && echo copied"),
              "copied\n");
    std::string t_stack = stack("  set the url of widget \"B\" to \"file:///nowhere.html\"\n"
                                "  put the url of widget \"B\" into tUrl\n"
                                "  write \"url \" & tUrl & return to stdout\n"
                                "  send \"run\" to me in 0 seconds\n",
                                "on run\n"
                                "  do \"1\" in widget \"B\"\n"
                                "end run\n"
                                "on errorDialog pError\n"
                                "  write \"error \" & (pError is not empty) & return to stdout\n"
                                "end errorDialog\n");
    DesktopRun t_run(t_program, {t_stack});
    EXPECT_EQ(t_run.awaitLine("url "), "file:///nowhere.html");
    EXPECT_EQ(t_run.awaitLine("error "), "true");
}

}  // namespace
