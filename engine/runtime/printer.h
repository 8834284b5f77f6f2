// The engine's printer: every page and job setting the print properties read
// and write, the state of the job in progress, and the device operations a
// platform printer implements. Card walking and drawing belong to the object
// layer (engine/objects/card/card-printing.h); this class knows only rectangles.
#pragma once

#include "engine/runtime/ui-driver.h"
#include "foundation/value.h"

#include <cstdint>

class TQDrawContext;

// Results of the two dialogs.
enum TQPrinterDialogResult : uint32_t
{
    kTQPrinterDialogResultSuccess = 0,
    kTQPrinterDialogResultCancel = 1,
    kTQPrinterDialogResultError = 2,
};

// Results of the device operations: 1 is a job the platform would not
// prepare; every result but 0 and 2 is a failure.
enum TQPrinterResult : uint32_t
{
    kTQPrinterResultSuccess = 0,
    kTQPrinterResultError = 1,
    kTQPrinterResultCancel = 2,
    kTQPrinterResultDeviceError = 3,
};

enum TQPrinterOutputKind : int32_t
{
    kTQPrinterOutputPreview = 0,
    kTQPrinterOutputDevice = 1,
    kTQPrinterOutputFile = 2,
    kTQPrinterOutputSystem = 4,
};

enum TQPrinterJobStatus : int32_t
{
    kTQPrinterJobStatusOk = 0,
    kTQPrinterJobStatusCancelled = 1,
    kTQPrinterJobStatusFailed = 2,
};

struct TQPrinterPageRange
{
    int32_t first;
    int32_t last;
};

// The device of one job, made by createDevice and destroyed by releaseDevice.
// Rectangles are {left, top, right, bottom}.
class TQPrinterDevice
{
public:
    virtual ~TQPrinterDevice() {}
    virtual bool getError() = 0;
    virtual TQPrinterResult cancel() = 0;
    virtual TQPrinterResult showPage() = 0;
    virtual TQPrinterResult beginRegion(const double p_source[4], const double p_destination[4],
                                        TQDrawContext *&r_context) = 0;
    virtual TQPrinterResult endRegion(TQDrawContext *p_context) = 0;
    virtual TQPrinterResult anchor(const char *p_name, double p_x, double p_y) = 0;
    virtual TQPrinterResult link(const char *p_target, const double p_area[4], int32_t p_type) = 0;
    virtual TQPrinterResult bookmark(const char *p_title, double p_x, double p_y, int32_t p_level, bool p_closed) = 0;
};

class TQPrinter
{
public:
    TQPrinter() {}
    virtual ~TQPrinter() {}

    TQPrinter(const TQPrinter &) = delete;
    TQPrinter &operator=(const TQPrinter &) = delete;

    // Every field to its default, then the platform's set-up.
    void initialize();
    // The platform's tear-down, then every owned text and list freed.
    void finalize();

    // ---- settings ----
    void setPageSize(int32_t p_width, int32_t p_height);
    void setPageOrientation(int32_t p_orientation);
    void setPageScale(double p_scale);
    void setJobCopies(int32_t p_copies);
    void setJobCollate(bool p_collate);
    void setJobDuplex(int32_t p_duplex);
    void setPageMargins(int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom);
    void setPageRectangle(const TQRectangle &p_rectangle);
    void setDeviceFeatures(uint32_t p_features);
    void setJobColor(bool p_color);
    void setLayoutShowBorders(bool p_borders);
    void setLayoutRowsFirst(bool p_rows_first);
    void setLayoutSpacing(int32_t p_row_gutter, int32_t p_column_gutter);
    void setLayoutScale(double p_scale);
    // False when out of memory; the old text stays.
    [[nodiscard]] bool setDeviceOutput(int32_t p_kind, const char *p_path);
    [[nodiscard]] bool setJobName(const char *p_title);
    [[nodiscard]] bool setPrintCommand(const char *p_command);
    [[nodiscard]] bool setFontTable(const char *p_table);
    [[nodiscard]] bool setJobRanges(int32_t p_count, const TQPrinterPageRange *p_ranges);

    TQRectangle getPageRectangle();
    uint32_t getDeviceFeatures();
    TQRectangle getPageLayoutRectangle() const;

    // False with the result "unknown printer" when the platform refuses.
    bool setPrinterName(const char *p_name);
    bool setPrinterSettings(const void *p_bytes, uindex_t p_length);
    const char *getPrinterName() { return doGetPrinterName(); }
    // The caller frees the bytes.
    void getPrinterSettings(void *&r_bytes, uindex_t &r_length) { doGetPrinterSettings(r_bytes, r_length); }

    // "" done, "cancel", "unable to open dialog", or the refusal when system
    // dialogs are off or unavailable.
    const char *choosePrinter(bool p_sheet);
    const char *choosePaper(bool p_sheet);

    // ---- the job ----
    void openPrinting();
    void closePrinting();
    void cancelPrinting();
    void resetPrinting();
    void printBreak();
    void printAnchor(const char *p_name, int16_t p_x, int16_t p_y);
    void printLink(const char *p_target, const TQRectangle &p_area, int32_t p_type);
    void printBookmark(const char *p_title, int16_t p_x, int16_t p_y, int32_t p_level, bool p_closed);
    void endPage();
    // The next cell of the layout; true when it starts a new page.
    bool layoutNextCell(int32_t p_width, int32_t p_height, TQRectangle &r_cell);
    void resetLayout();
    bool isPageInRange() const;
    void handleDeviceResult(TQPrinterResult p_result);
    void reportJobStatus();
    // Whether a job is open and neither cancelled nor failed.
    bool isJobRunning() const { return m_job_depth > 0 && m_job_status == kTQPrinterJobStatusOk; }

    // ---- the platform's operations ----
    virtual void doInitialize() = 0;
    virtual void doFinalize() = 0;
    virtual bool doSetPrinterName(const char *p_name) = 0;
    virtual bool doSetPrinterSettings(const void *p_bytes, uindex_t p_length) = 0;
    virtual const char *doGetPrinterName() = 0;
    virtual void doGetPrinterSettings(void *&r_bytes, uindex_t &r_length) = 0;
    virtual void doResync() = 0;
    virtual TQPrinterDialogResult doPrinterSetup(bool p_sheet, TQWindowId p_owner) = 0;
    virtual TQPrinterDialogResult doPageSetup(bool p_sheet, TQWindowId p_owner) = 0;
    virtual TQPrinterResult createDevice(const char *p_title, TQPrinterDevice *&r_device) = 0;
    virtual TQPrinterResult releaseDevice(TQPrinterDevice *p_device) = 0;

    // Fields, read by the print properties and the platform printers.
    bool m_settings_changed = true;
    int32_t m_output_kind = kTQPrinterOutputDevice;
    char *m_output_path = nullptr;
    char *m_print_command = nullptr;
    char *m_font_table = nullptr;
    TQRectangle m_page_rectangle = {0, 0, 612, 792};
    uint32_t m_features = 0;
    int32_t m_paper_width = 612;
    int32_t m_paper_height = 792;
    int32_t m_orientation = 0;
    int32_t m_margins[4] = {72, 72, 72, 72};
    double m_paper_scale = 1.0;
    int32_t m_copies = 1;
    bool m_collate = false;
    char *m_job_title = nullptr;
    int32_t m_duplex = 0;
    bool m_color = true;
    int32_t m_range_count = 0;
    TQPrinterPageRange *m_ranges = nullptr;
    bool m_card_borders = false;
    int32_t m_row_gutter = 36;
    int32_t m_column_gutter = 36;
    double m_layout_scale = 1.0;
    bool m_rows_first = true;
    int32_t m_job_depth = 0;
    int32_t m_layout_x = 0;
    int32_t m_layout_y = 0;
    int32_t m_layout_extent = 0;
    char *m_job_error = nullptr;
    int32_t m_job_status = kTQPrinterJobStatusOk;
    int32_t m_page_number = 0;
    TQPrinterDevice *m_job_device = nullptr;

private:
    void setJobError(const char *p_error);
};

// What the printer needs from the layers above it, installed when the engine
// opens: the default job title (the default stack's title, else its name;
// the caller frees it with free()) and the owner window of dialogs. Without
// them the title is empty and dialogs have no owner.
struct TQPrinterSeam
{
    char *(*copy_default_job_title)();
    TQWindowId (*get_dialog_owner)();
    // Whether scripts allow system print dialogs.
    bool (*use_system_dialogs)();
};
void TQPrinterSetSeam(const TQPrinterSeam *p_seam);
