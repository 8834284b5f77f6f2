// The pointer and touch natives: what the event manager saw, in the current
// widget's own coordinates.
#include "engine/extensions/canvas/canvas-values.h"
#include "engine/extensions/widget-event-manager.h"
#include "engine/extensions/widget-natives.h"
#include "engine/runtime/event-queue.h"

#include "foundation/error.h"

namespace {

// The current widget and the manager, or null with the error thrown.
TQWidgetEventManager *RequireManager(TQValueRef &r_current)
{
    // Set before either check, so the caller's widget variable can be filled in even when the
    // returned manager is null. Callers therefore test the manager, not the widget.
    r_current = TQWidgetGetCurrent();
    if (r_current == nullptr)
    {
        TQErrorCreateAndThrow(kTQWidgetNoCurrentWidgetErrorTypeInfo, nullptr);
        return nullptr;
    }
    TQWidgetEventManager *t_manager = TQWidgetGetEventManager();
    if (t_manager == nullptr)
        TQErrorThrowGeneric(TQSTR("the widget event manager is not running"));
    return t_manager;
}

// The new point passes to the caller with its reference. When it cannot be created, *r_point keeps
// whatever the caller had put there.
void GiveLocalPoint(TQValueRef widget, float x, float y, TQValueRef *r_point)
{
    TQValueRef t_point = nullptr;
    if (TQCanvasPointCreateWithPoint(TQWidgetMapPointFromHost(widget, x, y), t_point))
        *r_point = t_point;
}

}  // namespace

// With p_current the position comes from the engine-wide g_mouse_x and g_mouse_y, otherwise from
// what the event manager holds. Both are host coordinates and go through the same mapping.
void TQWidgetGetMousePosition(bool p_current, TQValueRef *r_point)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    if (t_manager == nullptr)
        return;
    if (p_current)
        GiveLocalPoint(t_widget, g_mouse_x, g_mouse_y, r_point);
    else
        GiveLocalPoint(t_widget, t_manager->getMouseX(), t_manager->getMouseY(), r_point);
}

// Chooses its source as TQWidgetGetMousePosition does: the engine's globals with p_current, the
// event manager's record without it.
void TQWidgetGetClickPosition(bool p_current, TQValueRef *r_point)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    if (t_manager == nullptr)
        return;
    if (p_current)
        GiveLocalPoint(t_widget, g_click_x, g_click_y, r_point);
    else
        GiveLocalPoint(t_widget, t_manager->getClickX(), t_manager->getClickY(), r_point);
}

void TQWidgetGetClickButton(bool p_current, uint32_t *r_button)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    if (t_manager == nullptr)
        return;
    if (p_current)
        TQErrorThrowGeneric(TQSTR("'the current click button' is not implemented yet"));
    else
        *r_button = t_manager->getClickButton();
}

void TQWidgetGetClickCount(bool p_current, uint32_t *r_count)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    if (t_manager == nullptr)
        return;
    if (p_current)
        TQErrorThrowGeneric(TQSTR("'the current click count' is not implemented yet"));
    else
        *r_count = t_manager->getClickCount();
}

void TQWidgetGetTouchId(TQNumberRef *r_id)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    // A sequence of 0 stands for no current touch, and a missing manager is folded into the same
    // value. In both cases *r_id stays as the caller set it.
    uint32_t t_sequence = t_manager != nullptr ? t_manager->getCurrentTouchSequence() : 0;
    TQNumberRef t_number = nullptr;
    if (t_sequence != 0 && TQNumberCreateWithInteger(int32_t(t_sequence), t_number))
        *r_id = t_number;
}

void TQWidgetGetTouchPosition(TQValueRef *r_point)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    uint32_t t_sequence = t_manager != nullptr ? t_manager->getCurrentTouchSequence() : 0;
    float t_x = 0;
    float t_y = 0;
    // A null manager has already made the sequence 0, so the first test also keeps the second from
    // being called through a null pointer.
    if (t_sequence != 0 && t_manager->getTouchPosition(t_sequence, t_x, t_y))
        GiveLocalPoint(t_widget, t_x, t_y, r_point);
}

void TQWidgetGetNumberOfTouches(uint32_t *r_count)
{
    TQValueRef t_widget = nullptr;
    if (TQWidgetEventManager *t_manager = RequireManager(t_widget))
        *r_count = t_manager->getActiveTouchCount();
}

void TQWidgetGetPositionOfTouch(TQNumberRef p_id, TQValueRef *r_point)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    if (t_manager == nullptr)
        return;
    int32_t t_id = TQNumberFetchAsInteger(p_id);
    float t_x = 0;
    float t_y = 0;
    // The id comes from script and may be anything. Without the sign test, -1 would be converted
    // to 4294967295 and looked up as a touch; 0 is never a touch. An id the manager does not know
    // gives no point and throws nothing here.
    if (t_id > 0 && t_manager->getTouchPosition(uint32_t(t_id), t_x, t_y))
        GiveLocalPoint(t_widget, t_x, t_y, r_point);
}

void TQWidgetGetTouchIDs(TQProperListRef *r_ids)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    if (t_manager == nullptr)
        return;
    // Held in a local vector, so the loop below does not depend on the manager's own records.
    std::vector<uint32_t> t_sequences = t_manager->getActiveTouchSequences();
    // No touches: nothing, not an empty list.
    if (t_sequences.empty())
        return;
    TQProperListRef t_list = nullptr;
    if (!TQProperListCreateMutable(t_list))
        return;
    for (uint32_t t_sequence : t_sequences)
    {
        TQNumberRef t_number = nullptr;
        // The push runs only if the number was made. Our reference to the number is dropped below
        // whether or not the push worked.
        bool t_pushed = TQNumberCreateWithInteger(int32_t(t_sequence), t_number) &&
                        TQProperListPushElementOntoBack(t_list, t_number);
        if (t_number != nullptr)
            TQValueRelease(t_number);
        if (!t_pushed)
        {
            // One failed element gives up the whole list: the caller gets nothing rather than a
            // list with touches left out.
            TQValueRelease(t_list);
            return;
        }
    }
    // The caller receives a copy, and the mutable working list is released whether or not the copy
    // could be made.
    TQProperListRef t_copy = nullptr;
    if (TQProperListCopy(t_list, t_copy))
        *r_ids = t_copy;
    TQValueRelease(t_list);
}

void TQWidgetEvalTheTarget(TQValueRef *r_widget)
{
    TQValueRef t_widget = nullptr;
    TQWidgetEventManager *t_manager = RequireManager(t_widget);
    if (t_manager == nullptr)
        return;
    // Borrowed from the manager, so it is not released here. It is retained only when handed out,
    // which gives the caller a reference of its own.
    TQValueRef t_target = t_manager->getEventTarget();
    // The widget's own event has no target.
    if (t_target != nullptr && t_target != kTQNull)
        *r_widget = TQValueRetain(t_target);
}
