// Filling and stroking 10,000 small shapes: the library's path store turned
// into Cairo paths at draw time against the same shapes kept as Cairo paths,
// and building the store against building through Cairo's own path calls.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <vector>

#include "bench/bench-support.h"
#include "graphics/path.h"

namespace
{

// Times two ways of holding the same outlines, first by drawing them and then by building them.
// Shapes() yields one fixed list, and BuildOurs and BuildCairo turn an entry of it into a library
// path or a Cairo path. Draw prepares its paths before the timed loop and then fills or strokes
// them on a Canvas, so those runs measure conversion and painting only. The two build benchmarks
// create and free each path inside the timed loop instead. The switches in the two builders must
// stay in step, or the pairs stop comparing equal work.
constexpr int kShapes = 10000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Shape
{
    int kind;  // 0 rounded rectangle, 1 ellipse, 2 triangle
    float x, y, size;
};

// The list is made on the first call and handed out by reference afterwards, so both sides of a
// pair work on the same shapes.
const std::vector<Shape> &Shapes()
{
    static const std::vector<Shape> s_shapes = [] {
        std::vector<Shape> t_shapes;
        uint32_t t_seed = 12345;
        // Steps the generator and drops its low 8 bits, which repeat with short periods in a
        // generator of this kind, before reducing to 0 up to range - 1. The braces at the call
        // evaluate left to right, so x, y and size take their numbers in that order.
        auto t_next = [&t_seed](uint32_t range) {
            t_seed = t_seed * 1103515245u + 12345u;
            return (t_seed >> 8) % range;
        };
        // Kinds go round 0, 1, 2. The margin of 24 keeps shapes on the canvas: sizes run from 8 to
        // 23, so the right edge is at most 999 + 23 = 1022 and the bottom at most 743 + 23 = 766.
        for (int i = 0; i < kShapes; i++)
            t_shapes.push_back(Shape{int(i % 3), float(t_next(kWidth - 24)), float(t_next(kHeight - 24)),
                                     8.0f + float(t_next(16))});
        return t_shapes;
    }();
    return s_shapes;
}

void BuildOurs(TQGPathRef path, const Shape &shape)
{
    switch (shape.kind)
    {
    // The smallest height is 8 * 0.75 = 6, which just leaves room for two corners of 3 one above
    // the other.
    case 0:
        TQGPathAddRoundedRectangle(path, {shape.x, shape.y, shape.size, shape.size * 0.75f}, {3, 3});
        break;
    // A size of 12 at (100, 50) gives the centre (106, 56) and the radii 6 and 4.
    case 1:
        TQGPathAddEllipse(path, {shape.x + shape.size / 2, shape.y + shape.size / 2}, {shape.size / 2, shape.size / 3}, 0);
        break;
    default:
    {
        const TQGPoint t_points[3] = {{shape.x, shape.y + shape.size}, {shape.x + shape.size / 2, shape.y},
                                      {shape.x + shape.size, shape.y + shape.size}};
        TQGPathAddPolygon(path, t_points, 3);
        break;
    }
    }
}

// The same outlines through Cairo's calls, arcs as Cairo draws them.
void BuildCairo(cairo_t *cr, const Shape &shape)
{
    switch (shape.kind)
    {
    case 0:
    {
        double r = 3, x = shape.x, y = shape.y, w = shape.size, h = shape.size * 0.75;
        // cairo_arc first draws a line from the current point, if there is one, to the start of
        // the arc. A new sub-path drops that point, so no line leads into the first corner; the
        // same behaviour then draws the straight sides between the corners.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        break;
    }
    case 1:
        // The matrix turns a unit circle into the ellipse. Cairo's save and restore do not cover
        // the path, so the points stay where they were put, while the scale is gone before a
        // stroke and cannot stretch the pen.
        cairo_save(cr);
        cairo_translate(cr, shape.x + shape.size / 2, shape.y + shape.size / 2);
        cairo_scale(cr, shape.size / 2, shape.size / 3);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
        break;
    default:
        cairo_move_to(cr, shape.x, shape.y + shape.size);
        cairo_line_to(cr, shape.x + shape.size / 2, shape.y);
        cairo_line_to(cr, shape.x + shape.size, shape.y + shape.size);
        cairo_close_path(cr);
        break;
    }
}

struct Canvas
{
    // Must stay declared before cr, whose initializer uses it: members are initialized in order of
    // declaration.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *cr = cairo_create(surface);
    Canvas()
    {
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.7);
        cairo_set_line_width(cr, 1.5);
    }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

// The caller owns the paths and has to release each one.
std::vector<TQGPathRef> OurPaths()
{
    std::vector<TQGPathRef> t_paths;
    for (const Shape &t_shape : Shapes())
    {
        TQGPathRef t_path = nullptr;
        if (!TQGPathCreateMutable(t_path))
            abort();
        BuildOurs(t_path, t_shape);
        t_paths.push_back(t_path);
    }
    return t_paths;
}

std::vector<cairo_path_t *> CairoPaths(cairo_t *cr)
{
    std::vector<cairo_path_t *> t_paths;
    for (const Shape &t_shape : Shapes())
    {
        // Without this the copy would also hold the earlier shapes, because cairo_copy_path leaves
        // the current path in place.
        cairo_new_path(cr);
        BuildCairo(cr, t_shape);
        t_paths.push_back(cairo_copy_path(cr));
    }
    cairo_new_path(cr);
    return t_paths;
}

// Only the vector for the chosen side is filled; the other stays empty, so its release loop at the
// end does nothing.
void Draw(benchmark::State &state, bool stroke, bool ours)
{
    Canvas t_canvas;
    std::vector<TQGPathRef> t_ours;
    std::vector<cairo_path_t *> t_cairo;
    if (ours)
        t_ours = OurPaths();
    else
        t_cairo = CairoPaths(t_canvas.cr);
    for (auto _ : state)
        for (int i = 0; i < kShapes; i++)
        {
            cairo_new_path(t_canvas.cr);
            if (ours)
                TQGPathAppendToCairo(t_ours[i], t_canvas.cr);
            else
                cairo_append_path(t_canvas.cr, t_cairo[i]);
            if (stroke)
                cairo_stroke(t_canvas.cr);
            else
                cairo_fill(t_canvas.cr);
        }
    // Cairo may hold back drawing, so the surface is flushed before its pixels are read directly.
    cairo_surface_flush(t_canvas.surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(t_canvas.surface));
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
    for (TQGPathRef t_path : t_ours)
        TQGPathRelease(t_path);
    for (cairo_path_t *t_path : t_cairo)
        cairo_path_destroy(t_path);
}

void BM_FillPathStore(benchmark::State &state)
{
    Draw(state, false, true);
}
BENCHMARK(BM_FillPathStore)->Unit(benchmark::kMillisecond);

void BM_FillCairoPaths(benchmark::State &state)
{
    Draw(state, false, false);
}
BENCHMARK(BM_FillCairoPaths)->Unit(benchmark::kMillisecond);

void BM_StrokePathStore(benchmark::State &state)
{
    Draw(state, true, true);
}
BENCHMARK(BM_StrokePathStore)->Unit(benchmark::kMillisecond);

void BM_StrokeCairoPaths(benchmark::State &state)
{
    Draw(state, true, false);
}
BENCHMARK(BM_StrokeCairoPaths)->Unit(benchmark::kMillisecond);

void BM_BuildPathStore(benchmark::State &state)
{
    for (auto _ : state)
        for (const Shape &t_shape : Shapes())
        {
            TQGPathRef t_path = nullptr;
            if (!TQGPathCreateMutable(t_path))
                abort();
            BuildOurs(t_path, t_shape);
            benchmark::DoNotOptimize(t_path);
            TQGPathRelease(t_path);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}
BENCHMARK(BM_BuildPathStore)->Unit(benchmark::kMillisecond);

// One canvas serves every pass, so the timing covers the path calls, the copy and its release, but
// no surface creation.
void BM_BuildCairoPaths(benchmark::State &state)
{
    Canvas t_canvas;
    for (auto _ : state)
        for (const Shape &t_shape : Shapes())
        {
            cairo_new_path(t_canvas.cr);
            BuildCairo(t_canvas.cr, t_shape);
            cairo_path_t *t_path = cairo_copy_path(t_canvas.cr);
            benchmark::DoNotOptimize(t_path);
            cairo_path_destroy(t_path);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
}
BENCHMARK(BM_BuildCairoPaths)->Unit(benchmark::kMillisecond);

}  // namespace
