// The "host:port" texts of socket commands: the port a number or a service
// name of the built-in table, the host whatever comes before the first colon.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// A port number below 65,536 or a service name (exact case, first match of
// the table); false when the text is neither.
[[nodiscard]] bool TQServicePortFromText(TQStringRef text, int32_t &r_port);

// Splits "host:port" at the first colon. r_host is null when the host is
// empty, r_port -1 when there is no port. Null on success; otherwise the
// fault's text for the script's result ("not a valid host:port string", "not
// a valid port"), with nothing handed out.
[[nodiscard]] const char *TQSplitHostPort(TQStringRef text, TQStringRef &r_host, int32_t &r_port);
