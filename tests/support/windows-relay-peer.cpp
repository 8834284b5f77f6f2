// A copy of a program that takes part in the single-instance relay, for the
// relay's tests: windows-relay-peer <folder> <identity> <answer> [words...].
// It relays its command line to a running copy and prints "relayed", or
// registers itself, prints "registered" and serves one relaunch request:
// prints "received <text>" and answers <answer>.

#include <cstdio>
#include <cstdlib>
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
    if (t_data->dwData != kTQWin32RelaunchCopyData)
        return 0;
    int t_wide = int(t_data->cbData / sizeof(wchar_t));
    const wchar_t *t_text = static_cast<const wchar_t *>(t_data->lpData);
    int t_bytes = WideCharToMultiByte(CP_UTF8, 0, t_text, t_wide, nullptr, 0, nullptr, nullptr);
    std::string t_utf8(size_t(t_bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, t_text, t_wide, t_utf8.data(), t_bytes, nullptr, nullptr);
    PrintLine("received " + t_utf8);
    PostQuitMessage(0);
    return s_answer;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    s_answer = LRESULT(strtoll(argv[3], nullptr, 10));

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

    std::wstring t_rest = TQWin32CommandLineAfterProgramName(GetCommandLineW());
    if (TQWin32RelayToRunningInstance(argv[1], argv[2], t_window, t_rest))
    {
        PrintLine("relayed");
        return 0;
    }
    PrintLine("registered");
    MSG t_message;
    while (GetMessageW(&t_message, nullptr, 0, 0) > 0)
        DispatchMessageW(&t_message);
    return 0;
}
