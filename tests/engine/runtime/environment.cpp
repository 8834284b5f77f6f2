#include "engine/script/outcome-seam.h"
#include "tests/support/platform-fixture.h"
#include "tests/support/foundation_environment.h"

namespace
{

// Sockets and host names use the platform's resolver. What the services tell a
// script reaches the result and the error lists, as after engine open.
::testing::Environment *const s_environment =
    testsupport::AddFoundationEnvironment(TQPlatformRegisterSeams, TQScriptInstallOutcomeSeam);

}  // namespace
