// WinSock on Windows: started once, at the first need, and the machine's own
// interface addresses.
#pragma once

#include "foundation/value.h"

// Starts WinSock 1.1 when it is not yet started. A failure puts "can't find a
// usable winsock.dll" in the result and is tried again next time; the C error
// number is 0 afterwards either way.
[[nodiscard]] bool TQWin32SocketsStart();

// The IPv4 addresses of the machine's interfaces that are up, one a line.
[[nodiscard]] bool TQWin32ListInterfaceAddresses(TQStringRef &r_addresses);
