#pragma once
// The Windows side of the system layer: engine paths ("/" separators) and
// native ones (UTF-16, "\" separators), and Windows error texts.

#include <string>

#include "foundation/string.h"

// The native form of an engine path. Empty paths, control characters, "\"
// and reserved device names ("CON", "COM1.log" ...) have none: that throws
// the invalid-path error.
[[nodiscard]] bool TQWin32PathToNative(TQStringRef path, std::wstring &r_native);
// The engine form of a native path; "\" and "/" both become "/", and the path
// ends at its first NUL.
[[nodiscard]] bool TQWin32PathFromNative(const wchar_t *native, size_t length, TQStringRef &r_path);
// Whether the path's last component names a reserved device; paths that
// begin with two separators (network shares) never do.
bool TQWin32PathIsReservedDevice(const wchar_t *path, size_t length);
// The system's text for a Windows error code, "" for 0.
[[nodiscard]] bool TQWin32ErrorDescription(uint32_t code, TQStringRef &r_description);
[[nodiscard]] bool TQWin32StringFromWide(const wchar_t *chars, size_t length, TQStringRef &r_string);
std::wstring TQWin32WideFromString(TQStringRef string);
