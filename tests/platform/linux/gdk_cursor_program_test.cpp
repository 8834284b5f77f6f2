// `reset cursors` in a real window: an image whose id is a standard cursor's
// number becomes that cursor, read back from the X server.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <dlfcn.h>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;

// The cursor the server shows, as its size and the pixel at its centre
// (ARGB); 0 by 0 when it cannot be read.
struct ShownCursor
{
    unsigned width = 0, height = 0;
    unsigned long centre = 0;
    // Opaque red, within what the conversions to the server round.
    bool centreIsRed() const
    {
        return (centre >> 24) == 0xFF && ((centre >> 16) & 0xFF) >= 0xF0 && ((centre >> 8) & 0xFF) < 0x10 &&
               (centre & 0xFF) < 0x10;
    }
};

ShownCursor CursorOn(const std::string &display)
{
    ShownCursor t_shown;
    void *t_x11 = dlopen("libX11.so.6", RTLD_NOW);
    void *t_xfixes = dlopen("libXfixes.so.3", RTLD_NOW);
    if (t_x11 == nullptr || t_xfixes == nullptr)
        return t_shown;
    auto t_open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(t_x11, "XOpenDisplay"));
    auto t_close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(t_x11, "XCloseDisplay"));
    auto t_free = reinterpret_cast<decltype(&XFree)>(dlsym(t_x11, "XFree"));
    auto t_get = reinterpret_cast<decltype(&XFixesGetCursorImage)>(dlsym(t_xfixes, "XFixesGetCursorImage"));
    Display *t_display = t_open != nullptr ? t_open(display.c_str()) : nullptr;
    if (t_display == nullptr || t_get == nullptr)
        return t_shown;
    if (XFixesCursorImage *t_image = t_get(t_display))
    {
        t_shown.width = t_image->width;
        t_shown.height = t_image->height;
        t_shown.centre = t_image->pixels[(t_image->height / 2) * t_image->width + t_image->width / 2] & 0xFFFFFFFF;
        t_free(t_image);
    }
    t_close(t_display);
    return t_shown;
}

// A red square that becomes image 11, the pencil's number, before the reset;
// the pencil tool shows cursor 11 over the card. (An image 11 in the stack
// the program starts with is the pencil from the start.)
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,300,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create image \"cursor\"\n"
                      "  set the rect of image \"cursor\" to 150,150,166,166\n"
                      "  put numToByte(255) & numToByte(255) & numToByte(0) & numToByte(0) into tPixel\n"
                      "  repeat 256 times\n"
                      "    put tPixel after tData\n"
                      "  end repeat\n"
                      "  set the imageData of image \"cursor\" to tData\n";

const std::string kScript = std::string("on openStack\n"
                                        "  choose pencil tool\n") +
                            kAnnounceLine +
                            "end openStack\n"
                            "on keyDown k\n"
                            "  set the id of image \"cursor\" to 11\n"
                            "  reset cursors\n"
                            "  write \"reset \" & the id of image \"cursor\" & return to stdout\n"
                            "end keyDown\n";

class GdkCursorProgram : public desktop_run::ProgramTest
{
};

TEST_F(GdkCursorProgram, ResetCursorsMakesTheImageOfANumberItsCursor)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_TRUE(t_run.awaitLine("window ").has_value());
    xdotool("mousemove 150 150");
    // The standard pencil until the reset.
    ShownCursor t_before;
    do
        t_before = CursorOn(m_server.display());
    while (t_before.width == 0 && t_run.timeLeft());
    EXPECT_FALSE(t_before.centreIsRed());
    xdotool("key r");
    EXPECT_EQ(t_run.awaitLine("reset "), "11");
    ShownCursor t_after;
    do
        t_after = CursorOn(m_server.display());
    while (!t_after.centreIsRed() && t_run.timeLeft());
    EXPECT_EQ(t_after.width, 16u);
    EXPECT_EQ(t_after.height, 16u);
    EXPECT_TRUE(t_after.centreIsRed()) << std::hex << t_after.centre;
}

}  // namespace
