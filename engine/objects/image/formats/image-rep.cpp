// The representation list, the lazily loading base, and the encoded-data,
// vector, compressed, pixel-data and resampled representations.

#include "engine/objects/image/formats/image-rep.h"

#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/image/formats/image-transform.h"
#include "engine/runtime/file-handles.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "graphics/vector-drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{

// Keeps images in their source form and decodes them on demand, as bitmaps for pixel access or as
// images for drawing. A creation function builds a representation and passes it through Hand,
// which puts it on the shared list s_list. The lock methods reach the source through the
// subclass's loadHeader and loadFrames, and each successful lock needs its matching unlock. Image
// frames count against the list's byte limit; going over it flushes decoded frames from the least
// recently used end, and they are made again when next needed.
struct RepList
{
    TQImageRepCached *newest = nullptr;
    TQImageRepCached *oldest = nullptr;
    // Estimated size of the image frames held by listed representations. Bitmap frames are not
    // counted. The conversions to images add to it and releaseImageFrames subtracts.
    uint64_t bytes = 0;
    uint64_t limit = kTQImageRepDefaultByteLimit;
};

RepList s_list;

}  // namespace

// ---- reference counting and the list ----

TQImageRep *TQImageRepRetain(TQImageRep *rep)
{
    if (rep != nullptr)
        rep->m_reference_count++;
    return rep;
}

// The list holds no reference of its own, so the last release deletes the representation even
// while it is listed; the destructors then take it off the list.
void TQImageRepRelease(TQImageRep *rep)
{
    if (rep != nullptr && --rep->m_reference_count == 0)
        delete rep;
}

// The byte limit returns to its default as well. The representations themselves are not touched.
void TQImageRepListReset()
{
    s_list = RepList();
}

// Puts the representation at the newest end. It must not be listed already, since its links are
// overwritten here without being unhooked first.
void TQImageRepListAdd(TQImageRepCached *rep)
{
    rep->m_older = s_list.newest;
    rep->m_newer = nullptr;
    if (s_list.newest != nullptr)
        s_list.newest->m_newer = rep;
    s_list.newest = rep;
    if (s_list.oldest == nullptr)
        s_list.oldest = rep;
    rep->m_listed = true;
}

// Unlinks in constant time; at either end of the list the newest or oldest pointer moves instead
// of a neighbour's link. The byte total is left alone, so frames that stay loaded stay counted.
void TQImageRepListRemove(TQImageRepCached *rep)
{
    if (!rep->m_listed)
        return;
    if (rep->m_older != nullptr)
        rep->m_older->m_newer = rep->m_newer;
    else
        s_list.oldest = rep->m_newer;
    if (rep->m_newer != nullptr)
        rep->m_newer->m_older = rep->m_older;
    else
        s_list.newest = rep->m_older;
    rep->m_older = rep->m_newer = nullptr;
    rep->m_listed = false;
}

// Moves a used representation to the newest end, which makes it the last to be flushed. One that
// is not listed stays off the list.
void TQImageRepListTouch(TQImageRepCached *rep)
{
    if (!rep->m_listed || s_list.newest == rep)
        return;
    TQImageRepListRemove(rep);
    TQImageRepListAdd(rep);
}

// Searches from the newest end, so the most recently used match wins. Representations without a
// key are passed over. The result is borrowed: a caller that keeps it must retain it.
bool TQImageRepListFind(TQStringRef key, TQImageRepCached *&r_rep)
{
    for (TQImageRepCached *t_rep = s_list.newest; t_rep != nullptr; t_rep = t_rep->m_older)
    {
        TQStringRef t_key = t_rep->getSearchKey();
        if (t_key != nullptr && TQStringIsEqualTo(t_key, key, kTQStringCompareExact))
        {
            r_rep = t_rep;
            return true;
        }
    }
    return false;
}

// Goes from least to most recently used and stops once the total is within the limit. A
// representation may refuse to flush because it is in use, so the total can still be above the
// limit afterwards.
void TQImageRepListFlushToLimit()
{
    for (TQImageRepCached *t_rep = s_list.oldest; t_rep != nullptr && s_list.bytes > s_list.limit;
         t_rep = t_rep->m_newer)
        t_rep->flushFrames();
}

void TQImageRepListFlushAll()
{
    for (TQImageRepCached *t_rep = s_list.oldest; t_rep != nullptr; t_rep = t_rep->m_newer)
        t_rep->flushFrames();
}

// Only stores the value. Frames already held stay until the next conversion to images goes over
// the limit or a flush is called.
void TQImageRepListSetLimit(uint64_t bytes)
{
    s_list.limit = bytes;
}

uint64_t TQImageRepListGetByteCount()
{
    return s_list.bytes;
}

TQImageRepCached *TQImageRepListGetLeastRecent()
{
    return s_list.oldest;
}

TQImageRepCached *TQImageRepListGetMostRecent()
{
    return s_list.newest;
}

// Runs after the subclass destructors, so frames are released while m_listed is still set and
// their bytes leave the total.
TQImageRepCached::~TQImageRepCached()
{
    TQImageRepListRemove(this);
}

// ---- the loading base ----

TQImageRepLoadable::~TQImageRepLoadable()
{
    // Must come first: it needs the frame count and the images to work out how many bytes to take
    // off the list's total.
    releaseImageFrames();
    TQImageBitmapFramesFree(m_bitmap_frames, m_frame_count);
    TQMemoryFreeArray(m_durations);
}

void TQImageRepLoadable::releaseImageFrames()
{
    if (m_image_frames == nullptr)
        return;
    // Measured before the images are freed, because the estimate reads the raster of the first
    // one.
    uint64_t t_bytes = getFrameByteCount();
    if (m_listed)
        s_list.bytes -= std::min(t_bytes, s_list.bytes);
    TQImageFramesFree(m_image_frames, m_frame_count);
    m_image_frames = nullptr;
}

// Runs loadHeader until it succeeds once, then answers from the stored fields. A failure is not
// recorded here, so the next request calls loadHeader again.
bool TQImageRepLoadable::ensureHeader()
{
    if (!m_header_loaded)
        m_header_loaded = loadHeader(m_width, m_height, m_frame_count);
    return m_header_loaded;
}

uint32_t TQImageRepLoadable::getFrameCount()
{
    return ensureHeader() ? m_frame_count : 0;
}

bool TQImageRepLoadable::getGeometry(uint32_t &r_width, uint32_t &r_height)
{
    if (!ensureHeader())
        return false;
    r_width = m_width;
    r_height = m_height;
    return true;
}

// The metadata is filled as a side effect of loadHeader, which is why the header has to be loaded
// first.
bool TQImageRepLoadable::getMetadata(TQImageMetadata &r_metadata)
{
    if (!ensureHeader())
        return false;
    r_metadata = m_metadata;
    return true;
}

// Leaves exactly one form behind: premultiplied frames are turned into images at once, others are
// kept as bitmaps. The frame count is replaced by the number of frames actually decoded, so
// callers must check their index again afterwards.
bool TQImageRepLoadable::ensureFramesLoaded()
{
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    bool t_premultiplied = false;
    if (!loadFrames(t_frames, t_count, t_premultiplied))
        return false;
    if (t_premultiplied)
    {
        // Until converted the frames are counted by their own count.
        uint32_t t_old_count = m_frame_count;
        m_frame_count = t_count;
        if (!convertToImageFrames(t_frames, t_count, true))
        {
            // The old count goes back, so the fields still describe the state before the call.
            m_frame_count = t_old_count;
            TQImageBitmapFramesFree(t_frames, t_count);
            return false;
        }
    }
    else
        m_bitmap_frames = t_frames;
    m_frame_count = t_count;
    m_premultiplied = t_premultiplied;
    return true;
}

// On success the bitmap frames are used up: they are freed and the caller's pointer becomes null,
// which also clears m_bitmap_frames when that was passed. On failure the array stays with the
// caller. Durations are saved the first time, because they would be lost with the bitmaps.
bool TQImageRepLoadable::convertToImageFrames(TQImageBitmapFrame *&x_frames, uint32_t count, bool premultiplied)
{
    TQImageFrame *t_images = nullptr;
    uint32_t *t_durations = nullptr;
    // At least one element is requested, so a count of 0 does not ask for an empty block.
    if (!TQMemoryAllocateZeroedArray(count == 0 ? 1 : count, t_images))
        return false;
    // A single frame gets no duration array; a null m_durations is later read as 0.
    if (!m_durations_ready && count > 1 && !TQMemoryAllocateZeroedArray(count, t_durations))
    {
        TQMemoryFreeArray(t_images);
        return false;
    }
    for (uint32_t i = 0; i < count; i++)
    {
        if (t_durations != nullptr)
            t_durations[i] = x_frames[i].duration;
        if (!TQImageBitmapFrameConvertToImage(x_frames[i], premultiplied, t_images[i]))
        {
            // Frames converted so far lost their bitmaps: the caller frees the rest.
            TQImageFramesFree(t_images, i);
            TQMemoryFreeArray(t_durations);
            return false;
        }
    }
    TQImageBitmapFramesFree(x_frames, count);
    x_frames = nullptr;
    m_image_frames = t_images;
    if (!m_durations_ready)
    {
        // Stored only after every frame was converted, so a failed attempt leaves the durations
        // open for the next one.
        m_durations = t_durations;
        m_durations_ready = true;
    }
    if (m_listed)
    {
        // m_image_frames and m_frame_count must be set by now, since the size is computed from
        // them.
        s_list.bytes += getFrameByteCount();
        if (s_list.bytes > s_list.limit)
        {
            // The flush walks the whole list and may reach this representation. The busy count
            // makes flushFrames skip it, so the images just made survive.
            m_busy_count++;
            TQImageRepListFlushToLimit();
            m_busy_count--;
        }
    }
    return true;
}

// While bitmaps are lent their pixels stay theirs: the images copy them.
bool TQImageRepLoadable::copyToImageFrames()
{
    TQImageFrame *t_images = nullptr;
    if (!TQMemoryAllocateZeroedArray(m_frame_count == 0 ? 1 : m_frame_count, t_images))
        return false;
    for (uint32_t i = 0; i < m_frame_count; i++)
    {
        // Durations are not copied here; they remain in the bitmap frames, which this method
        // leaves in place.
        if (!TQImageBitmapCopyAsImage(m_bitmap_frames[i].bitmap, m_premultiplied, t_images[i].image))
        {
            TQImageFramesFree(t_images, i);
            return false;
        }
        // The copy call fills only the image, so the scales are carried over separately.
        t_images[i].xScale = m_bitmap_frames[i].xScale;
        t_images[i].yScale = m_bitmap_frames[i].yScale;
    }
    m_image_frames = t_images;
    if (m_listed)
    {
        s_list.bytes += getFrameByteCount();
        if (s_list.bytes > s_list.limit)
        {
            // Same guard as in convertToImageFrames: the new images must not fall to the flush
            // they trigger.
            m_busy_count++;
            TQImageRepListFlushToLimit();
            m_busy_count--;
        }
    }
    return true;
}

// An estimate that takes every frame to be as large as the first, plus 32 bytes each. With a
// stride of 400, a height of 50 and 3 frames it is (20000 + 32) * 3 = 60096. The product is formed
// in 64 bits, so large rasters do not overflow it.
uint64_t TQImageRepLoadable::getFrameByteCount()
{
    if (m_image_frames == nullptr || m_frame_count == 0)
        return 0;
    TQGRaster t_raster{};
    if (!TQGImageGetRaster(m_image_frames[0].image, t_raster))
        return 0;
    return (uint64_t(t_raster.stride) * t_raster.height + 32) * m_frame_count;
}

// Drops the decoded frames but keeps the header and the durations, so size and timing can still be
// answered without decoding. Without image frames nothing is freed, since bitmaps alone add
// nothing to the total.
void TQImageRepLoadable::flushFrames()
{
    // A lent bitmap must outlive any flush another representation causes.
    if (m_busy_count != 0 || m_lent_count != 0 || m_image_frames == nullptr)
        return;
    releaseImageFrames();
    TQImageBitmapFramesFree(m_bitmap_frames, m_frame_count);
    m_bitmap_frames = nullptr;
}

// Answers from the saved durations where possible. Otherwise the frames are decoded once and their
// durations kept, which lets later calls work after a flush.
bool TQImageRepLoadable::getFrameDuration(uint32_t index, uint32_t &r_duration)
{
    if (!ensureHeader() || index >= m_frame_count)
        return false;
    if (!m_durations_ready)
    {
        // A single frame needs no decoding: m_durations stays null and the result is 0.
        if (m_frame_count == 1)
            m_durations_ready = true;
        else
        {
            if (m_bitmap_frames == nullptr && m_image_frames == nullptr && !ensureFramesLoaded())
                return false;
            // Loading premultiplied frames has already saved the durations during the conversion.
            // Only frames kept as bitmaps still need them copied out.
            if (!m_durations_ready && m_bitmap_frames != nullptr)
            {
                uint32_t *t_durations = nullptr;
                if (!TQMemoryAllocateZeroedArray(m_frame_count, t_durations))
                    return false;
                for (uint32_t i = 0; i < m_frame_count; i++)
                    t_durations[i] = m_bitmap_frames[i].duration;
                m_durations = t_durations;
                m_durations_ready = true;
            }
        }
    }
    // Decoding may have changed the frame count since the first check.
    if (index >= m_frame_count)
        return false;
    r_duration = m_durations != nullptr ? m_durations[index] : 0;
    return true;
}

// Lends a bitmap that stays owned by this representation. Bitmap frames at hand are used as they
// are; otherwise they are decoded, or rebuilt when only images are left. The density is ignored
// here. After a failure nothing is lent, so no unlock may follow.
bool TQImageRepLoadable::lockBitmapFrame(uint32_t index, float, TQImageBitmap *&r_bitmap)
{
    if (!ensureHeader() || index >= m_frame_count)
        return false;
    if (m_bitmap_frames == nullptr)
    {
        if (m_image_frames == nullptr && !ensureFramesLoaded())
            return false;
        if (m_bitmap_frames == nullptr)
        {
            // Premultiplied sources get their bitmaps back from the images. For others the source
            // is decoded again and the images stay as they are.
            if (m_premultiplied)
            {
                if (!TQImageFramesCopyAsBitmapFrames(m_image_frames, m_frame_count, m_bitmap_frames))
                    return false;
            }
            else
            {
                TQImageBitmapFrame *t_frames = nullptr;
                uint32_t t_count = 0;
                bool t_premultiplied = false;
                if (!loadFrames(t_frames, t_count, t_premultiplied))
                    return false;
                // The images were made from these frames: the count holds.
                if (t_count != m_frame_count)
                {
                    TQImageBitmapFramesFree(t_frames, t_count);
                    return false;
                }
                m_bitmap_frames = t_frames;
            }
        }
    }
    if (index >= m_frame_count)
        return false;
    // The loan holds a reference, so the representation outlives a caller's release until the
    // bitmap is unlocked. The lent count keeps the bitmap frames from being flushed or converted
    // meanwhile.
    TQImageRepRetain(this);
    m_lent_count++;
    r_bitmap = m_bitmap_frames[index].bitmap;
    return true;
}

// Ends one loan. The index and the bitmap must be those of the lock; any mismatch is ignored, and
// then the loan and its reference remain.
void TQImageRepLoadable::unlockBitmapFrame(uint32_t index, TQImageBitmap *bitmap)
{
    if (bitmap == nullptr || index >= m_frame_count || m_bitmap_frames == nullptr ||
        m_bitmap_frames[index].bitmap != bitmap || m_lent_count == 0)
        return;
    m_lent_count--;
    // Other bitmaps still lent keep the bitmap frames as they are.
    if (m_lent_count == 0)
    {
        // With the last loan gone the decoded pixels are kept as images, unless images exist
        // already. If the conversion fails the bitmaps are freed all the same, and the next lock
        // decodes again.
        if (m_image_frames == nullptr && convertToImageFrames(m_bitmap_frames, m_frame_count, m_premultiplied))
            m_bitmap_frames = nullptr;
        TQImageBitmapFramesFree(m_bitmap_frames, m_frame_count);
        m_bitmap_frames = nullptr;
    }
    // The touch must precede the release, which may delete this object.
    TQImageRepListTouch(this);
    TQImageRepRelease(this);
}

// Hands out an image with a reference of its own, so it stays valid even if these frames are
// flushed before the unlock. The density is ignored here too.
bool TQImageRepLoadable::lockImageFrame(uint32_t index, float, TQImageFrame &r_frame)
{
    if (!ensureHeader() || index >= m_frame_count)
        return false;
    if (m_image_frames == nullptr)
    {
        if (m_bitmap_frames != nullptr)
        {
            // A conversion would take the pixels away from bitmaps that callers still hold, so
            // lent frames are copied instead.
            if (m_lent_count != 0)
            {
                if (!copyToImageFrames())
                    return false;
            }
            else if (!convertToImageFrames(m_bitmap_frames, m_frame_count, m_premultiplied))
                return false;
        }
        else
        {
            if (!ensureFramesLoaded())
                return false;
            // Premultiplied frames came out of the load as images already; only plain bitmaps are
            // left to convert.
            if (m_image_frames == nullptr && !convertToImageFrames(m_bitmap_frames, m_frame_count, m_premultiplied))
                return false;
        }
    }
    if (index >= m_frame_count || m_image_frames == nullptr)
        return false;
    r_frame = TQImageFrame{TQGImageRetain(m_image_frames[index].image), m_image_frames[index].xScale,
                           m_image_frames[index].yScale};
    // Being drawn counts as use and moves this representation away from the end that is flushed
    // first.
    TQImageRepListTouch(this);
    return true;
}

// Gives back only the caller's reference. The frames of the representation stay loaded, and the
// index plays no part.
void TQImageRepLoadable::unlockImageFrame(uint32_t, TQImageFrame &frame)
{
    TQGImageRelease(frame.image);
    frame.image = nullptr;
}

// ---- decoding through a loader ----

TQImageRepStreamed::~TQImageRepStreamed()
{
    dropLoader();
}

// The loader goes before the stream it was created on. Both pointers end up null, so repeated
// calls do nothing and the next load opens a fresh stream.
void TQImageRepStreamed::dropLoader()
{
    delete m_loader;
    m_loader = nullptr;
    if (m_stream != nullptr)
        m_stream->close();
    m_stream = nullptr;
}

// Until a loader has identified the format, the data is sniffed through a separate stream, which
// leaves m_stream and a waiting loader alone. If nothing is recognised the current m_kind is
// returned.
uint32_t TQImageRepStreamed::getCompressionKind()
{
    if (m_kind_known)
        return m_kind;
    TQFileHandle *t_stream = nullptr;
    if (!openStream(t_stream))
        return m_kind;
    uint32_t t_format = 0, t_kind = 0;
    if (TQImageSniffFormat(t_stream, t_format) && TQImageFormatToCompressionKind(t_format, t_kind))
        m_kind = t_kind;
    t_stream->close();
    return m_kind;
}

// Called only while m_loader is null. On failure the stream is closed again, so the next call
// starts from the beginning.
bool TQImageRepStreamed::ensureLoader()
{
    if (!openStream(m_stream))
        return false;
    if (!TQImageLoaderCreateForStream(m_stream, m_loader))
    {
        dropLoader();
        return false;
    }
    uint32_t t_kind = 0;
    // A format without a compression kind leaves m_kind as it was, and getCompressionKind goes on
    // sniffing.
    m_kind_known = TQImageFormatToCompressionKind(m_loader->getFormat(), t_kind);
    if (m_kind_known)
        m_kind = t_kind;
    return true;
}

bool TQImageRepStreamed::loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_frame_count)
{
    if (m_loader == nullptr && !ensureLoader())
        return false;
    // A loader that failed stays, so later requests fail at once.
    if (!m_loader->getGeometry(r_width, r_height) || !m_loader->getFrameCount(r_frame_count))
        return false;
    bool t_ok = m_loader->getMetadata(m_metadata);
    // Dropped even though frames may be wanted next: loadFrames opens the data again from its
    // start, and no stream stays open in between.
    dropLoader();
    return t_ok;
}

bool TQImageRepStreamed::loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied)
{
    if (m_loader == nullptr && !ensureLoader())
        return false;
    bool t_ok = m_loader->takeFrames(r_frames, r_count);
    // The frames belong to the caller after takeFrames, so the loader can go whether or not the
    // call succeeded.
    dropLoader();
    if (!t_ok)
        return false;
    // A single frame is drawn at scale 1 whatever the loader set. Several frames keep the loader's
    // scales.
    if (r_count == 1)
    {
        r_frames[0].xScale = 1.0f;
        r_frames[0].yScale = 1.0f;
    }
    r_premultiplied = false;
    return true;
}

namespace
{

// A private copy of bytes; false only when memory runs out.
bool CopyBytes(const uint8_t *bytes, uint32_t length, uint8_t *&r_copy)
{
    if (length == 0)
    {
        r_copy = nullptr;
        return true;
    }
    return TQMemoryAllocateCopy(bytes, length, reinterpret_cast<void *&>(r_copy));
}

// Owns a private copy of the encoded bytes. Each stream is opened over that copy, so it has to
// outlive the loader.
class EncodedDataRep : public TQImageRepStreamed
{
public:
    EncodedDataRep(uint8_t *bytes, uint32_t length) : m_bytes(bytes), m_length(length) {}
    ~EncodedDataRep() override
    {
        // The loader's stream reads these bytes: it goes first.
        dropLoader();
        // The base destructor calls dropLoader again, but by then it finds null pointers and does
        // not touch the freed bytes.
        TQMemoryDeallocate(m_bytes);
    }
    uint32_t getType() override { return kTQImageRepEncodedData; }
    const uint8_t *bytes() const { return m_bytes; }
    uint32_t length() const { return m_length; }

protected:
    bool openStream(TQFileHandle *&r_stream) override
    {
        r_stream = TQMemoryFileHandleCreateWithData(m_bytes, m_length);
        return r_stream != nullptr;
    }

private:
    uint8_t *m_bytes;
    uint32_t m_length;
};

// Owns a copy of the drawing's bytes and offers only a size. The bitmap and image locks fail
// because loadFrames does; TQImageRepRender draws the bytes itself.
class VectorRep : public TQImageRepLoadable
{
public:
    VectorRep(uint8_t *bytes, uint32_t length) : m_bytes(bytes), m_length(length) {}
    ~VectorRep() override { TQMemoryDeallocate(m_bytes); }
    uint32_t getType() override { return kTQImageRepVector; }
    uint32_t getCompressionKind() override { return kTQImageCompressionVector; }
    // Known without reading the header, so bytes that cannot be read also report one frame.
    uint32_t getFrameCount() override { return 1; }
    const uint8_t *bytes() const { return m_bytes; }
    uint32_t length() const { return m_length; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_frame_count) override
    {
        TQFileHandle *t_stream = TQMemoryFileHandleCreateWithData(m_bytes, m_length);
        if (t_stream == nullptr)
            return false;
        bool t_ok = TQImageVectorReadHeader(t_stream, r_width, r_height);
        t_stream->close();
        r_frame_count = 1;
        return t_ok;
    }
    // Drawn directly, never rasterised through frames.
    bool loadFrames(TQImageBitmapFrame *&, uint32_t &, bool &) override { return false; }

private:
    uint8_t *m_bytes;
    uint32_t m_length;
};

// Owns the compressed record. The size comes straight from the record, and the pixels are expanded
// only when frames are requested.
class CompressedRep : public TQImageRepLoadable
{
public:
    explicit CompressedRep(TQImageCompressed *record) : m_record(record) {}
    ~CompressedRep() override { TQImageCompressedFree(m_record); }
    uint32_t getType() override { return kTQImageRepCompressed; }
    uint32_t getCompressionKind() override { return kTQImageCompressionRLE; }
    uint32_t getFrameCount() override { return 1; }
    const TQImageCompressed *record() const { return m_record; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_frame_count) override
    {
        r_width = m_record->width;
        r_height = m_record->height;
        r_frame_count = 1;
        return true;
    }
    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        TQImageBitmapFrame *t_frames = nullptr;
        // Zeroed memory leaves the duration at 0; the scales are set explicitly below.
        if (!TQMemoryAllocateZeroedArray(1, t_frames))
            return false;
        if (!TQImageDecompressRLE(m_record, t_frames[0].bitmap))
        {
            TQMemoryFreeArray(t_frames);
            return false;
        }
        t_frames[0].xScale = t_frames[0].yScale = 1.0f;
        r_frames = t_frames;
        r_count = 1;
        r_premultiplied = false;
        return true;
    }

private:
    TQImageCompressed *m_record;
};

// One pixel from 4 bytes in the given order.
inline uint32_t WordFromBytes(const uint8_t *b, uint32_t order)
{
    // Order 0 turns the bytes 10 20 30 FF (hex) into FF302010: alpha on top, then red, green and
    // blue. The default case stands for order 3, as TQImageRepCreateWithPixels refuses anything
    // higher.
    uint32_t a, r, g, bl;
    switch (order)
    {
    case 0:
        bl = b[0], g = b[1], r = b[2], a = b[3];
        break;
    case 1:
        r = b[0], g = b[1], bl = b[2], a = b[3];
        break;
    case 2:
        a = b[0], bl = b[1], g = b[2], r = b[3];
        break;
    default:
        a = b[0], r = b[1], g = b[2], bl = b[3];
        break;
    }
    return a << 24 | r << 16 | g << 8 | bl;
}

// Holds a reference to the caller's data value instead of a copy, and converts its bytes to pixel
// words when frames are loaded.
class PixelDataRep : public TQImageRepLoadable
{
public:
    PixelDataRep(TQDataRef data, uint32_t width, uint32_t height, uint32_t order, bool premultiplied)
        : m_data(TQValueRetain(data)), m_width(width), m_height(height), m_order(order),
          m_premultiplied(premultiplied)
    {
    }
    ~PixelDataRep() override { TQValueRelease(m_data); }
    uint32_t getType() override { return kTQImageRepPixelData; }
    uint32_t getCompressionKind() override { return kTQImageCompressionRLE; }
    uint32_t getFrameCount() override { return 1; }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_frame_count) override
    {
        r_width = m_width;
        r_height = m_height;
        r_frame_count = 1;
        return true;
    }
    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        TQImageBitmapFrame *t_frames = nullptr;
        if (!TQMemoryAllocateZeroedArray(1, t_frames))
            return false;
        TQImageBitmap *t_bitmap = nullptr;
        if (!TQImageBitmapCreate(m_width, m_height, t_bitmap))
        {
            TQMemoryFreeArray(t_frames);
            return false;
        }
        size_t t_pixels = size_t(m_width) * m_height;
        // Only whole pixels count: for a 2 by 2 image, 10 bytes give 10 / 4 = 2 pixels and the
        // other 2 get the fill word. Surplus bytes are ignored. The size is computed as size_t, so
        // the product is not cut to 32 bits where size_t is wider.
        size_t t_given = std::min<size_t>(t_pixels, TQDataGetLength(m_data) / 4);
        const uint8_t *t_bytes = TQDataGetBytePtr(m_data);
        for (size_t i = 0; i < t_given; i++)
            t_bitmap->pixels[i] = WordFromBytes(t_bytes + i * 4, m_order);
        for (size_t i = t_given; i < t_pixels; i++)
            t_bitmap->pixels[i] = 0x01000000u;
        // Has to follow both loops, so that the fill pixels are examined as well.
        TQImageBitmapCheckTransparency(t_bitmap);
        t_frames[0] = TQImageBitmapFrame{t_bitmap, 0, 1.0f, 1.0f};
        r_frames = t_frames;
        r_count = 1;
        r_premultiplied = m_premultiplied;
        return true;
    }

private:
    TQDataRef m_data;
    // These fields hide base fields of the same name. The base copies are filled through
    // loadHeader's references, while these keep the values given at creation.
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_order;
    bool m_premultiplied;
};

}  // namespace

// Scales, and where asked mirrors, the frames of another representation. It holds a reference to
// the source for its whole life and asks it for the frame count and compression kind, so neither
// is stored twice.
class TQImageRepResampled : public TQImageRepLoadable
{
public:
    TQImageRepResampled(uint32_t width, uint32_t height, bool mirror_h, bool mirror_v, TQImageRep *source)
        : m_target_width(width), m_target_height(height), m_mirror_h(mirror_h), m_mirror_v(mirror_v),
          m_source(TQImageRepRetain(source))
    {
    }
    ~TQImageRepResampled() override { TQImageRepRelease(m_source); }
    uint32_t getType() override { return kTQImageRepResampled; }
    uint32_t getCompressionKind() override { return m_source->getCompressionKind(); }
    uint32_t getFrameCount() override { return m_source->getFrameCount(); }
    bool matches(uint32_t width, uint32_t height, bool mirror_h, bool mirror_v, TQImageRep *source) const
    {
        // The source is compared by identity: another representation of the same picture does not
        // match.
        return width == m_target_width && height == m_target_height && mirror_h == m_mirror_h &&
               mirror_v == m_mirror_v && source == m_source;
    }

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_frame_count) override
    {
        uint32_t t_count = m_source->getFrameCount();
        if (t_count == 0)
            return false;
        r_width = m_target_width;
        r_height = m_target_height;
        r_frame_count = t_count;
        return true;
    }
    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        uint32_t t_width = 0, t_height = 0;
        uint32_t t_count = m_source->getFrameCount();
        // A source size of 0 is refused here, before it would be used as a divisor.
        if (t_count == 0 || !m_source->getGeometry(t_width, t_height) || t_width == 0 || t_height == 0)
            return false;
        // The larger ratio is requested, so the source has enough detail on both axes: 100 by 100
        // to 200 by 50 gives max(2, 0.5) = 2.
        float t_density = std::max(float(m_target_width) / float(t_width), float(m_target_height) / float(t_height));
        TQImageBitmapFrame *t_frames = nullptr;
        if (!TQMemoryAllocateZeroedArray(t_count, t_frames))
            return false;
        bool t_ok = true;
        for (uint32_t i = 0; t_ok && i < t_count; i++)
        {
            TQImageBitmap *t_source = nullptr;
            t_ok = TQImageRepGetFrameDuration(m_source, i, t_frames[i].duration) &&
                   m_source->lockBitmapFrame(i, t_density, t_source);
            // Nothing was lent in this case, so the unlock below must be skipped.
            if (!t_ok)
                break;
            // The result goes into a frame of its own whose scales stay 0, which TQImageRepRender
            // treats as 1.
            t_ok = TQImageBitmapScale(t_source, m_target_width, m_target_height, kTQImageScaleSpline,
                                      t_frames[i].bitmap);
            if (t_ok)
                TQImageBitmapFlip(t_frames[i].bitmap, m_mirror_h, m_mirror_v);
            // Reached whether or not the scaling worked, so each successful lock is paired with
            // its unlock.
            m_source->unlockBitmapFrame(i, t_source);
        }
        if (!t_ok)
        {
            TQImageBitmapFramesFree(t_frames, t_count);
            return false;
        }
        r_frames = t_frames;
        r_count = t_count;
        r_premultiplied = false;
        return true;
    }

private:
    uint32_t m_target_width;
    uint32_t m_target_height;
    bool m_mirror_h;
    bool m_mirror_v;
    TQImageRep *m_source;
};

namespace
{

// Common end of the creation functions. A null representation means the allocation failed and
// becomes false; otherwise it is listed, and the retain gives the caller a reference to release
// later.
bool Hand(TQImageRepCached *rep, TQImageRep *&r_rep)
{
    if (rep == nullptr)
        return false;
    TQImageRepListAdd(rep);
    r_rep = TQImageRepRetain(rep);
    return true;
}

}  // namespace

// Bytes that begin with KXD are taken as a vector drawing, all others as encoded image data. The
// length test comes first, so the comparison never reads past a shorter block.
bool TQImageRepCreateWithData(const uint8_t *bytes, uint32_t length, TQImageRep *&r_rep)
{
    if (length > 2 && memcmp(bytes, "KXD", 3) == 0)
        return TQImageRepCreateWithVectorData(bytes, length, r_rep);
    return TQImageRepCreateWithEncodedData(bytes, length, r_rep);
}

// Copies the bytes, so the caller may free its buffer at once. Nothing is decoded yet: damaged
// data still gives a representation, and the failure shows when the header is loaded.
bool TQImageRepCreateWithEncodedData(const uint8_t *bytes, uint32_t length, TQImageRep *&r_rep)
{
    uint8_t *t_copy = nullptr;
    if (!CopyBytes(bytes, length, t_copy))
        return false;
    TQImageRepCached *t_rep = new (std::nothrow) EncodedDataRep(t_copy, length);
    // No object took over the copy, so it is freed here; Hand then reports the failure.
    if (t_rep == nullptr)
        TQMemoryDeallocate(t_copy);
    return Hand(t_rep, r_rep);
}

bool TQImageRepCreateWithVectorData(const uint8_t *bytes, uint32_t length, TQImageRep *&r_rep)
{
    uint8_t *t_copy = nullptr;
    if (!CopyBytes(bytes, length, t_copy))
        return false;
    TQImageRepCached *t_rep = new (std::nothrow) VectorRep(t_copy, length);
    if (t_rep == nullptr)
        TQMemoryDeallocate(t_copy);
    return Hand(t_rep, r_rep);
}

// The record is copied too, and the caller keeps its own.
bool TQImageRepCreateWithCompressed(const TQImageCompressed *record, TQImageRep *&r_rep)
{
    TQImageCompressed *t_copy = nullptr;
    if (!TQImageCompressedCopy(record, t_copy))
        return false;
    TQImageRepCached *t_rep = new (std::nothrow) CompressedRep(t_copy);
    if (t_rep == nullptr)
        TQImageCompressedFree(t_copy);
    return Hand(t_rep, r_rep);
}

// Returns a borrowed pointer that is valid only while the representation lives. The casts rely on
// the type code alone, so no other class may report these two codes.
bool TQImageRepGetStoredBytes(TQImageRep *rep, const uint8_t *&r_bytes, uint32_t &r_length)
{
    if (rep == nullptr)
        return false;
    switch (rep->getType())
    {
    case kTQImageRepEncodedData:
        r_bytes = static_cast<EncodedDataRep *>(rep)->bytes();
        r_length = static_cast<EncodedDataRep *>(rep)->length();
        return true;
    case kTQImageRepVector:
        r_bytes = static_cast<VectorRep *>(rep)->bytes();
        r_length = static_cast<VectorRep *>(rep)->length();
        return true;
    default:
        return false;
    }
}

// The record stays owned by the representation; null answers any other kind.
const TQImageCompressed *TQImageRepGetCompressedRecord(TQImageRep *rep)
{
    if (rep == nullptr || rep->getType() != kTQImageRepCompressed)
        return nullptr;
    return static_cast<CompressedRep *>(rep)->record();
}

bool TQImageRepCreateWithPixels(TQDataRef data, uint32_t width, uint32_t height, uint32_t byte_order,
                                bool premultiplied, TQImageRep *&r_rep)
{
    // WordFromBytes would read any higher value as order 3, so it is refused here.
    if (byte_order > 3)
        return false;
    return Hand(new (std::nothrow) PixelDataRep(data, width, height, byte_order, premultiplied), r_rep);
}

bool TQImageRepCreateResampled(uint32_t width, uint32_t height, bool mirror_horizontally, bool mirror_vertically,
                               TQImageRep *source, TQImageRep *&r_rep)
{
    // The resampled representation calls its source without null checks, so a missing one is
    // refused at creation.
    if (source == nullptr)
        return false;
    return Hand(new (std::nothrow)
                    TQImageRepResampled(width, height, mirror_horizontally, mirror_vertically, source),
                r_rep);
}

// Tells whether an existing representation already gives the wanted result. Null or another kind
// is simply no match.
bool TQImageRepResampledMatches(TQImageRep *rep, uint32_t width, uint32_t height, bool mirror_horizontally,
                                bool mirror_vertically, TQImageRep *source)
{
    if (rep == nullptr || rep->getType() != kTQImageRepResampled)
        return false;
    return static_cast<TQImageRepResampled *>(rep)->matches(width, height, mirror_horizontally, mirror_vertically,
                                                            source);
}

bool TQImageRepGetGeometry(TQImageRep *rep, uint32_t &r_width, uint32_t &r_height)
{
    return rep->getGeometry(r_width, r_height);
}

bool TQImageRepLockImageFrame(TQImageRep *rep, uint32_t index, float density, TQImageFrame &r_frame)
{
    return rep->lockImageFrame(index, density, r_frame);
}

void TQImageRepUnlockImageFrame(TQImageRep *rep, uint32_t index, TQImageFrame &frame)
{
    rep->unlockImageFrame(index, frame);
}

bool TQImageRepLockBitmapFrame(TQImageRep *rep, uint32_t index, float density, TQImageBitmap *&r_bitmap)
{
    return rep->lockBitmapFrame(index, density, r_bitmap);
}

void TQImageRepUnlockBitmapFrame(TQImageRep *rep, uint32_t index, TQImageBitmap *bitmap)
{
    rep->unlockBitmapFrame(index, bitmap);
}

bool TQImageRepGetFrameDuration(TQImageRep *rep, uint32_t index, uint32_t &r_duration)
{
    // Checked against the virtual frame count, which a subclass may answer without loading its
    // header.
    if (index >= rep->getFrameCount())
        return false;
    return rep->getFrameDuration(index, r_duration);
}

bool TQImageRepGetDensity(TQImageRep *rep, double &r_density)
{
    // Uses the metadata as it stands and does not load the header; 72 serves when no density is
    // flagged.
    r_density = (rep->m_metadata.flags & kTQImageMetadataHasDensity) != 0 ? rep->m_metadata.density : 72.0;
    return true;
}

// Builds a new array that the caller must release. Without a density it is empty, which still
// counts as success; r_array is set only at the end.
bool TQImageMetadataCopyAsArray(TQImageRep *rep, TQArrayRef &r_array)
{
    TQImageMetadata t_metadata;
    if (!rep->getMetadata(t_metadata))
        return false;
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
        return false;
    if ((t_metadata.flags & kTQImageMetadataHasDensity) != 0)
    {
        TQNumberRef t_density = nullptr;
        bool t_ok = TQNumberCreateWithReal(t_metadata.density, t_density) &&
                    TQArrayStoreValue(t_array, false, TQNAME("density"), t_density);
        // The local reference is dropped whether or not the store worked.
        TQValueRelease(t_density);
        if (!t_ok)
        {
            TQValueRelease(t_array);
            return false;
        }
    }
    r_array = t_array;
    return true;
}

// Draws part of one frame into the destination. Vector drawings take a separate path that ignores
// the frame index and the filter. If no frame can be locked, nothing is drawn.
void TQImageRepRender(TQImageRep *rep, TQGContext *context, uint32_t frame_index, TQGRectangle source,
                      TQGRectangle destination, int32_t filter)
{
    if (rep->getType() == kTQImageRepVector)
    {
        VectorRep *t_vector = static_cast<VectorRep *>(rep);
        TQGDrawingRender(context, t_vector->bytes(), t_vector->length(), source, destination, nullptr);
        return;
    }
    TQGAffineTransform t_device = TQGContextGetDeviceTransform(context);
    // Takes the larger of the two axis scales and uses absolute values, so rotation does not hide
    // it: a quarter turn at scale 2 (a = 0, b = 2, c = -2, d = 0) still gives 2.
    float t_density = std::max(std::abs(t_device.a) + std::abs(t_device.c), std::abs(t_device.b) + std::abs(t_device.d));
    TQImageFrame t_frame{};
    if (!rep->lockImageFrame(frame_index, t_density, t_frame))
        return;
    // Frames that keep scales of 0 are drawn at 1.
    float t_x_scale = t_frame.xScale != 0 ? t_frame.xScale : 1.0f;
    float t_y_scale = t_frame.yScale != 0 ? t_frame.yScale : 1.0f;
    // The source rectangle is turned into frame pixels, while the destination stays unchanged: at
    // scale 2, x 10 and width 20 become 20 and 40.
    source.x *= t_x_scale;
    source.width *= t_x_scale;
    source.y *= t_y_scale;
    source.height *= t_y_scale;
    (void)TQGContextDrawRectOfImage(context, t_frame.image, source, destination, filter);
    // The image is given back even when drawing failed, as the draw result is ignored.
    rep->unlockImageFrame(frame_index, t_frame);
}
