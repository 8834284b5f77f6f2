// RFC 4122 UUIDs: random (version 4) and name-based (version 3 with MD5,
// version 5 with SHA-1), the 36-character text form and the network form.
#pragma once

#include "foundation/value.h"

// The integer fields hold their values in host byte order.
struct TQUUID
{
    uint32_t timeLow;
    uint16_t timeMid;
    uint16_t timeHiAndVersion;  // the version in the top four bits
    uint8_t clockSeqHiAndReserved;  // the variant in the top two bits
    uint8_t clockSeqLow;
    uint8_t node[6];
};

// Version 4 from 16 bytes of the system's random data; false (with the system
// layer's pending error) when there is none, and nothing is written.
[[nodiscard]] bool TQUUIDMakeRandom(TQUUID &r_uuid);
// Version 3 and version 5 from the namespace and the name's native characters.
void TQUUIDMakeFromNameMD5(const TQUUID &namespace_id, TQStringRef name, TQUUID &r_uuid);
void TQUUIDMakeFromNameSHA1(const TQUUID &namespace_id, TQStringRef name, TQUUID &r_uuid);

// Writes the 36 lower-case characters and a terminating zero into at least 37 bytes.
void TQUUIDFormat(const TQUUID &uuid, char *r_text);
// Accepts exactly the 36-character form (digits in either case); the out
// record is written only on success.
[[nodiscard]] bool TQUUIDParse(const char *text, TQUUID &r_uuid);

// The 16 bytes of RFC 4122: the three integer fields big-endian, the rest as is.
void TQUUIDToNetworkBytes(const TQUUID &uuid, uint8_t *r_bytes);
void TQUUIDFromNetworkBytes(const uint8_t *bytes, TQUUID &r_uuid);
