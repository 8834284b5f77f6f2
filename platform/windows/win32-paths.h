// Script paths and native Windows paths as text: the separator swap, the
// long-path prefixes, drive-relative resolution and device names. Pure text
// work, so that every rule can be checked without touching a disk.
#pragma once

#include <string>

// "/" and "\" exchanged (a backslash is an ordinary character in script
// paths); a result longer than 258 characters gets "\\?\" or, for a share,
// "\\?\UNC\" in front.
std::u16string TQWin32ScriptPathToNative(const std::u16string &path);
// The inverse: the long-path prefixes removed (caseless), then the swap.
std::u16string TQWin32NativePathToScript(const std::u16string &native);

// "COM1:", "lpt12:", "CON:", "NUL:" ...: longer than three characters, ending
// in ":", naming a port with its digits or one of the four fixed devices.
bool TQWin32IsDeviceName(const std::u16string &path);

// The path made absolute against the current folder: drive paths ("c:x"),
// shares and device names stay; a path from the root ("\x") takes the
// current folder's drive; anything else goes below the current folder.
std::u16string TQWin32ResolveDrivePathText(const std::u16string &path, const std::u16string &current_folder);

// "COM3:" (caseless) as the device path "\\.\COM3"; other paths unchanged.
std::u16string TQWin32SerialDevicePath(const std::u16string &path);
// Paths beginning "\\.\" name devices; "\\.\COM..." (caseless) serial ports.
bool TQWin32PathIsDevice(const std::u16string &path);
bool TQWin32PathIsSerialPort(const std::u16string &path);

// The path an existence test asks about: one trailing separator dropped,
// except from a drive root ("C:\").
std::u16string TQWin32ExistencePath(const std::u16string &path);
// The search pattern that lists a folder's entries.
std::u16string TQWin32FolderSearchPattern(const std::u16string &folder);
