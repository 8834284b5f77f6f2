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

struct TQGtkThemeFunctions
{
    TQ_GTK_STYLE_FUNCTIONS(TQ_BINDER_FIELD)
};

extern TQGtkThemeFunctions g_gtk_theme;

// Binds the table once; later calls answer what the first found. False
// without GTK.
bool TQGtkThemeBind();
// GTK's own start-up, run once for the process; false when GTK cannot use
// the display.
bool TQGtkThemeInitializeGtk();
