// A 10,000-paragraph field (400 x 300, DejaVu Sans 12) open on a card and
// drawn offscreen: a character typed mid-field and the field drawn again,
// beside Pango laying out that paragraph and Cairo drawing the visible
// lines; then a scroll of one line per frame, beside Pango and Cairo
// drawing the lines that frame shows.
#include "bench/bench-support.h"
#include "bench/engine-font.h"
#include "bench/stack-bench-support.h"

#include "engine/objects/card/card.h"
#include "engine/objects/field/field.h"
#include "engine/render/graphics-context.h"

#include <pango/pangocairo.h>

#include <string>

namespace
{

constexpr int kParagraphs = 10000;
constexpr int kWidth = 400, kHeight = 300;

std::string ParagraphText(int i)
{
    static const char *const kWords[] = {"Rechnen", "macht", "Spaß",     "Aufgabe", "richtig", "falsch",
                                          "Punkte",  "weiter", "Zeit", "Ergebnis", "acht",    "neun"};
    std::string t_text = "Zeile " + std::to_string(i);
    for (int w = 0; w < 6; w++)
        t_text += std::string(" ") + kWords[(i + w) % 12];
    return t_text;
}

// The engine with one open field on a card of a stack.
struct OpenField
{
    OpenField()
    {
        bench::StartStackEngine();
        bench::StartObjectFonts();
        TQStack *t_stack = bench::MakeSubstack("Bench");
        TQCard *t_card = new TQCard;
        t_card->setId(t_stack->allocateObjectId());
        t_card->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
        t_stack->addCard(t_card);
        field = new TQField;
        field->setOwner(t_card);
        field->setId(t_stack->allocateObjectId());
        t_stack->appendControl(field);
        t_card->addObject(field);
        field->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
        field->setFontAttributes(7, bench::MakeName("DejaVu Sans"), 12, 0);
        field->open();
        if (field->getFont() == nullptr)
            abort();
        for (int i = 0; i < kParagraphs; i++)
            utf8 += ParagraphText(i) + "\n";
        utf8.pop_back();
        TQStringRef t_text = nullptr;
        if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(utf8.data()), uindex_t(utf8.size()),
                                     kTQStringEncodingUTF8, false, t_text) ||
            !field->setPlainText(0, t_text))
            abort();
        TQValueRelease(t_text);
        field->layoutAll(true);
        field->setFlag(true, kTQObjectFlagTraversalOn);
        TQFieldSetActive(field);
    }
    // The field drawn whole into the offscreen context.
    void draw(TQGraphicsContext &context) { field->draw(&context, field->getRect(), false, false); }

    TQField *field = nullptr;
    std::string utf8;
};

OpenField &Shared()
{
    static OpenField s_field;
    return s_field;
}

// Pango and Cairo alone: the lines from a paragraph on, drawn as the field
// shows them, one layout per paragraph.
struct PangoLines
{
    PangoLines()
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo = cairo_create(surface);
        layout = pango_cairo_create_layout(cairo);
        description = pango_font_description_from_string("DejaVu Sans 12px");
        pango_layout_set_font_description(layout, description);
        pango_layout_set_width(layout, (kWidth - 16) * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    ~PangoLines()
    {
        pango_font_description_free(description);
        g_object_unref(layout);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
    // Lays out one paragraph's text; its height in pixels.
    int layoutParagraph(const std::string &text)
    {
        pango_layout_set_text(layout, text.data(), int(text.size()));
        int t_width = 0, t_height = 0;
        pango_layout_get_pixel_size(layout, &t_width, &t_height);
        return t_height;
    }
    // The paragraphs from first drawn down the window, as a frame shows them.
    void drawFrom(int first)
    {
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        cairo_set_source_rgb(cairo, 0, 0, 0);
        for (int y = 0, i = first; y < kHeight && i < kParagraphs; i++)
        {
            int t_height = layoutParagraph(ParagraphText(i));
            cairo_move_to(cairo, 8, y);
            pango_cairo_show_layout(cairo, layout);
            y += t_height;
        }
        cairo_surface_flush(surface);
    }
    cairo_surface_t *surface;
    cairo_t *cairo;
    PangoLayout *layout;
    PangoFontDescription *description;
};

void BM_FieldTypeMidFieldAndDraw(benchmark::State &state)
{
    OpenField &t_field = Shared();
    TQField *t_text = t_field.field;
    TQGraphicsContext t_context(kWidth, kHeight, false);
    // The middle paragraph's start, shown at the top.
    int32_t t_at = 0;
    for (int i = 0; i < kParagraphs / 2; i++)
        t_at += int32_t(ParagraphText(i).size()) + 1;
    t_text->setSelection(t_at, t_at, false);
    t_text->showCaret(true, true);
    TQStringRef t_x = bench::MakeString(std::string("x"));
    for (auto _ : state)
    {
        t_text->insertTypedText(t_x);
        t_field.draw(t_context);
    }
    TQValueRelease(t_x);
    state.counters["v_scroll"] = double(t_text->getVScroll());
}
BENCHMARK(BM_FieldTypeMidFieldAndDraw)->Unit(benchmark::kMillisecond);

// The baseline: Pango laying out the typed paragraph and Cairo drawing the
// visible lines.
void BM_PangoLayoutParagraphAndCairoDraw(benchmark::State &state)
{
    PangoLines t_pango;
    std::string t_paragraph = ParagraphText(kParagraphs / 2);
    for (auto _ : state)
    {
        t_paragraph.insert(0, "x");
        benchmark::DoNotOptimize(t_pango.layoutParagraph(t_paragraph));
        t_pango.drawFrom(kParagraphs / 2);
    }
}
BENCHMARK(BM_PangoLayoutParagraphAndCairoDraw)->Unit(benchmark::kMillisecond);

// A frame per line scrolled: the field moved down one line and drawn.
void BM_FieldScrollLinePerFrame(benchmark::State &state)
{
    OpenField &t_field = Shared();
    TQField *t_text = t_field.field;
    TQGraphicsContext t_context(kWidth, kHeight, false);
    int32_t t_line = t_text->getEffectiveTextHeight();
    (void)t_text->vScrollBy(-t_text->getVScroll(), false);
    int64_t t_frames = 0;
    for (auto _ : state)
    {
        // Back to the top at the end of the text.
        if (t_text->vScrollBy(t_line, false))
            (void)t_text->vScrollBy(-t_text->getVScroll(), false);
        t_field.draw(t_context);
        t_frames++;
    }
    state.counters["fps"] = benchmark::Counter(double(t_frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FieldScrollLinePerFrame)->Unit(benchmark::kMillisecond);

// The baseline: Pango and Cairo drawing the lines of each frame.
void BM_PangoCairoDrawLinesPerFrame(benchmark::State &state)
{
    PangoLines t_pango;
    int t_first = 0;
    int64_t t_frames = 0;
    for (auto _ : state)
    {
        t_pango.drawFrom(t_first);
        t_first = (t_first + 1) % kParagraphs;
        t_frames++;
    }
    state.counters["fps"] = benchmark::Counter(double(t_frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PangoCairoDrawLinesPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
