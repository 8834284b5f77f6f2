// The stack's property table: decorations and window attributes that a
// closed stack keeps for the window it will have, its flags, its place
// among main stacks and substacks and the lists of its cards and groups.
// Its parent is the object table.
#pragma once

#include "engine/objects/object/property-types.h"

#include <cstdint>

// Execution errors of stack properties.
constexpr uint16_t kTQExecErrorCompositorEmpty = 354;
constexpr uint16_t kTQExecErrorBadDecoration = 556;
constexpr uint16_t kTQExecErrorStackIdTooLow = 557;
constexpr uint16_t kTQExecErrorCantChangeMainStack = 560;
constexpr uint16_t kTQExecErrorNoSuchMainStack = 565;
constexpr uint16_t kTQExecErrorNotAMainStack = 566;
constexpr uint16_t kTQExecErrorCompositorTileSize = 744;
constexpr uint16_t kTQExecErrorCompositorUnsupported = 746;
constexpr uint16_t kTQExecErrorBadScaleFactor = 802;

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
