// The system layer's files and folders on Windows: wide native paths,
// whole-file reads, whole-file writes through a temporary file, file streams,
// removal, folders, listing and file kinds.

#include <cerrno>
#include <cstring>
#include <string>

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/windows/system-windows.h"
#include "foundation/system.h"

namespace
{

// Turns engine paths into wide native ones, calls Windows with them and reports system failures as
// a thrown file error and a false result. Functions that act on a path convert it first, and a
// path that is refused has thrown before a file is touched. Failures then run through
// ThrowWindowsError or ThrowRuntimeError into ThrowFileError, so the code must be fetched before a
// cleanup call can replace it. OpenStream makes the C streams, both for callers that want a stream
// and for the temporary file of a whole-file write. No state is kept between calls.
constexpr const char *kOpenMessage = "Failed to open file '%{path}': %{description}";

// Throws the file error with the given description and code; the path key
// holds the engine form of the native path.
bool ThrowFileError(const std::wstring &native, const char *message, TQStringRef description, int32_t code,
                    const char *extra_key = nullptr, TQValueRef extra_value = nullptr)
{
    // Starts null so that the shared failure branch can tell whether it was made. The number is
    // created second, so it never needs releasing there.
    TQStringRef t_path = nullptr;
    TQNumberRef t_code = nullptr;
    // The engine form: "\" back to "/".
    std::wstring t_engine = native;
    for (wchar_t &t_char : t_engine)
        if (t_char == L'\\')
            t_char = L'/';
    if (!TQWin32StringFromWide(t_engine.data(), t_engine.size(), t_path) || !TQNumberCreateWithInteger(code, t_code))
    {
        if (t_path != nullptr)
            TQValueRelease(t_path);
        return false;
    }
    TQStringRef t_message = nullptr;
    if (message != nullptr && !TQStringCreateWithCString(message, t_message))
    {
        TQValueRelease(t_path);
        TQValueRelease(t_code);
        return false;
    }
    // The arguments are pairs of key and value ended by a null key. With no extra pair, extra_key
    // is itself that null, so the list ends there and extra_value is not reached.
    if (t_message != nullptr)
        TQErrorCreateAndThrowWithMessage(kTQSFileIOErrorTypeInfo, t_message, "path", static_cast<TQValueRef>(t_path),
                                         "description", static_cast<TQValueRef>(description), "error_code",
                                         static_cast<TQValueRef>(t_code), extra_key, extra_value,
                                         static_cast<const char *>(nullptr));
    else
        TQErrorCreateAndThrow(kTQSFileIOErrorTypeInfo, "path", static_cast<TQValueRef>(t_path), "description",
                              static_cast<TQValueRef>(description), "error_code", static_cast<TQValueRef>(t_code),
                              extra_key, extra_value, static_cast<const char *>(nullptr));
    if (t_message != nullptr)
        TQValueRelease(t_message);
    TQValueRelease(t_path);
    TQValueRelease(t_code);
    return false;
}

// A failed Windows call: its code and the system's text for it.
bool ThrowWindowsError(const std::wstring &native, const char *message, DWORD code,
                       const char *extra_key = nullptr, TQValueRef extra_value = nullptr)
{
    TQStringRef t_description;
    // Code 0 means that no Windows call failed, as when TQSFileGetContents refuses a file for its
    // size, and gets a fixed text instead of a lookup.
    bool t_made = code == 0 ? TQStringCreateWithCString("Unknown error", t_description)
                            : TQWin32ErrorDescription(code, t_description);
    if (!t_made)
        return false;
    ThrowFileError(native, message, t_description, int32_t(code), extra_key, extra_value);
    TQValueRelease(t_description);
    return false;
}

// A failed C run-time call: errno and strerror's text.
bool ThrowRuntimeError(const std::wstring &native, const char *message, int error)
{
    TQStringRef t_description;
    if (!(error != 0 ? TQStringCreateWithSysString(strerror(error), t_description)
                     : TQStringCreateWithCString("Unknown error", t_description)))
        return false;
    ThrowFileError(native, message, t_description, error);
    TQValueRelease(t_description);
    return false;
}

// Converts the path and hands it to call, which returns true for success. The Windows call must
// come last in it, since GetLastError is read as soon as it returns false. A path that does not
// convert has already thrown, so false is passed on without a second error.
template <typename Call>
bool WithNativePath(TQStringRef path, const char *message, Call call)
{
    std::wstring t_native;
    if (!TQWin32PathToNative(path, t_native))
        return false;
    if (!call(t_native.c_str()))
        return ThrowWindowsError(t_native, message, GetLastError());
    return true;
}

// Opens the file as a C stream in the given mode (Windows access and
// creation, C mode text); the handle is not shared while open.
bool OpenStream(const std::wstring &native, uint32_t mode, FILE *&r_file, bool &r_append)
{
    bool t_read = (mode & kTQSFileOpenModeRead) != 0;
    bool t_write = (mode & kTQSFileOpenModeWrite) != 0;
    bool t_append = (mode & kTQSFileOpenModeAppend) != 0;
    bool t_exclusive = (mode & kTQSFileOpenModeCreateExclusive) != 0;
    DWORD t_access;
    DWORD t_creation;
    const char *t_stream_mode;
    // Reading and writing together keeps existing content: OPEN_ALWAYS creates a missing file but
    // does not empty one that is there, and "rb+" does not either. With the exclusive flag,
    // CREATE_NEW fails if the file exists.
    if (t_read && t_write)
    {
        t_access = GENERIC_READ | GENERIC_WRITE;
        t_creation = t_exclusive ? CREATE_NEW : OPEN_ALWAYS;
        t_stream_mode = t_append ? "ab+" : "rb+";
    }
    else if (t_read)
    {
        // For reading only, the file must exist; the exclusive and append flags do not change how
        // it is opened.
        t_access = GENERIC_READ;
        t_creation = OPEN_EXISTING;
        t_stream_mode = "rb";
    }
    else if (t_write)
    {
        // Writing alone empties an existing file through CREATE_ALWAYS, unless exclusive refuses
        // it or append keeps it. Write with append gives OPEN_ALWAYS and "ab", so new bytes go
        // after the old ones.
        t_access = GENERIC_WRITE;
        t_creation = t_exclusive ? CREATE_NEW : (t_append ? OPEN_ALWAYS : CREATE_ALWAYS);
        t_stream_mode = t_append ? "ab" : "wb";
    }
    else
        return false;

    HANDLE t_handle =
        CreateFileW(native.c_str(), t_access, 0, nullptr, t_creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (t_handle == INVALID_HANDLE_VALUE)
        return ThrowWindowsError(native, kOpenMessage, GetLastError());
    int t_flags = _O_BINARY | (t_append && t_write ? _O_APPEND : 0) | (!t_write ? _O_RDONLY : 0);
    // On success the descriptor owns the handle, and after _fdopen the stream owns the descriptor.
    // Each failure therefore closes only the outermost owner: CloseHandle before there is a
    // descriptor, _close after. Closing both would close the handle twice.
    int t_fd = _open_osfhandle(intptr_t(t_handle), t_flags);
    if (t_fd == -1)
    {
        int t_error = errno;
        CloseHandle(t_handle);
        return ThrowRuntimeError(native, kOpenMessage, t_error);
    }
    FILE *t_file = _fdopen(t_fd, t_stream_mode);
    if (t_file == nullptr)
    {
        // Saved before _close, which may set errno itself.
        int t_error = errno;
        _close(t_fd);
        return ThrowRuntimeError(native, kOpenMessage, t_error);
    }
    r_file = t_file;
    r_append = t_append;
    return true;
}

}  // namespace

bool TQSFileThrowIOError(TQStringRef path, const char *message, int error_code)
{
    // A null path is reported as an empty one. The path is widened without the checks of
    // TQWin32PathToNative, so one that they would refuse can still be named in the error.
    std::wstring t_native;
    if (path != nullptr)
        t_native = TQWin32WideFromString(path);
    return ThrowWindowsError(t_native, message, DWORD(error_code));
}

// ---- Whole files ----

bool TQSFileGetContents(TQStringRef path, TQDataRef &r_data)
{
    std::wstring t_native;
    if (!TQWin32PathToNative(path, t_native))
        return false;
    // Share mode 0 keeps others from opening the file during the read, and makes this open fail
    // while the file is open elsewhere for reading or writing.
    HANDLE t_handle =
        CreateFileW(t_native.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (t_handle == INVALID_HANDLE_VALUE)
        return ThrowWindowsError(t_native, kOpenMessage, GetLastError());

    LARGE_INTEGER t_size;
    if (!GetFileSizeEx(t_handle, &t_size))
    {
        // Taken before CloseHandle, which may replace the thread's last error.
        DWORD t_error = GetLastError();
        CloseHandle(t_handle);
        return ThrowWindowsError(t_native, "Failed to read from '%{path}'; GetFileSizeEx() failed: %{description}",
                                 t_error);
    }
    // A data value holds at most 32 bits of length.
    if (t_size.QuadPart < 0 || uint64_t(t_size.QuadPart) > 0xFFFFFFFEu)
    {
        CloseHandle(t_handle);
        return ThrowWindowsError(t_native, "File '%{path}' is too large", 0);
    }

    // The check above makes this narrowing exact: the largest size let through is 0xFFFFFFFE, and
    // 0xFFFFFFFF is already refused.
    uindex_t t_total = uindex_t(t_size.QuadPart);
    uint8_t *t_bytes;
    // An empty file still gets a block of one byte to hand on; t_done stays 0, so the data has
    // length 0.
    if (!TQMemoryAllocate(t_total > 0 ? t_total : 1, t_bytes))
    {
        CloseHandle(t_handle);
        return false;
    }
    uindex_t t_done = 0;
    // ReadFile may return less than asked, so the loop goes on from t_done. A read of 0 bytes is
    // the end of the file, and the data then gets the length really read, not the size reported.
    while (t_done < t_total)
    {
        DWORD t_read = 0;
        if (!ReadFile(t_handle, t_bytes + t_done, DWORD(t_total - t_done), &t_read, nullptr))
        {
            DWORD t_error = GetLastError();
            CloseHandle(t_handle);
            TQMemoryDeallocate(t_bytes);
            return ThrowWindowsError(t_native, "Failed to read from file '%{path}': %{description}", t_error);
        }
        if (t_read == 0)
            break;
        t_done += t_read;
    }
    CloseHandle(t_handle);
    // The data takes over the buffer only on success; after a failure it is still ours to free.
    if (!TQDataCreateWithBytesAndRelease(t_bytes, t_done, r_data))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    return true;
}

bool TQSFileSetContents(TQStringRef path, TQDataRef data)
{
    std::wstring t_native;
    if (!TQWin32PathToNative(path, t_native))
        return false;

    // The temporary file goes beside the target, so that the rename never
    // crosses volumes and a failed write leaves the target as it was.
    std::wstring t_folder = t_native;
    // The trailing backslash is kept: "C:\data\a.txt" gives "C:\data\", while a bare "a.txt" gives
    // ".", the current folder.
    size_t t_slash = t_folder.find_last_of(L"\\");
    t_folder = t_slash == std::wstring::npos ? std::wstring(L".") : t_folder.substr(0, t_slash + 1);
    if (t_folder.empty())
        t_folder = L"\\";
    // GetTempFileNameW takes a folder of at most MAX_PATH - 14 characters, that is 246, to leave
    // room for the name it adds. With 0 as the unique number it also creates the empty file, so
    // each later failure has to delete it.
    wchar_t t_temporary[MAX_PATH + 16];
    if (t_folder.size() > MAX_PATH - 14 || GetTempFileNameW(t_folder.c_str(), L"rvt", 0, t_temporary) == 0)
        return ThrowWindowsError(t_native,
                                 "Failed to create temporary file; GetTempFileNameW() failed: %{description}",
                                 GetLastError());
    std::wstring t_temporary_path(t_temporary);

    FILE *t_file;
    bool t_append;
    // The file exists already, and plain write mode opens it with CREATE_ALWAYS, which accepts
    // that. The exclusive flag would make this fail every time.
    if (!OpenStream(t_temporary_path, kTQSFileOpenModeWrite, t_file, t_append))
    {
        DeleteFileW(t_temporary);
        return false;
    }
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    size_t t_length = TQDataGetLength(data);
    bool t_written = fwrite(t_bytes, 1, t_length, t_file) == t_length;
    int t_error = errno;
    // fclose stands first so that the stream is closed even after a short write. It also flushes
    // buffered bytes, so a full disk may show only here, and its result counts as part of the
    // write.
    t_written = fclose(t_file) == 0 && t_written;
    if (!t_written)
    {
        // The stream must be closed by now: it was opened without sharing, so Windows would refuse
        // to delete or rename the file while it is open.
        DeleteFileW(t_temporary);
        return ThrowRuntimeError(t_native, "Failed to write to file '%{path}': %{description}", t_error);
    }

    // The write-through flag makes the call return only once the move has reached the disk.
    if (!MoveFileExW(t_temporary, t_native.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        // Saved before the string conversion and the error are made, since those could change the
        // last error.
        DWORD t_code = GetLastError();
        TQStringRef t_temporary_string = nullptr;
        std::wstring t_engine_temporary = t_temporary_path;
        for (wchar_t &t_char : t_engine_temporary)
            if (t_char == L'\\')
                t_char = L'/';
        if (TQWin32StringFromWide(t_engine_temporary.data(), t_engine_temporary.size(), t_temporary_string))
        {
            ThrowWindowsError(t_native, "Failed to rename file '%{temp_path}' to '%{path}': %{description}", t_code,
                              "temp_path", static_cast<TQValueRef>(t_temporary_string));
            TQValueRelease(t_temporary_string);
        }
        DeleteFileW(t_temporary);
        return false;
    }
    return true;
}

// ---- Streams ----

bool TQSFileCreateStream(TQStringRef path, uint32_t mode, TQStreamRef &r_stream)
{
    // A mode with neither read nor write gives false with no error thrown.
    if ((mode & (kTQSFileOpenModeRead | kTQSFileOpenModeWrite)) == 0)
        return false;
    std::wstring t_native;
    if (!TQWin32PathToNative(path, t_native))
        return false;
    FILE *t_file;
    bool t_append;
    if (!OpenStream(t_native, mode, t_file, t_append))
        return false;
    // If no stream object is made, the C stream is still ours. Closing it also closes the
    // descriptor and the handle beneath.
    if (!TQSStdioStreamCreate(t_file, t_append, r_stream))
    {
        fclose(t_file);
        return false;
    }
    return true;
}

// ---- Files and folders ----

bool TQSFileDelete(TQStringRef path)
{
    return WithNativePath(path, "Failed to delete file %{path}: %{description}",
                          [](const wchar_t *native) { return DeleteFileW(native) != 0; });
}

// CreateDirectoryW makes only the last folder of the path: for "a/b/c" the folder "a/b" must
// exist. A folder that is already there is an error too.
bool TQSFileCreateDirectory(TQStringRef path)
{
    return WithNativePath(path, "Failed to create directory %{path}: %{description}",
                          [](const wchar_t *native) { return CreateDirectoryW(native, nullptr) != 0; });
}

// RemoveDirectoryW takes only an empty folder; one with entries in it fails and throws.
bool TQSFileDeleteDirectory(TQStringRef path)
{
    return WithNativePath(path, "Failed to delete directory %{path}: %{description}",
                          [](const wchar_t *native) { return RemoveDirectoryW(native) != 0; });
}

bool TQSFileGetType(TQStringRef path, bool follow_links, TQSFileType &r_type)
{
    DWORD t_attributes = INVALID_FILE_ATTRIBUTES;
    if (!WithNativePath(path, "Failed to get attributes from file '%{path}': %{description}",
                        [&](const wchar_t *native) {
                            // INVALID_FILE_ATTRIBUTES is how the call reports failure, so it
                            // becomes the false that makes WithNativePath throw.
                            t_attributes = GetFileAttributesW(native);
                            return t_attributes != INVALID_FILE_ATTRIBUTES;
                        }))
        return false;
    // Tested before the directory attribute because a link to a folder carries both. With
    // follow_links set the reparse attribute is passed over, and the entry's own directory
    // attribute decides.
    if ((t_attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !follow_links)
        r_type = kTQSFileTypeSymbolicLink;
    else if ((t_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        r_type = kTQSFileTypeDirectory;
    else
        r_type = kTQSFileTypeRegular;
    return true;
}

// Gives bare names without the folder, in the order Windows returns them.
bool TQSFileGetDirectoryEntries(TQStringRef path, TQProperListRef &r_entries)
{
    constexpr const char *kMessage = "Failed to get entries of directory %{path}: %{description}";
    std::wstring t_native;
    if (!TQWin32PathToNative(path, t_native))
        return false;
    // Avoids a doubled separator: "data\" and "data" both search "data\*".
    std::wstring t_folder = t_native;
    if (!t_folder.empty() && t_folder.back() == L'\\')
        t_folder.pop_back();

    WIN32_FIND_DATAW t_entry;
    HANDLE t_search = FindFirstFileW((t_folder + L"\\*").c_str(), &t_entry);
    if (t_search == INVALID_HANDLE_VALUE)
    {
        // Kept because GetFileAttributesW below may replace the search's own error, which is the
        // one to report.
        DWORD t_error = GetLastError();
        // A file given for a folder fails with an error that differs between
        // systems (path not found, invalid name, not a directory); its
        // attributes tell.
        DWORD t_attributes = GetFileAttributesW(t_folder.c_str());
        if (t_attributes != INVALID_FILE_ATTRIBUTES && (t_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        {
            TQStringRef t_description;
            if (!TQStringCreateWithCString("%{path} is not a directory", t_description))
                return false;
            ThrowFileError(t_native, "Failed to get entries of directory %{path}: %{path} is not a directory",
                           t_description, 2);
            TQValueRelease(t_description);
            return false;
        }
        // Only an existing folder whose search finds no file at all counts as empty. A drive's
        // root can do this, as it has no "." and ".." entries to find.
        if (t_attributes == INVALID_FILE_ATTRIBUTES || t_error != ERROR_FILE_NOT_FOUND)
            return ThrowWindowsError(t_native, kMessage, t_error);
        return TQProperListCopy(kTQEmptyProperList, r_entries);
    }

    TQProperListRef t_entries;
    if (!TQProperListCreateMutable(t_entries))
    {
        FindClose(t_search);
        return false;
    }
    bool t_success = true;
    do
    {
        // In a do loop, continue goes to the condition, so the search still moves on past these
        // two entries.
        if (wcscmp(t_entry.cFileName, L".") == 0 || wcscmp(t_entry.cFileName, L"..") == 0)
            continue;
        TQStringRef t_name;
        // A name that cannot be converted ends the loop and fails the whole listing rather than
        // being left out.
        t_success = TQWin32StringFromWide(t_entry.cFileName, wcslen(t_entry.cFileName), t_name);
        if (t_success)
        {
            t_success = TQProperListPushElementOntoBack(t_entries, t_name);
            TQValueRelease(t_name);
        }
    } while (t_success && FindNextFileW(t_search, &t_entry));
    FindClose(t_search);

    // The mutable list becomes the result only on success; after either failure it is still ours
    // to release.
    if (!t_success || !TQProperListCopyAndRelease(t_entries, r_entries))
    {
        TQValueRelease(t_entries);
        return false;
    }
    return true;
}

// Asks again until the path fits. GetCurrentDirectoryW returns the length without the terminator
// if the path fits, and the needed size with it if not: a path of 300 characters gives 301 for the
// first buffer of 260, then 300 for one of 301. Only a result strictly below the buffer size is
// therefore a path.
bool TQSFileGetCurrentDirectory(TQStringRef &r_path)
{
    std::wstring t_buffer(MAX_PATH, L'\0');
    for (;;)
    {
        DWORD t_length = GetCurrentDirectoryW(DWORD(t_buffer.size()), t_buffer.data());
        if (t_length == 0)
            return ThrowWindowsError(std::wstring(), "Failed to get current working directory: %{description}",
                                     GetLastError());
        if (t_length < t_buffer.size())
        {
            t_buffer.resize(t_length);
            break;
        }
        t_buffer.resize(t_length);
    }
    return TQWin32PathFromNative(t_buffer.data(), t_buffer.size(), r_path);
}

// True for a leading separator of either kind, or for a drive letter, colon and separator: "/a"
// and "C:/a" are absolute, "C:a" and "C:" are not. It only looks at the text, so a backslash
// counts here although TQWin32PathToNative refuses it.
bool TQSFilePathIsAbsolute(TQStringRef path)
{
    uindex_t t_length = TQStringGetLength(path);
    if (t_length == 0)
        return false;
    unichar_t t_first = TQStringGetCharAtIndex(path, 0);
    if (t_first == '/' || t_first == '\\')
        return true;
    if (t_length < 3)
        return false;
    unichar_t t_third = TQStringGetCharAtIndex(path, 2);
    return ((t_first >= 'A' && t_first <= 'Z') || (t_first >= 'a' && t_first <= 'z')) &&
           TQStringGetCharAtIndex(path, 1) == ':' && (t_third == '/' || t_third == '\\');
}
