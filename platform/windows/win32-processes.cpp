// Processes and the shell of the Windows system interface: children started
// with pipes for their standard streams, the shell's output gathered by a
// reader thread that reports back through the notification queue, exit codes,
// and documents opened through the shell's associations.

#include "platform/windows/win32-system.h"

#include "engine/exec/files.h"
#include "engine/exec/file-system.h"
#include "engine/exec/global-settings.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/windows/system-windows.h"
#include "platform/windows/win32-elevated.h"
#include "platform/windows/win32-file-handle.h"

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <string>
#include <vector>

namespace
{

using StringHolder = TQValueHolder<TQStringObj>;

// The process handles of the table's children, by process id: the engine's
// table keeps only the id.
struct ChildProcess
{
    int32_t pid;
    HANDLE process;
};
std::vector<ChildProcess> s_children;

HANDLE ProcessOf(int32_t pid)
{
    for (const ChildProcess &t_child : s_children)
        if (t_child.pid == pid)
            return t_child.process;
    return nullptr;
}

void ForgetProcess(int32_t pid)
{
    for (size_t i = 0; i < s_children.size(); i++)
        if (s_children[i].pid == pid)
        {
            CloseHandle(s_children[i].process);
            s_children.erase(s_children.begin() + std::ptrdiff_t(i));
            return;
        }
}

void SetResult(const char *text)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString(text);
}

void CloseIfOpen(HANDLE &x_handle)
{
    if (x_handle != nullptr)
        CloseHandle(x_handle);
    x_handle = nullptr;
}

// A child's pipes: the ends the child inherits and the ends the engine keeps,
// which it must not hand down.
struct ChildPipes
{
    HANDLE child_input = nullptr;
    HANDLE engine_input = nullptr;
    HANDLE engine_output = nullptr;
    HANDLE child_output = nullptr;
    HANDLE child_error = nullptr;

    bool make()
    {
        SECURITY_ATTRIBUTES t_inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&child_input, &engine_input, &t_inherit, 0) ||
            !CreatePipe(&engine_output, &child_output, &t_inherit, 0) ||
            !SetHandleInformation(engine_input, HANDLE_FLAG_INHERIT, 0) ||
            !SetHandleInformation(engine_output, HANDLE_FLAG_INHERIT, 0) ||
            !DuplicateHandle(GetCurrentProcess(), child_output, GetCurrentProcess(), &child_error, 0, TRUE,
                             DUPLICATE_SAME_ACCESS))
            return false;
        return true;
    }

    // Once the child has its copies: so that it sees the end of its input as
    // soon as the engine closes its end, and the engine the end of the output
    // when the child ends.
    void closeChildEnds()
    {
        CloseIfOpen(child_input);
        CloseIfOpen(child_output);
        CloseIfOpen(child_error);
    }

    void closeAll()
    {
        closeChildEnds();
        CloseIfOpen(engine_input);
        CloseIfOpen(engine_output);
    }
};

// Starts the command line with the pipes as its standard streams, in a new
// console shown or hidden as "hideconsolewindows" says.
bool StartWithPipes(const std::wstring &command_line, ChildPipes &pipes, PROCESS_INFORMATION &r_process)
{
    STARTUPINFOW t_startup = {};
    t_startup.cb = sizeof t_startup;
    t_startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    t_startup.wShowWindow = WORD(TQFilesHideConsoleWindows() ? SW_HIDE : SW_SHOWNORMAL);
    t_startup.hStdInput = pipes.child_input;
    t_startup.hStdOutput = pipes.child_output;
    t_startup.hStdError = pipes.child_error;
    std::vector<wchar_t> t_line(command_line.begin(), command_line.end());
    t_line.push_back(L'\0');
    if (!CreateProcessW(nullptr, t_line.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &t_startup, &r_process))
    {
        errno = int(GetLastError());
        return false;
    }
    return true;
}

// ---- the shell's reader ----

// Shared by the reader thread and the main thread. The main thread reads the
// output only once the reader has finished (its thread has ended).
struct ShellReader
{
    HANDLE pipe;
    HANDLE process;
    TQMemoryFileHandle *output;
    std::atomic<bool> stop{false};
    // Set on the main thread by the notification the reader queues last.
    bool finished = false;
};

void ReaderFinished(void *context)
{
    static_cast<ShellReader *>(context)->finished = true;
}

DWORD WINAPI ReadShellOutput(void *context)
{
    ShellReader *t_reader = static_cast<ShellReader *>(context);
    std::vector<uint8_t> t_buffer(16384);
    while (!t_reader->stop.load())
    {
        DWORD t_waiting = 0;
        if (!PeekNamedPipe(t_reader->pipe, nullptr, 0, nullptr, &t_waiting, nullptr))
            break;
        if (t_waiting == 0)
        {
            if (WaitForSingleObject(t_reader->process, 0) != WAIT_TIMEOUT)
            {
                // What the child wrote last may have arrived meanwhile.
                if (PeekNamedPipe(t_reader->pipe, nullptr, 0, nullptr, &t_waiting, nullptr) && t_waiting > 0)
                    continue;
                break;
            }
            Sleep(10);
            continue;
        }
        DWORD t_want = t_waiting < t_buffer.size() ? t_waiting : DWORD(t_buffer.size());
        DWORD t_got = 0;
        if (!ReadFile(t_reader->pipe, t_buffer.data(), t_want, &t_got, nullptr) || t_got == 0)
            break;
        if (!t_reader->output->write(t_buffer.data(), t_got))
            break;
    }
    // Without the queue the main thread still sees the thread end.
    (void)TQNotifyPush(ReaderFinished, t_reader, false, false, false);
    return 0;
}

void RecordShellError(uint16_t code, TQStringRef command)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->add(code, 0, 0, command);
}

}  // namespace

bool TQWin32SystemInterface::shell(TQStringRef command, TQDataRef &r_output, int32_t &r_status)
{
    TQProcessTableReap();

    StringHolder t_line;
    TQStringRef t_shell = g_shellcommand != nullptr ? g_shellcommand : kTQEmptyString;
    ChildPipes t_pipes;
    PROCESS_INFORMATION t_process = {};
    if (!TQStringFormat(t_line.Ref(), "%@ /C \"%@\"", t_shell, command) || !t_pipes.make() ||
        !StartWithPipes(TQWin32WideFromString(t_line.Get()), t_pipes, t_process))
    {
        t_pipes.closeAll();
        sleep(0);
        RecordShellError(kTQExecErrorShellFailed, command);
        return false;
    }
    CloseHandle(t_process.hThread);
    t_pipes.closeChildEnds();
    // Nothing is written to the child: it reads the end of its input at once.
    CloseIfOpen(t_pipes.engine_input);

    ShellReader t_reader;
    t_reader.pipe = t_pipes.engine_output;
    t_reader.process = t_process.hProcess;
    t_reader.output = TQMemoryFileHandleCreate();
    HANDLE t_thread = t_reader.output != nullptr
                          ? CreateThread(nullptr, 0, ReadShellOutput, &t_reader, 0, nullptr)
                          : nullptr;
    if (t_thread == nullptr)
    {
        errno = int(GetLastError());
        TerminateProcess(t_process.hProcess, 0);
        CloseHandle(t_process.hProcess);
        t_pipes.closeAll();
        if (t_reader.output != nullptr)
            t_reader.output->close();
        RecordShellError(kTQExecErrorShellFailed, command);
        return false;
    }
    SetThreadPriority(t_thread, THREAD_PRIORITY_HIGHEST);

    bool t_aborted = false;
    while (!t_reader.finished && !t_aborted)
    {
        t_aborted = TQWin32WaitSlice(0.25);
        // A reader whose notification could not be queued has still ended.
        if (!t_reader.finished && WaitForSingleObject(t_thread, 0) == WAIT_OBJECT_0 && !TQNotifyHasPending())
            t_reader.finished = true;
    }
    // The child may close its output before it ends: its exit code comes
    // once it has.
    while (!t_aborted && WaitForSingleObject(t_process.hProcess, 0) == WAIT_TIMEOUT)
        t_aborted = TQWin32WaitSlice(0.25);

    if (t_aborted)
    {
        RecordShellError(kTQExecErrorProcessWaitAborted, command);
        TerminateProcess(t_process.hProcess, 0);
    }
    // The reader stops at its next look (the ended child's pipe is broken);
    // the output is the main thread's only after that.
    t_reader.stop.store(true);
    WaitForSingleObject(t_thread, INFINITE);
    CloseHandle(t_thread);
    // Its notification, when still queued, must not outlive the reader.
    while (!t_reader.finished && TQNotifyHasPending())
        (void)TQNotifyDispatch(false);
    CloseIfOpen(t_pipes.engine_output);

    DWORD t_exit = 0;
    GetExitCodeProcess(t_process.hProcess, &t_exit);
    CloseHandle(t_process.hProcess);
    sleep(0);

    TQFileHandle *t_output = t_reader.output;
    if (t_aborted)
    {
        TQFileHandleClose(t_output);
        TQProcessTableReap();
        return false;
    }
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (TQMemoryFileHandleTakeBufferChecked(t_output, t_bytes, t_length) != kTQStreamStatusSuccess)
    {
        TQFileHandleClose(t_output);
        return false;
    }
    bool t_made = TQDataCreateWithBytesAndRelease(static_cast<uint8_t *>(t_bytes), t_length, r_output);
    if (!t_made)
        TQMemoryDeallocate(t_bytes);
    r_status = int32_t(t_exit);
    TQProcessTableReap();
    return t_made;
}

bool TQWin32SystemInterface::startProcess(TQNameRef name, TQStringRef document, uint32_t mode, bool elevated)
{
    StringHolder t_line;
    TQStringRef t_name = TQNameGetString(name);
    bool t_made = document == nullptr || TQStringIsEmpty(document)
                      ? TQStringCopy(t_name, t_line.Ref())
                      : TQStringFormat(t_line.Ref(), "%@ \"%@\"", t_name, document);
    if (!t_made)
    {
        SetResult("not opened");
        return false;
    }
    std::wstring t_command_line = TQWin32WideFromString(t_line.Get());

    // Below Windows 6.0 there is no elevation to ask for: the process starts
    // as any other.
    HANDLE t_engine_input = nullptr, t_engine_output = nullptr;
    HANDLE t_process = nullptr;
    int32_t t_pid = 0;
    if (elevated && g_win32_version_word > 0x5FFFF)
    {
        StringHolder t_program;
        TQWin32ElevatedChild t_child = {};
        bool t_refused = false;
        if (g_engine_path == nullptr || !pathToNative(g_engine_path, t_program.Ref()) ||
            !TQWin32StartElevated(TQWin32WideFromString(t_program.Get()), t_command_line, t_child, t_refused))
        {
            int t_error = int(GetLastError());
            SetResult(t_refused ? "access denied" : "not opened");
            errno = t_error;
            return false;
        }
        t_engine_input = t_child.input_write;
        t_engine_output = t_child.output_read;
        t_process = t_child.process;
        t_pid = int32_t(t_child.process_id);
    }
    else
    {
        ChildPipes t_pipes;
        PROCESS_INFORMATION t_started = {};
        if (!t_pipes.make() || !StartWithPipes(t_command_line, t_pipes, t_started))
        {
            int t_error = errno;
            t_pipes.closeAll();
            SetResult("not opened");
            errno = t_error;
            return false;
        }
        CloseHandle(t_started.hThread);
        t_pipes.closeChildEnds();
        t_engine_input = t_pipes.engine_input;
        t_engine_output = t_pipes.engine_output;
        t_process = t_started.hProcess;
        t_pid = int32_t(t_started.dwProcessId);
    }

    bool t_reads = mode == kTQOpenModeRead || mode == kTQOpenModeUpdate;
    bool t_writes = mode == kTQOpenModeAppend || mode == kTQOpenModeWrite || mode == kTQOpenModeUpdate;
    TQFileHandle *t_read = nullptr;
    TQFileHandle *t_write = nullptr;
    if (t_reads)
    {
        t_read = new (std::nothrow) TQWin32FileHandle(t_engine_output, true);
        if (t_read != nullptr)
            t_engine_output = nullptr;
    }
    if (t_writes)
    {
        t_write = new (std::nothrow) TQWin32FileHandle(t_engine_input, true);
        if (t_write != nullptr)
            t_engine_input = nullptr;
    }
    CloseIfOpen(t_engine_input);
    CloseIfOpen(t_engine_output);
    if ((t_reads && t_read == nullptr) || (t_writes && t_write == nullptr) ||
        !TQProcessTableAdd(name, mode, 1, t_write, t_read, t_pid))
    {
        TQFileHandleClose(t_read);
        TQFileHandleClose(t_write);
        TerminateProcess(t_process, 0);
        CloseHandle(t_process);
        SetResult("not opened");
        return false;
    }
    s_children.push_back(ChildProcess{t_pid, t_process});
    if (TQresult != nullptr)
        TQresult->clear();
    return true;
}

void TQWin32SystemInterface::checkProcesses()
{
    for (uindex_t i = 0; i < g_process_count; i++)
    {
        TQProcessEntry &t_entry = g_processes[i];
        HANDLE t_process = t_entry.pid > 0 ? ProcessOf(t_entry.pid) : nullptr;
        if (t_process == nullptr || WaitForSingleObject(t_process, 0) == WAIT_TIMEOUT)
            continue;
        if (t_entry.input != nullptr)
        {
            DWORD t_waiting = 0;
            HANDLE t_pipe = static_cast<HANDLE>(t_entry.input->getNativeHandle());
            // Output still to read: the status waits for a later look.
            if (PeekNamedPipe(t_pipe, nullptr, 0, nullptr, &t_waiting, nullptr) && t_waiting > 0)
                return;
        }
        DWORD t_exit = 0;
        GetExitCodeProcess(t_process, &t_exit);
        t_entry.status = int32_t(t_exit);
        ForgetProcess(t_entry.pid);
        t_entry.pid = 0;
        sleep(0);
    }
}

void TQWin32SystemInterface::closeProcess(uindex_t index)
{
    if (index >= g_process_count)
        return;
    TQProcessEntry &t_entry = g_processes[index];
    TQFileHandleClose(t_entry.input);
    TQFileHandleClose(t_entry.output);
    t_entry.mode = kTQOpenModeNeither;
}

int32_t TQWin32SystemInterface::kill(int32_t pid, int32_t)
{
    for (uindex_t i = 0; i < g_process_count; i++)
    {
        TQProcessEntry &t_entry = g_processes[i];
        if (t_entry.pid != pid || pid <= 0)
            continue;
        HANDLE t_process = ProcessOf(pid);
        bool t_ended = t_process != nullptr && TerminateProcess(t_process, 0);
        if (t_process != nullptr)
            WaitForSingleObject(t_process, 1000);
        ForgetProcess(pid);
        t_entry.pid = 0;
        return t_ended ? 0 : -1;
    }
    return -1;
}

void TQWin32SystemInterface::killAll()
{
    while (g_process_count > 0)
    {
        TQProcessEntry &t_entry = g_processes[g_process_count - 1];
        g_process_count--;
        bool t_piped = t_entry.input != nullptr || t_entry.output != nullptr;
        TQFileHandleClose(t_entry.input);
        TQFileHandleClose(t_entry.output);
        HANDLE t_process = t_entry.pid > 0 ? ProcessOf(t_entry.pid) : nullptr;
        if (t_process != nullptr && t_piped)
        {
            TerminateProcess(t_process, 0);
            WaitForSingleObject(t_process, 1000);
        }
        ForgetProcess(t_entry.pid);
        TQValueRelease(t_entry.name);
        t_entry.name = nullptr;
        TQValueRelease(t_entry.look_ahead);
        t_entry.look_ahead = nullptr;
    }
}

void TQWin32SystemInterface::launchDocument(TQStringRef path)
{
    std::wstring t_path = TQWin32WideFromString(path);
    INT_PTR t_answer = INT_PTR(ShellExecuteW(nullptr, L"open", t_path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (t_answer >= 32)
    {
        if (TQresult != nullptr)
            TQresult->clear();
        return;
    }
    switch (t_answer)
    {
    case 0:
    case 8:
        SetResult("no memory");
        break;
    case 2:
    case 3:
    case 5:
    case 11:
    case 26:
        SetResult("can't open file");
        break;
    case 27:
    case 31:
        SetResult("no association");
        break;
    case 28:
    case 29:
    case 30:
        SetResult("request failed");
        break;
    default:
        break;
    }
}

void TQWin32SystemInterface::launchUrl(TQStringRef url)
{
    launchDocument(url);
}
