// Starts the foundation and the system layer (the virtual machine's start-up
// needs its libraries) once for every test process. Neither is stopped at the
// end: values made from literals stay alive (and reachable) for
// the whole process by design.

#include "foundation/system.h"
#include "foundation/value.h"

#include <gtest/gtest.h>

namespace
{

class FoundationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(TQFoundationInitialize());
        ASSERT_TRUE(TQSInitialize());
    }
};

// GoogleTest owns the environment.
::testing::Environment *const s_foundation_environment =
    ::testing::AddGlobalTestEnvironment(new FoundationEnvironment);

}  // namespace
