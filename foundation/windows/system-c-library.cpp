// The C library's differences on Windows (the Microsoft C run-time).

#include "foundation/system-c-library.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <windows.h>
#include <wincrypt.h>

#include "foundation/memory.h"

namespace
{

// The C run-time's time functions refuse times before 1970, so the calendar
// is reckoned here and the zone is the system's, through the Windows time
// functions (which the TZ variable does not sway).

constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDivide(int64_t dividend, int64_t divisor)
{
    int64_t t_quotient = dividend / divisor;
    return dividend % divisor != 0 && (dividend < 0) != (divisor < 0) ? t_quotient - 1 : t_quotient;
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, month
// 1 to 12.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    int64_t t_era = FloorDivide(year, 400);
    int64_t t_year_of_era = year - t_era * 400;
    int64_t t_day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    int64_t t_day_of_era = t_year_of_era * 365 + t_year_of_era / 4 - t_year_of_era / 100 + t_day_of_year;
    return t_era * 146097 + t_day_of_era - 719468;
}

void CivilFromDays(int64_t days, int64_t &r_year, int &r_month, int &r_day)
{
    days += 719468;
    int64_t t_era = FloorDivide(days, 146097);
    int64_t t_day_of_era = days - t_era * 146097;
    int64_t t_year_of_era =
        (t_day_of_era - t_day_of_era / 1460 + t_day_of_era / 36524 - t_day_of_era / 146096) / 365;
    int64_t t_day_of_year = t_day_of_era - (365 * t_year_of_era + t_year_of_era / 4 - t_year_of_era / 100);
    int64_t t_month_from_march = (5 * t_day_of_year + 2) / 153;
    r_day = int(t_day_of_year - (153 * t_month_from_march + 2) / 5 + 1);
    r_month = int(t_month_from_march < 10 ? t_month_from_march + 3 : t_month_from_march - 9);
    r_year = t_year_of_era + t_era * 400 + (r_month <= 2 ? 1 : 0);
}

// The fields read as universal time, fields out of their range carried over.
int64_t FieldSeconds(const struct tm &fields)
{
    int64_t t_months = (int64_t(fields.tm_year) + 1900) * 12 + fields.tm_mon;
    int64_t t_year = FloorDivide(t_months, 12);
    int64_t t_days = DaysFromCivil(t_year, t_months - t_year * 12 + 1, 1) + int64_t(fields.tm_mday) - 1;
    return t_days * kSecondsPerDay + int64_t(fields.tm_hour) * 3600 + int64_t(fields.tm_min) * 60 + fields.tm_sec;
}

// False when the year does not fit the fields.
bool UniversalFields(int64_t time, struct tm &r_fields)
{
    int64_t t_days = FloorDivide(time, kSecondsPerDay);
    int64_t t_seconds = time - t_days * kSecondsPerDay;
    int64_t t_year = 0;
    int t_month = 0, t_day = 0;
    CivilFromDays(t_days, t_year, t_month, t_day);
    if (t_year - 1900 < INT32_MIN || t_year - 1900 > INT32_MAX)
        return false;
    r_fields = {};
    r_fields.tm_year = int(t_year - 1900);
    r_fields.tm_mon = t_month - 1;
    r_fields.tm_mday = t_day;
    r_fields.tm_hour = int(t_seconds / 3600);
    r_fields.tm_min = int(t_seconds / 60 % 60);
    r_fields.tm_sec = int(t_seconds % 60);
    // 1970-01-01 was a Thursday.
    r_fields.tm_wday = int(t_days + 4 - FloorDivide(t_days + 4, 7) * 7);
    r_fields.tm_yday = int(t_days - DaysFromCivil(t_year, 1, 1));
    return true;
}

// The system zone's offset east of universal time at a universal time. The
// Windows time functions know the years 1601 to 30827; outside them the
// zone's standard offset holds.
bool LocalOffset(int64_t time, long &r_offset, bool &r_daylight)
{
    TIME_ZONE_INFORMATION t_zone;
    if (GetTimeZoneInformation(&t_zone) == TIME_ZONE_ID_INVALID)
        return false;
    long t_standard = -long(t_zone.Bias + t_zone.StandardBias) * 60;
    struct tm t_universal;
    if (!UniversalFields(time, t_universal))
        return false;
    int64_t t_year = int64_t(t_universal.tm_year) + 1900;
    r_offset = t_standard;
    r_daylight = false;
    if (t_year < 1601 || t_year > 30827)
        return true;
    SYSTEMTIME t_utc = {WORD(t_year), WORD(t_universal.tm_mon + 1), WORD(t_universal.tm_wday),
                        WORD(t_universal.tm_mday), WORD(t_universal.tm_hour), WORD(t_universal.tm_min),
                        WORD(t_universal.tm_sec), 0};
    SYSTEMTIME t_local;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &t_utc, &t_local))
        return t_year == 1601 || t_year == 30827;
    struct tm t_fields = {};
    t_fields.tm_year = int(t_local.wYear) - 1900;
    t_fields.tm_mon = int(t_local.wMonth) - 1;
    t_fields.tm_mday = t_local.wDay;
    t_fields.tm_hour = t_local.wHour;
    t_fields.tm_min = t_local.wMinute;
    t_fields.tm_sec = t_local.wSecond;
    r_offset = long(FieldSeconds(t_fields) - time);
    r_daylight = r_offset != t_standard;
    return true;
}

}  // namespace

time_t TQSTimeFromUniversalFields(struct tm &x_fields)
{
    int64_t t_time = FieldSeconds(x_fields);
    if (!UniversalFields(t_time, x_fields))
        return time_t(-1);
    return time_t(t_time);
}

bool TQSTimeToUniversalFields(time_t time, struct tm &r_fields)
{
    return UniversalFields(int64_t(time), r_fields);
}

bool TQSTimeToLocalFields(time_t time, struct tm &r_fields, long &r_offset)
{
    long t_offset = 0;
    bool t_daylight = false;
    struct tm t_fields;
    if (!LocalOffset(int64_t(time), t_offset, t_daylight) || !UniversalFields(int64_t(time) + t_offset, t_fields))
        return false;
    t_fields.tm_isdst = t_daylight ? 1 : 0;
    r_fields = t_fields;
    r_offset = t_offset;
    return true;
}

time_t TQSTimeFromLocalFields(struct tm &x_fields)
{
    // The offset at the wall-clock time read as universal is a first guess;
    // the offset at the guess corrects it when a change lies between.
    int64_t t_wall = FieldSeconds(x_fields);
    long t_offset = 0, t_second_offset = 0;
    bool t_daylight = false;
    if (!LocalOffset(t_wall, t_offset, t_daylight) || !LocalOffset(t_wall - t_offset, t_second_offset, t_daylight))
        return time_t(-1);
    int64_t t_time = t_wall - t_second_offset;
    long t_ignored = 0;
    if (!TQSTimeToLocalFields(time_t(t_time), x_fields, t_ignored))
        return time_t(-1);
    return time_t(t_time);
}

// The portable locale's texts, as the POSIX C library gives them.
struct TQSTimeLocale
{
};

namespace
{

TQSTimeLocale s_portable_locale;

const char *const kPortableTexts[kTQSTimeLocaleItemCount] = {
    "Sunday",   "Monday",   "Tuesday",  "Wednesday", "Thursday",  "Friday",   "Saturday", "Sun",
    "Mon",      "Tue",      "Wed",      "Thu",       "Fri",       "Sat",      "January",  "February",
    "March",    "April",    "May",      "June",      "July",      "August",   "September", "October",
    "November", "December", "Jan",      "Feb",       "Mar",       "Apr",      "May",      "Jun",
    "Jul",      "Aug",      "Sep",      "Oct",       "Nov",       "Dec",      "%m/%d/%y", "%I:%M:%S %p",
};

}  // namespace

bool TQSTimeLocaleOpen(const char *name, TQSTimeLocale *&r_locale)
{
    if (strcmp(name, "") != 0 && strcmp(name, "C") != 0 && strcmp(name, "POSIX") != 0)
        return false;
    r_locale = &s_portable_locale;
    return true;
}

const char *TQSTimeLocaleGetText(TQSTimeLocale *, uint32_t item)
{
    return item < kTQSTimeLocaleItemCount ? kPortableTexts[item] : "";
}

void TQSTimeLocaleClose(TQSTimeLocale *)
{
}

bool TQSThreadGetStack(uintptr_t &r_low, uintptr_t &r_size)
{
    ULONG_PTR t_low = 0;
    ULONG_PTR t_high = 0;
    // A fiber's stack too: the bounds are the running fiber's.
    GetCurrentThreadStackLimits(&t_low, &t_high);
    if (t_high <= t_low)
        return false;
    r_low = uintptr_t(t_low);
    r_size = uintptr_t(t_high - t_low);
    return true;
}

bool TQSFileResolveNativePath(const char *native_path, char *&r_resolved)
{
    char *t_full = _fullpath(nullptr, native_path, 0);
    if (t_full == nullptr)
        return false;
    void *t_copy = nullptr;
    bool t_made = GetFileAttributesA(t_full) != INVALID_FILE_ATTRIBUTES &&
                  TQMemoryAllocateCopy(t_full, strlen(t_full) + 1, t_copy);
    free(t_full);
    if (!t_made)
        return false;
    r_resolved = static_cast<char *>(t_copy);
    return true;
}

bool TQSRandomBytes(void *r_buffer, size_t count)
{
    HCRYPTPROV t_provider;
    if (count > MAXDWORD ||
        !CryptAcquireContextW(&t_provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return false;
    BOOL t_made = CryptGenRandom(t_provider, DWORD(count), static_cast<BYTE *>(r_buffer));
    CryptReleaseContext(t_provider, 0);
    return t_made != FALSE;
}
