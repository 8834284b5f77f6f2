// JavaScript object values.

#include "engine/exec/js-object.h"

#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

TQTypeInfoRef kTQJSObjectTypeInfo = nullptr;

namespace
{

struct Body
{
    uint32_t id;
    TQJSObjectReleaseCallback release;
};

Body *BodyOf(TQValueRef value)
{
    return static_cast<Body *>(TQValueGetCustomBody(value));
}

void Destroy(TQValueRef value)
{
    Body *t_body = BodyOf(value);
    if (t_body->release != nullptr)
        t_body->release(t_body->id);
}

bool Copy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool Equal(TQValueRef value, TQValueRef other)
{
    return BodyOf(value)->id == BodyOf(other)->id;
}

uint32_t Hash(TQValueRef value)
{
    return TQHashUInteger(BodyOf(value)->id);
}

bool Describe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "<javascript object %d>", int(BodyOf(value)->id));
}

const TQValueCustomCallbacks kCallbacks = {0, Destroy, Copy, Equal, Hash, Describe, nullptr, nullptr};

}  // namespace

bool TQJSObjectCreateTypeInfo()
{
    if (kTQJSObjectTypeInfo != nullptr)
        return true;
    return TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.emscripten.JSObject"), kTQNullTypeInfo, &kCallbacks,
                                       kTQJSObjectTypeInfo);
}

void TQJSObjectReleaseTypeInfo()
{
    TQValueRelease(kTQJSObjectTypeInfo);
    kTQJSObjectTypeInfo = nullptr;
}

bool TQJSObjectCreate(uint32_t id, TQJSObjectReleaseCallback release, TQValueRef &r_value)
{
    TQValueRef t_value = nullptr;
    if (!TQValueCreateCustom(kTQJSObjectTypeInfo, sizeof(Body), t_value))
        return false;
    *BodyOf(t_value) = {id, release};
    r_value = t_value;
    return true;
}

uint32_t TQJSObjectGetID(TQValueRef value)
{
    return BodyOf(value)->id;
}
