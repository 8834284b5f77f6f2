#include "platform/linux/gtk-dialogs.h"

#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string-split.h"
#include "platform/linux/glib-loader.h"

#include <dlfcn.h>
#include <initializer_list>

namespace
{

typedef gchar *(*FilenameFromUri)(const gchar *uri, gchar **hostname, GError **error);
typedef void (*Free)(gpointer memory);

struct UriFunctions
{
    FilenameFromUri filename_from_uri;
    Free free;
};

// GLib's, looked up once in the library the program loaded.
const UriFunctions &BindUriFunctions()
{
    static UriFunctions s_functions = [] {
        UriFunctions t_functions = {nullptr, nullptr};
        if (void *t_library = dlopen(kTQGLibFileName, RTLD_NOW | RTLD_LOCAL))
        {
            t_functions.filename_from_uri =
                reinterpret_cast<FilenameFromUri>(dlsym(t_library, "g_filename_from_uri"));
            t_functions.free = reinterpret_cast<Free>(dlsym(t_library, "g_free"));
        }
        return t_functions;
    }();
    return s_functions;
}

bool AppendPattern(TQStringRef patterns, const char *prefix, TQStringRef extension)
{
    return (TQStringIsEmpty(patterns) || TQStringAppendChar(patterns, '\n')) &&
           TQStringAppendFormat(patterns, "%s%@", prefix, extension);
}

}  // namespace

bool TQGtkDialogFilterFromDescription(TQStringRef description, TQStringRef &r_name, TQStringRef &r_patterns)
{
    uindex_t t_bar;
    if (!TQStringFirstIndexOfChar(description, '|', 0, kTQStringCompareExact, t_bar))
        return false;
    TQStringRef t_name = nullptr, t_rest = nullptr, t_extensions = nullptr, t_after = nullptr, t_patterns = nullptr;
    bool t_ok = TQStringDivideAtIndex(description, t_bar, t_name, t_rest) &&
                TQStringDivideAtChar(t_rest, '|', kTQStringCompareExact, t_extensions, t_after) &&
                TQStringCreateMutable(0, t_patterns);
    if (t_ok && TQStringIsEqualToCString(t_name, "All files", kTQStringCompareCaseless))
        t_ok = AppendPattern(t_patterns, "*", kTQEmptyString);
    else if (t_ok && TQStringIsEmpty(t_extensions))
        t_ok = AppendPattern(t_patterns, "*.", kTQEmptyString);
    else
    {
        TQRange *t_chunks = nullptr;
        uindex_t t_count = 0;
        t_ok = t_ok && TQStringBreakIntoChunks(t_extensions, ',', kTQStringCompareExact, t_chunks, t_count);
        for (uindex_t i = 0; t_ok && i < t_count; i++)
        {
            TQStringRef t_extension;
            t_ok = TQStringCopySubstring(t_extensions, t_chunks[i], t_extension);
            if (t_ok)
            {
                t_ok = AppendPattern(t_patterns, "*.", t_extension);
                TQValueRelease(t_extension);
            }
        }
        TQMemoryFreeArray(t_chunks);
    }
    for (TQStringRef t_value : {t_rest, t_extensions, t_after})
        if (t_value != nullptr)
            TQValueRelease(t_value);
    if (t_ok)
        t_ok = TQStringCopyAndRelease(t_patterns, r_patterns);
    else if (t_patterns != nullptr)
        TQValueRelease(t_patterns);
    if (!t_ok)
    {
        if (t_name != nullptr)
            TQValueRelease(t_name);
        return false;
    }
    r_name = t_name;
    return true;
}

bool TQGtkDialogPathFromUri(const char *uri, TQStringRef &r_path)
{
    const UriFunctions &t_glib = BindUriFunctions();
    if (t_glib.filename_from_uri == nullptr || t_glib.free == nullptr || uri == nullptr)
        return false;
    gchar *t_file = t_glib.filename_from_uri(uri, nullptr, nullptr);
    if (t_file == nullptr)
        return false;
    bool t_made = TQStringCreateWithSysString(t_file, r_path);
    t_glib.free(t_file);
    return t_made;
}
