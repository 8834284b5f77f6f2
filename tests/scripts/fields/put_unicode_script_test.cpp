// "put unicode" into fields from scripts, headless: UTF-16 data into, before
// and after a field's text or a chunk of it, and what it refuses.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Each put works on the text the one before it left, so the order of the statements matters for
// the counts and positions read back.
TEST(PutUnicodeScript, UTF16DataGoesIntoTheField)
{
    Outcome t_outcome = RunScript(StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create field \"F\"\n"
                                          "  put unicode uniEncode(\"caf\" & numToCodepoint(233)) into field \"F\"\n"
                                          "  put field \"F\" && codepointToNum(char 4 of field \"F\")\n"
                                          "  put unicode uniEncode(\"!\") after field \"F\"\n"
                                          "  put unicode uniEncode(\"<\") before field \"F\"\n"
                                          "  put unicode uniEncode(numToCodepoint(8364)) into char 2 of field \"F\"\n"
                                          "  put the number of chars of field \"F\" && "
                                          "codepointToNum(char 2 of field \"F\") && char 3 to -1 of field \"F\"\n"
                                          "  put unicode uniEncode(\"two\") into line 2 of field \"F\"\n"
                                          "  put line 2 of field \"F\"\n"
                                          "  quit 0\n"));
    // The é is expected as the single byte E9 in the output. Character 8364 is checked by its
    // number and is left out of the printed text, which starts at char 3.
    ExpectCleanRun(t_outcome, "caf\xE9 233\n6 8364 af\xE9!\ntwo\n");
}

// Each refused put stands in a try of its own, so that the script goes on to the next case and can
// print both texts at the end.
TEST(PutUnicodeScript, WhatItRefusesLeavesTheTextAsItWas)
{
    // An odd count of bytes is no UTF-16; only fields take unicode text.
    Outcome t_outcome = RunScript(StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create field \"F\"\n"
                                          "  create button \"B\"\n"
                                          "  put \"kept\" into field \"F\"\n"
                                          "  set the label of button \"B\" to \"label\"\n"
                                          "  try\n"
                                          "    put unicode \"abc\" into field \"F\"\n"
                                          "  catch tError\n"
                                          "    put \"refused\" && item 1 of tError\n"
                                          "  end try\n"
                                          "  try\n"
                                          "    put unicode uniEncode(\"x\") into button \"B\"\n"
                                          "  catch tError\n"
                                          "    put \"refused\" && item 1 of tError\n"
                                          "  end try\n"
                                          "  put field \"F\" && the label of button \"B\"\n"
                                          "  quit 0\n"));
    // "abc" is three bytes and fails for its odd count; the button fails although its data is
    // whole UTF-16. Both give error 766. A put that went through would skip its catch and leave
    // one "refused" line missing.
    ExpectCleanRun(t_outcome, "refused 766\nrefused 766\nkept label\n");
}

}  // namespace
