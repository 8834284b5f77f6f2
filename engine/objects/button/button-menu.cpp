// A menu button's menu: the stack it shows (named, or built from the menu
// text, one stack per level), opening and closing it, tracking the pointer
// and the keys while it is open, and reporting the pick.

#include "engine/objects/button/button-menu-builder.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object-ref.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-placement.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace
{

// Set by the first release over a pulldown's own button and cleared by closeMenu. menuMouseUp
// tests it to tell the click that opened the menu, which leaves it open, from a second click,
// which closes it.
constexpr uint8_t kMenuBitLeftOpen = 0x1;
// deliverPick sets this on each owner it climbs to above a cascade item. The menu button clears it
// on itself once the release or key that made the pick has been dealt with.
constexpr uint8_t kMenuBitPickDelivered = 0x2;
// A release this soon after the press that opened an option menu keeps it.
constexpr uint32_t kOptionReleaseDelay = 250;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kKeyEscape = 0xFF1B;
constexpr uint32_t kKeyTab = 0xFF09;
// The wheel arrives as keys.
constexpr uint32_t kKeyWheelDown = 0xFF1C;
constexpr uint32_t kKeyWheelUp = 0xFF1D;
constexpr uint32_t kKeyWheelRight = 0xFF1E;
constexpr uint32_t kKeyWheelLeft = 0xFF1F;
// Wheel steps in items.
constexpr int32_t kWheelItems = 3;

// Menu levels open now; the press that opened the last one, and where the
// pointer was then (screen coordinates).
uint16_t s_open_menus = 0;
// Set only where a press, or a drag from one pulldown to the next, opened the menu. Menus opened
// by walkPulldowns or activateMenu leave the old value in place.
uint32_t s_open_time = 0;
TQPoint s_open_point{};
// The stack whose window the top menu tracks the pointer over.
TQObjectHandle *s_anchor = nullptr;
// The tab a press chose, for tabs that switch on the release (0-based; -1
// none).
int32_t s_pressed_tab = -1;
// A release over the menu is being turned into a pick: its items hear it.
bool s_pick_from_mouse = false;
// The level of the open menu a double press went to; its release follows.
TQObjectHandle *s_double_level = nullptr;

// Tabs the theme or the Macintosh look draws switch on the release.
bool TabsSwitchOnRelease()
{
    TQTheme *t_theme = TQThemeGetCurrent();
    return (TQThemeSupports(t_theme, 14) && TQThemeSupports(t_theme, 15)) || TQLookIsMacintosh(t_theme);
}

// The handle is resolved again on each call because the anchor may be deleted while the menu
// tracks the pointer. Callers must expect nullptr, also after closeMenu has dropped the anchor.
TQStack *AnchorStack()
{
    TQObject *t_object = s_anchor != nullptr ? s_anchor->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                            : nullptr;
}

bool WindowsPlatform()
{
    return !g_no_ui && g_ui_driver != nullptr && TQStackPlatformSeamIsInstalled();
}

// Through the stack's view: a scaled or full-screen window is not where
// the stack's rectangle says.
TQPoint CardToScreen(TQStack *stack, TQPoint point)
{
    // A missing stack passes the point through unchanged. menuMouseUp and menuDoubleDown rely on
    // this, since they convert the pointer before knowing whether the anchor still exists.
    // ScreenToCard has no such check, so its callers must hold a stack.
    if (stack == nullptr)
        return point;
    TQRectangle t_screen = stack->cardRectToGlobalRect(TQRectangle{point.x, point.y, 0, 0});
    return TQPoint{t_screen.x, t_screen.y};
}

TQPoint ScreenToCard(TQStack *stack, TQPoint point)
{
    TQRectangle t_card = stack->globalRectToCardRect(TQRectangle{point.x, point.y, 0, 0});
    return TQPoint{t_card.x, t_card.y};
}

bool ScreenRectContains(TQStack *stack, TQPoint point)
{
    // The open count is tested because a closed stack keeps its last rectangle, which would
    // otherwise still catch the pointer.
    return stack != nullptr && stack->getOpenCount() != 0 &&
           TQRectangleContainsPoint(stack->getRect(), point.x, point.y);
}

TQCard *MenuCard(TQStack *stack)
{
    TQObject *t_card = stack != nullptr ? stack->getCurrentCard() : nullptr;
    return t_card != nullptr && t_card->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_card) : nullptr;
}

// The menu's controls in card order, each with its 1-based number.
template <typename Visit>
void ForEachItem(TQStack *stack, Visit visit)
{
    // The card's references form a ring, so the walk ends on coming back to the first one.
    // References without an object are skipped and take no number, while separators and disabled
    // items do count. A visitor returns false to stop the walk.
    TQCard *t_card = MenuCard(stack);
    TQObjectRef *t_first = t_card != nullptr ? t_card->getObjects() : nullptr;
    if (t_first == nullptr)
        return;
    TQObjectRef *t_entry = t_first;
    uint16_t t_number = 0;
    do
    {
        TQObject *t_object = t_entry->getObject();
        t_entry = t_entry->nextRef();
        if (t_object == nullptr)
            continue;
        t_number++;
        if (!visit(t_object, t_number))
            return;
    } while (t_entry != t_first);
}

TQButton *AsButton(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeButton ? static_cast<TQButton *>(object) : nullptr;
}

// True only for an item whose submenu came from the text of the menu above. A cascade button with
// a menu name or text of its own counts as a menu button in its own right, so deliverPick stops at
// it and pressMenuButton accepts presses on it.
bool IsCascadeItem(const TQButton *button)
{
    return button->getMenuMode() == kTQMenuModeCascade && TQNameIsEmpty(button->getMenuName()) &&
           TQStringIsEmpty(button->getMenuText());
}

// An item the pointer or a key may choose: enabled and no separator.
bool IsChoosable(TQButton *item)
{
    return (item->getFlags() & kTQObjectFlagDisabled) == 0 && item->getItemKind() != kTQMenuItemKindSeparator &&
           item->isShown();
}

// The armed item of the menu (the one under the pointer or the keys).
TQButton *ArmedItem(TQStack *stack, uint16_t *r_number = nullptr)
{
    // Stops at the first armed item in card order. With none armed the result is nullptr and
    // r_number is left untouched, so the caller must give it a starting value.
    TQButton *t_found = nullptr;
    ForEachItem(stack, [&](TQObject *object, uint16_t number) {
        TQButton *t_item = AsButton(object);
        if (t_item == nullptr || (t_item->getState() & kTQButtonStateArmed) == 0)
            return true;
        t_found = t_item;
        if (r_number != nullptr)
            *r_number = number;
        return false;
    });
    return t_found;
}

// The text a pick reports for the item: its name when the menu reports
// names, else its label (or its name).
TQStringRef CopyItemText(TQButton *item)
{
    // Both paths hand the caller a reference it has to release: the name is retained here, and the
    // callers release the copied label in the same way.
    TQStringRef t_name = TQNameGetString(item->getName());
    if (item->getPicksUseNames() && !TQStringIsEmpty(t_name))
        return TQValueRetain(t_name);
    return item->copyLabel();
}

void SetArmed(TQButton *item, bool on)
{
    if (((item->getState() & kTQButtonStateArmed) != 0) == on)
        return;
    item->setState(on, kTQButtonStateArmed);
    item->redrawIfOpenControl();
}

// Opening and closing a built menu's stack runs no script: its messages
// would reach the menu button's own.
struct MessageLock
{
    // Passing false leaves the flag as it was and does not unlock messages. If messages are
    // already locked, an inner lock made with false keeps them locked and restores the locked
    // value at the end, so these locks can be nested.
    explicit MessageLock(bool lock) : m_saved(g_lockmessages)
    {
        if (lock)
            g_lockmessages = true;
    }
    ~MessageLock() { g_lockmessages = m_saved; }
    bool m_saved;
};

TQMenuAppearance CurrentAppearance()
{
    TQMenuAppearance t_appearance;
    TQTheme *t_theme = TQThemeGetCurrent();
    t_appearance.themed = t_theme != nullptr;
    t_appearance.theme_id = TQThemeIdOf(t_theme);
    // The Macintosh test comes first and so wins over the look-and-feel setting; whatever is
    // neither Macintosh nor Windows 95 is drawn as Motif.
    t_appearance.look = TQLookIsMacintosh(t_theme)                   ? TQMenuLook::kMacintosh
                        : g_lookandfeel == kTQLookAndFeelWindows95 ? TQMenuLook::kWindows95
                                                                     : TQMenuLook::kMotif;
    return t_appearance;
}

// One level of a built menu as a stack of its own, owned by the level's
// owner (the menu button, or the cascade item above); the items move into
// it.
TQStack *MakeLevelStack(TQBuiltMenuLevel &level)
{
    // Returns nullptr if the stack or its card can't be made, with the level's items still listed
    // in the level. The card has to exist before MenuCard is asked for it, since the result is
    // used without a check, and each item gets its owner and an id from the new stack before it is
    // added.
    TQStack *t_stack = new (std::nothrow) TQStack;
    if (t_stack == nullptr)
        return nullptr;
    t_stack->setOwner(level.owner);
    t_stack->setBuiltMenu(true);
    // Taller than its display, it scrolls.
    t_stack->setScrollingMenu(true);
    t_stack->setFlag(false, kTQStackFlagResizable);
    t_stack->setRect(TQRectangle{0, 0, uint16_t(level.width), uint16_t(level.height)});
    if (!t_stack->ensureCard())
    {
        delete t_stack;
        return nullptr;
    }
    TQCard *t_card = MenuCard(t_stack);
    t_card->setRect(TQRectangle{0, 0, uint16_t(level.width), uint16_t(level.height)});
    for (TQButton *t_item : level.items)
    {
        t_item->setOwner(t_card);
        t_item->setId(t_stack->allocateObjectId());
        t_stack->appendControl(t_item);
        (void)t_card->addObject(t_item);
    }
    // The new stack holds the items from here on, so the level gives up its list. Code that wants
    // to go through the level's items must do so before this point, as prepareMenu does for the
    // accelerators.
    level.items.clear();
    if (g_dispatch != nullptr)
        g_dispatch->addMenuStack(t_stack);
    return t_stack;
}

void DestroyMenuStack(TQStack *stack)
{
    // The lock lasts to the end of the function, so it covers both the closing and the
    // destruction. With a dispatch object the stack goes through it, matching the addMenuStack
    // made when the level was built.
    MessageLock t_lock(true);
    stack->close();
    if (g_dispatch != nullptr)
        g_dispatch->destroyStack(stack, false);
    else
        delete stack;
}

// The levels of the open menu from the top down to the deepest open
// cascade.
template <typename Visit>
void ForEachOpenLevel(TQButton *top, Visit visit)
{
    // At each level the first item with an open menu leads on to the next one. The walk ends at an
    // owner whose menu is closed or has no stack, and the depth limit ends it even if the owners
    // formed a loop. A visitor returns false to stop early.
    TQButton *t_owner = top;
    for (uint32_t t_depth = 0; t_owner != nullptr && t_depth < kTQBuiltMenuLevelLimit + 1; t_depth++)
    {
        TQStack *t_stack = t_owner->getMenuStack();
        if (t_stack == nullptr || !t_owner->isMenuOpen())
            return;
        if (!visit(t_owner, t_stack))
            return;
        TQButton *t_next = nullptr;
        ForEachItem(t_stack, [&](TQObject *object, uint16_t) {
            TQButton *t_item = AsButton(object);
            if (t_item != nullptr && t_item->isMenuOpen())
            {
                t_next = t_item;
                return false;
            }
            return true;
        });
        t_owner = t_next;
    }
}

// The deepest open level whose window holds the screen point.
TQStack *LevelAtPoint(TQButton *top, TQPoint screen)
{
    // Levels are visited from the top down and each hit replaces the one before. Where a submenu's
    // window overlaps its parent's, the submenu therefore gets the point.
    TQStack *t_found = nullptr;
    ForEachOpenLevel(top, [&](TQButton *, TQStack *stack) {
        if (ScreenRectContains(stack, screen))
            t_found = stack;
        return true;
    });
    return t_found;
}

// With no level open the result is nullptr and r_owner keeps what the caller put there;
// menuKeyDown starts it at the top button for this reason.
TQStack *DeepestLevel(TQButton *top, TQButton **r_owner = nullptr)
{
    TQStack *t_found = nullptr;
    ForEachOpenLevel(top, [&](TQButton *owner, TQStack *stack) {
        t_found = stack;
        if (r_owner != nullptr)
            *r_owner = owner;
        return true;
    });
    return t_found;
}

}  // namespace

// ---- the menu stack ----

TQStack *TQButton::getMenuStack() const
{
    // Goes through a handle, so a deleted menu stack reads as nullptr rather than as a stale
    // pointer. The type is checked before the cast.
    TQObject *t_object = m_menu_stack != nullptr ? m_menu_stack->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                            : nullptr;
}

void TQButton::setMenuStack(TQStack *stack)
{
    TQObjectHandleAssign(m_menu_stack, stack);
}

// Makes sure there is a stack to show and returns whether there is one; callers run it just before
// openMenu. A menu name takes precedence over the menu text, and a stack already found or built is
// kept, so repeated calls are cheap.
bool TQButton::prepareMenu(bool reuse)
{
    (void)reuse;
    if (!TQNameIsEmpty(m_menu_name))
    {
        if (getMenuStack() == nullptr)
        {
            TQStack *t_own = getStackObject();
            // Raised only for the length of the lookup and lowered by the same amount, so a count
            // already held by a caller survives.
            TQErrorLockCount += 1;
            TQStack *t_found = t_own != nullptr                ? t_own->findStackByName(TQNameGetString(m_menu_name))
                               : g_dispatch != nullptr ? g_dispatch->findStackByName(TQNameGetString(m_menu_name))
                                                       : nullptr;
            TQErrorLockCount -= 1;
            if (t_found != nullptr)
            {
                setMenuStack(t_found);
                // Tells the stack which button shows it. freeMenu takes this back with
                // removeMenuButton when the button lets go of a stack it did not build.
                t_found->addMenuButton(this);
                // Its items' accelerators work in this button's windows.
                if (getOpenCount() != 0)
                    t_found->propagateToCardControls(this);
            }
        }
        return getMenuStack() != nullptr;
    }
    // Without text to build from, a stack set by other means, such as a lent one, still counts as
    // a menu.
    if (TQStringIsEmpty(m_menu_text) || !isMenuKind())
        return getMenuStack() != nullptr;
    // Tabs are drawn from the text lines by the button itself, so no stack is built for them.
    if (m_menu_mode == kTQMenuModeTabbed || getMenuStack() != nullptr)
        return getMenuStack() != nullptr;
    if (usesListMenu())
        return buildListMenu();

    std::unique_ptr<TQBuiltMenu> t_menu;
    if (!TQButtonBuildMenu(this, CurrentAppearance(), t_menu) || t_menu == nullptr ||
        t_menu->getTopLevel() == nullptr)
        return false;
    // A pulldown's items answer their accelerators through it, in its
    // stack.
    TQStack *t_own = getStackObject();
    // This has to run before the loop that builds the stacks, because MakeLevelStack empties each
    // level's item list. The keys are registered for the button and not for the items, so the
    // button is the one asked to act, and activateMenu then looks the item up by its key.
    if (m_menu_mode == kTQMenuModePulldown && t_own != nullptr)
        for (const std::unique_ptr<TQBuiltMenuLevel> &t_level : t_menu->getLevels())
            for (TQButton *t_item : t_level->items)
                if (t_item->getAcceleratorKey() != 0)
                    (void)g_open_stacks.addAccelerator(this, t_own, t_item->getAcceleratorKey(),
                                                       t_item->getAcceleratorModifiers());
    // Deepest levels were finished first: each cascade item gets its stack
    // before the level holding it moves into a stack of its own.
    for (const std::unique_ptr<TQBuiltMenuLevel> &t_level : t_menu->getLevels())
    {
        TQButton *t_owner = t_level->owner;
        TQStack *t_stack = MakeLevelStack(*t_level);
        if (t_stack == nullptr)
        {
            freeMenu(true);
            return false;
        }
        t_owner->setMenuStack(t_stack);
    }
    return getMenuStack() != nullptr;
}

// Lets go of the menu stack. An open menu is left alone. A stack this button built is destroyed,
// while a stack found by name is only detached, since other buttons may show it too.
void TQButton::freeMenu(bool force)
{
    TQStack *t_stack = getMenuStack();
    if (t_stack == nullptr)
    {
        // The handle may still stand for a stack that has been deleted; assigning nullptr drops
        // it.
        setMenuStack(nullptr);
        return;
    }
    if (isMenuOpen())
        return;
    bool t_built = t_stack->isBuiltMenu() && t_stack->getOwner() == this;
    // Cleared before the stack is destroyed, so a menuStackGoingAway for the same stack finds
    // nothing left to do. Whether the stack was built here is worked out above, while it is still
    // at hand.
    setMenuStack(nullptr);
    if (!t_built)
    {
        t_stack->propagateDetachToCardControls(this);
        t_stack->removeMenuButton(this);
    }
    if (t_built && (force || !TQStringIsEmpty(m_menu_text) || getMenuMode() == kTQMenuModeCascade))
    {
        // The items' accelerators go with them; the button's own keys stay.
        forgetKeys(true);
        DestroyMenuStack(t_stack);
        // Puts back the button's own accelerator and mnemonic after the keys were forgotten above.
        // A closed button gets neither.
        if (getOpenCount() != 0)
        {
            registerAccelerator();
            registerMnemonic();
        }
    }
}

void TQButton::menuStackGoingAway(TQStack *stack)
{
    if (getMenuStack() != stack)
        return;
    if (isMenuOpen())
        closeMenu(false, true);
    // A lent menu closing gave the button its own back.
    if (getMenuStack() != stack)
        return;
    // With the name emptied as well, prepareMenu won't search for the deleted stack again; a
    // button that also has menu text will build its menu from that next time.
    setMenuStack(nullptr);
    TQNameRef t_old = m_menu_name;
    m_menu_name = TQValueRetain(kTQEmptyName);
    TQValueRelease(t_old);
}

bool TQButton::acceptsLentMenu(const TQStack *stack)
{
    // A button can't show the stack it sits in as its menu. It must be open, and its own menu
    // closed, because openLentMenu overwrites the mode and stack an open menu depends on.
    return stack != nullptr && stack != getStackObject() && getOpenCount() != 0 && !isMenuOpen();
}

bool TQButton::openLentMenu(TQStack *stack, uint8_t mode)
{
    if (!acceptsLentMenu(stack))
        return false;
    // openMenu works from m_menu_mode and the menu stack, so both are swapped for the lent ones
    // and the button's own values are kept until endLentMenu. The lent bit is set before opening,
    // because openMenu may fail after it has started and then ends the loan through closeMenu.
    m_lent_saved_mode = m_menu_mode;
    TQObjectHandleAssign(m_lent_saved_stack, getMenuStack());
    m_menu_bits |= kTQButtonMenuBitLent;
    m_menu_mode = mode;
    setMenuStack(stack);
    // Deleting the stack while it is shown closes the menu.
    stack->addMenuButton(this);
    if (openMenu(true))
        return true;
    // Needed where openMenu refuses at its first checks and so never reaches closeMenu. If
    // closeMenu has already ended the loan, the cleared bit makes this call do nothing.
    endLentMenu();
    return false;
}

void TQButton::endLentMenu()
{
    if ((m_menu_bits & kTQButtonMenuBitLent) == 0)
        return;
    m_menu_bits = uint8_t(m_menu_bits & ~kTQButtonMenuBitLent);
    // Read before the button's own stack is put back, so that the lent stack can still be told to
    // forget this button at the end. That step is skipped when both are the same stack, which must
    // keep its link to the button.
    TQStack *t_lent = getMenuStack();
    TQObject *t_own = m_lent_saved_stack != nullptr ? m_lent_saved_stack->get() : nullptr;
    TQStack *t_own_stack = t_own != nullptr && t_own->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_own) : nullptr;
    TQObjectHandleAssign(m_lent_saved_stack, nullptr);
    m_menu_mode = m_lent_saved_mode;
    setMenuStack(t_own_stack);
    if (t_lent != nullptr && t_lent != t_own_stack)
        t_lent->removeMenuButton(this);
}

void TQButton::attachToStack(TQStack *stack)
{
    if (m_accelerator_key != 0 && stack != nullptr)
        (void)g_open_stacks.addAccelerator(this, stack, m_accelerator_key, m_accelerator_modifiers);
}

void TQButton::detachFromStack(TQStack *stack)
{
    if (stack != nullptr)
        g_open_stacks.removeAccelerator(this, stack);
}

// ---- opening and closing ----

bool TQButton::openMenu(bool grab)
{
    // The caller runs prepareMenu first; without a menu stack this returns false and changes
    // nothing. After these checks the state, the level count and the grab are taken before the
    // stack is shown, and any failure from there on has to go through closeMenu to undo them.
    TQStack *t_own = getStackObject();
    TQStack *t_menu = getMenuStack();
    if (getOpenCount() == 0 || t_own == nullptr || t_menu == nullptr || isMenuOpen())
        return false;
    bool t_cascade = m_menu_mode == kTQMenuModeCascade;
    // The anchor is the stack whose card coordinates the tracked pointer is given in. A popup may
    // come up over a different stack from the one its button lives in, so it follows the stack
    // under the mouse.
    TQStack *t_anchor = m_menu_mode == kTQMenuModePopup && g_mouse_stack != nullptr ? g_mouse_stack : t_own;

    // Must precede the opening of the stack: closeMenu returns at once for a menu that is not
    // open, so a failure below could not be undone otherwise.
    setState(true, kTQButtonStateArmed | kTQObjectStateMenuOpen);
    s_open_menus++;
    // Counts from 1: the first menu gets depth 1 and a cascade opened from it gets depth 2.
    m_menu_depth = s_open_menus;
    // An auto-arming cascade item leaves the grab with the menu button at the top. closeMenu makes
    // the same test before it lets the pointer go, so the two conditions must stay in step.
    bool t_holds_grab = grab && !(t_cascade && (getFlags() & kTQButtonFlagAutoArm) != 0);
    if (!t_cascade)
        TQObjectHandleAssign(s_anchor, t_anchor);
    if (t_holds_grab)
    {
        if (g_ui_driver != nullptr && t_anchor->hasWindow())
            g_ui_driver->grabPointer(t_anchor->getWindow());
        if (g_dispatch != nullptr)
            g_dispatch->setActivePopupMenu(this);
    }

    // Mapped as a tooltip's pointer square is.
    TQRectangle t_rect = t_own->cardRectToGlobalRect(getRect());
    uint16_t t_item_offset = 0;
    // Narrows the rectangle to the part of the button that shows the choice. In the last case, a
    // button 120 wide and 22 high at x 10 becomes x 12, width 98; a label 30 wide then moves it to
    // x 42, width 68. Under Motif a width of 124 becomes 100 before the label is taken off.
    if (m_menu_mode == kTQMenuModeOption && g_lookandfeel != kTQLookAndFeelWindows95)
    {
        if (g_lookandfeel == kTQLookAndFeelMotif)
        {
            if (t_rect.width > 24)
                t_rect.width = uint16_t(t_rect.width - 24);
        }
        else if (t_rect.height < t_rect.width)
        {
            t_rect.width = uint16_t(t_rect.width - t_rect.height);
            t_rect.x = int16_t(t_rect.x + 2);
        }
        // Limited to the remaining width, so the unsigned subtraction below can reach zero but not
        // wrap round to a huge width.
        uint16_t t_label_width = m_label_width < t_rect.width ? m_label_width : t_rect.width;
        t_rect.x = int16_t(t_rect.x + t_label_width);
        t_rect.width = uint16_t(t_rect.width - t_label_width);
        // The chosen item lies over the button.
        t_item_offset = t_menu->setChosenItemOffset(m_menu_history, uint16_t(t_rect.height / 2));
    }

    bool t_opened;
    {
        // Only a built menu opens silently. A named stack is an author's own, and its scripts hear
        // it open unless messages were already locked.
        MessageLock t_lock(t_menu->isBuiltMenu());
        if (WindowsPlatform())
            t_opened = t_menu->openInMode(t_rect, m_menu_mode, nullptr, 0, 0);
        else
        {
            // Without windows the menu still takes its place, so that the
            // pointer finds its items.
            TQStackPlacement t_placement{};
            t_placement.stack = t_menu->getRect();
            t_placement.given = t_rect;
            t_placement.mode = m_menu_mode;
            t_placement.work_height = 32767;
            t_placement.windows_look = g_lookandfeel == kTQLookAndFeelWindows95;
            t_placement.menu_item_offset = t_item_offset;
            t_placement.mouse = CardToScreen(t_anchor, TQPoint{g_mouse_x, g_mouse_y});
            TQRectangle t_placed = TQStackPlaceForMode(t_placement);
            t_menu->setRect(t_placed);
            t_opened = t_menu->openInMode(m_menu_mode);
            if (t_opened && g_ui_driver != nullptr &&
                (m_menu_mode != kTQMenuModeOption || g_lookandfeel != kTQLookAndFeelWindows95))
                t_menu->fitMenuOntoDisplay(t_rect, m_menu_mode);
        }
    }
    // The stack may report success and yet be closed again by now, for example by a script that
    // ran as it opened. closeMenu then gives back the state, the level count, the grab and a lent
    // menu.
    if (!t_opened || t_menu->getOpenCount() == 0)
    {
        closeMenu(false, true);
        return false;
    }

    // A list starts at the chosen line.
    if (TQField *t_list = TQButtonListMenuField(t_menu))
        t_list->hiliteMenuLine(m_menu_history);

    // The pointer as it is now arms the item under it; a menu opened by a
    // key starts at its first item.
    TQPoint t_screen = CardToScreen(t_cascade ? t_own : t_anchor, TQPoint{getLastMouseX(), getLastMouseY()});
    // Kept for popups: a release that has hardly moved from this point leaves the menu open.
    // Cascades don't touch it, since the comparison belongs to the press that opened the whole
    // menu.
    if (!t_cascade)
        s_open_point = t_screen;
    if (ScreenRectContains(t_menu, t_screen))
    {
        TQPoint t_point = ScreenToCard(t_menu, t_screen);
        (void)t_menu->mouseMove(t_point.x, t_point.y);
    }
    // Cascades are left out because they also open while the pointer passes over them; when the
    // Right key opens one, menuKeyDown arms its first item itself.
    if ((getState() & kTQControlStatePressed) == 0 && !t_cascade)
        ForEachItem(t_menu, [&](TQObject *object, uint16_t) {
            TQButton *t_item = AsButton(object);
            if (t_item == nullptr || !IsChoosable(t_item))
                return true;
            SetArmed(t_item, true);
            return false;
        });
    redrawIfOpenControl();
    return true;
}

void TQButton::closeMenu(bool remove_focus, bool disarm)
{
    // The button is being dragged or holds another object's popup, so the general object code
    // handles the close and the steps below, which undo openMenu, don't apply.
    if ((getState() & kTQControlStateGrabbed) != 0 || holdsPoppedUpMenu())
    {
        TQObject::closeMenu(remove_focus, disarm);
        return;
    }
    if (!isMenuOpen())
        return;
    // Taken now because endLentMenu below may put the button's own mode back, and the last steps
    // must still go by the mode the menu was opened in.
    bool t_cascade = m_menu_mode == kTQMenuModeCascade;
    if (!(t_cascade && (getFlags() & kTQButtonFlagAutoArm) != 0))
    {
        if (g_ui_driver != nullptr)
            g_ui_driver->ungrabPointer();
        if (g_dispatch != nullptr && g_dispatch->getActivePopup() == this)
            g_dispatch->clearActivePopupMenu();
    }
    if (disarm)
        setState(false, kTQButtonStateArmed);
    TQStack *t_menu = getMenuStack();
    if (t_menu != nullptr)
    {
        // Deeper levels close first; no item stays armed for the next time.
        ForEachItem(t_menu, [&](TQObject *object, uint16_t) {
            TQButton *t_item = AsButton(object);
            if (t_item == nullptr)
                return true;
            if (t_item->isMenuOpen())
                t_item->closeMenu(remove_focus, true);
            t_item->setState(false, kTQButtonStateArmed | kTQControlStatePressed);
            return true;
        });
        if (remove_focus && (getState() & kTQControlStatePressed) == 0)
            t_menu->setState(true, kTQStackStateHasFocus);
        MessageLock t_lock(t_menu->isBuiltMenu());
        if (remove_focus)
            t_menu->focusOut();
        t_menu->close();
    }
    setState(false, kTQObjectStateMenuOpen | kTQButtonStatePressWentElsewhere);
    m_menu_bits = uint8_t(m_menu_bits & ~kMenuBitLeftOpen);
    // Comes after the stack has been closed, because it exchanges the menu stack and the mode for
    // the button's own. Every close passes here, so a loan lasts for one showing.
    endLentMenu();
    if (s_open_menus > 0)
        s_open_menus--;
    if (!t_cascade)
    {
        TQObjectHandleAssign(s_anchor, nullptr);
        TQObjectHandleAssign(s_double_level, nullptr);
        // The pointer's next events belong to the windows under it, not to
        // a menu window still on the screen.
        if (g_ui_driver != nullptr)
            g_ui_driver->sync(0);
    }
    redrawIfOpenControl();
}

// ---- picks ----

void TQButton::deliverPick(TQStringRef pick)
{
    // A button that owns its whole menu reports at once: to the receiver if one is set, otherwise
    // as a message, followed by a mouse-up if no handler kept the pick. A cascade item instead
    // builds a path and leaves the report to the top button.
    if (!IsCascadeItem(this))
    {
        if (m_pick_receiver != nullptr)
        {
            m_pick_receiver->takePick(pick);
            return;
        }
        TQMessageStatus t_status = TQObjectSendMessageWithString(this, kTQMenuPickName, pick);
        if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
            (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, m_menu_mouse_button);
        return;
    }
    // Up through the cascade items to the button that owns the whole menu.
    TQStringRef t_path = TQValueRetain(pick);
    TQButton *t_item = this;
    TQButton *t_top = nullptr;
    for (uint32_t t_depth = 0; t_item != nullptr && t_depth <= kTQBuiltMenuLevelLimit; t_depth++)
    {
        if (!IsCascadeItem(t_item))
        {
            t_top = t_item;
            break;
        }
        TQStringRef t_own = CopyItemText(t_item);
        TQStringRef t_longer = nullptr;
        bool t_ok = TQStringFormat(t_longer, "%@|%@", t_own, t_path);
        TQValueRelease(t_own);
        TQValueRelease(t_path);
        // Both strings that went into the format have been released by now, so nothing is left to
        // release on this return, and the pick is dropped.
        if (!t_ok)
            return;
        t_path = t_longer;
        TQStack *t_stack = t_item->getStackObject();
        t_item = t_stack != nullptr ? AsButton(t_stack->getOwner()) : nullptr;
        if (t_item != nullptr)
            t_item->m_menu_bits |= kMenuBitPickDelivered;
    }
    // The event loop delivers it, once the menus are gone.
    if (t_top != nullptr && t_top->m_pick_receiver != nullptr)
        t_top->m_pick_receiver->takePick(t_path);
    else if (t_top != nullptr)
        (void)TQEventQueuePostMenuPick(t_top, t_path);
    TQValueRelease(t_path);
}

namespace
{

// The number of the top level's item a pick at a level lies under: the
// cascade item above it, for deeper levels.
uint16_t TopLevelNumber(TQButton *top, TQStack *level, uint16_t number)
{
    // The history refers to the top level only. Picking item 2 of a submenu that hangs from item 5
    // gives 5: each turn replaces the number by that of the cascade item owning the level, then
    // moves up to the stack holding that item. If the chain breaks, the last number found is
    // returned.
    TQStack *t_top_stack = top->getMenuStack();
    for (uint32_t t_depth = 0; level != nullptr && t_depth <= kTQBuiltMenuLevelLimit; t_depth++)
    {
        if (level == t_top_stack)
            return number;
        TQButton *t_owner = AsButton(level->getOwner());
        TQStack *t_parent = t_owner != nullptr ? t_owner->getStackObject() : nullptr;
        if (t_parent == nullptr)
            return number;
        ForEachItem(t_parent, [&](TQObject *object, uint16_t n) {
            if (object != t_owner)
                return true;
            number = n;
            return false;
        });
        level = t_parent;
    }
    return number;
}

}  // namespace

// Turns a choice at some level into the button's new history, closes the whole menu and then
// delivers the text. The menu goes first so that scripts hearing the pick find it closed.
void TQButton::takePick(TQStack *level, TQStringRef text, uint16_t number, bool remove_focus)
{
    // This, the history and the level's owner are worked out before closeMenu, which may hand a
    // lent menu back and so change what getMenuStack returns.
    bool t_top_level = level == getMenuStack();
    m_menu_history = TopLevelNumber(this, level, number);
    // A pick in a submenu travels up from its cascade item.
    TQButton *t_owner = AsButton(level->getOwner());
    closeMenu(remove_focus, true);
    // Read after closeMenu, so a button that was showing a lent menu is judged by its own mode
    // here. A pick from a submenu doesn't change the label.
    if ((m_menu_mode == kTQMenuModeOption || m_menu_mode == kTQMenuModeCombobox) && t_top_level)
    {
        // The entry field shows the pick too.
        setLabel(text);
        setFlag(true, kTQButtonFlagHasLabel);
    }
    if (t_owner != nullptr && t_owner != this && IsCascadeItem(t_owner))
        t_owner->deliverPick(text);
    else
        deliverPick(text);
}

bool TQButton::isPickingFromMouse()
{
    return s_pick_from_mouse;
}

// The result says whether an item was chosen, even if the pick could no longer be delivered, so
// that menuMouseUp doesn't treat the same release as a miss.
bool TQButton::pickFromMouse(TQStack *level, uint16_t button)
{
    // The items of an author's menu hear the release as the pick is taken.
    TQStringRef t_text = nullptr;
    uint16_t t_number = 0;
    // Hearing the release may run scripts that delete the level. The retained handle outlives the
    // stack and tells afterwards whether the pointer may still be used.
    TQObjectHandle *t_level = level->getHandle() != nullptr ? level->getHandle()->retain() : nullptr;
    s_pick_from_mouse = true;
    bool t_picked = level->menuPickFromMouse(button, t_text, t_number);
    s_pick_from_mouse = false;
    bool t_valid = t_level == nullptr || t_level->isValid();
    if (t_level != nullptr)
        t_level->release();
    // A script may also have closed the menu in the meantime; the pick is then dropped, as
    // takePick expects an open menu.
    if (t_picked && t_valid && isMenuOpen())
        takePick(level, t_text, t_number, true);
    if (t_text != nullptr)
        TQValueRelease(t_text);
    return t_picked;
}

// ---- the pointer while the menu is open ----

bool TQButton::menuMouseDown(uint16_t button)
{
    if (getMenuStack() == nullptr)
        return false;
    // Only the button's own mouse button marks it pressed, with 0 accepting any. A different one
    // still tracks the menu below.
    if (m_menu_mouse_button == 0 || m_menu_mouse_button == button)
        setState(true, kTQControlStatePressed);
    // A press on the scroll bar of a list that scrolls is the list's, and
    // so is its release.
    TQStack *t_menu = getMenuStack();
    TQStack *t_host = AnchorStack();
    TQField *t_list = TQButtonListMenuField(t_menu);
    if (t_list != nullptr && t_host != nullptr && (getState() & kTQButtonStateListScrolls) != 0)
    {
        TQPoint t_screen = CardToScreen(t_host, TQPoint{getLastMouseX(), getLastMouseY()});
        const TQRectangle &t_window = t_menu->getRect();
        // The rightmost 20 units of the window belong to the scroll bar: with the window at x 100
        // and 200 wide, that is x 280 and beyond. The state set here makes menuMouseUp pass the
        // release on to the stack instead of picking a line.
        if (ScreenRectContains(t_menu, t_screen) && t_screen.x >= t_window.x + int32_t(t_window.width) - 20)
        {
            setState(true, kTQButtonStatePressWentElsewhere);
            TQPoint t_point = ScreenToCard(t_menu, t_screen);
            (void)t_menu->mouseMove(t_point.x, t_point.y);
            return t_menu->mouseDown(button);
        }
    }
    // The press tracks the menu from where the pointer is.
    return menuMouseMove(getLastMouseX(), getLastMouseY());
}

// Takes the pointer in the host stack's card coordinates. Returns false only when a cascade item
// has let go of it; in the other cases the menu keeps the pointer, even outside its windows.
bool TQButton::menuMouseMove(int16_t x, int16_t y)
{
    setLastMouse(x, y);
    TQStack *t_menu = getMenuStack();
    bool t_cascade = m_menu_mode == kTQMenuModeCascade;
    // A cascade item's pointer positions are given in the stack it sits in, which is the parent
    // level, while the top button's are given in the anchor.
    TQStack *t_host = t_cascade ? getStackObject() : AnchorStack();
    if (t_menu == nullptr || t_host == nullptr)
        return true;
    if (t_cascade)
    {
        // A cascade item follows its parent menu: it keeps the pointer over
        // itself, and lets go when the pointer is on another item.
        if (TQRectangleContainsPoint(getRect(), x, y))
            return true;
        closeMenu(false, true);
        setState(false, kTQButtonStateArmed | kTQControlStatePressed);
        if (TQCard *t_card = getOwnerCard())
            t_card->setMousePressed(false);
        return false;
    }
    TQPoint t_screen = CardToScreen(t_host, TQPoint{x, y});
    // An open level under the pointer comes first, so a menu lying over a neighbouring pulldown
    // button keeps the pointer and doesn't switch to that button's menu.
    TQStack *t_level = LevelAtPoint(this, t_screen);
    if (t_level != nullptr)
    {
        TQPoint t_point = ScreenToCard(t_level, t_screen);
        (void)t_level->mouseMove(t_point.x, t_point.y);
    }
    else if (TQButtonListMenuField(t_menu) != nullptr)
        scrollListMenu(t_menu, y);
    else if (m_menu_mode == kTQMenuModePulldown && TQRectangleContainsPoint(getOwnerCard() != nullptr
                                                                                  ? getOwnerCard()->getRect()
                                                                                  : getRect(),
                                                                              x, y) &&
             !TQRectangleContainsPoint(getRect(), x, y))
    {
        // Among the pulldowns of a card the menu follows the pointer, as a
        // menu bar does.
        TQCard *t_card = getOwnerCard();
        TQButton *t_other = nullptr;
        uint32_t t_count = 0;
        if (t_card != nullptr)
            (void)t_card->countChildren(kTQObjectTypeMenu, 0, nullptr, t_count, false);
        if (t_card != nullptr)
            for (uint32_t n = t_count; n >= 1 && t_other == nullptr; n--)
            {
                TQButton *t_candidate = AsButton(t_card->getChildByOrdinal(n, kTQObjectTypeMenu, 0));
                if (t_candidate != nullptr && t_candidate != this &&
                    t_candidate->getMenuMouseButton() == m_menu_mouse_button && t_candidate->isShown() &&
                    (t_candidate->getFlags() & kTQObjectFlagDisabled) == 0 &&
                    TQRectangleContainsPoint(t_candidate->getRect(), x, y) && t_candidate->prepareMenu(true))
                    t_other = t_candidate;
            }
        if (t_other != nullptr)
        {
            // The pressed state moves from this button to the other one. There it stops openMenu
            // from arming the first item as it would for a key, and the last mouse position tells
            // openMenu where the pointer is.
            setState(false, kTQControlStatePressed);
            closeMenu(true, true);
            t_other->setState(true, kTQControlStatePressed);
            t_other->setLastMouse(x, y);
            (void)TQObjectSendMessageWithInteger(t_other, kTQMouseDownName, t_other->getMenuMouseButton());
            // Prepared a second time because the mouse-down handler that has just run may have
            // changed the other button's menu.
            if (t_other->prepareMenu(true) && t_other->openMenu(true))
                s_open_time = g_event_time;
            return true;
        }
    }
    (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
    return true;
}

bool TQButton::menuMouseUp(uint16_t button)
{
    setState(false, kTQControlStatePressed);
    TQStack *t_menu = getMenuStack();
    TQStack *t_host = AnchorStack();
    if (t_menu == nullptr)
        return false;
    int16_t t_x = getLastMouseX(), t_y = getLastMouseY();
    TQPoint t_screen = CardToScreen(t_host, TQPoint{t_x, t_y});
    // The press or double press was handed to the menu stack, so its release goes there too and
    // picks nothing. The state is cleared first so that it affects this release alone.
    if ((getState() & kTQButtonStatePressWentElsewhere) != 0)
    {
        setState(false, kTQButtonStatePressWentElsewhere);
        return t_menu->mouseUp(button, false);
    }
    switch (m_menu_mode)
    {
    case kTQMenuModeOption:
    case kTQMenuModeCombobox:
        // With the press at time 1000, a release at 1200 leaves the menu open for a second click,
        // while one at 1250 or later goes on to pick.
        if (g_event_time - s_open_time < kOptionReleaseDelay)
            return true;
        break;
    case kTQMenuModePulldown:
        // The host test makes sure the pointer and the button's rectangle are in the same stack's
        // coordinates before they are compared.
        if (TQRectangleContainsPoint(getRect(), t_x, t_y) && t_host == getStackObject())
        {
            if ((m_menu_bits & kMenuBitLeftOpen) == 0)
            {
                // Clicked open: the menu stays, the keys start at its top.
                m_menu_bits |= kMenuBitLeftOpen;
                return true;
            }
            closeMenu(true, true);
            setState(true, kTQButtonStateVisited);
            (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, button);
            return true;
        }
        break;
    case kTQMenuModePopup:
    {
        // Both distances must be below the limit for the menu to stay. With a limit of 4, a
        // release 3 across and 3 up keeps it, while one 4 across and level goes on to the pick.
        int32_t t_dx = t_screen.x - s_open_point.x, t_dy = t_screen.y - s_open_point.y;
        if ((t_dx < 0 ? -t_dx : t_dx) < g_doubleclickdelta && (t_dy < 0 ? -t_dy : t_dy) < g_doubleclickdelta)
            return true;
        break;
    }
    default:
        break;
    }

    TQStack *t_level = LevelAtPoint(this, t_screen);
    // Whoever took the release, the pick is over.
    auto t_finish = [this]() {
        m_menu_bits = uint8_t(m_menu_bits & ~kMenuBitPickDelivered);
        redrawIfOpenControl();
        // The pick may have closed the button itself, in which case the built menu is no longer
        // needed. freeMenu does nothing if the menu is still open.
        if (getOpenCount() == 0)
            freeMenu(true);
        return true;
    };
    if (TQButtonListMenuField(t_menu) != nullptr)
    {
        if (!listMenuRelease(t_menu, ScreenToCard(t_menu, t_screen), button))
        {
            // No line was chosen. The menu closes if the release was outside it or a handler took
            // the message; otherwise it stays open for another try.
            TQMessageStatus t_status = TQObjectSendMessageWithInteger(this, kTQMouseReleaseName, button);
            if (t_level == nullptr || t_status == kTQMessageStatusHandled)
                closeMenu(true, true);
        }
        return t_finish();
    }
    // Take a window 200 high on a menu 500 high. At offset -100 both strips show, covering y below
    // 16 and y from 184 on, as 200 is less than 400. At offset -300 the menu's end is reached, 200
    // is not less than 200, and the bottom items can be picked.
    TQPoint t_level_point = t_level != nullptr ? ScreenToCard(t_level, t_screen) : TQPoint{};
    // The arrow strips of a cut menu hide the items under them.
    bool t_in_strip = t_level != nullptr && t_level->isCutMenu() &&
                      ((t_level_point.y < 16 && t_level->getMenuScrollOffset() < 0) ||
                       (t_level_point.y >= int32_t(t_level->getRect().height) - 16 &&
                        int32_t(t_level->getRect().height) <
                            t_level->getMenuScrollOffset() + int32_t(t_level->getMenuFullHeight())));
    // The order matters: pickFromMouse needs a level and lets its items hear the release, so it
    // must not run for a release outside or on a strip.
    if (t_level == nullptr || t_in_strip || !pickFromMouse(t_level, button))
    {
        TQMessageStatus t_status = TQObjectSendMessageWithInteger(this, kTQMouseReleaseName, button);
        // Checked again because a handler of the message, or of the attempted pick, may already
        // have closed the menu.
        if ((t_level == nullptr || t_status == kTQMessageStatusHandled) && isMenuOpen())
            closeMenu(true, true);
    }
    return t_finish();
}

// ---- keys while the menu is open ----

bool TQButton::wheelInMenu(TQStack *level, uint32_t key)
{
    // A list menu's field scrolls itself; a menu cut to its display scrolls
    // by items, never past either end.
    TQObject *t_first = level->getControls();
    if (t_first != nullptr && t_first->getType() == kTQObjectTypeField)
        return t_first->keyDown(kTQEmptyString, key);
    // The key is still reported as taken, so that the wheel doesn't reach anything behind the open
    // menu.
    if (!level->isCutMenu() || (key != kKeyWheelDown && key != kKeyWheelUp))
        return true;
    int32_t t_item = std::max<int32_t>(1, t_first != nullptr ? t_first->getRect().height : 1);
    int32_t t_offset = level->getMenuScrollOffset();
    // Offsets run from this negative end up to 0. With a window of 200, a menu of 500 and items 20
    // high, the end is -300 and one step is 60; a step down from -270 asks for -330 and is held at
    // -300. The min with 0 keeps the clamp's bounds in order when the menu is shorter than its
    // window.
    int32_t t_end = int32_t(level->getRect().height) - int32_t(level->getMenuFullHeight());
    int32_t t_wanted = t_offset + (key == kKeyWheelDown ? -1 : 1) * kWheelItems * t_item;
    t_wanted = std::clamp(t_wanted, std::min(t_end, 0), 0);
    level->scrollMenuBy(t_wanted - t_offset, true);
    return true;
}

// Runs on the top button, but acts on the deepest open level, whose owner goes into t_owner.
// Returns false only if no level is open; keys that do nothing are still taken while a menu is up.
bool TQButton::menuKeyDown(TQStringRef text, uint32_t key)
{
    TQButton *t_owner = this;
    TQStack *t_level = DeepestLevel(this, &t_owner);
    if (t_level == nullptr)
        return false;
    if (key != kKeyEscape && TQButtonListMenuField(t_level) != nullptr && listMenuKeyDown(t_level, key))
        return true;
    uint16_t t_number = 0;
    TQButton *t_armed = ArmedItem(t_level, &t_number);
    switch (key)
    {
    case kKeyEscape:
        closeMenu(true, true);
        return true;
    case kTQKeySpace:
    case kTQKeyReturn:
    case kTQKeyEnter:
    {
        // An author's menu leaves the key to its card, whose focused item
        // may take it as a click.
        TQStringRef t_text = nullptr;
        uint16_t t_picked = 0;
        if (!t_level->menuPickFromKey(text, key, t_text, t_picked))
        {
            closeMenu(false, true);
            (void)TQObjectSendMessageWithInteger(this, kTQMouseReleaseName, m_menu_mouse_button);
            return true;
        }
        // A script answering the key may have closed the menu, and then there is nothing left to
        // pick from.
        if (isMenuOpen())
            takePick(t_level, t_text, t_picked, false);
        TQValueRelease(t_text);
        m_menu_bits = uint8_t(m_menu_bits & ~kMenuBitPickDelivered);
        redrawIfOpenControl();
        return true;
    }
    case kTQKeyUp:
    case kTQKeyDown:
    {
        // The keys walk the choosable items, wrapping around.
        std::vector<TQButton *> t_items;
        // Stands for no armed item: Down then starts at the first item and Up at the last.
        // Otherwise, among five items, Down from index 4 gives 0, and Up from 0 gives (0 + 5 - 1)
        // % 5 = 4; adding the size first keeps the unsigned value from going below zero.
        size_t t_current = SIZE_MAX;
        ForEachItem(t_level, [&](TQObject *object, uint16_t) {
            TQButton *t_item = AsButton(object);
            if (t_item != nullptr && IsChoosable(t_item))
            {
                if (t_item == t_armed)
                    t_current = t_items.size();
                t_items.push_back(t_item);
            }
            return true;
        });
        if (t_items.empty())
            return true;
        size_t t_next;
        if (t_current == SIZE_MAX)
            t_next = key == kTQKeyDown ? 0 : t_items.size() - 1;
        else if (key == kTQKeyDown)
            t_next = (t_current + 1) % t_items.size();
        else
            t_next = (t_current + t_items.size() - 1) % t_items.size();
        if (t_armed != nullptr)
        {
            // Otherwise the submenu would stay open after the keys left its item, and being the
            // deepest level it would go on receiving them.
            if (t_armed->isMenuOpen())
                t_armed->closeMenu(true, true);
            SetArmed(t_armed, false);
        }
        SetArmed(t_items[t_next], true);
        // An author's menu hands the keys on to the item they reached.
        if (!t_level->isBuiltMenu())
            if (TQCard *t_card = MenuCard(t_level))
                t_card->focusFirstControl(t_items[t_next]);
        t_level->scrollMenuToItem(t_items[t_next]->getRect());
        return true;
    }
    case kKeyWheelDown:
    case kKeyWheelUp:
    case kKeyWheelRight:
    case kKeyWheelLeft:
        return wheelInMenu(t_level, key);
    case kTQKeyRight:
    case kKeyTab:
        // Right opens the armed item's submenu if it has one; failing that it moves to the next
        // pulldown. Tab goes straight to the next pulldown even on a cascade item.
        if (key == kTQKeyRight && t_armed != nullptr && IsCascadeItem(t_armed) && t_armed->getMenuStack() != nullptr)
        {
            t_armed->setState(false, kTQControlStatePressed);
            if (t_armed->openMenu(false))
                ForEachItem(t_armed->getMenuStack(), [&](TQObject *object, uint16_t) {
                    TQButton *t_item = AsButton(object);
                    if (t_item == nullptr || !IsChoosable(t_item))
                        return true;
                    SetArmed(t_item, true);
                    return false;
                });
        }
        else if (m_menu_mode == kTQMenuModePulldown)
            walkPulldowns(true);
        return true;
    case kTQKeyLeft:
        // In a submenu, Left closes that level alone and leaves its cascade item armed, so Up and
        // Down continue from there. At the top level it moves to the previous pulldown.
        if (t_owner != this)
        {
            t_owner->closeMenu(true, false);
            SetArmed(t_owner, true);
        }
        else if (m_menu_mode == kTQMenuModePulldown)
            walkPulldowns(false);
        return true;
    default:
        break;
    }
    // An item's mnemonic chooses it: a cascade item opens its submenu.
    TQButton *t_found = nullptr;
    uint16_t t_found_number = 0;
    uint32_t t_key = key & 0xFFFFF;
    if (t_key >= 0x20 && t_key < 0x7F)
        ForEachItem(t_level, [&](TQObject *object, uint16_t number) {
            TQButton *t_item = AsButton(object);
            if (t_item == nullptr || t_item->getMnemonic() == 0 || !IsChoosable(t_item))
                return true;
            TQStringRef t_label = t_item->copyLabel();
            // The mnemonic counts from 1: for the label "Save As" with mnemonic 6 the index is 5,
            // the letter A, which both a and A choose. The index is checked against the label's
            // length, and the test for characters below 0x80 keeps the argument of std::tolower
            // within its allowed range.
            uindex_t t_index = uindex_t(t_item->getMnemonic() - 1);
            bool t_match = t_index < TQStringGetLength(t_label) &&
                           TQStringGetCharAtIndex(t_label, t_index) < 0x80 &&
                           std::tolower(int(TQStringGetCharAtIndex(t_label, t_index))) == std::tolower(int(t_key));
            TQValueRelease(t_label);
            if (!t_match)
                return true;
            t_found = t_item;
            t_found_number = number;
            return false;
        });
    if (t_found == nullptr)
        return true;
    if (IsCascadeItem(t_found))
    {
        // Only one item may be armed, as ArmedItem looks no further than the first one it finds.
        if (t_armed != nullptr && t_armed != t_found)
            SetArmed(t_armed, false);
        SetArmed(t_found, true);
        (void)t_found->openMenu(false);
        return true;
    }
    if (!t_level->isBuiltMenu())
    {
        // An author's item is clicked, as its scripts expect.
        closeMenu(false, true);
        (void)t_found->activate(key);
        redrawIfOpenControl();
        return true;
    }
    TQStringRef t_text = CopyItemText(t_found);
    takePick(t_level, t_text, t_found_number, false);
    TQValueRelease(t_text);
    m_menu_bits = uint8_t(m_menu_bits & ~kMenuBitPickDelivered);
    redrawIfOpenControl();
    return true;
}

bool TQButton::menuKeyUp(TQStringRef text, uint32_t key)
{
    TQStack *t_level = DeepestLevel(this);
    if (t_level == nullptr)
        return false;
    MessageLock t_lock(t_level->isBuiltMenu());
    return t_level->keyUp(text, key);
}

// A double press is passed on to the level under the pointer, which first gets a mouse move so
// that it knows where the press fell. Returns false outside the menu.
bool TQButton::menuDoubleDown(uint16_t button)
{
    TQStack *t_host = m_menu_mode == kTQMenuModeCascade ? getStackObject() : AnchorStack();
    TQPoint t_screen = CardToScreen(t_host, TQPoint{getLastMouseX(), getLastMouseY()});
    TQStack *t_level = LevelAtPoint(this, t_screen);
    if (t_level == nullptr)
        return false;
    setState(true, kTQButtonStatePressWentElsewhere);
    // Held through a handle, so menuDoubleUp can tell whether the level still exists when the
    // release arrives.
    TQObjectHandleAssign(s_double_level, t_level);
    MessageLock t_lock(t_level->isBuiltMenu());
    TQPoint t_point = ScreenToCard(t_level, t_screen);
    (void)t_level->mouseMove(t_point.x, t_point.y);
    (void)t_level->mouseDoubleDown(button);
    return true;
}

bool TQButton::menuDoubleUp(uint16_t button, bool &r_handled)
{
    // Closing the top menu clears this handle, so a release after that, or after the level was
    // deleted, returns false and leaves r_handled untouched.
    TQObject *t_object = s_double_level != nullptr ? s_double_level->get() : nullptr;
    if (t_object == nullptr || t_object->getType() != kTQObjectTypeStack)
        return false;
    TQObjectHandleAssign(s_double_level, nullptr);
    setState(false, kTQButtonStatePressWentElsewhere);
    TQStack *t_level = static_cast<TQStack *>(t_object);
    MessageLock t_lock(t_level->isBuiltMenu());
    r_handled = t_level->mouseDoubleUp(button);
    return true;
}

void TQButton::walkPulldowns(bool forward)
{
    TQCard *t_card = getOwnerCard();
    if (t_card == nullptr)
        return;
    uint32_t t_count = 0;
    (void)t_card->countChildren(kTQObjectTypeMenu, 0, nullptr, t_count, false);
    // Position of this button among the card's pulldowns, counted from 1; 0 means it was not found
    // and there is nowhere to walk from.
    uint32_t t_own = 0;
    for (uint32_t n = 1; n <= t_count && t_own == 0; n++)
        if (t_card->getChildByOrdinal(n, kTQObjectTypeMenu, 0) == this)
            t_own = n;
    if (t_own == 0)
        return;
    // As along a menu bar: the next (or previous) pulldown with a menu opens
    // in this one's place, wrapping around.
    for (uint32_t t_step = 1; t_step < t_count; t_step++)
    {
        // With four pulldowns, forward from 4 gives (4 - 1 + 1) % 4 + 1 = 1, and back from 1 gives
        // (1 - 1 + 4 - 1) % 4 + 1 = 4. The step stays below the count, so the walk doesn't come
        // back to this button.
        uint32_t n = forward ? (t_own - 1 + t_step) % t_count + 1 : (t_own - 1 + t_count - t_step) % t_count + 1;
        TQButton *t_other = AsButton(t_card->getChildByOrdinal(n, kTQObjectTypeMenu, 0));
        if (t_other == nullptr || t_other->getMenuMouseButton() != m_menu_mouse_button || !t_other->isShown() ||
            (t_other->getFlags() & kTQObjectFlagDisabled) != 0)
            continue;
        // Happens only once a usable neighbour is found, so a lone pulldown keeps its menu open.
        // If that neighbour fails to open, the loop tries the next, and this call then finds the
        // menu already closed.
        closeMenu(true, true);
        (void)TQObjectSendMessageWithInteger(t_other, kTQMouseDownName, t_other->getMenuMouseButton());
        if (t_other->prepareMenu(true) && t_other->openMenu(true))
            return;
    }
}

// ---- presses on a closed menu button, and keyboard activation ----

bool TQButton::pressMenuButton(uint16_t button, bool &r_handled)
{
    // Returning false means the press is no business of the menu code. True means it has been
    // dealt with here, and r_handled then carries the answer for the caller.
    if (!isMenuKind() && TQNameIsEmpty(m_menu_name) && getMenuStack() == nullptr)
        return false;
    if (m_menu_mouse_button != 0 && m_menu_mouse_button != button)
        return false;
    // Cascade items open their menus as they arm.
    if (IsCascadeItem(this))
        return false;
    uint32_t t_tool = getStackTool();
    r_handled = true;
    // With an editing tool the press must not open the menu; it is reported as not handled.
    if (t_tool != kTQToolBrowse && t_tool != kToolHelp)
    {
        setState(false, kTQControlStatePressed);
        r_handled = false;
        return true;
    }
    (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
    if (m_menu_mode == kTQMenuModeTabbed)
    {
        (void)pressTab();
        return true;
    }
    // The open count is checked after the mouse-down message because its handler may have closed
    // the button.
    if (getOpenCount() != 0 && prepareMenu(true) && openMenu(true))
        s_open_time = g_event_time;
    return true;
}

// Returns the tab's index from 0, -1 outside the button, or the tab count to the right of the last
// tab. With start 10, text widths 40 and 60 and padding 10, the right edges are 60 and 130: x 59
// gives 0, x 60 gives 1 and x 130 gives 2. chooseTab refuses both out-of-range results.
int32_t TQButton::hitTestTab(int16_t start_x, int16_t x, int16_t y)
{
    if (!TQRectangleContainsPoint(getRect(), x, y))
        return -1;
    TQFont *t_font = getFont();
    int32_t t_padding = getTabPadding();
    TQGAffineTransform t_device = getStackDeviceTransform();
    uint32_t t_count = countMenuLines();
    int32_t t_right = start_x;
    for (uint32_t i = 1; i <= t_count; i++)
    {
        TQStringRef t_name = copyMenuLine(i);
        uindex_t t_length = TQStringGetLength(t_name);
        // A leading parenthesis marks a disabled tab and is left out of the measured width.
        uindex_t t_skip = t_length > 0 && TQStringGetCharAtIndex(t_name, 0) == '(' ? 1 : 0;
        int32_t t_width =
            t_font != nullptr ? TQFontMeasureSubstring(t_font, t_name, t_skip, t_length - t_skip, t_device) : 0;
        TQValueRelease(t_name);
        t_right += t_width + t_padding;
        if (t_right > x)
            return int32_t(i - 1);
    }
    return int32_t(t_count);
}

bool TQButton::pressTab()
{
    if (TQStringIsEmpty(m_menu_text))
        return false;
    int32_t t_tab = hitTestTab(int16_t(getRect().x + 2), getLastMouseX(), getLastMouseY());
    if (TabsSwitchOnRelease())
    {
        // Nothing is chosen yet, so the result is false; releaseTab compares this tab with the one
        // under the pointer at the release.
        s_pressed_tab = t_tab;
        redrawIfOpenControl();
        return false;
    }
    return chooseTab(t_tab);
}

bool TQButton::releaseTab()
{
    // Taken and cleared before any return, so an old press can't match a later release. Sliding to
    // another tab before letting go chooses nothing.
    int32_t t_pressed = s_pressed_tab;
    s_pressed_tab = -1;
    if (TQStringIsEmpty(m_menu_text) || !TabsSwitchOnRelease())
        return false;
    int32_t t_tab = hitTestTab(int16_t(getRect().x + 2), getLastMouseX(), getLastMouseY());
    return t_tab == t_pressed && chooseTab(t_tab);
}

// Counts from 1, with 0 for none, unlike s_pressed_tab. The tab shows as pressed only while the
// pointer is still on it, so sliding off it undoes the look.
int32_t TQButton::getPressedTabAt(int16_t start_x)
{
    if ((getState() & kTQControlStatePressed) == 0 || s_pressed_tab < 0 || !TabsSwitchOnRelease())
        return 0;
    int32_t t_tab = hitTestTab(start_x, getLastMouseX(), getLastMouseY());
    return t_tab == s_pressed_tab ? t_tab + 1 : 0;
}

bool TQButton::chooseTab(int32_t n)
{
    uint32_t t_count = countMenuLines();
    // The history counts from 1 and n from 0, so n 2 is the current tab when the history is 3.
    // Choosing the current tab again sends no message.
    if (n < 0 || uint32_t(n) >= t_count || uint32_t(n + 1) == m_menu_history)
        return false;
    TQStringRef t_new = copyMenuLine(uint32_t(n + 1));
    bool t_disabled = TQStringGetLength(t_new) > 0 && TQStringGetCharAtIndex(t_new, 0) == '(';
    if (!t_disabled)
    {
        TQStringRef t_old = copyMenuLine(m_menu_history);
        // The old line is copied first, as it is found through the history. The history changes
        // before the message goes out, so its handler already sees the new tab as chosen.
        m_menu_history = uint16_t(n + 1);
        redrawIfOpenControl();
        sendMenuPick(t_new, t_old);
        TQValueRelease(t_old);
    }
    TQValueRelease(t_new);
    return !t_disabled;
}

// Tries the key as an item's accelerator first, then as a request to open the menu. A key of 0
// skips the first part.
bool TQButton::activateMenu(uint32_t key)
{
    // A key that chooses nothing is left to others.
    if (!prepareMenu(true))
        return false;
    TQStack *t_menu = getMenuStack();
    TQStringRef t_text = nullptr;
    bool t_disabled = false;
    bool t_found = key != 0 && t_menu != nullptr && t_menu->findMenuItemByAccelerator(key, t_text, t_disabled) &&
                   !TQStringIsEmpty(t_text);
    if (t_found && !t_disabled)
    {
        TQMessageStatus t_status = TQObjectSendMessageWithString(this, kTQMenuPickName, t_text);
        if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
            (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, m_menu_mouse_button);
    }
    if (t_text != nullptr)
        TQValueRelease(t_text);
    // A disabled item's key is taken as well but sends nothing, so it doesn't fall through to
    // other uses of the key.
    if (t_found)
        return true;
    // Without a matching item, the menu opens only while the Option modifier is held.
    if ((g_modifier_state & kTQModifierOption) == 0)
        return false;
    (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, m_menu_mouse_button);
    // Prepared again since the mouse-down handler may have changed the menu. The key counts as
    // used even if the menu then fails to open.
    if (prepareMenu(true))
        (void)openMenu(true);
    return true;
}
