#include "platform/windows/logic/win32-clipboard-logic.h"

#include "engine/runtime/drag-actions.h"
#include "foundation/data.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdio>
#include <cstring>

// ---- Formats ----

namespace
{

const TQWin32ClipboardFormatRow kFormats[kTQWin32ClipboardFormatRowCount] = {
    {nullptr, 0},
    {"CF_UNICODETEXT", 13},
    {nullptr, 0},
    {nullptr, 0},
    {"CF_TEXT", 1},
    {"Rich Text Format", 0},
    {"HTML Format", 0},
    {"PNG", 0},
    {"GIF", 0},
    {"JFIF", 0},
    {"CF_TIFF", 6},
    {"CF_METAFILEPICT", 3},
    {"CF_ENHMETAFILE", 14},
    {"CF_DIB", 8},
    {"CF_DIBV5", 17},
    {"com.pelorin.kwexland.objects/1", 0},
    {"com.pelorin.kwexland.text/styled/1", 0},
    {nullptr, 0},
    {"CF_HDROP", 15},
    {nullptr, 0},
    {nullptr, 0},
    {"CF_BITMAP", 2},
    {"CF_DIF", 5},
    {"CF_DSPBITMAP", 130},
    {"CF_DSPENHMETAFILE", 142},
    {"CF_DSPMETAFILEPICT", 131},
    {"CF_DSPTEXT", 129},
    {"CF_LOCALE", 16},
    {"CF_OEMTEXT", 7},
    {"CF_OWNERDISPLAY", 128},
    {"CF_PALETTE", 9},
    {"CF_PENDATA", 10},
    {"CF_RIFF", 11},
    {"CF_SYLK", 4},
    {"CF_WAVE", 12},
};

void PutLE32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLE32(const uint8_t *at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace

const TQWin32ClipboardFormatRow &TQWin32ClipboardFormatRowAt(uint32_t row)
{
    return kFormats[row < kTQWin32ClipboardFormatRowCount ? row : 0];
}

bool TQWin32ClipboardFindFormatRow(TQStringRef name, uint32_t &r_row)
{
    if (name == nullptr || TQStringGetLength(name) == 0)
        return false;
    for (uint32_t i = 0; i < kTQWin32ClipboardFormatRowCount; i++)
        if (kFormats[i].name != nullptr && TQStringIsEqualToCString(name, kFormats[i].name, kTQStringCompareCaseless))
        {
            r_row = i;
            return true;
        }
    return false;
}

size_t TQWin32TextTerminatorSize(uint32_t format)
{
    if (format == kTQWin32FormatUnicodeText)
        return 2;
    return format == kTQWin32FormatText || format == kTQWin32FormatOEMText ? 1 : 0;
}

size_t TQWin32StripTextTerminator(uint32_t format, const uint8_t *bytes, size_t length)
{
    size_t t_size = TQWin32TextTerminatorSize(format);
    if (t_size == 0 || length < t_size)
        return length;
    for (size_t i = length - t_size; i < length; i++)
        if (bytes[i] != 0)
            return length;
    return length - t_size;
}

// ---- HTML ----

namespace
{

const char kFragmentStart[] = "<html><body><!--StartFragment -->";
const char kFragmentEnd[] = "<!--EndFragment --></body></html>";
constexpr size_t kHeaderLength = 105;

bool IsBreak(uint8_t byte)
{
    return byte == '\r' || byte == '\n';
}

bool NameIs(const uint8_t *name, size_t length, const char *wanted)
{
    if (strlen(wanted) != length)
        return false;
    for (size_t i = 0; i < length; i++)
    {
        uint8_t t_byte = name[i];
        if (t_byte >= 'A' && t_byte <= 'Z')
            t_byte = uint8_t(t_byte - 'A' + 'a');
        if (t_byte != uint8_t(wanted[i]))
            return false;
    }
    return true;
}

// Leading decimal digits, saturating; false when there are none.
bool ParseOffset(const uint8_t *value, size_t length, size_t &r_offset)
{
    size_t t_offset = 0;
    size_t i = 0;
    for (; i < length && value[i] >= '0' && value[i] <= '9'; i++)
    {
        size_t t_digit = size_t(value[i] - '0');
        t_offset = t_offset > (SIZE_MAX - t_digit) / 10 ? SIZE_MAX : t_offset * 10 + t_digit;
    }
    if (i == 0)
        return false;
    r_offset = t_offset;
    return true;
}

}  // namespace

bool TQWin32EncodeHTMLFragment(const uint8_t *html, size_t length, TQDataRef &r_document)
{
    // Offsets beyond ten digits do not fit the header.
    if (length > 999999000u || length > UINT32_MAX - 200)
        return false;
    const size_t t_start_length = sizeof kFragmentStart - 1;
    const size_t t_end_length = sizeof kFragmentEnd - 1;
    char t_header[kHeaderLength + 1];
    int t_written = snprintf(t_header, sizeof t_header,
                             "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
                             int(kHeaderLength), int(kHeaderLength + t_start_length + length + t_end_length),
                             int(kHeaderLength + t_start_length), int(kHeaderLength + t_start_length + length));
    if (t_written != int(kHeaderLength))
        return false;
    TQValueHolder<TQDataObj> t_document;
    return TQDataCreateMutable(0, t_document.Ref()) &&
           TQDataAppendBytes(t_document.Get(), reinterpret_cast<const uint8_t *>(t_header), kHeaderLength) &&
           TQDataAppendBytes(t_document.Get(), reinterpret_cast<const uint8_t *>(kFragmentStart),
                             uindex_t(t_start_length)) &&
           (length == 0 || TQDataAppendBytes(t_document.Get(), html, uindex_t(length))) &&
           TQDataAppendBytes(t_document.Get(), reinterpret_cast<const uint8_t *>(kFragmentEnd), uindex_t(t_end_length)) &&
           TQDataCopy(t_document.Get(), r_document);
}

bool TQWin32DecodeHTMLDocument(const uint8_t *bytes, size_t length, TQDataRef &r_html)
{
    size_t t_start = 0, t_end = 0;
    bool t_has_start = false, t_has_end = false;
    size_t t_at = 0;
    while (t_at < length)
    {
        size_t t_name = t_at;
        while (t_at < length && bytes[t_at] != ':' && !IsBreak(bytes[t_at]) && bytes[t_at] != '<')
            t_at++;
        if (t_at == length || bytes[t_at] != ':')
            break;
        size_t t_name_length = t_at - t_name;
        size_t t_value = ++t_at;
        while (t_at < length && !IsBreak(bytes[t_at]))
            t_at++;
        size_t t_value_length = t_at - t_value;
        if (t_at < length && bytes[t_at] == '\r')
            t_at++;
        if (t_at < length && bytes[t_at] == '\n')
            t_at++;
        size_t t_offset;
        if (NameIs(bytes + t_name, t_name_length, "starthtml") && ParseOffset(bytes + t_value, t_value_length, t_offset))
        {
            t_start = t_offset;
            t_has_start = true;
        }
        else if (NameIs(bytes + t_name, t_name_length, "endhtml") &&
                 ParseOffset(bytes + t_value, t_value_length, t_offset))
        {
            t_end = t_offset;
            t_has_end = true;
        }
    }
    if (!t_has_start || !t_has_end)
        return TQDataCreateWithBytes(nullptr, 0, r_html);
    if (t_end > length)
        t_end = length;
    if (t_start > t_end)
        t_start = t_end;
    return TQDataCreateWithBytes(bytes + t_start, uindex_t(t_end - t_start), r_html);
}

// ---- File lists ----

namespace
{

constexpr size_t kFileListHeader = 20;

// One name of the list, [start, end) in bytes, appended to the paths.
bool AppendName(TQStringRef paths, const uint8_t *bytes, size_t start, size_t end, bool wide,
                TQWin32PathFromNative from_native, bool &x_first)
{
    if (end == start)
        return true;
    TQValueHolder<TQStringObj> t_native, t_path;
    if (!TQStringCreateWithBytes(bytes + start, uindex_t(end - start),
                                 wide ? kTQStringEncodingUTF16LE : kTQStringEncodingNative, false, t_native.Ref()))
        return false;
    if (from_native != nullptr ? !from_native(t_native.Get(), t_path.Ref()) : !TQStringCopy(t_native.Get(), t_path.Ref()))
        return false;
    bool t_done = (x_first || TQStringAppendChar(paths, '\n')) && TQStringAppend(paths, t_path.Get());
    x_first = false;
    return t_done;
}

}  // namespace

bool TQWin32EncodeFileList(TQStringRef paths, TQDataRef &r_data)
{
    TQValueHolder<TQStringObj> t_names;
    if (!TQStringCreateMutable(0, t_names.Ref()))
        return false;
    uindex_t t_length = TQStringGetLength(paths);
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(paths, i);
        if (!TQStringAppendChar(t_names.Get(), t_char == '\n' ? unichar_t(0) : t_char))
            return false;
    }
    TQValueHolder<TQDataObj> t_units;
    if (!TQStringAppendChar(t_names.Get(), 0) || !TQStringAppendChar(t_names.Get(), 0) ||
        !TQStringEncode(t_names.Get(), kTQStringEncodingUTF16LE, false, t_units.Ref()))
        return false;
    uint8_t t_header[kFileListHeader] = {};
    PutLE32(t_header, uint32_t(kFileListHeader));
    PutLE32(t_header + 16, 1);
    TQValueHolder<TQDataObj> t_list;
    return TQDataCreateMutable(0, t_list.Ref()) &&
           TQDataAppendBytes(t_list.Get(), t_header, uindex_t(kFileListHeader)) &&
           TQDataAppend(t_list.Get(), t_units.Get()) && TQDataCopy(t_list.Get(), r_data);
}

bool TQWin32DecodeFileList(const uint8_t *bytes, size_t length, TQWin32PathFromNative from_native,
                           TQStringRef &r_paths)
{
    if (bytes == nullptr || length <= kFileListHeader)
        return false;
    size_t t_offset = GetLE32(bytes);
    if (t_offset < kFileListHeader || t_offset >= length)
        return false;
    const bool t_wide = GetLE32(bytes + 16) != 0;
    const size_t t_unit = t_wide ? 2 : 1;
    TQValueHolder<TQStringObj> t_paths;
    if (!TQStringCreateMutable(0, t_paths.Ref()))
        return false;
    bool t_first = true;
    size_t t_name = t_offset;
    size_t t_at = t_offset;
    for (; t_at + t_unit <= length; t_at += t_unit)
    {
        if (bytes[t_at] != 0 || (t_wide && bytes[t_at + 1] != 0))
            continue;
        // A NUL right after the one that ended a name ends the list.
        if (t_at == t_name && t_at != t_offset)
            return TQStringCopy(t_paths.Get(), r_paths);
        if (!AppendName(t_paths.Get(), bytes, t_name, t_at, t_wide, from_native, t_first))
            return false;
        t_name = t_at + t_unit;
    }
    // A list the data cuts short still gives the names it holds.
    return AppendName(t_paths.Get(), bytes, t_name, t_at, t_wide, from_native, t_first) &&
           TQStringCopy(t_paths.Get(), r_paths);
}

// ---- Bitmaps ----

namespace
{

constexpr size_t kFileHeader = 14;
constexpr uint32_t kV5HeaderSize = 124;

}  // namespace

bool TQWin32BitmapFileToDIB(const uint8_t *bytes, size_t length, TQDataRef &r_dib)
{
    if (bytes == nullptr || length < kFileHeader)
        return TQDataCreateWithBytes(nullptr, 0, r_dib);
    return TQDataCreateWithBytes(bytes + kFileHeader, uindex_t(length - kFileHeader), r_dib);
}

bool TQWin32DIBToBitmapFile(const uint8_t *bytes, size_t length, TQDataRef &r_bmp)
{
    if (length > UINT32_MAX - kFileHeader)
        return false;
    // The pixels follow the bitmap header, the masks of a version-3 header
    // with bit fields, and the colour table.
    uint64_t t_pixels = kFileHeader + kV5HeaderSize;
    if (bytes != nullptr && length >= 40)
    {
        uint32_t t_size = GetLE32(bytes);
        uint32_t t_bits = uint32_t(bytes[14] | bytes[15] << 8);
        uint32_t t_compression = GetLE32(bytes + 16);
        uint32_t t_used = GetLE32(bytes + 32);
        uint64_t t_colours = t_used != 0 ? t_used : t_bits <= 8 ? uint64_t(1) << t_bits : 0;
        t_pixels = kFileHeader + uint64_t(t_size) + (t_size == 40 && t_compression == 3 ? 12 : 0) + t_colours * 4;
        if (t_pixels > kFileHeader + length)
            t_pixels = kFileHeader + length;
    }
    uint8_t t_header[kFileHeader] = {'B', 'M'};
    PutLE32(t_header + 2, uint32_t(length + kFileHeader));
    PutLE32(t_header + 10, uint32_t(t_pixels));
    TQValueHolder<TQDataObj> t_file;
    return TQDataCreateMutable(0, t_file.Ref()) && TQDataAppendBytes(t_file.Get(), t_header, uindex_t(kFileHeader)) &&
           (length == 0 || TQDataAppendBytes(t_file.Get(), bytes, uindex_t(length))) &&
           TQDataCopy(t_file.Get(), r_bmp);
}

bool TQWin32PixelsToDIBV5(const uint32_t *pixels, uint32_t width, uint32_t height, uint32_t stride, TQDataRef &r_dib)
{
    if (width == 0 || height == 0 || stride / 4 < width || uint64_t(width) * height > (UINT32_MAX - kV5HeaderSize) / 4)
        return false;
    uint8_t t_header[kV5HeaderSize] = {};
    PutLE32(t_header, kV5HeaderSize);
    PutLE32(t_header + 4, width);
    PutLE32(t_header + 8, height);
    t_header[12] = 1;
    t_header[14] = 32;
    PutLE32(t_header + 40, 0x00FF0000);
    PutLE32(t_header + 44, 0x0000FF00);
    PutLE32(t_header + 48, 0x000000FF);
    PutLE32(t_header + 52, 0xFF000000);
    PutLE32(t_header + 56, 0x57696E20);
    TQValueHolder<TQDataObj> t_dib;
    if (!TQDataCreateMutable(0, t_dib.Ref()) || !TQDataAppendBytes(t_dib.Get(), t_header, kV5HeaderSize))
        return false;
    for (uint32_t t_row = height; t_row-- > 0;)
    {
        const uint32_t *t_pixels = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(pixels) +
                                                                      size_t(t_row) * stride);
        for (uint32_t x = 0; x < width; x++)
        {
            uint8_t t_bytes[4];
            PutLE32(t_bytes, t_pixels[x]);
            if (!TQDataAppendBytes(t_dib.Get(), t_bytes, 4))
                return false;
        }
    }
    return TQDataCopy(t_dib.Get(), r_dib);
}

// ---- Drag and drop ----

uint32_t TQWin32EffectsOfActions(uint32_t actions)
{
    return ((actions & kTQDragActionMove) != 0 ? kTQWin32EffectMove : 0) |
           ((actions & kTQDragActionCopy) != 0 ? kTQWin32EffectCopy : 0) |
           ((actions & kTQDragActionLink) != 0 ? kTQWin32EffectLink : 0);
}

uint32_t TQWin32ActionOfDropEffect(uint32_t effect)
{
    if ((effect & kTQWin32EffectMove) != 0)
        return kTQDragActionMove;
    if ((effect & kTQWin32EffectCopy) != 0)
        return kTQDragActionCopy;
    return (effect & kTQWin32EffectLink) != 0 ? kTQDragActionLink : 0;
}

uint32_t TQWin32DragOverEffect(uint32_t action, uint32_t allowed_effects)
{
    switch (action)
    {
    case 0:
        return kTQWin32EffectNone;
    case kTQDragActionMove:
        return (allowed_effects & kTQWin32EffectMove) != 0 ? kTQWin32EffectMove : kTQWin32EffectCopy;
    case kTQDragActionCopy:
        return kTQWin32EffectCopy;
    case kTQDragActionLink:
        return (allowed_effects & kTQWin32EffectLink) != 0 ? kTQWin32EffectLink : kTQWin32EffectCopy;
    default:
        return allowed_effects;
    }
}

uint32_t TQWin32DropEffect(uint32_t action, uint32_t given_effect)
{
    switch (action)
    {
    case 0:
        return kTQWin32EffectNone;
    case kTQDragActionMove:
        return kTQWin32EffectMove;
    case kTQDragActionCopy:
        return kTQWin32EffectCopy;
    case kTQDragActionLink:
        return kTQWin32EffectLink;
    default:
        return given_effect;
    }
}

uint32_t TQWin32ModifiersOfKeyState(uint32_t key_state)
{
    return ((key_state & 0x04) != 0 ? 1u : 0u) | ((key_state & 0x08) != 0 ? 2u : 0u) |
           ((key_state & 0x20) != 0 ? 4u : 0u);
}

TQWin32DragStep TQWin32ContinueDrag(bool escape_pressed, uint32_t key_state)
{
    if (escape_pressed)
        return TQWin32DragStep::kCancel;
    return (key_state & 0x01) == 0 ? TQWin32DragStep::kDrop : TQWin32DragStep::kContinue;
}
