// The arithmetic of the Windows printer, apart from the spooler: paper and
// dialog units, the printer's DEVMODE fields read and written as bytes, the
// generic settings to and from them, the stored settings block, page ranges
// to and from the print dialog, the DEVNAMES layout and dash lists as GDI
// pen styles.
#pragma once

#include "engine/runtime/printer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Tenths of a millimetre (the driver's paper sizes) and points.
int32_t TQWin32TenthsToPoints(int32_t tenths);
int32_t TQWin32PointsToTenths(int32_t points);
// Thousandths of an inch (the page-setup dialog's units) and points.
int32_t TQWin32PointsToThousandths(int32_t points);
int32_t TQWin32ThousandthsToPoints(int32_t thousandths);

// The fixed part of a DEVMODEW, before the driver's own bytes.
constexpr uint32_t kTQWin32DevModeSize = 220;

// DEVMODEW byte offsets of the fields the printer reads and writes.
enum : uint32_t
{
    kTQWin32DevModeOffsetSize = 68,
    kTQWin32DevModeOffsetDriverExtra = 70,
    kTQWin32DevModeOffsetFields = 72,
    kTQWin32DevModeOffsetOrientation = 76,
    kTQWin32DevModeOffsetPaperSize = 78,
    kTQWin32DevModeOffsetPaperLength = 80,
    kTQWin32DevModeOffsetPaperWidth = 82,
    kTQWin32DevModeOffsetScale = 84,
    kTQWin32DevModeOffsetCopies = 86,
    kTQWin32DevModeOffsetColor = 92,
    kTQWin32DevModeOffsetDuplex = 94,
    kTQWin32DevModeOffsetCollate = 100,
};

// The dmFields bits of those fields.
enum : uint32_t
{
    kTQWin32DevModeOrientation = 0x1,
    kTQWin32DevModePaperSize = 0x2,
    kTQWin32DevModePaperLength = 0x4,
    kTQWin32DevModePaperWidth = 0x8,
    kTQWin32DevModeScale = 0x10,
    kTQWin32DevModeCopies = 0x100,
    kTQWin32DevModeColor = 0x800,
    kTQWin32DevModeDuplex = 0x1000,
    kTQWin32DevModeCollate = 0x8000,
};

struct TQWin32DevModeFields
{
    uint32_t fields;
    int16_t orientation;
    int16_t paper_size;
    int16_t paper_length;
    int16_t paper_width;
    int16_t scale;
    int16_t copies;
    int16_t color;
    int16_t duplex;
    int16_t collate;
};

// The block's own length, dmSize plus dmDriverExtra; 0 for a block shorter
// than the fixed part or whose declared sizes do not add up to its length.
uint32_t TQWin32DevModeWholeSize(const uint8_t *bytes, size_t length);
// The fields of a whole block (TQWin32DevModeWholeSize not 0).
TQWin32DevModeFields TQWin32DevModeReadFields(const uint8_t *bytes);
void TQWin32DevModeWriteFields(uint8_t *bytes, const TQWin32DevModeFields &fields);

// The generic settings a DEVMODE gives, and those a DEVMODE takes.
struct TQWin32PrinterSettings
{
    int32_t width;
    int32_t height;
    int32_t orientation;
    double scale;
    int32_t copies;
    bool color;
    int32_t duplex;
    bool collate;
};

// The driver's paper list: ids and sizes in tenths of a millimetre.
struct TQWin32PaperList
{
    std::vector<uint16_t> ids;
    std::vector<int32_t> widths;
    std::vector<int32_t> heights;
};

// The first paper whose size in points is the page's; false when none is.
bool TQWin32FindPaper(const TQWin32PaperList &papers, int32_t width, int32_t height, uint16_t &r_id);
// The size of the paper with the id; false when the list lacks it.
bool TQWin32FindPaperSize(const TQWin32PaperList &papers, int16_t id, int32_t &r_width, int32_t &r_height);

// Paper sizes come from the list when the DEVMODE names a listed paper.
TQWin32PrinterSettings TQWin32SettingsFromDevMode(const TQWin32DevModeFields &devmode, const TQWin32PaperList &papers);
// Colour is never written: it stays the driver's.
void TQWin32SettingsToDevMode(const TQWin32PrinterSettings &settings, const TQWin32PaperList &papers,
                              TQWin32DevModeFields &x_devmode);

// The printable area in points from the device's offsets, resolution and
// scale (0 reads as 100); all zero for a zero divisor.
TQRectangle TQWin32DeviceRectangle(int32_t offset_x, int32_t offset_y, int32_t width, int32_t height, int32_t dpi_x,
                                   int32_t dpi_y, int32_t scale);

// The stored settings block: the printer's name in native characters and its
// DEVMODE. Empty for an empty name or no DEVMODE; false when out of memory.
[[nodiscard]] bool TQWin32PrinterEncodeBlock(const std::string &name, const uint8_t *devmode, size_t devmode_length,
                                             std::vector<uint8_t> &r_block);
// False for a block that is no whole container, lacks either entry, or whose
// DEVMODE is not whole (shorter than the fixed part, or with sizes that do
// not add up to its length): such bytes never reach the driver.
[[nodiscard]] bool TQWin32PrinterDecodeBlock(const uint8_t *block, size_t length, std::string &r_name,
                                             std::vector<uint8_t> &r_devmode);

// The print dialog's page-range choice.
enum class TQWin32RangeChoice
{
    kAllPages,
    kPageNumbers,
    kSelection,
    kCurrentPage,
};

constexpr uint32_t kTQWin32DialogRangeLimit = 64;

// The choice the dialog opens with for the printer's range count, and the
// ranges it is given (at most the limit; none unless the count is positive).
TQWin32RangeChoice TQWin32RangeChoiceForCount(int32_t count);
uint32_t TQWin32RangesToDialog(int32_t count, const TQPrinterPageRange *ranges,
                               TQPrinterPageRange (&r_table)[kTQWin32DialogRangeLimit]);
// The ranges of a page-number choice a job can use: first not above last,
// last at least 1.
bool TQWin32DialogRangeIsUsable(const TQPrinterPageRange &range);
// The range count a choice gives before the chosen ranges are merged in: -2
// selection, -1 current page, 0 otherwise (all pages clears the old ranges).
int32_t TQWin32RangeCountForChoice(TQWin32RangeChoice choice);

// The DEVNAMES block: offsets in characters from its start, and its size in
// bytes, for a printer name of the length and the file port or not.
struct TQWin32DevNamesLayout
{
    uint16_t device;
    uint16_t driver;
    uint16_t output;
    uint32_t size;
};
TQWin32DevNamesLayout TQWin32DevNamesLayoutFor(uint32_t name_length, bool to_file);

// A dash list as a GDI user pen style: the pattern starting where the phase
// (reduced modulo the list's total) falls, a leading zero dash when that is
// in a gap. At most count + 2 entries; 0, a solid line, when the lengths are
// all 0.
uint32_t TQWin32DashesToPenStyle(int16_t phase, const uint8_t *lengths, uint32_t count, uint32_t *r_style);
