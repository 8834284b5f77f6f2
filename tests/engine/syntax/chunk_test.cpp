// Chunk expressions in handlers run directly in an execution context. "note"
// logs its parameters.

#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/statement-factory.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using scripttest::Text;

// A reference, not a copy: the note handler and the tests work on the same string, so clearing it
// here empties what note appends to. One call logs its parameters joined by commas and closed by
// "|".
std::string &s_log = scripttest::g_note_log;

// The base fixture supplies RunTest and the handler list m_list. The tests below judge a script by
// its status, by the shared log and by the two global error lists.
class Chunks : public scripttest::NoteTest
{
protected:
    static std::string Errors(TQErrorList *list) { return scripttest::ErrorText(list); }

    // Builds "on test" around the body and runs it; its status.
    uint32_t Run(const std::string &body) { return RunTest("on test\n" + body + "end test\n"); }
};

// One row of a table: a label for failure messages, the lines between "on test" and "end test",
// and the log expected afterwards.
struct RunCase
{
    const char *name;
    const char *body;
    const char *log;
};

TEST_F(Chunks, ReadAndChangeTextOfVariables)
{
    const RunCase kCases[] = {
        {"char 3 to 5", "  put \"abcdefg\" into x\n  note char 3 to 5 of x\n", "cde|"},
        {"word 2 of line 4",
         "  put \"1\" & return & \"2\" & return & \"3\" & return & \"four five six\" into x\n"
         "  note word 2 of line 4 of x\n",
         "five|"},
        {"item -2, of a literal", "  note item -2 of \"a,b,c\"\n", "b|"},
        {"byte 3", "  note byte 3 of \"abcdef\"\n", "c|"},
        {"middle line of four and of five lines",
         "  put \"a\" & return & \"b\" & return & \"c\" & return & \"d\" into x\n"
         "  note the middle line of x\n"
         "  put return & \"e\" after x\n"
         "  note the middle line of x\n",
         "c|c|"},
        {"lines 0, 0 to 2, 3 to 1 and -1",
         "  put \"a\" & return & \"b\" & return & \"c\" into x\n"
         "  note \"[\" & line 0 of x & \"]\", line 0 to 2 of x, \"[\" & line 3 to 1 of x & \"]\", line -1 of x\n",
         "[],a\nb,[],c|"},
        {"put into item 5 pads the items", "  put \"a,b\" into x\n  put \"x\" into item 5 of x\n  note x\n",
         "a,b,,,x|"},
        {"put before and after a word",
         "  put \"one two three\" into x\n  put \"<\" before word 2 of x\n  put \">\" after word 2 of x\n  note x\n",
         "one <two> three|"},
        {"delete line 2 takes its line end",
         "  put \"a\" & return & \"b\" & return & \"c\" into x\n  delete line 2 of x\n  note x\n", "a\nc|"},
        {"delete the last line takes the line end before it",
         "  put \"a\" & return & \"b\" into x\n  delete line 2 of x\n  note x\n", "a|"},
        {"delete word 2 takes the spaces after it",
         "  put \"one two three\" into x\n  delete word 2 of x\n  note x\n", "one three|"},
        {"a chunk of a chunk put into", "  put \"a,b;c,d\" into x\n  put \"X\" into char 1 of item 2 of x\n  note x\n",
         "a,X;c,d|"},
        {"a changed itemDelimiter inside repeat for each",
         "  repeat for each item v in \"a,b;c\"\n    note v\n    set itemDelimiter to \";\"\n  end repeat\n", "a|b|c|"},
        {"repeat for each word reads quoted words",
         "  repeat for each word w in \"one \" & quote & \"two three\" & quote & \" four\"\n    note w\n  end repeat\n",
         "one|\"two three\"|four|"},
        {"repeat for each token skips comments",
         "  repeat for each token t in \"put 1 into x -- note\"\n    note t\n  end repeat\n", "put|1|into|x|"},
    };
    for (const RunCase &t_case : kCases)
    {
        // The rows share one fixture, so the log and the recorded errors of one row must go before
        // the next one runs.
        s_log.clear();
        TQExecErrors->clear();
        // EXPECT rather than ASSERT: a failing row prints its recorded errors and the remaining
        // rows still run.
        EXPECT_EQ(Run(t_case.body), kTQExecStatusNormal) << t_case.name << "\n" << Errors(TQExecErrors);
        EXPECT_EQ(s_log, t_case.log) << t_case.name;
    }
}

TEST_F(Chunks, LinesPastTheEndAreCreatedWithTheLineDelimiter)
{
    EXPECT_EQ(Run("  set lineDelimiter to \"/\"\n  put \"a/b\" into x\n  put \"y\" into line 5 of x\n  note x\n"),
              kTQExecStatusNormal);
    EXPECT_EQ(s_log, "a/b///y|");
}

TEST_F(Chunks, NextLineRecords810AndOnlyAChangeWritesTheLine)
{
    // Reading the missing next line must fail through the error list alone, so standard error is
    // captured to show that it stays empty.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("  put \"a\" into x\n  note next line of x\n"), kTQExecStatusError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Errors(TQExecErrors).substr(0, 4), "810,");
    EXPECT_EQ(s_log, "");

    // The check below looks at the first four characters of the list, so the entry of the first
    // half has to go first.
    TQExecErrors->clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("  put \"a\" into x\n  put \"b\" into next line of x\n  note x\n"), kTQExecStatusError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TQChunk: ERROR bad extents\n");
    EXPECT_EQ(Errors(TQExecErrors).substr(0, 4), "810,");
    // The failed put ends the handler, so the note after it is not reached and nothing is logged.
    EXPECT_EQ(s_log, "");
}

// The expected code carries its comma, so "37," cannot match the start of a longer number. An
// empty string means that the script builds.
struct ParseCase
{
    const char *body;
    const char *errors;
};

TEST_F(Chunks, ParseErrors)
{
    const ParseCase kCases[] = {
        {"  note line 3 of word 2 of x\n", "37,"},
        {"  note char 1 to\n", "42,"},
        {"  note word \"a\" to 2 of x\n", ""},
        {"  put 1 into \"x\"\n", "35,"},
        {"  put 1 into the x\n", "44,"},
        {"  note char 1 of\n", "41,"},
        {"  note char 1 of owner\n", "297,"},
    };
    for (const ParseCase &t_case : kCases)
    {
        delete m_list;
        // Each row builds into a fresh list, so no handler "test" of an earlier row is present.
        // The new list takes the old one's place in the fixture's member.
        m_list = new TQHandlerList;
        TQParseErrors->clear();
        std::string t_script = std::string("on test\n") + t_case.body + "end test\n";
        TQStringRef t_text;
        ASSERT_TRUE(TQStringCreateWithCString(t_script.c_str(), t_text));
        bool t_built = m_list->buildFromString(nullptr, t_text);
        TQValueRelease(t_text);
        std::string t_errors = Errors(TQParseErrors);
        // Building must succeed exactly when no error is expected. For the row with an empty code
        // this is the deciding check, because the search below finds an empty string at position 0
        // in any text.
        EXPECT_EQ(t_built, std::string(t_case.errors).empty()) << t_case.body << t_errors;
        // The chunk's own code, after any its operand recorded first.
        std::string t_code = t_case.errors;
        // rfind with position 0 is a test for "starts with". The other search puts a line break
        // before the code, so it matches only at the start of an entry and not inside a line or
        // column number.
        EXPECT_TRUE(t_errors.rfind(t_code, 0) == 0 || t_errors.find("\n" + t_code) != std::string::npos)
            << t_case.body << t_errors;
    }
}

TEST_F(Chunks, AliasIsNoChunkAndIsDropped)
{
    testing::internal::CaptureStderr();
    // The unknown part is reported on standard error but is no script error: the status stays
    // normal and note receives the whole operand, "abc".
    EXPECT_EQ(Run("  note alias 1 of \"abc\"\n"), kTQExecStatusNormal);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TQChunk: ERROR bad chunk type 32\n");
    EXPECT_EQ(s_log, "abc|");
}

// A chunk node parsed from text, outside any handler.
TQChunk *ParseChunk(const char *text)
{
    TQStringRef t_text;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_text));
    TQScriptLexer t_lexer;
    EXPECT_TRUE(t_lexer.initWithString(t_text));
    // The text is released before parse reads it, so parsing relies on what the lexer kept for
    // itself.
    TQValueRelease(t_text);
    TQChunk *t_chunk = new TQChunk(kTQChunkKindObject);
    bool t_parsed = t_chunk->parse(t_lexer, false) != 0;
    t_lexer.finalize();
    EXPECT_TRUE(t_parsed) << text;
    // The node is handed over even when parsing failed, and the caller deletes it.
    return t_chunk;
}

// Turns a node into one comparable line: the kind, then name:type/mode for each part, with
// "@layer" only where a layer is set. Types and modes appear as enum numbers, so renumbering those
// enums changes the expected strings.
std::string Describe(const TQChunk &chunk)
{
    std::string t_out = "kind " + std::to_string(chunk.kind);
    // Walks a linked list of parts, so nested groups come out in list order. A null list adds
    // nothing, which lets the caller pass every slot without a check.
    auto t_list = [&](const char *name, const TQChunkPart *part) {
        for (; part != nullptr; part = part->next)
            t_out += std::string(" ") + name + ":" + std::to_string(part->type) + "/" + std::to_string(part->mode) +
                     (part->layer != 0 ? "@" + std::to_string(part->layer) : "");
    };
    t_list("url", chunk.url);
    t_list("stack", chunk.stacks);
    t_list("bg", chunk.background);
    t_list("card", chunk.card);
    t_list("group", chunk.groups);
    t_list("control", chunk.controls);
    for (const TQChunkPart *t_part : chunk.text_parts)
        t_list("text", t_part);
    if (chunk.flags != 0)
        t_out += " marked";
    return t_out;
}

TEST_F(Chunks, PartsAreStoredByTypeAndSourceKind)
{
    // A name and a number share mode 28, as card 1 and stack "s" show, while an id gives 27 and a
    // range 29. "background button 2" makes no background part: the button itself carries the
    // layer 45.
    const struct
    {
        const char *text;
        const char *parts;
    } kCases[] = {
        {"field 3 of group 2 of group 1 of card 1 of stack \"s\"",
         "kind 0 stack:41/28 card:46/28 group:48/28 group:48/28 control:60/28"},
        {"button id 5 of card \"x\"", "kind 0 card:46/28 control:50/27"},
        {"background button 2", "kind 0 control:50/28@45"},
        {"card field 1", "kind 0 control:60/28@46"},
        {"the last card of this stack", "kind 0 stack:41/10 card:46/21"},
        {"any marked card", "kind 0 card:46/25 marked"},
        {"this me", "kind 27"},
        {"button 1 of me", "kind 4 control:50/28"},
        {"word 2 to 3 of line 1 of field 2", "kind 0 control:60/28 text:61/28 text:65/29"},
        {"char 2 of \"abc\"", "kind 3 text:68/28"},
    };
    for (const auto &t_case : kCases)
    {
        TQChunk *t_chunk = ParseChunk(t_case.text);
        EXPECT_EQ(Describe(*t_chunk), t_case.parts) << t_case.text;
        delete t_chunk;
    }
}

TEST_F(Chunks, CountsChunksOfTheNamedText)
{
    // The range is the first nine characters, "one two t". That holds three words, the cut-off "t"
    // included, and nine bytes. Text has no elements, so that count succeeds with 0.
    TQChunk *t_chunk = ParseChunk("char 1 to 9 of \"one two three\"");
    TQExecContext t_ctxt;
    uindex_t t_count = 0;
    EXPECT_TRUE(t_chunk->count(t_ctxt, kTQChunkWord, t_count));
    EXPECT_EQ(t_count, 3u);
    EXPECT_TRUE(t_chunk->count(t_ctxt, kTQChunkByte, t_count));
    EXPECT_EQ(t_count, 9u);
    EXPECT_TRUE(t_chunk->count(t_ctxt, kTQChunkElement, t_count));
    EXPECT_EQ(t_count, 0u);
    EXPECT_EQ(t_chunk->getTextChunkType(), uint32_t(kTQChunkChar));
    EXPECT_TRUE(t_chunk->isTextChunk());
    delete t_chunk;
}

TEST_F(Chunks, ElementPartsGiveKeysOutermostFirst)
{
    TQChunk *t_chunk = ParseChunk("element \"b\" of element \"a\" of \"z\"");
    TQExecContext t_ctxt;
    TQProperListRef t_path = nullptr;
    ASSERT_TRUE(t_chunk->evalElementPath(t_ctxt, t_path));
    // The script names the inner key first, "b" of "a", but the path runs in lookup order: index 0
    // is "a", index 1 is "b".
    ASSERT_EQ(TQProperListGetLength(t_path), 2u);
    EXPECT_EQ(Text(TQProperListFetchElementAtIndex(t_path, 0)), "a");
    EXPECT_EQ(Text(TQProperListFetchElementAtIndex(t_path, 1)), "b");
    TQValueRelease(t_path);
    // Elements are no text: evaluating the chunk records 94.
    TQExecValue t_value = TQExecValueMakeNone();
    t_chunk->eval(t_ctxt, t_value);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_EQ(Errors(TQExecErrors), "94,0,0");
    delete t_chunk;
}

// An object reference read from a variable lends its text parts to one
// resolution only: when the variable changes between rounds, the next round
// sees the node's own parts again.
TEST_F(Chunks, AReferenceReadFromTextLeavesTheNodeAlone)
{
    TQStack *t_stack = new TQStack;
    TQObjectHandle *t_saved_default = g_default_stack;
    // "this stack" in the texts below resolves through this global, so it points to the test's
    // stack for the whole test.
    g_default_stack = t_stack->getHandle();

    TQVariable *t_reference;
    ASSERT_TRUE(TQVariableCreate(TQNAME("tRef"), t_reference));
    TQVariableReference *t_source = t_reference->createReference();
    ASSERT_NE(t_source, nullptr);
    TQChunk t_chunk(kTQChunkKindExpression);
    t_chunk.source = t_source;
    TQChunkPart *t_own = new TQChunkPart;
    t_own->type = kTQChunkItem;
    t_own->mode = kTQChunkFirst;
    // Slots are indexed by the distance of the chunk type from the line type, the first text
    // chunk.
    t_chunk.text_parts[kTQChunkItem - kTQChunkLine] = t_own;

    // The order matters: a line part left on the node by the first round would show up in the
    // second, whose text has no chunk at all.
    const char *const kRounds[] = {"line 2 of this stack", "this stack", "word 3 of this stack"};
    for (const char *t_text : kRounds)
    {
        ASSERT_TRUE(t_reference->setCString(t_text));
        TQExecContext t_ctxt;
        TQChunkTextParts t_parts;
        // Starts the round from the node's own parts. getObject then adds the borrowed ones to
        // t_parts and not to the node.
        t_chunk.initTextParts(t_parts);
        TQObjectPart t_object;
        t_chunk.getObject(t_ctxt, t_object, true, &t_parts);
        EXPECT_EQ(t_object.object, t_stack) << t_text;
        bool t_line = std::string(t_text).rfind("line", 0) == 0;
        bool t_word = std::string(t_text).rfind("word", 0) == 0;
        EXPECT_EQ(t_parts.get(kTQChunkLine) != nullptr, t_line) << t_text;
        EXPECT_EQ(t_parts.get(kTQChunkWord) != nullptr, t_word) << t_text;
        EXPECT_EQ(t_parts.taken_over, t_line || t_word) << t_text;
        // The node keeps exactly its own item part, round after round.
        EXPECT_EQ(t_parts.get(kTQChunkItem), t_own) << t_text;
        EXPECT_EQ(t_chunk.text_parts[kTQChunkLine - kTQChunkLine], nullptr) << t_text;
        EXPECT_EQ(t_chunk.text_parts[kTQChunkWord - kTQChunkLine], nullptr) << t_text;
    }

    // Text that is not entirely a reference names nothing: 69 with the text.
    ASSERT_TRUE(t_reference->setCString("this stack junk"));
    TQExecContext t_ctxt;
    TQObjectPart t_object;
    t_chunk.getObject(t_ctxt, t_object, true);
    EXPECT_EQ(t_object.object, nullptr);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_EQ(Errors(TQExecErrors), "69,0,0,this stack junk");

    t_reference->destroy();
    // The saved value goes back before the stack is deleted, so the global does not keep the
    // handle of a stack that is gone.
    g_default_stack = t_saved_default;
    delete t_stack;
}

}  // namespace
