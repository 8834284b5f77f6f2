// Reads outside text as a date. The first byte picks the pattern and the
// leniency, the second is the century cutoff; with pattern choice 0 the
// pattern comes from the input too, up to its first line feed. Whatever the
// text: a failed parse changes nothing, a successful one moves forward only,
// normalising its record gives fields in range, formatting it works, and the
// form-less conversion ends cleanly.
#include "engine/runtime/date-time.h"
#include "engine/script/exec-context.h"
#include "fuzz/fuzz-support.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

// The month is checked before the day because the day's upper limit is the length of that month in
// that year: 29 February passes in 2024 and fails in 2023.
void CheckInRange(const TQDateTime &record)
{
    // A year at either end of int32_t exempts the record, so its other fields are then not
    // checked.
    if (record.year == INT32_MAX || record.year == INT32_MIN)
        return;
    fuzz::Check(record.month >= 1 && record.month <= 12, "month out of range");
    fuzz::Check(record.day >= 1 && record.day <= TQDateTimeMonthLength(record.year, record.month),
                "day out of range");
    fuzz::Check(record.hour >= 0 && record.hour <= 23, "hour out of range");
    fuzz::Check(record.minute >= 0 && record.minute <= 59, "minute out of range");
    fuzz::Check(record.second >= 0 && record.second <= 59, "second out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("date_parse_fuzz", size, 1024) || size < 2)
        return 0;
    // Runs once per process. The zone is fixed at one hour east of UTC (POSIX counts offsets
    // westward, hence the -1) with no daylight saving, so results do not depend on the machine;
    // tzset makes the C library take up the new TZ.
    static const bool s_ready = [] {
        setenv("TZ", "<+01>-1", 1);
        tzset();
        return TQDateLocaleCreateEnglish(g_english_date_locale);
    }();
    fuzz::Check(s_ready, "English record not made");

    // Bits 0 to 2 choose the pattern, bit 3 leniency and bits 4 to 7 the start position. For
    // example 0x2B is choice 3 (the long date), lenient, starting at 2.
    uint8_t t_mode = data[0];
    int32_t t_cutoff = data[1];
    data += 2;
    size -= 2;

    TQStringRef t_pattern;
    if ((t_mode & 7) == 0)
    {
        const uint8_t *t_end = static_cast<const uint8_t *>(memchr(data, '\n', size));
        // The line feed belongs to neither part: "d/m\n1/2" gives the pattern "d/m" and the text
        // "1/2". Without one, the pattern takes everything and the text is empty.
        size_t t_length = t_end != nullptr ? size_t(t_end - data) : size;
        t_pattern = fuzz::NativeText(data, t_length);
        if (t_end != nullptr)
            t_length += 1;
        data += t_length;
        size -= t_length;
    }
    else
    {
        static const uint32_t kEntries[] = {kTQDateLocaleShortDate, kTQDateLocaleAbbreviatedDate, kTQDateLocaleLongDate,
                                            kTQDateLocaleShortTime12, kTQDateLocaleLongTime12};
        uint32_t t_choice = (t_mode & 7) - 1;
        if (t_choice < 5)
            t_pattern = TQValueRetain(g_english_date_locale->entries[kEntries[t_choice]]);
        else
            t_pattern = TQValueRetain(TQSTR(t_choice == 5 ? kTQDateInternetPattern : kTQDateItemsPattern));
    }
    TQStringRef t_text = fuzz::NativeText(data, size);
    bool t_lenient = (t_mode & 8) != 0;
    // The modulus is one more than the byte count, so a start at the very end can occur: a high
    // nibble of 7 over 3 bytes gives 7 % 4 = 3.
    uindex_t t_start = (t_mode >> 4) % (uindex_t(size) + 1);

    // A value no checked field may hold after a successful parse, so a failed parse that wrote to
    // the record shows up in the comparison below.
    const TQDateTime t_sentinel = {-7, -7, -7, -7, -7, -7, -7};
    TQDateTime t_record = t_sentinel;
    uindex_t t_position = t_start;
    // Bit 64 is set beforehand: success must keep it and may add only the six bits below it, and
    // failure must leave exactly 64.
    uint32_t t_fields = 64;
    if (TQDateTimeParse(g_english_date_locale, t_cutoff, t_lenient, t_pattern, t_text, t_position, t_record,
                        t_fields))
    {
        fuzz::Check(t_position >= t_start && t_position <= TQStringGetLength(t_text), "position out of the text");
        fuzz::Check((t_fields & ~uint32_t(127)) == 0 && (t_fields & 64) != 0, "flags lost or invented");
        // Ranges are required only of the normalised record, so this has to come before the check.
        TQDateTimeNormalize(t_record);
        CheckInRange(t_record);
        TQStringRef t_output;
        fuzz::Check(TQDateTimeFormat(g_english_date_locale, t_pattern, t_record, t_output), "format failed");
        TQValueRelease(t_output);
    }
    else
    {
        fuzz::Check(t_position == t_start && t_fields == 64, "failure moved the position or flags");
        fuzz::Check(memcmp(&t_record, &t_sentinel, sizeof(t_record)) == 0, "failure changed the record");
    }

    // The same text goes through the script context's own conversion. Either outcome is accepted,
    // and items are released only when formatting succeeded.
    TQExecContext t_ctxt;
    t_ctxt.century_cutoff = uint16_t(t_cutoff);
    TQDateTime t_utc;
    if (t_ctxt.parseDateTime(t_text, kTQDateFormNone, 0, t_utc))
    {
        TQValueRef t_items;
        if (t_ctxt.formatDateTime(t_utc, kTQDateFormDateItems, 0, t_items))
            TQValueRelease(t_items);
    }

    TQValueRelease(t_text);
    TQValueRelease(t_pattern);
    return fuzz::Finish();
}
