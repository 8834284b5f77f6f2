// The deployed program loads its capsule's extension-module records as the
// scripts' loads do, before its main stack starts.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;

// A copy of the link that reads "<program>.dat", with a capsule of the main
// script stack (whose start-up runs the body), the module files and the
// library mappings.
std::string MakeProgram(const std::string &folder, const std::vector<std::string> &module_files,
                        const std::string &body = "  put AddNumbers(1, 2) && the loadedExtensions\n",
                        const std::vector<std::string> &mappings = {})
{
    std::string t_program = folder + "/app";
    std::string t_built = script_run::ProgramPath();
    std::filesystem::copy_file(t_built.substr(0, t_built.rfind('/')) + "/runvane-dat", t_program);
    std::filesystem::permissions(t_program, std::filesystem::perms::owner_all);
    std::ofstream(folder + "/main.kwxs") << "script \"app\"\n"
                                            "on startUp\n" +
                                                body + "  quit 0\n"
                                            "end startUp\n";
    std::string t_command = std::string(RUNVANE_CAPSULE_TOOL) + " -o " + t_program + ".dat --main-script " + folder +
                            "/main.kwxs";
    for (const std::string &t_module : module_files)
        t_command += " --module " + t_module;
    for (const std::string &t_mapping : mappings)
        t_command += " --mapping " + t_mapping;
    return system(t_command.c_str()) == 0 ? t_program : "";
}

TEST(CapsuleModules, LoadedBeforeTheMainStack)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_scratch.path + "/bridge.kx", {"bridge"}));
    std::string t_program = MakeProgram(t_scratch.path, {t_scratch.path + "/bridge.kx"});
    ASSERT_FALSE(t_program.empty());
    script_run::Outcome t_outcome = RunScriptIn(t_scratch.path, "", nullptr, "unused.kwxs", {"-ui"}, t_program);
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "3 com.runvane.test.bridge\n");
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(CapsuleModules, AFailingRecordStopsStartUpWithItsText)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_scratch.path + "/stray.kx", {"plain", "stray-support"}));
    std::string t_program = MakeProgram(t_scratch.path, {t_scratch.path + "/stray.kx"});
    ASSERT_FALSE(t_program.empty());
    script_run::Outcome t_outcome = RunScriptIn(t_scratch.path, "", nullptr, "unused.kwxs", {"-ui"}, t_program);
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_NE(t_outcome.error.find(
                  "Startup error - failed to load modules: support modules' names did not begin with "
                  "'com.runvane.test.plain'"),
              std::string::npos)
        << t_outcome.error;
    EXPECT_EQ(t_outcome.out, "");
}

// A foreign handler's library named by the deployed mapping, under the
// module's name or under the library's name alone.
TEST(CapsuleModules, AForeignLibraryFoundThroughTheLibraryMapping)
{
    const char *const kKeys[] = {"com.runvane.test.foreign/scaling", "scaling"};
    for (const char *t_key : kKeys)
    {
        SCOPED_TRACE(t_key);
        ScratchFolder t_scratch;
        ASSERT_FALSE(t_scratch.path.empty());
        ASSERT_NO_FATAL_FAILURE(
            extension_modules::WriteModuleFile(t_scratch.path + "/foreign.kx", {"foreign"}, "scaling"));
        std::string t_program = MakeProgram(t_scratch.path, {t_scratch.path + "/foreign.kx"},
                                            "  put ScaleNumber(3, 2)\n",
                                            {std::string(t_key) + ":" + RUNVANE_FOREIGN_FIXTURE});
        ASSERT_FALSE(t_program.empty());
        script_run::Outcome t_outcome = RunScriptIn(t_scratch.path, "", nullptr, "unused.kwxs", {"-ui"}, t_program);
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(t_outcome.out, "6\n");
        EXPECT_EQ(t_outcome.status, 0);
    }
}

}  // namespace
