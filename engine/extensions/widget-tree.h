// Widget values: the foreign type "com.kestrix.widget.Widget" whose body owns
// one widget-module instance, its child widgets and its annotations. A root
// belongs to a widget object on a card; a child lives inside another widget.
// Geometry is in the owner's coordinates; a root's frame is its host's
// rectangle in card coordinates.
#pragma once

#include "graphics/context.h"
#include "graphics/geometry.h"
#include "script-vm/script-object.h"

#include "foundation/array.h"
#include "foundation/properlist.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

class TQWidget;

extern TQTypeInfoRef kTQWidgetTypeInfo;

enum : uint8_t
{
    kTQWidgetFlagTimerPending = 0x01,
    kTQWidgetFlagTimerDeferred = 0x02,
    // The last reference is gone: handlers still run, but nothing may take
    // a new reference to the value.
    kTQWidgetFlagDestroying = 0x80,
};

class TQWidgetBase
{
public:
    virtual ~TQWidgetBase() = default;
    virtual bool isRoot() const = 0;
    // Null when the host is gone or the child is not placed.
    virtual TQWidget *getHost() const = 0;
    // Borrowed; null for a root or an unplaced child.
    virtual TQValueRef getOwner() const = 0;
    virtual TQGRectangle getFrame() const = 0;
    virtual bool getDisabled() const = 0;
    // A canvas font (a new reference) or null when the widget has none.
    virtual bool getFont(TQValueRef &r_font) const = 0;

    TQScriptInstanceRef instance = nullptr;
    TQProperListRef children = nullptr;
    TQArrayRef annotations = nullptr;
    uint8_t flags = 0;
};

// The type is made by the widget module's initialiser; false with the
// failure pending.
[[nodiscard]] bool TQWidgetTypesEnsure();
void TQWidgetTypesFinalize();
TQTypeInfoRef TQWidgetTypeInfo();
bool TQWidgetIsWidget(TQValueRef value);
TQWidgetBase &TQWidgetGet(TQValueRef widget);

[[nodiscard]] bool TQWidgetCreateRoot(TQWidget *host, TQNameRef kind, TQValueRef &r_widget);
[[nodiscard]] bool TQWidgetCreateChild(TQNameRef kind, TQValueRef &r_widget);
void TQWidgetDestroy(TQValueRef widget);

// The flag means at the bottom without a relative child, below it with one.
[[nodiscard]] bool TQWidgetPlace(TQValueRef parent, TQValueRef child, TQValueRef relative, bool flag);
[[nodiscard]] bool TQWidgetUnplace(TQValueRef parent, TQValueRef child);
[[nodiscard]] bool TQWidgetCopyChildren(TQValueRef widget, TQProperListRef &r_children);
bool TQWidgetIsDescendant(TQValueRef ancestor, TQValueRef widget);
// The root has no frame or disabled flag of its own: both refuse it.
[[nodiscard]] bool TQWidgetSetFrame(TQValueRef child, float x, float y, float width, float height);
[[nodiscard]] bool TQWidgetSetDisabled(TQValueRef child, bool disabled);

TQGPoint TQWidgetMapPointToHost(TQValueRef widget, float x, float y);
TQGPoint TQWidgetMapPointFromHost(TQValueRef widget, float x, float y);

bool TQWidgetOpen(TQValueRef widget);
bool TQWidgetClose(TQValueRef widget);

void TQWidgetScheduleTimer(TQValueRef widget, double seconds);
void TQWidgetCancelTimer(TQValueRef widget);
bool TQWidgetFireTimer(TQValueRef widget);
void TQWidgetToolChanged(TQValueRef widget, uint32_t tool);

// r_value: a new reference, the null value when there is none.
[[nodiscard]] bool TQWidgetGetAnnotation(TQValueRef widget, TQNameRef name, TQValueRef &r_value);
[[nodiscard]] bool TQWidgetSetAnnotation(TQValueRef widget, TQNameRef name, TQValueRef value);

bool TQWidgetDraw(TQValueRef widget, TQGContext *context);
// The point in the owner's coordinates; r_found borrowed, null on no hit.
bool TQWidgetHitTest(TQValueRef widget, float x, float y, TQValueRef &r_found);
void TQWidgetRedraw(TQValueRef widget);
void TQWidgetSignalChanged(TQValueRef widget);

// ---- handler calls ----
// Borrowed; null outside widget handlers.
TQValueRef TQWidgetGetCurrent();
// Life-cycle and property handlers, script-object access blocked; a failure
// is reported on the host, or dropped without one. r_result may be null.
bool TQWidgetCallBlocked(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count,
                         TQValueRef *r_result);
// An ordinary handler with the host's stack as the default stack; a failure
// is reported on the host, or left pending without one.
bool TQWidgetCallHandler(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count,
                         TQValueRef *r_result);
bool TQWidgetNotifyTree(TQValueRef widget, TQNameRef name);

// Installs the tree into the widget object and the hooks into the virtual
// machine; removed again by the finaliser.
void TQWidgetHostInitialize();
void TQWidgetHostFinalize();
