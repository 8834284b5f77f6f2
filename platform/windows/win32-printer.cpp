/*
 * Keeps a printer's name and its DEVMODE block in step with the engine's page and job settings,
 * runs the system's print and page setup dialogs on them, and opens the device context that a
 * print job draws on. Settings come in through importDevMode, which spreads a DEVMODE over the
 * engine's fields, and go out through exportDevMode, which writes those fields back and has the
 * driver merge them. The dialogs sit between the two: makeDialogHandles exports into global blocks
 * and applyDialogHandles imports what the dialog left there. The printer owns the device context,
 * and a job's device borrows it between createDevice and releaseDevice. A settings import during
 * that time marks the context for deletion after the job instead of deleting it at once.
 */
#if defined(_WIN32)

#include "platform/windows/win32-printer.h"

#include "engine/exec/printing.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/runtime/file-services.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "platform/windows/logic/win32-printer-logic.h"
#include "platform/windows/win32-print-job.h"
#include "platform/windows/windows-version.h"

#include <commdlg.h>
#include <winspool.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

// The logic header has its own constants for the layout of DEVMODEW and for its dmFields bits.
// These checks stop the build if one of them differs from the system header, since a wrong offset
// would read or write a neighbouring field with no other sign.
static_assert(sizeof(DEVMODEW) == kTQWin32DevModeSize, "DEVMODEW's fixed part");
static_assert(offsetof(DEVMODEW, dmSize) == kTQWin32DevModeOffsetSize, "dmSize");
static_assert(offsetof(DEVMODEW, dmDriverExtra) == kTQWin32DevModeOffsetDriverExtra, "dmDriverExtra");
static_assert(offsetof(DEVMODEW, dmFields) == kTQWin32DevModeOffsetFields, "dmFields");
static_assert(offsetof(DEVMODEW, dmOrientation) == kTQWin32DevModeOffsetOrientation, "dmOrientation");
static_assert(offsetof(DEVMODEW, dmPaperSize) == kTQWin32DevModeOffsetPaperSize, "dmPaperSize");
static_assert(offsetof(DEVMODEW, dmPaperLength) == kTQWin32DevModeOffsetPaperLength, "dmPaperLength");
static_assert(offsetof(DEVMODEW, dmPaperWidth) == kTQWin32DevModeOffsetPaperWidth, "dmPaperWidth");
static_assert(offsetof(DEVMODEW, dmScale) == kTQWin32DevModeOffsetScale, "dmScale");
static_assert(offsetof(DEVMODEW, dmCopies) == kTQWin32DevModeOffsetCopies, "dmCopies");
static_assert(offsetof(DEVMODEW, dmColor) == kTQWin32DevModeOffsetColor, "dmColor");
static_assert(offsetof(DEVMODEW, dmDuplex) == kTQWin32DevModeOffsetDuplex, "dmDuplex");
static_assert(offsetof(DEVMODEW, dmCollate) == kTQWin32DevModeOffsetCollate, "dmCollate");
static_assert(DM_ORIENTATION == kTQWin32DevModeOrientation && DM_PAPERSIZE == kTQWin32DevModePaperSize &&
                  DM_PAPERLENGTH == kTQWin32DevModePaperLength && DM_PAPERWIDTH == kTQWin32DevModePaperWidth &&
                  DM_SCALE == kTQWin32DevModeScale && DM_COPIES == kTQWin32DevModeCopies &&
                  DM_COLOR == kTQWin32DevModeColor && DM_DUPLEX == kTQWin32DevModeDuplex &&
                  DM_COLLATE == kTQWin32DevModeCollate,
              "dmFields bits");

namespace
{

// Gives an empty string for null or for a failed conversion, so a caller cannot tell these from an
// empty text.
std::wstring WideFromString(TQStringRef string)
{
    unichar_t *t_units = nullptr;
    uindex_t t_count = 0;
    std::wstring t_wide;
    if (string != nullptr && TQStringConvertToUnicode(string, t_units, t_count))
        t_wide.assign(reinterpret_cast<const wchar_t *>(t_units), t_count);
    // Stands outside the test so that the buffer is freed on both paths; after a failure the
    // pointer may still be null, which free accepts.
    free(t_units);
    return t_wide;
}

// The caller owns the returned reference and must release it; null means the string could not be
// made.
TQStringRef StringFromWide(const std::wstring &wide)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(wide.data()), uindex_t(wide.size()), t_string))
        return nullptr;
    return t_string;
}

// Null and bytes that cannot be made into a string both come back empty, which resetSettings takes
// as having no printer to open.
std::wstring WideFromUtf8(const char *text)
{
    TQStringRef t_string = nullptr;
    if (text == nullptr ||
        !TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text), uindex_t(strlen(text)),
                                 kTQStringEncodingUTF8, false, t_string))
        return std::wstring();
    std::wstring t_wide = WideFromString(t_string);
    TQValueRelease(t_string);
    return t_wide;
}

std::string Utf8FromWide(const std::wstring &wide)
{
    TQStringRef t_string = StringFromWide(wide);
    char *t_text = nullptr;
    std::string t_utf8;
    if (t_string != nullptr && TQStringConvertToUTF8String(t_string, t_text))
        t_utf8 = t_text;
    // t_utf8 holds its own copy by now, so the converted buffer can go; it is still null if either
    // step failed.
    free(t_text);
    if (t_string != nullptr)
        TQValueRelease(t_string);
    return t_utf8;
}

// The native 8-bit form of the stored block's name.
std::string NativeFromWide(const std::wstring &wide)
{
    TQStringRef t_string = StringFromWide(wide);
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    std::string t_native;
    if (t_string != nullptr && TQStringConvertToNative(t_string, t_chars, t_count))
        t_native.assign(reinterpret_cast<const char *>(t_chars), t_count);
    free(t_chars);
    if (t_string != nullptr)
        TQValueRelease(t_string);
    return t_native;
}

// Undoes NativeFromWide when a stored block is read. A character that the native encoding lacks
// does not survive the round trip, so a name containing one may not come back as it was.
std::wstring WideFromNative(const std::string &native)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(native.data()), uindex_t(native.size()),
                                       t_string))
        return std::wstring();
    std::wstring t_wide = WideFromString(t_string);
    TQValueRelease(t_string);
    return t_wide;
}

// Views the bytes as a DEVMODEW without copying, so the pointer lasts as long as the vector is
// neither resized nor moved from. A vector shorter than the fixed part gives null, which the
// system calls here take as the driver's defaults.
const DEVMODEW *AsDevMode(const std::vector<uint8_t> &devmode)
{
    return devmode.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW *>(devmode.data()) : nullptr;
}

// The printer's papers: ids and sizes in tenths of a millimetre.
TQWin32PaperList GetPapers(const std::wstring &name, const std::vector<uint8_t> &devmode)
{
    TQWin32PaperList t_papers;
    const DEVMODEW *t_devmode = AsDevMode(devmode);
    // With no output buffer DeviceCapabilitiesW returns the number of entries, or -1 on failure.
    // The ids and the sizes are asked for separately and belong together by index, so differing
    // counts make both useless and the list stays empty.
    int t_count = DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERS, nullptr, t_devmode);
    int t_sizes = DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERSIZE, nullptr, t_devmode);
    if (t_count <= 0 || t_sizes != t_count)
        return t_papers;
    std::vector<WORD> t_ids(static_cast<size_t>(t_count));
    std::vector<POINT> t_points(static_cast<size_t>(t_count));
    // The counts are compared again on the filling calls, so a list that failed or changed size
    // between the calls is dropped instead of being half used.
    if (DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(t_ids.data()), t_devmode) !=
            t_count ||
        DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(t_points.data()),
                            t_devmode) != t_count)
        return t_papers;
    for (int i = 0; i < t_count; i++)
    {
        // The three lists run in parallel: for A4 the same index holds id 9, width 2100 and height
        // 2970.
        t_papers.ids.push_back(t_ids[size_t(i)]);
        t_papers.widths.push_back(t_points[size_t(i)].x);
        t_papers.heights.push_back(t_points[size_t(i)].y);
    }
    return t_papers;
}

// Builds a bit set: 1 for collation, 2 for several copies, 4 for colour, 8 for duplex. A colour
// printer that collates but reports one copy and no duplex gives 1 + 4 = 5.
uint32_t GetFeatures(const std::wstring &name, const std::vector<uint8_t> &devmode)
{
    const DEVMODEW *t_devmode = AsDevMode(devmode);
    uint32_t t_features = 0;
    if (DeviceCapabilitiesW(name.c_str(), nullptr, DC_COLLATE, nullptr, t_devmode) > 0)
        t_features |= 1;
    // The maximum copy count, compared unsigned.
    if (uint32_t(DeviceCapabilitiesW(name.c_str(), nullptr, DC_COPIES, nullptr, t_devmode)) > 1)
        t_features |= 2;
    if (DeviceCapabilitiesW(name.c_str(), nullptr, DC_COLORDEVICE, nullptr, t_devmode) > 0)
        t_features |= 4;
    if (DeviceCapabilitiesW(name.c_str(), nullptr, DC_DUPLEX, nullptr, t_devmode) > 0)
        t_features |= 8;
    return t_features;
}

TQRectangle GetDeviceRect(const std::wstring &name, const std::vector<uint8_t> &devmode)
{
    const DEVMODEW *t_devmode = AsDevMode(devmode);
    // An information context answers GetDeviceCaps without being able to draw, which costs less
    // than a full device context. If it cannot be made, the rectangle is empty.
    HDC t_ic = CreateICW(nullptr, name.c_str(), nullptr, t_devmode);
    if (t_ic == nullptr)
        return {0, 0, 0, 0};
    // dmScale is a percentage, so 100 stands for unscaled output when there is no usable DEVMODE.
    int32_t t_scale = t_devmode != nullptr ? t_devmode->dmScale : 100;
    TQRectangle t_rect = TQWin32DeviceRectangle(
        GetDeviceCaps(t_ic, PHYSICALOFFSETX), GetDeviceCaps(t_ic, PHYSICALOFFSETY), GetDeviceCaps(t_ic, HORZRES),
        GetDeviceCaps(t_ic, VERTRES), GetDeviceCaps(t_ic, LOGPIXELSX), GetDeviceCaps(t_ic, LOGPIXELSY), t_scale);
    DeleteDC(t_ic);
    return t_rect;
}

// A DEVMODE held in a movable block, copied out whole.
bool CopyDevModeFromGlobal(HGLOBAL block, std::vector<uint8_t> &r_devmode)
{
    const DEVMODEW *t_devmode = static_cast<const DEVMODEW *>(GlobalLock(block));
    if (t_devmode == nullptr)
        return false;
    // A DEVMODE is its public part followed by the driver's private bytes: a dmSize of 220 with a
    // dmDriverExtra of 1000 makes 1220 bytes. The block must really be that long, or the copy
    // would run past its end.
    size_t t_size = size_t(t_devmode->dmSize) + t_devmode->dmDriverExtra;
    bool t_ok = t_devmode->dmSize >= sizeof(DEVMODEW) && GlobalSize(block) >= t_size;
    if (t_ok)
        r_devmode.assign(reinterpret_cast<const uint8_t *>(t_devmode),
                         reinterpret_cast<const uint8_t *>(t_devmode) + t_size);
    GlobalUnlock(block);
    return t_ok;
}

// The engine's path in the system's form.
std::wstring NativePath(const char *path)
{
    TQStringRef t_path = nullptr, t_native = nullptr;
    std::wstring t_wide;
    if (path != nullptr && *path != '\0' &&
        TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(path), uindex_t(strlen(path)),
                                kTQStringEncodingUTF8, false, t_path) &&
        TQSystemPathToNative(t_path, t_native))
        t_wide = WideFromString(t_native);
    if (t_path != nullptr)
        TQValueRelease(t_path);
    if (t_native != nullptr)
        TQValueRelease(t_native);
    return t_wide;
}

HWND OwnerWindow(TQWindowId owner)
{
    return reinterpret_cast<HWND>(owner);
}

}  // namespace

// Returns an empty name when there is no default printer. Callers test for that before they open
// anything.
std::wstring TQWin32PrinterGetDefaultName()
{
    if (TQWin32VersionWord() >= 0x50000)
    {
        DWORD t_length = 0;
        // The first call has no buffer and serves only to fetch the length; its failure is
        // expected, so the return value is not looked at.
        GetDefaultPrinterW(nullptr, &t_length);
        if (t_length == 0)
            return std::wstring();
        std::wstring t_name(t_length, L'\0');
        if (!GetDefaultPrinterW(&t_name[0], &t_length) || t_length == 0)
            return std::wstring();
        // The count includes the terminating NUL.
        t_name.resize(t_length - 1);
        return t_name;
    }
    wchar_t t_buffer[256];
    // The older way reads the default printer from the profile, where the entry has the form
    // name,driver,port. The fallback of bare commas makes a missing entry yield an empty name,
    // just as an entry that starts with a comma does.
    GetProfileStringW(L"windows", L"device", L",,,", t_buffer, 256);
    std::wstring t_entry(t_buffer);
    size_t t_comma = t_entry.find(L',');
    return t_comma == std::wstring::npos ? std::wstring() : t_entry.substr(0, t_comma);
}

// Asks the driver for a complete DEVMODE, starting from the given one if there is one and
// otherwise from the printer's defaults. r_devmode is touched only on success, so the caller's
// earlier block survives a failure.
bool TQWin32PrinterCreateDevMode(const std::wstring &name, const std::vector<uint8_t> *given,
                                 std::vector<uint8_t> &r_devmode)
{
    HANDLE t_printer = nullptr;
    PRINTER_DEFAULTSW t_defaults = {nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &t_printer, &t_defaults))
        return false;
    bool t_ok = false;
    // With mode 0 the driver returns the number of bytes its DEVMODE needs, private part included;
    // a negative value is an error. A size below the fixed part is refused because the fields are
    // later read at fixed offsets.
    LONG t_size = DocumentPropertiesW(nullptr, t_printer, const_cast<LPWSTR>(name.c_str()), nullptr, nullptr, 0);
    if (t_size >= LONG(sizeof(DEVMODEW)))
    {
        // Some drivers write past the size they ask for.
        std::vector<uint8_t> t_block(size_t(t_size) + 1024, 0);
        DEVMODEW *t_input = nullptr;
        std::vector<uint8_t> t_copy;
        // A given block that fails the size check is left out, not treated as an error: the call
        // then succeeds with the printer's defaults. The copy is needed because the driver takes a
        // pointer it could write through.
        if (given != nullptr && TQWin32DevModeWholeSize(given->data(), given->size()) != 0)
        {
            t_copy = *given;
            t_input = reinterpret_cast<DEVMODEW *>(t_copy.data());
        }
        // With DM_IN_BUFFER the driver merges the given settings into its own and puts the result
        // in the output block, so what comes back fits the driver installed now, even if the input
        // was stored under another one.
        LONG t_result = DocumentPropertiesW(nullptr, t_printer, const_cast<LPWSTR>(name.c_str()),
                                            reinterpret_cast<DEVMODEW *>(t_block.data()), t_input,
                                            t_input != nullptr ? DM_IN_BUFFER | DM_OUT_BUFFER : DM_OUT_BUFFER);
        DEVMODEW *t_out = reinterpret_cast<DEVMODEW *>(t_block.data());
        size_t t_whole = size_t(t_out->dmSize) + t_out->dmDriverExtra;
        if (t_result == IDOK && t_out->dmSize >= sizeof(DEVMODEW) && t_whole <= t_block.size())
        {
            // A driver that does not report a paper size gets an explicit 0 with the field marked
            // as present, so that later readers find a defined value there.
            if ((t_out->dmFields & DM_PAPERSIZE) == 0)
            {
                t_out->dmPaperSize = 0;
                t_out->dmFields |= DM_PAPERSIZE;
            }
            // Cuts off the spare 1024 bytes and other slack, so that the vector's size equals
            // dmSize plus dmDriverExtra. makeDialogHandles and the stored settings use that size
            // as the length of the block.
            t_block.resize(t_whole);
            r_devmode = std::move(t_block);
            t_ok = true;
        }
    }
    ClosePrinter(t_printer);
    return t_ok;
}

bool TQWin32PrinterEncodeSettings(const std::wstring &name, const std::vector<uint8_t> &devmode,
                                  std::vector<uint8_t> &r_block)
{
    return TQWin32PrinterEncodeBlock(NativeFromWide(name), devmode.data(), devmode.size(), r_block);
}

// The stored DEVMODE is passed through the driver before use, so decoding fails if the named
// printer cannot be opened on this machine. The name is handed out last, after everything else has
// worked.
bool TQWin32PrinterDecodeSettings(const uint8_t *block, size_t length, std::wstring &r_name,
                                  std::vector<uint8_t> &r_devmode)
{
    std::string t_native;
    std::vector<uint8_t> t_stored;
    if (!TQWin32PrinterDecodeBlock(block, length, t_native, t_stored))
        return false;
    std::wstring t_name = WideFromNative(t_native);
    if (t_name.empty() || !TQWin32PrinterCreateDevMode(t_name, &t_stored, r_devmode))
        return false;
    r_name = t_name;
    return true;
}

// ---- the printer ----

TQWin32Printer::~TQWin32Printer()
{
    // Has to happen in this destructor: once the base class's destructor runs, virtual calls no
    // longer reach this class.
    finalize();
}

void TQWin32Printer::doInitialize()
{
    m_valid = false;
    m_name.clear();
    m_name_text.clear();
    m_devmode.clear();
    m_dc = nullptr;
    m_in_job = false;
    // The result is ignored on purpose of the flow: without a default printer the object still
    // exists with m_valid false, and createDevice and the dialogs then report an error.
    m_dc_reset_pending = false;
    (void)resetSettings("");
}

void TQWin32Printer::doFinalize()
{
    if (m_dc != nullptr)
        DeleteDC(m_dc);
    m_dc = nullptr;
    m_in_job = false;
    m_name.clear();
    m_name_text.clear();
    m_devmode.clear();
    m_valid = false;
}

// Null or an empty name selects the default printer. The name and the DEVMODE are both fetched
// before importDevMode runs, so a failure leaves the current printer as it was.
bool TQWin32Printer::resetSettings(const char *p_name)
{
    std::wstring t_name = p_name != nullptr && *p_name != '\0' ? WideFromUtf8(p_name) : TQWin32PrinterGetDefaultName();
    if (t_name.empty())
        return false;
    std::vector<uint8_t> t_devmode;
    if (!TQWin32PrinterCreateDevMode(t_name, nullptr, t_devmode))
        return false;
    importDevMode(t_name, std::move(t_devmode));
    return true;
}

// A length of zero means a return to the default printer, not a damaged block. A block that cannot
// be decoded changes nothing.
bool TQWin32Printer::doSetPrinterSettings(const void *p_bytes, uindex_t p_length)
{
    if (p_length == 0)
        return resetSettings("");
    std::wstring t_name;
    std::vector<uint8_t> t_devmode;
    if (!TQWin32PrinterDecodeSettings(static_cast<const uint8_t *>(p_bytes), p_length, t_name, t_devmode))
        return false;
    importDevMode(t_name, std::move(t_devmode));
    return true;
}

// The pointer is into m_name_text, so it is good only until the next import or finalize replaces
// that text.
const char *TQWin32Printer::doGetPrinterName()
{
    return m_name_text.c_str();
}

void TQWin32Printer::doGetPrinterSettings(void *&r_bytes, uindex_t &r_length)
{
    r_bytes = nullptr;
    r_length = 0;
    // Settings changed since the last export live only in the engine's fields; they must go into
    // m_devmode before it is encoded.
    exportDevMode();
    std::vector<uint8_t> t_block;
    if (!m_valid || !TQWin32PrinterEncodeSettings(m_name, m_devmode, t_block) || t_block.empty())
        return;
    // The bytes are handed out in a malloc block that becomes the caller's. On failure the caller
    // sees null and a length of 0.
    void *t_bytes = malloc(t_block.size());
    if (t_bytes == nullptr)
        return;
    memcpy(t_bytes, t_block.data(), t_block.size());
    r_bytes = t_bytes;
    r_length = uindex_t(t_block.size());
}

void TQWin32Printer::doResync()
{
    exportDevMode();
    // exportDevMode returns early when there is no valid printer and then leaves the flag alone,
    // so it is cleared here as well.
    m_settings_changed = false;
}

void TQWin32Printer::dropDC()
{
    if (m_dc == nullptr)
        return;
    DeleteDC(m_dc);
    m_dc = nullptr;
    // Comes after the context is gone, so that the open stacks do not refresh their fonts while
    // the old one still exists.
    g_open_stacks.refreshFonts();
}

// Takes over a printer and its DEVMODE as the current settings. The block must hold a whole
// DEVMODE, as the field reader gets a bare pointer with no length.
void TQWin32Printer::importDevMode(const std::wstring &p_name, std::vector<uint8_t> &&p_devmode)
{
    (void)setDeviceOutput(kTQPrinterOutputDevice, nullptr);
    // The driver's paper list goes along because a DEVMODE may name its paper by id, and the size
    // for that id comes from the printer.
    TQWin32PrinterSettings t_settings = TQWin32SettingsFromDevMode(TQWin32DevModeReadFields(p_devmode.data()),
                                                                   GetPapers(p_name, p_devmode));
    setJobColor(t_settings.color);
    setDeviceFeatures(GetFeatures(p_name, p_devmode));
    setPageRectangle(GetDeviceRect(p_name, p_devmode));
    setPageSize(t_settings.width, t_settings.height);
    setPageOrientation(t_settings.orientation);
    setPageScale(t_settings.scale);
    setJobCopies(t_settings.copies);
    setJobDuplex(t_settings.duplex);
    setJobCollate(t_settings.collate);
    m_name = p_name;
    m_name_text = Utf8FromWide(p_name);
    // The move has to follow the capability and rectangle queries above, which still read
    // p_devmode.
    m_devmode = std::move(p_devmode);
    m_valid = true;
    if (m_dc != nullptr)
    {
        // During a job the device is drawing on this context, so deleting it would pull it from
        // under the job. The mark makes releaseDevice drop it once the job has ended.
        if (m_in_job)
            m_dc_reset_pending = true;
        else
            dropDC();
    }
}

void TQWin32Printer::exportDevMode()
{
    if (!m_valid)
        return;
    // The present fields are read first and then overlaid, so values the engine does not set are
    // written back as they were.
    TQWin32DevModeFields t_fields = TQWin32DevModeReadFields(m_devmode.data());
    TQWin32PrinterSettings t_settings = {m_paper_width, m_paper_height, m_orientation, m_paper_scale,
                                         m_copies,      m_color,        m_duplex,      m_collate};
    TQWin32SettingsToDevMode(t_settings, GetPapers(m_name, m_devmode), t_fields);
    TQWin32DevModeWriteFields(m_devmode.data(), t_fields);
    std::vector<uint8_t> t_merged;
    // The merge goes into a separate vector because m_devmode is its input. If the driver refuses,
    // the block with the engine's fields written into it stays in use, and the features and page
    // rectangle keep their former values.
    if (TQWin32PrinterCreateDevMode(m_name, &m_devmode, t_merged))
    {
        m_devmode = std::move(t_merged);
        setDeviceFeatures(GetFeatures(m_name, m_devmode));
        setPageRectangle(GetDeviceRect(m_name, m_devmode));
    }
    m_settings_changed = false;
}

// Returns the cached context unless the caller forces a new one or the settings have changed. The
// caller must not delete the result, since m_dc keeps it.
HDC TQWin32Printer::getDC(bool p_force)
{
    if ((p_force || m_settings_changed) && m_dc != nullptr)
    {
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
    if (m_dc != nullptr)
        return m_dc;
    // The condition is tested a second time because the old context must go first, while
    // exportDevMode clears m_settings_changed and would hide the change from a later test.
    if (p_force || m_settings_changed)
        exportDevMode();
    HDC t_dc = CreateDCW(nullptr, m_name.c_str(), nullptr, AsDevMode(m_devmode));
    if (t_dc == nullptr)
        return nullptr;
    // One logical unit is one point.
    SetMapMode(t_dc, MM_ANISOTROPIC);
    // The extents take effect only in a mode such as MM_ANISOTROPIC, so the mode is set before
    // them. At 600 dots per inch, 72 units map to 600 pixels, and a length of 36 points covers
    // 300.
    SetWindowExtEx(t_dc, 72, 72, nullptr);
    SetViewportExtEx(t_dc, GetDeviceCaps(t_dc, LOGPIXELSX), GetDeviceCaps(t_dc, LOGPIXELSY), nullptr);
    m_dc = t_dc;
    return m_dc;
}

// On success both handles pass to the caller, who must free them or give them to
// applyDialogHandles. On failure both are null and nothing stays allocated.
bool TQWin32Printer::makeDialogHandles(HGLOBAL &r_devmode, HGLOBAL &r_devnames)
{
    r_devmode = nullptr;
    r_devnames = nullptr;
    if (!m_valid)
        return false;
    exportDevMode();
    HGLOBAL t_devmode = GlobalAlloc(GMEM_MOVEABLE, m_devmode.size());
    void *t_bytes = t_devmode != nullptr ? GlobalLock(t_devmode) : nullptr;
    if (t_bytes == nullptr)
    {
        if (t_devmode != nullptr)
            GlobalFree(t_devmode);
        return false;
    }
    // The system dialogs want movable global memory that they can free or replace, so they get a
    // copy and not m_devmode itself.
    memcpy(t_bytes, m_devmode.data(), m_devmode.size());
    GlobalUnlock(t_devmode);

    TQWin32DevNamesLayout t_layout =
        TQWin32DevNamesLayoutFor(uint32_t(m_name.size()), m_output_kind == kTQPrinterOutputFile);
    HGLOBAL t_devnames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, t_layout.size);
    DEVNAMES *t_names = t_devnames != nullptr ? static_cast<DEVNAMES *>(GlobalLock(t_devnames)) : nullptr;
    if (t_names == nullptr)
    {
        if (t_devnames != nullptr)
            GlobalFree(t_devnames);
        GlobalFree(t_devmode);
        return false;
    }
    t_names->wDeviceOffset = t_layout.device;
    t_names->wDriverOffset = t_layout.driver;
    t_names->wOutputOffset = t_layout.output;
    t_names->wDefault = 0;
    // The DEVNAMES header is four 16-bit words, so the text starts at unit 4. A name of 10
    // characters fills units 4 to 13, unit 14 stays zero as its terminator, and FILE: starts at
    // unit 15. The terminators come from GMEM_ZEROINIT, as neither copy includes one.
    wchar_t *t_text = reinterpret_cast<wchar_t *>(t_names) + 4;
    memcpy(t_text, m_name.data(), m_name.size() * sizeof(wchar_t));
    memcpy(t_text + m_name.size() + 1, L"FILE:", 5 * sizeof(wchar_t));
    GlobalUnlock(t_devnames);
    r_devmode = t_devmode;
    r_devnames = t_devnames;
    return true;
}

// Takes ownership of both handles and frees them on every path, so the caller must not use them
// afterwards. Without a names block the default printer is used; without a usable DEVMODE the
// printer's own defaults are.
void TQWin32Printer::applyDialogHandles(HGLOBAL p_devmode, HGLOBAL p_devnames)
{
    std::wstring t_name;
    bool t_to_file = false;
    if (p_devnames != nullptr)
    {
        const wchar_t *t_names = static_cast<const wchar_t *>(GlobalLock(p_devnames));
        // DEVNAMES offsets count characters, not bytes, from the start of the block, so the limit
        // is converted to the same unit: a block of 64 bytes allows offsets up to 31.
        size_t t_length = GlobalSize(p_devnames) / sizeof(wchar_t);
        if (t_names != nullptr)
        {
            const DEVNAMES *t_record = reinterpret_cast<const DEVNAMES *>(t_names);
            // Texts that run past the block are not read.
            if (t_record->wDeviceOffset < t_length)
                t_name.assign(t_names + t_record->wDeviceOffset,
                              wcsnlen(t_names + t_record->wDeviceOffset, t_length - t_record->wDeviceOffset));
            if (t_record->wOutputOffset < t_length)
                t_to_file = std::wstring(t_names + t_record->wOutputOffset,
                                         wcsnlen(t_names + t_record->wOutputOffset,
                                                 t_length - t_record->wOutputOffset)) == L"FILE:";
            GlobalUnlock(p_devnames);
        }
        GlobalFree(p_devnames);
    }
    else
        t_name = TQWin32PrinterGetDefaultName();
    std::vector<uint8_t> t_devmode;
    bool t_have = false;
    if (p_devmode != nullptr)
    {
        t_have = CopyDevModeFromGlobal(p_devmode, t_devmode);
        GlobalFree(p_devmode);
    }
    // Comes after both blocks have been freed, so that leaving here leaks nothing.
    if (t_name.empty())
        return;
    if (!t_have && !TQWin32PrinterCreateDevMode(t_name, nullptr, t_devmode))
        return;
    DEVMODEW *t_record = reinterpret_cast<DEVMODEW *>(t_devmode.data());
    // The engine's scale survives a dialog that does not know it.
    if ((t_record->dmFields & DM_SCALE) == 0)
    {
        // The engine holds the scale as a factor and DEVMODE as a whole percentage: 0.755 becomes
        // 75. Setting the field bit makes the import see the value as given.
        t_record->dmScale = short(std::floor(m_paper_scale * 100));
        t_record->dmFields |= DM_SCALE;
    }
    importDevMode(t_name, std::move(t_devmode));
    // Has to follow importDevMode, which resets the output to the device. The empty path records
    // that a file was chosen without naming it.
    if (t_to_file)
        (void)setDeviceOutput(kTQPrinterOutputFile, "");
}

// Shows the print dialog, then takes over the page ranges and the printer settings. The newer
// dialog handles several ranges and the current page; the older one has a single range and no
// current page.
TQPrinterDialogResult TQWin32Printer::doPrinterSetup(bool, TQWindowId p_owner)
{
    HGLOBAL t_devmode = nullptr, t_devnames = nullptr;
    if (!makeDialogHandles(t_devmode, t_devnames))
        return kTQPrinterDialogResultError;
    // Serves in both directions: it carries the present ranges into the dialog, and the newer
    // dialog writes the user's ranges over them, up to the same limit.
    TQPrinterPageRange t_table[kTQWin32DialogRangeLimit];
    uint32_t t_placed = TQWin32RangesToDialog(m_range_count, m_ranges, t_table);
    TQWin32RangeChoice t_choice = TQWin32RangeChoiceForCount(m_range_count);
    TQPrinterDialogResult t_result = kTQPrinterDialogResultError;
    bool t_apply = false;
    std::vector<TQPrinterPageRange> t_chosen;
    if (TQWin32VersionWord() >= 0x50000)
    {
        static_assert(sizeof(PRINTPAGERANGE) == sizeof(TQPrinterPageRange), "page range pairs");
        PRINTDLGEXW t_dialog = {};
        t_dialog.lStructSize = sizeof t_dialog;
        // The dialog refuses to run without an owner.
        t_dialog.hwndOwner = p_owner != 0 ? OwnerWindow(p_owner) : GetDesktopWindow();
        t_dialog.hDevMode = t_devmode;
        t_dialog.hDevNames = t_devnames;
        t_dialog.Flags = PD_USEDEVMODECOPIESANDCOLLATE;
        if (t_choice == TQWin32RangeChoice::kSelection)
            t_dialog.Flags |= PD_SELECTION;
        else if (t_choice == TQWin32RangeChoice::kCurrentPage)
            t_dialog.Flags |= PD_CURRENTPAGE;
        else if (t_choice == TQWin32RangeChoice::kPageNumbers)
            t_dialog.Flags |= PD_PAGENUMS;
        t_dialog.nPageRanges = t_placed;
        t_dialog.nMaxPageRanges = kTQWin32DialogRangeLimit;
        t_dialog.lpPageRanges = reinterpret_cast<PRINTPAGERANGE *>(t_table);
        t_dialog.nMinPage = 0;
        t_dialog.nMaxPage = 65535;
        t_dialog.nStartPage = START_PAGE_GENERAL;
        // S_OK means only that the dialog ran; which button closed it is in dwResultAction.
        if (PrintDlgExW(&t_dialog) == S_OK)
        {
            // The dialog may have replaced the blocks, so the handles are read back from its
            // record, on failure too. Freeing the old ones could free memory that is already gone.
            t_devmode = t_dialog.hDevMode;
            t_devnames = t_dialog.hDevNames;
            if (t_dialog.dwResultAction == PD_RESULT_PRINT || t_dialog.dwResultAction == PD_RESULT_APPLY)
            {
                t_apply = true;
                // Apply followed by closing keeps the new settings but asks for no printing, so
                // t_apply is set while the result is a cancel.
                t_result = t_dialog.dwResultAction == PD_RESULT_PRINT ? kTQPrinterDialogResultSuccess
                                                                       : kTQPrinterDialogResultCancel;
                t_choice = (t_dialog.Flags & PD_SELECTION) != 0     ? TQWin32RangeChoice::kSelection
                           : (t_dialog.Flags & PD_CURRENTPAGE) != 0 ? TQWin32RangeChoice::kCurrentPage
                           : (t_dialog.Flags & PD_PAGENUMS) != 0    ? TQWin32RangeChoice::kPageNumbers
                                                                    : TQWin32RangeChoice::kAllPages;
                if (t_choice == TQWin32RangeChoice::kPageNumbers)
                    for (DWORD i = 0; i < t_dialog.nPageRanges && i < kTQWin32DialogRangeLimit; i++)
                        t_chosen.push_back(t_table[i]);
            }
            else
                t_result = kTQPrinterDialogResultCancel;
        }
        else
        {
            t_devmode = t_dialog.hDevMode;
            t_devnames = t_dialog.hDevNames;
        }
    }
    else
    {
        PRINTDLGW t_dialog = {};
        t_dialog.lStructSize = sizeof t_dialog;
        t_dialog.hwndOwner = OwnerWindow(p_owner);
        t_dialog.hDevMode = t_devmode;
        t_dialog.hDevNames = t_devnames;
        t_dialog.Flags = PD_USEDEVMODECOPIESANDCOLLATE;
        // This dialog has no choice for the current page, so that is shown as a selection.
        if (t_choice == TQWin32RangeChoice::kSelection || t_choice == TQWin32RangeChoice::kCurrentPage)
            t_dialog.Flags |= PD_SELECTION;
        else if (t_choice == TQWin32RangeChoice::kPageNumbers)
            t_dialog.Flags |= PD_PAGENUMS;
        if (t_placed > 0)
        {
            // One pair of numbers has to stand for the whole table, so it runs from the first
            // entry's start to the last entry's end: 2-4 and 8-9 appear as 2 to 9.
            t_dialog.nFromPage = WORD(t_table[0].first);
            t_dialog.nToPage = WORD(t_table[t_placed - 1].last);
        }
        t_dialog.nMinPage = 0;
        t_dialog.nMaxPage = 65535;
        if (PrintDlgW(&t_dialog))
        {
            t_apply = true;
            t_result = kTQPrinterDialogResultSuccess;
            t_choice = (t_dialog.Flags & PD_SELECTION) != 0  ? TQWin32RangeChoice::kSelection
                       : (t_dialog.Flags & PD_PAGENUMS) != 0 ? TQWin32RangeChoice::kPageNumbers
                                                             : TQWin32RangeChoice::kAllPages;
            if (t_choice == TQWin32RangeChoice::kPageNumbers)
                t_chosen.push_back({t_dialog.nFromPage, t_dialog.nToPage});
        }
        else
            t_result = CommDlgExtendedError() != 0 ? kTQPrinterDialogResultError : kTQPrinterDialogResultCancel;
        t_devmode = t_dialog.hDevMode;
        t_devnames = t_dialog.hDevNames;
    }
    // applyDialogHandles will not run on this path, so the blocks must be freed here.
    if (!t_apply)
    {
        if (t_devmode != nullptr)
            GlobalFree(t_devmode);
        if (t_devnames != nullptr)
            GlobalFree(t_devnames);
        return t_result;
    }
    // The count starts as the value that stands for the choice, and the merges below then update
    // it together with the range array. After one failed merge t_ok stops the rest.
    int32_t t_count = TQWin32RangeCountForChoice(t_choice);
    TQPrinterPageRange *t_ranges = nullptr;
    bool t_ok = true;
    for (const TQPrinterPageRange &t_range : t_chosen)
        if (t_ok && TQWin32DialogRangeIsUsable(t_range))
            t_ok = TQPrintingMergeRange(t_count, t_ranges, t_range.first, t_range.last);
    if (t_ok)
        t_ok = setJobRanges(t_count, t_ranges);
    free(t_ranges);
    // Runs even if the ranges could not be set, because it also frees the two blocks. In that case
    // the printer settings are taken over although the result is an error.
    applyDialogHandles(t_devmode, t_devnames);
    return t_ok ? t_result : kTQPrinterDialogResultError;
}

TQPrinterDialogResult TQWin32Printer::doPageSetup(bool, TQWindowId p_owner)
{
    HGLOBAL t_devmode = nullptr, t_devnames = nullptr;
    if (!makeDialogHandles(t_devmode, t_devnames))
        return kTQPrinterDialogResultError;
    PAGESETUPDLGW t_dialog = {};
    t_dialog.lStructSize = sizeof t_dialog;
    t_dialog.hwndOwner = OwnerWindow(p_owner);
    t_dialog.hDevMode = t_devmode;
    t_dialog.hDevNames = t_devnames;
    t_dialog.Flags = PSD_MINMARGINS | PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
    t_dialog.ptPaperSize = {TQWin32PointsToThousandths(m_paper_width), TQWin32PointsToThousandths(m_paper_height)};
    // The record wants left, top, right, bottom, which is also the order of m_margins. In
    // thousandths of an inch, a margin of 72 points is 1000.
    t_dialog.rtMargin = {TQWin32PointsToThousandths(m_margins[0]), TQWin32PointsToThousandths(m_margins[1]),
                         TQWin32PointsToThousandths(m_margins[2]), TQWin32PointsToThousandths(m_margins[3])};
    if (!PageSetupDlgW(&t_dialog))
    {
        if (t_dialog.hDevMode != nullptr)
            GlobalFree(t_dialog.hDevMode);
        if (t_dialog.hDevNames != nullptr)
            GlobalFree(t_dialog.hDevNames);
        return CommDlgExtendedError() != 0 ? kTQPrinterDialogResultError : kTQPrinterDialogResultCancel;
    }
    // The dialog's size and margins are set before the DEVMODE is imported. The import sets the
    // page size again, so the DEVMODE's size stands last; if applyDialogHandles returns early, the
    // size set here remains.
    setPageSize(TQWin32ThousandthsToPoints(t_dialog.ptPaperSize.x), TQWin32ThousandthsToPoints(t_dialog.ptPaperSize.y));
    setPageMargins(TQWin32ThousandthsToPoints(t_dialog.rtMargin.left), TQWin32ThousandthsToPoints(t_dialog.rtMargin.top),
                   TQWin32ThousandthsToPoints(t_dialog.rtMargin.right),
                   TQWin32ThousandthsToPoints(t_dialog.rtMargin.bottom));
    applyDialogHandles(t_dialog.hDevMode, t_dialog.hDevNames);
    return kTQPrinterDialogResultSuccess;
}

// Starts a job and hands its device to the caller, who gives it back through releaseDevice.
// r_device stays null unless the job has started.
TQPrinterResult TQWin32Printer::createDevice(const char *p_title, TQPrinterDevice *&r_device)
{
    r_device = nullptr;
    if (!m_valid)
        return kTQPrinterResultDeviceError;
    // Set before the context is made, so that an import from here on defers its deletion. Each
    // failure path below has to clear the mark, or later imports would keep putting it off.
    m_in_job = true;
    // Forced, so that a job starts on a new context made from the current settings and not on one
    // left from an earlier job.
    HDC t_dc = getDC(true);
    if (t_dc == nullptr)
    {
        m_in_job = false;
        return kTQPrinterResultDeviceError;
    }
    TQWin32PrinterDevice *t_device = new (std::nothrow) TQWin32PrinterDevice;
    if (t_device == nullptr)
    {
        m_in_job = false;
        return kTQPrinterResultDeviceError;
    }
    std::wstring t_output;
    if (m_output_kind == kTQPrinterOutputFile)
        t_output = NativePath(m_output_path);
    TQPrinterResult t_result = t_device->startJob(t_dc, WideFromUtf8(p_title != nullptr ? p_title : ""), t_output);
    // The engine keeps only a device whose job started: any other is ours
    // to end, and so is the job mark.
    if (t_result != kTQPrinterResultSuccess)
    {
        delete t_device;
        m_in_job = false;
        return t_result;
    }
    r_device = t_device;
    return t_result;
}

// Ends the job and destroys the device. A null device gives an error, but the job mark and a
// waiting reset are still dealt with.
TQPrinterResult TQWin32Printer::releaseDevice(TQPrinterDevice *p_device)
{
    TQWin32PrinterDevice *t_device = static_cast<TQWin32PrinterDevice *>(p_device);
    TQPrinterResult t_result = t_device != nullptr ? t_device->endJob() : kTQPrinterResultDeviceError;
    m_in_job = false;
    if (m_dc_reset_pending)
    {
        m_dc_reset_pending = false;
        // Must come after endJob, which still needs the context. Without a waiting reset the
        // context stays cached in m_dc.
        dropDC();
    }
    delete t_device;
    return t_result;
}

// Returns null only when memory runs out. A printer object also comes back when the system has no
// default printer, so a non-null result does not mean that printing is possible.
TQPrinter *TQWin32PrinterCreate()
{
    TQWin32Printer *t_printer = new (std::nothrow) TQWin32Printer;
    if (t_printer != nullptr)
        t_printer->initialize();
    return t_printer;
}

#endif
