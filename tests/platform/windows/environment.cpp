// Starts the foundation and its system layer once for the Windows layer's
// test process.

#include "foundation/system.h"
#include "foundation/value.h"

#include <gtest/gtest.h>

namespace
{

class WindowsLayerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(TQFoundationInitialize());
        ASSERT_TRUE(TQSInitialize());
    }
};

::testing::Environment *const s_environment = ::testing::AddGlobalTestEnvironment(new WindowsLayerEnvironment);

}  // namespace
