// The system clipboard holding another program's contents from outside
// bytes: types and their bytes as a selection transfer brings them (plain
// text in its three encodings, UTF-16 HTML, RTF, the engine's styled text,
// file lists, images). Every conversion the engine makes and every key the
// clipboardData views name reads them without a crash, a leak or an error
// left behind.
//
// Input: a key the scripts ask for besides, ended by a zero byte; then pairs
// of a type (a byte choosing a known one, or past them a name ended by a zero
// byte) and its bytes (a 16-bit big-endian length, then the bytes).
#include "fuzz/clipboard-fuzz.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("clipboard_data_fuzz", size, 1 << 16))
        return 0;
    static const bool s_started = fuzz::StartClipboardEngine();
    Check(s_started, "engine start failed");
    fuzz::Input t_input(data, size);
    std::string t_key = t_input.Piece();
    fuzz::ForeignRawClipboard::Contents() = fuzz::ReadContents(t_input);
    fuzz::CopyEveryKind(*TQClipboardGetSystem());
    fuzz::ReadAsScripts(false, t_key);
    fuzz::ForeignRawClipboard::Contents().clear();
    return fuzz::Finish();
}
