// 1,000,000 values through sin, sqrt, ln, round to two digits, statRound,
// abs and atan2, summed and printed, as whole processes beside tclsh doing
// the same with expr; each beside the same loop with no math in it.
#include "bench/script-bench-support.h"

namespace
{

using bench::Workload;

const Workload kWorkloads[] = {
    {"Nothing", "", "", ""},
    {"EmptyLoop1M",
     "  put 0 into s\n"
     "  repeat with i = 1 to 1000000\n"
     "    put i / 1000 into x\n"
     "    add x to s\n"
     "  end repeat\n"
     "  put s\n",
     "",
     "set s 0.0\n"
     "for {set i 1} {$i <= 1000000} {incr i} {\n"
     "  set x [expr {$i / 1000.0}]\n"
     "  set s [expr {$s + $x}]\n"
     "}\n"
     "puts $s\n"},
    {"MathFunctions1M",
     "  put 0 into s\n"
     "  repeat with i = 1 to 1000000\n"
     "    put i / 1000 into x\n"
     "    add sin(x) + sqrt(x) + ln(x) + round(x, 2) + statRound(x) + abs(x) + atan2(x, 1) to s\n"
     "  end repeat\n"
     "  put s\n",
     "",
     // Tcl has no half-to-even rounding: the same rule written out, for
     // the positive values here.
     "set s 0.0\n"
     "for {set i 1} {$i <= 1000000} {incr i} {\n"
     "  set x [expr {$i / 1000.0}]\n"
     "  set u [expr {$x + 0.5}]\n"
     "  set s [expr {$s + sin($x) + sqrt($x) + log($x) + round($x * 100) / 100.0 +"
     " (fmod($u, 2.0) == 1.0 ? $u - 1.0 : floor($u)) + abs($x) + atan2($x, 1)}]\n"
     "}\n"
     "puts $s\n"},
};

[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
