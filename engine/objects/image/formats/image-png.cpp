// PNG through libpng: the reader with its colour management, and the writers
// of bitmaps and indexed rasters.
//
// libpng reports errors by a long jump. Every setjmp region is a plain
// function whose locals are plain data, so no jump crosses a destructor; what
// it made travels in a record the caller frees.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <new>

using namespace image_format;

namespace
{

// Decodes PNG data into 32-bit bitmaps and encodes bitmaps or palette rasters as PNG, with libpng
// reaching the bytes through stream and memory callbacks. A load takes two steps on one libpng
// reader held by the loader: the header step creates it and reads up to the image data, then the
// frame step sets the pixel conversions and reads the rows, so the order is fixed. Writing a
// bitmap tries the palette form first and falls back to full colour. A separate probe takes just
// the size from bytes in memory, without decoding pixels.
void ReadFromStream(png_structp png, png_bytep bytes, size_t count)
{
    TQFileHandle *t_stream = static_cast<TQFileHandle *>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp of the region now running, so a short read
    // ends the whole libpng call. Each region therefore has to arm its own setjmp before it reads.
    if (!ReadExact(t_stream, bytes, uindex_t(count)))
        png_error(png, "pnglib read error");
}

// Serves as libpng's I/O pointer during a write. The running total becomes the caller's byte count
// only when the whole write succeeds.
struct WriteRecord
{
    TQFileHandle *stream;
    uint32_t byteCount;
};

void WriteToStream(png_structp png, png_bytep bytes, size_t count)
{
    WriteRecord *t_record = static_cast<WriteRecord *>(png_get_io_ptr(png));
    if (!Write(t_record->stream, bytes, uindex_t(count)))
        png_error(png, "pnglib write error");
    t_record->byteCount += uint32_t(count);
}

// The callback must be given although it does nothing: with a null one libpng installs its
// default, which treats the I/O pointer as a C FILE, and here that pointer is a WriteRecord.
void FlushNothing(png_structp) {}

struct MemoryCursor
{
    const uint8_t *bytes;
    size_t length;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep bytes, size_t count)
{
    MemoryCursor *t_cursor = static_cast<MemoryCursor *>(png_get_io_ptr(png));
    // Subtracting keeps the test free of overflow, as position never passes length. With length 33
    // and position 8, a request for 25 bytes is met and one for 26 is an error.
    if (count > t_cursor->length - t_cursor->position)
        png_error(png, "pnglib read error");
    memcpy(bytes, t_cursor->bytes + t_cursor->position, count);
    t_cursor->position += count;
}

// Ancillary chunks (profiles, text) stay small; the image data is not held
// in one chunk allocation. libpng only warns about a chunk beyond that limit
// and then allocates its declared length anyway: the chunks nothing here
// reads are passed over in small pieces instead, whatever length they claim.
void LimitChunks(png_structp png)
{
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    // Seven names of five bytes each, four letters and a NUL, the last NUL being the literal's
    // own. The count in the call below must change together with this list.
    static const png_byte kUnread[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnread, 7);
}

// Every side a file may give: larger ones are refused by libpng itself.
void LimitSizes(png_structp png)
{
    png_set_user_limits(png, kTQImageMaximumSide, kTQImageMaximumSide);
    LimitChunks(png);
}

// Kept by PNGLoader from loadHeader until its destructor. info takes the chunks before the image
// data, endInfo those after it.
struct ReadState
{
    png_structp png;
    png_infop info;
    png_infop endInfo;
    TQFileHandle *stream;
};

struct HeaderResult
{
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    TQImageMetadata metadata;
};

// Leaves the reader placed at the image data, where ReadFrameJumping goes on. After a jump
// r_result may be partly filled, so it counts only when true is returned.
bool ReadHeaderJumping(ReadState *state, HeaderResult *r_result)
{
    if (setjmp(png_jmpbuf(state->png)))
        return false;
    png_set_read_fn(state->png, state->stream, ReadFromStream);
    png_read_info(state->png, state->info);
    int t_interlace, t_compression, t_filter;
    png_get_IHDR(state->png, state->info, &r_result->width, &r_result->height, &r_result->bitDepth,
                 &r_result->colorType, &t_interlace, &t_compression, &t_filter);
    r_result->metadata = {};
    png_uint_32 t_x, t_y;
    int t_unit;
    // With an unknown unit the two numbers give only a pixel aspect ratio, so no density is taken
    // from them.
    if (png_get_pHYs(state->png, state->info, &t_x, &t_y, &t_unit) != 0 && t_unit != PNG_RESOLUTION_UNKNOWN)
    {
        r_result->metadata.flags = kTQImageMetadataHasDensity;
        // Dots per metre become whole dots per inch: 2835 * 0.0254 = 72.009, plus 0.5 and floored,
        // gives 72. Only the horizontal value is used.
        r_result->metadata.density = floor(t_x * 0.0254 + 0.5);
    }
    return true;
}

// transform sits here and not in a local, so that loadFrames can still release it when a later row
// read jumps out.
struct FrameState
{
    ReadState *read;
    TQImageBitmap *bitmap;
    TQColorTransform *transform;
};

// The colour space of the file, first match wins, as the driver accepts it.
TQColorTransform *TransformForFile(png_structp png, png_infop info)
{
    png_charp t_name;
    int t_compression;
    png_bytep t_profile;
    png_uint_32 t_profile_length;
    // The profile bytes stay the property of libpng's info record. A profile that yields no
    // transform is no error: the search goes on with sRGB and then the calibrated values.
    if (png_get_iCCP(png, info, &t_name, &t_compression, &t_profile, &t_profile_length) != 0)
    {
        TQColorSpaceInfo t_info = {};
        t_info.kind = TQColorSpaceInfo::kICCProfile;
        t_info.profile = t_profile;
        t_info.profile_size = t_profile_length;
        if (TQColorTransform *t_transform = CreateColorTransform(t_info))
            return t_transform;
    }
    int t_intent;
    if (png_get_sRGB(png, info, &t_intent) != 0)
    {
        TQColorSpaceInfo t_info = {};
        t_info.kind = TQColorSpaceInfo::kSRGB;
        t_info.intent = uint32_t(t_intent);
        if (TQColorTransform *t_transform = CreateColorTransform(t_info))
            return t_transform;
    }
    double t_gamma;
    TQColorSpaceInfo t_info = {};
    // Both chunks are needed. With gAMA alone the result is null, and ReadFrameJumping leaves the
    // gamma to libpng.
    if (png_get_cHRM(png, info, &t_info.white_x, &t_info.white_y, &t_info.red_x, &t_info.red_y, &t_info.green_x,
                     &t_info.green_y, &t_info.blue_x, &t_info.blue_y) != 0 &&
        png_get_gAMA(png, info, &t_gamma) != 0)
    {
        t_info.kind = TQColorSpaceInfo::kCalibrated;
        t_info.gamma = t_gamma;
        return CreateColorTransform(t_info);
    }
    return nullptr;
}

// Brings every PNG colour type to four bytes a pixel, written straight into the bitmap's rows. The
// conversions must be set before the first row is read. On false the bitmap may be partly filled
// and a transform may exist; both are left to loadFrames.
bool ReadFrameJumping(FrameState *state)
{
    png_structp t_png = state->read->png;
    png_infop t_info = state->read->info;
    if (setjmp(png_jmpbuf(t_png)))
        return false;
    TQImageBitmap *t_bitmap = state->bitmap;
    int t_passes = png_set_interlace_handling(t_png);
    int t_color_type = png_get_color_type(t_png, t_info);
    if (t_color_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(t_png);
    if (t_color_type == PNG_COLOR_TYPE_GRAY || t_color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(t_png);
    // A tRNS chunk becomes an alpha channel. A file with neither that nor alpha of its own gets a
    // filler byte of 0xFF after the colour, so its pixels are four bytes too and read as opaque.
    if (png_get_valid(t_png, t_info, PNG_INFO_tRNS) != 0)
    {
        png_set_tRNS_to_alpha(t_png);
        t_bitmap->hasTransparency = true;
    }
    else if ((t_color_type & PNG_COLOR_MASK_ALPHA) != 0)
    {
        t_bitmap->hasTransparency = true;
        t_bitmap->hasPartialAlpha = true;
    }
    else
        png_set_filler(t_png, 0xFF, PNG_FILLER_AFTER);
    png_set_strip_16(t_png);
    // The pixel word is blue-low in memory.
    png_set_bgr(t_png);

    state->transform = TransformForFile(t_png, t_info);
    // libpng corrects the gamma only when there is no transform; doing both would correct the
    // colours twice. A file without gAMA counts as 0.45, about 1 / 2.2.
    if (state->transform == nullptr)
    {
        double t_file_gamma;
        if (png_get_gAMA(t_png, t_info, &t_file_gamma) == 0)
            t_file_gamma = 0.45;
        png_set_gamma(t_png, g_screengamma, t_file_gamma);
    }

    // An interlaced file takes seven passes, each adding pixels to the same rows, so every pass
    // must get the buffer the last one left. Other files take one pass.
    for (int t_pass = 0; t_pass < t_passes; t_pass++)
        for (uint32_t y = 0; y < t_bitmap->height; y++)
            png_read_row(t_png, reinterpret_cast<png_bytep>(RowOf(t_bitmap, y)), nullptr);
    // Reads on through the closing chunks, so a stream cut short after the last row still fails
    // the load.
    png_read_end(t_png, state->read->endInfo);
    return true;
}

class PNGLoader : public TQImageLoader
{
public:
    explicit PNGLoader(TQFileHandle *stream) : TQImageLoader(stream) {}
    ~PNGLoader() override
    {
        // Also cleans up after a loadHeader that failed halfway, which is why that method returns
        // without freeing anything. The info records may still be null then, which libpng accepts.
        if (m_state.png != nullptr)
            png_destroy_read_struct(&m_state.png, &m_state.info, &m_state.endInfo);
    }
    uint32_t getFormat() override { return kTQImageFormatPNG; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        m_state.stream = getStream();
        m_state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (m_state.png == nullptr)
            return false;
        LimitSizes(m_state.png);
        m_state.info = png_create_info_struct(m_state.png);
        m_state.endInfo = png_create_info_struct(m_state.png);
        if (m_state.info == nullptr || m_state.endInfo == nullptr)
            return false;
        HeaderResult t_result;
        // t_result starts without values, so its size may be looked at only after
        // ReadHeaderJumping has returned true.
        if (!ReadHeaderJumping(&m_state, &t_result) || !SizeIsAcceptable(t_result.width, t_result.height))
            return false;
        r_width = t_result.width;
        r_height = t_result.height;
        r_hot_x = r_hot_y = 0;
        r_frame_count = 1;
        r_metadata = t_result.metadata;
        return true;
    }

    // Needs a loadHeader that succeeded, as it goes on with the same reader and info records.
    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        FrameState t_state = {&m_state, nullptr, nullptr};
        uint32_t t_width, t_height;
        if (!getGeometry(t_width, t_height) || !TQImageBitmapCreateCleared(t_width, t_height, t_state.bitmap))
            return false;
        t_state.bitmap->hasTransparency = t_state.bitmap->hasPartialAlpha = false;
        bool t_ok = ReadFrameJumping(&t_state);
        // A transform that fails does not fail the load: the result is dropped and the bitmap is
        // still returned.
        if (t_ok && t_state.transform != nullptr)
            (void)TQImageBitmapApplyColorTransform(t_state.transform, t_state.bitmap);
        ReleaseColorTransform(t_state.transform);
        if (!t_ok)
        {
            TQImageBitmapDestroy(t_state.bitmap);
            return false;
        }
        return MakeSingleFrame(t_state.bitmap, r_frames, r_count);
    }

private:
    ReadState m_state = {};
};

struct WriteState
{
    png_structp png;
    png_infop info;
    WriteRecord record;
};

void SetDensity(png_structp png, png_infop info, const TQImageMetadata *metadata)
{
    // Written as a negated comparison so that a NaN density is turned away too.
    if (metadata == nullptr || (metadata->flags & kTQImageMetadataHasDensity) == 0 || !(metadata->density > 0))
        return;
    double t_per_metre = metadata->density / 0.0254;
    // Keeps the conversion to 32 bits in range; infinity stops here as well.
    if (!(t_per_metre < 4294967295.0))
        return;
    // The fraction is cut off: 72 / 0.0254 = 2834.6 becomes 2834. Read back, 2834 * 0.0254 =
    // 71.98, which ReadHeaderJumping rounds to 72 again.
    png_uint_32 t_value = png_uint_32(t_per_metre);
    png_set_pHYs(png, info, t_value, t_value, PNG_RESOLUTION_METER);
}

// The file gamma is the inverse of the screen's: 2.2 gives about 0.4545. A setting of zero or less
// counts as 2.2, which also avoids a division by zero.
double WriterGamma()
{
    return g_screengamma > 0 ? 1.0 / g_screengamma : 1.0 / 2.2;
}

bool WriteBitmapJumping(WriteState *state, const TQImageBitmap *bitmap, const TQImageMetadata *metadata)
{
    if (setjmp(png_jmpbuf(state->png)))
        return false;
    png_set_write_fn(state->png, &state->record, WriteToStream, FlushNothing);
    // This flag alone decides whether alpha is stored. When it is false, the fourth byte of each
    // pixel is dropped, whatever it holds.
    bool t_alpha = bitmap->hasTransparency;
    png_set_IHDR(state->png, state->info, bitmap->width, bitmap->height, 8,
                 t_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_gAMA(state->png, state->info, WriterGamma());
    SetDensity(state->png, state->info, metadata);
    png_write_info(state->png, state->info);
    // On writing, a filler works the other way round than on reading: libpng skips the extra byte
    // of each pixel.
    if (!t_alpha)
        png_set_filler(state->png, 0, PNG_FILLER_AFTER);
    png_set_bgr(state->png);
    for (uint32_t y = 0; y < bitmap->height; y++)
        png_write_row(state->png, reinterpret_cast<png_const_bytep>(RowOf(bitmap, y)));
    png_write_end(state->png, nullptr);
    return true;
}

bool WriteIndexedJumping(WriteState *state, const TQImageIndexed *raster, const TQImageMetadata *metadata)
{
    if (setjmp(png_jmpbuf(state->png)))
        return false;
    png_set_write_fn(state->png, &state->record, WriteToStream, FlushNothing);
    png_set_IHDR(state->png, state->info, raster->width, raster->height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_gAMA(state->png, state->info, WriterGamma());
    SetDensity(state->png, state->info, metadata);
    png_color t_palette[256];
    uint32_t t_count = raster->colorCount > 256 ? 256 : raster->colorCount;
    for (uint32_t i = 0; i < t_count; i++)
    {
        t_palette[i].red = png_byte(raster->colors[i].red >> 8);
        t_palette[i].green = png_byte(raster->colors[i].green >> 8);
        t_palette[i].blue = png_byte(raster->colors[i].blue >> 8);
    }
    png_set_PLTE(state->png, state->info, t_palette, int(t_count));
    png_byte t_alpha[256];
    // An index outside the palette means no transparency and writes no tRNS chunk. With 4 colours
    // and index 2 the alpha table is 255, 255, 0, 255. It has to be set before png_write_info.
    if (raster->transparentIndex < t_count)
    {
        memset(t_alpha, 255, t_count);
        t_alpha[raster->transparentIndex] = 0;
        png_set_tRNS(state->png, state->info, t_alpha, int(t_count), nullptr);
    }
    png_write_info(state->png, state->info);
    for (uint32_t y = 0; y < raster->height; y++)
        png_write_row(state->png, raster->pixels + size_t(y) * raster->stride);
    png_write_end(state->png, nullptr);
    return true;
}

// On true the caller must destroy both libpng records; on false nothing is left to free. Clearing
// the state also starts the byte count at 0.
bool BeginWrite(WriteState &r_state, TQFileHandle *stream)
{
    r_state = {};
    r_state.record.stream = stream;
    r_state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (r_state.png == nullptr)
        return false;
    r_state.info = png_create_info_struct(r_state.png);
    if (r_state.info == nullptr)
    {
        png_destroy_write_struct(&r_state.png, nullptr);
        return false;
    }
    return true;
}

bool GetSizeJumping(png_structp png, png_infop info, MemoryCursor *cursor, png_uint_32 *r_width,
                    png_uint_32 *r_height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, cursor, ReadFromMemory);
    // Stops at the first image data chunk, so the memory need not hold the whole image.
    png_read_info(png, info);
    *r_width = png_get_image_width(png, info);
    *r_height = png_get_image_height(png, info);
    return true;
}

}  // namespace

// Reads nothing yet: a stream that is not PNG fails later, in loadHeader.
bool TQImageLoaderCreatePNG(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    TQImageLoader *t_loader = new (std::nothrow) PNGLoader(stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}

bool TQImagePNGWrite(const TQImageBitmap *bitmap, const TQImageMetadata *metadata, TQFileHandle *stream,
                     uint32_t &r_byte_count)
{
    TQImageIndexed *t_raster = nullptr;
    // A bitmap that fits a palette without loss is written in that form. If that write fails, full
    // colour is not tried, because part of a PNG may already be in the stream.
    if (TQImageBitmapToIndexedExact(bitmap, t_raster))
    {
        bool t_ok = TQImagePNGWriteIndexed(t_raster, metadata, stream, r_byte_count);
        TQImageIndexedFree(t_raster);
        return t_ok;
    }
    WriteState t_state;
    if (!BeginWrite(t_state, stream))
        return false;
    bool t_ok = WriteBitmapJumping(&t_state, bitmap, metadata);
    png_destroy_write_struct(&t_state.png, &t_state.info);
    // A failed write leaves r_byte_count alone, though some bytes may have reached the stream.
    if (t_ok)
        r_byte_count = t_state.record.byteCount;
    return t_ok;
}

bool TQImagePNGWriteIndexed(const TQImageIndexed *raster, const TQImageMetadata *metadata, TQFileHandle *stream,
                            uint32_t &r_byte_count)
{
    WriteState t_state;
    if (!BeginWrite(t_state, stream))
        return false;
    bool t_ok = WriteIndexedJumping(&t_state, raster, metadata);
    png_destroy_write_struct(&t_state.png, &t_state.info);
    if (t_ok)
        r_byte_count = t_state.record.byteCount;
    return t_ok;
}

bool TQImagePNGGetSize(const uint8_t *bytes, uint32_t length, int16_t &r_width, int16_t &r_height)
{
    png_structp t_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (t_png == nullptr)
        return false;
    LimitChunks(t_png);
    png_infop t_info = png_create_info_struct(t_png);
    MemoryCursor t_cursor = {bytes, length, 0};
    png_uint_32 t_width = 0, t_height = 0;
    // The null test comes first so that GetSizeJumping never gets a missing info record; the
    // reader is destroyed below in either case.
    bool t_ok = t_info != nullptr && GetSizeJumping(t_png, t_info, &t_cursor, &t_width, &t_height);
    png_destroy_read_struct(&t_png, t_info != nullptr ? &t_info : nullptr, nullptr);
    if (!t_ok)
        return false;
    r_width = int16_t(t_width);
    r_height = int16_t(t_height);
    return true;
}
