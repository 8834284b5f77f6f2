// Printing to a device made by a printer library: the only format is "pdf",
// served by the library "./kwxpdfprinter". Each card area is recorded into a
// display list and, when the region ends, sent to the device mark by mark;
// what the device cannot draw is rasterised at four times the resolution and
// sent as an image.
#pragma once

#include "engine/render/custom-printer-device.h"
#include "engine/render/display-list.h"
#include "engine/runtime/printer.h"
#include "foundation/value.h"

// A new printer for the format, initialized, with the path as its output and
// the page and layout settings of the current printer; false when the format
// is not served or the library is missing.
[[nodiscard]] bool TQPrinterCreateForFormat(TQStringRef format, TQStringRef path, TQArrayRef options,
                                            TQPrinter *current, TQPrinter *&r_printer);
// The same over a device the caller made, which the printer then owns.
[[nodiscard]] TQPrinter *TQCustomPrinterCreateWithDevice(TQStringRef format, const char *path, TQArrayRef options,
                                                         TQCustomPrinterDevice *device);

class TQFontTable;
// Where page contexts find the platform font table that shapes their text
// into glyph runs; without one, text cannot be printed.
void TQCustomPrinterSetFontTableSeam(TQFontTable *(*font_table)());

// The page context: a display list whose marks go to the device when the
// region ends.
class TQCustomPrinterContext : public TQDisplayListContext
{
public:
    TQCustomPrinterContext(const TQRectangle &page, TQCustomPrinterDevice *device);
    ~TQCustomPrinterContext() override;

    void setMapping(double x_scale, double y_scale, double x_offset, double y_offset, const double bounds[4]);
    // False when something could not be sent.
    bool emitPage();

    virtual bool canRender(const TQMark *mark);
    virtual void emitMark(const TQMark *mark);
    virtual bool beginRaster(const TQRectangle &area);
    virtual void endRaster(uintptr_t handle);

private:
    void emitGroup(const TQMarkGroup *group);
    void emitPath(const TQMark *mark, const uint8_t *commands, uint32_t command_count, const int32_t *points,
                  bool even_odd);
    void emitOutline(const TQMark *mark, TQFixedPath *outline, bool even_odd);
    void emitText(const TQMarkText *mark);
    void emitImage(const TQMarkImage *mark);
    // Solid fills only: patterns and gradients go to devices as rasters.
    bool makePaint(const TQMark *mark, TQCustomPrinterPaint &r_paint);
    TQCustomPrinterClip deviceClip(const TQRectangle &rect) const;
    TQCustomPrinterTransform baseTransform() const;

    TQCustomPrinterDevice *m_device;
    double m_x_scale = 1, m_y_scale = 1, m_x_offset = 0, m_y_offset = 0;
    double m_bounds[4] = {0, 0, 0, 0};
    bool m_error = false;
    TQRectangle m_raster_area = {0, 0, 0, 0};
    int32_t m_raster_scale = 4;
    struct TQGContext *m_raster = nullptr;
};
