// The engine module's description of an object's script: whether it parses,
// its handlers with their kinds, parameters and lines, and on request the
// names it declares.

#include "engine/extensions/engine-module.h"

#include "engine/extensions/engine-module-support.h"
#include "engine/objects/object/object.h"
#include "engine/script/handler.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/number.h"

namespace
{

// An owning slot for the arrays and lists being built.
template <typename T> struct Owned
{
    T value = nullptr;
    Owned() = default;
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    ~Owned()
    {
        if (value != nullptr)
            TQValueRelease(value);
    }
};

bool Store(TQArrayRef array, const char *key, TQValueRef value)
{
    return value != nullptr && TQArrayStoreValue(array, false, TQNAME(key), value);
}

// Stores the list under the key, made immutable.
bool StoreList(TQArrayRef array, const char *key, TQProperListRef list)
{
    TQProperListRef t_fixed = nullptr;
    if (!TQProperListCopyAndRelease(list, t_fixed))
        return false;
    bool t_stored = Store(array, key, t_fixed);
    TQValueRelease(t_fixed);
    return t_stored;
}

bool StoreNumber(TQArrayRef array, const char *key, int32_t number)
{
    TQNumberRef t_number = nullptr;
    if (!TQNumberCreateWithInteger(number, t_number))
        return false;
    bool t_stored = Store(array, key, t_number);
    TQValueRelease(t_number);
    return t_stored;
}

bool PushName(void *context, TQVariable *variable)
{
    return TQProperListPushElementOntoBack(*static_cast<TQProperListRef *>(context), variable->getName());
}

bool StoreConstant(void *context, TQNameRef name, TQValueRef value)
{
    return TQArrayStoreValue(*static_cast<TQArrayRef *>(context), false, name, value);
}

// The names the callback walk pushes, as a list under the key.
bool StoreNames(TQArrayRef array, const char *key, bool (TQHandlerList::*walk)(TQHandlerList::VariableCallback, void *),
                TQHandlerList *list)
{
    TQProperListRef t_names = nullptr;
    if (!TQProperListCreateMutable(t_names))
        return false;
    if (!(list->*walk)(PushName, &t_names))
    {
        TQValueRelease(t_names);
        return false;
    }
    return StoreList(array, key, t_names);
}

bool StoreHandlerNames(TQArrayRef array, const char *key, bool (TQScriptHandler::*copy)(TQProperListRef &),
                       TQScriptHandler *handler)
{
    TQProperListRef t_names = nullptr;
    return (handler->*copy)(t_names) && StoreList(array, key, t_names);
}

const char *const kKindNames[] = {"command", "function", "getprop", "setprop", "before", "after"};

struct HandlerWalk
{
    TQArrayRef handlers;
    bool detail;
};

bool DescribeHandler(void *context, TQScriptHandler *handler)
{
    HandlerWalk &t_walk = *static_cast<HandlerWalk *>(context);
    if (handler->isPrivate() && !t_walk.detail)
        return true;
    Owned<TQArrayRef> t_array;
    if (!TQArrayCreateMutable(t_array.value) ||
        !Store(t_array.value, "type", TQSTR(kKindNames[handler->getKind() - 1])) ||
        !Store(t_array.value, "is_private", handler->isPrivate() ? kTQTrue : kTQFalse) ||
        !StoreHandlerNames(t_array.value, "parameters", &TQScriptHandler::copyFormalNames, handler) ||
        !StoreNumber(t_array.value, "start_line", handler->getFirstLine()) ||
        !StoreNumber(t_array.value, "end_line", handler->getLastLine()))
        return false;
    if (t_walk.detail && (!StoreHandlerNames(t_array.value, "globals", &TQScriptHandler::copyGlobalNames, handler) ||
                          !StoreHandlerNames(t_array.value, "locals", &TQScriptHandler::copyLocalNames, handler) ||
                          !StoreHandlerNames(t_array.value, "constants", &TQScriptHandler::copyConstantNames, handler)))
        return false;
    TQArrayRef t_fixed = nullptr;
    if (!TQArrayCopyAndRelease(t_array.value, t_fixed))
    {
        t_array.value = nullptr;
        return false;
    }
    t_array.value = t_fixed;
    return TQArrayStoreValue(t_walk.handlers, false, handler->getName(), t_fixed);
}

bool StoreFixed(TQArrayRef array, const char *key, TQArrayRef &x_value)
{
    TQArrayRef t_fixed = nullptr;
    bool t_made = TQArrayCopyAndRelease(x_value, t_fixed);
    x_value = nullptr;
    if (!t_made)
        return false;
    bool t_stored = Store(array, key, t_fixed);
    TQValueRelease(t_fixed);
    return t_stored;
}

}  // namespace

bool TQEngineDescribeScriptOfObject(TQObject *object, bool detail, TQArrayRef &r_description)
{
    Owned<TQArrayRef> t_description;
    if (!TQArrayCreateMutable(t_description.value))
        return false;
    TQHandlerList *t_list = object->ensureScriptParsed(false, false) ? object->getHandlerList() : nullptr;
    if (t_list == nullptr)
    {
        if (!Store(t_description.value, "valid", kTQFalse))
            return false;
    }
    else
    {
        if (!Store(t_description.value, "valid", kTQTrue))
            return false;
        if (detail)
        {
            TQArrayRef t_constants = nullptr;
            if (!TQArrayCreateMutable(t_constants))
                return false;
            if (!t_list->forEachConstant(StoreConstant, &t_constants))
            {
                TQValueRelease(t_constants);
                return false;
            }
            if (!StoreFixed(t_description.value, "constants", t_constants) ||
                !StoreNames(t_description.value, "locals", &TQHandlerList::forEachScriptLocal, t_list) ||
                !StoreNames(t_description.value, "globals", &TQHandlerList::forEachGlobal, t_list))
                return false;
        }
        HandlerWalk t_walk = {nullptr, detail};
        if (!TQArrayCreateMutable(t_walk.handlers))
            return false;
        if (!t_list->forEachHandler(DescribeHandler, &t_walk))
        {
            TQValueRelease(t_walk.handlers);
            return false;
        }
        if (!StoreFixed(t_description.value, "handlers", t_walk.handlers))
            return false;
    }
    bool t_made = TQArrayCopyAndRelease(t_description.value, r_description);
    t_description.value = nullptr;
    return t_made;
}

TQArrayRef TQEngineExecDescribeScriptOfScriptObject(TQValueRef p_object, bool p_detail)
{
    uint32_t t_part = 0;
    TQObject *t_object = enginemodule::ExistingObject(p_object, t_part);
    TQArrayRef t_description = nullptr;
    if (t_object == nullptr || !TQEngineDescribeScriptOfObject(t_object, p_detail, t_description))
        return nullptr;
    return t_description;
}
