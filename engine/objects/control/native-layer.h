// A native layer: a platform view (a window the engine does not draw) placed
// at an object's rectangle and kept in step with it. The base class keeps the
// state and decides when the platform must act; the platform's subclass acts.
//
// While the view may not show (a tool other than browse or help, or the
// object hidden) and cannot be drawn into a context, geometry changes are
// stored and applied when it shows again.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

class TQDrawContext;
class TQObject;
class TQStack;

class TQNativeLayer
{
public:
    TQNativeLayer() = default;
    virtual ~TQNativeLayer() = default;
    TQNativeLayer(const TQNativeLayer &) = delete;
    TQNativeLayer &operator=(const TQNativeLayer &) = delete;

    // ---- what the owner tells the layer ----
    virtual void onOpen();
    virtual void onClose();
    virtual bool onPaint(TQDrawContext *context);
    virtual void onGeometryChanged(const TQRectangle &rect);
    virtual void onRefreshGeometry();
    virtual void onViewportGeometryChanged(const TQRectangle &rect);
    virtual void onVisibilityChanged(bool visible);
    // The tool passed in is not looked at: the owner's stack says which tool
    // is in effect for the owner.
    virtual void onToolChanged(uint32_t tool);
    virtual void onLayerChanged();

    // The platform view (for X, the window id); false without one.
    virtual bool getNativeView(void *&r_view) = 0;
    virtual bool getCanRenderToContext() { return m_can_render_to_context; }

    void setCanRenderToContext(bool can_render);
    bool isAttached() const { return m_attached; }
    void updateVisibility();

    void setOwner(TQObject *owner) { m_owner = owner; }
    TQObject *getOwner() const { return m_owner; }
    bool isVisible() const { return m_visible; }
    bool getToolAllows() const { return m_tool_allows; }
    bool isGeometryDeferred() const { return m_geometry_deferred; }
    const TQRectangle &getRect() const { return m_rect; }
    const TQRectangle &getViewportRect() const { return m_viewport_rect; }

    // The layer of the next object above the owner, among the children of
    // its group or card, that has one; null when none lies above.
    TQNativeLayer *findLayerAbove() const;

protected:
    virtual void doAttach() = 0;
    virtual void doDetach() = 0;
    virtual bool doPaint(TQDrawContext *context) = 0;
    virtual void doSetVisible(bool show) = 0;
    virtual void doSetGeometry(const TQRectangle &rect) = 0;
    virtual void doSetViewportGeometry(const TQRectangle &rect) = 0;
    virtual void doRelayer() = 0;
    virtual bool shouldShowLayer() const { return m_tool_allows && m_visible; }

    // What the subclass stores as it applies geometry.
    void setCurrentRect(const TQRectangle &rect) { m_rect = rect; }
    void setCurrentViewportRect(const TQRectangle &rect) { m_viewport_rect = rect; }

private:
    // Applies the stored viewport, then the stored rectangle, and stops
    // deferring; nothing when not deferring.
    void applyDeferredGeometry();

    TQObject *m_owner = nullptr;
    bool m_attached = false;
    bool m_visible = false;
    bool m_tool_allows = false;
    bool m_can_render_to_context = true;
    TQRectangle m_rect{};
    TQRectangle m_viewport_rect{};
    bool m_geometry_deferred = true;
    TQRectangle m_deferred_rect{};
    TQRectangle m_deferred_viewport_rect{};
};

// The viewport of an object outside any group: nothing is clipped.
constexpr TQRectangle kTQNativeLayerUnclippedViewport{-32768, -32768, 65535, 65535};

// The platform makes the layer for a view; without a registered factory (no
// desktop, or headless) no layer is made.
typedef TQNativeLayer *(*TQNativeLayerFactory)(TQObject *owner, void *view);
void TQNativeLayerSetFactory(TQNativeLayerFactory factory);
// Null when the platform cannot make one for the view.
[[nodiscard]] TQNativeLayer *TQNativeLayerCreateForView(TQObject *owner, void *view);

// Objects never get a native container view of their own on this platform.
[[nodiscard]] inline bool TQNativeLayerCreateContainerView(TQObject *, void *&r_view)
{
    r_view = nullptr;
    return false;
}
inline void TQNativeLayerReleaseContainerView(TQObject *, void *) {}

// The views of the stack's current card let go of the stack's window, or
// take the window it has now; views already so are left alone.
void TQStackSetNativeLayersAttached(TQStack *stack, bool attached);
