#include "platform/linux/native-layer-x11.h"

#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/geometry.h"
// Xlib's macros: the desktop last.
#include "platform/linux/desktop-libraries.h"

#include <new>

namespace
{

#define TQ_NATIVE_LAYER_GTK_FUNCTIONS(F)                                                                      \
    F(gtk_socket_new) F(gtk_socket_add_id) F(gtk_socket_get_plug_window) F(gtk_window_new)                   \
    F(gtk_widget_set_parent_window) F(gtk_container_add) F(gtk_widget_show) F(gtk_widget_hide)               \
    F(gtk_widget_set_size_request) F(gtk_widget_get_window)
#define TQ_NATIVE_LAYER_GDK_FUNCTIONS(F)                                                                      \
    F(gdk_window_reparent) F(gdk_window_input_shape_combine_region) F(gdk_window_restack) F(gdk_region_new)  \
    F(gdk_region_destroy)

struct NativeLayerFunctions
{
    TQ_NATIVE_LAYER_GTK_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_NATIVE_LAYER_GDK_FUNCTIONS(TQ_BINDER_FIELD)
};

NativeLayerFunctions s_fn;

#define BIND_LAYER(function) TQ_BINDER_ENTRY(s_fn, function)
const TQBinderFunction kGtkLayer[] = {TQ_NATIVE_LAYER_GTK_FUNCTIONS(BIND_LAYER)};
const TQBinderFunction kGdkLayer[] = {TQ_NATIVE_LAYER_GDK_FUNCTIONS(BIND_LAYER)};
#undef BIND_LAYER

const TQBinderLibrary kGtkLayerLibrary{"gtk", "libgtk-x11-2.0.so.0", false, kGtkLayer,
                                       sizeof kGtkLayer / sizeof kGtkLayer[0], nullptr};
const TQBinderLibrary kGdkLayerLibrary{"gdk", "libgdk-x11-2.0.so.0", false, kGdkLayer,
                                       sizeof kGdkLayer / sizeof kGdkLayer[0], nullptr};

bool Bind()
{
    static bool s_tried = false, s_bound = false;
    if (!s_tried)
    {
        s_tried = true;
        s_bound = TQBinderLoad(kGtkLayerLibrary) && TQBinderLoad(kGdkLayerLibrary);
    }
    return s_bound;
}

// X refuses windows without area; a container clipped to nothing is kept
// one pixel wide and high instead.
int Extent(uint16_t size)
{
    return size > 0 ? size : 1;
}

void PlaceWidget(GtkWidget *widget, int x, int y, int width, int height)
{
    s_fn.gtk_widget_set_size_request(widget, -1, -1);
    GdkWindow *t_window = s_fn.gtk_widget_get_window(widget);
    if (t_window != nullptr)
        g_gdk.gdk_window_move_resize(t_window, x, y, width, height);
    s_fn.gtk_widget_set_size_request(widget, width, height);
}

}  // namespace

TQX11NativeLayer::TQX11NativeLayer(TQObject *owner, uint32_t window_id) : m_window_id(window_id)
{
    setOwner(owner);
}

TQX11NativeLayer::~TQX11NativeLayer()
{
    if (m_socket != nullptr)
        g_gobject.g_object_unref(m_socket);
    if (m_container != nullptr)
        g_gtk.gtk_widget_destroy(m_container);
    if (m_input_shape != nullptr)
        s_fn.gdk_region_destroy(m_input_shape);
}

void TQX11NativeLayer::onToolChanged(uint32_t tool)
{
    updateInputShape();
    TQNativeLayer::onToolChanged(tool);
}

bool TQX11NativeLayer::getNativeView(void *&r_view)
{
    r_view = reinterpret_cast<void *>(uintptr_t(m_window_id));
    return true;
}

void TQX11NativeLayer::updateInputShape()
{
    GdkWindow *t_window = getContainerWindow();
    if (t_window != nullptr)
        s_fn.gdk_window_input_shape_combine_region(t_window, getToolAllows() ? nullptr : m_input_shape, 0, 0);
}

GdkWindow *TQX11NativeLayer::getStackWindow(uint32_t *r_xid) const
{
    TQStack *t_stack = getOwner() != nullptr ? getOwner()->getStackObject() : nullptr;
    if (t_stack == nullptr || t_stack->getOpenCount() == 0 || !t_stack->hasWindow())
        return nullptr;
    GdkWindow *t_window = reinterpret_cast<GdkWindow *>(t_stack->getWindow());
    if (r_xid != nullptr)
        *r_xid = uint32_t(g_gdk.gdk_x11_drawable_get_xid(t_window));
    return t_window;
}

GdkWindow *TQX11NativeLayer::getContainerWindow() const
{
    return m_container != nullptr ? s_fn.gtk_widget_get_window(m_container) : nullptr;
}

void TQX11NativeLayer::doAttach()
{
    if (m_container == nullptr)
    {
        // Nothing to embed into until the stack has a window; a later
        // attach tries again.
        GdkWindow *t_stack_window = getStackWindow();
        if (t_stack_window == nullptr)
            return;
        m_socket = s_fn.gtk_socket_new();
        m_container = s_fn.gtk_window_new(GTK_WINDOW_POPUP);
        if (m_socket == nullptr || m_container == nullptr)
            return;
        s_fn.gtk_widget_set_parent_window(m_container, t_stack_window);
        g_gtk.gtk_widget_realize(m_container);
        TQRectangle t_owner_rect = getOwner()->getRect();
        s_fn.gdk_window_reparent(getContainerWindow(), t_stack_window, t_owner_rect.x, t_owner_rect.y);
        s_fn.gtk_container_add(reinterpret_cast<GtkContainer *>(m_container), m_socket);
        g_gtk.gtk_widget_realize(m_socket);
        s_fn.gtk_widget_show(m_socket);
        m_input_shape = s_fn.gdk_region_new();
        (g_gobject.g_object_ref)(m_socket);
    }
    GtkSocket *t_socket = reinterpret_cast<GtkSocket *>(m_socket);
    if (s_fn.gtk_socket_get_plug_window(t_socket) == nullptr)
        s_fn.gtk_socket_add_id(t_socket, GdkNativeWindow(m_window_id));
    doRelayer();
    doSetViewportGeometry(getViewportRect());
    doSetGeometry(getRect());
    doSetVisible(shouldShowLayer());
}

void TQX11NativeLayer::doDetach()
{
    if (m_container != nullptr)
        s_fn.gtk_widget_hide(m_container);
}

void TQX11NativeLayer::doSetVisible(bool show)
{
    if (m_container != nullptr)
    {
        if (show)
        {
            s_fn.gtk_widget_show(m_container);
            doSetGeometry(getRect());
        }
        else
            s_fn.gtk_widget_hide(m_container);
    }
    updateInputShape();
}

void TQX11NativeLayer::placeContainer()
{
    m_container_rect = TQRectangleIntersect(getViewportRect(), getRect());
    if (m_container != nullptr)
        PlaceWidget(m_container, m_container_rect.x, m_container_rect.y, Extent(m_container_rect.width),
                    Extent(m_container_rect.height));
}

void TQX11NativeLayer::doSetViewportGeometry(const TQRectangle &rect)
{
    setCurrentViewportRect(rect);
    placeContainer();
}

void TQX11NativeLayer::doSetGeometry(const TQRectangle &rect)
{
    setCurrentRect(rect);
    placeContainer();
    if (m_socket == nullptr)
        return;
    int t_x = rect.x - m_container_rect.x;
    int t_y = rect.y - m_container_rect.y;
    PlaceWidget(m_socket, t_x, t_y, Extent(rect.width), Extent(rect.height));
    GdkWindow *t_plug = s_fn.gtk_socket_get_plug_window(reinterpret_cast<GtkSocket *>(m_socket));
    if (t_plug != nullptr)
        g_gdk.gdk_window_move_resize(t_plug, t_x, t_y, Extent(rect.width), Extent(rect.height));
}

void TQX11NativeLayer::doRelayer()
{
    updateInputShape();
    TQNativeLayer *t_above = findLayerAbove();
    GdkWindow *t_window = getContainerWindow();
    if (!isAttached() || t_window == nullptr)
        return;
    TQStack *t_stack = getOwner()->getStackObject();
    if (t_stack == nullptr || t_stack->getCurrentCard() == nullptr)
        return;
    TQX11NativeLayer *t_sibling = dynamic_cast<TQX11NativeLayer *>(t_above);
    GdkWindow *t_sibling_window = t_sibling != nullptr ? t_sibling->getContainerWindow() : nullptr;
    s_fn.gdk_window_restack(t_window, t_sibling_window, FALSE);
}

TQNativeLayer *TQX11NativeLayerCreate(TQObject *owner, void *view)
{
    uint32_t t_id = uint32_t(reinterpret_cast<uintptr_t>(view));
    if (t_id == 0 || !g_desktop_features.gtk || !Bind())
        return nullptr;
    return new (std::nothrow) TQX11NativeLayer(owner, t_id);
}
