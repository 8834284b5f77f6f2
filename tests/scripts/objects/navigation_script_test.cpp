// Whole scripts that go between cards, push and pop them, lock the screen,
// mark cards, group and relayer, save and revert, and open and close
// substacks, headless.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"

#include <fstream>
#include <string>

namespace
{

using script_run::RunScript;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Gives the running stack cards two and three, each card's script printing
// its open and close messages with its number.
const char *const kThreeCards =
    "  create card \"two\"\n"
    "  create card \"three\"\n"
    "  repeat with i = 1 to 3\n"
    "    set the script of card i to \"on openCard\" & return & \"put \" & quote & \"open \" & i & quote"
    " & return & \"end openCard\" & return & \"on closeCard\" & return & \"put \" & quote & \"close \" & i"
    " & quote & return & \"end closeCard\"\n"
    "  end repeat\n";

// Follows the messages of each kind of move between cards: the card being left gets closeCard
// before the new one gets openCard. Each card prints its own number, so the printed order is the
// order in which the messages arrived.
TEST(NavigationScript, CardChangesSendCloseAndOpenInOrder)
{
    // The script's stack opens with the first go.
    std::string t_body = std::string(kThreeCards) +
                         "  go to card 1\n"
                         "  put \"-- next\"\n"
                         "  go next\n"
                         "  put \"-- prev\"\n"
                         "  go prev\n"
                         "  put \"-- card 3\"\n"
                         "  go to card 3\n"
                         "  put \"-- back\"\n"
                         "  go back\n"
                         "  put \"-- push\" && the number of this card\n"
                         "  push card\n"
                         "  go card 2\n"
                         "  put \"-- pop\"\n"
                         "  pop card\n"
                         "  put \"at\" && the number of this card\n"
                         "  push card 3\n"
                         "  pop card into tPopped\n"
                         "  put \"popped\" && (tPopped is the long id of card 3) && the number of this card\n"
                         "  go to card 1\n"
                         "  put \"-- same card\"\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // Creating the cards prints nothing, as the first line is the "open 1" of the first go. "pop
    // card into" only hands over the long id of card 3: the number stays 1 and no message is sent.
    // Going to card 1 while already there prints nothing either, so the last "close 1" belongs to
    // quit and comes after "-- same card".
    EXPECT_EQ(t_run.out, "open 1\n"
                         "-- next\nclose 1\nopen 2\n"
                         "-- prev\nclose 2\nopen 1\n"
                         "-- card 3\nclose 1\nopen 3\n"
                         "-- back\nclose 3\nopen 1\n"
                         "-- push 1\nclose 1\nopen 2\n"
                         "-- pop\nclose 2\nopen 1\n"
                         "at 1\n"
                         "popped true 1\n"
                         "-- same card\n"
                         "close 1\n");
}

// Goes through destinations that are worked out while the script runs: steps in the history, the
// last card, a card by name, a reference held in a string, a stack given as its script text, and
// the home stack. Each go is followed by a put, so a wrong destination shows on its own line.
TEST(NavigationScript, HistoryMovesNamedCardsAndStackText)
{
    // The gos to cards 1, 2 and 3 build the history that "go back" and "go forth" walk. The
    // distance 2.7 is no whole number and still has to be accepted. The order matters: the
    // numbered cards must be visited before the script leaves for "Texty", which has its own
    // cards.
    std::string t_body = "  create card \"two\"\n"
                         "  create card \"three\"\n"
                         "  go to card 1\n"
                         "  go card 2\n"
                         "  go card 3\n"
                         "  go back 2.7\n"
                         "  put \"back\" && the number of this card\n"
                         "  go forth\n"
                         "  put \"forth\" && the number of this card\n"
                         "  go finish\n"
                         "  put \"finish\" && the number of this card\n"
                         "  go to card \"two\" of this stack\n"
                         "  put \"named\" && the number of this card\n"
                         "  go \"card 3 of stack\" && quote & \"kwxScript\" & quote\n"
                         "  put \"chunk\" && the number of this card\n"
                         "  put \"script \" & quote & \"Texty\" & quote & return & \"on openStack\" & return"
                         " & \"put \" & quote & \"Texty opens\" & quote & return & \"end openStack\" into tText\n"
                         "  go stack tText\n"
                         "  put \"default\" && the short name of this stack\n"
                         "  go home\n"
                         "  put \"home\" && the short name of this stack\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // From card 3 the move back ends at card 1, and one step forth gives card 2. "Texty opens"
    // comes from the openStack handler inside the text, so the text was made into a stack and
    // opened, and it is then the default one. Home leads back to the stack of the running script,
    // kwxScript.
    EXPECT_EQ(t_run.out, "back 1\nforth 2\nfinish 3\nnamed 2\nchunk 3\nTexty opens\ndefault Texty\nhome kwxScript\n");
}

// Each case is a run of its own that starts on card 2 and executes one statement through "do" in a
// try block. Whether the go fails with a result or with an error, the script has to stay on card
// 2.
TEST(NavigationScript, GoErrorsAndMissingCards)
{
    struct Case
    {
        // May hold plain double quotes; the loop below turns them into script expressions before
        // the run.
        const char *statement;
        // Either the full line for an error, starting with "error", or the text of the result
        // alone, to which the card number is added before comparing.
        const char *printed;
    };
    // A missing card is no error: the result says so. Errors stop with
    // their code. (Parse errors reach a script through "do" only as its
    // own code.)
    const Case t_cases[] = {
        {"go to card 7", "No such a card"},
        {"go stack \"nowhere\"", "no such card"},
        {"go next marked card", "No such card"},
        {"go to card 1 in window \"nowhere\"", "error 229"},
        {"go to card 3 as 7", "error 230"},
        {"push this stack", "error 463"},
    };
    for (const Case &t_case : t_cases)
    {
        // The statement is put in unescaped here and replaced further down. On success the script
        // prints the result and the current card, and in the catch it prints only the error code.
        std::string t_body = std::string(kThreeCards) + "  go to card 2\n" +
                             "  try\n"
                             "    do \"" + t_case.statement + "\"\n"
                             "    put the result && the number of this card\n"
                             "  catch e\n"
                             "    put \"error\" && item 1 of line 1 of e\n"
                             "  end try\n"
                             "  quit\n";
        // Escape the quotes of the statement inside the do string.
        std::string t_statement = t_case.statement;
        // A quote inside a script string would end it, so each one closes the string, adds the
        // quote constant and opens the string again. For example go stack "nowhere" becomes go
        // stack " & quote & "nowhere" & quote & " between the outer quotes of the do line. Other
        // characters are copied as they are.
        std::string t_quoted;
        for (char c : t_statement)
            t_quoted += c == '"' ? std::string("\" & quote & \"") : std::string(1, c);
        // Replaces the first place where the statement occurs in the body. That is the do line as
        // long as no statement also appears in the setup before it, so a new case must not repeat
        // a line such as "go to card 2".
        t_body.replace(t_body.find(t_statement), t_statement.size(), t_quoted);
        script_run::Outcome t_run = RunScript(StartUp(t_body));
        std::string t_expected = t_case.printed;
        // rfind with position 0 tests only the start of the text. Lines without the "error" prefix
        // get the number of the card, so "no such card" is expected as "no such card 2".
        if (t_expected.rfind("error", 0) != 0)
            t_expected += " 2";
        // The closing "close 2" is printed when the script quits. It proves for the error cases
        // too, which print no card number, that the script never left card 2.
        EXPECT_EQ(t_run.out, "open 2\n" + t_expected + "\nclose 2\n") << t_case.statement;
    }
}

// A stack goes as a menu only from a button's handler, and never as a menu
// of the button's own stack; the button keeps its own menu mode.
TEST(NavigationScript, GoAsAMenuHangsOnTheRunningButton)
{
    // The same handler serves both sends, with the stack to open as its parameter. It prints the
    // mode of that stack together with the menuMode of the button, in brackets so that an empty
    // value can be seen.
    const std::string t_button_script = "on mouseUp pWhich\n"
                                        "  try\n"
                                        "    go stack pWhich as popup\n"
                                        "    put the mode of stack pWhich && \"[\" & the menuMode of me & \"]\"\n"
                                        "  catch e\n"
                                        "    put \"error\" && item 1 of line 1 of e\n"
                                        "  end try\n"
                                        "end mouseUp\n";
    // "Main" has to be the default stack before the button is created, or the button would land
    // elsewhere. The two sends differ only in the stack they name: first the button's own stack,
    // then the separate "Menu".
    script_run::Outcome t_run = RunScript(StartUp("  create stack \"Main\"\n"
                                                  "  set the defaultStack to \"Main\"\n"
                                                  "  create button \"b\"\n"
                                                  "  set the script of button \"b\" to " +
                                                  desktop_run::ScriptExpression(t_button_script) + "\n"
                                                  "  create stack \"Menu\"\n"
                                                  "  go stack \"Main\"\n"
                                                  "  send \"mouseUp Main\" to button \"b\" of stack \"Main\"\n"
                                                  "  send \"mouseUp Menu\" to button \"b\" of stack \"Main\"\n"
                                                  "  quit 0\n"));
    // Sending "Main" ends in the catch with 230, and sending "Menu" opens it with mode 8. The
    // empty brackets show that the button's menuMode was not changed by opening a stack as its
    // popup.
    script_run::ExpectCleanRun(t_run, "error 230\n8 []\n");
}

// Checks references of the form "stack X of stack Y", both as the place a card is looked up in and
// as the destination itself, and then the errors for substacks that cannot be found.
TEST(NavigationScript, AStackOfAStackIsItsSubstack)
{
    // The script returns to kwxScript before each go to "Sub", so the substack is reached from
    // outside it. The three tryGo calls come last and are followed by one more put, which shows
    // where the failed moves left the script.
    std::string t_body = "  go to card 1\n"
                         "  create stack \"Sub\" in stack \"kwxScript\"\n"
                         "  create card \"s2\" in stack \"Sub\"\n"
                         "  go to card 1\n"
                         "  go card 2 of stack \"Sub\" of stack \"kwxScript\"\n"
                         "  put the short name of this card && the short name of this stack\n"
                         "  go stack \"kwxScript\"\n"
                         "  go stack \"Sub\" of stack \"kwxScript\"\n"
                         "  put the short name of this stack\n"
                         "  go stack \"kwxScript\"\n"
                         "  tryGo \"stack 'nope' of stack 'kwxScript'\"\n"
                         "  tryGo \"stack id 'x' of stack 'kwxScript'\"\n"
                         "  tryGo \"stack id empty\"\n"
                         "  put the short name of this stack\n"
                         "  quit\n";
    // Calls pass single quotes, which the handler turns into double ones, so that the statements
    // can be written inside a script string. "do" compiles the text while the script runs, so a
    // bad reference arrives in the catch instead of stopping the whole script.
    std::string t_handlers = "on tryGo t\n"
                             "  replace \"'\" with quote in t\n"
                             "  try\n"
                             "    do \"go\" && t\n"
                             "    put \"no error\"\n"
                             "  catch e\n"
                             "    put item 1 of line 1 of e\n"
                             "  end try\n"
                             "end tryGo\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body, t_handlers));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // The unknown name and the id "x" both give 72, and the empty id gives 228. The final
    // kwxScript shows that none of the three failed gos changed the current stack.
    EXPECT_EQ(t_run.out, "s2 Sub\nSub\n72\n72\n228\nkwxScript\n");
}

// The two commands are another way to write the showGroups property: hiding sets it to false and
// showing sets it back to true. Reading it after each one catches a command that runs but changes
// nothing.
TEST(NavigationScript, ShowAndHideGroupsSwitchTheShowGroupsProperty)
{
    script_run::Outcome t_run = RunScript(StartUp("  hide groups\n"
                                                  "  put the showGroups\n"
                                                  "  show groups\n"
                                                  "  put the showGroups\n"
                                                  "  quit\n"));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "false\ntrue\n");
}

// A grab ties a control to a pressed mouse, and here nothing is pressed, so the group's rectangle
// must read the same afterwards. A card cannot be grabbed at all: that is an error, 232, even with
// the mouse up.
TEST(NavigationScript, GrabbingWithTheMouseUpChangesNothing)
{
    script_run::Outcome t_run = RunScript(StartUp("  go to card 1\n"
                                                  "  create group \"G\"\n"
                                                  "  set the rect of group \"G\" to 10,10,50,50\n"
                                                  "  grab group \"G\"\n"
                                                  "  put the rect of group \"G\"\n"
                                                  "  try\n"
                                                  "    grab this card\n"
                                                  "  catch e\n"
                                                  "    put item 1 of line 1 of e\n"
                                                  "  end try\n"
                                                  "  quit\n"));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "10,10,50,50\n232\n");
}

// Sorts the same three cards again and again, each sort starting from the order the last one left.
// Changing one statement therefore changes the expected lines after it as well.
TEST(NavigationScript, SortingCardsByAKey)
{
    // The cards start as z, b, c with z current. The key is evaluated with each card in turn as
    // "this card", which is why "the short name of this card" can order them. The bad key comes
    // last and its code is read from the last line of the error, not from the first as elsewhere.
    std::string t_body = "  create card \"b\"\n"
                         "  create card \"c\"\n"
                         "  set the name of card 1 to \"z\"\n"
                         "  go to card 1\n"
                         "  sort cards by the short name of this card\n"
                         "  put \"asc\" && the short name of card 1 && the short name of card 2 && the short name of card 3"
                         " && the short name of this card\n"
                         "  sort cards descending by the short name of this card\n"
                         "  put \"desc\" && the short name of card 1 && the short name of card 2 && the short name of card 3\n"
                         // Unmarked cards go last, in their order.
                         "  mark card \"b\"\n"
                         "  sort marked cards by the short name of this card\n"
                         "  put \"marked\" && the short name of card 1 && the short name of card 2 && the short name of card 3\n"
                         "  sort cards numeric by the number of this card * -1\n"
                         "  put \"numeric\" && the short name of card 1 && the short name of card 2 && the short name of card 3\n"
                         "  sort cards\n"
                         "  put \"no key\" && the short name of card 1 && the short name of card 2 && the short name of card 3\n"
                         "  try\n"
                         "    sort cards by nosuchfunction()\n"
                         "  catch e\n"
                         "    put \"bad key\" && item 1 of line -1 of e\n"
                         "  end try\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // After the first sort "this card" is b, the new first card, although z was current before it.
    // With b, z, c in place, the numeric keys are -1, -2 and -3, and ascending order puts -3
    // first: c z b. Sorting without a key keeps that order, and so does the key that fails.
    EXPECT_EQ(t_run.out, "asc b c z b\n"
                         "desc z c b\n"
                         "marked b z c\n"
                         "numeric c z b\n"
                         "no key c z b\n"
                         "bad key 551\n");
}

// The move is started without waiting, so the script goes on while the group is still under way
// and can stop it. The 60 seconds leave ample time for the statements that follow to run before
// the move could end by itself.
TEST(NavigationScript, StoppingAMoveLeavesTheObjectWhereItIs)
{
    script_run::Outcome t_run = RunScript(StartUp("  go to card 1\n"
                                                  "  create group \"G\"\n"
                                                  "  set the rect of group \"G\" to 0,0,20,20\n"
                                                  "  move group \"G\" to 500,500 in 60 seconds without waiting\n"
                                                  "  put \"moving\" && (the movingControls is not empty)\n"
                                                  "  stop moving group \"G\"\n"
                                                  "  put \"stopped\" && (the movingControls is empty)"
                                                  " && (the left of group \"G\" < 400)\n"
                                                  "  stop moving group \"G\"\n"
                                                  "  quit\n"));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // A left below 400 shows that stopping leaves the group on its way and does not jump to the
    // end near 500,500. The second stop finds nothing moving and must pass without an error.
    EXPECT_EQ(t_run.out, "moving true\nstopped true true\n");
}

// Screen locks are counted: every lock needs its own unlock before the screen is free. The cursor
// lock is a plain switch, which one unlock releases however often it was set.
TEST(NavigationScript, ScreenLocksNest)
{
    script_run::Outcome t_run = RunScript(StartUp("  lock screen\n"
                                                  "  lock screen\n"
                                                  "  unlock screen\n"
                                                  "  put the lockScreen\n"
                                                  "  unlock screen\n"
                                                  "  put the lockScreen\n"
                                                  "  unlock screen\n"
                                                  "  put the lockScreen\n"
                                                  "  lock cursor\n"
                                                  "  lock cursor\n"
                                                  "  unlock cursor\n"
                                                  "  put the lockCursor\n"
                                                  "  quit\n"));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // Two locks and one unlock leave lockScreen true, and the second unlock makes it false. The
    // third has no lock to undo and still reads false. The last false is lockCursor after two
    // locks and a single unlock.
    EXPECT_EQ(t_run.out, "true\nfalse\nfalse\nfalse\n");
}

// Three kinds of lock in one run: the message lock silences the card handlers, the recent lock
// keeps a visit out of the history, and the remaining ones are flags that can be read back as
// properties.
TEST(NavigationScript, LockedMessagesAndRecentAndTheFlagLocks)
{
    // The history part depends on the order of the gos. Cards 1, 2 and 3 are visited while the
    // recent list is open and card 1 again while it is locked, so the entry before the last
    // recorded one is card 2. The word "the" is left out of some lock statements, since both
    // spellings have to work.
    std::string t_body = std::string(kThreeCards) +
                         "  go to card 1\n"
                         "  lock messages\n"
                         "  go card 2\n"
                         "  put \"locked\" && the lockMessages && the number of this card\n"
                         "  unlock messages\n"
                         "  go card 3\n"
                         // Not recorded: back leads to the card before 3.
                         "  lock recent\n"
                         "  go card 1\n"
                         "  unlock recent\n"
                         "  go back\n"
                         "  put \"back\" && the number of this card\n"
                         "  lock the error dialogs\n"
                         "  lock moves\n"
                         "  lock menus\n"
                         "  put \"locked\" && the lockErrorDialogs && the lockMoves && the lockMenus\n"
                         "  unlock error dialogs\n"
                         "  unlock moves\n"
                         "  unlock the menus\n"
                         "  put \"unlocked\" && the lockErrorDialogs && the lockMoves && the lockMenus\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // There is no "close 1" or "open 2" before "locked true 2": the move took place but its
    // messages were held back. They are dropped for good, as unlocking does not send them later.
    // "go back" from card 1 then opens 2 and not 3, the place it would reach had the locked visit
    // been recorded.
    EXPECT_EQ(t_run.out, "open 1\n"
                         "locked true 2\n"
                         "close 2\nopen 3\n"
                         "close 3\nopen 1\n"
                         "close 1\nopen 2\n"
                         "back 2\n"
                         "locked true true true\n"
                         "unlocked false false false\n"
                         "close 2\n");
}

// Marks the cards by a condition and then steps through the marked ones, past the last one and
// round to the first, and finally with a single marked card that is already the current one.
TEST(NavigationScript, MarkedCardsAndGoingToThem)
{
    // "four" is created after the setup has given scripts to cards 1 to 3, so arriving at it
    // prints nothing. The marks are replaced halfway: unmark all clears cards 2 and 4, and only
    // card 3 is marked for the last two steps.
    std::string t_body = std::string(kThreeCards) +
                         "  create card \"four\"\n"
                         "  go to card 1\n"
                         "  mark cards where (the number of this card) mod 2 = 0\n"
                         "  put \"where\" && the number of this card && the mark of card 1 && the mark of card 2"
                         " && the mark of card 3 && the mark of card 4\n"
                         "  go next marked card\n"
                         "  go next marked card\n"
                         "  go next marked card\n"
                         "  unmark all cards\n"
                         "  mark card 3\n"
                         "  go next marked card\n"
                         "  go next marked card\n"
                         "  try\n"
                         "    mark this stack\n"
                         "  catch e\n"
                         "    put \"error\" && item 1 of line 1 of e\n"
                         "  end try\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // Card 4 has no script of its own.
    EXPECT_EQ(t_run.out, "open 1\n"
                         "where 1 false true false true\n"
                         "close 1\nopen 2\n"
                         "close 2\n"
                         "open 2\n"
                         "close 2\nopen 3\n"
                         "error 297\n"
                         "close 3\n");
}

// Layers number the controls of a card from back to front, with a group directly before its own
// children. Taking a control out of a group or putting one in therefore shifts the numbers of
// those behind and after it, which the printed layers make visible.
TEST(NavigationScript, GroupingAndRelayering)
{
    // Groups are the controls scripts can create: four on the card, grouped
    // in two pairs, then moved between the groups and the card.
    std::string t_body = "  go to card 1\n"
                         "  repeat for each item n in \"a1,a2,b1,b2\"\n"
                         "    create group n\n"
                         "  end repeat\n"
                         "  group group \"a1\" and group \"a2\"\n"
                         "  set the name of it to \"A\"\n"
                         "  group group \"b1\" and group \"b2\"\n"
                         "  set the name of it to \"B\"\n"
                         "  put the short name of the owner of group \"a1\" && the short name of the owner of group \"b2\""
                         " && the number of groups\n"
                         "  relayer group \"a1\" after group \"b1\"\n"
                         "  put the short name of the owner of group \"a1\" && the layer of group \"b1\""
                         " && the layer of group \"a1\" && the layer of group \"b2\"\n"
                         "  relayer group \"a2\" to front of this card\n"
                         "  put (the owner of group \"a2\" is the name of this card) && the layer of group \"a2\""
                         " && the number of controls\n"
                         "  create card \"two\"\n"
                         "  create group \"x\"\n"
                         "  go to card 1\n"
                         "  put \"layers\" && the layer of group \"A\" && the layer of group \"B\" && the layer of group \"a1\"\n"
                         "  tryRelayer \"group 'B' to front of group 'b1'\"\n"
                         "  tryRelayer \"this card before group 'b1'\"\n"
                         "  tryRelayer \"group 'b1' before this card\"\n"
                         "  tryRelayer \"group 'b1' to front of this stack\"\n"
                         "  tryRelayer \"group 'b1' before layer 99\"\n"
                         "  tryRelayer \"group 'b1' before layer -1\"\n"
                         "  tryRelayer \"group 'b1' after group 'x' of card 2\"\n"
                         "  put \"layers\" && the layer of group \"A\" && the layer of group \"B\" && the layer of group \"a1\"\n"
                         "  ungroup group \"B\"\n"
                         "  put \"ungrouped\" && (the owner of group \"b1\" is the name of this card) && the layer of group \"b1\"\n"
                         "  try\n"
                         "    ungroup this card\n"
                         "  catch e\n"
                         "    put \"ungroup\" && item 1 of line 1 of e\n"
                         "  end try\n"
                         "  quit\n";
    // Runs each relayer statement through "do" and prints either its error code or "no error", so
    // seven refusals can be listed one after another in a single run. Single quotes in the
    // argument stand for double quotes.
    std::string t_handlers = "on tryRelayer t\n"
                             "  replace \"'\" with quote in t\n"
                             "  try\n"
                             "    do \"relayer\" && t\n"
                             "    put \"no error\"\n"
                             "  catch e\n"
                             "    put item 1 of line 1 of e\n"
                             "  end try\n"
                             "end tryRelayer\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body, t_handlers));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // At first the order is A a1 a2 B b1 b2. Moving a1 behind b1 in the list gives A a2 B b1 a1
    // b2, hence 4 5 6. Moving a2 to the front of the card gives A B b1 a1 b2 a2, so a2 has layer 6
    // and A stays, now without children. The equal "layers 1 2 4" lines show that the refused
    // moves changed nothing. Once B is gone its first child b1 takes over layer 2.
    EXPECT_EQ(t_run.out, "A B 6\n"
                         "B 4 5 6\n"
                         "true 6 6\n"
                         "layers 1 2 4\n"
                         "775\n770\n774\n767\n768\n773\n771\n"
                         "layers 1 2 4\n"
                         "ungrouped true 2\n"
                         "ungroup 607\n");
}

// A revert has to bring back what the last save wrote, dropping both a changed name and an added
// card. The rest checks which objects and formats save, revert and compact refuse, and that the
// file on disk has the requested format.
TEST(NavigationScript, SaveChangeRevertReadBack)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_path = t_folder.path + "/keep.kwx";
    // The revert must come after the first save, which gives the stack its file, and before the
    // save in format 5.5, which would otherwise store the changed cards. The path is put into the
    // script as a literal string.
    std::string t_body = "  put \"" + t_path + "\" into tPath\n" +
                         "  create stack \"Keep\"\n"
                         "  create card \"one\" in stack \"Keep\"\n"
                         "  create card \"two\" in stack \"Keep\"\n"
                         "  save stack \"Keep\" as tPath\n"
                         "  put \"saved\" && the number of cards of stack \"Keep\" && (the fileName of stack \"Keep\" is tPath)\n"
                         "  set the name of card 2 of stack \"Keep\" to \"changed\"\n"
                         "  create card \"three\" in stack \"Keep\"\n"
                         "  put \"changed\" && the number of cards of stack \"Keep\" && the short name of card 2 of stack \"Keep\"\n"
                         "  revert stack \"Keep\"\n"
                         "  put \"reverted\" && the number of cards of stack \"Keep\" && the short name of card 2 of stack \"Keep\"\n"
                         "  save stack \"Keep\" with format \"5.5\"\n"
                         "  tryIt \"save card 1 of stack 'Keep'\"\n"
                         "  tryIt \"save stack 'Keep' with format '9.0'\"\n"
                         "  tryIt \"revert stack 'kwxScript'\"\n"
                         "  tryIt \"revert card 1 of stack 'Keep'\"\n"
                         "  tryIt \"compact card 1 of stack 'Keep'\"\n"
                         "  tryIt \"compact stack 'Keep'\"\n"
                         "  quit\n";
    // Each statement is run whole, so this handler serves save, revert and compact alike. An error
    // is printed as its code and the script carries on with the next statement.
    std::string t_handlers = "on tryIt t\n"
                             "  replace \"'\" with quote in t\n"
                             "  try\n"
                             "    do t\n"
                             "    put \"no error\"\n"
                             "  catch e\n"
                             "    put item 1 of line 1 of e\n"
                             "  end try\n"
                             "end tryIt\n";
    script_run::Outcome t_run = RunScriptIn(t_folder.path, StartUp(t_body, t_handlers));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // A new stack opens with a card of its own.
    EXPECT_EQ(t_run.out, "saved 3 true\n"
                         "changed 4 changed\n"
                         "reverted 3 one\n"
                         "520\n632\n512\n888\n111\nno error\n");
    // The last save asked for the 5.5 format.
    std::ifstream t_file(t_path, std::ios::binary);
    // Filled with zeros, so a missing or short file compares unequal instead of leaving bytes
    // undefined. The eight bytes have no terminator, which is why the string below is built with
    // an explicit size.
    char t_header[8] = {};
    t_file.read(t_header, sizeof t_header);
    // Read after the script has ended, so this also shows that the later save with the unknown
    // format "9.0" did not replace the file's header.
    EXPECT_EQ(std::string(t_header, sizeof t_header), "KWEX5500");
}

// openStacks lists the front stack first, one name on each line. The script follows one substack
// through being created, visited, closed, opened again and finally refusing to close.
TEST(NavigationScript, OpenStacksFollowSubstacks)
{
    // The closeStackRequest handler is set only after the first close, so the same statement is
    // seen once succeeding and once refused. It prints a word and does not pass the message on,
    // and that alone keeps the stack open.
    std::string t_body = "  go to card 1\n"
                         "  create stack \"Sub\" in stack \"kwxScript\"\n"
                         "  put \"created:\" && the openStacks\n"
                         "  go stack \"Sub\"\n"
                         "  put \"opened:\" && the openStacks\n"
                         "  put \"default:\" && the short name of this stack\n"
                         "  close stack \"Sub\"\n"
                         "  put \"closed:\" && the openStacks\n"
                         "  go stack \"Sub\"\n"
                         "  set the script of stack \"Sub\" to \"on closeStackRequest\" & return & \"put \" & quote"
                         " & \"refused\" & quote & return & \"end closeStackRequest\"\n"
                         "  close stack \"Sub\"\n"
                         "  put \"refused:\" && the openStacks\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // A created stack opens, so it joins the front of the list.
    EXPECT_EQ(t_run.out, "created: Sub\nkwxScript\n"
                         "opened: Sub\nkwxScript\n"
                         "default: Sub\n"
                         "closed: kwxScript\n"
                         "refused\n"
                         "refused: Sub\nkwxScript\n");
}

// With destroyStack set, closing a stack does not remove it at once: it can still be found until
// the script has returned to the main loop. The last lines then check the order in which quit
// closes the open stacks.
TEST(NavigationScript, StacksClosedForGoodGoBetweenEventsAndQuitClosesFrontFirst)
{
    // A pending message runs within the main loop's wait, before the loop
    // destroys what waits: the second one sees the stack gone.
    std::string t_body = "  go to card 1\n"
                         "  create stack \"Gone\"\n"
                         "  set the destroyStack of stack \"Gone\" to true\n"
                         "  go stack \"Gone\"\n"
                         "  close stack \"Gone\"\n"
                         "  put \"closed\" && there is a stack \"Gone\"\n"
                         "  create stack \"Sub\" in stack \"kwxScript\"\n"
                         "  go stack \"Sub\"\n"
                         "  send \"check\" to me in 0 seconds\n";
    // check does nothing but send check2, which gives the main loop a turn between the two. The
    // quit has to stand in check2 and not at the end of the body, or the program would end before
    // the loop had removed the stack.
    std::string t_handlers = "on check\n"
                             "  send \"check2\" to me in 0 seconds\n"
                             "end check\n"
                             "on check2\n"
                             "  put \"later\" && there is a stack \"Gone\"\n"
                             "  quit\n"
                             "end check2\n"
                             "on closeStack\n"
                             "  put \"closeStack\" && the short name of the owner of the target\n"
                             "end closeStack\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body, t_handlers));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // "Gone" is no substack: its closeStack does not reach this script.
    EXPECT_EQ(t_run.out, "closed true\n"
                         "later false\n"
                         "closeStack Sub\n"
                         "closeStack kwxScript\n");
}

}  // namespace
