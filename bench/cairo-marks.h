// A mark of the benchmarks' test pictures drawn straight with Cairo, as the
// engine draws the same mark: a filled rectangle, or a one-pixel line across
// it through the pixel centres.
#pragma once

#include "engine/runtime/geometry.h"

#include <cairo.h>

namespace bench
{

inline void CairoMark(cairo_t *cr, const TQRectangle &rect, bool fill)
{
    if (fill)
    {
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        cairo_fill(cr);
        return;
    }
    cairo_move_to(cr, rect.x + 0.5, rect.y + 0.5);
    cairo_line_to(cr, rect.x + rect.width + 0.5, rect.y + rect.height + 0.5);
    cairo_stroke(cr);
}

}  // namespace bench
