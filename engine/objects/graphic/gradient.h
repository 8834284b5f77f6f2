// A graphic's fill or stroke gradient: what scripts read and write through
// the nine keys and the ramp text, the form it takes in the graphic's
// extended block, and the relative copy that lets it follow the graphic's
// rectangle. The drawing form (TQGradientFill) is embedded, so the draw
// context is handed it as it is.
#pragma once

#include "engine/render/draw-context.h"
#include "engine/script/exec-value.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObjectInputStream;
class TQObjectOutputStream;

// A relative from whose x and y are both this marks the copy invalid.
constexpr int16_t kTQGradientRelativeInvalid = INT16_MIN;

// The largest ramp.
constexpr uint32_t kTQGradientStopLimit = 255;

struct TQGraphicGradient
{
    // kind bits 0-3, quality 4-5, mirror 6, wrap 7; origin is from, primary
    // to, secondary via; the ramp is owned (TQMemoryAllocate).
    TQGradientFill fill;
    TQPoint relative_from;
    TQPoint relative_to;
    TQPoint relative_via;
    TQRectangle reference;
};

enum : uint8_t
{
    kTQGradientMirrorBit = 0x40,
    kTQGradientWrapBit = 0x80,
};

inline uint8_t TQGradientFillGetKind(const TQGraphicGradient &gradient)
{
    return uint8_t(gradient.fill.kind & 15);
}
inline uint8_t TQGradientFillGetQuality(const TQGraphicGradient &gradient)
{
    return uint8_t((gradient.fill.kind >> 4) & 3);
}
inline bool TQGradientFillHasValidRelative(const TQGraphicGradient &gradient)
{
    return !(gradient.relative_from.x == kTQGradientRelativeInvalid &&
             gradient.relative_from.y == kTQGradientRelativeInvalid);
}
inline void TQGradientFillInvalidateRelative(TQGraphicGradient &gradient)
{
    gradient.relative_from = TQPoint{kTQGradientRelativeInvalid, kTQGradientRelativeInvalid};
}

// Linear, normal quality, repeat 1, opaque white at 0 to opaque black at 1,
// from the centre to seven eighths of the width and height.
[[nodiscard]] bool TQGradientFillCreateDefault(TQGraphicGradient *&r_gradient, TQRectangle rect);
// Null gives null (true); the copy's relative copy is invalid.
[[nodiscard]] bool TQGradientFillCopy(const TQGraphicGradient *gradient, TQGraphicGradient *&r_copy);
void TQGradientFillRelease(TQGraphicGradient *gradient);

// The stored form: 15 + 6 bytes per stop.
uint32_t TQGradientFillGetRecordSize(const TQGraphicGradient &gradient);
uint32_t TQGradientFillWrite(const TQGraphicGradient &gradient, TQObjectOutputStream &stream);
// Replaces the ramp and the points; the relative copy stays as it was.
uint32_t TQGradientFillRead(TQGraphicGradient &x_gradient, TQObjectInputStream &stream);

// One stop per line: offset 0..1, red, green, blue and an optional alpha.
// The ramp is replaced by what was read (sorted by offset) even when some
// stop did not parse, which answers false.
[[nodiscard]] bool TQGradientFillParseRamp(TQStringRef text, TQGradientRampEntry *&x_ramp, uint8_t &x_count);
[[nodiscard]] bool TQGradientFillFormatRamp(const TQGradientRampEntry *ramp, uint8_t count, TQStringRef &r_text);

// One key (kTQExecErrorGradientUnknownKey for none of the nine), or with a
// null or empty key the array of all nine; without a gradient the empty
// string or array.
[[nodiscard]] bool TQGradientFillGetProperty(TQExecContext &ctxt, const TQGraphicGradient *gradient, TQNameRef key,
                                             TQExecValue &r_value);
// Changes the slot's gradient, making the default for the rectangle first or
// removing it. The value is consumed. False when the statement is to fail.
[[nodiscard]] bool TQGradientFillSetProperty(TQExecContext &ctxt, TQGraphicGradient *&x_slot, TQNameRef key,
                                             TQRectangle rect, TQExecValue &x_value, bool &r_changed);

// The gradient's points follow a rectangle change: moved with the same
// size, otherwise scaled from the relative copy (taken first when invalid)
// against the old and new points rectangles.
void TQGradientFillFitToRect(TQGraphicGradient &x_gradient, TQRectangle old_rect, TQRectangle old_points_rect,
                             TQRectangle new_rect, TQRectangle new_points_rect);
