/*
 * Checks script variables by parsing small expressions inside a handler whose run stays open for
 * the whole test. The Variables fixture swaps in its own error lists and system interface, starts
 * the run, and keeps the parsed trees until the end. Eval, Put and Delete all parse their text
 * anew but share one context and one run, so what one call stores the next one reads. Tests of
 * recursion, script locals and bare variables build their own handlers, lists or variables beside
 * the fixture's. Notifications extends the fixture with a recording send function, so that
 * messages caused by a changed variable can be compared as text.
 */
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/foundation.h"
#include "tests/support/platform-fixture.h"
#include "tests/engine/script/script_test_support.h"
#include "tests/support/process_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The buffer gets its full size first because the characters are written straight into it, one
// byte for each character of the string.
std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// The caller owns the result and has to release it; a failed creation is reported as a test
// failure and gives null.
TQStringRef MakeString(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                              t_string));
    return t_string;
}

// The first field of each line of an error list's text: its codes.
std::string Codes(TQErrorList *list)
{
    // Codes are joined by a space, so one error reads "620" and an empty list reads "".
    return scripttest::ErrorCodes(list, " ");
}

// A handler "test" with one run in progress; expressions parse inside it
// as they would in its body.
class Variables : public ::testing::Test
{
protected:
    // The process-wide pointers are saved before the first step that can fail, so that TearDown
    // has the former ones to put back.
    void SetUp() override
    {
        m_saved_parse = TQParseErrors;
        m_saved_exec = TQExecErrors;
        m_saved_system = g_system_interface;
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        g_system_interface = &m_system;
        // The handler is built by hand instead of from script text, so its header has to be
        // finished before a run can begin. The run takes no arguments and stays open until
        // TearDown, which is what lets a local keep its value between two calls of Eval or Put.
        m_handler = new TQScriptHandler(&m_list, kTQHandlerKindCommand, TQNAME("test"));
        ASSERT_TRUE(m_handler->finishHeader());
        ASSERT_TRUE(m_handler->beginRun(nullptr, 0, m_saved_run));
        ctxt.initForHandler(nullptr, &m_list, m_handler, nullptr);
    }
    // Goes backwards through the setup: trees parsed against the handler go first, then the run
    // ends, then the handler is deleted. The error lists are deleted through the global pointers,
    // so a test must leave those pointing at the fixture's lists.
    void TearDown() override
    {
        for (TQExpression *t_node : m_trees)
            delete t_node;
        m_handler->endRun(m_saved_run);
        delete m_handler;
        for (const char *t_name : m_globals)
            TQVariableDestroyGlobal(TQVariableFindGlobal(TQNAME(t_name)));
        g_system_interface = m_saved_system;
        TQErrorListDelete(TQParseErrors);
        TQErrorListDelete(TQExecErrors);
        TQParseErrors = m_saved_parse;
        TQExecErrors = m_saved_exec;
    }

    // The parsed tree (kept until the test ends), or null after a failure.
    TQExpression *Parse(const std::string &text)
    {
        TQStringRef t_text = MakeString(text);
        TQScriptLexer t_lexer;
        TQExpression *t_root = nullptr;
        uint32_t t_parsed = 0;
        if (t_lexer.initWithObject(nullptr, &m_list, t_text))
        {
            // Ties the parse to the running handler, so that plain words resolve to its variables
            // and new ones become its locals. The script-level test further down leaves this out
            // and gets script locals instead.
            t_lexer.setHandler(m_handler);
            t_parsed = t_lexer.parseExpression(false, true, t_root);
        }
        t_lexer.finalize();
        TQValueRelease(t_text);
        // A parse that fails may still have produced part of a tree, which no one else would
        // delete. A tree that parsed goes into m_trees, so callers must not delete it.
        if (t_parsed == 0)
        {
            delete t_root;
            return nullptr;
        }
        m_trees.push_back(t_root);
        return t_root;
    }

    // The reference is part of the tree that m_trees keeps, so it must not be deleted by the test,
    // unlike those returned by findVariable, addLocal or createReference.
    TQVariableReference *Reference(const std::string &text)
    {
        TQExpression *t_node = Parse(text);
        return t_node != nullptr ? t_node->getRootVariable() : nullptr;
    }

    // The text of the expression's value, or "<error>".
    std::string Eval(const std::string &text)
    {
        TQExpression *t_node = Parse(text);
        if (t_node == nullptr)
            return "<parse error>";
        // An earlier failure leaves the shared context failed, and isFailed() below would then
        // report it again for a good expression. Only the status is reset: the codes stay in
        // TQExecErrors, where the tests look for them afterwards.
        ctxt.status = kTQExecStatusNormal;
        TQExecValue t_value = TQExecValueMakeNone();
        t_node->eval(ctxt, t_value);
        if (ctxt.isFailed())
        {
            TQExecValueFree(t_value);
            return "<error>";
        }
        TQExecPayload t_text;
        if (!ctxt.convertExecValue(t_value.type, t_value.payload, kTQExecTypeString, t_text))
            return "<unconvertible>";
        std::string t_out = Native(t_text.stringref);
        TQValueRelease(t_text.stringref);
        return t_out;
    }

    // "put value into/after/before reference".
    bool Put(const std::string &value, uint32_t mode, const std::string &reference)
    {
        // False stands for text that does not parse as well as for a store that fails; a test that
        // must tell them apart has to look at the error lists.
        TQVariableReference *t_reference = Reference(reference);
        if (t_reference == nullptr)
            return false;
        TQStringRef t_value = MakeString(value);
        // A never-set local holds its own name as its value. Without this step, putting "1" after
        // the unset local "a" would join to that name and give "a1" instead of "1".
        t_reference->dropOwnName(ctxt);
        bool t_ok = t_reference->setWithMode(ctxt, t_value, mode);
        TQValueRelease(t_value);
        return t_ok;
    }

    bool Delete(const std::string &reference)
    {
        TQVariableReference *t_reference = Reference(reference);
        return t_reference != nullptr && t_reference->remove(ctxt);
    }

    // Shared by Eval, Put and Delete, so the case setting and the status carry over from one call
    // to the next within a test.
    TQExecContext ctxt;
    TQHandlerList m_list;
    TQScriptHandler *m_handler = nullptr;
    // Filled by beginRun and handed back to endRun, so it has to live as long as the run does.
    TQHandlerRunState m_saved_run;
    testsupport::PlatformSystemInterface m_system;
    std::vector<TQExpression *> m_trees;
    // Globals the test makes, destroyed at its end.
    std::vector<const char *> m_globals;

private:
    TQErrorList *m_saved_parse = nullptr;
    TQErrorList *m_saved_exec = nullptr;
    TQSystemInterface *m_saved_system = nullptr;
};

TEST_F(Variables, NeverSetLocalReadsItsNameUntilAPutDropsIt)
{
    EXPECT_EQ(Eval("x"), "x");
    struct Case
    {
        const char *name;
        uint32_t mode;
        const char *expected;
    };
    // All three modes must give the same first result, because there is nothing to join to once
    // the own name is dropped. For "a": it reads "a", the first put makes it "1", and the second
    // put makes it "12".
    const Case t_cases[] = {
        {"a", kTQVariableModeAfter, "1"},
        {"b", kTQVariableModeBefore, "1"},
        {"c", kTQVariableModeInto, "1"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        EXPECT_EQ(Eval(t_case.name), t_case.name);
        ASSERT_TRUE(Put("1", t_case.mode, t_case.name));
        EXPECT_EQ(Eval(t_case.name), t_case.expected);
        // The flag is gone: a second join keeps what is there.
        ASSERT_TRUE(Put("2", kTQVariableModeAfter, t_case.name));
        EXPECT_EQ(Eval(t_case.name), std::string(t_case.expected) + "2");
    }
    // Any new value ends the own name, even one stored without a put.
    TQVariableReference *t_z = Reference("z");
    ASSERT_NE(t_z, nullptr);
    // From here on the variable is used directly, past Put and its dropOwnName. The comparisons
    // are between references, so getValue() has to return the very name that was stored.
    TQVariable *t_variable = t_z->getVariable(ctxt);
    EXPECT_EQ(t_variable->getValue(), TQNAME("z"));
    ASSERT_TRUE(t_variable->setValue(TQNAME("stored")));
    EXPECT_EQ(t_variable->getValue(), TQNAME("stored"));
    // Deleting a never-set local empties it rather than bringing its name back.
    EXPECT_EQ(Eval("y"), "y");
    ASSERT_TRUE(Delete("y"));
    EXPECT_EQ(Eval("y"), "");
    EXPECT_EQ(Codes(TQExecErrors), "");
}

TEST_F(Variables, IndexingTextMakesAnArrayAndReadingItGivesEmpty)
{
    ASSERT_TRUE(Put("abc", kTQVariableModeInto, "x"));
    // Reading through a key does not convert the variable and reports no error; the put at x[1][2]
    // below is what replaces "abc" by nested arrays.
    EXPECT_EQ(Eval("x[1]"), "");
    ASSERT_TRUE(Put("5", kTQVariableModeInto, "x[1][2]"));
    EXPECT_EQ(Eval("x[1][2]"), "5");
    EXPECT_EQ(Eval("x[1][3]"), "");
    TQVariableReference *t_x = Reference("x");
    ASSERT_NE(t_x, nullptr);
    EXPECT_TRUE(t_x->getVariable(ctxt)->isArray());

    // A join at a key of a text variable discards the text.
    ASSERT_TRUE(Put("old", kTQVariableModeInto, "y"));
    // The key k is itself a never-set local and so evaluates to the text "k". The element starts
    // out empty, so the join gives "b" and not "oldb"; the put before it then makes "ab".
    ASSERT_TRUE(Put("b", kTQVariableModeAfter, "y[k]"));
    EXPECT_EQ(Eval("y[k]"), "b");
    ASSERT_TRUE(Put("a", kTQVariableModeBefore, "y[k]"));
    EXPECT_EQ(Eval("y[k]"), "ab");

    // Removing an element leaves its siblings.
    ASSERT_TRUE(Put("c", kTQVariableModeInto, "y[j]"));
    ASSERT_TRUE(Delete("y[k]"));
    EXPECT_EQ(Eval("y[k]"), "");
    EXPECT_EQ(Eval("y[j]"), "c");
    EXPECT_EQ(Codes(TQExecErrors), "");
}

TEST_F(Variables, KeysFollowTheCaseSetting)
{
    struct Case
    {
        bool case_sensitive;
        const char *read_as_lower;
    };
    // When case is folded, "key" and "Key" are one element, and the second put overwrites "lower"
    // with "upper". When it is not, they are two elements, and "KEY" names a third that does not
    // exist and reads as empty.
    for (const Case &t_case : {Case{false, "upper"}, Case{true, "lower"}})
    {
        SCOPED_TRACE(t_case.case_sensitive);
        ctxt.setCaseSensitive(t_case.case_sensitive);
        // Both rows use the same local, so elements left from the folding row would otherwise
        // still be there in the case-sensitive one.
        ASSERT_TRUE(Delete("x"));
        ASSERT_TRUE(Put("lower", kTQVariableModeInto, "x[\"key\"]"));
        ASSERT_TRUE(Put("upper", kTQVariableModeInto, "x[\"Key\"]"));
        EXPECT_EQ(Eval("x[\"key\"]"), t_case.read_as_lower);
        EXPECT_EQ(Eval("x[\"KEY\"]"), t_case.case_sensitive ? "" : "upper");
    }
    // The store without a context always folds case.
    ctxt.setCaseSensitive(true);
    TQVariableReference *t_reference = Reference("x[\"KEY\"]");
    ASSERT_NE(t_reference, nullptr);
    TQContainer t_container;
    // The path is resolved with the context, but store() gets none and so cannot see its case
    // setting. "KEY" therefore lands on an existing element and does not make a new one, which the
    // read of "key" below confirms.
    ASSERT_TRUE(t_reference->resolve(ctxt, t_container));
    ASSERT_TRUE(t_container.store(TQNAME("folded")));
    ctxt.setCaseSensitive(false);
    EXPECT_EQ(Eval("x[\"key\"]"), "folded");
}

TEST_F(Variables, ASequenceKeyExpandsAndAnyOtherArrayIs620)
{
    ASSERT_TRUE(Put("deep", kTQVariableModeInto, "x[\"a\"][\"b\"]"));
    // The array t is {1: a, 2: b}, a sequence counted from 1, so x[t] stands for x["a"]["b"]. The
    // nested n is flattened in order to the same two keys.
    ASSERT_TRUE(Put("a", kTQVariableModeInto, "t[1]"));
    ASSERT_TRUE(Put("b", kTQVariableModeInto, "t[2]"));
    EXPECT_EQ(Eval("x[t]"), "deep");
    // A nested sequence expands further: {1: {1: a}, 2: b}.
    ASSERT_TRUE(Put("a", kTQVariableModeInto, "n[1][1]"));
    ASSERT_TRUE(Put("b", kTQVariableModeInto, "n[2]"));
    EXPECT_EQ(Eval("x[n]"), "deep");
    // Checked before the failing half starts, so that the code found below can only come from the
    // array g.
    EXPECT_EQ(Codes(TQExecErrors), "");

    // With keys 1 and 3 there is a gap at 2, so g is no sequence and cannot be turned into a path.
    ASSERT_TRUE(Put("a", kTQVariableModeInto, "g[1]"));
    ASSERT_TRUE(Put("b", kTQVariableModeInto, "g[3]"));
    EXPECT_EQ(Eval("x[g]"), "<error>");
    EXPECT_EQ(Codes(TQExecErrors), "620");
    // A failed resolution changes nothing.
    EXPECT_FALSE(Put("z", kTQVariableModeInto, "x[g]"));
    EXPECT_EQ(Eval("x[\"a\"][\"b\"]"), "deep");
}

TEST_F(Variables, KeyCountAndBracketsAreChecked)
{
    std::string t_keys;
    // Builds "[1][2]...[255]", the longest path that is accepted; one more key, "[256]", makes the
    // parse fail below.
    for (int i = 1; i <= 255; i++)
        t_keys += "[" + std::to_string(i) + "]";
    TQVariableReference *t_reference = Reference("x" + t_keys);
    ASSERT_NE(t_reference, nullptr);
    EXPECT_EQ(t_reference->getKeyCount(), 255u);
    // Deep paths leave the inline keys of a container and still store and read.
    ASSERT_TRUE(Put("bottom", kTQVariableModeInto, "x" + t_keys));
    EXPECT_EQ(Eval("x" + t_keys), "bottom");
    EXPECT_EQ(Codes(TQParseErrors), "");

    EXPECT_EQ(Reference("x" + t_keys + "[256]"), nullptr);
    // Only the first code is compared, since callers of the failing step may add codes of their
    // own after it. The list is then cleared so that the next check does not read this one again.
    EXPECT_EQ(Codes(TQParseErrors).substr(0, 3), "442");
    TQParseErrors->clear();
    EXPECT_EQ(Reference("x[1"), nullptr);
    EXPECT_EQ(Codes(TQParseErrors).substr(0, 3), "443");
    TQParseErrors->clear();
    // A comma inside brackets is part of one key.
    TQVariableReference *t_comma = Reference("x[1,2]");
    ASSERT_NE(t_comma, nullptr);
    EXPECT_EQ(t_comma->getKeyCount(), 1u);
}

TEST_F(Variables, ContainerKeysGrowPastTheInlineSlots)
{
    TQContainer t_container;
    std::vector<TQNameRef> t_names;
    for (int i = 0; i < 20; i++)
    {
        TQNameRef t_name;
        ASSERT_TRUE(TQNameCreateWithIndex(i, t_name));
        t_names.push_back(t_name);
        ASSERT_TRUE(t_container.appendName(t_name));
        // The path is fetched again after each append, because growing may move the keys. All
        // earlier keys are compared too, so one lost in the move from the inline slots shows up at
        // the append that caused it.
        TQVariablePath t_path = t_container.getPath();
        ASSERT_EQ(t_path.count, uindex_t(i + 1));
        for (int j = 0; j <= i; j++)
            ASSERT_EQ(t_path.data[j], t_names[j]);
    }
    for (TQNameRef t_name : t_names)
        TQValueRelease(t_name);
}

TEST_F(Variables, DollarGlobalsMirrorTheEnvironment)
{
    m_globals = {"$RVTEST", "$1", "$#"};
    // A global takes its first value from the process environment, so an inherited RVTEST is
    // removed to start from a known state.
    testsupport::UnsetProcessVariable("RVTEST");
    ASSERT_TRUE(Put("seen by child", kTQVariableModeInto, "$RVTEST"));
    ASSERT_NE(getenv("RVTEST"), nullptr);
    EXPECT_STREQ(getenv("RVTEST"), "seen by child");
    // A child shell sees the value only if it reached the real process environment; getenv alone
    // would not prove that it is passed on.
    EXPECT_EQ(system("test \"$RVTEST\" = 'seen by child'"), 0);
    // Another spelling names the same global and keeps the first spelling.
    ASSERT_TRUE(Put("!", kTQVariableModeAfter, "$rvtest"));
    EXPECT_STREQ(getenv("RVTEST"), "seen by child!");
    EXPECT_EQ(getenv("rvtest"), nullptr);

    // An empty value and a deleted variable are different states. The shell form ${RVTEST+set}
    // gives "set" even for an empty variable, so the -z test further down succeeds only when
    // RVTEST is gone altogether.
    ASSERT_TRUE(Put("", kTQVariableModeInto, "$RVTEST"));
    EXPECT_STREQ(getenv("RVTEST"), "");
    ASSERT_TRUE(Delete("$RVTEST"));
    EXPECT_EQ(getenv("RVTEST"), nullptr);
    EXPECT_EQ(system("test -z \"${RVTEST+set}\""), 0);

    // The script arguments are variables only.
    testsupport::UnsetProcessVariable("1");
    ASSERT_TRUE(Put("argument", kTQVariableModeInto, "$1"));
    ASSERT_TRUE(Put("3", kTQVariableModeInto, "$#"));
    EXPECT_EQ(Eval("$1"), "argument");
    EXPECT_EQ(getenv("1"), nullptr);
    EXPECT_EQ(getenv("#"), nullptr);
}

TEST_F(Variables, AGlobalFromTheEnvironmentStartsWithItsValue)
{
    m_globals = {"$RVTEST_START"};
    // Has to come before the first mention of the global, because the value is picked up when the
    // global is made, here while Eval parses the name.
    testsupport::SetProcessVariable("RVTEST_START", "from outside");
    EXPECT_EQ(Eval("$RVTEST_START"), "from outside");
    TQVariable *t_global = TQVariableFindGlobalByCString("$rvtest_start");
    ASSERT_NE(t_global, nullptr);
    EXPECT_TRUE(t_global->is_environment);
    EXPECT_TRUE(t_global->is_global);
    EXPECT_EQ(TQVariableFirstGlobal(), t_global);
    // The process environment outlives the test, so the variable is removed for the tests that
    // follow.
    testsupport::UnsetProcessVariable("RVTEST_START");
}

TEST_F(Variables, GlobalsAreListedNewestFirst)
{
    m_globals = {"gvFirst", "gvSecond"};
    TQVariable *t_first, *t_second, *t_again;
    // A lookup makes the global if there is none, while the find functions below give null for an
    // unknown name. The third lookup differs only in case, so it must return the first global and
    // add nothing to the list.
    ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("gvFirst"), t_first));
    ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("gvSecond"), t_second));
    ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("GVFIRST"), t_again));
    EXPECT_EQ(t_again, t_first);
    EXPECT_EQ(TQVariableFirstGlobal(), t_second);
    EXPECT_EQ(t_second->next, t_first);
    EXPECT_EQ(TQVariableFindGlobalByCString("gvfirst"), t_first);
    EXPECT_EQ(TQVariableFindGlobalByCString("no such name anywhere 1234"), nullptr);
}

TEST_F(Variables, NumbersStayUnboxedUntilAValueIsAsked)
{
    TQVariable *t_variable;
    ASSERT_TRUE(TQVariableCreate(TQNAME("n"), t_variable));
    // The number is first held as a plain double. Asking for getValue() turns it into a number
    // value and keeps that, which is why the second call returns the same reference and the type
    // has changed.
    t_variable->setReal(2.5);
    EXPECT_EQ(t_variable->getExecValue().type, kTQExecTypeDouble);
    TQValueRef t_first = t_variable->getValue();
    EXPECT_EQ(TQValueGetTypeCode(t_first), kTQValueTypeCodeNumber);
    EXPECT_EQ(t_variable->getValue(), t_first);
    EXPECT_EQ(t_variable->getExecValue().type, kTQExecTypeValue);
    // Text joined to a number follows the number's text.
    ASSERT_TRUE(t_variable->modify(ctxt, TQNAME("x"), kTQVariableModeAfter));
    EXPECT_EQ(Native(static_cast<TQStringRef>(t_variable->getValue())), "2.5x");
    // This variable belongs to no handler, list or set of globals, so the test has to destroy it
    // itself.
    t_variable->destroy();
}

TEST_F(Variables, DataJoinsAsBytesOnlyWhenTheContentIsNative)
{
    TQDataRef t_data;
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>("\x01\x02"), 2, t_data));
    TQVariable *t_variable;
    ASSERT_TRUE(TQVariableCreate(TQNAME("d"), t_variable));
    ASSERT_TRUE(t_variable->setCString("ab"));
    // "ab" is native text, so the two bytes are joined to it as bytes and the variable becomes
    // four bytes of data.
    ASSERT_TRUE(t_variable->modify(ctxt, t_data, kTQVariableModeAfter));
    ASSERT_EQ(t_variable->getExecValue().type, kTQExecTypeData);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_variable->getExecValue().payload.dataref)),
                          TQDataGetLength(t_variable->getExecValue().payload.dataref)),
              "ab\x01\x02");

    // Unicode text joins as text.
    const unichar_t t_chars[] = {0x3B1, 0x3B2};
    TQStringRef t_unicode;
    ASSERT_TRUE(TQStringCreateWithChars(t_chars, 2, t_unicode));
    ASSERT_TRUE(t_variable->setValue(t_unicode));
    // Greek letters have no native form, so here the two bytes become two characters in front of
    // the two letters: a string of length 4.
    ASSERT_TRUE(t_variable->modify(ctxt, t_data, kTQVariableModeBefore));
    EXPECT_EQ(t_variable->getExecValue().type, kTQExecTypeString);
    EXPECT_EQ(TQStringGetLength(static_cast<TQStringRef>(t_variable->getValue())), 4u);

    // A range of the text is replaced in place.
    TQVariableReference *t_reference = t_variable->createReference();
    ASSERT_NE(t_reference, nullptr);
    ASSERT_TRUE(t_variable->setCString("hello"));
    // Replacing the first character of "hello" gives "Jello". The range deleted next starts at 3
    // and reaches past the end, so it is cut to what is there and leaves "Jel".
    ASSERT_TRUE(t_reference->replaceRange(ctxt, TQNAME("J"), TQRange{0, 1}));
    ASSERT_TRUE(t_reference->deleteRange(ctxt, TQRange{3, 9}));
    EXPECT_EQ(Native(static_cast<TQStringRef>(t_variable->getValue())), "Jel");
    delete t_reference;
    TQValueRelease(t_unicode);
    TQValueRelease(t_data);
    t_variable->destroy();
}

TEST_F(Variables, ItAndLookupGoThroughTheRunningHandler)
{
    ASSERT_NE(ctxt.getItReference(), nullptr);
    // Unlike an ordinary never-set local, "it" reads as empty and not as its own name.
    EXPECT_EQ(Eval("it"), "");
    ctxt.setIt(TQNAME("answer"));
    EXPECT_EQ(Eval("it"), "answer");
    TQVariable *t_it = nullptr;
    // The lookup ignores case. The cast below relies on setIt having kept the name itself as the
    // value, not a string made from it.
    ASSERT_TRUE(ctxt.findVariable(TQNAME("IT"), t_it));
    EXPECT_EQ(Native(TQNameGetString(static_cast<TQNameRef>(t_it->getValue()))), "answer");
    ctxt.clearIt();
    EXPECT_EQ(Eval("it"), "");
    EXPECT_FALSE(ctxt.findVariable(TQNAME("notDeclaredAnywhere"), t_it));

    // Without a handler there is no "it".
    TQExecContext t_plain;
    // A separate context is used, so the failure that setIt leaves behind does not touch the
    // fixture's own one.
    EXPECT_EQ(t_plain.getItReference(), nullptr);
    t_plain.setIt(kTQEmptyString);
    EXPECT_EQ(t_plain.status, kTQExecStatusError);
}

TEST_F(Variables, ScriptLevelWordsBecomeScriptLocalsThatHandlersSkipWhenImplicit)
{
    TQHandlerList t_list;
    TQStringRef t_text = MakeString("s & msg & each");
    TQScriptLexer t_lexer;
    TQExpression *t_root = nullptr;
    ASSERT_TRUE(t_lexer.initWithObject(nullptr, &t_list, t_text));
    // No handler was set on the lexer, so "s" has nowhere to go but the script's own locals. Just
    // one local results, because "msg" and "each" are resolved to globals.
    EXPECT_EQ(t_lexer.parseExpression(false, false, t_root), 1u);
    t_lexer.finalize();
    delete t_root;
    TQValueRelease(t_text);
    ASSERT_EQ(t_list.getScriptLocalCount(), 1u);
    TQVariable *t_local = t_list.getScriptLocal(0);
    EXPECT_TRUE(t_local->never_set);
    EXPECT_EQ(t_local->getValue(), TQNAME("s"));
    TQVariableReference *t_found = nullptr;
    ASSERT_EQ(t_list.findVariable(TQNAME("S"), false, t_found), kTQLexToken);
    EXPECT_TRUE(t_found->is_script_local);
    EXPECT_EQ(t_found->getVariable(ctxt), t_local);
    delete t_found;
    // Passing true hides locals that came about merely by being mentioned, and so "s" is not
    // found. The handler at the end of this test gets the same answer for "s", yet does find the
    // declared "d".
    EXPECT_EQ(t_list.findVariable(TQNAME("s"), true, t_found), kTQLexNoMatch);
    // "msg" and "each" are the engine's globals, not script locals.
    m_globals = {"msg", "each"};
    // Parsing the script above made these two globals, so they are listed in m_globals for
    // TearDown to destroy. The references found are the test's own and are deleted one by one.
    ASSERT_EQ(t_list.findVariable(TQNAME("MSG"), false, t_found), kTQLexToken);
    EXPECT_TRUE(t_found->getVariable(ctxt)->is_global);
    delete t_found;

    // A declared script local (not implicit) is seen from a handler.
    TQVariableReference *t_declared = t_list.addScriptLocal(TQNAME("d"), TQNAME("start"), true);
    ASSERT_NE(t_declared, nullptr);
    delete t_declared;
    TQScriptHandler t_handler(&t_list, kTQHandlerKindCommand, TQNAME("h"));
    ASSERT_EQ(t_handler.findVariable(TQNAME("d"), t_found), kTQLexToken);
    EXPECT_EQ(t_found->getVariable(ctxt)->getValue(), TQNAME("start"));
    delete t_found;
    EXPECT_EQ(t_handler.findVariable(TQNAME("s"), t_found), kTQLexNoMatch);
}

TEST_F(Variables, ParametersAndRecursiveRunsKeepTheirOwnVariables)
{
    TQScriptHandler t_handler(&m_list, kTQHandlerKindFunction, TQNAME("f"));
    ASSERT_TRUE(t_handler.addParameter(TQNAME("p"), false));
    // Parameter names are compared without regard to case, so "P" is a duplicate of "p" and is
    // refused.
    EXPECT_FALSE(t_handler.addParameter(TQNAME("P"), false));
    ASSERT_TRUE(t_handler.finishHeader());
    TQVariableReference *t_p = nullptr, *t_local = nullptr;
    ASSERT_EQ(t_handler.findVariable(TQNAME("p"), t_p), kTQLexToken);
    // With null as its first value the local starts as never set and reads as its name, "l"; the
    // later addLocal passes an empty string and so starts empty.
    t_local = t_handler.addLocal(TQNAME("l"), nullptr);
    ASSERT_NE(t_local, nullptr);

    TQValueRef t_outer_args[] = {TQNAME("outer")};
    TQValueRef t_inner_args[] = {TQNAME("inner")};
    TQHandlerRunState t_outer, t_inner;
    ASSERT_TRUE(t_handler.beginRun(t_outer_args, 1, t_outer));
    TQExecContext t_ctxt;
    t_ctxt.initForHandler(nullptr, &m_list, &t_handler, nullptr);
    t_local->dropOwnName(t_ctxt);
    ASSERT_TRUE(t_local->setWithMode(t_ctxt, TQNAME("outer local"), kTQVariableModeInto));
    // Starts a second run of the same handler while the first is open. The same two references
    // must now lead to the inner variables, so "p" is "inner" and "l" is back to its own name.
    // Runs have to end in reverse order, since each state holds what its beginRun replaced.
    ASSERT_TRUE(t_handler.beginRun(t_inner_args, 1, t_inner));
    TQValueRef t_value;
    TQContainer t_container;
    ASSERT_TRUE(t_p->resolve(t_ctxt, t_container));
    EXPECT_EQ(t_container.fetch(), TQNAME("inner"));
    t_container.clear();
    ASSERT_TRUE(t_local->resolve(t_ctxt, t_container));
    EXPECT_EQ(t_container.fetch(), TQNAME("l"));
    t_container.clear();
    t_handler.endRun(t_inner);
    // Resolved again because a container stays bound to the variable it was resolved to, and the
    // inner run's variables are gone. The value from eval() is released by the test, while the one
    // from fetch() is not.
    ASSERT_TRUE(t_p->resolve(t_ctxt, t_container));
    ASSERT_TRUE(t_container.eval(t_ctxt, t_value));
    EXPECT_EQ(t_value, TQNAME("outer"));
    TQValueRelease(t_value);
    t_container.clear();
    ASSERT_TRUE(t_local->resolve(t_ctxt, t_container));
    EXPECT_EQ(t_container.fetch(), TQNAME("outer local"));
    t_container.clear();
    // A local declared while the run goes on (as "do" text does) exists at
    // once, and goes when the run ends.
    TQVariableReference *t_added = t_handler.addLocal(TQNAME("added"), kTQEmptyString);
    ASSERT_NE(t_added, nullptr);
    ASSERT_TRUE(t_added->setWithMode(t_ctxt, TQNAME("now"), kTQVariableModeInto));
    ASSERT_TRUE(t_added->resolve(t_ctxt, t_container));
    EXPECT_EQ(t_container.fetch(), TQNAME("now"));
    t_container.clear();
    delete t_added;
    t_handler.endRun(t_outer);
    TQVariableReference *t_gone = nullptr;
    // Only the local added during the run goes with it: "l" was declared before any run began,
    // which is why its reference worked in both of them.
    EXPECT_EQ(t_handler.findVariable(TQNAME("added"), t_gone), kTQLexNoMatch);
    delete t_p;
    delete t_local;
}

// Every message sent to an object, as "message|parameter|...".
std::vector<std::string> s_sent;

// Stands in for sending a message to an object. A name is turned into its string first; a null or
// a value of another type leaves just its "|", so the number of parameters can still be read. For
// example, a change of gWatched to "1" is logged as "updateVariable|gWatched|1". The message is
// reported as not handled.
TQMessageStatus RecordSend(TQObjectHandle *, TQNameRef message, TQParameter *parameters)
{
    std::string t_text = Native(TQNameGetString(message));
    for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
    {
        TQValueRef t_value = t_parameter->value;
        if (t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeName)
            t_value = TQNameGetString(static_cast<TQNameRef>(t_value));
        t_text += "|";
        if (t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeString)
            t_text += Native(static_cast<TQStringRef>(t_value));
    }
    s_sent.push_back(t_text);
    return kTQMessageStatusNotHandled;
}

class Notifications : public Variables
{
protected:
    void SetUp() override
    {
        Variables::SetUp();
        m_saved_seam = TQEngineGetObjectSeam();
        // Starts from a copy of the current seam and replaces send alone, so the other functions
        // keep working as before.
        TQEngineObjectSeam t_seam = m_saved_seam;
        t_seam.send = RecordSend;
        TQEngineSetObjectSeam(&t_seam);
        m_saved_no_ui = g_no_ui;
        g_no_ui = true;
        s_sent.clear();
        ctxt.handler_name = TQNAME("test");
    }
    void TearDown() override
    {
        // Watches are process-wide, so they are cleared before the globals they name are destroyed
        // and before the former seam returns.
        TQWatchedVariablesClear();
        g_no_ui = m_saved_no_ui;
        TQEngineSetObjectSeam(&m_saved_seam);
        Variables::TearDown();
    }

    TQEngineObjectSeam m_saved_seam = {};
    bool m_saved_no_ui = false;
};

TEST_F(Notifications, TheMessageBoxGlobalShowsEveryChangeButNotDeletion)
{
    m_globals = {"msg"};
    TQVariable *t_msg;
    ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("msg"), t_msg));
    t_msg->is_message_box = true;
    // The two puts print the whole new value, "shown" and then "shown!", not just the part that
    // was joined. The deletion and setCString add no line.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Put("shown", kTQVariableModeInto, "msg"));
    ASSERT_TRUE(Put("!", kTQVariableModeAfter, "msg"));
    ASSERT_TRUE(Delete("msg"));
    // Plain setting does not notify.
    ASSERT_TRUE(t_msg->setCString("quiet"));
    // Without a context object nobody is asked first.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown\nshown!\n");
}

TEST_F(Notifications, TheFirstMatchingWatchDecides)
{
    m_globals = {"gWatched", "gConditioned"};
    // Watches naming a handler need an object, which nothing resolves yet.
    TQWatchedVariablesSet(TQSTR(",,gWatched,\n"
                                ",,tLocal,\n"
                                ",,gConditioned,gConditioned > 5\n"
                                ",,gConditioned,\n"));
    TQVariable *t_global;
    ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("gWatched"), t_global));
    ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("gConditioned"), t_global));
    // Declares the globals in the handler, so that the plain names in Put reach them and do not
    // make locals. tLocal is left undeclared on purpose and becomes a local, which its watch must
    // not report.
    ASSERT_TRUE(m_handler->addGlobal(TQNAME("gWatched")) >= 0);
    ASSERT_TRUE(m_handler->addGlobal(TQNAME("gConditioned")) >= 0);

    ASSERT_TRUE(Put("1", kTQVariableModeInto, "gWatched"));
    ASSERT_TRUE(Put("x", kTQVariableModeAfter, "gWatched"));
    // A watch without object or handler is for globals only.
    ASSERT_TRUE(Put("2", kTQVariableModeInto, "tLocal"));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"updateVariable|gWatched|1", "updateVariable|gWatched|1x"}));

    // The conditioned entry comes first and its condition is not true, so
    // the plain entry after it is never reached.
    s_sent.clear();
    // The value 1 makes "gConditioned > 5" false, and that settles the matter: the plain watch on
    // the same variable would have sent a message if the search had gone on.
    ASSERT_TRUE(Put("1", kTQVariableModeInto, "gConditioned"));
    EXPECT_TRUE(s_sent.empty());
}

}  // namespace
