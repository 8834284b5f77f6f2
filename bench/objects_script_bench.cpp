// Object creation, deletion and lookup as whole processes beside tclsh: the
// nearest Tcl work is a dict per card kept in an array, and "info exists"
// for the lookup. Each program's start-up alone is measured in the same run.
#include "script-bench-support.h"

namespace
{

using bench::Workload;

const Workload kWorkloads[] = {
    {"Nothing", "", "", ""},
    {"CreateDeleteCards10K",
     "  repeat 10000 times\n    create card\n  end repeat\n"
     "  repeat 10000 times\n    delete card 2\n  end repeat\n",
     "",
     "for {set i 1} {$i <= 10000} {incr i} { set cards($i) [dict create name card$i id [expr {1002 + $i}]] }\n"
     "for {set i 1} {$i <= 10000} {incr i} { unset cards($i) }\n"},
    {"ExistsCardId1M",
     "  put the id of card 1 into n\n"
     "  repeat 1000000 times\n    put exists(card id n) into e\n  end repeat\n",
     "",
     "set n 1002\nset cards($n) [dict create name card1 id $n]\n"
     "for {set i 1} {$i <= 1000000} {incr i} { set e [info exists cards($n)] }\n"},
};

[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
