// UTF-8 decoding and encoding of 1 MB texts beside ICU's own converters over
// the same bytes and units. ICU writes into a buffer made once; the string
// functions allocate their result, as their callers need.
#include "bench/bench-support.h"
#include "foundation/string-encoding.h"

#include <unicode/ustring.h>

#include <string>
#include <vector>

namespace
{

// Times UTF-8 decoding and encoding over the same two texts, each once through the string
// functions and once through ICU. The benchmark argument picks the text, 0 for ASCII-heavy and 1
// for mixed. Decoding reads the text itself, while encoding starts from a cached decoding of it,
// so no setup falls inside a timed loop. Both directions report their rate in UTF-8 bytes, which
// makes their figures comparable.
constexpr size_t kTextBytes = 1 << 20;

// English prose with a Latin-1 letter now and then: decodes to native text.
const std::string &AsciiHeavyUTF8()
{
    static const std::string s_text = bench::Repeat("The quick brown fox jumps over the lazy dog near the caf\xC3\xA9. "
                                                    "Plain text like this is most of what scripts read and write.\n", kTextBytes);
    return s_text;
}

// Latin, Greek, CJK and an emoji mixed: decodes to UTF-16 text.
const std::string &MixedUTF8()
{
    // The literal is split before the e because a hex escape takes every hex digit that follows:
    // \x9Fe would be one escape too large for a char. The emoji is four bytes here but two units,
    // a surrogate pair, in UTF-16.
    static const std::string s_text = bench::Repeat("Gr\xC3\xBC\xC3\x9F" "e \xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1 "
                                                    "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE6\x9C\xAC "
                                                    "\xF0\x9F\x98\x80 text\n", kTextBytes);
    return s_text;
}

const std::string &TextFor(int64_t which)
{
    return which == 0 ? AsciiHeavyUTF8() : MixedUTF8();
}

const char *LabelFor(int64_t which)
{
    return which == 0 ? "ascii-heavy" : "mixed";
}

void BM_DecodeUTF8(benchmark::State &state)
{
    const std::string &t_text = TextFor(state.range(0));
    for (auto _ : state)
    {
        TQStringRef t_string = nullptr;
        if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text.data()), uindex_t(t_text.size()), kTQStringEncodingUTF8, false, t_string))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(t_string);
        TQValueRelease(t_string);
    }
    bench::SetBytesProcessed(state, t_text.size());
    state.SetLabel(LabelFor(state.range(0)));
}
BENCHMARK(BM_DecodeUTF8)->Arg(0)->Arg(1);

void BM_DecodeUTF8_ICU(benchmark::State &state)
{
    const std::string &t_text = TextFor(state.range(0));
    // UTF-16 never needs more units than UTF-8 has bytes: one to three bytes give one unit and
    // four bytes give two. The extra unit leaves room for the terminating zero.
    std::vector<UChar> t_buffer(t_text.size() + 1);
    for (auto _ : state)
    {
        // Reset on each pass, since ICU functions return at once when handed a status that already
        // holds a failure.
        UErrorCode t_status = U_ZERO_ERROR;
        int32_t t_length = 0;
        u_strFromUTF8(t_buffer.data(), int32_t(t_buffer.size()), &t_length, t_text.data(), int32_t(t_text.size()), &t_status);
        if (U_FAILURE(t_status))
            state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(t_buffer.data());
        benchmark::DoNotOptimize(t_length);
    }
    bench::SetBytesProcessed(state, t_text.size());
    state.SetLabel(LabelFor(state.range(0)));
}
BENCHMARK(BM_DecodeUTF8_ICU)->Arg(0)->Arg(1);

// The string the text decodes to, as the foundation stores it (native for
// the ASCII-heavy text), and its UTF-16 units for ICU.
struct EncodeInput
{
    TQStringRef string = nullptr;
    std::vector<UChar> units;
};

// Decodes a text on first request and keeps the result for later calls; a null string marks an
// entry not yet built. The argument indexes the array, so it must be 0 or 1.
const EncodeInput &EncodeInputFor(int64_t which)
{
    static EncodeInput s_inputs[2];
    EncodeInput &t_input = s_inputs[which];
    if (t_input.string == nullptr)
    {
        const std::string &t_text = TextFor(which);
        if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text.data()), uindex_t(t_text.size()), kTQStringEncodingUTF8, false, t_input.string))
            abort();
        t_input.units.resize(TQStringGetLength(t_input.string));
        TQStringGetChars(t_input.string, TQRangeMake(0, 0xFFFFFFFFu), reinterpret_cast<unichar_t *>(t_input.units.data()));
    }
    return t_input;
}

void BM_EncodeUTF8(benchmark::State &state)
{
    const EncodeInput &t_input = EncodeInputFor(state.range(0));
    uindex_t t_count = 0;
    for (auto _ : state)
    {
        // Each conversion hands back a buffer that is freed here, so its release is timed along
        // with the conversion.
        char *t_utf8 = nullptr;
        if (!TQStringConvertToUTF8(t_input.string, t_utf8, t_count))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(t_utf8);
        TQMemoryDeallocate(t_utf8);
    }
    bench::SetBytesProcessed(state, t_count);
    state.SetLabel(LabelFor(state.range(0)));
}
BENCHMARK(BM_EncodeUTF8)->Arg(0)->Arg(1);

void BM_EncodeUTF8_ICU(benchmark::State &state)
{
    const EncodeInput &t_input = EncodeInputFor(state.range(0));
    // One unit takes at most three bytes in UTF-8, and a surrogate pair takes four for its two
    // units, so three per unit plus a terminator is enough.
    std::vector<char> t_buffer(t_input.units.size() * 3 + 1);
    int32_t t_length = 0;
    for (auto _ : state)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        u_strToUTF8(t_buffer.data(), int32_t(t_buffer.size()), &t_length, t_input.units.data(), int32_t(t_input.units.size()), &t_status);
        if (U_FAILURE(t_status))
            state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(t_buffer.data());
    }
    bench::SetBytesProcessed(state, size_t(t_length));
    state.SetLabel(LabelFor(state.range(0)));
}
BENCHMARK(BM_EncodeUTF8_ICU)->Arg(0)->Arg(1);

}  // namespace
