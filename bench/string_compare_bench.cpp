// Caseless and normalised comparison and search over ASCII, Latin-1 and
// mixed UTF-16 text, short keys and 1 MB texts, each beside the C library's
// or ICU's way of doing the same work in the same run.
#include "bench/bench-support.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace
{

// Small recipes describe the texts, Make turns them into strings, and templated functions time the
// foundation's comparison and search on them. Baselines built on memcmp, strcasecmp, std::string
// and ICU take the same kind of recipe. Each function builds its texts before its loop and counts
// the bytes of the first text, or of the text searched, so a benchmark and its baseline report
// comparable rates. A static initialiser at the end registers them all, which happens before main
// runs.
constexpr size_t kLarge = 1 << 20;

// ---- Texts ----

// A short key as it stands, or (given an ending) the word repeated to about
// 1 MB and then the ending; all upper-cased when asked. Benchmarks take this
// recipe rather than the text, so only a benchmark that runs makes its texts.
template <typename Char>
struct Text
{
    // Both pointers are borrowed. Registration copies the recipe but not the characters, so they
    // must point at static arrays or literals that live until the benchmark runs.
    const Char *word;
    const Char *ending = nullptr;
    bool upper = false;
};
using Native = Text<char>;
using Unicode = Text<char16_t>;

// The ending is added before upper-casing, so it changes case too: "needle" becomes "NEEDLE".
// Letters are mapped by Latin-1 position, 0x20 below the small form, so 0xE9 becomes 0xC9. The
// division sign 0xF7 is left alone, and so is 0xFF, whose capital lies outside Latin-1.
std::string Make(const Native &text)
{
    std::string t_text = text.word;
    if (text.ending != nullptr)
        t_text = bench::Repeat(text.word, kLarge) + text.ending;
    if (text.upper)
        for (char &t_char : t_text)
        {
            // Where char is signed, 0xE9 would read as a negative number and fail the range test.
            unsigned char t_byte = static_cast<unsigned char>(t_char);
            if ((t_byte >= 'a' && t_byte <= 'z') || (t_byte >= 0xE0 && t_byte <= 0xFE && t_byte != 0xF7))
                t_char = static_cast<char>(t_byte - 0x20);
        }
    return t_text;
}

std::u16string Make(const Unicode &text)
{
    std::u16string t_text = text.word;
    // Half as many units, because each takes two bytes: 524,288 units make 1 MB.
    if (text.ending != nullptr)
        t_text = bench::Repeat(text.word, kLarge / 2) + text.ending;
    // Mapping unit by unit suits these words, which contain no surrogate pairs, and it keeps the
    // length unchanged.
    if (text.upper)
        for (char16_t &t_unit : t_text)
            t_unit = char16_t(u_toupper(t_unit));
    return t_text;
}

const char kKey[] = "Content-Type-Header";
const char kKeyOther[] = "content-type-header";
// A hex escape runs on through any hex digits after it, so every one here is followed by some
// other character, such as S, J or a space.
const char kLatinKey[] = "R\xC9SUM\xC9 D\xC9J\xC0 VU";
const char kLatinKeyOther[] = "r\xE9sum\xE9 d\xE9j\xE0 vu";
const char16_t kMixedKey[] = u"R\u00C9SUM\u00C9 \u263A \u0394\u0395\u039B\u03A4\u0391";
const char16_t kMixedKeyOther[] = u"r\u00E9sum\u00E9 \u263A \u03B4\u03B5\u03BB\u03C4\u03B1";
// The same text, decomposed and precomposed.
const char16_t kDecomposedKey[] = u"re\u0301sume\u0301 \u263A de\u0301ja\u0300 vu";
// 16 units against 20 in the decomposed form, since four accents there are separate units. The two
// match only after normalising.
const char16_t kPrecomposedKey[] = u"r\u00E9sum\u00E9 \u263A d\u00E9j\u00E0 vu";

const char kASCIIWord[] = "lorem ipsum dolor sit amet, ";
const char kLatinWord[] = "\xE9t\xE9 \xE0 la plage, d\xE9j\xE0 vu; ";
const char16_t kMixedWord[] = u"\u00E9t\u00E9 \u263A \u03B4\u03B5\u03BB\u03C4\u03B1 d\u00E9j\u00E0, ";
const char16_t kMixedDecomposedWord[] = u"e\u0301te\u0301 \u263A \u03B4\u03B5\u03BB\u03C4\u03B1 de\u0301ja\u0300, ";

// Counts bytes as held in the source string, so a UTF-16 text counts two for each unit.
template <typename Char>
size_t BytesOf(const std::basic_string<Char> &text)
{
    return text.size() * sizeof(Char);
}

// ---- The foundation ----

template <typename Char>
void Equal(benchmark::State &state, Text<Char> a, Text<Char> b, TQStringCompareOption option)
{
    // Kept for its byte count after the loop; the second text is needed only to make its string.
    // Char selects the matching Make overload.
    std::basic_string<Char> t_text = Make(a);
    TQStringRef t_a = bench::MakeString(t_text), t_b = bench::MakeString(Make(b));
    for (auto _ : state)
        benchmark::DoNotOptimize(TQStringIsEqualTo(t_a, t_b, option));
    bench::SetBytesProcessed(state, BytesOf(t_text));
    TQValueRelease(t_a);
    TQValueRelease(t_b);
}

template <typename Char>
void Search(benchmark::State &state, Text<Char> text, const Char *needle, TQStringCompareOption option)
{
    std::basic_string<Char> t_source = Make(text);
    TQStringRef t_text = bench::MakeString(t_source), t_needle = bench::MakeString(std::basic_string<Char>(needle));
    for (auto _ : state)
    {
        // A normalised match can differ in length from the needle, so it is found as a range.
        if (option == kTQStringCompareNormalized)
        {
            // The start at 0 and the largest 32-bit length ask for a search of the whole text. As
            // an example of differing lengths, the six-unit needle with a precomposed accent
            // matches seven units where the text has it decomposed.
            TQRange t_found;
            benchmark::DoNotOptimize(TQStringFind(t_text, TQRangeMake(0, 0xFFFFFFFFu), t_needle, option, t_found));
        }
        else
        {
            uindex_t t_index;
            benchmark::DoNotOptimize(TQStringFirstIndexOf(t_text, t_needle, 0, option, t_index));
        }
    }
    bench::SetBytesProcessed(state, BytesOf(t_source));
    TQValueRelease(t_text);
    TQValueRelease(t_needle);
}

// ---- The baselines ----

void Memcmp(benchmark::State &state, Native a, Native b)
{
    std::string t_a = Make(a), t_b = Make(b);
    for (auto _ : state)
    {
        // The sizes are compared first because memcmp reads the first text's length from both
        // buffers.
        benchmark::DoNotOptimize(t_a.size() == t_b.size() && memcmp(t_a.data(), t_b.data(), t_a.size()) == 0);
        // Keeps the comparison inside the loop, as the compiler must assume the buffers may have
        // changed.
        benchmark::ClobberMemory();
    }
    bench::SetBytesProcessed(state, t_a.size());
}

void Strcasecmp(benchmark::State &state, Native a, Native b)
{
    std::string t_a = Make(a), t_b = Make(b);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(strcasecmp(t_a.c_str(), t_b.c_str()));
        benchmark::ClobberMemory();
    }
    bench::SetBytesProcessed(state, t_a.size());
}

void UStrCaseCompare(benchmark::State &state, Unicode a, Unicode b)
{
    std::u16string t_a = Make(a), t_b = Make(b);
    for (auto _ : state)
    {
        // Reset in each pass, because ICU functions return at once when handed a status that
        // already holds an error.
        UErrorCode t_status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(u_strCaseCompare(t_a.data(), int32_t(t_a.size()), t_b.data(), int32_t(t_b.size()), U_FOLD_CASE_DEFAULT, &t_status));
    }
    bench::SetBytesProcessed(state, BytesOf(t_a));
}

template <typename Char>
void StdFind(benchmark::State &state, Text<Char> text, const Char *needle)
{
    std::basic_string<Char> t_text = Make(text), t_needle = needle;
    for (auto _ : state)
        benchmark::DoNotOptimize(t_text.find(t_needle));
    bench::SetBytesProcessed(state, BytesOf(t_text));
}

// The needle is used exactly as given; only the text goes through a recipe.
void Strcasestr(benchmark::State &state, Native text, const char *needle)
{
    std::string t_text = Make(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(strcasestr(t_text.c_str(), needle));
    bench::SetBytesProcessed(state, t_text.size());
}

// ICU's way: fold or normalise into a buffer made once, then compare or search.
enum class IcuForm
{
    kFolded,
    kNFC,
};

// Keeps the source untouched beside its output buffer, so every pass can repeat the same
// transformation without allocating.
struct IcuText
{
    std::u16string text;
    std::u16string buffer;

    // The buffer is sized from the member, not from the moved-from parameter, so text must stay
    // declared before buffer. Folding or composing yields at most three units for each source
    // unit, and one more leaves room for a terminator: a 20-unit key gets 61.
    explicit IcuText(std::u16string source) : text(std::move(source)), buffer(text.size() * 3 + 1, u'\0') {}

    // Returns the length written, which callers need because the buffer keeps its full size and
    // may hold unused units after the result. A failure gives 0.
    int32_t Transform(IcuForm form)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        int32_t t_length;
        // Both calls share one status, so an error in getting the NFC instance also stops the
        // normalising and is caught by the single test below.
        if (form == IcuForm::kFolded)
            t_length = u_strFoldCase(buffer.data(), int32_t(buffer.size()), text.data(), int32_t(text.size()), U_FOLD_CASE_DEFAULT, &t_status);
        else
            t_length = unorm2_normalize(unorm2_getNFCInstance(&t_status), text.data(), int32_t(text.size()), buffer.data(), int32_t(buffer.size()), &t_status);
        return U_SUCCESS(t_status) ? t_length : 0;
    }
};

void Unorm2Equal(benchmark::State &state, Unicode a, Unicode b)
{
    IcuText t_a(Make(a)), t_b(Make(b));
    for (auto _ : state)
    {
        // Both sides are transformed in every pass, since that work is part of what is measured.
        // The decomposed key shrinks from 20 units to 16 and then equals the precomposed one in
        // length.
        int32_t t_length_a = t_a.Transform(IcuForm::kNFC), t_length_b = t_b.Transform(IcuForm::kNFC);
        benchmark::DoNotOptimize(t_length_a == t_length_b && u_strncmp(t_a.buffer.data(), t_b.buffer.data(), t_length_a) == 0);
    }
    bench::SetBytesProcessed(state, BytesOf(t_a.text));
}

void IcuSearch(benchmark::State &state, Unicode text, const char16_t *needle, IcuForm form)
{
    IcuText t_text(Make(text)), t_needle(needle);
    for (auto _ : state)
    {
        // The needle is transformed again with the text each time, so its cost is counted too,
        // though it is tiny beside 1 MB.
        int32_t t_length = t_text.Transform(form), t_needle_length = t_needle.Transform(form);
        benchmark::DoNotOptimize(u_strFindFirst(t_text.buffer.data(), t_length, t_needle.buffer.data(), t_needle_length));
    }
    bench::SetBytesProcessed(state, BytesOf(t_text.text));
}

// Each benchmark beside its baseline, in the order they report.
[[maybe_unused]] const bool s_registered = [] {
    using benchmark::RegisterBenchmark;

    // ---- Equality of short keys ----
    RegisterBenchmark("BM_Key_Exact_ASCII", &Equal<char>, Native{kKey}, Native{kKey}, kTQStringCompareExact);
    // A baseline gets the same texts as the benchmark it follows, so a change to one recipe must
    // be made in both.
    RegisterBenchmark("BM_Key_Exact_ASCII_Baseline_memcmp", &Memcmp, Native{kKey}, Native{kKey});
    RegisterBenchmark("BM_Key_Caseless_ASCII", &Equal<char>, Native{kKey}, Native{kKeyOther}, kTQStringCompareCaseless);
    RegisterBenchmark("BM_Key_Caseless_ASCII_Baseline_strcasecmp", &Strcasecmp, Native{kKey}, Native{kKeyOther});
    RegisterBenchmark("BM_Key_Caseless_Latin1", &Equal<char>, Native{kLatinKey}, Native{kLatinKeyOther}, kTQStringCompareCaseless);
    // strcasecmp in the C locale leaves the Latin-1 letters alone: a speed
    // reference only.
    RegisterBenchmark("BM_Key_Caseless_Latin1_Baseline_strcasecmp", &Strcasecmp, Native{kLatinKey}, Native{kLatinKeyOther});
    RegisterBenchmark("BM_Key_Caseless_MixedUTF16", &Equal<char16_t>, Unicode{kMixedKey}, Unicode{kMixedKeyOther}, kTQStringCompareCaseless);
    RegisterBenchmark("BM_Key_Caseless_MixedUTF16_Baseline_u_strCaseCompare", &UStrCaseCompare, Unicode{kMixedKey}, Unicode{kMixedKeyOther});
    RegisterBenchmark("BM_Key_Normalized_MixedUTF16", &Equal<char16_t>, Unicode{kDecomposedKey}, Unicode{kPrecomposedKey}, kTQStringCompareNormalized);
    RegisterBenchmark("BM_Key_Normalized_MixedUTF16_Baseline_unorm2", &Unorm2Equal, Unicode{kDecomposedKey}, Unicode{kPrecomposedKey});

    // ---- Equality of 1 MB texts ----
    RegisterBenchmark("BM_Large_Caseless_ASCII", &Equal<char>, Native{kASCIIWord, "end"}, Native{kASCIIWord, "end", true}, kTQStringCompareCaseless);
    // The third field upper-cases the second text, so the pair differs in case from the first
    // letter on.
    RegisterBenchmark("BM_Large_Caseless_ASCII_Baseline_strcasecmp", &Strcasecmp, Native{kASCIIWord, "end"}, Native{kASCIIWord, "end", true});
    RegisterBenchmark("BM_Large_Caseless_Latin1", &Equal<char>, Native{kLatinWord, "end"}, Native{kLatinWord, "end", true}, kTQStringCompareCaseless);
    // Equal units end the comparison at once; different case makes it fold.
    RegisterBenchmark("BM_Large_Caseless_MixedUTF16", &Equal<char16_t>, Unicode{kMixedWord, u"end"}, Unicode{kMixedWord, u"end"}, kTQStringCompareCaseless);
    // Unlike the pair above, the second text is upper-cased, so the units differ from the start.
    RegisterBenchmark("BM_Large_Caseless_MixedUTF16_Folding", &Equal<char16_t>, Unicode{kMixedWord, u"end"}, Unicode{kMixedWord, u"end", true}, kTQStringCompareCaseless);
    RegisterBenchmark("BM_Large_Caseless_MixedUTF16_Folding_Baseline_u_strCaseCompare", &UStrCaseCompare, Unicode{kMixedWord, u"end"}, Unicode{kMixedWord, u"end", true});
    RegisterBenchmark("BM_Large_Normalized_MixedUTF16", &Equal<char16_t>, Unicode{kMixedDecomposedWord, u"end"}, Unicode{kMixedWord, u"end"}, kTQStringCompareNormalized);
    RegisterBenchmark("BM_Large_Normalized_MixedUTF16_Baseline_unorm2", &Unorm2Equal, Unicode{kMixedDecomposedWord, u"end"}, Unicode{kMixedWord, u"end"});

    // ---- Search in 1 MB texts (the needle is at the very end) ----
    RegisterBenchmark("BM_Search_Exact_ASCII", &Search<char>, Native{kASCIIWord, "needle"}, "needle", kTQStringCompareExact);
    RegisterBenchmark("BM_Search_Exact_ASCII_Baseline_std_find", &StdFind<char>, Native{kASCIIWord, "needle"}, "needle");
    // The text is upper-cased and ends in "NEEDLE", so "Needle" is found only by ignoring case.
    RegisterBenchmark("BM_Search_Caseless_ASCII", &Search<char>, Native{kASCIIWord, "needle", true}, "Needle", kTQStringCompareCaseless);
    RegisterBenchmark("BM_Search_Caseless_ASCII_Baseline_strcasestr", &Strcasestr, Native{kASCIIWord, "needle", true}, "Needle");
    // Upper-casing turns the ending into \xC9T\xC9S. The needle differs from it only in its first
    // letter, a small \xE9, so a match depends on folding a letter beyond ASCII.
    RegisterBenchmark("BM_Search_Caseless_Latin1", &Search<char>, Native{kLatinWord, "\xE9t\xE9s", true}, "\xE9T\xC9S", kTQStringCompareCaseless);
    // strcasestr in the C locale folds ASCII only: a speed reference.
    RegisterBenchmark("BM_Search_Caseless_Latin1_Baseline_strcasestr", &Strcasestr, Native{kLatinWord, "\xC9T\xC9S", true}, "\xC9T\xC9S");
    // The needle's first unit also occurs in every repetition of the word, followed there by a
    // space, so the search meets a false start each time before the real match.
    RegisterBenchmark("BM_Search_Exact_MixedUTF16", &Search<char16_t>, Unicode{kMixedWord, u"\u263Aneedle"}, u"\u263Aneedle", kTQStringCompareExact);
    RegisterBenchmark("BM_Search_Exact_MixedUTF16_Baseline_u16string_find", &StdFind<char16_t>, Unicode{kMixedWord, u"\u263Aneedle"}, u"\u263Aneedle");
    // The text ends with a capital delta and small letters, the needle has the reverse, so every
    // unit needs folding. The small delta in each repeated word gives false starts here as well.
    RegisterBenchmark("BM_Search_Caseless_MixedUTF16", &Search<char16_t>, Unicode{kMixedWord, u"\u0394needle"}, u"\u03B4NEEDLE", kTQStringCompareCaseless);
    RegisterBenchmark("BM_Search_Caseless_MixedUTF16_Baseline_ICU", &IcuSearch, Unicode{kMixedWord, u"\u0394needle"}, u"\u03B4NEEDLE", IcuForm::kFolded);
    RegisterBenchmark("BM_Search_Normalized_MixedUTF16", &Search<char16_t>, Unicode{kMixedDecomposedWord, u"ne\u0301edle"}, u"n\u00E9edle", kTQStringCompareNormalized);
    RegisterBenchmark("BM_Search_Normalized_MixedUTF16_Baseline_unorm2", &IcuSearch, Unicode{kMixedDecomposedWord, u"ne\u0301edle"}, u"n\u00E9edle", IcuForm::kNFC);
    // The value only gives the initialiser something to store; the registrations above are what
    // matter.
    return true;
}();

}  // namespace
