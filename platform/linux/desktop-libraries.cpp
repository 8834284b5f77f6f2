/*
 * Binds the desktop's libraries into global function tables and records in feature flags which
 * optional ones were found. Constant descriptions join a file name, the functions to look up and
 * the flag to set, and the bind calls pass them to the binder. A group must be bound before
 * anything is called through its table, so GTK is bound first and started afterwards. The GTK
 * dialog sets and libgnome are tried only once the library they build on has bound.
 */
#include "platform/linux/desktop-libraries.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

TQX11Functions g_x11;
TQGObjectFunctions g_gobject;
TQGdkFunctions g_gdk;
TQGdkPixbufFunctions g_gdk_pixbuf;
TQGtkFunctions g_gtk;
TQGnomeVfsFunctions g_gnome_vfs;
TQLcmsFunctions g_lcms;
// Static storage starts every flag as false, so a feature reads as absent until its bind has run.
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
// The dialog sets fill the same g_gtk as kGtk but are tables of their own, so a function missing
// from one dialog does not cost the rest of GTK.
const TQBinderFunction kGtkColorDialog[] = {TQ_GTK_COLOR_DIALOG_FUNCTIONS(BIND_GTK)};
const TQBinderFunction kGtkFileDialog[] = {TQ_GTK_FILE_DIALOG_FUNCTIONS(BIND_GTK)};
const TQBinderFunction kGtkPrintDialog[] = {TQ_GTK_PRINT_DIALOG_FUNCTIONS(BIND_GTK)};
// gnome_url_show shares the struct but is left out, as it is looked up in libgnome through the
// next table.
const TQBinderFunction kGnomeVfs[] = {
    BIND_GNOME(gnome_vfs_init) BIND_GNOME(gnome_vfs_initialized) BIND_GNOME(gnome_vfs_get_mime_type_for_name)
        BIND_GNOME(gnome_vfs_mime_get_default_application_for_uri)
            BIND_GNOME(gnome_vfs_mime_application_launch) BIND_GNOME(gnome_vfs_mime_application_free)};
const TQBinderFunction kGnome[] = {BIND_GNOME(gnome_url_show)};
const TQBinderFunction kLcms[] = {TQ_LCMS_FUNCTIONS(BIND_LCMS)};

// N is deduced from the array, so the count cannot drift from the table. A null feature means that
// no flag is kept, as for the required libraries.
template <size_t N> constexpr TQBinderLibrary Table(const char *name, const char *file, bool required,
                                                    const TQBinderFunction (&functions)[N], bool *feature)
{
    return TQBinderLibrary{name, file, required, functions, N, feature};
}

const char kGtkFile[] = "libgtk-x11-2.0.so.0";

// Whether a unix socket at that name (a leading NUL for the abstract space)
// takes a connection.
bool UnixSocketAnswers(const std::string &name)
{
    sockaddr_un t_address{};
    // sun_path holds 108 bytes on Linux, so at most 107 pass, which leaves a zero byte after a
    // file path. The leading NUL of an abstract name counts towards them.
    if (name.empty() || name.size() >= sizeof t_address.sun_path)
        return false;
    t_address.sun_family = AF_UNIX;
    // Copied by length, because an abstract name starts with NUL and a string copy would stop
    // there.
    memcpy(t_address.sun_path, name.data(), name.size());
    int t_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (t_socket < 0)
        return false;
    // The length covers just the name, as each byte counted is part of an abstract name and
    // trailing zeros would name another socket. For an 8-byte name it is 2 + 8 = 10.
    bool t_answers = connect(t_socket, reinterpret_cast<sockaddr *>(&t_address),
                             socklen_t(offsetof(sockaddr_un, sun_path) + name.size())) == 0;
    close(t_socket);
    return t_answers;
}

// One D-Bus address entry: only unix sockets are tried; any other transport
// is taken to answer, as it cannot be told without speaking to it.
bool BusAddressAnswers(const std::string &entry)
{
    if (entry.compare(0, 5, "unix:") != 0)
        return true;
    size_t t_start = 5;
    // Walks the comma-separated pairs until one decides. In "unix:guid=1,path=/run/bus" the first
    // pair spans 5 to 11 and decides nothing; the next starts at 12 and its path is tried. The
    // last pair sets t_start past the size, which ends the loop.
    while (t_start <= entry.size())
    {
        size_t t_end = entry.find(',', t_start);
        if (t_end == std::string::npos)
            t_end = entry.size();
        std::string t_pair = entry.substr(t_start, t_end - t_start);
        if (t_pair.compare(0, 5, "path=") == 0)
            return UnixSocketAnswers(t_pair.substr(5));
        // Built with a count, since a "\0" literal would convert to an empty string and lose the
        // marker.
        if (t_pair.compare(0, 9, "abstract=") == 0)
            return UnixSocketAnswers(std::string(1, '\0') + t_pair.substr(9));
        // These keys give no socket name to connect to, so the entry is taken to answer.
        if (t_pair.compare(0, 4, "dir=") == 0 || t_pair.compare(0, 7, "tmpdir=") == 0 ||
            t_pair.compare(0, 8, "runtime=") == 0)
            return true;
        t_start = t_end + 1;
    }
    return false;
}

bool SessionBusAnswers()
{
    const char *t_address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (t_address == nullptr || *t_address == '\0')
    {
        // Without an address the bus library looks in the user's run-time
        // folder.
        const char *t_runtime = getenv("XDG_RUNTIME_DIR");
        return t_runtime != nullptr && *t_runtime != '\0' && UnixSocketAnswers(std::string(t_runtime) + "/bus");
    }
    std::string t_list = t_address;
    size_t t_start = 0;
    // The variable may list several addresses separated by semicolons; one that answers is enough.
    while (t_start < t_list.size())
    {
        size_t t_end = t_list.find(';', t_start);
        if (t_end == std::string::npos)
            t_end = t_list.size();
        if (BusAddressAnswers(t_list.substr(t_start, t_end - t_start)))
            return true;
        t_start = t_end + 1;
    }
    return false;
}

// GTK's accessibility bridge looks for its bus at start and complains on the
// terminal when there is none. The user's own choice, an accessibility bus
// named outright or a session bus that answers leave it to look.
void KeepAccessibilityFromMissingBus()
{
    // Tested from left to right, so sockets are tried only when neither variable is set. A
    // variable set to an empty value still counts as the user's choice.
    if (getenv("NO_AT_BRIDGE") != nullptr || getenv("AT_SPI_BUS_ADDRESS") != nullptr || SessionBusAnswers())
        return;
    (void)setenv("NO_AT_BRIDGE", "1", 0);
}

}  // namespace

const TQBinderLibrary kTQX11Library = Table("x11", "libX11.so.6", true, kX11, nullptr);
const TQBinderLibrary kTQGObjectLibrary = Table("gobject", "libgobject-2.0.so.0", true, kGObject, nullptr);
const TQBinderLibrary kTQGdkLibrary = Table("gdk", "libgdk-x11-2.0.so.0", true, kGdk, nullptr);
const TQBinderLibrary kTQGdkPixbufLibrary =
    Table("gdk_pixbuf", "libgdk_pixbuf-2.0.so.0", true, kGdkPixbuf, nullptr);
// This and the three dialog descriptions name the same file and differ in their functions and
// flags.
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
        // Clears the whole table, dialog entries included, so no pointer from a failed bind
        // remains. The dialog flags go too, as their sets are not tried without GTK.
        g_gtk = {};
        g_desktop_features.color_dialog = false;
        g_desktop_features.file_dialog = false;
        g_desktop_features.print_dialog = false;
        return false;
    }
    // The results are not needed here: each set reports through its own flag, and a missing one
    // leaves GTK usable.
    TQBinderLoad(kTQGtkColorDialogLibrary);
    TQBinderLoad(kTQGtkFileDialogLibrary);
    TQBinderLoad(kTQGtkPrintDialogLibrary);
    return true;
}

bool TQDesktopStartGtk()
{
    // Has to come before gtk_init_check, since the bridge reads the environment while GTK starts.
    KeepAccessibilityFromMissingBus();
    // Unlike gtk_init, this returns false when the display cannot be opened instead of ending the
    // process.
    bool t_started = g_gtk.gtk_init_check(nullptr, nullptr);
    // Has to follow the start, which sets the locale from the environment. With a decimal comma in
    // force, strtod would read "1.5" as 1. It runs after a failed start as well.
    std::setlocale(LC_NUMERIC, "C");
    return t_started;
}

bool TQDesktopBindGnomeVfs()
{
    if (!TQBinderLoad(kTQGnomeVfsLibrary))
    {
        // libgnome is not tried without GnomeVFS, so its flag must not keep an earlier answer.
        g_desktop_features.gnome = false;
        return false;
    }
    TQBinderLoad(kTQGnomeLibrary);
    return true;
}

bool TQDesktopBindLcms()
{
    // Remembers the attempt rather than its success, so a missing lcms2 is not searched for again
    // at each transform.
    static bool s_tried = false;
    if (!s_tried)
    {
        s_tried = true;
        TQBinderLoad(kTQLcmsLibrary);
    }
    return g_desktop_features.lcms;
}
