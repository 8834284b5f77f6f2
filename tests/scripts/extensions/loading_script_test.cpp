// Scripts load extension modules from files and data, list and unload them,
// and read each refusal in the result.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <fstream>
#include <string>

namespace
{

using extension_modules::WriteModuleFile;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Loads and unloads modules by script and checks the messages and the list of loaded extensions
// that the script prints. The fixture fills a scratch folder with modules and with files that must
// be refused, Path and Load turn their short names into script text, and Run executes one body as
// a program. Within a test, all statements share that program, so their order matters: a loaded
// module stays listed, and the result keeps its value until something sets it again.
class Loading : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. No file is written for the name
    // "missing", which the tests use for a path that cannot be opened.
    void SetUp() override
    {
        ASSERT_FALSE(m_scratch.path.empty());
        ASSERT_NO_FATAL_FAILURE(WriteModuleFile(Path("bridge"), {"bridge"}));
        ASSERT_NO_FATAL_FAILURE(WriteModuleFile(Path("later"), {"later"}));
        ASSERT_NO_FATAL_FAILURE(WriteModuleFile(Path("plain"), {"plain", "plain-support"}));
        // This has the same main module as the file before it and differs only in its support
        // module, so the refusal can come only from that second name.
        ASSERT_NO_FATAL_FAILURE(WriteModuleFile(Path("stray"), {"plain", "stray-support"}));
        ASSERT_NO_FATAL_FAILURE(WriteModuleFile(Path("cycle"), {"cycle", "cycle-back"}));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a script reads it.
        std::ofstream(Path("text")) << "not byte code at all";
        // The length 4 is needed because the literal contains a zero byte; without it the string
        // would end after three bytes. Binary mode keeps the bytes as they are.
        std::ofstream(Path("future"), std::ios::binary) << std::string("KX\x03\x00", 4) << "rest";
    }

    std::string Path(const std::string &name) const { return m_scratch.path + "/" + name + ".kx"; }

    // A script line that loads the file and puts the result in brackets.
    std::string Load(const std::string &name, const std::string &resources = "") const
    {
        // The brackets make an empty result show as [], which is what a successful load prints.
        // The resource clause is added only when a path is given.
        return "  load extension from file \"" + Path(name) + "\"" +
               (resources.empty() ? "" : " with resource path \"" + resources + "\"") +
               "\n  put \"[\" & the result & \"]\"\n";
    }

    script_run::Outcome Run(const std::string &body) const
    {
        return RunScriptIn(m_scratch.path, StartUp(body + "  quit 0\n"));
    }

    ScratchFolder m_scratch;
};

TEST_F(Loading, RefusalsReachTheResultAndLoseNothing)
{
    // The list is printed after five refusals and still holds only the built-in widget. The plain
    // module then loads although the stray file carried the same main module, so the refused load
    // left nothing behind. The final list runs from the newest to the oldest.
    script_run::Outcome t_outcome = Run(
        Load("missing") + Load("text") + Load("future") + Load("stray") + Load("cycle") +
        "  put \"[\" & the loadedExtensions & \"]\"\n" + Load("plain") + Load("bridge", m_scratch.path) + Load("bridge") +
        "  put the loadedExtensions\n");
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out,
              "[can't open file]\n"
              "[not a module]\n"
              "[module format not supported]\n"
              "[failed to load modules: support modules' names did not begin with 'com.runvane.test.plain']\n"
              "[cyclic module dependency]\n"
              // The built-in browser widget is loaded from the start.
              "[com.kestrix.widget.browser]\n"
              // A support module named in other letters is accepted.
              "[]\n"
              "[]\n"
              "[module already loaded]\n"
              "com.runvane.test.bridge\ncom.runvane.test.plain\ncom.kestrix.widget.browser\n");
}

TEST_F(Loading, UnloadAndReload)
{
    // EchoString is called at each stage to show which library answers: bridge gives x, later
    // gives its own text, and bridge answers again once later is unloaded. A function call also
    // sets the result, which is why "later" is still in it after the first unload. The second
    // unload of the same name is refused, and the reload at the end shows that bridge can return
    // after being removed.
    script_run::Outcome t_outcome = Run(
        Load("bridge") + "  put EchoString(\"x\")\n" + Load("later") + "  put EchoString(\"x\")\n" +
        // Nothing else holds it: it goes, whatever the letter case.
        "  unload extension \"COM.RUNVANE.TEST.LATER\"\n  put \"[\" & the result & \"]\" && EchoString(\"x\")\n" +
        "  unload extension \"com.runvane.test.later\"\n  put the result\n" +
        "  unload extension \"com.runvane.test.bridge\"\n  put \"[\" & the loadedExtensions & \"]\"\n" +
        "  try\n    get EchoString(\"x\")\n  catch e\n    put \"no handler\"\n  end try\n" + Load("bridge") +
        "  put AddNumbers(1, 2) && the loadedExtensions\n");
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out,
              "[]\nx\n"
              // The library loaded last answers a name both have.
              "[]\nlater\n"
              // Unloading leaves the result as it was.
              "[later] x\n"
              "module not loaded\n"
              "[com.kestrix.widget.browser]\n"
              "no handler\n"
              "[]\n3 com.runvane.test.bridge\ncom.kestrix.widget.browser\n");
}

TEST_F(Loading, FromData)
{
    // The failed load comes first to put a known message into the result. The result is read
    // before AddNumbers runs, giving the old message followed by 4. The last load shows that a
    // module loaded from data counts as loaded, just like one from a file.
    script_run::Outcome t_outcome = Run(
        "  put url (\"binfile:" + Path("bridge") + "\") into tData\n" + Load("missing") +
        // A load from data that succeeds leaves an earlier message.
        "  load extension from data tData\n  put the result && AddNumbers(2, 2)\n"
        "  load extension from data \"KX\"\n  put the result\n"
        "  load extension from data tData\n  put the result\n");
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "[can't open file]\ncan't open file 4\nerror reading module\nmodule already loaded\n");
}

TEST_F(Loading, SecureModeRefusesEveryModule)
{
    // The permissions must be set before the load. The same bridge file loads in the other tests,
    // so the refusal comes from this setting, while the built-in widget stays listed.
    script_run::Outcome t_outcome = Run("  set the securityPermissions to \"disk\"\n" + Load("bridge") +
                                        "  put \"[\" & the loadedExtensions & \"]\"\n");
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "[no permission to load module]\n[com.kestrix.widget.browser]\n");
}

}  // namespace
