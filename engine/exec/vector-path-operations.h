// Measuring a vector path given as path data text ("_internal vectorpath
// getbbox"). The path data reader belongs to the extensions layer, which
// installs it at start-up.
#pragma once

#include "foundation/string.h"
#include "graphics/geometry.h"

class TQExecContext;

// The bounds of the path the text describes; false with the reader's error
// pending when the text is no path data.
typedef bool (*TQVectorPathBoundsReader)(TQStringRef instructions, TQGRectangle &r_bounds);
// Null removes the reader: measuring then fails.
void TQVectorPathSetBoundsReader(TQVectorPathBoundsReader reader);

// "left,top,right,bottom" with ten decimals into the result;
// kTQExecErrorNoMemoryForList, the code the list stores share, with the
// reader's message when the text is no path data.
void TQVectorPathExecGetBoundingBox(TQExecContext &ctxt, TQStringRef instructions);
