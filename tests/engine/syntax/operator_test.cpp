/*
 * Checks script operators in three ways: whole expressions evaluated from text, operator nodes or
 * functions called on prepared operands, and trees that are parsed but not evaluated. Evaluate
 * turns an expression into one string, either the result's text or the recorded error codes, so a
 * table can hold results and failures alike; EvaluateNode does the same for a hand-built node. The
 * error lists are global, and the context keeps its status and case setting from call to call, so
 * both helpers clear the lists they read and reset the status before they run anything. References
 * made for operands are released by the tests that made them.
 */
#include "engine/exec/arithmetic.h"
#include "engine/exec/comparison.h"
#include "engine/exec/geometry-tests.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/literal.h"
#include "engine/syntax/operator.h"
#include "foundation/array.h"
#include "foundation/foundation.h"
#include "foundation/string-encoding.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

using scripttest::Utf8;

// The caller owns the returned reference and releases it, or hands it to a call that does. The
// text passes as a C string, so it would end at an embedded NUL.
TQStringRef Text(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text.c_str(), t_string));
    return t_string;
}

// The codes of a list, oldest first, joined by spaces.
std::string Codes(TQErrorList *list)
{
    return scripttest::ErrorCodes(list, " ");
}

using Elements = std::vector<std::pair<std::string, std::string>>;

// Builds an array whose values are all strings, numbers included: {"a", "1"} stores the text "1",
// and the operators under test have to convert it. The caller releases the array.
TQArrayRef MakeArray(const Elements &elements)
{
    TQArrayRef t_array = nullptr;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    for (const auto &[t_key, t_value] : elements)
    {
        TQNameRef t_name;
        // The key's string is given up to the name in this call, so just the name and the value's
        // string are left to release below.
        EXPECT_TRUE(TQNameCreateAndRelease(Text(t_key), t_name));
        TQStringRef t_text = Text(t_value);
        EXPECT_TRUE(TQArrayStoreValue(t_array, true, t_name, t_text));
        TQValueRelease(t_text);
        TQValueRelease(t_name);
    }
    return t_array;
}

// Sorted "key=value" pairs.
std::string ArrayText(TQExecContext &ctxt, TQArrayRef array)
{
    // Pairs are collected first and sorted afterwards, so the expected text does not depend on the
    // order in which the array hands out its keys.
    std::vector<std::string> t_pairs;
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        TQStringRef t_text;
        // One element without a text form makes the whole answer "<no text>", which no table
        // expects, so the comparison fails visibly.
        if (!ctxt.convertToString(t_value, t_text))
            return "<no text>";
        t_pairs.push_back(Utf8(TQNameGetString(t_key)) + "=" + Utf8(t_text));
        TQValueRelease(t_text);
    }
    std::sort(t_pairs.begin(), t_pairs.end());
    std::string t_out;
    for (const std::string &t_pair : t_pairs)
        t_out += (t_out.empty() ? "" : ",") + t_pair;
    return "{" + t_out + "}";
}

// The fixture adds one execution context to the error lists of its base class. A case setting made
// on that context lasts until the test changes it, because Evaluate resets the status and nothing
// else.
class Operators : public scripttest::ErrorListsTest
{
protected:
    void TearDown() override
    {
        scripttest::ErrorListsTest::TearDown();
        // The flag is global and outlives the fixture. Lowering it here keeps a test that raised
        // it from influencing the tests that run after it.
        TQExitAllFlag = false;
    }

    // The value's text, or "error <execution codes>" / "parse <codes>".
    std::string Evaluate(const std::string &expression)
    {
        // Codes pile up in both lists, so without this the codes of one table row would show up in
        // the next. The status is reset for the same reason: a failure stays in the context until
        // someone takes it away.
        TQExecErrors->clear();
        TQParseErrors->clear();
        ctxt.status = kTQExecStatusNormal;
        TQStringRef t_text = Text(expression);
        TQValueRef t_value = nullptr;
        bool t_done = ctxt.evalTextAsExpression(t_text, t_value);
        TQValueRelease(t_text);
        if (!t_done)
        {
            // Refused parses and failed evaluations both come back as false, and both have to
            // leave the error status behind.
            EXPECT_EQ(ctxt.status, kTQExecStatusError) << expression;
            // Parse errors decide the prefix, since text that did not parse was not evaluated.
            // When both lists are empty the answer is "error " with its trailing blank, which is
            // what the row for "1 + 2 3" expects.
            if (!TQParseErrors->isEmpty())
                return "parse " + Codes(TQParseErrors);
            return "error " + Codes(TQExecErrors);
        }
        TQStringRef t_string;
        std::string t_out = ctxt.convertToString(t_value, t_string) ? Utf8(t_string) : "<no text>";
        if (t_string != nullptr)
            TQValueRelease(t_string);
        TQValueRelease(t_value);
        return t_out;
    }

    TQExecContext ctxt;
};

// The expected text is compared with Evaluate's whole answer, so "error 153 831" demands exactly
// these two codes, in this order and with no others.
struct Case
{
    const char *expression;
    const char *expected;
};

// Codes are listed from the cause outwards. For "true and (1 / 0)" the division records 153, the
// parentheses 239, the operator's right operand 15, and the evaluation of the text closes with
// 831. With "false and (1 / 0)" the right side is not evaluated, so no code appears at all.
TEST_F(Operators, ExpressionTable)
{
    // Some rows worked out: "2 ^ 3 ^ 2" groups to the right, 2 ^ 9 = 512, while the sign in "-2 ^
    // 2" binds first and gives 4. "-7 div 2" cuts -3.5 towards zero to -3. wrap counts from 1 to
    // the divisor and keeps the sign of the left side: for "6 wrap 3", (6 - 1) mod 3 + 1 = 3, and
    // for "-4 wrap 3", (4 - 1) mod 3 + 1 = 1, made negative. "bitnot 1e300" saturates to
    // 4294967295 and inverts to 0, and -1 saturates to 0 and inverts to 4294967295.
    const Case kCases[] = {
        // Grouping and signs.
        {"2 ^ 3 ^ 2", "512"},
        {"-2 ^ 2", "4"},
        {"10 - 4 - 3", "3"},
        {"- 5", "-5"},
        {"2 + 3 * 4", "14"},
        // Signs of div, mod and wrap.
        {"7 div -2", "-3"},
        {"-7 div 2", "-3"},
        {"-7 mod 3", "-1"},
        {"7 mod -3", "1"},
        {"5 wrap 3", "2"},
        {"6 wrap 3", "3"},
        {"0 wrap 3", "0"},
        {"-1 wrap 3", "-1"},
        {"-4 wrap 3", "-1"},
        {"5 wrap -3", "2"},
        {"10 wrap 5", "5"},
        // Range checks: the divisor test comes before the NaN test.
        {"1 / 0", "error 153 831"},
        {"0 / 0", "error 153 831"},
        {"7 div 0", "error 153 831"},
        {"0 div 0", "error 153 831"},
        {"7 mod 0", "error 153 831"},
        {"7 wrap 0", "error 153 831"},
        {"0 ^ -1", "error 153 831"},
        {"0 ^ 0", "1"},
        {"(-8) ^ (1/3)", "error 7 831"},
        {"10 ^ 400", "error 152 831"},
        {"1e308 * 10", "error 152 831"},
        {"-1e308 - 1e308", "error 152 831"},
        // What would trap as 32-bit integer arithmetic.
        {"-2147483648 div -1", "2147483648"},
        {"-2147483648 mod -1", "0"},
        // Bit operations saturate their operands to 32 bits.
        {"bitnot 0", "4294967295"},
        {"bitnot 1e300", "0"},
        {"bitnot (-1)", "4294967295"},
        {"bitnot -1", "parse 112"},
        {"6 bitand 3", "2"},
        {"6 bitor 3", "7"},
        {"6 bitxor 3", "5"},
        // Comparisons.
        {"0.1 + 0.2 = 0.3", "true"},
        {"1 = 1.0000000000000002", "true"},
        {"1 = 1.00001", "false"},
        {"1e-20 = 2e-20", "true"},
        {"3 >= 3.0000000000000004", "true"},
        {"3 > 3.0000000000000004", "false"},
        // Numbers made by arithmetic, ordered without becoming values.
        {"0.1 + 0.2 <= 0.3", "true"},
        {"0.1 + 0.2 > 0.3", "false"},
        {"2 * 3 < 2 * 3.5", "true"},
        {"1 + 1 < \"10\"", "true"},
        {"1 + 1 > \"abc\"", "false"},
        {"\"10\" < \"9\"", "false"},
        {"\"10a\" > \"9a\"", "false"},
        {"\"abc\" < \"abd\"", "true"},
        {"empty < 1", "true"},
        {"0 = empty", "false"},
        {"empty = empty", "true"},
        // Empty text equals only what is empty, whichever side it is on.
        {"\"\" is empty", "true"},
        {"\" \" is empty", "false"},
        {"empty is \"0\"", "false"},
        {"\"0\" <> empty", "true"},
        {"\"abc\" is not empty", "true"},
        {"\"5\" = 5.0", "true"},
        {"\"5\" = \"five\"", "false"},
        {"\"abc\" = \"ABC\"", "true"},
        {"\"abc\" <> \"ABC\"", "false"},
        {"\"abc\" is \"ABC\"", "true"},
        // "is" finds numbers equal as "=" does.
        {"0.1 + 0.2 is 0.3", "true"},
        {"1 is not 1.00001", "true"},
        {"2 * 3 is not 6.0000000000000004", "false"},
        {"\"abc\" is not \"abd\"", "true"},
        // Operand codes: each operand its own.
        {"\"true\" + 1", "error 394 831"},
        {"1 + \"x\"", "error 395 831"},
        {"\"x\" - 1", "error 312 831"},
        {"2 * \"x\"", "error 595 831"},
        {"\"x\" ^ 2", "error 400 831"},
        {"2 bitand \"x\"", "error 17 831"},
        // Logic: a settled left operand spares the right.
        {"false and (1 / 0)", "false"},
        {"true or (1 / 0)", "true"},
        {"true and (1 / 0)", "error 153 239 15 831"},
        {"false or (1 / 0)", "error 153 239 371 831"},
        {"not \"TRUE\"", "false"},
        {"not \"abc\"", "true"},
        {"no false", "true"},
        // Text.
        {"\"a\" & \"b\"", "ab"},
        {"\"a\" && \"b\"", "a b"},
        {"1 + 2 & 3", "33"},
        {"\"abc\" contains \"\"", "false"},
        {"\"abc\" contains \"B\"", "true"},
        {"\"\" is in \"abc\"", "false"},
        {"\"\" is not in \"abc\"", "true"},
        {"\"x\" is in \"XYZ\"", "true"},
        {"\"b\" is among the chars of \"abc\"", "true"},
        {"\"abc\" begins with \"AB\"", "true"},
        {"\"abc\" ends with \"bc\"", "true"},
        {"\"abc\" ends with \"ab\"", "false"},
        // "is in" binds like "contains", tighter than "=".
        {"\"a\" is in \"abc\" = true", "true"},
        // Type tests.
        {"3 is an integer", "true"},
        {"\"3.0\" is an integer", "true"},
        {"3.5 is an integer", "false"},
        {"3.5 is not an integer", "true"},
        {"empty is a number", "false"},
        {"\"1e3\" is a number", "true"},
        {"\"TRUE\" is a boolean", "true"},
        {"\"yes\" is a logical", "false"},
        {"\"10,20\" is a point", "true"},
        {"\"10,20,30,40\" is a point", "false"},
        {"\"10,20,30,40\" is a rectangle", "true"},
        {"\"abc\" is an ascii string", "true"},
        {"\"\" is an ascii string", "false"},
        {"\"\" is not an ascii string", "true"},
        {"\"abc\" is an array", "false"},
        {"\"1,1\" is within \"0,0,2,2\"", "true"},
        {"\"1,2\" is within \"0,0,2,2\"", "false"},
        {"\"0,0\" is within \"0,0,2,2\"", "true"},
        {"\"2,1\" is within \"0,0,2,2\"", "false"},
        {"\"0,0\" is not within \"0,0,2,2\"", "false"},
        {"\"255,0,0\" is a color", "true"},
        {"\"10,20\" is not a rectangle", "true"},
        {"true is strictly a boolean", "true"},
        {"\"a\" is strictly a string", "true"},
        {"\"a\" is strictly nothing", "false"},
        {"\"a\" is not strictly a binary string", "true"},
        {"\"a\" is among the keys of \"a\"", "false"},
        {"\"b\" is among the bytes of \"abc\"", "true"},
        {"\"\" is among the bytes of \"abc\"", "false"},
        {"\"b\" is not among the bytes of \"abc\"", "false"},
        {"\"a\" is among the lines of \"a\"", "true"},
        {"\"b\" is not among the items of \"a,b,c\"", "false"},
        {"\"b\" is among the words of \"ab c\"", "false"},
        {"\"\" is among the lines of \"a\" & return & return & \"b\"", "false"},
        {"\"B\" is among the codepoints of \"abc\"", "true"},
        {"\"abc\" is not a date", "true"},
        // Both boards are empty here; the raw view wants a lock.
        {"\"text\" is among the keys of the clipboarddata", "false"},
        {"\"text\" is not among the keys of the fulldragdata", "true"},
        {"\"UTF8_STRING\" is among the keys of the rawclipboarddata", "error 876 831"},
        // The operators' own parse errors.
        {"1 is", "parse 205"},
        {"1 is number", "parse 206"},
        {"1 is a foo", "parse 204"},
        {"1 is an ascii", "parse 204"},
        {"1 is among the", "parse 206"},
        {"1 is among the elements of 2", "parse 203"},
        {"1 is among the cards of 2", "parse 203"},
        {"1 is among the foo of 2", "parse 203"},
        {"1 is strictly foo", "parse 562"},
        {"1 is strictly a foo", "parse 564"},
        {"1 is strictly a binary", "parse 563"},
        {"\"abc\" begins \"a\"", "parse 473"},
        {"there 1", "parse 417"},
        // Without a default stack no object can be found, and nothing is recorded.
        {"there is a button 1", "false"},
        {"there is a button of", "parse 117 43 418"},
        {"there is a file", "parse 114 416"},
        // Anything after the expression fails without a code of its own.
        {"1 + 2 3", "error "},
    };
    // The key tests below read an empty clipboard.
    TQClipboardGetSystem()->clear();
    // A failed row does not stop the loop, and the expression is printed with it, so one run shows
    // each row that went wrong.
    for (const Case &c : kCases)
        EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

// The setting is read when an expression is evaluated: the same comparison answers false and then
// true on one context, with nothing changed but the setting. Equality, "contains" and "begins
// with" all follow it.
TEST_F(Operators, CaseSensitivityOfComparisons)
{
    ctxt.setCaseSensitive(true);
    EXPECT_EQ(Evaluate("\"abc\" = \"ABC\""), "false");
    EXPECT_EQ(Evaluate("\"abc\" contains \"B\""), "false");
    EXPECT_EQ(Evaluate("\"abc\" begins with \"AB\""), "false");
    ctxt.setCaseSensitive(false);
    EXPECT_EQ(Evaluate("\"abc\" = \"ABC\""), "true");
}

// Asking for something that is not there is an answer, not an error. An empty file or folder name
// counts as absent too, so the plain form gives false and the negated form true.
TEST_F(Operators, ThereIs)
{
    EXPECT_EQ(Evaluate("there is a file empty"), "false");
    EXPECT_EQ(Evaluate("there is not a folder \"\""), "true");
    EXPECT_EQ(Evaluate("there is a process \"init\""), "false");
    EXPECT_EQ(Evaluate("there is not a process \"init\""), "true");
}

// Covers the side of the rule that can be reached: a join that succeeds leaves the flag down. The
// check before the join makes sure the later one is not judging a flag left over from elsewhere.
TEST_F(Operators, FailedJoinRaisesTheExitFlag)
{
    // Out of memory cannot be provoked here; the flag rule is the join's own.
    EXPECT_FALSE(TQExitAllFlag);
    EXPECT_EQ(Evaluate("\"a\" & 1"), "a1");
    EXPECT_FALSE(TQExitAllFlag);
}

// Joins nest to the left; a long chain gives what the joins one at a time
// give, and a failure anywhere leaves each enclosing join's left code.
TEST_F(Operators, JoinChains)
{
    // Each failing join adds a code for the side that failed: 118 left and 119 right for "&", 116
    // left and 117 right for "&&". In "a" & "b" & (1 / 0) & "c" the division gives 153 and 239,
    // the second join 119 for its right side, and the last join 118, because its left side is that
    // failed join. Arithmetic binds tighter than joining, so 1 + 1 & "x" starts with "2x".
    const Case kCases[] = {
        {"\"a\" & \"b\" & \"c\" & \"d\"", "abcd"},
        {"\"a\" && \"b\" && \"c\"", "a b c"},
        {"\"a\" & 1 && \"b\" & 2.5 & empty && \"c\"", "a1 b2.5 c"},
        {"1 + 1 & \"x\" & 3 * 2 && 7 div 2", "2x6 3"},
        {"(\"a\" & \"b\") & \"c\" && (\"d\" & \"e\")", "abc de"},
        {"empty & empty & empty && empty", " "},
        {"\"a\" & \"b\" & (1 / 0) & \"c\"", "error 153 239 119 118 831"},
        {"(1 / 0) && \"a\" & \"b\"", "error 153 239 116 118 831"},
        {"\"a\" & \"b\" && (1 / 0) & \"c\" & \"d\"", "error 153 239 117 118 118 831"},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

// Chains longer and deeper than one buffer or one walk holds: the text moves
// out of its first buffer, a piece beyond single bytes arrives before or
// after that, and joins nested deeper than one walk evaluate their own part.
TEST_F(Operators, LongJoinChains)
{
    // The wide piece is at index -1, 3, 30 or 59. With -1, or an index not below the count, the
    // chain has none, so both kinds of text are run at different lengths. The count is of pieces,
    // not of operands: some pieces are split in two, so 32 pieces without a wide one make 39
    // operands.
    for (int t_wide_at : {-1, 3, 30, 59})
        for (int t_count : {2, 31, 32, 33, 60})
        {
            std::string t_expression, t_expected;
            for (int i = 0; i < t_count; i++)
            {
                // A piece is nine equal letters, or one character of three UTF-8 bytes, followed
                // by the last digit of its index. Index 27 gives "bbbbbbbbb7".
                std::string t_piece = i == t_wide_at ? "\xe4\xb8\xad" : std::string(9, char('a' + i % 26));
                t_piece += std::to_string(i % 10);
                if (i > 0)
                {
                    // Indexes 7, 14 and so on are joined with "&&", which puts one blank in the
                    // expected text. The blank comes before the whole piece, also where the piece
                    // is itself split into two operands below.
                    t_expression += i % 7 == 0 ? " && " : " & ";
                    t_expected += i % 7 == 0 ? " " : "";
                }
                // The last byte is always an ASCII digit, so cutting it off cannot split the wide
                // character in front of it.
                std::string t_digit = t_piece.substr(t_piece.size() - 1);
                // The same piece is written in one of three ways: a function call yielding code
                // point 20013, which is the character the three bytes above encode; quoted letters
                // joined to a bare digit, so that a number has to become text inside the chain; or
                // one quoted string. The expected text is the piece itself in each case.
                if (i == t_wide_at)
                    t_expression += "numToCodepoint(20013) & " + t_digit;
                else if (i % 5 == 0)
                    t_expression += "\"" + t_piece.substr(0, t_piece.size() - 1) + "\" & " + t_digit;
                else
                    t_expression += "\"" + t_piece + "\"";
                t_expected += t_piece;
            }
            EXPECT_EQ(Evaluate(t_expression), t_expected) << t_expression;
        }
    // A failure deep in a long chain leaves every enclosing join's code.
    std::string t_failing = "(1 / 0)";
    // Holds the first join's 118 already, which is why the loop adds none at index 0. Forty joins
    // around the failing group thus leave forty times 118, and 831 closes the list.
    std::string t_codes = "error 153 239 118";
    for (int i = 0; i < 40; i++)
    {
        t_failing += " & \"x\"";
        if (i > 0)
            t_codes += " 118";
    }
    EXPECT_EQ(Evaluate(t_failing), t_codes + " 831");
}

// An operator over literal operands, arrays included.
std::string EvaluateNode(TQExecContext &ctxt, uint16_t id, TQValueRef left, TQValueRef right)
{
    // Here the node is evaluated directly and not from text, so the expected codes lack the 831
    // that ends the failures of Evaluate. The operands remain the caller's: the tests pass one
    // array to many nodes and release it once.
    TQExecErrors->clear();
    ctxt.status = kTQExecStatusNormal;
    TQExpression *t_node = TQOperatorCreate(id);
    // A null left value leaves the node without a left operand, which is how the unary minus is
    // built.
    t_node->left = left != nullptr ? TQLiteralCreate(left) : nullptr;
    t_node->right = TQLiteralCreate(right);
    TQExecValue t_value = TQExecValueMakeNone();
    t_node->eval(ctxt, t_value);
    // Deleted before the outcome is examined, so that the failing and the succeeding path both
    // leave no node behind. The result lives on in t_value and is read after this.
    delete t_node;
    if (ctxt.isFailed())
        return "error " + Codes(TQExecErrors);
    std::string t_out;
    // An array result is written as sorted pairs, and any other result goes through a plain value
    // to its text.
    if (t_value.type == kTQExecTypeArray)
        t_out = ArrayText(ctxt, t_value.payload.arrayref);
    else
    {
        TQValueRef t_plain;
        TQStringRef t_text;
        if (ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_plain) &&
            ctxt.convertToString(t_plain, t_text))
        {
            t_out = Utf8(t_text);
            TQValueRelease(t_text);
        }
        TQValueRelease(t_plain);
    }
    TQExecValueFree(t_value);
    return t_out;
}

// Runs operators on whole arrays. A number is applied to each element, and with two arrays the
// left one decides which keys the result has. Array text is converted to numbers on the way, so
// "1" + "10" gives 11.
TEST_F(Operators, ArraysThroughTheOperators)
{
    TQArrayRef t_abc = MakeArray({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    TQArrayRef t_a10 = MakeArray({{"a", "10"}});
    // Equal to t_abc under the default setting although nearly everything is written differently:
    // the order, the case of B and C, and "2.0" for "2", which match as numbers.
    TQArrayRef t_same = MakeArray({{"C", "3"}, {"a", "1"}, {"B", "2.0"}});
    TQArrayRef t_nested = MakeArray({{"x", "1"}});
    TQStringRef t_ten = Text("10");
    TQStringRef t_two = Text("2");
    TQStringRef t_five = Text("5");

    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorPlus, t_abc, t_ten), "{a=11,b=12,c=13}");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorMultiply, t_abc, t_two), "{a=2,b=4,c=6}");
    // Element by element, 1 div 2 = 0, 2 div 2 = 1 and 3 div 2 = 1, cut to whole numbers as for
    // single values.
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorDiv, t_abc, t_two), "{a=0,b=1,c=1}");
    // "+" and "*" take a number on the left; the others refuse it.
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorPlus, t_five, t_abc), "{a=6,b=7,c=8}");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorMinus, t_five, t_abc), "error 314");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorDivide, t_five, t_abc), "error 377");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorDiv, t_five, t_abc), "error 157");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorMod, t_five, t_abc), "error 320");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorWrap, t_five, t_abc), "error 645");
    // The unary minus of an array is a number minus an array.
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorMinus, nullptr, t_abc), "error 314");
    // The left array may have keys the right one lacks: a becomes 1 + 10 = 11, b and c stay as
    // they are. The next line swaps the sides, and now b and c are missing on the left, which is
    // error 8.
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorPlus, t_abc, t_a10), "{a=11,b=2,c=3}");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorPlus, t_a10, t_abc), "error 8");
    // Recursive equality: order and key case do not matter by default.
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorEqual, t_abc, t_same), "true");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorEqual, t_abc, t_a10), "false");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorNotEqual, t_abc, t_same), "false");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorEqual, t_abc, t_ten), "false");
    // An empty array and an empty string count as equal, while the comparison above of a filled
    // array with "10" gives false without raising an error.
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorEqual, kTQEmptyArray, kTQEmptyString), "true");
    TQStringRef t_a = Text("a");
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorIs, t_a, t_abc), "false");
    ctxt.setCaseSensitive(true);
    // With case respected, the keys "B" and "C" no longer find "b" and "c", so the arrays that
    // were equal above now differ.
    EXPECT_EQ(EvaluateNode(ctxt, kTQOperatorEqual, t_abc, t_same), "false");
    ctxt.setCaseSensitive(false);

    TQValueRelease(t_a);
    TQValueRelease(t_abc);
    TQValueRelease(t_a10);
    TQValueRelease(t_same);
    TQValueRelease(t_nested);
    TQValueRelease(t_ten);
    TQValueRelease(t_two);
    TQValueRelease(t_five);
}

using ArrayArray = bool (*)(TQExecContext &, TQArrayRef, TQArrayRef, TQArrayRef &);

// The operation is a plain function called without any operator node around it. The operands are
// given as pairs because arrays cannot be built in a constant table; MakeArray turns them into
// arrays for each row.
struct ArrayCase
{
    ArrayArray operation;
    Elements left;
    Elements right;
    const char *expected;
};

// A key found on the right but not on the left fails with the operation's own code, such as 8 for
// plus and 311 for minus. A key found on the left alone is carried over untouched, so {a=1,b=x}
// plus {a=10} gives {a=11,b=x} even though x is no number; the same text under a shared key is
// error 8. An empty left array gives an empty result and no error. A zero divisor reports 153 in
// place of the mismatch code.
TEST_F(Operators, ArrayWithArrayMismatchCodes)
{
    const ArrayCase kCases[] = {
        {TQEvalArrayPlusArray, {{"a", "1"}, {"b", "2"}}, {{"a", "10"}}, "{a=11,b=2}"},
        {TQEvalArrayPlusArray, {{"a", "1"}, {"b", "x"}}, {{"a", "10"}}, "{a=11,b=x}"},
        {TQEvalArrayPlusArray, {}, {{"a", "10"}}, "{}"},
        {TQEvalArrayPlusArray, {{"a", "1"}}, {{"a", "10"}, {"b", "20"}}, "error 8"},
        {TQEvalArrayPlusArray, {{"a", "x"}}, {{"a", "1"}}, "error 8"},
        {TQEvalArrayMinusArray, {{"a", "1"}}, {{"b", "1"}}, "error 311"},
        {TQEvalArrayMinusArray, {{"a", "10"}, {"b", "20"}}, {{"a", "1"}}, "{a=9,b=20}"},
        {TQEvalArrayTimesArray, {{"a", "1"}}, {{"b", "1"}}, "error 332"},
        {TQEvalArrayOverArray, {{"a", "1"}}, {{"b", "1"}}, "error 374"},
        {TQEvalArrayOverArray, {{"a", "4"}}, {{"a", "0"}}, "error 153"},
        {TQEvalArrayDivArray, {{"a", "1"}}, {{"b", "1"}}, "error 147"},
        {TQEvalArrayModArray, {{"a", "1"}}, {{"b", "1"}}, "error 593"},
        {TQEvalArrayModArray, {{"a", "4"}}, {{"a", "0"}}, "error 153"},
        {TQEvalArrayWrapArray, {{"a", "1"}}, {{"b", "1"}}, "error 642"},
        {TQEvalArrayWrapArray, {{"a", "7"}}, {{"a", "0"}}, "error 153"},
    };
    for (const ArrayCase &c : kCases)
    {
        // These calls bypass Evaluate and EvaluateNode, so the reset those helpers do has to be
        // repeated for each row.
        TQExecErrors->clear();
        ctxt.status = kTQExecStatusNormal;
        TQArrayRef t_left = MakeArray(c.left);
        TQArrayRef t_right = MakeArray(c.right);
        TQArrayRef t_result = nullptr;
        std::string t_out;
        // The return value and the context's status must tell the same story, so each branch
        // checks the status as well. A result exists to be released on success alone.
        if (c.operation(ctxt, t_left, t_right, t_result))
        {
            EXPECT_FALSE(ctxt.isFailed());
            t_out = ArrayText(ctxt, t_result);
            TQValueRelease(t_result);
        }
        else
        {
            EXPECT_EQ(ctxt.status, kTQExecStatusError);
            t_out = "error " + Codes(TQExecErrors);
        }
        // The operands are printed as text because a row has no expression that could identify it.
        EXPECT_EQ(t_out, c.expected) << ArrayText(ctxt, t_left) << " " << ArrayText(ctxt, t_right);
        TQValueRelease(t_left);
        TQValueRelease(t_right);
    }
}

// By default "A" and "a" are one key: 1 + 2 = 3, stored under the left array's spelling. Once case
// counts, "a" is a key the left array lacks, and the addition fails with the mismatch code.
TEST_F(Operators, ArrayKeysFollowTheCaseSetting)
{
    TQArrayRef t_upper = MakeArray({{"A", "1"}});
    TQArrayRef t_lower = MakeArray({{"a", "2"}});
    TQArrayRef t_result = nullptr;
    ASSERT_TRUE(TQEvalArrayPlusArray(ctxt, t_upper, t_lower, t_result));
    EXPECT_EQ(ArrayText(ctxt, t_result), "{A=3}");
    TQValueRelease(t_result);
    ctxt.setCaseSensitive(true);
    EXPECT_FALSE(TQEvalArrayPlusArray(ctxt, t_upper, t_lower, t_result));
    EXPECT_EQ(Codes(TQExecErrors), "8");
    TQValueRelease(t_upper);
    TQValueRelease(t_lower);
}

// An element that is no number makes the call fail with the error status set but no code recorded,
// unlike the array with array case, which records 8. Division by zero does record its code, 153.
TEST_F(Operators, ArrayWithNumberFailsWithoutACodeOnText)
{
    TQArrayRef t_array = MakeArray({{"a", "x"}});
    TQArrayRef t_result = nullptr;
    EXPECT_FALSE(TQEvalArrayPlusNumber(ctxt, t_array, 1, t_result));
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    EXPECT_TRUE(TQExecErrors->isEmpty());
    // The failure above was expected and has to be taken back by hand, since the next call uses
    // the same context. The error list needs no clearing, as it was just found empty.
    ctxt.status = kTQExecStatusNormal;
    TQArrayRef t_four = MakeArray({{"a", "4"}});
    EXPECT_FALSE(TQEvalArrayOverNumber(ctxt, t_four, 0, t_result));
    EXPECT_EQ(Codes(TQExecErrors), "153");
    ctxt.status = kTQExecStatusNormal;
    // An array without elements is no error: the result is an empty array, which still has to be
    // released.
    ASSERT_TRUE(TQEvalArrayPlusNumber(ctxt, kTQEmptyArray, 5, t_result));
    EXPECT_TRUE(TQArrayIsEmpty(t_result));
    TQValueRelease(t_result);
    TQValueRelease(t_four);
    TQValueRelease(t_array);
}

// Infinity minus infinity is NaN, yet the call succeeds, because the operands were not finite to
// begin with. Finite operands that overflow are refused: "-1e308 - 1e308" in the expression table
// is error 152.
TEST(Arithmetic, OperandsAlreadyNotFinitePassThrough)
{
    TQExecContext t_ctxt;
    double t_infinity = std::numeric_limits<double>::infinity();
    double t_result = 0;
    ASSERT_TRUE(TQEvalMinus(t_ctxt, t_infinity, t_infinity, t_result));
    EXPECT_TRUE(std::isnan(t_result));
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
}

// The left and top edges belong to the rectangle, the right and bottom edges do not. With x = 10
// and a width of 5 the columns are 10 to 14, so 10 is inside and 15 is outside.
TEST(GeometryTests, EdgesOfTheRectangle)
{
    TQExecContext t_ctxt;
    bool t_inside;
    TQEngineEvalIsWithin(t_ctxt, TQPoint{10, 20}, TQRectangle{10, 20, 5, 5}, t_inside);
    EXPECT_TRUE(t_inside);
    TQEngineEvalIsWithin(t_ctxt, TQPoint{15, 20}, TQRectangle{10, 20, 5, 5}, t_inside);
    EXPECT_FALSE(t_inside);
    // A width of 0 leaves no column at all, so even the corner point itself is outside.
    TQEngineEvalIsWithin(t_ctxt, TQPoint{10, 20}, TQRectangle{10, 20, 0, 5}, t_inside);
    EXPECT_FALSE(t_inside);
    // Sums beyond 16 bits.
    TQEngineEvalIsWithin(t_ctxt, TQPoint{32767, 0}, TQRectangle{32760, 0, 65535, 1}, t_inside);
    EXPECT_TRUE(t_inside);
    TQEngineEvalIsNotWithin(t_ctxt, TQPoint{32767, 0}, TQRectangle{32760, 0, 65535, 1}, t_inside);
    EXPECT_FALSE(t_inside);
}

// Near zero the difference itself is measured, so 1e-20 and 2e-20 are equal although one is twice
// the other. For large values the difference is measured against their size: at 1e20 a gap of
// about 1e5 still counts as equal and one of about 1e6 does not.
TEST(Comparison, ToleranceNearZeroIsAbsolute)
{
    EXPECT_TRUE(TQRealsApproximatelyEqual(1e-20, 2e-20));
    EXPECT_TRUE(TQRealsApproximatelyEqual(1e20, 1e20 * (1 + 1e-15)));
    EXPECT_FALSE(TQRealsApproximatelyEqual(1e20, 1e20 * (1 + 1e-14)));
    // Narrowing the tolerance to float must not change it, so a comparison made with either type
    // uses the same limit.
    EXPECT_EQ(float(kTQCompareTolerance), kTQCompareTolerance);
}

}  // namespace

namespace
{

// What the parser is expected to have stored in the node. In the table a type code of 0 goes with
// forms that name no type, and a chunk type of 0 with forms that name no chunk or are folded into
// "is in".
struct FormCase
{
    const char *expression;
    uint32_t form;
    uint32_t type_code;
    uint32_t chunk_type;
    int32_t rank;
};

// Looks at the parsed node without evaluating it. "is among the chars of" ends up as the same form
// as "is in" and gets its rank of 8; the other forms have 7. That higher rank is what lets "a" is
// in "abc" = true test the containment before the equality.
TEST(IsParse, FormsOfIs)
{
    const FormCase kCases[] = {
        {"1 is 2", kTQIsFormPlain, 0, 0, 7},
        {"1 is not 2", kTQIsFormNot, 0, 0, 7},
        {"1 is in 2", kTQIsFormIn, 0, 0, 8},
        {"1 is not in 2", kTQIsFormNotIn, 0, 0, 8},
        {"1 is among the chars of 2", kTQIsFormIn, 0, 0, 8},
        {"1 is within 2", kTQIsFormWithin, 0, 0, 7},
        {"1 is not within 2", kTQIsFormNotWithin, 0, 0, 7},
        {"1 is a color", kTQIsFormPlain, 2, 0, 7},
        {"1 is not an integer", kTQIsFormNot, 4, 0, 7},
        {"1 is a rectangle", kTQIsFormPlain, 8, 0, 7},
        {"1 is an ascii string", kTQIsFormPlain, 10, 0, 7},
        {"1 is among the lines of 2", kTQIsFormAmong, 0, 61, 7},
        {"1 is not among the items 2", kTQIsFormNotAmong, 0, 64, 7},
        {"1 is among the bytes of 2", kTQIsFormAmong, 0, 71, 7},
        {"1 is among the keys of 2", kTQIsFormAmong, 0, kTQIsChunkKeys, 7},
        {"1 is among the keys of the dragdata", 9, 0, kTQIsChunkKeys, 7},
        {"1 is not among the keys of the clipboarddata", 12, 0, kTQIsChunkKeys, 7},
        {"1 is among the keys of the fulldragdata", 19, 0, kTQIsChunkKeys, 7},
        {"1 is strictly nothing", kTQIsFormStrictly, 0, 0, 7},
        {"1 is not strictly a binary string", kTQIsFormNotStrictly, 12, 0, 7},
        {"1 is strictly a real", kTQIsFormStrictly, 13, 0, 7},
    };
    for (const FormCase &c : kCases)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(c.expression, t_text));
        TQScriptLexer t_lexer;
        ASSERT_TRUE(t_lexer.initWithString(t_text));
        TQExpression *t_root = nullptr;
        EXPECT_EQ(t_lexer.parseExpression(false, false, t_root), 1u) << c.expression;
        // The root has to be the "is" node itself. The cast gives null for any other kind of node,
        // and the assertion after it stops the test before the pointer is used.
        const TQIsOperator *t_is = dynamic_cast<const TQIsOperator *>(t_root);
        ASSERT_NE(t_is, nullptr) << c.expression;
        EXPECT_EQ(t_is->getForm(), c.form) << c.expression;
        EXPECT_EQ(t_is->getTypeCode(), c.type_code) << c.expression;
        EXPECT_EQ(t_is->getChunkType(), c.chunk_type) << c.expression;
        EXPECT_EQ(t_is->rank, c.rank) << c.expression;
        // Taken down in the reverse order of creation: the tree, the lexer, and last the text that
        // the lexer was started on.
        delete t_root;
        t_lexer.finalize();
        TQValueRelease(t_text);
    }
}

}  // namespace
