/*
 * Drives the printer base class through a fake printer and a fake device that append their calls
 * to one text log, so a test can check the order of device calls by comparing a single string. The
 * fake printer creates the device when a job opens, keeps a borrowed pointer to it and deletes it
 * on release. The tests set page, job and layout values, then open, break, cancel or close
 * printing, and read the log, the counters and the printer's own fields. Opens and closes nest, so
 * a job ends at the outermost close.
 */
#include "engine/runtime/printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// A device that writes every call into the log and answers what it is told.
class RecordingDevice : public TQPrinterDevice
{
public:
    // The log belongs to the printer and is held by reference, so what was written stays readable
    // after the device is deleted. The printer must outlive the device.
    explicit RecordingDevice(std::string &log) : m_log(log) {}
    bool getError() override { return false; }
    TQPrinterResult cancel() override
    {
        m_log += "cancel;";
        return kTQPrinterResultCancel;
    }
    TQPrinterResult showPage() override
    {
        m_log += "page;";
        return show_page_result;
    }
    // Logs the top left corner of the destination, cut to whole numbers, and reports success while
    // handing back no drawing context.
    TQPrinterResult beginRegion(const double p_source[4], const double p_destination[4],
                                TQDrawContext *&r_context) override
    {
        (void)p_source;
        m_log += "region " + std::to_string(int(p_destination[0])) + "," + std::to_string(int(p_destination[1])) + ";";
        r_context = nullptr;
        return kTQPrinterResultSuccess;
    }
    TQPrinterResult endRegion(TQDrawContext *) override { return kTQPrinterResultSuccess; }
    TQPrinterResult anchor(const char *p_name, double p_x, double p_y) override
    {
        m_log += std::string("anchor ") + p_name + " " + std::to_string(int(p_x)) + "," + std::to_string(int(p_y)) + ";";
        return kTQPrinterResultSuccess;
    }
    TQPrinterResult link(const char *p_target, const double p_area[4], int32_t p_type) override
    {
        // Elements 2 and 3 are logged because they show how the area was converted: they hold the
        // right and bottom edges, not a width and height.
        m_log += std::string("link ") + p_target + " " + std::to_string(int(p_area[2])) + "," +
                 std::to_string(int(p_area[3])) + " " + std::to_string(p_type) + ";";
        return kTQPrinterResultSuccess;
    }
    TQPrinterResult bookmark(const char *p_title, double, double, int32_t p_level, bool) override
    {
        m_log += std::string("bookmark ") + p_title + " " + std::to_string(p_level) + ";";
        return kTQPrinterResultSuccess;
    }
    // Success unless a test changes it through the printer's device pointer, which has to happen
    // after openPrinting has created the device.
    TQPrinterResult show_page_result = kTQPrinterResultSuccess;

private:
    std::string &m_log;
};

class RecordingPrinter : public TQPrinter
{
public:
    void doInitialize() override {}
    void doFinalize() override {}
    // Accepts one fixed name, so that a test can see both answers passed on by setPrinterName.
    bool doSetPrinterName(const char *p_name) override { return std::string(p_name) == "known"; }
    bool doSetPrinterSettings(const void *, uindex_t) override { return false; }
    const char *doGetPrinterName() override { return "recording"; }
    void doGetPrinterSettings(void *&r_bytes, uindex_t &r_length) override
    {
        r_bytes = nullptr;
        r_length = 0;
    }
    void doResync() override { resyncs += 1; }
    TQPrinterDialogResult doPrinterSetup(bool, TQWindowId) override { return kTQPrinterDialogResultError; }
    TQPrinterDialogResult doPageSetup(bool, TQWindowId) override { return kTQPrinterDialogResultError; }
    TQPrinterResult createDevice(const char *p_title, TQPrinterDevice *&r_device) override
    {
        // Logged before the result is looked at, so a refused create leaves an entry too.
        log += std::string("create ") + p_title + ";";
        if (create_result != kTQPrinterResultSuccess)
        {
            // A failed create must not leave the caller with a stale pointer. The member named
            // device is not touched here and keeps its earlier value.
            r_device = nullptr;
            return create_result;
        }
        // The caller gives this object back through releaseDevice, which deletes it. The member is
        // a second, borrowed pointer, good only between those two calls.
        device = new RecordingDevice(log);
        r_device = device;
        return kTQPrinterResultSuccess;
    }
    // The device is deleted and counted whatever release_result says, so a test can expect exactly
    // one release for each successful create.
    TQPrinterResult releaseDevice(TQPrinterDevice *p_device) override
    {
        log += "release;";
        delete p_device;
        releases += 1;
        return release_result;
    }

    std::string log;
    RecordingDevice *device = nullptr;
    int resyncs = 0;
    int releases = 0;
    // Read at each createDevice call, so a test sets it before openPrinting and can change it
    // between jobs.
    TQPrinterResult create_result = kTQPrinterResultSuccess;
    TQPrinterResult release_result = kTQPrinterResultSuccess;
};

class PrinterTest : public ::testing::Test
{
protected:
    // Initialize gives the printer its default values before each test, and several tests count on
    // them without setting them first.
    void SetUp() override { printer.initialize(); }
    void TearDown() override { printer.finalize(); }
    RecordingPrinter printer;
};

// At 72 points to the inch, 612 by 792 is 8.5 by 11 inches, with margins of one inch and gutters
// of half an inch. The settings start out marked as changed.
TEST_F(PrinterTest, DefaultsAreTheLetterPage)
{
    EXPECT_EQ(printer.m_paper_width, 612);
    EXPECT_EQ(printer.m_paper_height, 792);
    EXPECT_EQ(printer.m_margins[0], 72);
    EXPECT_EQ(printer.m_margins[3], 72);
    EXPECT_EQ(printer.m_output_kind, kTQPrinterOutputDevice);
    EXPECT_EQ(printer.m_row_gutter, 36);
    EXPECT_TRUE(printer.m_rows_first);
    EXPECT_TRUE(printer.m_color);
    EXPECT_TRUE(printer.m_settings_changed);
}

// Which setters mark the settings changed, and only on a real change.
struct FlagCase
{
    const char *name;
    // Sets the value the printer already has after initialize, so it must leave the flag alone.
    void (*same)(TQPrinter &);
    void (*different)(TQPrinter &);
    // Whether a real change has to set the flag. It is false for margins, colour and gutters,
    // which change without marking the settings.
    bool flags;
};

// The first function of each row repeats a default, so a changed default must be changed here as
// well. NaN in the paper scale row compares unequal to every number, so it has to count as a
// change from 1.0. The lambdas capture nothing, which lets them convert to plain function
// pointers.
const FlagCase kFlagCases[] = {
    {"page size", [](TQPrinter &p) { p.setPageSize(612, 792); }, [](TQPrinter &p) { p.setPageSize(595, 842); }, true},
    {"orientation", [](TQPrinter &p) { p.setPageOrientation(0); }, [](TQPrinter &p) { p.setPageOrientation(2); },
     true},
    {"paper scale", [](TQPrinter &p) { p.setPageScale(1.0); }, [](TQPrinter &p) { p.setPageScale(NAN); }, true},
    {"copies", [](TQPrinter &p) { p.setJobCopies(1); }, [](TQPrinter &p) { p.setJobCopies(3); }, true},
    {"collate", [](TQPrinter &p) { p.setJobCollate(false); }, [](TQPrinter &p) { p.setJobCollate(true); }, true},
    {"duplex", [](TQPrinter &p) { p.setJobDuplex(0); }, [](TQPrinter &p) { p.setJobDuplex(2); }, true},
    {"margins", [](TQPrinter &p) { p.setPageMargins(72, 72, 72, 72); },
     [](TQPrinter &p) { p.setPageMargins(10, 10, 10, 10); }, false},
    {"colour", [](TQPrinter &p) { p.setJobColor(true); }, [](TQPrinter &p) { p.setJobColor(false); }, false},
    {"gutters", [](TQPrinter &p) { p.setLayoutSpacing(36, 36); }, [](TQPrinter &p) { p.setLayoutSpacing(1, 2); },
     false},
};

TEST_F(PrinterTest, SettersMarkTheSettingsChangedOnlyWhenTheyShould)
{
    for (const FlagCase &t_case : kFlagCases)
    {
        SCOPED_TRACE(t_case.name);
        // The flag is true after initialize and after each row that sets it, so it has to be
        // cleared for every row. The printer is shared by all rows, which works because each row
        // touches a different setting.
        printer.m_settings_changed = false;
        t_case.same(printer);
        EXPECT_FALSE(printer.m_settings_changed);
        t_case.different(printer);
        EXPECT_EQ(printer.m_settings_changed, t_case.flags);
    }
}

TEST_F(PrinterTest, TextsRangesAndScaleKeepWhatTheSpecialValuesSay)
{
    ASSERT_TRUE(printer.setPrintCommand("lpr %s"));
    EXPECT_STREQ(printer.m_print_command, "lpr %s");
    // An empty command is stored as null, not as an empty string.
    ASSERT_TRUE(printer.setPrintCommand(""));
    EXPECT_EQ(printer.m_print_command, nullptr);

    TQPrinterPageRange t_ranges[] = {{1, 1}, {3, 7}};
    ASSERT_TRUE(printer.setJobRanges(2, t_ranges));
    EXPECT_EQ(printer.m_ranges[1].last, 7);
    // A count of -1 is kept as it is and goes with a null list, so m_ranges must not be read
    // without looking at m_range_count.
    ASSERT_TRUE(printer.setJobRanges(-1, nullptr));
    EXPECT_EQ(printer.m_range_count, -1);
    EXPECT_EQ(printer.m_ranges, nullptr);

    printer.setLayoutScale(0.5);
    // A negative layout scale is ignored and the earlier 0.5 stays.
    printer.setLayoutScale(-1);
    EXPECT_EQ(printer.m_layout_scale, 0.5);

    ASSERT_TRUE(printer.setDeviceOutput(kTQPrinterOutputFile, "/tmp/out.ps"));
    EXPECT_STREQ(printer.m_output_path, "/tmp/out.ps");
    // Going back to the device drops the file path of the earlier output.
    ASSERT_TRUE(printer.setDeviceOutput(kTQPrinterOutputDevice, nullptr));
    EXPECT_EQ(printer.m_output_path, nullptr);
}

// The flag is still true from initialize, so the first two queries bring two resyncs between them.
// Once the test clears it, a further query brings none.
TEST_F(PrinterTest, PageRectangleResyncsWhileTheSettingsChanged)
{
    (void)printer.getPageRectangle();
    (void)printer.getDeviceFeatures();
    EXPECT_EQ(printer.resyncs, 2);
    printer.m_settings_changed = false;
    (void)printer.getPageRectangle();
    EXPECT_EQ(printer.resyncs, 2);
}

TEST_F(PrinterTest, LayoutRectangleSwapsForLandscapeAndDividesByTheScale)
{
    printer.setPageScale(2);
    printer.setPageOrientation(2);
    // Landscape turns 612 by 792 into 792 by 612, and the page scale of 2 halves that to 396 by
    // 306.
    TQRectangle t_rect = printer.getPageLayoutRectangle();
    EXPECT_EQ(t_rect.x, 0);
    EXPECT_EQ(t_rect.y, 0);
    EXPECT_EQ(t_rect.width, 396);
    EXPECT_EQ(t_rect.height, 306);
}

TEST_F(PrinterTest, UnknownPrinterNameIsRefused)
{
    EXPECT_TRUE(printer.setPrinterName("known"));
    EXPECT_FALSE(printer.setPrinterName("other"));
}

TEST_F(PrinterTest, RowsFirstLayoutFillsRowsThenPages)
{
    // Puts the next cell at the top left margin, so the first cell does not ask for a new page.
    printer.resetLayout();
    struct
    {
        int16_t x, y;
        bool new_page;
    } const kExpected[] = {{72, 72, false}, {72, 408, false}, {72, 72, true}};
    for (const auto &t_expected : kExpected)
    {
        TQRectangle t_cell;
        // With margins of 72 the cells must end by 540 across and 720 down. A second column would
        // start at 72 + 300 + 36 = 408 and end at 708, so each row holds one cell. The second row
        // also starts at 408 and ends at 708, which fits; a third would start at 744, so that cell
        // opens a new page.
        bool t_new_page = printer.layoutNextCell(300, 300, t_cell);
        EXPECT_EQ(t_cell.x, t_expected.x);
        EXPECT_EQ(t_cell.y, t_expected.y);
        EXPECT_EQ(t_cell.width, 300);
        EXPECT_EQ(t_new_page, t_expected.new_page);
    }
}

TEST_F(PrinterTest, ColumnsFirstLayoutFillsColumns)
{
    printer.setLayoutRowsFirst(false);
    // The scale applies to the cell and not to margins or gutters: 400 by 500 becomes 200 by 250,
    // while 72 and 36 stay.
    printer.setLayoutScale(0.5);
    printer.resetLayout();
    TQRectangle t_cells[4];
    for (TQRectangle &t_cell : t_cells)
        (void)printer.layoutNextCell(400, 500, t_cell);
    // 250 high cells: two fit in 720, the third starts the next column.
    EXPECT_EQ(t_cells[1].x, 72);
    EXPECT_EQ(t_cells[1].y, 72 + 250 + 36);
    // The second column runs from 308 to 508, still inside the right limit of 540, so no new page
    // is needed.
    EXPECT_EQ(t_cells[2].x, 72 + 200 + 36);
    EXPECT_EQ(t_cells[2].y, 72);
    EXPECT_EQ(t_cells[0].width, 200);
}

TEST_F(PrinterTest, OutOfRangePagesAreNotShown)
{
    // Page 1 lies outside this range and page 2 inside it, so the same calls are made once on each
    // side.
    TQPrinterPageRange t_range = {2, 2};
    ASSERT_TRUE(printer.setJobRanges(1, &t_range));
    printer.openPrinting();
    EXPECT_FALSE(printer.isPageInRange());
    printer.printAnchor("skipped", 1, 2);
    printer.printBreak();
    EXPECT_TRUE(printer.isPageInRange());
    printer.printAnchor("kept", 3, 4);
    printer.printBreak();
    // Breaks count pages whether they are shown or not: two breaks from page 1 lead to page 3.
    EXPECT_EQ(printer.m_page_number, 3);
    printer.closePrinting();
    // The title after "create" is empty because no job name was set. There is one "page;" for two
    // breaks, as the skipped page never reaches the device.
    EXPECT_EQ(printer.log, "create ;anchor kept 3,4;page;release;");
}

TEST_F(PrinterTest, NestedOpenReleasesTheDeviceAtTheLastClose)
{
    ASSERT_TRUE(printer.setJobName("Quiz"));
    printer.openPrinting();
    printer.openPrinting();
    // This close matches the inner open, so it just lowers the depth and the device stays in use
    // for the link and bookmark below.
    printer.closePrinting();
    EXPECT_EQ(printer.releases, 0);
    // Given as x, y, width and height. The device receives edges instead, so the log shows 10 + 30
    // = 40 and 20 + 40 = 60.
    TQRectangle t_area = {10, 20, 30, 40};
    printer.printLink("#top", t_area, 1);
    printer.printBookmark("Start", 0, 0, 2, false);
    printer.closePrinting();
    EXPECT_EQ(printer.log, "create Quiz;link #top 40,60 1;bookmark Start 2;release;");
    EXPECT_EQ(printer.m_job_depth, 0);
    // A close without an open job does nothing: the depth stays at zero and there is no second
    // release.
    printer.closePrinting();
    EXPECT_EQ(printer.releases, 1);
}

// After a failed create the job stays open without a device; nothing is
// released twice and any non-zero result but cancel is a failure.
TEST_F(PrinterTest, FailedCreateReleasesNothingAndFails)
{
    for (TQPrinterResult t_result : {kTQPrinterResultError, kTQPrinterResultDeviceError, TQPrinterResult(7)})
    {
        printer.create_result = t_result;
        printer.openPrinting();
        EXPECT_EQ(printer.m_job_status, kTQPrinterJobStatusFailed);
        EXPECT_EQ(printer.m_job_device, nullptr);
        // The job is open but has no device, so a break has to get by without one.
        printer.printBreak();
        printer.closePrinting();
        EXPECT_EQ(printer.releases, 0);
        // The outermost close sets the status back to ok, which lets the next round start on the
        // same printer. The failure must therefore be read before closing.
        EXPECT_EQ(printer.m_job_status, kTQPrinterJobStatusOk);
    }
    printer.create_result = kTQPrinterResultCancel;
    printer.openPrinting();
    EXPECT_EQ(printer.m_job_status, kTQPrinterJobStatusCancelled);
    printer.closePrinting();
}

TEST_F(PrinterTest, CancelReleasesTheDeviceOnceAndSkipsTheRest)
{
    printer.openPrinting();
    // Cancelling tells the device first and then releases it at once, without waiting for the
    // close.
    printer.cancelPrinting();
    EXPECT_EQ(printer.m_job_status, kTQPrinterJobStatusCancelled);
    EXPECT_EQ(printer.releases, 1);
    // The job is still open but its device is gone, so the anchor is dropped and leaves no log
    // entry.
    printer.printAnchor("late", 0, 0);
    printer.closePrinting();
    EXPECT_EQ(printer.releases, 1);
    EXPECT_EQ(printer.log, "create ;cancel;release;");
}

TEST_F(PrinterTest, FailedPageFailsTheJob)
{
    printer.openPrinting();
    printer.device->show_page_result = kTQPrinterResultDeviceError;
    // The failed page releases the device inside this call, so printer.device must not be used
    // from here on.
    printer.printBreak();
    EXPECT_EQ(printer.m_job_status, kTQPrinterJobStatusFailed);
    EXPECT_STREQ(printer.m_job_error, "printing failed");
    EXPECT_EQ(printer.releases, 1);
    printer.closePrinting();
    // Closing clears the error text, so it has to be read while the job is still open.
    EXPECT_EQ(printer.m_job_error, nullptr);
}

TEST_F(PrinterTest, ResetRestoresTheDefaults)
{
    printer.setPageSize(100, 100);
    printer.setPageMargins(1, 2, 3, 4);
    printer.openPrinting();
    // Called with a job still open: it ends the job and releases the device as well as restoring
    // the page values.
    printer.resetPrinting();
    EXPECT_EQ(printer.m_job_depth, 0);
    EXPECT_EQ(printer.releases, 1);
    EXPECT_EQ(printer.m_paper_width, 612);
    EXPECT_EQ(printer.m_margins[1], 72);
}

}  // namespace
