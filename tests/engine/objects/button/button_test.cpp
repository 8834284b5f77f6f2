// The button object: styles, per-card hilites and its stored record.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/object/object-record.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"

#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Copies the handle's whole buffer, so the bytes stay usable after the handle is gone, as Save
// needs when it returns.
Bytes Contents(TQMemoryFileHandle &handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle.getNativeHandle());
    return Bytes(t_bytes, t_bytes + handle.getSize());
}

class ButtonTest : public CardFixture
{
protected:
    // The base fixture goes first because the stack it provides is used for the new card. The swap
    // flag is global, so it affects each stream read and write until TearDown resets it.
    void SetUp() override
    {
        CardFixture::SetUp();
        TQStreamByteSwap = true;
        card = NewCard(stack, "card");
    }
    // Without this reset the swapped byte order would leak into whatever test runs next in the
    // same process.
    void TearDown() override
    {
        TQStreamByteSwap = false;
        CardFixture::TearDown();
    }

    // Adds a button to the fixture's card. Tests may call it several times; the buttons share the
    // name "button" and are numbered in the order they were placed. The tests do not delete them.
    TQButton *NewButton() { return Place(new TQButton, card, "button"); }

    // Returns the complete record, with the button's tag as byte 0. A card given as part limits
    // the written hilites to that card; null writes them all.
    static Bytes Save(TQButton &button, uint32_t version, TQObject *part = nullptr)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(button.saveRecord(&t_handle, part, false, version), 0u) << version;
        return Contents(t_handle);
    }

    // Reads the record after its tag into a new button of the stack; the
    // next record's tag (a card's, 4) follows it.
    uint32_t Load(const Bytes &record, uint32_t version, std::unique_ptr<TQButton> &r_button, uint64_t *r_left = nullptr)
    {
        // Works on a copy with the extra tag at its end. Hilite records may follow the button in
        // varying number, so the loader has to see a different tag to know that they are over.
        Bytes bytes = record;
        bytes.push_back(kTQRecordTagCard);
        r_button = std::make_unique<TQButton>();
        r_button->setOwner(stack);
        // Starts one byte in, since loadRecord expects the tag to have been read already. The
        // length shrinks by the same byte, otherwise the handle would reach past the vector.
        TQMemoryFileHandle t_handle(bytes.data() + 1, uint32_t(bytes.size() - 1));
        uint32_t t_status = r_button->loadRecord(&t_handle, version);
        // What the loader left unread. A result of 1 means that it consumed its own record exactly
        // and gave the following tag back.
        if (r_left != nullptr)
            *r_left = t_handle.getSize() - t_handle.tell();
        return t_status;
    }

    TQCard *card = nullptr;
};

TEST_F(ButtonTest, NewButtonsHaveTheirDefaults)
{
    // Made without a card or stack, so the values checked are those of the constructor alone.
    TQButton t_button;
    EXPECT_EQ(t_button.getFlags(), 0x960u | kTQButtonInitialFlags | kTQButtonFlagDefaultMargins);
    EXPECT_EQ(t_button.getStyle(), kTQButtonStyleStandard);
    EXPECT_EQ(t_button.getMenuHistory(), 1);
    EXPECT_EQ(t_button.getMenuLines(), 5);
    EXPECT_EQ(t_button.getMenuMouseButton(), 1);
    EXPECT_EQ(t_button.getType(), kTQObjectTypeButton);
    EXPECT_STREQ(t_button.getTypeName(), "button");
    EXPECT_EQ(t_button.getThemeClass(), 1u);
}

TEST_F(ButtonTest, StylesSetTheirBitsAndReadBack)
{
    // Pairs a style to set with the resulting flag bits and the style that is read back. The last
    // two differ from the input only for the popup, which shares the bits 0x265 with the menu.
    struct Case
    {
        int32_t style;
        uint32_t kind_and_look;  // the bits of kTQButtonStyleMask after setting
        int32_t reads;
    };
    const Case t_cases[] = {
        {kTQButtonStyleStandard, 0x260, kTQButtonStyleStandard},
        {kTQButtonStyleRoundrect, 0x261, kTQButtonStyleRoundrect},
        {kTQButtonStyleCheckbox, 0x3, kTQButtonStyleCheckbox},
        {kTQButtonStyleRadio, 0x4, kTQButtonStyleRadio},
        {kTQButtonStyleMenu, 0x265, kTQButtonStyleMenu},
        {kTQButtonStylePopup, 0x265, kTQButtonStyleMenu},
        {kTQButtonStyleOval, 0x6, kTQButtonStyleOval},
        {kTQButtonStyleRectangle, 0x267, kTQButtonStyleRectangle},
        {kTQButtonStyleTransparent, 0x200, kTQButtonStyleTransparent},
        {kTQButtonStyleShadow, 0x2E0, kTQButtonStyleShadow},
        {kTQButtonStyleOpaque, 0x240, kTQButtonStyleOpaque},
    };
    for (const Case &t_case : t_cases)
    {
        TQButton *t_button = NewButton();
        // Sets look bits beforehand so that each style must clear what it does not use. The
        // checkbox, for instance, has to end at exactly 0x3 within the mask, with nothing left of
        // the earlier look.
        t_button->setFlag(true, kTQObjectFlagShadow | 0x400);
        t_button->setStyle(t_case.style);
        EXPECT_EQ(t_button->getFlags() & kTQButtonStyleMask, t_case.kind_and_look) << t_case.style;
        EXPECT_EQ(t_button->getStyle(), t_case.reads) << t_case.style;
    }

    // The radio style drops the shared hilite for good.
    TQButton *t_radio = NewButton();
    t_radio->setStyle(kTQButtonStyleRadio);
    EXPECT_EQ(t_radio->getFlags() & kTQButtonFlagSharedHilite, 0u);
    EXPECT_EQ(t_radio->getThemeClass(), 3u);
    // Going back to the standard style does not bring the bit back, though a new button starts
    // with it.
    t_radio->setStyle(kTQButtonStyleStandard);
    EXPECT_EQ(t_radio->getFlags() & kTQButtonFlagSharedHilite, 0u);

    // A popup reads as one only in a stack with legacy addressing.
    TQButton *t_menu = NewButton();
    t_menu->setStyle(kTQButtonStylePopup);
    // The button itself is not touched: the same flag bits now read as a popup because getStyle
    // asks the owning stack.
    stack->setLegacyAddressing(true);
    EXPECT_EQ(t_menu->getStyle(), kTQButtonStylePopup);
    stack->setLegacyAddressing(false);
}

TEST_F(ButtonTest, HilitesAreKeptPerCardUnlessShared)
{
    // The newest card becomes the current one, so t_other is the card shown when the button opens
    // further down.
    TQCard *t_other = NewCard(stack, "other");
    TQButton *t_button = NewButton();
    // New buttons share their hilite. With the flag off, each card id gets its own value, and a
    // card without one reads as 0.
    t_button->setFlag(false, kTQButtonFlagSharedHilite);
    t_button->setCardHilite(t_other->getId(), 1);
    EXPECT_EQ(t_button->getCardHilite(t_other->getId()), 1);
    EXPECT_EQ(t_button->getCardHilite(card->getId()), 0);
    // Mixed is stored as true.
    t_button->setCardHilite(card->getId(), kTQHiliteMixed);
    EXPECT_EQ(t_button->getCardHilite(card->getId()), 1);

    // While open the state word shows mixed for the current card (the
    // newest); the record keeps true, so the next open shows it hilited.
    ASSERT_EQ(stack->getCurrentCard(), t_other);
    t_button->open();
    // Card id 0 stands for the current card, here t_other, whose stored 1 turns into mixed on
    // screen.
    EXPECT_TRUE(t_button->setCardHilite(0, kTQHiliteMixed));
    // Both bits are masked together to show that mixed replaces hilited and is not added to it.
    EXPECT_EQ(t_button->getState() & (kTQButtonStateMixed | kTQButtonStateHilited), kTQButtonStateMixed);
    // The result is false because this card is not the one shown, even though 0 differs from the 1
    // stored for it above.
    EXPECT_FALSE(t_button->setCardHilite(card->getId(), 0));
    t_button->close();
    // Opening builds the state word anew from the record. Mixed lives in the state word alone, so
    // it is lost here and plain hilited appears.
    t_button->open();
    EXPECT_EQ(t_button->getState() & (kTQButtonStateMixed | kTQButtonStateHilited), kTQButtonStateHilited);
    t_button->close();

    TQButton *t_shared = NewButton();
    // With sharing on, the id passed in does not matter: the value lands in a single record with
    // id 0, and asking for another card finds it.
    t_shared->setCardHilite(t_other->getId(), 1);
    EXPECT_EQ(t_shared->getCardHilite(card->getId()), 1);
    ASSERT_NE(t_shared->getCardHilites(), nullptr);
    EXPECT_EQ(t_shared->getCardHilites()->getId(), 0u);
    // The records form a ring, so a single one is its own successor. Code that walks them must
    // stop when it is back at the start, not at null.
    EXPECT_EQ(t_shared->getCardHilites()->nextData(), t_shared->getCardHilites());
}

// Hiliting one button of a family turns the others on its card off; other
// families and buttons elsewhere keep theirs.
TEST_F(ButtonTest, FamiliesKeepOneHilite)
{
    // The calls below pass card id 0, which is the current card; this makes sure that it is the
    // card holding the buttons.
    ASSERT_EQ(stack->getCurrentCard(), card);
    TQButton *t_buttons[4];
    const uint16_t t_families[4] = {3, 3, 3, 4};
    for (int i = 0; i < 4; i++)
    {
        t_buttons[i] = NewButton();
        t_buttons[i]->setFamily(t_families[i]);
        // Opened before being hilited so that the state word is kept along with the record; both
        // are compared below.
        t_buttons[i]->open();
        EXPECT_TRUE(t_buttons[i]->setCardHilite(0, 1));
    }
    // Spares the button it is called on. In family 3 buttons 0 and 2 go off and button 1 stays on,
    // while button 3 belongs to family 4 and is left alone.
    t_buttons[1]->unhiliteFamily();
    const uint8_t t_expected[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(t_buttons[i]->getCardHilite(0), t_expected[i]) << i;
        // The record and the state word are separate stores of the same fact. Clearing one and not
        // the other would leave the button drawn wrongly until it is reopened.
        EXPECT_EQ((t_buttons[i]->getState() & kTQButtonStateHilited) != 0, t_expected[i] != 0) << i;
    }
    TQStringRef t_selected = nullptr;
    ASSERT_TRUE(card->getSelectedButton(3, false, t_selected));
    // Buttons are numbered from 1 in the result, so array index 1 is "card button 2".
    EXPECT_EQ(NativeText(t_selected), "card button 2");
    TQValueRelease(t_selected);
    // A family without a hilited button is no failure: the call succeeds with an empty string,
    // which is released like the other one.
    ASSERT_TRUE(card->getSelectedButton(5, false, t_selected));
    EXPECT_EQ(NativeText(t_selected), "");
    TQValueRelease(t_selected);
    // The buttons were opened by hand, so they are closed by hand before the fixture takes the
    // stack down.
    for (TQButton *t_button : t_buttons)
        t_button->close();
}

// Without a font (the stack is not open) the margins and marks remain.
TEST_F(ButtonTest, FormattedSizesCountMarginsAndMarks)
{
    // Expected sizes of an open button without a font. The option menu's 18 is an arrow of 12 plus
    // 6.
    struct Case
    {
        int32_t style;
        uint8_t mode;
        uint16_t width;
        uint16_t height;
    };
    const Case t_cases[] = {
        {kTQButtonStyleStandard, 0, 0, 8},
        // The left margin and the mark; at least the mark's height.
        {kTQButtonStyleCheckbox, 0, 4 + 13, 13},
        {kTQButtonStyleRadio, 0, 4 + 13, 13},
        // The option arrow and half of it.
        {kTQButtonStyleMenu, 9, 18, 8},
    };
    for (const Case &t_case : t_cases)
    {
        TQButton *t_button = NewButton();
        t_button->setStyle(t_case.style);
        t_button->setMenuMode(t_case.mode);
        // Starts at 1 so that the 0 expected next proves that the call wrote to it.
        int32_t t_width = 1;
        ASSERT_TRUE(t_button->getFormattedWidth(t_width));
        // A closed button reports success with size 0; real sizes need the open state, which is
        // why the same getters are asked again after open.
        EXPECT_EQ(t_width, 0);
        EXPECT_EQ(t_button->getFormattedHeight(), 0);
        t_button->open();
        ASSERT_TRUE(t_button->getFormattedWidth(t_width));
        EXPECT_EQ(t_width, t_case.width) << t_case.style;
        EXPECT_EQ(t_button->getFormattedHeight(), t_case.height) << t_case.style;
        t_button->close();
    }
    // A tabbed button is as wide as its tabs: without a font each is its
    // padding of 12, a disabled one too.
    TQButton *t_tabbed = NewButton();
    t_tabbed->setStyle(kTQButtonStyleMenu);
    t_tabbed->setMenuMode(1);
    // The parenthesis marks the second tab as disabled. It must still count towards the width,
    // giving 12 + 12 = 24.
    TQStringRef t_tabs = MakeString("Eins\n(Zwei");
    t_tabbed->setMenuText(t_tabs);
    TQValueRelease(t_tabs);
    t_tabbed->open();
    int32_t t_width;
    EXPECT_TRUE(t_tabbed->getFormattedWidth(t_width));
    EXPECT_EQ(t_width, 24);
    EXPECT_EQ(t_tabbed->getFormattedHeight(), 16);
    t_tabbed->close();
}

TEST_F(ButtonTest, StandardButtonWritesItsFieldsAfterTheBase)
{
    TQButton *t_button = NewButton();
    // The button shares its hilite, so this adds one hilite record with card id 0 at the end of
    // the saved bytes.
    t_button->setCardHilite(0, 1);
    // Strings change their stored form at 7000. Both strings in the tail are empty, and an empty
    // one is two zero bytes in either form, so one expectation fits the three versions.
    for (uint32_t t_version : {2400u, 7000u, 8100u})
    {
        Bytes t_bytes = Save(*t_button, t_version);
        ASSERT_GT(t_bytes.size(), 16u);
        EXPECT_EQ(t_bytes[0], kTQRecordTagButton);
        // menuName (empty), family 0 with mouse button 1, mode 0, empty
        // acceleratorText, key 0, modifiers 0, mnemonic 0, then the shared
        // hilite record.
        const Bytes t_tail = {0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 1};
        // Guards the iterator arithmetic below, which would step before the start of a record
        // shorter than the tail.
        ASSERT_GE(t_bytes.size(), t_tail.size());
        // The 16 bytes split into 2 for the name, 1 for family and mouse button, 1 for the mode, 2
        // for the text, 2 for the key and 1 each for modifiers and mnemonic, then 6 for the
        // hilite: tag 9, a four-byte id and the value.
        EXPECT_EQ(Bytes(t_bytes.end() - int(t_tail.size()), t_bytes.end()), t_tail) << t_version;
    }
}

// Every kind of field goes out and comes back as it was, byte for byte.
TEST_F(ButtonTest, RecordsRoundTrip)
{
    // A setup and a matching check. The check runs on the loaded button, so it sees what survived
    // the record and not what was set. A new stored field should get an entry here.
    struct Case
    {
        const char *what;
        std::function<void(TQButton &)> set;
        std::function<void(TQButton &)> check;
    };
    auto Text = [](const char *text) { return MakeString(text); };
    const Case t_cases[] = {
        {"label and margins",
         [&](TQButton &b) {
             TQStringRef t_label = Text("Weiter");
             b.setLabel(t_label);
             TQValueRelease(t_label);
             // Four different sides, so a swapped pair in writing or reading would be noticed.
             // Setting margins also clears the default-margins flag, without which the sides would
             // not have to be stored.
             b.setMargins(TQControlMargins{true, 1, 2, 3, 5});
         },
         [](TQButton &b) {
             EXPECT_EQ(NativeText(b.getLabelField()), "Weiter");
             EXPECT_EQ(b.getLeftMargin(), 1);
             EXPECT_EQ(b.getTopMargin(), 2);
             EXPECT_EQ(b.getRightMargin(), 3);
             EXPECT_EQ(b.getBottomMargin(), 5);
             EXPECT_EQ(b.getFlags() & kTQButtonFlagDefaultMargins, 0u);
         }},
        {"pulldown with text",
         [&](TQButton &b) {
             b.setStyle(kTQButtonStyleMenu);
             // Modes above five are stored one lower, so this also covers the shift in both
             // directions.
             b.setMenuMode(7);
             TQStringRef t_text = Text("Open/O\nQuit");
             b.setMenuText(t_text);
             TQValueRelease(t_text);
         },
         [](TQButton &b) {
             EXPECT_EQ(b.getMenuMode(), 7);
             EXPECT_EQ(NativeText(b.getMenuText()), "Open/O\nQuit");
         }},
        {"option menu with history and lines",
         [&](TQButton &b) {
             b.setMenuMode(9);
             TQStringRef t_text = Text("a\nb\nc");
             b.setMenuText(t_text);
             TQValueRelease(t_text);
             b.setMenuHistory(3);
             // setMenuLines takes a pointer, hence the local variable.
             uint16_t t_lines = 7;
             b.setMenuLines(&t_lines);
         },
         [](TQButton &b) {
             EXPECT_EQ(b.getMenuHistory(), 3);
             EXPECT_EQ(b.getMenuLines(), 7);
         }},
        {"family beyond four bits",
         [](TQButton &b) {
             // The record has four bits for the family, next to the mouse button in the same byte.
             // So 17, which is 0x11, comes back as 1, and the button number 3 must not be
             // disturbed by the excess bit.
             b.setFamily(17);
             b.setMenuMouseButton(3);
         },
         [](TQButton &b) {
             EXPECT_EQ(b.getFamily(), 1);
             EXPECT_EQ(b.getMenuMouseButton(), 3);
         }},
        {"icons, hover icon and gravity",
         [](TQButton &b) {
             // Different ids per slot show that each icon returns to its own place. The hover icon
             // and the gravity travel in the extended block, apart from the other two.
             b.setIconId(kTQButtonIconIcon, 2001);
             b.setIconId(kTQButtonIconHilited, 2002);
             b.setIconId(kTQButtonIconHover, 2003);
             b.setIconGravity(9);
         },
         [](TQButton &b) {
             EXPECT_EQ(b.getIconId(kTQButtonIconIcon), 2001u);
             EXPECT_EQ(b.getIconId(kTQButtonIconHilited), 2002u);
             EXPECT_EQ(b.getIconId(kTQButtonIconHover), 2003u);
             EXPECT_EQ(b.getIconGravity(), 9);
         }},
        {"hover icon alone",
         [](TQButton &b) { b.setIconId(kTQButtonIconHover, 7); },
         [](TQButton &b) {
             // A hover icon is enough to create the icon record, although the ordinary icon id
             // remains 0. Testing just the ordinary id would lose the hover icon on saving.
             EXPECT_TRUE(b.hasIconRecord());
             EXPECT_EQ(b.getIconId(kTQButtonIconHover), 7u);
             EXPECT_EQ(b.getIconId(kTQButtonIconIcon), 0u);
         }},
        {"accelerator",
         [&](TQButton &b) {
             TQStringRef t_text = Text("Ctrl+E");
             b.setAcceleratorText(t_text);
             TQValueRelease(t_text);
             // Below 256, so this key passes through the character table on its way out and back.
             b.setAcceleratorKey(0xE9);
             b.setAcceleratorModifiers(uint8_t(0x3));
             b.setMnemonic(2);
         },
         [](TQButton &b) {
             EXPECT_EQ(NativeText(b.getAcceleratorText()), "Ctrl+E");
             EXPECT_EQ(b.getAcceleratorKey(), 0xE9);
             EXPECT_EQ(b.getAcceleratorModifiers(), uint8_t(0x3));
             EXPECT_EQ(b.getMnemonic(), 2);
         }},
        {"hilites of two cards",
         [&](TQButton &b) {
             b.setFlag(false, kTQButtonFlagSharedHilite);
             // Records are kept by id alone; no cards with these ids are made in this test. The
             // hilite of 0 is stored too, as a record of its own.
             b.setCardHilite(1001, 1);
             b.setCardHilite(1002, 0);
         },
         [](TQButton &b) {
             EXPECT_EQ(b.getCardHilite(1001), 1);
             EXPECT_EQ(b.getCardHilite(1002), 0);
         }},
    };
    // The extended block (hover icon, gravity) exists from 2700 on.
    for (const Case &t_case : t_cases)
        for (uint32_t t_version : {7000u, 8100u})
        {
            SCOPED_TRACE(std::string(t_case.what) + " " + std::to_string(t_version));
            // A new button for each version, so that nothing set for one run reaches the next.
            TQButton *t_button = NewButton();
            t_case.set(*t_button);
            Bytes t_bytes = Save(*t_button, t_version);
            std::unique_ptr<TQButton> t_loaded;
            uint64_t t_left = 0;
            ASSERT_EQ(Load(t_bytes, t_version, t_loaded, &t_left), 0u);
            // Exactly the appended tag may remain. Zero would mean that the loader swallowed the
            // next record's tag, more than one that it stopped early.
            EXPECT_EQ(t_left, 1u);
            // Saving the loaded button must give identical bytes. This also catches fields that
            // the check does not look at, including those of the base record.
            EXPECT_EQ(Save(*t_loaded, t_version), t_bytes);
            t_case.check(*t_loaded);
        }
}

// Before 7000 the texts are native strings with their NUL.
TEST_F(ButtonTest, OlderVersionsKeepTheFields)
{
    TQButton *t_button = NewButton();
    TQStringRef t_text = MakeString("Eins\nZwei");
    t_button->setMenuText(t_text);
    // The newline inside the text must pass through both string fields unharmed.
    t_button->setLabel(t_text);
    TQValueRelease(t_text);
    t_button->setMenuMode(9);
    t_button->setMenuHistory(2);
    t_button->setAcceleratorKey(0xE9);
    Bytes t_bytes = Save(*t_button, 2400);
    std::unique_ptr<TQButton> t_loaded;
    // This goes through the getters and not through a byte comparison, so it covers the values and
    // leaves the exact old layout open.
    ASSERT_EQ(Load(t_bytes, 2400, t_loaded), 0u);
    EXPECT_EQ(NativeText(t_loaded->getMenuText()), "Eins\nZwei");
    EXPECT_EQ(NativeText(t_loaded->getLabelField()), "Eins\nZwei");
    EXPECT_EQ(t_loaded->getMenuMode(), 9);
    EXPECT_EQ(t_loaded->getMenuHistory(), 2);
    EXPECT_EQ(t_loaded->getAcceleratorKey(), 0xE9);
}

TEST_F(ButtonTest, MenuModesAboveFiveAreStoredOneLower)
{
    // The list leaves out 5 and 6. By the rule checked below both would be stored as 5, so they
    // could not both be told apart on loading.
    for (uint8_t t_mode : {0, 1, 7, 8, 9, 10, 11})
    {
        TQButton *t_button = NewButton();
        t_button->setMenuMode(t_mode);
        // Counting from the end avoids depending on the length of the base record. Mode 7, for
        // example, must appear as 6 and mode 1 as 1.
        Bytes t_bytes = Save(*t_button, 8100);
        // The mode byte stands before the empty acceleratorText, key,
        // modifiers and mnemonic (6 bytes); the button has no hilite record.
        EXPECT_EQ(t_bytes[t_bytes.size() - 7], t_mode > 5 ? t_mode - 1 : t_mode) << int(t_mode);
        std::unique_ptr<TQButton> t_loaded;
        ASSERT_EQ(Load(t_bytes, 8100, t_loaded), 0u);
        EXPECT_EQ(t_loaded->getMenuMode(), t_mode);
    }
}

// Codes below 256 are read through the legacy character table; writing
// goes the other way, so every key that some code reads as survives.
TEST_F(ButtonTest, AcceleratorKeysSurviveSaving)
{
    // Zero is left out, being the value stored for no key.
    for (uint32_t t_key = 1; t_key < 256; t_key++)
    {
        uint16_t t_stored = TQButtonAcceleratorKeyToStored(uint16_t(t_key));
        // Searches the whole table for a code that reads as this key. The cast to uint8_t makes
        // the comparison run over 0 to 255.
        bool t_has_code = false;
        for (uint32_t c = 0; c < 256; c++)
            t_has_code = t_has_code || uint8_t(kTQLegacyCharsetTable[c]) == t_key;
        // A key that no code reads as cannot come back as itself, so for such keys the check is
        // merely that they are stored unchanged.
        if (t_has_code)
            EXPECT_EQ(TQButtonAcceleratorKeyFromStored(t_stored), t_key) << t_key;
        else
            EXPECT_EQ(t_stored, t_key) << t_key;
    }
    // Values from 256 up, such as this function key, bypass the table in both directions.
    EXPECT_EQ(TQButtonAcceleratorKeyToStored(0xFFBE), 0xFFBE);
    EXPECT_EQ(TQButtonAcceleratorKeyFromStored(0xFFBE), 0xFFBE);
}

// Records of engines before 2001: one icon id (and a hilited one with
// icons), the rectangle held the focus border, and named menus were menus.
TEST_F(ButtonTest, OldRecordsAreMended)
{
    struct Case
    {
        uint32_t flags;
        const char *menu_name;
        uint32_t icon;
        // The rectangle expected after loading; the stored one is 10, 10, 100, 30 in each row. A
        // border of 4 moves x and y to 14 and takes 8 off both sizes, giving 92 by 22, while a
        // border of 2 gives 12, 12, 96, 26.
        TQRectangle rect;
        uint32_t flags_after_mask;  // kind, opaque, autoArm, traversalOn
        uint32_t expected_flags;
    };
    const uint32_t kMask = kTQButtonKindMask | kTQObjectFlagOpaque | kTQButtonFlagAutoArm | kTQObjectFlagTraversalOn;
    const Case t_cases[] = {
        // Default button: 4 in on every side.
        {0x960 | kTQButtonFlagDefault, "", 0, TQRectangleMake(14, 14, 92, 22), kMask, 0x940},
        // Traversal without autoArm: 2.
        {0x960 | kTQObjectFlagTraversalOn, "", 5, TQRectangleMake(12, 12, 96, 26), kMask, 0x2940},
        // Named menu: a menu, opaque, autoArm dropped (so no traversal);
        // autoArm turns traversal on.
        {0x920 | kTQButtonFlagAutoArm, "Menu", 0, TQRectangleMake(10, 10, 100, 30), kMask, 0x945},
        {0x920 | kTQButtonFlagAutoArm, "", 0, TQRectangleMake(10, 10, 100, 30), kMask,
         0x2940 | kTQButtonFlagAutoArm},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.flags);
        // The base record as the object writes it, then the old icon word.
        TQButton t_source;
        t_source.setId(3000);
        // Clears the flags a new button starts with, so that the record carries exactly those of
        // the table row plus the margins flag.
        t_source.setFlag(false, 0xFFFFFFFF);
        t_source.setFlag(true, t_case.flags | kTQButtonFlagDefaultMargins);
        t_source.setRect(TQRectangleMake(10, 10, 100, 30));
        TQMemoryFileHandle t_handle;
        // The tag is written by hand because the next call goes straight to the base class and
        // skips the button's own part. That part is then appended byte by byte in the old layout,
        // which Save cannot produce for a button.
        ASSERT_EQ(TQFileHandleWriteUInt8(kTQRecordTagButton, &t_handle), 0u);
        ASSERT_EQ(t_source.TQObject::saveRecord(&t_handle, nullptr, false, 2400), 0u);
        Bytes t_bytes = Contents(t_handle);
        // High byte first, the order in which the stream is read while the fixture's swap flag is
        // on.
        const Bytes t_icon = {uint8_t(t_case.icon >> 24), uint8_t(t_case.icon >> 16), uint8_t(t_case.icon >> 8),
                              uint8_t(t_case.icon)};
        t_bytes.insert(t_bytes.end(), t_icon.begin(), t_icon.end());
        // menuName, family byte, mode, acceleratorText, key, modifiers, mnemonic.
        std::string t_name = t_case.menu_name;
        // An empty string is just a zero length. Otherwise the length counts the closing NUL, so
        // "Menu" becomes 0, 5, the four letters and 0.
        if (t_name.empty())
            t_bytes.insert(t_bytes.end(), {0, 0});
        else
        {
            t_bytes.insert(t_bytes.end(), {0, uint8_t(t_name.size() + 1)});
            t_bytes.insert(t_bytes.end(), t_name.begin(), t_name.end());
            t_bytes.push_back(0);
        }
        t_bytes.insert(t_bytes.end(), {0x01, 0, 0, 0, 0, 0, 0, 0});
        std::unique_ptr<TQButton> t_loaded;
        uint64_t t_left = 1;
        // The low version number is what switches the loader to the single icon word and to the
        // repairs; the same bytes under a newer version would be read differently.
        ASSERT_EQ(Load(t_bytes, 2000, t_loaded, &t_left), 0u);
        // Shows that the hand-made layout and the loader agree on the length, so the checks below
        // are not comparing misread fields.
        EXPECT_EQ(t_left, 1u);
        const TQRectangle &t_rect = t_loaded->getRect();
        EXPECT_EQ(t_rect.x, t_case.rect.x);
        EXPECT_EQ(t_rect.y, t_case.rect.y);
        EXPECT_EQ(t_rect.width, t_case.rect.width);
        EXPECT_EQ(t_rect.height, t_case.rect.height);
        // Both sides are masked, so flags outside the four named groups may differ without failing
        // the row.
        EXPECT_EQ(t_loaded->getFlags() & t_case.flags_after_mask, t_case.expected_flags & t_case.flags_after_mask);
        EXPECT_EQ(t_loaded->getIconId(kTQButtonIconIcon), t_case.icon);
        // The flag follows the icon word: set for icon 5, clear where the word is 0.
        EXPECT_EQ((t_loaded->getFlags() & kTQButtonFlagHasIcons) != 0, t_case.icon != 0);
    }
}

TEST_F(ButtonTest, OneCardPicklesWriteOnlyThatCardsHiliteAsZero)
{
    TQCard *t_other = NewCard(stack, "other");
    TQButton *t_button = NewButton();
    t_button->setFlag(false, kTQButtonFlagSharedHilite);
    t_button->setCardHilite(card->getId(), 1);
    t_button->setCardHilite(t_other->getId(), 0);
    Bytes t_all = Save(*t_button, 8100);
    // With a card as part, its hilite is written under id 0 in place of the card's real id, and
    // the other card's record is dropped.
    Bytes t_one = Save(*t_button, 8100, card);
    const Bytes t_tail = {9, 0, 0, 0, 0, 1};
    EXPECT_EQ(Bytes(t_one.end() - 6, t_one.end()), t_tail);
    // One hilite record is six bytes long, so the full record, which has two, is longer by exactly
    // that. It also shows that a hilite of 0 takes up a record.
    EXPECT_EQ(t_all.size(), t_one.size() + 6);
    // A shared hilite is left out of a one-card pickle.
    t_button->setFlag(true, kTQButtonFlagSharedHilite);
    // The record loses its last six bytes as well, leaving no hilite at all in the saved button.
    EXPECT_EQ(Save(*t_button, 8100, card).size(), t_one.size() - 6);
}

TEST_F(ButtonTest, CutRecordsFail)
{
    TQButton *t_button = NewButton();
    TQStringRef t_label = MakeString("Label");
    t_button->setLabel(t_label);
    TQValueRelease(t_label);
    t_button->setFlag(false, kTQButtonFlagSharedHilite);
    // Gives the record a hilite at its end, so that the cuts below also fall inside that part.
    t_button->setCardHilite(card->getId(), 1);
    Bytes t_bytes = Save(*t_button, 8100);
    // t_cut is the number of bytes kept, counted with the tag, so 2 is the shortest that leaves
    // something to read. A cut just before the hilite record leaves a complete button body and
    // must still fail, because no next tag follows it.
    for (size_t t_cut = 2; t_cut < t_bytes.size(); t_cut++)
    {
        // A new button for each cut, since a failed load may leave fields half set.
        TQButton t_loaded;
        t_loaded.setOwner(stack);
        TQMemoryFileHandle t_handle(t_bytes.data() + 1, uint32_t(t_cut - 1));
        EXPECT_NE(t_loaded.loadRecord(&t_handle, 8100), 0u) << t_cut;
    }
}

}  // namespace

namespace
{

// Naming a stack as the menu of an open button takes it up at once: the
// stack knows the button, and its going empties the name.
TEST_F(ButtonTest, ANamedMenuIsTakenUpWhenNamed)
{
    TQStack *t_menus = NewStack("Menus");
    NewCard(t_menus, "menu card");
    TQButton *t_button = NewButton();
    t_button->setStyle(kTQButtonStyleMenu);
    t_button->setMenuMode(kTQMenuModePulldown);
    // Has to come before the naming: an open button looks the stack up as soon as it gets the
    // name, while a closed one keeps just the name, as the last part of this test shows.
    t_button->open();
    t_button->setMenuName(TQNAME("Menus"));
    EXPECT_EQ(t_button->getMenuStack(), t_menus);
    root->removeStack(t_menus);
    // The button still points at this stack. Deleting it must reach the button and reset the
    // pointer, or the next line would get an address that has been freed.
    delete t_menus;
    EXPECT_EQ(t_button->getMenuStack(), nullptr);
    EXPECT_TRUE(TQNameIsEmpty(t_button->getMenuName()));
    // A closed button waits for its press.
    TQStack *t_later = NewStack("Later");
    NewCard(t_later, "later card");
    t_button->close();
    t_button->setMenuName(TQNAME("Later"));
    EXPECT_EQ(t_button->getMenuStack(), nullptr);
}

// A mnemonic taken from the name follows a new name; a label takes over.
TEST_F(ButtonTest, TheMnemonicFollowsTheNameAndTheLabel)
{
    TQButton *t_button = NewButton();
    t_button->setName(TQNAME("Datei"));
    // Position 1, counted from 1, picks the D of "Datei". The stack learns of it when the button
    // opens.
    t_button->setMnemonic(1);
    t_button->open();
    EXPECT_EQ(stack->findMnemonic('D'), t_button);
    TQExecContext t_ctxt;
    TQStringRef t_name = MakeString("Edit");
    // Uses the property setter, which reports through the context, to rename the button while it
    // is open. That is the case in which the stack already has an entry under the old letter.
    t_button->setNameProperty(t_ctxt, t_name);
    TQValueRelease(t_name);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
    // The old letter has to be taken out as well as the new one put in; otherwise D would still
    // lead to this button.
    EXPECT_EQ(stack->findMnemonic('D'), nullptr);
    EXPECT_EQ(stack->findMnemonic('E'), t_button);
    TQStringRef t_label = MakeString("Ansicht");
    // The position stays 1, but it now counts in the label, which takes precedence over the name
    // "Edit", so the letter moves from E to A.
    t_button->setLabel(t_label);
    TQValueRelease(t_label);
    EXPECT_EQ(stack->findMnemonic('E'), nullptr);
    EXPECT_EQ(stack->findMnemonic('A'), t_button);
    t_button->close();
}

}  // namespace
