// Reads outside text as a date or time in an explicit form and converts it.
// The first three bytes pick the from form, the second from form and the to
// form (each a form code 0-15, possibly with the English or system offset);
// the fourth sets "usesystemdate", "twelvehourtime" and the century cutoff.
// Whatever the text: a read gives a UTC record with every field in range,
// writing it in any form works, and the exact forms (seconds, date items,
// internet dates) read back as the record that was written.
#include "engine/runtime/date-time.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "fuzz/fuzz-support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

using fuzz::Check;

int32_t FormOf(uint8_t byte)
{
    int32_t t_form = byte & 15;
    switch (byte >> 6)
    {
    case 1:
        return t_form + kTQDateFormEnglish;
    case 2:
        return t_form + kTQDateFormSystem;
    default:
        return t_form;
    }
}

bool SameRecord(const TQDateTime &a, const TQDateTime &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

void CheckInRange(const TQDateTime &record)
{
    Check(record.month >= 1 && record.month <= 12, "month out of range");
    Check(record.day >= 1 && record.day <= TQDateTimeMonthLength(record.year, record.month), "day out of range");
    Check(record.hour >= 0 && record.hour <= 23 && record.minute >= 0 && record.minute <= 59 && record.second >= 0 &&
              record.second <= 59,
          "time out of range");
    Check(record.zone == 0, "a read record is not UTC");
}

// Written in an exact form, the record reads back unchanged.
void CheckExactForm(TQExecContext &ctxt, const TQDateTime &record, int32_t form)
{
    TQValueRef t_written = nullptr;
    if (!ctxt.formatDateTime(record, form, 0, t_written))
        return;
    TQDateTime t_back;
    Check(ctxt.parseDateTime(t_written, form, 0, t_back), "an exact form did not read back");
    Check(SameRecord(t_back, record), "an exact form read back as another date");
    TQValueRelease(t_written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("date_forms_fuzz", size, 1024) || size < 4)
        return 0;
    static const bool s_ready = [] {
        setenv("TZ", "<+01>-1", 1);
        tzset();
        return TQDateLocaleCreateEnglish(g_english_date_locale);
    }();
    Check(s_ready, "English record not made");

    int32_t t_from = FormOf(data[0]);
    int32_t t_second_from = (data[1] & 0x30) != 0 ? 0 : FormOf(data[1]);
    int32_t t_to = FormOf(data[2]);
    int32_t t_second_to = (data[1] & 0x30) == 0x30 ? FormOf(data[1]) : 0;
    TQExecContext t_ctxt;
    t_ctxt.setUseSystemDate((data[3] & 1) != 0);
    g_twelvehourtime = (data[3] & 2) != 0;
    t_ctxt.century_cutoff = uint16_t(data[3] >> 2);
    TQStringRef t_text = fuzz::NativeText(data + 4, size - 4);

    TQDateTime t_record;
    if (t_ctxt.parseDateTime(t_text, t_from, t_second_from, t_record))
    {
        CheckInRange(t_record);
        TQValueRef t_value = nullptr;
        if (t_ctxt.formatDateTime(t_record, t_to, t_second_to, t_value))
            TQValueRelease(t_value);
        // Seconds are a double: past 2^53 not every second has one.
        double t_seconds = 0;
        if (t_record.universalToSeconds(t_seconds) && std::fabs(t_seconds) <= 9007199254740992.0)
            CheckExactForm(t_ctxt, t_record, kTQDateFormSeconds);
        // Date items write the year without padding, and a year of two
        // digits reads back in a century of its own.
        if (t_record.year >= 100)
            CheckExactForm(t_ctxt, t_record, kTQDateFormDateItems);
        CheckExactForm(t_ctxt, t_record, kTQDateFormInternetDate);
    }

    TQValueRef t_converted = nullptr;
    if (t_ctxt.convertDateTime(t_text, t_from, t_second_from, t_to, t_second_to, t_converted))
    {
        Check(t_converted != nullptr, "a conversion gave nothing");
        TQValueRelease(t_converted);
    }

    TQValueRelease(t_text);
    g_twelvehourtime = false;
    return fuzz::Finish();
}
