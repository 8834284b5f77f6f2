// Compile and match through the pattern cache, hit and missed, beside PCRE's
// 16-bit calls made directly and std::regex doing the same work.
#include "bench/bench-support.h"

#include "engine/runtime/regex.h"

#include <pcre.h>

#include <regex>
#include <string>

namespace
{

const char kPattern[] = "([a-z]+)@([a-z]+)\\.com";
const char kFiller[] = "lorem ipsum dolor sit amet, consectetur adipiscing elit ";
const char kTail[] = " mail someone@example.com today";

// Filler of at least the given length before the match: with none, compiling
// dominates; with much, matching does.
std::string Subject(const benchmark::State &state)
{
    return bench::Repeat(kFiller, size_t(state.range(0))) + kTail;
}

std::u16string Widen(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

// The same pattern value every time: one compile, then cache hits.
void BM_RegexCompileMatchCached(benchmark::State &state)
{
    TQRegexCacheReset();
    TQStringRef t_pattern = bench::MakeString(kPattern);
    TQStringRef t_subject = bench::MakeString(Subject(state));
    uindex_t t_length = TQStringGetLength(t_subject);
    for (auto _ : state)
    {
        TQRegex *t_regex = TQRegexCompile(t_pattern, true);
        benchmark::DoNotOptimize(TQRegexMatch(t_regex, t_subject, 0, t_length));
        TQRegexFree(t_regex);
    }
    TQRegexCacheReset();
    TQValueRelease(t_pattern);
    TQValueRelease(t_subject);
    bench::SetBytesProcessed(state, t_length * sizeof(unichar_t));
}
BENCHMARK(BM_RegexCompileMatchCached)->Arg(0)->Arg(64 * 1024);

// The cache emptied before each compile: every compile is a miss.
void BM_RegexCompileMatchUncached(benchmark::State &state)
{
    TQStringRef t_pattern = bench::MakeString(kPattern);
    TQStringRef t_subject = bench::MakeString(Subject(state));
    uindex_t t_length = TQStringGetLength(t_subject);
    for (auto _ : state)
    {
        TQRegexCacheReset();
        TQRegex *t_regex = TQRegexCompile(t_pattern, true);
        benchmark::DoNotOptimize(TQRegexMatch(t_regex, t_subject, 0, t_length));
        TQRegexFree(t_regex);
    }
    TQRegexCacheReset();
    TQValueRelease(t_pattern);
    TQValueRelease(t_subject);
    bench::SetBytesProcessed(state, t_length * sizeof(unichar_t));
}
BENCHMARK(BM_RegexCompileMatchUncached)->Arg(0)->Arg(64 * 1024);

// The floor of a cache hit: compiled once, matched directly.
void BM_Pcre16Match(benchmark::State &state)
{
    std::u16string t_pattern = Widen(kPattern);
    std::u16string t_subject = Widen(Subject(state));
    const char *t_error;
    int t_offset;
    pcre16 *t_compiled = pcre16_compile(reinterpret_cast<PCRE_SPTR16>(t_pattern.c_str()), 0, &t_error, &t_offset, nullptr);
    int t_offsets[150];
    for (auto _ : state)
        benchmark::DoNotOptimize(pcre16_exec(t_compiled, nullptr, reinterpret_cast<PCRE_SPTR16>(t_subject.data()),
                                             int(t_subject.size()), 0, 0, t_offsets, 150));
    pcre16_free(t_compiled);
    bench::SetBytesProcessed(state, t_subject.size() * sizeof(char16_t));
}
BENCHMARK(BM_Pcre16Match)->Arg(0)->Arg(64 * 1024);

// The floor of a miss: compile, match and free directly.
void BM_Pcre16CompileMatch(benchmark::State &state)
{
    std::u16string t_pattern = Widen(kPattern);
    std::u16string t_subject = Widen(Subject(state));
    int t_offsets[150];
    for (auto _ : state)
    {
        const char *t_error;
        int t_offset;
        pcre16 *t_compiled =
            pcre16_compile(reinterpret_cast<PCRE_SPTR16>(t_pattern.c_str()), 0, &t_error, &t_offset, nullptr);
        benchmark::DoNotOptimize(pcre16_exec(t_compiled, nullptr, reinterpret_cast<PCRE_SPTR16>(t_subject.data()),
                                             int(t_subject.size()), 0, 0, t_offsets, 150));
        pcre16_free(t_compiled);
    }
    bench::SetBytesProcessed(state, t_subject.size() * sizeof(char16_t));
}
BENCHMARK(BM_Pcre16CompileMatch)->Arg(0)->Arg(64 * 1024);

void BM_StdRegexSearch(benchmark::State &state)
{
    std::regex t_regex(kPattern);
    std::string t_subject = Subject(state);
    std::smatch t_match;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::regex_search(t_subject, t_match, t_regex));
    bench::SetBytesProcessed(state, t_subject.size());
}
BENCHMARK(BM_StdRegexSearch)->Arg(0)->Arg(64 * 1024);

}  // namespace
