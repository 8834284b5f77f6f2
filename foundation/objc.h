// Objective-C object values and reference types. This platform has no
// Objective-C run time: the types exist so that modules naming them load and
// their values can be made, compared and described, but an object value never
// holds a real reference and the delegate and proxy functions do nothing.
#pragma once

#include "foundation/handler.h"
#include "foundation/typeinfo.h"

// The custom type of object values and the three foreign reference types.
extern TQTypeInfoRef kTQObjcObjectTypeInfo;
extern TQTypeInfoRef kTQObjcIdTypeInfo;
extern TQTypeInfoRef kTQObjcRetainedIdTypeInfo;
extern TQTypeInfoRef kTQObjcAutoreleasedIdTypeInfo;

TQTypeInfoRef TQObjcObjectTypeInfo();
TQTypeInfoRef TQObjcIdTypeInfo();
TQTypeInfoRef TQObjcRetainedIdTypeInfo();
TQTypeInfoRef TQObjcAutoreleasedIdTypeInfo();

// The given reference is not kept: the object's reference is always null here.
[[nodiscard]] bool TQObjcObjectCreateWithId(void *reference, TQValueRef &r_object);
[[nodiscard]] bool TQObjcObjectCreateWithRetainedId(void *reference, TQValueRef &r_object);
[[nodiscard]] bool TQObjcObjectCreateWithAutoreleasedId(void *reference, TQValueRef &r_object);
void *TQObjcObjectGetId(TQValueRef object);
void *TQObjcObjectGetRetainedId(TQValueRef object);
void *TQObjcObjectGetAutoreleasedId(TQValueRef object);

// An object value standing for a target-action proxy that calls the handler
// with the context; null when it cannot be made.
[[nodiscard]] TQValueRef TQObjcObjectCreateActionProxy(TQHandlerRef handler, TQValueRef context);
void *TQObjcObjectGetActionProxySelector();

// Delegates answering the named protocol's methods through the handlers of
// the array (keyed by selector name): never made here (false, no error).
[[nodiscard]] bool TQObjcCreateDelegateWithContext(TQStringRef protocol, TQArrayRef handlers, TQValueRef context,
                                     TQValueRef &r_delegate);
[[nodiscard]] bool TQObjcCreateDelegate(TQStringRef protocol, TQArrayRef handlers, TQValueRef &r_delegate);
[[nodiscard]] bool TQObjcCreateInformalDelegateWithContext(TQProperListRef protocols, TQArrayRef handlers, TQValueRef context,
                                             TQValueRef &r_delegate);
[[nodiscard]] bool TQObjcCreateInformalDelegate(TQProperListRef protocols, TQArrayRef handlers, TQValueRef &r_delegate);

// The native hooks of the built-in module "com.kestrix.objc".
[[nodiscard]] bool TQObjcModuleInitialize();
void TQObjcModuleFinalize();
