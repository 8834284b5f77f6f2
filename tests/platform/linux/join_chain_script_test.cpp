// Chains of "&" and "&&" as scripts write them: numbers in the numberFormat
// of the moment, data joined as data, text beyond single bytes, and the
// join inside a loop that also appends.

#include "script-run-support.h"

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

}  // namespace
