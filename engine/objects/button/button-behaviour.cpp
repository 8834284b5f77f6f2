// How a button answers the pointer and the keyboard while its menu is
// closed: hilite tracking per style and look, arming, focus, keyboard
// activation, and the mouse messages its script gets.

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/statement.h"

// Turns pointer and key events into the pressed, armed and hilited state bits and into the mouse
// messages the script hears. A press in mouseDown sets the pressed bit, mouseMove tracks the
// pointer while it is held, and mouseUp settles the final hilite and sends the message. Each
// handler first hands the event to an open menu or, in a combo box, to the entry field. Keyboard
// activation reaches the same end through activate, without a press. s_pressed_hilite is one
// static shared by all buttons, so it describes a single press at a time and means nothing once
// that press is over.
bool TQButton::s_pressed_hilite = false;

namespace
{

constexpr uint32_t kToolButton = 4;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;

// Reads the live button mask, which is separate from the pressed state bit; mouseMove asks for
// both before it tracks a hilite.
bool FirstButtonDown()
{
    return (g_button_mask & 0x1) != 0;
}

// mouseDown starts an edit drag and mouseUp ends it on this same test, so a tool added here takes
// part in both halves.
bool IsEditTool(uint32_t tool)
{
    return tool == kToolButton || tool == kToolPointer;
}

}  // namespace

namespace
{

// A snapshot of the flags and the look, taken once per handler. A script message sent later in
// that handler may change the button, but the decisions after it still follow the snapshot.
struct TQButtonTraits
{
    uint32_t kind;
    bool auto_hilite;
    bool auto_arm;
    bool show_icon;
    bool motif;
};

// The kind is masked but not shifted, so it compares directly with the kTQButtonKind constants.
TQButtonTraits TraitsOf(const TQButton *button)
{
    uint32_t t_flags = button->getFlags();
    return TQButtonTraits{t_flags & kTQButtonKindMask, (t_flags & kTQButtonFlagAutoHilite) != 0,
                          (t_flags & kTQButtonFlagAutoArm) != 0, (t_flags & kTQButtonFlagShowIcon) != 0,
                          g_lookandfeel == kTQLookAndFeelMotif};
}

bool IsMarkButton(const TQButtonTraits &traits)
{
    return traits.kind == kTQButtonKindCheckbox || traits.kind == kTQButtonKindRadio;
}

// A check box or radio button whose mark the look draws: its hilite changes
// on release inside only.
bool MarkDrawnByLook(const TQButtonTraits &traits)
{
    // For example, a check box without an icon under a look other than Motif gives true; turn its
    // icon on and it gives false, so its hilite then flips at the press instead.
    return IsMarkButton(traits) && !traits.motif && !traits.show_icon;
}


// Gives the card the stack is showing, which need not be the button's owner. The type is checked
// before the cast, so callers must expect null.
TQCard *CurrentCardOf(TQButton *button)
{
    TQObject *t_card = button->getStackCurrentCard();
    return t_card != nullptr && t_card->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_card) : nullptr;
}

}  // namespace

bool TQButton::mouseDown(uint16_t button)
{
    if (holdsPoppedUpMenu())
        return TQObject::mouseDown(button);
    // A recorded button of 0 accepts a press of any button. With 1 recorded, a press of button 3
    // is refused.
    if (isMenuOpen())
        return m_menu_mouse_button == 0 || m_menu_mouse_button == button ? menuMouseDown(button) : false;
    TQButtonTraits t_traits = TraitsOf(this);
    // Already pressed, so the hilite must not flip a second time. An item that mouseMove armed
    // also arrives here, because arming sets the pressed bit too; that is why an auto-arm button
    // still sends its message.
    if ((getState() & kTQControlStatePressed) != 0)
    {
        redrawIfOpenControl();
        if (t_traits.auto_arm)
            (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
        return true;
    }
    setState(true, kTQControlStatePressed);
    // A combo box's typing happens in its entry field.
    if (m_entry_field != nullptr && button == 1 && getStackTool() == kTQToolBrowse &&
        TQRectangleContainsPoint(m_entry_field->getRect(), getLastMouseX(), getLastMouseY()))
    {
        // Marks the press as the field's, so that mouseUp forwards the release as well. The field
        // keeps its own last mouse position and needs it before the event.
        setState(true, kTQButtonStatePressWentElsewhere);
        m_entry_field->setLastMouse(getLastMouseX(), getLastMouseY());
        return m_entry_field->mouseDown(button);
    }
    bool t_menu_handled = false;
    // t_menu_handled carries the answer for the caller when pressMenuButton returns true;
    // otherwise the press goes on as an ordinary one.
    if (pressMenuButton(button, t_menu_handled))
        return t_menu_handled;
    // The other buttons change no hilite and take no focus. The pressed bit stays set, which lets
    // mouseUp send the matching message.
    if (button != 1)
    {
        (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
        return true;
    }
    uint32_t t_tool = getStackTool();
    // The press is swallowed here with the pressed bit left on; the help itself comes from
    // mouseUp.
    if (t_tool == kToolHelp)
        return true;
    if (IsEditTool(t_tool))
    {
        (void)startEditDrag(true);
        return true;
    }
    if (t_tool != kTQToolBrowse)
    {
        // Takes back the bit set above, so the later release finds no press and is not treated as
        // a click.
        setState(false, kTQControlStatePressed);
        return false;
    }
    if (t_traits.auto_hilite || m_family != 0)
    {
        // Here the hilite flips at once and s_pressed_hilite keeps the value to show while the
        // pointer is inside: an unhilited push button stores true and turns on, a hilited check
        // box stores false and turns off. A hilited radio button stores false but stays on. When
        // the look draws the mark, the hilite waits for the release and the static just records
        // that the pointer is inside.
        if (!MarkDrawnByLook(t_traits))
        {
            bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
            if (t_traits.kind == kTQButtonKindRadio && t_hilited)
                s_pressed_hilite = false;
            else
            {
                s_pressed_hilite = !t_hilited;
                (void)setCardHilite(0, s_pressed_hilite ? 1 : 0);
            }
        }
        else
            s_pressed_hilite = true;
        redrawIfOpenControl();
    }
    // A click moves the keyboard focus except under the Macintosh look, and then only if the stack
    // is open.
    if ((getFlags() & kTQObjectFlagTraversalOn) != 0 && (getState() & kTQObjectStateFocused) == 0 &&
        !TQLookIsMacintosh(TQThemeGetCurrent()))
    {
        TQStack *t_stack = getStackObject();
        if (t_stack != nullptr && t_stack->getOpenCount() != 0)
            t_stack->setKeyboardFocus(this);
    }
    (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1"));
    return true;
}

bool TQButton::mouseMove(int16_t x, int16_t y)
{
    if (holdsPoppedUpMenu())
        return TQObject::mouseMove(x, y);
    if (isMenuOpen())
        return menuMouseMove(x, y);
    if (!isShown())
        return false;
    uint32_t t_tool = getStackTool();
    // Disabled buttons ignore the pointer under the browse tool alone; with other tools they can
    // still be moved and edited.
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse)
        return false;
    if (t_tool != kTQToolBrowse && t_tool != kToolHelp)
        return TQControl::mouseMove(x, y);
    if (m_entry_field != nullptr && t_tool == kTQToolBrowse)
    {
        // The button's own position is kept current even when the field takes the move and the
        // tracking below is skipped.
        setLastMouse(x, y);
        if (m_entry_field->mouseMove(x, y))
            return true;
    }
    if (isMenuKind() && m_menu_mode == kTQMenuModeTabbed && (getState() & kTQControlStatePressed) != 0)
    {
        // The pressed tab shows only while the pointer stays on it.
        int16_t t_start = int16_t(getRect().x + 2);
        // The tab is looked up with the same start before and after setLastMouse; a redraw follows
        // only if the answer differs, so the first lookup must stay above that call.
        int32_t t_before = getPressedTabAt(t_start);
        setLastMouse(x, y);
        if (getPressedTabAt(t_start) != t_before)
            redrawIfOpenControl();
        return TQControl::mouseMove(x, y);
    }
    setLastMouse(x, y);
    TQButtonTraits t_traits = TraitsOf(this);
    bool t_inside = TQRectangleContainsPoint(getRect(), x, y);
    if (t_traits.auto_arm)
    {
        TQCard *t_card = CurrentCardOf(this);
        bool t_armed = (getState() & kTQButtonStateArmed) != 0;
        // The pointer must be over the card as well, so an item reaching past the card's edge does
        // not arm out there. Without a card the button's rectangle alone decides.
        if (t_inside && (t_card == nullptr || TQRectangleContainsPoint(t_card->getRect(), x, y)))
        {
            if (!t_armed)
            {
                // Both bits go on together, so a release over the item counts as a click even if
                // the press began elsewhere.
                setState(true, kTQButtonStateArmed | kTQControlStatePressed);
                if (t_card != nullptr)
                    t_card->focusFirstControl(this);
                redrawIfOpenControl();
                // A cascade item shows its submenu while armed.
                if (m_menu_mode == kTQMenuModeCascade && prepareMenu(true))
                {
                    if (t_card != nullptr)
                        t_card->setMousePressed(true);
                    (void)openMenu(false);
                }
            }
            (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
        }
        else if (t_armed)
        {
            m_mouse_within = false;
            setState(false, kTQButtonStateArmed | kTQControlStatePressed);
            if (t_card != nullptr)
                t_card->focusFirstControl(nullptr);
            redrawIfOpenControl();
        }
        // Auto-arm buttons stop here and never reach the hilite tracking or the control's own
        // mouseMove.
        return t_inside;
    }
    // Masking both bits and comparing with the pressed one demands pressed set and selected clear,
    // so a selected button is not tracked.
    if (FirstButtonDown() && t_traits.auto_hilite && m_menu_mode != kTQMenuModeTabbed &&
        (getState() & (kTQControlStatePressed | kTQObjectStateSelected)) == kTQControlStatePressed)
    {
        // The hilite itself is left alone; the static flips as the pointer crosses the edge, and
        // the redraw follows just then.
        if (MarkDrawnByLook(t_traits))
        {
            if (s_pressed_hilite != t_inside)
            {
                s_pressed_hilite = t_inside;
                redrawIfOpenControl();
            }
        }
        else
        {
            bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
            // A hilited radio button is never turned off by tracking.
            bool t_keep = t_traits.kind == kTQButtonKindRadio && !s_pressed_hilite;
            // A push button pressed while off has s_pressed_hilite true: inside wants 1, outside
            // 0, and coming back 1 again. A check box pressed while on gives the reverse.
            bool t_wanted = t_inside ? s_pressed_hilite : !s_pressed_hilite;
            if (!t_keep && t_hilited != t_wanted && setCardHilite(0, t_wanted ? 1 : 0))
                redrawIfOpenControl();
        }
    }
    else
        trackHover(x, y, t_inside);
    return TQControl::mouseMove(x, y);
}

void TQButton::mouseLeave()
{
    if (m_entry_field != nullptr)
        m_entry_field->mouseLeave();
    TQButtonTraits t_traits = TraitsOf(this);
    // A cascade item's submenu does not outlast the pointer's stay on the item.
    if (isMenuOpen() && m_menu_mode == kTQMenuModeCascade)
        closeMenu(false, true);
    if (t_traits.auto_arm && (getState() & kTQButtonStateArmed) != 0)
    {
        m_mouse_within = false;
        setState(false, kTQButtonStateArmed);
        redrawIfOpenControl();
    }
    else
        endHover();
    if ((getState() & kTQControlStatePressed) != 0)
    {
        // The pressed bit is off while the hilite is dropped and redrawn, then goes back on so
        // that mouseUp still recognises the release as belonging to this press.
        setState(false, kTQControlStatePressed);
        if (t_traits.auto_hilite && setCardHilite(0, 0))
            redrawIfOpenControl();
        setState(true, kTQControlStatePressed);
        s_pressed_hilite = false;
    }
    TQControl::mouseLeave();
}

bool TQButton::mouseUp(uint16_t button, bool release)
{
    if (holdsPoppedUpMenu())
        return TQObject::mouseUp(button, release);
    if (isMenuOpen())
    {
        // With 1 recorded, a release of button 3 is refused, while a release numbered 0 always
        // gets through to the menu.
        if (m_menu_mouse_button != 0 && m_menu_mouse_button != button && button != 0)
            return false;
        if (TQCard *t_card = getOwnerCard())
            t_card->setMousePressed(false);
        return menuMouseUp(button);
    }
    if ((getState() & kTQButtonStatePressWentElsewhere) != 0 && m_entry_field != nullptr)
    {
        // Both bits must go before the field handles the release, or the next press would be taken
        // for a repeated one.
        setState(false, kTQButtonStatePressWentElsewhere | kTQControlStatePressed);
        m_entry_field->setLastMouse(getLastMouseX(), getLastMouseY());
        return m_entry_field->mouseUp(button, release);
    }
    TQButtonTraits t_traits = TraitsOf(this);
    // An item of an open menu hears the release that picks it; one the
    // pointer armed goes on as a click.
    bool t_picked = isPickingFromMouse();
    // No press of this button is under way: any tracking hilite is dropped and the release is
    // reported as unhandled, even when a picked item has just heard its message.
    if ((getState() & kTQControlStatePressed) == 0 && !(t_picked && (getState() & kTQButtonStateArmed) != 0))
    {
        if (t_traits.auto_hilite && setCardHilite(0, 0))
            redrawIfOpenControl();
        if (t_picked)
            (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, button);
        return false;
    }
    setState(false, kTQControlStatePressed);
    // A release numbered 0 inverts the present hilite, then goes on to the branch for buttons
    // other than the first.
    if (button == 0 && t_traits.auto_hilite)
        (void)setCardHilite(0, (getState() & kTQButtonStateHilited) != 0 ? 0 : 1);
    redrawIfOpenControl();

    if ((getState() & kTQControlStateGrabbed) != 0)
    {
        // A button that flipped at the press goes back to what it was: pressed while off,
        // s_pressed_hilite is true and the hilite returns to 0. The grab replaces the click, so no
        // mouse message is sent from here.
        if (t_traits.auto_hilite)
            (void)setCardHilite(0, s_pressed_hilite ? 0 : 1);
        endGrab(button);
        return true;
    }

    // The release argument forces the outside case even over the button, so the script gets
    // kTQMouseReleaseName and a mark drawn by the look keeps its value.
    bool t_inside = !release && TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
    bool t_handled = true;
    uint32_t t_tool = getStackTool();
    if (button != 1)
        (void)TQObjectSendMessageWithInteger(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName, button);
    else if (IsEditTool(t_tool))
        endEditDrag(true, release);
    else if (t_tool == kToolHelp)
        handleHelpKey();
    else if (t_tool != kTQToolBrowse)
        return false;
    else if (m_menu_mode == kTQMenuModeTabbed && isMenuKind())
    {
        (void)releaseTab();
        if (t_inside)
            setState(true, kTQButtonStateVisited);
        (void)TQObjectSendMessageWithString(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName, TQSTR("1"));
    }
    else
    {
        bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
        bool t_armed = (getState() & kTQButtonStateArmed) != 0;
        bool t_changed = false;
        bool t_wanted = t_hilited;
        // The hilite has not changed since the press. Inside, a check box toggles and a radio
        // button turns on whatever it was; outside, the old value is written back.
        if (MarkDrawnByLook(t_traits) && t_traits.auto_hilite && !t_traits.auto_arm)
        {
            if (t_inside)
                t_wanted = t_traits.kind == kTQButtonKindCheckbox ? !t_hilited : true;
            t_changed = true;
        }
        else if (t_hilited && (t_traits.auto_hilite || m_family != 0))
        {
            // A check box that flipped at the press keeps that value. An armed auto-arm one
            // skipped the flip, since its mouseDown returned early, so it toggles here from 1 to
            // 0. Push buttons fall back to 0.
            if (t_traits.kind == kTQButtonKindCheckbox)
                t_wanted = t_armed && t_traits.auto_arm && t_traits.auto_hilite ? !t_hilited : t_hilited;
            else if (t_traits.kind == kTQButtonKindRadio)
                t_wanted = t_traits.auto_hilite && t_traits.auto_arm ? t_armed : t_hilited;
            else
                t_wanted = false;
            t_changed = true;
        }
        else if (t_armed && t_traits.auto_arm)
        {
            // The counterpart for an item that is still off: an armed auto-arm check box or radio
            // button with auto-hilite goes from 0 to 1, and other kinds stay off.
            if (t_traits.kind == kTQButtonKindCheckbox && t_traits.auto_hilite)
                t_wanted = !t_hilited;
            else if (t_traits.kind == kTQButtonKindRadio && t_traits.auto_hilite)
                t_wanted = true;
            else
                t_wanted = false;
            t_changed = true;
        }
        if (t_changed)
        {
            setState(false, kTQButtonStateArmed);
            (void)setCardHilite(0, t_wanted ? 1 : 0);
            redrawIfOpenControl();
        }
        else
            (void)setCardHilite(0, t_hilited ? 1 : 0);
        // The state is read afresh because t_hilited predates the setCardHilite calls above.
        if ((getState() & kTQButtonStateHilited) != 0 && m_family != 0)
            unhiliteFamily();
        if (t_inside)
            setState(true, kTQButtonStateVisited);
        (void)TQObjectSendMessageWithString(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName, TQSTR("1"));
    }

    // Focus arms a button too, so one without auto-arm loses that mark after a click. An auto-arm
    // button leaves it to the paths above or to mouseLeave.
    if ((getState() & kTQButtonStateArmed) != 0 && !t_traits.auto_arm)
    {
        setState(false, kTQButtonStateArmed);
        redrawIfOpenControl();
    }
    if (!t_traits.auto_arm)
        setState(false, kTQControlStatePressed);
    return t_handled;
}

bool TQButton::keyDown(TQStringRef text, uint32_t key)
{
    // With its menu closed a combo box passes every key to the field, so none of the activation
    // below applies to it.
    if (m_entry_field != nullptr && !isMenuOpen())
        return m_entry_field->keyDown(text, key);
    if (TQObject::keyDown(text, key))
        return true;
    if (holdsPoppedUpMenu())
        return false;
    if (isMenuOpen())
        return menuKeyDown(text, key);
    // Keys open a focused option menu or pulldown.
    bool t_focused = (getState() & kTQObjectStateFocused) != 0;
    bool t_opens = false;
    // Right opens an option menu or a cascade. Down, tested next, opens any menu kind except a
    // cascade, so on a cascade item it drops through.
    if (isMenuKind() && t_focused && (m_menu_mode == kTQMenuModeOption || m_menu_mode == kTQMenuModeCascade))
        t_opens = key == kTQKeySpace || key == kTQKeyRight || key == kTQKeyReturn || key == kTQKeyEnter;
    if (isMenuKind() && t_focused && key == kTQKeyDown && m_menu_mode != kTQMenuModeCascade)
        t_opens = true;
    // If the menu cannot be prepared, the key still gets its chance to activate the button below.
    if (t_opens && prepareMenu(true))
    {
        (void)openMenu(true);
        return true;
    }
    if ((g_modifier_state & kTQModifierOption) != 0)
        return false;
    bool t_armed = (getState() & kTQButtonStateArmed) != 0;
    bool t_default = (getState() & kTQButtonStateDrawnAsDefault) != 0;
    // Space needs no further condition, while Return and Enter need an armed or default button.
    // focusIn sets the armed bit, so a focused button normally answers them.
    if (key != kTQKeySpace && !((key == kTQKeyReturn || key == kTQKeyEnter) && (t_armed || t_default)))
        return false;
    // A disabled button still consumes the key, so nothing else acts on it.
    if ((getFlags() & kTQObjectFlagDisabled) == 0)
        (void)activate(key);
    return true;
}

bool TQButton::focusIn()
{
    if ((getFlags() & kTQObjectFlagTraversalOn) == 0 || (getState() & kTQObjectStateFocused) != 0)
        return false;
    // Under the Macintosh look a button refuses focus unless it is the default, arms itself or has
    // an entry field.
    if (TQLookIsMacintosh(TQThemeGetCurrent()) && (getState() & kTQButtonStateDrawnAsDefault) == 0 &&
        (getFlags() & kTQButtonFlagAutoArm) == 0 && m_entry_field == nullptr)
        return false;
    setState(true, kTQButtonStateArmed);
    if (m_entry_field != nullptr)
        (void)m_entry_field->focusIn();
    redrawIfOpenControl();
    return TQControl::focusIn();
}

void TQButton::focusOut()
{
    // Comes before the focus test, so an open cascade closes even if the button never had the
    // focus.
    if (isMenuOpen() && m_menu_mode == kTQMenuModeCascade)
        closeMenu(false, true);
    if ((getState() & kTQObjectStateFocused) == 0)
        return;
    // Arming by the pointer set the pressed bit along with the armed one; clearing just the latter
    // would leave a press with no release to come.
    if ((getFlags() & kTQButtonFlagAutoArm) != 0 && (getState() & kTQButtonStateArmed) != 0)
        setState(false, kTQControlStatePressed);
    setState(false, kTQButtonStateArmed);
    if (m_entry_field != nullptr)
    {
        (void)m_entry_field->focusIn();
        m_entry_field->focusOut();
        m_entry_field->unfocusText(true, false);
    }
    redrawIfOpenControl();
    TQControl::focusOut();
}

// Stands in for a whole click, but sends the mouse-up message alone. A disabled button reports the
// key as handled and does nothing.
bool TQButton::activate(uint32_t key)
{
    (void)key;
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        return true;
    if (isMenuKind())
        return activateMenu(key);
    TQButtonTraits t_traits = TraitsOf(this);
    if (t_traits.auto_hilite)
    {
        if (t_traits.kind == kTQButtonKindRadio)
        {
            (void)setCardHilite(0, 1);
            unhiliteFamily();
        }
        else
        {
            bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
            s_pressed_hilite = !t_hilited;
            (void)setCardHilite(0, t_hilited ? 0 : 1);
            redrawIfOpenControl();
            // A check box keeps its flipped value. A push button that was off goes to 1, waits 0.2
            // seconds and returns to 0; without a UI driver it goes back at once.
            if (t_traits.kind != kTQButtonKindCheckbox)
            {
                // The pressed look shows for a moment, then the hilite goes
                // back; objects deleted meanwhile go first.
                if ((g_pending_actions & kTQPendingActionDeletedObjects) != 0)
                    TQEngineDoPendingActions(g_pending_actions);
                if (g_ui_driver != nullptr)
                    (void)g_ui_driver->wait(0.2, false, false);
                (void)setCardHilite(0, t_hilited ? 1 : 0);
            }
        }
    }
    // Set before the message, so the script already sees the button as visited.
    setState(true, kTQButtonStateVisited);
    redrawIfOpenControl();
    (void)TQObjectSendMessageWithString(this, kTQMouseUpName, TQSTR("1"));
    if (g_dispatch != nullptr)
        g_dispatch->closeActivePopup();
    return true;
}
