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

class TQObjectHandle;

// ---- Paths ----

// To native form, the platform's resolution (absolute against the current
// folder, "~", symbolic links), back to script form, then "." and ".."
// segments removed.
[[nodiscard]] bool TQSystemResolvePath(TQStringRef path, TQStringRef &r_resolved);
[[nodiscard]] bool TQSystemPathToNative(TQStringRef path, TQStringRef &r_native);
[[nodiscard]] bool TQSystemPathFromNative(TQStringRef native, TQStringRef &r_path);
// False at once for an empty path; otherwise whether a file (is_file) or a
// folder exists at the resolved path.
[[nodiscard]] bool TQSystemFileOrFolderExists(TQStringRef path, bool is_file);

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

// ---- Resource forks (need the platform's desktop services) ----

// Without desktop services (Linux) the result becomes "not supported" and
// these return false.
[[nodiscard]] bool TQSystemLoadResourceFork(TQStringRef path, TQDataRef &r_data);
[[nodiscard]] bool TQSystemSaveResourceFork(TQStringRef path, TQDataRef data);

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
