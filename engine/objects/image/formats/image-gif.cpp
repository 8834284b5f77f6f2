// GIF through giflib: every frame composed onto a running canvas as the
// control extensions ask, and single-frame writing of indexed rasters.
//
// Frames are read record by record, one row at a time, so that no size a
// file claims is allocated before it passed the size rule; the full-size
// copies the frames become share one decode limit.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "foundation/memory.h"

#include <gif_lib.h>

#include <cstring>
#include <new>

using namespace image_format;

namespace
{

// giflib's read callback. It is all or nothing: a short read answers 0, which giflib sees as
// differing from the count it asked for and treats as a failure.
int ReadFromStream(GifFileType *gif, GifByteType *bytes, int count)
{
    TQFileHandle *t_stream = static_cast<TQFileHandle *>(gif->UserData);
    if (count <= 0 || !ReadExact(t_stream, bytes, uindex_t(count)))
        return 0;
    return count;
}

// The user data giflib hands back to WriteToStream. It must outlive the encoder, as closing the
// encoder still writes through it.
struct WriteRecord
{
    TQFileHandle *stream;
    uint32_t byteCount;
};

int WriteToStream(GifFileType *gif, const GifByteType *bytes, int count)
{
    WriteRecord *t_record = static_cast<WriteRecord *>(gif->UserData);
    if (count < 0 || !Write(t_record->stream, bytes, uindex_t(count)))
        return 0;
    // Only bytes that were really written are counted, so the total stays right when a later write
    // fails.
    t_record->byteCount += uint32_t(count);
    return count;
}

// Placement and disposal of one frame, kept after giflib's own descriptor has moved on to the next
// image, so that loadFrames can compare neighbouring frames.
struct FrameInfo
{
    int32_t left, top;
    uint32_t width, height;
    int disposal;
};

bool SameRect(const FrameInfo &a, const FrameInfo &b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Decodes in two steps that share m_gif: loadHeader opens the decoder and checks the canvas size,
// then loadFrames walks the remaining records from where the decoder stands. m_frames belongs to
// the loader only while loadFrames runs; at its end the array is either handed to the caller or
// freed.
class GIFLoader : public TQImageLoader
{
public:
    explicit GIFLoader(TQFileHandle *stream) : TQImageLoader(stream) {}
    ~GIFLoader() override
    {
        // Null when the header was never loaded or could not be opened. A decoder refused for its
        // size is still open and is closed here.
        if (m_gif != nullptr)
            DGifCloseFile(m_gif, &m_gif_error);
    }
    uint32_t getFormat() override { return kTQImageFormatGIF; }
    // The header does not know how many frames follow.
    bool getFrameCount(uint32_t &r_count) override
    {
        const TQImageBitmapFrame *t_frames;
        return peekFrames(t_frames, r_count);
    }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        m_gif = DGifOpen(getStream(), ReadFromStream, &m_gif_error);
        if (m_gif == nullptr || !SizeIsAcceptable(m_gif->SWidth, m_gif->SHeight))
            return false;
        r_width = uint32_t(m_gif->SWidth);
        r_height = uint32_t(m_gif->SHeight);
        r_hot_x = r_hot_y = 0;
        // Zero stands for a count not yet known; getFrameCount gets the real one through
        // peekFrames.
        r_frame_count = 0;
        r_metadata = {};
        return true;
    }

    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    bool readFrame(TQImageBitmap *canvas, bool compose, int transparent, uint8_t *row);
    bool appendFrame(const TQImageBitmap *canvas, uint32_t duration);

    GifFileType *m_gif = nullptr;
    int m_gif_error = 0;
    TQImageBitmapFrame *m_frames = nullptr;
    uindex_t m_frame_count = 0;
};

// Reads the frame's rows, drawing them onto the canvas when the frame lies
// inside it; the row buffer holds the frame's width.
bool GIFLoader::readFrame(TQImageBitmap *canvas, bool compose, int transparent, uint8_t *row)
{
    const GifImageDesc &t_desc = m_gif->Image;
    // The unsigned 16-bit offsets are reinterpreted as signed, so a stored 65530 becomes -6 and
    // the frame counts as lying outside the canvas.
    int32_t t_left = int16_t(t_desc.Left), t_top = int16_t(t_desc.Top);
    uint32_t t_width = uint32_t(t_desc.Width), t_height = uint32_t(t_desc.Height);
    // The sums are made in 64 bits so that they cannot wrap. A frame that sticks out on any side
    // is not clipped but left undrawn as a whole.
    bool t_inside = t_left >= 0 && t_top >= 0 && uint64_t(t_left) + t_width <= canvas->width &&
                    uint64_t(t_top) + t_height <= canvas->height;
    // A frame's own colour map takes precedence over the file's shared one. With neither, t_colors
    // is 0 and every word below becomes 0.
    const ColorMapObject *t_map = t_desc.ColorMap != nullptr ? t_desc.ColorMap : m_gif->SColorMap;
    uint32_t t_colors = t_map != nullptr ? uint32_t(t_map->ColorCount) : 0;
    // Every index's word: its colour, or 0 beyond the map (and for the
    // transparent index, which compose mode skips instead).
    uint32_t t_words[256];
    // The table has all 256 entries whatever the map's size, so any byte in a row can index it
    // without a check.
    for (uint32_t i = 0; i < 256; i++)
    {
        const GifColorType *t_entry = i < t_colors ? &t_map->Colors[i] : nullptr;
        t_words[i] = t_entry != nullptr ? Pixel(t_entry->Red, t_entry->Green, t_entry->Blue) : 0;
    }
    if (transparent >= 0 && transparent < 256)
        t_words[transparent] = 0;

    // First row and row distance of the four interlace passes. A frame 10 rows high arrives in the
    // order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    static const uint32_t s_starts[4] = {0, 4, 2, 1};
    static const uint32_t s_steps[4] = {8, 8, 4, 2};
    uint32_t t_pass = 0, t_y = 0;
    for (uint32_t i = 0; i < t_height; i++)
    {
        if (DGifGetLine(m_gif, row, int(t_width)) != GIF_OK)
            return false;
        uint32_t t_row_y = i;
        if (t_desc.Interlace)
        {
            // Moves on to the next pass once the current one runs off the frame. This is a loop
            // because low frames have empty passes: with 3 rows, pass 1 would start at row 4 and
            // is skipped, giving the order 0, 2, 1.
            while (t_pass < 4 && s_starts[t_pass] + t_y * s_steps[t_pass] >= t_height)
                t_pass++, t_y = 0;
            if (t_pass == 4)
                return false;
            t_row_y = s_starts[t_pass] + t_y * s_steps[t_pass];
            t_y++;
        }
        // Rows of an undrawn frame are still decoded above, since the decoder has to reach the end
        // of the image before the next record can be read.
        if (!t_inside)
            continue;
        uint32_t *t_out = RowOf(canvas, uint32_t(t_top) + t_row_y) + t_left;
        // When composing, transparent pixels leave the canvas as it was. Otherwise they overwrite
        // it with 0, the word set for the transparent index above.
        if (compose && transparent >= 0)
        {
            for (uint32_t x = 0; x < t_width; x++)
                if (row[x] != transparent)
                    t_out[x] = t_words[row[x]];
        }
        else
            for (uint32_t x = 0; x < t_width; x++)
                t_out[x] = t_words[row[x]];
    }
    return true;
}

bool GIFLoader::appendFrame(const TQImageBitmap *canvas, uint32_t duration)
{
    // All frames of a file together stay within the decode limit.
    uint64_t t_pixels = uint64_t(canvas->width) * canvas->height;
    // Checked before the copy is made, counting the frame about to be added: with a 1000 by 1000
    // canvas and 4 frames stored, the limit must allow 5,000,000 pixels.
    if (t_pixels * (uint64_t(m_frame_count) + 1) > TQImageGetDecodeLimit())
        return false;
    TQImageBitmap *t_copy = nullptr;
    if (!TQImageBitmapCopy(canvas, t_copy))
        return false;
    // The resize works on a local count, and m_frame_count follows only once the new entry is
    // filled in. After a failure it still covers just the complete frames, which loadFrames then
    // frees.
    uindex_t t_count = m_frame_count;
    if (!TQMemoryResizeZeroedArray(t_count + 1, m_frames, t_count))
    {
        TQImageBitmapDestroy(t_copy);
        return false;
    }
    // Done on the copy, as each frame is a snapshot whose transparency may differ from that of the
    // canvas later on.
    TQImageBitmapCheckTransparency(t_copy);
    m_frames[m_frame_count].bitmap = t_copy;
    m_frames[m_frame_count].duration = duration;
    m_frames[m_frame_count].xScale = 1.0f;
    m_frames[m_frame_count].yScale = 1.0f;
    m_frame_count = t_count;
    return true;
}

// Handles one record per turn until the terminator. For each image the order is: save what lies
// beneath if it must come back, draw, store a copy of the canvas, then dispose of the frame to
// prepare the canvas for the next one. Every break except the one at the terminator leaves t_ok
// false, so a damaged or truncated file gives no frames at all, not the ones decoded so far.
bool GIFLoader::loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    TQImageBitmap *t_canvas = nullptr;
    uint8_t *t_row = nullptr;
    TQImageBitmap *t_saved = nullptr;
    if (!TQImageBitmapCreateCleared(uint32_t(m_gif->SWidth), uint32_t(m_gif->SHeight), t_canvas))
        return false;

    bool t_ok = false;
    bool t_compose = false;
    GraphicsControlBlock t_gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    FrameInfo t_previous = {0, 0, 0, 0, 0};
    bool t_have_previous = false;
    for (;;)
    {
        GifRecordType t_type;
        if (DGifGetRecordType(m_gif, &t_type) != GIF_OK)
            break;
        if (t_type == TERMINATE_RECORD_TYPE)
        {
            // A file that ends properly but holds no image fails too.
            t_ok = m_frame_count != 0;
            break;
        }
        if (t_type == EXTENSION_RECORD_TYPE)
        {
            int t_code;
            GifByteType *t_block = nullptr;
            if (DGifGetExtension(m_gif, &t_code, &t_block) != GIF_OK)
                break;
            // The first byte of the block is its length and the data follows it. The values wait
            // in t_gcb for the next image.
            if (t_code == GRAPHICS_EXT_FUNC_CODE && t_block != nullptr &&
                DGifExtensionToGCB(t_block[0], t_block + 1, &t_gcb) != GIF_OK)
                break;
            bool t_failed = false;
            // Reads through the remaining sub-blocks of every extension, known or not, until
            // giflib reports a null block. Stopping earlier would make the next record type be
            // read from the middle of extension data.
            while (t_block != nullptr)
                if (DGifGetExtensionNext(m_gif, &t_block) != GIF_OK)
                {
                    t_failed = true;
                    break;
                }
            if (t_failed)
                break;
            continue;
        }
        if (t_type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(m_gif) != GIF_OK)
            break;

        const GifImageDesc &t_desc = m_gif->Image;
        FrameInfo t_frame = {int16_t(t_desc.Left), int16_t(t_desc.Top), uint32_t(t_desc.Width),
                             uint32_t(t_desc.Height), t_gcb.DisposalMode};
        bool t_inside = t_frame.left >= 0 && t_frame.top >= 0 &&
                        uint64_t(t_frame.left) + t_frame.width <= t_canvas->width &&
                        uint64_t(t_frame.top) + t_frame.height <= t_canvas->height;
        TQRectangle t_rect = {int16_t(t_frame.left), int16_t(t_frame.top), uint16_t(t_frame.width),
                              uint16_t(t_frame.height)};
        // Saves the area under a frame that is to be undone. For a run of such frames on the same
        // rectangle the first save is reused, because undoing the previous frame has already
        // brought the canvas back to that state.
        if (t_frame.disposal == DISPOSE_PREVIOUS &&
            !(t_have_previous && t_previous.disposal == DISPOSE_PREVIOUS && SameRect(t_previous, t_frame)))
        {
            TQImageBitmapDestroy(t_saved);
            t_saved = nullptr;
            // Frames that are empty or outside the canvas have nothing to save, so t_saved stays
            // null and the restore below is skipped.
            if (t_inside && t_frame.width != 0 && t_frame.height != 0 &&
                !TQImageBitmapCopySubrect(t_canvas, t_rect, t_saved))
                break;
        }

        TQMemoryDeallocate(t_row);
        t_row = nullptr;
        // The extra byte keeps the allocation above zero for a frame of width 0. The canvas is
        // copied before any disposal, as disposal only affects what the next frame is drawn on.
        // GIF delays are in hundredths of a second, so a delay of 5 is stored as 50 milliseconds.
        if (!TQMemoryAllocate(t_frame.width + 1, t_row) ||
            !readFrame(t_canvas, t_compose, t_gcb.TransparentColor, t_row) ||
            !appendFrame(t_canvas, uint32_t(t_gcb.DelayTime) * 10))
            break;

        if (t_frame.disposal == DISPOSE_BACKGROUND)
        {
            if (t_inside && t_frame.width != 0 && t_frame.height != 0)
                TQImageBitmapClearRect(t_canvas, t_rect);
        }
        else if (t_frame.disposal == DISPOSE_PREVIOUS)
        {
            if (t_saved != nullptr && t_inside)
                TQImageBitmapCopyRect(t_saved, t_canvas, 0, 0, t_frame.left, t_frame.top, t_saved->width,
                                      t_saved->height);
        }
        else
            t_compose = t_frame.disposal == DISPOSE_DO_NOT;
        t_previous = t_frame;
        t_have_previous = true;
        // A control extension applies to one image only, so without this reset its delay,
        // transparency and disposal would carry over to later frames that have none.
        t_gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }

    TQMemoryDeallocate(t_row);
    TQImageBitmapDestroy(t_saved);
    TQImageBitmapDestroy(t_canvas);
    if (!t_ok)
    {
        TQImageBitmapFramesFree(m_frames, uint32_t(m_frame_count));
        m_frames = nullptr;
        m_frame_count = 0;
        return false;
    }
    r_frames = m_frames;
    r_count = uint32_t(m_frame_count);
    // The caller owns the array now; the loader forgets it.
    m_frames = nullptr;
    m_frame_count = 0;
    return true;
}

}  // namespace

bool TQImageLoaderCreateGIF(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    TQImageLoader *t_loader = new (std::nothrow) GIFLoader(stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}

// Writes the raster as a single image at the origin that uses the file's shared colour map.
// r_byte_count is set only on success, though a failure may come after part of the file has
// reached the stream.
bool TQImageIndexedWriteGIF(const TQImageIndexed *raster, TQFileHandle *stream, uint32_t &r_byte_count)
{
    // GIF stores its sizes in 16 bits, so larger rasters are refused before anything is written.
    if (raster->width == 0 || raster->height == 0 || raster->width > 65535 || raster->height > 65535)
        return false;
    uint32_t t_count = raster->colorCount > 256 ? 256 : raster->colorCount;
    // giflib accepts only maps whose size is a power of two. Five colours need 3 bits and get a
    // map of 8 entries, the last three filled with black below.
    int t_bits = GifBitSize(int(t_count));
    ColorMapObject *t_map = GifMakeMapObject(1 << t_bits, nullptr);
    if (t_map == nullptr)
        return false;
    for (int i = 0; i < t_map->ColorCount; i++)
    {
        GifColorType &t_entry = t_map->Colors[i];
        if (uint32_t(i) < t_count)
        {
            t_entry.Red = GifByteType(raster->colors[i].red);
            t_entry.Green = GifByteType(raster->colors[i].green);
            t_entry.Blue = GifByteType(raster->colors[i].blue);
        }
        else
            t_entry.Red = t_entry.Green = t_entry.Blue = 0;
    }
    // An index at or beyond the colour count means the raster has no transparent colour.
    bool t_transparent = raster->transparentIndex < t_count;
    if (t_transparent)
    {
        // The transparent entry becomes white, which is what a viewer that ignores transparency
        // will show.
        GifColorType &t_entry = t_map->Colors[raster->transparentIndex];
        t_entry.Red = t_entry.Green = t_entry.Blue = 255;
    }

    WriteRecord t_record = {stream, 0};
    int t_error = 0;
    GifFileType *t_gif = EGifOpen(&t_record, WriteToStream, &t_error);
    if (t_gif == nullptr)
    {
        GifFreeMapObject(t_map);
        return false;
    }
    // A control extension needs the 89a version.
    EGifSetGifVersion(t_gif, t_transparent);
    bool t_ok = EGifPutScreenDesc(t_gif, int(raster->width), int(raster->height), t_bits, 0, t_map) == GIF_OK;
    if (t_ok && t_transparent)
    {
        GraphicsControlBlock t_gcb = {DISPOSAL_UNSPECIFIED, false, 0, int(raster->transparentIndex)};
        GifByteType t_extension[4];
        EGifGCBToExtension(&t_gcb, t_extension);
        t_ok = EGifPutExtension(t_gif, GRAPHICS_EXT_FUNC_CODE, 4, t_extension) == GIF_OK;
    }
    t_ok = t_ok && EGifPutImageDesc(t_gif, 0, 0, int(raster->width), int(raster->height), false, nullptr) == GIF_OK;
    for (uint32_t y = 0; t_ok && y < raster->height; y++)
        t_ok = EGifPutLine(t_gif, raster->pixels + size_t(y) * raster->stride, int(raster->width)) == GIF_OK;
    // Closed even after an error, since this also releases the encoder. On success it writes the
    // trailer, so the byte count is complete only afterwards.
    if (EGifCloseFile(t_gif, &t_error) != GIF_OK)
        t_ok = false;
    // The encoder made its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(t_map);
    if (t_ok)
        r_byte_count = t_record.byteCount;
    return t_ok;
}

// Reduces the bitmap to an indexed raster first; that raster is temporary and is freed whether or
// not the writing succeeds.
bool TQImageBitmapWriteGIF(const TQImageBitmap *bitmap, bool dither, TQFileHandle *stream, uint32_t &r_byte_count)
{
    TQImageIndexed *t_raster = nullptr;
    if (!TQImageBitmapToIndexed(bitmap, dither, t_raster))
        return false;
    bool t_ok = TQImageIndexedWriteGIF(t_raster, stream, r_byte_count);
    TQImageIndexedFree(t_raster);
    return t_ok;
}
