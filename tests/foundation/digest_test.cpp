/*
 * Checks the MD5, SHA-1, SHA-2 and SHA-3 digests through the incremental contexts, the functions
 * that digest a whole data value, and the lookup by algorithm name. One table of algorithms ties
 * these together: each row holds a driver that runs init, append and finish, and the matching data
 * function. The incremental results are compared with fixed hex digests first, and then serve as
 * the reference for split input and for the data functions. Other tests cover peeking, copying and
 * reusing a context. Digests are compared as lowercase hex, so a mismatch prints readably.
 */
#include "foundation/digest.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using tq_test::MakeName;

// Writes two digits per byte, high half first, so 0x0f gives "0f" and the result is twice as long
// as the input. The expected digests are lowercase, and so must this be.
std::string Hex(const uint8_t *bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string t_hex;
    for (size_t i = 0; i < count; i++)
    {
        t_hex.push_back(kDigits[bytes[i] >> 4]);
        t_hex.push_back(kDigits[bytes[i] & 15]);
    }
    return t_hex;
}

// The pointer borrows the string's storage. With a literal, as in Bytes("ab"), the temporary
// string lives until the end of the full expression, long enough for the call it is passed to but
// not for a pointer kept afterwards.
const uint8_t *Bytes(const std::string &text)
{
    return reinterpret_cast<const uint8_t *>(text.data());
}

// Runs a digest over the bytes, appended in pieces of `piece` bytes (0: one
// piece), into a buffer whose bytes past `written` must stay untouched.
template <typename Context, void (*Init)(Context &), void (*Append)(Context &, const uint8_t *, uint32_t),
          void (*Finish)(Context &, uint8_t *), size_t Written>
std::string Run(const uint8_t *bytes, uint32_t length, uint32_t piece, size_t size)
{
    Context t_context;
    Init(t_context);
    // A piece of 0 makes exactly one append, even for an empty message, so a zero-length append is
    // exercised. Otherwise the last piece is cut to what remains: 1000 bytes in pieces of 999 are
    // appended as 999 and then 1.
    if (piece == 0)
        Append(t_context, bytes, length);
    else
        for (uint32_t t_offset = 0; t_offset < length; t_offset += piece)
            Append(t_context, bytes + t_offset, std::min(piece, length - t_offset));

    // The buffer must be larger than the longest digest. At 72 bytes it leaves 8 guard bytes after
    // the 64 of SHA-512 and SHA3-512.
    uint8_t t_out[72];
    memset(t_out, 0xEE, sizeof(t_out));
    Finish(t_context, t_out);
    // The check starts at Written and not at size, because a finish may store more than the
    // digest. For SHA3-224 bytes 28 to 31 may change, while byte 32 onwards must still hold the
    // fill value.
    for (size_t i = Written; i < sizeof(t_out); i++)
        EXPECT_EQ(t_out[i], 0xEE) << "byte " << i << " written past the digest";
    // Only the digest proper is returned: SHA3-224 gives 56 hex characters although 32 bytes were
    // written.
    return Hex(t_out, size);
}

// Joins the two ways to compute one digest, so a test can loop over the algorithms without knowing
// their context types.
struct Algorithm
{
    const char *name;  // as in the digest table
    // Digest length in bytes, which can be smaller than the Written argument of the row's Run.
    size_t size;
    // An instantiation of Run. The context type and its functions are template arguments, so every
    // row has this same plain function pointer type.
    std::string (*run)(const uint8_t *bytes, uint32_t length, uint32_t piece, size_t size);
    // Returns a new value that the caller has to release.
    TQDataRef (*digest)(TQDataRef data);
};

// The row order is part of the test: TableRowsInOrder compares this array with kTQDigestTable
// index by index. SHA-224 and SHA-384 differ from SHA-256 and SHA-512 only in their init function,
// so the shared finish has to learn the shorter length from the context. Written is 28 and 48
// there, which makes the guard check fail if the full 32 or 64 bytes are stored.
const Algorithm kAlgorithms[] = {
    {"md5", 16, Run<TQMD5Context, TQMD5Init, TQMD5Append, TQMD5Finish, 16>, TQDigestMD5},
    {"sha-1", 20, Run<TQSHA1Context, TQSHA1Init, TQSHA1Append, TQSHA1Finish, 20>, TQDigestSHA1},
    {"sha-224", 28, Run<TQSHA256Context, TQSHA224Init, TQSHA256Append, TQSHA256Finish, 28>, TQDigestSHA224},
    {"sha-256", 32, Run<TQSHA256Context, TQSHA256Init, TQSHA256Append, TQSHA256Finish, 32>, TQDigestSHA256},
    {"sha-384", 48, Run<TQSHA512Context, TQSHA384Init, TQSHA512Append, TQSHA512Finish, 48>, TQDigestSHA384},
    {"sha-512", 64, Run<TQSHA512Context, TQSHA512Init, TQSHA512Append, TQSHA512Finish, 64>, TQDigestSHA512},
    // SHA3-224 writes whole lanes: 32 bytes.
    {"sha3-224", 28, Run<TQSHA3Context, TQSHA3Init224, TQSHA3Append, TQSHA3Finish, 32>, TQDigestSHA3_224},
    {"sha3-256", 32, Run<TQSHA3Context, TQSHA3Init256, TQSHA3Append, TQSHA3Finish, 32>, TQDigestSHA3_256},
    {"sha3-384", 48, Run<TQSHA3Context, TQSHA3Init384, TQSHA3Append, TQSHA3Finish, 48>, TQDigestSHA3_384},
    {"sha3-512", 64, Run<TQSHA3Context, TQSHA3Init512, TQSHA3Append, TQSHA3Finish, 64>, TQDigestSHA3_512},
};

// Matches the name exactly, including case, unlike the lookup tested in
// ByNameIsCaselessButOtherwiseExact.
const Algorithm &Find(const char *name)
{
    for (const Algorithm &t_algorithm : kAlgorithms)
        if (strcmp(t_algorithm.name, name) == 0)
            return t_algorithm;
    // An unknown name records a failure without stopping the test. The first row is returned only
    // because the reference has to refer to something.
    ADD_FAILURE() << name;
    return kAlgorithms[0];
}

// 56 bytes, or 448 bits. In a 64-byte block this leaves 8 bytes, too few for the padding byte and
// the 8-byte length, so MD5, SHA-1 and SHA-256 need a second block.
const std::string kMessage448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes, or 896 bits. This does the same to the 128-byte blocks of SHA-384 and SHA-512, where
// the 16 bytes left cannot hold the padding byte and a 16-byte length.
const std::string kMessage896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
// Exactly 15625 blocks of 64 bytes, so for the algorithms with that block size the padding fills a
// block of its own after a long run of full ones.
const std::string kMillionA(1000000, 'a');

struct Vector
{
    const char *algorithm;
    // Points at one of the constants in this file, so the million-byte message is shared by the
    // rows and not copied into each.
    const std::string *message;
    const char *digest;
};

const std::string kEmpty;
const std::string kABC = "abc";

// RFC 1321, FIPS 180-4 and FIPS 202 example values.
const Vector kVectors[] = {
    {"md5", &kEmpty, "d41d8cd98f00b204e9800998ecf8427e"},
    {"md5", &kABC, "900150983cd24fb0d6963f7d28e17f72"},
    {"md5", &kMessage448, "8215ef0796a20bcaaae116d3876c664a"},
    {"md5", &kMessage896, "03dd8807a93175fb062dfb55dc7d359c"},
    {"md5", &kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},
    {"sha-1", &kEmpty, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"sha-1", &kABC, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"sha-1", &kMessage448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"sha-1", &kMessage896, "a49b2446a02c645bf419f995b67091253a04a259"},
    {"sha-1", &kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {"sha-224", &kEmpty, "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
    {"sha-224", &kABC, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {"sha-224", &kMessage448, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
    {"sha-224", &kMessage896, "c97ca9a559850ce97a04a96def6d99a9e0e0e2ab14e6b8df265fc0b3"},
    {"sha-224", &kMillionA, "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
    {"sha-256", &kEmpty, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"sha-256", &kABC, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"sha-256", &kMessage448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"sha-256", &kMessage896, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"sha-256", &kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"sha-384", &kEmpty, "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
    {"sha-384", &kABC, "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {"sha-384", &kMessage448, "3391fdddfc8dc7393707a65b1b4709397cf8b1d162af05abfe8f450de5f36bc6b0455a8520bc4e6f5fe95b1fe3c8452b"},
    {"sha-384", &kMessage896, "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {"sha-384", &kMillionA, "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
    {"sha-512", &kEmpty, "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {"sha-512", &kABC, "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"sha-512", &kMessage448, "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
    {"sha-512", &kMessage896, "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    {"sha-512", &kMillionA, "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
    {"sha3-224", &kEmpty, "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7"},
    {"sha3-224", &kABC, "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
    {"sha3-224", &kMessage448, "8a24108b154ada21c9fd5574494479ba5c7e7ab76ef264ead0fcce33"},
    {"sha3-224", &kMessage896, "543e6868e1666c1a643630df77367ae5a62a85070a51c14cbf665cbc"},
    {"sha3-224", &kMillionA, "d69335b93325192e516a912e6d19a15cb51c6ed5c15243e7a7fd653c"},
    {"sha3-256", &kEmpty, "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
    {"sha3-256", &kABC, "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
    {"sha3-256", &kMessage448, "41c0dba2a9d6240849100376a8235e2c82e1b9998a999e21db32dd97496d3376"},
    {"sha3-256", &kMessage896, "916f6061fe879741ca6469b43971dfdb28b1a32dc36cb3254e812be27aad1d18"},
    {"sha3-256", &kMillionA, "5c8875ae474a3634ba4fd55ec85bffd661f32aca75c6d699d0cdcb6c115891c1"},
    {"sha3-384", &kEmpty, "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e058d5f004"},
    {"sha3-384", &kABC, "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25"},
    {"sha3-384", &kMessage448, "991c665755eb3a4b6bbdfb75c78a492e8c56a22c5c4d7e429bfdbc32b9d4ad5aa04a1f076e62fea19eef51acd0657c22"},
    {"sha3-384", &kMessage896, "79407d3b5916b59c3e30b09822974791c313fb9ecc849e406f23592d04f625dc8c709b98b43b3852b337216179aa7fc7"},
    {"sha3-384", &kMillionA, "eee9e24d78c1855337983451df97c8ad9eedf256c6334f8e948d252d5e0e76847aa0774ddb90a842190d2c558b4b8340"},
    {"sha3-512", &kEmpty, "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558f500199d95b6d3e301758586281dcd26"},
    {"sha3-512", &kABC, "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0"},
    {"sha3-512", &kMessage448, "04a371e84ecfb5b8b77cb48610fca8182dd457ce6f326a0fd3d7ec2f1e91636dee691fbe0c985302ba1b0d8dc78c086346b533b49c030d99a27daf1139d6e75e"},
    {"sha3-512", &kMessage896, "afebb2ef542e6579c50cad06d2e578f9f8dd6881d7dc824d26360feebf18a4fa73e3261122948efcfd492e74e82e2189ed0fb440d187f382270cb455f21dd185"},
    {"sha3-512", &kMillionA, "3c3a876da14034ab60627c077bb98f7e120a2a5370212dffb3385a18d4f38859ed311d0a9d5141ce9cc5c66ee689b266a8aa18ace8282a0e0db596c90b0a7b87"},
};

// Covers the data's own length, so comparing the result with an expected digest checks the size as
// well as the bytes.
std::string DataHex(TQDataRef data)
{
    return Hex(TQDataGetBytePtr(data), TQDataGetLength(data));
}

// The caller owns the result and must release it. A failed creation is recorded here, but the test
// goes on with whatever t_data then holds.
TQDataRef MakeData(const std::string &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(Bytes(bytes), uindex_t(bytes.size()), t_data));
    return t_data;
}

TEST(Digest, StandardVectors)
{
    for (const Vector &t_vector : kVectors)
    {
        const Algorithm &t_algorithm = Find(t_vector.algorithm);
        const std::string &t_message = *t_vector.message;
        // Each message goes in as one piece. This anchors the one-piece result to known values,
        // which the split test then uses as its reference.
        EXPECT_EQ(t_algorithm.run(Bytes(t_message), uint32_t(t_message.size()), 0, t_algorithm.size), t_vector.digest)
            << t_vector.algorithm << " of " << t_message.size() << " bytes";
    }
}

// Block boundaries of every algorithm (64, 128 and the SHA-3 rates 144, 136,
// 104, 72) are crossed at every offset by some piece size.
TEST(Digest, AnySplitGivesTheSameDigest)
{
    std::string t_message(1000, '\0');
    uint32_t t_seed = 12345;
    for (char &t_byte : t_message)
    {
        // The arithmetic is unsigned and wraps at 32 bits. With a fixed seed the message is the
        // same on every run, so a failure can be repeated.
        t_seed = t_seed * 1103515245 + 12345;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after very short
        // periods; the lowest one merely alternates.
        t_byte = char(t_seed >> 16);
    }
    // Many sizes sit just beside a block size, such as 63, 64 and 65, or 71, 72 and 73. Small ones
    // like 7 drift through a block, so a piece starts at varying fill levels.
    const uint32_t kPieces[] = {1, 7, 63, 64, 65, 71, 72, 73, 103, 127, 128, 129, 137, 145, 999};

    for (const Algorithm &t_algorithm : kAlgorithms)
    {
        // Odd offsets feed the SHA-3 append unaligned whole blocks.
        for (uint32_t t_offset : {0u, 1u, 3u})
        {
            const uint8_t *t_bytes = Bytes(t_message) + t_offset;
            // The run still ends at the last byte of the message: offset 3 leaves 997 bytes. Each
            // offset is therefore a different message and needs its own one-piece digest to
            // compare with.
            uint32_t t_length = uint32_t(t_message.size()) - t_offset;
            std::string t_whole = t_algorithm.run(t_bytes, t_length, 0, t_algorithm.size);
            for (uint32_t t_piece : kPieces)
                EXPECT_EQ(t_algorithm.run(t_bytes, t_length, t_piece, t_algorithm.size), t_whole)
                    << t_algorithm.name << " in pieces of " << t_piece << " from offset " << t_offset;
        }
    }
}

// Padding places the length in the same block or spills into the next.
TEST(Digest, LengthsAroundThePaddingBoundary)
{
    // Runs of "a" one byte either side of the room left for the length.
    struct Case
    {
        const char *algorithm;
        size_t count;
        const char *digest;
    };
    // With 64-byte blocks, 55 bytes plus one padding byte and an 8-byte length make exactly 64,
    // while 56 bytes spill over. With 128-byte blocks the limit is 111, as 111 + 1 + 16 = 128.
    // SHA3-256 stores no length: 135 bytes leave a single byte of its 136-byte rate to hold both
    // ends of the padding, and 136 bytes force a block of padding alone.
    const Case kCases[] = {
        {"md5", 55, "ef1772b6dff9a122358552954ad0df65"},
        {"md5", 56, "3b0c8ac703f828b04c6c197006d17218"},
        {"md5", 64, "014842d480b571495a4a0363793f7367"},
        {"sha-256", 55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"sha-256", 56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"sha-512", 111, "fa9121c7b32b9e01733d034cfc78cbf67f926c7ed83e82200ef86818196921760b4beff48404df811b953828274461673c68d04e297b0eb7b2b4d60fc6b566a2"},
        {"sha-512", 112, "c01d080efd492776a1c43bd23dd99d0a2e626d481e16782e75d54c2503b5dc32bd05f0f1ba33e568b88fd2d970929b719ecbb152f58f130a407c8830604b70ca"},
        {"sha3-256", 135, "8094bb53c44cfb1e67b7c30447f9a1c33696d2463ecc1d9c92538913392843c9"},
        {"sha3-256", 136, "3fc5559f14db8e453a0a3091edbd2bc25e11528d81c66fa570a4efdcc2695ee1"},
    };
    for (const Case &t_case : kCases)
    {
        const Algorithm &t_algorithm = Find(t_case.algorithm);
        std::string t_message(t_case.count, 'a');
        EXPECT_EQ(t_algorithm.run(Bytes(t_message), uint32_t(t_message.size()), 0, t_algorithm.size), t_case.digest)
            << t_case.algorithm << " of " << t_case.count;
    }
}

TEST(Digest, MD5PeekLeavesTheRunningDigest)
{
    TQMD5Context t_context;
    TQMD5Init(t_context);
    TQMD5Append(t_context, Bytes("ab"), 2);

    uint8_t t_peek[16];
    // Has to yield the digest of "ab" as if the message ended here, without leaving its padding in
    // the context. The final digest would otherwise differ from that of "abc".
    TQMD5Peek(t_context, t_peek);
    EXPECT_EQ(Hex(t_peek, 16), "187ef4436122d1cc2f40dc2b92f0eba0");

    TQMD5Append(t_context, Bytes("c"), 1);
    uint8_t t_final[16];
    TQMD5Finish(t_context, t_final);
    EXPECT_EQ(Hex(t_final, 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Digest, MD5ComputeInOneCall)
{
    uint8_t t_digest[16];
    // Uses the 56-byte message, so the one-call form has to handle padding that spills into a
    // second block.
    TQMD5Compute(Bytes(kMessage448), uint32_t(kMessage448.size()), t_digest);
    EXPECT_EQ(Hex(t_digest, 16), "8215ef0796a20bcaaae116d3876c664a");
}

TEST(Digest, CopiedContextForksTheComputation)
{
    TQSHA256Context t_context;
    TQSHA256Init(t_context);
    TQSHA256Append(t_context, Bytes("ab"), 2);
    // A plain assignment must be enough to fork. Two bytes do not fill a block, so the copy has to
    // carry the pending input along with the hash state.
    TQSHA256Context t_fork = t_context;
    TQSHA256Append(t_context, Bytes("c"), 1);
    // Appended after the original took its "c". If the two contexts shared a buffer, the digests
    // of "abc" and "abcd" could not both come out right.
    TQSHA256Append(t_fork, Bytes("cd"), 2);

    uint8_t t_abc[32], t_abcd[32];
    TQSHA256Finish(t_context, t_abc);
    TQSHA256Finish(t_fork, t_abcd);
    EXPECT_EQ(Hex(t_abc, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(t_abcd, 32), "88d4266fd4e6338d13b845fcf289579d209c897823b9217da3e161936f031589");
}

TEST(Digest, FinishedSHA3IgnoresAppendsAndRepeatsItsDigest)
{
    TQSHA3Context t_context;
    TQSHA3Init256(t_context);
    TQSHA3Append(t_context, Bytes("abc"), 3);
    uint8_t t_first[32], t_second[32];
    TQSHA3Finish(t_context, t_first);
    // A negative fill marks the context as finished. The append and second finish below must leave
    // the digest unchanged in that state.
    EXPECT_LT(t_context.fill, 0);

    TQSHA3Append(t_context, Bytes("more"), 4);
    TQSHA3Finish(t_context, t_second);
    EXPECT_EQ(Hex(t_first, 32), "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
    EXPECT_EQ(Hex(t_second, 32), Hex(t_first, 32));
}

TEST(Digest, DataDigestsHaveTheDigestSize)
{
    TQDataRef t_empty = MakeData("");
    TQDataRef t_abc = MakeData("abc");
    for (const Algorithm &t_algorithm : kAlgorithms)
    {
        for (TQDataRef t_data : {t_empty, t_abc})
        {
            TQDataRef t_digest = t_algorithm.digest(t_data);
            // Fatal, because the lines below read from the digest.
            ASSERT_NE(t_digest, nullptr) << t_algorithm.name;
            EXPECT_FALSE(TQDataIsMutable(t_digest));
            // Compares the data function with the incremental one for the same bytes, including
            // data of length zero.
            EXPECT_EQ(DataHex(t_digest), t_algorithm.run(TQDataGetBytePtr(t_data), TQDataGetLength(t_data), 0, t_algorithm.size))
                << t_algorithm.name;
            TQValueRelease(t_digest);
        }
    }
    TQValueRelease(t_empty);
    TQValueRelease(t_abc);
}

TEST(Digest, TableRowsInOrder)
{
    // Fatal, since the loop indexes both tables with the length of one.
    ASSERT_EQ(std::size(kTQDigestTable), std::size(kAlgorithms));
    for (size_t i = 0; i < std::size(kAlgorithms); i++)
    {
        EXPECT_STREQ(kTQDigestTable[i].name, kAlgorithms[i].name);
        // Compares function addresses, so a row must name the very same function, not just one
        // that gives an equal digest.
        EXPECT_EQ(kTQDigestTable[i].digest, kAlgorithms[i].digest) << kAlgorithms[i].name;
    }
}

TEST(Digest, ByNameIsCaselessButOtherwiseExact)
{
    struct Case
    {
        const char *name;
        const char *digest;  // null: no digest
    };
    // The hits vary only in letter case. The misses drop the hyphen, cut the name short, add a
    // space at either end or leave it empty, so neither prefix matching nor trimming would pass.
    const Case kCases[] = {
        {"sha-256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"SHA-256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"Sha3-224", "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
        {"MD5", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha-1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha256", nullptr},
        {"sha1", nullptr},
        {"sha-2", nullptr},
        {" sha-256", nullptr},
        {"sha-256 ", nullptr},
        {"", nullptr},
    };
    TQDataRef t_abc = MakeData("abc");
    for (const Case &t_case : kCases)
    {
        TQNameRef t_name = MakeName(t_case.name);
        // Starts as null so that the check after a failed lookup can tell that no digest was
        // stored.
        TQDataRef t_digest = nullptr;
        bool t_found = TQDigestCreateWithAlgorithmName(t_abc, t_name, t_digest);
        EXPECT_EQ(t_found, t_case.digest != nullptr) << '"' << t_case.name << '"';
        if (t_found)
        {
            EXPECT_EQ(DataHex(t_digest), t_case.digest) << t_case.name;
            TQValueRelease(t_digest);
        }
        else
            EXPECT_EQ(t_digest, nullptr);
        TQValueRelease(t_name);
    }
    TQValueRelease(t_abc);
}

} // namespace
