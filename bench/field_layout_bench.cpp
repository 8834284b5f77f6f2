// Laying out a 1 MB field (10,000 paragraphs of styled runs and tabs) in
// lines 400 pixels wide, beside one Pango layout of the same text at that
// width; then one character typed into a middle paragraph and the field laid
// out again, beside Pango laying out that one paragraph.
#include "bench/bench-support.h"
#include "bench/engine-font.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/objects/field/paragraph.h"
#include "foundation/memory.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Builds one ring of 10,000 styled paragraphs from the engine's own classes and times its layout,
// with Pango timed on the same words as a yardstick. Field holds the paragraphs and a UTF-8 copy
// of their text; PangoText turns such bytes into a line count. Shared() makes the Field on first
// use and the benchmarks work on that one instance, so an edit stays in its paragraphs while the
// UTF-8 copy keeps the text as built. The typing benchmark needs a full layout first, since it
// counts the paragraphs still in need of one.
constexpr size_t kParagraphs = 10000;
constexpr size_t kTextBytes = 1 << 20;
// The width at which text wraps, not that of the field's rectangle, which the constructor works
// out from it.
constexpr int32_t kWidth = 400;

// The engine's side of the comparison. The paragraphs have the field as parent but sit in a ring
// of this struct's own, which frees them itself. The font and the Pango description come from the
// base, so they outlive the paragraphs.
struct Field : bench::EngineFont
{
    Field()
    {
        // Wrap width 400: the rectangle less the side margins.
        field = std::make_unique<TQField>();
        TQRectangle t_rect = field->getRect();
        // The margins are measured, not assumed: they are 1000 less the layout width at that size.
        // If that width were 984, the margins would be 16 and the rectangle would become 400 +
        // 1000 - 984 = 416.
        t_rect.width = 1000;
        field->setRect(t_rect);
        t_rect.width = uint16_t(kWidth + 1000 - field->getLayoutWidth());
        field->setRect(t_rect);
        // The sum above holds only if the margins are the same at both widths.
        if (field->getLayoutWidth() != kWidth)
            abort();

        static const char *const kWords[] = {"Rechnen", "macht", "Spaß", "Aufgabe", "richtig", "falsch",
                                              "Punkte",  "weiter", "Zeit", "Ergebnis", "acht", "neun"};
        // 1048576 / 10000 = 104 bytes a paragraph, one of them the newline. Words are added until
        // the text has at least 103 bytes, so the last one may run over.
        const size_t t_bytes_each = kTextBytes / kParagraphs;
        const TQTextColor t_red = {0xFFFF, 0, 0};
        // w runs on from paragraph to paragraph, so they start at different words and their tabs
        // fall in different places.
        for (size_t p = 0, w = 0; p < kParagraphs; p++)
        {
            std::u16string t_text;
            std::string t_utf8;
            for (size_t t_words = 0; t_utf8.size() < t_bytes_each - 1; t_words++, w++)
            {
                std::string t_word = kWords[w % 12];
                // A tab every seventh word: columns as well as wrapping.
                std::string t_gap = w % 7 == 6 ? "\t" : " ";
                t_utf8 += t_word + t_gap;
            }
            utf8 += t_utf8;
            utf8 += '\n';
            // The engine string turns the UTF-8 into UTF-16. Its length is in code units, so "ß"
            // counts one here and two in t_utf8.
            TQStringRef t_string = nullptr;
            if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_utf8.data()), uindex_t(t_utf8.size()),
                                         kTQStringEncodingUTF8, false, t_string))
                abort();
            t_text.resize(TQStringGetLength(t_string));
            TQStringGetChars(t_string, TQRangeMake(0, uindex_t(t_text.size())),
                             reinterpret_cast<unichar_t *>(t_text.data()));
            TQValueRelease(t_string);

            TQParagraph *t_paragraph = new TQParagraph;
            t_paragraph->setText(t_text);
            // Three runs: plain, red, plain.
            int32_t t_third = int32_t(t_text.size() / 3);
            // For 105 code units the cuts are at 35 and 70. The tail is cut off before the colour
            // is set, so that the colour goes on the middle run alone.
            TQTextBlock *t_middle = t_paragraph->getBlocks()->split(t_third);
            t_middle->split(2 * t_third);
            t_middle->setForegroundColor(&t_red);
            t_paragraph->setParent(field.get());
            t_paragraph->open(font);
            t_paragraph->appendToList(paragraphs);
        }
        if (utf8.size() < kTextBytes - kParagraphs)
            abort();
    }
    ~Field()
    {
        // removeFromList() has to move the head on, to null after the last paragraph, for this
        // loop to end. The body runs before the field member is destroyed, so the paragraphs go
        // while their parent still exists.
        while (paragraphs != nullptr)
        {
            TQParagraph *t_paragraph = paragraphs;
            t_paragraph->removeFromList(paragraphs);
            delete t_paragraph;
        }
    }
    // Lays out the paragraphs that need it; how many did.
    size_t layout(bool force)
    {
        size_t t_count = 0;
        TQParagraph *t_paragraph = paragraphs;
        // The paragraphs form a ring: the walk ends on coming back to the head, not on null, and
        // the ring must not be empty.
        do
        {
            // Asked before the layout below, which settles the need.
            if (force || t_paragraph->getNeedsLayout())
                t_count++;
            t_paragraph->layout(force);
            t_paragraph = t_paragraph->nextParagraph();
        } while (t_paragraph != paragraphs);
        return t_count;
    }
    TQParagraph *middle()
    {
        TQParagraph *t_paragraph = paragraphs;
        for (size_t i = 0; i < kParagraphs / 2; i++)
            t_paragraph = t_paragraph->nextParagraph();
        return t_paragraph;
    }

    std::unique_ptr<TQField> field;
    TQParagraph *paragraphs = nullptr;
    std::string utf8;
};

Field &Shared()
{
    static Field s_field;
    return s_field;
}

// Pango with no drawing surface: a FreeType font map is enough to measure text and break lines.
struct PangoText
{
    PangoText()
    {
        map = pango_ft2_font_map_new();
        context = pango_font_map_create_context(map);
    }
    ~PangoText()
    {
        g_object_unref(context);
        g_object_unref(map);
    }
    // Laid out at the width; the number of lines.
    int layout(const char *utf8, int length, PangoFontDescription *description) const
    {
        // A new layout for each call, so no line breaks carry over from the last one. Pango puts
        // the work off until a result is wanted; asking for the line count sets it going.
        PangoLayout *t_layout = pango_layout_new(context);
        pango_layout_set_font_description(t_layout, description);
        pango_layout_set_width(t_layout, kWidth * PANGO_SCALE);
        pango_layout_set_wrap(t_layout, PANGO_WRAP_WORD);
        pango_layout_set_text(t_layout, utf8, length);
        int t_lines = pango_layout_get_line_count(t_layout);
        g_object_unref(t_layout);
        return t_lines;
    }
    PangoFontMap *map;
    PangoContext *context;
};

void BM_FieldLayout(benchmark::State &state)
{
    Field &t_field = Shared();
    size_t t_lines = 0;
    for (auto _ : state)
    {
        t_field.layout(true);
        // Reset each pass, so the counter shows the lines of one layout and not the sum over the
        // iterations. The walk that counts them is timed too.
        t_lines = 0;
        TQParagraph *t_paragraph = t_field.paragraphs;
        do
        {
            t_lines += t_paragraph->getLineCount();
            t_paragraph = t_paragraph->nextParagraph();
        } while (t_paragraph != t_field.paragraphs);
    }
    state.counters["lines"] = double(t_lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_field.utf8.size()));
}
BENCHMARK(BM_FieldLayout)->Unit(benchmark::kMillisecond);

// The baseline: the same text as one Pango layout at the same width.
void BM_PangoLayout(benchmark::State &state)
{
    Field &t_field = Shared();
    PangoText t_pango;
    int t_lines = 0;
    for (auto _ : state)
        t_lines = t_pango.layout(t_field.utf8.data(), int(t_field.utf8.size()), t_field.description);
    state.counters["lines"] = double(t_lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_field.utf8.size()));
}
BENCHMARK(BM_PangoLayout)->Unit(benchmark::kMillisecond);

// A second baseline: Pango laying out each paragraph on its own, as the
// field does.
void BM_PangoParagraphLayouts(benchmark::State &state)
{
    Field &t_field = Shared();
    PangoText t_pango;
    int t_lines = 0;
    for (auto _ : state)
    {
        t_lines = 0;
        // Relies on the newline after every paragraph, the last included. Without it find() would
        // return npos, and npos + 1 wraps to 0, starting the text over without end.
        for (size_t t_start = 0; t_start < t_field.utf8.size();)
        {
            size_t t_end = t_field.utf8.find('\n', t_start);
            t_lines += t_pango.layout(t_field.utf8.data() + t_start, int(t_end - t_start), t_field.description);
            t_start = t_end + 1;
        }
    }
    state.counters["lines"] = double(t_lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_field.utf8.size()));
}
BENCHMARK(BM_PangoParagraphLayouts)->Unit(benchmark::kMillisecond);

// Typing one character (and taking it away again, every other time) in the
// middle paragraph, then the field's pass over all its paragraphs.
void BM_FieldInsertCharacter(benchmark::State &state)
{
    Field &t_field = Shared();
    // Leaves no paragraph waiting, so the pass after the first edit finds just the edited one.
    t_field.layout(true);
    TQParagraph *t_middle = t_field.middle();
    size_t t_laid_out = 0;
    bool t_insert = true;
    for (auto _ : state)
    {
        if (t_insert)
        {
            // A paragraph has a little over 100 characters and its red run begins near 35, so the
            // "x" lands in the red run. The other branch takes out that same character, so the
            // paragraph doesn't grow with the iterations.
            t_middle->setFocusedIndex(40);
            t_middle->insertText(u"x");
        }
        else
            t_middle->deleteRange(40, 41, kTQParagraphDeletePlain);
        t_insert = !t_insert;
        t_laid_out = t_field.layout(false);
    }
    // Looks at the last pass only. A count of 1 means the other 9,999 paragraphs were passed over;
    // with more, the time would not be that of one edit.
    if (t_laid_out != 1)
        state.SkipWithError("an edit laid out more than its own paragraph");
    state.counters["paragraphs_laid_out"] = double(t_laid_out);
}
BENCHMARK(BM_FieldInsertCharacter)->Unit(benchmark::kMicrosecond);

// The baseline: Pango laying out that one paragraph.
void BM_PangoParagraphLayout(benchmark::State &state)
{
    Field &t_field = Shared();
    TQStringRef t_text = nullptr;
    if (!t_field.middle()->copyText(t_text))
        abort();
    // Copied and converted ahead of the loop, so that only Pango's work is timed. The buffer is
    // read in every iteration and freed after the last.
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(t_text, t_utf8, t_count))
        abort();
    TQValueRelease(t_text);
    PangoText t_pango;
    int t_lines = 0;
    for (auto _ : state)
        t_lines = t_pango.layout(t_utf8, int(t_count), t_field.description);
    benchmark::DoNotOptimize(t_lines);
    TQMemoryDeallocate(t_utf8);
}
BENCHMARK(BM_PangoParagraphLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
