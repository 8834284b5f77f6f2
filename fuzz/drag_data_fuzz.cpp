// A drop from another program: the drag board pulled from outside bytes as
// the drop's types and data, then read as the engine reads a drop (its
// principal kind, every conversion) and as scripts read the dragData in its
// three views. Whatever the bytes, nothing crashes, leaks or stays pending.
//
// Input: as clipboard_data_fuzz's, a key first, then pairs of a type and its
// bytes.
#include "fuzz/clipboard-fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::ReadBoard("drag_data_fuzz", data, size, true);
}
