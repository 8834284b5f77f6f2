// Lexing and parsing a megabyte of expression lines against a plain
// tokenizer that only splits the same UTF-16 text at spaces and operator
// characters; keyword lookups against std::lower_bound over std::string.
#include "bench/bench-support.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/expression.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/syntax/syntax-factories.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{

// Words find their node classes as in the engine, before any benchmark runs.
[[maybe_unused]] const bool s_factories = (TQSyntaxInstallFactories(), true);

// Counted in UTF-16 units, not bytes: 1 << 20 is 1,048,576 units, which at two bytes each is 2 MiB
// of text.
constexpr size_t kScriptUnits = 1 << 20;

const std::u16string &Script()
{
    // Built on the first call and kept. Both benchmarks call Script() before their loops, so the
    // building is not timed, and both read the same text.
    static const std::u16string s_script =
        bench::Repeat(u"(12 + 3.5) * 4 - \"text\" & pi ^ 2 / 7 mod 3 > 1 and true or not false\n"
                      u"1 + 2 * 3 - (4 / 5) <> 6 && empty, quote & 0x1F bitand 255\n",
                      kScriptUnits);
    return s_script;
}

// The parser records errors (the comma of the second line ends it); they
// go to a list like the engine's.
void EnsureErrorList()
{
    // The list is a global, so it is made once and later calls find it in place. The benchmark
    // clears it through the pointer on each round, so going on without one is not possible.
    if (TQParseErrors == nullptr && !TQErrorListCreate(TQParseErrors))
        abort();
}

// Each round runs a fresh lexer over the same text, parsing one expression after another until the
// script ends. Making the lexer, deleting the trees and clearing the errors are all inside the
// timing.
void BM_ScriptLexAndParse(benchmark::State &state)
{
    EnsureErrorList();
    TQStringRef t_text = bench::MakeUnicodeString(Script());
    for (auto _ : state)
    {
        TQScriptLexer t_lexer;
        if (!t_lexer.initWithObject(nullptr, nullptr, t_text))
            abort();
        size_t t_nodes = 0;
        for (;;)
        {
            // Reset for each expression, because the result of parseExpression is not looked at: a
            // root left null counts as no node, and deleting null does nothing.
            TQExpression *t_root = nullptr;
            t_lexer.parseExpression(false, false, t_root);
            t_nodes += t_root != nullptr;
            delete t_root;
            // This is the way out of the loop, so lexer and parser have to move forward even after
            // an expression that ended in an error.
            if (t_lexer.skipEol() == kTQLexEndOfScript)
                break;
        }
        benchmark::DoNotOptimize(t_nodes);
        t_lexer.finalize();
        // Without this the errors of one round would still be in the list during the next, and
        // later rounds would work on an ever longer list.
        TQParseErrors->clear();
    }
    // The size is in units, so it is multiplied by two for bytes. BM_PlainTokenizer reports the
    // same figure, which makes the two rates comparable.
    bench::SetBytesProcessed(state, Script().size() * sizeof(char16_t));
    TQValueRelease(t_text);
}
BENCHMARK(BM_ScriptLexAndParse)->Unit(benchmark::kMillisecond);

// Quotes, points, letters and digits are not splitters, so "3.5" and a quoted word without spaces
// each stay in one piece.
bool IsSplitter(char16_t unit)
{
    switch (unit)
    {
    case ' ': case '\t': case '\n': case '(': case ')': case '+': case '-': case '*': case '/':
    case '^': case '&': case '<': case '>': case '=': case ',':
        return true;
    default:
        return false;
    }
}

void BM_PlainTokenizer(benchmark::State &state)
{
    const std::u16string &t_script = Script();
    for (auto _ : state)
    {
        size_t t_tokens = 0;
        size_t t_start = 0;
        for (size_t i = 0; i < t_script.size(); i++)
        {
            if (!IsSplitter(t_script[i]))
                continue;
            // A word lies between t_start and i only if some unit came since the last splitter;
            // two splitters in a row add no empty word.
            if (i > t_start)
                t_tokens += 1;
            // A splitter other than a space is a token itself, line feeds included, and a
            // two-character operator such as <> counts as two.
            if (t_script[i] != ' ')
                t_tokens += 1;
            t_start = i + 1;
        }
        benchmark::DoNotOptimize(t_tokens);
    }
    bench::SetBytesProcessed(state, Script().size() * sizeof(char16_t));
}
BENCHMARK(BM_PlainTokenizer)->Unit(benchmark::kMillisecond);

// Lookups in one round, the same for both keyword benchmarks, so their items per second can be set
// side by side.
constexpr int kLookups = 1000000;

// Factor-table words in mixed case, with one miss in eight.
const std::vector<std::string> &Queries()
{
    static const std::vector<std::string> s_queries = [] {
        std::vector<std::string> t_queries;
        const TQKeywordEntry *t_table = kTQKeywordTables[kTQTableFactor];
        // Every third entry is taken. Even indexes get a capital and multiples of 8 get the
        // ending: entry 3 stays as it is, 6 is capitalised, and 0 and 24 get both. Indexes that
        // are multiples of both 3 and 8 are 24 apart, hence one query in eight.
        for (uint32_t i = 0; i < kTQKeywordTableCounts[kTQTableFactor]; i += 3)
        {
            std::string t_word = t_table[i].name;
            // toupper is undefined for negative values other than EOF, so the character goes
            // through unsigned char first.
            if (i % 2 == 0)
                t_word[0] = char(toupper(static_cast<unsigned char>(t_word[0])));
            if (i % 8 == 0)
                t_word += "zz";
            t_queries.push_back(t_word);
        }
        return t_queries;
    }();
    return s_queries;
}

void BM_KeywordLookup(benchmark::State &state)
{
    const std::vector<std::string> &t_queries = Queries();
    for (auto _ : state)
    {
        int32_t t_found = 0;
        for (int i = 0; i < kLookups; i++)
        {
            // Goes round the queries again and again. The list must not be empty, or the remainder
            // would divide by zero.
            const std::string &t_query = t_queries[size_t(i) % t_queries.size()];
            // An index of zero or more is a hit and adds 1. The sum is handed to DoNotOptimize, so
            // the searches cannot be dropped as unused.
            t_found += TQKeywordSearch(kTQKeywordTables[kTQTableFactor], kTQKeywordTableCounts[kTQTableFactor],
                                       reinterpret_cast<const char_t *>(t_query.data()), uindex_t(t_query.size())) >= 0;
        }
        benchmark::DoNotOptimize(t_found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}
BENCHMARK(BM_KeywordLookup)->Unit(benchmark::kMillisecond);

void BM_StdLowerBoundLookup(benchmark::State &state)
{
    std::vector<std::string> t_names;
    for (uint32_t i = 0; i < kTQKeywordTableCounts[kTQTableFactor]; i++)
    {
        std::string t_name = kTQKeywordTables[kTQTableFactor][i].name;
        for (char &c : t_name)
            c = char(tolower(static_cast<unsigned char>(c)));
        t_names.push_back(t_name);
    }
    // Sorted after lower-casing, because lower_bound needs the names in the order of the bytes it
    // compares. All of this is done before the timing starts.
    std::sort(t_names.begin(), t_names.end());
    const std::vector<std::string> &t_queries = Queries();
    // Kept outside the loops so that its buffer can be reused from one query to the next.
    std::string t_lower;
    for (auto _ : state)
    {
        int32_t t_found = 0;
        for (int i = 0; i < kLookups; i++)
        {
            // Caseless like the keyword search: the query is lower-cased first.
            t_lower = t_queries[size_t(i) % t_queries.size()];
            for (char &c : t_lower)
                c = char(tolower(static_cast<unsigned char>(c)));
            auto t_at = std::lower_bound(t_names.begin(), t_names.end(), t_lower);
            // lower_bound gives the first name not less than the query, which may be another word
            // or the end. With "card" and "cat" in the list, "cardzz" lands on "cat", so equality
            // has to be tested, and the end before it.
            t_found += t_at != t_names.end() && *t_at == t_lower;
        }
        benchmark::DoNotOptimize(t_found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}
BENCHMARK(BM_StdLowerBoundLookup)->Unit(benchmark::kMillisecond);

}  // namespace
