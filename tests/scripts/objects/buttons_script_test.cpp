// Whole scripts that create buttons, set and read their properties, and
// save a stack holding them and read it back, headless.
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::Outcome;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// One button is taken through its properties in a single run, so later lines build on earlier
// ones: the style must be a menu before the menu properties are read, and the family part counts
// "Weiter" as button 1.
TEST(ButtonsScript, PropertiesSetAndReadBack)
{
    ScratchFolder t_folder;
    // A fatal check, unlike the EXPECT lines below: without a folder the test returns here, before
    // a script is run with an empty path.
    ASSERT_FALSE(t_folder.path.empty());
    // Many steps set a value that is not read back as given. The style "popup" becomes "menu",
    // "command,option" becomes "control,alt", and an icon name that matches no image becomes 0.
    // The "|" put after results that may be empty makes an empty one visible in the output, where
    // otherwise only a blank line would stand.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create button \"Weiter\"\n"
                    "  put word 1 of the name of it && the number of buttons\n"
                    "  put the style of button \"Weiter\" && the autoHilite of button 1 && the sharedHilite of button 1\n"
                    "  set the style of button 1 to \"radiobutton\"\n"
                    "  put the style of button 1 && the sharedHilite of button 1\n"
                    "  set the style of button 1 to \"popup\"\n"
                    "  put the style of button 1\n"
                    "  set the label of button 1 to \"Next\"\n"
                    "  put the label of button 1 && the effective label of button 1\n"
                    "  set the label of button 1 to empty\n"
                    "  put the effective label of button 1\n"
                    "  set the menuMode of button 1 to \"pulldown\"\n"
                    "  set the text of button 1 to \"Open/O\" & return & \"Quit\"\n"
                    "  put the menuMode of button 1 && the number of lines of the text of button 1\n"
                    "  set the acceleratorKey of button 1 to \"f5\"\n"
                    "  put the acceleratorKey of button 1\n"
                    "  set the acceleratorKey of button 1 to \"F5x\"\n"
                    "  put the acceleratorKey of button 1\n"
                    "  set the acceleratorModifiers of button 1 to \"command,option\"\n"
                    "  put the acceleratorModifiers of button 1\n"
                    "  set the menuLines of button 1 to 9\n"
                    "  put the menuLines of button 1\n"
                    "  set the menuLines of button 1 to empty\n"
                    "  put the menuLines of button 1\n"
                    // Headless, no card is open: mixed is stored as true.
                    "  set the hilite of button 1 to \"mixed\"\n"
                    "  put the hilite of button 1\n"
                    "  set the icon of button 1 to 2001\n"
                    "  put the icon of button 1 && the showIcon of button 1\n"
                    "  set the icon of button 1 to 0\n"
                    "  put the icon of button 1 && the showIcon of button 1\n"
                    "  set the icon of button 1 to \"no such image\"\n"
                    "  put the icon of button 1\n"
                    "  set the iconGravity of button 1 to \"bottomRight\"\n"
                    "  put the iconGravity of button 1\n"
                    // Closed (headless), a button has no formatted size.
                    "  put the formattedWidth of button 1 && the formattedHeight of button 1\n"
                    "  create button \"R1\"\n"
                    "  set the family of it to 2\n"
                    "  create button \"R2\"\n"
                    "  set the family of it to 2\n"
                    "  put the selectedButton of family 2 & \"|\"\n"
                    "  set the hilite of button \"R2\" to true\n"
                    "  put the selectedButton of family 2 && the selectedButton of family 2 of this card\n"
                    "  put the selectedButton of bkgnd family 2 & \"|\"\n"
                    "  put controlAtLoc(the loc of button \"R2\") & \"|\" & controlAtLoc(\"1000,1000\") & \"|\"\n"
                    "  quit 0\n"));
    // The error is compared before the output, so a script that broke off names its reason first.
    // These checks do not stop the test, so the output up to that point is reported as well.
    EXPECT_EQ(t_outcome.error, "");
    // Some lines worth tracing: turning the button into a radio button also switches its
    // sharedHilite to false. With the label emptied, the effective label falls back to the name,
    // "Weiter". "F5x" names no key, so only its first character, "F", is kept. An emptied
    // menuLines returns to 5. "R2" is the third button after "Weiter" and "R1", hence "card button
    // 3"; the background family of the same number stays empty. In "control 3||" nothing stands
    // between the bars because no control lies at 1000,1000.
    EXPECT_EQ(t_outcome.out, "button 1\n"
                             "standard true true\n"
                             "radiobutton false\n"
                             "menu\n"
                             "Next Next\n"
                             "Weiter\n"
                             "pulldown 2\n"
                             "f5\n"
                             "F\n"
                             "control,alt\n"
                             "9\n"
                             "5\n"
                             "true\n"
                             "2001 true\n"
                             "0 false\n"
                             "0\n"
                             "bottomRight\n"
                             "0 0\n"
                             "|\n"
                             "card button 3 card button 3\n"
                             "|\n"
                             "control 3||\n");
    // The script's last statement is "quit 0", so a run that got to its end gives this status.
    EXPECT_EQ(t_outcome.status, 0);
}

// Buttons of an open stack: a hilite set by script keeps one radio button
// of a radioBehavior group hilited; the formatted size of a tabbed button
// counts its tabs and that of an icon button its image; a key symbol
// without a name reads as empty.
TEST(ButtonsScript, OpenButtonsFollowTheirProperties)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The "go" comes before any button is created, because the group's hilites and the formatted
    // sizes are followed only in an open stack. The tabbed button is measured twice, first without
    // text and then with two tabs. Its sizes are compared with the lower bounds 24 and 8 instead
    // of exact numbers, since text widths depend on the font. The image is given a fixed 60 by 50,
    // so the icon button's size can be checked exactly.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create stack \"Quiz\"\n"
                    "  set the defaultStack to \"Quiz\"\n"
                    "  go stack \"Quiz\"\n"
                    "  create group \"radios\"\n"
                    "  repeat with i = 1 to 3\n"
                    "    create button (\"r\" & i) in group \"radios\"\n"
                    "    set the style of it to \"radiobutton\"\n"
                    "  end repeat\n"
                    "  set the radioBehavior of group \"radios\" to true\n"
                    "  set the hilite of button \"r1\" to true\n"
                    "  set the hilite of button \"r3\" to true\n"
                    "  put the hilite of button \"r1\" && the hilite of button \"r2\" && the hilite of button \"r3\"\n"
                    "  create button \"tabs\"\n"
                    "  set the style of it to \"menu\"\n"
                    "  set the menuMode of it to \"tabbed\"\n"
                    "  put the formattedWidth of button \"tabs\" & \"|\"\n"
                    "  set the text of button \"tabs\" to \"Eins\" & return & \"(Zwei\"\n"
                    "  put (the formattedWidth of button \"tabs\" > 24) && (the formattedHeight of button \"tabs\" > 8)\n"
                    "  create image \"picture\"\n"
                    "  set the width of image \"picture\" to 60\n"
                    "  set the height of image \"picture\" to 50\n"
                    "  create button \"A\"\n"
                    "  set the icon of it to the id of image \"picture\"\n"
                    "  put the showIcon of button \"A\" && the formattedWidth of button \"A\""
                    " && the formattedHeight of button \"A\"\n"
                    "  set the icon of button \"A\" to 0\n"
                    "  put the showIcon of button \"A\" && (the formattedWidth of button \"A\" < 60)\n"
                    "  set the acceleratorKey of button \"A\" to \"f35\"\n"
                    "  put the acceleratorKey of button \"A\"\n"
                    "  set the acceleratorKey of button \"A\" to numToCodepoint(1078) & \"x\"\n"
                    "  put \"[\" & the acceleratorKey of button \"A\" & \"]\"\n"
                    "  set the default of button \"A\" to true\n"
                    "  set the armBorder of button \"A\" to false\n"
                    "  put the default of button \"A\" && the armBorder of button \"A\" && the hiliteBorder of button \"A\"\n"
                    "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    // Hiliting "r3" after "r1" takes the hilite from "r1", so only the third value is true. A
    // tabbed button without text has the width 0. Setting the icon to 0 hides it, and the width
    // then drops below the image's 60. "f35" is a key with a name and reads back whole, while
    // character 1078 followed by "x" gives the empty brackets. The hiliteBorder is never set here,
    // so its true is the value a new button has, untouched by the armBorder being switched off.
    EXPECT_EQ(t_outcome.out, "false false true\n"
                             "0|\n"
                             "true true\n"
                             "true 60 50\n"
                             "false true\n"
                             "f35\n"
                             "[]\n"
                             "true false true\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// A stack of buttons saved, opened again from its file and saved once more
// gives the same bytes.
TEST(ButtonsScript, StacksOfButtonsSaveByteExact)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // Both paths are pasted between quotes into the script's text below, so they must not contain
    // a quote themselves.
    std::string t_first = t_folder.path + "/first.kwx";
    std::string t_second = t_folder.path + "/second.kwx";
    // The stack is deleted from memory before "go" opens the first file, so the values read
    // afterwards come from that file and not from the stack that was just built. They are all read
    // before the second save, which shows that the file was understood and not merely copied
    // through. The acceleratorKey is compared inside the script and only the result printed, which
    // keeps the non-ASCII character 233 out of the expected output.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create stack \"Knoepfe\"\n"
                    "  set the defaultStack to \"Knoepfe\"\n"
                    "  create button \"Eins\"\n"
                    "  set the label of it to \"Erster\"\n"
                    "  set the hilite of it to true\n"
                    "  create button \"Zwei\"\n"
                    "  set the style of it to \"menu\"\n"
                    "  set the menuMode of it to \"option\"\n"
                    "  set the text of it to \"a\" & return & \"b\"\n"
                    "  set the menuHistory of it to 2\n"
                    "  set the acceleratorKey of it to numToChar(233)\n"
                    "  set the hoverIcon of it to 7\n"
                    "  set the iconGravity of it to \"center\"\n"
                    "  set the margins of it to 6\n"
                    "  create button \"Drei\"\n"
                    "  set the style of it to \"checkbox\"\n"
                    "  set the family of it to 3\n"
                    "  clone button \"Drei\"\n"
                    "  put the short name of it && the style of it && the number of buttons\n"
                    "  save stack \"Knoepfe\" as \"" + t_first + "\"\n"
                    "  delete stack \"Knoepfe\"\n"
                    "  go stack \"" + t_first + "\"\n"
                    "  put the number of buttons && the label of button 1 && the hilite of button 1\n"
                    "  put the menuMode of button 2 && the menuHistory of button 2 && the text of button 2\n"
                    "  put (the acceleratorKey of button 2 is numToChar(233)) && the hoverIcon of button 2"
                    " && the iconGravity of button 2 && the margins of button 2\n"
                    "  put the style of button 3 && the family of button 3\n"
                    "  save stack \"Knoepfe\" as \"" + t_second + "\"\n"
                    "  put URL \"binfile:" + t_first + "\" is URL \"binfile:" + t_second + "\"\n"
                    "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    // The clone keeps the name and style of "Drei", and "it" refers to the clone afterwards; with
    // it the stack holds 3 + 1 = 4 buttons, before saving and after reading. The text of button 2
    // has two lines, so "option 2 a" runs on into a line "b". Margins set with the single number 6
    // read back as that one number. The closing "true" is the comparison of the two files.
    EXPECT_EQ(t_outcome.out, "Drei checkbox 4\n"
                             "4 Erster true\n"
                             "option 2 a\nb\n"
                             "true 7 center 6\n"
                             "checkbox 3\n"
                             "true\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// A button saved as the default is the card's default button as soon as the
// stack opens from its file, and Return activates it. Neither button takes
// the keyboard, which would make the focused one the default.
TEST(ButtonsScript, SavedDefaultButtonIsTheCardsDefaultWhenItOpens)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_file = t_folder.path + "/default.kwx";
    // "Abbrechen" is created first, so the default cannot be right merely because the first button
    // was chosen. The script of "OK" is put together from pieces with quote and return, which
    // gives the three lines on mouseUp, put "OK pressed" and end mouseUp. As in the saving test,
    // the stack is deleted before it is opened, so the default has to come from the file. Return
    // is then typed twice, once with the default set and once after it is cleared.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create stack \"Fragen\"\n"
                    "  set the defaultStack to \"Fragen\"\n"
                    "  create button \"Abbrechen\"\n"
                    "  set the traversalOn of it to false\n"
                    "  create button \"OK\"\n"
                    "  set the traversalOn of it to false\n"
                    "  set the script of it to \"on mouseUp\" & return & \"put \" & quote & \"OK pressed\""
                    " & quote & return & \"end mouseUp\"\n"
                    "  set the default of it to true\n"
                    "  save stack \"Fragen\" as \"" + t_file + "\"\n"
                    "  delete stack \"Fragen\"\n"
                    "  go stack \"" + t_file + "\"\n"
                    "  put the default of button \"OK\" && the short name of the defaultButton of this card\n"
                    "  type return\n"
                    "  set the default of button \"OK\" to false\n"
                    "  put \"[\" & the defaultButton of this card & \"]\"\n"
                    "  type return\n"
                    "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    // "OK pressed" stands between the two reads because the first Return runs the button's script
    // before the next statement. The second Return must print nothing: with the default cleared
    // the card has no default button, so the output ends at the empty brackets.
    EXPECT_EQ(t_outcome.out, "true OK\n"
                             "OK pressed\n"
                             "[]\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// Menu choices report "menuPick"; enable, disable, hilite and unhilite work
// on buttons and on their menu lines.
TEST(ButtonsScript, MenuPicksAndMenuItemCommands)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create button \"P\"\n"
                    "  set the style of it to \"menu\"\n"
                    "  set the menuMode of button \"P\" to \"popup\"\n"
                    "  set the text of button \"P\" to \"One\" & return & \"Two\"\n"
                    "  set the menuHistory of button \"P\" to 5\n"
                    "  put the menuHistory of button \"P\"\n"
                    "  set the text of button \"P\" to \"File\" & return & tab & \"Open\" & return & tab & \"Save/S|saveCmd\"\n"
                    "  set the menuHistory of button \"P\" to 3\n"
                    "  create button \"O\"\n"
                    "  set the style of it to \"menu\"\n"
                    "  set the menuMode of button \"O\" to \"option\"\n"
                    "  set the text of button \"O\" to \"Eins\" & return & \"Zwei\" & return & \"Drei\"\n"
                    "  put the label of button \"O\"\n"
                    "  set the menuHistory of button \"O\" to 3\n"
                    "  put the label of button \"O\" && the menuHistory of button \"O\"\n"
                    "  set the menuHistory of button \"O\" to 3\n"
                    "  set the menuHistory of button \"O\" to 0\n"
                    "  put the menuHistory of button \"O\"\n"
                    "  disable button \"O\"\n"
                    "  put the disabled of button \"O\"\n"
                    "  enable button \"O\"\n"
                    "  put the disabled of button \"O\"\n"
                    "  hilite button \"P\"\n"
                    "  put the hilite of button \"P\"\n"
                    "  unhilite button \"P\"\n"
                    "  put the hilite of button \"P\"\n"
                    "  disable line 2 of button \"O\"\n"
                    "  disable line 2 of button \"O\"\n"
                    "  put the text of button \"O\"\n"
                    "  enable line 2 of button \"O\"\n"
                    "  set the text of button \"O\" to \"!nA\" & return & \"!cB\" & return & \"C\"\n"
                    "  hilite line 1 of button \"O\"\n"
                    "  unhilite line 2 of button \"O\"\n"
                    "  hilite line 3 of button \"O\"\n"
                    "  put the text of button \"O\"\n"
                    // Headless no card is open, so no button is.
                    "  try\n"
                    "    select line 2 of button \"O\"\n"
                    "  catch e\n"
                    "    put item 1 of line 1 of e\n"
                    "  end try\n"
                    // Headless the stack has no window to click in.
                    "  try\n"
                    "    click at 10,10\n"
                    "  catch e\n"
                    "    put item 1 of line 1 of e\n"
                    "  end try\n"
                    "  quit 0\n",
                    "on menuPick pNew, pOld\n"
                    "  put \"pick\" && pNew & \"/\" & pOld\n"
                    "end menuPick\n"));
    EXPECT_EQ(t_outcome.error, "");
    // The menuHistory is held within the lines: 5 becomes 2 of two, and 0 becomes 1. The message
    // comes before the following "put", so "pick Two/" precedes "2". A submenu choice is reported
    // as its path, with the tag "saveCmd" in place of "Save/S". The popup button reports no old
    // choice, while the option button does, and setting 3 again sends no second "pick Drei".
    // Disabling twice leaves one "(" before "Zwei". Hiliting turns "!n" into "!c" and unhiliting
    // does the reverse, but "C", which has no mark, stays as it was.
    EXPECT_EQ(t_outcome.out, "pick Two/\n"
                             "2\n"
                             "pick File|saveCmd/\n"
                             "Eins\n"
                             "pick Drei/Eins\n"
                             "Drei 3\n"
                             "pick Eins/Drei\n"
                             "1\n"
                             "true\n"
                             "false\n"
                             "true\n"
                             "false\n"
                             "Eins\n(Zwei\nDrei\n"
                             "!cA\n!nB\nC\n"
                             "93\n"
                             "102\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// Buttons copy to other cards with their fields and delete like any control.
TEST(ButtonsScript, CopyAndDelete)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // Every button is addressed together with its card, so the results do not depend on which card
    // is the current one after "create card". The label and style are changed from those of a new
    // button before copying, so a copy that came out as a plain new button would be noticed.
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Main\"\n" +
            StartUp("  create button \"A\"\n"
                    "  set the label of it to \"x\"\n"
                    "  set the style of it to \"roundrect\"\n"
                    "  create card \"two\"\n"
                    "  copy button \"A\" of card 1 to card \"two\"\n"
                    "  put the number of buttons of card \"two\" && the label of button 1 of card \"two\""
                    " && the style of button 1 of card \"two\"\n"
                    "  delete button \"A\" of card 1\n"
                    "  put the number of buttons of card 1 && the number of buttons of card \"two\"\n"
                    "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    // Card "two" starts without buttons, so its count of 1 is the copy alone. In "0 1" the
    // original is gone from card 1 while the copy remains, which shows that the two are separate
    // objects.
    EXPECT_EQ(t_outcome.out, "1 x roundrect\n"
                             "0 1\n");
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
