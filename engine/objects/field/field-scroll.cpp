// Where a field's text lies and how it scrolls: the text rectangle inside
// border, shadow and scrollbars, the scroll clamps, and relayout on resize.
#include "engine/objects/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/name.h"

#include <algorithm>

namespace
{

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

int32_t TQField::getTextOriginX() const
{
    return getRect().x + int32_t(getBorderWidth()) + getLeftMargin() - m_h_scroll - 2;
}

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
    if (scroll < 0 || total < visible)
        return 0;
    return std::min(scroll, total - visible);
}

}  // namespace

bool TQField::hScrollBy(int32_t delta, bool redraw)
{
    int32_t t_old = m_h_scroll;
    TQRectangle t_visible = VisibleRect(*this, getTextRect());
    int32_t t_total = int32_t(m_text_width) + getLeftMargin() + getRightMargin() - 4;
    m_h_scroll = Clamped(m_h_scroll + delta, t_total, t_visible.width);
    if (m_h_scroll == t_old)
        return true;
    if (redraw && getOpenCount() != 0)
        redrawTextRect(t_visible);
    (void)TQObjectSendMessageWithInteger(this, kTQScrollbarDragName, m_h_scroll);
    return false;
}

bool TQField::vScrollBy(int32_t delta, bool redraw)
{
    int32_t t_old = m_v_scroll;
    TQRectangle t_visible = VisibleRect(*this, getTextRect());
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
    int32_t t_moved = m_v_scroll - t_old;
    if (t_moved == 0)
        return true;
    m_top_y -= t_moved;
    m_focused_y -= t_moved;
    m_first_selected_y -= t_moved;
    if (redraw && getOpenCount() != 0)
        redrawTextRect(t_visible);
    (void)TQObjectSendMessageWithInteger(this, kTQScrollbarDragName, m_v_scroll);
    return false;
}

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
    bool t_wider = rect.width != getRect().width;
    TQControl::setRect(rect);
    if (t_wider && getOpenCount() != 0)
        layoutAll(true);
}
