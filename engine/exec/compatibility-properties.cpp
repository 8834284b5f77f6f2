// Global properties older scripts expect to find: settings this engine only
// stores, or answers with a fixed value; the server settings, which a
// desktop engine accepts and ignores; the random seed and the FTP proxy.

#include "engine/exec/global-property-accessors.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/hypercard/hypercard-support.h"
#include "engine/objects/object/object.h"
#include "engine/render/font.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/random.h"
#include "engine/script/exec-context.h"
#include "foundation/number-text.h"
#include "foundation/string.h"

namespace
{


TQStringRef Retained(TQStringRef string)
{
    return static_cast<TQStringRef>(TQValueRetain(string != nullptr ? string : kTQEmptyString));
}

void Store(TQStringRef &x_global, TQStringRef value)
{
    if (x_global == value)
        return;
    TQStringRef t_old = x_global;
    x_global = Retained(value);
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

// The 16-bit settings keep the low half of what they are given, read back
// without sign.
uint16_t Low16(int32_t value)
{
    return uint16_t(uint32_t(value) & 0xFFFFu);
}

void Empty(TQStringRef &r_value)
{
    r_value = Retained(kTQEmptyString);
}

void EmptyValue(TQValueRef &r_value)
{
    r_value = TQValueRetain(kTQEmptyString);
}

void Fixed(TQStringRef &r_value, const char *text)
{
    if (!TQStringCreateWithCString(text, r_value))
        r_value = Retained(kTQEmptyString);
}

}  // namespace

// ---- stored ----

// Stored as 32 bits; the property table hands over 16.
void TQEngineGetKwxRuntimeBehaviour(TQExecContext &, uint16_t &r_value)
{
    r_value = uint16_t(g_kwxruntimebehaviour);
}

void TQEngineSetKwxRuntimeBehaviour(TQExecContext &, uint16_t p_value)
{
    g_kwxruntimebehaviour = p_value;
}

void TQEngineGetHCImportStat(TQExecContext &, TQStringRef &r_value)
{
    // A copy: the log grows in place.
    TQStringRef t_log = TQHyperCardGetLog();
    if (t_log == nullptr || !TQStringCopy(t_log, r_value))
        r_value = Retained(kTQEmptyString);
}

void TQEngineSetHCImportStat(TQExecContext &, TQStringRef p_value)
{
    TQHyperCardSetLog(p_value);
}

void TQEngineGetScriptTextFont(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_scripttextfont);
}

void TQEngineSetScriptTextFont(TQExecContext &, TQStringRef p_value)
{
    Store(g_scripttextfont, p_value);
}

void TQEngineGetScriptTextSize(TQExecContext &, int32_t &r_value)
{
    r_value = g_scripttextsize;
}

void TQEngineSetScriptTextSize(TQExecContext &, int32_t p_value)
{
    g_scripttextsize = Low16(p_value);
}

void TQInterfaceGetUserLevel(TQExecContext &, int32_t &r_value)
{
    r_value = g_userlevel;
}

void TQInterfaceSetUserLevel(TQExecContext &, int32_t p_value)
{
    g_userlevel = Low16(p_value);
}

void TQInterfaceGetLongWindowTitles(TQExecContext &, bool &r_value)
{
    r_value = g_longwindowtitles;
}

void TQInterfaceSetLongWindowTitles(TQExecContext &, bool p_value)
{
    g_longwindowtitles = p_value;
}

void TQInterfaceGetBlindTyping(TQExecContext &, bool &r_value)
{
    r_value = g_blindtyping;
}

void TQInterfaceSetBlindTyping(TQExecContext &, bool p_value)
{
    g_blindtyping = p_value;
}

void TQInterfaceGetPowerKeys(TQExecContext &, bool &r_value)
{
    r_value = g_powerkeys;
}

void TQInterfaceSetPowerKeys(TQExecContext &, bool p_value)
{
    g_powerkeys = p_value;
}

void TQInterfaceGetTextArrows(TQExecContext &, bool &r_value)
{
    r_value = g_textarrows;
}

void TQInterfaceSetTextArrows(TQExecContext &, bool p_value)
{
    g_textarrows = p_value;
}

void TQInterfaceGetScreenNoPixmaps(TQExecContext &, bool &r_value)
{
    r_value = g_no_pixmaps;
}

void TQInterfaceSetScreenNoPixmaps(TQExecContext &, bool p_value)
{
    g_no_pixmaps = p_value;
}

void TQInterfaceGetLowResolutionTimers(TQExecContext &, bool &r_value)
{
    r_value = g_lowresolutiontimers;
}

void TQInterfaceSetLowResolutionTimers(TQExecContext &, bool p_value)
{
    g_lowresolutiontimers = p_value;
}

void TQInterfaceGetScreenVCSharedMemory(TQExecContext &, bool &r_value)
{
    r_value = g_screenvcsharedmemory;
}

void TQInterfaceSetScreenVCSharedMemory(TQExecContext &, bool p_value)
{
    g_screenvcsharedmemory = p_value;
}

void TQMultimediaGetVideoClipPlayer(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_videoclipplayer);
}

void TQMultimediaSetVideoClipPlayer(TQExecContext &, TQStringRef p_value)
{
    Store(g_videoclipplayer, p_value);
}

void TQMultimediaGetSoundChannel(TQExecContext &, int32_t &r_value)
{
    r_value = g_soundchannel;
}

void TQMultimediaSetSoundChannel(TQExecContext &, int32_t p_value)
{
    g_soundchannel = Low16(p_value);
}

void TQInterfaceGetMultiple(TQExecContext &, bool &r_value)
{
    r_value = g_multiple;
}

void TQInterfaceSetMultiple(TQExecContext &, bool p_value)
{
    g_multiple = p_value;
}

void TQInterfaceGetMultiSpace(TQExecContext &, int32_t &r_value)
{
    r_value = g_multispace;
}

void TQInterfaceSetMultiSpace(TQExecContext &, int32_t p_value)
{
    g_multispace = Low16(p_value);
}

// ---- fixed answers ----

void TQInterfaceGetUserModify(TQExecContext &, bool &r_value)
{
    r_value = g_usermodify;
}

void TQInterfaceSetUserModify(TQExecContext &, bool)
{
    g_usermodify = true;
}

void TQFilesGetStackFiles(TQExecContext &, TQStringRef &r_value)
{
    Empty(r_value);
}

void TQFilesSetStackFiles(TQExecContext &, TQStringRef)
{
}

void TQFilesGetFontFilesInUse(TQExecContext &ctxt, uindex_t &r_count, TQStringRef *&r_paths)
{
    if (!TQFontGetLoadedFontFiles(r_paths, r_count))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceGetMenuBar(TQExecContext &ctxt, TQStringRef &r_value)
{
    TQObject *t_group = g_menubar != nullptr ? g_menubar->get() : nullptr;
    if (t_group == nullptr)
    {
        Empty(r_value);
        return;
    }
    if (!t_group->getStringProperty(ctxt, 0, kTQPropertyLongName, false, r_value))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceSetMenuBar(TQExecContext &, TQStringRef)
{
}

void TQInterfaceGetEditMenus(TQExecContext &, bool &r_value)
{
    r_value = true;
}

void TQInterfaceSetEditMenus(TQExecContext &, bool)
{
}

void TQPrintingGetTextAlign(TQExecContext &, TQValueRef &r_value)
{
    EmptyValue(r_value);
}

void TQPrintingSetPrintTextAlign(TQExecContext &, TQValueRef)
{
}

void TQPrintingGetTextFont(TQExecContext &, TQValueRef &r_value)
{
    EmptyValue(r_value);
}

void TQPrintingSetTextFont(TQExecContext &, TQValueRef)
{
}

void TQPrintingGetTextHeight(TQExecContext &, TQValueRef &r_value)
{
    EmptyValue(r_value);
}

void TQPrintingSetTextHeight(TQExecContext &, TQValueRef)
{
}

void TQPrintingGetTextSize(TQExecContext &, TQValueRef &r_value)
{
    EmptyValue(r_value);
}

void TQPrintingSetTextSize(TQExecContext &, TQValueRef)
{
}

void TQPrintingGetTextStyle(TQExecContext &, TQValueRef &r_value)
{
    EmptyValue(r_value);
}

void TQPrintingSetTextStyle(TQExecContext &, TQValueRef)
{
}

void TQInterfaceGetBufferMode(TQExecContext &, TQStringRef &r_value)
{
    Fixed(r_value, "millions");
}

void TQInterfaceSetBufferMode(TQExecContext &, TQStringRef)
{
}

void TQInterfaceGetMultiEffect(TQExecContext &, bool &r_value)
{
    r_value = false;
}

void TQInterfaceSetMultiEffect(TQExecContext &, bool)
{
}

void TQInterfaceGetColorMap(TQExecContext &, TQStringRef &r_value)
{
    Fixed(r_value, "fixed");
}

void TQInterfaceSetColorMap(TQExecContext &, TQStringRef)
{
}

// ---- server settings: read as their desktop values, set to no effect ----

void TQServerGetErrorMode(TQExecContext &, int32_t &r_value)
{
    r_value = 0;
}

void TQServerSetErrorMode(TQExecContext &, int32_t)
{
}

void TQServerGetOutputLineEndings(TQExecContext &, int32_t &r_value)
{
    r_value = 0;
}

void TQServerSetOutputLineEndings(TQExecContext &, int32_t)
{
}

void TQServerGetOutputTextEncoding(TQExecContext &, int32_t &r_value)
{
    r_value = 2;
}

void TQServerSetOutputTextEncoding(TQExecContext &, int32_t)
{
}

void TQServerGetSessionSavePath(TQExecContext &, TQStringRef &r_value)
{
    Empty(r_value);
}

void TQServerSetSessionSavePath(TQExecContext &, TQStringRef)
{
}

void TQServerGetSessionLifetime(TQExecContext &, uint32_t &r_value)
{
    r_value = 0;
}

void TQServerSetSessionLifetime(TQExecContext &, uint32_t)
{
}

void TQServerGetSessionCookieName(TQExecContext &, TQStringRef &r_value)
{
    Empty(r_value);
}

void TQServerSetSessionCookieName(TQExecContext &, TQStringRef)
{
}

void TQServerGetSessionId(TQExecContext &, TQStringRef &r_value)
{
    Empty(r_value);
}

void TQServerSetSessionId(TQExecContext &, TQStringRef)
{
}

// ---- random seed ----

void TQGetRandomSeed(TQExecContext &, int32_t &r_value)
{
    r_value = int32_t(g_randomseed);
}

void TQSetRandomSeed(TQExecContext &, int32_t p_value)
{
    g_randomseed = uint32_t(p_value);
    TQRandomSeed();
}

