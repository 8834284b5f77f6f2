// What the clipboard targets share: the engine's three clipboards on raw
// clipboards whose contents come from the outside bytes, as another program's
// selection does, and every way the engine and its scripts read them back.
#pragma once

#include "fuzz/fuzz-support.h"
#include "fuzz/stack-fuzz.h"

#include "engine/exec/clipboard-data.h"
#include "engine/exec/global-property-accessors.h"
#include "engine/runtime/clipboard.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/linux/clipboard-types.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fuzz
{

// Another program's contents: each type with its bytes, in its order.
typedef std::vector<std::pair<std::string, std::string>> ForeignContents;

// A raw clipboard as the X selection behaves: while the engine owns it a
// pull finds nothing newer; once another program took it, every pull reads
// the contents set last into a new read-only item, as a selection transfer
// fills one.
class ForeignRawClipboard : public TQLocalRawClipboard
{
public:
    static ForeignContents &Contents()
    {
        static ForeignContents s_contents;
        return s_contents;
    }

    bool pullUpdates() override
    {
        if (isOwned())
            return true;
        TQRawClipboardItem *t_item = beginExternalItem();
        Check(t_item != nullptr, "no item");
        for (const auto &[t_type, t_bytes] : Contents())
        {
            TQStringRef t_name = Text(t_type, true);
            TQDataRef t_data = Bytes(reinterpret_cast<const uint8_t *>(t_bytes.data()), t_bytes.size());
            bool t_added = appendFetched(*t_item, t_name, t_data);
            TQValueRelease(t_data);
            TQValueRelease(t_name);
            if (!t_added)
            {
                TQErrorReset();
                break;
            }
        }
        return true;
    }
};

inline TQRawClipboard *CreateForeignRawClipboard()
{
    return new ForeignRawClipboard;
}

inline TQClipboard &BoardOf(bool drag_board)
{
    return drag_board ? *TQClipboardGetDragBoard() : *TQClipboardGetSystem();
}

// The seam makes every board's raw clipboard a foreign one.
inline ForeignRawClipboard &RawOf(TQClipboard &board)
{
    return *static_cast<ForeignRawClipboard *>(board.getRawClipboard());
}

// The engine as far as the clipboards need, with the field's conversions and
// the platform's type names.
inline bool StartClipboardEngine()
{
    if (StartStackEngine() == nullptr)
        return false;
    static const TQClipboardPlatformSeam s_seam = {CreateForeignRawClipboard, CreateForeignRawClipboard,
                                                   CreateForeignRawClipboard, &TQLinuxClipboardTypeNames()};
    TQClipboardSetPlatformSeam(&s_seam);
    TQExecInstallClipboardConverters();
    return TQClipboardGetSystem() != nullptr && TQClipboardGetDragBoard() != nullptr &&
           TQClipboardGetSelection() != nullptr;
}

// The type strings other programs offer, the engine's own among them; the
// input chooses one by a byte, or names its own.
// Null past the known ones.
inline const char *KnownType(uint8_t choice)
{
    static const char *const kTypes[] = {
        "UTF8_STRING", "text/plain;charset=utf-16", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8",
        "text/rtf", "application/rtf", "text/html", "image/png", "image/gif", "image/jpeg", "image/bmp",
        "application/x-kwexland", "text/x-kwexland-styled", "text/uri-list", "x-special/gnome-copied-files",
        "TARGETS"};
    return choice < sizeof kTypes / sizeof kTypes[0] ? kTypes[choice] : nullptr;
}

inline std::string ChooseType(Input &x_input)
{
    const char *t_type = KnownType(x_input.Byte());
    return t_type != nullptr ? std::string(t_type) : x_input.Piece();
}

// Pairs of a type and a block of bytes until the input runs out.
inline ForeignContents ReadContents(Input &x_input)
{
    ForeignContents t_contents;
    while (x_input.Left() != 0 && t_contents.size() < 16)
    {
        std::string t_type = ChooseType(x_input);
        t_contents.emplace_back(t_type, Block(x_input));
    }
    return t_contents;
}

// Each copy in turn: one that fails leaves nothing pending and its
// out-value unset.
template <typename Value>
inline void CopyAs(TQClipboard &board, std::initializer_list<bool (TQClipboard::*)(Value &)> copies)
{
    for (auto t_copy : copies)
    {
        Value t_value = nullptr;
        bool t_copied = (board.*t_copy)(t_value);
        Check(t_copied || t_value == nullptr, "a failed copy gave a value");
        TQValueRelease(t_value);
        TQErrorReset();
    }
}

// Every conversion the engine makes of the board's first item.
inline void CopyEveryKind(TQClipboard &board)
{
    TQClipboardLock t_lock(board);
    (void)board.hasText();
    (void)board.hasStyledText();
    (void)board.hasImage();
    (void)board.hasFileList();
    (void)board.getLeadingKind();
    (void)TQClipboardPrincipalFormat(board);
    CopyAs<TQStringRef>(board, {&TQClipboard::copyAsText, &TQClipboard::copyAsFileList, &TQClipboard::copyAsHTMLText,
                                &TQClipboard::copyAsHTML});
    CopyAs<TQDataRef>(board, {&TQClipboard::copyAsStyledText, &TQClipboard::copyAsRTFText, &TQClipboard::copyAsRTF,
                              &TQClipboard::copyAsImage, &TQClipboard::copyAsObjects, &TQClipboard::copyAsPNG,
                              &TQClipboard::copyAsBMP});
    CopyAs<TQArrayRef>(board, {&TQClipboard::copyAsStyledTextArray});
}

// One accessor's answer: never a value with an error, and nothing left
// pending.
template <typename Get>
inline void ReadKey(Get get, TQNameRef key)
{
    TQExecContext t_ctxt;
    TQValueRef t_value = nullptr;
    get(t_ctxt, key, t_value);
    Check(t_value == nullptr || !t_ctxt.hasError(), "a value with an error");
    TQValueRelease(t_value);
    TQErrorReset();
}

// The script view of one board: the three key lists, and every key each
// view names, the raw view's under the lock it needs, with the key the input
// names besides.
inline void ReadAsScripts(bool drag_board, const std::string &extra_key)
{
    typedef void (*KeyGetter)(TQExecContext &, TQNameRef, TQValueRef &);
    typedef void (*KeyList)(TQExecContext &, TQStringRef &);
    // The keyed forms of the overloaded accessors.
    const KeyGetter t_plain = drag_board ? KeyGetter(TQPasteboardGetDragData) : KeyGetter(TQPasteboardGetClipboardData);
    const KeyGetter t_full =
        drag_board ? KeyGetter(TQPasteboardGetFullDragData) : KeyGetter(TQPasteboardGetFullClipboardData);
    const KeyGetter t_raw =
        drag_board ? KeyGetter(TQPasteboardGetRawDragData) : KeyGetter(TQPasteboardGetRawClipboardData);
    const KeyList t_lists[] = {
        drag_board ? TQInterfaceEvalKeysOfDragData : TQInterfaceEvalKeysOfClipboardData,
        drag_board ? TQInterfaceEvalKeysOfFullDragData : TQInterfaceEvalKeysOfFullClipboardData,
        drag_board ? TQInterfaceEvalKeysOfRawDragData : TQInterfaceEvalKeysOfRawClipboardData};
    TQClipboard &t_board = BoardOf(drag_board);
    TQClipboardLock t_lock(t_board);
    for (KeyList t_list : t_lists)
    {
        TQExecContext t_ctxt;
        TQStringRef t_keys = nullptr;
        t_list(t_ctxt, t_keys);
        if (t_list == t_lists[2] && t_keys != nullptr)
        {
            // Each raw key is a type the board holds, one a line.
            uindex_t t_start = 0, t_length = TQStringGetLength(t_keys);
            while (t_start < t_length)
            {
                uindex_t t_end = t_length;
                if (!TQStringFirstIndexOfChar(t_keys, '\n', t_start, kTQStringCompareExact, t_end))
                    t_end = t_length;
                TQStringRef t_line = nullptr;
                Check(TQStringCopySubstring(t_keys, TQRangeMake(t_start, t_end - t_start), t_line), "no line");
                TQNameRef t_key = nullptr;
                Check(TQNameCreateAndRelease(t_line, t_key), "no key");
                ReadKey(t_raw, t_key);
                TQValueRelease(t_key);
                t_start = t_end + 1;
            }
        }
        TQValueRelease(t_keys);
        TQErrorReset();
    }
    for (uint32_t t_format = kTQClipboardFormatText; t_format <= kTQClipboardFormatWindowsEnhancedMetafile; t_format++)
    {
        for (bool t_legacy : {true, false})
        {
            const char *t_name = TQClipboardFormatToName(TQClipboardFormat(t_format), t_legacy);
            if (t_name == nullptr)
                continue;
            TQNameRef t_key = TQValueRetain(TQNAME(t_name));
            ReadKey(t_legacy ? t_plain : t_full, t_key);
            TQValueRelease(t_key);
        }
    }
    // The whole plain view, as the property without a key reads it.
    ReadKey([drag_board](TQExecContext &ctxt, TQNameRef, TQValueRef &r_value) {
        if (drag_board)
            TQPasteboardGetDragData(ctxt, r_value);
        else
            TQPasteboardGetClipboardData(ctxt, r_value);
    }, nullptr);
    TQStringRef t_extra = Text(extra_key, true);
    TQNameRef t_key = nullptr;
    Check(TQNameCreateAndRelease(t_extra, t_key), "no key");
    for (KeyGetter t_get : {t_plain, t_full, t_raw})
        ReadKey(t_get, t_key);
    for (TQClipboardView t_view : {kTQClipboardViewPlain, kTQClipboardViewFull, kTQClipboardViewRaw})
    {
        TQExecContext t_ctxt;
        bool t_among = false;
        TQPasteboardEvalIsAmongTheKeysOf(t_ctxt, drag_board, t_view, t_key, t_among);
        TQErrorReset();
    }
    TQValueRelease(t_key);
}

// Starts the engine on the first input, and says whether this one is worth
// trying.
inline bool BeginBoard(const char *target, size_t size)
{
    if (!Begin(target, size, 1 << 16))
        return false;
    static const bool s_started = StartClipboardEngine();
    Check(s_started, "engine start failed");
    return true;
}

// Everything the engine and scripts read of one board.
inline void ReadBack(bool drag_board, const std::string &extra_key)
{
    CopyEveryKind(BoardOf(drag_board));
    ReadAsScripts(drag_board, extra_key);
}

// One input on the system clipboard or the drag board: a key first, then
// the other program's contents, read by the engine and by scripts.
inline int ReadBoard(const char *target, const uint8_t *data, size_t size, bool drag_board)
{
    if (!BeginBoard(target, size))
        return 0;
    Input t_input(data, size);
    std::string t_key = t_input.Piece();
    ForeignRawClipboard::Contents() = ReadContents(t_input);
    TQClipboard &t_board = BoardOf(drag_board);
    RawOf(t_board).lostOwnership();
    // The drag board re-reads only when told: a drop enters. The system
    // clipboard re-reads at its lock.
    if (drag_board)
        Check(t_board.pullUpdates(), "the drop not read");
    ReadBack(drag_board, t_key);
    ForeignRawClipboard::Contents().clear();
    return Finish();
}

}  // namespace fuzz
