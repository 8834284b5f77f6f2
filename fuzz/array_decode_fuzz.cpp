// Decodes outside bytes as arrayDecode does (both encodings), and reads them
// as the legacy array form of old stack files. Whatever the bytes, each must
// fail cleanly or give a value; an array decoded encodes and decodes again to
// as many elements, and a pipe reads the legacy form as a file does.
#include "fuzz/fuzz-support.h"
#include "fuzz/memory-handle.h"

#include "engine/exec/arrays.h"
#include "engine/objects/object/stackfile-arrays.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("array_decode_fuzz", size, 1 << 16))
        return 0;
    TQStreamByteSwap = true;

    TQDataRef t_data = fuzz::Bytes(data, size);
    TQExecContext t_ctxt;
    TQValueRef t_value = nullptr;
    TQArraysEvalArrayDecode(t_ctxt, t_data, t_value);
    TQValueRelease(t_data);
    fuzz::Check(t_ctxt.isFailed() == (t_value == nullptr), "status and value disagree");
    if (t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
    {
        TQArrayRef t_array = static_cast<TQArrayRef>(t_value);
        TQDataRef t_encoded = nullptr;
        TQArraysEvalArrayEncode(t_ctxt, t_array, nullptr, t_encoded);
        // Values of kinds without an encoding cannot come out of a decode.
        fuzz::Check(t_encoded != nullptr, "decoded array does not encode");
        TQValueRef t_again = nullptr;
        TQArraysEvalArrayDecode(t_ctxt, t_encoded, t_again);
        fuzz::Check(t_again != nullptr, "encoded array does not decode");
        fuzz::Check(TQValueGetTypeCode(t_again) == kTQValueTypeCodeArray &&
                        TQArrayGetCount(static_cast<TQArrayRef>(t_again)) == TQArrayGetCount(t_array),
                    "array changed on the way back");
        TQValueRelease(t_again);
        TQValueRelease(t_encoded);
    }
    if (t_value != nullptr)
        TQValueRelease(t_value);

    uint32_t t_statuses[2];
    uindex_t t_counts[2];
    for (int t_pipe = 0; t_pipe < 2; t_pipe++)
    {
        fuzz::MemoryHandle t_input(data, size, t_pipe != 0);
        TQArrayRef t_array;
        fuzz::Check(TQArrayCreateMutable(t_array), "array not made");
        t_statuses[t_pipe] = TQArrayLoadLegacy(t_array, &t_input);
        t_counts[t_pipe] = TQArrayGetCount(t_array);
        fuzz::Check(t_input.position() <= size, "read past the input");
        TQValueRelease(t_array);
    }
    fuzz::Check(t_statuses[0] == t_statuses[1] && t_counts[0] == t_counts[1], "a pipe reads another array");
    return fuzz::Finish();
}
