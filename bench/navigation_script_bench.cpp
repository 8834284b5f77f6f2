// Going between cards and locking the screen as whole processes: each
// workload runs as `runvane -ui <script>` beside `tclsh <script>` doing the
// nearest Tcl work, with each program's start-up alone measured in the same
// run.
#include "script-bench-support.h"

namespace
{

using bench::Workload;

const Workload kWorkloads[] = {
    {"Nothing", "", "", ""},
    // A hundred cards; every step closes one card and opens the next, both
    // messages handled by the stack's script.
    {"GoNextCard100K",
     "  global gOpened, gClosed\n  put 0 into gOpened\n  put 0 into gClosed\n"
     "  repeat 99 times\n    create card\n  end repeat\n"
     "  go to card 1\n"
     "  repeat 100000 times\n    go next card\n  end repeat\n",
     "on openCard\n  global gOpened\n  add 1 to gOpened\nend openCard\n"
     "on closeCard\n  global gClosed\n  add 1 to gClosed\nend closeCard\n",
     "set gOpened 0\nset gClosed 0\nset card 0\n"
     "proc openCard {} { global gOpened; incr gOpened }\n"
     "proc closeCard {} { global gClosed; incr gClosed }\n"
     "for {set i 0} {$i < 100000} {incr i} { closeCard; set card [expr {($card + 1) % 100}]; openCard }\n"},
    {"LockUnlockScreen1M", "  repeat 1000000 times\n    lock screen\n    unlock screen\n  end repeat\n", "",
     "set lock 0\nfor {set i 0} {$i < 1000000} {incr i} { incr lock; incr lock -1 }\n"},
};

[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
