// Exporting a 1024 x 1024 picture as PNG data the way "export ... as png"
// does (encoder, memory file, data value), beside libpng alone writing the
// same pixels into a growing buffer.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdlib>
#include <vector>

#include "bench/bench-pictures.h"
#include "bench/bench-support.h"
#include "bench/libpng-baseline.h"
#include "engine/exec/image-operations.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-raster.h"

namespace
{

// Both sides encode the same shared picture and build their complete output again in every
// iteration, so the cost of growing and freeing the output is included. The engine side ends with
// a data value that it must release, and the libpng side collects its bytes in a vector through a
// write callback.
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
        // The encoder hands over a reference in t_data; without this release every iteration would
        // leave another encoded picture in memory.
        TQValueRelease(t_data);
    }
}

void Append(png_structp png, png_bytep bytes, size_t count)
{
    // The io pointer is the vector given to LibpngWriteRGB along with this callback.
    auto *t_out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    t_out->insert(t_out->end(), bytes, bytes + count);
}

void LibpngToBuffer(benchmark::State &state)
{
    const TQImageBitmap *t_bitmap = Picture();
    for (auto _ : state)
    {
        // A new, empty vector each time makes every iteration pay for the reallocations of a
        // growing buffer.
        std::vector<uint8_t> t_out;
        bench::LibpngWriteRGB(t_bitmap, Append, &t_out);
        benchmark::DoNotOptimize(t_out.data());
    }
}

}  // namespace

BENCHMARK(OursExportToData)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngToBuffer)->Unit(benchmark::kMillisecond);
