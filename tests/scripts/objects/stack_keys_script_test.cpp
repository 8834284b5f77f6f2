// Whole scripts, headless, whose buttons take accelerators and mnemonics in
// an open stack and change or lose them while their entries are kept, and
// that set the tooltip settings.
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::ExpectCleanRun;
using script_run::Outcome;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

TEST(StackKeysScript, ButtonsKeepTheirKeysThroughChangesAndDeletion)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Quiz\"\n" +
            StartUp("  put the tooltipDelay\n"
                    "  set the tooltipDelay to 0\n"
                    "  put the tooltipDelay\n",
                    "on openStack\n"
                    "  create button \"Sichern\"\n"
                    "  set the label of it to \"Sichern\"\n"
                    "  set the mnemonic of button \"Sichern\" to 2\n"
                    "  set the acceleratorKey of button \"Sichern\" to \"s\"\n"
                    "  set the acceleratorModifiers of button \"Sichern\" to \"command\"\n"
                    "  set the tooltip of button \"Sichern\" to \"Speichert die Ergebnisse\"\n"
                    "  put the acceleratorKey of button \"Sichern\" && the acceleratorModifiers of button "
                    "\"Sichern\" && the mnemonic of button \"Sichern\"\n"
                    "  create button \"Drucken\"\n"
                    "  set the acceleratorKey of it to \"f5\"\n"
                    "  set the label of button \"Sichern\" to \"Speichern\"\n"
                    "  set the acceleratorKey of button \"Sichern\" to empty\n"
                    "  delete button \"Sichern\"\n"
                    "  put the number of buttons && the acceleratorKey of button 1\n"
                    "  create stack \"Zweiter\"\n"
                    "  set the defaultStack to \"Zweiter\"\n"
                    "  create button \"Weiter\"\n"
                    "  set the acceleratorKey of it to \"w\"\n"
                    "  go stack \"Zweiter\"\n"
                    "  delete stack \"Zweiter\"\n"
                    "  set the defaultStack to \"Quiz\"\n"
                    "  delete button \"Drucken\"\n"
                    "  put the number of buttons\n"
                    "  quit 0\n"
                    "end openStack\n"),
        nullptr, "quiz.kwxs", {"-u"});
    ExpectCleanRun(t_outcome, "500\n"
                              "0\n"
                              "s control 2\n"
                              "1 f5\n"
                              "0\n");
}

}  // namespace
