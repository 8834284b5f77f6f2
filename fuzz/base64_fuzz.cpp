// Decodes outside text as base64 and checks that any bytes survive encoding
// and decoding again.
#include "fuzz/fuzz-support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("base64_fuzz", size, 1u << 20))
        return 0;

    // The input as text: whatever it holds, decoding succeeds.
    TQStringRef t_text = fuzz::NativeText(data, size);
    TQDataRef t_decoded = nullptr;
    Check(TQFiltersBase64Decode(t_text, t_decoded), "decoding failed");
    Check(TQDataGetLength(t_decoded) <= size, "more bytes than characters");
    TQValueRelease(t_decoded);
    TQValueRelease(t_text);

    // The input as bytes: encoding and decoding gives them back.
    TQDataRef t_bytes = fuzz::Bytes(data, size);
    TQStringRef t_encoded = nullptr;
    Check(TQFiltersBase64Encode(t_bytes, t_encoded), "encoding failed");
    Check(TQStringIsNative(t_encoded), "encoding is not native");
    TQDataRef t_back = nullptr;
    Check(TQFiltersBase64Decode(t_encoded, t_back), "own encoding not decoded");
    Check(TQDataIsEqualTo(t_back, t_bytes), "round trip changed the bytes");
    TQValueRelease(t_back);
    TQValueRelease(t_encoded);
    TQValueRelease(t_bytes);

    return fuzz::Finish();
}
