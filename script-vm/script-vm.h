// The extension-language virtual machine: its life, handler calls on
// instances, properties and its sixteen run-time error types.
#pragma once

#include "script-vm/script-object.h"

#include "foundation/system.h"

// Learns the name of every registered built-in module and creates the
// run-time error types. A built-in module is read and made usable when it is
// first looked up (a module that cannot be made usable stays unusable). False
// when a built-in image's header is damaged or a name is loaded twice.
[[nodiscard]] bool TQScriptInitialize();
// Releases every built-in module read (each finaliser runs) and the error
// types.
void TQScriptFinalize();
// Reads the built-in module of that name if it is not read yet (and makes it
// usable); false when there is none. TQScriptLookupModule asks it.
[[nodiscard]] bool TQScriptLoadBuiltinModuleNamed(TQNameRef name, TQScriptModuleRef &r_module);
// Reads every built-in module not read yet, then calls back in list order.
typedef bool (*TQScriptForEachBuiltinModuleCallback)(void *context, TQScriptModuleRef module);
[[nodiscard]] bool TQScriptForEachBuiltinModule(TQScriptForEachBuiltinModuleCallback callback, void *context);

// Runs one handler definition of the instance. On success the result is the
// caller's, and out and inout parameters have replaced their entries in the
// argument array. Byte code calling byte code runs in one loop, never deeper
// on the machine stack.
[[nodiscard]] bool TQScriptCallHandlerDefinitionOfInstance(TQScriptInstanceRef instance,
                                                           TQScriptDefinition *definition, TQValueRef *arguments,
                                                           uindex_t argument_count, TQValueRef &r_result);
[[nodiscard]] bool TQScriptCallHandlerOfInstance(TQScriptInstanceRef instance, TQNameRef name,
                                                 TQValueRef *arguments, uindex_t argument_count,
                                                 TQValueRef &r_result);
[[nodiscard]] bool TQScriptCallHandlerOfInstanceIfFound(TQScriptInstanceRef instance, TQNameRef name,
                                                        TQValueRef *arguments, uindex_t argument_count,
                                                        TQValueRef &r_result);
[[nodiscard]] bool TQScriptGetPropertyOfInstance(TQScriptInstanceRef instance, TQNameRef name,
                                                 TQValueRef &r_value);
[[nodiscard]] bool TQScriptSetPropertyOfInstance(TQScriptInstanceRef instance, TQNameRef name, TQValueRef value);

// The program's own library (made by TQScriptInitialize), where bindings that
// name no library look; null before start-up and after shut-down.
TQSLibraryRef TQScriptGetOwnLibrary();
// The engine's loader of foreign libraries by name (null: open the name as a
// path). Start-up removes any loader set before it.
typedef bool (*TQScriptLoadLibraryCallback)(TQScriptModuleRef module, TQStringRef name, TQSLibraryRef &r_library);
void TQScriptSetLoadLibraryCallback(TQScriptLoadLibraryCallback callback);
TQScriptLoadLibraryCallback TQScriptGetLoadLibraryCallback();

// Whether extension code may touch files (the engine's secure mode says);
// without a check installed it may.
typedef bool (*TQScriptDiskAccessCheck)();
void TQScriptSetDiskAccessCheck(TQScriptDiskAccessCheck check);
[[nodiscard]] bool TQScriptCanAccessDisk();

// Foreign handler binding: strict (an unbound handler is an error) and
// tolerant (r_bound says whether it is bound).
[[nodiscard]] bool TQScriptBindForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition);
[[nodiscard]] bool TQScriptTryBindForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition,
                                                 bool &r_bound);
// Calls a foreign handler with values for its parameters (a missing in value
// is nothing); out and inout values replace their entries.
[[nodiscard]] bool TQScriptCallForeignHandler(TQScriptInstanceRef instance, TQScriptDefinition *definition,
                                              TQValueRef *arguments, uindex_t argument_count, TQValueRef &r_result);
// Fills native storage of the type from a value (null: an out parameter's
// initial contents); r_conforms is false when the value's type does not fit.
[[nodiscard]] bool TQScriptExportArgument(TQValueRef value, const TQResolvedTypeInfo &type, void *storage,
                                          bool &r_conforms);
// Makes a value from native storage of the type; r_taken says the value took
// the storage's contents over (they must not be released again).
[[nodiscard]] bool TQScriptImportResult(const TQResolvedTypeInfo &type, void *storage, bool &r_taken,
                                        TQValueRef &r_value);

// Writes the module's public interface as lines of text (two spaces of
// indentation per open block, at most ten). Needs no usable module.
[[nodiscard]] bool TQScriptWriteInterfaceOfModule(TQStreamRef stream, TQScriptModuleRef module);

// The host hooks run around every outermost call on an instance of a widget
// module.
typedef uintptr_t (*TQScriptHostBeforeHook)(TQScriptInstanceRef instance, void *host_pointer);
typedef void (*TQScriptHostAfterHook)(TQScriptInstanceRef instance, void *host_pointer, uintptr_t word);
void TQScriptSetHostHooks(TQScriptHostBeforeHook before, TQScriptHostAfterHook after);
TQScriptModuleRef TQScriptGetCurrentModule();
TQScriptModuleRef TQScriptSetCurrentModule(TQScriptModuleRef module);

// A limit on the instructions that outermost calls may run in all (0: none),
// so that fuzzing can run handlers that never return. Exceeding it fails the
// call with a generic error.
void TQScriptSetStepBudget(uint64_t steps);

// The run-time error types, all of domain "runtime".
extern TQTypeInfoRef kTQScriptVariableUsedBeforeAssignedErrorTypeInfo;
extern TQTypeInfoRef kTQScriptReturnValueTypeErrorTypeInfo;
extern TQTypeInfoRef kTQScriptVariableValueTypeErrorTypeInfo;
extern TQTypeInfoRef kTQScriptArgumentValueTypeErrorTypeInfo;
extern TQTypeInfoRef kTQScriptNotABooleanValueErrorTypeInfo;
extern TQTypeInfoRef kTQScriptNotAStringValueErrorTypeInfo;
extern TQTypeInfoRef kTQScriptWrongNumberOfArgumentsErrorTypeInfo;
extern TQTypeInfoRef kTQScriptForeignHandlerBindingErrorTypeInfo;
extern TQTypeInfoRef kTQScriptPolymorphicHandlerBindingErrorTypeInfo;
extern TQTypeInfoRef kTQScriptNoMatchingHandlerErrorTypeInfo;
extern TQTypeInfoRef kTQScriptCannotSetReadOnlyPropertyErrorTypeInfo;
extern TQTypeInfoRef kTQScriptPropertyUsedBeforeAssignedErrorTypeInfo;
extern TQTypeInfoRef kTQScriptPropertyValueTypeErrorTypeInfo;
extern TQTypeInfoRef kTQScriptNotAHandlerValueErrorTypeInfo;
extern TQTypeInfoRef kTQScriptHandlerNotFoundErrorTypeInfo;
extern TQTypeInfoRef kTQScriptPropertyNotFoundErrorTypeInfo;

// Creates the sixteen types once (later calls succeed at once); released by
// TQScriptFinalize.
[[nodiscard]] bool TQScriptCreateErrorTypes();
void TQScriptReleaseErrorTypes();

// The built-in module "__builtin__"'s natives.
bool TQScriptBuiltinRepeatCounted(uint32_t *x_count);
bool TQScriptBuiltinRepeatUpToCondition(double counter, double limit);
bool TQScriptBuiltinRepeatDownToCondition(double counter, double limit);
double TQScriptBuiltinRepeatUpToIterate(double counter, double step);
double TQScriptBuiltinRepeatDownToIterate(double counter, double step);
bool TQScriptBuiltinThrow(TQStringRef reason);
