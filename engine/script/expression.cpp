/*
 * Supplies the defaults of expression nodes: no container, no root variable and no number known
 * ahead of evaluation, until a subclass overrides them. Parsing stamps a node with its source
 * position. Evaluation to a wanted type tries a literal's number before running the node. A node
 * owns its operands, so deleting it takes down the tree below it.
 */
#include "engine/script/expression.h"

#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"

#include <cstdio>
#include <cstdlib>

// Trees may be as deep as an expression is long ('1+1+...+1' is a left spine
// of all its terms), so operands are destroyed from a work list threaded
// through their up links rather than by recursion.
TQExpression::~TQExpression()
{
    TQExpression *t_pending = nullptr;
    auto t_push = [&t_pending](TQExpression *node) {
        if (node == nullptr)
            return;
        node->up = t_pending;
        t_pending = node;
    };
    t_push(left);
    t_push(right);
    left = right = nullptr;
    while (t_pending != nullptr)
    {
        TQExpression *t_node = t_pending;
        t_pending = t_node->up;
        t_push(t_node->left);
        t_push(t_node->right);
        // With its operands already on the list, the node is cut loose first, so the destructor
        // that delete runs finds nothing to push and never nests further.
        t_node->left = t_node->right = nullptr;
        delete t_node;
    }
}

uint32_t TQExpression::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    return 1;
}

void TQExpression::eval(TQExecContext &, TQExecValue &)
{
    fputs("ERROR: eval method for expression not implemented properly\n", stderr);
    abort();
}

bool TQExpression::evalContainer(TQExecContext &, TQContainer *&)
{
    return false;
}

TQVariableReference *TQExpression::getRootVariable()
{
    return nullptr;
}

bool TQExpression::getConstantNumber(double &) const
{
    return false;
}

bool TQExpression::peekNumber(TQExecContext &, double &r_real)
{
    return getConstantNumber(r_real);
}

void TQExpressionInitPosition(TQScriptLexer &lexer, uint16_t &r_line, uint16_t &r_column)
{
    // With the lexer at column 20 and the previous token starting 6 characters back, the column is
    // 14; at column 4 the subtraction would wrap, so 1 is used.
    uindex_t t_back = lexer.getOffset() - lexer.getPreviousTokenStartOffset();
    r_line = lexer.getLine();
    r_column = lexer.getColumn() > t_back ? uint16_t(lexer.getColumn() - t_back) : uint16_t(1);
}

void TQExpression::initPosition(TQScriptLexer &lexer)
{
    TQExpressionInitPosition(lexer, line, column);
}

void TQExpressionEvalAsType(TQExpression *expression, TQExecContext &ctxt, TQExecType type, TQExecValue &r_value)
{
    if (type == kTQExecTypeDouble && expression->getConstantNumber(r_value.payload.real))
    {
        r_value.type = type;
        return;
    }
    TQExecValue t_value = TQExecValueMakeNone();
    expression->eval(ctxt, t_value);
    // A failed evaluation leaves r_value.type unset, so callers must check the status before
    // reading r_value.
    if (ctxt.isFailed())
    {
        TQExecValueFree(t_value);
        return;
    }
    if (ctxt.convertExecValue(t_value.type, t_value.payload, type, r_value.payload))
        r_value.type = type;
}
