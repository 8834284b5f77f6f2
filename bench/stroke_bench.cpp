// Dashed strokes, whose work is bounded by their dashes times their width in
// device pixels, each beside the same stroke undashed:
// - a compiled drawing of 65 bytes (found by the drawing fuzzer) that strokes
//   a circle of radius 524288 with a pen 3e32 wide, round caps and dashes of
//   5: past the bound it is stroked solid, where Cairo once took most of a
//   minute over its dashes;
// - round-capped dashes around a circle whose pen covers a 256 × 256 target,
//   just within the bound: about the most a dashed stroke may cost.
#include "bench-support.h"

#include "graphics/context.h"
#include "graphics/vector-drawing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

const bool s_graphics_started = [] {
    if (!TQGraphicsInitialize())
        abort();
    return true;
}();

void PutWord(std::vector<uint8_t> &x_bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        x_bytes.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> Drawing(const std::vector<float> &floats, const std::vector<uint8_t> &ops)
{
    std::vector<uint8_t> t_bytes = {'K', 'X', 'D', 0};
    for (float t_value : {10.0f, 10.0f})
    {
        uint32_t t_bits;
        memcpy(&t_bits, &t_value, 4);
        PutWord(t_bytes, t_bits);
    }
    PutWord(t_bytes, uint32_t(floats.size()));
    for (float t_value : floats)
    {
        uint32_t t_bits;
        memcpy(&t_bits, &t_value, 4);
        PutWord(t_bytes, t_bits);
    }
    PutWord(t_bytes, uint32_t(ops.size()));
    t_bytes.insert(t_bytes.end(), ops.begin(), ops.end());
    return t_bytes;
}

// Drawn as the drawing fuzzer draws: into 16 × 16 pixels, 10 × 10 units onto
// (1, 2, 14, 12).
void RenderDrawing(benchmark::State &state, const std::vector<uint8_t> &bytes)
{
    TQGContext *t_context = nullptr;
    if (!TQGContextCreate(16, 16, true, t_context))
        abort();
    for (auto _ : state)
        TQGDrawingRender(t_context, bytes.data(), uindex_t(bytes.size()), TQGRectangle{0, 0, 10, 10},
                         TQGRectangle{1, 2, 14, 12}, nullptr);
    TQGContextRelease(t_context);
}

// Black stroke, dashes [5], width 3e32, round caps, circle (5, 5, 524288).
void BM_DrawingWideDashedCircle(benchmark::State &state)
{
    RenderDrawing(state, Drawing({0, 0, 0, 1, 5, 3e32f, 5, 5, 524288}, {5, 1, 10, 1, 7, 9, 1, 15, 0}));
}
BENCHMARK(BM_DrawingWideDashedCircle)->Unit(benchmark::kMicrosecond);

// The baseline: the same drawing with no dashes.
void BM_DrawingWideSolidCircle(benchmark::State &state)
{
    RenderDrawing(state, Drawing({0, 0, 0, 1, 3e32f, 5, 5, 524288}, {5, 1, 10, 0, 7, 9, 1, 15, 0}));
}
BENCHMARK(BM_DrawingWideSolidCircle)->Unit(benchmark::kMicrosecond);

// A circle through the middle of a 256 × 256 target whose round-capped pen
// (range 1, device pixels) reaches the centre, with range 0 dashes (none
// when 0) of equal on and off lengths.
void StrokeCircle(benchmark::State &state)
{
    double t_dashes = double(state.range(0));
    float t_width = float(state.range(1));
    TQGContext *t_context = nullptr;
    if (!TQGContextCreate(256, 256, true, t_context))
        abort();
    TQGContextSetStrokeRGBAColor(t_context, 0, 0, 0, 1);
    TQGContextSetStrokeWidth(t_context, t_width);
    TQGContextSetStrokeCapStyle(t_context, kTQGCapStyleRound);
    float t_radius = std::max(t_width / 2.0f, 100.0f);
    float t_length = float(M_PI * t_radius / t_dashes);
    const float t_lengths[] = {t_length, t_length};
    if (t_dashes > 0)
        TQGContextSetStrokeDashes(t_context, 0, t_lengths, 2);
    for (auto _ : state)
    {
        TQGContextAddEllipse(t_context, TQGPoint{128, 128}, TQGSize{t_radius, t_radius}, 0);
        TQGContextStroke(t_context);
    }
    TQGContextRelease(t_context);
}

// Dashes times width just within the bound (kTQGDashWorkLimit, 10^7).
void BM_StrokeDashedAtTheBound(benchmark::State &state)
{
    StrokeCircle(state);
}
BENCHMARK(BM_StrokeDashedAtTheBound)
    ->Args({90000, 100})
    ->Args({9000, 1000})
    ->Args({900, 10000})
    ->Unit(benchmark::kMillisecond);

// The baseline: the same circles solid.
void BM_StrokeSolid(benchmark::State &state)
{
    StrokeCircle(state);
}
BENCHMARK(BM_StrokeSolid)->Args({0, 100})->Args({0, 1000})->Args({0, 10000})->Unit(benchmark::kMillisecond);

}  // namespace
