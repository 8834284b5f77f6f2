// The GTK theme under a private X server with the committed gtkrc: 1,000
// themed button draws with the image cache cold (every draw renders on black
// and white) and hot (every draw copies the cached image), beside
// gtk_paint_box into a pixmap directly; and 100,000 measurements of short
// strings through the font table, beside one PangoLayout measuring the same
// strings directly.
#include "bench/bench-support.h"

#include "engine/render/font-table.h"
#include "engine/render/graphics-context.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "graphics/paint.h"
#include "platform/linux/font-table.h"
#include "platform/linux/gtk-image-cache.h"
#include "platform/linux/gtk-painters.h"
#include "platform/linux/gtk-theme.h"
#include "tests/support/xvfb.h"

#include <pango/pangocairo.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Last: Xlib's macros.
#include "platform/linux/gtk-theme-library.h"

namespace
{

// Measures themed buttons and text widths, each through the engine's layer and through the toolkit
// directly. The button benchmarks share one Desktop, built by the first caller of TheDesktop(),
// and skip with an error when it is not ready. DrawButtons serves the cold and the hot run, which
// differ only in the sizes they ask for. The two text benchmarks need no Desktop; they cycle
// through the same words at the same size and add up the widths so that the measuring cannot be
// optimized away.
constexpr int kDraws = 1000;
constexpr int kMeasures = 100000;

// Answers yes for feature 4 and leaves other features to the base class. The depth of 24 is also
// the one BM_PaintBoxIntoPixmap gives its pixmap.
class GtkDriver : public TQUIDriver
{
public:
    bool hasFeature(uint32_t feature) override { return feature == 4 || TQUIDriver::hasFeature(feature); }
    uint16_t getImageDepth() override { return 24; }
};

// One server and one loaded theme for the whole program.
struct Desktop
{
    // The order matters: the server object exists before the theme loads, and the rc file variable
    // is set before GTK can read it. An early return leaves ready false, which callers must test
    // before using the theme.
    Desktop()
    {
        server = std::make_unique<testsupport::XvfbServer>();
        setenv("GTK2_RC_FILES", RUNVANE_SOURCE_DIR "/tests/platform/linux/theme.gtkrc", 1);
        g_ui_driver = &driver;
        if (!server->running() || !TQGraphicsInitialize())
            return;
        TQDesktopBindRequired();
        ready = theme.load();
        // The lambda captures nothing and drops the result of the draw, so a failed record goes
        // unreported here.
        TQGraphicsContextSetThemePainter([](TQGContext *context, int32_t kind, TQThemeDrawInfo *record) {
            (void)TQGtkDrawThemeRecord(context, kind, record);
        });
    }
    // Members are destroyed in reverse order, so the theme and the driver go before the server
    // they ran under.
    std::unique_ptr<testsupport::XvfbServer> server;
    GtkDriver driver;
    TQGtkTheme theme;
    bool ready = false;
};

Desktop &TheDesktop()
{
    // Built once, on first use. A failed start is not tried again: later benchmarks get the same
    // object with ready still false.
    static Desktop s_desktop;
    return s_desktop;
}

void DrawButtons(benchmark::State &state, bool hot)
{
    Desktop &t_desktop = TheDesktop();
    if (!t_desktop.ready)
    {
        state.SkipWithError("no X server or no GTK");
        return;
    }
    std::vector<uint32_t> t_pixels(120 * 40);
    TQGraphicsContext t_context(120, 40, 120 * 4, t_pixels.data(), true);
    TQThemeWidgetInfo t_info = {3, 0, 0, 1, 0, nullptr, 0};
    for (auto _ : state)
    {
        // Each pass starts empty. Without this the cold sizes would still be cached from the pass
        // before, and after it the first hot draw renders while the other 999 can copy.
        TQGtkImageCacheReset();
        for (int i = 0; i < kDraws; i++)
        {
            // Cold: a size never drawn before, so every draw renders.
            uint16_t t_width = hot ? 100 : uint16_t(20 + i % 100);
            // Remainder and quotient together give 1,000 different sizes: draw 257 is 77 x 12 and
            // the last one 119 x 19, which still fits the 120 x 40 buffer. The hot size, 100 x 24,
            // is the one gtk_paint_box is given below.
            uint16_t t_height = hot ? 24 : uint16_t(10 + i / 100);
            (void)t_desktop.theme.drawWidget(&t_context, t_info, {0, 0, t_width, t_height});
        }
    }
    TQGtkImageCacheDestroy();
}

void BM_ThemedButtonsCold(benchmark::State &state)
{
    DrawButtons(state, false);
}
BENCHMARK(BM_ThemedButtonsCold)->Unit(benchmark::kMillisecond);

void BM_ThemedButtonsHot(benchmark::State &state)
{
    DrawButtons(state, true);
}
BENCHMARK(BM_ThemedButtonsHot)->Unit(benchmark::kMillisecond);

void BM_PaintBoxIntoPixmap(benchmark::State &state)
{
    Desktop &t_desktop = TheDesktop();
    if (!t_desktop.ready)
    {
        state.SkipWithError("no X server or no GTK");
        return;
    }
    GtkWidget *t_button = g_gtk_theme.gtk_button_new_with_label("M");
    // A widget can be realized only inside a toplevel window, and realizing the button attaches
    // the style that the paint call uses. The window is not shown.
    GtkWidget *t_window = g_gtk_theme.gtk_window_new(GTK_WINDOW_POPUP);
    g_gtk_theme.gtk_container_add(reinterpret_cast<GtkContainer *>(t_window), t_button);
    g_gtk.gtk_widget_realize(t_button);
    // With no drawable to copy the depth from, GDK needs it stated.
    GdkPixmap *t_pixmap = g_gdk.gdk_pixmap_new(nullptr, 120, 40, 24);
    for (auto _ : state)
        for (int i = 0; i < kDraws; i++)
            g_gtk_theme.gtk_paint_box(t_button->style, t_pixmap, GTK_STATE_NORMAL, GTK_SHADOW_OUT, nullptr, t_button,
                                      "button", 0, 0, 100, 24);
    // Waits for the X server to finish the queued requests before the pixmap is let go.
    g_gtk_theme.gdk_flush();
    g_gobject.g_object_unref(t_pixmap);
    // Destroying the window takes the button inside it along.
    g_gtk.gtk_widget_destroy(t_window);
}
BENCHMARK(BM_PaintBoxIntoPixmap)->Unit(benchmark::kMillisecond);

const char *const kWords[] = {"Rechnen", "macht", "Spaß", "Aufgabe", "richtig", "falsch", "Punkte", "weiter"};

void BM_FontTableMeasures(benchmark::State &state)
{
    TQFontTable *t_table = TQLinuxFontTableCreate();
    uint16_t t_size = 13;
    TQPlatformFont *t_font = t_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
    // The table already exists at this point, so this way out has to release it too.
    if (t_font == nullptr)
    {
        state.SkipWithError("no font");
        TQFontTable::release(t_table);
        return;
    }
    // Native 8-bit text, as the engine hands it.
    std::vector<std::string> t_native;
    for (const char *t_word : kWords)
    {
        TQStringRef t_string = nullptr;
        if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_word), uindex_t(strlen(t_word)),
                                     kTQStringEncodingUTF8, false, t_string))
            abort();
        // One byte for each character of the string, as native text needs; the conversion is done
        // before the timed loop.
        std::string t_bytes(TQStringGetLength(t_string), '\0');
        TQStringGetNativeChars(t_string, TQRange{0, TQStringGetLength(t_string)},
                               reinterpret_cast<char_t *>(t_bytes.data()));
        t_native.push_back(t_bytes);
        TQValueRelease(t_string);
    }
    int64_t t_total = 0;
    for (auto _ : state)
        for (int i = 0; i < kMeasures; i++)
        {
            // Goes round the eight words, so 100,000 measurements are 12,500 rounds.
            const std::string &t_word = t_native[size_t(i) % t_native.size()];
            t_total += t_table->measureText(t_font, t_word.data(), uint32_t(t_word.size()), false);
        }
    benchmark::DoNotOptimize(t_total);
    TQFontTable::release(t_table);
}
BENCHMARK(BM_FontTableMeasures)->Unit(benchmark::kMillisecond);

void BM_PangoLayoutMeasures(benchmark::State &state)
{
    // The default font map belongs to Pango and is not released below, unlike the context and the
    // layout.
    PangoFontMap *t_map = pango_cairo_font_map_get_default();
    PangoContext *t_context = pango_font_map_create_context(t_map);
    PangoLayout *t_layout = pango_layout_new(t_context);
    // The px suffix makes the size 13 device units rather than points, so the resolution does not
    // alter it.
    PangoFontDescription *t_description = pango_font_description_from_string("DejaVu Sans 13px");
    pango_layout_set_font_description(t_layout, t_description);
    int64_t t_total = 0;
    for (auto _ : state)
        for (int i = 0; i < kMeasures; i++)
        {
            // A length of -1 means the text ends at its zero byte. Setting the text discards the
            // previous layout, so each pass measures anew.
            pango_layout_set_text(t_layout, kWords[size_t(i) % std::size(kWords)], -1);
            PangoRectangle t_logical;
            pango_layout_get_pixel_extents(t_layout, nullptr, &t_logical);
            t_total += t_logical.width;
        }
    benchmark::DoNotOptimize(t_total);
    pango_font_description_free(t_description);
    g_object_unref(t_layout);
    g_object_unref(t_context);
}
BENCHMARK(BM_PangoLayoutMeasures)->Unit(benchmark::kMillisecond);

}  // namespace
