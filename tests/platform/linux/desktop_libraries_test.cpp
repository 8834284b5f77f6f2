// The desktop's libraries bound by name: what is installed binds and works
// without a display, an optional library that is missing switches its feature
// off, and a required one that is missing ends the process through the
// start-up failure box.

#include <gtest/gtest.h>

#include "platform/linux/glib-loader.h"
#include "tests/support/startup-box-support.h"
// Last: Xlib's macros.
#include "platform/linux/desktop-libraries.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace
{

void *Symbol(const char *file, const char *name)
{
    void *t_library = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (t_library == nullptr)
        return nullptr;
    void *t_symbol = dlsym(t_library, name);
    dlclose(t_library);
    return t_symbol;
}

template <typename Function> void *Address(Function function)
{
    return reinterpret_cast<void *>(reinterpret_cast<void (*)()>(function));
}

TEST(DesktopLibraries, InstalledLibrariesBindAndWorkWithoutADisplay)
{
    TQGLibLoad();
    TQDesktopBindRequired();
    EXPECT_TRUE(TQDesktopBindGtk());
    EXPECT_TRUE(TQDesktopBindLcms());

    EXPECT_TRUE(g_desktop_features.gtk);
    EXPECT_TRUE(g_desktop_features.color_dialog);
    EXPECT_TRUE(g_desktop_features.file_dialog);
    EXPECT_TRUE(g_desktop_features.print_dialog);
    EXPECT_TRUE(g_desktop_features.lcms);

    EXPECT_EQ(Address(g_x11.XQueryKeymap), Symbol("libX11.so.6", "XQueryKeymap"));
    EXPECT_EQ(Address(g_gdk.gdk_display_open), Symbol("libgdk-x11-2.0.so.0", "gdk_display_open"));
    EXPECT_EQ(Address(g_gdk_pixbuf.gdk_pixbuf_new), Symbol("libgdk_pixbuf-2.0.so.0", "gdk_pixbuf_new"));
    EXPECT_EQ(Address(g_gtk.gtk_print_unix_dialog_new),
              Symbol("libgtk-x11-2.0.so.0", "gtk_print_unix_dialog_new"));

    // Calls through the tables reach the real libraries.
    EXPECT_EQ(g_gdk.gdk_keyval_to_unicode(0x20AC), 0x20ACu);  // EuroSign
    GdkPixbuf *t_pixbuf = g_gdk_pixbuf.gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 5, 3);
    ASSERT_NE(t_pixbuf, nullptr);
    EXPECT_EQ(g_gdk_pixbuf.gdk_pixbuf_get_n_channels(t_pixbuf), 4);
    EXPECT_EQ(g_gdk_pixbuf.gdk_pixbuf_get_height(t_pixbuf), 3);
    g_gobject.g_object_unref(t_pixbuf);
    cmsHPROFILE t_profile = g_lcms.cmsCreate_sRGBProfile();
    ASSERT_NE(t_profile, nullptr);
    EXPECT_TRUE(g_lcms.cmsCloseProfile(t_profile));
}

TEST(DesktopLibraries, MissingOptionalLibrarySwitchesItsFeatureOff)
{
    // GnomeVFS is not installed: both it and libgnome report off.
    g_desktop_features.gnome = true;
    EXPECT_FALSE(TQDesktopBindGnomeVfs());
    EXPECT_FALSE(g_desktop_features.gnome_vfs);
    EXPECT_FALSE(g_desktop_features.gnome);
    EXPECT_EQ(g_gnome_vfs.gnome_vfs_init, nullptr);

    // A library that was there and is asked for from a file that is not.
    ASSERT_TRUE(TQDesktopBindGtk());
    const char *t_missing = nullptr;
    EXPECT_FALSE(TQBinderBindFrom(kTQGtkLibrary, "libgtk-absent-2.0.so.0", t_missing));
    EXPECT_STREQ(t_missing, "libgtk-absent-2.0.so.0");
    EXPECT_FALSE(g_desktop_features.gtk);
    EXPECT_EQ(g_gtk.gtk_main_do_event, nullptr);
    EXPECT_EQ(g_gtk.gtk_im_context_reset, nullptr);
    // The dialog sets kept theirs: each table is bound and cleared on its own.
    EXPECT_TRUE(g_desktop_features.file_dialog);
}

TEST(DesktopLibraries, TableWithAFunctionMissingBindsNothing)
{
    ASSERT_TRUE(TQDesktopBindLcms());
    // Present, but not lcms2: the first function is not found.
    const char *t_missing = nullptr;
    EXPECT_FALSE(TQBinderBindFrom(kTQLcmsLibrary, "libX11.so.6", t_missing));
    EXPECT_STREQ(t_missing, "cmsCreate_sRGBProfile");
    EXPECT_FALSE(g_desktop_features.lcms);
    EXPECT_EQ(g_lcms.cmsDoTransform, nullptr);

    // A required table asked for from the wrong library fails too, without
    // the box: only loading a table shows it.
    TQDesktopBindRequired();
    t_missing = nullptr;
    EXPECT_FALSE(TQBinderBindFrom(kTQGdkLibrary, "libX11.so.6", t_missing));
    EXPECT_STREQ(t_missing, "gdk_init");
    EXPECT_EQ(g_gdk.gdk_display_open, nullptr);
}

TEST(DesktopLibraries, MissingRequiredLibraryEndsTheProcessThroughTheBox)
{
    StartupBoxOutcome t_outcome = RunShowingStartupBox([] {
        TQBinderLibrary t_x11 = kTQX11Library;
        t_x11.file = "libX11-absent.so.6";
        TQBinderLoad(t_x11);
    });
    EXPECT_EQ(t_outcome.status, 255);
    EXPECT_EQ(t_outcome.shown, "Kestrix startup error|Failed to load library 'x11' (tried libX11-absent.so.6)");
}

}  // namespace
