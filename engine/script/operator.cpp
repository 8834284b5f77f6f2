/*
 * Makes expression nodes by operator id, stamping each with a rank from one table, and evaluates a
 * group by evaluating its right operand.
 */
#include "engine/script/operator.h"

#include "engine/script/exec-context.h"

#include <new>

namespace
{

// Indexed by operator id, so the order must follow TQOperatorId: plus (10) gives 10, multiply (6)
// gives 11.
constexpr int32_t kRanks[] = {
    14,  // no operator
    1,  13, 13, 12, 13, 11, 11, 11, 11, 10, 10, 9, 9, 8, 8,
    8,  8,  8,  7,  7,  7,  6,  5,  4,  3,  2,  11, 8, 8,
};
static_assert(sizeof(kRanks) / sizeof(kRanks[0]) == 30, "one rank per operator id");

// Errors of the group's enclosed expression.
constexpr uint16_t kErrorGroupOperand = 239;

}  // namespace

int32_t TQOperatorRank(uint16_t id)
{
    return id <= kTQOperatorEnds ? kRanks[id] : kTQExpressionRankOperand;
}

void TQOperator::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    if (m_id != kTQOperatorGroup || right == nullptr)
    {
        TQExpression::eval(ctxt, r_value);
        return;
    }
    TQExecValue t_value;
    // r_value is written only on success; after a failure it keeps what the caller had in it.
    if (ctxt.evalToExecValue(right, kErrorGroupOperand, t_value))
        r_value = t_value;
}

TQExpression *TQOperatorCreate(uint16_t id)
{
    TQExpression *t_node;
    if (id >= kTQOperatorGroup && id <= kTQOperatorEnds)
        t_node = new (std::nothrow) TQOperator(id);
    else
        t_node = new (std::nothrow) TQExpression;
    if (t_node != nullptr)
        t_node->rank = TQOperatorRank(id);
    return t_node;
}
