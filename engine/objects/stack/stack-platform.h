// What a stack asks of the desktop platform layer for its window. The
// platform, above the engine, registers its table at start-up; without one
// (headless, or a platform without windows) a stack never has a window and
// every operation here does nothing or answers false.
#pragma once

#include "engine/objects/stack/window-style.h"
#include "engine/render/regions.h"
#include "engine/runtime/ui-driver.h"
#include "graphics/geometry.h"

#include <cstdint>

class TQStack;
class TQStackSurface;
struct TQImageBitmap;
// The platform's window-shape record: the mask of a bitmap's alpha as the
// window system takes it.
struct TQStackWindowShape;

// Draws a window update into the surface; the region is the part to draw,
// in window coordinates.
typedef void (*TQStackSurfaceCallback)(TQStackSurface *surface, TQRegionRef region, void *context);

struct TQStackPlatformSeam
{
    // Makes the stack's window (not shown) from its rectangle and mode.
    bool (*create_window)(TQStack *stack);
    // The window's style as the desktop's hints, with its group, class and
    // size limits.
    void (*apply_window_attributes)(TQStack *stack, const TQWindowStyle &style);
    // The stack's rectangle applied to its window; see TQPlatformSyncWindowRect.
    void (*sync_window_rect)(TQStack *stack);
    // Applies a window rectangle; answers the window's rectangle before.
    TQRectangle (*set_window_rect)(TQStack *stack, const TQRectangle &rect);
    TQRectangle (*get_window_rect)(TQStack *stack);
    // The outer rectangle with the window manager's frame.
    TQRectangle (*get_window_frame_rect)(TQStack *stack);
    // Syncs the rectangle and shows the window; a modal one stays over the
    // owner's window (0: none).
    void (*show_window)(TQStack *stack, const TQWindowStyle &style, TQWindowId modal_owner);
    void (*set_window_opacity)(TQStack *stack, uint8_t opacity);
    void (*set_window_input_enabled)(TQStack *stack, bool enabled);
    void (*update_window_size_limits)(TQStack *stack);
    // The shape of a bitmap with transparency; null for an opaque bitmap
    // (the window keeps its rectangle) or when it cannot be made.
    TQStackWindowShape *(*create_window_shape)(const TQImageBitmap *bitmap);
    void (*free_window_shape)(TQStackWindowShape *shape);
    // The stack's shape, or its plain rectangle when it has none, given to
    // its window.
    void (*apply_window_shape)(TQStack *stack);
    // Redraws the region at once through the stack's own drawing, together
    // with the exposures pending for the window.
    void (*redraw_region)(TQStack *stack, TQRegionRef region);
    // Redraws the region at once through the callback instead.
    void (*update_with_callback)(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback,
                                 void *context);
    void (*set_transient_for)(TQWindowId window, TQWindowId owner);
    // Told of changes the platform may show: icon, modified mark, mouse
    // events ignored, document file name, deactivation.
    void (*stack_changed)(TQStack *stack, uint32_t what);
    // Lets the window (with its surface and shape) go; the stack has none
    // afterwards.
    void (*destroy_window)(TQStack *stack);
    // The stack took over another stack's window and its surface.
    void (*window_taken_over)(TQStack *stack);
};

constexpr uint32_t kTQStackChangedIcon = 1;
constexpr uint32_t kTQStackChangedModifiedMark = 2;
constexpr uint32_t kTQStackChangedIgnoreMouseEvents = 3;
constexpr uint32_t kTQStackChangedDocumentFilename = 4;
constexpr uint32_t kTQStackChangedDeactivated = 5;

// Null restores the state without a platform. An entry left null does
// nothing (or answers as without a platform).
void TQStackSetPlatformSeam(const TQStackPlatformSeam *seam);
[[nodiscard]] bool TQStackPlatformSeamIsInstalled();

// ---- Through the seam; without a platform: nothing, or false ----

[[nodiscard]] bool TQPlatformCreateStackWindow(TQStack *stack);
// With the attributes applied, an open stack's window raises the palettes
// over it (raisePalettes).
void TQPlatformApplyWindowAttributes(TQStack *stack);
void TQPlatformWindowTakenOver(TQStack *stack);
void TQPlatformSyncWindowRect(TQStack *stack);
TQRectangle TQPlatformSetWindowRect(TQStack *stack, const TQRectangle &rect);
TQRectangle TQPlatformGetWindowRect(TQStack *stack);
TQRectangle TQPlatformGetWindowFrameRect(TQStack *stack);
// Showing and hiding a window also update which stacks a modal one blocks.
void TQPlatformShowStackWindow(TQStack *stack);
void TQPlatformHideStackWindow(TQStack *stack);
void TQPlatformSetWindowOpacity(TQStack *stack, uint8_t opacity);
void TQPlatformSetWindowInputEnabled(TQStack *stack, bool enabled);
void TQPlatformUpdateWindowSizeLimits(TQStack *stack);
[[nodiscard]] TQStackWindowShape *TQPlatformCreateWindowShape(const TQImageBitmap *bitmap);
void TQPlatformFreeWindowShape(TQStackWindowShape *shape);
void TQPlatformApplyWindowShape(TQStack *stack);
void TQPlatformRedrawStackRegion(TQStack *stack, TQRegionRef region);
void TQPlatformUpdateStackWithCallback(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback,
                                       void *context);
void TQPlatformSetTransientFor(TQWindowId window, TQWindowId owner);
void TQPlatformStackChanged(TQStack *stack, uint32_t what);
// Without a platform the UI driver destroys the window.
void TQPlatformDestroyStackWindow(TQStack *stack);
// The platform shows no stack full screen by itself on Linux.
inline bool TQPlatformIsStackFullscreen(TQStack *) { return false; }
