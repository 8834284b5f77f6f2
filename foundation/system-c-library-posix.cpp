// The C library's differences on POSIX systems (glibc).
#if !defined(_WIN32)

#include "foundation/system-c-library.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <new>

#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <sys/random.h>

#include "foundation/memory.h"

// Answers the shared C library interface with glibc calls for times, locale texts, stack bounds,
// resolved paths and random bytes. Most functions stand alone and keep no state between calls. The
// three locale functions work as a set: opening makes a heap object around a locale_t, text
// lookups read from it, and closing frees both.
time_t TQSTimeFromUniversalFields(struct tm &x_fields)
{
    return timegm(&x_fields);
}

bool TQSTimeToLocalFields(time_t time, struct tm &r_fields, long &r_offset)
{
    if (localtime_r(&time, &r_fields) == nullptr)
        return false;
    // The offset includes daylight time: 3600 is one hour east, -18000 five hours west.
    r_offset = r_fields.tm_gmtoff;
    return true;
}

// A locale object of its own: the process's time locale is never switched,
// so threads formatting meanwhile see no change.
struct TQSTimeLocale
{
    locale_t locale;
};

bool TQSTimeLocaleOpen(const char *name, TQSTimeLocale *&r_locale)
{
    // With no base locale given, the categories other than time come from the C locale.
    locale_t t_locale = newlocale(LC_TIME_MASK, name, locale_t(0));
    if (t_locale == locale_t(0))
        return false;
    TQSTimeLocale *t_made = new (std::nothrow) TQSTimeLocale{t_locale};
    if (t_made == nullptr)
    {
        // No wrapper holds the locale yet, so it must be freed here.
        freelocale(t_locale);
        return false;
    }
    r_locale = t_made;
    return true;
}

const char *TQSTimeLocaleGetText(TQSTimeLocale *locale, uint32_t item)
{
    // The order must match TQSTimeLocaleItem, whose values index this table: 14 gives MON_1, 26
    // ABMON_1 and 38 D_FMT.
    static const nl_item kItems[kTQSTimeLocaleItemCount] = {
        DAY_1,   DAY_2,   DAY_3,   DAY_4,    DAY_5,    DAY_6,    DAY_7,   ABDAY_1,  ABDAY_2, ABDAY_3,
        ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7,  MON_1,    MON_2,    MON_3,   MON_4,    MON_5,   MON_6,
        MON_7,   MON_8,   MON_9,   MON_10,   MON_11,   MON_12,   ABMON_1, ABMON_2,  ABMON_3, ABMON_4,
        ABMON_5, ABMON_6, ABMON_7, ABMON_8,  ABMON_9,  ABMON_10, ABMON_11, ABMON_12, D_FMT,  T_FMT_AMPM,
    };
    if (item >= kTQSTimeLocaleItemCount)
        return "";
    return nl_langinfo_l(kItems[item], locale->locale);
}

void TQSTimeLocaleClose(TQSTimeLocale *locale)
{
    if (locale == nullptr)
        return;
    freelocale(locale->locale);
    delete locale;
}

bool TQSThreadGetStack(uintptr_t &r_low, uintptr_t &r_size)
{
    pthread_attr_t t_attributes;
    if (pthread_getattr_np(pthread_self(), &t_attributes) != 0)
        return false;
    void *t_address = nullptr;
    size_t t_bytes = 0;
    bool t_known = pthread_attr_getstack(&t_attributes, &t_address, &t_bytes) == 0;
    // Destroyed before the result is tested, so that both outcomes let go of the attributes.
    pthread_attr_destroy(&t_attributes);
    if (!t_known)
        return false;
    r_low = reinterpret_cast<uintptr_t>(t_address);
    r_size = t_bytes;
    return true;
}

bool TQSFileResolveNativePath(const char *native_path, char *&r_resolved)
{
    // Given a null buffer, realpath allocates the result with malloc.
    char *t_real = realpath(native_path, nullptr);
    if (t_real == nullptr)
        return false;
    // Callers free the path with TQMemoryDeallocate, so it moves into the foundation's memory and
    // the malloc block is freed either way.
    void *t_copy = nullptr;
    bool t_copied = TQMemoryAllocateCopy(t_real, strlen(t_real) + 1, t_copy);
    free(t_real);
    if (!t_copied)
        return false;
    r_resolved = static_cast<char *>(t_copy);
    return true;
}

bool TQSRandomBytes(void *r_buffer, size_t count)
{
    size_t t_filled = 0;
    while (t_filled < count)
    {
        // getrandom may deliver less than asked, so each pass requests only the rest: after 256 of
        // 300 bytes, the next asks for 44 at offset 256.
        ssize_t t_count = getrandom(static_cast<char *>(r_buffer) + t_filled, count - t_filled, 0);
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
            return false;
        t_filled += size_t(t_count);
    }
    return true;
}

#endif
