// The print job's page context played onto a 96-dpi memory DC standing in
// for a printer: solid fills, images whose transparency must come out white,
// groups drawn by the graphics library and copied on, and dash lists; and
// the job device and printer when there is no printer to print on.
#include <gtest/gtest.h>

#include "graphics/image.h"
#include "platform/windows/win32-gdi-bitmaps.h"
#include "platform/windows/win32-print-job.h"
#include "platform/windows/win32-printer.h"

#include <vector>

namespace
{

constexpr int32_t kSize = 200;

// A white page of 200 by 200 pixels: 150 by 150 points at 96 dpi.
class Page
{
public:
    Page()
    {
        m_dc = CreateCompatibleDC(nullptr);
        if (m_dc != nullptr && TQWin32CreateDIBSection32(m_dc, kSize, kSize, m_bitmap, m_pixels))
        {
            m_old = SelectObject(m_dc, m_bitmap);
            for (int32_t i = 0; i < kSize * kSize; i++)
                static_cast<uint32_t *>(m_pixels)[i] = 0xFFFFFFFF;
        }
    }
    ~Page()
    {
        if (m_old != nullptr)
            SelectObject(m_dc, m_old);
        if (m_bitmap != nullptr)
            DeleteObject(m_bitmap);
        if (m_dc != nullptr)
            DeleteDC(m_dc);
    }
    bool ready() const { return m_old != nullptr; }
    // The page's colour at a point, in points, as 0xRRGGBB.
    uint32_t at(int32_t x, int32_t y) const
    {
        GdiFlush();
        return static_cast<const uint32_t *>(m_pixels)[(y * 4 / 3) * kSize + x * 4 / 3] & 0xFFFFFF;
    }
    // Plays the context's page, 150 points square, onto the whole page.
    void play(TQWin32PrinterContext &context)
    {
        const double t_area[4] = {0, 0, 150, 150};
        context.playPage(m_dc, t_area, t_area);
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    void *m_pixels = nullptr;
    HGDIOBJ m_old = nullptr;
};

constexpr TQRectangle kPage = {0, 0, 150, 150};

TQColor Colour(uint16_t red, uint16_t green, uint16_t blue)
{
    return TQColor{red, green, blue};
}

}  // namespace

TEST(Win32PrintJob, AFilledRectangleIsDrawnThroughGdiInPoints)
{
    Page t_page;
    ASSERT_TRUE(t_page.ready());
    TQWin32PrinterContext t_context(kPage);
    t_context.setForeground(Colour(0xFFFF, 0, 0));
    t_context.fillRect({30, 30, 60, 30}, false);
    t_page.play(t_context);
    EXPECT_EQ(t_page.at(60, 45), 0xFF0000u);
    EXPECT_EQ(t_page.at(20, 45), 0xFFFFFFu);
    EXPECT_EQ(t_page.at(100, 45), 0xFFFFFFu);
    EXPECT_EQ(t_page.at(60, 70), 0xFFFFFFu);
}

TEST(Win32PrintJob, TransparentImagePixelsPrintWhite)
{
    // Left half clear, right half opaque green. The page records it in a
    // group of its own, which is drawn over white paper: clear pixels would
    // reach the printer as black otherwise.
    std::vector<uint32_t> t_pixels(40 * 20);
    for (int32_t y = 0; y < 20; y++)
        for (int32_t x = 0; x < 40; x++)
            t_pixels[size_t(y) * 40 + x] = x < 20 ? 0x00000000 : 0xFF00FF00;
    TQGImageRef t_image = nullptr;
    ASSERT_TRUE(
        TQGImageCreateWithRasterCopy(TQGRaster{kTQGRasterFormatPremultiplied, 40, 20, 160, t_pixels.data()}, t_image));
    Page t_page;
    ASSERT_TRUE(t_page.ready());
    TQWin32PrinterContext t_context(kPage);
    TQImageDescriptor t_descriptor{};
    t_descriptor.image = t_image;
    t_context.drawImage(t_descriptor, 0, 0, 40, 20, 60, 60);
    t_page.play(t_context);
    TQGImageRelease(t_image);
    EXPECT_EQ(t_page.at(65, 70), 0xFFFFFFu);
    EXPECT_EQ(t_page.at(90, 70), 0x00FF00u);
}

TEST(Win32PrintJob, AGroupIsRasterisedOverTheMarksBeneathIt)
{
    Page t_page;
    ASSERT_TRUE(t_page.ready());
    TQWin32PrinterContext t_context(kPage);
    t_context.setForeground(Colour(0, 0, 0xFFFF));
    t_context.fillRect({0, 0, 150, 60}, false);
    t_context.beginLayer(true);
    t_context.setForeground(Colour(0xFFFF, 0, 0));
    t_context.fillRect({40, 40, 40, 40}, false);
    t_context.endLayer();
    ASSERT_NE(t_context.getRoot()->last, nullptr);
    ASSERT_EQ(t_context.getRoot()->last->type, kTQMarkGroup);
    EXPECT_FALSE(t_context.canRender(t_context.getRoot()->last));
    t_page.play(t_context);
    // The group's red over the blue drawn before it, both inside its copy.
    EXPECT_EQ(t_page.at(60, 60), 0xFF0000u);
    EXPECT_EQ(t_page.at(45, 30), 0x0000FFu);
    EXPECT_EQ(t_page.at(10, 30), 0x0000FFu);
    EXPECT_EQ(t_page.at(60, 100), 0xFFFFFFu);
}

TEST(Win32PrintJob, DashedLinesDrawAndAllZeroDashesDrawSolid)
{
    struct Case
    {
        std::vector<uint8_t> dashes;
        bool gap_at_5;
    };
    // Dashes of 4 on, 2 off, from the start of the line: point 5 of the
    // line is in a gap. A list longer than GDI's pens take strokes solid.
    for (const Case &t_case : {Case{{4, 2}, true}, Case{{0, 0}, false}, Case{std::vector<uint8_t>(20, 4), false}})
    {
        Page t_page;
        ASSERT_TRUE(t_page.ready());
        TQWin32PrinterContext t_context(kPage);
        t_context.setForeground(Colour(0, 0, 0));
        t_context.setLineAttributes(3, 0, kTQCapButt, kTQJoinMiter);
        t_context.setDashes(0, t_case.dashes.data(), uint16_t(t_case.dashes.size()));
        t_context.drawLine(0, 75, 150, 75);
        t_page.play(t_context);
        EXPECT_EQ(t_page.at(2, 75), 0u);
        EXPECT_EQ(t_page.at(140, 10), 0xFFFFFFu);
        // The solid line covers every point; the dashed one leaves gaps.
        int t_white = 0;
        for (int32_t x = 0; x < 30; x++)
            t_white += t_page.at(x, 75) == 0xFFFFFFu ? 1 : 0;
        EXPECT_EQ(t_white > 0, t_case.gap_at_5) << int(t_case.dashes[0]);
    }
}

TEST(Win32PrintJob, ADeviceThatCannotStartTheDocumentSaysSo)
{
    // A memory DC is no printer: the document cannot start.
    HDC t_dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(t_dc, nullptr);
    TQWin32PrinterDevice t_device;
    EXPECT_EQ(t_device.startJob(t_dc, L"Probe", L""), kTQPrinterResultDeviceError);
    EXPECT_TRUE(t_device.getError());
    EXPECT_EQ(t_device.getErrorText(), "unable to start document");
    // Without a document, pages draw nothing and succeed.
    TQDrawContext *t_context = nullptr;
    const double t_area[4] = {0, 0, 10, 10};
    EXPECT_EQ(t_device.beginRegion(t_area, t_area, t_context), kTQPrinterResultSuccess);
    EXPECT_EQ(t_context, nullptr);
    EXPECT_EQ(t_device.showPage(), kTQPrinterResultSuccess);
    DeleteDC(t_dc);
}

TEST(Win32Printer, AnUnknownPrinterIsRefusedAndPrintsNothing)
{
    TQPrinter *t_printer = TQWin32PrinterCreate();
    ASSERT_NE(t_printer, nullptr);
    TQWin32Printer &t_win32 = *static_cast<TQWin32Printer *>(t_printer);
    std::wstring t_before = t_win32.getWideName();
    EXPECT_FALSE(t_printer->doSetPrinterName("No Such Printer Anywhere"));
    EXPECT_EQ(t_win32.getWideName(), t_before);
    // A block naming an unknown printer, and bytes that are no block.
    std::vector<uint8_t> t_devmode(sizeof(DEVMODEW), 0);
    reinterpret_cast<DEVMODEW *>(t_devmode.data())->dmSize = sizeof(DEVMODEW);
    std::vector<uint8_t> t_block;
    ASSERT_TRUE(TQWin32PrinterEncodeSettings(L"No Such Printer Anywhere", t_devmode, t_block));
    EXPECT_FALSE(t_printer->doSetPrinterSettings(t_block.data(), uindex_t(t_block.size())));
    const uint8_t t_junk[] = {'Q', 'D', 'C', 'T', 0, 0, 0, 1};
    EXPECT_FALSE(t_printer->doSetPrinterSettings(t_junk, sizeof t_junk));
    if (!t_win32.isValid())
    {
        TQPrinterDevice *t_device = nullptr;
        EXPECT_EQ(t_printer->createDevice("Probe", t_device), kTQPrinterResultDeviceError);
        EXPECT_EQ(t_device, nullptr);
        void *t_bytes = nullptr;
        uindex_t t_length = 0;
        t_printer->doGetPrinterSettings(t_bytes, t_length);
        EXPECT_EQ(t_bytes, nullptr);
        EXPECT_EQ(t_length, 0u);
    }
    delete t_printer;
}
