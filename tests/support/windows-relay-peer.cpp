// A copy of a program that takes part in the single-instance relay, for the
// relay's tests: windows-relay-peer <folder> <identity> <answer> [words...].
// It relays its command line to a running copy and prints "relayed", or
// registers itself, prints "registered" and serves one relaunch request:
// prints "received <text>" and answers <answer>; a request it refuses prints
// "refused". With "forge <process id>" in place of the answer it writes, and
// keeps open, a pid file naming its own window under that process id, prints
// "forged" and serves as before. With "stall" it registers and then serves
// nothing, as a hung copy would.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "platform/windows/command-line.h"
#include "platform/windows/instance-relay.h"

namespace
{

LRESULT s_answer = 0;

void PrintLine(const std::string &line)
{
    fputs((line + "\n").c_str(), stdout);
    fflush(stdout);
}

LRESULT CALLBACK PeerWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_COPYDATA)
        return DefWindowProcW(window, message, wparam, lparam);
    const COPYDATASTRUCT *t_data = reinterpret_cast<const COPYDATASTRUCT *>(lparam);
    if (!TQWin32RelayAcceptsCopyData(reinterpret_cast<HWND>(wparam), t_data))
    {
        PrintLine("refused");
        return 0;
    }
    int t_wide = int(t_data->cbData / sizeof(wchar_t));
    const wchar_t *t_text = static_cast<const wchar_t *>(t_data->lpData);
    int t_bytes = WideCharToMultiByte(CP_UTF8, 0, t_text, t_wide, nullptr, 0, nullptr, nullptr);
    std::string t_utf8(size_t(t_bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, t_text, t_wide, t_utf8.data(), t_bytes, nullptr, nullptr);
    PrintLine("received " + t_utf8);
    PostQuitMessage(0);
    return s_answer;
}

// Held open without delete sharing, as a running copy holds its own, so a
// scan takes it for a live copy.
bool Forge(const std::string &folder, const std::string &identity, HWND window, DWORD process_id)
{
    TQWin32InstanceRecord t_record;
    if (!TQWin32InstanceRecordMake(identity, window, t_record))
        return false;
    t_record.process_id = process_id;
    CreateDirectoryA(folder.substr(0, folder.find_last_of('\\')).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    HANDLE t_file = CreateFileA((folder + "\\" + TQWin32PidFileName(t_record, false)).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD t_written = 0;
    return t_file != INVALID_HANDLE_VALUE && WriteFile(t_file, &t_record, sizeof t_record, &t_written, nullptr) &&
           t_written == sizeof t_record;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    bool t_forge = strcmp(argv[3], "forge") == 0;
    if (t_forge && argc < 5)
        return 2;
    bool t_stall = strcmp(argv[3], "stall") == 0;
    s_answer = t_forge || t_stall ? 1 : LRESULT(strtoll(argv[3], nullptr, 10));

    WNDCLASSW t_class = {};
    t_class.lpfnWndProc = PeerWindowProcedure;
    t_class.hInstance = GetModuleHandleW(nullptr);
    t_class.lpszClassName = L"RunvaneRelayPeer";
    RegisterClassW(&t_class);
    HWND t_window = CreateWindowExW(0, t_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    t_class.hInstance, nullptr);
    if (t_window == nullptr)
    {
        PrintLine("no window");
        return 3;
    }

    if (t_forge)
    {
        if (!Forge(argv[1], argv[2], t_window, DWORD(strtoul(argv[4], nullptr, 10))))
            return 4;
        PrintLine("forged");
    }
    else
    {
        std::wstring t_rest = TQWin32CommandLineAfterProgramName(GetCommandLineW());
        if (TQWin32RelayToRunningInstance(argv[1], argv[2], t_window, t_rest))
        {
            PrintLine("relayed");
            return 0;
        }
        PrintLine("registered");
    }
    if (t_stall)
    {
        Sleep(60000);
        return 0;
    }
    MSG t_message;
    while (GetMessageW(&t_message, nullptr, 0, 0) > 0)
        DispatchMessageW(&t_message);
    return 0;
}
