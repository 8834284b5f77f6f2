// Built-in function classes of the engine's own that parse their own
// parameter forms: the command arguments and uuid.
#pragma once

#include "engine/syntax/function.h"

// 'commandArguments' alone gives the array; with an index, that argument.
class TQCommandArgumentsFunction : public TQFunction
{
public:
    ~TQCommandArgumentsFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_index = nullptr;
};

// uuid(), uuid(kind), uuid(kind, namespace, name).
class TQUuidFunction : public TQFunction
{
public:
    ~TQUuidFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_parameters[3] = {nullptr, nullptr, nullptr};
    uint32_t m_count = 0;
};

// "the target" is the target's name; the bare word "target" a field
// target's text.
class TQTargetFunction : public TQFunction
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    bool m_contents = false;
};

// The engine's classes by function id; null for other ids.
TQExpression *TQEngineFunctionCreate(uint16_t id);
