#include "platform/linux/desktop-libraries.h"

#include <clocale>

TQX11Functions g_x11;
TQGObjectFunctions g_gobject;
TQGdkFunctions g_gdk;
TQGdkPixbufFunctions g_gdk_pixbuf;
TQGtkFunctions g_gtk;
TQGnomeVfsFunctions g_gnome_vfs;
TQLcmsFunctions g_lcms;
TQDesktopFeatures g_desktop_features;

namespace
{

#define BIND_X11(function) TQ_BINDER_ENTRY(g_x11, function)
#define BIND_GOBJECT(function) TQ_BINDER_ENTRY(g_gobject, function)
#define BIND_GDK(function) TQ_BINDER_ENTRY(g_gdk, function)
#define BIND_GDK_PIXBUF(function) TQ_BINDER_ENTRY(g_gdk_pixbuf, function)
#define BIND_GTK(function) TQ_BINDER_ENTRY(g_gtk, function)
#define BIND_GNOME(function) TQ_BINDER_ENTRY(g_gnome_vfs, function)
#define BIND_LCMS(function) TQ_BINDER_ENTRY(g_lcms, function)

const TQBinderFunction kX11[] = {TQ_X11_FUNCTIONS(BIND_X11)};
const TQBinderFunction kGObject[] = {TQ_GOBJECT_FUNCTIONS(BIND_GOBJECT)};
const TQBinderFunction kGdk[] = {TQ_GDK_FUNCTIONS(BIND_GDK)};
const TQBinderFunction kGdkPixbuf[] = {TQ_GDK_PIXBUF_FUNCTIONS(BIND_GDK_PIXBUF)};
const TQBinderFunction kGtk[] = {TQ_GTK_FUNCTIONS(BIND_GTK)};
const TQBinderFunction kGtkColorDialog[] = {TQ_GTK_COLOR_DIALOG_FUNCTIONS(BIND_GTK)};
const TQBinderFunction kGtkFileDialog[] = {TQ_GTK_FILE_DIALOG_FUNCTIONS(BIND_GTK)};
const TQBinderFunction kGtkPrintDialog[] = {TQ_GTK_PRINT_DIALOG_FUNCTIONS(BIND_GTK)};
const TQBinderFunction kGnomeVfs[] = {
    BIND_GNOME(gnome_vfs_init) BIND_GNOME(gnome_vfs_initialized) BIND_GNOME(gnome_vfs_get_mime_type_for_name)
        BIND_GNOME(gnome_vfs_mime_get_default_application_for_uri)
            BIND_GNOME(gnome_vfs_mime_application_launch) BIND_GNOME(gnome_vfs_mime_application_free)};
const TQBinderFunction kGnome[] = {BIND_GNOME(gnome_url_show)};
const TQBinderFunction kLcms[] = {TQ_LCMS_FUNCTIONS(BIND_LCMS)};

template <size_t N> constexpr TQBinderLibrary Table(const char *name, const char *file, bool required,
                                                    const TQBinderFunction (&functions)[N], bool *feature)
{
    return TQBinderLibrary{name, file, required, functions, N, feature};
}

const char kGtkFile[] = "libgtk-x11-2.0.so.0";

}  // namespace

const TQBinderLibrary kTQX11Library = Table("x11", "libX11.so.6", true, kX11, nullptr);
const TQBinderLibrary kTQGObjectLibrary = Table("gobject", "libgobject-2.0.so.0", true, kGObject, nullptr);
const TQBinderLibrary kTQGdkLibrary = Table("gdk", "libgdk-x11-2.0.so.0", true, kGdk, nullptr);
const TQBinderLibrary kTQGdkPixbufLibrary =
    Table("gdk_pixbuf", "libgdk_pixbuf-2.0.so.0", true, kGdkPixbuf, nullptr);
const TQBinderLibrary kTQGtkLibrary = Table("gtk", kGtkFile, false, kGtk, &g_desktop_features.gtk);
const TQBinderLibrary kTQGtkColorDialogLibrary =
    Table("gtk colour dialog", kGtkFile, false, kGtkColorDialog, &g_desktop_features.color_dialog);
const TQBinderLibrary kTQGtkFileDialogLibrary =
    Table("gtk file dialog", kGtkFile, false, kGtkFileDialog, &g_desktop_features.file_dialog);
const TQBinderLibrary kTQGtkPrintDialogLibrary =
    Table("gtk print dialog", kGtkFile, false, kGtkPrintDialog, &g_desktop_features.print_dialog);
const TQBinderLibrary kTQGnomeVfsLibrary =
    Table("gnomevfs", "libgnomevfs-2.so.0", false, kGnomeVfs, &g_desktop_features.gnome_vfs);
const TQBinderLibrary kTQGnomeLibrary = Table("gnome", "libgnome-2.so.0", false, kGnome, &g_desktop_features.gnome);
const TQBinderLibrary kTQLcmsLibrary = Table("lcms", "liblcms2.so.2", false, kLcms, &g_desktop_features.lcms);

void TQDesktopBindRequired()
{
    TQBinderLoad(kTQX11Library);
    TQBinderLoad(kTQGObjectLibrary);
    TQBinderLoad(kTQGdkLibrary);
    TQBinderLoad(kTQGdkPixbufLibrary);
}

bool TQDesktopBindGtk()
{
    if (!TQBinderLoad(kTQGtkLibrary))
    {
        g_gtk = {};
        g_desktop_features.color_dialog = false;
        g_desktop_features.file_dialog = false;
        g_desktop_features.print_dialog = false;
        return false;
    }
    TQBinderLoad(kTQGtkColorDialogLibrary);
    TQBinderLoad(kTQGtkFileDialogLibrary);
    TQBinderLoad(kTQGtkPrintDialogLibrary);
    return true;
}

bool TQDesktopStartGtk()
{
    bool t_started = g_gtk.gtk_init_check(nullptr, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    return t_started;
}

bool TQDesktopBindGnomeVfs()
{
    if (!TQBinderLoad(kTQGnomeVfsLibrary))
    {
        g_desktop_features.gnome = false;
        return false;
    }
    TQBinderLoad(kTQGnomeLibrary);
    return true;
}

bool TQDesktopBindLcms()
{
    static bool s_tried = false;
    if (!s_tried)
    {
        s_tried = true;
        TQBinderLoad(kTQLcmsLibrary);
    }
    return g_desktop_features.lcms;
}
