// A backdrop set to an image id on a private X server: the image is tiled
// over the screen behind the stack's window, not the backdrop's default
// colour.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using desktop_run::PixelOf;

using BackdropPatternProgram = desktop_run::ProgramTest;

TEST_F(BackdropPatternProgram, APatternBackdropTilesTheImage)
{
    // Eight by eight: four rows red over four rows blue.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 200,200,400,300\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  create image \"tile\"\n"
                                   "  set the rect of it to 0,0,8,8\n"
                                   "  put empty into tData\n"
                                   "  repeat 32 times\n"
                                   "    put numToByte(0) & numToByte(255) & numToByte(0) & numToByte(0) after tData\n"
                                   "  end repeat\n"
                                   "  repeat 32 times\n"
                                   "    put numToByte(0) & numToByte(0) & numToByte(0) & numToByte(255) after tData\n"
                                   "  end repeat\n"
                                   "  set the imageData of image \"tile\" to tData\n",
                                   std::string("on openStack\n") +
                                       "  set the backdrop to the short id of image \"tile\"\n"
                                       "  write \"backdrop \" & (the backdrop is the short id of image \"tile\") & "
                                       "return to stdout\n" +
                                       kAnnounceLine + "end openStack\n");
    DesktopRun t_run(t_file);
    ASSERT_EQ(t_run.awaitLine("backdrop ").value_or(""), "true");
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const std::string t_display = m_server.display();
    // Rows 0-3 of each tile red, 4-7 blue, again and again down the screen.
    EXPECT_EQ(PixelOf(t_run, t_display, "root", 10, 1, "srgb(255,0,0)"), "srgb(255,0,0)");
    EXPECT_EQ(PixelOf(t_run, t_display, "root", 10, 5, "srgb(0,0,255)"), "srgb(0,0,255)");
    EXPECT_EQ(PixelOf(t_run, t_display, "root", 13, 81, "srgb(255,0,0)"), "srgb(255,0,0)");
    EXPECT_EQ(PixelOf(t_run, t_display, "root", 13, 86, "srgb(0,0,255)"), "srgb(0,0,255)");
}

}  // namespace
