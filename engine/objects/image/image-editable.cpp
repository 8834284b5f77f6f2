// The editable representation: its frames, the selection that lifts off the
// canvas, the one undo level and the canvas-wide operations.
#include "engine/objects/image/image-editable.h"

#include "engine/objects/image/formats/image-transform.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "graphics/context.h"

#include <algorithm>
#include <new>

// Keeps the pixels of an image under edit and the rectangle selected on them. Selected pixels are
// lifted from the canvas into a floating bitmap, changed or moved there, and composited back by
// stamping, which ending the selection also does. Selection rectangles are in canvas coordinates
// and gain the origin when something is redrawn on the card. Redraws go through the owning image,
// which may have been detached. The undo copy is taken from the canvas as it stands, so a step
// that wants undo has to record before it draws.
TQObjectHandle *g_selected_image = nullptr;
TQObjectHandle *g_edited_image = nullptr;
uint32_t g_paint_saved_tool = 0;
bool g_paint_scripted_drag = false;
int8_t g_marching_ants_phase = 0;

namespace
{

// "repeatrate" at start-up: the first tick of a selection made at once.
constexpr uint32_t kSelectAllTickDelay = 50;

// The alpha is scanned again first, because a stale hasTransparency flag would skip the
// multiplication and leave straight colours among premultiplied ones.
void Premultiply(TQImageBitmap *bitmap)
{
    TQImageBitmapCheckTransparency(bitmap);
    if (bitmap->hasTransparency)
        TQImageBitmapPremultiply(bitmap);
}

// Source-over of premultiplied pixels onto premultiplied pixels.
void Composite(TQImageBitmap *destination, const TQImageBitmap *source, int32_t x, int32_t y)
{
    TQGContext *t_context = nullptr;
    // The context draws straight into the destination's pixels, so nothing has to be copied back;
    // if it can't be created the destination stays as it was.
    if (!TQGContextCreateWithPixels(int32_t(destination->width), int32_t(destination->height),
                                    int32_t(destination->stride), destination->pixels, true, t_context))
        return;
    TQGRaster t_raster = TQImageBitmapGetRaster(source, true);
    (void)TQGContextDrawPixels(t_context, t_raster,
                               TQGRectangle{float(x), float(y), float(source->width), float(source->height)}, 0);
    TQGContextRelease(t_context);
}

}  // namespace

void TQImageHandleAssign(TQObjectHandle *&x_slot, TQObjectHandle *handle)
{
    // The new handle is retained before the old one is released, so assigning the handle the slot
    // already holds can't drop its last reference in between.
    TQObjectHandle *t_new = handle != nullptr ? handle->retain() : nullptr;
    if (x_slot != nullptr)
        x_slot->release();
    x_slot = t_new;
}

bool TQImageEditableSizeIsAcceptable(uint64_t width, uint64_t height)
{
    // Empty sides are refused, and both sides are bounded before the product is formed. Against
    // the byte budget, 8192 by 8192 needs 8192 * 8192 * 4 = 268435456 bytes, exactly 256 << 20,
    // and still fits; one more column doesn't.
    return width != 0 && height != 0 && width <= kTQImageMaximumSide && height <= kTQImageMaximumSide &&
           width * height * 4 <= kTQImageEditableByteBudget;
}

bool TQImageRepEditable::create(TQImage *image, const TQImageBitmap *bitmap, TQImageRepEditable *&r_rep)
{
    // The result is null on every failing path. The caller keeps its own bitmap, since the canvas
    // is a copy.
    r_rep = nullptr;
    if (bitmap == nullptr || !TQImageEditableSizeIsAcceptable(bitmap->width, bitmap->height))
        return false;
    TQImageRepEditable *t_rep = new (std::nothrow) TQImageRepEditable;
    if (t_rep == nullptr)
        return false;
    if (!TQImageBitmapCopy(bitmap, t_rep->m_canvas))
    {
        delete t_rep;
        return false;
    }
    // The image is a borrowed pointer, cleared by detachImage. The origin comes from its
    // rectangle, so canvas pixel 0, 0 lies on the image's top left corner.
    t_rep->m_image = image;
    TQRectangle t_rect = image->getRect();
    t_rep->m_origin_x = t_rect.x;
    t_rep->m_origin_y = t_rect.y;
    t_rep->m_width = uint16_t(bitmap->width);
    t_rep->m_height = uint16_t(bitmap->height);
    r_rep = t_rep;
    return true;
}

TQImageRepEditable::~TQImageRepEditable()
{
    TQImageBitmapDestroy(m_canvas);
    TQImageBitmapDestroy(m_lent);
    TQImageBitmapDestroy(m_floating);
    TQImageBitmapDestroy(m_undo);
    TQImageBitmapDestroy(m_backing);
    freeMask();
    TQMemoryDeallocate(m_points);
}

// ---- frames ----

bool TQImageRepEditable::getFrameDuration(uint32_t index, uint32_t &r_duration)
{
    r_duration = 0;
    return index == 0;
}

bool TQImageRepEditable::lockBitmapFrame(uint32_t index, float, TQImageBitmap *&r_bitmap)
{
    r_bitmap = nullptr;
    // One loan at a time: a second lock fails until the first bitmap is handed back. The borrower
    // gets a copy, so what it writes doesn't reach the canvas.
    if (index != 0 || m_lent != nullptr || !TQImageBitmapCopy(m_canvas, m_lent))
        return false;
    // The canvas is premultiplied but borrowers receive straight colours; an opaque copy needs no
    // conversion.
    if (m_lent->hasTransparency)
        TQImageBitmapUnpremultiply(m_lent);
    // The loan counts as a reference, so the representation outlives its replacement in the image
    // until the matching unlock.
    m_reference_count++;
    r_bitmap = m_lent;
    return true;
}

void TQImageRepEditable::unlockBitmapFrame(uint32_t index, TQImageBitmap *bitmap)
{
    // A bitmap that isn't the one on loan is ignored, which keeps the reference count in step with
    // the locks.
    if (index != 0 || bitmap == nullptr || bitmap != m_lent)
        return;
    TQImageBitmapDestroy(m_lent);
    m_lent = nullptr;
    // This comes last because the reference given up may be the final one; no member may be
    // touched after it.
    TQImageRepRelease(this);
}

bool TQImageRepEditable::lockImageFrame(uint32_t index, float, TQImageFrame &r_frame)
{
    r_frame = TQImageFrame{nullptr, 1.0f, 1.0f};
    // The frame wraps the canvas pixels without copying them, so it must be unlocked before the
    // canvas is replaced or destroyed.
    if (index != 0 || !TQGImageCreateWithRasterNoCopy(TQImageBitmapGetRaster(m_canvas, true), r_frame.image))
        return false;
    m_reference_count++;
    return true;
}

void TQImageRepEditable::unlockImageFrame(uint32_t index, TQImageFrame &frame)
{
    if (index != 0 || frame.image == nullptr)
        return;
    TQGImageRelease(frame.image);
    frame.image = nullptr;
    TQImageRepRelease(this);
}

bool TQImageRepEditable::getGeometry(uint32_t &r_width, uint32_t &r_height)
{
    r_width = m_canvas->width;
    r_height = m_canvas->height;
    return true;
}

bool TQImageRepEditable::getMetadata(TQImageMetadata &r_metadata)
{
    r_metadata = m_metadata;
    return true;
}

// ---- helpers ----

uint32_t TQImageRepEditable::tool() const
{
    return g_tool;
}

TQRectangle TQImageRepEditable::toCard(const TQRectangle &rect) const
{
    // With the origin at 100, 50, a selection at 10, 5 on the canvas lies at 110, 55 on the card.
    return TQRectangleOffset(rect, m_origin_x, m_origin_y);
}

void TQImageRepEditable::redraw(const TQRectangle &card_rect)
{
    if (m_image != nullptr && card_rect.width != 0 && card_rect.height != 0)
        m_image->redrawRect(card_rect);
}

void TQImageRepEditable::redrawAll()
{
    redraw(TQRectangleMake(m_origin_x, m_origin_y, uint16_t(m_canvas->width), uint16_t(m_canvas->height)));
}

void TQImageRepEditable::canvasChanged()
{
    m_state |= kTQEditableChanged;
}

// A lent copy is the borrower's own pixels: it may stay out meanwhile.
void TQImageRepEditable::replaceCanvas(TQImageBitmap *canvas)
{
    // Takes ownership of the new canvas, which must not be the current one. The undo copy isn't
    // touched: if the size changes, swapUndo refuses it from then on.
    TQImageBitmapDestroy(m_canvas);
    m_canvas = canvas;
    m_width = uint16_t(canvas->width);
    m_height = uint16_t(canvas->height);
}

void TQImageRepEditable::forceSelectTool()
{
    // The tool is saved just when it really changes, so a second call doesn't overwrite the saved
    // tool with the select tool.
    if (g_tool != kTQToolCodeSelect)
    {
        g_paint_saved_tool = g_tool;
        g_tool = kTQToolCodeSelect;
    }
}

void TQImageRepEditable::startAntsTimer(uint32_t delay)
{
    // The message comes back to TQImage::editingTimer, which arms the next tick itself while a
    // selection exists.
    if (m_image != nullptr && g_ui_driver != nullptr && m_image->getHandle() != nullptr)
        (void)g_ui_driver->addTimer(m_image->getHandle(), TQNAME("internal"), delay);
}

// ---- undo ----

void TQImageRepEditable::recordUndoStep()
{
    // The old records go and the new one is entered before the canvas is copied, because
    // TQImage::freeUndo answers the loss of a paint record with dropUndo, which would discard a
    // copy made earlier.
    g_undo_list.clear();
    if (m_image != nullptr)
    {
        TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord;
        if (t_record != nullptr)
        {
            t_record->kind = kTQUndoPaint;
            // While the flag is up isLocked() reports true, so the representation counts as locked
            // for the length of the recordAction call.
            m_recording_undo = true;
            g_undo_list.recordAction(m_image, t_record);
            m_recording_undo = false;
        }
    }
    TQImageBitmapDestroy(m_undo);
    m_undo = nullptr;
    // Without memory there is simply no step to go back to, and swapUndo returns false.
    if (!TQImageBitmapCopy(m_canvas, m_undo))
        m_undo = nullptr;
}

bool TQImageRepEditable::swapUndo()
{
    // Nothing is swapped during a tracked gesture, nor when the sizes differ, since the image's
    // rectangle would no longer match the canvas.
    if ((m_state & kTQEditableTracking) != 0 || m_undo == nullptr || m_undo->width != m_canvas->width ||
        m_undo->height != m_canvas->height)
        return false;
    // Exchanging the two bitmaps keeps the present state as the next undo copy, so undoing twice
    // brings the change back.
    std::swap(m_undo, m_canvas);
    canvasChanged();
    redrawAll();
    return true;
}

void TQImageRepEditable::dropUndo()
{
    TQImageBitmapDestroy(m_undo);
    m_undo = nullptr;
}

// ---- selection ----

bool TQImageRepEditable::copySelection(TQImageBitmap *&r_bitmap)
{
    r_bitmap = nullptr;
    // The floating bitmap comes first because the canvas beneath a lifted selection may have been
    // cleared. The caller owns the bitmap it receives.
    if ((m_state & kTQEditableFloating) != 0 && m_floating != nullptr)
        return TQImageBitmapCopy(m_floating, r_bitmap);
    if (hasSelection())
        return TQImageBitmapCopySubrect(m_canvas, m_selection, r_bitmap);
    return TQImageBitmapCopy(m_canvas, r_bitmap);
}

void TQImageRepEditable::clearSelection()
{
    bool t_floating = (m_state & kTQEditableFloating) != 0 && m_floating != nullptr;
    // Clearing a floating bitmap leaves the canvas pixels alone, and the undo copy holds nothing
    // but the canvas, so no step is recorded for it.
    if (!t_floating)
        recordUndoStep();
    if (t_floating)
    {
        TQImageBitmapClear(m_floating);
        m_floating->hasTransparency = true;
    }
    else if (hasSelection())
    {
        // Clearing part of the canvas needs a scan to learn its flags; the two full clears set
        // hasTransparency directly because the outcome is known.
        TQImageBitmapClearRect(m_canvas, m_selection);
        TQImageBitmapCheckTransparency(m_canvas);
    }
    else
    {
        TQImageBitmapClear(m_canvas);
        m_canvas->hasTransparency = true;
    }
    canvasChanged();
    if (hasSelection())
        redraw(toCard(m_selection));
    else
        redrawAll();
}

// The floating bitmap survives the stamp, so it can be stamped repeatedly while it is dragged;
// endSelection is what frees it.
void TQImageRepEditable::stampSelection()
{
    if (m_floating == nullptr)
        return;
    // An opaque canvas keeps its flags: what lands on it is clipped to it.
    bool t_transparent = m_canvas->hasTransparency, t_partial = m_canvas->hasPartialAlpha;
    Composite(m_canvas, m_floating, m_selection.x, m_selection.y);
    m_canvas->hasTransparency = t_transparent;
    m_canvas->hasPartialAlpha = t_partial;
    // Stamping can cover the last transparent pixels, so a canvas that was transparent is scanned
    // again.
    if (t_transparent)
        TQImageBitmapCheckTransparency(m_canvas);
    canvasChanged();
}

void TQImageRepEditable::pickUpSelection(bool copy)
{
    // The dragging bit is set even if the lift below fails for want of memory. A caller that needs
    // the outcome tests kTQEditableFloating, as rotateSelection does.
    m_state |= kTQEditableDragging;
    if ((m_state & kTQEditableFloating) != 0)
    {
        // A selection that already floats is not lifted again; asking for a copy leaves a print of
        // it on the canvas and the drag goes on.
        if (copy)
        {
            stampSelection();
            redraw(toCard(m_selection));
        }
        return;
    }
    TQImageBitmap *t_lifted = nullptr;
    if (!TQImageBitmapCopySubrect(m_canvas, m_selection, t_lifted))
        return;
    TQImageBitmapDestroy(m_floating);
    m_floating = t_lifted;
    TQImageBitmapCheckTransparency(m_floating);
    if (!copy)
    {
        // The hole is cut after the pixels have been copied out. With copy set the canvas keeps
        // them and the floating bitmap is a duplicate.
        TQImageBitmapClearRect(m_canvas, m_selection);
        TQImageBitmapCheckTransparency(m_canvas);
        canvasChanged();
    }
    m_state |= kTQEditableFloating;
}

void TQImageRepEditable::endSelection()
{
    if ((m_state & kTQEditableFloating) != 0)
    {
        // Floating pixels exist nowhere else, so they must reach the canvas before their bitmap is
        // destroyed.
        stampSelection();
        TQImageBitmapDestroy(m_floating);
        m_floating = nullptr;
    }
    bool t_had = hasSelection();
    m_state &= ~(kTQEditableFloating | kTQEditableSelection | kTQEditableDragging);
    if (m_image != nullptr)
        m_image->setState(false, kTQImageStateSelection);
    TQImageHandleAssign(g_selected_image, nullptr);
    // The rectangle outlives the cleared state bits and still tells where the selection was. It is
    // grown by one pixel to take in the outline.
    if (t_had)
        redraw(TQRectangleInset(toCard(m_selection), -1));
    g_paint_saved_tool = 0;
}

void TQImageRepEditable::selectAll()
{
    forceSelectTool();
    if (hasSelection())
    {
        // endSelection resets the saved tool to 0, so the value forceSelectTool just stored is
        // carried around the call.
        uint32_t t_saved = g_paint_saved_tool;
        endSelection();
        g_paint_saved_tool = t_saved;
    }
    m_state |= kTQEditableSelection | kTQEditableChanged;
    m_selection = TQRectangleMake(0, 0, uint16_t(m_canvas->width), uint16_t(m_canvas->height));
    if (m_image != nullptr)
    {
        m_image->setState(true, kTQImageStateSelection);
        TQImageHandleAssign(g_selected_image, m_image->getHandle());
        TQImageHandleAssign(g_edited_image, m_image->getHandle());
    }
    startAntsTimer(kSelectAllTickDelay);
    recordUndoStep();
    redrawAll();
}

void TQImageRepEditable::flipSelection(bool horizontal)
{
    // Exactly one axis is mirrored. Floating pixels are flipped in place; otherwise the selected
    // area, or the whole canvas, is copied out, flipped and written back to the same spot.
    if ((m_state & kTQEditableFloating) != 0 && m_floating != nullptr)
        TQImageBitmapFlip(m_floating, horizontal, !horizontal);
    else
    {
        TQImageBitmap *t_area = nullptr;
        TQRectangle t_rect = hasSelection() ? m_selection
                                            : TQRectangleMake(0, 0, uint16_t(m_canvas->width),
                                                              uint16_t(m_canvas->height));
        if (!TQImageBitmapCopySubrect(m_canvas, t_rect, t_area))
            return;
        TQImageBitmapFlip(t_area, horizontal, !horizontal);
        TQImageBitmapCopyRect(t_area, m_canvas, 0, 0, t_rect.x, t_rect.y, t_area->width, t_area->height);
        TQImageBitmapDestroy(t_area);
    }
    canvasChanged();
    redrawAll();
}

bool TQImageRepEditable::rotateSelection(int32_t angle)
{
    bool t_selection = hasSelection();
    if (t_selection && (m_state & kTQEditableFloating) == 0)
    {
        pickUpSelection(false);
        // Lifting marks a drag, but no pointer is moving anything here, so the bit is taken back.
        m_state &= ~kTQEditableDragging;
        if ((m_state & kTQEditableFloating) == 0)
            return false;
    }
    TQImageBitmap *t_source = t_selection ? m_floating : m_canvas;
    TQRectangle t_old = t_selection ? m_selection
                                    : TQRectangleMake(0, 0, uint16_t(m_canvas->width), uint16_t(m_canvas->height));
    bool t_smooth = m_image != nullptr && m_image->getResizeQuality() != 0;
    TQImageBitmap *t_turned = nullptr;
    if (!TQImageBitmapRotate(t_source, angle, t_smooth, 0, t_turned))
        return false;
    TQImageBitmapCheckTransparency(t_turned);
    // t_source is the live bitmap, not a copy, so it can be cleared only once the turned picture
    // exists.
    TQImageBitmapClear(t_source);
    t_source->hasTransparency = true;
    // Turning adds transparent corners; the bounds keep just the part with visible pixels. If
    // there is none, the cleared source is already the result.
    TQRectangle t_bounds = TQImageBitmapGetAlphaBounds(t_turned, 0);
    if (t_bounds.width == 0 || t_bounds.height == 0)
    {
        TQImageBitmapDestroy(t_turned);
        canvasChanged();
        redrawAll();
        return true;
    }
    bool t_locked = m_image != nullptr && (m_image->getFlags() & kTQControlFlagLockLocation) != 0;
    TQImageBitmap *t_target = nullptr;
    TQRectangle t_place;
    if (!t_selection && !t_locked)
    {
        // The image takes the turned picture's size about its centre.
        if (t_bounds.width != m_canvas->width || t_bounds.height != m_canvas->height)
        {
            TQImageBitmap *t_fresh = nullptr;
            if (!TQImageBitmapCreateCleared(t_bounds.width, t_bounds.height, t_fresh))
            {
                TQImageBitmapDestroy(t_turned);
                return false;
            }
            t_fresh->hasTransparency = true;
            // Half the difference in size moves the corner and so keeps the centre. A canvas 100
            // wide at x 20 that becomes 60 wide moves to 20 + (100 - 60) / 2 = 40, with the centre
            // still at 70. The signed casts matter when the picture grows.
            m_origin_x = int16_t(m_origin_x + (int32_t(m_canvas->width) - int32_t(t_bounds.width)) / 2);
            m_origin_y = int16_t(m_origin_y + (int32_t(m_canvas->height) - int32_t(t_bounds.height)) / 2);
            replaceCanvas(t_fresh);
            dropUndo();
        }
        t_target = m_canvas;
        t_place = TQRectangleMake(0, 0, t_bounds.width, t_bounds.height);
    }
    else
    {
        TQRectangle t_size = TQRectangleMake(0, 0, t_bounds.width, t_bounds.height);
        if (t_size.width > m_canvas->width)
        {
            // A picture too wide for the canvas loses both edges equally. With 120 columns from x
            // 5 on a canvas 100 wide, the source starts at 15 and 100 columns are taken.
            t_bounds.x = int16_t(t_bounds.x + (t_size.width - m_canvas->width) / 2);
            t_size.width = t_bounds.width = uint16_t(m_canvas->width);
        }
        if (t_size.height > m_canvas->height)
        {
            t_bounds.y = int16_t(t_bounds.y + (t_size.height - m_canvas->height) / 2);
            t_size.height = t_bounds.height = uint16_t(m_canvas->height);
        }
        // The turned part is centred on its old place and then pushed inside the canvas; the
        // clamping above made sure that it fits.
        t_place = TQRectangleMoveInside(TQRectangleCenterSize(t_old, t_size), 0, 0, uint16_t(m_canvas->width),
                                        uint16_t(m_canvas->height));
        if (t_selection)
        {
            if (m_floating->width < t_place.width || m_floating->height < t_place.height ||
                m_floating->width != t_place.width || m_floating->height != t_place.height)
            {
                TQImageBitmap *t_fresh = nullptr;
                if (!TQImageBitmapCreateCleared(t_place.width, t_place.height, t_fresh))
                {
                    TQImageBitmapDestroy(t_turned);
                    return false;
                }
                // t_source pointed at this bitmap when there is a selection, so it must not be
                // used from here on.
                TQImageBitmapDestroy(m_floating);
                m_floating = t_fresh;
            }
            // The selection keeps the place on the canvas, while the pixels go to the floating
            // bitmap's own corner at 0, 0.
            m_selection = t_place;
            t_target = m_floating;
            t_place.x = t_place.y = 0;
        }
        else
            t_target = m_canvas;
    }
    TQImageBitmapCopyRect(t_turned, t_target, t_bounds.x, t_bounds.y, t_place.x, t_place.y, t_bounds.width,
                          t_bounds.height);
    TQImageBitmapDestroy(t_turned);
    TQImageBitmapCheckTransparency(t_target);
    if (t_target != m_canvas)
        TQImageBitmapCheckTransparency(m_canvas);
    canvasChanged();
    if (m_image != nullptr)
    {
        TQRectangle t_rect = TQRectangleMake(m_origin_x, m_origin_y, uint16_t(m_canvas->width),
                                             uint16_t(m_canvas->height));
        if (t_rect.x != m_image->getRect().x || t_rect.y != m_image->getRect().y ||
            t_rect.width != m_image->getRect().width || t_rect.height != m_image->getRect().height)
        {
            m_image->setRectAndRedraw(t_rect);
            // A change of size dropped the undo copy, so a new one is taken once the image has its
            // new rectangle.
            if (m_undo == nullptr)
                recordUndoStep();
        }
    }
    redrawAll();
    return true;
}

bool TQImageRepEditable::pasteBitmap(const TQImageBitmap *bitmap)
{
    TQImageBitmap *t_copy = nullptr;
    // The copy is made before the old selection or the tool is touched, so running out of memory
    // changes nothing.
    if (!TQImageBitmapCopy(bitmap, t_copy))
        return false;
    Premultiply(t_copy);
    forceSelectTool();
    TQRectangle t_area = TQRectangleMake(0, 0, uint16_t(m_canvas->width), uint16_t(m_canvas->height));
    if (hasSelection())
    {
        // An existing selection gives the place to centre on and is then stamped down, before its
        // floating bitmap is replaced.
        t_area = m_selection;
        uint32_t t_saved = g_paint_saved_tool;
        endSelection();
        g_paint_saved_tool = t_saved;
    }
    m_state |= kTQEditableSelection | kTQEditableFloating | kTQEditableChanged;
    m_selection = TQRectangleCenterSize(t_area, TQRectangleMake(0, 0, uint16_t(t_copy->width), uint16_t(t_copy->height)));
    TQImageBitmapDestroy(m_floating);
    m_floating = t_copy;
    if (m_image != nullptr)
    {
        m_image->setState(true, kTQImageStateSelection);
        TQImageHandleAssign(g_selected_image, m_image->getHandle());
    }
    // Both the area of the old selection and that of the pasted picture are repainted, as either
    // can reach beyond the other.
    redraw(TQRectangleUnion(toCard(t_area), toCard(m_selection)));
    return true;
}

void TQImageRepEditable::setOrigin(const TQRectangle &rect)
{
    m_origin_x = rect.x;
    m_origin_y = rect.y;
}

void TQImageRepEditable::trimToContent()
{
    TQRectangle t_bounds = m_canvas->hasTransparency
                               ? TQImageBitmapGetAlphaBounds(m_canvas, 0)
                               : TQRectangleMake(0, 0, uint16_t(m_canvas->width), uint16_t(m_canvas->height));
    // A canvas with nothing visible keeps its size, since trimming it would leave an empty image.
    if (t_bounds.width == 0 || t_bounds.height == 0)
        return;
    TQImageBitmap *t_trimmed = nullptr;
    if (!TQImageBitmapCopySubrect(m_canvas, t_bounds, t_trimmed))
        return;
    TQImageBitmapCheckTransparency(t_trimmed);
    replaceCanvas(t_trimmed);
    // The corner moves by the margin cut off, so the pixels stay put on the card: origin 40 with
    // content from column 12 gives 52.
    m_origin_x = int16_t(m_origin_x + t_bounds.x);
    m_origin_y = int16_t(m_origin_y + t_bounds.y);
    if (m_image != nullptr)
        m_image->setRectAndRedraw(TQRectangleMake(m_origin_x, m_origin_y, t_bounds.width, t_bounds.height));
}

void TQImageRepEditable::drawSelection(TQDrawContext *context)
{
    if (!hasSelection())
        return;
    TQRectangle t_rect = toCard(m_selection);
    if ((m_state & kTQEditableFloating) != 0 && m_floating != nullptr)
    {
        // Lifted pixels aren't in the canvas until they are stamped, so they are drawn here over
        // the image.
        TQImageDescriptor t_descriptor{};
        t_descriptor.transform = TQGAffineTransformMakeIdentity();
        if (TQImageBitmapCopyAsImage(m_floating, true, t_descriptor.image))
        {
            context->drawImage(t_descriptor, 0, 0, uint16_t(m_floating->width), uint16_t(m_floating->height),
                               t_rect.x, t_rect.y);
            TQGImageRelease(t_descriptor.image);
        }
    }
    if (g_paint_scripted_drag)
        return;
    static const uint8_t kDashes[2] = {4, 4};
    context->setLineAttributes(0, 2, 1, 2);
    context->setForeground(context->getBlack());
    context->setBackground(context->getWhite());
    // One dash and one gap make a period of 8 pixels, so a phase that runs from 0 to 7 and wraps
    // moves the outline without a jump.
    context->setDashes(uint16_t(uint8_t(g_marching_ants_phase)), kDashes, 2);
    context->drawRect(t_rect, false);
    // The line style is set back so that later drawing in the same context doesn't inherit the
    // dashes.
    context->setLineAttributes(0, 0, 1, 2);
}
