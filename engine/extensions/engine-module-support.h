// What the engine module's natives share: their checks, their execution
// context and the engine module's state.
#pragma once

#include "engine/script/exec-context.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQObject;
struct TQParameter;

namespace enginemodule
{

// False with the no-context error pending while script access is blocked.
bool CheckAccess();
// The script object's object; null with the does-not-exist error pending.
TQObject *ExistingObject(TQValueRef script_object, uint32_t &r_part_id);
// A fresh context as for a handler start, the default stack as "me".
void InitContext(TQExecContext &ctxt);
// Always false: the generic error with the reason.
bool Fail(const char *reason);
// Sets a built-in or (in the current set) custom property; "script error"
// when the engine refuses.
bool SetPropertyOfObject(TQObject *object, uint32_t part_id, TQStringRef property, TQValueRef value);

}  // namespace enginemodule
