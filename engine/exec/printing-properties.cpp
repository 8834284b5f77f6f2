// The global print properties over the current printer, and the two value
// types they exchange with scripts as text: the destination and the page
// ranges.

#include "engine/exec/global-property-accessors.h"
#include "engine/exec/printing.h"

#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Null text becomes an empty string, so printer fields that were never set read as empty and not
// as an error. The bytes are taken as UTF-8 up to the terminating zero.
bool Utf8String(const char *text, TQStringRef &r_string)
{
    const char *t_text = text != nullptr ? text : "";
    return TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text), uindex_t(strlen(t_text)),
                                   kTQStringEncodingUTF8, false, r_string);
}

// A UTF-8 copy to free with TQMemoryDeallocate; false with the status set.
bool Utf8Copy(TQExecContext &ctxt, TQStringRef string, char *&r_text)
{
    // A null string is converted as the empty one, so a successful call gives the setters a real C
    // string to pass on.
    if (TQStringConvertToUTF8String(string != nullptr ? string : kTQEmptyString, r_text))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

// A failed read hands nothing back: the caller releases only what a
// successful one gives.
void StringResult(TQExecContext &ctxt, const char *text, TQStringRef &r_value)
{
    r_value = nullptr;
    if (!Utf8String(text, r_value))
    {
        r_value = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

// Reports the script's whole text with the error, so "1,x,3" is shown in full and not just "x".
// Both parsers below use it.
void BadText(TQExecContext &ctxt, TQStringRef text)
{
    ctxt.throwError(kTQExecErrorBadPrinterOutput, text);
}

// Accepts "preview", "device" and "file:" with a path, in any letter case. Other text is reported
// through BadText.
bool ParseOutput(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    TQPrintDeviceOutput &t_output = *static_cast<TQPrintDeviceOutput *>(r_value);
    // Cleared before anything can fail, so FreeOutput may run on the value whatever the outcome.
    t_output.location = nullptr;
    if (TQStringIsEqualToCString(text, "preview", kTQStringCompareCaseless))
    {
        t_output.kind = kTQPrinterOutputPreview;
        return true;
    }
    if (TQStringIsEqualToCString(text, "device", kTQStringCompareCaseless))
    {
        t_output.kind = kTQPrinterOutputDevice;
        return true;
    }
    uindex_t t_colon;
    // Only the first colon separates, so a path may contain more of them. In "file:/tmp/a.pdf" the
    // colon is at 4, and the 15 characters leave a path that starts at 5 and is 15 - 4 - 1 = 10
    // long. Its letter case is kept.
    if (TQStringFirstIndexOfChar(text, ':', 0, kTQStringCompareExact, t_colon) &&
        TQStringSubstringIsEqualToCString(text, TQRangeMake(0, t_colon), "file", kTQStringCompareCaseless))
    {
        t_output.kind = kTQPrinterOutputFile;
        if (!TQStringCopySubstring(text, TQRangeMake(t_colon + 1, TQStringGetLength(text) - t_colon - 1), t_output.location))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        return true;
    }
    BadText(ctxt, text);
    return false;
}

// The reverse of ParseOutput for scripts that read the destination. A kind outside the four known
// ones has no text and fails the read.
bool FormatOutput(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQPrintDeviceOutput &t_output = *static_cast<const TQPrintDeviceOutput *>(value);
    bool t_ok;
    switch (t_output.kind)
    {
    case kTQPrinterOutputPreview:
        t_ok = TQStringCreateWithCString("preview", r_text);
        break;
    case kTQPrinterOutputDevice:
        t_ok = TQStringCreateWithCString("device", r_text);
        break;
    case kTQPrinterOutputFile:
        // A file destination without a path reads as plain "file:".
        t_ok = TQStringFormat(r_text, "file:%@", t_output.location != nullptr ? t_output.location : kTQEmptyString);
        break;
    case kTQPrinterOutputSystem:
        t_ok = TQStringCreateWithCString("system", r_text);
        break;
    default:
        t_ok = false;
        break;
    }
    if (!t_ok)
        ctxt.status = kTQExecStatusError;
    return t_ok;
}

// Clearing the pointer after the release makes a second call on the same value do nothing.
void FreeOutput(TQExecContext &, void *value)
{
    TQPrintDeviceOutput &t_output = *static_cast<TQPrintDeviceOutput *>(value);
    if (t_output.location != nullptr)
        TQValueRelease(t_output.location);
    t_output.location = nullptr;
}

// The count doubles as the kind: 0 is all pages, -1 the current page, -2 the selection, and a
// positive count is the number of entries in the array. Only that last form owns memory, and
// FreeRanges gives it back.
bool ParseRanges(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    TQPrinterPageRanges &t_ranges = *static_cast<TQPrinterPageRanges *>(r_value);
    t_ranges.count = 0;
    t_ranges.ranges = nullptr;
    // Empty text means the same as "all"; the zero count set above already says so.
    if (TQStringIsEmpty(text) || TQStringIsEqualToCString(text, "all", kTQStringCompareCaseless))
        return true;
    if (TQStringIsEqualToCString(text, "current", kTQStringCompareCaseless))
    {
        t_ranges.count = -1;
        return true;
    }
    if (TQStringIsEqualToCString(text, "selection", kTQStringCompareCaseless))
    {
        t_ranges.count = -2;
        return true;
    }
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    bool t_ok = true;
    // The test includes the end of the text, so the comma closing "1," is followed by one more,
    // empty item that goes through the number check too. After the last item t_start is one past
    // the length and the loop ends.
    while (t_ok && t_start <= t_length)
    {
        uindex_t t_comma;
        // The last item has no comma after it, so it runs to the end of the text. In "1-3,5" the
        // items cover 0 to 3 and 4 to 5, which gives 1-3 and then 5.
        if (!TQStringFirstIndexOfChar(text, ',', t_start, kTQStringCompareExact, t_comma))
            t_comma = t_length;
        // "n" or "n-m"; a "-" at the item's start is a sign.
        uindex_t t_dash;
        // The search begins one character into the item: "-2-4" splits at its second dash into -2
        // and 4. The length test comes first because the lengths are unsigned, and an empty item
        // would make the range's length wrap round.
        bool t_has_dash = t_comma > t_start + 1 &&
                          TQStringFirstIndexOfCharInRange(text, '-', TQRangeMake(t_start + 1, t_comma - t_start - 1),
                                                          kTQStringCompareExact, t_dash);
        uindex_t t_first_end = t_has_dash ? t_dash : t_comma;
        int32_t t_numbers[2] = {0, 0};
        // Without a dash the second part is a mere filler, as the loop below then runs once.
        TQRange t_parts[2] = {TQRangeMake(t_start, t_first_end - t_start),
                              t_has_dash ? TQRangeMake(t_dash + 1, t_comma - t_dash - 1) : TQRangeMake(t_start, 0)};
        for (int i = 0; t_ok && i < (t_has_dash ? 2 : 1); i++)
        {
            TQStringRef t_part = nullptr;
            if (!TQStringCopySubstring(text, t_parts[i], t_part))
            {
                ctxt.status = kTQExecStatusError;
                t_ok = false;
                break;
            }
            if (!ctxt.convertToInteger(t_part, t_numbers[i]))
            {
                // There is no break here, since t_ok already ends both loops and the part still
                // has to be released below.
                BadText(ctxt, text);
                t_ok = false;
            }
            TQValueRelease(t_part);
        }
        // A single page is a range with equal ends: "5" becomes 5 to 5.
        if (!t_has_dash)
            t_numbers[1] = t_numbers[0];
        // Each item is merged into what has been collected so far, which may change both the count
        // and the array pointer.
        if (t_ok && !TQPrintingMergeRange(t_ranges.count, t_ranges.ranges, t_numbers[0], t_numbers[1]))
        {
            ctxt.status = kTQExecStatusError;
            t_ok = false;
        }
        t_start = t_comma + 1;
    }
    if (!t_ok)
    {
        // A failed parse gives up the ranges merged before the bad item, so the caller gets an
        // empty value and no memory to free. The array is released with free, so it must come from
        // the malloc family.
        free(t_ranges.ranges);
        t_ranges.ranges = nullptr;
        t_ranges.count = 0;
    }
    return t_ok;
}

bool FormatRanges(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQPrinterPageRanges &t_ranges = *static_cast<const TQPrinterPageRanges *>(value);
    // The word matters only for counts of zero or less. Any negative count but -1 reads as the
    // selection.
    const char *t_word = t_ranges.count == 0 ? "all" : t_ranges.count == -1 ? "current" : "selection";
    if (t_ranges.count <= 0)
    {
        if (TQStringCreateWithCString(t_word, r_text))
            return true;
        ctxt.status = kTQExecStatusError;
        return false;
    }
    // The text grows by formatting the old text into a new string for each range, so this
    // reference must be one the loop can release.
    TQStringRef t_text = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
    bool t_ok = true;
    for (int32_t i = 0; t_ok && i < t_ranges.count; i++)
    {
        const TQPrinterPageRange &t_range = t_ranges.ranges[i];
        TQStringRef t_next = nullptr;
        const char *t_separator = i == 0 ? "" : ",";
        // Equal ends are written as one number, so the ranges 1 to 3 and 5 to 5 give "1-3,5", a
        // form ParseRanges reads back.
        t_ok = t_range.first == t_range.last
                   ? TQStringFormat(t_next, "%@%s%d", t_text, t_separator, t_range.first)
                   : TQStringFormat(t_next, "%@%s%d-%d", t_text, t_separator, t_range.first, t_range.last);
        // The old text is let go only once the new one exists. On failure t_text still holds the
        // old one, which is released after the loop.
        if (t_ok)
        {
            TQValueRelease(t_text);
            t_text = t_next;
        }
    }
    if (!t_ok)
    {
        TQValueRelease(t_text);
        ctxt.status = kTQExecStatusError;
        return false;
    }
    r_text = t_text;
    return true;
}

// Only the array is freed and cleared; the count stays as it was, so the value must not be
// formatted again afterwards.
void FreeRanges(TQExecContext &, void *value)
{
    TQPrinterPageRanges &t_ranges = *static_cast<TQPrinterPageRanges *>(value);
    free(t_ranges.ranges);
    t_ranges.ranges = nullptr;
}

// Dereferences without a check, so it may be called only after HavePrinter has returned true.
TQPrinter &Printer()
{
    return *TQPrintingGetCurrentPrinter();
}

// The printer exists from engine open on; before it, a read fails.
bool HavePrinter(TQExecContext &ctxt)
{
    // Setters use this check too, so a write without a printer throws the same not-readable error
    // as a read.
    if (TQPrintingGetCurrentPrinter() != nullptr)
        return true;
    ctxt.throwError(kTQExecErrorGlobalNotReadable);
    return false;
}

// Shared path of the text properties: the value goes as UTF-8 to the given member of the current
// printer. The copy is freed straight after the call, so a setter has to duplicate whatever it
// wants to keep.
void SetText(TQExecContext &ctxt, TQStringRef value, bool (TQPrinter::*setter)(const char *))
{
    char *t_text = nullptr;
    // The printer is checked first, so nothing has been allocated yet when it is missing.
    if (!HavePrinter(ctxt) || !Utf8Copy(ctxt, value, t_text))
        return;
    if (!(Printer().*setter)(t_text))
        ctxt.status = kTQExecStatusError;
    TQMemoryDeallocate(t_text);
}

}  // namespace

// Ties each value type to its parse, format and free functions. They work on untyped pointers, so
// the size given here and the type they cast to must stay the same.
const TQCustomPropertyType kTQPrinterPrintDeviceOutputType = {"Printer.PrintDeviceOutput", sizeof(TQPrintDeviceOutput),
                                                              ParseOutput, FormatOutput, FreeOutput};
const TQCustomPropertyType kTQPrintingPrinterPageRangeType = {"Printing.PrinterPageRange", sizeof(TQPrinterPageRanges),
                                                              ParseRanges, FormatRanges, FreeRanges};

void TQPrintingGetPrinterFeatures(TQExecContext &ctxt, uint32_t &r_value)
{
    r_value = HavePrinter(ctxt) ? Printer().getDeviceFeatures() : 0;
}

void TQPrintingGetPrinterOutput(TQExecContext &ctxt, TQPrintDeviceOutput &r_value)
{
    // A full default is stored before the printer check, so a failed read still leaves a value
    // that can be freed.
    r_value.kind = kTQPrinterOutputDevice;
    r_value.location = nullptr;
    if (!HavePrinter(ctxt))
        return;
    r_value.kind = uint32_t(Printer().m_output_kind);
    // The location is filled in only when the printer has a path; otherwise it stays null, which
    // FormatOutput and FreeOutput both accept.
    if (Printer().m_output_path != nullptr && !Utf8String(Printer().m_output_path, r_value.location))
        ctxt.status = kTQExecStatusError;
}

void TQPrintingSetPrinterOutput(TQExecContext &ctxt, const TQPrintDeviceOutput &p_value)
{
    if (!HavePrinter(ctxt))
        return;
    // Printing into a file writes to the disk.
    if (p_value.kind == kTQPrinterOutputFile && !TQExecContextCheckSecurityDisk(ctxt))
        return;
    // Without a location the printer gets a null path, which is different from the empty string
    // that Utf8Copy would make of it.
    char *t_path = nullptr;
    if (p_value.location != nullptr && !Utf8Copy(ctxt, p_value.location, t_path))
        return;
    if (!Printer().setDeviceOutput(int32_t(p_value.kind), t_path))
        ctxt.status = kTQExecStatusError;
    TQMemoryDeallocate(t_path);
}

void TQPrintingGetPrintPaperOrientation(TQExecContext &ctxt, int32_t &r_value)
{
    // Without a printer the getter still stores a plain value next to the error: 0 here, 1.0 for
    // the scales, 1 for the copies and false for the switches.
    r_value = HavePrinter(ctxt) ? Printer().m_orientation : 0;
}

void TQPrintingSetPrintPaperOrientation(TQExecContext &ctxt, int32_t p_value)
{
    if (HavePrinter(ctxt))
        Printer().setPageOrientation(p_value);
}

void TQPrintingGetPrintRanges(TQExecContext &ctxt, TQPrinterPageRanges &r_value)
{
    r_value.count = 0;
    r_value.ranges = nullptr;
    // A zero count, meaning all pages, needs nothing more than the defaults above.
    if (!HavePrinter(ctxt) || Printer().m_range_count == 0)
        return;
    int32_t t_count = Printer().m_range_count;
    if (t_count > 0)
    {
        // The caller gets its own copy, so freeing it leaves the printer's ranges alone. It uses
        // malloc because FreeRanges releases it with free.
        r_value.ranges = static_cast<TQPrinterPageRange *>(malloc(sizeof(TQPrinterPageRange) * size_t(t_count)));
        if (r_value.ranges == nullptr)
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        memcpy(r_value.ranges, Printer().m_ranges, sizeof(TQPrinterPageRange) * size_t(t_count));
    }
    // The count is stored last, so a failed allocation leaves it at 0 with no array. Negative
    // counts skip the copy and arrive here as they are.
    r_value.count = t_count;
}

void TQPrintingSetPrintRanges(TQExecContext &ctxt, const TQPrinterPageRanges &p_value)
{
    if (HavePrinter(ctxt) && !Printer().setJobRanges(p_value.count, p_value.ranges))
        ctxt.status = kTQExecStatusError;
}

void TQPrintingGetPrintPaperSize(TQExecContext &ctxt, TQPoint32 &r_value)
{
    r_value = HavePrinter(ctxt) ? TQPoint32{Printer().m_paper_width, Printer().m_paper_height} : TQPoint32{0, 0};
}

void TQPrintingSetPrintPaperSize(TQExecContext &ctxt, const TQPoint32 &p_value)
{
    if (HavePrinter(ctxt))
        Printer().setPageSize(p_value.x, p_value.y);
}

void TQPrintingGetPrintPaperScale(TQExecContext &ctxt, double &r_value)
{
    // This is the scale of the paper; the layout has a separate one, read by
    // TQPrintingGetPrintScale.
    r_value = HavePrinter(ctxt) ? Printer().m_paper_scale : 1.0;
}

void TQPrintingSetPrintPaperScale(TQExecContext &ctxt, double p_value)
{
    if (HavePrinter(ctxt))
        Printer().setPageScale(p_value);
}

void TQPrintingGetPrintPaperRectangle(TQExecContext &ctxt, TQRectangle &r_value)
{
    r_value = {0, 0, 0, 0};
    // The origin is fixed at 0,0, so a paper size of 595 by 842 gives a rectangle of that width
    // and height.
    if (HavePrinter(ctxt))
        r_value = {0, 0, uint16_t(Printer().m_paper_width), uint16_t(Printer().m_paper_height)};
}

void TQPrintingGetPrintTitle(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (HavePrinter(ctxt))
        StringResult(ctxt, Printer().m_job_title, r_value);
}

void TQPrintingSetPrintTitle(TQExecContext &ctxt, TQStringRef p_value)
{
    SetText(ctxt, p_value, &TQPrinter::setJobName);
}

void TQPrintingGetPrintCopies(TQExecContext &ctxt, int16_t &r_value)
{
    r_value = HavePrinter(ctxt) ? int16_t(Printer().m_copies) : 1;
}

void TQPrintingSetPrintCopies(TQExecContext &ctxt, int16_t p_value)
{
    if (HavePrinter(ctxt))
        Printer().setJobCopies(p_value);
}

void TQPrintingGetPrintCollate(TQExecContext &ctxt, bool &r_value)
{
    r_value = HavePrinter(ctxt) && Printer().m_collate;
}

void TQPrintingSetPrintCollate(TQExecContext &ctxt, bool p_value)
{
    if (HavePrinter(ctxt))
        Printer().setJobCollate(p_value);
}

void TQPrintingGetPrintColors(TQExecContext &ctxt, bool &r_value)
{
    r_value = HavePrinter(ctxt) && Printer().m_color;
}

void TQPrintingSetPrintColors(TQExecContext &ctxt, bool p_value)
{
    if (HavePrinter(ctxt))
        Printer().setJobColor(p_value);
}

void TQPrintingGetPrintDuplex(TQExecContext &ctxt, int32_t &r_value)
{
    r_value = HavePrinter(ctxt) ? Printer().m_duplex : 0;
}

void TQPrintingSetPrintDuplex(TQExecContext &ctxt, int32_t p_value)
{
    if (HavePrinter(ctxt))
        Printer().setJobDuplex(p_value);
}

// On entry x_value must point to storage of the caller's. The number is written there, or the
// pointer is set to null to say that there is no page number.
void TQPrintingGetPrintPageNumber(TQExecContext &, int16_t *&x_value)
{
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    // There is no number outside a print job or before its first page. A missing printer counts as
    // the same case and throws no error, unlike in the other getters.
    if (t_printer == nullptr || t_printer->m_job_depth == 0 || t_printer->m_page_number <= 0)
    {
        x_value = nullptr;
        return;
    }
    *x_value = int16_t(t_printer->m_page_number);
}

void TQPrintingGetPrintRectangle(TQExecContext &ctxt, TQRectangle &r_value)
{
    r_value = {0, 0, 0, 0};
    if (HavePrinter(ctxt))
        r_value = Printer().getPageRectangle();
}

void TQPrintingGetPrinterSettings(TQExecContext &ctxt, TQDataRef &r_value)
{
    r_value = nullptr;
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (HavePrinter(ctxt))
        Printer().getPrinterSettings(t_bytes, t_length);
    // Stops after a missing printer, whose error is already recorded, so that the empty block is
    // not returned as if it were the settings.
    if (ctxt.isFailed())
        return;
    // With bytes, the new data object takes them over and they are not copied. A printer that
    // gives no bytes yields empty data and no error.
    bool t_ok = t_bytes != nullptr
                    ? TQDataCreateWithBytesAndRelease(static_cast<uint8_t *>(t_bytes), t_length, r_value)
                    : TQDataCreateWithBytes(nullptr, 0, r_value);
    if (!t_ok)
    {
        // The bytes were not taken over when creation failed, so they still have to be freed here.
        TQMemoryDeallocate(t_bytes);
        r_value = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

void TQPrintingSetPrinterSettings(TQExecContext &ctxt, TQDataRef p_value)
{
    // The printer's answer is dropped, so settings it refuses raise no error in the script.
    if (HavePrinter(ctxt))
        (void)Printer().setPrinterSettings(TQDataGetBytePtr(p_value), TQDataGetLength(p_value));
}

void TQPrintingGetPrinterName(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (HavePrinter(ctxt))
        StringResult(ctxt, Printer().getPrinterName(), r_value);
}

// Does not go through SetText, because a name the printer doesn't accept is ignored here, where
// SetText would fail the command.
void TQPrintingSetPrinterName(TQExecContext &ctxt, TQStringRef p_value)
{
    char *t_name = nullptr;
    if (!HavePrinter(ctxt) || !Utf8Copy(ctxt, p_value, t_name))
        return;
    (void)Printer().setPrinterName(t_name);
    TQMemoryDeallocate(t_name);
}

void TQPrintingGetPrintFontTable(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (HavePrinter(ctxt))
        StringResult(ctxt, Printer().m_font_table, r_value);
}

void TQPrintingSetPrintFontTable(TQExecContext &ctxt, TQStringRef p_value)
{
    SetText(ctxt, p_value, &TQPrinter::setFontTable);
}

void TQPrintingGetPrintGutters(TQExecContext &ctxt, TQPoint32 &r_value)
{
    // The row gutter travels as x and the column gutter as y. The setter hands x and y on in that
    // same order, so the two must be changed together.
    r_value = HavePrinter(ctxt) ? TQPoint32{Printer().m_row_gutter, Printer().m_column_gutter} : TQPoint32{0, 0};
}

void TQPrintingSetPrintGutters(TQExecContext &ctxt, const TQPoint32 &p_value)
{
    if (HavePrinter(ctxt))
        Printer().setLayoutSpacing(p_value.x, p_value.y);
}

void TQPrintingGetPrintMargins(TQExecContext &ctxt, TQQuad32 &r_value)
{
    r_value = {{0, 0, 0, 0}};
    // The size copied is that of the destination array, so m_margins must hold at least as many
    // elements of the same type.
    if (HavePrinter(ctxt))
        memcpy(r_value.values, Printer().m_margins, sizeof r_value.values);
}

void TQPrintingSetPrintMargins(TQExecContext &ctxt, const TQQuad32 &p_value)
{
    // The four values are passed in the order the getter stores them, so a value that is read can
    // be written back unchanged.
    if (HavePrinter(ctxt))
        Printer().setPageMargins(p_value.values[0], p_value.values[1], p_value.values[2], p_value.values[3]);
}

void TQPrintingGetPrintRowsFirst(TQExecContext &ctxt, bool &r_value)
{
    r_value = HavePrinter(ctxt) && Printer().m_rows_first;
}

void TQPrintingSetPrintRowsFirst(TQExecContext &ctxt, bool p_value)
{
    if (HavePrinter(ctxt))
        Printer().setLayoutRowsFirst(p_value);
}

void TQPrintingGetPrintScale(TQExecContext &ctxt, double &r_value)
{
    r_value = HavePrinter(ctxt) ? Printer().m_layout_scale : 1.0;
}

void TQPrintingSetPrintScale(TQExecContext &ctxt, double p_value)
{
    if (HavePrinter(ctxt))
        Printer().setLayoutScale(p_value);
}

void TQPrintingGetPrintCommand(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (HavePrinter(ctxt))
        StringResult(ctxt, Printer().m_print_command, r_value);
}

void TQPrintingSetPrintCommand(TQExecContext &ctxt, TQStringRef p_value)
{
    // A spooler command is shell text the printer will run.
    if (p_value != nullptr && !TQStringIsEmpty(p_value) && !TQExecContextCheckSecurityProcess(ctxt))
        return;
    // Reached without a permission check when the new command is null or empty, so a script may
    // always clear it.
    SetText(ctxt, p_value, &TQPrinter::setPrintCommand);
}

// A yes or no view of the paper orientation, with 2 and 3 both counting as rotated.
void TQPrintingGetPrintRotated(TQExecContext &ctxt, bool &r_value)
{
    r_value = HavePrinter(ctxt) && (Printer().m_orientation == 2 || Printer().m_orientation == 3);
}

void TQPrintingSetPrintRotated(TQExecContext &ctxt, bool p_value)
{
    // Only 2 and 0 are written, so setting true on orientation 3 changes it to 2, and setting
    // false on 1 changes it to 0.
    if (HavePrinter(ctxt))
        Printer().setPageOrientation(p_value ? 2 : 0);
}

void TQPrintingGetPrintCardBorders(TQExecContext &ctxt, bool &r_value)
{
    r_value = HavePrinter(ctxt) && Printer().m_card_borders;
}

void TQPrintingSetPrintCardBorders(TQExecContext &ctxt, bool p_value)
{
    if (HavePrinter(ctxt))
        Printer().setLayoutShowBorders(p_value);
}

// Asks the user interface driver and not the current printer, so it doesn't depend on HavePrinter.
void TQPrintingGetAvailablePrinters(TQExecContext &ctxt, TQStringRef &r_value)
{
    r_value = nullptr;
    if (!TQExecContextCheckSecurityPrinting(ctxt))
        return;
    // The list is gathered in a local, so r_value stays null unless the driver succeeds.
    TQStringRef t_list = nullptr;
    if (g_ui_driver == nullptr || !g_ui_driver->listPrinters(t_list))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_value = t_list;
}
