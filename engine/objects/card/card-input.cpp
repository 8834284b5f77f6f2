// The card's share of its window's input: the pointer goes to the control
// that claims it (the mouse focus), keys to the control with the keyboard
// focus, and what nobody takes to the card's own script.

#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/field/field.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/player.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"

namespace
{

// While a drag crosses the engine's windows the card's pointer messages are
// the drag's.
TQNameRef DragName(TQNameRef during_drag, TQNameRef otherwise)
{
    // Asked anew for each message, so a drag that starts or ends between two moves changes the
    // name at once. Without a dispatch the ordinary name is used.
    return g_dispatch != nullptr && g_dispatch->isDragTarget() ? during_drag : otherwise;
}

// The state bit mouseUp looks at when no control has the focus: without it, and without a marquee,
// the release is refused. mouseMove forces it on during a press, so a release outside the card's
// rectangle still counts.
constexpr uint32_t kCardStateMouseWithin = 0x8000;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolButton = 4;
constexpr uint32_t kToolDropper = 6;
constexpr uint32_t kToolField = 8;
constexpr uint32_t kToolGraphic = 9;
constexpr uint32_t kToolImage = 11;
constexpr uint32_t kToolScrollbar = 21;
constexpr uint32_t kToolPlayer = 22;
constexpr uint32_t kToolText = 26;
constexpr uint32_t kModifierShift = 0x1;


// Everything but 1 and 2 answers "3", so callers must have ruled out other buttons first; both
// callers pass only 2 or 3.
TQStringRef ButtonText(uint16_t button)
{
    switch (button)
    {
    case 1:
        return TQSTR("1");
    case 2:
        return TQSTR("2");
    default:
        return TQSTR("3");
    }
}

// Groups pass the pointer among their children with group mouse routing;
// until then a group lets go as any control.
void LetGo(TQControl *control)
{
    control->mouseLeave();
}

void HideTooltip()
{
    if (TQTooltip *t_tooltip = TQTooltipGet())
        t_tooltip->hideText();
}

bool IsButtonDown(uint16_t button)
{
    // Button n is bit n - 1 of the mask, so button 3 tests 1 << 2 = 4. The range check comes first
    // because a shift by -1 or by 32 and more is undefined.
    return button >= 1 && button <= 32 && (g_button_mask & (1u << (button - 1))) != 0;
}

// The buttons whose release the card delivered itself because they came up
// while the press's handlers ran; their own release, still on its way,
// finds nothing left to do.
uint32_t s_released_early = 0;

// The tools that need an image under them. mouseDown uses this to decide whether a press on the
// bare card may create one.
bool IsPaintTool(uint32_t tool)
{
    switch (tool)
    {
    case kTQToolCodeBrush:
    case kTQToolCodeBucket:
    case kTQToolCodeCurve:
    case kTQToolCodeLine:
    case kTQToolCodeOval:
    case kTQToolCodePencil:
    case kTQToolCodePolygon:
    case kTQToolCodeRectangle:
    case kTQToolCodeRegularPolygon:
    case kTQToolCodeRoundRect:
    case kTQToolCodeSpray:
    case kToolText:
        return true;
    default:
        return false;
    }
}

// Looks only at the entries of the ring itself, so an image inside a group does not count. Null is
// an empty ring; entries whose object is gone are passed over.
bool HoldsImage(TQObjectRef *objects)
{
    for (TQObjectRef *t_entry = objects; t_entry != nullptr;)
    {
        if (TQObject *t_object = t_entry->getObject(); t_object != nullptr && t_object->getType() == kTQObjectTypeImage)
            return true;
        t_entry = t_entry->nextRef();
        if (t_entry == objects)
            break;
    }
    return false;
}

}  // namespace

// True only while deliverEarlyRelease calls mouseUp. The button's bit in s_released_early is
// already set by then, and without this flag mouseUp would swallow the very release being
// delivered.
bool g_synthesized_release = false;
// Lets the pointer tool go on to select although the card's mouseDown message was handled.
// mouseDown resets it when it goes on, so it serves one press.
bool g_select_anyway = false;

// Finds the control that claims the point, makes it the mouse focus and tells the old and new one
// about the change. With an editing tool a first pass looks for handles and group children; the
// second offers the move to each control in turn. False means nobody claimed the point.
bool TQCard::updateMouseFocus(int16_t x, int16_t y)
{
    if (m_objects == nullptr)
        return false;
    TQObjectRef *t_found = nullptr;
    // The head's previous is the last entry. Both passes run from there back to the head, so of
    // two overlapping controls the later one is asked first.
    TQObjectRef *t_entry = m_objects->prevRef();
    // A selected control's handle takes the point before whatever lies over
    // it, a selected child's inside a group too.
    if (getStackTool() != kTQToolBrowse)
        for (TQObjectRef *t_edit = t_entry;; t_edit = t_edit->prevRef())
        {
            TQControl *t_control = entryControl(t_edit);
            if (t_control != nullptr && t_control->getType() == kTQObjectTypeGroup &&
                static_cast<TQGroup *>(t_control)->findMouseChild(x, y, true))
            {
                m_mouse_focus = t_edit;
                return true;
            }
            if (t_control != nullptr && (t_control->getState() & kTQObjectStateSelected) != 0 &&
                t_control->handleAtPoint(x, y) != 0)
            {
                (void)t_control->mouseMove(x, y);
                t_found = t_edit;
                break;
            }
            if (t_edit == m_objects)
                break;
        }
    // Skipped when the first pass has already found a handle.
    while (t_found == nullptr)
    {
        TQControl *t_control = entryControl(t_entry);
        if (t_control != nullptr && t_control->mouseMove(x, y))
        {
            t_found = t_entry;
            break;
        }
        if (t_control != nullptr && t_entry == m_mouse_focus)
        {
            // The old mouse focus declined: let it go and look again.
            m_mouse_focus = nullptr;
            LetGo(t_control);
            // Letting go can change the ring, so the head is read again and the walk starts over
            // from the last entry. The focus was cleared beforehand, which keeps this branch from
            // being taken for the same entry a second time.
            if (m_objects == nullptr)
                return false;
            t_entry = m_objects->prevRef();
            continue;
        }
        if (t_entry == m_objects)
            break;
        t_entry = t_entry->prevRef();
    }
    if (t_found == nullptr)
        return false;
    TQObjectRef *t_old = m_mouse_focus;
    // The new focus is stored before the old control is told to leave, so whatever runs during the
    // leave already sees the new state.
    m_mouse_focus = t_found;
    if (t_old == t_found)
        return true;
    if (t_old != nullptr)
    {
        TQControl *t_old_control = entryControl(t_old);
        if (t_old_control != nullptr)
            LetGo(t_old_control);
    }
    // Read again rather than taken from t_found, because the old control's leave may have moved or
    // cleared the focus.
    TQControl *t_control = m_mouse_focus != nullptr ? entryControl(m_mouse_focus) : nullptr;
    if (t_control == nullptr || t_control->getType() == kTQObjectTypeGroup)
        return true;
    t_control->mouseEnter();
    // The first mouseMove reached the control before its mouseEnter, so the position is sent
    // again, unless entering has changed the focus.
    if (m_mouse_focus == t_found)
        (void)t_control->mouseMove(x, y);
    return true;
}

// True means a control or a running press took the move; false means it went to the card alone.
bool TQCard::mouseMove(int16_t x, int16_t y)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseMove(x, y);
    if (m_mouse_pressed != 0)
        setState(true, kCardStateMouseWithin);
    else
    {
        if (TQTooltip *t_tooltip = TQTooltipGet())
            t_tooltip->showAt(x, y, this);
        setState(TQRectangleContainsPoint(getRect(), x, y), kCardStateMouseWithin);
    }

    if (m_objects == nullptr)
    {
        m_mouse_focus = nullptr;
        (void)TQObjectSendMessageWithTwoIntegers(this, DragName(kTQDragMoveName, kTQMouseMoveName), x, y);
        return false;
    }
    TQControl *t_focus = m_mouse_focus != nullptr ? entryControl(m_mouse_focus) : nullptr;
    // During a press the pointer stays with the control that got it, wherever it goes, and no
    // other control is searched for as long as that one accepts the moves.
    if (m_mouse_pressed != 0)
    {
        if (t_focus != nullptr)
        {
            if (t_focus->mouseMove(x, y))
                return true;
            // The declined move may have changed the focus, so the entry is looked up again and
            // its control gets the move as well.
            t_focus = m_mouse_focus != nullptr ? entryControl(m_mouse_focus) : nullptr;
            if (t_focus != nullptr)
                (void)t_focus->mouseMove(x, y);
        }
        else
        {
            // The press began on the card itself: a marquee follows the pointer, and the script
            // gets a plain mouseMove.
            if (isDraggingMarquee())
                dragMarquee(x, y);
            (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
            return true;
        }
    }
    // With a button down this is reached only after the focused control declined the move. The
    // press is then over for the card and the focus is searched afresh.
    m_mouse_pressed = 0;
    if (updateMouseFocus(x, y))
        return true;
    HideTooltip();
    (void)TQObjectSendMessageWithTwoIntegers(this, DragName(kTQDragMoveName, kTQMouseMoveName), x, y);
    return false;
}

void TQCard::mouseLeave()
{
    HideTooltip();
    setState(false, kCardStateMouseWithin);
    TQControl *t_focus = m_mouse_focus != nullptr ? entryControl(m_mouse_focus) : nullptr;
    // While a button is held the focus is kept, so that the later release still finds its control
    // through mouseUp. The card's own leave message is sent only in this case or when no control
    // had the pointer.
    if (t_focus == nullptr || m_mouse_pressed != 0)
    {
        (void)TQObjectSendMessage(this, DragName(kTQDragLeaveName, kTQMouseLeaveName), nullptr, true, false, false);
        return;
    }
    m_mouse_focus = nullptr;
    LetGo(t_focus);
}

// A press goes to the focused control if there is one, otherwise the current tool decides. True
// means the press was used.
bool TQCard::mouseDown(uint16_t button)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseDown(button);
    HideTooltip();
    // Bits left from an earlier press would make mouseUp swallow this one's release.
    s_released_early = 0;
    // Set before any handler runs: deliverEarlyRelease takes a zero here afterwards as a sign that
    // the release has already come through.
    m_mouse_pressed = 1;
    uint32_t t_tool = getStackTool();
    TQControl *t_focus = m_mouse_focus != nullptr ? entryControl(m_mouse_focus) : nullptr;
    if (t_focus != nullptr)
    {
        t_focus->armStillDownTimer();
        if (!t_focus->mouseDown(button) && t_tool == kTQToolBrowse)
            (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1"));
        deliverEarlyRelease(button);
        return true;
    }
    // Starts the idle timer, whose handler in timer() sends mouseStillDown while the button stays
    // down over no control.
    if (handlesMessage(kTQMouseStillDownName) && g_ui_driver != nullptr && getHandle() != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), kTQIdleName, g_idlerate);
    if (button == 2 || button == 3)
    {
        (void)TQObjectSendMessageWithString(this, kTQMouseDownName, ButtonText(button));
        return false;
    }
    if (button != 1)
        return false;
    switch (t_tool)
    {
    case kTQToolBrowse:
    {
        if (TQStack *t_stack = getStackObject())
            g_open_stacks.noteActivatedWindow(t_stack->getWindow());
        focusOut();
        (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1"));
        deliverEarlyRelease(button);
        return true;
    }
    case kToolHelp:
        return true;
    case kToolPointer:
        // A script that handles the message keeps the press for itself and the selection stays as
        // it was, unless g_select_anyway is set.
        if (TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1")) == kTQMessageStatusHandled &&
            !g_select_anyway)
            return true;
        g_select_anyway = false;
        // With Shift held the existing selection is kept while the new marquee is drawn.
        if ((g_modifier_state & kModifierShift) == 0)
            g_selection_list.clear(true);
        beginMarquee(g_mouse_x, g_mouse_y);
        return true;
    case kToolButton:
        return createFromTemplate(g_template_button, g_mouse_x, g_mouse_y);
    case kToolField:
        return createFromTemplate(g_template_field, g_mouse_x, g_mouse_y);
    case kToolGraphic:
        return createFromTemplate(g_template_graphic, g_mouse_x, g_mouse_y);
    case kToolImage:
        return createFromTemplate(g_template_image, g_mouse_x, g_mouse_y);
    case kToolScrollbar:
        return createFromTemplate(g_template_scrollbar, g_mouse_x, g_mouse_y);
    case kToolPlayer:
        return createFromTemplate(g_template_player, g_mouse_x, g_mouse_y);
    case kToolDropper:
        if (TQImagePickScreenColor(getStackObject(), g_mouse_x, g_mouse_y, nullptr))
            (void)TQObjectSendMessage(this, kTQColorChangedName, nullptr, true, false, false);
        return true;
    default:
        // A card that already has an image of its own declines the press. Otherwise an image of
        // the card's size is made below, and it gets the position and then the press, so the first
        // stroke starts with the same click.
        if (!IsPaintTool(t_tool) || HoldsImage(m_objects))
            return false;
        if (TQControl *t_image = newPaintImage())
        {
            (void)t_image->mouseMove(g_mouse_x, g_mouse_y);
            (void)t_image->mouseDown(1);
        }
        return true;
    }
}

// Handlers run by mouseDown can last longer than the click. If the button is up by now, the press
// would stay open, so the card plays the release itself. A closed card gets none.
void TQCard::deliverEarlyRelease(uint16_t button)
{
    // Released while the handlers ran; a release already delivered through
    // them left nothing pressed.
    if (IsButtonDown(button) || m_mouse_pressed == 0 || getOpenCount() == 0)
        return;
    TQControl *t_focus = m_mouse_focus != nullptr ? entryControl(m_mouse_focus) : nullptr;
    // The release may run handlers that delete the control, so it is kept through a retained
    // handle and tested with isValid before it is used again.
    TQObjectHandle *t_focus_handle =
        t_focus != nullptr && t_focus->getHandle() != nullptr ? t_focus->getHandle()->retain() : nullptr;
    // Noted before the release is played, so that the real one is recognised when it arrives:
    // button 1 sets bit value 1, button 3 sets 4.
    if (button >= 1 && button <= 32)
        s_released_early |= 1u << (button - 1);
    g_synthesized_release = true;
    bool t_taken = mouseUp(button, false);
    g_synthesized_release = false;
    // The card's own route did not take the release, for instance because the focus was gone and
    // the pointer was off the card. The control that had the press then gets it directly.
    if (!t_taken && t_focus_handle != nullptr && t_focus_handle->isValid())
        (void)static_cast<TQControl *>(t_focus_handle->get())->mouseUp(button, false);
    if (t_focus_handle != nullptr)
        t_focus_handle->release();
}

TQControl *TQCard::newPaintImage()
{
    if (g_template_image == nullptr)
        return nullptr;
    // The size is set on the template itself and copied with it, so the template keeps the card's
    // rectangle afterwards.
    g_template_image->setRect(getRect());
    return placeFromTemplate(g_template_image);
}

// Copies the template into the card's stack: the stack gets the control, the card an entry
// referring to it. Null when there is no template or stack, or when copying fails.
TQControl *TQCard::placeFromTemplate(TQControl *source)
{
    TQStack *t_stack = getStackObject();
    if (source == nullptr || t_stack == nullptr)
        return nullptr;
    TQControl *t_control = source->clone(false, kTQCreationPlaceAsIs, false);
    if (t_control == nullptr)
        return nullptr;
    t_control->setId(t_stack->allocateObjectId());
    t_stack->appendControl(t_control);
    TQObjectRef *t_entry = addObject(t_control);
    if (t_entry == nullptr)
        return nullptr;
    // Makes the new control the mouse focus at once, so the moves and the release of the same
    // press reach it without a search.
    m_mouse_focus = t_entry;
    return t_control;
}

// The idle timer goes on only when t_rearm adds it again. It ends when the card is closed, another
// tool is chosen or no handler is left to call.
void TQCard::timer(TQNameRef message, TQParameter *parameters)
{
    if (!TQNameIsEqualToCaseless(message, kTQIdleName))
    {
        TQObject::timer(message, parameters);
        return;
    }
    if (getOpenCount() == 0)
        return;
    bool t_browse = getStackTool() == kTQToolBrowse;
    auto t_rearm = [this]() {
        if (g_ui_driver != nullptr && getHandle() != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), kTQIdleName, g_idlerate);
    };
    // A button is held over no control. mouseStillDown comes first, then idle if the card handles
    // it. If mouseStillDown fails, the error is reported and the ordinary idle step below follows.
    if (m_mouse_focus == nullptr && g_button_mask != 0 && t_browse)
    {
        if (TQObjectSendMessageIfHandled(this, kTQObjectHandlerMouseStillDown, kTQMouseStillDownName) !=
            kTQMessageStatusError)
        {
            if (handlesMessage(kTQIdleName) &&
                TQObjectSendMessage(this, kTQIdleName, parameters, true, true, false) == kTQMessageStatusError)
                reportExecutionError();
            t_rearm();
            return;
        }
        reportExecutionError();
    }
    // Also ends a timer that mouseDown started for mouseStillDown alone, once the button is up and
    // the card has no idle handler.
    if (!t_browse || !handlesMessage(kTQIdleName))
        return;
    if (TQObjectSendMessage(this, kTQIdleName, parameters, true, true, false) == kTQMessageStatusError)
        reportExecutionError();
    else
        t_rearm();
}

bool TQCard::createFromTemplate(TQControl *source, int16_t x, int16_t y)
{
    TQControl *t_control = placeFromTemplate(source);
    if (t_control == nullptr)
        return false;
    // The control is already the mouse focus here, so the drag begun at the press goes on with the
    // card's next moves.
    t_control->beginCreateDrag(x, y);
    return true;
}

// With release true the script gets mouseRelease in place of mouseUp. False means that nothing
// took the event.
bool TQCard::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseUp(button, release);
    uint32_t t_bit = button >= 1 && button <= 32 ? 1u << (button - 1) : 0;
    // The real release of a button already dealt with: its bit is cleared and no message is sent.
    // After an early release of button 1 the value is 1, and this call takes it back to 0. A
    // button outside 1 to 32 has no bit and never matches.
    if (!g_synthesized_release && (s_released_early & t_bit) != 0)
    {
        s_released_early &= ~t_bit;
        return true;
    }
    TQControl *t_focus = m_mouse_focus != nullptr ? entryControl(m_mouse_focus) : nullptr;
    if (t_focus != nullptr)
    {
        // Cleared before the control's handlers run. If this release comes in while the press's
        // handlers are still busy, deliverEarlyRelease then sees the press closed and adds no
        // second one.
        m_mouse_pressed = 0;
        return t_focus->mouseUp(button, release);
    }
    if ((getState() & kCardStateMouseWithin) == 0 && !isDraggingMarquee())
    {
        m_mouse_pressed = 0;
        return false;
    }
    uint32_t t_tool = getStackTool();
    if (button == 1)
    {
        endMarquee();
        // Only the browse and pointer tools pass button 1 on to the script, while buttons 2 and 3
        // are reported whatever the tool.
        if (t_tool == kTQToolBrowse || t_tool == kToolPointer)
            (void)TQObjectSendMessageWithString(this, release ? kTQMouseReleaseName : kTQMouseUpName,
                                                TQSTR("1"));
        else if (t_tool == kToolHelp)
            handleHelpKey();
    }
    else if (button == 2 || button == 3)
        (void)TQObjectSendMessageWithString(this, release ? kTQMouseReleaseName : kTQMouseUpName,
                                            ButtonText(button));
    m_mouse_pressed = 0;
    return true;
}

bool TQCard::keyDown(TQStringRef text, uint32_t key)
{
    HideTooltip();
    TQControl *t_focus = m_key_focus != nullptr ? entryControl(m_key_focus) : nullptr;
    // Only the browse tool lets a control take typing; with the others the key is handled as the
    // card's own, even if a field still has the keyboard focus.
    if (t_focus != nullptr && getStackTool() == kTQToolBrowse)
        return t_focus->keyDown(text, key);
    return TQObject::keyDown(text, key);
}

bool TQCard::keyUp(TQStringRef text, uint32_t key)
{
    TQControl *t_focus = m_key_focus != nullptr ? entryControl(m_key_focus) : nullptr;
    // The same test as in keyDown, so both halves of a keystroke go the same way while focus and
    // tool stay unchanged.
    if (t_focus != nullptr && getStackTool() == kTQToolBrowse)
        return t_focus->keyUp(text, key);
    return TQObject::keyUp(text, key);
}
