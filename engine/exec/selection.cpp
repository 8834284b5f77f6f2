/*
 * Turns script commands on objects, menu items and selections into calls on the objects concerned.
 * Enabling and hiliting come down to one property write, or for menu items to one shared change
 * function given the start of a text range. Selected objects live in g_selection_list, which the
 * select commands fill or clear and which copy and cut fall back on after the focused field and
 * the edited image. The evaluators answer with an empty string when there is no card to look at,
 * except when the script names an unsuitable object.
 */
#include "engine/exec/selection.h"
#include "engine/exec/field-clipboard.h"

#include "engine/objects/button/button-range-properties.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/field/field.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "foundation/string.h"

namespace
{


// A missing stack gives null just as a missing card would, so callers have only the card to test.
TQCard *CurrentCard(TQStack *stack)
{
    return stack != nullptr ? static_cast<TQCard *>(stack->getCurrentCard()) : nullptr;
}

void SelectedButtonOfCard(TQExecContext &ctxt, TQCard *card, bool background, int32_t family, TQStringRef &r_result)
{
    // No card means no selected button, which is an empty answer and not an error.
    if (card == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    // A family number beyond 16 bits names no family.
    if (family < 0 || family > 0xFFFF)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    // The range test above makes this narrowing exact. Without it a family of 65536 would wrap to
    // 0 and ask about a different family.
    if (!card->getSelectedButton(uint16_t(family), background, r_result))
        ctxt.status = kTQExecStatusError;
}

// An object not yet in a stack (id 0) counts as open.
bool IsOpen(TQObject *object)
{
    return object->getOpenCount() != 0 || object->getId() == 0;
}

// Returns null with the failure already set on the context, so callers just return. A wrong type
// only sets the status, while a closed button also records an error code.
TQButton *OpenButton(TQExecContext &ctxt, TQObject *object)
{
    if (object == nullptr || object->getType() != kTQObjectTypeButton)
    {
        ctxt.status = kTQExecStatusError;
        return nullptr;
    }
    if (!IsOpen(object))
    {
        ctxt.throwError(kTQExecErrorSelectClosedField);
        return nullptr;
    }
    return static_cast<TQButton *>(object);
}

}  // namespace

// The property holds the opposite of the command: enabling writes false to "disabled", and
// disabling writes true.
void TQInterfaceExecEnableObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id)
{
    (void)object->setBoolProperty(ctxt, part_id, kTQPropertyDisabled, false, false);
}

void TQInterfaceExecDisableObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id)
{
    (void)object->setBoolProperty(ctxt, part_id, kTQPropertyDisabled, false, true);
}

// Unlike "disabled", this property is written in the command's own sense, so true means hilited.
void TQInterfaceExecHiliteObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id)
{
    (void)object->setBoolProperty(ctxt, part_id, kTQPropertyHilite, false, true);
}

void TQInterfaceExecUnhiliteObject(TQExecContext &ctxt, TQObject *object, uint32_t part_id)
{
    (void)object->setBoolProperty(ctxt, part_id, kTQPropertyHilite, false, false);
}

// Only the range's start picks the item; its end is not passed on, so a range across several lines
// changes one item.
void TQInterfaceExecEnableMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range)
{
    TQButtonChangeMenuItem(ctxt, range.object, range.part_id, range.start, TQMenuItemChange::kEnable);
}

void TQInterfaceExecDisableMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range)
{
    TQButtonChangeMenuItem(ctxt, range.object, range.part_id, range.start, TQMenuItemChange::kDisable);
}

void TQInterfaceExecHiliteMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range)
{
    TQButtonChangeMenuItem(ctxt, range.object, range.part_id, range.start, TQMenuItemChange::kHilite);
}

void TQInterfaceExecUnhiliteMenuItem(TQExecContext &ctxt, const TQObjectTextRange &range)
{
    TQButtonChangeMenuItem(ctxt, range.object, range.part_id, range.start, TQMenuItemChange::kUnhilite);
}

void TQInterfaceExecSelectAllTextOfButton(TQExecContext &ctxt, TQObject *object, uint32_t)
{
    TQButton *t_button = OpenButton(ctxt, object);
    // A true from selectEntryFieldText means the text was selected there, and no menu item is
    // picked.
    if (t_button == nullptr || t_button->selectEntryFieldText())
        return;
    // Items count from 1, and a button with empty text has no first item to pick.
    if (!TQStringIsEmpty(t_button->getMenuText()))
        t_button->pickMenuItem(1);
}

void TQInterfaceExecSelectTextOfButton(TQExecContext &ctxt, uint32_t, const TQObjectTextRange &range)
{
    TQButton *t_button = OpenButton(ctxt, range.object);
    if (t_button == nullptr || t_button->selectEntryFieldText())
        return;
    TQStringRef t_text = t_button->getMenuText();
    uindex_t t_length = TQStringGetLength(t_text);
    // A start beyond the text is pulled back to its length, so the count below stays inside the
    // string and the last line is chosen.
    uindex_t t_before = range.start < t_length ? range.start : t_length;
    // The item number is one more than the line ends before the start. In "a\nb\nc" a start of 4
    // has two before it, which gives item 3, the line "c".
    uint32_t t_item = TQStringCountChar(t_text, TQRange{0, t_before}, '\n', kTQStringCompareExact) + 1;
    // Capped before the cast, since item 65536 would otherwise wrap to 0.
    t_button->pickMenuItem(uint16_t(t_item > 0xFFFF ? 0xFFFF : t_item));
}

void TQInterfaceEvalControlAtLoc(TQExecContext &ctxt, TQPoint point, TQStringRef &r_result)
{
    TQCard *t_card = CurrentCard(TQStackGetDefault());
    TQObject *t_found = t_card != nullptr ? t_card->getControlAtPoint(point.x, point.y) : nullptr;
    // The hit test can return the card itself, which is not a control and so counts as nothing
    // found.
    if (t_found == nullptr || t_found == t_card)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    int32_t t_layer = 0;
    // A control on layer 3 gives "control 3". Failing to read the layer or to build the text both
    // set the error status.
    if (!t_found->getIntProperty(ctxt, 0, kTQPropertyLayer, false, t_layer) || !TQStringFormat(r_result, "control %d", t_layer))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalControlAtScreenLoc(TQExecContext &ctxt, TQPoint point, TQStringRef &r_result)
{
    // Without a driver no window can be found, and the answer is empty.
    TQStack *t_stack = g_ui_driver != nullptr ? g_ui_driver->getWindowAtPoint(point.x, point.y) : nullptr;
    TQCard *t_card = CurrentCard(t_stack);
    if (t_card == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    // The point goes from screen to window to card coordinates. For a window at 100,50 the screen
    // point 130,90 becomes 30,40, which the stack then maps to its card.
    TQPoint t_window{int16_t(point.x - t_stack->getRect().x), int16_t(point.y - t_stack->getRect().y)};
    TQPoint t_at = t_stack->windowPointToCardPoint(t_window);
    TQObject *t_found = t_card->getControlAtPoint(t_at.x, t_at.y);
    // Empty card space answers with the card's own id here, where TQInterfaceEvalControlAtLoc
    // gives empty.
    if (t_found == nullptr)
        t_found = t_card;
    if (!t_found->getStringProperty(ctxt, 0, kTQPropertyLongId, false, r_result))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalSelectedButton(TQExecContext &ctxt, bool background, int32_t family, TQStringRef &r_result)
{
    SelectedButtonOfCard(ctxt, CurrentCard(TQStackGetDefault()), background, family, r_result);
}

void TQInterfaceEvalSelectedButtonOfObject(TQExecContext &ctxt, bool background, int32_t family, TQObject *object,
                                           uint32_t, TQStringRef &r_result)
{
    TQCard *t_card = nullptr;
    if (object != nullptr && object->getType() == kTQObjectTypeCard)
        t_card = static_cast<TQCard *>(object);
    else if (object != nullptr && object->getType() == kTQObjectTypeStack)
        t_card = CurrentCard(static_cast<TQStack *>(object));
    // Reached with null for no object, for any type other than card or stack, and for a stack
    // without a current card; all of them throw.
    if (t_card == nullptr)
    {
        ctxt.throwError(kTQExecErrorSelectedButtonBadObject);
        return;
    }
    SelectedButtonOfCard(ctxt, t_card, background, family, r_result);
}

void TQInterfaceExecSelectEmpty(TQExecContext &)
{
    // The object selection is cleared first, and that happens even when no field is active.
    g_selection_list.clear(true);
    TQField *t_field = TQFieldGetActive();
    if (t_field == nullptr)
        return;
    // The field may be gone once unfocusText returns. The retained handle outlives it, and its
    // isValid() tells whether t_field may still be used.
    TQObjectHandle *t_keep = t_field->getHandle() != nullptr ? t_field->getHandle()->retain() : nullptr;
    t_field->unfocusText(true, true);
    // Its card takes the key focus away too, so no caret stays.
    if (t_keep != nullptr && t_keep->isValid())
    {
        TQStack *t_stack = t_field->getStackObject();
        if (TQCard *t_card = CurrentCard(t_stack))
            t_card->focusOut();
    }
    if (t_keep != nullptr)
        t_keep->release();
}

void TQInterfaceExecSelectObjects(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count)
{
    // The old selection is cleared only when the first usable object turns up. If all the objects
    // are null or closed, it stays as it was.
    bool t_cleared = false;
    for (uint32_t i = 0; i < count; i++)
    {
        TQObject *t_object = objects[i].object;
        if (t_object == nullptr)
            continue;
        if (!IsOpen(t_object))
        {
            ctxt.throwError(kTQExecErrorSelectClosedField);
            continue;
        }
        if (!t_cleared)
        {
            // A new selection replaces the old even while pastes hold it.
            bool t_locked = g_selection_list.isLocked();
            g_selection_list.setLocked(false);
            g_selection_list.clear(false);
            // The lock goes back to its earlier state before anything is added, so it is lifted
            // for the clearing alone.
            g_selection_list.setLocked(t_locked);
            t_cleared = true;
        }
        g_selection_list.add(t_object, i + 1 == count);
    }
}

namespace
{

// Copying or cutting nothing is no failure in itself. A missing error list counts as no errors.
void FailAfterAnError(TQExecContext &ctxt)
{
    if (TQExecErrors != nullptr && !TQExecErrors->isEmpty())
        ctxt.status = kTQExecStatusError;
}

}  // namespace

void TQInterfaceExecCopySelection(TQExecContext &ctxt)
{
    if (TQInterfaceCopySelectedTextOfFocusedField(false))
        return;
    // An edited image ends the search whatever copyImage returns, so selected objects are not
    // copied in its place.
    if (TQImage *t_image = TQImageGetEdited())
    {
        (void)t_image->copyImage();
        return;
    }
    if (!g_selection_list.copy())
        FailAfterAnError(ctxt);
}

void TQInterfaceExecCutSelection(TQExecContext &ctxt)
{
    // The argument true makes the same call cut the text where the copy command passes false. The
    // order of the fallbacks matches that command, so both act on the same target.
    if (TQInterfaceCopySelectedTextOfFocusedField(true))
        return;
    if (TQImage *t_image = TQImageGetEdited())
    {
        (void)t_image->cutImage();
        return;
    }
    if (!g_selection_list.cut())
        FailAfterAnError(ctxt);
}
