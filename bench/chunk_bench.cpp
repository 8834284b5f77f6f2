// Counting the lines and the items of a 1 MB text through the chunk
// iterators, beside a memchr loop over the same bytes with the same rule (a
// trailing delimiter ends the last chunk). Then chunk expressions as scripts
// run them: "item i of t" for every i of 10,000 items, beside a walk of a
// std::string to the i-th comma; and "repeat for each line" over the 1 MB
// text, beside a std::string split into lines.
#include "bench/bench-support.h"

#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "engine/syntax/syntax-factories.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Words find their node classes as in the engine, before any benchmark runs.
[[maybe_unused]] const bool s_factories = (TQSyntaxInstallFactories(), true);

constexpr size_t kTextSize = 1 << 20;

// Lines of about 60 bytes, each holding eight comma-separated items.
const std::string &Text()
{
    static const std::string s_text = [] {
        std::string t_text;
        t_text.reserve(kTextSize + 64);
        for (unsigned i = 0; t_text.size() < kTextSize; i++)
        {
            for (unsigned j = 0; j < 8; j++)
            {
                t_text += "item" + std::to_string((i * 8 + j) % 1000);
                t_text += j == 7 ? '\n' : ',';
            }
        }
        return t_text;
    }();
    return s_text;
}

TQStringRef NativeText()
{
    static TQStringRef s_string = bench::MakeString(Text());
    return s_string;
}

// The same text stored as UTF-16 code units.
TQStringRef UnicodeText()
{
    static TQStringRef s_string = bench::MakeUnicodeString(std::u16string(Text().begin(), Text().end()));
    return s_string;
}

size_t MemchrCount(const std::string &text, char delimiter)
{
    const char *t_at = text.data();
    const char *t_end = t_at + text.size();
    size_t t_count = 0;
    while (t_at < t_end)
    {
        const char *t_found = static_cast<const char *>(memchr(t_at, delimiter, size_t(t_end - t_at)));
        t_count++;
        if (t_found == nullptr)
            break;
        t_at = t_found + 1;
    }
    return t_count;
}

void CountChunks(benchmark::State &state, TQStringRef string, TQChunkType type, TQStringCompareOption option)
{
    // Both sides must count the same chunks for the ratio to mean anything.
    TQTextChunkIterator *t_check = TQTextChunkCreateIterator(string, nullptr, type, kTQLineEndString, kTQCommaString, option);
    size_t t_expected = MemchrCount(Text(), type == kTQChunkTypeLine ? '\n' : ',');
    if (t_check == nullptr || t_check->countChunks() != t_expected)
        state.SkipWithError("chunk count differs from the memchr count");
    delete t_check;

    for (auto _ : state)
    {
        TQTextChunkIterator *t_iterator = TQTextChunkCreateIterator(string, nullptr, type, kTQLineEndString, kTQCommaString, option);
        benchmark::DoNotOptimize(t_iterator->countChunks());
        delete t_iterator;
    }
    bench::SetBytesProcessed(state, kTextSize);
}

void CountMemchr(benchmark::State &state, char delimiter)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MemchrCount(Text(), delimiter));
    bench::SetBytesProcessed(state, kTextSize);
}

void BM_MemchrLines(benchmark::State &state)
{
    CountMemchr(state, '\n');
}
BENCHMARK(BM_MemchrLines);

void BM_MemchrItems(benchmark::State &state)
{
    CountMemchr(state, ',');
}
BENCHMARK(BM_MemchrItems);

void BM_ChunkLinesNative(benchmark::State &state)
{
    CountChunks(state, NativeText(), kTQChunkTypeLine, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkLinesNative);

void BM_ChunkItemsNative(benchmark::State &state)
{
    CountChunks(state, NativeText(), kTQChunkTypeItem, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkItemsNative);

// The engine's usual option; single delimiters below U+0041 compare exactly
// whatever the option.
void BM_ChunkItemsNativeCaseless(benchmark::State &state)
{
    CountChunks(state, NativeText(), kTQChunkTypeItem, kTQStringCompareCaselessNormalized);
}
BENCHMARK(BM_ChunkItemsNativeCaseless);

void BM_ChunkLinesUnicode(benchmark::State &state)
{
    CountChunks(state, UnicodeText(), kTQChunkTypeLine, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkLinesUnicode);

void BM_ChunkItemsUnicode(benchmark::State &state)
{
    CountChunks(state, UnicodeText(), kTQChunkTypeItem, kTQStringCompareExact);
}
BENCHMARK(BM_ChunkItemsUnicode);

constexpr int kItems = 10000;

const std::string &ItemText()
{
    static const std::string s_text = [] {
        std::string t_text;
        for (int i = 1; i <= kItems; i++)
            t_text += "item" + std::to_string(i) + (i < kItems ? "," : "");
        return t_text;
    }();
    return s_text;
}

void StartErrorLists()
{
    if ((TQParseErrors == nullptr && !TQErrorListCreate(TQParseErrors)) ||
        (TQExecErrors == nullptr && !TQErrorListCreate(TQExecErrors)))
        abort();
}

TQExpression *ParseExpression(TQHandlerList &list, TQScriptHandler &handler, const char *text)
{
    TQStringRef t_text = bench::MakeString(text);
    TQScriptLexer t_lexer;
    TQExpression *t_root = nullptr;
    if (!t_lexer.initWithObject(nullptr, &list, t_text))
        abort();
    t_lexer.setHandler(&handler);
    if (t_lexer.parseExpression(false, true, t_root) == 0)
        abort();
    t_lexer.finalize();
    TQValueRelease(t_text);
    return t_root;
}

// "item i of t" evaluated through the chunk node for i = 1 ... 10,000.
void BM_RunvaneItemOfEveryIndex(benchmark::State &state)
{
    StartErrorLists();
    TQHandlerList t_list;
    TQScriptHandler t_handler(&t_list, kTQHandlerKindCommand, bench::MakeName("bench"));
    if (!t_handler.finishHeader())
        abort();
    TQExpression *t_chunk = ParseExpression(t_list, t_handler, "item i of t");
    TQExpression *t_i = ParseExpression(t_list, t_handler, "i");
    TQExpression *t_t = ParseExpression(t_list, t_handler, "t");
    TQStringRef t_text = bench::MakeString(ItemText());
    for (auto _ : state)
    {
        TQHandlerRunState t_saved;
        if (!t_handler.beginRun(nullptr, 0, t_saved))
            abort();
        TQExecContext t_ctxt;
        t_ctxt.initForHandler(nullptr, &t_list, &t_handler, nullptr);
        if (!t_t->getRootVariable()->setWithMode(t_ctxt, t_text, kTQVariableModeInto))
            abort();
        size_t t_total = 0;
        for (int i = 1; i <= kItems; i++)
        {
            TQExecValue t_number;
            t_number.payload.bits = 0;
            t_number.payload.real = i;
            t_number.type = kTQExecTypeDouble;
            if (!t_i->getRootVariable()->giveValue(t_ctxt, t_number, kTQVariableModeInto))
                abort();
            TQExecValue t_value = TQExecValueMakeNone();
            t_chunk->eval(t_ctxt, t_value);
            if (t_value.type != kTQExecTypeString)
                abort();
            t_total += TQStringGetLength(t_value.payload.stringref);
            TQExecValueFree(t_value);
        }
        benchmark::DoNotOptimize(t_total);
        t_handler.endRun(t_saved);
    }
    TQValueRelease(t_text);
    delete t_chunk;
    delete t_i;
    delete t_t;
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RunvaneItemOfEveryIndex)->Unit(benchmark::kMillisecond);

// The same work on a std::string: walk to the i-th comma for every i.
void BM_StdStringItemOfEveryIndex(benchmark::State &state)
{
    const std::string &t_text = ItemText();
    for (auto _ : state)
    {
        size_t t_total = 0;
        for (int i = 1; i <= kItems; i++)
        {
            size_t t_start = 0;
            for (int k = 1; k < i; k++)
                t_start = t_text.find(',', t_start) + 1;
            size_t t_end = t_text.find(',', t_start);
            std::string t_item = t_text.substr(t_start, t_end == std::string::npos ? std::string::npos : t_end - t_start);
            t_total += t_item.size();
        }
        benchmark::DoNotOptimize(t_total);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_StdStringItemOfEveryIndex)->Unit(benchmark::kMillisecond);

// "repeat for each line l in gText" over the 1 MB text, run as a handler.
void BM_RunvaneRepeatForEachLine(benchmark::State &state)
{
    StartErrorLists();
    if (TQresult == nullptr && !TQVariableCreate(bench::MakeName("TQresult"), TQresult))
        abort();
    TQHandlerList t_list;
    TQStringRef t_script =
        bench::MakeString(std::string("global gText\non bench\n  repeat for each line l in gText\n  end repeat\nend bench\n"));
    if (!t_list.buildFromString(nullptr, t_script))
        abort();
    TQValueRelease(t_script);
    TQVariable *t_global;
    if (!TQVariableLookupGlobal(bench::MakeName("gText"), t_global) || !t_global->setValue(NativeText()))
        abort();
    TQScriptHandler *t_handler = t_list.findHandler(kTQHandlerKindCommand, bench::MakeName("bench"));
    for (auto _ : state)
    {
        TQExecContext t_ctxt;
        t_ctxt.initForHandler(nullptr, &t_list, nullptr, nullptr);
        if (TQExecRunHandler(t_ctxt, t_handler, nullptr) != kTQExecStatusNormal)
            abort();
    }
    bench::SetBytesProcessed(state, kTextSize);
}
BENCHMARK(BM_RunvaneRepeatForEachLine)->Unit(benchmark::kMillisecond);

// Splitting the same text into lines as std::string copies, each visited.
void BM_StdStringSplitLines(benchmark::State &state)
{
    const std::string &t_text = Text();
    for (auto _ : state)
    {
        std::vector<std::string> t_lines;
        size_t t_start = 0;
        while (t_start < t_text.size())
        {
            size_t t_end = t_text.find('\n', t_start);
            if (t_end == std::string::npos)
                t_end = t_text.size();
            t_lines.emplace_back(t_text, t_start, t_end - t_start);
            t_start = t_end + 1;
        }
        size_t t_total = 0;
        for (const std::string &t_line : t_lines)
            t_total += t_line.size();
        benchmark::DoNotOptimize(t_total);
    }
    bench::SetBytesProcessed(state, kTextSize);
}
BENCHMARK(BM_StdStringSplitLines)->Unit(benchmark::kMillisecond);

}  // namespace
