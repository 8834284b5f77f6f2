// Measuring 1 MB of text with an engine font (cut into wrapped chunks, each
// through the text cache) beside one Pango layout of the same text.
#include "bench/bench-support.h"
#include "bench/engine-font.h"

#include <string>

namespace
{

constexpr size_t kTextBytes = 1 << 20;

struct Text : bench::EngineFont
{
    Text()
    {
        static const char *const kWords[] = {"Rechnen", "macht", "Spaß", "Aufgabe", "richtig", "falsch", "Punkte",
                                             "weiter", "/usr/share/fonts", "Ergebnis"};
        // Stops after the first word that reaches the limit, so the text can be a few bytes longer
        // than kTextBytes; the byte rates therefore use utf8.size().
        for (size_t i = 0; utf8.size() < kTextBytes; i++)
            utf8.append(kWords[i % 10]).append(" ");
        // The engine string is built from the same bytes that Pango gets, so both sides measure
        // identical text.
        if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(utf8.data()), uindex_t(utf8.size()),
                                     kTQStringEncodingUTF8, false, text))
            abort();
    }
    std::string utf8;
    TQStringRef text = nullptr;
};

Text &Shared()
{
    // Built on the first call, which each benchmark makes before its loop, so making the text and
    // font is not timed.
    static Text s_text;
    return s_text;
}

void BM_EngineFontMeasure(benchmark::State &state)
{
    Text &t_text = Shared();
    float t_width = 0;
    // Summing the widths makes use of every result, so no call can be dropped as dead code.
    for (auto _ : state)
        t_width += TQFontMeasureTextFloat(t_text.font, t_text.text, TQGAffineTransformMakeIdentity());
    benchmark::DoNotOptimize(t_width);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_text.utf8.size()));
}
BENCHMARK(BM_EngineFontMeasure)->Unit(benchmark::kMillisecond);

// The baseline: the whole text in one Pango layout, measured once.
void BM_PangoLayout(benchmark::State &state)
{
    Text &t_text = Shared();
    PangoFontMap *t_map = pango_ft2_font_map_new();
    PangoContext *t_context = pango_font_map_create_context(t_map);
    int t_width = 0;
    for (auto _ : state)
    {
        // A layout keeps its computed lines, so reusing one would time the work only in the first
        // iteration.
        PangoLayout *t_layout = pango_layout_new(t_context);
        pango_layout_set_font_description(t_layout, t_text.description);
        pango_layout_set_text(t_layout, t_text.utf8.data(), int(t_text.utf8.size()));
        PangoRectangle t_logical;
        // Pango lays text out lazily: setting it does no shaping, and asking for the extents is
        // what forces the work being measured.
        pango_layout_get_pixel_extents(t_layout, nullptr, &t_logical);
        t_width += t_logical.width;
        g_object_unref(t_layout);
    }
    benchmark::DoNotOptimize(t_width);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_text.utf8.size()));
    g_object_unref(t_context);
    g_object_unref(t_map);
}
BENCHMARK(BM_PangoLayout)->Unit(benchmark::kMillisecond);

}  // namespace
