// The "KXD" reader: a header, a float table and an opcode stream whose
// operands are inline bytes or floats taken in order from the table. The
// table is read in place; only a table that is not float-aligned (or a
// big-endian host) costs one copy.

#include "graphics/vector-drawing.h"

#include "foundation/memory.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace
{

// Magic, flags, width, height and the float count n; the opcode count m
// follows the table.
constexpr uindex_t kHeaderSize = 16;

// Which kind of curve the last path command drew. The smooth commands reflect the previous control
// point only when it came from a curve of their own kind.
enum TQGDrawingPathKind
{
    kTQGDrawingPathKindNone,
    kTQGDrawingPathKindCubic,
    kTQGDrawingPathKindQuadratic,
};

// Two cursors advance independently: opcodes and small operands come from the byte stream, numbers
// from the float table. Opcode 3, for instance, takes one byte and one float. status records why
// reading stopped, and the last four fields matter only while a path is being read.
struct TQGDrawingRenderState
{
    TQGDrawingStatus status;
    const uint8_t *opcodes;
    uindex_t opcode_count;
    uindex_t opcode_cursor;
    const float *floats;
    uindex_t float_count;
    uindex_t float_cursor;
    TQGContext *context;
    TQGPaint *current_color;
    TQGPoint start;
    TQGPoint current;
    TQGPoint last_control;
    TQGDrawingPathKind last_kind;
};

// Points are passed to the context straight from the table.
static_assert(sizeof(TQGPoint) == 2 * sizeof(float) && alignof(TQGPoint) == alignof(float));

// Assembles the bytes by hand, lowest first, so it works at any alignment and on any host byte
// order.
uint32_t ReadUInt32(const uint8_t *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

float ReadFloat(const uint8_t *bytes)
{
    return std::bit_cast<float>(ReadUInt32(bytes));
}

// Records the reason and answers false in one step, so a reader can return it directly. Callers
// pass the false upwards, and status tells an error from a normal end.
bool Stop(TQGDrawingRenderState &x_state, TQGDrawingStatus status)
{
    x_state.status = status;
    return false;
}

bool ReadByte(TQGDrawingRenderState &x_state, uint8_t &r_byte)
{
    if (x_state.opcode_cursor >= x_state.opcode_count)
        return Stop(x_state, kTQGDrawingStatusStreamEnded);
    r_byte = x_state.opcodes[x_state.opcode_cursor++];
    return true;
}

// Each byte adds eight bits of shift and bit 6 says another follows, so one
// byte holds 0-63. A count too large for any table saturates: all its bytes
// are still read, and the float check then fails. The saturated value keeps
// the count's parity (its last byte's), which the point check reads first.
bool ReadCount(TQGDrawingRenderState &x_state, uindex_t &r_count)
{
    uint64_t t_value = 0;
    uint8_t t_byte = 0;
    do
    {
        if (!ReadByte(x_state, t_byte))
            return false;
        // Testing before the multiplication keeps the value below 2^40, so 64 bits cannot overflow
        // however many bytes follow. The mask keeps bit 6 in the value: bytes 0x41 0x02 give 65 *
        // 256 + 2 = 16642.
        if (t_value <= UINT32_MAX)
            t_value = t_value * 256 + (t_byte & 0x7F);
    } while ((t_byte & 0x40) != 0);
    // Parity comes from the last byte because t_value stops changing once it is too large. Either
    // result, 4294967294 or 4294967295, exceeds the largest table CheckHeader lets through,
    // 2147483647 floats.
    r_count = t_value > UINT32_MAX ? uindex_t(UINT32_MAX - 1) | (t_byte & 1) : uindex_t(t_value);
    return true;
}

// The next count floats of the table, in place.
bool TakeFloats(TQGDrawingRenderState &x_state, uint64_t count, const float *&r_floats)
{
    // The cursor never passes the count, so the subtraction cannot wrap, while cursor + count
    // might. A count of 0 succeeds even at the end of the table, and the pointer must then not be
    // read.
    if (count > x_state.float_count - x_state.float_cursor)
        return Stop(x_state, kTQGDrawingStatusFloatsExhausted);
    r_floats = x_state.floats + x_state.float_cursor;
    x_state.float_cursor += uindex_t(count);
    return true;
}

bool TakeFloat(TQGDrawingRenderState &x_state, float &r_float)
{
    const float *t_float = nullptr;
    if (!TakeFloats(x_state, 1, t_float))
        return false;
    r_float = *t_float;
    return true;
}

// A byte operand with an upper limit.
bool ReadChoice(TQGDrawingRenderState &x_state, uint8_t limit, TQGDrawingStatus status, uint8_t &r_choice)
{
    if (!ReadByte(x_state, r_choice))
        return false;
    // The byte has been consumed by now, but a stop ends the whole drawing, so nothing reads on
    // from a wrong place.
    if (r_choice > limit)
        return Stop(x_state, status);
    return true;
}

// A flag byte comes first: 0 means identity and takes nothing from the table, 1 takes six floats
// in the order of the transform's fields.
bool ReadTransform(TQGDrawingRenderState &x_state, TQGAffineTransform &r_transform)
{
    uint8_t t_flag = 0;
    if (!ReadChoice(x_state, 1, kTQGDrawingStatusBadTransformFlag, t_flag))
        return false;
    if (t_flag == 0)
    {
        r_transform = TQGAffineTransformMakeIdentity();
        return true;
    }
    const float *t_floats = nullptr;
    if (!TakeFloats(x_state, 6, t_floats))
        return false;
    r_transform = TQGAffineTransform{t_floats[0], t_floats[1], t_floats[2], t_floats[3], t_floats[4], t_floats[5]};
    return true;
}

void SetPaint(TQGDrawingRenderState &x_state, bool stroke, TQGPaint *paint)
{
    if (stroke)
        TQGContextSetStrokePaint(x_state.context, paint);
    else
        TQGContextSetFillPaint(x_state.context, paint);
}

// Gradients are only turned into Cairo patterns when drawn, so one that
// cannot be drawn (a singular transform, say) is found by trying: it counts
// as a gradient that cannot be made, rather than spoiling the context at the
// next fill.
bool CanDraw(TQGContext *context, const TQGPaint *paint)
{
    TQGRenderPaint t_render;
    bool t_success = paint->Apply(t_render, TQGContextGetDeviceTransform(context), TQGIntegerRectangle{0, 0, 1, 1});
    // Reset whether or not Apply succeeded: only the answer is wanted, not the pattern.
    TQGRenderPaintReset(t_render);
    return t_success;
}

// Kinds 2-4. A gradient that cannot be made leaves the paint as it was.
bool ReadGradient(TQGDrawingRenderState &x_state, uint8_t kind, bool stroke)
{
    // All operands are read before anything is built. A gradient that then cannot be made has
    // still consumed its bytes and floats, and the next opcode starts in the right place.
    uint8_t t_tile = 0;
    if (!ReadChoice(x_state, kTQGGradientTileModeRepeat, kTQGDrawingStatusBadTileMode, t_tile))
        return false;
    TQGAffineTransform t_transform;
    if (!ReadTransform(x_state, t_transform))
        return false;
    uindex_t t_stops = 0;
    if (!ReadCount(x_state, t_stops))
        return false;
    const float *t_floats = nullptr;
    // Each stop takes four colour floats and one offset, and kind 4 adds three more. Two stops of
    // kind 4 take 13 floats: colours at 0-7, offsets at 8-9, the extra three at 10-12. The product
    // is 64-bit because a saturated count times five would wrap in 32.
    if (!TakeFloats(x_state, uint64_t(t_stops) * 5 + (kind == 4 ? 3 : 0), t_floats))
        return false;
    const float *t_colors = t_floats;
    const float *t_offsets = t_floats + uint64_t(t_stops) * 4;
    // For kinds 2 and 3 this points just past the floats taken, so it may be read only in the kind
    // 4 branch.
    const float *t_focal = t_offsets + t_stops;

    TQGColorRamp *t_ramp = nullptr;
    // True, because this is no error in the stream: drawing goes on with the paint already set.
    if (!TQGColorRampCreateWithFloatColors(t_offsets, t_colors, t_stops, t_ramp))
        return true;
    TQGPaint *t_paint = nullptr;
    bool t_made = false;
    switch (kind)
    {
        case 2:
            t_made = TQGLinearGradientCreate(0.0f, 0.0f, 1.0f, 0.0f, t_ramp, t_tile, t_transform, t_paint);
            break;
        case 3:
            t_made = TQGRadialGradientCreate(0.0f, 0.0f, 1.0f, t_ramp, t_tile, t_transform, t_paint);
            break;
        default:
            t_made = TQGTwoPointConicalGradientCreate(0.0f, 0.0f, 1.0f, t_focal[0], t_focal[1], t_focal[2], t_ramp,
                                                      t_tile, t_transform, t_paint);
            break;
    }
    if (t_made && CanDraw(x_state.context, t_paint))
        SetPaint(x_state, stroke, t_paint);
    // The references made here are given up on both outcomes, whether the paint was set or
    // refused.
    TQGPaintRelease(t_paint);
    t_ramp->Release();
    return true;
}

// The kind byte selects what follows: 0 clears the paint, 1 takes four floats as a plain colour, 2
// to 4 are gradients and 5 uses the caller's current colour. Fill and stroke share the format and
// differ only in the setter called.
bool ReadPaint(TQGDrawingRenderState &x_state, bool stroke)
{
    uint8_t t_kind = 0;
    if (!ReadChoice(x_state, 5, kTQGDrawingStatusBadPaintKind, t_kind))
        return false;
    switch (t_kind)
    {
        case 0:
            if (stroke)
                TQGContextSetStrokeNone(x_state.context);
            else
                TQGContextSetFillNone(x_state.context);
            return true;
        case 1:
        {
            const float *t_rgba = nullptr;
            if (!TakeFloats(x_state, 4, t_rgba))
                return false;
            if (stroke)
                TQGContextSetStrokeRGBAColor(x_state.context, t_rgba[0], t_rgba[1], t_rgba[2], t_rgba[3]);
            else
                TQGContextSetFillRGBAColor(x_state.context, t_rgba[0], t_rgba[1], t_rgba[2], t_rgba[3]);
            return true;
        }
        case 5:
            // A null current colour leaves no paint at all.
            SetPaint(x_state, stroke, x_state.current_color);
            return true;
        default:
            return ReadGradient(x_state, t_kind, stroke);
    }
}

// Lengths that cannot make a dash (negative, not finite, or all 0) would fail
// the next stroke and with it the caller's context; like a gradient that
// cannot be made, they leave the dashes as they were.
bool CanDash(const float *lengths, uindex_t count)
{
    TQGDashes *t_dashes = nullptr;
    // Phase 0 is enough for the trial, since the lengths are what is being tested; the phase
    // arrives separately with opcode 11.
    if (!TQGDashesCreate(0.0f, lengths, count, t_dashes))
        return false;
    TQGDashEffect t_effect;
    bool t_success = TQGDashesToCairoEffect(t_dashes, t_effect);
    // The effect is cleared and the dashes released on success as well: this is only a trial, and
    // the context is given the raw lengths afterwards.
    TQGDashEffectClear(t_effect);
    TQGDashesRelease(t_dashes);
    return t_success;
}

// Opcodes 18 and 19: a count of floats, read as points.
bool ReadPoints(TQGDrawingRenderState &x_state, const TQGPoint *&r_points, uindex_t &r_point_count)
{
    uindex_t t_count = 0;
    if (!ReadCount(x_state, t_count))
        return false;
    // The count is in floats, so 6 means three points and 7 cannot be split into pairs. Testing
    // this before the table means an odd count that is also too large is reported as odd.
    if (t_count % 2 != 0)
        return Stop(x_state, kTQGDrawingStatusOddPointCount);
    const float *t_floats = nullptr;
    if (!TakeFloats(x_state, t_count, t_floats))
        return false;
    // No copy is made; the static_assert above is what allows pairs of floats to be viewed as
    // points. They stay valid as long as the table does, which is to the end of the drawing.
    r_points = reinterpret_cast<const TQGPoint *>(t_floats);
    r_point_count = t_count / 2;
    return true;
}

// Mirrors the last control point through the current point, so the next curve leaves in the
// direction the last one arrived. With current (10, 10) and control (8, 6) the result is (12, 14).
TQGPoint Reflect(const TQGDrawingRenderState &state)
{
    return TQGPoint{2.0f * state.current.x - state.last_control.x, 2.0f * state.current.y - state.last_control.y};
}

// Forgetting the curve kind matters: a smooth curve after a line starts from the current point,
// not from a control point left by an older curve.
void LineTo(TQGDrawingRenderState &x_state, TQGPoint point)
{
    TQGContextLineTo(x_state.context, point);
    x_state.current = point;
    x_state.last_kind = kTQGDrawingPathKindNone;
}

// Keeps the second control point, the one next to the end, because that is the one a following
// smooth cubic reflects.
void CubicTo(TQGDrawingRenderState &x_state, TQGPoint control_1, TQGPoint control_2, TQGPoint end)
{
    TQGContextCubicTo(x_state.context, control_1, control_2, end);
    x_state.last_control = control_2;
    x_state.current = end;
    x_state.last_kind = kTQGDrawingPathKindCubic;
}

// The single control point is kept even when it was itself a reflection, so a run of smooth
// quadratics reflects from one to the next.
void QuadraticTo(TQGDrawingRenderState &x_state, TQGPoint control, TQGPoint end)
{
    TQGContextQuadraticTo(x_state.context, control, end);
    x_state.last_control = control;
    x_state.current = end;
    x_state.last_kind = kTQGDrawingPathKindQuadratic;
}

// Carries out one path sub-opcode; false at sub-opcode 0 or a stop.
bool RenderPathCommand(TQGDrawingRenderState &x_state)
{
    uint8_t t_command = 0;
    if (!ReadChoice(x_state, 13, kTQGDrawingStatusBadPathOpcode, t_command))
        return false;

    // Floats needed by each sub-opcode, indexed by its number. Taking them all here means the
    // cases below can read f without further checks; a new sub-opcode needs its entry here and a
    // higher limit above.
    static const uint8_t kFloatCounts[14] = {0, 2, 2, 1, 1, 6, 4, 4, 2, 5, 5, 5, 5, 0};
    const float *f = nullptr;
    if (!TakeFloats(x_state, kFloatCounts[t_command], f))
        return false;

    switch (t_command)
    {
        case 0:
            // The only normal end of a path. Returning false with status still unset lets the
            // caller tell it from a stop.
            TQGContextFillAndStroke(x_state.context);
            return false;
        case 1:
            // start is remembered as well, because closing the subpath brings the current point
            // back to it.
            x_state.start = x_state.current = TQGPoint{f[0], f[1]};
            x_state.last_kind = kTQGDrawingPathKindNone;
            TQGContextMoveTo(x_state.context, x_state.current);
            break;
        case 2:
            LineTo(x_state, TQGPoint{f[0], f[1]});
            break;
        case 3:
            LineTo(x_state, TQGPoint{f[0], x_state.current.y});
            break;
        case 4:
            LineTo(x_state, TQGPoint{x_state.current.x, f[0]});
            break;
        case 5:
            CubicTo(x_state, TQGPoint{f[0], f[1]}, TQGPoint{f[2], f[3]}, TQGPoint{f[4], f[5]});
            break;
        case 6:
        {
            // Read before CubicTo overwrites current and last_control. After anything but a cubic
            // the control point is the current point itself.
            TQGPoint t_control =
                x_state.last_kind == kTQGDrawingPathKindCubic ? Reflect(x_state) : x_state.current;
            CubicTo(x_state, t_control, TQGPoint{f[0], f[1]}, TQGPoint{f[2], f[3]});
            break;
        }
        case 7:
            QuadraticTo(x_state, TQGPoint{f[0], f[1]}, TQGPoint{f[2], f[3]});
            break;
        case 8:
        {
            TQGPoint t_control =
                x_state.last_kind == kTQGDrawingPathKindQuadratic ? Reflect(x_state) : x_state.current;
            QuadraticTo(x_state, t_control, TQGPoint{f[0], f[1]});
            break;
        }
        case 9:
        case 10:
        case 11:
        case 12:
        {
            // The four numbers spell out two flags: 9 sets neither, 10 only large arc, 11 only
            // sweep and 12 both.
            bool t_large_arc = t_command == 10 || t_command == 12;
            bool t_sweep = t_command >= 11;
            TQGPoint t_end = TQGPoint{f[3], f[4]};
            TQGContextArcTo(x_state.context, TQGSize{f[0], f[1]}, f[2], t_large_arc, t_sweep, t_end);
            x_state.current = t_end;
            x_state.last_kind = kTQGDrawingPathKindNone;
            break;
        }
        case 13:
            TQGContextCloseSubpath(x_state.context);
            // Later relative work, such as a horizontal line or a smooth curve, has to start from
            // where closing left the pen.
            x_state.current = x_state.start;
            x_state.last_kind = kTQGDrawingPathKindNone;
            break;
    }
    return true;
}

void TQGDrawingRenderPath(TQGDrawingRenderState &x_state)
{
    TQGContextBeginPath(x_state.context);
    // A path may begin without a move. Horizontal lines and smooth curves then take the origin as
    // the current point, rather than a point from the previous path.
    x_state.start = x_state.current = x_state.last_control = TQGPoint{0.0f, 0.0f};
    x_state.last_kind = kTQGDrawingPathKindNone;
    while (RenderPathCommand(x_state))
        ;
    // An unfinished path is dropped rather than left open in the caller's
    // context, where the next path would find it.
    if (x_state.status != kTQGDrawingStatusNone)
        TQGContextDiscardPath(x_state.context);
}

// Shapes: the path is made, then filled and stroked.
template <uindex_t kCount, typename Build>
bool RenderShape(TQGDrawingRenderState &x_state, Build build)
{
    // The floats are secured before build runs, so a short table stops the drawing with no shape
    // added to the context. kCount must cover the highest index build reads.
    const float *t_floats = nullptr;
    if (!TakeFloats(x_state, kCount, t_floats))
        return false;
    build(t_floats);
    TQGContextFillAndStroke(x_state.context);
    return true;
}

// Carries out one opcode; false at opcode 0 or a stop.
bool RenderCommand(TQGDrawingRenderState &x_state)
{
    uint8_t t_opcode = 0;
    // The limit matches the switch: 0 to 19 have their own cases, which leaves only 20, the path,
    // for the default.
    if (!ReadChoice(x_state, 20, kTQGDrawingStatusBadOpcode, t_opcode))
        return false;

    TQGContext *t_context = x_state.context;
    uint8_t t_choice = 0;
    float t_value = 0.0f;
    switch (t_opcode)
    {
        case 0:
            // The normal end, with status unset; bytes after it are not looked at. A stream that
            // runs out without it stops as ended instead.
            return false;
        case 1:
        {
            TQGAffineTransform t_transform;
            if (!ReadTransform(x_state, t_transform))
                return false;
            // Transforms do not accumulate: each opcode 1 replaces the one before, and its
            // identity form returns to the plain source-to-destination mapping.
            TQGContextSetCTM(t_context, t_transform);
            return true;
        }
        case 2:
        case 5:
            return ReadPaint(x_state, t_opcode == 5);
        case 3:
            if (!TakeFloat(x_state, t_value))
                return false;
            TQGContextSetFillOpacity(t_context, t_value);
            return true;
        case 4:
            if (!ReadChoice(x_state, 1, kTQGDrawingStatusBadFillRule, t_choice))
                return false;
            TQGContextSetFillRule(t_context, t_choice);
            return true;
        case 6:
            if (!TakeFloat(x_state, t_value))
                return false;
            TQGContextSetStrokeOpacity(t_context, t_value);
            return true;
        case 7:
            if (!TakeFloat(x_state, t_value))
                return false;
            TQGContextSetStrokeWidth(t_context, t_value);
            return true;
        case 8:
            if (!ReadChoice(x_state, 2, kTQGDrawingStatusBadJoinStyle, t_choice))
                return false;
            TQGContextSetStrokeJoinStyle(t_context, t_choice);
            return true;
        case 9:
            if (!ReadChoice(x_state, 2, kTQGDrawingStatusBadCapStyle, t_choice))
                return false;
            TQGContextSetStrokeCapStyle(t_context, t_choice);
            return true;
        case 10:
        {
            uindex_t t_count = 0;
            const float *t_lengths = nullptr;
            // The order matters: the count comes from the bytes first and then says how many
            // floats to take.
            if (!ReadCount(x_state, t_count) || !TakeFloats(x_state, t_count, t_lengths))
                return false;
            // Refused lengths have been consumed already, so the next opcode reads its own
            // operands either way.
            if (CanDash(t_lengths, t_count))
                TQGContextSetStrokeDashArray(t_context, t_lengths, t_count);
            return true;
        }
        case 11:
            if (!TakeFloat(x_state, t_value))
                return false;
            // As with lengths: a phase that cannot place a dash is passed over.
            if (std::isfinite(t_value))
                TQGContextSetStrokeDashPhase(t_context, t_value);
            return true;
        case 12:
            if (!TakeFloat(x_state, t_value))
                return false;
            TQGContextSetStrokeMiterLimit(t_context, t_value);
            return true;
        case 13:
            return RenderShape<4>(x_state, [&](const float *f) {
                TQGContextAddRectangle(t_context, TQGRectangle{f[0], f[1], f[2], f[3]});
            });
        case 14:
            return RenderShape<6>(x_state, [&](const float *f) {
                TQGContextAddRoundedRectangle(t_context, TQGRectangle{f[0], f[1], f[2], f[3]}, TQGSize{f[4], f[5]});
            });
        case 15:
            return RenderShape<3>(x_state, [&](const float *f) {
                // One radius, f[2], serves both axes, which makes this a circle; opcode 16 is the
                // same call with two radii.
                TQGContextAddEllipse(t_context, TQGPoint{f[0], f[1]}, TQGSize{f[2], f[2]}, 0.0f);
            });
        case 16:
            return RenderShape<4>(x_state, [&](const float *f) {
                TQGContextAddEllipse(t_context, TQGPoint{f[0], f[1]}, TQGSize{f[2], f[3]}, 0.0f);
            });
        case 17:
            return RenderShape<4>(x_state, [&](const float *f) {
                TQGContextAddLine(t_context, TQGPoint{f[0], f[1]}, TQGPoint{f[2], f[3]});
            });
        case 18:
        case 19:
        {
            const TQGPoint *t_points = nullptr;
            uindex_t t_count = 0;
            if (!ReadPoints(x_state, t_points, t_count))
                return false;
            if (t_opcode == 18)
                TQGContextAddPolyline(t_context, t_points, t_count);
            else
                TQGContextAddPolygon(t_context, t_points, t_count);
            TQGContextFillAndStroke(t_context);
            return true;
        }
        default:
            TQGDrawingRenderPath(x_state);
            // A path that ended at its own sub-opcode 0 lets the drawing continue. One that
            // stopped has set status, and this passes the stop on.
            return x_state.status == kTQGDrawingStatusNone;
    }
}

// Checks the header: structure first, then magic, flags, width and height.
TQGDrawingStatus CheckHeader(const uint8_t *bytes, uindex_t length, uindex_t &r_float_count, float &r_width,
                             float &r_height)
{
    // The length test comes first because the fixed header fields, up to byte 15, are read without
    // further checks.
    if (bytes == nullptr || length < kHeaderSize)
        return kTQGDrawingStatusMalformed;
    // Read as signed, so a count of 2^31 or more turns negative and is refused.
    int32_t t_float_count = int32_t(ReadUInt32(bytes + 12));
    if (t_float_count < 0)
        return kTQGDrawingStatusMalformed;
    // Computed in 64 bits, then checked to leave room for the opcode count before that count is
    // read. With 2 floats the table ends at 16 + 8 = 24 and the count lies at 24-27.
    uint64_t t_table_end = kHeaderSize + uint64_t(t_float_count) * 4;
    if (t_table_end + 4 > length)
        return kTQGDrawingStatusMalformed;
    int32_t t_opcode_count = int32_t(ReadUInt32(bytes + t_table_end));
    // The opcodes must fill the rest exactly: with 2 floats and 5 opcode bytes the length has to
    // be 24 + 4 + 5 = 33. Missing and trailing bytes are both malformed.
    if (t_opcode_count < 0 || t_table_end + 4 + uint64_t(t_opcode_count) != length)
        return kTQGDrawingStatusMalformed;

    // Only three letters are compared; the fourth byte is the flags, tested next under a status of
    // its own.
    if (std::memcmp(bytes, "KXD", 3) != 0)
        return kTQGDrawingStatusBadMagic;
    if (bytes[3] != 0)
        return kTQGDrawingStatusBadFlags;
    r_width = ReadFloat(bytes + 4);
    if (r_width < 0.0f)
        return kTQGDrawingStatusNegativeWidth;
    r_height = ReadFloat(bytes + 8);
    if (r_height < 0.0f)
        return kTQGDrawingStatusNegativeHeight;
    r_float_count = uindex_t(t_float_count);
    return kTQGDrawingStatusNone;
}

}  // namespace

// Checks the header, maps source onto destination, then runs opcodes until one answers false. What
// was drawn before a stop stays drawn. The width and height in the header only decide whether to
// draw at all; the mapping uses the two rectangles.
TQGDrawingStatus TQGDrawingRenderWithStatus(TQGContext *context, const void *data, uindex_t length,
                                            TQGRectangle source, TQGRectangle destination, TQGPaint *current_color)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(data);
    uindex_t t_float_count = 0;
    float t_width = 0.0f;
    float t_height = 0.0f;
    TQGDrawingStatus t_status = CheckHeader(t_bytes, length, t_float_count, t_width, t_height);
    // A valid drawing with a zero side, or a call without a context, draws nothing and answers
    // with the header's status. A header can thus be checked by passing a null context.
    if (t_status != kTQGDrawingStatusNone || t_width == 0.0f || t_height == 0.0f || context == nullptr)
        return t_status;

    const uint8_t *t_table = t_bytes + kHeaderSize;
    float *t_copy = nullptr;
    const float *t_floats = reinterpret_cast<const float *>(t_table);
    if (std::endian::native != std::endian::little || reinterpret_cast<uintptr_t>(t_table) % alignof(float) != 0)
    {
        if (t_float_count != 0 && !TQMemoryAllocate(size_t(t_float_count) * sizeof(float), t_copy))
            return kTQGDrawingStatusNone;
        // Going through ReadFloat settles alignment and byte order together. With no floats
        // nothing is allocated and this loop does not run.
        for (uindex_t i = 0; i < t_float_count; i++)
            t_copy[i] = ReadFloat(t_table + size_t(i) * 4);
        t_floats = t_copy;
    }

    TQGDrawingRenderState t_state = {};
    // The extra 4 steps over the opcode count, which lies between the table and the stream.
    t_state.opcodes = t_table + size_t(t_float_count) * 4 + 4;
    // Equal to the count stored in the data, since CheckHeader insisted that the two agree with
    // length.
    t_state.opcode_count = uindex_t(length - (kHeaderSize + size_t(t_float_count) * 4 + 4));
    t_state.floats = t_floats;
    t_state.float_count = t_float_count;
    t_state.context = context;
    t_state.current_color = current_color;

    // This outer save brackets the mapping and the antialias setting, so the caller gets both back
    // unchanged.
    TQGContextSave(context);
    TQGContextTranslateCTM(context, destination.x, destination.y);
    // A point is moved by -source first, then scaled, then moved to the destination. With source
    // (0, 0, 100, 50) and destination (10, 20, 200, 100) the scale is 2, and (50, 25) lands on
    // (110, 70).
    TQGContextScaleCTM(context, destination.width / source.width, destination.height / source.height);
    TQGContextTranslateCTM(context, -source.x, -source.y);
    TQGContextSetShouldAntialias(context, true);
    // The drawing's own transform (opcode 1) replaces the one inside the
    // mapping, and every state change it makes ends with it.
    TQGContextSave(context);

    while (RenderCommand(t_state))
        ;

    // One restore for each save above. A stop only ends the loop, so both run however the drawing
    // ended.
    TQGContextRestore(context);
    TQGContextRestore(context);
    // Freed only after the loop, because the state's floats, and the points viewed through them,
    // may lie in this copy.
    TQMemoryDeallocate(t_copy);
    return t_state.status;
}

// A bad header draws nothing, while an error in the opcodes leaves the part before it visible; the
// caller cannot tell these apart here.
void TQGDrawingRender(TQGContext *context, const void *data, uindex_t length, TQGRectangle source,
                      TQGRectangle destination, TQGPaint *current_color)
{
    // A drawing draws up to its first stop; why it stopped is for those who ask.
    (void)TQGDrawingRenderWithStatus(context, data, length, source, destination, current_color);
}
