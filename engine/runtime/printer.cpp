/*
 * Keeps a printer's settings, runs a print job that may be opened several times over, and places
 * cells on the page. Setters that change device settings raise a flag, and the getters for page
 * rectangle and features resync while it is up. The outermost openPrinting creates the device;
 * each device call's result then goes through handleDeviceResult, which drops the device at the
 * first cancel or failure. The matching last closePrinting releases what is left, reports the
 * outcome to the script and clears the job's state.
 */
#include "engine/runtime/printer.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/script-outcome.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// Null until TQPrinterSetSeam is called; the helpers then refuse system dialogs and give no owner
// window.
const TQPrinterSeam *s_seam = nullptr;

// Also the fallback in reportJobStatus when the copy of the error text couldn't be allocated.
constexpr const char *kPrintingFailed = "printing failed";

// A malloc'd copy; a null or empty text is kept as none when asked.
bool ReplaceText(char *&x_field, const char *p_text, bool p_empty_is_none)
{
    // Stays null for a null text, and for an empty one when p_empty_is_none is set. Otherwise an
    // empty text is stored as a real, zero-length string.
    char *t_copy = nullptr;
    if (p_text != nullptr && !(p_empty_is_none && *p_text == '\0'))
    {
        t_copy = strdup(p_text);
        if (t_copy == nullptr)
            return false;
    }
    // The old text is freed only once the copy exists, so a failed allocation leaves the field
    // unchanged and p_text may point into the old value.
    free(x_field);
    x_field = t_copy;
    return true;
}

const char *DialogOutcome(TQPrinterDialogResult p_result)
{
    switch (p_result)
    {
    case kTQPrinterDialogResultSuccess:
        return "";
    case kTQPrinterDialogResultCancel:
        return "cancel";
    // Any result other than success or cancel counts as a dialog that couldn't be opened.
    default:
        return "unable to open dialog";
    }
}

// Needs both the seam's consent and a driver with the feature; a missing seam, callback or driver
// means no.
bool SystemDialogsAllowed()
{
    if (s_seam == nullptr || s_seam->use_system_dialogs == nullptr || !s_seam->use_system_dialogs())
        return false;
    return g_ui_driver != nullptr && g_ui_driver->hasFeature(3);
}

TQWindowId DialogOwner()
{
    return s_seam != nullptr && s_seam->get_dialog_owner != nullptr ? s_seam->get_dialog_owner() : 0;
}

}  // namespace

void TQPrinterSetSeam(const TQPrinterSeam *p_seam)
{
    // Only the pointer is kept, so the seam must outlive its use here.
    s_seam = p_seam;
}

// Overwrites the owned pointers without freeing them, so it must run on a new object or after
// finalize.
void TQPrinter::initialize()
{
    // Raised from the start, so the first getPageRectangle or getDeviceFeatures calls doResync.
    m_settings_changed = true;
    m_output_kind = kTQPrinterOutputDevice;
    m_output_path = nullptr;
    m_print_command = nullptr;
    m_font_table = nullptr;
    m_page_rectangle = {0, 0, 612, 792};
    m_features = 0;
    m_paper_width = 612;
    m_paper_height = 792;
    m_orientation = 0;
    for (int32_t &t_margin : m_margins)
        t_margin = 72;
    m_paper_scale = 1.0;
    m_copies = 1;
    m_collate = false;
    m_job_title = nullptr;
    m_duplex = 0;
    m_color = true;
    m_range_count = 0;
    m_ranges = nullptr;
    m_card_borders = false;
    m_row_gutter = 36;
    m_column_gutter = 36;
    m_layout_scale = 1.0;
    m_rows_first = true;
    m_job_depth = 0;
    m_layout_x = 0;
    m_layout_y = 0;
    m_layout_extent = 0;
    m_job_error = nullptr;
    m_job_status = kTQPrinterJobStatusOk;
    m_page_number = 0;
    m_job_device = nullptr;
    // Runs last, so the device-specific part finds the defaults in place and can replace them.
    doInitialize();
}

// Doesn't release m_job_device, so an open job has to be closed first, as resetPrinting does.
void TQPrinter::finalize()
{
    // Comes before the frees, while the texts and ranges can still be read.
    doFinalize();
    free(m_output_path);
    free(m_print_command);
    free(m_font_table);
    free(m_job_title);
    free(m_ranges);
    free(m_job_error);
    m_output_path = m_print_command = m_font_table = m_job_title = m_job_error = nullptr;
    m_ranges = nullptr;
    m_range_count = 0;
}

// ---- settings ----

namespace
{

// Stores a setting, noting whether it changed; a NaN on either side counts
// as a change.
template <typename T> void Store(T &x_setting, T p_value, bool &x_changed)
{
    // The flag is only raised here; storing an equal value leaves an earlier change pending.
    if (!(p_value == x_setting))
        x_changed = true;
    x_setting = p_value;
}

}  // namespace

void TQPrinter::setPageSize(int32_t p_width, int32_t p_height)
{
    Store(m_paper_width, p_width, m_settings_changed);
    Store(m_paper_height, p_height, m_settings_changed);
}

void TQPrinter::setPageOrientation(int32_t p_orientation)
{
    Store(m_orientation, p_orientation, m_settings_changed);
}

void TQPrinter::setPageScale(double p_scale)
{
    Store(m_paper_scale, p_scale, m_settings_changed);
}

void TQPrinter::setJobCopies(int32_t p_copies)
{
    Store(m_copies, p_copies, m_settings_changed);
}

void TQPrinter::setJobCollate(bool p_collate)
{
    Store(m_collate, p_collate, m_settings_changed);
}

void TQPrinter::setJobDuplex(int32_t p_duplex)
{
    Store(m_duplex, p_duplex, m_settings_changed);
}

void TQPrinter::setPageMargins(int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom)
{
    // The order left, top, right, bottom is the one layoutNextCell and resetLayout index by.
    m_margins[0] = p_left;
    m_margins[1] = p_top;
    m_margins[2] = p_right;
    m_margins[3] = p_bottom;
}

void TQPrinter::setPageRectangle(const TQRectangle &p_rectangle)
{
    // Doesn't raise the change flag; doing so would make the next getPageRectangle resync again.
    m_page_rectangle = p_rectangle;
}

void TQPrinter::setDeviceFeatures(uint32_t p_features)
{
    m_features = p_features;
}

void TQPrinter::setJobColor(bool p_color)
{
    m_color = p_color;
}

void TQPrinter::setLayoutShowBorders(bool p_borders)
{
    m_card_borders = p_borders;
}

void TQPrinter::setLayoutRowsFirst(bool p_rows_first)
{
    m_rows_first = p_rows_first;
}

void TQPrinter::setLayoutSpacing(int32_t p_row_gutter, int32_t p_column_gutter)
{
    m_row_gutter = p_row_gutter;
    m_column_gutter = p_column_gutter;
}

void TQPrinter::setLayoutScale(double p_scale)
{
    // A negative scale is ignored and the earlier one stays; zero is accepted.
    if (p_scale < 0.0)
        return;
    m_layout_scale = p_scale;
}

bool TQPrinter::setDeviceOutput(int32_t p_kind, const char *p_path)
{
    // The path is replaced first, so a failed copy leaves the old kind and path together.
    if (!ReplaceText(m_output_path, p_path, false))
        return false;
    m_output_kind = p_kind;
    return true;
}

bool TQPrinter::setJobName(const char *p_title)
{
    return ReplaceText(m_job_title, p_title, false);
}

bool TQPrinter::setPrintCommand(const char *p_command)
{
    // Unlike the other texts, an empty command is stored as null.
    return ReplaceText(m_print_command, p_command, true);
}

bool TQPrinter::setFontTable(const char *p_table)
{
    return ReplaceText(m_font_table, p_table, false);
}

// Copies the ranges. They must be sorted and not overlap, since isPageInRange does a binary
// search. A count of zero or less clears the list, which means all pages.
bool TQPrinter::setJobRanges(int32_t p_count, const TQPrinterPageRange *p_ranges)
{
    TQPrinterPageRange *t_copy = nullptr;
    if (p_count > 0)
    {
        t_copy = static_cast<TQPrinterPageRange *>(malloc(sizeof(TQPrinterPageRange) * size_t(p_count)));
        if (t_copy == nullptr)
            return false;
        memcpy(t_copy, p_ranges, sizeof(TQPrinterPageRange) * size_t(p_count));
    }
    free(m_ranges);
    m_ranges = t_copy;
    m_range_count = p_count;
    return true;
}

TQRectangle TQPrinter::getPageRectangle()
{
    if (m_settings_changed)
        doResync();
    return m_page_rectangle;
}

uint32_t TQPrinter::getDeviceFeatures()
{
    if (m_settings_changed)
        doResync();
    return m_features;
}

TQRectangle TQPrinter::getPageLayoutRectangle() const
{
    // Orientations 2 and 3 swap the sides: 612 by 792 at scale 0.5 gives 1584 by 1224.
    bool t_landscape = m_orientation == 2 || m_orientation == 3;
    double t_width = t_landscape ? m_paper_height : m_paper_width;
    double t_height = t_landscape ? m_paper_width : m_paper_height;
    return {0, 0, uint16_t(std::ceil(t_width / m_paper_scale)), uint16_t(std::ceil(t_height / m_paper_scale))};
}

bool TQPrinter::setPrinterName(const char *p_name)
{
    if (doSetPrinterName(p_name))
        return true;
    TQScriptGetOutcomeSeam().set_result_text("unknown printer");
    return false;
}

bool TQPrinter::setPrinterSettings(const void *p_bytes, uindex_t p_length)
{
    // Without settings bytes the choice goes by an empty printer name, and p_bytes isn't read.
    if (p_length == 0)
        return setPrinterName("");
    if (doSetPrinterSettings(p_bytes, p_length))
        return true;
    TQScriptGetOutcomeSeam().set_result_text("unknown printer");
    return false;
}

const char *TQPrinter::choosePrinter(bool p_sheet)
{
    if (!SystemDialogsAllowed())
        return "non-system page setup dialogs not supported";
    // An empty string means success; the returned texts are literals and mustn't be freed.
    return DialogOutcome(doPrinterSetup(p_sheet, DialogOwner()));
}

const char *TQPrinter::choosePaper(bool p_sheet)
{
    if (!SystemDialogsAllowed())
        return "non-system page setup dialogs not supported";
    return DialogOutcome(doPageSetup(p_sheet, DialogOwner()));
}

// ---- the job ----

void TQPrinter::setJobError(const char *p_error)
{
    free(m_job_error);
    m_job_error = p_error != nullptr ? strdup(p_error) : nullptr;
}

// Success changes nothing. Otherwise the status is set and the device dropped, so later calls that
// test m_job_device skip it. The job depth stays, and the caller must still close.
void TQPrinter::handleDeviceResult(TQPrinterResult p_result)
{
    if (p_result == kTQPrinterResultSuccess)
        return;
    if (p_result == kTQPrinterResultCancel)
    {
        m_job_status = kTQPrinterJobStatusCancelled;
        setJobError(nullptr);
    }
    else
    {
        m_job_status = kTQPrinterJobStatusFailed;
        setJobError(kPrintingFailed);
    }
    // A device is released once, and only when there is one.
    TQPrinterDevice *t_device = m_job_device;
    // Cleared before the release, so nothing can reach the device through the member meanwhile.
    m_job_device = nullptr;
    if (t_device != nullptr)
        (void)releaseDevice(t_device);
}

void TQPrinter::reportJobStatus()
{
    const TQScriptOutcomeSeam &t_outcome = TQScriptGetOutcomeSeam();
    switch (m_job_status)
    {
    case kTQPrinterJobStatusCancelled:
        t_outcome.set_result_text("Cancel");
        break;
    case kTQPrinterJobStatusFailed:
        t_outcome.set_result_text(m_job_error != nullptr ? m_job_error : kPrintingFailed);
        break;
    default:
        t_outcome.clear_result();
        break;
    }
}

void TQPrinter::resetLayout()
{
    m_layout_x = m_margins[0];
    m_layout_y = m_margins[1];
    m_layout_extent = 0;
}

// Only the outermost call creates a device; nested ones just add to the depth.
void TQPrinter::openPrinting()
{
    if (m_job_depth > 0)
        m_job_depth += 1;
    else
    {
        if (m_job_status == kTQPrinterJobStatusOk)
        {
            char *t_default = nullptr;
            const char *t_title = m_job_title;
            if (t_title == nullptr)
            {
                // The callback hands over a text that must come from malloc, as it is freed below.
                if (s_seam != nullptr && s_seam->copy_default_job_title != nullptr)
                    t_default = s_seam->copy_default_job_title();
                t_title = t_default != nullptr ? t_default : "";
            }
            TQPrinterDevice *t_device = nullptr;
            TQPrinterResult t_result = createDevice(t_title, t_device);
            // Waits until createDevice is done, because t_title may point to this text.
            free(t_default);
            // Only a device made by a successful create is the job's.
            m_job_device = t_result == kTQPrinterResultSuccess ? t_device : nullptr;
            handleDeviceResult(t_result);
            resetLayout();
            m_page_number = 1;
        }
        // Set even when creation failed, so that each open still pairs with a close.
        m_job_depth = 1;
    }
    reportJobStatus();
}

// With two opens and two closes the depth goes 1, 2, 1, 0, and only the last close releases the
// device.
void TQPrinter::closePrinting()
{
    if (m_job_depth == 0)
        return;
    m_job_depth -= 1;
    if (m_job_depth == 0 && m_job_status == kTQPrinterJobStatusOk)
    {
        TQPrinterDevice *t_device = m_job_device;
        m_job_device = nullptr;
        TQPrinterResult t_result = t_device != nullptr ? releaseDevice(t_device) : kTQPrinterResultDeviceError;
        if (t_result == kTQPrinterResultCancel)
            m_job_status = kTQPrinterJobStatusCancelled;
        else if (t_result != kTQPrinterResultSuccess)
        {
            m_job_status = kTQPrinterJobStatusFailed;
            setJobError(kPrintingFailed);
        }
    }
    // Must come before the reset below, which would turn a cancel or failure into success.
    reportJobStatus();
    if (m_job_depth == 0)
    {
        m_job_status = kTQPrinterJobStatusOk;
        setJobError(nullptr);
        m_page_number = 0;
    }
}

// The depth is untouched, so the closes are still needed. The job counts as cancelled only if the
// device's cancel returns that result.
void TQPrinter::cancelPrinting()
{
    if (m_job_depth == 0)
        return;
    if (m_job_status == kTQPrinterJobStatusOk && m_job_device != nullptr)
        handleDeviceResult(m_job_device->cancel());
    reportJobStatus();
}

void TQPrinter::resetPrinting()
{
    if (m_job_depth > 0)
    {
        cancelPrinting();
        // Each pass takes one level off, so the loop ends at depth zero.
        while (m_job_depth > 0)
            closePrinting();
    }
    finalize();
    initialize();
    // The status is fresh again, so this clears any "Cancel" or error text left by the closes.
    reportJobStatus();
}

// Bounds are inclusive. With ranges 1-3 and 7-9, page 5 is above the first and below the second,
// so the search ends with false.
bool TQPrinter::isPageInRange() const
{
    if (m_range_count <= 0 || m_ranges == nullptr)
        return true;
    int32_t t_low = 0;
    int32_t t_high = m_range_count - 1;
    while (t_low <= t_high)
    {
        int32_t t_mid = t_low + (t_high - t_low) / 2;
        if (m_page_number < m_ranges[t_mid].first)
            t_high = t_mid - 1;
        else if (m_page_number > m_ranges[t_mid].last)
            t_low = t_mid + 1;
        else
            return true;
    }
    return false;
}

void TQPrinter::endPage()
{
    if (isPageInRange() && m_job_device != nullptr)
        handleDeviceResult(m_job_device->showPage());
    // Counts skipped pages too, so ranges refer to the page's place in the whole job.
    m_page_number += 1;
}

void TQPrinter::printBreak()
{
    if (!isJobRunning())
        return;
    endPage();
    if (m_job_status == kTQPrinterJobStatusOk)
        resetLayout();
}

void TQPrinter::printAnchor(const char *p_name, int16_t p_x, int16_t p_y)
{
    if (!isJobRunning() || !isPageInRange() || m_job_device == nullptr)
        return;
    handleDeviceResult(m_job_device->anchor(p_name, p_x, p_y));
}

void TQPrinter::printLink(const char *p_target, const TQRectangle &p_area, int32_t p_type)
{
    if (!isJobRunning() || !isPageInRange() || m_job_device == nullptr)
        return;
    // Turns size into edges: x 10 with width 50 becomes 10 to 60.
    double t_area[4] = {double(p_area.x), double(p_area.y), double(p_area.x) + p_area.width,
                        double(p_area.y) + p_area.height};
    handleDeviceResult(m_job_device->link(p_target, t_area, p_type));
}

void TQPrinter::printBookmark(const char *p_title, int16_t p_x, int16_t p_y, int32_t p_level, bool p_closed)
{
    if (!isJobRunning() || !isPageInRange() || m_job_device == nullptr)
        return;
    handleDeviceResult(m_job_device->bookmark(p_title, p_x, p_y, p_level, p_closed));
}

// Returns true when the cell starts a new page, but doesn't end the old one. With default margins
// and gutters, 200 by 100 cells land at (72, 72) and (308, 72); a third would pass 540, so it
// wraps to (72, 208).
bool TQPrinter::layoutNextCell(int32_t p_width, int32_t p_height, TQRectangle &r_cell)
{
    int32_t t_w = int32_t(std::ceil(m_layout_scale * p_width));
    int32_t t_h = int32_t(std::ceil(m_layout_scale * p_height));
    int32_t t_left = m_margins[0], t_top = m_margins[1], t_right = m_margins[2], t_bottom = m_margins[3];
    bool t_new_page = false;
    // The first cell on a page is accepted whatever its size, so an oversized one doesn't ask for
    // another page.
    if (!(m_layout_x == t_left && m_layout_y == t_top))
    {
        if (m_rows_first)
        {
            if (m_paper_width - t_right < m_layout_x + t_w)
            {
                m_layout_x = t_left;
                // Steps down by the tallest cell of the finished row, not by the new cell's
                // height.
                m_layout_y = m_layout_y + m_layout_extent + m_row_gutter;
                m_layout_extent = t_h;
                if (m_paper_height - t_bottom < m_layout_y + t_h)
                {
                    m_layout_x = t_left;
                    m_layout_y = t_top;
                    t_new_page = true;
                }
            }
        }
        else if (m_paper_height - t_bottom < m_layout_y + t_h)
        {
            m_layout_y = t_top;
            m_layout_x = m_layout_x + m_layout_extent + m_column_gutter;
            m_layout_extent = t_w;
            if (m_paper_width - t_right < m_layout_x + t_w)
            {
                m_layout_x = t_left;
                m_layout_y = t_top;
                t_new_page = true;
            }
        }
    }
    r_cell = {int16_t(m_layout_x), int16_t(m_layout_y), uint16_t(t_w), uint16_t(t_h)};
    if (m_rows_first)
    {
        // Keeps the row's greatest height for the next wrap.
        m_layout_extent = m_layout_extent > t_h ? m_layout_extent : t_h;
        m_layout_x = m_layout_x + t_w + m_column_gutter;
    }
    else
    {
        m_layout_extent = m_layout_extent > t_w ? m_layout_extent : t_w;
        m_layout_y = m_layout_y + t_h + m_row_gutter;
    }
    return t_new_page;
}
