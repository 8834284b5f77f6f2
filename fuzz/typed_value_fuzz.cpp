// Reads a typed value from outside bytes, as a stack file would hand them over.
// Whatever the bytes, the reader must fail cleanly or produce a value that
// writes back and reads again, and a handle that cannot tell its size (a
// pipe) must give the same result as one that can.
#include "fuzz/fuzz-support.h"
#include "fuzz/memory-handle.h"

#include "engine/runtime/stackfile-stream.h"

#include <cstring>
#include <vector>

namespace
{

using fuzz::MemoryHandle;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("typed_value_fuzz", size, 1 << 16))
        return 0;
    TQStreamByteSwap = true;

    MemoryHandle t_input(data, size);
    TQValueRef t_value = nullptr;
    uint32_t t_status = TQFileHandleReadValue(t_value, &t_input);
    fuzz::Check((t_status == kTQStreamStatusSuccess) == (t_value != nullptr), "status and value disagree");
    fuzz::Check(t_input.tell() <= size, "read past the input");

    MemoryHandle t_pipe(data, size, true);
    TQValueRef t_piped = nullptr;
    fuzz::Check(TQFileHandleReadValue(t_piped, &t_pipe) == t_status, "a pipe gives another status");
    if (t_piped != nullptr)
    {
        fuzz::Check(TQValueGetTypeCode(t_piped) == TQValueGetTypeCode(t_value), "a pipe gives another type");
        TQValueRelease(t_piped);
    }
    if (t_value == nullptr)
        return fuzz::Finish();

    // Everything the reader makes, the writer can store.
    MemoryHandle t_output;
    fuzz::Check(TQFileHandleWriteValue(t_value, &t_output) == kTQStreamStatusSuccess, "value read does not write");
    fuzz::Check(t_output.seek(0, 1), "rewind failed");
    TQValueRef t_again = nullptr;
    fuzz::Check(TQFileHandleReadValue(t_again, &t_output) == kTQStreamStatusSuccess, "value written does not read");
    fuzz::Check(TQValueGetTypeCode(t_again) == TQValueGetTypeCode(t_value), "type changed on the way back");
    TQValueRelease(t_again);
    TQValueRelease(t_value);
    return fuzz::Finish();
}
