#include "engine/script/value-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/syntax/function.h"
#include "engine/syntax/functions-objects.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

namespace
{

// The codes of an error list's lines, space-separated.
std::string Codes(TQErrorList *list)
{
    return scripttest::ErrorCodes(list, " ");
}

using ObjectFunctions = scripttest::ExpressionTest;

// Each form parses to the class of its id; a null value skips the
// evaluation (listings need the platform's file system).
TEST_F(ObjectFunctions, ParseToTheirClassAndEvaluate)
{
    const struct
    {
        const char *text;
        uint16_t id;
        const char *value;
        const char *exec_codes;
    } t_cases[] = {
        // No stack is open: nothing exists, and asking never fails.
        {"exists(card 1)", 64, "false", ""},
        {"there is a card 1 or the exists of button \"x\"", 0, "false", ""},
        {"the existence of field 2", 64, "false", ""},
        {"owner(card 1)", 159, "error", nullptr},
        {"the owner of button 1", 159, "error", nullptr},
        {"the textHeightSum of field 1", 236, "error", nullptr},
        // Nothing is selected; the mouse is up; no display is known.
        {"the selectedText", 199, "", ""},
        {"selection()", 199, "", ""},
        {"hilitedText(field 1)", 199, "error", nullptr},
        {"the selectedChunk of field 1", 194, "error", nullptr},
        {"selectedLines()", 197, "", ""},
        {"the selectedLoc", 198, "", ""},
        {"the mouse", 132, "up", ""},
        {"mouse(\"x\")", 132, "error", "323"},
        {"the screenRects", 188, "", ""},
        {"screenRect()", 187, "0,0,0,0", ""},
        {"topStack(\"x\")", 242, "error", "598"},
        {"the files", 70, nullptr, ""},
        {"files()", 70, nullptr, ""},
        {"folders(\".\", \"DETAILED\")", 54, nullptr, ""},
        {"directories(\".\")", 54, nullptr, ""},
        {"files(\".\", \"xyz\")", 70, "error", "905"},
        {"the folders", 54, nullptr, ""},
        {"folders(\"\", \"xyz\")", 54, "error", "906"},
        {"value(\"1 + 2\")", 252, "3", ""},
        // The "the" form takes one factor: the join comes after.
        {"the value of \"2\" & \"*3\"", 0, "2*3", ""},
        {"the value of \"2*3\"", 252, "6", ""},
        {"value(\"\")", 252, "", ""},
        {"value(\"1\", card 1)", 252, "error", nullptr},
        // No resources here: empty (the result says "not supported"); an
        // empty id or name is refused first.
        {"setResource(\"f\", \"t\", \"\", \"n\", \"\", \"v\")", 203, "error", "509"},
        {"getResources(\"f\")", 87, "", ""},
        {"copyResource(\"a\", \"b\", \"t\", \"n\", 5)", 48, "", ""},
        {"keys(\"abc\")", 103, "", ""},
        {"the keys of 12", 103, "", ""},
        // Both boards are empty here.
        {"keys(the dragData)", 103, "", ""},
        {"the keys of the fullClipboardData", 103, "", ""},
        // Any other "the" starts the argument; in parentheses it is a whole
        // expression.
        {"keys(the itemDelimiter)", 103, "", ""},
        {"keys(\"a\" & \"b\")", 103, "", ""},
        {"the keys of the itemDelimiter & \"x\"", 0, "x", ""},
        {"within(card 1, \"1,1\")", 258, "error", nullptr},
        {"intersect(button 1, button 2)", 99, "error", nullptr},
        {"intersect(button 1, button 2, \"opaque\")", 99, "error", nullptr},
        // No media control interface here: its answer is the value.
        {"mciSendString(\"play\")", 122, "not supported", ""},
        {"hostNameToAddress(\"here\")", 97, nullptr, nullptr},
        {"the hostNameToAddress of \"here\"", 97, nullptr, nullptr},
        {"httpProxyForUrl(\"u\", \"h\")", 262, "", ""},
        {"httpProxyForUrl(\"u\", \"h\", \"script\")", 262, "", ""},
        {"controlAtLoc(\"x\")", 268, "error", "777"},
        // No window lies anywhere without a display; a bad point is an error.
        {"controlAtScreenLoc(\"1,2\")", 269, "", ""},
        {"controlAtScreenLoc(\"here\")", 269, "error", "777"},
        {"the fontNames", 75, "error", "214"},
        {"fontStyles(\"Sans\", 0)", 77, "error", "217"},
        {"setRegistry(\"k\", \"v\")", 202, "false", ""},
        {"setRegistry(\"k\", \"v\", \"string\")", 202, "false", ""},
        {"measureText(\"ab\", field 1)", 271, "error", nullptr},
        {"measureUnicodeText(\"ab\", field 1, \"bounds\")", 272, "error", nullptr},
        // No default stack here: no card, so no button.
        {"the selectedButton of family 1", 193, "", ""},
        {"the selectedButton of bg family 1", 193, "", ""},
        {"the selectedButton of card family \"x\"", 193, "error", "526"},
        {"the selectedButton of family 1 of card 1", 193, "error", nullptr},
        {"queryRegistry(\"k\")", 174, "", ""},
        {"queryRegistry(\"k\", \"literal\")", 174, "error", "677"},
        {"the backScripts", 11, "", ""},
        {"frontScripts()", 84, "", ""},
    };
    for (const auto &t_case : t_cases)
    {
        std::unique_ptr<TQExpression> t_node = Parse(t_case.text);
        ASSERT_NE(t_node, nullptr) << t_case.text << ": " << Codes(TQParseErrors);
        if (t_case.id != 0)
        {
            std::unique_ptr<TQExpression> t_made(TQFunctionCreate(t_case.id));
            ASSERT_NE(t_made, nullptr) << t_case.id;
            EXPECT_EQ(std::type_index(typeid(*t_node)), std::type_index(typeid(*t_made))) << t_case.text;
        }
        if (t_case.value == nullptr)
            continue;
        EXPECT_EQ(Eval(*t_node), t_case.value) << t_case.text;
        if (t_case.exec_codes != nullptr)
        {
            EXPECT_EQ(Codes(TQExecErrors), t_case.exec_codes) << t_case.text;
        }
        TQExecErrors->clear();
    }
    EXPECT_EQ(Codes(TQParseErrors), "");
}

// What a missing or malformed operand records, the expression parser's 110
// last.
TEST_F(ObjectFunctions, ParseCodes)
{
    const struct
    {
        const char *text;
        const char *codes;
    } t_cases[] = {
        {"exists", "124 110"},
        {"the owner", "124 110"},
        {"owner()", "114 36 142 110"},
        {"exists(card 1", "125 110"},
        {"the exists of +", "114 36 142 110"},
        {"files(1, 2, 3)", "575 110"},
        {"folders(1, 2, 3)", "576 110"},
        {"topStack(1, 2)", "421 110"},
        {"mouse(1, 2)", "246 110"},
        {"backScripts(1)", "141 110"},
        {"value", "124 110"},
        {"the value", "123 440 110"},
        {"value(1 2)", "125 110"},
        {"getResource(1)", "350 110"},
        {"queryRegistry()", "303 110"},
        {"measureText(\"ab\")", "531 110"},
        {"measureText(\"ab\", field 1, \"x\"", "125 110"},
        {"the selectedButton", "123 110"},
        {"the selectedButton of card 1", "367 110"},
        {"setRegistry(1)", "376 110"},
        {"controlAtLoc()", "522 110"},
        {"the controlAtLoc", "123 522 110"},
        {"fontNames(1, 2)", "137 110"},
        {"fontStyles(1)", "139 110"},
        {"keys", "123 110"},
        {"the keys", "123 110"},
        {"keys(the x)", "117 209 110"},
        {"keys(the)", "114 209 110"},
        {"within(card 1)", "452 110"},
        {"within(card 1, 2", "125 110"},
        {"intersect(card 1)", "202 110"},
        {"intersect(card 1, card 2", "125 110"},
        {"mciSendString()", "240 110"},
        {"hostNameToAddress()", "183 110"},
        {"httpProxyForUrl(1)", "9 110"},
        {"setResource(1, 2, 3, 4, 5)", "350 110"},
    };
    for (const auto &t_case : t_cases)
    {
        EXPECT_EQ(Parse(t_case.text), nullptr) << t_case.text;
        EXPECT_EQ(Codes(TQParseErrors), t_case.codes) << t_case.text;
        TQParseErrors->clear();
    }
}

// On a stack built in code: what exists, and whose an object is.
class ObjectFunctionsOnAStack : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        TQCard *t_card = NewCard(stack, "c1");
        ASSERT_TRUE(stack->setCurrentCard(t_card, false, false));
        HiliteControl *t_button = Place(new HiliteControl, t_card, "b1");
        t_button->setName(TQNAME("Go"));
    }
    void TearDown() override
    {
        CardFixture::TearDown();
    }

    std::string Evaluate(const std::string &text)
    {
        std::unique_ptr<TQExpression> t_node = scripttest::ParseExpression(text);
        if (t_node == nullptr)
            return "parse error";
        return scripttest::EvalText(*t_node);
    }
};

TEST_F(ObjectFunctionsOnAStack, ExistsAndOwner)
{
    const struct
    {
        const char *text;
        const char *value;
    } t_cases[] = {
        {"exists(card 1)", "true"},
        {"the exists of button \"Go\"", "true"},
        {"exists(card 2)", "false"},
        {"exists(button 2)", "false"},
        {"the owner of button \"Go\"", "card id 1002"},
        {"owner(card 1)", "stack \"Main\""},
        {"owner(card 2)", "error"},
        // The root holding a main stack is no owner.
        {"the owner of this stack", ""},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Evaluate(t_case.text), t_case.value) << t_case.text << ": " << ErrorText();
}

}  // namespace
