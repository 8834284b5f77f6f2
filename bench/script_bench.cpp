// Script speed as whole processes: each workload runs as `runvane -ui
// <script>` beside `tclsh <script>` doing the same work, and each program's
// start-up alone is measured in the same run, so the difference is the work.
// One run covers a language's bread and butter: loops, calls, strings,
// arrays, chunks, patterns, sorting, filtering and reading a file by lines;
// puts into chunks of a text, calls by reference, format and matchText.
#include "script-bench-support.h"

#include <string>

namespace
{

using bench::Workload;

// A megabyte of text: 100,000 lines (or items) of ten bytes each.
#define KWX_MAKE_LINES                                                                                        \
    "  repeat 100000 times\n"                                                                                 \
    "    put \"abcdefghi\" & return after t\n"                                                                \
    "  end repeat\n"
// Like its neighbours, this is a bare run of string literals, so a row writes it straight before
// the rest of its body with no comma between them; a comma would end the field there and push the
// remaining text into the handlers. The text starts from an unset t, which the first put creates,
// and it ends in a comma after the last item.
#define KWX_MAKE_ITEMS                                                                                        \
    "  repeat 100000 times\n"                                                                                 \
    "    put \"abcdefghi,\" after t\n"                                                                        \
    "  end repeat\n"
// 100,000 lines each holding a number below a million.
#define KWX_MAKE_NUMBERS                                                                                      \
    "  repeat 100000 times\n"                                                                                 \
    "    put random(1000000) & return after t\n"                                                              \
    "  end repeat\n"                                                                                          \
    "  delete the last char of t\n"
// The range is 1 to 1000000: a rand() of 0 gives 1, and one just under 1 gives 1000000. Joining
// leaves no newline after the last number, which matches the deletion of the last char in the
// runvane form; a trailing one would make split yield an empty element that lsort -integer
// rejects. Each program draws its own numbers, so the two texts differ and the rows that use them
// compare no results. The doubled backslash leaves \n for Tcl to read, while the single one ends
// the command.
#define TCL_MAKE_NUMBERS                                                                                      \
    "set l {}\nfor {set i 0} {$i < 100000} {incr i} { lappend l [expr {int(rand() * 1000000) + 1}] }\n"      \
    "set t [join $l \"\\n\"]\n"
// Tcl runs the work inside a proc, as runvane runs it inside a handler: both
// with local variables.
#define TCL_MAIN(body) "proc main {} {\n" body "}\nmain\n"
// Built the same way in Tcl: a piece at a time.
#define TCL_MAKE_LINES "for {set i 0} {$i < 100000} {incr i} { append t \"abcdefghi\\n\" }\n"
// append creates t on first use, so nothing has to set it beforehand. Splitting the result at
// commas gives 100,001 elements, the last one empty because of the final comma; in ForEachItem1MB
// that element adds 0, so n still ends at 900,000.
#define TCL_MAKE_ITEMS "for {set i 0} {$i < 100000} {incr i} { append t \"abcdefghi,\" }\n"

// Each row gives all four fields in order, with "" where a script has no handlers: leaving it out
// would move the Tcl text into the handlers and leave tcl null, which RunWorkload then turns into
// a std::string. A body that isn't empty has to end in a newline, since "quit 0" or "exit 0" is
// appended directly to it. The name also becomes the script's file name, so it can't hold a slash.
// "Nothing" runs just that appended exit, which makes it the start-up time to subtract from the
// other rows. No row here checks its answer, so a wrong result with status 0 would still be timed.
const Workload kWorkloads[] = {
    {"Nothing", "", "", ""},
    {"Fib25", "  put fib(25) into r\n",
     "function fib n\n  if n < 2 then return n\n  return fib(n - 1) + fib(n - 2)\nend fib\n",
     "proc fib n { if {$n < 2} { return $n }; return [expr {[fib [expr {$n - 1}]] + [fib [expr {$n - 2}]]}] }\n"
     TCL_MAIN("set r [fib 25]\n")},
    {"CommandCalls1M", "  repeat with i = 1 to 1000000\n    noop\n  end repeat\n", "on noop\nend noop\n",
     "proc noop {} {}\n" TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { noop }\n")},
    {"SendPing1M", "  repeat with i = 1 to 1000000\n    send \"ping\" to this card\n  end repeat\n",
     "on ping\nend ping\n", "proc ping {} {}\n" TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { ping }\n")},
    {"TwoParameterCalls1M", "  repeat with i = 1 to 1000000\n    twoParams i, 2\n  end repeat\n",
     "on twoParams a, b\nend twoParams\n",
     "proc twoParams {a b} {}\n" TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { twoParams $i 2 }\n")},
    {"PutsReadBack1M", "  repeat with i = 1 to 1000000\n    put i into x\n    put x into y\n  end repeat\n", "",
     TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { set x $i; set y $x }\n")},
    {"Do100K", "  repeat with i = 1 to 100000\n    do \"put 1 into z\"\n  end repeat\n", "",
     TCL_MAIN("for {set i 1} {$i <= 100000} {incr i} { eval {set z 1} }\n")},
    {"ForEachLine1MB",
     KWX_MAKE_LINES "  put 0 into n\n  repeat for each line l in t\n    add the length of l to n\n  end repeat\n", "",
     TCL_MAIN(TCL_MAKE_LINES "set n 0\nforeach l [split $t \"\\n\"] { incr n [string length $l] }\n")},
    {"ForEachItem1MB",
     KWX_MAKE_ITEMS "  put 0 into n\n  repeat for each item l in t\n    add the length of l to n\n  end repeat\n", "",
     TCL_MAIN(TCL_MAKE_ITEMS "set n 0\nforeach l [split $t ,] { incr n [string length $l] }\n")},
    {"ItemOfEach10K",
     "  repeat 10000 times\n    put \"abcdefghi,\" after t\n  end repeat\n"
     "  repeat with i = 1 to 10000\n    put item i of t into x\n  end repeat\n",
     "",
     // A Tcl user splits the text into a list once and indexes the list.
     TCL_MAIN("set t [string repeat \"abcdefghi,\" 10000]\nset l [split $t ,]\n"
              "for {set i 0} {$i < 10000} {incr i} { set x [lindex $l $i] }\n")},
    {"OffsetContains1MB",
     KWX_MAKE_LINES "  repeat 100 times\n    put offset(\"zz\", t) into o\n    put t contains \"zz\" into c\n"
                    "  end repeat\n",
     "",
     TCL_MAIN(TCL_MAKE_LINES "for {set i 0} {$i < 100} {incr i} { set o [string first zz $t]; set c [expr {$o >= 0}] }\n")},
    {"Properties1M",
     "  repeat with i = 1 to 1000000\n    set the cX of this card to i\n    put the cX of this card into y\n"
     "    set the textSize of this card to 12\n    put the textSize of this card into y\n"
     "    put the itemDelimiter into d\n  end repeat\n",
     "",
     TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { set a(cX) $i; set y $a(cX); set a(ts) 12; set y $a(ts); "
              "set d $a(cX) }\n")},
};

// 100,000 lines of 100 bytes each, numbered.
const std::string &NumberedLinesFile()
{
    // Written on the first call and kept, so the later calls that build the two scripts below get
    // the same path without writing again. Those strings are built during static initialisation,
    // so the file is made whichever benchmarks are then chosen to run. A function-local static is
    // ready at whatever point the first caller needs it.
    static const std::string s_path = [] {
        std::string t_text;
        // 100,000 lines of 100 bytes, so the text is built without growing its buffer.
        t_text.reserve(10000000);
        for (int i = 0; i < 100000; i++)
        {
            // At most five digits, as i stops at 99999. The padding below relies on the number
            // being no longer than 99 characters, because the subtraction is unsigned and would
            // wrap.
            std::string t_number = std::to_string(i);
            // For i = 42 this is 2 digits, 97 dots and a newline: 100 bytes. No line is blank, so
            // the runvane loop, which stops at the first empty read, doesn't stop early on one.
            t_text += t_number + std::string(99 - t_number.size(), '.') + '\n';
        }
        // Shares the temporary folder with the generated scripts and the peak memory file, so the
        // name must differ from theirs. WriteFile aborts the program if the file can't be written
        // in full.
        return bench::WriteFile("numbered.txt", t_text);
    }();
    return s_path;
}

// Has to be defined before kEveryday, which stores its c_str(): within one file, such objects are
// initialised in the order they are defined. The pointer stays good because the string is const
// and lives as long as the program. A count other than 100,000 quits with status 1, which
// RunWorkload reports as an error in place of a time.
const std::string s_read_lines = "  open file \"" + NumberedLinesFile() +
                                 "\" for read\n  put 0 into n\n  repeat forever\n"
                                 "    read from file \"" + NumberedLinesFile() + "\" until return\n"
                                 "    if it is empty then exit repeat\n    add 1 to n\n  end repeat\n"
                                 "  close file \"" + NumberedLinesFile() + "\"\n  if n is not 100000 then quit 1\n";
// The proc is spelled out because TCL_MAIN joins string literals and the path is known only at run
// time. gets returns -1 at the end of the file but 0 for an empty line, hence the test for >= 0.
// The "exit 1" ends tclsh before it reaches the "exit 0" that RunWorkload appends.
const std::string s_read_lines_tcl = "proc main {} {\nset f [open \"" + NumberedLinesFile() +
                                     "\" r]\nset n 0\nwhile {[gets $f l] >= 0} { incr n }\nclose $f\n"
                                     "if {$n != 100000} { exit 1 }\n}\nmain\n";

// Everyday work beside Tcl, as each language's users write it: in a handler
// and in a proc, with local variables.
const Workload kEveryday[] = {
    {"CountingLoop3M", "  put 0 into s\n  repeat with i = 1 to 3000000\n    add i to s\n  end repeat\n", "",
     TCL_MAIN("set s 0\nfor {set i 1} {$i <= 3000000} {incr i} { incr s $i }\n")},
    {"Fib27", "  put fib(27) into r\n",
     "function fib n\n  if n < 2 then return n\n  return fib(n - 1) + fib(n - 2)\nend fib\n",
     "proc fib n { if {$n < 2} { return $n }; return [expr {[fib [expr {$n - 1}]] + [fib [expr {$n - 2}]]}] }\n"
     TCL_MAIN("set r [fib 27]\n")},
    {"BuildString1M", "  repeat with i = 1 to 1000000\n    put i & comma after t\n  end repeat\n", "",
     TCL_MAIN("for {set i 1} {$i <= 1000000} {incr i} { append t $i , }\n")},
    {"JoinChain1M",
     "  put \"v\" into n\n  repeat with i = 1 to 1000000\n    put \"<\" & i & \">\" & n && \"=\" && i & \".\" into x\n"
     "  end repeat\n",
     "", TCL_MAIN("set n v\nfor {set i 1} {$i <= 1000000} {incr i} { set x \"<$i>$n = $i.\" }\n")},
    {"ArrayNumericKeys300K",
     "  repeat with i = 1 to 300000\n    put i into a[i]\n  end repeat\n  put 0 into s\n"
     "  repeat with i = 1 to 300000\n    add a[i] to s\n  end repeat\n",
     "",
     TCL_MAIN("for {set i 1} {$i <= 300000} {incr i} { set a($i) $i }\nset s 0\n"
              "for {set i 1} {$i <= 300000} {incr i} { incr s $a($i) }\n")},
    {"ArrayTextKeys300K",
     "  repeat with i = 1 to 300000\n    put i into a[\"key\" & i]\n  end repeat\n  put 0 into s\n"
     "  repeat with i = 1 to 300000\n    add a[\"key\" & i] to s\n  end repeat\n",
     "",
     TCL_MAIN("for {set i 1} {$i <= 300000} {incr i} { set a(key$i) $i }\nset s 0\n"
              "for {set i 1} {$i <= 300000} {incr i} { incr s $a(key$i) }\n")},
    {"RandomItemOf10K2M",
     "  repeat 10000 times\n    put \"abcdefghi,\" after t\n  end repeat\n"
     "  repeat 2000000 times\n    put item random(10000) of t into x\n  end repeat\n",
     "",
     TCL_MAIN("set l [split [string repeat \"abcdefghi,\" 10000] ,]\n"
              "for {set i 0} {$i < 2000000} {incr i} { set x [lindex $l [expr {int(rand() * 10000)}]] }\n")},
    {"ReplaceText1MB", KWX_MAKE_LINES "  put replaceText(t, \"c[a-z]\", \"x\") into r\n", "",
     TCL_MAIN(TCL_MAKE_LINES "regsub -all {c[a-z]} $t x r\n")},
    {"Replace1MB", KWX_MAKE_LINES "  replace \"cd\" with \"x\" in t\n", "", TCL_MAIN(TCL_MAKE_LINES "set t [string map {cd x} $t]\n")},
    {"SortNumeric100K", KWX_MAKE_NUMBERS "  sort lines of t numeric\n", "",
     TCL_MAIN(TCL_MAKE_NUMBERS "set t [join [lsort -integer [split $t \"\\n\"]] \"\\n\"]\n")},
    {"FilterLines100K", KWX_MAKE_NUMBERS "  filter t with \"*5*\"\n", "",
     TCL_MAIN(TCL_MAKE_NUMBERS "set t [join [lsearch -all -inline -glob [split $t \"\\n\"] *5*] \"\\n\"]\n")},
    {"ReadLines10MB", s_read_lines.c_str(), "", s_read_lines_tcl.c_str()},
};

// Puts into the lines of a text one after another, and into an item of each
// line, beside Tcl's lset on a list of lists: at two sizes, so that work that
// grows faster than the text shows as a ratio that grows with it.
#define KWX_PUT_INTO_LINES(n, chunk, value, check)                                                            \
    "  repeat " #n " times\n    put \"a,b,c\" & return after t\n  end repeat\n"                                   \
    "  repeat with k = 1 to " #n "\n    put \"" value "\" into " chunk "line k of t\n  end repeat\n"                \
    "  if line " #n " of t is not \"" check "\" then quit 1\n"
// index is pasted between $k and the value. With "1" the command is "lset l $k 1 x", which changes
// one element of the inner list; with "" it is "lset l $k xy", which replaces the whole inner
// list, the extra space being harmless to Tcl. k runs from 0 to n - 1 here but from 1 to n in the
// runvane loop. The check looks at the last line alone.
#define TCL_LSET_LINES(n, index, value, check)                                                                \
    TCL_MAIN("set l {}\nfor {set i 0} {$i < " #n "} {incr i} { lappend l {a b c} }\n"                           \
             "for {set k 0} {$k < " #n "} {incr k} { lset l $k " index " " value " }\n"                            \
             "if {[lindex $l end] ne {" check "}} { exit 1 }\n")
// Expands to three rows with no comma after the last, so the array supplies it. n must be a plain
// decimal number, as it is pasted as text into the names ("PutIntoLine10000") and into both
// scripts. In the third row every line starts with 1 in its second item and gains its own line
// number: for n = 10000 the last one becomes 1 + 10000 = 10001. Tcl's k is 9999 there, so its
// script adds a further 1 to reach the same value.
#define CHUNK_PUT_WORKLOADS(n)                                                                                \
    {"PutIntoItemOfLine" #n, KWX_PUT_INTO_LINES(n, "item 2 of ", "x", "a,x,c"), "",                        \
     TCL_LSET_LINES(n, "1", "x", "a x c")},                                                                     \
    {"PutIntoLine" #n, KWX_PUT_INTO_LINES(n, "", "xy", "xy"), "", TCL_LSET_LINES(n, "", "xy", "xy")},         \
    {                                                                                                         \
        "ReadAndPutItemOfLine" #n,                                                                            \
            "  repeat " #n " times\n    put \"a,1,c\" & return after t\n  end repeat\n"                            \
            "  repeat with k = 1 to " #n "\n    put item 2 of line k of t into v\n"                              \
            "    put v + k into item 2 of line k of t\n  end repeat\n"                                          \
            "  if item 2 of line " #n " of t is not " #n " + 1 then quit 1\n",                                   \
            "",                                                                                               \
            TCL_MAIN("set l {}\nfor {set i 0} {$i < " #n "} {incr i} { lappend l {a 1 c} }\n"                   \
                     "for {set k 0} {$k < " #n "} {incr k} { set v [lindex $l $k 1]; "                          \
                     "lset l $k 1 [expr {$v + $k + 1}] }\n"                                                       \
                     "if {[lindex $l end 1] != " #n " + 1} { exit 1 }\n")                                          \
    }

// Six rows, three at each size. If the work grows in step with the text, doubling n doubles both
// times and the ratio holds; if runvane's grew with the square, its time would go up about
// fourfold against Tcl's twofold, and the ratio would about double.
const Workload kChunkPuts[] = {CHUNK_PUT_WORKLOADS(10000), CHUNK_PUT_WORKLOADS(20000)};

// Calls and built-in functions beside their Tcl forms.
const Workload kCalls[] = {
    {"ByReferenceCalls1M",
     "  put 0 into s\n  repeat with i = 1 to 1000000\n    addTo s, i, 2\n  end repeat\n"
     "  if s is not 500002500000 then quit 1\n",
     "on addTo @total, a, b\n  add a + b to total\nend addTo\n",
     "proc addTo {totalName a b} { upvar 1 $totalName total; incr total [expr {$a + $b}] }\n"
     TCL_MAIN("set s 0\nfor {set i 1} {$i <= 1000000} {incr i} { addTo s $i 2 }\n"
              "if {$s != 500002500000} { exit 1 }\n")},
    // 2,000 chains of 200 calls, each passing the total on by reference.
    {"RecursiveByReference400K",
     "  put 0 into s\n  repeat 2000 times\n    walk s, 200, 1\n  end repeat\n"
     "  if s is not 40200000 then quit 1\n",
     "on walk @acc, n, step\n  if n is 0 then exit walk\n  add n to acc\n  walk acc, n - step, step\nend walk\n",
     "proc walk {accName n step} { upvar 1 $accName acc; if {$n == 0} return; incr acc $n; "
     "walk acc [expr {$n - $step}] $step }\n"
     TCL_MAIN("set s 0\nfor {set i 0} {$i < 2000} {incr i} { walk s 200 1 }\nif {$s != 40200000} { exit 1 }\n")},
    {"Format300K",
     "  repeat with i = 1 to 300000\n    put format(\"%d: %s %5.2f\", i, \"abc\", i / 3) into x\n  end repeat\n", "",
     TCL_MAIN("for {set i 1} {$i <= 300000} {incr i} { set x [format \"%d: %s %5.2f\" $i abc [expr {$i / 3.0}]] }\n")},
    {"WordCountArray200K",
     "  repeat 20000 times\n    put \"the quick brown fox jumps over the lazy dog \" & random(100) & return after t\n"
     "  end repeat\n  repeat for each word w in t\n    add 1 to c[w]\n  end repeat\n"
     "  if c[\"the\"] is not 40000 then quit 1\n",
     "",
     TCL_MAIN("for {set i 0} {$i < 20000} {incr i} { append t \"the quick brown fox jumps over the lazy dog "
              "[expr {int(rand() * 100) + 1}]\\n\" }\n"
              "foreach w [regexp -all -inline {\\S+} $t] { incr c($w) }\nif {$c(the) != 40000} { exit 1 }\n")},
    {"MatchTextCaptures200K",
     "  repeat with i = 1 to 200000\n    get matchText(\"key\" & i & \"=value\" & i, \"([a-z]+)([0-9]+)=(.*)\", k, n, v)\n"
     "  end repeat\n  if v is not \"value200000\" then quit 1\n",
     "",
     TCL_MAIN("for {set i 1} {$i <= 200000} {incr i} { regexp {([a-z]+)([0-9]+)=(.*)} \"key$i=value$i\" -> k n v }\n"
              "if {$v ne \"value200000\"} { exit 1 }\n")},
};

// RegisterWorkloads returns nothing, so the comma operator supplies the true that initialises the
// constant; the registration is the side effect that matters, and it happens during static
// initialisation. It reads each row's name at once and keeps a reference to the row for the later
// run, so the arrays must be defined above these lines and have static storage.
[[maybe_unused]] const bool s_everyday = (bench::RegisterWorkloads(kEveryday), true);
// Benchmarks run in the order they are registered unless told otherwise, so the order of these
// four lines is the order of the report.
[[maybe_unused]] const bool s_chunk_puts = (bench::RegisterWorkloads(kChunkPuts), true);
// The totals these rows check can be worked out by hand. ByReferenceCalls1M adds 1 to 1,000,000,
// which is 500000500000, plus 2 a million times: 500002500000. RecursiveByReference400K adds 200 +
// 199 + ... + 1 = 20100 in each of 2,000 chains: 40200000. WordCountArray200K has "the" twice in
// each of 20,000 lines: 40000. Changing a loop count means changing the check in both scripts.
[[maybe_unused]] const bool s_calls = (bench::RegisterWorkloads(kCalls), true);

// Registered last, so the "Nothing" row that gives the start-up time comes after the three groups
// above, though it serves as the baseline for them too.
[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
