#include "engine/extensions/extension-support.h"

bool TQExtensionSupportInitialize()
{
    return true;
}

void TQExtensionSupportFinalize()
{
}
