// Sorting 100,000 lines by text, numeric and dateTime keys beside
// std::stable_sort over the same keys made the same way (folded text, numbers
// read once per line, dates read once per line into seconds).
#include "bench/bench-support.h"

#include "engine/exec/patterns.h"
#include "engine/exec/sorting.h"
#include "engine/runtime/date-time.h"
#include "engine/script/exec-context.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

namespace
{

constexpr size_t kLines = 100000;

const std::vector<std::string> &Lines()
{
    // Made once, so the engine sort and the baseline work on the same lines.
    static const std::vector<std::string> s_lines = [] {
        const char *const t_words[] = {"Card", "stack", "The", "field", "Button", "put", "into", "answer"};
        std::vector<std::string> t_lines;
        // A fixed start value gives the same lines in every run, which keeps results comparable.
        uint32_t t_state = 11;
        for (size_t i = 0; i < kLines; i++)
        {
            // A linear congruential step; the unsigned multiplication wraps modulo 2^32 by
            // definition.
            t_state = t_state * 1664525u + 1013904223u;
            // The top three bits pick one of the eight words, so the table must keep eight
            // entries. The first state is 1032213998, which gives "13998 stack 4032085": the
            // remainder by 100000, word 1, and the state divided by 256.
            t_lines.push_back(std::to_string(t_state % 100000) + " " + t_words[t_state >> 29] + " " +
                              std::to_string(t_state >> 8));
        }
        return t_lines;
    }();
    return s_lines;
}

// The lines as engine strings, made once and kept to the end of the program. The text and numeric
// runs share them, so a sort must leave this array as it was for the next round.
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

// The timed loop of the text and numeric engine runs, which differ in the sort type alone.
void SortItems(benchmark::State &state, uint32_t type)
{
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        // Each round receives a new array with its count and releases both the pieces and the
        // array's hold on them before the next, so results do not pile up.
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
        // Keys are made anew in each round, so folding the text is timed together with the
        // sorting.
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
        // Sorts line indexes rather than the strings, so only four-byte values move: keys "b" and
        // "a" turn the order 0, 1 into 1, 0. Lines with equal keys keep their order.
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
        // strtod stops at the first character that is not part of the number, so "13998 stack
        // 4032085" gives 13998.
        for (const std::string &t_line : Lines())
            t_keys.push_back(strtod(t_line.c_str(), nullptr));
        std::vector<uint32_t> t_order(kLines);
        std::iota(t_order.begin(), t_order.end(), 0);
        // Each line starts with digits, so no key is NaN, which would break the ordering that
        // stable_sort relies on. Leading numbers do repeat, and stability keeps those lines in
        // their first order.
        std::stable_sort(t_order.begin(), t_order.end(), [&](uint32_t l, uint32_t r) { return t_keys[l] < t_keys[r]; });
        benchmark::DoNotOptimize(t_order.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
}
BENCHMARK(BM_StableSortNumeric)->Unit(benchmark::kMillisecond);

const std::vector<std::string> &DateLines()
{
    static const std::vector<std::string> s_lines = [] {
        std::vector<std::string> t_lines;
        uint32_t t_state = 17;
        for (size_t i = 0; i < kLines; i++)
        {
            t_state = t_state * 1664525u + 1013904223u;
            // Month, day and year come from separate parts of the state, 336 being 12 * 28. The
            // first state, 1042201148, gives 9/4/2000. Days stop at 28, so each date exists in its
            // month. Years run from 1971 to 2030; the check in BM_SortItemsDateTime relies on the
            // earliest one ending in 1.
            t_lines.push_back(std::to_string(t_state % 12 + 1) + "/" + std::to_string(t_state / 12 % 28 + 1) + "/" +
                              std::to_string(1971 + t_state / 336 % 60));
        }
        return t_lines;
    }();
    return s_lines;
}

void BM_SortItemsDateTime(benchmark::State &state)
{
    // Static because the library may call this function several times while it settles on a number
    // of iterations; the strings are then made once.
    static std::vector<TQStringRef> s_items = [] {
        std::vector<TQStringRef> t_items;
        for (const std::string &t_line : DateLines())
            t_items.push_back(bench::MakeString(t_line));
        return t_items;
    }();
    // The table start-up makes; without it no date reads.
    if (g_english_date_locale == nullptr && !TQDateLocaleCreateEnglish(g_english_date_locale))
        abort();
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        TQStringRef *t_sorted = nullptr;
        uindex_t t_count = 0;
        // The same call as in SortItems, written out here because the result is checked before it
        // is released.
        if (!TQStringsSortItems(t_ctxt, kTQSortAscending, kTQSortTypeDateTime, s_items.data(),
                                uindex_t(s_items.size()), nullptr, t_sorted, t_count))
            abort();
        // Dates that did not read would all sort first, in their order.
        if (t_sorted[0] == s_items[0] || TQStringGetCharAtIndex(t_sorted[0], TQStringGetLength(t_sorted[0]) - 1) != '1')
            abort();
        benchmark::DoNotOptimize(t_sorted);
        TQStringPiecesRelease(t_sorted, t_count);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
}
BENCHMARK(BM_SortItemsDateTime)->Unit(benchmark::kMillisecond);

// The C library reads each date in the local zone, as the engine does.
void BM_StableSortDateTime(benchmark::State &state)
{
    for (auto _ : state)
    {
        std::vector<double> t_keys;
        t_keys.reserve(kLines);
        for (const std::string &t_line : DateLines())
        {
            // Zeroed so that hours, minutes and seconds are 0 and each key is the midnight that
            // starts the day.
            struct tm t_tm = {};
            if (sscanf(t_line.c_str(), "%d/%d/%d", &t_tm.tm_mon, &t_tm.tm_mday, &t_tm.tm_year) != 3)
                abort();
            // struct tm counts months from 0 and years from 1900: 9/4/2000 becomes month 8, day 4,
            // year 100.
            t_tm.tm_mon -= 1;
            t_tm.tm_year -= 1900;
            // A negative value lets mktime work out whether daylight saving applies. Zero would
            // claim standard time and move summer dates by an hour in zones that have it.
            t_tm.tm_isdst = -1;
            // No date lies before 1971, so a real result cannot be mistaken for the -1 that mktime
            // returns on failure.
            t_keys.push_back(double(mktime(&t_tm)));
        }
        std::vector<uint32_t> t_order(kLines);
        std::iota(t_order.begin(), t_order.end(), 0);
        // There are only 12 * 28 * 60 = 20,160 possible dates for 100,000 lines, so equal keys are
        // common and stability decides much of the order.
        std::stable_sort(t_order.begin(), t_order.end(), [&](uint32_t l, uint32_t r) { return t_keys[l] < t_keys[r]; });
        benchmark::DoNotOptimize(t_order.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
}
BENCHMARK(BM_StableSortDateTime)->Unit(benchmark::kMillisecond);

}  // namespace
