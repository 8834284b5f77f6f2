// Painting on an image in a real window on a private X server: the pencil
// and the line tool dragged by xdotool, the pixels read back by the stack's
// script through imageData while the picture is being painted, then flipped
// and turned as the image being painted; the "Magnify" palette.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using script_run::CommandOutput;

// The image covers 20,20 to 120,80 of the card; the window's top left is
// (100, 100) of the screen. The script looks at the picture until the drag
// has reached its end, then says what it sees.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create image \"canvas\"\n"
                      "  set the rect of image \"canvas\" to 20,20,120,80\n"
                      "  put numToByte(255) & numToByte(255) & numToByte(255) & numToByte(255) into tPixel\n"
                      "  repeat 6000 times\n"
                      "    put tPixel after tData\n"
                      "  end repeat\n"
                      "  set the imageData of image \"canvas\" to tData\n";

// The probe handler sends itself again every 50 milliseconds until its last branch leaves with
// exit probe. The global gPhase tells which stroke it looks for: empty means the pencil's, line
// means the erasing one. pixelAt takes picture coordinates and returns alpha, red, green and blue.
// A row is 100 pixels of 4 bytes, so pixelAt(50, 30) has the offset (30 * 100 + 50) * 4 = 12200
// and reads bytes 12201 to 12204. The 100 is the width kSetup gives the image; the two must change
// together.
const std::string kScript = std::string("on openStack\n"
                                        "  set the grid to false\n"
                                        "  choose pencil tool\n") +
                            kAnnounceLine +
                            "  send \"probe\" to me in 50 milliseconds\n"
                            "end openStack\n" +
                            desktop_run::kFirstMoveHandler +
                            "function pixelAt x, y\n"
                            "  put the imageData of image \"canvas\" into d\n"
                            "  put (y * 100 + x) * 4 into o\n"
                            "  return byteToNum(byte o + 1 of d) & \",\" & byteToNum(byte o + 2 of d) & \",\" & "
                            "byteToNum(byte o + 3 of d) & \",\" & byteToNum(byte o + 4 of d)\n"
                            "end pixelAt\n"
                            "on probe\n"
                            "  global gPhase\n"
                            "  if gPhase is empty then\n"
                            "    if pixelAt(50, 30) is \"255,0,0,0\" then\n"
                            "      write \"pencil \" & pixelAt(10, 30) && pixelAt(30, 30) && pixelAt(30, 31) & "
                            "return to stdout\n"
                            "      put \"line\" into gPhase\n"
                            "      choose line tool\n"
                            "      write \"tool \" & the tool & return to stdout\n"
                            "    end if\n"
                            "  else if item 1 of pixelAt(50, 50) is \"0\" then\n"
                            "    write \"erased \" & pixelAt(10, 50) && pixelAt(30, 50) && pixelAt(30, 45) & "
                            "return to stdout\n"
                            // The image being painted is what flip and rotate change.
                            "    flip horizontal\n"
                            "    write \"flipped \" & pixelAt(89, 30) && pixelAt(10, 30) & return to stdout\n"
                            "    rotate by 90\n"
                            "    write \"turned \" & the width of image \"canvas\" & \",\" & "
                            "the height of image \"canvas\" & \",\" & the loc of image \"canvas\" & return to stdout\n"
                            "    exit probe\n"
                            "  end if\n"
                            "  send \"probe\" to me in 50 milliseconds\n"
                            "end probe\n";

class ImagePaintProgram : public desktop_run::ProgramTest
{
};

// Script and test take turns through standard output: the test drags, the script sees the pixels
// change and writes a line, and the test goes on once it has read it. A screen point becomes a
// picture point by taking off 100 for the window and 20 for the image, so (130, 150) is (10, 30).
TEST_F(ImagePaintProgram, PencilDrawsARightButtonLineErasesAndTheCommandsTurnThePicture)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    // awaitLine gives the text after the prefix, or nothing; value_or turns a missing line and an
    // empty one into the same failure. The mouse steps need the window, so the test stops here
    // without it.
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    // A paint tool over the picture: the image tells where the pointer is.
    xdotool("mousemove 130 150");
    ASSERT_EQ(t_run.awaitLine("moved "), "30,50");
    // The drag ends on picture point (50, 30), the pixel that probe watches, so the script speaks
    // only once the stroke has come that far.
    xdotool("mousedown 1 mousemove 150 150 mousemove 170 150 mouseup 1");
    // Opaque black at the start and in the middle of the stroke, still white one row below it.
    EXPECT_EQ(t_run.awaitLine("pencil "), "255,0,0,0 255,0,0,0 255,255,255,255");
    // The script writes the pencil line before it chooses the line tool. A press made without
    // waiting for this line could still draw with the pencil.
    ASSERT_EQ(t_run.awaitLine("tool "), "line tool");
    // The right button makes the line erase, from picture point (10, 50) to (50, 50): it leaves
    // alpha 0 instead of a colour. Row 30 is not touched, so the pencil stroke is still whole for
    // the flip.
    xdotool("mousemove 130 170 mousedown 3 mousemove 150 170 mousemove 170 170 mouseup 3");
    EXPECT_EQ(t_run.awaitLine("erased "), "0,0,0,0 0,0,0,0 255,255,255,255");
    // The flip takes column x to 99 - x, so the stroke from 10 to 50 now covers 49 to 89: black at
    // 89, white at 10.
    EXPECT_EQ(t_run.awaitLine("flipped "), "255,0,0,0 255,255,255,255");
    // A quarter turn makes 100 by 60 into 60 by 100. The centre of the rect 20,20,120,80 is (70,
    // 50) and has to stay there.
    EXPECT_EQ(t_run.awaitLine("turned "), "60,100,70,50");
}

// With the brush tool, a press with the control key opens the "Magnify"
// palette over the picture; choosing a tool that does not magnify closes it
// at the next refresh.
TEST_F(ImagePaintProgram, ControlPressWithTheBrushOpensTheMagnifyPalette)
{
    // The palette travels as a substack of the stack painted on.
    std::string t_file = MakeStack(m_folder.path,
                                   std::string(kSetup) + "  create stack \"Magnify\"\n"
                                                         "  set the mainStack of stack \"Magnify\" to \"Quiz\"\n",
                                   std::string("on openStack\n"
                                               "  choose brush tool\n") +
                                       kAnnounceLine +
                                       "  send \"watch\" to me in 50 milliseconds\n"
                                       "end openStack\n"
                                       "on watch\n"
                                       "  global gSeen\n"
                                       "  if the magnify of image \"canvas\" is not gSeen then\n"
                                       "    put the magnify of image \"canvas\" into gSeen\n"
                                       "    write \"magnify \" & gSeen & return to stdout\n"
                                       "    if gSeen then send \"magnified\" to me in 200 milliseconds\n"
                                       "  end if\n"
                                       "  send \"watch\" to me in 50 milliseconds\n"
                                       "end watch\n"
                                       "on mouseMove x, y\n"
                                       "  write \"moved \" & x & \",\" & y & return to stdout\n"
                                       "end mouseMove\n"
                                       "on magnified\n"
                                       "  choose button tool\n"
                                       "end magnified\n");
    // The watch handler writes a line only when the image's magnify differs from gSeen. gSeen
    // starts empty, so the first look writes false although nothing has changed yet; after that a
    // line means a change.
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    ASSERT_EQ(t_run.awaitLine("magnify "), "false");
    xdotool("mousemove 150 150");
    ASSERT_EQ(t_run.awaitLine("moved "), "50,50");
    // Control goes down before the button and comes up after it, so the whole click is made with
    // the key held.
    xdotool("keydown ctrl mousedown 1 mouseup 1 keyup ctrl");
    ASSERT_EQ(t_run.awaitLine("magnify "), "true");
    // The palette is a window of its own, so it is looked for by its title; the anchors keep out
    // titles that merely contain the word. The script chooses the button tool 200 milliseconds
    // after it has seen magnify turn true, so nothing slow may come between that line and this
    // search.
    std::string t_found = desktop_run::AwaitOutput(
        t_run, "DISPLAY=" + m_server.display() + " xdotool search --onlyvisible --name '^Magnify$' 2>/dev/null",
        [](const std::string &out) { return !out.empty(); });
    EXPECT_NE(t_found, "");
    EXPECT_EQ(t_run.awaitLine("magnify "), "false");
    // The same search with the condition turned round: it waits until no window is found. The
    // property alone would not show that the window has left the screen.
    EXPECT_EQ(desktop_run::AwaitOutput(t_run,
                                       "DISPLAY=" + m_server.display() +
                                           " xdotool search --onlyvisible --name '^Magnify$' 2>/dev/null",
                                       [](const std::string &out) { return out.empty(); }),
              "");
}

// With the select tool, a drag chooses part of the picture; the script's
// cut takes it to the clipboard (read back by xclip as PNG) and clears it,
// and paste puts it back floating in the middle of the picture.
TEST_F(ImagePaintProgram, TheSelectToolsChoiceIsCutAndPastedByTheEditCommands)
{
    // This pixelAt returns only alpha and red, enough to tell cleared (0,0) from white (255,255).
    // The keys c and p only send doCut and doPaste with a delay of 10 milliseconds, so the edit
    // commands run after the key's own message has ended. doPaste leaves the select tool before it
    // reads the pixels.
    std::string t_file = MakeStack(
        m_folder.path, kSetup,
        std::string("on openStack\n"
                    "  set the grid to false\n"
                    "  choose select tool\n") +
            kAnnounceLine +
            "end openStack\n"
            "function pixelAt x, y\n"
            "  put the imageData of image \"canvas\" into d\n"
            "  put (y * 100 + x) * 4 into o\n"
            "  return byteToNum(byte o + 1 of d) & \",\" & byteToNum(byte o + 2 of d)\n"
            "end pixelAt\n"
            "on mouseMove x, y\n"
            "  write \"moved \" & x & \",\" & y & return to stdout\n"
            "end mouseMove\n"
            "on keyDown k\n"
            "  if k is \"c\" then send \"doCut\" to me in 10 milliseconds\n"
            "  if k is \"p\" then send \"doPaste\" to me in 10 milliseconds\n"
            "end keyDown\n"
            "on doCut\n"
            "  write \"selected \" & the selectedImage & return to stdout\n"
            "  cut\n"
            "  write \"cut \" & pixelAt(15, 15) && pixelAt(9, 15) && pixelAt(41, 15) & return to stdout\n"
            "end doCut\n"
            "on doPaste\n"
            "  paste\n"
            "  choose pencil tool\n"
            "  write \"pasted \" & pixelAt(15, 15) && pixelAt(9, 15) && the tool & return to stdout\n"
            "end doPaste\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 130 130");
    ASSERT_EQ(t_run.awaitLine("moved "), "30,30");
    // Picture points (10, 10) to (40, 30); the key after the release asks
    // the script to cut.
    xdotool("mousedown 1 mousemove 145 140 mousemove 160 150 mouseup 1 key c");
    // doCut writes this before it cuts, so a drag that chose nothing shows up here and not first
    // as a wrong pixel.
    EXPECT_EQ(t_run.awaitLine("selected "), "image 1");
    // (15, 15) lies inside the choice and is cleared; (9, 15) and (41, 15) lie one column outside
    // its edges at 10 and 40 and stay white.
    EXPECT_EQ(t_run.awaitLine("cut "), "0,0 255,255 255,255");
    // X leaves clipboard data with the program that owns it, so t_run must still be running here;
    // the timeout ends xclip if no answer comes. Both edges count in the size: 40 - 10 + 1 = 31
    // and 30 - 10 + 1 = 21. Pixel (5, 5) of the piece is picture point (15, 15), just seen
    // cleared, and holds the white from before the cut.
    EXPECT_EQ(CommandOutput("DISPLAY=" + m_server.display() +
                            " timeout 10 xclip -selection clipboard -t image/png -o 2>/dev/null | convert png:- "
                            "-format '%w %h %[pixel:p{5,5}]' info: 2>/dev/null"),
              "31 21 srgb(255,255,255)");
    xdotool("key p");
    // The cleared point (15, 15) has to be opaque white again.
    EXPECT_EQ(t_run.awaitLine("pasted "), "255,255 255,255 pencil tool");
}

// The stack's edit keys reach the picture being painted: shift-Delete cuts
// the selection to the clipboard, control-V floats it back.
TEST_F(ImagePaintProgram, TheEditKeysCutAndPasteThePaintedSelection)
{
    // The script has no cut or paste command of its own, so a change in the pixels comes from the
    // edit keys. keyDown keeps r and d for the test's questions and passes the other keys on;
    // without the pass it would swallow them.
    std::string t_file = MakeStack(
        m_folder.path, kSetup,
        std::string("on openStack\n"
                    "  set the grid to false\n"
                    "  choose select tool\n") +
            kAnnounceLine +
            "end openStack\n"
            "function pixelAt x, y\n"
            "  put the imageData of image \"canvas\" into d\n"
            "  put (y * 100 + x) * 4 into o\n"
            "  return byteToNum(byte o + 1 of d) & \",\" & byteToNum(byte o + 2 of d)\n"
            "end pixelAt\n"
            "on mouseMove x, y\n"
            "  write \"moved \" & x & \",\" & y & return to stdout\n"
            "end mouseMove\n"
            "on keyDown k\n"
            "  if k is \"r\" then send \"report\" to me in 10 milliseconds\n"
            "  else if k is \"d\" then send \"putDown\" to me in 10 milliseconds\n"
            "  else pass keyDown\n"
            "end keyDown\n"
            "on report\n"
            "  write \"after \" & pixelAt(15, 15) && pixelAt(9, 15) & return to stdout\n"
            "end report\n"
            "on putDown\n"
            "  choose pencil tool\n"
            "  write \"down \" & pixelAt(15, 15) && pixelAt(9, 15) & return to stdout\n"
            "end putDown\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 130 130");
    ASSERT_EQ(t_run.awaitLine("moved "), "30,30");
    // One xdotool call fixes the order: the release ends the choice, shift-Delete cuts it, and r
    // asks for the pixels afterwards.
    xdotool("mousedown 1 mousemove 145 140 mousemove 160 150 mouseup 1 key shift+Delete key r");
    EXPECT_EQ(t_run.awaitLine("after "), "0,0 255,255");
    // Cleared pixels would also be seen if the key merely deleted the choice; a PNG of the drag's
    // size, 31 by 21, shows that it reached the clipboard.
    EXPECT_EQ(CommandOutput("DISPLAY=" + m_server.display() +
                            " timeout 10 xclip -selection clipboard -t image/png -o 2>/dev/null | convert png:- "
                            "-format '%w %h' info: 2>/dev/null"),
              "31 21");
    xdotool("key ctrl+v key d");
    // The same point read 0,0 in the report before, so 255,255 shows that the paste took effect.
    EXPECT_EQ(t_run.awaitLine("down "), "255,255 255,255");
}

// A button showing the picture as its icon and a field showing it in its
// text are drawn again when the picture changes.
TEST_F(ImagePaintProgram, ButtonsAndFieldsShowingThePictureRedrawWhenItChanges)
{
    // The picture is 40 by 40, hence 1600 pixels, alpha first: 255,0,0,255 is blue and 255,255,0,0
    // is red. It is hidden, so its colour in the window has to come from the button or the field.
    // gDone lets only the first mouseMove change it.
    std::string t_file =
        MakeStack(m_folder.path,
                  "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                  "  set the defaultStack to \"Quiz\"\n"
                  "  create image \"pic\"\n"
                  "  set the rect of image \"pic\" to 250,150,290,190\n"
                  "  set the visible of image \"pic\" to false\n"
                  "  repeat 1600 times\n"
                  "    put numToByte(255) & numToByte(0) & numToByte(0) & numToByte(255) after tData\n"
                  "  end repeat\n"
                  "  set the imageData of image \"pic\" to tData\n"
                  "  create button \"shows\"\n"
                  "  set the rect of button \"shows\" to 20,20,100,100\n"
                  "  set the icon of button \"shows\" to the id of image \"pic\"\n"
                  "  set the showName of button \"shows\" to false\n"
                  "  create field \"text\"\n"
                  "  set the rect of field \"text\" to 120,20,220,100\n"
                  "  put \"x\" into field \"text\"\n"
                  "  set the imageSource of char 1 of field \"text\" to \"pic\"\n",
                  std::string("on openStack\n") + kAnnounceLine +
                      "end openStack\n"
                      "on mouseMove\n"
                      "  global gDone\n"
                      "  if gDone is not empty then exit mouseMove\n"
                      "  put true into gDone\n"
                      "  repeat 1600 times\n"
                      "    put numToByte(255) & numToByte(255) & numToByte(0) & numToByte(0) after tData\n"
                      "  end repeat\n"
                      "  set the imageData of image \"pic\" to tData\n"
                      "  write \"changed\" & return to stdout\n"
                      "end mouseMove\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string t_display = m_server.display();
    // (60, 60) is the centre of the button's rect, where the icon lies. Blue has to be seen first,
    // or the red later would not prove a redraw.
    EXPECT_EQ(desktop_run::PixelOf(t_run, t_display, t_window, 60, 60, "srgb(0,0,255)"), "srgb(0,0,255)");
    // Kept for the branch at the end. The point is 20 pixels in from the field's top left corner,
    // and the layout of the text decides whether the picture covers it.
    std::string t_field_blue = desktop_run::PixelOf(t_run, t_display, t_window, 140, 40, "srgb(0,0,255)");
    // This is card point (250, 150), outside the button and the field, so the pointer does not
    // alter how they look.
    xdotool("mousemove 350 250");
    ASSERT_TRUE(t_run.awaitLine("changed").has_value());
    EXPECT_EQ(desktop_run::PixelOf(t_run, t_display, t_window, 60, 60, "srgb(255,0,0)"), "srgb(255,0,0)");
    // Only a point that was blue can show the redraw. Otherwise the failure names the colour
    // found, which tells a misplaced picture from a missing redraw.
    if (t_field_blue == "srgb(0,0,255)")
        EXPECT_EQ(desktop_run::PixelOf(t_run, t_display, t_window, 140, 40, "srgb(255,0,0)"), "srgb(255,0,0)");
    else
        ADD_FAILURE() << "the field's picture was not found at 140,40: " << t_field_blue;
}

// A button filled with the picture as its back pattern is drawn with the
// new picture once it changes.
TEST_F(ImagePaintProgram, AButtonPatternedWithThePictureTakesItsChange)
{
    // The picture is 8 by 8, hence 64 pixels, and repeats ten times each way over the 80 by 80
    // button. As it has a single colour, it does not matter where a tile begins. The name is
    // turned off because it would be drawn around the middle, near the point that is read.
    std::string t_file =
        MakeStack(m_folder.path,
                  "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                  "  set the defaultStack to \"Quiz\"\n"
                  "  create image \"pic\"\n"
                  "  set the rect of image \"pic\" to 250,150,258,158\n"
                  "  set the visible of image \"pic\" to false\n"
                  "  repeat 64 times\n"
                  "    put numToByte(255) & numToByte(0) & numToByte(0) & numToByte(255) after tData\n"
                  "  end repeat\n"
                  "  set the imageData of image \"pic\" to tData\n"
                  "  create button \"filled\"\n"
                  "  set the rect of button \"filled\" to 20,20,100,100\n"
                  "  set the showName of button \"filled\" to false\n"
                  "  set the showBorder of button \"filled\" to false\n"
                  "  set the opaque of button \"filled\" to true\n"
                  // Focused, it would wear the focus look over its pattern.
                  "  set the traversalOn of button \"filled\" to false\n"
                  "  set the backPattern of button \"filled\" to the id of image \"pic\"\n",
                  std::string("on openStack\n") + kAnnounceLine +
                      "end openStack\n"
                      "on mouseMove\n"
                      "  global gDone\n"
                      "  if gDone is not empty then exit mouseMove\n"
                      "  put true into gDone\n"
                      "  repeat 64 times\n"
                      "    put numToByte(255) & numToByte(255) & numToByte(0) & numToByte(0) after tData\n"
                      "  end repeat\n"
                      "  set the imageData of image \"pic\" to tData\n"
                      "  write \"changed\" & return to stdout\n"
                      "end mouseMove\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string t_display = m_server.display();
    EXPECT_EQ(desktop_run::PixelOf(t_run, t_display, t_window, 60, 60, "srgb(0,0,255)"), "srgb(0,0,255)");
    xdotool("mousemove 350 250");
    ASSERT_TRUE(t_run.awaitLine("changed").has_value());
    // The mouseMove handler sets only the image's data and leaves the button alone, so red here
    // means that the picture's change alone had the button drawn again.
    EXPECT_EQ(desktop_run::PixelOf(t_run, t_display, t_window, 60, 60, "srgb(255,0,0)"), "srgb(255,0,0)");
}

}  // namespace
