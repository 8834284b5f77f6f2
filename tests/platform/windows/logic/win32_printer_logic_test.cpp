/*
 * Checks the conversions between the engine's printer settings and what Windows uses: DEVMODE
 * blocks, page ranges, DEVNAMES offsets and pen dashes. DevMode builds raw DEVMODE bytes and
 * LetterAndA4 a small paper table, which the settings tests use in both directions. The block
 * tests pack a printer name and a DEVMODE into a chunk store and unpack them again, then make sure
 * that inconsistent or damaged blocks are refused. The remaining tests are tables of inputs and
 * results that do not depend on one another.
 */
#include <gtest/gtest.h>

#include "engine/runtime/chunk-store.h"
#include "platform/windows/logic/win32-printer-logic.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// A DEVMODE of the fixed size with the driver's extra bytes after it.
std::vector<uint8_t> DevMode(uint16_t driver_extra, const TQWin32DevModeFields &fields)
{
    std::vector<uint8_t> t_bytes(kTQWin32DevModeSize + driver_extra, 0);
    // Both sizes are stored low byte first, and together they must equal the length of the buffer
    // for the block to count as whole. The driver's bytes stay zero.
    t_bytes[kTQWin32DevModeOffsetSize] = uint8_t(kTQWin32DevModeSize);
    t_bytes[kTQWin32DevModeOffsetSize + 1] = uint8_t(kTQWin32DevModeSize >> 8);
    t_bytes[kTQWin32DevModeOffsetDriverExtra] = uint8_t(driver_extra);
    t_bytes[kTQWin32DevModeOffsetDriverExtra + 1] = uint8_t(driver_extra >> 8);
    TQWin32DevModeWriteFields(t_bytes.data(), fields);
    return t_bytes;
}

// Three parallel lists of ids, widths and lengths in tenths of a millimetre; the same index in
// each describes one paper.
TQWin32PaperList LetterAndA4()
{
    return {{1, 9}, {2159, 2100}, {2794, 2970}};
}

}  // namespace

TEST(WindowsPrinterUnits, PaperAndPageSetupUnitsConvertBothWays)
{
    // An inch is 254 tenths of a millimetre or 72 points: 2159 / 254 * 72 = 612. The page setup
    // units are thousandths of an inch, so 612 / 72 * 1000 = 8500.
    EXPECT_EQ(TQWin32TenthsToPoints(2159), 612);
    EXPECT_EQ(TQWin32TenthsToPoints(2794), 792);
    EXPECT_EQ(TQWin32PointsToTenths(612), 2159);
    EXPECT_EQ(TQWin32PointsToThousandths(612), 8500);
    EXPECT_EQ(TQWin32ThousandthsToPoints(8500), 612);
    EXPECT_EQ(TQWin32PointsToThousandths(72), 1000);
    EXPECT_EQ(TQWin32ThousandthsToPoints(1000), 72);
}

TEST(WindowsPrinterDevMode, SettingsReadFromADevMode)
{
    // The DEVMODE values are listed as flags, orientation, paper id, length, width, scale, copies,
    // colour, duplex and collate. Length comes before width there, but width before height in the
    // expected results.
    struct Case
    {
        TQWin32DevModeFields devmode;
        int32_t width, height, orientation, copies, duplex;
        bool color, collate;
    };
    const uint32_t kPaper = kTQWin32DevModePaperSize;
    // A value counts only when its flag is set. In the second case colour is 1, which would mean
    // monochrome, but without the flag the result stays colour. The duplex numbers do not run in
    // step: DEVMODE 1, 2 and 3 become 0, 2 and 1. A4 shows the rounding to the nearest point: 2100
    // gives 595.3, so 595, and 2970 gives 841.9, so 842.
    const Case t_cases[] = {
        // Nothing known: US Letter, and every flag's absence its default.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 612, 792, 0, 1, 0, true, true},
        // An unknown paper id with no size is Letter too.
        {{kPaper, 1, 77, 0, 0, 100, 1, 1, 1, 1}, 612, 792, 0, 1, 0, true, true},
        // A listed paper's own size wins over the DEVMODE's numbers.
        {{kPaper | kTQWin32DevModePaperWidth | kTQWin32DevModePaperLength, 1, 9, 100, 100, 0, 0, 0, 0, 0}, 595, 842,
         0, 1, 0, true, true},
        {{kTQWin32DevModePaperWidth | kTQWin32DevModePaperLength | kTQWin32DevModeOrientation | kTQWin32DevModeCopies |
              kTQWin32DevModeColor | kTQWin32DevModeDuplex | kTQWin32DevModeCollate,
          2, 0, 2794, 2159, 0, 3, 1, 3, 0},
         612, 792, 2, 3, 1, false, false},
        {{kTQWin32DevModeDuplex | kTQWin32DevModeCollate | kTQWin32DevModeColor, 0, 0, 0, 0, 0, 0, 2, 2, 1}, 612, 792, 0,
         1, 2, true, true},
        {{kTQWin32DevModeDuplex, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 612, 792, 0, 1, 0, true, true},
    };
    for (const Case &t_case : t_cases)
    {
        TQWin32PrinterSettings t_settings = TQWin32SettingsFromDevMode(t_case.devmode, LetterAndA4());
        EXPECT_EQ(t_settings.width, t_case.width);
        EXPECT_EQ(t_settings.height, t_case.height);
        EXPECT_EQ(t_settings.orientation, t_case.orientation);
        EXPECT_EQ(t_settings.copies, t_case.copies);
        EXPECT_EQ(t_settings.duplex, t_case.duplex);
        EXPECT_EQ(t_settings.color, t_case.color);
        EXPECT_EQ(t_settings.collate, t_case.collate);
    }
    // The DEVMODE holds the scale as a percentage and the settings as a factor, so 150 becomes
    // 1.5.
    TQWin32DevModeFields t_scaled = {kTQWin32DevModeScale, 0, 0, 0, 0, 150, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(TQWin32SettingsFromDevMode(t_scaled, {}).scale, 1.5);
}

TEST(WindowsPrinterDevMode, SettingsWrittenToADevModeReadBack)
{
    // Letter is written as its paper id, not a custom size.
    TQWin32DevModeFields t_devmode = {kTQWin32DevModePaperWidth | kTQWin32DevModePaperLength | kTQWin32DevModeColor,
                                      0, 0, 100, 100, 0, 0, 1, 0, 0};
    TQWin32PrinterSettings t_settings = {612, 792, 3, 1.5, 2, true, 1, false};
    TQWin32SettingsToDevMode(t_settings, LetterAndA4(), t_devmode);
    EXPECT_EQ(t_devmode.paper_size, 1);
    EXPECT_NE(t_devmode.fields & kTQWin32DevModePaperSize, 0u);
    // The custom size flags set beforehand have to be cleared, or the DEVMODE would describe two
    // papers at once.
    EXPECT_EQ(t_devmode.fields & (kTQWin32DevModePaperWidth | kTQWin32DevModePaperLength), 0u);
    // A DEVMODE has just portrait and landscape, so orientation 3 is written as landscape and
    // reads back as 2.
    EXPECT_EQ(t_devmode.orientation, 2);
    EXPECT_EQ(t_devmode.scale, 150);
    EXPECT_EQ(t_devmode.copies, 2);
    EXPECT_EQ(t_devmode.duplex, 3);
    EXPECT_EQ(t_devmode.collate, 0);
    // Colour stays the driver's.
    EXPECT_EQ(t_devmode.color, 1);
    TQWin32PrinterSettings t_back = TQWin32SettingsFromDevMode(t_devmode, LetterAndA4());
    EXPECT_EQ(t_back.width, 612);
    EXPECT_EQ(t_back.height, 792);
    EXPECT_EQ(t_back.orientation, 2);
    EXPECT_EQ(t_back.duplex, 1);
    EXPECT_FALSE(t_back.collate);
    // The settings asked for colour, but the DEVMODE's monochrome was left in place and is what
    // reads back.
    EXPECT_FALSE(t_back.color);

    // A page no paper has is a custom size; reverse portrait is portrait.
    t_settings = {500, 700, 1, 1.0, 1, true, 0, true};
    // The same DEVMODE is written again, so the paper id of the first round must be replaced and
    // not just left unset.
    TQWin32SettingsToDevMode(t_settings, LetterAndA4(), t_devmode);
    EXPECT_EQ(t_devmode.paper_size, 0);
    EXPECT_EQ(t_devmode.paper_width, TQWin32PointsToTenths(500));
    EXPECT_EQ(t_devmode.paper_length, TQWin32PointsToTenths(700));
    EXPECT_EQ(t_devmode.orientation, 1);
    EXPECT_EQ(t_devmode.duplex, 1);
    t_back = TQWin32SettingsFromDevMode(t_devmode, LetterAndA4());
    // A point is about 3.5 tenths of a millimetre, so rounding loses nothing on the way back: 500
    // points become 1764 tenths, which are 500.03 points.
    EXPECT_EQ(t_back.width, 500);
    EXPECT_EQ(t_back.height, 700);
    EXPECT_EQ(t_back.orientation, 0);
}

TEST(WindowsPrinterDevMode, FieldsSurviveTheBytesAndOnlyWholeBlocksCount)
{
    // Each field gets a value of its own where possible, so that a swapped offset shows up; the -1
    // checks that the sign survives the two bytes.
    TQWin32DevModeFields t_fields = {0x9913, 1, 9, -1, 2100, 75, 4, 2, 3, 1};
    std::vector<uint8_t> t_bytes = DevMode(16, t_fields);
    EXPECT_EQ(TQWin32DevModeWholeSize(t_bytes.data(), t_bytes.size()), kTQWin32DevModeSize + 16);
    TQWin32DevModeFields t_read = TQWin32DevModeReadFields(t_bytes.data());
    EXPECT_EQ(t_read.fields, t_fields.fields);
    EXPECT_EQ(t_read.orientation, t_fields.orientation);
    EXPECT_EQ(t_read.paper_size, t_fields.paper_size);
    EXPECT_EQ(t_read.paper_length, t_fields.paper_length);
    EXPECT_EQ(t_read.paper_width, t_fields.paper_width);
    EXPECT_EQ(t_read.scale, t_fields.scale);
    EXPECT_EQ(t_read.copies, t_fields.copies);
    EXPECT_EQ(t_read.color, t_fields.color);
    EXPECT_EQ(t_read.duplex, t_fields.duplex);
    EXPECT_EQ(t_read.collate, t_fields.collate);
    // Shorter than its sizes say, longer, or shorter than the fixed part.
    EXPECT_EQ(TQWin32DevModeWholeSize(t_bytes.data(), t_bytes.size() - 1), 0u);
    t_bytes.push_back(0);
    EXPECT_EQ(TQWin32DevModeWholeSize(t_bytes.data(), t_bytes.size()), 0u);
    std::vector<uint8_t> t_short(100, 0);
    // This block agrees with its own size field, so only the check against the fixed part can
    // reject it.
    t_short[kTQWin32DevModeOffsetSize] = 100;
    EXPECT_EQ(TQWin32DevModeWholeSize(t_short.data(), t_short.size()), 0u);
}

TEST(WindowsPrinterDevMode, DeviceRectangleInPoints)
{
    // 600 dpi, a quarter-inch offset, 8 by 10.5 inches printable.
    TQRectangle t_rect = TQWin32DeviceRectangle(150, 150, 4800, 6300, 600, 600, 0);
    EXPECT_EQ(t_rect.x, 18);
    EXPECT_EQ(t_rect.y, 18);
    EXPECT_EQ(t_rect.width, 576);
    EXPECT_EQ(t_rect.height, 756);
    t_rect = TQWin32DeviceRectangle(150, 150, 4800, 6300, 600, 600, 200);
    // At 200 percent half as many points fit on the same paper: 576 / 2 = 288.
    EXPECT_EQ(t_rect.width, 288);
    // A resolution of 0 must not be divided by; the measures along that axis become 0 instead.
    t_rect = TQWin32DeviceRectangle(150, 150, 4800, 6300, 0, 600, 100);
    EXPECT_EQ(t_rect.width, 0);
    EXPECT_EQ(t_rect.x, 0);
}

TEST(WindowsPrinterSettingsBlock, NameAndDevModeRoundTrip)
{
    std::vector<uint8_t> t_devmode = DevMode(8, {kTQWin32DevModeCopies, 0, 0, 0, 0, 0, 3, 0, 0, 0});
    std::vector<uint8_t> t_block;
    ASSERT_TRUE(TQWin32PrinterEncodeBlock("Drucker", t_devmode.data(), t_devmode.size(), t_block));
    ASSERT_GT(t_block.size(), 12u);
    EXPECT_EQ(memcmp(t_block.data(), "QDCT", 4), 0);
    // The DEVMODE entry comes first.
    EXPECT_EQ(memcmp(t_block.data() + 12, "W32A", 4), 0);
    std::string t_name;
    std::vector<uint8_t> t_back;
    ASSERT_TRUE(TQWin32PrinterDecodeBlock(t_block.data(), t_block.size(), t_name, t_back));
    EXPECT_EQ(t_name, "Drucker");
    EXPECT_EQ(t_back, t_devmode);

    // No name or no DEVMODE stores nothing.
    ASSERT_TRUE(TQWin32PrinterEncodeBlock("", t_devmode.data(), t_devmode.size(), t_block));
    EXPECT_TRUE(t_block.empty());
}

TEST(WindowsPrinterSettingsBlock, BlocksThatCouldMisleadTheDriverAreRefused)
{
    std::vector<uint8_t> t_whole = DevMode(4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A DEVMODE that claims more driver bytes than it has, one cut short of
    // the fixed part, and no DEVMODE at all.
    std::vector<uint8_t> t_claims_more = t_whole;
    // The block really has 4 driver bytes, so its stated size is now larger than the data.
    t_claims_more[kTQWin32DevModeOffsetDriverExtra] = 200;
    std::vector<uint8_t> t_cut(t_whole.begin(), t_whole.begin() + 64);
    struct Case
    {
        const char *what;
        bool name;
        const std::vector<uint8_t> *devmode;
    };
    for (const Case &t_case : {Case{"claims more", true, &t_claims_more}, Case{"cut short", true, &t_cut},
                               Case{"no DEVMODE", true, nullptr}, Case{"no name", false, &t_whole}})
    {
        // The block is put together directly in a chunk store, so the container itself is sound
        // and the refusal can only come from its contents.
        TQChunkStore t_store;
        TQChunkStoreInit(t_store);
        if (t_case.name)
        {
            ASSERT_TRUE(TQChunkStoreSet(t_store, kTQChunkStoreTagPrinterName, "P", 1));
        }
        if (t_case.devmode != nullptr)
        {
            ASSERT_TRUE(TQChunkStoreSet(t_store, TQChunkStoreMakeTag("W32A"), t_case.devmode->data(),
                                        uint32_t(t_case.devmode->size())));
        }
        uint8_t *t_blob = nullptr;
        uint32_t t_size = 0;
        ASSERT_TRUE(TQChunkStoreWrite(t_store, t_blob, t_size));
        // The written blob does not depend on the store, which can be released before the blob is
        // decoded; the blob itself is freed separately.
        TQChunkStoreRelease(t_store);
        std::string t_name;
        std::vector<uint8_t> t_devmode;
        EXPECT_FALSE(TQWin32PrinterDecodeBlock(t_blob, t_size, t_name, t_devmode)) << t_case.what;
        free(t_blob);
    }
    // A damaged container.
    std::vector<uint8_t> t_block;
    ASSERT_TRUE(TQWin32PrinterEncodeBlock("P", t_whole.data(), t_whole.size(), t_block));
    // A single changed bit in the last byte must be enough for the block to be refused.
    t_block.back() ^= 1;
    std::string t_name;
    std::vector<uint8_t> t_devmode;
    EXPECT_FALSE(TQWin32PrinterDecodeBlock(t_block.data(), t_block.size(), t_name, t_devmode));
}

TEST(WindowsPrinterRanges, TheDialogGetsAtMostSixtyFourRangesAndTheRightChoice)
{
    // A count below zero is a code for a choice, zero stands for all pages, and a positive count
    // is the number of ranges.
    EXPECT_EQ(TQWin32RangeChoiceForCount(-2), TQWin32RangeChoice::kSelection);
    EXPECT_EQ(TQWin32RangeChoiceForCount(-1), TQWin32RangeChoice::kCurrentPage);
    EXPECT_EQ(TQWin32RangeChoiceForCount(0), TQWin32RangeChoice::kAllPages);
    EXPECT_EQ(TQWin32RangeChoiceForCount(3), TQWin32RangeChoice::kPageNumbers);
    std::vector<TQPrinterPageRange> t_ranges;
    for (int32_t i = 0; i < 70; i++)
        t_ranges.push_back({2 * i + 1, 2 * i + 1});
    TQPrinterPageRange t_table[kTQWin32DialogRangeLimit];
    // The six ranges over the limit are dropped, as the table has no room for them. The last one
    // kept has index 63 and starts at 2 * 63 + 1 = 127.
    EXPECT_EQ(TQWin32RangesToDialog(70, t_ranges.data(), t_table), 64u);
    EXPECT_EQ(t_table[63].first, 127);
    EXPECT_EQ(TQWin32RangesToDialog(2, t_ranges.data(), t_table), 2u);
    // The code for the current page must not be used as a length, so nothing is copied.
    EXPECT_EQ(TQWin32RangesToDialog(-1, t_ranges.data(), t_table), 0u);
}

TEST(WindowsPrinterRanges, AllPagesClearsTheOldRanges)
{
    EXPECT_EQ(TQWin32RangeCountForChoice(TQWin32RangeChoice::kAllPages), 0);
    // The choice of page numbers alone does not say how many ranges there are, so the count begins
    // at 0 here too.
    EXPECT_EQ(TQWin32RangeCountForChoice(TQWin32RangeChoice::kPageNumbers), 0);
    EXPECT_EQ(TQWin32RangeCountForChoice(TQWin32RangeChoice::kSelection), -2);
    EXPECT_EQ(TQWin32RangeCountForChoice(TQWin32RangeChoice::kCurrentPage), -1);
    EXPECT_TRUE(TQWin32DialogRangeIsUsable({1, 1}));
    // A range may begin at 0 as long as it ends at page 1 or later and does not run backwards.
    EXPECT_TRUE(TQWin32DialogRangeIsUsable({0, 3}));
    EXPECT_FALSE(TQWin32DialogRangeIsUsable({4, 3}));
    EXPECT_FALSE(TQWin32DialogRangeIsUsable({0, 0}));
}

TEST(WindowsPrinterDialogs, DevNamesPlacesTheNameAndTheFilePort)
{
    // "Drucker" (7): text of 14 characters after the four offsets.
    TQWin32DevNamesLayout t_layout = TQWin32DevNamesLayoutFor(7, true);
    // Offsets count 16-bit characters and the four offsets fill the first 4. The name and its
    // terminator take 8, so the port starts at 12; its five characters, as in "FILE:", end at the
    // terminator in 17, which also serves as the empty driver name. The size is in bytes: 18 * 2 =
    // 36.
    EXPECT_EQ(t_layout.device, 4);
    EXPECT_EQ(t_layout.output, 12);
    EXPECT_EQ(t_layout.driver, 17);
    EXPECT_EQ(t_layout.size, 36u);
    t_layout = TQWin32DevNamesLayoutFor(7, false);
    // Without a file port the output offset points at a terminator and so reads as an empty
    // string.
    EXPECT_EQ(t_layout.output, 17);
}

// A Windows pen style has no phase and begins with a dash, so the phase must be worked into the
// list. With 4 on, 2 off and phase 5 the dash is used up and 1 of the gap is left: a dash of 0,
// gap 1, dash 4, then the other 1 of the gap. Phases 11 and -1 both come to 5 modulo 6.
TEST(WindowsPrinterDashes, DashListsBecomePenStyles)
{
    struct Case
    {
        int16_t phase;
        std::vector<uint8_t> lengths;
        std::vector<uint32_t> style;
    };
    const Case t_cases[] = {
        {5, {4, 2}, {0, 1, 4, 1}},
        {0, {4, 2}, {4, 2}},
        // The phase is taken modulo the total, negative ones too.
        {11, {4, 2}, {0, 1, 4, 1}},
        {-1, {4, 2}, {0, 1, 4, 1}},
        {1, {4, 2}, {3, 2, 1}},
        // All-zero lists draw solid.
        {3, {0, 0}, {}},
        {0, {0}, {}},
    };
    for (const Case &t_case : t_cases)
    {
        uint32_t t_style[8] = {};
        uint32_t t_count = TQWin32DashesToPenStyle(t_case.phase, t_case.lengths.data(),
                                                   uint32_t(t_case.lengths.size()), t_style);
        // Just the returned count of entries is compared; for the solid cases it is 0, which makes
        // the list empty.
        EXPECT_EQ(std::vector<uint32_t>(t_style, t_style + t_count), t_case.style) << "phase " << t_case.phase;
    }
}
