/*
 * Splits a scrollbar, slider or progress bar into rectangles and hands them to a sink as separate
 * widget types. TQGtkRangeComputeParts works along and across the scrolling axis, so one set of
 * sums serves both orientations, and ToRect turns the results back into x and y. The hit test, the
 * whole rectangle and the scrollbar and slider drawing read the parts it fills in, so it has to
 * run first. Progress bars do without the parts: their fill is worked out straight from the
 * position when they are drawn.
 */
#include "platform/linux/gtk-range.h"

#include "engine/runtime/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// Length along the axis when thumbs are not proportional; the fixed thumb's travel is shortened by
// the same amount.
constexpr int32_t kFixedThumbLength = 17;

// The sink receives these numbers and KindOf in the theme picks painters by them, so the two must
// agree.
enum : uint32_t
{
    kTypeVerticalTrack = 25,
    kTypeHorizontalTrack = 26,
    kTypeUpArrow = 27,
    kTypeDownArrow = 28,
    kTypeLeftArrow = 29,
    kTypeRightArrow = 30,
    kTypeVerticalThumb = 31,
    kTypeHorizontalThumb = 32,
    kTypeHorizontalProgressTrough = 45,
    kTypeVerticalProgressTrough = 46,
    kTypeHorizontalProgressFill = 47,
    kTypeVerticalProgressFill = 48,
    kTypeVerticalSliderTrack = 50,
    kTypeHorizontalSliderTrack = 51,
};

bool IsVertical(const TQThemeWidgetInfo &info)
{
    return (info.attributes & kTQThemeAttributeVertical) != 0;
}

// The geometry is worked out along the scrolling axis and across it, then
// turned back into x and y.
struct Span
{
    int32_t along;
    int32_t across;
    int32_t length;
    int32_t thickness;
};

TQRectangle ToRect(const Span &span, bool vertical)
{
    if (vertical)
        return TQRectangle{int16_t(span.across), int16_t(span.along), uint16_t(span.thickness),
                           uint16_t(span.length)};
    return TQRectangle{int16_t(span.along), int16_t(span.across), uint16_t(span.length), uint16_t(span.thickness)};
}

int32_t Truncate(double value)
{
    return int32_t(std::trunc(value));
}

uint32_t PartState(const TQThemeWidgetInfo &info, uint32_t part)
{
    return info.part == part ? info.state : (info.state & kTQThemeStateDisabled);
}

}  // namespace

void TQGtkRangeComputeParts(const TQThemeWidgetInfo &info, const TQRectangle &rect, const TQGtkRangeMetrics &metrics,
                            bool proportional_thumbs, TQGtkRangeParts &r_parts)
{
    r_parts = TQGtkRangeParts{};
    if (info.dataKind != kTQThemeDataScrollbar || info.data == nullptr)
        return;
    TQThemeScrollbarData &t_data = *static_cast<TQThemeScrollbarData *>(info.data);
    bool t_slider = info.type == kTQThemeWidgetSlider;
    // Written through the info's pointer, so the caller's own data changes although info is const.
    if (t_slider)
        t_data.thumbSize = 1.0;
    double s0 = t_data.startValue;
    double p = t_data.thumbPosition;
    double z = t_data.thumbSize;
    double t_thumb_term = t_slider ? 0.0 : z;
    double t_range = t_data.endValue - s0;

    bool t_vertical = IsVertical(info);
    int32_t x = t_vertical ? rect.y : rect.x;
    int32_t y = t_vertical ? rect.x : rect.y;
    int32_t w = t_vertical ? rect.height : rect.width;
    int32_t h = t_vertical ? rect.width : rect.height;

    int32_t tb = metrics.trough_border;
    int32_t n = t_slider ? 0 : 2;
    int32_t t = 2 * tb + metrics.slider_width;
    int32_t m = n * metrics.stepper_size + 2 * tb + 2 * metrics.stepper_spacing + 1;
    // The trough border comes off both sides: slider width 14 and border 1 give t = 16 and a = 14.
    // A slider width below 1 would leave nothing, so the parts then use the whole of t.
    int32_t a = t - 2 * tb;
    if (a < 1)
        a = t;
    // Sliders have no steppers, and n is tested first so that m is not divided by zero.
    int32_t l = n == 0 ? 0 : std::min(metrics.stepper_size, m / n);

    Span t_start{x + tb, y + tb, l, a};
    Span t_end{x + w - tb - l, y + tb, l, a};
    r_parts.start_arrow = ToRect(t_start, t_vertical);
    r_parts.end_arrow = ToRect(t_end, t_vertical);

    // A scrollbar no longer than three times its thickness gets no thumb: at 45 by 15 both tracks
    // cover the full length and the thumb stays empty.
    if (!t_slider && (z == 0 || w <= 3 * h))
    {
        r_parts.track_before = r_parts.track_after = ToRect(Span{x, y, w, a}, t_vertical);
        return;
    }

    Span t_thumb{0, y + tb, 0, a};
    if (!proportional_thumbs)
    {
        // The position runs to the end value less the thumb size. With w 200, h 15, values 0 to
        // 100 and size 20, position 40 gives 153 * 40 / 80, cut to 76; position 80 gives 153, and
        // the thumb ends 15 short of the bar's end.
        double t_span = t_range >= 0 ? t_range - z : t_range + z;
        t_thumb.along = x + h;
        if (t_span != 0)
            t_thumb.along += Truncate(double(w - 2 * h - kFixedThumbLength) * (p - s0) / t_span);
        t_thumb.length = kFixedThumbLength;
    }
    else
    {
        int32_t t_origin = t_start.along + l;
        // With w 200, border 1 and arrows of 14 the track is 170 pixels, so position 40 and size
        // 20 out of 100 put the thumb 68 in with a length of 34.
        int32_t t_track = w - 2 * tb - l - t_end.length;
        double t_extent = std::fabs(t_range);
        if (t_range != 0 && t_extent != z)
        {
            t_thumb.along = t_origin + Truncate((p - s0) * t_track / t_range);
            t_thumb.length = Truncate(t_track * t_thumb_term / t_extent);
            // A slider's thumb term is 0, so its length starts at 0 and is raised to the bar's
            // thickness here. A scrollbar thumb of size 5 at position 95, thickness 15, comes out
            // 8 long at 161; moved back by 7 to 154, it ends at 169 of 170.
            if (t_thumb.length < h)
            {
                // Too short to grab: as long as the bar is thick, pulled
                // back so that it still ends inside the track.
                t_thumb.along -= Truncate((p + t_thumb_term - s0) * (h - t_thumb.length) / t_extent);
                t_thumb.length = h;
                if (t_thumb.along < t_origin)
                    t_thumb.along = t_origin;
            }
        }
        else
        {
            // Nothing to scroll: the thumb fills the track but for one pixel, which the scrollbar
            // drawing adds back.
            t_thumb.along = t_origin;
            t_thumb.length = t_track - 1;
        }
    }
    r_parts.thumb = ToRect(t_thumb, t_vertical);

    Span t_after{t_thumb.along + t_thumb.length, y, t_end.along - t_thumb.length - t_thumb.along, a + 2 * tb};
    Span t_before{t_start.along + t_start.length, y, t_thumb.along - t_start.length - t_start.along, a + 2 * tb};
    r_parts.track_after = ToRect(t_after, t_vertical);
    r_parts.track_before = ToRect(t_before, t_vertical);
}

TQRectangle TQGtkRangePart(const TQGtkRangeParts &parts, uint32_t part)
{
    switch (part)
    {
    case kTQThemePartStartArrow:
        return parts.start_arrow;
    case kTQThemePartEndArrow:
        return parts.end_arrow;
    case kTQThemePartTrackBefore:
        return parts.track_before;
    case kTQThemePartTrackAfter:
        return parts.track_after;
    case kTQThemePartThumb:
        return parts.thumb;
    default:
        return TQRectangle{0, 0, 0, 0};
    }
}

TQRectangle TQGtkRangeWholeRect(const TQThemeWidgetInfo &info, const TQRectangle &rect,
                                const TQGtkRangeParts &parts, int32_t scrollbar_trough_border)
{
    // When there is a thumb the sum comes back to the bar's own length, as in 14 + 68 + 34 + 68 +
    // 14 + 2 * 1 = 200.
    if (IsVertical(info))
    {
        int32_t t_length = parts.start_arrow.height + parts.end_arrow.height + parts.track_before.height +
                           parts.track_after.height + parts.thumb.height + 2 * scrollbar_trough_border;
        return TQRectangle{rect.x, rect.y, parts.track_after.width, uint16_t(t_length)};
    }
    int32_t t_length = parts.start_arrow.width + parts.end_arrow.width + parts.track_before.width +
                       parts.track_after.width + parts.thumb.width + 2 * scrollbar_trough_border;
    return TQRectangle{rect.x, rect.y, uint16_t(t_length), parts.track_after.height};
}

uint32_t TQGtkRangeHitTest(const TQGtkRangeParts &parts, int16_t x, int16_t y)
{
    // Without a thumb both tracks overlap the arrows, so the arrows have to be tested first.
    static const uint32_t kOrder[] = {kTQThemePartStartArrow, kTQThemePartEndArrow, kTQThemePartTrackAfter,
                                      kTQThemePartTrackBefore, kTQThemePartThumb};
    for (uint32_t t_part : kOrder)
        if (TQRectangleContainsPoint(TQGtkRangePart(parts, t_part), x, y))
            return t_part;
    return kTQThemePartNone;
}

void TQGtkRangeDrawScrollbar(const TQThemeWidgetInfo &info, const TQRectangle &rect, const TQGtkRangeParts &parts,
                             TQGtkRangeSink &sink)
{
    bool t_vertical = IsVertical(info);
    // The track goes first, over the whole rect, since the arrows and thumb are painted on top of
    // it.
    sink.drawPart(t_vertical ? kTypeVerticalTrack : kTypeHorizontalTrack, PartState(info, kTQThemePartTrackBefore),
                  rect);
    sink.drawPart(t_vertical ? kTypeUpArrow : kTypeLeftArrow, PartState(info, kTQThemePartStartArrow),
                  parts.start_arrow);
    sink.drawPart(t_vertical ? kTypeDownArrow : kTypeRightArrow, PartState(info, kTQThemePartEndArrow),
                  parts.end_arrow);
    TQRectangle t_thumb = parts.thumb;
    if (t_vertical)
        t_thumb.height++;
    else
        t_thumb.width++;
    // An empty thumb is still 0 across the axis after being lengthened, so it is skipped.
    if (t_thumb.width != 0 && t_thumb.height != 0)
        sink.drawPart(t_vertical ? kTypeVerticalThumb : kTypeHorizontalThumb, PartState(info, kTQThemePartThumb),
                      t_thumb);
}

void TQGtkRangeDrawSlider(const TQThemeWidgetInfo &info, const TQRectangle &rect, const TQGtkRangeParts &parts,
                          TQGtkRangeSink &sink)
{
    bool t_vertical = IsVertical(info);
    sink.drawPart(t_vertical ? kTypeVerticalSliderTrack : kTypeHorizontalSliderTrack,
                  PartState(info, kTQThemePartTrackBefore), rect);
    if (parts.thumb.width != 0 && parts.thumb.height != 0)
        sink.drawPart(t_vertical ? kTypeVerticalThumb : kTypeHorizontalThumb, PartState(info, kTQThemePartThumb),
                      parts.thumb);
}

void TQGtkRangeDrawProgressBar(const TQThemeWidgetInfo &info, const TQRectangle &rect, int32_t x_thickness,
                               int32_t y_thickness, TQGtkRangeSink &sink)
{
    if (info.dataKind != kTQThemeDataScrollbar || info.data == nullptr)
        return;
    const TQThemeScrollbarData &t_data = *static_cast<const TQThemeScrollbarData *>(info.data);
    bool t_vertical = IsVertical(info);
    uint32_t t_state = info.state & kTQThemeStateDisabled;
    sink.drawPart(t_vertical ? kTypeVerticalProgressTrough : kTypeHorizontalProgressTrough, t_state, rect);

    TQRectangle t_content{int16_t(rect.x + x_thickness), int16_t(rect.y + y_thickness),
                          uint16_t(std::max(rect.width - 2 * x_thickness, 0)),
                          uint16_t(std::max(rect.height - 2 * y_thickness, 0))};
    int32_t d = uint8_t(rect.width - t_content.width);
    double t_range = t_data.endValue - t_data.startValue;
    // A zero span reads as empty rather than dividing by zero.
    double f = t_range != 0 ? t_data.thumbPosition / t_range : 0.0;
    TQRectangle t_fill = t_content;
    if (!t_vertical)
    {
        if (t_content.height == 0)
            return;
        // k measures the full width, borders included, and d takes both borders off again: 104
        // wide with thickness 2 gives 52 - 4 = 48 at half, and 100, the content width, at the end.
        int32_t k = Truncate(rect.width * f);
        t_fill.width = uint16_t(std::max(k - d, 0));
        if (t_fill.width == 0)
            return;
        sink.drawPart(kTypeHorizontalProgressFill, t_state, t_fill);
    }
    else
    {
        if (t_content.width == 0)
            return;
        int32_t k = Truncate(rect.height * f);
        // The fill grows upwards: y falls by as much as the height rises, so the bottom edge stays
        // put. At 104 high, thickness 2 and half full, it runs from 54 to 102 below the rect's
        // top.
        t_fill.y = int16_t(t_content.y + rect.height - k);
        t_fill.height = uint16_t(std::max(k - d, 0));
        if (t_fill.height == 0)
            return;
        sink.drawPart(kTypeVerticalProgressFill, t_state, t_fill);
    }
}
