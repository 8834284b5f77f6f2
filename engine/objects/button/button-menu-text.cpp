// The menu text parser: a menu button's lines as item descriptors.
#include "engine/objects/button/button-menu-text.h"

#include "foundation/unicode.h"

const TQMenuModifierWord kTQMenuModifierWords[12] = {
    {kTQMenuModifierShift, 5, "shift"},     {kTQMenuModifierShift, 1, "@"},
    {kTQMenuModifierOption, 6, "option"},   {kTQMenuModifierOption, 3, "opt"},
    {kTQMenuModifierOption, 3, "alt"},      {kTQMenuModifierOption, 1, "#"},
    {kTQMenuModifierControl, 7, "control"}, {kTQMenuModifierControl, 4, "ctrl"},
    {kTQMenuModifierControl, 1, "%"},       {kTQMenuModifierControl, 7, "command"},
    {kTQMenuModifierControl, 3, "cmd"},     {kTQMenuModifierControl, 1, "^"},
};

const TQKeyName kTQKeyNames[133] = {
#include "engine/objects/button/button-key-names.def"
    {0, ""},
};

TQMenuItemDescriptor::TQMenuItemDescriptor()
    : label(TQValueRetain(kTQEmptyString)), accelerator_name(TQValueRetain(kTQEmptyString)), tag(TQValueRetain(kTQEmptyString))
{
}

TQMenuItemDescriptor::TQMenuItemDescriptor(uint8_t mode) : TQMenuItemDescriptor()
{
    menu_mode = mode;
}

TQMenuItemDescriptor::TQMenuItemDescriptor(const TQMenuItemDescriptor &other) : TQMenuItemDescriptor()
{
    *this = other;
}

TQMenuItemDescriptor &TQMenuItemDescriptor::operator=(const TQMenuItemDescriptor &other)
{
    if (this == &other)
        return *this;
    depth = other.depth;
    setLabel(other.label);
    flags = other.flags;
    accelerator_key = other.accelerator_key;
    setAcceleratorName(other.accelerator_name);
    accelerator_modifiers = other.accelerator_modifiers;
    mnemonic = other.mnemonic;
    setTag(other.tag);
    menu_mode = other.menu_mode;
    return *this;
}

TQMenuItemDescriptor::~TQMenuItemDescriptor()
{
    TQValueRelease(label);
    TQValueRelease(accelerator_name);
    TQValueRelease(tag);
}

static void ReplaceString(TQStringRef &x_field, TQStringRef value)
{
    TQStringRef t_old = x_field;
    x_field = TQValueRetain(value);
    TQValueRelease(t_old);
}

void TQMenuItemDescriptor::setLabel(TQStringRef value)
{
    ReplaceString(label, value);
}

void TQMenuItemDescriptor::setAcceleratorName(TQStringRef value)
{
    ReplaceString(accelerator_name, value);
}

void TQMenuItemDescriptor::setTag(TQStringRef value)
{
    ReplaceString(tag, value);
}

// The label buffer is mutable; the descriptor keeps an immutable copy.
static bool StoreLabel(TQStringRef label, TQMenuItemDescriptor &x_item)
{
    TQStringRef t_copy;
    if (!TQStringCopy(label, t_copy))
        return false;
    x_item.setLabel(t_copy);
    TQValueRelease(t_copy);
    return true;
}

bool TQParseMenuItemPrefix(TQStringRef line, uindex_t &x_position, TQStringRef label, TQMenuItemDescriptor &x_item)
{
    const uindex_t t_length = TQStringGetLength(line);
    while (x_position < t_length)
    {
        const unichar_t t_char = TQStringGetCharAtIndex(line, x_position);
        if (t_char == '\t')
        {
            if (x_item.depth == 0 && x_item.menu_mode != kTQMenuModeOption && x_item.menu_mode != kTQMenuModeCombobox)
            {
                while (x_position < t_length && TQStringGetCharAtIndex(line, x_position) == '\t')
                {
                    x_item.depth++;
                    x_position++;
                }
            }
            else
            {
                if (!TQStringAppendChar(label, t_char))
                    return false;
                x_position++;
            }
        }
        else if (t_char == '(')
        {
            const bool t_was_disabled = (x_item.flags & kTQMenuItemDisabled) != 0;
            x_position++;
            if (x_position < t_length && TQStringGetCharAtIndex(line, x_position) == '(')
            {
                x_position++;
                if (!TQStringAppendChar(label, '('))
                    return false;
            }
            else
                x_item.flags |= kTQMenuItemDisabled;
            if (t_was_disabled)
                break;
        }
        else if (t_char == '!')
        {
            // A lone "!" at the end has no mark letter after it: it is label text.
            const uindex_t t_remaining = t_length - x_position;
            if ((x_item.flags & (kTQMenuItemRadio | kTQMenuItemMarked)) != 0 || x_item.menu_mode == kTQMenuModeOption || t_remaining <= 2)
                break;
            const unichar_t t_mark = TQStringGetCharAtIndex(line, x_position + 1);
            x_position += 2;
            switch (t_mark)
            {
            case '!':
                if (!TQStringAppendChar(label, '!'))
                    return false;
                break;
            case 'c':
                x_item.flags |= kTQMenuItemMarked;
                break;
            case 'n':
                break;
            case 'r':
                x_item.flags |= kTQMenuItemRadio | kTQMenuItemMarked;
                break;
            default:
                x_item.flags |= kTQMenuItemRadio;
                break;
            }
        }
        else
            break;
    }
    return true;
}

bool TQParseMenuItemLabel(TQStringRef line, uindex_t &x_position, TQStringRef label, TQMenuItemDescriptor &x_item)
{
    const uindex_t t_length = TQStringGetLength(line);
    const bool t_escapes = t_length >= 2;
    const bool t_option = x_item.menu_mode == kTQMenuModeOption;
    while (x_position < t_length)
    {
        const unichar_t t_char = TQStringGetCharAtIndex(line, x_position);
        const unichar_t t_next = x_position + 1 < t_length ? TQStringGetCharAtIndex(line, x_position + 1) : 0;
        const bool t_has_next = x_position + 1 < t_length;
        if (t_escapes && t_char == '\\')
        {
            if (t_has_next && !TQStringAppendChar(label, t_next))
                return false;
            x_position += t_has_next ? 2 : 1;
            continue;
        }
        if (t_escapes && t_has_next && t_next == t_char &&
            (t_char == '(' || (!t_option && (t_char == '/' || t_char == '!' || t_char == '&'))))
        {
            if (!TQStringAppendChar(label, t_char))
                return false;
            x_position += 2;
            continue;
        }
        if (!t_option && t_char == '&' && x_item.mnemonic == 0 && t_has_next)
        {
            x_item.mnemonic = int32_t(TQStringGetLength(label)) + 1;
            x_position++;
            continue;
        }
        if (!t_option && t_char == '/')
        {
            if (!StoreLabel(label, x_item))
                return false;
            x_position++;
            return TQParseMenuItemAccelerator(line, x_position, x_item);
        }
        if (!TQStringAppendChar(label, t_char))
            return false;
        x_position++;
    }
    return StoreLabel(label, x_item);
}

static bool IsBlank(unichar_t c)
{
    return c == ' ' || c == '\t';
}

// The modifier word at the position, caseless; nullptr when none starts there.
static const TQMenuModifierWord *ModifierWordAt(TQStringRef line, uindex_t position, uindex_t end)
{
    for (const TQMenuModifierWord &t_word : kTQMenuModifierWords)
    {
        if (end - position < t_word.length)
            continue;
        if (TQStringSubstringIsEqualToCString(line, TQRange{position, t_word.length}, t_word.word, kTQStringCompareCaseless))
            return &t_word;
    }
    return nullptr;
}

bool TQParseMenuItemAccelerator(TQStringRef line, uindex_t position, TQMenuItemDescriptor &x_item)
{
    const uindex_t t_length = TQStringGetLength(line);
    if (position > t_length)
        position = t_length;
    uindex_t t_end = t_length;

    // Only a bar after the "/" starts a tag: one in the label is label text.
    uindex_t t_bar;
    if (TQStringLastIndexOfChar(line, '|', t_length, kTQStringCompareExact, t_bar) && t_bar >= position && t_bar + 1 < t_length)
    {
        TQStringRef t_tag;
        if (!TQStringCopySubstring(line, TQRange{t_bar + 1, t_length - t_bar - 1}, t_tag))
            return false;
        x_item.setTag(t_tag);
        TQValueRelease(t_tag);
        t_end = t_bar;
    }

    if (x_item.menu_mode != kTQMenuModeTabbed && x_item.menu_mode != kTQMenuModePulldown)
        return true;

    uint8_t t_modifiers = t_end - position == 1 ? kTQMenuModifierControl : 0;
    uint32_t t_key = 0;
    bool t_named = false;
    TQStringRef t_name = nullptr;
    uindex_t t_at = position;
    for (;;)
    {
        if (t_end - t_at >= 2)
        {
            while (t_at < t_end && IsBlank(TQStringGetCharAtIndex(line, t_at)))
                t_at++;
            if (t_end - t_at >= 2)
            {
                if (const TQMenuModifierWord *t_word = ModifierWordAt(line, t_at, t_end))
                {
                    t_modifiers |= t_word->modifiers;
                    t_at += t_word->length;
                    continue;
                }
                TQStringRef t_text;
                if (!TQStringCopySubstring(line, TQRange{t_at, t_end - t_at}, t_text))
                    return false;
                t_key = TQLookupKeyName(t_text);
                if (t_key != 0)
                {
                    t_named = true;
                    t_name = t_text;
                }
                else
                {
                    t_modifiers = 0;
                    TQValueRelease(t_text);
                }
                break;
            }
        }
        if (t_end - t_at == 1)
            t_key = TQStringGetCharAtIndex(line, t_at);
        break;
    }

    // Shift only distinguishes letters; a named key keeps it (Shift+F5).
    if (!t_named && !TQUnicodeIsAlphabetic(t_key))
        t_modifiers &= uint8_t(~kTQMenuModifierShift);

    x_item.accelerator_key = t_key;
    x_item.accelerator_modifiers = t_modifiers;
    if (t_name != nullptr)
    {
        x_item.setAcceleratorName(t_name);
        TQValueRelease(t_name);
    }
    return true;
}

bool TQParseMenuItem(TQStringRef line, TQStringRef label, TQMenuItemDescriptor &x_item)
{
    uindex_t t_position = 0;
    return TQParseMenuItemPrefix(line, t_position, label, x_item) && TQParseMenuItemLabel(line, t_position, label, x_item);
}

// Parses one line into a fresh descriptor and hands it over.
static bool ParseLine(TQStringRef line, TQMenuItemCallback &callback, uint8_t menu_mode, bool &x_has_tags)
{
    TQMenuItemDescriptor t_item(menu_mode);
    TQStringRef t_label;
    if (!TQStringCreateMutable(0, t_label))
        return false;
    const bool t_parsed = TQParseMenuItem(line, t_label, t_item);
    TQValueRelease(t_label);
    if (!t_parsed)
        return false;
    if (TQStringIsEmpty(t_item.tag))
        t_item.setTag(t_item.label);
    callback.addItem(t_item);
    if (!TQStringIsEmpty(t_item.tag))
        x_has_tags = true;
    return true;
}

bool TQParseMenuText(TQStringRef text, TQMenuItemCallback &callback, uint8_t menu_mode)
{
    callback.begin();
    bool t_has_tags = false;
    const uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    // A line end closes its line; it does not open an empty last one.
    while (t_start < t_length)
    {
        uindex_t t_end;
        if (!TQStringFirstIndexOfChar(text, '\n', t_start, kTQStringCompareExact, t_end))
            t_end = t_length;
        TQStringRef t_line;
        if (!TQStringCopySubstring(text, TQRange{t_start, t_end - t_start}, t_line))
            return false;
        const bool t_ok = ParseLine(t_line, callback, menu_mode, t_has_tags);
        TQValueRelease(t_line);
        if (!t_ok)
            return false;
        t_start = t_end + 1;
    }
    callback.end(t_has_tags);
    return true;
}

uint32_t TQLookupKeyName(TQStringRef name)
{
    for (const TQKeyName *t_key = kTQKeyNames; t_key->symbol != 0; t_key++)
        if (TQStringIsEqualToCString(name, t_key->name, kTQStringCompareCaseless))
            return t_key->symbol;
    return 0;
}

const char *TQLookupKeyCode(uint32_t symbol)
{
    if (symbol == 0)
        return nullptr;
    for (const TQKeyName *t_key = kTQKeyNames; t_key->symbol != 0; t_key++)
        if (t_key->symbol == symbol)
            return t_key->name;
    return nullptr;
}
