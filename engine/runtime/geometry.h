// Small integer geometry shared by every object: rectangles, point lists with
// break markers, oval and arc outlines, and hit tests.
//
// A rectangle's right and bottom edges (x + width, y + height) are exclusive;
// width or height 0 makes it empty. Rectangles are passed by value.
#pragma once

#include "foundation/string.h"

#include <cstdint>

// The engine's small integer geometry.
struct TQRectangle
{
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
};

struct TQPoint
{
    int16_t x;
    int16_t y;
};

// A point whose x is this separates the sub-paths of a point list.
constexpr int16_t kTQPointBreak = INT16_MIN;
// Point lists keep a 16-bit count.
constexpr uint32_t kTQPointListLimit = 65535;
// Outline flag: degrees outside the arc pass through the centre (pies).
constexpr uint32_t kTQOutlinePie = 0x40;

TQRectangle TQRectangleMake(int16_t left, int16_t top, uint16_t width, uint16_t height);
// Spans both corners, inclusive.
TQRectangle TQRectangleFromCorners(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
[[nodiscard]] bool TQRectangleContainsPoint(TQRectangle rect, int16_t x, int16_t y);
// Edges may coincide.
[[nodiscard]] bool TQRectangleContainsRectangle(TQRectangle inner, TQRectangle outer);
// b of width or height 0 counts as 1 wide or high; an empty a overlaps nothing.
[[nodiscard]] bool TQRectangleOverlaps(TQRectangle a, TQRectangle b);
// An empty operand is the result; an empty overlap keeps its position.
TQRectangle TQRectangleIntersect(TQRectangle a, TQRectangle b);
TQRectangle TQRectangleUnion(TQRectangle a, TQRectangle b);
// A size below 2n becomes 0; negative n grows.
TQRectangle TQRectangleInset(TQRectangle rect, int16_t n);
TQRectangle TQRectangleOffset(TQRectangle rect, int16_t dx, int16_t dy);
// Every field times a non-negative factor, or divided by minus a negative one.
TQRectangle TQRectangleScale(TQRectangle rect, int16_t factor);
// size's extent centred in outer (overhanging both sides when larger).
TQRectangle TQRectangleCenterSize(TQRectangle outer, TQRectangle size);
// Moves without resizing; the left and top edges win.
TQRectangle TQRectangleMoveInside(TQRectangle rect, int16_t left, int16_t top, uint16_t width, uint16_t height);
TQRectangle TQRectangleClipToBounds(TQRectangle rect, int16_t left, int16_t top, uint16_t width, uint16_t height);
// Removes a band that covers a full edge: the same left and width (or top and
// height) as rect; anything else leaves rect unchanged.
TQRectangle TQRectangleSubtractEdge(TQRectangle rect, TQRectangle cover);

// Rounds to the nearest grid line while the grid is on.
void TQGridSnapCoordinate(int16_t *x_coordinate);

// Moves every point but the break markers.
void TQPointListOffset(TQPoint *x_points, uint16_t count, int16_t dx, int16_t dy);

// Parses "x,y" pairs separated by commas, white space or line ends. The
// incoming array (x_count points, from TQMemoryAllocate, or null) is reused
// and grown; the result's points start at index 0. A pair that does not parse
// and a blank line each add a break marker and make the result false; the
// points are delivered either way. More than kTQPointListLimit points (which
// sets *r_too_many when given), or an allocation failure, end the parse with
// false.
[[nodiscard]] bool TQStringToPointList(TQPoint *&x_points, uint16_t &x_count, TQStringRef text,
                                       bool *r_too_many = nullptr);

// Fills the quarter-circle table the outlines read; the outline fills it on
// first use when engine start-up has not.
void TQQuarterCircleTableFill();
const TQPoint *TQQuarterCircleTable();

// The outline of an oval (radius max(width, height) / 2), rounded rectangle
// (its corner radius) or arc: start and arc in whole degrees counter-clockwise
// from 3 o'clock, arc 0 for the whole shape. The points belong to the caller
// (TQMemoryDeallocate). False only when memory runs out.
[[nodiscard]] bool TQRoundedOutlinePoints(TQRectangle rect, uint16_t radius, int32_t start, int32_t arc, uint32_t flags,
                            TQPoint *&r_points, uint16_t &r_count);

// Within about 4 pixels plus half the line width of any segment.
[[nodiscard]] bool TQPolylineHitTest(const TQPoint *points, uint16_t count, int16_t x, int16_t y, uint16_t line_width);
// Even-odd rule over the edges between consecutive points; no closing edge.
[[nodiscard]] bool TQPolygonHitTest(const TQPoint *points, uint16_t count, int16_t x, int16_t y);

// The lowest set bit and the run of set bits from it; 0 gives 32 and 0.
void TQBitMaskShiftAndWidth(uint32_t mask, uint16_t &r_shift, uint16_t &r_width);
