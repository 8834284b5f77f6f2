// The Windows command line as the program entry hands it to the engine.
#pragma once

#include <string>
#include <vector>

// The text after the program name: a name in double quotes runs to the next
// double quote, else to the first white space; then the closing quote or that
// space and all white space after it are skipped. An unclosed quote leaves
// nothing.
std::wstring TQWin32CommandLineAfterProgramName(const std::wstring &command_line);

// Every "\" becomes "/" (the engine's separator): arguments then arrive with
// slashes, and a backslash before a double quote escapes nothing.
std::wstring TQWin32CommandLineWithSlashes(std::wstring command_line);

#if defined(_WIN32)
// The engine's arguments: element 0 is the module path, the rest are the
// system's split of the (slash-converted) command line after its first item.
[[nodiscard]] bool TQWin32CommandLineArguments(const std::wstring &module_path, const std::wstring &command_line,
                                               std::vector<std::wstring> &r_arguments);

// The module path as the engine sees it: the system's "\" turned into "/" and
// any "/" into "\" (which no Windows path holds).
[[nodiscard]] bool TQWin32ModulePath(std::wstring &r_path);
#endif
