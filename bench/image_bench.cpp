// Image processing on a 4-megapixel bitmap, each beside a baseline doing the
// same work: scaling to half and one and a half times at every quality and
// rotating 30 degrees against pixman with the same transform and filter; the
// stored run-length form against zlib's compress2 at level 1; dithered
// quantizing to 256 colours against sorting the pixel words.
#include <benchmark/benchmark.h>

#include <pixman.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/bench-pictures.h"
#include "bench/bench-support.h"
#include "engine/objects/image/formats/image-compressed.h"
#include "engine/objects/image/formats/image-palette.h"
#include "engine/objects/image/formats/image-transform.h"
#include "foundation/memory.h"

namespace
{

// Every benchmark reads one shared picture of 2048 x 2048 pixels, 16,777,216 bytes, which is built
// on first use and then kept. The pixman and zlib sides prepare their transforms, filters and
// buffers before the timed loop, while the engine sides hand everything to one call per iteration.
// In the scaling and rotating pairs the result is created and destroyed inside the loop, so
// allocation counts on both sides. A failed engine or zlib call aborts the process instead of
// leaving a time for work that was not done.
constexpr uint32_t kSide = 2048;

// A photo-like picture: smooth gradients with flat areas and some noise, so
// that both the run-length form and the palette have work to do.
TQImageBitmap *Picture()
{
    // The static is filled by the first call and kept until the process ends. Callers share the
    // one pointer, so they must neither destroy the bitmap nor change its pixels, or later
    // benchmarks would measure different input.
    static TQImageBitmap *s_bitmap = bench::MakeGradientPicture(kSide);
    return s_bitmap;
}

void OursScale(benchmark::State &state)
{
    uint32_t t_quality = uint32_t(state.range(0));
    // The percentage becomes a side in pixels: 2048 * 50 / 100 is 1024 and 2048 * 150 / 100 is
    // 3072. PixmanScale uses the same formula, so both sides produce equally large results.
    uint32_t t_side = uint32_t(kSide * state.range(1) / 100);
    for (auto _ : state)
    {
        TQImageBitmap *t_result = nullptr;
        if (!TQImageBitmapScale(Picture(), t_side, t_side, t_quality, t_result))
            abort();
        benchmark::DoNotOptimize(t_result->pixels);
        TQImageBitmapDestroy(t_result);
    }
}

pixman_image_t *Source()
{
    TQImageBitmap *t_bitmap = Picture();
    // The image wraps the bitmap's own memory without copying it. Dropping the last reference
    // therefore frees only the pixman object, and the shared picture stays usable. The stride is
    // given in bytes.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, int(kSide), int(kSide), t_bitmap->pixels, int(t_bitmap->stride));
}

// Sets the filter that matches a quality: nearest, bilinear, or a cubic
// separable convolution for the spline.
void SetFilter(pixman_image_t *image, uint32_t quality, double scale)
{
    if (quality == 1)
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    else if (quality == 2)
    {
        int t_count = 0;
        // Pixman samples from destination to source, so the filter needs the inverse scale in
        // 16.16 fixed point: halving gives 2.0, stored as 131072.
        pixman_fixed_t t_inverse = pixman_double_to_fixed(1.0 / scale);
        // The two 4s are subsample bits, which give 16 filter phases along each axis. The array
        // comes from malloc and belongs to this function.
        pixman_fixed_t *t_params = pixman_filter_create_separable_convolution(
            &t_count, t_inverse, t_inverse, PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_BOX,
            PIXMAN_KERNEL_BOX, 4, 4);
        pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, t_params, t_count);
        // Pixman keeps its own copy of the parameters, so the array can go as soon as the filter
        // is set.
        free(t_params);
    }
    else
        pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

void PixmanScale(benchmark::State &state)
{
    uint32_t t_quality = uint32_t(state.range(0));
    double t_scale = double(state.range(1)) / 100.0;
    int t_side = int(kSide * state.range(1) / 100);
    pixman_image_t *t_source = Source();
    pixman_transform_t t_transform;
    // The transform maps destination coordinates to source coordinates. At 150 percent each step
    // of one destination pixel moves two thirds of a source pixel, hence the reciprocal.
    pixman_transform_init_scale(&t_transform, pixman_double_to_fixed(1.0 / t_scale),
                                pixman_double_to_fixed(1.0 / t_scale));
    pixman_image_set_transform(t_source, &t_transform);
    SetFilter(t_source, t_quality, t_scale);
    for (auto _ : state)
    {
        // With null bits and a zero stride pixman allocates the pixels and works out the stride
        // itself, and the unref at the end of the iteration releases them.
        pixman_image_t *t_result = pixman_image_create_bits(PIXMAN_a8r8g8b8, t_side, t_side, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, t_source, nullptr, t_result, 0, 0, 0, 0, 0, 0, t_side, t_side);
        benchmark::DoNotOptimize(pixman_image_get_data(t_result));
        pixman_image_unref(t_result);
    }
    pixman_image_unref(t_source);
}

void OursRotate(benchmark::State &state)
{
    for (auto _ : state)
    {
        TQImageBitmap *t_result = nullptr;
        if (!TQImageBitmapRotate(Picture(), 30, true, 0, t_result))
            abort();
        benchmark::DoNotOptimize(t_result->pixels);
        TQImageBitmapDestroy(t_result);
    }
}

void PixmanRotate(benchmark::State &state)
{
    uint32_t t_width = 0, t_height = 0;
    // The destination takes the size the engine computes for the same angle, so both sides fill
    // the same number of pixels.
    TQImageRotatedSize(kSide, kSide, 30, t_width, t_height);
    pixman_image_t *t_source = Source();
    // Destination to source: about the centres, by -30 degrees.
    double t_radians = 30 * 3.141592653589793 / 180;
    pixman_f_transform_t t_float;
    // The three steps apply in the order written. The destination centre first moves to the
    // origin, the rotation leaves it there, and the last translation puts it at (1024, 1024), the
    // source centre. Another order would turn the picture about a corner.
    pixman_f_transform_init_translate(&t_float, -double(t_width) / 2, -double(t_height) / 2);
    pixman_f_transform_rotate(&t_float, nullptr, std::cos(t_radians), std::sin(t_radians));
    pixman_f_transform_translate(&t_float, nullptr, double(kSide) / 2, double(kSide) / 2);
    pixman_transform_t t_transform;
    pixman_transform_from_pixman_f_transform(&t_transform, &t_float);
    pixman_image_set_transform(t_source, &t_transform);
    // No repeat mode is set, so destination pixels that map outside the source read as
    // transparent.
    pixman_image_set_filter(t_source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state)
    {
        pixman_image_t *t_result =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, int(t_width), int(t_height), nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, t_source, nullptr, t_result, 0, 0, 0, 0, 0, 0, int(t_width),
                                 int(t_height));
        benchmark::DoNotOptimize(pixman_image_get_data(t_result));
        pixman_image_unref(t_result);
    }
    pixman_image_unref(t_source);
}

void OursCompress(benchmark::State &state)
{
    for (auto _ : state)
    {
        TQImageCompressed *t_record = nullptr;
        if (!TQImageCompressRLE(Picture(), t_record))
            abort();
        benchmark::DoNotOptimize(t_record->data);
        TQImageCompressedFree(t_record);
    }
    // The rate counts uncompressed pixel bytes, not the size of the record, so it can be compared
    // directly with ZlibCompress.
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void OursExpand(benchmark::State &state)
{
    // One record is made before the loop and read by each iteration, so only the expansion is
    // timed. It must stay alive until the loop ends.
    TQImageCompressed *t_record = nullptr;
    if (!TQImageCompressRLE(Picture(), t_record))
        abort();
    for (auto _ : state)
    {
        TQImageBitmap *t_bitmap = nullptr;
        if (!TQImageDecompressRLE(t_record, t_bitmap))
            abort();
        benchmark::DoNotOptimize(t_bitmap->pixels);
        TQImageBitmapDestroy(t_bitmap);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
    TQImageCompressedFree(t_record);
}

void ZlibCompress(benchmark::State &state)
{
    uLong t_size = uLong(kSide) * kSide * 4;
    // compressBound gives the worst-case packed size, so compress2 cannot run out of room even if
    // the pixels do not shrink.
    std::vector<Bytef> t_out(compressBound(t_size));
    for (auto _ : state)
    {
        // The length is both input and output: it goes in as the buffer's capacity and comes back
        // as the packed size. It has to be reset each time, or the next call would see a smaller
        // buffer.
        uLongf t_length = uLongf(t_out.size());
        // The pixels are read as one block of t_size bytes, which relies on rows that follow each
        // other without padding.
        if (compress2(t_out.data(), &t_length, reinterpret_cast<const Bytef *>(Picture()->pixels), t_size, 1) != Z_OK)
            abort();
        benchmark::DoNotOptimize(t_out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_size));
}

void ZlibExpand(benchmark::State &state)
{
    uLong t_size = uLong(kSide) * kSide * 4;
    std::vector<Bytef> t_packed(compressBound(t_size));
    // After compress2 this holds the real packed size, and uncompress must be given that and not
    // the size of the vector.
    uLongf t_packed_length = uLongf(t_packed.size());
    if (compress2(t_packed.data(), &t_packed_length, reinterpret_cast<const Bytef *>(Picture()->pixels), t_size, 1) !=
        Z_OK)
        abort();
    std::vector<Bytef> t_out(t_size);
    for (auto _ : state)
    {
        uLongf t_length = t_size;
        if (uncompress(t_out.data(), &t_length, t_packed.data(), t_packed_length) != Z_OK)
            abort();
        benchmark::DoNotOptimize(t_out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_size));
}

void OursQuantize(benchmark::State &state)
{
    TQImagePaletteSpec t_spec = {kTQImagePaletteOptimal, nullptr, 0, 256};
    for (auto _ : state)
    {
        TQImageIndexed *t_raster = nullptr;
        if (!TQImageQuantize(Picture(), t_spec, true, false, t_raster))
            abort();
        benchmark::DoNotOptimize(t_raster->pixels);
        TQImageIndexedFree(t_raster);
    }
}

void SortWords(benchmark::State &state)
{
    const uint32_t *t_pixels = Picture()->pixels;
    for (auto _ : state)
    {
        // Sorting works in place, so each iteration needs a fresh copy; otherwise all but the
        // first would sort words already in order. The copy is part of the measured time.
        std::vector<int32_t> t_words(t_pixels, t_pixels + size_t(kSide) * kSide);
        std::sort(t_words.begin(), t_words.end());
        benchmark::DoNotOptimize(t_words.data());
    }
}

}  // namespace

// Arguments: quality, then the new side in percent.
BENCHMARK(OursScale)->ArgsProduct({{0, 1, 2}, {50, 150}})->Unit(benchmark::kMillisecond);
// The product gives six runs, three qualities at two sizes, with the same arguments as OursScale
// so that the results line up.
BENCHMARK(PixmanScale)->ArgsProduct({{0, 1, 2}, {50, 150}})->Unit(benchmark::kMillisecond);
BENCHMARK(OursRotate)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanRotate)->Unit(benchmark::kMillisecond);
BENCHMARK(OursCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(OursExpand)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibExpand)->Unit(benchmark::kMillisecond);
BENCHMARK(OursQuantize)->Unit(benchmark::kMillisecond);
BENCHMARK(SortWords)->Unit(benchmark::kMillisecond);
