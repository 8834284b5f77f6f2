/*
 * Keeps each canvas as a stack of property records beside a graphics context. Setters write the
 * top record and set a dirty bit; TQCanvasApplyProperties later sends just the marked parts to the
 * context, so it must run before anything that draws with them. Saving pushes a copy of the record
 * together with a context save, and restoring pops both, which keeps the two stacks in step. A
 * single static slot holds the current canvas, swapped in and out by a begin and end pair that can
 * nest. Natives return nothing: on failure they leave their result untouched, in some cases with
 * an error thrown.
 */
#include "engine/extensions/canvas/canvas-object.h"

#include "engine/extensions/canvas/canvas-fonts.h"
#include "engine/extensions/canvas/canvas-images.h"
#include "engine/extensions/canvas/canvas-names.h"
#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-transforms.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

TQTypeInfoRef kTQCanvasTypeInfo = nullptr;

namespace
{

// Room for the base record and four pushes; the fifth push is the first that has to grow the
// array.
constexpr uindex_t kInitialRecords = 5;
// Cairo's own limit on an image surface's side.
constexpr double kLargestSide = 32767;

// The slot behind the module's "this canvas"; holds its own reference.
TQValueRef s_current_canvas = nullptr;

// There is no type check, so the value must be a canvas. The same body serves every holder of the
// value.
TQCanvasState &StateOf(TQValueRef canvas)
{
    return *static_cast<TQCanvasState *>(TQValueGetCustomBody(canvas));
}

// Resetting the slot after the releases leaves no stale pointers above the current record once it
// has been popped.
void ReleaseRecord(TQCanvasProperties &x_record)
{
    TQValueRelease(x_record.paint);
    TQValueRelease(x_record.font);
    TQValueRelease(x_record.dashes);
    x_record = TQCanvasProperties{};
}

// Only records 0 to current hold references; the slots above are zeroed or were reset when popped.
// The paint and context references belong to the canvas as well and go with it.
void DestroyCanvas(TQValueRef canvas)
{
    TQCanvasState &t_state = StateOf(canvas);
    if (t_state.records != nullptr)
        for (uindex_t i = 0; i <= t_state.current; i++)
            ReleaseRecord(t_state.records[i]);
    TQMemoryDeallocate(t_state.records);
    TQGPaintRelease(t_state.realized_paint);
    TQGContextRelease(t_state.context);
}

// A copy is the same canvas with one more reference, so a change made through either is seen
// through both. With release set, the caller's reference simply becomes the copy's.
bool CopyCanvas(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool CanvasEqual(TQValueRef value, TQValueRef other)
{
    return value == other;
}

// Hashing the address agrees with equality by identity: equal canvases have equal hashes, and
// drawing state does not enter into it.
uint32_t CanvasHash(TQValueRef value)
{
    return TQHashPointer(value);
}

// A canvas has no description: no text, and no error either.
bool DescribeCanvas(TQValueRef, TQStringRef &)
{
    return false;
}

const TQValueCustomCallbacks kCanvasCallbacks = {
    kTQValueCustomFlagIsUnique, DestroyCanvas, CopyCanvas, CanvasEqual, CanvasHash, DescribeCanvas, nullptr, nullptr};

// The reference points into the records array, which a push may move, so it must not be kept
// across TQCanvasPushProperties.
TQCanvasProperties &CurrentOf(TQCanvasState &state)
{
    return state.records[state.current];
}

// A setter's new value into a field of the current record.
void StoreValue(TQValueRef &x_field, TQValueRef value)
{
    if (x_field == value)
        return;
    // Retain comes before release because the old value may be what keeps the new one alive.
    TQValueRetain(value);
    TQValueRelease(x_field);
    x_field = value;
}

// A number without a name leaves the caller's result as it was and throws nothing.
void CopyName(const TQCanvasEnumGroup &group, int32_t number, TQStringRef *r_value)
{
    TQStringRef t_name = nullptr;
    if (TQCanvasEnumCopyName(group, number, t_name))
        *r_value = t_name;
}

// The named number into the field, and its dirty bit, when the name is one
// of the group's; anything else changes nothing.
void SetNamed(TQValueRef canvas, const TQCanvasEnumGroup &group, TQStringRef name, int32_t &x_field, uint16_t dirty)
{
    int32_t t_number = 0;
    if (!TQCanvasEnumLookup(group, name, t_number))
        return;
    x_field = t_number;
    StateOf(canvas).dirty |= dirty;
}

// Turns the paint value into a library paint for this context. The state keeps the result so it
// can release it at the next realization or when the canvas is destroyed.
void RealizePaint(TQCanvasState &x_state)
{
    // The pointer is cleared along with the release, so the state does not refer to a released
    // paint while the new one is being made.
    TQGPaintRelease(x_state.realized_paint);
    x_state.realized_paint = nullptr;
    const TQCanvasProperties &t_record = CurrentOf(x_state);
    // A paint the library cannot make draws nothing, not the paint before it.
    TQGPaint *t_paint = nullptr;
    if (!TQCanvasPaintRealize(t_record.paint, x_state.context, t_record.image_resize_quality, t_paint))
        t_paint = nullptr;
    x_state.realized_paint = t_paint;
    TQCanvasPaintApplyToContext(x_state.context, t_paint, t_record.stippled);
}

// Lengths and phase go to the context in one call, which is why both setters share one dirty bit.
// An empty list passes a count of zero.
void ApplyDashes(TQGContext *context, const TQCanvasProperties &record)
{
    uindex_t t_count = TQProperListGetLength(record.dashes);
    std::vector<float> t_lengths(t_count);
    for (uindex_t i = 0; i < t_count; i++)
    {
        double t_length = 0;
        // Leaving before the context call keeps its former dashes whole instead of sending a
        // partly filled array.
        if (!TQCanvasListFetchNumber(record.dashes, i, t_length))
            return;
        t_lengths[i] = float(t_length);
    }
    (void)TQGContextSetStrokeDashes(context, record.dash_phase, t_lengths.data(), t_count);
}

// Compares the type itself, so a string such as "5" is refused although it reads as a number. An
// empty list passes, which is how dashes are turned off.
bool AllNumbers(TQProperListRef list)
{
    uindex_t t_count = TQProperListGetLength(list);
    for (uindex_t i = 0; i < t_count; i++)
        if (TQValueGetTypeInfo(TQProperListFetchElementAtIndex(list, i)) != kTQNumberTypeInfo)
            return false;
    return true;
}

// The words of an opaque bitmap keep no alpha: Cairo leaves their top byte
// undefined, so it is read as opaque.
bool CopyPixelData(cairo_surface_t *surface, TQDataRef &r_data)
{
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing could be
    // absent from it.
    cairo_surface_flush(surface);
    uint32_t t_width = uint32_t(cairo_image_surface_get_width(surface));
    uint32_t t_height = uint32_t(cairo_image_surface_get_height(surface));
    uint32_t t_stride = uint32_t(cairo_image_surface_get_stride(surface));
    const uint8_t *t_bytes = cairo_image_surface_get_data(surface);
    // Cairo gives null data for a surface in error or already finished. That, like a zero side,
    // yields empty data and not a failure.
    if (t_bytes == nullptr || t_width == 0 || t_height == 0)
        return TQDataCreateWithBytes(nullptr, 0, r_data);
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24)
        return TQCanvasPixelsCopyAsData(reinterpret_cast<const uint32_t *>(t_bytes), t_width, t_height, t_stride,
                                        r_data);
    // The opaque copy is packed without row padding, so its stride is four bytes times the width,
    // whatever the surface's own stride is. The surface itself stays unchanged.
    std::vector<uint32_t> t_opaque(size_t(t_width) * t_height);
    for (uint32_t y = 0; y < t_height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(t_bytes + size_t(y) * t_stride);
        for (uint32_t x = 0; x < t_width; x++)
            t_opaque[size_t(y) * t_width + x] = t_row[x] | 0xff000000u;
    }
    return TQCanvasPixelsCopyAsData(t_opaque.data(), t_width, t_height, t_width * 4, r_data);
}

// Asks the context for its canvas on every call and keeps nothing, so size and pixel reads follow
// whichever canvas the context has at that moment.
cairo_surface_t *InnermostSurface(TQValueRef canvas)
{
    return TQGCanvasGetSurface(TQGContextGetCanvas(StateOf(canvas).context));
}

}  // namespace

bool TQCanvasObjectTypesEnsure()
{
    if (kTQCanvasTypeInfo != nullptr)
        return true;
    return TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.canvas.Canvas"), kTQNullTypeInfo, &kCanvasCallbacks,
                                       kTQCanvasTypeInfo);
}

void TQCanvasObjectTypesFinalize()
{
    // The current canvas goes before the type info, since destroying it still runs through the
    // callbacks of its type.
    TQValueRelease(s_current_canvas);
    s_current_canvas = nullptr;
    TQValueRelease(kTQCanvasTypeInfo);
    kTQCanvasTypeInfo = nullptr;
}

TQTypeInfoRef TQCanvasTypeInfo()
{
    return TQCanvasObjectTypesEnsure() ? kTQCanvasTypeInfo : nullptr;
}

// Collects everything that can fail first and builds the body last. Each early exit gives back
// just what was obtained up to that point.
bool TQCanvasCreate(TQGContext *context, TQValueRef &r_canvas)
{
    if (context == nullptr)
        return TQErrorThrowGeneric(TQSTR("could not create gcontext"));
    if (!TQCanvasObjectTypesEnsure() || !TQCanvasPaintTypesEnsure())
        return false;
    TQValueRef t_black = nullptr, t_paint = nullptr, t_font = nullptr;
    if (!TQCanvasColorCreateWithRGBA(0, 0, 0, 1, t_black))
        return false;
    bool t_made = TQCanvasSolidPaintCreateWithColor(t_black, t_paint);
    // The local color reference is dropped whether or not the paint was made.
    TQValueRelease(t_black);
    if (!t_made)
        return false;
    if (!TQCanvasDefaultFont(t_font))
    {
        TQValueRelease(t_paint);
        return false;
    }
    TQCanvasProperties *t_records = nullptr;
    TQValueRef t_canvas = nullptr;
    // Zeroed memory gives the unused slots null references from the start.
    if (!TQMemoryAllocateZeroedArray(kInitialRecords, sizeof(TQCanvasProperties), reinterpret_cast<void *&>(t_records)))
    {
        TQValueRelease(t_paint);
        return false;
    }
    // The value is created after its records because nothing below can fail: a canvas is not
    // destroyed with its body half set.
    if (!TQValueCreateCustom(kTQCanvasTypeInfo, sizeof(TQCanvasState), t_canvas))
    {
        TQMemoryDeallocate(t_records);
        TQValueRelease(t_paint);
        return false;
    }
    // The paint's reference moves into the base record, while the font and the empty dash list are
    // retained, as the record releases all three in the end.
    t_records[0] = TQCanvasProperties{t_paint,
                                      kTQGFillRuleNonZero,
                                      true,
                                      1.0f,
                                      kTQGBlendModeSourceOver,
                                      false,
                                      kTQGImageFilterMedium,
                                      TQValueRetain(t_font),
                                      0.0f,
                                      kTQGJoinStyleBevel,
                                      kTQGCapStyleButt,
                                      0.0f,
                                      static_cast<TQProperListRef>(TQValueRetain(kTQEmptyProperList)),
                                      0.0f,
                                      false};
    // Everything starts dirty, so the first apply sends all these defaults to the context whatever
    // it held before. The realized paint stays null until then.
    StateOf(t_canvas) = TQCanvasState{kTQCanvasDirtyAll, t_records, kInitialRecords, 0, TQGContextRetain(context),
                                      nullptr};
    r_canvas = t_canvas;
    return true;
}

TQCanvasState &TQCanvasGetState(TQValueRef canvas)
{
    return StateOf(canvas);
}

TQCanvasProperties &TQCanvasGetProperties(TQValueRef canvas)
{
    return CurrentOf(StateOf(canvas));
}

TQGContext *TQCanvasGetContext(TQValueRef canvas)
{
    return StateOf(canvas).context;
}

// Costs little when nothing changed: the bits are taken and cleared at once, so a second call with
// no setter in between sends nothing. Font and image quality have no bit of their own; the quality
// travels with the paint.
void TQCanvasApplyProperties(TQValueRef canvas)
{
    TQCanvasState &t_state = StateOf(canvas);
    const TQCanvasProperties &t_record = CurrentOf(t_state);
    TQGContext *t_context = t_state.context;
    uint16_t t_dirty = t_state.dirty;
    t_state.dirty = 0;
    if ((t_dirty & kTQCanvasDirtyPaint) != 0)
        RealizePaint(t_state);
    if ((t_dirty & kTQCanvasDirtyFillRule) != 0)
        TQGContextSetFillRule(t_context, t_record.fill_rule);
    if ((t_dirty & kTQCanvasDirtyAntialias) != 0)
        TQGContextSetShouldAntialias(t_context, t_record.antialias);
    if ((t_dirty & kTQCanvasDirtyOpacity) != 0)
        TQGContextSetOpacity(t_context, t_record.opacity);
    if ((t_dirty & kTQCanvasDirtyBlendMode) != 0)
        TQGContextSetBlendMode(t_context, t_record.blend_mode);
    if ((t_dirty & kTQCanvasDirtyStrokeWidth) != 0)
        TQGContextSetStrokeWidth(t_context, t_record.stroke_width);
    if ((t_dirty & kTQCanvasDirtyJoinStyle) != 0)
        TQGContextSetStrokeJoinStyle(t_context, t_record.join_style);
    if ((t_dirty & kTQCanvasDirtyCapStyle) != 0)
        TQGContextSetStrokeCapStyle(t_context, t_record.cap_style);
    if ((t_dirty & kTQCanvasDirtyMiterLimit) != 0)
        TQGContextSetStrokeMiterLimit(t_context, t_record.miter_limit);
    if ((t_dirty & kTQCanvasDirtyDashes) != 0)
        ApplyDashes(t_context, t_record);
}

bool TQCanvasPushProperties(TQValueRef canvas, bool opens_layer)
{
    TQCanvasState &t_state = StateOf(canvas);
    // With capacity 5 and current 4, the next record would be index 5, so the array doubles to 10
    // first. The state's fields change only after the reallocation succeeded.
    if (t_state.current + 1 == t_state.record_capacity)
    {
        uindex_t t_capacity = t_state.record_capacity * 2;
        TQCanvasProperties *t_records = nullptr;
        if (!TQMemoryReallocate(t_state.records, size_t(t_capacity) * sizeof(TQCanvasProperties), t_records))
            return false;
        // Reallocated memory has undefined contents past the old size; zeroing it keeps unused
        // slots free of stray references.
        std::memset(static_cast<void *>(t_records + t_state.record_capacity), 0,
                    size_t(t_capacity - t_state.record_capacity) * sizeof(TQCanvasProperties));
        t_state.records = t_records;
        t_state.record_capacity = t_capacity;
    }
    // Taken after any growth, since the array may have moved.
    TQCanvasProperties &t_next = t_state.records[t_state.current + 1];
    t_next = t_state.records[t_state.current];
    t_next.opened_layer = opens_layer;
    // The assignment copied bare pointers. Without these retains, popping this record would
    // release references that the record below still counts on.
    TQValueRetain(t_next.paint);
    TQValueRetain(t_next.font);
    TQValueRetain(t_next.dashes);
    t_state.current += 1;
    return true;
}

void TQCanvasPopProperties(TQValueRef canvas)
{
    TQCanvasState &t_state = StateOf(canvas);
    ReleaseRecord(t_state.records[t_state.current]);
    t_state.current -= 1;
    // The context may hold values set for the dropped record, so every part is sent again at the
    // next apply. The realized paint also remains that of the dropped record until then.
    t_state.dirty = kTQCanvasDirtyAll;
}

// The slot takes over the new canvas's only reference and the old slot's reference moves to the
// caller, so no counts change here. Nested calls work if each end gets the previous value from its
// own begin.
bool TQCanvasBeginCurrent(TQGContext *context, TQValueRef &r_previous, TQValueRef &r_canvas)
{
    TQValueRef t_canvas = nullptr;
    if (!TQCanvasCreate(context, t_canvas))
        return false;
    r_previous = s_current_canvas;
    s_current_canvas = t_canvas;
    r_canvas = t_canvas;
    return true;
}

void TQCanvasEndCurrent(TQValueRef previous)
{
    // The canvas itself survives if a script retained it through TQCanvasThisCanvas; only the
    // slot's reference ends here.
    TQValueRelease(s_current_canvas);
    s_current_canvas = previous;
}

TQValueRef TQCanvasGetCurrent()
{
    return s_current_canvas;
}

// ---- state natives ----

void TQCanvasGetPaint(TQValueRef p_canvas, TQValueRef *r_value)
{
    *r_value = TQValueRetain(TQCanvasGetProperties(p_canvas).paint);
}

// Marks the paint dirty even when the same value is set again, so it is realized anew at the next
// apply.
void TQCanvasSetPaint(TQValueRef p_value, TQValueRef p_canvas)
{
    StoreValue(TQCanvasGetProperties(p_canvas).paint, p_value);
    StateOf(p_canvas).dirty |= kTQCanvasDirtyPaint;
}

void TQCanvasGetFillRuleAsString(TQValueRef p_canvas, TQStringRef *r_value)
{
    CopyName(kTQCanvasFillRuleNames, TQCanvasGetProperties(p_canvas).fill_rule, r_value);
}

// An unknown name is ignored without an error: both the rule and its dirty bit stay as they were.
void TQCanvasSetFillRuleAsString(TQStringRef p_value, TQValueRef p_canvas)
{
    SetNamed(p_canvas, kTQCanvasFillRuleNames, p_value, TQCanvasGetProperties(p_canvas).fill_rule,
             kTQCanvasDirtyFillRule);
}

void TQCanvasGetAntialias(TQValueRef p_canvas, bool *r_value)
{
    *r_value = TQCanvasGetProperties(p_canvas).antialias;
}

void TQCanvasSetAntialias(bool p_value, TQValueRef p_canvas)
{
    TQCanvasGetProperties(p_canvas).antialias = p_value;
    StateOf(p_canvas).dirty |= kTQCanvasDirtyAntialias;
}

void TQCanvasGetOpacity(TQValueRef p_canvas, float *r_value)
{
    *r_value = TQCanvasGetProperties(p_canvas).opacity;
}

// The value is stored as given, with no range check or clamping here, and a getter reads back
// exactly that.
void TQCanvasSetOpacity(float p_value, TQValueRef p_canvas)
{
    TQCanvasGetProperties(p_canvas).opacity = p_value;
    StateOf(p_canvas).dirty |= kTQCanvasDirtyOpacity;
}

void TQCanvasGetBlendModeAsString(TQValueRef p_canvas, TQStringRef *r_value)
{
    CopyName(kTQCanvasBlendModeNames, TQCanvasGetProperties(p_canvas).blend_mode, r_value);
}

void TQCanvasSetBlendModeAsString(TQStringRef p_value, TQValueRef p_canvas)
{
    int32_t t_mode = 0;
    if (TQCanvasEnumLookup(kTQCanvasBlendModeNames, p_value, t_mode))
        TQCanvasGetProperties(p_canvas).blend_mode = t_mode;
    // The bit is set even for an unknown name; the context is then just given its present mode
    // again.
    StateOf(p_canvas).dirty |= kTQCanvasDirtyBlendMode;
}

void TQCanvasGetStippled(TQValueRef p_canvas, bool *r_value)
{
    *r_value = TQCanvasGetProperties(p_canvas).stippled;
}

// The style travels with the realised paint: only a solid paint draws it.
void TQCanvasSetStippled(bool p_value, TQValueRef p_canvas)
{
    TQCanvasProperties &t_record = TQCanvasGetProperties(p_canvas);
    t_record.stippled = p_value;
    // With another paint the flag is only stored. It takes effect when a solid paint is set later,
    // because that marks the paint dirty and realizing reads the flag.
    if (TQCanvasPaintIsSolidPaint(t_record.paint))
        StateOf(p_canvas).dirty |= kTQCanvasDirtyPaint;
}

void TQCanvasGetImageResizeQualityAsString(TQValueRef p_canvas, TQStringRef *r_value)
{
    CopyName(kTQCanvasImageFilterNames, TQCanvasGetProperties(p_canvas).image_resize_quality, r_value);
}

// Only a pattern samples with the quality.
void TQCanvasSetImageResizeQualityAsString(TQStringRef p_value, TQValueRef p_canvas)
{
    TQCanvasProperties &t_record = TQCanvasGetProperties(p_canvas);
    int32_t t_quality = 0;
    if (!TQCanvasEnumLookup(kTQCanvasImageFilterNames, p_value, t_quality))
        return;
    // Stored for any paint, so a pattern set later is realized with it even though nothing is
    // marked dirty now.
    t_record.image_resize_quality = t_quality;
    if (TQCanvasPaintIsPattern(t_record.paint))
        StateOf(p_canvas).dirty |= kTQCanvasDirtyPaint;
}

void TQCanvasGetStrokeWidth(TQValueRef p_canvas, float *r_value)
{
    *r_value = TQCanvasGetProperties(p_canvas).stroke_width;
}

void TQCanvasSetStrokeWidth(float p_value, TQValueRef p_canvas)
{
    TQCanvasGetProperties(p_canvas).stroke_width = p_value;
    StateOf(p_canvas).dirty |= kTQCanvasDirtyStrokeWidth;
}

void TQCanvasGetFont(TQValueRef p_canvas, TQValueRef *r_value)
{
    *r_value = TQValueRetain(TQCanvasGetProperties(p_canvas).font);
}

// Text operations read the font themselves: no dirty bit.
void TQCanvasSetFont(TQValueRef p_value, TQValueRef p_canvas)
{
    StoreValue(TQCanvasGetProperties(p_canvas).font, p_value);
}

void TQCanvasGetJoinStyleAsString(TQValueRef p_canvas, TQStringRef *r_value)
{
    CopyName(kTQCanvasJoinStyleNames, TQCanvasGetProperties(p_canvas).join_style, r_value);
}

void TQCanvasSetJoinStyleAsString(TQStringRef p_value, TQValueRef p_canvas)
{
    SetNamed(p_canvas, kTQCanvasJoinStyleNames, p_value, TQCanvasGetProperties(p_canvas).join_style,
             kTQCanvasDirtyJoinStyle);
}

void TQCanvasGetCapStyleAsString(TQValueRef p_canvas, TQStringRef *r_value)
{
    CopyName(kTQCanvasCapStyleNames, TQCanvasGetProperties(p_canvas).cap_style, r_value);
}

void TQCanvasSetCapStyleAsString(TQStringRef p_value, TQValueRef p_canvas)
{
    SetNamed(p_canvas, kTQCanvasCapStyleNames, p_value, TQCanvasGetProperties(p_canvas).cap_style,
             kTQCanvasDirtyCapStyle);
}

void TQCanvasGetMiterLimit(TQValueRef p_canvas, float *r_value)
{
    *r_value = TQCanvasGetProperties(p_canvas).miter_limit;
}

void TQCanvasSetMiterLimit(float p_value, TQValueRef p_canvas)
{
    TQCanvasGetProperties(p_canvas).miter_limit = p_value;
    StateOf(p_canvas).dirty |= kTQCanvasDirtyMiterLimit;
}

void TQCanvasGetDashes(TQValueRef p_canvas, TQProperListRef *r_value)
{
    *r_value = static_cast<TQProperListRef>(TQValueRetain(TQCanvasGetProperties(p_canvas).dashes));
}

// Only plain numbers make dashes; a list with anything else changes nothing.
void TQCanvasSetDashes(TQProperListRef p_value, TQValueRef p_canvas)
{
    if (!AllNumbers(p_value))
        return;
    TQProperListRef t_dashes = nullptr;
    // The record keeps its own copy, made before the old list is released, so a failed copy leaves
    // the present dashes in place.
    if (!TQProperListCopy(p_value, t_dashes))
        return;
    TQCanvasProperties &t_record = TQCanvasGetProperties(p_canvas);
    TQValueRelease(t_record.dashes);
    t_record.dashes = t_dashes;
    StateOf(p_canvas).dirty |= kTQCanvasDirtyDashes;
}

void TQCanvasGetDashPhase(TQValueRef p_canvas, float *r_value)
{
    *r_value = TQCanvasGetProperties(p_canvas).dash_phase;
}

// Marks the dashes dirty because the phase reaches the context only together with the lengths.
void TQCanvasSetDashPhase(float p_value, TQValueRef p_canvas)
{
    TQCanvasGetProperties(p_canvas).dash_phase = p_value;
    StateOf(p_canvas).dirty |= kTQCanvasDirtyDashes;
}

// Read straight from the context, not from a record, so no pending state has to be applied first.
void TQCanvasGetClipBounds(TQValueRef p_canvas, TQValueRef *r_rectangle)
{
    TQValueRef t_rectangle = nullptr;
    if (TQCanvasRectangleCreateWithRect(TQGContextGetClipBounds(TQCanvasGetContext(p_canvas)), t_rectangle))
        *r_rectangle = t_rectangle;
}

// The context is saved only if the record was pushed, so a failed push does not leave the two
// stacks at different depths. Pending dirty bits stay set and apply to the new record, which is an
// identical copy.
void TQCanvasSaveState(TQValueRef p_canvas)
{
    if (TQCanvasPushProperties(p_canvas, false))
        (void)TQGContextSave(TQCanvasGetContext(p_canvas));
}

// Only what was saved since the innermost layer began can be restored, as
// the context's own restore never pops past a layer.
void TQCanvasRestoreState(TQValueRef p_canvas)
{
    TQCanvasState &t_state = StateOf(p_canvas);
    // With the base at 0, a layer's record at 1 and a save at 2, one restore pops 2 and a second
    // does nothing, since record 1 opened a layer.
    if (t_state.current == 0 || CurrentOf(t_state).opened_layer)
        return;
    TQCanvasPopProperties(p_canvas);
    (void)TQGContextRestore(t_state.context);
}

void TQCanvasThisCanvas(TQValueRef *r_canvas)
{
    if (s_current_canvas == nullptr)
    {
        TQErrorThrowGeneric(TQSTR("no current canvas"));
        return;
    }
    *r_canvas = TQValueRetain(s_current_canvas);
}

void TQCanvasPretendToAssignToThisCanvas(TQValueRef)
{
}

// Makes a context of the rounded size and wraps it in a new canvas, which does not become the
// current one. A size of 10.2 by 20 gives 11 by 20 pixels.
void TQCanvasNewCanvasWithSize(TQProperListRef p_size, TQValueRef *r_canvas)
{
    if (!TQCanvasPaintTypesEnsure())
        return;
    float t_width = 0, t_height = 0;
    if (!TQCanvasScaleListFetch(p_size, t_width, t_height))
        return;
    // Sizes are rounded up; one that no bitmap can have (negative, not
    // finite, past Cairo's limit) cannot become an integer safely.
    double t_columns = std::ceil(double(t_width)), t_rows = std::ceil(double(t_height));
    TQGContext *t_context = nullptr;
    // The range test is written as a negated "inside" check because every comparison with a NaN is
    // false, so a NaN size is rejected too. It runs before the casts to int32_t, which are
    // undefined for values out of range.
    if (!(t_columns >= 0 && t_columns <= kLargestSide && t_rows >= 0 && t_rows <= kLargestSide) ||
        !TQGContextCreate(int32_t(t_columns), int32_t(t_rows), false, t_context) || !TQGContextIsValid(t_context))
    {
        TQGContextRelease(t_context);
        TQErrorThrowGeneric(TQSTR("could not create gcontext"));
        return;
    }
    TQValueRef t_canvas = nullptr;
    bool t_made = TQCanvasCreate(t_context, t_canvas);
    // The canvas retained the context for itself, so the local reference is dropped on success and
    // on failure alike.
    TQGContextRelease(t_context);
    if (t_made)
        *r_canvas = t_canvas;
}

void TQCanvasGetPixelWidthOfCanvas(TQValueRef p_canvas, int32_t *r_width)
{
    *r_width = cairo_image_surface_get_width(InnermostSurface(p_canvas));
}

void TQCanvasGetPixelHeightOfCanvas(TQValueRef p_canvas, int32_t *r_height)
{
    *r_height = cairo_image_surface_get_height(InnermostSurface(p_canvas));
}

// Copies the pixels as they are now; later drawing does not alter the returned data. State still
// waiting to be applied has no effect on it.
void TQCanvasGetPixelDataOfCanvas(TQValueRef p_canvas, TQDataRef *r_data)
{
    TQDataRef t_data = nullptr;
    if (CopyPixelData(InnermostSurface(p_canvas), t_data))
        *r_data = t_data;
}
