// String creation, caseless equality and hashing beside std::string doing the
// same work on the same text.
#include "bench/bench-support.h"

#include <cctype>
#include <functional>
#include <string>
#include <strings.h>

namespace
{

// Pairs of texts that differ only in case are compared and hashed through the foundation's
// strings, with C and C++ library versions of the work beside them. Two helpers hold the timed
// loops for equality and hashing, and the benchmarks only choose texts and options. Strings for
// those are made before the loop, while the creation benchmarks make and destroy one in each pass.
const char kText[] = "The Quick Brown Fox Jumps Over The Lazy Dog";
const char kTextLower[] = "the quick brown fox jumps over the lazy dog";
// The same words with one letter outside the native set, so the text is UTF-16.
const char16_t kUnicodeText[] = u"The Quick Brown Fox Jumps Over The Lazy D\u00F6g \u263A";
// The o-umlaut is lower case in both Unicode texts, so only ASCII letters differ in case between
// them.
const char16_t kUnicodeTextLower[] = u"the quick brown fox jumps over the lazy d\u00F6g \u263A";

// The helpers take the strings made by the caller and release them.
void IsEqualCaseless(benchmark::State &state, TQStringRef left, TQStringRef right)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(left, right, kTQStringCompareCaseless));
    // Callers pass freshly made strings straight in and keep no reference, so this is the only
    // place that can release them.
    TQValueRelease(left);
    TQValueRelease(right);
}

void Hash(benchmark::State &state, TQStringRef string, TQStringCompareOption option)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringHash(string, option));
    TQValueRelease(string);
}

void BM_StringCreateWithCString(benchmark::State &state)
{
    for (auto _ : state)
    {
        // Left unset until creation succeeds, so the failure path breaks out without releasing it.
        TQStringRef t_string;
        if (!TQStringCreateWithCString(kText, t_string))
        {
            state.SkipWithError("string creation failed");
            break;
        }
        benchmark::DoNotOptimize(t_string);
        // Releasing inside the loop makes a pass cover creation and destruction, as the
        // std::string version does through its destructor.
        TQValueRelease(t_string);
    }
}
BENCHMARK(BM_StringCreateWithCString);

void BM_StdStringConstruct(benchmark::State &state)
{
    for (auto _ : state)
    {
        std::string t_string(kText);
        // The text's 43 characters exceed the inline buffer of the common standard libraries, so
        // the construction includes a heap allocation.
        benchmark::DoNotOptimize(t_string.data());
    }
}
BENCHMARK(BM_StdStringConstruct);

void BM_StringIsEqualCaselessNative(benchmark::State &state)
{
    IsEqualCaseless(state, bench::MakeString(kText), bench::MakeString(kTextLower));
}
BENCHMARK(BM_StringIsEqualCaselessNative);

void BM_StringIsEqualCaselessUnicode(benchmark::State &state)
{
    IsEqualCaseless(state, bench::MakeString(kUnicodeText), bench::MakeString(kUnicodeTextLower));
}
BENCHMARK(BM_StringIsEqualCaselessUnicode);

void BM_StdStrcasecmp(benchmark::State &state)
{
    std::string t_left(kText);
    std::string t_right(kTextLower);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(strcasecmp(t_left.c_str(), t_right.c_str()) == 0);
        // Makes the compiler assume the strings may have changed; otherwise it could compute the
        // comparison once and reuse the result.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StdStrcasecmp);

void BM_StringHashCaselessNative(benchmark::State &state)
{
    Hash(state, bench::MakeString(kText), kTQStringCompareCaseless);
}
BENCHMARK(BM_StringHashCaselessNative);

void BM_StringHashCaselessUnicode(benchmark::State &state)
{
    Hash(state, bench::MakeString(kUnicodeText), kTQStringCompareCaseless);
}
BENCHMARK(BM_StringHashCaselessUnicode);

void BM_StringHashCaselessNormalizedUnicode(benchmark::State &state)
{
    // Same text as the plain caseless hash, so the gap between the two is the cost of normalising.
    Hash(state, bench::MakeString(kUnicodeText), kTQStringCompareCaselessNormalized);
}
BENCHMARK(BM_StringHashCaselessNormalizedUnicode);

// The usual std::string way to hash caselessly: lower a copy, then hash it.
void BM_StdHashOfLoweredText(benchmark::State &state)
{
    std::string t_text(kText);
    for (auto _ : state)
    {
        // Lowering overwrites the characters, so each pass needs a fresh copy. The cast to
        // unsigned char below matters because tolower is undefined for negative values.
        std::string t_lowered(t_text);
        for (char &t_char : t_lowered)
            t_char = static_cast<char>(tolower(static_cast<unsigned char>(t_char)));
        benchmark::DoNotOptimize(std::hash<std::string>{}(t_lowered));
    }
}
BENCHMARK(BM_StdHashOfLoweredText);

}  // namespace
