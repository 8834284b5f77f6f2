// Menus built from menu text.

#include "engine/objects/button/button-menu-builder.h"

#include "engine/objects/button/button.h"
#include "engine/runtime/c-text.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <new>

namespace
{

bool IsSeparatorName(TQStringRef name)
{
    return TQStringGetLength(name) != 0 && TQStringGetCharAtIndex(name, 0) == '-';
}

int32_t LowByte(int16_t margin)
{
    return int32_t(uint16_t(margin) & 0xFF);
}

void ReplaceFlags(TQButton *button, uint32_t flags)
{
    (void)button->setFlag(false, ~flags);
    (void)button->setFlag(true, flags);
}

// Whether any line begins with a mark, so that items leave room for one.
bool TextHasMarks(TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    bool t_line_start = true;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(text, i);
        if (t_line_start &&
            (t_char == '!' || (t_char == '(' && i + 1 < t_length && TQStringGetCharAtIndex(text, i + 1) == '!')))
            return true;
        t_line_start = t_char == '\n';
    }
    return false;
}

// "Ctrl+", "Alt+", "Shift+" and the key: its name, else the character as
// written.
bool CopyAcceleratorText(const TQMenuItemDescriptor &line, TQStringRef &r_text)
{
    TQStringRef t_text = nullptr;
    if (!TQStringCreateMutable(0, t_text))
        return false;
    bool t_ok = true;
    if ((line.accelerator_modifiers & kTQMenuModifierControl) != 0)
        t_ok = TQStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>("Ctrl+"), 5);
    if (t_ok && (line.accelerator_modifiers & kTQMenuModifierOption) != 0)
        t_ok = TQStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>("Alt+"), 4);
    if (t_ok && (line.accelerator_modifiers & kTQMenuModifierShift) != 0)
        t_ok = TQStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>("Shift+"), 6);
    if (t_ok)
    {
        if (!TQStringIsEmpty(line.accelerator_name))
            t_ok = TQStringAppend(t_text, line.accelerator_name);
        else
        {
            uint32_t t_key = line.accelerator_key;
            codepoint_t t_char = t_key <= 126 ? t_key : t_key >= 0x1000000 && t_key <= 0x1FFFFFF ? t_key & 0x1FFFFF : 0;
            t_ok = TQStringAppendCodepoint(t_text, t_char);
        }
    }
    if (!t_ok)
    {
        TQValueRelease(t_text);
        return false;
    }
    r_text = t_text;
    return true;
}

} // namespace

TQBuiltMenuLevel::~TQBuiltMenuLevel()
{
    for (TQButton *t_item : items)
        delete t_item;
}

TQBuiltMenuLevel *TQBuiltMenu::getSubmenu(const TQButton *item) const
{
    for (const std::unique_ptr<TQBuiltMenuLevel> &t_level : m_levels)
        if (t_level.get() != m_top && t_level->owner == item)
            return t_level.get();
    return nullptr;
}

TQMenuBuilder::TQMenuBuilder(TQButton *menu_button, const TQMenuAppearance &appearance)
    : m_button(menu_button), m_appearance(appearance), m_text_height(menu_button->getEffectiveTextHeight())
{
}

TQMenuBuilder::~TQMenuBuilder()
{
    if (m_font != nullptr)
        TQFontRelease(m_font);
}

int32_t TQMenuBuilder::measure(TQStringRef text)
{
    if (!m_font_tried)
    {
        m_font_tried = true;
        if (!TQFontCreate(m_button->getEffectiveTextFont(), m_button->getEffectiveTextStyle(),
                          m_button->getEffectiveTextSize(), m_font))
            m_font = nullptr;
    }
    if (m_font == nullptr)
        return 0;
    TQGAffineTransform t_transform = m_button->getStackDeviceTransform();
    return TQFontMeasureText(m_font, text, t_transform);
}

bool TQMenuBuilder::build(std::unique_ptr<TQBuiltMenu> &r_menu)
{
    m_menu.reset(new (std::nothrow) TQBuiltMenu);
    m_levels[0].reset(new (std::nothrow) TQBuiltMenuLevel);
    if (m_menu == nullptr || m_levels[0] == nullptr)
        return false;
    m_levels[0]->owner = m_button;
    m_level_index = 0;
    m_item_flags = TextHasMarks(m_button->getMenuText()) ? kTQMenuItemCheckboxFlags : kTQMenuItemRectangleFlags;
    if ((m_button->getFlags() & kTQObjectFlagDisabled) != 0)
        m_item_flags |= kTQObjectFlagDisabled;
    if (!TQParseMenuText(m_button->getMenuText(), *this, m_button->getMenuMode()) || m_failed ||
        m_menu->m_top == nullptr)
        return false;
    r_menu = std::move(m_menu);
    return true;
}

uint32_t TQMenuBuilder::addItem(TQMenuItemDescriptor &item)
{
    if (!m_failed && !addLine(item))
        m_failed = true;
    return 0;
}

bool TQMenuBuilder::addLine(TQMenuItemDescriptor &line)
{
    TQBuiltMenuLevel *t_level = m_levels[m_level_index].get();
    // One level per line, however many tabs deeper it is.
    if (line.depth > m_level_index && m_level_index < int32_t(kTQBuiltMenuLevelLimit) - 1 && !t_level->items.empty())
    {
        std::unique_ptr<TQBuiltMenuLevel> t_new(new (std::nothrow) TQBuiltMenuLevel);
        if (t_new == nullptr)
            return false;
        t_new->owner = t_level->items.back();
        m_levels[++m_level_index] = std::move(t_new);
    }
    while (line.depth < m_level_index)
        if (!finishLevel())
            return false;
    t_level = m_levels[m_level_index].get();

    std::unique_ptr<TQButton> t_item(new (std::nothrow) TQButton);
    TQStringRef t_spaced = nullptr;
    TQStringRef t_label = nullptr;
    TQNameRef t_name = nullptr;
    bool t_made = t_item != nullptr && TQStringMutableCopy(line.label, t_spaced) &&
                  TQStringFindAndReplaceChar(t_spaced, '\t', ' ', kTQStringCompareExact) &&
                  TQStringCopy(t_spaced, t_label);
    if (t_spaced != nullptr)
        TQValueRelease(t_spaced);
    if (!t_made || !TQNameCreate(TQStringIsEmpty(line.tag) ? t_label : line.tag, t_name))
    {
        if (t_label != nullptr)
            TQValueRelease(t_label);
        return false;
    }
    t_item->setName(t_name);
    TQValueRelease(t_name);
    t_item->setItemKind(kTQMenuItemKindItem);
    t_item->setTheme(t_item->getTheme(), kTQMenuItemThemeClass);
    t_item->setMenuMouseButton(m_button->getMenuMouseButton());

    if (IsSeparatorName(TQNameGetString(t_item->getName())))
    {
        bool t_flat = nativeWindows();
        ReplaceFlags(t_item.get(), t_flat ? kTQMenuSeparatorFlags & ~kTQObjectFlagThreeD : kTQMenuSeparatorFlags);
        t_item->setRect(TQRectangle{0, 0, 0, uint16_t(t_flat ? 1 : 2)});
        t_item->setItemKind(kTQMenuItemKindSeparator);
        // Radio items after a separator form a new family.
        t_level->family++;
    }
    else
    {
        uint32_t t_flags = m_item_flags;
        if ((line.flags & kTQMenuItemDisabled) != 0)
            t_flags |= kTQObjectFlagDisabled;
        if ((line.flags & kTQMenuItemRadio) != 0)
            t_flags = (t_flags & ~kTQButtonKindMask) | kTQButtonKindRadio;
        ReplaceFlags(t_item.get(), t_flags);
        t_item->setRect(TQRectangle{0, 0, 0, uint16_t(m_text_height + 4)});
        if ((line.flags & kTQMenuItemMarked) != 0)
            (void)t_item->setCardHilite(0, 1);
        if ((line.flags & kTQMenuItemRadio) != 0)
            t_item->setFamily(t_level->family);
    }
    if (m_button->getMenuMode() != kTQMenuModeOption)
        t_item->setMnemonic(uint8_t(line.mnemonic));
    if (m_button->getMenuMode() == kTQMenuModePulldown &&
        ((line.accelerator_key != 0 &&
          (line.accelerator_modifiers & (kTQMenuModifierControl | kTQMenuModifierOption)) != 0) ||
         !TQStringIsEmpty(line.accelerator_name)))
    {
        if (!setAccelerator(t_item.get(), line))
        {
            TQValueRelease(t_label);
            return false;
        }
    }
    t_level->widest_label = std::max(t_level->widest_label, measure(t_label));
    t_level->widest_accelerator = std::max(t_level->widest_accelerator, measure(t_item->getAcceleratorText()));
    t_item->setLabel(t_label);
    (void)t_item->setFlag(true, kTQButtonFlagHasLabel);
    TQValueRelease(t_label);
    t_level->items.push_back(t_item.release());
    return true;
}

bool TQMenuBuilder::setAccelerator(TQButton *item, const TQMenuItemDescriptor &line)
{
    TQStringRef t_text = nullptr;
    if (!CopyAcceleratorText(line, t_text))
        return false;
    item->setAcceleratorText(t_text);
    TQValueRelease(t_text);
    uint32_t t_key = TQKeysymFoldCase(line.accelerator_key);
    // The stored key has 16 bits; a wider symbol keeps only its text.
    item->setAcceleratorKey(t_key <= 0xFFFF ? uint16_t(t_key) : 0);
    item->setAcceleratorModifiers(line.accelerator_modifiers);
    return true;
}

uint32_t TQMenuBuilder::end(bool has_tags)
{
    m_button->setPicksUseNames(has_tags);
    while (!m_failed && m_levels[0] != nullptr)
        if (!finishLevel())
            m_failed = true;
    if (m_failed)
        return 0;
    // Picks from built menus report item names.
    for (const std::unique_ptr<TQBuiltMenuLevel> &t_level : m_menu->m_levels)
        for (TQButton *t_item : t_level->items)
            t_item->setPicksUseNames(true);
    return 0;
}

bool TQMenuBuilder::finishLevel()
{
    std::unique_ptr<TQBuiltMenuLevel> t_owned = std::move(m_levels[m_level_index]);
    TQBuiltMenuLevel *t_level = t_owned.get();
    TQBuiltMenuLevel *t_parent = m_level_index > 0 ? m_levels[m_level_index - 1].get() : nullptr;
    int32_t t_owner_width = 0;
    if (t_parent != nullptr)
        t_owner_width = measure(TQNameGetString(t_level->owner->getName())) + 16;

    const int32_t t_sum = t_level->widest_label + t_level->widest_accelerator;
    t_level->widest_label = t_sum + 12;
    const bool t_checkboxes = (m_item_flags & kTQButtonKindMask) == kTQButtonKindCheckbox;
    const int32_t t_button_left = LowByte(m_button->getLeftMargin());
    int32_t t_y;
    if (!nativeWindows())
    {
        const bool t_mac = m_appearance.look == TQMenuLook::kMacintosh && !m_appearance.themed;
        const int32_t t_origin = t_mac ? 1 : 2;
        const int32_t t_padding = t_mac ? 2 : 4;
        int32_t t_width = t_sum + 12 + t_button_left + LowByte(m_button->getRightMargin());
        if (t_checkboxes)
            t_width += t_button_left + 13;
        if (m_button->getMenuMode() == kTQMenuModeOption && t_mac)
        {
            const TQRectangle &t_rect = m_button->getRect();
            t_width = std::max(t_width, int32_t(t_rect.width) - int32_t(t_rect.height) - 12);
        }
        t_y = t_origin;
        for (TQButton *t_item : t_level->items)
        {
            uint16_t t_height = t_item->getRect().height;
            if (t_item->getItemKind() == kTQMenuItemKindSeparator)
            {
                t_item->setRect(TQRectangle{int16_t(t_origin), int16_t(t_y + 2), uint16_t(t_width), t_height});
                t_y += 2 + 4;
            }
            else
            {
                t_item->setRect(TQRectangle{int16_t(t_origin), int16_t(t_y), uint16_t(t_width), t_height});
                t_y += t_height;
            }
        }
        t_level->width = t_width + t_padding;
        t_level->height = t_y + t_origin;
    }
    else if (m_appearance.system_version < 600)
    {
        const int32_t t_width = t_sum + 46;
        t_y = 3;
        for (TQButton *t_item : t_level->items)
        {
            uint16_t t_height = t_item->getRect().height;
            if (t_item->getItemKind() == kTQMenuItemKindSeparator)
            {
                t_item->setRect(TQRectangle{3, int16_t(t_y + 4), uint16_t(t_width), t_height});
                t_y += 1 + 8;
                continue;
            }
            int32_t t_left = 17;
            if (t_checkboxes && t_item->getMenuMode() != kTQMenuModeCascade)
                t_left = std::max(0, 17 - 13 - t_button_left + 2);
            t_item->setLeftMargin(int16_t(t_left));
            t_item->setRect(TQRectangle{3, int16_t(t_y), uint16_t(t_width), t_height});
            t_y += t_height;
        }
        t_level->width = t_width + 6;
        t_level->height = t_y + 3;
    }
    else
    {
        t_y = 3;
        for (TQButton *t_item : t_level->items)
        {
            if (t_item->getItemKind() == kTQMenuItemKindSeparator)
            {
                t_item->setRect(TQRectangle{31, int16_t(t_y + 1), uint16_t(t_sum + 33), 6});
                t_y += 10;
                continue;
            }
            int32_t t_height = t_item->getRect().height + 2;
            t_item->setRect(TQRectangle{3, int16_t(t_y), uint16_t(t_sum + 61), uint16_t(t_height)});
            t_item->setTopMargin(int16_t(t_item->getTopMargin() + 2));
            t_item->setBottomMargin(int16_t(t_item->getBottomMargin() + 2));
            t_item->setLeftMargin(32);
            t_item->setRightMargin(17);
            t_y += t_height;
        }
        t_level->width = t_sum + 61 + 6;
        t_level->height = t_y + 3;
    }

    if (t_parent == nullptr)
        m_menu->m_top = t_level;
    else
    {
        // The owning item opens this level as its cascade.
        TQButton *t_owner = t_level->owner;
        t_owner->setMenuMode(kTQMenuModeCascade);
        ReplaceFlags(t_owner, (t_owner->getFlags() & ~kTQButtonKindMask) | kTQButtonKindMenu);
        if (t_checkboxes)
            t_owner->setLeftMargin(int16_t(t_owner->getLeftMargin() + t_button_left + 13));
        t_parent->widest_label = std::max(t_parent->widest_label, t_owner_width);
    }
    m_menu->m_levels.push_back(std::move(t_owned));
    if (m_level_index > 0)
        m_level_index--;
    return true;
}

bool TQButtonBuildMenu(TQButton *button, const TQMenuAppearance &appearance, std::unique_ptr<TQBuiltMenu> &r_menu)
{
    TQMenuBuilder t_builder(button, appearance);
    return t_builder.build(r_menu);
}
