// A 50-page PDF printed through the engine — each page drawn into a page
// context, recorded as a display list, sent mark by mark to the PDF printer
// library, text shaped into glyph runs — beside cairo-pdf writing the same
// 50 pages directly.

#include "bench-support.h"
#include "cairo-marks.h"
#include "engine-font.h"

#include "engine/render/custom-printer.h"
#include "engine/render/font-table.h"
#include "platform/linux/font-table.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kPages = 50;
constexpr int kShapes = 200;
constexpr int kLines = 8;
// The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
// "e" of "en" would become part of \x9F.
const char kLine[] = "Seite mit Gr\xC3\xBC\xC3\x9F"
                     "en, Zahlen 0123456789 und Zeichen";

// Scatters the shapes without random numbers, so both benchmarks draw the same ones. Page 1, shape
// 2 lands at x = 36 + 85 = 121 and y = 200 + 113 = 313. The remainders keep x within 36 to 555 and
// y within 200 to 739, so a 14 x 10 shape fits the 612 x 792 page and starts below the last text
// line at y = 174.
TQRectangle ShapeAt(int page, int i)
{
    return {int16_t(36 + (i * 37 + page * 11) % 520), int16_t(200 + (i * 53 + page * 7) % 540), 14, 10};
}

// The casts wrap at 65536, which spreads the colours: for i = 66 red is 65802 - 65536 = 266.
TQColor ColourOf(int i)
{
    return {uint16_t(i * 997), uint16_t(i * 1999), uint16_t(i * 3989)};
}

// The printer library beside the program; its device entry.
TQCustomPrinterCreateFunction LibraryEntry()
{
    // The initialiser runs once, on the first call. The library handle is never closed, because
    // the cached entry points into the loaded library.
    static TQCustomPrinterCreateFunction s_entry = [] {
        std::string t_program = RUNVANE_PROGRAM;
        std::string t_library = t_program.substr(0, t_program.rfind('/')) + "/kwxpdfprinter.so";
        void *t_handle = dlopen(t_library.c_str(), RTLD_NOW);
        // A failed load and a missing symbol both end as a null entry, so one check covers them.
        void *t_entry = t_handle != nullptr ? dlsym(t_handle, "TQCustomPrinterCreate") : nullptr;
        if (t_entry == nullptr)
        {
            fprintf(stderr, "no printer library at %s\n", t_library.c_str());
            abort();
        }
        return reinterpret_cast<TQCustomPrinterCreateFunction>(t_entry);
    }();
    return s_entry;
}

// A folder of the run's own for the documents, removed with them at exit.
struct OutputFolder
{
    OutputFolder()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char t_template[] = "/tmp/runvane-print-bench-XXXXXX";
        if (mkdtemp(t_template) == nullptr)
            abort();
        path = t_template;
    }
    ~OutputFolder()
    {
        // rmdir removes only an empty folder, so every name passed to OutputPath has to be listed
        // here.
        for (const char *t_name : {"engine.pdf", "cairo.pdf"})
            unlink((path + "/" + t_name).c_str());
        rmdir(path.c_str());
    }
    std::string path;
};

std::string OutputPath(const char *name)
{
    // The folder is made on the first call, shared by both benchmarks and cleaned up when statics
    // are destroyed at exit.
    static OutputFolder s_folder;
    return s_folder.path + "/" + name;
}

TQFontTable *BenchFontTable()
{
    static TQFontTable *s_table = TQLinuxFontTableCreate();
    return s_table;
}

void BM_EnginePrintsFiftyPages(benchmark::State &state)
{
    static bench::EngineFont s_font;
    TQCustomPrinterSetFontTableSeam(BenchFontTable);
    TQStringRef t_format = bench::MakeString("pdf");
    TQStringRef t_line = nullptr;
    // The size less one leaves out the terminating zero.
    if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(kLine), uindex_t(sizeof(kLine) - 1),
                                 kTQStringEncodingUTF8, false, t_line))
        abort();
    std::string t_path = OutputPath("engine.pdf");
    for (auto _ : state)
    {
        // The first pair of parentheses fetches the library's entry, the second calls it, so each
        // iteration gets a new device. The library itself is loaded within the first timed
        // iteration.
        TQPrinter *t_printer =
            TQCustomPrinterCreateWithDevice(t_format, t_path.c_str(), nullptr, LibraryEntry()());
        if (t_printer == nullptr)
            abort();
        t_printer->openPrinting();
        // Without a job device no page is drawn, and the job status checked after closing decides
        // whether the run goes on.
        for (int t_page = 0; t_page < kPages && t_printer->m_job_device != nullptr; t_page++)
        {
            double t_area[4] = {0, 0, 612, 792};
            TQDrawContext *t_context = nullptr;
            if (t_printer->m_job_device->beginRegion(t_area, t_area, t_context) != kTQPrinterResultSuccess)
                abort();
            for (int i = 0; i < kShapes; i++)
            {
                t_context->setForeground(ColourOf(i + t_page));
                TQRectangle t_rect = ShapeAt(t_page, i);
                // Even shapes are filled and odd ones become a diagonal across the same rectangle;
                // the baseline passes the same even test to CairoMark.
                if (i % 2 == 0)
                    t_context->fillRect(t_rect, false);
                else
                    t_context->drawLine(t_rect.x, t_rect.y, int16_t(t_rect.x + t_rect.width),
                                        int16_t(t_rect.y + t_rect.height));
            }
            t_context->setForeground({0, 0, 0});
            for (int l = 0; l < kLines; l++)
                t_context->drawText(36, int16_t(48 + l * 18), t_line, s_font.font, false, false, false);
            // The region is ended before the page is shown, and a failure there skips showPage and
            // aborts.
            if (t_printer->m_job_device->endRegion(t_context) != kTQPrinterResultSuccess ||
                t_printer->m_job_device->showPage() != kTQPrinterResultSuccess)
                abort();
        }
        t_printer->closePrinting();
        if (t_printer->m_job_status != kTQPrinterJobStatusOk)
            abort();
        delete t_printer;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPages);
    TQValueRelease(t_line);
    TQValueRelease(t_format);
    TQCustomPrinterSetFontTableSeam(nullptr);
}
BENCHMARK(BM_EnginePrintsFiftyPages)->Unit(benchmark::kMillisecond);

void BM_CairoPdfWritesFiftyPages(benchmark::State &state)
{
    std::string t_path = OutputPath("cairo.pdf");
    for (auto _ : state)
    {
        cairo_surface_t *t_surface = cairo_pdf_surface_create(t_path.c_str(), 612, 792);
        cairo_t *cr = cairo_create(t_surface);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 13);
        cairo_set_line_width(cr, 1.0);
        for (int t_page = 0; t_page < kPages; t_page++)
        {
            for (int i = 0; i < kShapes; i++)
            {
                TQColor t_colour = ColourOf(i + t_page);
                // Cairo takes channels from 0 to 1, so 65535 maps to exactly 1.
                cairo_set_source_rgb(cr, t_colour.red / 65535.0, t_colour.green / 65535.0, t_colour.blue / 65535.0);
                bench::CairoMark(cr, ShapeAt(t_page, i), i % 2 == 0);
            }
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (int l = 0; l < kLines; l++)
            {
                cairo_move_to(cr, 36, 48 + l * 18);
                cairo_show_text(cr, kLine);
            }
            // Showing the page starts a blank one but keeps the context's font and line width, so
            // they are set once per document.
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        // Finishing the surface writes out the rest of the document, so the status is read after
        // it, to catch write errors, and before the surface is destroyed.
        cairo_surface_finish(t_surface);
        if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
            abort();
        cairo_surface_destroy(t_surface);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPages);
}
BENCHMARK(BM_CairoPdfWritesFiftyPages)->Unit(benchmark::kMillisecond);

}  // namespace
