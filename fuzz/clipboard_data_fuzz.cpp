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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::ReadBoard("clipboard_data_fuzz", data, size, false);
}
