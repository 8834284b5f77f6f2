// The Windows program's entry. Engine initialisation runs on a start-up fiber
// and the main loop on loop fibers, so that a script that changes
// "stacklimit" gets a machine stack of that size: the loop fiber ends after
// the iteration that changed it, and the main fiber starts one of the new
// size. The main fiber only creates, switches and deletes fibers.
#if defined(_WIN32)

#include "platform/windows/entry.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <cstring>
#include <string>
#include <vector>

#include <ole2.h>
#include <msctf.h>

#include "engine/boot/engine-life.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/system-environment.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/secure-mode.h"
#include "foundation/foundation.h"
#include "foundation/windows/system-windows.h"
#include "foundation/system.h"
#include "platform/windows/command-line.h"
#include "platform/windows/instance-relay.h"
#include "platform/windows/seams.h"
#include "platform/windows/win32-elevated.h"
#include "script-vm/script-vm.h"

namespace
{

constexpr uint32_t kFiberCommit = 65536;
constexpr uint32_t kSmallestLoopStack = 65536;
constexpr uint32_t kLoopStackStep = 1048576;

// Its first four fields are the engine's start-up arguments.
struct TQWin32StartupRecord
{
    int32_t argc;
    TQStringRef *argv;
    TQStringRef *envp;
    void *callback;
    bool result;
};

HINSTANCE s_instance = nullptr;
void *s_main_fiber = nullptr;

void WINAPI TQWin32StartupFiber(void *context)
{
    TQWin32StartupRecord &t_record = *static_cast<TQWin32StartupRecord *>(context);
    TQEngineStartupArgs t_args = {t_record.argc, t_record.argv, t_record.envp, nullptr, 0};
    t_record.result = TQEngineInitialize(t_args);
    SwitchToFiber(s_main_fiber);
}

void WINAPI TQWin32LoopFiber(void *)
{
    while (!g_quit)
    {
        (void)TQEngineRunLoopIteration();
        if (g_stacklimit != g_effective_stacklimit)
            break;
    }
    SwitchToFiber(s_main_fiber);
}

void *MakeLoopFiber(uint32_t size, void *)
{
    return CreateFiberEx(kFiberCommit, size, 0, TQWin32LoopFiber, nullptr);
}

// The text in the system code page, as standard error takes it.
std::string SystemCodePage(TQStringRef string)
{
    std::wstring t_wide = TQWin32WideFromString(string);
    int t_bytes = WideCharToMultiByte(CP_ACP, 0, t_wide.data(), int(t_wide.size()), nullptr, 0, nullptr, nullptr);
    std::string t_text(size_t(t_bytes > 0 ? t_bytes : 0), '\0');
    if (t_bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, t_wide.data(), int(t_wide.size()), t_text.data(), t_bytes, nullptr, nullptr);
    return t_text;
}

// False when the box cannot be shown (no desktop), so that the failure is
// not hidden. The system answers 0 then, wine also -1.
bool ShowBox(TQStringRef title, TQStringRef message)
{
    return MessageBoxW(nullptr, TQWin32WideFromString(message).c_str(), TQWin32WideFromString(title).c_str(),
                       MB_OK) > 0;
}

[[noreturn]] void TQWin32ReportStartupFailure()
{
    TQStringRef t_title = nullptr, t_message = nullptr;
    if (!TQModeGetStartupErrorText(t_title, t_message))
    {
        t_title = TQValueRetain(TQSTR("Initialization Error"));
        t_message = TQValueRetain(TQSTR("unknown reason"));
    }
    if (g_no_ui || !ShowBox(t_title, t_message))
    {
        std::fprintf(stderr, "ERROR: %s: %s\n", SystemCodePage(t_title).c_str(), SystemCodePage(t_message).c_str());
        std::fflush(stderr);
    }
    ExitProcess(UINT(-1));
}

void AttachToParentConsole()
{
    HMODULE t_kernel = GetModuleHandleW(L"kernel32.dll");
    if (t_kernel == nullptr)
        return;
    typedef BOOL(WINAPI * AttachConsoleProc)(DWORD);
    AttachConsoleProc t_attach =
        reinterpret_cast<AttachConsoleProc>(reinterpret_cast<void (*)()>(GetProcAddress(t_kernel, "AttachConsole")));
    if (t_attach != nullptr)
        (void)t_attach(ATTACH_PARENT_PROCESS);
}

// Strings of the engine, null-terminated when asked; an element that cannot
// be made is the empty string.
std::vector<TQStringRef> MakeStrings(const std::vector<std::wstring> &texts, bool terminated)
{
    std::vector<TQStringRef> t_strings;
    for (const std::wstring &t_text : texts)
    {
        TQStringRef t_string = nullptr;
        if (!TQWin32StringFromWide(t_text.data(), t_text.size(), t_string))
            t_string = TQValueRetain(kTQEmptyString);
        t_strings.push_back(t_string);
    }
    if (terminated)
        t_strings.push_back(nullptr);
    return t_strings;
}

void ReleaseStrings(std::vector<TQStringRef> &strings)
{
    for (TQStringRef t_string : strings)
        if (t_string != nullptr)
            TQValueRelease(t_string);
    strings.clear();
}

std::vector<std::wstring> EnvironmentEntries()
{
    std::vector<std::wstring> t_entries;
    wchar_t *t_block = GetEnvironmentStringsW();
    if (t_block == nullptr)
        return t_entries;
    for (const wchar_t *t_entry = t_block; *t_entry != L'\0'; t_entry += wcslen(t_entry) + 1)
        t_entries.emplace_back(t_entry);
    FreeEnvironmentStringsW(t_block);
    return t_entries;
}

// Alive until the process ends: the engine keeps pointers into them.
std::vector<TQStringRef> s_arguments;
std::vector<TQStringRef> s_environment;

}  // namespace

HINSTANCE TQWin32ModuleInstance()
{
    return s_instance;
}

bool TQWin32IsElevatedCommandLine(const char *narrow_command_line)
{
    return narrow_command_line != nullptr && strlen(narrow_command_line) == 23 &&
           strncmp(narrow_command_line, "-elevated-slave", 15) == 0;
}

bool TQWin32MakeLoopFiber(uint32_t requested, void *(*make_fiber)(uint32_t size, void *context), void *context,
                          void *&r_fiber, uint32_t &r_requested)
{
    uint32_t t_size = requested;
    for (;;)
    {
        void *t_fiber = make_fiber(t_size, context);
        if (t_fiber != nullptr)
        {
            r_fiber = t_fiber;
            r_requested = t_size;
            return true;
        }
        if (t_size < kLoopStackStep)
        {
            r_requested = t_size;
            return false;
        }
        t_size -= kLoopStackStep;
    }
}

int TQWin32Main(HINSTANCE instance, const char *narrow_command_line)
{
    // The elevated copy runs a command for its parent and nothing else.
    if (TQWin32IsElevatedCommandLine(narrow_command_line))
    {
        std::wstring t_line(narrow_command_line, narrow_command_line + strlen(narrow_command_line));
        return TQWin32ElevatedHelperMain(t_line.c_str());
    }

    AttachToParentConsole();
    // What scripts write reaches the standard streams as the same bytes as on
    // other systems: the C library adds no carriage returns.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetErrorMode(SEM_FAILCRITICALERRORS);
    s_instance = instance;

    std::wstring t_module_path;
    if (!TQWin32ModulePath(t_module_path))
        return -1;
    std::wstring t_command_line = TQWin32CommandLineWithSlashes(GetCommandLineW());
    std::wstring t_rest = TQWin32CommandLineAfterProgramName(t_command_line);

    TQPlatformRegisterSeams();
    if (!TQFoundationInitialize() || !TQSInitialize() || !TQPlatformBuiltinModulesRegistered() ||
        !TQScriptInitialize())
        return -1;
    // Extension code's file natives obey secure mode.
    TQScriptSetDiskAccessCheck(TQSecurityCanAccessDisk);
    if (!TQSystemCreate())
        return -1;

    // A running copy is handed this text by the relay.
    TQWin32RelaySetCommandLine(t_rest);

    std::vector<std::wstring> t_argument_texts;
    if (!TQWin32CommandLineArguments(t_module_path, t_command_line, t_argument_texts))
        return -1;
    s_arguments = MakeStrings(t_argument_texts, false);
    s_environment = MakeStrings(EnvironmentEntries(), true);

    // Best effort, both.
    (void)OleInitialize(nullptr);
    ITfThreadMgr *t_text_services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TF_ThreadMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ITfThreadMgr,
                                reinterpret_cast<void **>(&t_text_services))))
        t_text_services = nullptr;

    s_main_fiber = ConvertThreadToFiber(nullptr);
    if (s_main_fiber == nullptr)
        return -1;

    TQWin32StartupRecord t_record = {int32_t(s_arguments.size()), s_arguments.data(), s_environment.data(), nullptr,
                                     false};
    void *t_startup = CreateFiberEx(kFiberCommit, g_effective_stacklimit, 0, TQWin32StartupFiber, &t_record);
    if (t_startup == nullptr)
        return -1;
    SwitchToFiber(t_startup);
    DeleteFiber(t_startup);
    if (!t_record.result)
        TQWin32ReportStartupFailure();

    while (!g_quit)
    {
        uint32_t t_requested = g_stacklimit < kSmallestLoopStack ? kSmallestLoopStack : g_stacklimit;
        void *t_loop = nullptr;
        bool t_made = TQWin32MakeLoopFiber(t_requested, MakeLoopFiber, nullptr, t_loop, t_requested);
        g_stacklimit = t_requested;
        if (!t_made)
            return -1;
        g_effective_stacklimit = t_requested;
        uint32_t t_room = g_effective_stacklimit - kSmallestLoopStack;
        if (t_room < g_recursionlimit)
            g_recursionlimit = t_room;
        SwitchToFiber(t_loop);
        DeleteFiber(t_loop);
    }

    volatile char t_stack_mark = 0;
    g_stack_base = reinterpret_cast<uintptr_t>(&t_stack_mark);
    int32_t t_status = TQEngineClose();
    // Values go before the foundation that made them.
    ReleaseStrings(s_arguments);
    ReleaseStrings(s_environment);
    TQScriptFinalize();
    TQFoundationFinalize();
    if (t_text_services != nullptr)
        t_text_services->Release();
    return t_status;
}

#endif
