// A field's text reached by script as whole processes: `char i` and
// `put … into line i` of a field of 1,000 and of 10,000 lines, each line
// once, beside tclsh doing the same to the same text as a string and as a
// list of lines; the fill alone is measured too, so that the time per access
// as the field grows is (access - fill) / lines.
#include "script-bench-support.h"

#include <string>

namespace
{

using bench::Workload;

#define FILL(N)                                                                                                       \
    "  create stack \"B\"\n"                                                                                          \
    "  set the defaultStack to \"B\"\n"                                                                               \
    "  create field \"F\"\n"                                                                                          \
    "  put empty into t\n"                                                                                            \
    "  repeat with i = 1 to " #N "\n"                                                                                 \
    "    put \"line number \" & i & return after t\n"                                                                 \
    "  end repeat\n"                                                                                                  \
    "  put t into field \"F\"\n"

#define TCL_FILL(N)                                                                                                   \
    "set t \"\"\n"                                                                                                    \
    "for {set i 1} {$i <= " #N "} {incr i} { append t \"line number $i\\n\" }\n"

// Characters spread over the whole text: every sixteenth.
#define CHARS(N)                                                                                                      \
    "  repeat with i = 1 to " #N "\n"                                                                                 \
    "    get char (i * 16) of field \"F\"\n"                                                                          \
    "  end repeat\n"
#define TCL_CHARS(N) "for {set i 1} {$i <= " #N "} {incr i} { set c [string index $t [expr {$i * 16 - 1}]] }\n"

#define LINES(N)                                                                                                      \
    "  repeat with i = 1 to " #N "\n"                                                                                 \
    "    put \"x\" into line i of field \"F\"\n"                                                                      \
    "  end repeat\n"
#define TCL_LINES(N)                                                                                                  \
    "set l [split $t \\n]\n"                                                                                          \
    "for {set i 0} {$i < " #N "} {incr i} { lset l $i x }\n"                                                          \
    "set t [join $l \\n]\n"

const Workload kWorkloads[] = {
    {"Fill1K", FILL(1000), "", TCL_FILL(1000)},
    {"CharOfField1K", FILL(1000) CHARS(1000), "", TCL_FILL(1000) TCL_CHARS(1000)},
    {"PutIntoLine1K", FILL(1000) LINES(1000), "", TCL_FILL(1000) TCL_LINES(1000)},
    {"Fill10K", FILL(10000), "", TCL_FILL(10000)},
    {"CharOfField10K", FILL(10000) CHARS(10000), "", TCL_FILL(10000) TCL_CHARS(10000)},
    {"PutIntoLine10K", FILL(10000) LINES(10000), "", TCL_FILL(10000) TCL_LINES(10000)},
};

#undef FILL
#undef TCL_FILL
#undef CHARS
#undef TCL_CHARS
#undef LINES
#undef TCL_LINES

[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
