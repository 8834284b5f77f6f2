// What a debugger written in the script language relies on: the breakpoint
// and watched-variable lists, message-box output and the handler providers
// through which extensions answer calls no script handles.
#pragma once

#include "engine/runtime/pending-messages.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdint>

class TQObjectHandle;
struct TQParameter;

struct TQBreakpoint
{
    // Null for a breakpoint without object.
    TQObjectHandle *object;
    uint32_t line;
    // Possibly empty, never null while the entry is in use.
    TQStringRef condition;
};

struct TQWatchedVariable
{
    // Null for a global watch.
    TQObjectHandle *object;
    // Null when none.
    TQNameRef handler;
    TQNameRef variable;
    TQStringRef expression;
};

extern TQBreakpoint *g_breakpoints;
extern uint16_t g_breakpoint_count;
extern TQWatchedVariable *g_watched_variables;
extern uint16_t g_watched_variable_count;

// Object references are read through the object-text seam
// (object-text.h): a line whose reference names no object is dropped.

// One "object,line[,condition]" per line; the previous list is dropped.
void TQBreakpointsSet(TQStringRef text);
[[nodiscard]] bool TQBreakpointsList(TQStringRef &r_list);
// With an object: drops its entries and those whose object is gone. Without:
// frees the whole list.
void TQBreakpointsClear(TQObjectHandle *object);

// One "object,handler,variable,expression" per line.
void TQWatchedVariablesSet(TQStringRef text);
[[nodiscard]] bool TQWatchedVariablesList(TQStringRef &r_list);
void TQWatchedVariablesClear();

// Message-box output: offers the text to "msgchanged" of the context object
// (or the default stack); unless that handles it, the text goes to the debug
// log, or to standard output without a user interface.
void TQDebuggerPutMessageBox(TQObjectHandle *context_object, TQStringRef text, TQNameRef handler_name,
                             uint32_t line);

// ---- handler providers ----

// A kind-0 provider's operations. Kind-1 descriptors are opaque to the engine.
struct TQHandlerProvider
{
    bool (*has_handler)(const TQHandlerProvider *descriptor, TQNameRef name);
    // True when the provider handled the call; r_status is then its status.
    bool (*call_handler)(const TQHandlerProvider *descriptor, TQNameRef name, TQParameter *parameters,
                         TQMessageStatus &r_status);
};

typedef bool (*TQProviderCallback)(void *context, const void *descriptor);

[[nodiscard]] bool TQProviderRegister(uint32_t kind, const void *descriptor);
void TQProviderUnregister(uint32_t kind, const void *descriptor);
[[nodiscard]] bool TQProviderForEach(uint32_t kind, TQProviderCallback callback, void *context);
[[nodiscard]] bool TQProviderHasHandler(TQNameRef name);
// Whether any provider is registered: their answers may change at any time.
[[nodiscard]] bool TQProviderAnyRegistered();
// True when a provider handled the call; r_status is then its status.
[[nodiscard]] bool TQExecCallHandlerProviders(TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status);

// ---- trace state ----

class TQExecContext;

constexpr uint16_t kTQDebugContextLimit = 100;
constexpr uint16_t kTQTraceDepthNone = 0xFFFF;

extern TQExecContext *TQCallStack[kTQDebugContextLimit];
extern uint16_t g_debug_context_count;
extern bool g_tracing;
extern uint16_t g_trace_depth;
extern TQObjectHandle *g_debug_object;
extern bool g_debug_continue;
extern bool g_debug_abort;
extern bool g_trace_error_active;
extern uint32_t g_trace_error_count;
extern TQObjectHandle *g_trace_return;
// The messageMessages property: objects hear of handled and unhandled messages.
extern bool TQMessageMessages;

// traceReturn is g_debug_continue: cleared before each debugger message, set
// again by the debugger to go on (true at start).
// traceStack: while it designates a stack, that stack's handlers run traced.
extern TQObjectHandle *TQTraceStack;
// traceDelay: kept for scripts; the engine does not wait on it.
extern uint16_t TQTraceDelay;
// The window in which the debugger shows a trace stop; 0 when none.
extern uintptr_t TQTraceWindow;
// The entry of the context stack the debugger shows; kTQTraceDepthNone when
// none. Each message sent clears it.
extern uint16_t TQDebugContextIndex;

// False when the stack is full and the context was not pushed.
[[nodiscard]] bool TQDebugContextPush(TQExecContext *context);
void TQDebugContextPop();

// ---- what the context's debugger messages build on ----
// The messages themselves are members of TQExecContext (exec-context.h).

// A name as debugger text: its string, or the empty string for none.
TQStringRef TQDebuggerNameString(TQNameRef name);
// Whether the breakpoint stops at this line of a script run for the owner
// (null for a script without object): a breakpoint without object matches
// only such a script, any other only its own, still existing object.
bool TQBreakpointMatches(const TQBreakpoint &breakpoint, uint32_t line, TQObjectHandle *owner);
// Once the debugger has handled a message: waits, dispatching events, until
// the debugger says to continue; the context object becomes the "traceDone"
// target when there is none alive. True when the debugger asked to abort (the
// request is then cleared); otherwise tracing resumes while a debug object
// exists.
bool TQDebuggerAwaitContinue(TQObjectHandle *context_object);
