#include "tests/support/foundation_environment.h"

namespace
{

::testing::Environment *const s_environment = testsupport::AddFoundationEnvironment();

}  // namespace
