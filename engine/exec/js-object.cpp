// JavaScript object values.

#include "engine/exec/js-object.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <vector>

TQTypeInfoRef kTQJSObjectTypeInfo = nullptr;

namespace
{

// Payload kept inside each custom value. The id alone decides equality and hash; release may be
// null.
struct Body
{
    uint32_t id;
    TQJSObjectReleaseCallback release;
};

// The values alive now, so that a pointer said to be one can be checked
// before it is used as one.
std::vector<TQValueRef> s_live;

Body *BodyOf(TQValueRef value)
{
    return static_cast<Body *>(TQValueGetCustomBody(value));
}

// The value leaves s_live before the callback runs, so TQJSObjectIsLive already answers false for
// it there. A value that never reached the list is tolerated, which the failure path of
// TQJSObjectCreate relies on.
void Destroy(TQValueRef value)
{
    Body *t_body = BodyOf(value);
    auto t_found = std::find(s_live.begin(), s_live.end(), value);
    if (t_found != s_live.end())
        s_live.erase(t_found);
    if (t_body->release != nullptr)
        t_body->release(t_body->id);
}

// No second body is made: the copy is the same value, taking over the caller's reference when
// release is set and a new one otherwise.
bool Copy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool Equal(TQValueRef value, TQValueRef other)
{
    return BodyOf(value)->id == BodyOf(other)->id;
}

// Must follow Equal: two separate values both holding id 7 are equal, so they have to hash alike.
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
    // Back to null so that a later TQJSObjectCreateTypeInfo makes the type again instead of
    // returning early.
    kTQJSObjectTypeInfo = nullptr;
}

bool TQJSObjectCreate(uint32_t id, TQJSObjectReleaseCallback release, TQValueRef &r_value)
{
    TQValueRef t_value = nullptr;
    if (!TQValueCreateCustom(kTQJSObjectTypeInfo, sizeof(Body), t_value))
        return false;
    *BodyOf(t_value) = {id, release};
    try
    {
        s_live.push_back(t_value);
    }
    catch (...)
    {
        // Keeps Destroy from releasing the id: when creation fails, the id stays the caller's.
        BodyOf(t_value)->release = nullptr;
        TQValueRelease(t_value);
        return TQErrorThrowOutOfMemory();
    }
    r_value = t_value;
    return true;
}

uint32_t TQJSObjectGetID(TQValueRef value)
{
    return BodyOf(value)->id;
}

TQTypeInfoRef TQJSObjectTypeInfo()
{
    if (!TQJSObjectCreateTypeInfo())
        return nullptr;
    return kTQJSObjectTypeInfo;
}

// Compares addresses and never reads through the pointer, so a stale one can be asked about. The
// search is linear in the number of live values.
bool TQJSObjectIsLive(const void *pointer)
{
    return pointer != nullptr && std::find(s_live.begin(), s_live.end(), pointer) != s_live.end();
}

// The emscripten module's type entry: a reference for the module, or null
// with the error pending when the type cannot be made.
void TQJSObjectTypeInfoShim(void *, void **);
void TQJSObjectTypeInfoShim(void *r_result, void **)
{
    TQTypeInfoRef t_type = TQJSObjectTypeInfo();
    *static_cast<TQTypeInfoRef *>(r_result) = t_type != nullptr ? TQValueRetain(t_type) : nullptr;
}
