// What a script can ask about its running handler, the message target and
// the engine itself. Each writes its value or fails through the context.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// The release this engine reports and its build.
inline constexpr const char *kTQEngineVersion = "8.1.0";
inline constexpr int32_t kTQEngineBuildNumber = 1;

// ---- the running handler ----
void TQEngineEvalParam(TQExecContext &ctxt, int32_t parameter, TQValueRef &r_result);
void TQEngineEvalParamCount(TQExecContext &ctxt, int32_t &r_result);
void TQEngineEvalParams(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalResult(TQExecContext &ctxt, TQValueRef &r_result);
void TQEngineEvalLocalNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalVariableNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalGlobalNames(TQExecContext &ctxt, TQStringRef &r_result);
// A field's or a button's text; any other object's name.
void TQEngineEvalMe(TQExecContext &ctxt, TQStringRef &r_result);
// The target's name; empty when it no longer exists.
void TQEngineEvalTarget(TQExecContext &ctxt, TQStringRef &r_result);
// The same, except that a field target gives its text.
void TQEngineEvalTargetContents(TQExecContext &ctxt, TQStringRef &r_result);

// ---- the vocabulary ----
void TQEngineEvalCommandNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalConstantNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalFunctionNames(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalPropertyNames(TQExecContext &ctxt, TQStringRef &r_result);

// ---- the engine and its host ----
void TQEngineEvalVersion(TQExecContext &ctxt, TQNameRef &r_result);
void TQEngineEvalBuildNumber(TQExecContext &ctxt, int32_t &r_result);
void TQEngineEvalPlatform(TQExecContext &ctxt, TQNameRef &r_result);
void TQEngineEvalEnvironment(TQExecContext &ctxt, TQNameRef &r_result);
void TQEngineEvalMachine(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalProcessor(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalSystemVersion(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalInterrupt(TQExecContext &ctxt, bool &r_result);
void TQEngineEvalSysError(TQExecContext &ctxt, uint32_t &r_result);
// One line per pending message with an id and a living target.
void TQEngineEvalPendingMessages(TQExecContext &ctxt, TQStringRef &r_result);

// ---- the command line ----
void TQEngineEvalCommandName(TQExecContext &ctxt, TQStringRef &r_result);
void TQEngineEvalCommandArguments(TQExecContext &ctxt, TQArrayRef &r_result);
// Index 0 records kTQExecErrorCommandArgumentBadIndex; an index without an
// argument gives the empty text.
void TQEngineEvalCommandArgumentAtIndex(TQExecContext &ctxt, uint32_t index, TQValueRef &r_result);
