// Images as cursors and as the paint tools' shapes.
#include "engine/objects/image/image-cursors.h"

#include "engine/objects/image/formats/image-palette.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/formats/image-transform.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/pattern.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/script/property-ids.h"

#include <algorithm>

namespace
{

// Holds one reference to its image, given up through ReleaseShape. The hot spot is the image's
// own, without the scaling and clamping that a cursor's hot spot goes through.
struct ToolShape
{
    TQGImageRef image = nullptr;
    int32_t hot_x = 0;
    int32_t hot_y = 0;
};

TQCursor *s_cursors[kTQImageCursorSlotCount] = {};
// Indexed by the first three cursor slots: brush 0, spray 1, eraser 2. The script and default
// slots have a cursor but no shape, hence the tests against kTQImageCursorEraser before this array
// is used.
ToolShape s_shapes[3];

// Tool codes are not slot numbers: the eraser is tool 7 but slot 2. TQImageToolShapeSlot
// translates between them.
constexpr uint32_t kToolBrush = 2;
constexpr uint32_t kToolEraser = 7;
constexpr uint32_t kToolSpray = 25;

// The slot ends up null in every case, so freeing it again does nothing.
void FreeCursor(uint32_t slot)
{
    if (s_cursors[slot] != nullptr && g_ui_driver != nullptr)
        g_ui_driver->freeCursor(s_cursors[slot]);
    s_cursors[slot] = nullptr;
}

void ReleaseShape(uint32_t slot)
{
    TQGImageRelease(s_shapes[slot].image);
    s_shapes[slot] = ToolShape();
}

// Leaves r_slot untouched for any other property, so callers must not read it after false.
bool SlotOfToolProperty(uint32_t property, TQImageCursorSlot &r_slot)
{
    switch (property)
    {
    case kTQPropertyBrush: r_slot = kTQImageCursorBrush; return true;
    case kTQPropertySpray: r_slot = kTQImageCursorSpray; return true;
    case kTQPropertyEraser: r_slot = kTQImageCursorEraser; return true;
    default: return false;
    }
}

// Colours of cursors that have none.
const TQColor kBlackAndWhite[2] = {{0, 0, 0}, {65535, 65535, 65535}};

// Swaps the caller's bitmap for a two-colour one. The old bitmap is destroyed only once the new
// one exists, so after a failure x_bitmap is still the original and still the caller's to destroy.
bool ToTwoColours(TQImageBitmap *&x_bitmap, bool black_and_white)
{
    TQColor t_optimal[2] = {};
    // With black_and_white the pair is fixed; otherwise the two colours are chosen from the
    // picture itself.
    const TQColor *t_palette = kBlackAndWhite;
    if (!black_and_white)
    {
        TQColor *t_colors = t_optimal;
        if (!TQImageBuildOptimalPalette(x_bitmap, 2, t_colors))
            return false;
        t_palette = t_optimal;
    }
    TQImageIndexed *t_raster = nullptr;
    TQImageBitmap *t_mapped = nullptr;
    bool t_ok = TQImageMapToPalette(x_bitmap, t_palette, 2, true, true, t_raster) &&
                TQImageIndexedToBitmap(t_raster, t_mapped);
    TQImageIndexedFree(t_raster);
    if (!t_ok)
        return false;
    TQImageBitmapDestroy(x_bitmap);
    x_bitmap = t_mapped;
    return true;
}

}  // namespace

TQCursor *TQImageCursorGet(uint32_t slot)
{
    // The table keeps ownership, so the pointer is good only until the slot is next set or freed.
    return slot < kTQImageCursorSlotCount ? s_cursors[slot] : nullptr;
}

void TQImageCursorsClearDefault()
{
    FreeCursor(kTQImageCursorDefault);
}

bool TQImageToolShapeSlot(uint32_t tool, TQImageCursorSlot &r_slot)
{
    switch (tool)
    {
    case kToolBrush: r_slot = kTQImageCursorBrush; return true;
    case kToolEraser: r_slot = kTQImageCursorEraser; return true;
    case kToolSpray: r_slot = kTQImageCursorSpray; return true;
    default: return false;
    }
}

TQGImageRef TQImageToolShapeGet(TQImageCursorSlot slot, int32_t &r_hot_x, int32_t &r_hot_y)
{
    // The hot spot outputs stay unset for a slot without a shape entry; an empty entry gives 0, 0
    // and null.
    if (slot > kTQImageCursorEraser)
        return nullptr;
    r_hot_x = s_shapes[slot].hot_x;
    r_hot_y = s_shapes[slot].hot_y;
    return s_shapes[slot].image;
}

void TQImageToolShapeSet(TQImageCursorSlot slot, TQGImageRef image, int32_t hot_x, int32_t hot_y)
{
    if (slot > kTQImageCursorEraser)
        return;
    // Retained before the old shape is released, so setting the image a slot already holds can't
    // destroy it in between.
    if (image != nullptr)
        TQGImageRetain(image);
    ReleaseShape(slot);
    s_shapes[slot] = ToolShape{image, hot_x, hot_y};
}

bool TQImageCursorPrepareBitmap(const TQImageBitmap *source, int32_t hot_x, int32_t hot_y,
                                const TQCursorLimits &limits, TQImageBitmap *&r_bitmap, int32_t &r_hot_x,
                                int32_t &r_hot_y)
{
    if (source == nullptr || source->width == 0 || source->height == 0)
        return false;
    TQImageBitmap *t_bitmap = nullptr;
    uint32_t t_largest = std::max(source->width, source->height);
    // A limit of 0 is raised to 1, which keeps the scaled sizes and the clamp ranges below valid.
    uint32_t t_limit = std::max<uint32_t>(limits.largest, 1);
    if (t_limit < t_largest)
    {
        // The longer side becomes the limit and the other follows in proportion: 64 by 16 with a
        // limit of 32 gives 32 by 8. A 100 by 1 picture would get height 0 (32 / 100), so 1 is the
        // floor. The 64-bit product can't overflow.
        uint32_t t_width = std::max<uint32_t>(uint32_t(uint64_t(source->width) * t_limit / t_largest), 1);
        uint32_t t_height = std::max<uint32_t>(uint32_t(uint64_t(source->height) * t_limit / t_largest), 1);
        if (!TQImageBitmapScale(source, t_width, t_height, kTQImageScaleNearestToo, t_bitmap))
            return false;
        // The hot spot shrinks by the same factor, so it stays on the same detail: 40 in a 64 wide
        // picture becomes 20 at a limit of 32.
        hot_x = int32_t(int64_t(t_limit) * hot_x / int64_t(t_largest));
        hot_y = int32_t(int64_t(t_limit) * hot_y / int64_t(t_largest));
    }
    else if (!TQImageBitmapCopy(source, t_bitmap))
        return false;

    // Brings the transparency flags up to date, since the next test reads hasPartialAlpha.
    TQImageBitmapCheckTransparency(t_bitmap);
    bool t_ok = true;
    // Dithering runs before the colour reduction, so the two-colour step already sees the alpha
    // the cursor will have.
    if (t_bitmap->hasPartialAlpha && !limits.alpha)
        t_ok = TQImageDitherAlpha(t_bitmap);
    if (t_ok && !limits.colour)
        t_ok = ToTwoColours(t_bitmap, limits.two_colour);
    if (!t_ok)
    {
        TQImageBitmapDestroy(t_bitmap);
        return false;
    }
    // Dithering or the two-colour step may have changed the alpha or replaced the bitmap, so the
    // flags are worked out again.
    TQImageBitmapCheckTransparency(t_bitmap);
    r_bitmap = t_bitmap;
    // A hot spot may lie outside the picture; 40 in a 32 wide cursor becomes 31.
    r_hot_x = std::clamp<int32_t>(hot_x, 0, int32_t(t_bitmap->width) - 1);
    r_hot_y = std::clamp<int32_t>(hot_y, 0, int32_t(t_bitmap->height) - 1);
    return true;
}

// Renders the image as shown, fits it to the driver's limits and hands the new cursor to the
// caller, who must free it through the driver. Null covers a missing driver, an empty rectangle
// and any failed step.
TQCursor *TQImage::createCursor()
{
    if (g_ui_driver == nullptr)
        return nullptr;
    TQImageBitmap *t_rendered = nullptr;
    if (getRect().width == 0 || getRect().height == 0 || !copyRenderedBitmap(t_rendered))
        return nullptr;
    TQCursorLimits t_limits;
    g_ui_driver->getCursorLimits(t_limits);
    TQImageBitmap *t_bitmap = nullptr;
    int32_t t_hot_x = 0, t_hot_y = 0;
    bool t_prepared = TQImageCursorPrepareBitmap(t_rendered, m_hot_x, m_hot_y, t_limits, t_bitmap, t_hot_x, t_hot_y);
    TQImageBitmapDestroy(t_rendered);
    if (!t_prepared)
        return nullptr;
    // Drivers take cursors in the drawing form, premultiplied.
    TQImageBitmapPremultiply(t_bitmap);
    // The narrowing follows the clamp in TQImageCursorPrepareBitmap, so the hot spot is inside the
    // bitmap by now.
    TQCursor *t_cursor = g_ui_driver->createCursor(t_bitmap, int16_t(t_hot_x), int16_t(t_hot_y));
    TQImageBitmapDestroy(t_bitmap);
    return t_cursor;
}

bool TQImage::copyFirstFrameImage(TQGImageRef &r_image)
{
    r_image = nullptr;
    TQImageBitmap *t_frame = nullptr;
    if (m_rep == nullptr || !TQImageRepLockBitmapFrame(m_rep, 0, 1.0f, t_frame))
        return false;
    // The locked frame is only on loan, so its pixels are copied into an image before the unlock.
    bool t_ok = TQImageBitmapCopyAsImage(t_frame, true, r_image);
    TQImageRepUnlockBitmapFrame(m_rep, 0, t_frame);
    return t_ok;
}

void TQImage::setAsToolCursor(uint32_t property)
{
    TQImageCursorSlot t_slot;
    if (!SlotOfToolProperty(property, t_slot))
        return;
    TQGImageRef t_shape = nullptr;
    // Without a frame 0 the tool keeps its shape and cursor.
    if (!copyFirstFrameImage(t_shape))
        return;
    ReleaseShape(t_slot);
    // The new image's reference moves straight into the slot. It isn't retained again, unlike in
    // TQImageToolShapeSet, where the caller keeps its own.
    s_shapes[t_slot] = ToolShape{t_shape, m_hot_x, m_hot_y};
    FreeCursor(t_slot);
    // The cursor may come back null while the shape is set; the tool then has a shape but no image
    // cursor.
    s_cursors[t_slot] = createCursor();
}

void TQImage::setAsCursor(bool default_cursor)
{
    uint32_t t_slot = default_cursor ? kTQImageCursorDefault : kTQImageCursorScript;
    // The old cursor goes first, so if no new one can be made the slot is left empty.
    FreeCursor(t_slot);
    s_cursors[t_slot] = createCursor();
}

bool TQImage::createPattern(TQPattern *&r_pattern)
{
    // A shown frame moves on while the picture is read: it comes back after.
    const int16_t t_frame = m_current_frame;
    // The pattern uses m_transform, which may be out of step with the rectangle until this runs.
    updateTransform();
    bool t_made;
    if (m_rep != nullptr)
        t_made = TQPatternCreateWithImageRep(m_rep, m_has_transform ? m_transform : TQGAffineTransform{1, 0, 0, 1, 0, 0},
                                             int32_t(TQImageResizeQualityToFilter(m_resize_quality)), r_pattern);
    else
    {
        TQImageBitmap *t_bitmap = nullptr;
        // An image without a picture still yields a pattern: a cleared bitmap of the rectangle's
        // size. An empty rectangle fails before any bitmap is made.
        t_made = getRect().width != 0 && getRect().height != 0 &&
                 TQImageBitmapCreateCleared(getRect().width, getRect().height, t_bitmap) &&
                 TQPatternCreateWithImage(TQImageBitmapGetRaster(t_bitmap, true), 1.0f, 0, r_pattern);
        TQImageBitmapDestroy(t_bitmap);
    }
    m_current_frame = t_frame;
    return t_made;
}

namespace
{

// The wanted id and the result pass through these two variables because FindInStack receives
// nothing but the stack. A search therefore must not start inside another one.
uint32_t s_wanted_id = 0;
TQObject *s_found = nullptr;

bool FindInStack(TQStack *stack)
{
    s_found = stack != nullptr ? stack->findImageById(s_wanted_id) : nullptr;
    // True while nothing has been found, false once s_found holds a match.
    return s_found == nullptr;
}

}  // namespace

TQImage *TQImageFindInOpenStacks(uint32_t id)
{
    s_wanted_id = id;
    s_found = nullptr;
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_default != nullptr && t_default->getType() == kTQObjectTypeStack)
        (void)FindInStack(static_cast<TQStack *>(t_default));
    // The open stacks are searched only when the default stack had no match, so its image wins
    // when an id occurs in both.
    if (s_found == nullptr)
        (void)g_open_stacks.forEach(FindInStack);
    TQObject *t_found = s_found;
    // Cleared so that no pointer to the object outlives the search, as the object may be deleted
    // later.
    s_found = nullptr;
    return t_found != nullptr && t_found->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(t_found) : nullptr;
}

void TQImageInitToolCursors()
{
    const struct
    {
        uint32_t id;
        uint32_t property;
    } kToolImages[] = {
        {108, kTQPropertyBrush},
        {102, kTQPropertyEraser},
        {134, kTQPropertySpray},
    };
    for (const auto &t_tool : kToolImages)
    {
        TQImage *t_image = TQImageFindInOpenStacks(t_tool.id);
        // A tool whose image isn't found is skipped, leaving its slot as it was.
        if (t_image != nullptr)
            t_image->setAsToolCursor(t_tool.property);
    }
}

void TQImageReleaseToolShapes()
{
    // Cursors are given back through g_ui_driver, so this has to run while the driver still
    // exists.
    for (uint32_t i = 0; i < kTQImageCursorSlotCount; i++)
        FreeCursor(i);
    // The count is the size of s_shapes, not the number of cursor slots.
    for (uint32_t i = 0; i < 3; i++)
        ReleaseShape(i);
}
