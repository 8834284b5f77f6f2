/*
 * Turns script paths into native ones and runs file, folder and whole-file operations on them
 * through g_system_interface. Path-taking operations mostly go through ResolveNative, which
 * resolves the path, makes it native and fails while the interface is null, so the helpers built
 * on it may then use the interface directly. Whole-file loads and saves check disk access first
 * and leave a message in the script result on failure; loads also clear that result on success.
 * Saves go through a temporary file and a rename where they can. Resource forks and built-in URL
 * transfers have only stubs here, and the percent encoding at the end also serves the detailed
 * folder listing.
 */
#include "engine/runtime/file-services.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-outcome.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/system-interface.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <cstring>

namespace
{

// Closes the handle on every way out.
class OpenHandle
{
public:
    explicit OpenHandle(TQFileHandle *handle) : m_handle(handle) {}
    OpenHandle(const OpenHandle &) = delete;
    OpenHandle &operator=(const OpenHandle &) = delete;
    // The handle is null when opening failed, so users test Get() before they use it.
    ~OpenHandle()
    {
        if (m_handle != nullptr)
            m_handle->close();
    }
    TQFileHandle *Get() const { return m_handle; }

private:
    TQFileHandle *m_handle;
};

void SetResult(const char *message)
{
    TQScriptOutcomePutResult(message);
}

void ClearResult()
{
    TQScriptOutcomeClearResult();
}

// Refusal is worded like a failed open, so a script gets the same message for both.
bool CheckDisk()
{
    if (TQSecurityCanAccessDisk())
        return true;
    SetResult("can't open file");
    return false;
}

// TQSystemResolvePath gives back a script path, so a second conversion is needed to reach native
// form. It also fails on a null interface, so true here proves that g_system_interface can be
// used.
bool ResolveNative(TQStringRef path, TQStringRef &r_native)
{
    TQValueHolder<TQStringObj> t_resolved;
    return TQSystemResolvePath(path, t_resolved.Ref()) && TQSystemPathToNative(t_resolved.Get(), r_native);
}

// Reads the whole file after the disk check. On failure the result holds the
// message and nothing is handed out. r_bytes is a TQMemory block.
bool LoadBytes(TQStringRef path, uint8_t *&r_bytes, uindex_t &r_count)
{
    if (!CheckDisk())
        return false;
    TQValueHolder<TQStringObj> t_native;
    // A path that cannot be resolved names no file that can be opened. Left
    // unworded, a failed load would read as an empty file (and a failed save,
    // below, as success).
    if (!ResolveNative(path, t_native.Ref()))
    {
        SetResult("can't open file");
        return false;
    }
    OpenHandle t_handle(g_system_interface->openFileMapped(t_native.Get(), kTQSystemOpenModeRead, false));
    if (t_handle.Get() == nullptr)
    {
        SetResult("can't open file");
        return false;
    }

    // The size is taken once and is binding: the read below must deliver exactly this many bytes.
    // It has to stay below UINT32_MAX, which leaves room for the one extra byte allocated, and
    // survive the cast to uindex_t unchanged.
    uint64_t t_size = t_handle.Get()->getSize();
    uint8_t *t_bytes = nullptr;
    // A size beyond what this build can index cannot be held in memory.
    if (t_size >= uint64_t(UINT32_MAX) || uint64_t(uindex_t(t_size)) != t_size || g_interrupt_received != 0 ||
        !TQMemoryAllocate(size_t(t_size) + 1, t_bytes))
    {
        SetResult("error reading file");
        return false;
    }
    uindex_t t_read = 0;
    // An empty file is not read at all. The end-of-file status is accepted, since a read that
    // takes the whole file may well report it; a short read is caught by comparing t_read with
    // t_size.
    uint32_t t_status = t_size == 0 ? kTQStreamStatusSuccess
                                    : TQFileHandleRead(t_bytes, uindex_t(t_size), t_handle.Get(), t_read);
    // The interrupt is tested again because it may arrive while the read is running; bytes read
    // until then are dropped.
    if (g_interrupt_received != 0 || t_status == kTQStreamStatusError || t_read != t_size)
    {
        TQMemoryDeallocate(t_bytes);
        SetResult("error reading file");
        return false;
    }
    // From here the caller owns the block and must free it or hand it on.
    r_bytes = t_bytes;
    r_count = uindex_t(t_size);
    return true;
}

// The byte-order mark at the start of the bytes: its length and the string
// encoding it announces (native text when there is none).
TQStringEncoding DetectByteOrderMark(const uint8_t *bytes, uindex_t count, uindex_t &r_mark_length)
{
    // The numbers are those of TQDetectedTextEncoding; 1 is native text, kept when no mark
    // matches.
    uint32_t t_index = 1;
    r_mark_length = 0;
    // FF FE begins both the UTF-16 and the UTF-32 little-endian mark, so the two following bytes
    // decide. FF FE 00 00 gives index 7 and a mark of 4 bytes; FF FE 41 00 gives index 4 and a
    // mark of 2. Each test checks count first, so short input is never read past its end.
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        bool t_utf32 = count >= 4 && bytes[2] == 0 && bytes[3] == 0;
        t_index = t_utf32 ? 7 : 4;
        r_mark_length = t_utf32 ? 4 : 2;
    }
    else if (count >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
    {
        t_index = 8;
        r_mark_length = 4;
    }
    else if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
    {
        t_index = 5;
        r_mark_length = 2;
    }
    else if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        t_index = 2;
        r_mark_length = 3;
    }
    return TQTextEncodingToStringEncoding(t_index);
}

// Writes the bytes over the file; false with the message in the result. The
// caller checks the disk.
// Writes all bytes through a handle opened for writing; false when any of
// them did not reach the file.
bool WriteAll(TQFileHandle *handle, const uint8_t *bytes, uindex_t count)
{
    // Nothing is written for a count of 0, so bytes may then be null; the flush still runs and
    // decides the answer.
    if (count != 0 && TQFileHandleWrite(bytes, 1, count, handle) != kTQStreamStatusSuccess)
        return false;
    return TQFileHandleFlush(handle) == kTQStreamStatusSuccess;
}

// Carries the wanted name into FindPermissions and its finding back out. The leaf is borrowed and
// must outlive the listing.
struct PermissionSearch
{
    TQStringRef leaf;
    bool found;
    uint32_t permissions;
};

// Answers false to stop the listing once the file is found, true to go on. Folders are passed over
// even when the name matches.
bool FindPermissions(void *context, const TQFolderEntry *entry)
{
    auto *t_search = static_cast<PermissionSearch *>(context);
    if (!entry->is_folder && TQStringIsEqualTo(entry->name, t_search->leaf, kTQStringCompareExact))
    {
        t_search->found = true;
        t_search->permissions = entry->permissions;
        return false;
    }
    return true;
}

// The folder part (up to the last "/") and the leaf of a native path.
// A script path at its last "/": the folder ("/" for the root) and the leaf.
bool SplitScriptPath(TQStringRef path, TQStringRef &r_folder, TQStringRef &r_leaf)
{
    // For "/docs/a.txt" the length is 11 and the last slash is at 5, so the folder is "/docs" and
    // the leaf is the 5 characters from index 6.
    uindex_t t_length = TQStringGetLength(path);
    uindex_t t_slash;
    if (!TQStringLastIndexOfChar(path, '/', t_length, kTQStringCompareExact, t_slash))
        return false;
    // With the slash at 0 the folder would come out empty; a length of 1 keeps the "/" of the
    // root.
    uindex_t t_folder_length = t_slash == 0 ? 1 : t_slash;
    if (!TQStringCopySubstring(path, TQRange{0, t_folder_length}, r_folder))
        return false;
    if (!TQStringCopySubstring(path, TQRange{t_slash + 1, t_length - t_slash - 1}, r_leaf))
    {
        TQValueRelease(r_folder);
        return false;
    }
    return true;
}

// Saves never truncate the target first: the bytes go into a new file beside
// it, which takes the target's permissions and is renamed over it, so a full
// disk or a size limit leaves the old contents whole. Only a folder that
// refuses new files makes the save write in place.
bool SaveBytes(TQStringRef path, const uint8_t *bytes, uindex_t count)
{
    // The temporary file's name is made on the script path, whose separator
    // is "/" everywhere, and only then made native.
    TQValueHolder<TQStringObj> t_resolved, t_native;
    // Done here in two steps, not through ResolveNative, because the resolved script path is
    // needed again below to build the temporary name.
    if (!TQSystemResolvePath(path, t_resolved.Ref()) || !TQSystemPathToNative(t_resolved.Get(), t_native.Ref()))
    {
        SetResult("can't open file");
        return false;
    }
    TQSystemInterface *t_system = g_system_interface;
    // A folder of that name can't be replaced by a file, so this is refused before any temporary
    // file is made.
    if (t_system->folderExists(t_native.Get()))
    {
        SetResult("can't open file");
        return false;
    }

    TQValueHolder<TQStringObj> t_script_folder, t_folder, t_leaf, t_temporary;
    TQFileHandle *t_handle = nullptr;
    if (SplitScriptPath(t_resolved.Get(), t_script_folder.Ref(), t_leaf.Ref()) &&
        TQSystemPathToNative(t_script_folder.Get(), t_folder.Ref()))
    {
        // The process id keeps two running engines that save the same file from choosing the same
        // temporary name.
        int32_t t_pid = t_system->getProcessId();
        // Tries up to 100 names. Saving "/docs/a.txt" from process 4242 tries
        // "/docs/.a.txt.4242-0.part" first, then "-1.part" and so on. The temporary file sits in
        // the target's own folder, so the rename does not have to move data between volumes.
        for (uint32_t t_try = 0; t_handle == nullptr && t_try < 100; t_try++)
        {
            TQValueHolder<TQStringObj> t_script_temporary;
            // Drops the name of the previous round before the holder is filled again.
            t_temporary.Set(nullptr);
            if (!TQStringFormat(t_script_temporary.Ref(), "%@/.%@.%d-%u.part", t_script_folder.Get(), t_leaf.Get(),
                                t_pid, t_try) ||
                !TQSystemPathToNative(t_script_temporary.Get(), t_temporary.Ref()))
                break;
            // A name already in use, perhaps left by an interrupted save, is skipped and not
            // overwritten.
            if (t_system->fileExists(t_temporary.Get()) || t_system->folderExists(t_temporary.Get()))
                continue;
            t_handle = t_system->openFileMapped(t_temporary.Get(), kTQSystemOpenModeWrite, false);
            if (t_handle == nullptr)
                break;  // the folder refuses new files
        }
    }

    // No temporary file was opened: the path could not be split, a name could not be made, the
    // folder refused the file, or all 100 names were taken. The target is then opened and written
    // directly, and a failure part way can leave it incomplete.
    if (t_handle == nullptr)
    {
        OpenHandle t_in_place(t_system->openFileMapped(t_native.Get(), kTQSystemOpenModeWrite, false));
        if (t_in_place.Get() == nullptr)
        {
            SetResult("can't open file");
            return false;
        }
        if (!WriteAll(t_in_place.Get(), bytes, count))
        {
            SetResult("error writing file");
            return false;
        }
        return true;
    }

    bool t_written = WriteAll(t_handle, bytes, count);
    // Must come before the rename, as some platforms refuse to rename a file that is still open.
    t_handle->close();
    PermissionSearch t_search = {t_leaf.Get(), false, 0};
    // Only an existing target has permissions to carry over; a new file keeps those it was created
    // with. They are set before the rename, so the file already has them when it appears under its
    // final name.
    if (t_written && t_system->fileExists(t_native.Get()))
    {
        // A listing stopped by its callback may answer false; what counts is
        // the entry found.
        (void)t_system->listFolderEntries(t_folder.Get(), FindPermissions, &t_search);
        // Only the nine permission bits are passed on: 0100644 becomes 0644. If the entry was not
        // found, the temporary file's own permissions stay.
        if (t_search.found)
            t_system->changePermissions(t_temporary.Get(), uint16_t(t_search.permissions & 0777));
    }
    // Until this rename the target has not been written to, so after a failed write or rename only
    // the temporary file has to be removed.
    if (!t_written || !t_system->rename(t_temporary.Get(), t_native.Get()))
    {
        (void)t_system->deleteFile(t_temporary.Get());
        SetResult("error writing file");
        return false;
    }
    return true;
}

// These bytes stand for themselves in encoded text. Bytes from 0x80 up fall outside all the ranges
// and get encoded.
bool IsUrlSafe(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

// A byte that is no hex digit counts as 0 and is not reported, so decoding "%G1" yields the byte
// 0x01.
int HexValue(uint8_t byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    return 0;
}

// The text's bytes: native ("?" for what has no native form) or UTF-8.
bool TextBytes(TQStringRef text, bool utf8, uint8_t *&r_bytes, uindex_t &r_count)
{
    if (utf8)
    {
        char *t_utf8;
        if (!TQStringConvertToUTF8(text, t_utf8, r_count))
            return false;
        r_bytes = reinterpret_cast<uint8_t *>(t_utf8);
        return true;
    }
    char_t *t_native;
    if (!TQStringConvertToNative(text, t_native, r_count))
        return false;
    r_bytes = t_native;
    return true;
}

}  // namespace

// ---- Paths ----

bool TQSystemPathToNative(TQStringRef path, TQStringRef &r_native)
{
    // Answers false until the system interface exists, so it can be called during startup.
    return g_system_interface != nullptr && g_system_interface->pathToNative(path, r_native);
}

bool TQSystemPathFromNative(TQStringRef native, TQStringRef &r_path)
{
    return g_system_interface != nullptr && g_system_interface->pathFromNative(native, r_path);
}

// Takes a script path and gives back a script path. The interface resolves native paths only,
// hence the conversion there and back; dot segments are resolved last, on the script form with its
// "/" separators.
bool TQSystemResolvePath(TQStringRef path, TQStringRef &r_resolved)
{
    if (g_system_interface == nullptr)
        return false;
    TQValueHolder<TQStringObj> t_native, t_resolved, t_script;
    return g_system_interface->pathToNative(path, t_native.Ref()) &&
           g_system_interface->resolvePath(t_native.Get(), t_resolved.Ref()) &&
           g_system_interface->pathFromNative(t_resolved.Get(), t_script.Ref()) &&
           TQPathResolveDotSegments(t_script.Get(), r_resolved);
}

namespace
{

// Resolve, make native, convert, back to a script path.
bool ConvertPath(TQStringRef path, bool (TQSystemInterface::*convert)(TQStringRef, TQStringRef &), TQStringRef &r_path)
{
    TQValueHolder<TQStringObj> t_native, t_converted;
    return ResolveNative(path, t_native.Ref()) && (g_system_interface->*convert)(t_native.Get(), t_converted.Ref()) &&
           g_system_interface->pathFromNative(t_converted.Get(), r_path);
}

// False can mean either that the path could not be resolved or that the operation itself answered
// no; callers can't tell the two apart.
bool OnNative(TQStringRef path, bool (TQSystemInterface::*operation)(TQStringRef))
{
    TQValueHolder<TQStringObj> t_native;
    return ResolveNative(path, t_native.Ref()) && (g_system_interface->*operation)(t_native.Get());
}

// Both paths are resolved before the operation runs, so a bad second path leaves the first file
// untouched. The order of the arguments is passed on as given.
bool OnNativePair(TQStringRef first, TQStringRef second, bool (TQSystemInterface::*operation)(TQStringRef, TQStringRef))
{
    TQValueHolder<TQStringObj> t_first, t_second;
    return ResolveNative(first, t_first.Ref()) && ResolveNative(second, t_second.Ref()) &&
           (g_system_interface->*operation)(t_first.Get(), t_second.Get());
}

}  // namespace

bool TQSystemGetLongFilePath(TQStringRef path, TQStringRef &r_long)
{
    return ConvertPath(path, &TQSystemInterface::longFilePath, r_long);
}

bool TQSystemGetShortFilePath(TQStringRef path, TQStringRef &r_short)
{
    return ConvertPath(path, &TQSystemInterface::shortFilePath, r_short);
}

// Always hands out a string that the caller must release; when the folder can't be had, it is the
// empty string.
void TQSystemGetCurrentFolder(TQStringRef &r_folder)
{
    TQValueHolder<TQStringObj> t_native;
    if (g_system_interface == nullptr || !g_system_interface->getCurrentFolder(t_native.Ref()) ||
        !g_system_interface->pathFromNative(t_native.Get(), r_folder))
        r_folder = TQValueRetain(kTQEmptyString);
}

bool TQSystemSetCurrentFolder(TQStringRef path)
{
    return OnNative(path, &TQSystemInterface::setCurrentFolder);
}

bool TQSystemGetSpecialFolder(TQNameRef name, TQStringRef &r_folder)
{
    TQValueHolder<TQStringObj> t_native;
    return g_system_interface != nullptr && g_system_interface->getStandardFolder(name, t_native.Ref()) &&
           g_system_interface->pathFromNative(t_native.Get(), r_folder);
}

// A deployed engine uses the platform's resources folder, any other the folder of the default
// stack file: "/apps/tool/home" has its last slash at 10 and gives "/apps/tool". Either way a
// failure gives the empty string, never null.
void TQSystemGetResourcesFolder(bool deployed, TQStringRef &r_folder)
{
    if (deployed)
    {
        if (!TQSystemGetSpecialFolder(TQNAME("resources"), r_folder))
            r_folder = TQValueRetain(kTQEmptyString);
        return;
    }
    TQValueHolder<TQStringObj> t_file;
    uindex_t t_slash;
    if (!TQEngineGetObjectSeam().copy_default_stack_file(t_file.Ref()) ||
        !TQStringLastIndexOfChar(t_file.Get(), '/', TQStringGetLength(t_file.Get()), kTQStringCompareExact, t_slash) ||
        !TQStringCopySubstring(t_file.Get(), TQRange{0, t_slash}, r_folder))
        r_folder = TQValueRetain(kTQEmptyString);
}

// The name stays in native form, unlike the folders handed out above, so it must not be passed on
// as a script path without converting it.
bool TQSystemGetTemporaryFileName(TQStringRef &r_native)
{
    return g_system_interface != nullptr && g_system_interface->getTempFileName(r_native);
}

// ---- Files and folders ----

bool TQSystemFileOrFolderExists(TQStringRef path, bool is_file)
{
    // An empty path is answered here and never reaches the resolver.
    if (TQStringIsEmpty(path))
        return false;
    return OnNative(path, is_file ? &TQSystemInterface::fileExists : &TQSystemInterface::folderExists);
}

bool TQSystemCreateFolder(TQStringRef path)
{
    return OnNative(path, &TQSystemInterface::createFolder);
}

bool TQSystemDeleteFolder(TQStringRef path)
{
    return OnNative(path, &TQSystemInterface::deleteFolder);
}

bool TQSystemDeleteFile(TQStringRef path)
{
    return OnNative(path, &TQSystemInterface::deleteFile);
}

bool TQSystemDeleteFileWithCString(const char *path)
{
    TQValueHolder<TQStringObj> t_path;
    return path != nullptr && TQStringCreateWithCString(path, t_path.Ref()) && TQSystemDeleteFile(t_path.Get());
}

bool TQSystemRenameFile(TQStringRef from, TQStringRef to)
{
    return OnNativePair(from, to, &TQSystemInterface::rename);
}

bool TQSystemBackupFile(TQStringRef file, TQStringRef backup)
{
    return OnNativePair(file, backup, &TQSystemInterface::backupFile);
}

bool TQSystemUnbackupFile(TQStringRef backup, TQStringRef file)
{
    return OnNativePair(backup, file, &TQSystemInterface::unbackupFile);
}

bool TQSystemCreateAlias(TQStringRef target, TQStringRef alias)
{
    return OnNativePair(target, alias, &TQSystemInterface::createAlias);
}

bool TQSystemResolveAlias(TQStringRef alias, TQStringRef &r_target)
{
    return ConvertPath(alias, &TQSystemInterface::resolveAlias, r_target);
}

// True says that the path was resolved and the change was requested.
bool TQSystemSetFilePermissions(TQStringRef path, uint16_t mode)
{
    TQValueHolder<TQStringObj> t_native;
    if (!ResolveNative(path, t_native.Ref()))
        return false;
    g_system_interface->changePermissions(t_native.Get(), mode);
    return true;
}

// A path that can't be resolved also answers false, so false does not prove that the file can be
// written.
bool TQSystemIsFileReadOnly(TQStringRef path)
{
    return OnNative(path, &TQSystemInterface::fileNotWritable);
}

// Needs a running system interface, since there is no null test. The mask is 0 for the moment
// between the two calls.
uint16_t TQSystemGetUmask()
{
    // The mask can only be read by replacing it.
    uint16_t t_mask = g_system_interface->setUmask(0);
    (void)g_system_interface->setUmask(t_mask);
    return t_mask;
}

// Gives back the mask that was in force before; TQSystemGetUmask relies on the same answer to put
// the old mask back.
uint16_t TQSystemSetUmask(uint16_t mask)
{
    return g_system_interface->setUmask(mask);
}

double TQSystemGetFreeDiskSpace()
{
    return g_system_interface != nullptr ? g_system_interface->getFreeDiskSpace() : 0.0;
}

bool TQSystemListDrives(TQStringRef &r_drives)
{
    return g_system_interface != nullptr && g_system_interface->getDrives(r_drives);
}

bool TQSystemGetDriverNames(TQStringRef &r_names)
{
    // The interface's getVolumes slot is the driver list.
    return g_system_interface != nullptr && g_system_interface->getVolumes(r_names);
}

namespace
{

// State shared between TQSystemListFolderEntries and its callback. The flag ok records a failed
// append, which the listing's own answer need not show.
struct Listing
{
    TQListRef list;
    bool want_files;
    bool detailed;
    bool utf8;
    bool ok;
};

bool TQSystemListFolderEntryCallback(void *context, const TQFolderEntry *entry)
{
    auto *t_listing = static_cast<Listing *>(context);
    // The ".." entry is dropped here because the folder listing adds it itself. The second test
    // drops the wrong kind: with want_files true, entries that are folders are skipped, with false
    // those that are not.
    if (TQStringIsEqualToCString(entry->name, "..", kTQStringCompareExact) || entry->is_folder == t_listing->want_files)
        return true;
    if (!t_listing->detailed)
    {
        t_listing->ok = TQListAppend(t_listing->list, entry->name);
        return t_listing->ok;
    }
    // The name is composed (NFC) and then encoded, so a comma or line feed in it can't break the
    // line apart. "a,b.txt" with 12 bytes, times 100 and 200, user 501, group 20 and mode 0644
    // gives "a%2Cb.txt,12,,,100,200,,501,20,644,". The empty fields keep the later ones in their
    // places.
    TQValueHolder<TQStringObj> t_normal, t_encoded;
    t_listing->ok = TQStringNormalizedCopyNFC(entry->name, t_normal.Ref()) &&
                    TQFiltersUrlEncodeText(t_normal.Get(), t_listing->utf8, t_encoded.Ref()) &&
                    TQListAppendFormat(t_listing->list, "%@,%lld,,,%u,%u,,%d,%d,%03o,", t_encoded.Get(),
                                       (long long)entry->data_size, unsigned(entry->modification_time),
                                       unsigned(entry->access_time), int(entry->user_id), int(entry->group_id),
                                       unsigned(entry->permissions & 0777));
    return t_listing->ok;
}

}  // namespace

bool TQSystemListFolderEntries(TQStringRef folder, bool want_files, bool detailed, bool utf8, TQListRef &r_list)
{
    if (g_system_interface == nullptr)
        return false;
    // A null folder is not resolved; the interface then receives a null path.
    TQValueHolder<TQStringObj> t_native;
    if (folder != nullptr && !ResolveNative(folder, t_native.Ref()))
        return false;
    Listing t_listing = {nullptr, want_files, detailed, utf8, true};
    if (!TQListCreateMutableWithDelimiterChar('\n', t_listing.list))
        return false;
    // Puts ".." first in a folder listing, as a bare name even when details are wanted.
    if (!want_files)
        t_listing.ok = TQListAppendNativeChars(t_listing.list, reinterpret_cast<const char_t *>(".."), 2);
    // The flag is tested before the listing, for the ".." append, and again after it, for appends
    // made in the callback. In either case the unfinished list is released.
    if (!t_listing.ok || !g_system_interface->listFolderEntries(t_native.Get(), TQSystemListFolderEntryCallback, &t_listing) ||
        !t_listing.ok)
    {
        TQValueRelease(t_listing.list);
        return false;
    }
    return TQListCopyAndRelease(t_listing.list, r_list);
}

// Null when the path can't be resolved or the file can't be opened; otherwise the caller closes
// the handle. Append mode places the handle at the end and ignores start_offset.
TQFileHandle *TQSystemOpenFile(TQStringRef path, uint32_t mode, bool map, bool is_device, int64_t start_offset)
{
    TQValueHolder<TQStringObj> t_native;
    if (g_system_interface == nullptr || !ResolveNative(path, t_native.Ref()))
        return nullptr;
    // Mapping needs both the caller's wish and the global switch g_memory_map; for a device
    // neither matters.
    TQFileHandle *t_handle =
        is_device ? g_system_interface->openDevice(t_native.Get(), mode)
                  : g_system_interface->openFileMapped(t_native.Get(), mode, map && g_memory_map);
    if (t_handle == nullptr)
        return nullptr;
    // A handle that cannot be placed is still the file opened: its reads and
    // writes say what is wrong.
    if (mode == kTQSystemOpenModeAppend)
        (void)t_handle->seek(0, -1);
    else if (start_offset != 0)
        (void)t_handle->seek(start_offset, 1);
    return t_handle;
}

// The path is used as given, with no resolving or conversion, so it must already be native.
TQFileHandle *TQSystemOpenNativeFile(TQStringRef native, uint32_t mode)
{
    return g_system_interface != nullptr ? g_system_interface->openFile(native, mode) : nullptr;
}

// ---- Whole files ----

bool TQFileLoadText(TQStringRef path, TQStringRef &r_text)
{
    uint8_t *t_bytes;
    uindex_t t_count;
    if (!LoadBytes(path, t_bytes, t_count))
        return false;

    // The mark chooses the decoding and is then left out of the text: for EF BB BF 41 it is 3
    // bytes long, and only the 41 is decoded.
    uindex_t t_mark;
    TQStringEncoding t_encoding = DetectByteOrderMark(t_bytes, t_count, t_mark);
    TQValueHolder<TQStringObj> t_decoded;
    bool t_success = TQStringCreateWithBytes(t_bytes + t_mark, t_count - t_mark, t_encoding, false, t_decoded.Ref());
    // Freed before the outcome is looked at, so the block is gone on success and failure alike.
    TQMemoryDeallocate(t_bytes);
    // U+2029 becomes a line feed and U+2028 a vertical tab.
    if (!t_success || !TQStringNormalizeLineEndings(t_decoded.Get(), 0, 3, r_text))
    {
        SetResult("error reading file");
        return false;
    }
    // Removes a message left by an earlier operation, which a script would otherwise take for a
    // failure of this load.
    ClearResult();
    return true;
}

bool TQFileLoadBinary(TQStringRef path, TQDataRef &r_data)
{
    uint8_t *t_bytes;
    uindex_t t_count;
    if (!LoadBytes(path, t_bytes, t_count))
        return false;
    // On success the data value takes over the block; on failure it is still ours and has to be
    // freed here.
    if (!TQDataCreateWithBytesAndRelease(t_bytes, t_count, r_data))
    {
        TQMemoryDeallocate(t_bytes);
        SetResult("error reading file");
        return false;
    }
    ClearResult();
    return true;
}

// Text is written in native encoding without a byte-order mark, whatever encoding it was loaded
// from.
bool TQFileSaveText(TQStringRef path, TQStringRef text)
{
    // Checked like every other whole-file operation: a text write must not be
    // the way around secure mode.
    if (!CheckDisk())
        return false;
    TQValueHolder<TQStringObj> t_normalized;
    char_t *t_native = nullptr;
    uindex_t t_count = 0;
    if (!TQStringNormalizeLineEndings(text, 0, 0, t_normalized.Ref()) ||
        !TQStringConvertToNative(t_normalized.Get(), t_native, t_count))
    {
        SetResult("error writing file");
        return false;
    }
    // Its own outcome: a result left over from before says nothing of this
    // save.
    bool t_saved = SaveBytes(path, t_native, t_count);
    TQMemoryDeallocate(t_native);
    return t_saved;
}

// The disk check comes first, so a refused save touches nothing. Unlike the loads, a successful
// save does not clear the script result; the return value carries the outcome.
bool TQFileSaveBinary(TQStringRef path, TQDataRef data)
{
    return CheckDisk() && SaveBytes(path, TQDataGetBytePtr(data), TQDataGetLength(data));
}

// ---- Resource forks ----

// No platform of this system offers desktop services, so resource forks are
// refused whatever queryInterface answers.
bool TQSystemLoadResourceFork(TQStringRef, TQDataRef &)
{
    SetResult("not supported");
    return false;
}

bool TQSystemSaveResourceFork(TQStringRef, TQDataRef)
{
    SetResult("not supported");
    return false;
}

void TQSystemCopyResourceFork(TQStringRef, TQStringRef) {}

namespace
{

// Answers true although the operation was refused: the refusal lies in r_error, which callers have
// to read. The text is retained, so the caller releases it.
bool ResourcesNotSupported(TQStringRef &r_error)
{
    r_error = TQValueRetain(TQSTR("not supported"));
    return true;
}

}  // namespace

bool TQSystemSetResource(TQStringRef, TQStringRef, TQStringRef, TQStringRef, TQStringRef, TQStringRef,
                         TQStringRef &r_error)
{
    return ResourcesNotSupported(r_error);
}

bool TQSystemGetResource(TQStringRef, TQStringRef, TQStringRef, TQStringRef &r_value, TQStringRef &r_error)
{
    // Set to null so that the caller finds no stale value beside the error.
    r_value = nullptr;
    return ResourcesNotSupported(r_error);
}

bool TQSystemListResources(TQStringRef, TQStringRef, TQStringRef &r_list, TQStringRef &r_error)
{
    r_list = nullptr;
    return ResourcesNotSupported(r_error);
}

bool TQSystemCopyResource(TQStringRef, TQStringRef, TQStringRef, TQStringRef, TQStringRef, TQStringRef &r_error)
{
    return ResourcesNotSupported(r_error);
}

bool TQSystemDeleteResource(TQStringRef, TQStringRef, TQStringRef, TQStringRef &r_error)
{
    return ResourcesNotSupported(r_error);
}

// ---- Built-in URL transfers ----

void TQSystemFetchUrl(TQObjectHandle *, TQStringRef) {}

void TQSystemUploadUrl(TQObjectHandle *, TQDataRef, TQStringRef) {}

// ---- URL percent encoding ----

bool TQFiltersUrlEncodeText(TQStringRef text, bool utf8, TQStringRef &r_string)
{
    uint8_t *t_bytes;
    uindex_t t_count;
    if (!TextBytes(text, utf8, t_bytes, t_count))
        return false;

    // At most six characters per byte ("%0D%0A" for a line feed).
    char_t *t_out = nullptr;
    // The limit keeps the worst-case length within 32 bits, so t_length can't overflow and the
    // loop below needs no bounds checks. Three bytes, for example, allocate 19.
    if (uint64_t(t_count) * 6 >= uint64_t(UINT32_MAX) || !TQMemoryAllocate(size_t(t_count) * 6 + 1, t_out))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    static const char kHex[] = "0123456789ABCDEF";
    // "a b" followed by a line feed comes out as "a+b%0D%0A".
    uindex_t t_length = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        uint8_t t_byte = t_bytes[i];
        if (IsUrlSafe(t_byte))
            t_out[t_length++] = t_byte;
        else if (t_byte == ' ')
            t_out[t_length++] = '+';
        else if (t_byte == '\n')
        {
            memcpy(t_out + t_length, "%0D%0A", 6);
            t_length += 6;
        }
        else
        {
            t_out[t_length++] = '%';
            // The high four bits give the first digit and the low four the second: 0xE9 becomes
            // "%E9".
            t_out[t_length++] = char_t(kHex[t_byte >> 4]);
            t_out[t_length++] = char_t(kHex[t_byte & 15]);
        }
    }
    TQMemoryDeallocate(t_bytes);
    bool t_success = TQStringCreateWithNativeChars(t_out, t_length, r_string);
    TQMemoryDeallocate(t_out);
    return t_success;
}

bool TQFiltersUrlDecodeText(TQStringRef text, bool utf8, TQStringRef &r_string)
{
    uint8_t *t_bytes;
    uindex_t t_count;
    // The text is taken as native bytes even with utf8 set, because the encoded form is plain
    // ASCII; utf8 matters only when the decoded bytes are made into a string.
    if (!TextBytes(text, false, t_bytes, t_count))
        return false;

    // Decoding never lengthens the text, so it runs in place.
    uindex_t t_length = 0;
    // Each step consumes at least as many bytes as it writes, so t_length never passes i and no
    // unread byte is overwritten.
    for (uindex_t i = 0; i < t_count;)
    {
        uint8_t t_byte = t_bytes[i];
        if (t_byte == '%')
        {
            // Digits missing at the end of the text count as 0: a final "%4" gives 0x40. The index
            // then moves past t_count, which simply ends the loop.
            int t_high = i + 1 < t_count ? HexValue(t_bytes[i + 1]) : 0;
            int t_low = i + 2 < t_count ? HexValue(t_bytes[i + 2]) : 0;
            uint8_t t_value = uint8_t(t_high * 16 + t_low);
            // An encoded carriage return is dropped, so "%0D%0A" turns back into the single line
            // feed the encoder started from.
            if (t_value != '\r')
                t_bytes[t_length++] = t_value;
            i += 3;
        }
        else if (t_byte == '+')
        {
            t_bytes[t_length++] = ' ';
            i++;
        }
        else if (t_byte == '\r')
        {
            t_bytes[t_length++] = '\n';
            // A raw carriage return and a line feed after it are consumed together, so the pair
            // yields one line feed, as does a carriage return alone.
            i += i + 1 < t_count && t_bytes[i + 1] == '\n' ? 2 : 1;
        }
        else
        {
            t_bytes[t_length++] = t_byte;
            i++;
        }
    }
    bool t_success = utf8 ? TQStringCreateWithBytes(t_bytes, t_length, kTQStringEncodingUTF8, false, r_string)
                          : TQStringCreateWithNativeChars(t_bytes, t_length, r_string);
    TQMemoryDeallocate(t_bytes);
    return t_success;
}
