// Operator nodes: the factory that makes them with their precedence ranks.
#pragma once

#include "engine/script/expression.h"
#include "engine/script/keyword-tables.h"

#include <cstdint>

class TQChunk;
class TQVariable;
class TQVariableReference;
struct TQExecValue;

// True when the expression is a chain of "&" and "&&" whose every operand is
// text written in the script or a plain variable: evaluating it changes
// nothing and it may be joined straight onto a variable's text.
[[nodiscard]] bool TQJoinReadsOnlyLiteralsAndVariables(TQExpression *expression);
// Appends such a chain's text (one the test above accepted) to the end of
// the variable's own text in place, without a string for the joined text,
// when the variable holds text and no operand reads it. r_done false:
// nothing was changed or recorded and the caller evaluates as usual. A
// failed operand records its errors, leaves the text as it was and gives
// false.
[[nodiscard]] bool TQJoinAppendToVariable(TQExecContext &ctxt, TQExpression *join, TQVariable *target, bool &r_done);
// As above for "put ... into": the chain's text takes the place of the
// variable's own text in its string, when the variable alone holds that
// string and it is not built from other strings, and no operand reads the
// variable; otherwise nothing happens (r_done false).
[[nodiscard]] bool TQJoinPutIntoVariable(TQExecContext &ctxt, TQExpression *join, TQVariable *target, bool &r_done);

// Whether the expression is a join ("&" or "&&").
[[nodiscard]] bool TQExpressionIsJoin(TQExpression *expression);
// Evaluates a join as its eval would. When the text it joins is native
// characters and the reference then names a whole variable, the text goes
// into that variable (its own string takes it in place when nothing else
// holds it) and r_put is true; otherwise r_value holds the joined value for
// the caller to put. False when the evaluation failed (its errors recorded).
[[nodiscard]] bool TQJoinPutAnyIntoVariable(TQExecContext &ctxt, TQExpression *join, TQVariableReference *target,
                                            TQExecValue &r_value, bool &r_put);

// The rank the factory gives an operator id (the comma's included); the
// operand rank outside 1-29.
int32_t TQOperatorRank(uint16_t id);

// Every operator node: the id it was made for. Its own eval is the abstract
// one of the expression base; the classes below bring theirs.
class TQOperator : public TQExpression
{
public:
    explicit TQOperator(uint16_t id) : m_id(id) {}
    uint16_t getId() const { return m_id; }

private:
    uint16_t m_id;
};

// "not", "bitnot": the operand is on the right.
class TQUnaryOperator : public TQOperator
{
public:
    using TQOperator::TQOperator;
};

class TQBinaryOperator : public TQOperator
{
public:
    using TQOperator::TQOperator;
};

// "+", "-", "*", "/", "div", "mod", "wrap": numbers or arrays.
class TQArithmeticOperator : public TQOperator
{
public:
    using TQOperator::TQOperator;
};

// Forms of "is" and "there is": a positive form and its negation.
enum TQIsForm : uint32_t
{
    kTQIsFormAmong = 1,
    kTQIsFormNotAmong = 2,
    kTQIsFormPlain = 3,
    kTQIsFormIn = 4,
    kTQIsFormNot = 5,
    kTQIsFormNotIn = 6,
    kTQIsFormWithin = 7,
    kTQIsFormNotWithin = 8,
    // 9-20: among the keys of the drag or clipboard data, in pairs.
    kTQIsFormKeysOfFirst = 9,
    kTQIsFormKeysOfLast = 20,
    kTQIsFormStrictly = 21,
    kTQIsFormNotStrictly = 22,
};

// The chunk type of "is among the keys of".
constexpr uint32_t kTQIsChunkKeys = kTQFunctionKeys;

class TQIsOperator : public TQOperator
{
public:
    TQIsOperator();
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    uint32_t getForm() const { return m_form; }
    uint32_t getTypeCode() const { return m_type_code; }
    uint32_t getChunkType() const { return m_chunk_type; }

private:
    bool evalTyped(TQExecContext &ctxt, bool &r_result);
    bool evalAmong(TQExecContext &ctxt, bool &r_result);

    uint32_t m_form = kTQIsFormPlain;
    uint32_t m_type_code = 0;
    uint32_t m_chunk_type = 0;
};

class TQThereOperator : public TQOperator
{
public:
    TQThereOperator();
    ~TQThereOperator() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    uint32_t getForm() const { return m_form; }
    uint16_t getKind() const { return m_kind; }

private:
    uint32_t m_form = kTQIsFormPlain;
    // The object chunk of 'there is a button 2'; null for the file kinds.
    TQChunk *m_object = nullptr;
    // The table-28 word's id: 1 folder or directory, 2 file, 3 process, 4 url.
    uint16_t m_kind = 0;
};

// 'a, b' inside parentheses: the text of both operands joined by a comma.
class TQCommaExpression : public TQExpression
{
public:
    TQCommaExpression();
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
};

// A new node with its rank set, owned by the caller; null when out of
// memory. An id outside 1-29 (other than the comma's) gives a plain
// expression of the operand rank.
TQExpression *TQOperatorCreate(uint16_t id);
