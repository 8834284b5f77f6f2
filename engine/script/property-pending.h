// Until property references and the global property table exist, "set"
// parses its property with this stand-in and its assignment fails.
#pragma once

#include "engine/script/expression.h"
#include "foundation/value.h"

class TQChunk;
class TQExecContext;

// "[the] <word> [of <object>]": the property word and the object chunk.
class TQPendingPropertyReference : public TQExpression
{
public:
    ~TQPendingPropertyReference() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;

private:
    TQNameRef m_name = nullptr;
    TQChunk *m_object = nullptr;
};

// Fails: no property can be assigned yet.
void TQPropertyAssignPending(TQExecContext &ctxt, TQExpression *property, TQValueRef value);
