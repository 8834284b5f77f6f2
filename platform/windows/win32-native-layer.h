// The Windows native layer: a child window made by extension code (a
// browser's or a player's view) shown inside a stack window as part of an
// object. The view is re-parented into a container window of its own, a
// child of the stack window the size of the view's part inside its
// viewport, so the viewport clips it; the view keeps its offset inside.
#pragma once
#if defined(_WIN32)

#include "engine/objects/control/native-layer.h"

#include <windows.h>

class TQWin32NativeLayer : public TQNativeLayer
{
public:
    TQWin32NativeLayer(TQObject *owner, HWND view);
    ~TQWin32NativeLayer() override;

    bool getNativeView(void *&r_view) override;

    HWND getContainerWindow() const { return m_container; }
    // The part of the rectangle inside the viewport, in card coordinates.
    const TQRectangle &getContainerRect() const { return m_container_rect; }

    // A container window made a child of the object's stack window; false
    // when the class or the window cannot be made.
    [[nodiscard]] static bool createContainerWindow(TQObject *object, HWND &r_window);

protected:
    void doAttach() override;
    void doDetach() override;
    // A snapshot of the view (WM_PRINT), kept until the geometry changes.
    bool doPaint(TQDrawContext *context) override;
    void doSetVisible(bool show) override;
    void doSetGeometry(const TQRectangle &rect) override;
    void doSetViewportGeometry(const TQRectangle &rect) override;
    void doRelayer() override;

private:
    void updateGeometry();

    HWND m_view;
    HWND m_container = nullptr;
    HBITMAP m_snapshot = nullptr;
    TQRectangle m_container_rect{};
};

// The factory the platform registers: a layer for the HWND in the view
// pointer; null without one.
TQNativeLayer *TQWin32NativeLayerCreate(TQObject *owner, void *view);

#endif
