// Canvases (a Cairo drawing state over one surface, with what Cairo does not
// keep for us) and the layer records a context draws through, with the bitmap
// effects a layer may carry.
#pragma once

#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/path.h"
#include "graphics/region.h"

#include <cairo.h>

#include <cstdint>

enum TQGClipOperation : int32_t
{
    kTQGClipOperationIntersect = 0,
    kTQGClipOperationReplace = 1,
};

// One clip step in the canvas's device space, logged so that a new layer can
// replay the clip (Cairo cannot hand back a clip that is not rectangles).
struct TQGClipElement
{
    // Device space; null for a rectangle.
    TQGPathRef path;
    TQGRectangle rect;
    int32_t operation;
    bool even_odd;
    bool antialias;
};

// A counted drawing state over one image surface: Cairo's context plus the
// total matrix (which may be singular, where Cairo refuses one: such a canvas
// draws nothing) and the clip log, both saved and restored with Cairo's state.
struct TQGCanvas;

// Retains the surface. False when memory runs out or Cairo cannot draw on it.
[[nodiscard]] bool TQGCanvasCreate(cairo_surface_t *surface, TQGCanvas *&r_canvas);
TQGCanvas *TQGCanvasRetain(TQGCanvas *canvas);
void TQGCanvasRelease(TQGCanvas *canvas);

// Borrowed: live while the canvas is.
cairo_t *TQGCanvasGetCairo(TQGCanvas *canvas);
cairo_surface_t *TQGCanvasGetSurface(TQGCanvas *canvas);
// RGB24 target: alpha is not kept.
[[nodiscard]] bool TQGCanvasIsOpaque(TQGCanvas *canvas);
// False once Cairo has met an error on the canvas (Cairo's errors stick).
[[nodiscard]] bool TQGCanvasIsUsable(TQGCanvas *canvas);

[[nodiscard]] bool TQGCanvasSave(TQGCanvas *canvas);
// Does nothing when nothing is saved.
void TQGCanvasRestore(TQGCanvas *canvas);
uindex_t TQGCanvasGetSaveCount(TQGCanvas *canvas);

TQGAffineTransform TQGCanvasGetMatrix(TQGCanvas *canvas);
void TQGCanvasSetMatrix(TQGCanvas *canvas, const TQGAffineTransform &matrix);
// Finite and invertible: Cairo has it, and drawing can happen.
[[nodiscard]] bool TQGCanvasHasDrawableMatrix(TQGCanvas *canvas);

// Clips in user space (the canvas's matrix maps them to the device); a
// singular matrix clips to nothing. False when memory runs out.
[[nodiscard]] bool TQGCanvasClipRect(TQGCanvas *canvas, TQGRectangle rect, int32_t operation, bool antialias);
[[nodiscard]] bool TQGCanvasClipPath(TQGCanvas *canvas, TQGPathRef path, bool even_odd, int32_t operation, bool antialias);
// The region in device pixels, whatever the matrix.
[[nodiscard]] bool TQGCanvasClipDeviceRegion(TQGCanvas *canvas, TQGRegionRef region, int32_t operation);
// Applies every element of from's log that still counts, mapped through
// canvas's present matrix (from's device space is canvas's user space).
[[nodiscard]] bool TQGCanvasReplayClip(TQGCanvas *canvas, TQGCanvas *from);
// The log, oldest first; valid until the next clip, save or restore.
const TQGClipElement *TQGCanvasGetClipElements(TQGCanvas *canvas, uindex_t &r_count);

// The smallest pixel rectangle holding the clip, within the surface; empty
// (all 0) when nothing can be drawn.
TQGIntegerRectangle TQGCanvasGetDeviceClipBounds(TQGCanvas *canvas);

// A new A8 surface holding width × height coverage bytes whose rows lie
// row_bytes apart; null when Cairo cannot make it.
[[nodiscard]] cairo_surface_t *TQGCanvasCreateCoverageSurface(const uint8_t *bytes, uint32_t row_bytes, int32_t width,
                                                int32_t height);

// Plus darker of the ARGB32 source, placed at device (left, top), onto what
// the canvas's current target holds there, within the clip. Cairo has no
// such operator. False when memory runs out.
[[nodiscard]] bool TQGCanvasCompositePlusDarker(TQGCanvas *canvas, cairo_surface_t *source, int32_t left, int32_t top);

// Effects a layer can carry. Colours are ARGB (alpha in the top byte), blend
// modes the library's, sizes and offsets user units, spreads 0..1.
struct TQGColorEffect
{
    uint32_t color;
    int32_t blend_mode;
};

struct TQGGlowEffect
{
    uint32_t color;
    int32_t blend_mode;
    float size;
    float spread;
    // Set: glow from the shape's edges; clear: from its centre.
    bool edge_source;
};

struct TQGShadowEffect
{
    uint32_t color;
    int32_t blend_mode;
    float size;
    float spread;
    float x_offset;
    float y_offset;
    // Set: the shadow is removed under the shape.
    bool knockout;
};

struct TQGBitmapEffects
{
    TQGColorEffect color_overlay;
    TQGGlowEffect inner_glow;
    TQGShadowEffect inner_shadow;
    TQGGlowEffect outer_glow;
    TQGShadowEffect drop_shadow;
    bool has_color_overlay;
    bool has_inner_glow;
    bool has_inner_shadow;
    bool has_outer_glow;
    bool has_drop_shadow;
    // Only the effects are drawn, not the layer itself.
    bool hide_content;
};

enum : uint8_t
{
    kTQGContextLayerFlagHasEffects = 1 << 0,
};

// One record per open layer; the bottom one is the base layer over the
// context's target.
struct TQGContextLayer
{
    // One reference held.
    TQGCanvas *canvas;
    // Begin-layer calls answered without opening a layer, each matched by an
    // end-layer that only counts down.
    int32_t nesting;
    // Device position, in the layer below, of this layer's top-left pixel.
    int32_t origin_x;
    int32_t origin_y;
    uint8_t flags;
    TQGBitmapEffects effects;
    TQGContextLayer *next;
};

// A base layer (origin 0, 0, no effects) holding its own reference to canvas.
[[nodiscard]] bool TQGContextLayerCreateBase(TQGCanvas *canvas, TQGContextLayer *&r_layer);
// Releases the canvas and frees the record (not the layers below).
void TQGContextLayerDestroy(TQGContextLayer *layer);
