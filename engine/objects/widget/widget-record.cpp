// The widget's record (tag 28): the object record, the kind, the state as
// one typed value, then the custom property sets.
#include "engine/objects/widget/widget.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/data.h"

#include <vector>

namespace
{

// The state value, and the bytes it was read from.
uint32_t ReadStateKeepingBytes(TQFileHandle *handle, TQValueRef &r_state, TQDataRef &r_bytes)
{
    uint64_t t_start = TQFileHandleTell(handle);
    uint32_t t_status = TQFileHandleReadValue(r_state, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint64_t t_length = TQFileHandleTell(handle) - t_start;
    std::vector<uint8_t> t_buffer(size_t(t_length), 0);
    t_status = TQFileHandleSeekCurrent(handle, -int64_t(t_length));
    if (t_status == kTQStreamStatusSuccess && t_length != 0)
        t_status = TQFileHandleReadBlock(t_buffer.data(), uindex_t(t_length), handle);
    if (t_status == kTQStreamStatusSuccess && !TQDataCreateWithBytes(t_buffer.data(), uindex_t(t_length), r_bytes))
        t_status = kTQStreamStatusError;
    if (t_status != kTQStreamStatusSuccess)
    {
        TQValueRelease(r_state);
        r_state = nullptr;
    }
    return t_status;
}

}  // namespace

uint32_t TQWidget::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // An older format has no widget record: writing nothing would leave the
    // card's list of objects one record short, so the save fails instead.
    if (version < kTQWidgetMinimumSaveVersion)
        return kTQStreamStatusError;
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagWidget, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteName(m_kind != nullptr ? m_kind : kTQEmptyName, true, 2, handle);
    if (t_status == kTQStreamStatusSuccess && m_widget == nullptr && m_kept_state_bytes != nullptr)
        t_status = TQFileHandleWriteBlock(TQDataGetBytePtr(m_kept_state_bytes), 1,
                                          TQDataGetLength(m_kept_state_bytes), handle);
    else if (t_status == kTQStreamStatusSuccess)
    {
        TQValueRef t_state = copyState();
        t_status = TQFileHandleWriteValue(t_state, handle);
        TQValueRelease(t_state);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

uint32_t TQWidget::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    TQNameRef t_kind = nullptr;
    t_status = TQFileHandleReadName(true, 2, t_kind, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    TQValueRef t_state = nullptr;
    TQDataRef t_bytes = nullptr;
    t_status = ReadStateKeepingBytes(handle, t_state, t_bytes);
    if (t_status == kTQStreamStatusSuccess)
    {
        // A kind that cannot be made keeps its state for the next save.
        (void)adoptInstance(t_kind, t_state, false, t_bytes);
        t_status = loadCustomPropertySets(handle, version);
    }
    TQValueRelease(t_kind);
    if (t_state != nullptr)
        TQValueRelease(t_state);
    if (t_bytes != nullptr)
        TQValueRelease(t_bytes);
    return t_status;
}
