// How scripts change the way script runs: do and do in caller, return, quit,
// cancel, the waits, and the locks on messages and error dialogs.
#pragma once

#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <cstdint>

class TQExpression;

// Wait units: the function ids of milliseconds, seconds and ticks; 0 for the
// forms without a duration.
constexpr uint16_t kTQWaitUnitNone = 0;

void TQEngineExecDo(TQExecContext &ctxt, TQStringRef script, uint16_t line, uint16_t column);
// kTQExecErrorDoInCallerFailed when the running handler has no caller on the
// call stack.
void TQEngineExecDoInCaller(TQExecContext &ctxt, TQStringRef script, uint16_t line, uint16_t column);
void TQEngineExecReturn(TQExecContext &ctxt, TQValueRef value);
void TQEngineExecReturnValue(TQExecContext &ctxt, TQValueRef value);
void TQEngineExecReturnError(TQExecContext &ctxt, TQValueRef value);
// The result gets the value, "TQurlresult" the url result.
void TQExecReturnWithUrlResult(TQExecContext &ctxt, TQValueRef value, TQValueRef url_result);
// A "shutDownRequest" that a handler takes refuses the quit.
void TQEngineExecQuit(TQExecContext &ctxt, int32_t status);
void TQEngineExecCancel(TQExecContext &ctxt, uint32_t id);
void TQEngineExecWaitFor(TQExecContext &ctxt, double duration, uint16_t unit, bool with_messages);
void TQEngineExecWaitUntil(TQExecContext &ctxt, TQExpression *condition, bool with_messages);
void TQEngineExecWaitWhile(TQExecContext &ctxt, TQExpression *condition, bool with_messages);
void TQEngineExecLockMessages(TQExecContext &ctxt);
void TQEngineExecUnlockMessages(TQExecContext &ctxt);
void TQEngineExecLockErrors(TQExecContext &ctxt);
void TQEngineExecUnlockErrors(TQExecContext &ctxt);

// The object uncaught errors are shown for while error dialogs are locked;
// null when none.
extern TQObjectHandle *g_error_dialog_object;
