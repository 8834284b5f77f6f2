// Clicks on a locked field's text under a private X server: the stack's
// script tells the word, character and line that the last click hit, and
// the links that clicks take.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The window lies at (100, 100) of the screen: "Note" covers (120, 120)-
// (320, 200) there, two lines of text from its top left.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Note\"\n"
                      "  set the rect of field \"Note\" to 20,20,220,100\n"
                      "  set the lockText of field \"Note\" to true\n"
                      "  put \"hello world\" & return & \"again\" into field \"Note\"\n";

const char kScript[] = "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on mouseUp\n"
                       "  write \"click \" & the clickChunk & \"|\" & the clickText & \"|\" & the clickLine & \"|\" & "
                       "the clickField & \"|\" & (the clickChar is in the clickText) & \"|\" & "
                       "(word 1 of the clickCharChunk) & return to stdout\n"
                       "end mouseUp\n";

using FieldClickProgram = desktop_run::ProgramTest;

TEST_F(FieldClickProgram, ClickedWordCharacterAndLine)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"mousemove 131 132 click 1", "click ", "char 1 to 5 of field 1|hello|line 1 of field 1|field 1|true|char"},
        // Below the text nothing is hit; the field is still the clicked one.
        {"mousemove 200 190 click 1", "click ", "|||field 1|false|"},
    };
    play(t_run, kSteps);
}

const char kMouseSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                           "  set the defaultStack to \"Quiz\"\n"
                           "  create field \"Note\"\n"
                           "  set the rect of field \"Note\" to 20,20,220,100\n"
                           "  set the lockText of field \"Note\" to true\n"
                           "  put \"hello world\" & return & \"again\" into field \"Note\"\n"
                           "  create button \"Go\"\n"
                           "  set the rect of button \"Go\" to 240,20,290,50\n";

const char kMouseScript[] = "on openStack\n"
                            "  write \"window \" & the windowId of this stack & return to stdout\n"
                            "end openStack\n"
                            "on mouseUp\n"
                            "  write \"mouse \" & the mouseChunk & \"|\" & the mouseText & \"|\" & the mouseLine & "
                            "\"|\" & (the mouseChar is in \"hello\") & \"|\" & (word 1 of the mouseCharChunk) & \"|\" & "
                            "the mouseControl & return to stdout\n"
                            "end mouseUp\n";

// The mouse forms ask the control under the pointer: a field's text there,
// nothing over a button.
TEST_F(FieldClickProgram, MouseFormsDescribeTheTextUnderThePointer)
{
    std::string t_file = MakeStack(m_folder.path, kMouseSetup, kMouseScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"mousemove 131 132 click 1", "mouse ",
         "char 1 to 5 of field 1|hello|line 1 of field 1|true|char|control 1"},
        {"mousemove 365 135 click 1", "mouse ", "|||false||control 2"},
    };
    play(t_run, kSteps);
}

// "Links" covers (120, 220)-(400, 250) of the screen, "Other" (120, 270)-
// (400, 300); each begins with a link word.
const char kLinkSetup[] = "  set the rect of stack \"Quiz\" to 100,100,500,400\n"
                          "  set the defaultStack to \"Quiz\"\n"
                          "  create field \"Links\"\n"
                          "  set the rect of field \"Links\" to 20,120,300,150\n"
                          "  set the lockText of field \"Links\" to true\n"
                          "  put \"docs and more\" into field \"Links\"\n"
                          "  set the textStyle of word 1 of field \"Links\" to \"link\"\n"
                          "  set the linkText of word 1 of field \"Links\" to \"docs-page\"\n"
                          "  create field \"Other\"\n"
                          "  set the rect of field \"Other\" to 20,170,300,200\n"
                          "  set the lockText of field \"Other\" to true\n"
                          "  put \"next page\" into field \"Other\"\n"
                          "  set the textStyle of word 1 of field \"Other\" to \"link\"\n";

const char kLinkScript[] = "on openStack\n"
                           "  write \"window \" & the windowId of this stack & return to stdout\n"
                           "end openStack\n"
                           "on mouseDown pButton\n"
                           "  write \"down \" & the short name of the target & return to stdout\n"
                           "end mouseDown\n"
                           "on linkClicked pLink\n"
                           "  write \"link \" & pLink & \"|\" & the visited of word 1 of the target & return to stdout\n"
                           "  if the short name of the target is \"Other\" then pass linkClicked\n"
                           "end linkClicked\n"
                           "on mouseUp\n"
                           "  write \"up \" & the short name of the target & return to stdout\n"
                           "end mouseUp\n";

// A handled "linkClicked" takes the place of "mouseUp"; a passed one is
// followed by it. A link without link text sends its own text.
TEST_F(FieldClickProgram, LinksSendTheirLinkTextAndBecomeVisited)
{
    std::string t_file = MakeStack(m_folder.path, kLinkSetup, kLinkScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        {"mousemove 131 232 click 1", "down ", "Links"},
        {"", "link ", "docs-page|true"},
        {"mousemove 131 282 click 1", "down ", "Other"},
        {"", "link ", "next|true"},
        // The first up is the second field's: the handled link sent none.
        {"", "up ", "Other"},
    };
    play(t_run, kSteps);
}

}  // namespace
