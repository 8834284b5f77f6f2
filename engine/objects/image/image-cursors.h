// Cursors made from images: the paint tools' brush, spray and eraser shapes
// with their cursors, and the two cursors a script sets (the cursor and the
// default cursor). Stacks show them by the ids below, beside the standard
// cursors 0-28.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/runtime/ui-driver.h"
#include "graphics/image.h"

#include <cstdint>

enum TQImageCursorSlot : uint32_t
{
    kTQImageCursorBrush = 0,
    kTQImageCursorSpray = 1,
    kTQImageCursorEraser = 2,
    kTQImageCursorScript = 3,
    kTQImageCursorDefault = 4,
    kTQImageCursorSlotCount = 5,
};

// The window-cursor id of a slot, as stacks store it; never a standard
// cursor's.
constexpr uint32_t kTQImageCursorIdBase = 64;
inline uint32_t TQImageCursorId(TQImageCursorSlot slot)
{
    return kTQImageCursorIdBase + slot;
}

// The slot's cursor, or null when no image supplied one.
TQCursor *TQImageCursorGet(uint32_t slot);
// A default cursor set to a standard one drops the image's.
void TQImageCursorsClearDefault();

// The shape slot of a paint tool code: 2 brush, 25 spray, 7 eraser; false
// for any other tool.
bool TQImageToolShapeSlot(uint32_t tool, TQImageCursorSlot &r_slot);
// The shape a tool stamps (frame 0 of its image, borrowed) and its hot
// spot; null when the tool has none.
TQGImageRef TQImageToolShapeGet(TQImageCursorSlot slot, int32_t &r_hot_x, int32_t &r_hot_y);
// A shape given directly (retained; null clears it); the slot's cursor stays.
void TQImageToolShapeSet(TQImageCursorSlot slot, TQGImageRef image, int32_t hot_x, int32_t hot_y);

// A new bitmap of the cursor the limits allow (scaled down to the largest
// size, alpha dithered, two colours) with its hot spot; false when a step
// fails. The source stays the caller's.
[[nodiscard]] bool TQImageCursorPrepareBitmap(const TQImageBitmap *source, int32_t hot_x, int32_t hot_y,
                                              const TQCursorLimits &limits, TQImageBitmap *&r_bitmap,
                                              int32_t &r_hot_x, int32_t &r_hot_y);

class TQImage;
// The image of that id in the default stack, else in the open stacks; null
// when there is none.
TQImage *TQImageFindInOpenStacks(uint32_t id);

// Start-up: images 108 (brush), 102 (eraser) and 134 (spray) of the open
// stacks become the tool shapes and cursors; without them the standard
// cursors stay.
void TQImageInitToolCursors();
// Shut-down: every image cursor and tool shape is freed.
void TQImageReleaseToolShapes();
