// Base64 and gzip over 1 MB beside the same work done directly: a plain base64
// loop into a buffer made once, and zlib's raw deflate and inflate with the
// CRC-32 the member format needs. The filters allocate their results, as their
// callers need.
#include "bench/bench-support.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// 1,048,576 is not a multiple of three: it leaves one byte over, so the encoders' padding path
// runs too.
constexpr size_t kInputBytes = 1 << 20;

// Text-like bytes: words drawn from a small list, so they compress as real
// documents do rather than all at once or not at all.
const std::vector<uint8_t> &Input()
{
    static const std::vector<uint8_t> s_input = [] {
        const char *const t_words[] = {"card ", "stack ", "the ", "field ", "button ", "put ", "into ", "42 ",
                                       "on mouseUp\n", "end mouseUp\n", "answer ", "\"hello\" ", "of ", "it ", "line ", "x "};
        std::vector<uint8_t> t_bytes;
        // The fixed seed makes the text the same in every run, so timings and compressed sizes can
        // be compared.
        uint32_t t_state = 7;
        while (t_bytes.size() < kInputBytes)
        {
            t_state = t_state * 1664525u + 1013904223u;
            // The top four bits give an index from 0 to 15, so the list must hold exactly 16
            // words. The high bits are used because the low bits of such a generator repeat after
            // short periods.
            const char *t_word = t_words[t_state >> 28];
            t_bytes.insert(t_bytes.end(), t_word, t_word + strlen(t_word));
        }
        // The last word may run past the limit; cutting it makes the input exactly kInputBytes, on
        // which the buffer sizes and byte rates below rely.
        t_bytes.resize(kInputBytes);
        return t_bytes;
    }();
    return s_input;
}

TQDataRef InputData()
{
    // Made on first use and kept until the program ends, so callers must not release it. There is
    // no benchmark state here to report a failure to, hence the abort.
    static TQDataRef s_data = [] {
        TQDataRef t_data = nullptr;
        if (!TQDataCreateWithBytes(Input().data(), uindex_t(Input().size()), t_data))
            abort();
        return t_data;
    }();
    return s_data;
}

// The position of a character is its six-bit value; the decoder builds its table from the same
// string, so the two cannot disagree.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The baseline encoder: groups of three, a line feed after every 72 characters.
size_t PlainBase64Encode(const uint8_t *bytes, size_t count, char *out)
{
    char *t_start = out;
    unsigned t_line = 0;
    for (size_t i = 0; i < count; i += 3)
    {
        size_t t_left = count - i;
        // Missing bytes count as zero and are never read. A lone "x" (0x78) gives the group
        // 0x780000, whose top two sextets are 30 and 0, so the output is "eA==".
        uint32_t t_group = uint32_t(bytes[i]) << 16 | (t_left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (t_left > 2 ? bytes[i + 2] : 0);
        out[0] = kAlphabet[t_group >> 18];
        out[1] = kAlphabet[(t_group >> 12) & 0x3F];
        out[2] = t_left > 1 ? kAlphabet[(t_group >> 6) & 0x3F] : '=';
        out[3] = t_left > 2 ? kAlphabet[t_group & 0x3F] : '=';
        out += 4;
        // 72 characters are 18 groups, or 54 input bytes. A shorter last line gets no line feed.
        if ((t_line += 4) >= 72)
        {
            *out++ = '\n';
            t_line = 0;
        }
    }
    return size_t(out - t_start);
}

// The baseline decoder: skips characters outside the alphabet, stops at "=".
size_t PlainBase64Decode(const char *text, size_t count, uint8_t *out)
{
    // Characters that are not in the alphabet keep -1, which is how line feeds are skipped. The
    // cast to uint8_t keeps the index within 0 to 255 where char is signed.
    static const std::vector<int> s_table = [] {
        std::vector<int> t_table(256, -1);
        for (int i = 0; i < 64; i++)
            t_table[uint8_t(kAlphabet[i])] = i;
        return t_table;
    }();
    uint8_t *t_start = out;
    uint32_t t_group = 0;
    int t_taken = 0;
    for (size_t i = 0; i < count && text[i] != '='; i++)
    {
        int t_value = s_table[uint8_t(text[i])];
        if (t_value < 0)
            continue;
        t_group = t_group << 6 | uint32_t(t_value);
        // Four sextets make 24 bits, which is three whole bytes; the group is then cleared for the
        // next four.
        if (++t_taken == 4)
        {
            *out++ = uint8_t(t_group >> 16);
            *out++ = uint8_t(t_group >> 8);
            *out++ = uint8_t(t_group);
            t_taken = 0;
            t_group = 0;
        }
    }
    // Three sextets hold 18 bits: two bytes and two padding bits, which the shifts drop. Two hold
    // 12 bits: one byte and four padding bits, so "eA==" gives 30 << 6 = 1920, and 1920 >> 4 is
    // 120, "x" again. A single leftover sextet is too short for a byte and yields nothing.
    if (t_taken == 3)
    {
        *out++ = uint8_t(t_group >> 10);
        *out++ = uint8_t(t_group >> 2);
    }
    else if (t_taken == 2)
        *out++ = uint8_t(t_group >> 4);
    return size_t(out - t_start);
}

void SetBytes(benchmark::State &state)
{
    bench::SetBytesProcessed(state, kInputBytes);
}

// One filter call per iteration; its result is released inside the timing,
// as a caller would.
template <typename Input, typename Output>
void RunFilter(benchmark::State &state, bool (*filter)(Input, Output &), Input input, const char *failure)
{
    for (auto _ : state)
    {
        // Starts as null in each iteration, since the previous result has already been released.
        Output t_output = nullptr;
        if (!filter(input, t_output))
            state.SkipWithError(failure);
        benchmark::DoNotOptimize(t_output);
        TQValueRelease(t_output);
    }
    SetBytes(state);
}

void BM_Base64Encode(benchmark::State &state)
{
    RunFilter(state, TQFiltersBase64Encode, InputData(), "encode failed");
}
BENCHMARK(BM_Base64Encode);

void BM_Base64Encode_PlainLoop(benchmark::State &state)
{
    // Four characters for every three bytes and a line feed for every 54. The division rounds down
    // to 1,398,101 where the padded text takes 1,398,104, and the extra 5 covers the difference.
    std::string t_buffer(kInputBytes * 4 / 3 + kInputBytes / 54 + 5, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainBase64Encode(Input().data(), Input().size(), t_buffer.data()));
    SetBytes(state);
}
BENCHMARK(BM_Base64Encode_PlainLoop);

TQStringRef EncodedText()
{
    // Encoded once by the engine's own filter, so its cost falls outside the decode loop when the
    // argument to RunFilter is evaluated.
    static TQStringRef s_text = [] {
        TQStringRef t_text = nullptr;
        if (!TQFiltersBase64Encode(InputData(), t_text))
            abort();
        return t_text;
    }();
    return s_text;
}

void BM_Base64Decode(benchmark::State &state)
{
    RunFilter(state, TQFiltersBase64Decode, EncodedText(), "decode failed");
}
BENCHMARK(BM_Base64Decode);

void BM_Base64Decode_PlainLoop(benchmark::State &state)
{
    std::string t_text(kInputBytes * 4 / 3 + kInputBytes / 54 + 5, '\0');
    t_text.resize(PlainBase64Encode(Input().data(), Input().size(), t_text.data()));
    // Decoding gives at most three bytes for four characters, so a buffer as long as the text is
    // more than enough.
    std::vector<uint8_t> t_buffer(t_text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainBase64Decode(t_text.data(), t_text.size(), t_buffer.data()));
    SetBytes(state);
}
BENCHMARK(BM_Base64Decode_PlainLoop);

void BM_GzipCompress(benchmark::State &state)
{
    RunFilter(state, TQFiltersCompress, InputData(), "compress failed");
}
BENCHMARK(BM_GzipCompress);

// Raw deflate in one call into a buffer made once, and the CRC-32.
size_t ZlibDeflate(const std::vector<uint8_t> &input, std::vector<uint8_t> &output)
{
    z_stream t_stream{};
    // Negative window bits ask zlib for a raw stream with no header or trailer; the inflate side
    // must pass the same -15.
    deflateInit2(&t_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // zlib's next_in is not const by default, though deflate only reads from it.
    t_stream.next_in = const_cast<Bytef *>(input.data());
    t_stream.avail_in = uInt(input.size());
    t_stream.next_out = output.data();
    t_stream.avail_out = uInt(output.size());
    // Z_FINISH completes the stream in one call only if the output has room for all of it.
    // Otherwise the result is not Z_STREAM_END and the function returns 0, which callers treat as
    // failure.
    int t_result = deflate(&t_stream, Z_FINISH);
    size_t t_size = t_stream.total_out;
    deflateEnd(&t_stream);
    benchmark::DoNotOptimize(crc32(0, input.data(), uInt(input.size())));
    return t_result == Z_STREAM_END ? t_size : 0;
}

void BM_GzipCompress_Zlib(benchmark::State &state)
{
    std::vector<uint8_t> t_output(kInputBytes + kInputBytes / 999 + 64);
    for (auto _ : state)
        if (ZlibDeflate(Input(), t_output) == 0)
            state.SkipWithError("deflate failed");
    SetBytes(state);
}
BENCHMARK(BM_GzipCompress_Zlib);

void BM_GzipDecompress(benchmark::State &state)
{
    // Compressed once before the timing, and released here because RunFilter releases only its
    // outputs.
    TQDataRef t_member = nullptr;
    if (!TQFiltersCompress(InputData(), t_member))
    {
        state.SkipWithError("compress failed");
        return;
    }
    RunFilter(state, TQFiltersDecompress, t_member, "decompress failed");
    TQValueRelease(t_member);
}
BENCHMARK(BM_GzipDecompress);

void BM_GzipDecompress_Zlib(benchmark::State &state)
{
    std::vector<uint8_t> t_raw(kInputBytes + kInputBytes / 999 + 64);
    // The call finishes before resize runs, so deflate sees the full buffer, which is then cut to
    // the compressed length. A failed deflate leaves it empty, and the first inflate below reports
    // the error.
    t_raw.resize(ZlibDeflate(Input(), t_raw));
    std::vector<uint8_t> t_output(kInputBytes);
    for (auto _ : state)
    {
        z_stream t_stream{};
        inflateInit2(&t_stream, -15);
        t_stream.next_in = t_raw.data();
        t_stream.avail_in = uInt(t_raw.size());
        t_stream.next_out = t_output.data();
        t_stream.avail_out = uInt(t_output.size());
        // The output holds exactly kInputBytes, so Z_STREAM_END also shows that the stream did not
        // expand to more than that.
        if (inflate(&t_stream, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("inflate failed");
        inflateEnd(&t_stream);
        benchmark::DoNotOptimize(crc32(0, t_output.data(), uInt(t_output.size())));
    }
    SetBytes(state);
}
BENCHMARK(BM_GzipDecompress_Zlib);

}  // namespace
