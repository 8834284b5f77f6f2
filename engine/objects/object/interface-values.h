// Value types of interface properties (named colour, backdrop, stack-file
// version), tab stops and screen rectangles, and the interface globals that
// the global properties keep.
#pragma once

#include "engine/objects/object/property-types.h"
#include "engine/runtime/colour.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

struct TQPattern;

class TQExecContext;

// The browse tool's code, the "tool" at start.
constexpr uint32_t kTQToolBrowse = 1;
constexpr uint32_t kTQToolPointer = 16;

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

// A colour with the name the script gave (retained, or null).
struct TQNamedColor
{
    TQStringRef name;
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

extern const TQCustomPropertyType kTQInterfaceNamedColorType;
extern const TQCustomPropertyType kTQInterfaceBackdropType;
extern const TQCustomPropertyType kTQInterfaceStackFileVersionType;

// Empty text gives no name and black; a text the colour parser refuses
// records 415.
bool TQExecParseColor(TQExecContext &ctxt, TQStringRef text, TQNamedColor &r_color);
// The name, else "r,g,b" of the channels' high bytes.
bool TQNamedColorFormat(TQExecContext &ctxt, const TQNamedColor &color, TQStringRef &r_text);
void TQNamedColorFree(TQNamedColor &x_color);
void TQNamedColorInit(TQNamedColor &r_color);
void TQNamedColorCopy(const TQNamedColor &source, TQNamedColor &r_destination);
// Two names compare caselessly; a name never equals a colour without one.
bool TQNamedColorIsEqual(const TQNamedColor &left, const TQNamedColor &right);
void TQNamedColorMake(const TQColor &color, TQStringRef name, TQNamedColor &r_color);
// Replaces the variables' name (releasing the old one) and channels.
void TQNamedColorSplit(TQColor &x_color, TQStringRef &x_name, const TQNamedColor &color);

bool TQBackdropParse(TQExecContext &ctxt, TQStringRef text, TQBackdropValue &r_backdrop);
bool TQBackdropFormat(TQExecContext &ctxt, const TQBackdropValue &backdrop, TQStringRef &r_text);
void TQBackdropFree(TQBackdropValue &x_backdrop);

// "major.minor[.patch]" as major * 1000 + minor * 100 + patch * 10; only
// 2400-8098 and 8100 pass, else 632.
bool TQStackFileVersionParse(TQExecContext &ctxt, TQStringRef text, uint32_t &r_version);
bool TQStackFileVersionFormat(uint32_t version, TQStringRef &r_text);

// Absolute stops from positions (a smaller one counts from the stop before)
// or from widths. A number above 65535 records 453. The array is the
// caller's (TQMemoryDeallocate); none when the list is empty.
bool TQInterfaceMakeTabStops(TQExecContext &ctxt, bool widths, const uint32_t *numbers, uindex_t count,
                             uint16_t *&r_stops, uindex_t &r_count);

// The first display's working area or viewport; zero without displays.
void TQInterfaceGetScreenRect(TQExecContext &ctxt, bool working, bool effective, TQRectangle &r_rect);
// One "left,top,right,bottom" line per display.
void TQInterfaceGetScreenRects(TQExecContext &ctxt, bool working, bool effective, TQStringRef &r_text);

// ---- the interface globals ----

// The global properties the object layer reads, and the icon and backdrop
// settings. Every one to its start value (releasing what one still holds).
void TQInterfaceInitializeGlobals();
// At engine close.
void TQInterfaceFinalizeGlobals();

extern uint32_t g_icon;
extern TQBackdropValue g_backdrop;
// The pattern a pattern backdrop shows, acquired from the pattern cache.
extern TQPattern *g_backdrop_pattern;
extern uint32_t g_statusicon;
extern TQStringRef g_iconmenu;
extern TQStringRef g_statusiconmenu;
extern TQStringRef g_statusicontooltip;
extern bool g_navigationarrows;
extern bool g_allowinterrupts;
extern bool g_raisepalettes;
extern bool g_hidepalettes;
extern uint32_t g_tool;
// The tool chosen before the help tool.
extern uint32_t g_previous_tool;
extern uint16_t g_dragdelta;
extern uint16_t g_jpegquality;
// The display's gamma that PNG gamma correction aims at.
extern double g_screengamma;
extern TQColor g_linkcolor;
extern TQColor g_linkhilitecolor;
extern TQColor g_linkvisitedcolor;
extern uint16_t g_lookandfeel;
// Names the script gave the link colours (retained), or null.
extern TQStringRef g_linkcolorname;
extern TQStringRef g_linkhilitecolorname;
extern TQStringRef g_linkvisitedcolorname;
extern bool g_underlinelinks;
// The group serving as the menu bar by default, or null.
extern TQObjectHandle *g_defaultmenubar;
