// The engine module's script objects: weak references to engine objects that
// extension code names, tests, reads and sets properties of, and walks; the
// module's errors, the access block and the default target.

#include "engine/extensions/engine-module.h"

#include "engine/extensions/engine-module-support.h"
#include "engine/extensions/widget-tree.h"
#include "engine/objects/widget/widget.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-value.h"
#include "engine/script/handler-call.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/property-ids.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"

#include <unordered_set>
#include <vector>

TQTypeInfoRef kTQEngineScriptObjectTypeInfo = nullptr;
TQTypeInfoRef kTQEngineScriptObjectDoesNotExistErrorTypeInfo = nullptr;
TQTypeInfoRef kTQEngineScriptObjectNoContextErrorTypeInfo = nullptr;

// The log buffer is the module's too; its life is tied to the module's.
bool TQEngineModuleLogInitialize();
void TQEngineModuleLogFinalize();

namespace
{

uint32_t s_access_block = 0;

struct ScriptObjectBody
{
    TQObjectHandle *handle;
    uint32_t part_id;
};

ScriptObjectBody *BodyOf(TQValueRef value)
{
    return static_cast<ScriptObjectBody *>(TQValueGetCustomBody(value));
}

bool IsScriptObject(TQValueRef value)
{
    return value != nullptr && kTQEngineScriptObjectTypeInfo != nullptr &&
           TQValueGetTypeInfo(value) == kTQEngineScriptObjectTypeInfo;
}

void Destroy(TQValueRef value)
{
    if (BodyOf(value)->handle != nullptr)
        BodyOf(value)->handle->release();
}

bool Copy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool Equal(TQValueRef value, TQValueRef other)
{
    return BodyOf(value)->handle == BodyOf(other)->handle && BodyOf(value)->part_id == BodyOf(other)->part_id;
}

uint32_t Hash(TQValueRef value)
{
    ScriptObjectBody *t_body = BodyOf(value);
    TQObject *t_object = t_body->handle != nullptr ? t_body->handle->get() : nullptr;
    return TQHashPointer(t_object) ^ TQHashInteger(int32_t(t_body->part_id));
}

bool Describe(TQValueRef value, TQStringRef &r_description)
{
    ScriptObjectBody *t_body = BodyOf(value);
    TQObject *t_object = t_body->handle != nullptr ? t_body->handle->get() : nullptr;
    if (t_object == nullptr)
        return TQStringCreateWithCString("<deleted script object>", r_description);
    TQStringRef t_name = nullptr;
    if (!t_object->getNameProperty(kTQPropertyLongNameByStackNames, false, t_name))
        return false;
    bool t_made = TQStringFormat(r_description, "<script object %@>", t_name);
    TQValueRelease(t_name);
    return t_made;
}

const TQValueCustomCallbacks kScriptObjectCallbacks = {0, Destroy, Copy, Equal, Hash, Describe, nullptr, nullptr};

bool MakeScriptObject(TQObjectHandle *handle, uint32_t part_id, TQValueRef &r_value)
{
    TQValueRef t_value = nullptr;
    if (!TQValueCreateCustom(kTQEngineScriptObjectTypeInfo, sizeof(ScriptObjectBody), t_value))
        return false;
    *BodyOf(t_value) = {handle != nullptr ? handle->retain() : nullptr, part_id};
    r_value = t_value;
    return true;
}

// The property a text names: a property word, an adjective ("short",
// "abbreviated", "long") with "name" or "id", or else a custom property.
uint32_t PropertyIdOfText(TQStringRef text)
{
    uint32_t t_id = kTQPropertyCustom;
    TQScriptLexer t_lexer;
    TQErrorLockCount += 1;
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry = nullptr;
    if (t_lexer.initWithString(text) && t_lexer.next(t_type) == kTQLexToken &&
        t_lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenProperty)
    {
        uint32_t t_word = t_entry->id;
        TQLexResult t_next = t_lexer.next(t_type);
        if (t_word >= kTQPropertyShort && t_word <= kTQPropertyLong && t_next == kTQLexToken)
        {
            if (t_lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenProperty &&
                (t_entry->id == kTQPropertyName || t_entry->id == kTQPropertyId))
            {
                t_word += t_entry->id;
                t_next = t_lexer.next(t_type);
            }
        }
        if (t_next != kTQLexToken)
            t_id = t_word;
    }
    TQErrorLockCount -= 1;
    t_lexer.finalize();
    return t_id;
}

// Records every object the visit reaches, once; the owner chains tell the
// direct children from what they hold.
class ChildCollector : public TQObjectVisitor
{
public:
    bool onObject(TQObject *object) override
    {
        if (m_seen.insert(object).second)
            m_order.push_back(object);
        return true;
    }

    bool isDirect(TQObject *object) const
    {
        for (TQObject *t_owner = object->getOwner(); t_owner != nullptr; t_owner = t_owner->getOwner())
            if (m_seen.count(t_owner) != 0)
                return false;
        return true;
    }

    std::vector<TQObject *> m_order;

private:
    std::unordered_set<TQObject *> m_seen;
};

}  // namespace

namespace enginemodule
{

bool CheckAccess()
{
    if (s_access_block == 0)
        return true;
    return TQErrorCreateAndThrow(kTQEngineScriptObjectNoContextErrorTypeInfo, nullptr);
}

TQObject *ExistingObject(TQValueRef script_object, uint32_t &r_part_id)
{
    TQObject *t_object = TQEngineScriptObjectGetObject(script_object, &r_part_id);
    if (t_object == nullptr)
        (void)TQErrorCreateAndThrow(kTQEngineScriptObjectDoesNotExistErrorTypeInfo, nullptr);
    return t_object;
}

void InitContext(TQExecContext &ctxt)
{
    ctxt.object = g_default_stack;
}

bool Fail(const char *reason)
{
    return TQErrorThrowGeneric(TQSTR(reason));
}

}  // namespace enginemodule

using namespace enginemodule;

// ---- the module ----

bool TQEngineModuleInitialize()
{
    s_access_block = 0;
    if (!TQNamedErrorTypeInfoCreate(TQNAME("com.kestrix.engine.ScriptObjectDoesNotExistError"), TQNAME("engine"),
                                    TQSTR("object does not exist"), kTQEngineScriptObjectDoesNotExistErrorTypeInfo) ||
        !TQNamedErrorTypeInfoCreate(TQNAME("com.kestrix.engine.ScriptObjectNoContextError"), TQNAME("engine"),
                                    TQSTR("script access not allowed"), kTQEngineScriptObjectNoContextErrorTypeInfo) ||
        !TQNamedCustomTypeInfoCreate(TQNAME("com.kestrix.engine.ScriptObject"), kTQNullTypeInfo,
                                     &kScriptObjectCallbacks, kTQEngineScriptObjectTypeInfo) ||
        !TQEngineModuleLogInitialize())
    {
        TQEngineModuleFinalize();
        return false;
    }
    return true;
}

void TQEngineModuleFinalize()
{
    TQEngineModuleLogFinalize();
    for (TQTypeInfoRef *t_type : {&kTQEngineScriptObjectTypeInfo, &kTQEngineScriptObjectDoesNotExistErrorTypeInfo,
                                  &kTQEngineScriptObjectNoContextErrorTypeInfo})
    {
        if (*t_type != nullptr)
            TQValueRelease(*t_type);
        *t_type = nullptr;
    }
}

TQTypeInfoRef TQEngineScriptObjectTypeInfo()
{
    return kTQEngineScriptObjectTypeInfo;
}

bool TQEngineScriptObjectCreate(TQObject *object, uint32_t part_id, TQValueRef &r_value)
{
    return MakeScriptObject(object != nullptr ? object->getHandle() : nullptr, part_id, r_value);
}

TQObject *TQEngineScriptObjectGetObject(TQValueRef value, uint32_t *r_part_id)
{
    if (!IsScriptObject(value))
        return nullptr;
    ScriptObjectBody *t_body = BodyOf(value);
    if (r_part_id != nullptr)
        *r_part_id = t_body->part_id;
    return t_body->handle != nullptr ? t_body->handle->get() : nullptr;
}

void TQEngineBlockScriptAccess()
{
    s_access_block += 1;
}

void TQEngineUnblockScriptAccess()
{
    if (s_access_block > 0)
        s_access_block -= 1;
}

uint32_t TQEngineGetScriptAccessBlock()
{
    return s_access_block;
}

TQObject *TQEngineGetDefaultTarget()
{
    // Widget handlers address their host first.
    if (TQValueRef t_widget = TQWidgetGetCurrent())
        if (TQWidget *t_host = TQWidgetGet(t_widget).getHost())
            return t_host;
    TQObject *t_stack = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    TQObject *t_card = t_stack != nullptr ? t_stack->getStackCurrentCard() : nullptr;
    if (t_card == nullptr)
        (void)Fail("no default stack");
    return t_card;
}

// ---- resolving and testing ----

TQValueRef TQEngineExecResolveScriptObject(TQStringRef p_object_id)
{
    if (!CheckAccess())
        return nullptr;
    TQExecContext t_ctxt;
    InitContext(t_ctxt);
    TQObjectTextTarget t_target;
    (void)TQObjectTextGetSeam().resolve(&t_ctxt, p_object_id, true, t_target);
    TQValueRef t_value = nullptr;
    if (!MakeScriptObject(t_target.object != nullptr ? t_target.object->getHandle() : nullptr,
                          t_target.object != nullptr ? t_target.part_id : 0, t_value))
        return nullptr;
    return t_value;
}

void TQEngineEvalScriptObjectExists(TQValueRef p_object, bool *r_exists)
{
    *r_exists = TQEngineScriptObjectGetObject(p_object) != nullptr;
}

void TQEngineEvalScriptObjectDoesNotExist(TQValueRef p_object, bool *r_exists)
{
    *r_exists = TQEngineScriptObjectGetObject(p_object) == nullptr;
}

// ---- properties ----

void TQEngineExecGetPropertyOfScriptObject(TQStringRef p_property, TQValueRef p_object, TQValueRef *r_value)
{
    uint32_t t_part = 0;
    TQObject *t_object = nullptr;
    if (!CheckAccess() || (t_object = ExistingObject(p_object, t_part)) == nullptr)
        return;
    TQExecContext t_ctxt;
    InitContext(t_ctxt);
    TQExecValue t_value = TQExecValueMakeNone();
    uint32_t t_id = PropertyIdOfText(p_property);
    bool t_got;
    if (t_id == kTQPropertyCustom)
    {
        TQNameRef t_name = nullptr;
        if (!TQNameCreate(p_property, t_name))
            return;
        t_got = t_object->getCustomProperty(t_ctxt, t_object->getCurrentCustomPropertySetName(), t_name, nullptr,
                                            t_value);
        TQValueRelease(t_name);
    }
    else
        t_got = t_object->getProperty(t_ctxt, t_part, t_id, nullptr, false, t_value);
    if (!t_got || t_ctxt.isFailed())
    {
        TQExecValueFree(t_value);
        (void)Fail("script error");
        return;
    }
    // A value with no form of its own gives nothing.
    TQValueRef t_result = nullptr;
    if (!t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_result))
        t_result = nullptr;
    TQExecValueFree(t_value);
    *r_value = t_result;
}

bool enginemodule::SetPropertyOfObject(TQObject *object, uint32_t part_id, TQStringRef property, TQValueRef value)
{
    TQExecContext t_ctxt;
    InitContext(t_ctxt);
    TQExecValue t_value = TQExecValueMakeNone();
    TQExecValueSetValueRef(t_value, TQValueRetain(value));
    uint32_t t_id = PropertyIdOfText(property);
    bool t_set;
    if (t_id == kTQPropertyCustom)
    {
        TQNameRef t_name = nullptr;
        if (!TQNameCreate(property, t_name))
        {
            TQExecValueFree(t_value);
            return false;
        }
        t_set = object->setCustomProperty(t_ctxt, object->getCurrentCustomPropertySetName(), t_name, nullptr,
                                          t_value);
        TQValueRelease(t_name);
    }
    else
        t_set = object->setProperty(t_ctxt, part_id, t_id, nullptr, false, t_value);
    // The set consumed the value.
    if (!t_set || t_ctxt.isFailed())
        return Fail("script error");
    return true;
}

// ---- owner, children and the caller ----

void TQEngineEvalOwnerOfScriptObject(TQValueRef p_object, TQValueRef *r_parent)
{
    uint32_t t_part = 0;
    TQObject *t_object = ExistingObject(p_object, t_part);
    if (t_object == nullptr)
        return;
    TQObject *t_owner = g_dispatch != nullptr && g_dispatch->isTopLevelStack(t_object) ? nullptr
                                                                                       : t_object->getOwner();
    (void)MakeScriptObject(t_owner != nullptr ? t_owner->getHandle() : nullptr, t_part, *r_parent);
}

void TQEngineEvalChildrenOfScriptObject(TQValueRef p_object, TQProperListRef *r_children)
{
    uint32_t t_part = 0;
    TQObject *t_object = ExistingObject(p_object, t_part);
    if (t_object == nullptr)
        return;
    ChildCollector t_collector;
    if (!t_object->visitChildren(kTQVisitDeep, t_part, &t_collector))
        return;
    TQProperListRef t_list = nullptr;
    if (!TQProperListCreateMutable(t_list))
        return;
    bool t_ok = true;
    for (TQObject *t_child : t_collector.m_order)
    {
        if (!t_ok || !t_collector.isDirect(t_child))
            continue;
        TQValueRef t_value = nullptr;
        t_ok = MakeScriptObject(t_child->getHandle(), 0, t_value) && TQProperListPushElementOntoBack(t_list, t_value);
        if (t_value != nullptr)
            TQValueRelease(t_value);
    }
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return;
    }
    (void)TQProperListCopyAndRelease(t_list, *r_children);
}

void TQEngineEvalCaller(TQValueRef *r_object)
{
    TQObjectHandle *t_caller = TQCurrentContext != nullptr ? TQCurrentContext->object : nullptr;
    (void)MakeScriptObject(t_caller != nullptr && t_caller->isValid() ? t_caller : nullptr, 0, *r_object);
}
