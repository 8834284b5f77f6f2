#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/date-time.h"
#include "engine/runtime/random.h"
#include "engine/runtime/socket-poll.h"
#include "engine/runtime/regex.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/number-format.h"
#include "foundation/memory.h"
#include "foundation/name.h"

#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/system-c-library.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

bool g_quit = false;
int32_t g_exit_status = 0;
uintptr_t g_stack_base = 0;
bool g_recursion_check = true;
uint32_t g_platform_value = 0;
char *g_system_charset = nullptr;
TQStringRef g_engine_path = nullptr;
TQStringRef g_application_folder = nullptr;
TQLocaleRef g_text_locales[2] = {nullptr, nullptr};
TQSystemInterface *g_system_interface = nullptr;

char *g_display_name = nullptr;
int32_t g_visual_id = 0;
bool g_no_ui = false;
bool g_secure_mode = false;
uint32_t g_secure_mode_mask = 0;
bool g_memory_map = true;
bool g_no_pixmaps = false;
bool g_xft = true;
bool g_shared_memory_off = false;
bool g_shared_memory_on = false;
TQStringRef *g_script_arguments = nullptr;
uindex_t g_script_argument_count = 0;

TQArrayRef g_environment = nullptr;
TQStringRef g_command_name = nullptr;
TQArrayRef g_command_arguments = nullptr;

uint32_t g_pending_actions = 0;
volatile sig_atomic_t g_interrupt_received = 0;
uint16_t g_iconified_stack_count = 0;
uint16_t g_open_socket_count = 0;
uint16_t g_open_file_count = 0;
double g_maximum_wait = 60.0;

TQUIDriver *g_ui_driver = nullptr;
TQPrinter *g_printer = nullptr;
TQObjectHandle *g_default_stack = nullptr;
TQObjectHandle *g_chosen_default_stack = nullptr;


uint32_t g_idlerate;
uint32_t g_recursionlimit;
bool g_grid;
bool g_twelvehourtime;
uint16_t g_gridsize;
uint32_t g_movespeed;
uint32_t g_syncrate;
uint32_t g_doubleclickinterval;
uint16_t g_doubleclickdelta;
double g_sockettimeoutinterval;
TQNameRef g_logmessage = nullptr;
char *g_sslcertificates = nullptr;
char *g_defaultnetworkinterface = nullptr;

namespace
{

void ReleaseScriptArguments()
{
    for (uindex_t i = 0; i < g_script_argument_count; i++)
        TQValueRelease(g_script_arguments[i]);
    TQMemoryDeallocate(g_script_arguments);
    g_script_arguments = nullptr;
    g_script_argument_count = 0;
}

}  // namespace

void TQGlobalReleaseHandle(TQObjectHandle *&x_handle)
{
    if (x_handle != nullptr)
        x_handle->release();
    x_handle = nullptr;
}

void TQGlobalFreeCString(char *&x_cstring)
{
    delete[] x_cstring;
    x_cstring = nullptr;
}

void TQRuntimeInitializeGlobals()
{
    g_quit = false;
    g_exit_status = 0;
    g_pending_actions = 0;
    g_interrupt_received = 0;
    g_iconified_stack_count = 0;
    g_open_socket_count = 0;
    g_open_file_count = 0;
    g_maximum_wait = 60.0;
    TQRegexCacheReset();
    TQSocketPollReset();
    TQDateLocaleRelease(g_english_date_locale);
    g_english_date_locale = nullptr;
    if (!TQDateLocaleCreateEnglish(g_english_date_locale))
        g_english_date_locale = nullptr;

    TQGlobalFreeCString(g_display_name);
    g_visual_id = 0;
    g_no_ui = false;
    g_secure_mode = false;
    g_secure_mode_mask = 0;
    g_memory_map = true;
    g_no_pixmaps = false;
    // g_xft keeps its value: only its static start value is true.
    g_shared_memory_off = false;
    g_shared_memory_on = false;
    ReleaseScriptArguments();

    TQGlobalReleaseHandle(g_default_stack);
    TQGlobalReleaseHandle(g_chosen_default_stack);

    g_idlerate = 200;
    g_recursionlimit = 400000;
    g_grid = true;
    g_twelvehourtime = true;
    g_gridsize = 4;
    g_movespeed = 200;
    g_syncrate = 20;
    g_doubleclickinterval = 250;
    g_doubleclickdelta = 4;
    g_sockettimeoutinterval = 10.0;
    TQGlobalFreeCString(g_sslcertificates);
    TQGlobalFreeCString(g_defaultnetworkinterface);

    TQNameRef t_log = nullptr;
    // As with the predefined names, start-up goes on without it.
    (void)TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("log"), 3, t_log);
    TQGlobalRelease(g_logmessage);
    g_logmessage = t_log;
}

void TQRuntimeFinalizeGlobals()
{
    TQGlobalFreeCString(g_sslcertificates);
    TQGlobalFreeCString(g_defaultnetworkinterface);

    TQDateLocaleRelease(g_english_date_locale);
    g_english_date_locale = nullptr;

    TQGlobalRelease(g_environment);
    TQGlobalRelease(g_command_name);
    TQGlobalRelease(g_command_arguments);
    ReleaseScriptArguments();
    TQGlobalReleaseHandle(g_default_stack);
    TQGlobalReleaseHandle(g_chosen_default_stack);

    TQGlobalFreeCString(g_system_charset);
    TQGlobalFreeCString(g_display_name);
    for (TQLocaleRef &t_locale : g_text_locales)
    {
        if (t_locale != nullptr)
            TQLocaleRelease(t_locale);
        t_locale = nullptr;
    }
    TQGlobalRelease(g_engine_path);
    TQGlobalRelease(g_application_folder);
    TQGlobalRelease(g_logmessage);
}

namespace
{

// Room left below the deepest check for the frames that run before the next
// one: a handler's statements, the evaluation of its expressions and the
// library calls they make. Sanitizer frames are several times larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr uintptr_t kStackMargin = 2u * 1024u * 1024u;
#else
constexpr uintptr_t kStackMargin = 256u * 1024u;
#endif

// The calling thread's machine-stack size, once per thread; 0 when the
// system cannot say.
uintptr_t ThreadStackSize()
{
    thread_local uintptr_t t_size = 0;
    thread_local bool t_known = false;
    if (t_known)
        return t_size;
    t_known = true;
    uintptr_t t_low = 0;
    if (!TQSThreadGetStack(t_low, t_size))
        t_size = 0;
    return t_size;
}

}  // namespace

namespace
{

// The effective limit as last worked out on this thread, and the limit set by
// script it was worked out for: asked on every handler call, it is worked out
// again only when that limit changes.
struct RecursionLimitMemo
{
    bool known;
    uint32_t limit_seen;
    uintptr_t effective;
};
thread_local RecursionLimitMemo t_recursion_memo = {false, 0, 0};

[[gnu::noinline]] void WorkOutRecursionLimit()
{
    uintptr_t t_limit = g_recursionlimit;
    uintptr_t t_size = ThreadStackSize();
    uintptr_t t_usable = t_size > kStackMargin * 2 ? t_size - kStackMargin : t_size / 2;
    t_recursion_memo.effective = t_size == 0 || t_limit < t_usable ? t_limit : t_usable;
    t_recursion_memo.limit_seen = g_recursionlimit;
    t_recursion_memo.known = true;
}

}  // namespace

uintptr_t TQEngineEffectiveRecursionLimit()
{
    if (!t_recursion_memo.known || t_recursion_memo.limit_seen != g_recursionlimit)
        WorkOutRecursionLimit();
    return t_recursion_memo.effective;
}

bool TQEngineRecursionLimitExceeded()
{
    if (!g_recursion_check || g_stack_base == 0)
        return false;
    char t_marker;
    uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
    return TQEngineStackDistance(g_stack_base, t_here) > TQEngineEffectiveRecursionLimit();
}

