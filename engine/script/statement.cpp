/*
 * Supplies the fallback behaviour of a statement and the parsing steps that commands share. A
 * statement notes its position when parsed, counts as one, and is chained through next into a list
 * that is freed in one sweep. The helpers read tokens from the lexer, record a parse error there
 * and return false on failure. An "else" that ends a parameter or modifier-key list is put back
 * for the caller to read.
 */
#include "engine/script/statement.h"

#include "engine/script/expression.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-helpers.h"

#include <cstdio>

TQStatement::~TQStatement() = default;

uint32_t TQStatement::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    return 1;
}

void TQStatement::exec(TQExecContext &)
{
    fputs("ERROR: exec method for statement not implemented properly\n", stderr);
}

uint32_t TQStatement::countStatements()
{
    return 1;
}

void TQStatement::initPosition(TQScriptLexer &lexer)
{
    TQExpressionInitPosition(lexer, line, column);
}

void TQStatementListDelete(TQStatement *first)
{
    // next is read before the delete, since it lies inside the statement being destroyed.
    while (first != nullptr)
    {
        TQStatement *t_next = first->next;
        delete first;
        first = t_next;
    }
}

bool TQParseParameterChain(TQScriptLexer &lexer, TQParameter *&r_first)
{
    r_first = nullptr;
    // t_tail is the address of the pointer to fill next: first r_first, then the next field of the
    // parameter added last, so the chain keeps source order.
    TQParameter **t_tail = &r_first;
    TQSymbolType t_type;
    TQLexResult t_read = lexer.next(t_type);
    if (t_read != kTQLexToken)
        return true;
    if (IsElse(lexer))
    {
        lexer.backup();
        return true;
    }
    lexer.backup();
    for (;;)
    {
        TQParameter *t_parameter;
        if (!TQParameterCreate(nullptr, t_parameter))
            break;
        *t_tail = t_parameter;
        // The parameter is linked before it is parsed, so that a failure frees it together with
        // the rest of the chain.
        t_tail = &t_parameter->next;
        if (!TQParameterParse(*t_parameter, lexer))
        {
            lexer.recordParseError(kTQParseErrorCommandBadParameter);
            break;
        }
        t_read = lexer.next(t_type);
        if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
            return true;
        if (t_read == kTQLexBad)
        {
            lexer.recordParseError(kTQParseErrorExpectedCommaOrEnd);
            break;
        }
        if (IsElse(lexer))
        {
            lexer.backup();
            return true;
        }
        if (t_type != kTQSymbolComma)
        {
            lexer.recordParseError(kTQParseErrorCommandParametersWithoutComma);
            break;
        }
        // A comma promises another parameter, so a line ending in one fails. The token read as
        // proof goes back for TQParameterParse.
        t_read = lexer.next(t_type);
        if (t_read != kTQLexToken)
        {
            lexer.recordParseError(kTQParseErrorCommandBadParameter);
            break;
        }
        lexer.backup();
    }
    TQParameterFreeParsedList(r_first);
    r_first = nullptr;
    return false;
}

// The bits are added to those already in x_keys. Starting from 0, "shiftKey, commandKey" gives 1 |
// 2 = 3. On failure, bits found before the bad word remain set.
bool TQParseModifierKeys(TQScriptLexer &lexer, uint32_t &x_keys)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
    {
        lexer.recordParseError(kTQParseErrorModifierKeyMissing);
        return false;
    }
    for (;;)
    {
        const TQKeywordEntry *t_entry;
        if (lexer.lookupFactor(t_entry) != kTQLexToken || t_entry->token_type != kTQTokenFunction)
        {
            lexer.recordParseError(kTQParseErrorBadModifierKey);
            return false;
        }
        switch (t_entry->id)
        {
        // Both words set the same bit, so a statement cannot tell them apart afterwards.
        case kTQFunctionCommandKey:
        case kTQFunctionControlKey:
            x_keys |= kTQModifierCommand;
            break;
        case kTQFunctionOptionKey:
            x_keys |= kTQModifierOption;
            break;
        case kTQFunctionShiftKey:
            x_keys |= kTQModifierShift;
            break;
        default:
            lexer.recordParseError(kTQParseErrorBadModifierKey);
            return false;
        }
        TQLexResult t_read = lexer.next(t_type);
        if (t_read != kTQLexToken)
            return true;
        if (IsElse(lexer))
        {
            lexer.backup();
            return true;
        }
        if (t_type != kTQSymbolComma)
        {
            lexer.recordParseError(kTQParseErrorCommandParametersWithoutComma);
            return false;
        }
        if (lexer.next(t_type) != kTQLexToken)
        {
            lexer.recordParseError(kTQParseErrorModifierKeyMissing);
            return false;
        }
    }
}

bool TQParseDelay(TQScriptLexer &lexer, TQExpression *&r_delay, uint16_t &r_unit)
{
    TQLexResult t_in = lexer.skipKeyword(kTQTableFactor, kTQTokenIn, 0);
    if (t_in != kTQLexToken)
        return t_in != kTQLexBad;
    TQExpression *t_delay = nullptr;
    // The outputs are written only at the end, so a failed parse leaves them untouched and deletes
    // the expression here. On success the caller owns it.
    if (lexer.parseExpression(false, true, t_delay) == 0)
    {
        delete t_delay;
        lexer.recordParseError(kTQParseErrorBadDelay);
        return false;
    }
    uint16_t t_unit = kTQDelayTicks;
    TQSymbolType t_type;
    if (lexer.next(t_type) == kTQLexToken)
    {
        const TQKeywordEntry *t_entry;
        bool t_found = lexer.lookupFactor(t_entry) == kTQLexToken;
        // The unit is optional and defaults to ticks. "second" is a chunk word in the factor
        // table, hence its own test; a word that is no unit goes back unread.
        if (t_found && t_entry->token_type == kTQTokenFunction &&
            (t_entry->id == kTQDelayMilliseconds || t_entry->id == kTQDelaySeconds || t_entry->id == kTQDelayTicks))
            t_unit = t_entry->id;
        else if (t_found && t_entry->token_type == kTQTokenChunk && t_entry->id == kTQChunkSecond)
            t_unit = kTQDelaySeconds;
        else
            lexer.backup();
    }
    r_delay = t_delay;
    r_unit = t_unit;
    return true;
}
