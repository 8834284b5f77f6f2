// The date and time functions of the script language, the is-a-date test,
// the text operation of the convert command and the twelveHourTime property.
// They read the clock, pick a form, and hand the work to the context's date
// operations. Forms: 0 default, 1 short, 2 abbreviated, 3 long, 4 internet,
// plus 1000 for the English table or 2000 for the system one.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// Floored, and unrounded ("the long ...").
void TQDateTimeEvalMilliseconds(TQExecContext &ctxt, double &r_result);
void TQDateTimeEvalLongMilliseconds(TQExecContext &ctxt, double &r_result);
void TQDateTimeEvalSeconds(TQExecContext &ctxt, double &r_result);
void TQDateTimeEvalLongSeconds(TQExecContext &ctxt, double &r_result);
void TQDateTimeEvalTicks(TQExecContext &ctxt, double &r_result);
void TQDateTimeEvalLongTicks(TQExecContext &ctxt, double &r_result);

// The functions without an adjective: form 0.
void TQDateTimeEvalDate(TQExecContext &ctxt, TQStringRef &r_result);
void TQDateTimeEvalTime(TQExecContext &ctxt, TQStringRef &r_result);
void TQDateTimeEvalDateFormat(TQExecContext &ctxt, TQStringRef &r_result);
void TQDateTimeEvalMonthNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQDateTimeEvalWeekdayNames(TQExecContext &ctxt, TQStringRef &r_result);
// The same in a form the adjectives chose.
void TQDateTimeEvalDateInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result);
void TQDateTimeEvalTimeInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result);
void TQDateTimeEvalDateFormatInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result);
void TQDateTimeEvalMonthNamesInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result);
void TQDateTimeEvalWeekdayNamesInForm(TQExecContext &ctxt, int32_t form, TQStringRef &r_result);

// Whether the value reads as a date and time in any form.
void TQDateTimeEvalIsADate(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQDateTimeEvalIsNotADate(TQExecContext &ctxt, TQValueRef value, bool &r_result);

// The text in the to forms, "the result" empty; text that is no date comes
// back unchanged with "invalid date" in "the result". Never an error.
void TQDateTimeExecConvert(TQExecContext &ctxt, TQStringRef text, int32_t from_form, int32_t second_from_form,
                           int32_t to_form, int32_t second_to_form, TQValueRef &r_result);
// The same, into it.
void TQDateTimeExecConvertIntoIt(TQExecContext &ctxt, TQStringRef text, int32_t from_form, int32_t second_from_form,
                                 int32_t to_form, int32_t second_to_form);

void TQDateTimeGetTwelveHourTime(TQExecContext &ctxt, bool &r_value);
void TQDateTimeSetTwelveHourTime(TQExecContext &ctxt, bool value);
