// Image representations: reference-counted sources of frames that decode on
// demand, and the process-wide list that holds their decoded frames within
// one byte budget, giving back the least recently used first.
//
// Main thread only: the list and the counts are unguarded.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-compressed.h"
#include "foundation/string.h"
#include "graphics/context.h"

#include <cstdint>

class TQImageLoader;

enum : uint32_t
{
    kTQImageRepEditable = 1,
    kTQImageRepFileReference = 2,
    kTQImageRepEncodedData = 3,
    kTQImageRepVector = 4,
    kTQImageRepCompressed = 5,
    kTQImageRepPixelData = 6,
    kTQImageRepResampled = 8,
};

constexpr uint64_t kTQImageRepDefaultByteLimit = 268435456;

class TQImageRep
{
public:
    virtual ~TQImageRep() {}

    virtual uint32_t getType() = 0;
    virtual uint32_t getCompressionKind() = 0;
    // 0 when the header cannot be read.
    virtual uint32_t getFrameCount() = 0;
    [[nodiscard]] virtual bool getFrameDuration(uint32_t index, uint32_t &r_duration) = 0;
    // Lends the frame's bitmap and holds a reference to the representation
    // until it is given back.
    [[nodiscard]] virtual bool lockBitmapFrame(uint32_t index, float density, TQImageBitmap *&r_bitmap) = 0;
    virtual void unlockBitmapFrame(uint32_t index, TQImageBitmap *bitmap) = 0;
    // The frame's image carries one reference the caller owns.
    [[nodiscard]] virtual bool lockImageFrame(uint32_t index, float density, TQImageFrame &r_frame) = 0;
    virtual void unlockImageFrame(uint32_t index, TQImageFrame &frame) = 0;
    [[nodiscard]] virtual bool getGeometry(uint32_t &r_width, uint32_t &r_height) = 0;
    [[nodiscard]] virtual bool getMetadata(TQImageMetadata &r_metadata) = 0;
    [[nodiscard]] virtual bool isLocked() { return false; }

    TQImageMetadata m_metadata = {};
    int32_t m_reference_count = 0;
};

class TQImageRepCached : public TQImageRep
{
public:
    ~TQImageRepCached() override;

    // Null: not findable by name.
    virtual TQStringRef getSearchKey() { return nullptr; }
    // Bytes held by decoded image frames.
    virtual uint64_t getFrameByteCount() = 0;
    virtual void flushFrames() = 0;

    TQImageRepCached *m_older = nullptr;
    TQImageRepCached *m_newer = nullptr;
    bool m_listed = false;
};

class TQImageRepLoadable : public TQImageRepCached
{
public:
    ~TQImageRepLoadable() override;

    uint32_t getFrameCount() override;
    [[nodiscard]] bool getFrameDuration(uint32_t index, uint32_t &r_duration) override;
    [[nodiscard]] bool lockBitmapFrame(uint32_t index, float density, TQImageBitmap *&r_bitmap) override;
    void unlockBitmapFrame(uint32_t index, TQImageBitmap *bitmap) override;
    [[nodiscard]] bool lockImageFrame(uint32_t index, float density, TQImageFrame &r_frame) override;
    void unlockImageFrame(uint32_t index, TQImageFrame &frame) override;
    [[nodiscard]] bool getGeometry(uint32_t &r_width, uint32_t &r_height) override;
    [[nodiscard]] bool getMetadata(TQImageMetadata &r_metadata) override;
    uint64_t getFrameByteCount() override;
    void flushFrames() override;

    // Bitmaps lent out and not yet given back: none may be freed meanwhile.
    uint32_t getLentBitmapCount() const { return m_lent_count; }
    bool hasImageFrames() const { return m_image_frames != nullptr; }
    bool hasBitmapFrames() const { return m_bitmap_frames != nullptr; }

protected:
    [[nodiscard]] virtual bool loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_frame_count) = 0;
    // The caller owns the array.
    [[nodiscard]] virtual bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count,
                                          bool &r_premultiplied) = 0;

    [[nodiscard]] bool ensureHeader();

private:
    [[nodiscard]] bool ensureFramesLoaded();
    [[nodiscard]] bool convertToImageFrames(TQImageBitmapFrame *&x_frames, uint32_t count, bool premultiplied);
    [[nodiscard]] bool copyToImageFrames();
    void releaseImageFrames();

    bool m_header_loaded = false;
    bool m_durations_ready = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t *m_durations = nullptr;
    uint32_t m_busy_count = 0;
    uint32_t m_lent_count = 0;
    TQImageBitmapFrame *m_bitmap_frames = nullptr;
    TQImageFrame *m_image_frames = nullptr;
    uint32_t m_frame_count = 0;
    bool m_premultiplied = false;
};

// Decodes through an image loader over a stream it opens.
class TQImageRepStreamed : public TQImageRepLoadable
{
public:
    ~TQImageRepStreamed() override;
    uint32_t getCompressionKind() override;

protected:
    [[nodiscard]] virtual bool openStream(TQFileHandle *&r_stream) = 0;
    [[nodiscard]] bool loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_frame_count) override;
    [[nodiscard]] bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override;

    // Destroys the loader and closes its stream.
    void dropLoader();

private:
    [[nodiscard]] bool ensureLoader();

    uint32_t m_kind = 0;
    bool m_kind_known = false;
    TQImageLoader *m_loader = nullptr;
    TQFileHandle *m_stream = nullptr;
};

class TQImageRepResampled;

// Reference counting; both accept null. The last release destroys.
TQImageRep *TQImageRepRetain(TQImageRep *rep);
void TQImageRepRelease(TQImageRep *rep);

// The list.
// Forgets every representation: only for when none is left (start-up, tests).
void TQImageRepListReset();
void TQImageRepListAdd(TQImageRepCached *rep);
void TQImageRepListRemove(TQImageRepCached *rep);
void TQImageRepListTouch(TQImageRepCached *rep);
// Lends the most recently used representation with this key.
[[nodiscard]] bool TQImageRepListFind(TQStringRef key, TQImageRepCached *&r_rep);
void TQImageRepListFlushToLimit();
void TQImageRepListFlushAll();
// The budget of decoded image frames, 256 MiB unless lowered.
void TQImageRepListSetLimit(uint64_t bytes);
uint64_t TQImageRepListGetByteCount();
TQImageRepCached *TQImageRepListGetLeastRecent();
TQImageRepCached *TQImageRepListGetMostRecent();

// Creation: each representation is listed and handed out with one reference.
// "KXD" data makes a vector representation, anything else encoded data.
[[nodiscard]] bool TQImageRepCreateWithData(const uint8_t *bytes, uint32_t length, TQImageRep *&r_rep);
[[nodiscard]] bool TQImageRepCreateWithEncodedData(const uint8_t *bytes, uint32_t length, TQImageRep *&r_rep);
[[nodiscard]] bool TQImageRepCreateWithVectorData(const uint8_t *bytes, uint32_t length, TQImageRep *&r_rep);
[[nodiscard]] bool TQImageRepCreateWithCompressed(const TQImageCompressed *record, TQImageRep *&r_rep);
// The stored bytes of an encoded-data or vector representation (null and 0
// when it holds none); false for the other kinds.
[[nodiscard]] bool TQImageRepGetStoredBytes(TQImageRep *rep, const uint8_t *&r_bytes, uint32_t &r_length);
// The record a compressed representation holds; null for the other kinds.
const TQImageCompressed *TQImageRepGetCompressedRecord(TQImageRep *rep);
// Byte orders of the data, bytes in memory: 0 blue, green, red, alpha; 1 red,
// green, blue, alpha; 2 alpha, blue, green, red; 3 alpha, red, green, blue.
[[nodiscard]] bool TQImageRepCreateWithPixels(TQDataRef data, uint32_t width, uint32_t height, uint32_t byte_order,
                                              bool premultiplied, TQImageRep *&r_rep);
[[nodiscard]] bool TQImageRepCreateResampled(uint32_t width, uint32_t height, bool mirror_horizontally,
                                             bool mirror_vertically, TQImageRep *source, TQImageRep *&r_rep);
// Whether a representation is a resampled one of exactly these settings.
[[nodiscard]] bool TQImageRepResampledMatches(TQImageRep *rep, uint32_t width, uint32_t height,
                                              bool mirror_horizontally, bool mirror_vertically, TQImageRep *source);

[[nodiscard]] bool TQImageRepGetGeometry(TQImageRep *rep, uint32_t &r_width, uint32_t &r_height);
[[nodiscard]] bool TQImageRepLockImageFrame(TQImageRep *rep, uint32_t index, float density, TQImageFrame &r_frame);
void TQImageRepUnlockImageFrame(TQImageRep *rep, uint32_t index, TQImageFrame &frame);
[[nodiscard]] bool TQImageRepLockBitmapFrame(TQImageRep *rep, uint32_t index, float density,
                                             TQImageBitmap *&r_bitmap);
void TQImageRepUnlockBitmapFrame(TQImageRep *rep, uint32_t index, TQImageBitmap *bitmap);
[[nodiscard]] bool TQImageRepGetFrameDuration(TQImageRep *rep, uint32_t index, uint32_t &r_duration);
// 72 without density metadata.
[[nodiscard]] bool TQImageRepGetDensity(TQImageRep *rep, double &r_density);
[[nodiscard]] bool TQImageMetadataCopyAsArray(TQImageRep *rep, TQArrayRef &r_array);
void TQImageRepRender(TQImageRep *rep, TQGContext *context, uint32_t frame_index, TQGRectangle source,
                      TQGRectangle destination, int32_t filter);
