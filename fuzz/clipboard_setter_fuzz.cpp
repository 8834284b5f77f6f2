// A script setting the clipboard or the drag board from outside bytes, as
// `set the clipboardData[key]`, `the fullClipboardData[key]` and `the
// rawClipboardData[key]` (or their whole forms) do: the board decodes the
// value by its key (text, UTF-16, HTML, RTF, styled text and its array, file
// lists, images, objects) and the engine and scripts read it back. Each
// input starts on an empty board the engine owns, or one another program
// took, so that no input leans on the one before; none leaves a lock, a
// crash, a leak or an error behind.
//
// Input: a byte choosing the setter (bits 0-1 the view: plain, full, raw;
// bit 2 the drag board; bit 3 another program owns the board first; bits 4-5
// the value's kind: text as UTF-8, data, an array arrayDecode makes of the
// bytes, native text; bit 6 the whole form, without a key); then a byte
// choosing the key (a format's name, past them a raw type, past those a name
// ended by a zero byte); then the value, the rest.
#include "fuzz/clipboard-fuzz.h"

#include "engine/exec/arrays.h"

using fuzz::Check;

namespace
{

typedef void (*KeySetter)(TQExecContext &, TQNameRef, TQValueRef);
typedef void (*WholeSetter)(TQExecContext &, TQValueRef);

struct Setters
{
    KeySetter keyed;
    WholeSetter whole;
};

// By view, then board: the overloaded accessors' two forms.
const Setters kSetters[3][2] = {
    {{TQPasteboardSetClipboardData, TQPasteboardSetClipboardData}, {TQPasteboardSetDragData, TQPasteboardSetDragData}},
    {{TQPasteboardSetFullClipboardData, TQPasteboardSetFullClipboardData},
     {TQPasteboardSetFullDragData, TQPasteboardSetFullDragData}},
    {{TQPasteboardSetRawClipboardData, TQPasteboardSetRawClipboardData},
     {TQPasteboardSetRawDragData, TQPasteboardSetRawDragData}},
};

const uint8_t kFormatCount = kTQClipboardFormatWindowsEnhancedMetafile;

std::string ChooseKey(fuzz::Input &x_input)
{
    uint8_t t_choice = x_input.Byte();
    if (t_choice < kFormatCount)
        return TQClipboardFormatToName(TQClipboardFormat(kTQClipboardFormatText + t_choice), false);
    const char *t_type = fuzz::KnownType(uint8_t(t_choice - kFormatCount));
    return t_type != nullptr ? std::string(t_type) : x_input.Piece();
}

TQValueRef MakeValue(uint8_t kind, const std::string &bytes)
{
    const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(bytes.data());
    switch (kind)
    {
    case 0:
        return fuzz::Text(bytes, true);
    case 1:
        return fuzz::Bytes(t_bytes, bytes.size());
    case 2:
    {
        // Bytes that decode to no array are given as they are.
        TQDataRef t_data = fuzz::Bytes(t_bytes, bytes.size());
        TQExecContext t_ctxt;
        TQValueRef t_value = nullptr;
        TQArraysEvalArrayDecode(t_ctxt, t_data, t_value);
        TQErrorReset();
        if (t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
        {
            TQValueRelease(t_data);
            return t_value;
        }
        TQValueRelease(t_value);
        return t_data;
    }
    default:
        return fuzz::NativeText(t_bytes, bytes.size());
    }
}

// Empty, published and owned by the engine, with no private data and
// nothing left to publish; then, when asked, taken by another program that
// offers nothing.
void ResetBoard(TQClipboard &board, bool foreign)
{
    board.clear();
    Check(board.pushUpdates(true), "the empty board not published");
    Check(board.isOwned() && board.isEmpty() && !board.hasUnpublishedChanges(), "the board not reset");
    if (foreign)
        fuzz::RawOf(board).lostOwnership();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::BeginBoard("clipboard_setter_fuzz", size))
        return 0;
    fuzz::Input t_input(data, size);
    uint8_t t_setter = t_input.Byte();
    uint8_t t_view = (t_setter & 3) % 3;
    bool t_drag = (t_setter & 4) != 0;
    bool t_whole = (t_setter & 64) != 0;
    std::string t_key_text = ChooseKey(t_input);
    TQValueRef t_value = MakeValue(uint8_t((t_setter >> 4) & 3), t_input.Rest());

    TQClipboard &t_board = fuzz::BoardOf(t_drag);
    Check(t_board.isLocked() == t_drag, "a lock left from before");
    ResetBoard(t_board, (t_setter & 8) != 0);
    {
        // The raw view asks for the script's `lock clipboard`; the drag
        // board is always locked.
        bool t_script_lock = t_view == kTQClipboardViewRaw && !t_drag;
        if (t_script_lock)
            t_board.lock(false);
        TQExecContext t_ctxt;
        const Setters &t_set = kSetters[t_view][t_drag ? 1 : 0];
        if (t_whole)
            t_set.whole(t_ctxt, t_value);
        else
        {
            TQNameRef t_key = nullptr;
            Check(TQNameCreateAndRelease(fuzz::Text(t_key_text, true), t_key), "no key");
            t_set.keyed(t_ctxt, t_key, t_value);
            TQValueRelease(t_key);
        }
        TQErrorReset();
        if (t_script_lock)
            t_board.unlock();
    }
    Check(t_board.isLocked() == t_drag, "the setter left a lock");
    TQValueRelease(t_value);
    fuzz::ReadBack(t_drag, t_key_text);
    return fuzz::Finish();
}
