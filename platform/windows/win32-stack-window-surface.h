// The pixels a stack window's redraw renders into: a DIB section of the
// update region's bounds blitted into the window at the end of a WM_PAINT,
// or the window's own per-pixel-alpha bitmap that a layered window is
// updated from. Both hand the stack plain 32-bit pixels in window
// coordinates, with an alpha mask applied when the window has one.
#pragma once
#if defined(_WIN32)

#include "engine/render/stack-surface.h"
#include "platform/windows/logic/win32-regions-logic.h"

#include <windows.h>

class TQStack;

class TQWin32StackSurface : public TQRasterStackSurface
{
public:
    explicit TQWin32StackSurface(TQStack *stack) : m_stack(stack) {}
    TQWin32StackSurface(const TQWin32StackSurface &) = delete;
    TQWin32StackSurface &operator=(const TQWin32StackSurface &) = delete;

    void setStack(TQStack *stack) { m_stack = stack; }
    TQStack *getStack() const { return m_stack; }
    // The window shape's alpha, applied when the surface is unlocked; null
    // for none.
    void setMask(const TQWin32AlphaMask *mask) { m_mask = mask; }

protected:
    // The mask, when there is one, multiplied into the pixels.
    void applyMask();

    TQStack *m_stack;

private:
    const TQWin32AlphaMask *m_mask = nullptr;
};

// One WM_PAINT: the update region's bounds as a DIB section, blitted into
// the paint context clipped to the region.
class TQWin32PaintSurface : public TQWin32StackSurface
{
public:
    TQWin32PaintSurface(TQStack *stack, HDC paint_dc, bool opaque)
        : TQWin32StackSurface(stack), m_paint_dc(paint_dc), m_opaque(opaque)
    {
    }
    ~TQWin32PaintSurface() override;

    // False when the region is empty or no DIB section can be made.
    [[nodiscard]] bool lockSurface() override;
    void unlockSurface() override;

protected:
    bool clipsToRegion() const override { return true; }

private:
    void release();

    HDC m_paint_dc;
    bool m_opaque;
    HBITMAP m_bitmap = nullptr;
    bool m_locked = false;
};

// A layered window's pixels: the window-sized 32-bit bitmap kept between
// updates (re-made on a size change) and given to UpdateLayeredWindow. One
// lives with each stack window, also as the stack's window surface.
class TQWin32LayeredSurface : public TQWin32StackSurface
{
public:
    explicit TQWin32LayeredSurface(TQStack *stack) : TQWin32StackSurface(stack) {}
    ~TQWin32LayeredSurface() override;

    // The bitmap of the size; an existing one of that size is kept. False
    // when none can be made.
    [[nodiscard]] bool ensureBitmap(int32_t width, int32_t height);
    void freeBitmap();
    bool hasBitmap() const { return m_bitmap != nullptr; }
    // The bitmap shown in the window at the screen point with the window's
    // blend (0-255).
    void present(HWND window, POINT origin, uint8_t alpha);

    // The bitmap's part under the region's bounds; false when none.
    [[nodiscard]] bool lockSurface() override;
    void unlockSurface() override;

protected:
    bool clipsToRegion() const override { return false; }

private:
    HBITMAP m_bitmap = nullptr;
    void *m_bits = nullptr;
    int32_t m_bitmap_width = 0;
    int32_t m_bitmap_height = 0;
    bool m_locked = false;
};

#endif
