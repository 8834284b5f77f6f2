// The table of colour names that scripts may use, with their 8-bit channels.
#pragma once

#include <cstdint>

struct TQColorNameEntry
{
    const char *name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr uint32_t kTQColorNameCount = 552;

// Sorted by name compared caselessly, so that lookups can halve it.
extern const TQColorNameEntry kTQColorNames[kTQColorNameCount];
