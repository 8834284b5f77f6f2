#include "tests/support/foundation_environment.h"

#include "foundation/system.h"

namespace
{

// The virtual machine's start-up needs the system layer's libraries.
void StartSystemLayer()
{
    ASSERT_TRUE(TQSInitialize());
}

::testing::Environment *const s_environment = testsupport::AddFoundationEnvironment(nullptr, StartSystemLayer);

}  // namespace
