// What every fuzz target shares: the foundation started on the first input,
// checks that stop the run with the target's name, and values made from the
// outside bytes.
#pragma once

#include "foundation/foundation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fuzz
{

inline const char *g_target = "fuzz";

// A failed check aborts, so that libFuzzer keeps the input that caused it.
inline void Check(bool condition, const char *what)
{
    if (!condition)
    {
        fprintf(stderr, "%s: %s\n", g_target, what);
        abort();
    }
}

// Starts the foundation once, and says whether an input of this size is
// worth trying: larger ones only slow the search down.
inline bool Begin(const char *target, size_t size, size_t limit)
{
    g_target = target;
    static const bool s_initialized = TQFoundationInitialize();
    Check(s_initialized, "foundation start-up failed");
    return size <= limit;
}

// Every input ends with nothing pending, whatever it did.
inline int Finish()
{
    Check(!TQErrorIsPending(), "error left pending");
    return 0;
}

inline TQStringRef NativeText(const uint8_t *data, size_t size)
{
    TQStringRef t_text = nullptr;
    Check(TQStringCreateWithNativeChars(data, uindex_t(size), t_text), "text not made");
    return t_text;
}

inline TQDataRef Bytes(const uint8_t *data, size_t size)
{
    TQDataRef t_data = nullptr;
    Check(TQDataCreateWithBytes(data, uindex_t(size), t_data), "data not made");
    return t_data;
}

// Unit by unit, whatever each string stores.
inline bool SameText(TQStringRef a, TQStringRef b)
{
    uindex_t t_length = TQStringGetLength(a);
    if (t_length != TQStringGetLength(b))
        return false;
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(a, i) != TQStringGetCharAtIndex(b, i))
            return false;
    return true;
}

// A new folder of the target's own: under TMPDIR when it is set, else in
// memory (/dev/shm) when there is one, so that files written for every input
// never wait for a disk, else under /tmp. Empty when none can be made.
inline std::string MakeTempFolder(const char *stem)
{
    const char *t_base = getenv("TMPDIR");
    struct stat t_info;
    if (t_base == nullptr || *t_base == '\0')
        t_base = stat("/dev/shm", &t_info) == 0 && S_ISDIR(t_info.st_mode) ? "/dev/shm" : "/tmp";
    std::string t_template = std::string(t_base) + "/" + stem + "-XXXXXX";
    std::vector<char> t_buffer(t_template.begin(), t_template.end());
    t_buffer.push_back('\0');
    if (mkdtemp(t_buffer.data()) == nullptr)
        return std::string();
    return t_buffer.data();
}

}  // namespace fuzz
