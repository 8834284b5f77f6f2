// GDI regions to and from the engine's regions, window regions, and window
// regions made of a bitmap's alpha. Every region made here is the caller's
// until it is given to a window.
#pragma once
#if defined(_WIN32)

#include "engine/render/regions.h"
#include "graphics/geometry.h"
#include "platform/windows/logic/win32-regions-logic.h"

#include <windows.h>

[[nodiscard]] bool TQWin32RegionCreate(HRGN &r_region);
void TQWin32RegionDestroy(HRGN region);
[[nodiscard]] bool TQWin32RegionOffset(HRGN region, int32_t dx, int32_t dy);
[[nodiscard]] bool TQWin32RegionAddRect(HRGN region, const TQRectangle &rect);
// Each rectangle in the order Windows keeps them; false at the first the
// callback refuses, or when the rectangles cannot be read.
typedef bool (*TQWin32RegionRectCallback)(void *context, const TQRectangle &rect);
[[nodiscard]] bool TQWin32RegionForEachRect(HRGN region, TQWin32RegionRectCallback callback, void *context);
[[nodiscard]] bool TQWin32RegionToGraphicsRegion(HRGN region, TQRegionRef &r_region);
[[nodiscard]] bool TQWin32RegionFromGraphicsRegion(TQRegionRef region, HRGN &r_region);
// The region, in logical units of the context, as its clip.
[[nodiscard]] bool TQWin32SelectClipRegion(TQRegionRef region, HDC dc);
// The window owns the region afterwards.
bool TQWin32SetWindowRegion(HRGN region, HWND window);

// The region of the raster's pixels whose alpha is not 0; null for a null
// raster or when memory runs out.
HRGN TQWin32CreateRegionFromMask(const TQWin32Raster *raster);

#endif
