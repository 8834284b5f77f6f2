// Message parameters: a chain of values handed with a message. Only what
// pending messages need exists so far (make, read the value, free a chain);
// evaluation of parameter expressions comes with the script language.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExpression;
class TQScriptLexer;
struct TQContainer;

struct TQParameter
{
    TQParameter *next;
    // Retained; null while the parameter has no value.
    TQValueRef value;
    // The parsed actual parameter of a call; owned, null for message
    // parameters.
    TQExpression *expression;
    uint16_t line;
    uint16_t column;
    // The caller's container while the parameter is bound by reference for
    // a call; not owned.
    TQContainer *container;
};

// Parses one expression into the parameter (commas end it); failure records
// parse error 265 at the parameter's position.
bool TQParameterParse(TQParameter &parameter, TQScriptLexer &lexer);

// A parameter holding a new reference to the value; false when out of memory.
[[nodiscard]] bool TQParameterCreate(TQValueRef value, TQParameter *&r_parameter);
// Frees the parameter and every one after it.
void TQParameterFreeChain(TQParameter *chain);
