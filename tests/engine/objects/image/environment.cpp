// Starts the foundation once for every test process of the image folder.
// It is not stopped at the end: values made from literals stay alive (and
// reachable) for the whole process by design.

#include "foundation/value.h"

#include <gtest/gtest.h>

namespace
{

class FoundationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(TQFoundationInitialize()); }
};

// GoogleTest owns the environment.
::testing::Environment *const s_image_environment =
    ::testing::AddGlobalTestEnvironment(new FoundationEnvironment);

}  // namespace
