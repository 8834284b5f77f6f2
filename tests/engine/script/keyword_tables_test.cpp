#include "engine/runtime/globals.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// A lexer over one text, its first token read.
class OneToken
{
public:
    explicit OneToken(const std::u16string &text)
    {
        EXPECT_TRUE(TQStringCreateWithChars(text.data(), uindex_t(text.size()), m_text));
        EXPECT_TRUE(m_lexer.initWithString(m_text));
        TQSymbolType t_type;
        m_read = m_lexer.next(t_type);
    }
    ~OneToken()
    {
        m_lexer.finalize();
        TQValueRelease(m_text);
    }
    OneToken(const OneToken &) = delete;
    OneToken &operator=(const OneToken &) = delete;

    TQScriptLexer &lexer() { return m_lexer; }
    // "type:id" of the word in the table, or "none".
    std::string find(uint32_t table)
    {
        const TQKeywordEntry *t_entry;
        if (m_lexer.lookup(table, t_entry) != kTQLexToken)
            return "none";
        return std::to_string(t_entry->token_type) + ":" + std::to_string(t_entry->id);
    }

private:
    TQStringRef m_text = nullptr;
    TQScriptLexer m_lexer;
    TQLexResult m_read = kTQLexBad;
};

TEST(KeywordTables, EveryEntryIsFoundWhereItStands)
{
    for (uint32_t t_table = 0; t_table < kTQKeywordTableCount; t_table++)
    {
        const TQKeywordEntry *t_entries = kTQKeywordTables[t_table];
        for (uint32_t i = 0; i < kTQKeywordTableCounts[t_table]; i++)
        {
            const char *t_name = t_entries[i].name;
            int32_t t_found = TQKeywordSearch(t_entries, kTQKeywordTableCounts[t_table],
                                              reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)));
            EXPECT_EQ(t_found, int32_t(i)) << "table " << t_table << ": " << t_name;
        }
    }
    for (uint32_t i = 0; i < kTQBuiltinConstantCount; i++)
    {
        const char *t_name = kTQBuiltinConstants[i].name;
        EXPECT_EQ(TQBuiltinConstantSearch(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name))),
                  int32_t(i))
            << t_name;
    }
}

TEST(KeywordTables, LexerLookups)
{
    const struct
    {
        std::u16string text;
        uint32_t table;
        const char *found;
    } t_cases[] = {
        {u"the", kTQTableFactor, "12:0"},
        {u"THE", kTQTableFactor, "12:0"},
        {u"The", kTQTableFactor, "12:0"},
        // Longer than every word it begins.
        {u"thes", kTQTableFactor, "none"},
        {u"th", kTQTableFactor, "none"},
        {u"cursormovement", kTQTableFactor, "22:644"},
        {u"CURSORMOVEMENT", kTQTableFactor, "22:644"},
        {u"len", kTQTableFactor, "15:105"},
        {u"length", kTQTableFactor, "15:105"},
        {u"hilite", kTQTableFactor, "22:470"},
        {u"highlighted", kTQTableFactor, "22:470"},
        {u"<>", kTQTableFactor, "18:19"},
        {u"=+", kTQTableFactor, "none"},
        {u"(", kTQTableFactor, "20:1"},
        {u"-", kTQTableFactor, "19:11"},
        {u"url", kTQTableFactor, "13:30"},
        // One word, a meaning per table.
        {u"cards", kTQTableFactor, "28:46"},
        {u"cards", kTQTableMark, "0:3"},
        {u"cards", kTQTableShow, "0:5"},
        {u"cards", kTQTableSort, "0:6"},
        {u"on", kTQTableHandlers, "3:1"},
        {u"on", kTQTableFactor, "24:9"},
        {u"put", kTQTableCommands, "4:85"},
        {u"end", kTQTableCommands, "10:0"},
        // Latin-1 signs of the native set; the Unicode ones have no native form.
        {u"\u00AD", kTQTableFactor, "18:19"},
        {u"\u00B2", kTQTableFactor, "18:15"},
        {u"\u00B3", kTQTableFactor, "18:16"},
        {u"\u2260", kTQTableFactor, "none"},
        {u"\u2264", kTQTableFactor, "none"},
        // A quoted literal never matches, whatever it holds.
        {u"\"the\"", kTQTableFactor, "none"},
        {u"\"\"", kTQTableFactor, "none"},
        {u"the", kTQKeywordTableCount, "none"},
    };
    for (const auto &t_case : t_cases)
    {
        OneToken t_token(t_case.text);
        EXPECT_EQ(t_token.find(t_case.table), t_case.found)
            << "table " << t_case.table << " token " << std::string(t_case.text.begin(), t_case.text.end());
    }
}

TEST(KeywordTables, CompareOrdersPrefixesByTheNextByte)
{
    const char_t t_ab[] = {'a', 'b'};
    EXPECT_EQ(TQKeywordCompare("ab", t_ab, 2), 0);
    EXPECT_EQ(TQKeywordCompare("AB", t_ab, 2), 0);
    EXPECT_GT(TQKeywordCompare("abc", t_ab, 2), 0);
    EXPECT_LT(TQKeywordCompare("ab\xB2", t_ab, 2), 0);
    EXPECT_LT(TQKeywordCompare("a", t_ab, 2), 0);
    EXPECT_LT(TQKeywordCompare("aa", t_ab, 2), 0);
    EXPECT_GT(TQKeywordCompare("\xAD", t_ab, 1), 0);
}

TEST(KeywordTables, Counts)
{
    const uint16_t t_counts[kTQKeywordTableCount] = {6,  7,  25, 148, 14, 13, 7,  30, 1232, 7,  6,  9,
                                                    13, 2,  11, 6,   11, 2,  13, 15, 7,    8,  15, 22,
                                                    15, 2,  10, 50,  5,  32, 48, 14, 45,   9};
    uint32_t t_by_type[32] = {};
    for (uint32_t t_table = 0; t_table < kTQKeywordTableCount; t_table++)
        EXPECT_EQ(kTQKeywordTableCounts[t_table], t_counts[t_table]) << t_table;
    for (uint32_t i = 0; i < kTQKeywordTableCounts[kTQTableFactor]; i++)
        t_by_type[kTQKeywordTables[kTQTableFactor][i].token_type] += 1;
    EXPECT_EQ(t_by_type[kTQTokenFunction], 321u);
    EXPECT_EQ(t_by_type[kTQTokenProperty], 744u);
    EXPECT_EQ(t_by_type[kTQTokenChunk], 73u);
    EXPECT_EQ(t_by_type[kTQTokenPlural], 43u);
}

TEST(KeywordTables, ConstantLiterals)
{
    const struct
    {
        std::u16string text;
        bool literal;
    } t_cases[] = {
        {u"true", true},   {u"TRUE", false}, {u"false", true}, {u"infinity", true}, {u"up", true},
        {u"done", true},   {u"Up", false},   {u"cr", false},   {u"empty", false},   {u"pi", false},
        {u"\"true\"", false}, {u"truest", false},
    };
    for (const auto &t_case : t_cases)
    {
        OneToken t_token(t_case.text);
        EXPECT_EQ(t_token.lexer().isConstantLiteral(), t_case.literal)
            << std::string(t_case.text.begin(), t_case.text.end());
    }
}

TEST(KeywordTables, SkipKeyword)
{
    TQStringRef t_text;
    ASSERT_TRUE(TQStringCreateWithCString("of x ( y", t_text));
    TQScriptLexer t_lexer;
    ASSERT_TRUE(t_lexer.initWithString(t_text));
    EXPECT_EQ(t_lexer.skipKeyword(kTQTableFactor, kTQTokenIn, 0), kTQLexNoMatch);
    EXPECT_EQ(t_lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 9), kTQLexNoMatch);
    EXPECT_EQ(t_lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 8), kTQLexToken);
    EXPECT_EQ(t_lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0), kTQLexNoMatch);
    TQSymbolType t_type;
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_TRUE(t_lexer.tokenEquals("x"));
    EXPECT_EQ(t_lexer.skipKeyword(kTQTableFactor, kTQTokenLeftParen, 0), kTQLexToken);
    ASSERT_EQ(t_lexer.next(t_type), kTQLexToken);
    EXPECT_EQ(t_lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0), kTQLexEndOfScript);
    t_lexer.finalize();
    TQValueRelease(t_text);
}

TEST(KeywordTables, TheFormPropertyName)
{
    TQNameRef t_name = nullptr;
    EXPECT_FALSE(TQTheFormPropertyName(274, t_name));
    ASSERT_TRUE(TQTheFormPropertyName(kTQPropertyTheUrl, t_name));
    EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(t_name), "url", kTQStringCompareExact));
}

}  // namespace
