// The network functions' view of host names and socket addresses: the
// machine's name, the two ends of an open socket, and lookups of host names
// into addresses and back. Addresses are IPv4; address texts are numeric
// unless a name is asked for; lists are one address per line.
#pragma once

#include "foundation/value.h"

class TQObjectHandle;
class TQSocket;

// Splits a socket name "host[:port][|id]": the id follows the first "|"; before
// it the host runs to the first ":" and the port follows it. Missing parts are
// empty. False only when a string could not be made.
[[nodiscard]] bool TQSocketNameGetHost(TQStringRef name, TQStringRef &r_host, TQStringRef &r_port, TQStringRef &r_id);

[[nodiscard]] bool TQSocketGetHostName(TQStringRef &r_name);
// The numeric host of the socket's own end.
[[nodiscard]] bool TQSocketGetLocalAddress(TQSocket *socket, TQStringRef &r_address);
// The numeric host of the peer; the empty string and false when there is none.
[[nodiscard]] bool TQSocketGetPeerAddress(TQSocket *socket, TQStringRef &r_address);
// Resolves a socket name (host, optional port) and gives the numeric host.
[[nodiscard]] bool TQSocketAddressText(TQStringRef text, TQStringRef &r_address);
// The name of the host part of the text by a reverse lookup. On failure the
// result says "invalid host address" and the output is empty; false only when
// the host part cannot be taken.
[[nodiscard]] bool TQSocketHostAddressToName(TQStringRef text, TQStringRef &r_name);
// The addresses of the host part of the text. With an empty message it waits
// and gives them one per line; with a message it starts the lookup, gives the
// empty string, and later posts the message to the object with the host text
// and the address lines. False with "invalid host address" in the result when
// the lookup cannot be run.
[[nodiscard]] bool TQSocketHostNameToAddress(TQStringRef text, TQObjectHandle *object, TQNameRef message, TQStringRef &r_addresses);
// Always empty on this platform.
[[nodiscard]] bool TQSocketDNSServers(TQStringRef &r_servers);
[[nodiscard]] bool TQSocketNetworkAvailable();
