// What the runtime's object moves, the property table's theme state and the
// font code ask of objects, stacks, cards and the dispatch.

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/font.h"
#include "engine/render/redraw.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/object-moves.h"

namespace
{

bool MoveGetRect(TQObjectHandle *object, TQRectangle &r_rect)
{
    TQObject *t_object = object != nullptr ? object->get() : nullptr;
    if (t_object == nullptr)
        return false;
    r_rect = t_object->getRect();
    return true;
}

void MoveSetPosition(TQObjectHandle *object, int16_t x, int16_t y)
{
    TQObject *t_object = object != nullptr ? object->get() : nullptr;
    if (t_object == nullptr)
        return;
    TQRectangle t_rect = t_object->getRect();
    t_rect.x = x;
    t_rect.y = y;
    t_object->setRect(t_rect);
}

TQObject *CurrentCard(TQObject *stack)
{
    return stack != nullptr && stack->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(stack)->getCurrentCard()
                                                                      : nullptr;
}

// An object's card without a card id of its own: its stack's current card.
TQObject *CardOf(TQObject *object)
{
    return object != nullptr ? CurrentCard(object->getStackObject()) : nullptr;
}

TQObject *MouseStack()
{
    return g_mouse_stack;
}

void MousePosition(int16_t &r_x, int16_t &r_y)
{
    r_x = g_mouse_x;
    r_y = g_mouse_y;
}

TQObject *MouseFocus(TQObject *card)
{
    return card != nullptr && card->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(card)->getMouseFocusedControl()
                                                                    : nullptr;
}

bool StackHasFocus(TQObject *stack)
{
    return stack != nullptr && stack->getType() == kTQObjectTypeStack &&
           (stack->getState() & kTQStackStateHasFocus) != 0;
}

TQPlatformFont *LookupFont(TQNameRef name, uint16_t &x_size, uint16_t style, bool inheritable)
{
    return g_dispatch != nullptr ? g_dispatch->lookupFont(name, x_size, style, inheritable) : nullptr;
}

void DiscardFonts()
{
    if (g_dispatch != nullptr)
        g_dispatch->discardFonts();
}

void RecomputeFonts()
{
    g_open_stacks.refreshFonts();
}

// A stack resized under a screen lock takes its rectangle and ends the pass.
bool UpdateStacks()
{
    return g_open_stacks.forEach([](TQStack *stack) {
        if (stack->resyncWindowRect())
            return false;
        stack->applyPendingGeometry();
        if (stack->hasWindow())
            stack->applyPendingWindowChanges();
        stack->update();
        return true;
    });
}

void ResetAllStacks()
{
    (void)g_open_stacks.forEach([](TQStack *stack) {
        stack->dirtyAll();
        return true;
    });
}

const TQMoveObjectSeam kMoveSeam = {MoveGetRect, MoveSetPosition};
const TQPropertyThemeSeam kThemeSeam = {CardOf, MouseStack, CurrentCard, MousePosition, MouseFocus, StackHasFocus};
const TQFontObjectSeam kFontSeam = {LookupFont, DiscardFonts, RecomputeFonts};
const TQRedrawObjectSeam kRedrawSeam = {UpdateStacks, ResetAllStacks};

}  // namespace

void TQObjectInstallGeometrySeams()
{
    TQMovesSetObjectSeam(&kMoveSeam);
    TQPropertyThemeSetSeam(&kThemeSeam);
    TQFontSetObjectSeam(&kFontSeam);
    TQRedrawSetObjectSeam(&kRedrawSeam);
}

void TQObjectRemoveGeometrySeams()
{
    TQMovesSetObjectSeam(nullptr);
    TQPropertyThemeSetSeam(nullptr);
    TQFontSetObjectSeam(nullptr);
    TQRedrawSetObjectSeam(nullptr);
}
