// Scrollbars: the range and the clamped position with its messages, keys,
// presses that repeat, thumb drags, geometry, the record and the drawing by
// each look's own painters.

#include "engine/objects/scrollbar/scrollbar.h"

#include "engine/objects/control/control-look.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/render/font.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/c-text.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

TQScrollbar *g_template_scrollbar = nullptr;

namespace
{

constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookMacintosh = 4;
constexpr uint32_t kStackFileVersion2000 = 2000;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolEdit = 21;

// Keys by X key symbol.
constexpr uint32_t kKeyHome = 0xFF50, kKeyLeft = 0xFF51, kKeyUp = 0xFF52, kKeyRight = 0xFF53, kKeyDown = 0xFF54,
                   kKeyPageUp = 0xFF55, kKeyPageDown = 0xFF56, kKeyEnd = 0xFF57;

const bool *s_proportional_thumbs = nullptr;
const uint32_t *s_repeat_delay = nullptr;
const uint32_t *s_repeat_rate = nullptr;

bool ProportionalThumbs()
{
    return s_proportional_thumbs == nullptr || *s_proportional_thumbs;
}
uint32_t RepeatDelay()
{
    return s_repeat_delay != nullptr ? *s_repeat_delay : 250;
}
uint32_t RepeatRate()
{
    return s_repeat_rate != nullptr ? *s_repeat_rate : 50;
}

// One press at a time, whichever scrollbar it is on.
uint16_t s_tracking = kTQScrollbarTrackNone;
double s_drag_anchor = 0.0;
int16_t s_press_x = 0;
int16_t s_press_y = 0;

int32_t Truncate(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return value > 0 ? INT32_MAX : value < 0 ? INT32_MIN : 0;
    return int32_t(value);
}

uint16_t ClampToUInt16(double value)
{
    if (!(value > 0))
        return 0;
    return value >= 65535 ? 65535 : uint16_t(value);
}

TQRectangle AlongBar(bool horizontal, const TQRectangle &bar, int32_t start, int32_t length)
{
    if (horizontal)
        return TQRectangleMake(int16_t(bar.x + start), bar.y, uint16_t(std::max(length, int32_t(0))), bar.height);
    return TQRectangleMake(bar.x, int16_t(bar.y + start), bar.width, uint16_t(std::max(length, int32_t(0))));
}

}  // namespace

void TQScrollbarSetSettings(const bool *proportional_thumbs, const uint32_t *repeat_delay, const uint32_t *repeat_rate)
{
    s_proportional_thumbs = proportional_thumbs;
    s_repeat_delay = repeat_delay;
    s_repeat_rate = repeat_rate;
}

uint16_t TQScrollbar::getTrackingMode()
{
    return s_tracking;
}

void TQScrollbar::resetTracking()
{
    s_tracking = kTQScrollbarTrackNone;
    s_drag_anchor = 0.0;
}

// ---- life ----

TQScrollbar::TQScrollbar()
{
    TQControl::setRect(TQRectangleMake(getRect().x, getRect().y, 20, 20));
    setFlag(true, 0x1 | kTQObjectFlagTraversalOn);
}

TQScrollbar::TQScrollbar(const TQScrollbar &source)
    : TQControl(source),
      m_thumb_position(source.m_thumb_position),
      m_thumb_size(source.m_thumb_size),
      m_line_increment(source.m_line_increment),
      m_page_increment(source.m_page_increment),
      m_bar_size(source.m_bar_size),
      m_format_width(source.m_format_width),
      m_format_max(source.m_format_max),
      m_format_min(source.m_format_min),
      m_start_text(source.m_start_text != nullptr ? TQValueRetain(source.m_start_text) : nullptr),
      m_end_text(source.m_end_text != nullptr ? TQValueRetain(source.m_end_text) : nullptr),
      m_start_value(source.m_start_value),
      m_end_value(source.m_end_value)
{
}

TQScrollbar::~TQScrollbar()
{
    if (m_embedding_owner != nullptr)
        m_embedding_owner->scrollbarDeleted(this);
    if (m_start_text != nullptr)
        TQValueRelease(m_start_text);
    if (m_end_text != nullptr)
        TQValueRelease(m_end_text);
}

TQControl *TQScrollbar::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQScrollbar *t_copy = new (std::nothrow) TQScrollbar(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

void TQScrollbar::open()
{
    bool t_first = getOpenCount() == 0;
    TQControl::open();
    if (t_first && getStyle() == kTQScrollbarStyleScrollbar)
    {
        setBorderWidth(2);
        TQRectangle t_rect = getRect();
        if (t_rect.width == 16)
            t_rect.width = 20;
        if (t_rect.height == 16)
            t_rect.height = 20;
        TQControl::setRect(t_rect);
    }
    computeBarSize();
}

void TQScrollbar::setRect(const TQRectangle &rect)
{
    TQControl::setRect(rect);
    computeBarSize();
}

// ---- values ----

int32_t TQScrollbar::getStyle() const
{
    if ((getFlags() & kTQScrollbarFlagScale) != 0)
        return kTQScrollbarStyleScale;
    if ((getFlags() & kTQScrollbarFlagProgress) != 0)
        return kTQScrollbarStyleProgress;
    return kTQScrollbarStyleScrollbar;
}

void TQScrollbar::setStyle(int32_t style)
{
    setFlag(style == kTQScrollbarStyleScale, kTQScrollbarFlagScale);
    setFlag(style == kTQScrollbarStyleProgress, kTQScrollbarFlagProgress);
    if (style != kTQScrollbarStyleScale)
        setFlag(false, kTQScrollbarFlagShowValue);
    valuesChanged();
}

void TQScrollbar::valuesChanged()
{
    setFlag(true, kTQScrollbarFlagValuesStored);
    if (getOpenCount() != 0)
    {
        computeBarSize();
        redrawThumb();
    }
}

void TQScrollbar::redrawThumb()
{
    if (getOpenCount() == 0)
        return;
    if (m_embedded && getOwner() != nullptr && getOwner()->getType() != kTQObjectTypeCard)
        static_cast<TQControl *>(getOwner())->layerRedrawRect(getRect());
    else
        layerRedrawAll();
}

bool TQScrollbar::formatPosition(TQStringRef &r_text) const
{
    if (m_format_width == 0 && m_format_max == 0 && m_format_min == 0)
        return TQRealFormat(m_thumb_position, 0, 6, 0, r_text);
    return TQRealFormat(m_thumb_position, m_format_width, m_format_max, m_format_min, r_text);
}

void TQScrollbar::setThumbPosition(double position, const char *message)
{
    double t_range = std::fabs(m_end_value - m_start_value);
    if (m_thumb_size > t_range)
        m_thumb_size = t_range;
    double t_size = getStyle() == kTQScrollbarStyleScrollbar ? m_thumb_size : 0.0;
    double t_old = m_thumb_position;
    if (m_end_value > m_start_value)
        position = position < m_start_value          ? m_start_value
                   : position + t_size > m_end_value ? m_end_value - t_size
                                                     : position;
    else
        position = position > m_start_value          ? m_start_value
                   : position - t_size < m_end_value ? m_end_value + t_size
                                                     : position;
    m_thumb_position = position;
    bool t_changed = t_old != position;
    if (!t_changed && s_tracking != kTQScrollbarTrackLineDec && s_tracking != kTQScrollbarTrackLineInc)
        return;
    if (getOpenCount() == 0 || !isShown())
        return;
    if (t_changed)
        redrawThumb();
    TQStringRef t_text = nullptr;
    if (!formatPosition(t_text))
        return;
    TQMessageStatus t_status = TQObjectSendMessageWithString(this, TQNAME(message), t_text);
    if ((t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled) &&
        !TQCStringEqualCaseless(message, "scrollbarDrag"))
        (void)TQObjectSendMessageWithString(this, TQNAME("scrollbarDrag"), t_text);
    TQValueRelease(t_text);
    if (m_embedding_owner != nullptr)
        m_embedding_owner->readScrollbars();
}

void TQScrollbar::setThumbSizeProperty(double size)
{
    if (size != m_thumb_size)
    {
        m_thumb_size = size;
        setThumbPosition(m_thumb_position, "scrollbarDrag");
        m_page_increment = m_thumb_size;
        m_line_increment = m_thumb_size / 16;
    }
    valuesChanged();
}

void TQScrollbar::setLineIncrementProperty(double value)
{
    m_line_increment = m_end_value > m_start_value ? std::fabs(value) : -std::fabs(value);
    valuesChanged();
}

void TQScrollbar::setPageIncrementProperty(double value)
{
    m_page_increment = m_end_value > m_start_value ? std::fabs(value) : -std::fabs(value);
    valuesChanged();
}

void TQScrollbar::resetRange()
{
    m_start_value = 0.0;
    m_end_value = 65535.0;
    for (TQStringRef *t_text : {&m_start_text, &m_end_text})
    {
        if (*t_text != nullptr)
            TQValueRelease(*t_text);
        *t_text = nullptr;
    }
    setFlag(false, kTQScrollbarFlagRangeStored);
}

bool TQScrollbar::setRangeText(TQExecContext &ctxt, bool end, TQStringRef text)
{
    if (TQStringIsEmpty(text))
    {
        resetRange();
        return true;
    }
    double t_value = 0;
    if (!TQStringToReal(text, t_value))
    {
        ctxt.throwError(kTQExecErrorNotANumber);
        return false;
    }
    (end ? m_end_value : m_start_value) = t_value;
    if (m_start_value == 0.0 && m_end_value == 65535.0)
        resetRange();
    else
    {
        setFlag(true, kTQScrollbarFlagRangeStored);
        TQStringRef &x_text = end ? m_end_text : m_start_text;
        if (x_text != nullptr)
            TQValueRelease(x_text);
        x_text = TQValueRetain(text);
    }
    setThumbPosition(m_thumb_position, "scrollbarDrag");
    valuesChanged();
    return true;
}

void TQScrollbar::getNumberFormat(uint16_t &r_width, uint16_t &r_max, uint16_t &r_min) const
{
    r_width = m_format_width;
    r_max = m_format_max;
    r_min = m_format_min;
}

void TQScrollbar::setNumberFormat(uint16_t width, uint16_t max_decimals, uint16_t min_decimals)
{
    bool t_changed = width != m_format_width || max_decimals != m_format_max || min_decimals != m_format_min;
    setFlag(true, kTQScrollbarFlagValuesStored);
    if (!t_changed)
        return;
    m_format_width = width;
    m_format_max = max_decimals;
    m_format_min = min_decimals;
    setFlag(true, kTQScrollbarFlagRangeStored);
    valuesChanged();
}

void TQScrollbar::setShowValue(bool on)
{
    bool t_old = (getFlags() & kTQScrollbarFlagShowValue) != 0;
    setFlag(on && getStyle() == kTQScrollbarStyleScale, kTQScrollbarFlagShowValue);
    setFlag(true, kTQScrollbarFlagValuesStored);
    if (t_old != ((getFlags() & kTQScrollbarFlagShowValue) != 0))
        valuesChanged();
}

bool TQScrollbar::isThumbFull() const
{
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        return true;
    return g_lookandfeel != kLookMotif && getStyle() == kTQScrollbarStyleScrollbar &&
           m_thumb_size == std::fabs(m_end_value - m_start_value);
}

void TQScrollbar::setEmbeddedValues(double position, double size, double line, double end)
{
    m_thumb_position = position;
    m_thumb_size = size;
    m_page_increment = size;
    m_line_increment = line;
    m_end_value = end;
    m_start_value = 0.0;
}

void TQScrollbar::setThumbPositionSilently(double position)
{
    if (position == m_thumb_position)
        return;
    m_thumb_position = position;
    redrawThumb();
}

void TQScrollbar::setBorderWidthKeepingInside(uint8_t width)
{
    int32_t t_delta = int32_t(width) - int32_t(getBorderWidth());
    TQRectangle t_rect = getRect();
    if (isHorizontal())
    {
        t_rect.y = int16_t(t_rect.y - t_delta);
        t_rect.height = uint16_t(std::max(int32_t(t_rect.height) + 2 * t_delta, int32_t(0)));
    }
    else
    {
        t_rect.x = int16_t(t_rect.x - t_delta);
        t_rect.width = uint16_t(std::max(int32_t(t_rect.width) + 2 * t_delta, int32_t(0)));
    }
    setRect(t_rect);
    setBorderWidth(width);
}

// ---- geometry ----

void TQScrollbar::computeBarSize()
{
    const TQRectangle &t_rect = getRect();
    bool t_horizontal = isHorizontal();
    if ((getFlags() & kTQScrollbarFlagShowValue) == 0)
    {
        m_bar_size = t_horizontal ? t_rect.height : t_rect.width;
        return;
    }
    if (t_horizontal)
    {
        m_bar_size = g_lookandfeel == kLookMotif
                         ? uint16_t(std::max(int32_t(t_rect.height) - int32_t(getEffectiveTextHeight()), int32_t(0)))
                         : t_rect.height;
        return;
    }
    int32_t t_width = t_rect.width != 0 ? t_rect.width : 1;
    int32_t t_count = m_format_width != 0 ? m_format_width : 1;
    t_count = std::max<int32_t>(t_count, m_start_text != nullptr ? int32_t(TQStringGetLength(m_start_text)) : 0);
    t_count = m_end_text != nullptr && !TQStringIsEmpty(m_end_text)
                  ? std::max<int32_t>(t_count, int32_t(TQStringGetLength(m_end_text)))
                  : std::max<int32_t>(t_count, 5);
    int32_t t_zero = 0;
    TQFont *t_font = getFont();
    if (t_font != nullptr)
    {
        TQGAffineTransform t_device = getStackDeviceTransform();
        t_zero = TQFontMeasureText(t_font, TQSTR("0"), t_device);
    }
    int32_t t_label = t_count * t_zero;
    m_bar_size = uint16_t(std::max(t_width - t_label - ((t_width - t_label) * t_label) / t_width, int32_t(0)));
}

TQRectangle TQScrollbar::getBarRect() const
{
    TQRectangle t_rect = getRect();
    if ((getFlags() & kTQScrollbarFlagShowValue) == 0)
        return t_rect;
    if (isHorizontal())
    {
        if (g_lookandfeel == kLookMotif)
        {
            t_rect.y = int16_t(t_rect.y + t_rect.height - m_bar_size);
            t_rect.height = m_bar_size;
        }
        return t_rect;
    }
    t_rect.width = m_bar_size;
    return t_rect;
}

TQRectangle TQScrollbar::getThumbRect(double p) const
{
    if (isThemed())
    {
        TQThemeWidgetInfo t_info{};
        const_cast<TQScrollbar *>(this)->fillThemeInfo(t_info, p);
        t_info.part = kTQThemePartThumb;
        TQRectangle t_thumb{};
        TQThemeGetCurrent()->getWidgetRect(t_info, 10, getRect(), t_thumb);
        return t_thumb;
    }
    TQRectangle t_r = getBarRect();
    bool t_horizontal = isHorizontal();
    double t_range = m_end_value - m_start_value;
    int32_t t_style = getStyle();
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
    {
        int16_t t_inset = g_lookandfeel == kLookMotif                              ? int16_t(getBorderWidth())
                          : t_horizontal && t_style == kTQScrollbarStyleScale       ? int16_t(0)
                          : g_lookandfeel == kLookMacintosh                         ? int16_t(1)
                                                                                    : int16_t(getBorderWidth());
        t_r = TQRectangleInset(t_r, t_inset);
    }
    if (t_style == kTQScrollbarStyleScale)
    {
        if (!t_horizontal)
        {
            int32_t t_y = t_range == 0 ? t_r.y : t_r.y + Truncate((int32_t(t_r.height) - 30) * (p - m_start_value) / t_range);
            return TQRectangleMake(t_r.x, int16_t(t_y), t_r.width, 30);
        }
        int32_t t_width, t_height = t_r.height, t_travel = t_r.width, t_left = t_r.x;
        if (g_lookandfeel == kLookMotif)
            t_width = 30;
        else if (g_lookandfeel == kLookMacintosh)
            t_height = 16, t_width = 15, t_left = t_r.x + 7, t_travel = t_r.width - 11;
        else if (t_r.height < 26)
            t_height = t_r.height - 6, t_width = t_r.height * 11 / 26;
        else
            t_width = 11, t_height = 20;
        int32_t t_x = t_range == 0 ? t_left : t_left + Truncate((t_travel - t_width) * (p - m_start_value) / t_range);
        return TQRectangleMake(int16_t(t_x), t_r.y, uint16_t(std::max(t_width, int32_t(0))),
                               uint16_t(std::max(t_height, int32_t(0))));
    }
    int32_t t_thickness = t_horizontal ? t_r.height : t_r.width;
    int32_t t_length = t_horizontal ? t_r.width : t_r.height;
    int32_t t_own_length = t_horizontal ? getRect().width : getRect().height;
    int32_t t_own_thickness = t_horizontal ? getRect().height : getRect().width;
    if (m_thumb_size == 0 || t_own_length <= 3 * t_own_thickness)
        return AlongBar(t_horizontal, t_r, 0, 0);
    if (!ProportionalThumbs())
    {
        double t_range2 = t_range < 0 ? t_range + m_thumb_size : t_range - m_thumb_size;
        int32_t t_start = t_range2 == 0 ? t_thickness
                                        : t_thickness + Truncate((t_length - 2 * t_thickness - 17) *
                                                                 (p - m_start_value) / t_range2);
        return AlongBar(t_horizontal, t_r, t_start, 17);
    }
    int32_t t_travel = t_length - 2 * t_thickness + 1;
    double t_magnitude = std::fabs(t_range);
    if (t_range == 0 || m_thumb_size == t_magnitude)
        return AlongBar(t_horizontal, t_r, t_thickness, t_travel - 1);
    int32_t t_start = t_thickness + Truncate((p - m_start_value) * t_travel / t_range);
    int32_t t_size = Truncate(t_travel * m_thumb_size / t_magnitude);
    int32_t t_minimum = g_lookandfeel == kLookMacintosh ? t_thickness : 8;
    if (t_size < t_minimum)
    {
        t_start -= Truncate((m_thumb_size + p - m_start_value) * (t_minimum - t_size) / t_magnitude);
        t_start = std::max(t_start, t_thickness);
        t_size = t_minimum;
    }
    return AlongBar(t_horizontal, t_r, t_start, t_size);
}

uint16_t TQScrollbar::arrowSize() const
{
    if (getStyle() == kTQScrollbarStyleScale)
        return 0;
    TQRectangle t_bar = getBarRect();
    int32_t t_thickness = isHorizontal() ? t_bar.height : t_bar.width;
    return uint16_t(std::max(t_thickness - 1, int32_t(0)));
}

// ---- keys and mouse ----

bool TQScrollbar::keyDown(TQStringRef text, uint32_t key)
{
    if ((getState() & kTQScrollbarStateRefusesMessages) == 0 && TQObject::keyDown(text, key))
        return true;
    switch (key)
    {
    case kKeyHome:
        setThumbPosition(0.0, "scrollbarBeginning");
        break;
    case kKeyLeft:
    case kKeyUp:
        setThumbPosition(m_thumb_position - m_line_increment, "scrollbarLineDec");
        break;
    case kKeyRight:
    case kKeyDown:
        setThumbPosition(m_thumb_position + m_line_increment, "scrollbarLineInc");
        break;
    case kKeyPageUp:
        setThumbPosition(m_thumb_position - m_page_increment, "scrollbarPageDec");
        break;
    case kKeyPageDown:
        setThumbPosition(m_thumb_position + m_page_increment, "scrollbarPageInc");
        break;
    case kKeyEnd:
        setThumbPosition(m_end_value, "scrollbarEnd");
        break;
    default:
        return false;
    }
    (void)TQObjectSendMessageWithString(this, TQNAME("mouseUp"), TQSTR("1"));
    return true;
}

bool TQScrollbar::mouseDown(uint16_t button)
{
    if ((getState() & kTQScrollbarStatePressed) != 0)
        return false;
    setState(true, kTQScrollbarStatePressed);
    if (!(g_lookandfeel == kLookMacintosh && TQThemeGetCurrent() == nullptr) &&
        (getFlags() & kTQObjectFlagTraversalOn) != 0 && (getState() & kTQObjectStateFocused) == 0)
    {
        TQStack *t_stack = getStackObject();
        if (t_stack != nullptr && t_stack->getOpenCount() != 0)
            t_stack->setKeyboardFocus(this);
    }
    s_press_x = getLastMouseX();
    s_press_y = getLastMouseY();
    TQRectangle t_bar = getBarRect();
    int32_t t_arrow = arrowSize();
    if ((getState() & kTQScrollbarStateRefusesMessages) == 0)
    {
        uint32_t t_tool = getStackTool();
        if (button == 1 && t_tool == kToolHelp)
            return true;
        if (t_tool == kToolPointer || t_tool == kToolEdit)
        {
            if (button == 1)
                (void)startEditDrag(true);
            return button == 1;
        }
        if (t_tool != kTQToolBrowse)
            return false;
    }
    if (button == 3)
    {
        (void)TQObjectSendMessageWithString(this, TQNAME("mouseDown"), TQSTR("3"));
        return true;
    }
    if (button != 1 && button != 2)
        return true;
    bool t_horizontal = isHorizontal();
    int32_t t_pointer = t_horizontal ? getLastMouseX() : getLastMouseY();
    int32_t t_bar_start = along(t_bar), t_bar_length = lengthAlong(t_bar);
    if (button == 2)
    {
        TQMessageStatus t_status = TQObjectSendMessageWithString(this, TQNAME("mouseDown"), TQSTR("2"));
        if (t_status == kTQMessageStatusHandled)
            return true;
        setState(true, kTQScrollbarStateDragging);
        int32_t t_t, t_h;
        double t_base = m_start_value;
        if (getStyle() == kTQScrollbarStyleScale)
            t_t = 30, t_h = 15;
        else if (ProportionalThumbs())
        {
            t_t = 2 * t_arrow, t_h = t_arrow;
            t_base = m_end_value < m_start_value ? m_start_value + m_thumb_size / 2 : m_start_value - m_thumb_size / 2;
        }
        else
            t_t = 16, t_h = 8;
        int32_t t_travel = t_bar_length - t_t;
        double t_position =
            t_travel == 0 ? t_base : t_base + (m_end_value - m_start_value) * (t_pointer - t_bar_start - t_h) / t_travel;
        setThumbPosition(t_position, "scrollbarDrag");
        s_drag_anchor = m_thumb_position;
        return true;
    }
    (void)TQObjectSendMessageWithString(this, TQNAME("mouseDown"), TQSTR("1"));
    if (getStyle() == kTQScrollbarStyleProgress)
        return false;
    uint16_t t_mode;
    bool t_on_thumb = false;
    if (isThemed())
    {
        switch (themePartAt(getLastMouseX(), getLastMouseY()))
        {
        case kTQThemePartStartArrow:
            t_mode = kTQScrollbarTrackLineDec;
            break;
        case kTQThemePartEndArrow:
            t_mode = kTQScrollbarTrackLineInc;
            break;
        case kTQThemePartTrackBefore:
            t_mode = kTQScrollbarTrackPageDec;
            break;
        case kTQThemePartTrackAfter:
            t_mode = kTQScrollbarTrackPageInc;
            break;
        default:
            t_mode = kTQScrollbarTrackNone;
            t_on_thumb = true;
            break;
        }
    }
    else if (t_pointer < t_bar_start + t_arrow)
        t_mode = kTQScrollbarTrackLineDec;
    else if (t_pointer > t_bar_start + t_bar_length - t_arrow)
        t_mode = kTQScrollbarTrackLineInc;
    else
    {
        TQRectangle t_thumb = getThumbRect(m_thumb_position);
        if (t_pointer < along(t_thumb))
            t_mode = kTQScrollbarTrackPageDec;
        else if (t_pointer > along(t_thumb) + lengthAlong(t_thumb))
            t_mode = kTQScrollbarTrackPageInc;
        else
        {
            t_mode = kTQScrollbarTrackNone;
            t_on_thumb = true;
        }
    }
    if (t_on_thumb)
    {
        s_tracking = kTQScrollbarTrackNone;
        setState(true, kTQScrollbarStateDragging);
        s_drag_anchor = m_thumb_position;
        if (TQThemeGetCurrent() != nullptr || g_lookandfeel == kLookMacintosh)
            redrawThumb();
        return true;
    }
    bool t_shift = g_ui_driver != nullptr && (g_ui_driver->queryModifiers() & 1) != 0;
    if (t_shift && t_mode == kTQScrollbarTrackLineDec)
    {
        s_tracking = kTQScrollbarTrackBeginning;
        setThumbPosition(0.0, "scrollbarBeginning");
        return true;
    }
    if (t_shift && t_mode == kTQScrollbarTrackLineInc)
    {
        s_tracking = kTQScrollbarTrackEnd;
        setThumbPosition(m_end_value, "scrollbarEnd");
        return true;
    }
    s_tracking = t_mode;
    timer(TQNAME("internal"), nullptr);
    if (t_mode == kTQScrollbarTrackLineDec || t_mode == kTQScrollbarTrackLineInc)
        redrawThumb();
    return true;
}

void TQScrollbar::timer(TQNameRef message, TQParameter *parameters)
{
    TQStringRef t_name = TQNameGetString(message);
    bool t_first = TQStringIsEqualToCString(t_name, "internal", kTQStringCompareCaseless);
    bool t_repeat = TQStringIsEqualToCString(t_name, "internal2", kTQStringCompareCaseless);
    if (TQStringIsEqualToCString(t_name, "internal3", kTQStringCompareCaseless))
        return;
    if (!t_first && !t_repeat)
    {
        TQControl::timer(message, parameters);
        return;
    }
    // The first step belongs to the press even when the button is up by
    // the time it is handled: a quick click still moves by one step.
    if (t_repeat && (getState() & kTQScrollbarStatePressed) != 0 && g_ui_driver != nullptr)
    {
        bool t_aborted = false;
        if (!g_ui_driver->getMouseButtonState(0, t_aborted) && !t_aborted)
        {
            (void)mouseUp(1, false);
            return;
        }
    }
    if (s_tracking == kTQScrollbarTrackNone)
        return;
    if (g_ui_driver != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), TQNAME("internal2"), t_first ? RepeatDelay() : RepeatRate());
    bool t_scale = getStyle() == kTQScrollbarStyleScale;
    int32_t t_pointer = isHorizontal() ? getLastMouseX() : getLastMouseY();
    switch (s_tracking)
    {
    case kTQScrollbarTrackLineDec:
        setThumbPosition(m_thumb_position - m_line_increment, "scrollbarLineDec");
        break;
    case kTQScrollbarTrackLineInc:
        setThumbPosition(m_thumb_position + m_line_increment, "scrollbarLineInc");
        break;
    case kTQScrollbarTrackPageDec:
    {
        setThumbPosition(m_thumb_position - (t_scale ? m_page_increment : m_page_increment - m_line_increment),
                         "scrollbarPageDec");
        TQRectangle t_thumb = getThumbRect(m_thumb_position);
        if (along(t_thumb) + lengthAlong(t_thumb) < t_pointer)
            s_tracking = kTQScrollbarTrackNone;
        break;
    }
    case kTQScrollbarTrackPageInc:
    {
        setThumbPosition(m_thumb_position + (t_scale ? m_page_increment : m_page_increment - m_line_increment),
                         "scrollbarPageInc");
        TQRectangle t_thumb = getThumbRect(m_thumb_position);
        if (t_pointer < along(t_thumb))
            s_tracking = kTQScrollbarTrackNone;
        break;
    }
    default:
        break;
    }
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() != kTQObjectTypeCard && t_owner->getType() != kTQObjectTypeStack)
        static_cast<TQControl *>(t_owner)->readScrollbars();
}

bool TQScrollbar::mouseMove(int16_t x, int16_t y)
{
    if (!isShown())
        return false;
    if ((getState() & kTQScrollbarStateDragging) != 0)
    {
        setLastMouse(x, y);
        if (m_end_value == m_start_value)
            return true;
        double t_magnitude = std::fabs(m_end_value - m_start_value);
        double t_size = getStyle() == kTQScrollbarStyleScale ? 0.0 : std::min(m_thumb_size, t_magnitude);
        bool t_ascending = m_end_value > m_start_value;
        TQRectangle t_anchor = getThumbRect(s_drag_anchor);
        TQRectangle t_first = getThumbRect(m_start_value);
        TQRectangle t_last = getThumbRect(t_ascending ? m_end_value - t_size : m_end_value + t_size);
        int32_t t_anchor_length = lengthAlong(t_anchor);
        int32_t t_f = along(t_last) + lengthAlong(t_last) - along(t_first);
        t_f = t_f == t_anchor_length ? 1 : t_f - t_anchor_length;
        if (t_f == 0)
            t_f = 1;
        int32_t t_moved = isHorizontal() ? x - s_press_x : y - s_press_y;
        int32_t t_low = along(t_first) + t_anchor_length / 2;
        int32_t t_c = t_moved + along(t_anchor) + t_anchor_length / 2;
        t_c = std::clamp(t_c, std::min(t_low, t_low + t_f), std::max(t_low, t_low + t_f));
        double t_o = double(t_c - t_low);
        double t_delta = t_o / t_f * (t_magnitude - t_size);
        setThumbPosition(t_ascending ? m_start_value + t_delta : m_start_value - t_delta, "scrollbarDrag");
        return true;
    }
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        return false;
    trackHoverPart(x, y, g_dispatch != nullptr && g_dispatch->isDragTarget());
    return TQControl::mouseMove(x, y);
}

bool TQScrollbar::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQScrollbarStatePressed) == 0)
        return false;
    setState(false, kTQScrollbarStatePressed);
    if ((getState() & kTQControlStateGrabbed) != 0)
    {
        endGrab(button);
        return true;
    }
    if ((getState() & kTQScrollbarStateRefusesMessages) == 0)
    {
        uint32_t t_tool = getStackTool();
        if (button == 1 && (t_tool == kToolPointer || t_tool == kToolEdit))
        {
            endEditDrag(true, release);
            return true;
        }
        if (t_tool != kTQToolBrowse)
            return button == 1 && t_tool == kToolHelp;
    }
    if (button == 0 || button > 3)
        return true;
    bool t_was_dragging = (getState() & kTQScrollbarStateDragging) != 0;
    if (t_was_dragging)
    {
        setState(false, kTQScrollbarStateDragging);
        redrawThumb();
    }
    else if (button == 1)
    {
        uint16_t t_mode = s_tracking;
        s_tracking = kTQScrollbarTrackNone;
        if (t_mode == kTQScrollbarTrackLineDec || t_mode == kTQScrollbarTrackLineInc || TQThemeGetCurrent() != nullptr)
            redrawThumb();
    }
    bool t_inside = !release && TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
    (void)TQObjectSendMessageWithInteger(this, TQNAME(t_inside ? "mouseUp" : "mouseRelease"), button);
    return true;
}

// ---- the record ----

uint32_t TQScrollbar::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagScrollbar, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQScrollbarFlagValuesStored) != 0)
    {
        // Stored as a share of the range in 16 bits. A thumb larger than the
        // range, or a descending range, must not wrap: the values are clamped
        // to 0..65535, and a descending range stores magnitudes.
        double t_range = m_end_value - m_start_value;
        double t_k = t_range == 0 ? 0.0 : 65535.0 / std::fabs(t_range);
        const double t_values[4] = {std::fabs(m_thumb_position - m_start_value), std::fabs(m_thumb_size),
                                    std::fabs(m_line_increment), std::fabs(m_page_increment)};
        for (double t_value : t_values)
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteUInt16(ClampToUInt16(t_k * t_value), handle);
        if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQScrollbarFlagRangeStored) != 0)
        {
            bool t_unicode = version >= kTQStackFileVersion7000;
            t_status = TQFileHandleWriteString(m_start_text != nullptr ? m_start_text : kTQEmptyString, t_unicode, 2,
                                               handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteString(m_end_text != nullptr ? m_end_text : kTQEmptyString, t_unicode, 2,
                                                   handle);
            const uint16_t t_format[3] = {m_format_width, m_format_max, m_format_min};
            for (uint16_t t_count : t_format)
                if (t_status == kTQStreamStatusSuccess)
                    t_status = TQFileHandleWriteUInt16(t_count, handle);
        }
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

uint32_t TQScrollbar::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if ((getFlags() & kTQScrollbarFlagValuesStored) != 0)
    {
        uint16_t t_values[4] = {};
        for (uint16_t &t_value : t_values)
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(t_value, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        m_thumb_position = t_values[0];
        m_thumb_size = t_values[1];
        m_line_increment = t_values[2];
        m_page_increment = t_values[3];
        if ((getFlags() & kTQScrollbarFlagRangeStored) != 0)
        {
            bool t_unicode = version >= kTQStackFileVersion7000;
            TQStringRef t_texts[2] = {nullptr, nullptr};
            t_status = TQFileHandleReadString(t_unicode, 2, t_texts[0], handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadString(t_unicode, 2, t_texts[1], handle);
            if (t_status != kTQStreamStatusSuccess)
            {
                for (TQStringRef t_text : t_texts)
                    if (t_text != nullptr)
                        TQValueRelease(t_text);
                return t_status;
            }
            for (int i = 0; i < 2; i++)
            {
                TQStringRef &x_text = i == 0 ? m_start_text : m_end_text;
                if (x_text != nullptr)
                    TQValueRelease(x_text);
                x_text = t_texts[i];
                double t_value = 0;
                if (!TQStringToReal(x_text, t_value))
                    t_value = 0;
                (i == 0 ? m_start_value : m_end_value) = t_value;
            }
            // The stored magnitudes go back with the range's direction.
            double t_g = (m_end_value - m_start_value) / 65535.0;
            m_thumb_position = m_start_value + t_g * t_values[0];
            m_thumb_size = std::fabs(t_g) * t_values[1];
            m_line_increment = t_g * t_values[2];
            m_page_increment = t_g * t_values[3];
            for (uint16_t *t_count : {&m_format_width, &m_format_max, &m_format_min})
                if (t_status == kTQStreamStatusSuccess)
                    t_status = TQFileHandleReadUInt16(*t_count, handle);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
        }
    }
    if (version <= kStackFileVersion2000 && (getFlags() & kTQObjectFlagTraversalOn) != 0)
    {
        int16_t t_inset = 2;
        if (getStyle() == kTQScrollbarStyleScale && (getFlags() & kTQScrollbarFlagShowValue) != 0 && isHorizontal())
            t_inset = int16_t(t_inset + 4);
        TQControl::setRect(TQRectangleInset(getRect(), t_inset));
    }
    computeBarSize();
    return loadCustomPropertySets(handle, version);
}

// ---- drawing by the look's own painters ----

void TQScrollbar::drawValueLabel(TQDrawContext *context, const TQRectangle &thumb)
{
    TQFont *t_font = getFont();
    if (t_font == nullptr)
        return;
    TQStringRef t_text = nullptr;
    if (!formatPosition(t_text))
        return;
    TQGAffineTransform t_device = getStackDeviceTransform();
    int32_t t_width = TQFontMeasureText(t_font, t_text, t_device);
    int32_t t_ascent = int32_t(TQFontGetAscent(t_font)), t_descent = int32_t(TQFontGetDescent(t_font));
    const TQRectangle &t_rect = getRect();
    if (t_ascent >= int32_t(t_rect.height) - int32_t(thumb.height))
    {
        TQValueRelease(t_text);
        return;
    }
    int32_t t_x, t_y;
    if (isHorizontal())
    {
        t_x = thumb.x + (int32_t(thumb.width) - t_width) / 2;
        t_x = std::clamp(t_x, int32_t(t_rect.x), std::max(int32_t(t_rect.x), t_rect.x + int32_t(t_rect.width) - t_width));
        t_y = g_lookandfeel == kLookMotif ? t_rect.y + t_ascent : t_rect.y + t_rect.height - t_descent;
    }
    else
    {
        int32_t t_space_left = thumb.x + thumb.width;
        int32_t t_space = t_rect.x + t_rect.width - t_space_left;
        t_x = t_space_left + (t_space - t_width) / 2;
        t_y = thumb.y + (t_ascent + thumb.height) / 2;
    }
    setDrawColor(context, 0, false, false, false);
    drawDirectionalText(context, int16_t(t_x), int16_t(t_y), t_text, t_font);
    TQValueRelease(t_text);
}

void TQScrollbar::draw(TQDrawContext *context, TQRectangle, bool isolated, bool sprite)
{
    setFlag(false, kTQScrollbarFlagOrientation);
    setFlag(isHorizontal(), 1);
    if (!isolated && !beginDrawLayer(context, sprite, getRect(), false))
        return;
    if (isThemed())
    {
        // The theme draws the whole widget, border included.
        TQThemeWidgetInfo t_info{};
        fillThemeInfo(t_info, m_thumb_position);
        (void)TQThemeGetCurrent()->drawWidget(context, t_info, getRect());
        if ((getFlags() & kTQScrollbarFlagShowValue) != 0)
            drawValueLabel(context, getThumbRect(m_thumb_position));
        if (!isolated)
            context->endLayer();
        return;
    }
    bool t_horizontal = isHorizontal();
    bool t_mac = g_lookandfeel == kLookMacintosh;
    int32_t t_style = getStyle();
    bool t_full = isThumbFull();
    TQRectangle t_bar = getBarRect();
    TQRectangle t_r = TQRectangleInset(t_bar, t_mac ? 1 : int16_t(getBorderWidth()));
    int32_t t_thickness = t_horizontal ? t_r.height : t_r.width;

    // Track.
    if (t_mac && t_full && t_style != kTQScrollbarStyleScale)
    {
        context->setForeground(TQColor{0xE8E8, 0xE8E8, 0xE8E8});
        context->fillRect(t_r, false);
    }
    else if (g_lookandfeel == 5 && t_style == kTQScrollbarStyleScrollbar)
    {
        context->setForeground(context->getGray());
        context->setBackground(context->getWhite());
        context->setFillStyle(kTQFillOpaqueStippled, nullptr, 0, 0);
        context->fillRect(t_r, false);
        context->setBackground(context->getBlack());
        context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    }
    else if ((getFlags() & kTQObjectFlagOpaque) != 0 && !t_full &&
             (g_lookandfeel == kLookMotif || t_style == kTQScrollbarStyleProgress || !t_horizontal ||
              (t_mac && t_style == kTQScrollbarStyleScrollbar)))
    {
        setDrawColor(context, 6, false, false, false);
        context->fillRect(t_r, false);
    }

    // Arrows: a box with a triangle at each end.
    if (t_style == kTQScrollbarStyleScrollbar && t_thickness > 0)
    {
        for (int t_end = 0; t_end < 2; t_end++)
        {
            TQRectangle t_box = t_horizontal
                                    ? TQRectangleMake(int16_t(t_end == 0 ? t_r.x : t_r.x + t_r.width - t_thickness),
                                                      t_r.y, uint16_t(t_thickness), uint16_t(t_thickness))
                                    : TQRectangleMake(t_r.x, int16_t(t_end == 0 ? t_r.y : t_r.y + t_r.height - t_thickness),
                                                      uint16_t(t_thickness), uint16_t(t_thickness));
            bool t_pressed = (getState() & kTQScrollbarStatePressed) != 0 &&
                             s_tracking == (t_end == 0 ? kTQScrollbarTrackLineDec : kTQScrollbarTrackLineInc);
            setDrawColor(context, 1, false, false, false);
            context->fillRect(t_box, false);
            draw3DBorder(context, t_box, t_pressed ? 2 : 1, 1);
            int16_t t_cx = int16_t(t_box.x + t_box.width / 2), t_cy = int16_t(t_box.y + t_box.height / 2);
            int16_t t_s = int16_t(std::max(t_thickness / 4, int32_t(1)));
            TQPoint t_tri[3];
            if (t_horizontal)
            {
                int16_t t_tip = int16_t(t_end == 0 ? t_cx - t_s : t_cx + t_s);
                int16_t t_back = int16_t(t_end == 0 ? t_cx + t_s : t_cx - t_s);
                t_tri[0] = TQPoint{t_tip, t_cy};
                t_tri[1] = TQPoint{t_back, int16_t(t_cy - t_s)};
                t_tri[2] = TQPoint{t_back, int16_t(t_cy + t_s)};
            }
            else
            {
                int16_t t_tip = int16_t(t_end == 0 ? t_cy - t_s : t_cy + t_s);
                int16_t t_back = int16_t(t_end == 0 ? t_cy + t_s : t_cy - t_s);
                t_tri[0] = TQPoint{t_cx, t_tip};
                t_tri[1] = TQPoint{int16_t(t_cx - t_s), t_back};
                t_tri[2] = TQPoint{int16_t(t_cx + t_s), t_back};
            }
            setDrawColor(context, 0, false, false, false);
            context->fillPolygon(t_tri, 3);
        }
    }

    // Thumb.
    if (t_style == kTQScrollbarStyleProgress)
    {
        TQRectangle t_area = TQRectangleInset(t_r, 1);
        double t_range = m_end_value - m_start_value;
        int32_t t_fill = t_range == 0 ? 0 : Truncate(t_area.width * (m_thumb_position - m_start_value) / t_range);
        uint16_t t_slot = 0;
        if (getPatternSlot(2, t_slot))
        {
            setDrawColor(context, 2, false, false, false);
            context->fillRect(TQRectangleMake(t_area.x, t_area.y, uint16_t(std::max(t_fill, int32_t(0))), t_area.height),
                              false);
        }
        else
        {
            int32_t t_block = std::max(2 * int32_t(t_area.height) / 3, int32_t(1));
            setDrawColor(context, 2, false, false, false);
            for (int32_t t_left = 0; t_left < t_fill; t_left += t_block + 2)
                context->fillRect(TQRectangleMake(int16_t(t_area.x + t_left), t_area.y, uint16_t(t_block), t_area.height),
                                  false);
        }
    }
    else if (!t_full)
    {
        TQRectangle t_thumb = getThumbRect(m_thumb_position);
        if (t_thumb.width != 0 && t_thumb.height != 0)
        {
            setDrawColor(context, 1, false, false, false);
            context->fillRect(t_thumb, false);
            if (context->getDepth() != 1)
            {
                if ((getFlags() & kTQObjectFlagThreeD) != 0)
                    draw3DBorder(context, t_thumb, 1, 2);
                else
                    drawBorder(context, t_thumb, 2);
            }
            if ((getFlags() & kTQScrollbarFlagShowValue) != 0)
                drawValueLabel(context, t_thumb);
        }
    }

    // Border.
    if ((getFlags() & kTQObjectFlagShowBorder) != 0 &&
        !(t_style == kTQScrollbarStyleScale && t_horizontal && (t_mac || g_lookandfeel == 5)))
    {
        if (t_mac)
            drawBorder(context, t_bar, 1);
        else if ((getFlags() & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, t_bar, 2, getBorderWidth());
        else
            drawBorder(context, t_bar, getBorderWidth());
    }
    if (!isolated)
        context->endLayer();
}
