// A stack shown as a menu that is taller than its display: opening cuts it
// to the display and records its full height; its items then scroll under
// arrow strips at its top and bottom, by the pointer resting in a strip or
// by the keys moving to an item out of sight.

#include "engine/objects/stack/stack.h"

#include "engine/objects/button/button-menu-builder.h"
#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/objects/object/object-ref.h"
#include "engine/runtime/event-queue.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include "engine/render/draw-context.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"

#include <algorithm>

namespace
{

// Strips of 16 pixels; the pointer scrolls within 8 of the top edge and 16
// of the bottom edge.
constexpr int32_t kStrip = 16;
// The order of the zone values counts: stepMenuScroll takes every zone from kZoneUpOutside up as
// outside the menu, so the two outside zones must stay the highest.
constexpr uint8_t kZoneNone = 0;
constexpr uint8_t kZoneUp = 3;
constexpr uint8_t kZoneDown = 4;
constexpr uint8_t kZoneUpOutside = 5;
constexpr uint8_t kZoneDownOutside = 6;
// The wait between two scroll steps. A pointer past the menu's edge gets the shorter one, so the
// items scroll faster there.
constexpr uint32_t kStepDelayOutside = 20;
constexpr uint32_t kStepDelay = 50;
constexpr uint16_t kRoleForeground = 0;
constexpr uint16_t kRoleBackground = 1;
// Cascades nest no deeper than a built menu's levels.
constexpr uint32_t kCascadeLimit = 31;

// The list style the theme reports (none without a theme); style 4 lists
// are flat.
constexpr int32_t kListStyleFlat = 4;

int32_t ThemeListStyle()
{
    TQTheme *t_theme = TQThemeGetCurrent();
    return t_theme != nullptr ? t_theme->getInteger() : 0;
}

TQButton *AsButton(TQObject *object)
{
    // A checked cast that takes null and gives null for anything but a button, so callers can hand
    // it an empty control list or a field.
    return object != nullptr && object->getType() == kTQObjectTypeButton ? static_cast<TQButton *>(object) : nullptr;
}

// Walks the stack's ring of controls and goes down into cascade menus. False means that building a
// text failed, not that nothing matched: no match is true with an empty text. A stack without
// controls returns true with r_text untouched, so callers set it to null first. The caller
// releases the text it gets.
bool FindByAccelerator(TQStack *stack, uint32_t key, uint8_t modifiers, bool names, TQStringRef &r_text,
                       bool &r_disabled, uint32_t depth)
{
    TQObject *t_first = stack->getControls();
    if (t_first == nullptr)
        return true;
    TQObject *t_control = t_first;
    do
    {
        TQButton *t_item = AsButton(t_control);
        // The walk moves on before any test, because each continue below jumps to the loop's
        // condition, which must already see the next control.
        t_control = static_cast<TQObject *>(t_control->next());
        if (t_item == nullptr)
            continue;
        TQStringRef t_name = TQNameGetString(t_item->getName());
        // A key of 0 stands for no accelerator, so items without one never match, even when key is
        // 0. The modifiers must be equal, not merely included.
        if (t_item->getAcceleratorKey() != 0 && t_item->getAcceleratorKey() == key &&
            t_item->getAcceleratorModifiers() == modifiers)
        {
            r_text = names && !TQStringIsEmpty(t_name) ? TQValueRetain(t_name) : t_item->copyLabel();
            r_disabled = (t_item->getFlags() & kTQObjectFlagDisabled) != 0;
            return true;
        }
        TQStack *t_sub = t_item->getMenuMode() == kTQMenuModeCascade ? t_item->getMenuStack() : nullptr;
        // The top call has depth 0 and the last descent is made from depth 30, so even cascades
        // that lead back to each other end.
        if (t_sub == nullptr || depth >= kCascadeLimit)
            continue;
        TQStringRef t_sub_text = nullptr;
        if (!FindByAccelerator(t_sub, key, modifiers, names, t_sub_text, r_disabled, depth + 1))
            return false;
        if (TQStringIsEmpty(t_sub_text))
        {
            TQValueRelease(t_sub_text);
            continue;
        }
        // Each level puts its own text before what came from below: a match on "PDF" in the
        // cascade of "Export" gives "Export|PDF". Both ways of getting t_own yield a reference
        // that is released after the format has copied it.
        TQStringRef t_own = names && !TQStringIsEmpty(t_name) ? TQValueRetain(t_name) : t_item->copyLabel();
        bool t_ok = TQStringFormat(r_text, "%@|%@", t_own, t_sub_text);
        TQValueRelease(t_own);
        TQValueRelease(t_sub_text);
        return t_ok;
    } while (t_control != t_first);
    // The shared empty string is retained as well, so a caller releases the result in the same way
    // whether or not an item matched.
    r_text = TQValueRetain(kTQEmptyString);
    return true;
}

}  // namespace

// m_menu_buttons holds one retained handle for each button. Adding a button twice changes nothing,
// so a single removeMenuButton is enough to drop it.
void TQStack::addMenuButton(TQButton *button)
{
    for (TQObjectHandle *t_handle : m_menu_buttons)
        if (t_handle->get() == button)
            return;
    TQObjectHandle *t_handle = button->getHandle();
    if (t_handle != nullptr)
        m_menu_buttons.push_back(t_handle->retain());
}

void TQStack::removeMenuButton(TQButton *button)
{
    for (size_t i = 0; i < m_menu_buttons.size(); i++)
    {
        TQObject *t_object = m_menu_buttons[i]->get();
        if (t_object != button && t_object != nullptr)
            continue;
        // Gone buttons leave the list too.
        m_menu_buttons[i]->release();
        m_menu_buttons.erase(m_menu_buttons.begin() + ptrdiff_t(i));
        // After the erase the next handle sits at i, so i steps back to be tested again. At i = 0
        // this wraps to the largest size_t and the loop's increment brings it back to 0.
        i--;
    }
}

namespace
{

// Calls visit for the controls on a card and does nothing for null or an object that is not a
// card. The entries form a ring, hence the null test before a do loop that ends on meeting the
// first entry again. Entries whose object can't be found are skipped.
template <typename Visit>
void ForEachCardControl(TQObject *card, Visit visit)
{
    if (card == nullptr || card->getType() != kTQObjectTypeCard)
        return;
    TQObjectRef *t_first = static_cast<TQCard *>(card)->getObjects();
    TQObjectRef *t_entry = t_first;
    if (t_entry != nullptr)
        do
        {
            TQObject *t_object = t_entry->getObject();
            t_entry = t_entry->nextRef();
            if (t_object != nullptr && t_object->isControl())
                visit(static_cast<TQControl *>(t_object));
        } while (t_entry != t_first);
}

}  // namespace

// Attaches the controls of this stack's current card to the stack that holds the button. A button
// within this very stack needs nothing, as the host would be the stack itself.
// propagateDetachToCardControls undoes this under the same test, so both must see the same host
// and card.
void TQStack::propagateToCardControls(TQButton *button)
{
    TQStack *t_host = button->getStackObject();
    if (t_host != nullptr && t_host != this)
        ForEachCardControl(m_current_card, [&](TQControl *control) { control->attachToStack(t_host); });
}

void TQStack::propagateDetachToCardControls(TQButton *button)
{
    TQStack *t_host = button->getStackObject();
    if (t_host != nullptr && t_host != this)
        ForEachCardControl(m_current_card, [&](TQControl *control) { control->detachFromStack(t_host); });
}

// Makes this stack a fixed-size scrolling menu and puts the given controls on its card. The result
// is the last control added, or null when count is 0 or no card could be made; in the latter case
// the controls have not been touched.
TQObject *TQStack::buildListMenu(TQControl *const *controls, uint32_t count, uint16_t width, uint16_t height)
{
    setScrollingMenu(true);
    setFlag(false, kTQStackFlagResizable);
    // Equal lower and upper limits pin the size, on top of the cleared resizable flag.
    setSizeLimits(width, height, width, height);
    setRect(TQRectangle{getRect().x, getRect().y, width, height});
    if (!ensureCard())
        return nullptr;
    TQCard *t_card = static_cast<TQCard *>(m_current_card);
    // The first control speaks for all of them: a field there makes this a field list, anything
    // else a list of buttons.
    bool t_field_list = count != 0 && controls[0]->getType() == kTQObjectTypeField;
    bool t_mac = TQLookIsMacintosh(TQThemeGetCurrent());
    // A native theme may draw its lists flat, in a plain border.
    bool t_flat = ThemeListStyle() == kListStyleFlat;
    t_card->setFlag(true, kTQObjectFlagShowBorder);
    // The border and the relief are decided apart. A field list under Motif, for example, keeps
    // the card's border width here but still loses its relief below, unless the theme is flat,
    // which sets the border to 1 as well.
    if ((t_field_list && g_lookandfeel != kTQLookAndFeelMotif) || (!t_field_list && t_mac) || t_flat)
        t_card->setBorderWidth(1);
    if (t_mac || t_flat || t_field_list)
        t_card->setFlag(false, kTQObjectFlagThreeD);
    t_card->setRect(TQRectangle{0, 0, width, height});
    TQObject *t_last = nullptr;
    for (uint32_t i = 0; i < count; i++)
    {
        controls[i]->setOwner(t_card);
        controls[i]->setId(allocateObjectId());
        // Each control joins the stack's own list and the card's objects. Both are needed:
        // scrolling and accelerators walk the stack's controls, while picks and item numbers come
        // from the card.
        appendControl(controls[i]);
        (void)t_card->addObject(controls[i]);
        t_last = controls[i];
    }
    return t_last;
}

uint16_t TQStack::setChosenItemOffset(uint32_t n, uint16_t fallback)
{
    TQObject *t_card = m_current_card;
    TQControl *t_item = t_card != nullptr && t_card->getType() == kTQObjectTypeCard && n != 0
                            ? static_cast<TQCard *>(t_card)->getChildByOrdinal(n, kTQObjectTypeButton, 0)
                            : nullptr;
    // The offset is the item's middle: a button at y 40 with height 20 gives 50. It is taken from
    // where the item stands now, so any scrolling done before is included. An n of 0, or one with
    // no such button, gives the fallback.
    m_menu_item_offset =
        t_item != nullptr ? uint16_t(t_item->getRect().y + t_item->getRect().height / 2) : fallback;
    return m_menu_item_offset;
}

bool TQStack::findMenuItemByAccelerator(uint32_t key, TQStringRef &r_text, bool &r_disabled)
{
    // Whether picks report names is the first item's to say.
    TQButton *t_first = AsButton(m_controls);
    // The answer is passed down into the cascades too, so one path never mixes names and labels by
    // the choice of a submenu.
    bool t_names = t_first != nullptr && t_first->getPicksUseNames();
    r_disabled = false;
    r_text = nullptr;
    // The mask keeps the three lowest modifier bits; any other bit that is set doesn't hinder a
    // match.
    return FindByAccelerator(this, key, uint8_t(g_modifier_state & 0x7), t_names, r_text, r_disabled, 0);
}

namespace
{

// A built menu's items are the engine's own: what they would say reaches
// only the menu button's script, through the stack's owner.
struct MenuMessageLock
{
    // The old value is saved even when lock is false, and the destructor puts it back either way,
    // so a change made to g_lockmessages within the scope ends with it.
    explicit MenuMessageLock(bool lock) : m_saved(g_lockmessages)
    {
        if (lock)
            g_lockmessages = true;
    }
    ~MenuMessageLock() { g_lockmessages = m_saved; }
    // A copy would restore the saved value a second time, possibly after others had changed it.
    MenuMessageLock(const MenuMessageLock &) = delete;
    MenuMessageLock &operator=(const MenuMessageLock &) = delete;
    bool m_saved;
};

TQCard *CurrentMenuCard(TQObject *card)
{
    return card != nullptr && card->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(card) : nullptr;
}

// The 1-based place of the control among the card's objects; 0 when it is
// not there.
uint16_t NumberOnCard(TQCard *card, TQObject *control)
{
    TQObjectRef *t_first = card->getObjects();
    TQObjectRef *t_entry = t_first;
    uint16_t t_number = 0;
    if (t_entry != nullptr)
        do
        {
            TQObject *t_object = t_entry->getObject();
            t_entry = t_entry->nextRef();
            if (t_object == nullptr)
                continue;
            // Every object on the card counts, not just the items that can be picked: with an
            // item, a separator and an item, the last one is number 3.
            t_number++;
            if (t_object == control)
                return t_number;
        } while (t_entry != t_first);
    return 0;
}

// The pick a control of a menu makes: a list field its hilited line, an
// enabled item button other than a separator or cascade item its text.
bool PickOf(TQCard *card, TQControl *control, TQStringRef &r_text, uint16_t &r_number)
{
    if (control == nullptr)
        return false;
    if (control->getType() == kTQObjectTypeField)
    {
        TQField *t_list = static_cast<TQField *>(control);
        uint32_t t_line = t_list->getHilitedMenuLine();
        if (t_line == 0 || !t_list->copyMenuLineText(t_line, r_text))
            return false;
        r_number = uint16_t(std::min<uint32_t>(t_line, 65535));
        return true;
    }
    TQButton *t_item = AsButton(control);
    // Hidden items are refused as well. A refusal here leaves r_text and r_number as the caller
    // set them, null and 0.
    if (t_item == nullptr || (t_item->getFlags() & kTQObjectFlagDisabled) != 0 ||
        t_item->getItemKind() == kTQMenuItemKindSeparator || !t_item->isShown() ||
        t_item->getMenuMode() == kTQMenuModeCascade)
        return false;
    TQStringRef t_name = TQNameGetString(t_item->getName());
    r_text = t_item->getPicksUseNames() && !TQStringIsEmpty(t_name) ? TQValueRetain(t_name) : t_item->copyLabel();
    r_number = NumberOnCard(card, control);
    return true;
}

bool IsArmed(TQControl *control)
{
    // A field always counts as armed; whether it has a hilited line is left to PickOf.
    return control != nullptr && (control->getType() == kTQObjectTypeField ||
                                  (AsButton(control) != nullptr && (control->getState() & kTQButtonStateArmed) != 0));
}

// The item the keys and the pointer moved to: the armed one, or a list.
TQControl *ArmedControl(TQCard *card)
{
    TQObjectRef *t_first = card->getObjects();
    TQObjectRef *t_entry = t_first;
    if (t_entry != nullptr)
        do
        {
            TQObject *t_object = t_entry->getObject();
            t_entry = t_entry->nextRef();
            if (t_object != nullptr && t_object->isControl() && IsArmed(static_cast<TQControl *>(t_object)))
                return static_cast<TQControl *>(t_object);
        } while (t_entry != t_first);
    return nullptr;
}

}  // namespace

bool TQStack::menuPickFromMouse(uint16_t button, TQStringRef &r_text, uint16_t &r_number)
{
    r_text = nullptr;
    r_number = 0;
    TQCard *t_card = CurrentMenuCard(m_current_card);
    if (t_card == nullptr)
        return false;
    // A focused item the pointer has left is disarmed, and the control under
    // the pointer picks.
    TQControl *t_focused = t_card->getKeyFocusedControl();
    // An armed control with the key focus wins over the one under the pointer, so a pick made by
    // moving with the keys holds while the pointer rests elsewhere.
    TQControl *t_control = IsArmed(t_focused) ? t_focused : t_card->getMouseFocusedControl();
    // The pick is read before the release is passed on, since the release can clear the armed
    // state it depends on.
    bool t_picked = PickOf(t_card, t_control, r_text, r_number);
    // An author's items hear the release as buttons do; the engine's own
    // would only lose their marks to it.
    if (!isBuiltMenu())
        (void)t_card->mouseUp(button, false);
    return t_picked;
}

bool TQStack::menuPickFromKey(TQStringRef text, uint32_t key, TQStringRef &r_text, uint16_t &r_number)
{
    r_text = nullptr;
    r_number = 0;
    TQCard *t_card = CurrentMenuCard(m_current_card);
    if (t_card == nullptr)
        return false;
    // Without the scrolling bit the key simply goes to the card, and no pick is reported whatever
    // the card does with it.
    if (!isScrollingMenu())
    {
        (void)t_card->keyDown(text, key);
        return false;
    }
    // The armed item is read before focusOut, which may disarm it. The lock covers just the
    // focusOut, and for built menus alone.
    bool t_picked = PickOf(t_card, ArmedControl(t_card), r_text, r_number);
    MenuMessageLock t_lock(isBuiltMenu());
    t_card->focusOut();
    return t_picked;
}

void TQStack::setScrollingMenu(bool on)
{
    // One bit changes and the rest of m_menu_byte stays, among them the locked toplevel bit that
    // focusIn tests.
    m_menu_byte = uint8_t(on ? m_menu_byte | kTQStackMenuScrolling : m_menu_byte & ~kTQStackMenuScrolling);
}

bool TQStack::isCutMenu() const
{
    // A full height of 0 means none was recorded. A menu whose display has come to match its full
    // height still counts as cut while it is scrolled, so that it can be scrolled back.
    return isScrollingMenu() && m_menu_full_height != 0 &&
           (m_menu_full_height != getRect().height || m_menu_scroll_offset != 0);
}

// Moves all controls and the recorded offset by the same delta, so an item's y less the offset is
// its unscrolled place. The offset is 0 at the top and negative once items have moved up. Nothing
// is clamped here: callers keep it between the display height less the full height, and 0.
void TQStack::scrollMenuBy(int32_t delta, bool redraw)
{
    if (delta == 0)
        return;
    TQObject *t_control = m_controls;
    if (t_control != nullptr)
        do
        {
            TQRectangle t_rect = t_control->getRect();
            t_rect.y = int16_t(t_rect.y + delta);
            t_control->setRect(t_rect);
            t_control = static_cast<TQObject *>(t_control->next());
        } while (t_control != m_controls);
    m_menu_scroll_offset = int16_t(m_menu_scroll_offset + delta);
    if (redraw && getOpenCount() != 0 && (getFlags() & kTQObjectFlagVisible) != 0)
        dirtyAll();
}

void TQStack::scrollMenuToItem(const TQRectangle &item)
{
    if (!isCutMenu())
        return;
    const int32_t H = getRect().height, F = m_menu_full_height;
    int32_t t_top = item.y;
    const int32_t h = item.height;
    // Items go on below, and this one reaches the bottom strip: up until it
    // ends a strip above the bottom, never past the end.
    if (H < F + m_menu_scroll_offset && t_top + h >= H - (kStrip - 1))
    {
        // With H 200, F 500, offset 0 and an item at y 190 of height 20, the first value is -26
        // and the second -300, so the items move up 26 and this one ends at 184, a strip above the
        // bottom. Near the end the second value wins and stops the menu at its last item.
        int32_t t_delta = std::max(H - t_top - h - kStrip, H - m_menu_scroll_offset - F);
        scrollMenuBy(t_delta, true);
        // The item moved along with the others, and the test for the top strip needs its new
        // place. A tall item pushed into the top strip is thus brought down again: its top takes
        // precedence.
        t_top += t_delta;
    }
    if (m_menu_scroll_offset < 0 && t_top <= kStrip - 1)
        scrollMenuBy(std::min(kStrip - t_top, -int32_t(m_menu_scroll_offset)), true);
}

bool TQStack::trackMenuScrollZone(int16_t x, int16_t y)
{
    if (!isCutMenu() || x < 0 || x >= int32_t(getRect().width))
        return false;
    const int32_t H = getRect().height;
    uint8_t t_zone = kZoneNone;
    // A zone exists just where items are out of sight on that side. With H 200, y 0 to 7 scrolls
    // up and 185 to 200 down; negative y and y from 201 are the faster outside zones.
    if (y <= 7 && m_menu_scroll_offset < 0)
        t_zone = y < 0 ? kZoneUpOutside : kZoneUp;
    else if (int32_t(m_menu_full_height) + m_menu_scroll_offset > H && y >= H - (kStrip - 1))
        t_zone = y > H ? kZoneDownOutside : kZoneDown;
    if (t_zone == kZoneNone)
    {
        // The step already queued is cancelled, or it would still arrive after the pointer had
        // left the strip.
        if (m_menu_scroll_zone != kZoneNone && g_ui_driver != nullptr && getHandle() != nullptr)
            g_ui_driver->cancelMessage(getHandle(), kTQInternalName, nullptr);
        m_menu_scroll_zone = kZoneNone;
        return false;
    }
    // Only entry from no zone starts the steps. Moving from one zone to another just changes
    // m_menu_scroll_zone, which the running timer reads at its next step; starting again would set
    // a second timer going beside it. The zone is stored before the call because the first step is
    // taken at once, inside timer.
    bool t_entered = m_menu_scroll_zone == kZoneNone;
    m_menu_scroll_zone = t_zone;
    if (t_entered)
        timer(kTQInternalName, nullptr);
    return true;
}

bool TQStack::stepMenuScroll()
{
    TQObject *t_first = m_controls;
    // One step is the height of the first control, but at least 1, so that a control of height 0
    // can't keep the timer running without any movement.
    int32_t t_step = t_first != nullptr ? std::max<int32_t>(1, t_first->getRect().height) : kStrip;
    const int32_t O = m_menu_scroll_offset;
    switch (m_menu_scroll_zone)
    {
    case kZoneUp:
    case kZoneUpOutside:
    {
        // From offset -30 with a step of 20 the menu goes to -10 and then to 0, not 10. Reaching 0
        // clears the zone, which ends the scrolling.
        int32_t t_offset = std::min(0, O + t_step);
        if (t_offset == 0)
            m_menu_scroll_zone = kZoneNone;
        scrollMenuBy(t_offset - O, true);
        break;
    }
    case kZoneDown:
    case kZoneDownOutside:
    {
        // The lowest offset brings the last item to the bottom: a display of 200 and a full height
        // of 500 give -300. From -290 a step of 20 then moves the items by just 10.
        int32_t t_end = int32_t(getRect().height) - int32_t(m_menu_full_height);
        int32_t t_offset = std::max(t_end, O - t_step);
        if (t_offset == t_end)
            m_menu_scroll_zone = kZoneNone;
        scrollMenuBy(t_offset - O, true);
        break;
    }
    default:
        m_menu_scroll_zone = kZoneNone;
        break;
    }
    if (m_menu_scroll_zone == kZoneNone)
        return false;
    // Each step sets one timer for the next; timer leads back here, so leaving this out at the end
    // of the menu is what stops the chain.
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), kTQInternalName,
                                    m_menu_scroll_zone >= kZoneUpOutside ? kStepDelayOutside : kStepDelay);
    return true;
}

void TQStack::drawMenuScrollArrows(TQDrawContext *context, const TQRectangle &dirty)
{
    if (!isCutMenu())
        return;
    const int32_t W = getRect().width, H = getRect().height;
    auto t_strip = [&](int32_t top, int32_t tip, int32_t base) {
        // The fill stays 2 pixels clear of the menu's edges and is 14 high. A menu narrower than
        // that gets width 0, since a negative width would become a huge unsigned one.
        TQRectangle t_fill{2, int16_t(top), uint16_t(W > 4 ? W - 4 : 0), uint16_t(kStrip - 2)};
        TQRectangle t_shown = TQRectangleIntersect(t_fill, dirty);
        if (t_shown.width == 0 || t_shown.height == 0)
            return;
        setDrawColor(context, kRoleBackground, false, false, false);
        context->fillRect(t_fill, false);
        setDrawColor(context, kRoleForeground, false, false, false);
        TQPoint t_triangle[3] = {{int16_t(W / 2), int16_t(tip)},
                                 {int16_t(W / 2 + 5), int16_t(base)},
                                 {int16_t(W / 2 - 5), int16_t(base)}};
        context->fillPolygon(t_triangle, 3);
    };
    // The arrows appear under the same conditions as the scroll zones in trackMenuScrollZone; the
    // two must change together, or an arrow would show where nothing scrolls.
    if (m_menu_scroll_offset < 0)
        t_strip(2, 4, 9);
    if (H < m_menu_scroll_offset + int32_t(m_menu_full_height))
        t_strip(H - kStrip, H - 4, H - 9);
}
