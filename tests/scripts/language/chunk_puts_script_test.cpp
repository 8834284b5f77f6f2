// Puts into the lines and items of a long text held in a variable, which
// the variable keeps editable in place: what they make, what reads see
// between them, and that no other holder of the text sees a change.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(ChunkPutsScript, PutsIntoLinesAndItemsOfALongTextChangeOnlyTheirChunk)
{
    Outcome t_outcome = RunScript(StartUp(
        "  set the caseSensitive to true\n"
        "  repeat with i = 1 to 1500\n"
        "    put \"a\" & i & \",b,c\" & return after t\n"
        "  end repeat\n"
        "  put t into tBefore\n"
        "  put \"x\" into line 5 of t\n"
        "  put \"y\" into item 2 of line 7 of t\n"
        "  put \"<\" before line 3 of t\n"
        "  put \">\" after item 1 of line 3 of t\n"
        "  put line 3 to 7 of t\n"
        "  put \"z\" into item 5 of line 8 of t\n"
        "  put \"end\" into line 1502 of t\n"
        "  put line 8 of t & \"|\" & line 1499 to -1 of t\n"
        "  put the number of lines of t && the length of t\n"
        "  put numToCodepoint(960) & numToCodepoint(8364) into item 1 of line 20 of t\n"
        "  put numToCodepoint(252) into item 3 of line 20 of t\n"
        "  put item 2 of line 20 of t && the length of line 20 of t && codepointToNum(char 1 of line 20 of t) && codepointToNum(item 3 of line 20 of t)\n"
        "  set the itemDelimiter to \";\"\n"
        "  put \"p\" into item 2 of line 21 of t\n"
        "  set the itemDelimiter to comma\n"
        "  put item 2 of line 21 of t && line 21 of t\n"
        "  set the lineDelimiter to comma\n"
        "  put \"q\" into line 2 of t\n"
        "  set the lineDelimiter to return\n"
        "  put line 1 of t\n"
        "  repeat with k = 30 to 40\n"
        "    put item 2 of line k of t & k into item 2 of line k of t\n"
        "  end repeat\n"
        "  put line 30 of t && line 40 of t\n"
        "  put t into tCopy\n"
        "  put \"w\" into line 30 of t\n"
        "  put \"v\" into item 1 of line 30 of tCopy\n"
        "  put line 30 of t && line 30 of tCopy && line 30 of tBefore\n"
        "  put line 31 of t into tArr[\"k\"]\n"
        "  put t into tArr[\"t\"]\n"
        "  put \"e\" into item 3 of line 31 of tArr[\"t\"]\n"
        "  put line 31 of tArr[\"t\"] && tArr[\"k\"] && line 31 of t\n"
        "  put \"m\" into line -2 of t\n"
        "  put line -3 to -1 of t\n"
        "  put the length of t && the number of items of t && offset(\"a1500\", t)\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "<a3>,b,c\n"
                              "a4,b,c\n"
                              "x\n"
                              "a6,b,c\n"
                              "a7,y,c\n"
                              "a8,b,c,,z|a1499,b,c\n"
                              "a1500,b,c\n"
                              "\n"
                              "end\n"
                              "1502 13897\n"
                              "b 6 960 252\n"
                              "b a21,b,c;p\n"
                              "a1,q,c\n"
                              "a30,b30,c a40,b40,c\n"
                              "w v,b30,c a30,b,c\n"
                              "a31,b31,e a31,b31,c a31,b31,c\n"
                              "a1500,b,c\n"
                              "m\n"
                              "end\n"
                              "13913 2999 13899\n");
}

// The same puts made to a variable and to an array element holding the same
// text, which changes as a string does: every chunk of every kind, padding,
// delimiters changed on the way, counted from the end; reads compared after
// each put, the whole texts now and then.
TEST(ChunkPutsScript, AVariablesTextChangesAsAnElementsDoes)
{
    // Here k runs from 1 to 1600 and j from 1 to 6, so some puts land past the 1500 rows or the
    // three items and must pad: round 41 gives k = 1518. Both do lines run in the same round with
    // the same i, j, k and delimiters, so the target is the one difference between them. The
    // delimiters change at rounds 25, 30 and 35 of each fifty and go back at 40.
    Outcome t_outcome = RunScript(StartUp(
        "  set the caseSensitive to true\n"
        "  repeat with i = 1 to 1500\n"
        "    put \"a\" & i & \",b,c d\" & return after t\n"
        "  end repeat\n"
        "  put t into tA[1]\n"
        "  put 0 into tTextsDiffer\n"
        "  put 0 into tReadsDiffer\n"
        "  repeat with i = 1 to 400\n"
        "    put (i * 37) mod 1600 + 1 into k\n"
        "    put i mod 6 + 1 into j\n"
        "    switch i mod 11\n"
        "      case 0\n"
        "        put \"put i into line k of TGT\" into tOp\n"
        "        break\n"
        "      case 1\n"
        "        put \"put i into item j of line k of TGT\" into tOp\n"
        "        break\n"
        "      case 2\n"
        "        put \"put empty into line k of TGT\" into tOp\n"
        "        break\n"
        "      case 3\n"
        "        put \"put quote & i before item j of line k of TGT\" into tOp\n"
        "        break\n"
        "      case 4\n"
        "        put \"put i & numToCodepoint(960) after line k of TGT\" into tOp\n"
        "        break\n"
        "      case 5\n"
        "        put \"put return & i into item 2 of line k of TGT\" into tOp\n"
        "        break\n"
        "      case 6\n"
        "        put \"put i into word 2 of line k of TGT\" into tOp\n"
        "        break\n"
        "      case 7\n"
        "        put \"put i into line k to k + 2 of TGT\" into tOp\n"
        "        break\n"
        "      case 8\n"
        "        put \"put comma & i into item j to j + 1 of line k of TGT\" into tOp\n"
        "        break\n"
        "      case 9\n"
        "        put \"put i into line -j of TGT\" into tOp\n"
        "        break\n"
        "      case 10\n"
        "        put \"put i into char j of item 2 of line k of TGT\" into tOp\n"
        "        break\n"
        "    end switch\n"
        "    if i mod 50 is 25 then set the itemDelimiter to \";\"\n"
        "    if i mod 50 is 30 then set the lineDelimiter to \"|\"\n"
        "    if i mod 50 is 35 then set the lineDelimiter to \"c d\"\n"
        "    if i mod 50 is 40 then\n"
        "      set the itemDelimiter to comma\n"
        "      set the lineDelimiter to return\n"
        "    end if\n"
        "    do replaceText(tOp, \"TGT\", \"t\")\n"
        "    do replaceText(tOp, \"TGT\", \"tA[1]\")\n"
        "    if item j of line k of t is not item j of line k of tA[1] then add 1 to tReadsDiffer\n"
        "    if line k to k + 3 of t is not line k to k + 3 of tA[1] then add 1 to tReadsDiffer\n"
        "    if i mod 40 is 0 and t is not tA[1] then add 1 to tTextsDiffer\n"
        "  end repeat\n"
        "  if t is not tA[1] then add 1 to tTextsDiffer\n"
        "  put tTextsDiffer && tReadsDiffer && the length of t && the number of lines of t\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The two zeros alone would also come out if neither put did anything, so the final length and
    // line count pin the result itself. Lines are counted by return here, because round 390 was
    // the last to restore the delimiters.
    ExpectCleanRun(t_outcome, "0 0 18685 1574\n");
}

}  // namespace
