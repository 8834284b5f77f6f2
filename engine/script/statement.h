// The base of every statement of a parsed script, and the parse helpers that
// statements share.
#pragma once

#include "engine/script/function-ids.h"
#include "engine/script/statement-ids.h"

#include <cstdint>

class TQExecContext;
class TQExpression;
class TQScriptLexer;
struct TQParameter;

class TQStatement
{
public:
    TQStatement() = default;
    TQStatement(const TQStatement &) = delete;
    TQStatement &operator=(const TQStatement &) = delete;
    virtual ~TQStatement();

    // 1 on success, 0 on failure. The base records the statement's position.
    virtual uint32_t parse(TQScriptLexer &lexer);
    // Every concrete statement overrides this; the base complains.
    virtual void exec(TQExecContext &ctxt);
    // How many statements this one counts as in a handler (return: none).
    virtual uint32_t countStatements();

    // At the start of the token before the last one read (1 when that lies
    // on an earlier line).
    void initPosition(TQScriptLexer &lexer);

    uint16_t line = 0;
    uint16_t column = 0;
    // The next statement of the same list; owned by the list.
    TQStatement *next = nullptr;
};

// Destroys every statement of the list.
void TQStatementListDelete(TQStatement *first);

// The actual parameters of a command: comma-separated up to the end of the
// line or "else" (left unread). On failure the chain read so far is freed.
bool TQParseParameterChain(TQScriptLexer &lexer, TQParameter *&r_first);

// Modifier-key bits of TQParseModifierKeys.
constexpr uint32_t kTQModifierShift = 1;
constexpr uint32_t kTQModifierCommand = 2;
constexpr uint32_t kTQModifierOption = 4;

// A comma-separated list of commandKey, controlKey, optionKey and shiftKey
// (and their synonyms) up to the end of the line or "else".
bool TQParseModifierKeys(TQScriptLexer &lexer, uint32_t &x_keys);

// Delay units of TQParseDelay: the function ids of their words.
constexpr uint16_t kTQDelayMilliseconds = kTQFunctionMilliseconds;
constexpr uint16_t kTQDelaySeconds = kTQFunctionSeconds;
constexpr uint16_t kTQDelayTicks = kTQFunctionTicks;

// 'in <expression> [unit]'; without "in" both outputs stay as they were.
bool TQParseDelay(TQScriptLexer &lexer, TQExpression *&r_delay, uint16_t &r_unit);
