// What the GTK theme, its painters and the control styles call of GTK 2 (and
// of GDK and Pango, reached through GTK's own library), bound by name from
// GTK's library on first need. Tests may put recording functions in place of
// the painting ones.
//
// Includes the desktop libraries' header: include this one after every other.
#pragma once

#include "platform/linux/desktop-libraries.h"

#define TQ_GTK_STYLE_FUNCTIONS(F)                                                                             \
    F(gtk_window_new) F(gtk_fixed_new) F(gtk_fixed_put) F(gtk_container_add) F(gtk_widget_get_style)          \
    F(gtk_button_new) F(gtk_check_button_new) F(gtk_radio_button_new) F(gtk_notebook_new) F(gtk_label_new)   \
    F(gtk_entry_new) F(gtk_tree_view_new) F(gtk_menu_item_new) F(gtk_combo_box_new)                         \
    F(gtk_combo_box_entry_new) F(gtk_progress_bar_new) F(gtk_vscrollbar_new)                                \
    F(pango_font_description_get_family) F(pango_font_description_get_size)

// The hidden prototypes the painters style, and what they are made with.
#define TQ_GTK_PROTOTYPE_FUNCTIONS(F)                                                                         \
    F(gtk_widget_set_name) F(gtk_widget_set_style) F(gtk_widget_set_colormap) F(gtk_widget_set_sensitive)    \
    F(gtk_widget_set_state) F(gtk_widget_style_get) F(gtk_button_new_with_label) F(gtk_button_set_relief)    \
    F(gtk_arrow_new) F(gtk_check_button_new_with_label) F(gtk_radio_button_new_with_label)                  \
    F(gtk_hscrollbar_new) F(gtk_adjustment_new) F(gtk_adjustment_changed) F(gtk_range_get_adjustment)      \
    F(gtk_hscale_new) F(gtk_vscale_new) F(gtk_spin_button_new) F(gtk_handle_box_new) F(gtk_frame_new)      \
    F(gtk_option_menu_new) F(gtk_menu_item_new_with_label) F(gtk_tooltips_new) F(gtk_tooltips_force_window) \
    F(gtk_settings_get_default) F(g_object_set_data) F(g_object_ref_sink) F(gdk_visual_get_best_with_depth) \
    F(gdk_drawable_set_colormap) F(gdk_gc_set_rgb_fg_color) F(gdk_gc_set_ts_origin) F(gdk_draw_rectangle)    \
    F(gdk_flush) F(gtk_requisition_free) F(gtk_border_free)

// The style painting the painters call; tests put recorders in their place.
#define TQ_GTK_PAINT_FUNCTIONS(F)                                                                             \
    F(gtk_paint_box) F(gtk_paint_flat_box) F(gtk_paint_check) F(gtk_paint_option) F(gtk_paint_focus)         \
    F(gtk_paint_arrow) F(gtk_paint_slider) F(gtk_paint_shadow) F(gtk_paint_extension) F(gtk_paint_box_gap)   \
    F(gtk_paint_tab) F(gtk_style_apply_default_background)

struct TQGtkThemeFunctions
{
    TQ_GTK_STYLE_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_GTK_PROTOTYPE_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_GTK_PAINT_FUNCTIONS(TQ_BINDER_FIELD)
};

extern TQGtkThemeFunctions g_gtk_theme;

// Binds the table once; later calls answer what the first found. False
// without GTK.
bool TQGtkThemeBind();
// GTK's own start-up, run once for the process; false when GTK cannot use
// the display.
bool TQGtkThemeInitializeGtk();
