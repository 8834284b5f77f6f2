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
class TQDispatch;
class TQObjectHandle;
class TQVariable;
class TQErrorList;

// Bits of g_pending_actions.
constexpr uint32_t kTQPendingActionWindowUpdates = 1u << 0;
constexpr uint32_t kTQPendingActionDeletedObjects = 1u << 2;

// Every restriction of secure mode at once ("-f", "TQNOFILES").
constexpr uint32_t kTQSecureModeAllRestrictions = 2047;

// The browse tool's code, the "tool" at start.
constexpr uint32_t kTQToolBrowse = 1;

// ---- Engine state ----

extern bool g_quit;
extern int32_t g_exit_status;
// The machine-stack position the recursion guard measures from.
extern uintptr_t g_stack_base;
// The recursion guard is off while a debugger message runs (the debugger's
// own handlers may sit deep below the interrupted ones).
extern bool g_recursion_check;
// True when the guard is on and the machine stack has grown more than the
// recursion limit away from the base: the handler must not run (execution
// error 2).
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
// True on a little-endian host; readers of big-endian formats test it before
// swapping bytes.
extern bool g_little_endian_host;
// "true" and "false" as spans.
extern TQCharSpan g_true_span;
extern TQCharSpan g_false_span;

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
extern TQDispatch *g_dispatch;
extern TQObjectHandle *g_default_stack;
extern TQObjectHandle *g_chosen_default_stack;

// The script's result and its siblings; exist from open to close.
extern TQVariable *TQresult;  // "TQresult"
extern TQVariable *g_urlresult_variable;  // "TQurlresult"
extern TQVariable *g_dialogdata_variable;  // "TQdialogdata"
extern TQErrorList *TQParseErrors;
extern TQErrorList *TQExecErrors;

// ---- Global properties (named as scripts name them) ----

constexpr uint32_t kTQBackdropNone = 0;
constexpr uint32_t kTQBackdropColor = 1;
constexpr uint32_t kTQBackdropPattern = 2;

// The window behind every stack: none, a colour or a pattern.
struct TQBackdropValue
{
    uint32_t kind;
    // A colour's name (retained, or null).
    TQStringRef name;
    // A pattern's image id as stored: built-in patterns 1-164 offset by 136.
    uint32_t pattern;
    TQColor color;
};

// Set and released by the interface layer at open and close.
extern uint32_t g_icon;
extern TQBackdropValue g_backdrop;
extern uint32_t g_statusicon;
extern TQStringRef g_iconmenu;
extern TQStringRef g_statusiconmenu;
extern TQStringRef g_statusicontooltip;

extern uint32_t g_idlerate;  // milliseconds; "idleticks" is this * 60 / 1000
extern uint32_t g_recursionlimit;  // bytes of machine stack
extern uint32_t g_qtidlerate;
extern bool g_allowinlineinput;
extern bool g_usermodify;
extern bool g_textarrows;
extern bool g_navigationarrows;
extern bool g_powerkeys;
extern bool g_blindtyping;
extern bool g_grid;
extern bool g_twelvehourtime;
extern bool g_allowinterrupts;
extern bool g_proportionalthumbs;
extern bool g_activatepalettes;
extern bool g_pointerfocus;
extern bool g_raisepalettes;
extern bool g_raisemenus;
extern bool g_dontuseqt;
extern bool g_dontuseqteffects;
extern bool g_systemfileselector;
extern bool g_systemcolorselector;
extern bool g_systemprintselector;
extern uint16_t g_userlevel;
extern uint16_t g_slices;
extern uint16_t g_polysides;
extern uint16_t g_multispace;
extern uint16_t g_arcangle;
extern uint16_t g_roundradius;
extern uint16_t g_gridsize;
extern uint32_t g_brush;
extern uint32_t g_spray;
extern uint32_t g_eraser;
extern uint32_t g_brushpattern;
extern uint32_t g_penpattern;
extern uint32_t g_tool;
extern uint32_t g_stackfileversion;
extern uint32_t g_tooltipdelay;
extern uint32_t g_movespeed;
extern uint32_t g_effectrate;
extern uint32_t g_syncrate;
extern uint32_t g_typingrate;
extern uint32_t g_repeatdelay;
extern uint32_t g_repeatrate;
extern uint32_t g_blinkrate;
extern uint32_t g_doubleclickinterval;
extern uint16_t g_doubleclickdelta;
extern uint16_t g_dragdelta;
extern uint16_t g_recordsamplesize;
extern uint16_t g_recordchannels;
// Four-character codes, first character in the high byte.
extern uint32_t g_recordcompression;
extern uint32_t g_recordinput;
extern uint16_t g_jpegquality;
// The display's gamma that PNG gamma correction aims at.
extern double g_screengamma;
extern uint16_t g_extendkey;
extern double g_sockettimeoutinterval;  // seconds
extern TQColor g_linkcolor;
extern TQColor g_linkhilitecolor;
extern TQColor g_linkvisitedcolor;
extern TQNameRef g_logmessage;
extern uint16_t g_lookandfeel;
extern TQStringRef g_filetype;
extern TQStringRef g_stackfiletype;
extern TQStringRef g_videoclipplayer;
extern TQStringRef g_serialcontrolstring;
extern TQStringRef g_httpheaders;
extern TQStringRef g_httpproxy;
extern TQStringRef g_ftpproxy;  // the host of "ftpproxy"
extern uint16_t g_ftpproxy_port;
extern TQStringRef g_shellcommand;
extern TQStringRef g_scripttextfont;
// Settings older scripts expect to find; only stored.
extern int32_t g_kwxruntimebehaviour;
extern TQStringRef g_hcimportstat;  // null until an import writes it
extern uint16_t g_scripttextsize;
extern uint16_t g_soundchannel;
extern bool g_longwindowtitles;
extern bool g_lowresolutiontimers;
extern bool g_screenvcsharedmemory;
extern bool g_multiple;
// The group the stack that last updated the menu bar made current; null
// while none did.
extern TQObjectHandle *g_menubar;
// The button whose menu was shown last (set by the button); it may no
// longer exist. Null while none was shown.
extern TQObjectHandle *g_menubutton;
extern char *g_sslcertificates;  // new[]; null when empty
// Names the script gave the link colours (retained), or null.
extern TQStringRef g_linkcolorname;
extern TQStringRef g_linkhilitecolorname;
extern TQStringRef g_linkvisitedcolorname;
extern TQColor g_accentcolor;
extern TQStringRef g_accentcolorname;
extern TQColor g_hilitecolor;
extern TQStringRef g_hilitecolorname;
extern TQColor g_selectionhandlecolor;
extern TQStringRef g_selectionhandlecolorname;
extern bool g_hidebackdrop;
extern bool g_raisewindows;
extern bool g_hidepalettes;
extern bool g_emacskeybindings;
extern bool g_dontusens;
extern bool g_bufferhiddenimages;
extern bool g_screensharedmemory;
extern TQRectangle g_windowboundingrect;
extern bool g_underlinelinks;
// 0 surround, 1 intersect.
extern uint32_t g_selectionmode;
extern bool g_selectgroupedcontrols;
// The id "cursor" and "defaultcursor" read back; the busy cursor's turn.
extern uint32_t g_cursor;
extern uint32_t g_defaultcursor;
extern uint8_t g_busy_cursor_index;
// The group serving as the menu bar by default, or null.
extern TQObjectHandle *g_defaultmenubar;
// The object whose handler set lockErrorDialogs, or null.
extern TQObjectHandle *g_lockerrordialogs_object;
// Machine-stack bytes: as requested, and in force.
extern uint32_t g_stacklimit;
extern uint32_t g_effective_stacklimit;
extern char *g_defaultnetworkinterface;  // new[]; null when empty

// ---- Life ----

// Gives every global its start value, releasing what a global still holds.
void TQEngineInitializeGlobals();
// Releases what the globals hold, at engine close.
void TQEngineFinalizeGlobals();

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

// ---- Start-up failure box (never return) ----

[[noreturn]] void TQReportLibraryLoadFailure(const char *library, const char *tried);
[[noreturn]] void TQReportSecurityLibraryLoadFailure(const char *library);
