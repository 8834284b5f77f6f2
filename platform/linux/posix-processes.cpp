// Child processes, the shell and the process-wide signal handler.
//
// The handler does only what is safe inside a signal: it bumps counters, sets
// flags, writes fixed texts, kills children and ends the process. Work that
// touches scripts or the process table (SIGTERM, SIGCHLD) is noted as a byte
// in a self-pipe that waitForEvent watches, and runs on the main thread.

#include "platform/linux/posix-processes.h"

#include "engine/exec/files.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/text-utilities.h"
#include "engine/objects/media/platform-player.h"
#include "engine/objects/media/player.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/handler.h"
#include "foundation/foundation.h"
#include "platform/linux/elevated-process.h"
#include "platform/linux/posix-system.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The signal work handed to the main thread.
int s_signal_pipe[2] = {-1, -1};

// "<command path> exiting on signal ", made when the handler is installed so
// that a fatal signal only copies bytes.
char s_fatal_prefix[512] = "runvane exiting on signal ";
size_t s_fatal_prefix_length = 26;

const int kHandledSignals[] = {SIGCHLD, SIGALRM, SIGHUP, SIGINT,  SIGQUIT, SIGILL,  SIGABRT,
                               SIGFPE,  SIGBUS,  SIGSEGV, SIGPIPE, SIGTERM, SIGUSR1, SIGUSR2};

void WriteAll(int descriptor, const char *bytes, size_t count)
{
    while (count > 0)
    {
        ssize_t t_written = write(descriptor, bytes, count);
        if (t_written < 0 && errno == EINTR)
            continue;
        if (t_written <= 0)
            return;
        bytes += t_written;
        count -= size_t(t_written);
    }
}

// Ends every child that has a pipe; safe inside a signal handler.
void KillPipedChildren()
{
    for (uindex_t i = g_process_count; i > 0; i--)
    {
        const TQFileTableEntry &t_entry = g_processes[i - 1];
        if (t_entry.pid > 0 && (t_entry.input != nullptr || t_entry.output != nullptr))
        {
            ::kill(pid_t(t_entry.pid), SIGKILL);
            waitpid(pid_t(t_entry.pid), nullptr, 0);
        }
    }
}

// "<prefix><number>\n" to standard error, then the end.
[[noreturn]] void ExitOnSignal(int signal_number)
{
    char t_line[sizeof(s_fatal_prefix) + 16];
    memcpy(t_line, s_fatal_prefix, s_fatal_prefix_length);
    size_t t_length = s_fatal_prefix_length;
    char t_digits[12];
    size_t t_count = 0;
    unsigned t_value = unsigned(signal_number);
    do
    {
        t_digits[t_count++] = char('0' + t_value % 10);
        t_value /= 10;
    } while (t_value != 0 && t_count < sizeof(t_digits));
    while (t_count > 0)
        t_line[t_length++] = t_digits[--t_count];
    t_line[t_length++] = '\n';
    WriteAll(2, t_line, t_length);
    KillPipedChildren();
    _exit(255);
}

void NoteSignalWork(char kind)
{
    if (s_signal_pipe[1] >= 0)
    {
        ssize_t t_ignored = write(s_signal_pipe[1], &kind, 1);
        (void)t_ignored;
    }
}

void HandleSignal(int signal_number)
{
    int t_saved_errno = errno;
    switch (signal_number)
    {
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGABRT:
        WriteAll(2, "\n\nGot SIGIOT\n", 13);
        if (g_no_ui)
            _exit(1);
        g_interrupt_received = 1;
        g_posix_engine_state.terminal_interrupt = 1;
        break;
    case SIGALRM:
        g_posix_engine_state.interrupt_check = 1;
        break;
    case SIGUSR1:
        g_user_signal_counts[0] = uint16_t(g_user_signal_counts[0] + 1);
        break;
    case SIGUSR2:
        g_user_signal_counts[1] = uint16_t(g_user_signal_counts[1] + 1);
        break;
    case SIGFPE:
        t_saved_errno = EDOM;
        break;
    case SIGILL:
    case SIGBUS:
    case SIGSEGV:
        ExitOnSignal(signal_number);
    case SIGTERM:
        NoteSignalWork('T');
        break;
    case SIGCHLD:
        NoteSignalWork('C');
        break;
    default:
        break;
    }
    errno = t_saved_errno;
}

bool MakePipe(int r_pipe[2])
{
    // Close-on-exec: a write end inherited by another child would hide the
    // end of the data from its reader.
    return pipe2(r_pipe, O_CLOEXEC) == 0;
}

void CloseDescriptor(int &x_descriptor)
{
    if (x_descriptor >= 0)
        close(x_descriptor);
    x_descriptor = -1;
}

void SetNonBlocking(int descriptor)
{
    int t_flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, O_NONBLOCK | (t_flags != -1 ? (t_flags & O_APPEND) : 0));
}

}  // namespace

bool TQPosixSplitCommandLine(const char *text, char **&r_words, uindex_t &r_count)
{
    auto t_is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    r_words = nullptr;
    r_count = 0;
    uindex_t t_capacity = 0;
    const char *t_at = text;
    for (;;)
    {
        while (*t_at != '\0' && t_is_space(*t_at))
            t_at++;
        if (*t_at == '\0')
            break;
        const char *t_start;
        const char *t_end;
        if (*t_at == '"')
        {
            t_start = ++t_at;
            while (*t_at != '\0' && *t_at != '"')
                t_at++;
            t_end = t_at;
            if (*t_at == '"')
                t_at++;
        }
        else
        {
            t_start = t_at;
            while (*t_at != '\0' && !t_is_space(*t_at))
                t_at++;
            t_end = t_at;
        }
        // Room for the word and the closing null pointer.
        if (r_count + 2 > t_capacity)
        {
            t_capacity = t_capacity * 2 + 4;
            char **t_grown = nullptr;
            if (!TQMemoryReallocate(r_words, t_capacity * sizeof(char *), t_grown))
                return false;
            r_words = t_grown;
        }
        char *t_word;
        if (!TQMemoryAllocate(size_t(t_end - t_start) + 1, t_word))
            return false;
        memcpy(t_word, t_start, size_t(t_end - t_start));
        t_word[t_end - t_start] = '\0';
        r_words[r_count++] = t_word;
        r_words[r_count] = nullptr;
    }
    return true;
}

namespace
{

bool ToSys(TQStringRef string, char *&r_text)
{
    uindex_t t_length;
    return TQStringConvertToSysString(string, r_text, t_length);
}

// Waits through the UI driver when there is one, else sleeps in the system
// wait; true when the engine is quitting.
bool WaitAWhile(double seconds, bool any_event)
{
    if (g_ui_driver != nullptr)
        return g_ui_driver->wait(seconds, false, any_event);
    if (g_system_interface != nullptr)
        (void)g_system_interface->waitForEvent(seconds, -1);
    return g_quit;
}

// The predefined name, or the same text before the names exist.
TQNameRef ShellName()
{
    return kTQShellName != nullptr ? kTQShellName : TQNAME("shell");
}

void RecordSystemErrors(const char *what)
{
    int t_errno = errno;
    if (TQExecErrors == nullptr)
        return;
    TQExecErrors->addWithCString(kTQExecErrorSystemCallFailed, 0, 0, what);
    TQExecErrors->addWithNumber(kTQExecErrorSystemErrorNumber, 0, 0, uint32_t(t_errno));
    TQExecErrors->addWithCString(kTQExecErrorSystemErrorText, 0, 0, strerror(t_errno));
}

// The exit codes of the children reaped last, so that a caller can learn its
// child's code after the table entry has gone.
struct ExitRecord
{
    int32_t pid;
    int32_t status;
};
ExitRecord s_recent_exits[16] = {};
uindex_t s_next_exit = 0;

void RememberExit(int32_t pid, int32_t status)
{
    s_recent_exits[s_next_exit] = ExitRecord{pid, status};
    s_next_exit = (s_next_exit + 1) % 16;
}

bool ExitStatusOf(int32_t pid, int32_t &r_status)
{
    for (const ExitRecord &t_record : s_recent_exits)
        if (t_record.pid == pid && pid > 0)
        {
            r_status = t_record.status;
            return true;
        }
    return false;
}

void RunTermWork()
{
    const TQEngineObjectSeam &t_objects = TQEngineGetObjectSeam();
    TQNameRef t_request = kTQShutDownRequestName != nullptr ? kTQShutDownRequestName : TQNAME("shutDownRequest");
    TQMessageStatus t_status = t_objects.send(nullptr, t_request, nullptr);
    if (t_status == kTQMessageStatusHandled)
        return;
    // A handler that passed the request lets the program end normally,
    // whether the object layer answers "passed" or "not handled" with the
    // passed flag.
    if (t_status == kTQMessageStatusPassed || (t_status == kTQMessageStatusNotHandled && TQHandlerPassed))
    {
        t_objects.send(nullptr, kTQShutDownName != nullptr ? kTQShutDownName : TQNAME("shutDown"), nullptr);
        g_quit = true;
        return;
    }
    ExitOnSignal(SIGTERM);
}

void RunChildWork()
{
    // Each listed player's own child is reaped without blocking, so that
    // the children of the process table keep their exit codes.
    (void)TQPlayerListReapChildren();
    if (g_system_interface != nullptr)
        g_system_interface->checkProcesses();
}

}  // namespace

// Starts the program of the words (searched on the PATH) and appends its
// table entry. False, with no entry and no child left, when it cannot start.
bool TQPosixStartChild(TQSystemInterface &system, TQNameRef name, char **t_words, uint32_t mode)
{
    bool t_reads = mode == kTQOpenModeRead || mode == kTQOpenModeUpdate;
    bool t_writes = mode == kTQOpenModeAppend || mode == kTQOpenModeWrite || mode == kTQOpenModeUpdate;
    int t_output_pipe[2] = {-1, -1};
    int t_input_pipe[2] = {-1, -1};
    // Tells the engine whether the exec failed: it closes on a successful
    // exec, or carries the child's errno.
    int t_exec_pipe[2] = {-1, -1};
    // Streams the child does not use lead nowhere, so that the next file it
    // opens does not become its standard output.
    int t_null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if ((t_reads && !MakePipe(t_output_pipe)) || (t_writes && !MakePipe(t_input_pipe)) || !MakePipe(t_exec_pipe) ||
        t_null < 0)
    {
        for (int *t_fd : {&t_output_pipe[0], &t_output_pipe[1], &t_input_pipe[0], &t_input_pipe[1], &t_exec_pipe[0],
                          &t_exec_pipe[1], &t_null})
            CloseDescriptor(*t_fd);
        return false;
    }

    pid_t t_pid = fork();
    if (t_pid == 0)
    {
        int t_out = t_reads ? t_output_pipe[1] : t_null;
        int t_in = t_writes ? t_input_pipe[0] : t_null;
        if (dup2(t_in, 0) < 0 || dup2(t_out, 1) < 0 || dup2(t_out, 2) < 0)
            _exit(255);
        execvp(t_words[0], t_words);
        int t_errno = errno;
        ssize_t t_ignored = write(t_exec_pipe[1], &t_errno, sizeof(t_errno));
        (void)t_ignored;
        _exit(255);
    }

    CloseDescriptor(t_null);
    CloseDescriptor(t_output_pipe[1]);
    CloseDescriptor(t_input_pipe[0]);
    CloseDescriptor(t_exec_pipe[1]);

    bool t_exec_failed = t_pid < 0;
    if (t_pid > 0)
    {
        int t_errno = 0;
        ssize_t t_count;
        do
            t_count = read(t_exec_pipe[0], &t_errno, sizeof(t_errno));
        while (t_count < 0 && errno == EINTR);
        t_exec_failed = t_count > 0;
        if (t_exec_failed)
            waitpid(t_pid, nullptr, 0);
    }
    CloseDescriptor(t_exec_pipe[0]);
    if (t_exec_failed)
    {
        CloseDescriptor(t_output_pipe[0]);
        CloseDescriptor(t_input_pipe[1]);
        return false;
    }

    TQFileHandle *t_input = nullptr;
    TQFileHandle *t_output = nullptr;
    if (t_reads)
    {
        SetNonBlocking(t_output_pipe[0]);
        t_input = system.openStdFile(t_output_pipe[0], kTQSystemOpenModeRead);
        if (t_input == nullptr)
            CloseDescriptor(t_output_pipe[0]);
    }
    if (t_writes)
    {
        t_output = system.openStdFile(t_input_pipe[1], kTQSystemOpenModeWrite);
        if (t_output == nullptr)
            CloseDescriptor(t_input_pipe[1]);
    }
    if ((t_reads && t_input == nullptr) || (t_writes && t_output == nullptr) ||
        !TQProcessTableAdd(name, mode, 1, t_output, t_input, int32_t(t_pid)))
    {
        TQFileHandleClose(t_input);
        TQFileHandleClose(t_output);
        ::kill(t_pid, SIGKILL);
        waitpid(t_pid, nullptr, 0);
        return false;
    }
    system.checkProcesses();
    return true;
}

// ---- the players' share of SIGCHLD ----

bool TQPlayerListReapChildren()
{
    if (TQPlayerListFirst() == nullptr)
    {
        TQPlatformPlayerDestroyRecentWindow();
        return false;
    }
    // A player whose child ended may leave the list (and be deleted) while
    // it is told: the walk starts over after each one.
    bool t_any = false;
    bool t_again = true;
    while (t_again)
    {
        t_again = false;
        for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
        {
            int32_t t_pid = t_player->getProcessId();
            if (t_pid <= 0 || waitpid(pid_t(t_pid), nullptr, WNOHANG) != pid_t(t_pid))
                continue;
            TQPlayerChildEnded(t_player);
            t_any = t_again = true;
            break;
        }
    }
    return t_any;
}

// ---- signals ----

void TQPosixInstallSignalHandlers()
{
    if (s_signal_pipe[0] < 0 && MakePipe(s_signal_pipe))
    {
        SetNonBlocking(s_signal_pipe[0]);
        SetNonBlocking(s_signal_pipe[1]);
    }

    char *t_path = nullptr;
    if (g_engine_path != nullptr && ToSys(g_engine_path, t_path))
    {
        int t_length = snprintf(s_fatal_prefix, sizeof(s_fatal_prefix), "%s exiting on signal ", t_path);
        if (t_length > 0 && size_t(t_length) < sizeof(s_fatal_prefix))
            s_fatal_prefix_length = size_t(t_length);
        else
            s_fatal_prefix_length = strlen(s_fatal_prefix);
        TQMemoryDeallocate(t_path);
    }

    struct sigaction t_action;
    memset(&t_action, 0, sizeof(t_action));
    t_action.sa_handler = HandleSignal;
    t_action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&t_action.sa_mask);
    for (int t_signal : kHandledSignals)
        sigaction(t_signal, &t_action, nullptr);
}

int TQPosixSignalWorkDescriptor()
{
    return s_signal_pipe[0];
}

void TQPosixRunSignalWork()
{
    if (s_signal_pipe[0] < 0)
        return;
    bool t_term = false;
    bool t_child = false;
    char t_kinds[64];
    for (;;)
    {
        ssize_t t_count = read(s_signal_pipe[0], t_kinds, sizeof(t_kinds));
        if (t_count < 0 && errno == EINTR)
            continue;
        if (t_count <= 0)
            break;
        for (ssize_t i = 0; i < t_count; i++)
        {
            t_term = t_term || t_kinds[i] == 'T';
            t_child = t_child || t_kinds[i] == 'C';
        }
    }
    if (t_child)
        RunChildWork();
    if (t_term)
        RunTermWork();
}

// ---- processes ----

bool TQPosixSystemInterface::startProcess(TQNameRef name, TQStringRef document, uint32_t mode, bool elevated)
{
    bool t_reads = mode == kTQOpenModeRead || mode == kTQOpenModeUpdate;
    bool t_writes = mode == kTQOpenModeAppend || mode == kTQOpenModeWrite || mode == kTQOpenModeUpdate;

    char *t_command = nullptr;
    if (!ToSys(TQNameGetString(name), t_command))
        return false;

    if (elevated)
    {
        int32_t t_pid = 0;
        int t_read = -1, t_write = -1;
        bool t_started = TQPosixElevatedStart(t_command, t_pid, t_read, t_write);
        TQMemoryDeallocate(t_command);
        if (!t_started)
            return false;
        TQFileHandle *t_input = t_reads ? openStdFile(t_read, kTQSystemOpenModeRead) : nullptr;
        TQFileHandle *t_output = t_writes ? openStdFile(t_write, kTQSystemOpenModeWrite) : nullptr;
        if (!t_reads)
            CloseDescriptor(t_read);
        if (!t_writes)
            CloseDescriptor(t_write);
        return TQProcessTableAdd(name, mode, 1, t_output, t_input, t_pid);
    }

    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls may run.
    char **t_words = nullptr;
    uindex_t t_word_count = 0;
    bool t_ok;
    if (document != nullptr && !TQStringIsEmpty(document))
    {
        char *t_document = nullptr;
        t_ok = ToSys(document, t_document) && TQMemoryAllocate(3 * sizeof(char *), t_words);
        if (t_ok)
        {
            t_words[0] = t_command;
            t_words[1] = t_document;
            t_words[2] = nullptr;
            t_word_count = 2;
            t_command = nullptr;
        }
        else
            TQMemoryDeallocate(t_document);
    }
    else
        t_ok = TQPosixSplitCommandLine(t_command, t_words, t_word_count);
    TQMemoryDeallocate(t_command);
    if (!t_ok || t_word_count == 0)
    {
        TQCStringArrayFree(t_words, t_word_count);
        return false;
    }

    bool t_started = TQPosixStartChild(*this, name, t_words, mode);
    TQCStringArrayFree(t_words, t_word_count);
    return t_started;
}

void TQPosixSystemInterface::checkProcesses()
{
    for (uindex_t i = 0; i < g_process_count; i++)
    {
        TQFileTableEntry &t_entry = g_processes[i];
        if (t_entry.pid <= 0)
            continue;
        int t_status = 0;
        if (waitpid(pid_t(t_entry.pid), &t_status, WNOHANG) != t_entry.pid)
            continue;
        if (t_entry.input != nullptr)
        {
            // What the child wrote last is still to be read.
            FILE *t_stream = static_cast<FILE *>(t_entry.input->getNativeHandle());
            if (t_stream != nullptr)
                clearerr(t_stream);
        }
        RememberExit(t_entry.pid, (t_status >> 8) & 0xFF);
        t_entry.pid = 0;
        t_entry.status = (t_status >> 8) & 0xFF;
    }
}

void TQPosixSystemInterface::closeProcess(uindex_t index)
{
    if (index >= g_process_count)
        return;
    TQFileTableEntry &t_entry = g_processes[index];
    TQFileHandleClose(t_entry.input);
    TQFileHandleClose(t_entry.output);
    t_entry.mode = kTQOpenModeNeither;
}

int32_t TQPosixSystemInterface::kill(int32_t pid, int32_t signal)
{
    return ::kill(pid_t(pid), signal);
}

void TQPosixSystemInterface::killAll()
{
    // The children are waited for here; the handler must not reap them first.
    signal(SIGCHLD, SIG_DFL);
    while (g_process_count > 0)
    {
        TQFileTableEntry &t_entry = g_processes[g_process_count - 1];
        g_process_count--;
        bool t_piped = t_entry.input != nullptr || t_entry.output != nullptr;
        TQFileHandleClose(t_entry.input);
        TQFileHandleClose(t_entry.output);
        if (t_entry.pid > 0 && t_piped)
        {
            ::kill(pid_t(t_entry.pid), SIGKILL);
            waitpid(pid_t(t_entry.pid), nullptr, 0);
        }
        TQValueRelease(t_entry.name);
        t_entry.name = nullptr;
        TQValueRelease(t_entry.look_ahead);
        t_entry.look_ahead = nullptr;
    }
}

// ---- the shell ----

bool TQPosixSystemInterface::shell(TQStringRef command, TQDataRef &r_output, int32_t &r_status)
{
    TQProcessTableReap();

    char *t_shell = nullptr;
    char *t_command = nullptr;
    TQStringRef t_shell_command = g_shellcommand != nullptr ? g_shellcommand : kTQEmptyString;
    if (TQStringIsEmpty(t_shell_command) || !ToSys(t_shell_command, t_shell))
        return false;
    if (!ToSys(command, t_command))
    {
        TQMemoryDeallocate(t_shell);
        return false;
    }

    int t_in[2] = {-1, -1};
    int t_out[2] = {-1, -1};
    if (!MakePipe(t_in) || !MakePipe(t_out))
    {
        RecordSystemErrors("pipe");
        for (int *t_fd : {&t_in[0], &t_in[1], &t_out[0], &t_out[1]})
            CloseDescriptor(*t_fd);
        TQMemoryDeallocate(t_shell);
        TQMemoryDeallocate(t_command);
        return false;
    }

    if (!TQProcessTableAdd(ShellName(), 1, 1, nullptr, nullptr, -1))
    {
        for (int *t_fd : {&t_in[0], &t_in[1], &t_out[0], &t_out[1]})
            CloseDescriptor(*t_fd);
        TQMemoryDeallocate(t_shell);
        TQMemoryDeallocate(t_command);
        return false;
    }
    uindex_t t_index = g_process_count - 1;

    char t_dash_s[] = "-s";
    char *t_arguments[] = {t_shell, t_dash_s, nullptr};
    pid_t t_pid = fork();
    if (t_pid == 0)
    {
        if (dup2(t_in[0], 0) < 0 || dup2(t_out[1], 1) < 0 || dup2(t_out[1], 2) < 0)
            _exit(255);
        execvp(t_shell, t_arguments);
        _exit(255);
    }
    TQMemoryDeallocate(t_shell);
    if (t_pid < 0)
    {
        RecordSystemErrors("fork");
        for (int *t_fd : {&t_in[0], &t_in[1], &t_out[0], &t_out[1]})
            CloseDescriptor(*t_fd);
        TQMemoryDeallocate(t_command);
        g_processes[t_index].pid = 0;
        return false;
    }
    g_processes[t_index].pid = int32_t(t_pid);
    checkProcesses();

    CloseDescriptor(t_in[0]);
    WriteAll(t_in[1], t_command, strlen(t_command));
    WriteAll(t_in[1], "\n", 1);
    TQMemoryDeallocate(t_command);
    CloseDescriptor(t_in[1]);
    CloseDescriptor(t_out[1]);
    SetNonBlocking(t_out[0]);

    uint8_t *t_buffer = nullptr;
    size_t t_size = 0;
    size_t t_total = 0;
    bool t_quit = false;
    g_posix_engine_state.synchronous_read_descriptor = t_out[0];
    for (;;)
    {
        int t_ready = 0;
        if (ioctl(t_out[0], FIONREAD, &t_ready) < 0 || t_ready < 0)
            t_ready = 0;
        size_t t_want = size_t(t_ready) + 16384;
        if (t_total + t_want > t_size)
        {
            size_t t_new_size = t_size + size_t(t_ready) + 16385;
            uint8_t *t_grown = nullptr;
            if (!TQMemoryReallocate(t_buffer, t_new_size, t_grown))
            {
                t_quit = true;
                break;
            }
            memset(t_grown + t_size, 0, t_new_size - t_size);
            t_buffer = t_grown;
            t_size = t_new_size;
        }
        errno = 0;
        ssize_t t_count = read(t_out[0], t_buffer + t_total, t_want);
        if (t_count > 0)
        {
            t_total += size_t(t_count);
            continue;
        }
        if (t_count < 0 && (errno == EINTR || errno == EAGAIN))
        {
            if (WaitAWhile(0.25, true))
            {
                t_quit = true;
                break;
            }
            continue;
        }
        break;
    }
    g_posix_engine_state.synchronous_read_descriptor = -1;
    CloseDescriptor(t_out[0]);

    bool t_made = TQDataCreateWithBytes(t_buffer, uindex_t(t_total), r_output);
    TQMemoryDeallocate(t_buffer);
    if (t_quit)
    {
        if (TQExecErrors != nullptr)
            TQExecErrors->addCode(kTQExecErrorProcessWaitAborted, 0, 0);
        ::kill(t_pid, SIGKILL);
        r_status = -1;
        return t_made;
    }
    if (!t_made)
    {
        ::kill(t_pid, SIGKILL);
        return false;
    }

    // The end of the output comes a moment before the child can be reaped:
    // short pauses at first so that a quick command does not pay a whole
    // twentieth of a second, within the same one-second bound.
    checkProcesses();
    double t_deadline = getCurrentTime() + 20 * 0.05;
    double t_pause = 0.001;
    while (!ExitStatusOf(int32_t(t_pid), r_status))
    {
        if (getCurrentTime() >= t_deadline)
        {
            for (uindex_t i = 0; i < g_process_count; i++)
                if (g_processes[i].pid == int32_t(t_pid))
                    g_processes[i].status = -1;
            ::kill(t_pid, SIGKILL);
            r_status = -1;
            return true;
        }
        if (WaitAWhile(t_pause, false))
        {
            ::kill(t_pid, SIGKILL);
            TQValueRelease(r_output);
            r_output = nullptr;
            return false;
        }
        t_pause = t_pause * 2 < 0.05 ? t_pause * 2 : 0.05;
        checkProcesses();
    }
    return true;
}
