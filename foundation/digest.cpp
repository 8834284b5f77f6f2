// The published digest algorithms. Whole blocks are processed straight from
// the caller's bytes; only a partial block is copied into the context.

#include "foundation/digest.h"

#include "foundation/data.h"
#include "foundation/locale.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>

namespace
{

// n must be from 1 to 31; at 0 the right shift would be by the full 32 bits, which the language
// leaves undefined.
inline uint32_t Rotl32(uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

// n from 1 to 63.
inline uint64_t Rotl64(uint64_t x, unsigned n)
{
    return (x << n) | (x >> (64 - n));
}

// Assembles the word byte by byte, so p needs no alignment and the result does not depend on the
// host's byte order: bytes 78 56 34 12 give 0x12345678.
inline uint32_t LoadLE32(const uint8_t *p)
{
    // Each byte is widened before its shift; left as a promoted int, a p[3] of 0x80 or more would
    // be shifted into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Mirror of LoadLE32 with the first byte most significant: bytes 12 34 56 78 give 0x12345678.
inline uint32_t LoadBE32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline uint64_t LoadBE64(const uint8_t *p)
{
    // The high half is widened to 64 bits first, because shifting a 32-bit value by 32 is
    // undefined.
    return uint64_t(LoadBE32(p)) << 32 | LoadBE32(p + 4);
}

inline uint64_t LoadLE64(const uint8_t *p)
{
    return uint64_t(LoadLE32(p)) | uint64_t(LoadLE32(p + 4)) << 32;
}

// The narrowing casts keep just the low 8 bits of each shifted value, so no masks are needed; like
// the loads, this works at any alignment and on any host.
inline void StoreLE32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline void StoreBE32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// The high half goes first; StoreLE64 writes its halves in the opposite order.
inline void StoreBE64(uint8_t *p, uint64_t v)
{
    StoreBE32(p, uint32_t(v >> 32));
    StoreBE32(p + 4, uint32_t(v));
}

inline void StoreLE64(uint8_t *p, uint64_t v)
{
    StoreLE32(p, uint32_t(v));
    StoreLE32(p + 4, uint32_t(v >> 32));
}

// Feeds bytes through a block buffer of block_size bytes, `used` of which are
// filled: completes the partial block, then hands whole blocks straight from
// the caller, and keeps the tail.
template <typename Process>
inline void AppendBlocks(uint8_t *buffer, uint32_t block_size, uint32_t used, const uint8_t *bytes, uint32_t length,
                         Process process)
{
    // With block_size 64, used 60 and length 10, 4 bytes complete the buffered block, it is
    // processed, and the other 6 become the new tail at the start of the buffer. The function does
    // not record the new fill; the callers derive it from their own counters.
    if (used != 0)
    {
        uint32_t t_take = block_size - used;
        // The test is strict: when length equals t_take the block is completed and processed at
        // once. The buffer is therefore never left full, and the finishing code relies on that to
        // have room for its first padding byte.
        if (length < t_take)
        {
            memcpy(buffer + used, bytes, length);
            return;
        }
        memcpy(buffer + used, bytes, t_take);
        process(buffer);
        bytes += t_take;
        length -= t_take;
    }
    // Here process receives pointers into the caller's memory, which may have any alignment, so it
    // must either load bytewise or realign the block itself.
    for (; length >= block_size; bytes += block_size, length -= block_size)
        process(bytes);
    // Fewer than block_size bytes remain, and an earlier partial block has already been processed,
    // so the tail can go to the start of the buffer.
    if (length != 0)
        memcpy(buffer, bytes, length);
}

// ---- MD5 (RFC 1321) ----

void MD5Block(uint32_t *state, const uint8_t *block)
{
    // The sixteen message words are read little-endian; each of the four rounds below uses every
    // one of them once, in a different order.
    uint32_t x[16];
    for (int i = 0; i < 16; i++)
        x[i] = LoadLE32(block + 4 * i);

    // The steps work on copies because the incoming state is needed again at the end, where it is
    // added to the result.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

// One step changes w only: it adds the mixing function and the data, rotates by s and adds x_. It
// expands to two statements, so it cannot stand as the body of an unbraced if or loop.
#define TQ_MD5_STEP(f, w, x_, y, z, data, s) \
    w += f(x_, y, z) + (data);               \
    w = Rotl32(w, s) + x_;
// Bitwise choice: where x_ has a 1 the result takes y, elsewhere z. It equals (x_ & y) | (~x_ & z)
// with one operation fewer.
#define TQ_MD5_F(x_, y, z) ((z) ^ ((x_) & ((y) ^ (z))))
// The same choice with z as the selector: a 1 in z picks x_, a 0 picks y.
#define TQ_MD5_G(x_, y, z) ((y) ^ ((z) & ((x_) ^ (y))))
#define TQ_MD5_H(x_, y, z) ((x_) ^ (y) ^ (z))
#define TQ_MD5_I(x_, y, z) ((y) ^ ((x_) | ~(z)))

    // Instead of moving values between registers, each step names them one place further round,
    // and after four steps the names are back in line. The word index starts at 0, 1, 5 and 0 in
    // the four rounds and advances by 1, 5, 3 and 7 modulo 16, so the second round reads words 1,
    // 6, 11, 0 and so on.
    TQ_MD5_STEP(TQ_MD5_F, a, b, c, d, x[0] + 0xd76aa478, 7)
    TQ_MD5_STEP(TQ_MD5_F, d, a, b, c, x[1] + 0xe8c7b756, 12)
    TQ_MD5_STEP(TQ_MD5_F, c, d, a, b, x[2] + 0x242070db, 17)
    TQ_MD5_STEP(TQ_MD5_F, b, c, d, a, x[3] + 0xc1bdceee, 22)
    TQ_MD5_STEP(TQ_MD5_F, a, b, c, d, x[4] + 0xf57c0faf, 7)
    TQ_MD5_STEP(TQ_MD5_F, d, a, b, c, x[5] + 0x4787c62a, 12)
    TQ_MD5_STEP(TQ_MD5_F, c, d, a, b, x[6] + 0xa8304613, 17)
    TQ_MD5_STEP(TQ_MD5_F, b, c, d, a, x[7] + 0xfd469501, 22)
    TQ_MD5_STEP(TQ_MD5_F, a, b, c, d, x[8] + 0x698098d8, 7)
    TQ_MD5_STEP(TQ_MD5_F, d, a, b, c, x[9] + 0x8b44f7af, 12)
    TQ_MD5_STEP(TQ_MD5_F, c, d, a, b, x[10] + 0xffff5bb1, 17)
    TQ_MD5_STEP(TQ_MD5_F, b, c, d, a, x[11] + 0x895cd7be, 22)
    TQ_MD5_STEP(TQ_MD5_F, a, b, c, d, x[12] + 0x6b901122, 7)
    TQ_MD5_STEP(TQ_MD5_F, d, a, b, c, x[13] + 0xfd987193, 12)
    TQ_MD5_STEP(TQ_MD5_F, c, d, a, b, x[14] + 0xa679438e, 17)
    TQ_MD5_STEP(TQ_MD5_F, b, c, d, a, x[15] + 0x49b40821, 22)

    TQ_MD5_STEP(TQ_MD5_G, a, b, c, d, x[1] + 0xf61e2562, 5)
    TQ_MD5_STEP(TQ_MD5_G, d, a, b, c, x[6] + 0xc040b340, 9)
    TQ_MD5_STEP(TQ_MD5_G, c, d, a, b, x[11] + 0x265e5a51, 14)
    TQ_MD5_STEP(TQ_MD5_G, b, c, d, a, x[0] + 0xe9b6c7aa, 20)
    TQ_MD5_STEP(TQ_MD5_G, a, b, c, d, x[5] + 0xd62f105d, 5)
    TQ_MD5_STEP(TQ_MD5_G, d, a, b, c, x[10] + 0x02441453, 9)
    TQ_MD5_STEP(TQ_MD5_G, c, d, a, b, x[15] + 0xd8a1e681, 14)
    TQ_MD5_STEP(TQ_MD5_G, b, c, d, a, x[4] + 0xe7d3fbc8, 20)
    TQ_MD5_STEP(TQ_MD5_G, a, b, c, d, x[9] + 0x21e1cde6, 5)
    TQ_MD5_STEP(TQ_MD5_G, d, a, b, c, x[14] + 0xc33707d6, 9)
    TQ_MD5_STEP(TQ_MD5_G, c, d, a, b, x[3] + 0xf4d50d87, 14)
    TQ_MD5_STEP(TQ_MD5_G, b, c, d, a, x[8] + 0x455a14ed, 20)
    TQ_MD5_STEP(TQ_MD5_G, a, b, c, d, x[13] + 0xa9e3e905, 5)
    TQ_MD5_STEP(TQ_MD5_G, d, a, b, c, x[2] + 0xfcefa3f8, 9)
    TQ_MD5_STEP(TQ_MD5_G, c, d, a, b, x[7] + 0x676f02d9, 14)
    TQ_MD5_STEP(TQ_MD5_G, b, c, d, a, x[12] + 0x8d2a4c8a, 20)

    TQ_MD5_STEP(TQ_MD5_H, a, b, c, d, x[5] + 0xfffa3942, 4)
    TQ_MD5_STEP(TQ_MD5_H, d, a, b, c, x[8] + 0x8771f681, 11)
    TQ_MD5_STEP(TQ_MD5_H, c, d, a, b, x[11] + 0x6d9d6122, 16)
    TQ_MD5_STEP(TQ_MD5_H, b, c, d, a, x[14] + 0xfde5380c, 23)
    TQ_MD5_STEP(TQ_MD5_H, a, b, c, d, x[1] + 0xa4beea44, 4)
    TQ_MD5_STEP(TQ_MD5_H, d, a, b, c, x[4] + 0x4bdecfa9, 11)
    TQ_MD5_STEP(TQ_MD5_H, c, d, a, b, x[7] + 0xf6bb4b60, 16)
    TQ_MD5_STEP(TQ_MD5_H, b, c, d, a, x[10] + 0xbebfbc70, 23)
    TQ_MD5_STEP(TQ_MD5_H, a, b, c, d, x[13] + 0x289b7ec6, 4)
    TQ_MD5_STEP(TQ_MD5_H, d, a, b, c, x[0] + 0xeaa127fa, 11)
    TQ_MD5_STEP(TQ_MD5_H, c, d, a, b, x[3] + 0xd4ef3085, 16)
    TQ_MD5_STEP(TQ_MD5_H, b, c, d, a, x[6] + 0x04881d05, 23)
    TQ_MD5_STEP(TQ_MD5_H, a, b, c, d, x[9] + 0xd9d4d039, 4)
    TQ_MD5_STEP(TQ_MD5_H, d, a, b, c, x[12] + 0xe6db99e5, 11)
    TQ_MD5_STEP(TQ_MD5_H, c, d, a, b, x[15] + 0x1fa27cf8, 16)
    TQ_MD5_STEP(TQ_MD5_H, b, c, d, a, x[2] + 0xc4ac5665, 23)

    TQ_MD5_STEP(TQ_MD5_I, a, b, c, d, x[0] + 0xf4292244, 6)
    TQ_MD5_STEP(TQ_MD5_I, d, a, b, c, x[7] + 0x432aff97, 10)
    TQ_MD5_STEP(TQ_MD5_I, c, d, a, b, x[14] + 0xab9423a7, 15)
    TQ_MD5_STEP(TQ_MD5_I, b, c, d, a, x[5] + 0xfc93a039, 21)
    TQ_MD5_STEP(TQ_MD5_I, a, b, c, d, x[12] + 0x655b59c3, 6)
    TQ_MD5_STEP(TQ_MD5_I, d, a, b, c, x[3] + 0x8f0ccc92, 10)
    TQ_MD5_STEP(TQ_MD5_I, c, d, a, b, x[10] + 0xffeff47d, 15)
    TQ_MD5_STEP(TQ_MD5_I, b, c, d, a, x[1] + 0x85845dd1, 21)
    TQ_MD5_STEP(TQ_MD5_I, a, b, c, d, x[8] + 0x6fa87e4f, 6)
    TQ_MD5_STEP(TQ_MD5_I, d, a, b, c, x[15] + 0xfe2ce6e0, 10)
    TQ_MD5_STEP(TQ_MD5_I, c, d, a, b, x[6] + 0xa3014314, 15)
    TQ_MD5_STEP(TQ_MD5_I, b, c, d, a, x[13] + 0x4e0811a1, 21)
    TQ_MD5_STEP(TQ_MD5_I, a, b, c, d, x[4] + 0xf7537e82, 6)
    TQ_MD5_STEP(TQ_MD5_I, d, a, b, c, x[11] + 0xbd3af235, 10)
    TQ_MD5_STEP(TQ_MD5_I, c, d, a, b, x[2] + 0x2ad7d2bb, 15)
    TQ_MD5_STEP(TQ_MD5_I, b, c, d, a, x[9] + 0xeb86d391, 21)

#undef TQ_MD5_STEP
#undef TQ_MD5_F
#undef TQ_MD5_G
#undef TQ_MD5_H
#undef TQ_MD5_I

    state[0] += a;
    // The additions wrap modulo 2^32. Adding the old state to the new one makes each block's
    // result depend on the whole chain before it and keeps the step from being simply run
    // backwards.
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// ---- SHA-1 ----

void SHA1Block(uint32_t *state, const uint8_t *block)
{
    // Sixteen words are enough for all 80 rounds, since a schedule word depends on none older than
    // 16 places back; the array is used as a ring.
    uint32_t w[16];
    for (int i = 0; i < 16; i++)
        w[i] = LoadBE32(block + 4 * i);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

    // Word i of the schedule, computed in place from the 16 before it.
#define TQ_SHA1_W(i)                                                                              \
    ((i) < 16 ? w[(i) & 15]                                                                       \
              : (w[(i) & 15] = Rotl32(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1)))
// A round adds into z and rotates u, leaving the other registers alone. TQ_SHA1_W writes to the
// ring from round 16 on, so it must be expanded exactly once per round and in rising order. For i
// = 16 it combines w[13], w[8], w[2] and w[0] and overwrites w[0], which no later round needs in
// its old form.
#define TQ_SHA1_ROUND(v, u, x, y, z, f, k, i)           \
    z += Rotl32(v, 5) + (f) + (k) + TQ_SHA1_W(i); \
    u = Rotl32(u, 30);
// Five rounds, each with the register names shifted by one, bring all five names back to their
// starting places, so the groups can follow each other without any moves.
#define TQ_SHA1_FIVE(f, k, i)                            \
    TQ_SHA1_ROUND(a, b, c, d, e, f(b, c, d), k, i)       \
    TQ_SHA1_ROUND(e, a, b, c, d, f(a, b, c), k, i + 1)   \
    TQ_SHA1_ROUND(d, e, a, b, c, f(e, a, b), k, i + 2)   \
    TQ_SHA1_ROUND(c, d, e, a, b, f(d, e, a), k, i + 3)   \
    TQ_SHA1_ROUND(b, c, d, e, a, f(c, d, e), k, i + 4)
// Bitwise choice, as in MD5's first round: x selects y where it is 1 and z where it is 0.
#define TQ_SHA1_CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define TQ_SHA1_PARITY(x, y, z) ((x) ^ (y) ^ (z))
// Majority: a result bit is 1 when at least two of the three input bits are.
#define TQ_SHA1_MAJ(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))

    // Eighty rounds in four stretches of twenty, each with its own function and constant. Rounds 0
    // to 15 use the words as loaded; the group starting at 15 is the first to compute new ones, in
    // rounds 16 to 19.
    TQ_SHA1_FIVE(TQ_SHA1_CH, 0x5a827999, 0)
    TQ_SHA1_FIVE(TQ_SHA1_CH, 0x5a827999, 5)
    TQ_SHA1_FIVE(TQ_SHA1_CH, 0x5a827999, 10)
    TQ_SHA1_FIVE(TQ_SHA1_CH, 0x5a827999, 15)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0x6ed9eba1, 20)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0x6ed9eba1, 25)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0x6ed9eba1, 30)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0x6ed9eba1, 35)
    TQ_SHA1_FIVE(TQ_SHA1_MAJ, 0x8f1bbcdc, 40)
    TQ_SHA1_FIVE(TQ_SHA1_MAJ, 0x8f1bbcdc, 45)
    TQ_SHA1_FIVE(TQ_SHA1_MAJ, 0x8f1bbcdc, 50)
    TQ_SHA1_FIVE(TQ_SHA1_MAJ, 0x8f1bbcdc, 55)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0xca62c1d6, 60)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0xca62c1d6, 65)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0xca62c1d6, 70)
    TQ_SHA1_FIVE(TQ_SHA1_PARITY, 0xca62c1d6, 75)

#undef TQ_SHA1_W
#undef TQ_SHA1_ROUND
#undef TQ_SHA1_FIVE
#undef TQ_SHA1_CH
#undef TQ_SHA1_PARITY
#undef TQ_SHA1_MAJ

    state[0] += a;
    // As in MD5, the incoming state is added to the result, modulo 2^32.
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

// One constant per round, read by round number, so the order and the count of 64 must agree with
// kRounds in the 32-bit parameters.
const uint32_t kSHA256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// One constant for each of the 80 rounds of the 64-bit form, again read by round number.
const uint64_t kSHA512K[80] = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL,
    0x3956c25bf348b538ULL, 0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL,
    0xd807aa98a3030242ULL, 0x12835b0145706fbeULL, 0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL,
    0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL, 0xc19bf174cf692694ULL,
    0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL,
    0x983e5152ee66dfabULL, 0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL,
    0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL, 0x06ca6351e003826fULL, 0x142929670a0e6e70ULL,
    0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL, 0x53380d139d95b3dfULL,
    0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL,
    0xd192e819d6ef5218ULL, 0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL,
    0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL, 0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL,
    0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL, 0x682e6ff3d6b2b8a3ULL,
    0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL,
    0xca273eceea26619cULL, 0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL,
    0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL, 0x113f9804bef90daeULL, 0x1b710b35131c471bULL,
    0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL, 0x431d67c49c100d4cULL,
    0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL,
};

// ---- SHA-2 compression, over 32-bit words (SHA-256) or 64-bit (SHA-512) ----

template <typename Word>
struct SHA2Params;

// What differs between the two word sizes is gathered in these specializations, so SHA2Block is
// written once and has all the amounts at compile time.
template <>
struct SHA2Params<uint32_t>
{
    static constexpr unsigned kRounds = 64;
    // In the kSigma sets the first two amounts are rotations and the third is a plain shift that
    // drops bits; in the kSum sets all three are rotations. The two kinds are not interchangeable.
    static constexpr unsigned kSigma0[3] = {7, 18, 3}, kSigma1[3] = {17, 19, 10};
    static constexpr unsigned kSum0[3] = {2, 13, 22}, kSum1[3] = {6, 11, 25};
    static constexpr const uint32_t *kK = kSHA256K;
    static uint32_t Load(const uint8_t *p) { return LoadBE32(p); }
};

template <>
struct SHA2Params<uint64_t>
{
    // SHA2Block tests for exactly 80 to add its last two groups of eight rounds; another value
    // would get 64 rounds.
    static constexpr unsigned kRounds = 80;
    static constexpr unsigned kSigma0[3] = {1, 8, 7}, kSigma1[3] = {19, 61, 6};
    static constexpr unsigned kSum0[3] = {28, 34, 39}, kSum1[3] = {14, 18, 41};
    static constexpr const uint64_t *kK = kSHA512K;
    static uint64_t Load(const uint8_t *p) { return LoadBE64(p); }
};

// The word width comes from the type, 32 or 64 bits, and n must lie between 1 and the width less
// 1, or the left shift is undefined.
template <typename Word>
inline Word Rotr(Word x, unsigned n)
{
    return (x >> n) | (x << (8 * sizeof(Word) - n));
}

template <typename Word>
void SHA2Block(Word *state, const uint8_t *block)
{
    using P = SHA2Params<Word>;
    // A ring of sixteen words replaces the full schedule of 64 or 80, as in SHA1Block.
    Word w[16];
    for (int i = 0; i < 16; i++)
        w[i] = P::Load(block + sizeof(Word) * i);

    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];

#define TQ_SHA2_SIGMA(x, r) (Rotr<Word>(x, r[0]) ^ Rotr<Word>(x, r[1]) ^ ((x) >> r[2]))
#define TQ_SHA2_SUM(x, r) (Rotr<Word>(x, r[0]) ^ Rotr<Word>(x, r[1]) ^ Rotr<Word>(x, r[2]))
// Computes schedule word i in place: w[i & 15] still holds word i - 16, so += supplies that term.
// For i = 16 it adds to w[0] terms from w[14], w[9] and w[1]. It has a side effect, so it must be
// expanded once per round, in order.
#define TQ_SHA2_W(i)                                                                          \
    (w[(i) & 15] += TQ_SHA2_SIGMA(w[((i) + 14) & 15], P::kSigma1) + w[((i) + 9) & 15] + \
                    TQ_SHA2_SIGMA(w[((i) + 1) & 15], P::kSigma0))
// A round changes only d and h; the caller renames the registers instead of shifting eight values.
// The expression with f ^ g chooses f where e is 1 and g where it is 0, and the last one is the
// majority of a, b and c. The braces keep t1 local to each expansion.
#define TQ_SHA2_ROUND(a, b, c, d, e, f, g, h, k, word)                                   \
    {                                                                                    \
        Word t1 = h + TQ_SHA2_SUM(e, P::kSum1) + (g ^ (e & (f ^ g))) + (k) + (word);     \
        d += t1;                                                                         \
        h = t1 + TQ_SHA2_SUM(a, P::kSum0) + ((a & b) | (c & (a | b)));                  \
    }
// After eight rounds every register name has gone full circle, so groups can be chained. The word
// argument is itself a macro name, which lets the same text serve both loaded and computed words.
#define TQ_SHA2_EIGHT(i, word)                                          \
    TQ_SHA2_ROUND(a, b, c, d, e, f, g, h, P::kK[i], word(i))            \
    TQ_SHA2_ROUND(h, a, b, c, d, e, f, g, P::kK[i + 1], word(i + 1))    \
    TQ_SHA2_ROUND(g, h, a, b, c, d, e, f, P::kK[i + 2], word(i + 2))    \
    TQ_SHA2_ROUND(f, g, h, a, b, c, d, e, P::kK[i + 3], word(i + 3))    \
    TQ_SHA2_ROUND(e, f, g, h, a, b, c, d, P::kK[i + 4], word(i + 4))    \
    TQ_SHA2_ROUND(d, e, f, g, h, a, b, c, P::kK[i + 5], word(i + 5))    \
    TQ_SHA2_ROUND(c, d, e, f, g, h, a, b, P::kK[i + 6], word(i + 6))    \
    TQ_SHA2_ROUND(b, c, d, e, f, g, h, a, P::kK[i + 7], word(i + 7))
// For rounds 0 to 15, which take the message words unchanged; TQ_SHA2_W would already overwrite
// them.
#define TQ_SHA2_FIRST(i) w[i]

    TQ_SHA2_EIGHT(0, TQ_SHA2_FIRST)
    TQ_SHA2_EIGHT(8, TQ_SHA2_FIRST)
    TQ_SHA2_EIGHT(16, TQ_SHA2_W)
    TQ_SHA2_EIGHT(24, TQ_SHA2_W)
    TQ_SHA2_EIGHT(32, TQ_SHA2_W)
    TQ_SHA2_EIGHT(40, TQ_SHA2_W)
    TQ_SHA2_EIGHT(48, TQ_SHA2_W)
    TQ_SHA2_EIGHT(56, TQ_SHA2_W)
    if constexpr (P::kRounds == 80)
    {
        // Discarded at compile time for 32-bit words, whose constant table ends at index 63.
        TQ_SHA2_EIGHT(64, TQ_SHA2_W)
        TQ_SHA2_EIGHT(72, TQ_SHA2_W)
    }

#undef TQ_SHA2_SIGMA
#undef TQ_SHA2_SUM
#undef TQ_SHA2_W
#undef TQ_SHA2_ROUND
#undef TQ_SHA2_EIGHT
#undef TQ_SHA2_FIRST

    // The block's result is the sum of old and new state, wrapping at the width of Word.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

// ---- Keccak-f[1600] (FIPS 202) ----

const uint64_t kKeccakRoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
    0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL,
};

// Applies the 24-round permutation in place. Lane (x, y) is state[x + 5y], so five consecutive
// lanes form a row and lanes five apart form a column. The lanes are held in locals for the whole
// run and written back once at the end.
void KeccakPermute(uint64_t *state)
{
    uint64_t a0 = state[0], a1 = state[1], a2 = state[2], a3 = state[3], a4 = state[4];
    uint64_t a5 = state[5], a6 = state[6], a7 = state[7], a8 = state[8], a9 = state[9];
    uint64_t a10 = state[10], a11 = state[11], a12 = state[12], a13 = state[13], a14 = state[14];
    uint64_t a15 = state[15], a16 = state[16], a17 = state[17], a18 = state[18], a19 = state[19];
    uint64_t a20 = state[20], a21 = state[21], a22 = state[22], a23 = state[23], a24 = state[24];
    for (int round = 0; round < 24; round++)
    {
        // Parity of each of the five columns, taken before any lane changes.
        uint64_t c0 = a0 ^ a5 ^ a10 ^ a15 ^ a20;
        uint64_t c1 = a1 ^ a6 ^ a11 ^ a16 ^ a21;
        uint64_t c2 = a2 ^ a7 ^ a12 ^ a17 ^ a22;
        uint64_t c3 = a3 ^ a8 ^ a13 ^ a18 ^ a23;
        uint64_t c4 = a4 ^ a9 ^ a14 ^ a19 ^ a24;
        // What theta mixes into each lane of a column: the parity of the column before it, and
        // that of the column after it rotated by one. For column 0 these are columns 4 and 1, as
        // the indices wrap.
        uint64_t d0 = c4 ^ Rotl64(c1, 1);
        uint64_t d1 = c0 ^ Rotl64(c2, 1);
        uint64_t d2 = c1 ^ Rotl64(c3, 1);
        uint64_t d3 = c2 ^ Rotl64(c4, 1);
        uint64_t d4 = c3 ^ Rotl64(c0, 1);

        // Theta, rho and pi: lane (x, y) moves to (y, 2x + 3y).
        uint64_t b0 = a0 ^ d0;
        // Example of the move: a3 is lane (3, 0) and goes to (0, 6 mod 5) = (0, 1), which is b5.
        // Every lane has its own rotation; lane 0 has none and is written without Rotl64, which
        // does not accept 0.
        uint64_t b1 = Rotl64(a6 ^ d1, 44);
        uint64_t b2 = Rotl64(a12 ^ d2, 43);
        uint64_t b3 = Rotl64(a18 ^ d3, 21);
        uint64_t b4 = Rotl64(a24 ^ d4, 14);
        uint64_t b5 = Rotl64(a3 ^ d3, 28);
        uint64_t b6 = Rotl64(a9 ^ d4, 20);
        uint64_t b7 = Rotl64(a10 ^ d0, 3);
        uint64_t b8 = Rotl64(a16 ^ d1, 45);
        uint64_t b9 = Rotl64(a22 ^ d2, 61);
        uint64_t b10 = Rotl64(a1 ^ d1, 1);
        uint64_t b11 = Rotl64(a7 ^ d2, 6);
        uint64_t b12 = Rotl64(a13 ^ d3, 25);
        uint64_t b13 = Rotl64(a19 ^ d4, 8);
        uint64_t b14 = Rotl64(a20 ^ d0, 18);
        uint64_t b15 = Rotl64(a4 ^ d4, 27);
        uint64_t b16 = Rotl64(a5 ^ d0, 36);
        uint64_t b17 = Rotl64(a11 ^ d1, 10);
        uint64_t b18 = Rotl64(a17 ^ d2, 15);
        uint64_t b19 = Rotl64(a23 ^ d3, 56);
        uint64_t b20 = Rotl64(a2 ^ d2, 62);
        uint64_t b21 = Rotl64(a8 ^ d3, 55);
        uint64_t b22 = Rotl64(a14 ^ d4, 39);
        uint64_t b23 = Rotl64(a15 ^ d0, 41);
        uint64_t b24 = Rotl64(a21 ^ d1, 2);

        // Chi.
        a0 = b0 ^ (~b1 & b2);
        // Within a row each lane takes in the two after it, wrapping round, so a3 uses b4 and b0.
        // The results need a second set of variables: written over their inputs, the last lanes of
        // a row would read values already changed.
        a1 = b1 ^ (~b2 & b3);
        a2 = b2 ^ (~b3 & b4);
        a3 = b3 ^ (~b4 & b0);
        a4 = b4 ^ (~b0 & b1);
        a5 = b5 ^ (~b6 & b7);
        a6 = b6 ^ (~b7 & b8);
        a7 = b7 ^ (~b8 & b9);
        a8 = b8 ^ (~b9 & b5);
        a9 = b9 ^ (~b5 & b6);
        a10 = b10 ^ (~b11 & b12);
        a11 = b11 ^ (~b12 & b13);
        a12 = b12 ^ (~b13 & b14);
        a13 = b13 ^ (~b14 & b10);
        a14 = b14 ^ (~b10 & b11);
        a15 = b15 ^ (~b16 & b17);
        a16 = b16 ^ (~b17 & b18);
        a17 = b17 ^ (~b18 & b19);
        a18 = b18 ^ (~b19 & b15);
        a19 = b19 ^ (~b15 & b16);
        a20 = b20 ^ (~b21 & b22);
        a21 = b21 ^ (~b22 & b23);
        a22 = b22 ^ (~b23 & b24);
        a23 = b23 ^ (~b24 & b20);
        a24 = b24 ^ (~b20 & b21);

        // Iota: lane 0 alone takes the round constant, which makes the otherwise identical rounds
        // differ.
        a0 ^= kKeccakRoundConstants[round];
    }
    // The old state is not added back here, unlike in the block functions above; KeccakAbsorb has
    // mixed the message into it beforehand.
    state[0] = a0;
    state[1] = a1;
    state[2] = a2;
    state[3] = a3;
    state[4] = a4;
    state[5] = a5;
    state[6] = a6;
    state[7] = a7;
    state[8] = a8;
    state[9] = a9;
    state[10] = a10;
    state[11] = a11;
    state[12] = a12;
    state[13] = a13;
    state[14] = a14;
    state[15] = a15;
    state[16] = a16;
    state[17] = a17;
    state[18] = a18;
    state[19] = a19;
    state[20] = a20;
    state[21] = a21;
    state[22] = a22;
    state[23] = a23;
    state[24] = a24;
}

// XORs one block into the first rate / 8 lanes and permutes. A rate of 136 fills 17 lanes; the
// other 8 are never touched directly by input. The rate must be a multiple of 8, as a remainder
// would be ignored.
void KeccakAbsorb(uint64_t *state, const uint8_t *block, uint32_t rate)
{
    for (uint32_t i = 0; i < rate / 8; i++)
        state[i] ^= LoadLE64(block + 8 * i);
    KeccakPermute(state);
}

void SHA3Init(TQSHA3Context &x_context, uint32_t rate)
{
    // Clearing the whole context gives the all-zero starting state and a fill of 0. The rate has
    // to be set afterwards, or it would be wiped too.
    memset(&x_context, 0, sizeof(x_context));
    x_context.rate = rate;
}

// Stored in fill once the padding is absorbed. A live context has a fill from 0 to rate - 1, so a
// negative value is unmistakable: TQSHA3Append then ignores input and TQSHA3Finish skips padding.
constexpr int32_t kSHA3Finished = INT32_MIN;

// ---- One-shot helpers ----

TQDataRef MakeDigestData(const uint8_t *digest, uindex_t length)
{
    // Null is the failure signal that passes up through DigestData and the digest functions to
    // TQDigestCreateWithAlgorithmName.
    TQDataRef t_data = nullptr;
    if (!TQDataCreateWithBytes(digest, length, t_data))
        return nullptr;
    return t_data;
}

// The three functions are template arguments, so each digest is its own instance with direct
// calls. Length must match what Init sets up, and cannot exceed the 64-byte buffer.
template <typename Context, void (*Init)(Context &), void (*Append)(Context &, const uint8_t *, uint32_t),
          void (*Finish)(Context &, uint8_t *), uindex_t Length>
TQDataRef DigestData(TQDataRef data)
{
    Context t_context;
    Init(t_context);
    Append(t_context, TQDataGetBytePtr(data), TQDataGetLength(data));
    // Sized for the longest digest. It also absorbs the surplus of SHA3-224, whose finish writes
    // 32 bytes.
    uint8_t t_digest[64];
    Finish(t_context, t_digest);
    // Copies just Length bytes, so for SHA3-224 the last 4 of the 32 written are left out.
    return MakeDigestData(t_digest, Length);
}

// ---- Merkle-Damgard framing shared by MD5, SHA-1 and SHA-2 ----

// Words of Word type in the given byte order; the running length is kept in
// bytes shifted left by CountShift (MD5 and SHA-1 keep bits).
template <typename Word, uint32_t BlockSize, bool BigEndian, unsigned CountShift, void (*Block)(Word *, const uint8_t *)>
struct MerkleDamgard
{
    // Both overloads are needed even with 32-bit words: state words go through the one matching
    // Word, while the message length is always written as 64 bits.
    static void Store(uint8_t *p, uint32_t v) { BigEndian ? StoreBE32(p, v) : StoreLE32(p, v); }
    static void Store(uint8_t *p, uint64_t v) { BigEndian ? StoreBE64(p, v) : StoreLE64(p, v); }

    static void Append(uint64_t &x_count, Word *x_state, uint8_t *x_buffer, const uint8_t *bytes, uint32_t length)
    {
        // An empty append changes nothing and does not look at bytes.
        if (length == 0)
            return;
        // The buffer's fill is not stored but derived from the running count. The mask works
        // because BlockSize is a power of two: after 70 bytes an MD5 count of 560 bits gives 70,
        // and 70 & 63 is 6.
        uint32_t t_used = uint32_t(x_count >> CountShift) & (BlockSize - 1);
        // Must follow the line above, which needs the count as it was before this input.
        x_count += uint64_t(length) << CountShift;
        AppendBlocks(x_buffer, BlockSize, t_used, bytes, length, [x_state](const uint8_t *block) { Block(x_state, block); });
    }

    // Pads with 0x80 and zeros, ends the last block with the length in bits
    // (SHA-512's 16-byte length field has its upper half left zero) and
    // writes the first digest_words words of the state.
    static void Finish(uint64_t count, Word *x_state, uint8_t *x_buffer, uint8_t *r_digest, uint32_t digest_words)
    {
        // The length is written in the last 8 bytes, at 56 or 120. The padding limit is 56 or 112,
        // since the larger block reserves 16 bytes for the length.
        constexpr uint32_t kLengthAt = BlockSize - 8;
        constexpr uint32_t kPadLimit = BlockSize - BlockSize / 8;
        uint32_t t_used = uint32_t(count >> CountShift) & (BlockSize - 1);
        // There is always room for this byte, because Append never leaves a full buffer behind.
        x_buffer[t_used++] = 0x80;
        // With 64-byte blocks, 55 tail bytes plus 0x80 make 56 and the length still fits. With 56
        // tail bytes the total is 57, so this block is zero-filled and processed and the length
        // goes into a further one.
        if (t_used > kPadLimit)
        {
            memset(x_buffer + t_used, 0, BlockSize - t_used);
            Block(x_state, x_buffer);
            t_used = 0;
        }
        // With 128-byte blocks this runs up to byte 120 and so also clears the upper half of the
        // length field.
        memset(x_buffer + t_used, 0, kLengthAt - t_used);
        // Turns the count into bits: by 0 places where it is kept in bits already, by 3 where it
        // is in bytes, so 3 bytes give 24. The cast selects the 8-byte Store.
        Store(x_buffer + kLengthAt, uint64_t(count << (3 - CountShift)));
        // The state and the buffer now hold padding, so the context cannot take more input until
        // it is initialized again.
        Block(x_state, x_buffer);
        // Fewer words than the state holds gives the truncated digests: 7 of 8 for SHA-224, 6 of 8
        // for SHA-384.
        for (uint32_t i = 0; i < digest_words; i++)
            Store(r_digest + sizeof(Word) * i, x_state[i]);
    }
};

using MD5 = MerkleDamgard<uint32_t, 64, false, 3, MD5Block>;
using SHA1 = MerkleDamgard<uint32_t, 64, true, 3, SHA1Block>;
using SHA256 = MerkleDamgard<uint32_t, 64, true, 0, SHA2Block<uint32_t>>;
using SHA512 = MerkleDamgard<uint64_t, 128, true, 0, SHA2Block<uint64_t>>;

// Taking the table as a reference to an array keeps its size known, so sizeof(initial) is 32 or 64
// bytes rather than that of a pointer. The element type must match the context's state.
template <typename Context, typename Word>
void SHA2Init(Context &x_context, const Word (&initial)[8], uint32_t digest_length)
{
    // A count of 0 also marks the block buffer as empty, so the buffer itself need not be cleared.
    x_context.byte_count = 0;
    memcpy(x_context.state, initial, sizeof(initial));
    x_context.digest_length = digest_length;
}

} // namespace

// ---- MD5 ----

void TQMD5Init(TQMD5Context &x_context)
{
    x_context.bit_count = 0;
    x_context.state[0] = 0x67452301;
    x_context.state[1] = 0xefcdab89;
    x_context.state[2] = 0x98badcfe;
    x_context.state[3] = 0x10325476;
}

void TQMD5Append(TQMD5Context &x_context, const uint8_t *bytes, uint32_t length)
{
    MD5::Append(x_context.bit_count, x_context.state, x_context.buffer, bytes, length);
}

// Writes 4 words, 16 bytes, to r_digest and uses up the context; TQMD5Peek is the way to read a
// digest and go on appending.
void TQMD5Finish(TQMD5Context &x_context, uint8_t *r_digest)
{
    MD5::Finish(x_context.bit_count, x_context.state, x_context.buffer, r_digest, 4);
}

void TQMD5Peek(const TQMD5Context &context, uint8_t *r_digest)
{
    // Padding is applied to a copy, so the original can continue as if nothing had been asked of
    // it. Finishing the original would feed the padding into all later results.
    TQMD5Context t_copy = context;
    TQMD5Finish(t_copy, r_digest);
}

void TQMD5Compute(const uint8_t *bytes, uint32_t length, uint8_t *r_digest)
{
    TQMD5Context t_context;
    TQMD5Init(t_context);
    TQMD5Append(t_context, bytes, length);
    TQMD5Finish(t_context, r_digest);
}

// ---- SHA-1 ----

void TQSHA1Init(TQSHA1Context &x_context)
{
    x_context.state[0] = 0x67452301;
    x_context.state[1] = 0xefcdab89;
    x_context.state[2] = 0x98badcfe;
    x_context.state[3] = 0x10325476;
    x_context.state[4] = 0xc3d2e1f0;
    x_context.bit_count = 0;
}

void TQSHA1Append(TQSHA1Context &x_context, const uint8_t *bytes, uint32_t length)
{
    SHA1::Append(x_context.bit_count, x_context.state, x_context.buffer, bytes, length);
}

// Writes all five state words, 20 bytes, and like TQMD5Finish uses up the context.
void TQSHA1Finish(TQSHA1Context &x_context, uint8_t *r_digest)
{
    SHA1::Finish(x_context.bit_count, x_context.state, x_context.buffer, r_digest, 5);
}

// ---- SHA-224 / SHA-256 ----

void TQSHA224Init(TQSHA256Context &x_context)
{
    static const uint32_t kInitial[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                         0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
    // SHA-224 runs on the SHA-256 context, append and finish; the starting state and this digest
    // length are the whole difference.
    SHA2Init(x_context, kInitial, 28);
}

void TQSHA256Init(TQSHA256Context &x_context)
{
    static const uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    SHA2Init(x_context, kInitial, 32);
}

void TQSHA256Append(TQSHA256Context &x_context, const uint8_t *bytes, uint32_t length)
{
    SHA256::Append(x_context.byte_count, x_context.state, x_context.buffer, bytes, length);
}

void TQSHA256Finish(TQSHA256Context &x_context, uint8_t *r_digest)
{
    // The length set by the init function decides the output: 28 / 4 is 7 words, 32 / 4 is 8.
    // r_digest must have room for that many bytes.
    SHA256::Finish(x_context.byte_count, x_context.state, x_context.buffer, r_digest, x_context.digest_length / 4);
}

// ---- SHA-384 / SHA-512 ----

void TQSHA384Init(TQSHA512Context &x_context)
{
    static const uint64_t kInitial[8] = {0xcbbb9d5dc1059ed8ULL, 0x629a292a367cd507ULL, 0x9159015a3070dd17ULL,
                                         0x152fecd8f70e5939ULL, 0x67332667ffc00b31ULL, 0x8eb44a8768581511ULL,
                                         0xdb0c2e0d64f98fa7ULL, 0x47b5481dbefa4fa4ULL};
    // SHA-384 relates to SHA-512 as SHA-224 does to SHA-256: its own starting state and a shorter
    // output.
    SHA2Init(x_context, kInitial, 48);
}

void TQSHA512Init(TQSHA512Context &x_context)
{
    static const uint64_t kInitial[8] = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL,
                                         0xa54ff53a5f1d36f1ULL, 0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL,
                                         0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};
    SHA2Init(x_context, kInitial, 64);
}

void TQSHA512Append(TQSHA512Context &x_context, const uint8_t *bytes, uint32_t length)
{
    SHA512::Append(x_context.byte_count, x_context.state, x_context.buffer, bytes, length);
}

void TQSHA512Finish(TQSHA512Context &x_context, uint8_t *r_digest)
{
    // Here the words are 8 bytes long, so 48 gives 6 words and 64 gives 8.
    SHA512::Finish(x_context.byte_count, x_context.state, x_context.buffer, r_digest, x_context.digest_length / 8);
}

// ---- SHA-3 ----

void TQSHA3Init224(TQSHA3Context &x_context)
{
    // The rate is 200 bytes of state less twice the digest length: 200 - 2 * 28 = 144. The three
    // functions below follow the same rule, and TQSHA3Finish works the digest length back out of
    // the rate.
    SHA3Init(x_context, 144);
}

void TQSHA3Init256(TQSHA3Context &x_context)
{
    SHA3Init(x_context, 136);
}

void TQSHA3Init384(TQSHA3Context &x_context)
{
    SHA3Init(x_context, 104);
}

void TQSHA3Init512(TQSHA3Context &x_context)
{
    SHA3Init(x_context, 72);
}

void TQSHA3Append(TQSHA3Context &x_context, const uint8_t *bytes, uint32_t length)
{
    // A negative fill means the context is finished; further input is dropped silently.
    if (x_context.fill < 0 || length == 0)
        return;
    uint32_t t_rate = x_context.rate;
    uint32_t t_used = uint32_t(x_context.fill);
    // The new fill is worked out ahead of the copying, from the old one kept in t_used. The sum is
    // 64-bit so that a long input cannot wrap it, and it uses a remainder because the rate is no
    // power of two. At rate 136, 100 bytes held and 300 added leave 400 % 136 = 128.
    x_context.fill = int32_t((t_used + uint64_t(length)) % t_rate);
    uint64_t *t_state = x_context.state;
    uint8_t *t_buffer = x_context.buffer;
    AppendBlocks(t_buffer, t_rate, t_used, bytes, length, [t_state, t_buffer, t_rate](const uint8_t *block) {
        // Lanes are read from an 8-byte aligned block; the context's own
        // buffer is used where it stands.
        if (block != t_buffer && (reinterpret_cast<uintptr_t>(block) & 7) != 0)
        {
            // Overwriting the buffer is harmless at this point: AppendBlocks passes caller blocks
            // only after the buffered part has been absorbed, and stores the new tail after the
            // last of them.
            memcpy(t_buffer, block, t_rate);
            block = t_buffer;
        }
        KeccakAbsorb(t_state, block, t_rate);
    });
}

void TQSHA3Finish(TQSHA3Context &x_context, uint8_t *r_digest)
{
    uint32_t t_rate = x_context.rate;
    // Padding happens once; a repeated call skips it and writes the same digest from the unchanged
    // state.
    if (x_context.fill >= 0)
    {
        uint32_t t_used = uint32_t(x_context.fill);
        // The fill is below the rate, so at least one byte is free for the padding and no extra
        // block is ever needed.
        memset(x_context.buffer + t_used, 0, t_rate - t_used);
        x_context.buffer[t_used] ^= 0x06;
        // XOR rather than assignment, because both marks can fall on one byte: with t_used at
        // t_rate - 1 it becomes 0x86.
        x_context.buffer[t_rate - 1] ^= 0x80;
        KeccakAbsorb(x_context.state, x_context.buffer, t_rate);
        x_context.fill = kSHA3Finished;
    }

    // 100 - rate / 2 bytes, rounded up to whole lanes.
    uint32_t t_lanes = (100 - t_rate / 2 + 7) / 8;
    // Whole lanes are written, so r_digest may need more room than the digest: at rate 144 this is
    // (100 - 72 + 7) / 8 = 4 lanes, 32 bytes for a digest of 28. The other three sizes come out
    // exact.
    for (uint32_t i = 0; i < t_lanes; i++)
        StoreLE64(r_digest + 8 * i, x_context.state[i]);
}

// ---- One-shot digests of data ----

TQDataRef TQDigestMD5(TQDataRef data)
{
    // The template length repeats the size the finish function produces, so the two must be
    // changed together. The result is null if the data value cannot be created; this holds for the
    // functions below as well.
    return DigestData<TQMD5Context, TQMD5Init, TQMD5Append, TQMD5Finish, 16>(data);
}

TQDataRef TQDigestSHA1(TQDataRef data)
{
    return DigestData<TQSHA1Context, TQSHA1Init, TQSHA1Append, TQSHA1Finish, 20>(data);
}

TQDataRef TQDigestSHA224(TQDataRef data)
{
    return DigestData<TQSHA256Context, TQSHA224Init, TQSHA256Append, TQSHA256Finish, 28>(data);
}

TQDataRef TQDigestSHA256(TQDataRef data)
{
    return DigestData<TQSHA256Context, TQSHA256Init, TQSHA256Append, TQSHA256Finish, 32>(data);
}

TQDataRef TQDigestSHA384(TQDataRef data)
{
    return DigestData<TQSHA512Context, TQSHA384Init, TQSHA512Append, TQSHA512Finish, 48>(data);
}

TQDataRef TQDigestSHA512(TQDataRef data)
{
    return DigestData<TQSHA512Context, TQSHA512Init, TQSHA512Append, TQSHA512Finish, 64>(data);
}

TQDataRef TQDigestSHA3_224(TQDataRef data)
{
    // 28 cuts the 32 bytes written by TQSHA3Finish down to the digest proper.
    return DigestData<TQSHA3Context, TQSHA3Init224, TQSHA3Append, TQSHA3Finish, 28>(data);
}

TQDataRef TQDigestSHA3_256(TQDataRef data)
{
    return DigestData<TQSHA3Context, TQSHA3Init256, TQSHA3Append, TQSHA3Finish, 32>(data);
}

TQDataRef TQDigestSHA3_384(TQDataRef data)
{
    return DigestData<TQSHA3Context, TQSHA3Init384, TQSHA3Append, TQSHA3Finish, 48>(data);
}

TQDataRef TQDigestSHA3_512(TQDataRef data)
{
    return DigestData<TQSHA3Context, TQSHA3Init512, TQSHA3Append, TQSHA3Finish, 64>(data);
}

// The names must be lower case, since the lookup lowers only the requested name and then compares
// bytes exactly. The SHA-2 names have a hyphen after "sha" and the SHA-3 names do not, so
// "sha-3-256" finds nothing.
const TQDigestTableEntry kTQDigestTable[10] = {
    {"md5", TQDigestMD5},
    {"sha-1", TQDigestSHA1},
    {"sha-224", TQDigestSHA224},
    {"sha-256", TQDigestSHA256},
    {"sha-384", TQDigestSHA384},
    {"sha-512", TQDigestSHA512},
    {"sha3-224", TQDigestSHA3_224},
    {"sha3-256", TQDigestSHA3_256},
    {"sha3-384", TQDigestSHA3_384},
    {"sha3-512", TQDigestSHA3_512},
};

// Looks the name up without regard to case, so "SHA-256" finds "sha-256". On false, r_digest is
// left as it was.
bool TQDigestCreateWithAlgorithmName(TQDataRef data, TQNameRef algorithm, TQDataRef &r_digest)
{
    TQStringRef t_lowered = nullptr;
    TQStringRef t_native = nullptr;
    TQDataRef t_digest = nullptr;

    // The lowering works in place, hence the mutable copy of the name's string. The chain stops at
    // the first failure, leaving later variables null for the clean-up below.
    if (TQStringMutableCopy(TQNameGetString(algorithm), t_lowered) &&
        TQStringLowercase(t_lowered, kTQDefaultLocale) &&
        TQStringNativeCopy(t_lowered, t_native))
    {
        uindex_t t_length = 0;
        // t_chars is used only while t_native is held; the release comes after the loop.
        const char_t *t_chars = TQStringGetNativeCharPtrAndLength(t_native, t_length);
        for (const TQDigestTableEntry &t_entry : kTQDigestTable)
        {
            // Comparing the lengths first keeps memcmp within both strings and stops a mere prefix
            // such as "sha" from matching.
            if (strlen(t_entry.name) == t_length && memcmp(t_entry.name, t_chars, t_length) == 0)
            {
                // This may yield null; the search ends all the same, as no other entry has that
                // name.
                t_digest = t_entry.digest(data);
                break;
            }
        }
    }

    // Reached on every path, so each value that was obtained is released whether or not a digest
    // was found.
    if (t_native != nullptr)
        TQValueRelease(t_native);
    if (t_lowered != nullptr)
        TQValueRelease(t_lowered);

    // One test covers three cases: a failed string step, an unknown name and a digest that could
    // not be created. The caller cannot tell them apart from the result.
    if (t_digest == nullptr)
        return false;
    r_digest = t_digest;
    return true;
}
