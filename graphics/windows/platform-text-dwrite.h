// What the Windows text layer offers the platform layer above it: fonts the
// program loads privately made visible to DirectWrite, and the families
// DirectWrite knows.
#pragma once

#include <string>
#include <vector>

// Adds a font file (a native path) to the collection of privately loaded
// fonts; true at once when it is already there. False when the collection
// cannot be rebuilt (the file then stays out).
[[nodiscard]] bool TQWin32DWriteAddFontFile(const std::wstring &path);
// Takes the file out again; true at once when it is not there.
[[nodiscard]] bool TQWin32DWriteRemoveFontFile(const std::wstring &path);
// The family names of the system's collection, then those of the privately
// loaded fonts, each in collection order, duplicates kept; false when a
// collection or a name cannot be read.
[[nodiscard]] bool TQWin32DWriteListFontFamilies(std::vector<std::wstring> &r_names);
