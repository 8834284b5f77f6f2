// Sorting, filtering, splitting and combining 100,000 lines as whole
// processes: `runvane -ui <script>` beside `tclsh <script>` over the same
// generated files, with each program's start-up alone measured in the same
// run. The scripts read their file, do the work once and quit.
#include "script-bench-support.h"

#include <cstdint>
#include <string>

namespace
{

using bench::Workload;

constexpr int kLines = 100000;

// Pseudo-random but fixed content, so every run sorts the same lines.
struct Files
{
    std::string words, numbers, dates, pairs;
};

const Files &GeneratedFiles()
{
    static const Files s_files = [] {
        const char *const t_words[] = {"card", "Stack", "the", "field", "button", "stock", "into", "answer"};
        std::string t_words_text, t_numbers, t_dates, t_pairs;
        uint32_t t_state = 11;
        auto t_next = [&t_state] {
            t_state = t_state * 1664525u + 1013904223u;
            return t_state;
        };
        for (int i = 0; i < kLines; i++)
        {
            uint32_t t_value = t_next();
            t_words_text += std::string(t_words[t_value >> 29]) + " line " + std::to_string(t_value % 1000) + "\n";
            t_numbers += std::to_string(int32_t(t_next() % 2000000) - 1000000) + "." +
                         std::to_string(t_next() % 1000) + "\n";
            uint32_t t_day = t_next();
            t_dates += std::to_string(t_day % 12 + 1) + "/" + std::to_string(t_day / 12 % 28 + 1) + "/" +
                       std::to_string(1971 + t_day / 336 % 60) + "\n";
            t_pairs += (i == 0 ? "" : "&") + std::string("k") + std::to_string(i) + "=v" +
                       std::to_string(t_next() % 100000);
        }
        Files t_files;
        t_files.words = bench::WriteFile("words.txt", t_words_text);
        t_files.numbers = bench::WriteFile("numbers.txt", t_numbers);
        t_files.dates = bench::WriteFile("dates.txt", t_dates);
        t_files.pairs = bench::WriteFile("pairs.txt", t_pairs);
        return t_files;
    }();
    return s_files;
}

// The file's text into t, without its last line end.
std::string ReadRunvane(const std::string &path)
{
    return "  put url (\"file:\" & \"" + path + "\") into t\n"
           "  if the last char of t is return then delete the last char of t\n";
}

std::string ReadTcl(const std::string &path)
{
    return "set f [open {" + path + "}]\nset t [read -nonewline $f]\nclose $f\n";
}

// The texts outlive the registered workloads.
struct Texts
{
    std::string runvane, tcl;
};

Texts s_texts[9];
Workload s_workloads[9];

void Add(int index, const char *name, const std::string &runvane, const std::string &tcl)
{
    s_texts[index] = {runvane, tcl};
    s_workloads[index] = {name, s_texts[index].runvane.c_str(), "", s_texts[index].tcl.c_str()};
}

bool RegisterAll()
{
    const Files &t_files = GeneratedFiles();
    Add(0, "Nothing", "", "");
    Add(1, "SortText100K", ReadRunvane(t_files.words) + "  sort lines of t\n",
        ReadTcl(t_files.words) + "set t [join [lsort [split $t \\n]] \\n]\n");
    Add(2, "SortNumeric100K", ReadRunvane(t_files.numbers) + "  sort lines of t numeric\n",
        ReadTcl(t_files.numbers) + "set t [join [lsort -real [split $t \\n]] \\n]\n");
    // Tcl has no date order of its own: each line's key comes from clock
    // scan, then the pairs sort by key.
    Add(3, "SortDateTime100K", ReadRunvane(t_files.dates) + "  sort lines of t dateTime\n",
        ReadTcl(t_files.dates) +
            "set p {}\nforeach l [split $t \\n] { lappend p [list [clock scan $l -format %m/%d/%Y] $l] }\n"
            "set o {}\nforeach e [lsort -integer -index 0 $p] { lappend o [lindex $e 1] }\nset t [join $o \\n]\n");
    // The language matches caselessly by default; Tcl is told to.
    Add(4, "FilterWildcard100K", ReadRunvane(t_files.words) + "  filter t with \"*st?ck*[0-4]\"\n",
        ReadTcl(t_files.words) + "set t [join [lsearch -all -inline -nocase -glob [split $t \\n] {*st?ck*[0-4]}] \\n]\n");
    Add(5, "FilterRegex100K", ReadRunvane(t_files.words) + "  filter t with regex \"st.ck.*[0-4]$\"\n",
        ReadTcl(t_files.words) +
            "set t [join [lsearch -all -inline -nocase -regexp [split $t \\n] {st.ck.*[0-4]$}] \\n]\n");
    Add(6, "SplitCombineLines100K", ReadRunvane(t_files.words) + "  split t by return\n  combine t with return\n",
        ReadTcl(t_files.words) + "set l [split $t \\n]\nset t [join $l \\n]\n");
    // combine orders by key text; the Tcl twin sorts its keys likewise.
    Add(7, "SplitCombinePairs100K",
        ReadRunvane(t_files.pairs) + "  split t by \"&\" and \"=\"\n  combine t with \"&\" and \"=\"\n",
        ReadTcl(t_files.pairs) +
            "set d [dict create]\n"
            "foreach p [split $t &] { set i [string first = $p]; "
            "dict set d [string range $p 0 [expr {$i - 1}]] [string range $p [expr {$i + 1}] end] }\n"
            "set o {}\nforeach k [lsort [dict keys $d]] { lappend o $k=[dict get $d $k] }\nset t [join $o &]\n");
    Add(8, "ReadOnly100K", ReadRunvane(t_files.words), ReadTcl(t_files.words));
    bench::RegisterWorkloads(s_workloads);
    return true;
}

[[maybe_unused]] const bool s_registered = RegisterAll();

}  // namespace
