/*
 * Answers what a widget's handlers ask about the current widget, its children and its host, and
 * carries out the changes they request. A native typically finds the current widget or checks its
 * access to the given one, then passes the work to the widget tree, the host control or the host's
 * stack. Failures travel as a pending error while the native simply returns, so an out parameter
 * is usually written only on success. TQWidgetModuleInitialize has to run first, because the
 * checks throw error types that it creates.
 */
#include "engine/extensions/widget-natives.h"

#include "engine/extensions/canvas/canvas-images.h"
#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-transforms.h"
#include "engine/extensions/canvas/canvas-values.h"
#include "engine/extensions/engine-module.h"
#include "engine/objects/control/native-layer.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/widget/widget.h"
#include "engine/render/pattern.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/name.h"

// Null until TQWidgetModuleInitialize creates them and null again after TQWidgetModuleFinalize.
// The null state is what tells the initializer that a type still has to be made.
TQTypeInfoRef kTQWidgetNoCurrentWidgetErrorTypeInfo = nullptr;
TQTypeInfoRef kTQWidgetSizeFormatErrorTypeInfo = nullptr;

namespace {

// Passes on the result of the throw, so that a bool function such as CheckOwner can throw and
// refuse in one return statement.
bool ThrowNoCurrentWidget()
{
    return TQErrorCreateAndThrow(kTQWidgetNoCurrentWidgetErrorTypeInfo, nullptr);
}

// Stricter than TQWidgetRequireCurrent: a current widget that is not a root is refused as well,
// with the same error as having no current widget at all.
TQValueRef RequireRoot()
{
    TQValueRef t_current = TQWidgetGetCurrent();
    if (t_current == nullptr || !TQWidgetGet(t_current).isRoot())
    {
        ThrowNoCurrentWidget();
        return nullptr;
    }
    return t_current;
}

// A widget's own code may reach itself and its children, and code running
// outside any widget may reach widgets that are not placed.
bool CheckOwner(TQValueRef widget)
{
    // A widget without an owner passes for every caller; an owned one passes only while its direct
    // owner is current. If A owns B and B owns C, code running in A reaches B but not C.
    TQValueRef t_owner = TQWidgetGet(widget).getOwner();
    if (t_owner == nullptr || t_owner == TQWidgetGetCurrent())
        return true;
    return ThrowNoCurrentWidget();
}

// A host-dependent native of a widget without one has nothing to ask.
TQWidget *RequireHost(TQValueRef widget)
{
    TQWidget *t_host = TQWidgetGet(widget).getHost();
    if (t_host == nullptr)
        TQErrorThrowGeneric(TQSTR("Widget is not placed on a card"));
    return t_host;
}

// This and the two helpers below write the out parameter only once the value exists, and the new
// reference goes to the caller. If creation fails, the out parameter is left alone.
void GiveRectangle(const TQGRectangle &rect, TQValueRef *r_rectangle)
{
    TQValueRef t_value = nullptr;
    if (TQCanvasRectangleCreateWithRect(rect, t_value))
        *r_rectangle = t_value;
}

void GivePoint(const TQGPoint &point, TQValueRef *r_point)
{
    TQValueRef t_value = nullptr;
    if (TQCanvasPointCreateWithPoint(point, t_value))
        *r_point = t_value;
}

void GiveNumber(double number, TQNumberRef *r_number)
{
    TQNumberRef t_value = nullptr;
    if (TQNumberCreateWithReal(number, t_value))
        *r_number = t_value;
}

bool NameFromString(TQStringRef string, TQNameRef &r_name)
{
    return TQNameCreate(string, r_name);
}

// The rectangle, width, height and location setters all end here. They may read the old frame
// before access has been checked, since nothing is changed until CheckOwner agrees.
void SetFrame(TQValueRef widget, const TQGRectangle &frame)
{
    if (CheckOwner(widget))
        (void)TQWidgetSetFrame(widget, frame.x, frame.y, frame.width, frame.height);
}

// Unlike RequireHost this throws nothing: null covers both a widget without a host and a host
// without a native layer, and the callers treat the two alike.
TQNativeLayer *LayerOf(TQValueRef widget)
{
    TQWidget *t_host = TQWidgetGet(widget).getHost();
    return t_host != nullptr ? t_host->getNativeLayer() : nullptr;
}

// Null is returned with an error thrown, whether the host or the host's stack is missing. Callers
// only need to stop.
TQStack *StackOf(TQValueRef widget)
{
    TQWidget *t_host = RequireHost(widget);
    if (t_host == nullptr)
        return nullptr;
    TQStack *t_stack = t_host->getStackObject();
    if (t_stack == nullptr)
        TQErrorThrowGeneric(TQSTR("Widget is not placed on a card"));
    return t_stack;
}

bool CreateError(const char *name, const char *message, TQTypeInfoRef &r_type)
{
    return TQNamedErrorTypeInfoCreate(TQNAME(name), TQNAME("widget"), TQSTR(message), r_type);
}

}  // namespace

TQValueRef TQWidgetRequireCurrent()
{
    TQValueRef t_current = TQWidgetGetCurrent();
    if (t_current == nullptr)
        ThrowNoCurrentWidget();
    return t_current;
}

bool TQWidgetModuleInitialize()
{
    // The null tests make repeated calls harmless to types that already exist. If the second type
    // fails, the first one stays, and a later call goes on from there.
    if (kTQWidgetNoCurrentWidgetErrorTypeInfo == nullptr &&
        !CreateError("com.kestrix.widget.NoCurrentWidgetError", "No current widget.",
                     kTQWidgetNoCurrentWidgetErrorTypeInfo))
        return false;
    if (kTQWidgetSizeFormatErrorTypeInfo == nullptr &&
        !CreateError("com.kestrix.widget.WidgetSizeFormatError", "Size must be a list of two numbers",
                     kTQWidgetSizeFormatErrorTypeInfo))
        return false;
    return TQWidgetTypesEnsure();
}

void TQWidgetModuleFinalize()
{
    // Walks over the addresses of the globals, not their values, so that each can be reset to null
    // after its release. A later TQWidgetModuleInitialize then creates both again.
    for (TQTypeInfoRef *t_type : {&kTQWidgetNoCurrentWidgetErrorTypeInfo, &kTQWidgetSizeFormatErrorTypeInfo})
    {
        if (*t_type != nullptr)
            TQValueRelease(*t_type);
        *t_type = nullptr;
    }
    // Widget values may outlive the module's instance: the type stays.
}

// ---- timers, redraw, state ----

void TQWidgetExecRedrawAll()
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetRedraw(t_current);
}

void TQWidgetExecScheduleTimerIn(double p_time)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetScheduleTimer(t_current, p_time);
}

void TQWidgetExecCancelTimer()
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetCancelTimer(t_current);
}

// Needs no current widget, because it looks only at the engine-wide tool. Every tool other than
// browse counts as edit mode.
void TQWidgetEvalInEditMode(bool *r_edit_mode)
{
    *r_edit_mode = g_tool != kTQToolBrowse;
}

void TQWidgetExecTriggerAll()
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetSignalChanged(t_current);
}

// Works on the widget it is given, so it neither looks for a current widget nor throws when there
// is none.
void TQWidgetExecTriggerAllInWidget(TQValueRef p_widget)
{
    TQWidgetSignalChanged(p_widget);
}

// ---- the current widget ----

void TQWidgetGetMyScriptObject(TQValueRef *r_object)
{
    // A child is turned away here even though it runs as the current widget; the script object
    // stands for the host control, which is asked of a root.
    TQValueRef t_current = RequireRoot();
    if (t_current == nullptr)
        return;
    TQValueRef t_object = nullptr;
    if (TQEngineScriptObjectCreate(TQWidgetGet(t_current).getHost(), 0, t_object))
        *r_object = t_object;
}

void TQWidgetGetMyName(TQStringRef *r_name)
{
    TQValueRef t_current = TQWidgetRequireCurrent();
    TQWidget *t_host = t_current != nullptr ? RequireHost(t_current) : nullptr;
    if (t_host == nullptr)
        return;
    // Borrowed from the host. A host without a name gives the empty string rather than null, and
    // either string is retained so that the caller owns what it gets.
    TQNameRef t_name = t_host->getName();
    *r_name = TQValueRetain(t_name != nullptr ? TQNameGetString(t_name) : kTQEmptyString);
}

void TQWidgetGetMyRectangle(TQValueRef *r_rectangle)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        GiveRectangle(TQWidgetGet(t_current).getFrame(), r_rectangle);
}

void TQWidgetGetMyBounds(TQValueRef *r_rectangle)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
    {
        // Only the size of the frame is kept. A frame of 10, 20, 100, 50 gives bounds of 0, 0,
        // 100, 50, which is the widget's own coordinate space.
        TQGRectangle t_frame = TQWidgetGet(t_current).getFrame();
        GiveRectangle({0, 0, t_frame.width, t_frame.height}, r_rectangle);
    }
}

void TQWidgetGetMyWidth(TQNumberRef *r_width)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        GiveNumber(TQWidgetGet(t_current).getFrame().width, r_width);
}

void TQWidgetGetMyHeight(TQNumberRef *r_height)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        GiveNumber(TQWidgetGet(t_current).getFrame().height, r_height);
}

void TQWidgetGetMyFont(TQValueRef *r_font)
{
    // Climbs from the current widget through its owners until it meets a root. The climb ends in
    // null when the topmost owner is not a root.
    TQValueRef t_widget = TQWidgetRequireCurrent();
    // A child draws in the font of the widget object it is placed in.
    while (t_widget != nullptr && !TQWidgetGet(t_widget).isRoot())
        t_widget = TQWidgetGet(t_widget).getOwner();
    if (t_widget == nullptr)
    {
        // A null here has two causes. With no current widget TQWidgetRequireCurrent has already
        // thrown; with a current one the climb found no root, and that case still needs its error.
        if (TQWidgetGetCurrent() != nullptr)
            TQErrorThrowGeneric(TQSTR("Widget is not placed on a card"));
        return;
    }
    TQValueRef t_font = nullptr;
    if (!TQWidgetGet(t_widget).getFont(t_font))
        return;
    // A call that succeeds but yields no font is reported as a widget that is not placed, so the
    // caller never gets a null font without an error.
    if (t_font == nullptr)
    {
        TQErrorThrowGeneric(TQSTR("Widget is not placed on a card"));
        return;
    }
    *r_font = t_font;
}

void TQWidgetGetMyEnabled(bool *r_enabled)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        *r_enabled = !TQWidgetGet(t_current).getDisabled();
}

void TQWidgetGetMyDisabled(bool *r_disabled)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        *r_disabled = TQWidgetGet(t_current).getDisabled();
}

// Tries three sources in turn: a plain colour from the host, then a pattern that has an image, and
// finally opaque black when neither is there.
void TQWidgetGetMyPaint(uint32_t p_paint_type, TQValueRef *r_paint)
{
    TQValueRef t_current = TQWidgetRequireCurrent();
    TQWidget *t_host = t_current != nullptr ? RequireHost(t_current) : nullptr;
    if (t_host == nullptr)
        return;
    // Tested on the full 32-bit value, before the cast to uint16_t below, which would turn 65536
    // into the valid type 0.
    if (p_paint_type > 7)
    {
        TQErrorThrowGeneric(TQSTR("paint type out of range"));
        return;
    }
    TQObjectColor t_color = {0, 0, 0};
    void *t_pattern = nullptr;
    int16_t t_x = 0;
    int16_t t_y = 0;
    // True means t_color was filled in. Otherwise t_pattern may hold a pattern, with t_x and t_y
    // as its offset.
    bool t_is_color =
        t_host->getColorOrPattern(uint16_t(p_paint_type), false, t_color, t_pattern, t_x, t_y, t_host, false);
    TQValueRef t_paint = nullptr;
    // A pattern without a source image does not enter this branch. It falls through to the solid
    // paint, where the channels become 0.
    if (!t_is_color && t_pattern != nullptr && static_cast<TQPattern *>(t_pattern)->source != nullptr)
    {
        TQValueRef t_image = nullptr;
        TQValueRef t_transform = nullptr;
        // The paint needs both the image and the translation, so it is made last and only if they
        // succeeded. Both locals start as null, which lets the releases below drop just what was
        // really created.
        bool t_made = TQCanvasImageCreateWithImageRep(static_cast<TQPattern *>(t_pattern)->source, t_image) &&
                      TQCanvasTransformCreateWithAffineTransform(
                          TQGAffineTransformMakeTranslation(float(t_x), float(t_y)), t_transform) &&
                      TQCanvasPatternCreateWithImage(t_image, t_transform, t_paint);
        if (t_image != nullptr)
            TQValueRelease(t_image);
        if (t_transform != nullptr)
            TQValueRelease(t_transform);
        if (t_made)
            *r_paint = t_paint;
        return;
    }
    // Channels are 16-bit and are scaled to the range 0 to 1: 65535 becomes 1.0 and 13107 becomes
    // 0.2. Without a colour all three are 0, and alpha is 1 in both cases.
    float t_red = t_is_color ? t_color.red / 65535.0f : 0;
    float t_green = t_is_color ? t_color.green / 65535.0f : 0;
    float t_blue = t_is_color ? t_color.blue / 65535.0f : 0;
    TQValueRef t_colour = nullptr;
    if (!TQCanvasColorCreateWithRGBA(t_red, t_green, t_blue, 1, t_colour))
        return;
    bool t_made = TQCanvasSolidPaintCreateWithColor(t_colour, t_paint);
    // Our reference to the colour is dropped before the result is looked at, so that it goes on
    // both outcomes.
    TQValueRelease(t_colour);
    if (t_made)
        *r_paint = t_paint;
}

void TQWidgetGetMyPixelScale(float *r_scale)
{
    TQValueRef t_current = TQWidgetRequireCurrent();
    // The scale belongs to the stack, so a widget that is not placed throws here instead of
    // reporting a default scale.
    TQStack *t_stack = t_current != nullptr ? StackOf(t_current) : nullptr;
    if (t_stack != nullptr)
        *r_scale = float(t_stack->getDeviceScale());
}

// The current widget is only borrowed, so it is retained before it is handed out as a result.
void TQWidgetEvalThisWidget(TQValueRef *r_widget)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        *r_widget = TQValueRetain(t_current);
}

void TQWidgetEvalMyChildren(TQProperListRef *r_children)
{
    TQValueRef t_current = TQWidgetRequireCurrent();
    TQProperListRef t_children = nullptr;
    if (t_current != nullptr && TQWidgetCopyChildren(t_current, t_children))
        *r_children = t_children;
}

// The left and top edges are inside, the right and bottom edges are not. In a rectangle of 0, 0,
// 10, 10 the point 0, 0 lies within and 10, 5 does not. Rectangles that touch therefore share no
// point, and one of zero width or height contains nothing.
void TQWidgetEvalIsPointWithinRect(TQValueRef p_point, TQValueRef p_rect, bool *r_within)
{
    TQGPoint t_point = TQCanvasPointGetPoint(p_point);
    TQGRectangle t_rect = TQCanvasRectangleGetRect(p_rect);
    *r_within = t_point.x >= t_rect.x && t_point.x < t_rect.x + t_rect.width && t_point.y >= t_rect.y &&
                t_point.y < t_rect.y + t_rect.height;
}

void TQWidgetEvalIsPointNotWithinRect(TQValueRef p_point, TQValueRef p_rect, bool *r_not_within)
{
    bool t_within = false;
    TQWidgetEvalIsPointWithinRect(p_point, p_rect, &t_within);
    *r_not_within = !t_within;
}

// ---- children ----

void TQWidgetEvalANewWidget(TQStringRef p_kind, TQValueRef *r_widget)
{
    // The kind is needed only while the child is being made. It is released at the end whether or
    // not that worked.
    TQNameRef t_kind = nullptr;
    if (!NameFromString(p_kind, t_kind))
        return;
    TQValueRef t_widget = nullptr;
    if (TQWidgetCreateChild(t_kind, t_widget))
        *r_widget = t_widget;
    TQValueRelease(t_kind);
}

// Makes the same call as TQWidgetExecPlaceWidgetAt does with p_at_bottom false.
void TQWidgetExecPlaceWidget(TQValueRef p_widget)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        (void)TQWidgetPlace(t_current, p_widget, nullptr, false);
}

void TQWidgetExecPlaceWidgetAt(TQValueRef p_child, bool p_at_bottom)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        (void)TQWidgetPlace(t_current, p_child, nullptr, p_at_bottom);
}

// The last argument of TQWidgetPlace is read together with the sibling: with a sibling it means
// below that one, with null it means at the bottom.
void TQWidgetExecPlaceWidgetRelative(TQValueRef p_child, bool p_is_below, TQValueRef p_other_child)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        (void)TQWidgetPlace(t_current, p_child, p_other_child, p_is_below);
}

void TQWidgetExecUnplaceWidget(TQValueRef p_widget)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        (void)TQWidgetUnplace(t_current, p_widget);
}

// ---- properties of a widget ----

void TQWidgetGetPropertyOfWidget(TQStringRef p_name, TQValueRef p_widget, TQValueRef *r_value)
{
    if (!CheckOwner(p_widget))
        return;
    // Looked at before the name is created, so this early return has nothing to release.
    TQScriptInstanceRef t_instance = TQWidgetGet(p_widget).instance;
    if (t_instance == nullptr)
    {
        TQErrorThrowGeneric(TQSTR("Widget has no instance"));
        return;
    }
    TQNameRef t_name = nullptr;
    if (!NameFromString(p_name, t_name))
        return;
    TQValueRef t_value = nullptr;
    // The value arrives with a reference that goes straight to the caller. The name is released on
    // both outcomes.
    if (TQScriptGetPropertyOfInstance(t_instance, t_name, t_value))
        *r_value = t_value;
    TQValueRelease(t_name);
}

// A null value is passed on as kTQNull, so the property setter never receives a null pointer. Its
// result is not looked at here; a failure shows as the pending error.
void TQWidgetSetPropertyOfWidget(TQValueRef p_value, TQStringRef p_name, TQValueRef p_widget)
{
    if (!CheckOwner(p_widget))
        return;
    TQScriptInstanceRef t_instance = TQWidgetGet(p_widget).instance;
    if (t_instance == nullptr)
    {
        TQErrorThrowGeneric(TQSTR("Widget has no instance"));
        return;
    }
    TQNameRef t_name = nullptr;
    if (!NameFromString(p_name, t_name))
        return;
    (void)TQScriptSetPropertyOfInstance(t_instance, t_name, p_value != nullptr ? p_value : kTQNull);
    TQValueRelease(t_name);
}

void TQWidgetGetRectangleOfWidget(TQValueRef p_widget, TQValueRef *r_rectangle)
{
    if (CheckOwner(p_widget))
        GiveRectangle(TQWidgetGet(p_widget).getFrame(), r_rectangle);
}

void TQWidgetSetRectangleOfWidget(TQValueRef p_rectangle, TQValueRef p_widget)
{
    SetFrame(p_widget, TQCanvasRectangleGetRect(p_rectangle));
}

void TQWidgetGetWidthOfWidget(TQValueRef p_widget, float *r_width)
{
    if (CheckOwner(p_widget))
        *r_width = TQWidgetGet(p_widget).getFrame().width;
}

void TQWidgetSetWidthOfWidget(float p_width, TQValueRef p_widget)
{
    TQGRectangle t_frame = TQWidgetGet(p_widget).getFrame();
    // Keeps the horizontal centre in place. With x 10 and width 100 the centre is 60; a new width
    // of 60 gives x = 10 + 50 - 30 = 30, and the centre is still 60. The old width must be read
    // before the next line overwrites it.
    t_frame.x = t_frame.x + t_frame.width * 0.5f - p_width * 0.5f;
    t_frame.width = p_width;
    SetFrame(p_widget, t_frame);
}

void TQWidgetGetHeightOfWidget(TQValueRef p_widget, float *r_height)
{
    if (CheckOwner(p_widget))
        *r_height = TQWidgetGet(p_widget).getFrame().height;
}

void TQWidgetSetHeightOfWidget(float p_height, TQValueRef p_widget)
{
    TQGRectangle t_frame = TQWidgetGet(p_widget).getFrame();
    // The same around the vertical centre: y 20 and height 40 changed to height 80 gives y = 20 +
    // 20 - 40 = 0.
    t_frame.y = t_frame.y + t_frame.height * 0.5f - p_height * 0.5f;
    t_frame.height = p_height;
    SetFrame(p_widget, t_frame);
}

void TQWidgetGetLocationOfWidget(TQValueRef p_widget, TQValueRef *r_location)
{
    if (!CheckOwner(p_widget))
        return;
    TQGRectangle t_frame = TQWidgetGet(p_widget).getFrame();
    // The location is the centre of the frame, not its corner: a frame of 10, 20, 100, 40 gives
    // the point 60, 40.
    GivePoint({t_frame.x + t_frame.width * 0.5f, t_frame.y + t_frame.height * 0.5f}, r_location);
}

void TQWidgetSetLocationOfWidget(TQValueRef p_location, TQValueRef p_widget)
{
    TQGPoint t_centre = TQCanvasPointGetPoint(p_location);
    TQGRectangle t_frame = TQWidgetGet(p_widget).getFrame();
    // The reverse of TQWidgetGetLocationOfWidget, with the size unchanged: moving a 100 by 40
    // widget to 60, 40 puts its corner at 10, 20.
    t_frame.x = t_centre.x - t_frame.width * 0.5f;
    t_frame.y = t_centre.y - t_frame.height * 0.5f;
    SetFrame(p_widget, t_frame);
}

void TQWidgetGetEnabledOfWidget(TQValueRef p_widget, bool *r_enabled)
{
    if (CheckOwner(p_widget))
        *r_enabled = !TQWidgetGet(p_widget).getDisabled();
}

void TQWidgetSetEnabledOfWidget(bool p_enabled, TQValueRef p_widget)
{
    // Enabled is no state of its own. It is the disabled flag turned round, so the enabled and
    // disabled natives read and change the same thing.
    if (CheckOwner(p_widget))
        (void)TQWidgetSetDisabled(p_widget, !p_enabled);
}

void TQWidgetGetDisabledOfWidget(TQValueRef p_widget, bool *r_disabled)
{
    if (CheckOwner(p_widget))
        *r_disabled = TQWidgetGet(p_widget).getDisabled();
}

void TQWidgetSetDisabledOfWidget(bool p_disabled, TQValueRef p_widget)
{
    if (CheckOwner(p_widget))
        (void)TQWidgetSetDisabled(p_widget, p_disabled);
}

void TQWidgetGetAnnotationOfWidget(TQStringRef p_name, TQValueRef p_widget, TQValueRef *r_value)
{
    TQNameRef t_name = nullptr;
    // The order matters: the name is created only after the owner check has passed, so leaving
    // here never leaves a name behind.
    if (!CheckOwner(p_widget) || !NameFromString(p_name, t_name))
        return;
    TQValueRef t_value = nullptr;
    if (TQWidgetGetAnnotation(p_widget, t_name, t_value))
        *r_value = t_value;
    TQValueRelease(t_name);
}

void TQWidgetSetAnnotationOfWidget(TQValueRef p_value, TQStringRef p_name, TQValueRef p_widget)
{
    // Follows the same pattern as the getter above: check first, create the name second, release
    // it once after the call.
    TQNameRef t_name = nullptr;
    if (!CheckOwner(p_widget) || !NameFromString(p_name, t_name))
        return;
    (void)TQWidgetSetAnnotation(p_widget, t_name, p_value);
    TQValueRelease(t_name);
}

// ---- native layers ----

void TQWidgetGetNativeLayerOfWidget(TQValueRef p_widget, void **r_view)
{
    if (!CheckOwner(p_widget))
        return;
    void *t_view = nullptr;
    TQNativeLayer *t_layer = LayerOf(p_widget);
    // No host, no layer or a layer without a view all give a null view and no error. The reset
    // covers a failed call that had already written to t_view.
    if (t_layer == nullptr || !t_layer->getNativeView(t_view))
        t_view = nullptr;
    *r_view = t_view;
}

void TQWidgetSetNativeLayerOfWidget(void *p_view, TQValueRef p_widget)
{
    if (!CheckOwner(p_widget))
        return;
    // Setting is stricter than getting: a widget without a host throws here, whereas
    // TQWidgetGetNativeLayerOfWidget quietly answers null.
    TQWidget *t_host = RequireHost(p_widget);
    if (t_host != nullptr && !t_host->setNativeLayer(p_view))
        TQErrorThrowGeneric(TQSTR("could not set the native layer"));
}

void TQWidgetGetStackNativeViewOfWidget(TQValueRef p_widget, void **r_view)
{
    if (!CheckOwner(p_widget))
        return;
    TQStack *t_stack = StackOf(p_widget);
    // A stack that has no window yet gives a null view without an error. If there is no stack,
    // StackOf has thrown and *r_view stays untouched.
    if (t_stack != nullptr)
        *r_view = t_stack->hasWindow() ? reinterpret_cast<void *>(t_stack->getWindow()) : nullptr;
}

void TQWidgetGetStackNativeDisplayOfWidget(TQValueRef p_widget, void **r_display)
{
    if (!CheckOwner(p_widget))
        return;
    // The stack serves only as proof that the widget is placed. The display itself belongs to the
    // UI driver, and it is null when no driver is running.
    if (StackOf(p_widget) != nullptr)
        *r_display = g_ui_driver != nullptr ? g_ui_driver->getNativeDisplay() : nullptr;
}

void TQWidgetGetMyNativeLayer(void **r_view)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetGetNativeLayerOfWidget(t_current, r_view);
}

void TQWidgetSetMyNativeLayer(void *p_view)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetSetNativeLayerOfWidget(p_view, t_current);
}

void TQWidgetGetMyStackNativeView(void **r_view)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetGetStackNativeViewOfWidget(t_current, r_view);
}

void TQWidgetGetMyStackNativeDisplay(void **r_display)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetGetStackNativeDisplayOfWidget(t_current, r_display);
}

void TQWidgetGetNativeLayerCanRenderToContext(TQValueRef p_widget, bool *r_can_render)
{
    if (!CheckOwner(p_widget))
        return;
    // Without a native layer the answer is false, not an error.
    TQNativeLayer *t_layer = LayerOf(p_widget);
    *r_can_render = t_layer != nullptr && t_layer->getCanRenderToContext();
}

void TQWidgetSetNativeLayerCanRenderToContext(bool p_can_render, TQValueRef p_widget)
{
    if (!CheckOwner(p_widget))
        return;
    // Without a layer the request is dropped and not remembered: a layer attached later does not
    // learn of it, and the getter goes on answering false.
    if (TQNativeLayer *t_layer = LayerOf(p_widget))
        t_layer->setCanRenderToContext(p_can_render);
}

void TQWidgetGetMyNativeLayerCanRenderToContext(bool *r_can_render)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetGetNativeLayerCanRenderToContext(t_current, r_can_render);
}

void TQWidgetSetMyNativeLayerCanRenderToContext(bool p_can_render)
{
    if (TQValueRef t_current = TQWidgetRequireCurrent())
        TQWidgetSetNativeLayerCanRenderToContext(p_can_render, t_current);
}
