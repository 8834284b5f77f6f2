/*
 * Serves script access to the system clipboard and the drag board through three views: plain,
 * where one principal kind of content decides what can be read, full, where each format is a key
 * of its own, and raw, which works on stored representations by type string. The exported
 * accessors pick a board with a flag and pass on to shared helpers. The plain and full helpers
 * take the board lock themselves, while the raw ones demand that it is already locked. Names
 * become formats through one table, and failures surface as a result message, a thrown error or an
 * error status, depending on the view. Drag settings live in g_drag_state.
 */
#include "engine/exec/clipboard-data.h"

#include "engine/exec/field-selection.h"
#include "engine/exec/global-property-accessors.h"
#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/drag-state.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>
#include <initializer_list>

namespace
{

// Ties a script-visible key to its format. TQClipboardFormatFromName and TQClipboardFormatToName
// both walk the same entries, in opposite directions.
struct FormatName
{
    const char *name;
    TQClipboardFormat format;
};

// Each name and each format appears once, so the first match is the only one. The key lists built
// by PlainKeys and FullKeys spell these names again as literals, so a renamed entry must be
// changed there too, or a listed key would no longer resolve.
const FormatName kFormatNames[] = {
    {"text", kTQClipboardFormatText},
    {"unicode", kTQClipboardFormatUnicode},
    {"styles", kTQClipboardFormatStyles},
    {"styledtext", kTQClipboardFormatStyledText},
    {"rtftext", kTQClipboardFormatRTFText},
    {"htmltext", kTQClipboardFormatHTMLText},
    {"image", kTQClipboardFormatImage},
    {"files", kTQClipboardFormatFiles},
    {"private", kTQClipboardFormatPrivate},
    {"objects", kTQClipboardFormatObjects},
    {"rtf", kTQClipboardFormatRTF},
    {"html", kTQClipboardFormatHTML},
    {"png", kTQClipboardFormatPNG},
    {"gif", kTQClipboardFormatGIF},
    {"jpeg", kTQClipboardFormatJPEG},
    {"windows bitmap", kTQClipboardFormatWindowsBitmap},
    {"windows metafile", kTQClipboardFormatWindowsMetafile},
    {"windows enhanced metafile", kTQClipboardFormatWindowsEnhancedMetafile},
};

// Ends up in the script's result for plain reads that find nothing and for plain writes of a
// refused image kind. Neither case throws.
const char kNotAvailable[] = "format not available";
// Used by KeysOf alone, when building the key list fails.
const char kCantQuery[] = "unable to query clipboard";

// Turns the drag flag that the exported accessors pass down into a board: true is the drag board,
// false the system clipboard. The reference is borrowed, and nothing here releases it.
TQClipboard &Board(bool drag)
{
    return drag ? *TQClipboardGetDragBoard() : *TQClipboardGetSystem();
}

// The soft failure of the plain view: the caller still gets a valid, retained empty data value,
// and the reason goes into the result instead of an error. It overwrites r_value without releasing
// it, so r_value must not own anything yet.
void NotAvailable(TQExecContext &ctxt, TQValueRef &r_value, const char *message)
{
    r_value = TQValueRetain(kTQEmptyData);
    TQResultSetCString(ctxt, message);
}

// Hands a copied value out as the property's value.
template <typename T> void Give(TQValueRef &r_value, T *value)
{
    // Stored without a retain: the reference the caller got from the copy call moves into r_value,
    // so the caller must not release it afterwards.
    r_value = value;
}

// Appends one key to a newline-separated list, which has to be a mutable string. Returns false as
// soon as an append fails.
bool AppendKey(TQStringRef list, const char *key)
{
    // The separator goes in front of every key but the first, so no newline trails: "files"
    // followed by "text" gives "files", a newline, then "text".
    if (TQStringGetLength(list) != 0 && !TQStringAppendChar(list, '\n'))
        return false;
    return TQStringAppendNativeChars(list, reinterpret_cast<const char_t *>(key), uindex_t(strlen(key)));
}

// ---- Plain view ----

bool CopyPlain(TQClipboard &board, TQClipboardFormat format, TQValueRef &r_value)
{
    // Private data is looked up before the tests for kinds of content, so it stays readable on a
    // board that also holds text, files or objects.
    if (format == kTQClipboardFormatPrivate)
        return board.copyAsPrivateData(r_value);
    // From here the first kind present decides alone, in the order objects, files, text, image. A
    // board with objects answers no other key, even if it also has text, because this branch
    // returns either way.
    if (board.hasObjects())
    {
        TQDataRef t_data = nullptr;
        if (format != kTQClipboardFormatObjects || !board.copyAsObjects(t_data))
            return false;
        Give(r_value, t_data);
        return true;
    }
    if (board.hasFileList())
    {
        // A file list answers to both "text" and "files", with the same string of paths.
        TQStringRef t_paths = nullptr;
        if ((format != kTQClipboardFormatText && format != kTQClipboardFormatFiles) || !board.copyAsFileList(t_paths))
            return false;
        Give(r_value, t_paths);
        return true;
    }
    if (board.hasText())
    {
        // At most one of these receives a reference in a given call, and that reference is passed
        // on through Give or released before returning.
        TQStringRef t_text = nullptr;
        TQDataRef t_data = nullptr;
        TQArrayRef t_array = nullptr;
        switch (format)
        {
        case kTQClipboardFormatText:
            if (!board.copyAsText(t_text))
                return false;
            Give(r_value, t_text);
            return true;
        // The value is the text encoded as UTF-16 bytes, so it is data and not a string.
        case kTQClipboardFormatUnicode:
        {
            if (!board.copyAsText(t_text))
                return false;
            bool t_done = TQStringEncode(t_text, kTQStringEncodingUTF16, false, t_data);
            // The string was only an intermediate and is not given out, so its reference is
            // dropped whether or not the encoding worked.
            TQValueRelease(t_text);
            if (t_done)
                Give(r_value, t_data);
            return t_done;
        }
        case kTQClipboardFormatStyles:
            if (!board.copyAsStyledText(t_data))
                return false;
            Give(r_value, t_data);
            return true;
        case kTQClipboardFormatStyledText:
            if (!board.copyAsStyledTextArray(t_array))
                return false;
            Give(r_value, t_array);
            return true;
        case kTQClipboardFormatRTFText:
            if (!board.copyAsRTFText(t_data))
                return false;
            Give(r_value, t_data);
            return true;
        case kTQClipboardFormatHTMLText:
            if (!board.copyAsHTMLText(t_text))
                return false;
            Give(r_value, t_text);
            return true;
        default:
            return false;
        }
    }
    TQDataRef t_image = nullptr;
    // Reached only when the board has no objects, files or text, so an image that accompanies text
    // cannot be read through this view.
    if (format == kTQClipboardFormatImage && board.hasImage() && board.copyAsImage(t_image))
    {
        Give(r_value, t_image);
        return true;
    }
    return false;
}

// Reads one key of the plain view. Whatever CopyPlain cannot supply, including an unknown key,
// becomes empty data plus a message in the result.
void GetPlain(TQExecContext &ctxt, bool drag, TQNameRef key, TQValueRef &r_value)
{
    TQClipboard &t_board = Board(drag);
    TQClipboardLock t_lock(t_board);
    // A missing or empty key means text. The legacy flag makes "rtf" and "html" stand for the
    // RTFText and HTMLText formats here, as the other plain functions do.
    TQClipboardFormat t_format =
        key == nullptr || TQNameIsEmpty(key) ? kTQClipboardFormatText : TQClipboardFormatFromName(key, true);
    if (!CopyPlain(t_board, t_format, r_value))
        NotAvailable(ctxt, r_value, kNotAvailable);
}

// Reads the view without a key. It asks the board for text directly and does not go through
// CopyPlain, so the precedence of objects and files is not applied here.
void GetPlainWhole(TQExecContext &ctxt, bool drag, TQValueRef &r_value)
{
    TQClipboard &t_board = Board(drag);
    TQClipboardLock t_lock(t_board);
    TQStringRef t_text = nullptr;
    if (t_board.copyAsText(t_text))
        Give(r_value, t_text);
    else
        NotAvailable(ctxt, r_value, kNotAvailable);
}

// False when the value does not convert or the board refuses it.
bool AddByFormat(TQExecContext &ctxt, TQClipboard &board, TQClipboardFormat format, TQValueRef value)
{
    // Sorted by the type the board call takes: first the formats that need a string, then the one
    // that needs an array, and below the switch those that need data. Only one conversion is
    // tried, so a value that fails it is refused before the board is touched.
    switch (format)
    {
    case kTQClipboardFormatText:
    case kTQClipboardFormatHTMLText:
    case kTQClipboardFormatFiles:
    case kTQClipboardFormatHTML:
    {
        TQValueHolder<TQStringObj> t_text;
        if (!ctxt.convertToString(value, t_text.Ref()))
            return false;
        if (format == kTQClipboardFormatText)
            return board.addText(t_text.Get());
        if (format == kTQClipboardFormatHTMLText)
            return board.addHTMLText(t_text.Get());
        if (format == kTQClipboardFormatFiles)
            return board.addFileList(t_text.Get());
        return board.addHTML(t_text.Get());
    }
    case kTQClipboardFormatStyledText:
    {
        TQValueHolder<TQArrayObj> t_array;
        if (!ctxt.convertToArray(value, false, t_array.Ref()))
            return false;
        return board.addStyledTextArray(t_array.Get());
    }
    // Everything else falls through to the data conversion, including formats the second switch
    // will then refuse.
    default:
        break;
    }
    TQValueHolder<TQDataObj> t_data;
    if (!ctxt.convertToData(value, t_data.Ref()))
        return false;
    switch (format)
    {
    // The reverse of the unicode case in CopyPlain: the bytes are decoded as UTF-16 and added as
    // ordinary text, so the board gets no separate unicode entry from here.
    case kTQClipboardFormatUnicode:
    {
        TQValueHolder<TQStringObj> t_text;
        return TQStringDecode(t_data.Get(), kTQStringEncodingUTF16, false, t_text.Ref()) &&
               board.addText(t_text.Get());
    }
    case kTQClipboardFormatStyles:
        return board.addStyledText(t_data.Get());
    case kTQClipboardFormatRTFText:
        return board.addRTFText(t_data.Get());
    case kTQClipboardFormatImage:
        return board.addImage(t_data.Get());
    case kTQClipboardFormatPrivate:
        return board.setPrivateData(t_data.Get());
    case kTQClipboardFormatObjects:
        return board.addObjects(t_data.Get());
    case kTQClipboardFormatRTF:
        return board.addRTF(t_data.Get());
    case kTQClipboardFormatPNG:
        return board.addPNG(t_data.Get());
    case kTQClipboardFormatGIF:
        return board.addGIF(t_data.Get());
    case kTQClipboardFormatJPEG:
        return board.addJPEG(t_data.Get());
    case kTQClipboardFormatWindowsBitmap:
        return board.addBMP(t_data.Get());
    case kTQClipboardFormatWindowsMetafile:
        return board.addWinMetafile(t_data.Get());
    case kTQClipboardFormatWindowsEnhancedMetafile:
        return board.addWinEnhancedMetafile(t_data.Get());
    default:
        return false;
    }
}

// Decides whether a plain write means "just clear the board". Arrays and data are tested by their
// own emptiness, and other values by whether they convert to a string of length zero.
bool IsEmptyValue(TQExecContext &ctxt, TQValueRef value)
{
    if (value == nullptr)
        return true;
    TQValueHolder<TQStringObj> t_text;
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeArray)
        return TQArrayIsEmpty(reinterpret_cast<TQArrayRef>(value));
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData)
        return TQDataIsEmpty(reinterpret_cast<TQDataRef>(value));
    // A value that does not convert counts as not empty, so the write goes on and the failed
    // conversion is reported there instead of passing silently for a clear.
    return ctxt.convertToString(value, t_text.Ref()) && TQStringGetLength(t_text.Get()) == 0;
}

// Replaces the whole board with one format. Setting "text" and then "image" leaves only the image,
// since each call clears first.
void SetPlain(TQExecContext &ctxt, bool drag, TQNameRef key, TQValueRef value)
{
    TQClipboard &t_board = Board(drag);
    TQClipboardLock t_lock(t_board);
    // Comes before the key and the value are looked at, so an unknown key, an empty value or a
    // failed conversion also leaves the board empty.
    t_board.clear();
    TQClipboardFormat t_format =
        key == nullptr || TQNameIsEmpty(key) ? kTQClipboardFormatText : TQClipboardFormatFromName(key, true);
    // Both cases end quietly with a cleared board: key "text" with an empty string is the plain
    // way to empty it, and an unknown name raises no error.
    if (t_format == kTQClipboardFormatNone || IsEmptyValue(ctxt, value))
        return;
    // The image kinds by name pass nothing through the plain view.
    if (t_format >= kTQClipboardFormatPNG)
    {
        // The comparison above leans on the order of the TQClipboardFormat values: PNG and every
        // value after it are refused. A new format placed after PNG would be refused here as well.
        TQResultSetCString(ctxt, kNotAvailable);
        return;
    }
    if (!AddByFormat(ctxt, t_board, t_format, value))
        ctxt.throwError(kTQExecErrorClipboardBadFormat);
}

// The keyless write stores text only. Unlike SetPlain it reports failure through the execution
// status and throws no clipboard error.
void SetPlainWhole(TQExecContext &ctxt, bool drag, TQValueRef value)
{
    TQClipboard &t_board = Board(drag);
    TQClipboardLock t_lock(t_board);
    t_board.clear();
    if (IsEmptyValue(ctxt, value))
        return;
    TQValueHolder<TQStringObj> t_text;
    if (!ctxt.convertToString(value, t_text.Ref()) || !t_board.addText(t_text.Get()))
        ctxt.status = kTQExecStatusError;
}

// ---- Full view ----

bool CopyFull(TQClipboard &board, TQClipboardFormat format, TQValueRef &r_value)
{
    TQStringRef t_text = nullptr;
    TQDataRef t_data = nullptr;
    TQArrayRef t_array = nullptr;
    bool t_done = false;
    switch (format)
    {
    case kTQClipboardFormatText:
        t_done = board.copyAsText(t_text);
        break;
    case kTQClipboardFormatStyles:
        t_done = board.copyAsStyledText(t_data);
        break;
    case kTQClipboardFormatStyledText:
        t_done = board.copyAsStyledTextArray(t_array);
        break;
    case kTQClipboardFormatRTFText:
        t_done = board.copyAsRTFText(t_data);
        break;
    case kTQClipboardFormatHTMLText:
        t_done = board.copyAsHTMLText(t_text);
        break;
    case kTQClipboardFormatImage:
        t_done = board.copyAsImage(t_data);
        break;
    case kTQClipboardFormatFiles:
        t_done = board.copyAsFileList(t_text);
        break;
    case kTQClipboardFormatPrivate:
        // Private data is written straight into r_value, so it bypasses the typed locals and the
        // hand-over at the end.
        return board.copyAsPrivateData(r_value);
    case kTQClipboardFormatObjects:
        t_done = board.copyAsObjects(t_data);
        break;
    case kTQClipboardFormatRTF:
        t_done = board.copyAsRTF(t_data);
        break;
    case kTQClipboardFormatHTML:
        t_done = board.copyAsHTML(t_text);
        break;
    case kTQClipboardFormatPNG:
        t_done = board.copyAsPNG(t_data);
        break;
    case kTQClipboardFormatGIF:
        t_done = board.copyAsGIF(t_data);
        break;
    case kTQClipboardFormatJPEG:
        t_done = board.copyAsJPEG(t_data);
        break;
    case kTQClipboardFormatWindowsBitmap:
        t_done = board.copyAsBMP(t_data);
        break;
    case kTQClipboardFormatWindowsMetafile:
        t_done = board.copyAsWinMetafile(t_data);
        break;
    case kTQClipboardFormatWindowsEnhancedMetafile:
        t_done = board.copyAsWinEnhancedMetafile(t_data);
        break;
    default:
        return false;
    }
    if (!t_done)
        return false;
    // Each case above fills just one of the three locals, so the one that is not null tells the
    // type of the result. They must start as null for this to work.
    if (t_text != nullptr)
        Give(r_value, t_text);
    else if (t_array != nullptr)
        Give(r_value, t_array);
    else
        Give(r_value, t_data);
    return true;
}

// Reads one key of the full view. Unlike the plain view, a missing or unknown format is an error
// here and r_value gets no substitute.
void GetFull(TQExecContext &ctxt, bool drag, TQNameRef key, TQValueRef &r_value)
{
    TQClipboard &t_board = Board(drag);
    bool t_done;
    {
        // The inner block ends the lock's scope before any error is thrown.
        TQClipboardLock t_lock(t_board);
        t_done = key != nullptr && CopyFull(t_board, TQClipboardFormatFromName(key, false), r_value);
    }
    if (!t_done)
        ctxt.throwError(kTQExecErrorClipboardBadFormat);
}

// The shared step of both full writes. It adds to the board without clearing it, expects the
// caller to hold the lock, and leaves it to the caller to throw.
bool SetFullKey(TQExecContext &ctxt, TQClipboard &board, TQNameRef key, TQValueRef value)
{
    TQClipboardFormat t_format = key != nullptr ? TQClipboardFormatFromName(key, false) : kTQClipboardFormatNone;
    // AddByFormat would accept unicode, so this test is what keeps that key out of the full view,
    // in line with CopyFull and FullHasKey.
    if (t_format == kTQClipboardFormatNone || t_format == kTQClipboardFormatUnicode)
        return false;
    return AddByFormat(ctxt, board, t_format, value);
}

// Adds one format and keeps what the board already holds, so a script can build up several formats
// with successive writes. The plain view's setter replaces everything instead.
void SetFull(TQExecContext &ctxt, bool drag, TQNameRef key, TQValueRef value)
{
    TQClipboard &t_board = Board(drag);
    bool t_done;
    {
        TQClipboardLock t_lock(t_board);
        // Contents another program published are read-only: start afresh.
        if (t_board.getRawClipboard() != nullptr && t_board.getRawClipboard()->isExternalData())
            t_board.clear();
        t_done = SetFullKey(ctxt, t_board, key, value);
    }
    if (!t_done)
        ctxt.throwError(kTQExecErrorClipboardBadFormat);
}

// Replaces the board with the formats of an array, all or nothing: one bad key or value empties
// the board again, and the earlier contents are not restored.
void SetFullWhole(TQExecContext &ctxt, bool drag, TQValueRef value)
{
    // Converted before the board is locked or cleared, so a value that is not an array leaves the
    // contents as they were.
    TQValueHolder<TQArrayObj> t_array;
    if (!ctxt.convertToArray(value, true, t_array.Ref()))
    {
        ctxt.throwError(kTQExecErrorClipboardBadFormat);
        return;
    }
    TQClipboard &t_board = Board(drag);
    bool t_done = true;
    {
        TQClipboardLock t_lock(t_board);
        t_board.clear();
        uindex_t t_cursor = 0;
        TQNameRef t_key;
        TQValueRef t_element;
        // Stops at the first failure, so later elements are not tried. With keys "text" and "foo",
        // the "foo" element fails and the text goes too if it was added first.
        while (t_done && TQArrayIterate(t_array.Get(), t_cursor, t_key, t_element))
            t_done = SetFullKey(ctxt, t_board, t_key, t_element);
        if (!t_done)
            t_board.clear();
    }
    if (!t_done)
        ctxt.throwError(kTQExecErrorClipboardBadFormat);
}

// ---- Raw view ----

// The board must be locked by the script (the drag board always is).
bool CheckLocked(TQExecContext &ctxt, TQClipboard &board)
{
    // This helper only tests the lock and never takes it. Callers must return at once on false, as
    // the error has already been thrown.
    if (board.isLocked())
        return true;
    ctxt.throwError(kTQExecErrorClipboardNotLocked);
    return false;
}

// Reads the bytes stored under a type string, looking only at the first item on the board. A
// missing clipboard, item, representation or data gives empty data, not an error.
void GetRaw(TQExecContext &ctxt, bool drag, TQNameRef key, TQValueRef &r_value)
{
    TQClipboard &t_board = Board(drag);
    if (!CheckLocked(ctxt, t_board))
        return;
    TQRawClipboard *t_raw = t_board.getRawClipboard();
    const TQRawClipboardItem *t_item = t_raw != nullptr ? static_cast<const TQRawClipboard *>(t_raw)->getItemAtIndex(0) : nullptr;
    const TQRawClipboardRepresentation *t_rep =
        t_item != nullptr && key != nullptr ? t_item->findRepresentation(TQNameGetString(key)) : nullptr;
    // Retained before the item is released below. In the other order the data could go away
    // together with the item that holds it.
    r_value = TQValueRetain(t_rep != nullptr && t_rep->getData() != nullptr ? t_rep->getData() : kTQEmptyData);
    // The item came with a reference that has to be given back. The const_cast is there because
    // the pointer is to const and release changes the item.
    if (t_item != nullptr)
        const_cast<TQRawClipboardItem *>(t_item)->release();
}

// False with the error recorded.
bool StoreRaw(TQExecContext &ctxt, TQClipboard &board, TQNameRef key, TQValueRef value)
{
    // Contents that belong to another program cannot be added to, so the write is refused before a
    // writable item is asked for. SetFull clears the board in the same situation.
    TQRawClipboard *t_raw = board.getRawClipboard();
    if (t_raw == nullptr || t_raw->isExternalData())
    {
        ctxt.throwError(kTQExecErrorClipboardExternal);
        return false;
    }
    TQRawClipboardItem *t_item = board.getWritableItem();
    if (t_item == nullptr)
    {
        ctxt.throwError(kTQExecErrorClipboardNoItem);
        return false;
    }
    TQValueHolder<TQDataObj> t_data;
    // The three tests run in order and share one error: no key, a value that does not convert to
    // data, or a representation the item does not accept. The key's text is used as the type
    // string as it stands, without the format table.
    if (key == nullptr || !ctxt.convertToData(value, t_data.Ref()) ||
        !t_item->addRepresentation(TQNameGetString(key), t_data.Get()))
    {
        ctxt.throwError(kTQExecErrorClipboardBadFormat);
        return false;
    }
    return true;
}

void SetRaw(TQExecContext &ctxt, bool drag, TQNameRef key, TQValueRef value)
{
    TQClipboard &t_board = Board(drag);
    // The return value is dropped on purpose, since StoreRaw has already thrown the error.
    if (CheckLocked(ctxt, t_board))
        (void)StoreRaw(ctxt, t_board, key, value);
}

// Replaces the raw contents with the elements of an array. The order is lock check, conversion,
// then clear, so an unlocked board or a wrong value changes nothing.
void SetRawWhole(TQExecContext &ctxt, bool drag, TQValueRef value)
{
    TQClipboard &t_board = Board(drag);
    if (!CheckLocked(ctxt, t_board))
        return;
    TQValueHolder<TQArrayObj> t_array;
    if (!ctxt.convertToArray(value, true, t_array.Ref()))
    {
        ctxt.throwError(kTQExecErrorClipboardBadFormat);
        return;
    }
    t_board.clear();
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_element;
    while (TQArrayIterate(t_array.Get(), t_cursor, t_key, t_element))
        if (!StoreRaw(ctxt, t_board, t_key, t_element))
        {
            // A partial set is not kept: the representations stored so far are removed as well.
            // The error is already recorded by StoreRaw, so none is thrown here.
            t_board.clear();
            return;
        }
}

// ---- Keys ----

bool PlainKeys(TQClipboard &board, TQStringRef list)
{
    TQClipboardLock t_lock(board);
    // TQClipboardPrincipalFormat locks the board again while t_lock is held, so the lock has to
    // nest.
    switch (TQClipboardPrincipalFormat(board))
    {
    case kTQClipboardFormatObjects:
        return AppendKey(list, "objects");
    case kTQClipboardFormatFiles:
        return AppendKey(list, "files") && AppendKey(list, "text");
    case kTQClipboardFormatText:
        // The short names "rtf" and "html" are used because the plain view looks keys up with the
        // legacy flag, which maps them to RTFText and HTMLText.
        for (const char *t_key : {"text", "unicode", "styles", "rtf", "html"})
            if (!AppendKey(list, t_key))
                return false;
        return true;
    case kTQClipboardFormatImage:
        return AppendKey(list, "image");
    case kTQClipboardFormatPrivate:
        return AppendKey(list, "private");
    default:
        return true;
    }
}

// Lists every format the board reports, in a fixed order: text, the styled group, then the table
// below. A board with just an image in PNG form gives "image" and "png" if both tests hold.
bool FullKeys(TQClipboard &board, TQStringRef list)
{
    TQClipboardLock t_lock(board);
    // A file list counts as text as well, so such a board lists "text" first and "files" later on.
    // FullHasKey applies the same rule.
    if ((board.hasText() || board.hasFileList()) && !AppendKey(list, "text"))
        return false;
    // The four styled formats stand or fall together on one test.
    if (board.hasStyledText())
        for (const char *t_key : {"rtftext", "htmltext", "styles", "styledtext"})
            if (!AppendKey(list, t_key))
                return false;
    // All the tests run while the table is being filled, under the lock, and the loop then only
    // reads the outcomes. The order of the rows is the order in the script's list.
    const struct
    {
        const char *key;
        bool present;
    } kTests[] = {
        {"image", board.hasImage()},
        {"png", board.hasPNG()},
        {"gif", board.hasGIF()},
        {"jpeg", board.hasJPEG()},
        {"windows bitmap", board.hasBMP()},
        {"windows metafile", board.hasWinMetafile()},
        {"windows enhanced metafile", board.hasWinEnhancedMetafile()},
        {"rtf", board.hasRTF()},
        {"html", board.hasHTML()},
        {"objects", board.hasObjects()},
        {"files", board.hasFileList()},
        {"private", board.hasPrivateData()},
    };
    for (const auto &t_test : kTests)
        if (t_test.present && !AppendKey(list, t_test.key))
            return false;
    return true;
}

bool PlainHasKey(TQClipboard &board, TQNameRef key)
{
    TQClipboardLock t_lock(board);
    TQClipboardFormat t_kind = TQClipboardFormatFromName(key, true);
    TQClipboardFormat t_principal = TQClipboardPrincipalFormat(board);
    // Must come before the comparison with the principal format. On an empty board both are None,
    // and an unknown key would otherwise be reported as present.
    if (t_kind == kTQClipboardFormatNone)
        return false;
    if (t_kind == t_principal)
        return true;
    // Files also answer to "text", as in CopyPlain. No other extra key applies to them.
    if (t_principal == kTQClipboardFormatFiles)
        return t_kind == kTQClipboardFormatText;
    return t_principal == kTQClipboardFormatText &&
           (t_kind == kTQClipboardFormatUnicode || t_kind == kTQClipboardFormatStyles ||
            t_kind == kTQClipboardFormatStyledText || t_kind == kTQClipboardFormatRTFText ||
            t_kind == kTQClipboardFormatHTMLText);
}

// Answers by asking the board for the one format, so no list is built. Unicode and unknown names
// reach the default and are false. The cases need to stay in step with FullKeys.
bool FullHasKey(TQClipboard &board, TQNameRef key)
{
    TQClipboardLock t_lock(board);
    switch (TQClipboardFormatFromName(key, false))
    {
    case kTQClipboardFormatText:
        return board.hasText() || board.hasFileList();
    case kTQClipboardFormatStyles:
    case kTQClipboardFormatStyledText:
    case kTQClipboardFormatRTFText:
    case kTQClipboardFormatHTMLText:
        return board.hasStyledText();
    case kTQClipboardFormatImage:
        return board.hasImage();
    case kTQClipboardFormatFiles:
        return board.hasFileList();
    case kTQClipboardFormatPrivate:
        return board.hasPrivateData();
    case kTQClipboardFormatObjects:
        return board.hasObjects();
    case kTQClipboardFormatRTF:
        return board.hasRTF();
    case kTQClipboardFormatHTML:
        return board.hasHTML();
    case kTQClipboardFormatPNG:
        return board.hasPNG();
    case kTQClipboardFormatGIF:
        return board.hasGIF();
    case kTQClipboardFormatJPEG:
        return board.hasJPEG();
    case kTQClipboardFormatWindowsBitmap:
        return board.hasBMP();
    case kTQClipboardFormatWindowsMetafile:
        return board.hasWinMetafile();
    case kTQClipboardFormatWindowsEnhancedMetafile:
        return board.hasWinEnhancedMetafile();
    default:
        return false;
    }
}

// Builds the key list for one view: 0 is plain, 1 is full and any other number is raw, with the
// callers below passing 2. The lists gather in a mutable string that is copied to r_result at the
// end.
void KeysOf(TQExecContext &ctxt, bool drag, uint32_t view, TQStringRef &r_result)
{
    TQClipboard &t_board = Board(drag);
    TQValueHolder<TQStringObj> t_list;
    if (!TQStringCreateMutable(0, t_list.Ref()))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    bool t_done = true;
    if (view == 0)
        t_done = PlainKeys(t_board, t_list.Get());
    else if (view == 1)
        t_done = FullKeys(t_board, t_list.Get());
    else
    {
        // An unlocked board ends here with the error thrown and r_result not set.
        if (!CheckLocked(ctxt, t_board))
            return;
        TQRawClipboard *t_raw = t_board.getRawClipboard();
        const TQRawClipboardItem *t_item =
            t_raw != nullptr ? static_cast<const TQRawClipboard *>(t_raw)->getItemAtIndex(0) : nullptr;
        // Raw keys are the type strings of the first item's representations, in stored order. A
        // null representation is skipped and adds no blank line.
        for (uindex_t i = 0; t_done && t_item != nullptr && i < t_item->getRepresentationCount(); i++)
        {
            const TQRawClipboardRepresentation *t_rep = t_item->getRepresentationAtIndex(i);
            if (t_rep == nullptr)
                continue;
            t_done = (TQStringGetLength(t_list.Get()) == 0 || TQStringAppendChar(t_list.Get(), '\n')) &&
                     TQStringAppend(t_list.Get(), t_rep->getTypeString());
        }
        // Done after the loop and outside it, so the reference is returned also when an append
        // failed half way.
        if (t_item != nullptr)
            const_cast<TQRawClipboardItem *>(t_item)->release();
    }
    // A failed list is not thrown: the script sees an empty string and the message in the result,
    // and the part already built is discarded.
    if (!t_done)
    {
        TQResultSetCString(ctxt, kCantQuery);
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!TQStringCopy(t_list.Get(), r_result))
        ctxt.status = kTQExecStatusError;
}

}  // namespace

namespace
{

// Tested in this order: PNG, GIF, JPEG, BMP.
bool ClassifyImage(TQDataRef image, uint32_t &r_known_type)
{
    // Goes by the bytes alone. When no test matches it returns false and leaves r_known_type
    // untouched, so callers must check the return value first.
    const uint8_t *t_bytes = TQDataGetBytePtr(image);
    size_t t_length = TQDataGetLength(image);
    if (TQImageDataIsPNG(t_bytes, t_length))
        r_known_type = kTQRawClipboardKnownTypePNG;
    else if (TQImageDataIsGIF(t_bytes, t_length))
        r_known_type = kTQRawClipboardKnownTypeGIF;
    else if (TQImageDataIsJPEG(t_bytes, t_length))
        r_known_type = kTQRawClipboardKnownTypeJPEG;
    else if (TQImageDataIsBMP(t_bytes, t_length))
        r_known_type = kTQRawClipboardKnownTypeWinDIBv5;
    else
        return false;
    return true;
}

}  // namespace

// Registers the conversion callbacks with the clipboard, combining those from the field code with
// the image classifier above.
void TQExecInstallClipboardConverters()
{
    // Static because its address is handed over below and must stay valid after this function
    // returns. The lambda fills it once, on the first call, and later calls register the same
    // table again.
    static const TQClipboardConverters s_converters = [] {
        TQClipboardConverters t_converters = {};
        TQFieldFillClipboardConverters(t_converters);
        // Set after the field code has filled the table, so this classifier stands whatever that
        // call stored.
        t_converters.classify_image = ClassifyImage;
        return t_converters;
    }();
    TQClipboardSetConverters(&s_converters);
}

// Finds the format for a key, ignoring case. With legacy set, "RTF" gives RTFText and "html" gives
// HTMLText; without it they give the separate RTF and HTML formats. A null or unknown name gives
// None, which callers treat as no such key.
TQClipboardFormat TQClipboardFormatFromName(TQNameRef name, bool legacy)
{
    if (name == nullptr)
        return kTQClipboardFormatNone;
    TQStringRef t_name = TQNameGetString(name);
    for (const FormatName &t_entry : kFormatNames)
        if (TQStringIsEqualToCString(t_name, t_entry.name, kTQStringCompareCaseless))
        {
            if (legacy && t_entry.format == kTQClipboardFormatRTF)
                return kTQClipboardFormatRTFText;
            if (legacy && t_entry.format == kTQClipboardFormatHTML)
                return kTQClipboardFormatHTMLText;
            return t_entry.format;
        }
    return kTQClipboardFormatNone;
}

// The inverse lookup. With legacy set, RTFText becomes "rtf" and not "rtftext", matching the
// mapping in TQClipboardFormatFromName. A format outside the table, such as None, becomes "empty",
// which is not itself a key and would map back to None.
const char *TQClipboardFormatToName(TQClipboardFormat format, bool legacy)
{
    if (legacy && format == kTQClipboardFormatRTFText)
        return "rtf";
    if (legacy && format == kTQClipboardFormatHTMLText)
        return "html";
    for (const FormatName &t_entry : kFormatNames)
        if (t_entry.format == format)
            return t_entry.name;
    return "empty";
}

// Names the one kind that stands for the board in the plain view. The order is the rule: a board
// with text and an image counts as text, and private data counts only when nothing else is there.
// CopyPlain tests objects, files, text and image in the same order, so change both together.
TQClipboardFormat TQClipboardPrincipalFormat(TQClipboard &board)
{
    TQClipboardLock t_lock(board);
    if (board.hasObjects())
        return kTQClipboardFormatObjects;
    if (board.hasFileList())
        return kTQClipboardFormatFiles;
    if (board.hasText())
        return kTQClipboardFormatText;
    if (board.hasImage())
        return kTQClipboardFormatImage;
    if (board.hasPrivateData())
        return kTQClipboardFormatPrivate;
    return kTQClipboardFormatNone;
}

// Can only yield "objects", "files", "text", "image", "private" or "empty", since the principal
// format takes no other values.
void TQEvalClipboard(TQExecContext &, TQNameRef &r_result)
{
    TQClipboardFormat t_format = TQClipboardPrincipalFormat(*TQClipboardGetSystem());
    r_result = TQValueRetain(TQNAME(TQClipboardFormatToName(t_format, true)));
}

void TQPasteboardEvalIsAmongTheKeysOf(TQExecContext &ctxt, bool drag_board, TQClipboardView view, TQNameRef key,
                                      bool &r_result)
{
    TQClipboard &t_board = Board(drag_board);
    // Set first so that the raw view on an unlocked board answers false besides throwing its
    // error.
    r_result = false;
    if (view == kTQClipboardViewPlain)
        r_result = PlainHasKey(t_board, key);
    else if (view == kTQClipboardViewFull)
        r_result = FullHasKey(t_board, key);
    else if (CheckLocked(ctxt, t_board))
    {
        const TQRawClipboardItem *t_item = t_board.getRawClipboard() != nullptr
                                               ? static_cast<const TQRawClipboard *>(t_board.getRawClipboard())->getItemAtIndex(0)
                                               : nullptr;
        // The raw view compares the key's text with the type strings and does not use the format
        // table, so "text" matches only if a representation carries that very type.
        r_result = t_item != nullptr && t_item->hasRepresentation(TQNameGetString(key));
        if (t_item != nullptr)
            const_cast<TQRawClipboardItem *>(t_item)->release();
    }
}

void TQInterfaceEvalKeysOfClipboardData(TQExecContext &ctxt, TQStringRef &r_result)
{
    KeysOf(ctxt, false, 0, r_result);
}

void TQInterfaceEvalKeysOfDragData(TQExecContext &ctxt, TQStringRef &r_result)
{
    KeysOf(ctxt, true, 0, r_result);
}

void TQInterfaceEvalKeysOfFullClipboardData(TQExecContext &ctxt, TQStringRef &r_result)
{
    KeysOf(ctxt, false, 1, r_result);
}

void TQInterfaceEvalKeysOfFullDragData(TQExecContext &ctxt, TQStringRef &r_result)
{
    KeysOf(ctxt, true, 1, r_result);
}

void TQInterfaceEvalKeysOfRawClipboardData(TQExecContext &ctxt, TQStringRef &r_result)
{
    KeysOf(ctxt, false, 2, r_result);
}

void TQInterfaceEvalKeysOfRawDragData(TQExecContext &ctxt, TQStringRef &r_result)
{
    KeysOf(ctxt, true, 2, r_result);
}

// ---- The views as global properties ----

void TQPasteboardGetClipboardData(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    GetPlain(ctxt, false, key, r_value);
}

void TQPasteboardSetClipboardData(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    SetPlain(ctxt, false, key, value);
}

void TQPasteboardGetDragData(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    GetPlain(ctxt, true, key, r_value);
}

void TQPasteboardSetDragData(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    SetPlain(ctxt, true, key, value);
}

void TQPasteboardGetClipboardData(TQExecContext &ctxt, TQValueRef &r_value)
{
    GetPlainWhole(ctxt, false, r_value);
}

void TQPasteboardSetClipboardData(TQExecContext &ctxt, TQValueRef value)
{
    SetPlainWhole(ctxt, false, value);
}

void TQPasteboardGetDragData(TQExecContext &ctxt, TQValueRef &r_value)
{
    GetPlainWhole(ctxt, true, r_value);
}

void TQPasteboardSetDragData(TQExecContext &ctxt, TQValueRef value)
{
    SetPlainWhole(ctxt, true, value);
}

void TQPasteboardGetFullClipboardData(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    GetFull(ctxt, false, key, r_value);
}

void TQPasteboardSetFullClipboardData(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    SetFull(ctxt, false, key, value);
}

void TQPasteboardGetFullDragData(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    GetFull(ctxt, true, key, r_value);
}

void TQPasteboardSetFullDragData(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    SetFull(ctxt, true, key, value);
}

// The full view can be written as a whole array but not read as one: without a key, reading always
// throws. The drag version does the same.
void TQPasteboardGetFullClipboardData(TQExecContext &ctxt, TQValueRef &)
{
    ctxt.throwError(kTQExecErrorClipboardBadFormat);
}

void TQPasteboardSetFullClipboardData(TQExecContext &ctxt, TQValueRef value)
{
    SetFullWhole(ctxt, false, value);
}

void TQPasteboardGetFullDragData(TQExecContext &ctxt, TQValueRef &)
{
    ctxt.throwError(kTQExecErrorClipboardBadFormat);
}

void TQPasteboardSetFullDragData(TQExecContext &ctxt, TQValueRef value)
{
    SetFullWhole(ctxt, true, value);
}

void TQPasteboardGetRawClipboardData(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    GetRaw(ctxt, false, key, r_value);
}

void TQPasteboardSetRawClipboardData(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    SetRaw(ctxt, false, key, value);
}

void TQPasteboardGetRawDragData(TQExecContext &ctxt, TQNameRef key, TQValueRef &r_value)
{
    GetRaw(ctxt, true, key, r_value);
}

void TQPasteboardSetRawDragData(TQExecContext &ctxt, TQNameRef key, TQValueRef value)
{
    SetRaw(ctxt, true, key, value);
}

// Reading the raw view without a key always throws. The lock decides which error: an unlocked
// board reports that first, as with the other raw accessors, and a locked one reports a bad
// format.
void TQPasteboardGetRawClipboardData(TQExecContext &ctxt, TQValueRef &)
{
    ctxt.throwError(Board(false).isLocked() ? kTQExecErrorClipboardBadFormat : kTQExecErrorClipboardNotLocked);
}

void TQPasteboardSetRawClipboardData(TQExecContext &ctxt, TQValueRef value)
{
    SetRawWhole(ctxt, false, value);
}

void TQPasteboardGetRawDragData(TQExecContext &ctxt, TQValueRef &)
{
    ctxt.throwError(Board(true).isLocked() ? kTQExecErrorClipboardBadFormat : kTQExecErrorClipboardNotLocked);
}

void TQPasteboardSetRawDragData(TQExecContext &ctxt, TQValueRef value)
{
    SetRawWhole(ctxt, true, value);
}

// ---- Drag and drop settings ----

void TQPasteboardGetDragAction(TQExecContext &, int32_t &r_value)
{
    r_value = g_drag_state.drop_action;
}

void TQPasteboardSetDragAction(TQExecContext &, int32_t value)
{
    g_drag_state.drop_action = value;
}

// Not a setting of its own but a view of the drop action: any action other than 0 reads as true.
void TQPasteboardGetAcceptDrop(TQExecContext &, bool &r_value)
{
    r_value = g_drag_state.drop_action != 0;
}

// Overwrites the drop action, so a value set through TQPasteboardSetDragAction is lost: with
// action 1 stored, setting true changes it to 2, and setting false makes it 0.
void TQPasteboardSetAcceptDrop(TQExecContext &, bool value)
{
    g_drag_state.drop_action = value ? 2 : 0;
}

void TQPasteboardGetDragImage(TQExecContext &, uint32_t &r_value)
{
    r_value = g_drag_state.image_id;
}

void TQPasteboardSetDragImage(TQExecContext &, uint32_t value)
{
    g_drag_state.image_id = value;
}

// The caller passes a pointer to its own point. It is either filled in or replaced by null to say
// there is no value, so the pointer must be tested again after the call.
void TQPasteboardGetDragImageOffset(TQExecContext &, TQPoint *&x_value)
{
    // Without a drag image there is no offset to tell.
    if (g_drag_state.image_id == 0)
        x_value = nullptr;
    else
        *x_value = g_drag_state.image_offset;
}

// A null value leaves the stored offset as it is and does not reset it. The offset can be set
// before there is an image, but the getter shows it only once image_id is not 0.
void TQPasteboardSetDragImageOffset(TQExecContext &, const TQPoint *value)
{
    if (value != nullptr)
        g_drag_state.image_offset = *value;
}

void TQPasteboardGetAllowableDragActions(TQExecContext &, uint32_t &r_value)
{
    r_value = g_drag_state.allowed_actions;
}

void TQPasteboardSetAllowableDragActions(TQExecContext &, uint32_t value)
{
    g_drag_state.allowed_actions = value;
}

namespace
{

// Gives the object's long id, or a retained empty string when there is no object. If the property
// cannot be read, the status is set to error.
void LongIdOrEmpty(TQExecContext &ctxt, TQObject *object, TQStringRef &r_result)
{
    if (object == nullptr)
        r_result = TQValueRetain(kTQEmptyString);
    else if (!object->getNameProperty(kTQPropertyLongId, false, r_result))
        ctxt.status = kTQExecStatusError;
}

}  // namespace

void TQPasteboardEvalDragDestination(TQExecContext &ctxt, TQStringRef &r_result)
{
    // Without a dispatcher there is no target either, so both cases take the null path and give
    // the empty string.
    LongIdOrEmpty(ctxt, g_dispatch != nullptr ? g_dispatch->getLastDropTarget() : nullptr, r_result);
}

void TQPasteboardEvalDragSource(TQExecContext &ctxt, TQStringRef &r_result)
{
    LongIdOrEmpty(ctxt, g_dispatch != nullptr ? g_dispatch->getLastDragSource() : nullptr, r_result);
}

// Describes where the last drop landed in a field as a chunk expression, or gives an empty string
// if there is no dispatcher or no field was dropped on.
void TQPasteboardEvalDropChunk(TQExecContext &ctxt, TQStringRef &r_result)
{
    // Filled in by getLastDropField along with the field. It is used only when a field came back,
    // so the -1 is just a starting value.
    int32_t t_index = -1;
    TQField *t_field = g_dispatch != nullptr ? g_dispatch->getLastDropField(t_index) : nullptr;
    if (t_field == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    // The same index is passed as start and end, since a drop marks a single position and not a
    // stretch of text.
    TQFieldDescribeRange(ctxt, t_field, t_index, t_index, TQFieldSelectionForm::kChunk, r_result);
}
