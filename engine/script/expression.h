// The base of every expression node of a parsed script. Operands, operators,
// functions, chunks and property references derive from it; the expression
// parser fills in the tree.
#pragma once

#include "engine/script/exec-value.h"

#include <cstdint>

class TQExecContext;
class TQScriptLexer;
class TQVariableReference;
struct TQContainer;

// The precedence rank of operands; operators carry their own. The parser
// knows the ranks whose nodes it treats apart.
constexpr int32_t kTQExpressionRankOperand = 14;
constexpr int32_t kTQRankGroup = 1;
constexpr int32_t kTQRankComma = 9;
constexpr int32_t kTQRankPower = 12;
constexpr int32_t kTQRankUnary = 13;

// A parse answer of an operator that has read its own operand: the parser
// moves the operand on its left to its right and expects an operator next.
constexpr uint32_t kTQParseOperatorComplete = 5;

class TQExpression
{
public:
    TQExpression() = default;
    TQExpression(const TQExpression &) = delete;
    TQExpression &operator=(const TQExpression &) = delete;
    virtual ~TQExpression();

    // 1 on success, 0 on failure. The base records the node's position.
    virtual uint32_t parse(TQScriptLexer &lexer, bool the_form);
    // Every concrete node overrides this; the base ends the process.
    virtual void eval(TQExecContext &ctxt, TQExecValue &r_value);
    virtual bool evalContainer(TQExecContext &ctxt, TQContainer *&r_container);
    virtual TQVariableReference *getRootVariable();
    // A number literal's number, known from parsing; false for every other node.
    virtual bool getConstantNumber(double &r_real) const;
    // The number the node gives without being evaluated: a literal's, or
    // what a plain variable holding a number holds now. False otherwise,
    // and the node is evaluated as usual.
    virtual bool peekNumber(TQExecContext &ctxt, double &r_real);

    // Line and column of the node: at the start of the token before the last
    // one read (1 when that lies on an earlier line).
    void initPosition(TQScriptLexer &lexer);

    uint16_t line = 0;
    uint16_t column = 0;
    int32_t rank = kTQExpressionRankOperand;
    TQExpression *up = nullptr;
    TQExpression *left = nullptr;
    TQExpression *right = nullptr;
};

// The position rule of syntax nodes, for records that are not nodes.
void TQExpressionInitPosition(TQScriptLexer &lexer, uint16_t &r_line, uint16_t &r_column);

// Evaluates into a fresh value and, unless the status is then failed,
// converts it to the requested exec type.
void TQExpressionEvalAsType(TQExpression *expression, TQExecContext &ctxt, TQExecType type, TQExecValue &r_value);
