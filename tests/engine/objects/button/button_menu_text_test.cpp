// Menu text parsed into item descriptors, and the key-name table.

#include "engine/objects/button/button-menu-text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Copies the string one character at a time into a std::string, which gtest can compare and print.
// The cast to char keeps just the low byte, so the result is exact only for single-byte text like
// that used in these tests.
std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetCharAtIndex(string, i));
    return t_text;
}

// Hands the caller a reference that the caller must drop with TQValueRelease. EXPECT_TRUE records
// a failure but does not stop the test, so the return is reached even when the creation fails.
TQStringRef Make(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
    return t_string;
}

// Values of one descriptor, with its texts held as std::string so that they outlive the parse. It
// is filled by position both in addItem and in the kLines table, so a change to the field order
// must be made in both.
struct Item
{
    int32_t depth;
    std::string label;
    uint8_t flags;
    uint32_t key;
    std::string key_name;
    uint8_t modifiers;
    int32_t mnemonic;
    std::string tag;
};

// Stands in for a menu builder and logs the order of the calls as letters: b for begin, a for each
// item, then E or e for an end with or without tags.
class Recorder : public TQMenuItemCallback
{
public:
    uint32_t begin() override
    {
        calls += "b";
        return 0;
    }
    uint32_t addItem(TQMenuItemDescriptor &item) override
    {
        calls += "a";
        // The copy is taken before the tag may be cleared below, so items shows what the parser
        // delivered, not what the callback made of it.
        items.push_back({item.depth, Text(item.label), item.flags, item.accelerator_key, Text(item.accelerator_name),
                         item.accelerator_modifiers, item.mnemonic, Text(item.tag)});
        modes.push_back(item.menu_mode);
        // The descriptor arrives by reference. Emptying its tag here reaches the parser, which is
        // how a callback influences the has_tags value that end receives.
        if (clear_tags)
            item.setTag(kTQEmptyString);
        return 0;
    }
    uint32_t end(bool has_tags) override
    {
        calls += has_tags ? "E" : "e";
        return 0;
    }

    std::string calls;
    std::vector<Item> items;
    std::vector<uint8_t> modes;
    bool clear_tags = false;
};

// Runs one parse with a fresh recorder. The text can be released before returning because the
// recorder holds copies of the strings, not references into them.
Recorder Parse(const char *text, uint8_t mode)
{
    Recorder t_recorder;
    TQStringRef t_text = Make(text);
    EXPECT_TRUE(TQParseMenuText(t_text, t_recorder, mode));
    TQValueRelease(t_text);
    return t_recorder;
}

constexpr uint8_t kShift = kTQMenuModifierShift;
constexpr uint8_t kCtrl = kTQMenuModifierControl;
constexpr uint8_t kOpt = kTQMenuModifierOption;

// One menu line, the mode it is parsed in and the item it must give. In "Copy/C|copyCmd" the part
// after the slash is the key, where a bare C implies Control, and the part after the bar is the
// tag; without a tag the label serves as one. The mode decides what is syntax: "\tIn" keeps its
// tab and depth 0 in an option menu, while "\tSub item" in a pulldown loses the tab and gets depth
// 1.
struct LineCase
{
    const char *line;
    uint8_t mode;
    // The mnemonic counts characters of the finished label from 1, and 0 means none: "A&B&C"
    // becomes "AB&C" with mnemonic 2, the second ampersand staying as text.
    Item expected;
};

// {depth, label, flags, key, key name, modifiers, mnemonic, tag}
const LineCase kLines[] = {
    {"Open/O", kTQMenuModePulldown, {0, "Open", 0, 'O', "", kCtrl, 0, "Open"}},
    {"Save As.../@S", kTQMenuModePulldown, {0, "Save As...", 0, 'S', "", kShift, 0, "Save As..."}},
    {"Print/^P", kTQMenuModePulldown, {0, "Print", 0, 'P', "", kCtrl, 0, "Print"}},
    {"Quit/ctrl q", kTQMenuModePulldown, {0, "Quit", 0, 'q', "", kCtrl, 0, "Quit"}},
    {"Zoom/^@1", kTQMenuModePulldown, {0, "Zoom", 0, '1', "", kCtrl, 0, "Zoom"}},
    {"Big/Shift Opt z", kTQMenuModeTabbed, {0, "Big", 0, 'z', "", kShift | kOpt, 0, "Big"}},
    {"Refresh/F5", kTQMenuModePulldown, {0, "Refresh", 0, 0xFFC2, "F5", 0, 0, "Refresh"}},
    {"Reload/shift f5", kTQMenuModePulldown, {0, "Reload", 0, 0xFFC2, "f5", kShift, 0, "Reload"}},
    {"X/Ctrl+S", kTQMenuModePulldown, {0, "X", 0, 0, "", 0, 0, "X"}},
    {"Copy/C|copyCmd", kTQMenuModePulldown, {0, "Copy", 0, 'C', "", kCtrl, 0, "copyCmd"}},
    {"Copy|copyCmd", kTQMenuModePulldown, {0, "Copy|copyCmd", 0, 0, "", 0, 0, "Copy|copyCmd"}},
    {"Copy/C|", kTQMenuModePulldown, {0, "Copy", 0, 0, "", 0, 0, "Copy"}},
    {"Pick/P|t", kTQMenuModePopup, {0, "Pick", 0, 0, "", 0, 0, "t"}},
    {"\tSub item", kTQMenuModePulldown, {1, "Sub item", 0, 0, "", 0, 0, "Sub item"}},
    {"\t\tDeep", kTQMenuModeCascade, {2, "Deep", 0, 0, "", 0, 0, "Deep"}},
    {"\tIn", kTQMenuModeOption, {0, "\tIn", 0, 0, "", 0, 0, "\tIn"}},
    {"\tIn", kTQMenuModeCombobox, {0, "\tIn", 0, 0, "", 0, 0, "\tIn"}},
    {"(Disabled", kTQMenuModePulldown, {0, "Disabled", kTQMenuItemDisabled, 0, "", 0, 0, "Disabled"}},
    {"((Paren)", kTQMenuModePulldown, {0, "(Paren)", 0, 0, "", 0, 0, "(Paren)"}},
    {"(!cChecked", kTQMenuModePulldown, {0, "Checked", kTQMenuItemDisabled | kTQMenuItemMarked, 0, "", 0, 0, "Checked"}},
    {"((x", kTQMenuModePulldown, {0, "(x", 0, 0, "", 0, 0, "(x"}},
    {"!cChecked", kTQMenuModePulldown, {0, "Checked", kTQMenuItemMarked, 0, "", 0, 0, "Checked"}},
    {"!nPlain", kTQMenuModePulldown, {0, "Plain", 0, 0, "", 0, 0, "Plain"}},
    {"!rOn", kTQMenuModePulldown, {0, "On", kTQMenuItemRadio | kTQMenuItemMarked, 0, "", 0, 0, "On"}},
    {"!uOff", kTQMenuModePulldown, {0, "Off", kTQMenuItemRadio, 0, "", 0, 0, "Off"}},
    {"!c!rTwice", kTQMenuModePulldown, {0, "!rTwice", kTQMenuItemMarked, 0, "", 0, 0, "!rTwice"}},
    {"!!Bang", kTQMenuModePulldown, {0, "!Bang", 0, 0, "", 0, 0, "!Bang"}},
    {"!c", kTQMenuModePulldown, {0, "!c", 0, 0, "", 0, 0, "!c"}},
    {"!", kTQMenuModePulldown, {0, "!", 0, 0, "", 0, 0, "!"}},
    {"!cOpt", kTQMenuModeOption, {0, "!cOpt", 0, 0, "", 0, 0, "!cOpt"}},
    {"&File", kTQMenuModePulldown, {0, "File", 0, 0, "", 0, 1, "File"}},
    {"Save && Quit", kTQMenuModePulldown, {0, "Save & Quit", 0, 0, "", 0, 0, "Save & Quit"}},
    {"A&B&C", kTQMenuModePulldown, {0, "AB&C", 0, 0, "", 0, 2, "AB&C"}},
    {"End&", kTQMenuModePulldown, {0, "End&", 0, 0, "", 0, 0, "End&"}},
    {"A/B", kTQMenuModeOption, {0, "A/B", 0, 0, "", 0, 0, "A/B"}},
    {"a&b", kTQMenuModeOption, {0, "a&b", 0, 0, "", 0, 0, "a&b"}},
    {"a//b", kTQMenuModeOption, {0, "a//b", 0, 0, "", 0, 0, "a//b"}},
    {"a//b", kTQMenuModePulldown, {0, "a/b", 0, 0, "", 0, 0, "a/b"}},
    {"\\/x\\", kTQMenuModePulldown, {0, "/x", 0, 0, "", 0, 0, "/x"}},
    {"\\", kTQMenuModePulldown, {0, "\\", 0, 0, "", 0, 0, "\\"}},
    {"", kTQMenuModePulldown, {0, "", 0, 0, "", 0, 0, ""}},
};

TEST(MenuTextTest, LinesGiveTheirDescriptors)
{
    for (const LineCase &t_case : kLines)
    {
        // Names the line and mode in a failure message, since the checks below are shared by the
        // whole table.
        SCOPED_TRACE(std::string("line '") + t_case.line + "' mode " + std::to_string(t_case.mode));
        Recorder t_recorder = Parse(t_case.line, t_case.mode);
        // An empty text has no lines; an empty line is still an item.
        if (*t_case.line == 0)
        {
            // With no line at all, begin and end still come as a pair and no item is added. The
            // table's expected empty item is then checked with a lone newline, which makes one
            // empty line.
            EXPECT_EQ(t_recorder.calls, "be");
            t_recorder = Parse("\n", t_case.mode);
        }
        // This has to be fatal because items[0] and modes[0] are read below. It ends the whole
        // test, so later table rows are not tried after such a failure.
        ASSERT_EQ(t_recorder.items.size(), 1u);
        const Item &t_got = t_recorder.items[0];
        const Item &t_want = t_case.expected;
        EXPECT_EQ(t_got.depth, t_want.depth);
        EXPECT_EQ(t_got.label, t_want.label);
        EXPECT_EQ(t_got.flags, t_want.flags);
        EXPECT_EQ(t_got.key, t_want.key);
        EXPECT_EQ(t_got.key_name, t_want.key_name);
        EXPECT_EQ(t_got.modifiers, t_want.modifiers);
        EXPECT_EQ(t_got.mnemonic, t_want.mnemonic);
        EXPECT_EQ(t_got.tag, t_want.tag);
        EXPECT_EQ(t_recorder.modes[0], t_case.mode);
    }
}

TEST(MenuTextTest, CallsBeginEachLineAndEnd)
{
    // Three items come out: the empty middle line counts as one, while the last newline closes
    // "Three" and does not start a fourth line. The call log is therefore b, three times a, then
    // E, as the labels double as tags.
    Recorder t_recorder = Parse("One\n\nThree\n", kTQMenuModePopup);
    EXPECT_EQ(t_recorder.calls, "baaaE");
    ASSERT_EQ(t_recorder.items.size(), 3u);
    EXPECT_EQ(t_recorder.items[1].label, "");
    EXPECT_EQ(t_recorder.items[2].label, "Three");

    // Tags left empty by the callback leave the menu without tags.
    Recorder t_cleared;
    // Set before the parse and on a recorder of its own, since Parse creates its recorder itself
    // and offers no way to set this.
    t_cleared.clear_tags = true;
    TQStringRef t_text = Make("a\nb");
    ASSERT_TRUE(TQParseMenuText(t_text, t_cleared, kTQMenuModePulldown));
    TQValueRelease(t_text);
    // Both items had a tag when delivered, so the small e shows that the parser looks at the tags
    // after the callback has run.
    EXPECT_EQ(t_cleared.calls, "baae");
}

TEST(MenuTextTest, DescriptorCopiesShareNothingMutable)
{
    TQMenuItemDescriptor t_item(kTQMenuModeCascade);
    EXPECT_EQ(t_item.menu_mode, kTQMenuModeCascade);
    EXPECT_TRUE(TQStringIsEmpty(t_item.label));
    TQStringRef t_label = Make("Label");
    t_item.setLabel(t_label);
    t_item.depth = 3;
    t_item.flags = kTQMenuItemHasTag;
    TQMenuItemDescriptor t_copy;
    t_copy = t_item;
    // After this release and the label change in the next line, the copy's own reference is what
    // keeps "Label" alive. A copy that merely shared the pointer would fail here or read freed
    // text.
    TQValueRelease(t_label);
    t_item.setLabel(kTQEmptyString);
    EXPECT_EQ(Text(t_copy.label), "Label");
    EXPECT_EQ(t_copy.depth, 3);
    EXPECT_EQ(t_copy.flags, kTQMenuItemHasTag);
    EXPECT_EQ(t_copy.menu_mode, kTQMenuModeCascade);
}

TEST(KeyNamesTest, LookupsTakeTheFirstEntry)
{
    size_t t_count = 0;
    // The table has no stored length; a zero symbol ends it. An entry with symbol 0 in the middle
    // would hide whatever follows it.
    while (kTQKeyNames[t_count].symbol != 0)
        t_count++;
    EXPECT_EQ(t_count, 132u);
    EXPECT_STREQ(kTQKeyNames[132].name, "");

    // Names match in either case, and two names may share a symbol: "F11" and "l1" both give
    // 0xFFC8. Zero is the answer for a name that is not found, such as "+S" or the empty one.
    const struct
    {
        const char *name;
        uint32_t symbol;
    } kNames[] = {{"f1", 0xFFBE}, {"F11", 0xFFC8}, {"l1", 0xFFC8}, {"R13", 0xFFDE}, {"PgUp", 0xFF55},
                  {"help", 0x1004FF6A}, {"Space", 0x20}, {"kp_9", 0xFFB9}, {"+S", 0}, {"", 0}};
    for (const auto &t_case : kNames)
    {
        TQStringRef t_name = Make(t_case.name);
        EXPECT_EQ(TQLookupKeyName(t_name), t_case.symbol) << t_case.name;
        TQValueRelease(t_name);
    }

    // The way back yields one name per symbol, the one standing first in the table: 0xFFC8 gives
    // "f11" and not "l1". Reordering the table would change these results.
    const struct
    {
        uint32_t symbol;
        const char *name;
    } kCodes[] = {{0xFFC8, "f11"}, {0xFFDE, "r13"}, {0xFF55, "page_up"}, {0xFF8D, "kp_enter"}, {0xFF7E, "mode_switch"},
                  {0x20, "space"}};
    for (const auto &t_case : kCodes)
        EXPECT_STREQ(TQLookupKeyCode(t_case.symbol), t_case.name) << std::hex << t_case.symbol;
    EXPECT_EQ(TQLookupKeyCode('a'), nullptr);
    // Zero is the symbol of the closing entry, yet the lookup must give null and not that entry's
    // empty name.
    EXPECT_EQ(TQLookupKeyCode(0), nullptr);
}

} // namespace
