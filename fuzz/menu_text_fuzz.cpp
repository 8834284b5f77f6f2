// Parses outside text as a menu button's item lines: the first byte picks
// the menu mode, the second whether the rest is UTF-8. Every line must give
// one item whose fields stay within the line.
#include "engine/objects/button/button-menu-text.h"
#include "fuzz/fuzz-support.h"

namespace
{

// Counts the parser's callbacks and checks their order as they arrive; the totals are compared
// with the text once parsing returns.
class Checker : public TQMenuItemCallback
{
public:
    uint32_t begin() override
    {
        fuzz::Check(begun == 0 && ended == 0, "begin out of order");
        begun++;
        return 0;
    }
    uint32_t addItem(TQMenuItemDescriptor &item) override
    {
        fuzz::Check(begun == 1 && ended == 0, "item outside begin and end");
        fuzz::Check(item.depth >= 0, "negative depth");
        // The upper bound is one past the label's length: a three-character label allows 0 to 4.
        fuzz::Check(item.mnemonic >= 0 && uindex_t(item.mnemonic) <= TQStringGetLength(item.label) + 1, "mnemonic out of reach");
        fuzz::Check((item.flags & ~0x07) == 0, "parser set a flag it does not own");
        fuzz::Check(TQStringIsEmpty(item.accelerator_name) || item.accelerator_key != 0, "key name without key");
        fuzz::Check(!TQStringIsEmpty(item.tag) || TQStringIsEmpty(item.label), "tag left empty beside a label");
        items++;
        return 0;
    }
    // Checks nothing itself: an early end trips the check in begin or addItem, and a repeated one
    // shows in the final count.
    uint32_t end(bool) override
    {
        ended++;
        return 0;
    }

    int begun = 0;
    int ended = 0;
    uindex_t items = 0;
};

const uint8_t kModes[] = {kTQMenuModeTabbed, kTQMenuModePulldown, kTQMenuModePopup, kTQMenuModeOption, kTQMenuModeCascade, kTQMenuModeCombobox};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("menu_text_fuzz", size, 8192))
        return 0;
    fuzz::Input t_input(data, size);
    // The modulo keeps any byte inside the table, so 8 % 6 picks entry 2; sizeof equals the entry
    // count only while entries are one byte wide.
    const uint8_t t_mode = kModes[t_input.Byte() % sizeof(kModes)];
    const bool t_utf8 = (t_input.Byte() & 1) != 0;
    TQStringRef t_text = fuzz::Text(t_input.Rest(), t_utf8);

    Checker t_checker;
    fuzz::Check(TQParseMenuText(t_text, t_checker, t_mode), "parse failed");
    fuzz::Check(t_checker.begun == 1 && t_checker.ended == 1, "begin or end missing");
    uindex_t t_lines = 0;
    const uindex_t t_length = TQStringGetLength(t_text);
    // A line closes at a line feed or at the last character, counted once when both coincide:
    // "a\nb" gives 2, "a\n" gives 1, empty text 0.
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(t_text, i) == '\n' || i + 1 == t_length)
            t_lines++;
    fuzz::Check(t_checker.items == t_lines, "items differ from lines");
    TQValueRelease(t_text);
    return fuzz::Finish();
}
