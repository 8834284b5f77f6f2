#include "engine/exec/global-settings.h"

#include "engine/objects/graphic/graphic-edit.h"
#include "engine/objects/hypercard/hypercard-support.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "foundation/string.h"

uint32_t g_qtidlerate;
bool g_allowinlineinput;
bool g_usermodify;
bool g_textarrows;
bool g_powerkeys;
bool g_blindtyping;
bool g_proportionalthumbs;
bool g_activatepalettes;
bool g_pointerfocus;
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
uint32_t g_brush;
uint32_t g_spray;
uint32_t g_eraser;
uint32_t g_brushpattern;
uint32_t g_penpattern;
uint32_t g_stackfileversion;
uint32_t g_typingrate;
uint32_t g_repeatdelay;
uint32_t g_repeatrate;
uint32_t g_blinkrate;
uint16_t g_recordsamplesize;
uint16_t g_recordchannels;
uint32_t g_recordcompression;
uint32_t g_recordinput;
uint16_t g_extendkey;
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
uint16_t g_scripttextsize;
uint16_t g_soundchannel;
bool g_longwindowtitles;
bool g_lowresolutiontimers;
bool g_screenvcsharedmemory;
bool g_multiple;
TQObjectHandle *g_menubutton = nullptr;
TQColor g_accentcolor;
TQStringRef g_accentcolorname = nullptr;
TQColor g_hilitecolor;
TQStringRef g_hilitecolorname = nullptr;
TQColor g_selectionhandlecolor;
TQStringRef g_selectionhandlecolorname = nullptr;
bool g_hidebackdrop;
bool g_raisewindows;
bool g_emacskeybindings;
bool g_dontusens;
bool g_bufferhiddenimages;
bool g_screensharedmemory;
TQRectangle g_windowboundingrect;
uint32_t g_selectionmode;
bool g_selectgroupedcontrols;
uint32_t g_cursor;
uint32_t g_defaultcursor;
uint8_t g_busy_cursor_index;
TQObjectHandle *g_lockerrordialogs_object = nullptr;
uint32_t g_stacklimit;
uint32_t g_effective_stacklimit;

namespace
{

constexpr uint32_t FourCharCode(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

}  // namespace

void TQExecInitializeGlobalSettings()
{
    g_qtidlerate = 50;
    g_allowinlineinput = true;
    g_usermodify = true;
    g_textarrows = true;
    g_powerkeys = true;
    g_blindtyping = true;
    g_proportionalthumbs = true;
    g_activatepalettes = true;
    g_pointerfocus = true;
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
    g_brush = 108;
    g_spray = 134;
    g_eraser = 102;
    g_brushpattern = 136;
    g_penpattern = 136;
    g_stackfileversion = 8100;
    g_tooltipdelay = 500;
    g_effectrate = 2000;
    g_typingrate = 100;
    g_repeatdelay = 250;
    g_repeatrate = 50;
    g_blinkrate = 600;
    g_recordsamplesize = 8;
    g_recordchannels = 1;
    g_recordcompression = FourCharCode("raw ");
    g_recordinput = FourCharCode("dflt");
    g_extendkey = 5;
    g_accentcolor = {0, 0, 0};
    TQGlobalRelease(g_accentcolorname);
    g_hilitecolor = {0, 0, 0x8080};
    TQGlobalRelease(g_hilitecolorname);
    g_selectionhandlecolor = {0, 0, 0};
    TQGlobalRelease(g_selectionhandlecolorname);
    g_hidebackdrop = false;
    g_raisewindows = false;
    g_hidepalettes = false;
    g_emacskeybindings = false;
    g_dontusens = false;
    g_bufferhiddenimages = false;
    g_screensharedmemory = false;
    g_windowboundingrect = {0, 0, 0, 0};
    g_selectionmode = kTQSelectionModeIntersect;
    g_selectgroupedcontrols = false;
    g_cursor = 0;
    g_defaultcursor = 0;
    g_busy_cursor_index = 0;
    TQGlobalReleaseHandle(g_lockerrordialogs_object);
    g_stacklimit = 8388608;
    g_effective_stacklimit = 8388608;
    TQGlobalAssign(g_httpheaders, kTQEmptyString);
    TQGlobalAssign(g_httpproxy, kTQEmptyString);
    TQGlobalAssign(g_ftpproxy, kTQEmptyString);
    g_ftpproxy_port = 0;
    TQGlobalAssign(g_shellcommand, kTQEmptyString);
    TQGlobalAssign(g_scripttextfont, kTQEmptyString);
    g_kwxruntimebehaviour = 0;
    TQHyperCardFinalizeLog();
    g_scripttextsize = 0;
    g_soundchannel = 0;
    g_longwindowtitles = false;
    g_lowresolutiontimers = false;
    g_screenvcsharedmemory = false;
    g_multiple = false;
    TQGlobalReleaseHandle(g_menubar);
    TQGlobalReleaseHandle(g_menubutton);
}

void TQExecFinalizeGlobalSettings()
{
    TQGlobalRelease(g_httpheaders);
    TQGlobalRelease(g_httpproxy);
    TQGlobalRelease(g_ftpproxy);
    TQGlobalRelease(g_scripttextfont);
    TQHyperCardFinalizeLog();
    TQGlobalReleaseHandle(g_menubar);
    TQGlobalReleaseHandle(g_menubutton);
    TQGlobalRelease(g_accentcolorname);
    TQGlobalRelease(g_hilitecolorname);
    TQGlobalRelease(g_selectionhandlecolorname);
    TQGlobalReleaseHandle(g_lockerrordialogs_object);
    TQGlobalRelease(g_shellcommand);
    TQGlobalRelease(g_videoclipplayer);
    TQGlobalRelease(g_filetype);
    TQGlobalRelease(g_stackfiletype);
    TQGlobalRelease(g_serialcontrolstring);
}
