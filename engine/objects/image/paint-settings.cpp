// The engine-wide settings the paint and drawing tools draw with.
#include "engine/objects/image/paint-settings.h"

#include "engine/objects/object/object.h"
#include "foundation/memory.h"

// Positional values in the order of the struct's fields. They repeat what TQPaintSettingsReset
// assigns, so a new field or default has to be changed in both places.
TQPaintSettings g_paint = {
    {0, 0, 0}, nullptr, {0, 0, 0}, nullptr, kTQPaintNoPattern, kTQPaintNoPattern, nullptr, nullptr, false, 4, 0, 15,
    0,         360,     false,     nullptr, 0, false, true, 4, 16, 108, 102, 134,
};

// Pointers are nulled as they are released, so a repeated call does not release them twice;
// releasePattern does this itself for a pattern it finds in the cache. Colours, ids and sizes keep
// their values.
void TQPaintSettingsRelease()
{
    TQValueRelease(g_paint.brush_color_name);
    g_paint.brush_color_name = nullptr;
    TQValueRelease(g_paint.pen_color_name);
    g_paint.pen_color_name = nullptr;
    TQObject::releasePattern(g_paint.brush_pattern);
    TQObject::releasePattern(g_paint.pen_pattern);
    TQMemoryDeallocate(g_paint.dashes);
    g_paint.dashes = nullptr;
    g_paint.dash_count = 0;
}

void TQPaintSettingsReset()
{
    // Must come first, while the old pointers are still held.
    TQPaintSettingsRelease();
    g_paint.brush_color = {0, 0, 0};
    g_paint.pen_color = {0, 0, 0};
    g_paint.brush_pattern_id = g_paint.pen_pattern_id = kTQPaintNoPattern;
    g_paint.filled = false;
    g_paint.poly_sides = 4;
    g_paint.line_size = 0;
    g_paint.round_radius = 15;
    g_paint.start_angle = 0;
    g_paint.arc_angle = 360;
    g_paint.round_ends = false;
    g_paint.centered = false;
    g_paint.grid = true;
    g_paint.grid_size = 4;
    g_paint.slices = 16;
    g_paint.brush_id = 108;
    g_paint.eraser_id = 102;
    g_paint.spray_id = 134;
}
