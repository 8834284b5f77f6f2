// The control that places an extension-language widget on a card. The object
// keeps the widget's kind (the module's name), the root widget value that
// owns the module instance, and a state kept while there is no instance;
// drawing, the pointer, keys and properties go to the instance.
//
// The widget tree (values, instances, the canvas, the value bridge) lives in
// the extension layer above this one; it hands its operations over at
// start-up through TQWidgetSetTreeOperations and TQWidgetSetScriptOperations.
// Until then no instance can be made, and every widget draws as the
// placeholder and keeps its state.
#pragma once

#include "engine/objects/control/control.h"

#include "foundation/foundation.h"

#include <cstdint>

class TQExecContext;
class TQWidget;
struct TQExecValue;
struct TQGContext;
struct TQParameter;
struct TQScriptInstance;
typedef TQScriptInstance *TQScriptInstanceRef;

constexpr uint32_t kTQWidgetMinimumSaveVersion = 8000;
// With the browse tool, the tool in which widgets run.
constexpr uint32_t kTQWidgetHelpTool = 10;

// ---- the widget tree, filled by the extension layer ----
//
// Widget values are opaque here. Handler names are "OnCreate", "OnSave" ...;
// arguments are borrowed; r_result, when not null, receives a new reference
// on success (the null value when the handler gives none).
struct TQWidgetTreeOperations
{
    // A new root value for the host of that kind: the host hooks installed,
    // the instance made and "OnCreate" sent; false with the failure pending
    // (a handler's failure is reported on the host already).
    bool (*create_root)(TQWidget *host, TQNameRef kind, TQValueRef &r_root);
    // A life-cycle or property handler, script-object access blocked; a
    // failure is reported on the host.
    bool (*call_blocked)(TQValueRef widget, TQNameRef handler, TQValueRef *arguments, uindex_t count,
                         TQValueRef *r_result);
    // An ordinary handler call with the host as the target; a failure is
    // reported on the host.
    bool (*call_handler)(TQValueRef widget, TQNameRef handler, TQValueRef *arguments, uindex_t count,
                         TQValueRef *r_result);
    // The handler to the widget and every descendant, parent first.
    bool (*notify_tree)(TQValueRef widget, TQNameRef handler);
    // "OnOpen" to the tree, then "OnAttach"; and the reverse.
    bool (*open)(TQValueRef widget);
    bool (*close)(TQValueRef widget);
    // The "internal" message arrived at the host; its parameter names the
    // widget of the tree whose timer it is.
    void (*fire_timer)(TQValueRef root, TQParameter *parameters);
    void (*tool_changed)(TQValueRef root, uint32_t tool);
    // The widget's module instance (borrowed).
    TQScriptInstanceRef (*get_instance)(TQValueRef widget);
    // The tree into the graphics context, the root's origin at its frame.
    bool (*draw)(TQValueRef root, TQGContext *context);
    // The deepest widget under the card point (a new reference), or null.
    bool (*hit_test)(TQValueRef root, float x, float y, TQValueRef &r_found);
};
void TQWidgetSetTreeOperations(const TQWidgetTreeOperations *operations);
// Null until the extension layer has started.
const TQWidgetTreeOperations *TQWidgetGetTreeOperations();

// ---- what crosses between scripts and the instance ----
struct TQWidgetScriptOperations
{
    // A plain property (index null) or a keyed one ("Get...OfElement"). r_found
    // false: the module has no such property and the object's own behaviour
    // runs. Set consumes the value.
    bool (*get_property)(TQExecContext &ctxt, TQWidget *widget, TQNameRef name, TQNameRef index, bool &r_found,
                         TQExecValue &r_value);
    bool (*set_property)(TQExecContext &ctxt, TQWidget *widget, TQNameRef name, TQNameRef index, bool &r_found,
                         TQExecValue &x_value);
    // An extension value as a script value and back; false with an
    // execution error recorded in the context.
    bool (*to_script)(TQExecContext &ctxt, TQValueRef value, TQValueRef &r_script_value);
    bool (*from_script)(TQExecContext &ctxt, TQValueRef script_value, TQValueRef &r_value);
    // The pending extension error as the object's execution error
    // ("errorDialog"); the error is caught.
    void (*report_error)(TQObject *object);
};
void TQWidgetSetScriptOperations(const TQWidgetScriptOperations *operations);
const TQWidgetScriptOperations *TQWidgetGetScriptOperations();

// ---- the event manager, filled by the extension layer ----
//
// The widget object hands its pointer and key operations to the manager in
// the browse tool, and tells it when the host opens, closes, is shown or
// hidden and when the tool changes. Each answers as the manager's own
// operation of that name.
struct TQWidgetEventOperations
{
    bool (*mouse_move)(TQWidget *host, int16_t x, int16_t y);
    bool (*mouse_down)(TQWidget *host, uint16_t button);
    bool (*mouse_double_down)(TQWidget *host, uint16_t button);
    bool (*mouse_up)(TQWidget *host, uint16_t button, bool released_outside);
    bool (*mouse_double_up)(TQWidget *host, uint16_t button);
    void (*host_left)(TQWidget *host);
    bool (*key_down)(TQWidget *host, TQStringRef text, uint32_t key);
    bool (*key_up)(TQWidget *host, TQStringRef text, uint32_t key);
    // The focused host's keys that its script let pass; true when kept.
    bool (*key_press)(TQWidget *host, TQStringRef text, uint32_t key);
    bool (*key_release)(TQWidget *host, TQStringRef text, uint32_t key);
    // "OnOpen"/"OnAttach" to the tree, then the tool outside browse.
    void (*host_opened)(TQWidget *host, uint32_t tool);
    // Focus, capture and touches of the host end; then the tree closes.
    void (*host_closing)(TQWidget *host);
    void (*host_visibility_changed)(TQWidget *host, bool visible);
    void (*tool_changed)(TQWidget *host, uint32_t tool);
};
void TQWidgetSetEventOperations(const TQWidgetEventOperations *operations);
const TQWidgetEventOperations *TQWidgetGetEventOperations();

// The pending extension error reported as an execution error of the object,
// or caught and dropped while no reporter is installed.
void TQWidgetReportError(TQObject *object);

class TQWidget : public TQControl
{
public:
    TQWidget();
    // The three fields start empty: clone makes the instance.
    TQWidget(const TQWidget &source);
    ~TQWidget() override;

    int32_t getType() const override { return kTQObjectTypeWidget; }
    const char *getTypeName() const override { return "widget"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onControl(this); }
    const TQPropertyTable *getPropertyTable() const override;
    uint32_t minimumSaveVersion() const override { return kTQWidgetMinimumSaveVersion; }

    // ---- the record (tag 28) ----
    // Below the widget's minimum version nothing can be written: 2 (the
    // caller reports the loss) rather than a record that never existed.
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;

    // ---- the instance ----
    // Makes the instance for the kind and hands it the state (null: none).
    // On failure the widget stays without one, keeping kind and state.
    bool createInstance(TQNameRef kind, TQValueRef state);
    // Borrowed; null when there is no instance.
    TQValueRef getWidgetRoot() const { return m_widget; }
    // Borrowed; null before the first instance request.
    TQNameRef getKind() const { return m_kind; }
    // Borrowed; null unless instance creation failed or the widget was
    // deleted with its state.
    TQValueRef getKeptState() const { return m_kept_state; }
    // The state for "export widget" as a script value: the kept state, else
    // "OnSave"; the empty array when neither gives one.
    bool getExportedState(TQExecContext &ctxt, TQValueRef &r_value);
    // The state the record or a clone carries: "OnSave" of the instance,
    // else the kept state, else the null value (a new reference).
    TQValueRef copyState();
    // The selection's delete and undo: the state is kept for undo.
    bool deleteWithSavedState(bool ask) override;
    // "OnParentPropertyChanged" to the tree.
    virtual void parentPropertyChanged();

    // ---- object operations ----
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;
    bool deleteObject(bool ask = true) override;
    // The instance comes back from the kind and the state kept at deletion.
    void undoRestored() override;
    void open() override;
    void close() override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    TQControl *findControlAt(int16_t x, int16_t y) override;
    void timer(TQNameRef message, TQParameter *parameters) override;
    void toolChanged(uint32_t tool) override;
    void layerOrderChanged() override;
    void visibilityChanged(bool visible) override;
    void geometryChanged(const TQRectangle &rect) override;

    // ---- keys and the pointer ----
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool keyUp(TQStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;

    // ---- properties ----
    bool getProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index, bool effective,
                     TQExecValue &r_value) override;
    bool setProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index, bool effective,
                     TQExecValue &x_value) override;
    bool getCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name, TQNameRef *path,
                           TQExecValue &r_value) override;
    bool setCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name, TQNameRef *path,
                           TQExecValue &x_value) override;
    void setNameProperty(TQExecContext &ctxt, const TQStringRef &name) override;
    void setDisabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on) override;

    // ---- the control's own behaviour, for the event manager outside run
    // mode ----
    bool controlMouseDown(uint16_t button, bool double_press);
    bool controlMouseUp(uint16_t button, bool released_outside, bool double_release);
    bool controlKeyDown(TQStringRef text, uint32_t key);

private:
    bool askState(TQValueRef &r_state);
    // An instance, the manager and the browse tool.
    bool routesToEventManager();
    // ... and the widget object holds the keyboard focus.
    bool routesKeysToWidget();
    // Installs the root, or keeps the state when no root could be made.
    bool adoptInstance(TQNameRef kind, TQValueRef state, bool load_null_state, TQDataRef state_bytes = nullptr);
    void sendOpenNotifications();
    void drawPlaceholder(TQDrawContext *context);

    TQNameRef m_kind = nullptr;
    TQValueRef m_kept_state = nullptr;
    TQValueRef m_widget = nullptr;
    // The kept state's bytes as a record gave them, written back unchanged
    // while that state is kept (a re-encoding could reorder its arrays).
    TQDataRef m_kept_state_bytes = nullptr;
    void setKeptState(TQValueRef state, TQDataRef bytes);
};
