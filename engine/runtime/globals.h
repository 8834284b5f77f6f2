// The engine's process-wide state and its start values.
//
// Everything here belongs to the main thread. Signal handlers touch only the
// interrupt-received flag.
#pragma once

#include "engine/runtime/c-text.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/locale.h"
#include "foundation/value.h"

#include <csignal>
#include <cstdint>

class TQSystemInterface;
class TQObjectHandle;

// Bits of g_pending_actions.
constexpr uint32_t kTQPendingActionWindowUpdates = 1u << 0;
constexpr uint32_t kTQPendingActionDeletedObjects = 1u << 2;

// Every restriction of secure mode at once ("-f", "TQNOFILES").
constexpr uint32_t kTQSecureModeAllRestrictions = 2047;

// ---- Engine state ----

extern bool g_quit;
extern int32_t g_exit_status;
// The machine-stack position the recursion guard measures from.
extern uintptr_t g_stack_base;
// The recursion guard is off while a debugger message runs (the debugger's
// own handlers may sit deep below the interrupted ones).
extern bool g_recursion_check;
// True when the guard is on and the machine stack has grown more than the
// recursion limit away from the base: the handler must not run
// (kTQExecErrorRecursionTooDeep).
[[nodiscard]] bool TQEngineRecursionLimitExceeded();
// The limit the guard applies: "recursionlimit", held below the thread's
// machine stack less the room the frames between two checks may take, so a
// limit set too high still ends runaway recursion with an error rather than
// a crash. The property itself keeps what was set.
[[nodiscard]] uintptr_t TQEngineEffectiveRecursionLimit();
// Bytes between two machine-stack positions, whichever way the stack grows;
// never wraps, however close to either end of the address space they lie.
inline uintptr_t TQEngineStackDistance(uintptr_t base, uintptr_t position)
{
    return base >= position ? base - position : position - base;
}

extern uint32_t g_platform_value;
// The C library's name of the locale's code set (new[]; set by the platform
// entry before initialisation, freed at close).
extern char *g_system_charset;
extern TQStringRef g_engine_path;
extern TQStringRef g_application_folder;
// The two "en_US" locales of the text functions.
extern TQLocaleRef g_text_locales[2];

// The system interface the platform entry made; never destroyed.
extern TQSystemInterface *g_system_interface;

// Command line.
extern char *g_display_name;  // new[]; null when none
extern int32_t g_visual_id;
extern bool g_no_ui;
extern bool g_secure_mode;
extern uint32_t g_secure_mode_mask;
extern bool g_memory_map;
extern bool g_no_pixmaps;  // "screennopixmaps"
extern bool g_xft;
extern bool g_shared_memory_off;
extern bool g_shared_memory_on;
// Every argument that became a "$n" variable (retained).
extern TQStringRef *g_script_arguments;
extern uindex_t g_script_argument_count;

// Environment and command, filled at open.
extern TQArrayRef g_environment;  // null when none
extern TQStringRef g_command_name;
extern TQArrayRef g_command_arguments;

extern uint32_t g_pending_actions;
extern volatile sig_atomic_t g_interrupt_received;
extern uint16_t g_iconified_stack_count;
extern uint16_t g_open_socket_count;
extern uint16_t g_open_file_count;
// Seconds the run loop waits at most.
extern double g_maximum_wait;

extern TQUIDriver *g_ui_driver;
// Asked of the UI driver at open.
extern TQPrinter *g_printer;
extern TQObjectHandle *g_default_stack;
extern TQObjectHandle *g_chosen_default_stack;

// ---- Global properties the runtime reads (named as scripts name them) ----

extern uint32_t g_idlerate;  // milliseconds; "idleticks" is this * 60 / 1000
extern uint32_t g_recursionlimit;  // bytes of machine stack
extern bool g_grid;
extern bool g_twelvehourtime;
extern uint16_t g_gridsize;
extern uint32_t g_movespeed;
extern uint32_t g_syncrate;
extern uint32_t g_doubleclickinterval;
extern uint16_t g_doubleclickdelta;
extern double g_sockettimeoutinterval;  // seconds
extern TQNameRef g_logmessage;
extern char *g_sslcertificates;  // new[]; null when empty
extern char *g_defaultnetworkinterface;  // new[]; null when empty

// ---- Life ----

// Gives every runtime global its start value, releasing what one still holds.
void TQRuntimeInitializeGlobals();
// Releases what the runtime globals hold, at engine close.
void TQRuntimeFinalizeGlobals();

// Puts a value in a global, retained, releasing the one it held; null
// empties it.
template <typename T>
void TQGlobalAssign(T *&x_global, T *value)
{
    T *t_old = x_global;
    x_global = value != nullptr ? TQValueRetain(value) : nullptr;
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

template <typename T>
void TQGlobalRelease(T *&x_global)
{
    TQGlobalAssign(x_global, static_cast<T *>(nullptr));
}

void TQGlobalReleaseHandle(TQObjectHandle *&x_handle);
// For globals made with new[].
void TQGlobalFreeCString(char *&x_cstring);

// ---- Start-up failure box (never return) ----

[[noreturn]] void TQReportLibraryLoadFailure(const char *library, const char *tried);
[[noreturn]] void TQReportSecurityLibraryLoadFailure(const char *library);
