// The engine module "com.kestrix.engine": how extension code reaches the
// engine's objects and scripts. Its natives follow the built-in modules'
// conventions: in parameters by value, out parameters as slots filled only on
// success, failures as the pending error.
#pragma once

#include "foundation/array.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "foundation/value.h"

#include <cstdint>

class TQObject;

extern TQTypeInfoRef kTQEngineScriptObjectTypeInfo;
extern TQTypeInfoRef kTQEngineScriptObjectDoesNotExistErrorTypeInfo;
extern TQTypeInfoRef kTQEngineScriptObjectNoContextErrorTypeInfo;

// The module's initialiser and finaliser, run by the virtual machine's
// start-up and shut-down.
bool TQEngineModuleInitialize();
void TQEngineModuleFinalize();

TQTypeInfoRef TQEngineScriptObjectTypeInfo();
// A script object of the object (null: one that does not exist) and part id.
[[nodiscard]] bool TQEngineScriptObjectCreate(TQObject *object, uint32_t part_id, TQValueRef &r_value);
// The object a script object designates; null when it is gone or none.
TQObject *TQEngineScriptObjectGetObject(TQValueRef value, uint32_t *r_part_id = nullptr);

// While raised, every operation that needs script access fails.
void TQEngineBlockScriptAccess();
void TQEngineUnblockScriptAccess();
uint32_t TQEngineGetScriptAccessBlock();

// The object operations without a target address; null with "no default
// stack" thrown when there is none.
TQObject *TQEngineGetDefaultTarget();
// The path inside the running module's resource folder.
[[nodiscard]] bool TQEngineResolveResourcePath(TQStringRef path, TQStringRef &r_path);

// ---- script objects and properties ----
TQValueRef TQEngineExecResolveScriptObject(TQStringRef p_object_id);
void TQEngineEvalScriptObjectExists(TQValueRef p_object, bool *r_exists);
void TQEngineEvalScriptObjectDoesNotExist(TQValueRef p_object, bool *r_exists);
void TQEngineExecGetPropertyOfScriptObject(TQStringRef p_property, TQValueRef p_object, TQValueRef *r_value);
void TQEngineExecSetPropertyOfScriptObject(TQValueRef p_value, TQStringRef p_property, TQValueRef p_object);
void TQEngineEvalOwnerOfScriptObject(TQValueRef p_object, TQValueRef *r_parent);
void TQEngineEvalChildrenOfScriptObject(TQValueRef p_object, TQProperListRef *r_children);
void TQEngineEvalCaller(TQValueRef *r_object);
// The object's script: {"valid": false} when it does not parse, else its
// handlers (private ones with the detail flag, which also adds the names the
// script and each handler declare); null on failure.
TQArrayRef TQEngineExecDescribeScriptOfScriptObject(TQValueRef p_object, bool p_detail);
// The same for an object the engine holds (no access block, no script object).
[[nodiscard]] bool TQEngineDescribeScriptOfObject(TQObject *object, bool detail, TQArrayRef &r_description);

// ---- send, post and execute ----
TQValueRef TQEngineExecSendToScriptObject(bool p_is_function, TQStringRef p_message, TQValueRef p_target);
TQValueRef TQEngineExecSendToScriptObjectWithArguments(bool p_is_function, TQStringRef p_message, TQValueRef p_target,
                                                       TQProperListRef p_arguments);
void TQEngineExecPostToScriptObject(TQStringRef p_message, TQValueRef p_target);
void TQEngineExecPostToScriptObjectWithArguments(TQStringRef p_message, TQValueRef p_target,
                                                 TQProperListRef p_arguments);
TQValueRef TQEngineExecSend(bool p_is_function, TQStringRef p_message);
TQValueRef TQEngineExecSendWithArguments(bool p_is_function, TQStringRef p_message, TQProperListRef p_arguments);
void TQEngineExecPost(TQStringRef p_message);
void TQEngineExecPostWithArguments(TQStringRef p_message, TQProperListRef p_arguments);
void TQEngineEvalMessageWasHandled(bool *r_handled);
void TQEngineEvalMessageWasNotHandled(bool *r_not_handled);
TQValueRef TQEngineExecExecuteScript(TQStringRef p_script);
TQValueRef TQEngineExecExecuteScriptWithArguments(TQStringRef p_script, TQProperListRef p_arguments);
TQValueRef TQEngineExecExecuteScriptInScriptObject(TQStringRef p_script, TQValueRef p_target);
TQValueRef TQEngineExecExecuteScriptInScriptObjectWithArguments(TQStringRef p_script, TQValueRef p_target,
                                                                TQProperListRef p_arguments);

// ---- log, run loop and engine queries ----
void TQEngineExecLog(TQValueRef p_message);
void TQEngineExecLogWithValues(TQStringRef p_format, TQProperListRef p_values);
bool TQEngineAddRunloopAction(void *p_callback, void *p_context, void **r_action);
void TQEngineRemoveRunloopAction(void *p_action);
bool TQEngineRunloopWait();
// Any thread.
void TQEngineRunloopBreakWait();
void TQEngineEvalTheColumnDelimiter(TQStringRef *r_delimiter);
void TQEngineEvalTheRowDelimiter(TQStringRef *r_delimiter);
void TQEngineEvalTheLineDelimiter(TQStringRef *r_delimiter);
void TQEngineEvalTheItemDelimiter(TQStringRef *r_delimiter);
void TQEngineEvalMyResourcesFolder(TQStringRef *r_folder);
void TQEngineEvalKeyIsDown(uint8_t p_key, bool p_from_event, bool *r_state);
TQStringRef TQEngineExecResolveFilePath(TQStringRef p_path);
TQStringRef TQEngineExecResolveFilePathRelativeToObject(TQStringRef p_path, TQValueRef p_object);
