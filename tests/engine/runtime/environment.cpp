// Starts the foundation once for every test process of the engine runtime.
// The foundation is not stopped at the end: values made from literals stay
// alive (and reachable) for the whole process by design.

#include "foundation/value.h"
#include "platform/linux/seams.h"

#include <gtest/gtest.h>

namespace
{

class EngineRuntimeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Sockets and host names use the platform's resolver.
        TQPlatformRegisterSeams();
        ASSERT_TRUE(TQFoundationInitialize());
    }
};

// GoogleTest owns the environment.
::testing::Environment *const s_engine_runtime_environment =
    ::testing::AddGlobalTestEnvironment(new EngineRuntimeEnvironment);

}  // namespace
