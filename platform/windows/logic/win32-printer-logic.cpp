/*
 * Converts between printer settings in points and the DEVMODE bytes that Windows printer drivers
 * use, and packs those bytes with the printer's name into one block. TQWin32DevModeWholeSize has
 * to accept the bytes first, because the field reader and writer take no length. To change
 * settings, the fields are read, altered and written back, so the rest of the DEVMODE, the
 * driver's own data included, survives. The remaining functions are independent helpers for page
 * ranges, the DEVNAMES layout and pen dashes.
 */
#include "platform/windows/logic/win32-printer-logic.h"

#include "engine/runtime/chunk-store.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr uint32_t kTagDevMode = TQChunkStoreMakeTag("W32A");

// Puts the word together from single bytes, low byte first, so the offset needs no alignment: 34
// 12 in hex reads as 0x1234.
uint16_t ReadWord(const uint8_t *bytes, uint32_t offset)
{
    return uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

void WriteWord(uint8_t *bytes, uint32_t offset, uint16_t value)
{
    bytes[offset] = uint8_t(value);
    bytes[offset + 1] = uint8_t(value >> 8);
}

uint32_t ReadLong(const uint8_t *bytes, uint32_t offset)
{
    return uint32_t(ReadWord(bytes, offset)) | uint32_t(ReadWord(bytes, offset + 2)) << 16;
}

void WriteLong(uint8_t *bytes, uint32_t offset, uint32_t value)
{
    WriteWord(bytes, offset, uint16_t(value));
    WriteWord(bytes, offset + 2, uint16_t(value >> 16));
}

}  // namespace

int32_t TQWin32TenthsToPoints(int32_t tenths)
{
    // An inch is 254 tenths of a millimetre or 72 points; adding half the divisor rounds values
    // from zero up to the nearest. A4's 2100 by 2970 becomes 595 by 842.
    return (tenths * 72 + 127) / 254;
}

int32_t TQWin32PointsToTenths(int32_t points)
{
    return (points * 254 + 36) / 72;
}

int32_t TQWin32PointsToThousandths(int32_t points)
{
    // The same rounding with thousandths of an inch: 36 points give 500, and 500 converts back to
    // 36.
    return (points * 1000 + 36) / 72;
}

int32_t TQWin32ThousandthsToPoints(int32_t thousandths)
{
    return (thousandths * 72 + 500) / 1000;
}

uint32_t TQWin32DevModeWholeSize(const uint8_t *bytes, size_t length)
{
    // The length is checked before any word is read, as the size words themselves lie in these
    // bytes.
    if (bytes == nullptr || length < kTQWin32DevModeSize)
        return 0;
    uint32_t t_size = ReadWord(bytes, kTQWin32DevModeOffsetSize);
    uint32_t t_whole = t_size + ReadWord(bytes, kTQWin32DevModeOffsetDriverExtra);
    // The size and driver data the block declares must fill the length exactly; a block cut short
    // or with bytes left over is refused with 0.
    if (t_size < kTQWin32DevModeSize || t_whole != length)
        return 0;
    return t_whole;
}

// The values are read whether or not their bits in fields are set, so a user of the result has to
// test the bit before trusting a value. The casts restore the sign: 0xFFFF reads as -1.
TQWin32DevModeFields TQWin32DevModeReadFields(const uint8_t *bytes)
{
    TQWin32DevModeFields t_fields;
    t_fields.fields = ReadLong(bytes, kTQWin32DevModeOffsetFields);
    t_fields.orientation = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetOrientation));
    t_fields.paper_size = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetPaperSize));
    t_fields.paper_length = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetPaperLength));
    t_fields.paper_width = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetPaperWidth));
    t_fields.scale = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetScale));
    t_fields.copies = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetCopies));
    t_fields.color = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetColor));
    t_fields.duplex = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetDuplex));
    t_fields.collate = int16_t(ReadWord(bytes, kTQWin32DevModeOffsetCollate));
    return t_fields;
}

void TQWin32DevModeWriteFields(uint8_t *bytes, const TQWin32DevModeFields &fields)
{
    WriteLong(bytes, kTQWin32DevModeOffsetFields, fields.fields);
    WriteWord(bytes, kTQWin32DevModeOffsetOrientation, uint16_t(fields.orientation));
    WriteWord(bytes, kTQWin32DevModeOffsetPaperSize, uint16_t(fields.paper_size));
    WriteWord(bytes, kTQWin32DevModeOffsetPaperLength, uint16_t(fields.paper_length));
    WriteWord(bytes, kTQWin32DevModeOffsetPaperWidth, uint16_t(fields.paper_width));
    WriteWord(bytes, kTQWin32DevModeOffsetScale, uint16_t(fields.scale));
    WriteWord(bytes, kTQWin32DevModeOffsetCopies, uint16_t(fields.copies));
    WriteWord(bytes, kTQWin32DevModeOffsetColor, uint16_t(fields.color));
    WriteWord(bytes, kTQWin32DevModeOffsetDuplex, uint16_t(fields.duplex));
    WriteWord(bytes, kTQWin32DevModeOffsetCollate, uint16_t(fields.collate));
}

bool TQWin32FindPaper(const TQWin32PaperList &papers, int32_t width, int32_t height, uint16_t &r_id)
{
    // Sizes are compared in whole points, because settings hold no finer unit: 595 by 842 finds a
    // paper of 2100 by 2970 tenths. The first match wins, a turned paper does not match, and the
    // loop stops at the shortest of the three lists. Without a match r_id keeps its value.
    for (size_t i = 0; i < papers.ids.size() && i < papers.widths.size() && i < papers.heights.size(); i++)
        if (TQWin32TenthsToPoints(papers.widths[i]) == width && TQWin32TenthsToPoints(papers.heights[i]) == height)
        {
            r_id = papers.ids[i];
            return true;
        }
    return false;
}

bool TQWin32FindPaperSize(const TQWin32PaperList &papers, int16_t id, int32_t &r_width, int32_t &r_height)
{
    for (size_t i = 0; i < papers.ids.size() && i < papers.widths.size() && i < papers.heights.size(); i++)
        if (papers.ids[i] == uint16_t(id))
        {
            r_width = papers.widths[i];
            r_height = papers.heights[i];
            return true;
        }
    return false;
}

TQWin32PrinterSettings TQWin32SettingsFromDevMode(const TQWin32DevModeFields &devmode, const TQWin32PaperList &papers)
{
    TQWin32PrinterSettings t_settings;
    int32_t t_width = devmode.paper_width, t_length = devmode.paper_length;
    // A paper id in the list overrides the explicit size. For an unknown id the lookup leaves both
    // values alone, so the DEVMODE's own width and length still apply.
    if ((devmode.fields & kTQWin32DevModePaperSize) != 0 && devmode.paper_size != 0)
        (void)TQWin32FindPaperSize(papers, devmode.paper_size, t_width, t_length);
    t_settings.width = TQWin32TenthsToPoints(t_width);
    t_settings.height = TQWin32TenthsToPoints(t_length);
    if (t_settings.width == 0 && t_settings.height == 0)
    {
        // With no size given at all, US Letter is assumed: 8.5 by 11 inches at 72 points each.
        t_settings.width = 612;
        t_settings.height = 792;
    }
    // Portrait is 1.
    t_settings.orientation =
        (devmode.fields & kTQWin32DevModeOrientation) == 0 || devmode.orientation == 1 ? 0 : 2;
    t_settings.scale = (devmode.fields & kTQWin32DevModeScale) != 0 ? devmode.scale / 100.0 : 1.0;
    t_settings.copies = (devmode.fields & kTQWin32DevModeCopies) != 0 ? devmode.copies : 1;
    // Colour is 2.
    t_settings.color = (devmode.fields & kTQWin32DevModeColor) == 0 || devmode.color == 2;
    t_settings.duplex = 0;
    // Simplex 1, horizontal (short edge) 3, vertical 2.
    if ((devmode.fields & kTQWin32DevModeDuplex) != 0)
        t_settings.duplex = devmode.duplex == 1 ? 0 : devmode.duplex == 3 ? 1 : 2;
    t_settings.collate = (devmode.fields & kTQWin32DevModeCollate) == 0 || devmode.collate == 1;
    return t_settings;
}

void TQWin32SettingsToDevMode(const TQWin32PrinterSettings &settings, const TQWin32PaperList &papers,
                              TQWin32DevModeFields &x_devmode)
{
    uint16_t t_id = 0;
    if (TQWin32FindPaper(papers, settings.width, settings.height, t_id))
    {
        x_devmode.paper_size = int16_t(t_id);
        x_devmode.fields |= kTQWin32DevModePaperSize;
        // A listed paper is named by its id alone; leaving the length and width bits set would
        // announce a second, possibly different size.
        x_devmode.fields &= ~uint32_t(kTQWin32DevModePaperLength | kTQWin32DevModePaperWidth);
    }
    else
    {
        // Id 0 marks a custom size: TQWin32SettingsFromDevMode skips the paper lookup for it and
        // takes the width and length.
        x_devmode.paper_size = 0;
        x_devmode.paper_width = int16_t(TQWin32PointsToTenths(settings.width));
        x_devmode.paper_length = int16_t(TQWin32PointsToTenths(settings.height));
        x_devmode.fields |= kTQWin32DevModePaperSize | kTQWin32DevModePaperWidth | kTQWin32DevModePaperLength;
    }
    // Four orientations shrink to two here, so 1 reads back as 0, and 3 as 2.
    x_devmode.orientation = settings.orientation == 0 || settings.orientation == 1 ? 1 : 2;
    x_devmode.scale = int16_t(std::floor(settings.scale * 100));
    x_devmode.copies = int16_t(settings.copies);
    // The inverse of the reading side: 0 to 1, 1 to 3, anything else to 2. Colour is not written,
    // so x_devmode keeps its own value and bit.
    x_devmode.duplex = settings.duplex == 0 ? 1 : settings.duplex == 1 ? 3 : 2;
    x_devmode.collate = settings.collate ? 1 : 0;
    x_devmode.fields |= kTQWin32DevModeOrientation | kTQWin32DevModeScale | kTQWin32DevModeCopies |
                        kTQWin32DevModeDuplex | kTQWin32DevModeCollate;
}

TQRectangle TQWin32DeviceRectangle(int32_t offset_x, int32_t offset_y, int32_t width, int32_t height, int32_t dpi_x,
                                   int32_t dpi_y, int32_t scale)
{
    if (scale == 0)
        scale = 100;
    // The factor 7200 below is 72 points times 100 percent. At 600 dpi and scale 100, 4800 dots
    // give 4800 * 7200 / 60000 = 576 points; at scale 50 they give 1152. The 64-bit products keep
    // large device sizes from overflowing before the division, and a zero resolution gives an
    // empty rectangle.
    int64_t t_x_divisor = int64_t(dpi_x) * scale, t_y_divisor = int64_t(dpi_y) * scale;
    if (t_x_divisor == 0 || t_y_divisor == 0)
        return {0, 0, 0, 0};
    return {int16_t(int64_t(offset_x) * 7200 / t_x_divisor), int16_t(int64_t(offset_y) * 7200 / t_y_divisor),
            uint16_t(int64_t(width) * 7200 / t_x_divisor), uint16_t(int64_t(height) * 7200 / t_y_divisor)};
}

bool TQWin32PrinterEncodeBlock(const std::string &name, const uint8_t *devmode, size_t devmode_length,
                               std::vector<uint8_t> &r_block)
{
    r_block.clear();
    // Having no printer to record is a success with an empty block, so callers tell it from a
    // failure by the return value.
    if (name.empty() || devmode == nullptr || devmode_length == 0)
        return true;
    TQChunkStore t_store;
    TQChunkStoreInit(t_store);
    uint8_t *t_blob = nullptr;
    uint32_t t_size = 0;
    // Added last, the DEVMODE comes first in the bytes.
    bool t_ok = TQChunkStoreSet(t_store, kTQChunkStoreTagPrinterName, name.data(), uint32_t(name.size())) &&
                TQChunkStoreSet(t_store, kTagDevMode, devmode, uint32_t(devmode_length)) &&
                TQChunkStoreWrite(t_store, t_blob, t_size);
    TQChunkStoreRelease(t_store);
    if (t_ok)
        r_block.assign(t_blob, t_blob + t_size);
    // Reached on success and failure alike; free accepts the null left when the store never wrote
    // a blob.
    free(t_blob);
    return t_ok;
}

bool TQWin32PrinterDecodeBlock(const uint8_t *block, size_t length, std::string &r_name,
                               std::vector<uint8_t> &r_devmode)
{
    if (block == nullptr || length > 0xFFFFFFFFu)
        return false;
    TQChunkStore t_store;
    TQChunkStoreInit(t_store);
    const uint8_t *t_name = nullptr, *t_devmode = nullptr;
    uint32_t t_name_length = 0, t_devmode_length = 0;
    // Each step relies on the one before, so the chain stops at the first failure. An empty name
    // or a DEVMODE whose declared size disagrees with its length refuses the whole block.
    bool t_ok = TQChunkStoreRead(t_store, block, uint32_t(length)) &&
                TQChunkStoreGet(t_store, kTQChunkStoreTagPrinterName, t_name, t_name_length) && t_name_length > 0 &&
                TQChunkStoreGet(t_store, kTagDevMode, t_devmode, t_devmode_length) &&
                TQWin32DevModeWholeSize(t_devmode, t_devmode_length) != 0;
    if (t_ok)
    {
        // Copied before the store is released, since its pointers may not outlive it. On failure
        // both outputs keep their old contents.
        r_name.assign(reinterpret_cast<const char *>(t_name), t_name_length);
        r_devmode.assign(t_devmode, t_devmode + t_devmode_length);
    }
    TQChunkStoreRelease(t_store);
    return t_ok;
}

TQWin32RangeChoice TQWin32RangeChoiceForCount(int32_t count)
{
    switch (count)
    {
    case -2:
        return TQWin32RangeChoice::kSelection;
    case -1:
        return TQWin32RangeChoice::kCurrentPage;
    case 0:
        return TQWin32RangeChoice::kAllPages;
    default:
        // A positive count is the number of page ranges.
        return TQWin32RangeChoice::kPageNumbers;
    }
}

uint32_t TQWin32RangesToDialog(int32_t count, const TQPrinterPageRange *ranges,
                               TQPrinterPageRange (&r_table)[kTQWin32DialogRangeLimit])
{
    if (count <= 0 || ranges == nullptr)
        return 0;
    // Ranges beyond the table's limit are dropped, and entries past the returned count are left as
    // they were.
    uint32_t t_placed = uint32_t(count) < kTQWin32DialogRangeLimit ? uint32_t(count) : kTQWin32DialogRangeLimit;
    for (uint32_t i = 0; i < t_placed; i++)
        r_table[i] = ranges[i];
    return t_placed;
}

bool TQWin32DialogRangeIsUsable(const TQPrinterPageRange &range)
{
    return range.first <= range.last && range.last >= 1;
}

int32_t TQWin32RangeCountForChoice(TQWin32RangeChoice choice)
{
    switch (choice)
    {
    case TQWin32RangeChoice::kSelection:
        return -2;
    case TQWin32RangeChoice::kCurrentPage:
        return -1;
    default:
        // Page numbers also end up here, so their count has to come from the ranges themselves.
        return 0;
    }
}

TQWin32DevNamesLayout TQWin32DevNamesLayoutFor(uint32_t name_length, bool to_file)
{
    // The name, a NUL, "FILE:" and a NUL after four 16-bit offsets.
    uint32_t t_text = name_length + 7;
    TQWin32DevNamesLayout t_layout;
    t_layout.device = 4;
    // Offsets count 16-bit characters, the size bytes. For a name of 5 characters, the name starts
    // at 4, "FILE:" at 10 and the last NUL is at 15, 32 bytes in all. The driver, and the output
    // when not printing to a file, point at that NUL and so are empty strings.
    t_layout.driver = uint16_t(t_text + 3);
    t_layout.output = uint16_t(to_file ? t_text - 2 : t_text + 3);
    t_layout.size = (t_text + 4) * 2;
    return t_layout;
}

uint32_t TQWin32DashesToPenStyle(int16_t phase, const uint8_t *lengths, uint32_t count, uint32_t *r_style)
{
    uint32_t t_total = 0;
    for (uint32_t i = 0; i < count; i++)
        t_total += lengths[i];
    // An empty or all-zero pattern would divide by zero in the remainder below.
    if (t_total == 0)
        return 0;
    int32_t t_rest = phase % int32_t(t_total);
    // The remainder keeps the sign of the phase, so -1 in a pattern of 6 becomes 5.
    if (t_rest < 0)
        t_rest += int32_t(t_total);
    uint32_t k = 0;
    bool t_on = true;
    while (t_rest >= lengths[k])
    {
        t_rest -= lengths[k];
        k = (k + 1) % count;
        t_on = !t_on;
    }
    uint32_t t_count = 0;
    // A style begins with a dash, so a phase inside a gap needs a dash of length 0 first. Lengths
    // 4 and 2 with phase 5 give 0, 1, 4, 1: the rest of the gap, the full dash, then the part of
    // the gap already passed. The caller's array needs room for count + 2 entries.
    if (!t_on)
        r_style[t_count++] = 0;
    r_style[t_count++] = uint32_t(lengths[k] - t_rest);
    for (uint32_t i = 1; i < count; i++)
        r_style[t_count++] = lengths[(k + i) % count];
    if (t_rest > 0)
        r_style[t_count++] = uint32_t(t_rest);
    return t_count;
}
