// Global properties of the interface from scripts, headless: the default
// menu bar taken by a group's name or reference, and the system appearance.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(InterfaceGlobalsScript, TheDefaultMenubarTakesAGroup)
{
    Outcome t_outcome = RunScript(StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create group \"Menus\"\n"
                                          "  create button \"Plain\"\n"
                                          "  set the defaultMenubar to \"Menus\"\n"
                                          "  put the short name of the defaultMenubar\n"
                                          "  set the defaultMenubar to empty\n"
                                          "  put \"[\" & the defaultMenubar & \"]\"\n"
                                          // An object reference that names the group.
                                          "  set the defaultMenubar to the long id of group \"Menus\"\n"
                                          "  put the short name of the defaultMenubar\n"
                                          "  try\n"
                                          "    set the defaultMenubar to \"Nothing\"\n"
                                          "  catch tError\n"
                                          "    put \"refused\" && item 1 of tError\n"
                                          "  end try\n"
                                          // A button is no menu bar, and a refusal keeps the old one.
                                          "  try\n"
                                          "    set the defaultMenubar to the long id of button \"Plain\"\n"
                                          "  catch tError\n"
                                          "    put \"refused\" && item 1 of tError\n"
                                          "  end try\n"
                                          "  put the short name of the defaultMenubar\n"
                                          "  quit 0\n"));
    ExpectCleanRun(t_outcome, "Menus\n[]\nMenus\nrefused 455\nrefused 455\nMenus\n");
}

TEST(InterfaceGlobalsScript, TheSystemAppearanceReads)
{
    // Headless there is no platform setting: the appearance is light.
    Outcome t_outcome = RunScript(StartUp("  put the systemAppearance\n"
                                          "  quit 0\n"));
    ExpectCleanRun(t_outcome, "light\n");
}

}  // namespace
