// The engine's paths, whole-file loads and saves, resource forks and built-in
// URL transfers, all over the one system interface (g_system_interface).
//
// A script path uses "/" between components; a native path is what the
// platform's file calls take (the same text on Linux). The whole-file
// functions word their failures in the result ("can't open file", "error
// reading file", "error writing file") and record nothing else; every other
// function answers with its boolean alone. Main thread only.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQFileHandle;
class TQObjectHandle;

// ---- Paths ----

// To native form, the platform's resolution (absolute against the current
// folder, "~", symbolic links), back to script form, then "." and ".."
// segments removed.
[[nodiscard]] bool TQSystemResolvePath(TQStringRef path, TQStringRef &r_resolved);
[[nodiscard]] bool TQSystemPathToNative(TQStringRef path, TQStringRef &r_native);
[[nodiscard]] bool TQSystemPathFromNative(TQStringRef native, TQStringRef &r_path);
// Resolved, made native, converted by the platform and made a script path
// again (plain copies on Linux).
[[nodiscard]] bool TQSystemGetLongFilePath(TQStringRef path, TQStringRef &r_long);
[[nodiscard]] bool TQSystemGetShortFilePath(TQStringRef path, TQStringRef &r_short);
// Always a string: empty when the folder cannot be read.
void TQSystemGetCurrentFolder(TQStringRef &r_folder);
[[nodiscard]] bool TQSystemSetCurrentFolder(TQStringRef path);
// A standard folder by name ("home", "desktop", "temporary", "engine",
// "resources"); empty text for a name the platform does not know.
[[nodiscard]] bool TQSystemGetSpecialFolder(TQNameRef name, TQStringRef &r_folder);
// Deployed: the platform's resources folder. Otherwise the folder of the
// default stack's file, or of its main stack's when it has none. Always a
// string: empty when there is no answer.
void TQSystemGetResourcesFolder(bool deployed, TQStringRef &r_folder);
// A native path nothing uses yet.
[[nodiscard]] bool TQSystemGetTemporaryFileName(TQStringRef &r_native);

// ---- Files and folders ----
// Each path is resolved and made native first; a path that cannot be makes
// the function answer false without asking the platform.

// False at once for an empty path; otherwise whether a file (is_file) or a
// folder exists at the resolved path.
[[nodiscard]] bool TQSystemFileOrFolderExists(TQStringRef path, bool is_file);
[[nodiscard]] bool TQSystemCreateFolder(TQStringRef path);
[[nodiscard]] bool TQSystemDeleteFolder(TQStringRef path);
[[nodiscard]] bool TQSystemDeleteFile(TQStringRef path);
[[nodiscard]] bool TQSystemDeleteFileWithCString(const char *path);
[[nodiscard]] bool TQSystemRenameFile(TQStringRef from, TQStringRef to);
[[nodiscard]] bool TQSystemBackupFile(TQStringRef file, TQStringRef backup);
[[nodiscard]] bool TQSystemUnbackupFile(TQStringRef backup, TQStringRef file);
// A symbolic link on Linux.
[[nodiscard]] bool TQSystemCreateAlias(TQStringRef target, TQStringRef alias);
// What the alias leads to, as a script path.
[[nodiscard]] bool TQSystemResolveAlias(TQStringRef alias, TQStringRef &r_target);
[[nodiscard]] bool TQSystemSetFilePermissions(TQStringRef path, uint16_t mode);
// True for a folder or a file its owner may not write; false when the path
// cannot be examined.
[[nodiscard]] bool TQSystemIsFileReadOnly(TQStringRef path);
// The process's file-creation mask, left as it was.
uint16_t TQSystemGetUmask();
// Returns the previous mask.
uint16_t TQSystemSetUmask(uint16_t mask);
// Bytes free where the current folder lives; 0 when unknown.
double TQSystemGetFreeDiskSpace();
[[nodiscard]] bool TQSystemListDrives(TQStringRef &r_drives);
[[nodiscard]] bool TQSystemGetDriverNames(TQStringRef &r_names);
// One line per entry of the folder (null: the current folder) of the kind
// wanted, in the platform's order; a folder listing starts with "..". A
// detailed line is "name,size,,,modified,accessed,,user,group,mode," with the
// name URL-encoded from native text or, with utf8, from UTF-8.
[[nodiscard]] bool TQSystemListFolderEntries(TQStringRef folder, bool want_files, bool detailed, bool utf8, TQListRef &r_list);
// Opens with an open mode of the system interface (0 read, 1 write, 2 update,
// 3 append); a serial device with is_device. Appending starts at the end,
// other modes at start_offset. Mapping applies to reads while the engine
// allows it. The caller closes the handle; null on failure.
[[nodiscard]] TQFileHandle *TQSystemOpenFile(TQStringRef path, uint32_t mode, bool map, bool is_device, int64_t start_offset);
// The platform's plain open of a native path; mode 4 only here.
[[nodiscard]] TQFileHandle *TQSystemOpenNativeFile(TQStringRef native, uint32_t mode);

// ---- Whole files ----

// The text with a byte-order mark honoured (native text without one) and line
// endings made line feeds; clears the result on success.
[[nodiscard]] bool TQFileLoadText(TQStringRef path, TQStringRef &r_text);
// The bytes as they are; clears the result on success.
[[nodiscard]] bool TQFileLoadBinary(TQStringRef path, TQDataRef &r_data);
// Writes native text with line feeds; true when the save succeeded (the
// result is not cleared). Saves write a new file beside the target and rename
// it over, so a failed save leaves the old contents; only a folder that
// refuses new files makes them write in place.
[[nodiscard]] bool TQFileSaveText(TQStringRef path, TQStringRef text);
// True unless a message was put into the result (which is not cleared).
[[nodiscard]] bool TQFileSaveBinary(TQStringRef path, TQDataRef data);

// ---- Resources and resource forks (need the platform's desktop services) ----

// Without desktop services (Linux) the result becomes "not supported" and
// these return false.
[[nodiscard]] bool TQSystemLoadResourceFork(TQStringRef path, TQDataRef &r_data);
[[nodiscard]] bool TQSystemSaveResourceFork(TQStringRef path, TQDataRef data);
// Copying a stack file's fork along with it: nothing to copy without desktop
// services.
void TQSystemCopyResourceFork(TQStringRef source, TQStringRef destination);
// The error text is null after success and the message otherwise; without
// desktop services it is "not supported" and the functions still answer true.
[[nodiscard]] bool TQSystemSetResource(TQStringRef file, TQStringRef type, TQStringRef id, TQStringRef name, TQStringRef flags, TQStringRef value, TQStringRef &r_error);
[[nodiscard]] bool TQSystemGetResource(TQStringRef file, TQStringRef type, TQStringRef name, TQStringRef &r_value, TQStringRef &r_error);
// type may be null: every type.
[[nodiscard]] bool TQSystemListResources(TQStringRef file, TQStringRef type, TQStringRef &r_list, TQStringRef &r_error);
// new_id may be null: the copy keeps the id.
[[nodiscard]] bool TQSystemCopyResource(TQStringRef source, TQStringRef destination, TQStringRef type, TQStringRef name, TQStringRef new_id, TQStringRef &r_error);
[[nodiscard]] bool TQSystemDeleteResource(TQStringRef file, TQStringRef type, TQStringRef name, TQStringRef &r_error);

// ---- Built-in URL transfers ----

// Run when no script handler took "getURL" or "putURL". The Linux build has
// no built-in transfer: both leave everything as it was.
void TQSystemFetchUrl(TQObjectHandle *object, TQStringRef url);
void TQSystemUploadUrl(TQObjectHandle *object, TQDataRef data, TQStringRef url);

// ---- URL percent encoding ----

// Letters, digits and "*-._" stay, a space becomes "+", a line feed "%0D%0A",
// every other byte "%XX". The bytes are the text's native bytes ("?" for what
// has no native form) or, with utf8 set, its UTF-8.
[[nodiscard]] bool TQFiltersUrlEncodeText(TQStringRef text, bool utf8, TQStringRef &r_string);
// "+" becomes a space, "%XX" the byte (a carriage return so made is dropped; a
// missing or bad digit counts as 0), a carriage return with an optional line
// feed one line feed; the bytes are read as native text or, with utf8 set, as
// UTF-8.
[[nodiscard]] bool TQFiltersUrlDecodeText(TQStringRef text, bool utf8, TQStringRef &r_string);
