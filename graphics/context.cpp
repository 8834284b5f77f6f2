// Graphics contexts: creation, lifetime, the drawing-state stack and its
// setters.

#include "graphics/context.h"

#include "foundation/memory.h"

#include <cmath>

namespace
{

// The gate for the setters and for save and restore: on a null or invalid context they do nothing.
// In this code valid goes back to true only after this test has passed, so once a step fails the
// context stays invalid.
bool IsUsable(TQGContext *context)
{
    return context != nullptr && context->valid;
}

// Maps an opacity into 0 to 1: 1.5 gives 1, -0.2 gives 0 and 0.4 is kept.
float ClampOpacity(float opacity)
{
    // The negated test also catches NaN, which fails every comparison, so NaN becomes 1. Written
    // as opacity >= 1.0f it would let NaN through to the next test, which would turn it into 0.
    if (!(opacity < 1.0f))
        return 1.0f;
    if (!(opacity > 0.0f))
        return 0.0f;
    return opacity;
}

void DestroyStates(TQGContextState *state)
{
    while (state != nullptr)
    {
        // The link is read first because the state that holds it is freed on the next line.
        TQGContextState *t_next = state->next;
        TQGContextStateDestroy(state);
        state = t_next;
    }
}

// Also serves contexts that are only partly built: TQGContextCreateWithBitmap calls it when the
// canvas or the base layer cannot be made, so the layer list may still be empty here.
void DestroyContext(TQGContext *context)
{
    DestroyStates(context->state);
    TQGContextLayer *t_layer = context->layer;
    while (t_layer != nullptr)
    {
        TQGContextLayer *t_next = t_layer->next;
        TQGContextLayerDestroy(t_layer);
        t_layer = t_next;
    }
    TQGPathRelease(context->path);
    TQMemoryDelete(context);
}

// The paint passes to the state (its one reference).
void StorePaint(TQGPaint *&x_slot, TQGPaint *paint)
{
    // The old paint is released before the slot is overwritten, so a caller that passes the paint
    // already in the slot must hold a further reference to it. SetReadyPaint sees to that by
    // retaining first.
    TQGPaintRelease(x_slot);
    x_slot = paint;
}

// For paints the caller owns: the caller keeps its reference and the state gets one of its own.
void SetReadyPaint(TQGContext *context, TQGPaint *paint, bool stroke)
{
    // Retaining before anything is released keeps the paint alive when it is the one already set:
    // a count of 1 goes to 2 here and back to 1 in StorePaint, instead of dropping to 0.
    TQGPaintRetain(paint);
    if (!IsUsable(context))
    {
        TQGPaintRelease(paint);
        return;
    }
    StorePaint(stroke ? context->state->stroke_paint : context->state->fill_paint, paint);
}

// A paint that could not be built invalidates the context; one built for an
// invalid context is dropped.
void SetBuiltPaint(TQGContext *context, bool built, TQGPaint *paint, bool stroke)
{
    if (!built)
    {
        // There is no paint to release on this path, and the slot keeps its earlier paint.
        if (context != nullptr)
            context->valid = false;
        return;
    }
    if (!IsUsable(context))
    {
        TQGPaintRelease(paint);
        return;
    }
    // No retain here: the reference from building the paint moves into the slot.
    StorePaint(stroke ? context->state->stroke_paint : context->state->fill_paint, paint);
}

// Replaces the dashes of the current state. Callers must have checked the context, since it is
// dereferenced here and its valid flag is overwritten with the result.
void SetDashes(TQGContext *context, float phase, const float *lengths, uindex_t count)
{
    TQGDashes *t_dashes = nullptr;
    bool t_success = TQGDashesCreate(phase, lengths, count, t_dashes);
    if (t_success)
    {
        // The old dashes go only after the new ones exist. When just the phase changes, lengths
        // points into the old object, and releasing it earlier could leave that pointer dangling.
        // If creation fails, the old dashes stay in place.
        TQGDashesRelease(context->state->dashes);
        context->state->dashes = t_dashes;
    }
    context->valid = t_success;
}

}  // namespace

// Creation and lifetime

bool TQGContextCreate(int32_t width, int32_t height, bool has_alpha, TQGContext *&r_context)
{
    if (width < 0 || height < 0)
        return false;
    // Cairo clears new image surfaces to 0.
    cairo_surface_t *t_surface =
        cairo_image_surface_create(has_alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    // The surface is not tested here because Cairo reports failure through an error surface rather
    // than null, and the status check in TQGContextCreateWithBitmap turns that away.
    bool t_success = TQGContextCreateWithBitmap(t_surface, r_context);
    cairo_surface_destroy(t_surface);
    return t_success;
}

bool TQGContextCreateWithPixels(int32_t width, int32_t height, int32_t stride, void *pixels, bool has_alpha,
                                TQGContext *&r_context)
{
    // Negative values must be stopped before the casts below, where a width of -1 would become
    // 4294967295.
    if (width < 0 || height < 0 || stride < 0)
        return false;
    TQGRaster t_raster = {has_alpha ? kTQGRasterFormatPremultiplied : kTQGRasterFormatOpaque, uint32_t(width),
                          uint32_t(height), uint32_t(stride), pixels};
    return TQGContextCreateWithRaster(t_raster, r_context);
}

bool TQGContextCreateWithRaster(const TQGRaster &raster, TQGContext *&r_context)
{
    cairo_surface_t *t_surface = nullptr;
    if (!TQGRasterToCairoSurface(raster, kTQGRasterImportModeWrap, t_surface))
        return false;
    bool t_success = TQGContextCreateWithBitmap(t_surface, r_context);
    cairo_surface_destroy(t_surface);
    return t_success;
}

// The other creation functions all end here. On failure r_context is left untouched; on success
// the caller receives the single reference.
bool TQGContextCreateWithBitmap(cairo_surface_t *bitmap, TQGContext *&r_context)
{
    if (bitmap == nullptr || cairo_surface_status(bitmap) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(bitmap) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    // The format is asked for only once the surface is known to be a sound image surface, as the
    // call has no meaning for other kinds.
    cairo_format_t t_format = cairo_image_surface_get_format(bitmap);
    if (t_format != CAIRO_FORMAT_ARGB32 && t_format != CAIRO_FORMAT_RGB24 && t_format != CAIRO_FORMAT_A8)
        return false;

    TQGContext *t_context = nullptr;
    TQGContextState *t_state = nullptr;
    if (!TQMemoryNew(sizeof(TQGContext), t_context) || !TQMemoryNew(sizeof(TQGContextState), t_state))
    {
        TQMemoryDelete(t_context);
        return false;
    }

    // Only fields with a starting value other than zero are set. The rest, such as next,
    // stroke_paint and dashes, are read later without being assigned, so this relies on
    // TQMemoryNew handing out zeroed memory.
    t_state->base_transform = TQGAffineTransformMakeIdentity();
    t_state->user_transform = TQGAffineTransformMakeIdentity();
    t_state->opacity = 1.0f;
    t_state->blend_mode = kTQGBlendModeSourceOver;
    t_state->fill_paint = TQGPaintRetain(TQGraphicsGetDefaultFillPaint());
    t_state->fill_opacity = 1.0f;
    t_state->stroke_opacity = 1.0f;

    // From here the context owns the state, so the failure paths below need only DestroyContext to
    // free both.
    t_context->state = t_state;
    t_context->references = 1;
    t_context->valid = true;

    TQGCanvas *t_canvas = nullptr;
    if (!TQGCanvasCreate(bitmap, t_canvas))
    {
        DestroyContext(t_context);
        return false;
    }
    bool t_success = TQGContextLayerCreateBase(t_canvas, t_context->layer);
    // The local reference is given up whether or not the layer was made, which leaves no canvas to
    // clean up in the failure path.
    TQGCanvasRelease(t_canvas);
    if (!t_success)
    {
        DestroyContext(t_context);
        return false;
    }
    r_context = t_context;
    return true;
}

TQGContext *TQGContextRetain(TQGContext *context)
{
    if (context != nullptr)
        context->references += 1;
    return context;
}

void TQGContextRelease(TQGContext *context)
{
    if (context == nullptr || --context->references != 0)
        return;
    DestroyContext(context);
}

bool TQGContextIsValid(TQGContext *context)
{
    return context != nullptr && context->valid;
}

// Answers for the top layer's canvas, whereas the size, stride and pixel getters look at the base
// layer.
bool TQGContextIsOpaque(TQGContext *context)
{
    return context != nullptr && TQGCanvasIsOpaque(context->layer->canvas);
}

// Layers are linked from the newest down, so the one without a next is the base. The pixel and
// size getters use it, and their answers therefore don't change while further layers are open.
static cairo_surface_t *BaseSurface(TQGContext *context)
{
    TQGContextLayer *t_layer = context->layer;
    while (t_layer->next != nullptr)
        t_layer = t_layer->next;
    return TQGCanvasGetSurface(t_layer->canvas);
}

// The pointer refers to the surface's own memory, not to a copy, so it must not be used after the
// surface is gone.
void *TQGContextGetPixels(TQGContext *context)
{
    cairo_surface_t *t_surface = BaseSurface(context);
    // Pixels are read straight after drawing: Cairo must have finished.
    cairo_surface_flush(t_surface);
    return cairo_image_surface_get_data(t_surface);
}

uint32_t TQGContextGetWidth(TQGContext *context)
{
    return uint32_t(cairo_image_surface_get_width(BaseSurface(context)));
}

uint32_t TQGContextGetHeight(TQGContext *context)
{
    return uint32_t(cairo_image_surface_get_height(BaseSurface(context)));
}

uint32_t TQGContextGetStride(TQGContext *context)
{
    return uint32_t(cairo_image_surface_get_stride(BaseSurface(context)));
}

TQGCanvas *TQGContextGetCanvas(TQGContext *context)
{
    return context->layer->canvas;
}

// State stack

void TQGContextStateDestroy(TQGContextState *state)
{
    if (state == nullptr)
        return;
    TQGPaintRelease(state->fill_paint);
    TQGPaintRelease(state->stroke_paint);
    TQGDashesRelease(state->dashes);
    TQMemoryDelete(state);
}

// Puts a copy of the current state on top of the stack. The given base becomes its base transform
// and its user transform starts as identity; the state below keeps its own pair for when this one
// is popped.
bool TQGContextPushState(TQGContext *context, const TQGAffineTransform &base)
{
    TQGContextState *t_state = nullptr;
    if (!TQMemoryNew(sizeof(TQGContextState), t_state))
    {
        context->valid = false;
        return false;
    }
    *t_state = *context->state;
    // The structure copy duplicated only the pointers. Both states will release them in
    // TQGContextStateDestroy, so the copy needs references of its own.
    TQGPaintRetain(t_state->fill_paint);
    TQGPaintRetain(t_state->stroke_paint);
    TQGDashesRetain(t_state->dashes);
    t_state->base_transform = base;
    t_state->user_transform = TQGAffineTransformMakeIdentity();
    // These two fields must be set after the copy, which brought over the old state's values. An
    // inherited opened_layer would mislead a later TQGContextRestore, and an inherited next would
    // skip the state being saved.
    t_state->opened_layer = false;
    t_state->next = context->state;
    context->state = t_state;
    return true;
}

// Keeps two stacks in step, the canvas's own and the context's. The matrix in force on the canvas
// becomes the new state's base transform.
bool TQGContextSave(TQGContext *context)
{
    if (!IsUsable(context))
        return false;
    TQGCanvas *t_canvas = context->layer->canvas;
    if (!TQGCanvasSave(t_canvas))
    {
        context->valid = false;
        return false;
    }
    if (!TQGContextPushState(context, TQGCanvasGetMatrix(t_canvas)))
    {
        // Takes back the canvas save just made, since no state was pushed to match it.
        // TQGContextPushState has already marked the context invalid.
        TQGCanvasRestore(t_canvas);
        return false;
    }
    return true;
}

bool TQGContextRestore(TQGContext *context)
{
    if (!IsUsable(context))
        return false;
    TQGContextState *t_state = context->state;
    // The state made with the context has no next, so this is a restore without a matching save.
    // Nothing is popped, the canvas is left alone and the context becomes invalid.
    if (t_state->next == nullptr)
    {
        context->valid = false;
        return false;
    }
    // The first state of an open layer stays.
    if (!t_state->next->opened_layer)
    {
        context->state = t_state->next;
        TQGContextStateDestroy(t_state);
    }
    TQGCanvasRestore(context->layer->canvas);
    context->valid = true;
    return true;
}

// Setters

void TQGContextSetFlatness(TQGContext *context, float flatness)
{
    if (IsUsable(context))
        context->state->flatness = flatness;
}

void TQGContextSetShouldAntialias(TQGContext *context, bool antialias)
{
    if (IsUsable(context))
        context->state->antialias = antialias;
}

// Like the other setters, this changes only the top state, so popping that state brings the
// earlier value back.
void TQGContextSetOpacity(TQGContext *context, float opacity)
{
    if (IsUsable(context))
        context->state->opacity = ClampOpacity(opacity);
}

// Stored as passed: unlike the opacities, modes, styles and widths are not adjusted here.
void TQGContextSetBlendMode(TQGContext *context, int32_t mode)
{
    if (IsUsable(context))
        context->state->blend_mode = mode;
}

void TQGContextSetFillRule(TQGContext *context, int32_t rule)
{
    if (IsUsable(context))
        context->state->fill_rule = rule;
}

void TQGContextSetFillOpacity(TQGContext *context, float opacity)
{
    if (IsUsable(context))
        context->state->fill_opacity = ClampOpacity(opacity);
}

void TQGContextSetFillStyle(TQGContext *context, int32_t style)
{
    if (IsUsable(context))
        context->state->fill_style = style;
}

void TQGContextSetStrokeOpacity(TQGContext *context, float opacity)
{
    if (IsUsable(context))
        context->state->stroke_opacity = ClampOpacity(opacity);
}

void TQGContextSetStrokeWidth(TQGContext *context, float width)
{
    if (IsUsable(context))
        context->state->stroke_width = width;
}

void TQGContextSetStrokeMiterLimit(TQGContext *context, float limit)
{
    if (IsUsable(context))
        context->state->miter_limit = limit;
}

void TQGContextSetStrokeJoinStyle(TQGContext *context, int32_t style)
{
    if (IsUsable(context))
        context->state->join_style = style;
}

void TQGContextSetStrokeCapStyle(TQGContext *context, int32_t style)
{
    if (IsUsable(context))
        context->state->cap_style = style;
}

void TQGContextSetStrokeStyle(TQGContext *context, int32_t style)
{
    if (IsUsable(context))
        context->state->stroke_style = style;
}

void TQGContextSetFillPaint(TQGContext *context, TQGPaint *paint)
{
    SetReadyPaint(context, paint, false);
}

void TQGContextSetStrokePaint(TQGContext *context, TQGPaint *paint)
{
    SetReadyPaint(context, paint, true);
}

// A null paint in the slot stands for no fill.
void TQGContextSetFillNone(TQGContext *context)
{
    if (IsUsable(context))
        StorePaint(context->state->fill_paint, nullptr);
}

void TQGContextSetStrokeNone(TQGContext *context)
{
    if (IsUsable(context))
        StorePaint(context->state->stroke_paint, nullptr);
}

// The paint is built before the context is looked at; SetBuiltPaint then stores it, drops it, or
// invalidates the context if building failed.
void TQGContextSetFillRGBAColor(TQGContext *context, float red, float green, float blue, float alpha)
{
    TQGPaint *t_paint = nullptr;
    bool t_built = TQGPaintCreateWithColor(red, green, blue, alpha, t_paint);
    SetBuiltPaint(context, t_built, t_paint, false);
}

void TQGContextSetStrokeRGBAColor(TQGContext *context, float red, float green, float blue, float alpha)
{
    TQGPaint *t_paint = nullptr;
    bool t_built = TQGPaintCreateWithColor(red, green, blue, alpha, t_paint);
    SetBuiltPaint(context, t_built, t_paint, true);
}

void TQGContextSetFillPattern(TQGContext *context, TQGImageRef image, const TQGAffineTransform &transform, int32_t filter)
{
    TQGPaint *t_paint = nullptr;
    bool t_built = TQGPaintCreateWithPattern(image, transform, filter, t_paint);
    SetBuiltPaint(context, t_built, t_paint, false);
}

void TQGContextSetStrokePattern(TQGContext *context, TQGImageRef image, const TQGAffineTransform &transform,
                                int32_t filter)
{
    TQGPaint *t_paint = nullptr;
    bool t_built = TQGPaintCreateWithPattern(image, transform, filter, t_paint);
    SetBuiltPaint(context, t_built, t_paint, true);
}

// If the gradient cannot be built, the earlier fill paint stays in the state but the context turns
// invalid, so later setters have no effect.
void TQGContextSetFillGradient(TQGContext *context, int32_t function, const float *stops, const uint32_t *colors,
                               uindex_t count, bool mirror, bool wrap, int32_t repeats,
                               const TQGAffineTransform &transform, int32_t filter)
{
    TQGPaint *t_paint = nullptr;
    bool t_built = TQGGradientCreate(function, stops, colors, count, mirror, wrap, repeats, transform, filter, t_paint);
    SetBuiltPaint(context, t_built, t_paint, false);
}

void TQGContextSetStrokeGradient(TQGContext *context, int32_t function, const float *stops, const uint32_t *colors,
                                 uindex_t count, bool mirror, bool wrap, int32_t repeats,
                                 const TQGAffineTransform &transform, int32_t filter)
{
    TQGPaint *t_paint = nullptr;
    bool t_built = TQGGradientCreate(function, stops, colors, count, mirror, wrap, repeats, transform, filter, t_paint);
    SetBuiltPaint(context, t_built, t_paint, true);
}

bool TQGContextSetStrokeDashes(TQGContext *context, float phase, const float *lengths, uindex_t count)
{
    if (!IsUsable(context))
        return false;
    SetDashes(context, phase, lengths, count);
    // The context was valid on entry, so this reports the outcome of this call alone.
    return context->valid;
}

// Changes the phase and keeps the lengths by building new dashes from the present ones. The object
// is replaced, not edited, because saved states may share it and must keep their old phase.
void TQGContextSetStrokeDashPhase(TQGContext *context, float phase)
{
    if (!IsUsable(context))
        return;
    const TQGDashes *t_dashes = context->state->dashes;
    if (t_dashes == nullptr)
        SetDashes(context, phase, nullptr, 0);
    else
        SetDashes(context, phase, t_dashes->lengths, t_dashes->count);
}

// The counterpart for the lengths: with a present phase of 2, new lengths of 4 and 1 are combined
// with phase 2; without dashes the phase is 0.
void TQGContextSetStrokeDashArray(TQGContext *context, const float *lengths, uindex_t count)
{
    if (!IsUsable(context))
        return;
    const TQGDashes *t_dashes = context->state->dashes;
    SetDashes(context, t_dashes != nullptr ? t_dashes->phase : 0.0f, lengths, count);
}
