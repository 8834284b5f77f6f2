// Each digest over 1 MB beside OpenSSL's EVP digest of the same bytes.
#include <openssl/evp.h>

#include <cstring>
#include <vector>

#include "bench/bench-support.h"

namespace
{

// Times hash functions over one shared random message, the engine's own beside OpenSSL's. Ours is
// a template over an init, an append and a finish function, OpenSSL takes an EVP method, and the
// registrations at the end pair the two under matching names. OursData goes through the engine's
// data values instead, so its distance from "SHA256/ours" shows what making and releasing the
// result costs.
constexpr uint32_t kSize = 1 << 20;

const std::vector<uint8_t> &Message()
{
    // Filled on the first call and kept. The benchmarks call Message() before their loops, so
    // making the bytes is not timed.
    static const std::vector<uint8_t> s_bytes = bench::RandomBytes(kSize);
    return s_bytes;
}

// The functions are template arguments, so digests that share a context type and an append
// function need only a different Init to get a row of their own.
template <typename Context, void (*Init)(Context &), void (*Append)(Context &, const uint8_t *, uint32_t),
          void (*Finish)(Context &, uint8_t *)>
void Ours(benchmark::State &state)
{
    const std::vector<uint8_t> &t_message = Message();
    // Room for the longest digest registered below, SHA-512 with 512 / 8 = 64 bytes.
    uint8_t t_digest[64];
    for (auto _ : state)
    {
        // A new context for each pass: Init has to run before Append, and its cost belongs to the
        // digest.
        Context t_context;
        Init(t_context);
        Append(t_context, t_message.data(), kSize);
        Finish(t_context, t_digest);
        benchmark::DoNotOptimize(t_digest);
    }
    bench::SetBytesProcessed(state, kSize);
}

void OpenSSL(benchmark::State &state, const EVP_MD *md)
{
    const std::vector<uint8_t> &t_message = Message();
    uint8_t t_digest[EVP_MAX_MD_SIZE];
    unsigned t_length = 0;
    for (auto _ : state)
    {
        // One call does the init, update and final steps, so OpenSSL's own context handling is
        // inside the measured time.
        EVP_Digest(t_message.data(), kSize, t_digest, &t_length, md, nullptr);
        benchmark::DoNotOptimize(t_digest);
    }
    bench::SetBytesProcessed(state, kSize);
}

// The one-shot data form, for the cost around the digest.
void OursData(benchmark::State &state)
{
    TQDataRef t_data = nullptr;
    if (!TQDataCreateWithBytes(Message().data(), kSize, t_data))
        abort();
    for (auto _ : state)
    {
        // Each pass gets a digest value that it must release, or the loop would pile up one per
        // iteration.
        TQDataRef t_digest = TQDigestSHA256(t_data);
        benchmark::DoNotOptimize(t_digest);
        TQValueRelease(t_digest);
    }
    TQValueRelease(t_data);
    bench::SetBytesProcessed(state, kSize);
}

} // namespace

BENCHMARK(Ours<TQMD5Context, TQMD5Init, TQMD5Append, TQMD5Finish>)->Name("MD5/ours");
BENCHMARK_CAPTURE(OpenSSL, MD5, EVP_md5())->Name("MD5/openssl");
BENCHMARK(Ours<TQSHA1Context, TQSHA1Init, TQSHA1Append, TQSHA1Finish>)->Name("SHA1/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA1, EVP_sha1())->Name("SHA1/openssl");
// Only Init differs from the SHA-256 row. Finish sees just the context and the buffer, so what
// tells the two digests apart has to be in the context.
BENCHMARK(Ours<TQSHA256Context, TQSHA224Init, TQSHA256Append, TQSHA256Finish>)->Name("SHA224/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA224, EVP_sha224())->Name("SHA224/openssl");
BENCHMARK(Ours<TQSHA256Context, TQSHA256Init, TQSHA256Append, TQSHA256Finish>)->Name("SHA256/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA256, EVP_sha256())->Name("SHA256/openssl");
BENCHMARK(OursData)->Name("SHA256/ours-data");
BENCHMARK(Ours<TQSHA512Context, TQSHA384Init, TQSHA512Append, TQSHA512Finish>)->Name("SHA384/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA384, EVP_sha384())->Name("SHA384/openssl");
BENCHMARK(Ours<TQSHA512Context, TQSHA512Init, TQSHA512Append, TQSHA512Finish>)->Name("SHA512/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA512, EVP_sha512())->Name("SHA512/openssl");
BENCHMARK(Ours<TQSHA3Context, TQSHA3Init224, TQSHA3Append, TQSHA3Finish>)->Name("SHA3-224/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA3_224, EVP_sha3_224())->Name("SHA3-224/openssl");
BENCHMARK(Ours<TQSHA3Context, TQSHA3Init256, TQSHA3Append, TQSHA3Finish>)->Name("SHA3-256/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA3_256, EVP_sha3_256())->Name("SHA3-256/openssl");
BENCHMARK(Ours<TQSHA3Context, TQSHA3Init384, TQSHA3Append, TQSHA3Finish>)->Name("SHA3-384/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA3_384, EVP_sha3_384())->Name("SHA3-384/openssl");
BENCHMARK(Ours<TQSHA3Context, TQSHA3Init512, TQSHA3Append, TQSHA3Finish>)->Name("SHA3-512/ours");
BENCHMARK_CAPTURE(OpenSSL, SHA3_512, EVP_sha3_512())->Name("SHA3-512/openssl");
