// BinHex 4.0 decoding of a 10 MB data fork beside the foundation's base64
// decoder on the same bytes.
#include "bench/bench-support.h"

#include "engine/objects/hypercard/hypercard-reader.h"
#include "foundation/filter.h"
#include "tests/engine/objects/hypercard/hypercard-fixtures.h"

#include <string>
#include <vector>

namespace
{

// Decodes the same random payload from two text encodings, with both texts prepared once and kept
// in statics outside the timed loops. Each pass decodes from scratch and aborts on failure, so a
// broken decoder cannot report a speed. Both count the decoded size, 10,485,760 bytes, rather than
// the length of their text, which makes the two rates comparable.
constexpr uint32_t kSize = 10 << 20;

const std::vector<uint8_t> &Payload()
{
    static const std::vector<uint8_t> s_bytes = bench::RandomBytes(kSize);
    return s_bytes;
}

void BinHexDecode(benchmark::State &state)
{
    static const std::string s_file = hctest::BinHex("bench", Payload(), {});
    // Decoding starts just after the first colon, which opens the encoded data; the text before it
    // is skipped.
    const size_t t_start = s_file.find(':') + 1;
    for (auto _ : state)
    {
        // A decoder carries state between feeds, so each pass takes a new one.
        TQHyperCardBinHexDecoder t_decoder;
        if (t_decoder.feed(reinterpret_cast<const uint8_t *>(s_file.data()) + t_start, s_file.size() - t_start) !=
                TQHyperCardBinHexDecoder::kDone ||
            t_decoder.output().size() < kSize)
            abort();
        benchmark::DoNotOptimize(t_decoder.output().data());
    }
    bench::SetBytesProcessed(state, kSize);
}

void Base64Decode(benchmark::State &state)
{
    // Kept for the life of the process, because the benchmark function may be entered several
    // times.
    static TQStringRef s_text = [] {
        TQDataRef t_data = nullptr;
        TQStringRef t_text = nullptr;
        if (!TQDataCreateWithBytes(Payload().data(), uindex_t(kSize), t_data) ||
            !TQFiltersBase64Encode(t_data, t_text))
            abort();
        TQValueRelease(t_data);
        return t_text;
    }();
    for (auto _ : state)
    {
        TQDataRef t_decoded = nullptr;
        if (!TQFiltersBase64Decode(s_text, t_decoded))
            abort();
        benchmark::DoNotOptimize(t_decoded);
        TQValueRelease(t_decoded);
    }
    bench::SetBytesProcessed(state, kSize);
}

}  // namespace

BENCHMARK(BinHexDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(Base64Decode)->Unit(benchmark::kMillisecond);
