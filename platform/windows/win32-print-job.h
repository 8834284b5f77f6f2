// A print job on the Windows printer's device context: the job device the
// engine's print loop fills page by page, and the page context that records
// a page as a display list and plays it onto the printer as GDI calls. What
// GDI is not asked to draw (groups, rotated or sheared images) is drawn by
// the graphics library at four times the page's resolution and copied on.
#pragma once
#if defined(_WIN32)

#include "engine/render/display-list.h"
#include "engine/runtime/printer.h"

#include <string>

#include <windows.h>

struct TQGContext;

class TQWin32PrinterDevice : public TQPrinterDevice
{
public:
    ~TQWin32PrinterDevice() override {}

    // Whether an error text is held.
    bool getError() override { return !m_error.empty(); }
    const std::string &getErrorText() const { return m_error; }
    TQPrinterResult cancel() override;
    TQPrinterResult showPage() override;
    TQPrinterResult beginRegion(const double p_source[4], const double p_destination[4],
                                TQDrawContext *&r_context) override;
    TQPrinterResult endRegion(TQDrawContext *p_context) override;
    TQPrinterResult anchor(const char *, double, double) override { return kTQPrinterResultSuccess; }
    TQPrinterResult link(const char *, const double[4], int32_t) override { return kTQPrinterResultSuccess; }
    TQPrinterResult bookmark(const char *, double, double, int32_t, bool) override { return kTQPrinterResultSuccess; }

    // The output is a path, or empty for the printer's own port.
    TQPrinterResult startJob(HDC p_dc, const std::wstring &p_title, const std::wstring &p_output);
    TQPrinterResult endJob();

private:
    TQPrinterResult fail(const char *p_error);

    HDC m_dc = nullptr;
    std::string m_error;
    bool m_page_open = false;
    double m_area[4] = {0, 0, 0, 0};
    double m_target[4] = {0, 0, 0, 0};
};

class TQWin32PrinterContext : public TQDisplayListContext
{
public:
    explicit TQWin32PrinterContext(const TQRectangle &page) : TQDisplayListContext(page) {}
    ~TQWin32PrinterContext() override;

    // Maps the page area onto the target rectangle (points on the paper) and
    // plays the marks.
    void playPage(HDC p_dc, const double p_area[4], const double p_target[4]);

    bool canRender(const TQMark *p_mark);
    void renderMark(const TQMark *p_mark);
    TQGContext *beginComposite(const TQRectangle &p_area);
    void endComposite(uintptr_t p_region);

private:
    void renderImage(const struct TQMarkImage *p_mark);
    void fillWithPattern(const TQMark *p_mark, bool p_strokes);

    HDC m_dc = nullptr;
    HBITMAP m_composite_bitmap = nullptr;
    TQGContext *m_composite_context = nullptr;
    TQRectangle m_composite_area = {0, 0, 0, 0};
};

#endif
