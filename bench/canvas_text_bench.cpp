// Measuring 10,000 different strings through the canvas module's font
// measure (a canvas font value over an engine font: chunks, the text cache,
// a rectangle value per string) beside a Pango layout per string.
#include "bench/bench-support.h"
#include "bench/engine-font.h"

#include "engine/extensions/canvas/canvas-effects.h"
#include "engine/extensions/canvas/canvas-fonts.h"
#include "engine/extensions/canvas/canvas-values.h"

#include <string>
#include <vector>

namespace
{

// Times three ways of finding the widths of the same texts. One Strings object, built on first use
// and shared by all three, keeps every text twice: as UTF-8 bytes for Pango and as an engine
// string for the canvas font. Both canvas benchmarks go through MeasureAll and differ in whether
// the text cache is flushed before each pass. The summed widths go to DoNotOptimize so that the
// compiler can't drop the work.
constexpr size_t kStrings = 10000;

struct Strings : bench::EngineFont
{
    Strings()
    {
        static const char *const kWords[] = {"Rechnen", "macht", "Spaß", "Aufgabe", "richtig",
                                             "falsch",  "Punkte", "weiter", "Zeit", "Ergebnis"};
        if (!TQCanvasEffectTypesEnsure() || !TQCanvasFontCreateWithFont(font, font_value))
            abort();
        for (size_t i = 0; i < kStrings; i++)
        {
            // The number at the end makes every text different, while the word pairs repeat after
            // 100: 1234 gives "richtig Aufgabe 1234".
            std::string t_text = std::string(kWords[i % 10]) + " " + kWords[(i / 10) % 10] + " " + std::to_string(i);
            TQStringRef t_string = nullptr;
            if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text.data()), uindex_t(t_text.size()),
                                         kTQStringEncodingUTF8, false, t_string))
                abort();
            // The move gives the bytes away, so the engine string has to be made before it. Both
            // vectors share their indexes.
            utf8.push_back(std::move(t_text));
            texts.push_back(t_string);
        }
    }
    TQValueRef font_value = nullptr;
    std::vector<std::string> utf8;
    std::vector<TQStringRef> texts;
};

// The first call builds the strings; each benchmark calls it ahead of its timed loop, which keeps
// the setup out of the result.
Strings &Shared()
{
    static Strings s_strings;
    return s_strings;
}

float MeasureAll(Strings &strings)
{
    float t_width = 0;
    for (TQStringRef t_text : strings.texts)
    {
        TQValueRef t_bounds = nullptr;
        TQCanvasFontMeasureTextTypographicBounds(t_text, strings.font_value, &t_bounds);
        if (t_bounds == nullptr)
            abort();
        t_width += TQCanvasRectangleGetRect(t_bounds).width;
        // Released per string, so that a pass doesn't pile up 10,000 rectangle values.
        TQValueRelease(t_bounds);
    }
    return t_width;
}

// As a widget measures its labels again on every paint: the text cache is warm.
void BM_CanvasFontMeasure(benchmark::State &state)
{
    Strings &t_strings = Shared();
    float t_width = 0;
    for (auto _ : state)
        t_width += MeasureAll(t_strings);
    benchmark::DoNotOptimize(t_width);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kStrings));
}
BENCHMARK(BM_CanvasFontMeasure)->Unit(benchmark::kMillisecond);

// Every string met for the first time.
void BM_CanvasFontMeasureCold(benchmark::State &state)
{
    Strings &t_strings = Shared();
    float t_width = 0;
    for (auto _ : state)
    {
        // Inside the loop, because a pass fills the cache again for the next one; the cost of the
        // flush is timed too.
        TQGTextCacheFlush();
        t_width += MeasureAll(t_strings);
    }
    benchmark::DoNotOptimize(t_width);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kStrings));
}
BENCHMARK(BM_CanvasFontMeasureCold)->Unit(benchmark::kMillisecond);

// The baseline: one layout per string in a shared Pango context.
void BM_PangoLayout(benchmark::State &state)
{
    Strings &t_strings = Shared();
    PangoFontMap *t_map = pango_ft2_font_map_new();
    PangoContext *t_context = pango_font_map_create_context(t_map);
    int t_width = 0;
    for (auto _ : state)
        for (const std::string &t_text : t_strings.utf8)
        {
            PangoLayout *t_layout = pango_layout_new(t_context);
            pango_layout_set_font_description(t_layout, t_strings.description);
            pango_layout_set_text(t_layout, t_text.data(), int(t_text.size()));
            PangoRectangle t_logical;
            // Only the logical rectangle is wanted, so null is passed for the ink one. The width
            // comes in whole pixels.
            pango_layout_get_pixel_extents(t_layout, nullptr, &t_logical);
            t_width += t_logical.width;
            g_object_unref(t_layout);
        }
    benchmark::DoNotOptimize(t_width);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kStrings));
    g_object_unref(t_context);
    g_object_unref(t_map);
}
BENCHMARK(BM_PangoLayout)->Unit(benchmark::kMillisecond);

}  // namespace
