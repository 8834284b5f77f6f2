// GDI helpers shared by the Windows layer: 32-bit top-down DIB sections,
// engine bitmaps and graphics-library images turned into GDI bitmaps,
// metafiles played into a rectangle, arcs and pies, and GDI drawing into an
// engine bitmap with its transparency recovered.
#pragma once
#if defined(_WIN32)

#include "graphics/image.h"
#include "platform/windows/logic/win32-gdi-bitmaps-logic.h"

#include <windows.h>

struct TQImageBitmap;

// A memory device context for the process's DIB work, made on first use.
HDC TQWin32MemoryDC();

[[nodiscard]] bool TQWin32CreateDIBSection32(HDC dc, int32_t width, int32_t height, HBITMAP &r_bitmap,
                                             void *&r_pixels);
[[nodiscard]] bool TQWin32RasterToDIB(HDC dc, const TQImageBitmap &bitmap, HBITMAP &r_bitmap);
[[nodiscard]] bool TQWin32ImageToDIB(HDC dc, TQGImageRef image, HBITMAP &r_bitmap);
// For printers, which take no alpha: every transparent pixel flattened onto
// white, fully transparent ones too.
[[nodiscard]] bool TQWin32ImageToOpaqueDIB(HDC dc, TQGImageRef image, HBITMAP &r_bitmap);
// Draws nothing for data of an unknown kind or one GDI refuses.
void TQWin32DrawMetafile(HDC dc, const void *data, size_t size, int32_t x, int32_t y, int32_t width,
                         int32_t height);
void TQWin32DrawArc(HDC dc, bool pie, int32_t left, int32_t top, int32_t right, int32_t bottom, double start_angle,
                    double end_angle);
typedef void (*TQWin32DrawCallback)(HDC dc, void *context);
// The drawing's pixels with its alpha; the bitmap is the caller's.
[[nodiscard]] bool TQWin32RenderWithAlpha(int32_t width, int32_t height, TQWin32DrawCallback callback, void *context,
                                          TQImageBitmap *&r_bitmap);

#endif
