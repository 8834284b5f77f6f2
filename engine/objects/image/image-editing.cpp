// The image's side of painting: mouse handling per tool, turning the picture
// into a canvas and back, undo, the marching ants, and magnify mode with its
// "Magnify" palette.
#include "engine/objects/image/image-object.h"

#include "engine/objects/card/card.h"
#include "engine/objects/eps-palette-magnifier/magnifier.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/render/graphics-context.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/context.h"

#include <algorithm>

// Connects the image with the pointer, the timers and the magnifier. Presses with a paint tool go
// to the editable representation, which is made from the picture on demand and turned back into an
// ordinary bitmap when the image is to be moved or resized. Magnify mode belongs to one image at a
// time: a retained handle and an area in that image's coordinates are shared by the striped frame
// on the card and the enlarged view in the palette. The palette's control calls back through a
// table of functions that looks the image up anew. Two timer messages, one for the selection and
// one for the frame, re-arm themselves while their mode lasts.
uint16_t g_magnify_factor = 8;

namespace
{

constexpr uint32_t kModifierControl = 0x2;
// A bit in the image's own state, held together with kTQImageStateMagnify while the striped frame
// is dragged.
constexpr uint32_t kStateMagnifyDrag = 0x10000;
// Half the width of the striped frame around the magnified area.
constexpr int16_t kFrameWidth = 8;

// The handle is retained but its object may be gone, so it is read through MagnifiedImage() rather
// than directly.
TQObjectHandle *s_magnified = nullptr;
// The area is relative to the image's top left corner; the image's rectangle has to be added
// before anything is drawn or redrawn on the card.
TQRectangle s_area = {0, 0, 0, 0};
// The pointer's last place during a frame drag, in the same coordinates as the area.
int16_t s_drag_x = 0;
int16_t s_drag_y = 0;

bool InSet(uint32_t tool, std::initializer_list<uint32_t> set)
{
    return std::find(set.begin(), set.end(), tool) != set.end();
}

bool IsPaintTool(uint32_t tool)
{
    return InSet(tool, {2, 3, 5, 7, 12, 13, 14, 15, 17, 18, 19, 20, 24, 25, 26});
}

bool IsControlTool(uint32_t tool)
{
    return InSet(tool, {kTQToolBrowse, kTQToolCodeHelp, kTQToolCodeImage, kTQToolPointer});
}

bool TogglesMagnify(uint32_t tool)
{
    return InSet(tool, {kTQToolCodeBrush, kTQToolCodeEraser, kTQToolCodePencil, kTQToolCodeSpray});
}

bool PaintsInMagnifier(uint32_t tool)
{
    // For these tools a press in the magnifier may turn the picture into a canvas.
    return InSet(tool, {2, 3, 5, 7, 15, 17, 24, 25});
}

bool KeepsMagnify(uint32_t tool)
{
    // Once the current tool is outside this set, the next "internal2" tick ends magnify mode.
    return InSet(tool, {1, 2, 3, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26});
}

TQImage *MagnifiedImage()
{
    TQObject *t_object = s_magnified != nullptr ? s_magnified->get() : nullptr;
    // The type is tested before the cast, and a handle whose object has been deleted gives null.
    return t_object != nullptr && t_object->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(t_object)
                                                                             : nullptr;
}

TQStack *MagnifyPalette(TQImage *image)
{
    TQStack *t_stack = image->getStackObject();
    return t_stack != nullptr ? t_stack->findStackByName(TQSTR("Magnify")) : nullptr;
}

TQControl *CurrentMagnifier()
{
    TQObject *t_object = TQCurrentMagnifier != nullptr ? TQCurrentMagnifier->get() : nullptr;
    return t_object != nullptr && t_object->isControl() ? static_cast<TQControl *>(t_object) : nullptr;
}

// The frame area grown by the stripes, left rounded down and right up to a
// multiple of 8, relative to the image.
TQRectangle FrameArea(const TQRectangle &area)
{
    // For an area at x 13, 32 wide, the edges 5 and 53 become 0 and 56, so the width is 56.
    // Masking rounds a negative left edge away from zero, -3 to -8, which still covers it. Rows
    // aren't rounded.
    int32_t t_left = area.x - kFrameWidth, t_right = area.x + area.width + kFrameWidth;
    t_left &= ~7;
    t_right = (t_right + 7) & ~7;
    return TQRectangleMake(int16_t(t_left), int16_t(area.y - kFrameWidth), uint16_t(t_right - t_left),
                           uint16_t(area.height + 2 * kFrameWidth));
}

// Keeps the area inside the image, within the card, without resizing it.
TQRectangle KeepInside(TQImage *image, TQRectangle area)
{
    TQRectangle t_rect = image->getRect();
    TQRectangle t_bounds = TQRectangleMake(0, 0, t_rect.width, t_rect.height);
    TQStack *t_stack = image->getStackObject();
    if (t_stack != nullptr)
    {
        TQRectangle t_card = TQRectangleMake(0, 0, t_stack->getRect().width, t_stack->getRect().height);
        // The card is moved into the image's coordinates before the two are intersected. An image
        // 100 wide at x -20 on a card 400 wide sees the card from 20 to 420, so the area may lie
        // between 20 and 100.
        t_bounds = TQRectangleIntersect(t_bounds, TQRectangleOffset(t_card, int16_t(-t_rect.x), int16_t(-t_rect.y)));
    }
    return TQRectangleMoveInside(area, t_bounds.x, t_bounds.y, t_bounds.width, t_bounds.height);
}

// The image is looked up on each call because it may have been deleted since the last one; without
// it, the pointer entries answer false.
const TQMagnifierImageSeam kMagnifierSeam = {
    []() { return MagnifiedImage() != nullptr; },
    [](TQDrawContext *context, const TQRectangle &dirty) {
        if (TQImage *t_image = MagnifiedImage())
            t_image->drawMagnified(context, dirty);
    },
    [](int16_t x, int16_t y) {
        TQImage *t_image = MagnifiedImage();
        return t_image != nullptr && t_image->magnifierMouseMove(x, y);
    },
    [](uint16_t button) {
        TQImage *t_image = MagnifiedImage();
        return t_image != nullptr && t_image->magnifierMouseDown(button);
    },
    [](uint16_t button) {
        TQImage *t_image = MagnifiedImage();
        return t_image != nullptr && t_image->magnifierMouseUp(button);
    },
    [](uint16_t button) {
        TQImage *t_image = MagnifiedImage();
        return t_image != nullptr && t_image->magnifierDoubleDown(button);
    },
    [](uint16_t button) {
        TQImage *t_image = MagnifiedImage();
        return t_image != nullptr && t_image->magnifierDoubleUp(button);
    },
    []() {
        if (TQImage *t_image = MagnifiedImage())
            t_image->endMagnify(false);
    },
    nullptr,
};

}  // namespace

void TQImageEditingFinalize()
{
    // Assigning null releases the reference each slot holds and leaves the slot ready for use.
    TQImageHandleAssign(g_selected_image, nullptr);
    TQImageHandleAssign(g_edited_image, nullptr);
    TQImageHandleAssign(s_magnified, nullptr);
}

bool TQImagePickScreenColor(TQStack *stack, int16_t x, int16_t y, TQColor *r_color)
{
    int32_t t_x = x, t_y = y;
    if (stack != nullptr && stack->hasWindow())
    {
        t_x += stack->getRect().x;
        t_y += stack->getRect().y;
    }
    // A snapshot of a single pixel is taken in screen coordinates, hence the window's corner added
    // above.
    TQImageBitmap *t_bitmap =
        g_ui_driver != nullptr ? g_ui_driver->snapshot(TQRectangleMake(int16_t(t_x), int16_t(t_y), 1, 1), 0) : nullptr;
    TQColor t_color = {0, 0, 0};
    if (t_bitmap != nullptr)
    {
        uint32_t t_pixel = TQImageBitmapGetPixel(t_bitmap, 0, 0);
        // Multiplying by 257 spreads 8 bits over 16: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
        t_color = TQColor{uint16_t(((t_pixel >> 16) & 0xFF) * 257), uint16_t(((t_pixel >> 8) & 0xFF) * 257),
                          uint16_t((t_pixel & 0xFF) * 257)};
        TQImageBitmapDestroy(t_bitmap);
    }
    // With r_color given the paint settings stay untouched, and the colour reported is black when
    // there was no snapshot.
    if (r_color != nullptr)
    {
        *r_color = t_color;
        return t_bitmap != nullptr;
    }
    if (t_bitmap == nullptr)
        return false;
    // Control picks the brush's colour, else the pen's; a pattern gives way.
    bool t_brush = (g_modifier_state & kModifierControl) != 0;
    // The references choose brush or pen once, so the steps below serve both.
    TQColor &x_slot = t_brush ? g_paint.brush_color : g_paint.pen_color;
    TQStringRef &x_name = t_brush ? g_paint.brush_color_name : g_paint.pen_color_name;
    TQPattern *&x_pattern = t_brush ? g_paint.brush_pattern : g_paint.pen_pattern;
    x_slot = t_color;
    // The stored name belonged to the previous colour and would no longer match the picked one.
    TQValueRelease(x_name);
    x_name = nullptr;
    if (x_pattern != nullptr)
    {
        TQObject::releasePattern(x_pattern);
        (t_brush ? g_paint.brush_pattern_id : g_paint.pen_pattern_id) = kTQPaintNoPattern;
    }
    return true;
}

// ---- the canvas ----

TQImageRepEditable *TQImage::getEditable() const
{
    // Null means there is no canvas, either because the image has no picture or because it is held
    // in another representation.
    return m_rep != nullptr && m_rep->getType() == kTQImageRepEditable ? static_cast<TQImageRepEditable *>(m_rep)
                                                                       : nullptr;
}

bool TQImage::makeEditable()
{
    // A picture that refers to a file can't be painted on. An image that already has its canvas
    // succeeds without being converted again.
    if ((getFlags() & kTQImageFlagFileReference) != 0)
        return false;
    if (isEditable())
        return true;
    TQRectangle t_rect = getRect();
    // Sized in 64 bits before anything is allocated.
    if (!TQImageEditableSizeIsAcceptable(t_rect.width, t_rect.height))
        return false;
    TQImageBitmap *t_bitmap = nullptr;
    if (m_rep != nullptr)
    {
        if (!copyRenderedBitmap(t_bitmap))
            return false;
        // TQImageRepEditable::create copies the pixels as they are, so they have to be
        // premultiplied by now.
        if (t_bitmap->hasTransparency)
            TQImageBitmapPremultiply(t_bitmap);
    }
    else
    {
        if (!TQImageBitmapCreateCleared(t_rect.width, t_rect.height, t_bitmap))
            return false;
        // An image without a picture starts as a fully transparent canvas, and the flag has to say
        // so for the paint code to keep the alpha.
        t_bitmap->hasTransparency = true;
    }
    TQImageRepEditable *t_rep = nullptr;
    bool t_ok = TQImageRepEditable::create(this, t_bitmap, t_rep);
    // The canvas is a copy, so the working bitmap is freed whether or not create succeeded.
    TQImageBitmapDestroy(t_bitmap);
    if (!t_ok)
        return false;
    // The old picture is replaced only now, so the failures above leave the image unchanged.
    setRepresentation(t_rep);
    setFlag(false, kTQImageFlagRepChangeMask | kTQImageFlagAngleStored);
    // The canvas came from the rendered picture, so a stored angle, flip or transform left in
    // place would be applied to it a second time.
    m_angle = 0;
    m_flip_bits = 0;
    m_has_transform = false;
    return true;
}

void TQImage::beginPaint(uint16_t button)
{
    if (!makeEditable())
        return;
    // A new canvas starts with its pointer at 0, 0, so it is told the current position before the
    // press; otherwise the stroke would begin in the wrong place.
    TQImageRepEditable *t_rep = getEditable();
    (void)t_rep->mouseMove(getLastMouseX(), getLastMouseY());
    (void)t_rep->mouseDown(button);
}

void TQImage::storeEditedBitmap()
{
    TQImageRepEditable *t_rep = getEditable();
    if (t_rep == nullptr)
        return;
    // The lock below copies the canvas alone, so floating pixels have to be stamped onto it first.
    if (t_rep->hasSelection())
        t_rep->endSelection();
    TQImageBitmap *t_bitmap = nullptr;
    if (!t_rep->lockBitmapFrame(0, 1.0f, t_bitmap))
        return;
    TQImageBitmap *t_copy = nullptr;
    // The lent bitmap must go back before the representation is replaced, so the pixels are copied
    // once more to outlast it.
    bool t_ok = TQImageBitmapCopy(t_bitmap, t_copy);
    t_rep->unlockBitmapFrame(0, t_bitmap);
    if (!t_ok)
        return;
    TQImageBitmapCheckTransparency(t_copy);
    // The metadata is taken out before setBitmap, which can release the representation that holds
    // it, and is then given to the new one.
    TQImageMetadata t_metadata = t_rep->m_metadata;
    // The representation is cut off from the image first, so letting it go can't cause a redraw or
    // a resize from within setBitmap.
    t_rep->detachImage();
    if (setBitmap(t_copy, false) && m_rep != nullptr)
        m_rep->m_metadata = t_metadata;
    else
        t_rep->cancelGesture();
    TQImageBitmapDestroy(t_copy);
    setState(false, kTQImageStateSelection);
}

void TQImageToolChanged(uint32_t tool)
{
    TQObject *t_selected = g_selected_image != nullptr ? g_selected_image->get() : nullptr;
    // A selection lasts only as long as the select tool: choosing another tool stamps it down. The
    // handle may be dangling, so the object and its type are checked first.
    if (tool != kTQToolCodeSelect && t_selected != nullptr && t_selected->getType() == kTQObjectTypeImage)
        static_cast<TQImage *>(t_selected)->commitFloatingSelection();
    TQImageHandleAssign(g_edited_image, nullptr);
}

void TQImage::commitFloatingSelection()
{
    if (TQImageRepEditable *t_rep = getEditable())
        t_rep->endSelection();
}

void TQImage::cancelPaintGesture()
{
    if (TQImageRepEditable *t_rep = getEditable())
        t_rep->cancelGesture();
}

void TQImage::setRectAndRedraw(const TQRectangle &rect)
{
    // The old rectangle is kept so that the layer can also repaint the place the image leaves. An
    // image that isn't open just takes the new one.
    TQRectangle t_old = getRect();
    setRect(rect);
    if (getOpenCount() != 0)
        layerChangeEffectiveRect(t_old, true);
}

void TQImage::redrawRect(const TQRectangle &rect)
{
    if (getOpenCount() != 0)
        layerRedrawRect(rect);
    // The rectangle arrives in card coordinates, while redrawMagnified expects them relative to
    // the image.
    if ((getState() & kTQImageStateMagnify) != 0)
        redrawMagnified(TQRectangleOffset(rect, int16_t(-getRect().x), int16_t(-getRect().y)));
}

void TQImage::select()
{
    TQControl::select();
    // The magnifier shows the card as drawn, so a change in how the image looks when selected has
    // to be repainted there too.
    if ((getState() & kTQImageStateMagnify) != 0)
        redrawMagnified(TQRectangleMake(0, 0, getRect().width, getRect().height));
}

void TQImage::deselect()
{
    TQControl::deselect();
    if ((getState() & kTQImageStateMagnify) != 0)
        redrawMagnified(TQRectangleMake(0, 0, getRect().width, getRect().height));
}

void TQImage::undo(TQUndoRecord *record)
{
    if (record->kind != kTQUndoPaint)
        return TQControl::undo(record);
    // The record holds no pixels; the saved canvas lives in the representation. Without a canvas
    // there is nothing to swap.
    if (TQImageRepEditable *t_rep = getEditable())
        (void)t_rep->swapUndo();
}

void TQImage::freeUndo(TQUndoRecord *record)
{
    if (record->kind != kTQUndoPaint)
        return TQControl::freeUndo(record);
    // When the list lets the record go, the saved canvas is of no further use and its memory is
    // returned.
    if (TQImageRepEditable *t_rep = getEditable())
        t_rep->dropUndo();
}

// ---- the mouse ----

bool TQImage::mouseDown(uint16_t button)
{
    // A second button is refused while the first is still down, so a gesture keeps the button that
    // began it.
    if ((getState() & kTQControlStatePressed) != 0)
        return false;
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQControl::mouseDown(button);
    // Set before the tool is examined, because mouseUp ignores a release without it.
    setState(true, kTQControlStatePressed);
    if (button == 2)
    {
        (void)TQObjectSendMessageWithString(this, kTQMouseDownName, TQSTR("2"));
        return true;
    }
    if (button != 1 && button != 3)
        return true;
    uint32_t t_tool = getStackTool();
    switch (t_tool)
    {
    case kTQToolBrowse:
        (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
        return true;
    case kTQToolCodeHelp:
        return true;
    case kTQToolCodeImage:
    case kTQToolPointer:
        if (button != 1)
        {
            (void)TQObjectSendMessageWithInteger(this, kTQMouseDownName, button);
            return true;
        }
        // Magnify mode ends and the canvas becomes an ordinary bitmap before the drag starts, so
        // the drag moves or resizes the stored picture and not a live canvas.
        endMagnify(true);
        storeEditedBitmap();
        (void)startEditDrag(true);
        if ((getState() & kTQControlStateResizing) != 0 && (g_modifier_state & kModifierControl) != 0)
        {
            // Resizing with control held crops the picture instead of scaling it.
            setState(true, kTQImageStateResizeDrag);
            // The picture's size at the press is remembered, so mouseUp can tell a real resize
            // from a mere click.
            uint32_t t_width = 0, t_height = 0;
            getGeometry(t_width, t_height);
            m_drag_width = uint16_t(t_width);
            m_drag_height = uint16_t(t_height);
        }
        return true;
    default:
        break;
    }
    int16_t t_x = int16_t(getLastMouseX() - getRect().x), t_y = int16_t(getLastMouseY() - getRect().y);
    // A press on the stripes, but not on the area inside them, takes hold of the frame. For an
    // area from x 40 to 71 these are the columns 32 to 39 and 72 to 79; a press inside the area
    // goes on to paint.
    if ((getState() & kTQImageStateMagnify) != 0 && !TQRectangleContainsPoint(s_area, t_x, t_y) &&
        TQRectangleContainsPoint(TQRectangleInset(s_area, -kFrameWidth), t_x, t_y))
    {
        s_drag_x = t_x;
        s_drag_y = t_y;
        setState(true, kTQImageStateMagnify | kStateMagnifyDrag);
        redrawMagnified(FrameArea(s_area));
        if (getOpenCount() != 0)
            layerRedrawRect(TQRectangleOffset(FrameArea(s_area), getRect().x, getRect().y));
        return true;
    }
    // With control held these tools switch magnify mode on or off at the pointer instead of
    // painting.
    if (TogglesMagnify(t_tool) && (g_modifier_state & kModifierControl) != 0)
    {
        if ((getState() & kTQImageStateMagnify) != 0)
            endMagnify(true);
        else
            beginMagnify(t_x, t_y);
        return true;
    }
    TQImageRepEditable *t_rep = getEditable();
    // An existing canvas gets the press first. If there is none, or it declines, beginPaint makes
    // sure of a canvas and tries with the current pointer position.
    if (t_rep == nullptr || !t_rep->mouseDown(button))
        beginPaint(button);
    return true;
}

bool TQImage::mouseMove(int16_t x, int16_t y)
{
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQControl::mouseMove(x, y);
    uint32_t t_tool = getStackTool();
    if (!isShown() || ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse))
        return false;
    // Both bits are required, so a leftover drag bit can't move the frame after magnify mode has
    // ended.
    if ((getState() & (kTQImageStateMagnify | kStateMagnifyDrag)) == (kTQImageStateMagnify | kStateMagnifyDrag))
    {
        setLastMouse(x, y);
        int16_t t_x = int16_t(x - getRect().x), t_y = int16_t(y - getRect().y);
        TQRectangle t_old = s_area;
        // The area moves by the pointer's step since the last event and is then pushed back inside
        // the image and the card.
        s_area = KeepInside(this, TQRectangleOffset(s_area, int16_t(t_x - s_drag_x), int16_t(t_y - s_drag_y)));
        // The pointer is stored even when the frame was held at an edge, so the frame turns back
        // as soon as the pointer does.
        s_drag_x = t_x;
        s_drag_y = t_y;
        // Old and new frame are repainted together, which also wipes the stripes from the place
        // the frame left.
        TQRectangle t_changed = TQRectangleUnion(FrameArea(t_old), FrameArea(s_area));
        if (getOpenCount() != 0)
            layerRedrawRect(TQRectangleOffset(t_changed, getRect().x, getRect().y));
        if (TQControl *t_magnifier = CurrentMagnifier())
            t_magnifier->redrawIfOpenControl();
        return true;
    }
    // A gesture on the canvas sees the movement first and can take it, before the tool decides
    // about a mouseMove message.
    if (TQImageRepEditable *t_rep = getEditable())
    {
        setLastMouse(x, y);
        if (t_rep->mouseMove(x, y))
            return true;
    }
    if (IsPaintTool(t_tool))
    {
        setLastMouse(x, y);
        // For an image with a file name, or a pointer outside the image, no message is sent; the
        // movement still counts as handled while a button is held.
        if (!TQStringIsEmpty(getFileName()) || !TQRectangleContainsPoint(getRect(), x, y))
            return (getState() & kTQControlStatePressed) != 0;
        (void)TQObjectSendMessageWithTwoIntegers(this, kTQMouseMoveName, x, y);
        return true;
    }
    if (IsControlTool(t_tool))
        return TQControl::mouseMove(x, y);
    return false;
}

bool TQImage::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQControlStatePressed) == 0)
        return false;
    if ((getState() & kTQObjectStateMenuOpen) != 0)
        return TQControl::mouseUp(button, release);
    // Cleared before any of the early returns below, as otherwise the next press would be refused.
    setState(false, kTQControlStatePressed);
    if ((getState() & kTQControlStateGrabbed) != 0)
        return TQControl::mouseUp(button, release);
    if ((getState() & kStateMagnifyDrag) != 0)
    {
        setState(false, kStateMagnifyDrag);
        return true;
    }
    if (TQImageRepEditable *t_rep = getEditable())
        if (t_rep->mouseUp(button))
            return true;
    uint32_t t_tool = getStackTool();
    bool t_sent = false;
    switch (t_tool)
    {
    case kTQToolBrowse:
        // mouseUp is sent when the pointer is still over the image; otherwise control falls out of
        // the switch and mouseRelease is sent.
        if (!release && hitTest(TQRectangleMake(getLastMouseX(), getLastMouseY(), 1, 1)))
        {
            (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, button);
            return true;
        }
        break;
    case kTQToolCodeHelp:
        handleHelpKey();
        return true;
    case kTQToolCodeImage:
    case kTQToolPointer:
        if (button == 1)
        {
            if ((getState() & kTQImageStateResizeDrag) != 0)
            {
                uint32_t t_width = 0, t_height = 0;
                getGeometry(t_width, t_height);
                // The picture is cropped only if its size or the image's differs from that at the
                // press, so a click without dragging leaves the pixels alone.
                if (t_width != m_drag_width || t_height != m_drag_height ||
                    getRect().width != m_drag_width || getRect().height != m_drag_height)
                    (void)cropToShownPart();
            }
            // Cleared after the crop test has read it and before the drag ends.
            setState(false, kTQImageStateResizeDrag);
            endEditDrag(true, release);
            return true;
        }
        if (!release)
        {
            (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, button);
            return true;
        }
        break;
    // Releases with the remaining tools are swallowed without a message to scripts.
    default:
        return true;
    }
    if (!t_sent)
        (void)TQObjectSendMessageWithInteger(this, kTQMouseReleaseName, button);
    return true;
}

bool TQImage::mouseDoubleDown(uint16_t button)
{
    // The second press of a double click may close a polygon; in that case the usual handling must
    // not see it.
    if (TQImageRepEditable *t_rep = getEditable())
        if (t_rep->isEndingPolygon(button))
            return true;
    return TQControl::mouseDoubleDown(button);
}

bool TQImage::mouseDoubleUp(uint16_t button)
{
    if (TQImageRepEditable *t_rep = getEditable())
        if (t_rep->doubleClick(button))
            return true;
    return TQControl::mouseDoubleUp(button);
}

// ---- timers ----

bool TQImage::editingTimer(TQNameRef message)
{
    // True tells the caller the message was one of the two timers, even when nothing was left to
    // do.
    TQStringRef t_text = TQNameGetString(message);
    if (TQStringIsEqualToCString(t_text, "internal2", kTQStringCompareCaseless))
    {
        // Returning without arming another tick is what stops the timer once the mode has ended.
        if ((getState() & kTQImageStateMagnify) == 0)
            return true;
        if (getStackObject() == nullptr || !KeepsMagnify(getStackTool()))
        {
            endMagnify(true);
            return true;
        }
        TQImageRepEditable *t_rep = getEditable();
        // With a selection the "internal" timer already advances the shared phase; doing it here
        // as well would make the ants run faster.
        if (t_rep == nullptr || !t_rep->hasSelection())
            g_marching_ants_phase = int8_t((g_marching_ants_phase + 1) & 7);
        if (getOpenCount() != 0)
            layerRedrawRect(TQRectangleOffset(FrameArea(s_area), getRect().x, getRect().y));
        if (g_ui_driver != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), TQNAME("internal2"), g_movespeed);
        return true;
    }
    TQImageRepEditable *t_rep = getEditable();
    if (!TQStringIsEqualToCString(t_text, "internal", kTQStringCompareCaseless) || t_rep == nullptr)
        return false;
    // The selection is gone, so no further tick is asked for.
    if (!t_rep->hasSelection())
        return true;
    // The mask keeps the phase between 0 and 7: after 7 comes 8 & 7 = 0.
    g_marching_ants_phase = int8_t((g_marching_ants_phase + 1) & 7);
    redrawRect(TQRectangleInset(TQRectangleOffset(t_rep->getSelection(), getRect().x, getRect().y), -1));
    if (g_ui_driver != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), TQNAME("internal"), g_movespeed);
    return true;
}

// ---- the shown part ----

void TQImage::getDrawnPart(TQRectangle &r_destination, int32_t &r_source_x, int32_t &r_source_y) const
{
    r_destination = getRect();
    r_source_x = r_source_y = 0;
    uint32_t t_width = 0, t_height = 0;
    if (!getRepGeometry(t_width, t_height))
        return;
    constexpr uint32_t kRightAlign = 0x100, kBottomAlign = 0x400;
    // Handles one axis without scaling. A picture of 50 in an image of 80 covers 50, moved by 30
    // if aligned to the far edge. A picture of 80 in an image of 50 also covers 50, read from
    // offset 30 if aligned, otherwise from 0, which cuts off the far end.
    auto t_axis = [](uint32_t bitmap, int16_t &x_position, uint16_t &x_size, int32_t &r_offset, bool aligned) {
        if (bitmap == x_size)
            return;
        uint32_t t_size = x_size;
        x_size = uint16_t(std::min(bitmap, t_size));
        if (!aligned)
            return;
        if (bitmap < t_size)
            x_position = int16_t(x_position + int32_t(t_size - bitmap));
        else
            r_offset = int32_t(bitmap - t_size);
    };
    t_axis(t_width, r_destination.x, r_destination.width, r_source_x, (getState() & kRightAlign) != 0);
    t_axis(t_height, r_destination.y, r_destination.height, r_source_y, (getState() & kBottomAlign) != 0);
}

bool TQImage::cropToShownPart()
{
    // A vector picture has no pixels to crop, so it is left alone and counts as success.
    if (m_rep == nullptr || m_rep->getType() == kTQImageRepVector)
        return true;
    TQImageBitmap *t_frame = nullptr;
    if (!TQImageRepLockBitmapFrame(m_rep, uint32_t(m_current_frame), 1.0f, t_frame))
        return false;
    TQRectangle t_destination;
    int32_t t_sx = 0, t_sy = 0;
    getDrawnPart(t_destination, t_sx, t_sy);
    TQRectangle t_rect = getRect();
    TQImageBitmap *t_cropped = nullptr;
    // The new bitmap has the size of the image's rectangle, checked before allocation; where the
    // picture doesn't reach, it stays transparent.
    bool t_ok = TQImageEditableSizeIsAcceptable(t_rect.width, t_rect.height) &&
                TQImageBitmapCreateCleared(t_rect.width, t_rect.height, t_cropped);
    if (t_ok)
    {
        // getDrawnPart answers in card coordinates, so the image's corner is subtracted to get the
        // place within the new bitmap.
        TQImageBitmapCopyRect(t_frame, t_cropped, t_sx, t_sy, t_destination.x - t_rect.x, t_destination.y - t_rect.y,
                              t_destination.width, t_destination.height);
        TQImageBitmapCheckTransparency(t_cropped);
    }
    // The frame goes back before setBitmap, because m_rep may be another representation afterwards
    // and the unlock would then miss its lock.
    TQImageRepUnlockBitmapFrame(m_rep, uint32_t(m_current_frame), t_frame);
    if (t_ok)
        t_ok = setBitmap(t_cropped, false);
    TQImageBitmapDestroy(t_cropped);
    redrawIfOpenControl();
    return t_ok;
}

// ---- magnify ----

void TQImage::beginMagnify(int16_t x, int16_t y)
{
    // The callbacks are installed before the palette opens, so its control can draw and take input
    // from the start.
    TQMagnifierSetImageSeam(&kMagnifierSeam);
    TQStack *t_palette = MagnifyPalette(this);
    if (t_palette == nullptr)
        return;
    // The image magnified before gives up the mode but leaves the palette open, as it is used
    // again right away.
    if (TQImage *t_other = MagnifiedImage())
        t_other->endMagnify(false);
    if (getHandle() == nullptr)
        return;
    if (s_magnified != nullptr)
        s_magnified->release();
    s_magnified = getHandle()->retain();
    setState(true, kTQImageStateMagnify);

    // A factor of 0 would divide by zero below, so it counts as 1.
    uint32_t t_factor = std::max<uint16_t>(g_magnify_factor, 1);
    TQRectangle t_rect = getRect();
    // The view starts with at most 32 picture pixels a side. An image of 200 by 20 at factor 8
    // gives a palette of 256 by 160 and an area of 32 by 20.
    uint32_t t_width = std::min<uint32_t>(t_rect.width, 32) * t_factor;
    uint32_t t_height = std::min<uint32_t>(t_rect.height, 32) * t_factor;
    // The palette may grow until the whole image shows, capped at 65535 because the limits are
    // 16-bit.
    t_palette->setSizeLimits(1, 1, uint16_t(std::min<uint32_t>(t_rect.width * t_factor, 65535)),
                             uint16_t(std::min<uint32_t>(t_rect.height * t_factor, 65535)));
    TQRectangle t_palette_rect = t_palette->getRect();
    t_palette_rect.width = uint16_t(t_width);
    t_palette_rect.height = uint16_t(t_height);
    t_palette->setRect(t_palette_rect);

    uint16_t t_area_width = uint16_t(t_width / t_factor), t_area_height = uint16_t(t_height / t_factor);
    // The area is centred on the pointer and then moved, not shrunk, to stay within the image and
    // card.
    s_area = KeepInside(this, TQRectangleMake(int16_t(x - t_area_width / 2), int16_t(y - t_area_height / 2),
                                              t_area_width, t_area_height));
    TQStack *t_stack = getStackObject();
    (void)t_palette->openInMode(t_stack != nullptr ? t_stack->getRect() : t_palette_rect, kTQWindowModePalette, nullptr,
                                0, 0);
    if (g_ui_driver != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), TQNAME("internal2"), g_movespeed);
    redrawIfOpenControl();
}

void TQImage::endMagnify(bool close_palette)
{
    // Worked out before the handle is released, since MagnifiedImage() depends on it. An image
    // that is neither in the mode nor the magnified one returns at once, so calling twice does no
    // harm.
    bool t_mine = MagnifiedImage() == this;
    if ((getState() & kTQImageStateMagnify) == 0 && !t_mine)
        return;
    setState(false, kTQImageStateMagnify | kStateMagnifyDrag);
    redrawIfOpenControl();
    if (t_mine)
    {
        // The state bits and the handle are cleared before the palette closes, so a callback about
        // its closing finds no magnified image and doesn't come back here.
        s_magnified->release();
        s_magnified = nullptr;
    }
    // A tick still pending would otherwise reach the image after the mode is over.
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        g_ui_driver->cancelMessage(getHandle(), TQNAME("internal2"), nullptr);
    if (close_palette)
        if (TQStack *t_palette = MagnifyPalette(this))
            if (t_palette->getOpenCount() != 0)
                t_palette->close();
}

void TQImage::drawMagnifyFrame(TQDrawContext *context)
{
    if ((getState() & kTQImageStateMagnify) == 0)
        return;
    // The first outline runs one pixel outside the area, so the stripes don't cover the pixels
    // being magnified.
    TQRectangle t_outline = TQRectangleInset(TQRectangleOffset(s_area, getRect().x, getRect().y), -1);
    const TQColor t_first = context->getBlack(), t_second = context->getWhite();
    // Bit 1 of the sum picks the colour, which gives bands two pixels wide: at phase 0, n of 0 and
    // 1 are white, 2 and 3 black. As the phase grows the bands travel inwards.
    for (int32_t n = 0; n < kFrameWidth; n++)
    {
        // Outline n lies n pixels further out; its colour runs with the ants.
        context->setForeground(((n + g_marching_ants_phase) & 2) != 0 ? t_first : t_second);
        context->drawRect(TQRectangleInset(t_outline, int16_t(-n)), false);
    }
}

void TQImage::redrawMagnified(const TQRectangle &rect)
{
    TQControl *t_magnifier = CurrentMagnifier();
    if (t_magnifier == nullptr || t_magnifier->getOpenCount() == 0)
        return;
    int16_t t_factor = int16_t(std::max<uint16_t>(g_magnify_factor, 1));
    // Image coordinates become magnifier coordinates: with the area at 40, 20 and factor 8, the
    // pixel at 45, 30 turns into an 8 by 8 square at 40, 80 inside the control.
    TQRectangle t_shifted = TQRectangleOffset(rect, int16_t(-s_area.x), int16_t(-s_area.y));
    TQRectangle t_scaled = TQRectangleScale(t_shifted, t_factor);
    t_magnifier->layerRedrawRect(TQRectangleOffset(t_scaled, t_magnifier->getRect().x, t_magnifier->getRect().y));
}

void TQImage::drawMagnified(TQDrawContext *context, const TQRectangle &dirty)
{
    TQControl *t_magnifier = CurrentMagnifier();
    // Without a magnifier control there is nowhere to draw, so the mode ends itself; the palette
    // isn't asked to close.
    if (t_magnifier == nullptr)
        return endMagnify(false);
    if (s_area.width == 0 || s_area.height == 0)
        return;
    // The card's drawing of the area, enlarged pixel by pixel.
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreateCleared(s_area.width, s_area.height, t_bitmap))
        return;
    {
        TQRectangle t_card_area = TQRectangleOffset(s_area, getRect().x, getRect().y);
        // The context draws directly into the bitmap and lives in its own block, so it is gone
        // before the pixels are read for enlarging.
        TQGraphicsContext t_context(int32_t(t_bitmap->width), int32_t(t_bitmap->height), int32_t(t_bitmap->stride),
                                    t_bitmap->pixels, true);
        // Moving the origin puts the area's corner at pixel 0, 0 while the card goes on drawing in
        // card coordinates.
        t_context.setOrigin(int16_t(-t_card_area.x), int16_t(-t_card_area.y));
        t_context.clipToRect(t_card_area);
        TQObject *t_card = getStackCurrentCard();
        // Drawing the card brings in whatever else lies over or under the image; without a current
        // card the image is drawn alone.
        if (t_card != nullptr && t_card->getType() == kTQObjectTypeCard)
            static_cast<TQCard *>(t_card)->draw(&t_context, t_card_area);
        else
            draw(&t_context, t_card_area, false, false);
    }
    uint32_t t_factor = std::max<uint16_t>(g_magnify_factor, 1);
    uint32_t t_row_width = t_bitmap->width * t_factor;
    TQImageBitmap *t_band = nullptr;
    TQRectangle t_magnifier_rect = t_magnifier->getRect();
    // One band serves for all rows, so the enlarged view never exists in memory as a whole. An
    // area 32 wide at factor 8 needs a band of 256 by 8 pixels.
    if (TQImageBitmapCreate(t_row_width, t_factor, t_band))
    {
        t_band->hasTransparency = true;
        for (uint32_t y = 0; y < t_bitmap->height; y++)
        {
            int32_t t_top = t_magnifier_rect.y + int32_t(y * t_factor);
            // Bands entirely above or below the dirty rectangle are skipped before any pixels are
            // expanded.
            if (t_top + int32_t(t_factor) <= dirty.y || t_top >= dirty.y + int32_t(dirty.height))
                continue;
            const uint32_t *t_source = t_bitmap->pixels + size_t(y) * (t_bitmap->stride / 4);
            // The division repeats each source pixel: at factor 8, columns 0 to 7 take pixel 0 and
            // columns 8 to 15 take pixel 1.
            for (uint32_t x = 0; x < t_row_width; x++)
                t_band->pixels[x] = t_source[x / t_factor];
            // The first line of the band is complete by now and is copied to the others. Strides
            // are in bytes, hence the division by 4 for 32-bit pixels.
            for (uint32_t r = 1; r < t_factor; r++)
                std::copy(t_band->pixels, t_band->pixels + t_row_width, t_band->pixels + size_t(r) * (t_band->stride / 4));
            TQImageDescriptor t_descriptor{};
            t_descriptor.transform = TQGAffineTransformMakeIdentity();
            // The drawing uses a copy of the band, so the band can be overwritten for the next
            // row.
            if (TQImageBitmapCopyAsImage(t_band, true, t_descriptor.image))
            {
                context->drawImage(t_descriptor, 0, 0, uint16_t(t_row_width), uint16_t(t_factor),
                                   t_magnifier_rect.x, int16_t(t_top));
                TQGImageRelease(t_descriptor.image);
            }
        }
        TQImageBitmapDestroy(t_band);
    }
    TQImageBitmapDestroy(t_bitmap);
}

bool TQImage::magnifierMouseMove(int16_t x, int16_t y)
{
    int32_t t_factor = std::max<uint16_t>(g_magnify_factor, 1);
    // At factor 8, x 17 in the magnifier is picture column 2; with the area at 40 and the image at
    // 100 that is 142 on the card. The gesture thus works in the same coordinates as on the card
    // itself.
    int16_t t_x = int16_t(getRect().x + s_area.x + x / t_factor);
    int16_t t_y = int16_t(getRect().y + s_area.y + y / t_factor);
    setLastMouse(t_x, t_y);
    TQImageRepEditable *t_rep = getEditable();
    return t_rep != nullptr && t_rep->mouseMove(t_x, t_y);
}

bool TQImage::magnifierMouseDown(uint16_t button)
{
    if ((getState() & kTQControlStatePressed) != 0)
        return false;
    uint32_t t_tool = getStackTool();
    if (t_tool == kTQToolCodeDropper)
    {
        TQControl *t_magnifier = CurrentMagnifier();
        TQStack *t_palette = t_magnifier != nullptr ? t_magnifier->getStackObject() : nullptr;
        // The dropper reads the screen where the pointer is in the magnifier, so the palette's
        // stack and the control's own pointer position are used, not the image's.
        if (t_magnifier != nullptr)
            (void)TQImagePickScreenColor(t_palette, t_magnifier->getLastMouseX(), t_magnifier->getLastMouseY(),
                                         nullptr);
        TQObject *t_card = getStackCurrentCard();
        if (t_card != nullptr)
            (void)TQObjectSendMessage(t_card, TQNAME("colorChanged"), nullptr, true, false, false);
        return true;
    }
    // Control ends the mode for the other tools, and returning false leaves the press unhandled.
    if ((g_modifier_state & kModifierControl) != 0)
    {
        endMagnify(true);
        return false;
    }
    bool t_taken = false;
    // The test for the tool comes first, so pressing with one that doesn't paint here won't
    // convert the picture into a canvas.
    if (PaintsInMagnifier(t_tool) && makeEditable())
        t_taken = getEditable()->mouseDown(button);
    setState(true, kTQControlStatePressed);
    if (button == 2)
        return false;
    // A polygon is built from several clicks, so the palette's window grabs the pointer to keep
    // receiving it between them, even outside the window.
    if (t_tool == kTQToolCodePolygon && g_ui_driver != nullptr)
    {
        TQControl *t_magnifier = CurrentMagnifier();
        TQStack *t_palette = t_magnifier != nullptr ? t_magnifier->getStackObject() : nullptr;
        if (t_palette != nullptr && t_palette->hasWindow())
            g_ui_driver->grabPointer(t_palette->getWindow());
    }
    (void)t_taken;
    return true;
}

bool TQImage::magnifierMouseUp(uint16_t button)
{
    // Cleared whether or not a canvas exists, as otherwise the next press in the magnifier would
    // be refused.
    setState(false, kTQControlStatePressed);
    TQImageRepEditable *t_rep = getEditable();
    return t_rep != nullptr && t_rep->mouseUp(button);
}

bool TQImage::magnifierDoubleDown(uint16_t button)
{
    TQImageRepEditable *t_rep = getEditable();
    return t_rep != nullptr && t_rep->isEndingPolygon(button);
}

bool TQImage::magnifierDoubleUp(uint16_t button)
{
    TQImageRepEditable *t_rep = getEditable();
    return t_rep != nullptr && t_rep->doubleClick(button);
}
