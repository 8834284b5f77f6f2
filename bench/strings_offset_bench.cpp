// offset, lineOffset and contains over a 1 MB text whose only match sits at
// the very end, beside std::string::find over the same bytes. The context is
// a fresh handler's: caseless, so the engine folds case as it searches, and
// one run with caseSensitive set to show the exact search alone.
#include "bench/bench-support.h"

#include "engine/exec/strings-eval.h"
#include "engine/script/exec-context.h"

#include <string>

namespace
{

constexpr size_t kTextSize = 1 << 20;

// Words that start like the needle (so every search keeps testing near
// misses), lines of about 60 bytes, and the needle once, at the end.
const std::string &Text()
{
    static const std::string s_text = [] {
        std::string t_text;
        t_text.reserve(kTextSize + 64);
        for (unsigned i = 0; t_text.size() < kTextSize - 16; i++)
        {
            t_text += "needs" + std::to_string(i % 977);
            t_text += i % 8 == 7 ? '\n' : ' ';
        }
        t_text += "needle";
        return t_text;
    }();
    return s_text;
}

TQStringRef EngineText()
{
    static TQStringRef s_text = bench::MakeString(Text());
    return s_text;
}

TQStringRef Needle()
{
    static TQStringRef s_needle = bench::MakeString("needle");
    return s_needle;
}

void BM_StdStringFind(benchmark::State &state)
{
    const std::string &t_text = Text();
    for (auto _ : state)
    {
        size_t t_at = t_text.find("needle");
        benchmark::DoNotOptimize(t_at);
    }
    bench::SetBytesProcessed(state, kTextSize);
}
BENCHMARK(BM_StdStringFind);

void BM_Offset(benchmark::State &state, bool case_sensitive)
{
    TQExecContext t_ctxt;
    t_ctxt.setCaseSensitive(case_sensitive);
    uint32_t t_expected = uint32_t(Text().size() - 5);
    for (auto _ : state)
    {
        uint32_t t_offset = 0;
        TQStringsEvalOffset(t_ctxt, Needle(), EngineText(), 0, t_offset);
        if (t_offset != t_expected)
            state.SkipWithError("offset found the wrong place");
        benchmark::DoNotOptimize(t_offset);
    }
    bench::SetBytesProcessed(state, kTextSize);
}
BENCHMARK_CAPTURE(BM_Offset, caseless, false);
BENCHMARK_CAPTURE(BM_Offset, case_sensitive, true);

void BM_LineOffset(benchmark::State &state)
{
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        uint32_t t_offset = 0;
        TQStringsEvalLineOffset(t_ctxt, Needle(), EngineText(), 0, t_offset);
        benchmark::DoNotOptimize(t_offset);
    }
    bench::SetBytesProcessed(state, kTextSize);
}
BENCHMARK(BM_LineOffset);

void BM_Contains(benchmark::State &state, bool case_sensitive)
{
    TQExecContext t_ctxt;
    t_ctxt.setCaseSensitive(case_sensitive);
    for (auto _ : state)
    {
        bool t_found = false;
        TQStringsEvalContains(t_ctxt, EngineText(), Needle(), t_found);
        if (!t_found)
            state.SkipWithError("contains missed the needle");
        benchmark::DoNotOptimize(t_found);
    }
    bench::SetBytesProcessed(state, kTextSize);
}
BENCHMARK_CAPTURE(BM_Contains, caseless, false);
BENCHMARK_CAPTURE(BM_Contains, case_sensitive, true);

}  // namespace
