// Number parsing beside the C library's strtod over the same text.

#include "bench/bench-support.h"

#include <cstdlib>

namespace
{

const char *const kTexts[] = {"12", "-4711", "3.14159", "1.5e3", "0x1F"};
constexpr int kTextCount = int(sizeof(kTexts) / sizeof(kTexts[0]));

void BM_NumberParse(benchmark::State &state)
{
    // The string is built once, outside the loop, so only parsing and the release of its result
    // are timed.
    TQStringRef t_string = bench::MakeString(kTexts[state.range(0)]);
    for (auto _ : state)
    {
        TQNumberRef t_number;
        bool t_parsed = TQNumberParse(t_string, t_number);
        benchmark::DoNotOptimize(t_parsed);
        // The out reference starts uninitialised, so it may be released only when the parse
        // reports success.
        if (t_parsed)
            TQValueRelease(t_number);
    }
    TQValueRelease(t_string);
    state.SetLabel(kTexts[state.range(0)]);
}
// DenseRange includes both ends, so five texts give arguments 0 to 4, and a text added to kTexts
// is picked up.
BENCHMARK(BM_NumberParse)->DenseRange(0, kTextCount - 1);

void BM_Strtod(benchmark::State &state)
{
    const char *t_text = kTexts[state.range(0)];
    for (auto _ : state)
    {
        char *t_end;
        double t_value = strtod(t_text, &t_end);
        benchmark::DoNotOptimize(t_value);
        benchmark::DoNotOptimize(t_end);
    }
    state.SetLabel(t_text);
}
BENCHMARK(BM_Strtod)->DenseRange(0, kTextCount - 1);

}  // namespace
