/*
 * Pure lookup and geometry code: widget type numbers, state bits, a system version and rectangles
 * go in, and visual-styles part and state ids, sub-rectangles and draw lists come out. For
 * scrollbars and sliders the path runs through a layout step that splits the bar into sub-part
 * rectangles. That one layout then serves both the hit test and the piece builders, so what is
 * clicked matches what is drawn. The pieces carry widget types and state bits in the form the
 * part-and-state table accepts. Nothing is kept between calls and nothing is painted here, so the
 * results depend on the arguments alone.
 */
#include "platform/windows/logic/win32-theme-logic.h"

#include <algorithm>
#include <cmath>

namespace
{

bool Has(uint32_t state, uint32_t bit)
{
    return (state & bit) != 0;
}

// A press counts only while the pointer is still on the control. Pressed (0x02) without hot (0x10)
// falls through to the later tests of the rule that asks.
bool PressedAndHot(uint32_t state)
{
    return Has(state, kTQWin32ThemePressed) && Has(state, kTQWin32ThemeHot);
}

// Results stay within 1 to 4, which lets check boxes and radio buttons add 4 for their checked
// variants without overlap.
int32_t RuleA(uint32_t s)
{
    return Has(s, kTQWin32ThemeDisabled) ? 4 : PressedAndHot(s) ? 3 : Has(s, kTQWin32ThemeHot) ? 2 : 1;
}

// Push buttons; tabs leave out the default-button step.
int32_t RuleB(uint32_t s, bool with_default)
{
    if (Has(s, kTQWin32ThemeDisabled))
        return 4;
    if (PressedAndHot(s))
        return 3;
    if (Has(s, kTQWin32ThemeFocused))
        return 5;
    if (Has(s, kTQWin32ThemeHot))
        return 2;
    if (with_default && Has(s, kTQWin32ThemeDefault))
        return 5;
    return 1;
}

int32_t RuleC(uint32_t s)
{
    if (Has(s, kTQWin32ThemeDisabled))
        return 4;
    // For text fields this bit means read-only. It has to be tested before focus, or a focused
    // read-only field (0x60) would give 5 instead of 6.
    if (Has(s, kTQWin32ThemeHover))
        return 6;
    if (PressedAndHot(s))
        return 3;
    if (Has(s, kTQWin32ThemeFocused))
        return 5;
    return Has(s, kTQWin32ThemeHot) ? 2 : 1;
}

// Hover is the weakest state here: it shows only when the control is neither disabled, pressed and
// hot, nor hot itself.
int32_t RuleE(uint32_t s)
{
    if (Has(s, kTQWin32ThemeDisabled))
        return 4;
    if (PressedAndHot(s))
        return 3;
    if (Has(s, kTQWin32ThemeHot))
        return 2;
    return Has(s, kTQWin32ThemeHover) ? 5 : 1;
}

// Differs from RuleE in taking pressed alone as enough. A thumb being dragged keeps state 3 after
// the pointer leaves it: 0x02 gives 3 here but 1 in RuleE.
int32_t RuleG(uint32_t s)
{
    if (Has(s, kTQWin32ThemeDisabled))
        return 4;
    if (Has(s, kTQWin32ThemePressed))
        return 3;
    if (Has(s, kTQWin32ThemeHot))
        return 2;
    return Has(s, kTQWin32ThemeHover) ? 5 : 1;
}

int32_t RuleH(uint32_t s)
{
    return Has(s, kTQWin32ThemeDisabled) ? 4 : 1;
}

// Tracks have no hot look of their own in this rule: 0x10 alone gives 1, and only together with
// pressed does it give 3.
int32_t RuleT(uint32_t s)
{
    return Has(s, kTQWin32ThemeDisabled) ? 4 : PressedAndHot(s) ? 3 : 1;
}

TQWin32ThemePartState Part(int32_t part, int32_t state)
{
    return TQWin32ThemePartState{true, part, state};
}

// Saturates rather than wraps: 40000 becomes 32767, where a plain cast would give -25536 and move
// the rectangle to the other side.
int16_t Coordinate(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Negative lengths become 0 instead of wrapping to huge extents, and 70000 becomes 65535.
uint16_t Extent(int32_t value)
{
    return uint16_t(std::clamp<int32_t>(value, 0, UINT16_MAX));
}

// All layout arithmetic is done in int32_t and narrowed here. If either dimension is zero or
// negative both become 0, so callers may pass a negative remainder and get a rectangle that
// IsEmpty recognises.
TQRectangle Rect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        width = height = 0;
    return TQRectangle{Coordinate(x), Coordinate(y), Extent(width), Extent(height)};
}

// The piece of the bar from `from` along it, `length` long, across its
// whole thickness.
TQRectangle Span(const TQRectangle &rect, bool vertical, int32_t from, int32_t length)
{
    if (vertical)
        return Rect(rect.x, rect.y + from, rect.width, length);
    return Rect(rect.x + from, rect.y, length, rect.height);
}

// A double offset brought into [0, limit]; NaN gives 0.
int32_t ClampOffset(double offset, int32_t limit)
{
    // Written as a negated comparison because NaN fails every ordering test; `offset < 0` would
    // let it through.
    if (!(offset >= 0) || limit <= 0)
        return 0;
    // The comparison is made in double before the cast, since converting a double that does not
    // fit int32_t is undefined.
    return offset >= double(limit) ? limit : int32_t(offset);
}

bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

}  // namespace

TQWin32ThemeClass TQWin32ThemeClassOf(uint32_t t, uint32_t version)
{
    if (t == 2 || t == 3 || t == 5 || (t >= 56 && t <= 59))
        return TQWin32ThemeClass::kButton;
    // Types 6 to 8 belong to this class only from 6.0; types 9 and 10 belong to it on all
    // versions.
    if ((t >= 6 && t <= 8 && version >= kTQWin32Version6) || t == 9 || t == 10)
        return TQWin32ThemeClass::kCombobox;
    if (t == 11 || t == 12 || (t >= 16 && t <= 18))
        return TQWin32ThemeClass::kEdit;
    if (t == 14 || t == 15)
        return TQWin32ThemeClass::kTab;
    if (t >= 19 && t <= 23)
        return TQWin32ThemeClass::kSpin;
    if (t >= 24 && t <= 34)
        return TQWin32ThemeClass::kScrollbar;
    if (t == 35 || t == 36)
        return TQWin32ThemeClass::kHeader;
    if (t == 37 || t == 38 || (t >= 41 && t <= 43))
        return TQWin32ThemeClass::kListview;
    if (t >= 44 && t <= 48)
        return TQWin32ThemeClass::kProgress;
    if (t >= 49 && t <= 53)
        return TQWin32ThemeClass::kTrackbar;
    if (t == 54)
        return TQWin32ThemeClass::kTooltip;
    // Type 61 has a class separate from types 19 to 23 although both open under the name "Spin".
    if (t == 61)
        return TQWin32ThemeClass::kShortSpin;
    // Types outside the ranges above end here, among them 60, so this function does not return
    // kMenu.
    return TQWin32ThemeClass::kNone;
}

// The table is indexed by the enum's value, so its order must follow TQWin32ThemeClass and a new
// enumerator needs an entry at the same place.
const char *TQWin32ThemeClassName(TQWin32ThemeClass theme_class)
{
    static const char *const kNames[kTQWin32ThemeClassCount] = {
        nullptr,    "Button", "Combobox", "Edit",     "Tab",     "Spin", "Scrollbar",
        "Header", "Listview", "Progress", "Trackbar", "Tooltip", "Spin", "Menu",
    };
    return kNames[uint32_t(theme_class)];
}

// The version is not consulted, and having a class does not imply having a part: types 35, 38, 42
// and 43 have a class but reach the default case with has_part false.
TQWin32ThemePartState TQWin32ThemePartStateOf(uint32_t t, uint32_t s, uint32_t subpart)
{
    // Moves RuleA's 1 to 4 up to 5 to 8. A checked, hot check box (0x14) gives 2 + 4 = 6.
    int32_t t_checked = Has(s, kTQWin32ThemeChecked) ? 4 : 0;
    switch (t)
    {
    case 2:
        return Part(3, RuleA(s) + t_checked);
    case 3:
        return Part(1, RuleB(s, true));
    case 5:
        return Part(2, RuleA(s) + t_checked);
    case 6:
    case 9:
    case 19:
    case 24:
    case 49:
        // The containers themselves: has_part is true, but the ids are 0 because the visible look
        // comes from their sub-parts.
        return Part(0, 0);
    case 7:
        return Part(6, 1);
    case 8:
        return Part(5, RuleA(s));
    case 10:
        return Part(1, RuleA(s));
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
        return Part(1, RuleC(s));
    case 14:
        return Part(9, 1);
    case 15:
    {
        // The checked bit marks the selected tab. It uses another part (5 instead of 4) and stays
        // in state 3 whatever the hot or focus bits say, unless it is disabled.
        bool t_selected = Has(s, kTQWin32ThemeChecked);
        int32_t t_state = Has(s, kTQWin32ThemeDisabled) ? 4 : t_selected ? 3 : RuleB(s, false);
        return Part(t_selected ? 5 : 4, t_state);
    }
    case 20:
    case 21:
        // Types 20 and 21 map straight to parts 1 and 2, but 22 and 23 below map to 4 and 3,
        // crosswise. The horizontal numbers in TQWin32ScrollbarPieces follow the same crossing.
        return Part(int32_t(t) - 19, RuleE(s));
    case 22:
        return Part(4, RuleE(s));
    case 23:
        return Part(3, RuleE(s));
    case 25:
        return Part(7, RuleT(s));
    case 26:
        return Part(4, RuleT(s));
    case 27:
    case 28:
    case 29:
    case 30:
    {
        // The four arrows share part 1, with four consecutive states for each arrow and the hover
        // states gathered after them at 17 to 20. Type 29 has b = 8, so hot gives 10, while hover
        // alone gives 29 - 10 = 19.
        int32_t b = 4 * (int32_t(t) - 27);
        int32_t t_state = Has(s, kTQWin32ThemeDisabled) ? b + 4
                          : PressedAndHot(s)            ? b + 3
                          : Has(s, kTQWin32ThemeHot)    ? b + 2
                          : Has(s, kTQWin32ThemeHover)  ? int32_t(t) - 10
                                                        : b + 1;
        return Part(1, t_state);
    }
    case 31:
        return Part(3, RuleG(s));
    case 32:
        return Part(2, RuleG(s));
    case 33:
        return Part(9, RuleG(s));
    case 34:
        return Part(8, RuleG(s));
    case 36:
    case 37:
    case 41:
    case 54:
        return Part(t == 36 ? 4 : 1, 1);
    case 44:
    case 45:
        return Part(1, RuleH(s));
    case 46:
        return Part(2, RuleH(s));
    case 47:
        return Part(3, RuleH(s));
    case 48:
    case 56:
    case 57:
    case 58:
    case 59:
        return Part(4, RuleH(s));
    case 50:
        return Part(2, RuleT(s));
    case 51:
        return Part(1, RuleT(s));
    case 52:
    case 53:
    {
        // Pressed needs no hot bit, so a slider thumb keeps its pressed look when a drag runs off
        // it. Disabled is 5 here, not the 4 used by the rules above.
        int32_t t_state = Has(s, kTQWin32ThemeDisabled) ? 5
                          : Has(s, kTQWin32ThemePressed) ? 3
                          : Has(s, kTQWin32ThemeHot)     ? 2
                                                         : 1;
        return Part(t == 52 ? 4 : 8, t_state);
    }
    case 61:
        // The sub-parts 11 to 14 become parts 1 to 4; the caller must pass one of those. RuleA
        // ignores the hover bit, unlike RuleE for the full-size spin buttons.
        return Part(int32_t(subpart) - 10, RuleA(s));
    default:
        return TQWin32ThemePartState{false, 0, 0};
    }
}

// Works along the bar's axis and lets Span turn offsets into rectangles. A vertical bar of 16 by
// 100 has arrows of 16 and a track r of 68. For a range of 0 to 100, value 50 and thumb size 25, a
// proportional thumb is ceil(17) = 17 long at track offset 34. The track before it then covers 16
// to 50, the thumb 50 to 67 and the track after it 67 to 84.
TQWin32RangeLayout TQWin32LayoutScrollbar(const TQRectangle &rect, bool vertical, bool disabled,
                                          const TQWin32RangeValues *values, int32_t min_thumb_length,
                                          bool proportional_thumb)
{
    TQWin32RangeLayout t_layout = {};
    int32_t o = vertical ? rect.width : rect.height;
    int32_t m = vertical ? rect.height : rect.width;
    // Two square arrows would leave no track, so the bar is halved instead. The end half takes the
    // odd pixel: a length of 33 splits into 16 and 17.
    if (m <= 2 * o)
    {
        t_layout.short_bar = true;
        t_layout.parts[kTQWin32SubpartStartArrow] = Span(rect, vertical, 0, m / 2);
        t_layout.parts[kTQWin32SubpartEndArrow] = Span(rect, vertical, m / 2, m - m / 2);
        return t_layout;
    }
    t_layout.parts[kTQWin32SubpartStartArrow] = Span(rect, vertical, 0, o);
    t_layout.parts[kTQWin32SubpartEndArrow] = Span(rect, vertical, m - o, o);
    int32_t r = m - 2 * o;
    // Until a thumb is known the whole track belongs to the part before it. The early returns
    // below rely on this to leave a bar that can still be drawn and hit.
    t_layout.parts[kTQWin32SubpartTrackBefore] = Span(rect, vertical, o, r);
    // The equality test also keeps the divisions by t_range below from dividing by zero.
    if (disabled || values == nullptr || values->end == values->start)
        return t_layout;

    double t_range = values->end - values->start;
    double t_length = std::ceil(values->thumb_size * r / t_range);
    double t_offset;
    if (t_length >= min_thumb_length && proportional_thumb)
        t_offset = std::floor((values->value - values->start) * r / t_range);
    else
    {
        // With a fixed thumb length, the value's travel is mapped to the free track. For 0 to 100
        // with thumb size 20, value 80 already puts the thumb at the far end.
        t_length = min_thumb_length;
        // The size takes the sign of the range so that descending ranges work too: from 100 to 0
        // with size 20 the span is -80, and value 60 gives -40 / -80, half of the free track.
        double t_size = std::copysign(std::fabs(values->thumb_size), t_range);
        // A thumb as large as the range cannot move: it sits at the start.
        double t_span = t_range - t_size;
        t_offset = t_span != 0 ? std::floor((values->value - values->start) * (r - min_thumb_length) / t_span) : 0;
    }
    // A thumb longer than the track, or a NaN length, leaves the bar without a thumb. On a track
    // of 68, a proportional thumb of size 150 in a range of 100 would be 102 long and is dropped.
    if (!(t_length <= r) || t_length < 0)
        return t_layout;
    int32_t t_thumb = int32_t(t_length);
    // A value outside the range keeps the thumb at its end of the track.
    int32_t t_at = ClampOffset(t_offset, r - t_thumb);
    t_layout.has_thumb = true;
    t_layout.parts[kTQWin32SubpartTrackBefore] = Span(rect, vertical, o, t_at);
    t_layout.parts[kTQWin32SubpartThumb] = Span(rect, vertical, o + t_at, t_thumb);
    t_layout.parts[kTQWin32SubpartTrackAfter] = Span(rect, vertical, o + t_at + t_thumb, r - t_at - t_thumb);
    return t_layout;
}

// There are no arrows, and thumb_size is not used because the thumb has a fixed size. In a
// horizontal 200 by 30 bar with a 10 by 20 thumb, value 25 of 0 to 100 gives floor(25 * 190 / 100)
// = 47. The thumb then lies 47 along and 5 down, and the track after it starts at 57 with length
// 143.
TQWin32RangeLayout TQWin32LayoutSlider(const TQRectangle &rect, bool vertical, const TQWin32RangeValues *values,
                                       int32_t thumb_width, int32_t thumb_height)
{
    TQWin32RangeLayout t_layout = {};
    int32_t t_length = vertical ? rect.height : rect.width;
    t_layout.parts[kTQWin32SubpartTrackBefore] = Span(rect, vertical, 0, t_length);
    // Unlike the scrollbar there is no disabled test, so a disabled slider that has values still
    // shows its thumb.
    if (values == nullptr || values->end == values->start)
        return t_layout;
    int32_t t_along = vertical ? thumb_height : thumb_width;
    int32_t t_across = vertical ? thumb_width : thumb_height;
    int32_t t_thickness = vertical ? rect.width : rect.height;
    // If the thumb is longer than the bar the limit is negative and ClampOffset gives 0; the
    // negative remainder after the thumb then becomes an empty rectangle in Rect.
    int32_t t_at = ClampOffset(std::floor((values->value - values->start) * (t_length - t_along) /
                                          (values->end - values->start)),
                               t_length - t_along);
    int32_t t_side = (t_thickness - t_across) / 2;
    t_layout.has_thumb = true;
    t_layout.parts[kTQWin32SubpartTrackBefore] = Span(rect, vertical, 0, t_at);
    t_layout.parts[kTQWin32SubpartThumb] = vertical ? Rect(rect.x + t_side, rect.y + t_at, t_across, t_along)
                                                    : Rect(rect.x + t_at, rect.y + t_side, t_along, t_across);
    t_layout.parts[kTQWin32SubpartTrackAfter] = Span(rect, vertical, t_at + t_along, t_length - t_at - t_along);
    return t_layout;
}

// The array index is itself the sub-part id returned. Layouts start out zeroed, so parts that were
// not placed are empty and are skipped.
uint32_t TQWin32RangeHitTest(const TQWin32RangeLayout &layout, int16_t x, int16_t y)
{
    for (uint32_t t_part : {kTQWin32SubpartEndArrow, kTQWin32SubpartTrackAfter, kTQWin32SubpartThumb,
                            kTQWin32SubpartTrackBefore, kTQWin32SubpartStartArrow})
        if (!IsEmpty(layout.parts[t_part]) && TQRectangleContainsPoint(layout.parts[t_part], x, y))
            return t_part;
    return 0;
}

// The button is a square of the height less 2, set in 1 pixel from the top, right and bottom. For
// 100 by 22 it is 20 by 20 at x + 79, and the content field is 78 wide from x + 1, so the two meet
// exactly. When the result is false, r_rect is left as it was; that includes a content query on
// the button.
bool TQWin32ComboSubpart(const TQRectangle &rect, uint32_t subpart, bool content, TQRectangle &r_rect)
{
    int32_t a = std::max(int32_t(rect.height) - 2, 0);
    if (subpart == kTQWin32SubpartDropdownButton && !content)
    {
        r_rect = Rect(rect.x + rect.width - a - 1, rect.y + 1, a, a);
        return true;
    }
    if (subpart == kTQWin32SubpartDropdownField)
    {
        r_rect = content ? Rect(rect.x + 1, rect.y + 1, rect.width - 2 - a, rect.height - 2) : rect;
        return true;
    }
    return false;
}

uint32_t TQWin32RangePieceState(uint32_t state, uint32_t info_part, uint32_t piece_subpart, uint32_t version)
{
    if (info_part == piece_subpart)
        return state;
    // Dropping pressed and hot keeps the other pieces from lighting up along with the one in use.
    // State 0x52 becomes 0x40 from 6.0 and 0 before it.
    uint32_t t_kept = kTQWin32ThemeDisabled | (version >= kTQWin32Version6 ? uint32_t(kTQWin32ThemeHover) : 0u);
    return state & t_kept;
}

namespace
{

// Appends without a bounds check, so a builder may add at most the six pieces the array holds. A
// full scrollbar uses exactly six: two arrows, two track pieces, thumb and gripper.
void Add(TQWin32ThemePieces &x_pieces, uint32_t type, uint32_t state, const TQRectangle &rect,
         uint32_t subpart = 0)
{
    x_pieces.pieces[x_pieces.count++] = TQWin32ThemePiece{type, state, subpart, rect, false, false};
}

}  // namespace

TQWin32ThemePieces TQWin32ScrollbarPieces(const TQWin32RangeLayout &layout, bool vertical, uint32_t state,
                                          uint32_t info_part, uint32_t version)
{
    TQWin32ThemePieces t_pieces = {};
    auto t_state = [&](uint32_t subpart) { return TQWin32RangePieceState(state, info_part, subpart, version); };
    if (layout.short_bar)
    {
        // The numbers become part ids once 10 is taken off for type 61: a vertical pair uses parts
        // 1 and 2, a horizontal one 4 for the start and 3 for the end.
        Add(t_pieces, kTQWin32WidgetShortSpin, t_state(kTQWin32SubpartStartArrow),
            layout.parts[kTQWin32SubpartStartArrow], vertical ? 11 : 14);
        Add(t_pieces, kTQWin32WidgetShortSpin, t_state(kTQWin32SubpartEndArrow),
            layout.parts[kTQWin32SubpartEndArrow], vertical ? 12 : 13);
        return t_pieces;
    }
    uint32_t t_track = vertical ? kTQWin32WidgetTrackVertical : kTQWin32WidgetTrackHorizontal;
    Add(t_pieces, vertical ? kTQWin32WidgetArrowUp : kTQWin32WidgetArrowLeft, t_state(kTQWin32SubpartStartArrow),
        layout.parts[kTQWin32SubpartStartArrow]);
    Add(t_pieces, t_track, t_state(kTQWin32SubpartTrackBefore), layout.parts[kTQWin32SubpartTrackBefore]);
    if (layout.has_thumb)
    {
        // The gripper lies on the thumb and shares its state, so both change look together.
        uint32_t t_thumb_state = t_state(kTQWin32SubpartThumb);
        Add(t_pieces, vertical ? kTQWin32WidgetThumbVertical : kTQWin32WidgetThumbHorizontal, t_thumb_state,
            layout.parts[kTQWin32SubpartThumb]);
        Add(t_pieces, vertical ? kTQWin32WidgetGripperVertical : kTQWin32WidgetGripperHorizontal, t_thumb_state,
            layout.parts[kTQWin32SubpartThumb]);
        // Marks the piece just added, so it must stay directly after the gripper's Add and before
        // the next one.
        t_pieces.pieces[t_pieces.count - 1].centre_on_thumb = true;
        Add(t_pieces, t_track, t_state(kTQWin32SubpartTrackAfter), layout.parts[kTQWin32SubpartTrackAfter]);
    }
    Add(t_pieces, vertical ? kTQWin32WidgetArrowDown : kTQWin32WidgetArrowRight, t_state(kTQWin32SubpartEndArrow),
        layout.parts[kTQWin32SubpartEndArrow]);
    return t_pieces;
}

TQWin32ThemePieces TQWin32SliderPieces(const TQWin32RangeLayout &layout, const TQRectangle &rect, bool vertical,
                                       uint32_t state, uint32_t info_part)
{
    TQWin32ThemePieces t_pieces = {};
    uint32_t t_disabled = state & kTQWin32ThemeDisabled;
    // The track is drawn as one piece over the whole bar, not as the two layout halves, so naming
    // either half gives it the full state.
    bool t_track_named = info_part == kTQWin32SubpartTrackBefore || info_part == kTQWin32SubpartTrackAfter;
    Add(t_pieces, vertical ? kTQWin32WidgetSliderTrackVertical : kTQWin32WidgetSliderTrackHorizontal,
        t_track_named ? state : t_disabled, rect);
    t_pieces.pieces[0].fit_across = true;
    if (layout.has_thumb)
        Add(t_pieces, vertical ? kTQWin32WidgetSliderThumbVertical : kTQWin32WidgetSliderThumbHorizontal,
            info_part == kTQWin32SubpartThumb ? state : t_disabled, layout.parts[kTQWin32SubpartThumb]);
    return t_pieces;
}

TQRectangle TQWin32ProgressChunk(const TQRectangle &content, bool vertical, const TQWin32RangeValues &values)
{
    // Guards an empty range. When the range is negative and the value positive, the fraction is
    // negative and the chunk comes out empty.
    double t_range = values.end - values.start;
    double t_fraction = t_range != 0 ? values.value / t_range : 0;
    // A value beyond the range fills the bar and no more.
    if (!(t_fraction > 0))
        t_fraction = 0;
    t_fraction = std::min(t_fraction, 1.0);
    if (vertical)
    {
        // Truncates to whole pixels and grows upwards: for content 80 high at y 10, a quarter
        // gives a height of 20 at y 70.
        int32_t t_height = int32_t(content.height * t_fraction);
        return Rect(content.x, content.y + content.height - t_height, content.width, t_height);
    }
    return Rect(content.x, content.y, int32_t(content.width * t_fraction), content.height);
}

// A first, selected tab of 80 by 20 at x 50 becomes 82 by 21 at x 48, with the clip still 20 high.
// Any unselected tab keeps its height but loses the bottom row to the clip. The clip follows each
// change in x and width, so the sideways growth is not cut off.
void TQWin32TabGeometry(const TQRectangle &rect, uint32_t state, uint32_t attributes, TQRectangle &r_rect,
                        TQRectangle &r_clip)
{
    bool t_selected = Has(state, kTQWin32ThemeChecked);
    int32_t x = rect.x, width = rect.width, height = rect.height, clip_height = rect.height;
    if (Has(attributes, kTQWin32ThemeFirstTab) && t_selected)
    {
        x -= 2;
        width += 2;
        height += 1;
    }
    else if (!t_selected)
        clip_height -= 1;
    // This widening adds to the one above: a first, selected tab that also has the edge bit moves
    // 4 to the left and grows by 4. With the vertical bit the left edge stays and only the width
    // grows.
    if (Has(attributes, kTQWin32ThemeTabEdge) || Has(attributes, kTQWin32ThemeVertical))
    {
        width += 2;
        if (!Has(attributes, kTQWin32ThemeVertical))
            x -= 2;
    }
    r_rect = Rect(x, rect.y, width, height);
    r_clip = Rect(x, rect.y, width, clip_height);
}

// The order is the painting order: frame, then the inside, then the gutter on top. The gutter uses
// the same inset of 3, so a menu 100 high gets a gutter 94 high.
TQWin32MenuDraws TQWin32MenuBackground(const TQRectangle &rect, bool gutter)
{
    TQWin32MenuDraws t_draws = {};
    t_draws.draws[t_draws.count++] = TQWin32MenuDraw{10, 1, rect};
    t_draws.draws[t_draws.count++] = TQWin32MenuDraw{9, 0, TQRectangleInset(rect, 3)};
    if (gutter)
        t_draws.draws[t_draws.count++] = TQWin32MenuDraw{13, 0, Rect(rect.x + 3, rect.y + 3, 28, rect.height - 6)};
    return t_draws;
}

TQWin32MenuDraw TQWin32MenuBarBackground(const TQRectangle &rect, bool active)
{
    return TQWin32MenuDraw{7, active ? 1 : 2, rect};
}

TQWin32MenuDraw TQWin32MenuBarItem(const TQRectangle &rect, bool armed, int32_t menubar_state, bool disabled)
{
    // Armed wins over hot in the menu bar. Disabled shifts the three states to 4 to 6, so an
    // armed, disabled item gives 6.
    int32_t t_state = armed ? 3 : menubar_state == 1 ? 2 : 1;
    return TQWin32MenuDraw{8, t_state + (disabled ? 3 : 0), rect};
}

// At most three draws result, which is what the array holds: the item or separator, then either a
// check background with its mark or a submenu arrow 17 wide at the right edge.
TQWin32MenuDraws TQWin32MenuItem(const TQRectangle &rect, const TQWin32MenuItemInput &input)
{
    TQWin32MenuDraws t_draws = {};
    if (input.item_kind == 1)
    {
        int32_t t_state = input.disabled ? (input.armed ? 4 : 3) : (input.armed ? 2 : 1);
        t_draws.draws[t_draws.count++] = TQWin32MenuDraw{14, t_state, rect};
    }
    else
        t_draws.draws[t_draws.count++] = TQWin32MenuDraw{15, 1, rect};
    // The mark depends on highlighted, not on armed, so pointing at an unmarked item does not show
    // one.
    if ((input.style == 3 || input.style == 4) && input.highlighted)
    {
        TQRectangle t_box = Rect(rect.x, rect.y, 22, rect.height);
        t_draws.draws[t_draws.count++] = TQWin32MenuDraw{12, input.disabled ? 1 : 2, t_box};
        // Check marks take states 1 and 2 and radio marks 3 and 4, the second of each pair being
        // disabled. The mark comes after its background so that it lies on top.
        int32_t t_mark = input.style == 3 ? (input.disabled ? 2 : 1) : (input.disabled ? 4 : 3);
        t_draws.draws[t_draws.count++] = TQWin32MenuDraw{11, t_mark, t_box};
    }
    else if (input.style == 5 && input.menu_mode == 10)
        t_draws.draws[t_draws.count++] =
            TQWin32MenuDraw{16, input.disabled ? 2 : 1, Rect(rect.x + rect.width - 17, rect.y, 17, rect.height)};
    return t_draws;
}

uint16_t TQWin32ThemeMetric(uint32_t metric)
{
    switch (metric)
    {
    case 0:
    case 5:
        // The cast gives 65535, since the result is unsigned; metrics not listed give 0.
        return uint16_t(-1);
    case 1:
        return 12;
    case 2:
        return 11;
    case 3:
    case 4:
        return 2;
    case 12:
        return 20;
    default:
        return 0;
    }
}

uint16_t TQWin32ThemeLevel(uint32_t version)
{
    return version < kTQWin32Version5 ? 0 : version < kTQWin32Version6 ? 2 : 3;
}

const char *TQWin32MenuColorDefault(uint32_t index)
{
    static const char *const kDefaults[] = {"0,0,0", "255,0,0", "255,255,0", "155,155,155"};
    return index < 4 ? kDefaults[index] : nullptr;
}

// Disabled is tested before selected for text only. With state 0x101, role 1 gives grey text (17),
// while role 3 still gives a selection colour.
int32_t TQWin32ControlColorIndex(int32_t theme_class, int32_t state, int32_t role)
{
    // The COLOR_... numbers of the system colours.
    enum
    {
        kMenu = 4,
        kMenuText = 7,
        kWindowText = 8,
        kHighlight = 13,
        kHighlightText = 14,
        kButtonFace = 15,
        kButtonShadow = 16,
        kGrayText = 17,
        kButtonText = 18,
        kButtonHighlight = 20,
        kMenuHighlight = 29,
    };
    bool t_selected = (uint32_t(state) & 0x100) != 0;
    bool t_menu = theme_class >= 9 && theme_class <= 13;
    switch (role)
    {
    case 1:
        if ((state & 0x01) != 0)
            return kGrayText;
        if (t_selected)
            return kHighlightText;
        return theme_class == 1 ? kButtonText : t_menu ? kMenuText : kWindowText;
    case 3:
        if (t_selected)
            return t_menu ? kMenuHighlight : kHighlight;
        if (theme_class <= 6)
            return kButtonFace;
        // Class 11 and 13 are also menu classes, so they are white at rest but use kMenuHighlight
        // when selected. White is a negative marker and not a system colour number, so callers
        // must test for it before any lookup.
        if (theme_class == 7 || theme_class == 8 || theme_class == 11 || theme_class == 13)
            return kTQWin32ColorWhite;
        return theme_class == 10 ? kMenu : kButtonFace;
    case 8:
    case 10:
        return kButtonHighlight;
    case 9:
    case 11:
        return kButtonShadow;
    default:
        return -1;
    }
}

TQWin32ControlFontSource TQWin32ControlFontSourceOf(int32_t theme_class)
{
    // The menu set is not the one used for colours: class 13 counts as a menu there but takes the
    // message font here, and 14 is the reverse.
    if ((theme_class >= 9 && theme_class <= 12) || theme_class == 14)
        return TQWin32ControlFontSource::kMenu;
    return theme_class == 20 ? TQWin32ControlFontSource::kStatus : TQWin32ControlFontSource::kMessage;
}

// A negative LOGFONT height means character height, so the sign is turned to give a positive size
// at 96 DPI. A height of -24 at 192 DPI gives 12, and -16 at 144 DPI gives 10, cut towards zero.
// The larger DPI is used, and if both are 0 the height is left unscaled.
int32_t TQWin32ControlFontSize(int32_t lf_height, uint32_t horizontal_dpi, uint32_t vertical_dpi)
{
    double t_scale = double(std::max(horizontal_dpi, vertical_dpi)) / 96.0;
    if (t_scale <= 0)
        t_scale = 1;
    return int32_t(-double(lf_height) / t_scale);
}

const char *TQWin32ControlFontFace(uint32_t version)
{
    return version >= kTQWin32Version6 ? "Segoe UI" : "Tahoma";
}

// Goes with TQWin32ControlFontFace: both switch at 6.0, so face and size must be changed as a
// pair.
int32_t TQWin32ControlFontFallbackSize(uint32_t version)
{
    return version >= kTQWin32Version6 ? 12 : 11;
}
