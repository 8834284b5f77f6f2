// Reads up to a delimiter from memory in blocks, and through a file's read
// buffer, give what the character by character reader gives over the same
// bytes: texts, statuses, positions and look-aheads, read after read, with
// the interesting bytes placed across the block ends.

#include "engine/exec/files.h"
#include "engine/exec/files-read-buffer.h"

#include "engine/runtime/file-handles.h"
#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Without a size the handle looks like a pipe, so only the character reader
// takes it.
class SizelessHandle : public TQMemoryFileHandle
{
public:
    SizelessHandle(const void *bytes, uint32_t length) : TQMemoryFileHandle(bytes, length) {}
    uint64_t getSize() override { return 0; }
};

std::string Utf8(TQStringRef text)
{
    if (text == nullptr)
        return "<none>";
    char *t_chars = nullptr;
    uindex_t t_length = 0;
    if (!TQStringConvertToUTF8(text, t_chars, t_length))
        return "<not converted>";
    std::string t_out(t_chars, t_length);
    TQMemoryDeallocate(t_chars);
    return t_out;
}

TQStringRef Str(const std::u32string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size() * 4),
                                        kTQStringEncodingUTF32, false, t_string));
    return t_string;
}

void PutUnit(std::string &x_bytes, uint32_t value, int size, bool big_endian)
{
    for (int i = 0; i < size; i++)
    {
        int t_shift = big_endian ? 8 * (size - 1 - i) : 8 * i;
        x_bytes += char((value >> t_shift) & 0xFF);
    }
}

// The text in the encoding; false when native cannot hold it.
bool Encode(const std::u32string &text, uint32_t encoding, std::string &r_bytes)
{
    r_bytes.clear();
    for (char32_t c : text)
    {
        switch (encoding)
        {
        case kTQFileEncodingNative:
            if (c > 0xFF)
                return false;
            r_bytes += char(c);
            break;
        case kTQFileEncodingUTF8:
            if (c < 0x80)
                r_bytes += char(c);
            else if (c < 0x800)
            {
                r_bytes += char(0xC0 | (c >> 6));
                r_bytes += char(0x80 | (c & 0x3F));
            }
            else if (c < 0x10000)
            {
                r_bytes += char(0xE0 | (c >> 12));
                r_bytes += char(0x80 | ((c >> 6) & 0x3F));
                r_bytes += char(0x80 | (c & 0x3F));
            }
            else
            {
                r_bytes += char(0xF0 | (c >> 18));
                r_bytes += char(0x80 | ((c >> 12) & 0x3F));
                r_bytes += char(0x80 | ((c >> 6) & 0x3F));
                r_bytes += char(0x80 | (c & 0x3F));
            }
            break;
        case kTQFileEncodingUTF16:
        case kTQFileEncodingUTF16LE:
        case kTQFileEncodingUTF16BE:
        {
            bool t_big = encoding == kTQFileEncodingUTF16BE;
            if (c >= 0x10000)
            {
                PutUnit(r_bytes, 0xD800 + ((c - 0x10000) >> 10), 2, t_big);
                PutUnit(r_bytes, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, t_big);
            }
            else
                PutUnit(r_bytes, c, 2, t_big);
            break;
        }
        default:
            // Plain UTF-32 is in the host's order: little-endian here.
            PutUnit(r_bytes, c, 4, encoding == kTQFileEncodingUTF32BE);
            break;
        }
    }
    return true;
}

struct Outcome
{
    std::string text;
    TQReadStatus status;
    uint64_t position;
    std::string look_ahead;

    bool operator==(const Outcome &) const = default;
};

std::string Describe(const std::vector<Outcome> &outcomes)
{
    std::string t_out;
    for (const Outcome &t_outcome : outcomes)
        t_out += "[" + t_outcome.text + "|" + std::to_string(t_outcome.status) + "|" +
                 std::to_string(t_outcome.position) + "|" + t_outcome.look_ahead + "] ";
    return t_out;
}

// Reads until the reads stop completing (or a dozen rounds).
std::vector<Outcome> ReadAll(TQFileHandle *handle, uint32_t encoding, TQStringRef delimiter, uint32_t count)
{
    std::vector<Outcome> t_outcomes;
    TQStringRef t_look_ahead = nullptr;
    for (int t_round = 0; t_round < 12; t_round++)
    {
        TQFileReader t_reader = {nullptr, handle, -1, 0.0, kTQReadStatusComplete, &t_look_ahead};
        TQStringRef t_text = nullptr;
        bool t_ok = TQFilesReadTextUntil(t_reader, count, delimiter, false, encoding, t_text);
        t_outcomes.push_back({t_ok ? Utf8(t_text) : "<failed>", t_reader.status, TQFileHandleTell(handle),
                              Utf8(t_look_ahead)});
        TQValueRelease(t_text);
        if (!t_ok || t_reader.status != kTQReadStatusComplete)
            break;
    }
    TQValueRelease(t_look_ahead);
    return t_outcomes;
}

const uint32_t kEncodings[] = {kTQFileEncodingNative,  kTQFileEncodingUTF8,    kTQFileEncodingUTF16,
                               kTQFileEncodingUTF16LE, kTQFileEncodingUTF16BE, kTQFileEncodingUTF32,
                               kTQFileEncodingUTF32LE, kTQFileEncodingUTF32BE};

void ExpectSameReads(const std::string &label, const std::string &bytes, uint32_t encoding)
{
    static const std::u32string kDelimiters[] = {U"\n", U",", U"::", U"\r\n", U"\nX", U"K", U"\u00E9"};
    for (const std::u32string &t_delimiter_text : kDelimiters)
        for (uint32_t t_count : {1u, 3u})
        {
            TQStringRef t_delimiter = Str(t_delimiter_text);
            TQFileHandle *t_blocks = TQMemoryFileHandleCreateWithData(bytes.data(), uint32_t(bytes.size()));
            TQFileHandle *t_characters = new SizelessHandle(bytes.data(), uint32_t(bytes.size()));
            std::vector<Outcome> t_expected = ReadAll(t_characters, encoding, t_delimiter, t_count);
            std::vector<Outcome> t_got = ReadAll(t_blocks, encoding, t_delimiter, t_count);
            EXPECT_TRUE(t_got == t_expected)
                << label << ", encoding " << encoding << ", delimiter " << Utf8(t_delimiter) << ", count " << t_count
                << "\n  blocks:     " << Describe(t_got) << "\n  characters: " << Describe(t_expected);
            t_blocks->close();
            t_characters->close();
            // A file's read buffer, its fills ending anywhere.
            for (uindex_t t_block : {uindex_t(1), uindex_t(5), kTQFilesReadBlock})
            {
                TQFileHandle *t_buffer = new TQFilesReadBuffer(
                    TQMemoryFileHandleCreateWithData(bytes.data(), uint32_t(bytes.size())), t_block);
                std::vector<Outcome> t_buffered = ReadAll(t_buffer, encoding, t_delimiter, t_count);
                EXPECT_TRUE(t_buffered == t_expected)
                    << label << ", encoding " << encoding << ", delimiter " << Utf8(t_delimiter) << ", count "
                    << t_count << ", block " << t_block << "\n  buffered:   " << Describe(t_buffered)
                    << "\n  characters: " << Describe(t_expected);
                t_buffer->close();
            }
            TQValueRelease(t_delimiter);
        }
}

TEST(FilesBlockRead, MatchesTheCharacterReaderAcrossBlockEnds)
{
    struct Case
    {
        const char *label;
        std::u32string text;
    };
    const Case kCases[] = {
        {"line endings", U"ab\ncd\r\nef\rgh\r\n"},
        {"cr lf", U"x\r\ny"},
        {"multi-unit characters", U"\u00E9\u20AC\U0001D11E\nz"},
        {"return before non-ASCII", U"a\r\u00E9b\n"},
        {"normalised to ASCII", U"K;`\u212A\u037E\u1FEF,\n"},
        {"no delimiter", U"end"},
        {"return at the end", U"ab\r"},
        {"long delimiters", U"a::b:::c\nXd,,e\n"},
        {"return then ascii", U"a\rb\rc"},
    };
    for (const Case &t_case : kCases)
        for (uint32_t t_encoding : kEncodings)
        {
            int t_unit = t_encoding == kTQFileEncodingNative || t_encoding == kTQFileEncodingUTF8 ? 1
                         : t_encoding >= kTQFileEncodingUTF32                                    ? 4
                                                                                                 : 2;
            // Padding moves the case's bytes over the first and the second
            // block end unit by unit.
            for (uindex_t t_end : {kTQFilesReadBlock, 2 * kTQFilesReadBlock})
                for (int t_back = 12; t_back >= -1; t_back--)
                {
                    int t_pad = int(t_end) / t_unit - t_back;
                    std::string t_bytes;
                    if (!Encode(std::u32string(size_t(t_pad), U'p') + t_case.text, t_encoding, t_bytes))
                        continue;
                    ExpectSameReads(std::string(t_case.label) + ", padding " + std::to_string(t_pad), t_bytes,
                                    t_encoding);
                }
        }
}

// Bytes no encoder makes: broken UTF-8, lone surrogates, a partial last
// character, each also placed across the first block end.
TEST(FilesBlockRead, BrokenBytesMatchTheCharacterReader)
{
    const std::string kBroken[] = {
        // One fault a case, so that none hides another.
        std::string("\xC3\xC3\xA9\nq"),
        std::string("\x80z\nq"),
        std::string("a\xED\xA0\x80\rb\n"),
        std::string("a\xF4\x90\x80\x80\nq"),
        std::string("\xFE\n\xFFq"),
        std::string("a\n\xF0\x9F\x98"),
        // Overlong forms of a line feed end a line for the character reader.
        std::string("a\xE0\x80\x8A" "b\n"),
        std::string("a\xF0\x80\x80\x8A" "b\n"),
        std::string("a\xC0\x8A" "b\n"),
        std::string("\x00\xD8\r\x00,\x00", 6),
        std::string("\x00\xD8,\x00\n\x00", 6),
        std::string("\x00\xD8\x00\x00,\x00\x00\x00\n\x00\x00\x00", 12),
        std::string("\x00\xDC\r\x00,\x00", 6),
        std::string("\x00\xD8\x00\x00\r\x00\x00\x00,\x00\x00\x00", 12),
        std::string("\x00\x00\x11\x00\r\x00\x00\x00,\x00\x00\x00", 12),
        std::string("\n\x00\x00\x00\n\x00", 6),
        std::string("a\x00\r\x00\n", 5),
        std::string("\r\x00\xE9\x00\n\x00", 6),
    };
    for (const std::string &t_tail : kBroken)
        for (uint32_t t_encoding : kEncodings)
        {
            ExpectSameReads("broken bytes alone", t_tail, t_encoding);
            for (int t_back = 8; t_back >= 0; t_back--)
            {
                std::string t_bytes = std::string(kTQFilesReadBlock - uindex_t(t_back), 'p') + t_tail;
                ExpectSameReads("broken bytes, back " + std::to_string(t_back), t_bytes, t_encoding);
            }
        }
}

}  // namespace
