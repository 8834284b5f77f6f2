// The find modes: how a find matches the text of fields. The numbers are the
// find command's words (find whole, find words ...).
#pragma once

#include <cstdint>

enum TQFindMode : uint32_t
{
    // No find yet.
    kTQFindModeNone = 0,
    kTQFindModeNormal = 1,
    kTQFindModeWhole = 2,
    kTQFindModeWords = 3,
    kTQFindModeCharacters = 4,
    kTQFindModeString = 5,
};
