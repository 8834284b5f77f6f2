// Menu buttons worked by the pointer and the keys without a display: the
// menu stacks they build, tracking per menu mode, picks with their texts
// and paths, the keys of an open menu and accelerators.

#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/recording-context.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/exec/interface-functions.h"
#include "engine/exec/popup-button.h"
#include "engine/exec/selection.h"
#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/render/render-platform.h"
#include "engine/render/theme.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"

#include <string>

namespace
{

constexpr uint16_t kTextHeight = 16;
constexpr uint16_t kItemHeight = kTextHeight + 4;
// The button's rectangle on the card; the stack's window lies at the
// screen's origin, so card and screen points coincide.
constexpr int16_t kLeft = 100;
constexpr int16_t kTop = 100;
constexpr uint16_t kWidth = 80;
constexpr uint16_t kHeight = 24;

std::string ValueText(TQValueRef value)
{
    TQExecContext t_ctxt;
    TQStringRef t_string = nullptr;
    if (value == nullptr || !t_ctxt.convertToString(value, t_string))
        return "";
    std::string t_text = NativeText(t_string);
    TQValueRelease(t_string);
    return t_text;
}

class ButtonMenuTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        TQObjectSetStepObserver(&s_observer);
        card = NewCard(stack, "card");
        g_event_time = 1000;
    }
    void TearDown() override
    {
        // Posted picks not yet delivered go with the queue.
        while (g_event_queue_head != nullptr)
        {
            TQEvent *t_event = g_event_queue_head;
            g_event_queue_head = t_event->next;
            TQEventDestroy(t_event);
        }
        g_event_queue_tail = nullptr;
        g_lookandfeel = kTQLookAndFeelMotif;
        g_button_mask = 0;
        g_modifier_state = 0;
        g_mouse_stack = nullptr;
        CardFixture::TearDown();
    }

    TQButton *MenuButton(const char *text, uint8_t mode)
    {
        TQButton *t_button = Place(new TQButton, card, "menu");
        t_button->setName(TQNAME("menu"));
        t_button->setStyle(kTQButtonStyleMenu);
        t_button->setMenuMode(mode);
        t_button->setTextHeight(kTextHeight);
        t_button->setRect(TQRectangleMake(kLeft, kTop, kWidth, kHeight));
        t_button->setFlag(true, kTQObjectFlagVisible);
        TQStringRef t_text = MakeString(text);
        t_button->setMenuText(t_text);
        TQValueRelease(t_text);
        return t_button;
    }

    // An author's menu stack "Choices" of the buttons "Left" and "Right",
    // 20 pixels high, logged as "named".
    TQStack *NamedMenu()
    {
        TQStack *t_named = NewStack("Choices", "choices");
        t_named->setRect(TQRectangleMake(0, 0, 60, 40));
        TQCard *t_card = NewCard(t_named, "choices card");
        t_card->setRect(TQRectangleMake(0, 0, 60, 40));
        const char *kItems[] = {"Left", "Right"};
        for (int i = 0; i < 2; i++)
        {
            TQButton *t_item = Place(new TQButton, t_card, "named");
            t_item->setName(TQNAME(kItems[i]));
            t_item->setRect(TQRectangleMake(0, int16_t(20 * i), 60, 20));
            t_item->setFlag(true, kTQObjectFlagVisible);
        }
        return t_named;
    }

    // The pointer as the window gives it: to the card, or to the button
    // whose menu holds the pointer.
    TQObject *Receiver()
    {
        TQObject *t_popup = root->getActivePopup();
        return t_popup != nullptr ? t_popup : static_cast<TQObject *>(card);
    }
    void MoveTo(int16_t x, int16_t y)
    {
        g_mouse_x = x;
        g_mouse_y = y;
        (void)Receiver()->mouseMove(x, y);
    }
    void Press(int16_t x, int16_t y)
    {
        MoveTo(x, y);
        g_mouse_stack = stack;
        g_button_mask |= 1;
        (void)Receiver()->mouseDown(1);
    }
    void Release(int16_t x, int16_t y)
    {
        MoveTo(x, y);
        g_button_mask = 0;
        (void)Receiver()->mouseUp(1, false);
    }
    bool Key(uint32_t key) { return Receiver()->keyDown(kTQEmptyString, key); }

    // Each logged message with its parameters: "menuPick Two|".
    std::string Heard()
    {
        std::string t_heard = log;
        log.clear();
        return t_heard;
    }
    // The pick the event loop will deliver, taken from the queue.
    std::string PostedPick()
    {
        for (TQEvent *t_event = g_event_queue_head; t_event != nullptr; t_event = t_event->next)
            if (t_event->type == kTQEventTypeMenuPick)
                return NativeText(t_event->menu_pick.item);
        return "";
    }

    // Screen (= card) top of line n of a menu of plain items opened below
    // the button.
    static int16_t ItemMiddle(uint32_t n) { return int16_t(kTop + kHeight + 2 + (n - 1) * kItemHeight + 10); }

    TQCard *card = nullptr;

    static bool LogsMessage(const std::string &message)
    {
        return message == "menuPick" || message == "mouseUp" || message == "mouseRelease" ||
               message == "mouseDown" || message == "keyUp" || message == "mouseDoubleDown" ||
               message == "mouseDoubleUp";
    }
    static bool HasAll(const TQHandlerProvider *, TQNameRef) { return true; }
    static bool Observe(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters,
                        TQMessageStatus &r_status)
    {
        ButtonMenuTest *t_self = static_cast<ButtonMenuTest *>(s_fixture);
        std::string t_message = NativeText(TQNameGetString(name));
        // The controls of an author's menu stack are logged as "named".
        std::string t_tag = t_self->Tag(TQCurrentStepObject);
        if (TQCurrentStepObject == t_self->root || (t_tag != "menu" && t_tag != "named") || !LogsMessage(t_message))
            return false;
        t_self->log += t_tag == "named" ? "named " + t_message : t_message;
        for (TQParameter *p = parameters; p != nullptr; p = p->next)
            t_self->log += " " + ValueText(p->value);
        t_self->log += "|";
        r_status = kTQMessageStatusNotHandled;
        return true;
    }
    static const TQHandlerProvider s_observer;
};

const TQHandlerProvider ButtonMenuTest::s_observer = {ButtonMenuTest::HasAll, ButtonMenuTest::Observe};

TEST_F(ButtonMenuTest, BuiltMenuIsAStackOfItemButtons)
{
    TQButton *b = MenuButton("A\n-\nB", kTQMenuModePulldown);
    OpenInWindow();
    ASSERT_TRUE(b->prepareMenu(true));
    TQStack *t_menu = b->getMenuStack();
    ASSERT_NE(t_menu, nullptr);
    EXPECT_TRUE(t_menu->isBuiltMenu());
    EXPECT_EQ(t_menu->getOwner(), b);
    EXPECT_TRUE(root->isMenuStack(t_menu));
    // Two items, the separator between them with its gaps.
    EXPECT_EQ(t_menu->getRect().height, 2 * kItemHeight + 10);
    uint32_t t_count = 0;
    (void)static_cast<TQCard *>(t_menu->getCurrentCard())
        ->countChildren(kTQObjectTypeButton, 0, nullptr, t_count, false);
    EXPECT_EQ(t_count, 3u);
    // Preparing again keeps the stack; new text makes a new one at once
    // (an open pulldown's items answer their accelerators).
    EXPECT_TRUE(b->prepareMenu(true));
    EXPECT_EQ(b->getMenuStack(), t_menu);
    TQObjectHandle *t_old = t_menu->getHandle()->retain();
    TQStringRef t_text = MakeString("C");
    b->setMenuText(t_text);
    TQValueRelease(t_text);
    EXPECT_EQ(t_old->get(), nullptr);
    t_old->release();
    ASSERT_NE(b->getMenuStack(), nullptr);
    EXPECT_EQ(b->getMenuStack()->getRect().height, kItemHeight + 4);
    // Closed, the button gives its menu up.
    stack->close();
    EXPECT_EQ(b->getMenuStack(), nullptr);
}

TEST_F(ButtonMenuTest, PulldownTracksThePointer)
{
    // Each case: a press on the button, moves, a release; what the script
    // hears and whether the menu is still open.
    struct Case
    {
        const char *name;
        int16_t x, y;
        const char *heard;
        bool open;
        uint16_t history;
    } const kCases[] = {
        {"second item", kLeft + 10, ItemMiddle(2), "mouseDown 1|menuPick Two|mouseUp 1|", false, 2},
        {"first item", kLeft + 10, ItemMiddle(1), "mouseDown 1|menuPick One|mouseUp 1|", false, 1},
        {"outside", 350, 280, "mouseDown 1|mouseRelease 1|", false, 1},
        {"separator", kLeft + 10, int16_t(kTop + kHeight + 2 + 2 * kItemHeight + 3), "mouseDown 1|mouseRelease 1|",
         true, 1},
        {"own button", kLeft + 10, kTop + 5, "mouseDown 1|", true, 1},
    };
    TQButton *b = MenuButton("One\nTwo\n-\nThree", kTQMenuModePulldown);
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        Press(kLeft + 10, kTop + 10);
        EXPECT_TRUE(b->isMenuOpen()) << t_case.name;
        MoveTo(t_case.x, t_case.y);
        Release(t_case.x, t_case.y);
        EXPECT_EQ(Heard(), t_case.heard) << t_case.name;
        EXPECT_EQ(b->isMenuOpen(), t_case.open) << t_case.name;
        EXPECT_EQ(b->getMenuHistory(), t_case.history) << t_case.name;
        if (b->isMenuOpen())
        {
            // Escape closes it without a pick.
            EXPECT_TRUE(Key(0xFF1B));
            EXPECT_FALSE(b->isMenuOpen()) << t_case.name;
            EXPECT_EQ(Heard(), "") << t_case.name;
        }
        EXPECT_EQ(root->getActivePopup(), nullptr) << t_case.name;
        b->setMenuHistory(1);
    }
}

TEST_F(ButtonMenuTest, ClickedOpenPulldownClosesOnTheNextClick)
{
    TQButton *b = MenuButton("One\nTwo", kTQMenuModePulldown);
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    EXPECT_TRUE(b->isMenuOpen());
    Press(kLeft + 12, kTop + 10);
    Release(kLeft + 12, kTop + 10);
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(Heard(), "mouseDown 1|mouseUp 1|");
}

// A lent menu opens in the mode it is lent in; once it closes the button's
// own menu and mode are back, and the next press opens its own menu.
TEST_F(ButtonMenuTest, ALentMenuGivesTheButtonsOwnMenuBack)
{
    TQButton *b = MenuButton("One\nTwo", kTQMenuModePulldown);
    TQStack *t_named = NamedMenu();
    OpenInWindow();
    ASSERT_TRUE(b->prepareMenu(true));
    TQStack *t_own = b->getMenuStack();
    ASSERT_NE(t_own, nullptr);
    EXPECT_FALSE(b->acceptsLentMenu(stack));
    ASSERT_TRUE(b->openLentMenu(t_named, kTQMenuModePopup));
    EXPECT_TRUE(b->isMenuOpen());
    EXPECT_EQ(b->getMenuStack(), t_named);
    EXPECT_EQ(t_named->getWindowMode(), int32_t(kTQWindowModePopup));
    EXPECT_EQ(b->getMenuMode(), kTQMenuModePulldown);
    EXPECT_FALSE(b->acceptsLentMenu(t_named));
    // Escape.
    EXPECT_TRUE(Key(0xFF1B));
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(t_named->getOpenCount(), 0u);
    EXPECT_EQ(b->getMenuStack(), t_own);
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    EXPECT_TRUE(b->isMenuOpen());
    EXPECT_EQ(b->getMenuStack(), t_own);
    EXPECT_EQ(t_own->getWindowMode(), int32_t(kTQWindowModePulldown));
    b->closeMenu(true, true);
}

TEST_F(ButtonMenuTest, KeysWalkAndPickInAnOpenMenu)
{
    TQButton *b = MenuButton("One\n(Off\nTwo\nThree", kTQMenuModePulldown);
    OpenInWindow();
    // Return with no item chosen closes the menu with a release.
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    log.clear();
    EXPECT_TRUE(Key(0xFF0D));
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(Heard(), "mouseRelease 1|");

    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    log.clear();
    // Down twice from nothing armed: One, then Two (the disabled line is
    // passed over); Up goes back; Return picks.
    for (uint32_t t_key : {0xFF54u, 0xFF54u, 0xFF54u, 0xFF52u})
        EXPECT_TRUE(Key(t_key));
    EXPECT_TRUE(Key(0xFF0D));
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(Heard(), "menuPick Two|mouseUp 1|");
}

TEST_F(ButtonMenuTest, MnemonicsChooseItemsInAnOpenMenu)
{
    // A letter chooses the item it underlines, a cascade item opens; other
    // letters change nothing.
    TQButton *b = MenuButton("&Open\nS&ave\n&More\n\t&Deep", kTQMenuModePulldown);
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    log.clear();
    EXPECT_TRUE(Key('x'));
    EXPECT_TRUE(b->isMenuOpen());
    EXPECT_TRUE(Key('m'));
    EXPECT_TRUE(b->isMenuOpen());
    EXPECT_TRUE(Key('d'));
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(PostedPick(), "More|Deep");

    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    log.clear();
    EXPECT_TRUE(Key('A'));
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(Heard(), "menuPick Save|mouseUp 1|");
}

TEST_F(ButtonMenuTest, ArrowsWalkAlongTheCardsPulldowns)
{
    TQButton *t_file = MenuButton("New\nQuit", kTQMenuModePulldown);
    TQButton *t_edit = MenuButton("Cut\nCopy", kTQMenuModePulldown);
    t_edit->setRect(TQRectangleMake(kLeft + kWidth, kTop, kWidth, kHeight));
    TQButton *t_view = MenuButton("Zoom", kTQMenuModePulldown);
    t_view->setRect(TQRectangleMake(kLeft + 2 * kWidth, kTop, kWidth, kHeight));
    t_view->setFlag(true, kTQObjectFlagDisabled);
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(t_file->isMenuOpen());
    // Right: the next pulldown opens in its place; the disabled one is
    // passed over on the way round; Left goes back.
    struct Step
    {
        uint32_t key;
        TQButton *open;
    } const kSteps[] = {{0xFF53, t_edit}, {0xFF53, t_file}, {0xFF51, t_edit}, {0xFF09, t_file}};
    for (const Step &t_step : kSteps)
    {
        EXPECT_TRUE(Key(t_step.key));
        for (TQButton *t_button : {t_file, t_edit, t_view})
            EXPECT_EQ(t_button->isMenuOpen(), t_button == t_step.open) << t_step.key;
        EXPECT_EQ(root->getActivePopup(), t_step.open);
    }
    // The first item of a menu opened by a key is chosen: Return picks it.
    EXPECT_TRUE(Key(0xFF0D));
    EXPECT_FALSE(t_file->isMenuOpen());
    EXPECT_NE(log.find("menuPick New|"), std::string::npos);
}

TEST_F(ButtonMenuTest, DraggingOntoAnotherPulldownOpensItsMenu)
{
    TQButton *t_file = MenuButton("New\nQuit", kTQMenuModePulldown);
    TQButton *t_edit = MenuButton("Cut\nCopy", kTQMenuModePulldown);
    t_edit->setRect(TQRectangleMake(kLeft + kWidth, kTop, kWidth, kHeight));
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    ASSERT_TRUE(t_file->isMenuOpen());
    log.clear();
    // Held down, the pointer goes onto the neighbour: its menu takes over.
    MoveTo(int16_t(kLeft + kWidth + 10), kTop + 10);
    EXPECT_FALSE(t_file->isMenuOpen());
    ASSERT_TRUE(t_edit->isMenuOpen());
    EXPECT_EQ(root->getActivePopup(), t_edit);
    EXPECT_EQ(Heard(), "mouseDown 1|");
    // Released on its second item.
    Release(int16_t(kLeft + kWidth + 10), ItemMiddle(2));
    EXPECT_EQ(Heard(), "menuPick Copy|mouseUp 1|");
}

TEST_F(ButtonMenuTest, PopupStaysOpenUntilThePointerMovesAway)
{
    struct Case
    {
        int16_t dx, dy;
        bool open;
    } const kCases[] = {{0, 0, true}, {3, 3, true}, {-3, -3, true}, {-4, 0, false}, {0, -4, false}, {-4, -4, false}};
    TQButton *b = MenuButton("One\nTwo", kTQMenuModePopup);
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        Press(kLeft + 10, kTop + 10);
        ASSERT_TRUE(b->isMenuOpen());
        // The menu opens at the pointer.
        EXPECT_EQ(b->getMenuStack()->getRect().x, kLeft + 10);
        EXPECT_EQ(b->getMenuStack()->getRect().y, kTop + 10);
        Release(int16_t(kLeft + 10 + t_case.dx), int16_t(kTop + 10 + t_case.dy));
        EXPECT_EQ(b->isMenuOpen(), t_case.open) << t_case.dx << "," << t_case.dy;
        if (b->isMenuOpen())
            b->closeMenu(true, true);
    }
    // A release on an item picks it.
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 20, kTop + 10 + 2 + kItemHeight + 5);
    EXPECT_NE(Heard().find("menuPick Two|"), std::string::npos);
}

TEST_F(ButtonMenuTest, OptionMenuKeepsReleasesWithinAQuarterSecond)
{
    struct Case
    {
        uint32_t after;
        bool open;
    } const kCases[] = {{0, true}, {249, true}, {250, false}, {900, false}};
    TQButton *b = MenuButton("Red\nGreen\nBlue", kTQMenuModeOption);
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        b->pickMenuItem(1);
        log.clear();
        g_event_time = 5000;
        Press(kLeft + 10, kTop + 10);
        ASSERT_TRUE(b->isMenuOpen());
        // The chosen item lies over the button.
        TQRectangle t_menu = b->getMenuStack()->getRect();
        EXPECT_EQ(t_menu.y + 2 + kItemHeight / 2, kTop + kHeight / 2);
        g_event_time = 5000 + t_case.after;
        int16_t t_third = int16_t(t_menu.y + 2 + 2 * kItemHeight + 5);
        Release(int16_t(t_menu.x + t_menu.width / 2), t_third);
        EXPECT_EQ(b->isMenuOpen(), t_case.open) << t_case.after;
        if (b->isMenuOpen())
        {
            b->closeMenu(true, true);
            continue;
        }
        EXPECT_EQ(Heard(), "mouseDown 1|menuPick Blue|mouseUp 1|");
        EXPECT_EQ(b->getMenuHistory(), 3);
        EXPECT_EQ(NativeText(b->getLabelField()), "Blue");
    }
}

TEST_F(ButtonMenuTest, CascadePickReportsThePath)
{
    TQButton *b = MenuButton("Top\n\tSub\n\tMore\nLast", kTQMenuModePulldown);
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    // Onto Top: its submenu opens beside it.
    MoveTo(kLeft + 10, ItemMiddle(1));
    TQButton *t_top = nullptr;
    TQCard *t_menu_card = static_cast<TQCard *>(b->getMenuStack()->getCurrentCard());
    t_top = static_cast<TQButton *>(t_menu_card->getChildByOrdinal(1, kTQObjectTypeButton, 0));
    ASSERT_NE(t_top, nullptr);
    ASSERT_TRUE(t_top->isMenuOpen());
    TQRectangle t_sub = t_top->getMenuStack()->getRect();
    // Into the submenu, onto More, and back onto Last of the parent, which
    // closes the submenu.
    MoveTo(int16_t(t_sub.x + 10), int16_t(t_sub.y + 2 + kItemHeight + 5));
    EXPECT_TRUE(t_top->isMenuOpen());
    MoveTo(kLeft + 10, ItemMiddle(2));
    EXPECT_FALSE(t_top->isMenuOpen());
    MoveTo(kLeft + 10, ItemMiddle(1));
    ASSERT_TRUE(t_top->isMenuOpen());
    t_sub = t_top->getMenuStack()->getRect();
    Release(int16_t(t_sub.x + 10), int16_t(t_sub.y + 2 + kItemHeight + 5));
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_FALSE(t_top->isMenuOpen());
    // The path reaches the script through the event loop.
    EXPECT_EQ(PostedPick(), "Top|More");
    EXPECT_EQ(Heard(), "mouseDown 1|");
}

TEST_F(ButtonMenuTest, PickingAnItemByNumber)
{
    struct Case
    {
        const char *text;
        uint8_t mode;
        uint16_t item;
        uint16_t history;
        const char *heard;
    } const kCases[] = {
        {"One\nTwo", kTQMenuModePopup, 5, 2, "menuPick Two|"},
        {"Top\n\tSub\nLast", kTQMenuModePulldown, 2, 2, "menuPick Top|Sub|"},
        {"Red\nGreen", kTQMenuModeOption, 0, 1, ""},
        {"Red\nGreen", kTQMenuModeOption, 2, 2, "menuPick Green Red|"},
    };
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        TQButton *b = MenuButton(t_case.text, t_case.mode);
        log.clear();
        b->pickMenuItem(t_case.item);
        EXPECT_EQ(b->getMenuHistory(), t_case.history) << t_case.text;
        EXPECT_EQ(Heard(), t_case.heard) << t_case.text;
    }
}

TEST_F(ButtonMenuTest, AcceleratorPicksItsItem)
{
    TQButton *b = MenuButton("New/n\nQuit/q", kTQMenuModePulldown);
    OpenInWindow();
    ASSERT_TRUE(b->prepareMenu(true));
    TQCard *t_menu_card = static_cast<TQCard *>(b->getMenuStack()->getCurrentCard());
    TQButton *t_quit = static_cast<TQButton *>(t_menu_card->getChildByOrdinal(2, kTQObjectTypeButton, 0));
    ASSERT_NE(t_quit, nullptr);
    EXPECT_EQ(NativeText(t_quit->getAcceleratorText()), "Ctrl+q");
    g_modifier_state = 0x2;
    EXPECT_TRUE(b->activate('q'));
    EXPECT_EQ(Heard(), "menuPick Quit|mouseUp 1|");
    // The key reaches it from the open stacks while the menu is closed.
    EXPECT_TRUE(g_open_stacks.handleAccelerator('q'));
    EXPECT_EQ(Heard(), "menuPick Quit|mouseUp 1|");
    // Into cascades, as a path; a disabled item takes the key and picks
    // nothing.
    TQStringRef t_text = MakeString("File\n\tSave/s\n\t(Print/p");
    b->setMenuText(t_text);
    TQValueRelease(t_text);
    g_modifier_state = 0x2;
    EXPECT_TRUE(b->activate('s'));
    EXPECT_EQ(Heard(), "menuPick File|Save|mouseUp 1|");
    EXPECT_TRUE(b->activate('p'));
    EXPECT_EQ(Heard(), "");
    // The wrong modifiers choose nothing.
    g_modifier_state = 0x1;
    EXPECT_FALSE(b->activate('q'));
    EXPECT_EQ(Heard(), "");
    EXPECT_FALSE(b->isMenuOpen());
    // With Alt the menu opens instead.
    g_modifier_state = 0x4;
    EXPECT_TRUE(b->activate('z'));
    EXPECT_EQ(Heard(), "mouseDown 1|");
    EXPECT_TRUE(b->isMenuOpen());
    b->closeMenu(true, true);
}

TEST_F(ButtonMenuTest, TabbedButtonSwitchesTab)
{
    // Motif tabs switch on the press, Macintosh ones on a release over the
    // pressed tab.
    struct Case
    {
        uint16_t look;
        bool on_press;
    } const kCases[] = {{kTQLookAndFeelMotif, true}, {kTQLookAndFeelMacintosh, false}};
    TQButton *b = MenuButton("One\nTwo\n(Three", kTQMenuModeTabbed);
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        g_lookandfeel = t_case.look;
        b->setMenuHistory(1);
        log.clear();
        int32_t t_second = -1, t_third = -1;
        for (int16_t x = kLeft; x < kLeft + kWidth; x++)
        {
            int32_t t_tab = b->hitTestTab(kLeft + 2, x, kTop + 5);
            if (t_tab == 1 && t_second < 0)
                t_second = x;
            if (t_tab == 2 && t_third < 0)
                t_third = x;
        }
        ASSERT_GE(t_second, 0);
        EXPECT_EQ(b->hitTestTab(kLeft + 2, 5, 5), -1);
        Press(int16_t(t_second), kTop + 5);
        EXPECT_EQ(b->getMenuHistory(), t_case.on_press ? 2 : 1) << t_case.look;
        Release(int16_t(t_second), kTop + 5);
        EXPECT_EQ(b->getMenuHistory(), 2) << t_case.look;
        EXPECT_NE(Heard().find("menuPick Two One|"), std::string::npos) << t_case.look;
        // A disabled tab is never chosen.
        if (t_third >= 0)
        {
            Press(int16_t(t_third), kTop + 5);
            Release(int16_t(t_third), kTop + 5);
            EXPECT_EQ(b->getMenuHistory(), 2) << t_case.look;
            EXPECT_EQ(Heard().find("menuPick"), std::string::npos) << t_case.look;
        }
    }
}

TEST_F(ButtonMenuTest, NamedStackServesAsTheMenu)
{
    // The release reaches the item under the pointer.
    TQStack *t_named = NamedMenu();
    TQButton *b = MenuButton("", kTQMenuModePulldown);
    b->setMenuName(TQNAME("Choices"));
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    EXPECT_EQ(b->getMenuStack(), t_named);
    EXPECT_EQ(t_named->getRect().y, kTop + kHeight);
    Release(kLeft + 10, int16_t(kTop + kHeight + 30));
    EXPECT_EQ(Heard(), "mouseDown 1|named mouseUp 1|menuPick Right|mouseUp 1|");
    EXPECT_EQ(t_named->getOpenCount(), 0u);
    // Given up, the named stack stays.
    b->setMenuName(kTQEmptyName);
    EXPECT_EQ(b->getMenuStack(), nullptr);
    EXPECT_TRUE(t_named->getHandle()->isValid());
}

TEST_F(ButtonMenuTest, AMenuStackTurnsThePointerOrTheKeysIntoItsPick)
{
    // A disabled item and a separator pick nothing; a tagged item reports
    // its tag, as built menus report names; numbers count the card's
    // controls.
    TQButton *b = MenuButton("Alpha\n(Beta\n-\nCopy/C|copyCmd", kTQMenuModePulldown);
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    TQStack *t_menu = b->getMenuStack();
    TQCard *t_card = static_cast<TQCard *>(t_menu->getCurrentCard());
    struct Case
    {
        uint32_t item;
        bool picked;
        const char *text;
    } const kCases[] = {
        {1, true, "Alpha"},
        {2, false, ""},
        {3, false, ""},
        {4, true, "copyCmd"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.item);
        TQRectangle t_item = t_card->getChildByOrdinal(t_case.item, kTQObjectTypeButton, 0)->getRect();
        MoveTo(int16_t(t_menu->getRect().x + t_item.x + 5), int16_t(t_menu->getRect().y + t_item.y + t_item.height / 2));
        TQStringRef t_text = nullptr;
        uint16_t t_number = 0;
        EXPECT_EQ(t_menu->menuPickFromMouse(1, t_text, t_number), t_case.picked);
        EXPECT_EQ(t_text != nullptr ? NativeText(t_text) : "", t_case.text);
        EXPECT_EQ(t_number, t_case.picked ? t_case.item : 0u);
        if (t_text != nullptr)
            TQValueRelease(t_text);
    }
    // Off the items (the pointer left the menu, the keys armed the first
    // item): the keys' pick is the armed item, and the menu's card gives up
    // the keyboard focus.
    MoveTo(kLeft + 10, kTop + 10);
    EXPECT_TRUE(Key(kTQKeyDown));
    TQStringRef t_text = nullptr;
    uint16_t t_number = 0;
    ASSERT_TRUE(t_menu->menuPickFromKey(kTQEmptyString, kTQKeyReturn, t_text, t_number));
    EXPECT_EQ(NativeText(t_text), "Alpha");
    EXPECT_EQ(t_number, 1u);
    TQValueRelease(t_text);
    EXPECT_EQ(t_card->getKeyFocusedControl(), nullptr);
    EXPECT_TRUE(b->isMenuOpen());
}

TEST_F(ButtonMenuTest, TheKeysOfAnAuthorsMenuReachItsItems)
{
    // Down walks to "Left"; Return is the card's, whose focused item takes
    // it as a click: it hears "mouseUp", and the menu button, given no
    // pick, "mouseRelease".
    TQStack *t_named = NamedMenu();
    TQButton *b = MenuButton("", kTQMenuModePulldown);
    b->setMenuName(TQNAME("Choices"));
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    ASSERT_EQ(b->getMenuStack(), t_named);
    EXPECT_TRUE(Key(kTQKeyDown));
    EXPECT_TRUE(Key(kTQKeyDown));
    (void)Heard();
    EXPECT_TRUE(Key(kTQKeyReturn));
    EXPECT_EQ(Heard(), "named mouseUp 1|mouseRelease 1|");
    EXPECT_FALSE(b->isMenuOpen());
    // An item's mnemonic clicks it too: "r" of "Right".
    static_cast<TQButton *>(static_cast<TQCard *>(t_named->getCurrentCard())
                                ->getChildByOrdinal(2, kTQObjectTypeButton, 0))
        ->setMnemonic(1);
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    (void)Heard();
    EXPECT_TRUE(Key('r'));
    EXPECT_EQ(Heard(), "named mouseUp 1|");
    EXPECT_FALSE(b->isMenuOpen());
}

TEST_F(ButtonMenuTest, AKeyReleasedOverAnOpenMenuReachesTheMenu)
{
    // What the button's own scripts leave goes to the open menu's stack; a
    // built menu's stack runs no scripts of its own.
    struct Case
    {
        const char *name;
        bool named;
        bool open;
        const char *heard;
    } const kCases[] = {
        {"an author's menu", true, true, "keyUp x|named keyUp x|"},
        {"a built menu", false, true, "keyUp x|"},
        {"a closed menu", true, false, "keyUp x|"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TearDown();
        SetUp();
        TQButton *b = MenuButton(t_case.named ? "" : "One\nTwo", kTQMenuModePulldown);
        if (t_case.named)
        {
            TQStack *t_named = NamedMenu();
            // The focused item of the author's menu hears the key.
            TQCard *t_card = static_cast<TQCard *>(t_named->getCurrentCard());
            static_cast<TQButton *>(t_card->getChildByOrdinal(2, kTQObjectTypeButton, 0))
                ->setFlag(true, kTQObjectFlagTraversalOn);
            b->setMenuName(TQNAME("Choices"));
        }
        OpenInWindow();
        if (t_case.open)
        {
            Press(kLeft + 10, kTop + 10);
            Release(kLeft + 10, kTop + 10);
            ASSERT_TRUE(b->isMenuOpen());
            if (t_case.named)
                static_cast<TQCard *>(b->getMenuStack()->getCurrentCard())
                    ->focusFirstControl(static_cast<TQCard *>(b->getMenuStack()->getCurrentCard())
                                            ->getChildByOrdinal(2, kTQObjectTypeButton, 0));
        }
        (void)Heard();
        (void)(t_case.open ? Receiver() : static_cast<TQObject *>(b))->keyUp(TQSTR("x"), 'x');
        EXPECT_EQ(Heard(), t_case.heard);
    }
}

TEST_F(ButtonMenuTest, ADoubleClickInAnOpenMenuGoesToTheMenu)
{
    // Inside an author's menu the item under the pointer hears both halves
    // and the menu stays open; on the button itself they are the button's.
    struct Case
    {
        const char *name;
        int16_t y;
        const char *heard;
    } const kCases[] = {
        {"on an item", int16_t(kTop + kHeight + 30), "named mouseDoubleDown 1|named mouseDoubleUp 1|"},
        {"on the button", int16_t(kTop + 10), "mouseDoubleDown 1|mouseDoubleUp 1|"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TearDown();
        SetUp();
        (void)NamedMenu();
        TQButton *b = MenuButton("", kTQMenuModePulldown);
        b->setMenuName(TQNAME("Choices"));
        OpenInWindow();
        Press(kLeft + 10, kTop + 10);
        Release(kLeft + 10, kTop + 10);
        ASSERT_TRUE(b->isMenuOpen());
        MoveTo(kLeft + 10, t_case.y);
        (void)Heard();
        g_button_mask |= 1;
        (void)Receiver()->mouseDoubleDown(1);
        g_button_mask = 0;
        (void)Receiver()->mouseDoubleUp(1);
        EXPECT_EQ(Heard(), t_case.heard);
        EXPECT_TRUE(b->isMenuOpen());
        EXPECT_EQ(b->getState() & kTQButtonStatePressWentElsewhere, 0u);
    }
}

TEST_F(ButtonMenuTest, PopupCommandNeedsAStackUnderThePointer)
{
    TQButton *b = MenuButton("One\nTwo", kTQMenuModePulldown);
    OpenInWindow();
    TQExecContext t_ctxt;
    g_mouse_stack = nullptr;
    TQInterfaceExecPopupButton(t_ctxt, b, nullptr);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_FALSE(b->isMenuOpen());

    TQExecContext t_second;
    g_mouse_stack = stack;
    TQPoint t_at{30, 40};
    TQInterfaceExecPopupButton(t_second, b, &t_at);
    ASSERT_TRUE(b->isMenuOpen());
    EXPECT_EQ(b->getMenuMode(), kTQMenuModePopup);
    EXPECT_EQ(b->getMenuStack()->getRect().x, 30);
    EXPECT_EQ(b->getMenuStack()->getRect().y, 40);
    EXPECT_EQ(root->getActivePopup(), b);
    Release(40, int16_t(40 + 2 + 5));
    EXPECT_EQ(Heard(), "menuPick One|mouseUp 1|");
}

// ---- combo boxes and list menus ----

// Middle of line n of a list menu opened below the button: the list lies 2
// pixels into its menu, its lines kTextHeight apart.
int16_t ListLineMiddle(uint32_t n)
{
    return int16_t(kTop + kHeight + 2 + (n - 1) * kTextHeight + kTextHeight / 2);
}

std::string FieldText(TQField *field)
{
    TQStringRef t_text = nullptr;
    if (field == nullptr || !field->copyText(0, t_text))
        return "<none>";
    std::string t_native = NativeText(t_text);
    TQValueRelease(t_text);
    return t_native;
}

std::string LabelOf(TQButton *button)
{
    TQStringRef t_label = button->copyLabel();
    std::string t_native = NativeText(t_label);
    TQValueRelease(t_label);
    return t_native;
}

TEST_F(ButtonMenuTest, ListMenuIsOneListFieldOfTheLines)
{
    struct Case
    {
        const char *name;
        uint16_t menu_lines;
        uint16_t look;
        uint8_t mode;
        uint32_t shown;
        bool scrolls;
    } const kCases[] = {
        {"combo box, all lines", 5, kTQLookAndFeelMotif, kTQMenuModeCombobox, 3, false},
        {"combo box, two lines", 2, kTQLookAndFeelMotif, kTQMenuModeCombobox, 2, true},
        {"option menu, Windows 95", 5, kTQLookAndFeelWindows95, kTQMenuModeOption, 3, false},
    };
    for (const Case &t_case : kCases)
    {
        g_lookandfeel = t_case.look;
        TQButton *b = MenuButton("One\nTwo\nThree", t_case.mode);
        b->setMenuLines(&t_case.menu_lines);
        ASSERT_TRUE(b->prepareMenu(true)) << t_case.name;
        TQStack *t_menu = b->getMenuStack();
        EXPECT_TRUE(t_menu->isScrollingMenu()) << t_case.name;
        EXPECT_EQ(t_menu->getOwner(), b) << t_case.name;
        EXPECT_TRUE(root->isMenuStack(t_menu)) << t_case.name;
        uint16_t t_height = uint16_t(t_case.shown * kTextHeight + 4);
        EXPECT_EQ(t_menu->getRect().width, kWidth) << t_case.name;
        EXPECT_EQ(t_menu->getRect().height, t_height) << t_case.name;
        TQField *t_list = TQButtonListMenuField(t_menu);
        ASSERT_NE(t_list, nullptr) << t_case.name;
        EXPECT_EQ(t_list->getFlags(), t_case.scrolls ? 0x80B72960u : 0x80372960u) << t_case.name;
        EXPECT_EQ(t_list->getScrollbar(true) != nullptr, t_case.scrolls) << t_case.name;
        EXPECT_EQ((b->getState() & kTQButtonStateListScrolls) != 0, t_case.scrolls) << t_case.name;
        // Inset by 2 under Motif, else by 1.
        int16_t t_inset = t_case.look == kTQLookAndFeelMotif ? 2 : 1;
        EXPECT_EQ(t_list->getRect().x, t_inset) << t_case.name;
        EXPECT_EQ(t_list->getRect().height, t_height - 2 * t_inset) << t_case.name;
        EXPECT_EQ(FieldText(t_list), "One\nTwo\nThree") << t_case.name;
    }
    // Other looks give option menus a menu of item buttons.
    g_lookandfeel = kTQLookAndFeelMotif;
    TQButton *b = MenuButton("One\nTwo", kTQMenuModeOption);
    ASSERT_TRUE(b->prepareMenu(true));
    EXPECT_EQ(TQButtonListMenuField(b->getMenuStack()), nullptr);
}

// A native theme that reports a list style.
class ListStyleTheme : public TQTheme
{
public:
    static inline int32_t style = 0;
    bool load() override { return true; }
    uint16_t getThemeId() override { return 8; }
    uint16_t getThemeFamily() override { return 5; }
    int32_t getInteger() override { return style; }
};

TQTheme *CreateListStyleTheme()
{
    return new ListStyleTheme;
}

TEST_F(ButtonMenuTest, AListMenuIsFlatUnderAThemeOfFlatLists)
{
    // The card of a list menu: a bordered, flat card for field lists
    // outside Motif, for button lists under the Macintosh look, and for
    // every list under a theme of list style 4.
    TQCard t_plain;
    const uint8_t t_border = t_plain.getBorderWidth();
    const bool t_threed = (t_plain.getFlags() & kTQObjectFlagThreeD) != 0;
    struct Case
    {
        const char *name;
        int32_t theme_style;
        bool field_list;
        uint16_t look;
        uint8_t border;
        bool threed;
    } const kCases[] = {
        {"buttons under Motif", -1, false, kTQLookAndFeelMotif, t_border, t_threed},
        {"buttons, a theme of style 0", 0, false, kTQLookAndFeelMotif, t_border, t_threed},
        {"buttons, a theme of style 4", 4, false, kTQLookAndFeelMotif, 1, false},
        {"a field under Motif", -1, true, kTQLookAndFeelMotif, t_border, false},
        {"a field under Windows 95", -1, true, kTQLookAndFeelWindows95, 1, false},
        {"a field, a theme of style 4", 4, true, kTQLookAndFeelMotif, 1, false},
        {"buttons under the Macintosh look", -1, false, kTQLookAndFeelMacintosh, 1, false},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        if (t_case.theme_style >= 0)
        {
            ListStyleTheme::style = t_case.theme_style;
            static const TQRenderPlatformSeam kSeam = {nullptr, CreateListStyleTheme};
            TQRenderSetPlatformSeam(&kSeam);
            uint16_t t_family = 0;
            ASSERT_TRUE(TQThemeLoadCurrent(t_family));
            TQRenderSetPlatformSeam(nullptr);
        }
        g_lookandfeel = t_case.look;
        TQStack t_menu;
        TQControl *t_item = t_case.field_list ? static_cast<TQControl *>(new TQField) : new TQButton;
        TQControl *t_controls[1] = {t_item};
        ASSERT_EQ(t_menu.buildListMenu(t_controls, 1, 80, 40), t_item);
        TQObject *t_card = t_menu.getCurrentCard();
        ASSERT_NE(t_card, nullptr);
        EXPECT_TRUE(t_menu.isScrollingMenu());
        EXPECT_EQ(t_card->getBorderWidth(), t_case.border);
        EXPECT_EQ((t_card->getFlags() & kTQObjectFlagThreeD) != 0, t_case.threed);
        TQThemeDropCurrent();
        g_lookandfeel = kTQLookAndFeelMotif;
    }
}

TEST_F(ButtonMenuTest, ComboBoxListPicksTheLineUnderThePointerOrTheKeys)
{
    TQButton *b = MenuButton("One\nTwo\nThree", kTQMenuModeCombobox);
    OpenInWindow();
    ASSERT_NE(b->getEntryField(), nullptr);
    // The arrow's square lies at the right end of the box.
    const int16_t t_arrow_x = int16_t(kLeft + kWidth - 10);
    auto Open = [&] {
        g_event_time += 1000;
        Press(t_arrow_x, kTop + 10);
        Release(t_arrow_x, kTop + 10);
        g_event_time += 300;
    };

    // A click opens it; the chosen line is hilited; a click on a line picks
    // it into the label and the entry field.
    Open();
    ASSERT_TRUE(b->isMenuOpen());
    TQField *t_list = TQButtonListMenuField(b->getMenuStack());
    ASSERT_NE(t_list, nullptr);
    EXPECT_EQ(t_list->getHilitedMenuLine(), 1u);
    MoveTo(kLeft + 10, ListLineMiddle(2));
    EXPECT_EQ(t_list->getHilitedMenuLine(), 2u);
    Press(kLeft + 10, ListLineMiddle(2));
    Release(kLeft + 10, ListLineMiddle(2));
    EXPECT_EQ(Heard(), "mouseDown 1|menuPick Two|mouseUp 1|");
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(b->getMenuHistory(), 2);
    EXPECT_EQ(LabelOf(b), "Two");
    EXPECT_EQ(FieldText(b->getEntryField()), "Two");

    // The keys start at the chosen line: Down, Down (the last stays), Up,
    // Return.
    Open();
    t_list = TQButtonListMenuField(b->getMenuStack());
    ASSERT_NE(t_list, nullptr);
    EXPECT_EQ(t_list->getHilitedMenuLine(), 2u);
    EXPECT_TRUE(Key(kTQKeyDown));
    EXPECT_TRUE(Key(kTQKeyDown));
    EXPECT_EQ(t_list->getHilitedMenuLine(), 3u);
    EXPECT_TRUE(Key(kTQKeyUp));
    EXPECT_TRUE(Key(kTQKeyReturn));
    EXPECT_EQ(Heard(), "mouseDown 1|menuPick Two|mouseUp 1|");
    EXPECT_EQ(b->getMenuHistory(), 2);

    // Escape, and a release outside the list, close it without a pick.
    Open();
    EXPECT_TRUE(Key(0xFF1B));
    EXPECT_FALSE(b->isMenuOpen());
    Open();
    Press(350, 280);
    Release(350, 280);
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(Heard(), "mouseDown 1|mouseDown 1|mouseRelease 1|");
    EXPECT_EQ(LabelOf(b), "Two");
}

TEST_F(ButtonMenuTest, PressesOnTheScrollBarOfAListStayWithTheList)
{
    TQButton *b = MenuButton("One\nTwo\nThree\nFour\nFive", kTQMenuModeCombobox);
    const uint16_t t_lines = 2;
    b->setMenuLines(&t_lines);
    OpenInWindow();
    g_event_time += 1000;
    Press(int16_t(kLeft + kWidth - 10), kTop + 10);
    Release(int16_t(kLeft + kWidth - 10), kTop + 10);
    g_event_time += 300;
    ASSERT_TRUE(b->isMenuOpen());
    TQStack *t_menu = b->getMenuStack();
    TQField *t_list = TQButtonListMenuField(t_menu);
    ASSERT_NE(t_list, nullptr);
    ASSERT_NE(t_list->getScrollbar(true), nullptr);
    // The bottom of the scroll bar: its arrow scrolls the list down.
    const TQRectangle &t_bar = t_list->getScrollbar(true)->getRect();
    int16_t t_x = int16_t(t_menu->getRect().x + t_bar.x + t_bar.width / 2);
    int16_t t_y = int16_t(t_menu->getRect().y + t_bar.y + t_bar.height - 3);
    log.clear();
    Press(t_x, t_y);
    Release(t_x, t_y);
    EXPECT_TRUE(b->isMenuOpen());
    EXPECT_EQ(Heard(), "");
    EXPECT_GT(t_list->getVScroll(), 0);
    EXPECT_EQ(b->getMenuHistory(), 1);
    b->closeMenu(true, true);

    // Pressed open and dragged off the list, it scrolls a line a move: down
    // below the box's bottom edge, up above it.
    g_event_time += 1000;
    Press(int16_t(kLeft + kWidth - 10), kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    t_list = TQButtonListMenuField(b->getMenuStack());
    ASSERT_NE(t_list, nullptr);
    int32_t t_start = t_list->getVScroll();
    MoveTo(kLeft + 10, 290);
    MoveTo(kLeft + 11, 290);
    EXPECT_EQ(t_list->getVScroll(), t_start + 2 * kTextHeight);
    MoveTo(kLeft + 10, kTop + 5);
    EXPECT_EQ(t_list->getVScroll(), t_start + kTextHeight);
    b->closeMenu(true, true);
}

TEST_F(ButtonMenuTest, SelectingAComboBoxSelectsItsEntryFieldsText)
{
    TQButton *b = MenuButton("Red\nGreen", kTQMenuModeCombobox);
    OpenInWindow();
    TQField *t_field = b->getEntryField();
    ASSERT_NE(t_field, nullptr);
    (void)t_field->setPlainText(0, TQSTR("Teal"));
    TQExecContext t_ctxt;
    TQInterfaceExecSelectAllTextOfButton(t_ctxt, b, 0);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
    EXPECT_EQ(TQFieldGetActive(), t_field);
    EXPECT_EQ(t_field->getSelectionStart(), 0);
    EXPECT_EQ(t_field->getSelectionEnd(), 4);
    // The selection functions answer for the button: its chosen line, and
    // the typed text.
    TQStringRef t_chunk = nullptr;
    TQInterfaceEvalSelectedChunk(t_ctxt, t_chunk);
    ASSERT_NE(t_chunk, nullptr);
    EXPECT_EQ(NativeText(t_chunk), "char 1 to 3 of button 1");
    TQValueRelease(t_chunk);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(b->getSelectedText(t_text));
    EXPECT_EQ(NativeText(t_text), "Teal");
    TQValueRelease(t_text);
}

TEST_F(ButtonMenuTest, TextAttributesReachTheEntryFieldAndRemakeTheList)
{
    TQButton *b = MenuButton("One\nTwo\nThree", kTQMenuModeCombobox);
    OpenInWindow();
    ASSERT_TRUE(b->prepareMenu(true));
    EXPECT_EQ(b->getMenuStack()->getRect().height, 3 * kTextHeight + 4);
    TQExecContext t_ctxt;
    const uint16_t t_height = 20;
    b->setTextHeightProperty(t_ctxt, &t_height);
    ASSERT_NE(b->getMenuStack(), nullptr);
    EXPECT_EQ(b->getMenuStack()->getRect().height, 3 * t_height + 4);
    ASSERT_NE(b->getEntryField(), nullptr);
    EXPECT_EQ(b->getEntryField()->getTextHeight(), t_height);
    b->setDisabledProperty(t_ctxt, 0, true);
    EXPECT_NE(b->getEntryField()->getFlags() & kTQObjectFlagDisabled, 0u);
    b->setCantSelectProperty(t_ctxt, true);
    EXPECT_NE(b->getEntryField()->getOptionBits() & 1, 0);
}

TEST_F(ButtonMenuTest, ALookChangePlacesTheEntryFieldAndTheMenuAgain)
{
    // Inside the border, clear of the arrow's square; the Macintosh look
    // without a theme leaves 5 pixels more. The list is inset by 2 under
    // Motif, by 1 under other looks.
    TQButton *b = MenuButton("One\nTwo", kTQMenuModeCombobox);
    b->setBorderWidth(2);
    OpenInWindow();
    ASSERT_NE(b->getEntryField(), nullptr);
    ASSERT_TRUE(b->prepareMenu(true));
    auto Width = [&] { return int32_t(b->getEntryField()->getRect().width); };
    auto ListLeft = [&] {
        TQField *t_list = TQButtonListMenuField(b->getMenuStack());
        return t_list != nullptr ? int32_t(t_list->getRect().x) : -1;
    };
    EXPECT_EQ(Width(), kWidth - 4 - kHeight);
    EXPECT_EQ(ListLeft(), 2);
    TQExecContext t_ctxt;
    TQInterfaceSetLookAndFeel(t_ctxt, kTQLookAndFeelMacintosh);
    EXPECT_EQ(Width(), kWidth - 4 - kHeight - 5);
    EXPECT_EQ(ListLeft(), 1);
    TQInterfaceSetLookAndFeel(t_ctxt, kTQLookAndFeelMotif);
    EXPECT_EQ(Width(), kWidth - 4 - kHeight);
    EXPECT_EQ(ListLeft(), 2);
}

TEST_F(ButtonMenuTest, NamedStackOfAListFieldPicksItsLine)
{
    TQStack *t_named = NewStack("Choices", "choices");
    t_named->setRect(TQRectangleMake(0, 0, 80, 60));
    TQCard *t_card = NewCard(t_named, "choices card");
    t_card->setRect(TQRectangleMake(0, 0, 80, 60));
    // An author's list: lines 20 pixels high from the field's top.
    TQField *t_list = Place(new TQField, t_card, "list");
    t_list->setFlag(true, kTQObjectFlagVisible | kTQObjectFlagTraversalOn | kTQFieldFlagListBehavior |
                              kTQFieldFlagLockText | kTQFieldFlagFixedLineHeight);
    t_list->setRect(TQRectangleMake(0, 0, 80, 60));
    t_list->setTextHeight(20);
    t_list->setBorderWidth(0);
    t_list->setTopMargin(6);
    ASSERT_TRUE(t_list->setPlainText(0, TQSTR("Left\nMiddle\nRight")));
    TQButton *b = MenuButton("", kTQMenuModePulldown);
    b->setMenuName(TQNAME("Choices"));
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());
    EXPECT_EQ(b->getMenuStack(), t_named);
    MoveTo(kLeft + 10, int16_t(kTop + kHeight + 30));
    Release(kLeft + 10, int16_t(kTop + kHeight + 30));
    EXPECT_EQ(Heard(), "mouseDown 1|menuPick Middle|mouseUp 1|");
    EXPECT_EQ(b->getMenuHistory(), 2);
    EXPECT_FALSE(b->isMenuOpen());
}

TEST_F(ButtonMenuTest, NamedMenuItemsAnswerAcceleratorsUntilTheStackGoes)
{
    TQStack *t_named = NewStack("Choices", "choices");
    TQCard *t_card = NewCard(t_named, "choices card");
    TQButton *t_item = Place(new TQButton, t_card, "item");
    t_item->setName(TQNAME("Quit"));
    t_item->setAcceleratorKey('q');
    t_item->setAcceleratorModifiers(2);
    TQButton *b = MenuButton("", kTQMenuModePulldown);
    b->setMenuName(TQNAME("Choices"));
    OpenInWindow();
    ASSERT_TRUE(b->prepareMenu(true));
    ASSERT_EQ(b->getMenuStack(), t_named);
    // The item's key, entered for the menu button's stack.
    auto Entered = [&] {
        const TQKeyTable<TQAcceleratorEntry> &t_table = g_open_stacks.getAccelerators();
        for (uint16_t i = 0; i < t_table.getCount(); i++)
            if (t_table.at(i).button == t_item && t_table.at(i).stack == stack && t_table.at(i).key == 'q')
                return true;
        return false;
    };
    EXPECT_TRUE(Entered());
    // Given up, the key goes; prepared again, it is back.
    b->freeMenu(false);
    EXPECT_FALSE(Entered());
    ASSERT_TRUE(b->prepareMenu(true));
    EXPECT_TRUE(Entered());
    // The stack deleted, the button forgets its name.
    root->destroyStack(t_named, false);
    EXPECT_EQ(b->getMenuStack(), nullptr);
    EXPECT_TRUE(TQNameIsEmpty(b->getMenuName()));
    EXPECT_FALSE(b->prepareMenu(true));
}

TEST_F(ButtonMenuTest, ComboBoxEntryFieldHoldsTheLabelWhileOpen)
{
    TQButton *b = MenuButton("One\nTwo", kTQMenuModeCombobox);
    EXPECT_EQ(b->getEntryField(), nullptr);
    OpenInWindow();
    TQField *t_field = b->getEntryField();
    ASSERT_NE(t_field, nullptr);
    EXPECT_EQ(t_field->getOwner(), b);
    EXPECT_EQ(t_field->getName(), b->getName());
    EXPECT_EQ(t_field->getFlags(), 0x136960u);
    EXPECT_EQ(t_field->getTopMargin(), 6);
    EXPECT_EQ(t_field->getBorderWidth(), 0);
    // Inside the border, clear of the arrow's square.
    EXPECT_EQ(t_field->getRect().x, kLeft + 2);
    EXPECT_EQ(t_field->getRect().width, kWidth - 4 - kHeight);
    EXPECT_EQ(FieldText(t_field), "One");

    // Set, the label goes into the field; typed, the field's text is the
    // label.
    TQStringRef t_label = MakeString("Set");
    b->setLabel(t_label);
    TQValueRelease(t_label);
    EXPECT_EQ(FieldText(t_field), "Set");
    // A press inside the field gives it the keys.
    Press(kLeft + 40, kTop + 10);
    Release(kLeft + 40, kTop + 10);
    EXPECT_FALSE(b->isMenuOpen());
    EXPECT_EQ(TQFieldGetActive(), t_field);
    TQStringRef t_x = MakeString("x");
    EXPECT_TRUE(Receiver()->keyDown(t_x, 'x'));
    TQValueRelease(t_x);
    std::string t_typed = LabelOf(b);
    EXPECT_NE(t_typed.find('x'), std::string::npos) << t_typed;
    EXPECT_EQ(t_typed.size(), 4u) << t_typed;

    // Another style takes the field away and keeps what was typed.
    b->setStyle(kTQButtonStyleStandard);
    EXPECT_EQ(b->getEntryField(), nullptr);
    EXPECT_EQ(NativeText(b->getLabelField()), t_typed);
    EXPECT_NE(TQFieldGetActive(), t_field);
    // Back to the menu style, the open combo box has one again.
    b->setStyle(kTQButtonStyleMenu);
    ASSERT_NE(b->getEntryField(), nullptr);
    EXPECT_EQ(FieldText(b->getEntryField()), t_typed);
    // As have other modes none, and a closed button.
    b->setMenuMode(kTQMenuModePulldown);
    EXPECT_EQ(b->getEntryField(), nullptr);
    b->setMenuMode(kTQMenuModeCombobox);
    EXPECT_NE(b->getEntryField(), nullptr);
    stack->close();
    EXPECT_EQ(b->getEntryField(), nullptr);
    EXPECT_EQ(NativeText(b->getLabelField()), t_typed);
}

}  // namespace

namespace
{

// One display whose working area is 400 pixels high.
class ShortDisplayDriver : public TQUIDriver
{
public:
    ~ShortDisplayDriver() override { clearDisplays(); }
    bool getDisplayList(bool, TQDisplay *&r_displays, uindex_t &r_count) override
    {
        if (!TQMemoryAllocate(sizeof(TQDisplay), r_displays))
            return false;
        r_displays[0] = TQDisplay{0, TQRectangle{0, 0, 1024, 400}, TQRectangle{0, 0, 1024, 400}, 1.0f};
        r_count = 1;
        return true;
    }
};

class CutMenuTest : public ButtonMenuTest
{
protected:
    void SetUp() override
    {
        ButtonMenuTest::SetUp();
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        g_ui_driver = nullptr;
        ButtonMenuTest::TearDown();
    }
    // A pulldown of the 30 items I1 to I30.
    TQButton *TallMenu()
    {
        std::string t_text;
        for (int i = 1; i <= 30; i++)
            t_text += (i > 1 ? "\n" : "") + std::string("I") + std::to_string(i);
        return MenuButton(t_text.c_str(), kTQMenuModePulldown);
    }

    // The tall menu opened by a click on its button, or null when it did not open.
    TQStack *OpenTallMenu(TQButton *&r_button)
    {
        r_button = TallMenu();
        OpenInWindow();
        Press(kLeft + 10, kTop + 10);
        Release(kLeft + 10, kTop + 10);
        return r_button->isMenuOpen() ? r_button->getMenuStack() : nullptr;
    }

    ShortDisplayDriver driver;
};

TEST_F(CutMenuTest, TallMenuScrollsToTheItemsTheKeysReach)
{
    TQButton *b = nullptr;
    TQStack *t_menu = OpenTallMenu(b);
    ASSERT_NE(t_menu, nullptr);
    // 30 items and the padding, cut to the display.
    EXPECT_EQ(t_menu->getMenuFullHeight(), 30 * kItemHeight + 4);
    EXPECT_TRUE(t_menu->isCutMenu());
    int32_t H = t_menu->getRect().height;
    EXPECT_LT(H, 400);
    EXPECT_EQ(t_menu->getMenuScrollOffset(), 0);
    // The strips drawn: one where items go on out of sight.
    auto Strips = [&]() {
        RecordingContext t_context;
        t_menu->drawMenuScrollArrows(&t_context, TQRectangleMake(0, 0, t_menu->getRect().width, uint16_t(H)));
        return t_context.joined();
    };
    EXPECT_EQ(Strips(), "fillRect fillPolygon3");
    EXPECT_TRUE(Key(0xFF52));
    EXPECT_EQ(Strips(), "fillRect fillPolygon3");
    for (int i = 0; i < 15; i++)
        EXPECT_TRUE(Key(0xFF52));
    EXPECT_EQ(Strips(), "fillRect fillPolygon3 fillRect fillPolygon3");
    EXPECT_TRUE(Key(0xFF54));
    EXPECT_TRUE(Key(0xFF1B));
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(b->isMenuOpen());

    // Down to the last item: it scrolls into sight, and no further than the
    // end of the menu.
    log.clear();
    for (int i = 0; i < 30; i++)
        EXPECT_TRUE(Key(0xFF54));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), H - (30 * kItemHeight + 4));
    // Up from the top item wraps to the last: nothing moves; Down wraps to
    // the first, which scrolls back under the top strip's edge.
    EXPECT_TRUE(Key(0xFF54));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), 0);
    EXPECT_TRUE(Key(0xFF52));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), H - (30 * kItemHeight + 4));
    EXPECT_TRUE(Key(0xFF0D));
    EXPECT_EQ(Heard(), "menuPick I30|mouseUp 1|");
    // Closing puts the items back and the full height with them.
    EXPECT_EQ(t_menu->getMenuScrollOffset(), 0);
    EXPECT_EQ(t_menu->getRect().height, 30 * kItemHeight + 4);
}

TEST_F(CutMenuTest, PointerInAStripScrollsAStep)
{
    TQButton *b = TallMenu();
    OpenInWindow();
    Press(kLeft + 10, kTop + 10);
    TQStack *t_menu = b->getMenuStack();
    TQRectangle t_rect = t_menu->getRect();
    // Into the bottom strip: one item's height up at once.
    MoveTo(kLeft + 10, int16_t(t_rect.y + t_rect.height - 5));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), -kItemHeight);
    // A release in the strip picks nothing hidden under it.
    Release(kLeft + 10, int16_t(t_rect.y + t_rect.height - 5));
    EXPECT_EQ(Heard(), "mouseDown 1|mouseRelease 1|");
    EXPECT_TRUE(b->isMenuOpen());
    // Back in the middle the stepping stops; the top strip now scrolls down.
    MoveTo(kLeft + 10, int16_t(t_rect.y + t_rect.height / 2));
    MoveTo(kLeft + 10, int16_t(t_rect.y + 3));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), 0);
    EXPECT_TRUE(Key(0xFF1B));
}

}  // namespace

namespace
{

TEST_F(CutMenuTest, AnOpenScrollingPulldownKeepsItsPlaceWhenGivenARectangle)
{
    TQButton *b = nullptr;
    TQStack *t_menu = OpenTallMenu(b);
    ASSERT_NE(t_menu, nullptr);
    ASSERT_EQ(t_menu->getWindowMode(), 7);
    TQWindowId t_window = t_menu->getWindow();
    if (t_window == 0)
        t_menu->setWindow(0x99);
    TQRectangle t_before = t_menu->getRect();
    t_menu->setRect(TQRectangleMake(t_before.x + 50, t_before.y + 50, t_before.width, 120));
    EXPECT_EQ(t_menu->getRect().x, t_before.x);
    EXPECT_EQ(t_menu->getRect().y, t_before.y);
    EXPECT_EQ(t_menu->getRect().height, 120);
    EXPECT_EQ(t_menu->getMinHeight(), 120);
    EXPECT_EQ(t_menu->getMaxHeight(), 120);
    EXPECT_EQ(t_menu->getMenuFullHeight(), 120);
    t_menu->setWindow(t_window);
    EXPECT_TRUE(Key(0xFF1B));
}

// The wheel over an open cut menu scrolls it three items at a time, never
// past either end.
TEST_F(CutMenuTest, TheWheelScrollsACutMenuByItems)
{
    TQButton *b = nullptr;
    TQStack *t_menu = OpenTallMenu(b);
    ASSERT_NE(t_menu, nullptr);
    ASSERT_TRUE(t_menu->isCutMenu());
    const int32_t t_end = int32_t(t_menu->getRect().height) - int32_t(t_menu->getMenuFullHeight());
    const uint32_t kWheelDown = 0xFF1C, kWheelUp = 0xFF1D;
    log.clear();
    EXPECT_TRUE(Key(kWheelUp));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), 0);
    EXPECT_TRUE(Key(kWheelDown));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), -3 * kItemHeight);
    for (int i = 0; i < 20; i++)
        EXPECT_TRUE(Key(kWheelDown));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), t_end);
    EXPECT_TRUE(Key(kWheelUp));
    EXPECT_EQ(t_menu->getMenuScrollOffset(), t_end + 3 * kItemHeight);
    // The wheel picks nothing and leaves the menu open.
    EXPECT_TRUE(b->isMenuOpen());
    EXPECT_EQ(Heard(), "");
}

}  // namespace
