// What a debugger written in script works with: debugdo, breakpoints,
// assert, and the trace, breakpoint, watch, context and log properties.
#pragma once

#include "engine/exec/global-property-accessors.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdint>

// Assert modes.
constexpr uint32_t kTQAssertPlain = 0;
constexpr uint32_t kTQAssertTrue = 1;
constexpr uint32_t kTQAssertFalse = 2;
constexpr uint32_t kTQAssertSuccess = 3;
constexpr uint32_t kTQAssertFailure = 4;

// The message the log command sends; null means "log".
extern TQNameRef g_log_message;

void TQDebuggingExecDebugDo(TQExecContext &ctxt, TQStringRef script, uint16_t line, uint16_t column);
void TQDebuggingExecBreakpoint(TQExecContext &ctxt, uint16_t line, uint16_t column);
void TQDebuggingExecAssert(TQExecContext &ctxt, uint32_t mode, bool evaluated, bool value);
// Quit's part: the trace stack is forgotten.
void TQDebuggingForgetTraceStack();

// The getters and setters of the debugging properties are declared with the
// global property accessors.
