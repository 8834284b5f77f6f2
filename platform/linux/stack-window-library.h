// The GDK, X11 and GLib functions that only stack windows and their redraw
// use, bound together on the first window.
#pragma once

#include "platform/linux/desktop-libraries.h"

#define TQ_STACK_WINDOW_GDK_FUNCTIONS(F)                                                                      \
    F(gdk_window_set_type_hint) F(gdk_window_set_override_redirect) F(gdk_window_set_group)                   \
    F(gdk_window_set_geometry_hints) F(gdk_window_move) F(gdk_window_get_frame_extents)                      \
    F(gdk_window_set_opacity) F(gdk_window_set_events) F(gdk_window_set_modal_hint)                          \
    F(gdk_window_register_dnd) F(gdk_notify_startup_complete) F(gdk_window_fullscreen)                       \
    F(gdk_window_unfullscreen) F(gdk_window_set_keep_above) F(gdk_window_shape_combine_mask)                 \
    F(gdk_region_new) F(gdk_region_destroy) F(gdk_region_union_with_rect) F(gdk_region_get_rectangles)       \
    F(gdk_cairo_region) F(gdk_x11_drawable_get_xdisplay) F(gdk_window_get_state)                            \
    F(gdk_bitmap_create_from_data)

#define TQ_STACK_WINDOW_X11_FUNCTIONS(F) F(XSetClassHint) F(XGetWMNormalHints) F(XSetWMNormalHints)
#define TQ_STACK_WINDOW_GLIB_FUNCTIONS(F) F(g_free)

struct TQStackWindowFunctions
{
    TQ_STACK_WINDOW_GDK_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_STACK_WINDOW_X11_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_STACK_WINDOW_GLIB_FUNCTIONS(TQ_BINDER_FIELD)
};

extern TQStackWindowFunctions g_stack_window;

// Binds the tables on the first call; false (and no windows) when one of
// them cannot bind.
bool TQStackWindowLibraryBind();
bool TQStackWindowLibraryBound();
