// Handler calls as scripts see them, where numbers travel unboxed and a call
// line keeps its parameter's number for the next call: the values each run
// sees, "it" and the result, by-reference slots, and send reaching the
// handler its text names each time. Run by the program.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

struct Case
{
    const char *name;
    // Runs inside startUp and has to leave its answer in tOut, because the loop below appends the
    // lines that put tOut and quit.
    const char *body;
    const char *handlers;
    const char *expected;
};

TEST(HandlerCallsScript, CallsSeeTheValuesTheirCallersGave)
{
    const Case kCases[] = {
        {"recursion with numbers computed on the call line",
         "  put fib(15) & comma & halves(4) into tOut\n",
         "function fib n\n  if n < 2 then return n\n  return fib(n - 1) + fib(n - 2)\nend fib\n"
         "function halves n\n  if n = 0 then return empty\n"
         "  return n / 2 & \"[\" & halves(n - 1) & \"]\" & n / 2\nend halves\n",
         "610,2[1.5[1[0.5[]0.5]1]1.5]2\n"},
        {"numbers returned read back under a numberFormat set after the store",
         "  put half(1) into x\n  put half(x) into y\n  put twice(2) into z\n"
         "  set the numberFormat to \"0.000\"\n  put x && y && z && half(3) into tOut\n",
         "function half n\n  return n / 2\nend half\nfunction twice n\n  return n * 2\nend twice\n",
         "0.500 0.250 4.000 1.500\n"},
        {"a parameter formatted under the callee's numberFormat",
         "  put fmt(1/4) & comma & fmt(3) & comma & 1/4 into tOut\n",
         "function fmt x\n  set the numberFormat to \"0.00\"\n  return x & empty\nend fmt\n",
         "0.25,3,0.25\n"},
        {"a loop variable passed on each round stays a number the loop counts on",
         "  repeat with i = 1 to 4\n    put keep(i, i / 4) after tOut\n  end repeat\n"
         "  put \"|\" & i after tOut\n",
         "function keep a, b\n  global gSum\n  add a to gSum\n  return gSum & \":\" & b & comma\nend keep\n",
         "1:0.25,3:0.5,6:0.75,10:1,|4\n"},
        {"each run keeps its own copy of a number the same line passed",
         "  global gKept\n  repeat with i = 1 to 3\n    remember i * 1.5\n  end repeat\n"
         "  put gKept[1] && gKept[2] && gKept[3] into tOut\n",
         "global gKept\non remember x\n  put x into gKept[the number of lines of the keys of gKept + 1]\n"
         "  put x + 1 into x\nend remember\n",
         "1.5 3 4.5\n"},
        {"by-reference parameters, whole and element",
         "  put 5 into v\n  put 7 into a[\"k\"]\n  bump v\n  bump a[\"k\"]\n  bump v\n"
         "  put v && a[\"k\"] into tOut\n",
         "on bump @p\n  add 1 to p\n  put p * 2 into p\nend bump\n", "26 16\n"},
        {"it starts empty in every run",
         "  global gOut\n  repeat 3 times\n    look\n  end repeat\n  put gOut && it into tOut\n",
         "global gOut\non look\n  put \"[\" & it & \"]\" after gOut\n  get \"x\"\nend look\n", "[][][] \n"},
        {"an error deep in the calls names each line and handler it passed",
         "  try\n    put outer(3) into tOut\n  catch e\n    put e into tOut\n  end try\n",
         "function inner x\n  put x - 2 into d\n  return x / d\nend inner\n"
         "function outer y\n  put y * 2 into z\n  return inner(y - 1) + z\nend outer\n",
         "153,12,10\n511,12,1\n241,12,1,inner\n353,0,0,stack \"kwxScript\"\n219,16,3,inner\n394,16,21\n"
         "511,16,3\n241,16,1,outer\n353,0,0,stack \"kwxScript\"\n219,3,5,outer\n465,3,5\n"},
        {"comparisons of a number parameter with text and numbers",
         "  put cmp(2) & cmp(\"2.0\") & cmp(\"a\") into tOut\n",
         "function cmp x\n  return (x < 10) & (x = 2) & (x is \"2\") & (x > \"1\") & comma\nend cmp\n",
         "truetruetruetrue,truetruetruetrue,falsefalsefalsetrue,\n"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        // Appending put tOut is why each expected text ends in a newline. The two added lines also
        // come before the handlers, so they count in the line numbers of the error row.
        Outcome t_outcome = RunScript(StartUp(std::string(t_case.body) + "  put tOut\n  quit 0\n", t_case.handlers));
        EXPECT_FALSE(t_outcome.timed_out);
        ExpectCleanRun(t_outcome, t_case.expected);
    }
}

TEST(HandlerCallsScript, SendReachesTheHandlerItsTextNamesEachTime)
{
    // The variable t is built in two steps and then edited in place or replaced, so one send line
    // meets different texts from round to round, while the literal send beside it must go on
    // reaching ping. A send that held on to the handler of an earlier round would give the wrong
    // letter from round 3 on.
    Outcome t_outcome = RunScript(StartUp(
        "  global gOut\n"
        "  put \"pi\" into t\n  put \"ng\" after t\n"
        "  repeat with i = 1 to 6\n"
        "    if i = 3 then put \"o\" into char 2 of t\n"
        "    if i = 4 then put \"ping 4,5\" into t\n"
        "    if i = 5 then put \"pong\" into t\n"
        "    send t to me\n"
        "    send \"ping\" to me\n"
        "  end repeat\n"
        "  put gOut\n  quit 0\n",
        "on ping a, b\n  global gOut\n  put \"i\" & a & b after gOut\nend ping\n"
        "on pong\n  global gOut\n  put \"o\" after gOut\nend pong\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // By rounds this reads ii, ii, oi, i45i, oi, oi. Round 3 turns ping into pong by its second
    // character, round 4 sends parameters along with the name, and the plain ping after it must
    // show none of them. Round 6 changes nothing and so repeats round 5.
    ExpectCleanRun(t_outcome, "iiiioii45ioioi\n");
}

}  // namespace
