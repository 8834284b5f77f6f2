#include "tests/support/script_environment.h"

#include "foundation/system.h"

namespace
{

// Scripts run as after engine open, and the virtual machine's start-up needs
// the system layer's libraries.
void StartScriptsAndSystemLayer()
{
    testsupport::InstallScriptSeams();
    ASSERT_TRUE(TQSInitialize());
}

::testing::Environment *const s_environment =
    testsupport::AddFoundationEnvironment(nullptr, StartScriptsAndSystemLayer);

}  // namespace
