#include "engine/script/expression.h"

#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"

#include <cstdio>
#include <cstdlib>

TQExpression::~TQExpression()
{
    delete left;
    delete right;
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

void TQExpression::initPosition(TQScriptLexer &lexer)
{
    uindex_t t_back = lexer.getOffset() - lexer.getPreviousTokenStartOffset();
    line = lexer.getLine();
    column = lexer.getColumn() > t_back ? uint16_t(lexer.getColumn() - t_back) : uint16_t(1);
}

void TQExpressionEvalAsType(TQExpression *expression, TQExecContext &ctxt, TQExecType type, TQExecValue &r_value)
{
    TQExecValue t_value = TQExecValueMakeNone();
    expression->eval(ctxt, t_value);
    if (ctxt.isFailed())
    {
        TQExecValueFree(t_value);
        return;
    }
    if (ctxt.convertExecValue(t_value.type, t_value.payload, type, r_value.payload))
        r_value.type = type;
}
