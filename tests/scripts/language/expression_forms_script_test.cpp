// Forms of expressions as users write them, run by the program: keyed
// properties, a function call as the source of filter, value() in another
// object's context; and what a script that does not parse leaves on
// standard error.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Keyed custom properties (the word names the set, the key the property),
// custom property sets, a getProp and a setProp handler given the key, and
// the index of a built-in property.
TEST(ExpressionFormsScript, KeyedProperties)
{
    Outcome t_outcome = RunScript(
        "script \"Keys\"\n" +
        StartUp("  create card \"cp\"\n"
                "  set the extra[\"c\"] of card \"cp\" to \"sea\"\n"
                "  set the extra[\"d\"] of card \"cp\" to \"dune\"\n"
                "  put the extra[\"c\"] of card \"cp\"\n"
                "  put the customKeys[\"extra\"] of card \"cp\"\n"
                "  put the customPropertySets of card \"cp\"\n"
                "  put the extra[\"none\"] of card \"cp\" is empty\n"
                "  set the script of card \"cp\" to \"getProp watched[pKey]\" & return & "
                "\"  return pKey & \" & quote & \"!\" & quote & return & \"end watched\" & return & "
                "\"setProp watched[pKey] pValue\" & return & \"  put pKey && pValue\" & return & "
                "\"end watched\"\n"
                "  put the watched[\"k\"] of card \"cp\"\n"
                "  set the watched[\"k\"] of card \"cp\" to 7\n"
                "  create group \"g\"\n"
                "  set the textStyle[\"bold\"] of group \"g\" to true\n"
                "  put the textStyle[\"bold\"] of group \"g\" && the textStyle[\"italic\"] of group \"g\"\n"
                "  put the textStyle of group \"g\"\n"
                "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "sea\n"
                             "c\nd\n"
                             "extra\n"
                             "true\n"
                             "k!\n"
                             "k 7\n"
                             "true false\n"
                             "bold\n");
}

// A keyed form in a handler that never runs still parses, and a malformed
// key is a parse error, never a hang.
TEST(ExpressionFormsScript, KeyedFormsParseWithoutRunning)
{
    Outcome t_outcome = RunScript("script \"Keys\"\n" +
                                  StartUp("  put \"started\"\n  quit 0\n",
                                          "on neverRun\n"
                                          "  put the extra[\"c\"] of card \"cp\"\n"
                                          "  put the customKeys[\"extra\"] of this card\n"
                                          "  put the textStyle[\"bold\"] of me\n"
                                          "end neverRun\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, "started\n");
    EXPECT_EQ(t_outcome.status, 0);

    Outcome t_bad = RunScript(StartUp("  put the extra[\"c\" of this card\n  quit 0\n"));
    EXPECT_FALSE(t_bad.timed_out);
    EXPECT_NE(t_bad.error.find("Script parsing error at line 2"), std::string::npos) << t_bad.error;
}

TEST(ExpressionFormsScript, FilterOfAFunctionCallGoesIntoIt)
{
    Outcome t_outcome = RunScript("script \"Filter\"\n" +
                                  StartUp("  filter items of someList() with \"x*\"\n"
                                          "  put it\n"
                                          "  do \"filter lines of someList() without \" & quote & \"y*\" & quote\n"
                                          "  put it\n"
                                          "  quit 0\n",
                                          "function someList\n  return \"xa,b,xc\"\nend someList\n"));
    ExpectCleanRun(t_outcome, "xa,xc\nxa,b,xc\n");
}

// value(expr, object) runs in the object's context: its handlers answer.
TEST(ExpressionFormsScript, ValueInAnObjectSeesItsHandlers)
{
    Outcome t_outcome = RunScript(
        "script \"Values\"\n" +
        StartUp("  create card \"c2\"\n"
                "  set the script of card \"c2\" to \"local sCount\" & return & \"function cardFn\" & return & "
                "\"  return the short name of me\" & return & \"end cardFn\" & return & "
                "\"on setCount\" & return & \"  put 7 into sCount\" & return & \"end setCount\"\n"
                "  put value(\"cardFn()\", card \"c2\")\n"
                "  put value(\"the short name of me\", card \"c2\")\n"
                "  send \"setCount\" to card \"c2\"\n"
                "  put \"mine\" into sCount\n"
                "  put value(\"sCount + 1\", card \"c2\")\n"
                "  try\n"
                "    put value(\"cardFn()\")\n"
                "  catch e\n"
                "    put \"not here\"\n"
                "  end try\n"
                "  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "c2\nc2\n8\nnot here\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// A script-only stack whose script does not parse says so on standard
// error, then starts as a stack without handlers.
TEST(ExpressionFormsScript, ScriptThatDoesNotParseIsReported)
{
    Outcome t_outcome = RunScript("script \"Broken\"\non startUp\n  put 1\n  if\nend startUp\n",
                                  "Script parsing error");
    EXPECT_NE(t_outcome.error.find(": Script parsing error at line 3, column "), std::string::npos)
        << t_outcome.error;
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, "");
}

}  // namespace
