// The Linux native layer: a foreign X window, given by its id, embedded in
// the stack window through a GTK socket. The socket sits in a popup GTK
// window reparented into the stack window, which clips the foreign window to
// the object's viewport; the foreign window keeps its full size inside.
#pragma once

#include "engine/objects/control/native-layer.h"

#include <cstdint>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkRegion GdkRegion;
typedef struct _GdkDrawable GdkWindow;

class TQX11NativeLayer : public TQNativeLayer
{
public:
    TQX11NativeLayer(TQObject *owner, uint32_t window_id);
    ~TQX11NativeLayer() override;

    void onToolChanged(uint32_t tool) override;
    bool getNativeView(void *&r_view) override;
    bool getCanRenderToContext() override { return false; }

    // The whole container takes pointer input while the tool allows it;
    // otherwise none does and clicks reach the stack window beneath.
    void updateInputShape();
    // The owner's stack window while that stack is open and has one.
    GdkWindow *getStackWindow(uint32_t *r_xid = nullptr) const;
    // The intersection of the rectangle and the viewport, where the
    // container lies.
    const TQRectangle &getContainerRect() const { return m_container_rect; }
    GdkWindow *getContainerWindow() const;
    GtkWidget *getSocket() const { return m_socket; }

protected:
    void doAttach() override;
    void doDetach() override;
    bool doPaint(TQDrawContext *) override { return false; }
    void doSetVisible(bool show) override;
    void doSetGeometry(const TQRectangle &rect) override;
    void doSetViewportGeometry(const TQRectangle &rect) override;
    void doRelayer() override;

private:
    void placeContainer();

    GtkWidget *m_container = nullptr;
    GdkRegion *m_input_shape = nullptr;
    GtkWidget *m_socket = nullptr;
    uint32_t m_window_id;
    TQRectangle m_container_rect{};
};

// The factory the platform registers: a layer for an X window id carried in
// the view pointer; null without GTK or without an id.
TQNativeLayer *TQX11NativeLayerCreate(TQObject *owner, void *view);
