// Choosing the tool by word, by name and through the property, and the
// templates that "create" and "reset" work with.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(ToolsScript, ChooseByWordOrNameTellsTheScript)
{
    Outcome t_outcome = RunScript(StartUp("  choose brush tool\n"
                                          "  put the tool\n"
                                          "  choose spray can\n"
                                          "  put the tool\n"
                                          "  choose round rect tool\n"
                                          "  put the tool\n"
                                          "  set the tool to \"pointer tool\"\n"
                                          "  put the tool\n"
                                          "  choose \"rec\"\n"
                                          "  put the tool\n"
                                          "  choose rectangle tool\n"
                                          "  repeat for each item tName in \"xy,Bru,ov\"\n"
                                          "    try\n"
                                          "      choose tName\n"
                                          "    catch e\n"
                                          "      put tName && item 1 of line 1 of e\n"
                                          "    end try\n"
                                          "  end repeat\n"
                                          "  put the tool\n"
                                          "  quit 0\n",
                                          "on newTool pName\n"
                                          "  put \"new\" && pName\n"
                                          "end newTool\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Choosing the tool in use again says nothing.
    ExpectCleanRun(t_outcome, "new brush\nbrush tool\n"
                              "new spray\nspray tool\n"
                              "new rounded rectangle\nrounded rectangle tool\n"
                              "new pointer\npointer tool\n"
                              "new rectangle\nrectangle tool\n"
                              "xy 61\nBru 61\nov 61\n"
                              "rectangle tool\n");
}

TEST(TemplatesScript, CreateCopiesTheTemplateAndResetRenewsIt)
{
    Outcome t_outcome = RunScript(StartUp("  create stack \"S\"\n"
                                          "  set the width of the templateButton to 222\n"
                                          "  set the label of the templateButton to \"Lab\"\n"
                                          "  create button \"a\"\n"
                                          "  put the width of button \"a\" && the label of button \"a\"\n"
                                          "  clone button \"a\"\n"
                                          "  put the label of it && the number of buttons\n"
                                          "  reset the templateButton\n"
                                          "  create button \"b\"\n"
                                          "  put the width of button \"b\" && \"[\" & the label of button \"b\" & \"]\"\n"
                                          "  set the textSize of the templateField to 33\n"
                                          "  create field \"f\"\n"
                                          "  put the textSize of field \"f\"\n"
                                          "  reset templateField\n"
                                          "  create field \"g\"\n"
                                          "  put \"[\" & the textSize of field \"g\" & \"]\"\n"
                                          "  set the lineSize of the templateGraphic to 5\n"
                                          "  create graphic\n"
                                          "  set the width of the templateScrollbar to 77\n"
                                          "  create scrollbar\n"
                                          "  set the width of the templateImage to 55\n"
                                          "  create image\n"
                                          "  put the lineSize of last graphic && the width of last scrollbar && "
                                          "the width of last image\n"
                                          "  reset the templateGraphic\n"
                                          "  reset the templateScrollbar\n"
                                          "  reset the templateImage\n"
                                          "  put the lineSize of the templateGraphic && "
                                          "(the width of the templateScrollbar is not 77) && "
                                          "(the width of the templateImage is not 55)\n"
                                          "  repeat for each item tType in \"field,graphic,image,scrollbar\"\n"
                                          "    do \"clone invisible last\" && tType\n"
                                          "    put word 1 of it && the visible of it & \"/\" after tClones\n"
                                          "  end repeat\n"
                                          "  put tClones && the number of fields && the number of graphics && "
                                          "the number of images && the number of scrollbars\n"
                                          "  set the rect of the templateEPS to 10,10,110,60\n"
                                          "  create eps \"Plakat\"\n"
                                          "  clone eps \"Plakat\"\n"
                                          "  put word 1 of it && the rect of it && the number of controls\n"
                                          "  reset the templateEPS\n"
                                          "  put the rect of the templateEPS is not \"10,10,110,60\"\n"
                                          "  create menu \"Datei\"\n"
                                          "  put word 1 of it && the style of it && the showName of it\n"
                                          "  set the scale of the templateVideoClip to 2\n"
                                          "  put the scale of the templateVideoClip\n"
                                          "  reset the templateVideoClip\n"
                                          "  put the scale of the templateVideoClip\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "222 Lab\nLab 2\n128 []\n33\n[]\n5 77 55\n1 true true\n"
                              "field false/graphic false/image false/scrollbar false/ 3 2 2 2\n"
                              "EPS 42,42,142,92 14\ntrue\n"
                              "button rectangle true\n2\n1\n");
}

}  // namespace
