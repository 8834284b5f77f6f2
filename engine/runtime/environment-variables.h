// The process environment's variables through the one system interface
// (g_system_interface), as "$NAME" variables read and write them. Without an
// interface nothing is read or written.
#pragma once

#include "foundation/value.h"

void TQSystemSetEnvironmentVariable(TQStringRef name, TQStringRef value);
void TQSystemUnsetEnvironmentVariable(TQStringRef name);
// False when the variable is not set.
[[nodiscard]] bool TQSystemGetEnvironmentVariable(TQStringRef name, TQStringRef &r_value);
