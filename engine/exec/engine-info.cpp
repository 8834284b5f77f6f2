#include "engine/exec/engine-info.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/exec/system-environment.h"
#include "engine/objects/object/object-references.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "engine/script/extension-hooks.h"
#include "engine/script/handler.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstring>

namespace
{

// Out of memory while building: the caller reports the failed status.
void Fail(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

void MakeName(TQExecContext &ctxt, const char *text, TQNameRef &r_result)
{
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text), std::strlen(text), r_result))
        Fail(ctxt);
}

void Finish(TQExecContext &ctxt, bool ok, TQStringRef list, TQStringRef &r_result)
{
    if (ok && TQStringCopyAndRelease(list, r_result))
        return;
    if (!ok)
        TQValueRelease(list);
    Fail(ctxt);
}

// One line per word of the table with the token type, in table order.
void ListWords(TQExecContext &ctxt, TQKeywordTable table, TQTokenType type, TQStringRef &r_result)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
    {
        Fail(ctxt);
        return;
    }
    bool t_ok = true;
    bool t_first = true;
    const TQKeywordEntry *t_entries = kTQKeywordTables[table];
    for (uint16_t i = 0; t_ok && i < kTQKeywordTableCounts[table]; i++)
    {
        if (t_entries[i].token_type != type)
            continue;
        if (!t_first)
            t_ok = TQStringAppendNativeChar(t_list, '\n');
        t_first = false;
        const char *t_name = t_entries[i].name;
        t_ok = t_ok &&
               TQStringAppendNativeChars(t_list, reinterpret_cast<const char_t *>(t_name), std::strlen(t_name));
    }
    Finish(ctxt, t_ok, t_list, r_result);
}

}  // namespace

// ---- the running handler ----

void TQEngineEvalParam(TQExecContext &ctxt, int32_t parameter, TQValueRef &r_result)
{
    TQScriptHandler *t_handler = ctxt.handler;
    if (t_handler != nullptr && parameter == 0)
    {
        r_result = TQValueRetain(TQNameGetString(t_handler->getName()));
        return;
    }
    TQContainer *t_slot = nullptr;
    if (t_handler != nullptr && parameter > 0 && parameter <= t_handler->getParamCount())
        t_slot = t_handler->getSlot(static_cast<uint16_t>(parameter - 1));
    if (t_slot == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    TQValueRef t_value;
    if (!t_slot->eval(ctxt, t_value))
    {
        Fail(ctxt);
        return;
    }
    r_result = t_value;
}

void TQEngineEvalParamCount(TQExecContext &ctxt, int32_t &r_result)
{
    r_result = ctxt.handler != nullptr ? ctxt.handler->getParamCount() : 0;
}

void TQEngineEvalParams(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQScriptHandler *t_handler = ctxt.handler;
    if (t_handler == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
    {
        Fail(ctxt);
        return;
    }
    bool t_function = t_handler->getKind() == kTQHandlerKindFunction;
    bool t_ok = TQStringAppend(t_list, TQNameGetString(t_handler->getName())) &&
                TQStringAppendNativeChar(t_list, t_function ? '(' : ' ');
    for (uint32_t i = 1; t_ok && i <= t_handler->getParamCount(); i++)
    {
        TQStringRef t_text = nullptr;
        t_ok = (i == 1 || TQStringAppendNativeChar(t_list, ',')) && TQStringAppendNativeChar(t_list, '"') &&
               t_handler->getParam(ctxt, i, t_text) && TQStringAppend(t_list, t_text) &&
               TQStringAppendNativeChar(t_list, '"');
        if (t_text != nullptr)
            TQValueRelease(t_text);
    }
    if (t_ok && t_function)
        t_ok = TQStringAppendNativeChar(t_list, ')');
    Finish(ctxt, t_ok, t_list, r_result);
}

void TQEngineEvalResult(TQExecContext &ctxt, TQValueRef &r_result)
{
    if (TQresult == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!TQresult->copyValue(r_result))
        Fail(ctxt);
}

void TQEngineEvalLocalNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    bool t_ok;
    if (ctxt.handler != nullptr)
        t_ok = ctxt.handler->listVariables(false, r_result);
    else if (ctxt.handler_list != nullptr)
        t_ok = ctxt.handler_list->listLocals(r_result);
    else
        t_ok = TQStringCopy(kTQEmptyString, r_result);
    if (!t_ok)
        Fail(ctxt);
}

void TQEngineEvalVariableNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (ctxt.handler != nullptr)
    {
        if (!ctxt.handler->listVariables(true, r_result))
            Fail(ctxt);
        return;
    }
    // At script level: the script locals, then the script's globals.
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
    {
        Fail(ctxt);
        return;
    }
    bool t_ok = true;
    for (int i = 0; t_ok && i < 2; i++)
    {
        TQStringRef t_part = nullptr;
        if (i == 1)
            t_ok = TQStringAppendNativeChar(t_list, '\n');
        if (t_ok && ctxt.handler_list != nullptr)
            t_ok = i == 0 ? ctxt.handler_list->listLocals(t_part) : ctxt.handler_list->listGlobals(t_part);
        if (t_ok && t_part != nullptr)
            t_ok = TQStringAppend(t_list, t_part);
        if (t_part != nullptr)
            TQValueRelease(t_part);
    }
    Finish(ctxt, t_ok, t_list, r_result);
}

void TQEngineEvalGlobalNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
    {
        Fail(ctxt);
        return;
    }
    bool t_ok = true;
    bool t_first = true;
    for (TQVariable *t_global = TQVariableFirstGlobal(); t_ok && t_global != nullptr; t_global = t_global->next)
    {
        // A global declared but never set holds nothing to name.
        if (t_global->isUndefined() || t_global->isEmpty())
            continue;
        if (!t_first)
            t_ok = TQStringAppendNativeChar(t_list, ',');
        t_first = false;
        t_ok = t_ok && TQStringAppend(t_list, TQNameGetString(t_global->getName()));
    }
    Finish(ctxt, t_ok, t_list, r_result);
}

void TQEngineEvalMe(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQObject *t_object = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    if (t_object == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    int32_t t_type = t_object->getType();
    if (t_type == kTQObjectTypeField || t_type == kTQObjectTypeButton)
    {
        // A field or a button stands for its contents.
        TQReferenceTextMark t_mark;
        TQReferenceMarkObjectText(ctxt, t_object, 0, t_mark);
        if (ctxt.isFailed())
        {
            if (t_mark.text != nullptr)
                TQValueRelease(t_mark.text);
            return;
        }
        r_result = t_mark.text != nullptr ? t_mark.text : TQValueRetain(kTQEmptyString);
        return;
    }
    if (!t_object->getStringProperty(ctxt, 0, kTQPropertyName, false, r_result))
        Fail(ctxt);
}

namespace
{

// The target's name, or with contents a field target's text; empty when
// the target is gone.
void EvalTarget(TQExecContext &ctxt, bool contents, TQStringRef &r_result)
{
    TQObject *t_target = TQTarget.isValid() ? TQTarget.get() : nullptr;
    if (t_target == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (contents && t_target->getType() == kTQObjectTypeField)
    {
        TQReferenceTextMark t_mark;
        TQReferenceMarkObjectText(ctxt, t_target, TQTarget.part_id, t_mark);
        if (ctxt.isFailed())
        {
            if (t_mark.text != nullptr)
                TQValueRelease(t_mark.text);
            return;
        }
        r_result = t_mark.text != nullptr ? t_mark.text : TQValueRetain(kTQEmptyString);
        return;
    }
    if (!t_target->getStringProperty(ctxt, TQTarget.part_id, kTQPropertyName, false, r_result))
        Fail(ctxt);
}

}  // namespace

void TQEngineEvalTarget(TQExecContext &ctxt, TQStringRef &r_result)
{
    EvalTarget(ctxt, false, r_result);
}

void TQEngineEvalTargetContents(TQExecContext &ctxt, TQStringRef &r_result)
{
    EvalTarget(ctxt, true, r_result);
}

// ---- the vocabulary ----

void TQEngineEvalCommandNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    ListWords(ctxt, kTQTableCommands, kTQTokenCommand, r_result);
}

void TQEngineEvalFunctionNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    ListWords(ctxt, kTQTableFactor, kTQTokenFunction, r_result);
}

void TQEngineEvalPropertyNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    ListWords(ctxt, kTQTableFactor, kTQTokenProperty, r_result);
}

void TQEngineEvalConstantNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
    {
        Fail(ctxt);
        return;
    }
    bool t_ok = true;
    for (uint32_t i = 0; t_ok && i < kTQBuiltinConstantCount; i++)
    {
        const char *t_name = kTQBuiltinConstants[i].name;
        t_ok = (i == 0 || TQStringAppendNativeChar(t_list, '\n')) &&
               TQStringAppendNativeChars(t_list, reinterpret_cast<const char_t *>(t_name), std::strlen(t_name));
    }
    Finish(ctxt, t_ok, t_list, r_result);
}

// ---- the engine and its host ----

void TQEngineEvalVersion(TQExecContext &ctxt, TQNameRef &r_result)
{
    MakeName(ctxt, kTQEngineVersion, r_result);
}

void TQEngineEvalBuildNumber(TQExecContext &, int32_t &r_result)
{
    r_result = kTQEngineBuildNumber;
}

void TQEngineEvalPlatform(TQExecContext &ctxt, TQNameRef &r_result)
{
    TQStringRef t_platform = nullptr;
    bool t_made =
        g_system_interface != nullptr && TQSystemGetPlatform(t_platform) && TQNameCreate(t_platform, r_result);
    TQValueRelease(t_platform);
    if (!t_made)
        Fail(ctxt);
}

void TQEngineEvalEnvironment(TQExecContext &ctxt, TQNameRef &r_result)
{
    const char *t_environment = "standalone application";
    if (g_no_ui)
        t_environment = "command line";
    else if (g_secure_mode)
        t_environment = "helper application";
    MakeName(ctxt, t_environment, r_result);
}

void TQEngineEvalMachine(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (g_system_interface == nullptr || !TQSystemGetMachine(r_result))
        Fail(ctxt);
}

void TQEngineEvalProcessor(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (g_system_interface == nullptr || !TQSystemGetArchitecture(r_result))
        Fail(ctxt);
}

void TQEngineEvalSystemVersion(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (g_system_interface == nullptr || !TQSystemGetVersion(r_result))
        Fail(ctxt);
}

void TQEngineEvalInterrupt(TQExecContext &, bool &r_result)
{
    r_result = g_interrupt_received != 0;
}

void TQEngineEvalSysError(TQExecContext &, uint32_t &r_result)
{
    r_result = g_system_interface != nullptr ? static_cast<uint32_t>(TQSystemGetSystemError()) : 0;
}

void TQEngineEvalPendingMessages(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (g_ui_driver == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!g_ui_driver->listPendingMessages(ctxt.number_format, r_result))
        Fail(ctxt);
}

// ---- the command line ----

void TQEngineEvalCommandName(TQExecContext &, TQStringRef &r_result)
{
    r_result = TQValueRetain(g_command_name != nullptr ? g_command_name : kTQEmptyString);
}

void TQEngineEvalCommandArguments(TQExecContext &, TQArrayRef &r_result)
{
    r_result = TQValueRetain(g_command_arguments != nullptr ? g_command_arguments : kTQEmptyArray);
}

void TQEngineEvalCommandArgumentAtIndex(TQExecContext &ctxt, uint32_t index, TQValueRef &r_result)
{
    if (index == 0)
    {
        ctxt.throwError(kTQExecErrorCommandArgumentBadIndex);
        return;
    }
    TQValueRef t_value = nullptr;
    if (g_command_arguments != nullptr && index <= INT32_MAX &&
        TQArrayFetchValueAtIndex(g_command_arguments, static_cast<index_t>(index), t_value))
        r_result = TQValueRetain(t_value);
    else
        r_result = TQValueRetain(kTQEmptyString);
}

void TQEngineGetLoadedExtensions(TQExecContext &ctxt, TQProperListRef &r_value)
{
    const TQExtensionHooks *t_hooks = TQExecGetExtensionHooks();
    if (t_hooks == nullptr || !t_hooks->listLoaded(ctxt, r_value))
        Fail(ctxt);
}
