/*
 * Moves data between the engine and the system's clipboards in two layers. TQClipboard chooses and
 * converts formats and keeps a private value, while a TQRawClipboard below it holds encoded bytes
 * under type strings in a reference-counted item. The outermost lock pulls from the raw clipboard
 * and the last unlock pushes if something changed, so several adds under one lock are published
 * together. Type names and raw clipboards come from a platform seam, which must be set before the
 * three shared clipboards are first used; where it supplies no raw clipboard, TQLocalRawClipboard
 * stands in.
 */
#include "engine/runtime/clipboard.h"

#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>
#include <new>

// ---- Representations and items ----

TQRawClipboardRepresentation::TQRawClipboardRepresentation(TQStringRef type, TQDataRef data)
    : m_type(TQValueRetain(type)), m_data(data != nullptr ? TQValueRetain(data) : nullptr)
{
}

TQRawClipboardRepresentation::~TQRawClipboardRepresentation()
{
    TQValueRelease(m_type);
    TQValueRelease(m_data);
}

// The new data is retained before the old is released, so setting the data already held cannot
// free it in between.
void TQRawClipboardRepresentation::setData(TQDataRef data)
{
    TQDataRef t_old = m_data;
    m_data = data != nullptr ? TQValueRetain(data) : nullptr;
    TQValueRelease(t_old);
}

// The first reference belongs to the creator. The owner is a plain back pointer without a
// reference, since the clipboard holds the item and a counted link back would form a cycle; the
// item must therefore not be added to once its clipboard is gone.
TQRawClipboardItem::TQRawClipboardItem(TQRawClipboard *owner, bool read_only)
    : m_references(1), m_owner(owner), m_read_only(read_only), m_representations(nullptr),
      m_representation_count(0)
{
}

TQRawClipboardItem::~TQRawClipboardItem()
{
    // A slot may be null after an append that ran out of memory; delete accepts that.
    for (uindex_t i = 0; i < m_representation_count; i++)
        delete m_representations[i];
    TQMemoryDelete(m_representations);
}

TQRawClipboardItem *TQRawClipboardItem::retain()
{
    m_references++;
    return this;
}

void TQRawClipboardItem::release()
{
    if (--m_references == 0)
        delete this;
}

uindex_t TQRawClipboardItem::getRepresentationCount() const
{
    return m_representation_count;
}

// The representation is lent and lives as long as the item. Null comes back past the end, and also
// for a slot whose append failed, so loops over the count have to test each result.
const TQRawClipboardRepresentation *TQRawClipboardItem::getRepresentationAtIndex(uindex_t index) const
{
    return index < m_representation_count ? m_representations[index] : nullptr;
}

// Type strings are matched exactly, case included, and the first match wins. A null type matches
// nothing, which lets callers pass on a type string that could not be made.
const TQRawClipboardRepresentation *TQRawClipboardItem::findRepresentation(TQStringRef type) const
{
    if (type == nullptr)
        return nullptr;
    for (uindex_t i = 0; i < m_representation_count; i++)
        if (m_representations[i] != nullptr &&
            TQStringIsEqualTo(m_representations[i]->getTypeString(), type, kTQStringCompareExact))
            return m_representations[i];
    return nullptr;
}

bool TQRawClipboardItem::appendRepresentation(TQStringRef type, TQDataRef data)
{
    uindex_t t_count = m_representation_count;
    // The resize updates t_count to the new length, so the new slot is t_count - 1: growing from 2
    // to 3 entries fills slot 2.
    if (!TQMemoryResizeZeroedArray(t_count + 1, m_representations, t_count))
        return false;
    // Stored before the representation is made, so the count always matches the array. If the
    // allocation below fails, the last slot stays null.
    m_representation_count = t_count;
    m_representations[t_count - 1] = new (std::nothrow) TQRawClipboardRepresentation(type, data);
    return m_representations[t_count - 1] != nullptr;
}

// Keeps one representation per type: data for a type already present replaces the old data in its
// place, and other types go to the end. The owner then repeats the data under the type's other
// names. Items fetched from outside are read-only and refuse the call.
bool TQRawClipboardItem::addRepresentation(TQStringRef type, TQDataRef data)
{
    if (m_read_only || type == nullptr)
        return false;
    if (m_owner != nullptr)
        m_owner->markDirty();
    // findRepresentation hands out a const pointer for readers; the item owns the object, so it
    // may drop the const to replace the data.
    const TQRawClipboardRepresentation *t_found = findRepresentation(type);
    if (t_found != nullptr)
        const_cast<TQRawClipboardRepresentation *>(t_found)->setData(data);
    else if (!appendRepresentation(type, data))
        return false;
    // The aliases are extras: a failure to add one does not change the result for the type itself.
    if (m_owner != nullptr)
        m_owner->addAliasRepresentations(*this, type, data);
    return true;
}

// ---- The raw clipboard ----

TQRawClipboard::TQRawClipboard() : m_references(1) {}

TQRawClipboard::~TQRawClipboard() = default;

TQRawClipboard *TQRawClipboard::retain()
{
    m_references++;
    return this;
}

void TQRawClipboard::release()
{
    if (--m_references == 0)
        delete this;
}

// By default a type has no other names; TQLocalRawClipboard looks them up in the platform's table.
void TQRawClipboard::addAliasRepresentations(TQRawClipboardItem &, TQStringRef, TQDataRef) {}

namespace
{

const TQClipboardPlatformSeam *s_platform_seam = nullptr;

const TQClipboardTypeNames *TypeNames()
{
    return s_platform_seam != nullptr ? s_platform_seam->type_names : nullptr;
}

// The platform's name of the known type, or null.
const char *KnownTypeName(uint32_t index)
{
    const TQClipboardTypeNames *t_names = TypeNames();
    // Null stands for a type the platform does not offer, as well as for an index outside the
    // table and for no platform names at all.
    return t_names != nullptr && index < kTQRawClipboardKnownTypeCount ? t_names->known[index] : nullptr;
}

// Type strings live for the process: made on first use, one for each name
// of the platform's tables.
TQStringRef NamedString(const char *text)
{
    // Slots are found by the address of the text, not by its characters, so names must come from
    // tables that stay in place. A new name claims the first free slot; when all 64 are taken, a
    // further name gives null.
    static const char *s_names[64];
    static TQStringRef s_strings[64];
    for (uint32_t i = 0; i < 64; i++)
    {
        if (s_names[i] == nullptr)
            s_names[i] = text;
        if (s_names[i] != text)
            continue;
        // A failed creation leaves the slot's string null, so the next request for that name tries
        // again.
        if (s_strings[i] == nullptr && !TQStringCreateWithCString(text, s_strings[i]))
            s_strings[i] = nullptr;
        // Lent: the table keeps the reference, and callers must not release it.
        return s_strings[i];
    }
    return nullptr;
}

}  // namespace

TQLocalRawClipboard::TQLocalRawClipboard()
    : m_current_item(nullptr), m_pushed_item(nullptr), m_dirty(false), m_external(false), m_owned(true)
{
}

TQLocalRawClipboard::~TQLocalRawClipboard()
{
    if (m_current_item != nullptr)
        m_current_item->release();
    if (m_pushed_item != nullptr)
        m_pushed_item->release();
}

uindex_t TQLocalRawClipboard::getItemCount() const
{
    return m_current_item != nullptr ? 1 : 0;
}

// There is at most one item, so index 0 is the only one that can succeed. The caller receives a
// reference of its own and must release it.
TQRawClipboardItem *TQLocalRawClipboard::getItemAtIndex(uindex_t index)
{
    if (index != 0 || m_current_item == nullptr)
        return nullptr;
    return m_current_item->retain();
}

const TQRawClipboardItem *TQLocalRawClipboard::getItemAtIndex(uindex_t index) const
{
    if (index != 0 || m_current_item == nullptr)
        return nullptr;
    return m_current_item->retain();
}

// Drops the item being built but not the one last pushed, which stays available until the next
// push replaces it. Clearing counts as a change, so that push then publishes an empty clipboard.
void TQLocalRawClipboard::clear()
{
    m_dirty = true;
    m_external = false;
    if (m_current_item != nullptr)
        m_current_item->release();
    m_current_item = nullptr;
}

// Refuses while an item exists; callers clear first. The reference from new stays with
// m_current_item and the retain adds the caller's, so the count is 2 on return.
TQRawClipboardItem *TQLocalRawClipboard::createNewItem()
{
    if (m_current_item != nullptr)
        return nullptr;
    m_current_item = new (std::nothrow) TQRawClipboardItem(this, false);
    if (m_current_item == nullptr)
        return nullptr;
    return m_current_item->retain();
}

// createNewItem has already put the item in place, so this merely checks that it is still the
// current one and marks the change. An item made elsewhere is refused.
bool TQLocalRawClipboard::addItem(TQRawClipboardItem *item)
{
    if (item == nullptr || item != m_current_item)
        return false;
    m_dirty = true;
    return true;
}

bool TQLocalRawClipboard::pushUpdates()
{
    // The process is the whole audience: publishing is taking note.
    if (m_dirty)
        notePushed();
    return true;
}

TQStringRef TQLocalRawClipboard::getKnownTypeString(uint32_t index) const
{
    const char *t_name = KnownTypeName(index);
    return t_name != nullptr ? NamedString(t_name) : nullptr;
}

// Gives the other names under which the same bytes may be found. Rows with a converter are passed
// over, because their aliases hold data in another form. TQClipboard::findKnown counts which up
// from 0 and stops at the first null, so a row's names must be filled from the front.
TQStringRef TQLocalRawClipboard::getKnownTypeAlias(uint32_t index, uindex_t which) const
{
    const char *t_name = KnownTypeName(index);
    if (t_name == nullptr || which >= 3)
        return nullptr;
    // Not null here: a known name was found above, and it came from this same table.
    const TQClipboardTypeNames *t_names = TypeNames();
    for (uindex_t i = 0; i < t_names->alias_count; i++)
    {
        const TQClipboardTypeAliases &t_row = t_names->aliases[i];
        if (t_row.convert == nullptr && strcmp(t_row.type, t_name) == 0)
            return t_row.names[which] != nullptr ? NamedString(t_row.names[which]) : nullptr;
    }
    return nullptr;
}

// File lists travel as a URI list, CR LF after each entry.
bool TQLocalRawClipboard::encodeFileListForTransfer(TQStringRef paths, TQDataRef &r_data) const
{
    return TQRawClipboardEncodeUriList(paths, r_data);
}

bool TQLocalRawClipboard::decodeTransferredFileList(TQDataRef data, TQStringRef &r_paths) const
{
    return TQRawClipboardDecodeUriList(data, r_paths);
}

bool TQLocalRawClipboard::encodeHTMLFragmentForTransfer(TQDataRef html, TQDataRef &r_data) const
{
    r_data = TQValueRetain(html);
    return true;
}

bool TQLocalRawClipboard::decodeTransferredHTML(TQDataRef data, TQDataRef &r_html) const
{
    // Some browsers offer HTML as UTF-16 behind a byte-order mark; the rest
    // of the engine reads it as UTF-8.
    const uint8_t *t_bytes = data != nullptr ? TQDataGetBytePtr(data) : nullptr;
    uindex_t t_length = data != nullptr ? TQDataGetLength(data) : 0;
    bool t_little = t_length >= 2 && t_bytes[0] == 0xFF && t_bytes[1] == 0xFE;
    bool t_big = t_length >= 2 && t_bytes[0] == 0xFE && t_bytes[1] == 0xFF;
    if (!t_little && !t_big)
    {
        r_html = TQValueRetain(data);
        return true;
    }
    TQValueHolder<TQDataObj> t_units;
    TQValueHolder<TQStringObj> t_html;
    // Skips the two bytes of the mark and rounds down to whole units, so an odd last byte is
    // dropped: FF FE 3C 00 and one stray byte give (5 - 2) & ~1 = 2 bytes, the single character
    // "<", which is written back as 3C.
    return TQDataCreateWithBytes(t_bytes + 2, (t_length - 2) & ~uindex_t(1), t_units.Ref()) &&
           TQStringDecode(t_units.Get(), t_little ? kTQStringEncodingUTF16LE : kTQStringEncodingUTF16BE, false,
                          t_html.Ref()) &&
           TQStringEncode(t_html.Get(), kTQStringEncodingUTF8, false, r_html);
}

bool TQLocalRawClipboard::encodeBMPForTransfer(TQDataRef bmp, TQDataRef &r_data) const
{
    r_data = TQValueRetain(bmp);
    return true;
}

bool TQLocalRawClipboard::decodeTransferredBMP(TQDataRef data, TQDataRef &r_bmp) const
{
    r_bmp = TQValueRetain(data);
    return true;
}

// Stores data a second time under the names the platform's table lists for the type, converted
// first where the row has a converter. addRepresentation calls it after each successful add.
void TQLocalRawClipboard::addAliasRepresentations(TQRawClipboardItem &item, TQStringRef type, TQDataRef data)
{
    const TQClipboardTypeNames *t_names = TypeNames();
    for (uindex_t i = 0; t_names != nullptr && i < t_names->alias_count; i++)
    {
        const TQClipboardTypeAliases &t_row = t_names->aliases[i];
        if (!TQStringIsEqualToCString(type, t_row.type, kTQStringCompareExact))
            continue;
        // Data that cannot be converted goes under the other names empty.
        TQValueHolder<TQDataObj> t_converted;
        if (t_row.convert != nullptr && (data == nullptr || !t_row.convert(data, t_converted.Ref())))
            t_converted.Set(nullptr);
        // Each alias goes back through addRepresentation, which looks that alias up in the same
        // table. No chain of rows may lead back to its start, or the calls would not end.
        for (const char *t_alias : t_row.names)
            if (t_alias != nullptr)
                (void)item.addRepresentation(NamedString(t_alias), t_row.convert != nullptr ? t_converted.Get() : data);
        // The first row for a type settles its aliases; a later row for the same type is not
        // reached.
        return;
    }
}

// The caller gets its own reference, so the item survives even if ownership is lost while it is
// being read.
TQRawClipboardItem *TQLocalRawClipboard::getPushedItem() const
{
    return m_pushed_item != nullptr ? m_pushed_item->retain() : nullptr;
}

// Lets go of the published item only; the current item stays as it was.
void TQLocalRawClipboard::lostOwnership()
{
    if (m_pushed_item != nullptr)
        m_pushed_item->release();
    m_pushed_item = nullptr;
    m_owned = false;
}

void TQLocalRawClipboard::setOwned(bool owned)
{
    m_owned = owned;
}

// The pushed item is the current one with one more reference, not a copy, so representations added
// to it later are seen through both pointers. Without a current item, the pushed one becomes null:
// an empty clipboard was published.
void TQLocalRawClipboard::notePushed()
{
    if (m_pushed_item != nullptr)
        m_pushed_item->release();
    m_pushed_item = m_current_item != nullptr ? m_current_item->retain() : nullptr;
    m_owned = true;
    m_dirty = false;
}

// Starts a read-only item for content that comes from outside and drops both earlier items. Unlike
// createNewItem it returns the pointer without adding a reference, so the caller must not release
// it.
TQRawClipboardItem *TQLocalRawClipboard::beginExternalItem()
{
    if (m_current_item != nullptr)
        m_current_item->release();
    if (m_pushed_item != nullptr)
        m_pushed_item->release();
    m_pushed_item = nullptr;
    m_external = true;
    m_current_item = new (std::nothrow) TQRawClipboardItem(this, true);
    return m_current_item;
}

// Fills a read-only item: it bypasses addRepresentation, so it neither marks the clipboard dirty
// nor adds aliases. It does not look for an existing entry of the same type.
bool TQLocalRawClipboard::appendFetched(TQRawClipboardItem &item, TQStringRef type, TQDataRef data)
{
    return item.appendRepresentation(type, data);
}

// ---- Codecs ----

namespace
{

// The slash is kept so that a path's separators stay readable. All bytes from 0x80 up fall outside
// these ranges, so each byte of a multi-byte UTF-8 character gets its own escape.
bool IsUnreservedPathByte(uint8_t byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '*' || byte == '-' || byte == '.' || byte == '_' || byte == '/';
}

int HexValue(uint8_t byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    // Outside the range of a digit, so the caller can tell a bad character from the value 0.
    return -1;
}

bool AppendCString(TQDataRef data, const char *text)
{
    uindex_t t_length = 0;
    while (text[t_length] != '\0')
        t_length++;
    return TQDataAppendBytes(data, reinterpret_cast<const uint8_t *>(text), t_length);
}

// One URI of the list, its escapes decoded and read as UTF-8, the file part
// kept: false on a cut or non-hexadecimal escape and on a host with no path.
bool DecodeUriLine(const uint8_t *bytes, uindex_t length, TQStringRef result)
{
    // The bytes are gathered first and read as UTF-8 as a whole, because one character may be
    // spread over several escapes: "%C3%A9" is two bytes but a single character.
    TQValueHolder<TQDataObj> t_decoded;
    if (!TQDataCreateMutable(0, t_decoded.Ref()))
        return false;
    for (uindex_t i = 0; i < length; i++)
    {
        uint8_t t_byte = bytes[i];
        if (t_byte == '%')
        {
            // The percent sign and two digits must all be there: "%2" at the end leaves 2 bytes
            // and fails here, before the reads beyond it.
            if (length - i < 3)
                return false;
            int t_high = HexValue(bytes[i + 1]);
            int t_low = HexValue(bytes[i + 2]);
            if (t_high < 0 || t_low < 0)
                return false;
            // "%20" gives 2 * 16 + 0 = 32, a space. The index then moves over the two digits, and
            // the loop's own step over the percent sign.
            t_byte = uint8_t(t_high * 16 + t_low);
            i += 2;
        }
        if (!TQDataAppendByte(t_decoded.Get(), t_byte))
            return false;
    }
    TQValueHolder<TQStringObj> t_line;
    if (!TQStringDecode(t_decoded.Get(), kTQStringEncodingUTF8, false, t_line.Ref()))
        return false;
    uindex_t t_start = 0;
    uindex_t t_line_length = TQStringGetLength(t_line.Get());
    static const char kFilePrefix[] = "file://";
    bool t_is_file = t_line_length >= 7;
    for (uindex_t i = 0; t_is_file && i < 7; i++)
        t_is_file = TQStringGetCharAtIndex(t_line.Get(), i) == unichar_t(kFilePrefix[i]);
    if (t_is_file)
    {
        t_start = 7;
        while (t_start < t_line_length && TQStringGetCharAtIndex(t_line.Get(), t_start) != '/')
            t_start++;
        if (t_start == t_line_length)
            return false;
    }
    return TQStringAppendSubstring(result, t_line.Get(), TQRange{t_start, t_line_length - t_start});
}

}  // namespace

bool TQRawClipboardEncodeUriList(TQStringRef paths, TQDataRef &r_data)
{
    TQValueHolder<TQDataObj> t_result;
    if (!TQDataCreateMutable(0, t_result.Ref()))
        return false;
    uindex_t t_length = TQStringGetLength(paths);
    uindex_t t_start = 0;
    static const char kHex[] = "0123456789ABCDEF";
    while (t_start < t_length)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TQStringGetCharAtIndex(paths, t_end) != '\n')
            t_end++;
        // An empty line names no file.
        if (t_end > t_start)
        {
            TQValueHolder<TQStringObj> t_path;
            TQValueHolder<TQDataObj> t_bytes;
            if (!TQStringCopySubstring(paths, TQRange{t_start, t_end - t_start}, t_path.Ref()) ||
                !TQStringEncode(t_path.Get(), kTQStringEncodingUTF8, false, t_bytes.Ref()) ||
                !AppendCString(t_result.Get(), "file://"))
                return false;
            const uint8_t *t_ptr = TQDataGetBytePtr(t_bytes.Get());
            uindex_t t_count = TQDataGetLength(t_bytes.Get());
            for (uindex_t i = 0; i < t_count; i++)
            {
                uint8_t t_byte = t_ptr[i];
                // The two hexadecimal digits are the byte's high and low halves: 0x20 >> 4 is 2
                // and 0x20 & 15 is 0, giving "%20".
                bool t_ok = IsUnreservedPathByte(t_byte)
                                ? TQDataAppendByte(t_result.Get(), t_byte)
                                : (TQDataAppendByte(t_result.Get(), '%') &&
                                   TQDataAppendByte(t_result.Get(), uint8_t(kHex[t_byte >> 4])) &&
                                   TQDataAppendByte(t_result.Get(), uint8_t(kHex[t_byte & 15])));
                if (!t_ok)
                    return false;
            }
            // The last entry gets its CR LF too; TQGdkUriListToCopiedFiles counts on a final line
            // end that it can replace.
            if (!AppendCString(t_result.Get(), "\r\n"))
                return false;
        }
        t_start = t_end + 1;
    }
    return TQDataCopy(t_result.Get(), r_data);
}

// The reverse of TQRawClipboardEncodeUriList: paths come back separated by line feeds, with none
// after the last. One entry that cannot be decoded fails the whole list.
bool TQRawClipboardDecodeUriList(TQDataRef data, TQStringRef &r_paths)
{
    TQValueHolder<TQStringObj> t_result;
    if (!TQStringCreateMutable(0, t_result.Ref()))
        return false;
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    uindex_t t_length = TQDataGetLength(data);
    uindex_t t_start = 0;
    bool t_first = true;
    while (t_start < t_length)
    {
        uindex_t t_end = t_start;
        // Only the pair CR LF ends a line; a lone CR or LF stays part of it. The bound on t_end +
        // 1 keeps a CR in the last byte from causing a read past the end.
        while (t_end < t_length && !(t_bytes[t_end] == '\r' && t_end + 1 < t_length && t_bytes[t_end + 1] == '\n'))
            t_end++;
        if (!t_first && !TQStringAppendChar(t_result.Get(), '\n'))
            return false;
        t_first = false;
        if (!DecodeUriLine(t_bytes + t_start, t_end - t_start, t_result.Get()))
            return false;
        // The CR LF that ends the last line starts no further one.
        t_start = t_end + 2;
    }
    return TQStringCopy(t_result.Get(), r_paths);
}

bool TQGdkUriListToCopiedFiles(TQDataRef uri_list, TQDataRef &r_data)
{
    const uint8_t *t_bytes = TQDataGetBytePtr(uri_list);
    uindex_t t_length = TQDataGetLength(uri_list);
    TQValueHolder<TQDataObj> t_result;
    if (!TQDataCreateMutable(0, t_result.Ref()) || !AppendCString(t_result.Get(), "copy\n"))
        return false;
    // CR LF becomes LF; then the final line feed gives way to a NUL.
    uindex_t t_kept = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        // Just the CR is skipped; the LF behind it is copied on the next pass.
        if (t_bytes[i] == '\r' && i + 1 < t_length && t_bytes[i + 1] == '\n')
            continue;
        if (!TQDataAppendByte(t_result.Get(), t_bytes[i]))
            return false;
        t_kept++;
    }
    // With nothing copied, the byte removed below would be the line feed after "copy", so an empty
    // list is refused.
    if (t_kept == 0)
        return false;
    uindex_t t_total = TQDataGetLength(t_result.Get());
    if (!TQDataRemove(t_result.Get(), t_total - 1, 1) || !TQDataAppendByte(t_result.Get(), 0))
        return false;
    return TQDataCopy(t_result.Get(), r_data);
}

// ---- Conversions ----

namespace
{

// Starts out with null entries, so conversions fail until TQClipboardSetConverters is called.
TQClipboardConverters s_converters;

// Paired by position with the encodings below: type 0 holds UTF-8, type 1 UTF-16, type 4
// Windows-1252. The order is also the order in which copyAsText looks for text, so the Unicode
// forms come before the 8-bit ones. Change both arrays together.
const uint32_t kPlainTextTypes[] = {0, 1, 2, 3, 4};
const TQStringEncoding kPlainTextEncodings[] = {kTQStringEncodingUTF8, kTQStringEncodingUTF16,
                                                kTQStringEncodingISO8859_1, kTQStringEncodingMacRoman,
                                                kTQStringEncodingWindows1252};

}  // namespace

void TQClipboardSetConverters(const TQClipboardConverters *converters)
{
    // The table is copied, so the caller's need not outlive the call. Passing null removes all
    // converters.
    s_converters = converters != nullptr ? *converters : TQClipboardConverters{};
}

// A missing converter counts as a failed conversion, here and in the functions that follow.
// Callers thus need a single test, and an engine without converters can still exchange plain text
// and raw formats.
bool TQClipboardConvertRTFToStyledText(TQDataRef rtf, TQDataRef &r_styled)
{
    return s_converters.rtf_to_styled_text != nullptr && s_converters.rtf_to_styled_text(rtf, r_styled);
}

bool TQClipboardConvertHTMLToStyledText(TQStringRef html, TQDataRef &r_styled)
{
    return s_converters.html_to_styled_text != nullptr && s_converters.html_to_styled_text(html, r_styled);
}

bool TQClipboardConvertStyledArrayToStyledText(TQArrayRef array, TQDataRef &r_styled)
{
    return s_converters.styled_array_to_styled_text != nullptr &&
           s_converters.styled_array_to_styled_text(array, r_styled);
}

bool TQClipboardConvertTextToStyledText(TQStringRef text, TQDataRef &r_styled)
{
    return s_converters.text_to_styled_text != nullptr && s_converters.text_to_styled_text(text, r_styled);
}

bool TQClipboardConvertStyledTextToText(TQDataRef styled, TQStringRef &r_text)
{
    return s_converters.styled_text_to_text != nullptr && s_converters.styled_text_to_text(styled, r_text);
}

bool TQClipboardConvertStyledTextToHTML(TQDataRef styled, TQStringRef &r_html)
{
    return s_converters.styled_text_to_html != nullptr && s_converters.styled_text_to_html(styled, r_html);
}

bool TQClipboardConvertStyledTextToRTF(TQDataRef styled, TQDataRef &r_rtf)
{
    return s_converters.styled_text_to_rtf != nullptr && s_converters.styled_text_to_rtf(styled, r_rtf);
}

bool TQClipboardConvertStyledTextToStyledArray(TQDataRef styled, TQArrayRef &r_array)
{
    return s_converters.styled_text_to_styled_array != nullptr &&
           s_converters.styled_text_to_styled_array(styled, r_array);
}

// ---- The engine clipboard ----

TQClipboard::TQClipboard(TQRawClipboard *raw)
    : m_references(1), m_raw(raw), m_lock_count(0), m_private_data(nullptr), m_dirty(false), m_is_drag_board(false)
{
}

// The constructor takes over the caller's reference to the raw clipboard without adding one, and
// this release gives it back.
TQClipboard::~TQClipboard()
{
    TQValueRelease(m_private_data);
    if (m_raw != nullptr)
        m_raw->release();
}

// Locks nest, and only the step from 0 to 1 pulls, so the content is not refreshed in the middle
// of a group of calls. skip_pull matters at that step alone. A failed pull is ignored, and the
// clipboard is then read as it stands.
void TQClipboard::lock(bool skip_pull)
{
    if (m_lock_count++ == 0 && !skip_pull)
        (void)pullUpdates();
}

void TQClipboard::unlock()
{
    // An unlock without a lock is ignored, which keeps the count from going below 0.
    if (m_lock_count == 0)
        return;
    if (--m_lock_count == 0 && m_dirty)
    {
        m_dirty = false;
        if (m_raw != nullptr && !m_raw->pushUpdates())
            // Ownership refused: the next last unlock tries again.
            m_dirty = true;
    }
}

// The private value belongs to content this process published, so it is dropped once the raw
// clipboard is no longer owned. The drag board is exempt and keeps its value either way.
bool TQClipboard::pullUpdates()
{
    if (m_raw == nullptr)
        return false;
    if (!m_is_drag_board && !m_raw->isOwned())
        clearPrivateData();
    return m_raw->pullUpdates();
}

// Publishes without regard to the lock count. This is how changes to the drag board get out, since
// its standing lock keeps unlock from reaching 0.
bool TQClipboard::pushUpdates(bool force)
{
    if (!force && !m_dirty)
        return true;
    m_dirty = false;
    return m_raw != nullptr && m_raw->pushUpdates();
}

bool TQClipboard::flushData()
{
    return m_raw != nullptr && m_raw->flushData();
}

// Adds its own reference, unlike the constructor, so the caller keeps the one it has. Retaining
// first makes it harmless to set the clipboard already in use.
void TQClipboard::setRawClipboard(TQRawClipboard *raw)
{
    if (raw != nullptr)
        raw->retain();
    if (m_raw != nullptr)
        m_raw->release();
    m_raw = raw;
}

bool TQClipboard::isOwned() const
{
    return m_raw != nullptr && m_raw->isOwned();
}

// A private value alone makes the clipboard count as filled, even if there is no item below.
bool TQClipboard::isEmpty() const
{
    return (m_raw == nullptr || m_raw->getItemCount() == 0) && m_private_data == nullptr;
}

// Clears the raw side directly instead of through clear(): the private value stays and m_dirty is
// not set, so the last unlock does not publish an empty clipboard because of this.
void TQClipboard::releaseExternalData()
{
    if (m_raw != nullptr && m_raw->isExternalData())
        m_raw->clear();
}

void TQClipboard::clear()
{
    clearPrivateData();
    TQClipboardLock t_lock(*this);
    if (m_raw != nullptr)
        m_raw->clear();
    // Set while the lock is still held, so that the unlock at the end of the method publishes the
    // empty state, or an outer lock does so later.
    m_dirty = true;
}

bool TQClipboard::setPrivateData(TQValueRef value)
{
    // Outside content cannot be extended, since its item is read-only, so it is cleared before the
    // private value takes its place.
    if (m_raw != nullptr && m_raw->isExternalData())
        clear();
    TQValueRelease(m_private_data);
    m_private_data = value != nullptr ? TQValueRetain(value) : nullptr;
    // A private value has no bytes of its own to publish, so an item without representations is
    // put in place for the raw clipboard to hold.
    if (m_raw != nullptr && m_raw->getItemCount() == 0)
    {
        TQRawClipboardItem *t_item = m_raw->createNewItem();
        if (t_item == nullptr)
            return false;
        bool t_added = m_raw->addItem(t_item);
        // Gives back the reference that createNewItem handed out; the raw clipboard holds another.
        t_item->release();
        return t_added;
    }
    return true;
}

bool TQClipboard::copyAsPrivateData(TQValueRef &r_value) const
{
    if (m_private_data == nullptr)
        return false;
    r_value = TQValueRetain(m_private_data);
    return true;
}

void TQClipboard::clearPrivateData()
{
    TQValueRelease(m_private_data);
    m_private_data = nullptr;
}

// Returns a borrowed pointer that is good while the item stays current. Clearing the raw clipboard
// may free it, so callers use it before they change anything.
const TQRawClipboardItem *TQClipboard::firstItem() const
{
    if (m_raw == nullptr)
        return nullptr;
    // The cast selects the const overload. It too returns an added reference, which the release
    // below gives back.
    const TQRawClipboardItem *t_item = static_cast<const TQRawClipboard *>(m_raw)->getItemAtIndex(0);
    if (t_item == nullptr)
        return nullptr;
    // The raw clipboard keeps its own reference while the item is current.
    const_cast<TQRawClipboardItem *>(t_item)->release();
    return t_item;
}

// Looks for the type's own name first and then for its aliases in order, until one is present or
// the aliases run out. It uses m_raw unchecked: an item can only have come from firstItem, which
// returns null without a raw clipboard.
const TQRawClipboardRepresentation *TQClipboard::findKnown(const TQRawClipboardItem &item, uint32_t known_type) const
{
    TQStringRef t_type = m_raw->getKnownTypeString(known_type);
    if (t_type == nullptr)
        return nullptr;
    const TQRawClipboardRepresentation *t_rep = item.findRepresentation(t_type);
    for (uindex_t i = 0; t_rep == nullptr; i++)
    {
        TQStringRef t_alias = m_raw->getKnownTypeAlias(known_type, i);
        if (t_alias == nullptr)
            break;
        t_rep = item.findRepresentation(t_alias);
    }
    return t_rep;
}

bool TQClipboard::firstItemHas(uint32_t known_type) const
{
    const TQRawClipboardItem *t_item = firstItem();
    return t_item != nullptr && findKnown(*t_item, known_type) != nullptr;
}

// The lock pulls when it is the outermost, so the answer reflects the present content.
// firstItemHas takes no lock itself and is meant for callers that already hold one.
bool TQClipboard::lockedHas(uint32_t known_type)
{
    TQClipboardLock t_lock(*this);
    return firstItemHas(known_type);
}

bool TQClipboard::hasPlainText()
{
    TQClipboardLock t_lock(*this);
    for (uint32_t t_type : kPlainTextTypes)
        if (firstItemHas(t_type))
            return true;
    return false;
}

bool TQClipboard::hasStyledTextData()
{
    return lockedHas(kTQRawClipboardKnownTypeStyledText);
}

bool TQClipboard::hasRTF()
{
    return lockedHas(kTQRawClipboardKnownTypeRTF);
}

bool TQClipboard::hasHTML()
{
    return lockedHas(kTQRawClipboardKnownTypeHTML);
}

bool TQClipboard::hasPNG()
{
    return lockedHas(kTQRawClipboardKnownTypePNG);
}

bool TQClipboard::hasGIF()
{
    return lockedHas(kTQRawClipboardKnownTypeGIF);
}

bool TQClipboard::hasJPEG()
{
    return lockedHas(kTQRawClipboardKnownTypeJPEG);
}

// Either of the two bitmap types will do; copyAsBMP accepts the same pair.
bool TQClipboard::hasBMP()
{
    TQClipboardLock t_lock(*this);
    return firstItemHas(kTQRawClipboardKnownTypeWinDIB) || firstItemHas(kTQRawClipboardKnownTypeWinDIBv5);
}

bool TQClipboard::hasWinMetafile()
{
    return lockedHas(kTQRawClipboardKnownTypeWinMetafile);
}

bool TQClipboard::hasWinEnhancedMetafile()
{
    return lockedHas(kTQRawClipboardKnownTypeWinEnhancedMetafile);
}

bool TQClipboard::hasObjects()
{
    return lockedHas(kTQRawClipboardKnownTypeObjects);
}

// Takes no lock and so pulls nothing: the answer is about the content as last pulled, unless the
// caller holds a lock, as hasText does.
bool TQClipboard::hasFileList() const
{
    return firstItemHas(kTQRawClipboardKnownTypeFileURL) || firstItemHas(kTQRawClipboardKnownTypeFileURLList);
}

bool TQClipboard::hasStyledText()
{
    TQClipboardLock t_lock(*this);
    return firstItemHas(kTQRawClipboardKnownTypeStyledText) || firstItemHas(kTQRawClipboardKnownTypeRTF) ||
           firstItemHas(kTQRawClipboardKnownTypeHTML);
}

bool TQClipboard::hasImage()
{
    TQClipboardLock t_lock(*this);
    return firstItemHas(kTQRawClipboardKnownTypePNG) || firstItemHas(kTQRawClipboardKnownTypeGIF) ||
           firstItemHas(kTQRawClipboardKnownTypeJPEG) || firstItemHas(kTQRawClipboardKnownTypeWinDIB) ||
           firstItemHas(kTQRawClipboardKnownTypeWinDIBv5);
}

bool TQClipboard::hasText()
{
    // Held across all three tests, so that their own locks merely nest and they judge the same
    // content after a single pull.
    TQClipboardLock t_lock(*this);
    return hasPlainText() || hasStyledText() || hasFileList();
}

// The first representation of a listed type decides, in the order the item stores them: 1 for the
// image list, -1 for the text list, 0 when none matches. With an unlisted type, then a text type,
// then an image type, the result is -1. Only the types' own names are compared, not their aliases.
int32_t TQClipboard::getLeadingKind()
{
    TQClipboardLock t_lock(*this);
    const TQRawClipboardItem *t_item = firstItem();
    if (t_item == nullptr)
        return 0;
    static const uint32_t kImageTypes[] = {7, 8, 9};
    static const uint32_t kTextTypes[] = {0, 1, 2, 3, 4, 5, 6, 16};
    for (uindex_t i = 0; i < t_item->getRepresentationCount(); i++)
    {
        const TQRawClipboardRepresentation *t_rep = t_item->getRepresentationAtIndex(i);
        if (t_rep == nullptr)
            continue;
        auto t_is = [&](uint32_t known_type) {
            TQStringRef t_type = m_raw->getKnownTypeString(known_type);
            return t_type != nullptr && TQStringIsEqualTo(t_rep->getTypeString(), t_type, kTQStringCompareExact);
        };
        for (uint32_t t_type : kImageTypes)
            if (t_is(t_type))
                return 1;
        for (uint32_t t_type : kTextTypes)
            if (t_is(t_type))
                return -1;
    }
    return 0;
}

// Returns the first item, made on demand, as a borrowed pointer. It marks the clipboard dirty in
// advance, so callers hold a lock whose last release publishes what they add.
TQRawClipboardItem *TQClipboard::getWritableItem()
{
    if (m_raw == nullptr)
        return nullptr;
    TQRawClipboardItem *t_item = m_raw->getItemAtIndex(0);
    if (t_item == nullptr)
    {
        t_item = m_raw->createNewItem();
        if (t_item == nullptr)
            return nullptr;
        if (!m_raw->addItem(t_item))
        {
            // The item was not accepted, so the reference from createNewItem is given back before
            // failing.
            t_item->release();
            return nullptr;
        }
    }
    m_dirty = true;
    // The raw clipboard keeps its own reference while the item is current.
    t_item->release();
    return t_item;
}

// Outside content is read-only, so it is cleared, private value included, and a new item is begun.
// Content of our own is kept, and the new type joins it.
TQRawClipboardItem *TQClipboard::prepareAdd()
{
    if (m_raw != nullptr && m_raw->isExternalData())
        clear();
    return getWritableItem();
}

bool TQClipboard::addKnownType(uint32_t known_type, TQDataRef data)
{
    TQClipboardLock t_lock(*this);
    if (m_raw == nullptr)
        return false;
    // Looked up before prepareAdd, so that a type the platform does not offer fails without
    // clearing outside content first.
    TQStringRef t_type = m_raw->getKnownTypeString(known_type);
    if (t_type == nullptr)
        return false;
    TQRawClipboardItem *t_item = prepareAdd();
    return t_item != nullptr && t_item->addRepresentation(t_type, data);
}

// Stores the text once for each plain text type the platform names and skips the rest. If an
// encoding or an add fails it stops at once, and the types already added stay in the item.
bool TQClipboard::addTextToItem(TQRawClipboardItem &item, TQStringRef text)
{
    for (uint32_t i = 0; i < 5; i++)
    {
        TQStringRef t_type = m_raw->getKnownTypeString(kPlainTextTypes[i]);
        if (t_type == nullptr)
            continue;
        TQValueHolder<TQDataObj> t_bytes;
        if (!TQStringEncode(text, kPlainTextEncodings[i], false, t_bytes.Ref()) ||
            !item.addRepresentation(t_type, t_bytes.Get()))
            return false;
    }
    return true;
}

bool TQClipboard::addText(TQStringRef text)
{
    TQClipboardLock t_lock(*this);
    if (m_raw == nullptr)
        return false;
    // Outside content goes through clear(), which drops the private value too. Styled text of our
    // own is removed from the raw clipboard alone, and the private value survives.
    if (m_raw->isExternalData())
        clear();
    // Plain text replaces styled text.
    if (hasStyledText())
        m_raw->clear();
    TQRawClipboardItem *t_item = getWritableItem();
    return t_item != nullptr && addTextToItem(*t_item, text);
}

// Stores the styled text and then the forms derived from it, RTF, HTML and plain text, so that
// other programs can choose. One lock spans all of it, so they are published together.
bool TQClipboard::addStyledText(TQDataRef styled)
{
    TQClipboardLock t_lock(*this);
    if (m_raw == nullptr)
        return false;
    TQRawClipboardItem *t_item = prepareAdd();
    TQStringRef t_styled_type = m_raw->getKnownTypeString(kTQRawClipboardKnownTypeStyledText);
    if (t_item == nullptr || t_styled_type == nullptr || !t_item->addRepresentation(t_styled_type, styled))
        return false;
    TQStringRef t_rtf_type = m_raw->getKnownTypeString(kTQRawClipboardKnownTypeRTF);
    TQValueHolder<TQDataObj> t_rtf;
    // A conversion that is not available just leaves this form out; only a failure to add it ends
    // the method.
    if (t_rtf_type != nullptr && TQClipboardConvertStyledTextToRTF(styled, t_rtf.Ref()) &&
        !t_item->addRepresentation(t_rtf_type, t_rtf.Get()))
        return false;
    TQStringRef t_html_type = m_raw->getKnownTypeString(kTQRawClipboardKnownTypeHTML);
    TQValueHolder<TQStringObj> t_html;
    if (t_html_type != nullptr && TQClipboardConvertStyledTextToHTML(styled, t_html.Ref()))
    {
        TQValueHolder<TQDataObj> t_utf8, t_transfer;
        // Once the HTML exists, failing to encode, wrap or add it does count as a failure.
        if (!TQStringEncode(t_html.Get(), kTQStringEncodingUTF8, false, t_utf8.Ref()) ||
            !m_raw->encodeHTMLFragmentForTransfer(t_utf8.Get(), t_transfer.Ref()) ||
            !t_item->addRepresentation(t_html_type, t_transfer.Get()))
            return false;
    }
    TQValueHolder<TQStringObj> t_text;
    if (TQClipboardConvertStyledTextToText(styled, t_text.Ref()))
        return addTextToItem(*t_item, t_text.Get());
    return true;
}

bool TQClipboard::addStyledTextArray(TQArrayRef array)
{
    TQValueHolder<TQDataObj> t_styled;
    return TQClipboardConvertStyledArrayToStyledText(array, t_styled.Ref()) && addStyledText(t_styled.Get());
}

// Goes through styled text, so the HTML and plain text forms are offered as well. addRTF, by
// contrast, stores the given bytes under the RTF type without converting them.
bool TQClipboard::addRTFText(TQDataRef rtf)
{
    TQValueHolder<TQDataObj> t_styled;
    return TQClipboardConvertRTFToStyledText(rtf, t_styled.Ref()) && addStyledText(t_styled.Get());
}

bool TQClipboard::addHTMLText(TQStringRef html)
{
    TQValueHolder<TQDataObj> t_styled;
    return TQClipboardConvertHTMLToStyledText(html, t_styled.Ref()) && addStyledText(t_styled.Get());
}

// Offers the paths as a file list, and as plain text too unless text is already there. The outer
// lock keeps the two adds in a single publication.
bool TQClipboard::addFileList(TQStringRef paths)
{
    TQClipboardLock t_lock(*this);
    if (m_raw == nullptr)
        return false;
    TQValueHolder<TQDataObj> t_list;
    if (!m_raw->encodeFileListForTransfer(paths, t_list.Ref()) ||
        !addKnownType(kTQRawClipboardKnownTypeFileURLList, t_list.Get()))
        return false;
    if (hasPlainText())
        return true;
    TQRawClipboardItem *t_item = getWritableItem();
    return t_item != nullptr && addTextToItem(*t_item, paths);
}

bool TQClipboard::addImage(TQDataRef image)
{
    uint32_t t_type;
    // t_type is read only after the classifier has succeeded, since it has no value before that.
    if (s_converters.classify_image == nullptr || !s_converters.classify_image(image, t_type))
        return false;
    switch (t_type)
    {
    case kTQRawClipboardKnownTypePNG:
        return addPNG(image);
    case kTQRawClipboardKnownTypeGIF:
        return addGIF(image);
    case kTQRawClipboardKnownTypeJPEG:
        return addJPEG(image);
    // Bitmaps are reported as this type and still pass through addBMP, which puts them into the
    // platform's transfer form.
    case kTQRawClipboardKnownTypeWinDIBv5:
        return addBMP(image);
    default:
        return false;
    }
}

bool TQClipboard::addObjects(TQDataRef pickle)
{
    return addKnownType(kTQRawClipboardKnownTypeObjects, pickle);
}

bool TQClipboard::addRTF(TQDataRef rtf)
{
    return addKnownType(kTQRawClipboardKnownTypeRTF, rtf);
}

bool TQClipboard::addHTML(TQStringRef html)
{
    // Checked here and not left to addKnownType, because the raw clipboard is needed before that
    // for the transfer form.
    if (m_raw == nullptr)
        return false;
    TQValueHolder<TQDataObj> t_utf8, t_transfer;
    return TQStringEncode(html, kTQStringEncodingUTF8, false, t_utf8.Ref()) &&
           m_raw->encodeHTMLFragmentForTransfer(t_utf8.Get(), t_transfer.Ref()) &&
           addKnownType(kTQRawClipboardKnownTypeHTML, t_transfer.Get());
}

bool TQClipboard::addPNG(TQDataRef png)
{
    return addKnownType(kTQRawClipboardKnownTypePNG, png);
}

bool TQClipboard::addGIF(TQDataRef gif)
{
    return addKnownType(kTQRawClipboardKnownTypeGIF, gif);
}

bool TQClipboard::addJPEG(TQDataRef jpeg)
{
    return addKnownType(kTQRawClipboardKnownTypeJPEG, jpeg);
}

bool TQClipboard::addBMP(TQDataRef bmp)
{
    // Where the platform has no name for the type, the bitmap is refused before any work goes into
    // encoding it.
    if (m_raw == nullptr || m_raw->getKnownTypeString(kTQRawClipboardKnownTypeWinDIBv5) == nullptr)
        return false;
    TQValueHolder<TQDataObj> t_transfer;
    return m_raw->encodeBMPForTransfer(bmp, t_transfer.Ref()) &&
           addKnownType(kTQRawClipboardKnownTypeWinDIBv5, t_transfer.Get());
}

bool TQClipboard::addWinMetafile(TQDataRef data)
{
    return addKnownType(kTQRawClipboardKnownTypeWinMetafile, data);
}

bool TQClipboard::addWinEnhancedMetafile(TQDataRef data)
{
    return addKnownType(kTQRawClipboardKnownTypeWinEnhancedMetafile, data);
}

// Takes no lock; callers hold one. The caller owns the reference it receives.
bool TQClipboard::findKnownType(uint32_t known_type, TQDataRef &r_data) const
{
    const TQRawClipboardItem *t_item = firstItem();
    if (t_item == nullptr)
        return false;
    const TQRawClipboardRepresentation *t_rep = findKnown(*t_item, known_type);
    if (t_rep == nullptr)
        return false;
    // A representation without data reads as empty data and still counts as found. This happens
    // for an alias whose conversion failed.
    r_data = TQValueRetain(t_rep->getData() != nullptr ? t_rep->getData() : kTQEmptyData);
    return true;
}

bool TQClipboard::copyRawType(uint32_t known_type, TQDataRef &r_data)
{
    TQClipboardLock t_lock(*this);
    return findKnownType(known_type, r_data);
}

// The first plain text type present decides, in the order of kPlainTextTypes: if its bytes cannot
// be decoded, the later types are not tried. With no plain text at all, a file list is returned as
// its paths.
bool TQClipboard::copyAsText(TQStringRef &r_text)
{
    TQClipboardLock t_lock(*this);
    for (uint32_t i = 0; i < 5; i++)
    {
        TQValueHolder<TQDataObj> t_bytes;
        if (!findKnownType(kPlainTextTypes[i], t_bytes.Ref()))
            continue;
        TQValueHolder<TQStringObj> t_text;
        // CR LF and CR become LF, U+2028 a vertical tab, U+2029 LF.
        return TQStringDecode(t_bytes.Get(), kPlainTextEncodings[i], false, t_text.Ref()) &&
               TQStringNormalizeLineEndings(t_text.Get(), 0, 3, r_text);
    }
    return copyAsFileList(r_text);
}

bool TQClipboard::copyAsFileList(TQStringRef &r_paths)
{
    TQClipboardLock t_lock(*this);
    TQValueHolder<TQDataObj> t_list;
    return findKnownType(kTQRawClipboardKnownTypeFileURLList, t_list.Ref()) &&
           m_raw->decodeTransferredFileList(t_list.Get(), r_paths);
}

// Tries styled text, RTF, HTML and then plain text, from the richest form to the poorest. The
// first one present is final: a failed RTF conversion does not fall back to the HTML.
bool TQClipboard::copyAsStyledText(TQDataRef &r_styled)
{
    TQClipboardLock t_lock(*this);
    if (findKnownType(kTQRawClipboardKnownTypeStyledText, r_styled))
        return true;
    TQValueHolder<TQDataObj> t_data;
    if (findKnownType(kTQRawClipboardKnownTypeRTF, t_data.Ref()))
        return TQClipboardConvertRTFToStyledText(t_data.Get(), r_styled);
    if (findKnownType(kTQRawClipboardKnownTypeHTML, t_data.Ref()))
    {
        TQValueHolder<TQDataObj> t_utf8;
        TQValueHolder<TQStringObj> t_html;
        // Undoes the steps of addHTML in reverse: transfer form to UTF-8 bytes, bytes to a string,
        // and then on to styled text.
        return m_raw->decodeTransferredHTML(t_data.Get(), t_utf8.Ref()) &&
               TQStringDecode(t_utf8.Get(), kTQStringEncodingUTF8, false, t_html.Ref()) &&
               TQClipboardConvertHTMLToStyledText(t_html.Get(), r_styled);
    }
    TQValueHolder<TQStringObj> t_text;
    return copyAsText(t_text.Ref()) && TQClipboardConvertTextToStyledText(t_text.Get(), r_styled);
}

// Built from styled text, so it works for any source copyAsStyledText can read, plain text
// included. copyAsRTF returns the stored RTF bytes themselves.
bool TQClipboard::copyAsRTFText(TQDataRef &r_rtf)
{
    TQValueHolder<TQDataObj> t_styled;
    return copyAsStyledText(t_styled.Ref()) && TQClipboardConvertStyledTextToRTF(t_styled.Get(), r_rtf);
}

bool TQClipboard::copyAsHTMLText(TQStringRef &r_html)
{
    TQValueHolder<TQDataObj> t_styled;
    return copyAsStyledText(t_styled.Ref()) && TQClipboardConvertStyledTextToHTML(t_styled.Get(), r_html);
}

bool TQClipboard::copyAsStyledTextArray(TQArrayRef &r_array)
{
    TQValueHolder<TQDataObj> t_styled;
    return copyAsStyledText(t_styled.Ref()) && TQClipboardConvertStyledTextToStyledArray(t_styled.Get(), r_array);
}

bool TQClipboard::copyAsImage(TQDataRef &r_image)
{
    TQClipboardLock t_lock(*this);
    // Here JPEG comes before GIF. These three are returned as stored, while a bitmap has to be
    // decoded from its transfer form, which copyAsBMP does.
    if (findKnownType(kTQRawClipboardKnownTypePNG, r_image) || findKnownType(kTQRawClipboardKnownTypeJPEG, r_image) ||
        findKnownType(kTQRawClipboardKnownTypeGIF, r_image))
        return true;
    return copyAsBMP(r_image);
}

bool TQClipboard::copyAsObjects(TQDataRef &r_pickle)
{
    return copyRawType(kTQRawClipboardKnownTypeObjects, r_pickle);
}

bool TQClipboard::copyAsRTF(TQDataRef &r_rtf)
{
    return copyRawType(kTQRawClipboardKnownTypeRTF, r_rtf);
}

bool TQClipboard::copyAsHTML(TQStringRef &r_html)
{
    TQClipboardLock t_lock(*this);
    TQValueHolder<TQDataObj> t_data, t_utf8;
    return findKnownType(kTQRawClipboardKnownTypeHTML, t_data.Ref()) &&
           m_raw->decodeTransferredHTML(t_data.Get(), t_utf8.Ref()) &&
           TQStringDecode(t_utf8.Get(), kTQStringEncodingUTF8, false, r_html);
}

bool TQClipboard::copyAsPNG(TQDataRef &r_png)
{
    return copyRawType(kTQRawClipboardKnownTypePNG, r_png);
}

bool TQClipboard::copyAsGIF(TQDataRef &r_gif)
{
    return copyRawType(kTQRawClipboardKnownTypeGIF, r_gif);
}

bool TQClipboard::copyAsJPEG(TQDataRef &r_jpeg)
{
    return copyRawType(kTQRawClipboardKnownTypeJPEG, r_jpeg);
}

bool TQClipboard::copyAsBMP(TQDataRef &r_bmp)
{
    TQClipboardLock t_lock(*this);
    TQValueHolder<TQDataObj> t_data;
    // The version 5 type is preferred and the older one is read only in its absence; both go
    // through the same decoder.
    if (!findKnownType(kTQRawClipboardKnownTypeWinDIBv5, t_data.Ref()) &&
        !findKnownType(kTQRawClipboardKnownTypeWinDIB, t_data.Ref()))
        return false;
    return m_raw->decodeTransferredBMP(t_data.Get(), r_bmp);
}

bool TQClipboard::copyAsWinMetafile(TQDataRef &r_data)
{
    return copyRawType(kTQRawClipboardKnownTypeWinMetafile, r_data);
}

bool TQClipboard::copyAsWinEnhancedMetafile(TQDataRef &r_data)
{
    return copyRawType(kTQRawClipboardKnownTypeWinEnhancedMetafile, r_data);
}

// ---- The three clipboards ----

namespace
{

// A missing factory and a factory that returns null end alike, in a clipboard confined to this
// process. Null comes back only if that cannot be allocated either.
TQRawClipboard *CreateRaw(TQRawClipboard *(*factory)())
{
    TQRawClipboard *t_raw = factory != nullptr ? factory() : nullptr;
    if (t_raw == nullptr)
        t_raw = new (std::nothrow) TQLocalRawClipboard;
    return t_raw;
}

// Takes over the caller's reference to the raw clipboard in both outcomes: the new TQClipboard
// keeps it, or it is released here.
TQClipboard *CreateOn(TQRawClipboard *raw)
{
    if (raw == nullptr)
        return nullptr;
    TQClipboard *t_clipboard = new (std::nothrow) TQClipboard(raw);
    if (t_clipboard == nullptr)
        raw->release();
    return t_clipboard;
}

struct Clipboards
{
    TQClipboard *system;
    TQClipboard *drag_board;
    TQClipboard *selection;
};

Clipboards &TheClipboards()
{
    // Made together on the first request for any of the three. The factories are not consulted
    // again, so a seam set after that does not replace these clipboards. An entry is null if its
    // creation failed.
    static Clipboards s_clipboards = {TQClipboardCreateSystem(), TQClipboardCreateDragBoard(),
                                      TQClipboardCreateSelection()};
    return s_clipboards;
}

}  // namespace

void TQClipboardSetPlatformSeam(const TQClipboardPlatformSeam *seam)
{
    // Only the pointer is kept, and type names are looked up through it on each use, so the seam
    // and its tables must stay in place.
    s_platform_seam = seam;
}

TQClipboard *TQClipboardCreateSystem()
{
    return CreateOn(CreateRaw(s_platform_seam != nullptr ? s_platform_seam->create_for_clipboard : nullptr));
}

TQClipboard *TQClipboardCreateSelection()
{
    return CreateOn(CreateRaw(s_platform_seam != nullptr ? s_platform_seam->create_for_primary : nullptr));
}

TQClipboard *TQClipboardCreateDragBoard()
{
    TQClipboard *t_board =
        CreateOn(CreateRaw(s_platform_seam != nullptr ? s_platform_seam->create_for_drag_and_drop : nullptr));
    if (t_board == nullptr)
        return nullptr;
    t_board->m_is_drag_board = true;
    // This lock is not released here, so the count stays at 1 or more: an add takes it from 1 to 2
    // and back to 1, without pulling or pushing. Changes to the board go out through pushUpdates.
    // The first pull is skipped, as the board starts empty.
    t_board->lock(true);
    t_board->clear();
    return t_board;
}

bool TQClipboardIsDragboard(const TQClipboard *clipboard)
{
    return clipboard != nullptr && clipboard->isDragBoard();
}

// The pointer is lent and may be null, as with the two functions below; the clipboards live as
// long as the process.
TQClipboard *TQClipboardGetSystem()
{
    return TheClipboards().system;
}

TQClipboard *TQClipboardGetDragBoard()
{
    return TheClipboards().drag_board;
}

TQClipboard *TQClipboardGetSelection()
{
    return TheClipboards().selection;
}
