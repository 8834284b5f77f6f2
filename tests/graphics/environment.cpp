// Starts the foundation once for every test process of the graphics library.
// The foundation is not stopped at the end: values made from literals stay
// alive (and reachable) for the whole process by design.

#include "foundation/value.h"

#include <gtest/gtest.h>

namespace
{

class GraphicsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(TQFoundationInitialize()); }
};

// GoogleTest owns the environment.
::testing::Environment *const s_graphics_environment = ::testing::AddGlobalTestEnvironment(new GraphicsEnvironment);

}  // namespace
