// Message digests: MD5, SHA-1, SHA-2 and SHA-3 as streaming contexts, one-shot
// digests of data values, and lookup by algorithm name.
#pragma once

#include "foundation/value.h"

// Every context is a plain record owned by the caller; nothing is allocated
// and copying a context forks the computation. Use: init, appends, finish.

struct TQMD5Context
{
    uint64_t bit_count;
    uint32_t state[4];
    uint8_t buffer[64];
};

struct TQSHA1Context
{
    uint32_t state[5];
    uint64_t bit_count;
    uint8_t buffer[64];
};

// SHA-224 and SHA-256.
struct TQSHA256Context
{
    uint8_t buffer[64];
    uint64_t byte_count;
    uint32_t state[8];
    uint32_t digest_length;
};

// SHA-384 and SHA-512. The upper half of the 128-bit length field is always
// written as zero.
struct TQSHA512Context
{
    uint8_t buffer[128];
    uint64_t byte_count;
    uint64_t state[8];
    uint32_t digest_length;
};

// SHA3-224/256/384/512. A negative fill position marks a finished context:
// appends are then ignored and finish writes the same digest again.
struct TQSHA3Context
{
    uint64_t state[25];
    uint8_t buffer[200];
    int32_t fill;
    uint32_t rate;
};

void TQMD5Init(TQMD5Context &x_context);
void TQMD5Append(TQMD5Context &x_context, const uint8_t *bytes, uint32_t length);
// Writes 16 bytes; the context must be initialised again before reuse.
void TQMD5Finish(TQMD5Context &x_context, uint8_t *r_digest);
// The MD5 of everything appended so far (16 bytes); the context is unchanged
// and further appends continue the running digest.
void TQMD5Peek(const TQMD5Context &context, uint8_t *r_digest);
void TQMD5Compute(const uint8_t *bytes, uint32_t length, uint8_t *r_digest);

void TQSHA1Init(TQSHA1Context &x_context);
void TQSHA1Append(TQSHA1Context &x_context, const uint8_t *bytes, uint32_t length);
// Writes 20 bytes; the context must be initialised again before reuse.
void TQSHA1Finish(TQSHA1Context &x_context, uint8_t *r_digest);

void TQSHA224Init(TQSHA256Context &x_context);
void TQSHA256Init(TQSHA256Context &x_context);
void TQSHA256Append(TQSHA256Context &x_context, const uint8_t *bytes, uint32_t length);
// Writes the digest length set by the init (28 or 32 bytes).
void TQSHA256Finish(TQSHA256Context &x_context, uint8_t *r_digest);

void TQSHA384Init(TQSHA512Context &x_context);
void TQSHA512Init(TQSHA512Context &x_context);
void TQSHA512Append(TQSHA512Context &x_context, const uint8_t *bytes, uint32_t length);
// Writes the digest length set by the init (48 or 64 bytes).
void TQSHA512Finish(TQSHA512Context &x_context, uint8_t *r_digest);

void TQSHA3Init224(TQSHA3Context &x_context);
void TQSHA3Init256(TQSHA3Context &x_context);
void TQSHA3Init384(TQSHA3Context &x_context);
void TQSHA3Init512(TQSHA3Context &x_context);
void TQSHA3Append(TQSHA3Context &x_context, const uint8_t *bytes, uint32_t length);
// Writes the digest as whole 8-byte lanes: 32, 32, 48 or 64 bytes, of which
// SHA3-224's first 28 are the digest.
void TQSHA3Finish(TQSHA3Context &x_context, uint8_t *r_digest);

// One-shot digests of a data value's bytes: a new immutable data value of the
// digest's size, or null (with the data layer's pending error) when it cannot
// be made.
[[nodiscard]] TQDataRef TQDigestMD5(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA1(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA224(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA256(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA384(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA512(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA3_224(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA3_256(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA3_384(TQDataRef data);
[[nodiscard]] TQDataRef TQDigestSHA3_512(TQDataRef data);

struct TQDigestTableEntry
{
    const char *name;
    TQDataRef (*digest)(TQDataRef data);
};

// "md5", "sha-1", "sha-224" ... "sha3-512", searched in order by exact bytes.
extern const TQDigestTableEntry kTQDigestTable[10];

// The digest of the data with the algorithm named, found caselessly in the
// table: the name is lower-cased under the "en_US" locale and compared
// exactly. False when the name is not in the table or a step fails; the
// script entries then set the execution status to error.
[[nodiscard]] bool TQDigestCreateWithAlgorithmName(TQDataRef data, TQNameRef algorithm, TQDataRef &r_digest);
