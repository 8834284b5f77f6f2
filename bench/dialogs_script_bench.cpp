// A thousand answers through a dialog stack that closes as it opens, beside a
// thousand sends of the same handler to the same stack; and buttons made from
// a changed template. The Tcl twins call a procedure that sets a global, and
// build a dict of the same properties per button.
#include "script-bench-support.h"

namespace
{

using bench::Workload;

#define DIALOG_STACK                                                                                                 \
    "  create script only stack \"Answer Dialog\"\n"                                                                \
    "  set the script of stack \"Answer Dialog\" to \"on openStack\" & return & \"set the dialogData to \" & "      \
    "quote & \"OK\" & quote & return & \"close this stack\" & return & \"end openStack\"\n"

const char *const kTclDialog = "proc openStack {} { set ::dialogdata OK; return $::dialogdata }\n"
                               "for {set i 0} {$i < 1000} {incr i} { set it [openStack] }\n";

const Workload kWorkloads[] = {
    {"AnswerThroughDialogStack1K", DIALOG_STACK "  repeat 1000 times\n    answer \"Weiter?\" with \"OK\"\n  end repeat\n",
     "", kTclDialog},
    {"SendToDialogStack1K",
     DIALOG_STACK "  repeat 1000 times\n    send \"openStack\" to stack \"Answer Dialog\"\n  end repeat\n", "",
     kTclDialog},
    {"CreateButtonsFromChangedTemplate10K",
     "  create stack \"B\"\n"
     "  set the defaultStack to \"B\"\n"
     "  set the width of the templateButton to 40\n"
     "  set the label of the templateButton to \"Weiter\"\n"
     "  repeat 10000 times\n    create button\n  end repeat\n",
     "",
     "for {set i 1} {$i <= 10000} {incr i} {\n"
     "  set buttons($i) [dict create id [expr {1002 + $i}] width 40 height 23 label Weiter visible true]\n"
     "}\n"},
};

#undef DIALOG_STACK

[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
