// The name servers Windows uses, one address a line.
#pragma once

#include "foundation/foundation.h"

#include <string>
#include <vector>

// The registry's NameServer text split into items: every line feed, space and
// comma ends one (two in a row give an empty item); text after the last
// separator is the last item.
std::vector<std::u16string> TQWin32SplitNameServers(const std::u16string &text);

#if defined(_WIN32)
// The network parameters' server list, else the registry's NameServer value;
// an unreadable registry value answers the empty list.
[[nodiscard]] bool TQWin32GetDNSServers(TQStringRef &r_list);
#endif
