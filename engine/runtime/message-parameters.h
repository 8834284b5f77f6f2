// Message parameters: a chain of values handed with a message. Pending
// messages, sockets, URL handlers, the debugger and handler calls carry it.
//
// One record serves both a message's values and the actual parameters of a
// call site, so a handler call binds the list it parsed without copying it.
// The runtime knows only the value side: it makes records, reads and sets
// their values and frees chains of values. Parsing and evaluating a record's
// expression, and freeing a parsed list (whose records own expressions), are
// the language core's (engine/script/parameter.h).
#pragma once

#include "foundation/value.h"

#include <cstdint>

// The language core's parse node and container; the runtime holds them only
// as pointers it never follows.
class TQExpression;
struct TQContainer;

struct TQParameter
{
    TQParameter *next;
    // Retained; null while the parameter has no value.
    TQValueRef value;
    // The parsed actual parameter of a call: owned by the parsed list and
    // freed with it (TQParameterFreeParsedList); null for message
    // parameters.
    TQExpression *expression;
    uint16_t line;
    uint16_t column;
    // The caller's container while the parameter is bound by reference for
    // a call; not owned.
    TQContainer *container;

    // Stores a new reference, releasing the old value.
    void setValue(TQValueRef new_value);
    [[nodiscard]] bool setReal(double real);
    // Borrowed; null while the parameter has none.
    TQValueRef getValue() const { return value; }
    TQContainer *getContainer() const { return container; }
    // Drops the container and releases the value.
    void clear();
};

// A parameter holding a new reference to the value (none for null), without
// an expression; false when out of memory.
[[nodiscard]] bool TQParameterCreate(TQValueRef value, TQParameter *&r_parameter);
// Frees a chain of values: the parameter and every one after it. A parsed
// list, whose records own expressions, goes to TQParameterFreeParsedList.
void TQParameterFreeChain(TQParameter *chain);
