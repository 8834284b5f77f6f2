// The Windows command line: the program name, the text after it and the
// arguments, with the engine's "/" separators.

#include "platform/windows/command-line.h"

#include <cwctype>

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#endif

std::wstring TQWin32CommandLineAfterProgramName(const std::wstring &command_line)
{
    size_t t_at;
    if (!command_line.empty() && command_line[0] == L'"')
    {
        t_at = command_line.find(L'"', 1);
        if (t_at == std::wstring::npos)
            return std::wstring();
    }
    else
    {
        t_at = 0;
        while (t_at < command_line.size() && !std::iswspace(command_line[t_at]))
            t_at++;
        if (t_at == command_line.size())
            return std::wstring();
    }
    // The closing quote or the space that ended the name, then the spaces.
    t_at++;
    while (t_at < command_line.size() && std::iswspace(command_line[t_at]))
        t_at++;
    return command_line.substr(t_at);
}

std::wstring TQWin32CommandLineWithSlashes(std::wstring command_line)
{
    for (wchar_t &t_char : command_line)
        if (t_char == L'\\')
            t_char = L'/';
    return command_line;
}

#if defined(_WIN32)

bool TQWin32CommandLineArguments(const std::wstring &module_path, const std::wstring &command_line,
                                 std::vector<std::wstring> &r_arguments)
{
    r_arguments.assign(1, module_path);
    // The system answers the program's own name for an empty line.
    if (command_line.empty())
        return true;
    int t_count = 0;
    wchar_t **t_split = CommandLineToArgvW(command_line.c_str(), &t_count);
    if (t_split == nullptr)
        return false;
    for (int i = 1; i < t_count; i++)
        r_arguments.emplace_back(t_split[i]);
    LocalFree(t_split);
    return true;
}

bool TQWin32ModulePath(std::wstring &r_path)
{
    wchar_t t_buffer[261];
    DWORD t_length = GetModuleFileNameW(nullptr, t_buffer, 261);
    if (t_length == 0 || t_length >= 261)
        return false;
    r_path.assign(t_buffer, t_length);
    for (wchar_t &t_char : r_path)
        t_char = t_char == L'\\' ? L'/' : t_char == L'/' ? L'\\' : t_char;
    return true;
}

#endif
