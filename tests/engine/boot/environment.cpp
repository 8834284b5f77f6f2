#include "tests/support/platform-fixture.h"
#include "tests/support/foundation_environment.h"

namespace
{

// The platform's seams are in before the engine starts, as the program's
// entry puts them.
::testing::Environment *const s_environment = testsupport::AddFoundationEnvironment(TQPlatformRegisterSeams);

}  // namespace
