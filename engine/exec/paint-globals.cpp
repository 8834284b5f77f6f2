// The paint-tool global properties: brush and pen colours and patterns,
// shape settings, dashes, grid and the brush, eraser and spray images.

#include "engine/exec/global-property-accessors.h"

#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/memory.h"

#include <algorithm>

namespace
{

// The most points a polygon of the tools may have.
constexpr uint16_t kPolygonPointLimit = 1000;

// Null when the context has no object, or when its handle gives none; callers have to cope with
// both.
TQObject *RunningObject(TQExecContext &ctxt)
{
    return ctxt.object != nullptr ? ctxt.object->get() : nullptr;
}

// Writes through the pointer the caller supplies, or sets that pointer to null to say there is no
// pattern. Ids up to 164 above kTQPaintNoPattern are given back as 1 to 164, the reverse of what
// SetPattern does; other ids are returned as they are, cut to 16 bits.
void GetPattern(uint32_t id, uint16_t *&x_value)
{
    if (id == kTQPaintNoPattern)
        x_value = nullptr;
    else
        *x_value = uint16_t(id > kTQPaintNoPattern && id <= kTQPaintNoPattern + 164 ? id - kTQPaintNoPattern : id);
}

// Sets a pattern id and the acquired pattern together. Null or 0 clears them, 1 to 164 are moved
// up by kTQPaintNoPattern, and larger values are used as ids directly. So 5 is stored as
// kTQPaintNoPattern + 5 and read back as 5.
void SetPattern(TQExecContext &ctxt, const uint16_t *value, uint32_t &x_id, TQPattern *&x_pattern, uint16_t error)
{
    if (value == nullptr || *value == 0)
    {
        x_id = kTQPaintNoPattern;
        TQObject::releasePattern(x_pattern);
        return;
    }
    uint32_t t_id = *value <= 164 ? *value + kTQPaintNoPattern : *value;
    // The new pattern is acquired before the old one is released, so an unknown id leaves the
    // current pattern and its id in force.
    TQPattern *t_pattern = TQObject::acquirePattern(t_id, RunningObject(ctxt));
    if (t_pattern == nullptr)
        return ctxt.throwError(error);
    x_id = t_id;
    TQObject::releasePattern(x_pattern);
    x_pattern = t_pattern;
}

uint32_t ToolIdToScript(uint32_t id)
{
    // Undoes the shift of SetToolImage: ids 1 to 36 above the base are reported as 1 to 36, others
    // unchanged.
    return id > kTQPaintToolImageBase && id <= kTQPaintToolImageBase + 36 ? id - kTQPaintToolImageBase : id;
}

// The image becomes the tool's shape and cursor; the running object's stack
// shows it.
void SetToolImage(TQExecContext &ctxt, uint32_t value, uint32_t property, uint32_t &x_id)
{
    // Small numbers up to 36 name the built-in range above kTQPaintToolImageBase; a larger number
    // is taken as the id of an image.
    uint32_t t_id = value <= 36 ? value + kTQPaintToolImageBase : value;
    TQObject *t_running = RunningObject(ctxt);
    TQObject *t_image = t_running != nullptr ? t_running->findImageById(t_id) : nullptr;
    // Without a running object no image can be looked up, so that case ends in the same error.
    // Nothing has been changed by then, and past this point t_running is known not to be null.
    if (t_image == nullptr)
        return ctxt.throwError(kTQExecErrorNoToolImage);
    x_id = t_id;
    if (t_image->getType() == kTQObjectTypeImage)
        static_cast<TQImage *>(t_image)->setAsToolCursor(property);
    TQStack *t_stack = t_running->getStackObject();
    if (t_stack != nullptr)
        t_stack->resetCursor(false);
}

}  // namespace

// The fill and pen background properties hold no state: they read as empty, and setting them is
// accepted without effect.
void TQInterfaceGetFillBack(TQExecContext &, TQValueRef &r_value)
{
    r_value = TQValueRetain(kTQEmptyString);
}

void TQInterfaceSetFillBack(TQExecContext &, TQValueRef)
{
}

void TQInterfaceGetPenBack(TQExecContext &, TQValueRef &r_value)
{
    r_value = TQValueRetain(kTQEmptyString);
}

void TQInterfaceSetPenBack(TQExecContext &, TQValueRef)
{
}

void TQInterfaceGetBrushColor(TQExecContext &, TQNamedColor &r_value)
{
    TQNamedColorMake(g_paint.brush_color, g_paint.brush_color_name, r_value);
}

void TQInterfaceSetBrushColor(TQExecContext &, const TQNamedColor &p_value)
{
    // A brush paints with either a pattern or a colour, so the held pattern is let go before the
    // colour is stored. The colour is split into its value and its name, which the getter joins
    // again.
    TQObject::releasePattern(g_paint.brush_pattern);
    TQNamedColorSplit(g_paint.brush_color, g_paint.brush_color_name, p_value);
}

void TQInterfaceGetPenColor(TQExecContext &, TQNamedColor &r_value)
{
    TQNamedColorMake(g_paint.pen_color, g_paint.pen_color_name, r_value);
}

void TQInterfaceSetPenColor(TQExecContext &, const TQNamedColor &p_value)
{
    // As with the brush, choosing a colour drops the pattern held for the pen.
    TQObject::releasePattern(g_paint.pen_pattern);
    TQNamedColorSplit(g_paint.pen_color, g_paint.pen_color_name, p_value);
}

void TQInterfaceGetBrushPattern(TQExecContext &, uint16_t *&x_value)
{
    GetPattern(g_paint.brush_pattern_id, x_value);
}

void TQInterfaceSetBrushPattern(TQExecContext &ctxt, const uint16_t *p_value)
{
    SetPattern(ctxt, p_value, g_paint.brush_pattern_id, g_paint.brush_pattern, kTQExecErrorNoBrushPattern);
}

void TQInterfaceGetPenPattern(TQExecContext &, uint16_t *&x_value)
{
    GetPattern(g_paint.pen_pattern_id, x_value);
}

void TQInterfaceSetPenPattern(TQExecContext &ctxt, const uint16_t *p_value)
{
    SetPattern(ctxt, p_value, g_paint.pen_pattern_id, g_paint.pen_pattern, kTQExecErrorNoPenPattern);
}

void TQInterfaceGetFilled(TQExecContext &, bool &r_value)
{
    r_value = g_paint.filled;
}

void TQInterfaceSetFilled(TQExecContext &, bool p_value)
{
    g_paint.filled = p_value;
}

void TQInterfaceGetPolySides(TQExecContext &, uint16_t &r_value)
{
    r_value = g_paint.poly_sides;
}

void TQInterfaceSetPolySides(TQExecContext &, uint16_t p_value)
{
    // Clamped to 3 to 1000 instead of refused: 0 becomes 3 and 5000 becomes 1000.
    g_paint.poly_sides = std::max<uint16_t>(3, std::min(p_value, kPolygonPointLimit));
}

void TQInterfaceGetLineSize(TQExecContext &, uint16_t &r_value)
{
    r_value = g_paint.line_size;
}

void TQInterfaceSetLineSize(TQExecContext &, uint16_t p_value)
{
    g_paint.line_size = p_value;
}

void TQInterfaceGetRoundRadius(TQExecContext &, uint16_t &r_value)
{
    r_value = g_paint.round_radius;
}

void TQInterfaceSetRoundRadius(TQExecContext &, uint16_t p_value)
{
    g_paint.round_radius = p_value;
}

void TQInterfaceGetStartAngle(TQExecContext &, uint16_t &r_value)
{
    r_value = g_paint.start_angle;
}

void TQInterfaceSetStartAngle(TQExecContext &, uint16_t p_value)
{
    // Kept in 0 to 359, so 360 becomes 0 and 450 becomes 90.
    g_paint.start_angle = uint16_t(p_value % 360);
}

void TQInterfaceGetArcAngle(TQExecContext &, uint16_t &r_value)
{
    r_value = g_paint.arc_angle;
}

void TQInterfaceSetArcAngle(TQExecContext &, uint16_t p_value)
{
    // The modulus is 361 and not 360 so that 360, a full turn, is kept and does not collapse to an
    // empty arc.
    g_paint.arc_angle = uint16_t(p_value % 361);
}

void TQInterfaceGetRoundEnds(TQExecContext &, bool &r_value)
{
    r_value = g_paint.round_ends;
}

void TQInterfaceSetRoundEnds(TQExecContext &, bool p_value)
{
    g_paint.round_ends = p_value;
}

// Returns a newly allocated array that the caller has to free, widened from the stored bytes.
// Without dashes the count is 0 and the array null. The count is set last, so a failed allocation
// reports no elements.
void TQInterfaceGetDashes(TQExecContext &ctxt, uindex_t &r_count, int32_t *&r_values)
{
    r_count = 0;
    r_values = nullptr;
    if (g_paint.dash_count == 0)
        return;
    if (!TQMemoryAllocate(sizeof(int32_t) * g_paint.dash_count, r_values))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    for (uint16_t i = 0; i < g_paint.dash_count; i++)
        r_values[i] = g_paint.dashes[i];
    r_count = g_paint.dash_count;
}

void TQInterfaceSetDashes(TQExecContext &ctxt, uindex_t p_count, const int32_t *p_values)
{
    // The whole list is checked before anything is stored, so a value outside 0 to 255, which
    // would not fit a byte, leaves the old dashes as they were.
    uint32_t t_sum = 0;
    for (uindex_t i = 0; i < p_count; i++)
    {
        if (p_values[i] < 0 || p_values[i] > 255)
            return ctxt.throwError(kTQExecErrorDashesTooLong);
        t_sum += uint32_t(p_values[i]);
    }
    uint8_t *t_dashes = nullptr;
    // A list that is empty or holds just zeros has no visible dash, and a count above 16 bits
    // cannot be stored; in both cases t_dashes stays null and the setting becomes "no dashes".
    if (t_sum != 0 && p_count <= UINT16_MAX)
    {
        if (!TQMemoryAllocate(p_count, t_dashes))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        for (uindex_t i = 0; i < p_count; i++)
            t_dashes[i] = uint8_t(p_values[i]);
    }
    // The old array is freed only now, when the new one is complete. The count is derived from the
    // pointer, so the two agree: a null array has count 0.
    TQMemoryDeallocate(g_paint.dashes);
    g_paint.dashes = t_dashes;
    g_paint.dash_count = t_dashes != nullptr ? uint16_t(p_count) : 0;
}

void TQInterfaceGetCentered(TQExecContext &, bool &r_value)
{
    r_value = g_paint.centered;
}

void TQInterfaceSetCentered(TQExecContext &, bool p_value)
{
    g_paint.centered = p_value;
}

void TQInterfaceGetGrid(TQExecContext &, bool &r_value)
{
    r_value = g_paint.grid;
}

void TQInterfaceSetGrid(TQExecContext &, bool p_value)
{
    // The edit tools snap by the runtime's copy.
    g_paint.grid = p_value;
    g_grid = p_value;
}

void TQInterfaceGetGridSize(TQExecContext &, uint16_t &r_value)
{
    r_value = g_paint.grid_size;
}

void TQInterfaceSetGridSize(TQExecContext &, uint16_t p_value)
{
    // A grid size of 0 becomes 1, so code that divides by it or steps by it has a usable value.
    // The runtime's copy takes the corrected size, not the one passed in.
    g_paint.grid_size = p_value != 0 ? p_value : 1;
    g_gridsize = g_paint.grid_size;
}

void TQInterfaceGetSlices(TQExecContext &, uint16_t &r_value)
{
    r_value = g_paint.slices;
}

void TQInterfaceSetSlices(TQExecContext &, uint16_t p_value)
{
    // Values of 0 and 1 are raised to 2; there is no upper limit here.
    g_paint.slices = std::max<uint16_t>(2, p_value);
}

void TQInterfaceGetBrush(TQExecContext &, uint32_t &r_value)
{
    r_value = ToolIdToScript(g_paint.brush_id);
}

void TQInterfaceSetBrush(TQExecContext &ctxt, uint32_t p_value)
{
    // The property tells the image which tool's cursor it becomes, and the id is stored through
    // the reference once the image has been found.
    SetToolImage(ctxt, p_value, kTQPropertyBrush, g_paint.brush_id);
}

void TQInterfaceGetEraser(TQExecContext &, uint32_t &r_value)
{
    r_value = ToolIdToScript(g_paint.eraser_id);
}

void TQInterfaceSetEraser(TQExecContext &ctxt, uint32_t p_value)
{
    SetToolImage(ctxt, p_value, kTQPropertyEraser, g_paint.eraser_id);
}

void TQInterfaceGetSpray(TQExecContext &, uint32_t &r_value)
{
    r_value = ToolIdToScript(g_paint.spray_id);
}

void TQInterfaceSetSpray(TQExecContext &ctxt, uint32_t p_value)
{
    SetToolImage(ctxt, p_value, kTQPropertySpray, g_paint.spray_id);
}
