// The engine-wide settings the paint and drawing tools draw with: brush
// and pen colours and patterns, shapes, grid and the tool images.
#pragma once

#include "engine/runtime/colour.h"
#include "foundation/string.h"

#include <cstdint>

struct TQPattern;

// A stored pattern id of 136 is no pattern; pattern numbers 1-164 are
// stored as 137-300.
constexpr uint32_t kTQPaintNoPattern = 136;
// The built-in tool shapes are images 101-136.
constexpr uint32_t kTQPaintToolImageBase = 100;

struct TQPaintSettings
{
    TQColor brush_color;
    TQStringRef brush_color_name;
    TQColor pen_color;
    TQStringRef pen_color_name;
    uint32_t brush_pattern_id;
    uint32_t pen_pattern_id;
    // Held while a pattern is set.
    TQPattern *brush_pattern;
    TQPattern *pen_pattern;
    bool filled;
    uint16_t poly_sides;
    uint16_t line_size;
    uint16_t round_radius;
    uint16_t start_angle;
    uint16_t arc_angle;
    bool round_ends;
    uint8_t *dashes;
    uint16_t dash_count;
    bool centered;
    bool grid;
    uint16_t grid_size;
    uint16_t slices;
    uint32_t brush_id;
    uint32_t eraser_id;
    uint32_t spray_id;
};

extern TQPaintSettings g_paint;

// The start-up values; names, patterns and dashes held are released.
void TQPaintSettingsReset();
// Releases what the settings hold (engine close).
void TQPaintSettingsRelease();
