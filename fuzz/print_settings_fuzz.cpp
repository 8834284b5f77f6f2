// Reads outside text as the print properties' page ranges and destination,
// and outside bytes as a printer settings blob. A parsed range list is
// ascending, disjoint and not touching, and formats to text that parses back
// to the same list; a parsed destination formats and parses back to itself.
#include "engine/exec/global-property-accessors.h"
#include "engine/runtime/chunk-store.h"
#include "engine/script/exec-context.h"
#include "fuzz/fuzz-support.h"

#include <cstring>
#include <string>

namespace
{

using fuzz::Check;

// Parses the text, tests the list, formats it and parses the result again, all through the
// function pointers of the property type, then compares the two lists.
void CheckRanges(TQStringRef text)
{
    const TQCustomPropertyType &t_type = kTQPrintingPrinterPageRangeType;
    TQExecContext t_ctxt;
    // Starts with a null list, which lets the failure branch below see whether parse left anything
    // behind.
    TQPrinterPageRanges t_ranges = {0, nullptr};
    if (!t_type.parse(t_ctxt, text, &t_ranges))
    {
        // This branch returns without calling free, so a list kept by a failed parse would leak.
        Check(t_ranges.ranges == nullptr, "a failed parse keeps a list");
        return;
    }
    // Counts of -1 and -2 are accepted beside ordinary list lengths. With these, as with zero, the
    // loop below makes no turn and the list is never read.
    Check(t_ranges.count >= -2, "impossible count");
    for (int32_t i = 0; i < t_ranges.count; i++)
    {
        Check(t_ranges.ranges[i].first <= t_ranges.ranges[i].last, "range runs backwards");
        // A gap of at least one page is needed: after 1-3, a range starting at 5 passes (4 < 5)
        // but one starting at 4 fails (4 < 4). The sum is made in 64 bits so that adding one to
        // the largest 32-bit page number cannot overflow.
        if (i > 0)
            Check(int64_t(t_ranges.ranges[i - 1].last) + 1 < t_ranges.ranges[i].first, "ranges meet");
    }
    TQStringRef t_formatted = nullptr;
    Check(t_type.format(t_ctxt, &t_ranges, t_formatted), "ranges do not format");
    TQPrinterPageRanges t_again = {0, nullptr};
    Check(t_type.parse(t_ctxt, t_formatted, &t_again), "formatted ranges do not parse");
    Check(t_again.count == t_ranges.count, "count changed on the way back");
    // The counts are known to be equal by now, so one length serves both lists. A negative count
    // must not get here, as the cast to size_t would make it huge.
    if (t_ranges.count > 0)
        Check(memcmp(t_again.ranges, t_ranges.ranges, sizeof(TQPrinterPageRange) * size_t(t_ranges.count)) == 0,
              "ranges changed on the way back");
    t_type.free(t_ctxt, &t_again);
    t_type.free(t_ctxt, &t_ranges);
    TQValueRelease(t_formatted);
}

// Takes the same way there and back as CheckRanges, but a text that does not parse ends the test
// at once.
void CheckDestination(TQStringRef text)
{
    const TQCustomPropertyType &t_type = kTQPrinterPrintDeviceOutputType;
    TQExecContext t_ctxt;
    TQPrintDeviceOutput t_output = {0, nullptr};
    if (!t_type.parse(t_ctxt, text, &t_output))
        return;
    TQStringRef t_formatted = nullptr;
    Check(t_type.format(t_ctxt, &t_output, t_formatted), "destination does not format");
    TQPrintDeviceOutput t_again = {0, nullptr};
    Check(t_type.parse(t_ctxt, t_formatted, &t_again), "formatted destination does not parse");
    Check(t_again.kind == t_output.kind, "kind changed on the way back");
    // The locations must be both null or both set. That is settled first, so the comparison of the
    // texts only ever gets two that are set.
    Check((t_again.location == nullptr) == (t_output.location == nullptr) &&
              (t_output.location == nullptr ||
               TQStringIsEqualTo(t_again.location, t_output.location, kTQStringCompareExact)),
          "path changed on the way back");
    t_type.free(t_ctxt, &t_again);
    t_type.free(t_ctxt, &t_output);
    TQValueRelease(t_formatted);
}

void CheckSettingsBlob(const uint8_t *data, size_t size)
{
    TQChunkStore t_store;
    TQChunkStoreInit(t_store);
    if (TQChunkStoreRead(t_store, data, uint32_t(size)))
    {
        const uint8_t *t_name = nullptr;
        uint32_t t_length = 0;
        // A blob may be read and yet hold no printer name; that is no failure.
        if (TQChunkStoreGet(t_store, kTQChunkStoreTagPrinterName, t_name, t_length))
            Check(t_length <= size, "name longer than the blob");
    }
    // Runs whether or not the blob could be read, which is why the store is initialised before
    // reading.
    TQChunkStoreRelease(t_store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("print_settings_fuzz", size, 1 << 12))
        return 0;
    std::string t_bytes(reinterpret_cast<const char *>(data), size);
    // The same bytes are tried twice, since reading them as native text or as UTF-8 can give
    // different characters to the parsers.
    for (bool t_utf8 : {false, true})
    {
        TQStringRef t_text = fuzz::Text(t_bytes, t_utf8);
        CheckRanges(t_text);
        CheckDestination(t_text);
        TQValueRelease(t_text);
    }
    CheckSettingsBlob(data, size);
    // Errors raised by texts that did not parse are not examined; clearing them here keeps them
    // from reaching the next input, which runs in the same process.
    TQErrorReset();
    return fuzz::Finish();
}
