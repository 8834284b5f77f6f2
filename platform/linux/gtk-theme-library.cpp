/*
 * Fills g_gtk_theme with GTK 2's functions by name and starts GTK, each tried once per process.
 */
#include "platform/linux/gtk-theme-library.h"

#include <iterator>

TQGtkThemeFunctions g_gtk_theme;

namespace
{

#define BIND_GTK_THEME(function) TQ_BINDER_ENTRY(g_gtk_theme, function)
const TQBinderFunction kGtkTheme[] = {TQ_GTK_STYLE_FUNCTIONS(BIND_GTK_THEME) TQ_GTK_PROTOTYPE_FUNCTIONS(BIND_GTK_THEME)
                                          TQ_GTK_PAINT_FUNCTIONS(BIND_GTK_THEME)};

bool s_gtk_theme_bound = false;
const TQBinderLibrary kGtkThemeLibrary = {"gtk theme",    "libgtk-x11-2.0.so.0", false, kGtkTheme,
                                          std::size(kGtkTheme), &s_gtk_theme_bound};

}  // namespace

bool TQGtkThemeBind()
{
    // The static keeps the first answer, failure included, so a failed bind is not tried again;
    // the desktop GTK binding has to succeed before this table is loaded.
    static const bool s_bound = TQDesktopBindGtk() && TQBinderLoad(kGtkThemeLibrary);
    return s_bound;
}

bool TQGtkThemeInitializeGtk()
{
    static const bool s_ready = TQGtkThemeBind() && TQDesktopStartGtk();
    return s_ready;
}
