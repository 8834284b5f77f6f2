// The C library's differences on POSIX systems (glibc).

#include "foundation/system-c-library.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <unistd.h>

#include "foundation/memory.h"

// Wraps the platform's calls for calendar time, time locales, thread stacks, path resolution and
// random bytes. A time locale is opened, queried and closed by the caller, and texts got from it
// must not be used after the close. The main thread's stack is worked out from the process's
// memory map; other threads, and a failed map scan, go through the pthread query.
time_t TQSTimeFromUniversalFields(struct tm &x_fields)
{
    // Reads the fields as UTC and normalizes them in place; -1 is both the error result and the
    // second before 1970.
    return timegm(&x_fields);
}

bool TQSTimeToLocalFields(time_t time, struct tm &r_fields, long &r_offset)
{
    // Null when the year does not fit the fields; r_offset is then left unset.
    if (localtime_r(&time, &r_fields) == nullptr)
        return false;
    // Seconds east of UTC, daylight saving included: 3600 for a zone one hour ahead.
    r_offset = r_fields.tm_gmtoff;
    return true;
}

bool TQSTimeToUniversalFields(time_t time, struct tm &r_fields)
{
    return gmtime_r(&time, &r_fields) != nullptr;
}

time_t TQSTimeFromLocalFields(struct tm &x_fields)
{
    // tm_isdst counts as input too: a negative value lets the library decide whether daylight
    // saving applies.
    return mktime(&x_fields);
}

// A locale object of its own: the process's time locale is never switched,
// so threads formatting meanwhile see no change.
struct TQSTimeLocale
{
    locale_t locale;
};

bool TQSTimeLocaleOpen(const char *name, TQSTimeLocale *&r_locale)
{
    // Only the time category takes the named locale's data; a name the system does not have gives
    // a null locale object.
    locale_t t_locale = newlocale(LC_TIME_MASK, name, locale_t(0));
    if (t_locale == locale_t(0))
        return false;
    TQSTimeLocale *t_made = new (std::nothrow) TQSTimeLocale{t_locale};
    if (t_made == nullptr)
    {
        // Nothing owns the locale object yet, so it has to be freed here.
        freelocale(t_locale);
        return false;
    }
    r_locale = t_made;
    return true;
}

const char *TQSTimeLocaleGetText(TQSTimeLocale *locale, uint32_t item)
{
    // Callers pass an index into this table, so its order is fixed: 0 is Sunday's full name, 7 its
    // abbreviation, 14 January, 26 its abbreviation, 38 the date format and 39 the 12-hour time
    // format.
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

// The C library's own start of the main thread's stack.
extern "C" void *__libc_stack_end;

namespace
{

// The main thread's stack as pthread_getattr_np reports it: from the top of
// the page holding the stack's start, the stack limit less what lies above,
// but never into the mapping below. The C library reads the process's maps a
// line at a time through sscanf, a tenth of a script run's start-up; one read
// and a scan of the start of each line give the same answer.
bool GetMainThreadStack(uintptr_t &r_low, uintptr_t &r_size)
{
    struct rlimit t_limit;
    if (getrlimit(RLIMIT_STACK, &t_limit) != 0)
        return false;
    int t_file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (t_file < 0)
        return false;
    char *t_text = nullptr;
    size_t t_length = 0;
    size_t t_capacity = 0;
    bool t_read = true;
    for (;;)
    {
        if (t_length == t_capacity)
        {
            void *t_grown = nullptr;
            // Starts at 64 KiB and doubles. Only a read of 0 marks the end, so a text that exactly
            // fills the buffer costs one more growth.
            t_capacity = t_capacity == 0 ? 64 * 1024 : t_capacity * 2;
            if (!TQMemoryReallocate(t_text, t_capacity, t_grown))
            {
                t_read = false;
                break;
            }
            t_text = static_cast<char *>(t_grown);
        }
        ssize_t t_count = read(t_file, t_text + t_length, t_capacity - t_length);
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
        {
            // 0 is the end of the file; a negative count is an error, and the scan below is then
            // skipped.
            t_read = t_count == 0;
            break;
        }
        t_length += size_t(t_count);
    }
    close(t_file);

    const uintptr_t t_start = reinterpret_cast<uintptr_t>(__libc_stack_end);
    const uintptr_t t_page = uintptr_t(sysconf(_SC_PAGESIZE));
    bool t_found = false;
    uintptr_t t_last_to = 0;
    for (size_t t_line = 0; t_read && !t_found && t_line < t_length;)
    {
        char *t_end = nullptr;
        uintptr_t t_from = uintptr_t(strtoull(t_text + t_line, &t_end, 16));
        // A line starts with its range as two hexadecimal numbers joined by a dash; without the
        // dash the range counts as empty and matches nothing.
        uintptr_t t_to = *t_end == '-' ? uintptr_t(strtoull(t_end + 1, &t_end, 16)) : 0;
        if (t_from <= t_start && t_start < t_to)
        {
            // With 4096-byte pages, a start of 0x7ffc12345678 gives a top of 0x7ffc12346000. If
            // the mapping ends at 0x7ffc12348000, 0x2000 bytes lie above, so a limit of 0x800000
            // leaves a size of 0x7fe000 and a low end of 0x7ffc11b48000.
            uintptr_t t_top = (t_start & ~(t_page - 1)) + t_page;
            uint64_t t_size = t_limit.rlim_cur - uint64_t(t_to - t_top);
            t_size &= ~uint64_t(t_page - 1);
            // An unlimited stack gives a huge size here; it is cut to the gap above the previous
            // mapping, whose end t_last_to holds.
            if (t_size > t_top - t_last_to)
                t_size = t_top - t_last_to;
            r_low = t_top - uintptr_t(t_size);
            r_size = uintptr_t(t_size);
            t_found = true;
        }
        t_last_to = t_to;
        const void *t_newline = memchr(t_text + t_line, '\n', t_length - t_line);
        t_line = t_newline != nullptr ? size_t(static_cast<const char *>(t_newline) - t_text) + 1 : t_length;
    }
    TQMemoryDeallocate(t_text);
    return t_found;
}

}  // namespace

bool TQSThreadGetStack(uintptr_t &r_low, uintptr_t &r_size)
{
    // The two ids are equal only in the main thread.
    if (getpid() == gettid() && GetMainThreadStack(r_low, r_size))
        return true;
    pthread_attr_t t_attributes;
    if (pthread_getattr_np(pthread_self(), &t_attributes) != 0)
        return false;
    void *t_address = nullptr;
    size_t t_bytes = 0;
    bool t_known = pthread_attr_getstack(&t_attributes, &t_address, &t_bytes) == 0;
    pthread_attr_destroy(&t_attributes);
    if (!t_known)
        return false;
    r_low = reinterpret_cast<uintptr_t>(t_address);
    r_size = t_bytes;
    return true;
}

bool TQSFileResolveNativePath(const char *native_path, char *&r_resolved)
{
    // realpath allocates with malloc, so its result must go back through free; the caller gets a
    // copy from TQMemoryAllocateCopy instead. The path has to exist.
    char *t_real = realpath(native_path, nullptr);
    if (t_real == nullptr)
        return false;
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
        // May give fewer bytes than asked for, so the loop goes on from t_filled. A count of 0
        // never gets here and succeeds.
        ssize_t t_count = getrandom(static_cast<char *>(r_buffer) + t_filled, count - t_filled, 0);
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
            return false;
        t_filled += size_t(t_count);
    }
    return true;
}
