/*
 * Answers a theme's questions about metrics, rectangles and hit parts, and turns widget drawing
 * into records for the painters. drawWidget breaks combo boxes, text field frames and range
 * controls into pieces; a simple type becomes one record, with kind and flags mostly from KindOf,
 * handed to the drawing context. Range parts come back to drawWidget through RangeDrawer as widget
 * types of their own. load starts GTK and reads the theme's colours, and a change of theme name
 * empties the image cache, unloads and loads again before the redraw.
 */
#include "platform/linux/gtk-theme.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/button/button.h"
#include "engine/render/draw-context.h"
#include "engine/render/graphics-context.h"
#include "engine/render/redraw.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "platform/linux/gtk-image-cache.h"
#include "platform/linux/gtk-painters.h"
#include "platform/linux/gtk-range.h"
// Last: Xlib's macros.
#include "platform/linux/gtk-theme-library.h"

#include <algorithm>
#include <new>

namespace
{

// The UI driver has GTK.
constexpr uint32_t kFeatureGtk = 4;
// The drawing context's theme kind of GTK records.
constexpr int32_t kThemeKindGtk = 11;

enum : uint32_t
{
    kTypeCheckBox = 2,
    kTypePushButton = 3,
    kTypeRadioButton = 5,
    kTypeOptionMenu = 6,
    kTypeComboBox = 9,
    kTypeDropdownButton = 10,
    kTypeTabPane = 14,
    kTypeTab = 15,
    kTypeTextFieldFrame = 17,
    kTypeSpinArrows = 19,
    kTypeHorizontalProgressTrough = 45,
    kTypeVerticalProgressTrough = 46,
};

struct KindAndFlags
{
    uint32_t kind;
    uint32_t flags;
};

// The painter of a widget type and its flags; composite and unknown types
// give the plain background.
KindAndFlags KindOf(const TQThemeWidgetInfo &info)
{
    switch (info.type)
    {
    case kTypeCheckBox:
        return {kTQGtkCheckIndicator, info.state & kTQThemeStateChecked};
    case kTypePushButton:
        return {kTQGtkButton, 0};
    case kTypeRadioButton:
        return {kTQGtkRadioIndicator, (info.state >> 2) & 1};
    case kTypeOptionMenu:
        return {kTQGtkOptionMenu, 0};
    case kTypeDropdownButton:
        return {kTQGtkDropdownButton, 0};
    case 11:
    case 16:
        return {kTQGtkFieldBackground, 0};
    case kTypeTabPane:
        return {kTQGtkTabPane, 0};
    case kTypeTab:
        return {kTQGtkTab, 0};
    case kTypeSpinArrows:
        // Parts 2 and 3 are the upper and lower halves, as getWidgetPartAt numbers them; other
        // parts give 0, no half.
        return {kTQGtkSpinButtons, info.part == 2 ? 2u : info.part == 3 ? 3u : 0u};
    case 25:
        return {kTQGtkVerticalTrough, 0};
    case 26:
        return {kTQGtkHorizontalTrough, 0};
    case 27:
    case 28:
    case 29:
    case 30:
        // Up, down, left and right arrows come in as 27 to 30 and leave as 0 to 3.
        return {kTQGtkScrollbarStepper, info.type - 27};
    case 31:
        return {kTQGtkVerticalThumb, 3};
    case 32:
        return {kTQGtkHorizontalThumb, 3};
    case 33:
    case 34:
        return {kTQGtkHandleBox, 3};
    case 37:
        return {kTQGtkListBox, 0};
    case kTypeHorizontalProgressTrough:
    case kTypeVerticalProgressTrough:
        return {kTQGtkProgressTrough, 0};
    case 47:
        return {kTQGtkProgressChunk, 0};
    case 48:
        return {kTQGtkProgressChunk, 2};
    case 50:
        return {kTQGtkVerticalScaleTrough, 0};
    case 51:
        return {kTQGtkHorizontalScaleTrough, 0};
    case 54:
        return {kTQGtkTooltip, 0};
    case 55:
        return {kTQGtkMenuItem, 0};
    case 56:
    case 57:
        return {kTQGtkFrame, 0};
    default:
        return {kTQGtkPlainBackground, 0};
    }
}

bool IsRange(uint32_t type)
{
    return type == kTQThemeWidgetScrollbar || type == kTQThemeWidgetSlider || type == kTQThemeWidgetProgressBar;
}

// Shared by the rectangle queries, the hit test and the drawing, so that they agree on where each
// part lies. Sliders take the scale's metrics, other types the scrollbar's; a slider's scrollbar
// data also has its thumbSize set to 1.0 on the way, in the caller's copy.
void RangeParts(const TQThemeWidgetInfo &info, const TQRectangle &rect, TQGtkRangeParts &r_parts)
{
    TQGtkRangeMetrics t_metrics;
    if (info.type == kTQThemeWidgetSlider)
        TQGtkGetScaleMetrics(t_metrics, nullptr);
    else
        TQGtkGetScrollbarMetrics(t_metrics, nullptr);
    TQGtkRangeComputeParts(info, rect, t_metrics, g_proportionalthumbs, r_parts);
}

// Range parts go back through the theme's own drawing, each as a widget
// type of its own.
class RangeDrawer : public TQGtkRangeSink
{
public:
    RangeDrawer(TQTheme &theme, TQDrawContext *context, const TQThemeWidgetInfo &info)
        : m_theme(theme), m_context(context), m_info(info)
    {
    }
    void drawPart(uint32_t type, uint32_t state, const TQRectangle &rect) override
    {
        // The part and attributes carry over, while type and state are the piece's own. The types
        // that arrive here are never 24, 44 or 49, so drawWidget does not come back to drawRange.
        TQThemeWidgetInfo t_part = m_info;
        t_part.type = type;
        t_part.state = state;
        t_part.dataKind = kTQThemeDataNone;
        t_part.data = nullptr;
        (void)m_theme.drawWidget(m_context, t_part, rect);
    }

private:
    TQTheme &m_theme;
    TQDrawContext *m_context;
    // A reference to the caller's info, so the drawer must not outlive the drawRange call that
    // makes it.
    const TQThemeWidgetInfo &m_info;
};

}  // namespace

bool TQGtkTheme::load()
{
    if (g_ui_driver == nullptr || !g_ui_driver->hasFeature(kFeatureGtk))
        return false;
    // Set once GTK has started, so a reload after a theme change does not connect the signal a
    // second time. After a failure it stays false, but TQGtkThemeInitializeGtk then repeats its
    // first answer without another attempt.
    static bool s_started = false;
    if (!s_started)
    {
        if (!TQGtkThemeInitializeGtk())
            return false;
        s_started = true;
        GtkSettings *t_settings = g_gtk_theme.gtk_settings_get_default();
        if (t_settings != nullptr)
            g_gobject.g_signal_connect_data(t_settings, "notify::gtk-theme-name",
                                            G_CALLBACK(+[](GObject *, GParamSpec *, gpointer) -> gboolean {
                                                TQGtkThemeNameChanged();
                                                return TRUE;
                                            }),
                                            nullptr, nullptr, GConnectFlags(0));
    }
    m_drawing_handle = nullptr;
    m_loaded = true;
    uint16_t r, g, b;
    // Read on every load, which is how the colours of a new theme reach the background gray and
    // the highlight colour.
    TQGtkGetLabelBackgroundColor(GTK_STATE_NORMAL, r, g, b);
    TQGraphicsContextSetBackgroundGray(TQColor{r, g, b});
    TQGtkGetLabelBackgroundColor(GTK_STATE_SELECTED, r, g, b);
    g_hilitecolor = TQColor{r, g, b};
    return true;
}

void TQGtkTheme::unload()
{
    // The reference is dropped once and the handle cleared, so a second unload releases nothing.
    // GTK itself stays started and the theme-name signal connected, ready for the next load.
    if (m_drawing_handle != nullptr)
        g_gobject.g_object_unref(m_drawing_handle);
    m_drawing_handle = nullptr;
    TQGtkShutdownDrawing();
    m_loaded = false;
}

uint16_t TQGtkTheme::getMetric(uint32_t metric)
{
    switch (metric)
    {
    case 0:
        return uint16_t(-1);
    case 1:
    case 2:
        return 12;
    case 3:
        return 1;
    case 11:
    {
        // GTK restyles the prototypes on a theme change; the first answer
        // stays for the process.
        static int32_t s_thickness = -1;
        // The bar's full thickness: slider width 14 and border 1 give 16, the same sum
        // TQGtkRangeComputeParts starts from. A negative value marks it as not read yet.
        if (s_thickness < 0)
        {
            TQGtkRangeMetrics t_metrics;
            TQGtkGetScrollbarMetrics(t_metrics, nullptr);
            s_thickness = t_metrics.slider_width + 2 * t_metrics.trough_border;
        }
        return uint16_t(s_thickness);
    }
    case 13:
    case 14:
    {
        int32_t t_size, t_spacing;
        TQGtkGetRadioIndicatorMetrics(t_size, t_spacing);
        return uint16_t(metric == 13 ? t_size : t_spacing);
    }
    case 15:
    case 16:
    {
        int32_t t_size, t_spacing;
        TQGtkGetCheckIndicatorMetrics(t_size, t_spacing);
        return uint16_t(metric == 15 ? t_size : t_spacing);
    }
    default:
        return 0;
    }
}

// Supported does not mean a painter of its own: 0, 38 and 41 pass here, yet KindOf gives them the
// plain background.
bool TQGtkTheme::isWidgetSupported(uint32_t type)
{
    switch (type)
    {
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
    case 19:
    case 37:
    case 38:
    case 41:
    case 54:
    case 55:
        return true;
    default:
        return (type >= 9 && type <= 17) || (type >= 24 && type <= 34) || (type >= 44 && type <= 50);
    }
}

// Query 9 is the content inside the border, 8 the whole control, 10 one part. When there is no
// answer r_rect is left as it was, so callers set it to a usable rectangle first, as drawWidget
// and drawRange do.
void TQGtkTheme::getWidgetRect(const TQThemeWidgetInfo &info, int32_t query, const TQRectangle &rect,
                               TQRectangle &r_rect)
{
    if (query == 9)
    {
        KindAndFlags t_kind = KindOf(info);
        int32_t t_x, t_y;
        if (TQGtkGetWidgetThickness(t_kind.kind, t_x, t_y) != 0)
            return;
        // The border comes off both sides: 100 wide with thickness 2 gives x + 2 and 96. A rect
        // smaller than its borders gives 0 rather than a negative size that would wrap.
        r_rect = TQRectangle{int16_t(rect.x + t_x), int16_t(rect.y + t_y),
                             uint16_t(std::max(rect.width - 2 * t_x, 0)), uint16_t(std::max(rect.height - 2 * t_y, 0))};
        return;
    }
    if (query == 8 && (info.type == kTQThemeWidgetScrollbar || info.type == kTQThemeWidgetSlider))
    {
        TQGtkRangeParts t_parts;
        RangeParts(info, rect, t_parts);
        TQGtkRangeMetrics t_scrollbar;
        TQGtkGetScrollbarMetrics(t_scrollbar, nullptr);
        r_rect = TQGtkRangeWholeRect(info, rect, t_parts, t_scrollbar.trough_border);
        return;
    }
    if (query != 10)
        return;
    if (info.type == kTypeComboBox)
    {
        // The button is as wide as the control is high and sits at the right end, and the field
        // gets the rest: at 120 by 24 the button starts at 96 and the field is 96 wide.
        if (info.part == kTQThemePartDropdownButton)
        {
            int32_t t_width, t_height;
            TQGtkGetDropdownButtonSize(t_width, t_height);
            int32_t q = t_width != 0 ? t_height / t_width : 0;
            r_rect = TQRectangle{int16_t(rect.x + rect.width - rect.height), rect.y, rect.height,
                                 uint16_t(rect.height * q)};
        }
        else if (info.part == kTQThemePartDropdownField)
            r_rect = TQRectangle{rect.x, rect.y, uint16_t(std::max(rect.width - rect.height, 0)), rect.height};
        return;
    }
    if (IsRange(info.type))
    {
        TQGtkRangeParts t_parts;
        RangeParts(info, rect, t_parts);
        if (info.part >= kTQThemePartStartArrow && info.part <= kTQThemePartThumb)
            r_rect = TQGtkRangePart(t_parts, info.part);
    }
}

int32_t TQGtkTheme::getWidgetPartAt(const TQThemeWidgetInfo &info, int16_t x, int16_t y, const TQRectangle &rect)
{
    switch (info.type)
    {
    case kTypeDropdownButton:
    {
        if (!TQRectangleContainsPoint(rect, x, y))
            return 0;
        // The button box is as wide as the dropdown-width metric, 0 here.
        int32_t t_box = std::clamp<int32_t>(getMetric(5), 0, rect.width);
        TQRectangle t_button = {int16_t(rect.x + rect.width - t_box), rect.y, uint16_t(t_box), rect.height};
        return TQRectangleContainsPoint(t_button, x, y) ? kTQThemePartDropdownButton : kTQThemePartDropdownField;
    }
    case kTypeSpinArrows:
    {
        // An odd height gives its extra row to the lower half: 25 splits into 12 and 13, so no row
        // is left out.
        TQRectangle t_upper = {rect.x, rect.y, rect.width, uint16_t(rect.height / 2)};
        TQRectangle t_lower = {rect.x, int16_t(rect.y + rect.height / 2), rect.width, uint16_t((rect.height + 1) / 2)};
        if (TQRectangleContainsPoint(t_upper, x, y))
            return 2;
        return TQRectangleContainsPoint(t_lower, x, y) ? 3 : 0;
    }
    case kTQThemeWidgetScrollbar:
    case kTQThemeWidgetSlider:
    {
        TQGtkRangeParts t_parts;
        RangeParts(info, rect, t_parts);
        return int32_t(TQGtkRangeHitTest(t_parts, x, y));
    }
    default:
        return TQRectangleContainsPoint(rect, x, y) ? 1 : 0;
    }
}

uint32_t TQGtkTheme::getDrawDataSize()
{
    return sizeof(TQThemeDrawRecord);
}

bool TQGtkTheme::drawWidget(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect)
{
    int32_t w = rect.width, h = rect.height;
    if (w == 0 || h == 0)
        return false;
    if (info.type == kTypeComboBox)
    {
        // Both rectangles are asked for by part number before anything is drawn. The caller's part
        // is then put back, so that the frame and the button are drawn with it and not with the
        // number used for asking.
        TQThemeWidgetInfo t_part = info;
        TQRectangle t_field = rect, t_button = rect;
        t_part.part = kTQThemePartDropdownField;
        getWidgetRect(t_part, 10, rect, t_field);
        t_part.part = kTQThemePartDropdownButton;
        getWidgetRect(t_part, 10, rect, t_button);
        t_part.part = info.part;
        t_part.type = kTypeTextFieldFrame;
        (void)drawWidget(context, t_part, t_field);
        t_part.type = kTypeDropdownButton;
        (void)drawWidget(context, t_part, t_button);
        return true;
    }
    if (info.type == kTypeTextFieldFrame)
    {
        drawTextFieldFrame(context, info, rect);
        return false;
    }
    if (IsRange(info.type))
        return drawRange(context, info, rect);

    // Starts from zero, so canDefault, curPos and maxPos stay 0 for the types that do not set them
    // below.
    TQThemeDrawRecord t_record = {};
    t_record.state.active = (info.state & kTQThemeStatePressed) != 0;
    t_record.state.focused = (info.state & kTQThemeStateFocused) != 0;
    t_record.state.inHover = (info.state & kTQThemeStateHover) != 0;
    t_record.state.disabled = (info.state & kTQThemeStateDisabled) != 0;
    t_record.state.isDefault = (info.state & kTQThemeStateDefault) != 0;
    KindAndFlags t_kind = KindOf(info);
    t_record.kind = t_kind.kind;
    t_record.flags = t_kind.flags;
    int32_t t_clip_height = h;
    switch (info.type)
    {
    case kTypePushButton:
        t_record.state.canDefault = (info.state & kTQThemeStateDefault) != 0;
        break;
    case kTypeTab:
    {
        // Painted at the full height but clipped and placed one row shorter: a tab 30 high loses
        // its last row.
        t_clip_height = h - 1;
        // Bit 1 is the first tab, 2 vertical, 4 selected, and exactly one more gives the side: 8
        // top, 16 bottom, 32 left, 64 right, with top when no side is named. The first selected
        // tab along the top gives 1 + 4 + 8 = 13. These replace the 0 from KindOf.
        uint32_t t_flags = ((info.attributes & kTQThemeAttributeFirstTab) != 0 ? 1 : 0) |
                           ((info.attributes & kTQThemeAttributeVertical) != 0 ? 2 : 0);
        if ((info.state & kTQThemeStateChecked) != 0)
        {
            t_flags |= 4;
            t_record.state.active = 0;
        }
        if ((info.attributes & kTQThemeAttributeTabsBottom) != 0)
            t_flags |= 16;
        else if ((info.attributes & kTQThemeAttributeTabsLeft) != 0)
            t_flags |= 32;
        else if ((info.attributes & kTQThemeAttributeTabsRight) != 0)
            t_flags |= 64;
        else
            t_flags |= 8;
        t_record.flags = t_flags;
        break;
    }
    case kTypeTabPane:
    {
        // Without gap data the gap spans the whole edge: the height when only left or right is
        // set, the width otherwise.
        int32_t t_gap_width = w;
        if ((info.attributes & (kTQThemeAttributeTabsTop | kTQThemeAttributeTabsBottom)) == 0 &&
            (info.attributes & (kTQThemeAttributeTabsLeft | kTQThemeAttributeTabsRight)) != 0)
            t_gap_width = h;
        int32_t t_gap_start = 0;
        if (info.dataKind == kTQThemeDataTabPane && info.data != nullptr)
        {
            const TQThemeTabPaneData &t_gap = *static_cast<const TQThemeTabPaneData *>(info.data);
            // A pixel is added at each end: start 10 and width 50 become 9 and 52, so the gap ends
            // at 61 and not 60.
            t_gap_start = t_gap.gapStart - 1;
            t_gap_width = t_gap.gapWidth + 2;
        }
        t_record.state.curPos = t_gap_start;
        t_record.state.maxPos = t_gap_width;
        break;
    }
    default:
        break;
    }
    t_record.drawing_handle = m_drawing_handle;
    // The painter's coordinates start at the picture's own corner; the record's x and y say where
    // it lands.
    t_record.paint = TQGtkRect{0, 0, w, h};
    t_record.clip = TQGtkRect{0, 0, w, t_clip_height};
    t_record.x = rect.x;
    t_record.y = rect.y;
    t_record.width = uint16_t(w);
    t_record.height = uint16_t(t_clip_height);
    context->drawTheme(kThemeKindGtk, &t_record);
    return true;
}

bool TQGtkTheme::drawRange(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect)
{
    // Without scrollbar data there is nothing to split, and false tells the caller that nothing
    // was drawn.
    if (info.dataKind != kTQThemeDataScrollbar || info.data == nullptr)
        return false;
    RangeDrawer t_drawer(*this, context, info);
    if (info.type == kTQThemeWidgetProgressBar)
    {
        // KindOf has no entry for the progress bar type itself, so the border is asked for under
        // the trough's type. t_content starts as rect, so when there is no border both thicknesses
        // come out as 0.
        TQThemeWidgetInfo t_trough = info;
        t_trough.type = (info.attributes & kTQThemeAttributeVertical) != 0 ? kTypeVerticalProgressTrough
                                                                           : kTypeHorizontalProgressTrough;
        TQRectangle t_content = rect;
        getWidgetRect(t_trough, 9, rect, t_content);
        TQGtkRangeDrawProgressBar(info, rect, t_content.x - rect.x, t_content.y - rect.y, t_drawer);
        return true;
    }
    TQGtkRangeParts t_parts;
    RangeParts(info, rect, t_parts);
    if (info.type == kTQThemeWidgetSlider)
        TQGtkRangeDrawSlider(info, rect, t_parts, t_drawer);
    else
        TQGtkRangeDrawScrollbar(info, rect, t_parts, t_drawer);
    return true;
}

// Four thin strips instead of one large image: only a 3-pixel band of each
// is shown.
void TQGtkTheme::drawTextFieldFrame(TQDrawContext *context, const TQThemeWidgetInfo &info, const TQRectangle &rect)
{
    int16_t x = rect.x, y = rect.y;
    int32_t w = rect.width, h = rect.height;
    struct Strip
    {
        int32_t x, y, w, h;
        TQRectangle clip;
    };
    // Each strip is 8 thick but only its outer 3 pixels show. At 100 by 24 the top shows rows 0 to
    // 2, the bottom 21 to 23 and the sides 3 to 20, so no corner is drawn twice. At a height of 6
    // or less the sides are clamped to nothing.
    const Strip kStrips[] = {
        {x, y, w, 8, {x, y, uint16_t(w), 3}},
        {x, y + h - 8, w, 8, {x, int16_t(y + h - 3), uint16_t(w), 3}},
        {x, y, 8, h, {x, int16_t(y + 3), 3, uint16_t(std::max(h - 6, 0))}},
        {x + w - 8, y, 8, h, {int16_t(x + w - 3), int16_t(y + 3), 3, uint16_t(std::max(h - 6, 0))}},
    };
    for (const Strip &t_strip : kStrips)
    {
        TQThemeDrawRecord t_record = {};
        t_record.kind = kTQGtkEntryFrame;
        t_record.drawing_handle = m_drawing_handle;
        t_record.state.active = (info.state & kTQThemeStatePressed) != 0;
        t_record.state.focused = (info.state & kTQThemeStateFocused) != 0;
        t_record.state.inHover = (info.state & kTQThemeStateHover) != 0;
        t_record.state.disabled = (info.state & kTQThemeStateDisabled) != 0;
        t_record.state.isDefault = (info.state & kTQThemeStateDefault) != 0;
        t_record.paint = TQGtkRect{0, 0, t_strip.w, t_strip.h};
        t_record.clip = t_record.paint;
        t_record.x = int16_t(t_strip.x);
        t_record.y = int16_t(t_strip.y);
        t_record.width = uint16_t(t_strip.w);
        t_record.height = uint16_t(t_strip.h);
        // Keeps this strip's clip from reaching the next one.
        context->save();
        context->clipToRect(t_strip.clip);
        context->drawTheme(kThemeKindGtk, &t_record);
        context->restore();
    }
}

TQTheme *TQGtkThemeCreate()
{
    // Null when memory runs out. The new theme is not loaded yet and belongs to the caller.
    return new (std::nothrow) TQGtkTheme;
}

void TQGtkThemeDisplayOpened()
{
    // Emptied whatever the theme; only a current theme with id 8 is then loaded.
    TQGtkImageCacheReset();
    TQTheme *t_theme = TQThemeGetCurrent();
    if (t_theme != nullptr && t_theme->getThemeId() == 8)
        (void)t_theme->load();
}

void TQGtkThemeDisplayClosing()
{
    TQGtkImageCacheDestroy();
}

bool TQGtkThemeNameChanged()
{
    TQTheme *t_theme = TQThemeGetCurrent();
    if (t_theme == nullptr || t_theme->getThemeId() != 8)
        return true;
    // The old theme's pictures go first, and unload comes before load because load sets the
    // drawing handle to null without releasing it.
    TQGtkImageCacheReset();
    t_theme->unload();
    (void)t_theme->load();
    // The new theme's parts place combo boxes' entry fields and menus anew.
    TQButtonsAppearanceChanged();
    // Last, so that the redraw finds the new colours and button layout in place.
    TQRedrawResetAllStackLayers();
    return true;
}
