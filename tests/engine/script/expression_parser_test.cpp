#include "engine/script/value-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/function-parse.h"
#include "engine/script/lexer.h"
#include "engine/script/literal.h"
#include "engine/syntax/operator.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-factories.h"
#include "engine/syntax/property.h"
#include "engine/script/statement.h"
#include "foundation/foundation.h"
#include "foundation/string-encoding.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using scripttest::Utf8;

const char *const kOperatorSymbols[] = {
    "?",   "(",     "not", "bitnot", "^",    "there",    "*",  "/",   "div",    "mod",
    "+",   "-",     "&",   "&&",     "<",    "<=",       ">=", ">",   "contains", "<>",
    "=",   "is",    "bitand", "bitxor", "bitor", "and", "or", "wrap", "begins", "ends",
};

// A test-only picture of a tree: binary operators as [left op right], unary
// ones as [op right], groups as (content), literals as their text.
std::string Print(const TQExpression *node)
{
    if (node == nullptr)
        return "_";
    if (const TQLiteral *t_literal = dynamic_cast<const TQLiteral *>(node))
    {
        TQStringRef t_text = nullptr;
        if (!TQConvertValueToString(t_literal->getValue(), t_text))
            return "<literal>";
        std::string t_out = Utf8(t_text);
        TQValueRelease(t_text);
        return t_out;
    }
    if (dynamic_cast<const TQCommaExpression *>(node) != nullptr)
        return "[" + Print(node->left) + " , " + Print(node->right) + "]";
    if (const TQOperator *t_operator = dynamic_cast<const TQOperator *>(node))
    {
        if (t_operator->getId() == kTQOperatorGroup)
            return "(" + Print(node->right) + ")";
        std::string t_symbol = kOperatorSymbols[t_operator->getId()];
        if (node->left == nullptr)
            return "[" + t_symbol + " " + Print(node->right) + "]";
        return "[" + Print(node->left) + " " + t_symbol + " " + Print(node->right) + "]";
    }
    return "<node>";
}

// A built-in function for tests: 'tf(a, b, ...)', or 'the tf' alone.
class TestFunction : public TQExpression
{
public:
    ~TestFunction() override
    {
        for (uint32_t i = 0; i < m_count; i++)
            delete m_parameters[i];
    }
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override
    {
        if (the_form)
            return TQFunctionParseNoParameters(*this, lexer, true);
        return TQFunctionParseParameterList(*this, lexer, m_parameters, m_count);
    }
    TQExpression *m_parameters[kTQFunctionParameterLimit] = {};
    uint32_t m_count = 0;
};

// A one-parameter function for tests: 'f(x)' or 'the f of x'.
class TestUnaryFunction : public TQExpression
{
public:
    ~TestUnaryFunction() override { delete m_parameter; }
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override
    {
        return TQFunctionParseOneParameter(*this, lexer, the_form, m_parameter);
    }
    TQExpression *m_parameter = nullptr;
};

TQExpression *MakeTestFunction(uint16_t id)
{
    // "length" (105) takes one parameter.
    if (id == 105)
        return new TestUnaryFunction;
    return new TestFunction;
}

// A property for tests: reads its word and needs "of" after it, recording
// an error when it fails.
class TestProperty : public TQExpression
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool) override
    {
        initPosition(lexer);
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return 0;
        if (lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) != kTQLexToken)
        {
            lexer.recordParseError(999);
            return 0;
        }
        TQExpression *t_object = nullptr;
        uint32_t t_parsed = lexer.parseExpression(true, false, t_object);
        right = t_object;
        return t_parsed;
    }
};

TQExpression *MakeTestProperty()
{
    return new TestProperty;
}

class ExpressionParser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQErrorListCreate(m_errors));
        TQParseErrors = m_errors;
        // The parser alone: each test installs the factories it needs.
        m_saved_factories = g_parse_factories;
        g_parse_factories.function = nullptr;
        g_parse_factories.property = nullptr;
    }
    void TearDown() override
    {
        TQParseErrors = nullptr;
        g_parse_factories = m_saved_factories;
        g_explicit_variables = false;
        EXPECT_EQ(TQErrorLockCount, 0);
        TQErrorLockCount = 0;
        TQErrorListDelete(m_errors);
        if (m_text != nullptr)
            TQValueRelease(m_text);
    }

    // Parses the text as one expression of a script (line 1, column 1);
    // the tree as printed, or "fail"; what is left unread goes to r_rest.
    std::string Parse(const std::string &text, bool single_factor = false, bool commas = false,
                      std::string *r_rest = nullptr)
    {
        if (m_text != nullptr)
            TQValueRelease(m_text);
        EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                            kTQStringEncodingUTF8, false, m_text));
        TQScriptLexer t_lexer;
        EXPECT_TRUE(t_lexer.initWithObject(nullptr, nullptr, m_text));
        TQExpression *t_root = nullptr;
        uint32_t t_parsed = t_lexer.parseExpression(single_factor, commas, t_root);
        std::string t_out = t_parsed != 0 ? Print(t_root) : "fail";
        if (r_rest != nullptr)
            *r_rest = text.substr(t_lexer.getOffset());
        delete t_root;
        t_lexer.finalize();
        return t_out;
    }

    std::string Errors()
    {
        TQStringRef t_text;
        EXPECT_TRUE(m_errors->copyText(t_text));
        std::string t_out = Utf8(t_text);
        TQValueRelease(t_text);
        return t_out;
    }

    TQErrorList *m_errors = nullptr;
    TQStringRef m_text = nullptr;
    TQParseFactories m_saved_factories{};
};

TEST_F(ExpressionParser, TreeShapes)
{
    const struct
    {
        const char *text;
        const char *tree;
    } t_cases[] = {
        {"one - two - three", "[[1 - 2] - 3]"},
        {"2 ^ 3 ^ 2", "[2 ^ [3 ^ 2]]"},
        {"2 ^ 3 ^ 2 ^ 4", "[2 ^ [3 ^ [2 ^ 4]]]"},
        {"2 * 3 ^ 2", "[2 * [3 ^ 2]]"},
        {"- one ^ 2", "[[- 1] ^ 2]"},
        {"not true and false", "[[not true] and false]"},
        {"1 + 2 * 3", "[1 + [2 * 3]]"},
        {"1 * 2 + 3 * 4 - 5", "[[[1 * 2] + [3 * 4]] - 5]"},
        {"1 = 2 or 3", "[[1 = 2] or 3]"},
        {"1 < 2 and 3 <> 4", "[[1 < 2] and [3 <> 4]]"},
        {"\"a\" & \"b\" && empty", "[[a & b] && ]"},
        {"(1, 2)", "([1 , 2])"},
        {"(1 + 2) * 3", "[([1 + 2]) * 3]"},
        {"-(-1)", "[- ([- 1])]"},
        {"1 + -2", "[1 + [- 2]]"},
        {"((1))", "((1))"},
        // "there is" with an object reads its own operand: a group may close
        // after it.
        {"(there is a button 1)", "([there _])"},
        {"(there is not a button 1 and true)", "([[there _] and true])"},
        {"1 bitand 2 bitor 3 bitxor 4", "[[1 bitand 2] bitor [3 bitxor 4]]"},
        // A property word alone stands for itself while properties are not
        // built.
        {"width", "width"},
        {"pi", "3.141593"},
        {"cr", "\n"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Parse(t_case.text), t_case.tree) << t_case.text;
    EXPECT_EQ(Errors(), "");
}

TEST_F(ExpressionParser, WithoutFactoriesOperatorsAndChunksFail)
{
    g_parse_factories.operator_node = nullptr;
    g_parse_factories.chunk = nullptr;
    const struct
    {
        const char *text;
        bool commas;
        const char *errors;
    } t_cases[] = {
        {"1 + 2", false, "117,1,1,+"},
        {"(1)", false, "117,1,1,("},
        {"not true", false, "117,1,1,not"},
        {"1, 2", true, "117,1,1,,"},
        {"item 1 of x", false, "109,1,1"},
    };
    for (const auto &t_case : t_cases)
    {
        m_errors->clear();
        EXPECT_EQ(Parse(t_case.text, false, t_case.commas), "fail") << t_case.text;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.text;
    }
}

TEST_F(ExpressionParser, ModesAndWhereTheyStop)
{
    const struct
    {
        const char *text;
        bool single_factor;
        bool commas;
        const char *tree;
        const char *rest;
    } t_cases[] = {
        {"1 + 2 , 3", false, false, "[1 + 2]", ", 3"},
        {"1 + 2 , 3", false, true, "[[1 + 2] , 3]", ""},
        {"1 + 2", true, false, "1", " + 2"},
        {"(1 + 2) * 3", true, false, "([1 + 2])", " * 3"},
        {"- 1 + 2", true, false, "[- 1]", " + 2"},
        {"1) + 2", false, false, "1", ") + 2"},
        {"1 2", false, false, "1", "2"},
        {"1 + 2\n3", false, false, "[1 + 2]", "\n3"},
        {"1 + 2; 3", false, false, "[1 + 2]", "; 3"},
        // An empty operand before a comma where commas end the expression.
        {", 2", false, false, "", ", 2"},
        // A native operator sign is no operator character: it ends the
        // expression where an operator may follow.
        {"1 \u00AD 2", false, false, "1", "\u00AD 2"},
    };
    for (const auto &t_case : t_cases)
    {
        std::string t_rest;
        EXPECT_EQ(Parse(t_case.text, t_case.single_factor, t_case.commas, &t_rest), t_case.tree) << t_case.text;
        EXPECT_EQ(t_rest, t_case.rest) << t_case.text;
    }
    EXPECT_EQ(Errors(), "");
}

// Errors stand at the start of the token before the last one read, with
// the current token (if any) as the hint.
TEST_F(ExpressionParser, Errors)
{
    const struct
    {
        const char *text;
        const char *errors;
    } t_cases[] = {
        {"- -1", "112,1,1,-"},
        {"not -1", "112,1,1,-"},
        {"1 + * 2", "112,1,3,*"},
        {"\u00B2 2", "112,1,1,\u00B2"},
        {"(, 1)", "112,1,1,,"},
        {"x not y not z", "117,1,1,x"},
        {"()", "114,1,1,)"},
        {"1 +", "114,1,1"},
        {"(1 +)", "114,1,4,)"},
        {"(1", "116,1,1"},
        {"(1 2)", "119,1,2,2"},
        {"1.2.3", "118,1,1,1.2.3"},
        {"1 =+ 2", "117,1,1,=+"},
        {"[", "117,1,1,["},
        {"into", "117,1,1"},
        {"the width", "297,1,1,width"},
        {"the foo", "117,1,1,foo"},
        {"abs", "110,1,1,abs"},
        {"line 3 of word 2 of x", "37,1,8,word\n109,1,8,word"},
        {"char 1 of", "41,1,6\n109,1,6"},
        {"\"abc", "268,1,1\n114,1,1"},
    };
    for (const auto &t_case : t_cases)
    {
        EXPECT_EQ(Parse(t_case.text), "fail") << t_case.text;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.text;
        m_errors->clear();
    }
}

TEST_F(ExpressionParser, ExplicitVariables)
{
    g_explicit_variables = true;
    EXPECT_EQ(Parse("width"), "fail");
    EXPECT_EQ(Errors(), "297,1,1,width");
    m_errors->clear();
    EXPECT_EQ(Parse("x"), "fail");
    EXPECT_EQ(Errors(), "118,1,1,x");
}

TEST_F(ExpressionParser, FailedTrialParseLeavesNoLine)
{
    g_parse_factories.property = MakeTestProperty;
    EXPECT_EQ(Parse("the width"), "fail");
    EXPECT_EQ(Errors(), "297,1,1,width");
    m_errors->clear();
    // Without "the" the word stands for itself after the trial.
    EXPECT_EQ(Parse("width + 1"), "[width + 1]");
    EXPECT_EQ(Parse("the width of 2"), "<node>");
    EXPECT_EQ(Errors(), "");
}

TEST_F(ExpressionParser, APropertyWithoutItsObjectSaysSo)
{
    g_parse_factories.property = TQPropertyCreate;
    EXPECT_EQ(Parse("the textstyle"), "fail");
    EXPECT_EQ(Errors().substr(0, 4), "294,");
    m_errors->clear();
    EXPECT_EQ(Parse("the itemdelimiter"), "<node>");
    EXPECT_EQ(Errors(), "");
}

TEST_F(ExpressionParser, FunctionParameterLists)
{
    g_parse_factories.function = MakeTestFunction;
    EXPECT_EQ(Parse("abs(1, 2 + 3) * 2"), "[<node> * 2]");
    EXPECT_EQ(Parse("the abs + 1"), "[<node> + 1]");
    EXPECT_EQ(Parse("abs()"), "<node>");
    EXPECT_EQ(Parse("abs(, 2)"), "<node>");
    EXPECT_EQ(Errors(), "");

    const struct
    {
        const char *text;
        const char *errors;
    } t_cases[] = {
        // A function word without its list stands for itself only when its
        // parse recorded nothing; here the missing "(" is recorded.
        {"abs 1", "124,1,1,1\n110,1,1,1"},
        {"abs(1, 2, 3, 4, 5, 6, 7, 8)", "125,1,23,,\n110,1,23,,"},
        {"abs(1", "125,1,4\n110,1,4"},
        {"abs(1 2)", "126,1,5,2\n110,1,5,2"},
        {"abs(1 +)", "114,1,7,)\n122,1,7,)\n110,1,7,)"},
    };
    for (const auto &t_case : t_cases)
    {
        EXPECT_EQ(Parse(t_case.text), "fail") << t_case.text;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.text;
        m_errors->clear();
    }
}

TEST_F(ExpressionParser, TheFormOfFunctions)
{
    g_parse_factories.function = MakeTestFunction;
    // In the-form the parameter is a single factor.
    EXPECT_EQ(Parse("the length of 2 & 3"), "[<node> & 3]");
    EXPECT_EQ(Parse("length(2 & 3) + 1"), "[<node> + 1]");
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Parse("the length 2"), "fail");
    EXPECT_EQ(Errors(), "123,1,5\n110,1,5");
    m_errors->clear();
    // Two parameters are one too many; nothing further is recorded, so the
    // word stands for itself and "(" ends the expression.
    std::string t_rest;
    EXPECT_EQ(Parse("length(1, 2)", false, false, &t_rest), "length");
    EXPECT_EQ(t_rest, "(1, 2)");
    EXPECT_EQ(Errors(), "");
}

// Deep nesting from outside must fail cleanly, and long flat expressions
// must parse and be destroyed without deep recursion.
TEST_F(ExpressionParser, NestingIsBounded)
{
    g_parse_factories.function = MakeTestFunction;
    const int t_levels = 100000;
    std::string t_calls;
    for (int i = 0; i < t_levels; i++)
        t_calls += "abs(";
    t_calls += "1";
    t_calls.append(t_levels, ')');
    EXPECT_EQ(Parse(t_calls), "fail");
    EXPECT_EQ(Errors().substr(0, 4), "117,");
    m_errors->clear();

    std::string t_groups(t_levels, '(');
    t_groups += "1";
    t_groups.append(t_levels, ')');
    EXPECT_EQ(Parse(t_groups), "fail");
    EXPECT_EQ(Errors().substr(0, 4), "117,");
    m_errors->clear();

    // Within the bound nesting parses.
    std::string t_shallow(100, '(');
    t_shallow += "1";
    t_shallow.append(100, ')');
    EXPECT_NE(Parse(t_shallow), "fail");
}

// How deep the tree goes along left or right operands.
uint32_t SpineDepth(const TQExpression *node, bool left)
{
    uint32_t t_depth = 0;
    for (; node != nullptr; node = left ? node->left : node->right)
        t_depth += 1;
    return t_depth;
}

TEST_F(ExpressionParser, LongExpressionsParse)
{
    const struct
    {
        const char *term;
        bool left;
    } t_cases[] = {{"+1", true}, {"^2", false}};
    for (const auto &t_case : t_cases)
    {
        std::string t_source = "1";
        for (int i = 1; i < 100000; i++)
            t_source += t_case.term;
        TQStringRef t_text;
        ASSERT_TRUE(TQStringCreateWithCString(t_source.c_str(), t_text));
        TQScriptLexer t_lexer;
        ASSERT_TRUE(t_lexer.initWithString(t_text));
        TQExpression *t_root = nullptr;
        EXPECT_EQ(t_lexer.parseExpression(false, false, t_root), 1u);
        // A sum is a left spine as deep as it is long; powers a right one.
        EXPECT_EQ(SpineDepth(t_root, t_case.left), 100000u) << t_case.term;
        delete t_root;
        t_lexer.finalize();
        TQValueRelease(t_text);
    }
}

TEST_F(ExpressionParser, InsertOperatorNeedsANode)
{
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(kTQEmptyString));
    TQExpression *t_last = nullptr;
    TQExpression *t_root = nullptr;
    EXPECT_FALSE(t_lexer.insertOperator(TQOperatorCreate(kTQOperatorPlus), t_last, t_root));
    EXPECT_EQ(Errors(), "115,0,1");
    t_lexer.finalize();
}

TEST_F(ExpressionParser, OperatorRanks)
{
    const struct
    {
        uint16_t id;
        int32_t rank;
    } t_cases[] = {{1, 1},  {2, 13}, {3, 13}, {4, 12}, {5, 13}, {6, 11}, {10, 10}, {12, 9},  {13, 9},
                   {14, 8}, {19, 7}, {20, 7}, {21, 7}, {22, 6}, {23, 5}, {24, 4},  {25, 3},  {26, 2},
                   {27, 11}, {28, 8}, {29, 8}, {0, 14}, {30, 14}};
    for (const auto &t_case : t_cases)
    {
        TQExpression *t_node = TQOperatorCreate(t_case.id);
        ASSERT_NE(t_node, nullptr);
        EXPECT_EQ(t_node->rank, t_case.rank) << t_case.id;
        delete t_node;
    }
}

TEST_F(ExpressionParser, LiteralsAndCommasEvaluate)
{
    std::string t_rest;
    ASSERT_TRUE(TQStringCreateWithCString("(\"a\", 12)", m_text));
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(m_text));
    TQExpression *t_root = nullptr;
    ASSERT_EQ(t_lexer.parseExpression(false, false, t_root), 1u);
    TQExecContext t_context;
    TQExecValue t_value = TQExecValueMakeNone();
    t_root->eval(t_context, t_value);
    ASSERT_EQ(t_value.type, kTQExecTypeString);
    EXPECT_EQ(Utf8(t_value.payload.stringref), "a,12");
    TQExecValueFree(t_value);
    delete t_root;
    t_lexer.finalize();
}

class StatementHelpers : public ExpressionParser
{
protected:
    // A lexer over the text; the test finalizes it.
    void Open(TQScriptLexer &lexer, const char *text)
    {
        if (m_text != nullptr)
            TQValueRelease(m_text);
        ASSERT_TRUE(TQStringCreateWithCString(text, m_text));
        ASSERT_TRUE(lexer.initWithObject(nullptr, nullptr, m_text));
    }
};

class CountingStatement : public TQStatement
{
public:
    explicit CountingStatement(int &destroyed) : m_destroyed(destroyed) {}
    ~CountingStatement() override { m_destroyed += 1; }

private:
    int &m_destroyed;
};

TEST_F(StatementHelpers, StatementBase)
{
    int t_destroyed = 0;
    TQStatement *t_first = new CountingStatement(t_destroyed);
    t_first->next = new CountingStatement(t_destroyed);
    EXPECT_EQ(t_first->countStatements(), 1u);
    TQScriptLexer t_lexer;
    Open(t_lexer, "put 1 into x");
    TQSymbolType t_type;
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(t_first->parse(t_lexer), 1u);
    EXPECT_EQ(t_first->line, 1);
    EXPECT_EQ(t_first->column, 1);
    TQStatementListDelete(t_first);
    EXPECT_EQ(t_destroyed, 2);
    t_lexer.finalize();
}

TEST_F(StatementHelpers, ParameterChains)
{
    const struct
    {
        const char *text;
        int count;
        const char *errors;
    } t_cases[] = {
        {"", 0, ""},
        {"1, 2 + 3, \"x\"", 3, ""},
        {"1 else 2", 1, ""},
        {"1,", -1, "394,1,1"},
        {"1 2", -1, "396,1,1,2"},
        {"1, +", -1, "114,1,2\n265,1,2\n394,1,2"},
        // A bad token ends the parameter like a line end.
        {"1 \"x", 1, "268,1,1"},
    };
    for (const auto &t_case : t_cases)
    {
        TQScriptLexer t_lexer;
        Open(t_lexer, t_case.text);
        TQParameter *t_chain = nullptr;
        bool t_parsed = TQParseParameterChain(t_lexer, t_chain);
        int t_count = 0;
        for (TQParameter *t_parameter = t_chain; t_parameter != nullptr; t_parameter = t_parameter->next)
            t_count += 1;
        EXPECT_EQ(t_parsed ? t_count : -1, t_case.count) << t_case.text;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.text;
        TQParameterFreeParsedList(t_chain);
        t_lexer.finalize();
        m_errors->clear();
    }
}

TEST_F(StatementHelpers, FunctionParameterChain)
{
    const struct
    {
        const char *text;
        int count;
        const char *errors;
    } t_cases[] = {
        {"()", 0, ""},
        {"(1, 2)", 2, ""},
        {"(1,)", 2, ""},
        {"(, 2)", 2, ""},
        {"1", -1, "124,1,1,1"},
        {"(1 2)", -1, "126,1,2,2"},
        {"(1", -1, "125,1,1"},
    };
    for (const auto &t_case : t_cases)
    {
        TQScriptLexer t_lexer;
        Open(t_lexer, t_case.text);
        TQExpression t_node;
        TQParameter *t_chain = nullptr;
        uint32_t t_parsed = TQFunctionParseParameterChain(t_node, t_lexer, t_chain);
        int t_count = 0;
        for (TQParameter *t_parameter = t_chain; t_parameter != nullptr; t_parameter = t_parameter->next)
            t_count += 1;
        EXPECT_EQ(t_parsed != 0 ? t_count : -1, t_case.count) << t_case.text;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.text;
        TQParameterFreeParsedList(t_chain);
        t_lexer.finalize();
        m_errors->clear();
    }
}

TEST_F(StatementHelpers, ModifierKeys)
{
    const struct
    {
        const char *text;
        int keys;
        const char *errors;
    } t_cases[] = {
        {"shiftkey", 1, ""},
        {"cmdKey, optionkey", 6, ""},
        {"controlkey, altkey, shiftkey else", 7, ""},
        {"", -1, "397,1,1"},
        {"abs", -1, "393,1,1,abs"},
        {"shiftkey optionkey", -1, "396,1,1,optionkey"},
        {"shiftkey,", -1, "397,1,1"},
    };
    for (const auto &t_case : t_cases)
    {
        TQScriptLexer t_lexer;
        Open(t_lexer, t_case.text);
        uint32_t t_keys = 0;
        bool t_parsed = TQParseModifierKeys(t_lexer, t_keys);
        EXPECT_EQ(t_parsed ? int(t_keys) : -1, t_case.keys) << t_case.text;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.text;
        t_lexer.finalize();
        m_errors->clear();
    }
}

TEST_F(StatementHelpers, Delay)
{
    const struct
    {
        const char *text;
        int unit;
        const char *errors;
    } t_cases[] = {
        {"with messages", 0, ""},
        {"in 2", 237, ""},
        {"in 2 seconds", 192, ""},
        {"in 2 second", 192, ""},
        {"in 1 + 1 millisecs", 129, ""},
        {"in 5 ticks", 237, ""},
        {"in", -1, "114,1,1\n392,1,1"},
    };
    for (const auto &t_case : t_cases)
    {
        TQScriptLexer t_lexer;
        Open(t_lexer, t_case.text);
        TQExpression *t_delay = nullptr;
        uint16_t t_unit = 0;
        bool t_parsed = TQParseDelay(t_lexer, t_delay, t_unit);
        EXPECT_EQ(t_parsed ? int(t_unit) : -1, t_case.unit) << t_case.text;
        EXPECT_EQ(t_delay != nullptr, t_case.unit > 0) << t_case.text;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.text;
        delete t_delay;
        t_lexer.finalize();
        m_errors->clear();
    }
}

}  // namespace
