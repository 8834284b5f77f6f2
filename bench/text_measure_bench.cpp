// Measuring short runs the way the engine does (words, again and again):
// through the text-measurement cache, uncached through our Pango layer, and
// through Pango called directly with a layout of its own.
#include "bench/bench-support.h"

#include "graphics/platform-text.h"
#include "graphics/text-cache.h"

#include <pango/pangoft2.h>

#include <string>
#include <vector>

namespace
{

// Measures the same ten words over and over and reports words per second for three routes to a
// width. The font layer is set up once on first use, ahead of the timed loops, and shared by the
// three benchmarks, so they work from the same font description. The widths are summed and the
// total handed to DoNotOptimize, so the compiler can't treat the results as unused.
const std::vector<std::u16string> &Words()
{
    static const std::vector<std::u16string> s_words = {u"Rechnen", u"macht", u"Spaß", u"Aufgabe", u"richtig",
                                                        u"falsch", u"Punkte", u"weiter", u"Zeit", u"Ergebnis"};
    return s_words;
}

struct TextLayer
{
    TextLayer()
    {
        TQGPlatformTextInitialize();
        TQGTextCacheInitialize();
        // The direct Pango run uses this description too, so it must stay valid for as long as the
        // layer is in use.
        description = pango_font_description_from_string("DejaVu Sans 13px");
        // The 13 repeats the size in the description string above, so change both together.
        font = TQGFont{description, 13, 0, 0, 0, 0, false};
    }
    PangoFontDescription *description;
    TQGFont font;
};

TextLayer &Layer()
{
    static TextLayer s_layer;
    return s_layer;
}

void BM_MeasureCached(benchmark::State &state)
{
    TextLayer &t_layer = Layer();
    TQGAffineTransform t_identity = TQGAffineTransformMakeIdentity();
    float t_total = 0;
    // The length is passed in bytes, two per UTF-16 unit: Spaß has 4 units and gives 8.
    for (auto _ : state)
        for (const std::u16string &t_word : Words())
            t_total += TQGContextMeasurePlatformText(nullptr, t_word.data(), uint32_t(t_word.size() * 2),
                                                     t_layer.font, t_identity);
    benchmark::DoNotOptimize(t_total);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Words().size()));
}
BENCHMARK(BM_MeasureCached);

void BM_MeasureUncached(benchmark::State &state)
{
    TextLayer &t_layer = Layer();
    TQGAffineTransform t_identity = TQGAffineTransformMakeIdentity();
    float t_total = 0;
    for (auto _ : state)
        for (const std::u16string &t_word : Words())
            t_total += TQGContextMeasurePlatformTextUncached(nullptr, t_word.data(), uint32_t(t_word.size() * 2),
                                                             t_layer.font, t_identity);
    benchmark::DoNotOptimize(t_total);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Words().size()));
}
BENCHMARK(BM_MeasureUncached);

// The baseline: Pango alone, the words already in UTF-8.
void BM_MeasurePangoDirect(benchmark::State &state)
{
    TextLayer &t_layer = Layer();
    PangoFontMap *t_map = pango_ft2_font_map_new();
    PangoContext *t_context = pango_font_map_create_context(t_map);
    PangoLayout *t_layout = pango_layout_new(t_context);
    pango_layout_set_font_description(t_layout, t_layer.description);
    std::vector<std::string> t_words;
    for (const std::u16string &t_word : Words())
    {
        // Converted before the timed loop, so the conversion costs nothing in the result. The
        // length here is in UTF-16 units, not bytes, and the returned buffer is freed once the
        // vector has its own copy.
        char *t_utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2 *>(t_word.data()), glong(t_word.size()),
                                       nullptr, nullptr, nullptr);
        t_words.emplace_back(t_utf8);
        g_free(t_utf8);
    }
    int t_total = 0;
    for (auto _ : state)
        for (const std::string &t_word : t_words)
        {
            // Setting the text discards the previous layout, so the extents below are worked out
            // anew for each word although one PangoLayout is reused. The -1 means the text is
            // zero-terminated.
            pango_layout_set_text(t_layout, t_word.c_str(), -1);
            PangoRectangle t_logical;
            pango_layout_get_pixel_extents(t_layout, nullptr, &t_logical);
            t_total += t_logical.width;
        }
    benchmark::DoNotOptimize(t_total);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_words.size()));
    g_object_unref(t_layout);
    g_object_unref(t_context);
    g_object_unref(t_map);
}
BENCHMARK(BM_MeasurePangoDirect);

} // namespace
