/*
 * Turns one clock reading, held as seconds in a double, into milliseconds, seconds or ticks, and
 * passes form-based requests on for formatting. The functions without a form argument call their
 * InForm partners with kTQDateFormNone, and Check turns a false return into the error status. The
 * is-a-date test and convert work differently: they save the context's status and put it back, so
 * text that is no date shows in the result and not as a script error.
 */
#include "engine/exec/date-functions.h"

#include "engine/runtime/date-time.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/exec-context.h"

#include <cmath>
#include <ctime>

namespace
{

// Seconds with their fraction. The system interface's clock is preferred; the realtime clock
// serves while no interface is set.
double Now()
{
    if (g_system_interface != nullptr)
        return g_system_interface->getCurrentTime();
    timespec t_now;
    clock_gettime(CLOCK_REALTIME, &t_now);
    // 5 s and 250000000 ns give 5.25.
    return double(t_now.tv_sec) + double(t_now.tv_nsec) / 1e9;
}

// Sets the error status on failure but leaves it alone on success, so an earlier error is not
// wiped.
void Check(TQExecContext &ctxt, bool ok)
{
    if (!ok)
        ctxt.status = kTQExecStatusError;
}

}  // namespace

void TQDateTimeEvalMilliseconds(TQExecContext &, double &r_result)
{
    // Scaled before flooring: 12.3456 s gives 12345, while flooring first would give 12000.
    r_result = floor(Now() * 1000);
}

void TQDateTimeEvalLongMilliseconds(TQExecContext &, double &r_result)
{
    r_result = Now() * 1000;
}

void TQDateTimeEvalSeconds(TQExecContext &, double &r_result)
{
    r_result = floor(Now());
}

void TQDateTimeEvalLongSeconds(TQExecContext &, double &r_result)
{
    r_result = Now();
}

void TQDateTimeEvalTicks(TQExecContext &, double &r_result)
{
    // A tick is a sixtieth of a second, so 2.5 s gives 150.
    r_result = floor(Now() * 60);
}

void TQDateTimeEvalLongTicks(TQExecContext &, double &r_result)
{
    r_result = Now() * 60;
}

void TQDateTimeEvalDateInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result)
{
    Check(ctxt, ctxt.evalDate(form, r_result));
}

void TQDateTimeEvalTimeInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result)
{
    Check(ctxt, ctxt.evalTime(form, r_result));
}

void TQDateTimeEvalDateFormatInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result)
{
    Check(ctxt, TQDateFormatString(form, r_result));
}

void TQDateTimeEvalMonthNamesInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result)
{
    Check(ctxt, ctxt.evalMonthNames(form, r_result));
}

void TQDateTimeEvalWeekdayNamesInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result)
{
    Check(ctxt, ctxt.evalWeekdayNames(form, r_result));
}

void TQDateTimeEvalDate(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQDateTimeEvalDateInForm(ctxt, kTQDateFormNone, r_result);
}

void TQDateTimeEvalTime(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQDateTimeEvalTimeInForm(ctxt, kTQDateFormNone, r_result);
}

void TQDateTimeEvalDateFormat(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQDateTimeEvalDateFormatInForm(ctxt, kTQDateFormNone, r_result);
}

void TQDateTimeEvalMonthNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQDateTimeEvalMonthNamesInForm(ctxt, kTQDateFormNone, r_result);
}

void TQDateTimeEvalWeekdayNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQDateTimeEvalWeekdayNamesInForm(ctxt, kTQDateFormNone, r_result);
}

void TQDateTimeEvalIsADate(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    // The conversions below may change the status; a value that is no date must answer false
    // without failing the script.
    TQExecStatus t_status = ctxt.status;
    TQStringRef t_text;
    r_result = false;
    if (ctxt.convertToString(value, t_text))
    {
        TQValueRef t_seconds = nullptr;
        r_result = ctxt.convertDateTime(t_text, kTQDateFormNone, kTQDateFormNone, kTQDateFormSeconds, kTQDateFormNone,
                                        t_seconds);
        // Released whatever the answer was, since the converted seconds are not needed.
        if (t_seconds != nullptr)
            TQValueRelease(t_seconds);
        TQValueRelease(t_text);
    }
    ctxt.status = t_status;
}

void TQDateTimeEvalIsNotADate(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    bool t_date;
    TQDateTimeEvalIsADate(ctxt, value, t_date);
    r_result = !t_date;
}

// Gives r_result a reference the caller must release on both paths: the converted value, or the
// original text retained once more.
void TQDateTimeExecConvert(TQExecContext &ctxt, TQStringRef text, int32_t from_form, int32_t second_from_form,
                           int32_t to_form, int32_t second_to_form, TQValueRef &r_result)
{
    TQExecStatus t_status = ctxt.status;
    TQValueRef t_converted = nullptr;
    if (ctxt.convertDateTime(text, from_form, second_from_form, to_form, second_to_form, t_converted))
    {
        r_result = t_converted;
        TQResultSetEmpty(ctxt);
    }
    else
    {
        // A failed conversion may still have left a value behind.
        if (t_converted != nullptr)
            TQValueRelease(t_converted);
        r_result = TQValueRetain(text);
        TQResultSetCString(ctxt, "invalid date");
    }
    ctxt.status = t_status;
}

void TQDateTimeExecConvertIntoIt(TQExecContext &ctxt, TQStringRef text, int32_t from_form, int32_t second_from_form,
                                 int32_t to_form, int32_t second_to_form)
{
    // The reference that comes back is owned here, so it is released once it has been set.
    TQValueRef t_result = nullptr;
    TQDateTimeExecConvert(ctxt, text, from_form, second_from_form, to_form, second_to_form, t_result);
    ctxt.setIt(t_result);
    TQValueRelease(t_result);
}

void TQDateTimeGetTwelveHourTime(TQExecContext &, bool &r_value)
{
    r_value = g_twelvehourtime;
}

void TQDateTimeSetTwelveHourTime(TQExecContext &, bool value)
{
    g_twelvehourtime = value;
}
