// Arrays encoded in the form of stack files before 7.0, from scripts: the
// encoding goes through the engine's object streams and decodes back to the
// same array; a cut-off encoding is refused.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(LegacyArrayEncodingScript, AnEncodedArrayDecodesToItselfAndACutOneIsRefused)
{
    Outcome t_outcome = RunScript(StartUp("  put \"eins\" into tArray[\"a\"]\n"
                                          "  put 2 into tArray[\"b\"][\"c\"]\n"
                                          "  put arrayEncode(tArray, \"6.0\") into tData\n"
                                          // The legacy form's tag.
                                          "  put byteToNum(byte 1 of tData)\n"
                                          "  put arrayDecode(tData) into tBack\n"
                                          "  put tBack[\"a\"] && tBack[\"b\"][\"c\"] && the number of lines of "
                                          "the keys of tBack\n"
                                          "  try\n"
                                          "    get arrayDecode(byte 1 to 6 of tData)\n"
                                          "    put \"decoded\"\n"
                                          "  catch tError\n"
                                          "    put \"refused\" && item 1 of tError\n"
                                          "  end try\n"
                                          "  quit 0\n"));
    ExpectCleanRun(t_outcome, "5\neins 2 2\nrefused 223\n");
}

}  // namespace
