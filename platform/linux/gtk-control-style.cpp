/*
 * Answers the engine's questions about default colours, fonts and font sizes from the styles of
 * hidden GTK widgets. The public functions all go through StyleOf, which builds one window with a
 * fixed container on first need, puts a widget of the asked kind in it and caches widget and style
 * by kind. Colours are then picked by role and by the GTK state that StateIndex derives; fonts are
 * read from the style's Pango description. The caches are plain statics without a lock and are
 * never emptied.
 */
#include "platform/linux/gtk-control-style.h"

#include "engine/runtime/globals.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"

#include <cstring>
// Last: Xlib's macros.
#include "platform/linux/gtk-theme-library.h"

namespace
{

// The size of both caches. A kind outside 0 to 31 is turned away by StyleOf before it is used as
// an index.
constexpr int32_t kKindCount = 32;
// The UI driver has GTK.
constexpr uint32_t kFeatureGtk = 4;

GtkWidget *s_widgets[kKindCount];
GtkStyle *s_styles[kKindCount];
GtkWidget *s_window = nullptr;
GtkWidget *s_fixed = nullptr;

// Kinds that share a case still get a widget each, since StyleOf caches by kind. Kinds 0 and 21
// have no case because StyleOf answers them with the window itself.
GtkWidget *NewWidget(int32_t kind)
{
    const TQGtkThemeFunctions &f = g_gtk_theme;
    switch (kind)
    {
    case 1:
        return f.gtk_button_new();
    case 2:
        return f.gtk_check_button_new();
    case 3:
        return f.gtk_radio_button_new(nullptr);
    case 4:
    case 5:
        return f.gtk_notebook_new();
    case 6:
        return f.gtk_label_new("Kestrix");
    case 7:
        return f.gtk_entry_new();
    case 8:
        return f.gtk_tree_view_new();
    case 9:
    case 10:
    case 12:
    case 14:
        return f.gtk_menu_item_new();
    case 11:
        return f.gtk_combo_box_new();
    case 13:
        return f.gtk_combo_box_entry_new();
    case 15:
        return f.gtk_progress_bar_new();
    case 17:
        return f.gtk_vscrollbar_new(nullptr);
    default:
        return nullptr;
    }
}

GtkStyle *ReadStyle(GtkWidget *widget)
{
    (g_gobject.g_object_ref)(widget);
    // The style is borrowed from the widget and not referenced here; the widget itself stays in
    // s_widgets.
    GtkStyle *t_style = g_gtk_theme.gtk_widget_get_style(widget);
    g_gobject.g_object_unref(widget);
    return t_style;
}

GtkStyle *StyleOf(int32_t kind)
{
    if (kind < 0 || kind >= kKindCount)
        return nullptr;
    if (s_styles[kind] != nullptr)
        return s_styles[kind];
    // Tested after the cache and before any GTK call, so that a run without a user interface
    // creates no widgets. The null is not remembered: a later question tries again.
    if (g_no_ui || g_ui_driver == nullptr)
        return nullptr;
    if (s_window == nullptr)
    {
        if (!g_ui_driver->hasFeature(kFeatureGtk) || !TQGtkThemeInitializeGtk())
            return nullptr;
        // The window is realized, which gives it its GDK resources, but never shown here. It and
        // the container come first, because a widget can only be realized inside a realized
        // top-level.
        s_window = g_gtk_theme.gtk_window_new(GTK_WINDOW_TOPLEVEL);
        g_gtk.gtk_widget_realize(s_window);
        s_fixed = g_gtk_theme.gtk_fixed_new();
        g_gtk_theme.gtk_container_add(reinterpret_cast<GtkContainer *>(s_window), s_fixed);
        g_gtk.gtk_widget_realize(s_fixed);
        s_widgets[0] = s_window;
    }
    if (s_widgets[kind] == nullptr)
    {
        GtkWidget *t_widget;
        // Kind 21 is the window too; the extra reference gives its slot a hold of its own.
        if (kind == 21)
            t_widget = static_cast<GtkWidget *>((g_gobject.g_object_ref)(s_window));
        else
        {
            t_widget = NewWidget(kind);
            if (t_widget == nullptr)
                return nullptr;
            g_gtk_theme.gtk_fixed_put(reinterpret_cast<GtkFixed *>(s_fixed), t_widget, 0, 0);
            g_gtk.gtk_widget_realize(t_widget);
        }
        s_widgets[kind] = t_widget;
    }
    s_styles[kind] = ReadStyle(s_widgets[kind]);
    return s_styles[kind];
}

// The first match wins, so the order is the priority: state 0x21 is insensitive although it also
// has the active bit, and 0x24 is active rather than prelit.
int StateIndex(int32_t state)
{
    if ((state & 0x01) != 0)
        return GTK_STATE_INSENSITIVE;
    if ((state & int32_t(kTQControlStateSelected)) != 0)
        return GTK_STATE_SELECTED;
    if ((state & 0x20) != 0)
        return GTK_STATE_ACTIVE;
    if ((state & 0x04) != 0)
        return GTK_STATE_PRELIGHT;
    return GTK_STATE_NORMAL;
}

// Pango names families in UTF-8.
bool FamilyText(const char *family, TQStringRef &r_text)
{
    return family != nullptr && TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(family),
                                                        uindex_t(strlen(family)), kTQStringEncodingUTF8, false, r_text);
}

bool DefaultFont(TQFontRef &r_font)
{
    return TQFontCreate(TQNAME("Helvetica"), 0, 12, r_font);
}

}  // namespace

// Without a style, or for a role that has no case, the answer is false and r_color keeps its
// value.
bool TQPlatformGetControlThemeColor(int32_t kind, int32_t, int32_t state, int32_t role, TQColor &r_color)
{
    GtkStyle *t_style = StyleOf(kind);
    if (t_style == nullptr)
        return false;
    int t_state = StateIndex(state);
    const GdkColor *t_color;
    switch (role)
    {
    case 1:
        t_color = &t_style->text[t_state];
        break;
    case 3:
        // Text entries and tree views draw their content on the style's base colour, other widgets
        // on bg.
        if (kind == 7 || kind == 8)
            t_color = &t_style->base[t_state];
        else
        {
            // Menus show a disabled item on their normal background.
            bool t_menu = kind == 9 || kind == 10 || kind == 11 || kind == 14;
            t_color = &t_style->bg[t_menu && t_state == GTK_STATE_INSENSITIVE ? GTK_STATE_NORMAL : t_state];
        }
        break;
    case 5:
    case 6:
    case 9:
    case 11:
        t_color = &t_style->dark[t_state];
        break;
    case 8:
    case 10:
        t_color = &t_style->light[t_state];
        break;
    default:
        return false;
    }
    r_color = TQColor{t_color->red, t_color->green, t_color->blue};
    return true;
}

bool TQPlatformGetControlThemeFont(int32_t kind, int32_t, int32_t state, int32_t flag, TQFontRef &r_font)
{
    // The style is looked up before the flag is tested, so without one the default font is given
    // whatever the flag.
    GtkStyle *t_style = StyleOf(kind);
    if (t_style == nullptr)
        return DefaultFont(r_font);
    if (flag != 0)
        return false;
    if (state < 0)
        return DefaultFont(r_font);
    const char *t_family = g_gtk_theme.pango_font_description_get_family(t_style->font_desc);
    // Pango counts 1024 units to a point, so dividing by 768 gives 4/3 pixels a point. A size of
    // 10 points is 10240 and yields 13, the fraction being dropped.
    uint32_t t_size = uint32_t(g_gtk_theme.pango_font_description_get_size(t_style->font_desc)) / 768;
    TQStringRef t_text = nullptr;
    TQNameRef t_name = nullptr;
    if (!FamilyText(t_family, t_text) || !TQNameCreateAndRelease(t_text, t_name))
        return false;
    bool t_made = TQFontCreate(t_name, 0, t_size, r_font);
    // Only the name is left to release here; the text was given up when the name was made.
    TQValueRelease(t_name);
    return t_made;
}

bool TQPlatformGetControlThemeFontName(int32_t kind, int32_t, int32_t, int32_t flag, TQStringRef &r_name)
{
    if (flag != 0)
        return false;
    GtkStyle *t_style = StyleOf(kind);
    if (t_style == nullptr)
        return false;
    const char *t_family = g_gtk_theme.pango_font_description_get_family(t_style->font_desc);
    return FamilyText(t_family, r_name);
}

bool TQPlatformGetControlThemeMetric(int32_t kind, int32_t, int32_t state, int32_t property, int32_t &r_value)
{
    GtkStyle *t_style = StyleOf(kind);
    if (t_style == nullptr || property != 2)
        return false;
    // A negative state gets 12, the size DefaultFont uses, so metric and font agree. A style is
    // still required for that answer.
    r_value = state < 0 ? 12 : g_gtk_theme.pango_font_description_get_size(t_style->font_desc) / 768;
    return true;
}
