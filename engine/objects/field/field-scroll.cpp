// Where a field's text lies and how it scrolls: the text rectangle inside
// border, shadow and scrollbars, the scroll clamps, the scrollbars that
// follow and move the text, and relayout on resize.
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/render/theme.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/property-ids.h"
#include "foundation/name.h"

#include <algorithm>

namespace
{

// Clamps at zero before the cast, because a negative difference would wrap in uint16_t: extent 3
// less 5 gives 0, not 65534.
uint16_t Shrunk(int32_t extent, int32_t by)
{
    return uint16_t(std::max(extent - by, int32_t(0)));
}

}  // namespace

TQRectangle TQField::getTextRect() const
{
    TQRectangle t_rect = getRect();
    if (getBorderWidth() != 0)
        t_rect = TQRectangleInset(t_rect, int16_t(getBorderWidth()));
    if ((getFlags() & kTQObjectFlagShadow) != 0)
    {
        int32_t t_offset = getShadowOffset();
        if (t_offset < t_rect.width && t_offset < t_rect.height)
        {
            t_rect.width = Shrunk(t_rect.width, t_offset);
            t_rect.height = Shrunk(t_rect.height, t_offset);
        }
    }
    // A bar takes its thickness less one pixel, so its edge overlaps the text area by a pixel:
    // height 100 with a bar of 16 leaves 85. The bar's own rectangle is preferred to
    // m_scrollbar_width, and an area no larger than that width is left whole.
    if ((getFlags() & kTQFieldFlagHScrollbar) != 0 && t_rect.height > m_scrollbar_width)
    {
        int32_t t_bar = m_h_scrollbar != nullptr ? m_h_scrollbar->getRect().height : m_scrollbar_width;
        t_rect.height = Shrunk(t_rect.height, t_bar - 1);
    }
    if ((getFlags() & kTQFieldFlagVScrollbar) != 0 && t_rect.width > m_scrollbar_width)
    {
        int32_t t_bar = m_v_scrollbar != nullptr ? m_v_scrollbar->getRect().width : m_scrollbar_width;
        t_rect.width = Shrunk(t_rect.width, t_bar - 1);
    }
    return t_rect;
}

// The horizontal scroll is already in this origin, so x positions taken from it need no further
// correction. The vertical origin works differently: it leaves the scroll out, and m_top_y carries
// it instead.
int32_t TQField::getTextOriginX() const
{
    return getRect().x + int32_t(getBorderWidth()) + getLeftMargin() - m_h_scroll - 2;
}

// Stays the same while the text scrolls. A paragraph's place on the card is this value plus its
// top counted from m_top_y, which vScrollBy shifts; adding m_v_scroll as well would count the
// scroll twice.
int32_t TQField::getTextOriginY() const
{
    return getRect().y + int32_t(getBorderWidth()) - 6;
}

namespace
{

// The part of the text rectangle a scroll shows: a field without border
// loses its last row and column; a borderless frame of a wide border
// reaches 2 pixels further out, short of the scrollbars.
TQRectangle VisibleRect(const TQField &field, const TQRectangle &text_rect)
{
    TQRectangle t_rect = text_rect;
    uint32_t t_flags = field.getFlags();
    if (field.getBorderWidth() == 0)
    {
        t_rect.width = Shrunk(t_rect.width, 1);
        t_rect.height = Shrunk(t_rect.height, 1);
    }
    else if (field.getBorderWidth() > 1 && (t_flags & kTQObjectFlagShowBorder) == 0)
    {
        t_rect.x = int16_t(t_rect.x - 2);
        t_rect.y = int16_t(t_rect.y - 2);
        // The origin moved out by 2, so 4 more pixels push the far edge out by 2 as well, while 2
        // more leave it where it was, next to the scrollbar.
        t_rect.width = uint16_t(t_rect.width + ((t_flags & kTQFieldFlagVScrollbar) != 0 ? 2 : 4));
        t_rect.height = uint16_t(t_rect.height + ((t_flags & kTQFieldFlagHScrollbar) != 0 ? 2 : 4));
    }
    return t_rect;
}

bool IsGrown(const TQField &field)
{
    return field.getBorderWidth() > 1 && (field.getFlags() & kTQObjectFlagShowBorder) == 0;
}

// The new scroll within 0 .. total - visible; 0 when the text fits.
int32_t Clamped(int32_t scroll, int32_t total, int32_t visible)
{
    // With total 300 and visible 100, a scroll of 250 becomes 200 and one of -5 becomes 0.
    if (scroll < 0 || total < visible)
        return 0;
    return std::min(scroll, total - visible);
}

}  // namespace

// The result is inverted from what one may expect: true means nothing moved, false means the
// scroll changed. A delta of 0 is useful too, as it pulls an old scroll back into range after the
// text or the field changed size.
bool TQField::hScrollBy(int32_t delta, bool redraw)
{
    settleDeferredLayout();
    int32_t t_old = m_h_scroll;
    TQRectangle t_visible = VisibleRect(*this, getTextRect());
    int32_t t_total = getTextWidth() + getLeftMargin() + getRightMargin() - 4;
    m_h_scroll = Clamped(m_h_scroll + delta, t_total, t_visible.width);
    if (m_h_scroll == t_old)
        return true;
    if (redraw && getOpenCount() != 0)
        redrawTextRect(t_visible);
    // The new scroll is stored before the property signal and the message go out, so a handler
    // that reads it back gets the same value as the message's parameter.
    signalPropertyChanged(kTQPropertyHScroll);
    (void)TQObjectSendMessageWithInteger(this, kTQScrollbarDragName, m_h_scroll);
    return false;
}

bool TQField::vScrollBy(int32_t delta, bool redraw)
{
    settleDeferredLayout();
    int32_t t_old = m_v_scroll;
    TQRectangle t_visible = VisibleRect(*this, getTextRect());
    // The view is trimmed here before the clamp, and a smaller visible height raises the largest
    // scroll allowed. Taking one row off the top, as for the border of 2, lets the text scroll one
    // pixel further.
    if (IsGrown(*this) && (getState() & kTQObjectStateFocused) != 0 && (getOptionBits() & 4) == 0)
    {
        TQTheme *t_theme = TQThemeGetCurrent();
        bool t_windows = TQThemeIdOf(t_theme) == kTQThemeIdWindowsStyles;
        if ((g_lookandfeel == kTQLookAndFeelMacintosh && t_theme == nullptr) || (t_windows && !kTQThemedLook))
            t_visible = TQRectangleInset(t_visible, 1);
        else if (t_windows && getBorderWidth() == 2)
        {
            t_visible.y = int16_t(t_visible.y + 1);
            t_visible.height = Shrunk(t_visible.height, 1);
        }
    }
    int32_t t_total = m_text_height + getTopMargin() + getBottomMargin() - 12;
    m_v_scroll = Clamped(m_v_scroll + delta, t_total, t_visible.height);
    // The distance really moved, which the clamp may have cut: at scroll 190 with a maximum of
    // 200, a delta of 30 moves 10. The three cached tops below must shift by this amount and not
    // by delta, or they would no longer match the text.
    int32_t t_moved = m_v_scroll - t_old;
    if (t_moved == 0)
        return true;
    m_top_y -= t_moved;
    m_focused_y -= t_moved;
    m_first_selected_y -= t_moved;
    if (redraw && getOpenCount() != 0)
        redrawTextRect(t_visible);
    signalPropertyChanged(kTQPropertyVScroll);
    (void)TQObjectSendMessageWithInteger(this, kTQScrollbarDragName, m_v_scroll);
    return false;
}

// A field owned by a button redraws as a whole; otherwise just the given rectangle is redrawn.
void TQField::redrawTextRect(const TQRectangle &rect)
{
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeButton)
        layerRedrawAll();
    else
        layerRedrawRect(rect);
}

void TQField::setRect(const TQRectangle &rect)
{
    // True for a narrower field as well as a wider one. A change of height alone skips the full
    // layout at the end.
    bool t_wider = rect.width != getRect().width;
    TQControl::setRect(rect);
    layoutScrollbars();
    // Runs when some field shows a caret, not necessarily this one. showCaret sorts that out:
    // without the focus or a drag over it, this field can take down no caret but its own.
    if (TQFieldGetCaretField() != nullptr)
        showCaret(false, false);
    if (t_wider && getOpenCount() != 0)
        layoutAll(true);
}

// ---- scrollbars ----

namespace
{

// The engine's two default thicknesses.
bool IsDefaultThickness(int32_t width)
{
    return width == 16 || width == 20;
}

}  // namespace

void TQField::layoutScrollbars()
{
    uint32_t t_flags = getFlags();
    TQControl *t_bars[2] = {(t_flags & kTQFieldFlagHScrollbar) != 0 ? m_h_scrollbar : nullptr,
                            (t_flags & kTQFieldFlagVScrollbar) != 0 ? m_v_scrollbar : nullptr};
    if (t_bars[0] == nullptr && t_bars[1] == nullptr)
        return;
    TQRectangle t_field = getRect();
    int32_t t_border = getBorderWidth();
    for (int t_index = 0; t_index < 2; t_index++)
    {
        TQControl *t_bar = t_bars[t_index];
        if (t_bar == nullptr)
            continue;
        bool t_vertical = t_index == 1;
        t_bar->setBorderWidth(g_lookandfeel == kTQLookAndFeelWindows95 ? 0 : 2);
        TQRectangle t_old = t_bar->getRect();
        int32_t t_thickness = t_vertical ? t_old.width : t_old.height;
        // The bar's thickness is adopted just while both it and the stored width are default
        // values, so a stored 16 becomes 20 with a bar of 20, but a custom width of 12 stays. A
        // nonzero metric of the Gtk theme takes precedence over the bar's thickness.
        if (IsDefaultThickness(m_scrollbar_width) && IsDefaultThickness(t_thickness))
        {
            TQTheme *t_theme = TQThemeGetCurrent();
            uint16_t t_metric = TQThemeIdOf(t_theme) == kTQThemeIdGtk ? t_theme->getMetric(11) : 0;
            m_scrollbar_width = int16_t(t_metric != 0 ? t_metric : t_thickness);
        }
        int32_t w = m_scrollbar_width;
        // Inset by one less than the border, so the bar covers the innermost border pixel instead
        // of leaving a double line.
        TQRectangle t_inner = t_border != 0 ? TQRectangleInset(t_field, int16_t(t_border - 1)) : t_field;
        int32_t x = t_inner.x, y = t_inner.y, width = t_inner.width, height = t_inner.height;
        if (t_vertical)
        {
            x = x + width - w;
            width = w;
        }
        else
        {
            y = y + height - w;
            height = w;
        }
        if ((t_flags & kTQObjectFlagShadow) != 0)
        {
            // Out of the shadow's way, or along a shadow cast up or left.
            int32_t s = getShadowOffset();
            // References let one piece of code serve both directions: x_across is the axis of the
            // bar's thickness, x_start and x_length run along it. For a horizontal bar x_across is
            // therefore y.
            int32_t &x_across = t_vertical ? x : y;
            int32_t &x_start = t_vertical ? y : x;
            int32_t &x_length = t_vertical ? height : width;
            if (s > 0)
            {
                x_across -= s;
                x_length = std::max(x_length - s, int32_t(0));
            }
            else
            {
                // Here s is zero or negative, so the subtraction lengthens the bar: s = -4 starts
                // it 4 pixels earlier and makes it 4 longer.
                x_start += s;
                x_length -= s;
            }
        }
        // With two bars each gives up the corner, less one pixel so that their borders overlap: at
        // w = 16 each is 15 shorter.
        if (t_bars[0] != nullptr && t_bars[1] != nullptr)
            (t_vertical ? height : width) = std::max((t_vertical ? height : width) - (w - 1), int32_t(0));
        t_bar->setRect(TQRectangleMake(int16_t(x), int16_t(y), uint16_t(std::max(width, int32_t(0))),
                                       uint16_t(std::max(height, int32_t(0)))));
    }
    updateScrollbars(false);
}

void TQField::updateScrollbars(bool thumb_only)
{
    uint32_t t_flags = getFlags();
    TQControl *t_h = (t_flags & kTQFieldFlagHScrollbar) != 0 ? m_h_scrollbar : nullptr;
    TQControl *t_v = (t_flags & kTQFieldFlagVScrollbar) != 0 ? m_v_scrollbar : nullptr;
    if (t_h == nullptr && t_v == nullptr)
        return;
    settleDeferredLayout();
    TQRectangle t_visible = VisibleRect(*this, getTextRect());
    double t_line = getEffectiveTextHeight();
    // Text that fits gets position 0 and a thumb as large as the total, which fills the bar: total
    // 80 in 100 gives 0 and 80. Total 300 in 100 at scroll 50 gives 50 and 100.
    auto t_feed = [&](TQControl *bar, int32_t total, int32_t visible, int32_t scroll, bool not_own) {
        if (bar == nullptr || bar->getType() != kTQObjectTypeScrollbar)
            return;
        TQScrollbar *t_bar = static_cast<TQScrollbar *>(bar);
        total = std::max(total, int32_t(0));
        double t_position = visible >= total ? 0 : scroll;
        double t_size = visible >= total ? total : visible;
        if (thumb_only)
            t_bar->setThumbPositionSilently(t_position);
        else
        {
            // Compared before setEmbeddedValues overwrites the old values; afterwards there would
            // be no telling whether the bar needs a redraw.
            bool t_same = t_bar->getThumbPosition() == t_position && t_bar->getThumbSize() == t_size &&
                          t_bar->getEndValue() == total && t_bar->getStartValue() == 0 &&
                          t_bar->getLineIncrement() == t_line;
            t_bar->setEmbeddedValues(t_position, t_size, t_line, total);
            if (!t_same && getOpenCount() != 0)
                layerRedrawRect(t_bar->getRect());
        }
        if (not_own && getOpenCount() != 0)
            t_bar->layerRedrawAll();
    };
    // The scroll by 0 comes first, so that the bar is fed a scroll already clamped to the present
    // text and field size.
    if (t_h != nullptr)
    {
        (void)hScrollBy(0, true);
        t_feed(t_h, getTextWidth() + getLeftMargin() + getRightMargin() - 8, t_visible.width, m_h_scroll,
               (getState() & 0x800000) != 0);
    }
    if (t_v != nullptr)
    {
        (void)vScrollBy(0, true);
        t_feed(t_v, getTopMargin() + getBottomMargin() + m_text_height - 12, t_visible.height, m_v_scroll,
               (getState() & 0x400000) != 0);
    }
}

void TQField::scrollbarsMoved()
{
    // The caret goes before the text moves and comes back at its new place at the end. The bars
    // report absolute positions while the scroll methods take steps, hence the subtractions: a
    // thumb at 75.6 over a scroll of 40 gives a step of 35.
    cancelSelectionTracking();
    uint32_t t_flags = getFlags();
    uint32_t t_state = getState();
    bool t_h_shown = (t_flags & kTQFieldFlagHScrollbar) != 0 || (t_state & 0x800000) != 0;
    bool t_v_shown = (t_flags & kTQFieldFlagVScrollbar) != 0 || (t_state & 0x400000) != 0;
    if (t_h_shown && m_h_scrollbar != nullptr && m_h_scrollbar->getType() == kTQObjectTypeScrollbar)
        (void)hScrollBy(int32_t(static_cast<TQScrollbar *>(m_h_scrollbar)->getThumbPosition()) - m_h_scroll, true);
    if (t_v_shown && m_v_scrollbar != nullptr && m_v_scrollbar->getType() == kTQObjectTypeScrollbar)
        (void)vScrollBy(int32_t(static_cast<TQScrollbar *>(m_v_scrollbar)->getThumbPosition()) - m_v_scroll, true);
    showCaret(false, false);
}

// ---- the pointer over the scrollbars ----

namespace
{

// Set by scrollbarMouseDown and cleared by scrollbarMouseUp. While one is set, pointer moves go to
// that bar.
constexpr uint32_t kStateTrackingHScrollbar = 0x4000;
constexpr uint32_t kStateTrackingVScrollbar = 0x8000;

}  // namespace

// The vertical bar is tested first, so it gets a point that lies in both rectangles at the corner.
TQControl *TQField::scrollbarAtPoint(int16_t x, int16_t y) const
{
    uint32_t t_flags = getFlags();
    if ((t_flags & kTQFieldFlagVScrollbar) != 0 && m_v_scrollbar != nullptr &&
        TQRectangleContainsPoint(m_v_scrollbar->getRect(), x, y))
        return m_v_scrollbar;
    if ((t_flags & kTQFieldFlagHScrollbar) != 0 && m_h_scrollbar != nullptr &&
        TQRectangleContainsPoint(m_h_scrollbar->getRect(), x, y))
        return m_h_scrollbar;
    return nullptr;
}

// Goes by the state bits and not by the pointer, so a thumb drag goes on when the pointer strays
// off the bar.
TQControl *TQField::trackedScrollbar() const
{
    if ((getState() & kStateTrackingVScrollbar) != 0)
        return m_v_scrollbar;
    if ((getState() & kStateTrackingHScrollbar) != 0)
        return m_h_scrollbar;
    return nullptr;
}

bool TQField::scrollbarMouseMove(int16_t x, int16_t y)
{
    // Only a pressed scrollbar: hovering stays the field's.
    TQControl *t_scrollbar = trackedScrollbar();
    if (t_scrollbar == nullptr)
        return false;
    // A dragged thumb scrolls the text through readScrollbars.
    setLastMouse(x, y);
    (void)t_scrollbar->mouseMove(x, y);
    return true;
}

bool TQField::scrollbarMouseDown(uint16_t button)
{
    TQControl *t_scrollbar = scrollbarAtPoint(getLastMouseX(), getLastMouseY());
    if (t_scrollbar == nullptr)
        return false;
    setState(true, t_scrollbar == m_v_scrollbar ? kStateTrackingVScrollbar : kStateTrackingHScrollbar);
    // mouseDown takes just the button, so the bar must be told the pointer's place beforehand.
    t_scrollbar->setLastMouse(getLastMouseX(), getLastMouseY());
    (void)t_scrollbar->mouseDown(button);
    return true;
}

bool TQField::scrollbarMouseUp(uint16_t button, bool release)
{
    // Looked up before the bits are cleared, since they are what names the bar.
    TQControl *t_scrollbar = trackedScrollbar();
    if (t_scrollbar == nullptr)
        return false;
    setState(false, kStateTrackingVScrollbar | kStateTrackingHScrollbar);
    (void)t_scrollbar->mouseUp(button, release);
    return true;
}
