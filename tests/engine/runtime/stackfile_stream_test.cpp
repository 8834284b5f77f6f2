/*
 * Pins the byte layout and the failure behaviour of the stack file stream functions by running
 * them against handles held in memory. Round-trip tests write a value to a MemoryHandle, compare
 * the bytes with a literal, rewind and read it back; others start from hand-built bytes that are
 * short, malformed or claim too much. PipeHandle and OverstatedHandle change only what a handle
 * says about its size and position, so the same bytes can be read with and without a usable bound.
 * The fixture sets the global swap and translation flags before a test, restores them after it,
 * and expects no pending error at the end. For the later tests, Reader closures give unlike read
 * functions one signature, so that a table of forms can be crossed with lengths, cuts and kinds of
 * handle.
 */
#include "engine/runtime/stackfile-stream.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "tests/foundation/allocation-probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Bytes in memory that grow as they are written; reads behave like a mapped
// file (the end flag is set by a short read). Writes can be made to fail
// once a number of bytes has been accepted.
class MemoryHandle : public TQFileHandle
{
public:
    MemoryHandle() = default;
    explicit MemoryHandle(Bytes bytes) : m_bytes(std::move(bytes)) {}

    void close() override {}
    bool isAtEnd() override { return m_at_end; }
    // Succeeds even when it delivers fewer bytes than asked: the shortfall shows only in r_read
    // and the end flag. With three bytes left, a read of three leaves the flag clear and the next
    // read of one sets it, so reaching the last byte is not yet being at the end.
    bool read(void *buffer, uindex_t count, uindex_t &r_read) override
    {
        // The position may lie past the last byte after a seek, and the unsigned subtraction would
        // then wrap to a huge count; such a position has nothing available instead.
        size_t t_available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        size_t t_count = t_available < count ? t_available : count;
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (t_count != 0)
            memcpy(buffer, m_bytes.data() + m_position, t_count);
        m_position += t_count;
        m_at_end = t_count < count;
        r_read = uindex_t(t_count);
        return true;
    }
    bool write(const void *buffer, uindex_t count) override
    {
        // All or nothing: a write that would pass the limit stores no part of its bytes and leaves
        // the position alone, so what bytes() shows afterwards is exactly what earlier writes
        // delivered.
        if (m_bytes.size() + count > m_write_limit)
            return false;
        const uint8_t *t_bytes = static_cast<const uint8_t *>(buffer);
        // Inserts at the position rather than overwriting. The tests write only to fresh handles,
        // where the position is the end and both come to the same. The position must not be past
        // the end here, as there is no valid iterator for it.
        m_bytes.insert(m_bytes.begin() + ptrdiff_t(m_position), t_bytes, t_bytes + count);
        m_position += count;
        return true;
    }
    bool seek(int64_t offset, int32_t origin) override
    {
        // The sign of origin picks the base: positive counts from the start, zero from the current
        // position, negative from the end. So seek(2, 1) goes to byte 2, whatever was read before.
        int64_t t_base = origin > 0 ? 0 : origin == 0 ? int64_t(m_position) : int64_t(m_bytes.size());
        if (t_base + offset < 0)
            return false;
        // Only a target before the start is refused. One past the end is accepted and shows up as
        // a short read later.
        m_position = size_t(t_base + offset);
        m_at_end = false;
        return true;
    }
    bool truncate() override { return false; }
    bool sync() override { return true; }
    bool flush() override { return true; }
    bool putBack(char) override { return false; }
    uint64_t tell() override { return m_position; }
    void *getNativeHandle() override { return m_bytes.data(); }
    uint64_t getSize() override { return m_bytes.size(); }
    // Refuses to hand over the storage, so a caller has to fetch the bytes through read(), where
    // the short and failing reads of these tests take effect.
    bool takeBuffer(void *&, uindex_t &) override { return false; }

    const Bytes &bytes() const { return m_bytes; }
    // Origin 1 means from the start. Going through seek also clears the end flag, which a bare
    // change of the position would leave set.
    void rewind() { seek(0, 1); }
    void limitWrites(size_t limit) { m_write_limit = limit; }

private:
    Bytes m_bytes;
    size_t m_position = 0;
    bool m_at_end = false;
    // SIZE_MAX stands for no limit until limitWrites() is called.
    size_t m_write_limit = SIZE_MAX;
};

// Bytes from a pipe: the handle knows neither its size nor its position, so
// a reader cannot bound a length by them.
class PipeHandle : public MemoryHandle
{
public:
    explicit PipeHandle(Bytes bytes) : MemoryHandle(std::move(bytes)) {}
    // Hides the position from callers only. Reads still advance the inherited m_position, so a
    // test that wants the real offset asks for MemoryHandle::tell() by its qualified name.
    uint64_t tell() override { return UINT64_MAX; }
    uint64_t getSize() override { return 0; }
};

// Claims far more bytes than it holds, as a file cut short behind the
// reader's back would.
class OverstatedHandle : public MemoryHandle
{
public:
    explicit OverstatedHandle(Bytes bytes) : MemoryHandle(std::move(bytes)) {}
    // 64 GiB, more than a 32-bit length can express. A reader that trusted it for a buffer size
    // would ask for a block far out of proportion to the few bytes present.
    uint64_t getSize() override { return uint64_t(1) << 36; }
};

Bytes Text(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes t_all;
    for (const Bytes &t_part : parts)
        t_all.insert(t_all.end(), t_part.begin(), t_part.end());
    return t_all;
}

// Holds one reference and gives it back.
struct Held
{
    // Takes over a reference the caller already owns; it does not add one. A copy would release
    // the same reference a second time, so the tests build each Held in place and do not copy it.
    // Null is allowed and means there is nothing to release, which lets a reader fill the field
    // later.
    TQValueRef value = nullptr;
    ~Held()
    {
        if (value != nullptr)
            TQValueRelease(value);
    }
};

// The swap and translation flags are globals that the stream functions consult, so a test that
// changed them without restoring would alter the results of whichever test ran next. Tests may set
// them freely in their bodies, since TearDown puts back what SetUp found.
class StackfileStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_swap = TQStreamByteSwap;
        m_translate = TQStreamTranslateText;
        // As the engine runs: integers big-endian in files.
        TQStreamByteSwap = true;
        TQStreamTranslateText = false;
        // Drops an error left by earlier code, so that the check in TearDown speaks only of this
        // test.
        TQErrorReset();
    }
    void TearDown() override
    {
        // Applies to each test here: a failure must be reported through the status alone, unless
        // the test body resets the error itself.
        EXPECT_FALSE(TQErrorIsPending());
        TQStreamByteSwap = m_swap;
        TQStreamTranslateText = m_translate;
    }

private:
    bool m_swap = false;
    bool m_translate = false;
};

// ---- Numbers and colours ----

struct NumberCase
{
    const char *name;
    // Writing and reading are closures so that functions for different types fit in one table.
    // read_back returns two answers, the comparison as its result and the stream status through
    // the reference, because a short read needs only the status.
    std::function<uint32_t(TQFileHandle *)> write;
    // Reads the value back and says whether it is the one written.
    std::function<bool(TQFileHandle *, uint32_t &)> read_back;
    Bytes bytes;
};

// T is deduced from the reader and from the expected value, and the two must agree exactly. That
// is why the table casts its literals, as in uint16_t(0xABCD): a plain int would not match a
// reader taking uint16_t. The comparison is on the bits, so a real must come back identical and
// not merely close.
template <typename T>
std::function<bool(TQFileHandle *, uint32_t &)> ReadsBack(uint32_t (*reader)(T &, TQFileHandle *), T expected)
{
    return [reader, expected](TQFileHandle *handle, uint32_t &r_status) {
        T t_value{};
        r_status = reader(t_value, handle);
        return memcmp(&t_value, &expected, sizeof(T)) == 0;
    };
}

// Integers are expected big-endian because SetUp turns swapping on: 0x01020304 becomes 1, 2, 3, 4.
// Reals are not swapped. 1.5 is 0x3FF8000000000000 and is expected with its low byte first, so
// those literals hold on a little-endian host. A colour is three 16-bit integers in the order red,
// green, blue.
TEST_F(StackfileStreamTest, NumbersAndColoursHaveExactBytes)
{
    const TQColor t_color = {0x0102, 0xFFFE, 0x8000};
    const NumberCase t_cases[] = {
        {"uint32 max", [](TQFileHandle *h) { return TQFileHandleWriteUInt32(0xFFFFFFFF, h); },
         ReadsBack(TQFileHandleReadUInt32, uint32_t(0xFFFFFFFF)), {0xFF, 0xFF, 0xFF, 0xFF}},
        {"uint32", [](TQFileHandle *h) { return TQFileHandleWriteUInt32(0x01020304, h); },
         ReadsBack(TQFileHandleReadUInt32, uint32_t(0x01020304)), {1, 2, 3, 4}},
        {"int32 min", [](TQFileHandle *h) { return TQFileHandleWriteInt32(INT32_MIN, h); },
         ReadsBack(TQFileHandleReadInt32, int32_t(INT32_MIN)), {0x80, 0, 0, 0}},
        {"int32 -2", [](TQFileHandle *h) { return TQFileHandleWriteInt32(-2, h); },
         ReadsBack(TQFileHandleReadInt32, int32_t(-2)), {0xFF, 0xFF, 0xFF, 0xFE}},
        {"uint16", [](TQFileHandle *h) { return TQFileHandleWriteUInt16(0xABCD, h); },
         ReadsBack(TQFileHandleReadUInt16, uint16_t(0xABCD)), {0xAB, 0xCD}},
        {"int16 min", [](TQFileHandle *h) { return TQFileHandleWriteInt16(INT16_MIN, h); },
         ReadsBack(TQFileHandleReadInt16, int16_t(INT16_MIN)), {0x80, 0x00}},
        {"uint8", [](TQFileHandle *h) { return TQFileHandleWriteUInt8(0xFE, h); },
         ReadsBack(TQFileHandleReadUInt8, uint8_t(0xFE)), {0xFE}},
        {"int8", [](TQFileHandle *h) { return TQFileHandleWriteInt8(-1, h); },
         ReadsBack(TQFileHandleReadInt8, int8_t(-1)), {0xFF}},
        {"real64 in host order", [](TQFileHandle *h) { return TQFileHandleWriteReal64(1.5, h); },
         ReadsBack(TQFileHandleReadReal64, 1.5), {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"real32 in host order", [](TQFileHandle *h) { return TQFileHandleWriteReal32(1.5f, h); },
         ReadsBack(TQFileHandleReadReal32, 1.5f), {0, 0, 0xC0, 0x3F}},
        {"colour", [t_color](TQFileHandle *h) { return TQFileHandleWriteColor(t_color, h); },
         [t_color](TQFileHandle *h, uint32_t &r_status) {
             TQColor t_read = {};
             r_status = TQFileHandleReadColor(t_read, h);
             return t_read.red == t_color.red && t_read.green == t_color.green && t_read.blue == t_color.blue;
         },
         {0x01, 0x02, 0xFF, 0xFE, 0x80, 0x00}},
    };

    for (const NumberCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_handle;
        ASSERT_EQ(t_case.write(&t_handle), kTQStreamStatusSuccess);
        EXPECT_EQ(t_handle.bytes(), t_case.bytes);

        t_handle.rewind();
        uint32_t t_status = 99;
        EXPECT_TRUE(t_case.read_back(&t_handle, t_status));
        EXPECT_EQ(t_status, kTQStreamStatusSuccess);

        // One byte short of the field is a failure.
        Bytes t_short(t_case.bytes.begin(), t_case.bytes.end() - 1);
        // For the one-byte cases this handle is empty, so end of input at the very first byte is
        // covered too. The comparison result is ignored here, since a failed read has no value to
        // compare.
        MemoryHandle t_short_handle(t_short);
        t_case.read_back(&t_short_handle, t_status);
        EXPECT_EQ(t_status, kTQStreamStatusError);

        // A handle that refuses bytes fails the write.
        MemoryHandle t_refusing;
        t_refusing.limitWrites(0);
        EXPECT_EQ(t_case.write(&t_refusing), kTQStreamStatusError);
    }
}

// The flag is looked up when a function is called, not once per handle. With it off, 0x01020304
// goes out in host order as 4, 3, 2, 1; with it on, 0x0102 then follows as 1, 2 in the same
// stream.
TEST_F(StackfileStreamTest, IntegersFollowTheSwapFlagAtEachCall)
{
    MemoryHandle t_handle;
    TQStreamByteSwap = false;
    ASSERT_EQ(TQFileHandleWriteUInt32(0x01020304, &t_handle), kTQStreamStatusSuccess);
    TQStreamByteSwap = true;
    ASSERT_EQ(TQFileHandleWriteUInt16(0x0102, &t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_handle.bytes(), (Bytes{4, 3, 2, 1, 1, 2}));
}

// Counts up to 0x3FFF take one 16-bit word. Larger ones take two: the first holds the low 15 bits
// with the top bit set, the second the bits above them. For 0x8000 the low 15 bits are zero,
// giving 80 00, and the rest is 1, giving 00 01. For 0x4000 the low bits are 0x4000, giving C0 00,
// and the second word is zero.
TEST_F(StackfileStreamTest, UnicodeCountCodec)
{
    struct Case
    {
        uint32_t count;
        Bytes bytes;
    } const t_cases[] = {
        {0, {0x00, 0x00}},
        {0x3FFF, {0x3F, 0xFF}},
        {0x4000, {0xC0, 0x00, 0x00, 0x00}},
        {0x8000, {0x80, 0x00, 0x00, 0x01}},
        {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.count);
        MemoryHandle t_handle;
        ASSERT_EQ(TQFileHandleWriteUnicodeCount(t_case.count, &t_handle), kTQStreamStatusSuccess);
        EXPECT_EQ(t_handle.bytes(), t_case.bytes);
        t_handle.rewind();
        uint32_t t_count = 0;
        ASSERT_EQ(TQFileHandleReadUnicodeCount(t_count, &t_handle), kTQStreamStatusSuccess);
        EXPECT_EQ(t_count, t_case.count);
    }

    // A one-word count above what writers produce is still accepted alone.
    MemoryHandle t_wide({0x7F, 0xFF, 0x12});
    // Without the top bit, 7F FF is a complete count of 32767, although the writer switches to two
    // words at 0x4000. The byte 0x12 must stay unread, hence position 2.
    uint32_t t_count = 0;
    ASSERT_EQ(TQFileHandleReadUnicodeCount(t_count, &t_wide), kTQStreamStatusSuccess);
    EXPECT_EQ(t_count, 32767u);
    EXPECT_EQ(t_wide.tell(), 2u);

    // A missing second word fails and leaves the count alone.
    MemoryHandle t_cut({0x80, 0x01, 0x00});
    // The top bit of 0x80 promises a second word, of which only one byte is there. The 7 shows
    // that the reader stores its result only after both words have arrived.
    t_count = 7;
    EXPECT_EQ(TQFileHandleReadUnicodeCount(t_count, &t_cut), kTQStreamStatusError);
    EXPECT_EQ(t_count, 7u);
}

// ---- Legacy 8-bit strings ----

TEST_F(StackfileStreamTest, CStringPrefixesSaturateByWidth)
{
    // The prefix counts the terminator as well as the text, so "ab" has prefix 3. With width 1 it
    // cannot exceed 255, which leaves 254 characters and the zero: a string of 300 is cut to that.
    // With width 2 the same string fits, and its prefix is 301, or 01 2D. Null and empty text both
    // become a zero prefix with no terminator after it. The table keeps a pointer into t_long,
    // which therefore has to outlive the loop.
    const std::string t_long(300, 'x');
    struct Case
    {
        const char *name;
        const char *text;
        uint32_t width;
        Bytes bytes;
    } const t_cases[] = {
        {"null", nullptr, 2, {0, 0}},
        {"empty", "", 1, {0}},
        {"short, width 4", "ab", 4, {0, 0, 0, 3, 'a', 'b', 0}},
        {"300 with width 1", t_long.c_str(), 1, Cat({{0xFF}, Bytes(254, 'x'), {0}})},
        {"300 with width 2", t_long.c_str(), 2, Cat({{0x01, 0x2D}, Bytes(300, 'x'), {0}})},
        {"width 3 writes nothing", "ab", 3, {}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_handle;
        ASSERT_EQ(TQFileHandleWriteCString(t_case.text, t_case.width, &t_handle), kTQStreamStatusSuccess);
        EXPECT_EQ(t_handle.bytes(), t_case.bytes);

        t_handle.rewind();
        // A non-null start value proves that the reader stores null itself for a zero prefix or an
        // unsupported width. It must not reach delete[], so a failed read ends the test at the
        // assertion.
        char *t_read = reinterpret_cast<char *>(1);
        ASSERT_EQ(TQFileHandleReadCString(t_case.width, t_read, &t_handle), kTQStreamStatusSuccess);
        std::string t_expected = t_case.text != nullptr ? std::string(t_case.text) : std::string();
        // Mirrors the cut made by the writer at 254 characters; the shorter texts are unaffected
        // by it.
        if (t_case.width == 1)
            t_expected = t_expected.substr(0, 254);
        if (t_expected.empty() || t_case.width == 3)
        {
            EXPECT_EQ(t_read, nullptr);
        }
        else
        {
            EXPECT_EQ(std::string(t_read), t_expected);
        }
        delete[] t_read;
        // The reader must stop exactly behind the record, terminator included, or whatever follows
        // in a file would be read out of step.
        EXPECT_EQ(t_handle.tell(), t_case.bytes.size());
    }
}

// The flag decides whether a zero byte follows the text and is counted. "abc" without it has
// prefix 3, while "de" with it also has prefix 3 but only two characters. Reader and writer must
// be given the same flag, since the bytes do not record it. The reported length leaves the
// terminator out, and an empty span is a bare zero prefix in spite of the flag.
TEST_F(StackfileStreamTest, CharSpansAndByteReadsHonourTheTerminatorFlag)
{
    MemoryHandle t_handle;
    ASSERT_EQ(TQFileHandleWriteCharSpan({"abc", 3}, 1, 0, &t_handle), kTQStreamStatusSuccess);
    ASSERT_EQ(TQFileHandleWriteCharSpan({"de", 2}, 2, 1, &t_handle), kTQStreamStatusSuccess);
    ASSERT_EQ(TQFileHandleWriteCharSpan({"", 0}, 1, 1, &t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_handle.bytes(), (Bytes{3, 'a', 'b', 'c', 0, 3, 'd', 'e', 0, 0}));

    t_handle.rewind();
    char *t_buffer = nullptr;
    uindex_t t_length = 0;
    ASSERT_EQ(TQFileHandleReadCStringBytes(1, false, false, t_buffer, t_length, &t_handle), kTQStreamStatusSuccess);
    // Without a terminator in the record the text is built from pointer and length; the buffer is
    // not assumed to end in a zero.
    EXPECT_EQ(std::string(t_buffer, t_length), "abc");
    delete[] t_buffer;
    ASSERT_EQ(TQFileHandleReadCStringBytes(2, true, false, t_buffer, t_length, &t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_length, 2u);
    EXPECT_STREQ(t_buffer, "de");
    delete[] t_buffer;
    ASSERT_EQ(TQFileHandleReadCStringBytes(1, true, false, t_buffer, t_length, &t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(t_buffer, nullptr);
    EXPECT_EQ(t_length, 0u);
}

// The three inputs stop before the prefix, in the middle of it and in the middle of the text: 00
// 05 promises five bytes and two follow. The pointer stays null, so there is nothing to free after
// a failure.
TEST_F(StackfileStreamTest, LegacyReadsFailOnShortData)
{
    const Bytes t_inputs[] = {{}, {0x00}, {0x00, 0x05, 'a', 'b'}};
    for (const Bytes &t_input : t_inputs)
    {
        MemoryHandle t_handle(t_input);
        char *t_read = nullptr;
        EXPECT_EQ(TQFileHandleReadCString(2, t_read, &t_handle), kTQStreamStatusError);
        EXPECT_EQ(t_read, nullptr);
    }
    MemoryHandle t_skip({0x00, 0x03, 'a', 'b', 0, 'z'});
    // Skipping moves over the prefix and the bytes it counts, 2 + 3 = 5, and leaves 'z' for the
    // next read.
    ASSERT_EQ(TQFileHandleSkipCString(2, &t_skip), kTQStreamStatusSuccess);
    EXPECT_EQ(t_skip.tell(), 5u);
}

// The same record, prefix 2 for one character and its terminator, goes through each legacy reader.
// With the flag set the byte is mapped through the charset table, 0x8A to 228, which is 0xE4. The
// raw reader ignores the flag, so 0x8A comes back as stored.
TEST_F(StackfileStreamTest, TranslationAppliesOnlyToLegacyNativeText)
{
    // Legacy byte 0x8A is native 0xE4.
    const Bytes t_legacy = {2, 0x8A, 0};
    struct Case
    {
        const char *name;
        bool flag;
        std::function<int(TQFileHandle *)> first_byte;
        int expected;
    } const t_cases[] = {
        {"C string, flag set", true, [](TQFileHandle *h) {
             // The byte is widened through uint8_t because plain char may be signed, and 0xE4
             // would then compare as a negative number.
             char *t_text = nullptr;
             EXPECT_EQ(TQFileHandleReadCString(1, t_text, h), kTQStreamStatusSuccess);
             int t_byte = uint8_t(t_text[0]);
             delete[] t_text;
             return t_byte;
         }, 0xE4},
        {"C string, flag clear", false, [](TQFileHandle *h) {
             char *t_text = nullptr;
             EXPECT_EQ(TQFileHandleReadCString(1, t_text, h), kTQStreamStatusSuccess);
             int t_byte = uint8_t(t_text[0]);
             delete[] t_text;
             return t_byte;
         }, 0x8A},
        {"raw C string", true, [](TQFileHandle *h) {
             char *t_text = nullptr;
             EXPECT_EQ(TQFileHandleReadCStringRaw(1, t_text, h), kTQStreamStatusSuccess);
             int t_byte = uint8_t(t_text[0]);
             delete[] t_text;
             return t_byte;
         }, 0x8A},
        {"legacy string", true, [](TQFileHandle *h) {
             TQStringRef t_string = nullptr;
             EXPECT_EQ(TQFileHandleReadString(false, 1, t_string, h), kTQStreamStatusSuccess);
             int t_char = TQStringGetCharAtIndex(t_string, 0);
             TQValueRelease(t_string);
             return t_char;
         }, 0xE4},
        {"legacy name", true, [](TQFileHandle *h) {
             TQNameRef t_name = nullptr;
             EXPECT_EQ(TQFileHandleReadName(false, 1, t_name, h), kTQStreamStatusSuccess);
             int t_char = TQStringGetCharAtIndex(TQNameGetString(t_name), 0);
             TQValueRelease(t_name);
             return t_char;
         }, 0xE4},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TQStreamTranslateText = t_case.flag;
        MemoryHandle t_handle(t_legacy);
        EXPECT_EQ(t_case.first_byte(&t_handle), t_case.expected);
    }

    // The Unicode form is never translated: U+008A stays U+008A.
    TQStreamTranslateText = true;
    // A count of 2 followed by C2 8A, the UTF-8 form of U+008A. Its character value equals a
    // legacy byte that the table does map, so a translation applied by mistake would turn it into
    // 0xE4.
    MemoryHandle t_unicode({0x00, 0x02, 0xC2, 0x8A});
    TQStringRef t_string = nullptr;
    ASSERT_EQ(TQFileHandleReadString(true, 1, t_string, &t_unicode), kTQStreamStatusSuccess);
    EXPECT_EQ(TQStringGetCharAtIndex(t_string, 0), 0x8A);
    TQValueRelease(t_string);
}

TEST_F(StackfileStreamTest, LegacyCharsetTableMembers)
{
    // Samples from both halves of the table. Entries need not map to themselves even below 0x20,
    // as 0x01 gives 138, while 0x20 and 0x7F do. A changed entry would alter the text of files
    // read with translation on.
    const std::pair<int, int> t_members[] = {
        {0x00, 0}, {0x01, 138}, {0x0B, 188}, {0x1F, 31}, {0x20, 0x20}, {0x7F, 0x7F},
        {0x80, 196}, {0x8A, 228}, {0xA0, 134}, {0xAD, 14}, {0xC9, 133}, {0xD8, 255}, {0xF0, 128}, {0xFF, 158},
    };
    for (const auto &t_member : t_members)
        EXPECT_EQ(kTQLegacyCharsetTable[t_member.first], t_member.second) << t_member.first;

    // Translation works in place and covers only the given count. The third byte lies outside it;
    // were it touched, the table would turn 0xFF into 158.
    char_t t_bytes[] = {0x01, 'A', 0xFF};
    TQTextTranslateCharset(t_bytes, 2);
    EXPECT_EQ(t_bytes[0], 138);
    EXPECT_EQ(t_bytes[1], 'A');
    EXPECT_EQ(t_bytes[2], 0xFF);
}

// The Unicode form is a codec count and UTF-8 without a terminator, and its bytes do not depend on
// the width argument. The legacy forms use a prefix of the given width that includes a terminator.
// U+00E9 and U+4E2D take two and three UTF-8 bytes, so the Unicode count is 5 and the UTF-8 C
// string prefix 6. In the wide legacy form they take two bytes each, high byte first, and one zero
// byte ends the text, so the prefix is 5.
TEST_F(StackfileStreamTest, StringsAndNamesInEachForm)
{
    TQStringRef t_accent = nullptr;
    const unichar_t t_chars[] = {0x00E9, 0x4E2D};
    ASSERT_TRUE(TQStringCreateWithChars(t_chars, 2, t_accent));
    // Owns the string for the whole test, as the table borrows it both as input and as the
    // expected value.
    Held t_hold{t_accent};

    struct Case
    {
        const char *name;
        std::function<uint32_t(TQFileHandle *)> write;
        std::function<uint32_t(TQFileHandle *, TQValueRef &)> read;
        Bytes bytes;
        // Borrowed, unlike the value a reader returns, which is put into a Held and released after
        // each case.
        TQValueRef expected;
    } const t_cases[] = {
        {"unicode", [&](TQFileHandle *h) { return TQFileHandleWriteString(t_accent, true, 1, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadString(true, 1, s, h); r = s; return st; },
         {0x00, 0x05, 0xC3, 0xA9, 0xE4, 0xB8, 0xAD}, t_accent},
        {"empty unicode", [](TQFileHandle *h) { return TQFileHandleWriteString(kTQEmptyString, true, 4, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadString(true, 4, s, h); r = s; return st; },
         {0x00, 0x00}, kTQEmptyString},
        {"empty legacy", [](TQFileHandle *h) { return TQFileHandleWriteString(kTQEmptyString, false, 2, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadString(false, 2, s, h); r = s; return st; },
         {0x00, 0x00}, kTQEmptyString},
        {"wide legacy", [&](TQFileHandle *h) { return TQFileHandleWriteStringLegacy(t_accent, true, 2, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadStringLegacy(true, 2, s, h); r = s; return st; },
         {0x00, 0x05, 0x00, 0xE9, 0x4E, 0x2D, 0x00}, t_accent},
        {"utf-8 C string", [&](TQFileHandle *h) { return TQFileHandleWriteUTF8CString(t_accent, 1, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadUTF8CString(1, s, h); r = s; return st; },
         {0x06, 0xC3, 0xA9, 0xE4, 0xB8, 0xAD, 0x00}, t_accent},
        {"native legacy", [](TQFileHandle *h) { return TQFileHandleWriteString(TQSTR("caf\xE9"), false, 1, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadString(false, 1, s, h); r = s; return st; },
         {0x05, 'c', 'a', 'f', 0xE9, 0x00}, TQSTR("caf\xE9")},
        {"unicode name", [](TQFileHandle *h) { return TQFileHandleWriteName(TQNAME("Key"), true, 1, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQNameRef n; uint32_t st = TQFileHandleReadName(true, 1, n, h); r = n; return st; },
         {0x00, 0x03, 'K', 'e', 'y'}, TQNAME("Key")},
        {"legacy name", [](TQFileHandle *h) { return TQFileHandleWriteName(TQNAME("Key"), false, 1, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQNameRef n; uint32_t st = TQFileHandleReadName(false, 1, n, h); r = n; return st; },
         {0x04, 'K', 'e', 'y', 0x00}, TQNAME("Key")},
        {"wide legacy name", [](TQFileHandle *h) { return TQFileHandleWriteNameLegacy(TQNAME("K"), true, 1, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQNameRef n; uint32_t st = TQFileHandleReadNameLegacy(true, 1, n, h); r = n; return st; },
         {0x03, 0x00, 'K', 0x00}, TQNAME("K")},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_handle;
        ASSERT_EQ(t_case.write(&t_handle), kTQStreamStatusSuccess);
        EXPECT_EQ(t_handle.bytes(), t_case.bytes);
        t_handle.rewind();
        Held t_read;
        ASSERT_EQ(t_case.read(&t_handle, t_read.value), kTQStreamStatusSuccess);
        EXPECT_EQ(t_handle.tell(), t_case.bytes.size());
        EXPECT_TRUE(TQValueIsEqualTo(t_read.value, t_case.expected));
    }
}

// The text ends at the first zero, but the reader still consumes everything the prefix counts: one
// prefix byte and five more. Stopping at the zero would leave 'b' and 'c' to be taken for the next
// record.
TEST_F(StackfileStreamTest, UTF8CStringStopsAtAnEmbeddedZero)
{
    MemoryHandle t_handle({0x05, 'a', 0x00, 'b', 'c', 0x00});
    TQStringRef t_string = nullptr;
    ASSERT_EQ(TQFileHandleReadUTF8CString(1, t_string, &t_handle), kTQStreamStatusSuccess);
    EXPECT_TRUE(TQValueIsEqualTo(t_string, TQSTR("a")));
    EXPECT_EQ(t_handle.tell(), 6u);
    TQValueRelease(t_string);
}

// ---- Typed values ----

TQValueRef MakeArray(std::initializer_list<std::pair<const char *, TQValueRef>> entries)
{
    // Returns a new reference that the caller must release, which the tests do by placing the
    // result in a Held. Keys are names even when they look like numbers, and entries are stored in
    // the order given.
    TQArrayRef t_array = nullptr;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    for (const auto &t_entry : entries)
        EXPECT_TRUE(TQArrayStoreValue(t_array, true, TQNAME(t_entry.first), t_entry.second));
    return t_array;
}

TQValueRef MakeProperList(std::initializer_list<TQValueRef> elements)
{
    TQProperListRef t_list = nullptr;
    // The elements of an initializer_list are const, so they are copied into a vector to give the
    // create call a plain pointer and a count. Only the pointers are copied. For an empty list the
    // count is zero.
    std::vector<TQValueRef> t_values(elements);
    EXPECT_TRUE(TQProperListCreate(t_values.data(), uindex_t(t_values.size()), t_list));
    return t_list;
}

TQValueRef MakeInteger(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

// A value is one tag byte followed by its content. Empty names, strings, data, arrays and lists
// have tags of their own and no content, so an empty string is a single 7 and not 8 with a zero
// count. Counts of elements and lengths of data are 32-bit and big-endian, while names and strings
// use the Unicode count. Elements are typed values in turn, tag included.
TEST_F(StackfileStreamTest, TypedValuesHaveExactBytesAndReadBack)
{
    Held t_one{MakeInteger(1)};
    Held t_minus{MakeInteger(-1)};
    Held t_real;
    {
        TQNumberRef t_number = nullptr;
        ASSERT_TRUE(TQNumberCreateWithReal(1.5, t_number));
        t_real.value = t_number;
    }
    Held t_data;
    {
        TQDataRef t_bytes = nullptr;
        const uint8_t t_raw[] = {0x00, 0xFF};
        ASSERT_TRUE(TQDataCreateWithBytes(t_raw, 2, t_bytes));
        t_data.value = t_bytes;
    }
    // The keys 2, 1, 3 are stored out of order but form an unbroken run from 1, so the array is
    // written as a sequence: tag 12, count 3, then the values in key order, 1, "b" and null,
    // without keys.
    Held t_sequence{MakeArray({{"2", TQSTR("b")}, {"1", t_one.value}, {"3", kTQNull}})};
    // Keys 1 and 3 leave a gap, so this array cannot take the sequence form and has to carry its
    // keys.
    Held t_sparse{MakeArray({{"1", kTQTrue}})};
    {
        TQArrayRef t_array = static_cast<TQArrayRef>(t_sparse.value);
        ASSERT_TRUE(TQArrayStoreValue(t_array, true, TQNAME("3"), kTQFalse));
    }
    // The Held objects used as elements are declared before the containers, so they are released
    // after them when the test ends.
    Held t_list{MakeProperList({t_one.value, kTQEmptyString})};
    Held t_nested{MakeProperList({t_list.value, t_sequence.value})};

    struct Case
    {
        const char *name;
        TQValueRef value;
        Bytes bytes;  // empty: only a round trip is checked
    } const t_cases[] = {
        {"null", kTQNull, {0}},
        {"false", kTQFalse, {1}},
        {"true", kTQTrue, {2}},
        {"integer 1", t_one.value, {3, 0, 0, 0, 1}},
        {"integer -1", t_minus.value, {3, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"real 1.5", t_real.value, {4, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"empty name", kTQEmptyName, {5}},
        {"name", TQNAME("Ab"), {6, 0, 2, 'A', 'b'}},
        {"empty string", kTQEmptyString, {7}},
        {"string", TQSTR("hi"), {8, 0, 2, 'h', 'i'}},
        {"empty data", kTQEmptyData, {9}},
        {"data", t_data.value, {10, 0, 0, 0, 2, 0x00, 0xFF}},
        {"empty array", kTQEmptyArray, {11}},
        {"sequence", t_sequence.value, {12, 0, 0, 0, 3, 3, 0, 0, 0, 1, 8, 0, 1, 'b', 0}},
        {"empty proper list", kTQEmptyProperList, {14}},
        {"proper list", t_list.value, {15, 0, 0, 0, 2, 3, 0, 0, 0, 1, 7}},
        {"sparse array", t_sparse.value, {}},
        {"nested", t_nested.value, {}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_handle;
        ASSERT_EQ(TQFileHandleWriteValue(t_case.value, &t_handle), kTQStreamStatusSuccess);
        if (!t_case.bytes.empty())
        {
            EXPECT_EQ(t_handle.bytes(), t_case.bytes);
        }

        t_handle.rewind();
        Held t_read;
        ASSERT_EQ(TQFileHandleReadValue(t_read.value, &t_handle), kTQStreamStatusSuccess);
        EXPECT_TRUE(TQValueIsEqualTo(t_read.value, t_case.value));
        // The whole input must be used up: a reader that stopped early could still return an equal
        // value.
        EXPECT_EQ(t_handle.tell(), t_handle.getSize());
    }
}

// Checks the tag, the count and the total size, but not which entry comes first, so the order of
// keyed entries is not pinned. Each key is a Unicode string of count and character, without a tag
// byte. The total is 5 + 2 * 4 = 13.
TEST_F(StackfileStreamTest, SparseArrayCarriesItsKeys)
{
    Held t_array{MakeArray({{"1", kTQTrue}, {"3", kTQFalse}})};
    MemoryHandle t_handle;
    ASSERT_EQ(TQFileHandleWriteValue(t_array.value, &t_handle), kTQStreamStatusSuccess);
    const Bytes &t_bytes = t_handle.bytes();
    ASSERT_GE(t_bytes.size(), 5u);
    EXPECT_EQ(t_bytes[0], 13);
    EXPECT_EQ(Bytes(t_bytes.begin() + 1, t_bytes.begin() + 5), (Bytes{0, 0, 0, 2}));
    // Two entries of a one-byte key (count, character) and a one-byte value.
    EXPECT_EQ(t_bytes.size(), 5u + 2 * (2 + 1 + 1));
}

// A string list has no encoding. On its own it fails before a byte goes out, but inside a
// container the header and the elements ahead of it have already been written: tag 15, count 3 and
// the 2 for true. A caller must therefore discard the output after a failure and not expect it to
// be rolled back.
TEST_F(StackfileStreamTest, UnencodableValuesFailAndKeepWhatWasWritten)
{
    TQListRef t_string_list = nullptr;
    ASSERT_TRUE(TQListCreateMutableWithDelimiterChar(',', t_string_list));
    Held t_hold_list{t_string_list};
    Held t_outer{MakeProperList({kTQTrue, t_string_list, kTQFalse})};

    MemoryHandle t_plain;
    EXPECT_EQ(TQFileHandleWriteValue(t_string_list, &t_plain), kTQStreamStatusError);
    EXPECT_TRUE(t_plain.bytes().empty());

    MemoryHandle t_nested;
    EXPECT_EQ(TQFileHandleWriteValue(t_outer.value, &t_nested), kTQStreamStatusError);
    EXPECT_EQ(t_nested.bytes(), (Bytes{15, 0, 0, 0, 3, 2}));

    Held t_array{MakeArray({{"1", t_string_list}})};
    MemoryHandle t_in_array;
    EXPECT_EQ(TQFileHandleWriteValue(t_array.value, &t_in_array), kTQStreamStatusError);
}

// An unknown tag fails after its one byte, without reading on. In the other rows some count or
// length promises more than follows, or a later element is bad. One such row has two good
// elements, "a" and 1, before tag 99: the list must fail as a whole and hand nothing back. The key
// row uses 40 00, which has no top bit and so is a one-word count of 16384.
TEST_F(StackfileStreamTest, MalformedTypedValuesFailCleanly)
{
    struct Case
    {
        const char *name;
        Bytes bytes;
        uint64_t consumed;  // UINT64_MAX: not checked
    } const t_cases[] = {
        {"no tag", {}, 0},
        {"tag 16", {16, 0, 0}, 1},
        {"tag 255", {255}, 1},
        {"short integer", {3, 0, 0}, UINT64_MAX},
        {"short real", {4, 0, 0, 0, 0, 0, 0, 0}, UINT64_MAX},
        {"data length beyond the input", {10, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}, UINT64_MAX},
        {"data one byte short", {10, 0, 0, 0, 3, 1, 2}, UINT64_MAX},
        {"string count beyond the input", {8, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, UINT64_MAX},
        {"name count beyond the input", {6, 0x00, 0x09, 'a'}, UINT64_MAX},
        {"list count beyond the input", {15, 0x7F, 0xFF, 0xFF, 0xFF, 0}, UINT64_MAX},
        {"sequence count beyond the input", {12, 0, 0, 0, 3, 0, 0}, UINT64_MAX},
        {"array key count beyond the input", {13, 0, 0, 0, 1, 0x40, 0x00, 'k', 0}, UINT64_MAX},
        {"bad element after good ones", {15, 0, 0, 0, 3, 8, 0, 1, 'a', 3, 0, 0, 0, 1, 99}, UINT64_MAX},
        {"array missing a value", {13, 0, 0, 0, 1, 0, 1, 'k'}, UINT64_MAX},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_handle(t_case.bytes);
        TQValueRef t_value = nullptr;
        EXPECT_EQ(TQFileHandleReadValue(t_value, &t_handle), kTQStreamStatusError);
        EXPECT_EQ(t_value, nullptr);
        if (t_case.consumed != UINT64_MAX)
        {
            EXPECT_EQ(t_handle.tell(), t_case.consumed);
        }
        // Clears an error a case may have left, so that cases do not influence each other or the
        // check in TearDown.
        TQErrorReset();
    }
}

// Each level is a proper list of one element, five bytes of tag and count, and the innermost holds
// null. NestedLists(2) is 15, 0, 0, 0, 1, 15, 0, 0, 0, 1, 0. The result is well formed at any
// depth, so a failure to read it can only come from the depth limit.
Bytes NestedLists(uint32_t depth)
{
    Bytes t_bytes;
    for (uint32_t i = 0; i < depth; i++)
        t_bytes.insert(t_bytes.end(), {15, 0, 0, 0, 1});
    t_bytes.push_back(0);
    return t_bytes;
}

// Exactly the limit of nested lists around a plain value still reads; one more list fails. The
// nesting is chosen by the input, so without a bound a few bytes per level would let a file decide
// how deep the reader goes.
TEST_F(StackfileStreamTest, NestingIsBounded)
{
    {
        MemoryHandle t_handle(NestedLists(kTQStreamValueDepthLimit));
        Held t_value;
        EXPECT_EQ(TQFileHandleReadValue(t_value.value, &t_handle), kTQStreamStatusSuccess);
    }
    {
        MemoryHandle t_handle(NestedLists(kTQStreamValueDepthLimit + 1));
        TQValueRef t_value = nullptr;
        EXPECT_EQ(TQFileHandleReadValue(t_value, &t_handle), kTQStreamStatusError);
        EXPECT_EQ(t_value, nullptr);
    }
    {
        // Arrays count towards the same depth.
        Bytes t_bytes;
        // Half a megabyte of one-element sequences. Were arrays left out of the depth count, an
        // unbounded descent through them could exhaust the call stack.
        for (uint32_t i = 0; i < 100000; i++)
            t_bytes.insert(t_bytes.end(), {12, 0, 0, 0, 1});
        t_bytes.push_back(0);
        MemoryHandle t_handle(t_bytes);
        TQValueRef t_value = nullptr;
        EXPECT_EQ(TQFileHandleReadValue(t_value, &t_handle), kTQStreamStatusError);
    }
}

// ---- Text helpers ----

TEST_F(StackfileStreamTest, ReadLine)
{
    // In each row the terminator takes the place of the last byte consumed, so the line is one
    // shorter than the distance moved. For a normal line that byte is the line feed. For "abc" at
    // the end of input it is the 'c', and with capacity 4 it is the 'd' of "abcdef". Line feeds at
    // the start do not end a line: two of them stay in front of "abc", and the one after it is
    // what stops the read.
    struct Case
    {
        const char *name;
        std::string input;
        uindex_t capacity;
        uint32_t status;
        std::string line;
        uint64_t position;
    } const t_cases[] = {
        {"leading line feeds stay", "\n\nabc\ndef", 64, kTQStreamStatusSuccess, "\n\nabc", 6},
        {"last line without line feed", "abc", 64, kTQStreamStatusSuccess, "ab", 3},
        {"line longer than the buffer", "abcdef\n", 4, kTQStreamStatusSuccess, "abc", 4},
        {"only line feeds", "\n\n\n", 64, kTQStreamStatusSuccess, "\n\n", 3},
        {"exact fit", "ab\ncd", 4, kTQStreamStatusSuccess, "ab", 3},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_handle(Text(t_case.input));
        // The buffer has exactly the stated capacity, so a terminator must fit within it even when
        // the line does not.
        std::vector<char> t_buffer(t_case.capacity, '#');
        EXPECT_EQ(TQFileHandleReadLine(t_buffer.data(), t_case.capacity, &t_handle), t_case.status);
        EXPECT_EQ(std::string(t_buffer.data()), t_case.line);
        EXPECT_EQ(t_handle.tell(), t_case.position);
    }
}

// End of input has a status of its own, apart from success and error, and comes only when nothing
// at all could be read. A caller must check it before looking at the buffer, which still holds
// what it held before.
TEST_F(StackfileStreamTest, ReadLineAtEndLeavesTheBufferAlone)
{
    MemoryHandle t_handle(Text("x\n"));
    char t_storage[10];
    memset(t_storage, '#', sizeof t_storage);
    // The buffer is the eight bytes in the middle of ten, which leaves one guard byte on each
    // side. The loop below covers the guards as well.
    char *t_buffer = t_storage + 1;
    EXPECT_EQ(TQFileHandleReadLine(t_buffer, 8, &t_handle), kTQStreamStatusSuccess);
    EXPECT_STREQ(t_buffer, "x");

    memset(t_storage, '#', sizeof t_storage);
    EXPECT_EQ(TQFileHandleReadLine(t_buffer, 8, &t_handle), kTQStreamStatusEnd);
    for (char t_byte : t_storage)
        EXPECT_EQ(t_byte, '#');
}

// Reads from the current position, not from the start: after the seek to byte 2 the result is
// "cdef". At the end of the input it succeeds with data of length zero instead of reporting the
// end, and that value is released like any other.
TEST_F(StackfileStreamTest, ReadRemaining)
{
    MemoryHandle t_handle(Text("abcdef"));
    ASSERT_TRUE(t_handle.seek(2, 1));
    TQDataRef t_data = nullptr;
    ASSERT_EQ(TQFileHandleReadRemaining(t_data, &t_handle), kTQStreamStatusSuccess);
    ASSERT_EQ(TQDataGetLength(t_data), 4u);
    EXPECT_EQ(memcmp(TQDataGetBytePtr(t_data), "cdef", 4), 0);
    TQValueRelease(t_data);

    ASSERT_EQ(TQFileHandleReadRemaining(t_data, &t_handle), kTQStreamStatusSuccess);
    EXPECT_EQ(TQDataGetLength(t_data), 0u);
    TQValueRelease(t_data);
}

// A read that fails part way, as on a device that goes away, is not the rest
// of the file.
TEST_F(StackfileStreamTest, ReadRemainingFailsWithTheRead)
{
    // Delivers half of what was asked and then returns false, where MemoryHandle returns true with
    // a short count. The two must not be confused: a short count means the input ended, while
    // false means the bytes so far are incomplete and have to be dropped.
    class FailingHandle : public MemoryHandle
    {
    public:
        using MemoryHandle::MemoryHandle;
        bool read(void *buffer, uindex_t count, uindex_t &r_read) override
        {
            (void)MemoryHandle::read(buffer, count / 2, r_read);
            return false;
        }
    };
    FailingHandle t_handle(Text("abcdef"));
    TQDataRef t_data = nullptr;
    EXPECT_EQ(TQFileHandleReadRemaining(t_data, &t_handle), kTQStreamStatusError);
    EXPECT_EQ(t_data, nullptr);
}

// Indices 0 and 1 both mean native, and 9, the first one past the known range, falls back to
// native as well.
TEST_F(StackfileStreamTest, TextEncodingIndices)
{
    const std::pair<uint32_t, TQStringEncoding> t_cases[] = {
        {0, kTQStringEncodingNative}, {1, kTQStringEncodingNative}, {2, kTQStringEncodingUTF8},
        {3, kTQStringEncodingUTF16}, {4, kTQStringEncodingUTF16LE}, {5, kTQStringEncodingUTF16BE},
        {6, kTQStringEncodingUTF32}, {7, kTQStringEncodingUTF32LE}, {8, kTQStringEncodingUTF32BE},
        {9, kTQStringEncodingNative},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TQTextEncodingToStringEncoding(t_case.first), t_case.second) << t_case.first;
}

// ---- Lengths from outside bytes ----

Bytes BigEndian32(uint32_t value)
{
    // Written out by shifts, so the inputs do not depend on the host's byte order or on the swap
    // flag.
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

// The Unicode count codec's bytes for a count.
Bytes UnicodeCount(uint32_t count)
{
    // Builds the bytes without the writer under test. The count must be below 0x80000000, as only
    // 31 bits fit: 0x7FFFFFFF gives FF FF FF FF. For 0x4000 the result is C0 00 00 00.
    if (count <= 0x3FFF)
        return {uint8_t(count >> 8), uint8_t(count)};
    uint32_t t_high = count >> 15;
    return {uint8_t(0x80 | ((count >> 8) & 0x7F)), uint8_t(count), uint8_t(t_high >> 8), uint8_t(t_high)};
}

// Never produced by a reader: one that fails must leave it in place.
template <typename T>
T Sentinel()
{
    // Serves only for comparison and must not be dereferenced, released or freed. It differs from
    // null on purpose, since a reader that stored null on failure would otherwise go unnoticed.
    return reinterpret_cast<T>(uintptr_t(0x5E50));
}

// A reader as a record's caller runs it: gives its status and says whether a
// failure left the caller's variables as they were. What it reads it frees.
using Reader = std::function<uint32_t(TQFileHandle *, bool &r_untouched)>;

// Ref is named by the caller and Read is deduced from the lambda. The value is released only after
// a successful read that replaced the sentinel; after a failure there is no reference to give
// back.
template <typename Ref, typename Read>
Reader ValueReader(Read read)
{
    return [read](TQFileHandle *handle, bool &r_untouched) {
        Ref t_value = Sentinel<Ref>();
        uint32_t t_status = read(t_value, handle);
        r_untouched = t_value == Sentinel<Ref>();
        if (t_status == kTQStreamStatusSuccess && !r_untouched)
            TQValueRelease(t_value);
        return t_status;
    };
}

Reader CStringReader(uint32_t (*read)(uint32_t, char *&, TQFileHandle *), uint32_t width)
{
    return [read, width](TQFileHandle *handle, bool &r_untouched) {
        char *t_text = Sentinel<char *>();
        uint32_t t_status = read(width, t_text, handle);
        r_untouched = t_text == Sentinel<char *>();
        // A successful read may store null for an empty string, which delete[] accepts.
        if (t_status == kTQStreamStatusSuccess && !r_untouched)
            delete[] t_text;
        return t_status;
    };
}

Reader CStringBytesReader(uint32_t width, bool terminator)
{
    return [width, terminator](TQFileHandle *handle, bool &r_untouched) {
        char *t_bytes = Sentinel<char *>();
        uindex_t t_length = 0x5E50;
        uint32_t t_status = TQFileHandleReadCStringBytes(width, terminator, true, t_bytes, t_length, handle);
        // Both results count: a reader that failed but had already stored the length would not
        // have left the caller's variables alone.
        r_untouched = t_bytes == Sentinel<char *>() && t_length == 0x5E50;
        if (t_status == kTQStreamStatusSuccess && t_bytes != Sentinel<char *>())
            delete[] t_bytes;
        return t_status;
    };
}

Reader SkipReader(uint32_t width)
{
    return [width](TQFileHandle *handle, bool &r_untouched) {
        // Skipping has no result to disturb, so this is true by definition and only the status
        // tells anything.
        r_untouched = true;
        return TQFileHandleSkipCString(width, handle);
    };
}

Reader UnicodeCountReader()
{
    return [](TQFileHandle *handle, bool &r_untouched) {
        uint32_t t_count = 0x5E50;
        uint32_t t_status = TQFileHandleReadUnicodeCount(t_count, handle);
        // A stream that really held the count 0x5E50 would look untouched as well. The tests use
        // this answer only after a failed read.
        r_untouched = t_count == 0x5E50;
        return t_status;
    };
}

Reader StringReader(bool unicode, uint32_t width)
{
    return ValueReader<TQStringRef>([unicode, width](TQStringRef &r_string, TQFileHandle *handle) {
        return TQFileHandleReadString(unicode, width, r_string, handle);
    });
}

Reader NameReader(bool unicode, uint32_t width)
{
    return ValueReader<TQNameRef>([unicode, width](TQNameRef &r_name, TQFileHandle *handle) {
        return TQFileHandleReadName(unicode, width, r_name, handle);
    });
}

Reader LegacyStringReader(bool wide, uint32_t width)
{
    return ValueReader<TQStringRef>([wide, width](TQStringRef &r_string, TQFileHandle *handle) {
        return TQFileHandleReadStringLegacy(wide, width, r_string, handle);
    });
}

Reader LegacyNameReader(bool wide, uint32_t width)
{
    return ValueReader<TQNameRef>([wide, width](TQNameRef &r_name, TQFileHandle *handle) {
        return TQFileHandleReadNameLegacy(wide, width, r_name, handle);
    });
}

Reader UTF8CStringReader(uint32_t width)
{
    return ValueReader<TQStringRef>([width](TQStringRef &r_string, TQFileHandle *handle) {
        return TQFileHandleReadUTF8CString(width, r_string, handle);
    });
}

Reader TypedValueReader()
{
    return ValueReader<TQValueRef>([](TQValueRef &r_value, TQFileHandle *handle) {
        return TQFileHandleReadValue(r_value, handle);
    });
}

#ifdef TQ_TEST_ALLOCATION_PROBE
// Guards the tests that expect no large block: a probe that recorded nothing would let them pass
// without proving anything. The 4 MiB block is above the 1 MiB they allow.
TEST_F(StackfileStreamTest, AllocationProbeSeesLargeBlocks)
{
    tq_test::AllocationProbe t_probe;
    ASSERT_TRUE(t_probe.sees());
    // The volatile pointer keeps the compiler from dropping an allocation that is freed unused.
    void *volatile t_block = malloc(size_t(4) << 20);
    free(t_block);
    EXPECT_GE(t_probe.largest(), size_t(4) << 20);
}
#endif

// Far more than any input here holds; a reader may take a few steps of its
// own, never what the length claims.
constexpr size_t kLargestHonestBlock = size_t(1) << 20;

// Crosses each form with each length, once on a handle that knows its size and once on a pipe.
// With a known size the claim can be refused at once; on a pipe the reader can only find out by
// reading, and so has to let its buffer grow with what arrives. In both cases the read must fail,
// leave the caller's variables alone, keep its blocks under 1 MiB and set no error.
TEST_F(StackfileStreamTest, LengthsBeyondTheInputFailBeforeAllocating)
{
    struct Form
    {
        const char *name;
        Reader read;
        std::function<Bytes(uint32_t)> record;  // a record claiming the length
    };
    auto t_prefix32 = [](uint32_t length) { return BigEndian32(length); };
    // The codec holds 31 bits, so the top bit of the length is dropped; for these forms 0xFFFFFFFF
    // and 0x7FFFFFFF are the same input.
    auto t_codec = [](uint32_t length) { return UnicodeCount(length & 0x7FFFFFFF); };
    // Puts a type tag in front of another record builder. For the array key and nested data forms
    // that builder first writes a container count of 1, so the oversized length sits one level
    // down, behind a believable header.
    auto t_tagged = [](uint8_t tag, std::function<Bytes(uint32_t)> rest) {
        return [tag, rest](uint32_t length) { return Cat({{tag}, rest(length)}); };
    };
    const Form t_forms[] = {
        {"C string", CStringReader(TQFileHandleReadCString, 4), t_prefix32},
        {"raw C string", CStringReader(TQFileHandleReadCStringRaw, 4), t_prefix32},
        {"C string bytes with terminator", CStringBytesReader(4, true), t_prefix32},
        {"C string bytes without terminator", CStringBytesReader(4, false), t_prefix32},
        {"skipped C string", SkipReader(4), t_prefix32},
        {"legacy string", LegacyStringReader(false, 4), t_prefix32},
        {"wide legacy string", LegacyStringReader(true, 4), t_prefix32},
        {"legacy name", LegacyNameReader(false, 4), t_prefix32},
        {"wide legacy name", LegacyNameReader(true, 4), t_prefix32},
        {"UTF-8 C string", UTF8CStringReader(4), t_prefix32},
        {"string, legacy form", StringReader(false, 4), t_prefix32},
        {"name, legacy form", NameReader(false, 4), t_prefix32},
        {"string, Unicode form", StringReader(true, 4), t_codec},
        {"name, Unicode form", NameReader(true, 4), t_codec},
        {"typed name", TypedValueReader(), t_tagged(6, t_codec)},
        {"typed string", TypedValueReader(), t_tagged(8, t_codec)},
        {"typed data", TypedValueReader(), t_tagged(10, t_prefix32)},
        {"typed sequence", TypedValueReader(), t_tagged(12, t_prefix32)},
        {"typed array", TypedValueReader(), t_tagged(13, t_prefix32)},
        {"typed array key", TypedValueReader(), t_tagged(13, [](uint32_t length) {
             return Cat({BigEndian32(1), UnicodeCount(length & 0x7FFFFFFF)});
         })},
        {"typed proper list", TypedValueReader(), t_tagged(15, t_prefix32)},
        {"nested typed data", TypedValueReader(), t_tagged(15, [](uint32_t length) {
             return Cat({BigEndian32(1), {10}, BigEndian32(length)});
         })},
    };
    // What follows every length: three bytes, so that 4 is one too many.
    const Bytes t_rest = Text("abc");
    // 4 is the sharpest case, just one more than the three bytes that follow. 0x4000 is the
    // smallest count that takes two words in the codec, and the largest values are those where
    // adding a terminator or doubling for wide characters could overflow 32 bits.
    const uint32_t t_lengths[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x10000000, 0x4000, 4};

    for (const Form &t_form : t_forms)
        for (uint32_t t_length : t_lengths)
            for (bool t_pipe : {false, true})
            {
                SCOPED_TRACE(testing::Message() << t_form.name << ", length " << t_length << (t_pipe ? ", pipe" : ""));
                Bytes t_input = Cat({t_form.record(t_length), t_rest});
                MemoryHandle t_file(t_input);
                PipeHandle t_stream(t_input);
                TQFileHandle *t_handle = t_pipe ? static_cast<TQFileHandle *>(&t_stream) : &t_file;

                tq_test::AllocationProbe t_probe;
                bool t_untouched = false;
                EXPECT_EQ(t_form.read(t_handle, t_untouched), kTQStreamStatusError);
                EXPECT_TRUE(t_untouched);
                EXPECT_LT(t_probe.largest(), kLargestHonestBlock);
                EXPECT_FALSE(TQErrorIsPending());
            }

    // Prefixes of one and two bytes cannot claim much, but are held to the
    // same rule.
    const std::pair<uint32_t, Bytes> t_narrow[] = {{1, {0xFF}}, {2, {0xFF, 0xFF}}};
    for (const auto &t_case : t_narrow)
    {
        MemoryHandle t_handle(Cat({t_case.second, t_rest}));
        bool t_untouched = false;
        EXPECT_EQ(CStringReader(TQFileHandleReadCString, t_case.first)(&t_handle, t_untouched), kTQStreamStatusError);
        EXPECT_TRUE(t_untouched);
        // Only the prefix has been consumed: 255 or 65535 is compared with the three bytes left
        // and refused before any of the text is read.
        EXPECT_EQ(t_handle.tell(), t_case.first);
    }
}

// The counterpart to refusing false lengths: a true length must still work when the handle cannot
// confirm it. The string has 200000 one-byte characters, so its count takes two words: the low 15
// bits are 0x0D40 and the rest is 6, giving 8D 40 00 06. The result must equal the original after
// being gathered from a handle without a size.
TEST_F(StackfileStreamTest, LongRecordsFromAPipeArriveWhole)
{
    const std::string t_long(200000, 'x');
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString(t_long.c_str(), t_text));
    Held t_hold_text{t_text};
    TQDataRef t_data = nullptr;
    const Bytes t_raw(300001, 0xA5);
    ASSERT_TRUE(TQDataCreateWithBytes(t_raw.data(), uindex_t(t_raw.size()), t_data));
    Held t_hold_data{t_data};

    struct Case
    {
        const char *name;
        std::function<uint32_t(TQFileHandle *)> write;
        std::function<uint32_t(TQFileHandle *, TQValueRef &)> read;
        TQValueRef expected;
    } const t_cases[] = {
        {"Unicode string", [&](TQFileHandle *h) { return TQFileHandleWriteString(t_text, true, 4, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadString(true, 4, s, h); r = s; return st; },
         t_text},
        {"legacy string", [&](TQFileHandle *h) { return TQFileHandleWriteStringLegacy(t_text, false, 4, h); },
         [](TQFileHandle *h, TQValueRef &r) { TQStringRef s; uint32_t st = TQFileHandleReadStringLegacy(false, 4, s, h); r = s; return st; },
         t_text},
        {"typed data", [&](TQFileHandle *h) { return TQFileHandleWriteValue(t_data, h); },
         [](TQFileHandle *h, TQValueRef &r) { return TQFileHandleReadValue(r, h); },
         t_data},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_written;
        ASSERT_EQ(t_case.write(&t_written), kTQStreamStatusSuccess);
        PipeHandle t_pipe(t_written.bytes());
        Held t_read;
        ASSERT_EQ(t_case.read(&t_pipe, t_read.value), kTQStreamStatusSuccess);
        EXPECT_TRUE(TQValueIsEqualTo(t_read.value, t_case.expected));
        // The pipe's own tell() gives UINT64_MAX, so the inherited one is called to see that the
        // record was used up to its last byte.
        EXPECT_EQ(t_pipe.MemoryHandle::tell(), t_written.bytes().size());
    }
}

// The size a handle reports is at best a hint. The overstated one promises 64 GiB and has six
// bytes, and reading what remains must succeed with those six without asking for a large block.
// This differs from a length inside a record, where a shortfall is an error.
TEST_F(StackfileStreamTest, RemainingBytesFollowWhatArrives)
{
    // A size the handle cannot back gives what is there.
    OverstatedHandle t_short(Text("abcdef"));
    tq_test::AllocationProbe t_probe;
    TQDataRef t_data = nullptr;
    ASSERT_EQ(TQFileHandleReadRemaining(t_data, &t_short), kTQStreamStatusSuccess);
    EXPECT_LT(t_probe.largest(), kLargestHonestBlock);
    ASSERT_EQ(TQDataGetLength(t_data), 6u);
    EXPECT_EQ(memcmp(TQDataGetBytePtr(t_data), "abcdef", 6), 0);
    TQValueRelease(t_data);

    // A long file arrives whole, over several steps.
    Bytes t_long(300001);
    // Neighbouring bytes differ and all 256 values occur, so a piece put back one byte out of
    // place would show in the comparison below.
    for (size_t i = 0; i < t_long.size(); i++)
        t_long[i] = uint8_t(i * 7);
    MemoryHandle t_file(t_long);
    ASSERT_EQ(TQFileHandleReadRemaining(t_data, &t_file), kTQStreamStatusSuccess);
    ASSERT_EQ(TQDataGetLength(t_data), t_long.size());
    EXPECT_EQ(memcmp(TQDataGetBytePtr(t_data), t_long.data(), t_long.size()), 0);
    TQValueRelease(t_data);
}

// Every proper prefix of a good record, the empty one included, has to fail on both kinds of
// handle. The C string "abc" with a 1-byte prefix is 4, 'a', 'b', 'c', 0, and is tried with zero
// to four bytes. The last cut lacks only the terminator, which must count as missing data too.
TEST_F(StackfileStreamTest, EveryCutOfARecordFailsCleanly)
{
    TQStringRef t_accent = nullptr;
    const unichar_t t_chars[] = {0x00E9, 0x4E2D};
    ASSERT_TRUE(TQStringCreateWithChars(t_chars, 2, t_accent));
    Held t_hold_accent{t_accent};
    TQDataRef t_data = nullptr;
    const uint8_t t_raw[] = {0, 1, 2};
    ASSERT_TRUE(TQDataCreateWithBytes(t_raw, 3, t_data));
    Held t_hold_data{t_data};
    TQNumberRef t_integer = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(-7, t_integer));
    Held t_hold_integer{t_integer};
    TQNumberRef t_real = nullptr;
    ASSERT_TRUE(TQNumberCreateWithReal(0.25, t_real));
    Held t_hold_real{t_real};
    Held t_sequence{MakeArray({{"1", kTQTrue}, {"2", TQSTR("two")}})};
    // Keys that are not numbers force the keyed form, tag 13, next to the sequence above it with
    // tag 12.
    Held t_keyed{MakeArray({{"k", kTQFalse}, {"x", kTQEmptyData}})};
    // Every tag once.
    Held t_everything{MakeProperList({kTQNull, kTQFalse, kTQTrue, t_integer, t_real, kTQEmptyName, TQNAME("n"),
                                      kTQEmptyString, t_accent, kTQEmptyData, t_data, kTQEmptyArray,
                                      t_sequence.value, t_keyed.value, kTQEmptyProperList})};

    struct Case
    {
        const char *name;
        std::function<uint32_t(TQFileHandle *)> write;
        Reader read;
    } const t_cases[] = {
        {"C string, 1-byte prefix", [](TQFileHandle *h) { return TQFileHandleWriteCString("abc", 1, h); },
         CStringReader(TQFileHandleReadCString, 1)},
        {"C string, 2-byte prefix", [](TQFileHandle *h) { return TQFileHandleWriteCString("abc", 2, h); },
         CStringReader(TQFileHandleReadCString, 2)},
        {"raw C string, 4-byte prefix", [](TQFileHandle *h) { return TQFileHandleWriteCString("abc", 4, h); },
         CStringReader(TQFileHandleReadCStringRaw, 4)},
        {"C string bytes with terminator", [](TQFileHandle *h) { return TQFileHandleWriteCharSpan({"ab", 2}, 4, 1, h); },
         CStringBytesReader(4, true)},
        {"C string bytes without terminator", [](TQFileHandle *h) { return TQFileHandleWriteCharSpan({"ab", 2}, 1, 0, h); },
         CStringBytesReader(1, false)},
        {"skipped C string", [](TQFileHandle *h) { return TQFileHandleWriteCString("abc", 2, h); }, SkipReader(2)},
        {"wide legacy string", [&](TQFileHandle *h) { return TQFileHandleWriteStringLegacy(t_accent, true, 2, h); },
         LegacyStringReader(true, 2)},
        {"legacy name", [](TQFileHandle *h) { return TQFileHandleWriteNameLegacy(TQNAME("Key"), false, 4, h); },
         LegacyNameReader(false, 4)},
        {"UTF-8 C string", [&](TQFileHandle *h) { return TQFileHandleWriteUTF8CString(t_accent, 2, h); },
         UTF8CStringReader(2)},
        {"two-word Unicode count", [](TQFileHandle *h) { return TQFileHandleWriteUnicodeCount(0x4000, h); },
         UnicodeCountReader()},
        {"Unicode string", [&](TQFileHandle *h) { return TQFileHandleWriteString(t_accent, true, 1, h); },
         StringReader(true, 1)},
        {"legacy-form string", [](TQFileHandle *h) { return TQFileHandleWriteString(TQSTR("abc"), false, 2, h); },
         StringReader(false, 2)},
        {"Unicode name", [](TQFileHandle *h) { return TQFileHandleWriteName(TQNAME("Key"), true, 1, h); },
         NameReader(true, 1)},
        {"legacy-form name", [](TQFileHandle *h) { return TQFileHandleWriteName(TQNAME("Key"), false, 1, h); },
         NameReader(false, 1)},
        {"typed value of every tag", [&](TQFileHandle *h) { return TQFileHandleWriteValue(t_everything.value, h); },
         TypedValueReader()},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        MemoryHandle t_written;
        ASSERT_EQ(t_case.write(&t_written), kTQStreamStatusSuccess);
        const Bytes &t_record = t_written.bytes();
        {
            // The uncut record must read first, and to its end. Otherwise the failures below could
            // come from a reader that does not match the writer and not from the cut.
            MemoryHandle t_whole(t_record);
            bool t_untouched = true;
            ASSERT_EQ(t_case.read(&t_whole, t_untouched), kTQStreamStatusSuccess);
            EXPECT_EQ(t_whole.tell(), t_record.size());
        }
        for (size_t t_cut = 0; t_cut < t_record.size(); t_cut++)
        {
            SCOPED_TRACE(t_cut);
            Bytes t_part(t_record.begin(), t_record.begin() + ptrdiff_t(t_cut));
            MemoryHandle t_file(t_part);
            PipeHandle t_pipe(t_part);
            for (TQFileHandle *t_handle : {static_cast<TQFileHandle *>(&t_file), static_cast<TQFileHandle *>(&t_pipe)})
            {
                // Starts as false, so the expectation below holds only if the reader closure has
                // really compared the caller's variables and found them unchanged.
                bool t_untouched = false;
                EXPECT_EQ(t_case.read(t_handle, t_untouched), kTQStreamStatusError);
                EXPECT_TRUE(t_untouched);
                EXPECT_FALSE(TQErrorIsPending());
            }
        }
    }
}

}  // namespace
