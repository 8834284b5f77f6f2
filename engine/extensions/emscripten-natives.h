// The natives of "com.kestrix.emscripten": JavaScript objects of a web host,
// which this platform does not have. Conversions to and from pointers work
// for the values that exist; running JavaScript always fails.
#pragma once

#include "foundation/properlist.h"
#include "foundation/string.h"

void TQEmscriptenPointerFromJSObject(TQValueRef p_object, void **r_pointer);
// Only a JavaScript object value alive now is accepted back.
void TQEmscriptenPointerToJSObject(void *p_pointer, TQValueRef *r_object);
bool TQEmscriptenEvaluateJavaScriptWithArguments(TQStringRef p_script, TQProperListRef p_arguments,
                                                 TQValueRef *r_result);
bool TQEmscriptenWrapJSEventHandler(TQValueRef p_handler, TQValueRef *r_reference);
