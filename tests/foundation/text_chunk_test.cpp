// Chunk range resolution and the text chunk iterators.

#include "foundation/text-chunk.h"
#include "foundation/string-chars.h"
#include "tests/foundation/test-support.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tq_test;

namespace
{

// Far above the last positions used in the table, so it cannot be mistaken for one of them.
constexpr index_t kNone = 0x7FFFFFFF;  // no last chunk: an index case

// One request and its expected answer. The request counts from 1, or from the end when negative;
// the answer is a start counted from 0 and a count. Range 2 to 4 becomes start 1, count 3, and -3
// to -1 over 10 units becomes start 7, count 3.
struct ResolveCase
{
    const char *name;
    // Counted in units of the text and cut to its end: {8, 100} over 10 units leaves 2, so index
    // -1 gives start 1. A base that begins beyond the end is treated as empty.
    std::optional<TQRange> base;
    index_t first;
    index_t last;  // kNone: resolve first as one index
    // Without strict, a request outside the text still succeeds: 8 to 20 gives start 7, count 13.
    // With strict it fails, unless a flag makes room for one position more. allow_past_end accepts
    // index 11 of 10 but not 12. allow_zero accepts index 0, and also -11, which comes to 10 - 11
    // + 1 = 0.
    bool strict, allow_zero, allow_past_end;
    bool ok;
    // Relative to the base range where there is one: index -1 in {3, 4} gives start 3, not 6. Rows
    // with ok false hold zeros here that are never compared.
    uindex_t start, count;
};

// Over the 10-unit text "abcdefghij".
const ResolveCase kStringCases[] = {
    {"range 2 to 4", {}, 2, 4, false, false, false, true, 1, 3},
    {"last three", {}, -3, -1, false, false, false, true, 7, 3},
    {"from zero", {}, 0, 2, false, false, false, true, 0, 2},
    {"from zero strict", {}, 0, 2, true, false, false, false, 0, 0},
    {"from zero strict allowed", {}, 0, 2, true, true, false, true, 0, 2},
    {"whole strict", {}, 1, 10, true, false, false, true, 0, 10},
    {"one past strict", {}, 1, 11, true, false, false, false, 0, 0},
    {"one past allowed", {}, 1, 11, true, false, true, true, 0, 11},
    {"two past allowed", {}, 1, 12, true, false, true, false, 0, 0},
    {"past the end loose", {}, 8, 20, false, false, false, true, 7, 13},
    {"reversed", {}, 5, 2, false, false, false, true, 4, 0},
    {"far negative start", {}, -20, 3, false, false, false, true, 0, 3},
    {"far negative start strict", {}, -20, 3, true, true, true, false, 0, 0},
    {"empty strict", {}, 3, 2, true, false, false, false, 0, 0},
    {"index last", {}, -1, kNone, false, false, false, true, 9, 1},
    {"index first", {}, 1, kNone, false, false, false, true, 0, 1},
    {"index past loose", {}, 11, kNone, false, false, false, true, 10, 1},
    {"index past strict", {}, 11, kNone, true, false, false, false, 0, 0},
    {"index past allowed", {}, 11, kNone, true, false, true, true, 10, 1},
    {"index two past allowed", {}, 12, kNone, true, false, true, false, 0, 0},
    {"index zero", {}, 0, kNone, false, false, false, true, 0, 0},
    {"index zero strict", {}, 0, kNone, true, false, false, false, 0, 0},
    {"index zero allowed", {}, 0, kNone, true, true, false, true, 0, 0},
    {"index before first", {}, -11, kNone, true, true, false, true, 0, 0},
    {"index far before", {}, -12, kNone, true, true, true, false, 0, 0},
    // Within the base range "defg": counted from its start, results relative to it.
    {"base index positive", TQRange{3, 4}, 2, kNone, false, false, false, true, 1, 1},
    {"base index last", TQRange{3, 4}, -1, kNone, false, false, false, true, 3, 1},
    {"base index strict end", TQRange{3, 4}, 4, kNone, true, false, false, true, 3, 1},
    {"base index strict past", TQRange{3, 4}, 5, kNone, true, false, false, false, 0, 0},
    {"base range", TQRange{3, 4}, 2, -1, false, false, false, true, 1, 3},
    {"base range strict past", TQRange{3, 4}, 2, 5, true, false, false, false, 0, 0},
    {"base clamped", TQRange{8, 100}, -1, kNone, false, false, false, true, 1, 1},
    {"base beyond", TQRange{20, 5}, -1, -1, false, false, false, true, 0, 0},
};

// Carries no state of its own; it exists so that each table row runs, and is reported, as a
// separate test.
class ChunkResolveTest : public testing::TestWithParam<ResolveCase>
{
};

TEST_P(ChunkResolveTest, StringUnits)
{
    const ResolveCase &c = GetParam();
    TQStringRef t_string = MakeString("abcdefghij");
    // A null base means the whole string. Otherwise the pointer leads into the test parameter,
    // which outlives the call.
    const TQRange *t_base = c.base ? &*c.base : nullptr;
    // Many rows expect 0, so the outputs start at a value no row expects. An output that was never
    // written then fails the comparison.
    uindex_t t_start = 0xDEAD, t_count = 0xDEAD;
    // The same table serves both entry points: kNone in last selects the single-index call, and
    // other values select the range call.
    bool t_ok = c.last == kNone ? TQTextChunkResolveStringIndex(t_string, t_base, c.first, c.strict, c.allow_zero, c.allow_past_end, t_start, t_count)
                                : TQTextChunkResolveStringRange(t_string, t_base, c.first, c.last, c.strict, c.allow_zero, c.allow_past_end, t_start, t_count);
    EXPECT_EQ(t_ok, c.ok);
    // The outputs are compared only after success; a refused request promises nothing about them
    // here.
    if (c.ok)
    {
        EXPECT_EQ(t_start, c.start);
        EXPECT_EQ(t_count, c.count);
    }
    TQValueRelease(t_string);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkResolveTest, testing::ValuesIn(kStringCases), [](const testing::TestParamInfo<ResolveCase> &info) {
    std::string t_name;
    // Test names may hold only letters, digits and underscores, so "range 2 to 4" becomes
    // range_2_to_4. The cast is needed because isalnum is undefined for negative char values.
    for (const char *p = info.param.name; *p != '\0'; p++)
        t_name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return t_name;
});

TEST(ChunkResolve, CharactersCountGraphemeClusters)
{
    // e + U+0301, x, y: three characters in four units.
    const unichar_t t_units[] = {u'e', 0x0301, u'x', u'y'};
    TQStringRef t_string = nullptr;
    ASSERT_TRUE(TQStringCreateUnicodeWithChars(t_units, 4, t_string));
    uindex_t t_start, t_count;
    ASSERT_TRUE(TQTextChunkResolveCharIndex(t_string, nullptr, -1, true, false, false, t_start, t_count));
    // The third character is y. Its position is 2 in characters, although it sits at unit 3.
    EXPECT_EQ(t_start, 2u);
    EXPECT_EQ(t_count, 1u);
    // The string has 4 units but only 3 characters, so index 4 lies past the end.
    EXPECT_FALSE(TQTextChunkResolveCharIndex(t_string, nullptr, 4, true, false, false, t_start, t_count));
    // The base range is in units; the result counts characters within it.
    TQRange t_base = TQRangeMake(0, 3);
    // Units 0 to 2 hold the e with its accent and the x, which makes two characters.
    ASSERT_TRUE(TQTextChunkResolveCharRange(t_string, &t_base, 1, -1, true, false, false, t_start, t_count));
    EXPECT_EQ(t_start, 0u);
    EXPECT_EQ(t_count, 2u);
    TQValueRelease(t_string);
}

TEST(ChunkResolve, DataAndListCountTheirElements)
{
    const uint8_t t_bytes[] = {1, 2, 3, 4, 5};
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(t_bytes, 5, t_data));
    uindex_t t_start, t_count;
    // With 5 bytes, -2 to -1 means the fourth and fifth: start 3, count 2.
    ASSERT_TRUE(TQTextChunkResolveDataRange(t_data, nullptr, -2, -1, true, false, false, t_start, t_count));
    EXPECT_EQ(t_start, 3u);
    EXPECT_EQ(t_count, 2u);
    EXPECT_FALSE(TQTextChunkResolveDataIndex(t_data, nullptr, 6, true, false, false, t_start, t_count));
    TQValueRelease(t_data);

    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreateMutable(t_list));
    for (const char *t_text : {"a", "b", "c"})
        ASSERT_TRUE(TQProperListPushElementOntoBack(t_list, TQSTR(t_text)));
    // The list has 3 elements, so -3 is the first one and still inside under strict.
    ASSERT_TRUE(TQTextChunkResolveListIndex(t_list, nullptr, -3, true, false, false, t_start, t_count));
    EXPECT_EQ(t_start, 0u);
    EXPECT_EQ(t_count, 1u);
    TQValueRelease(t_list);
}

// Passed through the resolver as an untyped pointer. It supplies the length and records how often
// the length was asked for, since finding it can be costly for a real caller.
struct CountingContext
{
    index_t total;
    int calls;
};

index_t CountFromContext(void *context)
{
    CountingContext *t_context = static_cast<CountingContext *>(context);
    t_context->calls++;
    return t_context->total;
}

TEST(ChunkResolve, CallbackIsAskedOnlyWhenNeeded)
{
    CountingContext t_context{4, 0};
    uindex_t t_start, t_count;
    // Both ends are positive and nothing is checked against the end, so the answer 1, 2 follows
    // from the arguments alone and the callback must stay untouched.
    ASSERT_TRUE(TQTextChunkResolveRange(CountFromContext, &t_context, nullptr, 2, 3, false, false, false, t_start, t_count));
    EXPECT_EQ(t_context.calls, 0);
    EXPECT_EQ(t_start, 1u);
    EXPECT_EQ(t_count, 2u);

    // A negative index cannot be placed without the length: 4 - 1 + 1 = 4, so start 3. The counter
    // still stood at 0, so 1 means a single call.
    ASSERT_TRUE(TQTextChunkResolveIndex(CountFromContext, &t_context, nullptr, -1, false, false, false, t_start, t_count));
    EXPECT_EQ(t_context.calls, 1);
    EXPECT_EQ(t_start, 3u);

    // A negative total counts as unbounded.
    CountingContext t_unbounded{-1, 0};
    // Strict would normally refuse an index this far out, but without an end there is nothing to
    // exceed.
    EXPECT_TRUE(TQTextChunkResolveIndex(CountFromContext, &t_unbounded, nullptr, 1000000, true, false, false, t_start, t_count));
    EXPECT_EQ(t_start, 999999u);
}

////////////////////////////////////////////////////////////////////////////////
// Iterators

struct IteratorDeleter
{
    // Destroying the iterator also gives up its hold on the string. Tests may therefore release
    // their own reference first and let the iterator go at the end of the scope.
    void operator()(TQTextChunkIterator *iterator) const { delete iterator; }
};
using IteratorPtr = std::unique_ptr<TQTextChunkIterator, IteratorDeleter>;

// The defaults match those of IteratorCase. An absent range is passed as null, which walks the
// whole string.
IteratorPtr MakeIterator(TQStringRef string, const std::optional<TQRange> &range, TQChunkType type, const char *line = "\n", const char *item = ",",
                         TQStringCompareOption option = kTQStringCompareCaselessNormalized)
{
    TQStringRef t_line = MakeString(line), t_item = MakeString(item);
    IteratorPtr t_iterator(TQTextChunkCreateIterator(string, range ? &*range : nullptr, type, t_line, t_item, option));
    // The caller's references to the delimiters end here, before the first step, so the iterator
    // must not depend on them.
    TQValueRelease(t_line);
    TQValueRelease(t_item);
    EXPECT_NE(t_iterator, nullptr);
    return t_iterator;
}

// What one complete walk produced. Starts are offsets into the whole string even when the iterator
// was given a range.
struct Walk
{
    std::vector<std::u16string> chunks;
    std::vector<uindex_t> starts;
    // Stays true for a walk without chunks, because there is no last chunk to mark.
    bool exhausted_at_last = true;  // the flag is set exactly at the last chunk
};

// Steps the iterator to its end and cuts each chunk out of a copy of the text by the start and
// length it reports. Along the way it checks the exhausted flag from both sides: not set while
// another chunk follows, and set once the walk is over.
Walk WalkAll(TQTextChunkIterator &iterator)
{
    Walk t_walk;
    std::u16string t_text = TextOf(iterator.getString());
    bool t_any = false;
    for (;;)
    {
        // Read before next(), because the question is whether the previous chunk had been marked
        // as the last one.
        bool t_was_exhausted = iterator.isExhausted();
        if (!iterator.next())
            break;
        // A flag already set before the first chunk is not counted against the iterator.
        if (t_any && t_was_exhausted)
            t_walk.exhausted_at_last = false;  // set before the last chunk
        t_walk.chunks.push_back(t_text.substr(iterator.getStart(), iterator.getLength()));
        t_walk.starts.push_back(iterator.getStart());
        t_any = true;
    }
    // Reached after the step that failed. If the flag is still unset now, the last chunk was never
    // marked.
    if (t_any && !iterator.isExhausted())
        t_walk.exhausted_at_last = false;
    return t_walk;
}

// One walk and the chunks it should give. Rows leave out the trailing fields when the defaults
// fit, so a new field belongs at the end with a default of its own.
struct IteratorCase
{
    const char *name;
    TQChunkType type;
    std::u16string text;
    // Counted in units. It may cut through a chunk, which then appears shortened: {4, 5} of "one
    // two three" covers "two t" and gives two and t.
    std::optional<TQRange> range;
    std::vector<std::u16string> chunks;
    std::vector<uindex_t> starts;  // empty: not checked
    const char *line = "\n";
    const char *item = ",";
    TQStringCompareOption option = kTQStringCompareCaselessNormalized;
    // Trailing white space is found only by the step that fails, so the last
    // word does not know it is last.
    bool last_is_marked = true;
};

// A delimiter ends a chunk and does not start a new one: "a,,b" has an empty item in the middle,
// but "a,b," has two items and "," just one empty item. In words, a quote keeps blanks together
// until it closes, and a line end cuts it short and stays with the word. CR and LF are two
// characters here, although Unicode's cluster rules would join them.
const IteratorCase kIteratorCases[] = {
    {"items with empty", kTQChunkTypeItem, u"a,,b", {}, {u"a", u"", u"b"}, {0, 2, 3}},
    {"items trailing comma", kTQChunkTypeItem, u"a,b,", {}, {u"a", u"b"}, {}},
    {"items leading comma", kTQChunkTypeItem, u",a", {}, {u"", u"a"}, {}},
    {"items of empty", kTQChunkTypeItem, u"", {}, {}, {}},
    {"items of delimiter only", kTQChunkTypeItem, u",", {}, {u""}, {}},
    {"items in range", kTQChunkTypeItem, u"a,b,c,d", TQRange{2, 3}, {u"b", u"c"}, {2, 4}},
    {"items long delimiter", kTQChunkTypeItem, u"1<>2<><>3", {}, {u"1", u"2", u"", u"3"}, {}, "\n", "<>"},
    {"items caseless delimiter", kTQChunkTypeItem, u"aXbxc", {}, {u"a", u"b", u"c"}, {}, "\n", "x"},
    {"items exact delimiter", kTQChunkTypeItem, u"aXbxc", {}, {u"aXb", u"c"}, {}, "\n", "x", kTQStringCompareExact},
    {"lines", kTQChunkTypeLine, u"one\ntwo\n\nthree\n", {}, {u"one", u"two", u"", u"three"}, {0, 4, 8, 9}},
    {"lines by CR LF", kTQChunkTypeLine, u"a\r\nb\nc", {}, {u"a", u"b\nc"}, {}, "\r\n"},
    {"lines in range to end", kTQChunkTypeLine, u"x\ny\nz", TQRange{2, 0xFFFFFFFFu}, {u"y", u"z"}, {2, 4}},
    {"lines in empty range", kTQChunkTypeLine, u"x\ny", TQRange{1, 0}, {}, {}},
    {"paragraphs ignore the line delimiter", kTQChunkTypeParagraph, u"p|1\np2", {}, {u"p|1", u"p2"}, {}, "|"},
    {"words with quotes", kTQChunkTypeWord, u"one \"two three\" four", {}, {u"one", u"\"two three\"", u"four"}, {0, 4, 16}},
    {"words around white space", kTQChunkTypeWord, u"  lead \t  trail  ", {}, {u"lead", u"trail"}, {2, 10}, "\n", ",", kTQStringCompareCaselessNormalized, false},
    {"quote cut by line end", kTQChunkTypeWord, u"a \"open\nnext\"", {}, {u"a", u"\"open\n", u"next\""}, {}},
    {"quote never closed", kTQChunkTypeWord, u"x \"no close", {}, {u"x", u"\"no close"}, {}},
    {"quote closes mid word", kTQChunkTypeWord, u"\"a b\"c d", {}, {u"\"a b\"", u"c", u"d"}, {}},
    {"words of blanks", kTQChunkTypeWord, u"   ", {}, {}, {}},
    {"words in range", kTQChunkTypeWord, u"one two three", TQRange{4, 5}, {u"two", u"t"}, {4, 8}},
    {"characters combine", kTQChunkTypeCharacter, u"e\u0301x", {}, {u"e\u0301", u"x"}, {0, 2}},
    {"code points of combined", kTQChunkTypeCodepoint, u"e\u0301x", {}, {u"e", u"\u0301", u"x"}, {}},
    {"code points pair", kTQChunkTypeCodepoint, u"a\U0001F600b", {}, {u"a", u"\U0001F600", u"b"}, {0, 1, 3}},
    {"code units pair", kTQChunkTypeCodeunit, u"a\U0001F600", {}, {u"a", u"\xD83D", u"\xDE00"}, {}},
    {"characters pair", kTQChunkTypeCharacter, u"\U0001F600b", {}, {u"\U0001F600", u"b"}, {}},
    {"characters range cuts cluster", kTQChunkTypeCharacter, u"ae\u0301", TQRange{0, 2}, {u"a", u"e"}, {}},
    {"code points range cuts pair", kTQChunkTypeCodepoint, u"a\U0001F600", TQRange{0, 2}, {u"a", u"\xD83D"}, {}},
    {"native characters", kTQChunkTypeCharacter, u"ab\r\n", {}, {u"a", u"b", u"\r", u"\n"}, {}},
    {"sentences", kTQChunkTypeSentence, u"Hello there. How are you? Fine.", {}, {u"Hello there. ", u"How are you? ", u"Fine."}, {0, 13, 26}},
    {"sentences in range", kTQChunkTypeSentence, u"xHello there. Fine.", TQRange{1, 0xFFFFFFFFu}, {u"Hello there. ", u"Fine."}, {1, 14}},
    {"true words", kTQChunkTypeTrueWord, u"  hello, world!", {}, {u"hello", u"world"}, {2, 9}},
    {"true words in range", kTQChunkTypeTrueWord, u"ab cd ef", TQRange{1, 6}, {u"b", u"cd", u"e"}, {1, 3, 6}},
    {"true words of punctuation", kTQChunkTypeTrueWord, u"?! ,", {}, {}, {}},
};

class ChunkIteratorTest : public testing::TestWithParam<IteratorCase>
{
};

TEST_P(ChunkIteratorTest, Walks)
{
    const IteratorCase &c = GetParam();
    // Forces UTF-16 storage even for plain text, so the first half covers that path and the second
    // half the native one.
    TQStringRef t_string = MakeUnicodeStorage(c.text);
    IteratorPtr t_iterator = MakeIterator(t_string, c.range, c.type, c.line, c.item, c.option);
    ASSERT_NE(t_iterator, nullptr);
    EXPECT_EQ(t_iterator->getType(), c.type);
    Walk t_walk = WalkAll(*t_iterator);
    EXPECT_EQ(t_walk.chunks, c.chunks);
    // Many rows leave the starts empty to say they are unchecked. Comparing them anyway would fail
    // those rows.
    if (!c.starts.empty())
    {
        EXPECT_EQ(t_walk.starts, c.starts);
    }
    EXPECT_EQ(t_walk.exhausted_at_last, c.last_is_marked);
    // Asking again after the end must keep answering false and not start over.
    EXPECT_FALSE(t_iterator->next());
    TQValueRelease(t_string);

    // The same text held natively walks alike.
    std::string t_bytes;
    // Units beyond ASCII become NUL as a mark. The test below then skips the native walk for such
    // a text, because it has no sure native form and MakeString would end at the NUL.
    for (char16_t t_unit : c.text)
        t_bytes.push_back(t_unit < 0x80 ? char(t_unit) : '\0');
    if (t_bytes.find('\0') == std::string::npos)
    {
        TQStringRef t_native = MakeString(t_bytes.c_str());
        // Without this the second walk could run on UTF-16 storage again and prove nothing new.
        ASSERT_TRUE(TQStringIsNative(t_native));
        IteratorPtr t_native_iterator = MakeIterator(t_native, c.range, c.type, c.line, c.item, c.option);
        Walk t_native_walk = WalkAll(*t_native_iterator);
        EXPECT_EQ(t_native_walk.chunks, c.chunks);
        // Compared with the first walk and not with the table, so rows without starts are covered
        // too.
        EXPECT_EQ(t_native_walk.starts, t_walk.starts);
        TQValueRelease(t_native);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkIteratorTest, testing::ValuesIn(kIteratorCases), [](const testing::TestParamInfo<IteratorCase> &info) {
    // Two names that differ only in punctuation would turn into the same test name, which
    // GoogleTest rejects.
    std::string t_name;
    for (const char *p = info.param.name; *p != '\0'; p++)
        t_name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return t_name;
});

TEST(ChunkIterator, SimplifiesByStringAttributes)
{
    TQStringRef t_native = MakeString("abc");
    // In this native text each character is a single unit, so characters and code points can be
    // walked as plain units. A word still needs its own iterator.
    EXPECT_EQ(TQTextChunkSimplifyType(t_native, kTQChunkTypeCharacter), kTQChunkTypeCodeunit);
    EXPECT_EQ(TQTextChunkSimplifyType(t_native, kTQChunkTypeCodepoint), kTQChunkTypeCodeunit);
    EXPECT_EQ(TQTextChunkSimplifyType(t_native, kTQChunkTypeWord), kTQChunkTypeWord);
    TQStringRef t_combined = MakeUnicodeStorage(u"e\u0301");
    // The accent makes one character out of two units, so nothing simpler would give the same
    // chunks.
    EXPECT_EQ(TQTextChunkSimplifyType(t_combined, kTQChunkTypeCharacter), kTQChunkTypeCharacter);
    TQValueRelease(t_native);
    TQValueRelease(t_combined);

    EXPECT_EQ(TQTextChunkTypeForTextUnit(1), kTQChunkTypeCodepoint);
    EXPECT_EQ(TQTextChunkTypeForTextUnit(2), kTQChunkTypeCharacter);
    EXPECT_EQ(TQTextChunkTypeForTextUnit(7), kTQChunkTypeCodeunit);
}

TEST(ChunkIterator, TokensHaveNoIteratorHere)
{
    TQStringRef t_string = MakeString("a");
    // Null is the whole answer here, so there is no iterator to delete.
    EXPECT_EQ(TQTextChunkCreateIterator(t_string, nullptr, kTQChunkTypeToken, nullptr, nullptr, kTQStringCompareExact), nullptr);
    TQValueRelease(t_string);
}

TEST(ChunkIterator, HoldsItsStringUntilDestroyed)
{
    TQStringRef t_string = MakeString("a,b");
    uint32_t t_before = TQValueGetRetainCount(t_string);
    // Held as a plain pointer so that the delete happens at a visible point and the retain count
    // can be read on either side of it. Null delimiters are accepted as well.
    TQTextChunkIterator *t_iterator = TQTextChunkCreateIterator(t_string, nullptr, kTQChunkTypeItem, nullptr, nullptr, kTQStringCompareExact);
    ASSERT_NE(t_iterator, nullptr);
    EXPECT_EQ(TQValueGetRetainCount(t_string), t_before + 1);
    EXPECT_EQ(t_iterator->getOption(), kTQStringCompareExact);
    delete t_iterator;
    EXPECT_EQ(TQValueGetRetainCount(t_string), t_before);
    TQValueRelease(t_string);
}

////////////////////////////////////////////////////////////////////////////////
// The walking questions answered by the iterators' own shortcuts

struct AmongCase
{
    const char *name;
    TQChunkType type;
    std::u16string text;
    std::optional<TQRange> range;
    std::u16string needle;
    bool among;
    // The default ignores case and compares normalized text. That is why U+00E9 is found among the
    // characters of an e followed by U+0301.
    TQStringCompareOption option = kTQStringCompareCaselessNormalized;
};

// The needle has to equal a complete chunk: "b" is not among "a,bbb,c", and in "xa,a" the search
// must go on after the match inside "xa". A range moves the borders, so {1, 3} of "xa,b" covers
// "a,b" and makes "a" an item of its own. An empty needle matches an empty item, but not the place
// after a trailing comma.
const AmongCase kAmongCases[] = {
    {"item present", kTQChunkTypeItem, u"a,b,c", {}, u"b", true},
    {"item caseless", kTQChunkTypeItem, u"a,b,c", {}, u"B", true},
    {"item exact", kTQChunkTypeItem, u"a,b,c", {}, u"B", false, kTQStringCompareExact},
    {"item only inside another", kTQChunkTypeItem, u"a,bbb,c", {}, u"b", false},
    {"item after a partial match", kTQChunkTypeItem, u"xa,a", {}, u"a", true},
    {"item at start", kTQChunkTypeItem, u"ab,c", {}, u"ab", true},
    {"item outside range", kTQChunkTypeItem, u"a,b,c", TQRange{2, 3}, u"a", false},
    {"item at range start", kTQChunkTypeItem, u"xa,b", TQRange{1, 3}, u"a", true},
    {"empty item present", kTQChunkTypeItem, u"a,,b", {}, u"", true},
    {"empty item absent", kTQChunkTypeItem, u"a,b", {}, u"", false},
    {"empty item after trailing comma", kTQChunkTypeItem, u"a,b,", {}, u"", false},
    {"character", kTQChunkTypeCharacter, u"e\u0301x", {}, u"\u00E9", true},
    {"character is not its first unit", kTQChunkTypeCharacter, u"e\u0301x", {}, u"e", false},
    {"code point", kTQChunkTypeCodepoint, u"e\u0301x", {}, u"e", true},
    {"code unit", kTQChunkTypeCodeunit, u"abcdef", {}, u"e", true},
    {"code unit outside range", kTQChunkTypeCodeunit, u"abcdef", TQRange{0, 3}, u"e", false},
    {"code unit before range", kTQChunkTypeCodeunit, u"abcdef", TQRange{3, 3}, u"a", false},
    {"code unit empty", kTQChunkTypeCodeunit, u"abc", {}, u"", false},
};

class ChunkAmongTest : public testing::TestWithParam<AmongCase>
{
};

TEST_P(ChunkAmongTest, Answers)
{
    const AmongCase &c = GetParam();
    TQStringRef t_string = MakeUnicodeStorage(c.text);
    TQStringRef t_needle = MakeUnicodeStorage(c.needle);
    IteratorPtr t_iterator = MakeIterator(t_string, c.range, c.type, "\n", ",", c.option);
    // Asked of a fresh iterator, so the answer covers its whole range.
    EXPECT_EQ(t_iterator->isAmongChunks(t_needle), c.among);
    TQValueRelease(t_needle);
    TQValueRelease(t_string);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkAmongTest, testing::ValuesIn(kAmongCases), [](const testing::TestParamInfo<AmongCase> &info) {
    std::string t_name;
    for (const char *p = info.param.name; *p != '\0'; p++)
        t_name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return t_name;
});

// One search by position. The expected offset counts from 1, and 0 means not found.
struct OffsetCase
{
    const char *name;
    TQChunkType type;
    std::u16string text;
    std::optional<TQRange> range;
    std::u16string needle;
    // Chunks to pass over before the search; the offset then counts from there. In "a,b,c,b" with
    // skip 2 the match is the fourth item, so the answer is 4 - 2 = 2.
    index_t skip;
    // How many chunks may be looked at. "c" in "a,b,c" is the third item, so a limit of 3 finds it
    // and a limit of 2 gives 0.
    std::optional<uindex_t> limit;
    // True asks for a chunk equal to the needle, false for one that contains it. In "a,bb,b" the
    // search for "b" gives 3 and 2.
    bool whole;
    uindex_t offset;
};

// An empty needle gives 0 even where an empty item exists, unlike isAmongChunks. For code units,
// U+00E9 equals the two units e and U+0301 together: no single unit is equal to it, so the whole
// search gives 0, while the containing search finds it starting at the second unit.
const OffsetCase kOffsetCases[] = {
    {"item", kTQChunkTypeItem, u"a,b,c,b", {}, u"b", 0, {}, true, 2},
    {"item after skip", kTQChunkTypeItem, u"a,b,c,b", {}, u"b", 2, {}, true, 2},
    {"item skip past end", kTQChunkTypeItem, u"a,b", {}, u"b", 2, {}, true, 0},
    {"item within limit", kTQChunkTypeItem, u"a,b,c", {}, u"c", 0, 3u, true, 3},
    {"item beyond limit", kTQChunkTypeItem, u"a,b,c", {}, u"c", 0, 2u, true, 0},
    {"item whole skips partial", kTQChunkTypeItem, u"a,bb,b", {}, u"b", 0, {}, true, 3},
    {"item contains", kTQChunkTypeItem, u"a,bb,b", {}, u"b", 0, {}, false, 2},
    {"item no skip step", kTQChunkTypeItem, u",x", {}, u"x", -1, {}, false, 2},
    {"item in range", kTQChunkTypeItem, u"b,a,b,c", TQRange{2, 5}, u"b", 0, {}, true, 2},
    {"item not found", kTQChunkTypeItem, u"a,b", {}, u"z", 0, {}, false, 0},
    {"empty item", kTQChunkTypeItem, u"a,,b", {}, u"", 0, {}, false, 0},
    {"code unit", kTQChunkTypeCodeunit, u"abcabc", {}, u"c", 0, {}, true, 3},
    {"code unit after skip", kTQChunkTypeCodeunit, u"abcabc", {}, u"a", 1, {}, true, 3},
    {"code unit limit", kTQChunkTypeCodeunit, u"abcabc", {}, u"c", 0, 2u, true, 0},
    {"code unit in range", kTQChunkTypeCodeunit, u"abcabc", TQRange{3, 3}, u"b", 0, {}, true, 2},
    {"code unit range end", kTQChunkTypeCodeunit, u"abcxbc", TQRange{0, 3}, u"x", 0, {}, true, 0},
    {"code unit whole spans two", kTQChunkTypeCodeunit, u"xe\u0301", {}, u"\u00E9", 0, {}, true, 0},
    {"code unit contains spans two", kTQChunkTypeCodeunit, u"xe\u0301", {}, u"\u00E9", 0, {}, false, 2},
};

class ChunkOffsetTest : public testing::TestWithParam<OffsetCase>
{
};

TEST_P(ChunkOffsetTest, Answers)
{
    const OffsetCase &c = GetParam();
    TQStringRef t_string = MakeUnicodeStorage(c.text);
    TQStringRef t_needle = MakeUnicodeStorage(c.needle);
    IteratorPtr t_iterator = MakeIterator(t_string, c.range, c.type);
    // The limit travels as a pointer, so null can mean no limit and stay distinct from a limit of
    // 0.
    EXPECT_EQ(t_iterator->chunkOffset(t_needle, c.skip, c.limit ? &*c.limit : nullptr, c.whole), c.offset);
    TQValueRelease(t_needle);
    TQValueRelease(t_string);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkOffsetTest, testing::ValuesIn(kOffsetCases), [](const testing::TestParamInfo<OffsetCase> &info) {
    std::string t_name;
    for (const char *p = info.param.name; *p != '\0'; p++)
        t_name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return t_name;
});

// Code units count within the range they walk, not up to its end offset.
TEST(ChunkIterator, CodeunitCountStaysInItsRange)
{
    TQStringRef t_string = MakeString("abcdefgh");
    IteratorPtr t_whole = MakeIterator(t_string, {}, kTQChunkTypeCodeunit);
    EXPECT_EQ(t_whole->countChunks(), 8u);
    IteratorPtr t_range = MakeIterator(t_string, TQRange{5, 2}, kTQChunkTypeCodeunit);
    // The range ends at offset 7, so a count taken up to that offset would be too large. Only the
    // 2 units inside it count.
    EXPECT_EQ(t_range->countChunks(), 2u);
    IteratorPtr t_stepped = MakeIterator(t_string, TQRange{2, 4}, kTQChunkTypeCodeunit);
    ASSERT_TRUE(t_stepped->next());
    // One of the 4 units has already been stepped over, so the count covers the 3 that remain.
    EXPECT_EQ(t_stepped->countChunks(), 3u);
    TQValueRelease(t_string);
}

// A mutable copy shares its text until changed; the direct delimiter search
// must read the shared text, and the copy's own once it has changed.
TEST(ChunkIterator, DelimitedWalksSharedAndChangedText)
{
    TQStringRef t_source = MakeString("a,b");
    TQStringRef t_copy = nullptr;
    ASSERT_TRUE(TQStringMutableCopy(t_source, t_copy));
    IteratorPtr t_shared = MakeIterator(t_copy, {}, kTQChunkTypeItem);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(WalkAll(*t_shared).chunks, (std::vector<std::u16string>{u"a", u"b"}));

    // Changing the copy ends the sharing. The added comma and U+263A form a third item that exists
    // only in the copy's own text.
    ASSERT_TRUE(TQStringAppendChars(t_copy, reinterpret_cast<const unichar_t *>(u",\u263A"), 2));
    // A second iterator is needed, since t_shared has already walked to its end.
    IteratorPtr t_changed = MakeIterator(t_copy, {}, kTQChunkTypeItem);
    EXPECT_EQ(WalkAll(*t_changed).chunks, (std::vector<std::u16string>{u"a", u"b", u"\u263A"}));
    TQValueRelease(t_copy);
    TQValueRelease(t_source);
}

TEST(ChunkIterator, DelimitedCountIncludesEmptyChunks)
{
    TQStringRef t_string = MakeString(",a,,b,");
    IteratorPtr t_iterator = MakeIterator(t_string, {}, kTQChunkTypeItem);
    // The items are empty, a, empty and b. The final comma closes b and adds no fifth item.
    EXPECT_EQ(t_iterator->countChunks(), 4u);
    TQValueRelease(t_string);
}

}  // namespace
