// Where a stack opened in a window mode goes: centred on the given rectangle
// for dialogs and sheets, below or above a button for menus, at the mouse for
// popups, beside a parent for drawers.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

struct TQStackPlacement
{
    // The stack's rectangle before placing.
    TQRectangle stack;
    // The rectangle the mode places against (a button's, a parent's).
    TQRectangle given;
    int32_t mode;
    // A drawer's side (5 right, 7 above, 8 below, else left); 1 puts a popup
    // exactly on the given rectangle.
    int32_t position;
    // The mouse in screen coordinates, for popups.
    TQPoint mouse;
    // Top and height of the working area of the display holding the given
    // rectangle's centre, for pulldowns.
    int32_t work_top;
    int32_t work_height;
    // The parent's size, limiting a drawer.
    uint16_t parent_width;
    uint16_t parent_height;
    bool has_parent;
    // Option menus place as pulldowns under this look and feel.
    bool windows_look;
    // The menu item offset of an option menu.
    uint16_t menu_item_offset;
};

// The stack's rectangle once placed; modes without placement keep it.
TQRectangle TQStackPlaceForMode(const TQStackPlacement &placement);

// A menu moved onto the working area of its display: 8 pixels in from the
// edges, cut to the area's height less 16 when taller, and kept beside the
// rectangle it hangs from. limit_height: the menu scrolls, and its minimum
// and maximum height become its height.
struct TQMenuFit
{
    TQRectangle rect;
    bool limit_height;
};
TQMenuFit TQStackFitMenu(const TQRectangle &menu, const TQRectangle &given, int32_t mode, const TQRectangle &work,
                         bool scrolling);
