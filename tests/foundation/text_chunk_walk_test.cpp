// The walking questions every text chunk iterator inherits: counting chunks,
// finding a chunk equal to a text, and the chunk number where a text occurs.

#include "foundation/text-chunk.h"
#include "tests/foundation/test-support.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tq_test;

namespace
{

// Hands out fixed (start, length) chunks, the way an iterator that drives a
// lexer would, so that only the inherited walks are exercised.
class FixedChunkIterator : public TQTextChunkIterator
{
public:
    FixedChunkIterator(TQStringRef string, std::vector<TQRange> chunks) : TQTextChunkIterator(string, kTQChunkTypeToken), m_chunks(std::move(chunks)) {}

    bool next() override
    {
        m_steps++;
        if (m_next >= m_chunks.size())
            return false;
        m_start = m_chunks[m_next].start;
        m_length = m_chunks[m_next].count;
        m_next++;
        m_exhausted = m_next == m_chunks.size();
        return true;
    }

    size_t steps() const { return m_steps; }

private:
    std::vector<TQRange> m_chunks;
    size_t m_next = 0;
    size_t m_steps = 0;
};

struct IteratorDeleter
{
    void operator()(TQTextChunkIterator *iterator) const { delete iterator; }
};
using IteratorPtr = std::unique_ptr<TQTextChunkIterator, IteratorDeleter>;

// "alpha beta gamma beta" as its four words.
struct WordsFixture : testing::Test
{
    void SetUp() override
    {
        text = MakeString("alpha beta gamma beta");
        iterator.reset(new (std::nothrow) FixedChunkIterator(text, {{0, 5}, {6, 4}, {11, 5}, {17, 4}}));
    }
    void TearDown() override
    {
        iterator.reset();
        TQValueRelease(text);
    }

    TQStringRef text = nullptr;
    std::unique_ptr<FixedChunkIterator, IteratorDeleter> iterator;
};

TEST_F(WordsFixture, CountsTheChunksLeft)
{
    EXPECT_EQ(iterator->countChunks(), 4u);
    EXPECT_EQ(iterator->countChunks(), 0u);
}

TEST_F(WordsFixture, CountsFromTheCurrentChunk)
{
    ASSERT_TRUE(iterator->next());
    EXPECT_EQ(iterator->countChunks(), 3u);
}

TEST_F(WordsFixture, AmongStopsAtTheFirstEqualChunk)
{
    TQStringRef t_needle = MakeString("BETA");
    EXPECT_TRUE(iterator->isAmongChunks(t_needle));
    EXPECT_EQ(iterator->steps(), 2u);
    TQValueRelease(t_needle);
}

TEST_F(WordsFixture, AmongRefusesTheEmptyTextWithoutWalking)
{
    EXPECT_FALSE(iterator->isAmongChunks(kTQEmptyString));
    EXPECT_EQ(iterator->steps(), 0u);
}

struct WalkCase
{
    const char *name;
    const char *needle;
    index_t skip;
    std::optional<uindex_t> limit;
    bool whole;
    TQStringCompareOption option;
    uindex_t offset;  // chunkOffset
    bool among;       // isAmongChunks
};

const WalkCase kWalkCases[] = {
    {"first", "beta", 0, {}, true, kTQStringCompareCaselessNormalized, 2, true},
    {"caseless", "GAMMA", 0, {}, true, kTQStringCompareCaselessNormalized, 3, true},
    {"exact", "GAMMA", 0, {}, true, kTQStringCompareExact, 0, false},
    {"after skip", "beta", 2, {}, true, kTQStringCompareExact, 2, true},
    {"skip all", "beta", 4, {}, true, kTQStringCompareExact, 0, true},
    {"contained", "amm", 0, {}, false, kTQStringCompareExact, 3, false},
    {"contained but not whole", "amm", 0, {}, true, kTQStringCompareExact, 0, false},
    {"limit reached", "gamma", 0, 3u, true, kTQStringCompareExact, 3, true},
    {"limit passed", "gamma", 0, 2u, true, kTQStringCompareExact, 0, true},
    {"limit zero", "alpha", 0, 0u, true, kTQStringCompareExact, 0, true},
    {"absent", "delta", 0, {}, false, kTQStringCompareExact, 0, false},
    {"spanning chunks", "a b", 0, {}, false, kTQStringCompareExact, 0, false},
};

class ChunkWalkTest : public testing::TestWithParam<WalkCase>
{
};

TEST_P(ChunkWalkTest, OffsetAndAmong)
{
    const WalkCase &c = GetParam();
    TQStringRef t_text = MakeString("alpha beta gamma beta");
    TQStringRef t_needle = MakeString(c.needle);
    const std::vector<TQRange> t_words{{0, 5}, {6, 4}, {11, 5}, {17, 4}};

    FixedChunkIterator t_offset(t_text, t_words);
    t_offset.setOption(c.option);
    EXPECT_EQ(t_offset.chunkOffset(t_needle, c.skip, c.limit ? &*c.limit : nullptr, c.whole), c.offset);

    FixedChunkIterator t_among(t_text, t_words);
    t_among.setOption(c.option);
    EXPECT_EQ(t_among.isAmongChunks(t_needle), c.among);

    // A word iterator inherits the same walks.
    TQTextChunkIterator *t_words_iterator = TQTextChunkCreateIterator(t_text, nullptr, kTQChunkTypeWord, nullptr, nullptr, c.option);
    ASSERT_NE(t_words_iterator, nullptr);
    EXPECT_EQ(t_words_iterator->chunkOffset(t_needle, c.skip, c.limit ? &*c.limit : nullptr, c.whole), c.offset);
    delete t_words_iterator;

    TQValueRelease(t_needle);
    TQValueRelease(t_text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkWalkTest, testing::ValuesIn(kWalkCases), [](const testing::TestParamInfo<WalkCase> &info) {
    std::string t_name;
    for (const char *p = info.param.name; *p != '\0'; p++)
        t_name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return t_name;
});

TEST(ChunkWalk, EmptyTextHasNoChunks)
{
    TQTextChunkIterator *t_iterator = TQTextChunkCreateIterator(kTQEmptyString, nullptr, kTQChunkTypeSentence, nullptr, nullptr, kTQStringCompareExact);
    ASSERT_NE(t_iterator, nullptr);
    EXPECT_TRUE(t_iterator->isExhausted());
    TQStringRef t_needle = MakeString("a");
    EXPECT_EQ(t_iterator->chunkOffset(t_needle, 0, nullptr, false), 0u);
    EXPECT_EQ(t_iterator->countChunks(), 0u);
    TQValueRelease(t_needle);
    delete t_iterator;
}

// The shortcuts of the code-unit and delimited iterators must answer as the
// inherited walk does over the same chunks, ranges included.
struct AgreeCase
{
    const char *name;
    TQChunkType type;
    const char *text;
    std::optional<TQRange> range;
    const char *needle;
    index_t skip;
    std::optional<uindex_t> limit;
    bool whole;
};

const AgreeCase kAgreeCases[] = {
    {"units whole string", kTQChunkTypeCodeunit, "abcabc", {}, "c", 0, {}, true},
    {"units skipped", kTQChunkTypeCodeunit, "abcabc", {}, "a", 1, {}, true},
    {"units range", kTQChunkTypeCodeunit, "abcabc", TQRange{3, 3}, "b", 0, {}, true},
    {"units range miss", kTQChunkTypeCodeunit, "abcxbc", TQRange{0, 3}, "x", 0, {}, true},
    {"units range limit", kTQChunkTypeCodeunit, "xxabcabc", TQRange{2, 6}, "c", 0, 3u, true},
    {"units range short limit", kTQChunkTypeCodeunit, "xxabcabc", TQRange{2, 6}, "c", 0, 2u, true},
    {"items", kTQChunkTypeItem, "a,b,c,b", {}, "b", 0, {}, true},
    {"items skipped", kTQChunkTypeItem, "a,b,c,b", {}, "b", 2, {}, true},
    {"items limit", kTQChunkTypeItem, "a,b,c", {}, "c", 0, 3u, true},
    {"items short limit", kTQChunkTypeItem, "a,b,c", {}, "c", 0, 2u, true},
    {"items contain", kTQChunkTypeItem, "ab,xbx,b", {}, "b", 1, {}, false},
    {"items range", kTQChunkTypeItem, "b,a,b,c", TQRange{2, 5}, "b", 0, {}, true},
};

class ChunkAgreeTest : public testing::TestWithParam<AgreeCase>
{
};

TEST_P(ChunkAgreeTest, ShortcutMatchesWalk)
{
    const AgreeCase &c = GetParam();
    TQStringRef t_text = MakeString(c.text);
    TQStringRef t_needle = MakeString(c.needle);
    const TQRange *t_range = c.range ? &*c.range : nullptr;
    const uindex_t *t_limit = c.limit ? &*c.limit : nullptr;

    auto make = [&] { return IteratorPtr(TQTextChunkCreateIterator(t_text, t_range, c.type, nullptr, nullptr, kTQStringCompareExact)); };
    IteratorPtr t_shortcut = make(), t_walk = make();
    EXPECT_EQ(t_shortcut->chunkOffset(t_needle, c.skip, t_limit, c.whole), t_walk->TQTextChunkIterator::chunkOffset(t_needle, c.skip, t_limit, c.whole));

    t_shortcut = make(), t_walk = make();
    EXPECT_EQ(t_shortcut->countChunks(), t_walk->TQTextChunkIterator::countChunks());

    t_shortcut = make(), t_walk = make();
    EXPECT_EQ(t_shortcut->isAmongChunks(t_needle), t_walk->TQTextChunkIterator::isAmongChunks(t_needle));

    TQValueRelease(t_needle);
    TQValueRelease(t_text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkAgreeTest, testing::ValuesIn(kAgreeCases), [](const testing::TestParamInfo<AgreeCase> &info) {
    std::string t_name;
    for (const char *p = info.param.name; *p != '\0'; p++)
        t_name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return t_name;
});

}  // namespace
