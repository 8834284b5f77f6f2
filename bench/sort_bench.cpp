// Sorting 100,000 lines by text and numeric keys beside std::stable_sort over
// the same keys made the same way (folded text, numbers read once per line).
#include "bench/bench-support.h"

#include "engine/exec/patterns.h"
#include "engine/exec/sorting.h"
#include "engine/script/exec-context.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace
{

constexpr size_t kLines = 100000;

const std::vector<std::string> &Lines()
{
    static const std::vector<std::string> s_lines = [] {
        const char *const t_words[] = {"Card", "stack", "The", "field", "Button", "put", "into", "answer"};
        std::vector<std::string> t_lines;
        uint32_t t_state = 11;
        for (size_t i = 0; i < kLines; i++)
        {
            t_state = t_state * 1664525u + 1013904223u;
            t_lines.push_back(std::to_string(t_state % 100000) + " " + t_words[t_state >> 29] + " " +
                              std::to_string(t_state >> 8));
        }
        return t_lines;
    }();
    return s_lines;
}

std::vector<TQStringRef> &Items()
{
    static std::vector<TQStringRef> s_items = [] {
        std::vector<TQStringRef> t_items;
        for (const std::string &t_line : Lines())
            t_items.push_back(bench::MakeString(t_line));
        return t_items;
    }();
    return s_items;
}

void SortItems(benchmark::State &state, uint32_t type)
{
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        TQStringRef *t_sorted = nullptr;
        uindex_t t_count = 0;
        if (!TQStringsSortItems(t_ctxt, kTQSortAscending, type, Items().data(), uindex_t(Items().size()), nullptr,
                                t_sorted, t_count))
            abort();
        benchmark::DoNotOptimize(t_sorted);
        TQStringPiecesRelease(t_sorted, t_count);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
}

void BM_SortItemsText(benchmark::State &state)
{
    SortItems(state, kTQSortTypeText);
}
BENCHMARK(BM_SortItemsText)->Unit(benchmark::kMillisecond);

void BM_StableSortText(benchmark::State &state)
{
    for (auto _ : state)
    {
        std::vector<std::string> t_keys;
        t_keys.reserve(kLines);
        for (const std::string &t_line : Lines())
        {
            std::string t_key = t_line;
            for (char &c : t_key)
                c = char(tolower(static_cast<unsigned char>(c)));
            t_keys.push_back(std::move(t_key));
        }
        std::vector<uint32_t> t_order(kLines);
        std::iota(t_order.begin(), t_order.end(), 0);
        std::stable_sort(t_order.begin(), t_order.end(), [&](uint32_t l, uint32_t r) { return t_keys[l] < t_keys[r]; });
        benchmark::DoNotOptimize(t_order.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
}
BENCHMARK(BM_StableSortText)->Unit(benchmark::kMillisecond);

void BM_SortItemsNumeric(benchmark::State &state)
{
    SortItems(state, kTQSortTypeNumeric);
}
BENCHMARK(BM_SortItemsNumeric)->Unit(benchmark::kMillisecond);

void BM_StableSortNumeric(benchmark::State &state)
{
    for (auto _ : state)
    {
        std::vector<double> t_keys;
        t_keys.reserve(kLines);
        for (const std::string &t_line : Lines())
            t_keys.push_back(strtod(t_line.c_str(), nullptr));
        std::vector<uint32_t> t_order(kLines);
        std::iota(t_order.begin(), t_order.end(), 0);
        std::stable_sort(t_order.begin(), t_order.end(), [&](uint32_t l, uint32_t r) { return t_keys[l] < t_keys[r]; });
        benchmark::DoNotOptimize(t_order.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
}
BENCHMARK(BM_StableSortNumeric)->Unit(benchmark::kMillisecond);

}  // namespace
