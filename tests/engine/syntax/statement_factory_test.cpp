/*
 * Checks which class of statement object an id leads to, and what running a text as a script
 * leaves behind in errors, status and global flags. The first tests work on ids alone, through the
 * statement factory, the family values of pending statements and the lexer's command table. The
 * DoScript tests put a creator into the global g_statement_creators, so that "beep" in the text
 * given to doScript is parsed and run by a statement of the test, which counts its runs in s_runs
 * and acts on the word after it. The creator slot, the exit flag and the explicit-variables flag
 * are shared by the whole process, so the fixture resets them after each test.
 */
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/statement-factory.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"
#include "foundation/foundation.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using scripttest::Utf8;

// The caller owns the returned string and has to release it.
TQStringRef Text(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text.c_str(), t_string));
    return t_string;
}

enum Kind
{
    kPlain,
    kPending,
    kHandlerWord,
    kBuilt,
};

Kind KindOf(TQStatement *statement)
{
    // typeid compares the exact dynamic type. A dynamic_cast would not do here: the other classes
    // derive from TQStatement and would pass as plain.
    if (typeid(*statement) == typeid(TQStatement))
        return kPlain;
    if (typeid(*statement) == typeid(TQHandlerKeywordCommand))
        return kHandlerWord;
    if (typeid(*statement) == typeid(TQPendingStatement))
        return kPending;
    return kBuilt;
}

TEST(StatementFactory, ClassOfEveryId)
{
    // The range runs past 136, the last id with a keyword, so 137 to 140 show that an id beyond
    // the table still gives a plain statement instead of null.
    for (uint32_t t_id = 0; t_id <= 140; t_id++)
    {
        TQStatement *t_statement = TQStatementCreate(uint16_t(t_id));
        ASSERT_NE(t_statement, nullptr);
        EXPECT_EQ(t_statement->line, 0);
        EXPECT_EQ(t_statement->next, nullptr);
        bool t_no_keyword = t_id == 0 || t_id == 35 || t_id == 91 || t_id == 103 || t_id == 123 || t_id > 136;
        // The control structures and declarations.
        bool t_built = t_id == 7 || t_id == 17 || t_id == 39 || t_id == 46 || t_id == 52 || t_id == 61 ||
                       t_id == 70 || t_id == 74 || t_id == 94 || t_id == 120 || t_id == 121 || t_id == 124 ||
                       t_id == 134;
        // The commands built so far.
        if (TQStatement *t_command = TQCommandStatementCreate(uint16_t(t_id)))
        {
            // A non-null result from the command factory marks the id as built, so a newly added
            // command needs no change in the list above. The probe is a separate object from
            // t_statement and is deleted here.
            t_built = t_built || t_id != 106;
            delete t_command;
        }
        // The order decides: an id without a keyword is plain whatever else holds, then 106 has
        // its own class, then come the built ones, and what is left must be pending. Id 7 gives
        // kBuilt, id 106 kHandlerWord.
        Kind t_expected = t_no_keyword ? kPlain : t_id == 106 ? kHandlerWord : t_built ? kBuilt : kPending;
        EXPECT_EQ(KindOf(t_statement), t_expected) << t_id;
        if (t_expected == kPending)
        {
            EXPECT_EQ(static_cast<TQPendingStatement *>(t_statement)->getId(), t_id);
            EXPECT_EQ(t_statement->countStatements(), t_id == 101 ? 0u : 1u) << t_id;
        }
        delete t_statement;
    }
}

TEST(StatementFactory, FamilyValues)
{
    struct Row
    {
        uint16_t id;
        TQStatementFamily family;
        uint16_t property;
        int32_t value;
    };
    // Ids of one family are told apart by value, and object flags also by property: 28 and 37
    // share property 261 and differ in 1 and 0. Id 85 stands for a keyword without a family.
    const Row kRows[] = {
        {9, kTQStatementFamilyCallSend, 0, 0},      {110, kTQStatementFamilyCallSend, 0, 1},
        {19, kTQStatementFamilyCopyCut, 0, 0},      {22, kTQStatementFamilyCopyCut, 0, 1},
        {23, kTQStatementFamilyDo, 0, 1},           {31, kTQStatementFamilyDo, 0, 0},
        {28, kTQStatementFamilyObjectFlag, 261, 1}, {37, kTQStatementFamilyObjectFlag, 261, 0},
        {51, kTQStatementFamilyObjectFlag, 470, 1}, {129, kTQStatementFamilyObjectFlag, 470, 0},
        {122, kTQStatementFamilyWindowMode, 0, 1},  {34, kTQStatementFamilyWindowMode, 0, 13},
        {130, kTQStatementFamilySetOperation, 0, 1}, {119, kTQStatementFamilySetOperation, 0, 6},
        {60, kTQStatementFamilyStart, 0, 8},        {116, kTQStatementFamilyStart, 0, 0},
        {98, kTQStatementFamilyInclude, 0, 1},      {17, kTQStatementFamilyLocal, 0, 1},
        {85, kTQStatementFamilyNone, 0, 0},
    };
    for (const Row &t_row : kRows)
    {
        // Constructed directly, not through the factory, so an id such as 17, for which the
        // factory gives a built class, can still be checked for its family.
        TQPendingStatement t_statement(t_row.id);
        const TQStatementFamilyValue &t_value = t_statement.getFamilyValue();
        EXPECT_EQ(t_value.family, t_row.family) << t_row.id;
        EXPECT_EQ(t_value.property, t_row.property) << t_row.id;
        EXPECT_EQ(t_value.value, t_row.value) << t_row.id;
    }
}

TEST(StatementFactory, SpellingsOfOneIdShareTheClass)
{
    const char *const kPairs[][2] = {{"new", "create"}, {"clear", "delete"}, {"release", "stop"},
                                     {"dehilite", "unhilite"}};
    for (const auto &t_pair : kPairs)
    {
        uint16_t t_ids[2];
        for (int i = 0; i < 2; i++)
        {
            TQScriptLexer t_lexer;
            TQStringRef t_text = Text(t_pair[i]);
            ASSERT_TRUE(t_lexer.initWithString(t_text));
            TQSymbolType t_type;
            ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
            const TQKeywordEntry *t_entry;
            // lookup works on the token that next has just read, so the two calls cannot change
            // places.
            ASSERT_EQ(t_lexer.lookup(kTQTableCommands, t_entry), kTQLexToken);
            t_ids[i] = t_entry->id;
            t_lexer.finalize();
            TQValueRelease(t_text);
        }
        EXPECT_EQ(t_ids[0], t_ids[1]) << t_pair[0];
    }
}

// ---- do ----

// The statement behind "beep" while these tests run: its word after the
// keyword says what it does.
int s_runs = 0;
// The value of g_explicit_variables that TestStatement::parse saw last. The flag is back to its
// old value when doScript returns, so it has to be caught during the parse.
bool s_explicit_while_parsing = true;

class TestStatement : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        s_explicit_while_parsing = g_explicit_variables;
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return 0;
        m_action = Utf8(lexer.getTokenString());
        // Zero reports a failed parse: "beep bad" ends in error 161 and nothing runs. Other words,
        // such as "one", are accepted and only count a run.
        return m_action == "bad" ? 0 : 1;
    }
    void exec(TQExecContext &ctxt) override
    {
        // Counted before the action, so a failing statement is included: "beep one", "beep fail",
        // "beep three" gives 2.
        s_runs += 1;
        if (m_action == "fail")
            ctxt.status = kTQExecStatusError;
        else if (m_action == "exit")
            ctxt.status = kTQExecStatusExitHandler;
        else if (m_action == "quit")
            TQExitAllFlag = true;
        else if (m_action == "delimit")
        {
            TQStringRef t_x = Text("x");
            ctxt.setItemDelimiter(t_x);
            TQValueRelease(t_x);
        }
    }

private:
    std::string m_action;
};

// Must equal the id that the command table gives "beep", or the creator set in SetUp is not the
// one used for the scripts.
constexpr uint16_t kBeep = 6;

TQStatement *CreateTestStatement(uint16_t)
{
    return new TestStatement;
}

class AbortingDriver : public TQUIDriver
{
public:
    bool abortKeyPressed() override { return true; }
};

class DoScript : public scripttest::ErrorListsTest
{
protected:
    void SetUp() override
    {
        scripttest::ErrorListsTest::SetUp();
        g_statement_creators[kBeep] = CreateTestStatement;
        s_runs = 0;
    }
    void TearDown() override
    {
        g_statement_creators[kBeep] = nullptr;
        scripttest::ErrorListsTest::TearDown();
        TQExitAllFlag = false;
        g_explicit_variables = false;
    }

    // The execution errors after running the text at line 7, column 3.
    std::string Do(const std::string &text)
    {
        // Both are left over from the previous run, and one test calls this several times on the
        // same context.
        TQExecErrors->clear();
        ctxt.status = kTQExecStatusNormal;
        TQStringRef t_text = Text(text);
        // Rows such as "166,7,3,1" read as code, line, column and hint, and the 7 and 3 come from
        // here.
        ctxt.doScript(t_text, 7, 3);
        TQValueRelease(t_text);
        TQStringRef t_errors;
        EXPECT_TRUE(TQExecErrors->copyText(t_errors));
        std::string t_out = Utf8(t_errors);
        TQValueRelease(t_errors);
        return t_out;
    }

    TQExecContext ctxt;
};

TEST_F(DoScript, Codes)
{
    struct Row
    {
        const char *text;
        const char *errors;
        int runs;
    };
    const Row kRows[] = {
        {"beep one\nbeep two; beep three", "", 3},
        // Control structures span lines of the text.
        {"repeat 2\nbeep one\nend repeat\nif 1 < 2 then beep two", "", 3},
        {"", "", 0},
        {"\n\n", "", 0},
        {"1", "166,7,3,1", 0},
        {"\"text\"", "166,7,3,text", 0},
        {"end beep", "167,7,3,end", 0},
        {"beep bad", "161,7,3,beep bad", 0},
        // A handler nobody takes; the commands themselves come later.
        {"myHandler", "573,6,1,myHandler\n162,7,3,myHandler", 0},
        {"wait 0 milliseconds", "", 0},
        {"on mouseUp", "161,7,3,on mouseUp", 0},
        // A failing line spares the rest; the first line of the text is the hint.
        {"beep one\nbeep fail\nbeep three", "162,7,3,beep one", 2},
        // Other statuses end the text without an error.
        {"beep exit\nbeep two", "", 1},
        {"beep quit\nbeep two", "", 1},
    };
    for (const Row &t_row : kRows)
    {
        // Do resets neither of these, and a row with "beep quit" leaves the exit flag set for the
        // next one.
        s_runs = 0;
        TQExitAllFlag = false;
        EXPECT_EQ(Do(t_row.text), t_row.errors) << t_row.text;
        // The status follows from the errors column: an empty text means normal, even for "beep
        // exit", whose own status does not reach the caller.
        EXPECT_EQ(ctxt.status, *t_row.errors == '\0' ? kTQExecStatusNormal : kTQExecStatusError) << t_row.text;
        EXPECT_EQ(s_runs, t_row.runs) << t_row.text;
    }
}

TEST_F(DoScript, RunsOnACopyOfTheContext)
{
    EXPECT_EQ(Do("beep delimit\nbeep exit"), "");
    EXPECT_EQ(Utf8(ctxt.item_delimiter), ",");
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
}

TEST_F(DoScript, ExplicitVariablesAreOffWhileParsing)
{
    g_explicit_variables = true;
    EXPECT_EQ(Do("beep one"), "");
    EXPECT_FALSE(s_explicit_while_parsing);
    EXPECT_TRUE(g_explicit_variables);
    // A failed parse leaves doScript by another path, and the flag has to be restored there too.
    EXPECT_EQ(Do("beep bad"), "161,7,3,beep bad");
    EXPECT_TRUE(g_explicit_variables);
}

TEST_F(DoScript, AbortKeyAfterTheLastStatement)
{
    AbortingDriver t_driver;
    // The driver is a local object, so the global pointer must be put back before the test returns
    // or it would dangle.
    TQUIDriver *t_saved = g_ui_driver;
    g_ui_driver = &t_driver;
    EXPECT_EQ(Do("beep one"), "160,7,3");
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    // A text that ended early is not asked about.
    EXPECT_EQ(Do("beep exit\nbeep two"), "");
    g_ui_driver = t_saved;
}

TEST_F(DoScript, ExpressionTextCodes)
{
    // A failed evaluation adds 831, at the context's position, after the
    // operator's own code at its own.
    TQStringRef t_text = Text("1 / 0");
    TQValueRef t_value = nullptr;
    ctxt.line = 4;
    ctxt.column = 2;
    EXPECT_FALSE(ctxt.evalTextAsExpression(t_text, t_value));
    TQValueRelease(t_text);
    TQStringRef t_errors;
    ASSERT_TRUE(TQExecErrors->copyText(t_errors));
    EXPECT_EQ(Utf8(t_errors), "153,0,1\n831,4,2");
    TQValueRelease(t_errors);
}

}  // namespace
