// Theme records turned into pixels: GTK 2's style painting on hidden
// prototype widgets, once on black and once on white, the alpha derived from
// the two, the result kept in the theme image cache and drawn into the
// graphics context. The prototypes also answer the style metrics the theme
// and the range geometry need.
#pragma once

#include "platform/linux/gtk-range.h"
#include "platform/linux/gtk-theme-record.h"

#include <cstdint>

struct TQGContext;

// The painters, one per widget kind.
enum TQGtkWidgetKind : uint32_t
{
    kTQGtkButton = 0,
    kTQGtkCheckIndicator = 1,
    kTQGtkRadioIndicator = 2,
    kTQGtkScrollbarStepper = 3,
    kTQGtkHorizontalTrough = 4,
    kTQGtkVerticalTrough = 5,
    kTQGtkHorizontalThumb = 6,
    kTQGtkVerticalThumb = 7,
    kTQGtkHandleBox = 8,
    kTQGtkFieldBackground = 9,
    kTQGtkEntryFrame = 10,
    kTQGtkDropdownButton = 11,
    kTQGtkCheckLabel = 12,
    kTQGtkRadioLabel = 13,
    kTQGtkDockItem = 14,
    kTQGtkTooltip = 15,
    kTQGtkFrame = 16,
    kTQGtkProgressTrough = 17,
    kTQGtkProgressChunk = 18,
    kTQGtkTab = 19,
    kTQGtkPlainBackground = 20,
    kTQGtkTabPane = 21,
    kTQGtkOptionMenu = 22,
    kTQGtkListBox = 23,
    kTQGtkSpinButtons = 24,
    kTQGtkMenuItem = 25,
    kTQGtkVerticalScaleTrough = 26,
    kTQGtkHorizontalScaleTrough = 27,
    kTQGtkWidgetKindCount = 28,
};

// The graphics context's entry for theme records; false when nothing could
// be drawn.
bool TQGtkDrawThemeRecord(TQGContext *context, int32_t theme_kind, TQThemeDrawRecord *record);

// Paints one kind into a GdkDrawable (passed untyped so that this header
// stays free of GTK's); 0, or -1 for an unknown kind.
int32_t TQGtkPaintWidget(uint32_t kind, void *drawable, const TQGtkRect &rect, const TQGtkRect &clip,
                         const TQGtkWidgetState &state, uint32_t flags);

void TQGtkGetScrollbarMetrics(TQGtkRangeMetrics &r_metrics, int32_t *r_min_slider);
void TQGtkGetScaleMetrics(TQGtkRangeMetrics &r_metrics, int32_t *r_min_slider);
void TQGtkGetCheckIndicatorMetrics(int32_t &r_size, int32_t &r_spacing);
void TQGtkGetRadioIndicatorMetrics(int32_t &r_size, int32_t &r_spacing);
// 0, or -1 (outputs untouched) for kinds without a border of their own.
int32_t TQGtkGetWidgetThickness(uint32_t kind, int32_t &r_x, int32_t &r_y);
void TQGtkGetDropdownButtonSize(int32_t &r_width, int32_t &r_height);
// half 0 the upper, 1 the lower: the half's box and its arrow.
void TQGtkGetSpinArrowRects(int32_t half, const TQGtkRect &rect, TQGtkRect &r_box, TQGtkRect &r_arrow);
// 16-bit channels of the label prototype's background for a GTK state.
void TQGtkGetLabelBackgroundColor(int32_t state, uint16_t &r_red, uint16_t &r_green, uint16_t &r_blue);
// The painters keep nothing to shut down.
void TQGtkShutdownDrawing();
