// The scrollbar's properties as scripts see them.

#include "engine/objects/scrollbar/scrollbar.h"

#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/runtime/number-format.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/string.h"

namespace
{

const TQEnumPropertyTypeEntry kStyleNames[] = {{"scrollbar", 0, 0}, {"scale", 1, 0}, {"progress", 2, 0}};
const TQEnumPropertyTypeEntry kOrientationNames[] = {{"vertical", 0, 0}, {"horizontal", 1, 0}};
const TQEnumPropertyType kStyleType = {"Interface.ScrollbarStyle", 3, kStyleNames};
const TQEnumPropertyType kOrientationType = {"Interface.ScrollbarOrientation", 2, kOrientationNames};

TQScrollbar *ScrollbarOf(const TQPropertyTarget &target)
{
    return static_cast<TQScrollbar *>(target.object);
}

double RealOf(const void *native)
{
    return *static_cast<const double *>(native);
}

void GetStyle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ScrollbarOf(target)->getStyle();
}

void SetStyle(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ScrollbarOf(target)->setStyle(*static_cast<const int32_t *>(native));
}

void GetThumbSize(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = ScrollbarOf(target)->getThumbSize();
}

void SetThumbSize(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ScrollbarOf(target)->setThumbSizeProperty(RealOf(native));
}

// As the script sees it shown: formatted, then read back.
void GetThumbPosition(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQScrollbar *t_scrollbar = ScrollbarOf(target);
    double t_value = t_scrollbar->getThumbPosition();
    TQStringRef t_text = nullptr;
    if (t_scrollbar->formatPosition(t_text))
    {
        double t_read = 0;
        if (TQStringToReal(t_text, t_read))
            t_value = t_read;
        TQValueRelease(t_text);
    }
    *static_cast<double *>(r_native) = t_value;
}

void SetThumbPosition(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ScrollbarOf(target)->setThumbPosition(RealOf(native), "scrollbarDrag");
    ScrollbarOf(target)->valuesChanged();
}

void GetLineInc(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = ScrollbarOf(target)->getLineIncrement();
}

void SetLineInc(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ScrollbarOf(target)->setLineIncrementProperty(RealOf(native));
}

void GetPageInc(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = ScrollbarOf(target)->getPageIncrement();
}

void SetPageInc(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ScrollbarOf(target)->setPageIncrementProperty(RealOf(native));
}

void GetOrientation(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = (target.object->getFlags() & kTQScrollbarFlagOrientation) != 0 ? 1 : 0;
}

void GetNumberFormat(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    uint16_t t_width, t_max, t_min;
    ScrollbarOf(target)->getNumberFormat(t_width, t_max, t_min);
    TQStringRef t_text = nullptr;
    if (!TQNumberFormatMake(t_width, t_max, t_min, t_text))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQStringRef *>(r_native) = t_text;
}

void SetNumberFormat(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    uint16_t t_width = 0, t_max = 0, t_min = 0;
    if (!TQNumberFormatParse(*static_cast<const TQStringRef *>(native), t_width, t_max, t_min))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    ScrollbarOf(target)->setNumberFormat(t_width, t_max, t_min);
}

template <bool kEnd>
void GetRangeText(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = kEnd ? ScrollbarOf(target)->getEndText() : ScrollbarOf(target)->getStartText();
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_text != nullptr ? t_text : kTQEmptyString);
}

template <bool kEnd>
void SetRangeText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (void)ScrollbarOf(target)->setRangeText(ctxt, kEnd, *static_cast<const TQStringRef *>(native));
}

void GetShowValue(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kTQScrollbarFlagShowValue) != 0;
}

void SetShowValue(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ScrollbarOf(target)->setShowValue(*static_cast<const bool *>(native));
}

using tq_property_entries::Entry;

const TQPropertyInfo kScrollbarEntries[] = {
    Entry(kTQPropertyStyle, kTQPropertyTypeEnum, GetStyle, SetStyle, &kStyleType),
    Entry(kTQPropertyThumbSize, kTQPropertyTypeDouble, GetThumbSize, SetThumbSize),
    Entry(kTQPropertyThumbPosition, kTQPropertyTypeDouble, GetThumbPosition, SetThumbPosition),
    Entry(kTQPropertyLineIncrement, kTQPropertyTypeDouble, GetLineInc, SetLineInc),
    Entry(kTQPropertyPageIncrement, kTQPropertyTypeDouble, GetPageInc, SetPageInc),
    Entry(kTQPropertyOrientation, kTQPropertyTypeEnum, GetOrientation, nullptr, &kOrientationType),
    Entry(kTQPropertyNumberFormat, kTQPropertyTypeString, GetNumberFormat, SetNumberFormat),
    Entry(kTQPropertyStartValue, kTQPropertyTypeString, GetRangeText<false>, SetRangeText<false>),
    Entry(kTQPropertyEndValue, kTQPropertyTypeString, GetRangeText<true>, SetRangeText<true>),
    Entry(kTQPropertyShowValue, kTQPropertyTypeBool, GetShowValue, SetShowValue),
};

static_assert(sizeof(kScrollbarEntries) / sizeof(kScrollbarEntries[0]) == 10);

}  // namespace

const TQPropertyTable kTQScrollbarPropertyTable = {&kTQControlPropertyTable,
                                                   uint32_t(sizeof(kScrollbarEntries) / sizeof(kScrollbarEntries[0])),
                                                   kScrollbarEntries};

const TQPropertyTable *TQScrollbar::getPropertyTable() const
{
    return &kTQScrollbarPropertyTable;
}
