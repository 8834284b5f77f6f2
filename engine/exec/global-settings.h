// The storage of the global properties that only the execution layer reads:
// what scripts set and read back through the property accessors, and the
// start values a new engine gives them.
#pragma once

#include "engine/render/visual-effect-queue.h"
#include "engine/runtime/colour.h"
#include "engine/runtime/geometry.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQObjectHandle;

extern uint32_t g_qtidlerate;
extern bool g_allowinlineinput;
extern bool g_usermodify;
extern bool g_textarrows;
extern bool g_powerkeys;
extern bool g_blindtyping;
extern bool g_proportionalthumbs;
extern bool g_activatepalettes;
extern bool g_pointerfocus;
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
extern uint32_t g_brush;
extern uint32_t g_spray;
extern uint32_t g_eraser;
extern uint32_t g_brushpattern;
extern uint32_t g_penpattern;
extern uint32_t g_stackfileversion;
extern uint32_t g_tooltipdelay;
extern uint32_t g_typingrate;
extern uint32_t g_repeatdelay;
extern uint32_t g_repeatrate;
extern uint32_t g_blinkrate;
extern uint16_t g_recordsamplesize;
extern uint16_t g_recordchannels;
// Four-character codes, first character in the high byte.
extern uint32_t g_recordcompression;
extern uint32_t g_recordinput;
extern uint16_t g_extendkey;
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
extern TQColor g_accentcolor;
extern TQStringRef g_accentcolorname;
extern TQColor g_hilitecolor;
extern TQStringRef g_hilitecolorname;
extern TQColor g_selectionhandlecolor;
extern TQStringRef g_selectionhandlecolorname;
extern bool g_hidebackdrop;
extern bool g_raisewindows;
extern bool g_emacskeybindings;
extern bool g_dontusens;
extern bool g_bufferhiddenimages;
extern bool g_screensharedmemory;
extern TQRectangle g_windowboundingrect;
// kTQSelectionModeSurround or kTQSelectionModeIntersect.
extern uint32_t g_selectionmode;
extern bool g_selectgroupedcontrols;
// The id "cursor" and "defaultcursor" read back; the busy cursor's turn.
extern uint32_t g_cursor;
extern uint32_t g_defaultcursor;
extern uint8_t g_busy_cursor_index;
// The object whose handler set lockErrorDialogs, or null.
extern TQObjectHandle *g_lockerrordialogs_object;
// Machine-stack bytes: as requested, and in force.
extern uint32_t g_stacklimit;
extern uint32_t g_effective_stacklimit;

// Every setting to its start value, releasing what one still holds.
void TQExecInitializeGlobalSettings();
// Releases what the settings hold, at engine close.
void TQExecFinalizeGlobalSettings();
