// Chains of "&" and "&&" as scripts write them: numbers in the numberFormat
// of the moment, data joined as data, text beyond single bytes, and the
// join inside a loop that also appends.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(JoinChainScript, ChainsGiveTheJoinsOneAtATime)
{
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
    EXPECT_FALSE(t_outcome.timed_out);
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

// A chain of text written in the script and plain variables reads each
// variable in place: every kind of value must come out as a join of it alone
// gives it. Numbers computed and written, at the ends of 32 bits and beyond,
// negative zero, under numberFormats that pad or show decimals; text, wide
// text, data, booleans, a variable never set, an array, a parameter by
// reference; joined into a new text and after a variable.
TEST(JoinChainScript, ChainsOfVariablesGiveEachValueAsAJoinOfItAlone)
{
    Outcome t_outcome = RunScript(StartUp(
        "  put 7 + 0 into tWhole\n"
        "  put 7 into tWritten\n"
        "  put 2147483647 + 0 into tHigh\n"
        "  put -12 into tNeg\n"
        "  put 3000000000 + 0 into tBig\n"
        "  put -2147483648 + 0 into tLow\n"
        "  put 2.5 into tFrac\n"
        "  put 0 * -1 into tNegZero\n"
        "  put 1e16 + 0 into tHuge\n"
        "  put \"txt\" into tText\n"
        "  put numToCodepoint(960) & \"w\" into tWide\n"
        "  put numToByte(65) & numToByte(66) into tData\n"
        "  put (1 < 2) into tBool\n"
        "  put tWhole + 0.25 into tSum\n"
        "  put -5 + 0 into tSmallNeg\n"
        "  put \"<\" & tWritten & \"|\" & tHigh & \"|\" & tWhole & \"|\" & tNeg & \"|\" & tBig & \"|\" & tLow & \"|\" & tFrac & \"|\" & tNegZero & \"|\" & tHuge & \">\"\n"
        "  put tText && tWhole && tText & \",\" & tBool & \",\" & tNever & \",\" & tSum\n"
        "  put the length of (\"[\" & tWide & \"]\" & tWhole) && codepointToNum(char 2 of (\"[\" & tWide & \"]\" & tWhole))\n"
        "  put \"x\" & tData & \"y\" && the length of (\"x\" & tData & \"y\")\n"
        "  put tData & tData into tBoth\n"
        "  put (tBoth is strictly a binary string) && tBoth\n"
        "  set the numberFormat to \"000\"\n"
        "  put \"(\" & tSmallNeg & \"|\" & tWhole & \"|\" & tNeg & \"|\" & tFrac & \"|\" & tNegZero & \"|\" & tBig & \"|\" & tWritten & \"|\" & tHigh & \")\"\n"
        "  set the numberFormat to \"0.00\"\n"
        "  put \"(\" & tWhole & \"|\" & tNeg & \"|\" & tSum & \"|\" & tNegZero & \"|\" & tSmallNeg & \")\"\n"
        "  set the numberFormat to \"#.0##\"\n"
        "  put \"(\" & tWhole & \"|\" & tFrac & \"|\" & 1/3 & \")\"\n"
        "  set the numberFormat to \"0.######\"\n"
        "  put \"a\" into tOut\n"
        "  put \"<\" & tWhole & \">\" & tNeg && tFrac && tText & tBool after tOut\n"
        "  put \"|\" after tW\n"
        "  put \"|\" & tWide & tData after tW\n"
        "  put the length of tW && codepointToNum(char 3 of tW) && char 4 to 6 of tW\n"
        "  put \"|\" & tNever after tOut\n"
        "  put tOut\n"
        "  put tOut & \"!\" & tWhole into tOut\n"
        "  put tOut\n"
        "  put tWhole & \"-\" & tWhole after tWhole\n"
        "  put tWhole\n"
        "  put \"s\" & 1 into tArr[1]\n"
        "  put \"<\" & tArr & \">\" & 2\n"
        "  put \"p\" into tP\n"
        "  grow tP, 5\n"
        "  put tP\n"
        "  quit 0\n",
        "on grow @pText, pNum\n"
        "  put \"<\" & pNum & \">\" & pText after pText\n"
        "  put \"<\" & pNum & \">\" after pText\n"
        "end grow\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "<7|2147483647|7|-12|3000000000|-2147483648|2.5|0|10000000000000000>\n"
                              "txt 7 txt,true,tNever,7.25\n"
                              "5 960\n"
                              "xABy 4\n"
                              "true ABAB\n"
                              "(-05|007|-12|2.5|00|3000000000|7|2147483647)\n"
                              "(7.00|-12.00|7.25|0.00|-5.00)\n"
                              "(7.0|2.5|0.333)\n"
                              "6 960 wAB\n"
                              "a<7>-12 2.5 txttrue|tNever\n"
                              "a<7>-12 2.5 txttrue|tNever!7\n"
                              "77-7\n"
                              "<>2\n"
                              "p<5>p<5>\n");
}

// A join put into a variable that alone holds its text is written over that
// text in place. Nothing of that may show: not to a variable or an array
// element given the text before, not to reading it as a number, not over
// numbers, data or wide text, nor for texts longer than the string's room,
// for globals and parameters by reference, or under the numberFormat.
TEST(JoinChainScript, PlainChainsPutIntoAVariableLeaveEveryOtherHolderAsItWas)
{
    Outcome t_outcome = RunScript(StartUp(
        "  put \"v\" into n\n"
        "  put 1 + 1 into k\n"
        "  put \"start\" into x\n"
        "  put \"<\" & k & \">\" & n into x\n"
        "  put x into y\n"
        "  put \"[\" & k & \"]\" into x\n"
        "  put x && y\n"
        "  put \"a\" & n into tArr[1]\n"
        "  put tArr[1] into x\n"
        "  put \"b\" & n into x\n"
        "  put x && tArr[1]\n"
        "  put x & \"-\" & n into x\n"
        "  put x\n"
        "  put 2.5 * 1 into x\n"
        "  put \"<\" & n & \">\" into x\n"
        "  put x\n"
        "  put \"<\" & n & \">\" into tFresh\n"
        "  put tFresh\n"
        "  put numToByte(65) into x\n"
        "  put \"d\" & n into x\n"
        "  put x && the length of x\n"
        "  put \"c\" & n into x\n"
        "  put \"3\" & k into x\n"
        "  put x + 0 into tNum\n"
        "  put tNum && x\n"
        "  put 7 into x\n"
        "  put k & n into x\n"
        "  put x\n"
        "  put \"12\" into x\n"
        "  put k & k into x\n"
        "  put x + 1 && x\n"
        "  put numToCodepoint(960) into tWide\n"
        "  put \"w\" & tWide & n into x\n"
        "  put the length of x && codepointToNum(char 2 of x) && char 3 of x\n"
        "  put \"abcdefghijklmnopqrstuvwxyz0123456789\" into tLong\n"
        "  put tLong & tLong & tLong & n into x\n"
        "  put the length of x && char -2 to -1 of x\n"
        "  repeat 9\n"
        "    put tLong after tLonger\n"
        "  end repeat\n"
        "  put tLonger & k into x\n"
        "  put the length of x && char -1 of x\n"
        "  put n & k into x\n"
        "  put x\n"
        "  global gX\n"
        "  put \"g\" into gX\n"
        "  fillGlobal\n"
        "  put gX\n"
        "  put \"p\" into tP\n"
        "  fill tP\n"
        "  put tP\n"
        "  set the numberFormat to \"0.00\"\n"
        "  put 1 / 4 into tQ\n"
        "  put n & tQ into x\n"
        "  set the numberFormat to \"0.######\"\n"
        "  put x && n & tQ\n"
        "  quit 0\n",
        "on fillGlobal\n"
        "  global gX\n"
        "  put \"h\" & 1 into gX\n"
        "end fillGlobal\n"
        "on fill @pText\n"
        "  put \"q\" & 2 into pText\n"
        "end fill\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "[2] <2>v\n"
                              "bv av\n"
                              "bv-v\n"
                              "<v>\n"
                              "<v>\n"
                              "dv 2\n"
                              "32 32\n"
                              "2v\n"
                              "23 22\n"
                              "3 960 v\n"
                              "109 9v\n"
                              "325 2\n"
                              "v2\n"
                              "h1\n"
                              "q2\n"
                              "v0.25 v0.25\n");
}

}  // namespace
