// Drawing into a context: clips, the current transform, path building,
// filling and stroking, and images.
//
// Cairo's unbounded operators (in, out, destination-in, destination-atop)
// change every pixel inside the clip; here only the pixels a shape covers may
// change, so those draws go through a coverage mask of the shape: the
// operator's result over the area is blended in by the coverage. Stippled
// draws go through the same mask, stippled. Plus darker has no Cairo
// operator and goes through the mask too, composited here by hand.

#include "graphics/context.h"

#include "foundation/memory.h"

#include <algorithm>
#include <cmath>

namespace
{

// A null context counts as unusable. Once valid drops to false the drawing, clip and path calls
// that ask here do nothing more, so one failure stops what follows it.
bool IsUsable(TQGContext *context)
{
    return context != nullptr && context->valid;
}

// Nothing is checked here, so the context and its layer must be non-null. The canvas is looked up
// afresh on each call because it belongs to the layer that is current at that moment.
TQGCanvas *CurrentCanvas(TQGContext *context)
{
    return context->layer->canvas;
}

// What one fill, stroke or image draw paints with.
struct DrawPaint
{
    // The top byte of its colour carries the draw's alpha, for patterns too. DrawImagePart hands
    // its pattern over to this member and does not destroy it itself, so the reset in the
    // destructor ends that ownership.
    TQGRenderPaint render;
    // Stays empty for fills. LimitDashes may clear it again, which turns the stroke solid.
    TQGDashEffect dashes;
    // Borrowed; null when render is filled in directly.
    TQGPaint *source = nullptr;
    // Multiplied in by ApplyPaint, and there only when source is set. Code that fills in render
    // directly must put the final alpha into its colour.
    float opacity = 1.0f;
    int32_t blend_mode = kTQGBlendModeSourceOver;
    bool antialias = false;
    // Forces the draw through a coverage mask, since the stipple is made from mask bytes.
    bool stipple = false;

    // Has to be spelled out: declaring the copy constructor below, even as deleted, suppresses the
    // implicit default one.
    DrawPaint() = default;
    // A copy would make two destructors release the same render paint and dashes.
    DrawPaint(const DrawPaint &) = delete;
    DrawPaint &operator=(const DrawPaint &) = delete;
    ~DrawPaint()
    {
        TQGRenderPaintReset(render);
        TQGDashEffectClear(dashes);
    }
};

// What is drawn: a path (filled or stroked) or a rectangle (filled).
struct Shape
{
    // Borrowed from the caller. Null selects rect instead.
    TQGPathRef path = nullptr;
    TQGRectangle rect = {0.0f, 0.0f, 0.0f, 0.0f};
    bool stroke = false;
    bool even_odd = false;
};

// Written as a negation so that a NaN width counts as a hairline, together with zero and negative
// widths.
bool IsHairline(const TQGContextState *state)
{
    return !(state->stroke_width > 0.0f);
}

// Paint set-up of a fill or stroke, apart from the paint's own source: the
// blend mode, antialiasing, stipple and, for strokes, the dashes. False when
// the dashes cannot be made.
bool BuildPaint(TQGContext *context, TQGPaint *paint, bool stroke, DrawPaint &r_paint)
{
    const TQGContextState *t_state = context->state;
    r_paint.source = paint;
    // Fill and stroke have an opacity and a style of their own; blend mode and antialiasing are
    // shared by both.
    r_paint.opacity = stroke ? t_state->stroke_opacity : t_state->fill_opacity;
    r_paint.blend_mode = t_state->blend_mode;
    r_paint.antialias = t_state->antialias;
    r_paint.stipple = (stroke ? t_state->stroke_style : t_state->fill_style) == kTQGPaintStyleStippled;
    // Fills skip the conversion, so a dash pattern that cannot be converted makes strokes fail but
    // not fills.
    if (stroke && !TQGDashesToCairoEffect(t_state->dashes, r_paint.dashes))
        return false;
    return true;
}

// The paint's colour or pattern for the device area the draw reaches, its
// alpha scaled by the state's opacity (truncated). False when the paint
// declines.
bool ApplyPaint(TQGContext *context, DrawPaint &x_paint, const TQGIntegerRectangle &area)
{
    // With no source the render paint is already complete and opacity is left out of it.
    if (x_paint.source == nullptr)
        return true;
    if (!x_paint.source->Apply(x_paint.render, TQGCanvasGetMatrix(CurrentCanvas(context)), area))
        return false;
    // For example an alpha of 255 at opacity 0.5 gives 127.5, kept as 127; at opacity 1 the alpha
    // is unchanged.
    uint32_t t_alpha = uint32_t(float(x_paint.render.color >> 24) * x_paint.opacity);
    x_paint.render.color = (x_paint.render.color & 0x00ffffffu) | (t_alpha << 24);
    return true;
}

cairo_matrix_t CairoMatrix(const TQGAffineTransform &transform)
{
    return TQGAffineTransformToCairoMatrix(transform);
}

// How far the matrix stretches (longest) and squeezes (shortest) a unit
// vector: its singular values.
void AxisLengths(const TQGAffineTransform &matrix, double &r_longest, double &r_shortest)
{
    // With singular values s and t, the sum of squares is s² + t² and the determinant is ±s·t, so
    // the root below is s² − t² and half of sum plus root is s². For a = 3, d = 2, b = c = 0: sum
    // 13, determinant 6, root 5, longest 3, shortest 6 / 3 = 2.
    double a = matrix.a, b = matrix.b, c = matrix.c, d = matrix.d;
    double t_sum = a * a + b * b + c * c + d * d;
    double t_determinant = a * d - b * c;
    // Under a uniform scale the two terms are equal and rounding can leave a tiny negative
    // difference; without the clamp the square root would be NaN.
    double t_spread = std::sqrt(std::max(0.0, t_sum * t_sum - 4.0 * t_determinant * t_determinant));
    r_longest = std::sqrt((t_sum + t_spread) / 2.0);
    // Dividing the determinant by the longest value avoids subtracting two nearly equal numbers.
    // The test keeps an all-zero matrix from dividing by zero.
    r_shortest = r_longest > 0.0 ? std::fabs(t_determinant) / r_longest : 0.0;
}

// Cairo keeps coordinates in 24.8 fixed point, so stroke outlines reaching
// past 2^23 device pixels wrap around into garbage, and it builds round joins
// and caps from a polygon whose vertex count grows with the square root of
// the radius (minutes and gigabytes for a width of 10^14). Half a width is
// therefore held to 2^22 device pixels along the matrix's longest axis:
// still far wider than any surface.
double StrokeWidth(float width, const TQGAffineTransform &matrix)
{
    const double kMaximumRadius = 4194304.0;
    double t_longest, t_shortest;
    AxisLengths(matrix, t_longest, t_shortest);
    // A zero, NaN or infinite stretch gives no usable limit, so the width passes through as it
    // came.
    if (!(t_longest > 0.0) || !std::isfinite(t_longest))
        return width;
    // The limit is a device length brought back to user units. At a stretch of 2 it is 8388608 / 2
    // = 4194304 units, so a width of 10 stays 10.
    return std::min(double(width), 2.0 * kMaximumRadius / t_longest);
}

// A hairline is one device pixel wide whatever the transform. Under a
// uniform scale (answered) it is stroked in user space, so that dashes keep
// user units; otherwise (0) in device space, where the path already is.
double HairlineScale(const TQGAffineTransform &matrix)
{
    // The square root of the area scale is the length scale: a = d = 2 has determinant 4 and so
    // scale 2, and PrepareShape then sets a width of 1 / 2 unit.
    double t_scale = std::sqrt(std::fabs(double(matrix.a) * matrix.d - double(matrix.b) * matrix.c));
    // The first form is a rotation with scale, the second the same with a mirror. The comparison
    // is exact, so a matrix that is off by rounding takes the device-space way.
    bool t_uniform = (matrix.a == matrix.d && matrix.b == -matrix.c) || (matrix.a == -matrix.d && matrix.b == matrix.c);
    return t_uniform && t_scale > 0.0 && std::isfinite(t_scale) ? t_scale : 0.0;
}

// The length of a path's control polygon (at least the path's own) in user
// and in device space, its point count, and how far from the origin it
// reaches on the device.
struct DashMeasure
{
    // User to device space, as the canvas had it when the walk began.
    TQGAffineTransform matrix;
    double user_length;
    double device_length;
    // Counts control points and moves too; LimitDashes turns it into an allowance for Cairo's
    // rounding.
    double points;
    // Largest absolute device coordinate seen, or infinity once a point is not finite.
    double reach;
    // The starts are kept because closing a subpath draws a line back to them.
    TQGPoint user_start;
    TQGPoint user_last;
    TQGPoint device_start;
    TQGPoint device_last;
};

double Distance(TQGPoint from, TQGPoint to)
{
    return std::hypot(double(to.x) - from.x, double(to.y) - from.y);
}

// Callback of TQGPathIterate; context is the DashMeasure. It sums the straight distances between
// successive points, control points included, in both spaces at once. It answers true throughout,
// so the walk reaches the end of the path.
bool MeasureSegment(void *context, TQGPathCommand command, const TQGPoint *points, uint32_t point_count)
{
    DashMeasure &x_measure = *static_cast<DashMeasure *>(context);
    auto t_advance = [&](TQGPoint user, TQGPoint device) {
        x_measure.user_length += Distance(x_measure.user_last, user);
        x_measure.device_length += Distance(x_measure.device_last, device);
        x_measure.user_last = user;
        x_measure.device_last = device;
    };
    // The closing edge is dashed as well and must be counted. Afterwards the last point is the
    // subpath's start, so a segment that follows without a move is measured from there.
    if (command == kTQGPathCommandCloseSubpath)
        t_advance(x_measure.user_start, x_measure.device_start);
    for (uint32_t i = 0; i < point_count; i++)
    {
        TQGPoint t_device = TQGPointApplyAffineTransform(points[i], x_measure.matrix);
        x_measure.reach = std::max({x_measure.reach, std::fabs(double(t_device.x)), std::fabs(double(t_device.y))});
        // std::max compares with less-than and would pass over a NaN, so points that are not
        // finite are caught separately and push the reach beyond any limit.
        if (!std::isfinite(t_device.x) || !std::isfinite(t_device.y))
            x_measure.reach = INFINITY;
        x_measure.points += 1.0;
        if (command == kTQGPathCommandMoveTo)
        {
            // A move lifts the pen: it sets the start and the last point and adds no length.
            x_measure.user_start = x_measure.user_last = points[i];
            x_measure.device_start = x_measure.device_last = t_device;
        }
        else
            t_advance(points[i], t_device);
    }
    return true;
}

// Cairo dashes by stepping through every interval, however far off the
// surface, along lengths it measures by mapping the device path (in 24.8
// fixed point) back through the inverse matrix. A path with more than a
// million dashes is stroked solid, as Skia gives up dashing there. So is one
// whose lengths Cairo cannot measure: past its coordinate range they wrap,
// and under a matrix that nearly collapses an axis the rounding of each
// device point (up to 1/256 pixel, more once curves are flattened) grows
// without bound on the way back; either way the stepping never ends.
// Each dash is also a shape of its own, with caps whose polygons grow with
// the pen and an area Cairo rasterises where it meets the surface: a stroke
// whose dashes times its width in device pixels passes kTQGDashWorkLimit is
// stroked solid too (wide round-capped dashes around a large circle took
// minutes). Answers the dash segments left to Cairo, 0 when solid.
uint64_t LimitDashes(TQGContext *context, const Shape &shape, DrawPaint &x_paint)
{
    // Fills, rectangles and undashed strokes have nothing to limit and count as no segments.
    if (!shape.stroke || shape.path == nullptr || x_paint.dashes.count == 0)
        return 0;
    double t_period = 0.0;
    for (uindex_t i = 0; i < x_paint.dashes.count; i++)
        t_period += x_paint.dashes.intervals[i];
    TQGAffineTransform t_matrix = TQGCanvasGetMatrix(CurrentCanvas(context));
    DashMeasure t_measure = {};
    // The other members stay zero from the initialiser, which is where the sums have to begin.
    t_measure.matrix = t_matrix;
    // The path is valid (the context is) and the measure never stops the walk.
    (void)TQGPathIterate(shape.path, MeasureSegment, &t_measure);

    double t_longest, t_shortest;
    AxisLengths(t_matrix, t_longest, t_shortest);
    double t_length;
    double t_width = 1.0;
    if (IsHairline(context->state))
    {
        // This mirrors the choice in PrepareShape: without a uniform scale the hairline is stroked
        // in device space, so its dashes are laid out along device pixels and the device length is
        // the right one.
        if (HairlineScale(t_matrix) == 0.0)
            t_length = t_measure.device_length;
        else
            t_length = std::max(t_measure.user_length, (t_measure.device_length + t_measure.points / 8.0) / t_shortest);
    }
    else
    {
        // Cairo measures by mapping device points back, so the worst case is the device length,
        // plus 1/8 pixel of rounding for each point, divided by the smallest stretch. A collapsed
        // axis makes this infinite, and the stroke ends up solid below.
        t_length = std::max(t_measure.user_length, (t_measure.device_length + t_measure.points / 8.0) / t_shortest);
        // Taken along the longest axis and held to at least one pixel, so that thin strokes do not
        // make the work look smaller than the number of dashes.
        t_width = std::max(1.0, StrokeWidth(context->state->stroke_width, t_matrix) * t_longest);
    }
    // Two intervals make one dash and one gap. Intervals of 10 and 5 over a length of 300 give 300
    // × 1 / 15 = 20 dashes.
    double t_dashes = t_length * double(x_paint.dashes.count / 2) / t_period;
    // The tests are negated so that NaN fails them: a period of zero makes the dash count infinite
    // or NaN and thus solid. 8388608 is 2^23, the end of Cairo's coordinate range.
    if (!(t_measure.reach <= 8388608.0) || !(t_dashes <= 1000000.0) || !(t_dashes * t_width <= kTQGDashWorkLimit))
    {
        // PrepareShape later applies whatever is left in the paint, so clearing the effect here is
        // what makes the stroke solid.
        TQGDashEffectClear(x_paint.dashes);
        return 0;
    }
    // Rounded up so that a short stroke with less than one full dash still counts as one.
    return uint64_t(std::ceil(t_dashes));
}

// Sets cr up to fill or stroke the shape: device = offset after matrix.
void PrepareShape(cairo_t *cr, const Shape &shape, const TQGContextState *state, const DrawPaint &paint,
                  const TQGAffineTransform &matrix, const TQGAffineTransform &offset)
{
    // The matrix acts on a point first and the offset second. The offset is the identity on the
    // canvas itself and a shift to the origin when rendering into a mask.
    cairo_matrix_t t_matrix = CairoMatrix(TQGAffineTransformConcat(offset, matrix));
    cairo_set_matrix(cr, &t_matrix);
    // The context may still hold a path from earlier work; without this the shape would be added
    // to it.
    cairo_new_path(cr);
    if (shape.path != nullptr)
        TQGPathAppendToCairo(shape.path, cr);
    else
        cairo_rectangle(cr, shape.rect.x, shape.rect.y, shape.rect.width, shape.rect.height);
    cairo_set_fill_rule(cr, shape.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(cr, paint.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // What follows is pen state, which fills do not read.
    if (!shape.stroke)
        return;

    if (IsHairline(state))
    {
        double t_scale = HairlineScale(matrix);
        // The matrix multiplies the width by the scale again, giving one device pixel: at scale 4
        // the width is 0.25 unit.
        if (t_scale > 0.0)
            cairo_set_line_width(cr, 1.0 / t_scale);
        else
        {
            // Cairo stored the path in device space when it was added above, so changing the
            // matrix now affects the pen and dashes but leaves the outline where it is. This must
            // therefore come after the path.
            cairo_matrix_t t_offset = CairoMatrix(offset);
            cairo_set_matrix(cr, &t_offset);
            cairo_set_line_width(cr, 1.0);
        }
    }
    else
        cairo_set_line_width(cr, StrokeWidth(state->stroke_width, matrix));
    // An unknown join falls back to bevel, as an unknown cap below falls back to butt.
    switch (state->join_style)
    {
    case kTQGJoinStyleRound:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    case kTQGJoinStyleMiter:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    default:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    }
    switch (state->cap_style)
    {
    case kTQGCapStyleRound:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        break;
    case kTQGCapStyleSquare:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    default:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    }
    // NaN, infinite, zero and negative limits become 0. A miter ratio is at least 1, so with 0
    // each miter join is drawn as a bevel.
    cairo_set_miter_limit(cr, std::isfinite(state->miter_limit) && state->miter_limit > 0.0f ? state->miter_limit : 0.0);
    // Cairo reads line width and dashes in the units of the matrix in force when it strokes, so
    // callers must stroke without changing the matrix left here.
    TQGDashEffectApply(paint.dashes, cr);
}

// Whatever form an empty intersection takes, it is answered as all zeros, so callers can test the
// width and height alone.
TQGIntegerRectangle IntersectBounds(TQGIntegerRectangle p, TQGIntegerRectangle q)
{
    TQGIntegerRectangle t_result = TQGIntegerRectIntersect(p, q);
    if (t_result.width <= 0 || t_result.height <= 0)
        return TQGIntegerRectangle{0, 0, 0, 0};
    return t_result;
}

// The device pixels the shape may touch, within the clip; cr holds the shape
// as PrepareShape left it (offset identity).
TQGIntegerRectangle ShapeDeviceBounds(TQGContext *context, cairo_t *cr, const Shape &shape)
{
    double t_x1, t_y1, t_x2, t_y2;
    TQGRectangle t_device;
    cairo_matrix_t t_current;
    cairo_get_matrix(cr, &t_current);
    // PrepareShape leaves the identity for a hairline it strokes in device space. With any other
    // matrix the pen is in user units and the extents must be read under that matrix.
    bool t_user_space_stroke = shape.stroke && !(t_current.xx == 1.0 && t_current.yx == 0.0 && t_current.xy == 0.0 &&
                                                 t_current.yy == 1.0 && t_current.x0 == 0.0 && t_current.y0 == 0.0);
    if (t_user_space_stroke)
    {
        cairo_stroke_extents(cr, &t_x1, &t_y1, &t_x2, &t_y2);
        // The extents came back in user space, so the canvas matrix takes them to the device
        // before they are rounded and clipped.
        t_device = TQGRectApplyAffineTransform(
            TQGRectangle{float(t_x1), float(t_y1), float(t_x2 - t_x1), float(t_y2 - t_y1)},
            TQGCanvasGetMatrix(CurrentCanvas(context)));
    }
    else
    {
        // The path is held in device space: read its extents there.
        cairo_matrix_t t_saved;
        cairo_get_matrix(cr, &t_saved);
        // Fill extents do not depend on the pen, and a stroke that gets here already has the
        // identity, so the switch changes the units of the answer and not the shape measured.
        cairo_identity_matrix(cr);
        if (shape.stroke)
            cairo_stroke_extents(cr, &t_x1, &t_y1, &t_x2, &t_y2);
        else
            cairo_fill_extents(cr, &t_x1, &t_y1, &t_x2, &t_y2);
        cairo_set_matrix(cr, &t_saved);
        t_device = TQGRectangle{float(t_x1), float(t_y1), float(t_x2 - t_x1), float(t_y2 - t_y1)};
    }
    // A mirroring matrix can hand back negative sizes. For instance x = 10 with width −4 becomes x
    // = 6 with width 4.
    if (t_device.width < 0.0f)
        t_device = TQGRectangle{t_device.x + t_device.width, t_device.y, -t_device.width, t_device.height};
    if (t_device.height < 0.0f)
        t_device = TQGRectangle{t_device.x, t_device.y + t_device.height, t_device.width, -t_device.height};
    // The negated tests also turn NaN extents into an empty result.
    if (!(t_device.width > 0.0f) || !(t_device.height > 0.0f))
        return TQGIntegerRectangle{0, 0, 0, 0};
    return IntersectBounds(TQGRectGetIntegerBound(t_device), TQGCanvasGetDeviceClipBounds(CurrentCanvas(context)));
}

// value × alpha / 255, rounded, without a division; both must be within 0 to 255. For 200 and 128:
// 25600 + 128 = 25728, plus its own 100 (25728 >> 8) is 25828, and shifted by 8 that is 100. An
// alpha of 255 gives the value back.
uint8_t ScaleByte(uint32_t value, uint32_t alpha)
{
    uint32_t t = value * alpha + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// A new A8 surface with the stipple of mask (top-left at device left, top).
cairo_surface_t *StippledSurface(cairo_surface_t *mask, int32_t left, int32_t top)
{
    // Cairo may still hold drawing back; its bytes may be read directly only after a flush.
    cairo_surface_flush(mask);
    int32_t t_width = cairo_image_surface_get_width(mask);
    int32_t t_height = cairo_image_surface_get_height(mask);
    TQGMask t_source = {cairo_image_surface_get_data(mask), left, top, left + t_width, top + t_height,
                        uint32_t(cairo_image_surface_get_stride(mask)), kTQGMaskFormatEightBit};
    TQGMask t_stippled = {};
    if (!TQGStippleMask(t_source, t_stippled))
        return nullptr;
    cairo_surface_t *t_surface =
        TQGCanvasCreateCoverageSurface(t_stippled.image, t_stippled.row_bytes, t_width, t_height);
    // The stippled image was made for this call and is freed whether or not a surface came of it.
    // CompositeCoverage takes a null surface as failure.
    TQGMaskFreeImage(t_stippled.image);
    return t_surface;
}

// The paint through the mask, with the state's alpha, plus-darkered onto
// what is there.
bool CompositePlusDarker(TQGContext *context, DrawPaint &paint, cairo_surface_t *mask, int32_t left, int32_t top)
{
    // Builds the paint in a scratch surface the size of the mask, multiplies it by the coverage,
    // and leaves the blend with the backdrop to the canvas. A failure in the scratch work leaves
    // the canvas untouched.
    TQGCanvas *t_canvas = CurrentCanvas(context);
    cairo_surface_t *t_source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(mask),
                                                           cairo_image_surface_get_height(mask));
    cairo_t *t_source_cr = cairo_create(t_source);
    // The shift puts device pixel (left, top) at the scratch surface's origin, so that a pattern
    // falls on the same device pixels as if it were drawn on the canvas.
    cairo_matrix_t t_matrix =
        CairoMatrix(TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(-float(left), -float(top)),
                                             TQGCanvasGetMatrix(t_canvas)));
    // Cairo ties a source to the matrix in force when it is set, so this has to come before the
    // paint's source.
    cairo_set_matrix(t_source_cr, &t_matrix);
    double t_alpha = TQGRenderPaintSetSource(paint.render, t_source_cr);
    // The mask becomes a source further down at (0, 0) in pixels; under the user matrix it would
    // be moved and scaled.
    cairo_identity_matrix(t_source_cr);
    cairo_set_operator(t_source_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint_with_alpha(t_source_cr, t_alpha);
    // DEST_IN multiplies what is already in the surface by the mask's alpha.
    cairo_set_operator(t_source_cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(t_source_cr, mask, 0.0, 0.0);
    cairo_paint(t_source_cr);
    // A Cairo context keeps its first error, so one look at the status here covers creating the
    // surface and all the steps since.
    bool t_success = cairo_status(t_source_cr) == CAIRO_STATUS_SUCCESS &&
                     TQGCanvasCompositePlusDarker(t_canvas, t_source, left, top);
    cairo_destroy(t_source_cr);
    cairo_surface_destroy(t_source);
    return t_success && TQGCanvasIsUsable(t_canvas);
}

// Paints through an A8 coverage mask at device (left, top). The mask may be
// changed (stipple, alpha).
bool CompositeCoverage(TQGContext *context, DrawPaint &paint, cairo_surface_t *mask, int32_t left, int32_t top)
{
    TQGCanvas *t_canvas = CurrentCanvas(context);
    cairo_t *cr = TQGCanvasGetCairo(t_canvas);
    // A matrix that cannot be drawn with makes nothing visible. That is a success, so the context
    // stays valid.
    if (!TQGCanvasHasDrawableMatrix(t_canvas))
        return true;
    int32_t t_width = cairo_image_surface_get_width(mask);
    int32_t t_height = cairo_image_surface_get_height(mask);
    if (t_width <= 0 || t_height <= 0)
        return true;

    cairo_surface_t *t_stippled = nullptr;
    if (paint.stipple)
    {
        t_stippled = StippledSurface(mask, left, top);
        if (t_stippled == nullptr)
            return false;
        // From here mask may be the stippled copy. It is destroyed through t_stippled; the
        // caller's mask remains the caller's.
        mask = t_stippled;
    }
    // Handled before the canvas context is saved, since this mode does its blending outside
    // Cairo's operators.
    if (paint.blend_mode == kTQGBlendModePlusDarker)
    {
        bool t_success = CompositePlusDarker(context, paint, mask, left, top);
        if (t_stippled != nullptr)
            cairo_surface_destroy(t_stippled);
        return t_success;
    }

    bool t_unbounded = TQGBlendModeIsUnbounded(uint32_t(paint.blend_mode));
    cairo_operator_t t_operator = TQGBlendModeToCairoOperator(uint32_t(paint.blend_mode));
    cairo_matrix_t t_matrix = CairoMatrix(TQGCanvasGetMatrix(t_canvas));

    // The matrix, source, operator and, for the unbounded case, the clip set below are all undone
    // by the one restore.
    cairo_save(cr);
    cairo_set_matrix(cr, &t_matrix);
    // The source is set under the canvas matrix and the matrix then reset, so that the pattern
    // follows user space while left and top remain device pixels. The answer is the alpha that the
    // drawing still has to apply.
    double t_alpha = TQGRenderPaintSetSource(paint.render, cr);
    cairo_identity_matrix(cr);
    if (!t_unbounded)
    {
        if (t_alpha < 1.0)
        {
            // Scaling the source's alpha of a bounded operator is scaling
            // the coverage.
            uint32_t t_byte = paint.render.color >> 24;
            // Without stipple the caller's own mask is scaled in place, so a second draw through
            // it would begin with reduced coverage. Full coverage of 255 under an alpha of 128
            // becomes 128.
            cairo_surface_t *t_target = t_stippled;
            if (t_target == nullptr)
                t_target = mask;
            cairo_surface_flush(t_target);
            uint8_t *t_data = cairo_image_surface_get_data(t_target);
            size_t t_stride = size_t(cairo_image_surface_get_stride(t_target));
            for (int32_t y = 0; y < t_height; y++)
                for (int32_t x = 0; x < t_width; x++)
                    t_data[size_t(y) * t_stride + size_t(x)] = ScaleByte(t_data[size_t(y) * t_stride + size_t(x)], t_byte);
            // The bytes were changed behind Cairo's back; it has to be told before it reads the
            // surface again.
            cairo_surface_mark_dirty(t_target);
        }
        cairo_set_operator(cr, t_operator);
        cairo_mask_surface(cr, mask, left, top);
    }
    else
    {
        // The operator's result over the area, from a copy of what is
        // there, then blended in by coverage (SOURCE through a mask is a
        // blend by the mask).
        cairo_surface_t *t_target = cairo_get_group_target(cr);
        // The clip keeps the group, and so the copy and the blend, to the mask's rectangle. It is
        // set in device pixels, the matrix being the identity here.
        cairo_rectangle(cr, left, top, t_width, t_height);
        cairo_clip(cr);
        cairo_push_group(cr);
        // SOURCE replaces the group's empty contents with the backdrop, alpha included, so that
        // the operator sees the real destination.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // Inside a group (a layer's effects) what is there is the group's.
        cairo_set_source_surface(cr, t_target, 0.0, 0.0);
        cairo_paint(cr);
        // The copy above replaced the source, so the paint's is set once more, again under the
        // canvas matrix.
        cairo_set_matrix(cr, &t_matrix);
        TQGRenderPaintSetSource(paint.render, cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, t_operator);
        // The alpha goes on the source here and not into the coverage, because the two differ for
        // these operators: with the in operator a source alpha of 0 clears the pixel, while a
        // coverage of 0 must leave it alone.
        cairo_paint_with_alpha(cr, t_alpha);
        // Popping brings back the state from before the push, identity matrix included, and the
        // result lines up with the place it was taken from.
        cairo_pattern_t *t_result = cairo_pop_group(cr);
        cairo_set_source(cr, t_result);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // Coverage 255 takes the operator's result, 0 keeps the old pixel and values between mix
        // the two, which is what holds the operator to the shape.
        cairo_mask_surface(cr, mask, left, top);
        // The context holds a reference of its own to its source, so this one can be dropped.
        cairo_pattern_destroy(t_result);
    }
    cairo_restore(cr);
    if (t_stippled != nullptr)
        cairo_surface_destroy(t_stippled);
    return TQGCanvasIsUsable(t_canvas);
}

// The device pixels the shape may touch, within the clip.
TQGIntegerRectangle ShapeBounds(TQGContext *context, const Shape &shape, const DrawPaint &paint)
{
    // Uses the canvas's own context just to measure; nothing is painted and its state is put back.
    cairo_t *cr = TQGCanvasGetCairo(CurrentCanvas(context));
    cairo_save(cr);
    // The offset must be the identity, since ShapeDeviceBounds tells a device-space stroke by its
    // identity matrix.
    PrepareShape(cr, shape, context->state, paint, TQGCanvasGetMatrix(CurrentCanvas(context)),
                 TQGAffineTransformMakeIdentity());
    TQGIntegerRectangle t_bounds = ShapeDeviceBounds(context, cr, shape);
    // The current path is not part of what cairo_save keeps, so the restore alone would leave the
    // shape behind for the next draw.
    cairo_new_path(cr);
    cairo_restore(cr);
    return t_bounds;
}

// Renders the shape's coverage of the device pixels in bounds into a new A8
// surface; with alpha_source the coverage is that pattern's alpha within the
// shape.
bool RenderCoverage(TQGContext *context, const Shape &shape, const DrawPaint &paint, cairo_pattern_t *alpha_source,
                    const TQGIntegerRectangle &bounds, cairo_surface_t *&r_mask)
{
    // The bounds must not be empty; the callers return early or skip the call when they are. A new
    // surface starts with no coverage, so pixels outside the shape stay 0.
    TQGAffineTransform t_matrix = TQGCanvasGetMatrix(CurrentCanvas(context));
    cairo_surface_t *t_mask = cairo_image_surface_create(CAIRO_FORMAT_A8, bounds.width, bounds.height);
    cairo_t *t_cr = cairo_create(t_mask);
    // Brings the top-left device pixel of the bounds to the mask's origin. CompositeCoverage gets
    // the same corner to put the mask back in place.
    TQGAffineTransform t_offset = TQGAffineTransformMakeTranslation(-float(bounds.x), -float(bounds.y));
    if (alpha_source != nullptr)
    {
        // The pattern is set before PrepareShape, which can leave another matrix behind; it has to
        // be tied to the shifted user matrix to land where the image belongs.
        cairo_matrix_t t_source_matrix = CairoMatrix(TQGAffineTransformConcat(t_offset, t_matrix));
        cairo_set_matrix(t_cr, &t_source_matrix);
        cairo_set_source(t_cr, alpha_source);
    }
    PrepareShape(t_cr, shape, context->state, paint, t_matrix, t_offset);
    // An A8 surface keeps alpha only, so opaque black stands for full coverage.
    if (alpha_source == nullptr)
        cairo_set_source_rgba(t_cr, 0.0, 0.0, 0.0, 1.0);
    if (shape.stroke)
        cairo_stroke(t_cr);
    else
        cairo_fill(t_cr);
    bool t_success = cairo_status(t_cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(t_cr);
    if (!t_success)
    {
        cairo_surface_destroy(t_mask);
        return false;
    }
    // Set on success only, and then the caller destroys it; after a failure r_mask is as it was.
    r_mask = t_mask;
    return true;
}

// Draws the shape with the paint (applied here). False when the paint
// declines or drawing fails.
bool DrawShape(TQGContext *context, const Shape &shape, DrawPaint &paint)
{
    // Limits the dashes, finds the bounds where they are needed, applies the paint, then draws
    // straight onto the canvas or through a coverage mask. A draw that touches no pixel answers
    // true.
    TQGCanvas *t_canvas = CurrentCanvas(context);
    if (!TQGCanvasHasDrawableMatrix(t_canvas))
        return true;
    // Comes first because it may clear the dashes, and both the bounds and the stroke read them
    // afterwards. The count builds up on the context across draws.
    context->dash_segments += LimitDashes(context, shape, paint);
    bool t_unbounded = TQGBlendModeIsUnbounded(uint32_t(paint.blend_mode));
    bool t_direct = !paint.stipple && !t_unbounded && paint.blend_mode != kTQGBlendModePlusDarker;
    // A plain colour drawn directly needs no bounds: Cairo culls by itself.
    bool t_needs_bounds = !t_direct || dynamic_cast<const TQGSolidPaint *>(paint.source) == nullptr;
    TQGIntegerRectangle t_bounds = {0, 0, 0, 0};
    // A null source, as image draws have, fails the cast above and so gets bounds too. For a solid
    // colour drawn directly the area handed to ApplyPaint stays zero.
    if (t_needs_bounds)
    {
        t_bounds = ShapeBounds(context, shape, paint);
        if (t_bounds.width <= 0 || t_bounds.height <= 0)
            return true;
    }
    if (!ApplyPaint(context, paint, t_bounds))
        return false;

    cairo_t *cr = TQGCanvasGetCairo(t_canvas);
    TQGAffineTransform t_matrix = TQGCanvasGetMatrix(t_canvas);
    if (t_direct)
    {
        cairo_save(cr);
        cairo_matrix_t t_cairo_matrix = CairoMatrix(t_matrix);
        cairo_set_matrix(cr, &t_cairo_matrix);
        double t_alpha = TQGRenderPaintSetSource(paint.render, cr);
        // Leftover alpha can be applied to a fill by clipping to it, but Cairo has no clip to a
        // stroke, so a stroke with alpha below 1 goes on to the coverage mask.
        if (t_alpha >= 1.0 || !shape.stroke)
        {
            PrepareShape(cr, shape, context->state, paint, t_matrix, TQGAffineTransformMakeIdentity());
            cairo_set_operator(cr, TQGBlendModeToCairoOperator(uint32_t(paint.blend_mode)));
            if (shape.stroke)
                cairo_stroke(cr);
            else if (t_alpha >= 1.0)
                cairo_fill(cr);
            else
            {
                // Filling has no alpha argument, so the shape becomes a clip and the whole clip is
                // painted with the alpha. The restore below removes the clip.
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, t_alpha);
            }
            cairo_restore(cr);
            return TQGCanvasIsUsable(t_canvas);
        }
        // CompositeCoverage sets matrix, source and operator anew, so the state of the direct
        // attempt is dropped here.
        cairo_restore(cr);
    }

    cairo_surface_t *t_mask = nullptr;
    if (!RenderCoverage(context, shape, paint, nullptr, t_bounds, t_mask))
        return false;
    // The mask is this function's own, so it does no harm that compositing may scale it in place.
    bool t_success = CompositeCoverage(context, paint, t_mask, t_bounds.x, t_bounds.y);
    cairo_surface_destroy(t_mask);
    return t_success;
}

// Path building: the current path, made on first use; the valid flag becomes
// the path's validity.
template <typename Operation>
bool PathOperation(TQGContext *context, Operation operation)
{
    // Runs operation on the current path. An unusable context is refused before anything is made,
    // so a caller can issue a run of path calls and test the last answer: an earlier failure
    // carries through to it.
    if (!IsUsable(context))
        return false;
    if (context->path == nullptr)
    {
        context->valid = TQGPathCreateMutable(context->path);
        if (!context->valid)
            return false;
    }
    operation(context->path);
    context->valid = TQGPathIsValid(context->path);
    return context->valid;
}

// The user transform acts on a point first and the base transform second. The canvas keeps only
// the product, so this has to run whenever the user transform changes.
void UpdateMatrix(TQGContext *context)
{
    const TQGContextState *t_state = context->state;
    TQGCanvasSetMatrix(CurrentCanvas(context), TQGAffineTransformConcat(t_state->base_transform, t_state->user_transform));
}

void SetUserTransform(TQGContext *context, const TQGAffineTransform &transform)
{
    if (!IsUsable(context))
        return;
    context->state->user_transform = transform;
    UpdateMatrix(context);
}

// Lowers the flag on failure and leaves it alone on success, so a clip that works cannot hide an
// earlier error.
void ClipFailed(TQGContext *context, bool success)
{
    if (!success)
        context->valid = false;
}

// Images

struct Sampling
{
    cairo_filter_t filter;
    // Whether the edges of the destination rectangle are smoothed; the pixels inside are the
    // filter's business.
    bool antialias;
};

// Picks nearest-pixel sampling where the image lands pixel for pixel, so that unscaled images stay
// sharp, and otherwise goes by the requested filter. combined maps image pixels to the device.
Sampling ChooseSampling(const TQGAffineTransform &combined, TQGRectangle source, int32_t filter)
{
    Sampling t_plain = {CAIRO_FILTER_NEAREST, false};
    if (combined.b == 0.0f && combined.c == 0.0f)
    {
        // The translation does not matter here: at scale 1 filtering could only blur.
        if (combined.a == 1.0f && combined.d == 1.0f)
            return t_plain;
        TQGPoint t_p1 = TQGPointApplyAffineTransform(TQGPoint{source.x, source.y}, combined);
        TQGPoint t_p2 = TQGPointApplyAffineTransform(TQGPoint{source.x + source.width, source.y + source.height}, combined);
        // Compares sizes after rounding both edges. A source 10 wide at 0 scaled by 1.04 ends at
        // 10.4, which rounds to 10, so it is drawn plain; at 1.06 it ends at 10.6, rounds to 11
        // and is filtered. A mirrored image gives a negative size and does not match.
        double t_width = std::floor(double(t_p2.x) + 0.5) - std::floor(double(t_p1.x) + 0.5);
        double t_height = std::floor(double(t_p2.y) + 0.5) - std::floor(double(t_p1.y) + 0.5);
        if (t_width == double(source.width) && t_height == double(source.height))
            return t_plain;
    }
    switch (filter)
    {
    case kTQGImageFilterLow:
        return Sampling{CAIRO_FILTER_BILINEAR, false};
    case kTQGImageFilterMedium:
        return Sampling{CAIRO_FILTER_GOOD, true};
    case kTQGImageFilterHigh:
        return Sampling{CAIRO_FILTER_BEST, true};
    default:
        return t_plain;
    }
}

// A pattern of the part of surface under source, clamped at its edges,
// placed so that source maps onto destination in user space.
cairo_pattern_t *ImagePattern(cairo_surface_t *surface, TQGRectangle source, TQGRectangle destination,
                              cairo_filter_t filter)
{
    // The source is widened to whole pixels and cut to the image, since a sub-surface is made of
    // whole pixels here; the fraction lost is put back by the matrix below.
    int32_t t_image_width = cairo_image_surface_get_width(surface);
    int32_t t_image_height = cairo_image_surface_get_height(surface);
    double t_left = std::max(0.0, std::floor(double(source.x)));
    double t_top = std::max(0.0, std::floor(double(source.y)));
    double t_right = std::min(double(t_image_width), std::ceil(double(source.x) + source.width));
    double t_bottom = std::min(double(t_image_height), std::ceil(double(source.y) + source.height));
    // The source lies outside the image. DrawImagePart takes null as nothing to draw.
    if (!(t_left < t_right) || !(t_top < t_bottom))
        return nullptr;

    // Sampling never reaches past the source: strict.
    cairo_surface_t *t_part = surface;
    bool t_whole = t_left == 0.0 && t_top == 0.0 && t_right == t_image_width && t_bottom == t_image_height;
    if (!t_whole)
        t_part = cairo_surface_create_for_rectangle(surface, t_left, t_top, t_right - t_left, t_bottom - t_top);
    cairo_pattern_t *t_pattern = cairo_pattern_create_for_surface(t_part);
    // The pattern keeps a reference of its own. When the whole image is used, t_part is the
    // caller's surface and must not be destroyed.
    if (!t_whole)
        cairo_surface_destroy(t_part);

    // User to pattern space: undo the destination, scale, move to the source
    // within the part.
    double t_sx = double(destination.width) / double(source.width);
    double t_sy = double(destination.height) / double(source.height);
    cairo_matrix_t t_matrix;
    // For source x 2.5 and width 4 onto destination x 100 and width 8: scale 2, t_left 2, offset
    // 2.5 − 50 − 2 = −49.5. User x 100 then maps to 50 − 49.5 = 0.5 in the part, which is 2.5 in
    // the image.
    cairo_matrix_init(&t_matrix, 1.0 / t_sx, 0.0, 0.0, 1.0 / t_sy, double(source.x) - double(destination.x) / t_sx - t_left,
                      double(source.y) - double(destination.y) / t_sy - t_top);
    cairo_pattern_set_matrix(t_pattern, &t_matrix);
    // Samples past the edge repeat the border pixel; without this, filtering would fade the
    // image's rim into transparency.
    cairo_pattern_set_extend(t_pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(t_pattern, filter);
    if (cairo_pattern_status(t_pattern) != CAIRO_STATUS_SUCCESS)
    {
        cairo_pattern_destroy(t_pattern);
        return nullptr;
    }
    return t_pattern;
}

// Negative sizes pass and mirror the image. Zero sizes must not, because ImagePattern divides by
// the source size and by the scale.
bool IsDrawableRect(TQGRectangle rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height) &&
           rect.width != 0.0f && rect.height != 0.0f;
}

// One source rectangle of the image into one destination rectangle.
bool DrawImagePart(TQGContext *context, cairo_surface_t *surface, TQGRectangle source, TQGRectangle destination,
                   const Sampling &sampling)
{
    // Empty parts count as drawn. Nine-part drawing relies on this when a band has no width or
    // height.
    if (!IsDrawableRect(source) || !IsDrawableRect(destination))
        return true;
    cairo_pattern_t *t_pattern = ImagePattern(surface, source, destination, sampling.filter);
    if (t_pattern == nullptr)
        return true;

    Shape t_shape;
    t_shape.rect = destination;
    bool t_success;
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8)
    {
        // Coverage from the image, colour from the fill paint.
        DrawPaint t_paint;
        // With no fill paint there is no colour to draw the mask in; the draw is skipped and still
        // succeeds.
        TQGPaint *t_fill = context->state->fill_paint;
        t_success = true;
        if (t_fill != nullptr && !BuildPaint(context, t_fill, false, t_paint))
            t_success = false;
        // A second paint, for the rectangle alone: its edges follow the image sampling, while
        // colour, blend mode and stipple come from the fill paint.
        DrawPaint t_shape_paint;
        t_shape_paint.antialias = sampling.antialias;
        TQGIntegerRectangle t_bounds = {0, 0, 0, 0};
        if (t_success && t_fill != nullptr && TQGCanvasHasDrawableMatrix(CurrentCanvas(context)))
            t_bounds = ShapeBounds(context, t_shape, t_shape_paint);
        if (t_bounds.width > 0 && t_bounds.height > 0)
        {
            cairo_surface_t *t_mask = nullptr;
            // The paint is applied first, so if it declines no mask has been made that would need
            // freeing.
            t_success = ApplyPaint(context, t_paint, t_bounds) &&
                        RenderCoverage(context, t_shape, t_shape_paint, t_pattern, t_bounds, t_mask);
            if (t_success)
            {
                t_success = CompositeCoverage(context, t_paint, t_mask, t_bounds.x, t_bounds.y);
                cairo_surface_destroy(t_mask);
            }
        }
        // On this way the pattern was not handed to a DrawPaint, so it is released here.
        cairo_pattern_destroy(t_pattern);
        return t_success;
    }

    DrawPaint t_paint;
    t_paint.render.pattern = t_pattern;
    // Images take the state's general opacity, not the fill's, cut down to a byte: 0.5 gives 127.
    uint32_t t_alpha = uint32_t(255.0f * context->state->opacity);
    t_paint.render.color = t_alpha << 24;
    t_paint.blend_mode = context->state->blend_mode;
    t_paint.antialias = sampling.antialias;
    // The paint has no source, so ApplyPaint leaves the pattern and alpha set here as they are.
    return DrawShape(context, t_shape, t_paint);
}

// The three stretch bands of one axis of a nine-part draw: corners keep their
// size unless the destination is too small for both, when they shrink alike
// and the centre vanishes.
void NinePartBands(float image_size, float centre_start, float centre_end, float destination_start,
                   float destination_size, float r_source[4], float r_destination[4])
{
    // An image 30 wide with its centre from 10 to 20, drawn 100 wide at 0, gets the edges 0, 10,
    // 90, 100. Drawn 10 wide, the fixed 20 shrink by half and the edges are 0, 5, 5, 10, leaving
    // no centre.
    float t_before = centre_start;
    float t_after = image_size - centre_end;
    r_source[0] = 0.0f;
    r_source[1] = centre_start;
    r_source[2] = centre_end;
    r_source[3] = image_size;
    float t_fixed = t_before + t_after;
    if (t_fixed > destination_size && t_fixed > 0.0f)
    {
        float t_scale = destination_size / t_fixed;
        t_before *= t_scale;
        // Taken as the remainder and not scaled, so that the two corners fill the destination
        // without a rounding gap.
        t_after = destination_size - t_before;
    }
    r_destination[0] = destination_start;
    r_destination[1] = destination_start + t_before;
    r_destination[2] = destination_start + destination_size - t_after;
    r_destination[3] = destination_start + destination_size;
}

bool DrawImageCommon(TQGContext *context, cairo_surface_t *surface, const TQGRectangle *centre,
                     const TQGRectangle *source, TQGRectangle destination, int32_t filter)
{
    float t_width = float(cairo_image_surface_get_width(surface));
    float t_height = float(cairo_image_surface_get_height(surface));
    TQGRectangle t_source = source != nullptr ? *source : TQGRectangle{0.0f, 0.0f, t_width, t_height};
    if (!IsDrawableRect(t_source) || !IsDrawableRect(destination))
        return true;
    // Image pixels go to the destination rectangle first and from there to the device, so the
    // scale judged by ChooseSampling is the one seen on the device.
    TQGAffineTransform t_combined =
        TQGAffineTransformConcat(TQGCanvasGetMatrix(CurrentCanvas(context)), TQGAffineTransformMakeRectToRect(t_source, destination));
    // For a nine-part draw this one choice serves all the parts, so neighbours do not differ in
    // filter or edges.
    Sampling t_sampling = ChooseSampling(t_combined, t_source, filter);

    if (centre == nullptr)
        return DrawImagePart(context, surface, t_source, destination, t_sampling);

    // The centre rounded inward to whole pixels, within the image.
    float t_left = std::max(0.0f, std::ceil(centre->x));
    float t_top = std::max(0.0f, std::ceil(centre->y));
    float t_right = std::min(t_width, std::floor(centre->x + centre->width));
    float t_bottom = std::min(t_height, std::floor(centre->y + centre->height));
    // A centre that holds no whole pixel comes out reversed: x 2.3 with width 0.4 gives left 3 and
    // right 2. It is made empty at the left edge.
    if (t_right < t_left)
        t_right = t_left;
    if (t_bottom < t_top)
        t_bottom = t_top;
    float t_source_x[4], t_source_y[4], t_destination_x[4], t_destination_y[4];
    NinePartBands(t_width, t_left, t_right, destination.x, destination.width, t_source_x, t_destination_x);
    NinePartBands(t_height, t_top, t_bottom, destination.y, destination.height, t_source_y, t_destination_y);
    // Rows outside, columns inside. Neighbouring parts take their common edge from the same array
    // entry, so they meet without gap or overlap.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            TQGRectangle t_part_source = {t_source_x[j], t_source_y[i], t_source_x[j + 1] - t_source_x[j],
                                          t_source_y[i + 1] - t_source_y[i]};
            TQGRectangle t_part_destination = {t_destination_x[j], t_destination_y[i],
                                               t_destination_x[j + 1] - t_destination_x[j],
                                               t_destination_y[i + 1] - t_destination_y[i]};
            // Parts already painted stay on the canvas when a later one fails.
            if (!DrawImagePart(context, surface, t_part_source, t_part_destination, t_sampling))
                return false;
        }
    return true;
}

bool DrawImageChecked(TQGContext *context, TQGImageRef image, const TQGRectangle *centre, const TQGRectangle *source,
                      TQGRectangle destination, int32_t filter)
{
    // A bad image answers false without spoiling the context; a failure while drawing, below, does
    // make it invalid.
    if (!IsUsable(context) || !TQGImageIsValid(image))
        return false;
    cairo_surface_t *t_surface = TQGImageGetSurface(image);
    if (t_surface == nullptr)
        return false;
    context->valid = DrawImageCommon(context, t_surface, centre, source, destination, filter);
    return context->valid;
}

}  // namespace

// Clipping

void TQGContextSetClipToRect(TQGContext *context, TQGRectangle rect)
{
    if (IsUsable(context))
        ClipFailed(context, TQGCanvasClipRect(CurrentCanvas(context), rect, kTQGClipOperationReplace, context->state->antialias));
}

void TQGContextClipToRect(TQGContext *context, TQGRectangle rect)
{
    if (IsUsable(context))
        ClipFailed(context, TQGCanvasClipRect(CurrentCanvas(context), rect, kTQGClipOperationIntersect, context->state->antialias));
}

void TQGContextClipToPath(TQGContext *context, TQGPathRef path)
{
    // An invalid path is ignored: the clip stays as it was and so does the context.
    if (!IsUsable(context) || !TQGPathIsValid(path))
        return;
    // Clips by the non-zero rule whatever the state's fill rule is; TQGContextClip is the one that
    // follows the state.
    ClipFailed(context, TQGCanvasClipPath(CurrentCanvas(context), path, false, kTQGClipOperationIntersect,
                                          context->state->antialias));
}

void TQGContextClip(TQGContext *context)
{
    if (!IsUsable(context) || context->path == nullptr)
        return;
    ClipFailed(context, TQGCanvasClipPath(CurrentCanvas(context), context->path, context->state->fill_rule != 0,
                                          kTQGClipOperationIntersect, context->state->antialias));
    // The path is used up by clipping, even when the clip failed.
    TQGContextDiscardPath(context);
}

void TQGContextSetClipToDeviceRegion(TQGContext *context, TQGRegionRef region)
{
    if (IsUsable(context) && region != nullptr)
        ClipFailed(context, TQGCanvasClipDeviceRegion(CurrentCanvas(context), region, kTQGClipOperationReplace));
}

void TQGContextClipToDeviceRegion(TQGContext *context, TQGRegionRef region)
{
    if (IsUsable(context) && region != nullptr)
        ClipFailed(context, TQGCanvasClipDeviceRegion(CurrentCanvas(context), region, kTQGClipOperationIntersect));
}

void TQGContextClipToRegion(TQGContext *context, TQGRegionRef region)
{
    if (!IsUsable(context) || region == nullptr)
        return;
    TQGCanvas *t_canvas = CurrentCanvas(context);
    TQGAffineTransform t_matrix = TQGCanvasGetMatrix(t_canvas);
    // Under an exact identity user and device space agree, so the region is used as it is and no
    // mapped copy is made.
    if (t_matrix.a == 1.0f && t_matrix.b == 0.0f && t_matrix.c == 0.0f && t_matrix.d == 1.0f && t_matrix.tx == 0.0f &&
        t_matrix.ty == 0.0f)
    {
        ClipFailed(context, TQGCanvasClipDeviceRegion(t_canvas, region, kTQGClipOperationIntersect));
        return;
    }
    TQGRegionRef t_mapped = nullptr;
    if (!TQGRegionCopyWithTransform(region, t_matrix, t_mapped))
    {
        context->valid = false;
        return;
    }
    // The mapped region belongs to this call and is destroyed below on success and failure alike.
    ClipFailed(context, TQGCanvasClipDeviceRegion(t_canvas, t_mapped, kTQGClipOperationIntersect));
    TQGRegionDestroy(t_mapped);
}

TQGRectangle TQGContextGetDeviceClipBounds(TQGContext *context)
{
    TQGIntegerRectangle t_bounds = TQGCanvasGetDeviceClipBounds(CurrentCanvas(context));
    return TQGRectangle{float(t_bounds.x), float(t_bounds.y), float(t_bounds.width), float(t_bounds.height)};
}

// The device clip taken back to user space. When the matrix cannot be inverted no user rectangle
// corresponds to it, and an empty one is answered.
TQGRectangle TQGContextGetClipBounds(TQGContext *context)
{
    TQGRectangle t_device = TQGContextGetDeviceClipBounds(context);
    TQGAffineTransform t_matrix = TQGCanvasGetMatrix(CurrentCanvas(context));
    if (t_matrix.a == 1.0f && t_matrix.b == 0.0f && t_matrix.c == 0.0f && t_matrix.d == 1.0f && t_matrix.tx == 0.0f &&
        t_matrix.ty == 0.0f)
        return t_device;
    cairo_matrix_t t_inverse = TQGAffineTransformToCairoMatrix(t_matrix);
    if (!TQGCanvasHasDrawableMatrix(CurrentCanvas(context)) || cairo_matrix_invert(&t_inverse) != CAIRO_STATUS_SUCCESS)
        return TQGRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    TQGRectangle t_user = TQGRectApplyAffineTransform(t_device, TQGAffineTransformFromCairoMatrix(t_inverse));
    // A mirroring matrix gives negative sizes; the rectangle is turned round so that its origin is
    // the least corner.
    if (t_user.width < 0.0f)
        t_user = TQGRectangle{t_user.x + t_user.width, t_user.y, -t_user.width, t_user.height};
    if (t_user.height < 0.0f)
        t_user = TQGRectangle{t_user.x, t_user.y + t_user.height, t_user.width, -t_user.height};
    return t_user;
}

// Transform

void TQGContextSetCTM(TQGContext *context, const TQGAffineTransform &transform)
{
    // Replaces the user transform; the state's base transform still applies after it.
    SetUserTransform(context, transform);
}

void TQGContextConcatCTM(TQGContext *context, const TQGAffineTransform &transform)
{
    // The new transform acts on points before those already there: after a scale by 2, a
    // translation by 10 moves things 20 units in the scaled-to space.
    if (IsUsable(context))
        SetUserTransform(context, TQGAffineTransformConcat(context->state->user_transform, transform));
}

void TQGContextRotateCTM(TQGContext *context, float degrees)
{
    if (IsUsable(context))
        SetUserTransform(context,
                         TQGAffineTransformConcat(context->state->user_transform, TQGAffineTransformMakeRotation(degrees)));
}

void TQGContextTranslateCTM(TQGContext *context, float dx, float dy)
{
    if (IsUsable(context))
        SetUserTransform(context,
                         TQGAffineTransformConcat(context->state->user_transform, TQGAffineTransformMakeTranslation(dx, dy)));
}

void TQGContextScaleCTM(TQGContext *context, float sx, float sy)
{
    if (IsUsable(context))
        SetUserTransform(context,
                         TQGAffineTransformConcat(context->state->user_transform, TQGAffineTransformMakeScale(sx, sy)));
}

void TQGContextResetCTM(TQGContext *context)
{
    if (!IsUsable(context))
        return;
    // Back to the base transform alone, not to a bare identity on the device.
    SetUserTransform(context, TQGAffineTransformMakeIdentity());
    context->valid = true;
}

// Includes the base transform, so it can differ from what TQGContextSetCTM was given.
TQGAffineTransform TQGContextGetDeviceTransform(TQGContext *context)
{
    return TQGCanvasGetMatrix(CurrentCanvas(context));
}

// Path building

void TQGContextBeginPath(TQGContext *context)
{
    if (!IsUsable(context))
        return;
    // An open path here is a usage error.
    if (context->path != nullptr)
    {
        // The open path is kept and the context becomes invalid, which makes the path and painting
        // calls after it fail too.
        context->valid = false;
        return;
    }
    context->valid = TQGPathCreateMutable(context->path);
}

bool TQGContextMoveTo(TQGContext *context, TQGPoint point)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathMoveTo(path, point); });
}

bool TQGContextLineTo(TQGContext *context, TQGPoint point)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathLineTo(path, point); });
}

bool TQGContextQuadraticTo(TQGContext *context, TQGPoint control, TQGPoint end)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathQuadraticTo(path, control, end); });
}

bool TQGContextCubicTo(TQGContext *context, TQGPoint control_1, TQGPoint control_2, TQGPoint end)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathCubicTo(path, control_1, control_2, end); });
}

bool TQGContextArcTo(TQGContext *context, TQGSize radii, float rotation, bool large_arc, bool sweep, TQGPoint end)
{
    return PathOperation(context,
                         [&](TQGPathRef path) { TQGPathArcTo(path, radii, rotation, large_arc, sweep, end); });
}

bool TQGContextCloseSubpath(TQGContext *context)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathCloseSubpath(path); });
}

bool TQGContextAddRectangle(TQGContext *context, TQGRectangle rect)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddRectangle(path, rect); });
}

bool TQGContextAddRoundedRectangle(TQGContext *context, TQGRectangle rect, TQGSize corner_radii)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddRoundedRectangle(path, rect, corner_radii); });
}

bool TQGContextAddEllipse(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddEllipse(path, centre, radii, rotation); });
}

bool TQGContextAddArc(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation, float start, float end)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddArc(path, centre, radii, rotation, start, end); });
}

bool TQGContextAddSector(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation, float start, float end)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddSector(path, centre, radii, rotation, start, end); });
}

bool TQGContextAddSegment(TQGContext *context, TQGPoint centre, TQGSize radii, float rotation, float start, float end)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddSegment(path, centre, radii, rotation, start, end); });
}

bool TQGContextAddLine(TQGContext *context, TQGPoint from, TQGPoint to)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddLine(path, from, to); });
}

bool TQGContextAddPolygon(TQGContext *context, const TQGPoint *points, uint32_t count)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddPolygon(path, points, count); });
}

bool TQGContextAddPolyline(TQGContext *context, const TQGPoint *points, uint32_t count)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddPolyline(path, points, count); });
}

bool TQGContextAddDot(TQGContext *context, TQGPoint point)
{
    // A dot is a square of a quarter user unit with the point as its corner: (10, 10) reaches to
    // (10.25, 10.25). It scales with the transform.
    return PathOperation(context,
                         [&](TQGPathRef path) { TQGPathAddRectangle(path, TQGRectangle{point.x, point.y, 0.25f, 0.25f}); });
}

bool TQGContextAddPath(TQGContext *context, TQGPathRef other)
{
    return PathOperation(context, [&](TQGPathRef path) { TQGPathAddPath(path, other); });
}

bool TQGContextCopyPath(TQGContext *context, TQGPathRef &r_path)
{
    // The empty operation makes sure that a path exists, so copying before anything was added
    // copies a new path instead of failing.
    if (!PathOperation(context, [](TQGPathRef) {}))
        return false;
    context->valid = TQGPathCopy(context->path, r_path);
    return context->valid;
}

// Does not ask whether the context is valid, so the path can also be given back after a failure.
void TQGContextDiscardPath(TQGContext *context)
{
    if (context == nullptr)
        return;
    TQGPathRelease(context->path);
    context->path = nullptr;
}

// Painting the current path

bool TQGContextFill(TQGContext *context)
{
    if (!IsUsable(context))
        return false;
    // Nothing to paint is a success, as is a missing paint below; in that case the path is still
    // used up.
    if (context->path == nullptr)
        return true;
    TQGPaint *t_fill = context->state->fill_paint;
    if (t_fill != nullptr)
    {
        DrawPaint t_paint;
        if (!BuildPaint(context, t_fill, false, t_paint))
        {
            // On failure the path is left in place, but the context no longer accepts drawing.
            context->valid = false;
            return false;
        }
        Shape t_shape;
        t_shape.path = context->path;
        // Any rule other than non-zero is treated as even-odd.
        t_shape.even_odd = context->state->fill_rule != kTQGFillRuleNonZero;
        if (!DrawShape(context, t_shape, t_paint))
        {
            context->valid = false;
            return false;
        }
    }
    TQGContextDiscardPath(context);
    return true;
}

bool TQGContextStroke(TQGContext *context)
{
    if (!IsUsable(context))
        return false;
    if (context->path == nullptr)
        return true;
    TQGPaint *t_stroke = context->state->stroke_paint;
    if (t_stroke != nullptr)
    {
        DrawPaint t_paint;
        if (!BuildPaint(context, t_stroke, true, t_paint))
        {
            context->valid = false;
            return false;
        }
        Shape t_shape;
        t_shape.path = context->path;
        t_shape.stroke = true;
        if (!DrawShape(context, t_shape, t_paint))
        {
            context->valid = false;
            return false;
        }
    }
    // A finished stroke uses up the path; filling and stroking the same outline therefore needs
    // TQGContextFillAndStroke or a copy.
    TQGContextDiscardPath(context);
    return true;
}

void TQGContextFillAndStroke(TQGContext *context)
{
    if (!IsUsable(context) || context->path == nullptr)
        return;
    const TQGContextState *t_state = context->state;
    // The fill goes first so that the stroke lies over its edge. The path has to last through
    // both, which is why this does not call TQGContextFill and TQGContextStroke.
    if (t_state->fill_paint != nullptr)
    {
        DrawPaint t_paint;
        Shape t_shape;
        t_shape.path = context->path;
        t_shape.even_odd = t_state->fill_rule != kTQGFillRuleNonZero;
        if (!BuildPaint(context, t_state->fill_paint, false, t_paint) || !DrawShape(context, t_shape, t_paint))
        {
            // A failed fill skips the stroke too.
            context->valid = false;
            return;
        }
    }
    if (t_state->stroke_paint != nullptr)
    {
        DrawPaint t_paint;
        Shape t_shape;
        t_shape.path = context->path;
        t_shape.stroke = true;
        if (!BuildPaint(context, t_state->stroke_paint, true, t_paint) || !DrawShape(context, t_shape, t_paint))
        {
            context->valid = false;
            return;
        }
    }
    TQGContextDiscardPath(context);
    context->valid = true;
}

// Images

bool TQGContextDrawImage(TQGContext *context, TQGImageRef image, TQGRectangle destination, int32_t filter)
{
    return DrawImageChecked(context, image, nullptr, nullptr, destination, filter);
}

bool TQGContextDrawRectOfImage(TQGContext *context, TQGImageRef image, TQGRectangle source, TQGRectangle destination,
                               int32_t filter)
{
    return DrawImageChecked(context, image, nullptr, &source, destination, filter);
}

bool TQGContextDrawImageWithCenter(TQGContext *context, TQGImageRef image, TQGRectangle centre,
                                   TQGRectangle destination, int32_t filter)
{
    return DrawImageChecked(context, image, &centre, nullptr, destination, filter);
}

bool TQGContextDrawPixels(TQGContext *context, const TQGRaster &raster, TQGRectangle destination, int32_t filter)
{
    if (!IsUsable(context))
        return false;
    cairo_surface_t *t_surface = nullptr;
    if (!TQGRasterToCairoSurface(raster, kTQGRasterImportModeWrap, t_surface))
    {
        // Pixels that cannot be wrapped invalidate the context, unlike an invalid image in
        // DrawImageChecked.
        context->valid = false;
        return false;
    }
    context->valid = DrawImageCommon(context, t_surface, nullptr, nullptr, destination, filter);
    // The surface made for this call is released whether or not the draw worked.
    cairo_surface_destroy(t_surface);
    return context->valid;
}

bool TQGContextCopyImage(TQGContext *context, TQGImageRef &r_image)
{
    if (!IsUsable(context))
        return false;
    // Takes the surface of the current layer. A failure is answered but leaves the context valid.
    return TQGImageCreateWithSurface(TQGCanvasGetSurface(CurrentCanvas(context)), r_image);
}

bool TQGContextDrawCoverage(TQGContext *context, bool stroke, cairo_surface_t *mask, int32_t left, int32_t top)
{
    // The context must be usable, as nothing here checks it, and a failure is answered without
    // touching the valid flag; acting on both is up to the caller.
    TQGPaint *t_source = stroke ? context->state->stroke_paint : context->state->fill_paint;
    if (t_source == nullptr)
        return true;
    DrawPaint t_paint;
    if (!BuildPaint(context, t_source, stroke, t_paint))
        return false;
    // The paint is asked for only the part of the mask inside the clip. The whole mask is
    // composited all the same, and the canvas clip trims it.
    TQGIntegerRectangle t_area = IntersectBounds(
        TQGIntegerRectangle{left, top, cairo_image_surface_get_width(mask), cairo_image_surface_get_height(mask)},
        TQGCanvasGetDeviceClipBounds(CurrentCanvas(context)));
    if (t_area.width <= 0 || t_area.height <= 0)
        return true;
    if (!ApplyPaint(context, t_paint, t_area))
        return false;
    return CompositeCoverage(context, t_paint, mask, left, top);
}

bool TQGContextDrawCoverageWithColor(TQGContext *context, uint32_t color, int32_t blend_mode, cairo_surface_t *mask,
                                     int32_t left, int32_t top)
{
    // Takes nothing from the state: no opacity, stipple or paint. The colour's own alpha is final,
    // and the mask may be scaled by it.
    DrawPaint t_paint;
    t_paint.render.color = color;
    t_paint.blend_mode = blend_mode;
    return CompositeCoverage(context, t_paint, mask, left, top);
}
