#if defined(_WIN32)

#include "platform/windows/win32-native-layer.h"

#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "graphics/context.h"
#include "platform/windows/logic/win32-native-layer-logic.h"
#include "platform/windows/win32-stack-window.h"

#include <memory>
#include <new>

namespace
{

// Registered once; the atom lasts as long as the process.
ATOM ContainerClass()
{
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        WNDCLASSEXA t_class = {};
        t_class.cbSize = sizeof t_class;
        t_class.lpfnWndProc = DefWindowProcA;
        t_class.hInstance = GetModuleHandleW(nullptr);
        t_class.lpszClassName = "KXCONTAINER";
        s_atom = RegisterClassExA(&t_class);
    }
    return s_atom;
}

TQStack *StackOf(TQObject *object)
{
    return object != nullptr ? object->getStackObject() : nullptr;
}

}  // namespace

TQWin32NativeLayer::TQWin32NativeLayer(TQObject *owner, HWND view) : m_view(view)
{
    setOwner(owner);
}

TQWin32NativeLayer::~TQWin32NativeLayer()
{
    if (m_container != nullptr)
    {
        ShowWindow(m_view, SW_HIDE);
        ShowWindow(m_container, SW_HIDE);
        SetParent(m_view, nullptr);
        SetParent(m_container, nullptr);
        DestroyWindow(m_container);
    }
    if (m_snapshot != nullptr)
        DeleteObject(m_snapshot);
}

bool TQWin32NativeLayer::getNativeView(void *&r_view)
{
    r_view = m_view;
    return true;
}

bool TQWin32NativeLayer::createContainerWindow(TQObject *object, HWND &r_window)
{
    HWND t_parent = TQWin32StackWindowHandle(StackOf(object));
    ATOM t_class = ContainerClass();
    if (t_parent == nullptr || t_class == 0)
        return false;
    HWND t_window = CreateWindowExA(0, reinterpret_cast<LPCSTR>(uintptr_t(t_class)), "Container", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                    0, 0, 1, 1, t_parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (t_window == nullptr)
        return false;
    r_window = t_window;
    return true;
}

void TQWin32NativeLayer::doAttach()
{
    HWND t_stack_window = TQWin32StackWindowHandle(StackOf(getOwner()));
    if (t_stack_window == nullptr)
        return;
    if (m_container == nullptr && !createContainerWindow(getOwner(), m_container))
        return;
    SetParent(m_container, t_stack_window);
    SetParent(m_view, m_container);
    doSetViewportGeometry(getViewportRect());
    doSetGeometry(getRect());
    doSetVisible(shouldShowLayer());
}

void TQWin32NativeLayer::doDetach()
{
    ShowWindow(m_view, SW_HIDE);
    if (m_container != nullptr)
        ShowWindow(m_container, SW_HIDE);
    SetParent(m_view, nullptr);
    if (m_container != nullptr)
        SetParent(m_container, nullptr);
}

void TQWin32NativeLayer::doSetVisible(bool show)
{
    int t_command = show ? SW_SHOWNOACTIVATE : SW_HIDE;
    ShowWindow(m_view, t_command);
    if (m_container != nullptr)
        ShowWindow(m_container, t_command);
}

void TQWin32NativeLayer::doSetGeometry(const TQRectangle &rect)
{
    setCurrentRect(rect);
    updateGeometry();
}

void TQWin32NativeLayer::doSetViewportGeometry(const TQRectangle &rect)
{
    setCurrentViewportRect(rect);
    updateGeometry();
}

void TQWin32NativeLayer::updateGeometry()
{
    m_container_rect = TQRectangleIntersect(getViewportRect(), getRect());
    TQStack *t_stack = StackOf(getOwner());
    TQGAffineTransform t_transform = t_stack != nullptr ? t_stack->getViewTransform() : TQGAffineTransformMakeIdentity();
    TQWin32LayerPlacement t_place = TQWin32PlaceNativeLayer(getRect(), getViewportRect(), t_transform);
    BOOL t_repaint = shouldShowLayer() ? TRUE : FALSE;
    if (m_container != nullptr)
        MoveWindow(m_container, t_place.container.x, t_place.container.y, t_place.container.width,
                   t_place.container.height, t_repaint);
    MoveWindow(m_view, t_place.view.x, t_place.view.y, t_place.view.width, t_place.view.height, t_repaint);
    if (m_snapshot != nullptr)
    {
        DeleteObject(m_snapshot);
        m_snapshot = nullptr;
    }
}

void TQWin32NativeLayer::doRelayer()
{
    TQStack *t_stack = StackOf(getOwner());
    if (!isAttached() || m_container == nullptr || t_stack == nullptr || t_stack->getCurrentCard() == nullptr)
        return;
    // The containers are the stack window's children: ours goes just
    // behind the one of the next layered object above, else to the bottom.
    TQWin32NativeLayer *t_above = dynamic_cast<TQWin32NativeLayer *>(findLayerAbove());
    HWND t_after = t_above != nullptr && t_above->m_container != nullptr ? t_above->m_container : HWND_BOTTOM;
    SetWindowPos(m_container, t_after, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

bool TQWin32NativeLayer::doPaint(TQDrawContext *context)
{
    const TQRectangle &t_rect = getRect();
    if (context == nullptr || t_rect.width == 0 || t_rect.height == 0)
        return false;
    HDC t_view_dc = GetDC(m_view);
    if (t_view_dc == nullptr)
        return false;
    HDC t_memory = CreateCompatibleDC(t_view_dc);
    if (m_snapshot == nullptr && t_memory != nullptr)
        m_snapshot = CreateCompatibleBitmap(t_view_dc, t_rect.width, t_rect.height);
    bool t_drawn = false;
    BITMAP t_size = {};
    if (t_memory != nullptr && m_snapshot != nullptr && GetObjectW(m_snapshot, sizeof t_size, &t_size) != 0 &&
        t_size.bmWidth > 0 && t_size.bmHeight > 0)
    {
        HGDIOBJ t_old = SelectObject(t_memory, m_snapshot);
        SendMessageW(m_view, WM_PRINT, reinterpret_cast<WPARAM>(t_memory), PRF_CLIENT | PRF_CHILDREN);
        SelectObject(t_memory, t_old);
        BITMAPINFO t_info = {};
        t_info.bmiHeader.biSize = sizeof t_info.bmiHeader;
        t_info.bmiHeader.biWidth = t_size.bmWidth;
        t_info.bmiHeader.biHeight = -t_size.bmHeight;
        t_info.bmiHeader.biPlanes = 1;
        t_info.bmiHeader.biBitCount = 32;
        t_info.bmiHeader.biCompression = BI_RGB;
        size_t t_count = size_t(t_size.bmWidth) * size_t(t_size.bmHeight);
        std::unique_ptr<uint32_t[]> t_pixels(new (std::nothrow) uint32_t[t_count]);
        if (t_pixels != nullptr && GetDIBits(t_memory, m_snapshot, 0, UINT(t_size.bmHeight), t_pixels.get(), &t_info,
                                             DIB_RGB_COLORS) == t_size.bmHeight)
        {
            for (size_t i = 0; i < t_count; i++)
                t_pixels[i] |= 0xFF000000u;
            TQGRaster t_raster = {kTQGRasterFormatOpaque, uint32_t(t_size.bmWidth), uint32_t(t_size.bmHeight),
                                  uint32_t(t_size.bmWidth) * 4, t_pixels.get()};
            TQGContext *t_context = nullptr;
            if (context->lockGContext(t_context))
            {
                t_drawn = TQGContextDrawPixels(t_context, t_raster,
                                               TQGRectangleMake(0, 0, t_rect.width, t_rect.height), 2);
                context->unlockGContext(t_context);
            }
        }
    }
    if (t_memory != nullptr)
        DeleteDC(t_memory);
    ReleaseDC(m_view, t_view_dc);
    return t_drawn;
}

TQNativeLayer *TQWin32NativeLayerCreate(TQObject *owner, void *view)
{
    if (view == nullptr || !IsWindow(static_cast<HWND>(view)))
        return nullptr;
    return new (std::nothrow) TQWin32NativeLayer(owner, static_cast<HWND>(view));
}

#endif
