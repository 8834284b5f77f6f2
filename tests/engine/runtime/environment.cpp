#include "platform/linux/seams.h"
#include "tests/support/foundation_environment.h"

namespace
{

// Sockets and host names use the platform's resolver.
::testing::Environment *const s_environment = testsupport::AddFoundationEnvironment(TQPlatformRegisterSeams);

}  // namespace
