// The C library's differences on Windows (the Microsoft C run-time).

#include "foundation/system-c-library.h"

#include <cstdlib>
#include <cstring>

#include <windows.h>
#include <wincrypt.h>

#include "foundation/memory.h"

time_t TQSTimeFromUniversalFields(struct tm &x_fields)
{
    return _mkgmtime(&x_fields);
}

bool TQSTimeToLocalFields(time_t time, struct tm &r_fields, long &r_offset)
{
    if (localtime_s(&r_fields, &time) != 0)
        return false;
    // The local fields read as universal time are ahead of the time by the
    // offset.
    struct tm t_fields = r_fields;
    time_t t_as_universal = _mkgmtime(&t_fields);
    if (t_as_universal == time_t(-1) && time != time_t(-1))
        return false;
    r_offset = long(t_as_universal - time);
    return true;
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
