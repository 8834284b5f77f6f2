// Whole-value encoding filters between strings and data: base64, gzip members
// (RFC 1952 around a raw deflate stream) and URL encoding.
//
// Each filter makes a new value. Running out of memory leaves the
// out-of-memory error pending; compression and decompression failures (a
// stream zlib refuses, a damaged, truncated or mismatched member) return false
// with nothing pending. Bad base64 and URL text is never an error.
#pragma once

#include "foundation/value.h"

// Base64 (RFC 4648 alphabet, "=" padding, a line feed after every 72
// characters) into a native string.
[[nodiscard]] bool TQFiltersBase64Encode(TQDataRef data, TQStringRef &r_string);
// Skips characters outside the alphabet; "=", a zero character or the end of
// the text closes a group early.
[[nodiscard]] bool TQFiltersBase64Decode(TQStringRef string, TQDataRef &r_data);

// One gzip member: header 1F 8B 08 00, modification time 0, extra flags 0,
// operating system 3, raw deflate data, CRC-32 and length little-endian.
[[nodiscard]] bool TQFiltersCompress(TQDataRef data, TQDataRef &r_data);
// True when the bytes start like a gzip member.
[[nodiscard]] bool TQFiltersIsCompressed(TQDataRef data);
// The member's bytes, only when the stream is whole and its CRC-32 and length
// match the trailer.
[[nodiscard]] bool TQFiltersDecompress(TQDataRef data, TQDataRef &r_data);

// UTF-8 bytes, "%XX" escaped except letters, digits and "*-._"; a space becomes
// "+" and a line feed "%0D%0A".
[[nodiscard]] bool TQFiltersUrlEncode(TQStringRef string, TQStringRef &r_string);
// "+" becomes a space, "%XX" the byte (a carriage return dropped), a carriage
// return (and one following line feed) a line feed; the bytes are read as UTF-8.
[[nodiscard]] bool TQFiltersUrlDecode(TQStringRef string, TQStringRef &r_string);
