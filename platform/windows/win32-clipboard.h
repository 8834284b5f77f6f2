// The engine's clipboards on Windows, over OLE data objects. The system
// clipboard publishes its one item as a data object on the Windows
// clipboard and reads another program's contents through the data object
// the clipboard hands out; the selection clipboard and the drag board keep
// to the process, the drag board's contents travelling by drag and drop.
// Without the Windows UI driver (headless runs) the system clipboard keeps
// to the process too.
#pragma once
#if defined(_WIN32)

#include "engine/runtime/clipboard.h"
#include "platform/windows/win32-com-object.h"

#include <ole2.h>

// The data object of a local item: it answers from the item's
// representations as they are when asked, so data added after publishing is
// what other programs read.
class TQWin32DataObject : public TQWin32ComObject<IDataObject, &IID_IDataObject>
{
public:
    // One reference, and one on the item.
    explicit TQWin32DataObject(TQRawClipboardItem *item);

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC *format, STGMEDIUM *r_medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC *format, STGMEDIUM *medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC *format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC *format, FORMATETC *r_format) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC *format, STGMEDIUM *medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC **r_enumerator) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC *format, DWORD flags, IAdviseSink *sink, DWORD *r_connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA **r_enumerator) override;

    TQRawClipboardItem *getItem() const { return m_item; }

private:
    ~TQWin32DataObject() override;
    // The representation the format asks for, or the failure to answer.
    HRESULT lookup(const FORMATETC *format, const TQRawClipboardRepresentation *&r_rep) const;

    TQRawClipboardItem *m_item;
};

class TQWin32RawClipboard : public TQRawClipboard
{
public:
    // The system clipboard, or a local one.
    explicit TQWin32RawClipboard(bool system);

    uindex_t getItemCount() const override { return m_item != nullptr ? 1 : 0; }
    TQRawClipboardItem *getItemAtIndex(uindex_t index) override;
    const TQRawClipboardItem *getItemAtIndex(uindex_t index) const override;
    void clear() override;
    bool isOwned() const override;
    bool isExternalData() const override { return m_external; }
    TQRawClipboardItem *createNewItem() override;
    [[nodiscard]] bool addItem(TQRawClipboardItem *item) override;
    [[nodiscard]] bool pushUpdates() override;
    [[nodiscard]] bool pullUpdates() override;
    [[nodiscard]] bool flushData() override;
    uindex_t getMaximumItemCount() const override { return 1; }
    TQStringRef getKnownTypeString(uint32_t index) const override;
    [[nodiscard]] bool encodeFileListForTransfer(TQStringRef paths, TQDataRef &r_data) const override;
    [[nodiscard]] bool decodeTransferredFileList(TQDataRef data, TQStringRef &r_paths) const override;
    [[nodiscard]] bool encodeHTMLFragmentForTransfer(TQDataRef html, TQDataRef &r_data) const override;
    [[nodiscard]] bool decodeTransferredHTML(TQDataRef data, TQDataRef &r_html) const override;
    [[nodiscard]] bool encodeBMPForTransfer(TQDataRef bmp, TQDataRef &r_data) const override;
    [[nodiscard]] bool decodeTransferredBMP(TQDataRef data, TQDataRef &r_bmp) const override;
    void markDirty() override { m_dirty = true; }

    // The drag board holds an external item over a dropped data object;
    // null lets it go.
    void setDataObject(IDataObject *object);
    // The current item's data object (retained), made for a local item that
    // has none; null without an item.
    IDataObject *copyDataObject();

protected:
    ~TQWin32RawClipboard() override;

private:
    // Whether this clipboard is the Windows clipboard now.
    bool publishes() const;
    void dropItem();
    // An external item over the object, its formats and their data read at
    // once; the object is retained.
    void takeExternal(IDataObject *object);

    bool m_system;
    TQRawClipboardItem *m_item;
    // Ours for a local item, another program's for an external one.
    IDataObject *m_object;
    bool m_dirty;
    bool m_external;
};

// The format number of a type string: the table's, registered on first use
// for the registered formats; any other name is registered. 0 for none.
UINT TQWin32ClipboardFormatOfType(TQStringRef type);
// The type string of a format number (a new value): the table's name, the
// registered name, else the number in decimal. False for 0.
[[nodiscard]] bool TQWin32ClipboardTypeOfFormat(UINT format, TQStringRef &r_type);

// The engine's clipboard seam for Windows.
const TQClipboardPlatformSeam &TQWin32ClipboardSeam();
// The drag board's raw clipboard when it is the Windows one, else null.
TQWin32RawClipboard *TQWin32DragBoard();

#endif
