// System date and time: the C library's clock and calendar conversions on the
// date-time record, and the system date locale read from the user's time
// locale.
#pragma once

#include "engine/runtime/date-time.h"

// The local date and time now; the zone is the local offset in minutes.
void TQDateTimeFieldsGetLocalNow(TQDateTime &r_record);
// The UTC fields of the second nearest to the value, zone 0. False for a
// value that is not a number or whose year is beyond the record's range.
[[nodiscard]] bool TQDateTimeFieldsFromSeconds(double seconds, TQDateTime &r_record);

// Built on first use from the environment's time locale and kept for the
// life of the program; entries that cannot be made stay empty. Null only when
// memory runs out.
const TQDateLocale *TQDateTimeGetSystemLocale();
// A platform whose C library keeps no localised names (Windows) gives the
// system record itself: the source fills the 47 entries with retained strings
// and answers false when it has none, leaving the time locale's record.
// Registered at start-up, before the first date is formatted.
using TQSystemDateLocaleSource = bool (*)(TQDateLocale &x_locale);
void TQDateTimeSetSystemLocaleSource(TQSystemDateLocaleSource source);
// What the system locale is built from, for a given time locale name ("" for
// the environment's), read through a locale object of its own, so the
// process's locale never changes. False when the locale or the record cannot
// be made.
[[nodiscard]] bool TQDateTimeCreateLocaleFromTimeLocale(const char *locale_name, TQDateLocale *&r_locale);
// The twelve-hour time patterns made from the C library's am/pm time format.
// Both stay empty when the format is empty.
[[nodiscard]] bool TQDateTimeTwelveHourPatterns(const char *am_pm_format, TQStringRef &r_short, TQStringRef &r_long);
