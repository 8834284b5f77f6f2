// OLE drag and drop: a drop target on every stack window, turning the drags
// that cross it into the dispatch's drag entry points with the dragged data
// on the drag board; and the UI driver's own drags (win32-drag-drop.cpp
// holds TQWin32UIDriver::dragDrop), which offer the drag board's item.
#pragma once
#if defined(_WIN32)

#include "platform/windows/win32-com-object.h"

#include <ole2.h>

class TQWin32DropTarget : public TQWin32ComObject<IDropTarget, &IID_IDropTarget>
{
public:
    // One reference; serves the stack of the window.
    explicit TQWin32DropTarget(HWND window);

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject *object, DWORD key_state, POINTL point, DWORD *x_effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD key_state, POINTL point, DWORD *x_effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject *object, DWORD key_state, POINTL point, DWORD *x_effect) override;

private:
    ~TQWin32DropTarget() override;
    // The point in the window's logical coordinates.
    bool windowPoint(POINTL point, int16_t &r_x, int16_t &r_y) const;

    HWND m_window;
};

// Gives a new stack window its drop target (the registration holds it);
// best effort.
void TQWin32RegisterDropTarget(HWND window);
// Before the window goes: the registration and so the target end.
void TQWin32RevokeDropTarget(HWND window);

#endif
