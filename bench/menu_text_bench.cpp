// A 2,000-line menu text parsed into item descriptors, beside a plain split
// of the same text at its line ends and a Pango layout of its lines.
#include <pango/pangoft2.h>

#include <string>
#include <vector>

#include "bench/bench-support.h"
#include "engine/objects/button-menu-text.h"

namespace
{

constexpr int kLines = 2000;

// Items of every kind: nesting, marks, disabled lines, mnemonics,
// accelerators by letter and by key name, tags.
const std::string &MenuText()
{
    static const std::string s_text = [] {
        std::string t_text;
        for (int i = 0; i < kLines; i++)
        {
            const std::string n = std::to_string(i);
            switch (i % 6)
            {
            case 0: t_text += "&Open item " + n + "/O"; break;
            case 1: t_text += "\t!cChecked " + n + "/shift F5"; break;
            case 2: t_text += "(Disabled " + n; break;
            case 3: t_text += "\t\tDeep " + n + "|tag" + n; break;
            case 4: t_text += "Plain item " + n; break;
            default: t_text += "!rRadio " + n + "/^@1"; break;
            }
            t_text += '\n';
        }
        return t_text;
    }();
    return s_text;
}

class CountingCallback : public TQMenuItemCallback
{
public:
    uint32_t addItem(TQMenuItemDescriptor &item) override
    {
        count++;
        keys += item.accelerator_key;
        return 0;
    }
    uint64_t count = 0;
    uint64_t keys = 0;
};

void BM_ParseMenuText(benchmark::State &state)
{
    TQStringRef t_text = bench::MakeString(MenuText());
    for (auto _ : state)
    {
        CountingCallback t_callback;
        if (!TQParseMenuText(t_text, t_callback, kTQMenuModePulldown))
        {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(t_callback.keys);
    }
    TQValueRelease(t_text);
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_ParseMenuText)->Unit(benchmark::kMicrosecond);

// Baseline: the lines as std::string pieces.
void BM_StdLineSplit(benchmark::State &state)
{
    const std::string &t_text = MenuText();
    for (auto _ : state)
    {
        std::vector<std::string> t_lines;
        size_t t_start = 0;
        while (t_start < t_text.size())
        {
            size_t t_end = t_text.find('\n', t_start);
            if (t_end == std::string::npos)
                t_end = t_text.size();
            t_lines.emplace_back(t_text, t_start, t_end - t_start);
            t_start = t_end + 1;
        }
        benchmark::DoNotOptimize(t_lines.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_StdLineSplit)->Unit(benchmark::kMicrosecond);

// Baseline: the lines laid out by Pango, as a menu's items would be shown.
void BM_PangoLayoutOfLines(benchmark::State &state)
{
    const std::string &t_text = MenuText();
    PangoFontMap *t_map = pango_ft2_font_map_new();
    PangoContext *t_context = pango_font_map_create_context(t_map);
    PangoFontDescription *t_font = pango_font_description_from_string("DejaVu Sans 13px");
    int t_height = 0;
    for (auto _ : state)
    {
        PangoLayout *t_layout = pango_layout_new(t_context);
        pango_layout_set_font_description(t_layout, t_font);
        pango_layout_set_text(t_layout, t_text.data(), int(t_text.size()));
        PangoRectangle t_logical;
        pango_layout_get_pixel_extents(t_layout, nullptr, &t_logical);
        t_height += t_logical.height;
        g_object_unref(t_layout);
    }
    benchmark::DoNotOptimize(t_height);
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
    pango_font_description_free(t_font);
    g_object_unref(t_context);
    g_object_unref(t_map);
}
BENCHMARK(BM_PangoLayoutOfLines)->Unit(benchmark::kMillisecond);

}  // namespace
