#include "platform/linux/glib-loader.h"

#include "engine/runtime/globals.h"
#include "platform/linux/posix-system.h"

#include <dlfcn.h>

TQGLibFunctions g_glib = {nullptr, nullptr};

const char kTQGLibFileName[] = "libglib-2.0.so.0";

namespace
{

enum GLibFunction
{
    kMainContextDefault,
    kMainContextPrepare,
    kMainContextQuery,
    kMainContextCheck,
    kMainContextDispatch,
    kMainContextIteration,
    kGLibFunctionCount
};

const char *const kGLibFunctionNames[kGLibFunctionCount] = {
    "g_main_context_default",  "g_main_context_prepare",  "g_main_context_query",
    "g_main_context_check",    "g_main_context_dispatch", "g_main_context_iteration",
};

// dlsym hands out functions as object pointers; the detour through void (*)()
// says the change of type is meant.
template <typename Function> void Assign(void *symbol, Function &r_function)
{
    r_function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(symbol));
}

}  // namespace

bool TQGLibBind(const char *file, const char *&r_missing)
{
    void *t_library = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
    if (t_library == nullptr)
    {
        r_missing = file;
        return false;
    }

    void *t_symbols[kGLibFunctionCount];
    for (int i = 0; i < kGLibFunctionCount; i++)
    {
        t_symbols[i] = dlsym(t_library, kGLibFunctionNames[i]);
        if (t_symbols[i] == nullptr)
        {
            dlclose(t_library);
            r_missing = kGLibFunctionNames[i];
            return false;
        }
    }

    Assign(t_symbols[kMainContextDefault], g_posix_main_context.context_default);
    Assign(t_symbols[kMainContextPrepare], g_posix_main_context.prepare);
    Assign(t_symbols[kMainContextQuery], g_posix_main_context.query);
    Assign(t_symbols[kMainContextCheck], g_posix_main_context.check);
    Assign(t_symbols[kMainContextDispatch], g_glib.main_context_dispatch);
    Assign(t_symbols[kMainContextIteration], g_glib.main_context_iteration);
    return true;
}

void TQGLibLoad()
{
    const char *t_missing;
    if (!TQGLibBind(kTQGLibFileName, t_missing))
        TQReportLibraryLoadFailure("glib", kTQGLibFileName);
}
