// The field's keyboard: the two key tables (standard and emacs) that turn a
// key and its modifiers into an action code, and the keyDown flow that
// sends the field's key messages before editing.

#include "engine/objects/field/field-keys.h"
#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field.h"

#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/string.h"

namespace
{

constexpr uint32_t kKeyTab = 0xFF09;
constexpr uint32_t kKeyReturn = 0xFF0D;
constexpr uint32_t kKeyEnter = 0xFF8D;
constexpr uint32_t kKeyEscape = 0xFF1B;
constexpr uint32_t kKeyInsert = 0xFF63;
constexpr uint32_t kKeyLeft = 0xFF51;
constexpr uint32_t kKeyDown = 0xFF54;
constexpr uint32_t kFirstWheelKey = 0xFF1C;
constexpr uint32_t kLastWheelKey = 0xFF1F;
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierControlOrAlt = 0x6;

const bool kDefaultTextArrows = true;
const bool kDefaultEmacsKeyBindings = false;
const uint32_t kDefaultBlinkRate = 600;
TQFieldInputSettings s_settings{&kDefaultTextArrows, &kDefaultEmacsKeyBindings, &kDefaultBlinkRate};

bool Handled(TQMessageStatus status)
{
    return status == kTQMessageStatusHandled || status == kTQMessageStatusError;
}

}  // namespace

const TQFieldKeyEntry kTQFieldStandardKeys[] = {
    {0xFF50, {39, 42, 42, 17}},  // Home
    {0xFF51, {23, 25, 23, 20}},  // Left
    {0xFF52, {33, 42, 33, 20}},  // Up
    {0xFF53, {28, 30, 28, 19}},  // Right
    {0xFF54, {34, 46, 34, 19}},  // Down
    {0xFF55, {35, 35, 35, 35}},  // Prior
    {0xFF56, {36, 36, 36, 36}},  // Next
    {0xFF60, {38, 18, 38, 18}},  // Select
    {0xFF57, {43, 46, 46, 18}},  // End
    {0xFF08, {1, 3, 11, 0}},  // BackSpace
    {0xFFFF, {4, 5, 11, 0}},  // Delete
    {0xFF63, {0, 14, 0, 0}},  // Insert
    {0xFF09, {16, 16, 16, 16}},  // Tab
    {0xFF0D, {21, 19, 21, 19}},  // Return
    {0xFF8D, {21, 19, 21, 19}},  // KP_Enter
    {0x41, {0, 58, 0, 0}},  // A
    {0x61, {0, 58, 0, 0}},  // a
    {0x43, {0, 14, 0, 0}},  // C
    {0x63, {0, 14, 0, 0}},  // c
    {0x56, {0, 15, 0, 0}},  // V
    {0x76, {0, 15, 0, 0}},  // v
    {0x58, {0, 12, 0, 0}},  // X
    {0x78, {0, 12, 0, 0}},  // x
    {0x5A, {0, 11, 0, 0}},  // Z
    {0x7A, {0, 11, 0, 0}},  // z
    {0x1004FF6A, {10, 10, 10, 10}},  // osf Help
    {0x1004FF03, {12, 12, 12, 12}},  // osf cut
    {0x1004FF02, {14, 14, 14, 14}},  // osf copy
    {0x1004FF04, {15, 15, 15, 15}},  // osf paste
    {0x1004FF65, {11, 11, 11, 11}},  // osf undo
    {0xFF1D, {49, 0, 0, 0}},  // wheel 0xFF1D
    {0xFF1C, {50, 0, 0, 0}},  // wheel 0xFF1C
    {0xFF1E, {51, 0, 0, 0}},  // wheel 0xFF1E
    {0xFF1F, {52, 0, 0, 0}},  // wheel 0xFF1F
    {0, {0, 0, 0, 0}},
};

const TQFieldKeyEntry kTQFieldEmacsKeys[] = {
    {0xFF50, {37, 17, 37, 17}},  // Home
    {0xFF51, {23, 25, 23, 20}},  // Left
    {0xFF52, {33, 20, 33, 20}},  // Up
    {0xFF53, {28, 30, 28, 19}},  // Right
    {0xFF54, {34, 19, 34, 19}},  // Down
    {0xFF55, {35, 35, 35, 35}},  // Prior
    {0xFF56, {36, 36, 36, 36}},  // Next
    {0xFF60, {38, 18, 38, 18}},  // Select
    {0xFF57, {38, 18, 38, 18}},  // End
    {0xFF08, {1, 3, 11, 0}},  // BackSpace
    {0xFFFF, {1, 3, 11, 0}},  // Delete
    {0xFF63, {0, 14, 0, 0}},  // Insert
    {0xFF09, {16, 16, 16, 16}},  // Tab
    {0xFF89, {16, 16, 16, 16}},  // KP_Tab
    {0xFF0D, {21, 19, 21, 19}},  // Return
    {0xFF8D, {21, 19, 21, 19}},  // KP_Enter
    {0x41, {0, 39, 40, 27}},  // A
    {0x61, {0, 39, 40, 27}},  // a
    {0x42, {0, 23, 0, 25}},  // B
    {0x62, {0, 23, 0, 25}},  // b
    {0x44, {0, 4, 5, 0}},  // D
    {0x64, {0, 4, 5, 0}},  // d
    {0x45, {0, 43, 44, 32}},  // E
    {0x65, {0, 43, 44, 32}},  // e
    {0x46, {0, 28, 0, 30}},  // F
    {0x66, {0, 28, 0, 30}},  // f
    {0x48, {0, 1, 0, 3}},  // H
    {0x68, {0, 1, 0, 3}},  // h
    {0x4B, {0, 13, 0, 0}},  // K
    {0x6B, {0, 13, 0, 0}},  // k
    {0x4C, {0, 47, 0, 0}},  // L
    {0x6C, {0, 47, 0, 0}},  // l
    {0x4E, {0, 34, 0, 34}},  // N
    {0x6E, {0, 34, 0, 34}},  // n
    {0x50, {0, 33, 0, 33}},  // P
    {0x70, {0, 33, 0, 33}},  // p
    {0x56, {0, 36, 35, 42}},  // V
    {0x76, {0, 36, 35, 42}},  // v
    {0x59, {0, 15, 0, 0}},  // Y
    {0x79, {0, 15, 0, 0}},  // y
    {0x5B, {0, 39, 27, 42}},  // [
    {0x5D, {0, 43, 32, 46}},  // ]
    {0x1004FF6A, {10, 10, 10, 10}},  // osf Help
    {0x1004FF03, {12, 12, 12, 12}},  // osf cut
    {0x1004FF02, {14, 14, 14, 14}},  // osf copy
    {0x1004FF04, {15, 15, 15, 15}},  // osf paste
    {0x1004FF65, {11, 11, 11, 11}},  // osf undo
    {0xFF1D, {49, 0, 0, 0}},  // wheel 0xFF1D
    {0xFF1C, {50, 0, 0, 0}},  // wheel 0xFF1C
    {0xFF1E, {51, 0, 0, 0}},  // wheel 0xFF1E
    {0xFF1F, {52, 0, 0, 0}},  // wheel 0xFF1F
    {0, {0, 0, 0, 0}},
};

uint8_t TQFieldLookupKeyAction(const TQFieldKeyEntry *table, uint32_t keysym, uint32_t modifier_index)
{
    for (; table->keysym != 0; table++)
        if (table->keysym == keysym)
            return table->actions[modifier_index & 3];
    return 0;
}

uint32_t TQFieldModifierIndex(uint32_t modifiers)
{
    return (modifiers >> 1) & 3;
}

void TQFieldSetInputSettings(const TQFieldInputSettings &settings)
{
    s_settings = settings;
}

const TQFieldInputSettings &TQFieldGetInputSettings()
{
    return s_settings;
}

bool TQField::keyDown(TQStringRef text, uint32_t key)
{
    if ((getState() & kTQFieldStateImporting) != 0)
        return false;
    uint32_t t_modifiers = g_modifier_state;
    bool t_to_editing = false;
    if (key == kKeyTab || key == kKeyReturn || key == kKeyEnter)
    {
        if (Handled(TQObjectSendMessageWithInteger(this, kTQRawKeyDownName, int32_t(key))))
            return true;
        if (key != kKeyTab)
        {
            TQMessageStatus t_status = TQObjectSendMessage(
                this, key == kKeyReturn ? kTQReturnInFieldName : kTQEnterInFieldName, nullptr, true, false, false);
            if (Handled(t_status))
                return true;
        }
        t_to_editing = true;
    }
    bool t_wheel = key >= kFirstWheelKey && key <= kLastWheelKey;
    if (!t_to_editing)
    {
        bool t_arrow = key >= kKeyLeft && key <= kKeyDown;
        if (t_arrow && !*s_settings.text_arrows)
            return TQObject::keyDown(text, key);
        if (TQObject::keyDown(text, key))
            return true;
    }
    if (!t_wheel)
    {
        bool t_active = TQFieldGetActive() == this && m_paragraphs != nullptr;
        if (!t_active && (getState() & kTQFieldStateTakesKeys) == 0 && !isListField())
            return false;
        if (key == kKeyInsert && (t_modifiers & kModifierShift) != 0)
        {
            return (getFlags() & kTQFieldFlagLockText) != 0 || TQFieldClipboardAction(this, 15);
        }
    }
    const TQFieldKeyEntry *t_table = *s_settings.emacs_key_bindings ? kTQFieldEmacsKeys : kTQFieldStandardKeys;
    uint8_t t_action = TQFieldLookupKeyAction(t_table, key, TQFieldModifierIndex(t_modifiers));
    if (t_action == 0)
    {
        if ((t_modifiers & kModifierControlOrAlt) != 0 || key == kKeyEscape)
            return false;
        if ((getFlags() & kTQFieldFlagLockText) != 0)
            return true;
        if (TQStringIsEmpty(text))
            return false;
        insertTypedText(text);
        return true;
    }
    if (key == kKeyEscape)
        return false;
    if (TQFieldIsClipboardAction(t_action))
        return (getFlags() & kTQFieldFlagLockText) != 0 || TQFieldClipboardAction(this, t_action);
    return doAction(t_action, text);
}
