// What a debugger written in script works with: debugdo, breakpoints,
// assert, and the trace, breakpoint, watch, context and log properties.
#pragma once

#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdint>

constexpr uint16_t kTQExecErrorTraceStack = 454;

// Assert modes.
constexpr uint32_t kTQAssertPlain = 0;
constexpr uint32_t kTQAssertTrue = 1;
constexpr uint32_t kTQAssertFalse = 2;
constexpr uint32_t kTQAssertSuccess = 3;
constexpr uint32_t kTQAssertFailure = 4;

// traceAbort and traceReturn as scripts see them (the debugger's abort and
// continue flags); traceDelay is only kept.
extern bool &g_trace_abort;
extern bool &g_trace_return_flag;
extern uint16_t g_trace_delay;
// The call-stack entry debugdo and debugContext use; 65535 for none.
constexpr uint16_t kTQDebugContextNone = 0xFFFF;
extern uint16_t TQDebugContextIndex;
// The message the log command sends.
extern TQNameRef g_log_message;

void TQDebuggingExecDebugDo(TQExecContext &ctxt, TQStringRef script, uint16_t line, uint16_t column);
void TQDebuggingExecBreakpoint(TQExecContext &ctxt, uint16_t line, uint16_t column);
void TQDebuggingExecAssert(TQExecContext &ctxt, uint32_t mode, bool evaluated, bool value);

bool TQDebuggingGetTraceAbort(TQExecContext &ctxt);
void TQDebuggingSetTraceAbort(TQExecContext &ctxt, bool value);
uint16_t TQDebuggingGetTraceDelay(TQExecContext &ctxt);
void TQDebuggingSetTraceDelay(TQExecContext &ctxt, uint16_t value);
bool TQDebuggingGetTraceReturn(TQExecContext &ctxt);
void TQDebuggingSetTraceReturn(TQExecContext &ctxt, bool value);
void TQDebuggingGetTraceStack(TQExecContext &ctxt, TQStringRef &r_name);
// An empty name forgets the stack; an unknown one records 454.
void TQDebuggingSetTraceStack(TQExecContext &ctxt, TQStringRef name);
void TQDebuggingForgetTraceStack();
uint32_t TQDebuggingGetTraceUntil(TQExecContext &ctxt);
void TQDebuggingSetTraceUntil(TQExecContext &ctxt, uint32_t value);
bool TQDebuggingGetMessageMessages(TQExecContext &ctxt);
void TQDebuggingSetMessageMessages(TQExecContext &ctxt, bool value);
void TQDebuggingGetBreakpoints(TQExecContext &ctxt, TQStringRef &r_list);
void TQDebuggingSetBreakpoints(TQExecContext &ctxt, TQStringRef list);
void TQDebuggingGetWatchedVariables(TQExecContext &ctxt, TQStringRef &r_list);
void TQDebuggingSetWatchedVariables(TQExecContext &ctxt, TQStringRef list);
void TQDebuggingGetDebugContext(TQExecContext &ctxt, TQStringRef &r_value);
void TQDebuggingSetDebugContext(TQExecContext &ctxt, TQStringRef value);
void TQDebuggingGetExecutionContexts(TQExecContext &ctxt, TQStringRef &r_list);
void TQDebuggingGetLogMessage(TQExecContext &ctxt, TQStringRef &r_name);
void TQDebuggingSetLogMessage(TQExecContext &ctxt, TQStringRef name);
