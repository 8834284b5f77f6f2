// Exporting a 1024 x 1024 picture as PNG data the way "export ... as png"
// does (encoder, memory file, data value), beside libpng alone writing the
// same pixels into a growing buffer.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdlib>
#include <vector>

#include "bench/bench-pictures.h"
#include "bench/bench-support.h"
#include "engine/exec/image-operations.h"
#include "engine/objects/image/image-bitmap.h"
#include "engine/objects/image/image-raster.h"

namespace
{

constexpr uint32_t kSide = 1024;

const TQImageBitmap *Picture()
{
    static TQImageBitmap *s_bitmap = bench::MakeGradientPicture(kSide);
    return s_bitmap;
}

void OursExportToData(benchmark::State &state)
{
    const TQImageBitmap *t_bitmap = Picture();
    TQImageMetadata t_metadata{};
    TQImagePaletteSpec *t_palette = nullptr;
    for (auto _ : state)
    {
        TQDataRef t_data = nullptr, t_mask = nullptr;
        if (!TQInterfaceEncodeBitmap(t_bitmap, kTQImageExportPNG, t_palette, true, t_metadata, false, t_data,
                                     t_mask))
            abort();
        benchmark::DoNotOptimize(t_data);
        TQValueRelease(t_data);
    }
}

void Append(png_structp png, png_bytep bytes, size_t count)
{
    auto *t_out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    t_out->insert(t_out->end(), bytes, bytes + count);
}

void Flush(png_structp) {}

void LibpngToBuffer(benchmark::State &state)
{
    const TQImageBitmap *t_bitmap = Picture();
    for (auto _ : state)
    {
        std::vector<uint8_t> t_out;
        png_structp t_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop t_info = png_create_info_struct(t_png);
        png_set_write_fn(t_png, &t_out, Append, Flush);
        png_set_IHDR(t_png, t_info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(t_png, t_info);
        png_set_filler(t_png, 0, PNG_FILLER_AFTER);
        png_set_bgr(t_png);
        for (uint32_t y = 0; y < kSide; y++)
            png_write_row(t_png, reinterpret_cast<png_const_bytep>(t_bitmap->pixels + size_t(y) * kSide));
        png_write_end(t_png, nullptr);
        png_destroy_write_struct(&t_png, &t_info);
        benchmark::DoNotOptimize(t_out.data());
    }
}

}  // namespace

BENCHMARK(OursExportToData)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngToBuffer)->Unit(benchmark::kMillisecond);
