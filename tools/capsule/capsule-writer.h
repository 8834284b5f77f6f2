// Lays out a capsule as the engine reads it: records end to end, each with a
// type and a length and padded to four bytes, closed by the checksum (MD5 of
// every byte before it) and the end record; all of it raw-deflated and padded
// to four bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capsule
{

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTypeEnd = 0;
constexpr uint32_t kTypeChecksum = 2;
constexpr uint32_t kTypeMainStack = 3;
constexpr uint32_t kTypeMainScript = 4;
constexpr uint32_t kTypeExternal = 5;
constexpr uint32_t kTypeModule = 6;
constexpr uint32_t kTypeStack = 7;
constexpr uint32_t kTypeScript = 8;
constexpr uint32_t kTypeStartup = 10;
constexpr uint32_t kTypeMapping = 12;

// The short header when the type fits 7 bits and the length 24; otherwise
// the long one.
void AppendRecord(Bytes &x_inflated, uint32_t type, const Bytes &payload, bool force_long = false);
// The checksum of everything so far, then the end record.
void AppendChecksumAndEnd(Bytes &x_inflated);
// Raw deflate (no header) at the level, padded with zeros to a multiple of 4.
[[nodiscard]] bool Deflate(const Bytes &inflated, int level, Bytes &r_deflated);

}  // namespace capsule
