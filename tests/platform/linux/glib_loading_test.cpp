// GLib loaded by name at start-up, and the wait running over its real default
// main context. Nothing here measures time: a wait that answers true did not
// run out its time-out.

#include "engine/runtime/notify.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/posix-system.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <thread>

namespace
{

class GLibLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear()
    {
        g_posix_main_context = {nullptr, nullptr, nullptr, nullptr};
        g_glib = {};
    }

    // A function of the GLib the loading step opened.
    static void *GLibSymbol(const char *name)
    {
        void *t_library = dlopen(kTQGLibFileName, RTLD_NOW | RTLD_NOLOAD);
        if (t_library == nullptr)
            return nullptr;
        void *t_symbol = dlsym(t_library, name);
        dlclose(t_library);
        return t_symbol;
    }

    template <typename Function> static void *Address(Function function)
    {
        return reinterpret_cast<void *>(reinterpret_cast<void (*)()>(function));
    }

    TQPosixSystemInterface m_system;
};

TEST_F(GLibLoadingTest, LoadingStepBindsTheMainContextFunctions)
{
    TQGLibLoad();

    EXPECT_EQ(Address(g_posix_main_context.context_default), GLibSymbol("g_main_context_default"));
    EXPECT_EQ(Address(g_posix_main_context.prepare), GLibSymbol("g_main_context_prepare"));
    EXPECT_EQ(Address(g_posix_main_context.query), GLibSymbol("g_main_context_query"));
    EXPECT_EQ(Address(g_posix_main_context.check), GLibSymbol("g_main_context_check"));
    EXPECT_EQ(Address(g_glib.g_main_context_dispatch), GLibSymbol("g_main_context_dispatch"));
    EXPECT_EQ(Address(g_glib.g_main_context_iteration), GLibSymbol("g_main_context_iteration"));
    EXPECT_NE(g_posix_main_context.context_default, nullptr);
    EXPECT_NE(g_posix_main_context.context_default(), nullptr);
}

TEST_F(GLibLoadingTest, MissingLibraryOrFunctionBindsNothing)
{
    struct Case
    {
        const char *file;
        const char *missing;
    } const t_cases[] = {
        {"libglib-absent-2.0.so.0", "libglib-absent-2.0.so.0"},
        // Present, but not GLib: the first function is not found.
        {"libc.so.6", "g_main_context_default"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.file);
        const char *t_missing = nullptr;
        EXPECT_FALSE(TQGLibBind(t_case.file, t_missing));
        ASSERT_NE(t_missing, nullptr);
        EXPECT_EQ(std::string(t_missing), t_case.missing);
        EXPECT_EQ(g_posix_main_context.context_default, nullptr);
        EXPECT_EQ(g_posix_main_context.check, nullptr);
        EXPECT_EQ(g_glib.g_main_context_iteration, nullptr);
    }
}

TEST_F(GLibLoadingTest, WaitOverGLibReturnsOnNotification)
{
    TQGLibLoad();
    ASSERT_NE(g_posix_main_context.prepare, nullptr);
    ASSERT_TRUE(TQNotifyInitialize());

    std::thread t_waker([] { TQNotifyWake(); });
    EXPECT_TRUE(m_system.waitForEvent(30.0, -1));
    t_waker.join();
    // The wake's byte was taken and GLib has nothing ready.
    EXPECT_FALSE(m_system.waitForEvent(0.0, -1));
    TQNotifyFinalize();
}

int s_idle_runs = 0;

int CountIdle(void *)
{
    s_idle_runs += 1;
    return 0;
}

TEST_F(GLibLoadingTest, ReadyGLibSourceEndsTheWait)
{
    TQGLibLoad();
    void *t_idle_add = GLibSymbol("g_idle_add");
    ASSERT_NE(t_idle_add, nullptr);
    auto t_add = reinterpret_cast<unsigned (*)(int (*)(void *), void *)>(reinterpret_cast<void (*)()>(t_idle_add));

    s_idle_runs = 0;
    t_add(CountIdle, nullptr);
    EXPECT_TRUE(m_system.waitForEvent(30.0, -1));
    // The caller runs the source; the wait did not.
    EXPECT_EQ(s_idle_runs, 0);
    EXPECT_TRUE(g_glib.g_main_context_iteration(nullptr, 0));
    EXPECT_EQ(s_idle_runs, 1);
}

}  // namespace
