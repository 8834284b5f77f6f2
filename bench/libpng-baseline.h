// The PNG baseline of the image benchmarks: libpng alone writing an opaque
// bitmap as 8-bit RGB with its default filters and compression.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"

#include <png.h>

#include <cstddef>

namespace bench
{

inline void LibpngWriteRGB(const TQImageBitmap *bitmap, png_rw_ptr write, void *io)
{
    png_structp t_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop t_info = png_create_info_struct(t_png);
    png_set_write_fn(t_png, io, write, [](png_structp) {});
    png_set_IHDR(t_png, t_info, bitmap->width, bitmap->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(t_png, t_info);
    png_set_filler(t_png, 0, PNG_FILLER_AFTER);
    png_set_bgr(t_png);
    for (uint32_t y = 0; y < bitmap->height; y++)
        png_write_row(t_png, reinterpret_cast<png_const_bytep>(bitmap->pixels + size_t(y) * bitmap->width));
    png_write_end(t_png, nullptr);
    png_destroy_write_struct(&t_png, &t_info);
}

}  // namespace bench
