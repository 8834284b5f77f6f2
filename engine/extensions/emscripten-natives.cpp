// JavaScript objects on a platform without a JavaScript host.

#include "engine/extensions/emscripten-natives.h"

#include "engine/exec/js-object.h"

#include "foundation/error.h"

void TQEmscriptenPointerFromJSObject(TQValueRef p_object, void **r_pointer)
{
    *r_pointer = p_object;
}

void TQEmscriptenPointerToJSObject(void *p_pointer, TQValueRef *r_object)
{
    // Any other pointer would be read as a value: refuse it.
    if (!TQJSObjectIsLive(p_pointer))
    {
        (void)TQErrorThrowGeneric(TQSTR("the pointer is not a JavaScript object"));
        return;
    }
    TQValueRef t_object = TQValueRetain(static_cast<TQValueRef>(p_pointer));
    if (*r_object != nullptr)
        TQValueRelease(*r_object);
    *r_object = t_object;
}

bool TQEmscriptenEvaluateJavaScriptWithArguments(TQStringRef, TQProperListRef, TQValueRef *)
{
    return false;
}

bool TQEmscriptenWrapJSEventHandler(TQValueRef, TQValueRef *)
{
    return false;
}
