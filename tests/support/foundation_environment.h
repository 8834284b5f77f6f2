// One GoogleTest environment per test program: it starts the foundation, then
// runs the program's own set-up. The foundation is not stopped at the end:
// values made from literals stay alive (and reachable) for the whole process
// by design.
#pragma once

#include "foundation/value.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <csignal>
#endif

namespace testsupport
{

class FoundationEnvironment : public ::testing::Environment
{
public:
    explicit FoundationEnvironment(void (*before)() = nullptr, void (*after)() = nullptr)
        : m_before(before), m_after(after)
    {
    }

    void SetUp() override
    {
#if !defined(_WIN32)
        // The engine arms its interrupt alarm while handlers run; the program
        // catches it from start-up, a test program would die of it.
        std::signal(SIGALRM, SIG_IGN);
#endif
        if (m_before != nullptr)
            m_before();
        ASSERT_TRUE(TQFoundationInitialize());
        if (m_after != nullptr)
            m_after();
    }

private:
    // Before the foundation starts (seams it reads), and after.
    void (*m_before)();
    void (*m_after)();
};

// GoogleTest owns the environment.
inline ::testing::Environment *AddFoundationEnvironment(void (*before)() = nullptr, void (*after)() = nullptr)
{
    return ::testing::AddGlobalTestEnvironment(new FoundationEnvironment(before, after));
}

}  // namespace testsupport
