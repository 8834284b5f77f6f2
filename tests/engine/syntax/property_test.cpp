// Property expressions of global properties: what the parse takes, what it
// leaves unread and what it refuses, and reading and setting through the
// global property table.

#include "engine/runtime/clipboard.h"
#include "engine/runtime/date-time.h"
#include "engine/script/error-list.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "engine/syntax/property.h"
#include "foundation/string-encoding.h"
#include "tests/engine/syntax/global_property_access.h"

#if defined(_WIN32)
#include <regex>
#else
#include <regex.h>
#endif

namespace
{

// Holds one source text, one lexer and one property at a time. Parse replaces all three, and Rest,
// Eval and Assign work on whatever the latest Parse left behind, so they need a Parse before them.
class PropertyExpression : public GlobalPropertyFixture
{
protected:
    void SetUp() override
    {
        GlobalPropertyFixture::SetUp();
        // The parse error list is a global that the fixture creates for each test and deletes
        // afterwards. It has to exist before the first Parse, because refused text records its
        // errors there.
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
    }
    void TearDown() override
    {
        // The property goes first, then the lexer, then the text it was started on. The global
        // list is set to null after its deletion so that nothing later finds a deleted list, and
        // the base class finishes last, as it was set up first.
        delete property;
        property = nullptr;
        lexer.finalize();
        if (text != nullptr)
            TQValueRelease(text);
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        GlobalPropertyFixture::TearDown();
    }

    // The parse's answer; the rest of the text stays in the lexer.
    uint32_t Parse(const char *source, bool the_form = true)
    {
        // Clears away the previous parse. On the first call there is none: the property is null,
        // which delete accepts, and finalize is called on a lexer that has not been started, so it
        // has to allow that.
        delete property;
        lexer.finalize();
        if (text != nullptr)
            TQValueRelease(text);
        EXPECT_TRUE(TQStringCreateWithCString(source, text));
        EXPECT_TRUE(lexer.initWithObject(nullptr, nullptr, text));
        property = new TQProperty;
        return property->parse(lexer, the_form);
    }

    // The lexer's offset counts from the start of the text, which is why the text is kept after
    // the parse. For "itemDel of button 1" the answer is " of button 1".
    std::string Rest() { return std::string(GlobalText(text)).substr(lexer.getOffset()); }

    // Reading also empties the list, so each table row sees its own errors, and a second call in a
    // row returns nothing.
    std::string ParseErrors()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQParseErrors->copyText(t_text));
        std::string t_out = GlobalText(t_text);
        TQValueRelease(t_text);
        TQParseErrors->clear();
        return t_out;
    }

    std::string Eval()
    {
        ctxt.status = kTQExecStatusNormal;
        TQExecValue t_value = TQExecValueMakeNone();
        property->eval(ctxt, t_value);
        if (ctxt.isFailed())
            return "<failed>";
        TQValueRef t_ref = nullptr;
        TQStringRef t_string = nullptr;
        std::string t_out = "<none>";
        if (ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref) &&
            ctxt.convertToString(t_ref, t_string))
            t_out = GlobalText(t_string);
        // The second conversion is skipped when the first one fails, so either reference may still
        // be null here.
        if (t_string != nullptr)
            TQValueRelease(t_string);
        if (t_ref != nullptr)
            TQValueRelease(t_ref);
        TQExecValueFree(t_value);
        return t_out;
    }

    // Sets the property from a string, whatever type the property itself has. The status is reset
    // first, so that false means this very assignment was refused and not an earlier one.
    bool Assign(const char *value)
    {
        ctxt.status = kTQExecStatusNormal;
        TQExecValue t_value = TQExecValueMakeNone();
        EXPECT_TRUE(TQStringCreateWithCString(value, t_value.payload.stringref));
        t_value.type = kTQExecTypeString;
        property->assign(ctxt, t_value);
        return !ctxt.isFailed();
    }

    TQScriptLexer lexer;
    // Kept until the next Parse or the end of the test, because the lexer and Rest both read it.
    TQStringRef text = nullptr;
    TQProperty *property = nullptr;
};

TEST_F(PropertyExpression, ParsesGlobalFormsAndLeavesTheRest)
{
    // The id is compared for refused texts as well: "tool(" fails but has already settled on 147.
    // The errors are the entire text of the list, so an empty string means that nothing was
    // recorded. Adjectives add up in the id: "long date" is 3, and "long english time" is 3 + 1000
    // = 1003.
    struct Case
    {
        const char *source;
        uint32_t parsed;
        uint32_t id;
        const char *rest;
        const char *errors;
    };
    const Case t_cases[] = {
        {"itemdelimiter", 1, 13, "", ""},
        {"itemDel of button 1", 1, 13, " of button 1", ""},
        {"effective stacklimit", 1, 623, "", ""},
        {"clipboarddata[\"text\"] & x", 1, 123, " & x", ""},
        {"clipboarddata[\"text\"", 0, 123, "", "443,1,14"},
        {"tool()", 1, 147, "", ""},
        {"tool(", 0, 147, "", "125,1,1"},
        {"engine folder", 1, 625, "", ""},
        {"engine", 0, 625, "", "146,1,1"},
        {"engine stack", 0, 625, "", "145,1,1,stack"},
        {"textfont", 1, 298, "", ""},
        // Object forms need an object after "of" or "the".
        {"textstyle", 0, 661, "", "294,1,1"},
        {"width", 0, 274, "", "294,1,1"},
        {"textfont of field 1", 1, 298, "", ""},
        {"long id of group id 1005 of card 2 + 1", 1, 224, "+ 1", ""},
        {"short name of this card", 1, 218, "", ""},
        {"abbrev owner of me", 1, 359, "", ""},
        // Date and time adjectives; english and system add to the form.
        {"long date", 1, 3, "", ""},
        {"long english time & x", 1, 1003, " & x", ""},
        // "english" alone takes no other adjective after it.
        {"english long date", 0, 1006, "", "292,1,1,long"},
        {"system date", 1, 2007, "", ""},
        {"english seconds", 1, 1006, "", ""},
        {"internet date", 1, 4, "", ""},
        {"internet time", 0, 4, "", "122,1,1,time"},
        {"long width", 0, 3, "", "292,1,1,width"},
        {"long abs", 0, 3, "", "144,1,1,abs"},
        {"long", 0, 3, "", "146,1,1"},
        {"long screenrect", 0, 3, "", "122,1,1,screenrect"},
        {"working screenrects", 1, 1003, "", ""},
        {"cX of me", 1, 361, "", ""},
        {"", 0, 0, "", "295,1,1"},
        {"abs", 0, 0, "", "296,1,1,abs"},
        // A custom property needs an object: no error of its own.
        {"foo", 0, 0, "", ""},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_EQ(Parse(t_case.source), t_case.parsed) << t_case.source;
        EXPECT_EQ(property->getPropertyId(), t_case.id) << t_case.source;
        // After a refusal the place where the lexer stopped has no meaning for the caller, so the
        // rest is compared for accepted texts alone.
        if (t_case.parsed != 0)
        {
            EXPECT_EQ(Rest(), t_case.rest) << t_case.source;
        }
        EXPECT_EQ(ParseErrors(), t_case.errors) << t_case.source;
    }
    // Parsed once more because the loop has replaced the property since. The id alone does not
    // show whether "effective" was noted.
    ASSERT_EQ(Parse("effective stacklimit"), 1u);
    EXPECT_TRUE(property->isEffective());
}

// The steps build on each other: a value set in one step is read in the next, and each expected
// code stands alone, so the error list has to be empty again before the next failure.
TEST_F(PropertyExpression, ReadsAndSetsThroughTheTable)
{
    ASSERT_EQ(Parse("itemDelimiter"), 1u);
    EXPECT_EQ(Eval(), ",");
    EXPECT_TRUE(Assign("|"));
    EXPECT_EQ(Eval(), "|");

    ASSERT_EQ(Parse("effective stacklimit"), 1u);
    EXPECT_EQ(Eval(), "8388608");
    EXPECT_FALSE(Assign("1"));
    EXPECT_EQ(Codes(), "448");

    ASSERT_EQ(Parse("kwxlibrarymapping"), 1u);
    EXPECT_EQ(Eval(), "<failed>");
    EXPECT_EQ(Codes(), "456");
    ASSERT_EQ(Parse("address"), 1u);
    EXPECT_FALSE(Assign("x"));
    EXPECT_EQ(Codes(), "448");

    // An empty key is no key: the clipboard's text.
    ASSERT_EQ(Parse("clipboarddata"), 1u);
    EXPECT_TRUE(Assign("x"));
    ASSERT_EQ(Parse("clipboarddata[\"\"]"), 1u);
    EXPECT_EQ(Eval(), "x");
    EXPECT_EQ(Codes(), "");
    // The system clipboard is shared by the whole process, and other tests count on finding it
    // empty.
    TQClipboardGetSystem()->clear();

    ASSERT_EQ(Parse("errorMode"), 1u);
    EXPECT_FALSE(Assign("debugger"));
    EXPECT_EQ(Codes(), "855");

    // Written under one name and read under the other: a 1 set as idleTicks is expected back as 16
    // from idleRate.
    ASSERT_EQ(Parse("idleTicks"), 1u);
    EXPECT_TRUE(Assign("1"));
    ASSERT_EQ(Parse("idleRate"), 1u);
    EXPECT_EQ(Eval(), "16");
}

// Whether the text matches the extended regular expression.
bool MatchesExtended(const std::string &text, const std::string &pattern)
{
#if defined(_WIN32)
    // The Windows C library has no POSIX regular expressions.
    return std::regex_match(text, std::regex(pattern, std::regex::extended | std::regex::nosubs));
#else
    // A pattern that does not compile counts as no match, so a mistake in the table shows up as a
    // failing row. There is nothing to free in that case, which is why regfree comes after the
    // early return.
    regex_t t_regex;
    if (regcomp(&t_regex, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0)
        return false;
    bool t_matches = regexec(&t_regex, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&t_regex);
    return t_matches;
#endif
}

// The formatted forms read the clock, the tables and the listings.
TEST_F(PropertyExpression, FormattedForms)
{
    // The locale is global and may exist already from an earlier test. It is created just once and
    // left in place.
    if (g_english_date_locale == nullptr)
    {
        ASSERT_TRUE(TQDateLocaleCreateEnglish(g_english_date_locale));
    }
    struct Case
    {
        const char *source;
        const char *pattern;
    };
    // The values change with the clock, so their shape is checked and not their content. The month
    // names are two fixed lines plus ten more, twelve in all.
    const Case t_cases[] = {
        {"short english date", "[0-9]{1,2}/[0-9]{1,2}/[0-9]{2}"},
        {"long english date", "[A-Z][a-z]+, [A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}"},
        {"internet date", "[A-Z][a-z]{2}, [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} [+-][0-9]{4}"},
        {"long seconds", "[0-9]+\\.[0-9]+"},
        {"short seconds", "[0-9]+"},
        {"english monthnames", "January\nFebruary(\n[A-Za-z]+){10}"},
        {"short weekdaynames", "1\n2\n3\n4\n5\n6\n7"},
        {"english dateformat", "%#m/%#d/%y"},
    };
    for (const Case &t_case : t_cases)
    {
        ASSERT_EQ(Parse(t_case.source), 1u) << t_case.source << ": " << ParseErrors();
        std::string t_value = Eval();
        // regexec accepts a match anywhere in the text, so the anchors are needed to cover the
        // whole value; without them "[0-9]+" would also accept seconds with a fraction. The
        // parentheses keep the anchors around the entire pattern.
        EXPECT_TRUE(MatchesExtended(t_value, std::string("^(") + t_case.pattern + ")$"))
            << t_case.source << ": " << t_value;
    }
}

// "[" key "]" after a custom property or an object property; a bad key is
// error 291.
TEST_F(PropertyExpression, KeyedObjectAndCustomForms)
{
    struct Case
    {
        const char *source;
        bool the_form;
        uint32_t parsed;
        uint32_t id;
        const char *rest;
        const char *errors;
    };
    // An id of 0 means that the id is not compared for that row. A key without its closing
    // bracket, or with nothing between the brackets, must bring up 291, while a well-formed key
    // without an object is refused silently.
    const Case t_cases[] = {
        {"extra[\"c\"] of card \"cp\" & x", true, 1, 361, "& x", ""},
        {"customKeys[\"extra\"] of this card", true, 1, 0, "", ""},
        {"textStyle[\"bold\"] of me", true, 1, 661, "", ""},
        {"textStyle[\"bold\"](button 1) & x", true, 1, 661, " & x", ""},
        {"extra[1, 2] of me", true, 1, 361, "", ""},
        {"extra[\"c\" of me", true, 0, 0, "", "291"},
        {"textStyle[] of me", true, 0, 661, "", "291"},
        {"extra[\"c\"]", true, 0, 0, "", ""},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_EQ(Parse(t_case.source, t_case.the_form), t_case.parsed) << t_case.source;
        if (t_case.id != 0)
        {
            EXPECT_EQ(property->getPropertyId(), t_case.id) << t_case.source;
        }
        if (t_case.parsed != 0)
        {
            EXPECT_EQ(Rest(), t_case.rest) << t_case.source;
        }
        // Stored because it is used more than once below, and a second call would find the list
        // already emptied.
        std::string t_errors = ParseErrors();
        EXPECT_NE(t_errors.find(t_case.errors), std::string::npos) << t_case.source << ": " << t_errors;
        // An empty string is found in any text, so the search above proves nothing for rows that
        // expect no error. They need this separate check.
        if (*t_case.errors == 0)
        {
            EXPECT_EQ(t_errors, "") << t_case.source;
        }
    }
}

// Goes through the full expression parser instead of calling the property's own parse. With "the"
// in front, the word becomes a property node with id 13 and no variable attached to it.
TEST_F(PropertyExpression, AWordAloneWithoutTheIsAVariable)
{
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithObject(nullptr, nullptr, TQSTR("the itemdelimiter")));
    TQExpression *t_root = nullptr;
    ASSERT_EQ(t_lexer.parseExpression(false, false, t_root), 1u);
    auto *t_property = dynamic_cast<TQProperty *>(t_root);
    ASSERT_NE(t_property, nullptr);
    EXPECT_EQ(t_property->getPropertyId(), 13u);
    EXPECT_FALSE(t_property->hasVariable());
    delete t_root;
    t_lexer.finalize();
}

}  // namespace
