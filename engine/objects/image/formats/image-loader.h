// Which image format a stream holds, and the common base of the readers:
// a loader reads a header and the frames, each at most once, and hands the
// frames over to its caller.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "foundation/string.h"

#include <cstddef>
#include <cstdint>

class TQFileHandle;

enum : uint32_t
{
    kTQImageFormatUnknown = 0,
    kTQImageFormatGIF = 1,
    kTQImageFormatPNG = 2,
    kTQImageFormatJPEG = 3,
    kTQImageFormatVector = 4,
    kTQImageFormatBMP = 5,
    kTQImageFormatXBM = 6,
    kTQImageFormatXPM = 7,
    kTQImageFormatNetPBM = 8,
    kTQImageFormatXWD = 9,
};

class TQImageLoader
{
public:
    // The stream is lent: the loader never closes it.
    explicit TQImageLoader(TQFileHandle *stream);
    // Frees the frames not taken and releases the name.
    virtual ~TQImageLoader();

    virtual uint32_t getFormat() = 0;
    // The header's frame count by default.
    [[nodiscard]] virtual bool getFrameCount(uint32_t &r_count);

    [[nodiscard]] bool getGeometry(uint32_t &r_width, uint32_t &r_height);
    [[nodiscard]] bool getHotSpot(int32_t &r_x, int32_t &r_y);
    // A new reference.
    [[nodiscard]] bool getName(TQStringRef &r_name);
    [[nodiscard]] bool getMetadata(TQImageMetadata &r_metadata);
    // Hands the frames over: the loader keeps neither array nor count.
    [[nodiscard]] bool takeFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count);
    [[nodiscard]] bool peekFrames(const TQImageBitmapFrame *&r_frames, uint32_t &r_count);
    TQFileHandle *getStream() { return m_stream; }

protected:
    [[nodiscard]] virtual bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                                          TQStringRef &r_name, uint32_t &r_frame_count,
                                          TQImageMetadata &r_metadata) = 0;
    // Called only after a successful loadHeader.
    [[nodiscard]] virtual bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) = 0;

    [[nodiscard]] bool ensureHeader();
    [[nodiscard]] bool ensureFrames();

private:
    bool m_header_read = false;
    bool m_frames_read = false;
    // False for good once a hook failed.
    bool m_usable = true;
    TQFileHandle *m_stream;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int32_t m_hot_x = 0;
    int32_t m_hot_y = 0;
    TQImageBitmapFrame *m_frames = nullptr;
    uint32_t m_frame_count = 0;
    TQImageMetadata m_metadata = {};
    TQStringRef m_name;
};

// Reads 8 bytes and moves back over them; 0 when nothing matches.
[[nodiscard]] bool TQImageSniffFormat(TQFileHandle *stream, uint32_t &r_format);
// False for vector data, which is drawn rather than decoded.
[[nodiscard]] bool TQImageLoaderCreateForStream(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateForFormat(TQFileHandle *stream, uint32_t format, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateGIF(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreatePNG(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateJPEG(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateBMP(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateXBM(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateXPM(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateNetPBM(TQFileHandle *stream, TQImageLoader *&r_loader);
[[nodiscard]] bool TQImageLoaderCreateXWD(TQFileHandle *stream, TQImageLoader *&r_loader);

[[nodiscard]] bool TQImageDataIsGIF(const uint8_t *bytes, size_t length);
[[nodiscard]] bool TQImageDataIsBMP(const uint8_t *bytes, size_t length);

// The frames of the first image of a stream, or of bytes in memory.
[[nodiscard]] bool TQImageLoadFromStream(TQFileHandle *stream, TQImageBitmapFrame *&r_frames, uint32_t &r_count);
[[nodiscard]] bool TQImageLoadFromBytes(const uint8_t *bytes, uint32_t length, TQImageBitmapFrame *&r_frames,
                                        uint32_t &r_count);
