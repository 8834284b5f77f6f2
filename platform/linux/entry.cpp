#include "platform/linux/entry.h"

#include "engine/exec/system-environment.h"
#include "engine/boot/engine-life.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/system.h"
#include "platform/linux/elevated-process.h"
#include "platform/linux/posix-system.h"
#include "platform/linux/seams.h"
#include "script-vm/script-vm.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <new>

namespace
{

[[noreturn]] void Fatal(const char *line)
{
    std::fputs(line, stderr);
    std::exit(-1);
}

// count engine strings, plus a null element when terminated; null when the
// array cannot be allocated. An element that cannot be converted becomes
// the empty string.
TQStringRef *MakeStringArray(char **strings, int count, bool terminated)
{
    TQStringRef *t_array = new (std::nothrow) TQStringRef[count + (terminated ? 1 : 0)];
    if (t_array == nullptr)
        return nullptr;
    for (int i = 0; i < count; i++)
        if (!TQStringCreateWithSysString(strings[i], t_array[i]))
            t_array[i] = TQValueRetain(kTQEmptyString);
    if (terminated)
        t_array[count] = nullptr;
    return t_array;
}

void ReleaseStringArray(TQStringRef *array, int count)
{
    if (array == nullptr)
        return;
    for (int i = 0; i < count; i++)
        if (array[i] != nullptr)
            TQValueRelease(array[i]);
    delete[] array;
}

// The text of the script's result, as the start-up failure line shows it.
bool CopyResultText(TQValueRef value, TQStringRef &r_text)
{
    if (value == nullptr)
        return TQStringCopy(kTQEmptyString, r_text);
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeString:
        return TQStringCopy(static_cast<TQStringRef>(value), r_text);
    case kTQValueTypeCodeName:
        return TQStringCopy(TQNameGetString(static_cast<TQNameRef>(value)), r_text);
    default:
        return TQValueCopyDescription(value, r_text);
    }
}

[[noreturn]] void ReportStartupFailure()
{
    if (TQresult == nullptr)
        Fatal("Fatal: unknown startup error\n");
    TQStringRef t_text;
    char *t_sys = nullptr;
    uindex_t t_length;
    if (CopyResultText(TQresult->isUndefined() ? nullptr : TQresult->getValue(), t_text))
    {
        if (!TQStringConvertToSysString(t_text, t_sys, t_length))
            t_sys = nullptr;
        TQValueRelease(t_text);
    }
    std::fprintf(stderr, "Startup error - %s\n", t_sys != nullptr ? t_sys : "");
    TQMemoryDeallocate(t_sys);
    std::exit(-1);
}

// The system interface reads its own copy of these settings.
void ShareSettingsWithSystemInterface()
{
    g_posix_engine_state.headless = g_no_ui;
    g_posix_engine_state.memory_map = g_memory_map;
    if (g_posix_engine_state.command_path == nullptr && g_engine_path != nullptr)
        g_posix_engine_state.command_path = TQValueRetain(g_engine_path);
}

// Freeing what the run still holds at exit was a sixth of a short script's
// whole run, and the system takes the memory back at once. Under the
// address sanitizer everything is still freed, so that the release paths
// stay checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReleaseMemoryAtExit = true;
#else
constexpr bool kReleaseMemoryAtExit = false;
#endif

// Alive until the process ends.
TQStringRef *s_arguments = nullptr;
TQStringRef *s_environment = nullptr;

}  // namespace

int TQPlatformMain(int argc, char **argv, char **envp)
{
    TQPlatformRegisterSeams();
    std::setlocale(LC_ALL, "");
    // Scripts write numbers with "." whatever the user's language: the C
    // library's number conversions must not take a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    g_system_charset = TQCStringDuplicate(nl_langinfo(CODESET));

    if (!TQFoundationInitialize())
        Fatal("Fatal: initialization failed\n");
    if (!TQSInitialize())
        Fatal("Fatal: platform initialization failed\n");
    if (!TQPlatformBuiltinModulesRegistered() || !TQScriptInitialize())
        Fatal("Fatal: script initialization failed\n");
    // Extension code's file natives obey secure mode.
    TQScriptSetDiskAccessCheck(TQSecurityCanAccessDisk);

    if (!TQSystemCreate())
        Fatal("Fatal: platform initialization failed\n");
    // GLib comes with the UI driver (TQLinuxUIDriverCreate): a run without
    // windows never needs it.

    int t_env_count = 0;
    if (envp != nullptr)
        while (envp[t_env_count] != nullptr)
            t_env_count++;
    s_arguments = MakeStringArray(argv, argc, false);
    s_environment = MakeStringArray(envp, t_env_count, true);

    if (argc == 3 && std::strcmp(argv[1], "-elevated-slave") == 0)
    {
        // Becomes the command, or ends with -1.
        int32_t t_status = TQPosixElevatedSlave(argv[2]);
        ReleaseStringArray(s_arguments, argc);
        ReleaseStringArray(s_environment, t_env_count);
        return t_status;
    }

    TQEngineStartupArgs t_args = {argc, s_arguments, s_environment, nullptr, 0};
    if (s_arguments == nullptr || s_environment == nullptr || !TQEngineInitialize(t_args))
        ReportStartupFailure();

    ShareSettingsWithSystemInterface();
    while (!g_quit)
        TQEngineRunLoopIteration();

    int32_t t_status = TQEngineClose(kReleaseMemoryAtExit);
    if (kReleaseMemoryAtExit)
    {
        TQScriptFinalize();
        TQFoundationFinalize();
    }
    std::exit(t_status);
}
