// WinSock on Windows: started once, at the first need, and the machine's own
// interface addresses.
#pragma once

#include "foundation/value.h"

// Makes sure WinSock runs. A failure puts "can't find a usable winsock.dll" in
// the result, a success clears it; the C error number is 0 afterwards either
// way.
[[nodiscard]] bool TQWin32SocketsStart();

// The IPv4 addresses of the machine's interfaces that are up, one a line.
[[nodiscard]] bool TQWin32ListInterfaceAddresses(TQStringRef &r_addresses);
