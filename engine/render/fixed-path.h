// The engine's own drawing path: command bytes and 24.8 fixed-point points in
// one reference-counted block, with builders of the shape outlines.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

enum : uint8_t
{
    kTQFixedPathEnd = 0,
    kTQFixedPathMoveTo = 1,
    kTQFixedPathLineTo = 2,
    kTQFixedPathCubicTo = 3,
    kTQFixedPathQuadraticTo = 4,
    kTQFixedPathClose = 5,
};

struct TQFixedPath
{
    int32_t references;
    uint8_t *commands;
    // x, y pairs: pixels times 256.
    int32_t *points;
};

// Uninitialised contents; null when memory runs out.
TQFixedPath *TQFixedPathAllocate(uint32_t command_count, uint32_t point_count);
TQFixedPath *TQFixedPathCreateWithData(const uint8_t *commands, uint32_t command_count, const int32_t *points,
                                       uint32_t point_count);
TQFixedPath *TQFixedPathRetain(TQFixedPath *path);
void TQFixedPathRelease(TQFixedPath *path);
// Commands including the end command; the points they consume.
void TQFixedPathGetCounts(const TQFixedPath *path, uint32_t &r_commands, uint32_t &r_points);

// Builders: adjust places the outline on pixel centres, for stroking. Every
// result holds one reference for the caller; null only when memory runs out.
TQFixedPath *TQFixedPathCreateEmpty();
TQFixedPath *TQFixedPathCreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool adjust);
TQFixedPath *TQFixedPathCreatePolyline(const TQPoint *points, uint32_t count, bool adjust);
TQFixedPath *TQFixedPathCreatePolygon(const TQPoint *points, uint32_t count, bool adjust);
// A point with x = -32768 breaks the outline: the next point moves.
TQFixedPath *TQFixedPathCreatePointListWithBreaks(const TQPoint *points, uint32_t count, bool adjust);
TQFixedPath *TQFixedPathCreateRectangle(const TQRectangle &rect, bool adjust);
TQFixedPath *TQFixedPathCreateRoundRectangle(const TQRectangle &rect, uint16_t radius, bool adjust);
TQFixedPath *TQFixedPathCreateArc(const TQRectangle &rect, int32_t start, int32_t angle, bool adjust);
TQFixedPath *TQFixedPathCreateSegment(const TQRectangle &rect, int32_t start, int32_t angle, bool adjust);
