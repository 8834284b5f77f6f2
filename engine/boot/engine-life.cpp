#include "engine/boot/engine-life.h"

#include "engine/exec/clipboard-data.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/graphic-edit-settings.h"
#include "engine/exec/printing.h"
#include "engine/extensions/extension-support.h"
#include "engine/extensions/externals.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/field/field-keys.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/render/font.h"
#include "engine/render/pixel-scale.h"
#include "engine/render/theme.h"
#include "engine/render/visual-effect-queue.h"
#include "engine/runtime/date-time.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/object-moves.h"
#include "engine/runtime/platform-seam.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/printer.h"
#include "engine/runtime/random.h"
#include "engine/runtime/regex.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/socket-poll.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/ssl.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "engine/syntax/object-chunks.h"
#include "engine/syntax/syntax-factories.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system.h"
#include "graphics/paint.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <pthread.h>

namespace
{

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

bool MakeString(const char *cstring, TQStringRef &x_global)
{
    TQStringRef t_string;
    if (!TQStringCreateWithCString(cstring, t_string))
        return false;
    TQGlobalAssign(x_global, static_cast<TQStringRef>(nullptr));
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
    TQGlobalAssign(g_engine_path, static_cast<TQStringRef>(nullptr));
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
            delete[] g_display_name;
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
    TQGlobalAssign(g_environment, t_array);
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
    TQGlobalAssign(g_command_name, argc > 0 ? argv[0] : kTQEmptyString);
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
    TQGlobalAssign(g_command_arguments, static_cast<TQArrayRef>(nullptr));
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

bool TQEngineInitialize(const TQEngineStartupArgs &args)
{
    int t_stack_marker = 0;
    g_stack_base = reinterpret_cast<uintptr_t>(&t_stack_marker);
    g_platform_value = args.platform_value;

    TQEngineInitializeGlobals();
    s_dollar_count = 0;
    if (g_system_interface != nullptr && !g_system_interface->initialize())
        return false;
    // Start-up goes on without the names that could not be made.
    (void)TQPredefinedNamesCreate();
    TQEventQueueInitialize();
    // Integers in stack files are big-endian.
    TQStreamByteSwap = std::endian::native == std::endian::little;

    if (!FindEnginePath())
        return false;
    TQStringRef t_folder;
    if (args.app_folder != nullptr)
        t_folder = TQValueRetain(args.app_folder);
    else if (!CopyFolderOfPath(g_engine_path, t_folder))
        return false;
    TQGlobalAssign(g_application_folder, static_cast<TQStringRef>(nullptr));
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
    TQScriptInstallOutcomeSeam();
    // Words find their node classes (property words parse as properties)
    // from here on.
    TQSyntaxInstallFactories();
    if (!TQErrorListCreate(TQParseErrors) || !TQErrorListCreate(TQExecErrors))
        return false;

    if (!CreateScriptVariable("TQresult", TQresult) ||
        !CreateScriptVariable("TQurlresult", g_urlresult_variable) ||
        !CreateScriptVariable("TQdialogdata", g_dialogdata_variable))
        return false;

    TQEngineInitializeTables();
    if (!TQGraphicsInitialize())
        return false;
    TQFontInitialize();
    TQPixelScaleInitialize();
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
        TQGlobalAssign(g_command_name, kTQEmptyString);
        TQGlobalAssign(g_command_arguments, kTQEmptyArray);
    }

    if (!MakeString("xanim", g_videoclipplayer) || !MakeString("ttxtTEXT", g_filetype) || !MakeStackFileType() ||
        !MakeString("baud=9600 parity=N data=8 stop=1", g_serialcontrolstring))
        return false;

    // Objects join the pool's current frame as they are made, the root
    // dispatch object first.
    if (!TQDeletionPoolInitialize())
        return false;
    TQObjectLayerInstallSeams();
    TQExecInstallGraphicEditSettings();
    TQExecInstallClipboardConverters();
    TQSyntaxInstallObjectText();
    TQExternalsInstallCapsuleLoader();
    g_dispatch = TQDispatch::create();
    if (g_dispatch == nullptr || !TQControlTemplatesCreate())
        return false;
    TQScrollbarSetSettings(&g_proportionalthumbs, &g_repeatdelay, &g_repeatrate);
    TQImageSetBufferHiddenSetting(&g_bufferhiddenimages);
    TQGroupSetSettings(&g_selectgroupedcontrols);
    // "create stack" copies the template; it belongs to no stack.
    g_template_stack = new (std::nothrow) TQStack;
    if (g_template_stack == nullptr)
        return false;
    if (!TQTooltipCreate())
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

    // A theme that will not load still names its family; the GTK theme's (5)
    // is the look the engine takes without it.
    uint16_t t_family;
    if (TQThemeLoadCurrent(t_family) || t_family == 5)
        g_lookandfeel = t_family;

    g_dispatch->open();

    g_systemfileselector = g_ui_driver->hasFeature(1);
    g_systemcolorselector = g_ui_driver->hasFeature(2);
    g_systemprintselector = g_ui_driver->hasFeature(3);

    g_printer = g_ui_driver->createPrinter();
    TQPrintingInstallSeam();
    TQFieldSetInputSettings(TQFieldInputSettings{&g_textarrows, &g_emacskeybindings, &g_blinkrate});

    if (!TQExtensionSupportInitialize())
        return false;
    TQresult->clear();
    return g_dispatch->startup(g_script_arguments, g_script_argument_count) == 0;
}

int32_t TQEngineClose(bool release_memory)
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
    TQImageReleaseToolShapes();
    TQAudioClipStopPlaying();
    TQFontUnloadAllFontFiles();

    TQFileTablesFinalize();
    TQSocketTableCloseAll();

    // Deleted controls the undo list owns, and ungrouped groups, go before
    // the objects they were part of.
    g_selection_list.setLocked(false);
    g_selection_list.clear(false);
    g_undo_list.clear();
    TQImageEditingFinalize();
    TQUngroupedGroupsClear();
    TQTooltipDestroy();
    delete g_template_stack;
    g_template_stack = nullptr;
    if (g_dispatch != nullptr)
        g_dispatch->destroy();
    g_dispatch = nullptr;
    // The stacks have let their externals go; the libraries go now.
    TQExternalsShutdown();
    TQControlTemplatesDestroy();
    TQDeletionPoolFinalize();
    TQObjectLayerRemoveSeams();
    TQExecRemoveGraphicEditSettings();
    TQSyntaxRemoveFactories();

    for (TQVariable **t_variable : {&TQresult, &g_urlresult_variable, &g_dialogdata_variable})
    {
        if (*t_variable != nullptr)
            (*t_variable)->destroy();
        *t_variable = nullptr;
    }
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
    TQExecForgetParsedTexts(nullptr);
    TQVariableDestroyAllGlobals();

    TQErrorListDelete(TQParseErrors);
    TQErrorListDelete(TQExecErrors);
    TQParseErrors = nullptr;
    TQExecErrors = nullptr;
    TQPrintingReleaseFormatPrinter();
    if (g_printer != nullptr)
        g_printer->finalize();
    delete g_printer;
    g_printer = nullptr;

    TQThemeDropCurrent();
    if (g_ui_driver != nullptr)
    {
        (void)g_ui_driver->close(true);  // closing down either way
        delete g_ui_driver;
    }
    g_ui_driver = nullptr;


    TQEventQueueFinalize();
    TQGraphicsFinalize();
    if (release_memory)
    {
        TQPredefinedNamesRelease();
        TQEngineFinalizeGlobals();
    }
    return g_exit_status;
}

void TQEngineInitializeGlobals()
{
    TQRuntimeInitializeGlobals();
    TQInterfaceInitializeGlobals();
    TQExecInitializeGlobalSettings();
}

void TQEngineFinalizeGlobals()
{
    TQExecFinalizeGlobalSettings();
    TQInterfaceFinalizeGlobals();
    TQRuntimeFinalizeGlobals();
}
