#include "engine/syntax/syntax-factories.h"
#include "tests/support/foundation_environment.h"

namespace
{

// Scripts parse here without an engine open: words find their node classes
// as they do after it.
::testing::Environment *const s_environment = testsupport::AddFoundationEnvironment(nullptr, TQSyntaxInstallFactories);

}  // namespace
