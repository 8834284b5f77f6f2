// The pixels a stack window's redraw renders into: a DIB section of the
// update region's bounds blitted into the window at the end of a WM_PAINT,
// or the window's own per-pixel-alpha bitmap that a layered window is
// updated from. Both hand the stack plain 32-bit pixels in window
// coordinates, with an alpha mask applied when the window has one.
#pragma once
#if defined(_WIN32)

#include "engine/render/regions.h"
#include "engine/render/stack-surface.h"
#include "platform/windows/logic/win32-regions-logic.h"

#include <windows.h>

class TQStack;

class TQWin32StackSurface : public TQStackSurface
{
public:
    explicit TQWin32StackSurface(TQStack *stack) : m_stack(stack) {}
    TQWin32StackSurface(const TQWin32StackSurface &) = delete;
    TQWin32StackSurface &operator=(const TQWin32StackSurface &) = delete;

    void setStack(TQStack *stack) { m_stack = stack; }
    TQStack *getStack() const { return m_stack; }
    // The region (window coordinates, the caller's) the next lockSurface
    // covers.
    void setRegion(TQRegionRef region) { m_region = region; }
    // The window shape's alpha, applied when the surface is unlocked; null
    // for none.
    void setMask(const TQWin32AlphaMask *mask) { m_mask = mask; }
    // What the pixels cover once locked.
    TQGIntegerRectangle getBounds() const { return {m_x, m_y, m_width, m_height}; }

    [[nodiscard]] bool lockGraphics(const TQGIntegerRectangle &area, TQGContext *&r_context,
                                    TQGRaster &r_raster) override;
    void unlockGraphics(const TQGIntegerRectangle &area, TQGContext *context, const TQGRaster &raster) override;
    [[nodiscard]] bool lockPixels(const TQGIntegerRectangle &area, TQGRaster &r_raster,
                                  TQGIntegerRectangle &r_locked) override;
    void unlockPixels(const TQGIntegerRectangle &area, const TQGRaster &raster) override;
    // No native target: everything is drawn through pixels.
    [[nodiscard]] bool lockTarget(int32_t kind, void *&r_target) override;
    void unlockTarget() override;
    [[nodiscard]] bool composite(const TQGRectangle &destination, TQGImageRef picture, const TQGRectangle &source,
                                 float opacity, int32_t blend_mode) override;

protected:
    // The pixels of the bounds, the first at (x, y) of the window.
    void setPixels(void *pixels, uint32_t stride, const TQGIntegerRectangle &bounds, bool opaque);
    void clearPixels();
    bool hasPixels() const { return m_pixels != nullptr; }
    // The mask, when there is one, multiplied into the pixels.
    void applyMask();
    // Whether drawing is clipped to the region as well as to the bounds.
    virtual bool clipsToRegion() const = 0;

    TQStack *m_stack;
    TQRegionRef m_region = nullptr;

private:
    const TQWin32AlphaMask *m_mask = nullptr;
    void *m_pixels = nullptr;
    uint32_t m_stride = 0;
    int32_t m_format = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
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
