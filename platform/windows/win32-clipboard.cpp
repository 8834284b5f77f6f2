/*
 * Carries the engine's clipboards and drag board over OLE. A board holds at most one item, a list
 * of typed byte blocks, paired with a data object. Outgoing, the data object serves the item live
 * to other programs; incoming, another program's object is read into a new item format by format.
 * Both ways rest on one table that pairs type names with Windows format numbers. A change is made
 * by clear, createNewItem, additions to the item, addItem and then pushUpdates; publishes()
 * decides whether Windows is involved at all.
 */
#include "platform/windows/win32-clipboard.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/system-interface.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "platform/windows/clipboard-types.h"
#include "platform/windows/logic/win32-clipboard-logic.h"
#include "platform/windows/win32-ui-driver.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{

// ---- Format names and numbers ----

// The table's names as strings, made on first use and kept for the run.
TQStringRef RowString(uint32_t row)
{
    // The cache keeps the reference, so callers borrow the string and must not release it. A
    // string that could not be made stays null and is tried again at the next call.
    static TQStringRef s_strings[kTQWin32ClipboardFormatRowCount];
    const char *t_name = TQWin32ClipboardFormatRowAt(row).name;
    if (row >= kTQWin32ClipboardFormatRowCount || t_name == nullptr)
        return nullptr;
    if (s_strings[row] == nullptr && !TQStringCreateWithCString(t_name, s_strings[row]))
        s_strings[row] = nullptr;
    return s_strings[row];
}

// The numbers Windows gave the table's registered formats.
UINT s_registered[kTQWin32ClipboardFormatRowCount];

// Windows gives the same number to every program that registers the same name, which is how
// private formats meet. 0 means failure.
UINT RegisterName(TQStringRef name)
{
    unichar_t *t_wide = nullptr;
    if (!TQStringConvertToWString(name, t_wide))
        return 0;
    UINT t_format = RegisterClipboardFormatW(reinterpret_cast<LPCWSTR>(t_wide));
    TQMemoryDeallocate(t_wide);
    return t_format;
}

UINT RowFormat(uint32_t row)
{
    const TQWin32ClipboardFormatRow &t_row = TQWin32ClipboardFormatRowAt(row);
    if (t_row.number != 0)
        return t_row.number;
    // Registered on first use. A failure leaves 0 in the slot, so the next call tries again.
    if (s_registered[row] == 0 && RowString(row) != nullptr)
        s_registered[row] = RegisterName(RowString(row));
    return s_registered[row];
}

bool DataOf(const uint8_t *bytes, size_t length, TQDataRef &r_data)
{
    // The length is checked before the cast, so an oversized block is refused instead of being cut
    // short.
    return length <= UINT32_MAX && TQDataCreateWithBytes(bytes, uindex_t(length), r_data);
}

// ---- The items ----

// An item whose additions bring the companions Windows programs look for:
// the locale of 8-bit text, the drop effect of a file list and a
// device-independent bitmap of a compressed picture.
class Win32Item : public TQRawClipboardItem
{
public:
    Win32Item(TQRawClipboard *owner, bool external) : TQRawClipboardItem(owner, external) {}

    bool addRepresentation(TQStringRef type, TQDataRef data) override;
    // Goes past addRepresentation, so another program's formats are recorded as they came, without
    // added companions.
    [[nodiscard]] bool appendExternal(TQStringRef type, TQDataRef data) { return appendRepresentation(type, data); }

private:
    [[nodiscard]] bool addWord(TQStringRef type, uint32_t value);
    [[nodiscard]] bool addBitmapOf(TQDataRef image);
};

bool Win32Item::addWord(TQStringRef type, uint32_t value)
{
    if (type == nullptr)
        return false;
    // A companion already present is kept and counts as success, so adding text twice does not add
    // a second locale.
    if (hasRepresentation(type))
        return true;
    // Lowest byte first, the order Windows uses in memory: 1033 is 4 * 256 + 9 and becomes 9, 4,
    // 0, 0.
    const uint8_t t_bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    TQValueHolder<TQDataObj> t_data;
    return TQDataCreateWithBytes(t_bytes, 4, t_data.Ref()) && addRepresentation(type, t_data.Get());
}

bool Win32Item::addBitmapOf(TQDataRef image)
{
    if (image == nullptr)
        return false;
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    if (!TQImageLoadFromBytes(TQDataGetBytePtr(image), TQDataGetLength(image), t_frames, t_count))
        return false;
    TQValueHolder<TQDataObj> t_dib;
    // Only the first frame is used, so an animated picture is offered as its opening image.
    const TQImageBitmap *t_bitmap = t_count != 0 ? t_frames[0].bitmap : nullptr;
    bool t_made = t_bitmap != nullptr && TQWin32PixelsToDIBV5(t_bitmap->pixels, t_bitmap->width, t_bitmap->height,
                                                              t_bitmap->stride, t_dib.Ref());
    // The frames go whether or not the conversion worked. t_bitmap points into them and must not
    // be used after this.
    TQImageBitmapFramesFree(t_frames, t_count);
    return t_made && addRepresentation(RowString(kTQRawClipboardKnownTypeWinDIBv5), t_dib.Get());
}

bool Win32Item::addRepresentation(TQStringRef type, TQDataRef data)
{
    // The main representation goes in first, and a companion follows only when that succeeded.
    // Companions come back through this same method but match none of the cases below, which ends
    // the recursion.
    if (!TQRawClipboardItem::addRepresentation(type, data))
        return false;
    UINT t_format = TQWin32ClipboardFormatOfType(type);
    if (t_format == kTQWin32FormatText)
        return addWord(RowString(kTQWin32ClipboardLocaleRow), 1033);
    if (t_format == kTQWin32FormatFileDrop)
    {
        static TQStringRef s_effect = nullptr;
        if (s_effect == nullptr && !TQStringCreateWithCString("Preferred DropEffect", s_effect))
            s_effect = nullptr;
        // Copy.
        return addWord(s_effect, 1);
    }
    if (t_format == RowFormat(kTQRawClipboardKnownTypePNG) || t_format == RowFormat(kTQRawClipboardKnownTypeGIF) ||
        t_format == RowFormat(kTQRawClipboardKnownTypeJPEG))
        return addBitmapOf(data);
    return true;
}

// ---- Reading another program's data ----

// The data of one format, its text terminator dropped; false when it cannot
// be read whole.
bool ReadFormat(IDataObject *object, FORMATETC format, TQDataRef &r_data)
{
    // Narrows the request to the two media read below. A source that offers only a GDI handle, for
    // example, leaves 0 here and is refused without being asked for its data.
    format.tymed &= TYMED_HGLOBAL | TYMED_ISTREAM;
    if (format.tymed == 0)
        return false;
    STGMEDIUM t_medium = {};
    if (FAILED(object->GetData(&format, &t_medium)))
        return false;
    bool t_done = false;
    // The source chooses among the media requested, so the answer's own tymed decides how it is
    // read.
    if (t_medium.tymed == TYMED_HGLOBAL && t_medium.hGlobal != nullptr)
    {
        SIZE_T t_size = GlobalSize(t_medium.hGlobal);
        const uint8_t *t_bytes = static_cast<const uint8_t *>(GlobalLock(t_medium.hGlobal));
        // An empty block may give no pointer to lock. With size 0 that counts as empty data; with
        // any other size it is a failure.
        if (t_bytes != nullptr)
        {
            t_done = DataOf(t_bytes, TQWin32StripTextTerminator(format.cfFormat, t_bytes, t_size), r_data);
            GlobalUnlock(t_medium.hGlobal);
        }
        else if (t_size == 0)
            t_done = DataOf(nullptr, 0, r_data);
    }
    else if (t_medium.tymed == TYMED_ISTREAM && t_medium.pstm != nullptr)
    {
        IStream *t_stream = t_medium.pstm;
        LARGE_INTEGER t_start = {};
        STATSTG t_stat = {};
        // The stream may arrive positioned anywhere, even at its end, so it is rewound first. The
        // size limit makes the cast to ULONG below lossless.
        if (SUCCEEDED(t_stream->Seek(t_start, STREAM_SEEK_SET, nullptr)) &&
            SUCCEEDED(t_stream->Stat(&t_stat, STATFLAG_NONAME)) && t_stat.cbSize.QuadPart <= UINT32_MAX)
        {
            ULONG t_size = ULONG(t_stat.cbSize.QuadPart);
            uint8_t *t_bytes = nullptr;
            // Read can succeed with fewer bytes than asked, so the count is compared as well: 60
            // bytes out of a stated 100 is a failure, not shorter data. An empty stream still gets
            // a one-byte buffer and skips the read.
            ULONG t_read = 0;
            if (TQMemoryAllocate(t_size != 0 ? t_size : 1, t_bytes) &&
                (t_size == 0 || (SUCCEEDED(t_stream->Read(t_bytes, t_size, &t_read)) && t_read == t_size)))
                t_done = DataOf(t_bytes, TQWin32StripTextTerminator(format.cfFormat, t_bytes, t_size), r_data);
            TQMemoryDeallocate(t_bytes);
        }
    }
    // Reached on every path once GetData has succeeded. It frees the block or releases the stream,
    // whichever the source handed over.
    ReleaseStgMedium(&t_medium);
    return t_done;
}

// ---- The format enumerator ----

class FormatEnumerator : public TQWin32ComObject<IEnumFORMATETC, &IID_IEnumFORMATETC>
{
public:
    FormatEnumerator(TQWin32DataObject *object, ULONG position) : m_object(object), m_position(position)
    {
        // Keeps the data object, and through it the item, alive for as long as the enumerator
        // exists.
        m_object->AddRef();
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC *r_formats, ULONG *r_fetched) override
    {
        // Counted anew at each call, since the item may gain formats while another program is
        // still listing them.
        ULONG t_total = m_object->getItem()->getRepresentationCount();
        // COM lets a caller leave out the fetched count only when it asks for a single element.
        if (r_formats == nullptr || (count > 1 && r_fetched == nullptr) || m_position >= t_total)
        {
            if (r_fetched != nullptr)
                *r_fetched = 0;
            return S_FALSE;
        }
        ULONG t_given = 0;
        while (t_given < count && m_position < t_total)
        {
            const TQRawClipboardRepresentation *t_rep = m_object->getItem()->getRepresentationAtIndex(m_position++);
            FORMATETC &t_format = r_formats[t_given++];
            // An index without a representation still fills its slot, with format 0, so the
            // position and the number given stay in step.
            t_format.cfFormat = CLIPFORMAT(t_rep != nullptr ? TQWin32ClipboardFormatOfType(t_rep->getTypeString()) : 0);
            // The fixed fields describe the one form that lookup() accepts: whole content, in
            // global memory. Changing one side means changing the other.
            t_format.ptd = nullptr;
            t_format.dwAspect = DVASPECT_CONTENT;
            t_format.lindex = -1;
            t_format.tymed = TYMED_HGLOBAL;
        }
        if (r_fetched != nullptr)
            *r_fetched = t_given;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        ULONG t_total = m_object->getItem()->getRepresentationCount();
        if (t_total - m_position < count)
            return S_FALSE;
        m_position += count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    // The copy continues from the same position and takes its own reference to the data object in
    // the constructor.
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC **r_clone) override
    {
        if (r_clone == nullptr)
            return E_INVALIDARG;
        *r_clone = new (std::nothrow) FormatEnumerator(m_object, m_position);
        return *r_clone != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    // Private, so an enumerator cannot be deleted from outside and ends through its reference
    // count.
    ~FormatEnumerator() override { m_object->Release(); }

    TQWin32DataObject *m_object;
    ULONG m_position;
};

// ---- The process's clipboards ----

TQWin32RawClipboard *s_drag_board = nullptr;

TQRawClipboard *CreateSystem()
{
    return new (std::nothrow) TQWin32RawClipboard(true);
}

// With false, publishes() never holds, so this board neither sets nor reads the Windows clipboard.
TQRawClipboard *CreateLocal()
{
    return new (std::nothrow) TQWin32RawClipboard(false);
}

TQRawClipboard *CreateDragBoard()
{
    // Remembered without a reference. The board's destructor resets the pointer, so it does not
    // outlive the board.
    s_drag_board = new (std::nothrow) TQWin32RawClipboard(false);
    return s_drag_board;
}

// Handed to the file list decoder to turn native paths into the engine's form. Without a system
// interface the path is copied as it stands.
bool PathFromNative(TQStringRef native, TQStringRef &r_path)
{
    return g_system_interface != nullptr ? g_system_interface->pathFromNative(native, r_path)
                                         : TQStringCopy(native, r_path);
}

}  // namespace

// ---- Formats ----

UINT TQWin32ClipboardFormatOfType(TQStringRef type)
{
    // 0 is not a clipboard format in Windows, so it can stand for "no format" here and in the
    // callers.
    if (type == nullptr || TQStringGetLength(type) == 0)
        return 0;
    uint32_t t_row;
    if (TQWin32ClipboardFindFormatRow(type, t_row))
        return RowFormat(t_row);
    // A name outside the table is registered on the spot, so any type name can travel between
    // programs.
    return RegisterName(type);
}

bool TQWin32ClipboardTypeOfFormat(UINT format, TQStringRef &r_type)
{
    if (format == 0)
        return false;
    for (uint32_t i = 0; i < kTQWin32ClipboardFormatRowCount; i++)
    {
        const TQWin32ClipboardFormatRow &t_row = TQWin32ClipboardFormatRowAt(i);
        // A row whose name has not been registered yet holds 0 and cannot match, because format 0
        // was refused above. Such a format gets its name from Windows below.
        if (t_row.name != nullptr && (t_row.number != 0 ? t_row.number == format : s_registered[i] == format))
            return TQStringCopy(RowString(i), r_type);
    }
    // Windows cuts a name to the buffer without saying so, hence the doubling. A name of 300
    // characters fills the first buffer with 255, which is not below 255, so it is read again with
    // room for 512.
    for (int t_size = 256; t_size <= 65536; t_size *= 2)
    {
        wchar_t *t_name = nullptr;
        if (!TQMemoryAllocate(size_t(t_size) * sizeof(wchar_t), t_name))
            return false;
        int t_length = GetClipboardFormatNameW(format, t_name, t_size);
        // An answer that fills the buffer may have been cut.
        if (t_length > 0 && t_length < t_size - 1)
        {
            bool t_done = TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_name), uindex_t(t_length), r_type);
            TQMemoryDeallocate(t_name);
            return t_done;
        }
        TQMemoryDeallocate(t_name);
        // No name at all: the number is not a registered format, and a larger buffer would not
        // help.
        if (t_length <= 0)
            break;
    }
    // The last resort is the number itself as text, so a nameless format 700 has the type "700".
    // Sixteen characters hold any 32-bit number with its terminator.
    char t_number[16];
    snprintf(t_number, sizeof t_number, "%u", format);
    return TQStringCreateWithCString(t_number, r_type);
}

// ---- The data object ----

TQWin32DataObject::TQWin32DataObject(TQRawClipboardItem *item) : m_item(item->retain()) {}

TQWin32DataObject::~TQWin32DataObject()
{
    // Pairs with the retain in the constructor. Windows or another program may hold this object
    // after the board has dropped the item, and the item must last until then.
    m_item->release();
}

// Shared by GetData and QueryGetData, so that a format reported as available passes the same
// checks when it is fetched. The representation answered is borrowed from the item.
HRESULT TQWin32DataObject::lookup(const FORMATETC *format, const TQRawClipboardRepresentation *&r_rep) const
{
    if (format == nullptr)
        return E_INVALIDARG;
    if ((format->tymed & TYMED_HGLOBAL) == 0)
        return DV_E_TYMED;
    // -1 asks for the whole content; other values ask for single parts, which are not offered.
    if (format->lindex != -1)
        return DV_E_LINDEX;
    // Items keep their types by name, so the number is turned into a name and compared without
    // regard to case.
    TQValueHolder<TQStringObj> t_type;
    if (!TQWin32ClipboardTypeOfFormat(format->cfFormat, t_type.Ref()))
        return DV_E_FORMATETC;
    for (uindex_t i = 0; i < m_item->getRepresentationCount(); i++)
    {
        const TQRawClipboardRepresentation *t_rep = m_item->getRepresentationAtIndex(i);
        // A representation without data, such as one that could not be read from its source, is
        // passed over as if the format were missing.
        if (t_rep != nullptr && t_rep->getData() != nullptr &&
            TQStringIsEqualTo(t_rep->getTypeString(), t_type.Get(), kTQStringCompareCaseless))
        {
            r_rep = t_rep;
            return S_OK;
        }
    }
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::GetData(FORMATETC *format, STGMEDIUM *r_medium)
{
    const TQRawClipboardRepresentation *t_rep = nullptr;
    HRESULT t_result = lookup(format, t_rep);
    if (FAILED(t_result))
        return t_result;
    if (r_medium == nullptr)
        return E_INVALIDARG;
    uindex_t t_length = TQDataGetLength(t_rep->getData());
    // Room for the terminator that Windows text formats expect but the item does not store. The
    // block starts zeroed, so 5 bytes with a terminator of 1 give a block of 6 whose last byte is
    // already 0.
    size_t t_size = size_t(t_length) + TQWin32TextTerminatorSize(format->cfFormat);
    HGLOBAL t_global = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, t_size);
    if (t_global == nullptr)
        return E_OUTOFMEMORY;
    if (t_length != 0)
    {
        void *t_bytes = GlobalLock(t_global);
        if (t_bytes == nullptr)
        {
            // The block has not been handed over yet, so it must be freed here.
            GlobalFree(t_global);
            return E_OUTOFMEMORY;
        }
        memcpy(t_bytes, TQDataGetBytePtr(t_rep->getData()), t_length);
        GlobalUnlock(t_global);
    }
    r_medium->tymed = TYMED_HGLOBAL;
    r_medium->hGlobal = t_global;
    // With no release object named, the block belongs to the receiver, who frees it through
    // ReleaseStgMedium.
    r_medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::GetDataHere(FORMATETC *, STGMEDIUM *)
{
    // Data leaves only in a block that GetData allocates; filling the caller's own medium is not
    // offered.
    return DV_E_TYMED;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::QueryGetData(FORMATETC *format)
{
    const TQRawClipboardRepresentation *t_rep = nullptr;
    return lookup(format, t_rep);
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::GetCanonicalFormatEtc(FORMATETC *format, FORMATETC *r_format)
{
    if (format == nullptr || r_format == nullptr)
        return E_INVALIDARG;
    *r_format = *format;
    // The data does not depend on a target device, so the device is dropped and the result
    // declares that the rendering is the same.
    r_format->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::SetData(FORMATETC *, STGMEDIUM *, BOOL)
{
    // Other programs can read the item but not write to it.
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC **r_enumerator)
{
    if (r_enumerator == nullptr)
        return E_INVALIDARG;
    *r_enumerator = nullptr;
    // Only formats that can be fetched are listed, since SetData takes none.
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    *r_enumerator = new (std::nothrow) FormatEnumerator(this, 0);
    return *r_enumerator != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::DAdvise(FORMATETC *, DWORD, IAdviseSink *, DWORD *)
{
    // Nobody is notified of changes; formats added later are found by asking again.
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE TQWin32DataObject::EnumDAdvise(IEnumSTATDATA **r_enumerator)
{
    if (r_enumerator != nullptr)
        *r_enumerator = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// ---- The raw clipboard ----

TQWin32RawClipboard::TQWin32RawClipboard(bool system)
    : m_system(system), m_item(nullptr), m_object(nullptr), m_dirty(false), m_external(false)
{
}

TQWin32RawClipboard::~TQWin32RawClipboard()
{
    dropItem();
    // A newer drag board may have taken the pointer already, and then it must stay.
    if (s_drag_board == this)
        s_drag_board = nullptr;
}

bool TQWin32RawClipboard::publishes() const
{
    // A headless run keeps to the process, as it does where there is no
    // display.
    return m_system && !g_no_ui && TQWin32Driver() != nullptr;
}

// Gives up only the board's own references; a data object that Windows still holds keeps its item
// alive. m_dirty is left to the callers, because dropping content to make room for a pull is not a
// change to publish.
void TQWin32RawClipboard::dropItem()
{
    if (m_item != nullptr)
        m_item->release();
    if (m_object != nullptr)
        m_object->Release();
    m_item = nullptr;
    m_object = nullptr;
    m_external = false;
}

TQRawClipboardItem *TQWin32RawClipboard::getItemAtIndex(uindex_t index)
{
    // The item is retained for the caller, who must release it.
    return index == 0 && m_item != nullptr ? m_item->retain() : nullptr;
}

const TQRawClipboardItem *TQWin32RawClipboard::getItemAtIndex(uindex_t index) const
{
    return index == 0 && m_item != nullptr ? m_item->retain() : nullptr;
}

void TQWin32RawClipboard::clear()
{
    // Windows still shows the old content until pushUpdates runs. With no item left, that call
    // publishes null, which empties the clipboard.
    m_dirty = true;
    dropItem();
}

bool TQWin32RawClipboard::isOwned() const
{
    // Without Windows no other program can take the board over, so only content handed in from
    // outside makes it foreign.
    if (!publishes())
        return !m_external;
    // OleIsCurrentClipboard confirms an object only while it is the one this process last set, so
    // the answer turns false as soon as another program copies something.
    return m_item == nullptr || m_object == nullptr || OleIsCurrentClipboard(m_object) == S_OK;
}

TQRawClipboardItem *TQWin32RawClipboard::createNewItem()
{
    // One item at a time: the board must be cleared before a new one can be made.
    if (m_item != nullptr)
        return nullptr;
    m_item = new (std::nothrow) Win32Item(this, false);
    if (m_item == nullptr)
        return nullptr;
    m_external = false;
    // If this allocation fails the item is still usable, and copyDataObject tries again when a
    // data object is needed.
    m_object = new (std::nothrow) TQWin32DataObject(m_item);
    // Published at once, empty: from now on the engine owns the clipboard
    // and what it adds is read live.
    if (m_object != nullptr && publishes())
        (void)OleSetClipboard(m_object);
    // Two references exist now, the board's and the caller's.
    return m_item->retain();
}

bool TQWin32RawClipboard::addItem(TQRawClipboardItem *item)
{
    // createNewItem has already put the item in place, so adding it only marks the board for
    // publishing. An item from elsewhere is refused.
    if (item == nullptr || item != m_item)
        return false;
    m_dirty = true;
    return true;
}

bool TQWin32RawClipboard::pushUpdates()
{
    // A board that does not publish has nothing to push, and its flag is cleared so that the
    // change does not linger.
    if (!publishes() || !m_dirty)
    {
        m_dirty = false;
        return true;
    }
    // Publishing again makes Windows take the formats added since.
    if (FAILED(OleSetClipboard(m_item != nullptr && !m_external ? m_object : nullptr)))
        return false;
    // Reached only after success. A failed attempt leaves the flag set, and the next push tries
    // again.
    m_dirty = false;
    return true;
}

bool TQWin32RawClipboard::pullUpdates()
{
    if (!publishes())
        return true;
    // While the engine's own item is current it is kept; reading it back through OLE would turn it
    // into an external copy of itself.
    if (m_item != nullptr && isOwned())
        return true;
    // Stale content goes before Windows is asked, so a failed pull leaves the board empty and not
    // outdated.
    dropItem();
    IDataObject *t_object = nullptr;
    if (FAILED(OleGetClipboard(&t_object)) || t_object == nullptr)
        return false;
    takeExternal(t_object);
    // takeExternal took a reference of its own, so the one that OleGetClipboard gave is returned
    // here.
    t_object->Release();
    return true;
}

bool TQWin32RawClipboard::flushData()
{
    // OleFlushClipboard makes Windows store the data itself and let go of the data object, so the
    // content can outlast the process.
    return !publishes() || SUCCEEDED(OleFlushClipboard());
}

// Both callers drop the old item first; the assignments below would otherwise lose its references.
// Data is copied out during the loop and not on demand.
void TQWin32RawClipboard::takeExternal(IDataObject *object)
{
    Win32Item *t_item = new (std::nothrow) Win32Item(this, true);
    if (t_item == nullptr)
        return;
    m_item = t_item;
    m_object = object;
    m_object->AddRef();
    m_external = true;
    IEnumFORMATETC *t_formats = nullptr;
    if (FAILED(object->EnumFormatEtc(DATADIR_GET, &t_formats)) || t_formats == nullptr)
    {
        clear();
        return;
    }
    FORMATETC t_format;
    ULONG t_fetched = 0;
    // A source that never ends its list is read no further than this.
    for (uint32_t t_count = 0; t_count < 1024 && t_formats->Next(1, &t_format, &t_fetched) == S_OK && t_fetched == 1;
         t_count++)
    {
        TQValueHolder<TQStringObj> t_type;
        TQValueHolder<TQDataObj> t_data;
        bool t_typed = TQWin32ClipboardTypeOfFormat(t_format.cfFormat, t_type.Ref());
        // A type listed twice, perhaps once for each medium, is read only the first time. A type
        // whose data cannot be read is still recorded, with null data, so the item shows that it
        // was offered.
        if (t_typed && !t_item->hasRepresentation(t_type.Get()) && !ReadFormat(object, t_format, t_data.Ref()))
            t_data.Set(nullptr);
        // The enumerator allocates the device description and the receiver must free it, also for
        // formats that are skipped.
        if (t_format.ptd != nullptr)
            CoTaskMemFree(t_format.ptd);
        if (t_typed && !t_item->hasRepresentation(t_type.Get()) && !t_item->appendExternal(t_type.Get(), t_data.Get()))
            break;
    }
    t_formats->Release();
}

void TQWin32RawClipboard::setDataObject(IDataObject *object)
{
    dropItem();
    // The board takes its own reference, and the caller keeps the one it had. Null just leaves the
    // board empty.
    if (object != nullptr)
        takeExternal(object);
}

IDataObject *TQWin32RawClipboard::copyDataObject()
{
    if (m_item == nullptr)
        return nullptr;
    if (m_object == nullptr)
        m_object = new (std::nothrow) TQWin32DataObject(m_item);
    if (m_object != nullptr)
        m_object->AddRef();
    // The caller gets a reference to release. For external content this is the source's own
    // object, not a wrapper around the copied item.
    return m_object;
}

TQStringRef TQWin32RawClipboard::getKnownTypeString(uint32_t index) const
{
    // Known type numbers are used directly as row numbers, so the table must list those types in
    // the same order.
    return index < kTQRawClipboardKnownTypeCount ? RowString(index) : nullptr;
}

bool TQWin32RawClipboard::encodeFileListForTransfer(TQStringRef paths, TQDataRef &r_data) const
{
    return TQWin32EncodeFileList(paths, r_data);
}

bool TQWin32RawClipboard::decodeTransferredFileList(TQDataRef data, TQStringRef &r_paths) const
{
    return data != nullptr && TQWin32DecodeFileList(TQDataGetBytePtr(data), TQDataGetLength(data), PathFromNative, r_paths);
}

bool TQWin32RawClipboard::encodeHTMLFragmentForTransfer(TQDataRef html, TQDataRef &r_data) const
{
    // The Windows HTML format puts a text header with byte offsets before the markup, so the HTML
    // cannot be passed on unchanged.
    return html != nullptr && TQWin32EncodeHTMLFragment(TQDataGetBytePtr(html), TQDataGetLength(html), r_data);
}

bool TQWin32RawClipboard::decodeTransferredHTML(TQDataRef data, TQDataRef &r_html) const
{
    return data != nullptr && TQWin32DecodeHTMLDocument(TQDataGetBytePtr(data), TQDataGetLength(data), r_html);
}

bool TQWin32RawClipboard::encodeBMPForTransfer(TQDataRef bmp, TQDataRef &r_data) const
{
    // The clipboard's bitmap form is a bitmap file without its file header, which the decoding
    // direction has to supply again.
    return bmp != nullptr && TQWin32BitmapFileToDIB(TQDataGetBytePtr(bmp), TQDataGetLength(bmp), r_data);
}

bool TQWin32RawClipboard::decodeTransferredBMP(TQDataRef data, TQDataRef &r_bmp) const
{
    return data != nullptr && TQWin32DIBToBitmapFile(TQDataGetBytePtr(data), TQDataGetLength(data), r_bmp);
}

// ---- The seam ----

const TQClipboardPlatformSeam &TQWin32ClipboardSeam()
{
    static const TQClipboardPlatformSeam s_seam = {CreateSystem, CreateLocal, CreateDragBoard,
                                                   &TQWin32ClipboardTypeNames()};
    return s_seam;
}

TQWin32RawClipboard *TQWin32DragBoard()
{
    // Asked for first, because s_drag_board is set only when the engine has the board created.
    TQClipboard *t_board = TQClipboardGetDragBoard();
    // The comparison makes sure that the engine's current drag board is the one made here before
    // it is used as a Windows board.
    return t_board != nullptr && t_board->getRawClipboard() == s_drag_board ? s_drag_board : nullptr;
}
