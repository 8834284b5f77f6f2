// The base object's focus test and its key messages: what a key means to
// scripts before any class adds its own keys.

#include "engine/objects/object/object.h"

#include "engine/objects/field/field-keys.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/string.h"

// The object a drag started from, replaced through TQObjectHandleAssign in dragStart. It is a
// handle, so the object may be gone by the time it is read.
TQObjectHandle *g_drag_source = nullptr;

namespace
{

// Bits of g_modifier_state, tested one by one, so several can be set together.
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierCommand = 0x2;
constexpr uint32_t kModifierOption = 0x4;

constexpr uint32_t kKeyBackspace = 0xFF08;
constexpr uint32_t kKeyTab = 0xFF09;
constexpr uint32_t kKeyReturn = 0xFF0D;
constexpr uint32_t kKeyEscape = 0xFF1B;
// The four arrows are consecutive codes in the order left, up, right, down. Up and right have no
// constant of their own and are written as kKeyLeft + 1 and + 2.
constexpr uint32_t kKeyLeft = 0xFF51;
constexpr uint32_t kKeyDown = 0xFF54;
constexpr uint32_t kKeyInsert = 0xFF63;
constexpr uint32_t kKeyEnter = 0xFF8D;
constexpr uint32_t kKeyF1 = 0xFFBE;
constexpr uint32_t kKeyF35 = 0xFFE0;
constexpr uint32_t kKeyDelete = 0xFFFF;
constexpr uint32_t kKeyCopy = 0x1004FF02;
constexpr uint32_t kKeyCut = 0x1004FF03;
constexpr uint32_t kKeyPaste = 0x1004FF04;
constexpr uint32_t kKeyUndo = 0x1004FF65;
constexpr uint32_t kKeyHelp = 0x1004FF6A;

bool Handled(TQMessageStatus status)
{
    // Any other status counts as unhandled, so the caller goes on to its next message or default
    // action.
    return status == kTQMessageStatusHandled;
}

bool SendText(TQObject *object, TQNameRef message, TQStringRef text)
{
    return Handled(TQObjectSendMessageWithString(object, message, text));
}

bool SendNumber(TQObject *object, TQNameRef message, long number)
{
    TQStringRef t_text = nullptr;
    // A number that cannot be formatted counts as unhandled too.
    if (!TQStringFormat(t_text, "%ld", number))
        return false;
    bool t_handled = SendText(object, message, t_text);
    TQValueRelease(t_text);
    return t_handled;
}

bool SendPlain(TQObject *object, TQNameRef message)
{
    return Handled(TQObjectSendMessage(object, message, nullptr, true, false, false));
}

// The named key's message and parameter; a null message for a key that
// sends none (insert without command or shift).
void NamedKeyMessage(uint32_t key, uint32_t modifiers, TQNameRef &r_message, TQStringRef &r_parameter)
{
    r_message = nullptr;
    r_parameter = nullptr;
    switch (key)
    {
    case kKeyBackspace:
        r_message = (modifiers & kModifierOption) != 0 ? kTQUndoKeyName : kTQBackspaceKeyName;
        break;
    case kKeyTab: r_message = kTQTabKeyName; break;
    case kKeyReturn: r_message = kTQReturnKeyName; break;
    case kKeyEscape: r_message = kTQEscapeKeyName; break;
    case kKeyLeft: r_message = kTQArrowKeyName; r_parameter = TQSTR("left"); break;
    case kKeyLeft + 1: r_message = kTQArrowKeyName; r_parameter = TQSTR("up"); break;
    case kKeyLeft + 2: r_message = kTQArrowKeyName; r_parameter = TQSTR("right"); break;
    case kKeyDown: r_message = kTQArrowKeyName; r_parameter = TQSTR("down"); break;
    case kKeyInsert:
        if ((modifiers & kModifierCommand) != 0)
            r_message = kTQCopyKeyName;
        else if ((modifiers & kModifierShift) != 0)
            r_message = kTQPasteKeyName;
        break;
    case kKeyEnter: r_message = kTQEnterKeyName; break;
    case kKeyDelete: r_message = (modifiers & kModifierShift) != 0 ? kTQCutKeyName : kTQDeleteKeyName; break;
    case kKeyCopy: r_message = kTQCopyKeyName; break;
    case kKeyCut: r_message = kTQCutKeyName; break;
    case kKeyPaste: r_message = kTQPasteKeyName; break;
    case kKeyUndo: r_message = kTQUndoKeyName; break;
    case kKeyHelp: r_message = kTQHelpName; break;
    default: break;
    }
}

bool IsNamedKey(uint32_t key)
{
    // Must list the same keys as the switch in NamedKeyMessage: keyDown uses this test to choose
    // between a named message and the text messages.
    return key == kKeyBackspace || key == kKeyTab || key == kKeyReturn || key == kKeyEscape ||
           (key >= kKeyLeft && key <= kKeyDown) || key == kKeyInsert || key == kKeyEnter || key == kKeyDelete ||
           key == kKeyCopy || key == kKeyCut || key == kKeyPaste || key == kKeyUndo || key == kKeyHelp;
}

}  // namespace

bool TQObject::focusNext(bool from_start)
{
    (void)from_start;
    TQStack *t_stack = getStackObject();
    // A hidden object still takes part while its stack shows invisible objects.
    bool t_shown = (m_flags & kTQObjectFlagVisible) != 0 || (t_stack != nullptr && t_stack->getShowInvisibles());
    // The base test answers whether this object itself could take the focus now; one that already
    // has it answers false.
    return (m_flags & kTQObjectFlagTraversalOn) != 0 && (m_state & kTQObjectStateFocused) == 0 && t_shown &&
           (m_flags & kTQObjectFlagDisabled) == 0;
}

bool TQObject::focusPrevious(bool from_start)
{
    // A qualified call, so the base test runs even when a class overrides focusNext.
    return TQObject::focusNext(from_start);
}

bool TQObject::keyDown(TQStringRef text, uint32_t key)
{
    // Read once and used throughout, although the messages sent below run scripts between the
    // tests.
    uint32_t t_modifiers = g_modifier_state;
    // The raw message goes out before any other; a script that handles it stops everything below,
    // accelerators and menu keys included.
    if (SendNumber(this, kTQRawKeyDownName, long(key)))
        return true;

    bool t_named = IsNamedKey(key);
    if (key >= kKeyF1 && key <= kKeyF35)
    {
        // Function keys are numbered from 1: 0xFFBE sends 1 and 0xFFBF sends 2.
        if (SendNumber(this, kTQFunctionKeyName, long(key - (kKeyF1 - 1))))
            return true;
        // F1 doubles as the help key when its function key message was not handled.
        if (key == kKeyF1 && SendText(this, kTQHelpName, text))
            return true;
    }
    else if (t_named)
    {
        TQNameRef t_message;
        TQStringRef t_parameter;
        NamedKeyMessage(key, t_modifiers, t_message, t_parameter);
        if (t_message != nullptr)
        {
            bool t_handled = t_parameter != nullptr ? SendText(this, t_message, t_parameter) : SendPlain(this, t_message);
            if (t_handled)
                return true;
        }
        if (key == kKeyTab)
        {
            // An unhandled tab moves the focus on the card.
            TQObject *t_card = getStackCurrentCard();
            // The focus move does not count as handling the key, so the tab goes on to the
            // accelerators and the open menu.
            if (t_card != nullptr)
                (void)((t_modifiers & kModifierShift) != 0 ? t_card->focusPrevious(false) : t_card->focusNext(false));
        }
    }

    // Function keys pass here too when their own message went unhandled.
    if (!t_named)
    {
        bool t_command = (t_modifiers & kModifierCommand) != 0, t_option = (t_modifiers & kModifierOption) != 0;
        TQStringRef t_message = nullptr;
        bool t_made;
        // Codes beyond Latin-1 are sent as decimal numbers, except those from 0xFF80 to 0xFFBD,
        // which go on to the character forms below. F2 with command held sends "65471".
        if (key > 0xFF && key < 0x01000000 && !(key >= 0xFF80 && key <= 0xFFBD))
            t_made = TQStringFormat(t_message, "%ld", long(key));
        else if (t_command)
            t_made = TQStringFormat(t_message, "%c", char(key & 0xFF));
        else
        {
            t_message = TQValueRetain(text);
            t_made = true;
        }
        bool t_handled = false;
        if (t_made)
        {
            // Command wins over option. Without either, the plain message carries the typed text
            // itself, and no message is sent when that text is empty.
            if (t_command)
                t_handled = SendText(this, kTQCommandKeyDownName, t_message);
            else if (t_option)
                t_handled = SendText(this, kTQOptionKeyDownName, t_message);
            else if (!TQStringIsEmpty(text))
                t_handled = SendText(this, kTQKeyDownName, text);
            TQValueRelease(t_message);
        }
        if (t_handled)
            return true;
    }

    // A plain character without command or option is never an accelerator.
    if ((key > 0xFF || (t_modifiers & (kModifierCommand | kModifierOption)) != 0) &&
        g_open_stacks.handleAccelerator(key))
        return true;

    // Emacs bindings give control's letters to editing.
    if ((t_modifiers & kModifierCommand) != 0 && TQStringGetLength(text) == 1 &&
        !*TQFieldGetInputSettings().emacs_key_bindings)
    {
        TQNameRef t_shortcut = nullptr;
        switch (TQStringGetCharAtIndex(text, 0))
        {
        case 'C': case 'c': t_shortcut = kTQCopyKeyName; break;
        case 'V': case 'v': t_shortcut = kTQPasteKeyName; break;
        case 'X': case 'x': t_shortcut = kTQCutKeyName; break;
        case 'Z': case 'z': t_shortcut = kTQUndoKeyName; break;
        default: break;
        }
        // When no script handles the shortcut message, the key is still offered to an open menu
        // below.
        if (t_shortcut != nullptr && SendPlain(this, t_shortcut))
            return true;
    }

    TQObject *t_menu = (m_state & kTQObjectStateMenuOpen) != 0 ? TQObjectGetOpenMenuStack() : nullptr;
    if (t_menu != nullptr)
    {
        if (key == kKeyEscape)
        {
            closeMenu(true, true);
            return true;
        }
        TQObject *t_item = nullptr;
        // Return, space and enter pick the current item; any other key has to match a mnemonic, or
        // the key is left unhandled and the menu stays open.
        if (key != kKeyReturn && key != 0x20 && key != kKeyEnter)
        {
            t_item = t_menu->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_menu)->findMnemonic(key)
                                                             : nullptr;
            if (t_item == nullptr)
                return false;
        }
        // The menu stack is let go first: the pick and the item's own
        // action run with the pointer free, and their scripts may delete
        // any of the three objects.
        const auto t_retain = [](TQObject *object) {
            return object != nullptr && object->getHandle() != nullptr ? object->getHandle()->retain() : nullptr;
        };
        TQObjectHandle *t_hold = t_retain(t_menu);
        TQObjectHandle *t_item_hold = t_retain(t_item);
        // Taken before closeMenu, since the plain pointers may dangle afterwards; each later step
        // asks its handle isValid before it uses the pointer. An object without a handle gives
        // null and has its step skipped.
        TQObjectHandle *t_self = t_retain(this);
        closeMenu(false, true);
        if (t_hold != nullptr && t_hold->isValid() && t_menu->getType() == kTQObjectTypeStack)
        {
            TQStringRef t_pick = nullptr;
            uint16_t t_number = 0;
            (void)static_cast<TQStack *>(t_menu)->menuPickFromKey(text, key, t_pick, t_number);
            if (t_pick != nullptr)
                TQValueRelease(t_pick);
        }
        if (t_item_hold != nullptr && t_item_hold->isValid())
            (void)t_item->activate(key);
        if (t_self != nullptr && t_self->isValid())
            (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, 1);
        for (TQObjectHandle *t_handle : {t_hold, t_item_hold, t_self})
            if (t_handle != nullptr)
                t_handle->release();
        // Nothing of this object may be read from here on, since a script may have deleted it.
        return true;
    }
    return false;
}

bool TQObject::keyUp(TQStringRef text, uint32_t key)
{
    if (SendNumber(this, kTQRawKeyUpName, long(key)))
        return true;
    // Empty text counts as character 0 and so sends no message, like the other control characters,
    // delete and the arrows.
    codepoint_t t_first = TQStringGetLength(text) != 0 ? TQStringGetCharAtIndex(text, 0) : 0;
    if (t_first < 0x20 || t_first == 0x7F || (key >= kKeyLeft && key <= kKeyDown))
        return false;
    return SendText(this, kTQKeyUpName, text);
}

void TQObject::dragStart()
{
    (void)TQObjectSendMessage(this, kTQDragStartName, nullptr, true, false, false);
    // Recorded after the message, so a script handling the drag start still finds the previous
    // source.
    TQObjectHandleAssign(g_drag_source, this);
}

void TQObject::handleHelpKey()
{
    (void)TQObjectSendMessage(this, kTQHelpName, nullptr, true, false, false);
    // The tool goes back to the previous one after the message, and the cursor is then brought in
    // line with it.
    g_tool = g_previous_tool;
    TQModeApplyStackCursor(getStackObject());
}

void TQObject::sendEditScript(TQValueRef extra)
{
    TQObject *t_card = getStackCurrentCard();
    TQStringRef t_id = nullptr;
    // The card is tested first, so with no card no id is made and there is nothing to release.
    if (t_card == nullptr || !getNameProperty(kTQPropertyLongId, false, t_id))
        return;
    if (extra != nullptr)
        (void)TQObjectSendMessageWithTwoStrings(t_card, kTQEditScriptName, t_id, extra);
    else
        (void)TQObjectSendMessageWithString(t_card, kTQEditScriptName, t_id);
    TQValueRelease(t_id);
}
