#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/foundation.h"
#include "foundation/string-encoding.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using scripttest::Utf8;

// A string that the test releases when it ends.
class Text
{
public:
    explicit Text(const std::u16string &text)
    {
        EXPECT_TRUE(TQStringCreateWithChars(text.data(), uindex_t(text.size()), m_string));
    }
    ~Text() { TQValueRelease(m_string); }
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    operator TQStringRef() const { return m_string; }

private:
    TQStringRef m_string = nullptr;
};

// Every token as "type:text", "|" for a line end or ";", "!" for a bad token.
std::string Lex(const std::u16string &source)
{
    Text t_text(source);
    TQScriptLexer t_lexer;
    EXPECT_TRUE(t_lexer.initWithString(t_text));
    std::string t_out;
    for (;;)
    {
        TQSymbolType t_type;
        TQLexResult t_result = t_lexer.next(t_type);
        if (t_result == kTQLexEndOfScript)
            break;
        if (!t_out.empty())
            t_out += ' ';
        if (t_result == kTQLexBad)
        {
            t_out += '!';
            break;
        }
        if (t_result == kTQLexEndOfLine)
        {
            t_out += '|';
            if (t_lexer.skipEol() == kTQLexEndOfScript)
                break;
            continue;
        }
        t_out += std::to_string(t_type) + ":" + Utf8(t_lexer.getTokenString());
    }
    t_lexer.finalize();
    return t_out;
}

struct LexCase
{
    std::u16string source;
    std::string tokens;
};

TEST(ScriptLexer, Tokens)
{
    const LexCase t_cases[] = {
        // Minus, and "--" as a comment.
        {u"x-1", "15:x 7:- 8:1"},
        {u"x--1", "15:x"},
        {u"x - -1", "15:x 7:- 7:- 8:1"},
        // Runs of operator characters are one token.
        {u"a<>b", "15:a 6:<> 15:b"},
        {u"a=-b", "15:a 6:= 7:- 15:b"},
        {u"a=+b", "15:a 6:=+ 15:b"},
        {u"a\u2260b", "15:a 6:\u2260 15:b"},
        // Numbers take hex letters, "x" and a signed exponent.
        {u".5 5. 1e+5 1e 0X1f 1.2.3", "8:.5 8:5. 8:1e+5 8:1e 8:0X1f 8:1.2.3"},
        {u"12xyz 12abc 3e-", "8:12x 15:yz 8:12abc 8:3e-"},
        // Identifiers hold digits, "." and "?"; "$#" stands alone.
        {u"$# $#x $x a.b x? ? a1", "15:$# 15:$# 15:x 15:$x 15:a.b 15:x? 15:? 15:a1"},
        {u"_a @b 'c `d", "15:_a 15:@b 15:'c 15:`d"},
        {u"\u03BBx \u00E9t\u00E9", "15:\u03BBx 15:\u00E9t\u00E9"},
        // Characters of class 0 that cannot start an identifier stand alone.
        {u"\u00D7\u00D7", "0:\u00D7 0:\u00D7"},
        // Quoted literals exclude their quotes; "" is empty.
        {u"put \"a b\" \"\"x", "15:put 17:a b 17: 15:x"},
        {u"\"#not -- a comment\"", "17:#not -- a comment"},
        // Brackets and punctuation.
        {u"(a,b)[c]{d}", "9:( 15:a 13:, 15:b 10:) 11:[ 15:c 12:] 18:{ 15:d 19:}"},
        // Separators: tab, space, no-break space.
        {u"a\tb\u00A0c d", "15:a 15:b 15:c 15:d"},
        // Comments run to the line end, which is then reported.
        {u"a # c\nb", "15:a | 15:b"},
        {u"a // c\nb", "15:a | 15:b"},
        {u"a -- c\r\nb", "15:a | 15:b"},
        {u"a / b", "15:a 6:/ 15:b"},
        // Block comments may span lines; "/*/" is a whole comment.
        {u"a /* x\n y */ b", "15:a 15:b"},
        {u"a/*/b", "15:a 15:b"},
        {u"a /* open", "15:a !"},
        // A continuation joins the next line to this one.
        {u"put 1 \\ ignored\n+ 2", "15:put 8:1 6:+ 8:2"},
        {u"put 1 \u00AC\r\n+ 2", "15:put 8:1 6:+ 8:2"},
        {u"put \\", "15:put"},
        // Line ends and ";" end a statement; skipEol passes quoted ";".
        {u"a;b\rc", "15:a | 15:b | 15:c"},
        {u"a \"x;y\" b;c", "15:a 17:x;y 15:b | 15:c"},
        // A literal cannot hold a line end nor run to the end.
        {u"put \"abc\ndef\"", "15:put !"},
        {u"put \"abc", "15:put !"},
        {u"", ""},
        {u"  \t ", ""},
    };
    for (const LexCase &t_case : t_cases)
        EXPECT_EQ(Lex(t_case.source), t_case.tokens) << "source: " << Utf8(Text(t_case.source));
}

// Every token of a script (line 1, column 1) as "type:text@line:column",
// the column as it stands after the token; "|" for a line end, "!" for a bad
// token with its line and column.
std::string LexPositions(const std::u16string &source)
{
    Text t_text(source);
    TQScriptLexer t_lexer;
    EXPECT_TRUE(t_lexer.initWithObject(nullptr, nullptr, t_text));
    std::string t_out;
    for (;;)
    {
        TQSymbolType t_type;
        TQLexResult t_result = t_lexer.next(t_type);
        if (t_result == kTQLexEndOfScript)
            break;
        if (!t_out.empty())
            t_out += ' ';
        std::string t_where = "@" + std::to_string(t_lexer.getLine()) + ":" + std::to_string(t_lexer.getColumn());
        if (t_result == kTQLexBad)
        {
            t_out += "!" + t_where;
            break;
        }
        if (t_result == kTQLexEndOfLine)
        {
            t_out += '|';
            if (t_lexer.skipEol() == kTQLexEndOfScript)
                break;
            continue;
        }
        t_out += std::to_string(t_type) + ":" + Utf8(t_lexer.getTokenString()) + t_where;
    }
    t_lexer.finalize();
    return t_out;
}

TEST(ScriptLexer, TokensWithLinesAndColumns)
{
    const LexCase t_cases[] = {
        {u"x--1", "15:x@1:2"},
        {u"a=+b", "15:a@1:2 6:=+@1:4 15:b@1:5"},
        {u"12xyz", "8:12x@1:4 15:yz@1:6"},
        {u"0X1f", "8:0X1f@1:5"},
        {u"$#x", "15:$#@1:3 15:x@1:4"},
        // A block comment counts its characters once while skipped and again
        // among the units the read consumed; a line end in it restarts at 1.
        {u"a/*/b", "15:a@1:2 15:b@1:9"},
        {u"a /* 1\r\n23 */ b", "15:a@1:2 15:b@2:20"},
        {u"a \\ skipped\nb", "15:a@1:2 15:b@2:13"},
        {u"\u00D7\u03BBx\u00A0y", "0:\u00D7@1:2 15:\u03BBx@1:4 15:y@1:6"},
        {u"a\nb", "15:a@1:2 | 15:b@2:2"},
        // A bad token leaves the column where the read began.
        {u"a /* open", "15:a@1:2 !@1:2"},
        {u"a \"open", "15:a@1:2 !@1:2"},
    };
    for (const LexCase &t_case : t_cases)
        EXPECT_EQ(LexPositions(t_case.source), t_case.tokens) << "source: " << Utf8(Text(t_case.source));
}

TEST(ScriptLexer, CharacterClasses)
{
    const struct
    {
        codepoint_t codepoint;
        uint32_t symbol_class;
    } t_cases[] = {
        {0x00, 2},  {0x01, 15}, {0x09, 4},   {0x0A, 3},   {0x0B, 15},   {0x0D, 3},    {0x20, 4},
        {'!', 6},   {'"', 17},  {'#', 5},    {'$', 15},   {'\'', 15},   {'-', 7},     {'.', 8},
        {'9', 8},   {';', 14},  {'?', 21},   {'@', 15},   {'\\', 16},   {'^', 6},     {'`', 15},
        {'{', 18},  {'|', 6},   {'}', 19},   {'~', 6},    {0x7F, 15},   {0x80, 0},    {0x9F, 0},
        {0xA0, 4},  {0xA1, 15}, {0xA4, 0},   {0xA8, 16},  {0xAC, 16},   {0xAD, 0},    {0xB2, 0},
        {0xBE, 0},  {0xD7, 0},  {0xDF, 15},  {0xFE, 0},   {0xFF, 15},   {0x130, 0},   {0x131, 15},
        {0x2C8, 0}, {0x2DD, 15}, {0x2260, 6}, {0x2261, 0}, {0x2265, 6}, {0xF8FF, 15}, {0xFB02, 15},
        {0xFB03, 0}, {0x1F600, 0},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TQScriptLexer::charClass(t_case.codepoint), t_case.symbol_class) << std::hex << t_case.codepoint;
    // The binary search relies on the order.
    for (uindex_t i = 1; i < kTQCharacterClassPairCount; i++)
        EXPECT_LT(kTQCharacterClassPairs[i - 1].codepoint, kTQCharacterClassPairs[i].codepoint);
}

TEST(ScriptLexer, IdentifierCharacters)
{
    EXPECT_TRUE(TQScriptLexer::isIdentifierChar('a', true));
    EXPECT_FALSE(TQScriptLexer::isIdentifierChar('1', true));
    EXPECT_TRUE(TQScriptLexer::isIdentifierChar('1', false));
    EXPECT_TRUE(TQScriptLexer::isIdentifierChar('.', false));
    EXPECT_FALSE(TQScriptLexer::isIdentifierChar('?', false));
    EXPECT_FALSE(TQScriptLexer::isIdentifierChar(0xD7, false));
    EXPECT_TRUE(TQScriptLexer::isIdentifierChar(0x4E2D, true));
    // A combining mark continues an identifier but cannot begin one.
    EXPECT_FALSE(TQScriptLexer::isIdentifierChar(0x0301, true));
    EXPECT_TRUE(TQScriptLexer::isIdentifierChar(0x0301, false));
}

TEST(ScriptLexer, SurrogatePairIsOneCharacter)
{
    // U+1D400 (mathematical bold A) begins an identifier as one code point of
    // two units; a lone high surrogate is a class-0 character.
    EXPECT_EQ(Lex(u"\U0001D400b c"), "15:\U0001D400b 15:c");
    std::u16string t_lone = u"a ";
    t_lone += char16_t(0xD800);
    t_lone += u"b";
    Text t_text(t_lone);
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(t_text));
    TQSymbolType t_type;
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(t_type, kTQSymbolOther);
    EXPECT_EQ(t_lexer.getTokenLength(), 1u);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(Utf8(t_lexer.getTokenString()), "b");
    t_lexer.finalize();
}

TEST(ScriptLexer, ColumnsAndBackup)
{
    Text t_text(u"put 12 into x");
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(t_text));
    EXPECT_EQ(t_lexer.getLine(), 0);
    EXPECT_EQ(t_lexer.getColumn(), 0);
    TQSymbolType t_type;
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(t_lexer.getColumn(), 3);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(t_type, kTQSymbolNumber);
    EXPECT_EQ(t_lexer.getColumn(), 6);
    EXPECT_EQ(t_lexer.getTokenOffset(), 4u);
    EXPECT_EQ(t_lexer.getTokenLength(), 2u);

    EXPECT_EQ(t_lexer.backup(), kTQLexToken);
    EXPECT_EQ(t_lexer.getColumn(), 4);
    EXPECT_EQ(t_lexer.getOffset(), 4u);
    EXPECT_EQ(t_lexer.getTokenLength(), 0u);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(t_type, kTQSymbolNumber);
    EXPECT_EQ(Utf8(t_lexer.getTokenString()), "12");
    EXPECT_EQ(t_lexer.getColumn(), 6);

    // Backing up twice without reading returns to the token before.
    t_lexer.backup();
    t_lexer.backup();
    EXPECT_EQ(t_lexer.getOffset(), 0u);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_TRUE(t_lexer.tokenEquals("PUT"));
    t_lexer.finalize();
}

TEST(ScriptLexer, LinesAdvancePastLineEndsCommentsAndContinuations)
{
    Text t_text(u"a\r\nb /* 1\n2\r\n3 */ c \\\n d\nef");
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(t_text));
    TQSymbolType t_type;
    const struct
    {
        const char *token;
        uint16_t line;
    } t_expected[] = {{"a", 0}, {"b", 1}, {"c", 3}, {"d", 4}, {"ef", 5}};
    for (const auto &t_token : t_expected)
    {
        ASSERT_EQ(t_lexer.nextSkippingEols(t_type), kTQLexToken);
        EXPECT_EQ(Utf8(t_lexer.getTokenString()), t_token.token);
        EXPECT_EQ(t_lexer.getLine(), t_token.line) << t_token.token;
    }
    // After a plain line end the column restarts at 1 and counts the token.
    EXPECT_EQ(t_lexer.getColumn(), 3);
    EXPECT_EQ(t_lexer.nextSkippingEols(t_type), kTQLexEndOfScript);
    t_lexer.finalize();
}

TEST(ScriptLexer, InitForms)
{
    // Script data with its terminator is read in place, and without one
    // from a terminated copy; both start at line 1, column 1.
    for (bool t_terminated : {true, false})
    {
        std::u16string t_units = u"on x";
        if (t_terminated)
            t_units += char16_t(0);
        TQDataRef t_data;
        ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_units.data()),
                                          uindex_t(t_units.size() * sizeof(char16_t)), t_data));
        TQScriptLexer t_lexer;
        ASSERT_TRUE(t_lexer.initWithData(nullptr, nullptr, t_data));
        TQValueRelease(t_data);
        EXPECT_EQ(t_lexer.getLength(), 4u);
        EXPECT_EQ(t_lexer.getLine(), 1);
        TQSymbolType t_type;
        ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
        ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
        EXPECT_TRUE(t_lexer.tokenEquals("x"));
        EXPECT_EQ(t_lexer.getColumn(), 5);
        EXPECT_EQ(t_lexer.next(t_type), kTQLexEndOfScript);
        t_lexer.finalize();
    }

    // An expression of a running handler takes the context's script.
    TQExecContext t_context;
    TQScriptLexer t_lexer;
    Text t_text(u"1");
    ASSERT_TRUE(t_lexer.initWithContext(t_context, t_text));
    EXPECT_EQ(t_lexer.getLine(), 0);
    EXPECT_EQ(t_lexer.getHandlerList(), t_context.handler_list);
    ASSERT_TRUE(t_lexer.initEmpty(t_context));
    TQSymbolType t_type;
    EXPECT_EQ(t_lexer.next(t_type), kTQLexEndOfScript);
    t_lexer.finalize();
}

TEST(ScriptLexer, CopyAndAssignSaveAndRestore)
{
    Text t_text(u"one two three");
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(t_text));
    TQSymbolType t_type;
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);

    TQScriptLexer t_saved;
    t_saved.copy(t_lexer);
    EXPECT_EQ(t_saved.getLastSymbolType(), kTQSymbolOther);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(Utf8(t_lexer.getTokenString()), "three");

    t_lexer.assign(t_saved);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(Utf8(t_lexer.getTokenString()), "two");
    // The copy reads on by itself.
    ASSERT_EQ(t_saved.next(t_type), kTQLexToken);
    EXPECT_EQ(Utf8(t_saved.getTokenString()), "two");
    t_saved.finalize();
    t_lexer.finalize();
}

class ScriptLexerErrors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQErrorListCreate(m_errors));
        TQParseErrors = m_errors;
    }
    void TearDown() override
    {
        TQParseErrors = nullptr;
        TQErrorLockCount = 0;
        TQErrorListDelete(m_errors);
    }

    // Reads to the first failure; the error text and where the lexer stopped.
    std::string Fail(const std::u16string &source, uindex_t &r_offset)
    {
        Text t_text(source);
        TQScriptLexer t_lexer;
        EXPECT_TRUE(t_lexer.initWithString(t_text));
        TQSymbolType t_type;
        TQLexResult t_result;
        while ((t_result = t_lexer.nextSkippingEols(t_type)) == kTQLexToken)
            ;
        EXPECT_EQ(t_result, kTQLexBad);
        r_offset = t_lexer.getOffset();
        t_lexer.finalize();
        TQStringRef t_errors;
        EXPECT_TRUE(m_errors->copyText(t_errors));
        std::string t_out = Utf8(t_errors);
        TQValueRelease(t_errors);
        return t_out;
    }

    TQErrorList *m_errors = nullptr;
};

TEST_F(ScriptLexerErrors, UnterminatedBlockCommentStopsAtItsStart)
{
    uindex_t t_offset;
    EXPECT_EQ(Fail(u"a\nb /* never closed\n", t_offset).substr(0, 6), "267,1,");
    EXPECT_EQ(t_offset, 4u);
}

TEST_F(ScriptLexerErrors, UnterminatedLiteralStopsAtTheLineEnd)
{
    uindex_t t_offset;
    EXPECT_EQ(Fail(u"put \"abc\nx", t_offset).substr(0, 6), "268,0,");
    EXPECT_EQ(t_offset, 8u);
}

TEST_F(ScriptLexerErrors, LockCountSilencesErrors)
{
    TQErrorLockCount = 1;
    uindex_t t_offset;
    EXPECT_EQ(Fail(u"\"abc", t_offset), "");
}

// The rest of a line is skipped as next() would read it: in escape mode an
// escaped quote does not end a literal, so a ";" after it is still quoted.
TEST(ScriptLexer, SkipEolFollowsTheEscapeMode)
{
    const struct
    {
        bool escapes;
        const char *after;
    } t_cases[] = {
        {false, "y"},
        {true, "c"},
    };
    for (const auto &t_case : t_cases)
    {
        Text t_text(u"a \"x\\\";y\" b;c");
        TQScriptLexer t_lexer;
        ASSERT_TRUE(t_lexer.initWithString(t_text));
        t_lexer.setKeepEscapes(t_case.escapes);
        TQSymbolType t_type;
        EXPECT_EQ(t_lexer.next(t_type), kTQLexToken);
        EXPECT_EQ(t_lexer.skipEol(), kTQLexToken);
        EXPECT_EQ(t_lexer.next(t_type), kTQLexToken);
        EXPECT_EQ(Utf8(t_lexer.getTokenString()), t_case.after) << t_case.escapes;
        t_lexer.finalize();
    }
}

TEST(ScriptLexer, SingleToken)
{
    const struct
    {
        std::u16string text;
        bool single;
    } t_cases[] = {
        {u"PATH", true},   {u"HOME", true},    {u"XDG_DATA_DIRS", true}, {u"a.b", true},
        {u"$#", true},     {u"1x", true},      {u"<=", true},            {u"a b", false},
        {u"", false},      {u"my-var", false}, {u" PATH", false},        {u"PATH ", false},
        {u"\"x\"", false}, {u"x;", false},     {u"#x", false},           {u"a\nb", false},
        {u"-", true},      {u"--", false},     {u"/* c */", false},      {u"12xyz", false},
    };
    for (const auto &t_case : t_cases)
    {
        Text t_text(t_case.text);
        EXPECT_EQ(TQScriptStringIsSingleToken(t_text), t_case.single) << Utf8(t_text);
    }
}

}  // namespace
