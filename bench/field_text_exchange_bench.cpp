// A 1 MB styled field (5,000 paragraphs of bold, italic, coloured, linked
// and plain runs with "&" and "<" in the text) written and read as
// htmlText, rtfText, styledText and the clipboard's styled data, each beside
// the plain text getter and setter of the same content and a memchr scan of
// the HTML for "<" and "&". Every figure counts the content's 1 MB, so the
// MB/s compare directly.
#include "bench/bench-support.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field-html.h"
#include "engine/objects/field/field-rtf.h"
#include "engine/objects/field/field.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <climits>
#include <cstring>
#include <string>

namespace
{

// Fills one field from generated HTML, keeps its content in each exchange form, then times the
// field writing each form and reading it back. Content prepares this once: getters export from its
// field, and setters read the forms exported there. The readers return a ring of new paragraphs
// that Drop() frees instead of putting it in the field, so the field stays as built and the
// benchmarks don't depend on their order. An export or a reader that fails aborts the run, so a
// failure can't pass for a fast result.
constexpr size_t kParagraphs = 5000;
constexpr size_t kTextBytes = 1 << 20;

// Goes through a C string, which is freed here once copied. The copy ends at the first NUL, and
// its size is in bytes of that encoding.
std::string Native(TQStringRef string)
{
    char *t_chars = nullptr;
    if (!TQStringConvertToCString(string, t_chars))
        abort();
    std::string t_text = t_chars;
    free(t_chars);
    return t_text;
}

// The field and the setters' inputs, made together so that all forms carry the same text. The
// setters read the same refs in every iteration, so these are held and not released after use.
struct Content
{
    Content()
    {
        struct Piece
        {
            const char *html;
            size_t text_length;
        };
        // text_length counts the text as shown, without tags and with an entity as one character:
        // "Aufgabe", a space, the ampersand and a space make 10. It must be changed along with
        // html, because the loop below measures paragraphs by it.
        static const Piece kPieces[] = {{"Rechnen <b>macht</b> Spa&szlig; ", 19},
                                        {"<i>Aufgabe</i> &amp; ", 10},
                                        {"<font color=\"#FF0000\">richtig</font> ", 8},
                                        {"falsch &lt; Punkte ", 16},
                                        {"<a href=\"next\">weiter</a> ", 7},
                                        {"Zeit und Ergebnis ", 18}};
        std::string t_html;
        const size_t t_each = kTextBytes / kParagraphs;
        // Each paragraph gets at least 1048576 / 5000 = 209 shown characters. w isn't reset
        // between them, so they begin with different pieces: the first takes 16 pieces for exactly
        // 209, and the second starts with piece 16 % 6 = 4, the link.
        for (size_t p = 0, w = 0; p < kParagraphs; p++)
        {
            // One paragraph in ten is centred, so that the forms carry a paragraph setting as well
            // as styled runs.
            t_html += p % 10 == 9 ? "<p align=\"center\">" : "<p>";
            for (size_t t_length = 0; t_length < t_each; w++)
            {
                t_html += kPieces[w % 6].html;
                t_length += kPieces[w % 6].text_length;
            }
            t_html += "</p>\n";
        }
        TQParagraph *t_ring = TQFieldBuildParagraphsFromHtmlBytes(
            &field, reinterpret_cast<const uint8_t *>(t_html.data()), t_html.size(), false);
        // The 0 must match the one given to getCardParagraphs() below, which fetches this ring
        // again for the HTML export.
        if (t_ring == nullptr || !field.setCardParagraphs(t_ring, 0))
            abort();
        TQStringRef t_text = nullptr;
        if (!TQFieldExportText(&field, 0, 0, INT32_MAX, t_text))
            abort();
        text = t_text;
        bytes = Native(text).size();
        // Asks for 943,718 bytes where the loop put in at least 1,045,000 characters, so a reader
        // that lost much of the text is caught before anything is timed.
        if (bytes < kTextBytes * 9 / 10)
            abort();
        std::string t_out;
        if (!TQParagraphsExportHtmlText(field.getCardParagraphs(0), 0, INT32_MAX, false, t_out))
            abort();
        // The HTML kept is the engine's own output, not the t_html made above, so the setter reads
        // the markup the engine writes. The raw scan runs over these same bytes.
        html_bytes = t_out;
        html = bench::MakeString(t_out);
        if (!TQFieldExportRtfText(&field, 0, 0, INT32_MAX, rtf))
            abort();
        if (!TQFieldExportStyledText(&field, 0, 0, INT32_MAX, false, false, styled))
            abort();
        if (!TQFieldPickleRange(&field, 0, 0, INT32_MAX, pickle))
            abort();
    }

    TQField field;
    TQStringRef text = nullptr;
    size_t bytes = 0;
    std::string html_bytes;
    TQStringRef html = nullptr;
    TQStringRef rtf = nullptr;
    TQArrayRef styled = nullptr;
    TQDataRef pickle = nullptr;
};

Content &Shared()
{
    static Content s_content;
    return s_content;
}

// Made before the first benchmark starts its clock.
[[maybe_unused]] const Content &s_made = Shared();

// Called after the loop, when iterations() gives the number of passes run.
void Count(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Shared().bytes));
}

// A ring made by a reader, thrown away again: the reader's cost with the
// freeing beside it, as a setter pays both.
void Drop(TQParagraph *ring)
{
    // A null ring is a failed read, which would otherwise be timed as a very quick one.
    if (ring == nullptr)
        abort();
    TQParagraphFreeRing(ring);
}

// ---- baselines ----

void BM_PlainTextGet(benchmark::State &state)
{
    for (auto _ : state)
    {
        // A new string each pass, released inside the loop: the figure includes giving it back,
        // and memory doesn't grow with the iterations.
        TQStringRef t_text = nullptr;
        if (!TQFieldExportText(&Shared().field, 0, 0, INT32_MAX, t_text))
            abort();
        TQValueRelease(t_text);
    }
    Count(state);
}

// Times building and freeing the paragraphs; putting them in the field is not part of the figure.
void BM_PlainTextSet(benchmark::State &state)
{
    for (auto _ : state)
        Drop(TQFieldBuildParagraphsFromText(&Shared().field, Shared().text));
    Count(state);
}

void BM_RawHtmlScan(benchmark::State &state)
{
    const std::string &t_html = Shared().html_bytes;
    for (auto _ : state)
    {
        size_t t_marks = 0;
        // One whole scan for each mark. The p++ steps past a hit, which memchr would otherwise
        // find again. After a hit on the last byte the next search has length 0 and returns null,
        // which ends the scan.
        for (int t_char : {'<', '&'})
            for (const char *p = t_html.data(), *e = p + t_html.size();
                 (p = static_cast<const char *>(memchr(p, t_char, size_t(e - p)))) != nullptr; p++)
                t_marks++;
        // Nothing else uses the count, so without this the compiler could drop the scan.
        benchmark::DoNotOptimize(t_marks);
    }
    Count(state);
}

// ---- the forms ----

void BM_HtmlTextGet(benchmark::State &state)
{
    for (auto _ : state)
    {
        TQStringRef t_html = nullptr;
        if (!TQFieldExportHtmlText(&Shared().field, 0, 0, INT32_MAX, false, t_html))
            abort();
        TQValueRelease(t_html);
    }
    Count(state);
}

void BM_HtmlTextSet(benchmark::State &state)
{
    // Reads from the engine string, where the constructor gave the reader raw bytes.
    for (auto _ : state)
        Drop(TQFieldBuildParagraphsFromHtml(&Shared().field, Shared().html));
    Count(state);
}

void BM_RtfTextGet(benchmark::State &state)
{
    for (auto _ : state)
    {
        TQStringRef t_rtf = nullptr;
        if (!TQFieldExportRtfText(&Shared().field, 0, 0, INT32_MAX, t_rtf))
            abort();
        TQValueRelease(t_rtf);
    }
    Count(state);
}

void BM_RtfTextSet(benchmark::State &state)
{
    for (auto _ : state)
    {
        int32_t t_error = 0;
        Drop(TQFieldBuildParagraphsFromRtf(&Shared().field, Shared().rtf, t_error));
    }
    Count(state);
}

void BM_StyledTextGet(benchmark::State &state)
{
    for (auto _ : state)
    {
        TQArrayRef t_array = nullptr;
        if (!TQFieldExportStyledText(&Shared().field, 0, 0, INT32_MAX, false, false, t_array))
            abort();
        TQValueRelease(t_array);
    }
    Count(state);
}

void BM_StyledTextSet(benchmark::State &state)
{
    for (auto _ : state)
    {
        // A new context for each pass, so making and destroying it is timed too and no state goes
        // from one read to the next.
        TQExecContext t_ctxt;
        Drop(TQFieldBuildParagraphsFromStyledText(t_ctxt, &Shared().field, Shared().styled));
    }
    Count(state);
}

// The clipboard's own form: the field content pickled and read back.
void BM_StyledDataGet(benchmark::State &state)
{
    for (auto _ : state)
    {
        TQDataRef t_data = nullptr;
        if (!TQFieldPickleRange(&Shared().field, 0, 0, INT32_MAX, t_data))
            abort();
        TQValueRelease(t_data);
    }
    Count(state);
}

void BM_StyledDataSet(benchmark::State &state)
{
    for (auto _ : state)
        Drop(TQFieldUnpickleParagraphs(Shared().pickle, &Shared().field));
    Count(state);
}

}  // namespace

// Benchmarks run in the order they are registered unless told otherwise, so the three baselines
// come first in the output.
BENCHMARK(BM_PlainTextGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawHtmlScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlTextGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlTextSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfTextGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfTextSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledTextGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledTextSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledDataGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledDataSet)->Unit(benchmark::kMillisecond);
