// The canvas value: a graphics context plus the drawing state extension code
// sets and reads back. State changes are kept as values and pushed into the
// context lazily, just before something is drawn, through dirty flags.
// Canvas values are never interned: a canvas changes in place.
#pragma once

#include "graphics/context.h"

#include "foundation/data.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasTypeInfo;

// Which parts of the current record the context has not been given yet.
enum : uint16_t
{
    kTQCanvasDirtyPaint = 0x0001,
    kTQCanvasDirtyFillRule = 0x0002,
    kTQCanvasDirtyAntialias = 0x0004,
    kTQCanvasDirtyOpacity = 0x0008,
    kTQCanvasDirtyBlendMode = 0x0010,
    kTQCanvasDirtyStrokeWidth = 0x0020,
    kTQCanvasDirtyJoinStyle = 0x0040,
    kTQCanvasDirtyCapStyle = 0x0080,
    kTQCanvasDirtyMiterLimit = 0x0100,
    kTQCanvasDirtyDashes = 0x0200,
    kTQCanvasDirtyAll = 0x03ff,
};

// One saved level of drawing state; each value field holds a reference.
struct TQCanvasProperties
{
    TQValueRef paint;
    int32_t fill_rule;
    bool antialias;
    float opacity;
    int32_t blend_mode;
    bool stippled;
    int32_t image_resize_quality;
    TQValueRef font;
    float stroke_width;
    int32_t join_style;
    int32_t cap_style;
    float miter_limit;
    TQProperListRef dashes;
    float dash_phase;
    // Pushed by a layer's begin: a restore never pops it, and the layer's end
    // pops every record down to it.
    bool opened_layer;
};

// The body of a canvas value.
struct TQCanvasState
{
    uint16_t dirty;
    TQCanvasProperties *records;
    uindex_t record_capacity;
    // The current record; 0 is the base.
    uindex_t current;
    // One reference held.
    TQGContext *context;
    // Made from the current paint value when it was last pushed; may be null.
    TQGPaint *realized_paint;
};

// The canvas type is made on first use; false with the failure pending.
[[nodiscard]] bool TQCanvasObjectTypesEnsure();
void TQCanvasObjectTypesFinalize();
TQTypeInfoRef TQCanvasTypeInfo();

// ---- for native callers ----

// A new canvas over the context (which it retains) with the default state.
[[nodiscard]] bool TQCanvasCreate(TQGContext *context, TQValueRef &r_canvas);
TQCanvasState &TQCanvasGetState(TQValueRef canvas);
TQCanvasProperties &TQCanvasGetProperties(TQValueRef canvas);
TQGContext *TQCanvasGetContext(TQValueRef canvas);
// Pushes every pending part of the state into the context.
void TQCanvasApplyProperties(TQValueRef canvas);
// A copy of the current record on top, for a save or a layer's begin; false
// with the failure pending.
[[nodiscard]] bool TQCanvasPushProperties(TQValueRef canvas, bool opens_layer);
// Drops the top record, which must not be the base, and marks everything
// dirty.
void TQCanvasPopProperties(TQValueRef canvas);

// The widget host brackets each paint with these: a canvas over the context
// becomes the current one, and the previous current canvas comes back after.
// Begin hands the new canvas back (not retained) and the previous one
// through r_previous (its reference passes to the caller, who hands it to
// End); false with the failure pending and nothing changed.
[[nodiscard]] bool TQCanvasBeginCurrent(TQGContext *context, TQValueRef &r_previous, TQValueRef &r_canvas);
void TQCanvasEndCurrent(TQValueRef previous);
// Borrowed; null when no widget is painting.
TQValueRef TQCanvasGetCurrent();

// ---- state natives ----
void TQCanvasGetPaint(TQValueRef p_canvas, TQValueRef *r_value);
void TQCanvasSetPaint(TQValueRef p_value, TQValueRef p_canvas);
void TQCanvasGetFillRuleAsString(TQValueRef p_canvas, TQStringRef *r_value);
void TQCanvasSetFillRuleAsString(TQStringRef p_value, TQValueRef p_canvas);
void TQCanvasGetAntialias(TQValueRef p_canvas, bool *r_value);
void TQCanvasSetAntialias(bool p_value, TQValueRef p_canvas);
void TQCanvasGetOpacity(TQValueRef p_canvas, float *r_value);
void TQCanvasSetOpacity(float p_value, TQValueRef p_canvas);
void TQCanvasGetBlendModeAsString(TQValueRef p_canvas, TQStringRef *r_value);
void TQCanvasSetBlendModeAsString(TQStringRef p_value, TQValueRef p_canvas);
void TQCanvasGetStippled(TQValueRef p_canvas, bool *r_value);
void TQCanvasSetStippled(bool p_value, TQValueRef p_canvas);
void TQCanvasGetImageResizeQualityAsString(TQValueRef p_canvas, TQStringRef *r_value);
void TQCanvasSetImageResizeQualityAsString(TQStringRef p_value, TQValueRef p_canvas);
void TQCanvasGetStrokeWidth(TQValueRef p_canvas, float *r_value);
void TQCanvasSetStrokeWidth(float p_value, TQValueRef p_canvas);
void TQCanvasGetFont(TQValueRef p_canvas, TQValueRef *r_value);
void TQCanvasSetFont(TQValueRef p_value, TQValueRef p_canvas);
void TQCanvasGetJoinStyleAsString(TQValueRef p_canvas, TQStringRef *r_value);
void TQCanvasSetJoinStyleAsString(TQStringRef p_value, TQValueRef p_canvas);
void TQCanvasGetCapStyleAsString(TQValueRef p_canvas, TQStringRef *r_value);
void TQCanvasSetCapStyleAsString(TQStringRef p_value, TQValueRef p_canvas);
void TQCanvasGetMiterLimit(TQValueRef p_canvas, float *r_value);
void TQCanvasSetMiterLimit(float p_value, TQValueRef p_canvas);
void TQCanvasGetDashes(TQValueRef p_canvas, TQProperListRef *r_value);
void TQCanvasSetDashes(TQProperListRef p_value, TQValueRef p_canvas);
void TQCanvasGetDashPhase(TQValueRef p_canvas, float *r_value);
void TQCanvasSetDashPhase(float p_value, TQValueRef p_canvas);
void TQCanvasGetClipBounds(TQValueRef p_canvas, TQValueRef *r_rectangle);
void TQCanvasSaveState(TQValueRef p_canvas);
void TQCanvasRestoreState(TQValueRef p_canvas);
void TQCanvasThisCanvas(TQValueRef *r_canvas);
void TQCanvasPretendToAssignToThisCanvas(TQValueRef p_canvas);
void TQCanvasNewCanvasWithSize(TQProperListRef p_size, TQValueRef *r_canvas);
void TQCanvasGetPixelWidthOfCanvas(TQValueRef p_canvas, int32_t *r_width);
void TQCanvasGetPixelHeightOfCanvas(TQValueRef p_canvas, int32_t *r_height);
void TQCanvasGetPixelDataOfCanvas(TQValueRef p_canvas, TQDataRef *r_data);

// ---- drawing natives ----
void TQCanvasTransform(TQValueRef p_transform, TQValueRef p_canvas);
void TQCanvasScale(float p_sx, float p_sy, TQValueRef p_canvas);
void TQCanvasScaleWithList(TQProperListRef p_list, TQValueRef p_canvas);
void TQCanvasRotate(float p_degrees, TQValueRef p_canvas);
void TQCanvasTranslate(float p_x, float p_y, TQValueRef p_canvas);
void TQCanvasTranslateWithList(TQProperListRef p_list, TQValueRef p_canvas);
void TQCanvasBeginLayer(TQValueRef p_canvas);
void TQCanvasBeginLayerWithEffect(TQValueRef p_effect, TQValueRef p_canvas);
void TQCanvasBeginEffectOnlyLayerWithEffect(TQValueRef p_effect, TQValueRef p_canvas);
void TQCanvasEndLayer(TQValueRef p_canvas);
void TQCanvasFill(TQValueRef p_canvas);
void TQCanvasStroke(TQValueRef p_canvas);
void TQCanvasFillPath(TQValueRef p_path, TQValueRef p_canvas);
void TQCanvasStrokePath(TQValueRef p_path, TQValueRef p_canvas);
void TQCanvasClipToRect(TQValueRef p_rectangle, TQValueRef p_canvas);
void TQCanvasClipToPath(TQValueRef p_path, TQValueRef p_canvas);
void TQCanvasAddPath(TQValueRef p_path, TQValueRef p_canvas);
void TQCanvasMoveTo(TQValueRef p_point, TQValueRef p_canvas);
void TQCanvasLineTo(TQValueRef p_point, TQValueRef p_canvas);
void TQCanvasCurveThroughPoint(TQValueRef p_through, TQValueRef p_to, TQValueRef p_canvas);
void TQCanvasCurveThroughPoints(TQValueRef p_through_a, TQValueRef p_through_b, TQValueRef p_to, TQValueRef p_canvas);
void TQCanvasClosePath(TQValueRef p_canvas);
void TQCanvasDrawImage(TQValueRef p_image, TQValueRef p_destination, TQValueRef p_canvas);
void TQCanvasDrawRectOfImage(TQValueRef p_source, TQValueRef p_image, TQValueRef p_destination, TQValueRef p_canvas);
void TQCanvasFillText(TQStringRef p_text, TQValueRef p_point, TQValueRef p_canvas);
void TQCanvasFillTextAligned(TQStringRef p_text, int32_t p_alignment, TQValueRef p_rectangle, TQValueRef p_canvas);
void TQCanvasAlignmentEvaluate(int32_t p_horizontal, int32_t p_vertical, int32_t *r_alignment);
// A new rectangle value, or null with the failure pending.
TQValueRef TQCanvasMeasureText(TQStringRef p_text, TQValueRef p_canvas);

// Where aligned text starts within the rectangle (x, y, width, height) for
// a run of the advance width, ascent and descent given; the alignment is
// the packed form TQCanvasAlignmentEvaluate makes.
TQGPoint TQCanvasAlignedTextOrigin(int32_t alignment, const TQGRectangle &rect, int32_t width, float ascent,
                                   float descent);
