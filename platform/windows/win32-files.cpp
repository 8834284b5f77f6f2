// Files, folders and paths of the Windows system interface. Paths arrive in
// native form; the long-path prefixes let them exceed MAX_PATH.

#include "platform/windows/win32-system.h"

#include "engine/exec/global-settings.h"
#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/windows/system-windows.h"
#include "platform/windows/win32-file-handle.h"
#include "platform/windows/win32-paths.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/stat.h>

namespace
{

using StringHolder = TQValueHolder<TQStringObj>;

std::u16string U16(TQStringRef string)
{
    std::wstring t_wide = TQWin32WideFromString(string);
    return std::u16string(t_wide.begin(), t_wide.end());
}

std::wstring Wide(const std::u16string &text)
{
    return std::wstring(text.begin(), text.end());
}

bool StringOf(const std::u16string &text, TQStringRef &r_string)
{
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), uindex_t(text.size()), r_string);
}

bool StringOfWide(const wchar_t *text, size_t length, TQStringRef &r_string)
{
    return TQWin32StringFromWide(text, length, r_string);
}

void StoreLastError()
{
    errno = int(GetLastError());
}

// Seconds since 1970 of a Windows file time.
uint32_t SecondsOf(const FILETIME &time)
{
    uint64_t t_ticks = (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    if (t_ticks < 116444736000000000ull)
        return 0;
    return uint32_t((t_ticks - 116444736000000000ull) / 10000000ull);
}

// Windows' answer in a buffer sized by a first call; false when either call
// fails or the text does not fit what was asked for.
template <typename Call>
bool AskForPath(Call call, std::wstring &r_text)
{
    DWORD t_size = call(nullptr, 0);
    if (t_size == 0)
        return false;
    std::wstring t_buffer(t_size, L'\0');
    DWORD t_length = call(t_buffer.data(), t_size);
    if (t_length == 0 || t_length >= t_size)
        return false;
    t_buffer.resize(t_length);
    r_text = t_buffer;
    return true;
}

// The serial control string's settings on the port: its state, then the
// time-outs that make a read return at once with what has arrived.
bool ConfigurePort(HANDLE port)
{
    DCB t_control = {};
    t_control.DCBlength = sizeof t_control;
    std::wstring t_settings = TQWin32WideFromString(
        g_serialcontrolstring != nullptr ? g_serialcontrolstring : TQSTR("baud=9600 parity=N data=8 stop=1"));
    if (!GetCommState(port, &t_control) || !BuildCommDCBW(t_settings.c_str(), &t_control) ||
        !SetCommState(port, &t_control))
    {
        StoreLastError();
        if (TQresult != nullptr)
            (void)TQresult->setCString("SetCommState error");
        return false;
    }
    COMMTIMEOUTS t_timeouts = {};
    t_timeouts.ReadIntervalTimeout = MAXDWORD;
    t_timeouts.WriteTotalTimeoutConstant = 2000;
    if (!SetCommTimeouts(port, &t_timeouts))
    {
        StoreLastError();
        if (TQresult != nullptr)
            (void)TQresult->setCString("SetCommTimeouts error");
        return false;
    }
    return true;
}

// The CSIDL of a standard folder's name; -1 when it names none.
int StandardFolderId(TQNameRef name)
{
    struct Row
    {
        const char *name;
        int csidl;
    };
    static const Row kFolders[] = {
        {"desktop", 0}, {"fonts", 20}, {"documents", 5}, {"start", 11}, {"system", 36}, {"home", 40}, {"support", 26},
    };
    for (const Row &t_row : kFolders)
        if (TQNameIsEqualToCaseless(name, TQNAME(t_row.name)))
            return t_row.csidl;
    int32_t t_number;
    if (TQTypeConvertStringToLongInteger(TQNameGetString(name), t_number) && t_number >= 0)
        return int(t_number);
    return -1;
}

}  // namespace

// ---- Folders and files ----

bool TQWin32SystemInterface::createFolder(TQStringRef path)
{
    return CreateDirectoryW(TQWin32WideFromString(path).c_str(), nullptr) != 0;
}

bool TQWin32SystemInterface::deleteFolder(TQStringRef path)
{
    return RemoveDirectoryW(TQWin32WideFromString(path).c_str()) != 0;
}

bool TQWin32SystemInterface::deleteFile(TQStringRef path)
{
    return DeleteFileW(TQWin32WideFromString(path).c_str()) != 0;
}

bool TQWin32SystemInterface::rename(TQStringRef from, TQStringRef to)
{
    // Replacing is what a save over an existing file needs; the engine's
    // callers never rename onto a file they mean to keep.
    return MoveFileExW(TQWin32WideFromString(from).c_str(), TQWin32WideFromString(to).c_str(),
                       MOVEFILE_WRITE_THROUGH | MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING) != 0;
}

bool TQWin32SystemInterface::backupFile(TQStringRef from, TQStringRef to)
{
    return rename(from, to);
}

bool TQWin32SystemInterface::unbackupFile(TQStringRef from, TQStringRef to)
{
    return rename(from, to);
}

bool TQWin32SystemInterface::createAlias(TQStringRef target, TQStringRef alias)
{
    IShellLinkW *t_link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&t_link))))
        return false;
    std::wstring t_target = TQWin32WideFromString(target);
    t_link->SetPath(t_target.c_str());
    size_t t_slash = t_target.rfind(L'\\');
    if (t_slash != std::wstring::npos)
        t_link->SetWorkingDirectory(t_target.substr(0, t_slash).c_str());
    IPersistFile *t_file = nullptr;
    bool t_saved = false;
    if (SUCCEEDED(t_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&t_file))))
    {
        t_saved = SUCCEEDED(t_file->Save(TQWin32WideFromString(alias).c_str(), TRUE));
        t_file->Release();
    }
    t_link->Release();
    return t_saved;
}

bool TQWin32SystemInterface::resolveAlias(TQStringRef path, TQStringRef &r_resolved)
{
    StringHolder t_path;
    bool t_done = false;
    IShellLinkW *t_link = nullptr;
    IPersistFile *t_file = nullptr;
    wchar_t t_target[MAX_PATH + 1] = {};
    if (resolvePath(path, t_path.Ref()) &&
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void **>(&t_link))) &&
        SUCCEEDED(t_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&t_file))) &&
        SUCCEEDED(t_file->Load(TQWin32WideFromString(t_path.Get()).c_str(), STGM_READ)) &&
        SUCCEEDED(t_link->Resolve(nullptr, SLR_NO_UI | SLR_ANY_MATCH | SLR_UPDATE)) &&
        SUCCEEDED(t_link->GetPath(t_target, MAX_PATH, nullptr, SLGP_SHORTPATH)))
    {
        t_target[MAX_PATH] = L'\0';
        StringHolder t_native;
        t_done = StringOfWide(t_target, wcslen(t_target), t_native.Ref()) && pathFromNative(t_native.Get(), r_resolved);
    }
    if (t_file != nullptr)
        t_file->Release();
    if (t_link != nullptr)
        t_link->Release();
    if (!t_done)
    {
        StoreLastError();
        if (TQresult != nullptr)
            (void)TQresult->setCString("can't get");
    }
    return t_done;
}

bool TQWin32SystemInterface::getCurrentFolder(TQStringRef &r_folder)
{
    std::wstring t_folder;
    if (!AskForPath([](wchar_t *buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }, t_folder))
        return false;
    return StringOfWide(t_folder.data(), t_folder.size(), r_folder);
}

bool TQWin32SystemInterface::setCurrentFolder(TQStringRef path)
{
    return SetCurrentDirectoryW(TQWin32WideFromString(path).c_str()) != 0;
}

bool TQWin32SystemInterface::getStandardFolder(TQNameRef name, TQStringRef &r_folder)
{
    StringHolder t_folder;
    if (TQNameIsEqualToCaseless(name, TQNAME("temporary")))
    {
        std::wstring t_temporary;
        if (AskForPath([](wchar_t *buffer, DWORD size) { return GetTempPathW(size, buffer); }, t_temporary) &&
            !StringOfWide(t_temporary.data(), t_temporary.size(), t_folder.Ref()))
            return false;
    }
    else if (TQNameIsEqualToCaseless(name, TQNAME("engine")) || TQNameIsEqualToCaseless(name, TQNAME("resources")))
    {
        TQStringRef t_path = g_engine_path != nullptr ? g_engine_path : kTQEmptyString;
        uindex_t t_slash;
        StringHolder t_script_folder;
        if (!TQStringLastIndexOfChar(t_path, '/', TQStringGetLength(t_path), kTQStringCompareExact, t_slash))
            t_slash = 0;
        if (!TQStringCopySubstring(t_path, TQRange{0, t_slash}, t_script_folder.Ref()) ||
            !pathToNative(t_script_folder.Get(), t_folder.Ref()))
            return false;
    }
    else
    {
        int t_id = StandardFolderId(name);
        wchar_t t_buffer[MAX_PATH + 1] = {};
        if (t_id >= 0 && SUCCEEDED(SHGetFolderPathW(nullptr, t_id, nullptr, SHGFP_TYPE_CURRENT, t_buffer)))
        {
            t_buffer[MAX_PATH] = L'\0';
            if (!StringOfWide(t_buffer, wcslen(t_buffer), t_folder.Ref()))
                return false;
        }
    }
    if (t_folder.Get() == nullptr || TQStringIsEmpty(t_folder.Get()))
    {
        r_folder = TQValueRetain(kTQEmptyString);
        return true;
    }
    StringHolder t_long;
    if (longFilePath(t_folder.Get(), t_long.Ref()))
    {
        r_folder = t_long.Take();
        return true;
    }
    r_folder = t_folder.Take();
    return true;
}

// 0 when Windows cannot tell.
double TQWin32SystemInterface::getFreeDiskSpace()
{
    DWORD t_sectors, t_bytes, t_free, t_total;
    if (!GetDiskFreeSpaceW(nullptr, &t_sectors, &t_bytes, &t_free, &t_total))
        return 0.0;
    return double(t_sectors) * double(t_bytes) * double(t_free);
}

bool TQWin32SystemInterface::getVolumes(TQStringRef &r_volumes)
{
    r_volumes = TQValueRetain(kTQEmptyString);
    return true;
}

bool TQWin32SystemInterface::getDrives(TQStringRef &r_drives)
{
    wchar_t t_buffer[512] = {};
    DWORD t_length = GetLogicalDriveStringsW(511, t_buffer);
    std::u16string t_list;
    // "C:\", NUL, "D:\", NUL ... NUL.
    for (DWORD i = 0; i < t_length && i < 511 && t_buffer[i] != L'\0'; i += DWORD(wcslen(t_buffer + i)) + 1)
    {
        if (!t_list.empty())
            t_list.push_back(u'\n');
        t_list.push_back(char16_t(t_buffer[i]));
        t_list.push_back(u':');
    }
    return StringOf(t_list, r_drives);
}

bool TQWin32SystemInterface::fileExists(TQStringRef path)
{
    if (path == nullptr || TQStringIsEmpty(path))
        return false;
    DWORD t_attributes = GetFileAttributesW(Wide(TQWin32ExistencePath(U16(path))).c_str());
    return t_attributes != INVALID_FILE_ATTRIBUTES && (t_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TQWin32SystemInterface::folderExists(TQStringRef path)
{
    if (path == nullptr || TQStringIsEmpty(path))
        return false;
    DWORD t_attributes = GetFileAttributesW(Wide(TQWin32ExistencePath(U16(path))).c_str());
    return t_attributes != INVALID_FILE_ATTRIBUTES && (t_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool TQWin32SystemInterface::fileNotWritable(TQStringRef path)
{
    DWORD t_attributes = GetFileAttributesW(TQWin32WideFromString(path).c_str());
    if (t_attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return (t_attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
}

void TQWin32SystemInterface::changePermissions(TQStringRef path, uint16_t mode)
{
    std::wstring t_path = TQWin32WideFromString(path);
    DWORD t_attributes = GetFileAttributesW(t_path.c_str());
    if (t_attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if ((mode & 0222) != 0)
        t_attributes = t_attributes > 1 ? t_attributes & ~DWORD(FILE_ATTRIBUTE_READONLY) : FILE_ATTRIBUTE_NORMAL;
    else
        t_attributes = (t_attributes & ~DWORD(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_READONLY;
    SetFileAttributesW(t_path.c_str(), t_attributes);
}

uint16_t TQWin32SystemInterface::setUmask(uint16_t mask)
{
    return uint16_t(_umask(int(mask)));
}

// ---- Opening files ----

TQFileHandle *TQWin32SystemInterface::openFile(TQStringRef path, uint32_t mode)
{
    return openFileMapped(path, mode, false);
}

TQFileHandle *TQWin32SystemInterface::openDevice(TQStringRef path, uint32_t mode)
{
    return openFileMapped(path, mode, true);
}

TQFileHandle *TQWin32SystemInterface::openFileMapped(TQStringRef path, uint32_t mode, bool map)
{
    std::u16string t_path = TQWin32SerialDevicePath(U16(path));
    bool t_device = TQWin32PathIsDevice(t_path);
    bool t_serial = TQWin32PathIsSerialPort(t_path);

    DWORD t_access = 0;
    DWORD t_creation = OPEN_ALWAYS;
    switch (mode)
    {
    case kTQSystemOpenModeRead:
        t_access = GENERIC_READ;
        t_creation = OPEN_EXISTING;
        break;
    case kTQSystemOpenModeWrite:
        t_access = GENERIC_WRITE;
        t_creation = CREATE_ALWAYS;
        break;
    case kTQSystemOpenModeUpdate:
        t_access = GENERIC_READ | GENERIC_WRITE;
        break;
    case kTQSystemOpenModeAppend:
        t_access = GENERIC_WRITE;
        break;
    case kTQSystemOpenModeNewUTF8:
        t_access = GENERIC_READ | GENERIC_WRITE;
        t_creation = CREATE_ALWAYS;
        break;
    default:
        break;
    }
    if (t_device)
        t_creation = OPEN_EXISTING;
    DWORD t_share = t_device ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE t_file = CreateFileW(Wide(t_path).c_str(), t_access, t_share, nullptr, t_creation, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (t_file == INVALID_HANDLE_VALUE)
        return nullptr;

    if (t_serial)
    {
        if (!ConfigurePort(t_file))
        {
            CloseHandle(t_file);
            return nullptr;
        }
    }
    else if (map && mode == kTQSystemOpenModeRead && g_memory_map)
    {
        TQFileHandle *t_mapped = TQWin32MapWholeFile(t_file);
        if (t_mapped != nullptr)
        {
            // The mapping keeps the file.
            CloseHandle(t_file);
            return t_mapped;
        }
    }
    TQFileHandle *t_handle = new (std::nothrow) TQWin32FileHandle(t_file, false);
    if (t_handle == nullptr)
        CloseHandle(t_file);
    return t_handle;
}

TQFileHandle *TQWin32SystemInterface::openStdFile(int32_t which, uint32_t)
{
    // The descriptors 0 to 2 name the same streams as Windows' identifiers.
    DWORD t_which = which == 0 ? STD_INPUT_HANDLE : which == 1 ? STD_OUTPUT_HANDLE : which == 2 ? STD_ERROR_HANDLE : DWORD(which);
    HANDLE t_handle = GetStdHandle(t_which);
    if (t_handle == INVALID_HANDLE_VALUE || t_handle == nullptr)
        return nullptr;
    return new (std::nothrow) TQWin32FileHandle(t_handle, true);
}

// A native path, as the engine's callers take it: the folder in its long form
// and the C library's unique name in it; the empty string when none is had.
bool TQWin32SystemInterface::getTempFileName(TQStringRef &r_name)
{
    wchar_t *t_name = _wtempnam(L"\\tmp", L"tmp");
    if (t_name == nullptr)
    {
        r_name = TQValueRetain(kTQEmptyString);
        return true;
    }
    std::wstring t_native(t_name);
    free(t_name);
    size_t t_slash = t_native.rfind(L'\\');
    std::wstring t_folder = t_slash != std::wstring::npos ? t_native.substr(0, t_slash) : t_native;
    StringHolder t_native_folder, t_long;
    if (!StringOfWide(t_folder.data(), t_folder.size(), t_native_folder.Ref()) ||
        !longFilePath(t_native_folder.Get(), t_long.Ref()))
    {
        r_name = TQValueRetain(kTQEmptyString);
        return true;
    }
    if (t_slash == std::wstring::npos)
    {
        r_name = t_long.Take();
        return true;
    }
    StringHolder t_leaf;
    std::wstring t_leaf_text = t_native.substr(t_slash + 1);
    if (!StringOfWide(t_leaf_text.data(), t_leaf_text.size(), t_leaf.Ref()) ||
        !TQStringFormat(r_name, "%@\\%@", t_long.Get(), t_leaf.Get()))
        r_name = TQValueRetain(kTQEmptyString);
    return true;
}

bool TQWin32SystemInterface::listFolderEntries(TQStringRef folder, TQSystemListFolderEntriesCallback callback,
                                               void *context)
{
    StringHolder t_current;
    if (folder == nullptr)
    {
        if (!getCurrentFolder(t_current.Ref()))
            return false;
        folder = t_current.Get();
    }
    std::wstring t_pattern = Wide(TQWin32FolderSearchPattern(U16(folder)));
    WIN32_FIND_DATAW t_found;
    HANDLE t_search = FindFirstFileW(t_pattern.c_str(), &t_found);
    if (t_search == INVALID_HANDLE_VALUE)
        return false;
    bool t_success = true;
    do
    {
        if (wcscmp(t_found.cFileName, L".") == 0)
            continue;
        TQFolderEntry t_entry = {};
        if (!StringOfWide(t_found.cFileName, wcslen(t_found.cFileName), t_entry.name))
        {
            t_success = false;
            break;
        }
        t_entry.data_size = (uint64_t(t_found.nFileSizeHigh) << 32) | t_found.nFileSizeLow;
        t_entry.creation_time = SecondsOf(t_found.ftCreationTime);
        t_entry.modification_time = SecondsOf(t_found.ftLastWriteTime);
        t_entry.access_time = SecondsOf(t_found.ftLastAccessTime);
        t_entry.permissions = (t_found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0555 : 0777;
        t_entry.is_folder = (t_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The engine's own callers stop a listing once they have found what
        // they look for; that is no failure of the listing.
        bool t_go_on = callback(context, &t_entry);
        TQValueRelease(t_entry.name);
        if (!t_go_on)
            break;
    } while (FindNextFileW(t_search, &t_found));
    FindClose(t_search);
    return t_success;
}

// ---- Paths ----

bool TQWin32SystemInterface::pathToNative(TQStringRef path, TQStringRef &r_native)
{
    return StringOf(TQWin32ScriptPathToNative(path != nullptr ? U16(path) : std::u16string()), r_native);
}

bool TQWin32SystemInterface::pathFromNative(TQStringRef native, TQStringRef &r_path)
{
    return StringOf(TQWin32NativePathToScript(native != nullptr ? U16(native) : std::u16string()), r_path);
}

bool TQWin32SystemInterface::resolvePath(TQStringRef path, TQStringRef &r_resolved)
{
    return resolveDrivePath(path, r_resolved);
}

bool TQWin32SystemInterface::resolveDrivePath(TQStringRef path, TQStringRef &r_resolved)
{
    StringHolder t_current;
    if (!getCurrentFolder(t_current.Ref()))
        return false;
    std::u16string t_path = path != nullptr ? U16(path) : std::u16string();
    return StringOf(TQWin32ResolveDrivePathText(t_path, U16(t_current.Get())), r_resolved);
}

namespace
{

bool ConvertedPath(TQWin32SystemInterface &system, TQStringRef path, bool is_long, TQStringRef &r_converted)
{
    StringHolder t_resolved;
    if (!system.resolveDrivePath(path, t_resolved.Ref()))
        return false;
    std::wstring t_path = TQWin32WideFromString(t_resolved.Get());
    std::wstring t_converted;
    bool t_asked = is_long ? AskForPath([&](wchar_t *buffer, DWORD size) { return GetLongPathNameW(t_path.c_str(), buffer, size); }, t_converted)
                           : AskForPath([&](wchar_t *buffer, DWORD size) { return GetShortPathNameW(t_path.c_str(), buffer, size); }, t_converted);
    if (!t_asked)
    {
        StoreLastError();
        return false;
    }
    if (is_long && !t_converted.empty() && t_converted.back() == L'\\')
        t_converted.pop_back();
    return StringOfWide(t_converted.data(), t_converted.size(), r_converted);
}

}  // namespace

bool TQWin32SystemInterface::longFilePath(TQStringRef path, TQStringRef &r_long)
{
    return ConvertedPath(*this, path, true, r_long);
}

bool TQWin32SystemInterface::shortFilePath(TQStringRef path, TQStringRef &r_short)
{
    return ConvertedPath(*this, path, false, r_short);
}
