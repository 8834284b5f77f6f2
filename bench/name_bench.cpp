// Name creation against std::unordered_map<std::string, ...> with the same keys.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/foundation.h"

namespace
{
const bool s_foundation_ready = TQFoundationInitialize();

constexpr int kKeyCount = 1024;

std::vector<std::string> MakeTexts()
{
    std::vector<std::string> t_texts;
    for (int i = 0; i < kKeyCount; i++)
        t_texts.push_back("benchmark.name.key" + std::to_string(i * 7919));
    return t_texts;
}

const std::vector<std::string> &Texts()
{
    static const std::vector<std::string> s_texts = MakeTexts();
    return s_texts;
}

std::vector<TQStringRef> MakeStrings()
{
    std::vector<TQStringRef> t_strings;
    for (const std::string &t_text : Texts())
    {
        TQStringRef t_string = nullptr;
        TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()),
                                      static_cast<uindex_t>(t_text.size()), t_string);
        t_strings.push_back(t_string);
    }
    return t_strings;
}

// A name for text that is not interned: created, then released so that the
// next round creates it again.
void BM_NameCreateNew(benchmark::State &state)
{
    if (!s_foundation_ready)
    {
        state.SkipWithError("foundation failed to start");
        return;
    }
    std::vector<TQStringRef> t_strings = MakeStrings();
    int i = 0;
    for (auto _ : state)
    {
        TQNameRef t_name;
        TQNameCreate(t_strings[i], t_name);
        benchmark::DoNotOptimize(t_name);
        TQValueRelease(t_name);
        i = (i + 1) & (kKeyCount - 1);
    }
    for (TQStringRef t_string : t_strings)
        TQValueRelease(t_string);
}
BENCHMARK(BM_NameCreateNew);

void BM_UnorderedMapInsertErase(benchmark::State &state)
{
    const std::vector<std::string> &t_texts = Texts();
    std::unordered_map<std::string, int> t_map;
    int i = 0;
    for (auto _ : state)
    {
        auto t_result = t_map.emplace(t_texts[i], i);
        benchmark::DoNotOptimize(t_result);
        t_map.erase(t_result.first);
        i = (i + 1) & (kKeyCount - 1);
    }
}
BENCHMARK(BM_UnorderedMapInsertErase);

// A name whose text is already interned: found and retained.
void BM_NameCreateInterned(benchmark::State &state)
{
    if (!s_foundation_ready)
    {
        state.SkipWithError("foundation failed to start");
        return;
    }
    std::vector<TQStringRef> t_strings = MakeStrings();
    std::vector<TQNameRef> t_held(kKeyCount);
    for (int k = 0; k < kKeyCount; k++)
        TQNameCreate(t_strings[k], t_held[k]);
    int i = 0;
    for (auto _ : state)
    {
        TQNameRef t_name;
        TQNameCreate(t_strings[i], t_name);
        benchmark::DoNotOptimize(t_name);
        TQValueRelease(t_name);
        i = (i + 1) & (kKeyCount - 1);
    }
    for (int k = 0; k < kKeyCount; k++)
    {
        TQValueRelease(t_held[k]);
        TQValueRelease(t_strings[k]);
    }
}
BENCHMARK(BM_NameCreateInterned);

void BM_UnorderedMapFind(benchmark::State &state)
{
    const std::vector<std::string> &t_texts = Texts();
    std::unordered_map<std::string, int> t_map;
    for (int k = 0; k < kKeyCount; k++)
        t_map.emplace(t_texts[k], k);
    int i = 0;
    for (auto _ : state)
    {
        auto t_found = t_map.find(t_texts[i]);
        benchmark::DoNotOptimize(t_found);
        i = (i + 1) & (kKeyCount - 1);
    }
}
BENCHMARK(BM_UnorderedMapFind);
}  // namespace
