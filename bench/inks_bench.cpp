// Compositing a 1000 x 1000 layer with the ink combiners beside pixman doing
// the same work: source over, and the multiply and screen blends, at full and
// half opacity.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <vector>

#include "bench/bench-support.h"
#include "engine/render/inks.h"

namespace
{

// The ink combiners and pixman work on one shared pair of pixel arrays and composite the source
// into the destination in place, so the destination carries over from one iteration, and one
// benchmark, to the next. The benchmark argument is the opacity from 0 to 255, which the combiners
// take directly and pixman takes as a solid mask. Rates are reported in pixels.
constexpr int kSide = 1000;

// A premultiplied source with every alpha, over an opaque destination.
struct Pixels
{
    Pixels() : source(size_t(kSide) * kSide), destination(size_t(kSide) * kSide)
    {
        // A fixed seed makes the pixels the same in every run. The generator wraps modulo 2 to the
        // 32nd, as unsigned arithmetic does.
        uint32_t t_seed = 99;
        for (size_t i = 0; i < source.size(); i++)
        {
            t_seed = t_seed * 1103515245u + 12345u;
            uint32_t a = (t_seed >> 24) & 255;
            uint32_t c = (t_seed >> 8) & 255;
            // Premultiplied colours may not exceed alpha. With a = 128 and c = 200 this gives 100,
            // and the next line packs red 100, green 50 and blue 128 - 33 = 95, all within 128.
            c = c * a / 255;
            source[i] = (a << 24) | (c << 16) | ((c / 2) << 8) | (a - c / 3);
            destination[i] = 0xff000000u | (t_seed & 0x00ffffffu);
        }
    }
    std::vector<uint32_t> source;
    std::vector<uint32_t> destination;
};

Pixels &Shared()
{
    static Pixels s_pixels;
    return s_pixels;
}

void Ours(benchmark::State &state, uint8_t ink)
{
    Pixels &t_pixels = Shared();
    uint8_t t_opacity = uint8_t(state.range(0));
    for (auto _ : state)
    {
        kTQInkCombiners[ink](t_pixels.destination.data(), kSide * 4, t_pixels.source.data(), kSide * 4, kSide, kSide,
                             t_opacity);
        // Makes the compiler treat the written pixels as used, so the compositing cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void Pixman(benchmark::State &state, pixman_op_t op)
{
    Pixels &t_pixels = Shared();
    pixman_image_t *t_source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, t_pixels.source.data(),
                                                        kSide * 4);
    // The x format ignores the top byte, so pixman treats the destination as opaque.
    pixman_image_t *t_destination = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide,
                                                             t_pixels.destination.data(), kSide * 4);
    pixman_image_t *t_mask = nullptr;
    if (state.range(0) != 255)
    {
        // Multiplying by 257 widens 8 bits to 16 exactly: 255 would become 65535, and 128 becomes
        // 32896. At 255 no mask is made, so pixman composites without one.
        pixman_color_t t_alpha = {0, 0, 0, uint16_t(state.range(0) * 257)};
        t_mask = pixman_image_create_solid_fill(&t_alpha);
    }
    for (auto _ : state)
    {
        pixman_image_composite32(op, t_source, t_mask, t_destination, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    if (t_mask != nullptr)
        pixman_image_unref(t_mask);
    pixman_image_unref(t_source);
    pixman_image_unref(t_destination);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_InkSourceOver(benchmark::State &state)
{
    Ours(state, kTQInkSrcCopy);
}
void BM_PixmanOver(benchmark::State &state)
{
    Pixman(state, PIXMAN_OP_OVER);
}
void BM_InkMultiply(benchmark::State &state)
{
    Ours(state, 39);
}
void BM_PixmanMultiply(benchmark::State &state)
{
    Pixman(state, PIXMAN_OP_MULTIPLY);
}
void BM_InkScreen(benchmark::State &state)
{
    Ours(state, 40);
}
void BM_PixmanScreen(benchmark::State &state)
{
    Pixman(state, PIXMAN_OP_SCREEN);
}
void BM_InkSrcOr(benchmark::State &state)
{
    Ours(state, kTQInkSrcOr);
}

} // namespace

BENCHMARK(BM_InkSourceOver)->Arg(255)->Arg(128);
BENCHMARK(BM_PixmanOver)->Arg(255)->Arg(128);
BENCHMARK(BM_InkMultiply)->Arg(255)->Arg(128);
BENCHMARK(BM_PixmanMultiply)->Arg(255)->Arg(128);
BENCHMARK(BM_InkScreen)->Arg(255);
BENCHMARK(BM_PixmanScreen)->Arg(255);
// This ink runs without a pixman counterpart.
BENCHMARK(BM_InkSrcOr)->Arg(255)->Arg(128);
