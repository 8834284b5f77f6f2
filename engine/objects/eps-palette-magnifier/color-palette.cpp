// Colour palettes: the grid of palette cells, the pick by click and the
// record.

#include "engine/objects/eps-palette-magnifier/color-palette.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-properties.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <new>

namespace
{

constexpr uint32_t kToolPointer = 16;

// Without a UI driver the depth of 32 selects the 256-cell grid.
uint16_t ScreenDepth()
{
    return g_ui_driver != nullptr ? g_ui_driver->getImageDepth() : 32;
}

}  // namespace

// The listed depths give two to the power of the depth in cells: 2, 4, 16 and 64 for 1, 2, 4 and
// 6. Other depths get 256, so 8 and 32 share one grid.
void TQColorPalette::getGrid(uint16_t depth, uint32_t &r_rows, uint32_t &r_columns)
{
    switch (depth)
    {
    case 1: r_rows = 1, r_columns = 2; break;
    case 2: r_rows = 2, r_columns = 2; break;
    case 4: r_rows = 4, r_columns = 4; break;
    case 6: r_rows = 8, r_columns = 8; break;
    default: r_rows = 16, r_columns = 16; break;
    }
}

// Keeps the high byte of each component, with red lowest: 0xFFFF, 0x8000 and 0 pack to 0xFF0080FF.
// The top byte is always 0xFF, so no entry packs to 0, which is left to mean that nothing is
// selected.
uint32_t TQColorPalette::packedEntry(uint32_t index)
{
    TQColor t_color = TQUIDriver::getPaletteEntry(index);
    return 0xFF000000u | uint32_t(t_color.red >> 8) | uint32_t(t_color.green >> 8) << 8 |
           uint32_t(t_color.blue >> 8) << 16;
}

TQControl *TQColorPalette::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQColorPalette *t_copy = new (std::nothrow) TQColorPalette(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

// Counts itself before testing stop_at, so the object the count stops at is included.
bool TQColorPalette::countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count)
{
    if (type == kTQObjectTypeAnyControl || type == kTQObjectTypeColorPalette)
        x_count++;
    return stop_at == this;
}

void TQColorPalette::draw(TQDrawContext *context, TQRectangle, bool, bool)
{
    TQRectangle t_inner = TQRectangleInset(getRect(), int16_t(getBorderWidth()));
    uint32_t t_rows, t_columns;
    getGrid(ScreenDepth(), t_rows, t_columns);
    int32_t t_w = t_inner.width, t_h = t_inner.height;
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    for (uint32_t r = 0; r < t_rows; r++)
        for (uint32_t c = 0; c < t_columns; c++)
        {
            // Both edges come from the grid position, not from a fixed cell size, so neighbours
            // share an edge and the rounding is spread out. A width of 100 over 16 columns gives 0
            // to 6, 6 to 12, 12 to 18 and 18 to 25, and the last cell ends at 100.
            int32_t t_x0 = int32_t(c) * t_w / int32_t(t_columns), t_x1 = int32_t(c + 1) * t_w / int32_t(t_columns);
            int32_t t_y0 = int32_t(r) * t_h / int32_t(t_rows), t_y1 = int32_t(r + 1) * t_h / int32_t(t_rows);
            TQRectangle t_cell = TQRectangleMake(int16_t(t_inner.x + t_x0), int16_t(t_inner.y + t_y0),
                                                 uint16_t(t_x1 - t_x0), uint16_t(t_y1 - t_y0));
            uint32_t t_index = r * t_columns + c;
            context->setForeground(TQUIDriver::getPaletteEntry(t_index));
            context->fillRect(t_cell, false);
            // The selection is a colour, not an index: when two entries pack to the same value,
            // both cells are framed.
            if (m_selected != 0 && packedEntry(t_index) == m_selected)
                draw3DBorder(context, t_cell, 2, getBorderWidth());
        }
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
    {
        if ((getFlags() & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, getRect(), 2, getBorderWidth());
        else
            drawBorder(context, getRect(), getBorderWidth());
    }
}

bool TQColorPalette::mouseMove(int16_t x, int16_t y)
{
    if (!isShown())
        return false;
    if ((getState() & (kTQControlStateMoving | kTQControlStateResizing)) != 0)
        return TQControl::mouseMove(x, y);
    // mouseDown finds the cell from this position, so it is stored before the test for being
    // inside.
    setLastMouse(x, y);
    if (!TQRectangleContainsPoint(getRect(), x, y))
        return (getState() & kTQControlStatePressed) != 0;
    uint32_t t_tool = getStackTool();
    return t_tool == kTQToolBrowse || t_tool == kToolPointer;
}

bool TQColorPalette::mouseDown(uint16_t button)
{
    if ((getState() & kTQControlStatePressed) != 0)
        return false;
    // mouseUp ignores a release unless this is set, so it comes before the button and tool checks.
    setState(true, kTQControlStatePressed);
    if (button == 1)
    {
        uint32_t t_tool = getStackTool();
        if (t_tool == kToolPointer)
        {
            (void)startEditDrag(true);
            return true;
        }
        if (t_tool != kTQToolBrowse)
            return false;
        uint32_t t_rows, t_columns;
        getGrid(ScreenDepth(), t_rows, t_columns);
        const TQRectangle &t_rect = getRect();
        // Keeps the divisions below from dividing by zero; the press is still taken, with no pick
        // and no message.
        if (t_rect.width == 0 || t_rect.height == 0)
            return true;
        // With 16 rows over a height of 160, a pointer 25 below the top gives 25 * 16 / 160 = row
        // 2. Likewise 30 across a width of 160 gives column 3, and the index is 2 * 16 + 3 = 35,
        // counted row by row as in draw.
        int32_t t_row = (getLastMouseY() - t_rect.y) * int32_t(t_rows) / int32_t(t_rect.height);
        int32_t t_column = (getLastMouseX() - t_rect.x) * int32_t(t_columns) / int32_t(t_rect.width);
        int32_t t_index = t_row * int32_t(t_columns) + t_column;
        // A pointer outside the grid picks the nearest edge's entry.
        t_index = t_index < 0 ? 0 : t_index > 255 ? 255 : t_index;
        m_selected = packedEntry(uint32_t(t_index));
        layerRedrawAll();
        (void)TQObjectSendMessageWithString(this, TQNAME("mouseDown"), TQSTR("1"));
        return true;
    }
    if (button == 2 || button == 3)
        (void)TQObjectSendMessageWithInteger(this, TQNAME("mouseDown"), button);
    return true;
}

bool TQColorPalette::mouseUp(uint16_t button, bool release)
{
    if ((getState() & kTQControlStatePressed) == 0)
        return false;
    // Cleared before the drag ends or a message goes out, so the next press is accepted whichever
    // branch follows.
    setState(false, kTQControlStatePressed);
    if (button == 1)
    {
        uint32_t t_tool = getStackTool();
        if (t_tool == kToolPointer)
        {
            endEditDrag(true, release);
            return true;
        }
        if (t_tool != kTQToolBrowse)
            return false;
        (void)TQObjectSendMessageWithString(this, TQNAME("mouseUp"), TQSTR("1"));
        return true;
    }
    if (button == 2 || button == 3)
        (void)TQObjectSendMessageWithInteger(this, TQNAME("mouseUp"), button);
    return true;
}

// Each step runs only if the one before succeeded, and the first failing status is the answer. No
// step here writes m_selected.
uint32_t TQColorPalette::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagColorPalette, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

// Reads no tag, so the handle must already stand just past it; the two parts then follow in the
// order saveRecord wrote them.
uint32_t TQColorPalette::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = loadCustomPropertySets(handle, version);
    return t_status;
}
