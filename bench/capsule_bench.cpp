// Reading a large capsule (some 16 MB of records: script text and stack
// bytes) through the capsule reader, which inflates, checks its MD5 and hands
// each payload to a handler that reads it through, beside zlib alone
// inflating the same stream into a buffer of the same size, and zlib with the
// MD5 the reader owes.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "bench/bench-support.h"
#include "engine/objects/storage/capsule.h"
#include "foundation/digest.h"

namespace
{

// Builds one deflated stream of records on first use and times three ways of inflating it.
// AppendRecord frames a payload with a type byte and a 24-bit big-endian length, then pads with
// zeros to a multiple of four. Large strings 64 such payloads together, adds a record with their
// MD5 and an empty one of type 0, and compresses the lot. Reader sends it through the capsule
// reader into Drain, while Zlib inflates it directly, with or without hashing. All three count
// inflated bytes, so their rates compare.
void AppendRecord(std::vector<uint8_t> &x_bytes, uint32_t type, const std::vector<uint8_t> &payload)
{
    uint32_t t_length = uint32_t(payload.size());
    // The length leaves out the padding and must stay below 16,777,216 to fit three bytes. A type
    // 7 payload of 262,145 bytes starts 7, 4, 0, 1 and is followed by three zeros.
    x_bytes.insert(x_bytes.end(), {uint8_t(type), uint8_t(t_length >> 16), uint8_t(t_length >> 8), uint8_t(t_length)});
    x_bytes.insert(x_bytes.end(), payload.begin(), payload.end());
    while (x_bytes.size() % 4 != 0)
        x_bytes.push_back(0);
}

struct Capsule
{
    std::vector<uint8_t> deflated;
    size_t inflated_size;
};

const Capsule &Large()
{
    static const Capsule s_capsule = [] {
        std::vector<uint8_t> t_inflated;
        uint32_t t_seed = 2463534242u;
        // The lengths run from 262,144 to 262,207, so paddings of 0, 3, 2 and 1 bytes all occur.
        for (uint32_t i = 0; i < 64; i++)
        {
            // Half text that compresses well, half bytes that hardly do.
            std::vector<uint8_t> t_payload(256 * 1024 + i);
            for (size_t j = 0; j < t_payload.size(); j++)
            {
                // An xorshift step: the fixed seed gives the same bytes on every run, and it must
                // not be zero or the state would stay zero.
                t_seed ^= t_seed << 13;
                t_seed ^= t_seed >> 17;
                t_seed ^= t_seed << 5;
                // The text is 31 characters long, so the modulus repeats it without its closing
                // null.
                t_payload[j] = (i & 1) != 0 ? uint8_t(t_seed) : uint8_t("on mouseUp\n  put 1\nend mouseUp\n"[j % 31]);
            }
            AppendRecord(t_inflated, 7, t_payload);
        }
        uint8_t t_digest[16];
        // Taken before its own record is appended, so it covers the headers, payloads and padding
        // of the 64 records and nothing later.
        TQMD5Compute(t_inflated.data(), uint32_t(t_inflated.size()), t_digest);
        AppendRecord(t_inflated, 2, std::vector<uint8_t>(t_digest, t_digest + 16));
        AppendRecord(t_inflated, 0, {});

        z_stream t_stream{};
        // Negative window bits mean raw deflate without a zlib header or checksum; Zlib passes the
        // same -15 to inflate it.
        if (deflateInit2(&t_stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            abort();
        // With deflateBound's room a single Z_FINISH call can compress everything; any result but
        // Z_STREAM_END stops the program.
        std::vector<uint8_t> t_out(deflateBound(&t_stream, uLong(t_inflated.size())) + 8);
        t_stream.next_in = t_inflated.data();
        t_stream.avail_in = uInt(t_inflated.size());
        t_stream.next_out = t_out.data();
        t_stream.avail_out = uInt(t_out.size());
        if (deflate(&t_stream, Z_FINISH) != Z_STREAM_END)
            abort();
        t_out.resize(t_stream.total_out);
        deflateEnd(&t_stream);
        while (t_out.size() % 4 != 0)
            t_out.push_back(0);
        return Capsule{t_out, t_inflated.size()};
    }();
    return s_capsule;
}

// For type 2 the payload must equal the digest the reader passes in. Other payloads are read until
// a read comes back short; one that fills the buffer exactly takes a further read to find its end.
bool Drain(void *, const uint8_t digest[16], uint32_t type, uint32_t, TQFileHandle *payload)
{
    uint8_t t_buffer[kTQCapsuleBufferSize];
    uindex_t t_read = 0;
    if (type == 2)
        return payload->read(t_buffer, 16, t_read) && t_read == 16 && memcmp(t_buffer, digest, 16) == 0;
    do
    {
        if (!payload->read(t_buffer, sizeof(t_buffer), t_read))
            return false;
    } while (t_read == sizeof(t_buffer));
    return true;
}

void Reader(benchmark::State &state)
{
    const Capsule &t_capsule = Large();
    for (auto _ : state)
    {
        TQCapsuleReader *t_reader = nullptr;
        if (!TQCapsuleReaderCreate(Drain, nullptr, t_reader) ||
            !TQCapsuleReaderAddData(t_reader, t_capsule.deflated.data(), uint32_t(t_capsule.deflated.size()), true) ||
            !TQCapsuleReaderProcess(t_reader))
            abort();
        TQCapsuleReaderDestroy(t_reader);
    }
    bench::SetBytesProcessed(state, t_capsule.inflated_size);
}

// Inflates into one buffer of Drain's size, overwritten each round, until the stream ends; the
// zeros padded on behind it are left unread.
template <bool kDigest>
void Zlib(benchmark::State &state)
{
    const Capsule &t_capsule = Large();
    uint8_t t_buffer[kTQCapsuleBufferSize];
    for (auto _ : state)
    {
        z_stream t_stream{};
        TQMD5Context t_md5;
        TQMD5Init(t_md5);
        if (inflateInit2(&t_stream, -15) != Z_OK)
            abort();
        t_stream.next_in = const_cast<Bytef *>(t_capsule.deflated.data());
        t_stream.avail_in = uInt(t_capsule.deflated.size());
        int t_result;
        do
        {
            t_stream.next_out = t_buffer;
            t_stream.avail_out = sizeof(t_buffer);
            t_result = inflate(&t_stream, Z_NO_FLUSH);
            // Only the bytes this round produced are hashed, since the last round seldom fills the
            // buffer.
            if constexpr (kDigest)
                TQMD5Append(t_md5, t_buffer, uint32_t(sizeof(t_buffer) - t_stream.avail_out));
            benchmark::DoNotOptimize(t_buffer[0]);
        } while (t_result == Z_OK);
        if (t_result != Z_STREAM_END)
            abort();
        inflateEnd(&t_stream);
    }
    bench::SetBytesProcessed(state, t_capsule.inflated_size);
}

}  // namespace

BENCHMARK(Reader)->Name("capsule/reader")->Unit(benchmark::kMillisecond);
BENCHMARK(Zlib<false>)->Name("capsule/zlib-alone")->Unit(benchmark::kMillisecond);
// The reader must check the MD5 of what it inflates: the same work by hand.
BENCHMARK(Zlib<true>)->Name("capsule/zlib-and-md5")->Unit(benchmark::kMillisecond);
