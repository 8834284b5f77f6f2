// Keyboard accelerators and mnemonics: which entry a key matches, who is
// asked first, and how buttons keep their entries as they open, change,
// close and go away.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/runtime/event-queue.h"

namespace
{

constexpr uint32_t kShift = 1;
constexpr uint32_t kControl = 2;
constexpr uint32_t kAlt = 4;
constexpr uint32_t kKeyF5 = 0xFFC2;

class AcceleratorTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
    }
    void TearDown() override
    {
        g_modifier_state = 0;
        TQGlobalReleaseHandle(g_defaultmenubar);
        CardFixture::TearDown();
        // Every entry left with its button.
        EXPECT_EQ(g_open_stacks.getAccelerators().getCount(), 0);
    }

    TQButton *NewButton(TQCard *on, const char *tag)
    {
        TQButton *t_button = Place(new TQButton, on, tag);
        t_button->setName(TQNAME(tag));
        return t_button;
    }
    // Whether the button heard "mouseUp" since the log was emptied.
    bool Fired(const char *tag) { return log.find(std::string(tag) + ":mouseUp|") != std::string::npos; }
    bool Press(uint32_t key, uint32_t modifiers)
    {
        log.clear();
        g_modifier_state = modifiers;
        return g_open_stacks.handleAccelerator(key);
    }

    TQCard *card = nullptr;
};

TEST_F(AcceleratorTest, KeysMatchWithTheModifiersThatCountForThem)
{
    struct Case
    {
        uint32_t key, modifiers;       // the entry
        uint32_t pressed, held;        // the key press
        bool fires;
    } const kCases[] = {
        {'a', 0, 'a', 0, true},
        // Shift counts for lower-case letters ...
        {'a', 0, 'a', kShift, false},
        {'a', 0, 'A', 0, true},
        // ... and not for other characters.
        {'1', 0, '1', kShift, true},
        {'1', 0, '1', kControl, false},
        {'a', kControl, 'a', kControl, true},
        {'a', kControl, 'a', kControl | kAlt, false},
        {'a', kControl | kAlt, 'a', kControl | kAlt, true},
        // Keys above the characters compare all three bits.
        {kKeyF5, 0, kKeyF5, kShift, false},
        {kKeyF5, kShift, kKeyF5, kShift, true},
        // A Unicode key code is the character in its low bits.
        {0x10000E9, 0, 0x10000C9, 0, true},
        {0x1000031, 0, 0x1000031, kShift, true},
        {'b', 0, 'a', 0, false},
    };
    OpenInWindow();
    TQButton *t_button = NewButton(card, "b");
    t_button->open();
    for (const Case &t_case : kCases)
    {
        ASSERT_TRUE(g_open_stacks.addAccelerator(t_button, stack, t_case.key, uint16_t(t_case.modifiers)));
        EXPECT_EQ(Press(t_case.pressed, t_case.held), t_case.fires) << std::hex << t_case.key << " " << t_case.held;
        EXPECT_EQ(Fired("b"), t_case.fires) << std::hex << t_case.key;
        g_open_stacks.removeAccelerator(t_button, nullptr);
    }
    // The modifiers that counted are all that is left of the state.
    ASSERT_TRUE(g_open_stacks.addAccelerator(t_button, stack, '1', kControl));
    EXPECT_TRUE(Press('1', kControl | kShift));
    EXPECT_EQ(g_modifier_state, kControl);
    t_button->close();
}

TEST_F(AcceleratorTest, TheMenuBarIsAskedFirstThenTheFirstEntryOfAnOpenStack)
{
    OpenInWindow();
    TQGroup *t_menubar = Place(new TQGroup, card, "menubar");
    TQButton *t_plain = NewButton(card, "plain");
    TQButton *t_second = NewButton(card, "second");
    TQButton *t_item = NewButton(card, "item");
    t_item->setOwner(t_menubar);
    for (TQButton *t_button : {t_plain, t_second, t_item})
        ASSERT_TRUE(g_open_stacks.addAccelerator(t_button, stack, 'q', kControl));

    // Without a menu bar the first entry wins.
    EXPECT_TRUE(Press('q', kControl));
    EXPECT_TRUE(Fired("plain"));
    EXPECT_FALSE(Fired("second"));

    // The menu bar hears "mouseDown" before its button is activated.
    TQObjectHandleAssign(g_defaultmenubar, t_menubar);
    EXPECT_TRUE(Press('q', kControl));
    EXPECT_EQ(log.find("menubar:mouseDown|"), 0u) << log;
    EXPECT_TRUE(Fired("item")) << log;
    EXPECT_FALSE(Fired("plain"));

    // A menu bar whose "mouseDown" takes the item away leaves the key to
    // the open stacks.
    answer = [&](const std::string &tag, const std::string &message) {
        if (tag == "menubar" && message == "mouseDown")
            g_open_stacks.removeAccelerator(t_item, nullptr);
        return kTQMessageStatusNotHandled;
    };
    EXPECT_TRUE(Press('q', kControl));
    EXPECT_TRUE(Fired("plain")) << log;
    EXPECT_FALSE(Fired("item"));
    answer = nullptr;

    // A button of a stack that is not open never fires.
    g_open_stacks.removeAccelerator(t_plain, nullptr);
    g_open_stacks.removeAccelerator(t_second, nullptr);
    TQGlobalReleaseHandle(g_defaultmenubar);
    TQStack *t_closed = NewStack("Closed", "closed");
    TQCard *t_closed_card = NewCard(t_closed, "closedcard");
    TQButton *t_other = NewButton(t_closed_card, "other");
    ASSERT_TRUE(g_open_stacks.addAccelerator(t_other, t_closed, 'w', kControl));
    EXPECT_FALSE(Press('w', kControl));
    EXPECT_FALSE(Fired("other"));
    g_open_stacks.removeAccelerator(t_other, nullptr);
}

TEST_F(AcceleratorTest, DisabledButtonsTakeTheKeyAndMenuButtonsLeaveIt)
{
    OpenInWindow();
    TQButton *t_button = NewButton(card, "b");
    ASSERT_TRUE(g_open_stacks.addAccelerator(t_button, stack, 'd', kControl));
    t_button->setFlag(true, kTQObjectFlagDisabled);
    EXPECT_TRUE(Press('d', kControl));
    EXPECT_FALSE(Fired("b"));
    t_button->setFlag(false, kTQObjectFlagDisabled);
    t_button->setStyle(kTQButtonStyleMenu);
    EXPECT_FALSE(Press('d', kControl));
    EXPECT_FALSE(Fired("b"));
    // Check boxes keep the toggled hilite.
    t_button->setStyle(kTQButtonStyleCheckbox);
    EXPECT_TRUE(Press('d', kControl));
    EXPECT_EQ(t_button->getCardHilite(card->getId()), 1);
    EXPECT_TRUE(Press('d', kControl));
    EXPECT_EQ(t_button->getCardHilite(card->getId()), 0);
    EXPECT_TRUE(Fired("b"));
    g_open_stacks.removeAccelerator(t_button, nullptr);
}

TEST_F(AcceleratorTest, EntriesAreRemovedAndSetInPlace)
{
    TQButton *a = NewButton(card, "a");
    TQButton *b = NewButton(card, "b");
    TQStack *t_other = NewStack("Other", "other");
    const TQKeyTable<TQAcceleratorEntry> &t_table = g_open_stacks.getAccelerators();
    auto Keys = [&]() {
        std::string t_keys;
        for (uint16_t i = 0; i < t_table.getCount(); i++)
            t_keys += char(t_table.at(i).key);
        return t_keys;
    };
    ASSERT_TRUE(g_open_stacks.addAccelerator(a, stack, 'x', 0));
    ASSERT_TRUE(g_open_stacks.addAccelerator(b, stack, 'y', 0));
    ASSERT_TRUE(g_open_stacks.addAccelerator(a, t_other, 'z', 0));
    ASSERT_TRUE(g_open_stacks.addAccelerator(a, stack, 'w', 0));
    EXPECT_EQ(Keys(), "xyzw");

    // With a stack only its first entry of the button goes.
    g_open_stacks.removeAccelerator(a, stack);
    EXPECT_EQ(Keys(), "yzw");
    // The first entry of the button takes the new key.
    ASSERT_TRUE(g_open_stacks.setAccelerator(a, 'v', kControl));
    EXPECT_EQ(Keys(), "yvw");
    EXPECT_EQ(t_table.at(1).modifiers, kControl);
    EXPECT_EQ(t_table.at(1).stack, t_other);
    // Removing what a button does not have changes nothing.
    TQButton *c = NewButton(card, "c");
    g_open_stacks.removeAccelerator(c, nullptr);
    EXPECT_EQ(Keys(), "yvw");
    // A button without an entry gets one for its stack.
    ASSERT_TRUE(g_open_stacks.setAccelerator(c, 'u', 0));
    EXPECT_EQ(Keys(), "yvwu");
    EXPECT_EQ(t_table.at(3).stack, stack);
    // Without a stack every entry of the button goes.
    g_open_stacks.removeAccelerator(a, nullptr);
    EXPECT_EQ(Keys(), "yu");
    // A stack going away takes its entries.
    ASSERT_TRUE(g_open_stacks.addAccelerator(b, t_other, 't', 0));
    root->removeStack(t_other);
    delete t_other;
    EXPECT_EQ(Keys(), "yu");
    g_open_stacks.removeAccelerator(b, nullptr);
    g_open_stacks.removeAccelerator(c, nullptr);
}

TEST_F(AcceleratorTest, ButtonsKeepTheirEntriesWhileOpen)
{
    const TQKeyTable<TQAcceleratorEntry> &t_table = g_open_stacks.getAccelerators();
    TQButton *t_button = NewButton(card, "b");
    t_button->setAcceleratorKey('k');
    t_button->setAcceleratorModifiers(kControl);
    OpenInWindow();
    ASSERT_EQ(t_table.getCount(), 1);
    EXPECT_EQ(t_table.at(0).button, t_button);
    EXPECT_EQ(t_table.at(0).stack, stack);

    // A new key follows into the entry; key 0 takes it out.
    t_button->setAcceleratorKey('j');
    t_button->registerAccelerator();
    ASSERT_EQ(t_table.getCount(), 1);
    EXPECT_EQ(t_table.at(0).key, uint32_t('j'));
    t_button->setAcceleratorKey(0);
    t_button->registerAccelerator();
    EXPECT_EQ(t_table.getCount(), 0);
    t_button->setAcceleratorKey('j');
    t_button->registerAccelerator();
    EXPECT_EQ(t_table.getCount(), 1);

    // Closing takes it out, and a closed button registers nothing.
    t_button->close();
    EXPECT_EQ(t_table.getCount(), 0);
    t_button->registerAccelerator();
    EXPECT_EQ(t_table.getCount(), 0);
    t_button->open();
    EXPECT_EQ(t_table.getCount(), 1);
    // Deleting an open button takes it out.
    card->removeObject(t_button, true);
    stack->removeControl(t_button);
    delete t_button;
    EXPECT_EQ(t_table.getCount(), 0);
}

TEST_F(AcceleratorTest, AnUnhandledKeyPressReachesTheAccelerators)
{
    OpenInWindow();
    TQButton *t_button = NewButton(card, "b");
    t_button->open();
    ASSERT_TRUE(g_open_stacks.addAccelerator(t_button, stack, 's', kControl));
    ASSERT_TRUE(g_open_stacks.addAccelerator(t_button, stack, 'p', 0));

    log.clear();
    g_modifier_state = kControl;
    EXPECT_TRUE(card->keyDown(TQSTR("s"), 's'));
    // The script hears the key first.
    EXPECT_LT(log.find("card:commandKeyDown|"), log.find("b:mouseUp|")) << log;

    // A handled key goes no further.
    answer = [](const std::string &, const std::string &message) {
        return message == "commandKeyDown" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    log.clear();
    EXPECT_TRUE(card->keyDown(TQSTR("s"), 's'));
    EXPECT_FALSE(Fired("b")) << log;
    answer = nullptr;

    // A plain character is never an accelerator.
    log.clear();
    g_modifier_state = 0;
    EXPECT_FALSE(card->keyDown(TQSTR("p"), 'p'));
    EXPECT_FALSE(Fired("b")) << log;
    t_button->close();
}

TEST_F(AcceleratorTest, MnemonicsFoldInTheStackAndTheFrontStackWinsEngineWide)
{
    OpenInWindow();
    TQButton *a = NewButton(card, "a");
    TQButton *b = NewButton(card, "b");
    ASSERT_TRUE(stack->addMnemonic(a, 'F'));
    ASSERT_TRUE(stack->addMnemonic(b, 'f'));
    EXPECT_EQ(stack->findMnemonic('f'), a);
    EXPECT_EQ(stack->findMnemonic('F'), a);
    EXPECT_EQ(stack->findMnemonic('g'), nullptr);
    stack->removeMnemonic(a);
    EXPECT_EQ(stack->findMnemonic('f'), b);
    // Removing the mnemonic of an object that has none changes nothing.
    stack->removeMnemonic(a);
    EXPECT_EQ(stack->findMnemonic('f'), b);
    stack->removeMnemonic(b);

    // Engine-wide the front stack's earliest button wins.
    TQStack *t_back = NewStack("Back", "back");
    TQCard *t_back_card = NewCard(t_back, "backcard");
    TQButton *c = NewButton(t_back_card, "c");
    ASSERT_TRUE(g_open_stacks.addMnemonic(c, 'm'));
    ASSERT_TRUE(g_open_stacks.addMnemonic(b, 'm'));
    ASSERT_TRUE(g_open_stacks.addMnemonic(a, 'm'));
    EXPECT_EQ(g_open_stacks.findMnemonic('m'), b);
    t_back->setFlag(true, kTQObjectFlagVisible);
    ASSERT_TRUE(t_back->openHeadless());
    g_open_stacks.bringToTop(t_back);
    EXPECT_EQ(g_open_stacks.findMnemonic('m'), c);
    g_open_stacks.removeMnemonic(c);
    EXPECT_EQ(g_open_stacks.findMnemonic('m'), b);
    g_open_stacks.removeMnemonic(b);
    g_open_stacks.removeMnemonic(a);
    EXPECT_EQ(g_open_stacks.findMnemonic('m'), nullptr);
}

TEST_F(AcceleratorTest, AKeyWithTheAcceleratorModifierActivatesTheFrontMnemonic)
{
    OpenInWindow();
    TQButton *t_button = NewButton(card, "b");
    ASSERT_TRUE(g_open_stacks.addMnemonic(t_button, 'm'));
    const TQWindowId kNoSuchWindow = 0x5151;
    g_modifier_state = kControl;
    log.clear();
    EXPECT_TRUE(root->windowKeyDown(kNoSuchWindow, TQSTR("m"), 'm'));
    EXPECT_TRUE(Fired("b")) << log;
    // Without the modifier the key stays unhandled.
    g_modifier_state = 0;
    log.clear();
    EXPECT_FALSE(root->windowKeyDown(kNoSuchWindow, TQSTR("m"), 'm'));
    EXPECT_FALSE(Fired("b"));
    g_open_stacks.removeMnemonic(t_button);
}

TEST_F(AcceleratorTest, OpenButtonsRegisterTheCharacterOfTheirMnemonic)
{
    TQButton *t_button = NewButton(card, "b");
    t_button->setLabel(TQSTR("Save"));
    t_button->setMnemonic(2);
    OpenInWindow();
    EXPECT_EQ(stack->findMnemonic('a'), t_button);
    // Without a menu it stays out of the engine-wide table.
    EXPECT_EQ(g_open_stacks.findMnemonic('a'), nullptr);
    // A new label registers anew.
    t_button->setLabel(TQSTR("Open"));
    EXPECT_EQ(stack->findMnemonic('a'), nullptr);
    EXPECT_EQ(stack->findMnemonic('p'), t_button);
    t_button->close();
    EXPECT_EQ(stack->findMnemonic('p'), nullptr);
    // A mnemonic beyond the text registers nothing.
    t_button->setMnemonic(9);
    t_button->open();
    EXPECT_EQ(stack->findMnemonic('p'), nullptr);
}

}  // namespace

namespace
{

TEST_F(AcceleratorTest, TheStackSkipsHiddenAndDisabledMnemonicsForTheNextOne)
{
    OpenInWindow();
    TQButton *t_hidden = NewButton(card, "hidden");
    TQButton *t_disabled = NewButton(card, "disabled");
    TQButton *t_shown = NewButton(card, "shown");
    ASSERT_TRUE(stack->addMnemonic(t_hidden, 'k'));
    ASSERT_TRUE(stack->addMnemonic(t_disabled, 'K'));
    ASSERT_TRUE(stack->addMnemonic(t_shown, 'k'));
    t_hidden->setFlag(false, kTQObjectFlagVisible);
    t_disabled->setFlag(true, kTQObjectFlagDisabled);
    g_modifier_state = 0;
    log.clear();
    EXPECT_TRUE(stack->keyDown(TQSTR("k"), 'k'));
    EXPECT_TRUE(Fired("shown")) << log;
    EXPECT_FALSE(Fired("hidden"));
    EXPECT_FALSE(Fired("disabled"));
    // With no usable entry the key is left for the accelerators.
    t_shown->setFlag(false, kTQObjectFlagVisible);
    log.clear();
    EXPECT_FALSE(stack->keyDown(TQSTR("k"), 'k'));
    EXPECT_EQ(log.find("mouseUp"), std::string::npos) << log;
    stack->removeMnemonic(t_hidden);
    stack->removeMnemonic(t_disabled);
    stack->removeMnemonic(t_shown);
}

TEST_F(AcceleratorTest, ArrowKeysWalkTheCardsAndTheRecentCards)
{
    g_recent_cards.clear();
    OpenInWindow();
    TQCard *t_two = NewCard(stack, "two");
    TQCard *t_three = NewCard(stack, "three");
    ASSERT_EQ(stack->getWindowMode(), 1);
    g_navigationarrows = true;
    auto Press = [&](uint32_t key, uint32_t modifiers) {
        g_modifier_state = modifiers;
        bool t_handled = stack->keyDown(kTQEmptyString, key);
        g_modifier_state = 0;
        return t_handled;
    };
    // New cards are made current: Control+Left goes back to the first.
    ASSERT_TRUE(Press(kTQKeyLeft, kControl));
    ASSERT_EQ(stack->getCurrentCard(), card);
    g_recent_cards.clear();
    g_recent_cards.addCard(card);
    EXPECT_TRUE(Press(kTQKeyRight, 0));
    EXPECT_EQ(stack->getCurrentCard(), t_two);
    EXPECT_TRUE(Press(kTQKeyRight, kControl));
    EXPECT_EQ(stack->getCurrentCard(), t_three);
    EXPECT_TRUE(Press(kTQKeyLeft, 0));
    EXPECT_EQ(stack->getCurrentCard(), t_two);
    EXPECT_TRUE(Press(kTQKeyLeft, kControl));
    EXPECT_EQ(stack->getCurrentCard(), card);
    // Up steps back through the cards visited: card, three, two, card.
    EXPECT_TRUE(Press(kTQKeyUp, 0));
    EXPECT_EQ(stack->getCurrentCard(), t_two);
    EXPECT_TRUE(Press(kTQKeyDown, 0));
    EXPECT_EQ(stack->getCurrentCard(), card);

    // A cleared flag leaves the arrows alone.
    g_navigationarrows = false;
    EXPECT_FALSE(Press(kTQKeyRight, 0));
    EXPECT_FALSE(Press(kTQKeyUp, 0));
    EXPECT_EQ(stack->getCurrentCard(), card);
    g_navigationarrows = true;
    g_recent_cards.clear();
}

}  // namespace
