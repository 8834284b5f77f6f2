#include "engine/objects/interface-values.h"
#include "engine/exec/visual-effects.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/object-moves.h"
#include "engine/runtime/date-time.h"
#include "engine/runtime/random.h"
#include "engine/runtime/socket-poll.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/ssl.h"
#include "graphics/paint.h"
#include "engine/runtime/regex.h"

#include "engine/extensions/extension-support.h"
#include "engine/objects/card.h"
#include "engine/objects/deletion-pool.h"
#include "engine/objects/dispatch.h"
#include "engine/objects/mode-hooks.h"
#include "engine/objects/stack.h"
#include "engine/objects/object.h"
#include "engine/runtime/object-handle.h"
#include "engine/objects/stack-list.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/printer.h"
#include "engine/runtime/system-interface.h"
#include "engine/runtime/platform-seam.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "engine/syntax/property.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"

#include <pthread.h>
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system.h"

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
    if (x_value != nullptr)
        TQValueRelease(x_value);
    x_value = nullptr;
}

// Keeps a reference to the value in the global, dropping the old one.
template <typename T>
void AssignValue(T *&x_global, T *value)
{
    T *t_old = x_global;
    x_global = value != nullptr ? TQValueRetain(value) : nullptr;
    if (t_old != nullptr)
        TQValueRelease(t_old);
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

// The next "$n" number; 16 bits as the script language counts them.
uint16_t s_dollar_count = 0;

// Makes "$<n>" with the next number, holding the argument.
bool MakeDollarVariable(TQStringRef argument)
{
    TQStringRef t_text;
    if (!TQStringFormat(t_text, "$%d", s_dollar_count))
        return false;
    s_dollar_count += 1;
    TQNameRef t_name;
    if (!TQNameCreateAndRelease(t_text, t_name))
        return false;
    TQVariable *t_variable;
    bool t_success = TQVariableLookupGlobal(t_name, t_variable) && t_variable->setValue(argument);
    TQValueRelease(t_name);
    return t_success;
}

bool AppendScriptArgument(TQStringRef argument)
{
    void *t_grown;
    if (!TQMemoryReallocate(g_script_arguments, sizeof(TQStringRef) * (g_script_argument_count + 1), t_grown))
        return false;
    g_script_arguments = static_cast<TQStringRef *>(t_grown);
    g_script_arguments[g_script_argument_count++] = TQValueRetain(argument);
    return true;
}

void ReleaseScriptArguments()
{
    for (uindex_t i = 0; i < g_script_argument_count; i++)
        TQValueRelease(g_script_arguments[i]);
    TQMemoryDeallocate(g_script_arguments);
    g_script_arguments = nullptr;
    g_script_argument_count = 0;
}

bool MakeString(const char *cstring, TQStringRef &x_global)
{
    TQStringRef t_string;
    if (!TQStringCreateWithCString(cstring, t_string))
        return false;
    ReleaseValue(x_global);
    x_global = t_string;
    return true;
}

// The folder part of a path: everything before its last "/".
bool CopyFolderOfPath(TQStringRef path, TQStringRef &r_folder)
{
    uindex_t t_slash;
    if (!TQStringLastIndexOfChar(path, '/', TQStringGetLength(path), kTQStringCompareExact, t_slash))
        return TQStringCopy(kTQEmptyString, r_folder);
    return TQStringCopySubstring(path, TQRange{0, t_slash}, r_folder);
}

bool FindEnginePath()
{
    TQSLibraryRef t_library;
    if (!TQSLibraryCreateWithAddress(reinterpret_cast<void *>(&TQEngineInitialize), t_library))
        return false;
    TQStringRef t_path;
    bool t_success = TQSLibraryCopyPath(t_library, t_path);
    TQValueRelease(t_library);
    if (!t_success)
        return false;
    ReleaseValue(g_engine_path);
    g_engine_path = t_path;
    return true;
}

// Reports an option error with the engine path in front.
void ReportOptionError(const char *format)
{
    char *t_path = nullptr;
    uindex_t t_length;
    if (g_engine_path == nullptr || !TQStringConvertToUTF8(g_engine_path, t_path, t_length))
        t_path = nullptr;
    std::fprintf(stderr, format, t_path != nullptr ? t_path : "");
    TQMemoryDeallocate(t_path);
}

bool StartsWithDash(TQStringRef string)
{
    return TQStringGetLength(string) != 0 && TQStringGetCharAtIndex(string, 0) == '-';
}

bool IsOption(TQStringRef argument, const char *short_form, const char *long_form)
{
    return TQStringIsEqualToCString(argument, short_form, kTQStringCompareExact) ||
           TQStringIsEqualToCString(argument, long_form, kTQStringCompareExact);
}

// Reads the options from argument 1 on; every other argument becomes a "$n"
// variable and joins the list handed to the system layer.
bool ReadOptions(int32_t argc, TQStringRef *argv, TQProperListRef arguments)
{
    for (int32_t i = 1; i < argc; i++)
    {
        TQStringRef t_arg = argv[i];
        bool t_has_next = i + 1 < argc;
        if (IsOption(t_arg, "-d", "-display"))
        {
            if (!t_has_next || StartsWithDash(argv[i + 1]))
            {
                ReportOptionError("%s: bad display name\n");
                return false;
            }
            char *t_name;
            uindex_t t_length;
            if (!TQStringConvertToUTF8(argv[++i], t_name, t_length))
                return false;
            FreeCString(g_display_name);
            g_display_name = TQCStringDuplicateN(t_name, t_length);
            TQMemoryDeallocate(t_name);
            if (g_display_name == nullptr)
                return false;
        }
        else if (IsOption(t_arg, "-f", "-files"))
        {
            g_secure_mode = true;
            g_secure_mode_mask = kTQSecureModeAllRestrictions;
        }
        else if (IsOption(t_arg, "-g", "-geometry"))
        {
            if (!t_has_next)
            {
                ReportOptionError("%s: bad geometry\n");
                return false;
            }
            i += 1;
        }
        else if (IsOption(t_arg, "-m", "-mmap"))
            g_memory_map = false;
        else if (IsOption(t_arg, "-n", "-nopixmaps"))
            g_no_pixmaps = true;
        else if (IsOption(t_arg, "-x", "-xftoff"))
            g_xft = false;
        else if (IsOption(t_arg, "-s", "-sharedoff"))
            g_shared_memory_off = true;
        else if (IsOption(t_arg, "+s", "+sharedon"))
            g_shared_memory_on = true;
        else if (IsOption(t_arg, "-u", "-ui"))
            g_no_ui = true;
        else if (IsOption(t_arg, "-v", "-visualid"))
        {
            int32_t t_id;
            if (!t_has_next || StartsWithDash(argv[i + 1]) || !TQStringToInteger(argv[i + 1], t_id))
            {
                ReportOptionError("%s: bad visual id\n");
                return false;
            }
            g_visual_id = t_id;
            i += 1;
        }
        else
        {
            if (!MakeDollarVariable(t_arg) || !AppendScriptArgument(t_arg) ||
                !TQProperListPushElementOntoBack(arguments, t_arg))
                return false;
        }
    }
    return true;
}

// Name and value of one environment string; false without "=".
bool SplitEnvironmentString(TQStringRef entry, TQStringRef &r_name, TQStringRef &r_value)
{
    uindex_t t_equals;
    if (!TQStringFirstIndexOfChar(entry, '=', 0, kTQStringCompareExact, t_equals))
        return false;
    uindex_t t_length = TQStringGetLength(entry);
    if (!TQStringCopySubstring(entry, TQRange{0, t_equals}, r_name))
        return false;
    if (!TQStringCopySubstring(entry, TQRange{t_equals + 1, t_length - t_equals - 1}, r_value))
    {
        TQValueRelease(r_name);
        return false;
    }
    return true;
}

// "$NAME" for names that scripts can spell.
bool MakeEnvironmentVariable(TQStringRef name, TQStringRef value)
{
    if (TQStringGetLength(name) == 0)
        return true;
    unichar_t t_first = TQStringGetCharAtIndex(name, 0);
    if (t_first == '#' || (t_first >= '0' && t_first <= '9') || !TQScriptStringIsSingleToken(name))
        return true;
    TQStringRef t_text;
    if (!TQStringFormat(t_text, "$%@", name))
        return false;
    TQNameRef t_name;
    if (!TQNameCreateAndRelease(t_text, t_name))
        return false;
    TQVariable *t_variable;
    // The lookup marks "$" globals as mirrors of the environment.
    bool t_success = TQVariableLookupGlobal(t_name, t_variable) && t_variable->setValue(value);
    TQValueRelease(t_name);
    return t_success;
}

bool StoreEnvironmentEntry(TQArrayRef array, TQStringRef name, TQStringRef value, bool &r_stored)
{
    TQNameRef t_key;
    if (!TQNameCreate(name, t_key))
        return false;
    TQValueRef t_existing;
    bool t_success = true;
    r_stored = false;
    if (!TQArrayFetchValue(array, true, t_key, t_existing))
    {
        t_success = TQArrayStoreValue(array, true, t_key, value);
        r_stored = t_success;
    }
    TQValueRelease(t_key);
    return t_success;
}

bool BuildEnvironment(TQStringRef *envp)
{
    TQArrayRef t_array;
    if (!TQArrayCreateMutable(t_array))
        return false;
    bool t_success = true;
    // Strings without "=" go in after the others.
    TQProperListRef t_bare = nullptr;
    t_success = TQProperListCreateMutable(t_bare);
    for (TQStringRef *t_entry = envp; t_success && *t_entry != nullptr; t_entry++)
    {
        TQStringRef t_name, t_value;
        if (!SplitEnvironmentString(*t_entry, t_name, t_value))
        {
            t_success = TQProperListPushElementOntoBack(t_bare, *t_entry);
            continue;
        }
        bool t_stored;
        t_success = StoreEnvironmentEntry(t_array, t_name, t_value, t_stored);
        if (t_success && t_stored)
            t_success = MakeEnvironmentVariable(t_name, t_value);
        TQValueRelease(t_name);
        TQValueRelease(t_value);
    }
    for (uindex_t i = 0; t_success && t_bare != nullptr && i < TQProperListGetLength(t_bare); i++)
    {
        bool t_stored;
        TQStringRef t_name = static_cast<TQStringRef>(TQProperListFetchElementAtIndex(t_bare, i));
        t_success = StoreEnvironmentEntry(t_array, t_name, kTQEmptyString, t_stored);
    }
    if (t_bare != nullptr)
        TQValueRelease(t_bare);
    if (!t_success || !TQArrayCopyAndRelease(t_array, t_array))
    {
        TQValueRelease(t_array);
        return false;
    }
    AssignValue(g_environment, t_array);
    TQValueRelease(t_array);

    TQValueRef t_nofiles;
    if (TQArrayFetchValue(g_environment, true, TQNAME("TQNOFILES"), t_nofiles) &&
        TQValueGetTypeCode(t_nofiles) == kTQValueTypeCodeString &&
        (TQStringGetLength(static_cast<TQStringRef>(t_nofiles)) == 0 ||
         TQStringGetCharAtIndex(static_cast<TQStringRef>(t_nofiles), 0) != '0'))
    {
        g_secure_mode = true;
        g_secure_mode_mask = kTQSecureModeAllRestrictions;
    }
    return true;
}

bool FillCommand(int32_t argc, TQStringRef *argv)
{
    AssignValue(g_command_name, argc > 0 ? argv[0] : kTQEmptyString);
    TQArrayRef t_arguments;
    if (!TQArrayCreateMutable(t_arguments))
        return false;
    for (int32_t i = 1; i < argc; i++)
        if (!TQArrayStoreValueAtIndex(t_arguments, i, argv[i]))
        {
            TQValueRelease(t_arguments);
            return false;
        }
    if (!TQArrayCopyAndRelease(t_arguments, t_arguments))
    {
        TQValueRelease(t_arguments);
        return false;
    }
    ReleaseValue(g_command_arguments);
    g_command_arguments = t_arguments;
    return true;
}

bool CreateScriptVariable(const char *name, TQVariable *&r_variable)
{
    return TQVariableCreate(TQNAME(name), r_variable);
}

// "TQRDMSTK" for an engine whose file name's last three characters after the
// final "/" begin with "kwx".
bool MakeStackFileType()
{
    const char *t_type = "KwexRSTK";
    uindex_t t_slash;
    if (g_engine_path != nullptr &&
        TQStringLastIndexOfChar(g_engine_path, '/', TQStringGetLength(g_engine_path), kTQStringCompareExact, t_slash) &&
        TQStringGetLength(g_engine_path) >= t_slash + 4 &&
        TQStringGetCharAtIndex(g_engine_path, t_slash + 1) == 'k' &&
        TQStringGetCharAtIndex(g_engine_path, t_slash + 2) == 'w' &&
        TQStringGetCharAtIndex(g_engine_path, t_slash + 3) == 'x')
        t_type = "TQRDMSTK";
    return MakeString(t_type, g_stackfiletype);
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
    s_dollar_count = 0;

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

bool TQEngineInitialize(const TQEngineStartupArgs &args)
{
    int t_stack_marker = 0;
    g_stack_base = reinterpret_cast<uintptr_t>(&t_stack_marker);
    g_platform_value = args.platform_value;

    TQEngineInitializeGlobals();
    // Property words parse as property expressions from here on.
    g_parse_factories.property = TQPropertyCreate;
    if (g_system_interface != nullptr && !g_system_interface->initialize())
        return false;
    // Start-up goes on without the names that could not be made.
    (void)TQPredefinedNamesCreate();
    TQEventQueueInitialize();
    g_little_endian_host = std::endian::native == std::endian::little;
    // Integers in stack files are big-endian.
    TQStreamByteSwap = g_little_endian_host;
    TQCharSpanSetCString(g_true_span, "true");
    TQCharSpanSetCString(g_false_span, "false");

    if (!FindEnginePath())
        return false;
    TQStringRef t_folder;
    if (args.app_folder != nullptr)
        t_folder = TQValueRetain(args.app_folder);
    else if (!CopyFolderOfPath(g_engine_path, t_folder))
        return false;
    ReleaseValue(g_application_folder);
    g_application_folder = t_folder;

    for (TQLocaleRef &t_locale : g_text_locales)
    {
        if (t_locale != nullptr)
            TQLocaleRelease(t_locale);
        t_locale = nullptr;
        if (!TQLocaleCreateWithName(TQSTR("en_US"), t_locale))
            return false;
    }

    TQStringRef t_program = args.argc > 0 ? args.argv[0] : kTQEmptyString;
    if (!TQSCommandLineSetName(t_program))
        return false;
    if (TQModeProgramNameIsFirstItem() && !MakeDollarVariable(t_program))
        return false;

    TQProperListRef t_arguments;
    if (!TQProperListCreateMutable(t_arguments))
        return false;
    bool t_success = ReadOptions(args.argc, args.argv, t_arguments);

    if (t_success)
    {
        TQNumberRef t_count;
        TQVariable *t_variable;
        t_success = TQNumberCreateWithInteger(s_dollar_count, t_count);
        if (t_success)
        {
            t_success = TQVariableLookupGlobal(TQNAME("$#"), t_variable) && t_variable->setValue(t_count);
            TQValueRelease(t_count);
        }
    }
    if (t_success)
        t_success = TQSCommandLineSetArguments(t_arguments);

    if (t_success)
    {
        // TQModeOpenCommandLineStacks answers false: the deployed start-up
        // loads the one stack to run, so nothing more is opened here.
        t_success = TQEngineOpen(args.argc, args.argv, args.envp);
    }

    TQValueRelease(t_arguments);
    return t_success;
}

bool TQEngineOpen(int32_t argc, TQStringRef *argv, TQStringRef *envp)
{
    if (!TQErrorListCreate(TQParseErrors) || !TQErrorListCreate(TQExecErrors))
        return false;

    if (!CreateScriptVariable("TQresult", TQresult) ||
        !CreateScriptVariable("TQurlresult", g_urlresult_variable) ||
        !CreateScriptVariable("TQdialogdata", g_dialogdata_variable))
        return false;

    TQEngineInitializeTables();
    TQInterfaceInitializeGlobals();
    if (!TQGraphicsInitialize())
        return false;
    TQSSLReset();

    TQVariable *t_msg;
    TQVariable *t_each;
    if (!TQVariableLookupGlobal(kTQMsgName != nullptr ? kTQMsgName : TQNAME("msg"), t_msg) ||
        !TQVariableLookupGlobal(kTQEachName != nullptr ? kTQEachName : TQNAME("each"), t_each))
        return false;
    t_msg->is_message_box = true;

    if (envp != nullptr && TQModeKeepEnvironmentArray() && !BuildEnvironment(envp))
        return false;

    if (TQModeKeepArgumentArray())
    {
        if (!FillCommand(argc, argv))
            return false;
    }
    else
    {
        AssignValue(g_command_name, kTQEmptyString);
        AssignValue(g_command_arguments, kTQEmptyArray);
    }

    if (!MakeString("xanim", g_videoclipplayer) || !MakeString("ttxtTEXT", g_filetype) || !MakeStackFileType() ||
        !MakeString("baud=9600 parity=N data=8 stop=1", g_serialcontrolstring))
        return false;

    // Objects join the pool's current frame as they are made, the root
    // dispatch object first.
    if (!TQDeletionPoolInitialize())
        return false;
    TQObjectLayerInstallSeams();
    g_dispatch = TQDispatch::create();
    if (g_dispatch == nullptr || !TQControlTemplatesCreate())
        return false;
    // "create stack" copies the template; it belongs to no stack.
    g_template_stack = new (std::nothrow) TQStack;
    if (g_template_stack == nullptr)
        return false;

    if (g_no_ui)
        g_ui_driver = new (std::nothrow) TQUIDriver;
    else
    {
        g_ui_driver = TQUIDriverCreate();
        if (g_ui_driver != nullptr && !g_ui_driver->open())
            return false;
    }
    // The driver's constructor cannot report a notification queue it could
    // not open; asking again does nothing once it is open.
    if (g_ui_driver == nullptr || !TQNotifyInitialize())
        return false;

    g_dispatch->open();

    g_systemfileselector = g_ui_driver->hasFeature(1);
    g_systemcolorselector = g_ui_driver->hasFeature(2);
    g_systemprintselector = g_ui_driver->hasFeature(3);

    g_printer = g_ui_driver->createPrinter();

    if (!TQExtensionSupportInitialize())
        return false;
    TQresult->clear();
    return g_dispatch->startup(g_script_arguments, g_script_argument_count) == 0;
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

int32_t TQEngineClose()
{
    if (g_ui_driver != nullptr && !g_no_ui)
    {
        g_ui_driver->disableBackdrop(false);
        g_ui_driver->disableBackdrop(true);
    }

    // The open stacks close front first; the dispatch then closes whatever
    // is still open without having been shown.
    g_open_stacks.closeAll();
    if (g_dispatch != nullptr)
        g_dispatch->close();
    TQExtensionSupportFinalize();
    TQAudioClipStopPlaying();

    TQFileTablesFinalize();
    TQSocketTableCloseAll();

    delete g_template_stack;
    g_template_stack = nullptr;
    if (g_dispatch != nullptr)
        g_dispatch->destroy();
    g_dispatch = nullptr;
    TQControlTemplatesDestroy();
    TQDeletionPoolFinalize();
    TQObjectLayerRemoveSeams();

    for (TQVariable **t_variable : {&TQresult, &g_urlresult_variable, &g_dialogdata_variable})
    {
        if (*t_variable != nullptr)
            (*t_variable)->destroy();
        *t_variable = nullptr;
    }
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
    TQInterfaceFinalizeGlobals();
    TQBreakpointsClear(nullptr);
    if (g_trace_return != nullptr)
        g_trace_return->release();
    g_trace_return = nullptr;
    if (TQTraceStack != nullptr)
        TQTraceStack->release();
    TQTraceStack = nullptr;
    TQWatchedVariablesClear();
    TQMovesClear();
    TQSSLFinalize();
    TQVisualEffectsClear();
    TQRegexCacheReset();
    TQEngineRemoveMarkedScripts();
    TQVariableDestroyAllGlobals();

    TQErrorListDelete(TQParseErrors);
    TQErrorListDelete(TQExecErrors);
    TQParseErrors = nullptr;
    TQExecErrors = nullptr;
    ReleaseValue(g_shellcommand);
    ReleaseValue(g_videoclipplayer);
    ReleaseValue(g_filetype);
    ReleaseValue(g_stackfiletype);
    ReleaseValue(g_serialcontrolstring);
    delete g_printer;
    g_printer = nullptr;
    FreeCString(g_sslcertificates);
    FreeCString(g_defaultnetworkinterface);

    TQDateLocaleRelease(g_english_date_locale);
    g_english_date_locale = nullptr;

    ReleaseValue(g_environment);
    ReleaseValue(g_command_name);
    ReleaseValue(g_command_arguments);

    if (g_ui_driver != nullptr)
    {
        (void)g_ui_driver->close(true);  // closing down either way
        delete g_ui_driver;
    }
    g_ui_driver = nullptr;

    ReleaseScriptArguments();
    ReleaseHandle(g_default_stack);
    ReleaseHandle(g_chosen_default_stack);

    TQEventQueueFinalize();
    TQGraphicsFinalize();
    TQPredefinedNamesRelease();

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
    return g_exit_status;
}
