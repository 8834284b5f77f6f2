// Errors and the pending-error slot: a failing foundation function throws an
// error into the one slot and returns false.
#pragma once

#include "foundation/string.h"

// Null until TQErrorInitialize has run and again after TQErrorFinalize.
extern TQTypeInfoRef kTQOutOfMemoryErrorTypeInfo;
extern TQTypeInfoRef kTQGenericErrorTypeInfo;
extern TQTypeInfoRef kTQUnboundTypeErrorTypeInfo;
extern TQTypeInfoRef kTQUnimplementedErrorTypeInfo;

// The message is a template: "%{key}" is replaced by the description of that info value and "%%"
// by one percent sign. Info may be null. The caller owns the new error.
[[nodiscard]] bool TQErrorCreateWithMessage(TQTypeInfoRef type, TQStringRef message, TQArrayRef info, TQErrorRef &r_error);
// The pair forms take (const char *key, TQValueRef value) pairs ended by a null key.
[[nodiscard]] bool TQErrorCreateWithMessageS(TQErrorRef &r_error, TQTypeInfoRef type, TQStringRef message, ...);
[[nodiscard]] bool TQErrorCreateWithMessageV(TQErrorRef &r_error, TQTypeInfoRef type, TQStringRef message, va_list pairs);
// The forms without a message use the one stored in the type as the template.
[[nodiscard]] bool TQErrorCreate(TQTypeInfoRef type, TQArrayRef info, TQErrorRef &r_error);
[[nodiscard]] bool TQErrorCreateS(TQErrorRef &r_error, TQTypeInfoRef type, ...);
[[nodiscard]] bool TQErrorCreateV(TQErrorRef &r_error, TQTypeInfoRef type, va_list pairs);

// These always return false.
bool TQErrorThrow(TQErrorRef error);
// Takes the same pairs as above. Cast values to TQValueRef and the closing null to const char *,
// since variable arguments are not converted.
bool TQErrorCreateAndThrow(TQTypeInfoRef type, ...);
bool TQErrorCreateAndThrowWithMessage(TQTypeInfoRef type, TQStringRef message, ...);
bool TQErrorThrowOutOfMemory();
bool TQErrorThrowGeneric(TQStringRef reason);
bool TQErrorThrowGenericWithMessage(TQStringRef message, ...);
bool TQErrorThrowUnimplemented(TQStringRef reason);
bool TQErrorThrowUnboundType(TQTypeInfoRef named_type);

[[nodiscard]] bool TQErrorIsPending();
// Borrowed, and null when nothing is pending.
TQErrorRef TQErrorPeek();
// On true the caller owns the error and the slot is empty.
[[nodiscard]] bool TQErrorCatch(TQErrorRef &r_error);
void TQErrorReset();

// The getters return borrowed values that the error holds.
TQStringRef TQErrorGetMessage(TQErrorRef error);
TQArrayRef TQErrorGetInfo(TQErrorRef error);
TQNameRef TQErrorGetDomain(TQErrorRef error);
TQTypeInfoRef TQErrorGetType(TQErrorRef error);
// Each call adds one level behind those already there, starting at 0.
[[nodiscard]] bool TQErrorUnwind(TQErrorRef error, TQValueRef target, uindex_t row, uindex_t column);
uindex_t TQErrorGetDepth(TQErrorRef error);
TQValueRef TQErrorGetTargetAtLevel(TQErrorRef error, uindex_t level);
uindex_t TQErrorGetRowAtLevel(TQErrorRef error, uindex_t level);
uindex_t TQErrorGetColumnAtLevel(TQErrorRef error, uindex_t level);
