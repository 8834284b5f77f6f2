// Counting the lines and the items of a 1 MB text through the chunk
// iterators, beside a memchr loop over the same bytes with the same rule (a
// trailing delimiter ends the last chunk).
#include "bench/bench-support.h"

#include <cstring>
#include <string>

namespace
{

constexpr size_t kTextSize = 1 << 20;

// Lines of about 60 bytes, each holding eight comma-separated items.
const std::string &Text()
{
    static const std::string s_text = [] {
        std::string t_text;
        t_text.reserve(kTextSize + 64);
        for (unsigned i = 0; t_text.size() < kTextSize; i++)
        {
            for (unsigned j = 0; j < 8; j++)
            {
                t_text += "item" + std::to_string((i * 8 + j) % 1000);
                t_text += j == 7 ? '\n' : ',';
            }
        }
        return t_text;
    }();
    return s_text;
}

TQStringRef NativeText()
{
    static TQStringRef s_string = bench::MakeString(Text());
    return s_string;
}

// The same text stored as UTF-16 code units.
TQStringRef UnicodeText()
{
    static TQStringRef s_string = bench::MakeUnicodeString(std::u16string(Text().begin(), Text().end()));
    return s_string;
}

size_t MemchrCount(const std::string &text, char delimiter)
{
    const char *t_at = text.data();
    const char *t_end = t_at + text.size();
    size_t t_count = 0;
    while (t_at < t_end)
    {
        const char *t_found = static_cast<const char *>(memchr(t_at, delimiter, size_t(t_end - t_at)));
        t_count++;
        if (t_found == nullptr)
            break;
        t_at = t_found + 1;
    }
    return t_count;
}

void CountChunks(benchmark::State &state, TQStringRef string, TQChunkType type, TQStringCompareOption option)
{
    // Both sides must count the same chunks for the ratio to mean anything.
    TQTextChunkIterator *t_check = TQTextChunkCreateIterator(string, nullptr, type, kTQLineEndString, kTQCommaString, option);
    size_t t_expected = MemchrCount(Text(), type == kTQChunkTypeLine ? '\n' : ',');
    if (t_check == nullptr || t_check->countChunks() != t_expected)
        state.SkipWithError("chunk count differs from the memchr count");
    delete t_check;

    for (auto _ : state)
    {
        TQTextChunkIterator *t_iterator = TQTextChunkCreateIterator(string, nullptr, type, kTQLineEndString, kTQCommaString, option);
        benchmark::DoNotOptimize(t_iterator->countChunks());
        delete t_iterator;
    }
    bench::SetBytesProcessed(state, kTextSize);
}

void CountMemchr(benchmark::State &state, char delimiter)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MemchrCount(Text(), delimiter));
    bench::SetBytesProcessed(state, kTextSize);
}

void BM_MemchrLines(benchmark::State &state)
{
    CountMemchr(state, '\n');
}
BENCHMARK(BM_MemchrLines);

void BM_MemchrItems(benchmark::State &state)
{
    CountMemchr(state, ',');
}
BENCHMARK(BM_MemchrItems);

void BM_ChunkLinesNative(benchmark::State &state)
{
    CountChunks(state, NativeText(), kTQChunkTypeLine, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkLinesNative);

void BM_ChunkItemsNative(benchmark::State &state)
{
    CountChunks(state, NativeText(), kTQChunkTypeItem, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkItemsNative);

// The engine's usual option; single delimiters below U+0041 compare exactly
// whatever the option.
void BM_ChunkItemsNativeCaseless(benchmark::State &state)
{
    CountChunks(state, NativeText(), kTQChunkTypeItem, kTQStringCompareCaselessNormalized);
}
BENCHMARK(BM_ChunkItemsNativeCaseless);

void BM_ChunkLinesUnicode(benchmark::State &state)
{
    CountChunks(state, UnicodeText(), kTQChunkTypeLine, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkLinesUnicode);

void BM_ChunkItemsUnicode(benchmark::State &state)
{
    CountChunks(state, UnicodeText(), kTQChunkTypeItem, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkItemsUnicode);

}  // namespace
