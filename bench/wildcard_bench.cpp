// Filtering 100,000 lines by a wildcard pattern beside a plain loop over the
// same lines with the C library's fnmatch, both caseless, both building the
// kept lines as one text; and by a regular expression beside the same loop
// over PCRE's 16-bit calls (the library the regular-expression layer uses).
#include "bench/bench-support.h"

#include "engine/exec/patterns.h"
#include "engine/script/exec-context.h"

#include <fnmatch.h>
#include <pcre.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Filters one generated text in four ways: by the engine's wildcard filter and an fnmatch loop,
// and by the engine's regular-expression filter and a PCRE loop. Text() makes the lines once from
// a fixed start value, so the input is the same in every run. The engine benchmarks share
// RunEngineFilter, which takes the filter as an argument; the other two split the text, test each
// line and join the kept ones themselves.
constexpr size_t kLines = 100000;
const char kPattern[] = "*st?ck*[0-4]";
const char kRegex[] = "st.ck.*[0-4]$";

const std::string &Text()
{
    static const std::string s_text = [] {
        const char *const t_words[] = {"card", "Stack", "the", "field", "button", "stock", "into", "answer"};
        std::string t_text;
        uint32_t t_state = 5;
        for (size_t i = 0; i < kLines; i++)
        {
            t_state = t_state * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, an index for the eight words. Each line ends in a
            // newline, so splitting leaves an empty piece at the end, which neither pattern
            // matches.
            t_text += std::string(t_words[t_state >> 29]) + " line " + std::to_string(t_state % 1000) + "\n";
        }
        return t_text;
    }();
    return s_text;
}

// The engine's filter of the lines, kept where the pattern matches.
void RunEngineFilter(benchmark::State &state, const char *pattern,
                     void (*filter)(TQExecContext &, TQStringRef, TQStringRef, bool, bool, TQStringRef &))
{
    TQStringRef t_text = bench::MakeString(Text());
    TQStringRef t_pattern = bench::MakeString(pattern);
    TQExecContext t_ctxt;
    for (auto _ : state)
    {
        TQStringRef t_result = nullptr;
        filter(t_ctxt, t_text, t_pattern, false, true, t_result);
        // The result starts null, and one still null after the call is treated as failure.
        if (t_result == nullptr)
            abort();
        benchmark::DoNotOptimize(t_result);
        TQValueRelease(t_result);
    }
    TQValueRelease(t_pattern);
    TQValueRelease(t_text);
    bench::SetBytesProcessed(state, Text().size());
}

void BM_FilterWildcard(benchmark::State &state)
{
    RunEngineFilter(state, kPattern, TQStringsEvalFilterWildcard);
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
            // fnmatch needs a terminated string, so the line is copied out; reusing t_line saves
            // allocations.
            t_line.assign(t_text, t_start, t_stop - t_start);
            if (fnmatch(kPattern, t_line.c_str(), FNM_CASEFOLD) == 0)
            {
                // The separator goes in before each kept line but the first, so the result has no
                // newline at its end.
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

void BM_FilterRegex(benchmark::State &state)
{
    RunEngineFilter(state, kRegex, TQStringsEvalFilterRegex);
}
BENCHMARK(BM_FilterRegex)->Unit(benchmark::kMillisecond);

// The text held as UTF-16, as the engine holds text a regular expression
// runs over; each line matched in place, the kept lines appended.
void BM_Pcre16Loop(benchmark::State &state)
{
    const std::string &t_narrow = Text();
    // Widening character by character is correct because the text is plain ASCII.
    std::u16string t_text(t_narrow.begin(), t_narrow.end());
    std::u16string t_pattern(kRegex, kRegex + strlen(kRegex));
    const char *t_error;
    int t_offset;
    pcre16 *t_compiled = pcre16_compile(reinterpret_cast<PCRE_SPTR16>(t_pattern.c_str()), PCRE_CASELESS, &t_error,
                                        &t_offset, nullptr);
    if (t_compiled == nullptr)
        abort();
    // PCRE wants a multiple of three: two thirds hold start and end pairs, the rest is its
    // workspace.
    int t_offsets[30];
    for (auto _ : state)
    {
        std::u16string t_result;
        size_t t_start = 0;
        for (;;)
        {
            size_t t_end = t_text.find(u'\n', t_start);
            size_t t_stop = t_end == std::u16string::npos ? t_text.size() : t_end;
            // The line's length is passed, so $ matches at the line's end without a copy. A match
            // returns zero or more; no match and errors are negative.
            if (pcre16_exec(t_compiled, nullptr, reinterpret_cast<PCRE_SPTR16>(t_text.data() + t_start),
                            int(t_stop - t_start), 0, 0, t_offsets, 30) >= 0)
            {
                if (!t_result.empty())
                    t_result += u'\n';
                t_result.append(t_text, t_start, t_stop - t_start);
            }
            if (t_end == std::u16string::npos)
                break;
            t_start = t_end + 1;
        }
        benchmark::DoNotOptimize(t_result.data());
    }
    pcre16_free(t_compiled);
    // Counts the narrow text's bytes, not the doubled UTF-16 size, so the rate compares with the
    // other benchmarks.
    bench::SetBytesProcessed(state, Text().size());
}
BENCHMARK(BM_Pcre16Loop)->Unit(benchmark::kMillisecond);

}  // namespace
