// The engine's clipboards: the system clipboard, the primary selection and the
// drag board. Each is a TQClipboard over a platform raw clipboard of items,
// each item holding typed representations (a platform type string and its
// bytes). The engine names data kinds only by known-type index; the raw
// clipboard says which type string, if any, the platform uses for each.
//
// The platform supplies its raw clipboards and its type names through a
// seam. Without its raw clipboards (no desktop) every clipboard is a
// process-local one that holds what the engine puts in it under the
// platform's names and publishes nowhere; without names it holds nothing.
#pragma once

#include "foundation/value.h"

#include <cstdint>

enum TQRawClipboardKnownType : uint32_t
{
    kTQRawClipboardKnownTypeUTF8String = 0,
    kTQRawClipboardKnownTypeUTF16String = 1,
    kTQRawClipboardKnownTypeISO8859_1String = 2,
    kTQRawClipboardKnownTypeEncoding2String = 3,
    kTQRawClipboardKnownTypeWindows1252String = 4,
    kTQRawClipboardKnownTypeRTF = 5,
    kTQRawClipboardKnownTypeHTML = 6,
    kTQRawClipboardKnownTypePNG = 7,
    kTQRawClipboardKnownTypeGIF = 8,
    kTQRawClipboardKnownTypeJPEG = 9,
    kTQRawClipboardKnownTypeTIFF = 10,
    kTQRawClipboardKnownTypeWinMetafile = 11,
    kTQRawClipboardKnownTypeWinEnhancedMetafile = 12,
    kTQRawClipboardKnownTypeWinDIB = 13,
    kTQRawClipboardKnownTypeWinDIBv5 = 14,
    kTQRawClipboardKnownTypeObjects = 15,
    kTQRawClipboardKnownTypeStyledText = 16,
    kTQRawClipboardKnownTypeFileURL = 17,
    kTQRawClipboardKnownTypeFileURLList = 18,
};

constexpr uint32_t kTQRawClipboardKnownTypeCount = 21;

class TQRawClipboard;

// Other names of a platform type, which other programs may offer alone; each
// comes beside the type whenever it is added.
struct TQClipboardTypeAliases
{
    const char *type;
    // Null after the last.
    const char *names[3];
    // The data under the other names, made from the type's; null when they
    // carry the type's own data, and only then are they read as the type.
    bool (*convert)(TQDataRef data, TQDataRef &r_data);
};

// How a platform names the kinds of data on its clipboards.
struct TQClipboardTypeNames
{
    // By known type; null where the platform has no such kind.
    const char *known[kTQRawClipboardKnownTypeCount];
    const TQClipboardTypeAliases *aliases;
    uindex_t alias_count;
};

// Data under one type string. Both getters hand out borrowed references: the
// representation keeps them while it lives.
class TQRawClipboardRepresentation
{
public:
    // Retains both; data may be null.
    TQRawClipboardRepresentation(TQStringRef type, TQDataRef data);
    virtual ~TQRawClipboardRepresentation();
    TQRawClipboardRepresentation(const TQRawClipboardRepresentation &) = delete;
    TQRawClipboardRepresentation &operator=(const TQRawClipboardRepresentation &) = delete;

    virtual TQStringRef getTypeString() const { return m_type; }
    virtual TQDataRef getData() const { return m_data; }
    // Replaces the data (retained; the old one released).
    void setData(TQDataRef data);

private:
    TQStringRef m_type;
    TQDataRef m_data;
};

// An item: an ordered list of representations, each type string at most once.
// Reference counted; the last release destroys it.
class TQRawClipboardItem
{
public:
    // A new item with one reference. The owner is not counted.
    TQRawClipboardItem(TQRawClipboard *owner, bool read_only);
    TQRawClipboardItem(const TQRawClipboardItem &) = delete;
    TQRawClipboardItem &operator=(const TQRawClipboardItem &) = delete;

    TQRawClipboardItem *retain();
    void release();

    virtual uindex_t getRepresentationCount() const;
    // Borrowed; null at or beyond the count.
    virtual const TQRawClipboardRepresentation *getRepresentationAtIndex(uindex_t index) const;
    // Replaces the data of a representation of the same type string, else
    // appends one; then the owner's platform aliases of that type. False on a
    // read-only item (nothing changes, not even the owner's dirty flag).
    [[nodiscard]] virtual bool addRepresentation(TQStringRef type, TQDataRef data);

    // Borrowed; the first representation whose type equals the given one
    // exactly, else null (null for a null type).
    const TQRawClipboardRepresentation *findRepresentation(TQStringRef type) const;
    bool hasRepresentation(TQStringRef type) const { return findRepresentation(type) != nullptr; }
    bool isReadOnly() const { return m_read_only; }
    TQRawClipboard *getOwner() const { return m_owner; }

protected:
    virtual ~TQRawClipboardItem();
    // Appends without aliases or dirtying; for filling read-only items from
    // another application.
    [[nodiscard]] bool appendRepresentation(TQStringRef type, TQDataRef data);
    friend class TQLocalRawClipboard;

private:
    uint32_t m_references;
    TQRawClipboard *m_owner;
    bool m_read_only;
    TQRawClipboardRepresentation **m_representations;
    uindex_t m_representation_count;
};

// The platform side of one clipboard. Reference counted; every constructor
// sets the count to 1 and the last release destroys it.
class TQRawClipboard
{
public:
    TQRawClipboard();
    TQRawClipboard(const TQRawClipboard &) = delete;
    TQRawClipboard &operator=(const TQRawClipboard &) = delete;

    TQRawClipboard *retain();
    void release();

    virtual uindex_t getItemCount() const = 0;
    // Retained, or null.
    virtual TQRawClipboardItem *getItemAtIndex(uindex_t index) = 0;
    virtual const TQRawClipboardItem *getItemAtIndex(uindex_t index) const = 0;
    virtual void clear() = 0;
    virtual bool isOwned() const = 0;
    virtual bool isExternalData() const = 0;
    // Retained, or null.
    virtual TQRawClipboardItem *createNewItem() = 0;
    [[nodiscard]] virtual bool addItem(TQRawClipboardItem *item) = 0;
    [[nodiscard]] virtual bool pushUpdates() = 0;
    [[nodiscard]] virtual bool pullUpdates() = 0;
    [[nodiscard]] virtual bool flushData() = 0;
    virtual uindex_t getMaximumItemCount() const = 0;
    // Borrowed, or null when the platform has no such kind.
    virtual TQStringRef getKnownTypeString(uint32_t index) const = 0;
    // The platform's other names of a known type, which other programs may
    // offer alone (borrowed); null past the last.
    virtual TQStringRef getKnownTypeAlias(uint32_t, uindex_t) const { return nullptr; }
    // Each gives a new value the caller releases; false on failure.
    [[nodiscard]] virtual bool encodeFileListForTransfer(TQStringRef paths, TQDataRef &r_data) const = 0;
    [[nodiscard]] virtual bool decodeTransferredFileList(TQDataRef data, TQStringRef &r_paths) const = 0;
    [[nodiscard]] virtual bool encodeHTMLFragmentForTransfer(TQDataRef html, TQDataRef &r_data) const = 0;
    [[nodiscard]] virtual bool decodeTransferredHTML(TQDataRef data, TQDataRef &r_html) const = 0;
    [[nodiscard]] virtual bool encodeBMPForTransfer(TQDataRef bmp, TQDataRef &r_data) const = 0;
    [[nodiscard]] virtual bool decodeTransferredBMP(TQDataRef data, TQDataRef &r_bmp) const = 0;

    // Every representation added to one of its items marks the clipboard
    // changed; then the platform's alias types of that type are added too.
    virtual void markDirty() = 0;
    virtual void addAliasRepresentations(TQRawClipboardItem &item, TQStringRef type, TQDataRef data);

protected:
    virtual ~TQRawClipboard();

private:
    uint32_t m_references;
};

// The one-item clipboard with the platform's type strings and aliases. It is
// the whole clipboard where no platform publishes (the engine always owns
// it) and the base of the X selection clipboard, which overrides the
// publishing, fetching and ownership.
class TQLocalRawClipboard : public TQRawClipboard
{
public:
    TQLocalRawClipboard();

    uindex_t getItemCount() const override;
    TQRawClipboardItem *getItemAtIndex(uindex_t index) override;
    const TQRawClipboardItem *getItemAtIndex(uindex_t index) const override;
    void clear() override;
    bool isOwned() const override { return m_owned; }
    bool isExternalData() const override { return m_external; }
    TQRawClipboardItem *createNewItem() override;
    [[nodiscard]] bool addItem(TQRawClipboardItem *item) override;
    // With nothing beyond the process to publish to, a push only takes note
    // of the item published; a pull finds nothing newer.
    [[nodiscard]] bool pushUpdates() override;
    [[nodiscard]] bool pullUpdates() override { return false; }
    [[nodiscard]] bool flushData() override { return false; }
    uindex_t getMaximumItemCount() const override { return 1; }
    TQStringRef getKnownTypeString(uint32_t index) const override;
    TQStringRef getKnownTypeAlias(uint32_t index, uindex_t which) const override;
    [[nodiscard]] bool encodeFileListForTransfer(TQStringRef paths, TQDataRef &r_data) const override;
    [[nodiscard]] bool decodeTransferredFileList(TQDataRef data, TQStringRef &r_paths) const override;
    [[nodiscard]] bool encodeHTMLFragmentForTransfer(TQDataRef html, TQDataRef &r_data) const override;
    [[nodiscard]] bool decodeTransferredHTML(TQDataRef data, TQDataRef &r_html) const override;
    [[nodiscard]] bool encodeBMPForTransfer(TQDataRef bmp, TQDataRef &r_data) const override;
    [[nodiscard]] bool decodeTransferredBMP(TQDataRef data, TQDataRef &r_bmp) const override;
    void markDirty() override { m_dirty = true; }
    void addAliasRepresentations(TQRawClipboardItem &item, TQStringRef type, TQDataRef data) override;

    bool isDirty() const { return m_dirty; }
    // The item as last published (retained), or null.
    TQRawClipboardItem *getPushedItem() const;
    // The selection was taken by another client.
    virtual void lostOwnership();

protected:
    ~TQLocalRawClipboard() override;
    void setOwned(bool owned);
    // Makes the current item the pushed one; owned, not dirty.
    void notePushed();
    // Drops both items and starts a read-only current item for another
    // application's contents; null when it cannot be made (borrowed).
    TQRawClipboardItem *beginExternalItem();
    // Appends a fetched representation to a read-only item.
    [[nodiscard]] static bool appendFetched(TQRawClipboardItem &item, TQStringRef type, TQDataRef data);

private:
    TQRawClipboardItem *m_current_item;
    TQRawClipboardItem *m_pushed_item;
    bool m_dirty;
    bool m_external;
    bool m_owned;
};

// ---- Codecs of the Linux transfer forms ----

// Paths, one a line, to a URI list: "file://" and each path's UTF-8 bytes
// percent-encoded, each line ended by CR LF.
[[nodiscard]] bool TQRawClipboardEncodeUriList(TQStringRef paths, TQDataRef &r_data);
// A URI list back to paths, one a line. Fails on a host name with no path and
// on an escape cut short or not hexadecimal; never reads past the data.
[[nodiscard]] bool TQRawClipboardDecodeUriList(TQDataRef data, TQStringRef &r_paths);
// A URI list as "x-special/gnome-copied-files": "copy", LF, the URIs one a
// line, then NUL.
[[nodiscard]] bool TQGdkUriListToCopiedFiles(TQDataRef uri_list, TQDataRef &r_data);

// ---- The engine clipboard ----

// Conversions of styled-text data (a field's paragraphs, pickled) that only
// the field code can make; it registers them. Without them, every styled
// text, RTF and HTML conversion fails.
struct TQClipboardConverters
{
    bool (*rtf_to_styled_text)(TQDataRef rtf, TQDataRef &r_styled);
    bool (*html_to_styled_text)(TQStringRef html, TQDataRef &r_styled);
    bool (*styled_array_to_styled_text)(TQArrayRef array, TQDataRef &r_styled);
    bool (*text_to_styled_text)(TQStringRef text, TQDataRef &r_styled);
    bool (*styled_text_to_text)(TQDataRef styled, TQStringRef &r_text);
    bool (*styled_text_to_html)(TQDataRef styled, TQStringRef &r_html);
    bool (*styled_text_to_rtf)(TQDataRef styled, TQDataRef &r_rtf);
    bool (*styled_text_to_styled_array)(TQDataRef styled, TQArrayRef &r_array);
    // The known type of image bytes by their content (PNG, GIF, JPEG, else
    // the BMP type 14), or false when they are none of these.
    bool (*classify_image)(TQDataRef image, uint32_t &r_known_type);
};
// Null removes them.
void TQClipboardSetConverters(const TQClipboardConverters *converters);

[[nodiscard]] bool TQClipboardConvertRTFToStyledText(TQDataRef rtf, TQDataRef &r_styled);
[[nodiscard]] bool TQClipboardConvertHTMLToStyledText(TQStringRef html, TQDataRef &r_styled);
[[nodiscard]] bool TQClipboardConvertStyledArrayToStyledText(TQArrayRef array, TQDataRef &r_styled);
[[nodiscard]] bool TQClipboardConvertTextToStyledText(TQStringRef text, TQDataRef &r_styled);
[[nodiscard]] bool TQClipboardConvertStyledTextToText(TQDataRef styled, TQStringRef &r_text);
[[nodiscard]] bool TQClipboardConvertStyledTextToHTML(TQDataRef styled, TQStringRef &r_html);
[[nodiscard]] bool TQClipboardConvertStyledTextToRTF(TQDataRef styled, TQDataRef &r_rtf);
[[nodiscard]] bool TQClipboardConvertStyledTextToStyledArray(TQDataRef styled, TQArrayRef &r_array);

// The engine's view of one platform clipboard. Operations answer success;
// copies leave their out-value untouched on failure and otherwise hand out a
// value the caller releases. Every query, add and copy takes its own lock; a
// caller that asks several things takes one outer lock so that only one pull
// happens and the answers agree.
class TQClipboard
{
public:
    // With one reference and the raw clipboard's reference taken over.
    explicit TQClipboard(TQRawClipboard *raw);
    ~TQClipboard();
    TQClipboard(const TQClipboard &) = delete;
    TQClipboard &operator=(const TQClipboard &) = delete;
    // The three clipboards of the run are never released.
    TQClipboard *retain()
    {
        m_references++;
        return this;
    }

    // The first lock without skip_pull re-reads the platform's contents when
    // another application owns them (dropping the private data then, except
    // on the drag board); the last unlock publishes when something changed.
    void lock(bool skip_pull = false);
    void unlock();
    bool isLocked() const { return m_lock_count != 0; }
    [[nodiscard]] bool pullUpdates();
    [[nodiscard]] bool pushUpdates(bool force);
    [[nodiscard]] bool flushData();

    TQRawClipboard *getRawClipboard() const { return m_raw; }
    void setRawClipboard(TQRawClipboard *raw);
    bool isOwned() const;
    bool isEmpty() const;
    bool isDragBoard() const { return m_is_drag_board; }
    // Changed since the last successful publication.
    bool hasUnpublishedChanges() const { return m_dirty; }
    void releaseExternalData();
    void clear();

    // Engine-only data under the clipboard-data name "private"; never handed
    // to the platform.
    [[nodiscard]] bool setPrivateData(TQValueRef value);
    [[nodiscard]] bool copyAsPrivateData(TQValueRef &r_value) const;
    bool hasPrivateData() const { return m_private_data != nullptr; }
    void clearPrivateData();

    bool hasPlainText();
    bool hasStyledTextData();
    bool hasRTF();
    bool hasHTML();
    bool hasPNG();
    bool hasGIF();
    bool hasJPEG();
    bool hasBMP();
    bool hasWinMetafile();
    bool hasWinEnhancedMetafile();
    bool hasObjects();
    bool hasFileList() const;
    bool hasStyledText();
    bool hasImage();
    bool hasText();
    // +1 when an image kind comes first in the first item, -1 when a text kind
    // does, 0 when neither occurs.
    int32_t getLeadingKind();

    [[nodiscard]] bool addText(TQStringRef text);
    [[nodiscard]] bool addStyledText(TQDataRef styled);
    [[nodiscard]] bool addStyledTextArray(TQArrayRef array);
    [[nodiscard]] bool addRTFText(TQDataRef rtf);
    [[nodiscard]] bool addHTMLText(TQStringRef html);
    [[nodiscard]] bool addFileList(TQStringRef paths);
    [[nodiscard]] bool addImage(TQDataRef image);
    [[nodiscard]] bool addObjects(TQDataRef pickle);
    [[nodiscard]] bool addRTF(TQDataRef rtf);
    [[nodiscard]] bool addHTML(TQStringRef html);
    [[nodiscard]] bool addPNG(TQDataRef png);
    [[nodiscard]] bool addGIF(TQDataRef gif);
    [[nodiscard]] bool addJPEG(TQDataRef jpeg);
    [[nodiscard]] bool addBMP(TQDataRef bmp);
    [[nodiscard]] bool addWinMetafile(TQDataRef data);
    [[nodiscard]] bool addWinEnhancedMetafile(TQDataRef data);

    [[nodiscard]] bool copyRawType(uint32_t known_type, TQDataRef &r_data);
    [[nodiscard]] bool copyAsText(TQStringRef &r_text);
    [[nodiscard]] bool copyAsFileList(TQStringRef &r_paths);
    [[nodiscard]] bool copyAsStyledText(TQDataRef &r_styled);
    [[nodiscard]] bool copyAsRTFText(TQDataRef &r_rtf);
    [[nodiscard]] bool copyAsHTMLText(TQStringRef &r_html);
    [[nodiscard]] bool copyAsStyledTextArray(TQArrayRef &r_array);
    [[nodiscard]] bool copyAsImage(TQDataRef &r_image);
    [[nodiscard]] bool copyAsObjects(TQDataRef &r_pickle);
    [[nodiscard]] bool copyAsRTF(TQDataRef &r_rtf);
    [[nodiscard]] bool copyAsHTML(TQStringRef &r_html);
    [[nodiscard]] bool copyAsPNG(TQDataRef &r_png);
    [[nodiscard]] bool copyAsGIF(TQDataRef &r_gif);
    [[nodiscard]] bool copyAsJPEG(TQDataRef &r_jpeg);
    [[nodiscard]] bool copyAsBMP(TQDataRef &r_bmp);
    [[nodiscard]] bool copyAsWinMetafile(TQDataRef &r_data);
    [[nodiscard]] bool copyAsWinEnhancedMetafile(TQDataRef &r_data);

    // The first item for writing (made when there is none); marks the
    // clipboard changed. Borrowed, or null.
    TQRawClipboardItem *getWritableItem();
    // The text as each plain-text kind the platform names.
    [[nodiscard]] bool addTextToItem(TQRawClipboardItem &item, TQStringRef text);

private:
    friend TQClipboard *TQClipboardCreateDragBoard();

    const TQRawClipboardItem *firstItem() const;
    // The item's representation of the known type, under its own type
    // string or, when the item has none, one of its aliases.
    const TQRawClipboardRepresentation *findKnown(const TQRawClipboardItem &item, uint32_t known_type) const;
    bool firstItemHas(uint32_t known_type) const;
    bool lockedHas(uint32_t known_type);
    // Under a lock: clears contents read from another application, then the
    // writable item.
    TQRawClipboardItem *prepareAdd();
    [[nodiscard]] bool addKnownType(uint32_t known_type, TQDataRef data);
    [[nodiscard]] bool findKnownType(uint32_t known_type, TQDataRef &r_data) const;

    uint32_t m_references;
    TQRawClipboard *m_raw;
    uint32_t m_lock_count;
    TQValueRef m_private_data;
    bool m_dirty;
    bool m_is_drag_board;
};

// Holds a clipboard's lock (with its pull) for one scope.
class TQClipboardLock
{
public:
    explicit TQClipboardLock(TQClipboard &clipboard) : m_clipboard(clipboard) { m_clipboard.lock(false); }
    ~TQClipboardLock() { m_clipboard.unlock(); }
    TQClipboardLock(const TQClipboardLock &) = delete;
    TQClipboardLock &operator=(const TQClipboardLock &) = delete;

private:
    TQClipboard &m_clipboard;
};

// Each makes its raw clipboard through the platform seam (or a local one).
TQClipboard *TQClipboardCreateSystem();
TQClipboard *TQClipboardCreateSelection();
// Locked once without a pull and cleared: it publishes only on explicit
// pushUpdates and re-reads only on explicit pullUpdates.
TQClipboard *TQClipboardCreateDragBoard();
bool TQClipboardIsDragboard(const TQClipboard *clipboard);

// The three clipboards of the run, made on first use in the order system
// clipboard, drag board, selection clipboard; they live for the process.
TQClipboard *TQClipboardGetSystem();
TQClipboard *TQClipboardGetDragBoard();
TQClipboard *TQClipboardGetSelection();

struct TQClipboardPlatformSeam
{
    // Null, or answering null, for a local clipboard.
    TQRawClipboard *(*create_for_clipboard)();
    TQRawClipboard *(*create_for_primary)();
    TQRawClipboard *(*create_for_drag_and_drop)();
    // The names on every clipboard of the platform, local ones too.
    const TQClipboardTypeNames *type_names;
};
// Registered before the first clipboard is made; null restores local ones
// without names.
void TQClipboardSetPlatformSeam(const TQClipboardPlatformSeam *seam);
