// Find-and-replace over a 1 MB text, native and UTF-16, beside a std::string
// find/replace loop doing the same work on the same text.
#include "bench/bench-support.h"

#include <cstring>
#include <string>

namespace
{

// Runs replacement jobs through the string library and, for the exact searches, through a
// hand-written loop over standard strings. Two shared runners do the work, and the benchmarks only
// choose text, pattern, replacement and comparison. Each pass starts from a new copy of the
// source, and the copy is timed on both sides: a second run over an already replaced text would
// find nothing left to change.
constexpr size_t kTextSize = 1 << 20;

// About 1 MB of sentences; the UTF-16 form ends each sentence with U+263A so
// no unit of it can be stored natively.
const std::string &NativeText()
{
    // One sentence is 62 characters with one fox and one comma, so the text holds about 17,000
    // matches for either pattern.
    static const std::string s_text =
        bench::Repeat("The quick brown fox jumps over the lazy dog, again and again. ", kTextSize);
    return s_text;
}

const std::u16string &UnicodeText()
{
    static const std::u16string s_text =
        bench::Repeat(u"The quick brown fox jumps over the lazy dog, again and again. \u263A", kTextSize);
    return s_text;
}

// Each iteration changes a fresh mutable copy of the same immutable text.
void RunFindAndReplace(benchmark::State &state, bool unicode, const char *pattern, const char *replacement,
                       TQStringCompareOption option)
{
    TQStringRef t_source = unicode ? bench::MakeString(UnicodeText()) : bench::MakeString(NativeText());
    TQStringRef t_pattern = TQSTR(pattern);
    TQStringRef t_replacement = TQSTR(replacement);
    for (auto _ : state)
    {
        TQStringRef t_string;
        if (!TQStringMutableCopy(t_source, t_string))
        {
            // SkipWithError doesn't leave the loop body by itself, and after a failed copy there
            // is no string to change or release, hence the break.
            state.SkipWithError("copy failed");
            break;
        }
        if (!TQStringFindAndReplace(t_string, t_pattern, t_replacement, option))
            state.SkipWithError("find and replace failed");
        benchmark::DoNotOptimize(TQStringGetLength(t_string));
        TQValueRelease(t_string);
    }
    bench::SetBytesProcessed(state, TQStringGetLength(t_source));
    TQValueRelease(t_source);
}

// The same work with std::basic_string: copy, then one pass building the result.
template <typename Text>
void RunStdFindAndReplace(benchmark::State &state, const Text &source, const char *pattern, const char *replacement)
{
    // Building from a char range converts each char to the text's own character type, so one
    // template serves both string types. This holds for plain ASCII patterns, which are the same
    // in both.
    const Text t_pattern(pattern, pattern + strlen(pattern));
    const Text t_replacement(replacement, replacement + strlen(replacement));
    for (auto _ : state)
    {
        Text t_text = source;
        Text t_result;
        t_result.reserve(4096);
        size_t t_from = 0;
        // With "a fox, fox" the matches are at 2 and 7: the loop appends "a " and cat, then ", "
        // and cat, and leaves t_from at 10, the end of the text. The pattern must not be empty, or
        // t_from would never advance.
        for (size_t t_found; (t_found = t_text.find(t_pattern, t_from)) != Text::npos; t_from = t_found + t_pattern.size())
        {
            t_result.append(t_text, t_from, t_found - t_from);
            t_result.append(t_replacement);
        }
        t_result.append(t_text, t_from, Text::npos);
        t_text.swap(t_result);
        benchmark::DoNotOptimize(t_text.data());
    }
    // Counts characters rather than bytes, so a UTF-16 unit counts as one; compare the UTF-16
    // figures with each other.
    bench::SetBytesProcessed(state, source.size());
}

void BM_FindAndReplaceNative(benchmark::State &state)
{
    RunFindAndReplace(state, false, "fox", "cat", kTQStringCompareExact);
}
BENCHMARK(BM_FindAndReplaceNative)->Unit(benchmark::kMillisecond);

void BM_StdStringFindAndReplace(benchmark::State &state)
{
    RunStdFindAndReplace(state, NativeText(), "fox", "cat");
}
BENCHMARK(BM_StdStringFindAndReplace)->Unit(benchmark::kMillisecond);

// The text has fox only in lower case, so each match here depends on case folding.
void BM_FindAndReplaceNativeCaseless(benchmark::State &state)
{
    RunFindAndReplace(state, false, "FOX", "cat", kTQStringCompareCaseless);
}
BENCHMARK(BM_FindAndReplaceNativeCaseless)->Unit(benchmark::kMillisecond);

// One character by one character: replaced in place.
void BM_FindAndReplaceNativeOneChar(benchmark::State &state)
{
    RunFindAndReplace(state, false, ",", ";", kTQStringCompareExact);
}
BENCHMARK(BM_FindAndReplaceNativeOneChar)->Unit(benchmark::kMillisecond);

void BM_StdStringFindAndReplaceOneChar(benchmark::State &state)
{
    RunStdFindAndReplace(state, NativeText(), ",", ";");
}
BENCHMARK(BM_StdStringFindAndReplaceOneChar)->Unit(benchmark::kMillisecond);

void BM_FindAndReplaceUnicode(benchmark::State &state)
{
    RunFindAndReplace(state, true, "fox", "cat", kTQStringCompareExact);
}
BENCHMARK(BM_FindAndReplaceUnicode)->Unit(benchmark::kMillisecond);

void BM_StdU16StringFindAndReplace(benchmark::State &state)
{
    RunStdFindAndReplace(state, UnicodeText(), "fox", "cat");
}
BENCHMARK(BM_StdU16StringFindAndReplace)->Unit(benchmark::kMillisecond);

void BM_FindAndReplaceUnicodeCaseless(benchmark::State &state)
{
    RunFindAndReplace(state, true, "FOX", "cat", kTQStringCompareCaseless);
}
BENCHMARK(BM_FindAndReplaceUnicodeCaseless)->Unit(benchmark::kMillisecond);

}  // namespace
