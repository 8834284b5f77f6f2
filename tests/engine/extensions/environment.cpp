#include "tests/support/script_environment.h"

namespace
{

::testing::Environment *const s_environment = testsupport::AddScriptEnvironment();

}  // namespace
