// A loaded library whose handlers are foreign: a C function of a
// project-built library called through libffi, and a static Java method.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <cstdlib>
#include <string>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Sets an environment variable for the programs started while it lives.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const std::string &value) : m_name(name)
    {
        const char *t_old = getenv(name);
        m_had = t_old != nullptr;
        if (m_had)
            m_old = t_old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(ForeignHandlers, CAndJavaFromAScript)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/foreign.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"foreign"}, RUNVANE_FOREIGN_FIXTURE));
    ScopedVariable t_classes("CLASSPATH", RUNVANE_JAVA_TEST_CLASSES);
    ScopedVariable t_jvm("LD_LIBRARY_PATH", RUNVANE_JVM_FOLDER);
    // The Java virtual machine catches SIGSEGV for its own null checks, and
    // the leak checker's tracer faults on its guard pages.
    ScopedVariable t_sanitizer("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0");
    script_run::Outcome t_outcome = RunScriptIn(
        t_scratch.path, StartUp("  load extension from file \"" + t_module + "\"\n" + "  put \"[\" & the result & \"]\"\n" +
                                // Script text becomes a C double and back.
                                "  put ScaleNumber(\"1.5\", 4)\n" +
                                "  put JavaTwice(21)\n" +
                                "  try\n    get ScaleNumber(\"many\", 2)\n  catch e\n    put item 1 of line 1 of e\n  end try\n" +
                                "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "[]\n6\n42\n899\n");
}

}  // namespace
