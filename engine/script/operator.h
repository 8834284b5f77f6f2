// Operator nodes: the factory that makes them with their precedence ranks.
#pragma once

#include "engine/script/expression.h"

#include <cstdint>

// Operator ids, as the factor table's operator entries carry them.
enum TQOperatorId : uint16_t
{
    kTQOperatorGroup = 1,  // "("
    kTQOperatorNot = 2,
    kTQOperatorBitNot = 3,
    kTQOperatorPower = 4,
    kTQOperatorThere = 5,
    kTQOperatorMultiply = 6,
    kTQOperatorDivide = 7,
    kTQOperatorDiv = 8,
    kTQOperatorMod = 9,
    kTQOperatorPlus = 10,
    kTQOperatorMinus = 11,
    kTQOperatorConcat = 12,
    kTQOperatorConcatSpace = 13,
    kTQOperatorLess = 14,
    kTQOperatorLessOrEqual = 15,
    kTQOperatorGreaterOrEqual = 16,
    kTQOperatorGreater = 17,
    kTQOperatorContains = 18,
    kTQOperatorNotEqual = 19,
    kTQOperatorEqual = 20,
    kTQOperatorIs = 21,
    kTQOperatorBitAnd = 22,
    kTQOperatorBitXor = 23,
    kTQOperatorBitOr = 24,
    kTQOperatorAnd = 25,
    kTQOperatorOr = 26,
    kTQOperatorWrap = 27,
    kTQOperatorBegins = 28,
    kTQOperatorEnds = 29,
};

constexpr int32_t kTQRankGroup = 1;
constexpr int32_t kTQRankComma = 9;
constexpr int32_t kTQRankPower = 12;
constexpr int32_t kTQRankUnary = 13;

// A parse answer of an operator that has read its own operand: the parser
// moves the operand on its left to its right and expects an operator next.
constexpr uint32_t kTQParseOperatorComplete = 5;

// The rank the factory gives an operator id; the operand rank outside 1-29.
int32_t TQOperatorRank(uint16_t id);

// An operator node. The operations themselves are not built yet: every
// operator is this one class holding its id, and only the group evaluates.
class TQOperator : public TQExpression
{
public:
    explicit TQOperator(uint16_t id) : m_id(id) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    uint16_t getId() const { return m_id; }

private:
    uint16_t m_id;
};

// A new node with its rank set, owned by the caller; null when out of
// memory. An id outside 1-29 gives a plain expression of the operand rank.
TQExpression *TQOperatorCreate(uint16_t id);
