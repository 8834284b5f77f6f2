// Name creation against std::unordered_map<std::string, ...> with the same keys.
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench-support.h"

namespace
{

constexpr int kKeyCount = 1024;

const std::vector<std::string> &Texts()
{
    static const std::vector<std::string> s_texts = [] {
        std::vector<std::string> t_texts;
        for (int i = 0; i < kKeyCount; i++)
            t_texts.push_back("benchmark.name.key" + std::to_string(i * 7919));
        return t_texts;
    }();
    return s_texts;
}

// Creates and releases a name for each key in turn; when interned, every
// name is held before timing, so each creation finds its text already interned.
void CreateNames(benchmark::State &state, bool interned)
{
    std::vector<TQStringRef> t_strings;
    std::vector<TQNameRef> t_held;
    for (const std::string &t_text : Texts())
    {
        t_strings.push_back(bench::MakeString(t_text));
        if (interned)
            t_held.push_back(bench::MakeName(t_text));
    }
    int i = 0;
    for (auto _ : state)
    {
        TQNameRef t_name;
        if (!TQNameCreate(t_strings[i], t_name))
        {
            state.SkipWithError("name creation failed");
            break;
        }
        benchmark::DoNotOptimize(t_name);
        TQValueRelease(t_name);
        i = (i + 1) & (kKeyCount - 1);
    }
    for (TQNameRef t_name : t_held)
        TQValueRelease(t_name);
    for (TQStringRef t_string : t_strings)
        TQValueRelease(t_string);
}

// A name for text that is not interned: created, then released so that the
// next round creates it again.
void BM_NameCreateNew(benchmark::State &state)
{
    CreateNames(state, false);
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
    CreateNames(state, true);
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
