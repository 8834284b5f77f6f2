// Format sniffing, the loader base and the creators by format.

#include "engine/objects/image/formats/image-loader.h"

#include "engine/objects/image/formats/image-compressed.h"
#include "engine/runtime/file-handles.h"

#include <cstring>
#include <new>

namespace
{

// The first 8 bytes, the stream moved back to where it was.
bool PeekEight(TQFileHandle *stream, uint8_t (&r_bytes)[8])
{
    // A stream with fewer than eight bytes left fails here, so its format is not determined, even
    // if a shorter signature would match.
    return TQFileHandleReadExact(r_bytes, 8, stream) == kTQStreamStatusSuccess &&
           TQFileHandleSeekCurrent(stream, -8) == kTQStreamStatusSuccess;
}

bool IsGIF(const uint8_t *bytes)
{
    return memcmp(bytes, "GIF87a", 6) == 0 || memcmp(bytes, "GIF89a", 6) == 0;
}

bool IsPNG(const uint8_t *bytes)
{
    return bytes[0] == 0x89 && bytes[1] == 0x50 && bytes[2] == 0x4E && bytes[3] == 0x47;
}

bool IsJPEG(const uint8_t *bytes)
{
    return bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// The tests after vector data, in table order.
uint32_t FormatOfLaterMagic(const uint8_t *bytes)
{
    if (bytes[0] == 'B' && bytes[1] == 'M')
        return kTQImageFormatBMP;
    if (memcmp(bytes, "#define", 7) == 0)
        return kTQImageFormatXBM;
    if (memcmp(bytes, "/* XPM", 6) == 0)
        return kTQImageFormatXPM;
    // P1 to P6 are accepted; P7 is left as unknown.
    if (bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
        return kTQImageFormatNetPBM;
    return kTQImageFormatUnknown;
}

}  // namespace

// m_name holds a counted reference from the start, so the destructor and ensureHeader can release
// it without a test.
TQImageLoader::TQImageLoader(TQFileHandle *stream) : m_stream(stream), m_name(TQValueRetain(kTQEmptyString)) {}

TQImageLoader::~TQImageLoader()
{
    // Frees frames that were decoded but not taken; after takeFrames the list is null and the
    // count 0.
    TQImageBitmapFramesFree(m_frames, m_frame_count);
    TQValueRelease(m_name);
}

// Runs loadHeader at most once and keeps its results for the getters. After a failed header
// m_usable is false and later calls fail at once, since the stream has already moved.
bool TQImageLoader::ensureHeader()
{
    if (m_header_read)
        return true;
    if (!m_usable)
        return false;
    // loadHeader may replace this reference with a name of its own. The default is a retained
    // empty string, so the release below balances it when the format has no name.
    TQStringRef t_name = TQValueRetain(kTQEmptyString);
    m_header_read = loadHeader(m_width, m_height, m_hot_x, m_hot_y, t_name, m_frame_count, m_metadata);
    m_usable = m_header_read;
    // Compares references, not text. The old name is released before the new one is retained for
    // the member.
    if (m_header_read && t_name != m_name)
    {
        TQValueRelease(m_name);
        m_name = TQValueRetain(t_name);
    }
    TQValueRelease(t_name);
    return m_header_read;
}

bool TQImageLoader::ensureFrames()
{
    if (m_frames_read)
        return true;
    if (!ensureHeader())
        return false;
    // m_frame_count, first set by the header, is passed again so that loadFrames can replace it
    // with the number actually decoded.
    m_frames_read = loadFrames(m_frames, m_frame_count);
    m_usable = m_frames_read;
    return m_frames_read;
}

bool TQImageLoader::getFrameCount(uint32_t &r_count)
{
    if (!ensureHeader())
        return false;
    r_count = m_frame_count;
    return true;
}

bool TQImageLoader::getGeometry(uint32_t &r_width, uint32_t &r_height)
{
    if (!ensureHeader())
        return false;
    r_width = m_width;
    r_height = m_height;
    return true;
}

bool TQImageLoader::getHotSpot(int32_t &r_x, int32_t &r_y)
{
    if (!ensureHeader())
        return false;
    r_x = m_hot_x;
    r_y = m_hot_y;
    return true;
}

bool TQImageLoader::getName(TQStringRef &r_name)
{
    if (!ensureHeader())
        return false;
    // The caller gets its own reference and has to release it.
    r_name = TQValueRetain(m_name);
    return true;
}

bool TQImageLoader::getMetadata(TQImageMetadata &r_metadata)
{
    if (!ensureHeader())
        return false;
    r_metadata = m_metadata;
    return true;
}

// Hands the frames over to the caller, decoding them first if needed. m_frames_read stays true, so
// a second call succeeds with null and 0, and getFrameCount then reports 0 too.
bool TQImageLoader::takeFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (!ensureFrames())
        return false;
    r_frames = m_frames;
    r_count = m_frame_count;
    m_frames = nullptr;
    m_frame_count = 0;
    return true;
}

// The loader keeps ownership: the pointer is valid until takeFrames passes the frames on or the
// loader is deleted.
bool TQImageLoader::peekFrames(const TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (!ensureFrames())
        return false;
    r_frames = m_frames;
    r_count = m_frame_count;
    return true;
}

// Names the format without creating a loader. True means the bytes could be read, so r_format may
// still be kTQImageFormatUnknown; XWD is not recognised here and gives that result.
bool TQImageSniffFormat(TQFileHandle *stream, uint32_t &r_format)
{
    uint8_t t_bytes[8];
    if (!PeekEight(stream, t_bytes))
        return false;
    uint32_t t_width, t_height;
    if (IsGIF(t_bytes))
        r_format = kTQImageFormatGIF;
    else if (IsPNG(t_bytes))
        r_format = kTQImageFormatPNG;
    else if (IsJPEG(t_bytes))
        r_format = kTQImageFormatJPEG;
    else if (TQImageVectorReadHeader(stream, t_width, t_height))
        r_format = kTQImageFormatVector;
    else
        r_format = FormatOfLaterMagic(t_bytes);
    return true;
}

bool TQImageLoaderCreateForStream(TQFileHandle *stream, TQImageLoader *&r_loader)
{
    uint8_t t_bytes[8];
    if (!PeekEight(stream, t_bytes))
        return false;
    uint32_t t_width, t_height;
    if (IsGIF(t_bytes))
        return TQImageLoaderCreateGIF(stream, r_loader);
    if (IsPNG(t_bytes))
        return TQImageLoaderCreatePNG(stream, r_loader);
    if (IsJPEG(t_bytes))
        return TQImageLoaderCreateJPEG(stream, r_loader);
    // Vector data is recognised so that it can be refused; otherwise it would fall through to the
    // XWD loader below.
    if (TQImageVectorReadHeader(stream, t_width, t_height))
        return false;
    uint32_t t_format = FormatOfLaterMagic(t_bytes);
    // XWD has no test among the signatures, so it serves as the last resort for unknown data. Its
    // loader then decides whether the header is acceptable.
    return TQImageLoaderCreateForFormat(stream, t_format == kTQImageFormatUnknown ? kTQImageFormatXWD : t_format,
                                        r_loader);
}

bool TQImageLoaderCreateForFormat(TQFileHandle *stream, uint32_t format, TQImageLoader *&r_loader)
{
    switch (format)
    {
    case kTQImageFormatGIF:
        return TQImageLoaderCreateGIF(stream, r_loader);
    case kTQImageFormatPNG:
        return TQImageLoaderCreatePNG(stream, r_loader);
    case kTQImageFormatJPEG:
        return TQImageLoaderCreateJPEG(stream, r_loader);
    case kTQImageFormatBMP:
        return TQImageLoaderCreateBMP(stream, r_loader);
    case kTQImageFormatXBM:
        return TQImageLoaderCreateXBM(stream, r_loader);
    case kTQImageFormatXPM:
        return TQImageLoaderCreateXPM(stream, r_loader);
    case kTQImageFormatNetPBM:
        return TQImageLoaderCreateNetPBM(stream, r_loader);
    // Unknown is treated as XWD, the same choice as in TQImageLoaderCreateForStream. Vector data
    // reaches the default and fails.
    case kTQImageFormatUnknown:
    case kTQImageFormatXWD:
        return TQImageLoaderCreateXWD(stream, r_loader);
    default:
        return false;
    }
}

bool TQImageDataIsGIF(const uint8_t *bytes, size_t length)
{
    // The length is tested first, because IsGIF compares six bytes without checking.
    return length >= 6 && IsGIF(bytes);
}

bool TQImageDataIsBMP(const uint8_t *bytes, size_t length)
{
    return length >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

bool TQImageLoadFromStream(TQFileHandle *stream, TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    TQImageLoader *t_loader = nullptr;
    if (!TQImageLoaderCreateForStream(stream, t_loader))
        return false;
    bool t_ok = t_loader->takeFrames(r_frames, r_count);
    // takeFrames has emptied the loader's list, so deleting the loader does not free the frames
    // just returned.
    delete t_loader;
    return t_ok;
}

bool TQImageLoadFromBytes(const uint8_t *bytes, uint32_t length, TQImageBitmapFrame *&r_frames, uint32_t &r_count)
{
    TQFileHandle *t_stream = TQMemoryFileHandleCreateWithData(bytes, length);
    if (t_stream == nullptr)
        return false;
    bool t_ok = TQImageLoadFromStream(t_stream, r_frames, r_count);
    // Closed only after TQImageLoadFromStream has deleted the loader, which holds a pointer to
    // this stream.
    t_stream->close();
    return t_ok;
}
