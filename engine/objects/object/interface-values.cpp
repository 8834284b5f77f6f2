// Value types of interface properties, tab stops and screen rectangles, and
// the interface globals.
#include "engine/objects/object/interface-values.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/colour.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <cstring>
#include <initializer_list>

bool g_navigationarrows;
bool g_allowinterrupts;
bool g_raisepalettes;
bool g_hidepalettes;
uint32_t g_tool;
uint32_t g_previous_tool;
uint16_t g_dragdelta;
uint16_t g_jpegquality;
double g_screengamma = 2.2;
TQColor g_linkcolor;
TQColor g_linkhilitecolor;
TQColor g_linkvisitedcolor;
uint16_t g_lookandfeel;
TQStringRef g_linkcolorname = nullptr;
TQStringRef g_linkhilitecolorname = nullptr;
TQStringRef g_linkvisitedcolorname = nullptr;
bool g_underlinelinks;
TQObjectHandle *g_defaultmenubar = nullptr;
uint32_t g_icon = 0;
TQBackdropValue g_backdrop = {kTQBackdropNone, nullptr, 0, {0, 0, 0}};
TQPattern *g_backdrop_pattern = nullptr;
uint32_t g_statusicon = 0;
TQStringRef g_iconmenu = nullptr;
TQStringRef g_statusiconmenu = nullptr;
TQStringRef g_statusicontooltip = nullptr;

namespace
{

void ReleaseString(TQStringRef &x_string)
{
    if (x_string != nullptr)
        TQValueRelease(x_string);
    x_string = nullptr;
}

// The text's native characters, at most size - 1 of them.
void CopyNative(TQStringRef text, char *r_buffer, uindex_t size)
{
    uindex_t t_length = TQStringGetLength(text);
    if (t_length > size - 1)
        t_length = size - 1;
    TQStringGetNativeChars(text, TQRange{0, t_length}, reinterpret_cast<char_t *>(r_buffer));
    r_buffer[t_length] = '\0';
}

bool FormatChannels(uint16_t red, uint16_t green, uint16_t blue, TQStringRef &r_text)
{
    return TQStringFormat(r_text, "%d,%d,%d", red >> 8, green >> 8, blue >> 8);
}

// ---- descriptor operations ----

bool ParseNamedColor(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    return TQExecParseColor(ctxt, text, *static_cast<TQNamedColor *>(r_value));
}

bool FormatNamedColor(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    return TQNamedColorFormat(ctxt, *static_cast<const TQNamedColor *>(value), r_text);
}

void FreeNamedColor(TQExecContext &, void *value)
{
    TQNamedColorFree(*static_cast<TQNamedColor *>(value));
}

bool ParseBackdrop(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    return TQBackdropParse(ctxt, text, *static_cast<TQBackdropValue *>(r_value));
}

bool FormatBackdrop(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    return TQBackdropFormat(ctxt, *static_cast<const TQBackdropValue *>(value), r_text);
}

void FreeBackdrop(TQExecContext &, void *value)
{
    TQBackdropFree(*static_cast<TQBackdropValue *>(value));
}

bool ParseVersion(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    return TQStackFileVersionParse(ctxt, text, *static_cast<uint32_t *>(r_value));
}

bool FormatVersion(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    if (TQStackFileVersionFormat(*static_cast<const uint32_t *>(value), r_text))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

void FreeNothing(TQExecContext &, void *)
{
}

}  // namespace

const TQCustomPropertyType kTQInterfaceNamedColorType = {"Interface.NamedColor", sizeof(TQNamedColor),
                                                         ParseNamedColor, FormatNamedColor, FreeNamedColor};
const TQCustomPropertyType kTQInterfaceBackdropType = {"Interface.Backdrop", sizeof(TQBackdropValue), ParseBackdrop,
                                                       FormatBackdrop, FreeBackdrop};
const TQCustomPropertyType kTQInterfaceStackFileVersionType = {"Interface.StackFileVersion", sizeof(uint32_t),
                                                               ParseVersion, FormatVersion, FreeNothing};

// ---- named colours ----

bool TQExecParseColor(TQExecContext &ctxt, TQStringRef text, TQNamedColor &r_color)
{
    TQNamedColorInit(r_color);
    // The empty name, not black: the setters take it for no colour of one's
    // own.
    if (TQStringGetLength(text) == 0)
    {
        r_color.name = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
        return true;
    }
    TQColor t_color = {0, 0, 0};
    TQStringRef t_name = nullptr;
    if (!TQColorParse(text, t_color, &t_name))
    {
        ctxt.throwError(kTQExecErrorBadColor);
        return false;
    }
    r_color.name = t_name;
    r_color.red = t_color.red;
    r_color.green = t_color.green;
    r_color.blue = t_color.blue;
    return true;
}

bool TQNamedColorFormat(TQExecContext &ctxt, const TQNamedColor &color, TQStringRef &r_text)
{
    if (color.name != nullptr)
    {
        r_text = static_cast<TQStringRef>(TQValueRetain(color.name));
        return true;
    }
    if (FormatChannels(color.red, color.green, color.blue, r_text))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

void TQNamedColorFree(TQNamedColor &x_color)
{
    ReleaseString(x_color.name);
}

void TQNamedColorInit(TQNamedColor &r_color)
{
    r_color = TQNamedColor{nullptr, 0, 0, 0};
}

void TQNamedColorCopy(const TQNamedColor &source, TQNamedColor &r_destination)
{
    r_destination = source;
    if (source.name != nullptr)
        TQValueRetain(source.name);
}

bool TQNamedColorIsEqual(const TQNamedColor &left, const TQNamedColor &right)
{
    if (left.name != nullptr && right.name != nullptr)
        return TQStringIsEqualTo(left.name, right.name, kTQStringCompareCaselessNormalized);
    if (left.name != nullptr || right.name != nullptr)
        return false;
    return left.red == right.red && left.green == right.green && left.blue == right.blue;
}

void TQNamedColorMake(const TQColor &color, TQStringRef name, TQNamedColor &r_color)
{
    r_color.name = name != nullptr ? static_cast<TQStringRef>(TQValueRetain(name)) : nullptr;
    r_color.red = color.red;
    r_color.green = color.green;
    r_color.blue = color.blue;
}

void TQNamedColorSplit(TQColor &x_color, TQStringRef &x_name, const TQNamedColor &color)
{
    ReleaseString(x_name);
    x_name = color.name != nullptr ? static_cast<TQStringRef>(TQValueRetain(color.name)) : nullptr;
    x_color = TQColor{color.red, color.green, color.blue};
}

// ---- backdrops ----

bool TQBackdropParse(TQExecContext &ctxt, TQStringRef text, TQBackdropValue &r_backdrop)
{
    r_backdrop = TQBackdropValue{kTQBackdropNone, nullptr, 0, {0, 0, 0}};
    if (TQStringGetLength(text) == 0 || TQStringIsEqualToCString(text, "none", kTQStringCompareCaseless))
        return true;
    bool t_number;
    uint32_t t_id;
    if (!ctxt.tryConvertToUnsigned(text, t_number, t_id))
        return false;
    if (t_number)
    {
        if (t_id != 0)
        {
            r_backdrop.kind = kTQBackdropPattern;
            r_backdrop.pattern = t_id <= 164 ? t_id + 136 : t_id;
        }
        return true;
    }
    TQColor t_color = {0, 0, 0};
    TQStringRef t_name = nullptr;
    if (!TQColorParse(text, t_color, &t_name))
    {
        ctxt.throwError(kTQExecErrorBadColor);
        return false;
    }
    r_backdrop.kind = kTQBackdropColor;
    r_backdrop.name = t_name;
    r_backdrop.color = t_color;
    return true;
}

bool TQBackdropFormat(TQExecContext &ctxt, const TQBackdropValue &backdrop, TQStringRef &r_text)
{
    bool t_success;
    switch (backdrop.kind)
    {
    case kTQBackdropNone:
        t_success = TQStringCreateWithCString("none", r_text);
        break;
    case kTQBackdropColor:
        if (backdrop.name != nullptr)
        {
            r_text = static_cast<TQStringRef>(TQValueRetain(backdrop.name));
            return true;
        }
        t_success = FormatChannels(backdrop.color.red, backdrop.color.green, backdrop.color.blue, r_text);
        break;
    case kTQBackdropPattern:
        t_success = TQStringFormat(r_text, "%u",
                                   backdrop.pattern >= 136 && backdrop.pattern <= 300 ? backdrop.pattern - 136
                                                                                      : backdrop.pattern);
        break;
    default:
        t_success = false;
        break;
    }
    if (!t_success)
        ctxt.status = kTQExecStatusError;
    return t_success;
}

void TQBackdropFree(TQBackdropValue &x_backdrop)
{
    if (x_backdrop.kind == kTQBackdropColor)
        ReleaseString(x_backdrop.name);
}

// ---- stack-file versions ----

bool TQStackFileVersionParse(TQExecContext &ctxt, TQStringRef text, uint32_t &r_version)
{
    char t_buffer[64];
    CopyNative(text, t_buffer, sizeof(t_buffer));
    // Up to three decimal numbers joined by "."; the patch may be missing.
    int32_t t_parts[3] = {0, 0, 0};
    int t_count = 0;
    const char *t_cursor = t_buffer;
    while (t_count < 3)
    {
        bool t_negative = *t_cursor == '-';
        const char *t_digits = t_negative || *t_cursor == '+' ? t_cursor + 1 : t_cursor;
        if (*t_digits < '0' || *t_digits > '9')
            break;
        int64_t t_value = 0;
        while (*t_digits >= '0' && *t_digits <= '9')
        {
            if (t_value < 1000000)
                t_value = t_value * 10 + (*t_digits - '0');
            t_digits++;
        }
        t_parts[t_count++] = int32_t(t_negative ? -t_value : t_value);
        t_cursor = t_digits;
        if (*t_cursor != '.')
            break;
        t_cursor++;
    }
    int64_t t_version = int64_t(t_parts[0]) * 1000 + int64_t(t_parts[1]) * 100 + int64_t(t_parts[2]) * 10;
    if (t_count < 2 || !((t_version >= 2400 && t_version <= 8098) || t_version == 8100))
    {
        ctxt.throwError(kTQExecErrorBadStackFileVersion);
        return false;
    }
    r_version = uint32_t(t_version);
    return true;
}

bool TQStackFileVersionFormat(uint32_t version, TQStringRef &r_text)
{
    if (version % 100 != 0)
        return TQStringFormat(r_text, "%u.%u.%u", version / 1000, (version % 1000) / 100, (version % 100) / 10);
    return TQStringFormat(r_text, "%u.%u", version / 1000, (version % 1000) / 100);
}

// ---- tab stops and screens ----

bool TQInterfaceMakeTabStops(TQExecContext &ctxt, bool widths, const uint32_t *numbers, uindex_t count,
                             uint16_t *&r_stops, uindex_t &r_count)
{
    r_stops = nullptr;
    r_count = 0;
    for (uindex_t i = 0; i < count; i++)
        if (numbers[i] > 65535)
        {
            ctxt.throwError(kTQExecErrorNumberOutOfRange);
            return false;
        }
    if (count == 0)
        return true;
    uint16_t *t_stops;
    if (!TQMemoryAllocate(count * sizeof(uint16_t), t_stops))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    uint16_t t_previous = 0;
    for (uindex_t i = 0; i < count; i++)
    {
        uint16_t t_number = uint16_t(numbers[i]);
        t_previous = widths || t_number < t_previous ? uint16_t(t_previous + t_number) : t_number;
        t_stops[i] = t_previous;
    }
    r_stops = t_stops;
    r_count = count;
    return true;
}

void TQInterfaceGetScreenRect(TQExecContext &, bool working, bool effective, TQRectangle &r_rect)
{
    r_rect = TQRectangle{0, 0, 0, 0};
    const TQDisplay *t_displays = nullptr;
    if (g_ui_driver != nullptr && g_ui_driver->getDisplays(effective, t_displays) > 0)
        r_rect = working ? t_displays[0].workarea : t_displays[0].viewport;
}

void TQInterfaceGetScreenRects(TQExecContext &ctxt, bool working, bool effective, TQStringRef &r_text)
{
    const TQDisplay *t_displays = nullptr;
    uindex_t t_count = g_ui_driver != nullptr ? g_ui_driver->getDisplays(effective, t_displays) : 0;
    TQListRef t_list = nullptr;
    bool t_success = TQListCreateMutableWithDelimiterChar('\n', t_list);
    for (uindex_t i = 0; t_success && i < t_count; i++)
    {
        const TQRectangle &t_rect = working ? t_displays[i].workarea : t_displays[i].viewport;
        t_success = TQListAppendFormat(t_list, "%d,%d,%d,%d", t_rect.x, t_rect.y, t_rect.x + t_rect.width,
                                       t_rect.y + t_rect.height);
    }
    if (t_success && TQListCopyAsStringAndRelease(t_list, r_text))
        return;
    if (t_list != nullptr && !t_success)
        TQValueRelease(t_list);
    ctxt.status = kTQExecStatusError;
}

// ---- globals ----

void TQInterfaceInitializeGlobals()
{
    g_navigationarrows = true;
    g_allowinterrupts = true;
    g_raisepalettes = true;
    g_tool = kTQToolBrowse;
    g_previous_tool = kTQToolBrowse;
    g_dragdelta = 4;
    g_jpegquality = 100;
    g_screengamma = 2.2;
    g_linkcolor = {0, 0, 0xEFBE};
    g_linkhilitecolor = {0xFFFF, 0, 0};
    g_linkvisitedcolor = {0x5144, 0x1861, 0x8038};
    g_lookandfeel = 2;
    TQGlobalRelease(g_linkcolorname);
    TQGlobalRelease(g_linkhilitecolorname);
    TQGlobalRelease(g_linkvisitedcolorname);
    g_underlinelinks = true;
    TQGlobalReleaseHandle(g_defaultmenubar);
    g_icon = 0;
    TQBackdropFree(g_backdrop);
    g_backdrop = TQBackdropValue{kTQBackdropNone, nullptr, 0, {0, 0, 0}};
    g_statusicon = 0;
    ReleaseString(g_iconmenu);
    ReleaseString(g_statusiconmenu);
    ReleaseString(g_statusicontooltip);
    g_iconmenu = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
    g_statusiconmenu = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
    g_statusicontooltip = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
}

void TQInterfaceFinalizeGlobals()
{
    TQGlobalRelease(g_linkcolorname);
    TQGlobalRelease(g_linkhilitecolorname);
    TQGlobalRelease(g_linkvisitedcolorname);
    TQGlobalReleaseHandle(g_defaultmenubar);
    TQBackdropFree(g_backdrop);
    g_backdrop.kind = kTQBackdropNone;
    TQObject::releasePattern(g_backdrop_pattern);
    ReleaseString(g_iconmenu);
    ReleaseString(g_statusiconmenu);
    ReleaseString(g_statusicontooltip);
}
