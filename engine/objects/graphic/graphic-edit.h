// The edit modes of a graphic: handles on its gradient points or on its
// polygon points that the mouse drags. The graphic hands each tool its mouse
// events, its hit test and its handle drawing first.
#pragma once

#include "engine/runtime/geometry.h"
#include "graphics/geometry.h"

#include <cstdint>

class TQDrawContext;
class TQGraphic;
struct TQColor;

// The edit modes ("editMode").
constexpr int32_t kTQGraphicEditNone = 0;
constexpr int32_t kTQGraphicEditFillGradient = 1;
constexpr int32_t kTQGraphicEditStrokeGradient = 2;
constexpr int32_t kTQGraphicEditPolygon = 3;

// The side of a handle square.
constexpr int16_t kTQGraphicHandleSize = 8;

class TQGraphicEditTool
{
public:
    virtual ~TQGraphicEditTool() = default;
    // True when the tool takes the press.
    virtual bool mouseDown(int16_t x, int16_t y, uint16_t button) = 0;
    // True when the tool takes the move.
    virtual bool mouseMove(int16_t x, int16_t y) = 0;
    // True when a drag ended.
    virtual bool mouseUp(int16_t x, int16_t y, uint16_t button) = 0;
    virtual void drawHandles(TQDrawContext *context) = 0;
    // The handle index, or -1.
    virtual int32_t handleAtPoint(int16_t x, int16_t y) = 0;
    virtual TQRectangle handlesRect() = 0;
    virtual int32_t toolType() const = 0;
};

// The square of a handle centred on a point; empty for a break marker.
TQRectangle TQGraphicHandleSquare(TQPoint point);

// What the edit tools and point creation read of the engine's interface
// settings, which live above the object floor; until they are installed,
// 16 slices and black handles.
struct TQGraphicEditSettings
{
    uint16_t (*slices)();
    void (*selection_handle_color)(TQColor &r_color);
    // "selectionMode": what a marquee selects.
    uint32_t (*selection_mode)();
};
// A marquee selects what it encloses, or what it touches.
constexpr uint32_t kTQSelectionModeSurround = 0;
constexpr uint32_t kTQSelectionModeIntersect = 1;
void TQGraphicEditInstallSettings(const TQGraphicEditSettings *settings);
uint16_t TQGraphicEditGetSlices();
// The colour every selection handle is filled with.
void TQSelectionHandleColor(TQColor &r_color);
uint32_t TQSelectionMode();
