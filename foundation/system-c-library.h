#pragma once
// What the C libraries of the systems do differently: broken-down times,
// time-locale texts, the bounds of a thread's stack, real paths and raw random
// bytes. None of these leaves a pending error: callers report in their own
// words.

#include <cstddef>
#include <cstdint>
#include <ctime>

// ---- Broken-down times ----

// The time of the fields read as universal time (timegm); the fields are
// normalised. -1 when there is none (also the last second of 1969: compare
// the fields).
time_t TQSTimeFromUniversalFields(struct tm &x_fields);
// The local fields of the time and their offset east of universal time, in
// seconds.
[[nodiscard]] bool TQSTimeToLocalFields(time_t time, struct tm &r_fields, long &r_offset);
// The fields of the time as universal time (gmtime).
[[nodiscard]] bool TQSTimeToUniversalFields(time_t time, struct tm &r_fields);
// The time of the fields read as local time, the zone deciding on daylight
// time (mktime with a daylight flag of -1); the fields are normalised. -1 as
// for universal fields.
time_t TQSTimeFromLocalFields(struct tm &x_fields);

// ---- Time-locale texts ----

enum TQSTimeLocaleItem : uint32_t
{
    kTQSTimeLocaleDay1 = 0,          // 7 weekday names, Sunday first
    kTQSTimeLocaleAbbreviatedDay1 = 7,
    kTQSTimeLocaleMonth1 = 14,       // 12 month names, January first
    kTQSTimeLocaleAbbreviatedMonth1 = 26,
    kTQSTimeLocaleDateFormat = 38,   // strftime's %x
    kTQSTimeLocaleTwelveHourFormat = 39,
    kTQSTimeLocaleItemCount = 40,
};

struct TQSTimeLocale;
// The time locale of the name ("" the environment's, "C" the portable one).
// False when the system has no such locale. On Windows, whose C library keeps
// no texts of its own, only the portable locale exists here; the user's
// formats come from the platform layer.
[[nodiscard]] bool TQSTimeLocaleOpen(const char *name, TQSTimeLocale *&r_locale);
// In the system character set; valid until the locale is closed.
const char *TQSTimeLocaleGetText(TQSTimeLocale *locale, uint32_t item);
void TQSTimeLocaleClose(TQSTimeLocale *locale);

// ---- Threads ----

// The calling thread's machine stack: its lowest address and its size.
[[nodiscard]] bool TQSThreadGetStack(uintptr_t &r_low, uintptr_t &r_size);

// ---- Paths and random bytes ----

// The absolute path of an existing file, "." and ".." (and symbolic links,
// where the system resolves them) taken out, in the system character set.
// Free with TQMemoryDeallocate.
[[nodiscard]] bool TQSFileResolveNativePath(const char *native_path, char *&r_resolved);
// The system's random bytes.
[[nodiscard]] bool TQSRandomBytes(void *r_buffer, size_t count);
