#include "engine/script/outcome-seam.h"
#include "tests/support/foundation_environment.h"

namespace
{

// What runtime services tell a script reaches the result and the error lists,
// as after engine open.
::testing::Environment *const s_environment =
    testsupport::AddFoundationEnvironment(nullptr, TQScriptInstallOutcomeSeam);

}  // namespace
