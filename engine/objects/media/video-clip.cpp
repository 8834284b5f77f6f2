// Video clips: import, the temporary file a player shows, and the clip's
// record in a stack file.
#include "engine/objects/media/video-clip.h"

#include "engine/objects/media/audio-clip.h"

#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/system-interface.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/real-integer.h"
#include "foundation/string.h"

#include <cmath>
#include <cstring>

// Holds a movie as one block of bytes, fills it from a file or a stack record, and writes it back
// to a record or out to a temporary file. importFile, setData and loadRecord finish the new block
// before freeing the old one, so a failed read or allocation leaves the present data in place.
// Flag bits decide which optional fields a record carries, so saveRecord and loadRecord must test
// the same flags in the same order. Scales travel as integers: 0.5 gives 32767.5, is stored as
// 32767 and loads as slightly less than 0.5.
int32_t TQVideoClipScaleToRecord(double scale)
{
    return TQRealTruncateToInteger(scale * 65535.0);
}

TQVideoClip *g_template_video_clip = nullptr;

TQVideoClip::TQVideoClip(const TQVideoClip &source)
    : TQObject(source), m_scale(source.m_scale), m_frame_rate(source.m_frame_rate)
{
    // Out of memory the copy is empty rather than broken.
    (void)setData(source.m_data, source.m_size);
}

TQVideoClip::~TQVideoClip()
{
    TQMemoryDeallocate(m_data);
}

bool TQVideoClip::setData(const uint8_t *bytes, uint32_t size)
{
    uint8_t *t_copy = nullptr;
    // With size 0 nothing is allocated and bytes is not read; the clip ends up with null data.
    if (size != 0)
    {
        if (!TQMemoryAllocate(size, t_copy))
            return false;
        memcpy(t_copy, bytes, size);
    }
    // The old block goes only after the copy, so bytes may point into the clip's own data.
    TQMemoryDeallocate(m_data);
    m_data = t_copy;
    m_size = size;
    return true;
}

void TQVideoClip::setScale(double scale)
{
    m_scale = scale;
    setFlag(true, kTQVideoClipFlagScale);
}

// The rate is written even when the result is false, so callers must go by the return value.
bool TQVideoClip::getFrameRate(uint16_t &r_rate) const
{
    r_rate = m_frame_rate;
    return (getFlags() & kTQVideoClipFlagFrameRate) != 0;
}

void TQVideoClip::setFrameRate(const uint16_t *rate)
{
    // Clearing leaves the old number in m_frame_rate; only the flag says whether it counts.
    if (rate != nullptr)
        m_frame_rate = *rate;
    setFlag(rate != nullptr, kTQVideoClipFlagFrameRate);
}

bool TQVideoClip::importFile(TQStringRef path, TQFileHandle *handle)
{
    uint64_t t_size = TQFileHandleGetSize(handle);
    // The clip keeps its size in 32 bits, so a file of 4294967295 bytes or more is refused before
    // anything is allocated.
    if (t_size >= UINT32_MAX)
        return false;
    uint8_t *t_bytes = nullptr;
    // An empty file skips both calls and imports as null data with size 0.
    if (t_size != 0 && (!TQMemoryAllocate(size_t(t_size), t_bytes) ||
                        TQFileHandleReadExact(t_bytes, uindex_t(t_size), handle) != kTQStreamStatusSuccess))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    uindex_t t_length = TQStringGetLength(path);
    uindex_t t_slash;
    // For "/a/clip.mov" the last slash is at 2, so the name starts at 3 and takes 11 - 3 = 8
    // characters. Without a slash the whole path is the name.
    uindex_t t_start = TQStringLastIndexOfChar(path, '/', t_length, kTQStringCompareExact, t_slash) ? t_slash + 1 : 0;
    TQStringRef t_last = nullptr;
    TQNameRef t_name = nullptr;
    if (!TQStringCopySubstring(path, TQRangeMake(t_start, t_length - t_start), t_last) ||
        !TQNameCreateAndRelease(t_last, t_name))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    // The clip changes only from here on, once both the bytes and the name exist.
    setName(t_name);
    TQValueRelease(t_name);
    TQMemoryDeallocate(m_data);
    m_data = t_bytes;
    m_size = uint32_t(t_size);
    return true;
}

bool TQVideoClip::writeTempFile(TQStringRef &r_path, bool *r_not_opened) const
{
    if (m_data == nullptr)
        return false;
    TQStringRef t_path = nullptr;
    TQFileHandle *t_file = nullptr;
    if (TQSystemGetTemporaryFileName(t_path))
        t_file = TQSystemOpenFile(t_path, kTQSystemOpenModeWrite, false, false, 0);
    if (t_file == nullptr)
    {
        if (t_path != nullptr)
            TQValueRelease(t_path);
        // Set to true here and nowhere cleared, so the caller has to start it at false.
        if (r_not_opened != nullptr)
            *r_not_opened = true;
        return false;
    }
    bool t_written = TQFileHandleWriteBlock(m_data, 1, m_size, t_file) == kTQStreamStatusSuccess;
    t_file->close();
    if (!t_written)
    {
        (void)TQSystemDeleteFile(t_path);
        TQValueRelease(t_path);
        return false;
    }
    // The reference to the path passes to the caller, and the file stays on disk after the return.
    r_path = t_path;
    return true;
}

bool TQVideoClip::deleteObject(bool ask)
{
    // Checked first, so a refused deletion leaves the clip in its stack.
    if (!checkDeletable(ask))
        return false;
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeStack)
        static_cast<TQStack *>(t_owner)->removeVideoClip(this);
    return TQObject::deleteObject(ask);
}

// ---- the record ----

uint32_t TQVideoClip::saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version)
{
    // loadRecord does not read this tag, so whoever calls it must have consumed the tag already.
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagVideoClip, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, card, force_extended, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(m_size, handle);
    if (t_status == kTQStreamStatusSuccess && m_size != 0)
        t_status = TQFileHandleWriteBlock(m_data, 1, m_size, handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQVideoClipFlagFrameRate) != 0)
        t_status = TQFileHandleWriteUInt16(m_frame_rate, handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQVideoClipFlagScale) != 0)
        t_status = TQFileHandleWriteInt32(TQVideoClipScaleToRecord(m_scale), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

uint32_t TQVideoClip::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    uint32_t t_size = 0;
    uint8_t *t_data = nullptr;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQClipRecordReadData(handle, t_size, t_data);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint16_t t_rate = 0;
    // The field exists only when its flag was set at saving; reading it regardless would eat the
    // bytes of whatever follows.
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQVideoClipFlagFrameRate) != 0)
        t_status = TQFileHandleReadUInt16(t_rate, handle);
    // 65535 stands for a scale of 1.0, so a record without a scale loads with the default.
    int32_t t_scale = 65535;
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQVideoClipFlagScale) != 0)
        t_status = TQFileHandleReadInt32(t_scale, handle);
    if (t_status != kTQStreamStatusSuccess)
    {
        TQMemoryDeallocate(t_data);
        return t_status;
    }
    // The clip takes the new values before the custom property sets are read, so a failure there
    // returns an error with the new data already in place.
    TQMemoryDeallocate(m_data);
    m_data = t_data;
    m_size = t_size;
    m_frame_rate = t_rate;
    m_scale = t_scale / 65535.0;
    return loadCustomPropertySets(handle, version);
}
