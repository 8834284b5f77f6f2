// The paint tools: gestures on the editable canvas from pencil to select,
// drawn through the graphics library, and the stamps of brush, eraser and
// spray.
#include "engine/objects/image/image-editable.h"

#include "engine/objects/image/image-cursors.h"

#include "engine/objects/image/image-object.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/pattern.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "foundation/memory.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// These bits are tested in g_modifier_state: shift constrains a shape or selection, control is
// handed to pickUpSelection, and option makes strokes use the brush paint.
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierControl = 0x2;
constexpr uint32_t kModifierOption = 0x4;
// Points a curve or polygon may hold when the driver names no limit.
constexpr uint16_t kPointLimit = 8096;

// These tools preview over a kept copy of the canvas, m_backing, which endGesture drops when it
// gets true here. The curve is left out because it draws its segments straight onto the canvas and
// takes no copy.
bool IsShapeTool(uint32_t tool)
{
    return tool == kTQToolCodeLine || tool == kTQToolCodeRectangle || tool == kTQToolCodeRoundRect ||
           tool == kTQToolCodeOval || tool == kTQToolCodeRegularPolygon || tool == kTQToolCodePolygon;
}

// Rounds both coordinates in place to a multiple of the grid size by adding half a step before the
// integer division. With a grid of 8, 13 becomes 8 * (17 / 8) = 16 and 11 becomes 8 * (15 / 8) =
// 8. Without a grid, or with a size of 1 or less, the point stays as it is and the result is
// false.
bool Snapped(int16_t &x_x, int16_t &x_y)
{
    if (!g_paint.grid || g_paint.grid_size <= 1)
        return false;
    int32_t t_size = g_paint.grid_size;
    x_x = int16_t(t_size * ((x_x + t_size / 2) / t_size));
    x_y = int16_t(t_size * ((x_y + t_size / 2) / t_size));
    return true;
}

// Maps a 16-bit colour channel to the library's 0 to 1 range, so 65535 gives 1.0.
float Channel(uint16_t value)
{
    return float(value) / 65535.0f;
}

// A context drawing straight into the canvas.
TQGContext *CanvasContext(TQImageBitmap *canvas)
{
    // The caller owns the returned context and must release it, as PaintStep does in its
    // destructor. Null means it could not be created.
    TQGContext *t_context = nullptr;
    if (!TQGContextCreateWithPixels(int32_t(canvas->width), int32_t(canvas->height), int32_t(canvas->stride),
                                    canvas->pixels, true, t_context))
        return nullptr;
    return t_context;
}

// The pattern, prepared for the context, or the colour; false when the
// pattern cannot be drawn (the colour is then used).
void SetPaint(TQGContext *context, bool stroke, TQPattern *pattern, const TQColor &color, TQGImageRef &x_locked,
              TQPattern *&r_locked_pattern)
{
    // Cleared first, so that a non-null value on return means exactly that a lock was taken and
    // must be given back with TQPatternUnlock.
    r_locked_pattern = nullptr;
    if (pattern != nullptr)
    {
        TQGAffineTransform t_transform;
        if (TQPatternLock(pattern, TQGContextGetDeviceTransform(context), x_locked, t_transform))
        {
            // The filter stays 0 when the pattern does not report one.
            int32_t t_filter = 0;
            (void)TQPatternGetFilter(pattern, t_filter);
            if (stroke)
                TQGContextSetStrokePattern(context, x_locked, t_transform, t_filter);
            else
                TQGContextSetFillPattern(context, x_locked, t_transform, t_filter);
            r_locked_pattern = pattern;
            return;
        }
    }
    // Reached without a pattern or when locking it failed. The colour is set fully opaque.
    if (stroke)
        TQGContextSetStrokeRGBAColor(context, Channel(color.red), Channel(color.green), Channel(color.blue), 1.0f);
    else
        TQGContextSetFillRGBAColor(context, Channel(color.red), Channel(color.green), Channel(color.blue), 1.0f);
}

// One drawing step on the canvas: paints set up, patterns given back and
// the canvas's transparency looked at again when it ends.
class PaintStep
{
public:
    // The context may be null, so callers test context() before they draw. When erasing, the clear
    // blend removes whatever the drawing covers, which is why the colour set later does not
    // matter.
    PaintStep(TQImageBitmap *canvas, bool erase) : m_canvas(canvas), m_erase(erase)
    {
        m_context = CanvasContext(canvas);
        if (m_context != nullptr && erase)
            TQGContextSetBlendMode(m_context, kTQGBlendModeClear);
    }
    // The canvas's flags stay on the safe side without a scan: paint over
    // opaque pixels leaves them opaque, clearing may make any transparent.
    // Storing the canvas looks at its pixels again.
    ~PaintStep()
    {
        if (m_context == nullptr)
            return;
        // The context was given the locked pattern images as paint, so it is released before the
        // patterns are unlocked.
        TQGContextRelease(m_context);
        release();
        if (m_erase || m_clears)
            m_canvas->hasTransparency = m_canvas->hasPartialAlpha = true;
    }
    // The step clears through a mask whatever its blend.
    void clears() { m_clears = true; }
    // A copy would release the same context and unlock the same patterns a second time.
    PaintStep(const PaintStep &) = delete;
    PaintStep &operator=(const PaintStep &) = delete;

    TQGContext *context() const { return m_context; }

    // Applies the dash, cap, join and width settings to the context. Call it before stroking; it
    // does not choose the paint.
    void setStrokeStyle()
    {
        if (g_paint.dash_count != 0 && g_paint.dashes != nullptr)
        {
            float t_lengths[256];
            // Dashes beyond the 256 that fit the local array are ignored.
            uint16_t t_count = std::min<uint16_t>(g_paint.dash_count, 256);
            for (uint16_t i = 0; i < t_count; i++)
                t_lengths[i] = float(g_paint.dashes[i]);
            (void)TQGContextSetStrokeDashes(m_context, 0.0f, t_lengths, t_count);
        }
        if (g_paint.round_ends)
            TQGContextSetStrokeCapStyle(m_context, kTQGCapStyleRound);
        else
        {
            TQGContextSetStrokeCapStyle(m_context, kTQGCapStyleSquare);
            TQGContextSetStrokeJoinStyle(m_context, kTQGJoinStyleMiter);
            TQGContextSetStrokeMiterLimit(m_context, 1.0f);
        }
        // A line size of 0 still strokes one pixel wide. This matters for lines, polygons and
        // curves, which are stroked whatever the size; the closed shapes in shapeStep skip their
        // outline at 0 instead.
        TQGContextSetStrokeWidth(m_context, float(g_paint.line_size != 0 ? g_paint.line_size : 1));
    }
    // Erasing clears whatever paint is set; otherwise option strokes with
    // the brush.
    void setStrokePaint()
    {
        // Returning here also avoids locking a pattern that the clear blend would not show.
        if (m_erase)
            return TQGContextSetStrokeRGBAColor(m_context, 1, 1, 1, 1);
        // The key is looked at in each step, so pressing or releasing option during a gesture
        // changes the paint of the next step.
        if ((g_modifier_state & kModifierOption) != 0)
            SetPaint(m_context, true, g_paint.brush_pattern, g_paint.brush_color, m_stroke_image, m_stroke_pattern);
        else
            SetPaint(m_context, true, g_paint.pen_pattern, g_paint.pen_color, m_stroke_image, m_stroke_pattern);
    }
    // Like setStrokePaint, call this at most once per step: a second call would overwrite the
    // record of the locked pattern, and the first lock would never be given back.
    void setFillPaint()
    {
        if (m_erase)
            return TQGContextSetFillRGBAColor(m_context, 1, 1, 1, 1);
        SetPaint(m_context, false, g_paint.brush_pattern, g_paint.brush_color, m_fill_image, m_fill_pattern);
    }

private:
    void release()
    {
        // A null pattern means the paint was a plain colour or was never set, so there is nothing
        // to unlock.
        if (m_stroke_pattern != nullptr)
            TQPatternUnlock(m_stroke_pattern, m_stroke_image);
        if (m_fill_pattern != nullptr)
            TQPatternUnlock(m_fill_pattern, m_fill_image);
    }

    // Borrowed from the representation; it must outlive the step, because the destructor writes
    // its transparency flags.
    TQImageBitmap *m_canvas;
    bool m_erase;
    bool m_clears = false;
    TQGContext *m_context = nullptr;
    TQGImageRef m_stroke_image = nullptr;
    TQGImageRef m_fill_image = nullptr;
    TQPattern *m_stroke_pattern = nullptr;
    TQPattern *m_fill_pattern = nullptr;
};

// Strokes run through pixel centres so that one-pixel lines cover whole
// pixels.
TQGPoint Centre(int32_t x, int32_t y)
{
    // Pixel 3 spans 3.0 to 4.0, so a one-pixel stroke centred on 3.5 covers exactly that pixel,
    // while one centred on 3.0 would straddle two.
    return TQGPoint{float(x) + 0.5f, float(y) + 0.5f};
}

// The nearest multiple of 2π / slices.
double SnappedAngle(double angle)
{
    // At least two slices are assumed, which keeps a setting of 0 from dividing by zero. With 8
    // slices the step is 45 degrees, and an angle of 50 degrees becomes floor(72.5 / 45) * 45 =
    // 45.
    double t_step = 2 * M_PI / std::max<uint16_t>(g_paint.slices, 2);
    return std::floor((angle + t_step / 2) / t_step) * t_step;
}

// A step of the angle away from the anchor, the length kept and each offset
// truncated toward zero.
void SnapAngle(int16_t anchor_x, int16_t anchor_y, int16_t &x_x, int16_t &x_y)
{
    // With 8 slices, an offset of (10, 1) has length 10.05 and an angle of about 6 degrees. That
    // snaps to 0, and the truncated offset is (10, 0).
    double t_dx = double(x_x) - anchor_x, t_dy = double(x_y) - anchor_y;
    double t_length = std::sqrt(t_dx * t_dx + t_dy * t_dy);
    double t_angle = SnappedAngle(std::atan2(t_dy, t_dx));
    x_x = int16_t(anchor_x + int16_t(t_length * std::cos(t_angle)));
    x_y = int16_t(anchor_y + int16_t(t_length * std::sin(t_angle)));
}

// The shorter of the two sides wins, the signs kept.
void SquareUp(int16_t anchor_x, int16_t anchor_y, int16_t &x_x, int16_t &x_y)
{
    int32_t t_dx = x_x - anchor_x, t_dy = x_y - anchor_y;
    // An offset of (10, -4) becomes (4, -4). An offset of 0 on either axis collapses the shape
    // onto its anchor.
    int32_t t_size = std::min(std::abs(t_dx), std::abs(t_dy));
    x_x = int16_t(anchor_x + (t_dx < 0 ? -t_size : t_size));
    x_y = int16_t(anchor_y + (t_dy < 0 ? -t_size : t_size));
}

// With "centered" the start is the pointer mirrored through the anchor.
void StartCorner(int16_t anchor_x, int16_t anchor_y, int16_t x, int16_t y, bool centring, int16_t &r_x,
                 int16_t &r_y)
{
    // With the anchor at 10 and the pointer at 14, a mirrored start lies at 6, so the shape grows
    // evenly on both sides of the anchor. Otherwise the anchor itself is the start.
    bool t_mirror = centring && g_paint.centered;
    r_x = t_mirror ? int16_t(2 * anchor_x - x) : anchor_x;
    r_y = t_mirror ? int16_t(2 * anchor_y - y) : anchor_y;
}

uint16_t PointCapacity()
{
    // The driver can lower the limit but not raise it above kPointLimit.
    return g_ui_driver != nullptr ? std::min(g_ui_driver->getMaxPoints(), kPointLimit) : kPointLimit;
}

// A negative inset moves each edge outward by the given number of pixels.
TQRectangle Grow(const TQRectangle &rect, int32_t by)
{
    return TQRectangleInset(rect, int16_t(-by));
}

}  // namespace

// ---- gestures ----

bool TQImageRepEditable::mouseDown(uint16_t button)
{
    // Other buttons are not taken, so the caller sees the press as unhandled.
    if (button < 1 || button > 3)
        return false;
    // A point list during tracking means that a polygon or curve is under way. A press then never
    // starts a new gesture: a curve ignores it, and a polygon either gains a corner or ends.
    if ((m_state & kTQEditableTracking) != 0 && m_points != nullptr)
    {
        if (tool() != kTQToolCodePolygon)
            return true;
        // A press of a button other than the one that began the polygon ends it without adding a
        // corner.
        if (button != m_polygon_button)
        {
            endPolygon();
            return true;
        }
        // Pressing on the first corner closes the polygon. An exact comparison works with the grid
        // because the stored corner and the pointer of the last step both went through Snapped.
        if (m_point_count != 0 && m_points[0].x == m_pointer_x && m_points[0].y == m_pointer_y)
        {
            (void)addPoint(m_points[0].x, m_points[0].y);
            endPolygon();
            return true;
        }
        // One place is held back for the closing corner. With a capacity of 8096, ordinary presses
        // stop at 8095 points and the repeated first point still fits.
        if (m_point_count + 1 < m_point_capacity)
        {
            (void)addPoint(m_pointer_x, m_pointer_y);
            if (!g_paint_scripted_drag)
            {
                // The segment just previewed is now part of the drawing. The backing is taken
                // again with it included, so that restoring under the next segment does not wipe
                // it out.
                TQImageBitmapDestroy(m_backing);
                m_backing = nullptr;
                (void)TQImageBitmapCopy(m_canvas, m_backing);
            }
            // The next segment starts at this corner, and its preview area starts again from a
            // single pixel there.
            m_anchor_x = m_pointer_x;
            m_anchor_y = m_pointer_y;
            m_shape = TQRectangleMake(int16_t(m_anchor_x - m_origin_x), int16_t(m_anchor_y - m_origin_y), 1, 1);
        }
        return true;
    }
    // A second button during another gesture changes nothing.
    if ((m_state & (kTQEditableTracking | kTQEditableDragging)) != 0)
        return true;
    // The third button erases with whatever tool is chosen. The flag must be set before
    // beginGesture, whose first drawing step already reads it.
    m_erasing = button == 3;
    if (tool() == kTQToolCodePolygon)
    {
        // A polygon goes on across button releases, so the pointer is grabbed for its whole
        // length. endPolygon gives it back.
        m_polygon_button = button;
        TQStack *t_stack = m_image != nullptr ? m_image->getStackObject() : nullptr;
        if (g_ui_driver != nullptr && t_stack != nullptr && t_stack->hasWindow())
            g_ui_driver->grabPointer(t_stack->getWindow());
    }
    beginGesture();
    return true;
}

bool TQImageRepEditable::mouseMove(int16_t x, int16_t y)
{
    // The raw position is stored first. A gesture step may then change it in place, by the grid or
    // the shift key, so later code sees the constrained point.
    m_pointer_x = x;
    m_pointer_y = y;
    if ((m_state & (kTQEditableTracking | kTQEditableDragging)) != 0)
    {
        continueGesture();
        return true;
    }
    // Without a gesture, a move with any tool but select puts an existing selection down. With the
    // select tool the selection stays and the move counts as handled.
    if (hasSelection())
    {
        if (tool() == kTQToolCodeSelect)
            return true;
        endSelection();
    }
    return false;
}

bool TQImageRepEditable::mouseUp(uint16_t)
{
    uint32_t t_tool = tool();
    // These tools do not paint, so their releases are left to the caller.
    if (t_tool == kTQToolBrowse || t_tool == kTQToolCodeHelp || t_tool == kTQToolCodeImage ||
        t_tool == kTQToolPointer)
        return false;
    // Releasing the button does not end a polygon; its point list keeps it going until endPolygon
    // runs.
    if (t_tool == kTQToolCodePolygon && m_points != nullptr)
        return true;
    if ((m_state & (kTQEditableDragging | 0x10000 | kTQEditableTracking)) != 0)
        endGesture();
    // Cleared only after endGesture, because the final shape drawn there still has to know whether
    // it erases.
    m_erasing = false;
    return true;
}

// The first button ends any polygon in progress, but the third does so only for one that erases.
bool TQImageRepEditable::isEndingPolygon(uint16_t button)
{
    return (m_state & kTQEditableTracking) != 0 && tool() == kTQToolCodePolygon && m_points != nullptr &&
           (button == 1 || (button == 3 && m_erasing));
}

bool TQImageRepEditable::doubleClick(uint16_t button)
{
    if (!isEndingPolygon(button))
        return false;
    endPolygon();
    return true;
}

// Cancelling finishes the gesture as if it had ended normally: a polygon's points are drawn, and
// what has been painted stays on the canvas.
void TQImageRepEditable::cancelGesture()
{
    if (m_points != nullptr && tool() == kTQToolCodePolygon)
        endPolygon();
    else if ((m_state & (kTQEditableDragging | kTQEditableTracking)) != 0)
        endGesture();
    m_erasing = false;
}

// Starts the gesture for the current tool. Tools that go on with pointer moves set the tracking or
// dragging state, which mouseMove needs before it calls continueGesture; the bucket does all its
// work here and sets neither.
void TQImageRepEditable::beginGesture()
{
    if (m_image != nullptr)
        TQImageHandleAssign(g_edited_image, m_image->getHandle());
    m_anchor_x = m_pointer_x;
    m_anchor_y = m_pointer_y;
    uint32_t t_tool = tool();
    // A select gesture in one image first puts down the floating selection of another. The handle
    // may no longer lead to an object, hence the null and type checks before the cast.
    if (t_tool == kTQToolCodeSelect && g_selected_image != nullptr && m_image != nullptr &&
        g_selected_image->get() != m_image)
    {
        TQObject *t_other = g_selected_image->get();
        if (t_other != nullptr && t_other->getType() == kTQObjectTypeImage)
            static_cast<TQImage *>(t_other)->commitFloatingSelection();
    }
    // The undo step is recorded before any tool touches the canvas.
    m_state |= kTQEditableChanged;
    recordUndoStep();

    TQRectangle t_redraw = {0, 0, 0, 0};
    switch (t_tool)
    {
    case kTQToolCodePencil:
        m_state |= kTQEditableTracking;
        t_redraw = pencilStep();
        break;
    case kTQToolCodeBrush:
    case kTQToolCodeEraser:
    case kTQToolCodeSpray:
        // Without a mask there is no tracking state, so the moves that follow do not paint.
        if (!makeMask())
            break;
        m_state |= kTQEditableTracking;
        // The anchor equals the pointer here, so brush and eraser leave a single stamp, and a
        // click alone already paints.
        t_redraw = stampLine(t_tool, m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y, t_tool == kTQToolCodeSpray);
        break;
    case kTQToolCodeBucket:
        // bucketFill reads the pixel under the pointer without checking its position, so a press
        // outside the canvas must be kept out here.
        if (TQRectangleContainsPoint(TQRectangleMake(m_origin_x, m_origin_y, uint16_t(m_canvas->width),
                                                     uint16_t(m_canvas->height)),
                                     m_pointer_x, m_pointer_y))
        {
            bucketFill();
            redrawAll();
        }
        break;
    case kTQToolCodeLine:
    case kTQToolCodeRectangle:
    case kTQToolCodeRoundRect:
    case kTQToolCodeOval:
    case kTQToolCodeRegularPolygon:
        shapeStart();
        t_redraw = shapeStep(true);
        break;
    case kTQToolCodePolygon:
        shapeStart();
        t_redraw = shapeStep(true);
        // The capacity has to be set before the first addPoint, which allocates the list by it.
        m_point_capacity = PointCapacity();
        // shapeStart already turned tracking on. Without a first point there is no polygon to
        // continue, so it is turned off again.
        if (!addPoint(m_pointer_x, m_pointer_y))
            m_state &= ~kTQEditableTracking;
        break;
    case kTQToolCodeCurve:
        m_point_capacity = PointCapacity();
        if (addPoint(m_pointer_x, m_pointer_y))
            m_state |= kTQEditableTracking;
        break;
    case kTQToolCodeSelect:
        selectPress();
        break;
    default:
        break;
    }
    redraw(t_redraw);
}

// Carries the gesture on to the new pointer position. Freehand tools draw from the previous
// position and move the anchor along; shapes keep their anchor and are redrawn whole from it.
void TQImageRepEditable::continueGesture()
{
    uint32_t t_tool = tool();
    TQRectangle t_redraw = {0, 0, 0, 0};
    switch (t_tool)
    {
    case kTQToolCodePencil:
        t_redraw = pencilStep();
        m_anchor_x = m_pointer_x;
        m_anchor_y = m_pointer_y;
        break;
    case kTQToolCodeBrush:
    case kTQToolCodeEraser:
    case kTQToolCodeSpray:
        if (m_mask == nullptr)
            break;
        // Spray leaves one separate stamp per move, while brush and eraser fill the way from the
        // last position so that fast moves leave no gaps.
        t_redraw = t_tool == kTQToolCodeSpray
                       ? stampLine(t_tool, m_pointer_x, m_pointer_y, m_pointer_x, m_pointer_y, true)
                       : stampLine(t_tool, m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y, false);
        m_anchor_x = m_pointer_x;
        m_anchor_y = m_pointer_y;
        break;
    case kTQToolCodeLine:
    case kTQToolCodeRectangle:
    case kTQToolCodeRoundRect:
    case kTQToolCodeOval:
    case kTQToolCodeRegularPolygon:
        t_redraw = shapeStep(true);
        break;
    case kTQToolCodePolygon:
        // Centring is off, so the segment runs from the last corner even when "centered" is set.
        // Mirroring would detach it from that corner.
        t_redraw = shapeStep(false);
        break;
    case kTQToolCodeCurve:
        // An existing list holds at least one point, because addPoint allocates it only when
        // storing one, so the last index is valid. At the capacity the curve stops growing.
        if (m_points != nullptr && m_point_count + 1 < m_point_capacity)
        {
            TQPoint t_last = m_points[m_point_count - 1];
            // A repeated position would only add a segment of no length and use up a point.
            if (t_last.x == m_pointer_x && t_last.y == m_pointer_y)
                break;
            (void)addPoint(m_pointer_x, m_pointer_y);
            PaintStep t_step(m_canvas, m_erasing);
            if (t_step.context() == nullptr)
                break;
            t_step.setStrokeStyle();
            t_step.setStrokePaint();
            TQGContextBeginPath(t_step.context());
            (void)TQGContextMoveTo(t_step.context(), Centre(t_last.x - m_origin_x, t_last.y - m_origin_y));
            (void)TQGContextLineTo(t_step.context(), Centre(m_pointer_x - m_origin_x, m_pointer_y - m_origin_y));
            (void)TQGContextStroke(t_step.context());
            // The area is widened by half the line and one more pixel, 3 for a line size of 5, so
            // that the stroke's edges are redrawn too.
            t_redraw = Grow(TQRectangleFromCorners(t_last.x, t_last.y, m_pointer_x, m_pointer_y),
                            g_paint.line_size / 2 + 1);
        }
        break;
    case kTQToolCodeSelect:
        selectMove();
        break;
    default:
        break;
    }
    redraw(t_redraw);
}

// Finishes the tool's work first and clears the gesture state last. The backing must outlive the
// final shapeStep, which restores from it.
void TQImageRepEditable::endGesture()
{
    uint32_t t_tool = tool();
    switch (t_tool)
    {
    case kTQToolCodeBrush:
    case kTQToolCodeEraser:
    case kTQToolCodeSpray:
        freeMask();
        break;
    case kTQToolCodeLine:
        if (!m_erasing)
            redraw(shapeStep(true));
        break;
    case kTQToolCodeRectangle:
    case kTQToolCodeRoundRect:
    case kTQToolCodeOval:
    case kTQToolCodeRegularPolygon:
        redraw(shapeStep(true));
        break;
    case kTQToolCodeCurve:
        drawPointList();
        break;
    case kTQToolCodeSelect:
        // A newly drawn selection narrower or lower than 3 pixels counts as a plain click and is
        // dropped: 2 by 40 goes, 3 by 3 stays. One that is floating or being dragged is kept at
        // any size.
        if ((m_state & kTQEditableDragging) == 0 && hasSelection() && (m_state & kTQEditableFloating) == 0 &&
            (m_selection.width < 3 || m_selection.height < 3))
            endSelection();
        break;
    default:
        break;
    }
    if (IsShapeTool(t_tool) && !g_paint_scripted_drag)
    {
        TQImageBitmapDestroy(m_backing);
        m_backing = nullptr;
    }
    m_state &= ~(kTQEditableTracking | kTQEditableDragging);
}

void TQImageRepEditable::endPolygon()
{
    if (!g_paint_scripted_drag)
    {
        TQImageBitmapDestroy(m_backing);
        m_backing = nullptr;
    }
    // Gives back the pointer that mouseDown grabbed for the polygon.
    if (g_ui_driver != nullptr)
        g_ui_driver->ungrabPointer();
    // Draws and frees the points while m_erasing still holds, because the drawing step reads it to
    // choose between painting and clearing.
    drawPointList();
    m_state &= ~kTQEditableTracking;
    m_erasing = false;
}

bool TQImageRepEditable::addPoint(int16_t x, int16_t y)
{
    // The whole list is allocated at its full capacity with the first point, so m_point_capacity
    // must be set before. The points are in card coordinates; drawing subtracts the origin.
    if (m_points == nullptr && !TQMemoryAllocate(sizeof(TQPoint) * std::max<uint16_t>(m_point_capacity, 1), m_points))
        return false;
    // A full list refuses the point and stays unchanged.
    if (m_point_count >= std::max<uint16_t>(m_point_capacity, 1))
        return false;
    m_points[m_point_count++] = TQPoint{x, y};
    return true;
}

// Draws the collected curve or polygon as one path and frees the list. Clearing m_points is also
// what tells mouseDown and mouseUp that the gesture is over.
void TQImageRepEditable::drawPointList()
{
    if (m_points != nullptr && m_point_count != 0)
    {
        if (m_backing != nullptr)
            restoreFromBacking(TQRectangleMake(0, 0, uint16_t(m_canvas->width), uint16_t(m_canvas->height)));
        PaintStep t_step(m_canvas, m_erasing);
        TQGContext *t_context = t_step.context();
        if (t_context != nullptr)
        {
            auto t_path = [&](bool centred) {
                TQGContextBeginPath(t_context);
                for (uint16_t i = 0; i < m_point_count; i++)
                {
                    TQGPoint t_point = centred ? Centre(m_points[i].x - m_origin_x, m_points[i].y - m_origin_y)
                                               : TQGPoint{float(m_points[i].x - m_origin_x),
                                                          float(m_points[i].y - m_origin_y)};
                    if (i == 0)
                        (void)TQGContextMoveTo(t_context, t_point);
                    else
                        (void)TQGContextLineTo(t_context, t_point);
                }
            };
            // Two points enclose no area, so a fill needs at least three. Its path is closed
            // explicitly, whether or not the points return to the start.
            if (g_paint.filled && m_point_count > 2)
            {
                t_path(true);
                (void)TQGContextCloseSubpath(t_context);
                t_step.setFillPaint();
                (void)TQGContextFill(t_context);
            }
            // The path is built again without the closing segment, so the outline stays open
            // unless the last point repeats the first, as it does when a polygon is closed by
            // pressing its first corner.
            t_path(true);
            t_step.setStrokeStyle();
            t_step.setStrokePaint();
            (void)TQGContextStroke(t_context);
        }
    }
    TQMemoryDeallocate(m_points);
    m_points = nullptr;
    m_point_count = 0;
    canvasChanged();
    redrawAll();
}

// ---- pencil, brush, eraser, spray ----

TQRectangle TQImageRepEditable::pencilStep()
{
    PaintStep t_step(m_canvas, m_erasing);
    TQGContext *t_context = t_step.context();
    if (t_context == nullptr)
        return TQRectangle{0, 0, 0, 0};
    // Without smoothing, the pencil sets whole pixels in the full colour.
    TQGContextSetShouldAntialias(t_context, false);
    if (m_erasing)
        TQGContextSetStrokeRGBAColor(t_context, 1, 1, 1, 1);
    else
        TQGContextSetStrokeRGBAColor(t_context, Channel(g_paint.pen_color.red), Channel(g_paint.pen_color.green),
                                     Channel(g_paint.pen_color.blue), 1.0f);
    // The pencil is one pixel wide whatever the line size is, and it uses the pen colour even when
    // a pen pattern is set.
    TQGContextSetStrokeWidth(t_context, 1.0f);
    TQGContextSetStrokeCapStyle(t_context, kTQGCapStyleSquare);
    TQGContextBeginPath(t_context);
    if (m_anchor_x == m_pointer_x && m_anchor_y == m_pointer_y)
    {
        // A click sets the one pixel a line of no length would leave out.
        (void)TQGContextAddRectangle(t_context, TQGRectangle{float(m_pointer_x - m_origin_x),
                                                             float(m_pointer_y - m_origin_y), 1.0f, 1.0f});
        // The rectangle is filled rather than stroked, so the paint chosen above is carried over
        // from stroke to fill.
        TQGContextSetFillPaint(t_context, t_context->state->stroke_paint);
        (void)TQGContextFill(t_context);
    }
    else
    {
        (void)TQGContextMoveTo(t_context, Centre(m_anchor_x - m_origin_x, m_anchor_y - m_origin_y));
        (void)TQGContextLineTo(t_context, Centre(m_pointer_x - m_origin_x, m_pointer_y - m_origin_y));
        (void)TQGContextStroke(t_context);
    }
    return TQRectangleFromCorners(m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y);
}

bool TQImageRepEditable::makeMask()
{
    freeMask();
    // One byte per pixel, with each row rounded up to a multiple of 4 as cairo expects of alpha
    // surfaces: a width of 5 gives a stride of 8.
    m_mask_stride = (m_canvas->width + 3) & ~3u;
    void *t_block = nullptr;
    // Zeroed, because 0 means no coverage to the painting and not yet visited to the bucket.
    if (!TQMemoryAllocateZeroedArray(uindex_t(size_t(m_mask_stride) * m_canvas->height), 1, t_block))
        return false;
    m_mask = static_cast<uint8_t *>(t_block);
    return true;
}

void TQImageRepEditable::freeMask()
{
    TQMemoryDeallocate(m_mask);
    // A null mask tells continueGesture and stampLine that there is nothing to stamp into.
    m_mask = nullptr;
}

// Stamps the tool's shape into the coverage mask along a line, then paints the canvas through the
// part of the mask that was touched. Points and the returned area are in card coordinates. The
// area is empty without a mask or a shape, and "single" stamps just the end point.
TQRectangle TQImageRepEditable::stampLine(uint32_t which, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool single)
{
    TQImageCursorSlot t_slot;
    TQGImageRef t_stamp = nullptr;
    int32_t t_hot_x = 0, t_hot_y = 0;
    if (m_mask == nullptr || !TQImageToolShapeSlot(which, t_slot) ||
        (t_stamp = TQImageToolShapeGet(t_slot, t_hot_x, t_hot_y)) == nullptr)
        return TQRectangle{0, 0, 0, 0};
    float t_width = float(TQGImageGetWidth(t_stamp)), t_height = float(TQGImageGetHeight(t_stamp));
    TQGContext *t_mask = nullptr;
    TQGRaster t_raster{kTQGRasterFormatAlphaOnly, m_canvas->width, m_canvas->height, m_mask_stride, m_mask};
    if (!TQGContextCreateWithRaster(t_raster, t_mask))
        return TQRectangle{0, 0, 0, 0};
    auto t_stamp_at = [&](int32_t x, int32_t y) {
        TQGRectangle t_at{float(x - m_origin_x - t_hot_x + 1), float(y - m_origin_y - t_hot_y + 1), t_width,
                          t_height};
        (void)TQGContextDrawImage(t_mask, t_stamp, t_at, 0);
    };
    if (single)
        t_stamp_at(x2, y2);
    else
    {
        // Walked from the left end, one stamp per step of the longer axis.
        if (x1 > x2)
        {
            // The walk below only ever increases x, so the ends are exchanged when they run
            // leftward. These are local copies; the gesture's anchor is not affected.
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        // An integer line walk in which t_error decides when each axis moves. From (0, 0) to (3,
        // 1) the error starts at 2 and the stamps fall on (0, 0), (1, 0), (2, 1) and (3, 1).
        int32_t t_dx = x2 - x1, t_dy = std::abs(y2 - y1), t_sy = y1 < y2 ? 1 : -1;
        int32_t t_error = t_dx - t_dy, x = x1, y = y1;
        for (;;)
        {
            t_stamp_at(x, y);
            if (x == x2 && y == y2)
                break;
            // Both tests use the error from before either move, so one step can advance x and y
            // together and run diagonally.
            int32_t t_twice = 2 * t_error;
            if (t_twice > -t_dy)
            {
                t_error -= t_dy;
                x++;
            }
            if (t_twice < t_dx)
            {
                t_error += t_dx;
                y += t_sy;
            }
        }
    }
    // Released before the mask is read as coverage.
    TQGContextRelease(t_mask);
    TQRectangle t_area = TQRectangleFromCorners(x1, y1, x2, y2);
    // The area is moved by the hot spot and enlarged by the stamp. A stamp 8 wide with its hot
    // spot at 4, placed at x = 10, covers 7 to 15; the area starts at 6, and the extra 1 in its
    // width makes it reach 15.
    t_area.x = int16_t(t_area.x - t_hot_x);
    t_area.y = int16_t(t_area.y - t_hot_y);
    t_area.width = uint16_t(t_area.width + t_width + 1);
    t_area.height = uint16_t(t_area.height + t_height + 1);
    t_area = TQRectangleIntersect(t_area, TQRectangleMake(m_origin_x, m_origin_y, uint16_t(m_canvas->width),
                                                          uint16_t(m_canvas->height)));
    // Only what this step stamped needs painting again: the rest of the
    // mask is painted already.
    paintThroughMask(which == kTQToolCodeEraser || m_erasing, TQRectangleOffset(t_area, int16_t(-m_origin_x),
                                                                                  int16_t(-m_origin_y)));
    return t_area;
}

// Fills or clears the canvas in proportion to the mask's coverage. The area is in canvas
// coordinates and limits the work; coverage outside it is left unpainted.
void TQImageRepEditable::paintThroughMask(bool erase, const TQRectangle &area)
{
    cairo_surface_t *t_surface = nullptr;
    TQGRaster t_raster{kTQGRasterFormatAlphaOnly, m_canvas->width, m_canvas->height, m_mask_stride, m_mask};
    if (!TQGRasterToCairoSurface(t_raster, kTQGRasterImportModeWrap, t_surface))
        return;
    {
        // The step is opened as a painting one even for erasing, because the clearing comes from
        // the blend given to the coverage call. The inner block ends the step before the mask
        // surface is destroyed.
        PaintStep t_step(m_canvas, false);
        if (t_step.context() != nullptr)
        {
            TQGContextClipToRect(t_step.context(),
                                 TQGRectangle{float(area.x), float(area.y), float(area.width), float(area.height)});
            if (erase)
            {
                // Without this the step would count as plain painting, and the canvas would keep
                // flags that call it opaque although pixels were cleared.
                t_step.clears();
                (void)TQGContextDrawCoverageWithColor(t_step.context(), 0xFFFFFFFFu, kTQGBlendModeClear, t_surface, 0,
                                                      0);
            }
            else
            {
                t_step.setFillPaint();
                (void)TQGContextDrawCoverage(t_step.context(), false, t_surface, 0, 0);
            }
        }
    }
    cairo_surface_destroy(t_surface);
    canvasChanged();
}

// ---- bucket ----

void TQImageRepEditable::bucketFill()
{
    // The mask does two jobs: it marks the pixels already visited, and it is the coverage painted
    // at the end. The canvas itself is not changed during the search, so comparing with the target
    // colour stays valid.
    if (!makeMask())
        return;
    uint32_t t_width = m_canvas->width, t_height = m_canvas->height;
    int32_t t_seed_x = m_pointer_x - m_origin_x, t_seed_y = m_pointer_y - m_origin_y;
    // Only pixels with exactly this value are filled. There is no tolerance, so smoothed edges
    // stop the fill.
    const uint32_t t_target = TQImageBitmapGetPixel(m_canvas, uint32_t(t_seed_x), uint32_t(t_seed_y));
    // The stride counts bytes while pixels are addressed as 32-bit words: 400 bytes are 100 words.
    const uint32_t t_words = m_canvas->stride / 4;
    auto t_fillable = [&](int32_t x, int32_t y) {
        // Testing the mask is what makes the fill end. A run queues the rows above and below it,
        // those queue this row again, and its marked pixels are then skipped.
        return m_mask[size_t(y) * m_mask_stride + size_t(x)] == 0 &&
               m_canvas->pixels[size_t(y) * t_words + size_t(x)] == t_target;
    };

    // Runs wait on a stack that grows as it must: a fill never stops short
    // for want of room, only for want of memory.
    struct Span
    {
        int32_t y, left, right;
    };
    Span *t_stack = nullptr;
    size_t t_count = 0, t_capacity = 0;
    auto t_push = [&](int32_t y, int32_t left, int32_t right) {
        if (t_count == t_capacity)
        {
            // The capacity goes 256, 512, 1024 and so on. When it cannot grow, t_ok turns false
            // and stops both loops.
            size_t t_new = t_capacity == 0 ? 256 : t_capacity * 2;
            Span *t_grown = nullptr;
            if (!TQMemoryReallocate(t_stack, t_new * sizeof(Span), t_grown))
                return false;
            t_stack = t_grown;
            t_capacity = t_new;
        }
        t_stack[t_count++] = Span{y, left, right};
        return true;
    };
    // The search starts from a span of one pixel, the one that was pressed.
    bool t_ok = t_push(t_seed_y, t_seed_x, t_seed_x);
    while (t_ok && t_count != 0)
    {
        Span t_span = t_stack[--t_count];
        // Each span names a stretch of one row to look at; its runs are
        // filled and the rows beside them queued.
        int32_t x = t_span.left, y = t_span.y;
        while (x <= t_span.right && t_ok)
        {
            if (!t_fillable(x, y))
            {
                x++;
                continue;
            }
            // A run may extend past both ends of its span. From a seed at 4 in a row matching from
            // 2 to 6, the run becomes 2 to 6.
            int32_t t_left = x, t_right = x;
            while (t_left > 0 && t_fillable(t_left - 1, y))
                t_left--;
            while (t_right + 1 < int32_t(t_width) && t_fillable(t_right + 1, y))
                t_right++;
            std::fill(m_mask + size_t(y) * m_mask_stride + size_t(t_left),
                      m_mask + size_t(y) * m_mask_stride + size_t(t_right) + 1, uint8_t(255));
            // The neighbouring rows are searched exactly over the run's columns, so the fill
            // spreads sideways, up and down but does not slip through diagonal gaps.
            if (y > 0)
                t_ok = t_push(y - 1, t_left, t_right);
            if (t_ok && y + 1 < int32_t(t_height))
                t_ok = t_push(y + 1, t_left, t_right);
            x = t_right + 1;
        }
    }
    TQMemoryDeallocate(t_stack);
    // When memory ran out the canvas is left untouched instead of being filled in part.
    if (t_ok)
        paintThroughMask(m_erasing, TQRectangleMake(0, 0, uint16_t(t_width), uint16_t(t_height)));
    // Freed here because the bucket sets no tracking state and endGesture has no case for it.
    freeMask();
}

// ---- shapes ----

void TQImageRepEditable::shapeStart()
{
    // Shared start of all shapes. The pointer is snapped before it becomes the anchor, so that the
    // shape begins on the grid.
    m_state |= kTQEditableTracking;
    (void)Snapped(m_pointer_x, m_pointer_y);
    m_anchor_x = m_pointer_x;
    m_anchor_y = m_pointer_y;
    // The shape is kept in canvas coordinates, while anchor and pointer are in card coordinates.
    m_shape = TQRectangleMake(int16_t(m_anchor_x - m_origin_x), int16_t(m_anchor_y - m_origin_y), 1, 1);
    // The preview is erased by copying from this backing before each redraw. A scripted drag takes
    // no copy, and restoreFromBacking then does nothing.
    if (!g_paint_scripted_drag)
    {
        TQImageBitmapDestroy(m_backing);
        m_backing = nullptr;
        (void)TQImageBitmapCopy(m_canvas, m_backing);
    }
}

void TQImageRepEditable::restoreFromBacking(const TQRectangle &canvas_rect)
{
    if (m_backing == nullptr)
        return;
    // Clipped to the canvas, since a shape may be dragged beyond it. An empty result copies
    // nothing.
    TQRectangle t_area = TQRectangleIntersect(canvas_rect, TQRectangleMake(0, 0, uint16_t(m_canvas->width),
                                                                           uint16_t(m_canvas->height)));
    if (t_area.width == 0 || t_area.height == 0 || t_area.x < 0 || t_area.y < 0)
        return;
    TQImageBitmapCopyRect(m_backing, m_canvas, t_area.x, t_area.y, t_area.x, t_area.y, t_area.width, t_area.height);
}

// Applies grid and shift to the pointer in place, works out the start corner, wipes the last
// preview and records the new box in m_shape, which shapeStep then draws. The result is the area
// to redraw, in card coordinates.
TQRectangle TQImageRepEditable::constrainShape(bool line, bool centring, int16_t &r_start_x, int16_t &r_start_y)
{
    (void)Snapped(m_pointer_x, m_pointer_y);
    // Shift comes after the grid. Squaring keeps two grid points on the grid, because their
    // offsets are multiples of its size, but snapping the angle can take the end of a line off it.
    if ((g_modifier_state & kModifierShift) != 0)
    {
        if (line)
            SnapAngle(m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y);
        else
            SquareUp(m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y);
    }
    StartCorner(m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y, centring, r_start_x, r_start_y);
    TQRectangle t_new = TQRectangleOffset(TQRectangleFromCorners(r_start_x, r_start_y, m_pointer_x, m_pointer_y),
                                          int16_t(-m_origin_x), int16_t(-m_origin_y));
    // The union takes in the previous box as well, so a shape that shrinks leaves no remains. It
    // has to be formed before m_shape is replaced.
    TQRectangle t_area = Grow(TQRectangleUnion(m_shape, t_new), g_paint.line_size / 2 + 1);
    t_area.width = uint16_t(t_area.width + 1);
    t_area.height = uint16_t(t_area.height + 1);
    m_shape = t_new;
    restoreFromBacking(t_area);
    return toCard(t_area);
}

// Redraws the shape of the current tool from the anchor to the pointer, over canvas restored from
// the backing. It serves the first press, each move and the final drawing alike; "centring"
// matters just for lines and polygon segments.
TQRectangle TQImageRepEditable::shapeStep(bool centring)
{
    uint32_t t_tool = tool();
    int16_t t_start_x = m_anchor_x, t_start_y = m_anchor_y;
    TQRectangle t_area;
    if (t_tool == kTQToolCodeRegularPolygon)
    {
        (void)Snapped(m_pointer_x, m_pointer_y);
        // Fewer than three sides would enclose nothing, so 3 is the least.
        uint16_t t_sides = std::max<uint16_t>(g_paint.poly_sides, 3);
        TQGPoint *t_points = nullptr;
        if (!TQMemoryAllocate(sizeof(TQGPoint) * t_sides, t_points))
            return TQRectangle{0, 0, 0, 0};
        int32_t t_cx = m_anchor_x - m_origin_x, t_cy = m_anchor_y - m_origin_y;
        double t_dx = double(m_pointer_x) - m_anchor_x, t_dy = double(m_pointer_y) - m_anchor_y;
        double t_radius = std::sqrt(t_dx * t_dx + t_dy * t_dy);
        // Before the pointer has moved there is no direction, and the angle is taken as 0.
        double t_angle = t_dx == 0 && t_dy == 0 ? 0 : std::atan2(t_dy, t_dx);
        if ((g_modifier_state & kModifierShift) != 0)
        {
            t_angle = SnappedAngle(t_angle);
            // With shift, the first corner is worked out from the snapped angle; without it, the
            // first corner sits exactly under the pointer.
            t_points[0] = TQGPoint{float(t_cx + int16_t(t_radius * std::cos(t_angle))),
                                   float(t_cy + int16_t(t_radius * std::sin(t_angle)))};
        }
        else
            t_points[0] = TQGPoint{float(m_pointer_x - m_origin_x), float(m_pointer_y - m_origin_y)};
        int32_t t_left = int32_t(t_points[0].x), t_right = t_left, t_top = int32_t(t_points[0].y), t_bottom = t_top;
        for (uint16_t i = 1; i < t_sides; i++)
        {
            // The corners lie at equal angles round the anchor. Four sides with the pointer 10 to
            // the right give offsets (10, 0), (0, 10), (-10, 0) and (0, -10).
            double t_a = t_angle + i * 2 * M_PI / t_sides;
            t_points[i] = TQGPoint{float(t_cx + int16_t(t_radius * std::cos(t_a))),
                                   float(t_cy + int16_t(t_radius * std::sin(t_a)))};
            t_left = std::min(t_left, int32_t(t_points[i].x));
            t_right = std::max(t_right, int32_t(t_points[i].x));
            t_top = std::min(t_top, int32_t(t_points[i].y));
            t_bottom = std::max(t_bottom, int32_t(t_points[i].y));
        }
        TQRectangle t_bounds = TQRectangleFromCorners(int16_t(t_left), int16_t(t_top), int16_t(t_right),
                                                      int16_t(t_bottom));
        t_area = Grow(TQRectangleUnion(m_shape, t_bounds), g_paint.line_size / 2 + 1);
        m_shape = t_bounds;
        restoreFromBacking(t_area);
        {
            PaintStep t_step(m_canvas, m_erasing);
            TQGContext *t_context = t_step.context();
            if (t_context != nullptr)
            {
                // Moved to pixel centres only now, after the bounds were taken from the
                // whole-pixel positions.
                for (uint16_t i = 0; i < t_sides; i++)
                    t_points[i] = TQGPoint{t_points[i].x + 0.5f, t_points[i].y + 0.5f};
                // The fill comes first so that the outline lies on top of it.
                if (g_paint.filled)
                {
                    TQGContextBeginPath(t_context);
                    (void)TQGContextAddPolygon(t_context, t_points, t_sides);
                    t_step.setFillPaint();
                    (void)TQGContextFill(t_context);
                }
                if (g_paint.line_size != 0)
                {
                    TQGContextBeginPath(t_context);
                    (void)TQGContextAddPolygon(t_context, t_points, t_sides);
                    t_step.setStrokeStyle();
                    t_step.setStrokePaint();
                    (void)TQGContextStroke(t_context);
                }
            }
        }
        TQMemoryDeallocate(t_points);
        canvasChanged();
        return toCard(t_area);
    }

    bool t_line = t_tool == kTQToolCodeLine || t_tool == kTQToolCodePolygon;
    // Closed shapes always allow centring; a line or polygon segment follows the caller. The
    // returned area is already in card coordinates.
    t_area = constrainShape(t_line, t_line ? centring : true, t_start_x, t_start_y);
    PaintStep t_step(m_canvas, m_erasing);
    TQGContext *t_context = t_step.context();
    if (t_context == nullptr)
        return t_area;
    if (t_line)
    {
        TQGContextBeginPath(t_context);
        (void)TQGContextMoveTo(t_context, Centre(t_start_x - m_origin_x, t_start_y - m_origin_y));
        (void)TQGContextLineTo(t_context, Centre(m_pointer_x - m_origin_x, m_pointer_y - m_origin_y));
        t_step.setStrokeStyle();
        t_step.setStrokePaint();
        (void)TQGContextStroke(t_context);
        canvasChanged();
        return t_area;
    }
    // constrainShape has just set this to the new box in canvas coordinates.
    const TQRectangle &s = m_shape;
    // Fills cover the box; strokes run one half pixel inside its edges.
    auto t_add = [&](bool stroke) {
        // For a box from 0 to 10, the outline's path runs from 0.5 to 9.5, so a one-pixel line
        // covers 0 to 1 and 9 to 10 and stays inside the box.
        float t_inset = stroke ? 0.5f : 0.0f;
        TQGRectangle t_box{float(s.x) + t_inset, float(s.y) + t_inset, float(s.width) - 2 * t_inset,
                           float(s.height) - 2 * t_inset};
        TQGContextBeginPath(t_context);
        switch (t_tool)
        {
        case kTQToolCodeRectangle:
            (void)TQGContextAddRectangle(t_context, t_box);
            break;
        case kTQToolCodeRoundRect:
            (void)TQGContextAddRoundedRectangle(t_context, t_box,
                                                TQGSize{float(g_paint.round_radius), float(g_paint.round_radius)});
            break;
        default:
        {
            TQGPoint t_centre{t_box.x + t_box.width / 2, t_box.y + t_box.height / 2};
            TQGSize t_radii{t_box.width / 2, t_box.height / 2};
            // An arc of 360, or a non-zero multiple of it, is a whole ellipse, drawn without the
            // sector's lines to the centre. An arc of 90 starting at 0 becomes the sector from 270
            // to 360.
            if (g_paint.arc_angle != 0 && g_paint.arc_angle % 360 == 0)
                (void)TQGContextAddEllipse(t_context, t_centre, t_radii, 0);
            else
                (void)TQGContextAddSector(t_context, t_centre, t_radii, 0,
                                          float(360 - int32_t(g_paint.arc_angle) - int32_t(g_paint.start_angle)),
                                          float(360 - int32_t(g_paint.start_angle)));
            break;
        }
        }
    };
    if (g_paint.filled)
    {
        t_add(false);
        t_step.setFillPaint();
        (void)TQGContextFill(t_context);
    }
    // With a line size of 0 the shape has no outline, only its fill if that is on.
    if (g_paint.line_size != 0)
    {
        t_add(true);
        t_step.setStrokeStyle();
        t_step.setStrokePaint();
        (void)TQGContextStroke(t_context);
    }
    canvasChanged();
    return t_area;
}

// ---- select ----

void TQImageRepEditable::selectPress()
{
    // A press inside the selection picks it up. A press outside puts it down and then either
    // returns to the saved tool or starts a new selection.
    if (hasSelection())
    {
        if (TQRectangleContainsPoint(toCard(m_selection), m_pointer_x, m_pointer_y))
        {
            (void)Snapped(m_pointer_x, m_pointer_y);
            m_anchor_x = m_pointer_x;
            m_anchor_y = m_pointer_y;
            pickUpSelection((g_modifier_state & kModifierControl) != 0);
            redraw(toCard(m_selection));
            return;
        }
        // Read before endSelection runs, so that the decision below rests on the value at the time
        // of the press. A saved tool is made current again, and this press starts no new
        // selection.
        uint32_t t_saved = g_paint_saved_tool;
        endSelection();
        if (t_saved != 0)
        {
            g_tool = t_saved;
            return;
        }
    }
    (void)Snapped(m_pointer_x, m_pointer_y);
    m_anchor_x = m_pointer_x;
    m_anchor_y = m_pointer_y;
    // A new selection begins as one pixel, moved to the nearest place inside the canvas when the
    // press was outside it.
    m_selection = TQRectangleMoveInside(
        TQRectangleMake(int16_t(m_pointer_x - m_origin_x), int16_t(m_pointer_y - m_origin_y), 1, 1), 0, 0,
        uint16_t(m_canvas->width), uint16_t(m_canvas->height));
    m_state |= kTQEditableSelection | kTQEditableTracking;
    if (m_image != nullptr)
    {
        m_image->setState(true, kTQImageStateSelection);
        // Records this image as the one with the selection, so that a select gesture in another
        // image can have it put down first.
        TQImageHandleAssign(g_selected_image, m_image->getHandle());
        startAntsTimer(g_movespeed);
    }
}

void TQImageRepEditable::selectMove()
{
    (void)Snapped(m_pointer_x, m_pointer_y);
    TQRectangle t_old = m_selection;
    if ((m_state & kTQEditableDragging) != 0)
    {
        TQRectangle t_moved = TQRectangleOffset(m_selection, int16_t(m_pointer_x - m_anchor_x),
                                                int16_t(m_pointer_y - m_anchor_y));
        m_selection =
            TQRectangleMoveInside(t_moved, 0, 0, uint16_t(m_canvas->width), uint16_t(m_canvas->height));
        // The anchor advances by the distance the selection really moved. If the pointer goes 20
        // to the right but the edge allows 5, the anchor moves 5, and the pointer must come back
        // the other 15 before the selection leaves the edge.
        m_anchor_x = int16_t(m_anchor_x + (m_selection.x - t_old.x));
        m_anchor_y = int16_t(m_anchor_y + (m_selection.y - t_old.y));
    }
    else
    {
        // While a selection is being drawn, shift makes it square and "centered" grows it round
        // the anchor. Clipping comes last, so a square reaching past the canvas is cut and need
        // not stay square.
        if ((g_modifier_state & kModifierShift) != 0)
            SquareUp(m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y);
        int16_t t_start_x, t_start_y;
        StartCorner(m_anchor_x, m_anchor_y, m_pointer_x, m_pointer_y, true, t_start_x, t_start_y);
        m_selection = TQRectangleIntersect(
            TQRectangleOffset(TQRectangleFromCorners(t_start_x, t_start_y, m_pointer_x, m_pointer_y),
                              int16_t(-m_origin_x), int16_t(-m_origin_y)),
            TQRectangleMake(0, 0, uint16_t(m_canvas->width), uint16_t(m_canvas->height)));
    }
    // Covers the old and the new place with one more pixel on each side, so that the outline of
    // the previous selection is redrawn as well.
    redraw(TQRectangleInset(toCard(TQRectangleUnion(t_old, m_selection)), -1));
}
