// The desktop's libraries bound by name: what is installed binds and works
// without a display, an optional library that is missing switches its feature
// off, and a required one that is missing ends the process through the
// start-up failure box.

#include <gtest/gtest.h>

#include "platform/linux/glib-loader.h"
#include "tests/support/temp_folder.h"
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
    testsupport::TempFolder t_folder("binder");
    std::string t_fifo = t_folder / "box";
    ASSERT_EQ(mkfifo(t_fifo.c_str(), 0600), 0);
    // The first tool the box tries: it hands on what it was asked to show.
    std::string t_zenity = t_folder / "zenity";
    {
        std::ofstream t_script(t_zenity);
        t_script << "#!/bin/sh\nprintf '%s|%s' \"$TITLE\" \"$TEXT\" > '" << t_fifo << "'\n";
    }
    ASSERT_EQ(chmod(t_zenity.c_str(), 0700), 0);
    int t_reader = open(t_fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(t_reader, 0);

    pid_t t_child = fork();
    ASSERT_GE(t_child, 0);
    if (t_child == 0)
    {
        setenv("PATH", (t_folder.path + ":/usr/bin:/bin").c_str(), 1);
        TQBinderLibrary t_x11 = kTQX11Library;
        t_x11.file = "libX11-absent.so.6";
        TQBinderLoad(t_x11);
        _exit(0);
    }
    int t_status = 0;
    ASSERT_EQ(waitpid(t_child, &t_status, 0), t_child);
    ASSERT_TRUE(WIFEXITED(t_status));
    EXPECT_EQ(WEXITSTATUS(t_status), 255);

    std::string t_shown;
    for (;;)
    {
        pollfd t_poll = {t_reader, POLLIN, 0};
        ASSERT_EQ(poll(&t_poll, 1, 30000), 1) << "the box never showed: " << t_shown;
        char t_buffer[256];
        ssize_t t_count = read(t_reader, t_buffer, sizeof t_buffer);
        if (t_count < 0 && errno == EAGAIN)
            continue;
        if (t_count <= 0)
            break;
        t_shown.append(t_buffer, static_cast<size_t>(t_count));
    }
    close(t_reader);
    EXPECT_EQ(t_shown, "Kestrix startup error|Failed to load library 'x11' (tried libX11-absent.so.6)");
}

}  // namespace
