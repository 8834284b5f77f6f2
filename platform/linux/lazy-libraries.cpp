#include "platform/linux/lazy-libraries.h"

#include "engine/runtime/globals.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

bool TQLazyLibraryBindFrom(const TQLazyTables &tables, const TQLazyLibrary &library, void *handle,
                           const char *&r_missing)
{
    // Every name first, so that a library lacking one leaves its slots to
    // report the failure again rather than half bound.
    for (uint32_t i = library.first; i < library.first + library.count; i++)
        if (dlsym(handle, tables.names[i]) == nullptr)
        {
            r_missing = tables.names[i];
            return false;
        }
    for (uint32_t i = library.first; i < library.first + library.count; i++)
        // Another thread may be jumping through the slot: each store is one
        // aligned word.
        __atomic_store_n(&tables.slots[i], reinterpret_cast<void (*)()>(dlsym(handle, tables.names[i])),
                         __ATOMIC_RELEASE);
    return true;
}

void (*TQLazyLibrariesBind(const TQLazyTables *tables, uint32_t index))()
{
    static std::mutex s_binding;
    std::lock_guard<std::mutex> t_lock(s_binding);
    for (uint32_t i = 0; i < tables->library_count; i++)
    {
        const TQLazyLibrary &t_library = tables->libraries[i];
        if (index < t_library.first || index - t_library.first >= t_library.count)
            continue;
        // A thread that waited here finds the slots bound already; opening
        // the library again only counts one more reference to it.
        void *t_handle = dlopen(t_library.soname, RTLD_NOW | RTLD_GLOBAL);
        const char *t_missing;
        if (t_handle == nullptr)
            std::fprintf(stderr, "%s\n", dlerror());
        else if (!TQLazyLibraryBindFrom(*tables, t_library, t_handle, t_missing))
            std::fprintf(stderr, "%s has no function %s\n", t_library.soname, t_missing);
        else
            return __atomic_load_n(&tables->slots[index], __ATOMIC_ACQUIRE);
        TQReportLibraryLoadFailure(t_library.soname, t_library.soname);
    }
    std::fprintf(stderr, "No library has the function of stub %u\n", unsigned(index));
    std::abort();
}
