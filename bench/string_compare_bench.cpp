// Caseless and normalised comparison and search over ASCII, Latin-1 and
// mixed UTF-16 text, short keys and 1 MB texts, each beside the C library's
// or ICU's way of doing the same work in the same run.
#include "foundation/foundation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace
{

const bool s_initialized = [] {
    if (!TQFoundationInitialize())
    {
        fprintf(stderr, "foundation start-up failed\n");
        abort();
    }
    return true;
}();

constexpr size_t kLarge = 1 << 20;

// ---- Texts ----

const char kKey[] = "Content-Type-Header";
const char kKeyOther[] = "content-type-header";
const char kLatinKey[] = "R\xC9SUM\xC9 D\xC9J\xC0 VU";
const char kLatinKeyOther[] = "r\xE9sum\xE9 d\xE9j\xE0 vu";
const char16_t kMixedKey[] = u"R\u00C9SUM\u00C9 \u263A \u0394\u0395\u039B\u03A4\u0391";
const char16_t kMixedKeyOther[] = u"r\u00E9sum\u00E9 \u263A \u03B4\u03B5\u03BB\u03C4\u03B1";
// The same text, decomposed and precomposed.
const char16_t kDecomposedKey[] = u"re\u0301sume\u0301 \u263A de\u0301ja\u0300 vu";
const char16_t kPrecomposedKey[] = u"r\u00E9sum\u00E9 \u263A d\u00E9j\u00E0 vu";

// About 1 MB of words, the last of them the needle; upper-cased when asked.
std::string LargeNative(const char *word, const char *needle, bool upper)
{
    std::string t_text;
    t_text.reserve(kLarge + 64);
    while (t_text.size() < kLarge)
        t_text += word;
    t_text += needle;
    if (upper)
        for (char &t_char : t_text)
        {
            unsigned char t_byte = static_cast<unsigned char>(t_char);
            if ((t_byte >= 'a' && t_byte <= 'z') || (t_byte >= 0xE0 && t_byte <= 0xFE && t_byte != 0xF7))
                t_char = static_cast<char>(t_byte - 0x20);
        }
    return t_text;
}

std::u16string LargeUnicode(const char16_t *word, const char16_t *needle)
{
    std::u16string t_text;
    t_text.reserve(kLarge / 2 + 64);
    while (t_text.size() < kLarge / 2)
        t_text += word;
    t_text += needle;
    return t_text;
}

const char kASCIIWord[] = "lorem ipsum dolor sit amet, ";
const char kLatinWord[] = "\xE9t\xE9 \xE0 la plage, d\xE9j\xE0 vu; ";
const char16_t kMixedWord[] = u"\u00E9t\u00E9 \u263A \u03B4\u03B5\u03BB\u03C4\u03B1 d\u00E9j\u00E0, ";
const char16_t kMixedDecomposedWord[] = u"e\u0301te\u0301 \u263A \u03B4\u03B5\u03BB\u03C4\u03B1 de\u0301ja\u0300, ";

TQStringRef MakeNative(const std::string &text)
{
    TQStringRef t_string = nullptr;
    TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()), t_string);
    return t_string;
}

TQStringRef MakeUnicode(const std::u16string &text)
{
    TQStringRef t_string = nullptr;
    TQStringCreateWithChars(text.data(), uindex_t(text.size()), t_string);
    return t_string;
}

const UNormalizer2 *NFC()
{
    UErrorCode t_status = U_ZERO_ERROR;
    return unorm2_getNFCInstance(&t_status);
}

std::u16string ICUNormalize(const std::u16string &text)
{
    std::u16string t_result(text.size() * 3 + 1, u'\0');
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = unorm2_normalize(NFC(), text.data(), int32_t(text.size()), t_result.data(), int32_t(t_result.size()), &t_status);
    t_result.resize(U_SUCCESS(t_status) ? size_t(t_length) : 0);
    return t_result;
}

std::u16string ICUFold(const std::u16string &text)
{
    std::u16string t_result(text.size() * 3 + 1, u'\0');
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = u_strFoldCase(t_result.data(), int32_t(t_result.size()), text.data(), int32_t(text.size()), U_FOLD_CASE_DEFAULT, &t_status);
    t_result.resize(U_SUCCESS(t_status) ? size_t(t_length) : 0);
    return t_result;
}

// ---- Equality of short keys ----

void BM_Key_Exact_ASCII(benchmark::State &state)
{
    TQStringRef t_a = MakeNative(kKey), t_b = MakeNative(kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareExact));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Key_Exact_ASCII);

void BM_Key_Exact_ASCII_Baseline_memcmp(benchmark::State &state)
{
    std::string t_a(kKey), t_b(kKey);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(t_a.size() == t_b.size() && memcmp(t_a.data(), t_b.data(), t_a.size()) == 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Key_Exact_ASCII_Baseline_memcmp);

void BM_Key_Caseless_ASCII(benchmark::State &state)
{
    TQStringRef t_a = MakeNative(kKey), t_b = MakeNative(kKeyOther);
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareCaseless));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Key_Caseless_ASCII);

void BM_Key_Caseless_ASCII_Baseline_strcasecmp(benchmark::State &state)
{
    std::string t_a(kKey), t_b(kKeyOther);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(strcasecmp(t_a.c_str(), t_b.c_str()) == 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Key_Caseless_ASCII_Baseline_strcasecmp);

void BM_Key_Caseless_Latin1(benchmark::State &state)
{
    TQStringRef t_a = MakeNative(kLatinKey), t_b = MakeNative(kLatinKeyOther);
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareCaseless));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Key_Caseless_Latin1);

// strcasecmp in the C locale leaves the Latin-1 letters alone: a speed
// reference only.
void BM_Key_Caseless_Latin1_Baseline_strcasecmp(benchmark::State &state)
{
    std::string t_a(kLatinKey), t_b(kLatinKeyOther);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(strcasecmp(t_a.c_str(), t_b.c_str()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Key_Caseless_Latin1_Baseline_strcasecmp);

void BM_Key_Caseless_MixedUTF16(benchmark::State &state)
{
    TQStringRef t_a = MakeUnicode(kMixedKey), t_b = MakeUnicode(kMixedKeyOther);
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareCaseless));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Key_Caseless_MixedUTF16);

void BM_Key_Caseless_MixedUTF16_Baseline_u_strCaseCompare(benchmark::State &state)
{
    std::u16string t_a(kMixedKey), t_b(kMixedKeyOther);
    for (auto _ : state)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(u_strCaseCompare(t_a.data(), int32_t(t_a.size()), t_b.data(), int32_t(t_b.size()), U_FOLD_CASE_DEFAULT, &t_status));
    }
}
BENCHMARK(BM_Key_Caseless_MixedUTF16_Baseline_u_strCaseCompare);

void BM_Key_Normalized_MixedUTF16(benchmark::State &state)
{
    TQStringRef t_a = MakeUnicode(kDecomposedKey), t_b = MakeUnicode(kPrecomposedKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareNormalized));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Key_Normalized_MixedUTF16);

// ICU's way: normalise both into buffers, then compare.
void BM_Key_Normalized_MixedUTF16_Baseline_unorm2(benchmark::State &state)
{
    std::u16string t_a(kDecomposedKey), t_b(kPrecomposedKey);
    UChar t_buffer_a[64], t_buffer_b[64];
    for (auto _ : state)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        int32_t t_length_a = unorm2_normalize(NFC(), t_a.data(), int32_t(t_a.size()), t_buffer_a, 64, &t_status);
        int32_t t_length_b = unorm2_normalize(NFC(), t_b.data(), int32_t(t_b.size()), t_buffer_b, 64, &t_status);
        benchmark::DoNotOptimize(t_length_a == t_length_b && u_strncmp(t_buffer_a, t_buffer_b, t_length_a) == 0);
    }
}
BENCHMARK(BM_Key_Normalized_MixedUTF16_Baseline_unorm2);

// ---- Equality of 1 MB texts ----

void BM_Large_Caseless_ASCII(benchmark::State &state)
{
    TQStringRef t_a = MakeNative(LargeNative(kASCIIWord, "end", false)), t_b = MakeNative(LargeNative(kASCIIWord, "end", true));
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareCaseless));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Large_Caseless_ASCII);

void BM_Large_Caseless_ASCII_Baseline_strcasecmp(benchmark::State &state)
{
    std::string t_a = LargeNative(kASCIIWord, "end", false), t_b = LargeNative(kASCIIWord, "end", true);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(strcasecmp(t_a.c_str(), t_b.c_str()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Large_Caseless_ASCII_Baseline_strcasecmp);

void BM_Large_Caseless_Latin1(benchmark::State &state)
{
    TQStringRef t_a = MakeNative(LargeNative(kLatinWord, "end", false)), t_b = MakeNative(LargeNative(kLatinWord, "end", true));
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareCaseless));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Large_Caseless_Latin1);

void BM_Large_Caseless_MixedUTF16(benchmark::State &state)
{
    std::u16string t_text = LargeUnicode(kMixedWord, u"end");
    TQStringRef t_a = MakeUnicode(t_text), t_b = MakeUnicode(t_text + u"");
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareCaseless));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Large_Caseless_MixedUTF16);

// Equal units end the comparison at once; different case makes it fold.
void BM_Large_Caseless_MixedUTF16_Folding(benchmark::State &state)
{
    std::u16string t_lower = LargeUnicode(kMixedWord, u"end");
    std::u16string t_upper = t_lower;
    for (char16_t &t_unit : t_upper)
        t_unit = char16_t(u_toupper(t_unit));
    TQStringRef t_a = MakeUnicode(t_lower), t_b = MakeUnicode(t_upper);
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareCaseless));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Large_Caseless_MixedUTF16_Folding);

void BM_Large_Caseless_MixedUTF16_Folding_Baseline_u_strCaseCompare(benchmark::State &state)
{
    std::u16string t_lower = LargeUnicode(kMixedWord, u"end");
    std::u16string t_upper = t_lower;
    for (char16_t &t_unit : t_upper)
        t_unit = char16_t(u_toupper(t_unit));
    for (auto _ : state)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(u_strCaseCompare(t_lower.data(), int32_t(t_lower.size()), t_upper.data(), int32_t(t_upper.size()), U_FOLD_CASE_DEFAULT, &t_status));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Large_Caseless_MixedUTF16_Folding_Baseline_u_strCaseCompare);

void BM_Large_Normalized_MixedUTF16(benchmark::State &state)
{
    TQStringRef t_a = MakeUnicode(LargeUnicode(kMixedDecomposedWord, u"end")), t_b = MakeUnicode(LargeUnicode(kMixedWord, u"end"));
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, kTQStringCompareNormalized));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}
BENCHMARK(BM_Large_Normalized_MixedUTF16);

void BM_Large_Normalized_MixedUTF16_Baseline_unorm2(benchmark::State &state)
{
    std::u16string t_a = LargeUnicode(kMixedDecomposedWord, u"end"), t_b = LargeUnicode(kMixedWord, u"end");
    for (auto _ : state)
    {
        std::u16string t_na = ICUNormalize(t_a), t_nb = ICUNormalize(t_b);
        benchmark::DoNotOptimize(t_na == t_nb);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Large_Normalized_MixedUTF16_Baseline_unorm2);

// ---- Search in 1 MB texts (the needle is at the very end) ----

void BM_Search_Exact_ASCII(benchmark::State &state)
{
    TQStringRef t_text = MakeNative(LargeNative(kASCIIWord, "needle", false));
    TQStringRef t_needle = MakeNative("needle");
    for (auto _ : state)
    {
        uindex_t t_index;
        benchmark::DoNotOptimize(TQStringFirstIndexOf(t_text, t_needle, 0, kTQStringCompareExact, t_index));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_text);
    TQValueRelease(t_needle);
}
BENCHMARK(BM_Search_Exact_ASCII);

void BM_Search_Exact_ASCII_Baseline_std_find(benchmark::State &state)
{
    std::string t_text = LargeNative(kASCIIWord, "needle", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(t_text.find("needle"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Search_Exact_ASCII_Baseline_std_find);

void BM_Search_Caseless_ASCII(benchmark::State &state)
{
    TQStringRef t_text = MakeNative(LargeNative(kASCIIWord, "needle", true));
    TQStringRef t_needle = MakeNative("Needle");
    for (auto _ : state)
    {
        uindex_t t_index;
        benchmark::DoNotOptimize(TQStringFirstIndexOf(t_text, t_needle, 0, kTQStringCompareCaseless, t_index));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_text);
    TQValueRelease(t_needle);
}
BENCHMARK(BM_Search_Caseless_ASCII);

void BM_Search_Caseless_ASCII_Baseline_strcasestr(benchmark::State &state)
{
    std::string t_text = LargeNative(kASCIIWord, "needle", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(strcasestr(t_text.c_str(), "Needle"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Search_Caseless_ASCII_Baseline_strcasestr);

void BM_Search_Caseless_Latin1(benchmark::State &state)
{
    TQStringRef t_text = MakeNative(LargeNative(kLatinWord, "\xE9t\xE9s", true));
    TQStringRef t_needle = MakeNative("\xE9T\xC9S");
    for (auto _ : state)
    {
        uindex_t t_index;
        benchmark::DoNotOptimize(TQStringFirstIndexOf(t_text, t_needle, 0, kTQStringCompareCaseless, t_index));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_text);
    TQValueRelease(t_needle);
}
BENCHMARK(BM_Search_Caseless_Latin1);

// strcasestr in the C locale folds ASCII only: a speed reference.
void BM_Search_Caseless_Latin1_Baseline_strcasestr(benchmark::State &state)
{
    std::string t_text = LargeNative(kLatinWord, "\xC9T\xC9S", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(strcasestr(t_text.c_str(), "\xC9T\xC9S"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Search_Caseless_Latin1_Baseline_strcasestr);

void BM_Search_Exact_MixedUTF16(benchmark::State &state)
{
    TQStringRef t_text = MakeUnicode(LargeUnicode(kMixedWord, u"\u263Aneedle"));
    TQStringRef t_needle = MakeUnicode(u"\u263Aneedle");
    for (auto _ : state)
    {
        uindex_t t_index;
        benchmark::DoNotOptimize(TQStringFirstIndexOf(t_text, t_needle, 0, kTQStringCompareExact, t_index));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_text);
    TQValueRelease(t_needle);
}
BENCHMARK(BM_Search_Exact_MixedUTF16);

void BM_Search_Exact_MixedUTF16_Baseline_u16string_find(benchmark::State &state)
{
    std::u16string t_text = LargeUnicode(kMixedWord, u"\u263Aneedle");
    std::u16string t_needle = u"\u263Aneedle";
    for (auto _ : state)
        benchmark::DoNotOptimize(t_text.find(t_needle));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Search_Exact_MixedUTF16_Baseline_u16string_find);

void BM_Search_Caseless_MixedUTF16(benchmark::State &state)
{
    TQStringRef t_text = MakeUnicode(LargeUnicode(kMixedWord, u"\u0394needle"));
    TQStringRef t_needle = MakeUnicode(u"\u03B4NEEDLE");
    for (auto _ : state)
    {
        uindex_t t_index;
        benchmark::DoNotOptimize(TQStringFirstIndexOf(t_text, t_needle, 0, kTQStringCompareCaseless, t_index));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_text);
    TQValueRelease(t_needle);
}
BENCHMARK(BM_Search_Caseless_MixedUTF16);

// ICU's way: fold both, then search.
void BM_Search_Caseless_MixedUTF16_Baseline_ICU(benchmark::State &state)
{
    std::u16string t_text = LargeUnicode(kMixedWord, u"\u0394needle");
    std::u16string t_needle = u"\u03B4NEEDLE";
    for (auto _ : state)
    {
        std::u16string t_folded = ICUFold(t_text), t_folded_needle = ICUFold(t_needle);
        benchmark::DoNotOptimize(u_strFindFirst(t_folded.data(), int32_t(t_folded.size()), t_folded_needle.data(), int32_t(t_folded_needle.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Search_Caseless_MixedUTF16_Baseline_ICU);

void BM_Search_Normalized_MixedUTF16(benchmark::State &state)
{
    TQStringRef t_text = MakeUnicode(LargeUnicode(kMixedDecomposedWord, u"ne\u0301edle"));
    TQStringRef t_needle = MakeUnicode(u"n\u00E9edle");
    for (auto _ : state)
    {
        TQRange t_found;
        benchmark::DoNotOptimize(TQStringFind(t_text, TQRangeMake(0, 0xFFFFFFFFu), t_needle, kTQStringCompareNormalized, t_found));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
    TQValueRelease(t_text);
    TQValueRelease(t_needle);
}
BENCHMARK(BM_Search_Normalized_MixedUTF16);

// ICU's way: normalise both, then search.
void BM_Search_Normalized_MixedUTF16_Baseline_unorm2(benchmark::State &state)
{
    std::u16string t_text = LargeUnicode(kMixedDecomposedWord, u"ne\u0301edle");
    std::u16string t_needle = u"n\u00E9edle";
    for (auto _ : state)
    {
        std::u16string t_normal = ICUNormalize(t_text), t_normal_needle = ICUNormalize(t_needle);
        benchmark::DoNotOptimize(u_strFindFirst(t_normal.data(), int32_t(t_normal.size()), t_normal_needle.data(), int32_t(t_normal_needle.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_Search_Normalized_MixedUTF16_Baseline_unorm2);

}  // namespace
