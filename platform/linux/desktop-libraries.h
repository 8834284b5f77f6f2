// The desktop's libraries, bound by name at run time: X11, GObject, GDK and
// gdk-pixbuf, which the desktop driver cannot open without; GTK with its
// dialog sets, GnomeVFS with libgnome, and lcms2, which only switch features
// on. Cairo is not among them: the graphics library links it.
//
// Xlib's macros (None, Bool, Status, True) would change the meaning of later
// headers: include this one after every other.
#pragma once

#include "platform/linux/library-binder.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <lcms2.h>

#define TQ_X11_FUNCTIONS(F)                                                                                   \
    F(XConnectionNumber) F(XGetInputFocus) F(XGetWindowProperty) F(XMaxRequestSize) F(XInternAtom) F(XFree) \
    F(XQueryKeymap) F(XGetKeyboardControl) F(XChangeKeyboardControl) F(XSync)                            \
    F(XServerVendor) F(XVendorRelease) F(XDeleteProperty)

#define TQ_GOBJECT_FUNCTIONS(F) F(g_object_ref) F(g_object_unref) F(g_signal_connect_data)

#define TQ_GDK_FUNCTIONS(F)                                                                                   \
    F(gdk_init) F(gdk_get_display) F(gdk_set_program_class) F(gdk_display_open) F(gdk_display_close)          \
    F(gdk_display_get_name) F(gdk_display_get_default_screen) F(gdk_display_flush) F(gdk_display_sync)       \
    F(gdk_display_supports_composite) F(gdk_display_get_pointer) F(gdk_display_warp_pointer)                 \
    F(gdk_display_pointer_ungrab) F(gdk_display_supports_cursor_alpha) F(gdk_display_supports_cursor_color)  \
    F(gdk_display_get_maximal_cursor_size) F(gdk_x11_display_get_xdisplay) F(gdk_x11_screen_lookup_visual)   \
    F(gdk_x11_window_lookup_for_display) F(gdk_x11_window_foreign_new_for_display) F(gdk_x11_drawable_get_xid) F(gdk_screen_get_width)                 \
    F(gdk_screen_get_height) F(gdk_screen_get_width_mm) F(gdk_screen_get_height_mm)                          \
    F(gdk_screen_get_n_monitors) F(gdk_screen_get_monitor_geometry) F(gdk_screen_get_root_window)           \
    F(gdk_event_handler_set) F(gdk_event_get) F(gdk_event_copy) F(gdk_event_free)                            \
    F(gdk_event_request_motions) F(gdk_keymap_get_default) F(gdk_keymap_translate_keyboard_state)           \
    F(gdk_keyval_to_unicode) F(gdk_beep) F(gdk_colors_store) F(gdk_rgb_find_color) F(gdk_colormap_new)       \
    F(gdk_atom_intern) F(gdk_window_new) F(gdk_window_destroy) F(gdk_window_show) F(gdk_window_hide)          \
    F(gdk_window_raise) F(gdk_window_focus) F(gdk_window_iconify) F(gdk_window_deiconify)                    \
    F(gdk_window_unmaximize) F(gdk_window_resize) F(gdk_window_set_title) F(gdk_window_constrain_size)       \
    F(gdk_window_get_geometry) F(gdk_window_get_origin) F(gdk_window_set_transient_for)                      \
    F(gdk_window_set_cursor) F(gdk_window_set_back_pixmap) F(gdk_window_clear) F(gdk_gc_new) F(gdk_gc_new_with_values) F(gdk_draw_rectangle) \
    F(gdk_gc_set_exposures) F(gdk_gc_set_function) F(gdk_pixmap_new) F(gdk_pixmap_get_size)                  \
    F(gdk_drawable_get_depth) F(gdk_draw_drawable) F(gdk_draw_pixbuf) F(gdk_pixbuf_get_from_drawable)        \
    F(gdk_cursor_new_for_display) F(gdk_cursor_new_from_pixbuf) F(gdk_cursor_unref) F(gdk_cairo_create)      \
    F(gdk_cairo_set_source_pixbuf) F(gdk_error_trap_push) F(gdk_error_trap_pop)                        \
    F(gdk_pointer_grab) F(gdk_screen_is_composited) F(gdk_screen_get_rgba_visual)                            \
    F(gdk_screen_get_rgba_colormap) F(gdk_screen_get_system_visual) F(gdk_screen_get_system_colormap)       \
    F(gdk_screen_get_rgb_visual) F(gdk_screen_get_rgb_colormap) F(gdk_event_new)                          \
    F(gdk_window_set_functions) F(gdk_window_set_decorations) F(gdk_window_set_skip_taskbar_hint)            \
    F(gdk_window_set_skip_pager_hint) F(gdk_window_move_resize) F(gdk_window_lower) F(gdk_window_show_unraised) \
    F(gdk_window_set_background) F(gdk_window_is_visible) F(gdk_parse_args) F(gdk_display_manager_get)           \
    F(gdk_display_manager_set_default_display)

#define TQ_GDK_PIXBUF_FUNCTIONS(F)                                                                            \
    F(gdk_pixbuf_new) F(gdk_pixbuf_get_width) F(gdk_pixbuf_get_height) F(gdk_pixbuf_get_rowstride)           \
    F(gdk_pixbuf_get_n_channels) F(gdk_pixbuf_get_has_alpha) F(gdk_pixbuf_get_bits_per_sample)              \
    F(gdk_pixbuf_get_pixels)

#define TQ_GTK_FUNCTIONS(F)                                                                                   \
    F(gtk_init_check) F(gtk_main_do_event) F(gtk_widget_realize) F(gtk_widget_destroy) F(gtk_dialog_run)     \
    F(gtk_window_set_keep_above) F(gtk_im_multicontext_new) F(gtk_im_context_filter_keypress)               \
    F(gtk_im_context_focus_in) F(gtk_im_context_focus_out) F(gtk_im_context_get_preedit_string)             \
    F(gtk_im_context_reset) F(gtk_im_context_set_client_window) F(gtk_im_context_set_cursor_location)       \
    F(gtk_im_context_set_use_preedit)

#define TQ_GTK_COLOR_DIALOG_FUNCTIONS(F)                                                                      \
    F(gtk_color_selection_dialog_new) F(gtk_color_selection_dialog_get_color_selection)                      \
    F(gtk_color_selection_set_current_color) F(gtk_color_selection_get_current_color)

#define TQ_GTK_FILE_DIALOG_FUNCTIONS(F)                                                                       \
    F(gtk_file_chooser_dialog_new) F(gtk_file_chooser_set_current_name) F(gtk_file_chooser_set_filename)     \
    F(gtk_file_chooser_set_current_folder) F(gtk_file_chooser_get_filename) F(gtk_file_chooser_get_filenames) \
    F(gtk_file_chooser_set_select_multiple) F(gtk_file_chooser_add_filter) F(gtk_file_filter_new)            \
    F(gtk_file_filter_set_name) F(gtk_file_filter_add_pattern)

#define TQ_GTK_PRINT_DIALOG_FUNCTIONS(F)                                                                      \
    F(gtk_print_unix_dialog_new) F(gtk_print_unix_dialog_get_settings) F(gtk_print_unix_dialog_set_settings) \
    F(gtk_print_unix_dialog_get_selected_printer) F(gtk_print_unix_dialog_get_page_setup)

#define TQ_LCMS_FUNCTIONS(F)                                                                                  \
    F(cmsCreate_sRGBProfile) F(cmsCreateRGBProfile) F(cmsOpenProfileFromMem) F(cmsCloseProfile)              \
    F(cmsBuildGamma) F(cmsFreeToneCurve) F(cmsGetColorSpace) F(cmsCreateTransform) F(cmsDoTransform) F(cmsDeleteTransform)

struct TQX11Functions
{
    TQ_X11_FUNCTIONS(TQ_BINDER_FIELD)
};
struct TQGObjectFunctions
{
    TQ_GOBJECT_FUNCTIONS(TQ_BINDER_FIELD)
};
struct TQGdkFunctions
{
    TQ_GDK_FUNCTIONS(TQ_BINDER_FIELD)
};
struct TQGdkPixbufFunctions
{
    TQ_GDK_PIXBUF_FUNCTIONS(TQ_BINDER_FIELD)
};
struct TQGtkFunctions
{
    TQ_GTK_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_GTK_COLOR_DIALOG_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_GTK_FILE_DIALOG_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_GTK_PRINT_DIALOG_FUNCTIONS(TQ_BINDER_FIELD)
};

// GnomeVFS and libgnome are not packaged any more and have no headers to
// declare them from: these are their published signatures.
using TQGnomeVfsMimeApplication = struct TQGnomeVfsMimeApplicationRecord;
struct TQGnomeVfsFunctions
{
    gboolean (*gnome_vfs_init)();
    gboolean (*gnome_vfs_initialized)();
    char *(*gnome_vfs_get_mime_type_for_name)(const char *name);
    TQGnomeVfsMimeApplication *(*gnome_vfs_mime_get_default_application_for_uri)(const char *uri,
                                                                                 const char *mime_type);
    int (*gnome_vfs_mime_application_launch)(TQGnomeVfsMimeApplication *application, GList *uris);
    void (*gnome_vfs_mime_application_free)(TQGnomeVfsMimeApplication *application);
    gboolean (*gnome_url_show)(const char *url, GError **r_error);
};

struct TQLcmsFunctions
{
    TQ_LCMS_FUNCTIONS(TQ_BINDER_FIELD)
};

extern TQX11Functions g_x11;
extern TQGObjectFunctions g_gobject;
extern TQGdkFunctions g_gdk;
extern TQGdkPixbufFunctions g_gdk_pixbuf;
extern TQGtkFunctions g_gtk;
extern TQGnomeVfsFunctions g_gnome_vfs;
extern TQLcmsFunctions g_lcms;

// What the optional tables switched on.
struct TQDesktopFeatures
{
    bool gtk;
    bool color_dialog;
    bool file_dialog;
    bool print_dialog;
    bool gnome_vfs;
    bool gnome;
    bool lcms;
};

extern TQDesktopFeatures g_desktop_features;

extern const TQBinderLibrary kTQX11Library;
extern const TQBinderLibrary kTQGObjectLibrary;
extern const TQBinderLibrary kTQGdkLibrary;
extern const TQBinderLibrary kTQGdkPixbufLibrary;
extern const TQBinderLibrary kTQGtkLibrary;
extern const TQBinderLibrary kTQGtkColorDialogLibrary;
extern const TQBinderLibrary kTQGtkFileDialogLibrary;
extern const TQBinderLibrary kTQGtkPrintDialogLibrary;
extern const TQBinderLibrary kTQGnomeVfsLibrary;
extern const TQBinderLibrary kTQGnomeLibrary;
extern const TQBinderLibrary kTQLcmsLibrary;

// X11, GObject, GDK and gdk-pixbuf; the first that cannot bind ends the
// process through the start-up failure box.
void TQDesktopBindRequired();

// GTK, and when it binds its colour, file and print dialog sets, each with its
// own flag. The answer is GTK's flag.
bool TQDesktopBindGtk();

// gtk_init_check on the bound GTK, keeping the C library's number
// conversions in the C locale, which GTK would set from the environment.
bool TQDesktopStartGtk();

// GnomeVFS, and when it binds whether libgnome does too. The answer is
// GnomeVFS's flag.
bool TQDesktopBindGnomeVfs();

// lcms2, bound on the first colour transform: the first call binds, later ones
// answer what it found.
bool TQDesktopBindLcms();
