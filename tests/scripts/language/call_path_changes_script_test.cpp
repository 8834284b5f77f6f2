// One call line, run round after round, reaches whatever handler the message
// path holds at that moment: scripts set between two calls, behaviours,
// front scripts, libraries started and stopped, and handlers that appear or
// go between two calls. Run by the program.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// The text as a script expression: its lines joined with return, its quotes
// made with quote.
std::string Quoted(const std::string &text)
{
    std::string t_out = "\"";
    for (char t_char : text)
    {
        if (t_char == '"')
            t_out += "\" & quote & \"";
        else if (t_char == '\n')
            t_out += "\" & return & \"";
        else
            t_out += t_char;
    }
    return t_out + "\"";
}

// A handler that adds its mark to gOut, passing the message on when asked.
std::string Marker(const char *name, const char *mark, bool pass = false)
{
    return std::string("on ") + name + "\n  global gOut\n  put \"" + mark + "\" after gOut\n" +
           (pass ? std::string("  pass ") + name + "\n" : std::string()) + "end " + name + "\n";
}

// The caller: each round asks the stack's `change` for that round's change,
// then makes the same call of probe.
const std::string kCallerScript = "on run\n  global gOut\n  repeat with i = 1 to 5\n    change i\n    try\n"
                                  "      probe\n    catch e\n      put \"x\" after gOut\n    end try\n"
                                  "    put \",\" after gOut\n  end repeat\nend run\n";

struct Case
{
    const char *name;
    // The stack's own handlers beside startUp: `change` and, where the case
    // wants one, the stack's probe.
    std::string handlers;
    const char *expected;
};

TEST(CallPathChangesScript, ACallLineFollowsEveryChangeOfThePath)
{
    const std::string t_probe_s = Marker("probe", "S");
    const Case kCases[] = {
        {"a script on the path replaced between calls",
         "on change i\n"
         "  if i = 2 then set the script of this card to " +
             Quoted(Marker("probe", "C")) +
             "\n"
             "  if i = 3 then set the script of this card to " +
             Quoted(Marker("probe", "D")) +
             "\n"
             "  if i = 4 then set the script of this card to " +
             Quoted(Marker("probe", "E", true)) +
             "\n"
             "  if i = 5 then set the script of this card to " +
             Quoted(Marker("other", "O")) + "\nend change\n" + t_probe_s,
         "S,C,D,ES,S,\n"},
        {"behaviours set, their scripts changed, and taken away",
         "on change i\n"
         "  if i = 2 then set the behavior of button \"caller\" to the long id of button \"one\"\n"
         "  if i = 3 then set the behavior of button \"caller\" to the long id of button \"two\"\n"
         "  if i = 4 then set the script of button \"two\" to " +
             Quoted(Marker("probe", "3", true)) +
             "\n"
             "  if i = 5 then set the behavior of button \"caller\" to empty\nend change\n" + t_probe_s,
         "S,1,2,3S,S,\n"},
        {"front scripts inserted and removed",
         "on change i\n"
         "  if i = 2 then insert the script of button \"one\" into front\n"
         "  if i = 3 then remove the script of button \"one\" from front\n"
         "  if i = 4 then insert the script of button \"front\" into front\n"
         "  if i = 5 then remove the script of button \"front\" from front\nend change\n" + t_probe_s,
         "S,1,S,FS,S,\n"},
        {"a library started, stopped and started again",
         "on change i\n"
         "  if i = 2 or i = 4 then start using stack \"lib\"\n"
         "  if i = 3 or i = 5 then stop using stack \"lib\"\nend change\n",
         "x,L,x,L,x,\n"},
        {"a handler that appears on the path and goes again",
         "on change i\n"
         "  if i = 2 then set the script of this card to " +
             Quoted(Marker("probe", "K")) +
             "\n"
             "  if i = 3 then set the script of this card to empty\n"
             "  if i = 4 then set the script of this card to " +
             Quoted(Marker("probe", "M")) + "\nend change\n",
         "x,K,x,M,M,\n"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        // "one" answers without passing, "front" passes, "two" answers until
        // its script changes; the library's probe answers L.
        std::string t_body = "  global gOut\n"
                             "  create button \"caller\"\n  create button \"one\"\n  create button \"two\"\n"
                             "  create button \"front\"\n  create stack \"lib\"\n"
                             "  set the script of button \"one\" to " +
                             Quoted(Marker("probe", "1")) +
                             "\n"
                             "  set the script of button \"two\" to " +
                             Quoted(Marker("probe", "2")) +
                             "\n"
                             "  set the script of button \"front\" to " +
                             Quoted(Marker("probe", "F", true)) +
                             "\n"
                             "  set the script of stack \"lib\" to " +
                             Quoted(Marker("probe", "L")) +
                             "\n"
                             "  set the script of button \"caller\" to " +
                             Quoted(kCallerScript) +
                             "\n"
                             "  send \"run\" to button \"caller\"\n"
                             "  put gOut\n  quit 0\n";
        Outcome t_outcome = RunScript(StartUp(t_body, t_case.handlers));
        EXPECT_FALSE(t_outcome.timed_out);
        ExpectCleanRun(t_outcome, t_case.expected);
    }
}

// A literal message is sent as its text every time, parameters and all, and
// the message it names is looked up on each send.
TEST(CallPathChangesScript, LiteralMessagesAreSentAsWritten)
{
    Outcome t_outcome = RunScript(StartUp(
        "  global gOut\n"
        "  repeat with i = 1 to 3\n"
        "    if i = 2 then set the script of this card to " +
            Quoted("on ping a, b\n  global gOut\n  put \"c\" & a & b after gOut\nend ping\n") +
            "\n"
            "    if i = 3 then set the script of this card to empty\n"
            "    send \"ping\" to this card\n"
            "    send \"ping 7,8\" to this card\n"
            "    call \"ping 9\"\n"
            "    put \"|\" after gOut\n"
            "  end repeat\n"
            "  put gOut\n  quit 0\n",
        "on ping a, b\n  global gOut\n  put \"s\" & a & b after gOut\nend ping\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "ss78s9|cc78s9|ss78s9|\n");
}

// Literal parameters reach the handler as written, on every call, whatever
// the handler does with its copy and whatever numberFormat applies.
TEST(CallPathChangesScript, LiteralParametersArriveAsWritten)
{
    Outcome t_outcome = RunScript(StartUp(
        "  global gOut\n"
        "  repeat with i = 1 to 2\n"
        "    relay 2.50, \"x y\", 007, i\n"
        "    set the numberFormat to \"0.000\"\n"
        "    put relay(1e2, \"\", 3) after gOut\n"
        "  end repeat\n"
        "  put gOut\n  quit 0\n",
        "on relay a, b, c, d\n  global gOut\n  put a & \"|\" & b & \"|\" & c & \"|\" & d & \"|\" & the paramCount & \";\" after gOut\n"
        "  put 5 into a\n  put \"z\" after b\nend relay\n"
        "function relay a, b, c\n  put a + 1 into a\n  return a & \"/\" & b & \"/\" & c & \"/\" & param(3) & \";\"\nend relay\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "2.50|x y|007|1|4;101//3/3;2.50|x y|007|2|4;101//3/3;\n");
}

}  // namespace
