// The script environment every test of the object floor runs in.
#include "tests/support/script_environment.h"

namespace
{

::testing::Environment *const s_environment = testsupport::AddScriptEnvironment();

}  // namespace
