// Message parameters: a chain of values handed with a message. Only what
// pending messages need exists so far (make, read the value, free a chain);
// evaluation of parameter expressions comes with the script language.
#pragma once

#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQExpression;
class TQScriptLexer;
struct TQContainer;
struct TQExecValue;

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

    // Stores a new reference, releasing the old value.
    void setValue(TQValueRef new_value);
    // Takes over the execution value as a value reference; false (the value
    // released) when it cannot be made.
    [[nodiscard]] bool setExecValue(TQExecContext &ctxt, TQExecValue &x_value);
    [[nodiscard]] bool setReal(double real);
    // Borrowed; null while the parameter has none.
    TQValueRef getValue() const { return value; }
    // The container's current value when bound by reference, else a copy of
    // the value (empty when none).
    [[nodiscard]] bool copyValue(TQExecContext &ctxt, TQValueRef &r_value);
    [[nodiscard]] bool getExecValue(TQExecContext &ctxt, TQExecValue &r_value);
    // The expression evaluated with error 380; empty without one.
    [[nodiscard]] bool evalAsString(TQExecContext &ctxt, TQStringRef &r_string);
    [[nodiscard]] bool evalToExecValue(TQExecContext &ctxt, TQExecValue &r_value);
    // False without an expression or when it is no container.
    [[nodiscard]] bool evalContainer(TQExecContext &ctxt, TQContainer *&r_container);
    TQContainer *getContainer() const { return container; }
    // Drops the container and releases the value.
    void clear();
};

// Parses one expression into the parameter (commas end it); failure records
// parse error 265 at the parameter's position.
bool TQParameterParse(TQParameter &parameter, TQScriptLexer &lexer);

// A parameter holding a new reference to the value; false when out of memory.
[[nodiscard]] bool TQParameterCreate(TQValueRef value, TQParameter *&r_parameter);
// Frees the parameter and every one after it.
void TQParameterFreeChain(TQParameter *chain);
