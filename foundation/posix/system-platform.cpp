// The system layer on POSIX systems: operating-system errors, libraries
// through the dynamic loader, and random data from /dev/urandom.

#include "foundation/system-platform.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"

namespace
{

// The folder of the running program, without a trailing "/", in a buffer of
// PATH_MAX bytes.
bool GetProgramFolder(char *r_folder)
{
    // The /proc/self/exe link resolves to the absolute path of the program's file, so the result
    // does not depend on the current folder.
    if (realpath("/proc/self/exe", r_folder) == nullptr)
        return false;
    // Cutting at the last slash turns "/opt/app/tool" into "/opt/app". A program directly under
    // "/" leaves an empty string, to which the caller's "/name" still joins correctly.
    char *t_slash = strrchr(r_folder, '/');
    if (t_slash == nullptr)
        return false;
    *t_slash = '\0';
    return true;
}

}  // namespace

// The loader counts how often a library was opened, so this gives back one dlopen and the library
// stays loaded while other opens remain.
void TQSPlatformLibraryClose(void *handle)
{
    dlclose(handle);
}

bool TQSPlatformStreamIsAppend(FILE *file)
{
    // The failure value -1 has all its bits set and would pass the O_APPEND test below, so it is
    // ruled out first.
    int t_flags = fcntl(fileno(file), F_GETFL);
    return t_flags != -1 && (t_flags & O_APPEND) != 0;
}

// ---- Operating-system errors ----

void TQSErrorReset()
{
    // A successful call need not clear errno, so an old code would otherwise be taken for the
    // result of the next call.
    errno = 0;
}

int TQSErrorGetCode()
{
    return errno;
}

bool TQSErrorGetDescription(int code, TQStringRef &r_description)
{
    // A later strerror call may overwrite the text, so it is turned into a string at once.
    return TQStringCreateWithSysString(strerror(code), r_description);
}

// ---- Libraries ----

const char *TQSLibraryGetSuffix()
{
    return "so";
}

bool TQSLibraryCreateWithPath(TQStringRef path, TQSLibraryRef &r_library)
{
    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;

    // "./name" means beside the program: loading from the current folder
    // would let whoever controls it plant code.
    char *t_resolved = nullptr;
    if (strncmp(t_native, "./", 2) == 0)
    {
        char t_folder[PATH_MAX];
        // The length counts the leading "." that is dropped, which leaves room for the terminator:
        // "/opt/app" (8) and "./a.so" (6) need 14 bytes, namely 8, then "/a.so" with its 5, then
        // the null.
        size_t t_length = strlen(t_native);
        bool t_made = GetProgramFolder(t_folder);
        size_t t_folder_length = t_made ? strlen(t_folder) : 0;
        if (t_made && TQMemoryAllocate(t_folder_length + t_length, t_resolved))
        {
            memcpy(t_resolved, t_folder, t_folder_length);
            memcpy(t_resolved + t_folder_length, t_native + 1, t_length);
        }
        // The unresolved name is finished with on both outcomes. A null t_resolved then stands for
        // either failure, the folder lookup or the allocation.
        TQMemoryDeallocate(t_native);
        if (t_resolved == nullptr)
            return false;
        t_native = t_resolved;
    }

    // With RTLD_LAZY functions are bound at their first call, so a library with a missing function
    // can still load here.
    void *t_handle = dlopen(t_native, RTLD_LAZY);
    TQMemoryDeallocate(t_native);
    if (t_handle == nullptr)
    {
        // Reading dlerror clears the loader's pending message, so a later check does not pick up
        // this failure.
        dlerror();
        return false;
    }
    return TQSPlatformLibraryCreate(t_handle, r_library);
}

bool TQSLibraryCreateWithAddress(void *address, TQSLibraryRef &r_library)
{
    // dladdr1 finds the loaded object that contains the address and, through RTLD_DL_LINKMAP, its
    // link map entry.
    Dl_info t_info;
    struct link_map *t_map = nullptr;
    if (dladdr1(address, &t_info, reinterpret_cast<void **>(&t_map), RTLD_DL_LINKMAP) == 0 || t_map == nullptr)
        return false;

    void *t_handle = nullptr;
    // The main program has an empty l_name and is opened by passing null. Another object is opened
    // again by name, which adds a reference of its own for the new library value to hold.
    if (t_map->l_name != nullptr && t_map->l_name[0] != '\0')
        t_handle = dlopen(t_map->l_name, RTLD_LAZY);
    else if (t_info.dli_fname != nullptr && t_info.dli_fname[0] != '\0')
        t_handle = dlopen(nullptr, RTLD_LAZY);
    else
        return false;

    if (t_handle == nullptr)
    {
        dlerror();
        return false;
    }
    return TQSPlatformLibraryCreate(t_handle, r_library);
}

bool TQSLibraryCopyNativePath(TQSLibraryRef library, TQStringRef &r_path)
{
    void *t_handle = TQSPlatformLibraryHandle(library);
    struct link_map *t_map = nullptr;
    if (t_handle == nullptr || dlinfo(t_handle, RTLD_DI_LINKMAP, &t_map) != 0 || t_map == nullptr)
    {
        dlerror();
        return false;
    }
    // An empty name marks the main program, whose path is taken from /proc/self/exe instead.
    if (t_map->l_name != nullptr && t_map->l_name[0] != '\0')
        return TQStringCreateWithSysString(t_map->l_name, r_path);

    char t_program[PATH_MAX];
    if (realpath("/proc/self/exe", t_program) == nullptr)
        return false;
    return TQStringCreateWithSysString(t_program, r_path);
}

bool TQSLibraryCopyPath(TQSLibraryRef library, TQStringRef &r_path)
{
    return TQSLibraryCopyNativePath(library, r_path);
}

void *TQSLibraryLookupSymbol(TQSLibraryRef library, TQStringRef symbol)
{
    // A null handle would make dlsym search every loaded module.
    void *t_handle = TQSPlatformLibraryHandle(library);
    if (t_handle == nullptr)
        return nullptr;
    uindex_t t_length = TQStringGetLength(symbol);
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(symbol, i) > 0xFF)
            return nullptr;
    char_t *t_name;
    uindex_t t_count;
    // A failed lookup is reported by null alone, so the error of a failed conversion is reset
    // instead of being left pending.
    if (!TQStringConvertToNative(symbol, t_name, t_count))
    {
        TQErrorReset();
        return nullptr;
    }
    void *t_address = dlsym(t_handle, reinterpret_cast<const char *>(t_name));
    TQMemoryDeallocate(t_name);
    if (t_address == nullptr)
        dlerror();
    return t_address;
}

// ---- Random data ----

bool TQSRandomData(uindex_t count, TQDataRef &r_data)
{
    TQDataRef t_data;
    if (!TQDataCreateMutable(count, t_data))
        return false;

    TQStreamRef t_stream;
    if (!TQSFileCreateStream(TQSTR("/dev/urandom"), kTQSFileOpenModeRead, t_stream))
    {
        TQValueRelease(t_data);
        return false;
    }
    bool t_success = TQStreamRead(t_stream, TQDataGetBytePtr(t_data), count);
    TQValueRelease(t_stream);
    // TQDataCopyAndRelease takes over t_data only when it succeeds, so both failures still have it
    // to release.
    if (!t_success || !TQDataCopyAndRelease(t_data, r_data))
    {
        TQValueRelease(t_data);
        return false;
    }
    return true;
}

// Turns eight random bytes into a number from 0 up to but not including 1, or gives NaN when the
// device cannot be opened or read.
double TQSRandomReal()
{
    constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    int t_fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (t_fd < 0)
        return kNoValue;

    double t_result = kNoValue;
    for (;;)
    {
        uint8_t t_bytes[sizeof(double)];
        size_t t_done = 0;
        while (t_done < sizeof t_bytes)
        {
            // A read may be interrupted or deliver fewer bytes than asked, so the loop goes on
            // from t_done until all eight are there.
            ssize_t t_read = read(t_fd, t_bytes + t_done, sizeof t_bytes - t_done);
            if (t_read < 0 && errno == EINTR)
                continue;
            if (t_read <= 0)
                break;
            t_done += size_t(t_read);
        }
        if (t_done < sizeof t_bytes)
            break;

        double t_value;
        memcpy(&t_value, t_bytes, sizeof t_value);
        // Infinities, NaNs and zero have no usable mantissa, so new bytes are drawn for them.
        if (!std::isfinite(t_value) || t_value == 0.0)
            continue;
        int t_exponent;
        // frexp gives a mantissa from 0.5 up to but not including 1, which the next line
        // stretches: 0.5 becomes 0, 0.75 becomes 0.5. The sign and exponent of the random bytes
        // are dropped.
        double t_mantissa = std::frexp(std::fabs(t_value), &t_exponent);
        t_result = 2.0 * t_mantissa - 1.0;
        break;
    }
    close(t_fd);
    return t_result;
}
