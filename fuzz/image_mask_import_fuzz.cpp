// Image import from outside bytes with a mask file beside the picture, as
// "import paint from file ... with mask ..." reads them, and palette text
// (one colour a line) that the imported picture is then quantized to, as an
// export with a palette does. Whatever the bytes, the import fails cleanly or
// gives a record or a bitmap; a palette that parses gives every pixel an
// index within the colours or the transparent one.
//
// Input: the picture's length (two bytes, big-endian) and bytes, the mask's
// length and bytes, a byte of options (bit 0: dither, bit 1: keep
// transparency), then the palette text.
#include "fuzz/fuzz-support.h"
#include "fuzz/image-fuzz.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-compressed.h"
#include "engine/objects/image/formats/image-palette.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/runtime/file-handles.h"

using fuzz::Check;

namespace
{

TQFileHandle *Stream(const std::string &bytes)
{
    TQFileHandle *t_stream = TQMemoryFileHandleCreateWithData(reinterpret_cast<const uint8_t *>(bytes.data()),
                                                              uint32_t(bytes.size()));
    Check(t_stream != nullptr, "stream not made");
    return t_stream;
}

void CheckQuantized(const TQImageBitmap *bitmap, const std::string &text, uint8_t options)
{
    TQStringRef t_text = fuzz::Text(text, true);
    uint32_t t_count = 0;
    TQColor *t_colors = nullptr;
    if (TQImagePaletteParseLines(t_text, t_count, t_colors))
    {
        // As the export command asks: every colour the palette gives.
        TQImagePaletteSpec t_spec = {kTQImagePaletteGiven, t_colors, t_count, t_count};
        TQImageIndexed *t_raster = nullptr;
        if (TQImageQuantize(bitmap, t_spec, (options & 1) != 0, (options & 2) != 0, t_raster))
        {
            Check(t_raster->width == bitmap->width && t_raster->height == bitmap->height, "raster of another size");
            Check(t_raster->colorCount <= 256, "more than 256 colours");
            for (uint32_t y = 0; y < t_raster->height; y++)
                for (uint32_t x = 0; x < t_raster->width; x++)
                {
                    uint8_t t_index = t_raster->pixels[size_t(y) * t_raster->stride + x];
                    Check(t_index < t_raster->colorCount || t_index == t_raster->transparentIndex,
                          "a pixel beyond the palette");
                }
            TQImageIndexedFree(t_raster);
        }
        TQMemoryFreeArray(t_colors);
    }
    else
        Check(t_colors == nullptr, "a failed parse kept colours");
    TQValueRelease(t_text);
    TQErrorReset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("image_mask_import_fuzz", size, 1 << 16))
        return 0;
    fuzz::BeginImages();
    fuzz::Input t_input(data, size);
    std::string t_picture = fuzz::Block(t_input), t_mask = fuzz::Block(t_input);
    uint8_t t_options = t_input.Byte();
    std::string t_palette = t_input.Rest();

    TQFileHandle *t_stream = Stream(t_picture);
    TQFileHandle *t_mask_stream = Stream(t_mask);
    int32_t t_hot_x = 0, t_hot_y = 0;
    TQStringRef t_name = nullptr;
    TQImageCompressed *t_record = nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    bool t_imported =
        TQImageImportFromStream(t_stream, t_mask_stream, t_hot_x, t_hot_y, t_name, t_record, t_bitmap);
    t_stream->close();
    t_mask_stream->close();
    Check(t_name != nullptr, "no name");
    if (t_imported)
    {
        Check((t_record == nullptr) != (t_bitmap == nullptr), "not exactly one of a record and a bitmap");
        if (t_bitmap != nullptr)
            CheckQuantized(t_bitmap, t_palette, t_options);
    }
    else
        Check(t_record == nullptr && t_bitmap == nullptr, "a failed import kept a picture");
    TQImageCompressedFree(t_record);
    TQImageBitmapDestroy(t_bitmap);
    TQValueRelease(t_name);
    TQErrorReset();
    return fuzz::Finish();
}
