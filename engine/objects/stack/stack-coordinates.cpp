// How a stack maps card coordinates to its window and device pixels.

#include "engine/objects/stack/stack.h"

#include <algorithm>
#include <cmath>

namespace
{

// Drops the fraction towards zero and holds the result in 16 bits: -3.7 gives -3 and 40000 gives
// 32767. Clamping comes before the cast, since converting an out-of-range value is undefined.
int16_t ClampCoordinate(double value)
{
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

// As above for sizes: a negative value gives 0 and 70000 gives 65535.
uint16_t ClampSize(double value)
{
    return uint16_t(std::clamp(std::trunc(value), 0.0, 65535.0));
}

}  // namespace

TQGAffineTransform TQStack::getScrollTransform() const
{
    // Scrolling down moves the card up: with a scroll of 30, card row 100 lands on row 70 before
    // the view applies.
    return TQGAffineTransformMakeTranslation(0, -float(m_scroll));
}

TQGAffineTransform TQStack::getCardToWindowTransform() const
{
    // The right-hand transform applies first, so the scroll is taken off in card units and the
    // view then scales the result.
    return TQGAffineTransformConcat(m_view_transform, getScrollTransform());
}

TQGAffineTransform TQStack::getCardToGlobalTransform() const
{
    // A stack whose window was never placed is where its rectangle says.
    TQGAffineTransform t_window_to_screen =
        m_window_rect.width != 0 || m_window_rect.height != 0
            ? getWindowToScreenTransform()
            : TQGAffineTransformMakeTranslation(float(getRect().x), float(getRect().y));
    return TQGAffineTransformConcat(t_window_to_screen, getCardToWindowTransform());
}

TQGAffineTransform TQStack::getDeviceTransform() const
{
    float t_scale = float(m_device_scale);
    // The scale comes last. At a scale of 2, with no scroll and a plain view, card point (10, 20)
    // is device pixel (20, 40).
    return TQGAffineTransformConcat(TQGAffineTransformMakeScale(t_scale, t_scale), getCardToWindowTransform());
}

TQGAffineTransform TQObject::getStackDeviceTransform()
{
    TQStack *t_stack = getStackObject();
    // An object outside a stack gets the identity, so its coordinates pass unchanged.
    return t_stack != nullptr ? t_stack->getDeviceTransform() : TQGAffineTransform{1, 0, 0, 1, 0, 0};
}

// Measures what one card unit becomes along each axis and takes the longer. If those lengths are 2
// and 3, the answer is 3. Using the length rather than one component keeps it right under
// rotation.
float TQStack::getMaxDeviceScale() const
{
    TQGAffineTransform t_device = getDeviceTransform();
    TQGSize t_x = TQGSizeApplyAffineTransform(TQGSize{1, 0}, t_device);
    TQGSize t_y = TQGSizeApplyAffineTransform(TQGSize{0, 1}, t_device);
    return std::max(std::hypot(t_x.width, t_x.height), std::hypot(t_y.width, t_y.height));
}

TQPoint TQStack::MapPoint(const TQGAffineTransform &transform, TQPoint point)
{
    TQGPoint t_point = TQGPointApplyAffineTransform(TQGPoint{float(point.x), float(point.y)}, transform);
    return TQPoint{ClampCoordinate(t_point.x), ClampCoordinate(t_point.y)};
}

TQRectangle TQStack::MapRect(const TQGAffineTransform &transform, const TQRectangle &rect)
{
    TQGRectangle t_rect = TQGRectApplyAffineTransform(
        TQGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, transform);
    // Each part is cut on its own: at a scale of 1.5, {1, 0, 3, 2} becomes {1, 0, 4, 3}.
    return TQRectangle{ClampCoordinate(t_rect.x), ClampCoordinate(t_rect.y), ClampSize(t_rect.width),
                       ClampSize(t_rect.height)};
}

TQPoint TQStack::windowPointToCardPoint(TQPoint point) const
{
    // Undoes cardPointToWindowPoint, but for the fractions both of them drop.
    return MapPoint(TQGAffineTransformInvert(getCardToWindowTransform()), point);
}

TQPoint TQStack::cardPointToWindowPoint(TQPoint point) const
{
    return MapPoint(getCardToWindowTransform(), point);
}

TQRectangle TQStack::getCardRect() const
{
    // The card covers what the window shows: in full screen the whole window
    // seen through the view, else the stack.
    const TQRectangle &t_rect = getRect();
    TQGSize t_size{float(t_rect.width), float(t_rect.height)};
    // A window that has no size yet falls back on the stack's rectangle.
    if (isFullscreen() && m_window_rect.width != 0 && m_window_rect.height != 0)
        t_size = TQGSizeApplyAffineTransform(TQGSize{float(m_window_rect.width), float(m_window_rect.height)},
                                             TQGAffineTransformInvert(m_view_transform));
    // The scrolled-off part counts as card: a height of 400 with a scroll of 30 gives 430. The sum
    // is made in double, so it cannot wrap before it is clamped.
    return TQRectangle{0, 0, ClampSize(t_size.width), ClampSize(double(t_size.height) + m_scroll)};
}
