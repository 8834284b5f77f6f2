// Filtering 100,000 lines by a wildcard pattern beside a plain loop over the
// same lines with the C library's fnmatch, both caseless, both building the
// kept lines as one text.
#include "bench/bench-support.h"

#include "engine/exec/patterns.h"
#include "engine/script/exec-context.h"

#include <fnmatch.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr size_t kLines = 100000;
const char kPattern[] = "*st?ck*[0-4]";

const std::string &Text()
{
    static const std::string s_text = [] {
        const char *const t_words[] = {"card", "Stack", "the", "field", "button", "stock", "into", "answer"};
        std::string t_text;
        uint32_t t_state = 5;
        for (size_t i = 0; i < kLines; i++)
        {
            t_state = t_state * 1664525u + 1013904223u;
            t_text += std::string(t_words[t_state >> 29]) + " line " + std::to_string(t_state % 1000) + "\n";
        }
        return t_text;
    }();
    return s_text;
}

void BM_FilterWildcard(benchmark::State &state)
{
    TQStringRef t_text = bench::MakeString(Text());
    TQStringRef t_pattern = bench::MakeString(kPattern);
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        TQStringRef t_result = nullptr;
        TQStringsEvalFilterWildcard(t_ctxt, t_text, t_pattern, false, true, t_result);
        if (t_result == nullptr)
            abort();
        benchmark::DoNotOptimize(t_result);
        TQValueRelease(t_result);
    }
    TQValueRelease(t_pattern);
    TQValueRelease(t_text);
    bench::SetBytesProcessed(state, Text().size());
}
BENCHMARK(BM_FilterWildcard)->Unit(benchmark::kMillisecond);

void BM_FnmatchLoop(benchmark::State &state)
{
    const std::string &t_text = Text();
    for (auto _ : state)
    {
        std::string t_result;
        std::string t_line;
        size_t t_start = 0;
        for (;;)
        {
            size_t t_end = t_text.find('\n', t_start);
            size_t t_stop = t_end == std::string::npos ? t_text.size() : t_end;
            t_line.assign(t_text, t_start, t_stop - t_start);
            if (fnmatch(kPattern, t_line.c_str(), FNM_CASEFOLD) == 0)
            {
                if (!t_result.empty())
                    t_result += '\n';
                t_result += t_line;
            }
            if (t_end == std::string::npos)
                break;
            t_start = t_end + 1;
        }
        benchmark::DoNotOptimize(t_result.data());
    }
    bench::SetBytesProcessed(state, Text().size());
}
BENCHMARK(BM_FnmatchLoop)->Unit(benchmark::kMillisecond);

}  // namespace
