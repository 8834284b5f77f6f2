// The system layer on Windows: errors, paths, libraries through the module
// loader and random data from the CryptoAPI.

#include "foundation/windows/system-windows.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <windows.h>
#include <wincrypt.h>
#include <io.h>
#include <fcntl.h>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/system-platform.h"
#include "foundation/typeinfo.h"

namespace
{

// Converts text, paths and errors between the engine's strings and Windows's wide ones, and
// provides libraries and random data. Paths go in through TQWin32PathToNative, which takes only
// "/" as separator, and come back through TQWin32PathFromNative. Both ask
// TQWin32PathIsReservedDevice, which matches the last component against this table. The library
// functions wrap a module handle in the engine's library object and fetch it back with ModuleOf.
// Refused paths and failed random data throw, while several library failures give false or null
// with no error thrown.
constexpr const wchar_t *kReservedDevices[] = {
    L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",
    L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9",
};

inline bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

bool ThrowInvalidPath(TQStringRef path)
{
    return TQErrorCreateAndThrow(kTQSFileInvalidPathErrorTypeInfo, "path", static_cast<TQValueRef>(path),
                                 static_cast<const char *>(nullptr));
}

bool ThrowRandomFailure(const char *reason)
{
    TQStringRef t_reason;
    if (!TQStringCreateWithCString(reason, t_reason))
        return false;
    TQErrorThrowGeneric(t_reason);
    TQValueRelease(t_reason);
    return false;
}

// A provider is opened and released for each call, so no context is shared between threads. The
// verify flag asks for no stored keys, and the silent flag keeps Windows from showing a dialog.
bool FillRandom(void *buffer, DWORD count)
{
    HCRYPTPROV t_provider;
    if (!CryptAcquireContextW(&t_provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return ThrowRandomFailure("Failed to generate random data: failed to acquire cryptographic context");
    BOOL t_made = CryptGenRandom(t_provider, count, static_cast<BYTE *>(buffer));
    // Released before the result is tested, so that both outcomes free it.
    CryptReleaseContext(t_provider, 0);
    if (!t_made)
        return ThrowRandomFailure("Failed to generate random data");
    return true;
}

inline HMODULE ModuleOf(TQSLibraryRef library)
{
    return static_cast<HMODULE>(TQSPlatformLibraryHandle(library));
}

// The module's file name, native form.
bool ModuleFileName(HMODULE module, std::wstring &r_name)
{
    // GetModuleFileNameW does not say how much room it needs: it cuts the name, fills the buffer
    // and sets ERROR_INSUFFICIENT_BUFFER. So the buffer grows by 260 at a time, 261, 521, 781,
    // until the name fits.
    std::wstring t_buffer(261, L'\0');
    for (;;)
    {
        DWORD t_length = GetModuleFileNameW(module, t_buffer.data(), DWORD(t_buffer.size()));
        if (t_length == 0)
            return false;
        if (t_length < t_buffer.size() || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        {
            t_buffer.resize(t_length);
            r_name = std::move(t_buffer);
            return true;
        }
        t_buffer.resize(t_buffer.size() + 260);
    }
}

}  // namespace

// Drops one reference; Windows unloads the module when the last one goes.
void TQSPlatformLibraryClose(void *handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

bool TQSPlatformStreamIsAppend(FILE *)
{
    // The standard streams of a Windows process carry no append mode.
    return false;
}

// ---- Text ----

bool TQWin32StringFromWide(const wchar_t *chars, size_t length, TQStringRef &r_string)
{
    // Keeps the cast to a 32-bit length exact; longer text is reported as out of memory rather
    // than cut.
    if (length > 0xFFFFFFFEu)
        return TQErrorThrowOutOfMemory();
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(chars), uindex_t(length), r_string);
}

// Copies character by character with no checks. An embedded null is kept, and code that uses
// c_str() on the result stops at it.
std::wstring TQWin32WideFromString(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::wstring t_wide(t_length, L'\0');
    for (uindex_t i = 0; i < t_length; i++)
        t_wide[i] = wchar_t(TQStringGetCharAtIndex(string, i));
    return t_wide;
}

bool TQWin32ErrorDescription(uint32_t code, TQStringRef &r_description)
{
    if (code == 0)
        return TQStringCopy(kTQEmptyString, r_description);
    // Windows allocates the text and stores its address here, hence the cast of a pointer's
    // address, and LocalFree must release it. Inserts are ignored because no arguments are passed
    // for markers such as %1.
    wchar_t *t_text = nullptr;
    DWORD t_length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                        FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                    nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<wchar_t *>(&t_text), 0, nullptr);
    // A code without a system message is no failure: the caller gets a fixed text.
    if (t_length == 0 || t_text == nullptr)
        return TQStringCreateWithCString("Unknown error", r_description);
    bool t_success = TQWin32StringFromWide(t_text, t_length, r_description);
    LocalFree(t_text);
    return t_success;
}

// ---- Paths ----

bool TQWin32PathIsReservedDevice(const wchar_t *path, size_t length)
{
    // Paths that begin with two separators, such as network shares, are not checked for device
    // names.
    if (length >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return false;
    // Isolates the last component up to its first dot, as a device name with an extension still
    // counts: "C:/logs/nul.txt" leaves "nul", which matches, while "console" has the wrong length.
    // A trailing separator or a leading dot leaves nothing, and the path is accepted.
    size_t t_start = length;
    while (t_start > 0 && !IsSeparator(path[t_start - 1]))
        t_start--;
    size_t t_end = t_start;
    while (t_end < length && path[t_end] != L'.')
        t_end++;
    if (t_end == t_start)
        return false;
    for (const wchar_t *t_device : kReservedDevices)
    {
        size_t t_device_length = wcslen(t_device);
        if (t_end - t_start != t_device_length)
            continue;
        bool t_same = true;
        // Only the path's side is raised, since the table is upper case; "Com1" matches.
        for (size_t i = 0; t_same && i < t_device_length; i++)
            t_same = towupper(path[t_start + i]) == wint_t(t_device[i]);
        if (t_same)
            return true;
    }
    return false;
}

// An empty path, a control character, a backslash or a device name throws. r_native is written
// only on success.
bool TQWin32PathToNative(TQStringRef path, std::wstring &r_native)
{
    uindex_t t_length = TQStringGetLength(path);
    if (t_length == 0)
        return ThrowInvalidPath(path);
    std::wstring t_native(t_length, L'\0');
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(path, i);
        if (t_char < 32 || t_char == '\\')
            return ThrowInvalidPath(path);
        t_native[i] = t_char == '/' ? L'\\' : wchar_t(t_char);
    }
    if (TQWin32PathIsReservedDevice(t_native.data(), t_native.size()))
        return ThrowInvalidPath(path);
    r_native = std::move(t_native);
    return true;
}

// The text ends at the first null or at length, whichever comes first, so a buffer may be passed
// with its terminator.
bool TQWin32PathFromNative(const wchar_t *native, size_t length, TQStringRef &r_path)
{
    size_t t_length = 0;
    while (t_length < length && native[t_length] != L'\0')
        t_length++;
    std::wstring t_path(native, t_length);
    for (wchar_t &t_char : t_path)
        if (t_char == L'\\')
            t_char = L'/';
    if (!t_path.empty() && TQWin32PathIsReservedDevice(t_path.data(), t_path.size()))
    {
        // The error names the path as it was given, before its backslashes were turned.
        TQStringRef t_given;
        if (!TQWin32StringFromWide(native, length, t_given))
            return false;
        ThrowInvalidPath(t_given);
        TQValueRelease(t_given);
        return false;
    }
    return TQWin32StringFromWide(t_path.data(), t_path.size(), r_path);
}

bool TQSFilePathToNative(TQStringRef path, char *&r_native_path)
{
    std::wstring t_native;
    if (!TQWin32PathToNative(path, t_native))
        return false;
    TQStringRef t_string;
    if (!TQWin32StringFromWide(t_native.data(), t_native.size(), t_string))
        return false;
    uindex_t t_count;
    bool t_success = TQStringConvertToSysString(t_string, r_native_path, t_count);
    TQValueRelease(t_string);
    // An error already pending is kept; otherwise one is thrown, so that a failed conversion does
    // not go unreported.
    if (!t_success && !TQErrorIsPending())
        ThrowInvalidPath(path);
    return t_success;
}

// ---- Operating-system errors ----

void TQSErrorReset()
{
    // Windows keeps the last error per thread, so this and TQSErrorGetCode concern the calling
    // thread only.
    SetLastError(0);
}

int TQSErrorGetCode()
{
    return int(GetLastError());
}

bool TQSErrorGetDescription(int code, TQStringRef &r_description)
{
    return TQWin32ErrorDescription(uint32_t(code), r_description);
}

// ---- Libraries ----

const char *TQSLibraryGetSuffix()
{
    return "dll";
}

bool TQSLibraryCreateWithPath(TQStringRef path, TQSLibraryRef &r_library)
{
    std::wstring t_native;
    if (!TQWin32PathToNative(path, t_native))
        return false;
    // ".\\name" means beside the program: loading from the current folder
    // would let whoever controls it plant code.
    if (t_native.compare(0, 2, L".\\") == 0)
    {
        std::wstring t_program;
        if (!ModuleFileName(nullptr, t_program))
            return false;
        // With the program at "C:\App\run.exe", ".\ext.dll" becomes "C:\App" plus "\ext.dll": the
        // program's path is cut before its last backslash, and the name brings its own.
        t_native = t_program.substr(0, t_program.find_last_of(L'\\')) + t_native.substr(1);
    }
    // The altered search path makes Windows look for the library's own dependencies in the
    // library's folder instead of the program's.
    HMODULE t_handle = LoadLibraryExW(t_native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (t_handle == nullptr)
        return false;
    return TQSPlatformLibraryCreate(t_handle, r_library);
}

bool TQSLibraryCreateWithAddress(void *address, TQSLibraryRef &r_library)
{
    HMODULE t_handle = nullptr;
    // The flag makes the name parameter an address inside the module, hence the cast. The call
    // also adds a reference, which FreeLibrary in TQSPlatformLibraryClose gives back.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCSTR>(address), &t_handle) ||
        t_handle == nullptr)
        return false;
    return TQSPlatformLibraryCreate(t_handle, r_library);
}

// Differs from TQSLibraryCopyPath in keeping the backslashes and skipping the device check.
bool TQSLibraryCopyNativePath(TQSLibraryRef library, TQStringRef &r_path)
{
    std::wstring t_name;
    return ModuleOf(library) != nullptr && ModuleFileName(ModuleOf(library), t_name) &&
           TQWin32StringFromWide(t_name.data(), t_name.size(), r_path);
}

bool TQSLibraryCopyPath(TQSLibraryRef library, TQStringRef &r_path)
{
    std::wstring t_name;
    return ModuleOf(library) != nullptr && ModuleFileName(ModuleOf(library), t_name) &&
           TQWin32PathFromNative(t_name.data(), t_name.size(), r_path);
}

void *TQSLibraryLookupSymbol(TQSLibraryRef library, TQStringRef symbol)
{
    if (ModuleOf(library) == nullptr)
        return nullptr;
    uindex_t t_length = TQStringGetLength(symbol);
    std::string t_name(t_length, '\0');
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(symbol, i);
        // GetProcAddress takes a byte string, so each character must fit one byte. A null would
        // cut the name short and could match another symbol.
        if (t_char == 0 || t_char > 0xFF)
            return nullptr;
        t_name[i] = char(t_char);
    }
    return reinterpret_cast<void *>(GetProcAddress(ModuleOf(library), t_name.c_str()));
}

// ---- Random data ----

bool TQSRandomData(uindex_t count, TQDataRef &r_data)
{
    TQDataRef t_data;
    if (!TQDataCreateMutable(count, t_data))
        return false;
    // A count of 0 skips the provider and gives empty data. The mutable data passes to the result
    // only on success, so both failures release it here.
    if ((count > 0 && !FillRandom(TQDataGetBytePtr(t_data), DWORD(count))) || !TQDataCopyAndRelease(t_data, r_data))
    {
        TQValueRelease(t_data);
        return false;
    }
    return true;
}

// Fills a double with random bits and keeps only its mantissa, which frexp gives in [0.5, 1), so
// that 2m - 1 falls in [0, 1). For example -6.0 becomes 6.0, which is 0.75 times 8, and gives 0.5.
// If the provider fails, an error is thrown and the result is NaN.
double TQSRandomReal()
{
    for (;;)
    {
        double t_value;
        if (!FillRandom(&t_value, sizeof t_value))
            return std::numeric_limits<double>::quiet_NaN();
        // Infinities and NaN have no usable mantissa, and zero would give -1, outside the range,
        // so such draws are repeated.
        if (!std::isfinite(t_value) || t_value == 0.0)
            continue;
        int t_exponent;
        double t_mantissa = std::frexp(std::fabs(t_value), &t_exponent);
        return 2.0 * t_mantissa - 1.0;
    }
}
