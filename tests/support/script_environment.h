// The set-up of test programs that parse and run scripts without an engine
// open: what the engine open installs for them.
#pragma once

#include "engine/script/outcome-seam.h"
#include "engine/syntax/syntax-factories.h"
#include "tests/support/foundation_environment.h"
#include "tests/support/platform-fixture.h"

namespace testsupport
{

// Words find their node classes, what runtime services tell a script
// reaches the result and the error lists, as after engine open, and the
// clipboards name their data as the platform does.
inline void InstallScriptSeams()
{
    TQSyntaxInstallFactories();
    TQScriptInstallOutcomeSeam();
    InstallPlatformClipboardNames();
}

inline ::testing::Environment *AddScriptEnvironment()
{
    return AddFoundationEnvironment(nullptr, InstallScriptSeams);
}

}  // namespace testsupport
