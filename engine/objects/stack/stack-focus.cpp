// A stack window's small stateful services: keyboard focus, the cursor of
// the current tool, the menu bar, the window title and its opacity.

#include "engine/objects/stack/stack.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/render/redraw.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "foundation/string.h"

// The group chosen by updateMenubar for the focused stack. It refers to nothing when the stack's
// own menu bar is not to be used.
TQObjectHandle *g_menubar = nullptr;
// Shared by all stacks: beginIBeamCursor raises it and endIBeamCursor lowers it. After two begins
// and one end the I-beam still shows.
uint32_t g_ibeam_count = 0;

namespace
{

constexpr uint32_t kToolNone = 0;
constexpr uint32_t kToolBrush = 2;
constexpr uint32_t kToolBucket = 3;
constexpr uint32_t kToolDropper = 6;
constexpr uint32_t kToolEraser = 7;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPencil = 15;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolBrowser = 23;
constexpr uint32_t kToolSpray = 25;

// Numbers of the standard cursors, as passed to the driver's getStandardCursor. Image cursors use
// numbers from kTQImageCursorIdBase up, which is how setCursor tells the two apart.
constexpr uint32_t kCursorHidden = 0;
constexpr uint32_t kCursorArrow = 1;
constexpr uint32_t kCursorBrush = 2;
constexpr uint32_t kCursorSpray = 3;
constexpr uint32_t kCursorEraser = 4;
constexpr uint32_t kCursorBucket = 5;
constexpr uint32_t kCursorBrowse = 8;
constexpr uint32_t kCursorIBeam = 9;
constexpr uint32_t kCursorPencil = 11;
constexpr uint32_t kCursorDropper = 12;
constexpr uint32_t kCursorCross = 13;
constexpr uint32_t kCursorBusy = 14;
constexpr uint32_t kCursorHelp = 15;

// The states in which a stack does not ask for the input focus: focused
// already, and the opening, iconic and closing states.
constexpr uint32_t kNoInputFocusStates = kTQStackStateHasFocus | 0x4000 | kTQStackStateOpening |
                                         kTQStackStateIconic | kTQStackStateClosing;
// Menus are being edited.
constexpr uint32_t kTQStackStateEditMenus = 0x8000000;

// The lowest option bit set means the object may not be selected. No object at all counts as
// selectable.
bool MaySelect(const TQObject *object)
{
    return object == nullptr || (object->getOptionBits() & 0x1) == 0;
}

}  // namespace

uint8_t TQStackGetWindowOpacityByte(uint8_t stored)
{
    // The stored value is the opacity in percent (100 - blendLevel).
    uint32_t t_percent = stored > 100 ? 100 : stored;
    // Integer division rounds down: 50 percent gives 12750 / 100 = 127, and 100 percent gives 255.
    return uint8_t(t_percent * 255 / 100);
}

// ---- tools and cursors ----

uint32_t TQStack::chooseToolCursor() const
{
    // A local copy, because the tool may be replaced below for this window while the global tool
    // stays as it is.
    uint32_t t_tool = g_tool;
    // When the first control is a magnifier, the tool keeps its own cursor whatever the window
    // mode.
    if (m_controls == nullptr || m_controls->getType() != kTQObjectTypeMagnifier)
    {
        // Tested before the window mode, so the help cursor also shows in windows where the other
        // tools have no effect.
        if (t_tool == kToolHelp)
            return kCursorHelp;
        // Editing tools apply in toplevel windows only. Elsewhere, or with the pointer over a
        // stack that can't be selected, the cursor is chosen as if there were no tool.
        if (m_window_mode != kTQWindowModeToplevel || (t_tool == kToolPointer && !MaySelect(this)))
            t_tool = kToolNone;
    }
    // The paint tools' shapes come from images when there are some.
    TQImageCursorSlot t_slot;
    // The slot is filled in only when the first call succeeds, so the order of the two tests
    // matters.
    if (TQImageToolShapeSlot(t_tool, t_slot) && TQImageCursorGet(t_slot) != nullptr)
        return TQImageCursorId(t_slot);
    switch (t_tool)
    {
    case kToolBrush: return kCursorBrush;
    case kToolBucket: return kCursorBucket;
    case kToolDropper: return kCursorDropper;
    case kToolEraser: return kCursorEraser;
    case kToolHelp: return kCursorHelp;
    case kToolPencil: return kCursorPencil;
    case kToolPointer: return kCursorArrow;
    case kToolSpray: return kCursorSpray;
    case kToolNone:
    case kTQToolBrowse:
    case kToolBrowser:
        // The I-beam comes before a default cursor chosen by script.
        if (g_ibeam_count > 0)
            return kCursorIBeam;
        // A default cursor chosen by script is an image's.
        return TQImageCursorGet(kTQImageCursorDefault) != nullptr ? TQImageCursorId(kTQImageCursorDefault)
                                                                  : kCursorBrowse;
    default: return kCursorCross;
    }
}

// Busy comes first, then the script's cursor, then the one asked for.
uint32_t TQStack::resolveCursor(uint32_t cursor)
{
    if (g_busy)
        return kCursorBusy;
    // A cursor a script took from an image holds until the script ends.
    if (g_script_cursor != nullptr && g_script_cursor->isValid() && TQImageCursorGet(kTQImageCursorScript) != nullptr)
        return TQImageCursorId(kTQImageCursorScript);
    return cursor;
}

void TQStack::setCursor(uint32_t cursor, bool force)
{
    if (!hasWindow())
        return;
    uint32_t t_cursor = resolveCursor(cursor);
    // The resolved cursor is compared, not the requested one. While the engine is busy, requests
    // for different cursors all resolve to the busy one and reach the driver once.
    if (!force && t_cursor == m_window_cursor)
        return;
    // Recorded even when there is no driver to show it.
    m_window_cursor = t_cursor;
    if (g_ui_driver != nullptr)
        g_ui_driver->setCursor(m_window, t_cursor >= kTQImageCursorIdBase
                                             ? TQImageCursorGet(t_cursor - kTQImageCursorIdBase)
                                             : g_ui_driver->getStandardCursor(t_cursor));
}

void TQStack::resetCursor(bool force)
{
    setCursor(chooseToolCursor(), force);
}

void TQStack::beginIBeamCursor()
{
    if (getOpenCount() == 0)
        return;
    g_ibeam_count++;
    applyChosenCursor();
}

void TQStack::endIBeamCursor()
{
    if (getOpenCount() == 0)
        return;
    // The count is unsigned, so an end without a begin must not take it below zero, where it would
    // wrap and keep the I-beam on.
    if (g_ibeam_count > 0)
        g_ibeam_count--;
    applyChosenCursor();
}

void TQStack::applyChosenCursor()
{
    // A window shows the cursor at once; without one it is only kept.
    if (hasWindow())
        resetCursor(false);
    else
        m_window_cursor = resolveCursor(chooseToolCursor());
}

void TQStack::hideCursorIfUnderMouse()
{
    // The request still passes through resolveCursor, so a busy or script cursor stays visible
    // instead of being hidden.
    if (g_mouse_stack == this)
        setCursor(kCursorHidden, false);
}

void TQStackForgetStandardCursor(TQStack *stack)
{
    // Forgetting the recorded number makes the next unforced setCursor differ from it and reach
    // the driver again. Numbers of kTQStackStandardCursorCount and above are left alone.
    if (stack->m_window_cursor < kTQStackStandardCursorCount)
        stack->m_window_cursor = kTQStackNoCursor;
}

void TQStack::resetCursorAndEnter()
{
    // The cursor is set before the message goes out, and it is set even for an inactive stack,
    // which sends no message.
    resetCursor(false);
    if (isActive() && m_current_card != nullptr)
        (void)TQObjectSendMessage(m_current_card, kTQMouseEnterName, nullptr, true, false, false);
}

// ---- keyboard focus ----

void TQStack::setKeyboardFocus(TQObject *object)
{
    // The steps that hand the focus over start from the card's focus.
    if (getOpenCount() == 0)
        return;
    // These conditions guard only the request to the platform. The card's own focus is still moved
    // below when the window is hidden or already focused.
    if ((getFlags() & kTQObjectFlagVisible) != 0 && (getState() & kNoInputFocusStates) == 0 && hasWindow() &&
        g_ui_driver != nullptr)
    {
        g_ui_driver->setInputFocus(m_window);
        // Focus-out waiting from the request is handled here, before the card gives the focus to
        // the control.
        g_ui_driver->handlePendingFocusOut();
    }
    // Both types are checked first because the casts below are unchecked.
    if (object != nullptr && object->isControl() && m_current_card != nullptr &&
        m_current_card->getType() == kTQObjectTypeCard)
        static_cast<TQCard *>(m_current_card)->focusFirstControl(static_cast<TQControl *>(object));
    // The open-stack list notes activated windows on other platforms only.
}

// ---- the menu bar ----

void TQStack::updateMenubar()
{
    // Only an open stack with the focus decides the menu bar, and locked menus leave the present
    // choice in place.
    if (getOpenCount() == 0 || (getState() & kTQStackStateHasFocus) == 0 || g_lockmenus)
        return;
    // The help and editing tools give up the stack's own menu bar only when a valid default one
    // exists to take its place.
    bool t_default = g_defaultmenubar != nullptr && g_defaultmenubar->isValid();
    TQObject *t_group = nullptr;
    if (m_menubar == nullptr || TQStringIsEmpty(TQNameGetString(m_menubar)) ||
        ((getState() & kTQStackStateEditMenus) != 0 && m_window_mode <= kTQWindowModeSheet &&
         m_window_mode != kTQWindowModePalette))
        t_group = nullptr;
    else if (g_tool == kToolHelp && t_default)
        t_group = nullptr;
    else if (m_window_mode == kTQWindowModeToplevel &&
             !(g_tool == kTQToolBrowse || (g_tool == kToolPointer && !MaySelect(this))) &&
             t_default)
        t_group = nullptr;
    else
        t_group = const_cast<TQStack *>(this)->findObjectByName(kTQObjectTypeGroup, TQNameGetString(m_menubar));
    // The handle is assigned in every case, so a null group, including a name that matches no
    // group, replaces the previous choice before the driver updates.
    TQObjectHandleAssign(g_menubar, t_group);
    if (g_ui_driver != nullptr)
        g_ui_driver->updateMenuBar();
}

// ---- the window title ----

bool TQStack::composeWindowTitle(TQStringRef &r_title)
{
    // A label wins over the name, and with neither the base is the empty string.
    bool t_untitled = TQStringIsEmpty(m_label);
    TQStringRef t_base = !t_untitled ? m_label : getName() != nullptr ? TQNameGetString(getName()) : kTQEmptyString;
    if (m_editing != nullptr)
    {
        TQStringRef t_group = nullptr;
        if (!m_editing->getNameProperty(kTQPropertyShortName, false, t_group))
            return false;
        // Editing the group "Nav" in the stack "Main" gives: Main (background "Nav"). This form is
        // used with or without a label.
        bool t_made = TQStringFormat(r_title, "%@ (%s \"%@\")", t_base, "background", t_group);
        TQValueRelease(t_group);
        return t_made;
    }
    // Without a label, "Main" at card 2 of 3 becomes "Main (2) *" in a toplevel window and "Main
    // (2)" in a locked one. With a single card these are "Main *" and "Main".
    if (t_untitled && (m_window_mode == kTQWindowModeToplevel || m_window_mode == kTQWindowModeToplevelLocked))
    {
        uint32_t t_cards = 0, t_number = 0;
        (void)countObjects(kTQObjectTypeCard, nullptr, t_cards);
        (void)countObjects(kTQObjectTypeCard, m_current_card, t_number);
        if (m_window_mode == kTQWindowModeToplevel)
            return t_cards == 1 ? TQStringFormat(r_title, "%@ *", t_base)
                                : TQStringFormat(r_title, "%@ (%d) *", t_base, int(t_number));
        if (t_cards != 1)
            return TQStringFormat(r_title, "%@ (%d)", t_base, int(t_number));
    }
    // Retained so the caller releases the title the same way whether it was formatted here or is
    // the label or name itself.
    r_title = TQValueRetain(t_base);
    return true;
}

void TQStack::updateWindowTitle()
{
    // Leaving here, or when no title can be composed, keeps the stale flag set, so a later
    // applyPendingWindowChanges tries again.
    if (getOpenCount() == 0 || getName() == nullptr || !hasWindow())
        return;
    TQStringRef t_title = nullptr;
    if (!composeWindowTitle(t_title))
        return;
    // An unchanged title is not sent to the window, but the stale flag is cleared all the same.
    if (m_applied_title == nullptr || !TQStringIsEqualTo(t_title, m_applied_title, kTQStringCompareExact))
    {
        TQValueRelease(m_applied_title);
        m_applied_title = TQValueRetain(t_title);
        if (g_ui_driver != nullptr)
            g_ui_driver->setWindowTitle(m_window, t_title);
    }
    TQValueRelease(t_title);
    setState(false, kTQStackStateTitleStale);
}

// Only marks the title and asks for an update; composing waits for applyPendingWindowChanges, so
// several changes in between cost one title. Dropping the applied title makes the next update
// reach the window even if the text is the same.
void TQStack::invalidateTitle()
{
    setState(true, kTQStackStateTitleStale);
    TQValueRelease(m_applied_title);
    m_applied_title = nullptr;
    TQRedrawRequestUpdate();
}

void TQStack::applyPendingWindowChanges()
{
    releaseEffectSnapshot();
    if ((getState() & kTQStackStateTitleStale) != 0)
        updateWindowTitle();
    // Opacity is compared in percent with the value applied last, so the platform is called only
    // on a change.
    if (getOpacity() != m_previous_blend)
    {
        m_previous_blend = getOpacity();
        TQPlatformSetWindowOpacity(this, TQStackGetWindowOpacityByte(m_previous_blend));
    }
}
