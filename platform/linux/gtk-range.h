// Range controls (scrollbars, sliders and progress bars) are not single GTK
// images: they are split into arrows, tracks and a thumb, each drawn as its
// own widget type. This is that split, from the GTK style metrics and the
// control's scrollbar data.
#pragma once

#include "engine/render/theme-widget.h"
#include "engine/runtime/geometry.h"

#include <cstdint>

enum : uint32_t
{
    kTQThemeWidgetScrollbar = 24,
    kTQThemeWidgetProgressBar = 44,
    kTQThemeWidgetSlider = 49,
};

// Style properties of the scrollbar or scale prototype.
struct TQGtkRangeMetrics
{
    int32_t slider_width;
    int32_t trough_border;
    int32_t stepper_size;
    int32_t stepper_spacing;
};

struct TQGtkRangeParts
{
    TQRectangle start_arrow;
    TQRectangle end_arrow;
    // Between the start arrow and the thumb.
    TQRectangle track_before;
    // Between the thumb and the end arrow.
    TQRectangle track_after;
    TQRectangle thumb;
};

// Every part is empty unless the info carries scrollbar data. For sliders
// the data's thumbSize becomes 1.0. metrics are the scale's for sliders and
// the scrollbar's otherwise.
void TQGtkRangeComputeParts(const TQThemeWidgetInfo &info, const TQRectangle &rect, const TQGtkRangeMetrics &metrics,
                            bool proportional_thumbs, TQGtkRangeParts &r_parts);
// The part numbered as in TQThemeWidgetInfo::part (2-6); empty for others.
TQRectangle TQGtkRangePart(const TQGtkRangeParts &parts, uint32_t part);
// Arrows, tracks and thumb laid end to end, plus the scrollbar's trough
// border at both ends; as thick as the track after the thumb.
TQRectangle TQGtkRangeWholeRect(const TQThemeWidgetInfo &info, const TQRectangle &rect,
                                const TQGtkRangeParts &parts, int32_t scrollbar_trough_border);
// Start arrow, end arrow, track after, track before, thumb: the first that
// holds the point; 0 for none.
uint32_t TQGtkRangeHitTest(const TQGtkRangeParts &parts, int16_t x, int16_t y);

// Where the parts go: the theme draws each as a widget type of its own.
class TQGtkRangeSink
{
public:
    virtual ~TQGtkRangeSink() = default;
    virtual void drawPart(uint32_t type, uint32_t state, const TQRectangle &rect) = 0;
};

// Track, arrows and the thumb (lengthened by a pixel along the axis). The
// pressed part gets the whole state, the others only the disabled bit.
void TQGtkRangeDrawScrollbar(const TQThemeWidgetInfo &info, const TQRectangle &rect, const TQGtkRangeParts &parts,
                             TQGtkRangeSink &sink);
// Track and thumb; no arrows.
void TQGtkRangeDrawSlider(const TQThemeWidgetInfo &info, const TQRectangle &rect, const TQGtkRangeParts &parts,
                          TQGtkRangeSink &sink);
// The trough, then the fill up to the position inside the trough's content
// rectangle (rect narrowed by the progress style's thicknesses).
void TQGtkRangeDrawProgressBar(const TQThemeWidgetInfo &info, const TQRectangle &rect, int32_t x_thickness,
                               int32_t y_thickness, TQGtkRangeSink &sink);
