// A deployed program for the extension tests: a copy of the link that reads
// "<program>.dat" beside it, with a capsule of the main script stack (whose
// start-up runs the body and quits, followed by any further handlers),
// module files, library mappings and external-library records.
#pragma once

#include "tests/support/script-run-support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace deployed_program
{

// The program's path, or empty when it could not be made.
inline std::string MakeProgram(const std::string &folder, const std::vector<std::string> &module_files,
                               const std::string &body = "  put AddNumbers(1, 2) && the loadedExtensions\n",
                               const std::vector<std::string> &mappings = {},
                               const std::vector<std::string> &externals = {}, const std::string &handlers = "")
{
    std::string t_program = folder + "/app";
    std::string t_built = script_run::ProgramPath();
    std::filesystem::copy_file(t_built.substr(0, t_built.rfind('/')) + "/runvane-dat", t_program);
    std::filesystem::permissions(t_program, std::filesystem::perms::owner_all);
    std::ofstream(folder + "/main.kwxs") << "script \"app\"\n"
                                            "on startUp\n" +
                                                body + "  quit 0\n"
                                            "end startUp\n" +
                                                handlers;
    std::string t_command = std::string(RUNVANE_CAPSULE_TOOL) + " -o " + t_program + ".dat --main-script " + folder +
                            "/main.kwxs";
    for (const std::string &t_module : module_files)
        t_command += " --module " + t_module;
    for (const std::string &t_mapping : mappings)
        t_command += " --mapping " + t_mapping;
    for (const std::string &t_external : externals)
        t_command += " --external " + t_external;
    return system(t_command.c_str()) == 0 ? t_program : "";
}

}  // namespace deployed_program
