// The engine module's ways into scripts: sending a message now, posting one
// for later, running script text in an object's context, setting a
// property, and the running module's resources.

#include "engine/extensions/engine-module.h"

#include "engine/exec/message-sending.h"
#include "engine/extensions/engine-module-support.h"
#include "engine/extensions/loaded-extensions.h"
#include "engine/extensions/value-bridge.h"
#include "engine/extensions/widget-events.h"
#include "engine/extensions/widget-tree.h"
#include "engine/objects/object/object.h"
#include "engine/render/redraw.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/ui-driver.h"
#include "engine/runtime/url-path-helpers.h"
#include "engine/script/variable.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "script-vm/script-vm.h"

namespace
{

using namespace enginemodule;

bool s_message_was_handled = false;

// One by-value parameter a list element, each made a script value; an
// absent list gives none.
bool MakeParameters(TQProperListRef arguments, TQParameter *&r_chain)
{
    r_chain = nullptr;
    if (arguments == nullptr || TQValueGetTypeCode(arguments) != kTQValueTypeCodeProperList)
        return true;
    TQParameter **t_tail = &r_chain;
    for (uindex_t i = 0; i < TQProperListGetLength(arguments); i++)
    {
        TQValueRef t_value = TQValueRetain(TQProperListFetchElementAtIndex(arguments, i));
        TQParameter *t_parameter = nullptr;
        bool t_made = TQExtensionMakeScriptValue(t_value) &&
                      (TQParameterCreate(t_value, t_parameter) || TQErrorThrowOutOfMemory());
        TQValueRelease(t_value);
        if (!t_made)
        {
            TQParameterFreeChain(r_chain);
            r_chain = nullptr;
            return false;
        }
        *t_tail = t_parameter;
        t_tail = &t_parameter->next;
    }
    return true;
}

// The result the script left, as a value of any type; nothing when it left
// none.
TQValueRef ResultValue(TQExecContext &ctxt)
{
    if (TQresult == nullptr || TQresult->isUndefined())
        return nullptr;
    TQValueRef t_value = TQValueRetain(TQresult->getValue());
    if (!TQExtensionConvertToTypeOrThrow(ctxt, kTQAnyTypeInfo, t_value))
    {
        TQValueRelease(t_value);
        return nullptr;
    }
    return t_value;
}

void ClearResult()
{
    if (TQresult != nullptr)
        TQresult->clear();
}

TQValueRef Send(bool is_function, TQStringRef message, TQObject *target, uint32_t part_id, TQProperListRef arguments)
{
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(message, t_name))
        return nullptr;
    TQExecContext t_ctxt;
    InitContext(t_ctxt);
    TQParameter *t_parameters = nullptr;
    TQValueRef t_result = nullptr;
    if (MakeParameters(arguments, t_parameters))
    {
        ClearResult();
        TQObjectPart t_target{target, part_id};
        uint32_t t_status = TQEngineDispatchMessage(t_ctxt, is_function ? kTQDispatchFunction : kTQDispatchCommand,
                                                    t_name, &t_target, t_parameters);
        if (t_status == kTQExecStatusError)
            (void)Fail("script error");
        else
        {
            // Exit from a handler handles the message as much as reaching its end.
            s_message_was_handled = t_status == kTQExecStatusNormal || t_status == kTQExecStatusExitHandler;
            t_result = ResultValue(t_ctxt);
        }
        TQParameterFreeChain(t_parameters);
    }
    TQValueRelease(t_name);
    return t_result;
}

void Post(TQStringRef message, TQObject *target, TQProperListRef arguments)
{
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(message, t_name))
    {
        TQErrorReset();
        return;
    }
    TQParameter *t_parameters = nullptr;
    if (MakeParameters(arguments, t_parameters))
    {
        if (g_ui_driver == nullptr)
        {
            TQParameterFreeChain(t_parameters);
            (void)Fail("no run loop");
        }
        else if (!g_ui_driver->addMessage(target->getHandle(), t_name, TQEngineClockNow(), t_parameters))
            (void)TQErrorThrowOutOfMemory();
        else
            TQEngineRunloopBreakWait();
    }
    TQValueRelease(t_name);
}

TQValueRef Execute(TQStringRef script, TQObject *target, TQProperListRef arguments)
{
    TQExecContext t_ctxt;
    InitContext(t_ctxt);
    TQParameter *t_parameters = nullptr;
    if (!MakeParameters(arguments, t_parameters))
        return nullptr;
    // Cleared as send clears it: a text that sets no result returns nothing,
    // not what an earlier run left.
    ClearResult();
    TQRedrawLockScreen();
    bool t_ran = target->executeStatements(script, t_parameters, false);
    TQRedrawUnlockScreen();
    TQParameterFreeChain(t_parameters);
    if (!t_ran)
    {
        (void)Fail("script error");
        return nullptr;
    }
    return ResultValue(t_ctxt);
}

// The script object's object after the access and existence checks.
TQObject *AccessibleObject(TQValueRef script_object, uint32_t &r_part_id)
{
    return CheckAccess() ? ExistingObject(script_object, r_part_id) : nullptr;
}

// The resource folder of the module whose handler runs.
bool CurrentResourceFolder(TQStringRef &r_folder)
{
    TQScriptModuleRef t_module = TQScriptGetCurrentModule();
    if (t_module == nullptr)
        return false;
    if (!TQExtensionGetResourcePath(t_module, r_folder))
    {
        TQErrorReset();
        return false;
    }
    return true;
}

}  // namespace

bool TQEngineResolveResourcePath(TQStringRef path, TQStringRef &r_path)
{
    TQStringRef t_folder = nullptr;
    if (!CurrentResourceFolder(t_folder))
        return false;
    bool t_made = TQPathAppend(t_folder, path, r_path);
    TQValueRelease(t_folder);
    return t_made;
}

void TQEngineEvalMyResourcesFolder(TQStringRef *r_folder)
{
    TQStringRef t_folder = nullptr;
    if (CurrentResourceFolder(t_folder))
        *r_folder = t_folder;
}

void TQEngineExecSetPropertyOfScriptObject(TQValueRef p_value, TQStringRef p_property, TQValueRef p_object)
{
    uint32_t t_part = 0;
    TQObject *t_object = AccessibleObject(p_object, t_part);
    if (t_object == nullptr)
        return;
    TQValueRef t_value = TQValueRetain(p_value != nullptr ? p_value : kTQNull);
    if (TQExtensionMakeScriptValue(t_value))
        (void)SetPropertyOfObject(t_object, t_part, p_property, t_value);
    TQValueRelease(t_value);
}

// ---- send ----

TQValueRef TQEngineExecSendToScriptObjectWithArguments(bool p_is_function, TQStringRef p_message, TQValueRef p_target,
                                                       TQProperListRef p_arguments)
{
    uint32_t t_part = 0;
    TQObject *t_object = AccessibleObject(p_target, t_part);
    return t_object != nullptr ? Send(p_is_function, p_message, t_object, t_part, p_arguments) : nullptr;
}

TQValueRef TQEngineExecSendToScriptObject(bool p_is_function, TQStringRef p_message, TQValueRef p_target)
{
    return TQEngineExecSendToScriptObjectWithArguments(p_is_function, p_message, p_target, nullptr);
}

TQValueRef TQEngineExecSendWithArguments(bool p_is_function, TQStringRef p_message, TQProperListRef p_arguments)
{
    TQObject *t_target = TQEngineGetDefaultTarget();
    return t_target != nullptr ? Send(p_is_function, p_message, t_target, 0, p_arguments) : nullptr;
}

TQValueRef TQEngineExecSend(bool p_is_function, TQStringRef p_message)
{
    return TQEngineExecSendWithArguments(p_is_function, p_message, nullptr);
}

void TQEngineEvalMessageWasHandled(bool *r_handled)
{
    *r_handled = s_message_was_handled;
}

void TQEngineEvalMessageWasNotHandled(bool *r_not_handled)
{
    *r_not_handled = !s_message_was_handled;
}

// ---- post ----

void TQEngineExecPostToScriptObjectWithArguments(TQStringRef p_message, TQValueRef p_target,
                                                 TQProperListRef p_arguments)
{
    uint32_t t_part = 0;
    TQObject *t_object = AccessibleObject(p_target, t_part);
    if (t_object != nullptr)
        Post(p_message, t_object, p_arguments);
}

void TQEngineExecPostToScriptObject(TQStringRef p_message, TQValueRef p_target)
{
    TQEngineExecPostToScriptObjectWithArguments(p_message, p_target, nullptr);
}

void TQEngineExecPostWithArguments(TQStringRef p_message, TQProperListRef p_arguments)
{
    // A child widget's post goes to its parent widget.
    TQValueRef t_current = TQWidgetGetCurrent();
    if (t_current != nullptr && !TQWidgetGet(t_current).isRoot())
    {
        (void)TQWidgetPostToParent(p_message, p_arguments);
        return;
    }
    TQObject *t_target = TQEngineGetDefaultTarget();
    if (t_target != nullptr)
        Post(p_message, t_target, p_arguments);
}

void TQEngineExecPost(TQStringRef p_message)
{
    TQEngineExecPostWithArguments(p_message, nullptr);
}

// ---- execute ----

TQValueRef TQEngineExecExecuteScriptInScriptObjectWithArguments(TQStringRef p_script, TQValueRef p_target,
                                                                TQProperListRef p_arguments)
{
    uint32_t t_part = 0;
    TQObject *t_object = AccessibleObject(p_target, t_part);
    return t_object != nullptr ? Execute(p_script, t_object, p_arguments) : nullptr;
}

TQValueRef TQEngineExecExecuteScriptInScriptObject(TQStringRef p_script, TQValueRef p_target)
{
    return TQEngineExecExecuteScriptInScriptObjectWithArguments(p_script, p_target, nullptr);
}

TQValueRef TQEngineExecExecuteScriptWithArguments(TQStringRef p_script, TQProperListRef p_arguments)
{
    if (!CheckAccess())
        return nullptr;
    TQObject *t_target = TQEngineGetDefaultTarget();
    return t_target != nullptr ? Execute(p_script, t_target, p_arguments) : nullptr;
}

TQValueRef TQEngineExecExecuteScript(TQStringRef p_script)
{
    return TQEngineExecExecuteScriptWithArguments(p_script, nullptr);
}
