// The natives of the built-in modules that the virtual machine itself
// provides: the module initialisers that create types, and the NUL-terminated
// string types of "com.kestrix.foreign".
#pragma once

#include "foundation/typeinfo.h"

// "com.kestrix.foreign": the three string types and NullInZStringError.
[[nodiscard]] bool TQForeignModuleInitialize();
void TQForeignModuleFinalize();
TQTypeInfoRef TQNativeCStringTypeInfo();
TQTypeInfoRef TQWStringTypeInfo();
TQTypeInfoRef TQUTF8StringTypeInfo();
extern TQTypeInfoRef kTQForeignNullInZStringErrorTypeInfo;

// "com.kestrix.math": DomainError.
[[nodiscard]] bool TQMathModuleInitialize();
void TQMathModuleFinalize();
extern TQTypeInfoRef kTQMathDomainErrorTypeInfo;
