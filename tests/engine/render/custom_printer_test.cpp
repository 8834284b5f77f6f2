/*
 * Drives the custom printer against a fake device and compares the calls that arrive there with an
 * expected list. The fixture owns the log; the device points at it and is handed to the printer,
 * which destroys it through the operations table. A job runs in a fixed order: openPrinting,
 * beginRegion, drawing, endRegion, closePrinting. The text tests add a real font, and one of them
 * swaps in a device that keeps whole glyph runs.
 */
#include "engine/render/custom-printer.h"
#include "engine/render/font-table.h"
#include "engine/render/font.h"
#include "platform/linux/font-table.h"

#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A device that logs what reaches it and draws nothing.
struct FakeDevice
{
    // Must stay the first member: the operations receive a pointer to base and cast it back to the
    // whole device.
    TQCustomPrinterDevice base;
    // Not owned. It points at the fixture's log, which outlives the printer that a test holds in a
    // local variable.
    std::vector<std::string> *log;
    bool refuse_images;
};

// Casts through FakeDevice even when the device is a RunsDevice, so both structures must begin
// with the same members.
std::vector<std::string> *LogOf(TQCustomPrinterDevice *device)
{
    return reinterpret_cast<FakeDevice *>(device)->log;
}

// Writes each command as one digit up to the end mark, so a path can be compared as text.
// Coordinates are left out: the log shows a path's shape, not its place.
std::string PathText(const TQCustomPrinterPath *path)
{
    std::string t_text;
    for (const int32_t *t_command = path->commands; *t_command != kTQCustomPrinterPathEnd; t_command++)
        t_text += char('0' + *t_command);
    return t_text;
}

// The functions are matched to the table's fields by position. The first deletes the device; the
// next four answer what it supports: solid paints, images unless refuse_images is set, and blend 2
// alone, with 0 for the last. The rest log their call and answer 1 for success.
const TQCustomPrinterDeviceOperations kFakeOperations = {
    [](TQCustomPrinterDevice *device) { delete reinterpret_cast<FakeDevice *>(device); },
    [](TQCustomPrinterDevice *, int32_t kind, int32_t) -> int { return kind == kTQCustomPrinterPaintSolid; },
    [](TQCustomPrinterDevice *device, int32_t) -> int { return !reinterpret_cast<FakeDevice *>(device)->refuse_images; },
    [](TQCustomPrinterDevice *, int32_t blend, double) -> int { return blend == 2; },
    [](TQCustomPrinterDevice *) -> int { return 0; },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterJob *job) -> int {
        LogOf(device)->push_back(std::string("job ") + job->title + " " + job->output + " " +
                                 std::to_string(job->option_count));
        return 1;
    },
    [](TQCustomPrinterDevice *device) -> int {
        LogOf(device)->push_back("cancel");
        return 1;
    },
    [](TQCustomPrinterDevice *device) -> int {
        LogOf(device)->push_back("endJob");
        return 1;
    },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterPage *page) -> int {
        // The size is cut to whole numbers to keep the entry short.
        LogOf(device)->push_back("page " + std::to_string(int(page->width)) + "x" + std::to_string(int(page->height)));
        return 1;
    },
    [](TQCustomPrinterDevice *device) -> int {
        LogOf(device)->push_back("endPage");
        return 1;
    },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterGroup *) -> int {
        LogOf(device)->push_back("group");
        return 1;
    },
    [](TQCustomPrinterDevice *device) -> int {
        LogOf(device)->push_back("endGroup");
        return 1;
    },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterPath *path, int32_t, const TQCustomPrinterPaint *,
       const TQCustomPrinterTransform *, const TQCustomPrinterClip *) -> int {
        LogOf(device)->push_back("fill " + PathText(path));
        return 1;
    },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterPath *path, const TQCustomPrinterStroke *,
       const TQCustomPrinterPaint *, const TQCustomPrinterTransform *, const TQCustomPrinterClip *) -> int {
        LogOf(device)->push_back("stroke " + PathText(path));
        return 1;
    },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterImage *image, const TQCustomPrinterTransform *transform,
       const TQCustomPrinterClip *) -> int {
        // Of the transform just xx is logged, and std::to_string writes it with six decimals, as
        // in "0.250000".
        LogOf(device)->push_back("image " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                                 " scale " + std::to_string(transform->xx));
        return 1;
    },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterGlyph *, uint32_t, const char *text, uint32_t length,
       const uint32_t *, const TQCustomPrinterFont *, const TQCustomPrinterPaint *, const TQCustomPrinterTransform *,
       const TQCustomPrinterClip *) -> int {
        // The length is passed on, so the text need not end in a zero byte.
        LogOf(device)->push_back("glyphs " + std::string(text, length));
        return 1;
    },
    [](TQCustomPrinterDevice *device, double, double, const char *name) -> int {
        LogOf(device)->push_back(std::string("anchor ") + name);
        return 1;
    },
    [](TQCustomPrinterDevice *device, const TQCustomPrinterClip *, const char *target, int32_t type) -> int {
        LogOf(device)->push_back(std::string("link ") + target + " " + std::to_string(type));
        return 1;
    },
    [](TQCustomPrinterDevice *device, double, double, const char *title, int32_t, uint8_t) -> int {
        LogOf(device)->push_back(std::string("bookmark ") + title);
        return 1;
    },
};

class CustomPrinterTest : public ::testing::Test
{
protected:
    // Makes a printer over a new FakeDevice that logs into this fixture. The caller owns the
    // printer, and the device goes with it through the table's first function.
    TQPrinter *make(TQArrayRef options = nullptr, bool refuse_images = false)
    {
        FakeDevice *t_device = new FakeDevice{{&kFakeOperations}, &log, refuse_images};
        TQStringRef t_format = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString("PDF", t_format));
        TQPrinter *t_printer = TQCustomPrinterCreateWithDevice(t_format, "/tmp/out.pdf", options, &t_device->base);
        // Gives back the reference made above; the printer goes on answering "PDF" as its name
        // after this.
        TQValueRelease(t_format);
        return t_printer;
    }

    // One region over the page; the drawing happens in draw.
    template <typename Draw>
    void printRegion(TQPrinter *printer, Draw draw)
    {
        // The job device is there once printing is open, so this has to come before beginRegion.
        // An ASSERT that fails below leaves just this helper, not the test that called it.
        printer->openPrinting();
        ASSERT_NE(printer->m_job_device, nullptr);
        // Both rectangles are 100 by 100, so nothing is scaled and the drawing moves by 72 each
        // way: a point at 20, 30 lands at 92, 102 on the page.
        double t_source[4] = {0, 0, 100, 100};
        double t_destination[4] = {72, 72, 172, 172};
        TQDrawContext *t_context = nullptr;
        ASSERT_EQ(printer->m_job_device->beginRegion(t_source, t_destination, t_context), kTQPrinterResultSuccess);
        draw(t_context);
        // Drawing calls return nothing, so a failure among them shows up here.
        EXPECT_EQ(printer->m_job_device->endRegion(t_context), kTQPrinterResultSuccess);
        printer->closePrinting();
    }

    std::vector<std::string> log;
};

TEST_F(CustomPrinterTest, OnlyThePdfFormatIsServed)
{
    TQStringRef t_format = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("tiff", t_format));
    TQPrinter *t_printer = nullptr;
    // For a format it does not serve, the factory answers false and leaves the printer null.
    EXPECT_FALSE(TQPrinterCreateForFormat(t_format, kTQEmptyString, nullptr, nullptr, t_printer));
    TQValueRelease(t_format);
    EXPECT_EQ(t_printer, nullptr);
}

TEST_F(CustomPrinterTest, AJobBeginsAPageOnFirstUseAndEndsIt)
{
    std::unique_ptr<TQPrinter> t_printer(make());
    ASSERT_NE(t_printer, nullptr);
    EXPECT_STREQ(t_printer->getPrinterName(), "PDF");
    // The name is "PDF", so accepting "pdf" shows that case is ignored.
    EXPECT_TRUE(t_printer->setPrinterName("pdf"));
    ASSERT_TRUE(t_printer->setJobName("Quiz"));
    // Orientation 2 lays the page on its side: 792x612 instead of the 612x792 seen in the other
    // tests.
    t_printer->setPageOrientation(2);
    t_printer->openPrinting();
    t_printer->printAnchor("top", 1, 2);
    // The anchor has begun a page, and the break ends it. Nothing is printed afterwards, so no
    // second page appears before "endJob".
    t_printer->printBreak();
    t_printer->closePrinting();
    std::vector<std::string> t_expected = {"job Quiz /tmp/out.pdf 0", "page 792x612", "anchor top", "endPage",
                                           "endJob"};
    EXPECT_EQ(log, t_expected);
}

// An option whose value is a number makes the job fail as it opens, before the device hears of it.
TEST_F(CustomPrinterTest, ANumericOptionFailsTheJob)
{
    TQArrayRef t_options = nullptr;
    ASSERT_TRUE(TQArrayCreateMutable(t_options));
    TQNumberRef t_number = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(3, t_number));
    TQNameRef t_key = nullptr;
    ASSERT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("copies"), 6, t_key));
    ASSERT_TRUE(TQArrayStoreValue(t_options, false, t_key, t_number));
    std::unique_ptr<TQPrinter> t_printer(make(t_options));
    // The test's own references can go now, before the job is opened.
    TQValueRelease(t_key);
    TQValueRelease(t_number);
    TQValueRelease(t_options);
    t_printer->openPrinting();
    EXPECT_EQ(t_printer->m_job_status, kTQPrinterJobStatusFailed);
    EXPECT_STREQ(t_printer->m_job_error, "printing failed");
    t_printer->closePrinting();
    // Closing the failed job sends nothing either, so there is no "job", "cancel" or "endJob"
    // entry.
    EXPECT_TRUE(log.empty());
}

TEST_F(CustomPrinterTest, ShapesBecomeDevicePaths)
{
    std::unique_ptr<TQPrinter> t_printer(make());
    printRegion(t_printer.get(), [](TQDrawContext *context) {
        context->setLineAttributes(1, 0, kTQCapButt, kTQJoinMiter);
        // One unit high, so it comes out as a single line, "23"; the next one, 20 high, is a
        // closed outline, "23331".
        context->drawRect({10, 10, 50, 1}, false);
        context->drawRect({10, 10, 50, 20}, false);
        context->fillRect({0, 0, 5, 5}, false);
        // A plain group makes no device group; a translucent one does.
        context->beginLayer(true);
        context->fillRect({0, 0, 5, 5}, false);
        context->endLayer();
        // The opacity in force when the layer begins belongs to the whole group. It goes back to
        // 255 before the fill, so the content is not made translucent a second time.
        context->setOpacity(128);
        context->beginLayer(false);
        context->setOpacity(255);
        context->fillRect({0, 0, 5, 5}, false);
        context->endLayer();
        TQStringRef t_target = nullptr;
        if (TQStringCreateWithCString("https://example.org", t_target))
        {
            context->drawLink(t_target, {0, 0, 10, 10});
            TQValueRelease(t_target);
        }
    });
    // move, line: a line; move, line x3, close: a rectangle.
    std::vector<std::string> t_expected = {"job  /tmp/out.pdf 0", "page 612x792", "stroke 23", "stroke 23331",
                                           "fill 23331",          "fill 23331",   "group",     "fill 23331",
                                           "endGroup",            "link https://example.org 0", "endPage", "endJob"};
    // No job name was set, so the title is empty and "job" is followed by two spaces.
    EXPECT_EQ(log, t_expected);
}

TEST_F(CustomPrinterTest, WhatTheDeviceRefusesIsRasterised)
{
    std::unique_ptr<TQPrinter> t_printer(make());
    printRegion(t_printer.get(), [](TQDrawContext *context) {
        // A theme mark is always a raster, at four times the resolution.
        context->drawTheme(1, nullptr);
        context->setForeground({0, 0xffff, 0});
        context->fillRect({0, 0, 10, 10}, false);
    });
    // Entries 0 and 1 are the job and the page. The check on the size keeps the two lookups below
    // within the log.
    ASSERT_GE(log.size(), 4u);
    // The raster covers the whole region: 100 x 4 = 400 pixels each way, drawn at 1 / 4 = 0.25.
    // The fill after it still arrives as a path.
    EXPECT_EQ(log[2], "image 400x400 scale 0.250000");
    EXPECT_EQ(log[3], "fill 23331");
}

// Made by the first SetUp that needs it and shared by the tests after that. As it is not a local
// variable, the lambda given to the seam can return it without a capture.
TQFontTable *s_font_table = nullptr;

// Adds a real platform font to the fixture. It leaves the font table seam unset, so a test that
// wants text shaped has to set it itself.
class CustomPrinterTextTest : public CustomPrinterTest
{
protected:
    void SetUp() override
    {
        if (s_font_table == nullptr)
            s_font_table = TQLinuxFontTableCreate();
        uint16_t t_size = 12;
        m_platform_font = s_font_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
        ASSERT_NE(m_platform_font, nullptr);
        ASSERT_TRUE(TQFontCreateWithPlatformFont(TQNAME("DejaVu Sans"), 0, 12, m_platform_font, m_font));
    }
    void TearDown() override
    {
        // The seam is global. Clearing it after each test is what lets the test without a shaper
        // run after one that had set it.
        TQCustomPrinterSetFontTableSeam(nullptr);
        TQFontRelease(m_font);
    }

    TQPlatformFont *m_platform_font = nullptr;
    TQFontRef m_font = nullptr;
};

// A device that keeps each glyph run: its UTF-8 text, the cluster of each
// byte, its glyphs and its face file.
struct RunsDevice
{
    // The first three members repeat those of FakeDevice in the same order, because the shared
    // operations read the log and refuse_images through that type.
    TQCustomPrinterDevice base;
    std::vector<std::string> *log;
    bool refuse_images;
    struct Run
    {
        std::string text;
        // One entry for each byte of the text, not for each character or glyph.
        std::vector<uint32_t> clusters;
        std::vector<TQCustomPrinterGlyph> glyphs;
        std::string face;
        double size;
        // The offset of the transform that came with the run, which is where the text's origin
        // lies on the page.
        double x0, y0;
    };
    std::vector<Run> runs;
};

// Text is shaped by the platform and reaches the device as glyph runs in the
// face the platform chose; each UTF-8 byte carries the first glyph of its
// character's cluster, a two-byte umlaut and a four-byte pair alike.
TEST_F(CustomPrinterTextTest, TextGoesToTheDeviceAsGlyphRuns)
{
    TQCustomPrinterSetFontTableSeam([]() { return s_font_table; });
    // A copy, so that the shared table stays as it is for other tests. It is static because the
    // device keeps a pointer to it and needs it until the printer destroys the device.
    static TQCustomPrinterDeviceOperations s_operations = kFakeOperations;
    // The object was made as a RunsDevice and holds a vector of runs, so it must be deleted as
    // that type.
    s_operations.destroy = [](TQCustomPrinterDevice *device) { delete reinterpret_cast<RunsDevice *>(device); };
    s_operations.draw_glyphs = [](TQCustomPrinterDevice *device, const TQCustomPrinterGlyph *glyphs,
                                  uint32_t glyph_count, const char *text, uint32_t length, const uint32_t *clusters,
                                  const TQCustomPrinterFont *font, const TQCustomPrinterPaint *,
                                  const TQCustomPrinterTransform *transform, const TQCustomPrinterClip *) -> int {
        // Everything is copied out of the call's pointers, so the runs can be examined after
        // printing has ended. A face without a file is kept as an empty string.
        reinterpret_cast<RunsDevice *>(device)->runs.push_back(
            {std::string(text, length), std::vector<uint32_t>(clusters, clusters + length),
             std::vector<TQCustomPrinterGlyph>(glyphs, glyphs + glyph_count),
             font->face->file != nullptr ? font->face->file : "", font->size, transform->x0, transform->y0});
        return 1;
    };
    RunsDevice *t_device = new RunsDevice{{&s_operations}, &log, false, {}};
    TQStringRef t_format = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("pdf", t_format));
    std::unique_ptr<TQPrinter> t_printer(
        TQCustomPrinterCreateWithDevice(t_format, "/tmp/out.pdf", nullptr, &t_device->base));
    TQValueRelease(t_format);

    // Seven UTF-16 units but six characters: the last two form the surrogate pair for U+1F600.
    const unichar_t t_units[] = {'K', 0xE4, 's', 'e', ' ', 0xD83D, 0xDE00};
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithChars(t_units, 7, t_text));
    TQFontRef t_font = m_font;
    printRegion(t_printer.get(), [&](TQDrawContext *context) {
        context->drawText(20, 30, t_text, t_font, false, false, false);
    });
    TQValueRelease(t_text);
    // A reference into the device, which the printer owns, so it is good only while t_printer
    // exists.
    const std::vector<RunsDevice::Run> &t_runs = t_device->runs;

    ASSERT_GE(t_runs.size(), 2u);
    // The Latin text is one run in DejaVu Sans, a glyph a letter, left to
    // right, at the text's origin on the page.
    const RunsDevice::Run &t_latin = t_runs.front();
    EXPECT_EQ(t_latin.text, "K\xC3\xA4se ");
    // Six bytes and five glyphs: K is 0, both bytes of the umlaut are 1, then s, e and the space
    // are 2, 3 and 4.
    EXPECT_EQ(t_latin.clusters, (std::vector<uint32_t>{0, 1, 1, 2, 3, 4}));
    ASSERT_EQ(t_latin.glyphs.size(), 5u);
    for (size_t i = 1; i < t_latin.glyphs.size(); i++)
        EXPECT_GT(t_latin.glyphs[i].x, t_latin.glyphs[i - 1].x);
    // Glyph 0 is the one a font shows for a character it lacks, so K must have another.
    EXPECT_NE(t_latin.glyphs[0].id, 0u);
    // This needs DejaVu Sans to be installed; with a substitute font the file name would not
    // match.
    EXPECT_NE(t_latin.face.find("DejaVuSans"), std::string::npos) << t_latin.face;
    EXPECT_EQ(t_latin.size, 12);
    // 20 + 72 = 92, and below 30 + 72 = 102: the place given to drawText plus the region's offset.
    EXPECT_EQ(t_latin.x0, 92);
    EXPECT_EQ(t_latin.y0, 102);
    // The pair outside the basic plane is one character of four bytes.
    const RunsDevice::Run &t_emoji = t_runs.back();
    EXPECT_EQ(t_emoji.text, "\xF0\x9F\x98\x80");
    // Clusters count from the start of their own run, so all four bytes point at glyph 0 here, not
    // at 5.
    EXPECT_EQ(t_emoji.clusters, (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(t_emoji.glyphs.size(), 1u);
    // Pen positions carry on from run to run.
    ASSERT_FALSE(t_emoji.glyphs.empty());
    // Glyph positions, unlike clusters, are measured from the origin of the whole text.
    EXPECT_GT(t_emoji.glyphs[0].x, t_latin.glyphs.back().x);
}

// Without a platform to shape it, text cannot be printed: the region fails
// rather than leaving the text out.
TEST_F(CustomPrinterTextTest, TextWithoutAShaperFailsTheRegion)
{
    std::unique_ptr<TQPrinter> t_printer(make());
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("Hallo", t_text));
    // The steps are written out because printRegion expects endRegion to succeed, and here it must
    // not.
    t_printer->openPrinting();
    double t_source[4] = {0, 0, 100, 100};
    double t_destination[4] = {72, 72, 172, 172};
    TQDrawContext *t_context = nullptr;
    ASSERT_EQ(t_printer->m_job_device->beginRegion(t_source, t_destination, t_context), kTQPrinterResultSuccess);
    t_context->drawText(20, 30, t_text, m_font, false, false, false);
    // drawText has no result of its own, so the printer has to remember the failure until the
    // region ends.
    EXPECT_EQ(t_printer->m_job_device->endRegion(t_context), kTQPrinterResultDeviceError);
    t_printer->closePrinting();
    TQValueRelease(t_text);
}

}  // namespace
