// Values crossing between scripts and extension code: a script value made a
// value of an extension type (arguments, property values), an extension
// value made one a script can hold (results, out arguments), calls of the
// loaded libraries' handlers from scripts, and pending extension errors made
// execution errors.
#pragma once

#include "engine/runtime/message-parameters.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// Converts the slot's value in place towards the type; the context gives
// the number format and octal conversion. r_convertible is false when the
// value has no form of that type (the slot may then hold a partly converted
// value); false only on failure, with the error pending.
[[nodiscard]] bool TQExtensionConvertToType(TQExecContext &ctxt, TQTypeInfoRef type, TQValueRef &x_value,
                                            bool &r_convertible);
// The same, throwing "cannot convert value" when it is not convertible.
[[nodiscard]] bool TQExtensionConvertToTypeOrThrow(TQExecContext &ctxt, TQTypeInfoRef type, TQValueRef &x_value);
// Makes the slot's value one a script can hold in place; throws
// "unrepresentable value" for kinds that have no script form.
[[nodiscard]] bool TQExtensionMakeScriptValue(TQValueRef &x_value);

// Calls the handler of that name of the newest loaded library that has one:
// 1 handled (the result holds its return value), 10 when no library has
// it, 0 on error (recorded in the running context).
uint32_t TQExtensionCallLibraryHandler(TQNameRef name, TQParameter *first);
// Catches the pending error into the context's execution errors, one set of
// lines per level of its backtrace; answers the error status, 0.
uint32_t TQExtensionCatchErrorIntoContext(TQExecContext &ctxt);

// Drops the library-handler map (the engine's close).
void TQExtensionBridgeFinalize();
