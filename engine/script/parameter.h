// The language core's side of parameters: the actual parameters of a call
// site, parsed into the records of engine/runtime/message-parameters.h, and
// their evaluation. A parsed list owns its records' expressions and is freed
// with TQParameterFreeParsedList; a chain of values alone (a message's) with
// TQParameterFreeChain.
#pragma once

#include "engine/runtime/message-parameters.h"
#include "foundation/string.h"
#include "foundation/value.h"

class TQExecContext;
class TQScriptLexer;
struct TQExecValue;

// Parses one expression into the parameter (commas end it); failure records
// kTQParseErrorBadParameter at the parameter's position.
bool TQParameterParse(TQParameter &parameter, TQScriptLexer &lexer);
// Frees a parsed list: each record's expression and value, and the records.
void TQParameterFreeParsedList(TQParameter *first);

// Takes over the execution value as a value reference; false (the value
// released) when it cannot be made.
[[nodiscard]] bool TQParameterSetExecValue(TQParameter &parameter, TQExecContext &ctxt, TQExecValue &x_value);
// The container's current value when bound by reference, else a copy of the
// value (empty when none).
[[nodiscard]] bool TQParameterCopyValue(TQParameter &parameter, TQExecContext &ctxt, TQValueRef &r_value);
[[nodiscard]] bool TQParameterGetExecValue(TQParameter &parameter, TQExecContext &ctxt, TQExecValue &r_value);
// The expression evaluated with kTQExecErrorBadParameter; empty without one.
[[nodiscard]] bool TQParameterEvalAsString(TQParameter &parameter, TQExecContext &ctxt, TQStringRef &r_string);
[[nodiscard]] bool TQParameterEvalToExecValue(TQParameter &parameter, TQExecContext &ctxt, TQExecValue &r_value);
// False without an expression or when it is no container.
[[nodiscard]] bool TQParameterEvalContainer(TQParameter &parameter, TQExecContext &ctxt,
                                            TQContainer *&r_container);
