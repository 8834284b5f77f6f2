// Compiled vector drawings: byte blocks with the magic "KXD" holding a float
// table and an opcode stream of shapes, paths, paints and stroke attributes.
// They are only ever read, and drawn into a context at any size.
#pragma once

#include "foundation/value.h"
#include "graphics/context.h"
#include "graphics/geometry.h"
#include "graphics/paint.h"

#include <cstdint>

// Why a drawing stopped. Whatever was drawn before the stop stays drawn.
enum TQGDrawingStatus : uint32_t
{
    kTQGDrawingStatusNone = 0,
    // Shorter than a header, the float table or opcode count do not fit, or
    // the length is not exactly 20 + 4 n + m.
    kTQGDrawingStatusMalformed = 1,
    kTQGDrawingStatusBadMagic = 2,
    kTQGDrawingStatusBadFlags = 3,
    kTQGDrawingStatusNegativeWidth = 4,
    kTQGDrawingStatusNegativeHeight = 5,
    kTQGDrawingStatusFloatsExhausted = 6,
    // Inside an operand or count, or before an end opcode.
    kTQGDrawingStatusStreamEnded = 7,
    kTQGDrawingStatusBadOpcode = 8,
    kTQGDrawingStatusBadPathOpcode = 9,
    kTQGDrawingStatusBadPaintKind = 10,
    kTQGDrawingStatusBadTransformFlag = 11,
    kTQGDrawingStatusBadFillRule = 12,
    kTQGDrawingStatusBadJoinStyle = 13,
    kTQGDrawingStatusBadCapStyle = 14,
    kTQGDrawingStatusBadTileMode = 15,
    kTQGDrawingStatusOddPointCount = 16,
};

// Draws the block into the context, mapping source (in drawing units) onto
// destination (in the context's user space), up to the end opcode or the
// first stop. current_color is the paint of "current colour" paints (may be
// null; no reference is taken). The context's state is as it was afterwards,
// and a path left unfinished by a stop is discarded, not drawn. A block whose
// width or height is 0 draws nothing. Gradients that cannot be drawn, and dash
// lengths or phases that make no dash, leave the paint or dashes as they
// were, rather than failing the context at the next fill or stroke.
void TQGDrawingRender(TQGContext *context, const void *data, uindex_t length, TQGRectangle source,
                      TQGRectangle destination, TQGPaint *current_color);
// As TQGDrawingRender, answering why the drawing stopped. A null context
// draws nothing and only the header is checked.
[[nodiscard]] TQGDrawingStatus TQGDrawingRenderWithStatus(TQGContext *context, const void *data, uindex_t length,
                                            TQGRectangle source, TQGRectangle destination, TQGPaint *current_color);
