// A drop from another program: the drag board pulled from outside bytes as
// the drop's types and data, then read as the engine reads a drop (its
// principal kind, every conversion) and as scripts read the dragData in its
// three views. Whatever the bytes, nothing crashes, leaks or stays pending.
//
// Input: as clipboard_data_fuzz's, a key first, then pairs of a type and its
// bytes.
#include "fuzz/clipboard-fuzz.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("drag_data_fuzz", size, 1 << 16))
        return 0;
    static const bool s_started = fuzz::StartClipboardEngine();
    Check(s_started, "engine start failed");
    fuzz::Input t_input(data, size);
    std::string t_key = t_input.Piece();
    fuzz::ForeignRawClipboard::Contents() = fuzz::ReadContents(t_input);
    // The drag board re-reads only when told: a drop enters.
    TQClipboard &t_board = *TQClipboardGetDragBoard();
    Check(t_board.pullUpdates(), "the drop not read");
    fuzz::CopyEveryKind(t_board);
    fuzz::ReadAsScripts(true, t_key);
    fuzz::ForeignRawClipboard::Contents().clear();
    return fuzz::Finish();
}
