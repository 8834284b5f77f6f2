#include "engine/runtime/environment-variables.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/system-interface.h"

void TQSystemSetEnvironmentVariable(TQStringRef name, TQStringRef value)
{
    // A null value would remove the variable; setting always leaves it defined.
    if (g_system_interface != nullptr && value != nullptr)
        g_system_interface->setEnv(name, value);
}

void TQSystemUnsetEnvironmentVariable(TQStringRef name)
{
    if (g_system_interface != nullptr)
        g_system_interface->setEnv(name, nullptr);
}

bool TQSystemGetEnvironmentVariable(TQStringRef name, TQStringRef &r_value)
{
    return g_system_interface != nullptr && g_system_interface->getEnv(name, r_value);
}
