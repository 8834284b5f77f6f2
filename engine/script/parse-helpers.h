// The small steps every statement, function and operator parser takes on the
// lexer. Each answers whether the step was taken; the Fail form records the
// parse error and answers 0, the result of a failed parse.
#pragma once

#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"

#include <cstdint>

class TQExpression;

// Reads the keyword of the table when it comes next; nothing is read when
// it does not.
inline bool Skip(TQScriptLexer &lexer, uint32_t table, TQTokenType type, uint16_t id)
{
    return lexer.skipKeyword(table, type, id) == kTQLexToken;
}

// Reads the next token when it is the word.
inline bool SkipWord(TQScriptLexer &lexer, const char *word)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    if (lexer.tokenEquals(word))
        return true;
    lexer.backup();
    return false;
}

// Whether the current token is "else" of the command table.
inline bool IsElse(TQScriptLexer &lexer)
{
    const TQKeywordEntry *t_entry;
    return lexer.lookup(kTQTableCommands, t_entry) == kTQLexToken && t_entry->token_type == kTQTokenElse;
}

// A whole expression, commas allowed; a single factor.
inline bool Expression(TQScriptLexer &lexer, TQExpression *&r_expression)
{
    return lexer.parseExpression(false, true, r_expression) == 1;
}
inline bool Factor(TQScriptLexer &lexer, TQExpression *&r_expression)
{
    return lexer.parseExpression(true, false, r_expression) == 1;
}

inline uint32_t Fail(TQScriptLexer &lexer, uint16_t code)
{
    lexer.recordParseError(code);
    return 0;
}
