// The single-instance relay. A running copy keeps its pid file open without
// delete sharing, so a file that can be deleted names a copy that has ended.
// Paths are absolute throughout: the process's current folder, which scripts
// see, is never changed.
#if defined(_WIN32)

#include "platform/windows/instance-relay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <shlobj.h>
#include <mmsystem.h>

#include "foundation/digest.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

namespace
{

// Long enough for a "relaunch" handler; a copy that Windows sees as hung is
// passed over at once, a slow one when this runs out.
constexpr DWORD kRelayTimeout = 5000;
constexpr size_t kMaximumProgramPath = 4096;
// A command line is at most 32,767 UTF-16 characters.
constexpr DWORD kMaximumRelaunchBytes = 32767 * sizeof(wchar_t);
// Wide paths may use the long form.
constexpr DWORD kMaximumWidePath = 32768;

std::wstring s_command_line;
HWND s_main_window = nullptr;

// The registration, kept until the process exits.
HANDLE s_pid_file = INVALID_HANDLE_VALUE;
std::string s_pid_path;

void Unregister()
{
    if (s_pid_file == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(s_pid_file);
    s_pid_file = INVALID_HANDLE_VALUE;
    DeleteFileA(s_pid_path.c_str());
}

// Each component in turn, so that a missing parent is made too.
bool MakeFolders(const std::string &folder)
{
    for (size_t t_at = folder.find('\\', 3); ; t_at = folder.find('\\', t_at + 1))
    {
        std::string t_part = folder.substr(0, t_at);
        if (!t_part.empty() && !CreateDirectoryA(t_part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        if (t_at == std::string::npos)
            return true;
    }
}

void PutWord(uint8_t *r_bytes, uint32_t word)
{
    memcpy(r_bytes, &word, 4);
}

uint32_t GetWord(const uint8_t *bytes)
{
    uint32_t t_word;
    memcpy(&t_word, bytes, 4);
    return t_word;
}

bool ThisProgramFile(std::wstring &r_path)
{
    std::wstring t_path(kMaximumWidePath, L'\0');
    DWORD t_length = GetModuleFileNameW(nullptr, t_path.data(), kMaximumWidePath);
    if (t_length == 0 || t_length >= kMaximumWidePath)
        return false;
    t_path.resize(t_length);
    r_path = std::move(t_path);
    return true;
}

bool ProcessProgramFile(DWORD process_id, std::wstring &r_path)
{
    HANDLE t_process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (t_process == nullptr)
        return false;
    std::wstring t_path(kMaximumWidePath, L'\0');
    DWORD t_length = kMaximumWidePath;
    bool t_known = QueryFullProcessImageNameW(t_process, 0, t_path.data(), &t_length) && t_length > 0;
    CloseHandle(t_process);
    if (!t_known)
        return false;
    t_path.resize(t_length);
    r_path = std::move(t_path);
    return true;
}

// File names on Windows compare without case.
bool ProcessRunsThisProgram(DWORD process_id)
{
    std::wstring t_mine, t_theirs;
    return ThisProgramFile(t_mine) && ProcessProgramFile(process_id, t_theirs) &&
           CompareStringOrdinal(t_mine.data(), int(t_mine.size()), t_theirs.data(), int(t_theirs.size()), TRUE) ==
               CSTR_EQUAL;
}

// The process a window belongs to; 0 when it is not a window.
DWORD WindowProcess(HWND window)
{
    DWORD t_process = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &t_process) == 0)
        return 0;
    return t_process;
}

struct RunningCopy
{
    TQWin32InstanceRecord record;
    HANDLE process;
};

// The copies that hold their pid files open; stale files are deleted.
std::vector<RunningCopy> Scan(const std::string &folder, const TQWin32InstanceRecord &mine)
{
    std::vector<RunningCopy> t_copies;
    WIN32_FIND_DATAA t_found;
    HANDLE t_search = FindFirstFileA((folder + "\\" + TQWin32PidFileName(mine, true)).c_str(), &t_found);
    if (t_search == INVALID_HANDLE_VALUE)
        return t_copies;
    do
    {
        std::string t_path = folder + "\\" + t_found.cFileName;
        HANDLE t_file = CreateFileA(t_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (t_file == INVALID_HANDLE_VALUE)
            continue;
        RunningCopy t_copy = {};
        DWORD t_read = 0;
        bool t_whole = ReadFile(t_file, &t_copy.record, sizeof t_copy.record, &t_read, nullptr) &&
                       t_read == sizeof t_copy.record;
        CloseHandle(t_file);
        if (!t_whole || DeleteFileA(t_path.c_str()))
            continue;
        // Anything in the file may be stale or made up: the command line goes
        // only to a window of the recorded process, and only when that
        // process still runs this program.
        HWND t_window = reinterpret_cast<HWND>(uintptr_t(t_copy.record.window));
        DWORD t_owner = WindowProcess(t_window);
        if (t_owner == 0 || t_owner != t_copy.record.process_id || !ProcessRunsThisProgram(t_owner))
            continue;
        t_copy.process = OpenProcess(SYNCHRONIZE, FALSE, t_owner);
        if (t_copy.process == nullptr)
            continue;
        if (WaitForSingleObject(t_copy.process, 0) != WAIT_TIMEOUT)
        {
            CloseHandle(t_copy.process);
            continue;
        }
        t_copies.push_back(t_copy);
    } while (FindNextFileA(t_search, &t_found));
    FindClose(t_search);
    return t_copies;
}

bool Register(const std::string &folder, const TQWin32InstanceRecord &record)
{
    std::string t_path = folder + "\\" + TQWin32PidFileName(record, false);
    HANDLE t_file = CreateFileA(t_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (t_file == INVALID_HANDLE_VALUE)
        return false;
    DWORD t_written = 0;
    if (!WriteFile(t_file, &record, sizeof record, &t_written, nullptr) || t_written != sizeof record)
    {
        CloseHandle(t_file);
        DeleteFileA(t_path.c_str());
        return false;
    }
    // A copy registers once; a second registration replaces the first.
    bool t_first = s_pid_file == INVALID_HANDLE_VALUE && s_pid_path.empty();
    Unregister();
    s_pid_file = t_file;
    s_pid_path = t_path;
    if (t_first)
        atexit(Unregister);
    return true;
}

}  // namespace

bool TQWin32InstanceFolder(std::string &r_folder)
{
    char t_folder[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, t_folder)) &&
        FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, t_folder)))
        return false;
    r_folder = std::string(t_folder) + "\\._Kestrix_.";
    return true;
}

bool TQWin32InstanceRecordMake(const std::string &identity_text, HWND window, TQWin32InstanceRecord &r_record)
{
    char t_path[kMaximumProgramPath];
    DWORD t_length = GetModuleFileNameA(nullptr, t_path, DWORD(kMaximumProgramPath));
    if (t_length == 0 || t_length >= kMaximumProgramPath)
        return false;

    r_record = TQWin32InstanceRecord{};
    BY_HANDLE_FILE_INFORMATION t_information;
    HANDLE t_program = CreateFileA(t_path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool t_known = t_program != INVALID_HANDLE_VALUE && GetFileInformationByHandle(t_program, &t_information);
    if (t_program != INVALID_HANDLE_VALUE)
        CloseHandle(t_program);
    if (t_known)
    {
        PutWord(r_record.identity, t_information.dwVolumeSerialNumber);
        PutWord(r_record.identity + 4, t_information.nFileIndexHigh);
        PutWord(r_record.identity + 8, t_information.nFileIndexLow);
    }
    else
        TQMD5Compute(reinterpret_cast<const uint8_t *>(t_path), t_length, r_record.identity);
    TQMD5Compute(reinterpret_cast<const uint8_t *>(identity_text.data()), uint32_t(identity_text.size()),
                 r_record.identity + 16);
    r_record.ticks = timeGetTime();
    r_record.process_id = GetCurrentProcessId();
    r_record.window = uint64_t(uintptr_t(window));
    return true;
}

std::string TQWin32PidFileName(const TQWin32InstanceRecord &record, bool any_process)
{
    char t_name[96];
    int t_length = snprintf(t_name, sizeof t_name, "._%08x%08x%08x%08x%08x%08x%08x%08x_", GetWord(record.identity),
                            GetWord(record.identity + 4), GetWord(record.identity + 8), GetWord(record.identity + 12),
                            GetWord(record.identity + 16), GetWord(record.identity + 20),
                            GetWord(record.identity + 24), GetWord(record.identity + 28));
    if (any_process)
        snprintf(t_name + t_length, sizeof t_name - size_t(t_length), "????????.pid");
    else
        snprintf(t_name + t_length, sizeof t_name - size_t(t_length), "%08x.pid", unsigned(record.process_id));
    return t_name;
}

bool TQWin32RelayToRunningInstance(const std::string &folder, const std::string &identity_text, HWND window,
                                   const std::wstring &command_line)
{
    TQWin32InstanceRecord t_mine;
    if (!MakeFolders(folder) || !TQWin32InstanceRecordMake(identity_text, window, t_mine))
        return false;
    DWORD t_attributes = GetFileAttributesA(folder.c_str());
    if (t_attributes == INVALID_FILE_ATTRIBUTES || (t_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;

    std::vector<RunningCopy> t_copies = Scan(folder, t_mine);
    COPYDATASTRUCT t_data;
    t_data.dwData = kTQWin32RelaunchCopyData;
    t_data.cbData = DWORD(command_line.size() * sizeof(wchar_t));
    t_data.lpData = const_cast<wchar_t *>(command_line.data());
    bool t_accepted = false;
    for (const RunningCopy &t_copy : t_copies)
    {
        DWORD_PTR t_answer = 0;
        HWND t_target = reinterpret_cast<HWND>(uintptr_t(t_copy.record.window));
        if (SendMessageTimeoutW(t_target, WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                                reinterpret_cast<LPARAM>(&t_data), SMTO_BLOCK | SMTO_ABORTIFHUNG, kRelayTimeout,
                                &t_answer) == 0 ||
            t_answer == 0)
            continue;
        HWND t_front = reinterpret_cast<HWND>(t_answer);
        if (t_answer != 1 && IsWindow(t_front) && IsWindowVisible(t_front))
            SetForegroundWindow(t_front);
        t_accepted = true;
        break;
    }
    if (!t_accepted)
        (void)Register(folder, t_mine);
    for (const RunningCopy &t_copy : t_copies)
        CloseHandle(t_copy.process);
    return t_accepted;
}

bool TQWin32RelayAcceptsCopyData(HWND sender, const COPYDATASTRUCT *data)
{
    if (data == nullptr || data->dwData != kTQWin32RelaunchCopyData || data->cbData % sizeof(wchar_t) != 0 ||
        data->cbData > kMaximumRelaunchBytes || (data->cbData != 0 && data->lpData == nullptr))
        return false;
    DWORD t_sender = WindowProcess(sender);
    return t_sender != 0 && ProcessRunsThisProgram(t_sender);
}

void TQWin32RelaySetCommandLine(const std::wstring &command_line)
{
    s_command_line = command_line;
}

void TQWin32RelaySetMainWindow(HWND window)
{
    s_main_window = window;
}

bool TQWin32RelaunchToRunningInstance(TQStringRef identity_text)
{
    std::string t_folder;
    char *t_identity = nullptr;
    if (!TQWin32InstanceFolder(t_folder) || !TQStringConvertToCString(identity_text, t_identity))
        return false;
    std::string t_text(t_identity);
    TQMemoryDeallocate(t_identity);
    return TQWin32RelayToRunningInstance(t_folder, t_text, s_main_window, s_command_line);
}

#endif
