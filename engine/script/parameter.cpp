#include "engine/script/parameter.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "foundation/number.h"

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

void TQParameter::setValue(TQValueRef new_value)
{
    TQValueRef t_old = value;
    value = new_value != nullptr ? TQValueRetain(new_value) : nullptr;
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

bool TQParameter::setExecValue(TQExecContext &ctxt, TQExecValue &x_value)
{
    TQValueRef t_value = nullptr;
    bool t_made = ctxt.convertExecValueToValue(x_value.type, x_value.payload, t_value);
    TQExecValueFree(x_value);
    if (!t_made)
        return false;
    setValue(t_value);
    TQValueRelease(t_value);
    return true;
}

bool TQParameter::setReal(double real)
{
    TQNumberRef t_number;
    if (!TQNumberCreateWithReal(real, t_number))
        return false;
    setValue(t_number);
    TQValueRelease(t_number);
    return true;
}

bool TQParameter::copyValue(TQExecContext &ctxt, TQValueRef &r_value)
{
    if (container != nullptr)
        return container->eval(ctxt, r_value);
    r_value = TQValueRetain(value != nullptr ? value : kTQEmptyString);
    return true;
}

bool TQParameter::getExecValue(TQExecContext &ctxt, TQExecValue &r_value)
{
    TQValueRef t_value;
    if (!copyValue(ctxt, t_value))
        return false;
    r_value = TQExecValueMakeNone();
    TQExecValueSetValueRef(r_value, t_value);
    return true;
}

bool TQParameter::evalAsString(TQExecContext &ctxt, TQStringRef &r_string)
{
    if (expression == nullptr)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }
    return ctxt.evalAsString(expression, kTQExecErrorParameter, r_string);
}

bool TQParameter::evalToExecValue(TQExecContext &ctxt, TQExecValue &r_value)
{
    if (expression == nullptr)
    {
        r_value = TQExecValueMakeNone();
        TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
        return true;
    }
    return ctxt.evalToExecValue(expression, kTQExecErrorParameter, r_value);
}

bool TQParameter::evalContainer(TQExecContext &ctxt, TQContainer *&r_container)
{
    if (expression == nullptr || expression->getRootVariable() == nullptr)
        return false;
    return expression->evalContainer(ctxt, r_container);
}

void TQParameter::clear()
{
    container = nullptr;
    if (value != nullptr)
        TQValueRelease(value);
    value = nullptr;
}
