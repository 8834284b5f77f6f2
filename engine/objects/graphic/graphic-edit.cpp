// The gradient and polygon edit tools, and the graphic's side of its edit
// mode.

#include "engine/objects/graphic/graphic-edit.h"

#include "engine/objects/graphic/graphic.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"

#include <initializer_list>
#include <new>

namespace
{

// Turns mouse presses, moves and releases into changes of a graphic's gradient or polygon points,
// through a tool object the graphic owns and setEditMode replaces. A press finds a handle and
// keeps its offset from the pointer, moves rewrite the point, and the release forgets the handle.
// Gradient drags write straight into the gradient, while polygon drags go through setPoint, which
// also refits the rectangle. Both invalidate the handles before and after a change, so the old and
// the new place are repainted. The gradient or points are fetched anew at each event, since they
// may change or go between events.
constexpr uint32_t kModifierConstrain = 0x1;
constexpr uint8_t kInkSrcCopy = 3;

// Not owned: the installed table must outlive its use here. Null until installation, and each
// function in it may be null too, so readers test both.
const TQGraphicEditSettings *s_settings = nullptr;

bool IsBreak(const TQPoint &point)
{
    return point.x == kTQPointBreak && point.y == kTQPointBreak;
}

bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// An empty rectangle still carries a position, so it is kept out of the union. That lets
// handlesRect start from a zeroed rectangle without drawing in the card's corner, and lets break
// markers add nothing.
TQRectangle UnionOfNonEmpty(const TQRectangle &a, const TQRectangle &b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return TQRectangleUnion(a, b);
}

TQColor HandleColor()
{
    TQColor t_color{};
    if (s_settings != nullptr && s_settings->selection_handle_color != nullptr)
        s_settings->selection_handle_color(t_color);
    return t_color;
}

void FillHandle(TQDrawContext *context, const TQRectangle &square)
{
    // A full 360 degree arc makes the handle round. Break markers have an empty square and so get
    // no handle.
    if (!IsEmpty(square))
        context->fillArc(square, 0, 360, false);
}

// The pen every tool starts its handles with.
void BeginHandles(TQDrawContext *context, const TQGraphic &graphic)
{
    context->setOpacity(255);
    context->setInk(kInkSrcCopy);
    context->setFillStyle(0, nullptr, 0, 0);
    context->setLineAttributes(1, 0, 1, 2);
    // Handles are smoothed only when the graphic is; each tool sets the quality back to 0 once it
    // has drawn.
    context->setQuality((graphic.getFlags() & kTQGraphicFlagAntialiased) != 0 ? 1 : 0);
}

TQPoint Centre(const TQRectangle &square)
{
    return TQPoint{int16_t(square.x + square.width / 2), int16_t(square.y + square.height / 2)};
}

// The change kinds the update machinery hears as a gradient's handles are
// pressed and released.
constexpr uint8_t kChangeGradientDragStarted = 8;
constexpr uint8_t kChangeGradientDragEnded = 16;

// Drags the three gradient points, numbered 0 for from, 1 for to and 2 for via. It serves the fill
// and the stroke alike; the mode it was made with picks the gradient.
class TQGradientEditTool : public TQGraphicEditTool
{
public:
    TQGradientEditTool(TQGraphic *graphic, int32_t mode) : m_graphic(graphic), m_mode(mode) {}

    bool mouseDown(int16_t x, int16_t y, uint16_t) override
    {
        TQGraphicGradient *t_gradient = gradient();
        if (t_gradient == nullptr)
            return false;
        // Sent before the hit test, so a press that misses the handles is announced as well;
        // mouseUp likewise notifies before it looks at m_handle.
        m_graphic->notifyChange(kChangeGradientDragStarted);
        m_handle = handleAtPoint(x, y);
        if (m_handle < 0)
            return false;
        if (m_handle == 1)
        {
            // While to is dragged, relative_to and relative_via are borrowed to hold the
            // drag-start points that followTo works from. The relative copy is marked invalid at
            // once, so that TQGradientFillFitToRect takes a fresh one instead of scaling from
            // these borrowed values.
            t_gradient->relative_to = t_gradient->fill.primary;
            t_gradient->relative_via = t_gradient->fill.secondary;
            TQGradientFillInvalidateRelative(*t_gradient);
        }
        TQPoint t_point = pointOf(*t_gradient, m_handle);
        // The grab offset keeps the handle from jumping to the pointer. A handle at x 100 pressed
        // at 103 gives 3, so a move to 110 puts the point at 107.
        m_dx = int16_t(x - t_point.x);
        m_dy = int16_t(y - t_point.y);
        return true;
    }

    bool mouseMove(int16_t x, int16_t y) override
    {
        TQGraphicGradient *t_gradient = gradient();
        if (t_gradient == nullptr)
        {
            // The gradient went away during the drag, so the drag is dropped; a gradient made
            // later is not picked up by it.
            m_handle = -1;
            return false;
        }
        // With no drag under way, a move is taken only when it is over a handle, and nothing
        // changes.
        if (m_handle < 0)
            return handleAtPoint(x, y) >= 0;
        // Must come before the points change, because handlesRect reads their current place; the
        // second call below covers the new place.
        m_graphic->invalidateOnCard(handlesRect());
        TQGradientFill &t_fill = t_gradient->fill;
        TQPoint t_p{int16_t(x - m_dx), int16_t(y - m_dy)};
        bool t_constrained = (g_modifier_state & kModifierConstrain) != 0;
        switch (m_handle)
        {
        case 0:
            if (!t_constrained)
            {
                // Moving from carries to and via by the same step, which keeps the gradient's
                // shape. The step has to be taken before origin is overwritten, or it would be
                // zero. With the constrain modifier only from moves.
                int16_t t_dx = int16_t(t_p.x - t_fill.origin.x), t_dy = int16_t(t_p.y - t_fill.origin.y);
                for (TQPoint *t_point : {&t_fill.primary, &t_fill.secondary})
                    *t_point = TQPoint{int16_t(t_point->x + t_dx), int16_t(t_point->y + t_dy)};
            }
            t_fill.origin = t_p;
            break;
        case 1:
            t_fill.primary = t_p;
            if (t_constrained)
            {
                // With the modifier, to moves alone and via stays. The drag-start pair is renewed
                // on each such move, so letting go of the key mid-drag turns via from where it now
                // stands rather than jumping back to the press.
                t_gradient->relative_to = t_fill.primary;
                t_gradient->relative_via = t_fill.secondary;
            }
            else
                t_fill.secondary = followTo(*t_gradient);
            break;
        default:
            t_fill.secondary = t_p;
            break;
        }
        // The points no longer match the relative copy; marking it invalid makes the next
        // rectangle change start from the dragged points.
        TQGradientFillInvalidateRelative(*t_gradient);
        m_graphic->invalidateOnCard(handlesRect());
        m_graphic->layerRedrawAll();
        (void)TQObjectSendMessageWithTwoIntegers(m_graphic, kTQMouseMoveName, x, y);
        return true;
    }

    bool mouseUp(int16_t, int16_t, uint16_t) override
    {
        m_graphic->notifyChange(kChangeGradientDragEnded);
        if (m_handle < 0)
            return false;
        m_handle = -1;
        return true;
    }

    void drawHandles(TQDrawContext *context) override
    {
        TQGraphicGradient *t_gradient = gradient();
        if (t_gradient == nullptr)
            return;
        TQRectangle t_squares[3];
        for (int32_t i = 0; i < 3; i++)
            t_squares[i] = TQGraphicHandleSquare(pointOf(*t_gradient, i));
        BeginHandles(context, *m_graphic);
        context->setForeground(context->getBlack());
        TQPoint t_from = Centre(t_squares[0]), t_to = Centre(t_squares[1]), t_via = Centre(t_squares[2]);
        context->drawLine(t_from.x, t_from.y, t_to.x, t_to.y);
        context->drawLine(t_from.x, t_from.y, t_via.x, t_via.y);
        context->setOpacity(255);
        context->setForeground(HandleColor());
        for (const TQRectangle &t_square : t_squares)
            FillHandle(context, t_square);
        context->setQuality(0);
    }

    int32_t handleAtPoint(int16_t x, int16_t y) override
    {
        TQGraphicGradient *t_gradient = gradient();
        if (t_gradient == nullptr)
            return -1;
        // Searched from via down to from, the reverse of the drawing order, so where handles
        // overlap the one on top is taken.
        for (int32_t i = 2; i >= 0; i--)
            if (TQRectangleContainsPoint(TQGraphicHandleSquare(pointOf(*t_gradient, i)), x, y))
                return i;
        return -1;
    }

    TQRectangle handlesRect() override
    {
        TQGraphicGradient *t_gradient = gradient();
        TQRectangle t_rect{};
        if (t_gradient != nullptr)
            for (int32_t i = 0; i < 3; i++)
                t_rect = UnionOfNonEmpty(t_rect, TQGraphicHandleSquare(pointOf(*t_gradient, i)));
        return t_rect;
    }

    int32_t toolType() const override { return m_mode; }

private:
    // The gradient is looked up on every use: a script may remove it while
    // the mode lasts, and then the tool takes nothing and draws nothing.
    TQGraphicGradient *gradient() const
    {
        return m_mode == kTQGraphicEditFillGradient ? m_graphic->getFillGradient() : m_graphic->getStrokeGradient();
    }

    static TQPoint pointOf(const TQGraphicGradient &gradient, int32_t handle)
    {
        return handle == 0 ? gradient.fill.origin : handle == 1 ? gradient.fill.primary : gradient.fill.secondary;
    }

    // Via turned and scaled about from as the drag carries the drag-start
    // to onto the new to.
    static TQPoint followTo(const TQGraphicGradient &gradient)
    {
        // Treats start-to, new-to and start-via as vectors from origin. The dot product t_e and
        // cross product t_c, over the squared length t_b, give the turn and scale. With origin
        // (0,0), start-to (10,0), new-to (0,20) and start-via (0,10): t_b 100, t_e 0, t_c 200, so
        // via becomes (-20,0). The products need 64 bits. Working from the drag-start points each
        // time keeps the division's rounding from adding up over many moves.
        const TQGradientFill &t_fill = gradient.fill;
        int64_t t_sx = gradient.relative_to.x - t_fill.origin.x, t_sy = gradient.relative_to.y - t_fill.origin.y;
        int64_t t_tx = t_fill.primary.x - t_fill.origin.x, t_ty = t_fill.primary.y - t_fill.origin.y;
        int64_t t_vx = gradient.relative_via.x - t_fill.origin.x, t_vy = gradient.relative_via.y - t_fill.origin.y;
        int64_t t_b = t_sx * t_sx + t_sy * t_sy;
        // Start-to lay on from, so there is no direction to turn from and no length to divide by;
        // via is left alone.
        if (t_b == 0)
            return t_fill.secondary;
        int64_t t_e = t_sx * t_tx + t_sy * t_ty, t_c = t_sx * t_ty - t_sy * t_tx;
        return TQPoint{int16_t(t_fill.origin.x + (t_e * t_vx - t_c * t_vy) / t_b),
                       int16_t(t_fill.origin.y + (t_c * t_vx + t_e * t_vy) / t_b)};
    }

    TQGraphic *m_graphic;
    int32_t m_mode;
    // The handle being dragged, or -1 between drags.
    int32_t m_handle = -1;
    int16_t m_dx = 0, m_dy = 0;
};

// Drags single polygon points by index. Where a run of points closes on itself, its first and last
// point are moved together so it stays closed.
class TQPolygonEditTool : public TQGraphicEditTool
{
public:
    explicit TQPolygonEditTool(TQGraphic *graphic) : m_graphic(graphic) {}

    bool mouseDown(int16_t x, int16_t y, uint16_t) override
    {
        int32_t t_index = handleAtPoint(x, y);
        if (t_index < 0)
            return false;
        const TQPoint *t_points = m_graphic->getPoints();
        uint16_t t_count = m_graphic->getPointCount();
        m_index = t_index;
        m_partner = -1;
        m_dx = int16_t(x - t_points[t_index].x);
        m_dy = int16_t(y - t_points[t_index].y);
        // Only the first point of a run needs this check: handleAtPoint gives the lowest index, so
        // pressing where a run's ends coincide finds its start. The loop walks to the run's last
        // point. For A, B, C, A, pressing A finds 0, and m_index becomes 3 with m_partner 0.
        if (t_index == 0 || IsBreak(t_points[t_index - 1]))
        {
            int32_t t_last = t_index;
            while (t_last + 1 < t_count && !IsBreak(t_points[t_last + 1]))
                t_last++;
            if (t_last != t_index && t_points[t_last].x == t_points[t_index].x &&
                t_points[t_last].y == t_points[t_index].y)
            {
                m_index = t_last;
                m_partner = t_index;
            }
        }
        return true;
    }

    bool mouseMove(int16_t x, int16_t y) override
    {
        // The points may have been cut down since the press, and an index past the end ends the
        // drag.
        if (m_index >= m_graphic->getPointCount())
            m_index = -1;
        if (m_index < 0)
            return handleAtPoint(x, y) >= 0;
        int16_t t_x = int16_t(x - m_dx), t_y = int16_t(y - m_dy);
        m_graphic->invalidateOnCard(handlesRect());
        // With a partner, the first call moves its point without refitting and the second refits,
        // so the rectangle is not fitted while the run's ends are apart.
        m_graphic->setPoint(uint16_t(m_index), t_x, t_y, m_partner < 0);
        if (m_partner >= 0 && m_partner < m_graphic->getPointCount())
            m_graphic->setPoint(uint16_t(m_partner), t_x, t_y, true);
        m_graphic->invalidateOnCard(handlesRect());
        return true;
    }

    bool mouseUp(int16_t, int16_t, uint16_t) override
    {
        if (m_index < 0)
            return false;
        m_index = -1;
        m_partner = -1;
        return true;
    }

    void drawHandles(TQDrawContext *context) override
    {
        const TQPoint *t_points = m_graphic->getPoints();
        uint16_t t_count = m_graphic->getPointCount();
        if (t_points == nullptr || t_count == 0)
            return;
        BeginHandles(context, *m_graphic);
        context->setForeground(HandleColor());
        for (uint16_t i = 0; i < t_count; i++)
            FillHandle(context, TQGraphicHandleSquare(t_points[i]));
        context->setQuality(0);
    }

    int32_t handleAtPoint(int16_t x, int16_t y) override
    {
        const TQPoint *t_points = m_graphic->getPoints();
        uint16_t t_count = m_graphic->getPointCount();
        for (uint16_t i = 0; t_points != nullptr && i < t_count; i++)
            if (TQRectangleContainsPoint(TQGraphicHandleSquare(t_points[i]), x, y))
                return i;
        return -1;
    }

    TQRectangle handlesRect() override
    {
        const TQPoint *t_points = m_graphic->getPoints();
        TQRectangle t_rect{};
        for (uint16_t i = 0; t_points != nullptr && i < m_graphic->getPointCount(); i++)
            t_rect = UnionOfNonEmpty(t_rect, TQGraphicHandleSquare(t_points[i]));
        return t_rect;
    }

    int32_t toolType() const override { return kTQGraphicEditPolygon; }

private:
    TQGraphic *m_graphic;
    int32_t m_index = -1;
    // The other end of a closed run, or -1 when the dragged point moves alone.
    int32_t m_partner = -1;
    int16_t m_dx = 0, m_dy = 0;
};

}  // namespace

// The point (100,50) gives an 8 by 8 square at (96,46). Drawing, hit tests and repainting all use
// this square, so they agree on where a handle is.
TQRectangle TQGraphicHandleSquare(TQPoint point)
{
    if (IsBreak(point))
        return TQRectangle{kTQPointBreak, kTQPointBreak, 0, 0};
    return TQRectangleMake(int16_t(point.x - kTQGraphicHandleSize / 2), int16_t(point.y - kTQGraphicHandleSize / 2),
                           uint16_t(kTQGraphicHandleSize), uint16_t(kTQGraphicHandleSize));
}

void TQGraphicEditInstallSettings(const TQGraphicEditSettings *settings)
{
    s_settings = settings;
}

void TQSelectionHandleColor(TQColor &r_color)
{
    r_color = HandleColor();
}

uint32_t TQSelectionMode()
{
    return s_settings != nullptr && s_settings->selection_mode != nullptr ? s_settings->selection_mode()
                                                                          : kTQSelectionModeIntersect;
}

uint16_t TQGraphicEditGetSlices()
{
    return s_settings != nullptr && s_settings->slices != nullptr ? s_settings->slices() : 16;
}

// ---- the graphic's edit mode ----

int32_t TQGraphic::getEditMode() const
{
    return m_edit_tool != nullptr ? m_edit_tool->toolType() : kTQGraphicEditNone;
}

void TQGraphic::setEditMode(int32_t mode)
{
    // Asking for the current mode keeps the tool and any drag in progress.
    if (m_edit_tool != nullptr ? m_edit_tool->toolType() == mode : mode == kTQGraphicEditNone)
        return;
    if (m_edit_tool != nullptr)
    {
        // The old handles are invalidated while the tool still exists to say where they were.
        invalidateOnCard(m_edit_tool->handlesRect());
        delete m_edit_tool;
        m_edit_tool = nullptr;
    }
    // A gradient mode without its gradient, an unknown mode or a failed allocation leaves no tool,
    // and getEditMode then answers kTQGraphicEditNone.
    if ((mode == kTQGraphicEditFillGradient && m_fill_gradient != nullptr) ||
        (mode == kTQGraphicEditStrokeGradient && m_stroke_gradient != nullptr))
        m_edit_tool = new (std::nothrow) TQGradientEditTool(this, mode);
    else if (mode == kTQGraphicEditPolygon)
        m_edit_tool = new (std::nothrow) TQPolygonEditTool(this);
    if (m_edit_tool != nullptr)
        invalidateOnCard(m_edit_tool->handlesRect());
}

void TQGraphic::drawSelectionHandles(TQDrawContext *context)
{
    TQControl::drawSelectionHandles(context);
    if (m_edit_tool != nullptr && !g_hide_handles)
        m_edit_tool->drawHandles(context);
}

void TQGraphic::invalidateOnCard(const TQRectangle &rect)
{
    TQStack *t_stack = getStackObject();
    if (t_stack == nullptr || getOpenCount() == 0 || IsEmpty(rect))
        return;
    // The negative inset widens the area by half a handle, 4, on each side.
    t_stack->dirtyRect(TQRectangleInset(rect, int16_t(-(kTQGraphicHandleSize / 2))));
}

void TQGraphic::invalidateEditHandles()
{
    if (m_edit_tool != nullptr)
        invalidateOnCard(m_edit_tool->handlesRect());
}

bool TQGraphic::hitsEditHandle(int16_t x, int16_t y)
{
    return m_edit_tool != nullptr && m_edit_tool->handleAtPoint(x, y) >= 0;
}

// With refit false only the point changes, and the caller must follow with a refitting call; the
// polygon tool does this for the two ends of a closed run. An index out of range or an unchanged
// position does nothing.
void TQGraphic::setPoint(uint16_t index, int16_t x, int16_t y, bool refit)
{
    if (index >= m_point_count || (m_points[index].x == x && m_points[index].y == y))
        return;
    m_points[index] = TQPoint{x, y};
    dropPointsReference();
    if (!refit)
        return;
    if ((getFlags() & kTQObjectFlagOpaque) != 0 && !closePointRuns(m_points, m_point_count))
        return;
    TQRectangle t_old = getRect();
    fitRectToPoints();
    TQRectangle t_new = getRect();
    // When the fit changed the rectangle, the gradients' relative copies belong to the old one;
    // marking them invalid has new ones taken at the next rectangle change.
    if (t_new.x != t_old.x || t_new.y != t_old.y || t_new.width != t_old.width || t_new.height != t_old.height)
        for (TQGraphicGradient *t_gradient : {m_fill_gradient, m_stroke_gradient})
            if (t_gradient != nullptr)
                TQGradientFillInvalidateRelative(*t_gradient);
    redrawAfterRectChange(t_old);
}
