// Locating, counting and narrowing text chunks, and the walks of "repeat for
// each", with a fresh handler context (comma, line feed, caseless).

#include "engine/exec/text-chunks.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Takes UTF-16 units as they are, so surrogate pairs count as two, and the offsets in the tables
// below are in these units. The caller releases the result.
TQStringRef Make(const std::u16string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), uindex_t(text.size()),
                                        t_string));
    return t_string;
}

// Accepts both kinds of text a mark can hold, since narrowing to bytes may leave data where a
// string was. Each byte is widened to one unit, which lets both kinds be compared with the same
// expected text. Other type codes are treated as strings, so do not pass them.
std::u16string Units(TQValueRef value)
{
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        std::u16string t_out;
        for (uindex_t i = 0; i < TQDataGetLength(t_data); i++)
            t_out += char16_t(TQDataGetByteAtIndex(t_data, i));
        return t_out;
    }
    TQStringRef t_string = static_cast<TQStringRef>(value);
    // The buffer gets its full size first because TQStringGetChars writes into it directly.
    std::u16string t_out(TQStringGetLength(t_string), u'\0');
    TQStringGetChars(t_string, TQRangeMake(0, uindex_t(t_out.size())), reinterpret_cast<unichar_t *>(t_out.data()));
    return t_out;
}

// Turns each unit from 0x80 up into a question mark, so a surrogate pair prints as two. Two
// different non-ASCII texts can therefore look equal; compare through this only where the texts
// are ASCII.
std::string Narrow(const std::u16string &text)
{
    std::string t_out;
    for (char16_t c : text)
        t_out += c < 0x80 ? char(c) : '?';
    return t_out;
}

class TextChunks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The chunk functions record errors in this global, so each test swaps in a list of its
        // own and TearDown restores the old pointer after deleting it.
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }
    std::string Errors()
    {
        // Returns the whole recorded text and leaves the list as it is, so a second call in the
        // same test still sees earlier errors. An empty result means nothing was recorded.
        TQStringRef t_text;
        if (!TQExecErrors->copyText(t_text))
            return "<none>";
        std::string t_out = Narrow(Units(t_text));
        TQValueRelease(t_text);
        return t_out;
    }
    // Drops its own reference straight after setting the delimiter, so the context has to hold one
    // of its own for as long as it uses the string.
    void SetItemDelimiter(TQExecContext &ctxt, const char16_t *delimiter)
    {
        TQStringRef t_delimiter = Make(delimiter);
        ctxt.setItemDelimiter(t_delimiter);
        TQValueRelease(t_delimiter);
    }

    TQErrorList *m_saved = nullptr;
};

// Serves as a range length meaning up to the end of the text. It also goes with a start other than
// 0, and 6 + 0xFFFFFFFF wraps to 5 in 32 bits, so the range cannot be clipped by adding first.
constexpr uindex_t kWhole = 0xFFFFFFFFu;

// One call of TQChunksLocateInRange and its three results. Offsets are half-open and count from
// the start of the text even when a range is given: item 1 of the range at 4 in "a,b\nc,d" is 6 to
// 7.
struct LocateCase
{
    const char16_t *text;
    uint32_t type;
    // The first chunk counts from 0 here, unlike the chunk numbers of MarkLevel, which count from
    // 1.
    uindex_t first, count;
    bool include, further;
    uindex_t range_start, range_length;
    // The last field is how many chunks the text falls short by. Index 4 in "a,b" needs five
    // items, two exist, so 3 are missing. Words, characters and code units past the end collapse
    // to the end of the text and report 0.
    uindex_t start, finish, missing;
};

TEST_F(TextChunks, LocatesRunsOfEveryType)
{
    const LocateCase kCases[] = {
        // Lines and items: missing separators, the delimiter taken in.
        {u"a,b", kTQChunkItem, 4, 1, false, false, 0, kWhole, 3, 3, 3},
        {u"a,", kTQChunkItem, 1, 1, false, false, 0, kWhole, 2, 2, 0},
        {u"a\nb\n", kTQChunkLine, 1, 1, true, false, 0, kWhole, 2, 4, 0},
        {u"a\nb", kTQChunkLine, 1, 1, true, false, 0, kWhole, 1, 3, 0},
        {u"a\nb", kTQChunkLine, 1, 1, true, true, 0, kWhole, 2, 3, 0},
        {u"a\nb\nc", kTQChunkLine, 0, 2, false, false, 0, kWhole, 0, 3, 0},
        {u"a,b\nc,d", kTQChunkItem, 1, 1, false, false, 4, 3, 6, 7, 0},
        // A run of no lines is the empty start of the whole text, not of the range.
        {u"a\nb\nc", kTQChunkLine, 2, 0, false, false, 2, 3, 0, 0, 0},
        {u"", kTQChunkLine, 2, 1, false, false, 0, kWhole, 0, 0, 2},
        // Paragraphs begin after line feeds; U+2029 only ends one.
        {u"a\u2029b", kTQChunkParagraph, 0, 1, false, false, 0, kWhole, 0, 1, 0},
        {u"a\u2029b", kTQChunkParagraph, 1, 1, false, false, 0, kWhole, 3, 3, 1},
        {u"a\nb\nc", kTQChunkParagraph, 1, 1, true, false, 0, kWhole, 2, 4, 0},
        // Sentences and true words from the break iterators.
        {u"Hi there. Bye now.", kTQChunkSentence, 1, 1, false, false, 0, kWhole, 10, 18, 0},
        {u"one, two!", kTQChunkTrueWord, 1, 1, false, false, 0, kWhole, 5, 8, 0},
        // Words: white space runs, quoted words, the separator taken in.
        {u"one  two  three", kTQChunkWord, 1, 1, false, false, 0, kWhole, 5, 8, 0},
        {u"one  two  three", kTQChunkWord, 1, 1, true, false, 0, kWhole, 5, 10, 0},
        {u"one  two  three", kTQChunkWord, 2, 1, true, false, 0, kWhole, 8, 15, 0},
        {u"say \"hello world\" now", kTQChunkWord, 1, 1, false, false, 0, kWhole, 4, 17, 0},
        {u"   a", kTQChunkWord, 0, 1, false, false, 0, kWhole, 3, 4, 0},
        {u"a b", kTQChunkWord, 5, 1, false, false, 0, kWhole, 3, 3, 0},
        // Tokens: a comment is no token.
        {u"put 1 into x -- note", kTQChunkToken, 1, 2, false, false, 0, kWhole, 4, 10, 0},
        {u"put 1 into x", kTQChunkToken, 0, 1, false, false, 6, kWhole, 6, 10, 0},
        // Characters are grapheme clusters; code points join surrogate pairs.
        {u"e\u0301x", kTQChunkChar, 0, 1, false, false, 0, kWhole, 0, 2, 0},
        {u"e\u0301x", kTQChunkChar, 1, 1, false, false, 0, kWhole, 2, 3, 0},
        {u"abcd", kTQChunkChar, 2, 0, false, false, 0, kWhole, 2, 2, 0},
        {u"a\U0001F600b", kTQChunkCodepoint, 1, 1, false, false, 0, kWhole, 1, 3, 0},
        {u"a\U0001F600b", kTQChunkCodeunit, 1, 2, false, false, 0, kWhole, 1, 3, 0},
        {u"abcdef", kTQChunkByte, 2, 1, false, false, 0, kWhole, 2, 3, 0},
        {u"abc", kTQChunkCodeunit, 5, 1, false, false, 0, kWhole, 3, 3, 0},
    };
    for (const LocateCase &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQStringRef t_text = Make(t_case.text);
        // No row expects 99, so a result that is not written stands out.
        uindex_t t_start = 99, t_finish = 99, t_missing = 99;
        // The two flags come after the first two results and before the third; being both bool,
        // they can be swapped without a compiler error.
        TQChunksLocateInRange(t_ctxt, t_text, t_case.range_start, t_case.range_length, t_case.type, t_case.first,
                              t_case.count, t_start, t_finish, t_case.include, t_case.further, t_missing);
        std::string t_label = Narrow(t_case.text) + " type " + std::to_string(t_case.type) + " first " +
                              std::to_string(t_case.first);
        EXPECT_EQ(t_start, t_case.start) << t_label;
        EXPECT_EQ(t_finish, t_case.finish) << t_label;
        EXPECT_EQ(t_missing, t_case.missing) << t_label;
        TQValueRelease(t_text);
    }
}

struct CountCase
{
    const char16_t *text;
    uint32_t type;
    // Set for each row, though it matters only to the item rows.
    const char16_t *item_delimiter;
    uindex_t count;
};

TEST_F(TextChunks, CountsChunks)
{
    // A trailing delimiter ends the last chunk and opens no new one: "a,b," has 2 items and ","
    // has 1, while "a,,b" has 3 because the empty item lies between two delimiters. Locating is
    // more lenient, as index 1 of "a," above is an empty item with none missing.
    const CountCase kCases[] = {
        {u"a,b,", kTQChunkItem, u",", 2},
        {u",", kTQChunkItem, u",", 1},
        {u"", kTQChunkItem, u",", 0},
        {u"a,,b", kTQChunkItem, u",", 3},
        // The default option is caseless: "X" delimits too.
        {u"aXbxc", kTQChunkItem, u"x", 3},
        {u"", kTQChunkLine, u",", 0},
        {u"\n", kTQChunkLine, u",", 1},
        {u"a\u2029b\nc", kTQChunkParagraph, u",", 2},
        {u"one \"two three\" four", kTQChunkWord, u",", 3},
        {u"put 1 into x -- note", kTQChunkToken, u",", 4},
        {u"", kTQChunkToken, u",", 0},
        {u"e\u0301x", kTQChunkChar, u",", 2},
        {u"e\u0301x", kTQChunkCodepoint, u",", 3},
        {u"a\U0001F600", kTQChunkCodeunit, u",", 3},
        {u"Hi there. Bye now.", kTQChunkSentence, u",", 2},
        {u"one, two!", kTQChunkTrueWord, u",", 2},
    };
    for (const CountCase &t_case : kCases)
    {
        TQExecContext t_ctxt;
        SetItemDelimiter(t_ctxt, t_case.item_delimiter);
        TQStringRef t_text = Make(t_case.text);
        uindex_t t_count = 99;
        TQChunksCount(t_ctxt, t_case.type, t_text, t_count);
        EXPECT_EQ(t_count, t_case.count) << Narrow(t_case.text) << " type " << t_case.type;
        TQValueRelease(t_text);
    }
}

// A mark over the whole text, narrowed level by level.
struct MarkLevel
{
    // Chunk numbers count from 1, and negative ones count back from the end, so -1 is the last
    // chunk.
    uint32_t type;
    // Chunk numbers, or an ordinal id when ordinal is set.
    int32_t first, last;
    // Chooses the function called below. When set, first holds the ordinal's id and last is not
    // used.
    bool ordinal;
};

struct MarkCase
{
    const char *label;
    const char16_t *text;
    // Applied in order from the outermost chunk inwards, each level narrowing the mark that the
    // previous one left.
    std::vector<MarkLevel> levels;
    bool pad, include;
    const char16_t *result_text;
    // Positions refer to the text after padding, and added is the number of delimiters put in.
    uindex_t start, finish, added;
};

TEST_F(TextChunks, NarrowsMarksForReadingAndChanging)
{
    // Item 5 of "a,b" needs three more commas, so the text becomes "a,b,,," and the mark is empty
    // at 6. In a nested case the commas go in at the end of the line, ahead of its line feed. The
    // middle of n chunks is n / 2 + 1, so 3 for both four and five lines. For char -3 to -1 of
    // seven, -3 is the fifth character, hence 4 to 7.
    const MarkCase kCases[] = {
        {"put into item 5 pads three commas", u"a,b", {{kTQChunkItem, 5, 5, false}}, true, false, u"a,b,,,", 6, 6, 3},
        {"line 3 of nothing pads two lines", u"", {{kTQChunkLine, 3, 3, false}}, true, false, u"\n\n", 2, 2, 2},
        {"item 3 of line 2 pads inside the line", u"x\na\ny",
         {{kTQChunkLine, 2, 2, false}, {kTQChunkItem, 3, 3, false}}, true, false, u"x\na,,\ny", 5, 5, 2},
        {"paragraphs are not padded", u"a", {{kTQChunkParagraph, 4, 4, false}}, true, false, u"a", 1, 1, 0},
        {"the last item of a,b,", u"a,b,", {{kTQChunkItem, kTQChunkLast, 0, true}}, false, false, u"a,b,", 2, 3, 0},
        {"middle of four lines is line 3", u"a\nb\nc\nd", {{kTQChunkLine, kTQChunkMiddle, 0, true}}, false, false,
         u"a\nb\nc\nd", 4, 5, 0},
        {"middle of five lines is line 3", u"a\nb\nc\nd\ne", {{kTQChunkLine, kTQChunkMiddle, 0, true}}, false, false,
         u"a\nb\nc\nd\ne", 4, 5, 0},
        {"char 2 to 5", u"abcdefg", {{kTQChunkChar, 2, 5, false}}, false, false, u"abcdefg", 1, 5, 0},
        {"char -3 to -1", u"abcdefg", {{kTQChunkChar, -3, -1, false}}, false, false, u"abcdefg", 4, 7, 0},
        {"char 5 to 3 is empty before the fifth", u"abcdefg", {{kTQChunkChar, 5, 3, false}}, false, false, u"abcdefg",
         4, 4, 0},
        {"char -10 to 2 of three", u"abc", {{kTQChunkChar, -10, 2, false}}, false, false, u"abc", 0, 2, 0},
        {"item -2", u"a,b,c", {{kTQChunkItem, -2, -2, false}}, false, false, u"a,b,c", 2, 3, 0},
        {"word 2 of line 4", u"1\n2\n3\nfour five six\n5",
         {{kTQChunkLine, 4, 4, false}, {kTQChunkWord, 2, 2, false}}, false, false, u"1\n2\n3\nfour five six\n5", 11,
         15, 0},
        {"deleting char 1 of word 2 takes the char alone", u"a b c",
         {{kTQChunkWord, 2, 2, false}, {kTQChunkChar, 1, 1, false}}, false, true, u"a b c", 2, 3, 0},
        {"deleting line 2 takes its line end", u"a\nb\nc", {{kTQChunkLine, 2, 2, false}}, false, true, u"a\nb\nc", 2,
         4, 0},
        {"byte 3 reads the text as data", u"abcdef", {{kTQChunkByte, 3, 3, false}}, false, false, u"abcdef", 2, 3, 0},
        {"byte 10 of three bytes is past the end", u"abc", {{kTQChunkByte, 10, 10, false}}, false, false, u"abc", 9,
         10, 0},
        {"byte 2 of char 3", u"abcdef", {{kTQChunkChar, 3, 3, false}, {kTQChunkByte, 1, 1, false}}, false, false,
         u"abcdef", 2, 3, 0},
        {"the last byte", u"abc", {{kTQChunkByte, kTQChunkLast, 0, true}}, false, false, u"abc", 2, 3, 0},
    };
    for (const MarkCase &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQTextMark t_mark;
        // The mark takes over the reference made in the next line, and TQTextMarkClear at the end
        // of the row gives it up, so the text is not released separately.
        t_mark.text = Make(t_case.text);
        // Only the end is set; together with the mark's initial start this covers the whole text.
        t_mark.finish = TQStringGetLength(static_cast<TQStringRef>(t_mark.text));
        for (size_t i = 0; i < t_case.levels.size(); i++)
        {
            const MarkLevel &t_level = t_case.levels[i];
            // True for all levels but the innermost. An outer chunk must not take in the separator
            // before it, as the next level would then count from that separator instead of from
            // the chunk's own first character.
            bool t_further = i + 1 < t_case.levels.size();
            // Bytes have their own pair of functions without the padding and separator flags, and
            // of these the ordinal one reports through its result whether it marked anything.
            if (t_level.type == kTQChunkByte && t_level.ordinal)
                EXPECT_TRUE(TQChunksNarrowMarkToBytesByOrdinal(t_ctxt, uint32_t(t_level.first), t_mark));
            else if (t_level.type == kTQChunkByte)
                TQChunksNarrowMarkToBytesByRange(t_ctxt, t_level.first, t_level.last, t_mark);
            else if (t_level.ordinal)
                TQChunksNarrowMarkByOrdinal(t_ctxt, t_level.type, uint32_t(t_level.first), t_case.pad,
                                            t_case.include, t_further, t_mark);
            else
                TQChunksNarrowMarkByRange(t_ctxt, t_level.type, t_level.first, t_level.last, t_case.pad,
                                          t_case.include, t_further, t_mark);
        }
        // Padding, clamping and marks past the end are all normal outcomes here, so no row may
        // leave an error status.
        EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal) << t_case.label;
        EXPECT_EQ(Narrow(Units(t_mark.text)), Narrow(t_case.result_text)) << t_case.label;
        EXPECT_EQ(t_mark.start, t_case.start) << t_case.label;
        EXPECT_EQ(t_mark.finish, t_case.finish) << t_case.label;
        EXPECT_EQ(t_mark.added, t_case.added) << t_case.label;
        TQTextMarkClear(t_mark);
    }
}

TEST_F(TextChunks, OrdinalsThatSelectNothing)
{
    // "next word": the line on standard error, 810, the mark untouched.
    TQExecContext t_ctxt;
    TQTextMark t_mark;
    t_mark.text = Make(u"one two");
    // Neither 1 nor 5 is an end of the seven-unit text, so an untouched mark can be told from one
    // reset to the whole text or to nothing.
    t_mark.start = 1;
    t_mark.finish = 5;
    // Capturing has to start before the call, and fetching the output also ends it, so later
    // messages reach standard error again.
    testing::internal::CaptureStderr();
    TQChunksNarrowMarkToWordsByOrdinal(t_ctxt, kTQChunkNext, false, false, false, t_mark);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TQChunk: ERROR bad extents\n");
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_EQ(Errors(), "810,0,0");
    EXPECT_EQ(t_mark.start, 1u);
    EXPECT_EQ(t_mark.finish, 5u);
    // The same mark is reused below, so its text has to be given up before a new one is stored in
    // it.
    TQTextMarkClear(t_mark);

    // "any" byte of nothing marks nothing and says so.
    TQExecContext t_empty;
    t_mark.text = Make(u"");
    EXPECT_FALSE(TQChunksNarrowMarkToBytesByOrdinal(t_empty, kTQChunkAny, t_mark));
    EXPECT_EQ(t_mark.start, 0u);
    EXPECT_EQ(t_mark.finish, 0u);
    EXPECT_EQ(t_empty.status, kTQExecStatusNormal);
    TQTextMarkClear(t_mark);
}

TEST_F(TextChunks, DelimiterMatchesKeepTheirOwnLength)
{
    // A two-unit line delimiter matched caselessly: the separator taken in
    // with the line is what matched, "AB" as much as "ab".
    TQExecContext t_ctxt;
    // In "1AB2ab3" the caseless delimiters are at 1 to 3 and 4 to 6. Line index 1 is "2" at 3 and
    // takes in the "ab" after it, ending at 6. Index 2 is the last line, "3", so it takes in the
    // "ab" before it and starts at 4.
    TQStringRef t_ab = Make(u"ab");
    t_ctxt.setLineDelimiter(t_ab);
    TQValueRelease(t_ab);
    TQStringRef t_text = Make(u"1AB2ab3");
    uindex_t t_start, t_finish, t_missing;
    TQChunksLocateInRange(t_ctxt, t_text, 0, 7, kTQChunkLine, 1, 1, t_start, t_finish, true, false, t_missing);
    EXPECT_EQ(t_start, 3u);
    EXPECT_EQ(t_finish, 6u);
    TQChunksLocateInRange(t_ctxt, t_text, 0, 7, kTQChunkLine, 2, 1, t_start, t_finish, true, false, t_missing);
    EXPECT_EQ(t_start, 4u);
    EXPECT_EQ(t_finish, 7u);
    // Only the lower-case "ab" delimits from here on, which leaves the two lines "1AB2" and "3".
    t_ctxt.setCaseSensitive(true);
    uindex_t t_count;
    TQChunksCount(t_ctxt, kTQChunkLine, t_text, t_count);
    EXPECT_EQ(t_count, 2u);
    TQValueRelease(t_text);
}

// A mark given backwards, from 4 to 1, has to read the same text as 1 to 4 and not come out empty.
TEST_F(TextChunks, ReadsAMarkInEitherOrder)
{
    TQExecContext t_ctxt;
    TQStringRef t_text = Make(u"abcdef");
    TQStringRef t_forward, t_backward;
    TQChunksCopyMarkedText(t_ctxt, t_text, 1, 4, t_forward);
    TQChunksCopyMarkedText(t_ctxt, t_text, 4, 1, t_backward);
    EXPECT_EQ(Narrow(Units(t_forward)), "bcd");
    EXPECT_EQ(Narrow(Units(t_backward)), "bcd");
    TQValueRelease(t_forward);
    TQValueRelease(t_backward);
    TQValueRelease(t_text);
}

// The chunks a "repeat for each" step by step would see.
std::vector<std::string> Walk(TQExecContext &ctxt, TQTextChunkIterator *iterator,
                              void (*between)(TQExecContext &, size_t) = nullptr)
{
    // Steps the iterator to its end and copies each chunk. The iterator stays with the caller, who
    // deletes it.
    std::vector<std::string> t_chunks;
    while (TQChunksIteratorStep(ctxt, iterator))
    {
        TQStringRef t_chunk;
        EXPECT_TRUE(TQStringCopySubstring(iterator->getString(), iterator->getChunk(), t_chunk));
        t_chunks.push_back(Narrow(Units(t_chunk)));
        TQValueRelease(t_chunk);
        // Runs after the chunk has been copied and before the next step, so a change made to the
        // context here can affect only the following chunks. The count passed includes the chunk
        // just read.
        if (between != nullptr)
            between(ctxt, t_chunks.size());
    }
    return t_chunks;
}

TEST_F(TextChunks, StepsRereadTheDelimitersAndOptions)
{
    TQExecContext t_ctxt;
    TQStringRef t_text = Make(u"a,b;c");
    // The first step splits at the comma and gives "a". The delimiter then becomes a semicolon, so
    // the rest, "b;c", falls into "b" and "c"; had the comma been kept from creation, the second
    // chunk would be "b;c".
    TQTextChunkIterator *t_items = TQChunksCreateIterator(t_ctxt, t_text, kTQChunkItem);
    // The lambda must capture nothing, or it would not convert to the plain function pointer Walk
    // takes; the count lets it act after the first chunk only.
    std::vector<std::string> t_seen = Walk(t_ctxt, t_items, [](TQExecContext &ctxt, size_t count) {
        if (count == 1)
        {
            TQStringRef t_semicolon;
            ASSERT_TRUE(TQStringCreateWithCString(";", t_semicolon));
            ctxt.setItemDelimiter(t_semicolon);
            TQValueRelease(t_semicolon);
        }
    });
    EXPECT_EQ(t_seen, (std::vector<std::string>{"a", "b", "c"}));
    delete t_items;
    TQValueRelease(t_text);

    // Case sensitivity turned on after the first line: "X" no longer splits.
    TQExecContext t_case;
    TQStringRef t_x;
    ASSERT_TRUE(TQStringCreateWithCString("x", t_x));
    t_case.setLineDelimiter(t_x);
    TQValueRelease(t_x);
    t_text = Make(u"1x2X3x4");
    TQTextChunkIterator *t_lines = TQChunksCreateIterator(t_case, t_text, kTQChunkLine);
    t_seen = Walk(t_case, t_lines, [](TQExecContext &ctxt, size_t) { ctxt.setCaseSensitive(true); });
    EXPECT_EQ(t_seen, (std::vector<std::string>{"1", "2X3", "4"}));
    delete t_lines;
    TQValueRelease(t_text);
}

TEST_F(TextChunks, TokenIteratorsCountFromTheirRange)
{
    TQExecContext t_ctxt;
    TQStringRef t_text = Make(u"put 1 into x -- note");
    // The range of 8 units from 4 covers "1 into x". Starts are relative to the range, so "into",
    // at 6 in the text, is reported at 2.
    TQTextChunkIterator *t_tokens = TQChunksCreateIteratorInRange(t_ctxt, t_text, 4, 8, kTQChunkToken);
    ASSERT_NE(t_tokens, nullptr);
    ASSERT_TRUE(t_tokens->next());
    EXPECT_EQ(t_tokens->getStart(), 0u);
    EXPECT_EQ(t_tokens->getLength(), 1u);
    ASSERT_TRUE(t_tokens->next());
    EXPECT_EQ(t_tokens->getStart(), 2u);
    EXPECT_EQ(t_tokens->getLength(), 4u);
    // Counts only what is left after the two steps, the single token "x", and uses it up, so the
    // next step fails.
    EXPECT_EQ(t_tokens->countChunks(), 1u);
    EXPECT_FALSE(t_tokens->next());
    delete t_tokens;
    // A bad token ends the walk without recording anything.
    TQStringRef t_bad = Make(u"a \"open");
    TQTextChunkIterator *t_walk = TQChunksCreateIterator(t_ctxt, t_bad, kTQChunkToken);
    // The token "a" counts; the quoted string that is never closed ends the walk. Since Errors
    // does not clear, the empty list checked next also covers the first iterator.
    EXPECT_EQ(t_walk->countChunks(), 1u);
    EXPECT_EQ(Errors(), "");
    // Each iterator is deleted before the text it walks is released, so it cannot outlive that
    // text.
    delete t_walk;
    TQValueRelease(t_bad);
    TQValueRelease(t_text);
}

}  // namespace
