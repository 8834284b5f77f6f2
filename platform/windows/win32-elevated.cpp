#include "platform/windows/win32-elevated.h"

#include <aclapi.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <vector>

namespace
{

constexpr UINT kHandOverMessage = WM_USER + 10;
constexpr size_t kPrefixLength = 15;  // "-elevated-slave"

// Makes the calling thread's message queue, so that thread messages posted
// to it are kept.
void EnsureQueue()
{
    MSG t_message;
    PeekMessageW(&t_message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
}

// The next thread message, waiting while the other side still exists.
bool NextThreadMessage(HANDLE other_side, MSG &r_message)
{
    for (;;)
    {
        if (PeekMessageW(&r_message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE))
            return true;
        DWORD t_woken = MsgWaitForMultipleObjects(1, &other_side, FALSE, INFINITE, QS_POSTMESSAGE);
        if (t_woken != WAIT_OBJECT_0 + 1)
            return PeekMessageW(&r_message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE) != 0;
    }
}

bool NextHandOver(HANDLE other_side, MSG &r_message)
{
    while (NextThreadMessage(other_side, r_message))
        if (r_message.message == kHandOverMessage)
            return true;
    return false;
}

bool WriteAll(HANDLE pipe, const void *bytes, DWORD count)
{
    DWORD t_written = 0;
    return WriteFile(pipe, bytes, count, &t_written, nullptr) && t_written == count;
}

bool ReadAll(HANDLE pipe, void *bytes, DWORD count)
{
    uint8_t *t_bytes = static_cast<uint8_t *>(bytes);
    while (count > 0)
    {
        DWORD t_read = 0;
        if (!ReadFile(pipe, t_bytes, count, &t_read, nullptr) || t_read == 0)
            return false;
        t_bytes += t_read;
        count -= t_read;
    }
    return true;
}

// A length in bytes, then the block.
bool WriteBlock(HANDLE pipe, const wchar_t *text, size_t units)
{
    uint32_t t_length = uint32_t(units * sizeof(wchar_t));
    return WriteAll(pipe, &t_length, sizeof t_length) && WriteAll(pipe, text, t_length);
}

bool ReadBlock(HANDLE pipe, std::vector<wchar_t> &r_text)
{
    uint32_t t_length = 0;
    if (!ReadAll(pipe, &t_length, sizeof t_length) || t_length % sizeof(wchar_t) != 0 || t_length == 0 ||
        t_length > 64u * 1024 * 1024)
        return false;
    r_text.assign(t_length / sizeof(wchar_t), L'\0');
    return ReadAll(pipe, r_text.data(), t_length);
}

// This process's environment block: every name=value string with its NUL,
// and the final NUL.
bool WriteEnvironment(HANDLE pipe)
{
    wchar_t *t_block = GetEnvironmentStringsW();
    if (t_block == nullptr)
        return false;
    size_t t_units = 0;
    while (t_block[t_units] != L'\0' || t_block[t_units + 1] != L'\0')
        t_units++;
    bool t_written = WriteBlock(pipe, t_block, t_units + 2);
    FreeEnvironmentStringsW(t_block);
    return t_written;
}

// Lets the elevated copy's owner duplicate handles into this process; the
// previous access list comes back with r_previous (to be put back).
struct AccessGrant
{
    PSECURITY_DESCRIPTOR own = nullptr;
    PACL previous = nullptr;
    PSECURITY_DESCRIPTOR other = nullptr;
    PACL granted = nullptr;
    bool set = false;

    void grant(HANDLE elevated)
    {
        PSID t_owner = nullptr;
        if (GetSecurityInfo(elevated, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &t_owner, nullptr, nullptr,
                            nullptr, &other) != ERROR_SUCCESS ||
            GetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            &previous, nullptr, &own) != ERROR_SUCCESS)
            return;
        EXPLICIT_ACCESSW t_access = {};
        t_access.grfAccessPermissions = PROCESS_DUP_HANDLE;
        t_access.grfAccessMode = GRANT_ACCESS;
        t_access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        t_access.Trustee.TrusteeType = TRUSTEE_IS_USER;
        t_access.Trustee.ptstrName = static_cast<LPWSTR>(t_owner);
        if (SetEntriesInAclW(1, &t_access, previous, &granted) != ERROR_SUCCESS)
            return;
        set = SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              granted, nullptr) == ERROR_SUCCESS;
    }

    ~AccessGrant()
    {
        if (set)
            SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            previous, nullptr);
        if (granted != nullptr)
            LocalFree(granted);
        if (own != nullptr)
            LocalFree(own);
        if (other != nullptr)
            LocalFree(other);
    }
};

void CloseIfOpen(HANDLE &x_handle)
{
    if (x_handle != nullptr && x_handle != INVALID_HANDLE_VALUE)
        CloseHandle(x_handle);
    x_handle = nullptr;
}

}  // namespace

bool TQWin32StartElevated(const std::wstring &program, const std::wstring &command_line,
                          TQWin32ElevatedChild &r_child, bool &r_refused)
{
    r_refused = false;
    EnsureQueue();
    wchar_t t_parameters[32];
    swprintf(t_parameters, 32, L"-elevated-slave%08x", unsigned(GetCurrentThreadId()));

    SHELLEXECUTEINFOW t_execute = {};
    t_execute.cbSize = sizeof t_execute;
    t_execute.fMask = 0x8440;  // keep the process, no error dialogs, no console
    t_execute.lpVerb = L"runas";
    t_execute.lpFile = program.c_str();
    t_execute.lpParameters = t_parameters;
    t_execute.nShow = SW_HIDE;
    if (!ShellExecuteExW(&t_execute) || t_execute.hProcess == nullptr)
    {
        r_refused = GetLastError() == ERROR_ACCESS_DENIED;
        return false;
    }
    HANDLE t_elevated = t_execute.hProcess;

    bool t_done = false;
    DWORD t_helper = 0;
    MSG t_message;
    {
        AccessGrant t_grant;
        if (NextHandOver(t_elevated, t_message))
        {
            t_helper = DWORD(t_message.wParam);
            t_grant.grant(t_elevated);
            if (PostThreadMessageW(t_helper, WM_NULL, 0, 0) && NextHandOver(t_elevated, t_message))
            {
                r_child.output_read = reinterpret_cast<HANDLE>(t_message.wParam);
                r_child.input_write = reinterpret_cast<HANDLE>(t_message.lParam);
                if (WriteBlock(r_child.input_write, command_line.c_str(), command_line.size() + 1) &&
                    WriteEnvironment(r_child.input_write) && NextHandOver(t_elevated, t_message))
                {
                    r_child.process_id = DWORD(t_message.wParam);
                    r_child.process = reinterpret_cast<HANDLE>(t_message.lParam);
                    t_done = true;
                }
                else
                {
                    CloseIfOpen(r_child.output_read);
                    CloseIfOpen(r_child.input_write);
                }
            }
        }
    }
    if (!t_done && t_helper != 0)
        PostThreadMessageW(t_helper, WM_NULL, 1, 0);
    CloseHandle(t_elevated);
    return t_done;
}

int TQWin32ElevatedHelperMain(const wchar_t *command_line)
{
    if (command_line == nullptr || wcsncmp(command_line, L"-elevated-slave", kPrefixLength) != 0)
        return 0;
    const wchar_t *t_digits = command_line + kPrefixLength;
    if (*t_digits == L'\0')
        return 0;
    DWORD t_starter = 0;
    for (const wchar_t *t_char = t_digits; *t_char != L'\0'; t_char++)
    {
        wchar_t c = *t_char;
        int t_value = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10
                      : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
        if (t_value < 0 || t_char - t_digits >= 8)
            return 0;
        t_starter = (t_starter << 4) | DWORD(t_value);
    }

    EnsureQueue();
    HANDLE t_thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, t_starter);
    if (t_thread == nullptr || !PostThreadMessageW(t_starter, kHandOverMessage, GetCurrentThreadId(), 0))
    {
        CloseIfOpen(t_thread);
        return 0;
    }
    MSG t_message;
    if (!NextThreadMessage(t_thread, t_message) || t_message.message != WM_NULL || t_message.wParam != 0)
    {
        CloseHandle(t_thread);
        return 0;
    }

    typedef DWORD(WINAPI * ProcessIdOfThread)(HANDLE);
    ProcessIdOfThread t_process_of = reinterpret_cast<ProcessIdOfThread>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"Kernel32.dll"), "GetProcessIdOfThread")));
    DWORD t_starter_process_id = t_process_of != nullptr ? t_process_of(t_thread) : DWORD(-1);
    HANDLE t_starter_process = OpenProcess(SYNCHRONIZE | PROCESS_DUP_HANDLE, FALSE, t_starter_process_id);

    SECURITY_ATTRIBUTES t_inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE t_input_read = nullptr, t_input_write = nullptr, t_output_read = nullptr, t_output_write = nullptr;
    HANDLE t_error_write = nullptr, t_theirs_output = nullptr, t_theirs_input = nullptr;
    HANDLE t_child_theirs = nullptr;
    PROCESS_INFORMATION t_child = {};
    HANDLE t_self = GetCurrentProcess();
    if (t_starter_process != nullptr && CreatePipe(&t_input_read, &t_input_write, &t_inherit, 0) &&
        CreatePipe(&t_output_read, &t_output_write, &t_inherit, 0) &&
        DuplicateHandle(t_self, t_output_write, t_self, &t_error_write, 0, TRUE, DUPLICATE_SAME_ACCESS) &&
        SetHandleInformation(t_input_write, HANDLE_FLAG_INHERIT, 0) &&
        SetHandleInformation(t_output_read, HANDLE_FLAG_INHERIT, 0) &&
        DuplicateHandle(t_self, t_output_read, t_starter_process, &t_theirs_output, 0, FALSE,
                        DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE) &&
        (t_output_read = nullptr, true) &&
        DuplicateHandle(t_self, t_input_write, t_starter_process, &t_theirs_input, 0, FALSE,
                        DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE) &&
        (t_input_write = nullptr, true) &&
        PostThreadMessageW(t_starter, kHandOverMessage, reinterpret_cast<WPARAM>(t_theirs_output),
                           reinterpret_cast<LPARAM>(t_theirs_input)))
    {
        std::vector<wchar_t> t_line, t_environment;
        STARTUPINFOW t_startup = {};
        t_startup.cb = sizeof t_startup;
        t_startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
        t_startup.wShowWindow = SW_HIDE;
        t_startup.hStdInput = t_input_read;
        t_startup.hStdOutput = t_output_write;
        t_startup.hStdError = t_error_write;
        if (ReadBlock(t_input_read, t_line) && ReadBlock(t_input_read, t_environment) && t_line.back() == L'\0' &&
            CreateProcessW(nullptr, t_line.data(), nullptr, nullptr, TRUE,
                           CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_CONSOLE | CREATE_SUSPENDED,
                           t_environment.data(), nullptr, &t_startup, &t_child))
        {
            if (DuplicateHandle(t_self, t_child.hProcess, t_starter_process, &t_child_theirs, 0, FALSE,
                                DUPLICATE_SAME_ACCESS) &&
                PostThreadMessageW(t_starter, kHandOverMessage, WPARAM(t_child.dwProcessId),
                                   reinterpret_cast<LPARAM>(t_child_theirs)))
                ResumeThread(t_child.hThread);
            else
                TerminateProcess(t_child.hProcess, 0);
        }
    }
    for (HANDLE *t_handle : {&t_input_read, &t_input_write, &t_output_read, &t_output_write, &t_error_write,
                             &t_child.hProcess, &t_child.hThread, &t_starter_process, &t_thread})
        CloseIfOpen(*t_handle);
    return 0;
}
