// 10,000 small paths filled on a 512 × 512 canvas through the canvas
// module's natives, beside the same drawing through the graphics library
// directly: the cost of the natives' layer (state pushed lazily, path and
// point values, the layer each fill may open). Two shapes of the work: path
// values made beforehand and filled whole, and paths built point by point.
#include "bench/bench-support.h"
#include "bench/engine-font.h"

#include "engine/extensions/canvas/canvas-module.h"
#include "engine/extensions/canvas/canvas-object.h"
#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-paths.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "foundation/number.h"
#include "graphics/context.h"
#include "graphics/path.h"

#include <cstdlib>
#include <vector>

namespace
{

constexpr int kSide = 512;
constexpr int kPathCount = 10000;

// A triangle with a curved side, spread over the canvas.
struct Shape
{
    // In drawing order: a line from corner to along, a curve steered by control to end, then a
    // closing line back to corner.
    TQGPoint corner, along, control, end;
};

std::vector<Shape> MakeShapes()
{
    std::vector<Shape> t_shapes;
    for (int i = 0; i < kPathCount; i++)
    {
        // Corners stay within 0 to 491 and the shape reaches at most 14 further, so nothing passes
        // 505 on the 512 canvas. For i = 10, x is 370 and y is 530 % 492 = 38. Both sequences
        // repeat after 492 steps, so the 10,000 shapes fall on 492 places, about 20 on top of one
        // another at each.
        float x = float((i * 37) % (kSide - 20)), y = float((i * 53) % (kSide - 20));
        t_shapes.push_back({{x, y}, {x + 12, y}, {x + 14, y + 10}, {x + 4, y + 14}});
    }
    return t_shapes;
}

// The caller owns the returned path. The calls follow the same order as the two build-and-fill
// benchmarks, so the prepared and the built paths have the same outline.
TQGPathRef MakePath(const Shape &shape)
{
    TQGPathRef t_path = nullptr;
    if (!TQGPathCreateMutable(t_path))
        abort();
    TQGPathMoveTo(t_path, shape.corner);
    TQGPathLineTo(t_path, shape.along);
    TQGPathQuadraticTo(t_path, shape.control, shape.end);
    TQGPathCloseSubpath(t_path);
    return t_path;
}

// Holds the same shapes in the forms the four benchmarks need: plain points, graphics paths,
// canvas path values and canvas point values. All of it is made before timing, so creating values
// is not measured.
struct Work
{
    Work()
    {
        // Fonts, graphics and the canvas module are started before any path, point or paint is
        // created below.
        bench::StartObjectFonts();
        if (!TQGraphicsInitialize() || !TQCanvasModuleInitialize())
            abort();
        shapes = MakeShapes();
        for (const Shape &t_shape : shapes)
        {
            TQGPathRef t_path = MakePath(t_shape);
            TQValueRef t_value = nullptr;
            if (!TQCanvasPathCreateWithPath(t_path, t_value))
                abort();
            // Both vectors are filled in shape order, so the two whole-path benchmarks draw the
            // same paths in the same sequence.
            paths.push_back(t_path);
            path_values.push_back(t_value);
            // Corner, along, control, end: BM_CanvasBuildAndFill relies on this order and on the
            // stride of four. The points of shape 2 sit at indices 8 to 11.
            TQValueRef t_points[4] = {};
            const TQGPoint *t_raw[4] = {&t_shape.corner, &t_shape.along, &t_shape.control, &t_shape.end};
            for (int i = 0; i < 4; i++)
                if (!TQCanvasPointCreateWithPoint(*t_raw[i], t_points[i]))
                    abort();
            points.insert(points.end(), t_points, t_points + 4);
        }
        TQValueRef t_color = nullptr;
        // The colour must match the one in MakeContext, or the two sides would not be filling the
        // same picture.
        if (!TQCanvasColorCreateWithRGBA(0.2f, 0.4f, 0.8f, 1, t_color) ||
            !TQCanvasSolidPaintCreateWithColor(t_color, paint))
            abort();
        // The colour is needed just to make the paint; the paint is kept for MakeCanvas.
        TQValueRelease(t_color);
    }
    std::vector<Shape> shapes;
    std::vector<TQGPathRef> paths;
    std::vector<TQValueRef> path_values;
    // Four a shape.
    std::vector<TQValueRef> points;
    TQValueRef paint = nullptr;
};

Work &Shared()
{
    static Work s_work;
    return s_work;
}

// Returns a canvas the caller must release. Its size goes in as a list with one number, because
// the native takes canvas values and not plain integers.
TQValueRef MakeCanvas(Work &work)
{
    TQNumberRef t_side = nullptr;
    TQProperListRef t_size = nullptr;
    if (!TQNumberCreateWithInteger(kSide, t_side))
        abort();
    TQValueRef t_elements[] = {t_side};
    if (!TQProperListCreate(t_elements, 1, t_size))
        abort();
    TQValueRef t_canvas = nullptr;
    // The native's result is not a status; a failure shows as t_canvas still being null, which is
    // checked below. The list and the number are held until this call has returned.
    TQCanvasNewCanvasWithSize(t_size, &t_canvas);
    TQValueRelease(t_size);
    TQValueRelease(t_side);
    if (t_canvas == nullptr)
        abort();
    // Set once here, before any loop, so choosing the paint is not part of the fill times.
    TQCanvasSetPaint(work.paint, t_canvas);
    return t_canvas;
}

TQGContext *MakeContext()
{
    TQGContext *t_context = nullptr;
    if (!TQGContextCreate(kSide, kSide, false, t_context))
        abort();
    // Plays the part of the solid paint on the canvas side, also set once ahead of timing.
    TQGContextSetFillRGBAColor(t_context, 0.2f, 0.4f, 0.8f, 1);
    return t_context;
}

void BM_CanvasFillPathValues(benchmark::State &state)
{
    Work &t_work = Shared();
    TQValueRef t_canvas = MakeCanvas(t_work);
    // The canvas is not cleared between rounds; the fills go over the earlier ones in the same
    // opaque colour.
    for (auto _ : state)
        for (TQValueRef t_path : t_work.path_values)
            TQCanvasFillPath(t_path, t_canvas);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPathCount);
    TQValueRelease(t_canvas);
}
BENCHMARK(BM_CanvasFillPathValues)->Unit(benchmark::kMillisecond);

void BM_GraphicsFillPaths(benchmark::State &state)
{
    Work &t_work = Shared();
    TQGContext *t_context = MakeContext();
    // Adding and filling are paired for each path, matching TQCanvasFillPath, which takes one path
    // per call.
    for (auto _ : state)
        for (TQGPathRef t_path : t_work.paths)
        {
            (void)TQGContextAddPath(t_context, t_path);
            (void)TQGContextFill(t_context);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPathCount);
    TQGContextRelease(t_context);
}
BENCHMARK(BM_GraphicsFillPaths)->Unit(benchmark::kMillisecond);

void BM_CanvasBuildAndFill(benchmark::State &state)
{
    Work &t_work = Shared();
    TQValueRef t_canvas = MakeCanvas(t_work);
    for (auto _ : state)
        for (size_t i = 0; i < t_work.points.size(); i += 4)
        {
            TQCanvasMoveTo(t_work.points[i], t_canvas);
            TQCanvasLineTo(t_work.points[i + 1], t_canvas);
            // This one native takes the control point and the end point together, so a shape costs
            // five native calls: move, line, curve, close and fill.
            TQCanvasCurveThroughPoint(t_work.points[i + 2], t_work.points[i + 3], t_canvas);
            TQCanvasClosePath(t_canvas);
            TQCanvasFill(t_canvas);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPathCount);
    TQValueRelease(t_canvas);
}
BENCHMARK(BM_CanvasBuildAndFill)->Unit(benchmark::kMillisecond);

void BM_GraphicsBuildAndFill(benchmark::State &state)
{
    Work &t_work = Shared();
    TQGContext *t_context = MakeContext();
    // The same five steps as BM_CanvasBuildAndFill, but with plain points, so the gap between the
    // two is the cost of going through the natives.
    for (auto _ : state)
        for (const Shape &t_shape : t_work.shapes)
        {
            (void)TQGContextMoveTo(t_context, t_shape.corner);
            (void)TQGContextLineTo(t_context, t_shape.along);
            (void)TQGContextQuadraticTo(t_context, t_shape.control, t_shape.end);
            (void)TQGContextCloseSubpath(t_context);
            (void)TQGContextFill(t_context);
        }
    // Items are paths, here and in the other three, so the rates can be compared directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kPathCount);
    TQGContextRelease(t_context);
}
BENCHMARK(BM_GraphicsBuildAndFill)->Unit(benchmark::kMillisecond);

}  // namespace
