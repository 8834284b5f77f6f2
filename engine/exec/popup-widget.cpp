/*
 * Runs a widget popup and turns its outcome into `it` and the result. The opening point is settled
 * first in card coordinates, then converted to the screen and handed to the registered runner.
 */
#include "engine/exec/popup-widget.h"

#include "engine/objects/stack/stack.h"
#include "engine/objects/widget/widget-popup.h"
#include "engine/runtime/event-queue.h"
#include "engine/script/exec-context.h"

#include "foundation/text-utilities.h"

void TQInterfaceExecPopupWidget(TQExecContext &ctxt, TQNameRef kind, const TQPoint *at, TQArrayRef properties)
{
    TQStack *t_stack = nullptr;
    TQPoint t_point{g_mouse_x, g_mouse_y};
    if (at != nullptr)
    {
        // With a point given, the mouse stack is not consulted, so the pointer may be anywhere.
        TQObject *t_target = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
        t_stack = t_target != nullptr ? t_target->getStackObject() : nullptr;
        t_point = *at;
    }
    else
        t_stack = g_mouse_stack;
    if (t_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorPopupNotAButton);
        return;
    }
    TQRectangle t_screen = t_stack->cardRectToGlobalRect(TQRectangle{t_point.x, t_point.y, 0, 0});
    TQValueRef t_result = nullptr;
    TQWidgetPopupRunner t_runner = TQWidgetGetPopupRunner();
    bool t_shown = t_runner != nullptr && t_runner(ctxt, kind, TQPoint{t_screen.x, t_screen.y}, properties, t_result);
    // A missing runner, a runner that fails, a null value and an empty value all count as a
    // cancelled popup.
    if (t_shown && t_result != kTQNull && !TQValueIsEmpty(t_result))
    {
        TQResultSetEmpty(ctxt);
        ctxt.setIt(t_result);
    }
    else
    {
        ctxt.clearIt();
        TQResultSetCString(ctxt, "Cancel");
    }
    if (t_result != nullptr)
        TQValueRelease(t_result);
}
