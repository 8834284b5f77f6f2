// The widget's record (tag 28): the object record, the kind, the state as
// one typed value, then the custom property sets.
#include "engine/objects/widget/widget.h"

#include "engine/runtime/stackfile-stream.h"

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
    if (t_status == kTQStreamStatusSuccess)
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
    t_status = TQFileHandleReadValue(t_state, handle);
    if (t_status == kTQStreamStatusSuccess)
    {
        // A kind that cannot be made keeps its state for the next save.
        (void)createInstance(t_kind, t_state);
        t_status = loadCustomPropertySets(handle, version);
    }
    TQValueRelease(t_kind);
    if (t_state != nullptr)
        TQValueRelease(t_state);
    return t_status;
}
