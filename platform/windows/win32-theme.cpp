/*
 * Draws and measures widgets with Windows visual styles, through functions bound at run time from
 * UxTheme.dll. Drawing has two stages: the theme's methods resolve a widget to a class handle,
 * part and state and pass them to the draw context as a TQThemeDrawInfo record, and
 * TQWin32DrawThemePart renders such a record into a bitmap and places it in a graphics context.
 * The function table s_fn is shared by all loaded themes, so load() must have succeeded in binding
 * it before anything can be drawn or measured. The last two functions supply default control
 * colours and fonts and work without the library.
 */
#if defined(_WIN32)

#include "platform/windows/win32-theme.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/button/button.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/render/draw-context.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/globals.h"
#include "foundation/name.h"
#include "graphics/context.h"
#include "platform/windows/registry.h"
#include "platform/windows/win32-gdi-bitmaps.h"
#include "platform/windows/win32-ui-driver.h"
#include "platform/windows/windows-version.h"

#include <uxtheme.h>

#include <cmath>
#include <new>

static_assert(sizeof(TQThemeDrawInfo) == 48, "display lists copy the record whole");

namespace
{

// The visual-styles entry points the theme uses; a missing one stays null
// and whatever needs it reports that it did not draw or measure.
struct ThemeFunctions
{
    // decltype borrows only the signature from the header; no call refers to the import, so the
    // program does not depend on the library at link time.
    decltype(&::OpenThemeData) open;
    decltype(&::CloseThemeData) close;
    decltype(&::DrawThemeBackground) draw_background;
    decltype(&::GetThemeBackgroundContentRect) content_rect;
    decltype(&::GetThemePartSize) part_size;
    decltype(&::GetThemeBackgroundRegion) background_region;
};
ThemeFunctions s_fn = {};
// Themes holding the library: the engine loads a new theme before it
// unloads the one it replaces, so the table goes with the last of them.
uint32_t s_loaded_count = 0;

// T is deduced from the table field, so each entry gets its own signature. GetProcAddress answers
// null for an unknown name, and that null is what the callers test for.
template <typename T> void Bind(HMODULE library, const char *name, T &r_entry)
{
    r_entry = reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

// The order is the colour index: load() stores entry i in m_colors[i], and getThemeColor reads it
// by the same number.
const char *const kColorKeys[4] = {
    "HKEY_CURRENT_USER\\Control Panel\\Colors\\MenuText",
    "HKEY_CURRENT_USER\\Control Panel\\Colors\\MenuHilight",
    "HKEY_CURRENT_USER\\Control Panel\\Colors\\Menu",
    "HKEY_CURRENT_USER\\Control Panel\\Colors\\ButtonShadow",
};

RECT ToRECT(const TQRectangle &rect)
{
    // The sums are made in 32 bits, so x 32000 with width 2000 gives a right edge of 34000 instead
    // of wrapping. Right and bottom are exclusive.
    return RECT{rect.x, rect.y, rect.x + int32_t(rect.width), rect.y + int32_t(rect.height)};
}

TQRectangle FromRECT(const RECT &rect)
{
    // Clamping comes before the narrowing: left 10 and right 4 give width 0, where a bare cast of
    // -6 to uint16_t would give 65530.
    return TQRectangle{int16_t(rect.left), int16_t(rect.top), uint16_t(std::max<LONG>(rect.right - rect.left, 0)),
                       uint16_t(std::max<LONG>(rect.bottom - rect.top, 0))};
}

bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

uint32_t Version()
{
    return TQWin32VersionWord();
}

// Measuring asks the screen's device context.
class ScreenDC
{
public:
    // A null window asks for the screen's context. Copying is deleted because two owners would
    // release the same context twice.
    ScreenDC() : m_dc(GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (m_dc != nullptr)
            ReleaseDC(nullptr, m_dc);
    }
    ScreenDC(const ScreenDC &) = delete;
    ScreenDC &operator=(const ScreenDC &) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

// The size or the content of the part; false when it cannot be had.
bool MeasurePart(HTHEME theme, int32_t part, int32_t state, int32_t which, const TQRectangle &rect,
                 TQRectangle &r_rect)
{
    ScreenDC t_dc;
    RECT t_bounds = ToRECT(rect);
    if (which == kTQWin32MeasureContent)
    {
        RECT t_content;
        if (s_fn.content_rect == nullptr ||
            FAILED(s_fn.content_rect(theme, t_dc.get(), part, state, &t_bounds, &t_content)))
            return false;
        r_rect = FromRECT(t_content);
        return true;
    }
    // Any other value of which ends up as TS_MIN, so callers must sort out requests that are not
    // sizes beforehand.
    THEMESIZE t_kind = which == kTQWin32MeasureTrueSize   ? TS_TRUE
                       : which == kTQWin32MeasureDrawSize ? TS_DRAW
                                                          : TS_MIN;
    SIZE t_size;
    if (s_fn.part_size == nullptr || FAILED(s_fn.part_size(theme, t_dc.get(), part, state, &t_bounds, t_kind, &t_size)))
        return false;
    // The measured size is placed at the corner of the given rectangle, not centred in it.
    r_rect = TQRectangle{rect.x, rect.y, uint16_t(std::max<LONG>(t_size.cx, 0)), uint16_t(std::max<LONG>(t_size.cy, 0))};
    return true;
}

// Views the widget's scrollbar data as range values without copying, so the result lives as long
// as info.data. The assertion compares sizes only; the field order of the two structs must be kept
// in step by hand. Null means the widget carries no such values.
const TQWin32RangeValues *RangeValues(const TQThemeWidgetInfo &info)
{
    static_assert(sizeof(TQThemeScrollbarData) == sizeof(TQWin32RangeValues));
    if (info.dataKind != kTQThemeDataScrollbar || info.data == nullptr)
        return nullptr;
    return reinterpret_cast<const TQWin32RangeValues *>(info.data);
}

bool IsVertical(const TQThemeWidgetInfo &info)
{
    return (info.attributes & kTQWin32ThemeVertical) != 0;
}

// The data kind of a group box's label rectangle.
constexpr int32_t kGroupBoxLabel = 4;

}  // namespace

// unload() nulls whatever it gives up, so it does no harm when the theme was already unloaded or
// never loaded.
TQWin32Theme::~TQWin32Theme()
{
    unload();
}

// Binds the library and answers whether the button class can be opened. A false answer from the
// last line leaves the library loaded and counted; unload() or the destructor balances that.
// Calling it again while the library is held changes nothing.
bool TQWin32Theme::load()
{
    if (m_library != nullptr)
        return true;
    for (HTHEME &t_handle : m_handles)
        t_handle = nullptr;
    m_library = LoadLibraryA("UxTheme.dll");
    if (m_library == nullptr)
        return false;
    // Counted only once the library is held, to match unload(), which counts down only when
    // m_library is set.
    s_loaded_count++;
    Bind(m_library, "OpenThemeData", s_fn.open);
    Bind(m_library, "CloseThemeData", s_fn.close);
    Bind(m_library, "DrawThemeBackground", s_fn.draw_background);
    Bind(m_library, "GetThemeBackgroundContentRect", s_fn.content_rect);
    Bind(m_library, "GetThemePartSize", s_fn.part_size);
    Bind(m_library, "GetThemeBackgroundRegion", s_fn.background_region);
    // A colour left null here makes getThemeColor use the built-in default.
    for (uint32_t i = 0; i < 4; i++)
        m_colors[i] = TQWin32ReadRegistryColourText(kColorKeys[i]);
    // Opens the menu class early, for its cached handle alone; whether it opened does not affect
    // the result of load().
    if (Version() >= kTQWin32Version6)
        (void)getHandle(TQWin32ThemeClass::kMenu);
    return getHandle(TQWin32ThemeClass::kButton) != nullptr;
}

// Gives everything back in dependency order: theme handles are closed through s_fn.close, so this
// must happen before the library that holds the function is freed and before the table is cleared.
void TQWin32Theme::unload()
{
    for (TQStringRef &t_color : m_colors)
    {
        if (t_color != nullptr)
            TQValueRelease(t_color);
        t_color = nullptr;
    }
    for (HTHEME &t_handle : m_handles)
    {
        if (t_handle != nullptr && s_fn.close != nullptr)
            s_fn.close(t_handle);
        t_handle = nullptr;
    }
    if (m_library != nullptr)
    {
        // Windows counts LoadLibrary calls, so with two themes loaded this leaves the library
        // mapped and s_fn valid for the other one. At a count of 0 the table is cleared, so no
        // entry points into an unmapped library.
        FreeLibrary(m_library);
        m_library = nullptr;
        if (--s_loaded_count == 0)
            s_fn = ThemeFunctions{};
    }
}

// Opens a class on first use and caches the handle in m_handles until unload(). A failed open
// stays null and is tried again on the next call. The handle belongs to the theme; callers must
// not close it.
HTHEME TQWin32Theme::getHandle(TQWin32ThemeClass theme_class)
{
    if (theme_class == TQWin32ThemeClass::kNone || m_library == nullptr || s_fn.open == nullptr)
        return nullptr;
    HTHEME &t_handle = m_handles[uint32_t(theme_class)];
    if (t_handle == nullptr)
    {
        const char *t_name = TQWin32ThemeClassName(theme_class);
        // At most 15 characters are copied, so the last zero remains as the terminator. Widening
        // character by character suits ASCII class names only.
        wchar_t t_wide[16] = {};
        for (uint32_t i = 0; t_name[i] != '\0' && i < 15; i++)
            t_wide[i] = wchar_t(t_name[i]);
        t_handle = s_fn.open(nullptr, t_wide);
    }
    return t_handle;
}

// Tells only that the widget's class opens. A part may still be lacking, which drawWidget checks
// separately through has_part.
bool TQWin32Theme::isWidgetSupported(uint32_t widget_type)
{
    return getHandle(TQWin32ThemeClassOf(widget_type, Version())) != nullptr;
}

// Resolves the widget to handle, part and state, then asks the visual styles. On failure r_rect
// keeps its former value, which layoutRange relies on for its zero-sized thumb.
bool TQWin32Theme::measure(uint32_t type, uint32_t state, uint32_t subpart, int32_t which, const TQRectangle &rect,
                           TQRectangle &r_rect)
{
    HTHEME t_theme = getHandle(TQWin32ThemeClassOf(type, Version()));
    TQWin32ThemePartState t_ids = TQWin32ThemePartStateOf(type, state, subpart);
    return t_theme != nullptr && t_ids.has_part && MeasurePart(t_theme, t_ids.part, t_ids.state, which, rect, r_rect);
}

// Computes the arrows, track and thumb of a range widget. Drawing, subpart rectangles and hit
// testing all go through here, so what the user sees and what a click hits stay in agreement.
// Types other than the slider use the scrollbar layout.
TQWin32RangeLayout TQWin32Theme::layoutRange(const TQThemeWidgetInfo &info, const TQRectangle &rect)
{
    bool t_vertical = IsVertical(info);
    const TQWin32RangeValues *t_values = RangeValues(info);
    if (info.type == kTQWin32WidgetSlider)
    {
        // Stays empty if the thumb cannot be measured; the layout is then still made, with a thumb
        // size of 0.
        TQRectangle t_thumb = {0, 0, 0, 0};
        (void)measure(t_vertical ? kTQWin32WidgetSliderThumbVertical : kTQWin32WidgetSliderThumbHorizontal,
                      info.state, 0, kTQWin32MeasureTrueSize, rect, t_thumb);
        return TQWin32LayoutSlider(rect, t_vertical, t_values, t_thumb.width, t_thumb.height);
    }
    TQRectangle t_thumb = {0, 0, 0, 0};
    (void)measure(t_vertical ? kTQWin32WidgetThumbVertical : kTQWin32WidgetThumbHorizontal, info.state, 0,
                  kTQWin32MeasureTrueSize, rect, t_thumb);
    // The scrollbar layout wants the thumb's length along the bar: its height when vertical, its
    // width when horizontal.
    return TQWin32LayoutScrollbar(rect, t_vertical, (info.state & kTQWin32ThemeDisabled) != 0, t_values,
                                  t_vertical ? t_thumb.height : t_thumb.width, g_proportionalthumbs);
}

// Answers a subpart, content or size rectangle. Where there is no answer r_rect is not written by
// this method, so the caller should set a sensible value first.
void TQWin32Theme::getWidgetRect(const TQThemeWidgetInfo &info, int32_t which, const TQRectangle &rect,
                                 TQRectangle &r_rect)
{
    if (which == kTQWin32MeasureSubpart &&
        (info.type == kTQWin32WidgetScrollbar || info.type == kTQWin32WidgetProgress ||
         info.type == kTQWin32WidgetSlider))
    {
        // The bounds check guards the index into parts; a part number outside the range leaves
        // r_rect alone.
        if (info.part >= kTQWin32SubpartStartArrow && info.part <= kTQWin32SubpartThumb)
            r_rect = layoutRange(info, rect).parts[info.part];
        return;
    }
    // The content of a text field that is the field of a combo box is worked out from the combo's
    // geometry, not measured by the theme.
    bool t_combo_field = which == kTQWin32MeasureContent && info.type == kTQWin32WidgetTextField &&
                         info.part == kTQWin32SubpartDropdownField;
    if ((which == kTQWin32MeasureSubpart &&
         (info.type == kTQWin32WidgetComboText || info.type == kTQWin32WidgetTextField)) ||
        t_combo_field)
    {
        (void)TQWin32ComboSubpart(rect, info.part, which == kTQWin32MeasureContent, r_rect);
        return;
    }
    // Without this return the request would go on to MeasurePart, which would take it for a
    // minimum size.
    if (which == kTQWin32MeasureSubpart)
        return;
    TQRectangle t_measured;
    if (measure(info.type, info.state, info.part, which, rect, t_measured))
        r_rect = t_measured;
}

// Records one part for drawing; nothing is painted here. False means the theme cannot supply the
// part, which lets the callers combine the results of several parts. The exclusion is copied into
// the record, so its pointer need only be valid during the call.
bool TQWin32Theme::drawPart(TQDrawContext *context, uint32_t type, uint32_t state, uint32_t subpart,
                            const TQRectangle &rect, const TQRectangle &clip, const TQRectangle *exclusion)
{
    HTHEME t_theme = getHandle(TQWin32ThemeClassOf(type, Version()));
    TQWin32ThemePartState t_ids = TQWin32ThemePartStateOf(type, state, subpart);
    if (t_theme == nullptr || s_fn.draw_background == nullptr || !t_ids.has_part)
        return false;
    // An empty rectangle counts as drawn: nothing is missing, so the caller has no failure to
    // handle.
    if (IsEmpty(rect))
        return true;
    TQThemeDrawInfo t_info = {};
    t_info.theme = t_theme;
    t_info.part_id = t_ids.part;
    t_info.state_id = t_ids.state;
    t_info.part_rect = rect;
    t_info.clip_rect = clip;
    if (exclusion != nullptr)
    {
        t_info.exclude = 1;
        t_info.exclusion = *exclusion;
    }
    context->drawTheme(9, &t_info);
    return true;
}

bool TQWin32Theme::drawRange(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect)
{
    bool t_vertical = IsVertical(info);
    const TQWin32RangeValues *t_values = RangeValues(info);
    // A progress bar responds to the disabled bit alone; other state bits are masked off before
    // the lookups.
    uint32_t t_disabled = info.state & kTQWin32ThemeDisabled;
    if (info.type == kTQWin32WidgetProgress)
    {
        uint32_t t_bar = t_vertical ? kTQWin32WidgetProgressBarVertical : kTQWin32WidgetProgressBar;
        if (!drawPart(context, t_bar, t_disabled, 0, rect, rect, nullptr))
            return false;
        TQRectangle t_content = {0, 0, 0, 0};
        // The filled chunk is placed inside the bar's content rectangle, so the bar's border stays
        // visible. Without values or a measurable content the bar is drawn empty, and that still
        // counts as drawn.
        if (t_values != nullptr && measure(t_bar, t_disabled, 0, kTQWin32MeasureContent, rect, t_content) &&
            !IsEmpty(t_content))
        {
            TQRectangle t_chunk = TQWin32ProgressChunk(t_content, t_vertical, *t_values);
            (void)drawPart(context,
                           t_vertical ? kTQWin32WidgetProgressChunkVertical : kTQWin32WidgetProgressChunk,
                           t_disabled, 0, t_chunk, t_chunk, nullptr);
        }
        return true;
    }
    // Sliders and the scrollbar family differ in how pieces are listed; the loop below treats them
    // alike and draws them in list order, later pieces over earlier ones.
    TQWin32RangeLayout t_layout = layoutRange(info, rect);
    TQWin32ThemePieces t_pieces =
        info.type == kTQWin32WidgetSlider
            ? TQWin32SliderPieces(t_layout, rect, t_vertical, info.state, info.part)
            : TQWin32ScrollbarPieces(t_layout, t_vertical, info.state, info.part, Version());
    bool t_drew = false;
    for (uint32_t i = 0; i < t_pieces.count; i++)
    {
        // A copy, because the rectangle may be adjusted below before it is drawn.
        TQWin32ThemePiece t_piece = t_pieces.pieces[i];
        if (t_piece.fit_across || t_piece.centre_on_thumb)
        {
            TQRectangle t_size;
            // These pieces need their natural size to be placed, so one that cannot be measured is
            // skipped and the rest still drawn.
            if (!measure(t_piece.widget_type, t_piece.state, t_piece.subpart, kTQWin32MeasureTrueSize, t_piece.rect,
                         t_size))
                continue;
            // A piece that is fitted across keeps its length along the bar and is centred the
            // other way: in a vertical bar 17 wide, a piece 13 wide moves right by (17 - 13) / 2 =
            // 2.
            TQRectangle &r = t_piece.rect;
            if (t_piece.centre_on_thumb)
            {
                // Only a gripper smaller than the thumb along the bar shows.
                if ((t_vertical ? t_size.height : t_size.width) >= (t_vertical ? r.height : r.width))
                    continue;
                r = TQRectangleCenterSize(r, t_size);
            }
            else if (t_vertical)
                r = TQRectangle{int16_t(r.x + (int32_t(r.width) - t_size.width) / 2), r.y, t_size.width, r.height};
            else
                r = TQRectangle{r.x, int16_t(r.y + (int32_t(r.height) - t_size.height) / 2), r.width, t_size.height};
        }
        // drawPart stands left of the || so that it runs for each piece; the other way round, the
        // first success would stop the later pieces from being drawn.
        t_drew = drawPart(context, t_piece.widget_type, t_piece.state, t_piece.subpart, t_piece.rect, t_piece.rect,
                          nullptr) ||
                 t_drew;
    }
    return t_drew;
}

// Chooses how a widget is put together: several parts, a part with a hole or a special clip, or a
// single plain part. Class, part and draw function are checked first, so an unsupported widget
// returns false before anything has been recorded.
bool TQWin32Theme::drawWidget(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect)
{
    if (context == nullptr || getHandle(TQWin32ThemeClassOf(info.type, Version())) == nullptr ||
        s_fn.draw_background == nullptr || !TQWin32ThemePartStateOf(info.type, info.state, info.part).has_part)
        return false;
    switch (info.type)
    {
    case kTQWin32WidgetComboBox:
    {
        bool t_drew = drawPart(context, kTQWin32WidgetComboBodyReadOnly, info.state, 0, rect, rect, nullptr);
        // The button is 15 wide and begins 17 from the right edge: with x 10 and width 100 it
        // covers 93 to 108, leaving 2 before the edge at 110. It is recorded after the body and so
        // lies on top of it.
        TQRectangle t_button = {int16_t(rect.x + rect.width - 17), rect.y, 15, rect.height};
        return drawPart(context, kTQWin32WidgetComboButtonRight, info.state, 0, t_button, t_button, nullptr) ||
               t_drew;
    }
    case kTQWin32WidgetComboText:
    {
        // Both start as the whole rectangle, since the answers of TQWin32ComboSubpart are not
        // looked at.
        TQRectangle t_button = rect, t_field = rect;
        (void)TQWin32ComboSubpart(rect, kTQWin32SubpartDropdownButton, false, t_button);
        (void)TQWin32ComboSubpart(rect, kTQWin32SubpartDropdownField, false, t_field);
        bool t_drew = drawPart(context, kTQWin32WidgetComboButton, info.state, 0, t_button, t_button, nullptr);
        return drawPart(context, kTQWin32WidgetTextField, info.state, 0, t_field, t_field, nullptr) || t_drew;
    }
    case kTQWin32WidgetTextField:
    case kTQWin32WidgetTextFieldFrame:
    case kTQWin32WidgetTextFieldContent:
    {
        TQRectangle t_content;
        // Without a content rectangle the frame cannot be told from the inside, so the part is
        // drawn whole.
        if (!measure(info.type, info.state, info.part, kTQWin32MeasureContent, rect, t_content))
            return drawPart(context, info.type, info.state, info.part, rect, rect, nullptr);
        // The content type is the counterpart of the frame: the same part at full size, clipped to
        // its inside.
        if (info.type == kTQWin32WidgetTextFieldContent)
            return drawPart(context, info.type, info.state, info.part, rect, t_content, nullptr);
        // Only the frame is painted.
        TQRectangle t_inner = TQRectangleInset(t_content, 1);
        return drawPart(context, info.type, info.state, info.part, rect, rect, &t_inner);
    }
    case kTQWin32WidgetTab:
    {
        TQRectangle t_rect, t_clip;
        // The part rectangle and the clip are separate here, so a tab can be laid out larger than
        // the area it may paint.
        TQWin32TabGeometry(rect, info.state, info.attributes, t_rect, t_clip);
        return drawPart(context, info.type, info.state, info.part, t_rect, t_clip, nullptr);
    }
    case kTQWin32WidgetSpinPair:
    case kTQWin32WidgetScrollbar:
    case kTQWin32WidgetProgress:
    case kTQWin32WidgetSlider:
        return drawRange(context, info, rect);
    default:
        // The label's rectangle becomes the exclusion, which keeps the group box from being
        // painted behind its label. A group box without that data is drawn whole by the last line.
        if (info.type >= kTQWin32WidgetGroupBoxFirst && info.type <= kTQWin32WidgetGroupBoxLast &&
            info.dataKind == kGroupBoxLabel && info.data != nullptr)
            return drawPart(context, info.type, info.state, info.part, rect, rect,
                            static_cast<const TQRectangle *>(info.data));
        break;
    }
    return drawPart(context, info.type, info.state, info.part, rect, rect, nullptr);
}

// Range widgets answer with the subpart under the point, taken from the same layout that drawRange
// uses. Any other widget, the progress bar included, answers 1 inside the rectangle and 0 outside.
int32_t TQWin32Theme::getWidgetPartAt(const TQThemeWidgetInfo &info, int16_t x, int16_t y, const TQRectangle &rect)
{
    if (info.type == kTQWin32WidgetSpinPair || info.type == kTQWin32WidgetScrollbar ||
        info.type == kTQWin32WidgetSlider)
        return int32_t(TQWin32RangeHitTest(layoutRange(info, rect), x, y));
    return TQRectangleContainsPoint(rect, x, y) ? 1 : 0;
}

// Each string returned carries a reference that the caller must release, the empty one included.
// Null comes back only when the default text cannot be created.
TQStringRef TQWin32Theme::getThemeColor(const TQThemeWidgetInfo &info, uint32_t index)
{
    if (info.type != kTQWin32WidgetMenu)
        return TQValueRetain(kTQEmptyString);
    // Looked up before m_colors is touched, so an index that has no default never reaches the
    // array.
    const char *t_default = TQWin32MenuColorDefault(index);
    if (t_default == nullptr)
        return TQValueRetain(kTQEmptyString);
    if (m_colors[index] != nullptr)
        return TQValueRetain(m_colors[index]);
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithCString(t_default, t_text))
        return nullptr;
    return t_text;
}

// Gives the tooltip window the outline of the themed tooltip. If any requirement is missing the
// window keeps the shape it has.
void TQWin32Theme::shapeTooltipWindow(TQWindowId window, const TQRectangle &rect)
{
    HTHEME t_theme = getHandle(TQWin32ThemeClass::kTooltip);
    TQWin32UIDriver *t_driver = TQWin32Driver();
    if (Version() < kTQWin32Version6 || t_theme == nullptr || s_fn.background_region == nullptr ||
        t_driver == nullptr)
        return;
    TQRectangle t_screen = t_driver->logicalToScreenRect(rect);
    // Window regions are relative to the window's own corner, so only the converted size is used
    // and the area starts at 0, 0.
    RECT t_area = {0, 0, t_screen.width, t_screen.height};
    ScreenDC t_dc;
    HRGN t_region = nullptr;
    // The call can succeed without producing a region, hence the separate null test.
    if (FAILED(s_fn.background_region(t_theme, t_dc.get(), 1, 1, &t_area, &t_region)) || t_region == nullptr)
        return;
    // The window owns the region from here.
    if (SetWindowRgn(reinterpret_cast<HWND>(window), t_region, TRUE) == 0)
        DeleteObject(t_region);
}

// The answer depends on the Windows version alone; the result of drawWidget is dropped.
bool TQWin32Theme::drawTooltipBackground(TQDrawContext *context, const TQRectangle &rect)
{
    if (Version() < kTQWin32Version6)
        return false;
    TQThemeWidgetInfo t_info = {kTQWin32WidgetTooltip, 0, 0, 1, 0, nullptr, 0};
    (void)drawWidget(context, t_info, rect);
    return true;
}

bool TQWin32Theme::setTooltipTextColor(TQDrawContext *context)
{
    if (Version() < kTQWin32Version6)
        return false;
    // Multiplying by 257 spreads an 8-bit level over 16 bits, so that 255 becomes 65535; 64
    // becomes 16448.
    context->setForeground(TQColor{64 * 257, 64 * 257, 64 * 257});
    return true;
}

uint16_t TQWin32Theme::getTooltipExtraHeight()
{
    return TQWin32ThemeLevel(Version());
}

// Records a menu part whose part and state numbers are already known, without the widget lookup of
// drawPart. Unlike drawPart it returns false for an empty rectangle; the menu methods below ignore
// its result.
bool TQWin32Theme::drawMenuPart(TQDrawContext *context, const TQRectangle &clip, int32_t part, int32_t state,
                                const TQRectangle &rect)
{
    HTHEME t_theme = getHandle(TQWin32ThemeClass::kMenu);
    if (t_theme == nullptr || s_fn.draw_background == nullptr || IsEmpty(rect))
        return false;
    TQThemeDrawInfo t_info = {};
    t_info.theme = t_theme;
    t_info.part_id = part;
    t_info.state_id = state;
    t_info.part_rect = rect;
    t_info.clip_rect = clip;
    context->drawTheme(10, &t_info);
    return true;
}

// Once the menu class is open the answer is true, whatever becomes of the single parts. Each part
// keeps its full rectangle and is only clipped to dirty, so a partial repaint lines up with what
// is already on screen.
bool TQWin32Theme::drawMenuBackground(TQDrawContext *context, const TQRectangle &dirty, const TQRectangle &rect,
                                      bool gutter)
{
    if (getHandle(TQWin32ThemeClass::kMenu) == nullptr)
        return false;
    TQWin32MenuDraws t_draws = TQWin32MenuBackground(rect, gutter);
    for (uint32_t i = 0; i < t_draws.count; i++)
        (void)drawMenuPart(context, dirty, t_draws.draws[i].part, t_draws.draws[i].state, t_draws.draws[i].rect);
    return true;
}

// Records the single part that TQWin32MenuBarBackground chooses for rect and active, clipped to
// dirty.
bool TQWin32Theme::drawMenuSeparator(TQDrawContext *context, const TQRectangle &dirty, const TQRectangle &rect,
                                     bool active)
{
    if (getHandle(TQWin32ThemeClass::kMenu) == nullptr)
        return false;
    TQWin32MenuDraw t_draw = TQWin32MenuBarBackground(rect, active);
    (void)drawMenuPart(context, dirty, t_draw.part, t_draw.state, t_draw.rect);
    return true;
}

namespace
{

bool IsDisabled(const TQObject *object)
{
    return (object->getFlags() & kTQObjectFlagDisabled) != 0;
}

}  // namespace

bool TQWin32Theme::drawMenuItem(TQDrawContext *context, const TQRectangle &dirty, TQObject *object)
{
    // The cast gives null for a null object as well as for one that is not a button, so both
    // return false below.
    TQButton *t_button = dynamic_cast<TQButton *>(object);
    if (getHandle(TQWin32ThemeClass::kMenu) == nullptr || t_button == nullptr)
        return false;
    TQWin32MenuItemInput t_input = {};
    t_input.item_kind = t_button->getItemKind();
    t_input.armed = (t_button->getState() & kTQButtonStateArmed) != 0;
    t_input.disabled = IsDisabled(t_button);
    t_input.highlighted = (t_button->getState() & kTQButtonStateHilited) != 0;
    t_input.style = t_button->getStyle();
    t_input.menu_mode = t_button->getMenuMode();
    // The caller hands the item's face.
    TQWin32MenuDraws t_draws = TQWin32MenuItem(dirty, t_input);
    for (uint32_t i = 0; i < t_draws.count; i++)
        (void)drawMenuPart(context, dirty, t_draws.draws[i].part, t_draws.draws[i].state, t_draws.draws[i].rect);
    return true;
}

// Draws a button of the menu bar, as opposed to drawMenuItem, which draws an item inside a menu.
// The part is clipped to its own rectangle.
bool TQWin32Theme::drawMenuButtonPart(TQDrawContext *context, const TQRectangle &rect, TQObject *object)
{
    TQButton *t_button = dynamic_cast<TQButton *>(object);
    if (getHandle(TQWin32ThemeClass::kMenu) == nullptr || t_button == nullptr)
        return false;
    // A menu-bar button whose menu is open is the hot one.
    TQWin32MenuDraw t_draw = TQWin32MenuBarItem(rect, (t_button->getState() & kTQButtonStateArmed) != 0,
                                                t_button->isMenuOpen() ? 1 : 0, IsDisabled(t_button));
    (void)drawMenuPart(context, rect, t_draw.part, t_draw.state, t_draw.rect);
    return true;
}

// The theme comes back unloaded, and load() must be called before it can draw. Null means that
// memory ran out.
TQTheme *TQWin32ThemeCreate()
{
    return new (std::nothrow) TQWin32Theme;
}

// ---- rendering a record ----

namespace
{

// Carries one record through the untyped context pointer of TQWin32RenderWithAlpha to DrawPass.
// The three rectangles and origin share one coordinate space; origin is the point that lands on
// the bitmap's upper left corner. info is borrowed and must outlive the rendering.
struct PartPass
{
    const TQThemeDrawInfo *info;
    RECT part;
    RECT clip;
    RECT exclusion;
    POINT origin;
};

RECT Offset(RECT rect, POINT origin)
{
    return RECT{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y};
}

// Paints the part into the bitmap's device context, after moving all rectangles so that origin
// becomes 0, 0. The context is saved and restored around the work, so the clip region set for an
// exclusion does not outlast the pass.
void DrawPass(HDC dc, void *context)
{
    PartPass *t_pass = static_cast<PartPass *>(context);
    RECT t_part = Offset(t_pass->part, t_pass->origin);
    RECT t_clip = Offset(t_pass->clip, t_pass->origin);
    int t_saved = SaveDC(dc);
    if (t_pass->info->exclude != 0)
    {
        RECT t_excluded = Offset(t_pass->exclusion, t_pass->origin);
        HRGN t_region = CreateRectRgnIndirect(&t_part);
        HRGN t_hole = CreateRectRgnIndirect(&t_excluded);
        if (t_region != nullptr && t_hole != nullptr)
        {
            // The region starts as the part and loses the hole: a part of 0 to 100 by 0 to 20
            // without 3 to 97 by 3 to 17 leaves a frame 3 wide.
            CombineRgn(t_region, t_region, t_hole, RGN_DIFF);
            // The device context takes a copy of the region, so both regions can be deleted before
            // the drawing.
            SelectClipRgn(dc, t_region);
        }
        if (t_region != nullptr)
            DeleteObject(t_region);
        if (t_hole != nullptr)
            DeleteObject(t_hole);
    }
    if (s_fn.draw_background != nullptr)
        s_fn.draw_background(static_cast<HTHEME>(t_pass->info->theme), dc, t_pass->info->part_id,
                             t_pass->info->state_id, &t_part, &t_clip);
    RestoreDC(dc, t_saved);
}

// The rectangle in device pixels: outward for the part, to the nearest for
// the others.
RECT ToDevice(const TQRectangle &rect, const TQGAffineTransform &transform, bool outward)
{
    TQGRectangle t_mapped =
        TQGRectApplyAffineTransform(TQGRectangleMake(rect.x, rect.y, rect.width, rect.height), transform);
    // Sorting the edges keeps the rectangle upright even where the mapped width or height is
    // negative.
    float t_left = std::min(t_mapped.x, t_mapped.x + t_mapped.width);
    float t_right = std::max(t_mapped.x, t_mapped.x + t_mapped.width);
    float t_top = std::min(t_mapped.y, t_mapped.y + t_mapped.height);
    float t_bottom = std::max(t_mapped.y, t_mapped.y + t_mapped.height);
    // With a scale of 1.5, x 1 and width 3 map to 1.5 and 6. Outward that gives 1 to 6, so the
    // part is not cut short; to the nearest it gives 2 to 6.
    if (outward)
        return RECT{LONG(std::floor(t_left)), LONG(std::floor(t_top)), LONG(std::ceil(t_right)),
                    LONG(std::ceil(t_bottom))};
    return RECT{LONG(std::lround(t_left)), LONG(std::lround(t_top)), LONG(std::lround(t_right)),
                LONG(std::lround(t_bottom))};
}

RECT AsRECT(const TQRectangle &rect)
{
    return RECT{rect.x, rect.y, rect.x + int32_t(rect.width), rect.y + int32_t(rect.height)};
}

}  // namespace

// Renders a record and places it in the context. It uses the shared s_fn, so with no theme loaded
// it draws nothing. The record's theme handle must still be open at this point, since the record
// holds only the handle.
void TQWin32DrawThemePart(TQGContext *context, int32_t, TQThemeDrawInfo *info)
{
    if (context == nullptr || info == nullptr || info->theme == nullptr || s_fn.draw_background == nullptr)
        return;
    TQGAffineTransform t_transform = TQGContextGetDeviceTransform(context);
    PartPass t_pass = {info, {}, {}, {}, {}};
    TQGRectangle t_destination;
    LONG t_width, t_height;
    // With no rotation or skew the part is rendered at device resolution, so the theme draws its
    // details at their final size. Otherwise it is rendered at its logical size and the bitmap
    // goes through the transform.
    if (t_transform.b == 0 && t_transform.c == 0)
    {
        t_pass.part = ToDevice(info->part_rect, t_transform, true);
        t_pass.exclusion = ToDevice(info->exclusion, t_transform, false);
        RECT t_clip = ToDevice(info->clip_rect, t_transform, false);
        // Only the visible area gets a bitmap. The full part rectangle is still handed to the
        // theme, so a clipped part shows the right section of the whole instead of being squeezed
        // into the clip.
        if (!IntersectRect(&t_pass.clip, &t_clip, &t_pass.part))
            return;
        t_pass.origin = POINT{t_pass.clip.left, t_pass.clip.top};
        t_width = t_pass.clip.right - t_pass.clip.left;
        t_height = t_pass.clip.bottom - t_pass.clip.top;
        // The drawing call below applies the context's transform, so the device rectangle is first
        // mapped back: at a scale of 2, device x 20 and width 40 become 10 and 20.
        t_destination = TQGRectApplyAffineTransform(
            TQGRectangleMake(float(t_pass.clip.left), float(t_pass.clip.top), float(t_width), float(t_height)),
            TQGAffineTransformInvert(t_transform));
    }
    else
    {
        t_pass.part = AsRECT(info->part_rect);
        t_pass.clip = AsRECT(info->clip_rect);
        t_pass.exclusion = AsRECT(info->exclusion);
        // Here the bitmap covers the whole part, and the clip is left to the theme's drawing
        // function.
        t_pass.origin = POINT{t_pass.part.left, t_pass.part.top};
        t_width = info->part_rect.width;
        t_height = info->part_rect.height;
        t_destination = TQGRectangleMake(info->part_rect.x, info->part_rect.y, info->part_rect.width,
                                         info->part_rect.height);
    }
    if (t_width <= 0 || t_height <= 0)
        return;
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQWin32RenderWithAlpha(int32_t(t_width), int32_t(t_height), DrawPass, &t_pass, t_bitmap))
        return;
    // The raster only points at the bitmap's pixels, so the bitmap must be destroyed after the
    // drawing, not before.
    TQGRaster t_raster = {kTQGRasterFormatPremultiplied, t_bitmap->width, t_bitmap->height, t_bitmap->stride,
                          t_bitmap->pixels};
    (void)TQGContextDrawPixels(context, t_raster, t_destination, 2);
    TQImageBitmapDestroy(t_bitmap);
}

// ---- control defaults ----

bool TQPlatformGetControlThemeColor(int32_t theme_class, int32_t, int32_t state, int32_t role, TQColor &r_color)
{
    // The index is either -1 for no colour, the marker for white, or a system colour number. The
    // first two must be handled before GetSysColor, which knows only the last.
    int32_t t_index = TQWin32ControlColorIndex(theme_class, state, role);
    if (t_index == -1)
        return false;
    if (t_index == kTQWin32ColorWhite)
    {
        r_color = TQColor{65535, 65535, 65535};
        return true;
    }
    COLORREF t_colour = GetSysColor(t_index);
    // The same widening by 257: a channel of 192 becomes 49344.
    r_color = TQColor{uint16_t(GetRValue(t_colour) * 257), uint16_t(GetGValue(t_colour) * 257),
                      uint16_t(GetBValue(t_colour) * 257)};
    return true;
}

// Picks the font from the system's window metrics when the driver has them and state is not
// negative, otherwise a built-in face and size for the Windows version. A nonzero flag is
// declined. r_font is written only through TQFontCreate.
bool TQPlatformGetControlThemeFont(int32_t theme_class, int32_t, int32_t state, int32_t flag, TQFontRef &r_font)
{
    if (flag != 0)
        return false;
    TQWin32UIDriver *t_driver = TQWin32Driver();
    wchar_t t_face[LF_FACESIZE] = {};
    int32_t t_size;
    // A cbSize of 0 means that the metrics have not been filled in.
    if (state >= 0 && t_driver != nullptr && t_driver->m_nonclient_metrics.cbSize != 0)
    {
        const NONCLIENTMETRICSW &t_metrics = t_driver->m_nonclient_metrics;
        TQWin32ControlFontSource t_source = TQWin32ControlFontSourceOf(theme_class);
        const LOGFONTW &t_font = t_source == TQWin32ControlFontSource::kMenu     ? t_metrics.lfMenuFont
                                 : t_source == TQWin32ControlFontSource::kStatus ? t_metrics.lfStatusFont
                                                                                 : t_metrics.lfMessageFont;
        // wcsncpy adds no terminator when the name fills the count; the zeroed last element
        // supplies it.
        wcsncpy(t_face, t_font.lfFaceName, LF_FACESIZE - 1);
        t_size = TQWin32ControlFontSize(t_font.lfHeight, t_driver->m_horizontal_dpi, t_driver->m_vertical_dpi);
    }
    else
    {
        // The built-in face must be ASCII and shorter than LF_FACESIZE, since the loop stops only
        // at the end of the name.
        const char *t_name = TQWin32ControlFontFace(Version());
        for (uint32_t i = 0; t_name[i] != '\0'; i++)
            t_face[i] = wchar_t(t_name[i]);
        t_size = TQWin32ControlFontFallbackSize(Version());
    }
    TQNameRef t_name = nullptr;
    // The cast relies on wchar_t being 16 bits wide on Windows.
    if (!TQNameCreateWithChars(reinterpret_cast<const unichar_t *>(t_face), uindex_t(wcslen(t_face)), t_name))
        return false;
    // The floor of 1 comes before the unsigned cast, where a size of -3 would turn into
    // 4294967293.
    bool t_ok = TQFontCreate(t_name, 0, uint32_t(std::max(t_size, 1)), r_font);
    // Our reference to the name is given up whether or not the font was made.
    TQValueRelease(t_name);
    return t_ok;
}

#endif
