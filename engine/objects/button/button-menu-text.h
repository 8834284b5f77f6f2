// Menu text: a menu button's item lines parsed into item descriptors, and
// the key names through which accelerators name keys.
#pragma once

#include "foundation/string.h"

#include <cstdint>

// Flag bits of an item descriptor.
constexpr uint8_t kTQMenuItemDisabled = 0x01;
constexpr uint8_t kTQMenuItemRadio = 0x02;
constexpr uint8_t kTQMenuItemMarked = 0x04;
constexpr uint8_t kTQMenuItemHasTag = 0x08;

// Accelerator modifier bits.
constexpr uint8_t kTQMenuModifierShift = 0x01;
constexpr uint8_t kTQMenuModifierControl = 0x02;
constexpr uint8_t kTQMenuModifierOption = 0x04;

// A button's menu modes; none for a button that is no menu.
constexpr uint8_t kTQMenuModeNone = 0;
constexpr uint8_t kTQMenuModeTabbed = 1;
constexpr uint8_t kTQMenuModePulldown = 7;
constexpr uint8_t kTQMenuModePopup = 8;
constexpr uint8_t kTQMenuModeOption = 9;
constexpr uint8_t kTQMenuModeCascade = 10;
constexpr uint8_t kTQMenuModeCombobox = 11;

// One menu line. The strings are owned: copying retains them.
struct TQMenuItemDescriptor
{
    TQMenuItemDescriptor();
    explicit TQMenuItemDescriptor(uint8_t menu_mode);
    TQMenuItemDescriptor(const TQMenuItemDescriptor &other);
    TQMenuItemDescriptor &operator=(const TQMenuItemDescriptor &other);
    ~TQMenuItemDescriptor();

    // Replace a string field, retaining the new value.
    void setLabel(TQStringRef label);
    void setAcceleratorName(TQStringRef name);
    void setTag(TQStringRef tag);

    int32_t depth = 0;
    TQStringRef label;
    uint8_t flags = 0;
    uint32_t accelerator_key = 0;
    TQStringRef accelerator_name;
    uint8_t accelerator_modifiers = 0;
    // 1-based index in the label of the character after "&"; 0 for none.
    int32_t mnemonic = 0;
    TQStringRef tag;
    uint8_t menu_mode = kTQMenuModeNone;
};

// Receives the parsed lines in order.
class TQMenuItemCallback
{
public:
    virtual ~TQMenuItemCallback() = default;
    virtual uint32_t begin() { return 0; }
    // May set the tag (and kTQMenuItemHasTag); a non-empty tag afterwards
    // marks the menu as having tags.
    virtual uint32_t addItem(TQMenuItemDescriptor &item) = 0;
    virtual uint32_t end(bool has_tags)
    {
        (void)has_tags;
        return 0;
    }
};

struct TQMenuModifierWord
{
    uint8_t modifiers;
    uint8_t length;
    const char *word;
};
extern const TQMenuModifierWord kTQMenuModifierWords[12];

struct TQKeyName
{
    uint32_t symbol;
    const char *name;
};
// 132 names and a closing entry {0, ""}.
extern const TQKeyName kTQKeyNames[133];

// False only when memory runs out.
[[nodiscard]] bool TQParseMenuText(TQStringRef text, TQMenuItemCallback &callback, uint8_t menu_mode);
[[nodiscard]] bool TQParseMenuItemPrefix(TQStringRef line, uindex_t &x_position, TQStringRef label, TQMenuItemDescriptor &x_item);
[[nodiscard]] bool TQParseMenuItemLabel(TQStringRef line, uindex_t &x_position, TQStringRef label, TQMenuItemDescriptor &x_item);
[[nodiscard]] bool TQParseMenuItemAccelerator(TQStringRef line, uindex_t position, TQMenuItemDescriptor &x_item);
// The whole line from position 0; label is a mutable string being built.
[[nodiscard]] bool TQParseMenuItem(TQStringRef line, TQStringRef label, TQMenuItemDescriptor &x_item);

// The key symbol of a name (caseless), 0 when it names none.
uint32_t TQLookupKeyName(TQStringRef name);
// The first name of a key symbol, nullptr when it has none.
const char *TQLookupKeyCode(uint32_t symbol);
