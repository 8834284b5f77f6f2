#include "engine/runtime/native-code.h"

#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <cstring>

namespace
{

TQArrayRef s_library_mapping = nullptr;

// The mapped path of a library name; false when it is not mapped.
bool LookupMapping(TQStringRef key, TQStringRef &r_path)
{
    if (s_library_mapping == nullptr)
        return false;
    TQNameRef t_key;
    if (!TQNameCreate(key, t_key))
        return false;
    TQValueRef t_value = nullptr;
    bool t_found = TQArrayFetchValue(s_library_mapping, false, t_key, t_value);
    TQValueRelease(t_key);
    if (!t_found || t_value == nullptr || TQValueGetTypeCode(t_value) != kTQValueTypeCodeString ||
        TQStringIsEmpty(static_cast<TQStringRef>(t_value)))
        return false;
    r_path = TQValueRetain(static_cast<TQStringRef>(t_value));
    return true;
}

bool IsRelativeWithFolder(TQStringRef path)
{
    uindex_t t_slash;
    return TQStringGetLength(path) > 0 && TQStringGetCharAtIndex(path, 0) != '/' &&
           TQStringFirstIndexOfChar(path, '/', 0, kTQStringCompareExact, t_slash);
}

// A relative path placed in the application folder and resolved. Without a
// usable application folder, "./" and the path go to the system layer, which
// places them beside the program file: the current folder is never searched.
bool PlaceInApplicationFolder(TQStringRef path, TQStringRef &r_path)
{
    bool t_dotted = TQStringBeginsWithCString(path, "./", kTQStringCompareExact);
    if (g_application_folder == nullptr || TQStringIsEmpty(g_application_folder) ||
        TQStringGetCharAtIndex(g_application_folder, 0) != '/')
    {
        if (t_dotted)
            return TQStringCopy(path, r_path);
        return TQStringFormat(r_path, "./%@", path);
    }
    TQValueHolder<TQStringObj> t_joined;
    return TQStringFormat(t_joined.Ref(), "%@/%@", g_application_folder, path) &&
           TQSystemResolvePath(t_joined.Get(), r_path);
}

bool ResolveLibraryPath(TQStringRef name, TQStringRef &r_path)
{
    TQValueHolder<TQStringObj> t_path;
    if (TQStringBeginsWithCString(name, "./", kTQStringCompareExact))
    {
        TQValueHolder<TQStringObj> t_key, t_mapped;
        uindex_t t_length = TQStringGetLength(name);
        if (!TQStringCopySubstring(name, TQRangeMake(2, t_length - 2), t_key.Ref()))
            return false;
        if (LookupMapping(t_key.Get(), t_mapped.Ref()))
            t_path.Set(TQValueRetain(t_mapped.Get()));
        else
            t_path.Set(TQValueRetain(name));
    }
    else
        t_path.Set(TQValueRetain(name));

    TQValueHolder<TQStringObj> t_placed;
    if (IsRelativeWithFolder(t_path.Get()))
    {
        if (!PlaceInApplicationFolder(t_path.Get(), t_placed.Ref()))
            return false;
    }
    else if (TQStringGetLength(t_path.Get()) > 0 && TQStringGetCharAtIndex(t_path.Get(), 0) == '/' &&
             TQStringBeginsWithCString(name, "./", kTQStringCompareExact))
    {
        // An absolute mapped path is resolved like a joined one.
        if (!TQSystemResolvePath(t_path.Get(), t_placed.Ref()))
            return false;
    }
    else
        t_placed.Set(TQValueRetain(t_path.Get()));

    // An extension is a "." in the leaf; without one the platform's suffix
    // is added.
    uindex_t t_length = TQStringGetLength(t_placed.Get());
    uindex_t t_slash = 0;
    uindex_t t_leaf = TQStringLastIndexOfChar(t_placed.Get(), '/', t_length, kTQStringCompareExact, t_slash)
                          ? t_slash
                          : 0;
    uindex_t t_dot;
    if (TQStringFirstIndexOfChar(t_placed.Get(), '.', t_leaf, kTQStringCompareExact, t_dot))
        return TQStringCopy(t_placed.Get(), r_path);
    return TQStringFormat(r_path, "%@.%s", t_placed.Get(), TQSLibraryGetSuffix());
}

void DiscardPendingError()
{
    TQErrorRef t_error;
    if (TQErrorCatch(t_error))
        TQValueRelease(t_error);
}

}  // namespace

TQSLibraryRef TQEngineLoadNativeLibrary(TQStringRef name)
{
    TQValueHolder<TQStringObj> t_path;
    TQSLibraryRef t_library = nullptr;
    if (!ResolveLibraryPath(name, t_path.Ref()) || !TQSLibraryCreateWithPath(t_path.Get(), t_library))
    {
        DiscardPendingError();
        return nullptr;
    }
    return t_library;
}

TQSLibraryRef TQEngineLoadNativeLibraryWithCString(const char *name)
{
    TQValueHolder<TQStringObj> t_name;
    if (name == nullptr ||
        !TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(name), uindex_t(strlen(name)),
                                 kTQStringEncodingUTF8, false, t_name.Ref()))
    {
        DiscardPendingError();
        return nullptr;
    }
    TQSLibraryRef t_library = TQEngineLoadNativeLibrary(t_name.Get());
    if (t_library != nullptr)
        return t_library;
    TQValueHolder<TQStringObj> t_local;
    if (!TQStringFormat(t_local.Ref(), "./%@", t_name.Get()))
    {
        DiscardPendingError();
        return nullptr;
    }
    return TQEngineLoadNativeLibrary(t_local.Get());
}

void *TQEngineLookupLibrarySymbol(TQSLibraryRef library, TQStringRef symbol)
{
    if (library == nullptr)
        return nullptr;
    return TQSLibraryLookupSymbol(library, symbol);
}

void *TQEngineLookupLibrarySymbolWithCString(TQSLibraryRef library, const char *symbol)
{
    TQValueHolder<TQStringObj> t_symbol;
    if (symbol == nullptr ||
        !TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(symbol), uindex_t(strlen(symbol)),
                                 kTQStringEncodingUTF8, false, t_symbol.Ref()))
    {
        DiscardPendingError();
        return nullptr;
    }
    return TQEngineLookupLibrarySymbol(library, t_symbol.Get());
}

void TQEngineReleaseLibrary(TQSLibraryRef library)
{
    TQValueRelease(library);
}

char *TQEngineCopyLibraryPathUTF8(TQSLibraryRef library)
{
    TQValueHolder<TQStringObj> t_path, t_native;
    char *t_utf8 = nullptr;
    if (library == nullptr || !TQSLibraryCopyPath(library, t_path.Ref()) ||
        !TQSystemPathToNative(t_path.Get(), t_native.Ref()) || !TQStringConvertToUTF8String(t_native.Get(), t_utf8))
    {
        DiscardPendingError();
        return nullptr;
    }
    return t_utf8;
}

void TQEngineSetLibraryMapping(TQArrayRef mapping)
{
    TQValueRelease(s_library_mapping);
    s_library_mapping = mapping != nullptr ? TQValueRetain(mapping) : nullptr;
}

TQArrayRef TQEngineGetLibraryMapping()
{
    return s_library_mapping;
}
