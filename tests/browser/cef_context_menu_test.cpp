// The trimmed context menu: editing and spelling commands stay, navigation
// and the rest go, separators never double or end the menu, and a submenu
// left empty disappears.

#include "browser/cef-browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A menu of items: a number is a command, "-" a separator, "[" ... "]" a
// submenu.
class Menu : public CefMenuModel
{
public:
    struct Item
    {
        cef_menu_item_type_t type;
        int command;
        CefRefPtr<Menu> submenu;
    };
    std::vector<Item> items;

    bool Clear() override
    {
        items.clear();
        return true;
    }
    size_t GetCount() override { return items.size(); }
    bool AddSeparator() override
    {
        items.push_back({MENUITEMTYPE_SEPARATOR, 0, nullptr});
        return true;
    }
    bool AddItem(int p_command, const CefString &) override
    {
        items.push_back({MENUITEMTYPE_COMMAND, p_command, nullptr});
        return true;
    }
    bool AddCheckItem(int p_command, const CefString &) override
    {
        items.push_back({MENUITEMTYPE_CHECK, p_command, nullptr});
        return true;
    }
    bool AddRadioItem(int p_command, const CefString &, int) override
    {
        items.push_back({MENUITEMTYPE_RADIO, p_command, nullptr});
        return true;
    }
    CefRefPtr<CefMenuModel> AddSubMenu(int p_command, const CefString &) override
    {
        CefRefPtr<Menu> t_submenu = new Menu;
        items.push_back({MENUITEMTYPE_SUBMENU, p_command, t_submenu});
        return t_submenu.get();
    }
    bool Remove(int) override { return false; }
    bool RemoveAt(size_t p_index) override
    {
        if (p_index >= items.size())
            return false;
        items.erase(items.begin() + long(p_index));
        return true;
    }
    int GetIndexOf(int) override { return -1; }
    int GetCommandIdAt(size_t p_index) override { return items[p_index].command; }
    CefString GetLabelAt(size_t) override { return CefString(); }
    cef_menu_item_type_t GetTypeAt(size_t p_index) override { return items[p_index].type; }
    CefRefPtr<CefMenuModel> GetSubMenuAt(size_t p_index) override { return items[p_index].submenu.get(); }

    IMPLEMENT_REFCOUNTING(Menu);
};

// Builds from words: numbers, "-", "[" and "]".
CefRefPtr<Menu> Make(const std::vector<std::string> &p_words, size_t &x_at)
{
    CefRefPtr<Menu> t_menu = new Menu;
    while (x_at < p_words.size())
    {
        const std::string &t_word = p_words[x_at++];
        if (t_word == "]")
            break;
        if (t_word == "-")
            t_menu->AddSeparator();
        else if (t_word == "[")
            t_menu->items.push_back({MENUITEMTYPE_SUBMENU, 0, Make(p_words, x_at)});
        else
            t_menu->AddItem(std::stoi(t_word), CefString());
    }
    return t_menu;
}

std::string Describe(Menu &p_menu)
{
    std::string t_text;
    for (const Menu::Item &t_item : p_menu.items)
    {
        if (!t_text.empty())
            t_text += " ";
        if (t_item.type == MENUITEMTYPE_SEPARATOR)
            t_text += "-";
        else if (t_item.type == MENUITEMTYPE_SUBMENU)
            t_text += "[ " + Describe(*t_item.submenu) + " ]";
        else
            t_text += std::to_string(t_item.command);
    }
    return t_text;
}

TEST(CefContextMenu, OnlyEditingAndSpellingCommandsStay)
{
    struct Case
    {
        std::vector<std::string> menu;
        const char *kept;
    };
    // 100-102 back, forward, reload; 113 copy; 112 cut; 200 a suggestion;
    // 131 print.
    const Case kCases[] = {
        {{"100", "101", "102"}, ""},
        {{"-", "113", "-"}, "- 113"},
        {{"100", "-", "113"}, "- 113"},
        {{"112", "-", "-", "113", "131"}, "112 - 113"},
        {{"200", "[", "100", "101", "]", "113"}, "200 113"},
        {{"[", "113", "131", "]", "-"}, "[ 113 ]"},
        {{"116", "206", "205", "110"}, "116 206 205 110"},
    };
    for (const Case &t_case : kCases)
    {
        size_t t_at = 0;
        CefRefPtr<Menu> t_menu = Make(t_case.menu, t_at);
        TQCefBrowserClient::FilterContextMenu(t_menu.get());
        EXPECT_EQ(Describe(*t_menu), t_case.kept);
    }
}

}  // namespace
