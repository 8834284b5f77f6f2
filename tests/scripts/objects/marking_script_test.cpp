// Marking and unmarking cards from scripts: one card, where, all.

#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::RunScript;
using script_run::StartUp;

// One run takes the three marks through every form, printing them after each change, so a line
// that goes wrong also upsets the ones after it. The label at the start of each printed line tells
// which form failed.
TEST(MarkingScript, UnmarkUndoesEachFormAndWhereNeverUnmarks)
{
    // "mark cards where false" matches no card and must leave the marks as they were, since the
    // where form only adds marks. The unmarking form likewise clears only the cards that match.
    std::string t_body = "  create card \"two\"\n"
                         "  create card \"three\"\n"
                         "  go to card 1\n"
                         "  mark all cards\n"
                         "  unmark card 2\n"
                         "  put \"card\" && the mark of card 1 && the mark of card 2 && the mark of card 3\n"
                         "  mark cards where false\n"
                         "  put \"none\" && the mark of card 1 && the mark of card 2 && the mark of card 3\n"
                         "  unmark cards where the short name of this card is \"three\"\n"
                         "  put \"where\" && the mark of card 1 && the mark of card 2 && the mark of card 3\n"
                         "  put \"current\" && the number of this card\n"
                         "  mark all cards\n"
                         "  unmark all cards\n"
                         "  put \"all\" && the mark of card 1 && the mark of card 2 && the mark of card 3\n"
                         "  try\n"
                         "    unmark this stack\n"
                         "  catch e\n"
                         "    put \"error\" && item 1 of line 1 of e\n"
                         "  end try\n"
                         "  quit\n";
    script_run::Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    // Marking all and unmarking card 2 gives true false true, which the false condition keeps.
    // Unmarking "three" turns just the last one false. "current 1" shows that testing "this card"
    // against each card leaves the script on card 1.
    EXPECT_EQ(t_run.out, "card true false true\n"
                         "none true false true\n"
                         "where true false false\n"
                         "current 1\n"
                         "all false false false\n"
                         "error 297\n");
}

}  // namespace
