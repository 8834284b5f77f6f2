// The widget control: its instance, clone, delete and undo, drawing, and the
// notifications it passes on to the widget tree.
#include "engine/objects/widget/widget.h"

#include "engine/objects/control/native-layer.h"
#include "engine/objects/object/interface-values.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"

#include <new>

namespace
{

// Both stay null until installed, and the widget must work without them, so each use is guarded
// here or by the caller.
const TQWidgetTreeOperations *s_tree = nullptr;
const TQWidgetScriptOperations *s_script = nullptr;

// Clears the variable as well, so a second call on it does nothing.
void ReleaseIf(TQValueRef &x_value)
{
    if (x_value != nullptr)
        TQValueRelease(x_value);
    x_value = nullptr;
}

// Handler failures with a host are reported where they happen; whatever is
// still pending after a failed creation is dropped here.
void DiscardPendingError()
{
    TQErrorRef t_error = nullptr;
    if (TQErrorCatch(t_error) && t_error != nullptr)
        TQValueRelease(t_error);
}

// A missing state and the null value both count as having no state.
bool IsNullState(TQValueRef state)
{
    return state == nullptr || TQValueGetTypeCode(state) == kTQValueTypeCodeNull;
}

}  // namespace

void TQWidgetSetTreeOperations(const TQWidgetTreeOperations *operations)
{
    s_tree = operations;
}

const TQWidgetTreeOperations *TQWidgetGetTreeOperations()
{
    return s_tree;
}

void TQWidgetSetScriptOperations(const TQWidgetScriptOperations *operations)
{
    s_script = operations;
}

const TQWidgetScriptOperations *TQWidgetGetScriptOperations()
{
    return s_script;
}

// Either way the pending error does not linger: it goes to the script bridge with its object, or
// is dropped when there is no bridge.
void TQWidgetReportError(TQObject *object)
{
    if (s_script != nullptr && s_script->report_error != nullptr)
        s_script->report_error(object);
    else
        DiscardPendingError();
}

TQWidget::TQWidget() = default;

// Copies only the control part. Kind, instance and kept state are not taken from the source, so
// two widgets do not end up owning one instance; clone makes a new one.
TQWidget::TQWidget(const TQWidget &source) : TQControl(source) {}

TQWidget::~TQWidget()
{
    if (m_kind != nullptr)
        TQValueRelease(m_kind);
    // Passing null twice releases both the kept state and its bytes.
    setKeptState(nullptr, nullptr);
    ReleaseIf(m_widget);
}

void TQWidget::setKeptState(TQValueRef state, TQDataRef bytes)
{
    // The new values are retained before the old ones are released, so passing in the state
    // already held does not free it midway. The caller keeps its own references.
    TQValueRef t_state = state != nullptr ? TQValueRetain(state) : nullptr;
    TQDataRef t_bytes = bytes != nullptr ? TQValueRetain(bytes) : nullptr;
    ReleaseIf(m_kept_state);
    if (m_kept_state_bytes != nullptr)
        TQValueRelease(m_kept_state_bytes);
    m_kept_state = t_state;
    m_kept_state_bytes = t_bytes;
}

// ---- the instance ----

bool TQWidget::adoptInstance(TQNameRef kind, TQValueRef state, bool load_null_state, TQDataRef state_bytes)
{
    // Set before the instance is attempted and left in place on failure, so the widget can still
    // be saved under its kind.
    TQNameRef t_kind = static_cast<TQNameRef>(TQValueRetain(kind));
    if (m_kind != nullptr)
        TQValueRelease(m_kind);
    m_kind = t_kind;

    TQValueRef t_root = nullptr;
    bool t_ok = s_tree != nullptr && s_tree->create_root != nullptr && s_tree->create_root(this, kind, t_root);
    // A null state normally skips "OnLoad". With load_null_state, as clone passes it, the handler
    // runs and receives the null value.
    if (t_ok && (load_null_state || !IsNullState(state)))
    {
        TQValueRef t_argument = state != nullptr ? state : kTQNull;
        t_ok = s_tree->call_blocked(t_root, TQNAME("OnLoad"), &t_argument, 1, nullptr);
    }
    // The half-made root is dropped, and m_widget is not touched, so an earlier instance survives
    // a failed attempt.
    if (!t_ok)
    {
        DiscardPendingError();
        ReleaseIf(t_root);
        // Kept so that saving writes the state back unchanged.
        if (!IsNullState(state))
            setKeptState(state, state_bytes);
        return false;
    }
    // The old instance goes only once the new one has loaded. The reference in t_root passes to
    // m_widget, and the kept state is dropped because the instance now answers for it.
    ReleaseIf(m_widget);
    m_widget = t_root;
    setKeptState(nullptr, nullptr);
    // The object opened before it had an instance.
    if (getOpenCount() != 0)
        sendOpenNotifications();
    return true;
}

bool TQWidget::createInstance(TQNameRef kind, TQValueRef state)
{
    return adoptInstance(kind, state, false);
}

void TQWidget::sendOpenNotifications()
{
    if (m_widget == nullptr)
        return;
    uint32_t t_tool = getStackTool(g_tool);
    const TQWidgetEventOperations *t_events = TQWidgetGetEventOperations();
    // An installed manager takes over opening completely. Only without one is the tree opened
    // directly, and then told the tool if it is not the browse tool.
    if (t_events != nullptr)
    {
        t_events->host_opened(this, t_tool);
        return;
    }
    if (s_tree == nullptr || !s_tree->open(m_widget))
        return;
    if (t_tool != kTQToolBrowse)
        s_tree->tool_changed(m_widget, t_tool);
}

// "OnSave" fills its one out parameter; false when it failed.
bool TQWidget::askState(TQValueRef &r_state)
{
    // The slot owns whatever the handler stored, even if the handler then failed, so it is
    // released on that path. Callers must have checked m_widget and s_tree. Success may still
    // leave r_state null.
    TQValueRef t_slot = nullptr;
    if (!s_tree->call_blocked(m_widget, TQNAME("OnSave"), &t_slot, 1, nullptr))
    {
        ReleaseIf(t_slot);
        DiscardPendingError();
        return false;
    }
    r_state = t_slot;
    return true;
}

// Returns a new reference that the caller must release, and never a null pointer. A live instance
// is asked first; if "OnSave" fails or gives nothing, the result is the null value.
TQValueRef TQWidget::copyState()
{
    if (m_widget != nullptr && s_tree != nullptr)
    {
        TQValueRef t_state = nullptr;
        if (askState(t_state) && t_state != nullptr)
            return t_state;
        return TQValueRetain(kTQNull);
    }
    if (m_kept_state != nullptr)
        return TQValueRetain(m_kept_state);
    return TQValueRetain(kTQNull);
}

bool TQWidget::getExportedState(TQExecContext &ctxt, TQValueRef &r_value)
{
    TQValueRef t_state = nullptr;
    if (m_widget == nullptr && m_kept_state != nullptr)
        t_state = TQValueRetain(m_kept_state);
    else if (m_widget != nullptr && s_tree != nullptr && !askState(t_state))
        t_state = nullptr;
    // Scripts get an empty array where there is no state, including when "OnSave" failed.
    if (IsNullState(t_state))
    {
        ReleaseIf(t_state);
        TQArrayRef t_empty = nullptr;
        if (!TQArrayCreateMutable(t_empty))
            return false;
        r_value = t_empty;
        return true;
    }
    if (s_script == nullptr || s_script->to_script == nullptr)
    {
        // Without the bridge only script-shaped values can leave.
        r_value = t_state;
        return true;
    }
    // The state is released whether or not the conversion worked; r_value is the bridge's own
    // result.
    bool t_ok = s_script->to_script(ctxt, t_state, r_value);
    TQValueRelease(t_state);
    return t_ok;
}

// ---- clone, delete, undo ----

TQControl *TQWidget::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQWidget *t_copy = new (std::nothrow) TQWidget(*this);
    if (t_copy == nullptr)
        return nullptr;
    // Placing comes before the instance exists. If the copy is open by then, adoptInstance sends
    // the open notifications.
    if (place)
        t_copy->placeNew(creation_code, hidden);
    // The source's kept state stays with the source: only a live instance
    // has a state to hand on.
    TQValueRef t_state = m_widget != nullptr ? copyState() : TQValueRetain(kTQNull);
    // A failure is ignored: the copy is still returned, without an instance, and draws the
    // placeholder.
    if (m_kind != nullptr)
        (void)t_copy->adoptInstance(m_kind, t_state, true);
    TQValueRelease(t_state);
    return t_copy;
}

bool TQWidget::deleteObject(bool ask)
{
    if (!TQControl::deleteObject(ask))
        return false;
    // Only after the control agreed to go, so a refused deletion leaves the instance working.
    ReleaseIf(m_widget);
    return true;
}

bool TQWidget::deleteWithSavedState(bool ask)
{
    // Asked for before deleting, because deleteObject releases the instance that answers. A state
    // already kept stays as it is, together with its bytes.
    TQValueRef t_state = m_kept_state == nullptr ? copyState() : nullptr;
    if (!deleteObject(ask))
    {
        ReleaseIf(t_state);
        return false;
    }
    if (t_state != nullptr)
    {
        // No bytes are passed, since this state was not read from a file; saveRecord then writes
        // the value itself.
        setKeptState(t_state, nullptr);
        TQValueRelease(t_state);
    }
    return true;
}

void TQWidget::undoRestored()
{
    if (m_widget != nullptr || m_kind == nullptr)
        return;
    // The references move into locals first, because adoptInstance releases and replaces these
    // fields while still using its arguments. If it fails, it keeps the state and bytes again, and
    // the locals can be released either way.
    TQNameRef t_kind = m_kind;
    TQValueRef t_state = m_kept_state;
    TQDataRef t_bytes = m_kept_state_bytes;
    m_kind = nullptr;
    m_kept_state = nullptr;
    m_kept_state_bytes = nullptr;
    (void)adoptInstance(t_kind, t_state, false, t_bytes);
    TQValueRelease(t_kind);
    ReleaseIf(t_state);
    if (t_bytes != nullptr)
        TQValueRelease(t_bytes);
}

// ---- open and close ----

void TQWidget::open()
{
    // Read before the base call, which can change the count. A widget opened without an instance
    // is notified later by adoptInstance.
    bool t_first = getOpenCount() == 0;
    TQControl::open();
    if (t_first && m_widget != nullptr)
        sendOpenNotifications();
}

void TQWidget::close()
{
    // A count of 1 means this is the last close; at 2 the widget stays open elsewhere and hears
    // nothing. The instance is told before the control closes.
    if (getOpenCount() == 1 && m_widget != nullptr)
    {
        const TQWidgetEventOperations *t_events = TQWidgetGetEventOperations();
        if (t_events != nullptr)
            t_events->host_closing(this);
        else if (s_tree != nullptr)
            (void)s_tree->close(m_widget);
    }
    TQControl::close();
}

// ---- notifications ----

void TQWidget::parentPropertyChanged()
{
    if (m_widget != nullptr && s_tree != nullptr)
        (void)s_tree->notify_tree(m_widget, TQNAME("OnParentPropertyChanged"));
}

void TQWidget::toolChanged(uint32_t tool)
{
    TQControl::toolChanged(tool);
    if (m_widget == nullptr)
        return;
    const TQWidgetEventOperations *t_events = TQWidgetGetEventOperations();
    // Either the manager or the tree is told, not both, so the widget does not hear one change
    // twice.
    if (t_events != nullptr)
        t_events->tool_changed(this, tool);
    else if (s_tree != nullptr)
        s_tree->tool_changed(m_widget, tool);
}

void TQWidget::layerOrderChanged()
{
    TQControl::layerOrderChanged();
    if (m_widget != nullptr && s_tree != nullptr)
        (void)s_tree->call_handler(m_widget, TQNAME("OnLayerChanged"), nullptr, 0, nullptr);
}

void TQWidget::visibilityChanged(bool visible)
{
    TQControl::visibilityChanged(visible);
    if (m_widget == nullptr)
        return;
    const TQWidgetEventOperations *t_events = TQWidgetGetEventOperations();
    if (t_events != nullptr)
    {
        t_events->host_visibility_changed(this, visible);
        return;
    }
    if (s_tree == nullptr)
        return;
    TQValueRef t_visible = visible ? kTQTrue : kTQFalse;
    (void)s_tree->call_handler(m_widget, TQNAME("OnVisibilityChanged"), &t_visible, 1, nullptr);
}

void TQWidget::geometryChanged(const TQRectangle &rect)
{
    TQControl::geometryChanged(rect);
    if (m_widget != nullptr && s_tree != nullptr)
        (void)s_tree->call_handler(m_widget, TQNAME("OnGeometryChanged"), nullptr, 0, nullptr);
}

void TQWidget::timer(TQNameRef message, TQParameter *parameters)
{
    // Timers with the internal name belong to the widget tree and do not reach the control. With
    // no instance they are handled like any other message.
    if (m_widget != nullptr && s_tree != nullptr && TQNameIsEqualToCaseless(message, kTQInternalName))
    {
        s_tree->fire_timer(m_widget, parameters);
        return;
    }
    TQControl::timer(message, parameters);
}

// ---- drawing and hit testing ----

void TQWidget::drawPlaceholder(TQDrawContext *context)
{
    setDrawColor(context, 1, false, false, false);
    context->setBackground(context->getBlack());
    context->setFillStyle(kTQFillOpaqueStippled, nullptr, 0, 0);
    context->fillRect(getRect(), false);
    // White and solid are put back so that later drawing does not inherit the stipple.
    context->setBackground(context->getWhite());
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
}

void TQWidget::draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite)
{
    (void)dirty;
    // An isolated draw opens no layer, so the matching endLayer at the end is skipped as well.
    if (!isolated)
    {
        // The negative inset grows the rectangle: a border width of 3 gives -3, which leaves 3
        // more units on each side for effects.
        TQRectangle t_effects = TQRectangleInset(getRect(), int16_t(-int16_t(g_focus_border_width)));
        // endLayer is needed even when this returns false.
        if (!beginDrawLayer(context, sprite, t_effects, false))
        {
            context->endLayer();
            return;
        }
    }
    TQNativeLayer *t_layer = getNativeLayer();
    uint32_t t_tool = getStackTool(g_tool);
    if (m_widget == nullptr || s_tree == nullptr)
        drawPlaceholder(context);
    else if (t_layer != nullptr && t_tool != kTQToolBrowse && t_tool != kTQWidgetHelpTool)
    {
        // The view hides outside run mode; one that can be drawn into a
        // context stands in for itself there.
        if (t_layer->getCanRenderToContext())
            (void)t_layer->onPaint(context);
    }
    else
    {
        TQGContext *t_gcontext = nullptr;
        // Unlocked only if the lock succeeded; otherwise nothing is drawn, but the layer is still
        // ended below.
        if (context->lockGContext(t_gcontext))
        {
            (void)s_tree->draw(m_widget, t_gcontext);
            context->unlockGContext(t_gcontext);
        }
    }
    if (!isolated)
        context->endLayer();
}

TQControl *TQWidget::findControlAt(int16_t x, int16_t y)
{
    if (!isShown())
        return nullptr;
    // In the browse tool a disabled widget lets the pointer through to what lies behind; the edit
    // tools can still pick it.
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && getStackTool(g_tool) == kTQToolBrowse)
        return nullptr;
    if (m_widget == nullptr || s_tree == nullptr)
        return nullptr;
    TQValueRef t_found = nullptr;
    if (!s_tree->hit_test(m_widget, float(x), float(y), t_found) || t_found == nullptr)
        return nullptr;
    // Only whether something was hit matters. The reference is given back, and the whole widget is
    // the answer, not the part inside it.
    TQValueRelease(t_found);
    return this;
}
