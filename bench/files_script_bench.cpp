// Files and the shell as whole processes: a 10 MB file read line by line with
// the read command (for a line, and until return) beside Tcl's gets, and 200
// runs of the shell beside Tcl's exec; start-up alone is measured in the same
// run.
#include "script-bench-support.h"

#include <string>

namespace
{

using bench::Workload;

// 100,000 lines of 100 bytes each.
const std::string &LinesFile()
{
    static const std::string s_path = [] {
        std::string t_text;
        t_text.reserve(10000000);
        std::string t_line(99, 'x');
        for (int i = 0; i < 100000; i++)
            t_text += t_line + '\n';
        return bench::WriteFile("lines.txt", t_text);
    }();
    return s_path;
}

const std::string s_read_body = "  put \"" + LinesFile() +
                                "\" into f\n  open file f for read\n  put 0 into n\n  repeat forever\n"
                                "    read from file f for 1 line\n    if it is empty then exit repeat\n"
                                "    add 1 to n\n  end repeat\n  close file f\n"
                                "  if n is not 100000 then quit 1\n";
const std::string s_until_body = "  put \"" + LinesFile() +
                                 "\" into f\n  open file f for read\n  put 0 into n\n  repeat forever\n"
                                 "    read from file f until return\n    if it is empty then exit repeat\n"
                                 "    add 1 to n\n  end repeat\n  close file f\n"
                                 "  if n is not 100000 then quit 1\n";
const std::string s_read_tcl = "set f [open \"" + LinesFile() +
                               "\" r]\nset n 0\nwhile {[gets $f line] >= 0} { incr n }\nclose $f\n"
                               "if {$n != 100000} { exit 1 }\n";

const Workload kWorkloads[] = {
    {"Nothing", "", "", ""},
    {"ReadLines10MB", s_read_body.c_str(), "", s_read_tcl.c_str()},
    {"ReadUntilReturn10MB", s_until_body.c_str(), "", s_read_tcl.c_str()},
    {"Shell200", "  repeat 200 times\n    get shell(\"true\")\n  end repeat\n", "",
     "for {set i 0} {$i < 200} {incr i} { exec sh -c true }\n"},
};

[[maybe_unused]] const bool s_registered = (bench::RegisterWorkloads(kWorkloads), true);

}  // namespace
