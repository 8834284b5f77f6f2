// The stack's property table: decorations and window attributes that a
// closed stack keeps for the window it will have, its flags, its place
// among main stacks and substacks and the lists of its cards and groups.
// Its parent is the object table.
#pragma once

#include "engine/objects/object/property-types.h"

#include <cstdint>

// The decorations value: whether they are explicit, and the word.
struct TQStackDecorations
{
    uint8_t explicit_flag;
    uint16_t word;
};

extern const TQCustomPropertyType kTQInterfaceDecorationType;
extern const TQEnumPropertyType kTQInterfaceStackStyleType;
extern const TQPropertyTable kTQStackPropertyTable;

// Version text of the minimum save version ("7.0", "8.1", "8.1.5").
[[nodiscard]] bool TQStackFormatMinimumVersion(uint32_t version, TQStringRef &r_text);
