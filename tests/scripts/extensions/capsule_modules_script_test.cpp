// The deployed program loads its capsule's extension-module records as the
// scripts' loads do, before its main stack starts.

#include "tests/scripts/extensions/deployed-program.h"
#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;

using deployed_program::MakeProgram;

// The default start-up body calls AddNumbers without loading anything itself, so the sum can only
// be printed if the capsule's module was loaded before the main stack's start-up ran.
TEST(CapsuleModules, LoadedBeforeTheMainStack)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_scratch.path + "/bridge.kx", {"bridge"}));
    // An empty path means that the capsule tool failed, and there is no program to run.
    std::string t_program = MakeProgram(t_scratch.path, {t_scratch.path + "/bridge.kx"});
    ASSERT_FALSE(t_program.empty());
    // The script text is empty because the program takes its main stack from the ".dat" file
    // beside it.
    script_run::Outcome t_outcome = RunScriptIn(t_scratch.path, "", nullptr, "unused.kwxs", {"-ui"}, t_program);
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    // The built-in browser widget is loaded as well.
    EXPECT_EQ(t_outcome.out, "3 com.runvane.test.bridge\ncom.kestrix.widget.browser\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// The file holds "plain" as the main module followed by a support module whose name does not
// extend the main module's name, which the load refuses.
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
    // The default body would have printed a sum, so empty output shows that start-up stopped
    // before the main stack's handler ran.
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
        // Each key gets a fresh folder, since copying the program to "app" fails when that file
        // already exists.
        ScratchFolder t_scratch;
        ASSERT_FALSE(t_scratch.path.empty());
        ASSERT_NO_FATAL_FAILURE(
            extension_modules::WriteModuleFile(t_scratch.path + "/foreign.kx", {"foreign"}, "scaling"));
        // The mapping has the form "key:path", for example "scaling:" followed by the built
        // library's path. The body replaces the default one, and 3 scaled by 2 gives the 6
        // expected below.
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
