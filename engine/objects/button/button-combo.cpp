// Combo boxes and list menus: the entry field an open combo box edits its
// label in, and the menu of one list field that combo boxes (and option
// menus under the Windows 95 look) show in place of a menu of buttons.

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/string.h"

#include <algorithm>
#include <new>

namespace
{

// The theme's combo box, and its questions: a part's rectangle, and the
// area inside a frame.
constexpr uint32_t kThemeComboBox = 9;
constexpr int32_t kThemeQueryPartRect = 10;
constexpr int32_t kThemeQueryContentRect = 9;

}  // namespace

// ---- the entry field ----

bool TQButton::createEntryField()
{
    // Calling again is harmless: an existing field counts as success and keeps its text.
    if (m_entry_field != nullptr)
        return true;
    TQControl *t_copy = g_template_field != nullptr ? g_template_field->clone(false, kTQCreationPlaceAsIs, false)
                                                    : new (std::nothrow) TQField;
    if (t_copy == nullptr)
        return false;
    // The cast relies on the template being a TQField, as a clone has the type of its source.
    TQField *t_field = static_cast<TQField *>(t_copy);
    // Either branch yields a reference this method owns, which is why one release below serves
    // both.
    TQStringRef t_label = (getFlags() & kTQButtonFlagHasLabel) != 0 ? TQValueRetain(m_label) : copyLabel();
    bool t_ok = t_field->setupPopupListField(this, t_label);
    TQValueRelease(t_label);
    if (!t_ok)
    {
        // m_entry_field is still null at this point, so deleting the field leaves no pointer to it
        // in the button.
        delete t_field;
        return false;
    }
    t_field->setOptionBits((getOptionBits() & 1) != 0, 1);
    // The flag is copied once; later changes arrive through setEnabledProperty and
    // setDisabledProperty, which forward to the field.
    t_field->setFlag((getFlags() & kTQObjectFlagDisabled) != 0, kTQObjectFlagDisabled);
    // Must be stored before the setRect call below, which lays out the field through this pointer.
    // The rectangle passed there is unchanged, so the list menu is not rebuilt.
    m_entry_field = t_field;
    if (getOpenCount() != 0)
        t_field->open();
    setRect(getRect());
    redrawIfOpenControl();
    return true;
}

void TQButton::takeLabelFromEntryField()
{
    if (m_entry_field == nullptr)
        return;
    TQStringRef t_text = nullptr;
    if (!m_entry_field->copyText(0, t_text))
        return;
    // Ownership of t_text moves into m_label when the texts differ; otherwise the copy is
    // released. The comparison is exact, so a change of case alone counts as a new label.
    if (!TQStringIsEqualTo(t_text, m_label, kTQStringCompareExact))
    {
        TQStringRef t_old = m_label;
        m_label = t_text;
        TQValueRelease(t_old);
    }
    else
        TQValueRelease(t_text);
    // Set even when the text is the same, since createEntryField reads m_label only under this
    // flag and otherwise calls copyLabel.
    setFlag(true, kTQButtonFlagHasLabel);
}

void TQButton::destroyEntryField()
{
    if (m_entry_field == nullptr)
        return;
    // Needs the field still attached, as it reads the text through m_entry_field.
    takeLabelFromEntryField();
    TQField *t_field = m_entry_field;
    // Cleared before unfocusing and closing, so that anything reaching the button from those calls
    // no longer finds the field.
    m_entry_field = nullptr;
    // Undo records of its typing would outlive it.
    g_undo_list.clear();
    if (TQFieldGetActive() == t_field)
        t_field->unfocusText(true, false);
    // Closes must balance opens: a field opened twice takes two rounds before it may be deleted.
    while (t_field->getOpenCount() != 0)
        t_field->close();
    delete t_field;
    redrawIfOpenControl();
}

void TQButton::setRect(const TQRectangle &rect)
{
    // Compared before the base class stores the new rectangle. A plain move gives false and keeps
    // the list menu.
    bool t_resized = rect.width != getRect().width || rect.height != getRect().height;
    TQControl::setRect(rect);
    if (m_entry_field != nullptr)
    {
        TQRectangle t_area;
        TQTheme *t_theme = TQThemeGetCurrent();
        if (TQThemeSupports(t_theme, kThemeComboBox))
        {
            // The theme's field part, less its frame; centred in the box.
            TQThemeWidgetInfo t_info{};
            t_info.type = kThemeComboBox;
            getWidgetInfo(t_info);
            t_info.part = kTQThemePartDropdownField;
            TQRectangle t_part = rect;
            t_theme->getWidgetRect(t_info, kThemeQueryPartRect, rect, t_part);
            t_area = t_part;
            t_theme->getWidgetRect(t_info, kThemeQueryContentRect, t_part, t_area);
            // For a box at y 10 and 30 high with an area 20 high, the field lands at 10 + 5 = 15.
            // An area taller than the box gets a negative offset and sticks out equally above and
            // below.
            t_area.y = int16_t(rect.y + (int32_t(rect.height) - int32_t(t_area.height)) / 2);
        }
        else
        {
            // Inside the border, clear of the arrow's square.
            t_area = TQRectangleInset(rect, int16_t(getBorderWidth()));
            // The arrow's square is as wide as the box is high. With 96 left inside the border and
            // a height of 22 the field is 74 wide, or 69 with the extra 5 of the unthemed
            // Macintosh look.
            int32_t t_narrow = rect.height;
            if (g_lookandfeel == kTQLookAndFeelMacintosh && t_theme == nullptr)
                t_narrow += 5;
            // The floor at zero matters because the width is unsigned: 6 less 22 would wrap to
            // 65520 instead of giving an empty field.
            t_area.width = uint16_t(std::max(int32_t(t_area.width) - t_narrow, int32_t(0)));
        }
        m_entry_field->setRect(t_area);
    }
    // The list menu is as wide as the box.
    if (t_resized && m_menu_mode == kTQMenuModeCombobox && getMenuStack() != nullptr && !isMenuOpen())
    {
        // Only a menu that exists and is closed is replaced, so an open list is not freed while in
        // use.
        freeMenu(false);
        (void)prepareMenu(true);
    }
}

void TQButton::appearanceChanged()
{
    // A button that is not open is left as it is, with neither its field laid out nor its menu
    // rebuilt.
    if (getOpenCount() == 0)
        return;
    // The theme's parts, or the look's insets, decide where the field lies.
    if (m_entry_field != nullptr)
        setRect(getRect());
    // The look also decides whether an option menu is a list or a stack of buttons, as
    // usesListMenu shows, so a menu built under the old look may be of the wrong sort.
    if (isMenuKind() && getMenuStack() != nullptr && !isMenuOpen() && m_menu_mode != kTQMenuModeTabbed)
        rebuildMenu();
}

namespace
{

class AppearanceVisitor : public TQObjectVisitor
{
public:
    bool onButton(TQObject *object) override
    {
        static_cast<TQButton *>(object)->appearanceChanged();
        return true;
    }
};

}  // namespace

// Walks the open stacks with a deep visit; each button reached decides for itself what has to be
// redone.
void TQButtonsAppearanceChanged()
{
    (void)g_open_stacks.forEach([](TQStack *stack) {
        AppearanceVisitor t_visitor;
        (void)stack->visit(kTQVisitDeep, 0, &t_visitor);
        return true;
    });
}

// ---- setters that reach the entry field ----

void TQButton::rebuildMenu()
{
    // The new menu is made at once only for an open button with an untabbed menu. Otherwise it
    // waits until something calls prepareMenu, as the key and pointer handlers do before opening
    // it.
    freeMenu(false);
    if (getOpenCount() != 0 && isMenuKind() && m_menu_mode != kTQMenuModeTabbed)
        (void)prepareMenu(true);
    redrawIfOpenControl();
}

void TQButton::setTextHeightProperty(TQExecContext &ctxt, const uint16_t *height)
{
    // The button's own value changes first and the menu is rebuilt last, because buildListMenu
    // takes its line height from the button. The font, size and style setters keep the same order.
    TQControl::setTextHeightProperty(ctxt, height);
    if (m_entry_field != nullptr)
        m_entry_field->setTextHeightProperty(ctxt, height);
    rebuildMenu();
}

void TQButton::setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font)
{
    TQControl::setTextFontProperty(ctxt, font);
    if (m_entry_field != nullptr)
        m_entry_field->setTextFontProperty(ctxt, font);
    rebuildMenu();
}

void TQButton::setTextSizeProperty(TQExecContext &ctxt, const uint16_t *size)
{
    TQControl::setTextSizeProperty(ctxt, size);
    if (m_entry_field != nullptr)
        m_entry_field->setTextSizeProperty(ctxt, size);
    rebuildMenu();
}

void TQButton::setTextStyleProperty(TQExecContext &ctxt, const uint16_t &style)
{
    TQControl::setTextStyleProperty(ctxt, style);
    if (m_entry_field != nullptr)
        m_entry_field->setTextStyleProperty(ctxt, style);
    rebuildMenu();
}

void TQButton::setEnabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    // The field holds its own copy of the disabled state, so changing the button alone would leave
    // it typing as before.
    TQControl::setEnabledProperty(ctxt, part_id, on);
    if (m_entry_field != nullptr)
        m_entry_field->setEnabledProperty(ctxt, part_id, on);
    rebuildMenu();
}

void TQButton::setDisabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    TQControl::setDisabledProperty(ctxt, part_id, on);
    if (m_entry_field != nullptr)
        m_entry_field->setDisabledProperty(ctxt, part_id, on);
    rebuildMenu();
}

void TQButton::setCantSelectProperty(TQExecContext &ctxt, const bool &on)
{
    // The menu does not depend on this property, so no rebuild follows.
    if (m_entry_field != nullptr)
        m_entry_field->setCantSelectProperty(ctxt, on);
    TQControl::setCantSelectProperty(ctxt, on);
}

bool TQButton::mouseDoubleDown(uint16_t button)
{
    uint32_t t_tool = getStackTool();
    if (t_tool == kTQToolBrowse && isMenuOpen() && menuDoubleDown(button))
        return true;
    if (m_entry_field != nullptr && !isMenuOpen() && t_tool == kTQToolBrowse &&
        TQRectangleContainsPoint(m_entry_field->getRect(), getLastMouseX(), getLastMouseY()))
    {
        // Makes mouseDoubleUp follow the press into the field, even if the pointer has left it by
        // then.
        setState(true, kTQButtonStatePressWentElsewhere);
        m_entry_field->setLastMouse(getLastMouseX(), getLastMouseY());
        return m_entry_field->mouseDoubleDown(button);
    }
    return TQControl::mouseDoubleDown(button);
}

bool TQButton::mouseDoubleUp(uint16_t button)
{
    // The double release goes where its press went.
    if ((getState() & kTQButtonStatePressWentElsewhere) != 0)
    {
        // The menu gets the first claim, and t_handled is its answer when menuDoubleUp returns
        // true.
        bool t_handled = false;
        if (menuDoubleUp(button, t_handled))
            return t_handled;
        if (m_entry_field != nullptr)
        {
            // Just this bit is cleared, since mouseDoubleDown sets no pressed bit on its way to
            // the field.
            setState(false, kTQButtonStatePressWentElsewhere);
            m_entry_field->setLastMouse(getLastMouseX(), getLastMouseY());
            return m_entry_field->mouseDoubleUp(button);
        }
    }
    return TQControl::mouseDoubleUp(button);
}

bool TQButton::keyUp(TQStringRef text, uint32_t key)
{
    if (m_entry_field != nullptr)
        return m_entry_field->keyUp(text, key);
    if (TQControl::keyUp(text, key))
        return true;
    // An open menu hears the releases of the keys it was given.
    return isMenuOpen() && menuKeyUp(text, key);
}

bool TQButton::selectEntryFieldText()
{
    if (m_entry_field == nullptr)
        return false;
    (void)m_entry_field->selectTextRange(0, TQFieldCountUnits(m_entry_field->getParagraphs()), true, true);
    return true;
}

bool TQButton::acceptsFirstFocus(TQControl *candidate)
{
    // The null test keeps a null candidate from matching a button that has no entry field.
    return candidate == this || (candidate != nullptr && candidate == m_entry_field);
}

// ---- the list menu ----

TQField *TQButtonListMenuField(TQStack *menu)
{
    // A list menu is recognised by its first control being a field. A null result tells the
    // callers below that the menu is made of buttons, or absent, and that they should leave it
    // alone.
    TQObject *t_first = menu != nullptr ? menu->getControls() : nullptr;
    return t_first != nullptr && t_first->getType() == kTQObjectTypeField ? static_cast<TQField *>(t_first)
                                                                           : nullptr;
}

bool TQButton::usesListMenu() const
{
    return m_menu_mode == kTQMenuModeCombobox ||
           (m_menu_mode == kTQMenuModeOption && g_lookandfeel == kTQLookAndFeelWindows95);
}

bool TQButton::buildListMenu()
{
    uindex_t t_length = TQStringGetLength(m_menu_text);
    // Lines are newlines plus one: three items have two newlines, and an empty text still counts
    // as one line.
    uint32_t t_lines = TQStringCountChar(m_menu_text, TQRange{0, t_length}, '\n', kTQStringCompareExact) + 1;
    uint16_t t_line_height = getEffectiveTextHeight();
    // With m_menu_lines at 5, eight lines scroll and five do not.
    bool t_scrolls = m_menu_lines < t_lines;
    setState(t_scrolls, kTQButtonStateListScrolls);
    // Five visible lines of 16 give 5 * 16 + 4 = 84. The product is 32 bits wide and is capped
    // next, so 48004 becomes 32767 rather than overflowing the 16-bit geometry.
    uint32_t t_height = (t_scrolls ? m_menu_lines : t_lines) * uint32_t(t_line_height) + 4;
    t_height = std::min<uint32_t>(t_height, 32767);
    TQField *t_list = new (std::nothrow) TQField;
    TQStack *t_stack = t_list != nullptr ? new (std::nothrow) TQStack : nullptr;
    // A failed field allocation leaves t_stack null too, so this one test covers both and keeps
    // setupComboField from running on null. Deleting a null pointer does nothing.
    if (t_stack == nullptr || !t_list->setupComboField(m_menu_text, t_line_height, t_scrolls))
    {
        delete t_list;
        delete t_stack;
        return false;
    }
    int16_t t_inset = g_lookandfeel == kTQLookAndFeelMotif ? 2 : 1;
    uint16_t t_width = getRect().width;
    // In a menu 120 by 84 with an inset of 1, the list covers 118 by 82, starting at 1, 1.
    t_list->setRect(TQRectangleInset(TQRectangle{0, 0, t_width, uint16_t(t_height)}, t_inset));
    t_stack->setOwner(this);
    t_stack->setBuiltMenu(true);
    TQControl *t_controls[1] = {t_list};
    if (t_stack->buildListMenu(t_controls, 1, t_width, uint16_t(t_height)) == nullptr)
    {
        // The field is deleted separately from the stack, so this path counts on a failed build
        // not having taken ownership of it.
        delete t_list;
        delete t_stack;
        return false;
    }
    if (g_dispatch != nullptr)
        g_dispatch->addMenuStack(t_stack);
    setMenuStack(t_stack);
    return true;
}

void TQButton::scrollListMenu(TQStack *list, int16_t y)
{
    TQField *t_list = TQButtonListMenuField(list);
    // Without the pressed bit the pointer is merely passing, not dragging, and the list stays
    // still.
    if (t_list == nullptr || (getState() & kTQControlStatePressed) == 0)
        return;
    // Dragged off the open list, it scrolls a line a move: up while the
    // pointer is above the box's bottom edge, else down.
    int32_t t_line = std::max<int32_t>(1, getEffectiveTextHeight());
    // For a box at y 100 and 20 high, 119 scrolls up and 120 scrolls down. The line step above is
    // at least 1, so a zero text height cannot stall it.
    bool t_up = y < int32_t(getRect().y) + int32_t(getRect().height);
    (void)t_list->vScrollBy(t_up ? -t_line : t_line, true);
}

bool TQButton::listMenuRelease(TQStack *list, TQPoint point, uint16_t button)
{
    TQField *t_list = TQButtonListMenuField(list);
    // The point is in the list's own coordinates, hence the rectangle at 0, 0. A release outside
    // it returns false, leaving the caller to decide what happens to the menu.
    if (t_list == nullptr || list->getOpenCount() == 0 ||
        !TQRectangleContainsPoint(TQRectangle{0, 0, list->getRect().width, list->getRect().height}, point.x, point.y))
        return false;
    if (!TQRectangleContainsPoint(t_list->getTextRect(), point.x, point.y))
    {
        // On the list's scroll bar or its frame: the menu stays.
        (void)list->mouseUp(button, false);
        return true;
    }
    // The line under the pointer is hilited first because pickFromMouse is given no line of its
    // own.
    t_list->hiliteLineAtPoint(point.x, point.y);
    return pickFromMouse(list, button);
}

bool TQButton::listMenuKeyDown(TQStack *list, uint32_t key)
{
    TQField *t_list = TQButtonListMenuField(list);
    if (t_list == nullptr)
        return false;
    // Lines count from 1, and 0 means that none is hilited.
    uint32_t t_line = t_list->getHilitedMenuLine();
    switch (key)
    {
    case kTQKeyUp:
        t_list->hiliteMenuLine(t_line > 1 ? t_line - 1 : 1);
        return true;
    case kTQKeyDown:
        t_list->hiliteMenuLine(t_line == 0 ? 1 : t_line + 1);
        return true;
    default:
        // Keys other than the two arrows are refused, so the caller can still act on them.
        return false;
    }
}
