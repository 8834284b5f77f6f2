// Background editing and the selection, headless: the card's selected
// objects are let go when editing starts, and the background is in hand
// under the pointer tool once it stops.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(BackgroundEditingSelectionScript, EditingLetsTheSelectionGoAndEndsWithTheGroupSelected)
{
    // Background editing needs the stack open: it runs once the card opens.
    Outcome t_outcome = RunScript("on openCard\n"
                                  "  create group \"bg\"\n"
                                  "  create button \"inner\" in group \"bg\"\n"
                                  "  create button \"B\"\n"
                                  "  choose pointer tool\n"
                                  "  select button \"B\"\n"
                                  "  put \"before\" && the short name of the selectedObject\n"
                                  "  start editing group \"bg\"\n"
                                  "  put \"editing [\" & the selectedObjects & \"]\"\n"
                                  "  select button \"inner\"\n"
                                  "  stop editing\n"
                                  "  put the short name of the selectedObject into tName\n"
                                  "  put the selectedObjects into tList\n"
                                  "  put \"after\" && tName && the number of lines of tList && "
                                  "the selected of button \"B\"\n"
                                  // Under the browse tool nothing is selected after.
                                  "  choose browse tool\n"
                                  "  select empty\n"
                                  "  start editing group \"bg\"\n"
                                  "  stop editing\n"
                                  "  put \"browse [\" & the selectedObjects & \"]\"\n"
                                  "  quit 0\n"
                                  "end openCard\n");
    ExpectCleanRun(t_outcome, "before B\nediting []\nafter bg 1 false\nbrowse []\n");
}

}  // namespace
