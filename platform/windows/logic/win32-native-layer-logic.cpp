/*
 * Turns a card rectangle and its viewport into a pair of pixel rectangles: both pass through the
 * same mapping, and the view is then shifted by the container's origin.
 */
#include "platform/windows/logic/win32-native-layer-logic.h"

#include <cmath>

namespace
{

// Whole pixels, the corners rounded to the nearest.
TQGIntegerRectangle Mapped(const TQRectangle &rect, const TQGAffineTransform &transform)
{
    TQGRectangle t_mapped = TQGRectApplyAffineTransform(
        TQGRectangleMake(rect.x, rect.y, rect.width, rect.height), transform);
    // The edges are rounded and the size is their difference, so rectangles sharing an edge stay
    // flush: x 0.4 and width 1.2 give 0 to 2, where rounding the width alone gives 1.
    int32_t t_left = int32_t(std::lround(t_mapped.x));
    int32_t t_top = int32_t(std::lround(t_mapped.y));
    int32_t t_right = int32_t(std::lround(t_mapped.x + t_mapped.width));
    int32_t t_bottom = int32_t(std::lround(t_mapped.y + t_mapped.height));
    return TQGIntegerRectangleMake(t_left, t_top, t_right - t_left, t_bottom - t_top);
}

}  // namespace

TQWin32LayerPlacement TQWin32PlaceNativeLayer(const TQRectangle &rect, const TQRectangle &viewport,
                                              const TQGAffineTransform &transform)
{
    TQWin32LayerPlacement t_placement;
    t_placement.container = Mapped(TQRectangleIntersect(viewport, rect), transform);
    TQGIntegerRectangle t_view = Mapped(rect, transform);
    t_placement.view = TQGIntegerRectangleMake(t_view.x - t_placement.container.x,
                                               t_view.y - t_placement.container.y, t_view.width, t_view.height);
    return t_placement;
}
