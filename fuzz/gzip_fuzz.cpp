// Decompresses outside bytes as a gzip member: a member either decompresses
// whole or fails with nothing pending; what it gives compresses and comes back.
#include "fuzz/fuzz-support.h"

namespace
{

using fuzz::Check;

// Compresses and decompresses again: the bytes must come back unchanged.
void CheckRoundTrip(TQDataRef data)
{
    TQDataRef t_member = nullptr;
    Check(TQFiltersCompress(data, t_member), "compression failed");
    Check(TQFiltersIsCompressed(t_member), "own member not recognised");
    TQDataRef t_back = nullptr;
    Check(TQFiltersDecompress(t_member, t_back), "own member not decompressed");
    Check(TQDataIsEqualTo(t_back, data), "round trip changed the bytes");
    TQValueRelease(t_back);
    TQValueRelease(t_member);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("gzip_fuzz", size, 1u << 20))
        return 0;

    TQDataRef t_input = fuzz::Bytes(data, size);
    TQDataRef t_output = nullptr;
    if (TQFiltersDecompress(t_input, t_output))
    {
        Check(t_output != nullptr, "success without a result");
        CheckRoundTrip(t_output);
        TQValueRelease(t_output);
    }
    else
    {
        Check(t_output == nullptr, "failure handed out a result");
        // Only memory exhaustion may leave an error, and these inputs are small.
        Check(!TQErrorIsPending(), "error left pending by a refused member");
    }

    CheckRoundTrip(t_input);
    TQValueRelease(t_input);
    return fuzz::Finish();
}
