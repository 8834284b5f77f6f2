// Chains of "&" and "&&" as scripts write them: numbers in the numberFormat
// of the moment, data joined as data, text beyond single bytes, and the
// join inside a loop that also appends.

#include "script-run-support.h"

namespace
{

using namespace script_run;

// Each test runs one script in the program and compares everything it printed, line by line, with
// the expected text. The scripts build strings with long joins, first on their own, then put after
// a variable, then put into one. The last two also keep a second holder of the old text, in
// another variable, an array element, a global or a reference parameter, and print it afterwards,
// so a join that wrote into shared text would show up as a changed line.
TEST(JoinChainScript, ChainsGiveTheJoinsOneAtATime)
{
    // The numberFormat changes twice between joins that use the same tA, so a number's text must
    // be made when the join runs and not when the number was stored. The bytes come in three
    // mixes: bytes alone, bytes that later meet text, and text that later meets a byte.
    Outcome t_outcome = RunScript(StartUp(
        "  put \"a\" & 1 && \"b\" & 2.5 & empty && \"c\"\n"
        "  put 1.5 * 1 into tA\n"
        "  set the numberFormat to \"0.000\"\n"
        "  put tA & \"|\" & 2 && tA * 2 & \"|\" & (tA + 1) & tA\n"
        "  set the numberFormat to \"0.#\"\n"
        "  put tA & \"|\" & tA * 3 && tA\n"
        "  put numToByte(65) & numToByte(66) & numToByte(67) into tD\n"
        "  put (tD is strictly a binary string) && tD && the length of tD\n"
        "  put numToByte(65) & numToByte(66) && \"c\" & numToCodepoint(960) & \"!\" into tT\n"
        "  put (tT is strictly a binary string) && char 1 to 4 of tT && the length of tT && "
        "codepointToNum(char 5 of tT)\n"
        "  put numToCodepoint(960) && \"x\" & numToCodepoint(960) & numToByte(66) & empty & empty into tU\n"
        "  put the length of tU && codepointToNum(char 1 of tU) && codepointToNum(char 4 of tU) && "
        "char 2 to 3 of tU & char 5 of tU\n"
        "  put empty & empty & empty into tE\n"
        "  put the length of tE\n"
        "  repeat with i = 1 to 3\n"
        "    put \"<\" & i & \">\" && i * 2 & \".\" after tL\n"
        "  end repeat\n"
        "  put tL\n"
        "  quit 0\n"));
    // The script ends itself with "quit 0", so running out of time means that it hung on the way.
    EXPECT_FALSE(t_outcome.timed_out);
    // Under "0.000" the stored 1.5 gives 1.500 and the sum gives 2.500, while the literal 2 keeps
    // its own text. Three joined bytes stay data; with a space and "c" added they are text, and
    // the wide character is the fifth of six. In the sixth line the double space is the separator
    // of "&&" followed by character 2, itself a space. In the loop the dot after each number is
    // the literal ".", not part of the number.
    ExpectCleanRun(t_outcome, "a1 b2.5 c\n"
                              "1.500|2 3.000|2.5001.500\n"
                              "1.5|4.5 1.5\n"
                              "true ABC 3\n"
                              "false AB c 6 960\n"
                              "5 960 960  xB\n"
                              "0\n"
                              "<1> 2.<2> 4.<3> 6.\n");
}

// A join put after a variable goes straight onto the variable's own text;
// none of that may show: not to the variable read while it grows, not to
// another variable or an array element holding the same text, not under a
// numberFormat set after a number was stored.
TEST(JoinChainScript, JoinsPutAfterAVariableLeaveEveryOtherHolderAsItWas)
{
    // Several joins here read the variable they append to, so their operand must be the text from
    // before the append. Appending x & "-" & 1 to "abab" has to give "abab" followed by "abab-1".
    // The same is done through a global inside a handler and through a reference parameter, where
    // the variable is reached by another route. The numberFormat is set once more before t is
    // printed, which must not change numbers already joined into it.
    Outcome t_outcome = RunScript(StartUp(
        "  put \"ab\" into x\n"
        "  put x after x\n"
        "  put x & \"-\" & 1 after x\n"
        "  put x\n"
        "  put \"ab\" into a\n"
        "  put a into b\n"
        "  put \"c\" & 1 after a\n"
        "  put a && b\n"
        "  put \"ab\" into tArr[1]\n"
        "  put tArr[1] into a\n"
        "  put \"x\" & 2 after a\n"
        "  put a into tArr[2]\n"
        "  put \"y\" & 3 after a\n"
        "  put a && tArr[1] && tArr[2]\n"
        "  put 1.5 * 1 into n\n"
        "  put \"<\" into t\n"
        "  put n & \">\" after t\n"
        "  set the numberFormat to \"0.00\"\n"
        "  put n & \"|\" & 7 after t\n"
        "  set the numberFormat to \"0.######\"\n"
        "  put t\n"
        "  global gT\n"
        "  put \"g\" into gT\n"
        "  addToGlobal\n"
        "  put gT\n"
        "  put \"p\" into t\n"
        "  grow t\n"
        "  put t\n"
        "  put \"x\" into t\n"
        "  put numToByte(66) into b1\n"
        "  put numToByte(67) into b2\n"
        "  put b1 & b2 after t\n"
        "  put t && the length of t\n"
        "  put numToCodepoint(233) into t\n"
        "  put \"u\" & numToCodepoint(960) & x after t\n"
        "  put the length of t && codepointToNum(char 3 of t) && char 4 to 5 of t\n"
        "  put \"w\" & 1 after tUnset\n"
        "  put \"v\" & 2 after tUnset\n"
        "  put tUnset\n"
        "  quit 0\n",
        "on addToGlobal\n"
        "  global gT\n"
        "  put gT & \"h\" after gT\n"
        "  put \"i\" & 1 after gT\n"
        "end addToGlobal\n"
        "on grow @pText\n"
        "  put pText & \"q\" after pText\n"
        "  put \"r\" & 2 after pText\n"
        "end grow\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // In the third line a has grown twice, yet tArr[1] still holds "ab" and tArr[2] the "abx2" it
    // was given between the two appends. In the fourth, n went in as 1.5 and later as 1.50, each
    // under the format of its own moment. The length of 13 is one character, "u", one wide
    // character and the ten of x. A variable never set before starts out empty, so only "w1v2" is
    // printed.
    ExpectCleanRun(t_outcome, "abababab-1\n"
                              "abc1 ab\n"
                              "abx2y3 ab abx2\n"
                              "<1.5>1.50|7\n"
                              "gghi1\n"
                              "ppqr2\n"
                              "xBC 3\n"
                              "13 960 ab\n"
                              "w1v2\n");
}

// A join put into a variable takes the variable's own string when nothing
// else holds it; another holder keeps the old text, no number read from the
// old text stays, and the variable may be an operand of the join itself.
TEST(JoinChainScript, JoinsPutIntoAVariableLeaveEveryOtherHolderAsItWas)
{
    // The cases go after what reusing a string could leave behind: a cached number, a longer old
    // text, wide characters, or the kind of the old contents. The loop over "lit" puts a literal
    // into the variable before joining over it, so the literal itself must survive for the second
    // pass. The loop over the items of t replaces t while it is being walked, so the walk must go
    // on over the old "a,b".
    Outcome t_outcome = RunScript(StartUp(
        "  put \"ab\" & 1 into a\n"
        "  put a into b\n"
        "  put a into tArr[1]\n"
        "  put \"c\" & 2 into a\n"
        "  put a && b && tArr[1]\n"
        "  put \"1\" & 2 into a\n"
        "  put a + 1 into c\n"
        "  put \"3\" & 4 into a\n"
        "  put a + 1 && c && (a is a number)\n"
        "  put \"x\" & \"\" into s\n"
        "  put s & s & \"-\" & s into s\n"
        "  put s\n"
        "  put \"abcdefgh\" & 1 into s\n"
        "  put \"q\" & 2 into s\n"
        "  put s && the length of s\n"
        "  put \"x\" & \"\" into k\n"
        "  repeat 9 times\n"
        "    put k & k into k\n"
        "  end repeat\n"
        "  put k & \"!\" into k\n"
        "  put the length of k && char -1 of k\n"
        "  put numToCodepoint(960) & \"a\" into u\n"
        "  put the length of u && codepointToNum(char 1 of u)\n"
        "  put \"b\" & 1 into u\n"
        "  put u && the length of u\n"
        "  put numToByte(65) & numToByte(66) into d\n"
        "  put (d is strictly a binary string) && d\n"
        "  put \"w\" & 1 into tUnset\n"
        "  put tUnset\n"
        "  repeat with i = 1 to 2\n"
        "    put \"lit\" into a\n"
        "    put \"k\" & i into a\n"
        "    put \"lit\" & a after tLits\n"
        "  end repeat\n"
        "  put tLits\n"
        "  put \"a,b\" into t\n"
        "  repeat for each item i in t\n"
        "    put \"z\" & i into t\n"
        "  end repeat\n"
        "  put t\n"
        "  global gT\n"
        "  put \"g\" into gT\n"
        "  joinIntoGlobal\n"
        "  put gT\n"
        "  put \"p\" & 1 into t\n"
        "  joinInto t\n"
        "  put t\n"
        "  quit 0\n",
        "on joinIntoGlobal\n"
        "  global gT\n"
        "  put gT & \"h\" into gT\n"
        "end joinIntoGlobal\n"
        "on joinInto @pText\n"
        "  put pText & \"q\" & pText into pText\n"
        "end joinInto\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "c2 ab1 ab1\n"
                              "35 13 true\n"
                              "xx-x\n"
                              "q2 2\n"
                              "513 !\n"
                              "2 960\n"
                              "b1 2\n"
                              "true AB\n"
                              "w1\n"
                              "litk1litk2\n"
                              "zb\n"
                              "gh\n"
                              "p1qp1\n");
}

}  // namespace
