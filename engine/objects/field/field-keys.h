// The field's key tables and the global settings its keys and caret read.
#pragma once

#include <cstdint>

struct TQFieldKeyEntry
{
    uint32_t keysym;
    // By modifier index: none, control, alt, control and alt.
    uint8_t actions[4];
};

// Ended by a zero keysym.
extern const TQFieldKeyEntry kTQFieldStandardKeys[];
extern const TQFieldKeyEntry kTQFieldEmacsKeys[];

// The action of the key in the column of the modifier index; 0 when the
// key is not in the table.
uint8_t TQFieldLookupKeyAction(const TQFieldKeyEntry *table, uint32_t keysym, uint32_t modifier_index);
// (modifiers >> 1) & 3 of the engine's modifier word.
uint32_t TQFieldModifierIndex(uint32_t modifiers);

// The global properties live with the script layer; it points these at
// them when the engine starts. Until then the defaults hold.
struct TQFieldInputSettings
{
    const bool *text_arrows;
    const bool *emacs_key_bindings;
    // Milliseconds of the caret's blink.
    const uint32_t *blink_rate;
};
void TQFieldSetInputSettings(const TQFieldInputSettings &settings);
const TQFieldInputSettings &TQFieldGetInputSettings();
