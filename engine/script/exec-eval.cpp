// The evaluation members every statement, function and operator calls: run
// an expression, convert its value to the wanted exec type and, on failure,
// record the caller's own error code at the context's position.

#include "engine/runtime/debugger.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/text-utilities.h"

namespace
{

// Evaluates without recording; true unless the status is then failed.
bool EvalRaw(TQExecContext &ctxt, TQExpression *expression, TQExecType type, TQExecValue &r_value)
{
    // Starting from an empty value gives the free below something defined to work on when the
    // expression fails before storing a result.
    r_value = TQExecValueMakeNone();
    TQExpressionEvalAsType(expression, ctxt, type, r_value);
    // Failure is read from the context's status, not from a return value. A context that is
    // already failed on entry therefore makes this return false even if the expression itself
    // evaluates, so callers must come in with a normal status.
    if (!ctxt.isFailed())
        return true;
    // A failed evaluation may still have stored something. It is dropped here, so callers own a
    // value only when they get true.
    TQExecValueFree(r_value);
    return false;
}

// The strict form behind most of the typed members: a failure gets the caller's code on top of
// whatever the expression itself reported. Members that recover from a failure or try again call
// EvalRaw instead, so that this code is not recorded too early.
bool Eval(TQExecContext &ctxt, TQExpression *expression, TQExecType type, uint16_t error, TQExecValue &r_value)
{
    if (EvalRaw(ctxt, expression, type, r_value))
        return true;
    ctxt.throwError(error);
    return false;
}

// Only the word itself counts, in any letter case: "TRUE" gives true, while "yes", "1" and " true"
// all give false. Nothing is trimmed and no text is an error.
bool IsTrueText(TQStringRef text)
{
    return TQStringIsEqualToCString(text, "true", kTQStringCompareCaseless);
}

// Tracing alone or a single breakpoint is enough; retry() offers a second attempt only while this
// holds.
bool DebuggerActive()
{
    return g_tracing || g_breakpoint_count > 0;
}

}  // namespace

// Evaluates without asking for a type, so the result keeps whatever type the expression produced
// and the caller must look at its type before reading the payload. The caller then owns the value.
bool TQExecContext::evalToExecValue(TQExpression *expression, uint16_t error, TQExecValue &r_value)
{
    // The result is built in a local and handed over only on success, so a failure leaves the
    // caller's r_value as it was.
    TQExecValue t_value = TQExecValueMakeNone();
    expression->eval(*this, t_value);
    if (isFailed())
    {
        TQExecValueFree(t_value);
        throwError(error);
        return false;
    }
    r_value = t_value;
    return true;
}

bool TQExecContext::evalAsValue(TQExpression *expression, uint16_t error, TQValueRef &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeValue, error, t_value))
        return false;
    // The reference moves out of the exec value without an extra retain, so the caller must
    // release it. The other members that return a reference work the same way, and all of them
    // leave r_value untouched on failure.
    r_value = t_value.payload.valueref;
    return true;
}

// Gives a boolean object that the caller has to release; evalAsBoolean gives a plain bool with
// nothing to release.
bool TQExecContext::evalAsBooleanRef(TQExpression *expression, uint16_t error, TQBooleanRef &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeBoolean, error, t_value))
        return false;
    r_value = t_value.payload.booleanref;
    return true;
}

bool TQExecContext::evalAsString(TQExpression *expression, uint16_t error, TQStringRef &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeString, error, t_value))
        return false;
    r_value = t_value.payload.stringref;
    return true;
}

bool TQExecContext::evalAsMutableString(TQExpression *expression, uint16_t error, TQStringRef &r_value)
{
    TQStringRef t_string;
    if (!evalAsString(expression, error, t_string))
        return false;
    // On success this call uses up t_string, so only the failure path below still has a reference
    // to release. Releasing it on both paths would drop it twice.
    if (TQStringMutableCopyAndRelease(t_string, r_value))
        return true;
    TQValueRelease(t_string);
    throwError(error);
    return false;
}

bool TQExecContext::evalAsName(TQExpression *expression, uint16_t error, TQNameRef &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeName, error, t_value))
        return false;
    r_value = t_value.payload.nameref;
    return true;
}

bool TQExecContext::evalAsData(TQExpression *expression, uint16_t error, TQDataRef &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeData, error, t_value))
        return false;
    r_value = t_value.payload.dataref;
    return true;
}

bool TQExecContext::evalAsArray(TQExpression *expression, uint16_t error, TQArrayRef &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeArray, error, t_value))
        return false;
    r_value = t_value.payload.arrayref;
    return true;
}

bool TQExecContext::evalAsUnsigned(TQExpression *expression, uint16_t error, uint32_t &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeUInt, error, t_value))
        return false;
    r_value = t_value.payload.uint;
    return true;
}

// Differs from evalAsUnsigned in refusing a missing or empty value before any conversion is tried,
// so that such a value is reported as an error whatever the conversion would make of it.
bool TQExecContext::evalAsNonEmptyUnsigned(TQExpression *expression, uint16_t error, uint32_t &r_value)
{
    TQExecValue t_value;
    if (!evalToExecValue(expression, error, t_value))
        return false;
    // The emptiness test applies only to values held by reference, and the type check must come
    // first because the payload holds a valueref only for those types. A native number such as 0
    // skips the test and is accepted as 0.
    if (t_value.type == kTQExecTypeNone ||
        (TQExecValueTypeIsValueRef(t_value.type) && TQValueIsEmpty(t_value.payload.valueref)))
    {
        TQExecValueFree(t_value);
        throwError(error);
        return false;
    }
    TQExecPayload t_to;
    // The source value is not freed after this call on either path: the conversion is relied on to
    // take it over. Adding a free here would release it a second time.
    if (!convertExecValue(t_value.type, t_value.payload, kTQExecTypeUInt, t_to))
    {
        throwError(error);
        return false;
    }
    r_value = t_to.uint;
    return true;
}

bool TQExecContext::evalAsInteger(TQExpression *expression, uint16_t error, int32_t &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeInt, error, t_value))
        return false;
    r_value = t_value.payload.sint;
    return true;
}

bool TQExecContext::evalAsBoolean(TQExpression *expression, uint16_t error, bool &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeBool, error, t_value))
        return false;
    r_value = t_value.payload.nbool;
    return true;
}

bool TQExecContext::evalAsDouble(TQExpression *expression, uint16_t error, double &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeDouble, error, t_value))
        return false;
    r_value = t_value.payload.real;
    return true;
}

bool TQExecContext::evalAsPoint(TQExpression *expression, uint16_t error, TQPoint &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypePoint, error, t_value))
        return false;
    r_value = t_value.payload.point;
    return true;
}

bool TQExecContext::evalAsRectangle(TQExpression *expression, uint16_t error, TQRectangle &r_value)
{
    TQExecValue t_value;
    if (!Eval(*this, expression, kTQExecTypeRectangle, error, t_value))
        return false;
    r_value = t_value.payload.rectangle;
    return true;
}

// Goes through text, so a value that is not "true" is a successful false. An error arises only
// when the expression fails or cannot become a string.
bool TQExecContext::evalAsBooleanString(TQExpression *expression, uint16_t error, bool &r_value)
{
    TQStringRef t_string;
    if (!evalAsString(expression, error, t_string))
        return false;
    r_value = IsTrueText(t_string);
    TQValueRelease(t_string);
    return true;
}

// Cannot fail, which is why it returns nothing and ignores the error code. The caller always
// receives an array it must release.
void TQExecContext::evalAsArrayOrEmpty(TQExpression *expression, uint16_t, TQArrayRef &r_value)
{
    TQExecValue t_value;
    if (EvalRaw(*this, expression, kTQExecTypeArray, t_value))
    {
        r_value = t_value.payload.arrayref;
        return;
    }
    // EvalRaw leaves the context failed, and the status has to be cleared or the next evaluation
    // would be taken as failed too.
    status = kTQExecStatusNormal;
    // The shared empty array is retained so that the caller's release balances here just as it
    // does for an evaluated array.
    r_value = static_cast<TQArrayRef>(TQValueRetain(kTQEmptyArray));
}

// ---- optional forms ----

bool TQExecContext::evalAsOptionalValue(TQExpression *expression, TQValueRef default_value, uint16_t error,
                                        TQValueRef &r_value)
{
    if (expression != nullptr)
        return evalAsValue(expression, error, r_value);
    // A null expression means the optional part was left out. The default is retained so that the
    // caller releases the result the same way in both cases. A null default is passed on as null
    // with a true return, so callers that give one must check for it.
    r_value = default_value != nullptr ? TQValueRetain(default_value) : nullptr;
    return true;
}

bool TQExecContext::evalAsOptionalStringOrDefault(TQExpression *expression, TQStringRef default_value,
                                                  uint16_t error, TQStringRef &r_value)
{
    if (expression != nullptr)
        return evalAsString(expression, error, r_value);
    r_value = default_value != nullptr ? static_cast<TQStringRef>(TQValueRetain(default_value)) : nullptr;
    return true;
}

bool TQExecContext::evalAsNameOrDefault(TQExpression *expression, TQNameRef default_value, uint16_t error,
                                        TQNameRef &r_value)
{
    if (expression != nullptr)
        return evalAsName(expression, error, r_value);
    r_value = default_value != nullptr ? static_cast<TQNameRef>(TQValueRetain(default_value)) : nullptr;
    return true;
}

bool TQExecContext::evalAsOptionalArray(TQExpression *expression, TQArrayRef default_value, uint16_t error,
                                        TQArrayRef &r_value)
{
    if (expression != nullptr)
        return evalAsArray(expression, error, r_value);
    r_value = default_value != nullptr ? static_cast<TQArrayRef>(TQValueRetain(default_value)) : nullptr;
    return true;
}

// Success with a null string means the expression was absent; an expression that evaluates to
// empty text gives a non-null string instead. Callers can tell the two apart only by checking for
// null.
bool TQExecContext::evalAsOptionalString(TQExpression *expression, uint16_t error, TQStringRef &r_value)
{
    return evalAsOptionalStringOrDefault(expression, nullptr, error, r_value);
}

bool TQExecContext::evalAsOptionalName(TQExpression *expression, uint16_t error, TQNameRef &r_value)
{
    return evalAsNameOrDefault(expression, nullptr, error, r_value);
}

bool TQExecContext::evalAsOptionalArrayOrNone(TQExpression *expression, uint16_t error, TQArrayRef &r_value)
{
    return evalAsOptionalArray(expression, nullptr, error, r_value);
}

// The error code matters only when an expression is present and fails. The default is handed back
// as it is, without conversion or a range check.
bool TQExecContext::evalAsOptionalUnsigned(TQExpression *expression, uint32_t default_value, uint16_t error,
                                           uint32_t &r_value)
{
    if (expression != nullptr)
        return evalAsUnsigned(expression, error, r_value);
    r_value = default_value;
    return true;
}

bool TQExecContext::evalAsOptionalInteger(TQExpression *expression, int32_t default_value, uint16_t error,
                                          int32_t &r_value)
{
    if (expression != nullptr)
        return evalAsInteger(expression, error, r_value);
    r_value = default_value;
    return true;
}

bool TQExecContext::evalAsOptionalDouble(TQExpression *expression, double default_value, uint16_t error,
                                         double &r_value)
{
    if (expression != nullptr)
        return evalAsDouble(expression, error, r_value);
    r_value = default_value;
    return true;
}

// x_value is both input and output. On entry it must point at the caller's own storage, which
// receives an evaluated point. With no expression the pointer itself is switched to default_value,
// possibly null, and the storage is not written. Callers must read through the pointer afterwards,
// not from their storage.
bool TQExecContext::evalAsOptionalPoint(TQExpression *expression, TQPoint *default_value, uint16_t error,
                                        TQPoint *&x_value)
{
    if (expression == nullptr)
    {
        x_value = default_value;
        return true;
    }
    return evalAsPoint(expression, error, *x_value);
}

// Follows the same pointer rule as evalAsOptionalPoint: write into the caller's storage when there
// is an expression, otherwise redirect the pointer to the default.
bool TQExecContext::evalAsOptionalRectangle(TQExpression *expression, TQRectangle *default_value, uint16_t error,
                                            TQRectangle *&x_value)
{
    if (expression == nullptr)
    {
        x_value = default_value;
        return true;
    }
    return evalAsRectangle(expression, error, *x_value);
}

// Every path returns true, so the return value says nothing about the colour. A null x_value means
// there is none to use, either because evaluation failed or because the default was null.
bool TQExecContext::evalAsOptionalColor(TQExpression *expression, TQColor *default_value, uint16_t error,
                                        TQColor *&x_value)
{
    if (expression == nullptr)
    {
        x_value = default_value;
        return true;
    }
    TQExecValue t_value;
    // Eval has already recorded the error by the time the status is cleared below, so the report
    // is made although execution continues.
    if (!Eval(*this, expression, kTQExecTypeColor, error, t_value))
    {
        // A bad colour is reported but not fatal: the caller goes on without.
        status = kTQExecStatusNormal;
        x_value = nullptr;
        return true;
    }
    *x_value = t_value.payload.color;
    return true;
}

// ---- retrying forms ----

template <typename Attempt>
bool TQExecContext::retry(uint16_t at_line, uint16_t at_column, uint16_t error, bool record_each, Attempt attempt)
{
    // Runs the attempt until it succeeds or the debugger declines. For example, with one
    // breakpoint set, an attempt fails, sendTraceError returns true, the status is cleared and the
    // second attempt succeeds: the result is true and this loop records nothing unless record_each
    // is set. Each round runs the whole attempt again, including any side effects of the
    // expression, and the number of rounds has no limit.
    for (;;)
    {
        if (attempt())
            return true;
        // With record_each the error is already on record when the debugger is told. Without it,
        // this function records the error once, after the loop has given up.
        if (record_each)
            throwError(error);
        // No second attempt is offered when no debugger is active, when TQTryDepth is above zero
        // or when error dialogs are locked. The failure then goes straight to the caller.
        if (!DebuggerActive() || TQTryDepth > 0 || g_lockerrordialogs)
            break;
        bool t_handled = sendTraceError(at_line, at_column, error);
        // Must be cleared before the next round, because attempts judge success by the context's
        // status and a leftover failure would make every later one fail.
        status = kTQExecStatusNormal;
        if (!t_handled)
            break;
    }
    // Comes after the status reset above, so a declined retry still ends with the error recorded
    // on the context.
    throwError(error);
    return false;
}

// The plain evaluation is used inside the attempt so that a failure which a later round puts right
// leaves no error from this member behind.
bool TQExecContext::evalAsValueRetrying(TQExpression *expression, uint16_t at_line, uint16_t at_column,
                                        uint16_t error, TQValueRef &r_value)
{
    return retry(at_line, at_column, error, false, [&]() {
        TQExecValue t_value;
        if (!EvalRaw(*this, expression, kTQExecTypeValue, t_value))
            return false;
        r_value = t_value.payload.valueref;
        return true;
    });
}

bool TQExecContext::evalAsBooleanStringRetrying(TQExpression *expression, uint16_t at_line, uint16_t at_column,
                                                uint16_t error, bool &r_value)
{
    return retry(at_line, at_column, error, true, [&]() {
        // A boolean, which every comparison gives, is its own answer; anything
        // else is true only when its text is.
        TQExecValue t_value = TQExecValueMakeNone();
        // Evaluated without a target type so that the cases below can see what the expression
        // really produced and skip the conversion to text for booleans.
        expression->eval(*this, t_value);
        if (isFailed())
        {
            TQExecValueFree(t_value);
            return false;
        }
        if (t_value.type == kTQExecTypeBool)
        {
            r_value = t_value.payload.nbool;
            return true;
        }
        // The boolean objects are recognised by identity with the two constants, which avoids
        // comparing text. The type check guards the read of valueref.
        if (TQExecValueTypeIsValueRef(t_value.type) &&
            (t_value.payload.valueref == kTQTrue || t_value.payload.valueref == kTQFalse))
        {
            // The comparison has to be made before the value is freed on the next line.
            r_value = t_value.payload.valueref == kTQTrue;
            TQExecValueFree(t_value);
            return true;
        }
        TQExecPayload t_text;
        // As in evalAsNonEmptyUnsigned, the source value is left to the conversion, and only the
        // resulting string is released here. A value with no text form makes the attempt fail,
        // which leads to the debugger or the error, not to false.
        if (!convertExecValue(t_value.type, t_value.payload, kTQExecTypeString, t_text))
            return false;
        r_value = IsTrueText(t_text.stringref);
        TQValueRelease(t_text.stringref);
        return true;
    });
}

bool TQExecContext::evalAsDoubleRetrying(TQExpression *expression, uint16_t at_line, uint16_t at_column,
                                         uint16_t error, double &r_value)
{
    return retry(at_line, at_column, error, false, [&]() {
        TQExecValue t_value;
        if (!EvalRaw(*this, expression, kTQExecTypeDouble, t_value))
            return false;
        r_value = t_value.payload.real;
        return true;
    });
}

bool TQExecContext::evalParameterRetrying(TQExpression *expression, uint16_t at_line, uint16_t at_column,
                                          uint16_t error, TQExecValue &r_value)
{
    // A missing parameter counts as empty text and succeeds at once, without entering the retry
    // loop. The constant is retained because the caller owns the value it receives.
    if (expression == nullptr)
    {
        TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
        return true;
    }
    // evalToExecValue records the bad parameter code on every failing attempt, and the caller's
    // own error follows once the loop gives up. The value keeps the type the expression gave it.
    return retry(at_line, at_column, error, false,
                 [&]() { return evalToExecValue(expression, kTQExecErrorBadParameter, r_value); });
}

bool TQExecContext::evalContainerRetrying(TQExpression *expression, uint16_t at_line, uint16_t at_column,
                                          uint16_t error, TQValueRef &r_value)
{
    return retry(at_line, at_column, error, false, [&]() {
        // A variable (with its keys) is read where it lives; anything else
        // is evaluated.
        if (expression->getRootVariable() != nullptr)
        {
            TQContainer t_container;
            TQContainer *t_place = &t_container;
            // Both conditions are needed: the lookup can succeed without yielding a variable, and
            // then there is nothing to read from. When there is one, the container's own read
            // decides whether the attempt succeeds.
            if (expression->evalContainer(*this, t_place) && t_container.variable != nullptr)
                return t_container.eval(*this, r_value);
            // A lookup that gave no variable but left the status normal is not an error, and the
            // expression is evaluated as an ordinary value below. A failed status must stop here,
            // since EvalRaw would report failure whatever the expression gave.
            if (isFailed())
                return false;
        }
        TQExecValue t_value;
        if (!EvalRaw(*this, expression, kTQExecTypeValue, t_value))
            return false;
        r_value = t_value.payload.valueref;
        return true;
    });
}
