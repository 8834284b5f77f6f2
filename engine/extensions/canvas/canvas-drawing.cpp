// Drawing on a canvas: transforms, layers, the context's current path,
// fills, strokes, clips, images and text. Every drawing step first pushes
// the canvas's pending state into its context; path building and clipping
// do not, so a clip uses the antialias setting last pushed.

#include "engine/extensions/canvas/canvas-object.h"

#include "engine/extensions/canvas/canvas-effects.h"
#include "engine/extensions/canvas/canvas-fonts.h"
#include "engine/extensions/canvas/canvas-images.h"
#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-paths.h"
#include "engine/extensions/canvas/canvas-transforms.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "engine/objects/image/formats/image-rep.h"

#include "foundation/error.h"

#include <cmath>

namespace
{

// A pattern's image is chosen for the scale in force, so a new transform
// asks for it again.
void TransformChanged(TQValueRef canvas)
{
    if (TQCanvasPaintIsPattern(TQCanvasGetProperties(canvas).paint))
        TQCanvasGetState(canvas).dirty |= kTQCanvasDirtyPaint;
}

// The natives that move, scale or rotate the canvas all come through here, so that none of them
// can change the matrix without the paint being looked at again. The matrix changes in the context
// at once; the paint is only marked, and is renewed when the next drawing step applies the
// properties.
void Concat(TQValueRef canvas, const TQGAffineTransform &transform)
{
    TQGContextConcatCTM(TQCanvasGetContext(canvas), transform);
    TransformChanged(canvas);
}

// Partial opacity or another blend mode composites the whole shape at once.
void Paint(TQValueRef canvas, bool stroke)
{
    TQGContext *t_context = TQCanvasGetContext(canvas);
    // The state is pushed before the layer begins, so that the layer and the shape drawn in it go
    // by the same settings.
    TQCanvasApplyProperties(canvas);
    TQGContextBeginLayer(t_context, false);
    // The result of the painting is dropped on purpose: the layer must be ended whether or not
    // anything was painted, or the context's layers would no longer pair up.
    if (stroke)
        (void)TQGContextStroke(t_context);
    else
        (void)TQGContextFill(t_context);
    TQGContextEndLayer(t_context);
}

// Shared by the two effect layer natives, which differ only in whether the content itself is
// shown. The record pushed here is the one that TQCanvasEndLayer later looks for.
void BeginEffectLayer(TQValueRef canvas, TQValueRef effect, bool effect_only)
{
    TQCanvasApplyProperties(canvas);
    // Without a record no context layer may be begun, since TQCanvasEndLayer would find nothing to
    // match it with.
    if (!TQCanvasPushProperties(canvas, true))
        return;
    // Starting from an empty set matters, because the fill below sets the part and the flag of a
    // single effect and leaves the others as they are.
    TQGBitmapEffects t_effects = {};
    TQCanvasEffectFillLayerEffects(effect, t_effects);
    t_effects.hide_content = effect_only;
    TQGContext *t_context = TQCanvasGetContext(canvas);
    TQGContextBeginLayerWithEffects(t_context, TQGContextGetClipBounds(t_context), t_effects);
}

void DrawImage(TQValueRef canvas, TQValueRef image, const TQGRectangle &source, const TQGRectangle &destination)
{
    TQCanvasApplyProperties(canvas);
    TQImageRepRender(TQCanvasImageGetImageRep(image), TQCanvasGetContext(canvas), 0, source, destination,
                     TQCanvasGetProperties(canvas).image_resize_quality);
}

// The font comes from the canvas's properties and not from the context, so measuring works without
// pushing the pending state first.
TQFontRef CurrentFont(TQValueRef canvas)
{
    return TQCanvasFontGetFont(TQCanvasGetProperties(canvas).font);
}

// The origin is the left end of the baseline, not the top left corner of the text.
void DrawText(TQValueRef canvas, TQStringRef text, TQGPoint origin)
{
    TQCanvasApplyProperties(canvas);
    TQFontDrawText(TQCanvasGetContext(canvas), origin.x, origin.y, text, CurrentFont(canvas), false, false);
}

// The bounds as a rectangle value into the slot; nothing when it cannot be
// made.
void StoreRectangle(const TQGRectangle &bounds, TQValueRef *r_rectangle)
{
    TQValueRef t_rectangle = nullptr;
    // On failure the slot keeps what the caller had in it, and the error is cleared so that the
    // script carries on.
    if (TQCanvasRectangleCreateWithRect(bounds, t_rectangle))
        *r_rectangle = t_rectangle;
    else
        TQErrorReset();
}

// The device transform takes part, so the bounds are those of the text at the scale now in force.
bool TypographicBounds(TQStringRef text, TQValueRef canvas, TQGRectangle &r_bounds)
{
    return TQCanvasFontMeasureTypographicBounds(CurrentFont(canvas), text,
                                                TQGContextGetDeviceTransform(TQCanvasGetContext(canvas)), r_bounds);
}

}  // namespace

void TQCanvasTransform(TQValueRef p_transform, TQValueRef p_canvas)
{
    Concat(p_canvas, TQCanvasTransformGetAffineTransform(p_transform));
}

void TQCanvasScale(float p_sx, float p_sy, TQValueRef p_canvas)
{
    Concat(p_canvas, TQGAffineTransformMakeScale(p_sx, p_sy));
}

// A list that does not yield two numbers leaves the matrix as it was.
void TQCanvasScaleWithList(TQProperListRef p_list, TQValueRef p_canvas)
{
    float t_sx = 0, t_sy = 0;
    if (TQCanvasScaleListFetch(p_list, t_sx, t_sy))
        TQCanvasScale(t_sx, t_sy, p_canvas);
}

void TQCanvasRotate(float p_degrees, TQValueRef p_canvas)
{
    Concat(p_canvas, TQGAffineTransformMakeRotation(p_degrees));
}

void TQCanvasTranslate(float p_x, float p_y, TQValueRef p_canvas)
{
    Concat(p_canvas, TQGAffineTransformMakeTranslation(p_x, p_y));
}

void TQCanvasTranslateWithList(TQProperListRef p_list, TQValueRef p_canvas)
{
    float t_x = 0, t_y = 0;
    if (TQCanvasTranslationListFetch(p_list, t_x, t_y))
        TQCanvasTranslate(t_x, t_y, p_canvas);
}

void TQCanvasBeginLayer(TQValueRef p_canvas)
{
    TQCanvasApplyProperties(p_canvas);
    if (TQCanvasPushProperties(p_canvas, true))
        TQGContextBeginLayer(TQCanvasGetContext(p_canvas), true);
}

void TQCanvasBeginLayerWithEffect(TQValueRef p_effect, TQValueRef p_canvas)
{
    BeginEffectLayer(p_canvas, p_effect, false);
}

void TQCanvasBeginEffectOnlyLayerWithEffect(TQValueRef p_effect, TQValueRef p_canvas)
{
    BeginEffectLayer(p_canvas, p_effect, true);
}

// The layer's end undoes the saves made inside it too, as the context's does.
void TQCanvasEndLayer(TQValueRef p_canvas)
{
    // The state is held by reference, so current below follows each pop.
    TQCanvasState &t_state = TQCanvasGetState(p_canvas);
    // Searches down from the newest record for the nearest one that opened a layer. With current
    // 3, where record 1 opened a layer and 2 and 3 are plain saves, the search stops at 1, the
    // loop below pops 3, 2 and 1, and current ends at 0.
    uindex_t t_layer = t_state.current;
    while (t_layer != 0 && !t_state.records[t_layer].opened_layer)
        t_layer--;
    // Record 0 is the base and never counts as a layer, so an end without a begin does nothing, to
    // the records or to the context.
    if (t_layer == 0)
        return;
    // As t_layer is at least 1 here, the loop stops before the unsigned index could pass below 0.
    while (t_state.current >= t_layer)
        TQCanvasPopProperties(p_canvas);
    // One call is enough for the context, however many records were popped.
    TQGContextEndLayer(t_state.context);
}

void TQCanvasFill(TQValueRef p_canvas)
{
    Paint(p_canvas, false);
}

void TQCanvasStroke(TQValueRef p_canvas)
{
    Paint(p_canvas, true);
}

// The path joins the context's current path and is not painted apart from it, so segments already
// gathered there are filled along with it.
void TQCanvasFillPath(TQValueRef p_path, TQValueRef p_canvas)
{
    TQCanvasAddPath(p_path, p_canvas);
    Paint(p_canvas, false);
}

void TQCanvasStrokePath(TQValueRef p_path, TQValueRef p_canvas)
{
    TQCanvasAddPath(p_path, p_canvas);
    Paint(p_canvas, true);
}

void TQCanvasClipToRect(TQValueRef p_rectangle, TQValueRef p_canvas)
{
    TQGContextClipToRect(TQCanvasGetContext(p_canvas), TQCanvasRectangleGetRect(p_rectangle));
}

void TQCanvasClipToPath(TQValueRef p_path, TQValueRef p_canvas)
{
    TQGContextClipToPath(TQCanvasGetContext(p_canvas), TQCanvasPathGetPath(p_path));
}

void TQCanvasAddPath(TQValueRef p_path, TQValueRef p_canvas)
{
    (void)TQGContextAddPath(TQCanvasGetContext(p_canvas), TQCanvasPathGetPath(p_path));
}

void TQCanvasMoveTo(TQValueRef p_point, TQValueRef p_canvas)
{
    (void)TQGContextMoveTo(TQCanvasGetContext(p_canvas), TQCanvasPointGetPoint(p_point));
}

void TQCanvasLineTo(TQValueRef p_point, TQValueRef p_canvas)
{
    (void)TQGContextLineTo(TQCanvasGetContext(p_canvas), TQCanvasPointGetPoint(p_point));
}

// Despite the name, the curve is a quadratic one that bends towards p_through as its control point
// and in general does not pass through it.
void TQCanvasCurveThroughPoint(TQValueRef p_through, TQValueRef p_to, TQValueRef p_canvas)
{
    (void)TQGContextQuadraticTo(TQCanvasGetContext(p_canvas), TQCanvasPointGetPoint(p_through),
                                TQCanvasPointGetPoint(p_to));
}

// A cubic curve with the first two points as its control points; only p_to is surely on it.
void TQCanvasCurveThroughPoints(TQValueRef p_through_a, TQValueRef p_through_b, TQValueRef p_to, TQValueRef p_canvas)
{
    (void)TQGContextCubicTo(TQCanvasGetContext(p_canvas), TQCanvasPointGetPoint(p_through_a),
                            TQCanvasPointGetPoint(p_through_b), TQCanvasPointGetPoint(p_to));
}

void TQCanvasClosePath(TQValueRef p_canvas)
{
    (void)TQGContextCloseSubpath(TQCanvasGetContext(p_canvas));
}

void TQCanvasDrawImage(TQValueRef p_image, TQValueRef p_destination, TQValueRef p_canvas)
{
    uint32_t t_width = 0, t_height = 0;
    // Without a size there is no source rectangle to give, so nothing is drawn.
    if (!TQCanvasImageFetchGeometry(p_image, t_width, t_height))
        return;
    DrawImage(p_canvas, p_image, TQGRectangleMake(0, 0, float(t_width), float(t_height)),
              TQCanvasRectangleGetRect(p_destination));
}

// The source is in the image's own units, the same in which TQCanvasDrawImage passes 0, 0, width,
// height for the whole image.
void TQCanvasDrawRectOfImage(TQValueRef p_source, TQValueRef p_image, TQValueRef p_destination, TQValueRef p_canvas)
{
    DrawImage(p_canvas, p_image, TQCanvasRectangleGetRect(p_source), TQCanvasRectangleGetRect(p_destination));
}

void TQCanvasFillText(TQStringRef p_text, TQValueRef p_point, TQValueRef p_canvas)
{
    DrawText(p_canvas, p_text, TQCanvasPointGetPoint(p_point));
}

// Gives the baseline start for text in a rectangle. For a rectangle of 100 by 50, width 40, ascent
// 12 and descent 4, centring both ways gives x = (100 - 40) / 2 = 30 and y = 12 + (50 - 16) / 2 =
// 29 from its corner; right and bottom give 60 and 46.
TQGPoint TQCanvasAlignedTextOrigin(int32_t alignment, const TQGRectangle &rect, int32_t width, float ascent,
                                   float descent)
{
    // Undoes the packing of TQCanvasAlignmentEvaluate: two bits for each direction, stored one
    // higher than the value. So 5 gives 0 and 0, the centre. A field of 3 gives 2, which no branch
    // takes, and so falls back to left or top.
    int32_t t_horizontal = (alignment & 3) - 1;
    int32_t t_vertical = ((alignment >> 2) & 3) - 1;
    float t_x = 0, t_y = ascent;
    if (t_horizontal == 0)
        t_x = (rect.width - float(width)) / 2;
    else if (t_horizontal == 1)
        t_x = rect.width - float(width);
    if (t_vertical == 0)
        t_y = ascent + (rect.height - (ascent + descent)) / 2;
    else if (t_vertical == 1)
        t_y = rect.height - descent;
    // Only the offset is cut to whole units; a fractional corner of the rectangle stays. Cutting
    // goes towards zero, so text 5 wider than its rectangle, when centred, starts at -2 and not at
    // -2.5 or -3.
    return {rect.x + std::trunc(t_x), rect.y + std::trunc(t_y)};
}

void TQCanvasFillTextAligned(TQStringRef p_text, int32_t p_alignment, TQValueRef p_rectangle, TQValueRef p_canvas)
{
    TQFontRef t_font = CurrentFont(p_canvas);
    // The width is taken with the same font and transform as the drawing uses, or the text would
    // sit off its alignment.
    int32_t t_width = TQFontMeasureText(t_font, p_text, TQGContextGetDeviceTransform(TQCanvasGetContext(p_canvas)));
    DrawText(p_canvas, p_text,
             TQCanvasAlignedTextOrigin(p_alignment, TQCanvasRectangleGetRect(p_rectangle), t_width,
                                       TQFontGetAscent(t_font), TQFontGetDescent(t_font)));
}

// Each direction runs from -1 to 1 and is stored as 0 to 2, so that it fits two bits without a
// sign: right and bottom, 1 and 1, give 8 | 2 = 10.
void TQCanvasAlignmentEvaluate(int32_t p_horizontal, int32_t p_vertical, int32_t *r_alignment)
{
    *r_alignment = ((p_vertical + 1) * 4) | (p_horizontal + 1);
}

// Nothing, and no error, when the font cannot measure.
TQValueRef TQCanvasMeasureText(TQStringRef p_text, TQValueRef p_canvas)
{
    TQGRectangle t_bounds;
    TQValueRef t_rectangle = nullptr;
    // Unlike StoreRectangle, this does not clear an error from making the rectangle.
    if (!TypographicBounds(p_text, p_canvas, t_bounds) || !TQCanvasRectangleCreateWithRect(t_bounds, t_rectangle))
        return nullptr;
    return t_rectangle;
}

void TQCanvasFontMeasureTextTypographicBoundsOnCanvas(TQStringRef p_text, TQValueRef p_canvas,
                                                      TQValueRef *r_rectangle)
{
    TQGRectangle t_bounds;
    if (TypographicBounds(p_text, p_canvas, t_bounds))
        StoreRectangle(t_bounds, r_rectangle);
}

void TQCanvasFontMeasureTextImageBoundsOnCanvas(TQStringRef p_text, TQValueRef p_canvas, TQValueRef *r_rectangle)
{
    TQGRectangle t_bounds;
    if (TQCanvasFontMeasureImageBounds(CurrentFont(p_canvas), p_text,
                                       TQGContextGetDeviceTransform(TQCanvasGetContext(p_canvas)), t_bounds))
        StoreRectangle(t_bounds, r_rectangle);
}
