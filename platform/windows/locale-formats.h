// The user's date and time formats on Windows: localised names and the
// system's date and time pictures turned into the engine's percent codes.
#pragma once

#include "foundation/foundation.h"

#include <string>

// The record's strings, in order: weekday names (Sunday first), abbreviated
// weekday names, month names, abbreviated month names, then the formats and
// the day-half designators below.
enum TQDateTimeLocaleIndex : uint32_t
{
    kTQDateTimeLocaleWeekdays = 0,
    kTQDateTimeLocaleAbbreviatedWeekdays = 7,
    kTQDateTimeLocaleMonths = 14,
    kTQDateTimeLocaleAbbreviatedMonths = 26,
    kTQDateTimeLocaleShortDate = 38,
    kTQDateTimeLocaleAbbreviatedDate = 39,
    kTQDateTimeLocaleLongDate = 40,
    kTQDateTimeLocaleShortTime = 41,
    kTQDateTimeLocaleLongTime = 42,
    kTQDateTimeLocaleFurtherTime1 = 43,
    kTQDateTimeLocaleFurtherTime2 = 44,
    kTQDateTimeLocaleMorning = 45,
    kTQDateTimeLocaleAfternoon = 46,
    kTQDateTimeLocaleCount = 47,
};

struct TQDateTimeLocale
{
    TQStringRef strings[kTQDateTimeLocaleCount];
};

// A Windows date picture (d, M, y runs; quoted literals) in percent codes.
std::u16string TQWin32ConvertDatePicture(const std::u16string &picture);
// A Windows time picture (H, h, m, s, t runs; quoted literals) in percent codes.
std::u16string TQWin32ConvertTimePicture(const std::u16string &picture);

#if defined(_WIN32)
#include <windows.h>

// Fills the record from the named locale ("de-DE"; null for the user's
// default). Items that cannot be read are empty.
[[nodiscard]] bool TQWin32DateTimeLocaleBuild(const wchar_t *locale_name, TQDateTimeLocale &r_locale);
void TQWin32DateTimeLocaleClear(TQDateTimeLocale &x_locale);

// The user's record, built on first use and kept for the process's life.
const TQDateTimeLocale *TQPlatformGetSystemDateTimeLocale();
#endif
