// Array store and fetch against std::unordered_map<std::string, ...> with a
// caseless hash and caseless equality, over the same key texts.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench-support.h"

namespace
{

// Largest key count a benchmark may ask for. FilledArray and the map loops index Names() and
// Texts() without a bounds check, so an argument above this would read past their ends.
constexpr uindex_t kMaxKeys = 1000000;

const std::vector<std::string> &Texts()
{
    static const std::vector<std::string> s_texts = [] {
        std::vector<std::string> t_texts;
        t_texts.reserve(kMaxKeys);
        // The multiplier is odd, so no two indices give the same product and the keys stay
        // distinct, while neighbouring keys share few digits: 0 gives "Key.0", 1 gives
        // "Key.2654435761".
        for (uindex_t i = 0; i < kMaxKeys; i++)
            t_texts.push_back("Key." + std::to_string(i * 2654435761u));
        return t_texts;
    }();
    return s_texts;
}

// Made once, before any timing; kept for the process.
const std::vector<TQNameRef> &Names()
{
    // Built from Texts() in the same order, so index i means the same key for the array and for
    // the map.
    static const std::vector<TQNameRef> s_names = [] {
        std::vector<TQNameRef> t_names;
        t_names.reserve(kMaxKeys);
        for (const std::string &t_text : Texts())
            t_names.push_back(bench::MakeName(t_text));
        return t_names;
    }();
    return s_names;
}

struct CaselessHash
{
    size_t operator()(const std::string &text) const
    {
        // Xor first, then multiply, one lowered byte at a time. Lowering here is what keeps the
        // hash in step with CaselessEqual: "KEY.1" and "key.1" compare equal, so they must also
        // hash equal or find() would miss. Reading bytes as unsigned char keeps the argument of
        // std::tolower in its valid range.
        uint32_t t_hash = kTQHashFNVBasis;
        for (unsigned char t_char : text)
            t_hash = (t_hash ^ uint32_t(std::tolower(t_char))) * kTQHashFNVPrime;
        return t_hash;
    }
};

struct CaselessEqual
{
    bool operator()(const std::string &a, const std::string &b) const
    {
        // The sizes are compared first, so the caseless comparison stays within both texts.
        return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
    }
};

using CaselessMap = std::unordered_map<std::string, TQValueRef, CaselessHash, CaselessEqual>;

// The caller owns the array and releases it. Fetches must pass the same case_sensitive flag that
// was used to fill it.
TQArrayRef FilledArray(uindex_t count, bool case_sensitive)
{
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
        abort();
    for (uindex_t i = 0; i < count; i++)
        if (!TQArrayStoreValue(t_array, case_sensitive, Names()[i], kTQTrue))
            abort();
    return t_array;
}

// One round: an empty array receives every key.
void BM_ArrayStore(benchmark::State &state)
{
    uindex_t t_count = uindex_t(state.range(0));
    bool t_case_sensitive = state.range(1) != 0;
    Names();  // made before timing
    for (auto _ : state)
    {
        TQArrayRef t_array = FilledArray(t_count, t_case_sensitive);
        benchmark::DoNotOptimize(t_array);
        // Releasing the array is kept out of the store time; BM_MapStore pauses around its delete
        // in the same way.
        state.PauseTiming();
        TQValueRelease(t_array);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * t_count);
}

void BM_MapStore(benchmark::State &state)
{
    uindex_t t_count = uindex_t(state.range(0));
    Texts();  // made before timing
    for (auto _ : state)
    {
        // On the heap so that its destruction can fall inside the pause; a local map would be
        // destroyed after timing resumes. Nothing is reserved, so growth is part of the measured
        // time.
        auto *t_map = new CaselessMap();
        for (uindex_t i = 0; i < t_count; i++)
            (*t_map)[Texts()[i]] = kTQTrue;
        benchmark::DoNotOptimize(t_map);
        state.PauseTiming();
        delete t_map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * t_count);
}

// One fetch per iteration, walking the keys in turn.
void BM_ArrayFetch(benchmark::State &state)
{
    uindex_t t_count = uindex_t(state.range(0));
    bool t_case_sensitive = state.range(1) != 0;
    TQArrayRef t_array = FilledArray(t_count, t_case_sensitive);
    // Fetched once here, so the loop doesn't go through the static's initialisation check.
    const std::vector<TQNameRef> &t_names = Names();
    uindex_t i = 0;
    for (auto _ : state)
    {
        TQValueRef t_value = nullptr;
        bool t_found = TQArrayFetchValue(t_array, t_case_sensitive, t_names[i], t_value);
        benchmark::DoNotOptimize(t_found);
        benchmark::DoNotOptimize(t_value);
        if (++i == t_count)
            i = 0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    TQValueRelease(t_array);
}

void BM_MapFetch(benchmark::State &state)
{
    uindex_t t_count = uindex_t(state.range(0));
    CaselessMap t_map;
    for (uindex_t i = 0; i < t_count; i++)
        t_map[Texts()[i]] = kTQTrue;
    const std::vector<std::string> &t_texts = Texts();
    uindex_t i = 0;
    for (auto _ : state)
    {
        // The index stays below t_count, so the lookups are all hits, as in BM_ArrayFetch.
        auto t_found = t_map.find(t_texts[i]);
        benchmark::DoNotOptimize(t_found);
        if (++i == t_count)
            i = 0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// Second argument: 1 case-sensitive, 0 caseless (the baseline is caseless).
BENCHMARK(BM_ArrayStore)->ArgsProduct({{10, 1000, 1000000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapStore)->Arg(10)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrayFetch)->ArgsProduct({{10, 1000, 1000000}, {0, 1}});
BENCHMARK(BM_MapFetch)->Arg(10)->Arg(1000)->Arg(1000000);

}  // namespace
