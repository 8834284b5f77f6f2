// Script speed as whole processes: each workload runs as `runvane -ui
// <script>` beside `tclsh <script>` doing the same work, and each program's
// start-up alone is measured in the same run, so the difference is the work.
#include "script-bench-support.h"

namespace
{

using bench::Workload;

// A megabyte of text: 100,000 lines (or items) of ten bytes each.
#define KWX_MAKE_LINES                                                                                        \
    "  repeat 100000 times\n"                                                                                 \
    "    put \"abcdefghi\" & return after t\n"                                                                \
    "  end repeat\n"
#define KWX_MAKE_ITEMS                                                                                        \
    "  repeat 100000 times\n"                                                                                 \
    "    put \"abcdefghi,\" after t\n"                                                                        \
    "  end repeat\n"
#define TCL_MAKE_LINES "set t [string repeat \"abcdefghi\\n\" 100000]\n"
#define TCL_MAKE_ITEMS "set t [string repeat \"abcdefghi,\" 100000]\n"

const Workload kWorkloads[] = {
    {"Nothing", "", "", ""},
    {"Fib25", "  put fib(25) into r\n",
     "function fib n\n  if n < 2 then return n\n  return fib(n - 1) + fib(n - 2)\nend fib\n",
     "proc fib n { if {$n < 2} { return $n }; return [expr {[fib [expr {$n - 1}]] + [fib [expr {$n - 2}]]}] }\n"
     "set r [fib 25]\n"},
    {"CommandCalls1M", "  repeat with i = 1 to 1000000\n    noop\n  end repeat\n", "on noop\nend noop\n",
     "proc noop {} {}\nfor {set i 1} {$i <= 1000000} {incr i} { noop }\n"},
    {"SendPing1M", "  repeat with i = 1 to 1000000\n    send \"ping\" to this card\n  end repeat\n",
     "on ping\nend ping\n", "proc ping {} {}\nfor {set i 1} {$i <= 1000000} {incr i} { ping }\n"},
    {"TwoParameterCalls1M", "  repeat with i = 1 to 1000000\n    twoParams i, 2\n  end repeat\n",
     "on twoParams a, b\nend twoParams\n",
     "proc twoParams {a b} {}\nfor {set i 1} {$i <= 1000000} {incr i} { twoParams $i 2 }\n"},
    {"PutsReadBack1M", "  repeat with i = 1 to 1000000\n    put i into x\n    put x into y\n  end repeat\n", "",
     "for {set i 1} {$i <= 1000000} {incr i} { set x $i; set y $x }\n"},
    {"Do100K", "  repeat with i = 1 to 100000\n    do \"put 1 into z\"\n  end repeat\n", "",
     "for {set i 1} {$i <= 100000} {incr i} { eval {set z 1} }\n"},
    {"ForEachLine1MB",
     KWX_MAKE_LINES "  put 0 into n\n  repeat for each line l in t\n    add the length of l to n\n  end repeat\n", "",
     TCL_MAKE_LINES "set n 0\nforeach l [split $t \"\\n\"] { incr n [string length $l] }\n"},
    {"ForEachItem1MB",
     KWX_MAKE_ITEMS "  put 0 into n\n  repeat for each item l in t\n    add the length of l to n\n  end repeat\n", "",
     TCL_MAKE_ITEMS "set n 0\nforeach l [split $t ,] { incr n [string length $l] }\n"},
    {"ItemOfEach10K",
     "  repeat 10000 times\n    put \"abcdefghi,\" after t\n  end repeat\n"
     "  repeat with i = 1 to 10000\n    put item i of t into x\n  end repeat\n",
     "",
     "set t [string repeat \"abcdefghi,\" 10000]\n"
     "for {set i 0} {$i < 10000} {incr i} { set x [lindex [split $t ,] $i] }\n"},
    {"OffsetContains1MB",
     KWX_MAKE_LINES "  repeat 100 times\n    put offset(\"zz\", t) into o\n    put t contains \"zz\" into c\n"
                    "  end repeat\n",
     "",
     TCL_MAKE_LINES "for {set i 0} {$i < 100} {incr i} { set o [string first zz $t]; set c [expr {$o >= 0}] }\n"},
    {"Properties1M",
     "  repeat with i = 1 to 1000000\n    set the cX of this card to i\n    put the cX of this card into y\n"
     "    set the textSize of this card to 12\n    put the textSize of this card into y\n"
     "    put the itemDelimiter into d\n  end repeat\n",
     "",
     "for {set i 1} {$i <= 1000000} {incr i} { set a(cX) $i; set y $a(cX); set a(ts) 12; set y $a(ts); "
     "set d $a(cX) }\n"},
};

[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
