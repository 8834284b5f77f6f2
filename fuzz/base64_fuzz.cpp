// Decodes outside text as base64 and checks that any bytes survive encoding
// and decoding again.
#include "foundation/foundation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

void Check(bool condition, const char *what)
{
    if (!condition)
    {
        fprintf(stderr, "base64_fuzz: %s\n", what);
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool s_initialized = TQFoundationInitialize();
    Check(s_initialized, "foundation start-up failed");
    if (size > (1u << 20))
        return 0;

    // The input as text: whatever it holds, decoding succeeds.
    TQStringRef t_text = nullptr;
    Check(TQStringCreateWithNativeChars(data, uindex_t(size), t_text), "text not made");
    TQDataRef t_decoded = nullptr;
    Check(TQFiltersBase64Decode(t_text, t_decoded), "decoding failed");
    Check(TQDataGetLength(t_decoded) <= size, "more bytes than characters");
    TQValueRelease(t_decoded);
    TQValueRelease(t_text);

    // The input as bytes: encoding and decoding gives them back.
    TQDataRef t_bytes = nullptr;
    Check(TQDataCreateWithBytes(data, uindex_t(size), t_bytes), "data not made");
    TQStringRef t_encoded = nullptr;
    Check(TQFiltersBase64Encode(t_bytes, t_encoded), "encoding failed");
    Check(TQStringIsNative(t_encoded), "encoding is not native");
    TQDataRef t_back = nullptr;
    Check(TQFiltersBase64Decode(t_encoded, t_back), "own encoding not decoded");
    Check(TQDataIsEqualTo(t_back, t_bytes), "round trip changed the bytes");
    TQValueRelease(t_back);
    TQValueRelease(t_encoded);
    TQValueRelease(t_bytes);

    Check(!TQErrorIsPending(), "error left pending");
    return 0;
}
