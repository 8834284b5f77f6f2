// JPEG through libjpeg-turbo: the reader with density, colour profile, CMYK
// and EXIF orientation, and the writer at "jpegquality".
//
// libjpeg reports fatal errors by a long jump back to the operation that
// called it. Every setjmp region is a plain function over plain records, so
// no jump crosses a destructor.

#include "engine/objects/image/formats/image-format-support.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/image/formats/image-transform.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

using namespace image_format;

namespace
{

// Size in bytes of the read and write buffers; one refill or flush moves at most this much between
// libjpeg and the stream.
constexpr size_t kBlockSize = 4096;
// Progressive files may carry any number of scans; each costs a pass over
// the coefficients.
constexpr int kMaximumScans = 500;

// libjpeg sees just pub and hands its address back as cinfo->err. pub must stay the first member,
// because ErrorExit casts that address to the whole record to reach jump.
struct ErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// libjpeg requires error_exit not to return. The jump lands in the setjmp of whichever region
// armed this record last, so a libjpeg call that can fail belongs inside such a region.
void ErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

// Replaces the standard handler that prints to stderr, so warnings in damaged files stay silent.
void OutputNothing(j_common_ptr) {}

// The same layout rule as ErrorManager: the callbacks get cinfo->src and cast it back to find the
// stream and the buffer, so pub comes first.
struct SourceRecord
{
    jpeg_source_mgr pub;
    TQFileHandle *stream;
    JOCTET buffer[kBlockSize];
};

void InitSource(j_decompress_ptr cinfo)
{
    // An empty buffer makes libjpeg call FillInput before it takes the first byte, so reading
    // starts at the stream's current position.
    cinfo->src->bytes_in_buffer = 0;
}

// Short reads are accepted; an error or zero bytes ends the decode. A truncated file therefore
// fails as a whole instead of giving a partly filled picture. It never returns FALSE, so libjpeg
// does not go into its suspended state.
boolean FillInput(j_decompress_ptr cinfo)
{
    SourceRecord *t_source = reinterpret_cast<SourceRecord *>(cinfo->src);
    uindex_t t_read = 0;
    uint32_t t_status = TQFileHandleRead(t_source->buffer, kBlockSize, t_source->stream, t_read);
    if (t_status == kTQStreamStatusError || t_read == 0)
        ERREXIT(cinfo, JERR_FILE_READ);
    t_source->pub.next_input_byte = t_source->buffer;
    t_source->pub.bytes_in_buffer = t_read;
    return TRUE;
}

// Passes over marker data that is not kept. A skip inside the buffer just moves the pointer; a
// longer one drops the buffer and seeks the stream over the remainder. With 1000 bytes buffered
// and a count of 5000, the stream moves on by 4000.
void SkipInput(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr *t_source = cinfo->src;
    if (size_t(count) <= t_source->bytes_in_buffer)
    {
        t_source->next_input_byte += count;
        t_source->bytes_in_buffer -= size_t(count);
        return;
    }
    int64_t t_rest = int64_t(count) - int64_t(t_source->bytes_in_buffer);
    t_source->next_input_byte += t_source->bytes_in_buffer;
    // With nothing left in the buffer, libjpeg's next read goes through FillInput and picks up at
    // the new stream position.
    t_source->bytes_in_buffer = 0;
    TQFileHandle *t_stream = reinterpret_cast<SourceRecord *>(t_source)->stream;
    if (TQFileHandleSeekCurrent(t_stream, t_rest) != kTQStreamStatusSuccess)
        ERREXIT(cinfo, JERR_FILE_READ);
}

void TermSource(j_decompress_ptr) {}

// libjpeg calls this as progress_monitor during its passes. Scan 501 raises an error, which leaves
// through ErrorExit like other fatal errors. The is_decompressor test comes first because the cast
// is valid just for a decompressor.
void CountScans(j_common_ptr cinfo)
{
    // Any fatal code ends the decode; this one names the scans.
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaximumScans)
        ERREXIT1(cinfo, JERR_BAD_SCAN_SCRIPT, kMaximumScans);
}

// Everything the reader hands to libjpeg, in one plain record.
struct DecoderState
{
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    SourceRecord source;
    jpeg_progress_mgr progress;
    // Set once jpeg_create_decompress has returned; the destructor may call
    // jpeg_destroy_decompress only then. It lives in the record and not in a local, so its value
    // survives the long jump.
    bool created;
};

// Runs from creating the decompressor to knowing the output size, without decoding pixels. The
// error manager and the source stream must be in place before the call. On false the record still
// needs the destructor's cleanup.
bool ReadHeaderJumping(DecoderState *state)
{
    if (setjmp(state->error.jump))
        return false;
    // Clears the struct apart from err, so mem, progress and src can be set only after this call,
    // while err has to be set before it.
    jpeg_create_decompress(&state->cinfo);
    state->created = true;
    // Virtual arrays (progressive coefficients) stay within the decode
    // limit: a few bytes for every pixel it allows.
    uint64_t t_bytes = TQImageGetDecodeLimit() * 8;
    // long is 32 bits on some platforms, so the budget is capped at 0x7FFFFFFF before the cast.
    state->cinfo.mem->max_memory_to_use = long(t_bytes > 0x7FFFFFFF ? 0x7FFFFFFF : t_bytes);
    state->progress.progress_monitor = CountScans;
    state->cinfo.progress = &state->progress;
    state->source.pub.init_source = InitSource;
    state->source.pub.fill_input_buffer = FillInput;
    state->source.pub.skip_input_data = SkipInput;
    state->source.pub.resync_to_restart = jpeg_resync_to_restart;
    state->source.pub.term_source = TermSource;
    state->cinfo.src = &state->source.pub;
    // Markers are dropped unless asked for before the header is read. APP1 carries EXIF for
    // FindOrientation and APP2 the colour profile for AssembleProfile.
    jpeg_save_markers(&state->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&state->cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&state->cinfo, TRUE);
    // libjpeg can turn YCCK into CMYK but not into RGB, so both four-ink spaces come out as CMYK
    // and loadFrames converts them afterwards.
    J_COLOR_SPACE t_space = state->cinfo.jpeg_color_space;
    // Pixel words are blue-low in memory: libjpeg-turbo writes them directly.
    state->cinfo.out_color_space = t_space == JCS_CMYK || t_space == JCS_YCCK ? JCS_CMYK : JCS_EXT_BGRA;
    // Fills output_width and output_height now, so loadHeader can check the size and report it
    // before decompression starts.
    jpeg_calc_output_dimensions(&state->cinfo);
    return true;
}

// Decodes into bitmap, which has the stored, unturned size. row is needed just for CMYK and must
// then hold width * 4 bytes; other images are written straight into the bitmap's rows. CMYK pixels
// are left as ink words, with C in the low byte and K in the high byte.
bool ReadPixelsJumping(DecoderState *state, TQImageBitmap *bitmap, uint8_t *row)
{
    if (setjmp(state->error.jump))
        return false;
    jpeg_decompress_struct *t_cinfo = &state->cinfo;
    jpeg_start_decompress(t_cinfo);
    // Rows go directly into the bitmap's memory, so a size that differs from the allocated one
    // must stop the decode before the first row.
    if (t_cinfo->output_width != bitmap->width || t_cinfo->output_height != bitmap->height)
        ERREXIT(t_cinfo, JERR_IMAGE_TOO_BIG);
    bool t_cmyk = t_cinfo->out_color_space == JCS_CMYK;
    // Files with an Adobe marker store inks inverted, 255 meaning no ink. Complementing the word
    // flips the four bytes at once: 0xFF becomes 0x00.
    bool t_invert = t_cmyk && t_cinfo->saw_Adobe_marker;
    while (t_cinfo->output_scanline < t_cinfo->output_height)
    {
        uint32_t *t_out = RowOf(bitmap, t_cinfo->output_scanline);
        JSAMPROW t_row = t_cmyk ? row : reinterpret_cast<JSAMPROW>(t_out);
        if (jpeg_read_scanlines(t_cinfo, &t_row, 1) != 1)
            ERREXIT(t_cinfo, JERR_FILE_READ);
        if (!t_cmyk)
            continue;
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            const uint8_t *t_in = row + size_t(x) * 4;
            uint32_t t_word = uint32_t(t_in[0]) | uint32_t(t_in[1]) << 8 | uint32_t(t_in[2]) << 16 |
                              uint32_t(t_in[3]) << 24;
            t_out[x] = t_invert ? ~t_word : t_word;
        }
    }
    // Ends the image and frees its saved markers, so the profile and the orientation have to be
    // taken from marker_list before this point.
    jpeg_finish_decompress(t_cinfo);
    return true;
}

// The parts of an ICC profile carried by APP2 markers, joined in sequence
// order; null when they are not one consistent set.
bool AssembleProfile(jpeg_saved_marker_ptr markers, uint8_t *&r_profile, uint32_t &r_size)
{
    r_profile = nullptr;
    r_size = 0;
    // Indexed by sequence number minus one. Both numbers are single bytes, so an index is at most
    // 254.
    jpeg_saved_marker_ptr t_parts[256] = {};
    uint32_t t_count = 0;
    for (jpeg_saved_marker_ptr t_marker = markers; t_marker != nullptr; t_marker = t_marker->next)
    {
        // A usable part has 12 bytes of signature, one of sequence number and one of total, so it
        // is at least 14 bytes long. Other APP2 markers are passed over.
        if (t_marker->marker != JPEG_APP0 + 2 || t_marker->data_length <= 13 ||
            memcmp(t_marker->data, "ICC_PROFILE\0", 12) != 0)
            continue;
        uint32_t t_sequence = t_marker->data[12], t_total = t_marker->data[13];
        if (t_count == 0)
            t_count = t_total;
        // Parts may arrive in any order, but they must agree on the total, count from 1 and not
        // repeat. A total of 0 fails here too, since no sequence number fits it.
        if (t_total != t_count || t_sequence == 0 || t_sequence > t_count || t_parts[t_sequence - 1] != nullptr)
            return false;
        t_parts[t_sequence - 1] = t_marker;
    }
    uint64_t t_size = 0;
    for (uint32_t i = 0; i < t_count; i++)
    {
        // A gap in the sequence makes the profile useless: with parts 1 and 3 of 3, the function
        // returns false.
        if (t_parts[i] == nullptr)
            return false;
        t_size += t_parts[i]->data_length - 14;
    }
    if (t_size == 0)
        return false;
    uint8_t *t_profile = nullptr;
    if (!TQMemoryAllocate(size_t(t_size), t_profile))
        return false;
    size_t t_at = 0;
    for (uint32_t i = 0; i < t_count; i++)
    {
        // The bytes are copied because the markers belong to libjpeg's image memory, while the
        // profile is still used after jpeg_finish_decompress.
        memcpy(t_profile + t_at, t_parts[i]->data + 14, t_parts[i]->data_length - 14);
        t_at += t_parts[i]->data_length - 14;
    }
    r_profile = t_profile;
    r_size = uint32_t(t_size);
    return true;
}

// The EXIF orientation of the first APP1 marker; 0 when there is none.
uint32_t FindOrientation(jpeg_saved_marker_ptr markers)
{
    jpeg_saved_marker_ptr t_marker = markers;
    while (t_marker != nullptr && t_marker->marker != JPEG_APP0 + 1)
        t_marker = t_marker->next;
    // Six bytes of Exif signature and eight of TIFF header make the minimum of 14. If the first
    // APP1 marker holds something else, later ones are not tried.
    if (t_marker == nullptr || t_marker->data_length <= 13 || memcmp(t_marker->data, "Exif\0\0", 6) != 0)
        return 0;
    // Offsets inside the EXIF data count from the TIFF header, hence the 6 added in the length
    // checks below.
    const uint8_t *t_tiff = t_marker->data + 6;
    bool t_little;
    if (t_tiff[0] == 'I' && t_tiff[1] == 'I' && t_tiff[2] == 42 && t_tiff[3] == 0)
        t_little = true;
    else if (t_tiff[0] == 'M' && t_tiff[1] == 'M' && t_tiff[2] == 0 && t_tiff[3] == 42)
        t_little = false;
    else
        return 0;
    auto t_u16 = [&](const uint8_t *p) -> uint32_t { return t_little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; };
    auto t_u32 = [&](const uint8_t *p) -> uint32_t {
        return t_little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                        : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
    };
    // In 64 bits: an offset near 2^32 must not wrap past the bound.
    uint64_t t_offset = t_u32(t_tiff + 4);
    // The directory's two-byte entry count must fit before it is read. With 14 bytes of data and
    // an offset of 8, 6 + 8 + 2 = 16 is too much and the result is 0.
    uint64_t t_length = t_marker->data_length;
    if (t_length < 6 + t_offset + 2)
        return 0;
    const uint8_t *t_directory = t_tiff + t_offset;
    uint64_t t_entries = t_u16(t_directory);
    // An entry takes 12 bytes; checking the whole table once lets the loop read without further
    // tests.
    if (t_length < 6 + t_offset + 2 + 12 * t_entries)
        return 0;
    for (uint64_t i = 0; i < t_entries; i++)
    {
        const uint8_t *t_entry = t_directory + 2 + 12 * i;
        // Tag 274 is the orientation. Its 16-bit value sits at the start of the entry's value
        // field, 8 bytes in. The number is returned unchecked; ApplyOrientation treats values
        // outside 2 to 8 as upright.
        if (t_u16(t_entry) == 274)
            return t_u16(t_entry + 8);
    }
    return 0;
}

// Mirrors the bitmap along its main diagonal: the pixel at column x, row y moves to column y, row
// x. On success the old bitmap is destroyed and x_bitmap points to the new one; on failure
// x_bitmap is untouched and still the caller's to free.
bool Transpose(TQImageBitmap *&x_bitmap)
{
    TQImageBitmap *t_turned = nullptr;
    if (!TQImageBitmapCreate(x_bitmap->height, x_bitmap->width, t_turned))
        return false;
    for (uint32_t y = 0; y < x_bitmap->height; y++)
    {
        const uint32_t *t_row = RowOf(x_bitmap, y);
        for (uint32_t x = 0; x < x_bitmap->width; x++)
            RowOf(t_turned, x)[y] = t_row[x];
    }
    t_turned->hasTransparency = x_bitmap->hasTransparency;
    t_turned->hasPartialAlpha = x_bitmap->hasPartialAlpha;
    TQImageBitmapDestroy(x_bitmap);
    x_bitmap = t_turned;
    return true;
}

// Turns the stored picture upright. Orientations 2 to 4 are flips in place and 5 to 8 also swap
// width and height, matching the swap in loadHeader.
bool ApplyOrientation(uint32_t orientation, TQImageBitmap *&x_bitmap)
{
    switch (orientation)
    {
    case 2:
        TQImageBitmapFlip(x_bitmap, true, false);
        return true;
    case 3:
        TQImageBitmapFlip(x_bitmap, true, true);
        return true;
    case 4:
        TQImageBitmapFlip(x_bitmap, false, true);
        return true;
    case 5:
        return Transpose(x_bitmap);
    case 6:
        // Flip first, then transpose: this gives the clockwise quarter turn that orientation 6
        // asks for. The opposite order would turn the picture the other way.
        TQImageBitmapFlip(x_bitmap, false, true);
        return Transpose(x_bitmap);
    case 7:
        TQImageBitmapFlip(x_bitmap, true, true);
        return Transpose(x_bitmap);
    case 8:
        TQImageBitmapFlip(x_bitmap, true, false);
        return Transpose(x_bitmap);
    default:
        return true;
    }
}

// Header and pixels are read in two steps on one decompressor, so m_state stays alive from
// loadHeader to the destructor. loadFrames relies on a loadHeader that succeeded.
class JPEGLoader : public TQImageLoader
{
public:
    explicit JPEGLoader(TQFileHandle *stream) : TQImageLoader(stream) {}
    ~JPEGLoader() override
    {
        // A failed header read can leave a record whose decompressor was not created; then just
        // the memory is freed.
        if (m_state != nullptr && m_state->created)
            jpeg_destroy_decompress(&m_state->cinfo);
        TQMemoryDelete(m_state);
        TQMemoryDeallocate(m_profile);
    }
    uint32_t getFormat() override { return kTQImageFormatJPEG; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y, TQStringRef &,
                    uint32_t &r_frame_count, TQImageMetadata &r_metadata) override
    {
        if (!TQMemoryNew(sizeof(DecoderState), m_state))
            return false;
        // jpeg_std_error fills the whole table, so the two handlers are replaced after it.
        m_state->cinfo.err = jpeg_std_error(&m_state->error.pub);
        m_state->error.pub.error_exit = ErrorExit;
        m_state->error.pub.output_message = OutputNothing;
        m_state->source.stream = getStream();
        if (!ReadHeaderJumping(m_state))
            return false;
        const jpeg_decompress_struct &t_cinfo = m_state->cinfo;
        // Refuses oversized pictures before loadFrames allocates a bitmap for them.
        if (!SizeIsAcceptable(t_cinfo.output_width, t_cinfo.output_height))
            return false;
        r_metadata = {};
        if (t_cinfo.density_unit != 0)
        {
            r_metadata.flags = kTQImageMetadataHasDensity;
            // Unit 1 is dots per inch and is taken as it is; otherwise the value is read as dots
            // per centimetre and rounded. 118 gives 118 * 2.54 + 0.5 = 300.22, so 300.
            r_metadata.density = t_cinfo.density_unit == 1 ? double(t_cinfo.X_density)
                                                            : double(uint32_t(t_cinfo.X_density * 2.54 + 0.5));
        }
        (void)AssembleProfile(t_cinfo.marker_list, m_profile, m_profile_size);
        // The profile is optional, so its failure was ignored above and leaves m_profile null. The
        // orientation is kept for loadFrames, as the markers are gone by the time it is applied.
        m_orientation = FindOrientation(t_cinfo.marker_list);
        bool t_turned = m_orientation >= 5 && m_orientation <= 8;
        r_width = t_turned ? t_cinfo.output_height : t_cinfo.output_width;
        r_height = t_turned ? t_cinfo.output_width : t_cinfo.output_height;
        r_hot_x = r_hot_y = 0;
        r_frame_count = 1;
        return true;
    }

    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        jpeg_decompress_struct &t_cinfo = m_state->cinfo;
        TQImageBitmap *t_bitmap = nullptr;
        uint8_t *t_row = nullptr;
        if (!TQImageBitmapCreate(t_cinfo.output_width, t_cinfo.output_height, t_bitmap))
            return false;
        bool t_cmyk = t_cinfo.out_color_space == JCS_CMYK;
        // The row buffer is allocated out here, not in the setjmp region, so it is freed below
        // whether the decode succeeds or jumps out.
        bool t_ok = (!t_cmyk || TQMemoryAllocate(size_t(t_cinfo.output_width) * 4, t_row)) &&
                    ReadPixelsJumping(m_state, t_bitmap, t_row);
        TQMemoryDeallocate(t_row);
        if (!t_ok)
        {
            TQImageBitmapDestroy(t_bitmap);
            return false;
        }
        // JPEG has no alpha channel, so the picture is opaque.
        t_bitmap->hasTransparency = t_bitmap->hasPartialAlpha = false;

        bool t_transformed = false;
        if (m_profile != nullptr)
        {
            TQColorSpaceInfo t_info = {};
            t_info.kind = TQColorSpaceInfo::kICCProfile;
            t_info.profile = m_profile;
            t_info.profile_size = m_profile_size;
            TQColorTransform *t_transform = CreateColorTransform(t_info);
            // For CMYK files the transform gets the ink words and turns them into screen pixels
            // itself. A profile that cannot be used is no error: RGB pixels stay as decoded and
            // CMYK takes the plain formula below.
            t_transformed = t_transform != nullptr && TQImageBitmapApplyColorTransform(t_transform, t_bitmap);
            ReleaseColorTransform(t_transform);
        }
        if (t_cmyk && !t_transformed)
            for (uint32_t y = 0; y < t_bitmap->height; y++)
            {
                uint32_t *t_pixels = RowOf(t_bitmap, y);
                for (uint32_t x = 0; x < t_bitmap->width; x++)
                {
                    uint32_t t_word = t_pixels[x];
                    uint32_t c = t_word & 0xFF, m = (t_word >> 8) & 0xFF, ye = (t_word >> 16) & 0xFF,
                             k = t_word >> 24;
                    // Each colour is the light left by its ink and by black. With c = 100 and k =
                    // 50, 155 * 205 / 255 gives 124. It must not run after a successful transform,
                    // whose pixels are no longer inks.
                    t_pixels[x] = Pixel((255 - c) * (255 - k) / 255, (255 - m) * (255 - k) / 255,
                                        (255 - ye) * (255 - k) / 255);
                }
            }
        // Comes last, so decoding and colour conversion work on the stored size. On failure
        // t_bitmap is still valid and is freed here.
        if (!ApplyOrientation(m_orientation, t_bitmap))
        {
            TQImageBitmapDestroy(t_bitmap);
            return false;
        }
        return MakeSingleFrame(t_bitmap, r_frames, r_count);
    }

private:
    DecoderState *m_state = nullptr;
    // Own copy of the joined ICC profile, or null; freed in the destructor.
    uint8_t *m_profile = nullptr;
    uint32_t m_profile_size = 0;
    uint32_t m_orientation = 0;
};

struct DestinationRecord
{
    jpeg_destination_mgr pub;
    TQFileHandle *stream;
    uint32_t byteCount;
    JOCTET buffer[kBlockSize];
};

void InitDestination(j_compress_ptr cinfo)
{
    DestinationRecord *t_destination = reinterpret_cast<DestinationRecord *>(cinfo->dest);
    t_destination->pub.next_output_byte = t_destination->buffer;
    t_destination->pub.free_in_buffer = kBlockSize;
}

// libjpeg calls this when the buffer is full and expects the whole buffer to be written, whatever
// free_in_buffer says. Pointer and count are then reset for the next block.
boolean EmptyOutput(j_compress_ptr cinfo)
{
    DestinationRecord *t_destination = reinterpret_cast<DestinationRecord *>(cinfo->dest);
    if (!Write(t_destination->stream, t_destination->buffer, kBlockSize))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    t_destination->byteCount += kBlockSize;
    t_destination->pub.next_output_byte = t_destination->buffer;
    t_destination->pub.free_in_buffer = kBlockSize;
    return TRUE;
}

// Writes the partly filled last block. A 10000-byte file goes out as two blocks of 4096 from
// EmptyOutput and 1808 bytes from here.
void TermDestination(j_compress_ptr cinfo)
{
    DestinationRecord *t_destination = reinterpret_cast<DestinationRecord *>(cinfo->dest);
    size_t t_count = kBlockSize - t_destination->pub.free_in_buffer;
    if (t_count != 0 && !Write(t_destination->stream, t_destination->buffer, uindex_t(t_count)))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    t_destination->byteCount += uint32_t(t_count);
}

struct EncoderState
{
    jpeg_compress_struct cinfo;
    ErrorManager error;
    DestinationRecord destination;
    bool created;
};

// Compresses the bitmap into state->destination. The error manager and the stream must be set
// beforehand. On false, blocks written so far stay in the stream.
bool WriteJumping(EncoderState *state, const TQImageBitmap *bitmap, const TQImageMetadata *metadata, int quality)
{
    if (setjmp(state->error.jump))
        return false;
    jpeg_compress_struct *t_cinfo = &state->cinfo;
    jpeg_create_compress(t_cinfo);
    state->created = true;
    state->destination.pub.init_destination = InitDestination;
    state->destination.pub.empty_output_buffer = EmptyOutput;
    state->destination.pub.term_destination = TermDestination;
    t_cinfo->dest = &state->destination.pub;
    t_cinfo->image_width = bitmap->width;
    t_cinfo->image_height = bitmap->height;
    // The same colour conversion as RGB rows; libjpeg-turbo reads the words
    // as they are and drops the alpha byte.
    t_cinfo->input_components = 4;
    t_cinfo->in_color_space = JCS_EXT_BGRX;
    // Chooses defaults from in_color_space, so that is set first. It also resets quality and
    // density, so those are set after it.
    jpeg_set_defaults(t_cinfo);
    jpeg_set_quality(t_cinfo, quality, TRUE);
    // The range is tested before the cast, because converting a double outside uint32_t is
    // undefined; NaN fails the tests as well.
    if (metadata != nullptr && (metadata->flags & kTQImageMetadataHasDensity) != 0 && metadata->density >= 0 &&
        metadata->density < 4294967296.0)
    {
        uint32_t t_density = uint32_t(metadata->density);
        // The file field has 16 bits. When those bits are zero, as for a density of 0.5, the
        // default without a unit stays.
        if ((t_density & 0xFFFF) != 0)
        {
            t_cinfo->density_unit = 1;
            t_cinfo->X_density = t_cinfo->Y_density = UINT16(t_density);
        }
    }
    jpeg_start_compress(t_cinfo, TRUE);
    while (t_cinfo->next_scanline < t_cinfo->image_height)
    {
        // libjpeg's row type is not const, although the compressor just reads the row.
        JSAMPROW t_row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t *>(RowOf(bitmap, t_cinfo->next_scanline)));
        jpeg_write_scanlines(t_cinfo, &t_row, 1);
    }
    jpeg_finish_compress(t_cinfo);
    return true;
}

}  // namespace

// Reads nothing yet; the header is parsed on the first request to the loader.
bool TQImageLoaderCreateJPEG(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    TQImageLoader *t_loader = new (std::nothrow) JPEGLoader(stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}

bool TQImageBitmapWriteJPEG(const TQImageBitmap *bitmap, const TQImageMetadata *metadata, TQFileHandle *stream,
                            uint32_t &r_byte_count)
{
    // libjpeg rejects empty images, so they are refused before anything is allocated.
    if (bitmap->width == 0 || bitmap->height == 0)
        return false;
    EncoderState *t_state = nullptr;
    if (!TQMemoryNew(sizeof(EncoderState), t_state))
        return false;
    t_state->cinfo.err = jpeg_std_error(&t_state->error.pub);
    t_state->error.pub.error_exit = ErrorExit;
    t_state->error.pub.output_message = OutputNothing;
    t_state->destination.stream = stream;
    int t_quality = g_jpegquality > 100 ? 100 : int(g_jpegquality);
    bool t_ok = WriteJumping(t_state, bitmap, metadata, t_quality);
    // Runs after success and after a jump alike, since the region itself does no cleanup.
    if (t_state->created)
        jpeg_destroy_compress(&t_state->cinfo);
    // r_byte_count is left alone on failure.
    if (t_ok)
        r_byte_count = t_state->destination.byteCount;
    TQMemoryDelete(t_state);
    return t_ok;
}
