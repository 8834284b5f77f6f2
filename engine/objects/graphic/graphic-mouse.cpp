// A graphic under the mouse: the edit tool's handles take the pointer
// first, and a polygon, curve or line being created gathers its points from
// the moves and clicks of the creation drag.

#include "engine/objects/graphic/graphic.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/property-ids.h"
#include "foundation/memory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// Routes the pointer for a graphic, both while it is being created and afterwards. beginCreateDrag
// sets the start and the state bits, then calls mouseMove, which allocates the points on its first
// pass and from then on extends or moves them. Lines, curves and rectangle-like styles end at
// mouseUp; a polygon outlives the release, gains a point per press, and ends on a press at its
// first point or on a double click. Outside creation the edit tool is asked first for moves, and
// for presses with the authoring tools, before the ordinary dragging code.
constexpr uint32_t kToolGraphic = 9;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
// A mask of several state bits; a test against it is true when any one of them is set.
constexpr uint32_t kStateDragging = 0xF80;
constexpr uint32_t kStateCreatingPoints = 0x2000;
constexpr uint32_t kModifierConstrain = 0x1;

void GrabPointer(TQGraphic *graphic, bool grab)
{
    // Grabbing needs a stack with a window; letting go needs only the driver.
    TQStack *t_stack = graphic->getStackObject();
    if (g_ui_driver == nullptr)
        return;
    if (!grab)
        g_ui_driver->ungrabPointer();
    else if (t_stack != nullptr && t_stack->getWindow() != 0)
        g_ui_driver->grabPointer(t_stack->getWindow());
}

// A graphic being created tells its script of the press; its own moves,
// not the resize of the handles, give it its size or its points.
void StartCreateDrag(TQGraphic *graphic)
{
    (void)TQObjectSendMessageWithString(graphic, kTQMouseDownName, TQSTR("1"));
}

}  // namespace

bool TQGraphic::mouseMove(int16_t x, int16_t y)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseMove(x, y);
    if (!isShown())
        return false;
    // Being disabled stops moves only under the browse tool, so authoring tools can still work on
    // the graphic.
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && getStackTool() == kTQToolBrowse)
        return false;
    uint32_t t_style = getStyleBits();
    if ((getState() & kStateDragging) != 0 && t_style != kTQGraphicStyleRectangle)
        discardRegularPoints();

    bool t_point_style =
        t_style == kTQGraphicStylePolygon || t_style == kTQGraphicStyleCurve || t_style == kTQGraphicStyleLine;
    // Runs once per creation: the state bit set at the end of the block keeps later moves from
    // allocating again.
    if ((getState() & kTQControlStateCreating) != 0 && (getState() & kStateCreatingPoints) == 0 &&
        m_point_count == 0 && t_point_style)
    {
        // At least 2, because lines and polygons write two points straight away.
        uint16_t t_capacity = g_ui_driver != nullptr ? g_ui_driver->getMaxPoints() : 0;
        if (t_capacity < 2)
            t_capacity = 2;
        TQPoint *t_points = nullptr;
        // The new array is obtained before the old one is freed, so a failure leaves the graphic's
        // points as they were.
        if (!TQMemoryAllocateZeroedArray(t_capacity, t_points))
            return false;
        TQMemoryDeallocate(m_points);
        dropPointsReference();
        m_points = t_points;
        m_create_capacity = t_capacity;
        TQRectangle t_rect = getRect();
        TQGridSnapCoordinate(&t_rect.x);
        TQGridSnapCoordinate(&t_rect.y);
        m_create_start = TQPoint{t_rect.x, t_rect.y};
        // A curve starts empty and collects a point per move. Lines and polygons start with two
        // points on the start, the second of which follows the pointer.
        if (t_style == kTQGraphicStyleCurve)
            m_point_count = 0;
        else
        {
            m_point_count = 2;
            m_points[0] = m_points[1] = m_create_start;
        }
        // A polygon is built over several clicks with the button up in between, so the pointer is
        // grabbed to keep its moves coming.
        if (t_style == kTQGraphicStylePolygon)
            GrabPointer(this, true);
        setState(true, kStateCreatingPoints);
    }

    if ((getState() & kTQControlStateCreating) != 0 && !t_point_style &&
        (getState() & kTQControlStatePressed) != 0)
    {
        // The other styles span the rectangle from the press to the pointer.
        TQGridSnapCoordinate(&x);
        TQGridSnapCoordinate(&y);
        setLastMouse(x, y);
        // The drag may go in any direction from the start. From (100,100) to (80,130) gives left
        // 80, top 100, width 20, height 30. The size never drops below 1 by 1.
        int32_t t_left = std::min<int32_t>(x, m_create_start.x), t_top = std::min<int32_t>(y, m_create_start.y);
        int32_t t_width = std::abs(int32_t(x) - m_create_start.x), t_height = std::abs(int32_t(y) - m_create_start.y);
        TQRectangle t_old = getRect();
        setRect(TQRectangleMake(int16_t(t_left), int16_t(t_top), uint16_t(std::max(t_width, 1)),
                                uint16_t(std::max(t_height, 1))));
        redrawAfterRectChange(t_old);
        (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
        return true;
    }

    if ((getState() & kStateCreatingPoints) != 0)
    {
        if (t_style == kTQGraphicStyleCurve)
        {
            // Once the array is full, further moves add no points; m_create_capacity is what keeps
            // the write in bounds.
            if (m_point_count < m_create_capacity)
                m_points[m_point_count++] = TQPoint{x, y};
        }
        else if (m_point_count != 0)
        {
            TQGridSnapCoordinate(&x);
            TQGridSnapCoordinate(&y);
            setLastMouse(x, y);
            TQPoint t_point{x, y};
            if ((g_modifier_state & kModifierConstrain) != 0)
            {
                uint16_t t_slices = TQGraphicEditGetSlices();
                // Rounds the angle to the nearest of t_slices directions and keeps the length.
                // With 16 slices the step is 22.5 degrees: from (0,0) to (100,30) the angle is
                // about 16.7 and the length 104.4, so the angle becomes 22.5 and the point
                // (96,39).
                double t_step = 6.283185307179586 / (t_slices != 0 ? t_slices : 16);
                double t_dx = x - m_create_start.x, t_dy = y - m_create_start.y;
                double t_length = std::sqrt(t_dx * t_dx + t_dy * t_dy);
                double t_angle = std::floor((std::atan2(t_dy, t_dx) + t_step / 2) / t_step) * t_step;
                t_point.x = int16_t(m_create_start.x + int32_t(t_length * std::cos(t_angle)));
                t_point.y = int16_t(m_create_start.y + int32_t(t_length * std::sin(t_angle)));
            }
            // Only the last point follows the pointer; those before it are already placed.
            m_points[m_point_count - 1] = t_point;
        }
        TQRectangle t_old = getRect();
        fitRectToPoints();
        redrawAfterRectChange(t_old);
        (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
        signalPropertyChanged(kTQPropertyPoints);
        return true;
    }

    // Reached only when no points are being created, so the edit tool does not compete with the
    // creation drag.
    if (m_edit_tool != nullptr && m_edit_tool->mouseMove(x, y))
    {
        setLastMouse(x, y);
        return true;
    }
    return TQControl::mouseMove(x, y);
}

void TQGraphic::beginCreateDrag(int16_t x, int16_t y)
{
    TQGridSnapCoordinate(&x);
    TQGridSnapCoordinate(&y);
    TQRectangle t_old = getRect();
    setRect(TQRectangleMake(x, y, g_control_size_unit, g_control_size_unit));
    redrawAfterRectChange(t_old);
    // Both bits must be set before the mouseMove call below: point styles look for the creating
    // bit to allocate their points, and the other styles need the pressed bit as well.
    setState(true, kTQControlStateCreating | kTQControlStatePressed);
    m_create_start = TQPoint{x, y};
    setLastMouse(int16_t(x + g_control_size_unit - 1), int16_t(y + g_control_size_unit - 1));
    StartCreateDrag(this);
    (void)mouseMove(x, y);
}

bool TQGraphic::mouseDown(uint16_t button)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseDown(button);
    if ((getState() & kStateCreatingPoints) != 0 && getStyleBits() == kTQGraphicStylePolygon)
    {
        signalPropertyChanged(kTQPropertyPoints);
        // A script may have emptied the points meanwhile.
        const TQPoint *t_first = m_point_count != 0 ? &m_points[0] : nullptr;
        const TQPoint *t_last = m_point_count != 0 ? &m_points[m_point_count - 1] : nullptr;
        // More than two points are required because a new polygon starts with two on the same
        // spot, which would otherwise count as closed at once.
        if (m_point_count > 2 && t_first->x == t_last->x && t_first->y == t_last->y)
        {
            GrabPointer(this, false);
            setState(false, kStateCreatingPoints);
            // Creation is over, so no room is left for adding points.
            m_create_capacity = 0;
            endEditDrag(true, false);
        }
        else if (m_point_count != 0 && m_point_count < m_create_capacity)
        {
            // The new point stands on the last until the next move places it.
            m_points[m_point_count] = m_points[m_point_count - 1];
            m_point_count++;
        }
        // Constrained moves measure the next segment's length and angle from here.
        m_create_start = TQPoint{getLastMouseX(), getLastMouseY()};
        return true;
    }
    if ((getState() & kTQControlStatePressed) != 0)
        return false;
    if ((getState() & kTQControlStateGrabbed) != 0)
        return TQObject::mouseDown(button);
    setState(true, kTQControlStatePressed);
    if (button != 1)
    {
        (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
        return true;
    }
    switch (getStackTool())
    {
    case kToolGraphic:
    case kToolPointer:
        // The graphic itself is dragged only when the edit tool did not take the press on one of
        // its handles.
        if (m_edit_tool == nullptr || !m_edit_tool->mouseDown(getLastMouseX(), getLastMouseY(), button))
            (void)startEditDrag(true);
        return true;
    case kToolHelp:
        return true;
    case kTQToolBrowse:
        // The script hears the press first and can keep it from the edit tool by handling it.
        // m_edit_tool is read after the message, since the script may have changed the edit mode.
        if (TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("1")) != kTQMessageStatusHandled &&
            m_edit_tool != nullptr)
            (void)m_edit_tool->mouseDown(getLastMouseX(), getLastMouseY(), button);
        return true;
    default:
        return false;
    }
}

bool TQGraphic::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQObject::mouseUp(button, release);
    // Releasing the button does not end a polygon; the pressed bit stays set until creation is
    // finished.
    if ((getState() & kStateCreatingPoints) != 0 && getStyleBits() == kTQGraphicStylePolygon)
        return true;
    if ((getState() & kTQControlStatePressed) == 0)
        return false;
    // For lines and curves the release ends the gathering of points as well as the press.
    setState(false, kTQControlStatePressed | kStateCreatingPoints);
    m_create_capacity = 0;
    // A graphic held by the grab command lets go with "mouseUp".
    if ((getState() & kTQControlStateGrabbed) != 0)
    {
        endGrab(button);
        return true;
    }
    // With release set, the script gets the release message even when the pointer is inside.
    bool t_inside = !release && TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
    if (button != 1)
    {
        (void)TQObjectSendMessageWithInteger(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName, button);
        return true;
    }
    switch (getStackTool())
    {
    case kToolGraphic:
    case kToolPointer:
        if (m_edit_tool != nullptr)
            (void)m_edit_tool->mouseUp(getLastMouseX(), getLastMouseY(), button);
        endEditDrag(true, release);
        return true;
    case kToolHelp:
        handleHelpKey();
        return true;
    case kTQToolBrowse:
        // The tool's drag is ended before the script is told, so a handler that changes the edit
        // mode finds no drag open.
        if (m_edit_tool != nullptr)
            (void)m_edit_tool->mouseUp(getLastMouseX(), getLastMouseY(), button);
        (void)TQObjectSendMessageWithString(this, t_inside ? kTQMouseUpName : kTQMouseReleaseName, TQSTR("1"));
        return true;
    default:
        return false;
    }
}

bool TQGraphic::mouseDoubleUp(uint16_t button)
{
    if ((getState() & kStateCreatingPoints) == 0 || getStyleBits() != kTQGraphicStylePolygon)
        return TQControl::mouseDoubleUp(button);
    GrabPointer(this, false);
    // The last point is the one still following the pointer, so it is dropped, but never below two
    // points: S, P, P becomes S, P.
    if (m_point_count > 2)
        m_point_count--;
    // The pressed bit is cleared here because mouseUp returns early while a polygon is being
    // created.
    setState(false, kTQControlStatePressed | kStateCreatingPoints);
    m_create_capacity = 0;
    // The dropped point no longer widens the rectangle.
    TQRectangle t_old = getRect();
    fitRectToPoints();
    redrawAfterRectChange(t_old);
    endEditDrag(false, false);
    return true;
}
