// Frames per second redrawing 500 graphics off screen (rectangles, ovals,
// 20-point polygons, 50 of them with linear gradients) through the graphic
// objects and the engine's drawing context, beside Cairo drawing the same
// shapes directly.
#include "bench/card-bench-support.h"

#include "engine/objects/graphic/graphic.h"
#include "engine/render/graphics-context.h"
#include "engine/script/exec-context.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kGraphics = 500;
constexpr int kGradients = 50;
constexpr int kPolygonPoints = 20;

// One shape as both sides draw it: kind 0 rectangle, 1 oval, 2 polygon, 3
// rectangle with a gradient; a 64 × 48 box, a colour, a stroke of 1.
struct Shape
{
    int kind;
    int x, y, w, h;
    uint8_t red, green, blue;
    // Filled for polygons only; empty for the other kinds.
    std::vector<TQPoint> points;
};

const std::vector<Shape> &Shapes()
{
    static const std::vector<Shape> s_shapes = [] {
        std::vector<Shape> t_shapes;
        for (int i = 0; i < kGraphics; i++)
        {
            // Spread over the target by steps prime to its size.
            Shape t_shape;
            // The first 50 shapes get gradients; the other 450 cycle through the three plain
            // kinds, 150 of each.
            t_shape.kind = i < kGradients ? 3 : i % 3;
            t_shape.w = 64, t_shape.h = 48;
            // The remainders, below 960 and 720, keep the whole box inside the target: shape 3
            // lands at x = 1191 % 960 = 231 and y = 633. Neither coordinate repeats within 500
            // shapes, so no two boxes coincide.
            t_shape.x = (i * 397) % (kWidth - t_shape.w), t_shape.y = (i * 211) % (kHeight - t_shape.h);
            // The casts wrap at 256, which varies the colours: shape 5 gets red 265 - 256 = 9,
            // green 249 and blue 243.
            t_shape.red = uint8_t(i * 53), t_shape.green = uint8_t(i * 101), t_shape.blue = uint8_t(i * 151);
            if (t_shape.kind == 2)
                for (int p = 0; p < kPolygonPoints; p++)
                {
                    double t_angle = p * 6.283185307179586 / kPolygonPoints;
                    // Alternate points lie at 0.6 of the radius, so the polygon is a ten-pointed
                    // star. Radii of 31 and 23 about the centre (32, 24) keep it inside the 64 ×
                    // 48 box.
                    double t_radius = p % 2 == 0 ? 1.0 : 0.6;
                    t_shape.points.push_back(
                        TQPoint{int16_t(t_shape.x + 32 + int(31 * t_radius * std::cos(t_angle))),
                                int16_t(t_shape.y + 24 + int(23 * t_radius * std::sin(t_angle)))});
                }
            t_shapes.push_back(t_shape);
        }
        return t_shapes;
    }();
    return s_shapes;
}

void SetKey(TQGraphic *graphic, const char *key, const std::string &value)
{
    // A context of its own for each call, so the status checked below can only come from this
    // property.
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    TQExecValueSetValueRef(t_value, bench::MakeString(value));
    graphic->setGradientProperty(t_ctxt, false, bench::MakeName(key), t_value);
    if (t_ctxt.status == kTQExecStatusError)
        abort();
}

// The graphics on an open card of a stack that has no window.
struct World
{
    World()
    {
        // The call fills in stack as well, which the loop below needs for ids and for adding
        // controls.
        card = bench::MakeCardOfStack(kWidth, kHeight, stack);
        TQExecContext t_ctxt;
        for (const Shape &t_shape : Shapes())
        {
            TQGraphic *t_graphic = new TQGraphic;
            t_graphic->setId(stack->allocateObjectId());
            t_graphic->setOwner(card);
            stack->appendControl(t_graphic);
            card->addObject(t_graphic);
            t_graphic->setRect(TQRectangleMake(int16_t(t_shape.x), int16_t(t_shape.y), uint16_t(t_shape.w),
                                               uint16_t(t_shape.h)));
            // Kinds 0 and 3 are both rectangles here; kind 3 gets its gradient further down.
            t_graphic->setStyle(t_shape.kind == 1   ? kTQGraphicStyleOval
                                : t_shape.kind == 2 ? kTQGraphicStylePolygon
                                                    : kTQGraphicStyleRectangle);
            if (t_shape.kind == 2 &&
                !t_graphic->setPointsWithCheck(t_ctxt, t_shape.points.data(), uindex_t(t_shape.points.size()), false))
                abort();
            // Multiplying by 257 stretches 8 bits to 16 exactly: 0 stays 0 and 255 becomes 65535.
            TQObjectColor t_color{uint16_t(t_shape.red * 257), uint16_t(t_shape.green * 257),
                                  uint16_t(t_shape.blue * 257)};
            // The shape's colour goes to index 1 and black to index 0, to match the fill and
            // stroke colours of the Cairo side.
            if (!t_graphic->setColor(1, t_color, nullptr) || !t_graphic->setColor(0, TQObjectColor{0, 0, 0}, nullptr) ||
                !t_graphic->setFilled(t_ctxt, true))
                abort();
            if (t_shape.kind == 3)
            {
                // One stop to a line, offset first and then the colour: shape 1 gives "0,0,0,0"
                // and "1,53,101,151". These are the same two stops the Cairo pattern gets, black
                // at the left and the shape's colour at the right.
                SetKey(t_graphic, "ramp", "0,0,0,0\n1," + std::to_string(t_shape.red) + "," +
                                              std::to_string(t_shape.green) + "," + std::to_string(t_shape.blue));
                // The axis runs level across the box from its left edge to its right, 64 pixels,
                // as the Cairo pattern does; "via" lies straight below "from", at right angles to
                // that axis.
                SetKey(t_graphic, "from", std::to_string(t_shape.x) + "," + std::to_string(t_shape.y + 24));
                SetKey(t_graphic, "to", std::to_string(t_shape.x + 64) + "," + std::to_string(t_shape.y + 24));
                SetKey(t_graphic, "via", std::to_string(t_shape.x) + "," + std::to_string(t_shape.y + 48));
            }
            graphics.push_back(t_graphic);
        }
    }
    TQStack *stack = nullptr;
    TQCard *card = nullptr;
    std::vector<TQGraphic *> graphics;
};

World &TheWorld()
{
    // Held by a pointer that is never deleted, so no destructor for the stack and its objects runs
    // at program exit.
    static World *s_world = new World;
    return *s_world;
}

void GraphicsThroughObjects(benchmark::State &state)
{
    World &t_world = TheWorld();
    // Made once, outside the timing; each frame is drawn over the one before without clearing, as
    // on the Cairo side.
    TQGraphicsContext t_context(kWidth, kHeight, true);
    TQRectangle t_all = TQRectangleMake(0, 0, kWidth, kHeight);
    for (auto _ : state)
    {
        // The graphics are in the order of Shapes(), so overlapping shapes cover one another just
        // as in the baseline.
        for (TQGraphic *t_graphic : t_world.graphics)
            t_graphic->draw(&t_context, t_all, false, false);
    }
    // One iteration is one frame, so the iteration count as a rate is frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(GraphicsThroughObjects)->Unit(benchmark::kMillisecond);

// The baseline: the same shapes, colours, stroke and gradients straight
// into a Cairo image surface.
void GraphicsThroughCairo(benchmark::State &state)
{
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t *cr = cairo_create(t_surface);
    cairo_set_line_width(cr, 1);
    for (auto _ : state)
    {
        for (const Shape &t_shape : Shapes())
        {
            // With a line width of 1, the half-pixel shift puts the stroke on whole pixels instead
            // of across two. A box at x = 231 has its outline centred on 231.5 and 294.5, so it
            // covers 231 to 295, the full 64 pixels.
            double x = t_shape.x + 0.5, y = t_shape.y + 0.5, w = t_shape.w - 1, h = t_shape.h - 1;
            switch (t_shape.kind)
            {
            case 1:
                // The scale turns the unit circle into an ellipse, and it must be undone before
                // the stroke or the line width would be scaled too. The path survives the restore,
                // as it is not part of the saved state.
                cairo_save(cr);
                cairo_translate(cr, x + w / 2, y + h / 2);
                cairo_scale(cr, w / 2, h / 2);
                cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
                cairo_restore(cr);
                break;
            case 2:
                cairo_move_to(cr, t_shape.points[0].x, t_shape.points[0].y);
                for (const TQPoint &t_point : t_shape.points)
                    cairo_line_to(cr, t_point.x, t_point.y);
                cairo_close_path(cr);
                break;
            default:
                cairo_rectangle(cr, x, y, w, h);
                break;
            }
            cairo_pattern_t *t_gradient = nullptr;
            if (t_shape.kind == 3)
            {
                // Only x varies along the axis, so the y values can both be 0 wherever the box
                // lies.
                t_gradient = cairo_pattern_create_linear(t_shape.x, 0, t_shape.x + 64, 0);
                cairo_pattern_add_color_stop_rgb(t_gradient, 0, 0, 0, 0);
                cairo_pattern_add_color_stop_rgb(t_gradient, 1, t_shape.red / 255.0, t_shape.green / 255.0,
                                                 t_shape.blue / 255.0);
                cairo_set_source(cr, t_gradient);
            }
            else
                cairo_set_source_rgb(cr, t_shape.red / 255.0, t_shape.green / 255.0, t_shape.blue / 255.0);
            // The plain fill would clear the path; it is kept for the outline, and cairo_stroke
            // then clears it so that the next shape starts with an empty one.
            cairo_fill_preserve(cr);
            // This drops only the reference held here; the context keeps its own until the black
            // source below replaces it.
            if (t_gradient != nullptr)
                cairo_pattern_destroy(t_gradient);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    cairo_destroy(cr);
    cairo_surface_destroy(t_surface);
}
BENCHMARK(GraphicsThroughCairo)->Unit(benchmark::kMillisecond);

}  // namespace
