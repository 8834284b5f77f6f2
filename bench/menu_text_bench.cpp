// A 2,000-line menu text parsed into item descriptors, and a menu button's
// menu built from it (a stack of item buttons per level, and the one list
// field of a combo box), beside a plain split of the same text at its line
// ends and a Pango layout of its lines. Then a 20-item pulldown opened,
// drawn and closed, beside Pango and Cairo drawing its 20 labels.
#include <pango/pangocairo.h>
#include <pango/pangoft2.h>

#include <string>
#include <vector>

#include "bench/bench-support.h"
#include "bench/engine-font.h"
#include "bench/stack-bench-support.h"
#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/render/graphics-context.h"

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

// A card of an open stack holding menu buttons in DejaVu Sans 13.
struct MenuCard
{
    MenuCard()
    {
        bench::StartStackEngine();
        bench::StartObjectFonts();
        stack = bench::MakeSubstack("Menus");
        stack->setRect(TQRectangleMake(0, 0, 640, 480));
        card = new TQCard;
        card->setId(stack->allocateObjectId());
        card->setRect(TQRectangleMake(0, 0, 640, 480));
        stack->addCard(card);
        if (!stack->openHeadless())
            abort();
    }
    TQButton *add(uint8_t mode, const std::string &text)
    {
        TQButton *t_button = new TQButton;
        t_button->setOwner(card);
        t_button->setId(stack->allocateObjectId());
        t_button->setName(bench::MakeName("Menu " + std::to_string(mode)));
        t_button->setStyle(kTQButtonStyleMenu);
        t_button->setMenuMode(mode);
        t_button->setFontAttributes(7, bench::MakeName("DejaVu Sans"), 13, 0);
        t_button->setRect(TQRectangleMake(20, 20, 120, 24));
        t_button->setFlag(true, kTQObjectFlagVisible);
        stack->appendControl(t_button);
        card->addObject(t_button);
        t_button->open();
        TQStringRef t_text = bench::MakeString(text);
        t_button->setMenuText(t_text);
        TQValueRelease(t_text);
        // Opening a pulldown builds its menu at once; the loops build it.
        t_button->freeMenu(true);
        return t_button;
    }
    TQStack *stack = nullptr;
    TQCard *card = nullptr;
};

MenuCard &Card()
{
    static MenuCard s_card;
    return s_card;
}

// The menu made from the text and given up again: for a pulldown (mode 7)
// one stack per level, each of item buttons measured and placed; for a
// combo box (mode 11) one list field of the lines.
void BM_BuildMenuFromText(benchmark::State &state)
{
    TQButton *t_button = Card().add(uint8_t(state.range(0)), MenuText());
    for (auto _ : state)
    {
        if (!t_button->prepareMenu(true))
        {
            state.SkipWithError("no menu");
            break;
        }
        t_button->freeMenu(true);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_BuildMenuFromText)
    ->ArgName("mode")
    ->Arg(kTQMenuModePulldown)
    ->Arg(kTQMenuModeCombobox)
    ->Unit(benchmark::kMillisecond);

constexpr int kShortItems = 20;

std::string ShortMenuText()
{
    std::string t_text;
    for (int i = 1; i <= kShortItems; i++)
        t_text += "Menu item " + std::to_string(i) + "\n";
    return t_text;
}

// A built pulldown opened (placed, its items opened and the one under the
// pointer armed), its card drawn offscreen, and closed.
void BM_OpenDrawAndCloseMenu(benchmark::State &state)
{
    TQButton *t_button = Card().add(kTQMenuModePulldown, ShortMenuText());
    if (!t_button->prepareMenu(true))
    {
        state.SkipWithError("no menu");
        return;
    }
    TQStack *t_menu = t_button->getMenuStack();
    TQRectangle t_size = TQRectangleMake(0, 0, t_menu->getRect().width, t_menu->getRect().height);
    TQGraphicsContext t_context(t_size.width, t_size.height, false);
    for (auto _ : state)
    {
        if (!t_button->openMenu(false))
        {
            state.SkipWithError("not opened");
            break;
        }
        static_cast<TQCard *>(t_menu->getCurrentCard())->draw(&t_context, t_size);
        t_button->closeMenu(false, true);
    }
    state.counters["height"] = double(t_size.height);
}
BENCHMARK(BM_OpenDrawAndCloseMenu)->Unit(benchmark::kMicrosecond);

// Baseline: Pango and Cairo drawing the same labels down a surface of the
// menu's size.
void BM_PangoCairoDrawMenuLabels(benchmark::State &state)
{
    const int t_width = 140, t_height = kShortItems * 19 + 4;
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t_width, t_height);
    cairo_t *t_cairo = cairo_create(t_surface);
    PangoLayout *t_layout = pango_cairo_create_layout(t_cairo);
    PangoFontDescription *t_font = pango_font_description_from_string("DejaVu Sans 13px");
    pango_layout_set_font_description(t_layout, t_font);
    std::vector<std::string> t_labels;
    for (int i = 1; i <= kShortItems; i++)
        t_labels.push_back("Menu item " + std::to_string(i));
    for (auto _ : state)
    {
        cairo_set_source_rgb(t_cairo, 0.75, 0.75, 0.75);
        cairo_paint(t_cairo);
        cairo_set_source_rgb(t_cairo, 0, 0, 0);
        for (int i = 0; i < kShortItems; i++)
        {
            pango_layout_set_text(t_layout, t_labels[size_t(i)].data(), int(t_labels[size_t(i)].size()));
            cairo_move_to(t_cairo, 6, 2 + i * 19);
            pango_cairo_show_layout(t_cairo, t_layout);
        }
        cairo_surface_flush(t_surface);
    }
    pango_font_description_free(t_font);
    g_object_unref(t_layout);
    cairo_destroy(t_cairo);
    cairo_surface_destroy(t_surface);
}
BENCHMARK(BM_PangoCairoDrawMenuLabels)->Unit(benchmark::kMicrosecond);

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
