// Messages that scripts send: send, call, send in time, the script form of
// send and dispatch; and the front scripts, back scripts and stacks in use
// beside the message path.
#pragma once

#include "engine/objects/object/chunk-objects.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdint>

class TQObject;
class TQStack;
struct TQParameter;

// Message kinds of dispatch.
constexpr uint32_t kTQDispatchCommand = 1;
constexpr uint32_t kTQDispatchFunction = 2;

// The name before the first space-like character; the rest split at commas
// outside quotes, each piece evaluated as one expression, or kept as text
// when it is none. Records nothing.
[[nodiscard]] bool TQEngineParseMessageText(TQExecContext &ctxt, TQStringRef text, TQNameRef &r_name,
                                            TQParameter *&r_parameters);
// What a send statement's last text without parameters named: a statement
// sending the same immutable text again skips the name lookup.
struct TQMessageNameCache
{
    TQStringRef text = nullptr;
    TQNameRef name = nullptr;

    TQMessageNameCache() = default;
    TQMessageNameCache(const TQMessageNameCache &) = delete;
    TQMessageNameCache &operator=(const TQMessageNameCache &) = delete;
    ~TQMessageNameCache() { forget(); }
    void forget();
};

// A null target means the running object.
void TQEngineSendMessageText(TQExecContext &ctxt, TQStringRef text, TQObject *target, bool is_send,
                             TQMessageNameCache *cache = nullptr);
void TQEngineExecSend(TQExecContext &ctxt, TQStringRef text, TQObject *target, TQMessageNameCache *cache = nullptr);
void TQEngineExecCall(TQExecContext &ctxt, TQStringRef text, TQObject *target, TQMessageNameCache *cache = nullptr);
void TQEngineExecSendScript(TQExecContext &ctxt, TQStringRef script, TQObject *target);
// Unit: the function id of milliseconds, seconds or ticks. The result is the
// id.
void TQEngineExecSendInTime(TQExecContext &ctxt, TQStringRef text, TQObject *target, double delay, uint16_t unit);
// The delivery status (1 or 4 handled, 8 passed, 10/11 not handled, 0 error).
uint32_t TQEngineDispatchMessage(TQExecContext &ctxt, uint32_t kind, TQNameRef name, const TQObjectPart *target,
                                 TQParameter *parameters);
// Puts "handled", "passed", "unhandled" or empty into "it".
void TQEngineExecDispatch(TQExecContext &ctxt, uint32_t kind, TQNameRef name, const TQObjectPart *target,
                          TQParameter *parameters);

// Runs the text as statements of the object, the object as target; the
// status ends in the context (0 when the text failed).
void TQEngineExecuteStatementsInObject(TQExecContext &ctxt, TQObject *object, TQStringRef text);

// ---- front scripts, back scripts and stacks in use ----

void TQEngineExecInsertScript(TQExecContext &ctxt, TQObject *object, bool front);
void TQEngineExecRemoveScript(TQExecContext &ctxt, TQObject *object, bool front);
void TQEngineExecRemoveAllScripts(TQExecContext &ctxt, bool front);
// The long ids of the live entries from the head, one a line.
[[nodiscard]] bool TQEngineListScriptObjects(bool front, TQStringRef &r_list);
void TQEngineEvalBackScripts(TQExecContext &ctxt, TQStringRef &r_list);
void TQEngineEvalFrontScripts(TQExecContext &ctxt, TQStringRef &r_list);

// The stacks in use, the newest last.
constexpr uint16_t kTQStacksInUseLimit = UINT16_MAX;

void TQEngineExecStartUsingStack(TQExecContext &ctxt, TQObject *stack);
void TQEngineExecStartUsingStackByName(TQExecContext &ctxt, TQStringRef name);
void TQEngineExecStopUsingStack(TQExecContext &ctxt, TQObject *stack);
void TQEngineExecStopUsingStackByName(TQExecContext &ctxt, TQStringRef name);
// Short names, newest first, one a line.
void TQEngineGetStacksInUse(TQExecContext &ctxt, TQStringRef &r_list);
// A stack by name as scripts find it, from the default stack; null when none.
TQStack *TQEngineFindStackByName(TQStringRef name);
// Forgets every stack in use (engine close and tests).
void TQEngineClearStacksInUse();
