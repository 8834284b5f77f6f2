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

#include <pthread.h>
#include "foundation/number.h"
#include "foundation/string.h"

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
bool g_little_endian_host = false;
TQCharSpan g_true_span = {nullptr, 0};
TQCharSpan g_false_span = {nullptr, 0};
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
TQDispatch *g_dispatch = nullptr;
TQObjectHandle *g_default_stack = nullptr;
TQObjectHandle *g_chosen_default_stack = nullptr;

TQVariable *TQresult = nullptr;
TQVariable *g_urlresult_variable = nullptr;
TQVariable *g_dialogdata_variable = nullptr;
TQErrorList *TQParseErrors = nullptr;
TQErrorList *TQExecErrors = nullptr;

uint32_t g_idlerate;
uint32_t g_recursionlimit;
uint32_t g_qtidlerate;
bool g_allowinlineinput;
bool g_usermodify;
bool g_textarrows;
bool g_navigationarrows;
bool g_powerkeys;
bool g_blindtyping;
bool g_grid;
bool g_twelvehourtime;
bool g_allowinterrupts;
bool g_proportionalthumbs;
bool g_activatepalettes;
bool g_pointerfocus;
bool g_raisepalettes;
bool g_raisemenus;
bool g_dontuseqt;
bool g_dontuseqteffects;
bool g_systemfileselector;
bool g_systemcolorselector;
bool g_systemprintselector;
uint16_t g_userlevel;
uint16_t g_slices;
uint16_t g_polysides;
uint16_t g_multispace;
uint16_t g_arcangle;
uint16_t g_roundradius;
uint16_t g_gridsize;
uint32_t g_brush;
uint32_t g_spray;
uint32_t g_eraser;
uint32_t g_brushpattern;
uint32_t g_penpattern;
uint32_t g_tool;
uint32_t g_stackfileversion;
uint32_t g_tooltipdelay;
uint32_t g_movespeed;
uint32_t g_effectrate;
uint32_t g_syncrate;
uint32_t g_typingrate;
uint32_t g_repeatdelay;
uint32_t g_repeatrate;
uint32_t g_blinkrate;
uint32_t g_doubleclickinterval;
uint16_t g_doubleclickdelta;
uint16_t g_dragdelta;
uint16_t g_recordsamplesize;
uint16_t g_recordchannels;
uint32_t g_recordcompression;
uint32_t g_recordinput;
uint16_t g_jpegquality;
double g_screengamma = 2.2;
uint16_t g_extendkey;
double g_sockettimeoutinterval;
TQColor g_linkcolor;
TQColor g_linkhilitecolor;
TQColor g_linkvisitedcolor;
TQNameRef g_logmessage = nullptr;
uint16_t g_lookandfeel;
TQStringRef g_filetype = nullptr;
TQStringRef g_stackfiletype = nullptr;
TQStringRef g_videoclipplayer = nullptr;
TQStringRef g_serialcontrolstring = nullptr;
TQStringRef g_httpheaders = nullptr;
TQStringRef g_httpproxy = nullptr;
TQStringRef g_ftpproxy = nullptr;
uint16_t g_ftpproxy_port = 0;
TQStringRef g_shellcommand = nullptr;
TQStringRef g_scripttextfont = nullptr;
int32_t g_kwxruntimebehaviour;
TQStringRef g_hcimportstat = nullptr;
uint16_t g_scripttextsize;
uint16_t g_soundchannel;
bool g_longwindowtitles;
bool g_lowresolutiontimers;
bool g_screenvcsharedmemory;
bool g_multiple;
TQObjectHandle *g_menubar = nullptr;
TQObjectHandle *g_menubutton = nullptr;
char *g_sslcertificates = nullptr;
char *g_defaultnetworkinterface = nullptr;
TQStringRef g_linkcolorname = nullptr;
TQStringRef g_linkhilitecolorname = nullptr;
TQStringRef g_linkvisitedcolorname = nullptr;
TQColor g_accentcolor;
TQStringRef g_accentcolorname = nullptr;
TQColor g_hilitecolor;
TQStringRef g_hilitecolorname = nullptr;
TQColor g_selectionhandlecolor;
TQStringRef g_selectionhandlecolorname = nullptr;
bool g_hidebackdrop;
bool g_raisewindows;
bool g_hidepalettes;
bool g_emacskeybindings;
bool g_dontusens;
bool g_bufferhiddenimages;
bool g_screensharedmemory;
TQRectangle g_windowboundingrect;
bool g_underlinelinks;
uint32_t g_selectionmode;
bool g_selectgroupedcontrols;
uint32_t g_cursor;
uint32_t g_defaultcursor;
uint8_t g_busy_cursor_index;
TQObjectHandle *g_defaultmenubar = nullptr;
TQObjectHandle *g_lockerrordialogs_object = nullptr;
uint32_t g_stacklimit;
uint32_t g_effective_stacklimit;
uint32_t g_icon = 0;
TQBackdropValue g_backdrop = {kTQBackdropNone, nullptr, 0, {0, 0, 0}};
uint32_t g_statusicon = 0;
TQStringRef g_iconmenu = nullptr;
TQStringRef g_statusiconmenu = nullptr;
TQStringRef g_statusicontooltip = nullptr;

namespace
{

constexpr uint32_t FourCharCode(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

template <typename T>
void ReleaseValue(T *&x_value)
{
    TQGlobalAssign(x_value, static_cast<T *>(nullptr));
}

template <typename T>
void AssignValue(T *&x_global, T *value)
{
    TQGlobalAssign(x_global, value);
}

void ReleaseHandle(TQObjectHandle *&x_handle)
{
    if (x_handle != nullptr)
        x_handle->release();
    x_handle = nullptr;
}

void FreeCString(char *&x_cstring)
{
    delete[] x_cstring;
    x_cstring = nullptr;
}

void ReleaseScriptArguments()
{
    for (uindex_t i = 0; i < g_script_argument_count; i++)
        TQValueRelease(g_script_arguments[i]);
    TQMemoryDeallocate(g_script_arguments);
    g_script_arguments = nullptr;
    g_script_argument_count = 0;
}

}  // namespace

void TQEngineInitializeGlobals()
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

    FreeCString(g_display_name);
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

    ReleaseHandle(g_default_stack);
    ReleaseHandle(g_chosen_default_stack);

    g_idlerate = 200;
    g_recursionlimit = 400000;
    g_qtidlerate = 50;
    g_allowinlineinput = true;
    g_usermodify = true;
    g_textarrows = true;
    g_navigationarrows = true;
    g_powerkeys = true;
    g_blindtyping = true;
    g_grid = true;
    g_twelvehourtime = true;
    g_allowinterrupts = true;
    g_proportionalthumbs = true;
    g_activatepalettes = true;
    g_pointerfocus = true;
    g_raisepalettes = true;
    g_raisemenus = true;
    g_dontuseqt = true;
    g_dontuseqteffects = true;
    g_systemfileselector = true;
    g_systemcolorselector = true;
    g_systemprintselector = true;
    g_userlevel = 8;
    g_slices = 16;
    g_polysides = 4;
    g_multispace = 1;
    g_arcangle = 360;
    g_roundradius = 15;
    g_gridsize = 4;
    g_brush = 108;
    g_spray = 134;
    g_eraser = 102;
    g_brushpattern = 136;
    g_penpattern = 136;
    g_tool = kTQToolBrowse;
    g_stackfileversion = 8100;
    g_tooltipdelay = 500;
    g_movespeed = 200;
    g_effectrate = 2000;
    g_syncrate = 20;
    g_typingrate = 100;
    g_repeatdelay = 250;
    g_repeatrate = 50;
    g_blinkrate = 600;
    g_doubleclickinterval = 250;
    g_doubleclickdelta = 4;
    g_dragdelta = 4;
    g_recordsamplesize = 8;
    g_recordchannels = 1;
    g_recordcompression = FourCharCode("raw ");
    g_recordinput = FourCharCode("dflt");
    g_jpegquality = 100;
    g_screengamma = 2.2;
    g_extendkey = 5;
    g_sockettimeoutinterval = 10.0;
    g_linkcolor = {0, 0, 0xEFBE};
    g_linkhilitecolor = {0xFFFF, 0, 0};
    g_linkvisitedcolor = {0x5144, 0x1861, 0x8038};
    g_lookandfeel = 2;
    ReleaseValue(g_linkcolorname);
    ReleaseValue(g_linkhilitecolorname);
    ReleaseValue(g_linkvisitedcolorname);
    g_accentcolor = {0, 0, 0};
    ReleaseValue(g_accentcolorname);
    g_hilitecolor = {0, 0, 0x8080};
    ReleaseValue(g_hilitecolorname);
    g_selectionhandlecolor = {0, 0, 0};
    ReleaseValue(g_selectionhandlecolorname);
    g_hidebackdrop = false;
    g_raisewindows = false;
    g_hidepalettes = false;
    g_emacskeybindings = false;
    g_dontusens = false;
    g_bufferhiddenimages = false;
    g_screensharedmemory = false;
    g_windowboundingrect = {0, 0, 0, 0};
    g_underlinelinks = true;
    g_selectionmode = 1;
    g_selectgroupedcontrols = false;
    g_cursor = 0;
    g_defaultcursor = 0;
    g_busy_cursor_index = 0;
    ReleaseHandle(g_defaultmenubar);
    ReleaseHandle(g_lockerrordialogs_object);
    g_stacklimit = 8388608;
    g_effective_stacklimit = 8388608;
    AssignValue(g_httpheaders, kTQEmptyString);
    AssignValue(g_httpproxy, kTQEmptyString);
    AssignValue(g_ftpproxy, kTQEmptyString);
    g_ftpproxy_port = 0;
    AssignValue(g_shellcommand, kTQEmptyString);
    AssignValue(g_scripttextfont, kTQEmptyString);
    g_kwxruntimebehaviour = 0;
    ReleaseValue(g_hcimportstat);
    g_scripttextsize = 0;
    g_soundchannel = 0;
    g_longwindowtitles = false;
    g_lowresolutiontimers = false;
    g_screenvcsharedmemory = false;
    g_multiple = false;
    ReleaseHandle(g_menubar);
    ReleaseHandle(g_menubutton);
    FreeCString(g_sslcertificates);
    FreeCString(g_defaultnetworkinterface);

    TQNameRef t_log = nullptr;
    // As with the predefined names, start-up goes on without it.
    (void)TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("log"), 3, t_log);
    ReleaseValue(g_logmessage);
    g_logmessage = t_log;
}

void TQEngineFinalizeGlobals()
{
    ReleaseValue(g_httpheaders);
    ReleaseValue(g_httpproxy);
    ReleaseValue(g_ftpproxy);
    ReleaseValue(g_scripttextfont);
    ReleaseValue(g_hcimportstat);
    ReleaseHandle(g_menubar);
    ReleaseHandle(g_menubutton);
    for (TQStringRef *t_name : {&g_linkcolorname, &g_linkhilitecolorname, &g_linkvisitedcolorname,
                                &g_accentcolorname, &g_hilitecolorname, &g_selectionhandlecolorname})
        ReleaseValue(*t_name);
    ReleaseHandle(g_defaultmenubar);
    ReleaseHandle(g_lockerrordialogs_object);
    ReleaseValue(g_shellcommand);
    ReleaseValue(g_videoclipplayer);
    ReleaseValue(g_filetype);
    ReleaseValue(g_stackfiletype);
    ReleaseValue(g_serialcontrolstring);
    FreeCString(g_sslcertificates);
    FreeCString(g_defaultnetworkinterface);

    TQDateLocaleRelease(g_english_date_locale);
    g_english_date_locale = nullptr;

    ReleaseValue(g_environment);
    ReleaseValue(g_command_name);
    ReleaseValue(g_command_arguments);
    ReleaseScriptArguments();
    ReleaseHandle(g_default_stack);
    ReleaseHandle(g_chosen_default_stack);

    FreeCString(g_system_charset);
    FreeCString(g_display_name);
    for (TQLocaleRef &t_locale : g_text_locales)
    {
        if (t_locale != nullptr)
            TQLocaleRelease(t_locale);
        t_locale = nullptr;
    }
    ReleaseValue(g_engine_path);
    ReleaseValue(g_application_folder);
    ReleaseValue(g_logmessage);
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
    pthread_attr_t t_attributes;
    if (pthread_getattr_np(pthread_self(), &t_attributes) != 0)
        return 0;
    void *t_address = nullptr;
    size_t t_bytes = 0;
    if (pthread_attr_getstack(&t_attributes, &t_address, &t_bytes) == 0)
        t_size = t_bytes;
    pthread_attr_destroy(&t_attributes);
    return t_size;
}

}  // namespace

uintptr_t TQEngineEffectiveRecursionLimit()
{
    uintptr_t t_limit = g_recursionlimit;
    uintptr_t t_size = ThreadStackSize();
    if (t_size == 0)
        return t_limit;
    uintptr_t t_usable = t_size > kStackMargin * 2 ? t_size - kStackMargin : t_size / 2;
    return t_limit < t_usable ? t_limit : t_usable;
}

bool TQEngineRecursionLimitExceeded()
{
    if (!g_recursion_check || g_stack_base == 0)
        return false;
    char t_marker;
    uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
    return TQEngineStackDistance(g_stack_base, t_here) > TQEngineEffectiveRecursionLimit();
}

