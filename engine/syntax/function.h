// Built-in functions: the factory that makes the node of a function id, the
// base every function node shares, and the three families almost all of them
// are instances of (no parameter, one parameter, a list of numbers). A family
// instance differs from its siblings only in its operation, types and codes.
#pragma once

#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/parameter.h"
#include "foundation/value.h"

#include <cstdint>

class TQScriptLexer;

// The node of a function id, members cleared, or null when the id has no
// class here (the mode hook is asked for those). The caller owns it.
TQExpression *TQFunctionCreate(uint16_t id);

class TQFunction : public TQExpression
{
public:
    // 'the f' reads nothing more; otherwise only '()' follows
    // (kTQParseErrorFunctionNoParentheses).
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;

    // The parameters as numbers: none gives none; one array gives its
    // elements, one other value its comma-separated items (empty ones 0);
    // several give one number each. A value that is no number records
    // kTQExecErrorFunctionParameter.
    // The caller frees r_numbers (TQMemoryFreeArray).
    [[nodiscard]] static bool evalNumberList(TQExecContext &ctxt, TQParameter *parameters, double *&r_numbers,
                                             uindex_t &r_count);
};

// The families' shared parts; the templates add what the operation needs.
class TQNullaryFunctionBase : public TQFunction
{
};

class TQUnaryFunctionBase : public TQFunction
{
public:
    ~TQUnaryFunctionBase() override;

protected:
    uint32_t parseParameter(TQScriptLexer &lexer, bool the_form, uint16_t parse_error);

    TQExpression *parameter = nullptr;
};

class TQNumberListFunctionBase : public TQFunction
{
public:
    ~TQNumberListFunctionBase() override;

protected:
    uint32_t parseList(TQScriptLexer &lexer, uint16_t parse_error);
    // Evaluates the list and hands it to the operation; false when the list
    // did not evaluate (the list error is recorded then) or the operation
    // failed.
    bool evalList(TQExecContext &ctxt, uint16_t list_error,
                  void (*operation)(TQExecContext &, double *, uindex_t, double &), double &r_result);

    TQParameter *parameters = nullptr;
};

// ---- parameter evaluation and result storing by type ----

inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, TQValueRef &r)
{
    return ctxt.evalAsValue(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, TQStringRef &r)
{
    return ctxt.evalAsString(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, TQNameRef &r)
{
    return ctxt.evalAsName(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, TQDataRef &r)
{
    return ctxt.evalAsData(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, TQArrayRef &r)
{
    return ctxt.evalAsArray(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, TQPoint &r)
{
    return ctxt.evalAsPoint(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, double &r)
{
    return ctxt.evalAsDouble(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, int32_t &r)
{
    return ctxt.evalAsInteger(e, error, r);
}
inline bool TQFunctionEvalParameter(TQExecContext &ctxt, TQExpression *e, uint16_t error, uint32_t &r)
{
    return ctxt.evalAsUnsigned(e, error, r);
}

// Value references are released; plain values need nothing.
template <typename T>
inline void TQFunctionReleaseValue(T &)
{
}
template <typename T>
inline void TQFunctionReleaseValue(T *&x_value)
{
    TQValueRelease(x_value);
    x_value = nullptr;
}

void TQFunctionStoreResult(TQExecValue &r_out, TQValueRef value);
void TQFunctionStoreResult(TQExecValue &r_out, TQStringRef value);
void TQFunctionStoreResult(TQExecValue &r_out, TQNameRef value);
void TQFunctionStoreResult(TQExecValue &r_out, TQDataRef value);
void TQFunctionStoreResult(TQExecValue &r_out, TQArrayRef value);
void TQFunctionStoreResult(TQExecValue &r_out, uint32_t value);
void TQFunctionStoreResult(TQExecValue &r_out, int32_t value);
void TQFunctionStoreResult(TQExecValue &r_out, bool value);
void TQFunctionStoreResult(TQExecValue &r_out, double value);
void TQFunctionStoreResult(TQExecValue &r_out, TQPoint value);
void TQFunctionStoreResult(TQExecValue &r_out, TQColor value);

// ---- the families ----

template <uint16_t Id, auto Operation, typename Result>
class TQNullaryFunction : public TQNullaryFunctionBase
{
public:
    static constexpr uint16_t kId = Id;

    void eval(TQExecContext &ctxt, TQExecValue &r_out) override
    {
        Result t_result{};
        // Some operations answer whether they succeeded; the status says it too.
        (void)Operation(ctxt, t_result);
        if (ctxt.isFailed())
        {
            TQFunctionReleaseValue(t_result);
            return;
        }
        TQFunctionStoreResult(r_out, t_result);
    }
};

template <uint16_t Id, auto Operation, typename Parameter, uint16_t ParameterError, uint16_t ParseError,
          typename Result>
class TQUnaryFunction : public TQUnaryFunctionBase
{
public:
    static constexpr uint16_t kId = Id;

    uint32_t parse(TQScriptLexer &lexer, bool the_form) override
    {
        return parseParameter(lexer, the_form, ParseError);
    }

    void eval(TQExecContext &ctxt, TQExecValue &r_out) override
    {
        Parameter t_parameter{};
        if (!TQFunctionEvalParameter(ctxt, parameter, ParameterError, t_parameter))
            return;
        Result t_result{};
        (void)Operation(ctxt, t_parameter, t_result);
        TQFunctionReleaseValue(t_parameter);
        if (ctxt.isFailed())
        {
            TQFunctionReleaseValue(t_result);
            return;
        }
        TQFunctionStoreResult(r_out, t_result);
    }
};

template <uint16_t Id, auto Operation, uint16_t ParseError, uint16_t ListError>
class TQNumberListFunction : public TQNumberListFunctionBase
{
public:
    static constexpr uint16_t kId = Id;

    uint32_t parse(TQScriptLexer &lexer, bool) override { return parseList(lexer, ParseError); }

    void eval(TQExecContext &ctxt, TQExecValue &r_out) override
    {
        double t_result;
        if (evalList(ctxt, ListError, Operation, t_result))
            TQFunctionStoreResult(r_out, t_result);
    }
};
