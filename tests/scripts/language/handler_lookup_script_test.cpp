// Property messages and calls that nobody handled reach a handler as soon as
// one appears anywhere on their path, and stop reaching it once it is gone,
// however often the same lines ran before: run by the program.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// A script whose getProp cX and function tag both answer n.
std::string Answering(int n)
{
    std::string t_n = std::to_string(n);
    return LinesExpression("getProp cX\nreturn " + t_n + "\nend cX\nfunction tag\nreturn " + t_n + "\nend tag");
}

struct Change
{
    const char *name;
    // Run before the loop, at its third round and at its fifth.
    std::string setup, change, undo;
    // The property read back in each round, then the calls' answers ("x":
    // nobody took the call), then what setProp handlers saw.
    const char *expected;
};

TEST(HandlerLookupScript, ChangesMidRunAreSeenAtOnce)
{
    // No script holds a handler of the names before the third round.
    const std::string kObjects = "  create button \"t\"\n  create button \"f\"\n  create button \"beh\"\n";
    const std::string kFront = "  set the script of button \"f\" to " + Answering(100) + "\n";
    const Change kChanges[] = {
        {"the card's script set, then emptied", "", "  set the script of this card to " + Answering(100),
         "  set the script of this card to empty", "1,2,100,100,5,6,\nx,x,x,x,x,x,\n\n"},
        {"a setProp handler added", "",
         "  set the script of this card to " + LinesExpression("setProp cX v\nglobal gSeen\nput v after gSeen\nend cX"),
         "  set the script of this card to empty", "1,2,2,2,5,6,\nx,x,x,x,x,x,\n34\n"},
        {"a front script inserted, then removed", "", kFront + "  insert the script of button \"f\" into front",
         "  remove the script of button \"f\" from front", "1,2,100,100,5,6,\nx,x,100,100,x,x,\n\n"},
        {"a front script inserted, then deleted", "", kFront + "  insert the script of button \"f\" into front",
         "  delete button \"f\"", "1,2,100,100,5,6,\nx,x,100,100,x,x,\n\n"},
        {"a back script inserted, then removed", "", kFront + "  insert the script of button \"f\" into back",
         "  remove the script of button \"f\" from back", "1,2,100,100,5,6,\nx,x,100,100,x,x,\n\n"},
        {"a library started, then stopped", "  create stack \"Lib\"\n  set the defaultStack to \"Main\"\n",
         "  set the script of stack \"Lib\" to " + Answering(100) + "\n  start using stack \"Lib\"",
         "  stop using stack \"Lib\"", "1,2,100,100,5,6,\nx,x,100,100,x,x,\n\n"},
        {"a behaviour set, then cleared", "",
         "  set the script of button \"beh\" to " + Answering(100) +
             "\n  set the behavior of button \"t\" to the long id of button \"beh\"",
         "  set the behavior of button \"t\" to empty", "1,2,100,100,5,6,\nx,x,x,x,x,x,\n\n"},
        {"a front script's text replaced, then emptied", kFront + "  insert the script of button \"f\" into front\n",
         "  set the script of button \"f\" to " + Answering(200), "  set the script of button \"f\" to empty",
         "100,100,200,200,5,6,\n100,100,200,200,x,x,\n\n"},
        {"messages locked, then unlocked", "  set the script of this card to " + Answering(100) + "\n",
         "  lock messages", "  unlock messages", "100,100,3,4,100,100,\nx,x,x,x,x,x,\n\n"},
        {"a front script's object deleted", kFront + "  insert the script of button \"f\" into front\n",
         "  delete button \"f\"", "", "100,100,3,4,5,6,\n100,100,x,x,x,x,\n\n"},
    };
    for (const Change &t_row : kChanges)
    {
        SCOPED_TRACE(t_row.name);
        Outcome t_outcome = RunScript("script \"Main\"\n" +
                                      StartUp("  global gSeen\n" + kObjects + t_row.setup +
                                              "  repeat with i = 1 to 6\n"
                                              "    if i = 3 then\n" + t_row.change + "\n    end if\n"
                                              "    if i = 5 then\n" + t_row.undo + "\n    end if\n"
                                              "    set the cX of button \"t\" to i\n"
                                              "    put the cX of button \"t\" & comma after tProps\n"
                                              "    try\n"
                                              "      put tag() & comma after tCalls\n"
                                              "    catch tError\n"
                                              "      put \"x,\" after tCalls\n"
                                              "    end try\n"
                                              "  end repeat\n"
                                              "  put tProps\n  put tCalls\n  put gSeen\n"
                                              "  quit 0\n"));
        EXPECT_FALSE(t_outcome.timed_out);
        ExpectCleanRun(t_outcome, t_row.expected);
    }
}

}  // namespace
