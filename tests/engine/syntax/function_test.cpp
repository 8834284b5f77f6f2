/*
 * Runs script functions through the parser and the evaluator and compares the outcome with tables
 * of expected results. Source text goes to Parse, the node's class is compared with what
 * TQFunctionCreate makes for the same id, and Eval turns the node into text to compare. Failures
 * are checked by the exact codes and their order, which shows what was reported first. The parser
 * and the evaluator record into two shared lists, TQParseErrors and TQExecErrors, so a case that
 * expects codes clears its list before the next one runs.
 */
#include "engine/script/value-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/syntax/function-classes.h"
#include "engine/syntax/function.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

namespace
{

using scripttest::Utf8;

// The codes of an error list's lines, space-separated.
std::string Codes(TQErrorList *list)
{
    return scripttest::ErrorCodes(list, " ");
}

// The ids of each family, as the table of built-in functions lists them.
const uint16_t kNullaryIds[] = {
    4,   18,  20,  21,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  39,  41,  42,  43,  46,  47,  50,  51,
    55,  56,  57,  58,  59,  60,  61,  63,  73,  79,  80,  81,  82,  83,  85,  90,  93,  96,  98,  104, 111, 116, 117,
    124, 126, 127, 129, 131, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 153, 154, 155, 156,
    157, 158, 163, 164, 165, 166, 169, 170, 171, 172, 173, 176, 177, 178, 180, 183, 184, 185, 186, 189, 190, 192, 195,
    196, 200, 205, 210, 213, 214, 217, 218, 221, 237, 238, 253, 254, 255, 256, 276, 277, 278, 279, 280};
// Every id here must belong to a word of the factor table that parses with exactly one parameter;
// an id without such a word fails the check at the end of EveryKeywordParsesToItsIdsClass.
const uint16_t kUnaryIds[] = {1,   2,   3,   7,   8,   13,  14,  15,  22,  23,  24,  45,  49,  52,  62,  65,  66,
                              67,  68,  69,  71,  72,  74,  76,  89,  92,  94,  95,  100, 101, 105, 108, 109, 110,
                              112, 113, 114, 115, 123, 128, 147, 148, 149, 150, 151, 160, 162, 175, 204, 206, 207,
                              211, 212, 219, 239, 240, 243, 245, 246, 249, 250, 251, 260, 261, 264, 265, 266};
// These functions take any number of parameters, none included: "sum()" gives 0.
const uint16_t kNumberListIds[] = {6, 10, 88, 91, 121, 125, 130, 167, 168, 208, 209, 216};

// How a function word is written and which base class its node has. kNone stands for ids found in
// neither the lists above nor the template range, such as 78 for "format";
// OwnClassesParseAndEvaluate covers a number of those.
enum class Family
{
    kNone,
    kNullary,
    kUnary,
    kNumberList,
    kTemplate,
};

// Searches the three lists and then the template range, and the first match wins. So 124 gives
// kNullary, 225 gives kTemplate and 78 gives kNone. An id added to two lists would count for the
// earlier one only and would then be parsed in that form.
Family FamilyOf(uint16_t id)
{
    // The list is taken by reference so that it stays an array of known length, which std::begin
    // and std::end need.
    auto t_in = [id](const auto &ids) { return std::find(std::begin(ids), std::end(ids), id) != std::end(ids); };
    if (t_in(kNullaryIds))
        return Family::kNullary;
    if (t_in(kUnaryIds))
        return Family::kUnary;
    if (t_in(kNumberListIds))
        return Family::kNumberList;
    // Both ends belong to the range. No list above holds an id from 222 to 233, so testing the
    // range last hides nothing.
    if (id >= 222 && id <= 233)
        return Family::kTemplate;
    return Family::kNone;
}

// Gives a copy of its value.
class ValueExpression : public TQExpression
{
public:
    // Takes a reference of its own, so the caller keeps and releases its own one separately.
    explicit ValueExpression(TQValueRef value) : m_value(TQValueRetain(value)) {}
    ~ValueExpression() override { TQValueRelease(m_value); }
    void eval(TQExecContext &, TQExecValue &r_value) override
    {
        // The result gets an additional reference. The one in m_value stays with the node, whose
        // destructor releases it, so the node can be evaluated more than once.
        TQExecValueSetValueRef(r_value, TQValueRetain(m_value));
    }

private:
    TQValueRef m_value;
};

using Functions = scripttest::ExpressionTest;

// Every function word of the factor table: a word of a family parses, in
// that family's form, to a node of its id's own class (synonyms share it);
// a template word has no class.
TEST_F(Functions, EveryKeywordParsesToItsIdsClass)
{
    const TQKeywordEntry *t_table = kTQKeywordTables[kTQTableFactor];
    // Holds, for each node class met so far, the id that first produced it.
    std::map<std::type_index, uint16_t> t_id_of_class;
    // Collects the ids of the family words found in the table, for the reverse check after the
    // loop.
    std::set<uint16_t> t_ids_seen;
    for (uint16_t i = 0; i < kTQKeywordTableCounts[kTQTableFactor]; i++)
    {
        const TQKeywordEntry &t_entry = t_table[i];
        // The factor table also holds words of other token types, and those have no function id to
        // test.
        if (t_entry.token_type != kTQTokenFunction)
            continue;
        std::string t_word = t_entry.name;
        Family t_family = FamilyOf(t_entry.id);
        std::string t_source;
        switch (t_family)
        {
        case Family::kNullary:
            // "me" takes no "the" (242).
            t_source = t_entry.id == 124 ? t_word : "the " + t_word;
            break;
        case Family::kUnary:
            t_source = t_word + "(1)";
            break;
        case Family::kNumberList:
            // Two parameters, because a unary function refuses this form: "abs(1, 2)" fails in
            // ParseCodes.
            t_source = t_word + "(1, 2)";
            break;
        case Family::kTemplate:
            EXPECT_EQ(Parse(t_word), nullptr) << t_word;
            EXPECT_EQ(Codes(TQParseErrors), "110") << t_word;
            // The next word must start with an empty list, and the check after the loop expects no
            // codes left over from any word.
            TQParseErrors->clear();
            continue;
        case Family::kNone:
            // Classes of their own come with the command vocabulary.
            continue;
        }
        t_ids_seen.insert(t_entry.id);
        std::unique_ptr<TQExpression> t_node = Parse(t_source);
        ASSERT_NE(t_node, nullptr) << t_source << ": " << Codes(TQParseErrors);
        // A second node made straight from the id serves as the reference: typeid on the
        // dereferenced pointers gives the dynamic classes, so the comparison fails if the parser
        // built a node for another id.
        std::unique_ptr<TQExpression> t_made(TQFunctionCreate(t_entry.id));
        ASSERT_NE(t_made, nullptr) << t_word;
        EXPECT_EQ(std::type_index(typeid(*t_node)), std::type_index(typeid(*t_made))) << t_source;
        // Templates and words of no family have left through continue, so the last branch can only
        // be a number list.
        bool t_in_family = t_family == Family::kNullary      ? dynamic_cast<TQNullaryFunctionBase *>(t_node.get()) != nullptr
                           : t_family == Family::kUnary      ? dynamic_cast<TQUnaryFunctionBase *>(t_node.get()) != nullptr
                                                             : dynamic_cast<TQNumberListFunctionBase *>(t_node.get()) != nullptr;
        EXPECT_TRUE(t_in_family) << t_source;
        // emplace leaves an existing entry alone and returns it. A synonym finds its own id there
        // and passes; if ids 7 and 8 made the same class, the slot would still hold 7 when 8
        // arrives and the check would fail.
        auto [t_slot, t_new] = t_id_of_class.emplace(std::type_index(typeid(*t_node)), t_entry.id);
        EXPECT_EQ(t_slot->second, t_entry.id) << t_source << " shares a class with another id";
    }
    // All the family words parsed without recording anything, and the template words cleared their
    // 110.
    EXPECT_EQ(Codes(TQParseErrors), "");
    // Every id of the families has a word.
    for (uint16_t t_id : kNullaryIds)
        EXPECT_TRUE(t_ids_seen.count(t_id) != 0) << t_id;
    for (uint16_t t_id : kUnaryIds)
        EXPECT_TRUE(t_ids_seen.count(t_id) != 0) << t_id;
    for (uint16_t t_id : kNumberListIds)
        EXPECT_TRUE(t_ids_seen.count(t_id) != 0) << t_id;
    // Ids without a word or beyond the last have no class.
    for (uint16_t t_id : {0, 182, 257, 281, 65535})
        EXPECT_EQ(TQFunctionCreate(uint16_t(t_id)), nullptr) << t_id;
}

// What each failing parse records, the expression parser's 110 last.
TEST_F(Functions, ParseCodes)
{
    const struct
    {
        const char *text;
        // One line for each error in the order recorded: the code, two position numbers and, in
        // some entries, a token. The position can lie before the token named: in "abs(1, 2)" the
        // entry 3,1,8,) names the closing bracket, while column 8, counted from 1, is where the 2
        // stands.
        const char *errors;
    } t_cases[] = {
        {"abs()", "3,1,4,)\n110,1,4,)"},
        {"abs(1, 2)", "3,1,8,)\n110,1,8,)"},
        // The line ends at the word: nothing is tried.
        {"abs\n", "123,1,1\n110,1,1"},
        {"the abs\n", "123,1,1\n110,1,1"},
        // The script ends there instead.
        {"the abs", "123,1,1\n3,1,1\n110,1,1"},
        {"the abs -3", "123,1,5\n3,1,5\n110,1,5"},
        {"ticks(1)", "141,1,7,)\n110,1,7,)"},
        {"ticks", "124,1,1\n141,1,1\n110,1,1"},
        // A list function's own code stands at the node.
        {"the average of 1, 2", "124,1,5,of\n24,1,1\n110,1,5,of"},
        {"sum(1 2)", "126,1,5,2\n408,1,1\n110,1,5,2"},
        {"templatebutton", "110,1,1,templatebutton"},
        // "me" takes no "the".
        {"the me", "242,1,1,me\n110,1,1,me"},
    };
    for (const auto &t_case : t_cases)
    {
        EXPECT_EQ(Parse(t_case.text), nullptr) << t_case.text;
        TQStringRef t_errors;
        // The text comes back as a new reference, which is released below once it has been
        // compared.
        ASSERT_TRUE(TQParseErrors->copyText(t_errors));
        EXPECT_EQ(Utf8(t_errors), t_case.errors) << t_case.text;
        TQValueRelease(t_errors);
        // Without this the next case would find these lines in front of its own.
        TQParseErrors->clear();
    }
    // After "the" a function without parameters reads nothing more: the
    // "()" is left to what follows.
    std::string t_rest;
    // The second argument receives the source text that the parser left unread.
    EXPECT_NE(Parse("the ticks()", &t_rest), nullptr);
    EXPECT_EQ(t_rest, "()");
    // Without "the" the brackets belong to the call, even with a blank between them, so nothing is
    // left over.
    EXPECT_NE(Parse("ticks( )", &t_rest), nullptr);
    EXPECT_EQ(t_rest, "");
    EXPECT_EQ(Codes(TQParseErrors), "");
}

TEST_F(Functions, EvaluateThroughTheirFamilies)
{
    // Some results pin down a rule. For "variance(1, 2, 3, 4)" the squared distances from 2.5 add
    // up to 5, and 5 divided by 3, one less than the count, is 1.666667. A lone value would make
    // that divisor 0, yet "stdDev(5)" gives 0. An empty item counts as zero, so "1,2,,4" sums to
    // 7. Adding 1e308 twice exceeds the range of a double and records 152.
    const struct
    {
        const char *text;
        // The result as text, where "error" stands for an evaluation that failed.
        const char *value;
        // Codes in the order recorded, the innermost first: "sum(1, "w")" records 220 for the
        // parameter that is no number, then 584 for sum itself. average and avgDev add 36 instead.
        const char *exec_codes;
    } t_cases[] = {
        {"the abs of -3", "3", ""},
        {"abs(-3)", "3", ""},
        {"the abs on -3", "3", ""},
        {"ABS(-1) + 1", "2", ""},
        // The "the" form takes one factor.
        {"the abs of -3 & 4", "34", ""},
        {"the sqrt of \"x\"", "error", "554"},
        {"sqrt(-1)", "error", "7"},
        {"ln(0)", "error", "153"},
        {"max(3, -1, 2)", "3", ""},
        {"min(3, -1, 2)", "-1", ""},
        {"average(1, 2, 3, 4)", "2.5", ""},
        {"mean(1, 2)", "1.5", ""},
        {"sum()", "0", ""},
        {"average()", "0", ""},
        {"sum(\"1,2,3\")", "6", ""},
        {"sum(\"1,2,,4\")", "7", ""},
        {"median(3, 1, 2)", "2", ""},
        {"median(1, 2, 3, 4)", "2.5", ""},
        {"stdDev(5)", "0", ""},
        {"variance(1, 2, 3, 4)", "1.666667", ""},
        {"sum(1, \"w\")", "error", "220 584"},
        {"average(1, \"w\")", "error", "220 36"},
        {"avgDev(1, \"w\")", "error", "220 36"},
        {"sum(\"1,w\")", "error", "220 584"},
        {"sum(1e308, 1e308)", "error", "152"},
        {"the length of 12345", "5", ""},
        // A letter with a combining mark is one character.
        {"length(\"e\xCC\x81x\")", "2", ""},
        // No shell program set: the shell records 539.
        {"the shell of \"ls\"", "error", "539"},
        // No screen to read: the pixel under the pointer is black.
        {"the mouseColor", "0,0,0", ""},
        // No click yet.
        {"the clickH", "0", ""},
    };
    for (const auto &t_case : t_cases)
    {
        std::unique_ptr<TQExpression> t_node = Parse(t_case.text);
        ASSERT_NE(t_node, nullptr) << t_case.text << ": " << Codes(TQParseErrors);
        EXPECT_EQ(Eval(*t_node), t_case.value) << t_case.text;
        EXPECT_EQ(Codes(TQExecErrors), t_case.exec_codes) << t_case.text;
        // Each case compares the whole list, so codes must not run on into the next one.
        TQExecErrors->clear();
    }
    EXPECT_EQ(Codes(TQParseErrors), "");
}

// The text and filter functions of the one-parameter family. Data results
// are shown as hexadecimal bytes.
TEST_F(Functions, TextConversionsAndFilters)
{
    // The numeric conversions differ at their limits. 1114112 is one past the last Unicode code
    // point and gives the replacement character. numToChar wraps, so 321 less 256 is 65, "A",
    // whereas numToNativeChar(256) gives a question mark. In urlDecode a cut-off "%4" reads as
    // hexadecimal 40, the at sign. urlEncode writes a line feed as "%0D%0A", and urlDecode turns
    // that pair back into one line feed.
    const struct
    {
        const char *text;
        const char *value;
        // A failure can record nothing: "codepointToNum("ab")" is an error with no code, while
        // "byteToNum("ab")" records 667.
        const char *exec_codes;
    } t_cases[] = {
        {"toUpper(\"\xCF\x83x\")", "\xCE\xA3X", ""},
        {"the lower of \"\xC3\x89T\xC3\x89\"", "\xC3\xA9t\xC3\xA9", ""},
        {"numToCodepoint(1114112)", "\xEF\xBF\xBD", ""},
        {"numToCodepoint(128512)", "\xF0\x9F\x98\x80", ""},
        {"numToCodepoint(65)", "A", ""},
        {"codepointToNum(numToCodepoint(128512))", "128512", ""},
        {"codepointToNum(\"\")", "0", ""},
        {"codepointToNum(\"ab\")", "error", ""},
        {"numToChar(321)", "A", ""},
        {"numToNativeChar(256)", "?", ""},
        {"numToNativeChar(233)", "\xC3\xA9", ""},
        {"charToNum(\"A\")", "65", ""},
        {"charToNum(\"\")", "", ""},
        {"nativeCharToNum(\"\xC3\xA9\")", "233", ""},
        {"nativeCharToNum(\"e\xCC\x81\")", "233", ""},
        {"nativeCharToNum(\"ab\")", "error", ""},
        {"byteToNum(\"ab\")", "error", "667"},
        {"byteToNum(\"\")", "0", ""},
        {"numToByte(-1)", "0xFF", ""},
        {"bidiDirection(\"abc\")", "ltr", ""},
        {"bidiDirection(\"\xD7\x90\")", "rtl", ""},
        {"urlDecode(\"%41%42+%4\")", "AB @", ""},
        {"urlDecode(\"%4a\")", "J", ""},
        {"urlDecode(\"a%0D%0Ab\")", "a\nb", ""},
        {"urlEncode(\"a b~\" & numToChar(10) & numToChar(233))", "a+b%7E%0D%0A%E9", ""},
        {"base64Encode(\"abc\")", "YWJj", ""},
        {"base64Decode(\"YWJj\")", "0x616263", ""},
        {"isoToMac(numToChar(233) & numToChar(128))", "0x8EF0", ""},
        {"macToIso(numToChar(142))", "0xE9", ""},
        {"decompress(compress(\"hello\"))", "0x68656C6C6F", ""},
        {"decompress(\"hello, world\")", "error", "141"},
        // A gzip header before a block of a reserved type.
        {"decompress(base64Decode(\"H4sIAAAAAAAAA/////8BAAAABQAAAA==\"))", "error", "142"},
    };
    for (const auto &t_case : t_cases)
    {
        std::unique_ptr<TQExpression> t_node = Parse(t_case.text);
        ASSERT_NE(t_node, nullptr) << t_case.text << ": " << Codes(TQParseErrors);
        // The last argument asks for the hexadecimal form of data, which tells data from text:
        // base64Decode("YWJj") must show 0x616263 and not "abc". The type of the result is not
        // wanted here, hence the null pointer.
        EXPECT_EQ(Eval(*t_node, nullptr, true), t_case.value) << t_case.text;
        EXPECT_EQ(Codes(TQExecErrors), t_case.exec_codes) << t_case.text;
        TQExecErrors->clear();
    }
}

// Checks the type the result arrives in, which the text comparisons of the other tests can't show:
// a 1 looks the same as an integer or as a double.
TEST_F(Functions, ResultsCarryTheirRowsType)
{
    const struct
    {
        const char *text;
        TQExecType type;
    } t_cases[] = {
        {"abs(1)", kTQExecTypeDouble},
        {"length(\"ab\")", kTQExecTypeInt},
        {"sum(1)", kTQExecTypeDouble},
        {"md5Digest(\"\")", kTQExecTypeData},
    };
    for (const auto &t_case : t_cases)
    {
        std::unique_ptr<TQExpression> t_node = Parse(t_case.text);
        ASSERT_NE(t_node, nullptr) << t_case.text;
        // Starts as a type that no case expects, so a type that was never filled in can't pass by
        // chance.
        TQExecType t_type = kTQExecTypeNone;
        EXPECT_NE(Eval(*t_node, &t_type), "error") << t_case.text;
        EXPECT_EQ(t_type, t_case.type) << t_case.text;
    }
}

// One array parameter gives its elements; one text its items; several
// parameters one number each, unsplit.
TEST_F(Functions, NumberLists)
{
    // Holds 10, 20 and 30 under the indexes 1 to 3. The cases refer to it without a reference of
    // their own, so it is released only after the loop.
    TQArrayRef t_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    for (int i = 1; i <= 3; i++)
    {
        TQNumberRef t_number;
        ASSERT_TRUE(TQNumberCreateWithInteger(i * 10, t_number));
        ASSERT_TRUE(TQArrayStoreValueAtIndex(t_array, i, t_number));
        // Drops the reference made by the creation above; the array must hold its own for the
        // cases below.
        TQValueRelease(t_number);
    }
    const struct
    {
        // One entry for each parameter, in order. An empty list means no parameters and gives no
        // numbers, while one empty text is a single item that counts as 0. With "1" and "2,3" the
        // second text is not split, so it is no number and the call fails.
        std::vector<TQValueRef> values;
        bool done;
        std::vector<double> numbers;
        // Array elements come in the array's own order.
        bool any_order = false;
    } t_cases[] = {
        {{}, true, {}},
        {{t_array}, true, {10, 20, 30}, true},
        {{TQSTR("1,,3")}, true, {1, 0, 3}},
        {{TQSTR("")}, true, {0}},
        {{TQSTR("1"), TQSTR("2,3")}, false, {}},
        {{TQSTR("1"), TQSTR(" 2 ")}, true, {1, 2}},
    };
    for (const auto &t_case : t_cases)
    {
        TQParameter *t_chain = nullptr;
        // Points at the link to fill next, first t_chain itself and then the next field of the
        // last parameter. That keeps the parameters in order and needs no special case for the
        // first one.
        TQParameter **t_tail = &t_chain;
        for (TQValueRef t_value : t_case.values)
        {
            TQParameter *t_parameter;
            ASSERT_TRUE(TQParameterCreate(nullptr, t_parameter));
            t_parameter->expression = new ValueExpression(t_value);
            *t_tail = t_parameter;
            t_tail = &t_parameter->next;
        }
        TQExecContext t_ctxt;
        double *t_numbers = nullptr;
        uindex_t t_count = 0;
        // Called without any function node, so only the way parameters become numbers is tested,
        // not what a function then does with them.
        bool t_done = TQFunction::evalNumberList(t_ctxt, t_chain, t_numbers, t_count);
        EXPECT_EQ(t_done, t_case.done);
        if (t_done)
        {
            // Copies the numbers out, since the array belongs to this test after a success and is
            // freed below. After a failure it is not touched.
            std::vector<double> t_got(t_numbers, t_numbers + t_count);
            if (t_case.any_order)
                std::sort(t_got.begin(), t_got.end());
            EXPECT_EQ(t_got, t_case.numbers);
            TQMemoryFreeArray(t_numbers);
        }
        else
            EXPECT_EQ(Codes(TQExecErrors), "220");
        TQExecErrors->clear();
        // Frees the chain after either outcome; with no parameters t_chain is still null here.
        TQParameterFreeParsedList(t_chain);
    }
    TQValueRelease(t_array);
}

// The functions with classes of their own: each parses to the class of its
// id and evaluates through its operation, operands in their order. Data
// results are shown as hexadecimal bytes.
TEST_F(Functions, OwnClassesParseAndEvaluate)
{
    // Worked results: in "binaryEncode("NnA4", 1, -2, "ab")" N gives 00000001, n gives FFFE, and
    // A4 gives 6162 padded with two blanks, 2020. "offset("b", "abcb", 2)" skips two characters
    // and counts from there, so the b in "cb" is at 2. round takes a half away from zero, so -2.5
    // gives -3, while statRound takes 2.5 and 3.5 to the even neighbours 2 and 4. "round(1251,
    // -2)" rounds to hundreds and gives 1300.
    const struct
    {
        const char *text;
        // Words may share an id: wordOffset and segmentOffset are both 259.
        uint16_t id;
        const char *value;
        // In the cases with several 1 / 0 operands, 153 is the code of the division. It appears
        // once, so evaluation stopped at the first operand that failed, and the code after it
        // names that operand.
        const char *exec_codes;
    } t_cases[] = {
        {"format(\"%5s|\", \"ab\")", 78, "   ab|", ""},
        {"format(\"%d-%d\", 1, 2)", 78, "1-2", ""},
        {"format(\"%d\")", 78, "error", "218"},
        {"offset(\"b\", \"abc\")", 152, "2", ""},
        {"offset(\"b\", \"abcb\", 2)", 152, "2", ""},
        {"offset(\"z\", \"abc\")", 152, "0", ""},
        {"itemOffset(\"c\", \"a,b,c\")", 102, "3", ""},
        {"lineOffset(\"y\", \"x\" & return & \"y\")", 107, "2", ""},
        {"wordOffset(\"two\", \"one two\")", 259, "2", ""},
        {"segmentOffset(\"two\", \"one two\")", 259, "2", ""},
        {"byteOffset(\"c\", \"abc\")", 19, "3", ""},
        {"offset(\"b\", \"abc\", \"x\")", 152, "error", "364"},
        {"binaryEncode(\"NnA4\", 1, -2, \"ab\")", 17, "0x00000001FFFE61622020", ""},
        {"binaryDecode(\"n\", binaryEncode(\"n\", 7))", 16, "error", "45"},
        {"binaryDecode(\"n\")", 16, "error", "47"},
        {"matchText(\"abc\", \"b.\")", 119, "true", ""},
        {"matchText(\"abc\", \"x\")", 119, "false", ""},
        {"matchText(\"abc\", \"(\")", 119, "error", "301"},
        {"matchChunk(\"abc\", \"c\")", 118, "true", ""},
        {"replaceText(\"a-b-c\", \"-\", \"+\")", 179, "a+b+c", ""},
        {"replaceText(\"a\", \"(\", \"+\")", 179, "error", "501"},
        {"textEncode(\"\xC3\xA9\", \"UTF-8\")", 235, "0xC3A9", ""},
        {"textEncode(\"x\", \"nope\")", 235, "error", "836"},
        {"textDecode(\"hi\", \"UTF-8\")", 234, "hi", ""},
        {"normalizeText(\"abc\", \"nfc\")", 273, "abc", ""},
        {"normalizeText(\"abc\", \"x\")", 273, "error", "838"},
        {"codepointProperty(\"ab\", \"x\")", 274, "error", "840"},
        {"uniEncode(\"A\")", 248, "0x4100", ""},
        {"uniDecode(uniEncode(\"hi\"))", 247, "hi", ""},
        {"baseConvert(255, 10, 16)", 12, "FF", ""},
        {"baseConvert(\"-ff\", 16, 2)", 12, "-11111111", ""},
        // The destination base is evaluated first, then the source base, then
        // the text; the operation checks the source base first.
        {"baseConvert(\"zz\", \"q\", \"x\")", 12, "error", "39"},
        {"baseConvert(\"zz\", \"q\", 2)", 12, "error", "41"},
        {"baseConvert(1, 1, 40)", 12, "error", "41"},
        {"baseConvert(1, 10, 40)", 12, "error", "39"},
        {"baseConvert(\"1g\", 16, 10)", 12, "error", "42"},
        {"round(2.5)", 181, "3", ""},
        {"round(-2.5)", 181, "-3", ""},
        {"the round of 2.4", 181, "2", ""},
        {"round(1.005, 2)", 181, "1.01", ""},
        {"round(1251, -2)", 181, "1300", ""},
        {"statRound(2.5)", 215, "2", ""},
        {"statRound(3.5)", 215, "4", ""},
        {"statRound(-2.5)", 215, "-2", ""},
        {"statRound(0.125, 2)", 215, "0.13", ""},
        {"annuity(0, 12)", 5, "12", ""},
        {"annuity(-1, 1)", 5, "error", "153"},
        {"compound(0.1, 2)", 44, "1.21", ""},
        {"compound(-1, -1)", 44, "error", "153"},
        {"atan2(1, 1)", 9, "0.785398", ""},
        {"atan2(\"y\", 1)", 9, "error", "31"},
        {"round(2.675, 2)", 181, "2.68", ""},
        // Inside format and matchText a backslash keeps a quote in the
        // literal.
        {"format(\"a\\\"b\")", 78, "a\"b", ""},
        {"matchText(\"x\\\"y\", \"\\\"y\")", 119, "true", ""},
        {"messageDigest(\"abc\", \"MD5\")", 267, "0x900150983CD24FB0D6963F7D28E17F72", ""},
        {"messageDigest(\"abc\", \"none\")", 267, "error", ""},
        // Both operands fail: the code tells which was evaluated first.
        {"messageDigest(1 / 0, 1 / 0)", 267, "error", "153 901"},
        {"uniDecode(1 / 0, 1 / 0)", 247, "error", "153 608"},
        {"textDecode(1 / 0, 1 / 0)", 234, "error", "153 832"},
        {"replaceText(1 / 0, 1 / 0, 1 / 0)", 179, "error", "153 502"},
        {"matchText(1 / 0, 1 / 0)", 119, "error", "153 380 300"},
        {"arrayEncode(1 / 0, 1 / 0)", 263, "error", "153 669"},
        {"vectorDotProduct(1 / 0, 1 / 0)", 275, "error", "153 889"},
        {"annuity(1 / 0, 1 / 0)", 5, "error", "153 19"},
    };
    for (const auto &t_case : t_cases)
    {
        std::unique_ptr<TQExpression> t_node = Parse(t_case.text);
        ASSERT_NE(t_node, nullptr) << t_case.text << ": " << Codes(TQParseErrors);
        std::unique_ptr<TQExpression> t_made(TQFunctionCreate(t_case.id));
        ASSERT_NE(t_made, nullptr) << t_case.id;
        // Compares classes and not ids, so it can't tell apart two ids whose functions share a
        // class, as the offset functions do.
        EXPECT_EQ(std::type_index(typeid(*t_node)), std::type_index(typeid(*t_made))) << t_case.text;
        EXPECT_EQ(Eval(*t_node, nullptr, true), t_case.value) << t_case.text;
        EXPECT_EQ(Codes(TQExecErrors), t_case.exec_codes) << t_case.text;
        TQExecErrors->clear();
    }
    EXPECT_EQ(Codes(TQParseErrors), "");

    // The offsets share one class, told apart by the chunk type.
    std::unique_ptr<TQExpression> t_words(TQFunctionCreate(259));
    // The cast pointer only looks at the node; t_words still owns it.
    auto *t_offset = dynamic_cast<TQChunkOffsetFunction *>(t_words.get());
    ASSERT_NE(t_offset, nullptr);
    // The class comparison above would accept any of the offset functions for 259, so the chunk
    // type is checked as well.
    EXPECT_EQ(t_offset->getChunkType(), 65u);
}

// Each class's own code, after the form's, when its operands are missing.
TEST_F(Functions, OwnClassesParseCodes)
{
    const struct
    {
        const char *text;
        // Codes only, without the positions that ParseCodes checks. Too many operands give the
        // same code as too few: "offset("a")" and "offset(1, 2, 3, 4)" both record 258. In "the
        // annuity of 1" the form itself records 124 before the class adds its 10.
        const char *codes;
    } t_cases[] = {
        {"format()", "140 110"},
        {"binaryEncode()", "29 110"},
        {"binaryDecode()", "28 110"},
        {"matchText(\"a\")", "237 110"},
        {"offset(\"a\")", "258 110"},
        {"offset(1, 2, 3, 4)", "258 110"},
        {"replaceText(\"a\", \"b\")", "342 110"},
        {"baseConvert(1, 10)", "27 110"},
        {"textEncode()", "543 110"},
        {"textDecode()", "542 110"},
        {"normalizeText(\"a\")", "544 110"},
        {"codepointProperty(\"a\")", "545 110"},
        {"uniEncode()", "432 110"},
        {"round()", "354 110"},
        {"statRound(1, 2, 3)", "354 110"},
        {"the annuity of 1", "124 10 110"},
        {"atan2(1)", "22 110"},
        {"compound(1)", "55 110"},
        {"matrixMultiply(1)", "238 110"},
        {"vectorDotProduct(1)", "572 110"},
        {"messageDigest(\"abc\")", "578 110"},
    };
    for (const auto &t_case : t_cases)
    {
        EXPECT_EQ(Parse(t_case.text), nullptr) << t_case.text;
        EXPECT_EQ(Codes(TQParseErrors), t_case.codes) << t_case.text;
        // Every case here fails and leaves codes behind, which would otherwise be counted in the
        // next comparison.
        TQParseErrors->clear();
    }
}

}  // namespace
