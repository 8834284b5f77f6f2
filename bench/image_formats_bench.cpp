// Decoding and encoding a 4-megapixel picture in every file format, each
// beside a baseline on the same bytes: GIF, JPEG and PNG against giflib,
// libjpeg-turbo and libpng driven directly; BMP, netpbm, XPM, XBM and XWD
// against copying the same pixels into a bitmap.
#include <benchmark/benchmark.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench-pictures.h"
#include "bench/bench-support.h"
#include "bench/libpng-baseline.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"

namespace
{

using Bytes = std::vector<uint8_t>;

// Decoding benchmarks get their input from Encoded, which builds each format's bytes once, through
// the engine's own writers or by hand for XBM, XPM and XWD, and caches them. Engine and library
// decoders of a format thus read identical bytes. Encoding benchmarks run a writer on the shared
// pictures: the engine writes to a fresh memory file in each iteration, while the library
// baselines send their output to callbacks that discard it. GIF uses the picture with few colours,
// and the other writers use the photo-like one.
constexpr uint32_t kSide = 2048;
// XPM rows must fit the reader's 2,048-character lines.
constexpr uint32_t kXPMSide = 2000;

// Each call makes a new picture, so Photo and Poster keep theirs in statics and the rest of the
// code goes through those two.
TQImageBitmap *Picture(bool few_colours)
{
    return bench::MakeGradientPicture(kSide, few_colours);
}

const TQImageBitmap *Photo()
{
    static TQImageBitmap *s_bitmap = Picture(false);
    return s_bitmap;
}

const TQImageBitmap *Poster()
{
    static TQImageBitmap *s_bitmap = Picture(true);
    return s_bitmap;
}

// Runs a writer on a memory file and returns what it wrote as a vector. The writer has the shape
// (stream, count) and reports success as a bool.
template <typename Writer>
Bytes Write(Writer writer)
{
    TQFileHandle *t_stream = nullptr;
    if ((t_stream = TQMemoryFileHandleCreate()) == nullptr)
        abort();
    uint32_t t_count = 0;
    void *t_buffer = nullptr;
    uindex_t t_length = 0;
    // The short circuit means the buffer is taken only after a successful write. It is taken
    // before the stream is closed, and from then on this function has to free it.
    if (!writer(t_stream, t_count) || !t_stream->takeBuffer(t_buffer, t_length))
        abort();
    t_stream->close();
    Bytes t_bytes(static_cast<uint8_t *>(t_buffer), static_cast<uint8_t *>(t_buffer) + t_length);
    TQMemoryDeallocate(t_buffer);
    return t_bytes;
}

// The result refers into s_cache and stays valid only until a call for a format not yet cached
// grows the vector. Callers hold it for one benchmark and ask for no second format meanwhile. A
// name outside the list gives empty bytes, which are cached too.
const Bytes &Encoded(const std::string &format)
{
    static std::vector<std::pair<std::string, Bytes>> s_cache;
    for (const auto &t_entry : s_cache)
        if (t_entry.first == format)
            return t_entry.second;
    Bytes t_bytes;
    if (format == "gif")
        t_bytes = Write([](TQFileHandle *s, uint32_t &c) { return TQImageBitmapWriteGIF(Poster(), false, s, c); });
    else if (format == "jpeg")
    {
        // The quality is a global and not an argument, so it is set before the writer runs.
        // LibraryJPEGEncode uses the same 90.
        g_jpegquality = 90;
        t_bytes = Write([](TQFileHandle *s, uint32_t &c) { return TQImageBitmapWriteJPEG(Photo(), nullptr, s, c); });
    }
    else if (format == "png")
        t_bytes = Write([](TQFileHandle *s, uint32_t &c) { return TQImagePNGWrite(Photo(), nullptr, s, c); });
    else if (format == "bmp")
        t_bytes = Write([](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportBMP(Photo(), s, c); });
    else if (format == "netpbm")
        t_bytes = Write([](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportPPM(Photo(), s, c); });
    else if (format == "xbm")
    {
        std::string t_text = "#define p_width 2048\n#define p_height 2048\nstatic char p_bits[] = {\n";
        char t_number[8];
        // XBM stores one bit per pixel, so 2048 * 2048 / 8 gives 524,288 bytes. Since 37 is odd,
        // the values run through all 256 bytes before repeating: i = 1 gives 0x25 and i = 7 gives
        // 259 & 0xFF, or 0x03.
        for (uint32_t i = 0; i < kSide * kSide / 8; i++)
        {
            snprintf(t_number, sizeof t_number, "0x%02x,", (i * 37) & 0xFF);
            t_text += t_number;
            if (i % 12 == 11)
                t_text += "\n";
        }
        t_bytes.assign(t_text.begin(), t_text.end());
    }
    else if (format == "xpm")
    {
        // The values line gives width, height, number of colours and characters per pixel. It must
        // agree with kXPMSide and with the 64 keys below.
        std::string t_text = "/* XPM */\nstatic char *p[] = {\n\"2000 2000 64 1\",\n";
        // One key per colour: 10 digits, 52 letters and two signs make 64. None is a quote or a
        // backslash, so rows need no escaping.
        const std::string t_keys = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";
        char t_line[64];
        for (uint32_t i = 0; i < 64; i++)
        {
            // The factors keep each channel within a byte: the last colour, i = 63, is #FC037E.
            snprintf(t_line, sizeof t_line, "\"%c c #%02X%02X%02X\",\n", t_keys[i], i * 4, 255 - i * 4, i * 2);
            t_text += t_line;
        }
        for (uint32_t y = 0; y < kXPMSide; y++)
        {
            t_text += "\"";
            // The picture is made of blocks 31 pixels wide and 17 high, each a step along the
            // keys. The pixel at x = 62, y = 34 gets key (2 + 2) % 64, which is '4'. A row takes
            // 2,003 characters with its quotes and comma.
            for (uint32_t x = 0; x < kXPMSide; x++)
                t_text += t_keys[(x / 31 + y / 17) % 64];
            t_text += "\",\n";
        }
        t_bytes.assign(t_text.begin(), t_text.end());
    }
    else if (format == "xwd")
    {
        // The first word is the header size: 25 words of 4 bytes plus the 4-byte name appended
        // below make 104. Changing the name's length means changing this word.
        uint32_t t_words[25] = {104, 7, 2, 24, kSide, kSide, 0, 1, 32, 1, 32, 32, kSide * 4, 4, 0xFF0000, 0xFF00,
                                0xFF, 8, 0, 0, kSide, kSide, 0, 0, 0};
        // Header words are written with the most significant byte first whatever the host's order,
        // so 104 becomes 0, 0, 0, 104.
        for (uint32_t t_word : t_words)
            for (int i = 3; i >= 0; i--)
                t_bytes.push_back(uint8_t(t_word >> (8 * i)));
        t_bytes.insert(t_bytes.end(), {'p', 0, 0, 0});
        const uint8_t *t_pixels = reinterpret_cast<const uint8_t *>(Photo()->pixels);
        t_bytes.insert(t_bytes.end(), t_pixels, t_pixels + size_t(kSide) * kSide * 4);
    }
    s_cache.emplace_back(format, t_bytes);
    return s_cache.back().second;
}

void OursDecode(benchmark::State &state, const char *format)
{
    // Fetching the bytes before the loop keeps the building of the input out of the measured time.
    const Bytes &t_bytes = Encoded(format);
    TQImageSetDecodeLimit(uint64_t(1) << 28);
    for (auto _ : state)
    {
        TQImageBitmapFrame *t_frames = nullptr;
        uint32_t t_count = 0;
        if (!TQImageLoadFromBytes(t_bytes.data(), uint32_t(t_bytes.size()), t_frames, t_count))
            abort();
        benchmark::DoNotOptimize(t_frames[0].bitmap->pixels);
        // Frees the whole frame array with the count the loader returned, since a file may hold
        // more than one frame.
        TQImageBitmapFramesFree(t_frames, t_count);
    }
    // The rate counts encoded bytes, not pixels, so it compares decoders of one format but says
    // little across formats.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_bytes.size()));
}

// The baseline of the formats decoded by hand: the same pixels copied into a
// new bitmap.
void CopyIntoBitmap(benchmark::State &state)
{
    const TQImageBitmap *t_source = Photo();
    for (auto _ : state)
    {
        TQImageBitmap *t_bitmap = nullptr;
        if (!TQImageBitmapCreate(t_source->width, t_source->height, t_bitmap))
            abort();
        // One copy covers all rows, which relies on the new bitmap having the same stride as the
        // source of equal width.
        memcpy(t_bitmap->pixels, t_source->pixels, size_t(t_source->stride) * t_source->height);
        benchmark::DoNotOptimize(t_bitmap->pixels);
        TQImageBitmapDestroy(t_bitmap);
    }
}

// The reading state behind both the giflib and the libpng callbacks. It only points at the encoded
// bytes, and each iteration makes a new one so that decoding starts at position 0.
struct Cursor
{
    const Bytes *bytes;
    size_t position;
};

// Giflib accepts a short count as the end of the data, so a request is cut to what is left: asked
// for 256 bytes with 10 remaining, it copies 10 and returns 10.
int GifRead(GifFileType *gif, GifByteType *out, int count)
{
    Cursor *t_cursor = static_cast<Cursor *>(gif->UserData);
    size_t t_left = t_cursor->bytes->size() - t_cursor->position;
    size_t t_count = size_t(count) < t_left ? size_t(count) : t_left;
    memcpy(out, t_cursor->bytes->data() + t_cursor->position, t_count);
    t_cursor->position += t_count;
    return int(t_count);
}

void LibraryGIFDecode(benchmark::State &state)
{
    const Bytes &t_bytes = Encoded("gif");
    for (auto _ : state)
    {
        Cursor t_cursor = {&t_bytes, 0};
        int t_error = 0;
        GifFileType *t_gif = DGifOpen(&t_cursor, GifRead, &t_error);
        // The null test must come first because DGifSlurp uses the handle. Slurping decodes all
        // images into palette indices, so this baseline does not expand them to 32-bit pixels.
        if (t_gif == nullptr || DGifSlurp(t_gif) != GIF_OK)
            abort();
        benchmark::DoNotOptimize(t_gif->SavedImages[0].RasterBits);
        // Closing frees the saved images, so their raster has to be used before this line.
        DGifCloseFile(t_gif, &t_error);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_bytes.size()));
}

void LibraryJPEGDecode(benchmark::State &state)
{
    const Bytes &t_bytes = Encoded("jpeg");
    std::vector<uint8_t> t_pixels(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        jpeg_decompress_struct t_cinfo;
        jpeg_error_mgr t_error;
        // The error manager goes in before jpeg_create_decompress, which may already report
        // through it. The standard one ends the process on a fatal error.
        t_cinfo.err = jpeg_std_error(&t_error);
        jpeg_create_decompress(&t_cinfo);
        jpeg_mem_src(&t_cinfo, t_bytes.data(), static_cast<unsigned long>(t_bytes.size()));
        jpeg_read_header(&t_cinfo, TRUE);
        // Reading the header sets a default output space, so this choice must come after it and
        // before decompression starts. It is a libjpeg-turbo extension that yields four bytes per
        // pixel.
        t_cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&t_cinfo);
        while (t_cinfo.output_scanline < t_cinfo.output_height)
        {
            // The library advances output_scanline as rows are read, so it serves both as the row
            // index and as the loop's end condition.
            JSAMPROW t_row = t_pixels.data() + size_t(t_cinfo.output_scanline) * kSide * 4;
            jpeg_read_scanlines(&t_cinfo, &t_row, 1);
        }
        jpeg_finish_decompress(&t_cinfo);
        jpeg_destroy_decompress(&t_cinfo);
        benchmark::DoNotOptimize(t_pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_bytes.size()));
}

// A libpng read callback has no way to return a short count: it must deliver exactly what was
// asked for, so the cursor has to stand in a complete PNG.
void PngRead(png_structp png, png_bytep out, size_t count)
{
    Cursor *t_cursor = static_cast<Cursor *>(png_get_io_ptr(png));
    memcpy(out, t_cursor->bytes->data() + t_cursor->position, count);
    t_cursor->position += count;
}

void LibraryPNGDecode(benchmark::State &state)
{
    const Bytes &t_bytes = Encoded("png");
    std::vector<uint8_t> t_pixels(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        Cursor t_cursor = {&t_bytes, 0};
        png_structp t_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop t_info = png_create_info_struct(t_png);
        png_set_read_fn(t_png, &t_cursor, PngRead);
        png_read_info(t_png, t_info);
        // Both conversions must be requested before the first row is read. Together they turn
        // three-byte RGB into blue, green, red and a filler of 0xFF, the four bytes per pixel that
        // the row offsets below assume.
        png_set_filler(t_png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(t_png);
        for (uint32_t y = 0; y < kSide; y++)
            png_read_row(t_png, t_pixels.data() + size_t(y) * kSide * 4, nullptr);
        png_read_end(t_png, nullptr);
        png_destroy_read_struct(&t_png, &t_info, nullptr);
        benchmark::DoNotOptimize(t_pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_bytes.size()));
}

// Times a writer with the same signature that Write takes. Each iteration uses a new memory file,
// so buffer growth is included, and the bytes are never taken out.
template <typename Writer>
void OursEncode(benchmark::State &state, Writer writer)
{
    for (auto _ : state)
    {
        TQFileHandle *t_stream = nullptr;
        if ((t_stream = TQMemoryFileHandleCreate()) == nullptr)
            abort();
        uint32_t t_count = 0;
        if (!writer(t_stream, t_count))
            abort();
        benchmark::DoNotOptimize(t_count);
        t_stream->close();
    }
}

void OursGIFEncode(benchmark::State &state)
{
    OursEncode(state, [](TQFileHandle *s, uint32_t &c) { return TQImageBitmapWriteGIF(Poster(), false, s, c); });
}

void OursJPEGEncode(benchmark::State &state)
{
    g_jpegquality = 90;
    OursEncode(state, [](TQFileHandle *s, uint32_t &c) { return TQImageBitmapWriteJPEG(Photo(), nullptr, s, c); });
}

void OursPNGEncode(benchmark::State &state)
{
    OursEncode(state, [](TQFileHandle *s, uint32_t &c) { return TQImagePNGWrite(Photo(), nullptr, s, c); });
}

void OursBMPEncode(benchmark::State &state)
{
    OursEncode(state, [](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportBMP(Photo(), s, c); });
}

void OursNetPBMEncode(benchmark::State &state)
{
    OursEncode(state, [](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportPPM(Photo(), s, c); });
}

// Giflib treats any count other than the one requested as a failed write, so the bytes are dropped
// but reported as written.
int GifWrite(GifFileType *, const GifByteType *, int count)
{
    return count;
}

// giflib writing the same indices the engine's writer writes.
void LibraryGIFEncode(benchmark::State &state)
{
    // The indices are made before the loop, so the baseline times giflib alone. OursGIFEncode
    // passes the bitmap itself, and its time covers everything the writer does with it.
    TQImageIndexed *t_raster = nullptr;
    if (!TQImageBitmapToIndexed(Poster(), false, t_raster))
        abort();
    for (auto _ : state)
    {
        int t_error = 0;
        GifFileType *t_gif = EGifOpen(nullptr, GifWrite, &t_error);
        // Giflib accepts only powers of two here. The colours are left at zero, which does not
        // affect how the indices compress.
        ColorMapObject *t_map = GifMakeMapObject(256, nullptr);
        EGifPutScreenDesc(t_gif, kSide, kSide, 8, 0, t_map);
        EGifPutImageDesc(t_gif, 0, 0, kSide, kSide, false, nullptr);
        for (uint32_t y = 0; y < kSide; y++)
            EGifPutLine(t_gif, t_raster->pixels + size_t(y) * kSide, kSide);
        EGifCloseFile(t_gif, &t_error);
        // The screen descriptor holds its own copy of the map, so closing the file does not free
        // this one.
        GifFreeMapObject(t_map);
    }
    TQImageIndexedFree(t_raster);
}

// Nothing to prepare, because the destination is created with its pointer and free space already
// set.
void JpegInit(j_compress_ptr) {}
std::vector<uint8_t> s_jpeg_buffer(1 << 16);
// Called when the buffer is full. It starts again at the front and overwrites the old output, so
// any amount of data fits in 64 KiB. TRUE tells libjpeg to go on; FALSE would suspend compression.
boolean JpegEmpty(j_compress_ptr cinfo)
{
    cinfo->dest->next_output_byte = s_jpeg_buffer.data();
    cinfo->dest->free_in_buffer = s_jpeg_buffer.size();
    return TRUE;
}
void JpegTerm(j_compress_ptr) {}

void LibraryJPEGEncode(benchmark::State &state)
{
    for (auto _ : state)
    {
        jpeg_compress_struct t_cinfo;
        jpeg_error_mgr t_error;
        t_cinfo.err = jpeg_std_error(&t_error);
        jpeg_create_compress(&t_cinfo);
        // Rebuilt for every picture, so each one starts with an empty buffer. It must outlive the
        // compression, as t_cinfo only points to it.
        jpeg_destination_mgr t_destination = {s_jpeg_buffer.data(), s_jpeg_buffer.size(), JpegInit, JpegEmpty,
                                              JpegTerm};
        t_cinfo.dest = &t_destination;
        t_cinfo.image_width = kSide;
        t_cinfo.image_height = kSide;
        t_cinfo.input_components = 4;
        t_cinfo.in_color_space = JCS_EXT_BGRX;
        // The defaults depend on in_color_space, so that is set first, and they include a quality,
        // so the 90 has to come afterwards.
        jpeg_set_defaults(&t_cinfo);
        jpeg_set_quality(&t_cinfo, 90, TRUE);
        jpeg_start_compress(&t_cinfo, TRUE);
        while (t_cinfo.next_scanline < kSide)
        {
            // The pixels are 32-bit words, so a row is kSide elements and needs no factor of 4.
            JSAMPROW t_row = reinterpret_cast<JSAMPROW>(Photo()->pixels + size_t(t_cinfo.next_scanline) * kSide);
            jpeg_write_scanlines(&t_cinfo, &t_row, 1);
        }
        jpeg_finish_compress(&t_cinfo);
        jpeg_destroy_compress(&t_cinfo);
    }
}

void LibraryPNGEncode(benchmark::State &state)
{
    for (auto _ : state)
        bench::LibpngWriteRGB(Photo(), [](png_structp, png_bytep, size_t) {}, nullptr);
}

}  // namespace

// The captured string is the key that Encoded looks up, and the middle argument only names the
// run.
BENCHMARK_CAPTURE(OursDecode, gif, "gif")->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryGIFDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursDecode, jpeg, "jpeg")->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryJPEGDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursDecode, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryPNGDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursDecode, bmp, "bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursDecode, netpbm, "netpbm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursDecode, xpm, "xpm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursDecode, xbm, "xbm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursDecode, xwd, "xwd")->Unit(benchmark::kMillisecond);
// The baseline for the five formats above it without a library decoder. It copies the 2048 x 2048
// photo, slightly more than the 2000 x 2000 pixels of the XPM picture.
BENCHMARK(CopyIntoBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(OursGIFEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryGIFEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(OursJPEGEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryJPEGEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(OursPNGEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryPNGEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(OursBMPEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(OursNetPBMEncode)->Unit(benchmark::kMillisecond);
