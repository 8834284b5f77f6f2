// The engine's one widget event manager: turns the mouse, key and touch
// operations of widget objects into events of the widgets inside them. It
// remembers the pointer, the widget under it (the mouse focus), the widget
// that took the first press (the capture), the buttons held, click counting
// and the active touches.
//
// It sees hosts and widgets only through TQWidgetEventTree: the widget host
// fills it over the real tree; tests fill it with a scripted one.
#pragma once

#include "foundation/foundation.h"
#include "foundation/value.h"

#include <cstdint>
#include <vector>

class TQWidget;
struct TQParameter;

class TQWidgetEventTree
{
public:
    virtual ~TQWidgetEventTree() = default;

    // ---- widgets ----
    // Borrowed; null when the host has no instance.
    virtual TQValueRef getRoot(TQWidget *host) = 0;
    // Null for a child that is not placed.
    virtual TQWidget *getHost(TQValueRef widget) = 0;
    // Borrowed; null at a root.
    virtual TQValueRef getOwner(TQValueRef widget) = 0;
    // The deepest widget of the host's tree at the card point (borrowed), or
    // null.
    virtual TQValueRef hitTest(TQWidget *host, float x, float y) = 0;
    // The handler, when the widget's module exports one; r_pass is whether it
    // gave the true value. False when the handler failed (reported already).
    virtual bool sendEvent(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count,
                           bool &r_pass) = 0;
    // Whether the widget's module exports any of the four touch handlers.
    virtual bool handlesTouches(TQValueRef widget) = 0;

    // ---- hosts ----
    // The effective tool is browse or help.
    virtual bool isRunMode(TQWidget *host) = 0;
    virtual bool isBrowseTool(TQWidget *host) = 0;
    // Selected, not lockLocation, and the point is on a selection handle.
    virtual bool isOnSelectionHandle(TQWidget *host, float x, float y) = 0;
    // The time of the event being handled, in milliseconds.
    virtual uint32_t getEventTime() = 0;
    virtual void setPressed(TQWidget *host, bool pressed) = 0;
    // The host becomes the engine's mouse control, or stops being it.
    virtual void pointerGained(TQWidget *host) = 0;
    virtual void pointerLost(TQWidget *host) = 0;
    virtual void showTooltip(TQWidget *host) = 0;
    // The control's own behaviour outside run mode.
    virtual bool controlMouseDown(TQWidget *host, uint16_t button, bool double_press) = 0;
    virtual bool controlMouseUp(TQWidget *host, uint16_t button, bool released_outside, bool double_release) = 0;

    // ---- the tree's life ----
    virtual void open(TQValueRef root) = 0;
    virtual void close(TQValueRef root) = 0;
    virtual void toolChanged(TQValueRef root, uint32_t tool) = 0;
    virtual void visibilityChanged(TQValueRef root, bool visible) = 0;
    virtual void fireTimer(TQValueRef widget) = 0;
};

enum TQWidgetTouchPhase : uint32_t
{
    kTQWidgetTouchStart = 0,
    kTQWidgetTouchMove = 1,
    kTQWidgetTouchFinish = 2,
    kTQWidgetTouchCancel = 3,
};

constexpr uint32_t kTQWidgetWheelDown = 65308;
constexpr uint32_t kTQWidgetWheelUp = 65309;
constexpr uint32_t kTQWidgetWheelLeft = 65310;
constexpr uint32_t kTQWidgetWheelRight = 65311;

class TQWidgetEventManager
{
public:
    // The double-click limits are fixed for the manager's life.
    TQWidgetEventManager(TQWidgetEventTree &tree, uint16_t double_click_time, float double_click_distance);
    ~TQWidgetEventManager();
    TQWidgetEventManager(const TQWidgetEventManager &) = delete;
    TQWidgetEventManager &operator=(const TQWidgetEventManager &) = delete;

    // ---- from widget objects; card coordinates ----
    bool mouseMove(TQWidget *host, int16_t x, int16_t y);
    bool mouseDown(TQWidget *host, uint16_t button);
    bool mouseDoubleDown(TQWidget *host, uint16_t button);
    bool mouseUp(TQWidget *host, uint16_t button, bool released_outside);
    bool mouseDoubleUp(TQWidget *host, uint16_t button);
    void hostLeft(TQWidget *host);
    // Always false: the object still runs its key-down, so scripts get the
    // key.
    bool keyDown(TQWidget *host, TQStringRef text, uint32_t key);
    bool keyUp(TQWidget *host, TQStringRef text, uint32_t key);
    // A key that the host, holding the keyboard focus, was given after its
    // script let it pass: "OnKeyPress" (or "OnKeyRelease") with the key's
    // text and code to the root; true when the widget kept it. Wheel keys
    // are the pointer's, never a key press.
    bool keyPress(TQWidget *host, TQStringRef text, uint32_t key);
    bool keyRelease(TQWidget *host, TQStringRef text, uint32_t key);
    void hostOpened(TQWidget *host, uint32_t current_tool);
    void hostClosing(TQWidget *host);
    void hostVisibilityChanged(TQWidget *host, bool visible);
    void toolChanged(TQWidget *host, uint32_t tool);
    // Only "internal" carrying a widget: that widget's timer.
    void timer(TQWidget *host, TQNameRef message, TQValueRef widget);
    bool touch(TQWidget *host, int32_t id, uint32_t phase, float x, float y);

    // ---- from the tree ----
    void widgetPlaced(TQValueRef widget);
    // After the widget has left its owner (given here); no owner for a
    // widget that was not placed.
    void widgetRemoved(TQValueRef widget, TQValueRef former_owner);

    // ---- queries for the natives ----
    float getMouseX() const { return m_mouse_x; }
    float getMouseY() const { return m_mouse_y; }
    float getClickX() const { return m_click_x; }
    float getClickY() const { return m_click_y; }
    uint32_t getClickButton() const { return m_click_button; }
    uint32_t getClickCount() const { return m_click_count; }
    // Null outside dispatch, the null value for the widget's own event,
    // else the widget the event came up from. Borrowed.
    TQValueRef getEventTarget() const { return m_event_target; }
    // 0 outside touch dispatch.
    uint32_t getCurrentTouchSequence() const;
    bool getTouchPosition(uint32_t sequence, float &r_x, float &r_y) const;
    uint32_t getActiveTouchCount() const { return m_active_touches; }
    // Ascending.
    std::vector<uint32_t> getActiveTouchSequences() const;
    // Borrowed.
    TQValueRef getMouseFocus() const { return m_mouse_focus; }
    TQValueRef getCapture() const { return m_capture; }

    // ---- the walks, also used by the widget natives ----
    // From the widget towards the root while handlers pass the event on;
    // true when one kept it.
    bool passOn(TQValueRef widget, TQNameRef name, TQValueRef *arguments = nullptr, uindex_t count = 0);
    // To the widget and every ancestor, results ignored.
    void notifyAncestors(TQValueRef widget, TQNameRef name);
    // The event target for a call made outside the walks; answers the old
    // one for restoring.
    TQValueRef exchangeEventTarget(TQValueRef target);

private:
    // The walk of both: from the widget towards the root, each ancestor
    // seeing the one below as the event target; with until_kept, only while
    // handlers pass the event on.
    bool walkUp(TQValueRef widget, TQNameRef name, TQValueRef *arguments, uindex_t count, bool until_kept);
    bool sendKey(TQWidget *host, TQNameRef name, TQStringRef text, uint32_t key);
    struct TouchSlot
    {
        bool active = false;
        int32_t id = 0;
        uint32_t sequence = 0;
        float x = 0;
        float y = 0;
    };

    TQValueRef ownerOf(TQValueRef widget);
    TQWidget *hostOf(TQValueRef widget);
    bool belongsTo(TQValueRef widget, TQWidget *host);
    bool isInside(TQValueRef widget, TQValueRef ancestor);
    void setSlot(TQValueRef &x_slot, TQValueRef value);
    void enter(TQValueRef widget);
    void leave(TQValueRef widget);
    bool pressed(TQWidget *host, uint16_t button, bool double_press);
    bool released(TQWidget *host, uint16_t button, bool released_outside, bool double_release);
    void cancelCapture(TQValueRef from);
    void focusLeft(TQWidget *host);
    bool chainHandlesTouches(TQValueRef widget);
    void dispatchTouch(TouchSlot &slot, uint32_t phase);
    void cancelTouchesInside(TQValueRef widget);
    void reevaluatePointer(TQWidget *host);

    TQWidgetEventTree &m_tree;
    float m_mouse_x;
    float m_mouse_y;
    float m_click_x;
    float m_click_y;
    uint32_t m_click_time = 0;
    uint32_t m_click_count = 0;
    uint32_t m_click_button = 0;
    uint32_t m_pressed_buttons = 0;
    TQValueRef m_mouse_focus = nullptr;
    TQValueRef m_capture = nullptr;
    TQValueRef m_event_target = nullptr;
    uint16_t m_double_click_time;
    float m_double_click_distance;
    std::vector<TouchSlot> m_touches;
    uint32_t m_active_touches = 0;
    uint32_t m_touch_sequence = 0;
    TQValueRef m_touch_target = nullptr;
    int32_t m_current_touch = 0;
    TQValueRef m_removed = nullptr;
    TQValueRef m_removed_owner = nullptr;
};

// The engine's manager: made at engine open over the widget host's tree,
// gone at its close. Null outside.
TQWidgetEventManager *TQWidgetGetEventManager();
void TQWidgetSetEventManager(TQWidgetEventManager *manager);
