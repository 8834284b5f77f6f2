// Message parameters: a chain of values handed with a message. Only what
// pending messages need exists so far (make, read the value, free a chain);
// evaluation of parameter expressions comes with the script language.
#pragma once

#include "foundation/value.h"

struct TQParameter
{
    TQParameter *next;
    // Retained; null while the parameter has no value.
    TQValueRef value;
};

// A parameter holding a new reference to the value; false when out of memory.
[[nodiscard]] bool TQParameterCreate(TQValueRef value, TQParameter *&r_parameter);
// Frees the parameter and every one after it.
void TQParameterFreeChain(TQParameter *chain);
