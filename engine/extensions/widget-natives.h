// The natives of the widget module "com.kestrix.widget": what a widget's
// handlers ask of the current widget, its children, its geometry and its
// host. They fail with the pending error, as every built-in native does.
#pragma once

#include "engine/extensions/widget-tree.h"

#include "foundation/number.h"
#include "foundation/string.h"

// Usable only between TQWidgetModuleInitialize and TQWidgetModuleFinalize; outside that span both
// are null.
extern TQTypeInfoRef kTQWidgetNoCurrentWidgetErrorTypeInfo;
extern TQTypeInfoRef kTQWidgetSizeFormatErrorTypeInfo;

// The current widget, or null with "No current widget." thrown.
TQValueRef TQWidgetRequireCurrent();

// False when an error type or the widget types could not be made. Calling it again after success
// keeps the existing error types.
bool TQWidgetModuleInitialize();
// Releases the two error types only. The module may be initialized again afterwards.
void TQWidgetModuleFinalize();

// ---- timers, redraw, state ----
void TQWidgetExecRedrawAll();
void TQWidgetExecScheduleTimerIn(double p_time);
void TQWidgetExecCancelTimer();
void TQWidgetEvalInEditMode(bool *r_edit_mode);
void TQWidgetExecTriggerAll();
void TQWidgetExecTriggerAllInWidget(TQValueRef p_widget);

// ---- the current widget ----
void TQWidgetGetMyScriptObject(TQValueRef *r_object);
// The caller owns the returned string, which is empty for a host without a name.
void TQWidgetGetMyName(TQStringRef *r_name);
void TQWidgetGetMyRectangle(TQValueRef *r_rectangle);
// Has the size of the rectangle native's result but starts at 0, 0.
void TQWidgetGetMyBounds(TQValueRef *r_rectangle);
void TQWidgetGetMyWidth(TQNumberRef *r_width);
void TQWidgetGetMyHeight(TQNumberRef *r_height);
// For a child this is the font of the root widget above it.
void TQWidgetGetMyFont(TQValueRef *r_font);
void TQWidgetGetMyEnabled(bool *r_enabled);
void TQWidgetGetMyDisabled(bool *r_disabled);
// p_paint_type runs from 0 to 7, and a larger value throws. The result is a solid paint or an
// image pattern.
void TQWidgetGetMyPaint(uint32_t p_paint_type, TQValueRef *r_paint);
void TQWidgetGetMyPixelScale(float *r_scale);
void TQWidgetEvalThisWidget(TQValueRef *r_widget);
void TQWidgetEvalMyChildren(TQProperListRef *r_children);

// ---- the pointer and touches ----
void TQWidgetGetMousePosition(bool p_current, TQValueRef *r_point);
// p_current selects the engine's global position instead of the one the event manager holds.
void TQWidgetGetClickPosition(bool p_current, TQValueRef *r_point);
void TQWidgetGetClickButton(bool p_current, uint32_t *r_button);
void TQWidgetGetClickCount(bool p_current, uint32_t *r_count);
// This and the next native leave their result untouched when no touch is being handled, and that
// alone throws nothing.
void TQWidgetGetTouchId(TQNumberRef *r_id);
void TQWidgetGetTouchPosition(TQValueRef *r_point);
void TQWidgetGetNumberOfTouches(uint32_t *r_count);
// p_id is an id as given by TQWidgetGetTouchId or TQWidgetGetTouchIDs. Any other id leaves
// *r_point untouched.
void TQWidgetGetPositionOfTouch(TQNumberRef p_id, TQValueRef *r_point);
void TQWidgetGetTouchIDs(TQProperListRef *r_ids);
void TQWidgetEvalTheTarget(TQValueRef *r_widget);

// Works on the two values alone, so it needs no current widget. The right and bottom edges count
// as outside.
void TQWidgetEvalIsPointWithinRect(TQValueRef p_point, TQValueRef p_rect, bool *r_within);
void TQWidgetEvalIsPointNotWithinRect(TQValueRef p_point, TQValueRef p_rect, bool *r_not_within);

// ---- children ----
void TQWidgetEvalANewWidget(TQStringRef p_kind, TQValueRef *r_widget);
void TQWidgetExecPlaceWidget(TQValueRef p_widget);
// With p_at_bottom false the child goes to the other end of the order.
void TQWidgetExecPlaceWidgetAt(TQValueRef p_child, bool p_at_bottom);
// p_other_child is the sibling that p_child is placed against, below it or on its other side.
void TQWidgetExecPlaceWidgetRelative(TQValueRef p_child, bool p_is_below, TQValueRef p_other_child);
void TQWidgetExecUnplaceWidget(TQValueRef p_widget);

// ---- properties of a widget ----
void TQWidgetGetPropertyOfWidget(TQStringRef p_name, TQValueRef p_widget, TQValueRef *r_value);
// Setters take the new value first and the widget last, while getters end with the out parameter.
// Two of the arguments here share one type, so swapping them would still compile.
void TQWidgetSetPropertyOfWidget(TQValueRef p_value, TQStringRef p_name, TQValueRef p_widget);
void TQWidgetGetRectangleOfWidget(TQValueRef p_widget, TQValueRef *r_rectangle);
void TQWidgetSetRectangleOfWidget(TQValueRef p_rectangle, TQValueRef p_widget);
void TQWidgetGetWidthOfWidget(TQValueRef p_widget, float *r_width);
// Keeps the centre where it is, so the left edge moves too; the height setter does the same
// vertically.
void TQWidgetSetWidthOfWidget(float p_width, TQValueRef p_widget);
void TQWidgetGetHeightOfWidget(TQValueRef p_widget, float *r_height);
void TQWidgetSetHeightOfWidget(float p_height, TQValueRef p_widget);
void TQWidgetGetLocationOfWidget(TQValueRef p_widget, TQValueRef *r_location);
// The location is the centre of the widget, and its size stays as it is.
void TQWidgetSetLocationOfWidget(TQValueRef p_location, TQValueRef p_widget);
void TQWidgetGetEnabledOfWidget(TQValueRef p_widget, bool *r_enabled);
void TQWidgetSetEnabledOfWidget(bool p_enabled, TQValueRef p_widget);
void TQWidgetGetDisabledOfWidget(TQValueRef p_widget, bool *r_disabled);
void TQWidgetSetDisabledOfWidget(bool p_disabled, TQValueRef p_widget);
void TQWidgetGetAnnotationOfWidget(TQStringRef p_name, TQValueRef p_widget, TQValueRef *r_value);
void TQWidgetSetAnnotationOfWidget(TQValueRef p_value, TQStringRef p_name, TQValueRef p_widget);

// ---- native layers ----
void TQWidgetGetNativeLayerOfWidget(TQValueRef p_widget, void **r_view);
// Throws for a widget without a host, where the getter gives null.
void TQWidgetSetNativeLayerOfWidget(void *p_view, TQValueRef p_widget);
// Null without an error when the stack has no window.
void TQWidgetGetStackNativeViewOfWidget(TQValueRef p_widget, void **r_view);
void TQWidgetGetStackNativeDisplayOfWidget(TQValueRef p_widget, void **r_display);
void TQWidgetGetMyNativeLayer(void **r_view);
void TQWidgetSetMyNativeLayer(void *p_view);
void TQWidgetGetMyStackNativeView(void **r_view);
void TQWidgetGetMyStackNativeDisplay(void **r_display);
void TQWidgetGetNativeLayerCanRenderToContext(TQValueRef p_widget, bool *r_can_render);
// Has no effect on a widget without a native layer.
void TQWidgetSetNativeLayerCanRenderToContext(bool p_can_render, TQValueRef p_widget);
void TQWidgetGetMyNativeLayerCanRenderToContext(bool *r_can_render);
void TQWidgetSetMyNativeLayerCanRenderToContext(bool p_can_render);
