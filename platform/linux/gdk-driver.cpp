// The desktop driver's display side: opening and closing the display, the
// visual, screens and working areas, the pointer and the window operations
// the stacks call.

#include "platform/linux/gdk-driver.h"

#include <X11/Xatom.h>
#include <fontconfig/fontconfig.h>

#include "engine/exec/global-settings.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/font.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "platform/linux/gdk-driver-colours.h"
#include "platform/linux/gdk-driver-screens.h"
#include "platform/linux/gdk-input-method.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/gtk-dialogs.h"
#include "platform/linux/linux-printer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

// Both hooks may stay null and are then skipped. The first runs late in open(), once GTK has been
// started; the second runs first in close(), while the display still works.
TQGdkThemeHooks g_gdk_theme_hooks = {nullptr, nullptr};

namespace
{

// Indexes both kAtomNames and the driver's m_atoms, so the order here and in the name table must
// stay the same.
enum TQGdkAtom
{
    kAtomWorkarea,
    kAtomClientList,
    kAtomStrutPartial,
    kAtomDndSelection,
};

// open() interns these in this order, with the same count of four in its loop.
const char *const kAtomNames[4] = {"_NET_WORKAREA", "_NET_CLIENT_LIST", "_NET_WM_STRUT_PARTIAL", "XdndSelection"};

// The locale's code set is UTF-8.
bool s_utf8_locale = false;

// A TQWindowId carries the GdkWindow pointer itself, not the X window number; getWindowId() gives
// the latter.
GdkWindow *AsWindow(TQWindowId window)
{
    return reinterpret_cast<GdkWindow *>(window);
}

const char *ProgramName()
{
    // The command name is an engine string; the message needs bytes.
    static char s_name[256];
    // Cleared on each call, so a name that is missing or cannot be converted falls through to the
    // fixed one below. The result points to the static buffer and holds until the next call; names
    // over 255 bytes are cut.
    s_name[0] = '\0';
    if (g_command_name != nullptr)
    {
        char *t_bytes = nullptr;
        if (TQStringConvertToCString(g_command_name, t_bytes))
        {
            snprintf(s_name, sizeof s_name, "%s", t_bytes);
            TQMemoryDeallocate(t_bytes);
        }
    }
    if (s_name[0] == '\0')
        snprintf(s_name, sizeof s_name, "runvane");
    return s_name;
}

// Null text gives the empty name rather than a failure.
bool InternName(const char *text, TQNameRef &r_name)
{
    TQStringRef t_string;
    if (!TQStringCreateWithCString(text != nullptr ? text : "", t_string))
        return false;
    return TQNameCreateAndRelease(t_string, r_name);
}

// A format-32 property of the window as C longs, whatever their width;
// null unless type, format and (when given) count are as expected. Free
// with XFree.
long *ReadLongProperty(Display *display, Window window, Atom property, Atom type, long length,
                       unsigned long expected, unsigned long &r_count)
{
    Atom t_type = 0;
    int t_format = 0;
    unsigned long t_count = 0, t_after = 0;
    unsigned char *t_data = nullptr;
    // The length is counted in 32-bit units, whatever the size of a C long.
    if (g_x11.XGetWindowProperty(display, window, property, 0, length, False, type, &t_type, &t_format, &t_count,
                                 &t_after, &t_data) != Success)
        return nullptr;
    if (t_data == nullptr)
        return nullptr;
    // X can report success and hand back a buffer although the type differs, so the buffer must be
    // freed on this path too. An expected count of 0 accepts any number of items.
    if (t_type != type || t_format != 32 || (expected != 0 && t_count != expected))
    {
        g_x11.XFree(t_data);
        return nullptr;
    }
    // Set only on success; callers must not read the count after a null result.
    r_count = t_count;
    return reinterpret_cast<long *>(t_data);
}

}  // namespace

// The node owns its event, so deleting a queued node is enough to release both.
TQGdkEventNode::~TQGdkEventNode()
{
    if (m_event != nullptr)
        g_gdk.gdk_event_free(m_event);
}

TQGdkUIDriver::TQGdkUIDriver() = default;

TQGdkUIDriver::~TQGdkUIDriver()
{
    // Closing comes first because it drops the queued events while their display is still open.
    if (m_display_open)
        (void)close(true);
    // Takes what is still queued when the display was not open. The cast to the node's type makes
    // the delete run the destructor that frees the GDK event.
    while (m_pending != nullptr)
        delete static_cast<TQGdkEventNode *>(m_pending->removeFromList(m_pending));
    TQValueRelease(m_display_name);
    TQValueRelease(m_vendor_name);
}

// Features are plain numbers: 0 is compositing, 1 to 3 are the file, colour and print dialogs, 4
// is GTK itself. Numbers above 5 answer false.
bool TQGdkUIDriver::hasFeature(uint32_t feature)
{
    switch (feature)
    {
    case 0:
        return m_display != nullptr && g_gdk.gdk_display_supports_composite(m_display) != FALSE;
    // GTK's dialogs, when GTK and what they call of it were found.
    case 1:
        return g_desktop_features.file_dialog && TQGtkDialogsAvailable();
    case 2:
        return g_desktop_features.color_dialog && TQGtkDialogsAvailable();
    case 3:
        return g_desktop_features.print_dialog && TQGtkDialogsAvailable();
    case 4:
        return g_desktop_features.gtk;
    case 5:
        return true;
    default:
        return false;
    }
}

namespace
{

// GDK calls this for each event it dispatches. GTK sees the event first, then the driver queues it
// for the engine.
void HandleGdkEvent(GdkEvent *event, gpointer context)
{
    if (g_desktop_features.gtk && g_gtk.gtk_main_do_event != nullptr)
        g_gtk.gtk_main_do_event(event);
    // GDK keeps ownership of the event it passes in, so the queue needs a copy of its own. If
    // copying fails the event is dropped.
    GdkEvent *t_copy = g_gdk.gdk_event_copy(event);
    if (t_copy != nullptr)
        static_cast<TQGdkUIDriver *>(context)->appendEvent(t_copy);
}

// The handler's context is the driver, which GDK does not own, so there is nothing to release when
// the handler is replaced.
void IgnoreDestroy(gpointer) {}

// The input method's signals; text input into fields arrives with them.
void OnCommit(GtkIMContext *, const gchar *text, gpointer)
{
    TQGdkInputMethodCommit(text);
}
void OnPreeditStart(GtkIMContext *, gpointer)
{
    TQGdkInputMethodPreeditStart();
}
void OnPreeditChanged(GtkIMContext *context, gpointer)
{
    // The string is allocated for the caller and must go back through g_free. The text attributes
    // are not asked for, hence the null.
    gchar *t_text = nullptr;
    gint t_cursor = 0;
    g_gtk.gtk_im_context_get_preedit_string(context, &t_text, nullptr, &t_cursor);
    TQGdkInputMethodPreeditChanged(t_text, t_cursor);
    g_glib.g_free(t_text);
}
void OnPreeditEnd(GtkIMContext *, gpointer)
{
    TQGdkInputMethodPreeditEnd();
}
// Fields offer no surrounding text, so none can be deleted.
gboolean OnRetrieveSurrounding(GtkIMContext *, gpointer)
{
    return FALSE;
}
gboolean OnDeleteSurrounding(GtkIMContext *, gint, gint, gpointer)
{
    return FALSE;
}

// Makes a small top-level window that this code does not show. It needs the visual and colormap,
// so chooseVisual() must have run.
GdkWindow *NewHiddenWindow(GdkVisual *visual, GdkColormap *colormap)
{
    GdkWindowAttr t_attributes;
    // Fields not set below must be zero rather than stack contents.
    memset(&t_attributes, 0, sizeof t_attributes);
    t_attributes.x = 8;
    t_attributes.y = 8;
    t_attributes.width = 8;
    t_attributes.height = 8;
    t_attributes.wclass = GDK_INPUT_OUTPUT;
    t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
    t_attributes.visual = visual;
    t_attributes.colormap = colormap;
    // With motion hints X would hold back further motion events until the pointer is queried, so
    // that one bit is left out.
    t_attributes.event_mask = GDK_ALL_EVENTS_MASK & ~GDK_POINTER_MOTION_HINT_MASK;
    // The flags name the optional attributes filled in above. GDK reads size, class, type and
    // event mask without a flag.
    return g_gdk.gdk_window_new(nullptr, &t_attributes,
                                GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL | GDK_WA_COLORMAP);
}

}  // namespace

bool TQGdkUIDriver::open()
{
    TQDesktopBindRequired();

    // gdk_init would open the environment's display itself and end the
    // process when it cannot: the display named on the command line, and the
    // message saying why it failed, would never be reached.
    g_gdk.gdk_parse_args(nullptr, nullptr);
    const char *t_codeset = nl_langinfo(CODESET);
    s_utf8_locale = t_codeset != nullptr && strcmp(t_codeset, "UTF-8") == 0;

    // The name given to the program wins over the environment. With neither, no open is tried and
    // the message below shows an empty name.
    const char *t_name = g_display_name;
    // GDK's own answer needs its default display, which is not open yet.
    if (t_name == nullptr)
        t_name = getenv("DISPLAY");
    GdkDisplay *t_display = t_name != nullptr ? g_gdk.gdk_display_open(t_name) : nullptr;
    if (t_display == nullptr)
    {
        fprintf(stderr, "%s: Can't open display %s\n", ProgramName(), t_name != nullptr ? t_name : "");
        if (TQresult != nullptr)
            (void)TQresult->setCString("can't open display");
        return false;
    }
    // Set well before m_display_open, because the steps below already call methods that need the
    // display.
    m_display = t_display;
    // GTK works on the default display.
    g_gdk.gdk_display_manager_set_default_display(g_gdk.gdk_display_manager_get(), m_display);

    g_gdk.gdk_set_program_class("runvane");

    if (!InternName(g_gdk.gdk_display_get_name(m_display), m_display_name))
        return false;
    // The Xlib connection beneath GDK's display, used here for the vendor text and at the end for
    // the atoms.
    Display *t_x = g_gdk.gdk_x11_display_get_xdisplay(m_display);
    {
        TQStringRef t_vendor;
        if (!TQStringFormat(t_vendor, "%s %d", g_x11.XServerVendor(t_x), g_x11.XVendorRelease(t_x)) ||
            !TQNameCreateAndRelease(t_vendor, m_vendor_name))
            return false;
    }

    // Must come before the hidden windows, which are created with the visual and colormap chosen
    // here.
    if (!chooseVisual())
        return false;
    setStandardColors(TQColor{0, 0, 0}, TQColor{0xFFFF, 0xFFFF, 0xFFFF}, TQColor{0x8080, 0x8080, 0x8080},
                      TQColor{0xDCDC, 0xDCDC, 0xDCDC});

    // A graphics context is created for a drawable and takes its depth, so a throwaway window of
    // the chosen visual stands in and is destroyed once the context exists. Exposures are turned
    // off so that copying areas does not queue extra expose events.
    GdkWindow *t_window = NewHiddenWindow(m_visual, m_colormap);
    if (t_window != nullptr)
    {
        m_gc = g_gdk.gdk_gc_new(t_window);
        g_gdk.gdk_window_destroy(t_window);
        if (m_gc != nullptr)
            g_gdk.gdk_gc_set_exposures(m_gc, FALSE);
    }
    // Unlike the window above, this one lives until close().
    m_group_leader = NewHiddenWindow(m_visual, m_colormap);

    resetCursors();
    // From here on close() does its work; before this it returns at once.
    m_display_open = true;
    queryPointer(g_mouse_x, g_mouse_y);
    // Documents start with the whole screen as their bounds; boundRect() reads this rectangle for
    // them.
    g_windowboundingrect = TQRectangle{0, 0, uint16_t(getScreenWidth()), uint16_t(getScreenHeight())};
    // A modifier the desktop holds down (a locked mod key) cannot extend.
    if (g_extendkey >= 1 && g_extendkey <= 5 && (queryModifiers() & (0x02u << g_extendkey)) != 0)
        g_extendkey = 5;

    bool t_gtk = TQDesktopBindGtk();
    if (t_gtk && !TQDesktopStartGtk())
    {
        // Bound but unable to start: none of it may be used.
        g_desktop_features.gtk = false;
        // hasFeature() and HandleGdkEvent() consult these flags, so clearing them keeps both the
        // dialogs and event passing away from GTK.
        g_desktop_features.color_dialog = false;
        g_desktop_features.file_dialog = false;
        g_desktop_features.print_dialog = false;
        t_gtk = false;
    }
    if (t_gtk)
    {
        m_input_method_usable = true;
        m_input_method = g_gtk.gtk_im_multicontext_new();
        if (m_input_method != nullptr)
        {
            // The handlers have different parameter lists and G_CALLBACK casts that away, so each
            // must match its signal's signature by hand; the compiler will not notice a mismatch.
            struct Signal
            {
                const char *name;
                GCallback handler;
            } const kSignals[] = {
                {"commit", G_CALLBACK(OnCommit)},
                {"delete-surrounding", G_CALLBACK(OnDeleteSurrounding)},
                {"preedit-changed", G_CALLBACK(OnPreeditChanged)},
                {"preedit-end", G_CALLBACK(OnPreeditEnd)},
                {"preedit-start", G_CALLBACK(OnPreeditStart)},
                {"retrieve-surrounding", G_CALLBACK(OnRetrieveSurrounding)},
            };
            // The driver is passed as user data, though the handlers ignore it. The object is
            // released in close().
            for (const Signal &t_signal : kSignals)
                g_gobject.g_signal_connect_data(m_input_method, t_signal.name, t_signal.handler, this, nullptr,
                                                GConnectFlags(0));
        }
    }
    // After GTK's start, which installs a handler of its own: every event
    // reaches GTK through this one.
    g_gdk.gdk_event_handler_set(HandleGdkEvent, this, IgnoreDestroy);

    // The theme draws with GTK, which can use the display only now.
    if (g_gdk_theme_hooks.display_opened != nullptr)
        g_gdk_theme_hooks.display_opened();

    // Optional: when the library is not there, opening the display still succeeds.
    if (TQDesktopBindGnomeVfs() && g_gnome_vfs.gnome_vfs_init != nullptr)
        g_gnome_vfs.gnome_vfs_init();

    // False asks X to create an atom that does not exist yet, so a desktop that has not used a
    // name still yields a number for it.
    for (int i = 0; i < 4; i++)
        m_atoms[i] = g_x11.XInternAtom(t_x, kAtomNames[i], False);
    return true;
}

namespace
{

// Shift is the position of a channel's lowest bit and precision its bit count. A common 24-bit
// visual has shifts 16, 8 and 0 with 8 bits each.
TQPixelLayout LayoutOf(const GdkVisual *visual)
{
    return TQPixelLayout{uint16_t(visual->red_shift),  uint16_t(visual->green_shift), uint16_t(visual->blue_shift),
                         uint16_t(visual->red_prec),   uint16_t(visual->green_prec),  uint16_t(visual->blue_prec)};
}

// The colours into the colormap, entry i at pixel pixels[i].
bool StoreColours(GdkColormap *colormap, const TQColor *colours, const uint32_t *pixels, uint32_t count)
{
    // GDK takes colours with their pixel numbers in one array, so a temporary one is built and
    // freed again after the store.
    void *t_block = nullptr;
    if (!TQMemoryAllocateZeroedArray(count, sizeof(GdkColor), t_block))
        return false;
    GdkColor *t_colours = static_cast<GdkColor *>(t_block);
    // Without a pixel list the entry's index is its pixel, as the grey ramp needs.
    for (uint32_t i = 0; i < count; i++)
        t_colours[i] = GdkColor{pixels != nullptr ? pixels[i] : i, colours[i].red, colours[i].green, colours[i].blue};
    g_gdk.gdk_colors_store(colormap, t_colours, gint(count));
    TQMemoryFreeArray(t_block);
    return true;
}

}  // namespace

// Prepares the visual the user asked for by id. It gets a new colormap, and then either a pixel
// layout, where pixels are computed from colour channels, or a colour table, where they are
// indexes. chooseVisual() has cleared both beforehand.
bool TQGdkUIDriver::setUpChosenVisual()
{
    switch (m_visual->type)
    {
    case GDK_VISUAL_PSEUDO_COLOR:
        // FALSE leaves the cells unallocated, to be claimed colour by colour.
        m_colormap = g_gdk.gdk_colormap_new(m_visual, FALSE);
        g_colormapped_display = true;
        return makeColorTable(uint32_t(m_visual->colormap_size));
    case GDK_VISUAL_TRUE_COLOR:
        m_colormap = g_gdk.gdk_colormap_new(m_visual, FALSE);
        setPixelLayout(LayoutOf(m_visual));
        return true;
    case GDK_VISUAL_DIRECT_COLOR:
    {
        // TRUE allocates all cells as writable for this program, without which the ramp could not
        // be stored.
        m_colormap = g_gdk.gdk_colormap_new(m_visual, TRUE);
        setPixelLayout(LayoutOf(m_visual));
        // Mask, shift and width of each channel, in the order red, green, blue.
        const TQDirectChannel t_channels[3] = {
            {m_visual->red_mask, uint16_t(m_visual->red_shift), uint16_t(m_visual->red_prec)},
            {m_visual->green_mask, uint16_t(m_visual->green_shift), uint16_t(m_visual->green_prec)},
            {m_visual->blue_mask, uint16_t(m_visual->blue_shift), uint16_t(m_visual->blue_prec)},
        };
        // GDK's size is signed. A negative one counts as empty, and a large one is capped because
        // the two arrays below have a fixed length.
        uint32_t t_count = m_visual->colormap_size < 0 ? 0 : uint32_t(m_visual->colormap_size);
        if (t_count > kTQDirectRampLimit)
            t_count = kTQDirectRampLimit;
        TQColor t_colours[kTQDirectRampLimit];
        uint32_t t_pixels[kTQDirectRampLimit];
        for (uint32_t i = 0; i < t_count; i++)
            TQDirectRampEntry(i, t_channels, t_pixels[i], t_colours[i]);
        // In a direct-colour visual each channel value is looked up in the colormap, so the layout
        // alone does not give right colours until the ramp is stored.
        return m_colormap != nullptr && StoreColours(m_colormap, t_colours, t_pixels, t_count);
    }
    case GDK_VISUAL_GRAYSCALE:
        // Writable cells again, since the whole map is overwritten with greys.
        m_colormap = g_gdk.gdk_colormap_new(m_visual, TRUE);
        if (!makeColorTable(uint32_t(m_visual->colormap_size)))
            return false;
        // The table is filled first and then stored from the same entries, so the engine's colours
        // and the server's agree.
        TQGreyRampFill(colorTableEntries(), getColorTable().count);
        return m_colormap != nullptr &&
               StoreColours(m_colormap, getColorTable().colors, nullptr, getColorTable().count);
    default:
        m_colormap = g_gdk.gdk_colormap_new(m_visual, FALSE);
        return makeColorTable(uint32_t(m_visual->colormap_size));
    }
}

// Tries the requested visual id first, then on a composited screen the one with alpha, then the
// system's and last GDK's preferred RGB visual. Visual and colormap are replaced together, because
// a colormap fits only the visual it was made for.
bool TQGdkUIDriver::chooseVisual()
{
    // Clears what an earlier display may have left, as the paths below set only what their kind of
    // visual needs.
    g_colormapped_display = false;
    freeColorTable();
    setPixelLayout(TQPixelLayout{});
    GdkScreen *t_screen = g_gdk.gdk_display_get_default_screen(m_display);
    if (g_visual_id != 0)
    {
        // An id the screen does not know gives null. It is reported, reset to 0 and the normal
        // choice follows.
        m_visual = g_gdk.gdk_x11_screen_lookup_visual(t_screen, VisualID(g_visual_id));
        if (m_visual != nullptr)
            return setUpChosenVisual();
        fprintf(stderr, "%s: Bad visual id %x\n", ProgramName(), unsigned(g_visual_id));
        g_visual_id = 0;
    }
    if (g_gdk.gdk_screen_is_composited(t_screen))
    {
        m_visual = g_gdk.gdk_screen_get_rgba_visual(t_screen);
        m_colormap = g_gdk.gdk_screen_get_rgba_colormap(t_screen);
    }
    if (m_visual == nullptr || m_colormap == nullptr)
    {
        m_visual = g_gdk.gdk_screen_get_system_visual(t_screen);
        m_colormap = g_gdk.gdk_screen_get_system_colormap(t_screen);
    }
    if (m_visual == nullptr || m_colormap == nullptr)
    {
        m_visual = g_gdk.gdk_screen_get_rgb_visual(t_screen);
        m_colormap = g_gdk.gdk_screen_get_rgb_colormap(t_screen);
    }
    // These colormaps belong to the screen, so a reference is taken to balance the unref in
    // close(). The parentheses around the function name keep a g_object_ref macro in GLib's
    // headers from expanding here.
    if (m_colormap != nullptr)
        (g_gobject.g_object_ref)(m_colormap);
    if (m_visual == nullptr)
        return true;
    // True colour computes its pixels from the layout and needs no table; the other kinds get one
    // sized to the colormap.
    if (m_visual->type == GDK_VISUAL_TRUE_COLOR)
    {
        setPixelLayout(LayoutOf(m_visual));
        return true;
    }
    return makeColorTable(uint32_t(m_visual->colormap_size));
}

// Undoes open() and returns the members to their closed state. The order matters: whatever belongs
// to the display is released before the display itself, and m_display becomes null only
// afterwards.
bool TQGdkUIDriver::close(bool)
{
    // A second call does nothing and still counts as success.
    if (!m_display_open)
        return true;
    // First of all, so that the theme can still release things on a working display.
    if (g_gdk_theme_hooks.display_closing != nullptr)
        g_gdk_theme_hooks.display_closing();
    // By reference, so that the slots themselves are nulled and no stale cursor remains.
    for (TQCursor *&t_cursor : m_cursors)
    {
        freeCursor(t_cursor);
        t_cursor = nullptr;
    }
    if (m_backdrop_pattern != nullptr)
    {
        void *t_pattern = m_backdrop_pattern;
        releaseGObject(t_pattern);
        m_backdrop_pattern = nullptr;
    }
    if (m_backdrop_window != nullptr)
    {
        // Hidden before being destroyed, while the connection is still open.
        g_gdk.gdk_window_hide(m_backdrop_window);
        g_gdk.gdk_window_destroy(m_backdrop_window);
        m_backdrop_window = nullptr;
    }
    if (m_group_leader != nullptr)
    {
        g_gdk.gdk_window_destroy(m_group_leader);
        m_group_leader = nullptr;
    }
    if (m_input_method != nullptr)
    {
        g_gobject.g_object_unref(m_input_method);
        m_input_method = nullptr;
    }
    // Sends the destroy requests that are still buffered.
    g_gdk.gdk_display_flush(m_display);
    if (m_gc != nullptr)
    {
        g_gobject.g_object_unref(m_gc);
        m_gc = nullptr;
    }
    // Drops either the reference taken in chooseVisual() or the colormap made in
    // setUpChosenVisual().
    if (m_colormap != nullptr)
    {
        g_gobject.g_object_unref(m_colormap);
        m_colormap = nullptr;
    }
    // Events of the display must not outlive it.
    while (m_pending != nullptr)
        delete static_cast<TQGdkEventNode *>(m_pending->removeFromList(m_pending));
    g_gdk.gdk_display_close(m_display);
    // Many queries test this pointer and answer 0, null or false once it is cleared.
    m_display = nullptr;
    m_visual = nullptr;
    freeColorTable();
    g_colormapped_display = false;
    m_display_open = false;
    return true;
}

// With owner events off, pointer events are reported relative to the grabbing window until
// ungrabPointer(). The time of the last event is passed because X refuses a grab older than the
// latest one. Whether the grab succeeded is not reported.
void TQGdkUIDriver::grabPointer(TQWindowId window)
{
    if (window == 0)
        return;
    g_gdk.gdk_pointer_grab(AsWindow(window), FALSE,
                           GdkEventMask(GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK),
                           nullptr, nullptr, m_last_event_time);
}

void TQGdkUIDriver::ungrabPointer()
{
    // X ignores an ungrab whose time is earlier than that of the grab.
    if (m_display != nullptr)
        g_gdk.gdk_display_pointer_ungrab(m_display, m_last_event_time);
}

namespace
{
// The visual is always one of the default screen's.
GdkScreen *ScreenOf(GdkDisplay *display, GdkVisual *)
{
    // Null without a display; the size queries turn that into 0.
    return display != nullptr ? g_gdk.gdk_display_get_default_screen(display) : nullptr;
}
}  // namespace

uint16_t TQGdkUIDriver::getWidthMM()
{
    GdkScreen *t_screen = ScreenOf(m_display, m_visual);
    return t_screen != nullptr ? uint16_t(g_gdk.gdk_screen_get_width_mm(t_screen)) : 0;
}

uint16_t TQGdkUIDriver::getHeightMM()
{
    GdkScreen *t_screen = ScreenOf(m_display, m_visual);
    return t_screen != nullptr ? uint16_t(g_gdk.gdk_screen_get_height_mm(t_screen)) : 0;
}

// The number of points one drawing request may carry. X gives its limit in 4-byte units, and a
// point of two 16-bit coordinates fills one.
uint16_t TQGdkUIDriver::getMaxPoints()
{
    if (m_display == nullptr)
        return TQUIDriver::getMaxPoints();
    // The 32 units leave room for the request's header. A limit of 65535 gives 65503 and is capped
    // to 8096; a limit of 4096 gives 4064.
    long t_size = g_x11.XMaxRequestSize(g_gdk.gdk_x11_display_get_xdisplay(m_display)) - 32;
    if (t_size > 8096)
        t_size = 8096;
    return t_size > 0 ? uint16_t(t_size) : 0;
}

// GDK numbers its visual types as X numbers its classes, from 0 for static grey to 5 for direct
// colour. A result of 0 therefore also stands for having no visual.
uint16_t TQGdkUIDriver::getVisualClass()
{
    if (m_visual == nullptr)
        return 0;
    int t_type = int(m_visual->type);
    return t_type >= 1 && t_type <= 5 ? uint16_t(t_type) : 0;
}

// Depths of 24 and more are kept and anything lower becomes 32: a 16-bit screen gives 32, and so
// does having no visual.
uint16_t TQGdkUIDriver::getImageDepth()
{
    uint16_t t_depth = getDepth();
    return t_depth > 23 ? t_depth : 32;
}

uint16_t TQGdkUIDriver::getDepth()
{
    return m_visual != nullptr ? uint16_t(m_visual->depth) : 0;
}

int32_t TQGdkUIDriver::getScreenWidth()
{
    GdkScreen *t_screen = ScreenOf(m_display, m_visual);
    return t_screen != nullptr ? g_gdk.gdk_screen_get_width(t_screen) : 0;
}

int32_t TQGdkUIDriver::getScreenHeight()
{
    GdkScreen *t_screen = ScreenOf(m_display, m_visual);
    return t_screen != nullptr ? g_gdk.gdk_screen_get_height(t_screen) : 0;
}

// The first argument makes no difference: the list is built afresh on each call.
bool TQGdkUIDriver::getDisplayList(bool, TQDisplay *&r_displays, uindex_t &r_count)
{
    return buildDisplayList(r_displays, r_count);
}

// Builds one entry per monitor, then narrows the working areas from the window manager's
// properties. The results are set only on success, and the array then passes to the caller.
// Missing or malformed properties are no failure.
bool TQGdkUIDriver::buildDisplayList(TQDisplay *&r_displays, uindex_t &r_count)
{
    if (m_display == nullptr)
        return false;
    GdkScreen *t_screen = g_gdk.gdk_display_get_default_screen(m_display);
    int t_monitors = g_gdk.gdk_screen_get_n_monitors(t_screen);
    if (t_monitors <= 0)
        return false;
    TQDisplay *t_displays;
    if (!TQMemoryAllocateZeroedArray(uindex_t(t_monitors), t_displays))
        return false;
    for (int i = 0; i < t_monitors; i++)
    {
        GdkRectangle t_geometry;
        g_gdk.gdk_screen_get_monitor_geometry(t_screen, i, &t_geometry);
        TQRectangle t_viewport = {int16_t(t_geometry.x), int16_t(t_geometry.y), uint16_t(t_geometry.width),
                                  uint16_t(t_geometry.height)};
        // The working area starts as the full viewport, which is what remains when no property
        // narrows it.
        t_displays[i] = {uint32_t(i), t_viewport, t_viewport, 1.0f};
    }

    Display *t_x = g_gdk.gdk_x11_display_get_xdisplay(m_display);
    Window t_root = RootWindow(t_x, DefaultScreen(t_x));
    bool t_struts = true;
    // _NET_WORKAREA describes the desktop as a whole, not single monitors, so it is of use only
    // when there is exactly one.
    if (t_monitors == 1 && m_atoms[kAtomWorkarea] != 0)
    {
        unsigned long t_count;
        // The property holds four items for each virtual desktop. Asking for four reads the first
        // desktop's and leaves the rest.
        long *t_items = ReadLongProperty(t_x, t_root, m_atoms[kAtomWorkarea], XA_CARDINAL, 4, 4, t_count);
        if (t_items != nullptr)
        {
            t_displays[0].workarea = TQGdkWorkareaFromProperty(t_items, t_displays[0].viewport);
            g_x11.XFree(t_items);
            // The window manager has already taken the struts into account here, so applying them
            // too would be redundant.
            t_struts = false;
        }
    }
    if (t_struts && m_atoms[kAtomClientList] != 0 && m_atoms[kAtomStrutPartial] != 0)
    {
        unsigned long t_count = 0;
        // Up to 65536 windows are read. The expected count is 0 because the number of clients is
        // not known beforehand.
        long *t_clients = ReadLongProperty(t_x, t_root, m_atoms[kAtomClientList], XA_WINDOW, 0x10000, 0, t_count);
        if (t_clients != nullptr)
        {
            int32_t t_width = getScreenWidth(), t_height = getScreenHeight();
            // A client may be gone by now: its error must not end the program.
            g_gdk.gdk_error_trap_push();
            for (unsigned long i = 0; i < t_count; i++)
            {
                unsigned long t_strut_count;
                // Most windows reserve no space and have no such property; those and malformed
                // ones give null and are passed over.
                long *t_strut = ReadLongProperty(t_x, Window(t_clients[i]), m_atoms[kAtomStrutPartial], XA_CARDINAL,
                                                 12, 12, t_strut_count);
                if (t_strut == nullptr)
                    continue;
                // Narrows what earlier clients left, so panels on different edges add up.
                TQGdkApplyStrut(t_strut, t_width, t_height, t_displays, uindex_t(t_monitors));
                g_x11.XFree(t_strut);
            }
            // Waits for the server's answers, so that errors caused by the loop arrive while the
            // trap is still in place.
            g_x11.XSync(t_x, False);
            g_gdk.gdk_error_trap_pop();
            g_x11.XFree(t_clients);
        }
    }
    r_displays = t_displays;
    r_count = uindex_t(t_monitors);
    return true;
}

bool TQGdkUIDriver::getWindowGeometry(TQWindowId window, TQRectangle &r_rect)
{
    if (window == 0)
        return false;
    gint t_x, t_y, t_width, t_height, t_depth;
    // The size comes from here, but the position is relative to the parent window. The next call
    // overwrites it with root coordinates, so the two must stay in this order.
    g_gdk.gdk_window_get_geometry(AsWindow(window), &t_x, &t_y, &t_width, &t_height, &t_depth);
    g_gdk.gdk_window_get_origin(AsWindow(window), &t_x, &t_y);
    r_rect = {int16_t(t_x), int16_t(t_y), uint16_t(t_width), uint16_t(t_height)};
    return true;
}

bool TQGdkUIDriver::getWindowOrigin(TQWindowId window, TQPoint &r_origin)
{
    if (window == 0)
        return false;
    // Starts at 0, 0 so that the point is defined even if GDK does not fill it in.
    gint t_x = 0, t_y = 0;
    g_gdk.gdk_window_get_origin(AsWindow(window), &t_x, &t_y);
    r_origin = {int16_t(t_x), int16_t(t_y)};
    return true;
}

void TQGdkUIDriver::boundRect(TQRectangle &x_rect, bool title, uint32_t window_mode)
{
    // Documents keep to the window bounding rectangle, which scripts may set.
    TQGdkBoundRect(x_rect, title, window_mode, g_windowboundingrect, getScreenWidth(), getScreenHeight());
}

// The position on the root window, cut to 16 bits. Without a display it is 0, 0.
void TQGdkUIDriver::queryPointer(int16_t &r_x, int16_t &r_y)
{
    if (m_display == nullptr)
    {
        r_x = r_y = 0;
        return;
    }
    gint t_x = 0, t_y = 0;
    GdkModifierType t_state;
    g_gdk.gdk_display_get_pointer(m_display, nullptr, &t_x, &t_y, &t_state);
    r_x = int16_t(t_x);
    r_y = int16_t(t_y);
}

void TQGdkUIDriver::warpPointer(int16_t x, int16_t y)
{
    if (m_display != nullptr)
        g_gdk.gdk_display_warp_pointer(m_display, g_gdk.gdk_display_get_default_screen(m_display), x, y);
}

void TQGdkUIDriver::queryMouse(int16_t &r_x, int16_t &r_y)
{
    queryPointer(r_x, r_y);
}

void TQGdkUIDriver::setMouse(int16_t x, int16_t y)
{
    warpPointer(x, y);
}

namespace
{

// The walk's point and its find: the visit cannot carry them.
TQPoint s_point_sought;
// Valid only during and just after a walk by getWindowAtPoint(), which resets it first.
TQStack *s_stack_found;

// Returns true for a stack that has no window, is invisible or lies elsewhere. Otherwise it
// records the stack and returns false.
bool MissesThePoint(TQStack *stack)
{
    if (!stack->hasWindow() || (stack->getFlags() & kTQObjectFlagVisible) == 0 ||
        !TQRectangleContainsPoint(stack->getRect(), s_point_sought.x, s_point_sought.y))
        return true;
    s_stack_found = stack;
    return false;
}

}  // namespace

// Searches the engine's own open stacks, not the windows of other programs, and gives null when
// none contains the point.
TQStack *TQGdkUIDriver::getWindowAtPoint(int16_t x, int16_t y)
{
    s_point_sought = TQPoint{x, y};
    s_stack_found = nullptr;
    (void)g_open_stacks.forEach(MissesThePoint);
    return s_stack_found;
}

// The Xlib connection, for code that calls X directly. It remains GDK's and must not be closed by
// the caller.
void *TQGdkUIDriver::getNativeDisplay()
{
    return m_display != nullptr ? g_gdk.gdk_x11_display_get_xdisplay(m_display) : nullptr;
}

// A window of 0 means there is none; this and the window operations down to uniconifyWindow() then
// do nothing.
void TQGdkUIDriver::showWindow(TQWindowId window)
{
    if (window != 0)
        g_gdk.gdk_window_show(AsWindow(window));
}

void TQGdkUIDriver::hideWindow(TQWindowId window)
{
    if (window != 0)
        g_gdk.gdk_window_hide(AsWindow(window));
}

// The handle is invalid afterwards, so the caller must forget it.
void TQGdkUIDriver::destroyWindow(TQWindowId window)
{
    if (window != 0)
        g_gdk.gdk_window_destroy(AsWindow(window));
}

void TQGdkUIDriver::raiseWindow(TQWindowId window)
{
    if (window != 0)
        g_gdk.gdk_window_raise(AsWindow(window));
}

void TQGdkUIDriver::iconifyWindow(TQWindowId window)
{
    if (window != 0)
        g_gdk.gdk_window_iconify(AsWindow(window));
}

void TQGdkUIDriver::uniconifyWindow(TQWindowId window)
{
    if (window != 0)
        g_gdk.gdk_window_deiconify(AsWindow(window));
}

void TQGdkUIDriver::setWindowTitle(TQWindowId window, TQStringRef title)
{
    if (window == 0 || title == nullptr)
        return;
    // GDK expects UTF-8. If the conversion fails the window keeps its old title.
    char *t_utf8 = nullptr;
    if (!TQStringConvertToUTF8String(title, t_utf8))
        return;
    g_gdk.gdk_window_set_title(AsWindow(window), t_utf8);
    TQMemoryDeallocate(t_utf8);
}

// Waits until the server has handled all requests sent so far, for the whole display whatever the
// window. flush() only sends them and does not wait.
void TQGdkUIDriver::sync(TQWindowId)
{
    if (m_display != nullptr)
        g_gdk.gdk_display_sync(m_display);
}

void TQGdkUIDriver::flush(TQWindowId)
{
    if (m_display != nullptr)
        g_gdk.gdk_display_flush(m_display);
}

void TQGdkUIDriver::beep()
{
    if (m_display != nullptr)
        g_gdk.gdk_beep();
}

// The time of the last event lets the window manager judge whether the request follows from
// something the user did.
void TQGdkUIDriver::setInputFocus(TQWindowId window)
{
    if (window != 0)
        g_gdk.gdk_window_focus(AsWindow(window), m_last_event_time);
}

// The pointer leads to a member of the driver, so it stays valid with the driver but its contents
// change at the next call. Without a display the values are those last held.
void TQGdkUIDriver::getBeepAttributes(const TQBeepAttributes *&r_attributes)
{
    if (m_display != nullptr)
    {
        XKeyboardState t_state;
        g_x11.XGetKeyboardControl(g_gdk.gdk_x11_display_get_xdisplay(m_display), &t_state);
        m_beep.volume = t_state.bell_percent;
        m_beep.pitch = int32_t(t_state.bell_pitch);
        m_beep.duration = int32_t(t_state.bell_duration);
    }
    r_attributes = &m_beep;
}

void TQGdkUIDriver::setBeepAttributes(const TQBeepAttributes &attributes)
{
    if (m_display == nullptr)
        return;
    // X answers a value below -1 (its "default") with an error that would end
    // the program, and a percent above 100 likewise.
    auto t_limit = [](int32_t value, int32_t highest) {
        // A volume of -5 becomes -1 and one of 150 becomes 100.
        if (value < -1)
            return -1;
        return value > highest ? highest : value;
    };
    // Left uninitialised apart from three fields: the mask passed below names just these, and X
    // ignores the others.
    XKeyboardControl t_control;
    t_control.bell_percent = t_limit(attributes.volume, 100);
    t_control.bell_pitch = t_limit(attributes.pitch, 0x7FFFFFFF);
    t_control.bell_duration = t_limit(attributes.duration, 0x7FFFFFFF);
    g_x11.XChangeKeyboardControl(g_gdk.gdk_x11_display_get_xdisplay(m_display), KBBellPercent | KBBellPitch | KBBellDuration,
                                 &t_control);
    // Sends the change now rather than with some later request.
    g_gdk.gdk_display_flush(m_display);
}

// The X window number behind GDK's window, or 0 for no window.
uintptr_t TQGdkUIDriver::getWindowId(TQWindowId window)
{
    if (window == 0)
        return 0;
    return uintptr_t(g_gdk.gdk_x11_drawable_get_xid(AsWindow(window)));
}

// True says only that there was a display to ask. A window GDK does not know gives a null
// r_window, which the caller must test separately.
bool TQGdkUIDriver::lookupWindow(uint32_t id, TQWindowId &r_window)
{
    if (m_display == nullptr)
        return false;
    r_window = reinterpret_cast<TQWindowId>(g_gdk.gdk_x11_window_lookup_for_display(m_display, id));
    return true;
}

uintptr_t TQGdkUIDriver::getStackWindowId(TQStack *stack)
{
    return stack != nullptr ? getWindowId(stack->getWindow()) : 0;
}

TQWindowId TQGdkUIDriver::getRootWindow()
{
    if (m_display == nullptr)
        return 0;
    return reinterpret_cast<TQWindowId>(
        g_gdk.gdk_screen_get_root_window(g_gdk.gdk_display_get_default_screen(m_display)));
}

TQPrinter *TQGdkUIDriver::createPrinter()
{
    return TQLinuxPrinterCreate();
}

// Without lpstat, or with no printers, the list is empty and the call still succeeds; false means
// that building the list failed.
bool TQGdkUIDriver::listPrinters(TQStringRef &r_printers)
{
    // The first word of every line "lpstat -a" prints.
    FILE *t_pipe = popen("lpstat -a 2>/dev/null", "r");
    if (t_pipe == nullptr)
        return TQStringCreateWithCString("", r_printers);
    // fgets reads at most 1023 bytes at a time, so a longer line arrives in pieces.
    char t_line[1024];
    TQListRef t_list;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
    {
        pclose(t_pipe);
        return false;
    }
    bool t_ok = true;
    while (t_ok && fgets(t_line, sizeof t_line, t_pipe) != nullptr)
    {
        // A line such as "office accepting requests" gives "office". One that starts with a blank
        // has length 0 and is skipped.
        size_t t_length = strcspn(t_line, " \t\r\n");
        if (t_length > 0)
            t_ok = TQListAppendNativeChars(t_list, reinterpret_cast<const char_t *>(t_line), uindex_t(t_length));
        // The rest of an overlong line is not a new line.
        while (t_ok && strchr(t_line, '\n') == nullptr && fgets(t_line, sizeof t_line, t_pipe) != nullptr)
        {
        }
    }
    pclose(t_pipe);
    if (!t_ok)
    {
        // On failure the list is still owned here and must be released.
        TQValueRelease(t_list);
        return false;
    }
    return TQListCopyAsStringAndRelease(t_list, r_printers);
}

// ---- font files ----

namespace
{

// The file's path as fontconfig takes it; null when it cannot be made.
FcChar8 *FontPath(TQStringRef path)
{
    // The buffer is the caller's to free with TQMemoryDeallocate.
    char *t_path = nullptr;
    uindex_t t_length = 0;
    if (path == nullptr || !TQStringConvertToSysString(path, t_path, t_length))
        return nullptr;
    return reinterpret_cast<FcChar8 *>(t_path);
}

}  // namespace

bool TQGdkUIDriver::loadFont(TQStringRef path, bool globally, void *&r_handle)
{
    // Fonts for every program of the desktop are not the engine's to add.
    if (globally)
        return false;
    FcChar8 *t_path = FontPath(path);
    if (t_path == nullptr)
        return false;
    bool t_loaded = false;
    FcConfig *t_config = nullptr;
    // The configuration is loaded only if fontconfig itself could start.
    if (FcInit() && (t_config = FcInitLoadConfigAndFonts()) != nullptr)
    {
        t_loaded = FcConfigAppFontAddFile(t_config, t_path) && FcConfigSetCurrent(t_config) &&
                   FcConfigBuildFonts(t_config);
        // The current configuration holds its own reference.
        FcConfigDestroy(t_config);
    }
    TQMemoryDeallocate(t_path);
    // There is no handle to give: unloadFont() identifies the font by its path and ignores the
    // handle.
    if (t_loaded)
        r_handle = nullptr;
    return t_loaded;
}

// Fontconfig can clear a configuration's application fonts but not remove a single file. So a new
// configuration is loaded, every loaded file except the named one is added to it, and it replaces
// the current one.
bool TQGdkUIDriver::unloadFont(TQStringRef path, bool globally, void *)
{
    if (globally || path == nullptr)
        return false;
    FcConfig *t_config = FcInitLoadConfigAndFonts();
    if (t_config == nullptr)
        return false;
    FcConfigAppFontClear(t_config);
    TQStringRef *t_paths = nullptr;
    uindex_t t_count = 0;
    if (TQFontGetLoadedFontFiles(t_paths, t_count))
    {
        for (uindex_t i = 0; i < t_count; i++)
        {
            if (!TQStringIsEqualTo(t_paths[i], path, kTQStringCompareCaseless))
            {
                // A path that cannot be converted is left out without stopping the others.
                FcChar8 *t_other = FontPath(t_paths[i]);
                if (t_other != nullptr)
                    (void)FcConfigAppFontAddFile(t_config, t_other);
                TQMemoryDeallocate(t_other);
            }
            // Both the strings and the array holding them are this function's to release,
            // including the string of the font being unloaded.
            TQValueRelease(t_paths[i]);
        }
        TQMemoryDeallocate(t_paths);
    }
    bool t_built = FcConfigSetCurrent(t_config) && FcConfigBuildFonts(t_config);
    // Drops this function's own reference, whether or not the configuration became the current
    // one.
    FcConfigDestroy(t_config);
    return t_built;
}
