// The statement, function and property id tables against the keyword tables
// that use their names.
#include "engine/script/keyword-tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{

// A second row for one id makes a duplicate case here, so a table that names
// an id twice does not compile.
constexpr bool StatementIdListed(uint32_t statement_id)
{
    switch (statement_id)
    {
#define TQ_STATEMENT(id, name) case id:
#define TQ_STATEMENT_PLAIN(id) case id:
#include "engine/script/statement-ids.def"
        return true;
    default:
        return false;
    }
}

constexpr bool FunctionIdListed(uint32_t function_id)
{
    switch (function_id)
    {
#define TQ_FUNCTION(id, name) case id:
#define TQ_FUNCTION_UNSPELLED(id) case id:
#include "engine/script/function-ids.def"
        return true;
    default:
        return false;
    }
}

// Property ids are unique already: the group lookup has a case per row.

struct Row
{
    uint16_t id;
    // Empty for the ids no word gives.
    std::string name;
};

const std::vector<Row> kStatementRows = {
#define TQ_STATEMENT(id, name) {id, #name},
#define TQ_STATEMENT_UNSPELLED(id, name) {id, ""},
#define TQ_STATEMENT_PLAIN(id) {id, ""},
#include "engine/script/statement-ids.def"
};

const std::vector<Row> kFunctionRows = {
#define TQ_FUNCTION(id, name) {id, #name},
#define TQ_FUNCTION_UNSPELLED(id) {id, ""},
#include "engine/script/function-ids.def"
};

const std::vector<Row> kPropertyRows = {
#define TQ_PROPERTY(id, name, group) {id, #name},
#define TQ_PROPERTY_UNSPELLED(id, name, group) {id, ""},
#include "engine/script/property-ids.def"
};

// The letters of a word or name, lower case: "_internal" is "internal".
std::string Letters(const std::string &text)
{
    std::string t_letters;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            t_letters += char(std::tolower(static_cast<unsigned char>(c)));
    return t_letters;
}

// Every named row has a word of the token type whose letters are its name's
// (a wrong id on a row fails here), the unspelled ones have no word, and
// every word's id has a named row.
void CheckAgainstKeywords(const char *what, const std::vector<Row> &rows, uint32_t table, TQTokenType type,
                          const std::vector<uint16_t> &named_otherwise)
{
    const TQKeywordEntry *t_entries = kTQKeywordTables[table];
    uint32_t t_count = kTQKeywordTableCounts[table];
    for (const Row &t_row : rows)
    {
        bool t_spelled = false;
        bool t_by_name = false;
        for (uint32_t i = 0; i < t_count; i++)
            if (t_entries[i].token_type == type && t_entries[i].id == t_row.id)
            {
                t_spelled = true;
                t_by_name = t_by_name || Letters(t_entries[i].name) == Letters(t_row.name);
            }
        EXPECT_EQ(t_spelled, !t_row.name.empty()) << what << " " << t_row.id;
        bool t_otherwise = false;
        for (uint16_t t_id : named_otherwise)
            t_otherwise = t_otherwise || t_id == t_row.id;
        if (t_spelled && !t_otherwise)
        {
            EXPECT_TRUE(t_by_name) << what << " " << t_row.id << " " << t_row.name << " is no word of its id";
        }
    }
    for (uint32_t i = 0; i < t_count; i++)
    {
        if (t_entries[i].token_type != type)
            continue;
        bool t_named = false;
        for (const Row &t_row : rows)
            t_named = t_named || (t_row.id == t_entries[i].id && !t_row.name.empty());
        EXPECT_TRUE(t_named) << what << " word " << t_entries[i].name;
    }
}

TEST(IdTables, EveryRowAgreesWithTheKeywordTables)
{
    // 106 stands for the handler words; "tqencrypt" is the encrypt function.
    CheckAgainstKeywords("statement", kStatementRows, kTQTableCommands, kTQTokenCommand, {kTQStatementHandlerWord});
    CheckAgainstKeywords("function", kFunctionRows, kTQTableFactor, kTQTokenFunction, {kTQFunctionEncrypt});
    CheckAgainstKeywords("property", kPropertyRows, kTQTableFactor, kTQTokenProperty, {});
}

bool HasWord(uint32_t table, TQTokenType type, uint32_t id)
{
    for (uint32_t i = 0; i < kTQKeywordTableCounts[table]; i++)
        if (kTQKeywordTables[table][i].token_type == type && kTQKeywordTables[table][i].id == id)
            return true;
    return false;
}

// What the factories ask of the tables: whether a keyword gives a statement
// id, and which function ids have no word.
TEST(IdTables, FactoryQueriesFollowTheKeywords)
{
    for (uint32_t t_id = 0; t_id <= uint32_t(kTQStatementIdLast) + 2; t_id++)
        EXPECT_EQ(TQStatementIdHasKeyword(t_id), HasWord(kTQTableCommands, kTQTokenCommand, t_id)) << t_id;
    for (uint32_t t_id = 0; t_id <= uint32_t(kTQFunctionIdLast) + 2; t_id++)
        EXPECT_EQ(TQFunctionIdIsUnspelled(t_id), FunctionIdListed(t_id) && !HasWord(kTQTableFactor, kTQTokenFunction, t_id))
            << t_id;
}

}  // namespace
