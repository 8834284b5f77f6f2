/*
 * Joins OLE drag and drop to the engine's dispatch in both directions. For drags that cross a
 * stack window, OLE calls the window's drop target, which puts the dragged object on the drag
 * board, lends the engine the drag's modifiers and turns the dispatch's answer into an OLE effect.
 * For drags the engine starts, dragDrop offers the drag board's own object and stays inside
 * DoDragDrop until the user drops or cancels. When the engine drags over its own windows both
 * sides are at work, and the board is left as the engine filled it.
 */
#include "platform/windows/win32-drag-drop.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "platform/windows/logic/win32-clipboard-logic.h"
#include "platform/windows/win32-clipboard.h"
#include "platform/windows/win32-pointer.h"
#include "platform/windows/win32-ui-driver.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <new>

namespace
{

// The shell's drag-image manager for drop targets: tried on the first
// drag-enter of the run, kept until the last drop target goes.
IDropTargetHelper *s_target_helper = nullptr;
bool s_target_helper_tried = false;
std::atomic<uint32_t> s_live_targets{0};

// A failed creation is remembered too, so the helper is asked for once while any target lives and
// later drags go on without pictures.
IDropTargetHelper *TargetHelper()
{
    if (!s_target_helper_tried)
    {
        s_target_helper_tried = true;
        if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                                    reinterpret_cast<void **>(&s_target_helper))))
            s_target_helper = nullptr;
    }
    return s_target_helper;
}

TQWindowId WindowId(HWND window)
{
    return TQWindowId(reinterpret_cast<uintptr_t>(window));
}

// The engine's modifiers are the drag's key state's for one call.
class DragModifiers
{
public:
    // Handlers run inside a dispatch call see the keys held during the drag; without the swap they
    // would see whatever the engine last recorded.
    explicit DragModifiers(DWORD key_state) : m_saved(g_modifier_state)
    {
        g_modifier_state = TQWin32ModifiersOfKeyState(key_state);
    }
    ~DragModifiers() { g_modifier_state = m_saved; }
    DragModifiers(const DragModifiers &) = delete;
    DragModifiers &operator=(const DragModifiers &) = delete;

private:
    uint32_t m_saved;
};

// Whether the drag under way is the engine's own: its drag board keeps what
// the engine put there, as on the other systems.
bool OwnDrag()
{
    return g_dispatch != nullptr && g_dispatch->isDragSource();
}

class DropSource : public TQWin32ComObject<IDropSource, &IID_IDropSource>
{
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape_pressed, DWORD key_state) override
    {
        switch (TQWin32ContinueDrag(escape_pressed != FALSE, key_state))
        {
        case TQWin32DragStep::kCancel:
            return DRAGDROP_S_CANCEL;
        case TQWin32DragStep::kDrop:
            return DRAGDROP_S_DROP;
        case TQWin32DragStep::kContinue:
            break;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

};

// The drag's picture handed to the shell's drag-image manager; without one
// (or when the picture cannot become a bitmap) the drag shows none.
IDragSourceHelper *ShowDragImage(const TQImageBitmap *image, const TQPoint *offset, IDataObject *object)
{
    if (image == nullptr || image->pixels == nullptr || image->width == 0 || image->height == 0)
        return nullptr;
    IDragSourceHelper *t_helper = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                reinterpret_cast<void **>(&t_helper))))
        return nullptr;
    BITMAPINFO t_info = {};
    t_info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    t_info.bmiHeader.biWidth = LONG(image->width);
    // Top row first, as the engine keeps its pixels.
    t_info.bmiHeader.biHeight = -LONG(image->height);
    t_info.bmiHeader.biPlanes = 1;
    t_info.bmiHeader.biBitCount = 32;
    t_info.bmiHeader.biCompression = BI_RGB;
    // The bitmap is made to suit the screen; CBM_INIT copies the pixels into it, so the engine's
    // image is not tied to the drag.
    HDC t_screen = GetDC(nullptr);
    HBITMAP t_bitmap = t_screen != nullptr ? CreateDIBitmap(t_screen, &t_info.bmiHeader, CBM_INIT, image->pixels,
                                                            &t_info, DIB_RGB_COLORS)
                                           : nullptr;
    if (t_screen != nullptr)
        ReleaseDC(nullptr, t_screen);
    SHDRAGIMAGE t_drag = {};
    t_drag.sizeDragImage.cx = t_info.bmiHeader.biWidth;
    // The header's height is negative to mark the top row as first, so it is negated back: a
    // picture 48 high has biHeight -48 and cy 48.
    t_drag.sizeDragImage.cy = -t_info.bmiHeader.biHeight;
    t_drag.ptOffset.x = offset != nullptr ? offset->x : 0;
    t_drag.ptOffset.y = offset != nullptr ? offset->y : 0;
    t_drag.hbmpDragImage = t_bitmap;
    t_drag.crColorKey = 0x010101;
    // The manager takes the bitmap over when it accepts it.
    if (t_bitmap != nullptr && FAILED(t_helper->InitializeFromBitmap(&t_drag, object)))
        DeleteObject(t_bitmap);
    // The caller releases the helper after the drag, and gets it even when the bitmap was refused.
    return t_helper;
}

}  // namespace

// ---- The drop target ----

TQWin32DropTarget::TQWin32DropTarget(HWND window) : m_window(window)
{
    s_live_targets++;
}

TQWin32DropTarget::~TQWin32DropTarget()
{
    if (--s_live_targets == 0)
    {
        if (s_target_helper != nullptr)
            s_target_helper->Release();
        s_target_helper = nullptr;
        s_target_helper_tried = false;
    }
}

bool TQWin32DropTarget::windowPoint(POINTL point, int16_t &r_x, int16_t &r_y) const
{
    POINT t_point = {point.x, point.y};
    if (g_ui_driver == nullptr || !ScreenToClient(m_window, &t_point))
        return false;
    TQPoint t_logical = g_ui_driver->screenToLogicalPoint(TQPoint{int16_t(t_point.x), int16_t(t_point.y)});
    r_x = t_logical.x;
    r_y = t_logical.y;
    return true;
}

HRESULT STDMETHODCALLTYPE TQWin32DropTarget::DragEnter(IDataObject *object, DWORD key_state, POINTL point,
                                                       DWORD *x_effect)
{
    if (x_effect == nullptr)
        return E_INVALIDARG;
    // Here the helper is created; the later calls of a drag only use one that already exists.
    if (IDropTargetHelper *t_helper = TargetHelper())
    {
        POINT t_point = {point.x, point.y};
        (void)t_helper->DragEnter(m_window, object, &t_point, *x_effect);
    }
    // The board takes the object before the dispatch hears of the drag, so a handler for the entry
    // can already look at the data.
    if (!OwnDrag())
        if (TQWin32RawClipboard *t_board = TQWin32DragBoard())
            t_board->setDataObject(object);
    // The effect below stays none until the first DragOver gives the engine a position to judge.
    if (g_dispatch != nullptr && TQWin32FindStackByWindow(m_window) != nullptr)
    {
        DragModifiers t_modifiers(key_state);
        g_dispatch->windowDragEnter(WindowId(m_window));
    }
    *x_effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQWin32DropTarget::DragOver(DWORD key_state, POINTL point, DWORD *x_effect)
{
    if (x_effect == nullptr)
        return E_INVALIDARG;
    if (s_target_helper != nullptr)
    {
        POINT t_point = {point.x, point.y};
        (void)s_target_helper->DragOver(&t_point, *x_effect);
    }
    // Without a dispatch, a stack or a usable point nothing can take the data, so the drag is told
    // it cannot drop here.
    int16_t t_x, t_y;
    if (g_dispatch == nullptr || TQWin32FindStackByWindow(m_window) == nullptr || !windowPoint(point, t_x, t_y))
    {
        *x_effect = DROPEFFECT_NONE;
        return S_OK;
    }
    DragModifiers t_modifiers(key_state);
    // On entry x_effect holds the effects the source allows; they and the engine's action together
    // give the effect handed back.
    uint32_t t_action = g_dispatch->windowDragMove(WindowId(m_window), t_x, t_y);
    *x_effect = TQWin32DragOverEffect(t_action, *x_effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQWin32DropTarget::DragLeave()
{
    if (s_target_helper != nullptr)
        (void)s_target_helper->DragLeave();
    // The engine hears of the leave while the board still holds the data; only then is a foreign
    // object let go.
    if (g_dispatch != nullptr && TQWin32FindStackByWindow(m_window) != nullptr)
        g_dispatch->windowDragLeave(WindowId(m_window));
    if (!OwnDrag())
        if (TQWin32RawClipboard *t_board = TQWin32DragBoard())
            t_board->setDataObject(nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQWin32DropTarget::Drop(IDataObject *object, DWORD key_state, POINTL point, DWORD *x_effect)
{
    if (x_effect == nullptr)
        return E_INVALIDARG;
    if (s_target_helper != nullptr)
    {
        POINT t_point = {point.x, point.y};
        (void)s_target_helper->Drop(object, &t_point, *x_effect);
    }
    int16_t t_x, t_y;
    if (g_dispatch == nullptr || TQWin32FindStackByWindow(m_window) == nullptr || !windowPoint(point, t_x, t_y))
    {
        *x_effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // The button may come up at a point no DragOver reported, so the engine first gets the final
    // position and keys. Only the answer to the drop itself decides the effect.
    DragModifiers t_modifiers(key_state);
    (void)g_dispatch->windowDragMove(WindowId(m_window), t_x, t_y);
    uint32_t t_action = g_dispatch->windowDrop(WindowId(m_window));
    *x_effect = TQWin32DropEffect(t_action, *x_effect);
    return S_OK;
}

void TQWin32RegisterDropTarget(HWND window)
{
    TQWin32DropTarget *t_target = new (std::nothrow) TQWin32DropTarget(window);
    if (t_target == nullptr)
        return;
    (void)RegisterDragDrop(window, t_target);
    // A successful registration holds a reference of its own, so giving up the first one leaves it
    // the sole owner; after a failed one this ends the target.
    t_target->Release();
}

void TQWin32RevokeDropTarget(HWND window)
{
    (void)RevokeDragDrop(window);
}

// ---- The engine's own drags ----

uint32_t TQWin32UIDriver::dragDrop(TQWindowId, uint32_t allowed_actions, TQImageBitmap *image, const TQPoint *offset)
{
    // Returns the action the receiving side took, or 0 when the drag was cancelled, came to
    // nothing or could not start.
    TQWin32RawClipboard *t_board = TQWin32DragBoard();
    if (t_board == nullptr)
        return 0;
    TQRawClipboardItem *t_item = t_board->getItemAtIndex(0);
    if (t_item == nullptr)
    {
        // Nothing on the board: an empty item is dragged.
        t_item = t_board->createNewItem();
        if (t_item == nullptr || !t_board->addItem(t_item))
        {
            if (t_item != nullptr)
                t_item->release();
            return 0;
        }
    }
    IDataObject *t_object = t_board->copyDataObject();
    DropSource *t_source = new (std::nothrow) DropSource;
    uint32_t t_action = 0;
    // Messages handled inside the drag's loop can change the engine's modifiers, so they are put
    // back afterwards.
    const uint32_t t_saved_modifiers = g_modifier_state;
    if (t_object != nullptr && t_source != nullptr)
    {
        // The drag's loop takes the capture for itself: that ends the
        // engine's grab without the release a lost capture stands for.
        m_pointer_grabbed = false;
        IDragSourceHelper *t_helper = ShowDragImage(image, offset, t_object);
        DWORD t_effect = DROPEFFECT_NONE;
        HRESULT t_result = DoDragDrop(t_object, t_source, TQWin32EffectsOfActions(allowed_actions), &t_effect);
        // DRAGDROP_S_DROP alone counts: a cancel or an error leaves the action at 0, whatever the
        // effect says.
        if (t_result == DRAGDROP_S_DROP)
            t_action = TQWin32ActionOfDropEffect(t_effect);
        if (t_helper != nullptr)
            t_helper->Release();
        // The button that made the drag is up when it ends.
        TQWin32PointerState &t_pointer = TQWin32Pointer();
        // Button 1 is bit 0: a drag begun with button 3 clears bit 2, which is 4. The mask would
        // otherwise go on showing a button whose release the drag's loop took.
        if (t_pointer.capture_button != 0)
            g_button_mask &= ~(1u << (t_pointer.capture_button - 1));
        t_pointer.capture_window = nullptr;
        t_pointer.capture_button = 0;
    }
    g_modifier_state = t_saved_modifiers;
    if (t_source != nullptr)
        t_source->Release();
    if (t_object != nullptr)
        t_object->Release();
    // Held until here so the item outlives the drag, even if a handler empties the board
    // meanwhile.
    t_item->release();
    return t_action;
}
