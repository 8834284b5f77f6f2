// Menus built from a menu button's menu text: one level per menu depth,
// each a column of item buttons laid out as its menu window shows them.
#pragma once

#include "engine/objects/button/button-menu-text.h"
#include "engine/render/font.h"

#include <cstdint>
#include <memory>
#include <vector>

class TQButton;

// How the menu is drawn, which decides the layout of its levels.
enum class TQMenuLook : uint8_t
{
    kWindows95,
    kMotif,
    kMacintosh,
};

struct TQMenuAppearance
{
    TQMenuLook look = TQMenuLook::kMotif;
    // Drawn by a theme (any id); 6 is the native Windows theme.
    bool themed = false;
    uint16_t theme_id = 0;
    // The system's version times 100 (6.0 is 600); read only by the native
    // Windows theme.
    uint32_t system_version = 0;
};

constexpr uint16_t kTQThemeIdNativeWindows = 6;
// Levels 0-30: lines nested deeper join the items of the deepest level.
constexpr uint32_t kTQBuiltMenuLevelLimit = 31;

// Item flag words: rectangle items, and check-box items that leave room for
// a mark; separators.
constexpr uint32_t kTQMenuItemRectangleFlags = 0x20156947;
constexpr uint32_t kTQMenuItemCheckboxFlags = 0x20156943;
constexpr uint32_t kTQMenuSeparatorFlags = 0x1927;
// Item kinds of buttons made for menus.
constexpr uint8_t kTQMenuItemKindItem = 1;
constexpr uint8_t kTQMenuItemKindSeparator = 2;
constexpr uint32_t kTQMenuItemThemeClass = 9;

// One menu level: the items its window holds, and that window's size.
struct TQBuiltMenuLevel
{
    TQBuiltMenuLevel() = default;
    TQBuiltMenuLevel(const TQBuiltMenuLevel &) = delete;
    TQBuiltMenuLevel &operator=(const TQBuiltMenuLevel &) = delete;
    ~TQBuiltMenuLevel();

    // The menu button for the top level, else the cascade item above.
    TQButton *owner = nullptr;
    // Owned.
    std::vector<TQButton *> items;
    int32_t widest_label = 0;
    int32_t widest_accelerator = 0;
    uint16_t family = 1;
    int32_t width = 0;
    int32_t height = 0;
};

// Every level of a built menu. It owns the levels and their items.
class TQBuiltMenu
{
public:
    TQBuiltMenu() = default;
    TQBuiltMenu(const TQBuiltMenu &) = delete;
    TQBuiltMenu &operator=(const TQBuiltMenu &) = delete;

    // The level the menu button opens; null before the build ends.
    TQBuiltMenuLevel *getTopLevel() const { return m_top; }
    // The level a cascade item opens, null for other items.
    TQBuiltMenuLevel *getSubmenu(const TQButton *item) const;
    // Levels in the order they were finished (the top level last).
    const std::vector<std::unique_ptr<TQBuiltMenuLevel>> &getLevels() const { return m_levels; }

private:
    friend class TQMenuBuilder;
    std::vector<std::unique_ptr<TQBuiltMenuLevel>> m_levels;
    TQBuiltMenuLevel *m_top = nullptr;
};

// Makes the items of a menu from the parsed lines of its menu text.
class TQMenuBuilder : public TQMenuItemCallback
{
public:
    TQMenuBuilder(TQButton *menu_button, const TQMenuAppearance &appearance);
    ~TQMenuBuilder() override;

    // Runs the parser over the button's menu text; false when memory ran out.
    [[nodiscard]] bool build(std::unique_ptr<TQBuiltMenu> &r_menu);

    uint32_t addItem(TQMenuItemDescriptor &item) override;
    uint32_t end(bool has_tags) override;

protected:
    // The width of a text in the menu button's font; 0 without a font.
    virtual int32_t measure(TQStringRef text);

private:
    bool finishLevel();
    bool addLine(TQMenuItemDescriptor &item);
    bool setAccelerator(TQButton *item, const TQMenuItemDescriptor &line);
    bool nativeWindows() const
    {
        return m_appearance.themed && m_appearance.theme_id == kTQThemeIdNativeWindows;
    }

    TQButton *m_button;
    TQMenuAppearance m_appearance;
    uint32_t m_item_flags = kTQMenuItemRectangleFlags;
    // The levels still open, from the top down to the current one.
    std::unique_ptr<TQBuiltMenuLevel> m_levels[kTQBuiltMenuLevelLimit];
    int32_t m_level_index = 0;
    uint16_t m_text_height = 0;
    TQFontRef m_font = nullptr;
    bool m_font_tried = false;
    bool m_failed = false;
    std::unique_ptr<TQBuiltMenu> m_menu;
};

// Builds the button's menu from its menu text: check-box items when some
// line carries a mark.
[[nodiscard]] bool TQButtonBuildMenu(TQButton *button, const TQMenuAppearance &appearance,
                                     std::unique_ptr<TQBuiltMenu> &r_menu);
