#include "engine/script/parameter.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/expression.h"
#include "engine/script/lexer.h"

#include <new>

bool TQParameterCreate(TQValueRef value, TQParameter *&r_parameter)
{
    TQParameter *t_parameter = new (std::nothrow) TQParameter;
    if (t_parameter == nullptr)
        return false;
    t_parameter->next = nullptr;
    t_parameter->value = value != nullptr ? TQValueRetain(value) : nullptr;
    t_parameter->expression = nullptr;
    t_parameter->line = 0;
    t_parameter->column = 0;
    t_parameter->container = nullptr;
    r_parameter = t_parameter;
    return true;
}

void TQParameterFreeChain(TQParameter *chain)
{
    while (chain != nullptr)
    {
        TQParameter *t_next = chain->next;
        if (chain->value != nullptr)
            TQValueRelease(chain->value);
        delete chain->expression;
        delete chain;
        chain = t_next;
    }
}

bool TQParameterParse(TQParameter &parameter, TQScriptLexer &lexer)
{
    TQExpressionInitPosition(lexer, parameter.line, parameter.column);
    if (lexer.parseExpression(false, false, parameter.expression) != 0)
        return true;
    if (TQParseErrors != nullptr)
        TQParseErrors->addCode(kTQParseErrorParameter, parameter.line, parameter.column);
    return false;
}
