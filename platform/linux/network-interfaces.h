// The machine's network interfaces as scripts list them.
#pragma once

#include "foundation/value.h"

// The IPv4 address of every interface that has one, in the system's order,
// one a line (numeric dotted quads). False when the system cannot list them.
[[nodiscard]] bool TQPlatformGetNetworkInterfaces(TQStringRef &r_addresses);
