/*
 * Resolves a table of function names against a library opened at run time and hands the addresses
 * to the table's own assign callbacks. The table is emptied before the library is opened and again
 * when a name is missing, and the feature flag turns true after the last name is found.
 */
#include "platform/linux/library-binder.h"

#include "engine/runtime/globals.h"

#include <dlfcn.h>

namespace
{

void Clear(const TQBinderLibrary &library)
{
    for (size_t i = 0; i < library.function_count; i++)
        library.functions[i].assign(nullptr);
    if (library.feature != nullptr)
        *library.feature = false;
}

}  // namespace

bool TQBinderBindFrom(const TQBinderLibrary &library, const char *file, const char *&r_missing)
{
    Clear(library);
    void *t_handle = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
    if (t_handle == nullptr)
    {
        r_missing = file;
        return false;
    }
    for (size_t i = 0; i < library.function_count; i++)
    {
        void *t_symbol = dlsym(t_handle, library.functions[i].name);
        if (t_symbol == nullptr)
        {
            // Earlier entries may already point into the library, so they are nulled before it is
            // closed.
            Clear(library);
            dlclose(t_handle);
            r_missing = library.functions[i].name;
            return false;
        }
        library.functions[i].assign(reinterpret_cast<void (*)()>(t_symbol));
    }
    if (library.feature != nullptr)
        *library.feature = true;
    return true;
}

bool TQBinderLoad(const TQBinderLibrary &library)
{
    const char *t_missing;
    if (TQBinderBindFrom(library, library.file, t_missing))
        return true;
    if (library.required)
        TQReportLibraryLoadFailure(library.name, library.file);
    return false;
}
