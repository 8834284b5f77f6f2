/*
 * Runs the stream functions against bytes laid out by hand, against memory streams, and against
 * small stream kinds built here from callback tables. The byte helpers put an input together,
 * MakeInput or MakeUnvouched turns it into a stream, and the test compares what a reader returns
 * and where it stops. Output travels the other way: typed writes go to a memory output stream and
 * come back as a vector through Finish. Value readers of different types are wrapped by
 * ValueReader into one function type, so that a single loop can feed them oversized counts or
 * cut-off input. Streams and values are reference counted, and the tests release by hand what they
 * create or read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "allocation-probe.h"
#include "foundation/foundation.h"
#include "test-support.h"

#include <functional>

// Test hook of the memory output stream.
uint32_t TQMemoryOutputStreamTestGetCapacity(TQStreamRef stream);

namespace
{
using tq_test::Describe;
using tq_test::ToStd;

using Bytes = std::vector<uint8_t>;

// Byte texts for the tagged format, built by hand so that the readers are
// checked against the layout and not against a writer of the same code.
Bytes BigEndian32(uint32_t value)
{
    // Each conversion to uint8_t keeps the low eight bits, so 258 gives 00 00 01 02. Negative
    // numbers are cast to uint32_t by the caller first: -5 arrives as 0xFFFFFFFB.
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

// Joins the parts in order. An empty part adds nothing, so a row without a prefix can use the same
// call. A braced number is a part of one byte: Cat({{4}, Text("xy")}) gives 04 00 00 00 02 78 79.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes t_bytes;
    for (const Bytes &t_part : parts)
        t_bytes.insert(t_bytes.end(), t_part.begin(), t_part.end());
    return t_bytes;
}

// A string as the readers expect it: a four-byte big-endian length, then the characters without
// the terminating zero. The length comes from strlen, so a text with a zero inside would end
// there.
Bytes Text(const char *text)
{
    size_t t_length = strlen(text);
    return Cat({BigEndian32(uint32_t(t_length)), Bytes(text, text + t_length)});
}

// EXPECT is used because the ASSERT macros return without a value and do not compile in a function
// that returns one. The caller releases the stream.
TQStreamRef MakeInput(const Bytes &bytes)
{
    TQStreamRef t_stream = nullptr;
    EXPECT_TRUE(TQMemoryInputStreamCreate(bytes.data(), uindex_t(bytes.size()), t_stream));
    return t_stream;
}

// Takes the written block out of the stream, copies it and frees it, since the block belongs to
// the caller once it is handed over. The stream itself stays alive, to be released or written to
// again by the caller.
Bytes Finish(TQStreamRef stream)
{
    void *t_block = nullptr;
    uindex_t t_size = 0;
    EXPECT_TRUE(TQMemoryOutputStreamFinish(stream, t_block, t_size));
    // When nothing was written the block is null and the size 0. Adding zero to a null pointer is
    // valid in C++, so this case gives an empty vector without a branch.
    const uint8_t *t_bytes = static_cast<const uint8_t *>(t_block);
    Bytes t_result(t_bytes, t_bytes + t_size);
    TQMemoryDeallocate(t_block);
    return t_result;
}

// The position starts as all ones, which no test expects, so a tell that reports success without
// storing anything shows up in the caller's comparison.
uint64_t Tell(TQStreamRef stream)
{
    uint64_t t_position = ~uint64_t(0);
    EXPECT_TRUE(TQStreamTell(stream, t_position));
    return t_position;
}

using StreamTest = tq_test::NoPendingErrorTest;

// Each typed write gives the listed big-endian bytes, and the matching read
// gives the value back.
TEST_F(StreamTest, TypedWritesAndReadsRoundTrip)
{
    // Lambdas without captures convert to plain function pointers, so each row can carry its own
    // typed write and read. The variables in read_back start at 0, which is no row's expected
    // value, so a read that succeeds without storing is noticed.
    struct Row
    {
        const char *label;
        bool (*write)(TQStreamRef);
        bool (*read_back)(TQStreamRef);  // reads and compares
        // Signed numbers are in two's complement: -300 is 65536 - 300 = 65236 = 0xFED4, hence FE
        // D4. Doubles are their IEEE 754 bits, highest byte first: -2.5 is -1.25 times 2, so sign
        // and exponent make C00, the fraction starts with 4, and the bytes are C0 04 and six
        // zeros.
        Bytes bytes;
    } const t_rows[] = {
        {"uint8", [](TQStreamRef s) { return TQStreamWriteUInt8(s, 0xFE); },
         [](TQStreamRef s) { uint8_t v = 0; return TQStreamReadUInt8(s, v) && v == 0xFE; }, {0xFE}},
        {"int8", [](TQStreamRef s) { return TQStreamWriteInt8(s, -2); },
         [](TQStreamRef s) { int8_t v = 0; return TQStreamReadInt8(s, v) && v == -2; }, {0xFE}},
        {"uint16", [](TQStreamRef s) { return TQStreamWriteUInt16(s, 0xABCD); },
         [](TQStreamRef s) { uint16_t v = 0; return TQStreamReadUInt16(s, v) && v == 0xABCD; }, {0xAB, 0xCD}},
        {"int16", [](TQStreamRef s) { return TQStreamWriteInt16(s, -300); },
         [](TQStreamRef s) { int16_t v = 0; return TQStreamReadInt16(s, v) && v == -300; }, {0xFE, 0xD4}},
        {"uint32", [](TQStreamRef s) { return TQStreamWriteUInt32(s, 258); },
         [](TQStreamRef s) { uint32_t v = 0; return TQStreamReadUInt32(s, v) && v == 258; }, {0, 0, 1, 2}},
        {"int32", [](TQStreamRef s) { return TQStreamWriteInt32(s, 258); },
         [](TQStreamRef s) { int32_t v = 0; return TQStreamReadInt32(s, v) && v == 258; }, {0, 0, 1, 2}},
        {"int32 negative", [](TQStreamRef s) { return TQStreamWriteInt32(s, -2); },
         [](TQStreamRef s) { int32_t v = 0; return TQStreamReadInt32(s, v) && v == -2; }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"uint64", [](TQStreamRef s) { return TQStreamWriteUInt64(s, 0x0102030405060708ull); },
         [](TQStreamRef s) { uint64_t v = 0; return TQStreamReadUInt64(s, v) && v == 0x0102030405060708ull; },
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"int64", [](TQStreamRef s) { return TQStreamWriteInt64(s, 258); },
         [](TQStreamRef s) { int64_t v = 0; return TQStreamReadInt64(s, v) && v == 258; }, {0, 0, 0, 0, 0, 0, 1, 2}},
        {"int64 negative", [](TQStreamRef s) { return TQStreamWriteInt64(s, INT64_MIN); },
         [](TQStreamRef s) { int64_t v = 0; return TQStreamReadInt64(s, v) && v == INT64_MIN; },
         {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"double", [](TQStreamRef s) { return TQStreamWriteDouble(s, 1.0); },
         [](TQStreamRef s) { double v = 0; return TQStreamReadDouble(s, v) && v == 1.0; },
         {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"double negative", [](TQStreamRef s) { return TQStreamWriteDouble(s, -2.5); },
         [](TQStreamRef s) { double v = 0; return TQStreamReadDouble(s, v) && v == -2.5; },
         {0xC0, 0x04, 0, 0, 0, 0, 0, 0}},
    };

    // All rows through one stream, to check that they follow one another.
    TQStreamRef t_output = nullptr;
    ASSERT_TRUE(TQMemoryOutputStreamCreate(t_output));
    Bytes t_all;
    // Each row is written twice: alone to a fresh stream, which pins its own bytes, and to the
    // shared stream, where t_all collects what the whole must be. A failure of the second kind
    // only would point to state carried from one write to the next.
    for (const Row &t_row : t_rows)
    {
        TQStreamRef t_single = nullptr;
        ASSERT_TRUE(TQMemoryOutputStreamCreate(t_single));
        ASSERT_TRUE(t_row.write(t_single)) << t_row.label;
        EXPECT_EQ(Finish(t_single), t_row.bytes) << t_row.label;
        TQValueRelease(t_single);

        ASSERT_TRUE(t_row.write(t_output)) << t_row.label;
        t_all.insert(t_all.end(), t_row.bytes.begin(), t_row.bytes.end());
    }
    Bytes t_written = Finish(t_output);
    EXPECT_EQ(t_written, t_all);
    TQValueRelease(t_output);

    // The bytes hold no tags or lengths, so the reads must come in the order of the writes. A read
    // that took one byte too many or too few would spoil the rows after it.
    TQStreamRef t_input = MakeInput(t_written);
    for (const Row &t_row : t_rows)
        EXPECT_TRUE(t_row.read_back(t_input)) << t_row.label;
    bool t_finished = false;
    // The rows add up to 58 bytes; being finished here shows that the reads together took exactly
    // as many as the writes gave.
    ASSERT_TRUE(TQStreamIsFinished(t_input, t_finished));
    EXPECT_TRUE(t_finished);
    TQValueRelease(t_input);
}

// A read that does not fit fails, moves nothing and leaves the variable alone.
TEST_F(StreamTest, ReadingPastTheEnd)
{
    const Bytes t_bytes = {0, 0, 1, 2};
    TQStreamRef t_stream = MakeInput(t_bytes);
    uint8_t t_buffer[5] = {};
    // Five bytes are asked of a stream that holds four. The request is refused as a whole, not
    // answered with the four that are there.
    EXPECT_FALSE(TQStreamRead(t_stream, t_buffer, 5));
    EXPECT_EQ(Tell(t_stream), 0u);
    // The odd start values 99 and 0.5 are the check: a reader that cleared or partly filled its
    // variable before failing would change them.
    uint64_t t_wide = 99;
    EXPECT_FALSE(TQStreamReadUInt64(t_stream, t_wide));
    EXPECT_EQ(t_wide, 99u);
    double t_real = 0.5;
    EXPECT_FALSE(TQStreamReadDouble(t_stream, t_real));
    EXPECT_EQ(t_real, 0.5);

    uint32_t t_value = 0;
    // All four bytes are still there for this read, 00 00 01 02 = 258, so the three failed reads
    // before it took nothing.
    ASSERT_TRUE(TQStreamReadUInt32(t_stream, t_value));
    EXPECT_EQ(t_value, 258u);
    EXPECT_FALSE(TQStreamReadUInt8(t_stream, t_buffer[0]));
    // At the end a read of zero bytes still succeeds while one of a single byte fails: what counts
    // is whether the request fits in what remains.
    EXPECT_TRUE(TQStreamRead(t_stream, t_buffer, 0));
    TQValueRelease(t_stream);
}

TEST_F(StreamTest, MarkResetSkipSeekAndTell)
{
    // Each byte is its own index plus 10, so a value that was read tells the position it came
    // from.
    const Bytes t_bytes = {10, 11, 12, 13, 14, 15};
    TQStreamRef t_stream = MakeInput(t_bytes);
    EXPECT_TRUE(TQStreamIsReadable(t_stream));
    EXPECT_TRUE(TQStreamIsMarkable(t_stream));
    EXPECT_TRUE(TQStreamIsSeekable(t_stream));
    EXPECT_FALSE(TQStreamIsWritable(t_stream));

    uint8_t t_byte = 0;
    ASSERT_TRUE(TQStreamSkip(t_stream, 2));
    EXPECT_EQ(Tell(t_stream), 2u);
    ASSERT_TRUE(TQStreamMark(t_stream, 1));  // the limit is not enforced
    ASSERT_TRUE(TQStreamReadUInt8(t_stream, t_byte));
    EXPECT_EQ(t_byte, 12);
    ASSERT_TRUE(TQStreamSkip(t_stream, 2));
    ASSERT_TRUE(TQStreamReadUInt8(t_stream, t_byte));
    EXPECT_EQ(t_byte, 15);
    // The mark was set at 2 with a limit of 1, and four bytes have gone by since, two read and two
    // skipped, taking the position to 6. The reset still returns to 2.
    ASSERT_TRUE(TQStreamReset(t_stream));
    EXPECT_EQ(Tell(t_stream), 2u);
    ASSERT_TRUE(TQStreamReadUInt8(t_stream, t_byte));
    EXPECT_EQ(t_byte, 12);

    uindex_t t_available = 0;
    // A skip that does not fit is refused and not shortened to the end, so the position stays at
    // 3.
    EXPECT_FALSE(TQStreamSkip(t_stream, 4));  // 3 remain
    EXPECT_EQ(Tell(t_stream), 3u);
    ASSERT_TRUE(TQStreamGetAvailableForRead(t_stream, t_available));
    EXPECT_EQ(t_available, 3u);

    ASSERT_TRUE(TQStreamSeek(t_stream, 1));
    ASSERT_TRUE(TQStreamReadUInt8(t_stream, t_byte));
    EXPECT_EQ(t_byte, 11);
    // An offset that needs more than 32 bits is refused and the position stays at 2, just after
    // the byte read above. Cut to 32 bits the offset would have been 0, and the seek would have
    // seemed to work.
    EXPECT_FALSE(TQStreamSeek(t_stream, uint64_t(1) << 32));
    EXPECT_EQ(Tell(t_stream), 2u);

    // Beyond the end: nothing left to read, and finished.
    ASSERT_TRUE(TQStreamSeek(t_stream, 100));
    // The position is 100 in a stream of six bytes. The remainder must come out as 0; a plain
    // unsigned 6 - 100 would wrap to a huge count.
    ASSERT_TRUE(TQStreamGetAvailableForRead(t_stream, t_available));
    EXPECT_EQ(t_available, 0u);
    bool t_finished = false;
    ASSERT_TRUE(TQStreamIsFinished(t_stream, t_finished));
    EXPECT_TRUE(t_finished);
    EXPECT_FALSE(TQStreamReadUInt8(t_stream, t_byte));
    // This asks only that the two skips do not both succeed. Whether a skip of zero succeeds
    // beyond the end is left open.
    EXPECT_FALSE(TQStreamSkip(t_stream, 0) && TQStreamSkip(t_stream, 1));
    TQValueRelease(t_stream);
}

// A kind that seeks but does not skip, counting what it is asked.
struct SeekOnlyState
{
    uint64_t position;
    // Number of seek calls, which tells a skip done in one seek from one done in several.
    uint32_t seeks;
};

bool SeekOnlyTell(TQStreamRef stream, uint64_t &r_position)
{
    r_position = static_cast<SeekOnlyState *>(TQStreamGetState(stream))->position;
    return true;
}

// Takes any position without a bound, so that the test sees exactly the sum that the skip worked
// out.
bool SeekOnlySeek(TQStreamRef stream, uint64_t position)
{
    SeekOnlyState *t_state = static_cast<SeekOnlyState *>(TQStreamGetState(stream));
    t_state->position = position;
    t_state->seeks++;
    return true;
}

// Kept outside the stream's state because that state is gone once the stream is destroyed. The
// test that uses it sets it to 0 first, as the count would otherwise carry over when tests are
// repeated in one process.
uint32_t s_destroyed = 0;

void CountingDestroy(TQStreamRef)
{
    s_destroyed++;
}

// The entries go by position: destroy is the first, tell and seek are the last two. The skip entry
// is among the nulls, which is what makes TQStreamSkip work through tell and seek.
const TQStreamCallbacks kSeekOnlyCallbacks = {
    CountingDestroy, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,         nullptr, nullptr, SeekOnlyTell, SeekOnlySeek,
};

// A kind with every entry null, destroy included, so even its release has to manage without a
// callback.
const TQStreamCallbacks kNothingCallbacks = {};

TEST_F(StreamTest, SkipFallsBackToSeeking)
{
    s_destroyed = 0;
    TQStreamRef t_stream = nullptr;
    ASSERT_TRUE(TQStreamCreate(&kSeekOnlyCallbacks, sizeof(SeekOnlyState), t_stream));
    EXPECT_EQ(TQStreamGetCallbacks(t_stream), &kSeekOnlyCallbacks);
    // The state is used through a cast to a struct that holds a uint64_t, so the memory behind it
    // must be aligned for one.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(TQStreamGetState(t_stream)) % alignof(uint64_t), 0u);
    SeekOnlyState *t_state = static_cast<SeekOnlyState *>(TQStreamGetState(t_stream));
    EXPECT_EQ(t_state->position, 0u);  // state starts zero-filled
    // Sixteen below 2^32, so that the skip of 32 crosses the 32-bit limit.
    t_state->position = 0xFFFFFFF0u;

    // The sum is taken in 64 bits.
    ASSERT_TRUE(TQStreamSkip(t_stream, 0x20));
    // 0xFFFFFFF0 + 0x20 is 0x100000010. A sum in 32 bits would have dropped the top digit and
    // sought to 0x10.
    EXPECT_EQ(t_state->position, 0x100000010ull);
    EXPECT_EQ(t_state->seeks, 1u);

    // The state must not be touched after this release, which drops the last reference; only the
    // outside counter can still be read.
    TQValueRelease(t_stream);
    EXPECT_EQ(s_destroyed, 1u);
}

// Operations a kind lacks fail without an error.
TEST_F(StreamTest, UnsupportedOperationsFailQuietly)
{
    TQStreamRef t_nothing = nullptr;
    ASSERT_TRUE(TQStreamCreate(&kNothingCallbacks, 0, t_nothing));
    TQStreamRef t_output = nullptr;
    ASSERT_TRUE(TQMemoryOutputStreamCreate(t_output));
    const Bytes t_bytes = {1, 2};
    TQStreamRef t_input = MakeInput(t_bytes);

    uint8_t t_buffer[2] = {};
    uindex_t t_count = 0;
    uint64_t t_position = 0;
    bool t_finished = false;
    // An output stream behaves on the reading side just like a kind without operations. The loop
    // below does the same for an input stream on the writing side.
    for (TQStreamRef t_stream : {t_nothing, t_output})
    {
        EXPECT_FALSE(TQStreamIsReadable(t_stream));
        EXPECT_FALSE(TQStreamIsMarkable(t_stream));
        EXPECT_FALSE(TQStreamIsSeekable(t_stream));
        EXPECT_FALSE(TQStreamGetAvailableForRead(t_stream, t_count));
        EXPECT_FALSE(TQStreamRead(t_stream, t_buffer, 1));
        EXPECT_FALSE(TQStreamSkip(t_stream, 1));
        EXPECT_FALSE(TQStreamMark(t_stream, 0));
        EXPECT_FALSE(TQStreamReset(t_stream));
        EXPECT_FALSE(TQStreamTell(t_stream, t_position));
        EXPECT_FALSE(TQStreamSeek(t_stream, 0));
        EXPECT_FALSE(TQStreamReadUInt16(t_stream, *reinterpret_cast<uint16_t *>(t_buffer)));
    }
    for (TQStreamRef t_stream : {t_nothing, t_input})
    {
        EXPECT_FALSE(TQStreamIsWritable(t_stream));
        EXPECT_FALSE(TQStreamGetAvailableForWrite(t_stream, t_count));
        EXPECT_FALSE(TQStreamWrite(t_stream, t_buffer, 1));
        EXPECT_FALSE(TQStreamWriteUInt32(t_stream, 1));
    }
    // Without an operation to ask, the question itself fails. An output stream does answer it, and
    // says that it is not finished.
    EXPECT_FALSE(TQStreamIsFinished(t_nothing, t_finished));
    ASSERT_TRUE(TQStreamIsFinished(t_output, t_finished));
    EXPECT_FALSE(t_finished);
    ASSERT_TRUE(TQStreamGetAvailableForWrite(t_output, t_count));
    // The stream grows on demand, so its room is given as the largest 32-bit count and not as the
    // free part of its current block, which is still empty.
    EXPECT_EQ(t_count, 0xFFFFFFFFu);

    // Only a memory output stream can be finished.
    void *t_block = nullptr;
    EXPECT_FALSE(TQMemoryOutputStreamFinish(t_input, t_block, t_count));

    for (TQStreamRef t_stream : {t_nothing, t_output, t_input})
        TQValueRelease(t_stream);
}

TEST_F(StreamTest, MemoryOutputGrowsInWholeSteps)
{
    std::vector<uint8_t> t_fill(131072, 0x5A);
    struct Row
    {
        const char *label;
        std::vector<uindex_t> writes;
        // Capacity moves only when a write does not fit, and then to the next multiple of 65536
        // strictly above the new size. So 1 + 65535 bytes stay within 65536, because the second
        // write just fits, while one write of 65536 into an empty stream gives 131072.
        uint32_t capacity;
    } const t_rows[] = {
        {"nothing", {}, 0},
        {"one byte", {1}, 65536},
        {"fills the step", {1, 65535}, 65536},
        {"one step more", {1, 65536}, 131072},
        {"exact step", {65536}, 131072},
    };
    for (const Row &t_row : t_rows)
    {
        TQStreamRef t_stream = nullptr;
        ASSERT_TRUE(TQMemoryOutputStreamCreate(t_stream));
        uindex_t t_total = 0;
        for (uindex_t t_count : t_row.writes)
        {
            ASSERT_TRUE(TQStreamWrite(t_stream, t_fill.data(), t_count)) << t_row.label;
            t_total += t_count;
        }
        EXPECT_EQ(TQMemoryOutputStreamTestGetCapacity(t_stream), t_row.capacity) << t_row.label;

        // Both variables start with wrong values, so the row that writes nothing proves that
        // finishing stores a null block and a size of 0, and does not merely leave them.
        void *t_block = reinterpret_cast<void *>(1);
        uindex_t t_size = 1;
        ASSERT_TRUE(TQMemoryOutputStreamFinish(t_stream, t_block, t_size));
        EXPECT_EQ(t_size, t_total) << t_row.label;
        EXPECT_EQ(t_block == nullptr, t_total == 0) << t_row.label;
        // With nothing written the block is null, and null must not be passed to memcmp even for a
        // length of zero.
        if (t_total != 0)
        {
            EXPECT_EQ(memcmp(t_block, t_fill.data(), t_total), 0) << t_row.label;
        }
        TQMemoryDeallocate(t_block);

        // Finishing leaves the stream empty and usable.
        EXPECT_EQ(TQMemoryOutputStreamTestGetCapacity(t_stream), 0u);
        EXPECT_EQ(Finish(t_stream), Bytes{});
        ASSERT_TRUE(TQStreamWriteUInt8(t_stream, 7));
        EXPECT_EQ(Finish(t_stream), Bytes{7});
        TQValueRelease(t_stream);
    }
}

TEST_F(StreamTest, TaggedValueReads)
{
    // The first byte is the tag: 0 null, 1 true, 2 false, 3 integer, 4 string, 5 name, 6 set. It
    // is a different code from those of the plain boolean and number readers, where 0 means false
    // or an integer.
    struct Row
    {
        const char *label;
        // A set is a big-endian count of 32-bit limbs, but each limb has its lowest byte first. 03
        // 00 00 80 sets bits 0, 1 and 31, and the 01 that starts the second limb is member 32.
        Bytes bytes;
        const char *description;  // null: the read fails
        TQValueRef identity;      // when set, the very value expected
    } const t_rows[] = {
        {"null", {0}, "<null>", kTQNull},
        {"true", {1}, "true", kTQTrue},
        {"false", {2}, "false", kTQFalse},
        {"integer", Cat({{3}, BigEndian32(uint32_t(-5))}), "-5", nullptr},
        {"string", Cat({{4}, Text("caf\xE9")}), "\"caf\xE9\"", nullptr},
        {"empty string", Cat({{4}, BigEndian32(0)}), "\"\"", kTQEmptyString},
        {"name", Cat({{5}, Text("Key")}), "Key", nullptr},
        {"empty set", Cat({{6}, BigEndian32(0)}), "{}", kTQEmptySet},
        {"set", Cat({{6}, BigEndian32(2), {0x03, 0, 0, 0x80}, {0x01, 0, 0, 0}}), "{0,1,31,32}", nullptr},
        {"unknown tag", {7}, nullptr, nullptr},
        {"no tag", {}, nullptr, nullptr},
        {"short integer", {3, 0, 0}, nullptr, nullptr},
        {"short string", Cat({{4}, BigEndian32(5), {'a'}}), nullptr, nullptr},
        {"short set", Cat({{6}, BigEndian32(1), {1, 0}}), nullptr, nullptr},
    };
    for (const Row &t_row : t_rows)
    {
        TQStreamRef t_stream = MakeInput(t_row.bytes);
        TQValueRef t_value = nullptr;
        bool t_read = TQStreamReadValue(t_stream, t_value);
        // The value may be looked at only when the read succeeded; on failure there is nothing to
        // describe or release.
        EXPECT_EQ(t_read, t_row.description != nullptr) << t_row.label;
        if (t_read)
        {
            EXPECT_EQ(Describe(t_value), t_row.description) << t_row.label;
            if (t_row.identity != nullptr)
            {
                // Compares pointers: null, the booleans and the empty string and set must come
                // back as the shared constants, not as equal copies.
                EXPECT_EQ(t_value, t_row.identity) << t_row.label;
            }
            TQValueRelease(t_value);
        }
        // Malformed or short input is reported by the return value alone; no error may be left
        // pending for the next call to trip over.
        EXPECT_FALSE(TQErrorIsPending()) << t_row.label;
        TQValueRelease(t_stream);
    }
}

TEST_F(StreamTest, BooleanNumberAndNameReads)
{
    // A plain boolean is one byte, and 9 reading as true shows that 1 is not the only byte that
    // does. A plain number starts with its own kind byte, 0 for a 32-bit integer and 1 for a
    // double. The reads below follow this order, each relying on the one before to stop at the
    // right byte.
    const Bytes t_bytes = Cat({{0, 9},                                         // booleans
                               {0}, BigEndian32(0xFFFFFFFFu),                  // integer -1
                               {1, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18},  // pi
                               Text("Name")});
    TQStreamRef t_stream = MakeInput(t_bytes);
    TQBooleanRef t_boolean = nullptr;
    ASSERT_TRUE(TQStreamReadBoolean(t_stream, t_boolean));
    EXPECT_EQ(t_boolean, kTQFalse);
    TQValueRelease(t_boolean);
    ASSERT_TRUE(TQStreamReadBoolean(t_stream, t_boolean));
    EXPECT_EQ(t_boolean, kTQTrue);
    TQValueRelease(t_boolean);

    TQNumberRef t_number = nullptr;
    ASSERT_TRUE(TQStreamReadNumber(t_stream, t_number));
    EXPECT_TRUE(TQNumberIsInteger(t_number));
    EXPECT_EQ(TQNumberFetchAsInteger(t_number), -1);
    TQValueRelease(t_number);
    ASSERT_TRUE(TQStreamReadNumber(t_stream, t_number));
    EXPECT_TRUE(TQNumberIsReal(t_number));
    // Exact comparison is right here: the eight bytes are the very double that the literal
    // 3.141592653589793 stands for, and nothing is computed on the way.
    EXPECT_EQ(TQNumberFetchAsReal(t_number), 3.141592653589793);
    TQValueRelease(t_number);

    TQNameRef t_name = nullptr;
    ASSERT_TRUE(TQStreamReadName(t_stream, t_name));
    TQNameRef t_expected = tq_test::MakeName("Name");
    // Equal names are one object, so comparing the pointers compares the text. MakeName returns a
    // reference of its own, which is released as well.
    EXPECT_EQ(t_name, t_expected);
    TQValueRelease(t_expected);
    TQValueRelease(t_name);
    TQValueRelease(t_stream);
}

TEST_F(StreamTest, ArrayReads)
{
    struct Row
    {
        const char *label;
        // An array is a big-endian count, then per entry a key with its length and a tagged value.
        // In the two failing rows the first entry is good, so the reader has to give up an array
        // it has already begun.
        Bytes bytes;
        int count;  // -1: the read fails
    } const t_rows[] = {
        {"empty", BigEndian32(0), 0},
        {"keys differing in case", Cat({BigEndian32(2), Text("key"), {3}, BigEndian32(1), Text("KEY"), {1}}), 2},
        {"bad tag", Cat({BigEndian32(2), Text("a"), {0}, Text("b"), {9}}), -1},
        {"truncated", Cat({BigEndian32(2), Text("a"), {0}}), -1},
    };
    for (const Row &t_row : t_rows)
    {
        TQStreamRef t_stream = MakeInput(t_row.bytes);
        TQArrayRef t_array = nullptr;
        bool t_read = TQStreamReadArray(t_stream, t_array);
        EXPECT_EQ(t_read, t_row.count >= 0) << t_row.label;
        if (t_read)
        {
            EXPECT_EQ(int(TQArrayGetCount(t_array)), t_row.count) << t_row.label;
            EXPECT_FALSE(TQArrayIsMutable(t_array)) << t_row.label;
            if (t_row.count == 0)
            {
                // An empty array comes back as the shared constant and not as a new object.
                EXPECT_EQ(t_array, kTQEmptyArray);
            }
            TQValueRelease(t_array);
        }
        TQValueRelease(t_stream);
    }

    // Entries are keyed case-sensitively.
    const Bytes t_bytes = t_rows[1].bytes;
    TQStreamRef t_stream = MakeInput(t_bytes);
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQStreamReadArray(t_stream, t_array));
    TQNameRef t_key = tq_test::MakeName("KEY");
    TQValueRef t_value = nullptr;
    // The key KEY holds true and key holds the integer 1. Had the reader folded case, the two
    // entries would have become one and the count above would be 1.
    ASSERT_TRUE(TQArrayFetchValue(t_array, true, t_key, t_value));
    EXPECT_EQ(t_value, kTQTrue);
    TQValueRelease(t_key);
    TQValueRelease(t_array);
    TQValueRelease(t_stream);
}

// Streams are unique custom values: equal only to themselves, copied by
// reference, without a description.
TEST_F(StreamTest, StreamsAsValues)
{
    EXPECT_TRUE(TQTypeInfoIsNamed(kTQStreamTypeInfo));
    EXPECT_EQ(TQStreamTypeInfo(), kTQStreamTypeInfo);
    EXPECT_EQ(ToStd(TQNameGetString(TQNamedTypeInfoGetName(kTQStreamTypeInfo))), "kestrix.lang.Stream");

    const Bytes t_bytes = {1};
    TQStreamRef t_stream = MakeInput(t_bytes);
    // A second stream over the same bytes. Equality by content would call the two equal, equality
    // by identity must not.
    TQStreamRef t_twin = MakeInput(t_bytes);
    EXPECT_EQ(TQValueGetTypeCode(t_stream), kTQValueTypeCodeCustom);
    EXPECT_EQ(TQValueGetTypeInfo(t_stream), kTQStreamTypeInfo);
    EXPECT_TRUE(TQValueIsUnique(t_stream));
    EXPECT_TRUE(TQValueIsEqualTo(t_stream, t_stream));
    EXPECT_FALSE(TQValueIsEqualTo(t_stream, t_twin));
    // The hash comes from the address, which agrees with equality by identity: equal streams are
    // the same stream and so hash alike.
    EXPECT_EQ(TQValueHash(t_stream), TQHashPointer(t_stream));

    TQValueRef t_copy = nullptr;
    ASSERT_TRUE(TQValueCopy(t_stream, t_copy));
    // The copy is the same object with one more reference, so the count goes from 1 to 2 and the
    // copy has to be released on its own.
    EXPECT_EQ(t_copy, static_cast<TQValueRef>(t_stream));
    EXPECT_EQ(TQValueGetRetainCount(t_stream), 2u);
    TQValueRelease(t_copy);

    TQStringRef t_description = nullptr;
    EXPECT_FALSE(TQValueCopyDescription(t_stream, t_description));

    TQValueRelease(t_stream);
    TQValueRelease(t_twin);
}

// ---------------------------------------------------------------------------
// Counts from outside bytes

// A readable kind that cannot say how much it has left, as a pipe cannot:
// reads are exact or fail.
struct UnvouchedState
{
    // Borrowed and not copied: the vector behind it must outlive the stream.
    const uint8_t *bytes;
    uindex_t length;
    // Stays at or below length, because a read moves it only after checking what remains. The
    // subtraction in UnvouchedRead relies on that.
    uindex_t position;
};

bool UnvouchedRead(TQStreamRef stream, void *buffer, uindex_t count)
{
    UnvouchedState &t_state = *static_cast<UnvouchedState *>(TQStreamGetState(stream));
    // The request is compared with what remains. Testing position + count against length could
    // wrap round for a huge count and let it through.
    if (t_state.length - t_state.position < count)
        return false;
    // An empty vector may give a null pointer, and memcpy must not be given null even when it
    // copies nothing.
    if (count != 0)
        memcpy(buffer, t_state.bytes + t_state.position, count);
    t_state.position += count;
    return true;
}

// Only the read entry is set. With no entry to report what is available, a reader cannot hold a
// count against the rest of the input beforehand and finds the end only by running into it. No
// destroy entry is needed, as the state owns nothing.
const TQStreamCallbacks kUnvouchedCallbacks = {
    nullptr, nullptr, nullptr, UnvouchedRead, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The stream keeps a pointer into the vector, so the argument must be a variable that lives until
// the stream is released, not a temporary.
TQStreamRef MakeUnvouched(const Bytes &bytes)
{
    TQStreamRef t_stream = nullptr;
    EXPECT_TRUE(TQStreamCreate(&kUnvouchedCallbacks, sizeof(UnvouchedState), t_stream));
    *static_cast<UnvouchedState *>(TQStreamGetState(t_stream)) = {bytes.data(), uindex_t(bytes.size()), 0};
    return t_stream;
}

// Never produced by a reader: one that fails must leave it in place.
template <typename Ref>
Ref Sentinel()
{
    // Only ever compared. It points to no object, so it must be neither read through nor released.
    return reinterpret_cast<Ref>(uintptr_t(0x5E50));
}

// Runs a value read: true when it succeeded; on failure says whether the
// variable was left alone. What it reads it releases.
using Reader = std::function<bool(TQStreamRef, bool &r_untouched)>;

// Ref is deduced from the reader passed in, so ValueReader(TQStreamReadSet) works on a TQSetRef.
// The result has the same type for every reader, which is what lets the tables below mix them.
template <typename Ref>
Reader ValueReader(bool (*read)(TQStreamRef, Ref &))
{
    return [read](TQStreamRef stream, bool &r_untouched) {
        Ref t_value = Sentinel<Ref>();
        bool t_read = read(stream, t_value);
        // The comparison is made before the release, and a value still equal to the sentinel is
        // not released, since it is no real object.
        r_untouched = t_value == Sentinel<Ref>();
        if (t_read && !r_untouched)
            TQValueRelease(t_value);
        return t_read;
    };
}

// Far more than any input here holds; a reader may take a few steps of its
// own, never what a count claims.
constexpr size_t kLargestHonestBlock = size_t(1) << 20;

#ifdef TQ_TEST_ALLOCATION_PROBE
// Tests the probe itself. If it noticed nothing, the block limit in the next test would hold
// whatever the readers did.
TEST_F(StreamTest, AllocationProbeSeesLargeBlocks)
{
    tq_test::AllocationProbe t_probe;
    ASSERT_TRUE(t_probe.sees());
    // Volatile keeps the compiler from dropping a malloc and free whose block is otherwise unused.
    // Its 4 MiB lie well above the 1 MiB limit used below.
    void *volatile t_block = malloc(size_t(4) << 20);
    free(t_block);
    EXPECT_GE(t_probe.largest(), size_t(4) << 20);
}
#endif

TEST_F(StreamTest, CountsBeyondTheInputFailBeforeAllocating)
{
    struct Form
    {
        const char *label;
        Reader read;
        // Leads the reader to the count under test. For the array value that is a count of 1, the
        // key k and tag 4, so the count that follows is the length of a string inside the array.
        Bytes before;  // what comes before the count
    };
    const Form t_forms[] = {
        {"string", ValueReader(TQStreamReadString), {}},
        {"name", ValueReader(TQStreamReadName), {}},
        {"set", ValueReader(TQStreamReadSet), {}},
        {"array", ValueReader(TQStreamReadArray), {}},
        {"array key", ValueReader(TQStreamReadArray), BigEndian32(1)},
        {"array value", ValueReader(TQStreamReadArray), Cat({BigEndian32(1), Text("k"), {4}})},
        {"tagged string", ValueReader(TQStreamReadValue), {4}},
        {"tagged name", ValueReader(TQStreamReadValue), {5}},
        {"tagged set", ValueReader(TQStreamReadValue), {6}},
    };
    // 0x40000001 limbs are 4 bytes more than 32 bits can count.
    const uint32_t t_counts[] = {0xFFFFFFFF, 0x40000001, 0x10000000, 0x4000, 8};
    // Seven bytes after every count: too few for 8 of anything.
    const Bytes t_rest = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};

    // For a set, 0x40000001 limbs of 4 bytes make 0x100000004 bytes, which cut to 32 bits is 4.
    // The seven bytes at hand would cover that, so a size that wrapped would pass the check. A
    // count of 8 sits at the other end, one more than there are bytes.
    for (const Form &t_form : t_forms)
        for (uint32_t t_count : t_counts)
            for (bool t_vouched : {true, false})
            {
                SCOPED_TRACE(testing::Message() << t_form.label << ", count " << t_count
                                                << (t_vouched ? "" : ", stream that cannot say"));
                const Bytes t_input = Cat({t_form.before, BigEndian32(t_count), t_rest});
                TQStreamRef t_stream = t_vouched ? MakeInput(t_input) : MakeUnvouched(t_input);
                tq_test::AllocationProbe t_probe;
                bool t_untouched = false;
                EXPECT_FALSE(t_form.read(t_stream, t_untouched));
                EXPECT_TRUE(t_untouched);
                // For a set of 0x4000 limbs the whole claim is 64 KiB, below this limit. There the
                // failed read and the untouched variable are what is really checked.
                EXPECT_LT(t_probe.largest(), kLargestHonestBlock);
                EXPECT_FALSE(TQErrorIsPending());
                TQValueRelease(t_stream);
            }
}

TEST_F(StreamTest, LongValuesFromAStreamThatCannotSayArriveWhole)
{
    // An odd length is no multiple of any even block size, so a reader that takes the text in such
    // blocks has a short last one to handle.
    const std::string t_long(200001, 'q');
    const Bytes t_string = Cat({{4}, Text(t_long.c_str())});
    Bytes t_set = Cat({{6}, BigEndian32(50000)});
    t_set.resize(t_set.size() + 50000 * 4, 0);
    // The set has 50000 limbs, and this is the top bit of the last: 49999 * 32 + 31 = 1599999.
    t_set.back() = 0x80;  // member 1599999

    TQStreamRef t_stream = MakeUnvouched(t_string);
    TQValueRef t_value = nullptr;
    ASSERT_TRUE(TQStreamReadValue(t_stream, t_value));
    EXPECT_EQ(ToStd(static_cast<TQStringRef>(t_value)), t_long);
    TQValueRelease(t_value);
    TQValueRelease(t_stream);

    t_stream = MakeUnvouched(t_set);
    ASSERT_TRUE(TQStreamReadValue(t_stream, t_value));
    // The only member lies in the very last byte, so a lost tail would lose it. The check of its
    // neighbour shows that the bit has not moved.
    EXPECT_TRUE(TQSetContainsIndex(static_cast<TQSetRef>(t_value), 1599999));
    EXPECT_FALSE(TQSetContainsIndex(static_cast<TQSetRef>(t_value), 1599998));
    TQValueRelease(t_value);
    TQValueRelease(t_stream);
}

TEST_F(StreamTest, EveryCutOfAValueFailsCleanly)
{
    struct Record
    {
        const char *label;
        Reader read;
        Bytes bytes;
    } const t_records[] = {
        {"boolean", ValueReader(TQStreamReadBoolean), {1}},
        {"integer number", ValueReader(TQStreamReadNumber), Cat({{0}, BigEndian32(7)})},
        {"real number", ValueReader(TQStreamReadNumber), {1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"string", ValueReader(TQStreamReadString), Text("abc")},
        {"name", ValueReader(TQStreamReadName), Text("abc")},
        {"set", ValueReader(TQStreamReadSet), Cat({BigEndian32(2), {1, 0, 0, 0, 0, 0, 0, 0x80}})},
        {"tagged integer", ValueReader(TQStreamReadValue), Cat({{3}, BigEndian32(uint32_t(-1))})},
        {"tagged string", ValueReader(TQStreamReadValue), Cat({{4}, Text("xy")})},
        {"tagged name", ValueReader(TQStreamReadValue), Cat({{5}, Text("xy")})},
        {"tagged set", ValueReader(TQStreamReadValue), Cat({{6}, BigEndian32(1), {2, 0, 0, 0}})},
        {"array of every tag", ValueReader(TQStreamReadArray),
         Cat({BigEndian32(7), Text("a"), {0}, Text("b"), {1}, Text("c"), {2}, Text("d"), {3}, BigEndian32(9),
              Text("e"), {4}, Text("s"), Text("f"), {5}, Text("n"), Text("g"), {6}, BigEndian32(1), {1, 0, 0, 0}})},
    };
    for (const Record &t_record : t_records)
    {
        SCOPED_TRACE(t_record.label);
        {
            TQStreamRef t_whole = MakeInput(t_record.bytes);
            bool t_untouched = true;
            EXPECT_TRUE(t_record.read(t_whole, t_untouched));
            // The whole record is read to its last byte. Every shorter prefix is therefore truly
            // incomplete, which is what entitles the loop below to expect a failure at every cut.
            EXPECT_EQ(Tell(t_whole), t_record.bytes.size());
            TQValueRelease(t_whole);
        }
        // Starts with no input at all and stops one byte short of the record; the full length is
        // the case that succeeded above. The seven bytes of the tagged string give the cuts 0 to
        // 6.
        for (size_t t_cut = 0; t_cut < t_record.bytes.size(); t_cut++)
        {
            SCOPED_TRACE(t_cut);
            const Bytes t_part(t_record.bytes.begin(), t_record.bytes.begin() + ptrdiff_t(t_cut));
            // Both kinds are needed because the end is met differently: a memory stream can refuse
            // a count before anything is read, while the other may run dry in the middle of a
            // value, and what was built by then must be given up.
            for (bool t_vouched : {true, false})
            {
                TQStreamRef t_stream = t_vouched ? MakeInput(t_part) : MakeUnvouched(t_part);
                bool t_untouched = false;
                EXPECT_FALSE(t_record.read(t_stream, t_untouched));
                EXPECT_TRUE(t_untouched);
                EXPECT_FALSE(TQErrorIsPending());
                TQValueRelease(t_stream);
            }
        }
    }
}

}  // namespace
