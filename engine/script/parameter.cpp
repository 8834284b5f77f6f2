/*
 * Takes a call's parameters from source text to values. Parsing stores an expression in the
 * record, the Eval functions work from that expression alone, and TQParameterSetExecValue stores a
 * finished value. The copying functions never look at the expression, so a record that was parsed
 * but given neither value nor container reads as empty.
 */
#include "engine/script/parameter.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"

bool TQParameterParse(TQParameter &parameter, TQScriptLexer &lexer)
{
    // Taken before the parse moves the lexer on, so the error below points at the start of the
    // parameter.
    TQExpressionInitPosition(lexer, parameter.line, parameter.column);
    // A failed parse can leave a partial tree in the record, so the caller must still free the
    // list.
    if (lexer.parseExpression(false, false, parameter.expression) != 0)
        return true;
    if (TQParseErrors != nullptr)
        TQParseErrors->addCode(kTQParseErrorBadParameter, parameter.line, parameter.column);
    return false;
}

void TQParameterFreeParsedList(TQParameter *first)
{
    for (TQParameter *p = first; p != nullptr; p = p->next)
    {
        // Expressions are deleted while the records still exist, because the chain is released
        // only after this loop.
        delete p->expression;
        p->expression = nullptr;
    }
    TQParameterFreeChain(first);
}

bool TQParameterSetExecValue(TQParameter &parameter, TQExecContext &ctxt, TQExecValue &x_value)
{
    TQValueRef t_value = nullptr;
    bool t_made = ctxt.convertExecValueToValue(x_value.type, x_value.payload, t_value);
    // Freed before the outcome is tested, so x_value is used up on failure too and the caller must
    // not free it again.
    TQExecValueFree(x_value);
    if (!t_made)
        return false;
    parameter.setValue(t_value);
    TQValueRelease(t_value);
    return true;
}

bool TQParameterCopyValue(TQParameter &parameter, TQExecContext &ctxt, TQValueRef &r_value)
{
    // The container comes before any stored value, so a parameter bound by reference shows changes
    // made since the call.
    if (parameter.container != nullptr)
        return parameter.container->eval(ctxt, r_value);
    r_value = TQValueRetain(parameter.value != nullptr ? parameter.value : kTQEmptyString);
    return true;
}

bool TQParameterGetExecValue(TQParameter &parameter, TQExecContext &ctxt, TQExecValue &r_value)
{
    TQValueRef t_value;
    if (!TQParameterCopyValue(parameter, ctxt, t_value))
        return false;
    r_value = TQExecValueMakeNone();
    // The reference in t_value passes to r_value here, which is why it is not released.
    TQExecValueSetValueRef(r_value, t_value);
    return true;
}

bool TQParameterEvalAsString(TQParameter &parameter, TQExecContext &ctxt, TQStringRef &r_string)
{
    if (parameter.expression == nullptr)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }
    return ctxt.evalAsString(parameter.expression, kTQExecErrorBadParameter, r_string);
}

bool TQParameterEvalToExecValue(TQParameter &parameter, TQExecContext &ctxt, TQExecValue &r_value)
{
    if (parameter.expression == nullptr)
    {
        r_value = TQExecValueMakeNone();
        TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
        return true;
    }
    return ctxt.evalToExecValue(parameter.expression, kTQExecErrorBadParameter, r_value);
}

bool TQParameterEvalContainer(TQParameter &parameter, TQExecContext &ctxt, TQContainer *&r_container)
{
    // Both refusals come before any evaluation and leave r_container unwritten.
    if (parameter.expression == nullptr || parameter.expression->getRootVariable() == nullptr)
        return false;
    return parameter.expression->evalContainer(ctxt, r_container);
}
