// Starts the foundation and the system layer once for every test process.
// Neither is stopped at the end: values made from literals stay alive (and
// reachable) for the whole process by design.

#include "engine/script/outcome-seam.h"
#include "foundation/foundation.h"
#include "platform/linux/seams.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

class PlatformEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The engine arms its interrupt alarm while handlers run; the program
        // catches it from start-up, a test program would die of it.
        std::signal(SIGALRM, SIG_IGN);
        TQPlatformRegisterSeams();
        ASSERT_TRUE(TQFoundationInitialize());
        ASSERT_TRUE(TQSInitialize());
        // What runtime services tell a script reaches the result, as after
        // engine open.
        TQScriptInstallOutcomeSeam();
    }
};

// GoogleTest owns the environment.
::testing::Environment *const s_platform_environment =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

}  // namespace
