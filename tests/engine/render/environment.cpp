#include "graphics/paint.h"
#include "tests/support/foundation_environment.h"

namespace
{

// Text measures through the platform layer and the text cache, started as
// the engine starts them.
void StartGraphics()
{
    ASSERT_TRUE(TQGraphicsInitialize());
}

::testing::Environment *const s_environment = testsupport::AddFoundationEnvironment(nullptr, StartGraphics);

}  // namespace
