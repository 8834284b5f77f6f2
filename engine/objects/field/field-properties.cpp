// The field's property table. Its rows for text, sharing and tab stops;
// the table grows with the field's display, selection and text forms.
#include "engine/objects/control-properties.h"
#include "engine/objects/field/field.h"
#include "engine/objects/property-table.h"
#include "engine/objects/property-entries.h"
#include "engine/script/exec-context.h"
#include "foundation/error.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

namespace
{

enum : uint32_t
{
    kPropText = 572,
    kPropUnicodeText = 573,
    kPropSharedText = 557,
    kPropFormattedWidth = 561,
    kPropFormattedHeight = 562,
};

TQField *FieldOf(const TQPropertyTarget &target)
{
    return static_cast<TQField *>(target.object);
}

void GetText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    if (!FieldOf(target)->copyText(target.part_id, t_text))
    {
        ctxt.status = kTQExecStatusError;
        t_text = TQValueRetain(kTQEmptyString);
    }
    *static_cast<TQStringRef *>(r_native) = t_text;
}

void SetText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    if (!FieldOf(target)->setPlainText(target.part_id, *static_cast<const TQStringRef *>(native)))
        ctxt.status = kTQExecStatusError;
}

void GetUnicodeText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    TQDataRef t_data = nullptr;
    if (!FieldOf(target)->copyText(target.part_id, t_text) ||
        !TQStringEncodeAndRelease(t_text, kTQStringEncodingUTF16, false, t_data))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQDataRef *>(r_native) = t_data;
}

void SetUnicodeText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    TQStringRef t_text = nullptr;
    if ((TQDataGetLength(t_data) & 1) != 0 || !TQStringDecode(t_data, kTQStringEncodingUTF16, false, t_text))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (!FieldOf(target)->setPlainText(target.part_id, t_text))
        ctxt.status = kTQExecStatusError;
    TQValueRelease(t_text);
}

void GetSharedText(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (FieldOf(target)->getFlags() & kTQFieldFlagSharedText) != 0;
}

void SetSharedText(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    FieldOf(target)->setSharedText(*static_cast<const bool *>(native));
}

void GetTabStops(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQField *t_field = FieldOf(target);
    TQStringRef t_text = nullptr;
    if (!TQFieldFormatTabStops(kTQPropertyTabStops, t_field->getTabStops(), t_field->getTabStopCount(), t_text))
    {
        ctxt.status = kTQExecStatusError;
        t_text = TQValueRetain(kTQEmptyString);
    }
    *static_cast<TQStringRef *>(r_native) = t_text;
}

void SetTabStops(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    if (!TQFieldParseTabStops(ctxt, kTQPropertyTabStops, *static_cast<const TQStringRef *>(native), t_stops, t_count))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    FieldOf(target)->setTabStops(t_stops, t_count);
    delete[] t_stops;
    FieldOf(target)->layoutIfOpen(true);
}

// Laid out first: the text may have changed since the last layout.
void GetFormattedWidth(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = int16_t(FieldOf(target)->getFormattedWidth());
}

void GetFormattedHeight(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = int16_t(FieldOf(target)->getFormattedHeight());
}

using tq_property_entries::Entry;

const TQPropertyInfo kFieldEntries[] = {
    Entry(kPropText, kTQPropertyTypeString, GetText, SetText),
    Entry(kPropUnicodeText, kTQPropertyTypeBinaryString, GetUnicodeText, SetUnicodeText),
    Entry(kPropSharedText, kTQPropertyTypeBool, GetSharedText, SetSharedText),
    Entry(kTQPropertyTabStops, kTQPropertyTypeString, GetTabStops, SetTabStops),
    Entry(kPropFormattedWidth, kTQPropertyTypeInt16, GetFormattedWidth),
    Entry(kPropFormattedHeight, kTQPropertyTypeInt16, GetFormattedHeight),
};

}  // namespace

const TQPropertyTable kTQFieldPropertyTable = {&kTQControlPropertyTable,
                                               uint32_t(sizeof(kFieldEntries) / sizeof(kFieldEntries[0])),
                                               kFieldEntries};

const TQPropertyTable *TQField::getPropertyTable() const
{
    return &kTQFieldPropertyTable;
}
