#include "engine/exec/interface-functions.h"
#include "engine/exec/input-simulation.h"

#include "engine/exec/field-selection.h"
#include "engine/objects/field/field.h"

#include "engine/exec/object-sources.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/object-moves.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/exec-context.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace
{


void Empty(TQStringRef &r_result)
{
    r_result = TQValueRetain(kTQEmptyString);
}

void Format(TQExecContext &ctxt, TQStringRef &r_result, const char *format, int32_t x, int32_t y)
{
    if (!TQStringFormat(r_result, format, x, y))
        ctxt.status = kTQExecStatusError;
}

void UpOrDown(bool down, TQNameRef &r_result)
{
    TQNameRef t_name = down ? kTQDownName : kTQUpName;
    if (t_name != nullptr)
        r_result = TQValueRetain(t_name);
    else if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(down ? "down" : "up"), down ? 4 : 2,
                                          r_result))
        r_result = nullptr;
}

uint32_t DriverModifiers()
{
    return g_ui_driver != nullptr ? g_ui_driver->queryModifiers() : 0;
}

// A stack the event state holds, when it is still there.
TQStack *LiveStack(TQStack *stack)
{
    return stack != nullptr && TQEventGetStackSeam().stack_is_alive(stack) ? stack : nullptr;
}

void StackName(TQExecContext &ctxt, TQStack *stack, uint32_t form, TQStringRef &r_result)
{
    if (stack == nullptr)
        return Empty(r_result);
    if (!stack->getNameProperty(form, false, r_result))
        ctxt.status = kTQExecStatusError;
}

TQPoint MapPoint(TQStack *stack, TQPoint point, bool to_screen)
{
    if (stack == nullptr)
        return point;
    TQRectangle t_rect{point.x, point.y, 0, 0};
    t_rect = to_screen ? stack->cardRectToGlobalRect(t_rect) : stack->globalRectToCardRect(t_rect);
    return TQPoint{t_rect.x, t_rect.y};
}

// The driver's pointer in the default stack's card coordinates.
TQPoint MouseOnDefaultCard()
{
    TQPoint t_screen{0, 0};
    if (g_ui_driver != nullptr)
        g_ui_driver->queryMouse(t_screen.x, t_screen.y);
    return MapPoint(TQStackGetDefault(), t_screen, false);
}


// The forms asked of an object: fields and buttons answer through their own
// text operations, which come with those classes.
void SelectionOf(TQExecContext &ctxt, TQObject *object, TQStringRef &)
{
    int32_t t_type = object != nullptr ? object->getType() : kTQObjectTypeNone;
    if (t_type != kTQObjectTypeField && t_type != kTQObjectTypeButton)
    {
        ctxt.throwError(kTQExecErrorSelectionBadObject);
        return;
    }
    ctxt.status = kTQExecStatusError;
}

}  // namespace

// ---- the last click ----

void TQInterfaceEvalClickH(TQExecContext &, int32_t &r_result)
{
    r_result = g_click_x;
}

void TQInterfaceEvalClickV(TQExecContext &, int32_t &r_result)
{
    r_result = g_click_y;
}

void TQInterfaceEvalClickLoc(TQExecContext &ctxt, TQStringRef &r_result)
{
    Format(ctxt, r_result, "%d,%d", g_click_x, g_click_y);
}

void TQInterfaceEvalClickChar(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeClick(ctxt, TQFieldClickUnit::kChar, TQFieldSelectionForm::kText, r_result);
}

void TQInterfaceEvalClickText(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeClick(ctxt, TQFieldClickUnit::kWord, TQFieldSelectionForm::kText, r_result);
}

void TQInterfaceEvalClickCharChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeClick(ctxt, TQFieldClickUnit::kChar, TQFieldSelectionForm::kChunk, r_result);
}

void TQInterfaceEvalClickChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeClick(ctxt, TQFieldClickUnit::kWord, TQFieldSelectionForm::kChunk, r_result);
}

void TQInterfaceEvalClickLine(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeClick(ctxt, TQFieldClickUnit::kLine, TQFieldSelectionForm::kLine, r_result);
}

void TQInterfaceEvalClickField(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeClick(ctxt, TQFieldClickUnit::kChar, TQFieldSelectionForm::kField, r_result);
}

void TQInterfaceEvalClickStack(TQExecContext &ctxt, TQStringRef &r_result)
{
    StackName(ctxt, LiveStack(g_click_stack), kTQPropertyLongName, r_result);
}

// ---- the mouse ----

void TQInterfaceEvalMouseH(TQExecContext &, int32_t &r_result)
{
    r_result = MouseOnDefaultCard().x;
}

void TQInterfaceEvalMouseV(TQExecContext &, int32_t &r_result)
{
    r_result = MouseOnDefaultCard().y;
}

void TQInterfaceEvalMouseLoc(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQPoint t_point = MouseOnDefaultCard();
    Format(ctxt, r_result, "%d,%d", t_point.x, t_point.y);
}

void TQInterfaceEvalMouseChar(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeMouse(ctxt, TQFieldClickUnit::kChar, TQFieldSelectionForm::kText, r_result);
}

void TQInterfaceEvalMouseText(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeMouse(ctxt, TQFieldClickUnit::kWord, TQFieldSelectionForm::kText, r_result);
}

void TQInterfaceEvalMouseCharChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeMouse(ctxt, TQFieldClickUnit::kChar, TQFieldSelectionForm::kChunk, r_result);
}

void TQInterfaceEvalMouseChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeMouse(ctxt, TQFieldClickUnit::kWord, TQFieldSelectionForm::kChunk, r_result);
}

void TQInterfaceEvalMouseLine(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeMouse(ctxt, TQFieldClickUnit::kLine, TQFieldSelectionForm::kLine, r_result);
}

void TQInterfaceEvalMouseControl(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQControl *t_control = TQGetMouseControl();
    if (t_control == nullptr)
        return Empty(r_result);
    uint32_t t_layer = 0;
    if (!t_control->getUIntProperty(ctxt, 0, kTQPropertyLayer, false, t_layer))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    Format(ctxt, r_result, "control %d", int32_t(t_layer), 0);
}

void TQInterfaceEvalMouseStack(TQExecContext &ctxt, TQStringRef &r_result)
{
    StackName(ctxt, LiveStack(g_mouse_stack), kTQPropertyShortName, r_result);
}

void TQInterfaceEvalMouse(TQExecContext &ctxt, uint32_t button, TQNameRef &r_result)
{
    bool t_aborted = false;
    bool t_down;
    // A simulated click or drag holds the button the script pressed.
    if (g_simulating_input)
        t_down = (g_button_mask & (button == 0 ? 0x1Fu : button <= 32 ? 1u << (button - 1) : 0u)) != 0;
    else
        t_down = g_ui_driver != nullptr && g_ui_driver->getMouseButtonState(uint16_t(button), t_aborted);
    if (t_aborted)
    {
        ctxt.throwError(kTQExecErrorInterrupted);
        return;
    }
    UpOrDown(t_down, r_result);
}

void TQInterfaceEvalMouseClick(TQExecContext &ctxt, bool &r_result)
{
    bool t_aborted = false;
    r_result = g_ui_driver != nullptr && g_ui_driver->getMouseClick(0, t_aborted);
    if (t_aborted)
        ctxt.throwError(kTQExecErrorInterrupted);
}

// ---- the last find and the selection ----

void TQInterfaceEvalFoundChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeFound(ctxt, TQFieldSelectionForm::kChunk, r_result);
}

void TQInterfaceEvalFoundText(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeFound(ctxt, TQFieldSelectionForm::kText, r_result);
}

void TQInterfaceEvalFoundLine(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeFound(ctxt, TQFieldSelectionForm::kLine, r_result);
}

void TQInterfaceEvalFoundField(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeFound(ctxt, TQFieldSelectionForm::kField, r_result);
}

void TQInterfaceEvalFoundLoc(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeFound(ctxt, TQFieldSelectionForm::kLoc, r_result);
}

void TQInterfaceEvalSelectedChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    // A combo box's entry field speaks for its button's chosen line.
    TQField *t_active = TQFieldGetActive();
    TQObject *t_owner = t_active != nullptr ? t_active->getOwner() : nullptr;
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeButton &&
        static_cast<TQButton *>(t_owner)->getEntryField() == t_active)
    {
        if (!static_cast<TQButton *>(t_owner)->getSelectedChunk(ctxt, r_result))
            ctxt.status = kTQExecStatusError;
        return;
    }
    TQFieldDescribeSelection(ctxt, TQFieldGetActive(), TQFieldSelectionForm::kChunk, r_result);
}

void TQInterfaceEvalSelectedLine(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeSelection(ctxt, TQFieldGetActive(), TQFieldSelectionForm::kLine, r_result);
}

void TQInterfaceEvalSelectedText(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeSelection(ctxt, TQFieldGetActive(), TQFieldSelectionForm::kText, r_result);
}

void TQInterfaceEvalSelectedLoc(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeSelection(ctxt, TQFieldGetActive(), TQFieldSelectionForm::kLoc, r_result);
}

void TQInterfaceEvalSelectedChunkOf(TQExecContext &ctxt, TQObject *object, uint32_t, TQStringRef &r_result)
{
    if (object != nullptr && object->getType() == kTQObjectTypeField)
        return TQFieldDescribeSelection(ctxt, static_cast<TQField *>(object), TQFieldSelectionForm::kChunk, r_result);
    if (object != nullptr && object->getType() == kTQObjectTypeButton)
    {
        TQButton *t_button = static_cast<TQButton *>(object);
        if (!t_button->getSelectedChunk(ctxt, r_result))
            ctxt.status = kTQExecStatusError;
        return;
    }
    SelectionOf(ctxt, object, r_result);
}

void TQInterfaceEvalSelectedLineOf(TQExecContext &ctxt, TQObject *object, uint32_t, TQStringRef &r_result)
{
    if (object != nullptr && object->getType() == kTQObjectTypeField)
        return TQFieldDescribeSelection(ctxt, static_cast<TQField *>(object), TQFieldSelectionForm::kLine, r_result);
    if (object != nullptr && object->getType() == kTQObjectTypeButton)
    {
        TQButton *t_button = static_cast<TQButton *>(object);
        if (!t_button->getSelectedLine(ctxt, r_result))
            ctxt.status = kTQExecStatusError;
        return;
    }
    SelectionOf(ctxt, object, r_result);
}

void TQInterfaceEvalSelectedTextOf(TQExecContext &ctxt, TQObject *object, uint32_t, TQStringRef &r_result)
{
    if (object != nullptr && object->getType() == kTQObjectTypeField)
        return TQFieldDescribeSelection(ctxt, static_cast<TQField *>(object), TQFieldSelectionForm::kText, r_result);
    if (object != nullptr && object->getType() == kTQObjectTypeButton)
    {
        TQButton *t_button = static_cast<TQButton *>(object);
        if (!t_button->getSelectedText(r_result))
            ctxt.status = kTQExecStatusError;
        return;
    }
    SelectionOf(ctxt, object, r_result);
}

void TQInterfaceEvalSelectedLocOf(TQExecContext &ctxt, TQObject *object, uint32_t, TQStringRef &r_result)
{
    if (object != nullptr && object->getType() == kTQObjectTypeField)
        return TQFieldDescribeSelection(ctxt, static_cast<TQField *>(object), TQFieldSelectionForm::kLoc, r_result);
    SelectionOf(ctxt, object, r_result);
}

void TQInterfaceEvalSelectedField(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQFieldDescribeSelection(ctxt, TQFieldGetActive(), TQFieldSelectionForm::kField, r_result);
}

// The image being painted as "image N"; empty when there is none.
void TQInterfaceEvalSelectedImage(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQImage *t_image = TQImageGetEdited();
    uint32_t t_number = 0;
    if (t_image == nullptr || !t_image->getUIntProperty(ctxt, 0, kTQPropertyNumber, false, t_number))
        return Empty(r_result);
    Format(ctxt, r_result, "image %d", int32_t(t_number), 0);
}

// The long ids of the selected objects, one a line.
void TQInterfaceEvalSelectedObject(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (!g_selection_list.copyLongIds(r_result))
    {
        Empty(r_result);
        ctxt.throwError(kTQExecErrorOutOfMemory);
    }
}

void TQInterfaceEvalMouseColor(TQExecContext &, TQColor &r_result)
{
    r_result = TQColor{0, 0, 0};
    if (g_ui_driver == nullptr)
        return;
    int16_t t_x = 0;
    int16_t t_y = 0;
    g_ui_driver->queryMouse(t_x, t_y);
    TQImageBitmap *t_bitmap = g_ui_driver->snapshot(TQRectangle{t_x, t_y, 1, 1}, 0);
    if (t_bitmap == nullptr)
        return;
    if (t_bitmap->width != 0 && t_bitmap->height != 0 && t_bitmap->pixels != nullptr)
    {
        uint32_t t_pixel = t_bitmap->pixels[0];
        r_result = TQColor{uint16_t(((t_pixel >> 16) & 0xFF) * 257), uint16_t(((t_pixel >> 8) & 0xFF) * 257),
                           uint16_t((t_pixel & 0xFF) * 257)};
    }
    TQImageBitmapDestroy(t_bitmap);
}

// ---- the screen ----

void TQInterfaceEvalScreenColors(TQExecContext &, double &r_result)
{
    uint16_t t_depth = g_ui_driver != nullptr ? g_ui_driver->getDepth() : 0;
    double t_colors = 1;
    for (uint16_t i = 0; i < t_depth; i++)
        t_colors *= 2;
    r_result = t_colors;
}

void TQInterfaceEvalScreenDepth(TQExecContext &, int32_t &r_result)
{
    r_result = g_ui_driver != nullptr ? g_ui_driver->getDepth() : 0;
}

void TQInterfaceEvalScreenName(TQExecContext &, TQNameRef &r_result)
{
    r_result = TQValueRetain(g_ui_driver != nullptr ? g_ui_driver->getDisplayName() : kTQEmptyName);
}

void TQInterfaceEvalScreenRect(TQExecContext &ctxt, bool plural, TQStringRef &r_result)
{
    if (plural)
        return TQInterfaceGetScreenRects(ctxt, false, false, r_result);
    TQRectangle t_rect;
    TQInterfaceGetScreenRect(ctxt, false, false, t_rect);
    if (!TQStringFormat(r_result, "%d,%d,%d,%d", t_rect.x, t_rect.y, t_rect.x + t_rect.width,
                        t_rect.y + t_rect.height))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalScreenLoc(TQExecContext &ctxt, TQStringRef &r_result)
{
    const TQDisplay *t_displays = nullptr;
    if (g_ui_driver == nullptr || g_ui_driver->getDisplays(false, t_displays) == 0)
        return Format(ctxt, r_result, "%d,%d", 0, 0);
    const TQRectangle &t_rect = t_displays[0].viewport;
    Format(ctxt, r_result, "%d,%d", t_rect.x + t_rect.width / 2, t_rect.y + t_rect.height / 2);
}

void TQInterfaceEvalColorNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (g_ui_driver == nullptr || !g_ui_driver->listColorNames(r_result))
        ctxt.status = kTQExecStatusError;
}

// ---- the keyboard ----

void TQInterfaceEvalCapsLockKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((DriverModifiers() & kTQKeyStateCapsLock) != 0, r_result);
}

void TQInterfaceEvalCommandKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((DriverModifiers() & kTQKeyStateCommand) != 0, r_result);
}

void TQInterfaceEvalControlKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((DriverModifiers() & kTQKeyStateCommand) != 0, r_result);
}

void TQInterfaceEvalOptionKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((DriverModifiers() & kTQKeyStateOption) != 0, r_result);
}

void TQInterfaceEvalShiftKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((DriverModifiers() & kTQKeyStateShift) != 0, r_result);
}

void TQInterfaceEvalEventCapsLockKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((g_modifier_state & kTQKeyStateCapsLock) != 0, r_result);
}

void TQInterfaceEvalEventCommandKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((g_modifier_state & kTQKeyStateCommand) != 0, r_result);
}

void TQInterfaceEvalEventControlKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((g_modifier_state & kTQKeyStateCommand) != 0, r_result);
}

void TQInterfaceEvalEventOptionKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((g_modifier_state & kTQKeyStateOption) != 0, r_result);
}

void TQInterfaceEvalEventShiftKey(TQExecContext &, TQNameRef &r_result)
{
    UpOrDown((g_modifier_state & kTQKeyStateShift) != 0, r_result);
}

void TQInterfaceEvalKeysDown(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQListRef t_keys = nullptr;
    if (g_ui_driver == nullptr || !g_ui_driver->getKeysDown(t_keys))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (!TQListCopyAsStringAndRelease(t_keys, r_result))
    {
        TQValueRelease(t_keys);
        ctxt.status = kTQExecStatusError;
    }
}

void TQInterfaceEvalFocusedObject(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQObject *t_stack = g_focused_stack != nullptr ? g_focused_stack->get() : nullptr;
    TQObject *t_card = t_stack != nullptr && t_stack->getType() == kTQObjectTypeStack
                           ? static_cast<TQStack *>(t_stack)->getCurrentCard()
                           : nullptr;
    if (t_card == nullptr)
        return Empty(r_result);
    TQObject *t_focused = static_cast<TQCard *>(t_card)->getKeyFocusedControl();
    if (!(t_focused != nullptr ? t_focused : t_card)->getNameProperty(kTQPropertyLongId, false, r_result))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceExecFlushEvents(TQExecContext &, TQNameRef kind, TQStringRef &r_result)
{
    static const char *const kKinds[] = {"all",      "mouseDown", "mouseUp",  "keyDown",   "keyUp",
                                         "autokey",  "disk",      "activate", "highlevel", "system"};
    for (uint32_t i = 0; i < sizeof(kKinds) / sizeof(kKinds[0]); i++)
        if (TQStringIsEqualToCString(TQNameGetString(kind), kKinds[i], kTQStringCompareCaseless))
        {
            if (g_ui_driver != nullptr)
                g_ui_driver->flushEvents(i);
            break;
        }
    Empty(r_result);
}

// ---- stacks and geometry ----

void TQInterfaceEvalMainStacks(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (g_dispatch == nullptr)
        return Empty(r_result);
    if (!g_dispatch->listStackNames(r_result))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalStacks(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (!g_open_stacks.copyProperty(ctxt, kTQPropertyFileName, r_result))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalTopStackAt(TQExecContext &ctxt, uint32_t index, TQStringRef &r_result)
{
    TQStack *t_stack = index <= 0xFFFF ? g_open_stacks.getNth(uint16_t(index)) : nullptr;
    StackName(ctxt, t_stack, kTQPropertyLongName, r_result);
}

void TQInterfaceEvalMovingControls(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (!TQMovesList(r_result))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalWaitDepth(TQExecContext &, int32_t &r_result)
{
    r_result = int32_t(g_wait_depth);
}

void TQInterfaceEvalGlobalLoc(TQExecContext &, TQPoint point, TQPoint &r_result)
{
    r_result = MapPoint(TQStackGetDefault(), point, true);
}

void TQInterfaceEvalLocalLoc(TQExecContext &, TQPoint point, TQPoint &r_result)
{
    r_result = MapPoint(TQStackGetDefault(), point, false);
}

void TQInterfaceEvalWithin(TQExecContext &, TQObject *object, uint32_t, TQPoint point, bool &r_result)
{
    r_result = false;
    if (object == nullptr)
        return;
    if (object->getType() < kTQObjectTypeGroup)
    {
        const TQRectangle &t_rect = object->getRect();
        r_result = point.x >= t_rect.x && point.y >= t_rect.y && point.x < t_rect.x + t_rect.width &&
                   point.y < t_rect.y + t_rect.height;
        return;
    }
    r_result = static_cast<TQControl *>(object)->hitTest(TQRectangle{point.x, point.y, 1, 1});
}

bool TQInterfaceResolveObjectString(TQExecContext &, TQStringRef text, TQObjectPart &r_object)
{
    bool t_parsed = false;
    TQEngineParseObjectString(text, false, r_object, t_parsed);
    return t_parsed && r_object.object != nullptr;
}
